// The sketch dimension box: opened over the picked element or a dimension's glyph,
// taken with Return, put away with Escape or by leaving it.

#include "window/modelling/DimensionBoxFamily.h"

#include "window/modelling/DimensionBoxContext.h"
#include "window/modelling/SketchFamily.h"

#include "assist/MacroRecorder.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace {

// The panel control that adds a dimension of that kind.
QString DimensionControlOf(const QString& kind) {
  // Length and Radius share the panel's one Dimension control. Diameter and Angle fall through to
  // the last line, so their kind names must match their control names exactly.
  if (kind == QLatin1String("Length") || kind == QLatin1String("Radius")) return QStringLiteral("Dimension");
  if (kind == QLatin1String("Horizontal Distance")) return QStringLiteral("DistanceX");
  if (kind == QLatin1String("Vertical Distance")) return QStringLiteral("DistanceY");
  return kind;
}

const QRegularExpression& DimensionPlainNumber() {
  static const QRegularExpression pattern(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
  return pattern;
}

// A length of the sketch as the box writes it: in the unit system's length unit, with
// three decimals and the places that unit needs, then the unit.
QString DimensionBoxLength(double mm) {
  // The single space between figure and unit matters: the callers cut the text at the first space
  // to find how many characters to select.
  const Figures::Converted c = Figures::InSystem(mm, QStringLiteral("mm"), Figures::Now().system);
  return QStringLiteral("%1 %2").arg(QString::number(c.value, 'f', 3 + c.extraPlaces), c.unit);
}

// What a length typed in the box is in millimetres: a bare number is in the unit the box
// shows; one followed by mm is in millimetres (any other unit went to the engine).
double DimensionBoxMillimetres(double typed, const QString& unit) {
  if (unit == QLatin1String("mm")) return typed;
  return Figures::FromSystem(typed, QStringLiteral("mm"), Figures::Now().system);
}

}  // namespace

DimensionBoxFamily::DimensionBoxFamily(DimensionBoxContext& window) : window(window) {
  // With this as the receiver, the connection ends when the family is destroyed.
  if (Preferences* preferences = Preferences::The())
    connect(preferences, &Preferences::Changed, this, [this](const QString& group) {
      if (group == QLatin1String("units")) FollowUnits();
    });
}

// Keeps the unrounded millimetres beside the rounded text. While the text stands untouched, Return
// and a change of units both work from the exact length. The unit system is kept too, because
// Figures::Now() may have moved on by the time FollowUnits has to read a typed number.
void DimensionBoxFamily::NoteLengthShown(double mm, const QString& shown) {
  dimensionLength = true;
  dimensionShownMm = mm;
  dimensionShownText = shown;
  dimensionSystem = int(Figures::Now().system);
}

void DimensionBoxFamily::FollowUnits() {
  auto* box = qobject_cast<QLineEdit*>(dimensionBox);
  // A hidden box is left as it is, since each opening writes its text afresh. An angle reads the
  // same in every unit system.
  if (!box || box->isHidden() || !dimensionLength) return;
  const Figures::System was = Figures::System(dimensionSystem);
  double mm = dimensionShownMm;
  const QString text = box->text().trimmed();
  if (text != dimensionShownText) {
    // A bare number typed over the figure is in the unit the box showed; any other text
    // names its own unit and stays as typed.
    bool number = false;
    // With inches shown, a bare 2 becomes 50.8 mm here and is then written in the new unit. Text
    // such as 2 mm fails the pattern and is left alone.
    const double typed = text.toDouble(&number);
    if (!DimensionPlainNumber().match(text).hasMatch() || !number) return;
    mm = Figures::FromSystem(typed, QStringLiteral("mm"), was);
  }
  const QString shown = DimensionBoxLength(mm);
  // Noted again so that the rewritten text counts as untouched: Return straight afterwards takes
  // mm itself, not the rounded digits.
  NoteLengthShown(mm, shown);
  box->setText(shown);
  box->setSelection(0, int(shown.section(u' ', 0, 0).size()));
}

DimensionBoxFamily::~DimensionBoxFamily() = default;

// These strings are compared literally when the measure, the panel control and the unit are
// chosen, so a renamed or added kind has to be followed there too.
QStringList DimensionBoxFamily::DimensionKinds() {
  return {QStringLiteral("Length"),
          QStringLiteral("Radius"),
          QStringLiteral("Horizontal Distance"),
          QStringLiteral("Vertical Distance"),
          QStringLiteral("Diameter"),
          QStringLiteral("Angle")};
}

// Only Radius is tested. No picks also gives an empty answer, so the caller must check for those
// itself, as OpenDimensionBox does before calling.
QString DimensionBoxFamily::WhyNotForPicks(const QString& kind, const SketchDoc& doc, const QList<int>& picks) {
  if (kind != QLatin1String("Radius") || picks.isEmpty()) return QString();
  // Two or more picks, or an id the sketch no longer has, leave picked null and end in the same
  // refusal as a line.
  const SketchEntity* picked = picks.size() == 1 ? doc.Find(picks.first()) : nullptr;
  if (picked && picked->kind != SketchEntityKind::Line) return QString();
  return QStringLiteral("Select one circle or arc.");
}

void DimensionBoxFamily::EnsureDimensionBox() {
  ViewportWidget* viewport = window.Viewport();
  // Calling this again once the box exists does nothing, so both openers can call it freely.
  // Without a viewport no box is made, and the openers return false.
  if (dimensionBox || !viewport) return;
  auto* box = new QLineEdit(viewport);
  box->setObjectName(QStringLiteral("DimensionBox"));
  HandId(box, QStringLiteral("viewport.dimension"));
  box->setFixedWidth(96);
  box->setAlignment(Qt::AlignRight);
  // Escape and the loss of focus reach the family through this filter; Return comes through the
  // signal connected below.
  box->installEventFilter(this);
  box->hide();
  connect(box, &QLineEdit::returnPressed, this, &DimensionBoxFamily::TakeDimensionBox);
  dimensionBox = box;
}

// Each refusal returns before the box's text or state is touched, so a box already open keeps its
// row, kind and figure. The measure comes from the first pick; a second pick counts only for an
// angle between two lines.
bool DimensionBoxFamily::OpenDimensionBox(const QString& kind, QString& why) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || !window.sketch().sketchPanel || !viewport->Sketching()) {
    why = QStringLiteral("Open a sketch first.");
    return false;
  }
  const QList<int> picks = viewport->SketchPicksNow();
  if (picks.isEmpty()) {
    why = QStringLiteral("Nothing selected.");
    return false;
  }
  const SketchDoc& doc = viewport->SketchNow();
  const SketchEntity* first = doc.Find(picks.first());
  if (!first) {
    why = QStringLiteral("Selection no longer exists.");
    return false;
  }
  why = WhyNotForPicks(kind, doc, picks);
  if (!why.isEmpty()) return false;
  SketchPointMm anchor;
  double measure = 0;
  const bool line = first->kind == SketchEntityKind::Line;
  if (!line) {
    // A circle or arc is anchored at its from point and measured by its radius, doubled for a
    // diameter.
    anchor = first->from;
    measure = kind == QLatin1String("Diameter") ? 2 * first->radius : first->radius;
  } else {
    // A line's box goes by its midpoint.
    anchor = SketchPointMm{(first->from.u + first->to.u) / 2, (first->from.v + first->to.v) / 2};
    const double du = first->to.u - first->from.u;
    const double dv = first->to.v - first->from.v;
    const SketchEntity* second = picks.size() == 2 ? doc.Find(picks.at(1)) : nullptr;
    if (kind == QLatin1String("Horizontal Distance")) {
      measure = std::fabs(du);
    } else if (kind == QLatin1String("Vertical Distance")) {
      measure = std::fabs(dv);
    } else if (kind == QLatin1String("Angle") && second && second->kind == SketchEntityKind::Line) {
      // Folded to the smaller angle between the lines: 270 becomes 90.
      measure = SketchAngleFromTo(*first, *second);
      if (measure > 180) measure = 360 - measure;
    } else if (kind == QLatin1String("Angle")) {
      // One line alone gives its direction from its from point to its to point, between -180 and
      // 180. A line from (0, 0) to (10, 10) gives 45, and the same line drawn the other way gives
      // -135.
      measure = std::atan2(dv, du) * 180.0 / 3.141592653589793;
    } else {
      measure = std::sqrt(du * du + dv * dv);
    }
  }
  QPointF pixel;
  if (!viewport->SketchPixelFor(anchor, pixel, why)) return false;
  QWidget* holder = nullptr;
  // The control is looked up before the box opens, so a dimension that cannot be added now is
  // refused before anything is typed. TakeDimensionBox looks it up again to press it.
  QWidget* control = window.sketch().sketchPanel->Control(DimensionControlOf(kind), &holder);
  if (!control) {
    why = QStringLiteral("the sketch panel has no %1 control").arg(kind);
    return false;
  }
  if (!control->isEnabled()) {
    // The disabled control's tooltip serves as the reason, taken from its holder when it has one.
    why = (holder ? holder : control)->toolTip();
    return false;
  }
  EnsureDimensionBox();
  auto* box = qobject_cast<QLineEdit*>(dimensionBox);
  if (!box) return false;
  // -1 makes Return add a new dimension; a row left from OpenFigureBox would change that
  // constraint instead.
  dimensionRow = -1;
  dimensionKind = kind;
  // A conversion still pending from an earlier opening no longer matches this count, and its
  // answer is dropped.
  ++dimensionOpened;
  const QString shown = kind == QLatin1String("Angle")
                            ? QStringLiteral("%1 deg").arg(QString::number(measure, 'f', 3))
                            : DimensionBoxLength(measure);
  const QString number = shown.section(u' ', 0, 0);
  box->setText(shown);
  // Cleared first, so that an angle does not inherit the length noted at an earlier opening.
  dimensionLength = false;
  if (kind != QLatin1String("Angle")) NoteLengthShown(measure, shown);
  box->setToolTip(QStringLiteral("%1 of the picked %2; Return adds it, Escape puts this away")
                      .arg(kind, line ? QStringLiteral("line") : QStringLiteral("circle")));
  box->resize(box->width(), box->sizeHint().height());
  // Centred over the anchor with a gap of 6 pixels below. A box 96 wide and 24 high for an anchor
  // at (200, 100) goes to (152, 70).
  box->move(int(pixel.x()) - box->width() / 2, int(pixel.y()) - box->height() - 6);
  box->show();
  box->raise();
  box->setFocus(Qt::OtherFocusReason);
  // Only the digits are selected, so typing 20 over 12.500 mm leaves 20 mm.
  box->setSelection(0, int(number.size()));
  return true;
}

// index is a position in the constraint list, not an id, so it holds only while the list keeps its
// order. It is kept as dimensionRow until Return.
bool DimensionBoxFamily::OpenFigureBox(int index, QString& reason) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || !window.sketch().SketchOpen()) {
    reason = QStringLiteral("No sketch is active.");
    return false;
  }
  const SketchDoc& doc = viewport->SketchNow();
  if (index < 0 || index >= int(doc.constraints.size())) {
    reason = QStringLiteral("Dimension no longer exists.");
    return false;
  }
  const SketchConstraint& c = doc.constraints[size_t(index)];
  const QString kind = QString::fromStdString(c.kind);
  if (!c.hasValue) {
    reason = QStringLiteral("%1 has no value to change.").arg(kind);
    return false;
  }
  QPointF pixel;
  if (!viewport->SketchGlyphPixel(kind, c.refs.empty() ? 0 : c.refs.front().entity, pixel, reason))
    return false;
  EnsureDimensionBox();
  auto* box = qobject_cast<QLineEdit*>(dimensionBox);
  if (!box) return false;
  dimensionRow = index;
  // A constraint kept as Distance is called Length in the box; the other kinds keep their own
  // names.
  dimensionKind = kind == QLatin1String("Distance") ? QStringLiteral("Length") : kind;
  ++dimensionOpened;
  // The unit follows the constraint's own degrees flag here, not its kind name.
  const QString shown = c.degrees ? QStringLiteral("%1 deg").arg(QString::number(c.value, 'f', 3))
                                  : DimensionBoxLength(c.value);
  const QString number = shown.section(u' ', 0, 0);
  box->setText(shown);
  dimensionLength = false;
  if (!c.degrees) NoteLengthShown(c.value, shown);
  box->setToolTip(
      QStringLiteral(
          "the %1 held%2; type over it and press Return to move the drawing to it, Escape puts this away")
          .arg(dimensionKind.toLower(),
               c.name.empty() ? QString() : QStringLiteral(" as %1").arg(QString::fromStdString(c.name))));
  box->resize(box->width(), box->sizeHint().height());
  // Centred on the glyph in both directions, so it covers the figure being changed, whereas a new
  // dimension's box stands above its anchor.
  box->move(int(pixel.x()) - box->width() / 2, int(pixel.y()) - box->height() / 2);
  box->show();
  box->raise();
  box->setFocus(Qt::OtherFocusReason);
  box->setSelection(0, int(number.size()));
  return true;
}

// Text with another unit leaves early for the engine, and the answer comes back through this same
// method as millimetres. Otherwise the box is hidden, the value checked, and then either the panel
// adds a dimension or the constraint at dimensionRow is changed.
void DimensionBoxFamily::TakeDimensionBox() {
  MacroRecorder* recorder = window.Recorder();
  auto* box = qobject_cast<QLineEdit*>(dimensionBox);
  if (!box || !window.sketch().sketchPanel) return;
  // The person's take is the macro's step; taking it again with the engine's
  // conversion is not, or playing the macro would press a box already put away.
  if (recorder && !dimensionRetaking)
    recorder->Note(QJsonObject{{QStringLiteral("op"), QStringLiteral("press")},
                               {QStringLiteral("id"), QStringLiteral("viewport.dimension")},
                               {QStringLiteral("text"), box->text()}});
  const QString typed = box->text();
  const QString kind = dimensionKind;
  const QString act = QStringLiteral("Adding a %1").arg(kind.toLower());
  const bool angle = kind.contains(QLatin1String("Angle"));
  // An angle takes only degrees; a length millimetres, or the unit the box shows.
  static const QRegularExpression degrees(QStringLiteral("\\s*(deg)$"));
  // 25 mm gives the unit mm and leaves 25 in rest. The match is case-sensitive, so 25 MM keeps its
  // letters and goes to the engine.
  static const QRegularExpression lengths(QStringLiteral("\\s*(mm)$"));
  QString rest = typed.trimmed();
  const QRegularExpressionMatch unitMatch = (angle ? degrees : lengths).match(rest);
  const QString typedUnit = unitMatch.hasMatch() ? unitMatch.captured(1) : QString();
  if (unitMatch.hasMatch()) rest.truncate(unitMatch.capturedStart());
  // The figure as the box wrote it stands for the length it was written from: sent to be
  // converted back, its rounded digits would move the drawing by a hair.
  const bool asShown = !angle && dimensionLength && typed.trimmed() == dimensionShownText;
  // A letter or an inch mark points to a unit. 1e3 has a letter but passes as a plain number
  // first; 12,5 has none, so it goes on to be refused as not a number.
  static const QRegularExpression letters(QStringLiteral("[A-Za-z\"]"));
  if (!asShown && !angle && !DimensionPlainNumber().match(rest).hasMatch() && rest.contains(letters)) {
    // Another unit: the engine converts it. The answer is for this opening only; one
    // that comes after the box was put away or opened again is dropped.
    const quint64 opening = dimensionOpened;
    // The answer may arrive after the family is gone, so the pointer is tested before any member
    // is read.
    const QPointer<DimensionBoxFamily> self(this);
    window.LengthFromText(typed, [self, opening, act](bool ok, double mm, const QString& reason) {
      if (!self || self->dimensionOpened != opening) return;
      auto* box = qobject_cast<QLineEdit*>(self->dimensionBox);
      // Escape hides the box without changing the opening count, so visibility needs its own test.
      if (!box || box->isHidden()) return;
      if (!ok) {
        box->hide();
        self->window.SayRefused(act, reason);
        return;
      }
      // The mm suffix makes the second pass take the figure as it stands in any unit system, and
      // keeps it from going to the engine again. One inch comes back as 25.4 mm.
      box->setText(QStringLiteral("%1 mm").arg(QString::number(mm, 'g', 12)));
      self->dimensionRetaking = true;
      self->TakeDimensionBox();
      self->dimensionRetaking = false;
    });
    return;
  }
  bool number = asShown;
  const double typedValue = asShown ? dimensionShownMm : rest.toDouble(&number);
  box->hide();
  if (!number) {
    window.SayRefused(act, QStringLiteral("%1 is not a number.").arg(typed));
    return;
  }
  // Angles are already in degrees and an untouched length already in millimetres; only a freshly
  // typed length is converted.
  const double value = angle || asShown ? typedValue : DimensionBoxMillimetres(typedValue, typedUnit);
  // A value the dimension cannot hold is refused rather than clamped unseen.
  const double low = angle ? -360 : 0.001;
  // Limits are in degrees or millimetres and both ends are allowed. A length of 0 or -5 is
  // refused, while an angle may be negative.
  const double high = angle ? 360 : 100000;
  if (!(value >= low && value <= high)) {
    // The range in the unit the box shows.
    const Figures::Converted lowShown = Figures::InSystem(low, QStringLiteral("mm"), Figures::Now().system);
    const Figures::Converted highShown = Figures::InSystem(high, QStringLiteral("mm"), Figures::Now().system);
    const int places = 3 + lowShown.extraPlaces;
    window.SayRefused(act, QStringLiteral("%1 is outside what this dimension holds, %2 to %3 %4.")
                               .arg(rest,
                                    angle ? QString::number(low)
                                          : Figures::Places(lowShown.value, places, Figures::Zeros::Trim),
                                    angle ? QString::number(high)
                                          : Figures::Places(highShown.value, places, Figures::Zeros::Trim),
                                    angle ? QStringLiteral("deg") : lowShown.unit));
    return;
  }
  if (dimensionRow < 0) {
    const QString control = DimensionControlOf(kind);
    // The figure must be in the panel before the button is pressed. Every kind but Angle, Diameter
    // and the two distances included, goes in the Length figure.
    window.sketch().sketchPanel->SetFigureFor(
        control == QLatin1String("Angle") ? QStringLiteral("Angle") : QStringLiteral("Length"), value);
    QWidget* holder = nullptr;
    if (auto* button =
            qobject_cast<QAbstractButton*>(window.sketch().sketchPanel->Control(control, &holder))) {
      // The box's take is the person's step, already recorded; this press is the
      // window carrying it out once the engine has converted the value.
      if (recorder) recorder->WindowActing(true);
      // click() runs directly connected slots before it returns, so what they do falls between the
      // two WindowActing calls.
      button->click();
      if (recorder) recorder->WindowActing(false);
    }
    return;
  }
  const int row = dimensionRow;
  // Cleared before the sketch is changed, so the row is given up whether or not the change is
  // accepted.
  dimensionRow = -1;
  QString why;
  if (!window.sketch().SetSketchFigure(row, value, why))
    window.SayRefused(QStringLiteral("Changing the %1").arg(kind.toLower()), why);
}

// Goes through real key events, so the text takes the same path as a person's typing, recording
// included. True means it was typed and Return sent, not that the value was accepted.
bool DimensionBoxFamily::TypeInDimensionBox(const QString& text, QString& why) {
  auto* box = qobject_cast<QLineEdit*>(dimensionBox);
  if (!box || box->isHidden()) {
    why = QStringLiteral("No dimension box open.");
    return false;
  }
  // Replaces the unit along with the digits: typing 20 leaves a bare 20, read in the unit the box
  // shows.
  box->selectAll();
  box->insert(text);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(box, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(box, &release);
  return true;
}

QString DimensionBoxFamily::DimensionBoxSaid() const {
  const auto* box = qobject_cast<const QLineEdit*>(dimensionBox);
  if (!box || box->isHidden()) return QStringLiteral("dimension box  not open");
  return QStringLiteral("dimension box  %1  holding %2  at %3, %4 in the viewport")
      .arg(dimensionKind, box->text(), QString::number(box->x()), QString::number(box->y()));
}

bool DimensionBoxFamily::eventFilter(QObject* watched, QEvent* event) {
  // The event's type is asked first: a box being destroyed still sends events here.
  const QEvent::Type type = event->type();
  // watched is only compared as a pointer and never cast, which holds even for an object partly
  // destroyed.
  if (!dimensionBox || watched != dimensionBox ||
      (type != QEvent::KeyPress && type != QEvent::FocusIn && type != QEvent::FocusOut &&
       type != QEvent::ShortcutOverride))
    return QObject::eventFilter(watched, event);
  // Escape puts the box away; the window's own Escape does not take the key from it.
  if (type == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Accepting the override makes Qt send Escape on as an ordinary key press, handled just below,
    // instead of firing a shortcut.
    event->accept();
    return true;
  }
  if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    dimensionBox->hide();
    return true;
  }
  if (type == QEvent::FocusIn) {
    // The mark records that the box has really had the focus; a FocusOut without it does not close
    // the box.
    dimensionBox->setProperty("held", true);
  } else if (type == QEvent::FocusOut && dimensionBox->property("held").toBool()) {
    dimensionBox->setProperty("held", false);
    dimensionBox->hide();
  }
  // Focus events go on to the line edit, which needs them for its cursor and selection.
  return QObject::eventFilter(watched, event);
}

// The tool hub over the 3D view: the direct modelling tools at one press, each acting
// through an operation of the window that gives a verdict and a reason, each greyed
// with the reason it cannot act now. It shows in the Assemble workspace only, and only
// while the person wants it.

#include "window/modelling/ToolHubFamily.h"

#include "window/PartOnSession.h"

#include "commands/ToolGlyphs.h"
#include "commands/ToolHub.h"
#include "commands/ToolRow.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "project/OutlinerPanel.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"
#include "partfacts/PartSession.h"
#include "window/modelling/ToolHubContext.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

#include <functional>

namespace {

// The first character upper-cased: "box" gives "Box".
QString ToolHubLabel(const QString& word) { return word.left(1).toUpper() + word.mid(1); }

// A 14-pixel swatch: filled with a valid colour; for the invalid one ("No Colour")
// an outlined square crossed by a diagonal.
QIcon SwatchIcon(const QColor& colour) {
  // The pixmap starts with undefined contents, so both branches fill it before it is used: a valid
  // colour covers all of it, and otherwise a transparent ground goes down before the outline is
  // drawn.
  QPixmap pixmap(14, 14);
  if (colour.isValid()) {
    pixmap.fill(colour);
    return QIcon(pixmap);
  }
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(QColor(0x8a, 0x8f, 0x98), 1));
  // A one-pixel pen draws a rectangle one pixel wider and taller than its given size, so 12 by 12
  // from the origin covers pixels 0 to 12 and still fits inside the 14.
  painter.drawRect(0, 0, 12, 12);
  painter.drawLine(2, 2, 11, 11);
  return QIcon(pixmap);
}

// The Colour button's picture: up to four swatches in a two by two grid, drawn for
// ordinary and doubled screens.
QIcon ToolHubColourIcon() {
  const QList<HandModelling::Swatch>& swatches = HandModelling::Swatches();
  QIcon icon;
  for (const int ratio : {1, 2}) {
    QPixmap pixmap(20 * ratio, 20 * ratio);
    // Set before the painter opens, so that drawing is in logical units: both passes use the same
    // 20 by 20 coordinates, and the second simply lands on 40 by 40 real pixels.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int j = 0; j < 4 && j < swatches.size(); ++j) {
      // The remainder of j gives the column and the quotient the row. Columns start at 3 and 10.5,
      // so squares of 6.5 leave a gap of 1 and end at 17, which keeps a margin of 3 on both sides.
      const QRectF square(3 + 7.5 * (j % 2), 3 + 7.5 * (j / 2), 6.5, 6.5);
      // Takes every second swatch for more variety: with eight or more, the four squares show
      // entries 0, 2, 4 and 6. The remainder keeps the index inside a shorter list, and an empty
      // list never enters the loop.
      painter.fillRect(square, swatches[(2 * j) % swatches.size()].colour);
    }
    // Painting has to finish before the icon takes its copy of the pixmap.
    painter.end();
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
  }
  return icon;
}

QPainterPath ToolHubOutline(std::initializer_list<QPointF> corners) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(corners)));
  // Adds the last edge back to the first corner. Closing also starts a new subpath at the origin,
  // so a caller that goes on drawing must call moveTo first, as both icons below do.
  path.closeSubpath();
  return path;
}

// A face with an arrow standing up out of it.
QIcon ToolHubPushPullIcon() {
  QPainterPath stroke = ToolHubOutline({{3, 13}, {9, 10}, {17, 13}, {11, 16.5}});
  // The y axis grows downwards, so the shaft rises from 12.5, inside the face, to its tip at 2.5;
  // the two strokes of the head then meet at that tip.
  stroke.moveTo(10, 12.5);
  stroke.lineTo(10, 2.5);
  stroke.moveTo(7, 5.5);
  stroke.lineTo(10, 2.5);
  stroke.lineTo(13, 5.5);
  return ToolGlyphs::IconOf(stroke, QPainterPath(), 20);
}

// A face lifted off to a new place.
QIcon ToolHubDirectIcon() {
  QPainterPath stroke = ToolHubOutline({{2, 15}, {7, 12}, {13, 14.5}, {8, 18}});
  stroke.addPath(ToolHubOutline({{7, 4.5}, {12, 1.5}, {18, 4}, {13, 7.5}}));
  stroke.moveTo(8, 13);
  stroke.lineTo(12, 7);
  return ToolGlyphs::IconOf(stroke, QPainterPath(), 20);
}

}  // namespace

// The acts are fetched once, here, and used for the life of the family, so the window must be able
// to supply them while this object is being constructed.
ToolHubFamily::ToolHubFamily(ToolHubContext& window) : acts(window.ActsForToolHub()), window(window) {}

ToolHubFamily::~ToolHubFamily() = default;

void ToolHubFamily::BuildToolHub() {
  ViewportWidget* viewport = window.Viewport();
  // Without a viewport no hub is made, and NoteToolHub and SetToolHubWanted then return early.
  if (!viewport) return;
  auto* hub = new ToolHub(viewport);
  toolHub = hub;
  // Every act goes through the window's own operation; a refusal is said in the
  // window's one voice under the act's name.
  const auto act = [this](const QString& what, const std::function<bool(QString&)>& operation) {
    QString why;
    if (!operation(why)) window.SayRefused(what, why);
  };

  for (const QString& kind : HandModelling::OneClickKinds()) {
    // The id made here is the key by which NoteToolHub later greys the button, so the two
    // spellings must stay the same: a kind "box" gives "hub.box" in both places.
    QToolButton* button =
        hub->Add(QStringLiteral("hub.%1").arg(kind), ToolHubLabel(kind), OutlinerPanel::KindGlyph(kind, 20));
    // The helper is captured by value because it is a local of this function, while the press
    // comes long after the function has returned.
    connect(button, &QToolButton::clicked, this, [this, act, kind] {
      act(QStringLiteral("Placing a %1").arg(kind), [this, kind](QString& why) { return acts.armBodyPlacement(kind, why); });
    });
  }
  hub->AddRule();

  QToolButton* pushPull = hub->Add(QStringLiteral("hub.push-pull"), QStringLiteral("Push/Pull"), ToolHubPushPullIcon());
  connect(pushPull, &QToolButton::clicked, this, [this, act] {
    act(QStringLiteral("Pushing or pulling the picked face"), [this](QString& why) { return acts.pushPullPickedFace(why); });
  });

  auto* direct = new QMenu(hub);
  for (const QString& kind : HandModelling::DirectKinds()) {
    QAction* entry = direct->addAction(HandModelling::DirectTitle(kind));
    HandId(entry, QStringLiteral("hub.direct.%1").arg(kind));
    connect(entry, &QAction::triggered, this, [this, act, kind] {
      act(QStringLiteral("Editing the picked face"), [this, kind](QString& why) { return acts.openDirectTool(kind, why); });
    });
  }
  // This button gets no click handler of its own here; its menu entries do the work, and one
  // verdict under this id greys the button for all of them.
  hub->Add(QStringLiteral("hub.direct"), QStringLiteral("Direct"), ToolHubDirectIcon(), direct);

  for (const QString& word : {QStringLiteral("fillet"), QStringLiteral("chamfer"), QStringLiteral("boolean")}) {
    const QString label = ToolHubLabel(word);
    // The capitalised label serves as both the button's text and the name its glyph is looked up
    // by, while the id and the act keep the lower-case word.
    QToolButton* button = hub->Add(QStringLiteral("hub.%1").arg(word), label, ToolGlyphs::Icon(label, 20));
    connect(button, &QToolButton::clicked, this, [this, act, word] {
      act(QStringLiteral("Opening modelling options"), [this, word](QString& why) { return acts.openPrecisionTool(word, why); });
    });
  }

  auto* colours = new QMenu(hub);
  const auto addColour = [this, act, colours](const QString& text, const QColor& colour, const QString& id,
                                              const QString& swatch) {
    QAction* entry = colours->addAction(SwatchIcon(colour), text);
    HandId(entry, id);
    connect(entry, &QAction::triggered, this, [this, act, swatch] {
      act(QStringLiteral("Colouring the selection"), [this, swatch](QString& why) { return acts.colourSelection(swatch, why); });
    });
  };
  for (const HandModelling::Swatch& swatch : HandModelling::Swatches())
    addColour(swatch.name, swatch.colour, QStringLiteral("hub.colour.%1").arg(ModelHand::Slug(swatch.name)), swatch.name);
  // The invalid colour makes SwatchIcon draw the crossed square. The act receives "None", not the
  // text shown in the menu.
  addColour(QStringLiteral("No Colour"), QColor(), QStringLiteral("hub.colour.none"), QStringLiteral("None"));
  hub->Add(QStringLiteral("hub.colour"), QStringLiteral("Colour"), ToolHubColourIcon(), colours);
  hub->AddRule();

  auto* sketches = new QMenu(hub);
  for (const QString& plane : {QStringLiteral("XY"), QStringLiteral("XZ"), QStringLiteral("YZ")}) {
    QAction* entry = sketches->addAction(QStringLiteral("Sketch on %1").arg(plane));
    HandId(entry, QStringLiteral("hub.sketch.%1").arg(ModelHand::Slug(plane)));
    connect(entry, &QAction::triggered, this, [this, act, plane] {
      act(QStringLiteral("Starting a sketch"), [this, plane](QString& why) { return acts.newSketch(plane, why); });
    });
  }
  sketches->addSeparator();
  QAction* onFace = sketches->addAction(QStringLiteral("Sketch on Picked Face"));
  HandId(onFace, QStringLiteral("hub.sketch.on-face"));
  connect(onFace, &QAction::triggered, this, [this, act] {
    act(QStringLiteral("Opening a sketch on the picked face"), [this](QString& why) { return acts.sketchOnPickedFace(why); });
  });
  // Remembered because this entry has a verdict of its own, which NoteToolHub sets on the action
  // directly and not through the hub's ids.
  hubSketchOnFace = onFace;
  hub->Add(QStringLiteral("hub.sketch"), QStringLiteral("Sketch"), ToolGlyphs::Icon(QStringLiteral("Sketch"), 20),
           sketches);

  bool kept = false;
  const QPoint spot = ToolHub::KeptSpot(kept);
  // With no kept spot the hub starts at 12, 52.
  hub->PlaceAt(kept ? spot : QPoint(12, 52));

  const bool wish = ToolHub::KeptWanted();
  if (QAction* toolHubAction = acts.menuEntry()) {
    // Ticking the entry to match the kept wish must not send its signals, or it would look like a
    // press by the person.
    const QSignalBlocker quiet(toolHubAction);
    toolHubAction->setChecked(wish);
  }
  // The wish has to be set before NoteToolHub runs, since that reads it to decide whether the hub
  // is shown.
  hub->SetWanted(wish);
  NoteToolHub();
}

// Works out afresh whether the hub shows and which buttons can act. The verdicts are refreshed
// even while it is hidden. One string carries each reason in turn and is cleared between
// questions, so that an earlier refusal cannot appear under another button.
void ToolHubFamily::NoteToolHub() {
  ToolHub* hub = toolHub;
  if (!hub) return;
  const Workspaces* workspaces = window.TheWorkspaces();
  const bool shown = workspaces && workspaces->current == QLatin1String("Assemble") && hub->wanted;
  hub->setVisible(shown);
  if (shown) hub->raise();

  QString why;
  const bool place = acts.canPlaceBodyHere(why);
  for (const QString& kind : HandModelling::OneClickKinds()) hub->Note(QStringLiteral("hub.%1").arg(kind), place, why);
  why.clear();
  hub->Note(QStringLiteral("hub.push-pull"), acts.canPushPull(why), why);
  why.clear();
  hub->Note(QStringLiteral("hub.direct"), acts.canDirectEdit(why), why);

  // Fillet and Chamfer share the tool row's one verdict on picked edges. A row not made
  // yet is not made to answer: the hub is noted again as it is made.
  const bool rowLater = !window.ToolRowReached();
  // There are three cases: a row that exists is asked; a row that was reached but does not exist
  // greys both buttons; a row not yet reached leaves both as they were.
  const ToolRow* row = window.ToolRowMade();
  if (row) {
    why.clear();
    const bool edges = row->CanPress(QStringLiteral("Fillet"), why);
    hub->Note(QStringLiteral("hub.fillet"), edges, why);
    hub->Note(QStringLiteral("hub.chamfer"), edges, why);
  } else if (!rowLater) {
    hub->Note(QStringLiteral("hub.fillet"), false, QStringLiteral("this window has no tool row"));
    hub->Note(QStringLiteral("hub.chamfer"), false, QStringLiteral("Select one or more edges."));
  }
  // Counts the bodies in the part, not those selected: one body greys the button with the advice,
  // two or more enable it.
  const bool two = HandModelling::BodiesOf(window.PartInHand().spec).size() >= 2;
  hub->Note(QStringLiteral("hub.boolean"), two, two ? QString() : QStringLiteral("Add two bodies to combine them."));
  why.clear();
  hub->Note(QStringLiteral("hub.colour"), acts.canColour(why), why);
  why.clear();
  // The Sketch button and its face entry also need the row's verdict, so until the row is reached
  // they keep their present state. Notes that do not depend on the row must stay above this
  // return.
  if (rowLater) return;
  const bool sketch = row && row->CanPress(QStringLiteral("Sketch"), why);
  hub->Note(QStringLiteral("hub.sketch"), sketch, why);

  if (QAction* onFace = hubSketchOnFace) {
    why.clear();
    const bool able = row && row->CanPress(QStringLiteral("Sketch on Face"), why);
    // An entry that can act gets an empty tip, which also wipes the reason left by an earlier
    // refusal.
    const QString tip = able || !row ? QString() : why;
    onFace->setEnabled(able);
    onFace->setStatusTip(tip);
    onFace->setToolTip(PlainTip(tip));
  }
}

// Returns false only when there is no hub to set. True means the wish was taken, not that the hub
// is visible: outside the Assemble workspace it stays hidden until NoteToolHub runs there.
bool ToolHubFamily::SetToolHubWanted(bool on) {
  ToolHub* hub = toolHub;
  if (!hub) return false;
  hub->SetWanted(on);
  QAction* toolHubAction = acts.menuEntry();
  // If the entry already agrees, as after a press on it, nothing is touched; otherwise its tick is
  // changed with signals held back.
  if (toolHubAction && toolHubAction->isChecked() != on) {
    const QSignalBlocker quiet(toolHubAction);
    toolHubAction->setChecked(on);
  }
  NoteToolHub();
  return true;
}

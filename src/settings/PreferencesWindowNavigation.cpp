/*
 * Builds the Navigation page and puts a navigation style's mouse gestures into words. Two sources
 * feed it: the style comes from Navigation, while zoom at cursor, wheel direction and zoom speed
 * come from the Preferences store, and each handler writes back to the source its control was
 * filled from. Choosing another style also refreshes the two texts on the page that depend on it.
 * A reset has to restore both sources before the page is rebuilt.
 */
#include "common/FigureBox.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"
#include "common/Navigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Says what the style itself does, so that the first choice of the list shows its present effect.
QString NavigationAsTheStyle(const NavPreset& preset) {
  return QStringLiteral("As the style (%1)").arg(preset.zoomAtCursor ? QStringLiteral("on") : QStringLiteral("off"));
}

}  // namespace

namespace {

// "the left button", "F4 and the left button", "Shift and the middle button".
QString NavigationHeld(const Chord& chord) {
  // Counts on the button being the last part of the chord's text. "Ctrl+Shift+middle" gives "Ctrl,
  // Shift and the middle button"; a lone "left" gives "the left button".
  QStringList words = chord.Say().split(QLatin1Char('+'));
  const QString button = words.takeLast();
  const QString held = QStringLiteral("the %1 button").arg(button);
  return words.isEmpty() ? held : QStringLiteral("%1 and %2").arg(words.join(QStringLiteral(", ")), held);
}

// One gesture as a person does it; nothing when no button does it in this style.
void NavigationDrag(QStringList& lines, const QString& gesture, const Chord& first, const Chord& second) {
  // A chord counts as set when either of its button fields is not zero; one with neither cannot be
  // dragged with.
  const bool firstHeld = first.buttons || first.anyOf;
  const bool secondHeld = second.buttons || second.anyOf;
  if (!firstHeld && !secondHeld) return;
  // The second chord stands in when the first is not set, so a gesture that has only an
  // alternative still gets its line. With both set, the line reads like "Orbit: drag with the
  // middle button, or with Shift and the right button".
  QString with = NavigationHeld(firstHeld ? first : second);
  if (firstHeld && secondHeld) with += QStringLiteral(", or with ") + NavigationHeld(second);
  lines << QStringLiteral("%1: drag with %2").arg(gesture, with);
}

}  // namespace

// One line per gesture, in fixed order. Drags that the style does not have are left out, while the
// wheel and the fit key get a line in every style.
QString PreferencesWindowKit::MouseLines(const NavPreset& preset) {
  QStringList lines;
  NavigationDrag(lines, QStringLiteral("Orbit"), preset.orbit, preset.orbitAlt);
  NavigationDrag(lines, QStringLiteral("Pan"), preset.pan, preset.panAlt);
  NavigationDrag(lines, QStringLiteral("Zoom"), preset.dragZoom, preset.dragZoomAlt);
  if (preset.wheelZooms)
    lines << QStringLiteral("Zoom: roll the wheel, toward %1")
                 .arg(preset.zoomAtCursor ? QStringLiteral("the pointer") : QStringLiteral("the middle of the view"));
  else
    lines << QStringLiteral("The wheel does nothing");
  lines << QStringLiteral("Fit the part in the view: press %1").arg(preset.frameKeys);
  return lines.join(QLatin1Char('\n'));
}

QWidget* PreferencesWindow::BuildNavigation() {
  using namespace PreferencesWindowKit;
  Preferences* store = Preferences::The();
  Navigation* navigation = Navigation::The();
  PageMade made = StartPage(QStringLiteral("Navigation"), QString());

  auto* style = new QComboBox;
  HandId(style, QStringLiteral("preferences.navigation.style"));
  for (const NavPreset& preset : Navigation::Presets()) {
    style->addItem(preset.label, preset.id);
    // If no preset has the current id, the list stays on its first entry, which a combo box
    // selects by itself when it is filled.
    if (preset.id == navigation->Current()) style->setCurrentIndex(style->count() - 1);
  }
  Row(made.form, QStringLiteral("Navigation style"), style, QString());

  auto* buttons = new QLabel(MouseLines(navigation->Now()));
  // The text is shown as it is, never read as markup, and its line breaks are the only ones
  // because wrapping is off.
  buttons->setTextFormat(Qt::PlainText);
  buttons->setWordWrap(false);
  buttons->setStyleSheet(Style::Ink(QColor(138, 143, 152), false));
  buttons->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Row(made.form, QStringLiteral("Buttons"), buttons, QString());

  auto* zoomAt = new QComboBox;
  HandId(zoomAt, QStringLiteral("preferences.navigation.zoom-at-cursor"));
  zoomAt->addItem(NavigationAsTheStyle(navigation->Now()), QStringLiteral("style"));
  zoomAt->addItem(QStringLiteral("On"), QStringLiteral("on"));
  zoomAt->addItem(QStringLiteral("Off"), QStringLiteral("off"));
  // findData gives -1 for a stored choice that is not in the list; max turns that into 0, the
  // entry that follows the style.
  zoomAt->setCurrentIndex(std::max(0, zoomAt->findData(store->ZoomAtCursorChoice())));
  Row(made.form, QStringLiteral("Zoom at cursor"), zoomAt, QString());

  auto* invert = new QCheckBox(QStringLiteral("Reverse the wheel"));
  HandId(invert, QStringLiteral("preferences.navigation.invert-zoom"));
  invert->setToolTip(QStringLiteral("A pinch is not inverted: fingers apart always bring the part closer."));
  invert->setChecked(store->InvertZoom());
  Row(made.form, QStringLiteral("Invert zoom"), invert, QString());

  // A factor: "2 x" reads as 2, any unit is refused with a sentence.
  auto* speed = new FigureBox(QStringLiteral("x"));
  HandId(speed, QStringLiteral("preferences.navigation.zoom-speed"));
  // Set before the value, which the box holds within this range: a stored 5 would show as 4.00 x.
  speed->setRange(0.25, 4.0);
  speed->SetStep(0.25);
  speed->SetPlaces(2);
  speed->setSuffix(QStringLiteral(" x"));
  speed->setToolTip(QStringLiteral("1.00 x changes the distance by 15 per cent per wheel notch."));
  speed->setValue(store->ZoomSpeed());
  Row(made.form, QStringLiteral("Zoom speed"), speed, QString());

  QPushButton* reset = ResetButton(made, QStringLiteral("navigation"), QString());
  HandId(reset, QStringLiteral("preferences.navigation.reset"));

  // The values are in place; only now do the handlers listen, so building writes nothing.
  connect(style, &QComboBox::currentIndexChanged, this, [this, style, buttons, zoomAt] {
    // The style changed here must not rebuild the page that holds the list.
    rebuilding = true;
    QString ignored;
    // The call wants a string as second argument; what it may hold afterwards is not used here.
    Navigation::The()->Use(style->currentData().toString(), ignored);
    rebuilding = false;
    // Asked again after the change, so the texts describe the style that is now in force and not
    // merely the one that was picked.
    const NavPreset& now = Navigation::The()->Now();
    buttons->setText(MouseLines(now));
    // Only the first entry names the style's own behaviour. Changing its text does not change the
    // selected index, so the handler below does not fire and no choice is written.
    zoomAt->setItemText(0, NavigationAsTheStyle(now));
  });
  connect(zoomAt, &QComboBox::currentIndexChanged, this,
          [zoomAt] { Preferences::The()->SetZoomAtCursorChoice(zoomAt->currentData().toString()); });
  connect(invert, &QCheckBox::toggled, this, [](bool on) { Preferences::The()->SetInvertZoom(on); });
  connect(speed, &QDoubleSpinBox::valueChanged, this,
          [](double value) { Preferences::The()->SetZoomSpeed(float(value)); });
  connect(reset, &QPushButton::clicked, this, [this] {
    // Covers only what the store holds for this page; the style is read from Navigation, so it is
    // put back separately by the call to Use.
    Preferences::The()->Reset(QStringLiteral("navigation"));
    // Raised around the style change, as in the style handler, so the page is not rebuilt halfway
    // through the reset.
    rebuilding = true;
    QString ignored;
    Navigation::The()->Use(QStringLiteral("kesk"), ignored);
    rebuilding = false;
    // Comes last, with the flag down again and both sources restored, so the new page shows the
    // defaults throughout.
    Rebuild(QStringLiteral("navigation"));
  });
  return made.page;
}

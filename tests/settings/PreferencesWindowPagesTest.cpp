/*
 * Works the controls of a preferences window and compares what its pages show with what
 * Preferences holds. Controls are found by hand id and rows by their label property, so the tests
 * do not depend on the layout. Preferences::The() is one object shared by all the tests, so init
 * resets it before each of them. Values that a page should start from are stored before the window
 * is constructed; later changes go through the controls, which store and apply them at once.
 */
#include "KeskTest.h"

#include "assist/AiModelsPage.h"
#include "common/Preferences.h"
#include "settings/PreferencesWindow.h"
#include "settings/SettingsTree.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSurfaceFormat>
#include <QTest>
#include <QToolButton>

// The Units, Graphics, AI Models and Language pages, read as a person reads them.

namespace {

// Both type and id must match, and null comes back when nothing does. The display reset test uses
// that null to find out what kind of control an id belongs to; the other callers use the result
// directly and need the right type.
template <typename T>
T* PagesControl(QWidget& window, const QString& id) {
  for (T* control : window.findChildren<T*>())
    if (KeskTest::HandIdOf(control) == id) return control;
  return nullptr;
}

// The stack holds its pages in the order of PageIds, each inside a scroll area whose inner widget
// is the page. The id must be one of that list, because an unknown one gives index -1, for which
// the stack has no widget.
QWidget* PagesPage(PreferencesWindow& window, const QString& id) {
  return qobject_cast<QScrollArea*>(window.pageStack->widget(PreferencesWindow::PageIds().indexOf(id)))->widget();
}

// The field of the row with that label on a page, through the mark every row carries.
QWidget* PagesRowField(PreferencesWindow& window, const QString& page, const QString& label) {
  for (QWidget* widget : PagesPage(window, page)->findChildren<QWidget*>())
    if (widget->property("prefLabel").toString() == label) return widget;
  return nullptr;
}

// Gives the texts of labels that carry the property as true and are not hidden. Visibility is
// asked relative to the page, because the windows read this way are never shown and a plain
// isVisible would be false for every label.
QStringList PagesLines(PreferencesWindow& window, const QString& page, const char* property) {
  QStringList lines;
  for (QLabel* label : PagesPage(window, page)->findChildren<QLabel*>())
    if (label->property(property).toBool() && label->isVisibleTo(PagesPage(window, page))) lines << label->text();
  return lines;
}

// A note has no mark of its own, so it is known by being plain, word-wrapped text that is not
// marked as a reason. Hidden notes are listed too.
QStringList PagesNotes(PreferencesWindow& window, const QString& page) {
  QStringList notes;
  for (QLabel* label : PagesPage(window, page)->findChildren<QLabel*>())
    if (label->textFormat() == Qt::PlainText && label->wordWrap() && !label->property("prefReason").toBool())
      notes << label->text();
  return notes;
}

// The order is fixed and the tests index into it: 0 is length, 1 volume, 2 stress and 3
// temperature. The field of each of these rows is the label itself.
QStringList PagesExamples(PreferencesWindow& window) {
  QStringList shown;
  for (const char* name : {"Length", "Volume", "Stress", "Temperature"})
    shown << qobject_cast<QLabel*>(PagesRowField(window, "units", name))->text();
  return shown;
}

// Stores the two values as a file could hold them, and applies them as a start would.
void PagesStoreUnits(const QString& system, int decimals) {
  Preferences* store = Preferences::The();
  QString refused;
  // Written straight to the store, so that values outside the offered range, such as 9 or -5, can
  // be there when the page is built.
  store->Store().setValue("units/decimals", decimals);
  // Going through metres makes the next call a real change of system whatever was set before, and
  // millimetres stay in force if the wanted system is refused.
  store->SetUnitSystem("m", refused);
  store->SetUnitSystem("mm", refused);
  // A system the setter refuses, such as "ft", is put in the store directly, as a file written by
  // hand could hold it.
  if (!store->SetUnitSystem(system, refused)) store->Store().setValue("units/system", system);
}

// Setting the text from code does not emit editingFinished, which a line edit sends by itself only
// on Enter or loss of focus, so it is emitted here.
void PagesType(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  emit edit->editingFinished();
}

}  // namespace

class PreferencesWindowPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Preferences::The()->ResetAll(); }
  // The opener is static and outlives the window. One test gives it a lambda that refers to a
  // local counter, so it must be gone before another test can press the button.
  void cleanup() { PreferencesWindow::SetSetupOpener({}); }

  void storedUnitsShowTheirItems_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("systemShown");
    QTest::addColumn<QString>("decimalsShown");
    QTest::addColumn<QString>("length");
    // Stored values that are not offered are shown as the nearest sensible item: an unknown system
    // as millimetres, 9 places as 6, and -5 as the automatic four figures. The example length is
    // 12.5 mm, which is 0.012500 m with six places and 12.5 / 25.4 = 0.4921 in with four figures.
    QTest::newRow("a system there is not") << "ft" << 2 << "Millimetre, kilogram, second" << "2 places" << "12.50 mm";
    QTest::newRow("too many places") << "m" << 9 << "Metre, kilogram, second" << "6 places" << "0.012500 m";
    QTest::newRow("below automatic") << "in" << -5 << "Inch, pound" << "4 significant figures" << "0.4921 in";
    QTest::newRow("one place") << "mm" << 1 << "Millimetre, kilogram, second" << "1 place" << "12.5 mm";
  }
  void storedUnitsShowTheirItems() {
    QFETCH(QString, system);
    QFETCH(int, decimals);
    PagesStoreUnits(system, decimals);
    QFETCH(QString, systemShown);
    QFETCH(QString, decimalsShown);
    QFETCH(QString, length);
    PreferencesWindow window(nullptr);
    QCOMPARE(PagesControl<QComboBox>(window, "preferences.units.system")->currentText(), systemShown);
    QCOMPARE(PagesControl<QComboBox>(window, "preferences.units.decimals")->currentText(), decimalsShown);
    QCOMPARE(PagesExamples(window)[0], length);
  }

  void theExamplesFollowTheChoiceAndTheTooltipsStaySi() {
    PreferencesWindow window(nullptr);
    // The page's line names the units files keep, which are not SI's metres and pascals.
    QStringList blurbs;
    for (QLabel* label : PagesPage(window, "units")->findChildren<QLabel*>())
      if (label->text().startsWith(QLatin1String("Files keep"))) blurbs << label->text();
    QCOMPARE(blurbs, QStringList{"Files keep millimetres, newtons and megapascals; only what is shown changes."});
    QCOMPARE(PagesExamples(window), (QStringList{"12.50 mm", "1924 mm\u00B3", "49.37 MPa", "100.0 \u00B0C"}));
    // The tooltips give the stored figures without conversion or rounding, so the same four texts
    // are expected after the switch to inches.
    const QStringList tips{"Stored value: 12.5 mm", "Stored value: 1923.68 mm3", "Stored value: 49.3703 MPa",
                           "Stored value: 100 C"};
    auto* system = PagesControl<QComboBox>(window, "preferences.units.system");
    system->setCurrentIndex(system->findText("Inch, pound"));
    QCOMPARE(Preferences::The()->UnitSystem(), QStringLiteral("in"));
    const QStringList inches = PagesExamples(window);
    QVERIFY2(inches[0].endsWith(" in") && inches[1].endsWith(" in\u00B3") && inches[2].endsWith(" psi") &&
                 inches[3].endsWith(" \u00B0F"),
             qPrintable(inches.join(" | ")));
    // Temperature needs an offset as well as a factor: 100 * 9 / 5 + 32 = 212.
    QCOMPARE(inches[3], QStringLiteral("212.0 \u00B0F"));
    QStringList tipsShown;
    for (const char* name : {"Length", "Volume", "Stress", "Temperature"})
      tipsShown << PagesRowField(window, "units", name)->toolTip();
    QCOMPARE(tipsShown, tips);
    // Record sheets and reports follow the choice too, so no line of the page says a figure
    // stays in millimetres.
    for (QLabel* label : window.findChildren<QLabel*>())
      QVERIFY2(!label->text().contains(QLatin1String("stay in mm")), qPrintable(label->text()));

    auto* decimals = PagesControl<QComboBox>(window, "preferences.units.decimals");
    system->setCurrentIndex(0);
    // Index and data differ in this list. Index 0 is the automatic choice of four figures, while
    // the entry for no decimal places has 0 as its data, so it has to be looked up with findData.
    decimals->setCurrentIndex(decimals->findData(0));
    QCOMPARE(Preferences::The()->Decimals(), 0);
    QVERIFY2(!PagesExamples(window)[0].contains('.'), qPrintable(PagesExamples(window)[0]));
    decimals->setCurrentIndex(0);
    QCOMPARE(PagesExamples(window)[0], QStringLiteral("12.50 mm"));
  }

  // The volume example shows as many figures as the choice gives, none of them zeros a
  // person could take for either four figures or six.
  void theVolumeShowsWhatTheChoiceGives_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("volume");
    // A value of -1 selects four significant figures, so 1923.68 becomes 1924. In inches it is
    // 1923.68 / 16387.064 = 0.11739, shown as 0.1174 or, with six places, 0.117390. In metres it
    // is 1.92368e-6, where the exponent form keeps the four figures readable.
    QTest::newRow("4 figures") << "mm" << -1 << "1924 mm\u00B3";
    QTest::newRow("2 places") << "mm" << 2 << "1923.68 mm\u00B3";
    QTest::newRow("no places") << "mm" << 0 << "1924 mm\u00B3";
    QTest::newRow("4 figures in inches") << "in" << -1 << "0.1174 in\u00B3";
    QTest::newRow("6 places in inches") << "in" << 6 << "0.117390 in\u00B3";
    QTest::newRow("4 figures in metres") << "m" << -1 << "1.924e-6 m\u00B3";
  }
  void theVolumeShowsWhatTheChoiceGives() {
    QFETCH(QString, system);
    QFETCH(int, decimals);
    QFETCH(QString, volume);
    PreferencesWindow window(nullptr);
    auto* systems = PagesControl<QComboBox>(window, "preferences.units.system");
    auto* places = PagesControl<QComboBox>(window, "preferences.units.decimals");
    // The entries are chosen by their data, which holds the stored key or number, so the test does
    // not depend on their order or wording.
    systems->setCurrentIndex(systems->findData(system));
    places->setCurrentIndex(places->findData(decimals));
    QCOMPARE(PagesExamples(window)[1], volume);
  }

  void unitsResetRemovesBothAndRebuilds() {
    PreferencesWindow window(nullptr);
    PagesControl<QComboBox>(window, "preferences.units.system")->setCurrentIndex(1);
    PagesControl<QComboBox>(window, "preferences.units.decimals")->setCurrentIndex(3);
    PagesControl<QPushButton>(window, "preferences.units.reset")->click();
    // Reset has to remove the keys, not write the defaults into them, so the store must no longer
    // contain them.
    QVERIFY(!Preferences::The()->Store().contains("units/system"));
    QVERIFY(!Preferences::The()->Store().contains("units/decimals"));
    // The page is rebuilt by the reset, so the controls are looked up again; pointers taken before
    // the click may refer to deleted widgets.
    QCOMPARE(PagesControl<QComboBox>(window, "preferences.units.system")->currentText(),
             QStringLiteral("Millimetre, kilogram, second"));
    QCOMPARE(PagesControl<QComboBox>(window, "preferences.units.decimals")->currentText(),
             QStringLiteral("4 significant figures"));
    QCOMPARE(PagesExamples(window)[0], QStringLiteral("12.50 mm"));
  }

  void aPlainBackgroundGreysTheTopColour() {
    Preferences::The()->Store().setValue("display/background", "plain");
    // Writing to the store alone does not change the look in use; ReadLook brings the stored
    // background into it before the page is built.
    Preferences::The()->ReadLook();
    PreferencesWindow window(nullptr);
    auto* top = PagesRowField(window, "graphics", "Top colour");
    QCOMPARE(PagesControl<QComboBox>(window, "preferences.display.background")->currentText(), QStringLiteral("Plain"));
    QVERIFY(!top->isEnabled());
    QCOMPARE(PagesLines(window, "graphics", "prefReason"),
             QStringList{"A plain background is the bottom colour alone."});
    // The pointer to the top colour's row is kept across this change, so the page has to free the
    // row in place and not replace it.
    PagesControl<QComboBox>(window, "preferences.display.background")->setCurrentIndex(0);
    QVERIFY(top->isEnabled());
    QVERIFY(PagesLines(window, "graphics", "prefReason").isEmpty());
    QVERIFY(Preferences::The()->look.gradient);
    // Greyed or not, the top colour keeps its value.
    QCOMPARE(PagesControl<QLineEdit>(window, "preferences.display.top")->text(), QStringLiteral("#2f2f2f"));
  }

  void aColourTypedIsTakenAsTypedOrNotAtAll() {
    PreferencesWindow window(nullptr);
    auto* edit = PagesControl<QLineEdit>(window, "preferences.display.edge");
    auto* swatch = PagesControl<QToolButton>(window, "preferences.display.edge.pick");
    QCOMPARE(swatch->styleSheet(), QStringLiteral("background: #202326; border: 1px solid #383838;"));
    // The spaces are ignored when the colour is read, and the name is stored as #ff0000, yet the
    // field keeps exactly what was typed.
    PagesType(edit, " red ");
    QCOMPARE(Preferences::The()->Store().value("display/edge").toString(), QStringLiteral("#ff0000"));
    QCOMPARE(Preferences::The()->look.edge, QColor(Qt::red));
    QCOMPARE(edit->text(), QStringLiteral(" red "));
    QCOMPARE(swatch->styleSheet(), QStringLiteral("background: #ff0000; border: 1px solid #383838;"));
    // This is not a colour name, so the look and the swatch stay at the last good colour, red,
    // while the rejected text remains in the field to be corrected.
    PagesType(edit, "reddish");
    QCOMPARE(Preferences::The()->look.edge, QColor(Qt::red));
    QCOMPARE(edit->text(), QStringLiteral("reddish"));
    QCOMPARE(swatch->styleSheet(), QStringLiteral("background: #ff0000; border: 1px solid #383838;"));
  }

  void eachEditStartsFromTheLookStoredNow() {
    PreferencesWindow window(nullptr);
    // A change made elsewhere after the page was built survives an edit here.
    ViewLook elsewhere = Preferences::The()->look;
    elsewhere.bottom = QColor("#123456");
    // Only the look in Preferences changes here; the open page is not told to rebuild.
    Preferences::The()->SetLook(elsewhere);
    auto* stress = PagesControl<QComboBox>(window, "preferences.display.scale.stress");
    QCOMPARE(PagesRowField(window, "graphics", "Stress scale"), stress);
    stress->setCurrentIndex(stress->findText("Warm"));
    QCOMPARE(Preferences::The()->Store().value("display/scale/stress").toString(), QStringLiteral("warm"));
    // Each result has its own scale, so choosing one for stress must leave displacement as it was.
    QCOMPARE(Preferences::The()->look.scale.value("displacement"), QStringLiteral("engineering"));
    // An edit based on a look copied when the page was built would put the old bottom colour back
    // here.
    QCOMPARE(Preferences::The()->look.bottom, QColor("#123456"));
  }

  void samplesAndWidthKeepTheirBounds() {
    // The list has no entry for 3 samples, and the page shows 4, which is also the default.
    Preferences::The()->Store().setValue("display/samples", 3);
    Preferences::The()->ReadLook();
    PreferencesWindow window(nullptr);
    QCOMPARE(PagesControl<QComboBox>(window, "preferences.display.anti-aliasing")->currentText(),
             QStringLiteral("4 samples"));
    // The note speaks of the format this process is running with, not the stored choice. The
    // sample count is -1 when none was asked for, so anything below 1 reads as "none".
    const int started = QSurfaceFormat::defaultFormat().samples();
    const QString current = started < 1 ? QStringLiteral("none") : QStringLiteral("%1 samples").arg(started);
    QVERIFY2(PagesNotes(window, "graphics").contains(QStringLiteral("Takes effect at next start. Current: %1.").arg(current)),
             qPrintable(PagesNotes(window, "graphics").join(" | ")));
    auto* width = PagesControl<QDoubleSpinBox>(window, "preferences.display.edge-width");
    // The spin box holds the value within 0.5 to 4, so 0.1 becomes 0.5 and 9 becomes 4, and the
    // look receives the limited value.
    width->setValue(0.1);
    QCOMPARE(width->value(), 0.5);
    width->setValue(9);
    QCOMPARE(width->value(), 4.0);
    QCOMPARE(Preferences::The()->look.edgeWidth, 4.0f);
  }

  void displayResetGivesTheDefaults() {
    PreferencesWindow window(nullptr);
    // One list, one colour and one scale are moved off their defaults first, so the reset has a
    // change of each kind to undo.
    PagesControl<QComboBox>(window, "preferences.display.background")->setCurrentIndex(1);
    PagesType(PagesControl<QLineEdit>(window, "preferences.display.selected"), "#00ff00");
    PagesControl<QComboBox>(window, "preferences.display.scale.temperature")->setCurrentIndex(0);
    PagesControl<QPushButton>(window, "preferences.display.reset")->click();
    QStringList shown;
    // The ids stand in the same order as the expected texts below, so an addition has to go at the
    // same place in both lists.
    for (const char* id : {"background", "top", "bottom", "edge", "edge-width", "anti-aliasing", "selected",
                           "preselected", "node", "scale.stress", "scale.displacement", "scale.strain",
                           "scale.temperature"}) {
      const QString handId = QStringLiteral("preferences.display.") + id;
      // The id does not say what kind of control it names, so each type is tried in turn. What is
      // neither a list nor a line edit is read as a spin box, whose text includes the unit, as in
      // "1.25 px".
      if (auto* list = PagesControl<QComboBox>(window, handId))
        shown << list->currentText();
      else if (auto* edit = PagesControl<QLineEdit>(window, handId))
        shown << edit->text();
      else
        shown << PagesControl<QDoubleSpinBox>(window, handId)->text();
    }
    QCOMPARE(shown, (QStringList{"Gradient", "#2f2f2f", "#151515", "#202326", "1.25 px", "4 samples", "#0070e0",
                                 "#8d9ecb", "#0070e0", "Engineering", "Engineering", "Engineering", "Warm"}));
    QVERIFY(PagesRowField(window, "graphics", "Top colour")->isEnabled());
  }

  void theSetupDoorRunsTheOpenerWhenThereIsOne() {
    int opened = 0;
    PreferencesWindow window(nullptr);
    // The signal goes out on every press, with or without an opener; the opener comes in addition
    // to it. Two presses therefore count 2 here, but only the second one raises the opened
    // counter.
    QSignalSpy wanted(&window, &PreferencesWindow::SetupWanted);
    auto* setup = PagesControl<QPushButton>(window, "preferences.models.setup");
    // The row's field is a holder around the button, so the button's parent is what carries the
    // label.
    QCOMPARE(PagesRowField(window, "ai models", "Setup"), setup->parentWidget());
    setup->click();
    QCOMPARE(wanted.count(), 1);
    // The opener is set after the window was built, so the button has to look it up when it is
    // pressed.
    PreferencesWindow::SetSetupOpener([&opened] { ++opened; });
    setup->click();
    QCOMPARE(opened, 1);
    QCOMPARE(wanted.count(), 2);
    QVERIFY(window.aiModels);
    QVERIFY(PagesPage(window, "ai models")->isAncestorOf(window.aiModels));
  }

  void routingDetailsOpensOneSettingsWindowAtModels() {
    QWidget parent;
    PreferencesWindow* window = PreferencesWindow::OpenWindow(&parent, QString());
    auto* routing = PagesControl<QPushButton>(*window, "preferences.models.open");
    QList<SettingsTree*> shown;
    for (int press = 0; press < 2; ++press) {
      routing->click();
      // The settings tree lives in a window of its own, so it is searched for among all top-level
      // widgets. The list keeps only trees it has not seen, so a size of 1 after the second press
      // proves that the first window was used again.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* settings = top->findChild<SettingsTree*>(); settings && top->isVisible() && !shown.contains(settings))
          shown << settings;
      QCOMPARE(shown.size(), 1);
      QCOMPARE(shown.first()->currentId, QStringLiteral("models"));
      // The settings window belongs to the parent of the preferences window, not to the
      // preferences window itself.
      QCOMPARE(shown.first()->window()->parentWidget(), &parent);
      // Turned elsewhere, the second press brings it back to the models.
      shown.first()->OpenAt(QStringLiteral("cad.build"));
    }
    QVERIFY(window->isVisible());
  }

  void englishIsTheOnlyLanguage() {
    PreferencesWindow window(nullptr);
    auto* language = PagesControl<QComboBox>(window, "preferences.language.language");
    QVERIFY(!language->isEnabled());
    QCOMPARE(language->currentText(), QStringLiteral("English"));
    // The reason is given twice, as a property on the disabled list and as a line under its row.
    QCOMPARE(language->property("handWhy").toString(), QStringLiteral("English is the only available language."));
    QCOMPARE(PagesLines(window, "language", "prefReason"), QStringList{"English is the only available language."});
  }
};

KESK_TEST(PreferencesWindowPagesTest)
#include "PreferencesWindowPagesTest.moc"

/*
 * Checks the General page of the preferences window, with its Files and navigation sections,
 * against the Preferences store and the Navigation object behind it. Some tests fill the store
 * first and read the controls of a window built afterwards; others work a control and read the
 * store. Controls are found by hand id, and lines that are looked up without one by a property,
 * their text or their place in the form. A section's reset replaces the whole page, so controls
 * have to be looked up again after it, while choosing a style leaves the page standing.
 */
#include "KeskTest.h"

#include "common/ElidedPathLabel.h"
#include "common/Navigation.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "help/Manual.h"
#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Finds only controls that are still children of the window. A pointer taken before a rebuild
// belongs to the old page, so call this again afterwards. Gives nullptr when nothing carries the
// id.
template <typename T>
T* GeneralControl(QWidget& window, const QString& id) {
  for (T* control : window.findChildren<T*>())
    if (KeskTest::HandIdOf(control) == id) return control;
  return nullptr;
}

// Relies on General being the first page of the stack and on its scroll area; neither is checked
// before use.
QWidget* GeneralPage(PreferencesWindow& window) {
  return qobject_cast<QScrollArea*>(window.pageStack->widget(0))->widget();
}

// The reason line under the project folder row: the first reason line of the page.
QLabel* GeneralFolderReason(PreferencesWindow& window) {
  // Takes the first match in the order of the children, so a reason line added to the page ahead
  // of the folder row would be returned instead.
  for (QLabel* label : GeneralPage(window)->findChildren<QLabel*>())
    if (label->property("prefReason").toBool()) return label;
  return nullptr;
}

// Starts from the style box and searches its parent, then tells the line by its prefLabel
// property, as its text changes with the style.
QLabel* GeneralButtonsLine(PreferencesWindow& window) {
  auto* style = GeneralControl<QComboBox>(window, "preferences.navigation.style");
  for (QLabel* label : style->parentWidget()->findChildren<QLabel*>())
    if (label->property("prefLabel").toString() == QLatin1String("Buttons")) return label;
  return nullptr;
}

// setText() alone does not emit editingFinished, which a line edit sends on Return or when it
// loses the focus, so the signal is sent by hand.
void GeneralType(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  emit edit->editingFinished();
}

// Takes the URLs the desktop would open.
class GeneralOpener : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;
  // Noted at the moment of the call. A look at the disk after the click could not tell whether the
  // folder was made before or after it was opened.
  QStringList existed;

 public slots:
  // QDesktopServices calls this by its name, given as a string to setUrlHandler, so it has to stay
  // a slot taking one QUrl, and a new name has to be changed there too.
  void Open(const QUrl& url) {
    opened << url;
    existed << (QFileInfo(url.toLocalFile()).isDir() ? "there" : "missing");
  }
};

}  // namespace

class PreferencesWindowGeneralTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each data row as well. Folders that tests make under the home folder are not
  // removed here.
  void init() {
    Preferences::The()->ResetAll();
    Preferences::The()->ClearRecent();
    QString ignored;
    Navigation::The()->Use(QStringLiteral("kesk"), ignored);
  }

  // Filling a control with its stored value can send the same signal as a change by hand. If that
  // reached the store while the page is being built, opening the window would already write
  // preferences.
  void buildingTheWindowWritesNothing() {
    Preferences* store = Preferences::The();
    // The values differ from the defaults that the reset tests expect, such as 25 minutes against
    // 10, 7 recent projects against 4 and a speed of 2.5 against 1.0, so a control left at its
    // default would be noticed.
    store->SetAutosave(false);
    store->SetAutosaveMinutes(25);
    store->SetZoomAtCursorChoice(QStringLiteral("off"));
    store->SetZoomSpeed(2.5f);
    store->SetRecentCount(7);
    QVERIFY(QDir::home().mkpath("Work"));
    store->SetProjectFolder(QDir::home().filePath("Work"));
    QString ignored;
    Navigation::The()->Use(QStringLiteral("blender"), ignored);
    // The spies start after the values are stored, so they count only what building the window and
    // rebuilding the page send.
    QSignalSpy changed(store, &Preferences::Changed);
    QSignalSpy styled(Navigation::The(), &Navigation::Changed);
    PreferencesWindow window(nullptr);
    // Builds the page a second time, so that the path a rebuild takes is held to the same rule.
    window.Rebuild(QStringLiteral("general"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(styled.count(), 0);
    QCOMPARE(GeneralControl<QSpinBox>(window, "preferences.files.autosave-minutes")->value(), 25);
    // 2.5 has an exact form as a float, so it comes through the store's setter and into the box's
    // double without rounding.
    QCOMPARE(GeneralControl<QDoubleSpinBox>(window, "preferences.navigation.zoom-speed")->value(), 2.5);
    QCOMPARE(GeneralControl<QComboBox>(window, "preferences.navigation.style")->currentData().toString(),
             QStringLiteral("blender"));
    QCOMPARE(GeneralControl<QLineEdit>(window, "preferences.files.project-folder")->text(), QStringLiteral("~/Work"));
  }

  void aProjectFolderIsTakenOnlyWhenItIsThere_data() {
    QTest::addColumn<QString>("typed");   // "@" stands for the temporary folder, "=" for the home folder
    QTest::addColumn<QString>("stored");  // empty: the key is gone; "kept": the earlier folder stays
    QTest::addColumn<QString>("refusal"); // the reason line shown, empty when hidden
    QTest::newRow("under the home") << "~/Work" << "=/Work" << "";
    QTest::newRow("blanks around") << "  @/Work  " << "@/Work" << "";
    // The path exists but is no folder, so existence alone is not enough to be taken.
    QTest::newRow("a file") << "@/notes.txt" << "kept" << "No folder at @/notes.txt (start unchanged)";
    QTest::newRow("missing") << " ~/Nowhere" << "kept" << "No folder at ~/Nowhere (start unchanged)";
    // Only a tilde followed by a path stands for the home folder here. On its own it is refused,
    // although the home folder is there.
    QTest::newRow("a lone tilde") << "~" << "kept" << "No folder at ~ (start unchanged)";
    // Nothing but blanks counts as an empty field, which clears the preference and is no refusal.
    QTest::newRow("cleared") << "   " << "" << "";
  }
  void aProjectFolderIsTakenOnlyWhenItIsThere() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Work"));
    QVERIFY(QDir::home().mkpath("Work"));
    QFile file(dir.filePath("notes.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Takes its text by value, so the row's own strings stay as they were. With a temporary folder
    // /tmp/x, "@/notes.txt" becomes "/tmp/x/notes.txt".
    auto fill = [&dir](QString text) {
      return text.replace('@', dir.path()).replace('=', QDir::homePath());
    };
    const QString earlier = dir.filePath("Work");
    // An earlier folder has to be stored, or "kept" and "gone" would look alike afterwards.
    Preferences::The()->SetProjectFolder(earlier);
    PreferencesWindow window(nullptr);
    // isVisible() is false for every child of a window that is not shown, so the checks on the
    // reason line need the window on screen.
    window.show();
    auto* edit = GeneralControl<QLineEdit>(window, "preferences.files.project-folder");
    QLabel* reason = GeneralFolderReason(window);
    QVERIFY(reason && reason->isHidden());
    // A refusal shown before is hidden by any folder taken after it.
    GeneralType(edit, dir.filePath("gone"));
    QVERIFY(reason->isVisible());
    GeneralType(edit, fill(typed));
    // The field keeps what was typed, blanks and refused paths included; only the stored value is
    // tidied.
    QCOMPARE(edit->text(), fill(typed));
    QCOMPARE(reason->isVisible(), !refusal.isEmpty());
    // Compared only while it shows, as what a hidden line still holds does not matter.
    if (!refusal.isEmpty()) QCOMPARE(reason->text(), fill(refusal));
    // For "~/Work" this is the Work folder under the home folder, for a refused row the earlier
    // folder, and for the cleared row an empty string.
    const QString want = stored == QLatin1String("kept") ? earlier : fill(stored);
    QCOMPARE(Preferences::The()->ProjectFolder(), want);
    // Clearing removes the key itself; an empty value left behind would still count as contained.
    QCOMPARE(Preferences::The()->Store().contains("files/projectFolder"), !want.isEmpty());
  }

  // The interval row, its name included, is live exactly while autosave is on, whichever
  // way the page was built.
  void autosaveOffGreysTheIntervalAndKeepsIt_data() {
    QTest::addColumn<bool>("builtOn");
    QTest::newRow("built off") << false;
    QTest::newRow("built on") << true;
  }
  // Each row goes from its starting state to the other and back, so both directions are seen from
  // both ways of building the page.
  void autosaveOffGreysTheIntervalAndKeepsIt() {
    QFETCH(bool, builtOn);
    Preferences::The()->SetAutosave(builtOn);
    Preferences::The()->SetAutosaveMinutes(25);
    PreferencesWindow window(nullptr);
    window.show();
    auto* autosave = GeneralControl<QCheckBox>(window, "preferences.files.autosave");
    auto* minutes = GeneralControl<QSpinBox>(window, "preferences.files.autosave-minutes");
    // The row's name and the reason line under it, found by their places in the form.
    QFormLayout* form = nullptr;
    int row = -1;
    // The page may hold several forms. getWidgetPosition sets the row to -1 for a form without the
    // box, so the first row of 0 or more marks the right one.
    for (QFormLayout* each : GeneralPage(window)->findChildren<QFormLayout*>()) {
      QFormLayout::ItemRole role;
      each->getWidgetPosition(minutes, &row, &role);
      if (row >= 0) {
        form = each;
        break;
      }
    }
    QVERIFY(form);
    auto* name = qobject_cast<QLabel*>(form->labelForField(minutes));
    // The reason line takes up the whole row right below the interval. A row put between the two
    // would break this lookup.
    QLayoutItem* under = form->itemAt(row + 1, QFormLayout::SpanningRole);
    auto* reason = under ? qobject_cast<QLabel*>(under->widget()) : nullptr;
    QVERIFY(name && reason);
    QCOMPARE(name->text(), QStringLiteral("Autosave interval"));
    QVERIFY(reason->property("prefReason").toBool());
    // The name counts as live when its style sheet equals this string exactly, so the colour has
    // to be the one the page uses for live names.
    const QString live = Style::Ink(QColor(0xc0, 0xc0, 0xc0), false);
    // QCOMPARE returns from the function it stands in, here the lambda, so a failed check skips
    // the rest of this call and the test goes on to the next.
    const auto showsOn = [&](bool on) {
      QCOMPARE(minutes->isEnabled(), on);
      QCOMPARE(reason->isVisible(), !on);
      if (!on) QCOMPARE(reason->text(), QStringLiteral("Autosave is off."));
      QCOMPARE(name->styleSheet() == live, on);
      // The control itself carries the reason too, and it has to go when the row comes back to
      // life.
      QCOMPARE(minutes->property("handWhy").toString(), on ? QString() : QStringLiteral("Autosave is off."));
    };
    showsOn(builtOn);
    autosave->setChecked(!builtOn);
    QCOMPARE(Preferences::The()->Autosave(), !builtOn);
    showsOn(!builtOn);
    autosave->setChecked(builtOn);
    showsOn(builtOn);
    // Two toggles later the interval is still 25, in the box and in the store alike.
    QCOMPARE(minutes->value(), 25);
    QCOMPARE(Preferences::The()->AutosaveMinutes(), 25);
  }

  void noRecentProjectsEmptiesTheListForGood() {
    QTemporaryDir dir;
    for (const char* name : {"a", "b", "c"}) Preferences::The()->NoteRecent(dir.filePath(name));
    QCOMPARE(Preferences::The()->Recent().size(), 3);
    PreferencesWindow window(nullptr);
    auto* recent = GeneralControl<QSpinBox>(window, "preferences.files.recent-count");
    // A count of 0 forgets the three projects and takes their key out of the store, not just out
    // of sight.
    recent->setValue(0);
    QCOMPARE(Preferences::The()->Recent(), QStringList());
    QVERIFY(!Preferences::The()->Store().contains("files/recent"));
    // Raising the count again shows that they are really gone: a list that had only been cut for
    // display would come back here.
    recent->setValue(4);
    QCOMPARE(Preferences::The()->RecentCount(), 4);
    QCOMPARE(Preferences::The()->Recent(), QStringList());
  }

  void theDataFolderIsShownAndMadeBeforeItIsOpened_data() {
    QTest::addColumn<QString>("keskHome");  // "=" for the home folder
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("shown");
    // With an empty KESK_HOME the data folder falls back to .kesk under the home folder.
    QTest::newRow("empty") << "" << "=/.kesk" << "~/.kesk";
    QTest::newRow("under the home") << "=/Data/kesk" << "=/Data/kesk" << "~/Data/kesk";
  }
  void theDataFolderIsShownAndMadeBeforeItIsOpened() {
    QFETCH(QString, keskHome);
    QFETCH(QString, folder);
    QFETCH(QString, shown);
    folder.replace('=', QDir::homePath());
    // Set before the window is built, so that the page finds this folder when it fills its label.
    KeskTest::Env home("KESK_HOME", keskHome.replace('=', QDir::homePath()).toUtf8());
    // Whatever stood there goes first, so a folder found when the URL is opened can only have been
    // made by this test's window.
    QDir(folder).removeRecursively();
    PreferencesWindow window(nullptr);
    QCOMPARE(GeneralControl<QLabel>(window, "preferences.files.data-folder")->text(), shown);
    GeneralOpener opener;
    // Sends file URLs to the opener, so the click starts no file manager.
    QDesktopServices::setUrlHandler("file", &opener, "Open");
    GeneralControl<QPushButton>(window, "preferences.files.data-folder.open")->click();
    // Taken back before the checks, as a failed check leaves the test at once and would otherwise
    // skip this step.
    QDesktopServices::unsetUrlHandler("file");
    // Comparing the whole list also shows that one click opens the folder just once.
    QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    QCOMPARE(opener.existed, QStringList{"there"});
  }

  // A long data folder gives way in its middle beside Open Folder, its start and its last
  // folder both in sight, and its tip holds it whole.
  void aLongDataFolderIsCutInItsMiddle() {
    const QString deep = QDir::homePath() + "/projects/customer work 2026/a folder with a very long name/kesk-data";
    KeskTest::Env home("KESK_HOME", deep.toUtf8());
    PreferencesWindow window(nullptr);
    // Narrow on purpose, so that the path and the button cannot both have their full width.
    window.resize(640, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The former name "files" leads to the General page.
    QVERIFY(window.ShowPage("files"));
    auto* path = qobject_cast<ElidedPathLabel*>(GeneralControl<QLabel>(window, "preferences.files.data-folder"));
    QVERIFY(path);
    auto* open = GeneralControl<QPushButton>(window, "preferences.files.data-folder.open");
    QTRY_VERIFY(path->isVisible());
    const QString whole = "~/projects/customer work 2026/a folder with a very long name/kesk-data";
    // text() keeps the whole path even while it is cut on screen; what is painted comes from
    // ShownText().
    QCOMPARE(path->text(), whole);
    QVERIFY(path->toolTip().contains(whole));
    // Compares the path's right edge with the button's left edge. Both are mapped to the window,
    // since positions within different parents could not be compared.
    QVERIFY(path->mapTo(&window, QPoint(path->width(), 0)).x() <= open->mapTo(&window, QPoint(0, 0)).x());
    const QString shown = path->ShownText();
    // U+2026 is the ellipsis that stands for the part left out.
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY2(shown.startsWith("~/pro") && shown.endsWith("kesk-data"), qPrintable(shown));
    // The cut text has to fit the label's inner width, or the end of the path would be clipped
    // after all.
    QVERIFY(path->fontMetrics().horizontalAdvance(shown) <= path->contentsRect().width());
  }

  // The data folder is said as what it keeps, and moving it is explained in the manual,
  // in the section the note names, never as a variable to set.
  void theDataFolderSaysWhatItKeepsInADesignersWords() {
    PreferencesWindow window(nullptr);
    QLabel* note = nullptr;
    // The loop does not stop at a match, so if several labels began this way the last would be
    // taken.
    for (QLabel* label : window.findChildren<QLabel*>())
      if (label->text().startsWith(QLatin1String("Kesk's own data"))) note = label;
    QVERIFY(note);
    QVERIFY2(!note->text().contains(QLatin1String("KESK_HOME")), qPrintable(note->text()));
    // What the engine and the window keep there, and nothing they keep elsewhere: the
    // work is the projects', and so are its Assist conversations; the choices made in
    // Preferences are in the preferences file, which the note names where it is.
    const QString kept = "the AI models you downloaded, your own materials, the company drawing template and the "
                         "engine's settings, such as your render server";
    const QString file = Preferences::The()->StoreFile();
    QVERIFY(!file.isEmpty());
    // The note says the preferences are kept apart, so their file must not lie inside the data
    // folder. The check needs KESK_HOME to be set: without it the prefix would be a bare slash,
    // with which an absolute Unix path begins.
    QVERIFY2(!file.startsWith(qEnvironmentVariable("KESK_HOME") + '/'), qPrintable(file));
    // The whole text is compared, with the file's path written as the page writes it. The list in
    // kept is used for the manual as well, so the two have to be reworded together.
    QCOMPARE(note->text(), "Kesk's own data: " + kept + ". What you choose in Preferences is kept apart, in " +
                               QDir::toNativeSeparators(PreferencesWindowKit::Tilde(file)) +
                               ". Your work and its Assist conversations stay in each project's folder. To keep it "
                               "on another disk, see Where Kesk keeps its data in Help > Manual.");
    QCOMPARE(GeneralControl<QPushButton>(window, "preferences.files.data-folder.open")->toolTip(),
             QString("Shows the folder that keeps your AI models and the engine's settings."));
    Manual::Internal::SetProgramFolder(QStringLiteral(KESK_SOURCE_DIR "/bin"));
    // The note sends the reader to this heading, so renaming it in the manual has to fail here.
    QVERIFY(Manual::HasHeading(QStringLiteral("README.md"), QStringLiteral("Where Kesk keeps its data")));
    Manual::Internal::SetProgramFolder(QString());
    // The manual's section says the same of the folder.
    QFile manual(QStringLiteral(KESK_SOURCE_DIR "/docs/manual/README.md"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    // Takes everything after the heading to the end of the manual, then turns line breaks and runs
    // of blanks into single blanks, so the manual's line wrapping does not matter.
    const QString section = QString::fromUtf8(manual.readAll()).section("## Where Kesk keeps its data", 1).simplified();
    QVERIFY2(section.contains("Kesk's data folder: " + kept + ". What you choose in Preferences is kept apart, in "
                              "~/.config/Kesk/KeskPreferences.ini. Your work and its Assist conversations stay in "
                              "each project's folder."),
             qPrintable(section));
  }

  // The Files reset and the general switches share one page. The reset rebuilds all of it but may
  // put back only the values of its own section.
  void theFilesResetKeepsTheGeneralSwitches() {
    Preferences* store = Preferences::The();
    store->SetRecentCount(6);
    QTemporaryDir dir;
    // The latest noted project comes first in the list, so noting f to a gives a, b, c, d, e, f.
    for (const char* name : {"f", "e", "d", "c", "b", "a"}) store->NoteRecent(dir.filePath(name));
    store->SetAutosave(false);
    store->SetAutosaveMinutes(33);
    store->SetDeveloperTools(true);
    store->SetCommandInTooltips(false);
    PreferencesWindow window(nullptr);
    QPointer<QWidget> before = GeneralPage(window);
    GeneralControl<QPushButton>(window, "preferences.files.reset")->click();
    // The button sits on the page it replaces, so this also runs a rebuild from within a click.
    QVERIFY(GeneralPage(window) != before);
    // The reset brings the count from 6 down to 4, which drops the two oldest, e and f.
    QCOMPARE(store->Recent(), (QStringList{dir.filePath("a"), dir.filePath("b"), dir.filePath("c"),
                                           dir.filePath("d")}));
    QVERIFY(GeneralControl<QCheckBox>(window, "preferences.files.autosave")->isChecked());
    QCOMPARE(GeneralControl<QSpinBox>(window, "preferences.files.autosave-minutes")->value(), 10);
    QCOMPARE(GeneralControl<QSpinBox>(window, "preferences.files.recent-count")->value(), 4);
    QVERIFY(GeneralControl<QCheckBox>(window, "preferences.general.developer-tools")->isChecked());
    QVERIFY(!GeneralControl<QCheckBox>(window, "preferences.general.command-in-tooltips")->isChecked());
    QVERIFY(store->DeveloperTools());
    QVERIFY(!store->CommandInTooltips());
  }

  // The buttons as a person uses them: what each drag does and with what, a gesture no
  // button does left out, the wheel and the key that fits the part.
  void theButtonsLineSaysWhatEachButtonDoes_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("lines");
    QTest::newRow("kesk") << "kesk"
                          << "Orbit: drag with the left button\nPan: drag with the middle button\nZoom: roll the wheel, "
                             "toward the pointer\nFit the part in the view: press F";
    // Two ways to do the same drag share one line, joined by "or". Zoom has both a drag and the
    // wheel and gets a line for each, while the row above has no zoom by dragging and so no line
    // for it.
    QTest::newRow("inventor") << "inventor"
                              << "Orbit: drag with F4 and the left button, or with Shift and the middle button\nPan: "
                                 "drag with the middle button, or with F2 and the left button\nZoom: drag with F3 and "
                                 "the left button\nZoom: roll the wheel, toward the pointer\nFit the part in the view: "
                                 "press F";
  }
  void theButtonsLineSaysWhatEachButtonDoes() {
    QFETCH(QString, preset);
    QFETCH(QString, lines);
    // Without this flag an id that matches no preset would let the row pass with nothing compared.
    bool found = false;
    for (const NavPreset& each : Navigation::Presets()) {
      if (each.id != preset) continue;
      found = true;
      QCOMPARE(PreferencesWindowKit::MouseLines(each), lines);
    }
    QVERIFY(found);
  }

  void aStyleChosenIsStoredAndRedescribedWithoutARebuild() {
    // A choice made by hand, which has to outlast the change of style below.
    Preferences::The()->SetZoomAtCursorChoice(QStringLiteral("on"));
    const NavPreset* other = nullptr;
    // Looks for a style whose own zoom setting differs from the current one, so that the text of
    // the "As the style" entry has to change. The pointer leads into the list from Presets(),
    // which has to outlive the loop.
    for (const NavPreset& preset : Navigation::Presets())
      if (preset.zoomAtCursor != Navigation::The()->Now().zoomAtCursor) other = &preset;
    QVERIFY(other);
    PreferencesWindow window(nullptr);
    QPointer<QWidget> page = GeneralPage(window);
    auto* style = GeneralControl<QComboBox>(window, "preferences.navigation.style");
    auto* zoomAt = GeneralControl<QComboBox>(window, "preferences.navigation.zoom-at-cursor");
    QCOMPARE(zoomAt->currentData().toString(), QStringLiteral("on"));
    style->setCurrentIndex(style->findData(other->id));
    // The page stays, so the style and zoomAt pointers taken before the change can still be used
    // below.
    QCOMPARE(GeneralPage(window), page.data());
    // Read through a settings object of its own, which shows that the choice was stored and not
    // only taken up by Navigation.
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "DazoVived").value("navigation/preset"),
             QVariant(other->id));
    QCOMPARE(GeneralButtonsLine(window)->text(), PreferencesWindowKit::MouseLines(*other));
    // The first entry names what the chosen style does, so it becomes "As the style (off)" for a
    // style that does not zoom at the cursor.
    QCOMPARE(zoomAt->itemText(0),
             QStringLiteral("As the style (%1)").arg(other->zoomAtCursor ? "on" : "off"));
    // Rewording the first entry must not move the selection away from "on".
    QCOMPARE(zoomAt->currentData().toString(), QStringLiteral("on"));
    QCOMPARE(Preferences::The()->ZoomAtCursorChoice(), QStringLiteral("on"));
  }

  void aStoredZoomChoiceOfNoKnownWordShowsTheStyle() {
    // Written straight into the store, past the setter, as an edited preferences file could hold
    // it.
    Preferences::The()->Store().setValue("navigation/zoomAtCursor", "sideways");
    PreferencesWindow window(nullptr);
    auto* zoomAt = GeneralControl<QComboBox>(window, "preferences.navigation.zoom-at-cursor");
    // An unknown word falls back to the first entry, which follows the style, and does not leave
    // the box without a selection.
    QCOMPARE(zoomAt->currentIndex(), 0);
    QCOMPARE(zoomAt->itemText(0), QStringLiteral("As the style (%1)")
                                      .arg(Navigation::The()->Now().zoomAtCursor ? "on" : "off"));
  }

  void theNavigationResetBringsBackTheProgramsOwnStyle() {
    PreferencesWindow window(nullptr);
    auto* style = GeneralControl<QComboBox>(window, "preferences.navigation.style");
    style->setCurrentIndex(style->findData(QStringLiteral("blender")));
    // Entry 0 is the one that follows the style, so any other will do to give the reset something
    // to undo.
    GeneralControl<QComboBox>(window, "preferences.navigation.zoom-at-cursor")->setCurrentIndex(2);
    GeneralControl<QCheckBox>(window, "preferences.navigation.invert-zoom")->setChecked(true);
    GeneralControl<QDoubleSpinBox>(window, "preferences.navigation.zoom-speed")->setValue(2.0);
    // This belongs to the Files section and must come through the navigation reset as 40.
    GeneralControl<QSpinBox>(window, "preferences.files.autosave-minutes")->setValue(40);
    // Taken only now, right before the click, so the difference seen afterwards is the reset's
    // doing.
    QPointer<QWidget> before = GeneralPage(window);
    GeneralControl<QPushButton>(window, "preferences.navigation.reset")->click();
    QCOMPARE(Navigation::The()->Current(), QStringLiteral("kesk"));
    QVERIFY(GeneralPage(window) != before);
    // Looked up afresh, as the style pointer above belongs to the page that was replaced.
    QCOMPARE(GeneralControl<QComboBox>(window, "preferences.navigation.style")->currentData().toString(),
             QStringLiteral("kesk"));
    QCOMPARE(GeneralControl<QComboBox>(window, "preferences.navigation.zoom-at-cursor")->currentIndex(), 0);
    QVERIFY(!GeneralControl<QCheckBox>(window, "preferences.navigation.invert-zoom")->isChecked());
    QCOMPARE(GeneralControl<QDoubleSpinBox>(window, "preferences.navigation.zoom-speed")->value(), 1.0);
    // The Files section is built afresh too, and keeps what is not its reset's.
    QCOMPARE(GeneralControl<QSpinBox>(window, "preferences.files.autosave-minutes")->value(), 40);
  }
};

// The moc include that follows is needed because classes with Q_OBJECT, the opener among them, are
// defined in this source file and not in a header.
KESK_TEST(PreferencesWindowGeneralTest)
#include "PreferencesWindowGeneralTest.moc"

/*
 * Builds real PreferencesWindow objects and checks what belongs to the window as a whole: its page
 * list, finding a page by name, rebuilding pages, export, import, reset and closing. Controls are
 * looked up by hand id, pages by their place in PageIds, which has to match their place in
 * pageStack. Preferences and Navigation are shared by all tests, so init resets both, and values a
 * window is to show are stored before it is built. Several tests keep a page's pointer and compare
 * it later, which tells a rebuilt page from an untouched one.
 */
#include "KeskTest.h"
#include "FileDialogKit.h"

#include "common/Preferences.h"
#include "settings/PreferencesWindow.h"
#include "common/Navigation.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// T is a parameter because actions, which are no widgets, are looked up the same way as buttons
// and boxes. Gives nullptr when no child carries the id.
template <typename T>
T* FrameControl(QWidget& window, const QString& id) {
  for (T* control : window.findChildren<T*>())
    if (KeskTest::HandIdOf(control) == id) return control;
  return nullptr;
}

// Returns the widget inside the scroll area, the part a rebuild replaces. An unknown id has index
// -1, for which the stack gives no widget, so the result is nullptr.
QWidget* FramePage(PreferencesWindow& window, const QString& id) {
  auto* area = qobject_cast<QScrollArea*>(window.pageStack->widget(PreferencesWindow::PageIds().indexOf(id)));
  return area ? area->widget() : nullptr;
}

// Answers the modal dialogs a Manage entry opens, as a person would: a file dialog
// gets the path, a message box is read and closed.
struct FrameDialogs {
  QString path;
  QString boxTitle;
  QString boxText;
  // A modal dialog that runs its own event loop holds the caller inside trigger(), but the timer
  // still fires in that loop and can answer it.
  QTimer timer;

  explicit FrameDialogs(const QString& chosen) : path(chosen) {
    timer.setInterval(10);
    // The lambda keeps this, which is valid as long as it can run: the timer is a member and takes
    // the connection with it.
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        KeskTest::AnswerFileDialog(*files, path);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // A later box overwrites an earlier one. Both strings stay empty as long as no box came
        // up, which the export and import tests rely on.
        boxTitle = box->windowTitle();
        boxText = box->text();
        box->accept();
      }
    });
    timer.start();
  }
};

// A missing action fails the test and returns from this helper before trigger() is reached; the
// calling test itself runs on.
void FrameTrigger(PreferencesWindow& window, const QString& id) {
  QAction* action = FrameControl<QAction>(window, id);
  QVERIFY2(action, qPrintable(id));
  action->trigger();
}

}  // namespace

class PreferencesWindowFrameTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before each test and before each row of a data table, so no row sees what the
  // one before it stored.
  void init() {
    Preferences::The()->ResetAll();
    QString ignored;
    Navigation::The()->Use(QStringLiteral("kesk"), ignored);
  }

  void theEightPagesStandInOrderWithTheirIds() {
    PreferencesWindow window(nullptr);
    QStringList titles;
    for (int i = 0; i < window.pageList->count(); ++i) titles << window.pageList->item(i)->text();
    QCOMPARE(titles, (QStringList{"General", "Units", "Graphics", "Simulation", "Network", "AI Models", "Keyboard",
                                  "Language"}));
    QCOMPARE(PreferencesWindow::PageIds(), (QStringList{"general", "units", "graphics", "simulation", "network",
                                                        "ai models", "keyboard", "language"}));
    // All the pages exist as soon as the window is built, not only when they are first shown.
    QCOMPARE(window.pageStack->count(), 8);
    QCOMPARE(window.PageShown(), QStringLiteral("general"));
    QCOMPARE(window.size(), QSize(1000, 700));
    auto* ok = FrameControl<QPushButton>(window, "preferences.close");
    QVERIFY(ok && ok->isDefault());
    // One button answers to two ids, so code that asks for either finds it.
    QCOMPARE(ok->property("handIdAlso").toString(), QStringLiteral("preferences.ok"));
  }

  void aPageIsFoundByItsNameOrItsFormerName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");    // PageOf
    QTest::addColumn<QString>("shown"); // the page in front afterwards, from Keyboard
    QTest::newRow("title") << "Graphics" << "graphics" << "graphics";
    QTest::newRow("former name") << "display" << "graphics" << "graphics";
    QTest::newRow("former name, upper case") << "DISPLAY" << "graphics" << "graphics";
    QTest::newRow("files") << "files" << "general" << "general";
    QTest::newRow("navigation") << "navigation" << "general" << "general";
    QTest::newRow("two words") << "AI Models" << "ai models" << "ai models";
    // Blanks are not trimmed: the name comes back unchanged, matches no page, and Keyboard stays
    // in front.
    QTest::newRow("blank around") << " units" << " units" << "keyboard";
    QTest::newRow("unknown") << "printing" << "printing" << "keyboard";
    QTest::newRow("empty") << "" << "" << "keyboard";
  }
  void aPageIsFoundByItsNameOrItsFormerName() {
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(QString, shown);
    QCOMPARE(PreferencesWindow::PageOf(name), id);
    PreferencesWindow window(nullptr);
    QVERIFY(window.ShowPage(QStringLiteral("keyboard")));
    // ShowPage tells whether a page was found. "DISPLAY" brings up graphics, so true is expected;
    // "printing" leaves keyboard, so false. A row whose own page is Keyboard would break this
    // reckoning.
    QCOMPARE(window.ShowPage(name), shown != QLatin1String("keyboard"));
    QCOMPARE(window.PageShown(), shown);
    // The list and the stack each hold a current place, and the two have to move together.
    QCOMPARE(window.pageStack->currentIndex(), window.pageList->currentRow());
  }

  void aRebuiltPageTakesTheOldPlaceAndTheOldGoesLater() {
    PreferencesWindow window(nullptr);
    QWidget* area = window.pageStack->widget(0);
    // A QPointer turns null when its widget is destroyed, which is how the end of the old page is
    // seen below.
    QPointer<QWidget> old = FramePage(window, "general");
    window.Rebuild(QStringLiteral("files"));
    QCOMPARE(window.pageStack->widget(0), area);
    QVERIFY(FramePage(window, "general") != old);
    // The old page leaves the window at once but is not yet destroyed, so a button on it can start
    // the rebuild and still return from its own click.
    QVERIFY(old);
    QVERIFY(!window.isAncestorOf(old));
    QVERIFY(!window.rebuilding);
    // Only the new page's controls are found meanwhile.
    QCOMPARE(FrameControl<QSpinBox>(window, "preferences.files.recent-count")->window(), &window);
    // Waiting here runs the event loop, in which the deferred deletion takes place.
    QTRY_VERIFY(!old);
    // A name of no page changes nothing.
    QPointer<QWidget> now = FramePage(window, "general");
    window.Rebuild(QStringLiteral("General "));
    QCOMPARE(FramePage(window, "general"), now.data());
  }

  void aNavigationChangeFromOutsideRebuildsTheGeneralPageOnly() {
    PreferencesWindow window(nullptr);
    QPointer<QWidget> general = FramePage(window, "general");
    QPointer<QWidget> units = FramePage(window, "units");
    QString ignored;
    QVERIFY(Navigation::The()->Use(QStringLiteral("blender"), ignored));
    QVERIFY(FramePage(window, "general") != general);
    QCOMPARE(FramePage(window, "units"), units.data());
    // Looked up after the rebuild, since the box of the earlier page is no longer a child of the
    // window.
    auto* style = FrameControl<QComboBox>(window, "preferences.navigation.style");
    QCOMPARE(style->currentData().toString(), QStringLiteral("blender"));
    // The page's own list changes the style without rebuilding the page under it.
    general = FramePage(window, "general");
    style->setCurrentIndex(style->findData(QStringLiteral("fusion")));
    QCOMPARE(Navigation::The()->Current(), QStringLiteral("fusion"));
    QCOMPARE(FramePage(window, "general"), general.data());
  }

  void anExportIsReadBackByAnImportThatRebuildsThePages() {
    QTemporaryDir dir;
    const QString file = dir.filePath("kept.ini");
    Preferences::The()->SetAutosaveMinutes(33);
    PreferencesWindow window(nullptr);
    {
      // The inner block ends this helper, and with it its timer, before the next dialog is due.
      FrameDialogs dialogs(file);
      FrameTrigger(window, "preferences.export");
      QCOMPARE(dialogs.boxText, QString());
    }
    QVERIFY(QFile::exists(file));
    // Moves the value away from the exported 33, so that the 33 found below can only have come
    // from the file.
    Preferences::The()->SetAutosaveMinutes(5);
    QPointer<QWidget> general = FramePage(window, "general");
    QPointer<QWidget> keyboard = FramePage(window, "keyboard");
    {
      FrameDialogs dialogs(file);
      FrameTrigger(window, "preferences.import");
      QCOMPARE(dialogs.boxText, QString());
    }
    QCOMPARE(Preferences::The()->AutosaveMinutes(), 33);
    QVERIFY(FramePage(window, "general") != general);
    // Keyboard has nothing to do with the autosave minutes, and is still rebuilt after an import.
    QVERIFY(FramePage(window, "keyboard") != keyboard);
    QCOMPARE(FrameControl<QSpinBox>(window, "preferences.files.autosave-minutes")->value(), 33);
  }

  void aRefusedImportSaysWhyAndRebuildsNothing() {
    QTemporaryDir dir;
    const QString file = dir.filePath("broken.ini");
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The section name lacks its closing bracket. The 7 differs from the default of 10, so a file
    // taken in part would show in the last check.
    broken.write("[files\nautosaveMinutes=7\n");
    broken.close();
    PreferencesWindow window(nullptr);
    // Plain pointers will do, as they are only compared and never followed.
    QList<QWidget*> before;
    for (const QString& id : PreferencesWindow::PageIds()) before << FramePage(window, id);
    FrameDialogs dialogs(file);
    FrameTrigger(window, "preferences.import");
    QCOMPARE(dialogs.boxTitle, QStringLiteral("Import Preferences"));
    QCOMPARE(dialogs.boxText, QStringLiteral("Not a preferences file. Choose one exported from Kesk."));
    QList<QWidget*> after;
    for (const QString& id : PreferencesWindow::PageIds()) after << FramePage(window, id);
    QCOMPARE(after, before);
    QCOMPARE(Preferences::The()->AutosaveMinutes(), 10);
  }

  void resetAllPutsBackTheDefaultsOnEveryPage() {
    Preferences::The()->SetAutosaveMinutes(33);
    PreferencesWindow window(nullptr);
    QPointer<QWidget> general = FramePage(window, "general");
    // No FrameDialogs stands ready here, so the reset has to go through without asking; a modal
    // question would leave trigger() waiting.
    FrameTrigger(window, "preferences.reset-all");
    QCOMPARE(Preferences::The()->AutosaveMinutes(), 10);
    QVERIFY(FramePage(window, "general") != general);
    QCOMPARE(FrameControl<QSpinBox>(window, "preferences.files.autosave-minutes")->value(), 10);
  }

  void okAndEscapeCloseTheWindow() {
    // The window lives on the stack and is shown three times, so closing it must hide it and not
    // delete it.
    PreferencesWindow window(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FrameControl<QPushButton>(window, "preferences.close")->click();
    QVERIFY(!window.isVisible());
    window.show();
    window.activateWindow();
    // The window system decides when a window becomes active, hence the wait of up to a minute
    // before the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&window, 60000));
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    window.show();
    FrameControl<QPushButton>(window, "preferences.cancel")->click();
    QVERIFY(!window.isVisible());
  }

  // Every page of the tree is a page of its own now: none says it is not built.
  void everyPageIsBuilt() {
    PreferencesWindow window(nullptr);
    // Goes by PageIds, so a page added there is checked without a change here.
    for (const QString& id : PreferencesWindow::PageIds()) {
      QWidget* page = FramePage(window, id);
      QVERIFY2(page, qPrintable(id));
      for (QLabel* label : page->findChildren<QLabel*>())
        QVERIFY2(!label->text().contains("is not built in this window yet"), qPrintable(id + ": " + label->text()));
    }
  }
};

KESK_TEST(PreferencesWindowFrameTest)
#include "PreferencesWindowFrameTest.moc"

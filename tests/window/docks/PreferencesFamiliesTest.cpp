// The autosave and the preference wiring on contexts of their own over a plain
// QMainWindow: the timer's tick writes the copy only while someone is at the window or
// a probe asked for it, and the wiring places the Recent Projects submenu, sets the
// kept shortcuts, refuses a taken one and has the autosave follow the preferences.

#include "KeskTest.h"
#include "FamilyFakes.h"

#include "common/LayoutStore.h"
#include "common/Preferences.h"
#include "projectfiles/Project.h"
#include "window/documents/AutosaveContext.h"
#include "window/documents/AutosaveFamily.h"
#include "window/PartOnSession.h"
#include "window/docks/PreferencesContext.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/ProjectContext.h"
#include "window/documents/ProjectFamily.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A plain window with a File menu and two commands, its project folder and its working
// set; both families and the project family are built on it. What the cases must not
// reach (the project's life, the menu book, the documents, the offers) stops the test.
class FakePrefsWindow final : public AutosaveContext, public PreferencesContext, public ProjectContext {
 public:
  QMainWindow host;
  QString root;
  bool nobody = false;
  int startRecentFilled = 0;
  QStringList refused;
  PartOnSession part;
  ProjectFamily projectFamily{*this};
  AutosaveFamily autosaveFamily{*this};

  FakePrefsWindow() {
    QMenu* file = host.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Open Project..."));
    file->addAction(QStringLiteral("Open Sample..."));
    file->addAction(QStringLiteral("Save"));
    QMenu* tools = host.menuBar()->addMenu(QStringLiteral("&Tools"));
    for (const char* id : {"test.first", "test.second"}) {
      QAction* command = tools->addAction(QStringLiteral("%1 Thing...").arg(QLatin1String(id)));
      command->setProperty("handId", QString::fromLatin1(id));
    }
  }

  QMainWindow& Host() override { return host; }
  void SayRefused(const QString& what, const QString& reason) override { refused << what + ": " + reason; }
  ProjectFamily& project() override { return projectFamily; }
  QString ProjectRoot() const override { return root; }
  void SetProjectRoot(const QString& folder) override { root = folder; }
  QString ShellSays() const override { return QStringLiteral("dazovived under test"); }
  AssistPage* TheAssistPage() const override { return nullptr; }
  bool NobodyHere() const override { return nobody; }
  void NobodyIsHere() override { nobody = true; }
  ProjectLifeFamily& projectLife() override { Reached("the project's life"); }

  QAction* Command(const QString& id) const override {
    for (QAction* menu : host.menuBar()->actions())
      for (QAction* action : menu->menu()->actions())
        if (action->property("handId").toString() == id) return action;
    return nullptr;
  }
  MenuBook& menus() override { Reached("the menu book"); }
  ViewportWidget* Viewport() const override { return nullptr; }
  void RefreshStatus() override {}
  void RedrawProperties() override {}
  bool ShowsPickedFaceRow() const override { return false; }
  void SayPickedFaceAgain(bool) override {}
  void RedrawStudyFigures() override {}
  DocumentsFamily& docs() override { Reached("the documents"); }
  bool OpenRecordFileByKind(const QString&, QString&) override { Reached("a record opener"); }
  AutosaveFamily& autosave() override { return autosaveFamily; }
  OffersFamily& offers() override { Reached("the offers"); }
  void FillStartRecent() override { ++startRecentFilled; }
  History* TheHistory() const override { return nullptr; }

  QString EnginePath() const override { return QString(); }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return part; }
  bool ExportBusy() const override { return false; }
  MacrosFamily& macros() override { Reached("the macros"); }
  void NoteProjectChrome() override {}
  QLabel* ProjectLabel() const override { return nullptr; }
  void RefreshSubject() override {}
  void NoteWatched() override {}
  void NoteStepsSaved() override {}

 private:
  [[noreturn]] static void Reached(const char* what) { FamilyFakes::Reached("the preferences", what); }
};

}  // namespace

class PreferencesFamiliesTest : public QObject {
  Q_OBJECT

 private slots:
  // Unattended, only a probe's timer autosaves; with someone at the window every tick
  // does. Either way the copy is the working set as it stands, written by this shell.
  void theTickAutosavesUnlessNobodyIsHereWithoutAProbe_data() {
    QTest::addColumn<bool>("nobody");
    QTest::addColumn<int>("probeMs");
    QTest::addColumn<bool>("written");
    QTest::newRow("someone here") << false << 0 << true;
    QTest::newRow("nobody here") << true << 0 << false;
    QTest::newRow("nobody here, a probe") << true << 50 << true;
  }

  void theTickAutosavesUnlessNobodyIsHereWithoutAProbe() {
    QFETCH(bool, nobody);
    QFETCH(int, probeMs);
    QFETCH(bool, written);
    QTemporaryDir dir;
    FakePrefsWindow window;
    window.root = dir.filePath("rig");
    QVERIFY(QDir().mkpath(window.root));
    window.nobody = nobody;
    ProjectItem item;
    item.name = QStringLiteral("a");
    item.kind = QStringLiteral("mesh");
    item.path = QStringLiteral("a.stl");
    window.projectFamily.workingSet.Add(item);
    window.projectFamily.unsaved = true;
    AutosaveFamily& autosave = window.autosaveFamily;
    autosave.autosaveProbeMs = probeMs;
    const QString file = autosave.AutosaveFileFor();
    QCOMPARE(file, window.root + "/.rig.keskproj.autosave.json");
    autosave.AutosaveTick();
    QCOMPARE(QFile::exists(file), written);
    if (!written) return;
    Project copy;
    QString why;
    QVERIFY2(copy.Read(file, why), qPrintable(why));
    QCOMPARE(copy.name, QStringLiteral("rig"));
    QCOMPARE(copy.writtenBy, QStringLiteral("dazovived under test"));
    QCOMPARE(copy.items.size(), 1);
  }

  // A probe's interval: the timer itself writes the autosave, no one calling, even with
  // nobody at the window.
  void aProbeIntervalAutosavesOnTheTimer() {
    QTemporaryDir dir;
    FakePrefsWindow window;
    window.root = QFileInfo(dir.path()).absoluteFilePath();
    window.NobodyIsHere();
    ProjectItem item;
    item.name = QStringLiteral("probe");
    item.kind = QStringLiteral("mesh");
    item.path = QStringLiteral("probe.stl");
    window.projectFamily.workingSet.Add(item);
    window.projectFamily.unsaved = true;
    AutosaveFamily& autosave = window.autosaveFamily;
    autosave.autosaveProbeMs = 50;
    autosave.WireAutosave();
    QVERIFY(autosave.autosaveTimer);
    QCOMPARE(autosave.autosaveTimer->interval(), 50);
    QTRY_VERIFY(QFile::exists(autosave.AutosaveFileFor()));
  }

  void theWiringPlacesRecentAndShortcutsAndFollowsTheFilesPreferences() {
    LayoutStore().setValue(QStringLiteral("Shortcuts/test.first"), QStringLiteral("Ctrl+Alt+F6"));
    Preferences::The()->SetAutosave(false);
    FakePrefsWindow window;
    PreferencesFamily preferences(window);
    preferences.WirePreferences();

    // The submenu follows Open Sample..., and the Home list is filled with it.
    QMenu* file = window.host.menuBar()->actions().first()->menu();
    QVERIFY(preferences.recentMenu);
    QCOMPARE(file->actions().indexOf(preferences.recentMenu->menuAction()), 2);
    QCOMPARE(preferences.recentMenu->actions().first()->text(), QStringLiteral("No Recent Projects"));
    QVERIFY(window.startRecentFilled > 0);

    // The kept shortcut is set again; taking it for another command is refused.
    QCOMPARE(window.Command("test.first")->shortcut(), QKeySequence("Ctrl+Alt+F6"));
    QCOMPARE(preferences.SetCommandShortcut("test.second", QKeySequence("Ctrl+Alt+F6")),
             QKeySequence("Ctrl+Alt+F6").toString(QKeySequence::NativeText) +
                 " is test.first Thing's shortcut: clear it there first.");
    QVERIFY(window.Command("test.second")->shortcut().isEmpty());

    // The autosave was wired with the preferences, and its timer follows them.
    QTimer* timer = window.autosaveFamily.autosaveTimer;
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    const int filled = window.startRecentFilled;
    Preferences::The()->SetAutosaveMinutes(7);
    Preferences::The()->SetAutosave(true);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 7 * 60000);
    QVERIFY(window.startRecentFilled > filled);
    QVERIFY(window.refused.isEmpty());
    LayoutStore().remove(QStringLiteral("Shortcuts"));
  }
};

KESK_TEST(PreferencesFamiliesTest)
#include "PreferencesFamiliesTest.moc"

/*
 * Checks how a WorkspacesFamily switches, keeps, resets and labels layouts by handing it a window
 * context that writes every message into one string list and ends the process on requests the
 * behaviour must not make. Each test builds its own window, calls the family directly, and reads
 * back the family's fields, the label and the list. The Workspaces object is not there at first:
 * MakeWorkspaces adds it, and Start must run on it before a name is applied at once. Kept layouts
 * go through LayoutStore, which outlives a single window, so it is emptied before each test.
 */
#include "KeskTest.h"

#include "common/RecordFields.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesContext.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The workspaces by name and the workspace label, on a bare main window with the docks
// the built-in layouts place: no viewport, no tool row, no other family. What the family
// says is written down.

namespace {

// qFatal ends the whole run, so a stray request cannot pass as an ordinary answer. The noreturn
// mark is what lets the overrides below that owe a reference, a bool or bytes call this and have
// no return statement.
[[noreturn]] void WorkspacesUnreached(const char* what) {
  qFatal("the workspaces asked the window for %s, which this behaviour never needs", what);
}

// Two kinds of answer are kept apart here: requests that may find nothing get null or an empty
// string, and requests that must not come at all end the process.
class WorkspacesWindow final : public WorkspacesContext {
 public:
  WorkspacesWindow() : family(*this) {
    host.setCentralWidget(new QLabel(QStringLiteral("middle")));
    host.resize(1300, 900);
    // Qt's own saved window state knows a dock by its object name, not its title, so each dock is
    // given both. All of them start in the left area.
    for (const char* name : {"OutlinerDock", "DetailsDock", "SketchDock", "StudyDock", "ThermalDock",
                             "MediaDock", "ResultDock", "PlanDock"}) {
      auto* dock = new QDockWidget(QString::fromLatin1(name), &host);
      dock->setObjectName(QString::fromLatin1(name));
      dock->setWidget(new QLabel(QString::fromLatin1(name)));
      host.addDockWidget(Qt::LeftDockWidgetArea, dock);
      docks << dock;
    }
  }

  // The workspaces over the docks, made as BuildWorkspaces makes them but without the
  // families that follow them.
  Workspaces* MakeWorkspaces() {
    // The host is the parent, so it deletes the object; the family only holds the pointer. Until
    // this runs, family.workspaces is what the tests treat as a window without workspaces.
    family.workspaces = new Workspaces(&host, docks, &host);
    return family.workspaces;
  }

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool warning) override {
    // The prefix keeps the route a message took, so a test that compares the list also checks
    // whether it was a warning, a note, a refusal or an info line.
    said << (warning ? QStringLiteral("warning: ") : QStringLiteral("note: ")) + text;
  }
  void SayRefused(const QString& what, const QString& reason) override {
    said << QStringLiteral("refused: %1: %2").arg(what, reason);
  }
  void ShowOnInfoLine(const QString& text) override { said << QStringLiteral("info: ") + text; }
  QLabel* WorkspaceLabel() const override { return label; }

  // Null is a permitted answer to this group: the family may ask and has to manage with none.
  ViewportWidget* Viewport() const override { return nullptr; }
  CentreStack* Centre() const override { return nullptr; }
  QString DocumentInFrontKind() const override { return QString(); }
  QListWidget* ContentList() const override { return nullptr; }
  ToolRow* ToolRowMade() const override { return nullptr; }
  void NoteToolRow() override { WorkspacesUnreached("its tool row"); }
  bool CallService(const QString&, const QStringList&, QString&) override {
    WorkspacesUnreached("a service");
  }
  void NoteHomeChrome() override { WorkspacesUnreached("its Home chrome"); }
  void ForgetWhatHomeHid() override { WorkspacesUnreached("what Home hid"); }
  void NoteNavigation() override { WorkspacesUnreached("its navigation"); }
  PartOnSession& PartInHand() override { WorkspacesUnreached("the part in hand"); }
  QByteArray SpecBytes(const QJsonObject&) const override { WorkspacesUnreached("a spec's bytes"); }
  FieldRecord& ShownField() override { WorkspacesUnreached("the shown field"); }
  QDockWidget* StudyDock(bool) const override { return nullptr; }
  TryStripFamily& tryStrip() override { WorkspacesUnreached("the Try strip"); }
  TimelineFamily& timeline() override { WorkspacesUnreached("the timeline"); }
  SketchFamily& sketch() override { WorkspacesUnreached("the sketch"); }
  StudyFamily& study() override { WorkspacesUnreached("the study"); }
  PagesFamily& pages() override { WorkspacesUnreached("the pages"); }
  RenderFamily& render() override { WorkspacesUnreached("the render side"); }
  SamplesFamily& samples() override { WorkspacesUnreached("the samples"); }
  ToolbarFamily& toolbar() override { WorkspacesUnreached("the toolbar"); }
  SlmHubFamily& slmHub() override { WorkspacesUnreached("the SLM hub"); }
  AssistFamily& assistSide() override { WorkspacesUnreached("the assistant"); }
  ExportFamily& exporter() override { WorkspacesUnreached("the export"); }
  WindowEvents& Events() override { WorkspacesUnreached("its signals"); }

  // Members are built in the order written and destroyed in reverse. The label needs host as its
  // parent, and family comes last so that everything it can reach through the context exists
  // before it and outlasts it.
  QMainWindow host;
  QList<QDockWidget*> docks;
  QLabel* label = new QLabel(&host);
  QStringList said;
  WorkspacesFamily family;
};

}  // namespace

class WorkspacesFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init before each test function. A layout kept by one test, such as Mine, could
  // otherwise be found by the next; sync writes the emptied store out at once.
  void init() {
    LayoutStore().clear();
    LayoutStore().sync();
  }

  // A workspace asked for before the workspaces start waits for their start; once they
  // have started it is applied at once, and a visit comes back to where it was.
  void WorkspaceAskedBeforeStartWaitsForIt() {
    WorkspacesWindow window;
    // With no Workspaces made the current name is empty; once made but not started it already
    // reads Model, as checked further down.
    QCOMPARE(window.family.CurrentWorkspace(), QString());
    window.family.SetWorkspace(QStringLiteral("Thermal"));
    QCOMPARE(window.family.pendingWorkspace, QStringLiteral("Thermal"));

    Workspaces* workspaces = window.MakeWorkspaces();
    // Finding it as a child of the host shows who owns it.
    QCOMPARE(window.host.findChild<Workspaces*>(), workspaces);
    // Making the workspaces is not starting them, so this request waits too. It replaces the
    // earlier one: pendingWorkspace goes from Thermal to Strength, and only the last name asked
    // for is left to apply.
    window.family.SetWorkspace(QStringLiteral("Strength"));
    QCOMPARE(window.family.pendingWorkspace, QStringLiteral("Strength"));
    QCOMPARE(window.family.CurrentWorkspace(), QStringLiteral("Model"));
    workspaces->Start(window.family.pendingWorkspace);
    QCOMPARE(window.family.CurrentWorkspace(), QStringLiteral("Strength"));

    // The spy is made after Start, so the layout Start applied is not in its count.
    QSignalSpy applied(workspaces, &Workspaces::Applied);
    window.family.SetWorkspace(QStringLiteral("Assist"));
    QCOMPARE(window.family.CurrentWorkspace(), QStringLiteral("Assist"));
    QCOMPARE(applied.count(), 1);
    // An empty name changes nothing.
    window.family.SetWorkspace(QString());
    QCOMPARE(window.family.CurrentWorkspace(), QStringLiteral("Assist"));
    QCOMPARE(applied.count(), 1);
    window.family.VisitWorkspace(QStringLiteral("Media"));
    // A visit applies two layouts, Media and then Assist again, which takes the count from 1 to 3
    // although the current name ends unchanged.
    QCOMPARE(applied.count(), 3);
    QCOMPARE(window.family.CurrentWorkspace(), QStringLiteral("Assist"));
    QCOMPARE(window.said, QStringList());
  }

  // Keeping a layout needs the workspaces; a reset puts back every built-in one and
  // says how many, leaving a kept layout of a person's own alone.
  void KeepAndResetLayouts() {
    WorkspacesWindow window;
    QString reason;
    QVERIFY(!window.family.KeepWorkspace(QStringLiteral("Mine"), reason));
    QCOMPARE(reason, QStringLiteral("this window has no workspaces"));
    window.family.ResetAllLayouts();
    QCOMPARE(window.said, QStringList{"info: 0 layouts reset"});

    Workspaces* workspaces = window.MakeWorkspaces();
    workspaces->Start(QString());
    // The reason still holds the text of the refusal above, so only the returned bool tells
    // whether the layout was kept.
    QVERIFY2(window.family.KeepWorkspace(QStringLiteral("Mine"), reason), qPrintable(reason));
    QVERIFY(workspaces->Has(QStringLiteral("Mine")));
    // Counted from the list instead of written as a number, so a change in the built-in set does
    // not break the test. Mine is among the names by now and adds 0. The check for more than none
    // keeps the later comparison from passing on 0 layouts.
    int builtIn = 0;
    for (const QString& name : workspaces->Names()) builtIn += workspaces->IsBuiltIn(name) ? 1 : 0;
    QVERIFY(builtIn > 0);
    // Drops the line about 0 layouts, so the comparison below sees just what this reset says.
    window.said.clear();
    window.family.ResetAllLayouts();
    QCOMPARE(window.said, QStringList{QStringLiteral("info: %1 layouts reset").arg(builtIn)});
    QVERIFY(workspaces->Has(QStringLiteral("Mine")));
  }

  // A refused layout turns the label to its refused form and is said as a warning; a
  // mere change of the workspaces leaves the refusal up, the next applied one lifts it.
  void RefusalHoldsTheLabelUntilApplied() {
    WorkspacesWindow window;
    // Refreshing needs no workspaces: the label then shows the common text for no value in place
    // of a name.
    window.family.RefreshWorkspaceLabel();
    QCOMPARE(window.label->text(), QStringLiteral("Workspace  %1").arg(RecordFields::kNone));

    window.MakeWorkspaces()->Start(QStringLiteral("Thermal"));
    const QString reason = QStringLiteral("The layout names a dock this window does not have");
    window.family.NoteWorkspaceRefused(reason);
    QCOMPARE(window.label->text(), QStringLiteral("Workspace  Thermal  refused"));
    QCOMPARE(window.label->toolTip(), reason);
    QCOMPARE(window.label->styleSheet(), QStringLiteral("font-size: 11px; color: #8a8f98;"));
    QCOMPARE(window.said, QStringList{"warning: " + reason});
    window.family.NoteWorkspaceChanged();
    QCOMPARE(window.label->text(), QStringLiteral("Workspace  Thermal  refused"));
    window.family.NoteWorkspaceApplied();
    QCOMPARE(window.label->text(), QStringLiteral("Workspace  Thermal"));
    QCOMPARE(window.label->toolTip(), QString());
    QCOMPARE(window.label->styleSheet(), QStringLiteral("font-size: 11px; color: #c0c0c0;"));
    // The same call that left the refusal standing now gives the plain form, which shows that
    // applying cleared the refusal itself and not merely the text on the label.
    window.family.NoteWorkspaceChanged();
    QCOMPARE(window.label->text(), QStringLiteral("Workspace  Thermal"));
  }
};

// The test class is declared with Q_OBJECT in a source file, so the moc output has to be included
// here, after the class.
KESK_TEST(WorkspacesFamilyTest)
#include "WorkspacesFamilyTest.moc"

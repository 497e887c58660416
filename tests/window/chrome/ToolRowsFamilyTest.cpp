#include "KeskTest.h"

#include "common/FieldRecord.h"
#include "window/PartOnSession.h"
#include "window/chrome/ToolRowsContext.h"
#include "window/chrome/ToolRowsFamily.h"

#include <QAction>
#include <QMainWindow>
#include <QtTest>

namespace {

// A plain main window with no centre column, viewport, workspaces or panels; the menu
// entries a test adds are found by their text, and the voice is written down.
class ToolRowsOnAPlainWindow final : public ToolRowsContext {
 public:
  QMainWindow host;
  // Borrowed pointers: the window never deletes them, so a test must keep each action alive for as
  // long as the family may look it up.
  QList<QAction*> entries;
  QStringList said;
  FieldRecord field;
  PartOnSession part;
  QList<PartSubshape> subshapes;

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool warning) override {
    // Both texts go in through one arg call, so a percent sign with a digit inside a message is
    // not taken for a place to fill. A warning "x" is kept as "warning: x", a plain message as
    // "x".
    said << QStringLiteral("%1%2").arg(warning ? QStringLiteral("warning: ") : QString(), text);
  }
  void SayRefused(const QString& what, const QString& reason) override {
    said << QStringLiteral("refused: %1: %2").arg(what, reason);
  }
  void ShowOnInfoLine(const QString& text) override { said << text; }
  ViewportWidget* Viewport() const override { return nullptr; }
  Workspaces* TheWorkspaces() const override { return nullptr; }
  CentreStack* Centre() const override { return nullptr; }
  QWidget* CentreColumn() const override { return nullptr; }
  QVBoxLayout* CentreLayout() const override { return nullptr; }
  QLabel* InfoLine() const override { return nullptr; }
  void PlaceViewButtons() override {}
  void KeepNavCube(NavCube*) override {}
  // The whole text must match, case included, and the first match wins. With no entries added the
  // answer is null, which the family has to bear.
  QAction* MenuItem(const QString& text) const override {
    for (QAction* entry : entries)
      if (entry->text() == text) return entry;
    return nullptr;
  }
  QAction* Command(const QString&) const override { return nullptr; }
  QList<QAction*> DisplayRows() const override { return {}; }
  QAction* StandardPartAction() const override { return nullptr; }
  QAction* SensitivityAction() const override { return nullptr; }
  SketchPanel* MenusSketchPanel() override { return nullptr; }
  void NoteSubjectNow() override {}
  // A reference cannot be null, so there is no empty answer to give here. qFatal ends the whole
  // test program, so a path that starts to ask for one of these three families stops the run at
  // once instead of failing one test.
  ToolbarFamily& toolbar() override { qFatal("the toolbar is not asked here"); }
  StudyFamily& study() override { qFatal("the studies are not asked here"); }
  SketchFamily& sketch() override { qFatal("the sketch is not asked here"); }
  void NoteToolHub() override {}
  void NoteToolRowReaders() override {}
  void BuildScanPanel() override {}
  void BuildScanToolRow() override {}
  // Hands out the window's own record, so a change made through the reference is still there at
  // the next call.
  FieldRecord& ShownField() override { return field; }
  bool StudySheetShowing() const override { return false; }
  bool ThermalSheetShowing() const override { return false; }
  QWidget* StudyPanelOf(bool) const override { return nullptr; }
  QString WhyNoSolve(bool) const override { return {}; }
  QWidget* MediaPanelForRow() override { return nullptr; }
  QWidget* RenderPanelForRow() override { return nullptr; }
  void ShowSpecEditor(bool) override {}
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return part; }
  const QList<PartSubshape>& Subshapes() const override { return subshapes; }
  int PickedEdge() const override { return -1; }
  int PickedVertex() const override { return -1; }
  QString ProjectRoot() const override { return {}; }
  QString EnginePath() const override { return {}; }
  QString WhySketchCannotMake(const QString&) const override { return {}; }
  QString UnnamedEdgeKind() const override { return {}; }
  QString EdgeNotNamedSaid() const override { return {}; }
  QWidget* MoveForm() const override { return nullptr; }
  bool RegionArmed() const override { return false; }
  void ArmRegion(bool) override {}
  bool MeasureOn() const override { return false; }
  void ArmMeasure(bool) override {}
};

}  // namespace

// The tool rows' own business on a window that has none of the row's surroundings: the
// services by name, the refusals through the voice, and the sketch commands.
class ToolRowsFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void AServiceNotRegisteredIsRefusedInWords() {
    ToolRowsOnAPlainWindow window;
    ToolRowsFamily rows(window);
    QString why;
    // A service nobody registered is the window's fault, said as one, never as a promise.
    const QString fault = QStringLiteral("nothing in this window answers this control (ExtrudeSketch), which is a "
                                         "fault of Kesk; please report it with Help > Report a Problem");
    QVERIFY(!rows.CallService(QStringLiteral("ExtrudeSketch"), {}, why));
    QCOMPARE(why, fault);
    // An empty service is no service either.
    rows.toolRowServices.insert(QStringLiteral("ExtrudeSketch"), {});
    // Emptied so that the next comparison proves the second refusal wrote its own reason and did
    // not find the first one still standing.
    why.clear();
    QVERIFY(!rows.CallService(QStringLiteral("ExtrudeSketch"), {}, why));
    QCOMPARE(why, fault);
    QStringList got;
    // The same name is filled a third time, now with a callable. It holds got by reference, so got
    // has to outlive each call made through the table.
    rows.toolRowServices.insert(QStringLiteral("ExtrudeSketch"), [&got](const QStringList& args, QString&) {
      got = args;
      return true;
    });
    QVERIFY(rows.CallService(QStringLiteral("ExtrudeSketch"), {QStringLiteral("a"), QStringLiteral("b")}, why));
    QCOMPARE(got, (QStringList{"a", "b"}));

    // The dispatcher says a refusal through the voice and keeps the act it names.
    rows.ToolRowCommand(QStringLiteral("Fixed Support"));
    // The act kept is the short "Fixed", not the command's "Fixed Support", and the sentence said
    // begins with the same short name.
    QCOMPARE(rows.lastRefusedAct, QStringLiteral("Fixed"));
    QCOMPARE(window.said, QStringList{"refused: Fixed: nothing in this window answers this control "
                                      "(OpenStudyFaceTask), which is a fault of Kesk; please report it with Help > "
                                      "Report a Problem"});
    // Without workspaces a study workspace's name is no command: nothing is said.
    window.said.clear();
    // Both traces of the refusal above are wiped, since a leftover "Fixed" would look like a
    // refusal of the next command.
    rows.lastRefusedAct.clear();
    rows.ToolRowCommand(QStringLiteral("Strength"));
    QCOMPARE(window.said, QStringList());
    QCOMPARE(rows.lastRefusedAct, QString());
  }

  void TheSketchExtrudesCallTheirServiceOrSayWhyNot_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("label");
    // The flag is text, not a bool, because it is compared as it stands with the one argument the
    // service receives.
    QTest::addColumn<QString>("cut");
    QTest::newRow("extrude") << "sketch.extrude" << "Extrude" << "false";
    QTest::newRow("extruded cut") << "sketch.extruded-cut" << "Extruded Cut" << "true";
  }

  void TheSketchExtrudesCallTheirServiceOrSayWhyNot() {
    QFETCH(QString, id);
    QFETCH(QString, label);
    QFETCH(QString, cut);
    ToolRowsOnAPlainWindow window;
    ToolRowsFamily rows(window);
    rows.MakeSketchExtrudes();
    QAction* made = cut == QLatin1String("true") ? rows.extrudeCutAction : rows.extrudeAction;
    // Stops the test here if no action was made, before the lines below use the pointer.
    QVERIFY(made);
    // Made once, on the window, where the hand finds it by its id.
    rows.MakeSketchExtrudes();
    // The same pointer after a second call shows that the existing action was kept, not replaced
    // by a new one with equal text.
    QCOMPARE(made, cut == QLatin1String("true") ? rows.extrudeCutAction : rows.extrudeAction);
    QCOMPARE(made->parent(), &window.host);
    QCOMPARE(made->property("handId").toString(), id);
    QCOMPARE(made->text(), label);

    // Triggered before the service is registered, so the refusal comes first. The list is read
    // straight after, so the refusal has to be said before trigger returns.
    made->trigger();
    QCOMPARE(window.said, QStringList{QStringLiteral("refused: %1: nothing in this window answers this control "
                                                     "(ExtrudeFromSketch), which is a fault of Kesk; please report "
                                                     "it with Help > Report a Problem")
                                          .arg(label)});
    QCOMPARE(rows.lastRefusedAct, label);
    QStringList got;
    // Registered after the action was made and already refused once: the service is looked up at
    // each trigger, not fixed when the action is built. In the "extruded cut" row the second
    // trigger leaves got as the single string "true".
    rows.toolRowServices.insert(QStringLiteral("ExtrudeFromSketch"), [&got](const QStringList& args, QString&) {
      got = args;
      return true;
    });
    window.said.clear();
    made->trigger();
    QCOMPARE(got, QStringList{cut});
    QCOMPARE(window.said, QStringList());
  }

  void CloseSketchFollowsWhetherOneIsOpen() {
    ToolRowsOnAPlainWindow window;
    ToolRowsFamily rows(window);
    // No such entry yet: nothing to follow.
    rows.NoteSketchClose(false);
    // Declared after the window and the family, so it is destroyed before them, while the window's
    // list still holds its address. Nothing may look up an entry from then on.
    QAction close(QStringLiteral("Close Sketch"));
    window.entries << &close;
    rows.NoteSketchClose(false);
    QVERIFY(!close.isEnabled());
    QCOMPARE(close.toolTip(), QStringLiteral("No sketch is open"));
    QCOMPARE(close.statusTip(), QStringLiteral("No sketch is open"));
    rows.NoteSketchClose(true);
    QVERIFY(close.isEnabled());
    // Only the status tip is compared with an empty string, because a QAction without a tooltip of
    // its own answers toolTip() with its text.
    QCOMPARE(close.statusTip(), QString());
  }

  void ARowWithoutACentreColumnIsNeverMade() {
    ToolRowsOnAPlainWindow window;
    ToolRowsFamily rows(window);
    rows.BuildToolRow();
    // The window answers null for both the centre column and its layout, so building has to give
    // up without leaving a half-made row behind.
    QCOMPARE(rows.toolRow.Get(), nullptr);
    // What follows the row reads nothing and says nothing.
    rows.NoteToolRow();
    rows.NoteResultStrip();
    QCOMPARE(window.said, QStringList());
  }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file, and
// it stands at the end because the generated code needs the complete class.
KESK_TEST(ToolRowsFamilyTest)
#include "ToolRowsFamilyTest.moc"

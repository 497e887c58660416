#include "KeskTest.h"

#include "common/FieldRecord.h"
#include "forms/JointForm.h"
#include "window/modelling/BodiesContext.h"
#include "window/modelling/BodiesFamily.h"
#include "window/PartOnSession.h"
#include "window/WindowEvents.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The window as the bodies family sees it, with nothing open: no session, no viewport,
// no tool row. It keeps what the family said and asked, and holds the engine's answers
// to typed lengths until the test gives them.
class BodiesFake final : public BodiesContext {
 public:
  QMainWindow host;
  WindowEvents events;
  PartOnSession hand;
  QList<int> edges;
  QString root;
  QString newThings;
  QStringList said;      // "refused\t<what>\t<why>" or "said\t<text>"
  QStringList asked;     // the hand's edit requests, as their op
  QStringList pushed;    // the titles of the user steps pushed
  QList<std::function<bool(QString&)>> undos;
  QStringList assembled;
  QStringList lengthsAsked;
  QHash<QString, std::function<void(bool, double, const QString&)>> lengthAnswers;

  QMainWindow& Host() override { return host; }
  WindowEvents& Events() override { return events; }
  bool NobodyHere() const override { return true; }
  void NoteProjectLoaded() override { ++settled; }
  int settled = 0;
  void SayEngine(const QString& text, bool) override { said << "said\t" + text; }
  void SayRefused(const QString& what, const QString& reason) override {
    said << "refused\t" + what + "\t" + reason;
  }
  void ShowOnInfoLine(const QString&) override {}
  void SetLastWord(const QString&, bool) override {}
  ViewportWidget* Viewport() const override { return nullptr; }
  ToolRow* TheToolRow() override { return nullptr; }
  void AddToolRowService(const QString&, std::function<bool(const QStringList&, QString&)>) override {}
  bool IsFeatureName(const QString&) const override { return false; }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return hand; }
  QString ProjectRoot() const override { return root; }
  bool SessionForNewBody(QString& why) override {
    why = "no session in this test";
    return false;
  }
  void OpenEmptySession(const QString&, const QString&) override {}
  void OpenEmptySessionOf(const QString&, const QString&, const QString&, const QStringList&) override {}
  void LoadPartSpec(const QJsonObject&, bool, std::function<void()>) override {}
  void SetFrameOnPreview(bool) override {}
  void KeepViewOnPreview() override {}
  void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject&)>) override {
    asked << request.value("op").toString();
  }
  void ClearHandRefusal() override {}
  void AskPartSpec(const std::function<void()>&) override {}
  void AskPartPreview(const std::function<void()>&) override {}
  QString& HandStepTitle() override { return stepTitle; }
  void SayAfterPreview(const QString&) override {}
  void SetRevisionNote(const QString&) override {}
  void PushUserStep(const QString& title, bool, std::function<bool(QString&)> undo,
                    std::function<bool(QString&)>) override {
    pushed << title;
    undos << std::move(undo);
  }
  int PickedEdge() const override { return edges.value(0, -1); }
  const QList<int>& PickedEdges() const override { return edges; }
  QString UnnamedEdgeSaid() const override { return QString(); }
  void ForgetEdgePick() override {}
  QString RoundingRadiusText() const override { return QString(); }
  bool SetRoundingRadius(const QString&, QString&) override { return false; }
  std::shared_ptr<PreviewTool> OpenPreviewTool(const QString&, int) override { return nullptr; }
  void AddPreviewReport(const std::shared_ptr<PreviewTool>&, const QString&) override {}
  void AddPreviewButtons(const std::shared_ptr<PreviewTool>&, const QString&) override {}
  void PreviewToolChanged(const std::shared_ptr<PreviewTool>&) override {}
  bool PreviewToolCurrent(const std::shared_ptr<PreviewTool>&) const override { return false; }
  int TakePreviewAnswer(const std::shared_ptr<PreviewTool>&, qint32, const EngineSession::Answer&) override {
    return 2;
  }
  void LengthFromText(const QString& text, std::function<void(bool, double, const QString&)> then) override {
    lengthsAsked << text;
    bool number = false;
    const double mm = text.toDouble(&number);
    // A plain number is read here and now, as the window reads it; the rest wait.
    if (number)
      then(true, mm, QString());
    else
      lengthAnswers.insert(text, std::move(then));
  }
  QPointF LastContextPoint() const override { return {}; }
  QTreeWidget* ModelTree() const override { return nullptr; }
  QDockWidget* DetailsDock() const override { return nullptr; }
  QTreeWidget* PropertiesTree() const override { return nullptr; }
  void NoteDetailsHead() override {}
  QAction* MenuItem(const QString&) const override { return nullptr; }
  QAction* Command(const QString&) const override { return nullptr; }
  QAction* FrameSelectionAction() const override { return nullptr; }
  QAction* StandardPartAction() const override { return nullptr; }
  QString ModeOn() const override { return QString(); }
  QString EscapeNearest() override { return QString(); }
  QWidget* MoveForm() const override { return nullptr; }
  QListWidget* ContentList() const override { return nullptr; }
  void Assemble(const QString& specPath, bool) override { assembled << specPath; }
  QString WhereNewThingsGo() const override { return newThings; }
  QString AskOpenFileName(const QString&, const QString&, const QString&) override { return QString(); }
  bool ReopeningItems() const override { return false; }
  void RunRig(const QString& specPath, bool) override { assembled << specPath; }
  TasksFamily& tasks() override { qFatal("the bodies family asked for the Tasks panel in this test"); }
  ColoursFamily& colours() override { qFatal("the bodies family asked for the body colours in this test"); }
  DirectFamily& direct() override { qFatal("the bodies family asked for direct edits in this test"); }
  MoveFamily& placing() override { qFatal("the bodies family asked for the move form in this test"); }
  SketchFamily& sketch() override { qFatal("the bodies family asked for the sketch in this test"); }
  DocumentsFamily& docs() override { qFatal("the bodies family asked for the documents in this test"); }
  StepsFamily& steps() override { qFatal("the bodies family asked for the steps in this test"); }
  ProjectFamily& project() override { qFatal("the bodies family asked for the project in this test"); }

 private:
  QString stepTitle;
};

}  // namespace

// The bodies family on a window with nothing open, seen through a fake of its context.
class BodiesFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Each route refuses with its own sentence, says nothing itself and sends nothing to
  // the engine.
  void RoutesRefuseWithNothingOpen_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("why");
    QTest::newRow("place here") << "CanPlaceBodyHere" << "Graphics unavailable.";
    QTest::newRow("arm a placement") << "ArmBodyPlacement" << "Graphics unavailable.";
    QTest::newRow("numbers dialog") << "BodyDialogOpensOn" << "Graphics unavailable.";
    QTest::newRow("drop a body") << "DropBodyOn" << "No part open.";
    QTest::newRow("round an edge") << "RoundPickedEdge" << "No part open.";
    QTest::newRow("rounding dialog") << "AskRoundingRadius" << "No part open.";
    QTest::newRow("precision tool") << "OpenPrecisionTool"
                                    << "Open an editable part before using this tool.";
    QTest::newRow("press rounding") << "PressRounding" << "this window has no tool row in it";
    QTest::newRow("settings picker") << "TakePickTarget"
                                     << "No part with named faces is open. Open the part first.";
    QTest::newRow("from the sketch") << "PlaceBodyFromSketch" << "no part is open for editing in this window";
    QTest::newRow("a feature") << "AddFeature" << "Part is not editable. Use Part > Editing > Open.";
    QTest::newRow("extrude") << "ExtrudeSketch"
                             << "No part is open. Start one with File > New Part (Ctrl+N), then Create Sketch.";
  }

  void RoutesRefuseWithNothingOpen() {
    QFETCH(QString, route);
    QFETCH(QString, why);
    BodiesFake window;
    BodiesFamily bodies(window);
    const QHash<QString, std::function<bool(QString&)>> routes{
        {"CanPlaceBodyHere", [&](QString& reason) { return bodies.CanPlaceBodyHere(reason); }},
        {"ArmBodyPlacement", [&](QString& reason) { return bodies.ArmBodyPlacement("box", reason); }},
        {"BodyDialogOpensOn", [&](QString& reason) { return !bodies.BodyDialogOpensOn("box", reason).isEmpty(); }},
        {"DropBodyOn", [&](QString& reason) { return bodies.DropBodyOn("Cut", reason); }},
        {"RoundPickedEdge", [&](QString& reason) { return bodies.RoundPickedEdge("Fillet", reason); }},
        {"AskRoundingRadius", [&](QString& reason) { return bodies.AskRoundingRadius("Chamfer", reason); }},
        {"OpenPrecisionTool", [&](QString& reason) { return bodies.OpenPrecisionTool("boolean", reason); }},
        {"PressRounding", [&](QString& reason) { return bodies.PressRounding("Fillet", reason); }},
        {"TakePickTarget", [&](QString& reason) { return bodies.TakePickTarget(nullptr, reason); }},
        {"PlaceBodyFromSketch", [&](QString& reason) { return bodies.PlaceBodyFromSketch("sweep", reason); }},
        {"AddFeature", [&](QString& reason) { return bodies.AddFeature("Hole", reason); }},
        {"ExtrudeSketch", [&](QString& reason) { return bodies.ExtrudeSketch(reason, false, QString(), QString()); }},
    };
    QVERIFY(routes.contains(route));
    QString reason;
    QVERIFY(!routes.value(route)(reason));
    QCOMPARE(reason, why);
    QCOMPARE(window.said, QStringList());
    QCOMPARE(window.asked, QStringList());
    // A new body asked for without a session reaches nobody either.
    bodies.AskPartAdd(QJsonObject{{"kind", "box"}});
    QCOMPARE(window.asked, QStringList());
  }

  // A typed length reaches the engine once: a plain number is read at once, another
  // text waits for its answer without being asked again, and the answer, a length or
  // none, is kept for the next reading.
  void TypedLengthsAreAskedOnce() {
    BodiesFake window;
    BodiesFamily bodies(window);
    double mm = 0;
    QVERIFY(bodies.ReadTypedLength("12", mm));
    QCOMPARE(mm, 12.0);
    QVERIFY(bodies.ReadTypedLength("12", mm));
    QVERIFY(!bodies.ReadTypedLength("2 in", mm));
    QVERIFY(!bodies.ReadTypedLength("2 in", mm));
    QVERIFY(!bodies.ReadTypedLength("far", mm));
    QCOMPARE(window.lengthsAsked, (QStringList{"12", "2 in", "far"}));
    QCOMPARE(bodies.lengthsInFlight, (QSet<QString>{"2 in", "far"}));

    window.lengthAnswers.take("2 in")(true, 50.8, QString());
    window.lengthAnswers.take("far")(false, 0, "no length");
    QVERIFY(bodies.lengthsInFlight.isEmpty());
    mm = 0;
    QVERIFY(bodies.ReadTypedLength("2 in", mm));
    QCOMPARE(mm, 50.8);
    QVERIFY(!bodies.ReadTypedLength("far", mm));
    QVERIFY(std::isnan(bodies.typedLengths.value("far")));
    QCOMPARE(window.lengthsAsked.size(), 3);
  }

  // A drawn mesh becomes one undoable step; a mesh that was never read becomes none.
  void MeshStepOnlyForAReadMesh() {
    BodiesFake window;
    BodiesFamily bodies(window);
    bodies.NoteMeshStep(FieldRecord());
    QCOMPARE(window.pushed, QStringList());
    FieldRecord mesh;
    mesh.read = true;
    bodies.NoteMeshStep(mesh);
    QCOMPARE(window.pushed, QStringList{"Mesh"});
    // Undone in a window without a viewport, it still counts as done.
    QString why;
    QVERIFY(window.undos.value(0)(why));
  }

  // A new joint looks for parts where new things go: in a folder without any it
  // refuses, names the folder and opens no form; in one with parts a cancelled form
  // assembles nothing.
  void NewJointLooksInTheProject() {
    QTemporaryDir folder;
    const QDir root(folder.path());
    QVERIFY(root.mkpath("Parts"));
    BodiesFake window;
    window.root = root.filePath("Parts");
    BodiesFamily bodies(window);
    int shown = 0;
    QStringList offered;
    bodies.runJointForm = [&](JointForm* form) {
      ++shown;
      for (int i = 0; i < form->firstPart->count(); ++i) offered << form->firstPart->itemText(i);
      return false;
    };
    bodies.NewJointDialog();
    QCOMPARE(shown, 0);
    QCOMPARE(window.said,
             QStringList{"refused\tA joint\tParts has no parts. Build or import a part first."});

    for (const char* name : {"Parts/b.step", "Parts/a.cadspec.json", "Parts/notes.txt"}) {
      QFile file(root.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("{}");
    }
    bodies.NewJointDialog();
    QCOMPARE(shown, 1);
    QCOMPARE(offered, (QStringList{"a.cadspec.json", "b.step"}));
    QCOMPARE(window.assembled, QStringList());
  }

  // Drives and Limits looks for rigs where new things go: none there is said as a
  // warning and opens nothing; a rig file that cannot be read is refused by its path,
  // and neither runs the engine nor settles the window.
  void RigEditFindsNoRig() {
    QTemporaryDir folder;
    BodiesFake window;
    window.newThings = folder.path();
    BodiesFamily bodies(window);
    bodies.EditRigDialog();
    QCOMPARE(window.said,
             QStringList{"said\tDrives and Limits: no rig in this project. Run Rig on an assembly writes one."});
    window.said.clear();
    const QString missing = QDir(folder.path()).filePath("arm.rig.json");
    QVERIFY(!bodies.EditRig(missing));
    QCOMPARE(window.said.size(), 1);
    QVERIFY2(window.said.first().startsWith("refused\tEdit Rig\tthis window could not open " + missing + ": "),
             qPrintable(window.said.first()));
    QCOMPARE(window.assembled, QStringList());
    QCOMPARE(window.settled, 0);
  }
};

KESK_TEST(BodiesFamilyTest)
#include "BodiesFamilyTest.moc"

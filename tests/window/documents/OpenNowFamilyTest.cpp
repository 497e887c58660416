// What is open, on a context of its own with no window: choosing a STEP file, why a
// drawing sheet cannot be made, a part file described in the panels, and the spec
// editor's refusals.

#include "KeskTest.h"
#include "FamilyFakes.h"

#include "common/RecordFields.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "window/documents/OpenNowContext.h"
#include "window/documents/OpenNowFamily.h"
#include "window/PartOnSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

namespace {

// Keeps what is open and answers the part in hand and two bare trees; no command,
// dock, viewport or editor is built, and the families stop the test when reached.
class FakeOpenWindow final : public OpenNowContext {
 public:
  QStringList said;
  QString open;
  QString openWhy;
  std::unique_ptr<EngineSession> session;
  PartOnSession part;
  QTreeWidget* model = nullptr;
  QTreeWidget* properties = nullptr;
  // The sketch files handed to the sketcher, and what it answers (empty: opened).
  QStringList sketchesOpened;
  QString sketchWhy;

  void SayEngine(const QString& text, bool) override { said << text; }
  void NameOnInfoLine(const QString&, const QStringList&) override {}
  QString OpenPath() const override { return open; }
  void SetOpenPath(const QString& path, const QString& whyNone) override {
    open = path;
    openWhy = whyNone;
  }
  EngineSession* Session() const override { return session.get(); }
  PartOnSession& PartInHand() override { return part; }
  int front = 0;
  int DocumentInFrontId() const override { return front; }
  QAction* Command(const QString&) const override { return nullptr; }
  ToolRow* TheToolRow() override { return nullptr; }
  QDockWidget* StudyDock(bool) const override { return nullptr; }
  ViewportWidget* Viewport() const override { return nullptr; }
  QTreeWidget* ModelTree() const override { return model; }
  QTreeWidget* PropertiesTree() const override { return properties; }
  SpecEditor* TheSpecEditor() const override { return nullptr; }
  void ShowSpecEditor(bool) override { Reached("the spec editor"); }
  bool OpenSketchFile(const QString& path, QString& why) override {
    sketchesOpened << path;
    why = sketchWhy;
    return sketchWhy.isEmpty();
  }
  void RenderFollowsThePartInFront() override {}
  StudyFamily& study() override { Reached("the study"); }
  CamFamily& cam() override { Reached("the milling"); }

 private:
  [[noreturn]] static void Reached(const char* what) {
    FamilyFakes::Reached("what is open", what);
  }
};

}  // namespace

class OpenNowFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(!Engine::Locate().isEmpty(), "the stand-in engine is not beside the tests");
  }

  void onlyASTEPFileOnDiskIsChosenAsWhatIsOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onDisk");
    QTest::addColumn<QString>("why");  // "%1" the path given, "%2" its file name
    QTest::newRow("not on disk") << "gone.step" << false << "%1 not found.";
    QTest::newRow("a mesh") << "plate.stl" << true << "%2 is not a STEP file. Select a STEP file.";
    QTest::newRow("a STEP file") << "plate.step" << true << "";
    QTest::newRow("a STEP file, its suffix in capitals") << "PLATE.STP" << true << "";
    QTest::newRow("a compressed STEP file") << "plate.stpz" << true << "";
  }

  void onlyASTEPFileOnDiskIsChosenAsWhatIsOpen() {
    QFETCH(QString, name);
    QFETCH(bool, onDisk);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (onDisk) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("ISO-10303-21;\n");
    }
    FakeOpenWindow window;
    window.open = QStringLiteral("before.step");
    OpenNowFamily openNow(window);
    QString said;
    QCOMPARE(openNow.SelectSolid(path, said), why.isEmpty());
    QCOMPARE(said, QString(why).replace("%1", path).replace("%2", name));
    QCOMPARE(window.open, why.isEmpty() ? QFileInfo(path).absoluteFilePath() : QStringLiteral("before.step"));
    QVERIFY(window.openWhy.isEmpty());
  }

  // The drawing is made from the live part in hand while it has a solid, else from
  // what is open.
  void aDrawingSheetNeedsALiveSolidOrWhatIsOpen_data() {
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("solid");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("why");
    QTest::newRow("nothing") << false << false << ""
                             << "No solid part is open";
    QTest::newRow("a live part with no solid yet") << true << false << ""
                                                   << "No solid part is open";
    QTest::newRow("an ended part's solid") << false << true << ""
                                           << "No solid part is open";
    QTest::newRow("a live part's solid") << true << true << ""
                                         << "";
    QTest::newRow("a file is open") << false << false << "plate.step"
                                    << "";
  }

  void aDrawingSheetNeedsALiveSolidOrWhatIsOpen() {
    QFETCH(bool, live);
    QFETCH(bool, solid);
    QFETCH(QString, open);
    QFETCH(QString, why);
    FakeOpenWindow window;
    window.session = std::make_unique<EngineSession>(nullptr);
    window.session->alive = live;
    if (solid) window.part.spec = QJsonObject{{"solid", QJsonObject{{"kind", "box"}}}};
    window.open = open;
    OpenNowFamily openNow(window);
    QCOMPARE(openNow.WhyNoDrawingSheet(), why);
  }

  // What the commands that read the part's file say while none is open: a part in a tab
  // with a solid built and not saved is open, and is said to want a save.
  void whyNoSolidSaysWhatTheTabHolds_data() {
    QTest::addColumn<int>("front");
    QTest::addColumn<bool>("solid");
    QTest::addColumn<QString>("why");
    QTest::newRow("no tab") << 0 << true << "";
    QTest::newRow("an empty part") << 1 << false << "Part1 has no solid yet";
    QTest::newRow("a built part not saved") << 1 << true
                                            << "Part1 is not saved yet: save it, and this reads it from its file";
  }

  void whyNoSolidSaysWhatTheTabHolds() {
    QFETCH(int, front);
    QFETCH(bool, solid);
    QFETCH(QString, why);
    FakeOpenWindow window;
    window.front = front;
    window.session = std::make_unique<EngineSession>(nullptr);
    window.part.name = QStringLiteral("Part1");
    if (solid) window.part.spec = QJsonObject{{"solid", QJsonObject{{"kind", "box"}}}};
    OpenNowFamily openNow(window);
    QCOMPARE(openNow.WhyNoSolidInFront(), why);
  }

  // A part named by the viewport need not be a file: its location and size are then
  // not known rather than made up.
  void aPartFileIsDescribedInTheModelTreeAndProperties_data() {
    QTest::addColumn<bool>("onDisk");
    QTest::newRow("on disk") << true;
    QTest::newRow("named by the viewport only") << false;
  }

  void aPartFileIsDescribedInTheModelTreeAndProperties() {
    QFETCH(bool, onDisk);
    QTemporaryDir dir;
    const QString path = dir.filePath("plate.stl");
    if (onDisk) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(3 * 1024, ' '));
    }
    QTreeWidget model;
    QTreeWidget properties;
    new QTreeWidgetItem(&properties, {"left over", "from before"});
    FakeOpenWindow window;
    window.model = &model;
    window.properties = &properties;
    OpenNowFamily openNow(window);
    openNow.ShowPartInPanels(path);

    QCOMPARE(model.topLevelItemCount(), 1);
    QCOMPARE(model.topLevelItem(0)->text(0), QStringLiteral("plate.stl"));
    QCOMPARE(model.topLevelItem(0)->text(1), QStringLiteral("opened"));
    QStringList rows;
    for (int i = 0; i < properties.topLevelItemCount(); ++i) rows << properties.topLevelItem(i)->text(0);
    QCOMPARE(rows, (QStringList{"Name", "Location", "Triangles", "Size", "Position", "Snap"}));
    QCOMPARE(properties.topLevelItem(0)->text(1), QStringLiteral("plate.stl"));
    QCOMPARE(properties.topLevelItem(1)->text(1),
             onDisk ? QFileInfo(path).absoluteFilePath() : RecordFields::kNone);
    QCOMPARE(properties.topLevelItem(2)->text(1), QStringLiteral("0"));
    QCOMPARE(properties.topLevelItem(3)->text(1), onDisk ? QStringLiteral("3 KB") : RecordFields::kNone);
    QCOMPARE(properties.topLevelItem(5)->text(1), QStringLiteral("off"));
  }

  void aSpecFileTheEditorCannotTakeIsRefused() {
    FakeOpenWindow window;
    OpenNowFamily openNow(window);
    QString reason;
    QVERIFY(!openNow.EditSpecFile(QDir::temp().filePath("plate.cadspec.json"), QStringLiteral("a test"), reason));
    QCOMPARE(reason, QStringLiteral("Editor not available."));
    QVERIFY(window.said.isEmpty());
    QVERIFY(window.sketchesOpened.isEmpty());
  }

  // A sketch file goes to the sketcher, never to the text editor, and the sketcher's
  // refusal is the answer.
  void aSketchFileOpensInTheSketcher_data() {
    QTest::addColumn<QString>("sketcherWhy");
    QTest::newRow("opened") << QString();
    QTest::newRow("refused") << QStringLiteral("plate.sketch.json did not read as a sketch: garbage at the end");
  }
  void aSketchFileOpensInTheSketcher() {
    QFETCH(QString, sketcherWhy);
    FakeOpenWindow window;
    window.sketchWhy = sketcherWhy;
    OpenNowFamily openNow(window);
    const QString path = QDir::temp().filePath("plate.sketch.json");
    QString reason;
    QCOMPARE(openNow.EditSpecFile(path, QStringLiteral("a test"), reason), sketcherWhy.isEmpty());
    QCOMPARE(reason, sketcherWhy);
    QCOMPARE(window.sketchesOpened, QStringList{path});
    QVERIFY(window.said.isEmpty());
  }
};

KESK_TEST(OpenNowFamilyTest)
#include "OpenNowFamilyTest.moc"

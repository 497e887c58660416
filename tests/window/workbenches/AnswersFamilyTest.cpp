/*
 * Drives AnswersFamily without a MainWindow: a fake context hands it a bare tree and several null
 * widgets, and records what it says, opens and settles. One test fills the Properties tree, runs
 * the head pass and compares the rows; the other starts a draft layout under a bad name and checks
 * that the refusal is the sole trace. The family is built over the fake, so the fake is declared
 * first and outlives it.
 */
#include "RunAnswersTestKit.h"

#include "common/FileNames.h"
#include "window/workbenches/AnswersContext.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/modelling/MeasureWords.h"
#include "window/PartOnSession.h"
#include "forms/SpecActions.h"

#include <QDir>
#include <QJsonObject>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace RunAnswersKit;

namespace {

// The window as the answers family sees it: a bare Properties tree and nothing else,
// nobody at the window, and a note of what the family said, opened and settled.
class AnswersFake final : public AnswersContext {
 public:
  // Declared before the tree, because members are initialised in order and the tree takes this
  // window as its parent. The host then deletes the tree when the fake goes.
  QMainWindow host;
  QTreeWidget* properties = new QTreeWidget(&host);
  PartOnSession hand;
  // What SelectionNamed answers; empty stands for nothing selected.
  QString named;
  // Tabs part the fields, so a test can compare a whole refusal as one string.
  QStringList said;  // "refused\t<what>\t<why>" or "said\t<text>"
  QStringList opened;
  // Goes up once per NoteProjectLoaded, so 0 proves that the window was not told to settle.
  int settled = 0;
  int controlsPlaced = 0;
  QString lastMessage;

  QMainWindow& Host() override { return host; }
  bool NobodyHere() const override { return true; }
  void SayEngine(const QString& text, bool) override { said << "said\t" + text; }
  void SayRefused(const QString& what, const QString& reason) override {
    said << "refused\t" + what + "\t" + reason;
  }
  QString& LastMessage() override { return lastMessage; }
  // Clears the message only while it is still the given line, so a newer message survives.
  void ForgetRunLine(const QString& line) override {
    if (lastMessage == line) lastMessage.clear();
  }
  void NameOnInfoLine(const QString&, const QStringList&) override {}
  void RefreshStatus() override {}
  void NoteProjectLoaded() override { ++settled; }
  QString Ellipsised(const QString& text, int) const override { return text; }
  QString ThreeMmTrimmed(const QJsonArray&) const override { return QString(); }
  ViewportWidget* Viewport() const override { return nullptr; }
  PartOnSession& PartInHand() override { return hand; }
  QString OpenPath() const override { return QString(); }
  QString ProjectRoot() const override { return QString(); }
  bool ReopeningItems() const override { return false; }
  void NoteWhatIsOpen(const QString&, const QString&) override {}
  MeasuredBounds MeasuredBoundsOfWhatIsOpen() const override { return MeasuredBounds(); }
  SpecPartMaterial StudyMaterialOf(const QString&) const override { return SpecPartMaterial(); }
  QString AskOpenFileName(const QString&, const QString&, const QString&) override { return QString(); }
  // The null tree is what puts the head pass on its path without a geometry check.
  QTreeWidget* ModelTree() const override { return nullptr; }
  QTreeWidget* Outliner() const override { return nullptr; }
  // Details and properties are one and the same tree here, so rows written through either show up
  // in it.
  QTreeWidget* DetailsTree() const override { return properties; }
  QTreeWidget* PropertiesTree() const override { return properties; }
  QString SelectionNamed() const override { return named; }
  void PlaceBodyControls() override { ++controlsPlaced; }
  bool TechnicalOpen() const override { return false; }
  void ShowStartPage(bool) override {}
  void ShowSectionSheet(bool) override {}
  void ShowImportSheet(bool) override {}
  ImportSheet* TheImportSheet() override { return nullptr; }
  SectionView* TheSectionView() override { return nullptr; }
  QAction* ImportAction() const override { return nullptr; }
  void NoteToolRow() override {}
  void NewSurfaceOfMake(const QString&) override {}
  // The record openers note the path and open nothing; a test can then tell from an empty list
  // that no result was opened.
  void OpenDrawingSheetRecordFile(const QString& path) override { opened << path; }
  void OpenSensitivityRecordFile(const QString& path) override { opened << path; }
  void OpenSheetMetalRecordFile(const QString& path) override { opened << path; }
  void OpenCadSurfaceRecordFile(const QString& path) override { opened << path; }
  void OpenCadDraftRecordFile(const QString& path) override { opened << path; }
  void OpenCadCamRecordFile(const QString& path) override { opened << path; }
  bool ImportsAsScan(const QString&) const override { return false; }
  bool ImportScanFile(const QString&, QString&) override { return false; }
  bool OpenScanFile(const QString& path, QString&) override {
    opened << path;
    return true;
  }
  // There is no object to return a reference to, so reaching this or project() aborts the test
  // program through qFatal.
  DocumentsFamily& docs() override { qFatal("the answers family asked for the documents in this test"); }
  ProjectFamily& project() override { qFatal("the answers family asked for the project in this test"); }
};

}  // namespace

// The answers family on a bare window, seen through a fake of its context.
class AnswersFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Without a model tree there is no geometry check to head the rows with; an empty
  // panel says what is selected, and each pass places the body's controls again.
  void HeadPassWithoutAModelTree_data() {
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("nothing selected") << QStringList() << QString() << QStringList{"No selection.\t"};
    QTest::newRow("a selection without rows")
        << QStringList() << "Bracket" << QStringList{"Bracket: no properties to show\t"};
    // Three flat labels become two groups: Part keeps Name beneath it, and engine moves under an
    // added Technical row as Engine. The expected strings are label, tab, value, with two spaces
    // before a child row.
    QTest::newRow("rows, no check row over them")
        << QStringList{"Part", "Name", "engine"} << "Bracket"
        << QStringList{"Part\t", "  Name\t", "Technical\t", "  Engine\t"};
  }

  void HeadPassWithoutAModelTree() {
    QFETCH(QStringList, labels);
    QFETCH(QString, named);
    QFETCH(QStringList, rows);
    AnswersFake window;
    window.named = named;
    AnswersFamily answers(window);
    for (const QString& label : labels) window.properties->addTopLevelItem(new QTreeWidgetItem(QStringList{label}));
    answers.NoteDetailsHead();
    QCOMPARE(RowsOf(window.properties), rows);
    QCOMPARE(answers.detailsHeadRuns, 1);
    QCOMPARE(window.controlsPlaced, 1);
    // A second pass moves nothing again.
    answers.NoteDetailsHead();
    QCOMPARE(RowsOf(window.properties), rows);
    QCOMPARE(window.controlsPlaced, 2);
    QVERIFY(!answers.detailsHeadRunning);
  }

  // A spec verb whose name would not stay one file in the folder is refused before
  // anything is written or run, and the window is not told it settled.
  void SpecVerbRefusesNamesThatLeaveTheFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("up a folder") << "../plate";
    QTest::newRow("into a folder") << "a/plate";
    QTest::newRow("no name") << "";
  }

  void SpecVerbRefusesNamesThatLeaveTheFolder() {
    QFETCH(QString, name);
    QTemporaryDir folder;
    AnswersFake window;
    AnswersFamily answers(window);
    answers.DraftLayout(folder.path(), QJsonObject{{"name", name}});
    QString why;
    // Asks the same check for its wording, so the expected refusal is not spelled out twice. For
    // "../plate" the whole entry is refused, tab, Draft layout ../plate, tab, and that reason.
    QVERIFY(!FileNameIsSafe(name, why));
    QCOMPARE(window.said, QStringList{"refused\tDraft layout " + name + "\t" + why});
    // The folder starts empty and must still list nothing, which shows that no spec or result was
    // left in it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(window.opened, QStringList());
    QCOMPARE(window.settled, 0);
  }
};

KESK_TEST(AnswersFamilyTest)
#include "AnswersFamilyTest.moc"

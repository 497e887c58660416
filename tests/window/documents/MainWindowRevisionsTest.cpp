#include "KeskTest.h"
#include "ResultsTestKit.h"

#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "project/SpecNames.h"
#include "studies/ResultPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/documents/DocumentTabs.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/documents/ExportFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets a stand-in switch for the sessions a test opens, and takes it back.
class RevisionsEnv {
 public:
  RevisionsEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  ~RevisionsEnv() { qunsetenv(name); }
  RevisionsEnv(const RevisionsEnv&) = delete;
  RevisionsEnv& operator=(const RevisionsEnv&) = delete;

 private:
  const char* name;
};

const QJsonObject kRevisionsBox{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
const QJsonObject kRevisionsSpec{{"name", "bracket"}, {"solid", kRevisionsBox}};

QJsonObject RevisionsTaller() {
  QJsonObject spec = kRevisionsSpec;
  spec["solid"] = QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 8}}};
  return spec;
}

void WriteRevisionsFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadRevisionsFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString RevisionsSha(const QString& path) {
  return QString::fromLatin1(QCryptographicHash::hash(ReadRevisionsFile(path), QCryptographicHash::Sha256).toHex());
}

QStringList RevisionsOps(const QString& log) {
  QStringList ops;
  for (const QByteArray& line : ReadRevisionsFile(log).split('\n'))
    if (!line.trimmed().isEmpty()) ops << QJsonDocument::fromJson(line).object().value("op").toString();
  return ops;
}

QList<PartRevision> RevisionsOf(MainWindow& window) {
  const ProjectItem* item = window.project().workingSet.Find("part:bracket");
  return item ? item->revisions : QList<PartRevision>();
}

QJsonObject RevisionsWider() {
  QJsonObject spec = kRevisionsSpec;
  spec["solid"] = QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{30, 10, 8}}};
  return spec;
}

const OpenDocument* RevisionsFront(const MainWindow& window) {
  return window.docs().DocumentInFront();
}

// A project item called name whose revisions carry the digests, numbered from 1.
ProjectItem RevisionsItem(const QString& name, const QStringList& digests) {
  ProjectItem item;
  item.name = name;
  item.kind = "part";
  for (int i = 0; i < digests.size(); ++i) {
    PartRevision revision;
    revision.revision = i + 1;
    revision.stepSha256 = digests[i];
    item.revisions << revision;
  }
  return item;
}

// A folder holding bracket.cadspec.json, opened on the stand-in as the part in hand; the
// request log starts empty once the whole load chain is in.
struct RevisionsPart {
  QTemporaryDir folder;
  QString log = folder.filePath("requests.log");
  QString spec = QDir(folder.path()).absoluteFilePath("bracket.cadspec.json");
  QString step = QDir(folder.path()).absoluteFilePath("bracket.step");
  RevisionsEnv logging{"KESK_STANDIN_LOG", log.toUtf8()};

  bool Open(MainWindow& window) {
    WriteRevisionsFile(spec, QJsonDocument(kRevisionsSpec).toJson());
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(spec);
    if (!loaded.wait(120000)) return false;
    QFile::remove(log);
    return !window.partInHand.spec.isEmpty();
  }
};

}  // namespace

class MainWindowRevisionsTest : public QObject {
  Q_OBJECT

 private slots:
  // An edit answered on the session is written to the spec file, built, and recorded as
  // the item's revision with what changed.
  void AnEditBecomesARevision() {
    RevisionsPart part;
    MainWindow window;
    QVERIFY(part.Open(window));
    window.session->Ask(QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "20, 10, 8"}},
                        [&window](const EngineSession::Answer& answer) {
                          window.handChain().TookHandAnswer(answer.answer);
                          window.handChain().AskPartSpec([&window] { window.handChain().AskPartPreview(); });
                        });
    QTRY_VERIFY_WITH_TIMEOUT(!RevisionsOf(window).isEmpty(), 60000);
    QCOMPARE(RevisionsOps(part.log),
             (QStringList{"part.set", "part.spec", "part.preview", "part.subshapes", "part.export"}));
    QCOMPARE(QJsonDocument::fromJson(ReadRevisionsFile(part.spec)).object(), RevisionsTaller());
    QVERIFY(!window.partInHand.committing);

    const PartRevision revision = RevisionsOf(window).value(0);
    const QString change = QString("%1 sizeMm 20, 10, 5 -> 20, 10, 8").arg(SolidRowName(RevisionsTaller()["solid"].toObject()));
    QCOMPARE(RevisionsOf(window).size(), 1);
    QCOMPARE(revision.revision, 1);
    QCOMPARE(revision.what, change);
    QCOMPARE(revision.stepSha256, RevisionsSha(part.step));
    QCOMPARE(revision.volumeMm3, 1600.0);
    QVERIFY(QDateTime::fromString(revision.at, Qt::ISODateWithMs).isValid());
    QVERIFY2(revision.at.endsWith('Z'), qPrintable(revision.at));

    QCOMPARE(window.lastMessage, QString("bracket rebuilt. Volume: 1600 mm³"));
    QCOMPARE(window.voice().infoLine->toolTip(),
             QString("bracket rebuilt. Volume: 1600 mm³\nbracket.cadspec.json revision 1, %1; bracket.step built "
                     "again, 1600 mm³")
                 .arg(change));
    // The status bar showing the same sentence again keeps what the revision said.
    const QString tip = window.voice().infoLine->toolTip();
    window.voice().infoLine->setFixedWidth(window.voice().infoLine->width() + 40);
    window.RefreshStatus();
    QCOMPARE(window.voice().infoLine->toolTip(), tip);
    QCOMPARE(window.exporter().exportedStep, part.step);
    QCOMPARE(window.openPath, part.step);
  }

  // A commit asked for while a build runs waits for it; the next build writes the spec in
  // hand of that moment, and each callback gets the STEP of the build that served it. A
  // build the session refuses answers the commits that waited as not done: none of them
  // is called then or by a later, unrelated build, and no further build is wanted.
  void ACommitWhileBuildingWaitsForTheBuild_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("the build answers") << false;
    QTest::newRow("the build is refused") << true;
  }
  void ACommitWhileBuildingWaitsForTheBuild() {
    QFETCH(bool, refused);
    RevisionsEnv slow("KESK_STANDIN_EXPORT_MS", "300");
    RevisionsEnv refuse("KESK_STANDIN_EXPORT_REFUSE", refused ? "the kernel lost the part" : "");
    RevisionsEnv once("KESK_STANDIN_EXPORT_REFUSE_COUNT", "1");
    RevisionsPart part;
    MainWindow window;
    QVERIFY(part.Open(window));
    QStringList first, second;
    window.revisions().CommitHandRevision(true, [&first](const QString& step) { first << step; });
    QVERIFY(window.partInHand.committing);
    // An edit answered while the build runs, and a Save of the part after it.
    bool set = false;
    window.session->Ask(QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "20, 10, 8"}},
                        [&set](const EngineSession::Answer&) { set = true; });
    QTRY_VERIFY_WITH_TIMEOUT(set, 60000);
    QVERIFY(window.partInHand.committing);
    window.partInHand.spec = RevisionsTaller();
    window.exporter().ExportHandPart([&second](const QString& step) { second << step; });
    QVERIFY(window.partInHand.commitAgain);
    QCOMPARE(window.revisions().handWaiting.size(), 1);
    if (!refused) {
      QTRY_COMPARE_WITH_TIMEOUT(second, QStringList{part.step}, 60000);
      QCOMPARE(first, QStringList{part.step});
      QCOMPARE(RevisionsOps(part.log), (QStringList{"part.export", "part.set", "part.export"}));
      QCOMPARE(QJsonDocument::fromJson(ReadRevisionsFile(part.spec)).object(), RevisionsTaller());
      const QList<PartRevision> revisions = RevisionsOf(window);
      QCOMPARE(revisions.size(), 2);
      QCOMPARE(revisions[0].what, QString("built again, unchanged"));
      QCOMPARE(revisions[1].revision, 2);
      QVERIFY2(revisions[1].what.contains("sizeMm 20, 10, 5 -> 20, 10, 8"), qPrintable(revisions[1].what));
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.committing, 60000);
      QCOMPARE(window.lastMessage,
               QString("bracket.cadspec.json holds the edit; the build was refused: the kernel lost the part"));
      QStringList later;
      window.revisions().CommitHandRevision(true, [&later](const QString& step) { later << step; });
      QTRY_COMPARE_WITH_TIMEOUT(later, QStringList{part.step}, 60000);
      QVERIFY(first.isEmpty());
      QVERIFY(second.isEmpty());
      QCOMPARE(RevisionsOps(part.log), (QStringList{"part.export", "part.set", "part.export"}));
      QCOMPARE(RevisionsOf(window).size(), 1);
    }
    QVERIFY(!window.partInHand.committing);
    QVERIFY(!window.partInHand.commitAgain);
    QVERIFY(window.revisions().handWaiting.isEmpty());
  }

  // The build before the first revision becomes revision 1 only when it built another
  // STEP than the first revision does.
  void TakesOverTheEarlierBuild_data() {
    QTest::addColumn<bool>("differs");
    QTest::newRow("another STEP") << true;
    QTest::newRow("the same STEP") << false;
  }
  void TakesOverTheEarlierBuild() {
    QFETCH(bool, differs);
    RevisionsPart part;
    MainWindow window;
    QVERIFY(part.Open(window));
    bool built = false;
    window.revisions().CommitHandRevision(true, [&built](const QString&) { built = true; });
    QTRY_VERIFY_WITH_TIMEOUT(built, 60000);
    window.project().workingSet.Find("part:bracket")->revisions.clear();
    const QString recordPath = QDir(part.folder.path()).filePath("bracket.cadbuild.json");
    if (differs) {
      const QJsonObject earlier{{"name", "bracket"},
                                {"specSha256", "s0"},
                                {"recordedAt", "2025-03-01T10:20:30.456Z"},
                                {"step", QJsonObject{{"path", "bracket.step"}, {"sha256", "0123"}}},
                                {"measured", QJsonObject{{"volumeMm3", 900}}}};
      WriteRevisionsFile(recordPath, QJsonDocument(earlier).toJson());
    }
    built = false;
    window.revisions().CommitHandRevision(true, [&built](const QString&) { built = true; });
    QTRY_VERIFY_WITH_TIMEOUT(built, 60000);
    const QList<PartRevision> revisions = RevisionsOf(window);
    QCOMPARE(revisions.size(), differs ? 2 : 1);
    if (differs) {
      const PartRevision first = revisions[0];
      QCOMPARE(first.revision, 1);
      QCOMPARE(first.stepSha256, QString("0123"));
      QCOMPARE(first.specSha256, QString("s0"));
      QCOMPARE(first.volumeMm3, 900.0);
      QCOMPARE(first.at, QString("2025-03-01T10:20:30.456Z"));
      QCOMPARE(first.what, QString("as built from bracket.cadspec.json before the tree was edited"));
    }
    QCOMPARE(revisions.last().revision, differs ? 2 : 1);
    QCOMPARE(revisions.last().stepSha256, RevisionsSha(part.step));
    QCOMPARE(revisions.last().what, QString("built again, unchanged"));
  }

  // A spec file that cannot be written sends nothing; a refused build keeps the edit in
  // the file and records nothing. Neither hands a STEP over.
  void RefusalsRecordNothing_data() {
    QTest::addColumn<bool>("unwritable");
    QTest::newRow("the spec cannot be written") << true;
    QTest::newRow("the build is refused") << false;
  }
  void RefusalsRecordNothing() {
    QFETCH(bool, unwritable);
    RevisionsEnv outside("KESK_STANDIN_EXPORT_OUTSIDE", unwritable ? QByteArray() : "/nonexistent-kesk/bracket.step");
    RevisionsPart part;
    MainWindow window;
    QVERIFY(part.Open(window));
    const QString specPath = unwritable ? QDir(part.folder.path()).filePath("gone/bracket.cadspec.json") : part.spec;
    if (unwritable) window.partInHand.specFile = specPath;
    window.partInHand.spec = RevisionsTaller();
    const QByteArray writtenBefore = window.partInHand.loadedBytes;
    QStringList handed;
    window.revisions().CommitHandRevision(false, [&handed](const QString& step) { handed << step; });
    if (unwritable) {
      QVERIFY(!window.partInHand.committing);
      QVERIFY2(window.lastMessage.startsWith(PathForEvidence(specPath) + " could not be written: "),
               qPrintable(window.lastMessage));
      QCOMPARE(window.partInHand.loadedBytes, writtenBefore);
      QVERIFY(!QFileInfo::exists(specPath));
      QCOMPARE(RevisionsOps(part.log), QStringList());
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.committing, 60000);
      QCOMPARE(window.lastMessage,
               QString("bracket.cadspec.json holds the edit; the build was refused: /nonexistent-kesk/bracket.step "
                       "could not be written"));
      QCOMPARE(QJsonDocument::fromJson(ReadRevisionsFile(part.spec)).object(), RevisionsTaller());
      // The written spec is the baseline now: the same edit is not committed again.
      QCOMPARE(window.partInHand.loadedBytes, HandChainFamily::SpecBytes(RevisionsTaller()));
      QCOMPARE(RevisionsOps(part.log), QStringList{"part.export"});
    }
    QVERIFY(window.voice().lastWarning);
    QVERIFY(handed.isEmpty());
    QVERIFY(RevisionsOf(window).isEmpty());
  }

  // Opening a part whose last build still sits beside its spec takes that STEP as its
  // export: exporting it again writes nothing.
  void OpeningTakesTheBuildBesideTheSpec() {
    RevisionsPart part;
    {
      MainWindow builder;
      QVERIFY(part.Open(builder));
      bool built = false;
      builder.revisions().CommitHandRevision(true, [&built](const QString&) { built = true; });
      QTRY_VERIFY_WITH_TIMEOUT(built, 60000);
    }
    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(part.spec);
    QVERIFY(loaded.wait(120000));
    QCOMPARE(window.exporter().exportedStep, part.step);
    QFile::remove(part.log);
    QStringList handed;
    window.exporter().ExportHandPart([&handed](const QString& step) { handed << step; });
    QCOMPARE(handed, QStringList{part.step});
    QCOMPARE(window.lastMessage,
             QString("bracket.step is up to date, so it was not written again"));
    QCOMPARE(RevisionsOps(part.log), QStringList());
  }

  // Only a spec file (a .json that is not a sketch) is written back.
  void KnowsWhichPartsHaveASpecFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("own");
    QTest::newRow("spec") << "bracket.cadspec.json" << true;
    QTest::newRow("upper case") << "BRACKET.JSON" << true;
    QTest::newRow("sketch") << "plate.sketch.json" << false;
    QTest::newRow("sketch in capitals") << "plate.SKETCH.JSON" << false;
    QTest::newRow("step") << "bracket.step" << false;
    QTest::newRow("none") << "" << false;
  }
  void KnowsWhichPartsHaveASpecFile() {
    QFETCH(QString, file);
    QFETCH(bool, own);
    MainWindow window;
    window.partInHand.folder = "/work/parts";
    window.partInHand.specFile = file;
    QCOMPARE(window.runs().HandSpecFile(), own ? "/work/parts/" + file : QString());
  }

  // A STEP beside the spec is this part's export while its build record vouches for it
  // and it is not older than the spec.
  void AdoptsAStepThatStillFits_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("adopted");
    QTest::newRow("fits") << "fits" << true;
    QTest::newRow("older than the spec") << "older" << false;
    QTest::newRow("another digest") << "digest" << false;
    QTest::newRow("no record") << "no record" << false;
  }
  void AdoptsAStepThatStillFits() {
    QFETCH(QString, state);
    QFETCH(bool, adopted);
    QTemporaryDir folder;
    const QDir here(folder.path());
    const QString spec = here.absoluteFilePath("bracket.cadspec.json");
    const QString step = here.absoluteFilePath("bracket.step");
    WriteRevisionsFile(spec, QJsonDocument(kRevisionsSpec).toJson());
    WriteRevisionsFile(step, "ISO-10303-21;\nEND-ISO-10303-21;\n");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QFile specFile(spec);
    QVERIFY(specFile.open(QIODevice::ReadWrite));
    QVERIFY(specFile.setFileTime(now, QFileDevice::FileModificationTime));
    specFile.close();
    QFile stepFile(step);
    QVERIFY(stepFile.open(QIODevice::ReadWrite));
    QVERIFY(stepFile.setFileTime(state == "older" ? now.addSecs(-60) : now.addSecs(60), QFileDevice::FileModificationTime));
    stepFile.close();
    if (state != "no record") {
      const QString sha = state == "digest" ? QString(64, '0') : RevisionsSha(step);
      WriteRevisionsFile(here.filePath("bracket.cadbuild.json"),
                         QJsonDocument(QJsonObject{{"step", QJsonObject{{"path", "bracket.step"}, {"sha256", sha}}}})
                             .toJson());
    }
    MainWindow window;
    window.partInHand.folder = folder.path();
    window.partInHand.specFile = spec;
    window.partInHand.spec = kRevisionsSpec;
    window.revisions().AdoptBuiltStep();
    QCOMPARE(window.exporter().exportedStep, adopted ? step : QString());
    QCOMPARE(window.exporter().exportedSpec, adopted ? HandChainFamily::SpecBytes(kRevisionsSpec) : QByteArray());
    QCOMPARE(window.exporter().exportedStamp.isEmpty(), !adopted);
  }

  // An edit that arrives while the revision of an earlier edit builds goes into the next
  // revision, and what it said leads that revision's summary.
  void AnEditWhileBuildingKeepsItsSentence() {
    RevisionsPart part;
    MainWindow window;
    QVERIFY(part.Open(window));
    bool set = false;
    window.session->Ask(QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "20, 10, 8"}},
                        [&set](const EngineSession::Answer&) { set = true; });
    QTRY_VERIFY_WITH_TIMEOUT(set, 60000);
    window.partInHand.spec = RevisionsTaller();
    window.lastMessage = "Height set to 8 mm.";
    window.revisions().NoteHandRevision();
    QVERIFY(window.partInHand.committing);
    QCOMPARE(window.lastMessage, QString("Height set to 8 mm. Rebuilding bracket..."));

    // The second edit reaches the session after the first build was asked for and before
    // its answer, so the next build holds it.
    window.session->Ask(QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "30, 10, 8"}},
                        [](const EngineSession::Answer&) {});
    window.partInHand.spec = RevisionsWider();
    window.lastMessage = "Width set to 30 mm.";
    window.revisions().NoteHandRevision();
    QVERIFY(window.partInHand.commitAgain);
    // The running build's summary is still the first edit's.
    QCOMPARE(window.handChain().revisionNote, QString("Height set to 8 mm"));

    QTRY_COMPARE_WITH_TIMEOUT(RevisionsOf(window).size(), 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.committing, 60000);
    QCOMPARE(RevisionsOf(window)[0].volumeMm3, 1600.0);
    QCOMPARE(RevisionsOf(window)[1].volumeMm3, 2400.0);
    QCOMPARE(window.lastMessage, QString("Width set to 30 mm. bracket rebuilt. Volume: 2400 mm³"));
    QVERIFY2(window.voice().infoLine->toolTip().startsWith("Width set to 30 mm. bracket rebuilt. Volume: 2400 mm³\n"
                                                   "bracket.cadspec.json revision 2, "),
             qPrintable(window.voice().infoLine->toolTip()));
    QCOMPARE(window.handChain().revisionNote, QString());
    QCOMPARE(window.revisions().revisionNoteAgain, QString());
    QCOMPARE(QJsonDocument::fromJson(ReadRevisionsFile(part.spec)).object(), RevisionsWider());
  }

  // The tab of a part on a session counts as saved where it was opened, goes unsaved with
  // an edit, and is saved again at the history position of a built revision or an export.
  void SavesTheTabAtTheHistoryOfTheSave_data() {
    QTest::addColumn<bool>("ownSpec");
    QTest::newRow("a revision of its own spec file") << true;
    QTest::newRow("an export beside a new STEP") << false;
  }
  void SavesTheTabAtTheHistoryOfTheSave() {
    QFETCH(bool, ownSpec);
    RevisionsPart part;
    MainWindow window;
    QVERIFY(part.Open(window));
    const OpenDocument* front = RevisionsFront(window);
    QVERIFY(front);
    QCOMPARE(front->kind, QString("part on the kernel"));
    const int opened = window.partInHand.historyAt;
    QCOMPARE(front->savedAt, opened);
    QVERIFY(!window.docs().documentTabs->Unsaved(1));

    bool edited = false;
    window.session->Ask(QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "20, 10, 8"}},
                        [&window, &edited](const EngineSession::Answer& answer) {
                          window.handChain().TookHandAnswer(answer.answer);
                          // The spec the edit gave, in hand as its own answer puts it.
                          window.partInHand.spec = RevisionsTaller();
                          window.docs().NoteDocumentState();
                          edited = true;
                        });
    QTRY_VERIFY_WITH_TIMEOUT(edited, 60000);
    const int at = window.partInHand.historyAt;
    QVERIFY(at != opened);
    QVERIFY(window.docs().documentTabs->Unsaved(1));
    QCOMPARE(RevisionsFront(window)->savedAt, opened);
    QCOMPARE(window.docs().DocumentsSaid().value(1).section('\t', 5),
             QString("history %1, saved at %2").arg(at).arg(opened));

    if (!ownSpec) {
      // A part with no spec file of its own is saved by exporting it.
      QVERIFY(QFile::remove(part.spec));
      window.partInHand.specFile.clear();
    }
    window.partInHand.spec = RevisionsTaller();
    QStringList handed;
    window.exporter().ExportHandPart([&handed](const QString& step) { handed << step; });
    QTRY_COMPARE_WITH_TIMEOUT(handed, QStringList{part.step}, 60000);
    QCOMPARE(window.lastMessage.startsWith("Saved bracket"), !ownSpec);
    QCOMPARE(RevisionsFront(window)->savedAt, at);
    // The part's files hold it; the tab is marked only while the project's list names
    // its new revision where no project file does.
    QCOMPARE(window.docs().documentTabs->Unsaved(1), window.project().unsaved);
    QCOMPARE(window.docs().DocumentsSaid().value(1).section('\t', 5), QString("history %1, saved at %1").arg(at));
  }

  // A STEP digest names the revision it was built as, and whether a newer one exists.
  void SaysWhichRevisionADigestIs_data() {
    QTest::addColumn<QString>("digest");
    QTest::addColumn<QString>("said");
    QTest::newRow("an older revision") << "d1" << "revision 1 of bracket, revision 3 is newer";
    QTest::newRow("the newest") << "d3" << "revision 3 of bracket, the newest";
    QTest::newRow("the first match, in item order") << "shared" << "revision 2 of bracket, revision 3 is newer";
    QTest::newRow("another item") << "p1" << "revision 1 of plate, revision 2 is newer";
    QTest::newRow("no revision has it") << "d9" << "";
    QTest::newRow("empty digest") << "" << "";
  }
  void SaysWhichRevisionADigestIs() {
    QFETCH(QString, digest);
    QFETCH(QString, said);
    MainWindow window;
    window.project().workingSet.Add(RevisionsItem("bracket", {"d1", "shared", "d3"}));
    window.project().workingSet.Add(RevisionsItem("plate", {"p1", "shared"}));
    window.project().workingSet.Add(RevisionsItem("empty", {""}));
    QCOMPARE(window.revisions().RevisionSaid(digest), said);
  }

  // An edit of a part whose study field is shown: the preview takes the field off, and the
  // revision that holds the edit says the results are out of date.
  void AnEditPutsTheShownFieldOutOfDate() {
    RevisionsPart part;
    MainWindow window;
    QVERIFY(part.Open(window));
    QVERIFY(ResultsCopyField(part.folder.filePath("b.field.json")));
    window.study().ReadFieldBeside(part.folder.path(), "bracket.step", true, "b.field.json");
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(window.study().fieldSpecStamp, HandChainFamily::SpecBytes(kRevisionsSpec));
    window.session->Ask(QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "20, 10, 8"}},
                        [&window](const EngineSession::Answer& answer) {
                          window.handChain().TookHandAnswer(answer.answer);
                          window.handChain().AskPartSpec([&window] { window.handChain().AskPartPreview(); });
                        });
    QTRY_VERIFY_WITH_TIMEOUT(!RevisionsOf(window).isEmpty(), 60000);
    // The field is off the part; the result it came with is kept, to be drawn again when
    // the edit is taken back.
    QVERIFY(!window.viewport->FieldShown());
    QVERIFY(window.fieldRecord.read);
    QCOMPARE(window.study().fieldSpecStamp, HandChainFamily::SpecBytes(kRevisionsSpec));
    QCOMPARE(window.lastMessage,
             QString("Results out of date: the part changed. Solve again. bracket rebuilt. Volume: 1600 mm³"));
    QCOMPARE(window.handChain().revisionNote, QString());
  }

  // After a preview, a field solved on another spec than the one in hand is taken off
  // the part and the results are said to be out of date; the next revision says so too.
  // The result stays, to be marked out of date where it is shown, as the steps' mark
  // leaves it when that mark comes first.
  void DropsAFieldSolvedOnAnOlderSpec_data() {
    QTest::addColumn<QString>("solvedOn");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("an older spec") << "older" << true;
    QTest::newRow("the spec in hand") << "same" << false;
    QTest::newRow("no spec known") << "none" << false;
    // The material is a strength study's own choice, judged by the study, which keeps its
    // result shown and marks it; a heat field goes with the material it was solved in.
    QTest::newRow("a strength field, another material") << "Strength material" << false;
    QTest::newRow("a heat field, another material") << "Thermal material" << true;
  }
  void DropsAFieldSolvedOnAnOlderSpec() {
    QFETCH(QString, solvedOn);
    QFETCH(bool, dropped);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("b.field.json")));
    MainWindow window;
    window.study().ReadFieldBeside(folder.path(), "bracket.step", true, "b.field.json");
    QVERIFY(window.viewport->FieldShown());
    window.partInHand.spec = RevisionsTaller();
    window.study().fieldSpecStamp = solvedOn == "older"  ? HandChainFamily::SpecBytes(kRevisionsSpec)
                                    : solvedOn == "same" ? HandChainFamily::SpecBytes(RevisionsTaller())
                                                         : QByteArray();
    if (solvedOn.endsWith(" material")) {
      const QString kind = solvedOn.section(' ', 0, 0);
      window.study().shownStudyKind = kind;
      QJsonObject solved = RevisionsTaller();
      solved.insert("material", "Steel-S235");
      window.study().fieldSpecStamp = window.study().FieldStampOf(solved, kind);
      window.partInHand.spec.insert("material", "Aluminium-6061-T6");
    }
    window.lastMessage = "before";
    window.revisions().FieldStillFits();
    QCOMPARE(window.viewport->FieldShown() == nullptr, dropped);
    QVERIFY(window.fieldRecord.read);
    QCOMPARE(window.study().fieldOffForShape, dropped ? 0 : -1);
    QCOMPARE(window.lastMessage,
             dropped ? QString("Results out of date: the part changed. Solve again.") : QString("before"));
    QCOMPARE(window.handChain().revisionNote,
             dropped ? QString("Results out of date: the part changed. Solve again") : QString());
    QCOMPARE(window.study().fieldSpecStamp.isEmpty(), solvedOn == "none");
    if (window.resultPanels().resultPanel)
      QVERIFY2(!window.resultPanels().resultPanel->WhatItSays().join('\n').contains("No result open"),
               qPrintable(window.resultPanels().resultPanel->WhatItSays().join('\n')));
  }
};

KESK_TEST(MainWindowRevisionsTest)
#include "MainWindowRevisionsTest.moc"

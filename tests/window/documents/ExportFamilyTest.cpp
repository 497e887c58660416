// The export and the revisions on a context of their own, with no window: an export
// that cannot run says why under the part's name and asks the session nothing, and a
// STEP an earlier build left beside the spec is the part's export, handed over without
// building again, for as long as the spec and the file are as they were; a part opened
// from a STEP is that file until it is edited.

#include "KeskTest.h"
#include "FamilyFakes.h"

#include "engine/EngineSession.h"
#include "window/documents/ExportContext.h"
#include "window/documents/ExportFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/PartOnSession.h"
#include "window/documents/RevisionsFamily.h"
#include "engine/RunReplies.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <functional>

namespace {

// Answers the voice, the part in hand and its spec file, and holds the two families the
// way the window does; every family and page a case should never reach stops the test
// where it is reached.
class FakeExportWindow final : public ExportContext {
 public:
  QMainWindow host;
  QStringList said;
  QStringList named;  // the names each sentence kept on the info line, before it
  QString message;
  PartOnSession part;
  QPointer<EngineSession> session;
  QString specFile;
  QString openPath;
  QStringList opened;
  QString revisionNote;
  ExportFamily exporting{*this};
  RevisionsFamily revising{*this};

  QMainWindow& Host() override { return host; }
  void SayRefused(const QString& what, const QString& reason) override { said << what + ": " + reason; }
  void ShowOnInfoLine(const QString& text) override { said << text; }
  void TipOnInfoLine(const QString&, const QString&) override { Reached("the info line's tip"); }
  void NameOnInfoLine(const QString& sentence, const QStringList& names) override {
    named << names.join(", ") + ": " + sentence;
  }
  QString& LastMessage() override { return message; }

  EngineSession* Session() const override { return session; }
  PartOnSession& PartInHand() override { return part; }
  History* TheHistory() const override { return nullptr; }
  QByteArray SpecBytes(const QJsonObject& spec) const override { return HandChainFamily::SpecBytes(spec); }
  QString HandSpecFile() const override { return specFile; }
  QString OpenPath() const override { return openPath; }
  void NoteWhatIsOpen(const QString& path, const QString&) override { opened << path; }
  void AskHandEdit(const QJsonObject&, std::function<void(const QJsonObject&)>) override { Reached("a hand edit"); }
  void AskPartSpec(const std::function<void()>&) override { Reached("the spec read back"); }
  void ClearHandRefusal() override { Reached("the hand's refusal"); }
  QString& RevisionNote() override { return revisionNote; }

  QString ProjectRoot() const override { return QString(); }
  bool ReopeningItems() const override { return false; }
  bool OpeningProjectItems() const override { return false; }

  void NoteKernelRow() override { Reached("the geometry row"); }
  void NoteToolRow() override { Reached("the tool row"); }
  void ShowHandInPanels() override { Reached("the panels"); }
  void RefreshNodeSaid() override { Reached("the held node"); }
  ViewportWidget* Viewport() const override { return nullptr; }
  SpecEditor* TheSpecEditor() const override { return nullptr; }
  Workspaces* TheWorkspaces() const override { return nullptr; }

  void AddToolRowService(const QString&, ToolRowService) override { Reached("the tool row's services"); }
  std::function<void(const QString&)> AfterHandExport() const override { Reached("the tool row's export"); }

  ProjectFamily& project() override { Reached("the project"); }
  RunsFamily& runs() override { Reached("the runs"); }
  TimelineFamily& timeline() override { Reached("the timeline"); }
  StepsFamily& steps() override { Reached("the steps"); }
  StudyFamily& study() override { Reached("the study"); }
  DocumentsFamily& docs() override { Reached("the documents"); }
  PartSessionFamily& partSession() override { Reached("the part session"); }
  ExportFamily& exporter() override { return exporting; }
  RevisionsFamily& revisions() override { return revising; }

 private:
  [[noreturn]] static void Reached(const char* what) { FamilyFakes::Reached("the export", what); }
};

using FamilyFakes::SessionWithoutChild;

const QJsonObject kFakeSpec{{"name", "bracket"}, {"solid", QJsonObject{{"kind", "box"}}}};

void WriteFakeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

bool SetModified(const QString& path, const QDateTime& when) {
  QFile file(path);
  return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

}  // namespace

class ExportFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Each refusal is said once under the part's name (or "part" for one without a name),
  // the export's callback never runs and the export is not taken as started.
  void anExportThatCannotRunSaysWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("held");  // 0 none, 1 ended with a reason, 2 alive
    QTest::addColumn<bool>("withSpec");
    QTest::addColumn<QString>("state");  // "", "busy" or "committing"
    QTest::addColumn<QString>("said");
    QTest::newRow("no session") << "bracket" << 0 << true << ""
                                << "Exporting bracket to STEP: No part open.";
    QTest::newRow("no name, no session") << "" << 0 << true << ""
                                         << "Exporting part to STEP: No part open.";
    QTest::newRow("session ended") << "bracket" << 1 << true << ""
                                   << "Exporting bracket to STEP: the kernel went away";
    QTest::newRow("spec not handed back yet")
        << "bracket" << 2 << false << "" << "Exporting bracket to STEP: Part not ready. Wait for the rebuild to finish.";
    QTest::newRow("an export running") << "bracket" << 2 << true << "busy"
                                       << "Exporting bracket to STEP: Export already running.";
    QTest::newRow("a revision building, no spec file of its own")
        << "bracket" << 2 << true << "committing" << "Exporting bracket to STEP: Export already running.";
  }

  void anExportThatCannotRunSaysWhy() {
    QFETCH(QString, name);
    QFETCH(int, held);
    QFETCH(bool, withSpec);
    QFETCH(QString, state);
    QFETCH(QString, said);
    FakeExportWindow window;
    window.part.name = name;
    if (withSpec) window.part.spec = kFakeSpec;
    window.part.committing = state == "committing";
    window.exporting.exportBusy = state == "busy";
    if (held > 0) window.session = SessionWithoutChild(&window.host, held == 2, "the kernel went away");

    bool handed = false;
    window.exporting.ExportHandPart([&handed](const QString&) { handed = true; });
    QCOMPARE(window.said, QStringList{said});
    QVERIFY(!handed);
    QCOMPARE(window.exporting.exportBusy, state == "busy");
    QVERIFY(window.message.isEmpty());
    QVERIFY(window.opened.isEmpty());
  }

  // The revisions adopt a STEP its build record vouches for as the export's own; the
  // export then hands it over without a build while the spec and the file are unchanged,
  // and holds no current export once either changed.
  void anAdoptedBuildIsTheExportWhileItFits_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("unchanged") << "";
    QTest::newRow("spec edited") << "spec";
    QTest::newRow("STEP rewritten") << "step";
    QTest::newRow("STEP gone") << "gone";
  }

  void anAdoptedBuildIsTheExportWhileItFits() {
    QFETCH(QString, change);
    QTemporaryDir folder;
    const QDir here(folder.path());
    const QString spec = here.absoluteFilePath("bracket.cadspec.json");
    const QString step = here.absoluteFilePath("bracket.step");
    WriteFakeFile(spec, QJsonDocument(kFakeSpec).toJson());
    WriteFakeFile(step, "ISO-10303-21;\nEND-ISO-10303-21;\n");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(SetModified(spec, now));
    QVERIFY(SetModified(step, now.addSecs(60)));
    QFile stepFile(step);
    QVERIFY(stepFile.open(QIODevice::ReadOnly));
    const QString sha =
        QString::fromLatin1(QCryptographicHash::hash(stepFile.readAll(), QCryptographicHash::Sha256).toHex());
    stepFile.close();
    WriteFakeFile(here.filePath("bracket.cadbuild.json"),
                  QJsonDocument(QJsonObject{{"step", QJsonObject{{"path", "bracket.step"}, {"sha256", sha}}}}).toJson());

    FakeExportWindow window;
    window.part.name = "bracket";
    window.part.spec = kFakeSpec;
    window.specFile = spec;
    window.session = SessionWithoutChild(&window.host, true);
    window.revising.AdoptBuiltStep();
    QCOMPARE(window.exporting.exportedStep, step);
    QCOMPARE(window.exporting.exportedStamp, StepStamp(step));

    if (change == "spec") window.part.spec["name"] = "plate";
    if (change == "step") {
      WriteFakeFile(step, "ISO-10303-21;\n/* another solid */\nEND-ISO-10303-21;\n");
      QVERIFY(SetModified(step, now.addSecs(120)));
    }
    if (change == "gone") QVERIFY(QFile::remove(step));
    QCOMPARE(window.exporting.HandExportCurrent(), change.isEmpty() ? step : QString());
    if (!change.isEmpty()) return;

    QStringList handed;
    window.exporting.ExportHandPart([&handed](const QString& path) { handed << path; });
    QCOMPARE(handed, QStringList{step});
    const QString unchanged = "bracket.step is up to date, so it was not written again";
    QCOMPARE(window.message, unchanged);
    QCOMPARE(window.said, QStringList{unchanged});
    QCOMPARE(window.named, QStringList{"bracket.step: " + unchanged});
    QCOMPARE(window.opened, QStringList{step});

    // Shown already, the file is not said to be open once more.
    window.openPath = step;
    window.exporting.ExportHandPart([&handed](const QString& path) { handed << path; });
    QCOMPARE(handed, (QStringList{step, step}));
    QCOMPARE(window.opened, QStringList{step});
  }

  // A part opened from a STEP file is held by that file until it is edited; a part
  // opened from a spec is held by no file before it is exported.
  void APartOpenedFromAStepIsThatFileUntilEdited_data() {
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("held");
    QTest::newRow("unedited") << "bracket.step" << "" << true;
    QTest::newRow("suffix in capitals") << "BRACKET.STP" << "" << true;
    QTest::newRow("edited") << "bracket.step" << "spec" << false;
    QTest::newRow("file gone") << "bracket.step" << "gone" << false;
    QTest::newRow("not loaded yet") << "bracket.step" << "unloaded" << false;
    QTest::newRow("opened from its spec") << "bracket.cadspec.json" << "" << false;
  }
  void APartOpenedFromAStepIsThatFileUntilEdited() {
    QFETCH(QString, opened);
    QFETCH(QString, change);
    QFETCH(bool, held);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).absoluteFilePath(opened);
    WriteFakeFile(file, opened.endsWith(".json") ? QJsonDocument(kFakeSpec).toJson() : "ISO-10303-21;\n");
    FakeExportWindow window;
    window.part.specFile = file;
    window.part.spec = kFakeSpec;
    window.part.loadedBytes = HandChainFamily::SpecBytes(kFakeSpec);
    if (change == "spec") window.part.spec["name"] = "plate";
    if (change == "gone") QVERIFY(QFile::remove(file));
    if (change == "unloaded") window.part.loadedBytes.clear();
    QCOMPARE(window.exporting.HandFileNow(), held ? file : QString());
  }
};

KESK_TEST(ExportFamilyTest)
#include "ExportFamilyTest.moc"

#include "KeskTest.h"

#include "common/FileNames.h"
#include "engine/EngineSession.h"
#include "geometry/Mesh.h"
#include "records/CadBuildRecord.h"
#include "window/MainWindow.h"
#include "window/documents/ExportFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Sets a stand-in switch for the sessions a test opens, and takes it back.
class ExportEnv {
 public:
  ExportEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  ~ExportEnv() { qunsetenv(name); }
  ExportEnv(const ExportEnv&) = delete;
  ExportEnv& operator=(const ExportEnv&) = delete;

 private:
  const char* name;
};

void WriteExportFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadExportFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The requests the stand-in took after the part was loaded, as JSON objects without ids.
QList<QJsonObject> ExportRequests(const QString& log) {
  QList<QJsonObject> out;
  for (const QByteArray& line : ReadExportFile(log).split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    QJsonObject request = QJsonDocument::fromJson(line).object();
    request.remove("id");
    out.append(request);
  }
  return out;
}

QStringList ExportOps(const QString& log) {
  QStringList ops;
  for (const QJsonObject& request : ExportRequests(log)) ops << request.value("op").toString();
  return ops;
}

// What a revision of bracket.cadspec.json says once it is built.
const QString kExportRebuilt = QString("bracket rebuilt. Volume: 1000 mm³");

const QJsonObject kExportSpec{{"name", "bracket"},
                              {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};

// Opens a part file on the stand-in and waits until the whole load chain is in; the
// request log starts empty afterwards.
// A STEP file the stand-in describes as one box of 20 x 10 x 5 mm.
const QByteArray kExportBoxStep =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 20 x 10 x 5 mm'),'2;1');\nENDSEC;\n"
    "DATA;\nENDSEC;\nEND-ISO-10303-21;\n";

bool OpenForExport(MainWindow& window, const QString& path, const QString& log) {
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  if (!loaded.wait(120000)) return false;
  QFile::remove(log);
  return !window.partInHand.spec.isEmpty();
}

// An edit that leaves the solid where it is: a part opened from its STEP file is that
// file until it is edited, and only an edited part has anything to export.
bool EditForExport(MainWindow& window) {
  MainWindow* w = &window;
  bool edited = false;
  window.handChain().AskHandEdit(QJsonObject{{"op", "part.set"}, {"address", "solid.atMm"}, {"value", "0, 0, 0"}},
                                 [w, &edited](const QJsonObject&) {
                                   w->handChain().AskPartSpec([&edited] { edited = true; });
                                 });
  return QTest::qWaitFor([&edited] { return edited; }, 20000) && window.exporter().HandFileNow().isEmpty();
}

}  // namespace

class MainWindowExportTest : public QObject {
  Q_OBJECT

 private slots:
  // A part with a spec file of its own exports as a revision of that file: the spec is
  // written back and built; a second export with nothing changed writes nothing and still
  // hands over the path; touching the STEP builds again.
  void ExportsOnceThenOnlyAfterTheFileChanged() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    const QString specPath = folder.filePath("bracket.cadspec.json");
    WriteExportFile(specPath, QJsonDocument(kExportSpec).toJson());
    MainWindow window;
    QVERIFY(OpenForExport(window, specPath, log));

    const QString step = QDir(folder.path()).absoluteFilePath("bracket.step");
    QStringList handed;
    window.exporter().ExportHandPart([&handed](const QString& path) { handed << path; });
    QCOMPARE(window.lastMessage, QString("Rebuilding bracket..."));
    QVERIFY(window.project().PartBeingWritten());
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage, kExportRebuilt, 60000);
    QCOMPARE(handed, QStringList{step});
    QVERIFY(!window.partInHand.committing);
    QVERIFY(ReadExportFile(step).startsWith("ISO-10303-21;"));
    QCOMPARE(QJsonDocument::fromJson(ReadExportFile(specPath)).object(), kExportSpec);
    QCOMPARE(window.partInHand.specFile, specPath);
    QCOMPARE(window.openPath, step);
    QCOMPARE(ExportOps(log), QStringList{"part.export"});

    window.openPath.clear();
    window.exporter().ExportHandPart([&handed](const QString& path) { handed << path; });
    QCOMPARE(window.lastMessage,
             QString("bracket.step is up to date, so it was not written again"));
    QCOMPARE(handed, (QStringList{step, step}));
    QCOMPARE(window.openPath, step);
    QCOMPARE(ExportOps(log), QStringList{"part.export"});

    // A STEP changed on disk is no longer the export it was.
    {
      QFile file(step);
      QVERIFY(file.open(QIODevice::Append));
      file.write("/* touched */\n");
    }
    window.exporter().ExportHandPart([&handed](const QString& path) { handed << path; });
    QTRY_COMPARE_WITH_TIMEOUT(handed.size(), 3, 60000);
    QCOMPARE(ExportOps(log), (QStringList{"part.export", "part.export"}));
    QCOMPARE(window.lastMessage, kExportRebuilt);
  }

  // Refused before anything is sent, each under the same title.
  void RefusesBeforeSending_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("said");
    QTest::newRow("no session") << "none" << "No part open.";
    QTest::newRow("no spec yet") << "not ready" << "Part not ready. Wait for the rebuild to finish.";
    QTest::newRow("export in flight") << "busy" << "Export already running.";
  }
  void RefusesBeforeSending() {
    QFETCH(QString, state);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    const QString specPath = folder.filePath("bracket.cadspec.json");
    WriteExportFile(specPath, QJsonDocument(kExportSpec).toJson());
    MainWindow window;
    if (state != "none") QVERIFY(OpenForExport(window, specPath, log));
    if (state == "not ready") window.partInHand.spec = QJsonObject();
    if (state == "busy") window.exporter().exportBusy = true;
    bool handed = false;
    window.exporter().ExportHandPart([&handed](const QString&) { handed = true; });
    QCOMPARE(window.lastMessage, said);
    QVERIFY(!handed);
    QVERIFY(ExportOps(log).isEmpty());
    QVERIFY(!QFileInfo::exists(folder.filePath("bracket.step")));
  }

  // An export never answered keeps the part counted as being written; a second waits for
  // it rather than sending another.
  void AnExportInFlightHoldsTheNext() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    ExportEnv silent("KESK_STANDIN_EXPORT_SILENT", "1");
    const QString specPath = folder.filePath("bracket.cadspec.json");
    WriteExportFile(specPath, QJsonDocument(kExportSpec).toJson());
    MainWindow window;
    QVERIFY(OpenForExport(window, specPath, log));
    window.exporter().ExportHandPart({});
    QTRY_COMPARE_WITH_TIMEOUT(ExportOps(log), QStringList{"part.export"}, 60000);
    QVERIFY(window.partInHand.committing);
    QVERIFY(window.project().PartBeingWritten());
    window.exporter().ExportHandPart({});
    QVERIFY(window.partInHand.commitAgain);
    QCOMPARE(window.lastMessage, QString("Rebuilding bracket..."));
    QCOMPARE(ExportOps(log), QStringList{"part.export"});
  }

  // A STEP the engine names outside the part's and the project's folders is not taken:
  // nothing is noted as open, no spec is written beside it, the continuation never runs.
  void StepOutsideTheFoldersIsNotTaken() {
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString log = folder.filePath("requests.log");
    const QString outside = elsewhere.filePath("bracket.step");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    ExportEnv away("KESK_STANDIN_EXPORT_OUTSIDE", outside.toUtf8());
    const QString specPath = folder.filePath("bracket.cadspec.json");
    WriteExportFile(specPath, QJsonDocument(kExportSpec).toJson());
    MainWindow window;
    window.projectRoot = folder.path();
    QVERIFY(OpenForExport(window, specPath, log));
    bool handed = false;
    window.exporter().ExportHandPart([&handed](const QString&) { handed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.committing, 60000);
    QCOMPARE(window.lastMessage,
             QString("bracket.cadspec.json holds the edit; the build was refused: %1 is not a file beside the spec")
                 .arg(outside));
    QVERIFY(!handed);
    QVERIFY(window.exporter().exportedStep.isEmpty());
    QVERIFY(window.openPath.isEmpty());
    QVERIFY(!QFileInfo::exists(elsewhere.filePath("bracket.cadspec.json")));
    QCOMPARE(window.partInHand.specFile, specPath);
  }

  // The second export of an unchanged part says so on the info line, naming its STEP,
  // and goes on saying it as the status bar is refreshed.
  void ASecondExportIsSaidOnTheInfoLine() {
    QTemporaryDir folder;
    const QString step = QDir(folder.path()).absoluteFilePath("plate.step");
    WriteExportFile(step, kExportBoxStep);
    MainWindow window;
    window.voice().infoLine->resize(1200, 20);
    window.projectRoot = folder.path();
    QVERIFY(OpenForExport(window, step, folder.filePath("requests.log")));
    QVERIFY(EditForExport(window));
    int handed = 0;
    window.exporter().ExportHandPart([&handed](const QString&) { ++handed; });
    QTRY_COMPARE_WITH_TIMEOUT(handed, 1, 60000);
    window.exporter().ExportHandPart([&handed](const QString&) { ++handed; });
    QCOMPARE(handed, 2);
    const QString said = "plate.step is up to date, so it was not written again";
    QCOMPARE(window.lastMessage, said);
    QCOMPARE(window.voice().personText, said);
    QCOMPARE(window.voice().infoLine->text(), said);
    window.voice().RefreshStatus();
    QCOMPARE(window.voice().infoLine->text(), said);
  }

  // The window's own uses of the part as a file (a study's faces, the drawing sheet) say
  // nothing of an export that did not happen, and still get the file.
  void AnExportForTheWindowsOwnUseSaysNothing() {
    QTemporaryDir folder;
    const QString step = QDir(folder.path()).absoluteFilePath("plate.step");
    WriteExportFile(step, kExportBoxStep);
    MainWindow window;
    window.voice().infoLine->resize(1200, 20);
    window.projectRoot = folder.path();
    QVERIFY(OpenForExport(window, step, folder.filePath("requests.log")));
    QVERIFY(EditForExport(window));
    QStringList handed;
    window.exporter().ExportHandPart([&handed](const QString& path) { handed << path; });
    QTRY_COMPARE_WITH_TIMEOUT(handed.size(), 1, 60000);
    const QString saved = window.lastMessage;
    QVERIFY2(saved.startsWith("Saved plate"), qPrintable(saved));
    window.openPath.clear();
    window.exporter().ExportHandPart([&handed](const QString& path) { handed << path; },
                                     ExportFamily::Asked::ForUse);
    QCOMPARE(handed, (QStringList{step, step}));
    QCOMPARE(window.openPath, step);
    QCOMPARE(window.lastMessage, saved);
    window.voice().RefreshStatus();
    QCOMPARE(window.voice().infoLine->text(), saved);
  }

  // A spec beside the STEP that is not the part's own file is someone else's history:
  // the STEP is exported, the spec left whole and the outcome says so.
  void AnotherPartsSpecBesideIsLeftWhole() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    const QString step = QDir(folder.path()).absoluteFilePath("plate.step");
    WriteExportFile(step, kExportBoxStep);
    const QByteArray foreign = "{\n  \"name\": \"plate\", \"kept\": \"by hand\"\n}\n";
    WriteExportFile(folder.filePath("plate.cadspec.json"), foreign);
    MainWindow window;
    window.projectRoot = folder.path();
    QVERIFY(OpenForExport(window, step, log));
    QVERIFY(EditForExport(window));
    const int itemsBefore = window.project().workingSet.items.size();
    QStringList handed;
    window.exporter().ExportHandPart([&handed](const QString& path) { handed << path; });
    QTRY_COMPARE_WITH_TIMEOUT(handed, QStringList{step}, 60000);
    QCOMPARE(window.lastMessage, QString("Saved plate as a solid only; its history was not kept: plate.cadspec.json "
                                         "already holds the spec of another part and was left as it was"));
    QCOMPARE(ReadExportFile(folder.filePath("plate.cadspec.json")), foreign);
    QCOMPARE(window.partInHand.specFile, step);
    QCOMPARE(window.project().workingSet.items.size(), itemsBefore);
    QCOMPARE(window.openPath, step);
  }

  // What the export leaves says what the part in hand says: the build record measures the
  // solid the Properties panel shows, the STL is that solid, and the sentence and the
  // title's mark agree that the project now holds unsaved changes until it is saved.
  void ExportAgreesWithThePartAndTheTitle() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    const QString step = QDir(folder.path()).absoluteFilePath("plate.step");
    WriteExportFile(step, kExportBoxStep);
    MainWindow window;
    window.projectRoot = folder.path();
    QVERIFY(OpenForExport(window, step, log));
    QVERIFY(!window.isWindowModified());
    QVERIFY(EditForExport(window));
    bool handed = false;
    window.exporter().ExportHandPart([&handed](const QString&) { handed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(handed, 60000);
    QCOMPARE(window.lastMessage,
             QString("Saved plate; the project %1 has unsaved changes").arg(QDir(folder.path()).dirName()));
    QVERIFY(window.isWindowModified());

    const QJsonObject shown = window.partInHand.lastAnswer.value("measured").toObject();
    QCOMPARE(shown.value("solids").toInt(), 1);
    CadBuildRecord record;
    QString why;
    QVERIFY2(ReadCadBuildRecord(QJsonDocument::fromJson(ReadExportFile(folder.filePath("plate.cadbuild.json"))).object(),
                                record, why),
             qPrintable(why));
    QCOMPARE(record.solids, 1);
    QVERIFY(record.closed);
    QVERIFY(record.hasVolume && record.hasArea && record.hasSize);
    QCOMPARE(record.volumeMm3, shown.value("volumeMm3").toDouble());
    QCOMPARE(record.areaMm2, shown.value("areaMm2").toDouble());
    Mesh mesh;
    std::string unread;
    QVERIFY2(LoadMeshFromSTL(QFile::encodeName(folder.filePath(record.stlPath)).toStdString(), mesh, unread),
             unread.c_str());
    QCOMPARE(mesh.vertices.size(), size_t(36));
    QCOMPARE(double(mesh.boxMax.x - mesh.boxMin.x), record.sizeMm[0]);
    QCOMPARE(double(mesh.boxMax.z - mesh.boxMin.z), record.sizeMm[2]);

    QVERIFY2(window.projectLife().SaveProjectAs(folder.filePath("desk.keskproj.json"), why), qPrintable(why));
    QVERIFY(!window.isWindowModified());
  }

  // In a project the export is recorded with the STL, the spec, the build record and the STEP.
  void RecordsTheFilesInTheProject() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    const QString specPath = folder.filePath("bracket.cadspec.json");
    WriteExportFile(specPath, QJsonDocument(kExportSpec).toJson());
    MainWindow window;
    window.projectRoot = folder.path();
    QVERIFY(OpenForExport(window, specPath, log));
    window.exporter().ExportHandPart({});
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage, kExportRebuilt, 60000);
    const int at = window.project().workingSet.IndexOf("part:bracket");
    QVERIFY(at >= 0);
    const ProjectItem& item = window.project().workingSet.items.at(at);
    const QDir dir(folder.path());
    QCOMPARE(item.path, window.project().workingSet.Stow(dir.absoluteFilePath("bracket.stl")));
    QCOMPARE(item.spec, window.project().workingSet.Stow(specPath));
    QCOMPARE(item.record, window.project().workingSet.Stow(dir.absoluteFilePath("bracket.cadbuild.json")));
    QCOMPARE(item.solid, window.project().workingSet.Stow(dir.absoluteFilePath("bracket.step")));
    QCOMPARE(item.producedBy, QString("cad build"));
    QCOMPARE(item.engine, QString("Kesk stand-in engine"));
  }

  // The name typed in the Export STEP dialog: unchanged or blank exports at once; a new one
  // is given to the part first; one that cannot be a file name is refused unsent.
  void TypedNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("file");
    QTest::newRow("unchanged") << "bracket" << QStringList{"part.export"} << "bracket.step";
    QTest::newRow("only spaces") << "   " << QStringList{"part.export"} << "bracket.step";
    QTest::newRow("new name") << "  housing " << QStringList{"part.set", "part.spec", "part.export"}
                              << "housing.step";
    QTest::newRow("a path") << "../housing" << QStringList{} << "";
    QTest::newRow("an option") << "-housing" << QStringList{} << "";
  }
  void TypedNames() {
    QFETCH(QString, typed);
    QFETCH(QStringList, ops);
    QFETCH(QString, file);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    const QString specPath = folder.filePath("bracket.cadspec.json");
    WriteExportFile(specPath, QJsonDocument(kExportSpec).toJson());
    MainWindow window;
    QVERIFY(OpenForExport(window, specPath, log));
    window.exporter().exportedStep = "/earlier/bracket.step";
    window.exporter().ExportHandPartNamed(typed);
    if (file.isEmpty()) {
      QString why;
      QVERIFY(!FileNameIsSafe(typed.trimmed(), why));
      QCOMPARE(window.lastMessage, why);
      QVERIFY(ExportOps(log).isEmpty());
      QCOMPARE(window.partInHand.spec, kExportSpec);
      return;
    }
    const QString name = QFileInfo(file).completeBaseName();
    // The same name is a revision of the part's spec file; a new one exports it anew.
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage,
                              name == "bracket" ? kExportRebuilt : QString("Saved %1").arg(name), 60000);
    QCOMPARE(ExportOps(log), ops);
    if (ops.first() == "part.set")
      QCOMPARE(ExportRequests(log).first(),
               (QJsonObject{{"op", "part.set"}, {"address", "name"}, {"value", "housing"}}));
    QCOMPARE(window.partInHand.name, name);
    QCOMPARE(window.exporter().exportedStep, QDir(folder.path()).absoluteFilePath(file));
    QCOMPARE(window.partInHand.specFile, QDir(folder.path()).absoluteFilePath(name + ".cadspec.json"));
  }

  // The dialog offers the part's name and hands the typed one on.
  void DialogTakesTheTypedName() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    const QString specPath = folder.filePath("bracket.cadspec.json");
    WriteExportFile(specPath, QJsonDocument(kExportSpec).toJson());
    MainWindow window;
    QVERIFY(OpenForExport(window, specPath, log));
    QString offered;
    QTimer::singleShot(0, &window, [&offered] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      for (auto* edit : dialog->findChildren<QLineEdit*>()) {
        if (edit->property("handId").toString() != "export-step.name") continue;
        offered = edit->text();
        edit->setText("housing");
      }
      auto* box = dialog->findChild<QDialogButtonBox*>();
      if (box) box->button(QDialogButtonBox::Ok)->click();
    });
    window.exporter().ExportHandPartByHand();
    QCOMPARE(offered, QString("bracket"));
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage, QString("Saved housing"), 60000);
    QVERIFY(QFileInfo::exists(folder.filePath("housing.step")));
  }

  // Entering a study workspace exports the part in hand only when nothing is open yet.
  void StudyWorkspaceExportsWhenNothingIsOpen_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("exports");
    QTest::addColumn<bool>("laidOut");
    QTest::newRow("strength") << "Strength" << "" << true << true;
    QTest::newRow("thermal") << "Thermal" << "" << true << true;
    QTest::newRow("thermal, a STEP open") << "Thermal" << "/parts/bracket.step" << false << true;
    QTest::newRow("another workspace") << "Modeling" << "" << false << true;
    // A window not shown yet stands on no workspace: the study gets the part when its
    // workspace is first laid out.
    QTest::newRow("strength, not laid out yet") << "Strength" << "" << false << false;
  }
  void StudyWorkspaceExportsWhenNothingIsOpen() {
    QFETCH(QString, workspace);
    QFETCH(QString, open);
    QFETCH(bool, exports);
    QFETCH(bool, laidOut);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    ExportEnv logging("KESK_STANDIN_LOG", log.toUtf8());
    const QString specPath = folder.filePath("bracket.cadspec.json");
    WriteExportFile(specPath, QJsonDocument(kExportSpec).toJson());
    MainWindow window;
    QVERIFY(window.workspacesSide().workspaces);
    QVERIFY(OpenForExport(window, specPath, log));
    window.openPath = open;
    // Standing on the workspace, as a window shown has laid it out.
    window.workspacesSide().workspaces->started = laidOut;
    window.workspacesSide().workspaces->current = workspace;
    window.lastMessage.clear();
    window.exporter().ExportForStudyWhenNeeded();
    if (!exports) {
      QVERIFY(window.lastMessage.isEmpty());
      QVERIFY(!window.exporter().exportBusy);
      return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage, kExportRebuilt, 60000);
    QCOMPARE(ExportOps(log), QStringList{"part.export"});
  }

  void SpecFileForStepKeepsInnerDots_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("spec");
    QTest::newRow("plain") << "/parts/bracket.step" << "bracket.cadspec.json";
    QTest::newRow("inner dot") << "plate.thin.step" << "plate.thin.cadspec.json";
  }
  void SpecFileForStepKeepsInnerDots() {
    QFETCH(QString, step);
    QFETCH(QString, spec);
    QCOMPARE(ExportFamily::SpecFileForStep(step), spec);
  }
};

KESK_TEST(MainWindowExportTest)
#include "MainWindowExportTest.moc"

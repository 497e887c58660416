// File > Save As into another folder gives a project that opens whole from there: the
// part and its study go with the project file, the folder left keeps its own files,
// and the window goes on working where the project now is. It is a save, not an
// opening: the person's tabs stay open on the saved copies with their Undo. Opening
// another project says, in its question, which tabs it closes.

#include "KeskTest.h"

#include "DocumentsTestKit.h"

#include "commands/Feedback.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/StepsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {

const QString kSaveAsPart = QStringLiteral("Part2");

QByteArray SaveAsRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SaveAsWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString SaveAsExport(MainWindow& window) {
  QString written;
  window.exporter().ExportHandPart([&written](const QString& path) { written = path; });
  return QTest::qWaitFor([&written] { return !written.isEmpty(); }, 60000) ? written : QString();
}

QStringList SaveAsTabs(MainWindow& window) {
  QStringList titles;
  for (const OpenDocument& document : window.docs().documents) titles << document.title;
  return titles;
}

QJsonArray SaveAsSize(MainWindow& window) {
  return window.partInHand.spec.value("solid").toObject().value("sizeMm").toArray();
}

bool SaveAsSaid(MainWindow& window, const QString& start) {
  for (const Feedback::Entry& entry : Feedback::For(&window)->entries)
    if (entry.text.startsWith(start)) return true;
  return false;
}

// A window on the project in start with one part drawn and edited once: a box 20 by 10
// by 5 made 30 by 10 by 5, written to its files.
bool SaveAsDrawn(MainWindow& window, const QString& start) {
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.projectLife().LoadProject(start);
  if (!loaded.wait(60000)) return false;
  window.partSession().OpenEmptySession(start, "block");
  QString why;
  if (!window.bodies().PlaceBody(QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}, why)) return false;
  if (!QTest::qWaitFor([&] { return window.session && window.session->alive && !window.partInHand.subshapes.isEmpty(); },
                       60000))
    return false;
  bool edited = false;
  window.handChain().AskHandEdit(
      QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "30, 10, 5"}},
      [&edited](const QJsonObject&) { edited = true; });
  if (!QTest::qWaitFor([&edited] { return edited; }, 60000)) return false;
  window.handChain().AskPartSpec({});
  if (!QTest::qWaitFor([&] { return SaveAsSize(window) == QJsonArray{30, 10, 5}; }, 60000)) return false;
  return !SaveAsExport(window).isEmpty();
}


}  // namespace

class MainWindowSaveAsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanup() { Engine::SetProjectRoot(QString()); }

  // A material given to the saved part in its study makes the part differ from its
  // files: its tab and the title are marked alike.
  void aMaterialGivenAfterASaveMarksTheTabAndTheTitle() {
    QTemporaryDir root;
    const QString folder = root.filePath("Plate");
    QVERIFY(QDir().mkpath(folder));
    MainWindow w;
    QVERIFY(DocumentsTestKit::ShowOnProject(w, folder));
    QString why;
    QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder, kSaveAsPart, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, QDir(folder).filePath("Plate.keskproj.json")));
    QTRY_VERIFY_WITH_TIMEOUT(w.partSession().EngineIdle(), 60000);
    const int tab = w.docs().CurrentDocument();
    QVERIFY(!w.docs().documentTabs->Unsaved(tab));
    QVERIFY(!w.isWindowModified());
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(!w.exporter().exportBusy, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->UsableMaterials().contains("Steel-S235"), 60000);
    panel->MaterialForBody(0, "Steel-S235");
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("material").toString(), QString("Steel-S235"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(w.partSession().EngineIdle(), 60000);
    QVERIFY2(w.docs().documentTabs->Unsaved(tab), qPrintable(w.docs().DocumentsSaid().join(" | ")));
    QVERIFY(w.isWindowModified());
    // Saved, both marks go together.
    QVERIFY(DocumentsTestKit::SavedWhole(w, QDir(folder).filePath("Plate.keskproj.json")));
    QTRY_VERIFY_WITH_TIMEOUT(w.partSession().EngineIdle(), 60000);
    QVERIFY2(!w.docs().documentTabs->Unsaved(tab), qPrintable(w.docs().DocumentsSaid().join(" | ")));
    QVERIFY(!w.isWindowModified());
  }

  void aProjectSavedIntoAnotherFolderOpensWholeThere() {
    QTemporaryDir root;
    const QString untitled = root.filePath("Kesk Projects/Untitled 2");
    const QString day = root.filePath("work/Day");
    QVERIFY(QDir().mkpath(untitled));
    QVERIFY(QDir().mkpath(day));
    const QString dayFile = QDir(day).filePath("Day.keskproj.json");
    QStringList solvedRows;
    {
      MainWindow w;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, untitled));
      // A part drawn in the window, studied on a face held and a face pushed.
      QString why;
      QVERIFY2(DocumentsTestKit::DrawBoxPart(w, untitled, kSaveAsPart, why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
      w.workspacesSide().SetWorkspace("Strength");
      StudyPanel* panel = w.study().studyPanel;
      QVERIFY(panel);
      // The study takes the part as its file holds it, written as the workspace opens.
      QTRY_VERIFY_WITH_TIMEOUT(!w.exporter().exportBusy, 60000);
      DocumentsTestKit::HoldAndPushBox(w, *panel);
      if (QTest::currentTestFailed()) return;
      DocumentsTestKit::SolveInSteel(*panel);
      if (QTest::currentTestFailed()) return;
      solvedRows = panel->StepsView()->Results();
      // Each time the study tells of its set-up, the one kept beside the part still holds
      // the support and the load: faces still being found again are no removal of them.
      QStringList lost;
      QObject::connect(panel, &StudyPanel::SetupChanged, &w, [panel, &lost] {
        if (panel->SubjectPath().isEmpty()) return;
        QFile kept(QFileInfo(panel->SubjectPath()).absoluteDir().filePath(kSaveAsPart + ".study.json"));
        if (!kept.open(QIODevice::ReadOnly)) return;
        const QJsonObject spec = QJsonDocument::fromJson(kept.readAll()).object();
        for (const char* key : {"restraint", "load"})
          if (!spec.contains(QLatin1String(key))) lost << kept.fileName() + ": " + key;
      });

      // Save As into the other folder, as File > Save As does with the path chosen.
      QVERIFY(DocumentsTestKit::SavedWhole(w, dayFile));
      QCOMPARE(w.lastMessage, QString("Saved Day in %1").arg(QDir::cleanPath(day)));
      // The part, its siblings and its study are in the new folder; the untitled scratch
      // they were made in went with them, leaving no second copy.
      for (const QString& name : {kSaveAsPart + ".cadspec.json", kSaveAsPart + ".step", kSaveAsPart + ".stl",
                                  kSaveAsPart + ".study.json", kSaveAsPart + ".cadstress.json"})
        QVERIFY2(QFileInfo(QDir(day).filePath(name)).isFile(), qPrintable(name));
      QVERIFY(!QFileInfo::exists(untitled));
      // The window works where the project now is: what the engine writes next goes there.
      QTRY_COMPARE_WITH_TIMEOUT(w.projectRoot, day, 60000);
      QCOMPARE(w.project().workingSet.path, dayFile);
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w) && QDir::cleanPath(w.session->folder) == day,
                               60000);
      QCOMPARE(w.partInHand.name, kSaveAsPart);
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying() && panel->FacesOf("restraint").size() == 1,
                               120000);
      QVERIFY2(lost.isEmpty(), qPrintable(lost.join(" | ")));
    }

    // The window started again on the saved project: the part open, its study there.
    MainWindow again;
    again.nobodyHere = true;
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(dayFile, why), qPrintable(why));
    QVERIFY(again.project().workingSet.CheckAgainstDisk().isEmpty());
    const ProjectItem* item = again.project().workingSet.Find("part:" + kSaveAsPart);
    QVERIFY(item);
    QCOMPARE(item->spec, kSaveAsPart + ".cadspec.json");
    QCOMPARE(item->solid, kSaveAsPart + ".step");
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(again), 60000);
    QCOMPARE(again.partInHand.name, kSaveAsPart);
    QCOMPARE(QDir::cleanPath(again.session->folder), day);
    StudyPanel* study = nullptr;
    DocumentsTestKit::StudyCameBackSolved(again, solvedRows, study);
  }

  // Saved into another folder while an edit of its part is still on its way, the project
  // waits for the engine's answer, writes the part as it then stands, and opens there with
  // the part on its session: opened at once, the part's tab could not be put back.
  void aSaveElsewhereWaitsForAnEditOnItsWay() {
    // Every answer comes late, as on a busy machine.
    KeskTest::Env late("KESK_STANDIN_ANSWER_MS", "400");
    QTemporaryDir root;
    const QString from = root.filePath("From");
    const QString to = root.filePath("To");
    QVERIFY(QDir().mkpath(from));
    QVERIFY(QDir().mkpath(to));
    MainWindow w;
    QVERIFY(DocumentsTestKit::ShowOnProject(w, from));
    QString why;
    QVERIFY2(DocumentsTestKit::DrawBoxPart(w, from, kSaveAsPart, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, QDir(from).filePath("From.keskproj.json")));
    QTRY_VERIFY_WITH_TIMEOUT(w.session->waiting.isEmpty(), 60000);
    QVERIFY2(w.bodies().PlaceBody(QJsonObject{{"kind", "box"},
                                              {"sizeMm", QJsonArray{10, 10, 10}},
                                              {"atMm", QJsonArray{0, 0, 8}}},
                                  why),
             qPrintable(why));
    QVERIFY(!w.session->waiting.isEmpty());
    QVERIFY(DocumentsTestKit::SavedWhole(w, QDir(to).filePath("To.keskproj.json")));
    QTRY_COMPARE_WITH_TIMEOUT(w.projectRoot, to, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w) && QDir::cleanPath(w.session->folder) == to, 60000);
  }

  // The recent tile of the project open already, none of whose items could be shown,
  // says why rather than bring forward nothing.
  void theOpenProjectShowingNothingSaysWhy() {
    QTemporaryDir root;
    const QString folder = root.filePath("Day");
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath("Day.keskproj.json");
    Project written;
    written.name = "Day";
    ProjectItem part;
    part.name = kSaveAsPart;
    part.kind = "part";
    part.path = root.filePath("Untitled 2/Part2.stl");
    written.Add(part);
    written.open = part.key();
    QString why;
    QVERIFY2(written.Write(file, "test", why), qPrintable(why));

    MainWindow w;
    w.nobodyHere = true;
    QVERIFY2(w.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QVERIFY(w.docs().documents.isEmpty());
    QVERIFY(!w.projectLife().OpenProjectFile(file, why));
    QCOMPARE(why, QString("Nothing of Day can be shown: %1 leads out of the folder that holds it, so it "
                          "was not opened")
                      .arg(root.filePath("Untitled 2/Part2.stl")));
  }

  void saveAsKeepsTheTabsAndTheirUndo_data() {
    QTest::addColumn<QString>("there");
    QTest::addColumn<bool>("savedBefore");
    QTest::newRow("into an empty folder") << "empty" << false;
    QTest::newRow("into a folder not made yet") << "absent" << false;
    // Its items are kept relative to the folder it was saved in, which stays behind.
    QTest::newRow("a project saved before in its own folder") << "absent" << true;
  }
  void saveAsKeepsTheTabsAndTheirUndo() {
    QFETCH(QString, there);
    QFETCH(bool, savedBefore);
    QTemporaryDir dir;
    const QString start = dir.filePath(savedBefore ? "Day" : "Untitled");
    QVERIFY(QDir().mkpath(start));
    const QString bench = dir.filePath("Bench");
    if (there == QLatin1String("empty")) QVERIFY(QDir().mkpath(bench));
    MainWindow window;
    window.nobodyHere = true;
    QVERIFY(SaveAsDrawn(window, start));
    // The folder a project was saved in is the person's: what it holds stays as it was.
    QMap<QString, QByteArray> left;
    if (savedBefore) {
      QVERIFY(DocumentsTestKit::SavedWhole(window, QDir(start).filePath("Day.keskproj.json")));
      QTRY_VERIFY_WITH_TIMEOUT(window.partSession().EngineIdle(), 60000);
      for (const QFileInfo& kept : QDir(start).entryInfoList(QDir::Files | QDir::Hidden))
        left.insert(kept.fileName(), SaveAsRead(kept.absoluteFilePath()));
      QVERIFY(left.contains("Day.keskproj.json"));
    }
    const QStringList tabs = SaveAsTabs(window);
    QVERIFY(!tabs.isEmpty());
    const QString undo = window.steps().UndoTitleNow();
    QVERIFY(!undo.isEmpty());

    const QString file = QDir(bench).filePath("Bench.keskproj.json");
    QString why;
    QVERIFY(DocumentsTestKit::SavedWhole(window, file));
    QCOMPARE(window.projectRoot, bench);
    QCOMPARE(window.project().workingSet.path, file);
    QCOMPARE(SaveAsTabs(window), tabs);
    QCOMPARE(window.steps().UndoTitleNow(), undo);
    QVERIFY(!window.project().unsaved);
    QVERIFY(!SaveAsSaid(window, "Closed the tab"));
    Project saved;
    QVERIFY2(saved.Read(file, why), qPrintable(why));
    QVERIFY(!saved.items.isEmpty());
    for (const ProjectItem& item : saved.items)
      for (const QString& kept : {item.path, item.spec, item.solid, item.record})
        if (!kept.isEmpty()) QVERIFY2(QFileInfo(saved.Resolve(kept)).absolutePath() == bench, qPrintable(kept));

    // Undo takes back the last edit, on the part where it now is; what is written next
    // goes into the saved project only.
    QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
    window.handChain().AskPartSpec({});
    QTRY_COMPARE_WITH_TIMEOUT(SaveAsSize(window), (QJsonArray{20, 10, 5}), 60000);
    const QString written = SaveAsExport(window);
    QVERIFY2(!written.isEmpty(), qPrintable(window.lastMessage));
    QCOMPARE(QFileInfo(written).absolutePath(), bench);
    if (!savedBefore) {
      // The untitled scratch went whole to the saved project: no second copy stays behind.
      QVERIFY(!QFileInfo::exists(start));
      return;
    }
    QMap<QString, QByteArray> now;
    for (const QFileInfo& kept : QDir(start).entryInfoList(QDir::Files | QDir::Hidden))
      now.insert(kept.fileName(), SaveAsRead(kept.absoluteFilePath()));
    QCOMPARE(now.keys(), left.keys());
    for (auto file = left.cbegin(); file != left.cend(); ++file)
      QVERIFY2(now.value(file.key()) == file.value(), qPrintable(file.key()));
  }

  // Saved into a folder that holds something already, the project's files are copied in
  // beside it. The untitled folder the work began in is no second home for the part: what
  // was copied out of it, and what the window wrote there for it, go with the save; a
  // file of the person's keeps the folder, holding that file alone.
  void saveAsNeverTakesOverAFolderInUse_data() {
    QTest::addColumn<bool>("ownFile");
    QTest::newRow("nothing else in the untitled folder") << false;
    QTest::newRow("a file of the person's in it") << true;
  }
  void saveAsNeverTakesOverAFolderInUse() {
    QFETCH(bool, ownFile);
    QTemporaryDir dir;
    const QString start = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(start));
    const QString bench = dir.filePath("Bench");
    QVERIFY(QDir().mkpath(bench));
    QVERIFY(SaveAsWrite(QDir(bench).filePath("notes.txt"), "kept"));
    MainWindow window;
    window.nobodyHere = true;
    QVERIFY(SaveAsDrawn(window, start));
    if (ownFile) QVERIFY(SaveAsWrite(QDir(start).filePath("sizes.txt"), "mine"));
    QTRY_VERIFY_WITH_TIMEOUT(window.partSession().EngineIdle(), 60000);
    const QStringList before = QDir(start).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(before.contains("block.preview.stl"), qPrintable(before.join(", ")));
    const QString file = QDir(bench).filePath("Bench.keskproj.json");
    QString why;
    QVERIFY2(window.projectLife().SaveProjectAs(file, why), qPrintable(why));
    QVERIFY(QFileInfo(file).isFile());
    QCOMPARE(SaveAsRead(QDir(bench).filePath("notes.txt")), QByteArray("kept"));
    QVERIFY(QFileInfo(QDir(bench).filePath("block.cadspec.json")).isFile());
    QCOMPARE(window.projectRoot, bench);
    if (!ownFile) {
      QTRY_VERIFY2_WITH_TIMEOUT(!QFileInfo::exists(start),
                                qPrintable(QDir(start).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                                 QDir::Hidden).join(", ")),
                                60000);
      return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(QDir(start).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                              QStringList{"sizes.txt"}, 60000);
    QCOMPARE(SaveAsRead(QDir(start).filePath("sizes.txt")), QByteArray("mine"));
  }

  void openingAnotherProjectNamesTheTabsItCloses_data() {
    QTest::addColumn<bool>("another");
    QTest::addColumn<bool>("scan");  // a scan open beside the part, whose tab says it is one
    QTest::newRow("another folder") << true << false;
    QTest::newRow("the same folder") << false << false;
    QTest::newRow("another folder, a scan among the tabs") << true << true;
  }
  void openingAnotherProjectNamesTheTabsItCloses() {
    QFETCH(bool, another);
    QFETCH(bool, scan);
    QTemporaryDir dir;
    const QString start = dir.filePath("Bench");
    const QString other = dir.filePath("con-rod");
    QVERIFY(QDir().mkpath(start));
    QVERIFY(QDir().mkpath(other));
    MainWindow window;
    QVERIFY(SaveAsDrawn(window, start));
    if (scan) {
      QVERIFY(SaveAsWrite(QDir(start).filePath("dome.obj"), "v 0 0 0\n"));
      QString why;
      QVERIFY2(window.docs().BeginDocument("scan", "dome.obj", QDir(start).filePath("dome.obj"), why), qPrintable(why));
    }
    // The tabs as their buttons name them, without the mark of unsaved work.
    QStringList named;
    for (int tab = 1; tab < window.docs().documentTabs->Count(); ++tab)
      named << window.docs().documentTabs->tabs.at(tab).button->text().remove(QLatin1Char('*'));
    QCOMPARE(named.size(), int(window.docs().documents.size()));
    if (scan) QVERIFY2(named.contains("dome.obj scan"), qPrintable(named.join(", ")));
    const QStringList tabs = SaveAsTabs(window);
    QVERIFY(!tabs.isEmpty());
    window.project().unsaved = true;
    QString said;
    QTimer::singleShot(0, &window, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->objectName() != QLatin1String("UnsavedWorkBox")) return;
      said = box->informativeText();
      box->button(QMessageBox::Cancel)->click();
    });
    window.projectLife().LoadProject(another ? other : start);
    QVERIFY(!said.isEmpty());
    const QString closes = QString("Opening con-rod closes this project's %1 %2; Cancel keeps %3 open.")
                               .arg(named.size() == 1 ? "tab" : "tabs",
                                    named.size() == 1 ? named.first()
                                                      : named.mid(0, named.size() - 1).join(", ") + " and " +
                                                            named.last(),
                                    named.size() == 1 ? "it" : "them");
    QVERIFY2(said.contains(closes) == another, qPrintable(said));
    QVERIFY(!said.contains("closes this project's") || another);
    // Cancelled, the project and its tabs stay.
    QCOMPARE(window.projectRoot, start);
    QCOMPARE(SaveAsTabs(window), tabs);
  }
};

KESK_GL_TEST(MainWindowSaveAsTest)
#include "MainWindowSaveAsTest.moc"

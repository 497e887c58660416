#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "SketchTestKit.h"

#include "common/Preferences.h"
#include "engine/EngineSession.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A file as the disk holds it: a write in place moves its modification time, a write
// through a renamed copy gives it another inode.
struct ReopenStamp {
  ino_t inode = 0;
  qint64 seconds = 0;
  qint64 nanoseconds = 0;
  bool operator==(const ReopenStamp&) const = default;
};

ReopenStamp ReopenStampOf(const QString& path) {
  struct stat said {};
  if (::stat(QFile::encodeName(path).constData(), &said) != 0) return {};
  return {said.st_ino, qint64(said.st_mtim.tv_sec), qint64(said.st_mtim.tv_nsec)};
}

// The tabs whose part is marked with edits no file holds, by title.
QStringList ReopenMarkedTabs(const MainWindow& w) {
  QStringList marked;
  const DocumentTabs* tabs = w.docs().documentTabs;
  for (int tab = 1; tabs && tab < tabs->Count(); ++tab)
    if (tabs->Unsaved(tab)) marked << tabs->Title(tab);
  return marked;
}

// A 70 x 28 mm rectangle on XY, finished as the profile of the part's next extrusion.
void ReopenFinishARectangle(MainWindow& w) {
  QString why;
  QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
  SketchDrawLine(w, -35, -14, 35, -14);
  SketchDrawLine(w, 35, -14, 35, 14);
  SketchDrawLine(w, 35, 14, -35, 14);
  SketchDrawLine(w, -35, 14, -35, -14);
  w.sketch().FinishSketch(true);
  QVERIFY(!w.sketch().SketchOpen());
}

// The faces a thermal study file holds at and heats, as "held | heated".
QString ReopenPlacesKept(const QString& kept) {
  QFile file(kept);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("no file");
  const QJsonObject study = QJsonDocument::fromJson(file.readAll()).object();
  const QJsonArray held = study.value("holds").toArray().at(0).toObject().value("faces").toArray();
  const QJsonArray heated = study.value("power").toObject().value("faces").toArray();
  return held.at(0).toString() + " | " + heated.at(0).toString();
}

// The plate's -z face picked and held at 80 degrees and 10 W put into its +x face, in
// steel, solved in the Thermal workspace as a person does it; kept takes the study file
// beside the plate, places the faces picked as its file names them.
void ReopenSolveThePlateWarm(MainWindow& w, QString& kept, QString& places) {
  DocumentsTestKit::SolvePlateHeatWarm(w);
  if (QTest::currentTestFailed()) return;
  ThermalPanel* heat = w.study().thermalPanel.Get();
  kept = QFileInfo(heat->SubjectPath()).absoluteDir().filePath(heat->PlanNow().name + ".thermalstudy.json");
  places = heat->PickedFor(0).token + " | " + heat->PickedFor(1).token;
  QTRY_COMPARE_WITH_TIMEOUT(ReopenPlacesKept(kept), places, 60000);
}

QByteArray DiscardedBytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// The way out's Unsaved Work question, answered Discard as a person answers it.
bool DiscardedAnswered(MainWindow& w, QString* said = nullptr) {
  w.nobodyHere = false;
  bool asked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &poll, [&asked, said] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    asked = true;
    if (said) *said = box->informativeText();
    box->button(QMessageBox::Discard)->click();
  });
  poll.start(10);
  const bool left = w.projectLife().KeepWorkFirst();
  w.nobodyHere = true;
  return left && asked;
}

// Every file below the folder by its path there, with what it holds; but the engine's
// review of the folder, which the opening asks for and the engine writes again whenever
// it finds otherwise than the last.
QMap<QString, QByteArray> ReopenFilesIn(const QString& folder) {
  QMap<QString, QByteArray> held;
  QDirIterator each(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (each.hasNext()) {
    const QString path = each.next();
    if (path.endsWith(".review.json")) continue;
    QFile file(path);
    held.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "<unread>");
  }
  return held;
}

// The paths whose bytes differ between two readings of a folder, or that only one holds.
QStringList ReopenFilesDiffering(const QMap<QString, QByteArray>& was, const QMap<QString, QByteArray>& is) {
  QStringList differing;
  for (auto file = was.cbegin(); file != was.cend(); ++file)
    if (is.value(file.key(), "<gone>") != file.value()) differing << file.key();
  for (auto file = is.cbegin(); file != is.cend(); ++file)
    if (!was.contains(file.key())) differing << file.key();
  return differing;
}

}  // namespace

// A project opened again is as it was saved: nothing in it is marked as changed, and
// opening it writes none of its files.
class MainWindowReopenUnchangedTest : public QObject {
  Q_OBJECT

 private slots:
  void aReopenedProjectHasNothingUnsavedAndWritesNothing() {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("Cube.keskproj.json");
    QString kept;
    QString places;
    {
      MainWindow w;
      // The workspace is the window's, kept for the next, which opens the project in it; the
      // tests after this one start in the design workspace again, whatever happens here.
      auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
      DocumentsTestKit::ShowPlateOnProject(w, folder.path());
      if (QTest::currentTestFailed()) return;
      ReopenSolveThePlateWarm(w, kept, places);
      if (QTest::currentTestFailed()) return;
      // A second part with a sketch and no solid, left in front.
      w.partSession().OpenEmptySession(folder.path(), "Part3");
      QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.name == "Part3", 60000);
      ReopenFinishARectangle(w);
      if (QTest::currentTestFailed()) return;
      // Named by Save As, then File > Save, which writes the sketch and the part behind.
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      w.projectLife().SaveProjectDialog();
      // It ends back on the tab it began on, each part written.
      QString busy;
      QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified() && ReopenMarkedTabs(w).isEmpty() &&
                                   w.partInHand.name == "Part3" && w.docs().CanLeaveDocument(busy),
                               60000);
      modelAgain.dismiss();
      // Saving brought each tab forward in turn, the plate's among them: its study file
      // still holds the faces the person picked.
      QCOMPARE(ReopenPlacesKept(kept), places);
    }
    const ReopenStamp before = ReopenStampOf(kept);
    QVERIFY(before.inode != 0);

    // A new window, as after a restart, opening the project from Recent Projects.
    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    Preferences::The()->NoteRecent(file);
    again.preferences().FillRecentMenu();
    QAction* recent = nullptr;
    for (QAction* entry : again.preferences().recentMenu->actions())
      if (entry->text().endsWith("Cube.keskproj.json")) recent = entry;
    QVERIFY(recent);
    recent->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(again.project().workingSet.path, file, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(DocumentsTestKit::DocumentNames(again).size(), 2, 60000);
    QString busy;
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && again.docs().CanLeaveDocument(busy),
                             60000);
    // Just opened, neither the title nor a tab is marked.
    QCOMPARE(ReopenMarkedTabs(again), QStringList());
    QVERIFY(!again.isWindowModified());
    // Each tab brought forward and shown with its thermal study, as a person looks.
    again.workspacesSide().SetWorkspace("Thermal");
    for (int tab = 1; tab <= int(again.docs().documents.size()); ++tab) {
      QString why;
      QVERIFY2(again.docs().SwitchToDocument(tab, why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && again.docs().CanLeaveDocument(busy),
                               60000);
      ThermalPanel* panel = again.study().thermalPanel.Get();
      QVERIFY(panel);
      // The sketch-only part gives the study no subject; the plate is read back in it.
      if (again.partInHand.name == QLatin1String("plate"))
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(panel->SubjectPath()).completeBaseName() == "plate" &&
                                     panel->Measured() && !panel->RestoringSetup() &&
                                     panel->OutcomeNow() == ThermalPanel::Solved,
                                 60000);
    }
    QCOMPARE(ReopenStampOf(kept), before);
    QCOMPARE(ReopenPlacesKept(kept), places);
    QVERIFY(!again.project().unsaved);
    QCOMPARE(ReopenMarkedTabs(again), QStringList());
    QVERIFY(!again.isWindowModified());

    // Leaving asks nothing.
    bool asked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &again, [&asked] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = true;
        box->button(QMessageBox::Discard)->click();
      }
    });
    poll.start(10);
    again.close();
    QTRY_VERIFY_WITH_TIMEOUT(!again.isVisible(), 60000);
    QVERIFY(!asked);
  }

  // A stress study solved in a steel grade carded as it was chosen, its project opened
  // again and looked at in the Thermal workspace and back in Simulation and Model with
  // nothing edited: nothing is marked, no file is written, and leaving asks nothing.
  void aLookAtTheOtherStudyChangesNothing_data() {
    QTest::addColumn<bool>("newPart");
    QTest::addColumn<bool>("otherShelf");
    QTest::addColumn<bool>("leftInSimulation");
    QTest::newRow("a new part's box") << true << false << false;
    QTest::newRow("a part made from its spec") << false << false << false;
    // Opened where the grade's card was never written, as on another computer.
    QTest::newRow("a new part's box, on a shelf without the card") << true << true << false;
    // The window left in Simulation starts there again, its study shown as it opens.
    QTest::newRow("left in Simulation, on a shelf without the card") << true << true << true;
    QTest::newRow("left in Simulation") << false << false << true;
  }
  void aLookAtTheOtherStudyChangesNothing() {
    QFETCH(bool, newPart);
    QFETCH(bool, otherShelf);
    QFETCH(bool, leftInSimulation);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("Bracket.keskproj.json");
    {
      MainWindow w;
      auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
      if (leftInSimulation) modelAgain.dismiss();
      if (newPart) {
        QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
        QString why;
        QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder.path(), "Part1", why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxFace(w, 1, 0, 0) > 0, 60000);
      } else {
        DocumentsTestKit::ShowPlateOnProject(w, folder.path());
      }
      if (QTest::currentTestFailed()) return;
      w.workspacesSide().SetWorkspace("Strength");
      StudyPanel* panel = w.study().studyPanel;
      QVERIFY(panel);
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && panel->LibraryAnswered(), 60000);
      DocumentsTestKit::HoldAndPushBox(w, *panel);
      if (QTest::currentTestFailed()) return;
      // "Steel S355JR (EN 10025-2)" as the list offers it: the grade to be carded, or its
      // card once a study before this one wrote it.
      const QString grade =
          panel->UsableMaterials().contains("std:S355JR") ? QStringLiteral("std:S355JR") : QStringLiteral("S355JR");
      panel->MaterialForBody(0, grade);
      QTRY_COMPARE_WITH_TIMEOUT(panel->MaterialChosenName(), QStringLiteral("S355JR"), 60000);
      QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("material").toString(), QStringLiteral("S355JR"), 60000);
      KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.force-value")->setValue(500);
      QString why;
      QVERIFY2(QTest::qWaitFor([&] { return panel->Start(why); }, 60000), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 180000);
      QVERIFY2(panel->OutcomeNow() == StudyPanel::Solved, qPrintable(panel->OutcomeText()));
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      QString busy;
      QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified() && ReopenMarkedTabs(w).isEmpty() && w.docs().CanLeaveDocument(busy),
                               60000);
    }
    const QMap<QString, QByteArray> saved = ReopenFilesIn(folder.path());
    if (otherShelf) {
      const QString card = qEnvironmentVariable("KESK_HOME") + "/materials/standard/S355JR.json";
      QVERIFY2(QFile::remove(card), qPrintable(card));
    }

    MainWindow again;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    QString why;
    QVERIFY2(DocumentsTestKit::StartedOnProject(again, file, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(again), 60000);
    again.workspacesSide().SetWorkspace("Strength");
    StudyPanel* study = again.study().studyPanel;
    QVERIFY(study);
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying() && !study->RestoringSetup() &&
                                 study->LibraryAnswered() && study->OutcomeNow() == StudyPanel::Solved,
                             60000);
    QCOMPARE(study->MaterialChosenName(), QStringLiteral("S355JR"));
    again.workspacesSide().SetWorkspace("Thermal");
    ThermalPanel* heat = again.study().thermalPanel.Get();
    QVERIFY(heat);
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && heat->LibraryAnswered() && !heat->RestoringSetup() &&
                                 !heat->ReadingCard() && !heat->ReadingSubject(),
                             60000);
    // The part's card is the thermal study's too, offered as its starting material.
    QTRY_COMPARE_WITH_TIMEOUT(heat->PlanNow().card, QStringLiteral("S355JR"), 60000);
    again.workspacesSide().SetWorkspace("Strength");
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying() && !study->RestoringSetup() &&
                                 study->OutcomeNow() == StudyPanel::Solved,
                             60000);
    QCOMPARE(study->MaterialChosenName(), QStringLiteral("S355JR"));
    again.workspacesSide().SetWorkspace("Model");
    QString busy;
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(busy) && !again.partInHand.loading, 60000);
    QCOMPARE(again.partInHand.spec.value("material").toString(), QStringLiteral("S355JR"));
    QCOMPARE(ReopenFilesDiffering(saved, ReopenFilesIn(folder.path())).join(", "), QString());
    QVERIFY(!again.project().unsaved);
    QCOMPARE(ReopenMarkedTabs(again), QStringList());
    QVERIFY(!again.isWindowModified());

    // Leaving asks nothing.
    again.nobodyHere = false;
    bool asked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &again, [&asked] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = true;
        box->button(QMessageBox::Cancel)->click();
      }
    });
    poll.start(10);
    QVERIFY(again.projectLife().KeepWorkFirst());
    again.nobodyHere = true;
    QVERIFY(!asked);
    QCOMPARE(ReopenFilesDiffering(saved, ReopenFilesIn(folder.path())).join(", "), QString());
  }

  // Quit > Discard takes back a solve made since the last save with the set-up it
  // answered: the part's study read back afterwards is the one the project saved, never a
  // discarded result beside the saved set-up or beside none.
  void aDiscardedSolveGoesWithItsSetUp_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<bool>("savedSolved");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("said");
    QTest::newRow("set-up never saved") << false << false << int(StudyPanel::NotRun) << "";
    QTest::newRow("heat set-up never saved") << true << false << int(ThermalPanel::NotRun) << "";
    QTest::newRow("saved with its solve, changed and solved again")
        << false << true << int(StudyPanel::Solved) << "Results of the last solve, saved with the project.";
  }
  void aDiscardedSolveGoesWithItsSetUp() {
    QFETCH(bool, heat);
    QFETCH(bool, savedSolved);
    QFETCH(int, outcome);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("Puck.keskproj.json");
    MainWindow w;
    // The workspace is kept for the next window: the tests after this one start on Model.
    const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    StudyPanel* panel = nullptr;
    QString part, record, spec;
    QByteArray savedRecord, savedSpec;
    const auto saved = [&] {
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      // Where the part stands once the project is saved: the files kept are those beside it.
      part = panel->SubjectPath();
      const QDir beside = QFileInfo(part).absoluteDir();
      record = beside.filePath(panel->PlanNow().name + ".cadstress.json");
      spec = beside.filePath(panel->PlanNow().name + ".study.json");
      savedRecord = DiscardedBytesOf(record);
      savedSpec = DiscardedBytesOf(spec);
    };
    if (savedSolved) {
      DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
      if (QTest::currentTestFailed()) return;
      saved();
      if (QTest::currentTestFailed()) return;
      QVERIFY2(savedRecord != "<none>" && savedSpec != "<none>",
               qPrintable(QStringLiteral("%1 and %2 beside %3, which holds %4")
                              .arg(record, spec, part,
                                   QDir(QFileInfo(part).absolutePath()).entryList(QDir::Files).join(", "))));
      // Solved again after the save, with another force than the one saved.
      KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.force-value")->setValue(900);
      QString why;
      // The save wrote the part again, and its faces are found again on it first.
      QVERIFY2(QTest::qWaitFor([&] { return panel->Start(why); }, 30000), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 120000);
      QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    } else {
      DocumentsTestKit::ShowPlateOnProject(w, folder.path());
      if (QTest::currentTestFailed()) return;
      w.workspacesSide().SetWorkspace("Strength");
      panel = w.study().studyPanel;
      QVERIFY(panel);
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w) && panel->Measured(), 60000);
      if (heat) {
        w.workspacesSide().SetWorkspace("Thermal");
        ThermalPanel* warm = w.study().thermalPanel.Get();
        QVERIFY(warm);
        QTRY_VERIFY_WITH_TIMEOUT(warm->Measured(), 60000);
        part = warm->SubjectPath();
        const QDir beside = QFileInfo(part).absoluteDir();
        record = beside.filePath(warm->PlanNow().name + ".cadthermal.json");
        spec = beside.filePath(warm->PlanNow().name + ".thermalstudy.json");
        QVERIFY(DocumentsTestKit::SavedWhole(w, file));
        savedRecord = DiscardedBytesOf(record);
        savedSpec = DiscardedBytesOf(spec);
        QString kept, places;
        ReopenSolveThePlateWarm(w, kept, places);
      } else {
        saved();
        if (QTest::currentTestFailed()) return;
        DocumentsTestKit::HoldAndPushBox(w, *panel);
        if (QTest::currentTestFailed()) return;
        DocumentsTestKit::SolveInSteel(*panel);
      }
      if (QTest::currentTestFailed()) return;
      QVERIFY(savedRecord == "<none>" && savedSpec == "<none>");
    }
    QVERIFY(DiscardedBytesOf(record) != savedRecord);
    QVERIFY(DiscardedBytesOf(spec) != savedSpec);

    QVERIFY(DiscardedAnswered(w));
    QCOMPARE(DiscardedBytesOf(record), savedRecord);
    QCOMPARE(DiscardedBytesOf(spec), savedSpec);

    // Read back as a new start reads it.
    if (heat) {
      ThermalPanel warm;
      warm.SetSubject(part, QString());
      QTRY_VERIFY_WITH_TIMEOUT(warm.Measured(), 60000);
      QCOMPARE(warm.OutcomeNow(), outcome);
      return;
    }
    StudyPanel again;
    QSignalSpy settled(&again, &StudyPanel::Settled);
    again.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(again.Measured() && !again.Carrying(), 60000);
    if (outcome == StudyPanel::Solved) QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 60000);
    QCOMPARE(again.OutcomeNow(), outcome);
    QCOMPARE(again.OutcomeText(), said);
  }

  // Mesh hands the engine the whole set-up in the file beside the part: after a Discard
  // on the way out that file is the one the last save left, or none where it left none.
  void aDiscardLeavesTheSetUpAsSavedAfterAMesh_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<bool>("setUpSaved");
    QTest::newRow("stress, no set-up saved") << false << false;
    QTest::newRow("stress, held and pushed faces saved") << false << true;
    QTest::newRow("heat, a material chosen and no set-up saved") << true << false;
  }
  void aDiscardLeavesTheSetUpAsSavedAfterAMesh() {
    QFETCH(bool, heat);
    QFETCH(bool, setUpSaved);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("Puck.keskproj.json");
    MainWindow w;
    const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    DocumentsTestKit::ShowPlateOnProject(w, folder.path());
    if (QTest::currentTestFailed()) return;
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w) && panel->Measured(), 60000);
    if (setUpSaved && !heat) {
      DocumentsTestKit::HoldAndPushBox(w, *panel);
      if (QTest::currentTestFailed()) return;
    }
    ThermalPanel* warm = nullptr;
    if (heat) {
      w.workspacesSide().SetWorkspace("Thermal");
      warm = w.study().thermalPanel.Get();
      QVERIFY(warm);
      QTRY_VERIFY_WITH_TIMEOUT(warm->Measured() && warm->LibraryAnswered() && !warm->RestoringSetup(), 60000);
      // The thermal mesh needs a conductivity to start.
      QString chosen;
      QVERIFY2(warm->SetBodyMaterial(QString(), "Steel-S235", chosen), qPrintable(chosen));
      QTRY_VERIFY_WITH_TIMEOUT(!warm->ReadingCard() && !warm->ReadingSubject(), 60000);
    }
    QVERIFY(DocumentsTestKit::SavedWhole(w, file));
    const QDir beside = QFileInfo(heat ? warm->SubjectPath() : panel->SubjectPath()).absoluteDir();
    const QString spec = heat ? beside.filePath(warm->PlanNow().name + ".thermalstudy.json")
                              : beside.filePath(panel->PlanNow().name + ".study.json");
    const QByteArray saved = DiscardedBytesOf(spec);
    QCOMPARE(saved != "<none>", setUpSaved);

    QSignalSpy made(heat ? static_cast<QObject*>(warm) : panel, SIGNAL(MeshMade()));
    QString why;
    QVERIFY2(w.study().ShowStudyMesh(heat, why), qPrintable(why));
    QVERIFY(made.wait(60000));
    QTRY_VERIFY_WITH_TIMEOUT(heat ? !warm->Meshing() : !panel->Meshing(), 60000);

    DiscardedAnswered(w);
    const QByteArray left = DiscardedBytesOf(spec);
    if (!setUpSaved) {
      QCOMPARE(left, saved);
      return;
    }
    QCOMPARE(QJsonDocument::fromJson(left).object(), QJsonDocument::fromJson(saved).object());
  }

  // A solve since the last save is in its files already and asks nothing on the way out;
  // in the project opened again no Discard can take it back, so its result is the
  // project's whether or not a save came after it.
  void aSolveSinceTheSaveIsSaidSoWhenOpenedAgain_data() {
    QTest::addColumn<bool>("savedAfter");
    QTest::addColumn<QString>("said");
    QTest::newRow("solved again after the save")
        << false << "Results of the last solve, saved with the project.";
    QTest::newRow("saved after solving again") << true << "Results of the last solve, saved with the project.";
  }
  void aSolveSinceTheSaveIsSaidSoWhenOpenedAgain() {
    QFETCH(bool, savedAfter);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("Puck.keskproj.json");
    {
      MainWindow w;
      const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
      StudyPanel* panel = nullptr;
      DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
      if (QTest::currentTestFailed()) return;
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      const QString record = QFileInfo(panel->SubjectPath()).absoluteDir().filePath(panel->PlanNow().name +
                                                                                    ".cadstress.json");
      const QFileInfo savedRecord(record);
      const QDateTime solvedFirst = savedRecord.lastModified();
      // Solved again as it was saved, with no edit.
      QString why;
      QVERIFY2(QTest::qWaitFor([&] { return panel->Start(why); }, 30000), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 120000);
      QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
      QVERIFY(QFileInfo(record).lastModified() > solvedFirst);
      QVERIFY(!w.project().unsaved);
      if (savedAfter) QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      // Leaving asks nothing, and keeps the solve.
      w.nobodyHere = false;
      bool asked = false;
      QTimer poll;
      connect(&poll, &QTimer::timeout, &poll, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          asked = true;
          box->button(QMessageBox::Cancel)->click();
        }
      });
      poll.start(10);
      QVERIFY(w.projectLife().KeepWorkFirst());
      w.nobodyHere = true;
      QVERIFY(!asked);
    }
    MainWindow again;
    again.nobodyHere = true;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(again), 60000);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.workspacesSide().SetWorkspace("Strength");
    StudyPanel* study = again.study().studyPanel;
    QVERIFY(study);
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 60000);
    QCOMPARE(study->OutcomeText(), said);
  }

  // Discard throws away a solve since the last save, and the set-up the solve wrote for
  // itself with it: the question says so whenever a solve would go.
  void theQuestionSaysASolveDiscardTakesBack_data() {
    QTest::addColumn<bool>("solveFirst");
    QTest::addColumn<bool>("editFirst");
    QTest::addColumn<bool>("solveAfter");
    QTest::addColumn<bool>("editLast");
    QTest::addColumn<QString>("line");
    const QString solved =
        "The Static Stress result of plate was solved since the last save; Save keeps it and Discard throws it away.";
    QTest::newRow("edited and solved again") << false << true << true << false << solved;
    // Solved, then set up again: what Save keeps is the answer to the set-up before.
    QTest::newRow("edited, solved, edited again")
        << false << true << true << true
        << "The Static Stress result of plate was solved since the last save, of an earlier set-up; Save keeps it and "
           "Discard throws it away.";
    // The stand-in answers the same set-up with the same record: nothing of it would go.
    QTest::newRow("solved again unchanged, then edited") << true << true << false << false << "";
    QTest::newRow("edited, not solved") << false << true << false << false << "";
  }
  void theQuestionSaysASolveDiscardTakesBack() {
    QFETCH(bool, solveFirst);
    QFETCH(bool, editFirst);
    QFETCH(bool, solveAfter);
    QFETCH(bool, editLast);
    QFETCH(QString, line);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("Puck.keskproj.json");
    MainWindow w;
    const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
    if (QTest::currentTestFailed()) return;
    QVERIFY(DocumentsTestKit::SavedWhole(w, file));
    const QDir beside = QFileInfo(panel->SubjectPath()).absoluteDir();
    const QString record = beside.filePath(panel->PlanNow().name + ".cadstress.json");
    const QString spec = beside.filePath(panel->PlanNow().name + ".study.json");
    const QByteArray savedRecord = DiscardedBytesOf(record);
    const QByteArray savedSpec = DiscardedBytesOf(spec);
    const auto solve = [&] {
      QString why;
      QVERIFY2(QTest::qWaitFor([&] { return panel->Start(why); }, 30000), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != StudyPanel::Running, 120000);
      QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    };
    if (solveFirst) solve();
    if (QTest::currentTestFailed()) return;
    if (editFirst) {
      KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.force-value")->setValue(900);
      QTRY_VERIFY_WITH_TIMEOUT(w.project().unsaved, 60000);
    }
    if (solveAfter) solve();
    if (QTest::currentTestFailed()) return;
    if (editLast) {
      KeskTest::WithHandId<QDoubleSpinBox>(panel, "study.force-value")->setValue(1200);
      QTRY_VERIFY_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), 60000);
    }
    QString said;
    QVERIFY(DiscardedAnswered(w, &said));
    const QStringList lines = said.split('\n');
    // The force typed is named, once, as it is now; a set-up the solve wrote for itself
    // has no edit to name.
    QVERIFY2(lines.contains(editLast ? "The set-up of the Static Stress study of plate changed since the last save: "
                                       "Force 1200 N; Save keeps the change."
                            : editFirst ? "The set-up of the Static Stress study of plate changed since the last save: "
                                        "Force 900 N; Save keeps the change."
                                      : "The set-up of the Static Stress study of plate changed since the last save; "
                                        "Save keeps the change."),
             qPrintable(said));
    QStringList solvedLines = lines.filter("solved since the last save");
    QCOMPARE(solvedLines, line.isEmpty() ? QStringList() : QStringList{line});
    QCOMPARE(DiscardedBytesOf(record), savedRecord);
    QCOMPARE(DiscardedBytesOf(spec), savedSpec);
    QCOMPARE(QFileInfo(record).lastModified() <= QFileInfo(file).lastModified(), true);
  }

  // A solve with no edit before it writes its own set-up beside the part: Discard takes it
  // back with the record, as the last save left them, or gone where the save had none. A
  // solve alone marks nothing.
  void aSolvesOwnSetUpGoesBackWithItsRecord_data() {
    QTest::addColumn<bool>("heat");
    QTest::addColumn<bool>("setUpSaved");
    QTest::addColumn<QString>("result");
    QTest::newRow("stress, set-up saved") << false << true << "the Static Stress result of plate";
    QTest::newRow("stress, no set-up saved") << false << false << "the Static Stress result of plate";
    QTest::newRow("heat, no set-up saved") << true << false << "the Thermal result of plate";
  }
  void aSolvesOwnSetUpGoesBackWithItsRecord() {
    QFETCH(bool, heat);
    QFETCH(bool, setUpSaved);
    QFETCH(QString, result);
    QTemporaryDir folder;
    const QDir at(folder.path());
    const QString part = at.filePath("plate.step");
    const QString spec = at.filePath(heat ? "plate.thermalstudy.json" : "plate.study.json");
    const QString record = at.filePath(heat ? "plate.cadthermal.json" : "plate.cadstress.json");
    const auto write = [](const QString& path, const QByteArray& bytes) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    };
    write(part, "solid");
    if (setUpSaved) write(spec, R"({"of": "plate.step", "force": 500})");
    write(record, R"({"solved": 500})");
    const QByteArray savedSpec = DiscardedBytesOf(spec);
    const QByteArray savedRecord = DiscardedBytesOf(record);
    MainWindow w;
    w.study().KeepResultAsSaved(part, "plate", heat);
    write(spec, R"({"of": "plate.step", "force": 500, "meshSizeMm": 4})");
    write(record, R"({"solved": 501})");
    w.project().MarkChanged();
    QVERIFY(!w.project().unsaved);
    QCOMPARE(w.project().ResultsChanged(), QStringList{result});
    QCOMPARE(w.project().PutBackAsSaved(), QString());
    QCOMPARE(DiscardedBytesOf(spec), savedSpec);
    QCOMPARE(DiscardedBytesOf(record), savedRecord);
  }
};

KESK_GL_TEST(MainWindowReopenUnchangedTest)
#include "MainWindowReopenUnchangedTest.moc"

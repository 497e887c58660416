#include "KeskTest.h"
#include "FileDialogKit.h"

#include "DirectTestKit.h"
#include "SketchTestKit.h"
#include "MenusTestKit.h"

#include "commands/ToolRow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/part/NodesFamily.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "forms/ExtrudeDialog.h"
#include "project/ContentBrowser.h"
#include "window/menus/MenuBarFamily.h"
#include "project/OutlinerPanel.h"
#include "sketch/SketchPanel.h"
#include "projectfiles/Project.h"
#include "window/MainWindow.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/TasksFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/assistant/GuideFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include <QLabel>

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QtTest>

namespace {

// Answers the unsaved-work question with Save, and the file dialog that follows with
// file, as a person leaving the window for the first time does; said, when given, takes
// what the question said.
void EmptyPartSaveOnTheWayOut(QObject* owner, const QString& file, QString* said = nullptr) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, file, said] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (said && box->objectName() == QLatin1String("UnsavedWorkBox")) *said = box->informativeText();
      box->button(QMessageBox::Save)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      poll->stop();
      poll->deleteLater();
      KeskTest::AnswerFileDialog(*dialog, file);
    }
  });
  poll->start(10);
}

QJsonObject EmptyPartRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// A 70 x 28 mm rectangle on XY (or halfWidthMm either side of the middle), finished as
// the profile of the next extrusion.
void EmptyPartFinishARectangle(MainWindow& window, double halfWidthMm = 35) {
  QString why;
  QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
  SketchDrawLine(window, -halfWidthMm, -14, halfWidthMm, -14);
  SketchDrawLine(window, halfWidthMm, -14, halfWidthMm, 14);
  SketchDrawLine(window, halfWidthMm, 14, -halfWidthMm, 14);
  SketchDrawLine(window, -halfWidthMm, 14, -halfWidthMm, -14);
  window.sketch().FinishSketch(true);
  QVERIFY(!window.sketch().SketchOpen());
  QCOMPARE(window.sketch().keptProfileName, QStringLiteral("Sketch1"));
}

QStringList EmptyPartUses(const Project& saved, const QString& key) {
  QStringList uses;
  if (const ProjectItem* item = saved.Find(key))
    for (const Used& use : item->uses) uses << use.path;
  return uses;
}

// A project in folder whose empty part Part1 holds the finished rectangle Sketch1, left
// with Save as a person leaves it on the way out.
void EmptyPartSavedWithASketch(const QString& folder, const QString& projectFile) {
  MainWindow window;
  window.projectRoot = folder;
  window.partSession().OpenEmptySession(folder, "Part1");
  QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
  EmptyPartFinishARectangle(window);
  window.show();
  EmptyPartSaveOnTheWayOut(&window, projectFile);
  window.close();
  QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
}

// The Model Tree's row of the part's saved sketch.
QTreeWidgetItem* EmptyPartSketchRow(OutlinerPanel& tree, const QString& address) {
  for (auto it = tree.rowOf.cbegin(); it != tree.rowOf.cend(); ++it)
    if (it.value().address == address) return it.key();
  return nullptr;
}

// Extrudes the part's kept sketch through the Extrude panel as it opens, and waits
// until the part holds the pad and the window has settled.
void EmptyPartExtrudeTheSketch(MainWindow& window) {
  QString why;
  QVERIFY2(window.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
  auto* extrude =
      window.tasks().taskPanel ? qobject_cast<ExtrudeDialog*>(window.tasks().taskPanel->widget()) : nullptr;
  QVERIFY(extrude);
  extrude->ok->click();
  QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("solid").toObject().value("kind").toString(),
                            QStringLiteral("pad"), 60000);
  QVERIFY(DirectTestKit::Settled(window));
}

// Leaves the shown window with Save into file, as a person does; said, when given,
// takes what the unsaved-work question said.
void EmptyPartLeaveWithSave(MainWindow& window, const QString& file, QString* said = nullptr) {
  window.show();
  EmptyPartSaveOnTheWayOut(&window, file, said);
  window.close();
  QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
}

// Leaves the window answering every question of the way out, one a part, with Save and
// the file dialog with file; said, when given, takes what the first question said.
void EmptyPartLeaveSavingEach(MainWindow& window, const QString& file, QString* said = nullptr) {
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &poll, [&file, said] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (said && said->isEmpty() && box->objectName() == QLatin1String("UnsavedWorkBox"))
        *said = box->informativeText();
      if (QAbstractButton* save = box->button(QMessageBox::Save)) save->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      dialog->selectFile(file);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  poll.start(10);
  window.show();
  window.close();
  QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
}

// Part1 with its Sketch1 (one 10 mm line) saved, then a second empty part, Part2, open
// and settled: the road on which Part2's sketch may not take the name Sketch1.
void EmptyPartSecondPartAfterASketch1(MainWindow& window, const QString& folder) {
  window.projectRoot = folder;
  window.partSession().OpenEmptySession(folder, "Part1");
  QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
  QString why;
  QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
  SketchDrawLine(window, 0, 0, 10, 0);
  window.sketch().sketchPanel->SetPadForSave(false);
  QVERIFY2(window.sketch().SaveSketch(why), qPrintable(why));
  QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.sketches, QStringList{"Sketch1.sketch.json"}, 60000);
  window.sketch().CloseSketch();
  window.partSession().OpenEmptySession(folder, "Part2");
  QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive && window.partInHand.name == "Part2", 60000);
  QVERIFY(DirectTestKit::Settled(window));
}

}  // namespace

// New Part, a sketch drawn on it and the window left with Save: the project reopens
// with that part, still without a solid, and its sketch under it, still a sketch.
class MainWindowEmptyPartTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanup() { Engine::SetProjectRoot(QString()); }

  // A new part with no solid, in either study's workspace: the study says the one reason
  // that is so, that the part has no solid, and the hint beside it does not say it again;
  // once the part has a solid the reason goes.
  void anEmptyPartSaysItHasNoSolidOnce_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("cannot");
    QTest::newRow("stress") << "Strength" << "study.cannot";
    QTest::newRow("thermal") << "Thermal" << "thermal.cannot";
  }
  void anEmptyPartSaysItHasNoSolidOnce() {
    QFETCH(QString, workspace);
    QFETCH(QString, cannot);
    QTemporaryDir dir;
    MainWindow window;
    window.nobodyHere = true;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.projectLife().LoadProject(dir.path());
    QTRY_COMPARE(window.projectRoot, dir.path());
    window.partSession().OpenEmptySession(dir.path(), "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    window.workspacesSide().SetWorkspace(workspace);
    QLabel* line = nullptr;
    for (QLabel* label : window.findChildren<QLabel*>())
      if (label->property("handId").toString() == cannot) line = label;
    QVERIFY(line);
    QTRY_COMPARE(line->text(), QString("Cannot solve: Part1 has no solid yet"));
    window.guide().NoteGuide();
    QCOMPARE(window.guide().NextStepSaid(), QString());
    QVERIFY(window.voice().nextStepHint->isHidden());

    QString why;
    QVERIFY2(window.bodies().PlaceBody(
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 8}}, {"atMm", QJsonArray{0, 0, 0}}}, why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!line->text().contains("no solid"), 60000);
  }

  // File > Save (Ctrl+S) on a new part nothing is drawn in yet does what the way out's
  // Save promises: it is not greyed while the way out says "Save writes it into the
  // project", and pressed, it writes the project that holds the part.
  void saveOnANewEmptyPartDoesWhatTheWayOutPromises() {
    QTemporaryDir dir;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.projectLife().LoadProject(dir.path());
    QTRY_COMPARE(window.projectRoot, dir.path());
    window.NewEmptyPart();
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QCOMPARE(window.projectLife().NewPartsUnwritten(), QStringList{"Part1"});
    QAction* save = MenusTestKit::EntryById(&window, "file.save-project");
    QVERIFY(save);
    QTRY_VERIFY2_WITH_TIMEOUT(save->isEnabled(), qPrintable(save->statusTip()), 60000);
    const QString projectFile = QDir(dir.path()).filePath("bench.keskproj.json");
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, projectFile] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        poll->stop();
        KeskTest::AnswerFileDialog(*dialog, projectFile);
      }
    });
    poll->start(10);
    // Ctrl+S is the entry's own key; pressed on a shared display whose focus another test's
    // window may hold, it would reach that window, so the entry is fired as the key fires it.
    QCOMPARE(save->shortcut(), QKeySequence(QKeySequence::Save));
    save->trigger();
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(projectFile), qPrintable(window.lastMessage), 60000);
    QVERIFY2(!window.lastMessage.isEmpty(), "the save said nothing");
  }

  void anEmptyPartComesBackWithItsSketch() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Untitled.keskproj.json";
    {
      MainWindow window;
      window.projectRoot = folder;
      window.partSession().OpenEmptySession(folder, "Part1");
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
      QString why;
      QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
      SketchDrawLine(window, -35, -14, 35, -14);
      SketchDrawLine(window, 35, -14, 35, 14);
      SketchDrawLine(window, 35, 14, -35, 14);
      SketchDrawLine(window, -35, 14, -35, -14);
      window.show();
      EmptyPartSaveOnTheWayOut(&window, projectFile);
      window.close();
      QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
    }

    // The part's spec is its name alone, beside its sketch; no solid was made of either.
    QCOMPARE(EmptyPartRead(folder + "/Part1.cadspec.json"), (QJsonObject{{"name", "Part1"}}));
    QVERIFY(!EmptyPartRead(folder + "/Sketch1.sketch.json").contains("solid"));
    for (const char* none : {"Part1.step", "Sketch1.sketch.step", "Part1.cadbuild.json"})
      QVERIFY2(!QFile::exists(QDir(folder).filePath(none)), none);
    Project saved;
    QString why;
    QVERIFY2(saved.Read(projectFile, why), qPrintable(why));
    QCOMPARE(saved.open, QStringLiteral("part:Part1"));
    const ProjectItem* part = saved.Find("part:Part1");
    QVERIFY(part);
    QCOMPARE(part->spec, QStringLiteral("Part1.cadspec.json"));
    QStringList uses;
    for (const Used& use : part->uses) uses << use.path;
    QCOMPARE(uses, (QStringList{"Part1.cadspec.json", "Sketch1.sketch.json"}));
    QVERIFY(saved.Find("sketch:Sketch1"));

    MainWindow again;
    again.projectLife().LoadProject(folder);
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
    QCOMPARE(again.partInHand.name, QStringLiteral("Part1"));
    QCOMPARE(again.partInHand.specFile, QDir(folder).filePath("Part1.cadspec.json"));
    QVERIFY(again.partInHand.spec.value("solid").toObject().isEmpty());
    auto* tree = qobject_cast<OutlinerPanel*>(again.outliner);
    QVERIFY(tree);
    QCOMPARE(tree->WhatItSays(), QStringLiteral("Part1   No features\n  Origin   \n  Sketch1   \n"));
    QVERIFY(!again.sketch().SketchOpen());
    QVERIFY(!again.project().unsaved);

    // Saved again, it is the same part: listed once, its spec as it was.
    again.project().unsaved = true;
    QVERIFY2(again.projectLife().SaveProject(why), qPrintable(why));
    QVERIFY(saved.Read(projectFile, why));
    QStringList keys;
    for (const ProjectItem& item : saved.items) keys << item.key();
    QCOMPARE(keys, (QStringList{"sketch:Sketch1", "part:Part1"}));
    QCOMPARE(EmptyPartRead(folder + "/Part1.cadspec.json"), (QJsonObject{{"name", "Part1"}}));

    // Its first body makes it a part like any other, written into its own spec.
    QVERIFY2(again.bodies().PlaceBody(
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 8}}, {"atMm", QJsonArray{0, 0, 0}}}, why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!again.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
    bool done = false;
    bool whole = false;
    again.projectLife().SaveProjectAt(projectFile, [&](bool all) {
      whole = all;
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QVERIFY(whole);
    QCOMPARE(EmptyPartRead(folder + "/Part1.cadspec.json").value("solid").toObject().value("kind").toString(),
             QStringLiteral("box"));
    QVERIFY(QFile::exists(folder + "/Part1.step"));
  }

  // A sketch finished on the empty part and never saved is work the way out counts, and
  // its Save writes it as a sketch: the part comes back with it, still without a solid.
  void aFinishedSketchIsSavedOnTheWayOut() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Untitled.keskproj.json";
    {
      MainWindow window;
      window.projectRoot = folder;
      window.partSession().OpenEmptySession(folder, "Part1");
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
      EmptyPartFinishARectangle(window);
      QCOMPARE(window.sketch().KeptPiecesUnwritten(), 4);
      QVERIFY(!QFile::exists(folder + "/Sketch1.sketch.json"));
      // The sketch is work no file holds: the tab says so, as the title does.
      QTRY_VERIFY(window.docs().documentTabs->Unsaved(window.docs().CurrentDocument()));
      QVERIFY(window.isWindowModified());
      window.show();
      QString said;
      EmptyPartSaveOnTheWayOut(&window, projectFile, &said);
      window.close();
      QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
      QVERIFY2(said.endsWith(
                   "\nThe finished sketch Sketch1 holds 4 lines that are not saved. Save writes it first, "
                   "as a sketch in the project."),
               qPrintable(said));
    }
    QCOMPARE(EmptyPartRead(folder + "/Part1.cadspec.json"), (QJsonObject{{"name", "Part1"}}));
    const QJsonObject sketch = EmptyPartRead(folder + "/Sketch1.sketch.json");
    QCOMPARE(sketch.value("entities").toArray().size(), 4);
    QVERIFY(!sketch.contains("solid"));
    QVERIFY(!QFile::exists(folder + "/Sketch1.sketch.step"));
    Project saved;
    QString why;
    QVERIFY2(saved.Read(projectFile, why), qPrintable(why));
    QCOMPARE(EmptyPartUses(saved, "part:Part1"), (QStringList{"Part1.cadspec.json", "Sketch1.sketch.json"}));

    MainWindow again;
    again.projectLife().LoadProject(folder);
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
    auto* tree = qobject_cast<OutlinerPanel*>(again.outliner);
    QVERIFY(tree);
    QCOMPARE(tree->WhatItSays(), QStringLiteral("Part1   No features\n  Origin   \n  Sketch1   \n"));
  }

  // The part's session stops while its first sketch is drawn (a keep-alive missed on a
  // busy machine): Finish saves the sketch as a profile beside the part, Extrude on Save
  // ticked or not, and it stays that part's. No pad is made and no other part opened;
  // the project's Save keeps the part with its sketch.
  void aSketchFinishedAfterItsPartStoppedStaysWithThePart() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Untitled.keskproj.json";
    MainWindow window;
    window.projectRoot = folder;
    window.partSession().OpenEmptySession(folder, "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QString why;
    QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(window, 0, 0, 50, 0);
    SketchDrawLine(window, 50, 0, 50, 40);
    SketchDrawLine(window, 50, 40, 0, 40);
    SketchDrawLine(window, 0, 40, 0, 0);
    QVERIFY(window.sketch().sketchPanel->PadWanted());
    window.session->End("the session's process answered no keep-alive request for 100 seconds", false);
    QVERIFY(!window.session->alive);
    window.sketch().FinishSketch(true);
    QTRY_VERIFY_WITH_TIMEOUT(!window.sketch().SketchOpen(), 60000);
    QCOMPARE(window.docs().documents.size(), qsizetype(1));
    QCOMPARE(window.partInHand.name, QStringLiteral("Part1"));
    QCOMPARE(window.partInHand.sketches, QStringList{"Sketch1.sketch.json"});
    QVERIFY(!EmptyPartRead(folder + "/Sketch1.sketch.json").contains("solid"));
    QVERIFY(!QFile::exists(folder + "/Sketch1.sketch.step"));
    auto* tree = qobject_cast<OutlinerPanel*>(window.outliner);
    QVERIFY(tree);
    QCOMPARE(tree->WhatItSays(), QStringLiteral("Part1   No features\n  Origin   \n  Sketch1   \n"));

    window.project().unsaved = true;
    bool done = false;
    window.projectLife().SaveProjectAt(projectFile, [&done](bool) { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    Project saved;
    QVERIFY2(saved.Read(projectFile, why), qPrintable(why));
    QCOMPARE(EmptyPartUses(saved, "part:Part1"), (QStringList{"Part1.cadspec.json", "Sketch1.sketch.json"}));
  }

  // Two new parts, each with its first sketch Sketch1 finished and never written, left
  // with one Save: each sketch gets a file of its own, the project lists each under its
  // part, and each part comes back with its own sketch, not the other's.
  void twoNewPartsSavedTogetherKeepTheirOwnSketches() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Blk");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Blk.keskproj.json";
    {
      MainWindow window;
      window.projectRoot = folder;
      window.partSession().OpenEmptySession(folder, "Part1");
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
      EmptyPartFinishARectangle(window, 35);
      if (QTest::currentTestFailed()) return;
      window.partSession().OpenEmptySession(folder, "Part2");
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive && window.partInHand.name == "Part2", 60000);
      QVERIFY(DirectTestKit::Settled(window));
      EmptyPartFinishARectangle(window, 10);
      if (QTest::currentTestFailed()) return;
      // The way out asks about each part in turn; every question takes Save.
      EmptyPartLeaveSavingEach(window, projectFile);
    }
    QString why;
    Project saved;
    QVERIFY2(saved.Read(projectFile, why), qPrintable(why));
    QStringList sketchOf[2];
    for (int part : {0, 1})
      for (const QString& use : EmptyPartUses(saved, QStringLiteral("part:Part%1").arg(part + 1)))
        if (use.endsWith(".sketch.json")) sketchOf[part] << use;
    QCOMPARE(sketchOf[0].size(), 1);
    QCOMPARE(sketchOf[1].size(), 1);
    QVERIFY(sketchOf[1] != sketchOf[0]);
    // Each file holds its own part's rectangle: its first line starts at -halfWidthMm.
    const auto firstX = [&folder](const QString& file) {
      return EmptyPartRead(QDir(folder).filePath(file))
          .value("entities").toArray().at(0).toObject().value("fromMm").toArray().at(0).toDouble();
    };
    QCOMPARE(firstX(sketchOf[0].at(0)), -35.0);
    QCOMPARE(firstX(sketchOf[1].at(0)), -10.0);
    QStringList sketchItems;
    for (const ProjectItem& item : saved.items)
      if (item.kind == QLatin1String("sketch")) sketchItems << item.name;
    QCOMPARE(sketchItems.size(), 2);
    const QString firstName = sketchOf[0].at(0).chopped(12);
    const QString secondName = sketchOf[1].at(0).chopped(12);
    QVERIFY(sketchItems.contains(firstName) && sketchItems.contains(secondName));

    MainWindow again;
    again.projectLife().LoadProject(folder);
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && again.partInHand.name == "Part2", 60000);
    auto* tree = qobject_cast<OutlinerPanel*>(again.outliner);
    QVERIFY(tree);
    QTRY_COMPARE(tree->WhatItSays(), QStringLiteral("Part2   No features\n  Origin   \n  %1   \n").arg(secondName));
    int firstTab = -1;
    for (int i = 0; i < again.docs().documents.size(); ++i)
      if (again.docs().documents.at(i).name == QLatin1String("Part1")) firstTab = i + 1;
    QVERIFY2(firstTab > 0, qPrintable(again.docs().DocumentsSaid().join(" | ")));
    QVERIFY2(again.docs().SwitchToDocument(firstTab, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && again.partInHand.name == "Part1", 60000);
    QTRY_COMPARE(tree->WhatItSays(), QStringLiteral("Part1   No features\n  Origin   \n  %1   \n").arg(firstName));
  }

  // A name typed for a sketch is not written over the sketch another part saved under
  // it: Save Sketch takes the next free name, and the panel says it.
  void saveSketchTakesANameFreeOfAnotherPartsSketch() {
    QTemporaryDir dir;
    MainWindow window;
    EmptyPartSecondPartAfterASketch1(window, dir.path());
    if (QTest::currentTestFailed()) return;
    QString why;
    QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(window, 0, 0, 20, 0);
    window.sketch().sketchPanel->SetName("Sketch1");
    window.sketch().sketchPanel->SetPadForSave(false);
    QVERIFY2(window.sketch().SaveSketch(why), qPrintable(why));
    QCOMPARE(window.sketch().sketchPanel->WantedName(), QStringLiteral("Sketch12"));
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.sketches, QStringList{"Sketch12.sketch.json"}, 60000);
    const auto lineEnd = [&dir](const char* file) {
      return EmptyPartRead(dir.filePath(file))
          .value("entities").toArray().at(0).toObject().value("toMm").toArray().at(0).toDouble();
    };
    QCOMPARE(lineEnd("Sketch1.sketch.json"), 10.0);
    QCOMPARE(lineEnd("Sketch12.sketch.json"), 20.0);
  }

  // The way out's question names the file its Save writes a finished sketch into: the
  // next free name when another part's sketch file has the one the sketch was given.
  void theWayOutNamesTheSketchFileItsSaveWrites() {
    QTemporaryDir dir;
    const QString projectFile = dir.filePath("Two.keskproj.json");
    MainWindow window;
    EmptyPartSecondPartAfterASketch1(window, dir.path());
    if (QTest::currentTestFailed()) return;
    QString why;
    QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(window, 0, 0, 20, 0);
    SketchDrawLine(window, 20, 0, 20, 20);
    window.sketch().sketchPanel->SetName("Sketch1");
    window.sketch().FinishSketch(true);
    QCOMPARE(window.sketch().keptProfileName, QStringLiteral("Sketch1"));
    QCOMPARE(window.sketch().KeptPiecesUnwritten(), 2);
    // Every question takes Save; the first, about the part in front, is kept.
    QString said;
    EmptyPartLeaveSavingEach(window, projectFile, &said);
    QVERIFY2(said.endsWith("\nThe finished sketch Sketch12 holds 2 lines that are not saved. Save writes it first, "
                           "as a sketch in the project."),
             qPrintable(said));
    QCOMPARE(EmptyPartRead(dir.filePath("Sketch12.sketch.json")).value("entities").toArray().size(), 2);
    QCOMPARE(EmptyPartRead(dir.filePath("Sketch1.sketch.json")).value("entities").toArray().size(), 1);
  }

  // A sketch finished beside a part that has a solid is saved with that part and listed
  // under it after reopening, and its row there opens it in the sketcher.
  void aBuiltPartComesBackWithItsSketch() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Untitled.keskproj.json";
    {
      MainWindow window;
      window.projectRoot = folder;
      window.partSession().OpenEmptySession(folder, "Part1");
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
      QString why;
      QVERIFY2(window.bodies().PlaceBody(
                   QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 8}}, {"atMm", QJsonArray{0, 0, 0}}}, why),
               qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
      bool done = false;
      window.projectLife().SaveProjectAt(projectFile, [&done](bool) { done = true; });
      QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
      EmptyPartFinishARectangle(window);
      window.show();
      EmptyPartSaveOnTheWayOut(&window, projectFile);
      window.close();
      QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
    }
    QVERIFY(!EmptyPartRead(folder + "/Sketch1.sketch.json").contains("solid"));
    Project saved;
    QString why;
    QVERIFY2(saved.Read(projectFile, why), qPrintable(why));
    QCOMPARE(saved.open, QStringLiteral("part:Part1"));
    QVERIFY(EmptyPartUses(saved, "part:Part1").contains("Sketch1.sketch.json"));

    MainWindow again;
    again.projectLife().LoadProject(folder);
    QTRY_VERIFY_WITH_TIMEOUT(!again.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
    auto* tree = qobject_cast<OutlinerPanel*>(again.outliner);
    QVERIFY(tree);
    QTRY_VERIFY_WITH_TIMEOUT(tree->WhatItSays().endsWith("\n  Box1   -\n  Sketch1   \n"), 60000);
    QTreeWidgetItem* row = nullptr;
    for (auto it = tree->rowOf.cbegin(); it != tree->rowOf.cend(); ++it)
      if (it.value().address == QLatin1String("Part1/sketches/Sketch1")) row = it.key();
    QVERIFY(row);
    emit tree->itemDoubleClicked(row, 0);
    QVERIFY(again.sketch().SketchOpen());
    QCOMPARE(again.viewport->SketchNow().entities.size(), size_t(4));
    QVERIFY(!again.sketch().SketchUnsaved());
  }

  // The sketch of a reopened empty part, opened from the Model Tree and extruded, is the
  // part's first body and work that no file holds: the project says it is unsaved, the
  // way out asks, and its Save writes the pad into the part's spec.
  void anExtrudeOnAReopenedPartIsSavedOnTheWayOut() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Untitled.keskproj.json";
    EmptyPartSavedWithASketch(folder, projectFile);
    QCOMPARE(EmptyPartRead(folder + "/Part1.cadspec.json"), (QJsonObject{{"name", "Part1"}}));
    {
      MainWindow again;
      again.projectLife().LoadProject(folder);
      QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
      // The sketch is back as it was left: finished, drawn, and what Extrude takes.
      QCOMPARE(again.sketch().keptProfileName, QStringLiteral("Sketch1"));
      QVERIFY(again.viewport->FinishedSketchShown());
      QCOMPARE(again.viewport->FinishedSketch().entities.size(), size_t(4));
      QCOMPARE(again.viewport->FinishedSketchLines().size(), size_t(8));
      QCOMPARE(again.sketch().WhyNoExtrudeFromSketch(), QString());
      QCOMPARE(again.sketch().KeptPiecesUnwritten(), 0);
      auto* tree = qobject_cast<OutlinerPanel*>(again.outliner);
      QVERIFY(tree);
      QCOMPARE(tree->WhatItSays(), QStringLiteral("Part1   No features\n  Origin   \n  Sketch1   \n"));
      QTreeWidgetItem* row = EmptyPartSketchRow(*tree, "Part1/sketches/Sketch1");
      QVERIFY(row);
      emit tree->itemDoubleClicked(row, 0);
      QVERIFY(again.sketch().SketchOpen());
      QVERIFY(!again.project().unsaved);
      EmptyPartExtrudeTheSketch(again);
      if (QTest::currentTestFailed()) return;
      QVERIFY(again.HandUnwritten());
      QVERIFY(again.isWindowModified());
      QString said;
      EmptyPartLeaveWithSave(again, projectFile, &said);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(!said.isEmpty(), "the way out asked nothing");
    }
    const QJsonObject solid = EmptyPartRead(folder + "/Part1.cadspec.json").value("solid").toObject();
    QCOMPARE(solid.value("kind").toString(), QStringLiteral("pad"));
    QVERIFY(QFile::exists(folder + "/Part1.step"));
    Project saved;
    QString why;
    QVERIFY2(saved.Read(projectFile, why), qPrintable(why));
    QCOMPARE(saved.open, QStringLiteral("part:Part1"));
  }
  // The first body of a reopened empty part taken back before the way out leaves the part
  // as its file held it before: its spec the name alone, and its sketch kept for Extrude.
  void anExtrudeUndoneOnAReopenedPartLeavesItEmpty() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Untitled.keskproj.json";
    EmptyPartSavedWithASketch(folder, projectFile);
    {
      MainWindow again;
      again.projectLife().LoadProject(folder);
      QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
      QString why;
      EmptyPartExtrudeTheSketch(again);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(again.steps().UndoUserStep(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
      QVERIFY(DirectTestKit::Settled(again));
      QVERIFY(again.partInHand.spec.value("solid").toObject().isEmpty());
      QCOMPARE(again.sketch().keptProfileName, QStringLiteral("Sketch1"));
      EmptyPartLeaveWithSave(again, projectFile);
      if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(EmptyPartRead(folder + "/Part1.cadspec.json"), (QJsonObject{{"name", "Part1"}}));
    MainWindow last;
    last.projectLife().LoadProject(folder);
    QTRY_VERIFY_WITH_TIMEOUT(last.session && last.session->alive, 60000);
    QVERIFY(DirectTestKit::Settled(last));
    QVERIFY(last.partInHand.spec.value("solid").toObject().isEmpty());
    QCOMPARE(last.sketch().keptProfileName, QStringLiteral("Sketch1"));
  }
  // A part saved with its sketch alone, opened again, extruded and taken back by Edit >
  // Undo is what its files hold: the tab, the title and the way out all say it is saved,
  // the title never marked with no tab that carries the mark.
  void aReopenedSketchExtrudedAndTakenBackIsSaved() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Proj");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Proj.keskproj.json";
    EmptyPartSavedWithASketch(folder, projectFile);
    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.projectLife().LoadProject(folder);
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
    QVERIFY(DirectTestKit::Settled(again));
    const auto marks = [&again] {
      const QString tab = again.docs().documentTabs->Unsaved(again.docs().CurrentDocument()) ? "tab unsaved" : "tab saved";
      const QString title = again.isWindowModified() ? "title unsaved" : "title saved";
      QString asked;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, &poll, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        asked = box->informativeText();
        box->reject();
      });
      poll.start(10);
      const bool left = again.projectLife().KeepWorkFirst([](bool) {});
      return QStringList{tab, title, left && asked.isEmpty() ? "left" : "asked: " + asked};
    };
    QCOMPARE(marks(), (QStringList{"tab saved", "title saved", "left"}));
    EmptyPartExtrudeTheSketch(again);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(marks().mid(0, 2), (QStringList{"tab unsaved", "title unsaved"}));
    again.bar().RefreshEditMenu();
    QCOMPARE(again.bar().undoAction->text(), QStringLiteral("Undo Extrude"));
    again.bar().undoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive &&
                                 again.partInHand.spec.value("solid").toObject().isEmpty(),
                             60000);
    QVERIFY(DirectTestKit::Settled(again));
    QCOMPARE(marks(), (QStringList{"tab saved", "title saved", "left"}));
  }

  // The first body of a reopened empty part, saved, taken back and done again, is what
  // its file holds: the tab, the title and the way out say it is saved.
  void aSavedFirstBodyDoneAgainIsSaved() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Untitled.keskproj.json";
    EmptyPartSavedWithASketch(folder, projectFile);
    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.projectLife().LoadProject(folder);
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
    EmptyPartExtrudeTheSketch(again);
    if (QTest::currentTestFailed()) return;
    bool done = false;
    again.projectLife().SaveProjectAt(projectFile, [&done](bool) { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QVERIFY(DirectTestKit::Settled(again));
    const QJsonValue saved = EmptyPartRead(folder + "/Part1.cadspec.json").value("solid");
    QCOMPARE(saved.toObject().value("kind").toString(), QStringLiteral("pad"));
    // What the tab, the title and the way out say, the way out's question answered Cancel.
    const auto marks = [&again] {
      // Read before the way out asks, which notes the tab's state anew.
      const QString tab = again.docs().documentTabs->Unsaved(again.docs().CurrentDocument()) ? "tab unsaved" : "tab saved";
      const QString title = again.isWindowModified() ? "title unsaved" : "title saved";
      bool asked = false;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, &poll, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        asked = true;
        box->reject();
      });
      poll.start(10);
      const bool left = again.projectLife().KeepWorkFirst([](bool) {});
      return QStringList{tab, title, left && !asked ? "left" : "asked"};
    };
    QCOMPARE(marks(), (QStringList{"tab saved", "title saved", "left"}));

    QString why;
    QVERIFY2(again.steps().UndoOne(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && again.partInHand.historyOf == 0, 60000);
    QVERIFY(DirectTestKit::Settled(again));
    QVERIFY(again.partInHand.spec.value("solid").toObject().isEmpty());
    QCOMPARE(marks(), (QStringList{"tab unsaved", "title unsaved", "asked"}));

    QVERIFY2(again.steps().RedoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(again.partInHand.spec.value("solid"), saved, 60000);
    QVERIFY(DirectTestKit::Settled(again));
    QCOMPARE(marks(), (QStringList{"tab saved", "title saved", "left"}));
  }

  void aSketchOfTheExtrudedPartOpensOnItsTab_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Content browser") << "content";
    QTest::newRow("Sketch > Open Sketch") << "menu";
    QTest::newRow("Model Tree") << "tree";
  }

  // The sketch of a reopened part, opened again after an extrusion by any of the ways a
  // sketch is opened, opens on that part's own tab: no second tab of the part takes the
  // front, the title keeps its mark, and the way out still asks about the extrusion and
  // writes it.
  void aSketchOfTheExtrudedPartOpensOnItsTab() {
    QFETCH(QString, way);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Untitled.keskproj.json";
    EmptyPartSavedWithASketch(folder, projectFile);
    {
      MainWindow again;
      again.projectLife().LoadProject(folder);
      QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
      QString why;
      EmptyPartExtrudeTheSketch(again);
      if (QTest::currentTestFailed()) return;
      // Taken back and made again, as a person trying Undo does.
      QVERIFY2(again.steps().UndoUserStep(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
      QVERIFY(DirectTestKit::Settled(again));
      QVERIFY2(again.steps().RedoUserStep(why), qPrintable(why));
      QTRY_COMPARE_WITH_TIMEOUT(again.partInHand.spec.value("solid").toObject().value("kind").toString(),
                                QStringLiteral("pad"), 60000);
      QVERIFY(DirectTestKit::Settled(again));
      QCOMPARE(again.docs().documentTabs->Title(1), QStringLiteral("Part1"));
      QVERIFY(again.docs().documentTabs->Unsaved(1));
      const QString sketch = folder + "/Sketch1.sketch.json";
      if (way == "content") {
        auto* browser = again.findChild<ContentBrowser*>();
        QVERIFY(browser);
        emit browser->EditRequested(sketch);
      } else if (way == "menu") {
        again.bar().menuAsk.open = [&sketch](const QString&, const QString&, const QString&) { return sketch; };
        again.Command("sketch.open-sketch")->trigger();
      } else {
        auto* tree = qobject_cast<OutlinerPanel*>(again.outliner);
        QVERIFY(tree);
        // Extruded, the sketch is the extrusion's profile under it.
        QTreeWidgetItem* row = EmptyPartSketchRow(*tree, "solid.sketch");
        QVERIFY(row);
        emit tree->itemDoubleClicked(row, 0);
      }
      QVERIFY(DirectTestKit::Settled(again));
      QVERIFY(again.sketch().SketchOpen());
      QCOMPARE(again.docs().DocumentCount(), 2);
      QCOMPARE(again.docs().CurrentDocument(), 1);
      QCOMPARE(again.partInHand.spec.value("solid").toObject().value("kind").toString(), QStringLiteral("pad"));
      QVERIFY(again.isWindowModified());
      again.sketch().FinishSketch();
      QVERIFY(!again.sketch().SketchOpen());
      QVERIFY(again.isWindowModified());
      QString said;
      EmptyPartLeaveWithSave(again, projectFile, &said);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(said.contains("Part1 has edits that Part1.cadspec.json does not hold yet; Save writes them."),
               qPrintable(said));
    }
    const QJsonObject solid = EmptyPartRead(folder + "/Part1.cadspec.json").value("solid").toObject();
    QCOMPARE(solid.value("kind").toString(), QStringLiteral("pad"));
  }
  // An extrusion on a reopened part left behind a tab opened after it is still the
  // window's unsaved work: the title keeps its mark, the way out asks about it and its
  // Save writes it into the part's file.
  void anExtrudeBehindAnotherTabIsAskedAboutOnTheWayOut() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Untitled.keskproj.json";
    EmptyPartSavedWithASketch(folder, projectFile);
    {
      MainWindow again;
      again.projectLife().LoadProject(folder);
      QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive, 60000);
      EmptyPartExtrudeTheSketch(again);
      if (QTest::currentTestFailed()) return;
      again.partSession().OpenEmptySession(folder, "Part2");
      QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && again.partInHand.name == "Part2", 60000);
      QVERIFY(DirectTestKit::Settled(again));
      QCOMPARE(again.docs().CurrentDocument(), 2);
      QCOMPARE(again.docs().UnsavedTabsBehind(), QList<int>{1});
      QVERIFY(again.isWindowModified());
      QString said;
      EmptyPartLeaveWithSave(again, projectFile, &said);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(said.contains("Part1 has edits that Part1.cadspec.json does not hold yet; Save writes them."),
               qPrintable(said));
    }
    const QJsonObject solid = EmptyPartRead(folder + "/Part1.cadspec.json").value("solid").toObject();
    QCOMPARE(solid.value("kind").toString(), QStringLiteral("pad"));
  }
  // File > Save writes every part whose tab is marked, the ones behind the tab in front
  // too: afterwards no tab and no title is marked, the window is on the tab Save was
  // pressed on, the project file names that tab's part as open (with Home in front, the
  // part it named before), and the way out asks nothing. The way out's Save, which
  // brings each part behind forward to ask about it, leaves the file naming the same.
  void saveWritesThePartsBehindTheTabInFront_data() {
    QTest::addColumn<int>("front");
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("quit");
    QTest::newRow("the second part in front") << 2 << "part:Part2" << false;
    QTest::newRow("the first part in front") << 1 << "part:Part1" << false;
    QTest::newRow("home in front") << 0 << "part:Part1" << false;
    QTest::newRow("the way out, the second part in front") << 2 << "part:Part2" << true;
    QTest::newRow("the way out, the first part in front") << 1 << "part:Part1" << true;
  }
  void saveWritesThePartsBehindTheTabInFront() {
    QFETCH(int, front);
    QFETCH(QString, open);
    QFETCH(bool, quit);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Gantry");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Gantry.keskproj.json";
    MainWindow window;
    window.projectRoot = folder;
    const auto place = [&window](int widthMm) {
      QString why;
      QVERIFY2(window.bodies().PlaceBody(QJsonObject{{"kind", "box"},
                                                     {"sizeMm", QJsonArray{widthMm, 40, 8}},
                                                     {"atMm", QJsonArray{0, 0, 0}}},
                                         why),
               qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
      QVERIFY(DirectTestKit::Settled(window));
    };
    window.partSession().OpenEmptySession(folder, "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    place(80);
    QString why;
    bool done = false;
    window.projectLife().SaveProjectAt(projectFile, [&done](bool) { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    const QByteArray firstSaved = QJsonDocument(EmptyPartRead(folder + "/Part1.cadspec.json")).toJson();
    place(120);
    window.partSession().OpenEmptySession(folder, "Part2");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive && window.partInHand.name == "Part2", 60000);
    QVERIFY(DirectTestKit::Settled(window));
    place(60);
    QCOMPARE(window.docs().CurrentDocument(), 2);
    QVERIFY(window.docs().documentTabs->Unsaved(2));
    QVERIFY2(window.docs().SwitchToDocument(front, why), qPrintable(why));
    QCOMPARE(window.docs().UnsavedTabsBehind(),
             (front == 2 ? QList<int>{1} : front == 1 ? QList<int>{2} : QList<int>{1, 2}));
    QVERIFY(window.isWindowModified());
    if (quit) {
      EmptyPartLeaveWithSave(window, projectFile);
      if (QTest::currentTestFailed()) return;
      Project left;
      QVERIFY2(left.Read(projectFile, why), qPrintable(why));
      QVERIFY(left.Find("part:Part1") && left.Find("part:Part2"));
      QVERIFY(!EmptyPartRead(folder + "/Part2.cadspec.json").value("solid").toObject().isEmpty());
      QCOMPARE(left.open, open);
      return;
    }

    window.Command("file.save-project")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isWindowModified(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(window.docs().CurrentDocument(), front, 60000);
    // Home holds no part session to settle.
    QVERIFY(front == 0 || DirectTestKit::Settled(window));
    for (int tab : {1, 2})
      QVERIFY2(!window.docs().documentTabs->Unsaved(tab), qPrintable(window.docs().DocumentsSaid().join(" | ")));
    QVERIFY(!window.isWindowModified());
    QVERIFY(QJsonDocument(EmptyPartRead(folder + "/Part1.cadspec.json")).toJson() != firstSaved);
    QVERIFY(!EmptyPartRead(folder + "/Part2.cadspec.json").value("solid").toObject().isEmpty());
    Project saved;
    QVERIFY2(saved.Read(projectFile, why), qPrintable(why));
    QVERIFY(saved.Find("part:Part1") && saved.Find("part:Part2"));
    QCOMPARE(saved.open, open);
    QCOMPARE(window.project().shownItemKey, open);

    bool asked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &poll, [&asked] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = true;
        if (QAbstractButton* discard = box->button(QMessageBox::Discard))
          discard->click();
        else
          box->reject();
      }
    });
    poll.start(10);
    window.show();
    window.close();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
    QVERIFY(!asked);
  }

  // A project left with a solid part behind a part that holds only a sketch comes back
  // with every part live, not only the one that was open: the solid's tab, brought to
  // the front, puts that part on the part session, its faces and features answer, its
  // modelling tools can be pressed, and a save names it as the part that was open.
  void everyPartOfAReopenedProjectIsLiveInItsTab() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Bracket");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = folder + "/Bracket.keskproj.json";
    {
      MainWindow window;
      window.projectRoot = folder;
      window.partSession().OpenEmptySession(folder, "Part1");
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
      QString why;
      QVERIFY2(window.bodies().PlaceBody(QJsonObject{{"kind", "box"},
                                                     {"sizeMm", QJsonArray{80, 40, 8}},
                                                     {"atMm", QJsonArray{0, 0, 0}}},
                                         why),
               qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
      QVERIFY(DirectTestKit::Settled(window));
      bool done = false;
      window.projectLife().SaveProjectAt(projectFile, [&done](bool) { done = true; });
      QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
      QVERIFY(DirectTestKit::Settled(window));
      window.partSession().OpenEmptySession(folder, "Part2");
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive && window.partInHand.name == "Part2", 60000);
      EmptyPartFinishARectangle(window);
      if (QTest::currentTestFailed()) return;
      EmptyPartLeaveWithSave(window, projectFile);
      if (QTest::currentTestFailed()) return;
    }
    QString why;
    Project saved;
    QVERIFY2(saved.Read(projectFile, why), qPrintable(why));
    QCOMPARE(saved.open, QStringLiteral("part:Part2"));

    MainWindow again;
    again.nobodyHere = true;
    again.resize(1600, 1000);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QVERIFY2(again.projectLife().OpenProjectFile(projectFile, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && again.partInHand.name == "Part2", 60000);
    QVERIFY(DirectTestKit::Settled(again));
    int solidTab = -1;
    for (int i = 0; i < again.docs().documents.size(); ++i)
      if (again.docs().documents.at(i).name == QLatin1String("Part1")) solidTab = i + 1;
    QVERIFY2(solidTab > 0, qPrintable(again.docs().DocumentsSaid().join(" | ")));
    QVERIFY2(again.docs().SwitchToDocument(solidTab, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && again.partInHand.name == "Part1" &&
                                 !again.partInHand.spec.value("solid").toObject().isEmpty(),
                             60000);
    QVERIFY(DirectTestKit::Settled(again));
    // One tab for each part: the solid's own tab took up its session.
    QCOMPARE(again.docs().documents.size(), 2);
    QCOMPARE(again.docs().CurrentDocument(), solidTab);
    QVERIFY(std::any_of(again.subshapes.cbegin(), again.subshapes.cend(),
                        [](const PartSubshape& s) { return s.kind == QLatin1String("face"); }));
    QVERIFY(!again.details->findItems("Material", Qt::MatchExactly | Qt::MatchRecursive, 0).isEmpty());
    for (const char* name : {"Thickness", "Pattern", "Measure"}) {
      const ToolRowButton* entry = again.toolRows().toolRow->Find(name);
      QVERIFY2(entry && entry->ready,
               qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), entry ? entry->why : QString())));
    }
    // Its feature is edited on its own session, not looked for in the other part's file.
    QVERIFY2(again.nodes().EditNodeAt("solid", again.partInHand.spec.value("solid").toObject().value("kind").toString(),
                                      why),
             qPrintable(why));
    QCOMPARE(again.partInHand.nodeAddress, QStringLiteral("solid"));

    // The sketch's part, in front again, is still the one on its own session.
    QVERIFY2(again.docs().SwitchToDocument(3 - solidTab, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(again.partInHand.name, QStringLiteral("Part2"), 60000);
    QVERIFY2(again.docs().SwitchToDocument(solidTab, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(again.partInHand.name, QStringLiteral("Part1"), 60000);
    QCOMPARE(again.docs().documents.size(), 2);

    bool done = false;
    again.projectLife().SaveProjectAt(projectFile, [&done](bool) { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QVERIFY2(saved.Read(projectFile, why), qPrintable(why));
    QCOMPARE(saved.open, QStringLiteral("part:Part1"));
  }

  // The first body of a new part taken back gives the tab its empty part on a new
  // session; done again with the edit after it, each Redo brings back what it took.
  void theEditAfterAFirstBodyIsDoneAgain() {
    QTemporaryDir dir;
    MainWindow window;
    window.nobodyHere = true;
    window.projectRoot = dir.path();
    window.partSession().OpenEmptySession(dir.path(), "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    EmptyPartFinishARectangle(window);
    EmptyPartExtrudeTheSketch(window);
    if (QTest::currentTestFailed()) return;
    const auto height = [&window] {
      return window.partInHand.spec.value("solid").toObject().value("heightMm").toDouble();
    };
    const double made = height();
    QString why;
    QVERIFY2(window.nodes().SetPartField("solid.heightMm", "25", why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(height(), 25.0, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QTRY_COMPARE(window.steps().UndoTitleNow(), QStringLiteral("Extrude1 height 25 mm"));
    QVERIFY2(window.steps().UndoUserStep(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(height(), made, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY2(window.steps().UndoUserStep(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive &&
                                 window.partInHand.spec.value("solid").toObject().isEmpty(),
                             60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY2(window.steps().RedoUserStep(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(height(), made, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(window.steps().RedoTitleNow(), QStringLiteral("Extrude1 height 25 mm"));
    QVERIFY2(window.steps().RedoUserStep(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(height(), 25.0, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(window.steps().UndoTitleNow(), QStringLiteral("Extrude1 height 25 mm"));
    QCOMPARE(window.steps().RedoTitleNow(), QString());
    // And taken back again from there, on the session the Redo left.
    QVERIFY2(window.steps().UndoUserStep(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(height(), made, 60000);
    QVERIFY(DirectTestKit::Settled(window));
  }

  // A line drawn in a sketch that no file holds is work the way out asks about, before
  // a save of the project and after it, which leaves the sketch unwritten: the title is
  // marked for it as long, and its mark goes with the sketch.
  void aSketchOnScreenMarksTheTitle() {
    QTemporaryDir dir;
    MainWindow window;
    window.nobodyHere = true;
    window.projectRoot = dir.path();
    window.partSession().OpenEmptySession(dir.path(), "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QString why;
    QVERIFY2(window.bodies().PlaceBody(
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 8}}, {"atMm", QJsonArray{0, 0, 0}}}, why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
    QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(window, -35, -14, 35, -14);
    QCOMPARE(window.sketch().SketchPiecesUnwritten(), 1);
    QTRY_VERIFY(window.isWindowModified());
    bool done = false;
    window.projectLife().SaveProjectAt(dir.filePath("Bracket.keskproj.json"), [&done](bool) { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY(!window.project().unsaved);
    QCOMPARE(window.sketch().SketchPiecesUnwritten(), 1);
    QVERIFY(window.isWindowModified());
    window.sketch().CloseSketch();
    QTRY_VERIFY(!window.isWindowModified());
  }
};

KESK_GL_TEST(MainWindowEmptyPartTest)
#include "MainWindowEmptyPartTest.moc"

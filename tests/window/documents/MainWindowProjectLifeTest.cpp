#include "KeskTest.h"
#include "FileDialogKit.h"
#include "window/documents/AutosaveFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/StepsFamily.h"

#include "DirectTestKit.h"
#include "SketchTestKit.h"

#include "commands/Feedback.h"
#include "common/Samples.h"
#include "common/Preferences.h"
#include "engine/EngineSession.h"
#include "forms/ExtrudeDialog.h"
#include "project/History.h"
#include "project/SpecEditor.h"
#include "projectfiles/Project.h"
#include "viewport/MeshReading.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/MainWindow.h"
#include "window/documents/ExportFamily.h"
#include "window/docks/SpecPageFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/part/NodesFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TasksFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstring>

#include <unistd.h>

namespace {

void WriteLifeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

// One triangle as an ASCII STL: a mesh the viewport draws.
void WriteLifeMesh(const QString& path) {
  WriteLifeFile(path,
                "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\n"
                "endloop\nendfacet\nfacet normal 0 0 1\nouter loop\nvertex 10 0 0\nvertex 10 10 0\n"
                "vertex 0 10 0\nendloop\nendfacet\nendsolid t\n");
}

ProjectItem LifeItem(const QString& name, const QString& kind, const QString& path) {
  ProjectItem item;
  item.name = name;
  item.kind = kind;
  item.path = path;
  return item;
}

// Writes a project file into folder holding items, open naming the shown item.
QString WriteLifeProject(const QString& folder, const QString& fileName, const QList<ProjectItem>& items,
                         const QString& open, const QList<PlacedPart>& placements = {}) {
  Project project;
  project.items = items;
  project.open = open;
  project.placements = placements;
  const QString file = QDir(folder).filePath(fileName);
  QString why;
  if (!project.Write(file, QStringLiteral("test"), why)) qFatal("cannot write project: %s", qPrintable(why));
  return file;
}

QStringList PropertyRows(MainWindow& window) {
  QStringList rows;
  QTreeWidget* tree = window.details;
  for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = tree->topLevelItem(i);
    rows << QStringLiteral("%1|%2|%3").arg(row->text(0), row->text(1), row->toolTip(1));
  }
  return rows;
}

QStringList Warnings(MainWindow& window) {
  QStringList said;
  for (const Feedback::Entry& entry : Feedback::For(&window)->entries) said << entry.detail;
  return said;
}

// Answers the next modal message box with button, keeping its informative text.
void AnswerBox(QMessageBox::StandardButton button, QString* informative) {
  QTimer::singleShot(0, [button, informative] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (informative) *informative = box->informativeText();
    box->button(button)->click();
  });
}

// A window holding one unsaved mesh item in folder.
void GiveUnsavedWork(MainWindow& window, const QString& folder) {
  const QString mesh = QDir(folder).filePath("plate.stl");
  WriteLifeMesh(mesh);
  window.projectRoot = folder;
  window.project().RememberProduced("plate", "mesh", mesh, "", "", "", "opened", "", "", "");
  QVERIFY(window.project().unsaved);
}


// A binary STL with a right facet count and random finite floats up to 1e25: bytes that
// pass for a mesh file but hold no triangles of any part.
void WriteLifeGarbageMesh(const QString& path) {
  const quint32 facets = 20;
  QByteArray bytes(80, 'x');
  for (int shift = 0; shift < 32; shift += 8) bytes.append(char((facets >> shift) & 0xff));
  QRandomGenerator random(139);
  for (quint32 f = 0; f < facets; ++f) {
    for (int k = 0; k < 12; ++k) {
      const float value = float((random.generateDouble() * 2 - 1) * 1e25);
      quint32 bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      for (int shift = 0; shift < 32; shift += 8) bytes.append(char((bits >> shift) & 0xff));
    }
    bytes.append(2, '\0');
  }
  WriteLifeFile(path, bytes);
}

// A binary STL of a strip of facets large enough to be read aside while the window
// answers.
void WriteLifeLargeMesh(const QString& path, quint32 facets) {
  QByteArray bytes(80, 's');
  auto put = [&bytes](quint32 bits) {
    for (int shift = 0; shift < 32; shift += 8) bytes.append(char((bits >> shift) & 0xff));
  };
  auto number = [&put](float value) {
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    put(bits);
  };
  put(facets);
  for (quint32 f = 0; f < facets; ++f) {
    const float x = float(f % 1000), y = float(f / 1000);
    for (const float v : {0.f, 0.f, 1.f, x, y, 0.f, x + 1, y, 0.f, x, y + 1, 0.f}) number(v);
    bytes.append(2, '\0');
  }
  WriteLifeFile(path, bytes);
}

// A new project in folder, as New Part makes one, and a part drawn in it: a 40 x 20
// rectangle sketched on XY and extruded, as a person draws a first part.
bool LifeDrawBracket(MainWindow& window, const QString& folder, QString& why) {
  window.bodies().extrudePreviewWaitMs = 1;
  window.projectLife().LoadProject(folder);
  window.partSession().OpenEmptySession(window.projectRoot, "Bracket");
  if (!QTest::qWaitFor([&window] { return window.session && window.session->alive; }, 20000)) return false;
  if (!window.sketch().NewSketch("XY", why)) return false;
  SketchDrawLine(window, 0, 0, 40, 0);
  SketchDrawLine(window, 40, 0, 40, 20);
  SketchDrawLine(window, 40, 20, 0, 20);
  SketchDrawLine(window, 0, 20, 0, 0);
  if (!window.sketch().ExtrudeFromSketch(false, why)) return false;
  auto* extrude = window.tasks().taskPanel ? qobject_cast<ExtrudeDialog*>(window.tasks().taskPanel->widget()) : nullptr;
  if (!extrude) return false;
  extrude->ok->click();
  const bool padded = QTest::qWaitFor(
      [&window] {
        return window.partInHand.spec.value("solid").toObject().value("kind").toString() == "pad";
      },
      20000);
  return padded && DirectTestKit::Settled(window);
}

// The bracket drawn in folder and a square scan brought in beside it, the project saved
// at target: two tabs, the scan's in front.
bool LifeBracketAndScanSaved(MainWindow& window, const QString& folder, const QString& target, QString& why) {
  if (!LifeDrawBracket(window, folder, why)) return false;
  const QString scan = QDir(folder).filePath("square.stl");
  WriteLifeFile(scan,
                "solid square\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 40 0 0\nvertex 40 40 0\n"
                "endloop\nendfacet\nendsolid square\n");
  if (!window.scan().ImportScanFile(scan, why)) return false;
  window.projectLife().SaveProjectAt(target);
  if (QTest::qWaitFor([&] { return QFile::exists(target) && !window.project().unsaved; }, 20000)) return true;
  why = QStringLiteral("the project was not saved at %1").arg(target);
  return false;
}

// Answers the next file dialog with file, as a person types it into the name box.
void LifeAnswerFileDialog(QObject* owner, const QString& file) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, file] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll->stop();
    poll->deleteLater();
    KeskTest::AnswerFileDialog(*dialog, file);
  });
  poll->start(10);
}

// Closes every message box that comes up while owner lives, keeping what each said.
void LifeKeepBoxesSaid(QObject* owner, QStringList* said) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [said] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    *said << box->text();
    box->reject();
  });
  poll->start(10);
}

// Answers each message box that comes up while owner lives with the next of answers,
// by its button's text, keeping what each asked; boxes past the answers are cancelled.
void LifeAnswerBoxesInTurn(QObject* owner, const QStringList& answers, QStringList* asked) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [answers, asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    const QString answer = answers.value(asked->size(), QStringLiteral("Cancel"));
    *asked << box->text();
    for (QAbstractButton* button : box->buttons())
      if (button->text().remove(QLatin1Char('&')) == answer) {
        button->click();
        return;
      }
    box->reject();
  });
  poll->start(10);
}

// Whether the window says it holds work no file holds, as a person meets it: the mark of
// the tab in front, the title's, and the way out's question (answered Cancel). Empty when
// all three say what is expected (the tab only of the part's own work), else what
// disagreed.
QString LifeMarksDisagree(MainWindow& window, bool unsaved, bool tabUnsaved, const QString& counted = {}) {
  QStringList asked;
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, poll, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    asked << box->text() + " " + box->informativeText();
    box->reject();
  });
  poll->start(10);
  const bool left = window.projectLife().KeepWorkFirst([](bool) {});
  delete poll;
  QStringList wrong;
  if (window.docs().documentTabs->Unsaved(window.docs().CurrentDocument()) != tabUnsaved)
    wrong << "the tab's mark";
  if (window.isWindowModified() != unsaved) wrong << "the title's mark";
  if (left == unsaved || asked.isEmpty() == unsaved)
    wrong << "the way out (asked: " + asked.join(" | ") + ")";
  else if (!counted.isEmpty() && !asked.join(" | ").contains(counted))
    wrong << "the way out's count (asked: " + asked.join(" | ") + ")";
  return wrong.join(", ");
}

QStringList LifeTabTitles(MainWindow& window) {
  QStringList titles;
  for (int tab = 1; tab < window.docs().DocumentCount(); ++tab) titles << window.docs().documentTabs->Title(tab);
  return titles;
}

}  // namespace

class MainWindowProjectLifeTest : public QObject {
  Q_OBJECT

 private slots:
  // Undo after the first save reaches what the person did before it: the extrusion and
  // then the sketch it was made from, never the extrude dialog's previews below the body.
  // Each step taken back marks the part unsaved again, and Save then writes what is on
  // screen: the part's file no longer holds the body that was taken back. Redo brings
  // back the body the file holds, which is saved work again.
  void undoAfterTheFirstSaveReachesTheBodyAndItsSketch_data() {
    QTest::addColumn<bool>("redo");
    QTest::addColumn<bool>("throughALine");  // its sketch's last line taken back and done again first
    QTest::newRow("saved without the body") << false << false;
    QTest::newRow("the body done again") << true << false;
    QTest::newRow("the body done again after its sketch's line") << true << true;
  }
  void undoAfterTheFirstSaveReachesTheBodyAndItsSketch() {
    QFETCH(bool, redo);
    QFETCH(bool, throughALine);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Disc");
    QVERIFY(QDir().mkpath(folder));
    MainWindow window;
    window.bodies().extrudePreviewWaitMs = 1;
    qint64 clock = 0;
    window.steps().stepClock = [&clock] { return clock += 3600000; };
    window.projectLife().LoadProject(folder);
    window.partSession().OpenEmptySession(window.projectRoot, "Disc");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QString why;
    QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(window, 0, 0, 40, 0);
    SketchDrawLine(window, 40, 0, 40, 20);
    SketchDrawLine(window, 40, 20, 0, 20);
    SketchDrawLine(window, 0, 20, 0, 0);
    window.sketch().FinishSketch(true);
    QVERIFY2(window.bodies().ExtrudeSketch(why, false, QString(), QString()), qPrintable(why));
    auto* extrude =
        window.tasks().taskPanel ? qobject_cast<ExtrudeDialog*>(window.tasks().taskPanel->widget()) : nullptr;
    QVERIFY(extrude);
    // Two distances tried before OK, each previewed on the session.
    extrude->distance->setValue(12.7);
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.historyOf, 1, 60000);
    extrude->distance->setValue(25);
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.historyOf, 2, 60000);
    extrude->ok->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.historyOf, 3, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    const QString target = QDir(folder).filePath("Disc.keskproj.json");
    window.projectLife().SaveProjectAt(target);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) && !window.project().unsaved && !window.HandUnwritten(), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY(!window.isWindowModified());
    const QString specFile = QDir(folder).filePath("Disc.cadspec.json");
    const auto fileHoldsBody = [&specFile] {
      QFile file(specFile);
      return file.open(QIODevice::ReadOnly) &&
             !QJsonDocument::fromJson(file.readAll()).object().value("solid").toObject().isEmpty();
    };
    QVERIFY(fileHoldsBody());

    window.bar().RefreshEditMenu();
    QVERIFY(window.bar().undoAction->isEnabled());
    QCOMPARE(window.bar().undoAction->text(), QStringLiteral("Undo Extrude"));
    window.bar().undoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive && !window.project().PartBeingWritten(), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY(window.partInHand.spec.value("solid").toObject().isEmpty());
    QVERIFY(!window.sketch().keptProfile.isEmpty());
    QVERIFY(window.isWindowModified());
    QVERIFY(window.docs().documentTabs->Unsaved(window.docs().CurrentDocument()));
    window.bar().RefreshEditMenu();
    QCOMPARE(window.bar().redoAction->text(), QStringLiteral("Redo Extrude"));
    if (redo) {
      if (throughALine) {
        QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
        QVERIFY2(window.steps().RedoOne(why), qPrintable(why));
        window.bar().RefreshEditMenu();
        QCOMPARE(window.bar().redoAction->text(), QStringLiteral("Redo Extrude"));
      }
      const QJsonObject held = window.partInHand.spec;
      window.bar().redoAction->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(window.partInHand.spec != held && !window.partInHand.spec.isEmpty(), 60000);
      QVERIFY(DirectTestKit::Settled(window));
      QVERIFY(window.sketch().keptProfile.isEmpty());
      QFile file(specFile);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(window.partInHand.spec.value("solid"), QJsonDocument::fromJson(file.readAll()).object().value("solid"));
      // The marks as the redo left them, before the way out notes them anew.
      QVERIFY(!window.docs().documentTabs->Unsaved(window.docs().CurrentDocument()));
      QVERIFY(!window.isWindowModified());
      QCOMPARE(LifeMarksDisagree(window, false, false), QString());
      return;
    }
    // On down to the sketch: the last line drawn is taken back.
    QVERIFY(window.bar().undoAction->isEnabled());
    QCOMPARE(window.bar().undoAction->text().section("  -  ", 0, 0), QStringLiteral("Undo Line in Sketch1"));

    // Saved again, the part's file holds what the screen shows: no body.
    window.projectLife().SaveProjectDialog();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isWindowModified(), 60000);
    QVERIFY(!fileHoldsBody());
    Project saved;
    QVERIFY2(saved.Read(target, why), qPrintable(why));
    const ProjectItem* disc = saved.Find("part:Disc");
    QVERIFY(disc);
    QCOMPARE(disc->solid, QString());
  }

  // A sketch a part is extruded from is named with that part; one no part uses is a file
  // of its own.
  void theQuestionNamesASketchWithThePartMadeOfIt_data() {
    QTest::addColumn<QStringList>("partUses");
    QTest::addColumn<QString>("said");
    QTest::newRow("extruded into the part") << QStringList{"Part2.cadspec.json", "Sketch1.sketch.json"}
                                            << "1 part in this project.";
    QTest::newRow("a sketch of its own") << QStringList{"Part2.cadspec.json"}
                                         << "1 part and 1 other file (Sketch1.sketch.json) in this project.";
  }
  void theQuestionNamesASketchWithThePartMadeOfIt() {
    QFETCH(QStringList, partUses);
    QFETCH(QString, said);
    MainWindow window;
    ProjectItem part;
    part.kind = "part";
    part.name = "Part2";
    part.path = "Part2.stl";
    for (const QString& path : partUses) part.uses << Used{path, {}};
    ProjectItem sketch;
    sketch.kind = "sketch";
    sketch.name = "Sketch1";
    sketch.path = "Sketch1.sketch.json";
    sketch.uses << Used{"Sketch1.sketch.json", {}};
    window.project().workingSet.items = {part, sketch};
    window.project().unsaved = true;
    QString told;
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, poll, [&told] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      told = box->informativeText();
      box->reject();
    });
    poll->start(5);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(told.section('\n', 0, 0), said);
  }

  // A part built again after its save (a changed height, a material) is still made of the
  // sketch the project keeps for it: the question names the sketch with the part, not as
  // a file of its own that seems to hold unsaved work.
  void theQuestionAfterARebuildNamesTheSketchWithItsPart() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("bench");
    QVERIFY(QDir().mkpath(folder));
    for (const char* file : {"Part2.cadspec.json", "Part2.stl", "Sketch1.sketch.json"})
      WriteLifeFile(QDir(folder).filePath(QLatin1String(file)), "{}");
    MainWindow window;
    window.projectRoot = folder;
    window.project().workingSet.path = QDir(folder).filePath("bench.keskproj.json");
    ProjectItem part;
    part.kind = "part";
    part.name = "Part2";
    part.path = "Part2.stl";
    part.spec = "Part2.cadspec.json";
    part.uses << Used{"Part2.cadspec.json", {}} << Used{"Sketch1.sketch.json", {}};
    ProjectItem sketch;
    sketch.kind = "sketch";
    sketch.name = "Sketch1";
    sketch.path = "Sketch1.sketch.json";
    sketch.uses << Used{"Sketch1.sketch.json", {}};
    window.project().workingSet.items = {sketch, part};
    // The build answers as every rebuild does: its entry made anew from its own files.
    window.project().RememberProduced("Part2", "part", QDir(folder).filePath("Part2.stl"),
                                      QDir(folder).filePath("Part2.cadspec.json"), QString(), QString(),
                                      "cad build", "Kesk engine", QString(), QString());
    QVERIFY(window.project().unsaved);
    QString told;
    AnswerBox(QMessageBox::Cancel, &told);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(told.section('\n', 0, 0), QStringLiteral("1 part in this project."));
  }

  // Another project opened from Home with parts' edits in no file asks one question,
  // counting the project's parts once and naming no tab apart; its Save writes each part
  // as an item of the project left, before the other is opened, and no tab asks again.
  // A part written after the leaving was listed in the next project instead, by a path
  // out of its folder, and never in its own. The project left still names as open the
  // part it named when the question came, not the last part its Save brought forward.
  void openingAnotherProjectAsksOnceForThePartsBehind_data() {
    QTest::addColumn<bool>("newPart");
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QString>("counted");
    QTest::newRow("a saved part edited") << false << false << "1 part in this project.";
    QTest::newRow("and a new part never saved") << true << false << "2 parts in this project.";
    QTest::newRow("the sample opened over them") << true << true << "2 parts in this project.";
  }
  void openingAnotherProjectAsksOnceForThePartsBehind() {
    QFETCH(bool, newPart);
    QFETCH(bool, sample);
    QFETCH(QString, counted);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Bracket");
    const QString other = dir.filePath("Other");
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(other));
    const QString otherFile = WriteLifeProject(other, "Other.keskproj.json", {}, "");
    MainWindow window;
    QString why;
    QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
    const QString target = QDir(folder).filePath("Bracket.keskproj.json");
    window.projectLife().SaveProjectAt(target);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) && !window.project().unsaved, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    const auto place = [&window](int atMm) {
      QString refused;
      QVERIFY2(
          window.bodies().PlaceBody(
              QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{5, 5, 5}}, {"atMm", QJsonArray{atMm, 0, 0}}},
              refused),
          qPrintable(refused));
      QTRY_VERIFY_WITH_TIMEOUT(window.docs().documentTabs->Unsaved(window.docs().CurrentDocument()), 60000);
      QVERIFY(DirectTestKit::Settled(window));
    };
    place(60);
    if (QTest::currentTestFailed()) return;
    if (newPart) {
      window.partSession().OpenEmptySession(folder, "Part2");
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive && window.partInHand.name == "Part2",
                               60000);
      QVERIFY(DirectTestKit::Settled(window));
      place(0);
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
    QStringList asked;
    QStringList details;
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, poll, [&details] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && box->isVisible()) details << box->objectName() + ": " + box->informativeText();
    });
    poll->start(5);
    LifeAnswerBoxesInTurn(&window, {"Save"}, &asked);
    if (sample) {
      window.samples().OpenSample("con-rod");
      QTRY_COMPARE_WITH_TIMEOUT(window.samples().currentSampleId, QStringLiteral("con-rod"), 60000);
      QVERIFY(window.projectRoot.endsWith("con-rod"));
    } else {
      QVERIFY2(window.projectLife().OpenProjectFile(otherFile, why), qPrintable(why));
      QTRY_COMPARE_WITH_TIMEOUT(window.project().workingSet.path, otherFile, 60000);
    }
    QFile spec(QDir(folder).filePath("Bracket.cadspec.json"));
    QVERIFY(spec.open(QIODevice::ReadOnly) && spec.readAll().contains("\"box\""));
    Project left;
    QVERIFY2(left.Read(target, why), qPrintable(why));
    QStringList listed;
    for (const ProjectItem& item : std::as_const(left.items))
      if (item.kind == "part") listed << item.name + ":" + item.path;
    const QStringList parts =
        newPart ? QStringList{"Bracket:Bracket.stl", "Part2:Part2.stl"} : QStringList{"Bracket:Bracket.stl"};
    QCOMPARE(listed, parts);
    QCOMPARE(left.open, QStringLiteral("part:Bracket"));
    QCOMPARE(asked, QStringList{"Unsaved work in this window"});
    QVERIFY2(!details.isEmpty() && details.first().startsWith("UnsavedWorkBox: " + counted) &&
                 !details.first().contains("Other tabs"),
             qPrintable(details.value(0)));
    if (!sample) {
      QTRY_VERIFY_WITH_TIMEOUT(window.docs().documents.isEmpty(), 60000);
      QVERIFY(window.project().workingSet.items.isEmpty());
    }
    // Nothing of the project left is listed in the one opened over it.
    for (const ProjectItem& item : std::as_const(window.project().workingSet.items))
      QVERIFY2(item.name != "Bracket" && item.name != "Part2", qPrintable(item.name + ": " + item.path));
  }

  // An edit after a save taken back leaves the part as its files hold it: the tab, the
  // title and the way out all say so. Done again, the edit is unsaved work for all three
  // once more.
  void anEditAfterASaveTakenBackLeavesNoMark() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Proj");
    QVERIFY(QDir().mkpath(folder));
    MainWindow window;
    QString why;
    QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
    const QString target = QDir(folder).filePath("Proj.keskproj.json");
    window.projectLife().SaveProjectAt(target);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) && !window.project().unsaved && !window.HandUnwritten(), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(LifeMarksDisagree(window, false, false), QString());
    QVERIFY2(window.bodies().PlaceBody(
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{5, 5, 5}}, {"atMm", QJsonArray{60, 0, 0}}}, why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.docs().documentTabs->Unsaved(window.docs().CurrentDocument()), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(LifeMarksDisagree(window, true, true), QString());

    window.bar().RefreshEditMenu();
    QVERIFY(window.bar().undoAction->isEnabled());
    window.bar().undoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive && !window.project().PartBeingWritten() &&
                                 !window.docs().documentTabs->Unsaved(window.docs().CurrentDocument()),
                             60000);
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(LifeMarksDisagree(window, false, false), QString());

    window.bar().RefreshEditMenu();
    QVERIFY(window.bar().redoAction->isEnabled());
    window.bar().redoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.docs().documentTabs->Unsaved(window.docs().CurrentDocument()), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(LifeMarksDisagree(window, true, true), QString());
  }

  // The way out counts a part of the project whose tab is behind the one in front once,
  // with the project, and names it as changed, not as another tab.
  void theWayOutCountsAPartBehindOnce() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Bracket");
    QVERIFY(QDir().mkpath(folder));
    MainWindow window;
    QString why;
    QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
    const QString target = QDir(folder).filePath("Bracket.keskproj.json");
    window.projectLife().SaveProjectAt(target);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) && !window.project().unsaved, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY2(window.bodies().PlaceBody(
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{5, 5, 5}}, {"atMm", QJsonArray{60, 0, 0}}}, why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.docs().documentTabs->Unsaved(window.docs().CurrentDocument()), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY(window.project().unsaved);
    QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
    QString informative;
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst([](bool) {}));
    QCOMPARE(informative, QStringLiteral("1 part in this project.\nSaving writes Bracket.keskproj.json, in %1.\n"
                                         "Bracket changed since the last save: New Box; Save keeps the change.")
                              .arg(QDir(folder).absolutePath()));
  }

  // A part written while another project is open (the one it was drawn in left while it
  // was written) is no item of the one open: listed by a path out of its folder, each
  // open of that project would refuse it as leading out.
  void aPartWrittenOutsideTheOpenProjectIsNotListedInIt() {
    QTemporaryDir dir;
    const QString drawn = dir.filePath("Cube");
    const QString open = dir.filePath("con-rod");
    QVERIFY(QDir().mkpath(drawn) && QDir().mkpath(open));
    MainWindow window;
    window.projectRoot = drawn;
    window.partSession().OpenEmptySession(drawn, "Part2");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QString why;
    QVERIFY2(window.bodies().PlaceBody(
                 QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{5, 5, 5}}, {"atMm", QJsonArray{0, 0, 0}}},
                 why),
             qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.spec.value("solid").toObject().isEmpty(), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    window.projectRoot = open;
    bool written = false;
    window.exporter().ExportHandPart([&written](const QString&) { written = true; });
    QTRY_VERIFY_WITH_TIMEOUT(written, 60000);
    QVERIFY(QFile::exists(QDir(drawn).filePath("Part2.step")));
    QVERIFY(!window.project().workingSet.Find("part:Part2"));
  }

  void aFolderWithTwoProjectFilesOpensNeitherButBecomesTheFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("bench");
    QDir().mkpath(folder);
    WriteLifeProject(folder, "a.keskproj.json", {}, "");
    WriteLifeProject(folder, "b.keskproj.json", {}, "");
    MainWindow window;
    window.projectLife().LoadProject(folder);
    QCOMPARE(window.projectRoot, folder);
    QVERIFY(window.project().workingSet.path.isEmpty());
    QVERIFY(
        Warnings(window).contains(QStringLiteral("bench contains 2 project files: a.keskproj.json, "
                                                 "b.keskproj.json. Open one from the Content Browser.")));
  }

  void anAssemblyOnlyFolderIsRememberedAndItsTopRecordOpened_data() {
    QTest::addColumn<QString>("asked");  // the assembly a caller asked for, relative to the temporary folder
    QTest::addColumn<QString>("drawn");  // the part name the opened record draws
    QTest::newRow("the top record") << ""
                                    << "arm";
    QTest::newRow("the asked record of this folder") << "rig/side.cadasm.json"
                                                     << "leg";
    QTest::newRow("an asked record of another folder is ignored") << "other/side.cadasm.json"
                                                                  << "arm";
  }

  void anAssemblyOnlyFolderIsRememberedAndItsTopRecordOpened() {
    QFETCH(QString, asked);
    QFETCH(QString, drawn);
    QTemporaryDir dir;
    const QString folder = dir.filePath("rig");
    WriteLifeMesh(folder + "/arm.stl");
    // The top record is the one no other names; sub.cadasm.json is named by top.
    WriteLifeFile(folder + "/sub.cadasm.json", R"({"parts":[{"name":"arm","path":"arm.stl"}]})");
    WriteLifeFile(folder + "/top.cadasm.json",
                  R"({"parts":[{"name":"arm","path":"arm.stl"},{"name":"sub","path":"sub.cadasm.json"}]})");
    WriteLifeFile(folder + "/side.cadasm.json", R"({"parts":[{"name":"leg","path":"arm.stl"}]})");
    WriteLifeFile(dir.filePath("other/side.cadasm.json"),
                  R"({"parts":[{"name":"leg","path":"../rig/arm.stl"}]})");
    // Named after the folder: the top record whatever its size.
    QVERIFY(QFile::rename(folder + "/top.cadasm.json", folder + "/rig.cadasm.json"));
    MainWindow window;
    window.remembersLast = true;
    window.projectLife().frameAfterOpenMs = 0;
    window.project().pendingAssembly = asked.isEmpty() ? QString() : dir.filePath(asked);
    const QStringList recentBefore = Preferences::The()->Recent();
    window.projectLife().LoadProject(folder);
    QCOMPARE(window.projectRoot, folder);
    QVERIFY(window.project().pendingAssembly.isEmpty());
    QCOMPARE(LayoutStore().value("Projects/last").toString(), QFileInfo(folder).absoluteFilePath());
    QCOMPARE(Preferences::The()->Recent(), recentBefore);
    const auto workspaceNow = [&window] {
      const WorkspacesFamily& spaces = window.workspacesSide();
      return spaces.workspaces && spaces.workspaces->started ? spaces.workspaces->current : spaces.pendingWorkspace;
    };
    QTRY_COMPARE_WITH_TIMEOUT(workspaceNow(), QStringLiteral("Assemble"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(window.viewport && !window.viewport->Parts().empty(), 60000);
    QCOMPARE(QString(window.viewport->Parts().front().name).section('/', -1), drawn);
  }

  void openingAProjectFileRestoresAndReportsWhatItCouldNot_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("withItems");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("itemRowsKept");
    const QString lostTip = QStringLiteral("bolt 12 is not a part of what is on screen");
    QTest::newRow("shown, one placed, one lost")
        << "mesh:plate" << true
        << QStringList{"Positions restored|1 part|1 part restored to their saved position",
                       "Position lost|bolt|" + lostTip}
        << 6;
    QTest::newRow("open names no item")
        << "mesh:gone" << true
        << QStringList{
               "Not shown|-|this project names no item as the one that was open, so nothing was drawn"}
        << 0;
    QTest::newRow("no items") << "" << false << QStringList{} << 0;
  }

  void openingAProjectFileRestoresAndReportsWhatItCouldNot() {
    QFETCH(QString, open);
    QFETCH(bool, withItems);
    QFETCH(QStringList, rows);
    QFETCH(int, itemRowsKept);
    QTemporaryDir dir;
    const QString mesh = dir.filePath("plate.stl");
    WriteLifeMesh(mesh);
    PlacedPart placed;
    placed.item = "mesh:plate";
    placed.part = mesh;
    placed.atMm = Vec3{5, 6, 7};
    PlacedPart lost = placed;
    lost.part = "bolt 12";
    const QList<ProjectItem> items =
        withItems ? QList<ProjectItem>{LifeItem("plate", "mesh", "plate.stl")} : QList<ProjectItem>{};
    const QString file = WriteLifeProject(dir.path(), "plate.keskproj.json", items, open, {placed, lost});

    MainWindow window;
    QString reason;
    QVERIFY2(window.projectLife().OpenProjectFile(file, reason), qPrintable(reason));
    // The project's own rows, after the rows of the item shown, and what the opening
    // could not restore after them.
    const auto both = [](const QString& label, const QString& value) {
      return QStringLiteral("%1|%2|%2").arg(label, value);
    };
    const QString count = QString::number(items.size());
    QStringList expected{both("Project", "plate.keskproj.json"), both("Location", dir.path()),
                         both("Written at", WrittenAtInWords(window.project().workingSet.writtenAt)), both("Written by", "test"),
                         both("Items", count)};
    if (withItems)
      expected << both("Checked", "The item is on disk, unchanged since the project was saved")
               << "plate|mesh, plate.stl, made by Kesk|No solver recorded for this item";
    for (const QString& part : {mesh, QStringLiteral("bolt 12")})
      expected << QStringLiteral("Moved manually|%1   at 5.0, 6.0, 7.0 mm   solver 0.0, 0.0, 0.0 mm   moved 10.5 mm|"
                                 "%1 sits where a person put it, 10.5 mm from where the solver put it")
                      .arg(part);
    expected << rows;
    const QStringList shown = PropertyRows(window);
    QCOMPARE(shown.mid(itemRowsKept), expected);
    if (itemRowsKept > 0) QCOMPARE(shown.first(), QStringLiteral("Name|plate.stl|"));
    QCOMPARE(window.projectRoot, dir.path());
    QCOMPARE(window.project().workingSet.path, file);
    QVERIFY(!window.project().unsaved);
    // The one act is the open, and nothing can be taken back.
    QCOMPARE(window.history->acts.size(), 1);
    QCOMPARE(window.history->acts.first().title, QStringLiteral("Open plate.keskproj.json"));
    QVERIFY(!window.history->acts.first().undoable);
    QVERIFY(!window.history->Undo());
    // A window that start-up did not make its main window remembers nothing of it; the
    // main window puts it first in the recent list and keeps it as the project open last.
    QVERIFY(!Preferences::The()->Recent().contains(file));
    QVERIFY(LayoutStore().value("Projects/last").toString() != file);
    window.remembersLast = true;
    window.projectLife().RememberLastProject(file);
    QCOMPARE(Preferences::The()->Recent().value(0), file);
    QCOMPARE(LayoutStore().value("Projects/last").toString(), file);
    if (open == "mesh:plate") {
      QCOMPARE(window.project().shownItemKey, QStringLiteral("mesh:plate"));
      const int index = window.viewport->IndexOfPart(mesh);
      QVERIFY(index >= 0);
      QCOMPARE(window.viewport->PlacementOf(index), (Vec3{5, 6, 7}));
      // Shown as an item: no second item for the mesh.
      QCOMPARE(window.project().workingSet.items.size(), 1);
    }
  }

  // Opened as a file or as the folder that holds it, a project file that does not read
  // leaves the open project, the title and the info line's sentence whole, and says on
  // the info line which project it was, where, and why; the Messages window holds the
  // file's own account in full.
  void anUnreadableProjectFileLeavesTheWindowAsItWas_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");       // the person's reason, after "The project bad in <folder>"
    QTest::addColumn<QString>("account");   // the file's own; "%1" stands for the file
    QTest::newRow("the file") << false << QByteArray("not json")
                              << " could not be opened: its file is damaged or is not a project file."
                              << "%1 is not JSON this window can read: illegal value at character 1";
    QTest::newRow("its folder") << true << QByteArray("not json")
                                << " could not be opened: its file is damaged or is not a project file."
                                << "%1 is not JSON this window can read: illegal value at character 1";
    QTest::newRow("another program's file")
        << false << QByteArray(R"({"name": "plate"})")
        << " could not be opened: its file holds something other than a Kesk project."
        << "%1 is JSON but not a Kesk project: it has no keskProject field, so this window has no reason to "
           "believe it wrote it";
    QTest::newRow("a newer Kesk's") << true << QByteArray(R"({"keskProject": 7})")
                                    << " was saved by a newer Kesk; update Kesk to open it."
                                    << "%1 was written in format 7 and this window reads format 1, so it was not "
                                       "opened; a newer build of Kesk wrote it";
  }
  void anUnreadableProjectFileLeavesTheWindowAsItWas() {
    QFETCH(bool, folder);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QFETCH(QString, account);
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.keskproj.json");
    WriteLifeFile(bad, bytes);
    MainWindow window;
    window.projectRoot = "/elsewhere";
    const QString title = window.windowTitle();
    const QString person = QStringLiteral("The project bad in %1").arg(dir.path()) + why;
    const QString expected = person + QLatin1Char('\n') + account.arg(bad);
    if (folder) {
      window.projectLife().LoadProject(dir.path());
    } else {
      QString reason;
      QVERIFY(!window.projectLife().OpenProjectFile(bad, reason));
      QCOMPARE(reason, expected);
      window.SayRefused(QStringLiteral("Opening the project file"), reason);
    }
    QVERIFY(window.voice().lastWarning);
    QCOMPARE(window.voice().personText, person);
    QVERIFY2(window.lastMessage.endsWith(expected), qPrintable(window.lastMessage));
    // The Messages window shows the whole of it, wrapped rather than cut.
    QDialog* messages = Feedback::For(&window)->ShowList(&window);
    auto* list = messages->findChild<QTreeWidget*>(QStringLiteral("MessagesList"));
    QVERIFY(list);
    QVERIFY(list->topLevelItem(0)->text(0).endsWith(expected));
    QVERIFY(list->wordWrap());
    QCOMPARE(list->textElideMode(), Qt::ElideNone);
    messages->close();
    QCOMPARE(window.projectRoot, QStringLiteral("/elsewhere"));
    QCOMPARE(window.windowTitle(), title);
    QVERIFY(window.project().workingSet.path.isEmpty());
  }

  // A part written and not yet listed, as a window killed before the project's save
  // leaves it, is offered when the project opens; Add to Project lists it as its export
  // would have, and the item shown stays shown.
  void aPartInTheFolderButNotInTheProjectIsOffered_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("specEnding");
    const QString spec = ".cadspec.json";
    QTest::newRow("a part's STEP, spec and mesh")
        << QStringList{"Part2.step", "Part2.cadspec.json", "Part2.stl"}
        << "Part2 is in the folder but not in the project." << QStringList{"Part2.stl"} << spec;
    QTest::newRow("two parts") << QStringList{"Part3.step", "Part3.cadspec.json", "Part2.cadspec.json", "Part2.step"}
                               << "Part2, Part3 are in the folder but not in the project."
                               << QStringList{"Part2.step", "Part3.step"} << spec;
    // A part made from a shape by an earlier window: its spec is "<name>.json".
    QTest::newRow("an earlier part made from a shape")
        << QStringList{"Side bracket.json", "Side bracket.step", "Side bracket.stl", "Side bracket.cadbuild.json"}
        << "Side bracket is in the folder but not in the project." << QStringList{"Side bracket.stl"}
        << ".json";
    // A standard part has no spec; the record of its build stands for one.
    QTest::newRow("a standard part") << QStringList{"Bolt M6.step", "Bolt M6.partbuild.json", "Bolt M6.stl"}
                                     << "Bolt M6 is in the folder but not in the project."
                                     << QStringList{"Bolt M6.stl"} << "";
    QTest::newRow("a study's spec beside a STEP") << QStringList{"Part2.step", "Part2.study.json"} << ""
                                                  << QStringList{} << spec;
    QTest::newRow("a STEP alone") << QStringList{"Part2.step"} << "" << QStringList{} << spec;
    QTest::newRow("a spec alone") << QStringList{"Part2.cadspec.json"} << "" << QStringList{} << spec;
    QTest::newRow("a listed part's files") << QStringList{"Part1.step", "Part1.cadspec.json"} << ""
                                           << QStringList{} << spec;
    QTest::newRow("named like a listed item") << QStringList{"Bolt.step", "Bolt.cadspec.json"} << ""
                                              << QStringList{} << spec;
  }
  void aPartInTheFolderButNotInTheProjectIsOffered() {
    QFETCH(QStringList, files);
    QFETCH(QString, said);
    QFETCH(QStringList, paths);
    QFETCH(QString, specEnding);
    QTemporaryDir dir;
    WriteLifeMesh(dir.filePath("plate.stl"));
    for (const QString& file : files)
      WriteLifeFile(dir.filePath(file), file.endsWith(".json") ? QByteArray("{\"name\": \"part\"}") : QByteArray("x"));
    ProjectItem listed = LifeItem("Part1", "mesh", "plate.stl");
    listed.spec = "Part1.cadspec.json";
    ProjectItem bolt = LifeItem("Bolt", "part", "bolt/Bolt.step");
    const QString file =
        WriteLifeProject(dir.path(), "plate.keskproj.json", {LifeItem("plate", "mesh", "plate.stl"), listed, bolt},
                         "mesh:plate");
    MainWindow window;
    QString reason;
    QVERIFY2(window.projectLife().OpenProjectFile(file, reason), qPrintable(reason));
    auto* box = window.findChild<QMessageBox*>("UnlistedPartsBox");
    if (said.isEmpty()) {
      QVERIFY(!box);
      return;
    }
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Parts Not in the Project"));
    QCOMPARE(box->text(), said);
    QCOMPARE(box->buttons().size(), 2);
    QAbstractButton* add = nullptr;
    for (QAbstractButton* button : box->buttons())
      if (KeskTest::HandIdOf(button) == "unlisted.add") add = button;
    QVERIFY(add && add->text() == "Add to Project");
    add->click();
    QTRY_COMPARE(window.project().workingSet.items.size(), 3 + paths.size());
    for (int i = 0; i < paths.size(); ++i) {
      const QString name = QFileInfo(paths[i]).completeBaseName();
      const ProjectItem* item = window.project().workingSet.Find("part:" + name);
      QVERIFY(item);
      QCOMPARE(item->path, paths[i]);
      QCOMPARE(item->spec, specEnding.isEmpty() ? QString() : name + specEnding);
      QCOMPARE(item->solid, name + ".step");
      QCOMPARE(item->producedBy, specEnding.isEmpty() ? QStringLiteral("parts build") : QStringLiteral("part export"));
    }
    QCOMPARE(window.project().shownItemKey, QStringLiteral("mesh:plate"));
    QCOMPARE(window.project().workingSet.open, QStringLiteral("mesh:plate"));
    QVERIFY(window.project().unsaved);
    QVERIFY(window.history->acts.last().undoable);
    // Kept by the save, they are offered no more.
    QVERIFY2(window.projectLife().SaveProjectAs(file, reason), qPrintable(reason));
    QVERIFY2(window.projectLife().OpenProjectFile(file, reason), qPrintable(reason));
    QVERIFY(window.projectLife().UnlistedParts().isEmpty());
    QTRY_VERIFY(!window.findChild<QMessageBox*>("UnlistedPartsBox"));
  }

  void reopeningTheSameFolderKeepsTabsAndAnotherClosesThem() {
    QTemporaryDir dir;
    const QString first = dir.filePath("one");
    const QString second = dir.filePath("two");
    QDir().mkpath(first);
    QDir().mkpath(second);
    const QString file = WriteLifeProject(first, "one.keskproj.json", {}, "");
    MainWindow window;
    QString reason;
    QVERIFY(window.projectLife().OpenProjectFile(file, reason));
    window.docs().BeginDocument("part", "a", "/a");
    window.docs().BeginDocument("part", "b", "/b");
    // A relative spelling of the same folder is the same folder.
    QDir::setCurrent(dir.path());
    QVERIFY(window.projectLife().OpenProjectFile("one/./one.keskproj.json", reason));
    QCOMPARE(window.docs().documents.size(), 2);
    window.projectLife().LoadProject(second);
    QVERIFY(window.docs().documents.isEmpty());
    QCOMPARE(window.docs().CurrentDocument(), 0);
    QVERIFY(window.project().workingSet.path.isEmpty());
    QCOMPARE(window.project().savedMark, 0);
  }

  // Every tab of the open project closed, the project is still the window's: its title
  // and Save stay. Asked for again, from the recent list or as its folder, it puts its
  // tabs back up, the one it names open in front and drawn.
  void theProjectWithEveryTabClosedOpensAgain_data() {
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("the recent list") << false;
    QTest::newRow("Open Project on its folder") << true;
  }
  void theProjectWithEveryTabClosedOpensAgain() {
    QFETCH(bool, asFolder);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Bracket");
    WriteLifeMesh(QDir(folder).filePath("plate.stl"));
    WriteLifeMesh(QDir(folder).filePath("Part1.stl"));
    const QString file = WriteLifeProject(
        folder, "Bracket.keskproj.json",
        {LifeItem("Part1", "part", "Part1.stl"), LifeItem("plate", "mesh", "plate.stl")}, "mesh:plate");
    MainWindow window;
    QString why;
    QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
    const QStringList tabs{"Part1", "plate"};
    QCOMPARE(LifeTabTitles(window), tabs);
    for (int tab = window.docs().DocumentCount() - 1; tab >= 1; --tab)
      QVERIFY2(window.docs().CloseDocument(tab, why, false), qPrintable(why));
    QCOMPARE(LifeTabTitles(window), QStringList());
    QCOMPARE(window.windowTitle(), QStringLiteral("Kesk  -  Bracket[*]"));
    QVERIFY(window.Command("file.save-project")->isEnabled());

    if (asFolder) {
      window.projectLife().LoadProject(folder);
    } else {
      QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
    }
    QCOMPARE(LifeTabTitles(window), tabs);
    QCOMPARE(window.docs().CurrentDocument(), 2);
    QCOMPARE(window.project().shownItemKey, QStringLiteral("mesh:plate"));
    QVERIFY(window.viewport->IndexOfPart(QDir(folder).filePath("plate.stl")) >= 0);
    // Nothing was added to the project by putting its tabs back.
    QCOMPARE(window.project().workingSet.items.size(), 2);
    QVERIFY(!window.project().unsaved);
    QCOMPARE(window.windowTitle(), QStringLiteral("Kesk  -  Bracket[*]"));
  }

  // A project file chosen in Open Part is no part: it is refused in its own sentence and
  // begins no tab and no part session.
  void aProjectFileChosenAsAPartIsRefused() {
    QTemporaryDir dir;
    WriteLifeMesh(dir.filePath("plate.stl"));
    const QString file = WriteLifeProject(dir.path(), "Bracket.keskproj.json",
                                          {LifeItem("plate", "mesh", "plate.stl")}, "mesh:plate");
    MainWindow window;
    QString why;
    QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QVERIFY2(window.docs().CloseDocument(1, why, false), qPrintable(why));
    QStringList boxes;
    LifeKeepBoxesSaid(&window, &boxes);
    window.bar().menuAsk.open = [file](const QString&, const QString&, const QString&) { return file; };
    window.projectLife().OpenPartDialog();
    const QString said = QStringLiteral(
        "Bracket.keskproj.json is a project file, not a part: open its folder with File > Open Project.");
    QCOMPARE(boxes, QStringList{said});
    QCOMPARE(window.voice().personText, said);
    QCOMPARE(LifeTabTitles(window), QStringList());
    QVERIFY(!window.session);
    QCOMPARE(window.project().workingSet.items.size(), 1);
  }

  void aRefusedItemNamesItsReason_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "mesh"
                             << "gone.stl" << QByteArray()
                             << "thing points at %D/gone.stl, which is not on disk";
    QTest::newRow("rig") << "rig"
                         << "r.json" << QByteArray("{}")
                         << "thing is a rig with no results. Use Motion > Run Rig.";
    QTest::newRow("import") << "import"
                            << "i.step" << QByteArray("x")
                            << "thing was imported from i.step. Import it again to see the import results.";
    QTest::newRow("not an assembly") << "assembly"
                                     << "a.cadasm.json" << QByteArray("[1]")
                                     << "a.cadasm.json did not read as an assembly record";
  }

  void aRefusedItemNamesItsReason() {
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    if (!bytes.isEmpty()) WriteLifeFile(dir.filePath(path), bytes);
    MainWindow window;
    window.project().workingSet.path = dir.filePath("p.keskproj.json");
    QString why;
    QVERIFY(!window.projectLife().ShowItem(LifeItem("thing", kind, path), why));
    QCOMPARE(why, reason.replace("%D", dir.path()));
    QVERIFY(!window.projectLife().showingItem);
  }

  void aMeshOpenedByHandIsKeptWithTheStepBesideIt() {
    QTemporaryDir dir;
    WriteLifeMesh(dir.filePath("a.b.stl"));
    WriteLifeFile(dir.filePath("a.b.step"), "ISO-10303-21;");
    MainWindow window;
    window.project().workingSet.path = dir.filePath("p.keskproj.json");
    QString why;
    QVERIFY2(window.projectLife().OpenPart(dir.filePath("a.b.stl"), why), qPrintable(why));
    const ProjectItem* item = window.project().workingSet.Find("mesh:a.b");
    QVERIFY(item);
    QCOMPARE(item->solid, QStringLiteral("a.b.step"));
    QCOMPARE(item->producedBy, QStringLiteral("opened"));
    // Opened again, the file already open in its tab records nothing more.
    const qsizetype actsBefore = window.history->acts.size();
    QVERIFY(window.projectLife().OpenPart(dir.filePath("a.b.stl"), why));
    QCOMPARE(window.project().workingSet.items.size(), 1);
    QCOMPARE(window.history->acts.size(), actsBefore);
    QCOMPARE(window.history->acts.last().title, QStringLiteral("Add a.b"));
  }

  // A large mesh's hash is made aside while it is read and drawn; the project's note of
  // it is made only once the hash is, so that no one reads the item without it.
  void aLargeMeshIsKeptWithItsHash() {
    QTemporaryDir dir;
    const QString mesh = dir.filePath("sheet.stl");
    WriteLifeLargeMesh(mesh, 90000);
    QFile file(mesh);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() >= kMeshReadAsideBytes);
    MainWindow window;
    window.project().workingSet.path = dir.filePath("p.keskproj.json");
    QString why;
    QVERIFY2(window.projectLife().OpenPart(mesh, why), qPrintable(why));
    const ProjectItem* item = window.project().workingSet.Find("mesh:sheet");
    QVERIFY(item);
    QCOMPARE(item->witness.bytes, bytes.size());
    QCOMPARE(item->witness.sha256, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(window.viewport->TriangleCount(), 90000);
  }

  void savingRefusesAnEmptyProject() {
    MainWindow window;
    QString reason;
    QVERIFY(!window.projectLife().SaveProject(reason));
    QCOMPARE(reason, QStringLiteral("Project is empty. Create or open a part first."));
    QVERIFY(!window.projectLife().SaveProjectAs("/tmp/x.keskproj.json", reason));
    QCOMPARE(reason,
             QStringLiteral("there is nothing in this project to save: open or build something first"));
  }

  // Saved into another folder, the project names its files from there and the window
  // goes on there.
  void savingAsElsewhereNamesTheProjectAndTakesItsFiles() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("work");
    QDir().mkpath(folder);
    MainWindow window;
    GiveUnsavedWork(window, folder);
    QString reason;
    const QString file = dir.filePath("a.b.keskproj.json");
    QVERIFY2(window.projectLife().SaveProjectAs(file, reason), qPrintable(reason));
    QCOMPARE(window.project().workingSet.name, QStringLiteral("a"));
    QCOMPARE(window.projectRoot, QDir::cleanPath(dir.path()));
    QCOMPARE(window.project().workingSet.path, file);
    QVERIFY(!window.project().unsaved);
    QVERIFY(QFile::exists(file));
    QCOMPARE(window.project().workingSet.open, QStringLiteral("mesh:plate"));
    // The folder left lies inside the one chosen: its files are named where they are.
    QCOMPARE(window.project().workingSet.items.first().path, QStringLiteral("work/plate.stl"));
    QVERIFY(window.project().workingSet.CheckAgainstDisk().isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("plate.stl")));
  }

  void aRefusedWriteKeepsTheWorkUnsavedAndTheOldFile() {
    QTemporaryDir dir;
    MainWindow window;
    GiveUnsavedWork(window, dir.path());
    QString reason;
    QVERIFY(QDir().mkpath(dir.filePath("taken.keskproj.json")));
    QVERIFY(!window.projectLife().SaveProjectAs(dir.filePath("taken.keskproj.json"), reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(window.project().unsaved);
    QVERIFY(QFileInfo(dir.filePath("taken.keskproj.json")).isDir());
  }

  // A project with a file names it; one with only its folder says that saving will ask
  // where, and Save asks, as File > Save does there.
  void theUnsavedWorkQuestion_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("unsavedAfter");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel") << false << int(QMessageBox::Cancel) << false << true << false;
    QTest::newRow("discard") << false << int(QMessageBox::Discard) << true << false << false;
    QTest::newRow("save, asked where") << false << int(QMessageBox::Save) << true << false << true;
    QTest::newRow("save to its file") << true << int(QMessageBox::Save) << true << false << true;
  }

  void theUnsavedWorkQuestion() {
    QFETCH(bool, named);
    QFETCH(int, button);
    QFETCH(bool, answer);
    QFETCH(bool, unsavedAfter);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString folder = dir.filePath("desk");
    QDir().mkpath(folder);
    const QString file = folder + "/desk.keskproj.json";
    MainWindow window;
    GiveUnsavedWork(window, folder);
    if (named) window.project().workingSet.path = file;
    else if (button == QMessageBox::Save) LifeAnswerFileDialog(&window, file);
    QString informative;
    AnswerBox(QMessageBox::StandardButton(button), &informative);
    QCOMPARE(window.projectLife().KeepWorkFirst(), answer);
    QCOMPARE(informative,
             QStringLiteral("1 mesh in this project.\n") +
                 (named ? QStringLiteral("Saving writes desk.keskproj.json, in %1.").arg(folder)
                        : QStringLiteral("Saving will ask where to put a project file, because none has been "
                                         "chosen yet.")));
    QCOMPARE(window.project().unsaved, unsavedAfter);
    QCOMPARE(QFile::exists(file), written);
  }

  // The question counts the part open in the project's folder before any save lists it
  // when a save writes it, never an empty one opened for the person (as Getting Started
  // opens it), and never a listed part twice; it names what the project holds by kind.
  void theQuestionCountsWhatTheProjectHolds_data() {
    QTest::addColumn<bool>("meshListed");
    QTest::addColumn<bool>("partListed");
    QTest::addColumn<QStringList>("others");  // kinds of further items listed
    QTest::addColumn<QString>("counted");
    QTest::newRow("only the empty part") << false << false << QStringList{} << "Nothing";
    QTest::newRow("a mesh beside it") << true << false << QStringList{} << "1 mesh";
    QTest::newRow("the part listed") << false << true << QStringList{} << "1 part";
    QTest::newRow("studies, a drawing and a render")
        << false << true << QStringList{"study", "drawing", "study", "render"}
        << "1 part, 2 studies, 1 drawing and 1 other file (item3.json)";
    QTest::newRow("a drawing and a CAM program, by their records' kinds")
        << false << true << QStringList{"caddrawsheet", "cadcam", "cadcam"}
        << "1 part, 1 drawing and 2 CAM programs";
    QTest::newRow("a sensitivity study, by its record's kind")
        << false << true << QStringList{"cadsensitivity"} << "1 part and 1 sensitivity study";
    QTest::newRow("four files of no kind of their own")
        << false << false << QStringList{"render", "toolpath", "render", "video"}
        << "4 files (item0.json, item1.json, item2.json and item3.json)";
    QTest::newRow("one mesh listed as an import and as a scan")
        << false << true << QStringList{"import", "scan"} << "1 part and 1 scan";
    QTest::newRow("one mesh listed as a scan and as an import")
        << false << true << QStringList{"scan", "import"} << "1 part and 1 scan";
  }
  void theQuestionCountsWhatTheProjectHolds() {
    QFETCH(bool, meshListed);
    QFETCH(bool, partListed);
    QFETCH(QStringList, others);
    QFETCH(QString, counted);
    QTemporaryDir dir;
    MainWindow window;
    window.projectRoot = dir.path();
    window.partSession().OpenEmptySession(dir.path(), "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    if (meshListed) GiveUnsavedWork(window, dir.path());
    if (partListed)
      window.project().RememberProduced("Part1", "part", dir.filePath("Part1.stl"), dir.filePath("Part1.cadspec.json"),
                                        "", "", "part export", "", "", "");
    // A scan and an import are the one mesh file the person brought in.
    const auto fileOf = [&dir](const QString& kind, int i) {
      return kind == QLatin1String("scan") || kind == QLatin1String("import") ? dir.filePath("dome.obj")
                                                                               : dir.filePath(QStringLiteral("item%1.json").arg(i));
    };
    for (int i = 0; i < others.size(); ++i)
      window.project().RememberProduced(QStringLiteral("Item%1").arg(i), others.at(i), fileOf(others.at(i), i), "", "",
                                        "", "made", "", "", "");
    window.history->Forget();
    window.steps().ForgetUserSteps();
    window.project().unsaved = true;
    QString informative;
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(informative.section('\n', 0, 0), counted + " in this project.");
    if (meshListed || partListed || !others.isEmpty()) return;
    // Saving does not call a project holding Part1 empty: the part has nothing to write.
    QString why;
    QVERIFY(!window.projectLife().SaveProjectAs(dir.filePath("desk.keskproj.json"), why));
    QCOMPARE(why, QStringLiteral("Part1 holds nothing yet, so there is nothing of it to write: draw a sketch or place "
                                 "a body in it first."));
    QVERIFY(!window.projectLife().SaveProject(why));
    QCOMPARE(why, QStringLiteral("Part1 holds nothing yet, so there is nothing of it to write: draw a sketch or place "
                                 "a body in it first."));
  }

  // A new part New Part began is the project's whichever tab is in front: Home in front
  // counts it as its own tab does.
  void theQuestionCountsANewPartBehindHome_data() {
    QTest::addColumn<bool>("homeInFront");
    QTest::newRow("its tab in front") << false;
    QTest::newRow("Home in front") << true;
  }
  void theQuestionCountsANewPartBehindHome() {
    QFETCH(bool, homeInFront);
    QTemporaryDir home;
    Preferences::The()->SetProjectFolder(home.filePath("Projects"));
    MainWindow window;
    window.NewEmptyPart();
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QString why;
    if (homeInFront) {
      QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
      QCOMPARE(window.docs().CurrentDocument(), 0);
    }
    QString informative;
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(informative, QStringLiteral("1 part in this project.\nSaving will ask where to put a project file, "
                                         "because none has been chosen yet.\nPart1 is a new part that no file "
                                         "holds yet; Save writes it into the project."));
  }

  // A part's edit is written through to its spec as it is made: the question says what
  // was done to the part since the save, in its steps' words, while its spec holds other
  // than the last save left it, and nothing once the edit is set back, though the acts
  // since the save keep the question coming.
  void theQuestionSaysWhatChangedInThePart_data() {
    QTest::addColumn<QList<double>>("heights");  // added to the saved height, in turn
    QTest::addColumn<bool>("homeInFront");       // asked with Home in front of the part's tab
    QTest::addColumn<bool>("tabClosed");         // asked once the part's tab is closed
    QTest::addColumn<QString>("said");
    const QString counted = "1 part in this project.\nSaving writes bench.keskproj.json, in <folder>.";
    QTest::newRow("made deeper") << QList<double>{15} << false << false
                                 << counted + "\nBracket changed since the last save: Extrude1 height 35 mm; Save "
                                              "keeps the change.";
    QTest::newRow("two edits") << QList<double>{15, 20} << false << false
                               << counted + "\nBracket changed since the last save: Extrude1 height 35 mm and "
                                            "Extrude1 height 40 mm; Save keeps the changes.";
    QTest::newRow("two edits, Home in front")
        << QList<double>{15, 20} << true << false
        << counted + "\nBracket changed since the last save: Extrude1 height 35 mm and Extrude1 height 40 mm; Save "
                     "keeps the changes.";
    // Discard at the tab leaves the files as the save did: nothing is left to ask about.
    QTest::newRow("two edits, the tab closed") << QList<double>{15, 20} << false << true << QString();
    QTest::newRow("four edits, each named")
        << QList<double>{15, 20, 5, 1} << false << false
        << counted + "\nBracket changed since the last save: Extrude1 height 35 mm, Extrude1 height 40 mm, Extrude1 "
                     "height 25 mm and Extrude1 height 21 mm; Save keeps the changes.";
    QTest::newRow("made deeper and set back") << QList<double>{15, 0} << false << false << counted;
  }
  void theQuestionSaysWhatChangedInThePart() {
    QFETCH(QList<double>, heights);
    QFETCH(bool, homeInFront);
    QFETCH(bool, tabClosed);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString folder = dir.filePath("bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow window;
    qint64 clock = 0;
    window.steps().stepClock = [&clock] { return clock += 3600000; };
    QString why;
    QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
    // A step made before the save is none of what changed since.
    QVERIFY2(window.nodes().SetPartField("solid.heightMm", "20", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.steps().UndoTitleNow() == "Extrude1 height 20 mm", 60000);
    QVERIFY(DirectTestKit::Settled(window));
    LifeAnswerFileDialog(&window, QDir(folder).filePath("bench.keskproj.json"));
    window.projectLife().SaveProjectDialog();
    QTRY_VERIFY_WITH_TIMEOUT(!window.project().unsaved && !window.HandUnwritten(), 60000);
    for (const double height : heights) {
      QVERIFY2(window.nodes().SetPartField("solid.heightMm", QString::number(20 + height), why), qPrintable(why));
      QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("solid").toObject().value("heightMm").toDouble(),
                                20 + height, 60000);
      QVERIFY(DirectTestKit::Settled(window));
    }
    if (homeInFront) {
      QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
      QCOMPARE(window.docs().CurrentDocument(), 0);
    }
    if (tabClosed) {
      // Its files hold the edits, the project's file does not: the tab asks, Discard takes
      // the tab away, and its steps with it.
      QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* each : box->buttons())
          if (KeskTest::HandIdOf(each) == "documents.close.discard") each->click();
      });
      QVERIFY2(window.docs().CloseDocument(window.docs().CurrentDocument(), why, false), qPrintable(why));
      QTRY_COMPARE_WITH_TIMEOUT(window.docs().DocumentCount(), 1, 60000);
      QVERIFY(!window.project().unsaved);
      QVERIFY(!window.isWindowModified());
      QVERIFY(window.project().PartsChanged().isEmpty());
      QVERIFY(window.projectLife().KeepWorkFirst());
      return;
    }
    QVERIFY(window.project().unsaved);
    QString informative;
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(informative, QString(said).replace("<folder>", folder));
    // Taken back past the save, the part's files differ from the save with no step since
    // to say so: the part is named alone.
    if (heights.size() != 1) return;
    QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("solid").toObject().value("heightMm").toDouble(), 20.0,
                              60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.spec.isEmpty() &&
                                 window.partInHand.spec.value("solid").toObject().value("heightMm").toDouble() != 20.0,
                             60000);
    QVERIFY(DirectTestKit::Settled(window));
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(informative, "1 part in this project.\nSaving writes bench.keskproj.json, in " + folder + ".\nBracket changed "
                          "since the last save; Save keeps the change.");
  }

  // The acts since the save are named, each thing brought in by what it is; a project
  // never saved has no "since" to say.
  void theQuestionNamesTheActsNoLineSays_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("added");  // kind:name of the files brought in after the save
    QTest::addColumn<QString>("said");
    QTest::newRow("one mesh after the save")
        << true << QStringList{"mesh:rail"}
        << "2 meshes in this project.\nSaving writes desk.keskproj.json, in <folder>.\nDone since the last save: "
           "added the mesh rail; Save keeps it.";
    QTest::newRow("two after the save")
        << true << QStringList{"mesh:rail", "mesh:foot"}
        << "3 meshes in this project.\nSaving writes desk.keskproj.json, in <folder>.\nDone since the last save: "
           "added the mesh rail and the mesh foot; Save keeps them.";
    QTest::newRow("a drawing, a program and a scan")
        << true << QStringList{"caddrawsheet:Part1 drawing", "cadcam:Part1 profile", "scan:scan-box"}
        << "1 drawing, 1 CAM program, 1 scan and 1 mesh in this project.\nSaving writes desk.keskproj.json, in "
           "<folder>.\nDone since the last save: added the drawing Part1 drawing, the CAM program Part1 profile and "
           "the scan scan-box; Save keeps them.";
    QTest::newRow("the same mesh brought in again")
        << true << QStringList{"mesh:rail", "mesh:rail"}
        << "2 meshes in this project.\nSaving writes desk.keskproj.json, in <folder>.\nDone since the last save: "
           "added the mesh rail and updated the mesh rail; Save keeps them.";
    QTest::newRow("never saved") << false << QStringList{"mesh:rail"}
                                 << "2 meshes in this project.\nSaving writes desk.keskproj.json, in <folder>.";
  }
  void theQuestionNamesTheActsNoLineSays() {
    QFETCH(bool, saved);
    QFETCH(QStringList, added);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString folder = dir.filePath("desk");
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath("desk.keskproj.json");
    MainWindow window;
    // Acts an hour apart, none folded into the one before.
    qint64 clock = 0;
    window.steps().stepClock = [&clock] { return clock += 3600000; };
    GiveUnsavedWork(window, folder);
    QString why;
    if (saved)
      QVERIFY2(window.projectLife().SaveProjectAs(file, why), qPrintable(why));
    else
      window.project().workingSet.path = file;
    for (const QString& each : added) {
      const QString kind = each.section(':', 0, 0);
      const QString name = each.section(':', 1);
      const QString mesh = QDir(folder).filePath(name + ".stl");
      WriteLifeMesh(mesh);
      window.project().RememberProduced(name, kind, mesh, "", "", "", "opened", "", "", "");
    }
    QVERIFY(window.project().unsaved);
    QString informative;
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(informative, QString(said).replace("<folder>", folder));
  }

  // A sample opened is as it was saved: an edit of its part is said as any part's.
  void theQuestionSaysWhatChangedInASample() {
    const auto tidy = qScopeGuard([] { QDir(Samples::CopyParent() + "/con-rod").removeRecursively(); });
    MainWindow window;
    qint64 clock = 0;
    window.steps().stepClock = [&clock] { return clock += 3600000; };
    window.samples().OpenSample("con-rod");
    QTRY_COMPARE_WITH_TIMEOUT(window.samples().currentSampleId, QStringLiteral("con-rod"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive && window.partInHand.name == "con-rod" &&
                                 !window.partInHand.spec.isEmpty(),
                             60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY(!window.project().unsaved);
    QString why;
    QVERIFY2(window.nodes().SetPartField("solid.a.heightMm", "25", why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(
        window.partInHand.spec.value("solid").toObject().value("a").toObject().value("heightMm").toDouble(), 25.0,
        60000);
    QVERIFY(DirectTestKit::Settled(window));
    QString informative;
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(informative.section('\n', 2), QStringLiteral("con-rod changed since the last save: Extrude1 height 25 mm; "
                                                          "Save keeps the change."));
    // The folder is said whole, the home folder as "~": its own name alone is any of
    // the person's folders of that name.
    QCOMPARE(informative.section('\n', 1, 1),
             QStringLiteral("Saving writes con-rod.keskproj.json, in ~/Documents/Kesk Samples/con-rod."));
    // Set back and a file brought in instead, the sample as it shipped is the last save.
    QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(
        window.partInHand.spec.value("solid").toObject().value("a").toObject().value("heightMm").toDouble(), 20.0,
        60000);
    QVERIFY(DirectTestKit::Settled(window));
    const QString mesh = QDir(window.projectRoot).filePath("rail.stl");
    WriteLifeMesh(mesh);
    window.project().RememberProduced("rail", "mesh", mesh, "", "", "", "opened", "", "", "");
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(informative.section('\n', 2), QStringLiteral("Done since the last save: added the mesh rail; Save keeps it."));
    // Beside a part's own line, the file brought in is still named, not only counted.
    QVERIFY2(window.nodes().SetPartField("solid.a.heightMm", "30", why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(
        window.partInHand.spec.value("solid").toObject().value("a").toObject().value("heightMm").toDouble(), 30.0,
        60000);
    QVERIFY(DirectTestKit::Settled(window));
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(informative.section('\n', 2), QStringLiteral("con-rod changed since the last save: Extrude1 height 30 mm; "
                                                          "Save keeps the change.\nDone since the last save: added the mesh rail; "
                                                          "Save keeps it."));
  }

  // Only the spec editor holds changes: the question is still asked, and Save writes
  // the editor's text before anything else.
  void theSpecEditorAloneIsWorkToAskAbout() {
    QTemporaryDir dir;
    const QString spec = dir.filePath("bracket.cadspec.json");
    WriteLifeFile(spec, "{}");
    MainWindow window;
    SpecEditor editor(&window);
    QString why;
    QVERIFY2(editor.Open(spec, QStringLiteral("test"), why), qPrintable(why));
    editor.Type(QStringLiteral("{\"name\": \"bracket\"}"));
    QVERIFY(editor.dirty);
    window.specPage().specEditor = &editor;
    QString informative;
    AnswerBox(QMessageBox::Save, &informative);
    QVERIFY(window.projectLife().KeepWorkFirst());
    QVERIFY(
        informative.endsWith(QStringLiteral("\nThe spec editor holds changes to bracket.cadspec.json that "
                                            "are not on disk; Save writes them too.")));
    QVERIFY(!editor.dirty);
    QFile written(spec);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("{\"name\": \"bracket\"}"));
    window.specPage().specEditor = nullptr;
  }

  // A sketch on screen that no file holds is work the question asks about, even when
  // nothing else is unsaved: Cancel keeps the window with the sketch, Discard closes it
  // writing nothing, and Save writes the sketch, as a sketch, and then the project naming
  // it before the window closes.
  void closingWithASketchOpen_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
  }
  void closingWithASketchOpen() {
    QFETCH(int, button);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString folder = dir.filePath("plate");
    QVERIFY(QDir().mkpath(folder));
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
    // Nothing but the sketch is unsaved.
    window.project().NoteSavedPoint();
    QVERIFY(!window.project().unsaved);
    window.show();
    QString informative;
    AnswerBox(QMessageBox::StandardButton(button), &informative);
    if (written) LifeAnswerFileDialog(&window, folder + "/plate.keskproj.json");
    window.close();
    QCOMPARE(
        informative,
        QStringLiteral("1 part in this project.\nSaving will ask "
                       "where to put a project file, "
                       "because none has been chosen yet.\n"
                       "The sketch on screen holds 4 lines that are not saved. Save writes it first, as a "
                       "sketch in the project."));
    if (closes)
      QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
    else
      QVERIFY(window.isVisible());
    if (!closes) QVERIFY(window.sketch().SketchOpen());
    QCOMPARE(QFile::exists(folder + "/Sketch1.sketch.json"), written);
    QCOMPARE(QFile::exists(folder + "/plate.keskproj.json"), written);
    if (!written) return;
    QFile project(folder + "/plate.keskproj.json");
    QVERIFY(project.open(QIODevice::ReadOnly));
    QStringList keys;
    for (const QJsonValue& item : QJsonDocument::fromJson(project.readAll()).object().value("items").toArray())
      keys << item.toObject().value("kind").toString() + ":" + item.toObject().value("name").toString();
    // The sketch is kept as a sketch, whatever the panel's Extrude box says: no pad, and
    // the empty part in hand is still that part, listed with it.
    QVERIFY(window.sketch().sketchPanel->PadWanted());
    QCOMPARE(keys, (QStringList{"sketch:Sketch1", "part:Part1"}));
    QFile sketchFile(folder + "/Sketch1.sketch.json");
    QVERIFY(sketchFile.open(QIODevice::ReadOnly));
    QVERIFY(!QJsonDocument::fromJson(sketchFile.readAll()).object().contains("solid"));
    QVERIFY(!QFile::exists(folder + "/Sketch1.sketch.step"));
    QCOMPARE(window.partInHand.name, QStringLiteral("Part1"));
    QVERIFY(window.partInHand.spec.value("solid").toObject().isEmpty());
    QVERIFY(!window.project().unsaved);
  }

  // A part named in words keeps one spelling in its folder: its preview and its export
  // are all spelled as the person named it.
  void aPartNamedInWordsHasOneSpellingInItsFolder() {
    QTemporaryDir folder;
    MainWindow window;
    QJsonObject spec = DirectTestKit::BoxSpec();
    spec.insert("name", "Side bracket");
    QVERIFY(DirectTestKit::OpenBox(window, folder, spec));
    window.exporter().ExportHandPart({});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath("Side bracket.step")), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QStringList spelled;
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
      if (name.startsWith("Side")) spelled << name.section('.', 0, 0);
    spelled.removeDuplicates();
    QCOMPARE(spelled, QStringList{"Side bracket"});
    QVERIFY(QFile::exists(folder.filePath("Side bracket.preview.stl")));
  }

  // Opening a part again writes its preview mesh only when the part is not what it was,
  // so an open of unchanged work leaves the folder as it was.
  void aReopenedPartRewritesItsPreviewOnlyWhenItChanged_data() {
    QTest::addColumn<QJsonArray>("size");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("the same part") << QJsonArray{20, 10, 5} << false;
    QTest::newRow("a changed part") << QJsonArray{30, 10, 5} << true;
  }
  void aReopenedPartRewritesItsPreviewOnlyWhenItChanged() {
    QFETCH(QJsonArray, size);
    QFETCH(bool, rewritten);
    QTemporaryDir folder;
    const QString preview = folder.filePath("block.preview.stl");
    {
      MainWindow window;
      QVERIFY(DirectTestKit::OpenBox(window, folder));
      QVERIFY(DirectTestKit::Settled(window));
    }
    QFile mesh(preview);
    QVERIFY(mesh.open(QIODevice::ReadWrite));
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(mesh.setFileTime(earlier, QFileDevice::FileModificationTime));
    mesh.close();
    const QDateTime set = QFileInfo(preview).lastModified();
    QJsonObject spec = DirectTestKit::BoxSpec();
    spec["solid"] = QJsonObject{{"kind", "box"}, {"sizeMm", size}};
    MainWindow window;
    QVERIFY(DirectTestKit::OpenBox(window, folder, spec));
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(QFileInfo(preview).lastModified() != set, rewritten);
  }

  // An empty part open on its session has nothing to write, so it holds no save back.
  void anEmptyPartInHandLetsTheProjectSave() {
    QTemporaryDir dir;
    MainWindow window;
    GiveUnsavedWork(window, dir.path());
    window.partSession().OpenEmptySession(dir.path(), "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QString why;
    QVERIFY2(window.projectLife().SaveProjectAs(dir.filePath("desk.keskproj.json"), why), qPrintable(why));
    QVERIFY(!window.project().unsaved);
  }

  // A project just saved holds nothing unsaved: opening the sample asks no question,
  // neither in the window that saved it nor once the project is opened again.
  void aProjectJustSavedOpensTheSampleUnasked() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Plate");
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("plate.keskproj.json");
    QString why;
    QStringList boxes;
    {
      MainWindow window;
      QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
      window.projectLife().SaveProjectAt(target);
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) && !window.project().unsaved, 60000);
      QVERIFY(DirectTestKit::Settled(window));
      LifeKeepBoxesSaid(&window, &boxes);
      window.samples().OpenSample("con-rod");
      QTRY_VERIFY_WITH_TIMEOUT(window.projectRoot.endsWith("con-rod") || !boxes.isEmpty(), 60000);
      QCOMPARE(boxes, QStringList());
    }
    MainWindow reopened;
    QVERIFY2(reopened.projectLife().OpenProjectFile(target, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(reopened.session && !reopened.partInHand.spec.isEmpty(), 60000);
    QVERIFY(DirectTestKit::Settled(reopened));
    LifeKeepBoxesSaid(&reopened, &boxes);
    reopened.samples().OpenSample("con-rod");
    QTRY_VERIFY_WITH_TIMEOUT(reopened.projectRoot.endsWith("con-rod") || !boxes.isEmpty(), 60000);
    QCOMPARE(boxes, QStringList());
  }

  void closingWithCancelKeepsTheWindow() {
    QTemporaryDir dir;
    MainWindow window;
    GiveUnsavedWork(window, dir.path());
    AnswerBox(QMessageBox::Cancel, nullptr);
    QCloseEvent event;
    QApplication::sendEvent(&window, &event);
    QVERIFY(!event.isAccepted());
    QVERIFY(window.project().unsaved);
  }

  void nobodyAtTheWindowIsToldOnStandardError() {
    QTemporaryDir dir;
    MainWindow window;
    GiveUnsavedWork(window, dir.path());
    window.nobodyHere = true;
    const QString captured = dir.filePath("stderr.txt");
    fflush(stderr);
    const int saved = dup(2);
    FILE* sink = fopen(qPrintable(captured), "w");
    dup2(fileno(sink), 2);
    const bool answer = window.projectLife().KeepWorkFirst();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    fclose(sink);
    QVERIFY(answer);
    QVERIFY(window.project().unsaved);
    QFile read(captured);
    QVERIFY(read.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(read.readAll()),
             QStringLiteral(
                 "nothing was written on the way out: 1 item(s) and 1 act(s) in this window are in no file. "
                 "Only a person at the window can answer that.\n"));
  }

  void aSaveThatOutwaitsTheExportWritesTheLastFileThenSaysSo() {
    QTemporaryDir dir;
    MainWindow window;
    GiveUnsavedWork(window, dir.path());
    EngineSession part(nullptr);
    part.alive = true;
    window.session = &part;
    window.exporter().exportBusy = true;
    window.partInHand.name = "gear";
    window.projectLife().saveWaitLimitMs = 0;
    const QString target = dir.filePath("gear.keskproj.json");
    window.projectLife().SaveProjectAt(target);
    QCOMPARE(window.project().pendingSaveTarget, target);
    QCOMPARE(window.lastMessage, QStringLiteral("Waiting for gear to finish saving."));
    // A second save while one waits changes nothing, and says what the first waits for.
    window.projectLife().SaveProjectAt(dir.filePath("other.keskproj.json"));
    QCOMPARE(window.project().pendingSaveTarget, target);
    QCOMPARE(window.lastMessage, QStringLiteral("Still waiting for gear to finish saving; the project is saved once it "
                                                "has, or with the last version on disk after 0 s."));
    QTRY_VERIFY(window.project().pendingSaveTarget.isEmpty());
    QVERIFY(QFile::exists(target));
    QVERIFY(!window.project().unsaved);
    QCOMPARE(window.lastMessage,
             QStringLiteral("gear still saving after 120 s. Saved the last version on disk."));
    window.session = nullptr;
  }

  // A part whose load the engine refused never brings a spec: the save that follows
  // writes the project at once rather than wait for one.
  void aSaveAfterARefusedLoadWaitsForNothing() {
    QTemporaryDir dir;
    MainWindow window;
    GiveUnsavedWork(window, dir.path());
    const QString spec = dir.filePath("odd.cadspec.json");
    WriteLifeFile(spec, R"({"name": "odd", "solid": {"kind": "no-such-kind"}})");
    QSignalSpy settled(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(spec);
    QVERIFY(window.partInHand.loading);
    QVERIFY(settled.wait(120000));
    QVERIFY(window.session && window.session->alive);
    QVERIFY(window.partInHand.spec.isEmpty());
    QVERIFY(!window.partInHand.loading);
    const QString target = dir.filePath("bench.keskproj.json");
    bool whole = false;
    window.projectLife().SaveProjectAt(target, [&whole](bool w) { whole = w; });
    QCOMPARE(window.project().pendingSaveTarget, QString());
    QVERIFY(whole);
    QVERIFY(QFile::exists(target));
  }

  // An imported mesh is listed in the project, as its page says: the question about
  // unsaved work names it, and a save keeps it in the project file.
  void anImportIsListedInTheProjectAsItsPageSays() {
    QTemporaryDir dir;
    const QString mesh = dir.filePath("cube20.stl");
    WriteLifeMesh(mesh);
    MainWindow window;
    window.projectLife().LoadProject(dir.path());
    window.answers().ImportFile(mesh);
    QTRY_VERIFY_WITH_TIMEOUT(window.project().workingSet.Find("import:cube20"), 60000);
    const QWidget* row = window.findChild<QWidget*>("ImportJoined");
    QVERIFY(row);
    const QList<QLabel*> cells = row->findChildren<QLabel*>();
    QVERIFY(!cells.isEmpty());
    QCOMPARE(cells.last()->text(), QStringLiteral("an imported mesh, listed in the project"));
    QString informative;
    AnswerBox(QMessageBox::Cancel, &informative);
    QVERIFY(!window.projectLife().KeepWorkFirst());
    QCOMPARE(informative,
             QStringLiteral("1 file (cube20.stl) in this project.\nSaving will ask where to put a project file, "
                            "because none has been chosen yet."));
    const QString file = dir.filePath("bench.keskproj.json");
    QString why;
    QVERIFY2(window.projectLife().SaveProjectAs(file, why), qPrintable(why));
    Project read;
    QVERIFY2(read.Read(file, why), qPrintable(why));
    QVERIFY(read.Find("import:cube20"));
    QCOMPARE(read.Find("import:cube20")->path, QStringLiteral("cube20.stl"));
  }

  // A file that passes for a binary STL but does not read as a mesh is refused with one
  // sentence, which the info line and Messages both say, and nothing joins the project
  // or stays open in a tab: through Open Part and through File > Import alike.
  void aFileThatIsNoMeshIsRefusedAndNotKept_data() {
    QTest::addColumn<bool>("import");
    QTest::newRow("Open Part") << false;
    QTest::newRow("Import") << true;
  }
  void aFileThatIsNoMeshIsRefusedAndNotKept() {
    QFETCH(bool, import);
    QTemporaryDir dir;
    const QString mesh = dir.filePath("bracket.stl");
    WriteLifeGarbageMesh(mesh);
    MainWindow window;
    window.projectLife().LoadProject(dir.path());
    QStringList boxes;
    LifeKeepBoxesSaid(&window, &boxes);
    if (import) {
      // Loading the folder may still say it is loaded while the import runs: the import's
      // own answer is its warning.
      window.answers().ImportFile(mesh);
      QTRY_VERIFY(!Warnings(window).isEmpty());
    } else {
      window.bar().menuAsk.open = [mesh](const QString&, const QString&, const QString&) { return mesh; };
      window.projectLife().OpenPartDialog();
    }
    const QString said = Warnings(window).value(Warnings(window).size() - 1);
    QCOMPARE(said, QString("bracket.stl does not read as a mesh: binary STL facet 1 of 20 has a corner more than "
                           "1e+12 units out"));
    QCOMPARE(window.voice().personText, said);
    if (!import) QCOMPARE(boxes, QStringList{said});
    QCOMPARE(window.project().workingSet.items.size(), 0);
    QCOMPARE(LifeTabTitles(window), QStringList());
    QVERIFY(!window.project().unsaved);
  }

  // The first save of a part drawn in the window writes the part (its spec, with the
  // sketch in it, and the files its project item points at) and the project naming it,
  // from Save and from Save As alike. Reopened, the window is titled with the project's
  // name and the part is one tab, open for editing.
  // A file chosen beside the untitled folder, where the dialog opens, names it as much,
  // and no Untitled folder is left behind.
  void aDrawnPartIsSavedAndReopenedAsOnePart_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<bool>("beside");
    QTest::newRow("File > Save") << false << false;
    QTest::newRow("File > Save As") << true << false;
    QTest::newRow("File > Save, beside the folder") << false << true;
    QTest::newRow("File > Save As, beside the folder") << true << true;
  }
  void aDrawnPartIsSavedAndReopenedAsOnePart() {
    QFETCH(bool, saveAs);
    QFETCH(bool, beside);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString chosen = QDir(beside ? dir.path() : folder).filePath("bracket.keskproj.json");
    // The untitled folder takes the project's name as it is first saved.
    const QString named = dir.filePath("bracket");
    const QString target = QDir(named).filePath("bracket.keskproj.json");
    {
      MainWindow window;
      QString why;
      QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
      LifeAnswerFileDialog(&window, chosen);
      QStringList boxes;
      LifeKeepBoxesSaid(&window, &boxes);
      if (saveAs)
        window.projectLife().SaveProjectAsDialog();
      else
        window.projectLife().SaveProjectDialog();
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) || !boxes.isEmpty(), 60000);
      QCOMPARE(boxes.join(" | "), QString());
      QVERIFY(!window.project().unsaved);
      QCOMPARE(window.windowTitle(), QStringLiteral("Kesk  -  bracket[*]"));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"bracket"});
    Project saved;
    QString why;
    QVERIFY2(saved.Read(target, why), qPrintable(why));
    QCOMPARE(saved.items.size(), 1);
    const ProjectItem item = saved.items.first();
    QCOMPARE(item.name, QStringLiteral("Bracket"));
    QCOMPARE(item.kind, QStringLiteral("part"));
    QVERIFY(QFile::exists(item.absolutePath(named)));
    QFile spec(saved.Resolve(item.spec));
    QVERIFY2(spec.open(QIODevice::ReadOnly), qPrintable(spec.fileName()));
    const QJsonObject pad = QJsonDocument::fromJson(spec.readAll()).object().value("solid").toObject();
    QCOMPARE(pad.value("kind").toString(), QStringLiteral("pad"));
    QCOMPARE(pad.value("sketch").toObject().value("entities").toArray().size(), 4);

    MainWindow reopened;
    QVERIFY2(reopened.projectLife().OpenProjectFile(target, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(reopened.session && !reopened.partInHand.spec.isEmpty(), 60000);
    QCOMPARE(reopened.windowTitle(), QStringLiteral("Kesk  -  bracket[*]"));
    QCOMPARE(LifeTabTitles(reopened), QStringList{"Bracket"});
    QCOMPARE(reopened.docs().documentTabs->Kind(1), QStringLiteral("part on the kernel"));
  }

  // Opening the project that is open, from the recent list or the Home page, shows it as
  // it is: its one part in its one tab, in front, and the parts it lists counted.
  void reopeningTheOpenProjectShowsItAsItIs_data() {
    QTest::addColumn<bool>("fromHome");
    QTest::newRow("from the tab in front") << false;
    QTest::newRow("from the Home tab") << true;
  }
  void reopeningTheOpenProjectShowsItAsItIs() {
    QFETCH(bool, fromHome);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Plate");
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("plate.keskproj.json");
    {
      MainWindow window;
      QString why;
      QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
      window.projectLife().SaveProjectAt(target);
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) && !window.project().unsaved, 60000);
    }
    MainWindow reopened;
    QString why;
    QVERIFY2(reopened.projectLife().OpenProjectFile(target, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(reopened.session && !reopened.partInHand.spec.isEmpty(), 60000);
    QVERIFY(DirectTestKit::Settled(reopened));
    if (fromHome) QVERIFY2(reopened.docs().SwitchToDocument(0, why), qPrintable(why));
    QVERIFY2(reopened.projectLife().OpenProjectFile(target, why), qPrintable(why));
    QVERIFY(DirectTestKit::Settled(reopened));
    QCOMPARE(LifeTabTitles(reopened), QStringList{"Bracket"});
    QCOMPARE(reopened.docs().CurrentDocument(), 1);
    QVERIFY(!reopened.project().unsaved);
    reopened.runs().ReadProjectFolders(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(reopened.voice().readySentence, QStringLiteral("Ready  -  1 part"), 60000);
  }

  // Asked for again while open, the project stays on the tab the person was at work in,
  // over Home as from the tab itself, not on the scan it last added.
  void reopeningTheOpenProjectKeepsTheTabInHand_data() {
    QTest::addColumn<bool>("fromHome");
    QTest::newRow("from the part's tab") << false;
    QTest::newRow("from Home, left from the part's tab") << true;
  }
  void reopeningTheOpenProjectKeepsTheTabInHand() {
    QFETCH(bool, fromHome);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Plate");
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("plate.keskproj.json");
    MainWindow window;
    QString why;
    QVERIFY2(LifeBracketAndScanSaved(window, folder, target, why), qPrintable(why));
    QCOMPARE(LifeTabTitles(window), (QStringList{"Bracket", "square.stl"}));
    QCOMPARE(window.docs().CurrentDocument(), 2);
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY(DirectTestKit::Settled(window));
    if (fromHome) QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
    QVERIFY2(window.projectLife().OpenProjectFile(target, why), qPrintable(why));
    QVERIFY(DirectTestKit::Settled(window));
    QCOMPARE(LifeTabTitles(window), (QStringList{"Bracket", "square.stl"}));
    QCOMPARE(window.docs().CurrentDocument(), 1);
    QVERIFY(!window.project().unsaved);
  }

  // A scan brought in front under a study workspace shows in the workspace it is drawn
  // in, not as a study with no part; and the project's read, whichever tab is in front
  // when it comes back, leaves no "Loading project" behind it.
  void aScanInFrontLeavesTheStudyWorkspace_data() {
    QTest::addColumn<QString>("study");
    QTest::addColumn<bool>("reopen");
    QTest::newRow("Strength, switched to the scan") << "Strength" << false;
    QTest::newRow("Thermal, switched to the scan") << "Thermal" << false;
    QTest::newRow("Strength, the project opened again over the scan") << "Strength" << true;
  }
  void aScanInFrontLeavesTheStudyWorkspace() {
    QFETCH(QString, study);
    QFETCH(bool, reopen);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Plate");
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("plate.keskproj.json");
    MainWindow window;
    QString why;
    QVERIFY2(LifeBracketAndScanSaved(window, folder, target, why), qPrintable(why));
    // The scan's tab is left while the project's folders are being read.
    window.runs().ReadProjectFolders(nullptr);
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY(DirectTestKit::Settled(window));
    window.toolRows().ToolRowCommand(study);
    QTRY_COMPARE(window.workspacesSide().CurrentWorkspace(), study);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY2(window.docs().SwitchToDocument(2, why), qPrintable(why));
    if (reopen) QVERIFY2(window.projectLife().OpenProjectFile(target, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.voice().infoLine->text() != QStringLiteral("Loading project"), 60000);
    QCOMPARE(window.docs().CurrentDocument(), 2);
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"));
    QVERIFY2(window.lastMessage != QStringLiteral("Loading project"), qPrintable(window.lastMessage));
    // The part's tab still opens on the part.
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY(!window.partInHand.spec.isEmpty());
  }

  // A drawn part saved and reopened is its files as written: opening a study workspace
  // on it builds nothing again, and nothing the person did not change marks the project.
  void aReopenedDrawnPartIsStudiedWithoutARebuild() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString named = dir.filePath("plate");
    const QString target = QDir(named).filePath("plate.keskproj.json");
    {
      MainWindow window;
      QString why;
      QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
      window.projectLife().SaveProjectAt(QDir(folder).filePath("plate.keskproj.json"));
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target) && !window.project().unsaved, 60000);
    }
    const QString step = QDir(named).filePath("Bracket.step");
    QVERIFY(QFile::exists(step));
    const QDateTime written = QFileInfo(step).lastModified();
    const QString log = dir.filePath("requests.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow reopened;
    QString why;
    QVERIFY2(reopened.projectLife().OpenProjectFile(target, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(reopened.session && !reopened.partInHand.spec.isEmpty(), 60000);
    QVERIFY(DirectTestKit::Settled(reopened));
    QVERIFY(!reopened.project().unsaved);
    // The part's files on disk are the part in hand.
    QCOMPARE(QFileInfo(reopened.exporter().HandExportCurrent()).fileName(), QStringLiteral("Bracket.step"));
    reopened.toolRows().ToolRowCommand(QStringLiteral("Strength"));
    QTRY_COMPARE(reopened.workspacesSide().CurrentWorkspace(), QStringLiteral("Strength"));
    QVERIFY(DirectTestKit::Settled(reopened));
    QVERIFY(!reopened.project().unsaved);
    QVERIFY(!reopened.isWindowModified());
    QVERIFY(!SketchLoggedOps(log).contains("part.export"));
    QCOMPARE(QFileInfo(step).lastModified(), written);
  }

  // Closing the window or the part's tab with a part drawn in it that no file holds yet
  // asks first, and Save writes the part, its spec with the sketch in it, before the
  // window or the tab goes. A save that could keep only the solid (its spec's name is
  // another part's file) keeps the window and the tab open.
  void closingWithADrawnPartWritesItFirst_data() {
    QTest::addColumn<bool>("tab");
    QTest::addColumn<bool>("specTaken");
    QTest::newRow("the window") << false << false;
    QTest::newRow("the window, the spec's name taken") << false << true;
    QTest::newRow("the tab") << true << false;
    QTest::newRow("the tab, the spec's name taken") << true << true;
  }
  void closingWithADrawnPartWritesItFirst() {
    QFETCH(bool, tab);
    QFETCH(bool, specTaken);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    const QString specPath = QDir(folder).filePath("Bracket.cadspec.json");
    const QByteArray foreign = "{\"name\": \"plate\", \"kept\": \"by hand\"}\n";
    if (specTaken) WriteLifeFile(specPath, foreign);
    MainWindow window;
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString why;
    QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
    QStringList asked;
    LifeAnswerBoxesInTurn(&window, {"Save", "Cancel"}, &asked);
    // The project has a folder and no file yet: leaving the window asks where to write it.
    if (!tab) LifeAnswerFileDialog(&window, QDir(folder).filePath("Untitled.keskproj.json"));
    const QString question = tab ? QStringLiteral("Unsaved edits on Bracket") : QStringLiteral("Unsaved work in this window");
    if (tab) {
      QVERIFY2(window.docs().CloseDocument(1, why, false), qPrintable(why));
    } else {
      window.close();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty(), 60000);
    QCOMPARE(asked.first(), question);
    if (specTaken) {
      // The question comes again for the tab; the window stays and says why.
      if (tab)
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 2, 60000);
      else
        QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage,
                                  QStringLiteral("The window stays open: Bracket was saved as a solid only, and its "
                                                 "history is in no file yet"),
                                  60000);
      QCoreApplication::processEvents();
      QVERIFY(window.isVisible());
      QCOMPARE(LifeTabTitles(window), QStringList{"Bracket"});
      QFile beside(specPath);
      QVERIFY(beside.open(QIODevice::ReadOnly));
      QCOMPARE(beside.readAll(), foreign);
      return;
    }
    if (tab)
      QTRY_COMPARE_WITH_TIMEOUT(LifeTabTitles(window), QStringList(), 60000);
    else
      QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
    QCOMPARE(asked.size(), 1);
    QFile spec(specPath);
    QVERIFY2(spec.open(QIODevice::ReadOnly), qPrintable(window.lastMessage));
    const QJsonObject pad = QJsonDocument::fromJson(spec.readAll()).object().value("solid").toObject();
    QCOMPARE(pad.value("kind").toString(), QStringLiteral("pad"));
    QCOMPARE(pad.value("sketch").toObject().value("entities").toArray().size(), 4);
    if (tab) return;
    Project saved;
    QVERIFY2(saved.Read(QDir(folder).filePath("Untitled.keskproj.json"), why), qPrintable(why));
    QCOMPARE(saved.items.size(), 1);
    QCOMPARE(saved.Resolve(saved.items.first().spec), specPath);
  }

  // A save from the menu writes the part in hand first when its spec changed since its
  // file was written, and writes the project only after that export; an unchanged part
  // is saved at once without asking the engine for anything.
  void aSaveExportsAChangedPartFirst() {
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.log");
    qputenv("KESK_STANDIN_LOG", log.toUtf8());
    const QJsonObject opened{{"name", "bracket"},
                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    const QString specPath = dir.filePath("bracket.cadspec.json");
    WriteLifeFile(specPath, QJsonDocument(opened).toJson());
    MainWindow window;
    GiveUnsavedWork(window, dir.path());
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(specPath);
    QVERIFY(loaded.wait(120000));
    QVERIFY(!window.partInHand.spec.isEmpty());
    QFile::remove(log);

    const QString target = dir.filePath("desk.keskproj.json");
    window.projectLife().SaveProjectAt(target);
    QVERIFY(QFile::exists(target));
    QVERIFY(!window.project().unsaved);
    QVERIFY(!QFile::exists(log));

    QJsonObject changed = opened;
    changed["solid"] = QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{30, 10, 5}}};
    window.partInHand.spec = changed;
    window.partInHand.source = QJsonObject();
    window.project().MarkChanged();
    QFile::remove(target);
    window.projectLife().SaveProjectAt(target);
    // The project waits for the export it asked for.
    QVERIFY(window.project().PartBeingWritten());
    QVERIFY(!QFile::exists(target));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target), 60000);
    qunsetenv("KESK_STANDIN_LOG");
    QVERIFY(!window.project().unsaved);
    QCOMPARE(window.partInHand.loadedBytes, QJsonDocument(changed).toJson(QJsonDocument::Compact));
    QFile beside(specPath);
    QVERIFY(beside.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(beside.readAll()).object(), changed);
    QFile requests(log);
    QVERIFY(requests.open(QIODevice::ReadOnly));
    QStringList ops;
    for (const QByteArray& line : requests.readAll().split('\n'))
      if (!line.trimmed().isEmpty()) ops << QJsonDocument::fromJson(line).object().value("op").toString();
    QCOMPARE(ops, QStringList{"part.export"});
    Project saved;
    QString why;
    QVERIFY2(saved.Read(target, why), qPrintable(why));
    QStringList names;
    for (const ProjectItem& item : saved.items) names << item.name;
    QVERIFY2(names.contains("bracket"), qPrintable(names.join(",")));
  }

  // The tab's mark, the title's and the way out say one thing after each act: nothing
  // once saved, and unsaved work while any is. A part whose solid a STEP exported for a
  // drawing holds is still unsaved work until the project lists it, and one undone to
  // the history's saved count by another edit is not saved. Edit > Undo after a save
  // takes back what was done to the part, the first body among it, never the listing the
  // save wrote; Save writes the sketch on screen as a sketch, which marks
  // the part's tab while no file holds it. The spec editor's text is the window's work
  // beside the part: the title and the way out say it, the tab does not. Undo and Redo
  // of an edit built as a revision move along what was recorded: back at the saved
  // state nothing is unsaved, and Redo stays offered.
  void theMarksAndTheWayOutSayOneThing_data() {
    // act:expected[:words the way out says], unsaved "1", saved "0", the window's work beside the part "w"
    QTest::addColumn<QStringList>("acts");
    QTest::newRow("saved, edited, saved") << QStringList{"save:0", "edit:1", "save:0"};
    QTest::newRow("exported for a drawing before the first save")
        << QStringList{"export:1", "save:0", "edit:1", "save:0"};
    QTest::newRow("exported for use, saved, undone, edited otherwise")
        << QStringList{"save:0", "edit:1", "export:1", "save:0", "undo:1", "edit:1", "save:0"};
    QTest::newRow("saved with its first body, taken back") << QStringList{"save:0", "back:1", "save:0"};
    QTest::newRow("edited, saved, taken back") << QStringList{"edit:1", "save:0", "back:1"};
    QTest::newRow("exported, saved, taken back") << QStringList{"edit:1", "export:1", "save:0", "back:1"};
    QTest::newRow("saved, taken back: no count of what only Redo restores")
        << QStringList{"edit:1", "save:0", "back:1:1 part in this project.\n"};
    QTest::newRow("deepened, saved, taken back, done again")
        << QStringList{"save:0", "deepen:1", "save:0", "back:1", "forth:0", "back:1", "forth:0"};
    QTest::newRow("deepened, taken back to the save, done again")
        << QStringList{"save:0", "deepen:1", "back:0", "forth:1", "back:0"};
    QTest::newRow("saved with a sketch on screen") << QStringList{"save:0", "sketch:1", "save:0"};
    QTest::newRow("text typed in the spec editor") << QStringList{"save:0", "type:w", "save:0"};
  }
  void theMarksAndTheWayOutSayOneThing() {
    QFETCH(QStringList, acts);
    QTemporaryDir dir;
    const QString folder = dir.filePath("bench");
    QVERIFY(QDir().mkpath(folder));
    MainWindow window;
    // Each act comes long after the one before, as a person's do: none is folded into
    // another by being quick.
    qint64 clock = 0;
    window.steps().stepClock = [&clock] { return clock += 3600000; };
    QString why;
    QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
    QCOMPARE(LifeMarksDisagree(window, true, true), QString());
    LifeAnswerFileDialog(&window, QDir(folder).filePath("bench.keskproj.json"));
    const QString notes = QDir(folder).filePath("notes.txt");
    WriteLifeFile(notes, "bolts\n");
    int edits = 0;
    for (const QString& step : acts) {
      const QString act = step.section(':', 0, 0);
      if (act == "save") {
        window.projectLife().SaveProjectDialog();
        QTRY_VERIFY_WITH_TIMEOUT(!window.project().unsaved && !window.HandUnwritten() &&
                                     window.sketch().SketchPiecesUnwritten() == 0 &&
                                     window.sketch().KeptPiecesUnwritten() == 0,
                                 60000);
      } else if (act == "edit") {
        const QString name = QStringLiteral("edited%1").arg(++edits);
        MainWindow* w = &window;
        window.handChain().AskHandEdit(QJsonObject{{"op", "part.set"}, {"address", "name"}, {"value", name}},
                                       [w](const QJsonObject&) { w->handChain().AskPartSpec({}); });
        QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("name").toString(), name, 60000);
      } else if (act == "undo") {
        const int at = window.partInHand.historyAt;
        QVERIFY2(window.steps().UndoHandEdit(why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(window.partInHand.historyAt == at - 1 && !window.partInHand.spec.isEmpty(),
                                 60000);
      } else if (act == "back") {
        // As Edit > Undo does it: the part travels back on its session.
        const QString title = window.steps().UndoTitleNow();
        const QByteArray before = QJsonDocument(window.partInHand.spec).toJson();
        QVERIFY2(window.steps().UndoOne(why), qPrintable(why));
        QCOMPARE(window.steps().RedoTitleNow(), title);
        QTRY_VERIFY_WITH_TIMEOUT(QJsonDocument(window.partInHand.spec).toJson() != before, 60000);
      } else if (act == "deepen") {
        // A field of the pad set as the properties do it: the edit is built as a revision.
        const QString height = QString::number(20 + ++edits);
        QVERIFY2(window.nodes().SetPartField("solid.heightMm", height, why), qPrintable(why));
        QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("solid").toObject().value("heightMm").toDouble(),
                                  height.toDouble(), 60000);
      } else if (act == "forth") {
        // Edit > Redo: the part travels forward on its session.
        const QString title = window.steps().RedoTitleNow();
        const QByteArray before = QJsonDocument(window.partInHand.spec).toJson();
        window.bar().RefreshEditMenu();
        QVERIFY(window.bar().redoAction->isEnabled());
        window.bar().redoAction->trigger();
        QCOMPARE(window.steps().UndoTitleNow(), title);
        QTRY_VERIFY_WITH_TIMEOUT(QJsonDocument(window.partInHand.spec).toJson() != before, 60000);
      } else if (act == "sketch") {
        QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
        SketchDrawLine(window, 0, 40, 30, 40);
        QTRY_VERIFY(window.sketch().SketchPiecesUnwritten() == 1);
      } else if (act == "type") {
        QVERIFY2(window.specPage().specEditor->Open(notes, "test", why), qPrintable(why));
        window.specPage().specEditor->Type("bolts and nuts\n");
        QVERIFY(window.specPage().specEditor->dirty);
      } else {
        bool used = false;
        window.exporter().ExportHandPart([&used](const QString&) { used = true; },
                                         ExportFamily::Asked::ForUse);
        QTRY_VERIFY_WITH_TIMEOUT(used, 60000);
      }
      QVERIFY(DirectTestKit::Settled(window));
      const QString expected = step.section(':', 1, 1);
      QCOMPARE(LifeMarksDisagree(window, expected != "0", expected == "1", step.section(':', 2)) + " after " + step,
               " after " + step);
    }
    // Saved with the sketch on screen, the sketch is a sketch in the project: no extrusion
    // was made of it.
    if (acts.contains("sketch:1")) {
      QVERIFY(window.sketch().SketchOpen());
      const QString sketch = QDir(folder).filePath(window.sketch().sketchPanel->WantedName().trimmed());
      QFile sketchFile(sketch + ".sketch.json");
      QVERIFY(sketchFile.open(QIODevice::ReadOnly));
      QVERIFY(!QJsonDocument::fromJson(sketchFile.readAll()).object().contains("solid"));
      QVERIFY(!QFile::exists(sketch + ".sketch.step"));
    }
    if (acts.contains("type:w")) {
      QFile saved(notes);
      QVERIFY(saved.open(QIODevice::ReadOnly));
      QCOMPARE(saved.readAll(), QByteArray("bolts and nuts\n"));
    }
  }

  // The window takes its own autosave away once the project is saved, the first save
  // that names the untitled folder included, or left without saving; no copy is left
  // under the folder's old name.
  void theWindowsOwnAutosaveGoesWithTheWorkItKept_data() {
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved, naming the folder") << true;
    QTest::newRow("left without saving") << false;
  }
  void theWindowsOwnAutosaveGoesWithTheWorkItKept() {
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Untitled");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(dir.filePath("other")));
    MainWindow window;
    QString why;
    QVERIFY2(LifeDrawBracket(window, folder, why), qPrintable(why));
    bool used = false;
    window.exporter().ExportHandPart([&used](const QString&) { used = true; }, ExportFamily::Asked::ForUse);
    QTRY_VERIFY_WITH_TIMEOUT(used, 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY2(window.autosave().AutosaveNow(why), qPrintable(why));
    QVERIFY(QFile::exists(QDir(folder).filePath(".Untitled.keskproj.autosave.json")));
    const qint64 own = QCoreApplication::applicationPid();
    QVERIFY(Preferences::The()->AutosaveNote(own).id != 0);
    QStringList asked;
    if (saved) {
      LifeAnswerFileDialog(&window, QDir(folder).filePath("bracket.keskproj.json"));
      window.projectLife().SaveProjectDialog();
      QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("bracket/bracket.keskproj.json")), 60000);
    } else {
      LifeAnswerBoxesInTurn(&window, {"Discard"}, &asked);
      window.projectLife().LoadProject(dir.filePath("other"));
      QCOMPARE(asked, QStringList{"Unsaved work in this window"});
    }
    QCOMPARE(Preferences::The()->AutosaveNote(own).id, qint64(0));
    for (const QString& place : {folder, dir.filePath("bracket"), dir.filePath("other")})
      QCOMPARE(QDir(place).entryList({"*.autosave.json"}, QDir::Files | QDir::Hidden), QStringList());
  }
};

KESK_GL_TEST(MainWindowProjectLifeTest)
#include "MainWindowProjectLifeTest.moc"

#include "KeskTest.h"
#include "SketchTestKit.h"
#include "DirectTestKit.h"
#include "DocumentsTestKit.h"

#include "common/Preferences.h"
#include "forms/ExtrudeDialog.h"
#include "geometry/Pick.h"
#include "project/ModelRows.h"
#include "project/OutlinerPanel.h"
#include "projectfiles/SketchFile.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectFamily.h"
#include "projectfiles/Project.h"
#include "window/menus/MenuBarFamily.h"
#include "project/History.h"
#include "window/part/StepsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/OpenNowFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TasksFamily.h"
#include "window/part/TimelineFamily.h"
#include "forms/TimelineStrip.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QImage>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

namespace {

// The names of the rows under the model tree's part row, in order.
QStringList FinishedSketchTreeNames(MainWindow& w) {
  QStringList names;
  auto* tree = qobject_cast<OutlinerPanel*>(w.outliner);
  if (!tree || tree->topLevelItemCount() == 0) return names;
  const QTreeWidgetItem* part = tree->topLevelItem(0);
  for (int i = 0; i < part->childCount(); ++i) names << part->child(i)->text(0);
  return names;
}

// Whether the sketch's white lies within a pixel of where a world point is drawn: the
// finished profile is picked by nothing, so it is not drawn in the selection's blue.
bool FinishedSketchInkAt(const ViewportWidget& view, const QImage& image, const Vec3& world) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return false;
  const qreal ratio = image.devicePixelRatio();
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QColor c = image.pixelColor(int(x * ratio) + dx, int(y * ratio) + dy);
      if (c.red() > 220 && c.green() > 220 && c.blue() > 220) return true;
    }
  return false;
}

// Draws a 40 x 20 rectangle into the sketch on screen, its left edge at left.
void FinishedSketchRectangle(MainWindow& w, double left) {
  SketchDrawLine(w, left, 0, left + 40, 0);
  SketchDrawLine(w, left + 40, 0, left + 40, 20);
  SketchDrawLine(w, left + 40, 20, left, 20);
  SketchDrawLine(w, left, 20, left, 0);
}

// Takes the Extrude panel once it is open with OK, and waits for the body to settle.
void FinishedSketchExtrudeTaken(MainWindow& w) {
  QTRY_VERIFY_WITH_TIMEOUT(w.tasks().taskPanel && qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget()),
                           60000);
  qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget())->ok->click();
  QTRY_VERIFY_WITH_TIMEOUT(w.sketch().keptProfile.isEmpty() && !w.viewport->FinishedSketchShown(), 60000);
  QVERIFY(DirectTestKit::Settled(w));
}

}  // namespace

// A sketch finished on a part stays in sight until an extrusion takes it: listed in the
// model tree and drawn in the viewport, on the stand-in's part session.
class MainWindowSketchFinishedTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(0);
    QSurfaceFormat::setDefaultFormat(format);
  }

  void aFinishedSketchIsListedAndDrawnUntilExtruded_data() {
    QTest::addColumn<bool>("extruded");
    QTest::newRow("the extrusion taken") << true;
    QTest::newRow("the extrusion cancelled") << false;
  }

  void aFinishedSketchIsListedAndDrawnUntilExtruded() {
    QFETCH(bool, extruded);
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.bodies().extrudePreviewWaitMs = 1;
    w.partSession().OpenEmptySession(folder.path(), "Bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(w, 0, 0, 40, 0);
    SketchDrawLine(w, 40, 0, 40, 20);
    SketchDrawLine(w, 40, 20, 0, 20);
    SketchDrawLine(w, 0, 20, 0, 0);
    w.sketch().FinishSketch();
    QVERIFY(!w.sketch().SketchOpen());

    // The tree lists it under the part with the sketch glyph and says what it waits for.
    QCOMPARE(FinishedSketchTreeNames(w), (QStringList{"Origin", "Sketch1"}));
    auto* tree = qobject_cast<OutlinerPanel*>(w.outliner);
    const QTreeWidgetItem* row = tree->topLevelItem(0)->child(1);
    QCOMPARE(tree->RowOf(row).kind, QString("sketchref"));
    ModelRow sketchRow;
    sketchRow.kind = "sketchref";
    QCOMPARE(row->icon(0).cacheKey(), OutlinerPanel::RowIcon(sketchRow).cacheKey());
    QVERIFY2(row->toolTip(0).contains("Finished; Extrude takes its profile"), qPrintable(row->toolTip(0)));

    // The view draws its profile on the XY plane, and Frame All takes it in.
    w.viewport->FrameAll();
    QImage image = w.viewport->grabFramebuffer();
    QVERIFY(FinishedSketchInkAt(*w.viewport, image, {20, 0, 0}));
    QVERIFY(FinishedSketchInkAt(*w.viewport, image, {40, 10, 0}));
    QVERIFY(!FinishedSketchInkAt(*w.viewport, image, {20, 10, 0}));

    QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    auto* dialog = qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget());
    QVERIFY(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("pad"),
                              60000);
    // The preview's extrusion carries the sketch: it is listed once, as its profile.
    QTRY_COMPARE(FinishedSketchTreeNames(w), (QStringList{"Origin", "Sketch1", "Extrude1"}));

    if (extruded) {
      dialog->ok->click();
      QTRY_VERIFY_WITH_TIMEOUT(w.sketch().keptProfile.isEmpty() && !w.viewport->FinishedSketchShown(), 60000);
      QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid").toObject().value("kind").toString(),
                                QString("pad"), 60000);
      QTRY_COMPARE(FinishedSketchTreeNames(w), (QStringList{"Origin", "Sketch1", "Extrude1"}));
      QVERIFY(w.viewport->FinishedSketchLines().empty());
    } else {
      dialog->reject();
      QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.spec.value("solid").toObject().isEmpty(),
                               60000);
      QCOMPARE(FinishedSketchTreeNames(w), (QStringList{"Origin", "Sketch1"}));
      QVERIFY(w.viewport->FinishedSketchShown());
    }
  }

  // Sketch a Part on the start page, a profile drawn, then Finish: the sketch is the first
  // profile of a part, so the part opens for it with the sketch kept for Extrude, whether
  // the press made the project or one was open. It was saved aside and closed before,
  // leaving nothing of it on screen.
  void aSketchFromTheStartPageIsKeptOnANewPart_data() {
    QTest::addColumn<bool>("projectOpen");
    QTest::newRow("no project open") << false;
    QTest::newRow("an empty project open") << true;
  }
  void aSketchFromTheStartPageIsKeptOnANewPart() {
    QFETCH(bool, projectOpen);
    QTemporaryDir home;
    Preferences::The()->SetProjectFolder(home.filePath("Projects"));
    const auto noFolder = qScopeGuard([] { Preferences::The()->SetProjectFolder(QString()); });
    MainWindow w;
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (projectOpen) {
      w.projectLife().LoadProject(home.path());
      QCOMPARE(w.projectRoot, home.path());
    }
    auto* row = w.findChild<QWidget*>("FirstRunNewSketch");
    QVERIFY(row);
    auto* sketchAPart = row->findChild<QPushButton*>();
    QVERIFY(sketchAPart);
    QTRY_VERIFY_WITH_TIMEOUT(sketchAPart->isEnabled(), 60000);
    sketchAPart->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.sketch().SketchOpen(), 60000);
    QVERIFY(!w.session);
    FinishedSketchRectangle(w, 0);
    SketchBoxSeen seen;
    AnswerSketchBox("sketch.finish.cancel", &seen);
    auto* finish = w.findChild<QPushButton*>("SketchCornerFinish");
    QVERIFY(finish);
    finish->click();
    QString why;
    QVERIFY2(SketchFinishedAskingNothing(w, seen, why), qPrintable(why));
    QCOMPARE(w.docs().documentTabs->Title(w.docs().CurrentDocument()), QString("Part1"));
    const QString name = w.sketch().keptProfileName;
    QVERIFY(!name.isEmpty());
    QVERIFY(!w.sketch().keptProfile.isEmpty());
    QVERIFY(w.viewport->FinishedSketchShown());
    QCOMPARE(FinishedSketchTreeNames(w), (QStringList{"Origin", name}));
    // Nothing is built before Extrude.
    QVERIFY(w.partInHand.spec.value("solid").toObject().isEmpty());
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(), QString());
  }

  // Finished, the sketch is framed with the part, wherever the view stood before it was
  // begun: a 40 mm profile is neither a speck in a view of metres nor off screen.
  // Finished from its corner's button, the sketch gives the keys back to the view: the
  // button goes, and the navigation box next in line must not take them.
  void theFinishButtonGivesTheKeysBackToTheView() {
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w, 60000));
    w.partSession().OpenEmptySession(folder.path(), "Bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    FinishedSketchRectangle(w, 0);
    auto* finish = w.findChild<QPushButton*>("SketchCornerFinish");
    QVERIFY(finish);
    QTRY_VERIFY(finish->isVisible());
    finish->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(finish));
    finish->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().SketchOpen(), 60000);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.viewport));
  }

  void aFinishedSketchIsFramed_data() {
    QTest::addColumn<float>("radius");  // of the view before the sketch, about centre
    QTest::addColumn<float>("centre");  // x of that view's middle, mm
    QTest::newRow("zoomed far out") << 4000.0f << 0.0f;
    QTest::newRow("looking elsewhere") << 10.0f << 600.0f;
  }
  void aFinishedSketchIsFramed() {
    QFETCH(float, radius);
    QFETCH(float, centre);
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.partSession().OpenEmptySession(folder.path(), "Bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    w.viewport->CameraNow().FrameOn({centre, 0, 0}, radius, 0.12f);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    FinishedSketchRectangle(w, 0);
    w.sketch().FinishSketch();
    QVERIFY(!w.sketch().SketchOpen());
    QVERIFY(w.viewport->FinishedSketchShown());
    const float width = float(w.viewport->width());
    const float height = float(w.viewport->height());
    float left = width, right = 0;
    for (const Vec3& corner : {Vec3{0, 0, 0}, Vec3{40, 0, 0}, Vec3{40, 20, 0}, Vec3{0, 20, 0}}) {
      float x = 0, y = 0;
      QVERIFY(Pick::ToScreenPx(corner, w.viewport->ViewProjectionNow(), width, height, x, y));
      QVERIFY2(x >= 0 && x <= width && y >= 0 && y <= height, qPrintable(QString("%1, %2").arg(x).arg(y)));
      left = std::min(left, x);
      right = std::max(right, x);
    }
    QVERIFY2(right - left > width / 4, qPrintable(QString::number(right - left)));
  }

  // An act drawn before Finish is taken back in the finished sketch and done again there:
  // what Edit offers, what History marks, what is drawn and what Extrude takes agree.
  void undoAfterFinishActsOnTheFinishedSketch_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("onALine");  // a line drawn before, which stays
    QTest::addColumn<int>("pieces");    // what the act drew
    QTest::newRow("line") << "line" << "Line in Sketch1" << true << 1;
    QTest::newRow("circle") << "circle" << "Circle in Sketch1" << true << 1;
    QTest::newRow("rectangle") << "rectangle" << "Rectangle in Sketch1" << true << 4;
    QTest::newRow("rectangle, the sketch emptied") << "rectangle" << "Rectangle in Sketch1" << false << 4;
  }
  void undoAfterFinishActsOnTheFinishedSketch() {
    QFETCH(QString, tool);
    QFETCH(QString, title);
    QFETCH(bool, onALine);
    QFETCH(int, pieces);
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.partSession().OpenEmptySession(folder.path(), "Bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    if (onALine) QVERIFY2(w.sketch().SketchDraw("line", -30, -30, -10, -30, why), qPrintable(why));
    QVERIFY2(w.sketch().SketchDraw(tool, 0, 0, 20, 10, why), qPrintable(why));
    const int before = onALine ? 1 : 0;
    w.sketch().FinishSketch();
    QVERIFY(!w.sketch().SketchOpen());
    const auto kept = [&w] { return int(w.sketch().keptProfile.value("entities").toArray().size()); };
    const auto shown = [&w] {
      return w.viewport->FinishedSketchShown() ? int(w.viewport->FinishedSketch().entities.size()) : 0;
    };
    const auto marked = [&w, &title] {
      return !w.history->acts.isEmpty() && w.history->acts.last().title == title && w.history->acts.last().undone;
    };
    QCOMPARE(kept(), before + pieces);
    QCOMPARE(w.bar().undoAction->text(), "Undo " + title);

    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QCOMPARE(w.bar().redoAction->text(), "Redo " + title);
    QVERIFY(marked());
    QCOMPARE(shown(), before);
    QCOMPARE(kept(), before);
    QCOMPARE(FinishedSketchTreeNames(w).contains("Sketch1"), onALine);

    QVERIFY2(w.steps().RedoOne(why), qPrintable(why));
    QCOMPARE(w.bar().undoAction->text(), "Undo " + title);
    QVERIFY(!marked());
    QCOMPARE(shown(), before + pieces);
    QCOMPARE(kept(), before + pieces);
    QCOMPARE(w.sketch().keptProfileName, QString("Sketch1"));
    QVERIFY(FinishedSketchTreeNames(w).contains("Sketch1"));
  }

  // A dimension changed before Finish moves the pieces once it is solved; its redo in the
  // finished sketch, where no solve follows, gives back the moved pieces beside the new
  // figure, and the extrusion redone after it takes that sketch again.
  void aRedoneDimensionKeepsItsSolvedSketch() {
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.bodies().extrudePreviewWaitMs = 1;
    w.partSession().OpenEmptySession(folder.path(), "Bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    QVERIFY2(w.sketch().SketchDraw("rectangle", 0, 0, 40, 20, why), qPrintable(why));
    const auto widest = [](const SketchDoc& doc) {
      double most = 0;
      for (const SketchEntity& e : doc.entities) most = std::max({most, e.from.u, e.to.u});
      return std::round(most * 1000) / 1000;
    };
    int bottom = 0;
    for (const SketchEntity& e : w.viewport->SketchNow().entities)
      if (e.kind == SketchEntityKind::Line && e.from.v == 0 && e.to.v == 0) bottom = e.id;
    QVERIFY(bottom != 0);
    w.viewport->SetSketchPicks({bottom});
    QVERIFY2(w.sketch().SketchConstrain("", 40, why), qPrintable(why));
    const int figure = int(w.viewport->SketchNow().constraints.size()) - 1;
    QVERIFY2(w.sketch().SetSketchFigure(figure, 60, why), qPrintable(why));
    QCOMPARE(w.bar().undoAction->text(), QString("Undo Distance 60 mm in Sketch1"));
    QTRY_COMPARE_WITH_TIMEOUT(widest(w.viewport->SketchNow()), 60.0, 60000);
    w.sketch().FinishSketch();
    QVERIFY(!w.sketch().SketchOpen());
    QCOMPARE(widest(w.viewport->FinishedSketch()), 60.0);

    QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    auto* dialog = qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget());
    QVERIFY(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("pad"),
                              60000);
    dialog->ok->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.sketch().keptProfile.isEmpty() && !w.viewport->FinishedSketchShown(), 60000);
    QTRY_COMPARE(FinishedSketchTreeNames(w), (QStringList{"Origin", "Sketch1", "Extrude1"}));

    QTRY_COMPARE_WITH_TIMEOUT(w.bar().undoAction->text(), QString("Undo Extrude"), 60000);
    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && !w.sketch().keptProfile.isEmpty(), 60000);
    QCOMPARE(w.bar().undoAction->text(), QString("Undo Distance 60 mm in Sketch1"));
    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QCOMPARE(widest(w.viewport->FinishedSketch()), 40.0);
    QVERIFY2(w.steps().RedoOne(why), qPrintable(why));
    QCOMPARE(widest(w.viewport->FinishedSketch()), 60.0);
    QCOMPARE(w.bar().redoAction->text(), QString("Redo Extrude"));
    QVERIFY2(w.steps().RedoOne(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.sketch().keptProfile.isEmpty() && !w.viewport->FinishedSketchShown(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(FinishedSketchTreeNames(w), (QStringList{"Origin", "Sketch1", "Extrude1"}), 60000);
  }

  // An extrusion's sketch opened again from the tree is the sketch saved beside the part
  // under its name, constraints and dimensions with it, where that file draws the pieces
  // the part holds; a file that draws others is not taken for it.
  void anExtrudedSketchOpensAsItsFileSavedIt_data() {
    QTest::addColumn<double>("savedWidth");
    QTest::addColumn<bool>("asSaved");
    QTest::newRow("the file draws the profile") << 60.0 << true;
    QTest::newRow("the file draws other pieces") << 50.0 << false;
  }
  void anExtrudedSketchOpensAsItsFileSavedIt() {
    QFETCH(double, savedWidth);
    QFETCH(bool, asSaved);
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.bodies().extrudePreviewWaitMs = 1;
    w.projectRoot = folder.path();
    w.partSession().OpenEmptySession(folder.path(), "Bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    QVERIFY2(w.sketch().SketchDraw("rectangle", 0, 0, 60, 20, why), qPrintable(why));
    SketchDoc drawn = w.viewport->SketchNow();
    QVERIFY(!drawn.constraints.empty());
    w.sketch().FinishSketch();
    QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    auto* dialog = qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget());
    QVERIFY(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("pad"),
                              60000);
    dialog->ok->click();
    QTRY_VERIFY_WITH_TIMEOUT(w.sketch().keptProfile.isEmpty(), 60000);
    QVERIFY(w.partInHand.spec.value("solid").toObject().value("sketch").toObject().value("constraints").toArray().isEmpty());

    for (SketchEntity& e : drawn.entities) {
      if (std::fabs(e.from.u - 60) < 1e-3) e.from.u = savedWidth;
      if (std::fabs(e.to.u - 60) < 1e-3) e.to.u = savedWidth;
    }
    QFile file(folder.filePath("Sketch1.sketch.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(SketchToJson(drawn, "Sketch1", SketchSolid{})).toJson());
    file.close();

    QVERIFY2(w.sketch().OpenSketchRow("solid.sketch", "Sketch1", why), qPrintable(why));
    QVERIFY(w.sketch().SketchOpen());
    QCOMPARE(w.viewport->SketchNow().constraints.size(), asSaved ? drawn.constraints.size() : size_t(0));
    QCOMPARE(w.sketch().SketchUnsaved(), !asSaved);
  }

  // With the next sketch open, an act of the finished one is still taken back in the
  // finished one, and none of it is put into the sketch on screen.
  void undoReachesTheFinishedSketchPastTheOpenOne() {
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.partSession().OpenEmptySession(folder.path(), "Bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    QVERIFY2(w.sketch().SketchDraw("rectangle", -30, -30, 30, 30, why), qPrintable(why));
    QVERIFY2(w.sketch().SketchDraw("circle", 0, 0, 10, 0, why), qPrintable(why));
    w.sketch().FinishSketch();
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    QCOMPARE(w.sketch().sketchPanel->WantedName(), QString("Sketch2"));
    QVERIFY2(w.sketch().SketchDraw("line", 0, 0, 20, 0, why), qPrintable(why));

    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    // The sketch on screen goes first, as it was started after the finished one's acts.
    QCOMPARE(w.bar().undoAction->text(), QString("Undo Create Sketch2"));
    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QVERIFY(!w.sketch().SketchOpen());
    QCOMPARE(w.bar().undoAction->text(), QString("Undo Circle in Sketch1"));
    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QVERIFY(w.viewport->SketchNow().entities.empty());
    QCOMPARE(w.viewport->FinishedSketch().entities.size(), size_t(4));
    QCOMPARE(w.sketch().keptProfile.value("entities").toArray().size(), 4);
    QVERIFY2(w.steps().RedoOne(why), qPrintable(why));
    QVERIFY(w.viewport->SketchNow().entities.empty());
    QCOMPARE(w.viewport->FinishedSketch().entities.size(), size_t(5));
  }

  // A sketch finished on one part is that part's profile: another part's tab shows and
  // lists none of it, and it is back with its own tab.
  void aFinishedSketchStaysWithItsPart() {
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.partSession().OpenEmptySession(folder.path(), "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(w, 0, 0, 40, 0);
    SketchDrawLine(w, 40, 0, 40, 20);
    w.sketch().FinishSketch();
    QVERIFY(w.viewport->FinishedSketchShown());
    const size_t drawn = w.viewport->FinishedSketchLines().size();
    QVERIFY(drawn > 0);

    w.partSession().OpenEmptySession(folder.path(), "Side bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.name == "Side bracket", 60000);
    QCOMPARE(w.docs().CurrentDocument(), 2);
    QVERIFY(!w.viewport->FinishedSketchShown());
    QVERIFY(w.viewport->FinishedSketchLines().empty());
    QVERIFY(w.sketch().keptProfile.isEmpty());
    QCOMPARE(FinishedSketchTreeNames(w), QStringList{"Origin"});

    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY(w.viewport->FinishedSketchShown());
    QCOMPARE(w.viewport->FinishedSketchLines().size(), drawn);
    QCOMPARE(w.sketch().keptProfileName, QString("Sketch1"));
    QCOMPARE(FinishedSketchTreeNames(w), (QStringList{"Origin", "Sketch1"}));
  }

  // A part begun empty whose session stopped under it, as a keep-alive missed on a
  // loaded machine stops it, takes its sketch all the same: Finish keeps it as the part's
  // profile, and Extrude starts the part again on its own tab and extrudes it there.
  void aStoppedEmptyPartTakesItsSketch_data() {
    QTest::addColumn<bool>("inProject");
    QTest::addColumn<bool>("finishFirst");
    QTest::newRow("finished in a project") << true << true;
    QTest::newRow("finished with no project") << false << true;
    QTest::newRow("extruded from the open sketch") << true << false;
  }

  void aStoppedEmptyPartTakesItsSketch() {
    QFETCH(bool, inProject);
    QFETCH(bool, finishFirst);
    QTemporaryDir folder;
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.bodies().extrudePreviewWaitMs = 1;
    if (inProject) w.projectRoot = folder.path();
    w.partSession().OpenEmptySession(folder.path(), "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && !w.session->ready.isEmpty(), 60000);
    const QPointer<EngineSession> stopped = w.session;
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(w, 0, 0, 40, 0);
    SketchDrawLine(w, 40, 0, 40, 20);
    SketchDrawLine(w, 40, 20, 0, 20);
    SketchDrawLine(w, 0, 20, 0, 0);
    QVERIFY(stopped->child);
    stopped->child->kill();
    QTRY_VERIFY_WITH_TIMEOUT(!stopped->alive, 60000);

    if (finishFirst) {
      SketchBoxSeen asked;
      AnswerSketchBox("sketch.finish.cancel", &asked);
      w.sketch().FinishSketch(true);
      QVERIFY2(!asked.seen, qPrintable(asked.text));
      QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().SketchOpen(), 60000);
      QCOMPARE(w.lastMessage, QString("Sketch1 finished"));
      QCOMPARE(w.sketch().keptProfileName, QString("Sketch1"));
      QCOMPARE(FinishedSketchTreeNames(w), (QStringList{"Origin", "Sketch1"}));
    }
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(false), QString());
    QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    QVERIFY(w.session && w.session != stopped && w.session->alive);
    QCOMPARE(w.docs().documents.size(), 1);
    QCOMPARE(w.partInHand.name, QString("Part1"));
    QVERIFY(qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget()));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("pad"),
                              60000);
  }

  // A built part opened from its file, whose session stopped, cannot start again empty:
  // Extrude says why it stopped and how to bring it back, not that no part is open.
  void aStoppedPartFromItsFileSaysHowToGoOn() {
    QTemporaryDir folder;
    const QString path = folder.filePath("Block.cadspec.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"name", "Block"},
                                         {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}})
                   .toJson());
    file.close();
    MainWindow w;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.partSession().HandmakePart(path);
    QVERIFY(loaded.wait(120000));
    const QPointer<EngineSession> stopped = w.session;
    QVERIFY(stopped && stopped->child);
    stopped->child->kill();
    QTRY_VERIFY_WITH_TIMEOUT(!stopped->alive, 60000);
    const QString said =
        QString("Geometry stopped: %1. Part > Editing > Restart Geometry Service opens Block again.").arg(stopped->reason);
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(false), said);
    QString why;
    QVERIFY(!w.bodies().ExtrudeSketch(why, false, QString(), QString()));
    QCOMPARE(why, said);
  }

  // A part drawn here and built, which no file holds, whose session stopped under it
  // goes on on its own tab: the session starts again from the spec the window holds of
  // it. The next sketch is finished on it, extruded there and taken back in turn, with
  // what was drawn for it and the body before it; a save writes the part as it stands.
  void aStoppedBuiltPartGoesOnOnItsTab_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("finished, extruded and undone") << "finish";
    QTest::newRow("finished and extruded at once, before the sketch's save is back") << "at once";
    QTest::newRow("extruded from the open sketch and undone") << "extrude";
    QTest::newRow("saved") << "save";
  }

  void aStoppedBuiltPartGoesOnOnItsTab() {
    QFETCH(QString, act);
    QTemporaryDir folder;
    MainWindow w;
    // An act recorded within a moment of a step goes with it. The person's acts after the
    // first body come a minute apart on the steps' clock, as a person's do.
    qint64 now = 0;
    QString why;
    QVERIFY2(ShowEmptyPartOnHeldClock(w, folder.path(), "Part1", now, why), qPrintable(why));
    const auto aMinuteLater = [&now] { now += 60000; };
    const auto rectangle = [&w](double left) { FinishedSketchRectangle(w, left); };
    const auto extruded = [&w] { FinishedSketchExtrudeTaken(w); };
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    rectangle(0);
    w.sketch().FinishSketch(true);
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().SketchOpen(), 60000);
    QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    extruded();
    if (QTest::currentTestFailed()) return;
    const QJsonObject first = w.partInHand.spec;
    QCOMPARE(first.value("solid").toObject().value("kind").toString(), QString("pad"));
    QVERIFY(w.partInHand.specFile.isEmpty());
    aMinuteLater();
    const QPointer<EngineSession> stopped = w.session;
    QVERIFY(stopped->child);
    stopped->child->kill();
    QTRY_VERIFY_WITH_TIMEOUT(!stopped->alive, 60000);

    if (act == "save") {
      QVERIFY(DocumentsTestKit::SavedWhole(w, folder.filePath("Shelf.keskproj.json")));
      QVERIFY(w.session && w.session != stopped && w.session->alive);
      QCOMPARE(w.docs().documents.size(), 1);
      QFile saved(folder.filePath("Part1.cadspec.json"));
      QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.fileName()));
      QCOMPARE(QJsonDocument::fromJson(saved.readAll()).object().value("solid"), first.value("solid"));
      return;
    }
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    rectangle(50);
    aMinuteLater();
    if (act == "at once") w.sketch().FinishSketch(true);
    if (act == "finish") {
      w.sketch().FinishSketch(true);
      QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().SketchOpen(), 60000);
      QCOMPARE(w.lastMessage, QString("Sketch2 finished"));
      QCOMPARE(w.sketch().keptProfileName, QString("Sketch2"));
    }
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(false), QString());
    aMinuteLater();
    QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    QVERIFY(w.session && w.session != stopped && w.session->alive);
    QCOMPARE(w.docs().documents.size(), 1);
    QCOMPARE(w.partInHand.name, QString("Part1"));
    if (act == "at once") {
      // The panel waits for the part itself: the sketch's save, which ends first on a
      // quick machine, must not open it over the empty part the session starts as.
      QTRY_VERIFY_WITH_TIMEOUT(w.tasks().taskPanel && qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget()),
                               60000);
      QCOMPARE(w.partInHand.spec.value("solid"), first.value("solid"));
      QTRY_COMPARE_WITH_TIMEOUT(w.steps().UndoTitleNow(), QString("Add Sketch2"), 60000);
    }
    extruded();
    if (QTest::currentTestFailed()) return;
    const QJsonObject solid = w.partInHand.spec.value("solid").toObject();
    QCOMPARE(solid.value("a"), first.value("solid"));
    QCOMPARE(solid.value("b").toObject().value("kind").toString(), QString("pad"));

    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid"), first.value("solid"), 60000);
    QVERIFY(DirectTestKit::Settled(w));
    // Between the bodies: the sketch's entry in the project that Finish saved it to, and
    // its lines.
    QStringList between;
    if (act != "extrude") between << "Add Sketch2";
    between << "Line in Sketch2" << "Line in Sketch2" << "Line in Sketch2" << "Line in Sketch2" << "Create Sketch2";
    for (const QString& title : std::as_const(between)) {
      QCOMPARE(w.steps().UndoTitleNow(), title);
      QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    }
    QCOMPARE(w.steps().UndoTitleNow(), QString("Extrude"));
    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.historyOf == 0, 60000);
    QVERIFY(w.partInHand.spec.value("solid").toObject().isEmpty());
    QCOMPARE(w.sketch().keptProfileName, QString("Sketch1"));
    QCOMPARE(w.docs().documents.size(), 1);
  }

  // An extrusion onto a body takes its sketch as the first body's does: its undo gives the
  // sketch back as the one kept, in the tree, the view and the timeline, where the
  // sketch's own steps then act, and its redo takes it again.
  void undoingALaterExtrusionGivesItsSketchBack() {
    QTemporaryDir folder;
    MainWindow w;
    qint64 now = 0;
    QString notReady;
    QVERIFY2(ShowEmptyPartOnHeldClock(w, folder.path(), "Part1", now, notReady), qPrintable(notReady));
    const auto body = [&w, &now](double left) {
      QString why;
      QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
      FinishedSketchRectangle(w, left);
      w.sketch().FinishSketch();
      QVERIFY(!w.sketch().SketchOpen());
      now += 60000;
      QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
      FinishedSketchExtrudeTaken(w);
      if (QTest::currentTestFailed()) return;
      now += 60000;
    };
    body(0);
    if (QTest::currentTestFailed()) return;
    const QJsonObject oneBody = w.partInHand.spec;
    body(50);
    if (QTest::currentTestFailed()) return;
    const QJsonObject twoBodies = w.partInHand.spec;
    QCOMPARE(twoBodies.value("solid").toObject().value("b").toObject().value("kind").toString(), QString("pad"));
    const QStringList withBoth = FinishedSketchTreeNames(w);
    const auto timelineLast = [&w] {
      const TimelineStrip* strip = w.timeline().strip;
      return strip && strip->StepCount() > 0 ? strip->Step(strip->StepCount() - 1).label : QString();
    };
    const auto shownPieces = [&w] {
      return w.viewport->FinishedSketchShown() ? int(w.viewport->FinishedSketch().entities.size()) : 0;
    };
    const auto keptPieces = [&w] { return int(w.sketch().keptProfile.value("entities").toArray().size()); };

    QString why;
    QCOMPARE(w.steps().UndoTitleNow(), QString("Extrude"));
    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid"), oneBody.value("solid"), 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(w.sketch().keptProfileName, QString("Sketch2"));
    QCOMPARE(keptPieces(), 4);
    QCOMPARE(shownPieces(), 4);
    QCOMPARE(FinishedSketchTreeNames(w), (QStringList{"Origin", "Sketch1", "Extrude1", "Sketch2"}));
    QCOMPARE(timelineLast(), QString("Sketch2"));
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(false), QString());

    // The sketch's own steps act on the sketch given back.
    QCOMPARE(w.steps().UndoTitleNow(), QString("Line in Sketch2"));
    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QCOMPARE(shownPieces(), 3);
    QCOMPARE(keptPieces(), 3);
    QVERIFY2(w.steps().RedoOne(why), qPrintable(why));
    QCOMPARE(shownPieces(), 4);
    QCOMPARE(keptPieces(), 4);

    QCOMPARE(w.steps().RedoTitleNow(), QString("Extrude"));
    QVERIFY2(w.steps().RedoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid"), twoBodies.value("solid"), 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QVERIFY(w.sketch().keptProfile.isEmpty());
    QVERIFY(!w.viewport->FinishedSketchShown());
    QCOMPARE(FinishedSketchTreeNames(w), withBoth);
    QCOMPARE(timelineLast(), withBoth.last());
  }

  // The new session of a part started again holds the part as it stood, none of the old
  // session's edit history: Undo goes back to the restart, and an edit made on the old
  // session refuses with why, leaving the part as it is.
  void aStoppedBuiltPartsEarlierEditRefusesUndo() {
    QTemporaryDir folder;
    MainWindow w;
    // A minute between the person's acts, so that none folds into another's step.
    qint64 now = 0;
    QString notReady;
    QVERIFY2(ShowEmptyPartOnHeldClock(w, folder.path(), "Part1", now, notReady), qPrintable(notReady));
    const auto body = [&w, &now](double left) {
      QString why;
      QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
      FinishedSketchRectangle(w, left);
      now += 60000;
      QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
      FinishedSketchExtrudeTaken(w);
      if (QTest::currentTestFailed()) return;
      now += 60000;
    };
    body(0);
    body(50);
    if (QTest::currentTestFailed()) return;
    const QJsonObject twoBodies = w.partInHand.spec;
    const QPointer<EngineSession> stopped = w.session;
    QVERIFY(stopped && stopped->child);
    stopped->child->kill();
    QTRY_VERIFY_WITH_TIMEOUT(!stopped->alive, 60000);
    body(100);
    if (QTest::currentTestFailed()) return;
    const QPointer<EngineSession> restarted = w.session;
    QVERIFY(restarted && restarted != stopped);

    QString why;
    for (const QString& title : QStringList{"Extrude", "Line in Sketch3", "Line in Sketch3", "Line in Sketch3",
                                            "Line in Sketch3", "Create Sketch3"}) {
      QCOMPARE(w.steps().UndoTitleNow(), title);
      QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
      QVERIFY(DirectTestKit::Settled(w));
    }
    QCOMPARE(w.partInHand.spec.value("solid"), twoBodies.value("solid"));
    QCOMPARE(w.steps().UndoTitleNow(), QString("Extrude"));
    QVERIFY(!w.steps().UndoOne(why));
    QCOMPARE(why, QString("Extrude cannot be taken back: Part1 was started again on a new geometry session, which "
                          "holds the part as it stood but none of the edits before it."));
    QCOMPARE(w.session, restarted);
    QCOMPARE(w.partInHand.spec.value("solid"), twoBodies.value("solid"));
    QCOMPARE(w.steps().UndoTitleNow(), QString("Extrude"));
  }

  // A sketch file of a part behind another tab, opened for editing as Content's
  // double-click opens it, is edited on its own part's tab.
  void aSketchOpensOnItsOwnPartsTab() {
    QTemporaryDir folder;
    SketchDoc doc;
    doc.SetPlane(SketchPlane::XY);
    SketchEntity circle;
    circle.id = 1;
    circle.kind = SketchEntityKind::Circle;
    circle.radius = 10;
    doc.entities.push_back(circle);
    QFile file(QDir(folder.path()).filePath("Sketch1.sketch.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(SketchToJson(doc, "Sketch1", SketchSolid{})).toJson());
    file.close();
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.partSession().OpenEmptySession(folder.path(), "Part1");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    // As a part saved with its sketch comes back listing it.
    w.partInHand.sketches << "Sketch1.sketch.json";
    w.partSession().OpenEmptySession(folder.path(), "Side bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.name == "Side bracket", 60000);
    QCOMPARE(w.docs().CurrentDocument(), 2);

    QString why;
    QVERIFY2(w.openNow().EditSpecFile(file.fileName(), "content", why), qPrintable(why));
    QCOMPARE(w.docs().CurrentDocument(), 1);
    QCOMPARE(w.partInHand.name, QString("Part1"));
    QVERIFY(w.sketch().SketchOpen());
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(1));
  }

  // A sketch saved with a part that no tab holds, opened from the Content browser or by
  // Sketch > Open Sketch, opens that part in a tab of its own and is edited there, never
  // on the part in front.
  void aSketchOfAPartInNoTabOpensItsPartFirst_data() {
    QTest::addColumn<QJsonObject>("part");  // the part's spec, beside the sketch
    QTest::addColumn<bool>("byMenu");
    const QJsonObject empty{{"name", "Part1"}};
    const QJsonObject built{{"name", "Part1"}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    QTest::newRow("an empty part, from Content") << empty << false;
    QTest::newRow("a built part, from Content") << built << false;
    QTest::newRow("a built part, by Open Sketch") << built << true;
  }
  void aSketchOfAPartInNoTabOpensItsPartFirst() {
    QFETCH(QJsonObject, part);
    QFETCH(bool, byMenu);
    QTemporaryDir folder;
    SketchDoc doc;
    doc.SetPlane(SketchPlane::XY);
    SketchEntity circle;
    circle.id = 1;
    circle.kind = SketchEntityKind::Circle;
    circle.radius = 3;
    doc.entities.push_back(circle);
    const QString sketch = QDir(folder.path()).filePath("Sketch1.sketch.json");
    const QString spec = QDir(folder.path()).filePath("Part1.cadspec.json");
    for (const auto& [path, bytes] : {std::pair{sketch, QJsonDocument(SketchToJson(doc, "Sketch1", SketchSolid{})).toJson()},
                                      std::pair{spec, QJsonDocument(part).toJson()}}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.projectRoot = folder.path();
    // The project lists the sketch among the files its part is drawn from, as a save does.
    ProjectItem item;
    item.name = "Part1";
    item.kind = "part";
    item.path = spec;
    item.spec = spec;
    item.uses << Used{sketch, {}};
    w.project().workingSet.items << item;
    w.partSession().OpenEmptySession(folder.path(), "Side bracket");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.name == "Side bracket", 60000);
    QCOMPARE(w.docs().CurrentDocument(), 1);

    QString why;
    if (byMenu) {
      w.bar().menuAsk.open = [&sketch](const QString&, const QString&, const QString&) { return sketch; };
      w.Command("sketch.open-sketch")->trigger();
    } else {
      QVERIFY2(w.openNow().EditSpecFile(sketch, "content", why), qPrintable(why));
    }
    QCOMPARE(w.docs().CurrentDocument(), 2);
    QCOMPARE(w.partInHand.name, QString("Part1"));
    QCOMPARE(w.partInHand.sketches, QStringList{"Sketch1.sketch.json"});
    QVERIFY(w.sketch().SketchOpen());
    // The part comes in on its session and the sketch stays open on it.
    const bool loads = part.contains("solid");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && (!loads || !w.partInHand.lastAnswer.isEmpty()), 60000);
    QCOMPARE(w.docs().CurrentDocument(), 2);
    QVERIFY(w.sketch().SketchOpen());
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(1));
    QCOMPARE(w.docs().documents.at(0).name, QString("Side bracket"));
  }
};

KESK_GL_TEST(MainWindowSketchFinishedTest)
#include "MainWindowSketchFinishedTest.moc"

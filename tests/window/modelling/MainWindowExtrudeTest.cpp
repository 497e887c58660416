#include "KeskTest.h"

#include "DirectTestKit.h"
#include "SketchTestKit.h"
#include "forms/ExtrudeDialog.h"
#include "forms/TimelineStrip.h"
#include "sketch/SketchPanel.h"
#include "sheets/SectionView.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/StepsFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TasksFamily.h"
#include "window/part/TimelineFamily.h"
#include "partfacts/PartSession.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "geometry/Camera.h"
#include "commands/ToolRow.h"
#include "window/chrome/VoiceFamily.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

#include <cmath>

namespace {

using KeskTest::Env;

// The dialog shown in the Tasks panel now, or null.
ExtrudeDialog* ExtrudeShown(MainWindow& w) {
  return w.tasks().taskPanel && !w.tasks().taskPanel->isHidden() ? qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget())
                                                 : nullptr;
}

// An empty part on the stand-in's session, and a 40 x 20 rectangle drawn on XY and kept
// as the profile by Extrude from the sketch. True once the dialog is open.
bool ExtrudeRectangleOnEmptyPart(MainWindow& w, const QTemporaryDir& folder, bool cut, QString& why) {
  w.bodies().extrudePreviewWaitMs = 1;
  w.partSession().OpenEmptySession(folder.path(), "Bracket");
  if (!QTest::qWaitFor([&w] { return w.session && w.session->alive; }, 20000)) return false;
  if (!w.sketch().NewSketch("XY", why)) return false;
  SketchDrawLine(w, 0, 0, 40, 0);
  SketchDrawLine(w, 40, 0, 40, 20);
  SketchDrawLine(w, 40, 20, 0, 20);
  SketchDrawLine(w, 0, 20, 0, 0);
  return w.sketch().ExtrudeFromSketch(cut, why);
}

// The labels of the timeline's steps, in order.
QStringList ExtrudeTimeline(const MainWindow& w) {
  QStringList labels;
  for (int i = 0; i < w.timeline().strip->StepCount(); ++i) labels << w.timeline().strip->Step(i).label;
  return labels;
}

// The model tree's rows, depth first, without the origin's planes and axes.
QStringList ExtrudeTreeRows(const MainWindow& w) {
  QStringList rows;
  std::function<void(QTreeWidgetItem*)> walk = [&rows, &walk](QTreeWidgetItem* item) {
    rows << item->text(0);
    if (item->text(0) == QLatin1String("Origin")) return;
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < w.outliner->topLevelItemCount(); ++i) walk(w.outliner->topLevelItem(i));
  return rows;
}

QJsonArray ExtrudeSizeOf(const MainWindow& w) {
  return w.partInHand.lastAnswer.value("measured").toObject().value("sizeMm").toArray();
}

// The height of the part's extrusion: the part itself, or the pad joined to it as "b";
// 0 when it holds none.
double ExtrudeHeightIn(const QJsonObject& spec) {
  const QJsonObject solid = spec.value("solid").toObject();
  const QJsonObject pad = solid.value("kind").toString() == "pad" ? solid : solid.value("b").toObject();
  return pad.value("kind").toString() == "pad" ? pad.value("heightMm").toDouble() : 0;
}

QStringList ExtrudeStepTitles(const QList<StepsFamily::UserStep>& steps) {
  QStringList titles;
  for (const StepsFamily::UserStep& step : steps) titles << step.title;
  return titles;
}

// The part's ribbon buttons and whether each can be pressed now, in one line each.
QStringList ExtrudeToolStates(const MainWindow& w) {
  static const QStringList kOfThePart{"Create Sketch", "Extrude", "New Body", "Hole",   "Fillet",
                                      "Shell",         "Move",    "Pattern",  "Study",  "Offset Plane",
                                      "Measure",       "Recompute", "Window Select"};
  QStringList states;
  for (const ToolRow* row : w.findChildren<ToolRow*>())
    for (const QToolButton* button : row->findChildren<QToolButton*>())
      if (kOfThePart.contains(button->text()))
        states << QString("%1 %2").arg(button->text(), button->isEnabled() ? "on" : "off");
  states.sort();
  return states;
}

// The rectangle extruded on a new empty part with the panel's own 10 mm, and the window
// settled on the pad.
void ExtrudeRectangleMadeTenTall(MainWindow& w, const QTemporaryDir& folder) {
  QString why;
  QVERIFY2(ExtrudeRectangleOnEmptyPart(w, folder, false, why), qPrintable(why));
  ExtrudeDialog* d = ExtrudeShown(w);
  QVERIFY(d);
  d->ok->click();
  QTRY_COMPARE_WITH_TIMEOUT(ExtrudeHeightIn(w.partInHand.spec), 10.0, 60000);
  QVERIFY(DirectTestKit::Settled(w));
}

enum class ExtrudeSetUp { Nothing, ViewedFile, Box, CylinderFacePicked, FacePicked };

}  // namespace

Q_DECLARE_METATYPE(ExtrudeSetUp)

class MainWindowExtrudeTest : public QObject {
  Q_OBJECT

 private slots:
  // A sketch drawn in the window becomes a solid: the first body's preview is the part
  // itself, and OK loads the pad with the values the dialog ends on.
  void SketchBecomesASolid() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QString why;
    QVERIFY2(ExtrudeRectangleOnEmptyPart(w, folder, false, why), qPrintable(why));
    QVERIFY(!w.sketch().SketchOpen());
    ExtrudeDialog* d = ExtrudeShown(w);
    QVERIFY(d);
    QCOMPARE(w.tasks().taskPanel->windowTitle(), QString("Extrude"));
    QCOMPARE(d->profileLabel->text(), QString("Sketch1"));
    QCOMPARE(d->supportLabel->text(), QString("XY plane"));
    QCOMPARE(d->operation->currentText(), QString("New Body"));
    // The preview of a first body loads it as the part.
    QTRY_COMPARE_WITH_TIMEOUT(ExtrudeSizeOf(w), (QJsonArray{40, 20, 10}), 60000);
    // The spec is asked for after the answer, on a round trip of its own.
    QTRY_COMPARE(w.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("pad"));
    // The previewed part holds the profile: the timeline shows its sketch once.
    QTRY_COMPARE(ExtrudeTimeline(w), (QStringList{"Sketch1", "Extrude1"}));

    d->distance->setValue(15);
    d->ok->click();
    QVERIFY(!ExtrudeShown(w));
    QVERIFY(w.sketch().keptProfile.isEmpty());
    QCOMPARE(w.sketch().keptProfileName, QString());
    QTRY_COMPARE_WITH_TIMEOUT(ExtrudeSizeOf(w), (QJsonArray{40, 20, 15}), 60000);
    QVERIFY(DirectTestKit::Settled(w));
    const QJsonObject solid = w.partInHand.spec.value("solid").toObject();
    QCOMPARE(w.partInHand.spec.value("name").toString(), QString("Bracket"));
    QCOMPARE(solid.value("kind").toString(), QString("pad"));
    QCOMPARE(solid.value("heightMm").toDouble(), 15.0);
    QCOMPARE(solid.value("sketch").toObject().value("entities").toArray().size(), 4);
    QCOMPARE(solid.value("sketch").toObject().value("plane").toString(), QString("XY"));
    // The viewport draws the pad's box.
    Vec3 low, high;
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->WorldBounds(low, high) && std::abs(high.z - low.z - 15) < 1e-3,
                             60000);
    QCOMPARE(high.x - low.x, 40.0f);
    QCOMPARE(high.y - low.y, 20.0f);
    // The profile is used up: a second Extrude has nothing to extrude.
    QVERIFY(!w.bodies().ExtrudeSketch(why, false, QString(), QString()));
    QCOMPARE(why,
             QString("Select a flat face of the part, or draw a closed profile with Create Sketch and press "
                     "Finish Sketch, then press Extrude."));
  }

  // Cancel after a first body's preview reopens the empty part under its name, and the
  // drawn profile stays for the next Extrude.
  // Cancel gives the tab its empty part back, also while the preview's own requests are
  // still on their way (slow answers).
  void CancelOfAFirstBodyKeepsTheSketch_data() {
    QTest::addColumn<QByteArray>("answerMs");
    QTest::newRow("prompt answers") << QByteArray("0");
    QTest::newRow("slow answers") << QByteArray("400");
  }
  void CancelOfAFirstBodyKeepsTheSketch() {
    QFETCH(QByteArray, answerMs);
    QTemporaryDir folder;
    Env slow("KESK_STANDIN_ANSWER_MS", answerMs);
    MainWindow w;
    QString why;
    QVERIFY2(ExtrudeRectangleOnEmptyPart(w, folder, true, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(ExtrudeSizeOf(w), (QJsonArray{40, 20, 10}), 60000);
    const QPointer<EngineSession> previewed(w.session);
    ExtrudeShown(w)->reject();
    QVERIFY(!ExtrudeShown(w));
    QVERIFY(w.session && w.session != previewed);
    QCOMPARE(w.docs().documents.size(), 1);
    QCOMPARE(w.partInHand.name, QString("Bracket"));
    QVERIFY(w.partInHand.spec.value("solid").toObject().isEmpty());
    QCOMPARE(w.sketch().keptProfileName, QString("Sketch1"));
    QCOMPARE(w.sketch().keptProfile.value("entities").toArray().size(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(w.session->alive, 60000);
    QTRY_COMPARE(ExtrudeTimeline(w), QStringList{"Sketch1"});
    QVERIFY2(w.bodies().ExtrudeSketch(why, false, QString(), QString()), qPrintable(why));
    QCOMPARE(ExtrudeShown(w)->profileLabel->text(), QString("Sketch1"));
  }

  // A load the session refuses leaves the part without the pad: the drawn profile comes
  // back for the next Extrude rather than being lost with the OK.
  void RefusedLoadGivesTheSketchBack() {
    QTemporaryDir folder;
    Env refusing("KESK_STANDIN_MOVED_LOADS", "1000");
    MainWindow w;
    QString why;
    QVERIFY2(ExtrudeRectangleOnEmptyPart(w, folder, false, why), qPrintable(why));
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QVERIFY(loaded.wait(120000));  // the first preview's load, refused
    // The refusal is headed with the name the new part's tab shows; no file holds it yet.
    QCOMPARE(w.sectionView->Title(), QString("Opening Bracket"));
    ExtrudeShown(w)->ok->click();
    QVERIFY(w.sketch().keptProfile.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(w.sketch().keptProfileName, QString("Sketch1"), 60000);
    QCOMPARE(w.sketch().keptProfile.value("entities").toArray().size(), 4);
    QVERIFY(w.partInHand.spec.value("solid").toObject().isEmpty());
    QVERIFY2(w.bodies().ExtrudeSketch(why, false, QString(), QString()), qPrintable(why));
  }

  // On a part with a solid the extrusion is previewed over the part; Cancel puts the
  // preview down and leaves the part and the profile as they were.
  void CancelOverASolidPutsThePreviewDown() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    w.bodies().extrudePreviewWaitMs = 1;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.sketch().keptProfile = QJsonObject{
        {"plane", "XY"},
        {"entities", QJsonArray{QJsonObject{
                         {"id", 1}, {"kind", "circle"}, {"centreMm", QJsonArray{10, 5}}, {"radiusMm", 2}}}}};
    w.sketch().keptProfileName = "Sketch1";
    w.sketch().keptProfilePlace = "Face 6";
    w.sketch().keptProfileOnFace = true;
    QString why;
    QVERIFY2(w.bodies().ExtrudeSketch(why, true, QString(), QString()), qPrintable(why));
    ExtrudeDialog* d = ExtrudeShown(w);
    QVERIFY(d);
    QCOMPARE(d->operation->currentText(), QString("Cut"));
    QTRY_COMPARE_WITH_TIMEOUT(w.tasks().candidateDrawn, qint64(1), 60000);
    const QList<QJsonObject> previews = DirectTestKit::Requests(log);
    QJsonObject sent;
    for (const QJsonObject& request : previews)
      if (request.value("op").toString() == "part.preview" && request.contains("spec")) sent = request;
    const QJsonObject root = sent.value("spec").toObject().value("solid").toObject();
    QCOMPARE(root.value("kind").toString(), QString("cut"));
    QCOMPARE(root.value("a").toObject(), DirectTestKit::BoxSpec().value("solid").toObject());
    // A cut drawn on a face of the part runs into it.
    QCOMPARE(root.value("b").toObject().value("direction").toString(), QString("reverse"));
    const qsizetype before = DirectTestKit::Requests(log).size();
    d->reject();
    QVERIFY(DirectTestKit::Settled(w));
    bool putDown = false;
    const QList<QJsonObject> after = DirectTestKit::Requests(log).mid(before);
    for (const QJsonObject& request : after) {
      QVERIFY(request.value("op").toString() != "part.load");
      putDown = putDown || request == QJsonObject{{"op", "part.preview"}};
    }
    QVERIFY(putDown);
    QCOMPARE(w.partInHand.spec, DirectTestKit::BoxSpec());
    QCOMPARE(w.sketch().keptProfileName, QString("Sketch1"));
  }

  // Extrude is one step of the person's, however many previews it showed, and Edit >
  // Undo takes the extrusion away, the Edit menu naming it. A first body's previews were
  // loaded as the part meanwhile; its Undo gives the tab its empty part back and Redo
  // the body. (A join's Undo is built as a revision of the part's file, which is kept.)
  void UndoTakesTheExtrusionAway_data() {
    QTest::addColumn<bool>("firstBody");
    QTest::newRow("the first body of a new part") << true;
    QTest::newRow("joined to a box") << false;
  }
  void UndoTakesTheExtrusionAway() {
    QFETCH(bool, firstBody);
    QTemporaryDir folder;
    MainWindow w;
    QString why;
    if (firstBody) {
      QVERIFY2(ExtrudeRectangleOnEmptyPart(w, folder, false, why), qPrintable(why));
    } else {
      w.bodies().extrudePreviewWaitMs = 1;
      QVERIFY(DirectTestKit::OpenBox(w, folder));
      w.sketch().keptProfile = QJsonObject{
          {"plane", "XY"},
          {"entities", QJsonArray{QJsonObject{
                           {"id", 1}, {"kind", "circle"}, {"centreMm", QJsonArray{10, 5}}, {"radiusMm", 2}}}}};
      w.sketch().keptProfileName = "Sketch1";
      QVERIFY2(w.bodies().ExtrudeSketch(why, false, QString(), QString()), qPrintable(why));
    }
    const QJsonObject before = w.partInHand.spec;
    const qsizetype stepsBefore = w.steps().userUndo.size();  // the sketch's lines are steps of their own
    ExtrudeDialog* d = ExtrudeShown(w);
    QVERIFY(d);
    // Two previews, each answered before the next.
    for (const double mm : {10.0, 15.0}) {
      d->distance->setValue(mm);
      if (firstBody) {
        QTRY_COMPARE_WITH_TIMEOUT(ExtrudeHeightIn(w.partInHand.spec), mm, 60000);
      } else {
        const qint64 drawn = w.tasks().candidateDrawn;
        QTRY_VERIFY_WITH_TIMEOUT(w.tasks().candidateDrawn > drawn, 60000);
      }
    }
    d->distance->setValue(20);
    d->ok->click();
    // Once the part is drawn the info line says what OK added, not only the part's name.
    if (firstBody) QCOMPARE(w.handChain().sayAfterPreview, QString("Extrude1 added to Bracket"));
    QTRY_COMPARE_WITH_TIMEOUT(ExtrudeHeightIn(w.partInHand.spec), 20.0, 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(ExtrudeStepTitles(w.steps().userUndo).mid(stepsBefore), QStringList{"Extrude"});
    QCOMPARE(w.bar().undoAction->text(), QString("Undo Extrude"));

    w.bar().undoAction->trigger();
    QCOMPARE(w.lastMessage, QString("Undo Extrude"));
    QCOMPARE(w.steps().userUndo.size(), stepsBefore);
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(w.partInHand.spec, before);
    QCOMPARE(w.docs().documents.size(), 1);
    QCOMPARE(w.partInHand.name, firstBody ? QString("Bracket") : QString("block"));
    if (!firstBody) return;
    // The part is the sketch again, wherever it is shown: no solid in the view or in
    // Properties, the sketch in the tree and on the timeline, ready to extrude again.
    QVERIFY(w.viewport->PartNames().isEmpty());
    QCOMPARE(w.sketch().keptProfileName, QString("Sketch1"));
    QVERIFY(w.viewport->FinishedSketchShown());
    QCOMPARE(ExtrudeTreeRows(w), (QStringList{"Bracket", "Origin", "Sketch1"}));
    QCOMPARE(ExtrudeTimeline(w), QStringList{"Sketch1"});
    QVERIFY(!w.PropertiesSaid().join('\n').contains("Volume"));
    QVERIFY(w.sketch().WhyNoExtrudeFromSketch().isEmpty());
    // The sketch is in no file: the tab says the part holds unsaved work, as the title
    // does, though the empty part is the state it was opened in.
    const auto tabUnsaved = [&w] { return w.docs().documentTabs->Unsaved(w.docs().CurrentDocument()); };
    QTRY_VERIFY(tabUnsaved());
    QVERIFY(w.isWindowModified());

    QCOMPARE(w.bar().redoAction->text(), QString("Redo Extrude"));
    w.bar().redoAction->trigger();
    QCOMPARE(w.lastMessage, QString("Redo Extrude"));
    QTRY_COMPARE_WITH_TIMEOUT(ExtrudeHeightIn(w.partInHand.spec), 20.0, 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(ExtrudeStepTitles(w.steps().userUndo).mid(stepsBefore), QStringList{"Extrude"});
    QCOMPARE(w.bar().undoAction->text(), QString("Undo Extrude"));
    // Redo gives back exactly what Undo took: the body, its sketch gone into it.
    QVERIFY(w.sketch().keptProfile.isEmpty());
    QCOMPARE(w.viewport->PartNames().size(), qsizetype(1));
    QCOMPARE(ExtrudeTimeline(w), (QStringList{"Sketch1", "Extrude1"}));
    QCOMPARE(ExtrudeTreeRows(w), (QStringList{"Bracket", "Origin", "Sketch1", "Extrude1"}));
    QTRY_VERIFY(tabUnsaved());
    QVERIFY(w.isWindowModified());
    // And back again: each Undo gives the empty part back.
    w.bar().undoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(w.partInHand.spec, before);
    QCOMPARE(w.sketch().keptProfileName, QString("Sketch1"));
    QCOMPARE(ExtrudeTimeline(w), QStringList{"Sketch1"});
  }

  // Undo and Redo of an extrusion leave the view where the person put it, and Redo
  // says what it did and gives back the tools the part had. An edge picked before the
  // Undo is let go: the part drawn again numbers its edges afresh, and Properties went on
  // describing the number's new edge while the view lit none and the tools stayed as
  // for an edge.
  void RedoGivesBackWhatUndoTook() {
    QTemporaryDir folder;
    MainWindow w;
    ExtrudeRectangleMadeTenTall(w, folder);
    if (QTest::currentTestFailed()) return;
    w.viewport->CameraNow().Orbit(40, -15);
    w.viewport->CameraNow().ZoomBy(0.5f);
    const Camera put = w.viewport->CameraNow();
    const QStringList tools = ExtrudeToolStates(w);
    const PartSubshape* edge = EdgeByIndex(w.subshapes, 4);
    QVERIFY(edge);
    w.measure().TookEdgePick(4, true, "crease");
    QCOMPARE(w.selection().pickedEdge, 4);
    QVERIFY(w.PropertiesSaid().join('\n').contains("Picked edge"));
    const auto sameView = [&w, &put] {
      const Camera& now = w.viewport->CameraNow();
      return now.target == put.target && now.distance == put.distance && now.yaw == put.yaw &&
             now.pitch == put.pitch && now.fovDeg == put.fovDeg && now.orthographic == put.orthographic;
    };

    w.bar().undoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QVERIFY(sameView());
    QCOMPARE(w.voice().infoLineSaid, QString("Undo Extrude"));

    w.bar().redoAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(ExtrudeHeightIn(w.partInHand.spec), 10.0, 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QTRY_COMPARE(w.viewport->SegmentsMatched() > 0, true);
    QVERIFY(sameView());
    QCOMPARE(w.voice().infoLineSaid, QString("Redo Extrude"));
    QCOMPARE(w.selection().pickedEdge, -1);
    QVERIFY(w.selection().pickedEdges.isEmpty());
    QTRY_COMPARE(ExtrudeToolStates(w), tools);
    QVERIFY2(!w.PropertiesSaid().join('\n').contains("Picked edge"), qPrintable(w.PropertiesSaid().join('\n')));
    QVERIFY(w.PropertiesSaid().join('\n').contains("Volume"));
  }

  // Edit > History lists the extrusion Undo reaches, and shows it undone once it is.
  void HistoryListsTheExtrusion() {
    QTemporaryDir folder;
    MainWindow w;
    ExtrudeRectangleMadeTenTall(w, folder);
    if (QTest::currentTestFailed()) return;
    QAction* history = KeskTest::WithHandId<QAction>(&w, "edit.what-this-window-did");
    QVERIFY(history);
    history->trigger();
    auto* shown = w.findChild<QWidget*>("HistoryWindow");
    QVERIFY(shown);
    auto* list = shown->findChild<QTreeWidget*>("HistoryList");
    QVERIFY(list && list->topLevelItemCount() > 0);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("Extrude"));
    QCOMPARE(list->topLevelItem(0)->text(3), QString("Yes"));
    w.bar().undoAction->trigger();
    QCOMPARE(list->topLevelItem(0)->text(0), QString("Extrude"));
    QCOMPARE(list->topLevelItem(0)->text(3), QString("Undone"));
    shown->close();
  }

  // Editing a pad step changes only that pad and records "Edit Extrude".
  void EditReplacesThePad() {
    QTemporaryDir folder;
    MainWindow w;
    w.bodies().extrudePreviewWaitMs = 1;
    const QJsonObject pad{
        {"kind", "pad"},
        {"sketch",
         QJsonObject{{"plane", "XY"},
                     {"entities",
                      QJsonArray{QJsonObject{
                          {"id", 1}, {"kind", "circle"}, {"centreMm", QJsonArray{5, 5}}, {"radiusMm", 5}}}}}},
        {"heightMm", 4}};
    const QJsonObject box = DirectTestKit::BoxSpec().value("solid").toObject();
    const QJsonObject spec{{"name", "block"},
                           {"solid", QJsonObject{{"kind", "cut"}, {"a", box}, {"b", pad}}}};
    QVERIFY(DirectTestKit::OpenBox(w, folder, spec));
    QString why;
    QVERIFY2(w.bodies().ExtrudeSketch(why, false, "solid.b", "Sketch1"), qPrintable(why));
    ExtrudeDialog* d = ExtrudeShown(w);
    QVERIFY(d);
    QCOMPARE(w.tasks().taskPanel->windowTitle(), QString("Edit Extrude"));
    QCOMPARE(d->operation->currentText(), QString("Cut"));
    QCOMPARE(d->distance->value(), 4.0);
    d->distance->setValue(6);
    d->ok->click();
    QCOMPARE(w.steps().handStepTitle, QString("Edit Extrude"));
    QTRY_COMPARE_WITH_TIMEOUT(
        w.partInHand.spec.value("solid").toObject().value("b").toObject().value("heightMm").toDouble(), 6.0,
        60000);
    QJsonObject expected = spec;
    QJsonObject root = spec.value("solid").toObject();
    QJsonObject changed = pad;
    changed.insert("heightMm", 6);
    root.insert("b", changed);
    expected.insert("solid", root);
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(w.partInHand.spec, expected);
  }

  // A sketch drawn in a project with no part open, as the start page's Sketch begins
  // one, is extruded on a new part of the project through the panel, from the ribbon and
  // from the sketch panel's own Extrude alike: nothing is made or written before OK, OK
  // makes the body at the height set, and the tab and the title are marked until saved.
  void SketchWithNoPartOpensThePanel_data() {
    QTest::addColumn<bool>("fromSketchPanel");
    QTest::newRow("ribbon") << false;
    QTest::newRow("sketch panel") << true;
  }
  void SketchWithNoPartOpensThePanel() {
    QFETCH(bool, fromSketchPanel);
    QTemporaryDir folder;
    MainWindow w;
    w.bodies().extrudePreviewWaitMs = 1;
    w.projectLife().LoadProject(folder.path());
    QCOMPARE(w.projectRoot, folder.path());
    QVERIFY(!w.session);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(w, 0, 0, 40, 0);
    SketchDrawLine(w, 40, 0, 40, 20);
    SketchDrawLine(w, 40, 20, 0, 20);
    SketchDrawLine(w, 0, 20, 0, 0);
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(), QString());
    if (fromSketchPanel)
      KeskTest::WithHandId<QPushButton>(w.sketch().sketchPanel.Get(), "sketch-panel.pad")->click();
    else
      QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    ExtrudeDialog* d = ExtrudeShown(w);
    QVERIFY(d);
    QVERIFY(!w.sketch().SketchOpen());
    QCOMPARE(d->profileLabel->text(), QString("Sketch1"));
    QCOMPARE(w.partInHand.name, QString("Part1"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    d->distance->setValue(15);
    d->ok->click();
    QTRY_COMPARE_WITH_TIMEOUT(ExtrudeHeightIn(w.partInHand.spec), 15.0, 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(ExtrudeSizeOf(w), (QJsonArray{40, 20, 15}));
    // The tree lists the profile by the name the dialog gave it.
    QTRY_COMPARE(ExtrudeTimeline(w), (QStringList{"Sketch1", "Extrude1"}));
    QCOMPARE(w.docs().documentTabs->Title(w.docs().CurrentDocument()), QString("Part1"));
    QVERIFY(w.docs().documentTabs->Unsaved(w.docs().CurrentDocument()));
    QVERIFY2(w.windowTitle().contains("*"), qPrintable(w.windowTitle()));
  }

  // What Extrude says when it has nothing to work on; no dialog opens.
  void Refusals_data() {
    QTest::addColumn<ExtrudeSetUp>("setUp");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reason");
    const QString nothing =
        "Select a flat face of the part, or draw a closed profile with Create Sketch and press "
        "Finish Sketch, then press Extrude.";
    QTest::newRow("no part")
        << ExtrudeSetUp::Nothing << false << ""
        << "No part is open. Start one with File > New Part (Ctrl+N), then Create Sketch.";
    QTest::newRow("a file being viewed") << ExtrudeSetUp::ViewedFile << false << ""
                                         << "Extrude adds to a part being modelled, and what is open here is "
                                            "a file to view. Start one with File > "
                                            "New Part (Ctrl+N), then Create Sketch.";
    QTest::newRow("no profile, no face") << ExtrudeSetUp::Box << false << "" << nothing;
    QTest::newRow("no profile, no face, cut") << ExtrudeSetUp::Box << true << "" << nothing;
    QTest::newRow("a curved face picked") << ExtrudeSetUp::CylinderFacePicked << false << ""
                                          << "Face 6 is a Cylinder. Push/Pull needs a flat face. Or draw a "
                                             "closed profile with Create Sketch and press "
                                             "Finish Sketch.";
    QTest::newRow("a face picked for a cut") << ExtrudeSetUp::FacePicked << true << ""
                                             << "Extruded Cut needs a profile to cut with; a picked face is "
                                                "pushed in with Push/Pull. Or draw a closed "
                                                "profile with Create Sketch and press Finish Sketch.";
    QTest::newRow("edit of a box") << ExtrudeSetUp::Box << false << "solid"
                                   << "That step is not an extrusion.";
    QTest::newRow("edit of nothing") << ExtrudeSetUp::Box << false << "solid.b"
                                     << "That step is not an extrusion.";
  }

  void Refusals() {
    QFETCH(ExtrudeSetUp, setUp);
    QFETCH(bool, cut);
    QFETCH(QString, address);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    MainWindow w;
    if (setUp == ExtrudeSetUp::ViewedFile) {
      const QString stl = folder.filePath("viewed.stl");
      QFile file(stl);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(
          "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
          "endfacet\nendsolid t\n");
      file.close();
      QString why;
      QVERIFY2(w.viewport->OpenPart(stl, why), qPrintable(why));
    }
    if (setUp == ExtrudeSetUp::Box || setUp == ExtrudeSetUp::FacePicked ||
        setUp == ExtrudeSetUp::CylinderFacePicked)
      QVERIFY(DirectTestKit::OpenBox(w, folder));
    if (setUp == ExtrudeSetUp::FacePicked || setUp == ExtrudeSetUp::CylinderFacePicked) {
      w.viewport->LightFace(6);
      QCOMPARE(w.viewport->LitFace(), 6);
    }
    if (setUp == ExtrudeSetUp::CylinderFacePicked) {
      PartSubshape curved;
      QVERIFY(SubshapeOfToken("face:Cylinder:100:0,0,5:0,0,1:5:6", curved));
      w.partInHand.subshapes = {curved};
    }
    QString why = "not written";
    QVERIFY(!w.bodies().ExtrudeSketch(why, cut, address, address.isEmpty() ? QString() : QString("Sketch1")));
    QCOMPARE(why, reason);
    QVERIFY(!ExtrudeShown(w));
    QCOMPARE(w.viewport->PushPullFace(), -1);
  }

  // With no profile and a flat face picked, Extrude is Push/Pull on that face.
  void FlatFaceBecomesPushPull() {
    QTemporaryDir folder;
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.viewport->LightFace(6);
    QString why;
    QVERIFY2(w.bodies().ExtrudeSketch(why, false, QString(), QString()), qPrintable(why));
    QVERIFY(!ExtrudeShown(w));
    QCOMPARE(w.viewport->PushPullFace(), 6);
  }

  // The next sketch is named after the count of sketches the part and the kept profile hold.
  void NextSketchNames_data() {
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("name");
    const QJsonObject sketch{{"plane", "XY"}};
    const QJsonObject pad{{"kind", "pad"}, {"sketch", sketch}};
    const QJsonObject two{{"name", "A"}, {"solid", QJsonObject{{"kind", "fuse"}, {"a", pad}, {"b", pad}}}};
    QTest::newRow("two pads") << two << false << "Sketch3";
    QTest::newRow("two pads and a kept profile") << two << true << "Sketch4";
    QTest::newRow("no solid") << QJsonObject{{"name", "A"}} << false << "Sketch1";
    QTest::newRow("a sketch in a list is not counted")
        << QJsonObject{{"name", "A"}, {"solid", QJsonObject{{"kind", "union"}, {"of", QJsonArray{pad, pad}}}}}
        << false << "Sketch1";
  }

  void NextSketchNames() {
    QFETCH(QJsonObject, spec);
    QFETCH(bool, kept);
    QFETCH(QString, name);
    MainWindow w;
    w.partInHand.spec = spec;
    if (kept) w.sketch().keptProfile = QJsonObject{{"plane", "XZ"}};
    QCOMPARE(w.sketch().NextSketchName(), name);
  }

  // The tool row reaches Extrude by name and says its refusal under "Extrude".
  void ToolRowCallsIt() {
    MainWindow w;
    QString why;
    QVERIFY(!w.toolRows().CallService("ExtrudeSketch", {}, why));
    QCOMPARE(why, QString("No part is open. Start one with File > New Part (Ctrl+N), then Create Sketch."));
  }
};

// The keys of the Extrude panel, in a window of its own that has the keyboard.
class MainWindowExtrudeKeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Return confirms the panel as its line says, right after Extrude opened it and
  // whichever of its controls has focus; a figure typed into a box is taken by the first
  // Return, so that it is seen before a second Return confirms it.
  void ReturnConfirmsThePanel_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("returns");
    QTest::addColumn<double>("heightMm");
    QTest::newRow("as opened") << "" << "" << 1 << 10.0;
    QTest::newRow("distance, untouched") << "distance" << "" << 1 << 10.0;
    QTest::newRow("distance, typed") << "distance" << "15" << 2 << 15.0;
    QTest::newRow("flip") << "flip" << "" << 1 << 10.0;
    QTest::newRow("direction") << "direction" << "" << 1 << 10.0;
    QTest::newRow("cancel button") << "cancel" << "" << 1 << 10.0;
  }
  void ReturnConfirmsThePanel() {
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(int, returns);
    QFETCH(double, heightMm);
    QTemporaryDir folder;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Focus is where the person left it before reaching for Extrude.
    w.viewport->setFocus();
    QString why;
    QVERIFY2(ExtrudeRectangleOnEmptyPart(w, folder, false, why), qPrintable(why));
    ExtrudeDialog* d = ExtrudeShown(w);
    QVERIFY(d);
    QTRY_COMPARE_WITH_TIMEOUT(ExtrudeSizeOf(w), (QJsonArray{40, 20, 10}), 60000);
    const QMap<QString, QWidget*> controls{{"distance", d->distance},
                                           {"flip", d->flip},
                                           {"direction", d->direction},
                                           {"cancel", d->buttons->button(QDialogButtonBox::Cancel)}};
    if (!focus.isEmpty()) controls.value(focus)->setFocus(Qt::TabFocusReason);
    if (!typed.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), typed);
    for (int i = 1; i < returns; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QVERIFY(ExtrudeShown(w));
      QCOMPARE(d->distance->value(), heightMm);
    }
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!ExtrudeShown(w));
    QTRY_COMPARE_WITH_TIMEOUT(ExtrudeSizeOf(w), (QJsonArray{40, 20, heightMm}), 60000);
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(w.partInHand.spec.value("solid").toObject().value("heightMm").toDouble(), heightMm);
  }
};

KESK_TEST(MainWindowExtrudeTest)
KESK_GL_ALONE_TEST(MainWindowExtrudeKeysTest)
#include "MainWindowExtrudeTest.moc"

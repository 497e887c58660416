#include "KeskTest.h"

#include "MoveTestKit.h"
#include "ResultsTestKit.h"
#include "assist/AssistChatInput.h"
#include "geometry/Gizmo.h"
#include "viewport/ViewportWidget.h"
#include "window/assistant/GuideFamily.h"
#include "window/MainWindow.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/MoveFamily.h"
#include "window/part/TasksFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/modelling/SketchFamily.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts the Escape presses that reach the viewport itself.
class EscapePressCounter : public QObject {
 public:
  using QObject::QObject;
  int presses = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++presses;
    return QObject::eventFilter(watched, event);
  }
};

enum EscapeSetUp : int {
  kEscapePlace = 1,
  kEscapeMoveForm = 2,
  kEscapeMeasure = 4,
  kEscapeRegion = 8,
  kEscapeMoveTool = 16,
  kEscapeRotate = 32,
  kEscapeScale = 64,
  kEscapePanel = 128,
  kEscapeSketch = 256,
};

// Turns the modes on as a person would, the region before the measure tool (arming the
// region stands measuring down); the move form is a stand-in dialog, since the real one
// needs a part session.
void EscapeTurnOn(MainWindow& w, int modes) {
  if (modes & kEscapeSketch) {
    QString why;
    QVERIFY2(w.sketch().NewSketch(QStringLiteral("XY"), why), qPrintable(why));
  }
  if (modes & kEscapeRegion) w.selection().ArmRegion(true);
  if (modes & kEscapeMeasure) w.measure().ArmMeasure(true);
  if (modes & kEscapeMoveTool) w.viewport->SetMoveArmed(true);
  if (modes & kEscapeRotate) w.viewport->SetRotateArmed(true);
  if (modes & kEscapeScale) w.viewport->SetScaleArmed(true);
  if (modes & kEscapePlace) w.viewport->ArmPlacement(QStringLiteral("box"), 10.0f);
  if (modes & kEscapeMoveForm) {
    auto* form = new QDialog(&w);
    w.placing().moveForm = form;
    QObject::connect(form, &QDialog::rejected, &w, [&w] { w.placing().moveForm = nullptr; });
  }
  if (modes & kEscapePanel) w.panelHelp().ToggleMaximisePanel();
}

QStringList EscapeAllTheWay(MainWindow& w) {
  QStringList words;
  for (int i = 0; i < 12; ++i) {
    const QString word = w.panelHelp().EscapeNearest();
    QCoreApplication::processEvents();
    words << word;
    if (word == QLatin1String("Selection")) break;
  }
  return words;
}

// The viewport menu's entries that leave the act that is on.
QStringList EscapeDoneEntries(MainWindow& w) {
  QStringList done;
  for (const ContextEntry& entry : w.bodies().ContextEntriesFor(QStringLiteral("viewport")))
    if (entry.label.startsWith(QLatin1String("Done (")) || entry.label.endsWith(QLatin1String(" (Move)")))
      done << entry.label;
  return done;
}

}  // namespace

class MainWindowEscapeTest : public QObject {
  Q_OBJECT

 private slots:
  // Each Escape leaves the nearest mode and only that one, until the viewport's own
  // selection is all that is left.
  void EscapeLeavesTheNearestFirst_data() {
    QTest::addColumn<int>("modes");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("nothing on") << 0 << QStringList{"Selection"};
    QTest::newRow("move form, measure, panel")
        << (kEscapeMoveForm | kEscapeMeasure | kEscapePanel) << QStringList{"Move", "Measure", "Layout", "Selection"};
    QTest::newRow("placing before measuring") << (kEscapePlace | kEscapeMeasure)
                                              << QStringList{"Place", "Measure", "Selection"};
    QTest::newRow("measure before region") << (kEscapeMeasure | kEscapeRegion)
                                           << QStringList{"Measure", "Region", "Selection"};
    QTest::newRow("region, a handle tool, panel") << (kEscapeRegion | kEscapeScale | kEscapePanel)
                                                  << QStringList{"Region", "Scale", "Layout", "Selection"};
    QTest::newRow("the move tool") << int(kEscapeMoveTool) << QStringList{"Move", "Selection"};
    QTest::newRow("the rotate tool") << (kEscapeRotate | kEscapePanel) << QStringList{"Rotate", "Layout", "Selection"};
    // The sketch's own Escape first puts its drawing tool down, then leaves the sketch.
    QTest::newRow("a sketch before the rest") << (kEscapeSketch | kEscapePanel)
                                              << QStringList{"Sketch", "Sketch", "Layout", "Selection"};
  }
  void EscapeLeavesTheNearestFirst() {
    QFETCH(int, modes);
    QFETCH(QStringList, words);
    MainWindow w;
    w.pages().ShowViewportPage();
    EscapeTurnOn(w, modes);
    const QStringList said = EscapeAllTheWay(w);
    QCOMPARE(said, words);
    QVERIFY(!w.placing().moveForm);
    QVERIFY(!w.sketch().SketchOpen());
    QCOMPARE(w.panelHelp().ModeOn(), QString());
  }

  void TheModeThatIsOn_data() {
    QTest::addColumn<int>("modes");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("done");
    QTest::addColumn<QString>("after");
    QTest::newRow("none") << 0 << "" << "" << "";
    QTest::newRow("sketch over placing") << (kEscapeSketch | kEscapePlace) << "Sketch" << "" << "";
    QTest::newRow("placing over measuring") << (kEscapePlace | kEscapeMeasure) << "Place" << "Done (Place)"
                                            << "Measure";
    // An open move form is finished or given up from the menu, whatever else is on.
    QTest::newRow("measure over the move form") << (kEscapeMeasure | kEscapeMoveForm) << "Measure"
                                                << "OK (Move),Cancel (Move)" << "";
    QTest::newRow("region over the move form") << (kEscapeRegion | kEscapeMoveForm) << "Region"
                                               << "OK (Move),Cancel (Move)" << "";
    QTest::newRow("move form over rotate") << (kEscapeMoveForm | kEscapeRotate) << "Move"
                                           << "OK (Move),Cancel (Move)" << "";
    QTest::newRow("move tool") << int(kEscapeMoveTool) << "Move" << "Done (Move)" << "";
    QTest::newRow("rotate over panel") << (kEscapeRotate | kEscapePanel) << "Rotate" << "Done (Rotate)" << "Layout";
    QTest::newRow("scale over panel") << (kEscapeScale | kEscapePanel) << "Scale" << "Done (Scale)" << "Layout";
    QTest::newRow("panel") << int(kEscapePanel) << "Layout" << "" << "";
  }
  void TheModeThatIsOn() {
    QFETCH(int, modes);
    QFETCH(QString, mode);
    QFETCH(QString, done);
    QFETCH(QString, after);
    MainWindow w;
    w.pages().ShowViewportPage();
    EscapeTurnOn(w, modes);
    QCOMPARE(w.panelHelp().ModeOn(), mode);
    const QStringList entries = EscapeDoneEntries(w);
    QCOMPARE(entries, done.isEmpty() ? QStringList() : done.split(','));
    if (!done.startsWith("Done (")) return;
    // The entry stands first in the viewport's menu.
    const QList<ContextEntry> grouped = w.bodies().ContextEntriesFor(QStringLiteral("viewport"));
    QCOMPARE(grouped.value(0).label, done);
    grouped.value(0).run();
    QCoreApplication::processEvents();
    QCOMPARE(w.panelHelp().ModeOn(), after);
  }

  void MeasureOffClearsThePickFilter() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.measure().ArmMeasure(true);
    w.viewport->SetPickFilter(ViewportWidget::PickFilter::Edge);
    QCOMPARE(w.panelHelp().EscapeNearest(), QStringLiteral("Measure"));
    QVERIFY(!w.measure().measureOn);
    QCOMPARE(w.viewport->PickFilterNow(), ViewportWidget::PickFilter::Any);
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Measure  off"));
  }

};

// The Escape key and the pointer in a shown, active window: a server of its own, so that
// no other window takes the keys.
class MainWindowEscapeKeyTest : public QObject {
  Q_OBJECT

 private slots:
  // The window's Escape key runs the nearest escape, and the press it hands on to the
  // viewport reaches it once: the key is not taken back by the window's own shortcut.
  void OneEscapeReachesTheViewport() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    MoveTestKit::ShowParts(*w.viewport, {{QStringLiteral("box"), {0, 0, 0}, {0, 0, 0}, {40, 40, 40}}});
    w.viewport->SelectPart(0);
    w.panelHelp().ToggleMaximisePanel();
    QVERIFY(w.panelHelp().panelMaximised);
    EscapePressCounter counter;
    w.viewport->installEventFilter(&counter);
    w.viewport->setFocus();
    QTest::keyClick(w.viewport.data(), Qt::Key_Escape);
    QVERIFY(!w.panelHelp().panelMaximised);
    QCOMPARE(counter.presses, 0);
    QCOMPARE(w.viewport->SelectedPart(), 0);
    QTest::keyClick(w.viewport.data(), Qt::Key_Escape);
    QCOMPARE(counter.presses, 1);
    QCOMPARE(w.viewport->SelectedPart(), -1);
    QVERIFY(w.guide().escapeShortcut->isEnabled());
  }

  // Escape drops every picked face with the focus anywhere in the window but a box being
  // typed in, whose first Escape only hands the keys back to the viewport.
  void EscapeDropsThePickedFaces_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("presses");  // the Escapes until the faces are gone
    QTest::newRow("the viewport") << "viewport" << 1;
    QTest::newRow("a button") << "button" << 1;
    QTest::newRow("a box being typed in") << "field" << 2;
  }
  void EscapeDropsThePickedFaces() {
    QFETCH(QString, focus);
    QFETCH(int, presses);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("t.stl")));
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QString reason;
    QVERIFY2(w.viewport->ShowPreview(folder.filePath("t.stl"), "t", ResultsTetraRuns(), reason), qPrintable(reason));
    w.viewport->SelectFaces(w.viewport->AllFaces());
    QCOMPARE(w.viewport->PickedFaces().size(), 4);
    QWidget* target = w.viewport;
    if (focus == "button") target = new QPushButton(QStringLiteral("Elsewhere"), w.statusBar());
    if (focus == "field") target = new QLineEdit(w.statusBar());
    target->show();
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Escape);
    if (presses == 2) {
      QCOMPARE(w.viewport->PickedFaces().size(), 4);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.viewport.data()));
      QTest::keyClick(w.viewport.data(), Qt::Key_Escape);
    }
    QVERIFY(w.viewport->PickedFaces().isEmpty());
    QCOMPARE(w.viewport->LitFace(), -1);
  }

  // A drag under way ends first and puts the part back; the tool and the panel mode
  // stay for the next presses.
  void ADragThenAPanelMode() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ViewportWidget* view = w.viewport;
    MoveTestKit::ShowParts(*view, {{QStringLiteral("box"), {0, 0, 0}, {0, 0, 0}, {40, 40, 40}}});
    view->FitToParts();
    view->SelectPart(0);
    view->PutEyeOn({0, -1, 0});
    view->SetMoveArmed(true);
    QPointF from, to;
    QString why;
    QVERIFY2(view->HandleDragPixels(GizmoAxis::X, 40, from, to, why), qPrintable(why));
    QTest::mousePress(view, Qt::LeftButton, {}, from.toPoint());
    for (int i = 1; i <= 40; ++i) {
      const QPointF at = from + (to - from) * (double(i) / 40.0);
      QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(view, &move);
    }
    QVERIFY(view->Parts()[0].atMm.x > 0);
    w.panelHelp().ToggleMaximisePanel();
    QCOMPARE(w.panelHelp().EscapeNearest(), QStringLiteral("Drag"));
    QVERIFY(MoveTestKit::Near(view->Parts()[0].atMm, {0, 0, 0}));
    QVERIFY(w.panelHelp().panelMaximised);
    QCOMPARE(w.panelHelp().EscapeNearest(), QStringLiteral("Move"));
    QCOMPARE(w.panelHelp().EscapeNearest(), QStringLiteral("Layout"));
    QVERIFY(!w.panelHelp().panelMaximised);
  }

  // A field with an Escape of its own keeps the key: the window's Escape, which would
  // leave the panel mode, does not take it.
  void FieldsKeepTheirOwnEscape() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.panelHelp().ToggleFocusMode();
    QVERIFY(w.panelHelp().focusMode);

    auto* box = new QLineEdit(w.centralWidget());
    box->installEventFilter(&w.dimensionBoxes());
    w.dimensionBoxes().dimensionBox = box;
    box->show();
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(box->isHidden());

    auto* chat = new ChatInput(w.centralWidget());
    chat->show();
    chat->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), chat);
    QSignalSpy stop(chat, &ChatInput::StopWanted);
    QTest::keyClick(chat, Qt::Key_Escape);
    QCOMPARE(stop.count(), 1);

    auto* task = new QDialog;
    auto* taskField = new QLineEdit(task);
    bool cancelled = false;
    w.tasks().OpenTaskDialog(task, nullptr, [&cancelled] { cancelled = true; });
    taskField->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), taskField);
    QTest::keyClick(taskField, Qt::Key_Escape);
    QVERIFY(cancelled);

    w.toolbar().ShowCommandSearch();
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != chat);
    QVERIFY(w.toolbar().CommandSearchShown());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.toolbar().CommandSearchShown());

    QVERIFY(w.panelHelp().focusMode);
  }

  // In a sketch, a field of the window gives the keys back to the viewport first; the
  // next Escape reaches the sketch.
  void SketchFieldThenSketch() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QString why;
    QVERIFY2(w.sketch().NewSketch(QStringLiteral("XY"), why), qPrintable(why));
    auto* field = new QLineEdit(w.statusBar());
    field->show();
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.viewport.data()));
    QVERIFY(w.sketch().SketchOpen());
    QCOMPARE(w.panelHelp().EscapeNearest(), QStringLiteral("Sketch"));  // the drawing tool put down
    QVERIFY(w.sketch().SketchOpen());
    QCOMPARE(w.viewport->SketchToolNow(), SketchTool::Select);
    field->setFocus();
    QCOMPARE(w.panelHelp().EscapeNearest(), QStringLiteral("Sketch field"));
    QCOMPARE(w.panelHelp().EscapeNearest(), QStringLiteral("Sketch"));
    QVERIFY(!w.sketch().SketchOpen());
  }
};

KESK_TEST(MainWindowEscapeTest)
KESK_GL_ALONE_TEST(MainWindowEscapeKeyTest)
#include "MainWindowEscapeTest.moc"

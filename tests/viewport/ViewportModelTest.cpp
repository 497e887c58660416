#include "GeometryMetaTypes.h"
#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "geometry/Pick.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"

#include <QFrame>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace ViewportFixtures;

namespace {

// The flat top (z = 40) of the previewed box 0..40: face 2 of its six.
PartSubshape PushPullTopFace() {
  PartSubshape face;
  face.kind = "face";
  face.index = 2;
  face.geometry = "Plane";
  face.hasAxis = true;
  face.axis = {0, 0, 1};
  return face;
}

QList<PartFaceRun> PushPullSixFaces() {
  QList<PartFaceRun> runs;
  for (int f = 0; f < 6; ++f) runs.append({f + 1, 2 * f, 2});
  return runs;
}

}  // namespace

// Push/pull of a face by the mouse and by the value box, and the keys that end it.
class ViewportModelTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

  // A 400 x 300 view of the previewed box 0..40 seen from the front, +Z up.
  void ShowCube(ViewportWidget& view) {
    view.resize(400, 300);
    const QString stl = dir.filePath("cube.stl");
    QVERIFY(WriteStl(stl, BoxTriangles({0, 0, 0}, {40, 40, 40})));
    QString reason;
    QVERIFY2(view.ShowPreview(stl, "cube", PushPullSixFaces(), reason), qPrintable(reason));
    view.PutEyeOn({0, -1, 0});
  }

  // The pointer travel that carries the top face `mm` along its normal, in whole pixels.
  static QPoint TravelFor(const ViewportWidget& view, double mm) {
    QPointF base, tip;
    QString why;
    if (!view.PushPullDragPixels(mm, base, tip, why)) return {};
    return (tip - base).toPoint();
  }

 private slots:
  void armingNeedsOnePartWithAFaceTableAndAFlatFace() {
    ViewportWidget view;
    QString reason;
    QVERIFY(!view.ArmPushPull(PushPullTopFace(), {}, reason));
    QCOMPARE(reason, QString("no part open for editing is on screen, so there is no face to push or pull"));
    ShowCube(view);
    PartSubshape missing = PushPullTopFace();
    missing.index = 9;
    QVERIFY(!view.ArmPushPull(missing, {}, reason));
    QCOMPARE(reason, QString("face 9 is not in the preview on screen"));
    PartSubshape curved = PushPullTopFace();
    curved.geometry = "Cylinder";
    QVERIFY(!view.ArmPushPull(curved, {}, reason));
    QCOMPARE(reason, QString("face 2 is a Cylinder, and a push or a pull moves a flat face"));
    QCOMPARE(view.PushPullFace(), -1);
    QString why;
    QPointF base, tip;
    QVERIFY(!view.PushPullDragPixels(10, base, tip, why));
    QCOMPARE(why, QString("no face is armed for a push or a pull"));

    QVERIFY2(view.ArmPushPull(PushPullTopFace(), {}, reason), qPrintable(reason));
    QCOMPARE(view.PushPullFace(), 2);
    QCOMPARE(view.PushPullMm(), 0.0);
    // The outline where the face is, where it goes, and a side at each corner.
    view.SetPushPullMm(5);
    std::vector<GridVertex> lines;
    view.PushPullLines(lines);
    QCOMPARE(lines.size(), size_t(4 * 3 * 2));
    float lowest = 1e9f, highest = -1e9f;
    for (const GridVertex& v : lines) {
      lowest = std::min(lowest, v.z);
      highest = std::max(highest, v.z);
    }
    QCOMPARE(lowest, 40.0f);
    QCOMPARE(highest, 45.0f);
    view.SetPushPullMm(std::nan(""));
    QCOMPARE(view.PushPullMm(), 5.0);
  }

  void aDragAlongTheNormalPullsTheFaceOnTheGrid() {
    ViewportWidget view;
    ShowCube(view);
    QCOMPARE(view.GridStepMm(), 10.0f);
    QString reason;
    QVERIFY(view.ArmPushPull(PushPullTopFace(), {}, reason));
    QSignalSpy finished(&view, &ViewportWidget::PushPullFinished);
    // Pressed anywhere, not only on the face.
    const QPoint press(40, 260);
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    QVERIFY(view.PushPullDragging());
    // A little more than 2.3 mm shows as whole tenths of the grid step.
    QTest::mouseMove(&view, press + TravelFor(view, 2.37));
    QCOMPARE(view.PushPullMm(), 2.0);
    QTest::mouseMove(&view, press + TravelFor(view, 12));
    QCOMPARE(view.PushPullMm(), 12.0);
    // A right release goes unheard; the left one ends the drag and says the distance.
    QTest::mouseRelease(&view, Qt::RightButton, {}, press);
    QVERIFY(view.PushPullDragging());
    QCOMPARE(finished.count(), 0);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press + TravelFor(view, 12));
    QVERIFY(!view.PushPullDragging());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.last().at(0).toInt(), 2);
    QCOMPARE(finished.last().at(1).toDouble(), 12.0);
    QCOMPARE(view.PushPullFace(), 2);

    // The next drag starts from the distance shown; brought back to nothing it says nothing.
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    QTest::mouseMove(&view, press - TravelFor(view, 7));
    QCOMPARE(view.PushPullMm(), 5.0);
    QTest::mouseMove(&view, press - TravelFor(view, 12));
    QCOMPARE(view.PushPullMm(), 0.0);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press - TravelFor(view, 12));
    QCOMPARE(finished.count(), 1);

    // Without the grid snap the distance follows the pointer as it is.
    view.snapsOn = false;
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    QTest::mouseMove(&view, press + QPoint(0, -10));
    QPointF base, tip;
    QVERIFY(view.PushPullDragPixels(10, base, tip, reason));
    const double perPixel = 10 / std::hypot(tip.x() - base.x(), tip.y() - base.y());
    QVERIFY2(std::fabs(view.PushPullMm() - 10 * perPixel) < 1e-3, qPrintable(QString::number(view.PushPullMm())));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press + QPoint(0, -10));
    QCOMPARE(finished.count(), 2);
  }

  void escapeDisarmsAndPutsTheBoxAway() {
    ViewportWidget view;
    ShowCube(view);
    QString reason;
    // With nothing armed and no box, Escape is the view's own (it clears the selection).
    view.SelectPart(0);
    QTest::keyClick(&view, Qt::Key_Escape);
    QCOMPARE(view.SelectedPart(), -1);
    // The box alone: Escape hides it and does nothing more.
    view.SelectPart(0);
    view.AskValue("Push/Pull, mm", "0", {200, 150}, [](const QString&) {});
    QVERIFY(view.ValueAsked());
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!view.ValueAsked());
    QCOMPARE(view.SelectedPart(), 0);
    // An armed face: Escape disarms it and the distance goes back to nothing.
    QVERIFY(view.ArmPushPull(PushPullTopFace(), {}, reason));
    view.SetPushPullMm(4);
    QTest::keyClick(&view, Qt::Key_Escape);
    QCOMPARE(view.PushPullFace(), -1);
    QCOMPARE(view.PushPullMm(), 0.0);
    QCOMPARE(view.SelectedPart(), 0);
    QPointF anchor;
    QVERIFY(!view.PushPullAnchor(anchor));
  }

  void theValueBoxPreviewsAndAnswersWhatIsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QString>("answer");
    QTest::newRow("a number") << "12.5" << 12.5 << "12.5";
    QTest::newRow("a sum") << "2*3" << 6.0 << "6";
    QTest::newRow("a sum with blanks") << " (1+2)/3 " << 1.0 << "1";
    QTest::newRow("a tenth of a third") << "1/30" << 1.0 / 30 << "0.0333333333333";
    QTest::newRow("a pushed number") << "-4" << -4.0 << "-4";
    QTest::newRow("letters") << "abc" << 0.0 << "abc";
    // The preview keeps the last text that read: 2*3 before the unit was typed.
    QTest::newRow("a sum with a unit") << "2*3 mm" << 6.0 << "2*3 mm";
  }

  void theValueBoxPreviewsAndAnswersWhatIsTyped() {
    QFETCH(QString, typed);
    QFETCH(double, shown);
    QFETCH(QString, answer);
    ViewportWidget view;
    ShowCube(view);
    QString reason;
    QVERIFY(view.ArmPushPull(PushPullTopFace(), {}, reason));
    QStringList answers;
    view.AskValue("Push/Pull, mm", "0", {200, 150}, [&answers](const QString& text) { answers << text; });
    QCOMPARE(view.ValueLabel(), QString("Push/Pull, mm"));
    QCOMPARE(view.ValueText(), QString("0"));
    auto* field = view.findChild<QLineEdit*>("ViewportValueBox");
    QVERIFY(field);
    QCOMPARE(KeskTest::HandIdOf(field), QString("viewport.value"));
    // The whole text is selected: typing replaces it.
    QTest::keyClicks(field, typed);
    QCOMPARE(view.ValueText(), typed);
    QVERIFY2(std::fabs(view.PushPullMm() - shown) < 1e-12, qPrintable(QString::number(view.PushPullMm())));
    QSignalSpy confirmed(&view, &ViewportWidget::ConfirmKeyPressed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(answers, QStringList{answer});
    QCOMPARE(confirmed.count(), 0);
    QVERIFY(!view.ValueAsked());
    QVERIFY(!view.AcceptValue());
    QCOMPARE(answers.size(), 1);
  }

  void aNewQuestionDropsTheOldAnswerAndTheBoxStaysInside() {
    ViewportWidget view;
    view.resize(400, 300);
    QStringList said;
    view.AskValue("First", "1", {100, 100}, [&said](const QString& t) { said << "first " + t; });
    auto* frame = view.findChild<QFrame*>("ViewportValue");
    QVERIFY(frame);
    QCOMPARE(frame->pos(), QPoint(114, 100 - frame->height() / 2));
    // Beside the right edge and above the top, the box is pulled back inside.
    view.AskValue("Second", "2", {395, 2}, [&said](const QString& t) { said << "second " + t; });
    QCOMPARE(frame->pos(), QPoint(400 - frame->width(), 0));
    QCOMPARE(view.ValueLabel(), QString("Second"));
    QVERIFY(view.AcceptValue());
    QCOMPARE(said, QStringList{"second 2"});
    view.AskValue("Third", "3", {10, 10}, [&said](const QString& t) { said << "third " + t; });
    view.PutValueAway();
    QVERIFY(!view.ValueAsked());
    QVERIFY(!view.AcceptValue());
    QCOMPARE(said, QStringList{"second 2"});
  }

  void aToolPanelStandsAtTheTopRight() {
    QWidget window;
    window.resize(600, 400);
    auto* view = new ViewportWidget(&window);
    view->setGeometry(50, 30, 500, 300);
    auto* panel = new QFrame(&window);
    panel->setMinimumSize(120, 60);
    view->PlaceToolPanel(panel);
    QCOMPARE(panel->pos(), QPoint(50 + 500 - panel->width() - 16, 30 + 48));
    // A panel wider than the view keeps 8 pixels from its left.
    panel->setMinimumSize(560, 60);
    view->PlaceToolPanel(panel);
    QCOMPARE(panel->pos(), QPoint(50 + 8, 30 + 48));
  }
};

KESK_TEST(ViewportModelTest)

#include "ViewportModelTest.moc"

#include "DirectTestKit.h"
#include "window/modelling/MeasureFamily.h"
#include "StandinBoxes.h"

#include "common/FigureBox.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/DirectFamily.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

using DirectTestKit::Env;

namespace {

// Makes a subshape without an engine. The size is 12.5 whatever the kind, which the row texts rely
// on, and the token is kind:geometry:index, so face 3 of a plane gets "face:Plane:3".
PartSubshape DirectShape(const QString& kind, int index, const QString& geometry,
                         std::array<double, 3> centre, std::array<double, 3> axis, bool hasAxis = true) {
  PartSubshape shape;
  shape.kind = kind;
  shape.index = index;
  shape.geometry = geometry;
  shape.centreMm = centre;
  shape.axis = axis;
  shape.hasAxis = hasAxis;
  shape.sizeMm = 12.5;
  shape.token = QStringLiteral("%1:%2:%3").arg(kind, geometry, QString::number(index));
  return shape;
}

// Searches the dialogs below the window, hidden ones included, and gives the first widget of type
// T with that handId. The result is null when there is none, so a caller that dereferences it at
// once needs the tool to be open.
template <typename T>
T* DirectWidget(const MainWindow& w, const QString& id) {
  for (QDialog* dialog : w.findChildren<QDialog*>())
    for (T* widget : dialog->findChildren<T*>())
      if (widget->property("handId").toString() == id) return widget;
  return nullptr;
}

QDialog* DirectDialog(const MainWindow& w) {
  for (QDialog* dialog : w.findChildren<QDialog*>())
    if (dialog->isVisible() && DirectWidget<QPlainTextEdit>(w, "direct.report")) return dialog;
  return nullptr;
}

}  // namespace

// A slot that needs a window makes its own, so no picked face or replaced subshape list carries
// over to the next.
class MainWindowDirectToolsTest : public QObject {
  Q_OBJECT

 private slots:
  void RowsAndEdgesInPlane() {
    // The same 12.5 is worded as an area for a face and as a length for an edge, with two
    // decimals.
    QCOMPARE(DirectFamily::RowOf(DirectShape("face", 3, "Plane", {}, {0, 0, 1})),
             QString("Face 3, Plane, 12.50 mm²"));
    QCOMPARE(DirectFamily::RowOf(DirectShape("edge", 7, "Line", {}, {1, 0, 0})),
             QString("Edge 7, Line, 12.50 mm"));
    // The plane is z = 5 with its normal along z. An edge is kept when it is straight, has a
    // direction across the normal and has its centre at that height; edge 6 is off by only
    // 0.0000001 mm and still counts.
    const PartSubshape top = DirectShape("face", 1, "Plane", {0, 0, 5}, {0, 0, 1});
    const QList<PartSubshape> shapes{
        DirectShape("edge", 1, "Line", {5, 0, 5}, {1, 0, 0}),          // in the plane
        DirectShape("edge", 2, "Line", {0, 0, 2.5}, {0, 0, 1}),        // across it
        DirectShape("edge", 3, "Line", {5, 0, 0}, {1, 0, 0}),          // parallel, below
        DirectShape("edge", 4, "Circle", {0, 0, 5}, {0, 0, 1}),        // not straight
        DirectShape("edge", 5, "Line", {0, 5, 5}, {0, 1, 0}, false),   // no direction
        DirectShape("edge", 6, "Line", {0, 5, 5.0000001}, {0, 1, 0}),  // within the limit
    };
    QList<int> kept;
    for (const PartSubshape& edge : DirectFamily::EdgesInPlane(shapes, top)) kept << edge.index;
    QCOMPARE(kept, (QList<int>{1, 6}));
    // A cylinder has no plane to lie in, so even the edges kept above are left out.
    QVERIFY(DirectFamily::EdgesInPlane(shapes, DirectShape("face", 2, "Cylinder", {}, {0, 0, 1})).isEmpty());
  }

  void Refusals() {
    MainWindow w;
    QString why;
    // 40 letters go in and 32 come back: the refusal cuts an unknown name short before quoting it.
    const QString longKind = QString(40, QChar('k'));
    QVERIFY(!w.direct().OpenDirectTool(longKind, why));
    QCOMPARE(why, QString("there is no direct edit called %1").arg(QString(32, QChar('k'))));
    QVERIFY(!w.direct().OpenDirectTool("moveface", why));
    QCOMPARE(why, QString("no part is open for editing in this window"));

    QTemporaryDir folder;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    QVERIFY(!w.direct().OpenDirectTool("offsetface", why));
    QCOMPARE(why, QString("no face is picked; click a face of the part first"));
    w.viewport->LightFace(2);
    // The real list is set aside because the blend check needs a part with a single face, and the
    // check after it needs the part whole again.
    const QList<PartSubshape> all = w.partInHand.subshapes;
    w.partInHand.subshapes = {DirectShape("face", 2, "Plane", {}, {1, 0, 0})};
    QVERIFY(!w.direct().OpenDirectTool("blend", why));
    QCOMPARE(why, QString("a blend runs between two faces, and the part in hand has one"));
    w.partInHand.subshapes = all;
    w.partInHand.spec = QJsonObject();
    QVERIFY(!w.direct().CanDirectEdit(why));
    QVERIFY2(why.startsWith("the part in hand has no spec to add a feature to: a part read from a STEP file"),
             qPrintable(why));
  }

  // Move Face starts at 5 times a flat face's normal, else at (5, 0, 0).
  void MoveStartsAlongTheNormal_data() {
    // The face in both rows has the normal (0, -1, 0). Five times that is (0, -5, 0) for the
    // plane, while the cylinder ignores its axis.
    QTest::addColumn<QString>("geometry");
    QTest::addColumn<QList<double>>("start");
    QTest::newRow("plane") << "Plane" << QList<double>{0, -5, 0};
    QTest::newRow("curved") << "Cylinder" << QList<double>{5, 0, 0};
  }
  void MoveStartsAlongTheNormal() {
    QFETCH(QString, geometry);
    QFETCH(QList<double>, start);
    MainWindow w;
    QTemporaryDir folder;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    // The index 3 must match the face lit below.
    w.partInHand.subshapes = {DirectShape("face", 3, geometry, {10, 0, 2.5}, {0, -1, 0}),
                              DirectShape("edge", 1, "Line", {10, 0, 0}, {1, 0, 0})};
    w.viewport->LightFace(3);
    QString why;
    QVERIFY2(w.direct().OpenDirectTool("moveface", why), qPrintable(why));
    QList<double> values;
    for (const char* id : {"direct.move-x", "direct.move-y", "direct.move-z"})
      values << DirectWidget<QDoubleSpinBox>(w, id)->value();
    QCOMPARE(values, start);
    auto* face = DirectWidget<QComboBox>(w, "direct.face");
    QCOMPARE(face->itemText(0), QString("Face 3, %1, 12.50 mm², picked").arg(geometry));
    QCOMPARE(DirectDialog(w)->windowTitle(), QString("Move Face"));
  }

  // Move Face's turn reads an angle typed with its unit; a figure of another kind is
  // refused with a sentence and the turn stays as it was.
  void TurnReadsATypedUnit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("turn");
    QTest::addColumn<QString>("said");  // the refusal, or empty
    QTest::newRow("bare degrees") << "12.5" << 12.5 << "";
    // 0.2 x 180 / pi = 11.459156, shown as 11.4592; the comparison allows 1e-4 for that rounding.
    QTest::newRow("radians") << "0.2 rad" << 11.4592 << "";
    QTest::newRow("degrees named") << "30 deg" << 30.0 << "";
    // 5.0 is the turn the tool opens with, so a refused figure leaves it in place.
    QTest::newRow("a length") << "3 mm" << 5.0 << "\"3 mm\" is a length, and this box takes an angle (\u00B0, rad)";
  }
  void TurnReadsATypedUnit() {
    QFETCH(QString, typed);
    QFETCH(double, turn);
    QFETCH(QString, said);
    MainWindow w;
    QTemporaryDir folder;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.partInHand.subshapes = {DirectShape("face", 3, "Plane", {10, 0, 2.5}, {0, -1, 0}),
                              DirectShape("edge", 1, "Line", {10, 0, 0}, {1, 0, 0})};
    w.viewport->LightFace(3);
    QString why;
    QVERIFY2(w.direct().OpenDirectTool("moveface", why), qPrintable(why));
    // The second method turns the face about an edge, which is what the angle belongs to.
    DirectWidget<QComboBox>(w, "direct.method")->setCurrentIndex(1);
    auto* angle = DirectWidget<QDoubleSpinBox>(w, "direct.angle");
    QVERIFY(angle);
    // With the old text selected the typed figure replaces it, and Return makes the box take it.
    angle->selectAll();
    QTest::keyClicks(angle, typed);
    QTest::keyClick(angle, Qt::Key_Return);
    QVERIFY2(std::fabs(angle->value() - turn) < 1e-4, qPrintable(QString::number(angle->value(), 'f', 6)));
    QCOMPARE(angle->text(), QString("%1 deg").arg(turn, 0, 'f', 4));
    auto* figure = qobject_cast<FigureBox*>(angle);
    QVERIFY(figure);
    QCOMPARE(figure->Refusal(), said);
  }

  // The blend's second face: facing back, in front, the nearest, the earlier on a tie.
  void BlendPreselectsTheFacingPlane() {
    MainWindow w;
    QTemporaryDir folder;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    // Nearness is measured along the picked face's normal, not between centres. Face 5 is 6 mm
    // ahead and face 2 is 10 mm, though face 5's centre is about 10.8 mm away, being 9 mm to the
    // side. Face 6 ties at 6 mm and loses by coming later.
    w.partInHand.subshapes = {
        DirectShape("face", 1, "Plane", {0, 0, 0}, {1, 0, 0}),    // picked
        DirectShape("face", 2, "Plane", {10, 0, 0}, {-1, 0, 0}),  // facing, far
        DirectShape("face", 3, "Plane", {-4, 0, 0}, {-1, 0, 0}),  // facing, behind
        DirectShape("face", 4, "Plane", {6, 0, 0}, {1, 0, 0}),    // same way round
        DirectShape("face", 5, "Plane", {6, 9, 0}, {-1, 0, 0}),   // facing, nearest
        DirectShape("face", 6, "Plane", {6, -9, 0}, {-1, 0, 0}),  // as near, later
    };
    w.viewport->LightFace(1);
    QString why;
    QVERIFY2(w.direct().OpenDirectTool("blend", why), qPrintable(why));
    auto* second = DirectWidget<QComboBox>(w, "direct.second");
    // The picked face is not offered as its own partner; the other five are, even those that would
    // not be preselected. The item data holds the face index.
    QCOMPARE(second->count(), 5);
    QCOMPARE(second->currentData().toInt(), 5);
    QVERIFY(!DirectWidget<QComboBox>(w, "direct.method")->isVisibleTo(DirectDialog(w)));
  }

  // Turning about an edge of a face with no straight edge in its plane sends nothing.
  void TurningWithoutAStraightEdge() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    // Set before the window exists, so the session it starts already logs. Being declared earlier,
    // the folder and this setting also outlast the window.
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.measure().previewToolDebounceMs = 10;
    // No edges at all, so the turn has nothing to go about.
    w.partInHand.subshapes = {DirectShape("face", 3, "Plane", {10, 0, 2.5}, {0, -1, 0})};
    w.viewport->LightFace(3);
    QString why;
    QVERIFY2(w.direct().OpenDirectTool("moveface", why), qPrintable(why));
    auto* method = DirectWidget<QComboBox>(w, "direct.method");
    auto* report = DirectWidget<QPlainTextEdit>(w, "direct.report");
    QDialog* dialog = DirectDialog(w);
    method->setCurrentIndex(1);
    QVERIFY(!DirectWidget<QDoubleSpinBox>(w, "direct.move-x")->isVisibleTo(dialog));
    QVERIFY(DirectWidget<QComboBox>(w, "direct.edge")->isVisibleTo(dialog));
    QTRY_COMPARE(report->toPlainText(),
                 QString("This face has no straight edge in its plane to turn about.\nApply unavailable"));
    // Settling first means a request still on its way would be in the log when it is read.
    QVERIFY(DirectTestKit::Settled(w));
    for (const QJsonObject& request : DirectTestKit::Requests(log)) QVERIFY(!request.contains("edit"));
    QVERIFY(!DirectWidget<QPushButton>(w, "direct.apply")->isEnabled());
  }

  // Offset Face on the stand-in's box: the preview asks for the wrap with the distance,
  // the report words it, and Apply loads the candidate.
  void OffsetPreviewsAndApplies() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.measure().previewToolDebounceMs = 10;
    w.viewport->LightFace(6);
    QString why;
    QVERIFY2(w.direct().OpenDirectTool("offsetface", why), qPrintable(why));
    DirectWidget<QDoubleSpinBox>(w, "direct.distance")->setValue(2.5);
    auto* apply = DirectWidget<QPushButton>(w, "direct.apply");
    // Apply comes on only after a preview has succeeded, so this also waits for the answer.
    QTRY_VERIFY(apply->isEnabled());
    QCOMPARE(DirectWidget<QPlainTextEdit>(w, "direct.report")->toPlainText().section('\n', 0, 0),
             QString("Offset 1 face by 2.5 mm."));
    QJsonObject edit;
    // The loop keeps the last match, since a preview of the opening distance may have gone out
    // before the one for 2.5.
    for (const QJsonObject& request : DirectTestKit::Requests(log))
      if (request.value("op").toString() == "part.preview" && request.contains("edit"))
        edit = request.value("edit").toObject();
    const QJsonObject node = edit.value("node").toObject();
    QCOMPARE(node.value("kind").toString(), QString("offsetface"));
    QCOMPARE(node.value("distanceMm").toDouble(), 2.5);
    // The edit names its face by token, not by index.
    QCOMPARE(node.value("faces").toArray(), QJsonArray{TokenOfFace(w.partInHand.subshapes, 6)});
    apply->click();
    // The new spec arrives after the click returns, so it is waited for; the offset now wraps the
    // box as the root of the solid.
    QTRY_COMPARE(w.partInHand.spec.value("solid").toObject().value("kind").toString(), QString("offsetface"));
  }
};

KESK_TEST(MainWindowDirectToolsTest)
#include "MainWindowDirectToolsTest.moc"

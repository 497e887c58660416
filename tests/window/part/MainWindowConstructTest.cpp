/*
 * Opens construction dialogs on a box part and checks how picked faces, a picked edge and typed
 * text become a datum request, or why they are refused. A fixture overwrites the box's subshape
 * records inside the window, so the picks have known planes, a cylinder, a line and a circle. The
 * data-driven slots then set the picks, open a dialog by its label, fill its fields by hand id and
 * press OK. Results are read from the window's last message, the dialog's note or the request log.
 * The fixture has to run after the box is open and before the dialog is, since it edits records
 * the opened part supplies and the dialog takes its rows and defaults from them.
 */
#include "DirectTestKit.h"
#include "window/part/SelectionFamily.h"
#include "window/part/PartCommandsFamily.h"

#include "viewport/ViewportWidget.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <numbers>

using DirectTestKit::Env;

namespace {

// Faces and edges are numbered separately, so face 1 and edge 1 both exist and the kind has to
// match along with the index. The pointer leads into the window's own list: writing through it
// changes what the window sees, and it goes stale once that list is refilled.
PartSubshape* ConstructSub(MainWindow& w, const QString& kind, int index) {
  for (PartSubshape& shape : w.partInHand.subshapes)
    if (shape.kind == kind && shape.index == index) return &shape;
  return nullptr;
}

// Rewrites one existing subshape in place and adds none; a kind and index the box lacks fails the
// test before the pointer is used.
void ConstructShape(MainWindow& w, const QString& kind, int index, const QString& geometry,
                    std::array<double, 3> centre, std::array<double, 3> axis) {
  PartSubshape* shape = ConstructSub(w, kind, index);
  QVERIFY2(shape, qPrintable(QString("%1 %2").arg(kind).arg(index)));
  shape->geometry = geometry;
  shape->centreMm = centre;
  shape->hasAxis = true;
  shape->axis = axis;
  // With the curve centre off, constructions start from centreMm; the fixture turns it on again
  // for the circle alone.
  shape->hasCurveCentre = false;
}

// The box's faces and edges made into the shapes the constructions need: faces 1 and 2
// opposite, face 3 a degree off them, face 4 a cylinder, edge 1 a line, edge 2 a circle.
void ConstructFixture(MainWindow& w) {
  // The sine of one degree, about 0.01745. Face 3 pairs it with sqrt(1 - tilt * tilt), about
  // 0.99985, which keeps its axis at unit length, so the direction is the one thing that sets it
  // apart from face 1.
  const double tilt = std::sin(std::numbers::pi / 180);
  ConstructShape(w, "face", 1, "Plane", {10, 0, 5}, {0, 0, 1});
  // The normal points against that of face 1, so the midplane rows also show that opposite normals
  // count as parallel.
  ConstructShape(w, "face", 2, "Plane", {0, 0, 15}, {0, 0, -1});
  ConstructShape(w, "face", 3, "Plane", {0, 0, 20}, {0, tilt, std::sqrt(1 - tilt * tilt)});
  ConstructShape(w, "face", 4, "Cylinder", {0, 0, 5}, {0, 0, 1});
  ConstructShape(w, "edge", 1, "Line", {5, 0, 0}, {1, 0, 0});
  ConstructShape(w, "edge", 2, "Circle", {4, 4, 4}, {0, 0, 1});
  PartSubshape* circle = ConstructSub(w, "edge", 2);
  // The curve centre (1, 2, 3) differs from the circle's centreMm (4, 4, 4), so a datum made from
  // this edge shows which of the two was used.
  circle->hasCurveCentre = true;
  circle->curveCentreMm = {1, 2, 3};
}

// An edge of -1 stands for no picked edge. The edge is written after the faces are selected, so
// the value given here is the one that holds when the dialog opens.
void ConstructPick(MainWindow& w, const QList<int>& faces, int edge) {
  w.viewport->SelectFaces(faces);
  w.selection().pickedEdge = edge;
}

// Fills "hand id=text" entries into the dialog's fields.
bool ConstructFill(QDialog* dialog, const QStringList& fields) {
  for (const QString& field : fields) {
    // The split is at the first equals sign: the id is what stands before it and the text is the
    // whole rest. "construct.point-1=" therefore gives an empty text, which clears the field
    // instead of skipping it.
    const QString id = field.section('=', 0, 0);
    const QString text = field.section('=', 1);
    // The same id is tried as a line edit, then a spin box, then a combo box, so the test rows
    // need not say which widget a field is.
    if (auto* edit = KeskTest::WithHandId<QLineEdit>(dialog, id)) {
      edit->setText(text);
    } else if (auto* spin = KeskTest::WithHandId<QDoubleSpinBox>(dialog, id)) {
      spin->setValue(text.toDouble());
    } else if (auto* combo = KeskTest::WithHandId<QComboBox>(dialog, id)) {
      // On a combo box that is not editable, setCurrentText quietly keeps the old item when the
      // text is not in the list. Looking it up first turns a missing item into a failure.
      if (combo->findText(text) < 0) return false;
      combo->setCurrentText(text);
    } else {
      // An id that no field of these three types carries fails the fill, so a renamed field cannot
      // pass unnoticed.
      return false;
    }
  }
  return true;
}

// The form's texts row by row: each row's name, and its value when that is a label.
QStringList ConstructLabels(QDialog* dialog) {
  // For Face Plane this gives "Name", "Face", "Face 1": the name's value is an edit field and adds
  // nothing, while the picked face is shown as a label and does. A dialog without a form layout
  // gives an empty list.
  QStringList out;
  auto* form = dialog->findChild<QFormLayout*>();
  for (int r = 0; form && r < form->rowCount(); ++r) {
    for (auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole}) {
      QLayoutItem* item = form->itemAt(r, role);
      if (auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr) out << label->text();
    }
  }
  return out;
}

// The note is recognised as the first label with word wrap, so another wrapping label placed
// before it would be read instead. The "?" matches none of the expected notes.
QString ConstructNote(QDialog* dialog) {
  for (QLabel* label : dialog->findChildren<QLabel*>())
    if (label->wordWrap()) return label->text();
  return "?";
}

// click() runs the directly connected handlers before it returns, and does nothing on a disabled
// button.
void ConstructOk(QDialog* dialog) {
  QPushButton* ok = KeskTest::WithHandId<QPushButton>(dialog, "construct.ok");
  QVERIFY(ok);
  ok->click();
}

}  // namespace

class MainWindowConstructTest : public QObject {
  Q_OBJECT

 private slots:
  // An empty unit asks for plain numbers, "mm" for lengths. The why column is filled just for the
  // rows with a unit of the wrong sort; the other refusals leave the reason empty, and the dialog
  // supplies its own note for those.
  void ReadTriple_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QJsonArray>("numbers");
    QTest::addColumn<QString>("why");
    const QString mm = "mm";
    QTest::newRow("plain") << "10, 0, 5" << mm << true << QJsonArray{10, 0, 5} << "";
    // A trailing comma leaves an empty piece, which is dropped, as is the one between two commas
    // in the next row.
    QTest::newRow("comma after the third") << "1, 2, 3," << mm << true << QJsonArray{1, 2, 3} << "";
    QTest::newRow("two commas in a row") << "1,, 2, 3" << mm << true << QJsonArray{1, 2, 3} << "";
    QTest::newRow("exponent and point")
        << " 1e1 ,-2.5,0.125 " << mm << true << QJsonArray{10, -2.5, 0.125} << "";
    // Units are converted piece by piece to mm: 1 in is 25.4 and 2 cm is 20, while the bare 0 is
    // taken as mm already.
    QTest::newRow("inches and centimetres") << "1 in, 0, 2 cm" << mm << true << QJsonArray{25.4, 0, 20} << "";
    QTest::newRow("semicolons") << "1; 2; 3" << mm << false << QJsonArray{} << "";
    QTest::newRow("two numbers") << "1, 2" << mm << false << QJsonArray{} << "";
    QTest::newRow("four numbers") << "1, 2, 3, 4" << mm << false << QJsonArray{} << "";
    // The comma separates numbers and is not a decimal mark, so this text has four pieces: 1, 5, 2
    // and 3.
    QTest::newRow("decimal comma") << "1,5, 2, 3" << mm << false << QJsonArray{} << "";
    QTest::newRow("a word") << "1, x, 3" << mm << false << QJsonArray{} << "";
    // Unlike "1,, 2, 3", this has no third number to fall back on, so it is refused even if the
    // blank piece is dropped.
    QTest::newRow("blank piece") << "1, , 3" << mm << false << QJsonArray{} << "";
    QTest::newRow("not finite") << "1, inf, 3" << mm << false << QJsonArray{} << "";
    QTest::newRow("an angle in a point")
        << "1, 90 deg, 3" << mm << false << QJsonArray{}
        << "\"90 deg\" is an angle, and this box takes a length (mm, cm, m, in, ft)";
    QTest::newRow("a length in a direction") << "0, 0, 1 mm" << QString() << false << QJsonArray{}
                                             << "\"1 mm\" is in mm, and this box takes a plain number";
    QTest::newRow("a direction") << "0, 0.6, 0.8" << QString() << true << QJsonArray{0, 0.6, 0.8} << "";
  }
  void ReadTriple() {
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(bool, reads);
    QFETCH(QJsonArray, numbers);
    QFETCH(QString, why);
    // The array starts with a stray 7, so a reader that appended to it instead of replacing its
    // content would fail the comparison.
    QJsonArray out{7};
    QString said;
    QCOMPARE(ConstructTexts::ReadTriple(text, out, unit, said), reads);
    QCOMPARE(said, why);
    // After a refusal the content of the array is left unchecked; callers should go by the
    // returned bool.
    if (reads) QCOMPARE(out, numbers);
  }

  // With no part open, the refusal comes as the window's message and the dialog pointer stays
  // null.
  void WithoutAPartNoDialogOpens() {
    MainWindow w;
    w.partCommands().ConstructDialog("Offset Plane");
    QVERIFY(!w.partCommands().constructDialog);
    QCOMPARE(w.lastMessage, QString("No editable part. Open a part or create a body."));
  }

  // The face and edge numbers are those of ConstructFixture: 1 and 2 are opposite planes, 3 is
  // tilted, 4 is a cylinder. Face 5 is one the fixture leaves as the box has it.
  void RefusedPicks_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QString>("said");
    const QString flat = "Pick a flat face first.";
    const QString two = "Pick two parallel flat faces first (Shift-click the second).";
    const QString line = "Pick a straight edge first.";
    QTest::newRow("face plane, nothing") << "Face Plane" << QList<int>{} << -1 << flat;
    QTest::newRow("face plane, cylinder") << "Face Plane" << QList<int>{4} << -1 << flat;
    QTest::newRow("midplane, one face") << "Midplane" << QList<int>{1} << -1 << two;
    // Faces 1 and 2 alone would do; the third pick is what makes this a refusal.
    QTest::newRow("midplane, three faces") << "Midplane" << QList<int>{1, 2, 5} << -1 << two;
    // One degree apart gives a dot product of about 0.99985, so the test for parallel faces has to
    // be tighter than that.
    QTest::newRow("midplane, a degree apart") << "Midplane" << QList<int>{1, 3} << -1 << two;
    QTest::newRow("midplane, flat and cylinder") << "Midplane" << QList<int>{1, 4} << -1 << two;
    // A face is picked here but no edge, and the face does not stand in for one.
    QTest::newRow("angled plane, nothing") << "Angled Plane" << QList<int>{1} << -1 << line;
    QTest::newRow("angled plane, a circle") << "Angled Plane" << QList<int>{} << 2 << line;
    QTest::newRow("cylinder axis, flat face") << "Cylinder Axis" << QList<int>{1} << -1
                                              << "Pick a cylindrical face first.";
    QTest::newRow("centre point, nothing") << "Centre Point" << QList<int>{} << -1
                                           << "Pick a face or an edge first.";
  }
  void RefusedPicks() {
    QFETCH(QString, label);
    QFETCH(QList<int>, faces);
    QFETCH(int, edge);
    QFETCH(QString, said);
    QTemporaryDir folder;
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    ConstructFixture(w);
    ConstructPick(w, faces, edge);
    w.partCommands().ConstructDialog(label);
    QVERIFY(!w.partCommands().constructDialog);
    QCOMPARE(w.lastMessage, said);
  }

  // Each construction opens with its rows, and OK sends the datum it makes and closes.
  void SentDatums_data() {
    // The expected datum is written as JSON text but compared as a parsed object, so the order of
    // its keys does not matter while a missing or extra key does.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QByteArray>("datum");
    // A datum plane as base is sent as an object naming it, whereas the next row sends a principal
    // plane as the bare string "XZ". The new name is Plane3 because the test lists Plane1 and
    // Plane2 beforehand.
    QTest::newRow("offset from a datum plane")
        << "Offset Plane" << QList<int>{} << -1 << QStringList{"construct.base=Plane2", "construct.distance=25"}
        << QStringList{"Name", "From", "Distance"}
        << QByteArray(R"({"kind":"plane","name":"Plane3","plane":{"offsetOf":{"datum":"Plane2"},"distanceMm":25}})");
    // The distance is not filled in, so the 10 is the dialog's starting value.
    QTest::newRow("offset from XZ") << "Offset Plane" << QList<int>{} << -1 << QStringList{"construct.base=XZ"}
                                    << QStringList{"Name", "From", "Distance"}
                                    << QByteArray(R"({"kind":"plane","name":"Plane3","plane":{"offsetOf":"XZ","distanceMm":10}})");
    QTest::newRow("face plane") << "Face Plane" << QList<int>{1} << -1 << QStringList{}
                                << QStringList{"Name", "Face", "Face 1"}
                                << QByteArray(R"({"kind":"plane","name":"Plane3","plane":{"originMm":[10,0,5],"normal":[0,0,1]}})");
    // The origin is halfway between the face centres: (10, 0, 5) and (0, 0, 15) give (5, 0, 10).
    // The normal is that of the first face.
    QTest::newRow("midplane of opposite faces")
        << "Midplane" << QList<int>{1, 2} << -1 << QStringList{} << QStringList{"Name", "Between", "Face 1 and Face 2"}
        << QByteArray(R"({"kind":"plane","name":"Plane3","plane":{"originMm":[5,0,10],"normal":[0,0,1]}})");
    QTest::newRow("angled plane") << "Angled Plane" << QList<int>{} << 1 << QStringList{"construct.angle=0"}
                                  << QStringList{"Name", "Through", "Edge 1", "Angle"}
                                  << QByteArray(R"({"kind":"plane","name":"Plane3","plane":{"originMm":[5,0,0],"normal":[0,-1,0]}})");
    // The axis runs from the face's centre to that centre plus its direction: (0, 0, 5) plus (0,
    // 0, 1) is (0, 0, 6).
    QTest::newRow("cylinder axis") << "Cylinder Axis" << QList<int>{4} << -1 << QStringList{}
                                   << QStringList{"Name", "Along", "Face 4"}
                                   << QByteArray(R"({"kind":"axis","name":"Axis1","points":[[0,0,5],[0,0,6]]})");
    // Face 1 and edge 2 are both picked; the edge wins, and its curve centre (1, 2, 3) is sent,
    // not its centreMm.
    QTest::newRow("centre point prefers the edge")
        << "Centre Point" << QList<int>{1} << 2 << QStringList{} << QStringList{"Name", "At", "Edge 2"}
        << QByteArray(R"({"kind":"point","name":"Point1","atMm":[1,2,3]})");
    QTest::newRow("centre point of a face") << "Centre Point" << QList<int>{1} << -1 << QStringList{}
                                            << QStringList{"Name", "At", "Face 1"}
                                            << QByteArray(R"({"kind":"point","name":"Point1","atMm":[10,0,5]})");
    // The loose comma forms pass through the dialog too: "0,,1,0" is sent as [0,1,0].
    QTest::newRow("three-point plane")
        << "3-Point Plane" << QList<int>{} << -1
        << QStringList{"construct.point-1=0,0,0", "construct.point-2=1, 0, 0,", "construct.point-3=0,,1,0"}
        << QStringList{"Name", "Point 1", "Point 2", "Point 3"}
        << QByteArray(R"({"kind":"plane","name":"Plane3","plane":{"points":[[0,0,0],[1,0,0],[0,1,0]]}})");
    QTest::newRow("axis by two points") << "Axis" << QList<int>{} << -1
                                        << QStringList{"construct.point-1=0,0,0", "construct.point-2=0, 0, 2.5"}
                                        << QStringList{"Name", "Point 1", "Point 2"}
                                        << QByteArray(R"({"kind":"axis","name":"Axis1","points":[[0,0,0],[0,0,2.5]]})");
    // A name of spaces is sent as an empty string; the dialog neither refuses it nor puts the
    // suggested name back.
    QTest::newRow("point, blank name") << "Point" << QList<int>{} << -1
                                       << QStringList{"construct.name=   ", "construct.point-1=1e1, 0, 5"}
                                       << QStringList{"Name", "Position"}
                                       << QByteArray(R"({"kind":"point","name":"","atMm":[10,0,5]})");
    // A blank X direction leaves the xDir key out altogether, and the origin and normal come from
    // the picked face.
    QTest::newRow("coordinate system from a flat face, no x")
        << "Coordinate System" << QList<int>{1} << -1 << QStringList{"construct.point-3=  "}
        << QStringList{"Name", "Origin", "Z direction", "X direction"}
        << QByteArray(R"({"kind":"cs","name":"CS1","originMm":[10,0,5],"normal":[0,0,1]})");
    QTest::newRow("coordinate system with x")
        << "Coordinate System" << QList<int>{} << -1 << QStringList{"construct.point-3=1, 0, 0"}
        << QStringList{"Name", "Origin", "Z direction", "X direction"}
        << QByteArray(R"({"kind":"cs","name":"CS1","originMm":[0,0,0],"normal":[0,0,1],"xDir":[1,0,0]})");
  }
  void SentDatums() {
    QFETCH(QString, label);
    QFETCH(QList<int>, faces);
    QFETCH(int, edge);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, labels);
    QFETCH(QByteArray, datum);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    // Set before the window is built, so the variable is in place for whatever the window starts.
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    ConstructFixture(w);
    // The list is put straight into the window without asking the engine. It decides the suggested
    // name Plane3 and the extra items of the base combo.
    w.partCommands().datumList = QJsonArray{QJsonObject{{"kind", "plane"}, {"name", "Plane1"}},
                             QJsonObject{{"kind", "plane"}, {"name", "Plane2"}}};
    ConstructPick(w, faces, edge);
    w.partCommands().ConstructDialog(label);
    // QPointer goes null when the dialog is deleted, which is how the wait after OK can tell that
    // it has closed.
    QPointer<QDialog> dialog = w.partCommands().constructDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), label);
    QCOMPARE(ConstructLabels(dialog), labels);
    // Checked just where the dialog has a base combo: the three principal planes come first, then
    // the datum planes in list order.
    if (auto* from = KeskTest::WithHandId<QComboBox>(dialog, "construct.base")) {
      QStringList items;
      for (int i = 0; i < from->count(); ++i) items << from->itemText(i);
      QCOMPARE(items, (QStringList{"XY", "XZ", "YZ", "Plane1", "Plane2"}));
    }
    QVERIFY(ConstructFill(dialog, fields));
    ConstructOk(dialog);
    QTRY_VERIFY(!dialog);
    const QJsonObject sent{{"op", "part.datum"}, {"how", "add"}, {"datum", QJsonDocument::fromJson(datum).object()}};
    // The log is read after the window has settled, since the request may still be on its way when
    // the dialog closes.
    QVERIFY(DirectTestKit::Settled(w));
    const QList<QJsonObject> requests = DirectTestKit::Requests(log);
    // The log may hold other requests, such as those of opening the box, so the datum request is
    // looked for anywhere in it.
    QVERIFY2(requests.contains(sent), QJsonDocument(requests.last()).toJson(QJsonDocument::Compact).constData());
  }

  // A flat face supplies origin and Z direction. A cylinder does not, although it has a centre and
  // an axis, and falls back to the same defaults as no pick.
  void CoordinateSystemDefaults_data() {
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("z");
    QTest::newRow("a flat face") << QList<int>{1} << "10, 0, 5" << "0, 0, 1";
    QTest::newRow("a cylinder") << QList<int>{4} << "0, 0, 0" << "0, 0, 1";
    QTest::newRow("nothing") << QList<int>{} << "0, 0, 0" << "0, 0, 1";
    // The numbers are written as short as they go, without trailing zeros: 2.25 and 0, not 2.250
    // and 0.000.
    QTest::newRow("fractions") << QList<int>{6} << "0.5, 0, 2.25" << "-1, 0, 0";
  }
  void CoordinateSystemDefaults() {
    QFETCH(QList<int>, faces);
    QFETCH(QString, origin);
    QFETCH(QString, z);
    QTemporaryDir folder;
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    ConstructFixture(w);
    // Face 6 is set here because the fixture does not touch it; its centre has the fractions the
    // last row needs.
    ConstructShape(w, "face", 6, "Plane", {0.5, 0, 2.25}, {-1, 0, 0});
    ConstructPick(w, faces, -1);
    w.partCommands().ConstructDialog("Coordinate System");
    QPointer<QDialog> dialog = w.partCommands().constructDialog;
    QVERIFY(dialog);
    QCOMPARE(KeskTest::WithHandId<QLineEdit>(dialog, "construct.point-1")->text(), origin);
    QCOMPARE(KeskTest::WithHandId<QLineEdit>(dialog, "construct.point-2")->text(), z);
    QCOMPARE(KeskTest::WithHandId<QLineEdit>(dialog, "construct.point-3")->text(), QString());
    QCOMPARE(KeskTest::WithHandId<QLineEdit>(dialog, "construct.point-3")->placeholderText(),
             QString("x, y, z (optional)"));
  }

  // Numbers that do not read, or a part gone while the dialog was open, keep it open
  // with a note and what was typed.
  void StaysOpen_data() {
    // The fields column doubles as the expected text after OK, so what was typed has to survive
    // the refusal unchanged.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("dropSpec");
    QTest::addColumn<QString>("note");
    const QString points = "Each point is three numbers in mm, as 10, 0, 5.";
    QTest::newRow("semicolons") << "Point" << QStringList{"construct.point-1=1; 2; 3"} << false << points;
    QTest::newRow("second point short") << "Axis"
                                        << QStringList{"construct.point-1=0,0,0", "construct.point-2=1, 2"}
                                        << false << points;
    // Nothing is typed, so the points the dialog starts with do not read as three numbers.
    QTest::newRow("empty point") << "3-Point Plane" << QStringList{} << false << points;
    // The X direction may be blank, but once something is typed it has to be three numbers. The
    // note is the same as for the other two directions of failure.
    QTest::newRow("x direction of two") << "Coordinate System" << QStringList{"construct.point-3=1, 0"} << false
                                        << "Origin and Z direction are three numbers each, as 0, 0, 1.";
    // The empty value wipes the default origin; unlike the X direction, the origin may not be
    // blank.
    QTest::newRow("blank origin") << "Coordinate System" << QStringList{"construct.point-1="} << false
                                  << "Origin and Z direction are three numbers each, as 0, 0, 1.";
    // The point reads well here, so the note can come just from the part that is gone.
    QTest::newRow("part gone") << "Point" << QStringList{"construct.point-1=1, 2, 3"} << true
                               << "No editable part. Open a part or create a body.";
  }
  void StaysOpen() {
    QFETCH(QString, label);
    QFETCH(QStringList, fields);
    QFETCH(bool, dropSpec);
    QFETCH(QString, note);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.partCommands().ConstructDialog(label);
    QPointer<QDialog> dialog = w.partCommands().constructDialog;
    QVERIFY(dialog);
    QVERIFY(ConstructFill(dialog, fields));
    // The spec is emptied between opening and OK, as a part closed behind the dialog would leave
    // it; emptied earlier, it would keep the dialog from opening.
    if (dropSpec) w.partInHand.spec = QJsonObject{};
    ConstructOk(dialog);
    QVERIFY(dialog);
    QCOMPARE(ConstructNote(dialog), note);
    // The texts are read back from line edits, so a row that fills a spin box or combo box would
    // need its own way of reading.
    for (const QString& field : fields)
      QCOMPARE(KeskTest::WithHandId<QLineEdit>(dialog, field.section('=', 0, 0))->text(), field.section('=', 1));
    QVERIFY(DirectTestKit::Settled(w));
    // Checked after settling, so that a request sent late would still be caught.
    QVERIFY(!DirectTestKit::Ops(DirectTestKit::Requests(log)).contains("part.datum:add"));
  }
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
KESK_TEST(MainWindowConstructTest)
#include "MainWindowConstructTest.moc"

/*
 * Checks the form rows that refer to something else: a plane, named edges or faces, another part
 * spec, or a sketch. A small catalogue is loaded into the shared kind table once, and each test
 * then builds forms from it, with a place that says what is picked and which folder to search. The
 * tests work the row's widgets or call Set, then compare the JSON that the form's node holds for
 * that field, or the refusal. Folders are temporary and filled by the tests, so the file names,
 * sizes and nesting are part of each case.
 */
#include "FaceRowsTestKit.h"
#include "FormsTestKit.h"
#include "KeskTest.h"

#include "partfacts/FieldLabel.h"
#include "forms/KindForm.h"
#include "forms/KindTable.h"
#include "forms/TypedValues.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Required and optional variants of plane and outline are both here, because they differ in what
// an empty row does. In "cut", face comes before "of", so the face row has to learn from a row
// below it. The one face role and the three planes are what the tests expect to find in the boxes.
const char* kReferenceCatalogue = R"({"kinds": [
  {"kind": "mirror", "fields": [{"name": "plane", "holds": "plane", "required": true}]},
  {"kind": "cut", "fields": [{"name": "plane", "holds": "plane"}, {"name": "face", "holds": "text"},
                             {"name": "of", "holds": "shape", "required": true}]},
  {"kind": "fillet", "fields": [{"name": "edges", "holds": "names"}, {"name": "openFaces", "holds": "names"}]},
  {"kind": "pad", "fields": [{"name": "sketch", "holds": "outline", "required": true}]},
  {"kind": "emboss", "fields": [{"name": "sketch", "holds": "outline"}]}],
  "faceRoles": {"top": ""}, "sketchPlanes": ["XY", "XZ", "YZ"]})";

using FaceRowsTestKit::PlatePlace;
using FormsTestKit::Compact;
using FormsTestKit::Hand;

// An empty node means the form refused, and why then holds the reason. The value is wrapped in an
// object so that a bare string can be printed as JSON as well; mid(5) then cuts the leading {"v":
// and chopped(1) the closing brace, so {"v":"XY"} gives "XY" with its quotes.
QString Read(const KindForm& form, const QString& field) {
  QString why;
  const QJsonObject node = form.Node(why);
  if (node.isEmpty()) return "refused: " + why;
  return node.contains(field) ? Compact(QJsonObject{{"v", node.value(field)}}).mid(5).chopped(1)
                              : "(left out)";
}

// Opening for writing truncates, so a test can overwrite a spec with a shorter one. The file
// closes when the function returns, which puts the bytes on disk before a form looks for them.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Spec(const QString& kind) {
  return QString(R"({"name": "p", "solid": {"kind": "%1"}})").arg(kind).toUtf8();
}

QStringList Entries(QComboBox* box) {
  QStringList texts;
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  return texts;
}

}  // namespace

class ReferenceRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before the other slots and skips them if it fails, so no form is built from
  // a table without the catalogue.
  void initTestCase() {
    QString why;
    QVERIFY2(KindTable::Shared().Take(QJsonDocument::fromJson(kReferenceCatalogue).object(), why),
             qPrintable(why));
  }

  void planeRows() {
    // A required plane has no "None" entry and starts on the first plane, so the row has a value
    // before anyone touches it.
    KindForm required("mirror", KindFormPlace(), "feature");
    QComboBox* box = required.RowOf("plane")->box;
    QCOMPARE(Entries(box), (QStringList{"XY", "XZ", "YZ"}));
    QCOMPARE(Read(required, "plane"), QString(R"("XY")"));
    auto* offset = Hand<QDoubleSpinBox>(&required, "feature.mirror.plane.offset");
    // An offset changes the shape of the value, from the plain plane name to an object with the
    // distance and the plane it is measured from.
    offset->setValue(-2.5);
    QCOMPARE(Read(required, "plane"), QString(R"({"distanceMm":-2.5,"offsetOf":"XY"})"));

    // A picked plane adds "Picked face" at the end of the list, and being optional adds "None" at
    // the front, which leaves the field out of the node.
    KindFormPlace place;
    place.mode = KindFormPlace::Feature;
    place.hasPlane = true;
    place.pickedFace = "f1";
    place.planeCentreMm = {10, 0, 5};
    place.planeAxis = {0, 0, 1};
    KindForm optional("cut", place, "feature");
    QComboBox* choice = optional.RowOf("plane")->box;
    QCOMPARE(Entries(choice), (QStringList{"None", "XY", "XZ", "YZ", "Picked face"}));
    QCOMPARE(Read(optional, "plane"), QString("(left out)"));
    choice->setCurrentText("Picked face");
    // The offset runs along the picked plane's axis: centre (10, 0, 5) plus 2 times (0, 0, 1)
    // gives the origin (10, 0, 7) expected below.
    Hand<QDoubleSpinBox>(&optional, "feature.cut.plane.offset")->setValue(2);
    // A later pick does not move the plane the row was built on.
    optional.TakePick("f9", {1, 1, 1});
    QCOMPARE(Read(optional, "plane"), QString(R"({"normal":[0,0,1],"originMm":[10,0,7]})"));
    QVERIFY(
        !Entries(KindForm("cut", KindFormPlace(), "feature").RowOf("plane")->box).contains("Picked face"));
  }

  void namesRows() {
    KindFormPlace place = PlatePlace(KindFormPlace::Feature);
    // The picked edge is moved to the top of the list and ticked; the others keep their order and
    // start unticked.
    place.pickedEdge = "e3";
    KindForm form("fillet", place, "feature");
    QListWidget* edges = form.RowOf("edges")->list;
    QCOMPARE(FormsTestKit::Rows(edges), (QStringList{"Edge3, Line 30 mm, picked", "Edge1, Line 30 mm",
                                                     "Edge2, Line 40 mm", "Edge4, Line 40 mm"}));
    QCOMPARE(edges->item(0)->checkState(), Qt::Checked);
    QCOMPARE(edges->item(1)->checkState(), Qt::Unchecked);
    // The node gets the edge's name, e3, and not the label shown in the list.
    QCOMPARE(Read(form, "edges"), QString(R"(["e3"])"));
    // "openFaces" names faces: both flat faces and the cylinder, nothing picked.
    QCOMPARE(form.RowOf("openFaces")->list->count(), 3);
    QCOMPARE(Read(form, "openFaces"), QString("(left out)"));

    // The signal is emitted directly, so no shown window or mouse position is needed. A double
    // click flips the tick of its row.
    emit edges->itemDoubleClicked(edges->item(0));
    QCOMPARE(edges->item(0)->checkState(), Qt::Unchecked);
    QString why;
    // Typed names are split at semicolons and trimmed, and empty pieces are dropped, so " a ; ;b"
    // gives two names. Edge3 was unticked just before and no longer contributes.
    QVERIFY(form.Set("edges.more", " a ; ;b", why));
    QCOMPARE(Read(form, "edges"), QString(R"(["a","b"])"));
    // Ticks Edge1, so that e1 arrives both from the list and from the typed text.
    emit edges->itemDoubleClicked(edges->item(1));
    QVERIFY(form.Set("edges.more", "e1", why));
    QCOMPARE(Read(form, "edges"), QString(R"(["e1","e1"])"));  // repeats stay

    // With no geometry to list, the list is hidden and typing is the only way in. The hint must
    // still say edges or faces according to the field.
    KindForm bare("fillet", KindFormPlace(), "feature");
    QVERIFY(bare.RowOf("edges")->list->isHidden());
    QCOMPARE(bare.RowOf("edges")->edit->placeholderText(),
             QString("edge names as Measure shows them, separated by semicolons"));
    QCOMPARE(bare.RowOf("openFaces")->edit->placeholderText(),
             QString("face names as Measure shows them, separated by semicolons"));
  }

  void shapeRowScansTheFolder() {
    // Only a.json and b.json may be offered. The others each fail one condition: a double suffix,
    // an empty kind, text that is not JSON, too many bytes, or lying in a subfolder. b.json is
    // written first to show that the list is sorted by name.
    QTemporaryDir folder;
    QDir dir(folder.path());
    QVERIFY(WriteFile(dir.filePath("b.json"), Spec("box")));
    QVERIFY(WriteFile(dir.filePath("a.json"), Spec("cylinder")));
    QVERIFY(WriteFile(dir.filePath("c.cadbuild.json"), Spec("box")));  // a double suffix
    QVERIFY(WriteFile(dir.filePath("n.json"), R"({"solid": {"kind": ""}})"));
    QVERIFY(WriteFile(dir.filePath("x.json"), "not json"));
    QByteArray big = Spec("box");
    // Trailing blanks keep the JSON valid, so size alone can rule this file out: padded to 4194305
    // bytes, it is one over 4194304.
    big.append(QByteArray(4194304 + 1 - big.size(), ' '));
    QVERIFY(WriteFile(dir.filePath("big.json"), big));
    QVERIFY(dir.mkpath("sub"));
    QVERIFY(WriteFile(dir.filePath("sub/d.json"), Spec("box")));
    KindFormPlace place;
    place.mode = KindFormPlace::NewBody;
    place.whereNewThingsGo = folder.path();
    KindForm form("cut", place, "new-part");
    QComboBox* of = form.RowOf("of")->box;
    QCOMPARE(Entries(of), (QStringList{"a.json", "b.json"}));
    // The entry shows the bare file name, while its data holds the full path.
    QCOMPARE(of->currentData().toString(), dir.filePath("a.json"));
    QCOMPARE(Read(form, "of"), QString(R"({"kind":"cylinder"})"));
    // The face row stands above "of": it learns the chosen spec's node faces when the
    // choice changes.
    QCOMPARE(form.FaceTexts("face"), QStringList{"top"});
    // Choosing the other spec must reach the face row, which offers two entries now instead of the
    // single "top".
    of->setCurrentIndex(1);
    QCOMPARE(form.ChildUnder(), (QJsonObject{{"kind", "box"}}));
    const QStringList faces = form.FaceTexts("face");
    QCOMPARE(faces.size(), 2);
    QString why;
    QVERIFY(form.Set("face", faces[1], why));
    // The stored value differs from the text shown: it names the path to the child solid within
    // the spec, then the role of the face on it.
    QCOMPARE(form.FaceValue("face"), QString("node:solid.of:top"));
    // The file is read again at every node.
    QVERIFY(WriteFile(dir.filePath("b.json"), R"({"solid": {"kind": "box", "sizeMm": [1, 2, 3]}})"));
    QCOMPARE(Read(form, "of"), QString(R"({"kind":"box","sizeMm":[1,2,3]})"));
    QVERIFY(WriteFile(dir.filePath("b.json"), R"({"solid": []})"));
    // An array does not count as a solid. The refusal starts with the field's label and two
    // blanks.
    QCOMPARE(Read(form, "of"), QString("refused: %1  b.json holds no solid").arg(FieldLabel("cut", "of")));
    QVERIFY(QFile::remove(dir.filePath("b.json")));
    // The file vanished after it had been listed. Just the start is compared, so the wording after
    // the colon stays open.
    QVERIFY(Read(form, "of")
                .startsWith(QString("refused: %1  b.json could not be read: ").arg(FieldLabel("cut", "of"))));
  }

  void shapeRowOfAnEmptyOrCrowdedFolder() {
    QTemporaryDir empty;
    KindFormPlace place;
    place.whereNewThingsGo = empty.path();
    KindForm form("cut", place, "new-part");
    QComboBox* of = form.RowOf("of")->box;
    // With nothing to choose the box is disabled, and its tooltip gives the same reason that the
    // node's refusal carries after the label.
    QVERIFY(!of->isEnabled());
    const QString why = QString("%1 holds no part spec to build on; build one first").arg(empty.path());
    QCOMPARE(of->toolTip(), why);
    QCOMPARE(Read(form, "of"), QString("refused: %1  %2").arg(FieldLabel("cut", "of"), why));

    // At most 400 files are visited, every one a spec here.
    QTemporaryDir crowded;
    for (int i = 0; i < 500; ++i)
      QVERIFY(WriteFile(QDir(crowded.path()).filePath(QString("p%1.json").arg(i)), Spec("box")));
    place.whereNewThingsGo = crowded.path();
    KindForm many("cut", place, "new-part");
    QCOMPARE(many.RowOf("of")->box->count(), 400);
  }

  void sketchRow() {
    QTemporaryDir folder;
    QDir dir(folder.path());
    // Unlike the part specs, sketches are looked for in subfolders too and listed by their path
    // relative to the folder. a.json has no .sketch.json ending and is not offered.
    QVERIFY(dir.mkpath("deep/er"));
    QVERIFY(WriteFile(dir.filePath("deep/er/b.sketch.json"), "{}"));
    QVERIFY(WriteFile(dir.filePath("a.sketch.json"), "{}"));
    QVERIFY(WriteFile(dir.filePath("a.json"), "{}"));
    KindFormPlace place;
    place.whereNewThingsGo = folder.path();
    KindForm pad("pad", place, "new-part");
    const KindForm::Row* sketch = pad.RowOf("sketch");
    QCOMPARE(Entries(sketch->fromBox),
             (QStringList{"Corners typed", "a.sketch.json", "deep/er/b.sketch.json"}));
    QCOMPARE(Entries(sketch->planeBox), (QStringList{"XY", "XZ", "YZ"}));
    QString why;
    QVERIFY(pad.Set("sketch", "0, 0; 10, 0; 10, 5", why));
    QVERIFY(pad.Set("sketch.plane", "XZ", why));
    // The expected entities come from OutlineFromCorners itself, so this checks how the row
    // combines outline and plane, not how corners become entities.
    QJsonArray outline;
    QVERIFY(OutlineFromCorners("0, 0; 10, 0; 10, 5", outline, why));
    QCOMPARE(
        Read(pad, "sketch"),
        Compact(QJsonObject{{"v", QJsonObject{{"entities", outline}, {"plane", "XZ"}}}}).mid(5).chopped(1));
    // A sketch file replaces the typed corners and the plane together, so both inputs are disabled
    // and the node holds the relative path alone.
    QVERIFY(pad.Set("sketch.from", "deep/er/b.sketch.json", why));
    QVERIFY(!sketch->edit->isEnabled() && !sketch->planeBox->isEnabled());
    QCOMPARE(sketch->planeBox->toolTip(), QString("the outline is deep/er/b.sketch.json's"));
    QCOMPARE(Read(pad, "sketch"), QString(R"("deep/er/b.sketch.json")"));

    // A crowded tree offers at most 400 sketches.
    QTemporaryDir crowded;
    for (int i = 0; i < 401; ++i)
      QVERIFY(WriteFile(QDir(crowded.path()).filePath(QString("s%1.sketch.json").arg(i)), "{}"));
    place.whereNewThingsGo = crowded.path();
    // The extra one is the "Corners typed" entry, which does not count towards the limit.
    QCOMPARE(KindForm("pad", place, "new-part").RowOf("sketch")->fromBox->count(), 1 + 400);

    // Corners typed: an optional row left empty adds nothing; a required one refuses.
    KindForm emboss("emboss", KindFormPlace(), "new-part");
    // Blanks alone count as empty, so the optional row is left out and not refused.
    QVERIFY(emboss.Set("sketch", "  ", why));
    QCOMPARE(Read(emboss, "sketch"), QString("(left out)"));
    // Back on typed corners, a single point makes no outline. The expected reason is taken from
    // the same function, so the refusal has to pass it on unchanged.
    QVERIFY(pad.Set("sketch.from", "Corners typed", why));
    QVERIFY(pad.Set("sketch", "1, 2", why));
    QJsonArray none;
    QString reason;
    QVERIFY(!OutlineFromCorners("1, 2", none, reason));
    QCOMPARE(Read(pad, "sketch"), QString("refused: %1  %2").arg(FieldLabel("pad", "sketch"), reason));
  }
};

KESK_TEST(ReferenceRowsTest)

#include "ReferenceRowsTest.moc"

/*
 * Checks which shape kinds a dialog may offer in a given setting, and the sentence returned when a
 * kind is turned down. The hand-built kinds from Seam go to WhyKindNotHere, which answers with a
 * reason or with nothing when the kind fits. The last test instead feeds a JSON answer to the
 * shared KindTable and reads the filtered names back through KindsFor. It expects that shared
 * table to be unread when it starts, so nothing earlier in the process may fill it.
 */
#include "KeskTest.h"

#include "forms/KindTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// Sets only the name and what each field holds; all else in KindField stays at its default. The
// list order is kept, and it matters: the first field the dialog cannot show supplies the reason.
KindOfSeam Seam(const QString& name, const QList<QPair<QString, FieldHolds>>& fields) {
  KindOfSeam kind;
  kind.name = name;
  for (const auto& [field, holds] : fields) {
    KindField f;
    f.name = field;
    f.holds = holds;
    kind.fields.append(f);
  }
  return kind;
}

const QString kBuiltOn = "a %1 is built on another shape; the Feature group puts one on the part in hand";
const QString kOwn = "a %1 stands on its own; New Body places one";
const QString kTwo = "a %1 is made of two bodies; the Boolean group drops one onto the other";

}  // namespace

class KindPlacesTest : public QObject {
  Q_OBJECT

 private slots:
  // The origin is the default for both the plane centre and the pick, so those values cannot tell
  // whether one was given; hasPlane and hasPick do. The axis starts as unit Z, not as a zero
  // vector.
  void defaultPlace() {
    const KindFormPlace place;
    QCOMPARE(place.mode, KindFormPlace::Any);
    QVERIFY(place.whereNewThingsGo.isEmpty());
    QVERIFY(place.spec.isEmpty());
    QVERIFY(place.subshapes.isEmpty());
    QVERIFY(place.pickedFace.isEmpty() && place.pickedEdge.isEmpty());
    QVERIFY(!place.hasPlane && !place.hasPick);
    QCOMPARE(place.planeCentreMm, (std::array<double, 3>{0, 0, 0}));
    QCOMPARE(place.planeAxis, (std::array<double, 3>{0, 0, 1}));
    QCOMPARE(place.pickMm, (std::array<double, 3>{0, 0, 0}));
    QVERIFY(place.parameters.isEmpty());
  }

  // Both the number of shape fields and the name "of" count. No shape field is refused only under
  // Feature, and a lone "of" only under NewBody. The rest are refused under both: "wrap" because
  // "of" has company, "Odd" because its single shape field is called "base".
  void whyNotHere_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("shapes");  // names of the shape fields, after one number field
    QTest::addColumn<QString>("any");
    QTest::addColumn<QString>("newBody");
    QTest::addColumn<QString>("feature");
    QTest::newRow("no shape") << "box" << QStringList{} << "" << "" << kOwn.arg("box");
    QTest::newRow("of") << "fillet" << QStringList{"of"} << "" << kBuiltOn.arg("fillet") << "";
    QTest::newRow("a and b") << "fuse" << QStringList{"a", "b"} << "" << kBuiltOn.arg("fuse") << kTwo.arg("fuse");
    QTest::newRow("of and another") << "wrap" << QStringList{"of", "tool"} << "" << kBuiltOn.arg("wrap")
                                    << kTwo.arg("wrap");
    QTest::newRow("one not named of") << "Odd" << QStringList{"base"} << "" << kBuiltOn.arg("Odd")
                                      << kTwo.arg("Odd");
  }
  void whyNotHere() {
    QFETCH(QString, kind);
    QFETCH(QStringList, shapes);
    QFETCH(QString, any);
    QFETCH(QString, newBody);
    QFETCH(QString, feature);
    // These two fields must not count as shapes, and neither may give a reason of its own. So the
    // "of" row has three fields but still one shape.
    QList<QPair<QString, FieldHolds>> fields{{"sizeMm", FieldHolds::Triple}, {"sketch", FieldHolds::Outline}};
    for (const QString& shape : shapes) fields.append({shape, FieldHolds::Shape});
    const KindOfSeam seam = Seam(kind, fields);
    QCOMPARE(WhyKindNotHere(seam, KindFormPlace::Any), any);
    QCOMPARE(WhyKindNotHere(seam, KindFormPlace::NewBody), newBody);
    QCOMPARE(WhyKindNotHere(seam, KindFormPlace::Feature), feature);
    // A mode that is none of the three above is answered as Any is, with no refusal.
    QCOMPARE(WhyKindNotHere(seam, static_cast<KindFormPlace::Mode>(7)), any);
  }

  // An outline has a row only under one of four exact names: "profileMm" passes while "ProfileMm"
  // is refused. The enum travels as an int and is cast back in the test.
  void fieldsWithoutRows_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("holds");
    QTest::addColumn<QString>("why");  // empty: the field has a row
    const int outline = static_cast<int>(FieldHolds::Outline);
    const int unknown = static_cast<int>(FieldHolds::Unknown);
    for (const char* name : {"sketch", "profileMm", "pathMm", "sectionsMm"})
      QTest::newRow(name) << name << outline << "";
    QTest::newRow("other outline") << "railMm" << outline << "its railMm is an outline this dialog cannot draw";
    QTest::newRow("case of a letter") << "ProfileMm" << outline << "its ProfileMm is an outline this dialog cannot draw";
    QTest::newRow("unknown holds") << "surface" << unknown << "this dialog has no way to set its surface";
  }
  void fieldsWithoutRows() {
    QFETCH(QString, field);
    QFETCH(int, holds);
    QFETCH(QString, why);
    // Such a field comes before any reason of the setting, in every setting.
    const KindOfSeam seam = Seam("k", {{"of", FieldHolds::Shape}, {field, static_cast<FieldHolds>(holds)},
                                       {"later", FieldHolds::Unknown}});
    for (auto mode : {KindFormPlace::Any, KindFormPlace::NewBody, KindFormPlace::Feature}) {
      const QString expected =
          why.isEmpty() ? "this dialog has no way to set its later" : why;
      QCOMPARE(WhyKindNotHere(seam, mode), expected);
    }
    // With "later" gone, the lone "of" suits Feature, so a reason can only come from the field
    // under test: none for "sketch", the outline sentence for "railMm".
    const KindOfSeam clean = Seam("k", {{"of", FieldHolds::Shape}, {field, static_cast<FieldHolds>(holds)}});
    QCOMPARE(WhyKindNotHere(clean, KindFormPlace::Feature), why);
  }

  void kindsFor() {
    QCOMPARE(KindsFor(KindFormPlace::Any), QStringList());  // nothing read yet, and no read started
    // Had KindsFor called Read, the stage would have moved on.
    QCOMPARE(KindTable::Shared().stage, KindTable::NotRead);
    QString why;
    auto field = [](const char* name, const char* holds) { return QJsonObject{{"name", name}, {"holds", holds}}; };
    // "wrap" has "of" as its one shape, but "odd" is no known word for what a field holds, so the
    // kind is missing from all three lists below. "fuse", with two shapes, shows up only under
    // Any.
    const QJsonObject answer{
        {"kinds", QJsonArray{QJsonObject{{"kind", "box"}, {"fields", QJsonArray{field("sizeMm", "triple")}}},
                             QJsonObject{{"kind", "fillet"}, {"fields", QJsonArray{field("of", "shape")}}},
                             QJsonObject{{"kind", "fuse"}, {"fields", QJsonArray{field("a", "shape"), field("b", "shape")}}},
                             QJsonObject{{"kind", "wrap"}, {"fields", QJsonArray{field("of", "shape"), field("x", "odd")}}},
                             QJsonObject{{"kind", "pad"}, {"fields", QJsonArray{field("sketch", "outline")}}}}}};
    QVERIFY(KindTable::Shared().Take(answer, why));
    QCOMPARE(KindsFor(KindFormPlace::Any), (QStringList{"box", "fillet", "fuse", "pad"}));
    QCOMPARE(KindsFor(KindFormPlace::NewBody), (QStringList{"box", "pad"}));
    QCOMPARE(KindsFor(KindFormPlace::Feature), QStringList{"fillet"});
    // Take fills the table without moving the stage, so KindsFor goes by the names held, not by
    // the stage.
    QCOMPARE(KindTable::Shared().stage, KindTable::NotRead);
  }
};

KESK_TEST(KindPlacesTest)
#include "KindPlacesTest.moc"

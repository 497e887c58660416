/*
 * Tests surface input on two levels: the plain functions that parse points, refuse a surface and
 * write its JSON, and the dialog, worked through child widgets found by object name. A slot whose
 * name ends in _data fills a table, and QtTest runs the slot of the same name once per row, with
 * QFETCH reading the columns by name. The dialog slots each build their own form, drive it by
 * text, clicks and selection, then compare labels, list rows and form.wanted, so none depends on
 * what another left behind.
 */
#include "KeskTest.h"

#include "forms/SurfaceForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "FormsTestKit.h"

namespace {

using FormsTestKit::Hand;
using FormsTestKit::Rows;
using FormsTestKit::Compact;

// The section doubles as the x of the single point, so a curve can be recognised in the output:
// Curve(2) is written as [[2,0,0]].
SurfaceCurveWanted Curve(int section, const QString& kind = "line") {
  SurfaceCurveWanted curve;
  curve.kind = kind;
  curve.section = section;
  curve.points = {{double(section), 0, 0}};
  return curve;
}

// The blend is set for every make, which lets the Json rows show that a fill and a loft leave it
// out. Curves keep the order of the section list, repeats included.
SurfaceWanted Surface(const QString& make, const QList<int>& sections) {
  SurfaceWanted wanted;
  wanted.name = "s";
  wanted.make = make;
  wanted.blend = "coons";
  for (int section : sections) wanted.curves << Curve(section);
  return wanted;
}

// Picks by item data, not by the label shown. A make the box does not hold gives index -1, which
// clears the selection.
void Choose(SurfaceForm& form, const QString& make) {
  QComboBox* tool = Hand<QComboBox>(&form, "surface-form.make");
  tool->setCurrentIndex(tool->findData(make));
}

// Takes the same path as a person adding a curve. Refused points add nothing and stay in the box,
// so a caller that expects success has to check the result itself.
void AddCurve(SurfaceForm& form, const QString& points) {
  Hand<QLineEdit>(&form, "surface-form.points")->setText(points);
  Hand<QPushButton>(&form, "surface-form.add-curve")->click();
}

const QString kLoftRefused = "a loft needs at least two sections to run a surface between, so nothing was surfaced";

}  // namespace

class SurfaceFormTest : public QObject {
  Q_OBJECT

 private slots:
  void Points_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << "" << 0 << "";
    QTest::newRow("two") << "0,0,0; 40,0,0" << 2 << "";
    // An empty piece between semicolons is skipped, while a piece made of blanks is kept, trimmed
    // to "" and refused, as the next rows show.
    QTest::newRow("empty piece dropped") << "0,0,0;;1,2,3" << 2 << "";
    QTest::newRow("fields trimmed") << " 1 , 2 ,3 " << 1 << "";
    QTest::newRow("blanks") << "   " << 0 << "point 1, \"\", is not three numbers x,y,z";
    // The count of 0 is the point here: a refusal also throws away the good points read before it.
    QTest::newRow("blank after good") << "0,0,0; " << 0 << "point 2, \"\", is not three numbers x,y,z";
    QTest::newRow("two fields") << "1,2" << 0 << "point 1, \"1,2\", is not three numbers x,y,z";
    QTest::newRow("four fields") << "0,0,0; 1,2,3,4 " << 0 << "point 2, \"1,2,3,4\", is not three numbers x,y,z";
    QTest::newRow("empty middle") << "1,,3" << 0 << "point 1, \"1,,3\", is not three numbers x,y,z";
    // The comma separates fields, so "1,5" is two fields rather than one and a half. The first bad
    // point is the one reported, though "2" would fail as well.
    QTest::newRow("comma decimal") << "1,5;2" << 0 << "point 1, \"1,5\", is not three numbers x,y,z";
    QTest::newRow("lengths with their units") << "0,0,0; 1 in, 0, 2 cm" << 2 << "";
    // A wrong unit is reported for the single field, "5 N", and not for the whole point.
    QTest::newRow("a force refused")
        << "1, 2, 5 N" << 0 << "point 1: \"5 N\" is a force, and this box takes a length (mm, cm, m, in, ft)";
  }
  void Points() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, why);
    // Starts with a stale point so that a parser that appends without clearing fails the count,
    // above all in the rows that expect 0.
    QList<QList<double>> points{{9, 9, 9}};
    QString reason;
    QCOMPARE(ParseSurfacePoints(text, points, reason), why.isEmpty());
    QCOMPARE(points.size(), count);
    QCOMPARE(reason, why);
    // Tied to the one row with a single point; another such row would have to hold 1,2,3 too.
    if (count == 1) QCOMPARE(points[0], (QList<double>{1, 2, 3}));
  }

  void Check_data() {
    QTest::addColumn<QString>("make");
    QTest::addColumn<QList<int>>("sections");
    QTest::addColumn<QString>("why");
    const QString noBoundary = "the boundary is not a list of curves, so nothing was surfaced";
    QTest::newRow("fill none") << "fill" << QList<int>{} << noBoundary;
    QTest::newRow("gap none") << "gap" << QList<int>{} << noBoundary;
    QTest::newRow("fill one") << "fill" << QList<int>{0} << "";
    // The make is matched by exact case, so "Loft" gets the boundary check instead of the section
    // check.
    QTest::newRow("capital make is a fill") << "Loft" << QList<int>{} << noBoundary;
    QTest::newRow("loft none") << "loft" << QList<int>{} << kLoftRefused;
    // Two curves in one section are still one section.
    QTest::newRow("loft section 0 only") << "loft" << QList<int>{0, 0} << kLoftRefused;
    QTest::newRow("loft 0 and 1") << "loft" << QList<int>{0, 1} << "";
    // Counts sections that hold curves, not the highest number: section 1 alone would otherwise
    // pass as two.
    QTest::newRow("loft only 1") << "loft" << QList<int>{1, 1} << kLoftRefused;
    // A hole in the numbering is accepted, since sections 0 and 2 make two filled ones.
    QTest::newRow("loft 0 and 2") << "loft" << QList<int>{0, 2} << "";
  }
  void Check() {
    QFETCH(QString, make);
    QFETCH(QList<int>, sections);
    QFETCH(QString, why);
    QCOMPARE(WhySurfaceCannotBeWritten(Surface(make, sections)), why);
  }

  void NameMustBeAFileName() {
    // The curve is valid, so the name is the one thing left to refuse.
    SurfaceWanted wanted = Surface("fill", {0});
    for (const QString& name : {QString(), QStringLiteral("../x"), QStringLiteral(".hidden")}) {
      wanted.name = name;
      QVERIFY2(WhySurfaceCannotBeWritten(wanted).startsWith(QString("\"%1\" cannot be a file name").arg(name)),
               qPrintable(name));
    }
  }

  void Json_data() {
    QTest::addColumn<QString>("make");
    QTest::addColumn<QList<int>>("sections");
    QTest::addColumn<QString>("json");
    // Curves stay in the order given, 1 before 0, and are not sorted by section. QJsonObject
    // writes its keys in alphabetical order, so the expected text must too.
    QTest::newRow("fill") << "fill" << QList<int>{1, 0}
                          << R"({"curves":[{"kind":"line","pointsMm":[[1,0,0]]},{"kind":"line","pointsMm":[[0,0,0]]}],"make":"fill","name":"s"})";
    QTest::newRow("gap") << "gap" << QList<int>{0}
                         << R"({"blend":"coons","curves":[{"kind":"line","pointsMm":[[0,0,0]]}],"make":"gap","name":"s"})";
    // Curves are grouped by rising section and the empty section 1 is dropped: {2, 0, 2} becomes
    // one array for section 0 and one with both curves of section 2.
    QTest::newRow("loft 0 and 2") << "loft" << QList<int>{2, 0, 2}
                                  << R"({"make":"loft","name":"s","ruled":true,"sections":[[{"kind":"line","pointsMm":[[0,0,0]]}],)"
                                     R"([{"kind":"line","pointsMm":[[2,0,0]]},{"kind":"line","pointsMm":[[2,0,0]]}]],"solid":true})";
    // The writer does not refuse by itself; that is left to WhySurfaceCannotBeWritten, and an
    // empty loft still gives valid JSON.
    QTest::newRow("loft none") << "loft" << QList<int>{}
                               << R"({"make":"loft","name":"s","ruled":true,"sections":[],"solid":true})";
  }
  void Json() {
    QFETCH(QString, make);
    QFETCH(QList<int>, sections);
    QFETCH(QString, json);
    SurfaceWanted wanted = Surface(make, sections);
    // Both flags are set for every row, so the fill and gap rows prove that they are written for a
    // loft alone.
    wanted.solid = true;
    wanted.ruled = true;
    QCOMPARE(Compact(SurfaceSpecJson(wanted)), json);
  }

  void ShortPointsPadded() {
    SurfaceCurveWanted curve;
    curve.kind = "arc";
    curve.section = 1;
    // A point with one coordinate is padded with zeros, and the large figure separates the two
    // outputs: the list text rounds it to six significant digits, the JSON keeps 123456789.
    curve.points = {{0.5}, {40, 1e-7, 123456789}};
    QCOMPARE(SurfaceCurveSaid(curve, false), QStringLiteral("arc  0.5,0,0; 40,1e-07,1.23457e+08"));
    // Sections count from 0 inside and from 1 on screen.
    QCOMPARE(SurfaceCurveSaid(curve, true), QStringLiteral("Section 2  arc  0.5,0,0; 40,1e-07,1.23457e+08"));
    SurfaceWanted wanted = Surface("fill", {});
    wanted.curves << curve;
    QCOMPARE(Compact(SurfaceSpecJson(wanted)),
             QStringLiteral(R"({"curves":[{"kind":"arc","pointsMm":[[0.5,0,0],[40,1e-07,123456789]]}],"make":"fill","name":"s"})"));
    QCOMPARE(SurfaceMakes(), (QStringList{"fill", "gap", "loft"}));
    QCOMPARE(SurfaceMakeLabel("gap"), QStringLiteral("Fill Boundary Curves"));
    // An unknown make comes back unchanged as its own label.
    QCOMPARE(SurfaceMakeLabel("Gap"), QStringLiteral("Gap"));
  }

  // ---- the dialog

  void FreshAndFilling() {
    SurfaceForm form(nullptr);
    QLabel* trouble = Hand<QLabel>(&form, "surface-form.trouble");
    QPushButton* surface = Hand<QPushButton>(&form, "surface-form.surface-it");
    QCOMPARE(Hand<QLabel>(&form, "surface-form.spec")->text(),
             QStringLiteral(R"({"curves":[],"make":"fill","name":"surface"})"));
    // isHidden and not isVisible, because the form is never shown and isVisible would be false for
    // its children whatever the form set.
    QVERIFY(!trouble->isHidden());
    QCOMPARE(trouble->text(), QStringLiteral("the boundary is not a list of curves, so nothing was surfaced"));
    QVERIFY(!surface->isEnabled());
    QVERIFY(surface->property("primary").toBool());
    QVERIFY(!Hand<QComboBox>(&form, "surface-form.blend")->isEnabled());
    QCOMPARE(Hand<QComboBox>(&form, "surface-form.blend")->toolTip(),
             QStringLiteral("\"blend\" belongs to a gap, not to a fill"));

    AddCurve(form, "0,0,0; 40,0,0");
    QVERIFY(trouble->isHidden());
    QVERIFY(surface->isEnabled());
    QCOMPARE(Rows(Hand<QListWidget>(&form, "surface-form.curves")), QStringList{"line  0,0,0; 40,0,0"});
    QVERIFY(Hand<QLineEdit>(&form, "surface-form.points")->text().isEmpty());

    // A refused curve is reported in a label of its own and leaves the typed text in place to be
    // corrected.
    AddCurve(form, "1,2");
    QLabel* curveTrouble = Hand<QLabel>(&form, "surface-form.curve-trouble");
    QVERIFY(!curveTrouble->isHidden());
    QCOMPARE(curveTrouble->text(), QStringLiteral("point 1, \"1,2\", is not three numbers x,y,z"));
    QCOMPARE(Hand<QLineEdit>(&form, "surface-form.points")->text(), QStringLiteral("1,2"));
    QCOMPARE(form.wanted.curves.size(), 1);

    Choose(form, "gap");
    QVERIFY(Hand<QComboBox>(&form, "surface-form.blend")->isEnabled());
    QVERIFY(Hand<QLabel>(&form, "surface-form.spec")->text().contains(R"("blend":"stretched")"));
    QVERIFY(!Hand<QCheckBox>(&form, "surface-form.solid")->isEnabled());

    // The name is trimmed before it is checked, so the message quotes "../x" without the blanks.
    Hand<QLineEdit>(&form, "surface-form.name")->setText(" ../x ");
    QVERIFY(!surface->isEnabled());
    QVERIFY(trouble->text().startsWith("\"../x\" cannot be a file name"));
  }

  void LoftSections() {
    SurfaceForm form(nullptr);
    Choose(form, "loft");
    QListWidget* list = Hand<QListWidget>(&form, "surface-form.curves");
    QPushButton* next = Hand<QPushButton>(&form, "surface-form.next-section");
    QPushButton* surface = Hand<QPushButton>(&form, "surface-form.surface-it");
    QCOMPARE(Rows(list), QStringList{"Section 1  next curve goes here"});
    // An empty section cannot be closed, so clicking on does not pile up empty sections.
    next->click();  // nothing in section 1 yet
    QCOMPARE(Rows(list), QStringList{"Section 1  next curve goes here"});
    AddCurve(form, "0,0,0; 1,0,0");
    next->click();
    QCOMPARE(Rows(list), (QStringList{"Section 1  line  0,0,0; 1,0,0", "Section 2  next curve goes here"}));
    // Section 2 is open but holds nothing, and one filled section is not enough for a loft.
    QVERIFY(!surface->isEnabled());
    AddCurve(form, "0,0,5; 1,0,5");
    QVERIFY(surface->isEnabled());

    // Changing the make keeps the curves; the section prefixes and the closing entry go.
    Choose(form, "fill");
    QCOMPARE(Rows(list), (QStringList{"line  0,0,0; 1,0,0", "line  0,0,5; 1,0,5"}));
    QVERIFY(!next->isEnabled());
    QCOMPARE(next->toolTip(), QStringLiteral("a filling is made from \"curves\", not from \"sections\""));
    QCOMPARE(Hand<QCheckBox>(&form, "surface-form.solid")->toolTip(),
             QStringLiteral("\"solid\" and \"ruled\" belong to a loft"));
  }

  void RemoveCurves() {
    SurfaceForm form(nullptr);
    Choose(form, "loft");
    AddCurve(form, "1,0,0");
    AddCurve(form, "2,0,0");
    AddCurve(form, "3,0,0");
    QListWidget* list = Hand<QListWidget>(&form, "surface-form.curves");
    QPushButton* remove = Hand<QPushButton>(&form, "surface-form.remove-curve");
    // The closing entry stands for no curve, so removing with it selected takes the last curve,
    // the one at x = 3.
    list->item(3)->setSelected(true);  // the closing entry
    remove->click();
    QCOMPARE(form.wanted.curves.size(), 2);
    QCOMPARE(form.wanted.curves.last().points[0][0], 2.0);
    list->item(0)->setSelected(true);
    remove->click();
    QCOMPARE(form.wanted.curves.size(), 1);
    QCOMPARE(form.wanted.curves[0].points[0][0], 2.0);
    remove->click();  // nothing selected: the last
    QVERIFY(form.wanted.curves.isEmpty());
    // With no curves left, a further click must do nothing rather than reach into an empty list.
    remove->click();
    QCOMPARE(Rows(list), QStringList{"Section 1  next curve goes here"});
  }
};

KESK_TEST(SurfaceFormTest)
#include "SurfaceFormTest.moc"

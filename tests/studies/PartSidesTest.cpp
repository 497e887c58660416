/*
 * Reads a part's measured box and the faces on its six sides from JSON, then checks the words
 * shown for them. ReadMeasuredBox and ReadSides turn an answer into plain values, and SideText,
 * SideWhy and ShowMeasuredBox turn such values into text. Sides are held in arrays of six in the
 * order -x, +x, -y, +y, -z, +z, and an index means the same side in all of them. The wording
 * depends on the process-wide Figures setting, so the tests that change it save it and put it back
 * before they compare.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "records/PartSides.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

// Text that is not a JSON object comes back as an empty object, so a mistyped row looks like an
// answer with no keys.
QJsonObject SidesAnswer(const char* json) {
  return QJsonDocument::fromJson(json).object();
}

}  // namespace

// The part's measured box and its six sides, as the engine's "cad import" answers them.
class PartSidesTest : public QObject {
  Q_OBJECT

 private slots:
  // What decides is that both arrays are there with exactly three entries; the counts and the
  // engine's name may be missing.
  void theBoxReadsOnlyWithThreeNumbersEach_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("read");
    QTest::newRow("a whole box") << R"({"sizeMm":[120,80,20],"atMm":[-1,0,2],"solids":1,"faces":6,"engine":"E"})" << true;
    QTest::newRow("no counts") << R"({"sizeMm":[120,80,20],"atMm":[-1,0,2]})" << true;
    QTest::newRow("two sizes") << R"({"sizeMm":[120,80],"atMm":[-1,0,2],"solids":1})" << false;
    // The array still has three entries, so the box reads, and the text "80" counts as 0 instead
    // of being converted.
    QTest::newRow("a size that is no number reads 0") << R"({"sizeMm":[120,"80",20],"atMm":[-1,0,2]})" << true;
    QTest::newRow("four corners") << R"({"sizeMm":[120,80,20],"atMm":[-1,0,2,3],"solids":1})" << false;
    QTest::newRow("no corner") << R"({"sizeMm":[120,80,20]})" << false;
  }
  void theBoxReadsOnlyWithThreeNumbersEach() {
    QFETCH(QString, answer);
    QFETCH(bool, read);
    MeasuredBox box;
    // A mark that shows whether a refused answer left the box untouched.
    box.engine = "before";
    QCOMPARE(ReadMeasuredBox(SidesAnswer(answer.toUtf8().constData()), box), read);
    if (!read) {
      QCOMPARE(box.engine, QString("before"));
      return;
    }
    QCOMPARE(box.sizeMm[0], 120.0);
    // Only the row with "80" in quotes expects 0 here, so the expectation is taken from the
    // answer's own text.
    QCOMPARE(box.sizeMm[1], answer.contains("\"80\"") ? 0.0 : 80.0);
    QCOMPARE(box.sizeMm[2], 20.0);
    // The extra parentheses keep the macro from splitting the array at its commas.
    QVERIFY((box.atMm == std::array<double, 3>{-1, 0, 2}));
  }

  // Two cases must stay apart: the engine named no sides at all, or it named them and a side has
  // no face. Each has its own texts and its own reason.
  void theSidesInChooserWords_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("why");
    QTest::newRow("no sides named") << R"({})"
                                    << QStringList{"the -x side", "the +x side", "the -y side", "the +y side",
                                                   "the -z side", "the +z side"}
                                    << "the engine named no faces for the part's sides, so this side cannot be "
                                       "chosen; pick a face in the viewport and take it with Fixed Support or Force";
    // "sides" is an object here, not an array, and is treated as if it were not there.
    QTest::newRow("sides that are no array")
        << R"({"sides":{"side":"-x","faces":["f1"]}})"
        << QStringList{"the -x side", "the +x side", "the -y side", "the +y side", "the -z side", "the +z side"}
        << "the engine named no faces for the part's sides, so this side cannot be "
           "chosen; pick a face in the viewport and take it with Fixed Support or Force";
    // An empty array still counts as sides named, so each side reads "no face" and the reason
    // changes with it.
    QTest::newRow("an empty sides array")
        << R"({"sides":[]})"
        << QStringList{"the -x side, no face", "the +x side, no face", "the -y side, no face", "the +y side, no face",
                       "the -z side, no face", "the +z side, no face"}
        << "no face of this part reaches this side and faces it, so there is nothing here to hold or push";
    // -y appears twice, so its faces add up to f3 and f5, and the place is the -4.5 that the
    // second entry gives. "+X" in capitals matches no side, so neither f4 nor its 9 shows up
    // anywhere.
    QTest::newRow("faces counted, a side added up, a wrong name ignored")
        << R"({"sides":[{"side":"+x","atMm":120,"faces":["f1","f2"]},{"side":"-y","faces":["f3"]},
                        {"side":"+X","atMm":9,"faces":["f4"]},{"side":"-y","atMm":-4.5,"faces":["f5"]}]})"
        << QStringList{"the -x side, no face", "the +x side, 2 faces at x = 120 mm", "the -y side, 2 faces at y = -4.5 mm",
                       "the +y side, no face", "the -z side, no face", "the +z side, no face"}
        << "no face of this part reaches this side and faces it, so there is nothing here to hold or push";
    // -35.000002 and 35.00004 both round to a plain 35, so the kernel's tiny errors do not reach
    // the chooser.
    QTest::newRow("a side the kernel measured a hair off")
        << R"({"sides":[{"side":"-x","atMm":-35.000002,"faces":["f1"]},{"side":"+x","atMm":35.00004,"faces":["f2"]}]})"
        << QStringList{"the -x side, 1 face at x = -35 mm", "the +x side, 1 face at x = 35 mm", "the -y side, no face",
                       "the +y side, no face", "the -z side, no face", "the +z side, no face"}
        << "no face of this part reaches this side and faces it, so there is nothing here to hold or push";
    // Without "atMm" the side's place reads 0, and its one face still counts.
    QTest::newRow("one face, no position")
        << R"({"sides":[{"side":"-z","faces":["f9"]}]})"
        << QStringList{"the -x side, no face", "the +x side, no face", "the -y side, no face", "the +y side, no face",
                       "the -z side, 1 face at z = 0 mm", "the +z side, no face"}
        << "no face of this part reaches this side and faces it, so there is nothing here to hold or push";
  }
  void theSidesInChooserWords() {
    QFETCH(QString, answer);
    QFETCH(QStringList, texts);
    QFETCH(QString, why);
    bool named = false;
    QList<QString> faces[6];
    double at[6];
    // Index 3 is the +y side. ReadSides must empty what an earlier part left there, or the rows
    // that expect "the +y side, no face" would count this leftover.
    faces[3] = {"left over"};
    ReadSides(SidesAnswer(answer.toUtf8().constData()), named, faces, at);
    QStringList shown;
    for (int side = 0; side < 6; ++side) shown.append(SideText(side, named, faces[side], at[side]));
    QCOMPARE(shown, texts);
    // SideWhy is given only the flag, so its sentence can be compared even in rows where some
    // sides do have faces.
    QCOMPARE(SideWhy(named), why);
  }

  // A side's place is rounded as the part's size is, in either system: no kernel
  // millionths, and no six places of inches.
  void aSidesPlaceReadsAsTheSizeDoes_data() {
    // The unit system travels through the data table as an int and is cast back in the test.
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("atMm");
    QTest::addColumn<QString>("text");
    QTest::newRow("millimetres, two places") << int(Figures::System::Millimetres) << 12.34567
                                             << "the +x side, 1 face at x = 12.35 mm";
    // 40 / 25.4 = 1.5748, which is 1.575 at four significant figures. The next row divides evenly
    // and shows a bare 1 without zeros.
    QTest::newRow("inches, four figures") << int(Figures::System::Inches) << 40.0 << "the +x side, 1 face at x = 1.575 in";
    QTest::newRow("round inches") << int(Figures::System::Inches) << 25.4 << "the +x side, 1 face at x = 1 in";
  }
  void aSidesPlaceReadsAsTheSizeDoes() {
    QFETCH(int, system);
    QFETCH(double, atMm);
    QFETCH(QString, text);
    const Figures::System before = Figures::Now().system;
    Figures::Now().system = static_cast<Figures::System>(system);
    const QString shown = SideText(1, true, {"f1"}, atMm);
    // Put back before the comparison, since a failing QCOMPARE returns at once and would leave the
    // later tests in the wrong units.
    Figures::Now().system = before;
    QCOMPARE(shown, text);
  }

  // Sizes and the count go on the line itself, while the corner and the engine's name go into the
  // tooltip. One solid is singular, and zero takes the plural.
  void theBoxOnALine() {
    QLabel line;
    MeasuredBox box;
    box.sizeMm = {120, 80, 20.5};
    box.atMm = {0, -40, 0};
    box.solids = 1;
    box.engine = "Kesk";
    ShowMeasuredBox(&line, box);
    QCOMPARE(line.text(), QString("120 x 80 x 20.5 mm, 1 solid"));
    QCOMPARE(line.toolTip(), QString("near corner at 0, -40, 0 mm, measured by Kesk"));
    box.solids = 0;
    ShowMeasuredBox(&line, box);
    QCOMPARE(line.text(), QString("120 x 80 x 20.5 mm, 0 solids"));
    // Nothing is compared here; the call only has to return when there is no label to write on.
    ShowMeasuredBox(nullptr, box);
  }

  // The size reads as Properties' overall size reads it: a part of millimetres that are no
  // round figure of inches comes out at the four significant figures the setting gives
  // every length, not the kernel's millionths nor a fifth figure, as its own tooltip's corner.
  void theBoxInInches_data() {
    QTest::addColumn<QList<double>>("sizeMm");
    QTest::addColumn<QList<double>>("atMm");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::newRow("round inches") << QList<double>{25.4, 50.8, 12.7} << QList<double>{-25.4, 0, 1.27}
                                  << "1 x 2 x 0.5 in, 2 solids"
                                  << "near corner at -1, 0, 0.05 in, measured by Kesk";
    // 20 / 25.4 = 0.7874 and 2.5 / 25.4 = 0.098425, shown as 0.09843. Four significant figures are
    // counted, not four decimals, so the smaller number gets a fifth place.
    QTest::newRow("whole millimetres")
        << QList<double>{40, 20, 10} << QList<double>{0, -10, 2.5} << "1.575 x 0.7874 x 0.3937 in, 2 solids"
        << "near corner at 0, -0.3937, 0.09843 in, measured by Kesk";
    // 69.33 / 25.4 = 2.7295 rounds to 2.730, and that last zero stays because it is one of the
    // four figures. An exact 0 in the corner is still written as 0.
    QTest::newRow("a zero of one size")
        << QList<double>{160.3, 69.33, 10} << QList<double>{0, -10, 0} << "6.311 x 2.730 x 0.3937 in, 2 solids"
        << "near corner at 0, -0.3937, 0 in, measured by Kesk";
  }
  void theBoxInInches() {
    QFETCH(QList<double>, sizeMm);
    QFETCH(QList<double>, atMm);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    const Figures::System before = Figures::Now().system;
    Figures::Now().system = Figures::System::Inches;
    QLabel line;
    MeasuredBox box;
    // The table holds lists and the box holds fixed arrays of three, so the values are copied one
    // by one; each row must give three.
    box.sizeMm = {sizeMm[0], sizeMm[1], sizeMm[2]};
    box.atMm = {atMm[0], atMm[1], atMm[2]};
    box.solids = 2;
    box.engine = "Kesk";
    ShowMeasuredBox(&line, box);
    Figures::Now().system = before;
    QCOMPARE(line.text(), text);
    QCOMPARE(line.toolTip(), tip);
  }
};

KESK_TEST(PartSidesTest)
#include "PartSidesTest.moc"

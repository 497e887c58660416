/*
 * Checks the text of property rows: which fields are lengths, how they are labelled, shown and
 * read back from typing, how time spans are worded, and which rows a placed part gains. Most tests
 * are tables of input and exact expected text. The unit system is shared state held by
 * Figures::Now(), so the one test that changes it puts it back before comparing. The placement
 * tests build a small project on disk and look up a part's material through the assembly file.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "partfacts/PropertyLabels.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <sys/stat.h>

class PropertyLabelsTest : public QObject {
  Q_OBJECT

 private:
  // QVERIFY and QCOMPARE return from this helper alone: a failed write is recorded as a failure,
  // but the calling test goes on.
  static void Write(const QString& path, const QByteArray& bytes) {
    // Opening a file for writing does not create missing folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
  }

  // The two rows that end each expected placement list. A tab parts the label from the value.
  static QList<QString> Tail() {
    return {"Mass\tnot known, no density in the record", "Editing\tread only, edit the assembly spec"};
  }

 private slots:
  void Lengths_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("length");
    QTest::newRow("a length") << "depthMm" << true;
    // The index in brackets does not hide the unit at the end of the name.
    QTest::newRow("an element of one") << "solid.sizeMm[1]" << true;
    QTest::newRow("an angle") << "solid.rotateDeg" << false;
    // The name contains "Mm", but the 2 after it makes this an area, so looking for "Mm" anywhere
    // would be wrong.
    QTest::newRow("an area") << "areaMm2" << false;
    QTest::newRow("a count") << "solid.count" << false;
  }
  void Lengths() {
    QFETCH(QString, field);
    QFETCH(bool, length);
    QCOMPARE(PropertyIsLength(field), length);
  }

  void LengthRowsInInches() {
    // This setting is global. The results are kept in locals and the setting is restored before
    // the first QCOMPARE, because a failed QCOMPARE leaves the function at once and later tests
    // would then run in inches.
    Figures::Now().system = Figures::System::Inches;
    const QString label = PropertyLengthLabel("Depth (Y), mm");
    const QString shown = PropertyShownLength(70);
    const QString height = PropertyShownLength(10);
    Figures::Now() = Figures::Setting();
    QCOMPARE(label, QString("Depth (Y), in"));
    // Converted, a length reads to the figure setting's digits as every other row does.
    QCOMPARE(shown, QString("2.756"));
    // 10 / 25.4 is 0.39370 and 70 / 25.4 is 2.75591; both are cut to four significant digits, not
    // to a fixed number of decimals.
    QCOMPARE(height, QString("0.3937"));
    // Back in the default setting nothing is converted, and the value keeps its five digits.
    QCOMPARE(PropertyShownLength(10.125), QString("10.125"));
  }

  // What each kind of row sends for what a person typed, in the system the row shows.
  void TypedValues_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");  // sent to the part; empty: refused
    QTest::addColumn<QString>("why");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    const int m = int(Figures::System::Metres);
    // A typed unit wins over the system of the row, and what is sent is in millimetres: "10 mm" in
    // a row of inches stays 10.
    QTest::newRow("length, mm typed in inches") << "solid.heightMm" << in << "10 mm" << "10" << "";
    // A bare number takes the unit of the row: 2.5 * 25.4 = 63.5. In metres, below, 0.02 becomes
    // 20.
    QTest::newRow("length, bare in inches") << "solid.heightMm" << in << "2.5" << "63.5" << "";
    QTest::newRow("length, shown unit") << "solid.heightMm" << in << "0.5 in" << "12.7" << "";
    QTest::newRow("length, cm") << "solid.heightMm" << in << "5 cm" << "50" << "";
    QTest::newRow("length, bare in metres") << "solid.heightMm" << m << "0.02" << "20" << "";
    QTest::newRow("length, bare in mm") << "solid.heightMm" << mm << "2.5" << "2.5" << "";
    QTest::newRow("length element") << "solid.sizeMm[1]" << in << "1 in" << "25.4" << "";
    // The reason is matched word for word: it quotes the typed text, names the kind found and
    // lists the units the box takes.
    QTest::newRow("length, wrong kind") << "solid.heightMm" << in << "5 kg" << ""
                                        << "\"5 kg\" is a mass, and this box takes a length (mm, cm, m, in, ft)";
    QTest::newRow("length, unknown unit") << "solid.heightMm" << in << "5 furlong" << ""
                                          << "\"5 furlong\": furlong is not a unit this box reads, and it takes a "
                                             "length (mm, cm, m, in, ft)";
    // The length system has no bearing on angles; a bare number is degrees.
    QTest::newRow("angle, bare in inches") << "solid.angleDeg" << in << "30" << "30" << "";
    // 0.5 * 180 / pi, sent with twelve significant digits.
    QTest::newRow("angle, rad") << "solid.angleDeg" << mm << "0.5 rad" << "28.6478897565" << "";
    QTest::newRow("angle, degree sign") << "solid.angleDeg" << mm << "45\u00B0" << "45" << "";
    QTest::newRow("angle, wrong kind") << "solid.angleDeg" << in << "3 mm" << ""
                                       << "\"3 mm\" is a length, and this box takes an angle (\u00B0, rad)";
    // Expressions and parameters are passed on without conversion, so 2*5 in a row of inches is
    // sent as it stands and not times 25.4.
    QTest::newRow("expression goes as typed") << "solid.heightMm" << in << "2*5" << "2*5" << "";
    QTest::newRow("parameter goes as typed") << "solid.heightMm" << in << "$lift" << "$lift" << "";
    // The field is neither a length nor an angle, so its text is not checked for units at all.
    QTest::newRow("a count goes as typed") << "solid.count" << in << "3 mm" << "3 mm" << "";
  }
  void TypedValues() {
    QFETCH(QString, field);
    QFETCH(int, system);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(QString, why);
    QString sent;
    QString reason;
    const bool ok = PropertyTypedValue(field, typed, system, sent, reason);
    // The reason is compared first, so a failure shows the wording. A row with no reason expects
    // acceptance, and the sent value is compared just for those rows.
    QCOMPARE(reason, why);
    QCOMPARE(ok, why.isEmpty());
    if (ok) QCOMPARE(sent, value);
  }

  void RowLabels_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::newRow("width") << "box" << "sizeMm[0]" << "Width (X), mm";
    QTest::newRow("depth") << "wedge" << "sizeMm[1]" << "Depth (Y), mm";
    QTest::newRow("height") << "box" << "sizeMm[2]" << "Height (Z), mm";
    // The first three elements have names of their own; from the fourth on the label gives the
    // place counted from 1, so index 3 is "Size 4".
    QTest::newRow("size 3") << "box" << "sizeMm[3]" << "Size 4, mm";
    QTest::newRow("x offset") << "hole" << "offsetMm[0]" << "X Offset";
    QTest::newRow("y offset") << "hole" << "offsetMm[1]" << "Y Offset";
    // The first two offsets have short labels without a unit, while the third falls to the general
    // form, with its axis letter and unit.
    QTest::newRow("offset 2") << "hole" << "offsetMm[2]" << "Offset on the face Z, mm";
    QTest::newRow("position y") << "box" << "atMm[1]" << "Position Y, mm";
    QTest::newRow("position 5") << "box" << "atMm[4]" << "Position 5, mm";
    QTest::newRow("no unit") << "scale" << "factors[2]" << "Factors x, y Z, z";
    // No set wording for this field, so the label is made from the name: split at the capital,
    // with X for the first element.
    QTest::newRow("made label") << "box" << "pointsList[0]" << "Points list X";
    QTest::newRow("made with unit") << "cone" << "radius1Mm[10]" << "Radius at the bottom 11, mm";
    // The index is read as a number, so 007 is 7 and shows as 8.
    QTest::newRow("leading zeros") << "box" << "sizeMm[007]" << "Size 8, mm";
    QTest::newRow("past 32 bits") << "box" << "sizeMm[99999999999]" << "Width (X), mm";
    QTest::newRow("plain field") << "box" << "sizeMm" << "Size, mm";
    // Brackets without a plain number are not an index; the whole text is split into words like a
    // name and the brackets stay in the label.
    QTest::newRow("index not a number") << "box" << "sizeMm[x]" << "Size mm[x]";
    QTest::newRow("text after bracket") << "box" << "sizeMm[0]a" << "Size mm[ 0]a";
    QTest::newRow("negative index") << "box" << "sizeMm[-1]" << "Size mm[- 1]";
  }
  void RowLabels() {
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, label);
    QCOMPARE(PropertyRowLabel(kind, field), label);
  }

  void TechnicalAndMeasured() {
    QCOMPARE(TechnicalLabel("spec sha256"), QStringLiteral("Spec digest"));
    QCOMPARE(TechnicalLabel("name subshapes"), QStringLiteral("Naming time"));
    QCOMPARE(TechnicalLabel("named"), QStringLiteral("Named faces and edges"));
    // A name without a wording of its own comes back unchanged. The match regards case, so
    // "SHA256" is left alone too.
    QCOMPARE(TechnicalLabel("Engine"), QStringLiteral("Engine"));
    QCOMPARE(TechnicalLabel("SHA256"), QStringLiteral("SHA256"));
    QCOMPARE(MeasuredLabel("area"), QStringLiteral("Surface area"));
    QCOMPARE(MeasuredLabel("history"), QStringLiteral("Step"));
    QCOMPARE(MeasuredLabel("centre of mass"), QStringLiteral("Centre of mass"));
    QCOMPARE(MeasuredLabel("Area"), QStringLiteral("Area"));
  }

  void Spans_data() {
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("said");
    QTest::newRow("negative") << -1.0 << "-";
    // NaN is neither below nor above any limit, so it would slip through a plain check for
    // negative values.
    QTest::newRow("not a number") << std::nan("") << "-";
    QTest::newRow("a fraction of one") << 0.4 << "under 1 ms";
    // 999.6 rounds to 1000, so it is said in seconds and never as "1000 ms".
    QTest::newRow("rounds up to a second") << 999.6 << "1.0 s";
    QTest::newRow("under a minute") << 59949.0 << "59.9 s";
    // 125000 ms is 2 * 60000 + 5000; the seconds are padded to two digits.
    QTest::newRow("minutes") << 125000.0 << "2 min 05 s";
  }
  void Spans() {
    QFETCH(double, ms);
    QFETCH(QString, said);
    QCOMPARE(SpanSaid(ms), said);
  }

  void PlacementRows_data() {
    QTest::addColumn<QByteArray>("assembly");  // written as asm/rig.json
    QTest::addColumn<QString>("partName");
    QTest::addColumn<QList<QString>>("added");
    const QList<QString> tail = Tail();
    QTest::newRow("material from the part spec")
        << QByteArray(R"({"parts":[{"name":"plate","part":"plate.json"}]})") << "plate"
        << (QList<QString>{"Material\tsteel", "Material from\tplate.json"} + tail);
    // Two entries share the name. The later one counts, and its plate.step leads to the spec of
    // the same name, plate.json.
    QTest::newRow("from the step name, last entry wins")
        << QByteArray(R"({"parts":[{"name":"plate","part":"nothing.json"},{"name":"plate","step":"plate.step"}]})")
        << "plate" << (QList<QString>{"Material\tsteel", "Material from\tplate.json"} + tail);
    // The path is relative to the folder of the assembly file, and leaving that folder is fine
    // while it stays inside the project. The row repeats the path as written.
    QTest::newRow("part one folder up, still inside")
        << QByteArray(R"({"parts":[{"name":"pin","part":"../parts/pin.json"}]})") << "pin"
        << (QList<QString>{"Material\tbrass", "Material from\t../parts/pin.json"} + tail);
    // Part names are matched with regard to case: the assembly has "plate", the question is for
    // "Plate".
    QTest::newRow("not placed") << QByteArray(R"({"parts":[{"name":"plate","part":"plate.json"}]})") << "Plate"
                                << (QList<QString>{"Material\tnot known: rig.json does not place Plate"} + tail);
    QTest::newRow("no material") << QByteArray(R"({"parts":[{"name":"bare","part":"bare.json"}]})") << "bare"
                                 << (QList<QString>{"Material\tnot stated in bare.json"} + tail);
    QTest::newRow("part spec unreadable") << QByteArray(R"({"parts":[{"name":"x","part":"gone.json"}]})") << "x"
                                          << (QList<QString>{"Material\tnot stated in gone.json"} + tail);
    // With neither a part nor a step there is no spec to name, so the row names the assembly file.
    QTest::newRow("entry names no spec") << QByteArray(R"({"parts":[{"name":"x"}]})") << "x"
                                         << (QList<QString>{"Material\tnot stated in rig.json"} + tail);
    // This file exists and states gold, so the expected row shows that it was not used, because it
    // lies outside the project folder.
    QTest::newRow("part spec outside the folder")
        << QByteArray(R"({"parts":[{"name":"x","part":"../../outside.json"}]})") << "x"
        << (QList<QString>{"Material\tnot stated in ../../outside.json"} + tail);
    // The temporary folder's path is not known until the test runs, so a marker stands in for it
    // here and PlacementRows replaces it.
    QTest::newRow("absolute part spec outside")
        << QByteArray(R"({"parts":[{"name":"x","part":"@OUTSIDE@"}]})") << "x"
        << (QList<QString>{"Material\tnot stated in @OUTSIDE@"} + tail);
    // A plain open of a FIFO for reading waits until something opens it for writing. Nothing does
    // here, so a reader that tried would hang the test.
    QTest::newRow("part spec is a FIFO") << QByteArray(R"({"parts":[{"name":"x","part":"pipe.json"}]})") << "x"
                                         << (QList<QString>{"Material\tnot stated in pipe.json"} + tail);
    // An assembly that cannot be parsed gives the same answer as one that does not list the part.
    QTest::newRow("assembly not JSON") << QByteArray("not json") << "plate"
                                       << (QList<QString>{"Material\tnot known: rig.json does not place plate"} +
                                           tail);
  }
  void PlacementRows() {
    QFETCH(QByteArray, assembly);
    QFETCH(QString, partName);
    QFETCH(QList<QString>, added);
    QTemporaryDir outer;
    // The project is one level below the temporary folder, which leaves room for a file beside it
    // that is real but outside the project.
    const QString project = outer.filePath("project");
    const QString outside = outer.filePath("outside.json");
    Write(outside, R"({"material":"gold"})");
    Write(project + "/asm/plate.json", R"({"material":"steel"})");
    Write(project + "/asm/bare.json", R"({"name":"bare"})");
    Write(project + "/parts/pin.json", R"({"material":"brass"})");
    // Has to come after the files above: mkfifo does not create folders, and the first Write into
    // asm makes this one.
    QCOMPARE(::mkfifo(QFile::encodeName(project + "/asm/pipe.json").constData(), 0600), 0);
    assembly.replace("@OUTSIDE@", outside.toUtf8());
    // The expected rows get the same path as the assembly text, or the absolute path row could not
    // match.
    for (QString& row : added) row.replace("@OUTSIDE@", outside);
    Write(project + "/asm/rig.json", assembly);

    const QList<QString> given{"Name\tplate", "Kind\tpart"};
    // The given rows come first and unchanged; the placement rows are added after them.
    QCOMPARE(PlacementPropertyRows(given, project, "asm/rig.json", partName, false), given + added);
  }

  void PlacementRowsWithoutASpec() {
    const QList<QString> given{"Name\tarm"};
    // An empty project folder and, below, an empty spec path both count as no assembly spec named.
    QCOMPARE(PlacementPropertyRows(given, "", "rig.json", "arm", false),
             given + QList<QString>{"Material\tnot known, no assembly spec named"} + Tail());
    QCOMPARE(PlacementPropertyRows(given, "/tmp", "", "arm", false),
             given + QList<QString>{"Material\tnot known, no assembly spec named"} + Tail());
    // With the last argument true there is a single material row, with no source named, even
    // though a project and a spec are given.
    QCOMPARE(PlacementPropertyRows(given, "/tmp", "rig.json", "arm", true),
             given + QList<QString>{"Material\teach part carries its own"} + Tail());
  }
};

KESK_TEST(PropertyLabelsTest)
#include "PropertyLabelsTest.moc"

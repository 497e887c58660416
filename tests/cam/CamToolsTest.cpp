/*
 * Checks the table of milling tools: reading it from JSON or refusing it with one sentence,
 * writing it back, numbering a new tool, and the labels, lengths and cutting figures derived from
 * a tool. The JSON cases start from one valid element and change a single member, so a refusal can
 * be put down to that member. Texts of lengths depend on the unit system held in Figures::Now(),
 * which all the methods share; a test that changes it has to put it back, or later ones read in
 * the wrong unit.
 */
#include "KeskTest.h"

#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "records/CamJob.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

#include <cmath>

namespace {

// One tool of the table as written, every member within its range.
QJsonObject ToolsTestElement() {
  return QJsonObject{{"number", 4},          {"kind", "end mill"},     {"diameterMm", 6},    {"flutes", 2},
                     {"feedMmPerMin", 600}, {"plungeMmPerMin", 200}, {"spindleRpm", 12000}};
}

// An Undefined value asks for the member to be absent. Null is different: it is inserted, so the
// reader meets a member that is present but not a number.
QJsonObject ToolsTestWith(const QString& key, const QJsonValue& value) {
  QJsonObject element = ToolsTestElement();
  if (value.isUndefined())
    element.remove(key);
  else
    element.insert(key, value);
  return element;
}

QJsonObject ToolsTestTable(const QJsonArray& tools) {
  return QJsonObject{{"tools", tools}};
}

// The first place takes the tool's position in the list, counted from 1, not its number member:
// the sample element has number 4 and is still reported as tool 1.
const QString kToolsRange = QStringLiteral("tool %1 in cam-tools.json has no %2 between %3 and %4");
const QString kToolsKind =
    QStringLiteral("tool %1 in cam-tools.json is a \"%2\", and the table knows end mill, ball and drill");

Cam::Tool ToolsTestTool(int number) {
  Cam::Tool tool;
  tool.number = number;
  return tool;
}

}  // namespace

class CamToolsTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsOrRefusesTheTable_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    const QJsonValue gone(QJsonValue::Undefined);
    const QJsonObject good = ToolsTestElement();
    QTest::newRow("no tools member") << QJsonObject() << QStringLiteral("cam-tools.json holds no \"tools\" list");
    QTest::newRow("tools not an array") << QJsonObject{{"tools", QJsonObject()}}
                                        << QStringLiteral("cam-tools.json holds no \"tools\" list");
    // An empty list is a valid table; only a missing list or one of another type is refused.
    QTest::newRow("empty list") << ToolsTestTable({}) << QString();
    // An element that is no object reads like one without members, so it fails at the first check,
    // the number. The good element before it makes the position 2.
    QTest::newRow("element not an object") << ToolsTestTable({good, 7}) << kToolsRange.arg("2", "number", "1", "999");
    QTest::newRow("number as a string") << ToolsTestTable({ToolsTestWith("number", "3")})
                                        << kToolsRange.arg("1", "number", "1", "999");
    QTest::newRow("number 1000") << ToolsTestTable({ToolsTestWith("number", 1000)})
                                 << kToolsRange.arg("1", "number", "1", "999");
    // The limits belong to the range: 0.1 is kept and 0.09 refused, as 200000 is kept and 200001
    // refused for the spindle.
    QTest::newRow("diameter 0.1 kept") << ToolsTestTable({ToolsTestWith("diameterMm", 0.1)}) << QString();
    QTest::newRow("diameter 0.09") << ToolsTestTable({ToolsTestWith("diameterMm", 0.09)})
                                   << kToolsRange.arg("1", "diameterMm", "0.1", "200");
    QTest::newRow("flutes missing") << ToolsTestTable({ToolsTestWith("flutes", gone)})
                                    << kToolsRange.arg("1", "flutes", "1", "32");
    QTest::newRow("feed 0") << ToolsTestTable({ToolsTestWith("feedMmPerMin", 0)})
                            << kToolsRange.arg("1", "feedMmPerMin", "1", "100000");
    QTest::newRow("plunge null") << ToolsTestTable({ToolsTestWith("plungeMmPerMin", QJsonValue::Null)})
                                 << kToolsRange.arg("1", "plungeMmPerMin", "1", "100000");
    QTest::newRow("spindle 200000 kept") << ToolsTestTable({ToolsTestWith("spindleRpm", 200000)}) << QString();
    QTest::newRow("spindle 200001") << ToolsTestTable({ToolsTestWith("spindleRpm", 200001)})
                                    << kToolsRange.arg("1", "spindleRpm", "1", "200000");
    // The numbers are checked before the kind, in the table's order.
    QTest::newRow("numbers before the kind")
        << ToolsTestTable({QJsonObject{{"kind", "lathe"}, {"spindleRpm", 0}, {"flutes", 0}}})
        << kToolsRange.arg("1", "number", "1", "999");
    // Kinds are matched with their case, so "Ball" is not ball. The word is quoted as it was
    // written.
    QTest::newRow("kind Ball, second tool")
        << ToolsTestTable({good, ToolsTestWith("kind", "Ball")}) << kToolsKind.arg("2", "Ball");
    QTest::newRow("kind missing") << ToolsTestTable({ToolsTestWith("kind", gone)}) << kToolsKind.arg("1", "");
    QTest::newRow("kind a number") << ToolsTestTable({ToolsTestWith("kind", 2)}) << kToolsKind.arg("1", "");
    // A refused kind is quoted up to 32 characters, so a long value from the file cannot swell the
    // sentence.
    QTest::newRow("kind of forty characters")
        << ToolsTestTable({ToolsTestWith("kind", QString(40, 'k'))}) << kToolsKind.arg("1", QString(32, 'k'));
    // The four bytes make one character that QString stores as two units. The expected quote has
    // 31 letters and that character, 32 characters in 33 units; a cut after 32 units would leave
    // half of it.
    QTest::newRow("kind cut between characters, not halves")
        << ToolsTestTable({ToolsTestWith("kind", QString(31, 'k') + QString::fromUtf8("\xF0\x9F\x94\xA9") + "k")})
        << kToolsKind.arg("1", QString(31, 'k') + QString::fromUtf8("\xF0\x9F\x94\xA9"));
  }

  void ReadsOrRefusesTheTable() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    const QList<Cam::Tool> before = Cam::StarterTools();
    // The list starts with the starter tools to show both outcomes: a refusal leaves them in
    // place, even when a good tool came before the bad one, and a successful read replaces them.
    // The empty list therefore has to bring the size from three to zero.
    QList<Cam::Tool> tools = before;
    QString why = QStringLiteral("earlier");
    const bool read = Cam::ToolsFromJson(json, tools, why);
    if (!reason.isEmpty()) {
      QVERIFY(!read);
      QCOMPARE(why, reason);
      QCOMPARE(tools.size(), before.size());
      QCOMPARE(tools.at(1).kind, Cam::ToolKind::Ball);
      return;
    }
    QVERIFY(read);
    QCOMPARE(tools.size(), json.value("tools").toArray().size());
  }

  void TakesTheNumbersAsRead() {
    QJsonObject drill = ToolsTestWith("kind", "drill");
    // Whole-number fields drop their fraction and do not round: 2.7 becomes 2, 3.9 becomes 3 and
    // 1500.5 becomes 1500. The diameter keeps its fraction, and a member the table does not know
    // is passed over.
    drill.insert("number", 2.7);
    drill.insert("flutes", 3.9);
    drill.insert("spindleRpm", 1500.5);
    drill.insert("diameterMm", 3.175);
    drill.insert("note", "not read");
    QJsonObject twin = ToolsTestWith("kind", "ball");
    twin.insert("number", 2);
    QList<Cam::Tool> tools;
    QString why;
    QVERIFY(Cam::ToolsFromJson(ToolsTestTable({drill, twin}), tools, why));
    QCOMPARE(tools.size(), 2);
    QCOMPARE(tools.at(0).number, 2);
    QCOMPARE(tools.at(0).kind, Cam::ToolKind::Drill);
    QCOMPARE(tools.at(0).flutes, 3);
    QCOMPARE(tools.at(0).spindleRpm, 1500);
    QCOMPARE(tools.at(0).diameterMm, 3.175);
    // Two tools of one number are both kept, in the file's order.
    QCOMPARE(tools.at(1).number, 2);
    QCOMPARE(tools.at(1).kind, Cam::ToolKind::Ball);
  }

  void WritesTheStarterTableAndReadsItBack() {
    const QList<Cam::Tool> starter = Cam::StarterTools();
    const QJsonObject json = Cam::ToolsToJson(starter);
    // QJsonObject keeps its keys sorted, so the compact text is the same on every run and can be
    // compared byte for byte.
    QCOMPARE(QJsonDocument(json).toJson(QJsonDocument::Compact),
             QByteArray("{\"tools\":["
                        "{\"diameterMm\":6,\"feedMmPerMin\":600,\"flutes\":2,\"kind\":\"end mill\",\"number\":1,"
                        "\"plungeMmPerMin\":200,\"spindleRpm\":12000},"
                        "{\"diameterMm\":3,\"feedMmPerMin\":400,\"flutes\":2,\"kind\":\"ball\",\"number\":2,"
                        "\"plungeMmPerMin\":150,\"spindleRpm\":16000},"
                        "{\"diameterMm\":5,\"feedMmPerMin\":150,\"flutes\":2,\"kind\":\"drill\",\"number\":3,"
                        "\"plungeMmPerMin\":150,\"spindleRpm\":3000}]}"));
    QList<Cam::Tool> back;
    QString why;
    // The way back goes through indented text and the parser, not the object in memory, so it
    // covers what a file would hold. Every figure in the starter table is a whole number, so
    // comparing the doubles exactly is sound.
    QVERIFY(Cam::ToolsFromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object(), back, why));
    QCOMPARE(back.size(), starter.size());
    for (qsizetype i = 0; i < starter.size(); ++i) {
      const Cam::Tool& a = starter.at(i);
      const Cam::Tool& b = back.at(i);
      QVERIFY(a.number == b.number && a.kind == b.kind && a.diameterMm == b.diameterMm && a.flutes == b.flutes &&
              a.feedMmPerMin == b.feedMmPerMin && a.plungeMmPerMin == b.plungeMmPerMin &&
              a.spindleRpm == b.spindleRpm);
    }
  }

  void NumbersANewToolByTheLowestGap_data() {
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("next");
    QTest::newRow("none") << QList<int>{} << 1;
    QTest::newRow("2 and 3") << QList<int>{2, 3} << 1;
    QTest::newRow("1, 2, 3") << QList<int>{1, 2, 3} << 4;
    // The order of the list does not matter. One more than the count would be 4, which is taken;
    // the gap is 3.
    QTest::newRow("1, 2, 4") << QList<int>{4, 1, 2} << 3;
    // A twin fills its place only once. One more than the highest would be 1000, which the reader
    // refuses, so the gap at 3 is the answer.
    QTest::newRow("twins and a far one") << QList<int>{1, 1, 999, 2} << 3;
  }

  void NumbersANewToolByTheLowestGap() {
    QFETCH(QList<int>, numbers);
    QFETCH(int, next);
    QList<Cam::Tool> tools;
    for (int n : numbers) tools.append(ToolsTestTool(n));
    QCOMPARE(Cam::NextToolNumber(tools), next);
  }

  // A job's depths read to the figures of the margin and the tool beside them: the
  // same millimetre is one text wherever the dock says it, in every system.
  void LengthsReadAsSizes_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("texts");  // LengthText of 11, -1 and 1200.25 mm, SizeText of 1 mm
    QTest::newRow("millimetres") << int(Figures::System::Millimetres)
                                 << QStringList{"11 mm", "-1 mm", "1200.25 mm", "1 mm"};
    QTest::newRow("inches") << int(Figures::System::Inches)
                            << QStringList{"0.4331 in", "-0.0394 in", "47.25 in", "0.0394 in"};
    // Metres stop at the third decimal, a whole millimetre: 1200.25 mm reads 1.200 m.
    QTest::newRow("metres") << int(Figures::System::Metres)
                            << QStringList{"0.011 m", "-0.001 m", "1.200 m", "0.001 m"};
  }
  void LengthsReadAsSizes() {
    QFETCH(int, system);
    QFETCH(QStringList, texts);
    // A copy taken before the change. QCOMPARE returns from the method when it fails, so the
    // guard, not a last statement, has to restore the setting.
    const Figures::Setting was = Figures::Now();
    Figures::Now().system = Figures::System(system);
    const auto back = qScopeGuard([was] { Figures::Now() = was; });
    QCOMPARE((QStringList{Cam::LengthText(11), Cam::LengthText(-1), Cam::LengthText(1200.25), Cam::SizeText(1)}),
             texts);
  }

  // Converted, a length reads to four figures but never finer than the machine's last
  // place in that unit, a ten-thousandth of an inch; a round millimetre figure the job
  // chose reads to two figures with the millimetres it stands for.
  void ALengthGoesNoFinerThanTheMachine_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("mm");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("text");
    const int in = int(Figures::System::Inches);
    // 2.5 / 25.4 is 0.098425. Four figures would give 0.09843, but the fourth decimal is the
    // limit, so it reads 0.0984.
    QTest::newRow("a step") << in << 2.5 << false << "0.0984 in";
    QTest::newRow("a depth under zero") << in << -1.0 << false << "-0.0394 in";
    QTest::newRow("a level") << in << 11.0 << false << "0.4331 in";
    QTest::newRow("a long travel") << in << 1200.25 << false << "47.25 in";
    QTest::newRow("an inch") << in << 25.4 << false << "1 in";
    QTest::newRow("a hundredth of a millimetre") << in << 0.01 << false << "0.0004 in";
    // 0.001 mm is about 0.00004 in, which rounds to nothing at four decimals and reads as a plain
    // 0.
    QTest::newRow("past the last place") << in << 0.001 << false << "0 in";
    // A chosen figure is not held to four decimals: it reads 0.03937 and names its millimetres.
    QTest::newRow("a margin of 1 mm") << in << 1.0 << true << "0.03937 in (1 mm)";
    // 1.27 mm is exactly 0.05 in, so no millimetres are added.
    QTest::newRow("a margin typed in inches") << in << 1.27 << true << "0.05 in";
    QTest::newRow("a margin in millimetres") << int(Figures::System::Millimetres) << 1.0 << true << "1 mm";
  }
  void ALengthGoesNoFinerThanTheMachine() {
    QFETCH(int, system);
    QFETCH(double, mm);
    QFETCH(bool, chosen);
    QFETCH(QString, text);
    const Figures::Setting was = Figures::Now();
    Figures::Now().system = Figures::System(system);
    const auto back = qScopeGuard([was] { Figures::Now() = was; });
    // The flag picks the function under test: a figure the job chose goes through
    // FigureLengthChosen, any other length through LengthText.
    QCOMPARE(chosen ? FigureLengthChosen(mm) : Cam::LengthText(mm), text);
  }

  // A tool is named by the size it is sold as in every unit system: a metric cutter by
  // its millimetres, never converted to a size no catalogue lists; shown in inches, an
  // inch cutter by its inches.
  void AToolKeepsTheSizeItIsSoldAs_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("mm");
    QTest::addColumn<QString>("label");
    const int in = int(Figures::System::Inches);
    const int mm = int(Figures::System::Millimetres);
    QTest::newRow("6 mm in inches") << in << 6.0 << "T1 6 mm end mill";
    // 3.175 / 25.4 is exactly 0.125, so this counts as an inch size. The 6 mm of the row before
    // would be 0.23622 in and stays metric.
    QTest::newRow("3.175 mm in inches") << in << 3.175 << "T1 0.125 in end mill";
    QTest::newRow("a quarter inch in inches") << in << 6.35 << "T1 0.25 in end mill";
    QTest::newRow("an odd size in inches") << in << 1.23456789 << "T1 1.23457 mm end mill";
    QTest::newRow("a quarter inch in millimetres") << mm << 6.35 << "T1 6.35 mm end mill";
  }
  void AToolKeepsTheSizeItIsSoldAs() {
    QFETCH(int, system);
    QFETCH(double, mm);
    QFETCH(QString, label);
    const Figures::Setting was = Figures::Now();
    Figures::Now().system = Figures::System(system);
    const auto back = qScopeGuard([was] { Figures::Now() = was; });
    // The first starter tool supplies the T1 and the end mill of every expected label; only its
    // diameter changes.
    Cam::Tool tool = Cam::StarterTools().at(0);
    tool.diameterMm = mm;
    QCOMPARE(Cam::ToolLabel(tool), label);
  }

  void LabelsAndFigures() {
    QList<Cam::Tool> starter = Cam::StarterTools();
    QCOMPARE(Cam::ToolLabel(starter.at(0)), QStringLiteral("T1 6 mm end mill"));
    Cam::Tool tool = starter.at(1);
    tool.number = 12;
    tool.diameterMm = 3.175;
    // This label holds only while millimetres are set. With inches left over from another test the
    // same cutter would read 0.125 in.
    QCOMPARE(Cam::ToolLabel(tool), QStringLiteral("T12 3.175 mm ball"));
    tool.diameterMm = 1.23456789;
    // The diameter is written to six figures, so 1.23456789 reads 1.23457.
    QCOMPARE(Cam::ToolLabel(tool), QStringLiteral("T12 1.23457 mm ball"));

    // A value outside the enumeration has an empty name, not that of some other kind.
    QCOMPARE(Cam::KindName(Cam::ToolKind(7)), QString());
    Cam::ToolKind kind = Cam::ToolKind::Ball;
    QVERIFY(!Cam::KindFromName(QStringLiteral("End Mill"), kind));
    // An unknown name leaves the caller's kind as it was, so the result has to be checked before
    // the kind is used.
    QCOMPARE(kind, Cam::ToolKind::Ball);
    QVERIFY(Cam::KindFromName(QStringLiteral("drill"), kind));
    QCOMPARE(kind, Cam::ToolKind::Drill);

    const Cam::Tool mill = starter.at(0);
    // Feed over spindle speed times flutes: 600 / (12000 * 2) is 0.025 mm for each tooth.
    QCOMPARE(Cam::ChipLoadMm(mill), 600.0 / (12000.0 * 2.0));
    // The circumference times the speed, in metres: pi * 6 * 12000 / 1000 is about 226.19. The
    // small allowance covers rounding that depends on the order of the multiplications.
    QVERIFY(std::fabs(Cam::SurfaceSpeedMPerMin(mill) - 226.19467105846511) < 1e-12);
    Cam::Tool bare = mill;
    // No flutes or no spindle speed would make the divisor zero. The chip load is then expected to
    // be 0, not infinity.
    bare.flutes = 0;
    QCOMPARE(Cam::ChipLoadMm(bare), 0.0);
    bare.flutes = 2;
    bare.spindleRpm = 0;
    QCOMPARE(Cam::ChipLoadMm(bare), 0.0);
    QCOMPARE(Cam::SurfaceSpeedMPerMin(bare), 0.0);
  }
};

KESK_TEST(CamToolsTest)
#include "CamToolsTest.moc"

#include "KeskTest.h"

#include "forms/BodyNumbers.h"
#include "partfacts/PartSession.h"

#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace {

QStringList BodyNumbersIds(const BodyNumbers& form) {
  QStringList ids;
  for (const BodyNumbers::Row& row : form.rows) ids << KeskTest::HandIdOf(row.box);
  return ids;
}

}  // namespace

class BodyNumbersTest : public QObject {
  Q_OBJECT

 private slots:
  void BoxRowsAndNode() {
    const QJsonObject start{
        {"sizeMm", QJsonArray{40, 30, 20}}, {"atMm", QJsonArray{0, 0, 0}}, {"colour", "red"}};
    BodyNumbers form("Box", start, nullptr);
    QCOMPARE(form.windowTitle(), QString("New Box"));
    QCOMPARE(BodyNumbersIds(form), (QStringList{"new-body.sizemm-1", "new-body.sizemm-2", "new-body.sizemm-3",
                                                "new-body.atmm-1", "new-body.atmm-2", "new-body.atmm-3"}));
    QCOMPARE(
        form.Node(),
        (QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{40, 30, 20}}, {"atMm", QJsonArray{0, 0, 0}}}));
    const QStringList said = form.Said();
    QCOMPARE(said.size(), 6);
    QCOMPARE(said.first(), QString("sizeMm[0]\t40.000 mm"));
    form.show();
    form.SayWhy("too small to build");
    QCOMPARE(form.Said().size(), 7);
    QCOMPARE(form.Said().last(), QString("refused\ttoo small to build"));
    form.SayWhy(QString());
    QVERIFY(form.reasonLine->isHidden());
    QCOMPARE(form.Said().size(), 6);
  }

  // A whole number has no decimals and is clamped to its range; a missing one starts at
  // the range's floor.
  void PrismSides_data() {
    QTest::addColumn<QJsonObject>("start");
    QTest::addColumn<QString>("line");
    QTest::newRow("too many") << QJsonObject{{"sidesCount", 100}} << "sidesCount\t64";
    QTest::newRow("six") << QJsonObject{{"sidesCount", 6}} << "sidesCount\t6";
    QTest::newRow("missing") << QJsonObject() << "sidesCount\t3";
  }

  void PrismSides() {
    QFETCH(QJsonObject, start);
    QFETCH(QString, line);
    BodyNumbers form("prism", start, nullptr);
    QCOMPARE(form.rows.first().member, QString("sidesCount"));
    QCOMPARE(form.rows.first().box->decimals(), 0);
    QCOMPARE(form.rows.first().box->suffix(), QString());
    QCOMPARE(form.Said().first(), line);
    QVERIFY(form.Node().value("sidesCount").isDouble());
  }

  // Members the starting node leaves out get one box each, raised to the range's floor
  // where 0 lies below it, and are written as plain numbers.
  void MissingMembersAreOneNumberEach() {
    BodyNumbers form("Revolve", QJsonObject(), nullptr);
    QCOMPARE(BodyNumbersIds(form), (QStringList{"new-body.profilemm", "new-body.angledeg", "new-body.atmm"}));
    QCOMPARE(form.Node(),
             (QJsonObject{{"kind", "revolve"}, {"profileMm", 0}, {"angleDeg", 0.01}, {"atMm", 0}}));
    QCOMPARE(form.Said(), (QStringList{"profileMm\t0.000 mm", "angleDeg\t0.010 deg", "atMm\t0.000 mm"}));
  }

  // Each number reads a figure typed with a unit of its kind; a unit of another kind, or
  // any unit after a count, is refused on the form's line naming the number, and the box
  // keeps what it held.
  void NumbersReadATypedUnit_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("read");
    QTest::addColumn<QString>("said");  // the form's line, or empty
    QTest::newRow("count bare") << "prism" << "new-body.sidescount" << "8" << 8.0 << "";
    QTest::newRow("count with a unit") << "prism" << "new-body.sidescount" << "8 mm" << 6.0
                                       << "sidesCount  \"8 mm\" is in mm, and this box takes a plain number";
    QTest::newRow("angle in radians") << "revolve" << "new-body.angledeg" << "0.5 rad" << 28.648 << "";
    QTest::newRow("angle as a length")
        << "revolve" << "new-body.angledeg" << "4 mm" << 90.0
        << "angleDeg  \"4 mm\" is a length, and this box takes an angle (\u00B0, rad)";
    QTest::newRow("length in inches") << "box" << "new-body.sizemm-1" << "2 in" << 50.8 << "";
    QTest::newRow("length as an angle")
        << "box" << "new-body.sizemm-2" << "5 deg" << 30.0
        << "sizeMm[1]  \"5 deg\" is an angle, and this box takes a length (mm, cm, m, in, ft)";
  }
  void NumbersReadATypedUnit() {
    QFETCH(QString, kind);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(double, read);
    QFETCH(QString, said);
    const QJsonObject start{{"sizeMm", QJsonArray{40, 30, 20}}, {"sidesCount", 6}, {"angleDeg", 90}};
    BodyNumbers form(kind, start, nullptr);
    QDoubleSpinBox* field = nullptr;
    for (const BodyNumbers::Row& row : form.rows)
      if (KeskTest::HandIdOf(row.box) == box) field = row.box;
    QVERIFY(field);
    field->selectAll();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    // The box keeps the figure at full precision; its places show it to a thousandth.
    QCOMPARE(QString::number(field->value(), 'f', 3), QString::number(read, 'f', 3));
    QCOMPARE(form.reasonLine->text(), said);
  }

  // The form's line says what is wrong with the numbers while it is so: a good figure
  // typed takes the sentence away, and a bad one brings the sentence of that figure.
  void TheLineFollowsTheFigures_data() {
    QTest::addColumn<QJsonObject>("start");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("refusedBy");  // typed then Return; empty: a placement failed first
    QTest::addColumn<QString>("said");
    const QString tooSmall =
        "too small to build: 0.000 mm across, and a body is 0.01 mm at least; drag farther, or zoom in";
    const QJsonObject good{{"sizeMm", QJsonArray{40, 30, 20}}, {"atMm", QJsonArray{0, 0, 0}}};
    QTest::newRow("a placement refused for a flat box")
        << QJsonObject{{"sizeMm", QJsonArray{40, 30, 0}}, {"atMm", QJsonArray{0, 0, 0}}} << "new-body.sizemm-3"
        << "" << tooSmall;
    QTest::newRow("a figure of another kind") << good << "new-body.sizemm-2" << "5 deg"
                                              << "sizeMm[1]  \"5 deg\" is an angle, and this box takes a length "
                                                 "(mm, cm, m, in, ft)";
    QTest::newRow("a figure past the range") << good << "new-body.sizemm-1" << "20000"
                                             << "sizeMm[0]  \"20000\" is outside what this box takes, 0 mm to "
                                                "10000 mm";
  }
  void TheLineFollowsTheFigures() {
    QFETCH(QJsonObject, start);
    QFETCH(QString, box);
    QFETCH(QString, refusedBy);
    QFETCH(QString, said);
    BodyNumbers form("box", start, nullptr);
    form.show();
    QDoubleSpinBox* field = nullptr;
    for (const BodyNumbers::Row& row : form.rows)
      if (KeskTest::HandIdOf(row.box) == box) field = row.box;
    QVERIFY(field);
    const auto type = [field](const QString& text, bool finish) {
      field->selectAll();
      QTest::keyClicks(field, text);
      if (finish) QTest::keyClick(field, Qt::Key_Return);
    };
    if (refusedBy.isEmpty())
      form.SayWhy(WhyMembersRefused(form.Node()));  // as the window does when Place is refused
    else
      type(refusedBy, true);
    QCOMPARE(form.reasonLine->text(), said);
    QVERIFY(form.reasonLine->isVisible());
    // The line follows the figures as they are typed (Return would place the body).
    type("25", false);
    QVERIFY(form.reasonLine->isHidden());
    QCOMPARE(form.Said().size(), 6);
    type("0", false);
    QCOMPARE(form.reasonLine->text(),
             QString("too small to build: 0.000 mm across, and a body is 0.01 mm at least; drag farther, or zoom in"));
    QVERIFY(form.reasonLine->isVisible());
    type("12", false);
    QVERIFY(form.reasonLine->isHidden());
  }

  // A reason that is not about the numbers (the part session ended) stays while they
  // are typed, as typing does not mend it.
  void AReasonPastTheNumbersStays() {
    BodyNumbers form("box", QJsonObject{{"sizeMm", QJsonArray{40, 30, 20}}, {"atMm", QJsonArray{0, 0, 0}}}, nullptr);
    form.show();
    form.SayWhy("The part session ended.");
    QDoubleSpinBox* field = form.rows.first().box;
    field->selectAll();
    QTest::keyClicks(field, "0");
    QCOMPARE(form.reasonLine->text(),
             QString("too small to build: 0.000 mm across, and a body is 0.01 mm at least; drag farther, or zoom in"));
    QTest::keyClicks(field, "8");
    QCOMPARE(form.reasonLine->text(), QString("The part session ended."));
    QVERIFY(form.reasonLine->isVisible());
  }

  void UnknownKindHasOnlyItsPlace() {
    BodyNumbers form("gear", QJsonObject{{"atMm", QJsonArray{1, 2, 3}}}, nullptr);
    QCOMPARE(form.Node(), (QJsonObject{{"kind", "gear"}, {"atMm", QJsonArray{1, 2, 3}}}));
  }
};

KESK_TEST(BodyNumbersTest)
#include "BodyNumbersTest.moc"

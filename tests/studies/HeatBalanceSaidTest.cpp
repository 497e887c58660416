#include "KeskTest.h"

#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "records/StudyReportContent.h"
#include "records/ThermalRecord.h"
#include "sheets/ThermalSheet.h"
#include "studies/ResultPanel.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject Plate() {
  QFile file(QStringLiteral(KESK_FIXTURES "/studies/plate.cadthermal.json"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the plate's heat record is missing");
  return QJsonDocument::fromJson(file.readAll()).object();
}

// The text after "label  " of the first line that starts with it, or "<none>".
QString After(const QStringList& lines, const QString& label) {
  for (const QString& line : lines)
    if (line.startsWith(label + QStringLiteral("  "))) return line.mid(label.size() + 2);
  return QStringLiteral("<none>");
}

QString ReportValue(const StudyReportSheet& sheet, const QString& title, const QString& label) {
  for (const ReportSection& section : sheet.sections)
    if (section.title == title)
      for (const ReportRow& row : section.rows)
        if (row.label == label) return row.value;
  return QStringLiteral("<none>");
}

}  // namespace

class HeatBalanceSaidTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  // Wherever the window gives a heat study's balance, it says it in the same words: an
  // error its rounding makes nought as nought within the tolerance, with the tolerance
  // beside it, never a bare "0 W"; one beyond it as how far in and out differ, the same
  // figure on every line that says it did not settle. The report says a balance that
  // holds as its stress report says the force balance, a share of what flows; one that
  // does not hold, or a study in time, in the window's words.
  void EveryPlaceSaysTheBalanceAlike_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("unsettled");
    QTest::addColumn<QString>("reported");
    const QString share = QStringLiteral("balanced to within 0.01 %");
    const QJsonObject plate = Plate();
    const QString held = QStringLiteral("0 W within tolerance (0.001012 W allowed)");
    const auto off = [&plate](double w) {
      QJsonObject json = plate;
      json["balanceOffW"] = w;
      return json;
    };
    QTest::newRow("a balance that holds") << off(0) << held << QString() << share;
    QTest::newRow("the solver's rounding") << off(2.664e-8) << held << QString() << share;
    QTest::newRow("within, finer than the loads' places")
        << off(0.0009) << "in and out differ by 0.0009 W, within the 0.001012 W allowed" << QString() << share;
    QTest::newRow("beyond") << off(1.667) << "in and out differ by 1.667 W, more than the 0.001012 W allowed"
                            << "1.667 W" << "in and out differ by 1.667 W, more than the 0.001012 W allowed";
    QTest::newRow("just beyond, finer than the tolerance's places")
        << off(0.00102) << "in and out differ by 0.00102 W, more than the 0.001012 W allowed" << "0.00102 W"
        << "in and out differ by 0.00102 W, more than the 0.001012 W allowed";
    QTest::newRow("more out than in") << off(-0.25) << "in and out differ by 0.25 W, more than the 0.001012 W allowed"
                                      << "0.25 W" << "in and out differ by 0.25 W, more than the 0.001012 W allowed";
    // A study in time stores heat and has no tolerance: how far in and out differ, to
    // four figures, where the places of the loads made it a bare "0 W".
    QJsonObject transient = off(0.00012);
    transient["transient"] = QJsonObject{{"seconds", 60}, {"stepSeconds", 0.5}, {"initialC", 20}};
    QTest::newRow("a study in time") << transient << "in and out differ by 0.00012 W" << QString()
                                     << "in and out differ by 0.00012 W";
  }
  void EveryPlaceSaysTheBalanceAlike() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, balance);
    QFETCH(QString, unsettled);
    QFETCH(QString, reported);
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(json, record, why), qPrintable(why));

    ResultPanel summary(nullptr);
    summary.ShowThermal(record);
    const QStringList summarySaid = summary.WhatItSays();
    QCOMPARE(After(summarySaid, QStringLiteral("Heat Balance Error")), balance);

    ThermalSheet sheet(nullptr);
    sheet.Show(record, FieldRecord(), QString());
    const QStringList sheetSaid = sheet.WhatItSays().split(u'\n');
    QCOMPARE(After(sheetSaid, QStringLiteral("Heat Balance Error")), balance);

    StudyReportSheet report;
    QVERIFY2(ThermalReportFrom(json, QJsonDocument(json).toJson(), QStringLiteral("/p/plate.cadthermal.json"),
                               ReportTemplate{}, QStringLiteral("2026-12-17"), report, why),
             qPrintable(why));
    QCOMPARE(ReportValue(report, QStringLiteral("Results"), QStringLiteral("Heat balance")), reported);

    // The lines that say the temperatures did not settle give the one figure the balance gives.
    const QString solved = After(sheetSaid, QStringLiteral("Solved"));
    if (unsettled.isEmpty()) {
      QVERIFY2(!summarySaid.join(u'\n').contains(QStringLiteral("Not settled")), qPrintable(summarySaid.join(u'\n')));
      QVERIFY2(!solved.contains(QStringLiteral("not settled")), qPrintable(solved));
      return;
    }
    const QString differ = QStringLiteral("heat in and out differ by %1").arg(unsettled);
    QVERIFY2(summarySaid.contains(QStringLiteral("Not settled: ") + differ), qPrintable(summarySaid.join(u'\n')));
    QVERIFY2(solved.endsWith(QStringLiteral("not settled: ") + differ), qPrintable(solved));
    QCOMPARE(ThermalNotSettledWhy(record),
             QStringLiteral("Heat in and out differ by more than the 0.001012 W allowed, so these temperatures are "
                            "not a settled solution."));
  }
};

KESK_TEST(HeatBalanceSaidTest)

#include "HeatBalanceSaidTest.moc"

#include "KeskTest.h"

#include "../records/RecordTestKit.h"
#include "common/Figures.h"
#include "records/CadCamRecord.h"
#include "records/CadSectionRecord.h"
#include "records/MeasureRecord.h"
#include "records/VideoRecords.h"
#include "sheets/CadCamSheet.h"
#include "sheets/CadSectionPage.h"
#include "sheets/MeasureSheet.h"
#include "sheets/VideoCutSheet.h"
#include "sheets/VideoStillSheet.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using RecordTestKit::With;

namespace {

// What one record sheet said of a record, and the lines its "This window adds" block drew.
struct SheetSaid {
  QStringList lines;
  QStringList adds;
};

template <typename Record, typename Page, typename Reader, typename Lines, typename... Extra>
SheetSaid ShownOn(const QString& fixture, const std::function<QJsonObject(QJsonObject)>& change, Reader read,
                  Lines qualifications, Extra... extra) {
  Record record;
  QString why;
  if (!read(change(RecordTestKit::Fixture(fixture)), record, why)) qFatal("refused: %s", qPrintable(why));
  Page page(nullptr);
  page.Show(record, extra...);
  SheetSaid said;
  said.lines = page.WhatItSays().split(u'\n');
  const qsizetype at = said.lines.indexOf(QStringLiteral("This window adds"));
  if (at >= 0) said.adds = said.lines.mid(at + 1, qualifications(record).size());
  return said;
}

using Shown = std::function<SheetSaid()>;

QJsonObject Odd(QJsonObject json) { return With(json, "odd", 1); }

}  // namespace

Q_DECLARE_METATYPE(Shown)

class QualificationNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  // Every record sheet's "This window adds" rows name the rows they qualify by the labels
  // the page shows them under, never by the record's member names; the members no row
  // draws are still listed by their names.
  void AddedRowsNameTheRowsByTheirLabels_data() {
    QTest::addColumn<Shown>("shown");
    const auto section = [](std::function<QJsonObject(QJsonObject)> change) {
      return Shown([change] {
        return ShownOn<CadSectionRecord, CadSectionPage>(QStringLiteral("shaft.cadsection.json"), change,
                                                         ReadCadSectionRecord, CadSectionQualifications, QString());
      });
    };
    const auto measure = [](std::function<QJsonObject(QJsonObject)> change) {
      return Shown([change] {
        return ShownOn<RuzEzidoraRecord, MeasureSheet>(QStringLiteral("bracket.ruzezidora.json"), change,
                                                       ReadRuzEzidoraRecord, MeasureQualifications);
      });
    };
    const auto still = [](std::function<QJsonObject(QJsonObject)> change) {
      return Shown([change] {
        return ShownOn<VideoStillRecord, VideoStillSheet>(QStringLiteral("pump.videostill.json"), change,
                                                          ReadVideoStillRecord, VideoStillQualifications);
      });
    };
    const auto cut = [](std::function<QJsonObject(QJsonObject)> change) {
      return Shown([change] {
        return ShownOn<VideoCutRecord, VideoCutSheet>(QStringLiteral("pump.videocut.json"), change,
                                                      ReadVideoCutRecord, VideoCutQualifications);
      });
    };
    const auto cam = [](std::function<QJsonObject(QJsonObject)> change) {
      return Shown([change] {
        return ShownOn<CadCamRecord, CadCamSheet>(QStringLiteral("plate.cadcam.json"), change, ReadCadCamRecord,
                                                  CadCamQualifications);
      });
    };
    const auto loop = [](double mm) { return QJsonObject{{"closed", true}, {"lengthMm", mm}, {"outlinePoints", 8}}; };
    QTest::newRow("section") << section(Odd);
    QTest::newRow("section on a face, open") << section([](QJsonObject json) {
      return Odd(With(With(json, "areaMm2", QJsonValue::Null), "onTheBoundary", true));
    });
    QTest::newRow("section of three loops") << section([loop](QJsonObject json) {
      return Odd(With(json, "loops", QJsonArray{loop(30), loop(12.5), loop(4)}));
    });
    QTest::newRow("measure") << measure(Odd);
    QTest::newRow("measure relocated") << measure([](QJsonObject json) { return Odd(With(json, "relocated", true)); });
    QTest::newRow("still") << still(Odd);
    QTest::newRow("still unsized") << still([](QJsonObject json) {
      return Odd(With(json, "output.width", QJsonValue::Null));
    });
    QTest::newRow("cut") << cut(Odd);
    QTest::newRow("milling") << cam(Odd);
  }
  void AddedRowsNameTheRowsByTheirLabels() {
    QFETCH(Shown, shown);
    const SheetSaid said = shown();
    QVERIFY(!said.adds.isEmpty());
    // A member's name: a word with a capital inside it, a path with a point, an array's brackets.
    const QRegularExpression key(QStringLiteral("\\b[a-z]+[A-Z]\\w*|\\w\\.\\w|\\[\\]"));
    for (const QString& add : said.adds) {
      QString named = add.section(QStringLiteral("  "), 2);
      QVERIFY2(!named.isEmpty(), qPrintable(add));
      QVERIFY2(!key.match(named).hasMatch(), qPrintable(add));
      // Each row named is one the page holds: a row by its label, a block by its heading;
      // a run of rows by its first and its last. A sheet may point to them in words, "see
      // Step down and Deepest step below".
      QString between = QStringLiteral(", | to ");
      if (named.startsWith(QStringLiteral("see ")) && named.endsWith(QStringLiteral(" below"))) {
        named = named.mid(4).chopped(6);
        between += QStringLiteral("| and ");
      }
      for (const QString& label : named.split(QRegularExpression(between))) {
        const bool found = std::any_of(said.lines.begin(), said.lines.end(), [&label](const QString& line) {
          return line == label || line.startsWith(label + QStringLiteral("  "));
        });
        QVERIFY2(found, qPrintable(QStringLiteral("%1 (in \"%2\")").arg(label, add)));
      }
    }
    QVERIFY2(said.lines.contains(QStringLiteral("Not Shown  odd")), qPrintable(said.lines.join(u'\n')));
  }
};

KESK_TEST(QualificationNamesTest)

#include "QualificationNamesTest.moc"

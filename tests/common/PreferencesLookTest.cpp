/*
 * Checks how the text stored under the "display/" keys becomes the look member of a store, and how
 * a look is written back. Most cases are table rows that store one text, call ReadLook() and
 * compare one field through FieldText(). The default look, a whole look passed to SetLook() and
 * the sample count at program start have functions of their own. That last one works on the store
 * shared by the process, not on the private one that the fixture opens and closes.
 */
#include "KeskTest.h"

#include "PreferencesFixture.h"
#include "common/Preferences.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One field of a look as text, so that a table can name what it expects.
QString FieldText(const ViewLook& l, const QString& field) {
  // A field name that matches no branch falls through to a text that no row expects, so a misspelt
  // row fails.
  if (field == "gradient") return l.gradient ? "true" : "false";
  // QColor::name() gives "#rrggbb" in lower case without alpha, so expected colours have to be
  // spelt that way.
  if (field == "top") return l.top.name();
  if (field == "bottom") return l.bottom.name();
  if (field == "edge") return l.edge.name();
  if (field == "edgeWidth") return QString::number(l.edgeWidth);
  if (field == "selected") return l.selected.name();
  if (field == "preselected") return l.preselected.name();
  if (field == "node") return l.node.name();
  if (field == "samples") return QString::number(l.samples);
  // "scale/" is six characters long, so mid(6) turns "scale/temperature" into "temperature". A
  // kind missing from the map reads as an empty string.
  if (field.startsWith("scale/")) return l.scale.value(field.mid(6));
  return "no such field";
}

}  // namespace

class PreferencesLookTest : public QObject, public PreferencesFixture {
  Q_OBJECT

 private slots:
  // Qt Test calls init() and cleanup() around each data row as well, so no row sees what another
  // one stored. When QVERIFY fails here the test body is not run, and prefs is never used while
  // null.
  void init() { QVERIFY(OpenFreshStore()); }
  void cleanup() { CloseStore(); }

  void emptyStoreGivesTheDefaultLook() {
    // No ReadLook() call comes first: opening the store must already have filled the look.
    const ViewLook& l = prefs->look;
    QCOMPARE(l.gradient, true);
    QCOMPARE(l.top.name(), QString("#2f2f2f"));
    QCOMPARE(l.bottom.name(), QString("#151515"));
    QCOMPARE(l.edge.name(), QString("#202326"));
    QCOMPARE(l.edgeWidth, 1.25f);
    QCOMPARE(l.selected.name(), QString("#0070e0"));
    QCOMPARE(l.preselected.name(), QString("#8d9ecb"));
    QCOMPARE(l.node.name(), QString("#0070e0"));
    QCOMPARE(l.samples, 4);
    QCOMPARE(l.scale, (QMap<QString, QString>{{"stress", "engineering"},
                                              {"displacement", "engineering"},
                                              {"strain", "engineering"},
                                              {"temperature", "warm"}}));
    // The list is compared in order, unlike the map above, which sorts its keys.
    QCOMPARE(ViewLook::FieldKinds(), QStringList({"stress", "displacement", "strain", "temperature"}));
  }

  void storedLookIsReadWithinLimits_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Key and field differ here: the text under "background" ends up in the bool gradient.
    QTest::newRow("plain") << "background"
                           << "plain"
                           << "gradient"
                           << "false";
    QTest::newRow("Plain is a gradient") << "background"
                                         << "Plain"
                                         << "gradient"
                                         << "true";
    QTest::newRow("edge width low") << "edgeWidth"
                                    << "0.1"
                                    << "edgeWidth"
                                    << "0.5";
    QTest::newRow("edge width high") << "edgeWidth"
                                     << "9"
                                     << "edgeWidth"
                                     << "4";
    // A word converts to the number 0, which is then raised to the lower limit 0.5. The default of
    // 1.25 plays no part once something is stored.
    QTest::newRow("edge width word") << "edgeWidth"
                                     << "thin"
                                     << "edgeWidth"
                                     << "0.5";
    QTest::newRow("samples 3") << "samples"
                               << "3"
                               << "samples"
                               << "4";
    // Sample counts are not clamped: 16 gives the default 4, not the nearest allowed count 8. The
    // next row shows that 0 is a real choice and not a sign for "unset".
    QTest::newRow("samples 16") << "samples"
                                << "16"
                                << "samples"
                                << "4";
    QTest::newRow("samples 0") << "samples"
                               << "0"
                               << "samples"
                               << "0";
    QTest::newRow("samples 8") << "samples"
                               << "8"
                               << "samples"
                               << "8";
    // This exact colour is read as the default, whatever the case of its hex digits. The row "near
    // the legacy colour" is one step of blue away and is kept, so the match must stay exact.
    QTest::newRow("legacy selected") << "selected"
                                     << "#EBA30A"
                                     << "selected"
                                     << "#0070e0";
    QTest::newRow("legacy preselected") << "preselected"
                                        << "#d5b495"
                                        << "preselected"
                                        << "#8d9ecb";
    QTest::newRow("near the legacy colour") << "selected"
                                            << "#eba30b"
                                            << "selected"
                                            << "#eba30b";
    QTest::newRow("colour name") << "top"
                                 << "red"
                                 << "top"
                                 << "#ff0000";
    QTest::newRow("short hex") << "edge"
                               << "#abc"
                               << "edge"
                               << "#aabbcc";
    QTest::newRow("no colour") << "bottom"
                               << "dusk"
                               << "bottom"
                               << "#151515";
    QTest::newRow("node") << "node"
                          << "#102030"
                          << "node"
                          << "#102030";
    QTest::newRow("temperature engineering") << "scale/temperature"
                                             << "engineering"
                                             << "scale/temperature"
                                             << "engineering";
    // An unknown scale falls back to the default of its own kind: "warm" for temperature, but
    // "engineering" for stress, as the upper-case row shows.
    QTest::newRow("temperature unknown") << "scale/temperature"
                                         << "rainbow"
                                         << "scale/temperature"
                                         << "warm";
    QTest::newRow("stress warm") << "scale/stress"
                                 << "warm"
                                 << "scale/stress"
                                 << "warm";
    QTest::newRow("stress upper case") << "scale/stress"
                                       << "Warm"
                                       << "scale/stress"
                                       << "engineering";
  }
  void storedLookIsReadWithinLimits() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    prefs->Store().setValue("display/" + key, stored);
    // setValue() on the raw store goes past SetLook(), so the look has to be read again by hand.
    prefs->ReadLook();
    QCOMPARE(FieldText(prefs->look, field), expected);
  }

  void setLookStoresWhatItIsGivenAndReadsBackTheLimits() {
    ViewLook l = ViewLook::Defaults();
    l.gradient = false;
    // The alpha of 100 is lost on the way: 10, 20 and 30 are written as 0a, 14 and 1e, and the
    // colour comes back opaque.
    l.top = QColor(10, 20, 30, 100);
    l.samples = 3;
    l.edgeWidth = 2.5f;
    // One known kind, one unknown kind, and three kinds left out. The file must get "engineering"
    // for the missing stress and no key at all for pressure.
    l.scale = {{"temperature", "engineering"}, {"pressure", "warm"}};
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    prefs->SetLook(l);

    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toString(), QString("display"));
    QSettings file(File(), QSettings::IniFormat);
    QCOMPARE(file.value("display/background").toString(), QString("plain"));
    QCOMPARE(file.value("display/top").toString(), QString("#0a141e"));
    QCOMPARE(file.value("display/samples").toString(), QString("3"));
    QCOMPARE(file.value("display/edgeWidth").toString(), QString("2.5"));
    QCOMPARE(file.value("display/scale/temperature").toString(), QString("engineering"));
    QCOMPARE(file.value("display/scale/stress").toString(), QString("engineering"));
    QVERIFY(!file.contains("display/scale/pressure"));
    // The file holds 3 as given, while the look in memory has been through the reading limits and
    // holds 4. Limits belong to reading, so both values are right at once.
    QCOMPARE(prefs->look.samples, 4);
    QCOMPARE(prefs->look.gradient, false);
    QCOMPARE(prefs->look.top, QColor(10, 20, 30));
  }

  void samplesAtStart_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("samples");
    // The argument "--check" gives 4 samples even though the stored 8 is a valid count.
    QTest::newRow("check") << QStringList{"dazovived", "--nav", "kesk", "--check"} << "8" << 4;
    QTest::newRow("stored 8") << QStringList{"dazovived"} << "8" << 8;
    QTest::newRow("stored 5") << QStringList{"dazovived"} << "5" << 4;
    // The argument has to match as a whole: "x--check" only contains the switch, so the stored 2
    // is used.
    QTest::newRow("check as a value") << QStringList{"dazovived", "--open", "x--check"} << "2" << 2;
  }
  void samplesAtStart() {
    QFETCH(QStringList, args);
    QFETCH(QString, stored);
    QFETCH(int, samples);
    // SamplesAtStart() is static and is handed no store, so the value has to be placed in the
    // shared one.
    Preferences* shared = Preferences::The();
    shared->Store().setValue("display/samples", stored);
    shared->ReadLook();
    QList<QByteArray> bytes;
    QList<char*> argv;
    for (const QString& a : args) bytes << a.toUtf8();
    // The pointers lead into the arrays held by bytes, which must outlive the call below. The loop
    // takes references because data() of a copy would dangle as soon as the copy is gone.
    for (QByteArray& b : bytes) argv << b.data();
    QCOMPARE(Preferences::SamplesAtStart(int(argv.size()), argv.data()), samples);
  }
};

KESK_TEST(PreferencesLookTest)
#include "PreferencesLookTest.moc"

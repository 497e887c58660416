/*
 * Pins down how the readers of engine/InstallRecord.h turn JSON answers into plain records, and
 * how some of those records are shown as text. The reader tests share one path: JSON text is
 * parsed, handed to a Read function with a record and a reason string, and then the returned bool,
 * the reason and the fields are compared. Several tests put old values in the record first, so a
 * reader that fails to reset it is caught. A slot ending in _data supplies rows to the slot named
 * without that ending, which Qt Test runs once per row. The test class holds no fields, so nothing
 * carries over from one row or test to the next.
 */
#include "KeskTest.h"

#include "engine/InstallRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object and no
// error. A slip in a row's JSON therefore shows up as an unexpected refusal or as missing fields,
// not as a parse failure.
QJsonObject InstallRecordJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// A self check reply that reads whole, with one member replaced by the JSON text value,
// or taken out when value is empty, so that each row spoils it one member at a time.
QJsonObject InstallSelfCheckWith(const QString& member, const QString& value) {
  // The refusal rows count on these amounts: the single member of data is why they expect counts
  // of 1, the single check is why the summary row expects one row, and linux is the platform they
  // compare. Adding a member here means changing those columns too.
  QJsonObject reply = InstallRecordJson(
      "{\"generated\": \"2026-01-02T03:04:05Z\", \"kesk\": \"9.1\", \"build\": \"b7\","
      "\"machine\": {\"platform\": \"linux\"}, \"data\": {\"files\": 4},"
      "\"checks\": [{\"id\": \"disk\", \"state\": \"ok\"}], \"summary\": {\"ok\": 1}}");
  // This matters for the empty value, where nothing is put back; insert would replace an existing
  // member by itself.
  reply.remove(member);
  // The value is wrapped in a list so that a bare value such as 3 or null can be parsed as a
  // document, then taken back out as element 0. An empty value means absent, so a JSON empty
  // string has to be passed as two quote characters. Text that does not parse yields an undefined
  // element, and inserting that leaves the member out as well.
  if (!value.isEmpty()) reply.insert(member, QJsonDocument::fromJson(("[" + value + "]").toUtf8()).array().at(0));
  return reply;
}

}  // namespace

// Qt Test finds the tests through the meta-object, so each has to stay a private slot. Q_OBJECT in
// a .cpp file is also why the generated .moc is included at the end.
class InstallRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // Most rows are wrong in more than one way, and the reason expected shows which check comes
  // first: the list of checks, then the severity of each finding, then the machine block. The
  // empty reply lacks both checks and machine, yet the reason names the checks.
  void refusalsFollowTheReadingOrder_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing") << "{}" << "Doctor answered without a list of checks";
    QTest::newRow("checks not a list") << "{\"checks\":{},\"machine\":{}}"
                                       << "Doctor answered without a list of checks";
    // A severity of 3 counts as none because it is not a string. The reply has no machine block
    // either, so this row also holds the findings ahead of the machine.
    QTest::newRow("finding without severity")
        << "{\"checks\":[{\"id\":\"disk\",\"severity\":3}]}"
        << "Doctor sent a finding called disk with no severity, so nothing says whether it stops this install working";
    // The first finding has no id but does have a severity, so it passes. The 7 is what gets
    // refused: it has neither member, and "nothing" stands in for its id.
    QTest::newRow("nameless finding without severity")
        << "{\"checks\":[{\"severity\":\"info\"},7],\"machine\":{}}"
        << "Doctor sent a finding called nothing with no severity, so nothing says whether it stops this install "
           "working";
    QTest::newRow("no machine") << "{\"checks\":[],\"machine\":[]}"
                                << "Doctor answered without a machine block, which is the half of it a buyer on "
                                   "another architecture reads";
  }
  void refusalsFollowTheReadingOrder() {
    QFETCH(QString, reply);
    QFETCH(QString, reason);
    DoctorReport report;
    // Starts as true so that the last check proves the reader clears it on a refusal.
    report.read = true;
    QString why;
    QVERIFY(!ReadDoctorReport(QJsonDocument::fromJson(reply.toUtf8()).object(), report, why));
    QCOMPARE(why, reason);
    QVERIFY(!report.read);
  }

  void aWholeReplyIsReadAndWhatIsNotDrawnIsListed() {
    // Each oddity here has its own check below: a severity in the wrong case, fractional and
    // non-numeric amounts, an untidy engine path, a mixed list of architectures, and surplus
    // members at several depths.
    const QJsonObject reply = InstallRecordJson("{"
        "\"version\": \"1\", \"checks\": ["
        "{\"id\": \"gpu\", \"severity\": \"alert\", \"message\": \"m\", \"extra\": 1, \"zz\": 0},"
        "{\"id\": \"disk\", \"area\": \"data\", \"severity\": \"warn\", \"fix\": \"f\", \"path\": \"a//b/\", \"extra\": 2},"
        "{\"severity\": \"Info\"}, {\"severity\": \"info\"}],"
        "\"machine\": {\"platform\": \"linux\", \"arch\": \"x86_64\", \"cpu\": \"c\", \"cores\": 8.5, \"memoryBytes\": 1024.9,"
        "\"freeDiskBytes\": \"lots\", \"other\": 1,"
        "\"engines\": ["
        "{\"name\": \"gmsh\", \"path\": \"/opt//gmsh/bin/../bin/gmsh\", \"archs\": [\"x86_64\", 3, \"arm64\"],"
        "\"carries\": \"meshing\", \"envVar\": \"KESK_GMSH\", \"version\": \"4\"},"
        "{\"name\": \"ffmpeg\", \"path\": 5, \"archs\": \"x86_64\", \"zeta\": true}]},"
        "\"alpha\": 0}");
    DoctorReport report;
    QString why = QStringLiteral("untouched");
    QVERIFY(ReadDoctorReport(reply, report, why));
    // Success leaves the reason as it was, so a caller has to go by the returned bool and not by
    // whether the reason is empty.
    QCOMPARE(why, QStringLiteral("untouched"));
    QVERIFY(report.read);
    QCOMPARE(report.checks.size(), 4);
    // The path of a finding stays exactly as sent, doubled and trailing slashes included, whereas
    // the path of an engine is tidied.
    QCOMPARE(report.checks[1].path, QStringLiteral("a//b/"));
    QCOMPARE(report.checks[1].area, QStringLiteral("data"));
    QCOMPARE(report.alerts, 1);
    QCOMPARE(report.warns, 1);
    QCOMPARE(report.infos, 1);  // "Info" is kept on its finding and counted nowhere
    // A fractional core count is not cut down to 8 but reads as 0, while the fractional memory
    // size is cut from 1024.9 to 1024. The two kinds of number follow different rules.
    QCOMPARE(report.cores, 0);
    QCOMPARE(report.memoryBytes, qint64(1024));
    // A size sent as text counts as not told. The flag is what separates that from a disk with 0
    // bytes free.
    QVERIFY(!report.hasFreeDisk);
    QCOMPARE(report.engines.size(), 2);
    QVERIFY(report.engines[0].hasPath);
    // The doubled slash is dropped and bin/.. is folded away.
    QCOMPARE(report.engines[0].path, QStringLiteral("/opt/gmsh/bin/gmsh"));
    // The 3 is left out and the names around it keep their order, so one bad entry does not cost
    // the whole list.
    QCOMPARE(report.engines[0].archs, QStringList({"x86_64", "arm64"}));
    QCOMPARE(report.engines[0].envVar, QStringLiteral("KESK_GMSH"));
    QCOMPARE(report.engines[0].version, QStringLiteral("4"));
    QCOMPARE(report.engines[1].version, QString());
    QVERIFY(!report.engines[1].hasPath);
    QVERIFY(report.engines[1].path.isEmpty());
    // A bare string is not taken as a list of one; the architectures count as not told.
    QVERIFY(!report.engines[1].hasArchs);
    // Surplus names are kept in a list per depth, sorted. This one holds the top level only, and
    // the surplus member "other" of the machine block appears in none of the three lists.
    QCOMPARE(report.unshown, QStringList({"alpha", "version"}));
    // Two findings carry "extra", but the name is listed once.
    QCOMPARE(report.findingUnshown, QStringList({"extra", "zz"}));
    QCOMPARE(report.engineUnshown, QStringList({"zeta"}));
    QCOMPARE(DoctorExitCode(report), 2);
  }

  // Three answers have to stay apart: no list sent gives a dash, an empty list gives "none named",
  // and a filled list is joined with commas. The flag tells the first two apart, since archs is
  // empty in both.
  void architecturesText_data() {
    QTest::addColumn<bool>("hasArchs");
    QTest::addColumn<QStringList>("archs");
    QTest::addColumn<QString>("text");
    QTest::newRow("not told") << false << QStringList() << "-";
    QTest::newRow("empty list") << true << QStringList() << "none named";
    QTest::newRow("two") << true << QStringList({"x86_64", "arm64"}) << "x86_64, arm64";
  }
  void architecturesText() {
    QFETCH(bool, hasArchs);
    QFETCH(QStringList, archs);
    QFETCH(QString, text);
    DoctorEngine engine;
    engine.hasArchs = hasArchs;
    engine.archs = archs;
    QCOMPARE(DoctorArchsText(engine), text);
  }

  // Each row spoils the whole reply in one member; the record keeps what was read
  // before the refusal, and read stays false.
  void selfCheckRefusalsKeepWhatCameBefore_data() {
    // The last four columns show how far reading got. Without generated nothing is kept; without
    // build the time is kept but no platform; with a bad machine block there are no counts yet; by
    // the time checks is found missing, the platform and the one count are in.
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("generated");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("counts");
    QTest::addColumn<int>("rows");
    const QString when = QStringLiteral("2026-01-02T03:04:05Z");
    const QString noState = QStringLiteral("the self check sent a check called %1 with no state");
    QTest::newRow("generated a number") << "generated" << "20260102"
                                        << "the self check answered without saying when it was generated" << ""
                                        << "" << 0 << 0;
    QTest::newRow("no generated") << "generated" << ""
                                  << "the self check answered without saying when it was generated" << "" << ""
                                  << 0 << 0;
    QTest::newRow("no build") << "build" << ""
                              << "the self check answered without a build field" << when << "" << 0 << 0;
    QTest::newRow("machine a list") << "machine" << "[]"
                                    << "the self check answered without a machine block" << when << "" << 0 << 0;
    QTest::newRow("no checks") << "checks" << ""
                               << "the self check answered without a list of checks" << when << "linux" << 1 << 0;
    // The good row before the bad one stays in the record, hence 1 in the last column. A state of
    // 1 is not a string and counts as no state, and the reason names the row by its id.
    QTest::newRow("a row without state after a good one")
        << "checks" << "[{\"id\": \"disk\", \"state\": \"ok\"}, {\"id\": \"ram\", \"state\": 1}]"
        << noState.arg("ram") << when << "linux" << 1 << 1;
    QTest::newRow("a row with neither id nor state") << "checks" << "[{\"detail\": \"d\"}]" << noState.arg("nothing")
                                                     << when << "linux" << 1 << 0;
    QTest::newRow("a row that is not an object") << "checks" << "[\"disk\"]" << noState.arg("nothing") << when
                                                 << "linux" << 1 << 0;
    // The summary is judged after the checks have been read, so the refused record already holds
    // both its count and its row.
    QTest::newRow("summary a number")
        << "summary" << "3"
        << "the self check answered without a summary, so nothing says how many of its checks failed" << when
        << "linux" << 1 << 1;
  }
  void selfCheckRefusalsKeepWhatCameBefore() {
    QFETCH(QString, member);
    QFETCH(QString, value);
    SelfCheckReport report;
    report.read = true;
    report.kesk = QStringLiteral("stale");
    QString why;
    QVERIFY(!ReadSelfCheckReport(InstallSelfCheckWith(member, value), report, why));
    // QTEST compares with the column of that name in the current row, which is why these columns
    // are not fetched above.
    QTEST(why, "reason");
    QVERIFY(!report.read);
    QTEST(report.generated, "generated");
    QTEST(report.platform, "platform");
    // QTEST needs the value to have the same type as its column, so the size is cast to int.
    QTEST(int(report.counts.size()), "counts");
    QTEST(int(report.checks.size()), "rows");
    QVERIFY(report.unshown.isEmpty());
  }

  // The build member has to be present but may hold something other than a string: null is
  // accepted here, while the row "no build" above is refused. Only a string counts as told. An
  // empty string is told and shown as empty text, whereas null and 7 are shown as a dash.
  void selfCheckBuild_data() {
    QTest::addColumn<QString>("build");
    QTest::addColumn<bool>("hasBuild");
    QTest::addColumn<QString>("text");
    QTest::newRow("a string") << "\"b7\"" << true << "b7";
    QTest::newRow("an empty string") << "\"\"" << true << "";
    QTest::newRow("null") << "null" << false << "-";
    QTest::newRow("a number") << "7" << false << "-";
  }
  void selfCheckBuild() {
    QFETCH(QString, build);
    SelfCheckReport report;
    QString why;
    QVERIFY2(ReadSelfCheckReport(InstallSelfCheckWith("build", build), report, why), qPrintable(why));
    QTEST(report.hasBuild, "hasBuild");
    QTEST(SelfCheckBuildText(report), "text");
  }

  void aWholeSelfCheckIsReadAndWhatIsNotDrawnIsListed() {
    const QJsonObject reply = InstallRecordJson("{"
        "\"generated\": \"g\", \"kesk\": 3, \"build\": null, \"zulu\": 1, \"Alpha\": 2,"
        "\"machine\": {\"platform\": \"linux\", \"arch\": \"x86_64\", \"release\": \"6.1\", \"cpu\": \"c\","
        "\"runtime\": \"node 20\", \"cores\": 7.5, \"ramGb\": 15.6, \"freeRamGb\": \"lots\", \"diskFreeGb\": 120.25,"
        "\"gpu\": 4, \"other\": 1},"
        "\"data\": {\"vault\": 3, \"checkpoints\": 2.7, \"agents\": \"many\"},"
        "\"checks\": [{\"id\": \"a\", \"state\": \"ok\", \"detail\": \"d\", \"ms\": 12.5, \"extra\": 1},"
        "{\"id\": \"b\", \"state\": \"odd\", \"ms\": 40, \"extra\": 2, \"again\": 0}],"
        "\"summary\": {\"ok\": 12.5, \"warn\": 1, \"fail\": 2, \"more\": 9}}");
    SelfCheckReport report;
    QString why = QStringLiteral("untouched");
    QVERIFY(ReadSelfCheckReport(reply, report, why));
    QCOMPARE(why, QStringLiteral("untouched"));
    QVERIFY(report.read);
    // A kesk that is a number reads as empty and does not refuse the reply, unlike a generated of
    // the wrong type.
    QVERIFY(report.kesk.isEmpty());
    QCOMPARE(report.runtime, QStringLiteral("node 20"));
    QCOMPARE(report.cores, 0);
    QCOMPARE(report.ramGb, 15.6);
    // This field is checked without a flag, so text sent as the amount reads as plain 0. The free
    // disk space and the gpu below each have a flag for whether they were told.
    QCOMPARE(report.freeRamGb, 0.0);
    QVERIFY(report.hasDiskFree);
    QCOMPARE(report.diskFreeGb, 120.25);
    QVERIFY(!report.hasGpu);
    QCOMPARE(report.counts.size(), 3);
    // The counts come out sorted by name, although vault was sent first. "many" is kept as an
    // entry with known false and value 0, so it differs from a true zero, and 2.7 is cut to 2.
    const QStringList names{"agents", "checkpoints", "vault"};
    const QList<bool> known{false, true, true};
    const QList<qint64> values{0, 2, 3};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(report.counts[i].name, names[i]);
      QCOMPARE(report.counts[i].known, known[i]);
      QCOMPARE(report.counts[i].value, values[i]);
    }
    QCOMPARE(report.checks.size(), 2);
    // A time of 12.5 reads as 0 and is not cut to 12, unlike the counts above; the whole 40 on the
    // next check is kept.
    QCOMPARE(report.checks[0].ms, 0);
    QCOMPARE(report.checks[0].detail, QStringLiteral("d"));
    // An unfamiliar state is kept as sent and does not refuse the reply.
    QCOMPARE(report.checks[1].state, QStringLiteral("odd"));
    QCOMPARE(report.checks[1].ms, 40);
    // The totals come from the summary and are not counted from the rows. One row is ok, but the
    // 12.5 in the summary is not whole and gives 0, and fail is 2 although neither row says fail.
    // A total that was not sent, skip here, is 0.
    QCOMPARE(report.ok, 0);
    QCOMPARE(report.warn, 1);
    QCOMPARE(report.fail, 2);
    QCOMPARE(report.skip, 0);
    // Capitals sort before small letters, so Alpha leads whatever the order sent. Surplus members
    // inside machine and summary are not listed.
    QCOMPARE(report.unshown, QStringList({"Alpha", "zulu"}));
    QCOMPARE(report.rowUnshown, QStringList({"again", "extra"}));
  }

  // What decides a refusal is whether encrypted is present, not its type: "yes" and null are both
  // accepted and both read as false. So a false here can also mean that the answer held no usable
  // bool.
  void vaultAtRest_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<QString>("keyFile");
    QTest::addColumn<bool>("hasCreated");
    QTest::addColumn<bool>("hasKeyFileBytes");
    QTest::addColumn<double>("keyFileBytes");
    QTest::addColumn<QStringList>("unshown");
    QTest::newRow("only encrypted") << "{\"encrypted\": false}" << true << false << false << "" << false << false
                                    << 0.0 << QStringList();
    QTest::newRow("encrypted a string") << "{\"encrypted\": \"yes\", \"unlocked\": true}" << true << false << true
                                        << "" << false << false << 0.0 << QStringList();
    QTest::newRow("encrypted null") << "{\"encrypted\": null}" << true << false << false << "" << false << false
                                    << 0.0 << QStringList();
    // An unlocked of 1 is not a bool and reads as false. Of all the members sent, salt alone is
    // reported as not shown.
    QTest::newRow("whole, with a member more")
        << "{\"encrypted\": true, \"unlocked\": 1, \"keyFile\": \"/k/vault.key\", \"algorithm\": \"aes-256-gcm\","
           "\"kdf\": \"scrypt\", \"created\": \"2026-01-02\", \"keyFileBytes\": 32, \"salt\": \"x\"}"
        << true << true << false << "/k/vault.key" << true << true << 32.0 << QStringList{"salt"};
    QTest::newRow("created and size of the wrong type")
        << "{\"encrypted\": true, \"created\": 20260102, \"keyFileBytes\": \"32\"}" << true << true << false << ""
        << false << false << 0.0 << QStringList();
    // The answer does carry unlocked and keyFile, yet neither is kept. This reader refuses before
    // filling anything in, unlike the self check reader, which keeps what came before.
    QTest::newRow("no encrypted") << "{\"unlocked\": true, \"keyFile\": \"/k\"}" << false << false << false << ""
                                  << false << false << 0.0 << QStringList();
  }
  void vaultAtRest() {
    QFETCH(QString, answer);
    QFETCH(bool, read);
    VaultAtRest vault;
    vault.read = true;
    vault.kdf = QStringLiteral("stale");
    QString why;
    QCOMPARE(ReadVaultAtRest(InstallRecordJson(answer.toUtf8().constData()), vault, why), read);
    QCOMPARE(why, read ? QString()
                       : QStringLiteral("the vault answered without saying whether it is encrypted, which is the "
                                        "one field every status it writes carries"));
    QCOMPARE(vault.read, read);
    QTEST(vault.encrypted, "encrypted");
    QTEST(vault.unlocked, "unlocked");
    QTEST(vault.keyFile, "keyFile");
    QTEST(vault.hasCreated, "hasCreated");
    QTEST(vault.hasKeyFileBytes, "hasKeyFileBytes");
    QTEST(vault.keyFileBytes, "keyFileBytes");
    QTEST(vault.unshown, "unshown");
    // The stale value from above has to be gone after a refusal too, so an old vault status cannot
    // linger in a reused record.
    if (!read) QVERIFY(vault.kdf.isEmpty());
  }

  void overrideValueAsText_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("value");
    // A string is passed through untouched, spaces and closing zero included, while the number 2.5
    // is written in its shortest form.
    QTest::newRow("a string") << "{\"key\": \"k\", \"value\": \" 2.50 \"}" << 1 << " 2.50 ";
    QTest::newRow("2.5") << "{\"key\": \"k\", \"value\": 2.5}" << 1 << "2.5";
    QTest::newRow("3") << "{\"key\": \"k\", \"value\": 3}" << 1 << "3";
    QTest::newRow("-0.25") << "{\"key\": \"k\", \"value\": -0.25}" << 1 << "-0.25";
    // 0.00005 still has a digit within six decimal places and is written with a short exponent.
    // The next row, 0.0000001, rounds to nothing at six places and becomes 0.
    QTest::newRow("5e-5") << "{\"key\": \"k\", \"value\": 0.00005}" << 1 << "5e-5";
    QTest::newRow("1e-7 is 0 at six places") << "{\"key\": \"k\", \"value\": 0.0000001}" << 1 << "0";
    QTest::newRow("true") << "{\"key\": \"k\", \"value\": true}" << 1 << "true";
    QTest::newRow("false") << "{\"key\": \"k\", \"value\": false}" << 1 << "false";
    // Null, lists and blocks are written as compact JSON under a member v. A missing value leaves
    // that wrapper empty, which keeps it apart from an explicit null.
    QTest::newRow("null") << "{\"key\": \"k\", \"value\": null}" << 1 << "{\"v\":null}";
    QTest::newRow("a list") << "{\"key\": \"k\", \"value\": [1, 2]}" << 1 << "{\"v\":[1,2]}";
    QTest::newRow("a block") << "{\"key\": \"k\", \"value\": {\"a\": \"b\"}}" << 1 << "{\"v\":{\"a\":\"b\"}}";
    QTest::newRow("no value") << "{\"key\": \"k\"}" << 1 << "{}";
    // An element without a usable key is dropped, but the read as a whole still succeeds. The
    // value column is not looked at in these rows.
    QTest::newRow("no key") << "{\"value\": 1}" << 0 << "";
    QTest::newRow("an empty key") << "{\"key\": \"\", \"value\": 1}" << 0 << "";
    QTest::newRow("a key that is a number") << "{\"key\": 4, \"value\": 1}" << 0 << "";
    QTest::newRow("not an object") << "\"units\"" << 0 << "";
  }
  void overrideValueAsText() {
    QFETCH(QString, element);
    QFETCH(int, kept);
    // The list starts with one blank entry, so the size check also proves that the reader replaces
    // what was there; appending would give one too many.
    QList<ConfigOverride> overrides{ConfigOverride()};
    QString why;
    QVERIFY(ReadConfigOverrides(QJsonDocument::fromJson(("[" + element + "]").toUtf8()), overrides, why));
    QVERIFY(why.isEmpty());
    QCOMPARE(int(overrides.size()), kept);
    // With nothing kept there is no element 0 to look at.
    if (kept) QTEST(overrides[0].value, "value");
  }

  void overridesKeepTheirOrderAndTheirOwnUnshown() {
    QList<ConfigOverride> overrides{ConfigOverride()};
    QString why;
    // The middle element has an empty key and falls out, so mesh.size moves up to index 1. Both
    // others carry "by", and each lists it for itself.
    QVERIFY(ReadConfigOverrides(QJsonDocument::fromJson(R"([
        {"scope": "project", "target": "/p/bracket", "key": "units", "value": "mm", "note": 1, "by": "me"},
        {"key": ""},
        {"scope": "session", "target": "s1", "key": "mesh.size", "value": 0.5, "by": "you"}])"),
                                overrides, why));
    QCOMPARE(overrides.size(), 2);
    QCOMPARE(overrides[0].scope, QStringLiteral("project"));
    QCOMPARE(overrides[0].target, QStringLiteral("/p/bracket"));
    QCOMPARE(overrides[0].key, QStringLiteral("units"));
    QCOMPARE(overrides[0].unshown, QStringList({"by", "note"}));
    QCOMPARE(overrides[1].key, QStringLiteral("mesh.size"));
    QCOMPARE(overrides[1].value, QStringLiteral("0.5"));
    QCOMPARE(overrides[1].unshown, QStringList({"by"}));

    // An empty array is a valid answer and clears the list, so having no overrides is not a
    // failure.
    QVERIFY(ReadConfigOverrides(QJsonDocument::fromJson("[]"), overrides, why));
    QVERIFY(overrides.isEmpty());
    // A blank entry goes back in so that the refusal below has something to clear.
    overrides.append(ConfigOverride());
    QVERIFY(!ReadConfigOverrides(QJsonDocument::fromJson(R"({"key": "units"})"), overrides, why));
    QCOMPARE(why, QStringLiteral("config overrides answered with something that is not an array of values"));
    QVERIFY(overrides.isEmpty());
  }

  void diagnosticsBundle_data() {
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("vaultEntries");
    QTest::addColumn<double>("eventLogBytes");
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("hasBrokenAt");
    QTest::addColumn<int>("brokenAt");
    QTest::addColumn<bool>("hasMatching");
    QTest::addColumn<QString>("matchingName");
    QTest::addColumn<QStringList>("unshown");
    // A bundle needs both counts and checks, and having just one is refused. The 3 that was sent
    // is not kept, since nothing is filled in before that decision.
    QTest::newRow("counts only") << "{\"kesk\": \"1\", \"counts\": {\"vaultEntries\": 3}}" << false << 0 << 0.0
                                 << false << 0 << false << 0 << false << "" << QStringList();
    QTest::newRow("checks only") << "{\"kesk\": \"1\", \"checks\": {\"record\": {\"lines\": 2}}}" << false << 0
                                 << 0.0 << false << 0 << false << 0 << false << "" << QStringList();
    // Being present is enough: two nulls are accepted and leave the fields at their zero values.
    QTest::newRow("both null") << "{\"counts\": null, \"checks\": null}" << true << 0 << 0.0 << false << 0 << false
                               << 0 << false << "" << QStringList();
    QTest::newRow("a record without brokenAt, no other checks")
        << "{\"counts\": {\"vaultEntries\": 3, \"eventLogBytes\": 2048.5},"
           "\"checks\": {\"record\": {\"intact\": true, \"lines\": 40}}}"
        << true << 3 << 2048.5 << true << 40 << false << 0 << false << "" << QStringList();
    QTest::newRow("brokenAt 12") << "{\"counts\": {}, \"checks\": {\"record\": {\"lines\": 7.5, \"brokenAt\": 12}}}"
                                 << true << 0 << 0.0 << true << 0 << true << 12 << false << "" << QStringList();
    // The flag says that brokenAt was sent, not that its value was usable: 12.5 is not whole, so
    // the position reads 0 with the flag set. Code that uses the position cannot take 0 as proof
    // that no break was reported.
    QTest::newRow("brokenAt 12.5 is told and reads 0")
        << "{\"counts\": {}, \"checks\": {\"record\": {\"brokenAt\": 12.5}}}" << true << 0 << 0.0 << true << 0
        << true << 0 << false << "" << QStringList();
    // A record that is a list and a matching that is a string count as not told, and amounts that
    // are fractional where a whole number is wanted, or sent as text, read as 0. None of these
    // names is listed as surplus, because the names themselves are known.
    QTest::newRow("checks that are not objects")
        << "{\"counts\": {\"vaultEntries\": 12.5, \"eventLogBytes\": \"9\"},"
           "\"checks\": {\"record\": [], \"canReadAgents\": 1, \"matching\": \"on\"}}"
        << true << 0 << 0.0 << false << 0 << false << 0 << false << "" << QStringList();
    // Surplus names carry the path to their block. The top level also has a member literally
    // called counts.agents, which clashes with agents inside counts, and the text is listed once.
    // Members deeper down, hash in record and size in matching, are not listed.
    QTest::newRow("members more at each depth")
        << "{\"counts\": {\"vaultEntries\": 1, \"agents\": 4, \"Blobs\": 1},"
           "\"checks\": {\"matching\": {\"ready\": true, \"name\": \"mini\", \"size\": 9}, \"keys\": {},"
           "\"record\": {\"hash\": \"h\"}},"
           "\"extra\": 1, \"counts.agents\": 2}"
        << true << 1 << 0.0 << true << 0 << false << 0 << true << "mini"
        << QStringList{"checks.keys", "counts.Blobs", "counts.agents", "extra"};
  }
  void diagnosticsBundle() {
    QFETCH(QString, bundle);
    QFETCH(bool, read);
    DiagnosticsBundle record;
    // The file name belongs to the caller. The reader has to leave it alone on success and on
    // refusal while it resets the rest.
    record.file = QStringLiteral("/tmp/kept/bundle.json");
    record.read = true;
    record.kesk = QStringLiteral("stale");
    QString why;
    QCOMPARE(ReadDiagnosticsBundle(InstallRecordJson(bundle.toUtf8().constData()), record, why), read);
    QCOMPARE(why, read ? QString()
                       : QStringLiteral("the bundle carries no counts and no checks, which every support bundle "
                                        "carries"));
    QCOMPARE(record.read, read);
    QCOMPARE(record.file, QStringLiteral("/tmp/kept/bundle.json"));
    // This bites on refusals only. The rows "counts only" and "checks only" do send a kesk, and it
    // still has to be empty afterwards.
    QVERIFY(record.kesk.isEmpty() || read);
    QTEST(record.vaultEntries, "vaultEntries");
    QTEST(record.eventLogBytes, "eventLogBytes");
    QTEST(record.hasRecord, "hasRecord");
    QTEST(record.lines, "lines");
    QTEST(record.hasBrokenAt, "hasBrokenAt");
    QTEST(record.brokenAt, "brokenAt");
    QTEST(record.hasMatching, "hasMatching");
    QTEST(record.matchingName, "matchingName");
    QTEST(record.unshown, "unshown");
  }

  void takeoutCopy_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QStringList>("what");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QStringList>("unshown");
    // Both dest and copied have to be present. On a refusal the skipped list is dropped as well,
    // although it was sent.
    QTest::newRow("no dest") << "{\"copied\": [{\"what\": \"a\"}], \"skipped\": [\"k\"]}" << false << ""
                             << QStringList() << QStringList() << QStringList();
    QTest::newRow("no copied") << "{\"dest\": \"/d\", \"skipped\": [\"k\"]}" << false << "" << QStringList()
                               << QStringList() << QStringList();
    // Presence is enough here too: a dest of the wrong type reads as empty and a copied that is
    // not a list gives no items, but the answer is accepted.
    QTest::newRow("copied a string, dest a number") << "{\"dest\": 4, \"copied\": \"all\"}" << true << ""
                                                    << QStringList() << QStringList() << QStringList();
    // The two lists treat bad entries differently. The 7 among the copied items stays as a blank
    // item, so the number of items matches what was sent, while the 3 in skipped is left out.
    QTest::newRow("an item that is not an object, mixed skipped")
        << "{\"dest\": \"/d\", \"copied\": [7, {\"what\": \"a.json\"}], \"skipped\": [\"vault.key\", 3, \"x\"]}"
        << true << "/d" << QStringList{"", "a.json"} << QStringList{"vault.key", "x"} << QStringList();
    // Two items share mode, and the top level has a member literally named copied[].mode; all
    // three come to the same text, which is listed once.
    QTest::newRow("a member more, shared by two items and at the top")
        << "{\"dest\": \"/d\", \"copied\": [{\"what\": \"a\", \"mode\": 1}, {\"what\": \"b\", \"mode\": 2, "
           "\"Hash\": \"h\"}], \"took\": 3, \"copied[].mode\": 0}"
        << true << "/d" << QStringList{"a", "b"} << QStringList()
        << QStringList{"copied[].Hash", "copied[].mode", "took"};
  }
  void takeoutCopy() {
    QFETCH(QString, answer);
    QFETCH(bool, read);
    TakeoutCopy copy;
    copy.read = true;
    copy.dest = QStringLiteral("stale");
    QString why;
    QCOMPARE(ReadTakeoutCopy(InstallRecordJson(answer.toUtf8().constData()), copy, why), read);
    QCOMPARE(why, read ? QString()
                       : QStringLiteral("the copy names no destination and nothing copied, which every answer kesk "
                                        "takeout writes carries"));
    QCOMPARE(copy.read, read);
    QTEST(copy.dest, "dest");
    QStringList what;
    for (const TakeoutCopied& item : copy.copied) what << item.what;
    QTEST(what, "what");
    QTEST(copy.skipped, "skipped");
    QTEST(copy.unshown, "unshown");
  }

  void takeoutItemsKeepTheirOwn() {
    TakeoutCopy copy;
    QString why;
    // Each item keeps its own surplus names without a prefix, and the copy as a whole gathers them
    // under copied[]. The null at the end becomes a blank item, and a size sent as text reads as
    // 0.
    QVERIFY(ReadTakeoutCopy(InstallRecordJson(R"({"dest": "/d", "copied": [
        {"what": "a.json", "from": "/h/a.json", "bytes": 2048, "mode": 1},
        {"what": "b", "bytes": "9", "mode": 2, "Hash": "h"}, null]})"),
                            copy, why));
    QCOMPARE(copy.copied.size(), 3);
    QCOMPARE(copy.copied[0].from, QStringLiteral("/h/a.json"));
    QCOMPARE(copy.copied[0].bytes, 2048.0);
    QCOMPARE(copy.copied[0].unshown, QStringList({"mode"}));
    QCOMPARE(copy.copied[1].bytes, 0.0);
    QCOMPARE(copy.copied[1].unshown, QStringList({"Hash", "mode"}));
    QVERIFY(copy.copied[2].what.isEmpty() && copy.copied[2].from.isEmpty() && copy.copied[2].unshown.isEmpty());
    QCOMPARE(copy.unshown, QStringList({"copied[].Hash", "copied[].mode"}));
  }

  // The unit is chosen from the raw size, before rounding to one decimal. One byte below a
  // megabyte is 1048575, or 1023.999 KB, which rounds to 1024 KB and does not move up to 1 MB.
  // Sizes below 1024 keep up to six decimals, a closing .0 is dropped, and GB is the largest unit.
  void bytesText_data() {
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("text");
    const double kb = 1024.0;
    const double mb = kb * kb;
    const double gb = mb * kb;
    QTest::newRow("0") << 0.0 << "0 B";
    QTest::newRow("1000") << 1000.0 << "1000 B";
    QTest::newRow("a fraction of a byte") << 2.1234567 << "2.123457 B";
    QTest::newRow("one below a kilobyte") << 1023.0 << "1023 B";
    QTest::newRow("1024") << kb << "1 KB";
    QTest::newRow("1536") << 1.5 * kb << "1.5 KB";
    QTest::newRow("one below a megabyte") << mb - 1 << "1024 KB";
    QTest::newRow("a megabyte") << mb << "1 MB";
    QTest::newRow("one below a gigabyte") << gb - 1 << "1024 MB";
    QTest::newRow("a gigabyte") << gb << "1 GB";
    QTest::newRow("1.96 GB rounds to a whole") << 1.96 * gb << "2 GB";
    QTest::newRow("2048 GB, no unit above") << 2048 * gb << "2048 GB";
  }
  void bytesText() {
    QFETCH(double, bytes);
    QTEST(InstallBytesText(bytes), "text");
  }
};

KESK_TEST(InstallRecordTest)
#include "InstallRecordTest.moc"

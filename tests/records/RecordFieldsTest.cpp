/*
 * Pins down how RecordFields reads single JSON members and how Sidecar opens, checks and locates
 * record files. Most slots feed small literal objects to a reader; where a table is needed, the
 * slot ending in _data fills it and the slot of the same name runs once per row. Out-parameters
 * are preloaded with a sentinel such as -99 or "kept", so a reader that writes while refusing is
 * caught. The file tests work on real files in a QTemporaryDir and lean on POSIX calls and /proc,
 * with one slot lowering the limit of the whole process for a moment.
 */
#include "KeskTest.h"

#include "common/RecordFields.h"
#include "common/Sidecar.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <cmath>
#include <limits>
#include <new>

class RecordFieldsTest : public QObject {
  Q_OBJECT

 private:
  static QJsonObject One(const QJsonValue& value) { return QJsonObject{{"m", value}}; }

 private slots:
  void IntAndMaybeInt_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<bool>("maybeTold");
    QTest::addColumn<int>("maybeOut");
    const QJsonValue absent(QJsonValue::Undefined);
    QTest::newRow("whole") << QJsonValue(7) << 7 << true << 7;
    QTest::newRow("negative whole") << QJsonValue(-12) << -12 << true << -12;
    // MaybeInt's answer tells whether the member is a number, not whether it fits: 2.5 and 3e9
    // return true and write 0, while text and null return false and leave -99 standing.
    QTest::newRow("fraction") << QJsonValue(2.5) << 0 << true << 0;
    QTest::newRow("past int") << QJsonValue(3e9) << 0 << true << 0;
    QTest::newRow("int max") << QJsonValue(2147483647.0) << 2147483647 << true << 2147483647;
    // The literal is wider than int, and QTest wants each cell to have exactly the type of its
    // column, hence the casts. Both ends of the int range still read; one below, -2147483649,
    // gives 0.
    QTest::newRow("int min") << QJsonValue(-2147483648.0) << int(-2147483648ll) << true << int(-2147483648ll);
    QTest::newRow("below int min") << QJsonValue(-2147483649.0) << 0 << true << 0;
    QTest::newRow("huge") << QJsonValue(1e300) << 0 << true << 0;
    QTest::newRow("text") << QJsonValue("7") << 0 << false << -99;
    QTest::newRow("NaN-like text") << QJsonValue("NaN") << 0 << false << -99;
    QTest::newRow("null") << QJsonValue() << 0 << false << -99;
    QTest::newRow("absent") << absent << 0 << false << -99;
  }
  void IntAndMaybeInt() {
    QFETCH(QJsonValue, value);
    QFETCH(int, asInt);
    QFETCH(bool, maybeTold);
    QFETCH(int, maybeOut);
    // The "absent" row must reach the readers as an object without the member, so it gets an empty
    // object instead of passing through One.
    const QJsonObject object = value.isUndefined() ? QJsonObject() : One(value);
    QCOMPARE(RecordFields::Int(object, "m"), asInt);
    int out = -99;
    QCOMPARE(RecordFields::MaybeInt(object, "m", out), maybeTold);
    QCOMPARE(out, maybeOut);
  }

  // Converting NaN, infinity or an out-of-range double to int is undefined in C++, so the refusal
  // has to come before the conversion. Unlike MaybeInt, which writes 0 for a number that does not
  // fit, WholeInt leaves out at 5.
  void WholeIntRefusesWhatAnIntCannotHold() {
    int out = 5;
    QVERIFY(!RecordFields::WholeInt(std::numeric_limits<double>::quiet_NaN(), out));
    QVERIFY(!RecordFields::WholeInt(std::numeric_limits<double>::infinity(), out));
    QVERIFY(!RecordFields::WholeInt(2147483647.5, out));
    QCOMPARE(out, 5);
  }

  void PlainReadersGiveDefaults() {
    const QJsonObject object{{"n", 3.25}, {"s", "text"}, {"e", ""}, {"t", true}, {"ts", "true"}, {"one", 1}};
    QCOMPARE(RecordFields::Text(object, "s"), QStringLiteral("text"));
    // A number or a missing member gives a null string, which isNull tells apart from a member
    // that holds "".
    QVERIFY(RecordFields::Text(object, "n").isNull());
    QVERIFY(RecordFields::Text(object, "gone").isNull());
    QString text = QStringLiteral("kept");
    QVERIFY(RecordFields::MaybeText(object, "e", text));
    // QString compares null and empty as equal, so this proves only that "kept" was replaced; it
    // does not tell which of the two was written.
    QCOMPARE(text, QString());
    text = QStringLiteral("kept");
    QVERIFY(!RecordFields::MaybeText(object, "n", text));
    QCOMPARE(text, QStringLiteral("kept"));

    QCOMPARE(RecordFields::Num(object, "n"), 3.25);
    QCOMPARE(RecordFields::Num(object, "s"), 0.0);
    double number = -1;
    QVERIFY(!RecordFields::MaybeNumber(object, "s", number));
    QCOMPARE(number, -1.0);
    QVERIFY(RecordFields::MaybeNumber(object, "n", number));
    QCOMPARE(number, 3.25);

    QVERIFY(RecordFields::Bool(object, "t"));
    // No conversion takes place: the text "true" and the number 1 both read as false.
    QVERIFY(!RecordFields::Bool(object, "ts"));
    QVERIFY(!RecordFields::Bool(object, "one"));
    bool flag = true;
    QVERIFY(!RecordFields::MaybeBool(object, "ts", flag));
    QVERIFY(flag);
    // The return value says that the member is a boolean, the out-parameter says which one. A
    // stored false therefore returns true and turns flag from true to false.
    QVERIFY(RecordFields::MaybeBool(QJsonObject{{"f", false}}, "f", flag));
    QVERIFY(!flag);
  }

  void VectorsTakeExactlyTheirNumbers() {
    const QJsonObject object{{"three", QJsonArray{1, 2, 3}},
                             {"short", QJsonArray{1, 2}},
                             {"mixed", QJsonArray{1, "2", 3}},
                             {"two", QJsonArray{4.5, -1}}};
    // One comparison after three refusals covers them all. "mixed" starts with a valid 1 and fails
    // at its second element, so a reader that stored numbers as it went would leave 1, 9, 9 here.
    std::array<double, 3> v3{9, 9, 9};
    QVERIFY(!RecordFields::Vec3(object, "short", v3));
    QVERIFY(!RecordFields::Vec3(object, "mixed", v3));
    QVERIFY(!RecordFields::Vec3(object, "gone", v3));
    // The inner parentheses keep the commas of the template and the braces from splitting the
    // macro's argument.
    QVERIFY((v3 == std::array<double, 3>{9, 9, 9}));
    QVERIFY(RecordFields::Vec3(object, "three", v3));
    QVERIFY((v3 == std::array<double, 3>{1, 2, 3}));
    std::array<double, 2> v2{7, 7};
    // The length must match exactly: three numbers are refused for a Vec2, not cut to the first
    // two.
    QVERIFY(!RecordFields::Vec2(object, "three", v2));
    QVERIFY(RecordFields::Vec2(object, "two", v2));
    QVERIFY((v2 == std::array<double, 2>{4.5, -1}));
  }

  void SentencesKeepStringsOnly() {
    // The number and the null are dropped and the strings keep their order. A bare string under
    // "one" is not taken as a list of one.
    const QJsonObject object{{"list", QJsonArray{"a", 1, QJsonValue(), "b"}}, {"one", "a"}};
    QCOMPARE(RecordFields::Sentences(object, "list"), QStringList({"a", "b"}));
    QCOMPARE(RecordFields::Sentences(object, "one"), QStringList());
  }

  void UndrawnMembersAreListedSortedByCodeUnits() {
    const QJsonObject object{{"b", 1}, {"A", 2}, {"c", 3}};
    const RecordFields::Keys drawn{"c"};
    // The object's keys less the drawn "c" leave "A" and "b". "A" comes first because its code
    // unit, 0x41, is below 0x62 for "b".
    QCOMPARE(RecordFields::Extra(object, drawn, "source."), QStringList({"source.A", "source.b"}));
    QCOMPARE(RecordFields::Extra(QJsonObject(), drawn), QStringList());

    QStringList list{"z.old"};
    RecordFields::ExtraAlso(list, object, drawn, "x.");
    // The repeated call must add nothing. The result is also sorted as a whole, so "z.old", first
    // at the start, ends up last.
    RecordFields::ExtraAlso(list, object, drawn, "x.");
    QCOMPARE(list, QStringList({"x.A", "x.b", "z.old"}));
  }

  void AbsentNamesEveryMissingMemberInOrder() {
    // A member that holds null counts as present, so "b" is not named; only "a" and "c" are, in
    // the order they were asked for.
    const QJsonObject object{{"b", QJsonValue()}, {"d", 1}};
    QCOMPARE(RecordFields::Absent(object, {"a", "b", "c", "d"}), QStringList({"a", "c"}));
    QCOMPARE(RecordFields::kNone, QStringLiteral("-"));
  }

  void KindAndProtocol_data() {
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("why");
    QTest::newRow("field") << QJsonObject{{"kind", "field"}, {"protocol", 1}} << true << QString("untouched");
    QTest::newRow("protocol 1.0") << QJsonObject{{"kind", "field"}, {"protocol", 1.0}} << true
                                  << QString("untouched");
    // Both members are wrong here and only the kind is reported, which fixes the order of the two
    // checks.
    QTest::newRow("other kind, bad protocol")
        << QJsonObject{{"kind", "poses"}, {"protocol", 9}} << false << "kind  poses  read as  field";
    QTest::newRow("no kind") << QJsonObject{{"protocol", 1}} << false << "kind  absent  read as  field";
    QTest::newRow("kind of other case")
        << QJsonObject{{"kind", "Field"}, {"protocol", 1}} << false << "kind  Field  read as  field";
    QTest::newRow("protocol 2") << QJsonObject{{"kind", "field"}, {"protocol", 2}} << false
                                << "protocol  2  read as  1";
    QTest::newRow("protocol 1.5") << QJsonObject{{"kind", "field"}, {"protocol", 1.5}} << false
                                  << "protocol  1.5  read as  1";
    // The text "1" is not a number, so the protocol is reported as absent instead of being
    // converted.
    QTest::newRow("protocol text") << QJsonObject{{"kind", "field"}, {"protocol", "1"}} << false
                                   << "protocol  absent  read as  1";
  }
  void KindAndProtocol() {
    QFETCH(QJsonObject, object);
    QFETCH(bool, accepted);
    QFETCH(QString, why);
    // On acceptance the sentence must stay as it was, which the "untouched" rows check.
    QString said = QStringLiteral("untouched");
    QCOMPARE(Sidecar::KindAndProtocol(object, "field", said), accepted);
    QCOMPARE(said, why);
  }

  void Exact_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("2") << 2.0 << "2";
    QTest::newRow("1.5") << 1.5 << "1.5";
    QTest::newRow("100") << 100.0 << "100";
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("1e-5") << 1e-5 << "0.00001";
    QTest::newRow("1e-7") << 1e-7 << "0.0000001";
    QTest::newRow("1e20") << 1e20 << "100000000000000000000.0";
    // The text must carry enough digits to give back the same double: 0.1 + 0.2 is not 0.3, and
    // the difference has to show. Small values are written out in full, as with 1e-7, not with an
    // exponent.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("-0.25") << -0.25 << "-0.25";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "inf";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "nan";
  }
  void Exact() {
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(Sidecar::Exact(x), text);
  }

  void DisagreeJoinsWithTwoBlanks() {
    // The last piece looks like a QString::arg placeholder and must come out as given.
    QCOMPARE(Sidecar::Disagree("fields[2].max", "3", "values max", "%1"),
             QStringLiteral("fields[2].max  3  values max  %1"));
  }

  void OpenObjectRefusesWhatIsNotOneObject() {
    QTemporaryDir dir;
    // A failing QVERIFY returns from the lambda only, so the failure is recorded but the slot runs
    // on. The QFile closes at the end of each call, which flushes the bytes before OpenObject
    // looks for them.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
      QFile file(dir.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    };
    write("array.json", "[1, 2]");
    write("broken.json", "{\"a\": ");
    write("good.json", "{\"a\": 1}");

    // The stale member shows that a refusal also empties the object, so a caller cannot go on with
    // the record read before.
    QJsonObject object{{"stale", 1}};
    QString why;
    QVERIFY(!Sidecar::OpenObject(dir.filePath("array.json"), object, why));
    QVERIFY(object.isEmpty());
    // An array parses without error, so the reason given is the text Qt has for "no error", taken
    // here from a default QJsonParseError.
    QCOMPARE(why, "array.json  not JSON  because  " + QJsonParseError().errorString());

    QVERIFY(!Sidecar::OpenObject(dir.filePath("broken.json"), object, why));
    // Only the start of the sentence is compared, then its length, so the parser's own wording may
    // change but may not be empty.
    QVERIFY(why.startsWith("broken.json  not JSON  because  "));
    QVERIFY(why.size() > QString("broken.json  not JSON  because  ").size());

    QVERIFY(!Sidecar::OpenObject(dir.filePath("gone.json"), object, why));
    QCOMPARE(why, QStringLiteral("gone.json  unopened  because  No such file or directory"));

    QVERIFY(Sidecar::OpenObject(dir.filePath("good.json"), object, why));
    QCOMPARE(object, (QJsonObject{{"a", 1}}));
  }

  // A FIFO with no writer would block an ordinary open for ever; a sparse file past
  // the cap would be read whole into memory.
  void OpenObjectNeverWaitsOnAFifoOrReadsAHugeFile() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("field.json");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QJsonObject object;
    QString why;
    QVERIFY(!Sidecar::OpenObject(fifo, object, why));
    QCOMPARE(why, QStringLiteral("field.json  unopened  because  it is not a regular file"));

    // A folder is refused in the same words as the FIFO. The temporary folder's name is random, so
    // only the end of the sentence is compared.
    QVERIFY(!Sidecar::OpenObject(dir.path(), object, why));
    QVERIFY(why.endsWith("unopened  because  it is not a regular file"));

    QFile huge(dir.filePath("huge.json"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // One byte past the cap is the smallest size that must be refused. resize sets the length
    // without any data being written.
    QVERIFY(huge.resize(Sidecar::kMaxBytes + 1));
    huge.close();
    QVERIFY(!Sidecar::OpenObject(huge.fileName(), object, why));
    QCOMPARE(why,
             QStringLiteral("huge.json  unopened  because  it holds %1 bytes and no more than %2 are read")
                 .arg(Sidecar::kMaxBytes + 1)
                 .arg(Sidecar::kMaxBytes));
  }

  // A small sidecar must not cost the cap's worth of address space: a process with a
  // limit on it (a container, ulimit -v) would fail to allocate and end.
  void OpenObjectSetsAsideOnlyWhatTheFileHolds() {
#if defined(KESK_ADDRESS_SANITIZER)
    QSKIP("the address sanitizer reserves address space of its own");
#endif
    QTemporaryDir dir;
    QFile file(dir.filePath("small.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"a\": 1}");
    file.close();

    QFile status(QStringLiteral("/proc/self/status"));
    QVERIFY(status.open(QIODevice::ReadOnly));
    qint64 sizeKb = 0;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmSize:")) sizeKb = line.mid(7).trimmed().split(' ').first().toLongLong();
    QVERIFY(sizeKb > 0);

    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_AS, &old), 0);
    // The limit is the present size plus half the cap: room for a small file, but not for a buffer
    // of kMaxBytes. The hard limit keeps its old value, since a process without privileges could
    // not raise it again.
    const rlimit tight{rlim_t(sizeKb * 1024 + Sidecar::kMaxBytes / 2), old.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_AS, &tight), 0);
    bool read = false;
    QJsonObject object;
    QString why;
    // An exception must not leave the slot while the limit is in force. When it is caught, read
    // stays false and the check below reports it.
    try {
      read = Sidecar::OpenObject(file.fileName(), object, why);
    } catch (const std::bad_alloc&) {
    }
    // The old limit comes back before the result is checked, because a failing check returns at
    // once and would leave the later tests under the tight limit.
    QCOMPARE(::setrlimit(RLIMIT_AS, &old), 0);
    QVERIFY2(read, qPrintable(why));
    QCOMPARE(object, (QJsonObject{{"a", 1}}));
  }

  void InsideKeepsNamedFilesInTheirFolder() {
    QTemporaryDir dir;
    // The temporary folder may itself be reached through a symbolic link; resolving it first keeps
    // the expected paths equal to the resolved ones.
    const QString root = QDir(dir.path()).canonicalPath();
    QDir(root).mkpath("study/sub");
    QDir(root).mkpath("elsewhere");
    // The link lies inside study but leads out of it, so a check that only compared the beginning
    // of the path text would accept "link/a.json".
    QVERIFY(QFile::link(root + "/elsewhere", root + "/study/link"));
    const QString study = root + "/study";

    QString path;
    QString why;
    // No file of this name is created, so the answer cannot depend on the file being there.
    QVERIFY(Sidecar::Inside(study, "sub/a.field.json", path, why));
    QCOMPARE(path, study + "/sub/a.field.json");
    QVERIFY(Sidecar::Inside(study, study + "/b.json", path, why));
    QCOMPARE(path, study + "/b.json");

    // Four ways out: a parent step, an absolute path, a symbolic link, and a path that goes down
    // before it climbs. In the last, sub/.. is study again and the next .. is root, which gives
    // root/x.json.
    for (const QString& named : {QString("../elsewhere/a.json"), root + "/elsewhere/a.json",
                                 QString("link/a.json"), QString("sub/../../x.json")}) {
      path = "unchanged";
      QVERIFY2(!Sidecar::Inside(study, named, path, why), qPrintable(named));
      QCOMPARE(path, QStringLiteral("unchanged"));
      QCOMPARE(why, QStringLiteral(
                        "%1 lies outside %2, where the record's files are meant to be, so it was not read")
                        .arg(named, study));
    }
    // An empty name has its own sentence, as there is no path to quote in the usual one.
    QVERIFY(!Sidecar::Inside(study, "", path, why));
    QCOMPARE(why, QStringLiteral("the record names no file here, so nothing was read"));
  }
};

KESK_TEST(RecordFieldsTest)
#include "RecordFieldsTest.moc"

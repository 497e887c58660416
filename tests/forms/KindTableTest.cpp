#include "../engine/EngineTestSupport.h"
#include "FormsTestKit.h"
#include "KeskTest.h"

#include "forms/KindTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <unistd.h>
#include <cstdio>

using namespace EngineTestSupport;

namespace {

using FormsTestKit::Json;

// One kind with one number field: an answer the catalogue takes.
const char* kSmall = R"({"kinds": [{"kind": "box", "fields": [{"name": "sizeMm", "holds": "triple"}]}]})";

// What a test process writes on its own standard error while `run` runs.
QString StandardErrorOf(const std::function<void()>& run) {
  // Works on descriptor 2 itself, so it catches what is written through stdio as well as straight
  // to the descriptor.
  QTemporaryFile file;
  // `run` is not called in this case, and the text returned here makes the callers' comparisons
  // fail.
  if (!file.open()) return QStringLiteral("(no temporary file)");
  // Text still buffered from before would otherwise end up in the file.
  std::fflush(stderr);
  // Keeps the real standard error open under a spare number, so that it can be put back
  // afterwards.
  const int saved = ::dup(2);
  ::dup2(file.handle(), 2);
  run();
  // Must come before descriptor 2 is restored, or buffered output from `run` would go to the real
  // standard error and be missing from the result.
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  // The duplicated descriptor shares its file position with this file, which the writes have left
  // at the end.
  file.seek(0);
  return QString::fromUtf8(file.readAll());
}

}  // namespace

class KindTableTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- Take

  void refusals_data() {
    // The two refusals fall at different points. An answer without a usable list of kinds is
    // turned away before the table changes; one whose kinds have no fields is turned away after
    // the new contents have replaced the old.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("kindsKept");  // the earlier catalogue still stands
    const QString noList = "cad kinds answered with something that is not an object with a list of kinds in it";
    const QString noField = "cad kinds answered with something that is not a table with a field in any kind";
    QTest::newRow("no kinds") << R"({"faceRoles": {"top": 1}})" << noList << true;
    QTest::newRow("kinds not a list") << R"({"kinds": {"kind": "box"}})" << noList << true;
    QTest::newRow("empty kinds") << R"({"kinds": []})" << noList << true;
    // Each entry fails in its own way: "box" has no field list, "pad" has an empty one, the third
    // has a field but no name, and 7 is not an object.
    QTest::newRow("no fields anywhere")
        << R"({"kinds": [{"kind": "box"}, {"kind": "pad", "fields": []}, {"kind": "", "fields": [{"name": "x"}]}, 7],
               "faceRoles": {"top": 1}, "sketchPlanes": ["XY"], "holeTable": {"M3": {"tapMm": 2.5}}})"
        << noField << false;
  }
  void refusals() {
    QFETCH(QString, answer);
    QFETCH(QString, why);
    QFETCH(bool, kindsKept);
    KindTable table;
    QString reason;
    QVERIFY(table.Take(Json(kSmall), reason));
    // kSmall brings no face roles, so this marker is set by hand to show whether the refused
    // answer touched the table.
    table.faceRoles = {"old"};
    QVERIFY(!table.Take(QJsonDocument::fromJson(answer.toUtf8()).object(), reason));
    QCOMPARE(reason, why);
    if (kindsKept) {
      QCOMPARE(table.names, QStringList{"box"});
      QVERIFY(table.Of("box"));
      QCOMPARE(table.faceRoles, QStringList{"old"});
    } else {
      // The second refusal keeps what the answer said besides the kinds.
      QCOMPARE(table.names, QStringList());
      QVERIFY(!table.Of("box"));
      QCOMPARE(table.faceRoles, QStringList{"top"});
      QCOMPARE(table.sketchPlanes, QStringList{"XY"});
      QCOMPARE(table.threadSizes, QStringList{"M3"});
      QCOMPARE(table.Drill("M3", "tap"), 2.5);
    }
  }

  // Reads two answers into one table. The first shows what a repeated kind name does, the second
  // how each property of a field is read when its JSON type is not the expected one.
  void fieldsAsRead() {
    KindTable table;
    QString why;
    QVERIFY(table.Take(Json(R"({"kinds": [
        {"kind": "a", "fields": [
          {"name": "one", "holds": "whole", "required": true, "low": 5, "high": [10, 20], "units": "mm",
           "choices": ["x", 3], "notWith": ["b"], "requiredUnless": "two"},
          {"name": "two", "holds": "kind", "required": "yes", "low": [1, "z"], "units": ["mm", "deg"]},
          {"name": "", "holds": "Number"},
          {"name": "four"}]},
        {"kind": "a", "fields": [{"name": "later", "holds": "text"}]},
        {"kind": "b", "fields": [{"name": "s", "holds": "shape"}, {"name": "o", "holds": "outline"},
                                 {"name": "t", "holds": "shape"}]}]})"),
                       why));
    // A name given twice stands twice and counts twice; the map keeps the later kind.
    QCOMPARE(table.names, (QStringList{"a", "a", "b"}));
    // Set by hand because Progress gives the count only in the Ready stage. The count is of names,
    // so it says 3 although the map holds just "a" and "b".
    table.stage = KindTable::Ready;
    QCOMPARE(table.Progress(), QString("3 kinds read off the engine"));
    // The later "a" replaces the earlier one whole; their fields are not merged.
    QCOMPARE(table.Of("a")->fields.size(), 1);
    QCOMPARE(table.Of("a")->fields[0].name, QString("later"));
    QVERIFY(!table.Of("A"));
    QCOMPARE(table.Of("b")->ShapeFields(), (QStringList{"s", "t"}));
    QCOMPARE(table.Of("b")->Field("o")->holds, FieldHolds::Outline);
    QVERIFY(!table.Of("b")->Field("x"));

    // The later "a" hid the long field list above, so the same list is read again with no second
    // kind of that name.
    QVERIFY(table.Take(Json(R"({"kinds": [{"kind": "a", "fields": [
          {"name": "one", "holds": "whole", "required": true, "low": 5, "high": [10, 20], "units": "mm",
           "choices": ["x", 3], "notWith": ["b"], "requiredUnless": "two"},
          {"name": "two", "holds": "kind", "required": "yes", "low": [1, "z"], "units": ["mm", "deg"]},
          {"name": "", "holds": "Number"},
          {"name": "four"}]}]})"),
                       why));
    const QList<KindField>& fields = table.Of("a")->fields;
    QCOMPARE(fields.size(), 4);  // the nameless field stays too
    QCOMPARE(fields[0].holds, FieldHolds::Whole);
    QCOMPARE(fields[0].required, true);
    // A bare number becomes a list of one, unlike a bare text given for units, which is dropped.
    QCOMPARE(fields[0].low, QList<double>{5});
    QCOMPARE(fields[0].high, (QList<double>{10, 20}));
    QCOMPARE(fields[0].units, QStringList());  // one text is not a list of units
    // The 3 is not text, so it turns into an empty choice but keeps its place in the list.
    QCOMPARE(fields[0].choices, (QStringList{"x", ""}));
    QCOMPARE(fields[0].notWith, QStringList{"b"});
    QCOMPARE(fields[0].requiredUnless, QString("two"));
    // There are two highs and one low, so the first low serves again: 5 with 10, then 5 with 20.
    QCOMPARE(fields[0].rangeText, QString("5 to 10, then 5 to 20"));
    QCOMPARE(fields[1].holds, FieldHolds::Unknown);
    // "yes" is text, not a JSON boolean, and so counts as not required.
    QCOMPARE(fields[1].required, false);
    // "z" is not a number and reads as 0; the entry stays, so later limits would keep their
    // positions.
    QCOMPARE(fields[1].low, (QList<double>{1, 0}));
    QCOMPARE(fields[1].rangeText, QString());
    QCOMPARE(fields[2].holds, FieldHolds::Unknown);
    QCOMPARE(fields[3].holds, FieldHolds::Unknown);
  }

  // The numbers are the enum's own values, so inserting or reordering an enumerator makes rows
  // fail here. The text shown to people can differ from the engine's word, as "triple" does from
  // "three numbers".
  void holds_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("holds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("boolean") << "boolean" << 0 << "boolean";
    QTest::newRow("number") << "number" << 1 << "number";
    QTest::newRow("whole") << "whole" << 2 << "whole number";
    QTest::newRow("triple") << "triple" << 3 << "three numbers";
    QTest::newRow("pair") << "pair" << 4 << "two numbers";
    QTest::newRow("outline") << "outline" << 5 << "outline";
    QTest::newRow("names") << "names" << 6 << "names";
    QTest::newRow("shape") << "shape" << 7 << "shape";
    QTest::newRow("text") << "text" << 8 << "text";
    QTest::newRow("plane") << "plane" << 9 << "plane";
    QTest::newRow("kind is no engine word") << "kind" << 11 << "unknown";
    QTest::newRow("case counts") << "Text" << 11 << "unknown";
    QTest::newRow("absent") << "" << 11 << "unknown";
  }
  void holds() {
    QFETCH(QString, word);
    QFETCH(int, holds);
    QFETCH(QString, shown);
    QCOMPARE(static_cast<int>(KindTable::HoldsOf(word)), holds);
    QCOMPARE(KindTable::HoldsWord(KindTable::HoldsOf(word)), shown);
    // Kind has a word to show although HoldsOf does not return it for "kind". A value outside the
    // enum shows as unknown.
    QCOMPARE(KindTable::HoldsWord(FieldHolds::Kind), QString("kind"));
    QCOMPARE(KindTable::HoldsWord(static_cast<FieldHolds>(42)), QString("unknown"));
  }

  // Eight role names have a fixed order; the others follow sorted by key, since QJsonObject does
  // not keep the order in which keys were written. In the first row "top", "bottom" and "-z" are
  // known, so "axis" and "side" come last.
  void roles_data() {
    QTest::addColumn<QString>("roles");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("known first, then key order")
        << R"({"side": 1, "top": 1, "-z": 1, "bottom": 1, "axis": 1})"
        << QStringList{"top", "bottom", "-z", "axis", "side"};
    QTest::newRow("all eight") << R"({"-z": 0, "+z": 0, "-y": 0, "+y": 0, "-x": 0, "+x": 0, "bottom": 0, "top": 0})"
                               << QStringList{"top", "bottom", "+x", "-x", "+y", "-y", "+z", "-z"};
    QTest::newRow("case counts") << R"({"Top": 1, "top": 1})" << QStringList{"top", "Top"};
    // Roles of the wrong JSON type give an empty list, but the answer as a whole is still
    // accepted.
    QTest::newRow("not an object") << R"(["top"])" << QStringList();
  }
  void roles() {
    QFETCH(QString, roles);
    QFETCH(QStringList, order);
    KindTable table;
    QString why;
    QJsonObject answer = Json(kSmall);
    // Putting the text under a key lets the same line pass on either an object or an array.
    answer.insert("faceRoles", QJsonDocument::fromJson(("{\"r\": " + roles + "}").toUtf8()).object().value("r"));
    QVERIFY(table.Take(answer, why));
    QCOMPARE(table.faceRoles, order);
  }

  // When the thread field has choices, they decide both the sizes and their order: M8 is dropped
  // in the first row although the hole table has it, and 1/4-20 UNC is kept although the table
  // lacks it. Without choices, the sizes are the table's keys in sorted order.
  void holeTable_data() {
    QTest::addColumn<QString>("thread");  // the hole kind's thread field, or empty for none
    QTest::addColumn<QStringList>("sizes");
    QTest::addColumn<QList<double>>("clearance");
    QTest::addColumn<QList<double>>("tap");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("threadRequired");
    QTest::newRow("thread choices give the order")
        << R"({"name": "thread", "holds": "text", "required": true, "choices": ["M6", "M3", "1/4-20 UNC"]})"
        << QStringList{"M6", "M3", "1/4-20 UNC"} << QList<double>{6.6, 3.4, -1} << QList<double>{5, -1, -1}
        << "M6 M3 1/4-20 UNC, required" << true;
    // The thread hint ends in "required" even for an optional field; only requiredChoices follows
    // the field's own flag.
    QTest::newRow("optional thread still says required")
        << R"({"name": "thread", "holds": "text", "choices": ["M3"]})" << QStringList{"M3"} << QList<double>{3.4}
        << QList<double>{-1} << "M3, required" << false;
    // A missing figure and an unreadable one differ: M8 has no tapMm, which gives -1, while its
    // clearanceMm is the text "wide", which gives 0.
    QTest::newRow("thread without choices: table order")
        << R"({"name": "thread", "holds": "text"})" << QStringList{"M3", "M6", "M8"}
        << QList<double>{3.4, 6.6, 0} << QList<double>{-1, 5, -1} << "M3 M6 M8, required" << false;
    QTest::newRow("no thread field: table order, no hint")
        << "" << QStringList{"M3", "M6", "M8"} << QList<double>{3.4, 6.6, 0} << QList<double>{-1, 5, -1} << ""
        << false;
  }
  void holeTable() {
    QFETCH(QString, thread);
    QFETCH(QStringList, sizes);
    QFETCH(QList<double>, clearance);
    QFETCH(QList<double>, tap);
    QFETCH(QString, hint);
    QFETCH(bool, threadRequired);
    // depthMm keeps the kind from being without fields in the row that has no thread field; Take
    // would refuse such an answer.
    QJsonArray fields{QJsonObject{{"name", "depthMm"}, {"holds", "number"}}};
    if (!thread.isEmpty()) fields.prepend(QJsonDocument::fromJson(thread.toUtf8()).object());
    const QJsonObject answer{
        {"kinds", QJsonArray{QJsonObject{{"kind", "hole"}, {"fields", fields}}}},
        {"holeTable", Json(R"({"M8": {"clearanceMm": "wide"}, "M6": {"clearanceMm": 6.6, "tapMm": 5},
                               "M3": {"clearanceMm": 3.4}})")}};
    KindTable table;
    QString why;
    QVERIFY(table.Take(answer, why));
    QCOMPARE(table.threadSizes, sizes);
    // drills and threadSizes run in parallel, so the same index means the same size in both.
    QCOMPARE(table.drills.size(), sizes.size());
    // The sizes serve as the choices for "thread" even when the field lists none or does not
    // exist.
    QCOMPARE(table.Choices("thread"), sizes);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
      QCOMPARE(table.drills[i].size, sizes[i]);
      QCOMPARE(table.Drill(sizes[i], "clearance"), clearance[i]);
      // Only "tap" selects the tap figure; another word, such as this one, gets the clearance.
      QCOMPARE(table.Drill(sizes[i], "anything"), clearance[i]);
      QCOMPARE(table.Drill(sizes[i], "tap"), tap[i]);
    }
    QCOMPARE(table.Drill("M99", "tap"), -1.0);
    QCOMPARE(table.choiceHints.value("thread"), hint);
    QCOMPARE(table.requiredChoices.contains("thread"), threadRequired);
  }

  // Choices are kept by field name alone, not per kind, so "fit" in kind "b" overrides "fit" in
  // kind "a". That leaves "fit" in requiredChoices, from "a", while its hint, from "b", says it
  // may be left out.
  void textChoices() {
    KindTable table;
    QString why;
    QVERIFY(table.Take(Json(R"({"kinds": [
        {"kind": "a", "fields": [{"name": "fit", "holds": "text", "required": true, "choices": ["clearance", "tap"]},
                                 {"name": "keep", "holds": "text", "choices": ["inside", "outside"]},
                                 {"name": "mode", "holds": "number", "choices": ["x"]}]},
        {"kind": "b", "fields": [{"name": "fit", "holds": "text", "choices": ["loose"]}]}]})"),
                       why));
    // A later field of the same name replaces the choices and hint; the set only grows.
    QCOMPARE(table.Choices("fit"), QStringList{"loose"});
    QCOMPARE(table.choiceHints.value("fit"), QString("loose, may be left out"));
    QVERIFY(table.requiredChoices.contains("fit"));
    QCOMPARE(table.Choices("keep"), (QStringList{"inside", "outside"}));
    QCOMPARE(table.choiceHints.value("keep"), QString("inside or outside, may be left out"));
    QVERIFY(!table.requiredChoices.contains("keep"));
    // Only text fields offer choices here; "mode" holds a number, so its list is ignored.
    QCOMPARE(table.Choices("mode"), QStringList());
    QVERIFY(!table.choiceHints.contains("mode"));
    QCOMPARE(table.Choices("thread"), QStringList());
  }

  // The longer list of limits sets the number of parts, and a shorter list is filled up with its
  // first entry, not its last. Units follow the same rule: one "mm" serves all three parts, while
  // "mm" and "deg" go one to each.
  void rangeText_data() {
    QTest::addColumn<QList<double>>("low");
    QTest::addColumn<QList<double>>("high");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << QList<double>{0.5} << QList<double>{500} << QStringList{"mm"} << "0.5 to 500 mm";
    QTest::newRow("first unit for all") << QList<double>{0, 0, 0} << QList<double>{100, 200, 300}
                                        << QStringList{"mm"}
                                        << "0 to 100 mm, then 0 to 200 mm, then 0 to 300 mm";
    QTest::newRow("first limit for the rest")
        << QList<double>{1, 2} << QList<double>{10} << QStringList() << "1 to 10, then 2 to 10";
    QTest::newRow("units per component") << QList<double>{0, 0} << QList<double>{10, 90}
                                         << QStringList{"mm", "deg"} << "0 to 10 mm, then 0 to 90 deg";
    // The limits are written as given, without being put in order, and with as few digits as the
    // value needs.
    QTest::newRow("shortest figures") << QList<double>{0.1} << QList<double>{1e-5} << QStringList{}
                                      << "0.1 to 1e-5";
    // With either limit missing there is no text at all, rather than half a range.
    QTest::newRow("no high") << QList<double>{1} << QList<double>{} << QStringList{"mm"} << "";
    QTest::newRow("no low") << QList<double>{} << QList<double>{1} << QStringList{"mm"} << "";
  }
  void rangeText() {
    QFETCH(QList<double>, low);
    QFETCH(QList<double>, high);
    QFETCH(QStringList, units);
    QFETCH(QString, text);
    KindField field;
    field.low = low;
    field.high = high;
    field.units = units;
    QCOMPARE(KindTable::RangeText(field), text);
  }

  // Moves the stage by hand to see the sentence for each one. The failure text appears only in the
  // Failed sentence, and the count is taken from the names that Take stored.
  void progress() {
    KindTable table;
    QCOMPARE(table.Progress(), QString("the kinds have not been read off the engine yet"));
    table.stage = KindTable::Reading;
    QCOMPARE(table.Progress(), QString("reading the kinds off the engine"));
    table.stage = KindTable::Failed;
    table.failure = "it fell over";
    QCOMPARE(table.Progress(), QString("the engine did not answer: it fell over"));
    QString why;
    QVERIFY(table.Take(Json(kSmall), why));
    table.stage = KindTable::Ready;
    QCOMPARE(table.Progress(), QString("1 kinds read off the engine"));
  }

  // ---- The read against the stand-in

  void readsOnceAndStaysReady() {
    KindTable table;
    QSignalSpy changed(&table, &KindTable::Changed);
    table.Read();
    QCOMPARE(changed.count(), 1);  // before any reply
    QCOMPARE(table.stage, KindTable::Reading);
    QCOMPARE(table.readNumber, 1);
    // Returns as soon as the second Changed arrives; the long limit only matters on a slow
    // machine.
    QVERIFY(changed.wait(120000));
    QCOMPARE(table.stage, KindTable::Ready);
    QVERIFY(table.tookMs >= 0);
    QVERIFY(table.names.contains("hole"));
    QCOMPARE(table.sketchPlanes, (QStringList{"XY", "XZ", "YZ"}));
    QCOMPARE(table.faceRoles.first(), QString("top"));
    // -1 means the table has no such figure for this thread.
    QCOMPARE(table.Drill("#10-32 UNF", "clearance"), -1.0);
    QCOMPARE(table.Drill("M6", "tap"), 5.0);
    // Once Ready, a further Read does nothing: no signal and no new read number. WaitRead can then
    // say yes even with no time allowed.
    table.Read();
    QVERIFY(table.WaitRead(0));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(table.readNumber, 1);
  }

  // An empty failure column means the exact text is not compared, only that there is one. The last
  // row gives valid JSON that Take refuses, and its reason becomes the failure.
  void failsThenReadsAgain_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QString>("failure");
    QTest::newRow("exit 1") << QByteArray() << QByteArray("1") << "the engine exited 1 and said nothing";
    QTest::newRow("not json") << QByteArray("plain words") << QByteArray("0") << "";
    QTest::newRow("json, not a catalogue") << QByteArray(R"({"kinds": []})") << QByteArray("0")
                                           << "cad kinds answered with something that is not an object with a "
                                              "list of kinds in it";
  }
  void failsThenReadsAgain() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, exit);
    QFETCH(QString, failure);
    KindTable table;
    QSignalSpy changed(&table, &KindTable::Changed);
    {
      Env env;
      if (!out.isEmpty()) env.Set("KESK_STANDIN_RUN_STDOUT", out);
      env.Set("KESK_STANDIN_RUN_EXIT", exit);
      table.Read();
      QVERIFY(changed.wait(120000));
    }
    QCOMPARE(table.stage, KindTable::Failed);
    QVERIFY(!table.failure.isEmpty());
    if (!failure.isEmpty()) QCOMPARE(table.failure, failure);
    QCOMPARE(table.Progress(), "the engine did not answer: " + table.failure);
    QVERIFY(table.tookMs >= 0);
    // Failed is not final as Ready is: Read starts over, takes a new number and clears the old
    // failure at once, before a reply comes.
    table.Read();
    QCOMPARE(table.stage, KindTable::Reading);
    QCOMPARE(table.failure, QString());
    QCOMPARE(table.readNumber, 2);
    QVERIFY(changed.wait(120000));
    QCOMPARE(table.stage, KindTable::Ready);
  }

  // With the program folder pointed at an empty directory there is nothing to start, so Read fails
  // before it returns. Changed comes once, straight with the Failed stage, and no child is held.
  void noCommandLine() {
    QTemporaryDir empty;
    ProgramFolder folder(empty.path());
    KindTable table;
    QSignalSpy changed(&table, &KindTable::Changed);
    table.Read();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(table.stage, KindTable::Failed);
    QCOMPARE(table.failure, QString("the Kesk command line is not beside this window. "
                                    "Nothing was run, so there is no answer here"));
    QCOMPARE(Engine::ChildrenHeld(), 0);
    // Starts as true so that the false checked below can only have come from WaitRead.
    bool ready = true;
    const QString said = StandardErrorOf([&] { ready = table.WaitRead(0); });
    QVERIFY(!ready);
    // The read has already ended by the time WaitRead would wait, so there is no note about a read
    // still going on.
    QCOMPARE(said, QString());
    // WaitRead on a failed table starts a read of its own, which fails in the same way; hence the
    // second number and the second signal.
    QCOMPARE(table.readNumber, 2);
    QCOMPARE(changed.count(), 2);
  }

  void waitNotesALateAnswer() {
    // The delay keeps the reply from being there when the first wait, of 0 ms, gives up.
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "300"}};
    KindTable table;
    bool ready = true;
    // Read is not called beforehand; WaitRead starts the reading itself.
    const QString said = StandardErrorOf([&] { ready = table.WaitRead(0); });
    QVERIFY(!ready);
    QCOMPARE(said, QString("kind table: still reading after 0 ms\n"));
    QCOMPARE(table.stage, KindTable::Reading);
    // Running out of time leaves the table in Reading, so a later wait can still bring it to
    // Ready.
    QVERIFY(table.WaitRead(20000));
    QCOMPARE(table.stage, KindTable::Ready);
  }

  void olderReplyChangesNothing() {
    // The delay keeps the child alive long enough to be counted below.
    Env env{{"KESK_STANDIN_RUN_SLEEP_MS", "200"}};
    KindTable table;
    QSignalSpy changed(&table, &KindTable::Changed);
    table.Read();
    QCOMPARE(Engine::ChildrenHeld(), 1);
    // A reply counts only if the number its read began with is still the current one. Raising it
    // from 1 to 2 makes the reply on its way an old one.
    ++table.readNumber;  // as if a later read had started
    // The child goes once its reply has been handed over.
    QTRY_COMPARE_WITH_TIMEOUT(Engine::ChildrenHeld(), 0, 20000);
    // The old reply must leave no trace: the stage stays at Reading, tookMs keeps the -1 it has
    // before a reply is accepted, and the single Changed is the one sent when Read began.
    QCOMPARE(table.stage, KindTable::Reading);
    QCOMPARE(table.tookMs, qint64(-1));
    QCOMPARE(table.names, QStringList());
    QCOMPARE(changed.count(), 1);
  }
};

KESK_TEST(KindTableTest)
#include "KindTableTest.moc"

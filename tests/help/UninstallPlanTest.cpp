/*
 * Checks the wording that UninstallPlan makes from the engine's JSON, without opening a window or
 * starting the engine. Each test is a pair of slots: the one ending in _data fills a table of
 * input and expected text, and Qt Test then runs the slot of the same name once for each row. The
 * JSON goes into the table as bytes and is parsed in the test body, so a row shows the input as
 * the engine would write it. The tests share no state and can run in any order.
 */
#include "KeskTest.h"

#include "engine/UninstallPlan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Text that does not parse gives an empty object here and no error, so a typing slip in a row's
// JSON is tested as if the row were {}.
QJsonObject UninstallPlanObject(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

}  // namespace

// The texts the uninstall window draws from the engine's plan and removal result.
class UninstallPlanTest : public QObject {
  Q_OBJECT

 private slots:
  void sizeIsDecimalByTheExactCount_data() {
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("999") << 999.0 << "999 B";
    QTest::newRow("1000") << 1000.0 << "1.0 KB";
    // The unit is chosen by the exact count, before rounding: 999999 is under 1000000, so it is
    // divided by 1000 to 999.999 and printed with one decimal as 1000.0 KB.
    QTest::newRow("999,999 stays in KB") << 999999.0 << "1000.0 KB";
    QTest::newRow("1,500,000") << 1500000.0 << "1.5 MB";
    QTest::newRow("999,999,999 stays in MB") << 999999999.0 << "1000.0 MB";
    QTest::newRow("2,000,000,000") << 2e9 << "2.0 GB";
    // Plain bytes are cut to a whole number, not rounded, so 1.9 gives 1.
    QTest::newRow("1.9 is cut") << 1.9 << "1 B";
    QTest::newRow("zero") << 0.0 << "0 B";
    // Cutting -0.4 leaves zero, and the text must not show a minus sign.
    QTest::newRow("a fraction below zero") << -0.4 << "0 B";
  }
  void sizeIsDecimalByTheExactCount() {
    QFETCH(double, bytes);
    QFETCH(QString, text);
    QCOMPARE(UninstallPlan::Size(bytes), text);
  }

  void totalAndButtonCountTheRemoveEntries_data() {
    QTest::addColumn<QByteArray>("plan");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tip");
    QTest::newRow("none") << QByteArray(R"({"remove": []})") << "0 items, 0 B" << "Remove 0 Items"
                          << "Nothing of Kesk's is left to remove.";
    // A plan without a remove member reads the same as one with an empty array.
    QTest::newRow("no member") << QByteArray("{}") << "0 items, 0 B" << "Remove 0 Items"
                               << "Nothing of Kesk's is left to remove.";
    QTest::newRow("one") << QByteArray(R"({"remove": [{"bytes": 2500, "path": "/d/a"}]})") << "1 item, 2.5 KB"
                         << "Remove 1 Item" << "";
    // An entry without bytes still counts as an item and adds nothing to the sum: 1500000 + 0
    // gives 1.5 MB for 2 items.
    QTest::newRow("two, one without bytes")
        << QByteArray(R"({"remove": [{"bytes": 1500000, "path": "/d/a"}, {"path": "/d/b"}]})") << "2 items, 1.5 MB"
        << "Remove 2 Items" << "";
  }
  void totalAndButtonCountTheRemoveEntries() {
    QFETCH(QByteArray, plan);
    QFETCH(QString, total);
    QFETCH(QString, button);
    QFETCH(QString, tip);
    const QJsonObject object = UninstallPlanObject(plan);
    QCOMPARE(UninstallPlan::TotalLine(object), total);
    QCOMPARE(UninstallPlan::RemoveButtonText(object), button);
    // The tip explains a button with nothing to remove, so it is empty as soon as the plan has one
    // entry.
    QCOMPARE(UninstallPlan::RemoveTip(object), tip);
  }

  void rowsAndKeepReasons_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("cells");
    // The fourth cell is the reason for keeping the entry. A held text is shown as it stands and
    // hides the "yours" that the owner "user" would give.
    QTest::newRow("held wins over the owner")
        << QByteArray(R"({"bytes": 12, "path": "/d/daemon.pid", "what": "pid", "held": "the daemon", "owner": "user"})")
        << QStringList{"12 B", "/d/daemon.pid", "pid", "the daemon"};
    QTest::newRow("the person's own") << QByteArray(R"({"bytes": 1000, "path": "/d/exports", "owner": "user"})")
                                      << QStringList{"1.0 KB", "/d/exports", "", "yours"};
    // The owner is compared with case, so "User" gets no reason.
    QTest::newRow("capitals are another owner") << QByteArray(R"({"path": "/d/x", "owner": "User"})")
                                                << QStringList{"0 B", "/d/x", "", ""};
    QTest::newRow("nothing given") << QByteArray("{}") << QStringList{"0 B", "", "", ""};
  }
  void rowsAndKeepReasons() {
    QFETCH(QByteArray, entry);
    QFETCH(QStringList, cells);
    const QJsonObject object = UninstallPlanObject(entry);
    QCOMPARE(UninstallPlan::KeepRow(object), cells);
    // A remove row is the keep row without its reason, so both must keep the same first three
    // columns.
    QCOMPARE(UninstallPlan::RemoveRow(object), cells.mid(0, 3));
  }

  void modelsBoxAndNotes_data() {
    QTest::addColumn<QByteArray>("plan");
    QTest::addColumn<QString>("models");
    QTest::addColumn<QStringList>("notes");
    // Just the model marked kesk enters the count and the sum, so 9e9 is left out of the 4.7 GB.
    // The other model becomes a line of the notes, ahead of the plan's own.
    QTest::newRow("one of Kesk's and another")
        << QByteArray(R"({"models": [{"kesk": true, "tag": "llama3:8b", "bytes": 4.7e9},
                                     {"kesk": false, "tag": "mistral", "why": "pulled by you", "bytes": 9e9}],
                          "notes": ["n1", "n2"]})")
        << "Also remove the 1 Ollama model Kesk downloaded (4.7 GB): llama3:8b"
        << QStringList{"mistral: pulled by you", "n1", "n2"};
    // The sizes are summed before they are formatted: 1e9 + 5e8 is 1.5 GB.
    QTest::newRow("two of Kesk's")
        << QByteArray(R"({"models": [{"kesk": true, "tag": "a", "bytes": 1e9}, {"kesk": true, "tag": "b", "bytes": 5e8}]})")
        << "Also remove the 2 Ollama models Kesk downloaded (1.5 GB): a, b" << QStringList();
    // The text "yes" is not the JSON value true, so this model is not counted as Kesk's. Without a
    // why its note ends after the colon and space.
    QTest::newRow("notes only") << QByteArray(R"({"models": [{"kesk": "yes", "tag": "x"}], "notes": ["n"]})") << ""
                                << QStringList{"x: ", "n"};
    QTest::newRow("neither") << QByteArray("{}") << "" << QStringList();
  }
  void modelsBoxAndNotes() {
    QFETCH(QByteArray, plan);
    QFETCH(QString, models);
    QFETCH(QStringList, notes);
    const QJsonObject object = UninstallPlanObject(plan);
    QCOMPARE(UninstallPlan::ModelsText(object), models);
    QCOMPARE(UninstallPlan::NotesLines(object), notes);
  }

  void resultLine_data() {
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("failedRows");
    QTest::newRow("three removed") << QByteArray(R"({"removed": ["a", "b", "c"], "failed": [], "modelsRemoved": []})")
                                   << "3 items removed." << 0;
    QTest::newRow("models and one stayed")
        << QByteArray(R"({"removed": ["a"], "modelsRemoved": ["m", "n"], "failed": [{"path": "/d/x", "why": "busy"}]})")
        << "1 item removed, and 2 Ollama models. 1 stayed:" << 1;
    // The models are named even when no item was removed, and a missing failed member counts as no
    // failures.
    QTest::newRow("a model only") << QByteArray(R"({"removed": [], "modelsRemoved": ["m"]})")
                                  << "0 items removed, and 1 Ollama model." << 0;
    QTest::newRow("none of the members") << QByteArray(R"({"other": 1})") << "0 items removed." << 0;
  }
  void resultLine() {
    QFETCH(QByteArray, result);
    QFETCH(QString, line);
    QFETCH(int, failedRows);
    const QJsonObject object = UninstallPlanObject(result);
    QCOMPARE(UninstallPlan::ResultLine(object), line);
    const QList<QStringList> rows = UninstallPlan::FailedRows(object);
    QCOMPARE(rows.size(), failedRows);
    // A further row with one failure must use this same path and why, as they are fixed here and
    // not taken from the table.
    if (failedRows == 1) QCOMPARE(rows[0], QStringList({"/d/x", "busy"}));
  }
};

KESK_TEST(UninstallPlanTest)

#include "UninstallPlanTest.moc"

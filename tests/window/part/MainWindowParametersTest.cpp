/*
 * Checks the parameter table of a part from three sides: how an entry becomes table cells, which
 * JSON request an edit sends, and how the dialog follows the answers. Requests go through
 * AskParam, which refuses with a reason when no part is open; the dialog shows that reason in its
 * note. Answers arrive later as ParametersChanged, so tests with an open part wait on that signal
 * before reading the table again. Tests without a part fill partInHand.parameters by hand instead.
 */
#include "DirectTestKit.h"
#include "window/part/HandChainFamily.h"
#include "window/part/PartCommandsFamily.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using DirectTestKit::Env;

namespace {

// The note is the dialog's one place for hints, refusals and engine errors; an empty note means
// there is nothing to report.
QString ParamsNote(QDialog* dialog) { return KeskTest::WithHandId<QLabel>(dialog, "parameters.said")->text(); }

// A cell without an item reads as "?", so a missing item cannot pass for a cell that is present
// but empty.
QStringList ParamsRow(QDialog* dialog, int row) {
  auto* table = KeskTest::WithHandId<QTableWidget>(dialog, "parameters.table");
  QStringList cells;
  for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(row, c) ? table->item(row, c)->text() : "?");
  return cells;
}

// Gives the names in row order, so a comparison also fixes which row a later step edits or
// selects. Each row needs an item in column 0.
QStringList ParamsNames(QDialog* dialog) {
  auto* table = KeskTest::WithHandId<QTableWidget>(dialog, "parameters.table");
  QStringList names;
  for (int r = 0; r < table->rowCount(); ++r) names << table->item(r, 0)->text();
  return names;
}

// The same sentence is expected from AskParam directly and in the note after an add or a cell
// edit.
const QString kParamsNoPart = "No editable part. Open a part or create a body.";

}  // namespace

class MainWindowParametersTest : public QObject {
  Q_OBJECT

 private slots:
  // The expected cells run name, expression, value, unit, comment. The last is blank in every row
  // because the entry has no source for it.
  void Cells_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("a length") << QByteArray(R"({"name":"wall","expression":"2 mm","value":12.5,"unit":"mm"})")
                              << QStringList{"wall", "2 mm", "12.5", "mm", ""};
    QTest::newRow("whole") << QByteArray(R"({"name":"n","expression":1234,"value":1234})")
                           << QStringList{"n", "1234", "1234", "", ""};
    // Values show six significant digits: 123456.7 rounds to 123,457, while -12345.6 fits whole.
    // The thousands separator is absent at 1234 but present at five digits before the point.
    QTest::newRow("grouped") << QByteArray(R"({"value":123456.7})") << QStringList{"", "", "123,457", "", ""};
    QTest::newRow("hundred thousand") << QByteArray(R"({"value":100000})") << QStringList{"", "", "100,000", "", ""};
    QTest::newRow("negative") << QByteArray(R"({"value":-12345.6})") << QStringList{"", "", "-12,345.6", "", ""};
    // Very small numbers turn to an exponent without padding zeros: 0.00005 becomes 5e-5, not
    // 5e-05.
    QTest::newRow("tiny") << QByteArray(R"({"value":0.00005})") << QStringList{"", "", "5e-5", "", ""};
    QTest::newRow("tiny negative") << QByteArray(R"({"value":-0.0000001})") << QStringList{"", "", "-1e-7", "", ""};
    QTest::newRow("zero") << QByteArray(R"({"value":0})") << QStringList{"", "", "0", "", ""};
    QTest::newRow("text value, flag expression")
        << QByteArray(R"({"name":"on","expression":true,"value":"pending"})")
        << QStringList{"on", "true", "pending", "", ""};
    // An array, an object or a number where text belongs gives an empty cell rather than a dump of
    // its JSON.
    QTest::newRow("other shapes are empty")
        << QByteArray(R"({"name":"x","expression":[1],"value":{"a":1},"unit":3})") << QStringList{"x", "", "", "", ""};
  }
  void Cells() {
    QFETCH(QByteArray, entry);
    QFETCH(QStringList, cells);
    MainWindow w;
    w.partInHand.parameters = QJsonArray{QJsonDocument::fromJson(entry).object()};
    w.partCommands().ShowParameters();
    QPointer<QDialog> dialog = w.partCommands().parametersDialog;
    QVERIFY(dialog);
    QCOMPARE(ParamsRow(dialog, 0), cells);
    auto* table = KeskTest::WithHandId<QTableWidget>(dialog, "parameters.table");
    // Only the expression in column 1 may be typed over; the value beside it is the evaluated
    // result.
    for (int c = 0; c < 5; ++c)
      QCOMPARE(bool(table->item(0, c)->flags() & Qt::ItemIsEditable), c == 1);
    QCOMPARE(table->item(0, 4)->toolTip(), QString("The engine keeps no comment on a parameter yet."));
    QCOMPARE(ParamsNote(dialog), QString());
  }

  // Without a part nothing is sent, and each handler says why in the note.
  void WithoutAPart() {
    MainWindow w;
    QString why;
    QVERIFY(!w.partCommands().AskParam("list", "", "", why));
    QCOMPARE(why, kParamsNoPart);
    w.partCommands().ShowParameters();
    QPointer<QDialog> dialog = w.partCommands().parametersDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Change Parameters"));
    QCOMPARE(ParamsNote(dialog), QString("No parameters yet. Add one below; a feature field takes it as $name."));
    auto* name = KeskTest::WithHandId<QLineEdit>(dialog, "parameters.name");
    auto* expression = KeskTest::WithHandId<QLineEdit>(dialog, "parameters.expression");
    auto* add = KeskTest::WithHandId<QPushButton>(dialog, "parameters.add");
    name->setText("wall");
    // Blanks alone count as no expression, so this is refused before the missing part is even
    // considered.
    expression->setText("  ");
    add->click();
    QCOMPARE(ParamsNote(dialog), QString("A parameter needs a name and an expression."));
    expression->setText("2 mm");
    add->click();
    QCOMPARE(ParamsNote(dialog), kParamsNoPart);
    // A refused add leaves both fields filled, so the typing is not lost.
    QCOMPARE(name->text(), QString("wall"));
    QCOMPARE(expression->text(), QString("2 mm"));
    KeskTest::WithHandId<QPushButton>(dialog, "parameters.remove")->click();
    QCOMPARE(ParamsNote(dialog), QString("Select the parameter to remove first."));

    w.partInHand.parameters = QJsonArray{QJsonObject{{"name", "wall"}, {"expression", "2 mm"}}};
    // Emitted by hand in place of an engine answer: the open dialog refills from
    // partInHand.parameters.
    emit w.ParametersChanged();
    QCOMPARE(ParamsNames(dialog), QStringList{"wall"});
    auto* table = KeskTest::WithHandId<QTableWidget>(dialog, "parameters.table");
    // Changing the item's text sends the edit just as typing would, and with no part it ends in
    // the refusal.
    table->item(0, 1)->setText("3 mm");
    QCOMPARE(ParamsNote(dialog), kParamsNoPart);
    QVERIFY(KeskTest::WithHandId<QPushButton>(dialog, "parameters.close"));
  }

  void Requests_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("sent");
    // Name and value are passed here but must not appear in the request.
    QTest::newRow("list") << "list" << "wall" << "3" << QByteArray(R"({"op":"part.param","how":"list"})");
    // Surrounding blanks are trimmed from both, and text that reads as a number is sent as a JSON
    // number: " 3 " becomes 3.
    QTest::newRow("set a number") << "set" << " wall " << " 3 "
                                  << QByteArray(R"({"op":"part.param","how":"set","name":"wall","value":3})");
    QTest::newRow("set an exponent") << "set" << "wall" << "1e3"
                                     << QByteArray(R"({"op":"part.param","how":"set","name":"wall","value":1000})");
    QTest::newRow("set a length") << "set" << "wall" << "2 mm"
                                  << QByteArray(R"({"op":"part.param","how":"set","name":"wall","value":"2 mm"})");
    QTest::newRow("set a grouped number as text")
        << "set" << "wall" << "1,000" << QByteArray(R"({"op":"part.param","how":"set","name":"wall","value":"1,000"})");
    QTest::newRow("set a number JSON cannot carry as text")
        << "set" << "wall" << "inf" << QByteArray(R"({"op":"part.param","how":"set","name":"wall","value":"inf"})");
    QTest::newRow("remove") << "remove" << "wall" << "3"
                            << QByteArray(R"({"op":"part.param","how":"remove","name":"wall"})");
  }
  void Requests() {
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, sent);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    // An older refusal is planted to show that a request that goes out clears it.
    w.handChain().handRefusal = "an earlier refusal";
    QString why;
    QVERIFY2(w.partCommands().AskParam(how, name, value, why), qPrintable(why));
    QVERIFY(w.handChain().handRefusal.isEmpty());
    // An edit empties the spec until the engine's own comes back.
    QCOMPARE(w.partInHand.spec.isEmpty(), how != "list");
    // Attached only after the request went out, so the wait also proves that the answer comes
    // through the event loop.
    QSignalSpy changed(&w, &MainWindow::ParametersChanged);
    QVERIFY(changed.wait(120000));
    // Whole objects are compared, so an extra key fails too. The log may hold other requests,
    // hence a search instead of a comparison with the full list.
    QVERIFY(DirectTestKit::Requests(log).contains(QJsonDocument::fromJson(sent).object()));
  }

  // Added, refused and removed on the stand-in's part session: each answer refills the
  // table, a refused edit shows the engine's sentence and the held expression again.
  void AddEditRemove() {
    QTemporaryDir folder;
    MainWindow w;
    QJsonObject spec = DirectTestKit::BoxSpec();
    spec.insert("parameters", QJsonObject{{"wall", QJsonObject{{"value", 2}, {"unit", "mm"}}}});
    QVERIFY(DirectTestKit::OpenBox(w, folder, spec));
    QSignalSpy changed(&w, &MainWindow::ParametersChanged);
    w.partCommands().ShowParameters();
    QPointer<QDialog> dialog = w.partCommands().parametersDialog;
    QVERIFY(changed.wait(120000));
    QCOMPARE(ParamsRow(dialog, 0), (QStringList{"wall", "2 mm", "2", "mm", ""}));
    QCOMPARE(ParamsNote(dialog), QString());

    auto* name = KeskTest::WithHandId<QLineEdit>(dialog, "parameters.name");
    auto* expression = KeskTest::WithHandId<QLineEdit>(dialog, "parameters.expression");
    name->setText("depth");
    expression->setText("5.5 mm");
    KeskTest::WithHandId<QPushButton>(dialog, "parameters.add")->click();
    // The fields are cleared once the request is sent, without waiting for the answer; only a
    // refusal on the spot keeps them.
    QCOMPARE(name->text(), QString());
    QCOMPARE(expression->text(), QString());
    // The new name lands above the old one, so from here depth is row 0 and wall is row 1.
    QTRY_COMPARE(ParamsNames(dialog), (QStringList{"depth", "wall"}));
    QCOMPARE(ParamsRow(dialog, 0), (QStringList{"depth", "5.5 mm", "5.5", "mm", ""}));
    // The edit emptied the spec, and its replacement may come after the table has been refilled,
    // so it is polled for separately.
    QTRY_VERIFY(!w.partInHand.spec.isEmpty());
    QVERIFY(w.partInHand.spec.value("parameters").toObject().contains("depth"));

    auto* table = KeskTest::WithHandId<QTableWidget>(dialog, "parameters.table");
    changed.clear();
    table->item(1, 1)->setText("banana");
    // A refused edit also raises ParametersChanged; that refill is what puts "2 mm" back over
    // "banana".
    QVERIFY(changed.wait(120000));
    QCOMPARE(ParamsNote(dialog), QString("the stand-in cannot evaluate banana"));
    QCOMPARE(ParamsRow(dialog, 1), (QStringList{"wall", "2 mm", "2", "mm", ""}));

    // Removal goes by the row of the current cell, so standing in the value column still removes
    // depth.
    table->setCurrentCell(0, 2);
    changed.clear();
    KeskTest::WithHandId<QPushButton>(dialog, "parameters.remove")->click();
    QVERIFY(changed.wait(120000));
    QCOMPARE(ParamsNames(dialog), QStringList{"wall"});
    QCOMPARE(ParamsNote(dialog), QString());
  }
};

KESK_TEST(MainWindowParametersTest)
#include "MainWindowParametersTest.moc"

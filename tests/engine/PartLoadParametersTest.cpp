/*
 * Loads a small box spec into a part session, once without parameters and once with a mix of them,
 * and compares the list in the answer with the expected JSON text.
 */
#include "EngineTestSupport.h"
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace EngineTestSupport;

// The stand-in's part session lists the parameters of a loaded spec, as the kind
// forms show them beside a typed "$name".
class PartLoadParametersTest : public QObject {
  Q_OBJECT

 private slots:
  void loadListsTheSpecsParameters_data() {
    QTest::addColumn<QString>("declared");
    QTest::addColumn<QString>("listed");
    QTest::newRow("none") << ""
                          << "[]";
    // A bare number is listed with an empty unit, an object keeps its value and unit, and the text
    // "x" is left out. The list runs by name, so n comes before w although w is declared first.
    QTest::newRow("number and with unit")
        << R"("parameters": {"w": {"value": 12.5, "unit": "mm"}, "n": 4, "bad": "x"},)"
        << R"([{"name":"n","unit":"","value":4},{"name":"w","unit":"mm","value":12.5}])";
  }
  void loadListsTheSpecsParameters() {
    QFETCH(QString, declared);
    QFETCH(QString, listed);
    QObject owner;
    EngineSession* session = Engine::OpenSession(&owner, kPart);
    // The declared text carries its own trailing comma, so the spec is valid JSON with it or with
    // nothing in its place.
    const QJsonObject spec =
        QJsonDocument::fromJson(
            QString(R"({%1 "name": "p", "solid": {"kind": "box", "sizeMm": [10, 10, 10]}})").arg(declared).toUtf8())
            .object();
    // Text that does not parse gives an empty object, so a mistyped row stops here rather than at
    // the engine.
    QVERIFY(!spec.isEmpty());
    const EngineSession::Answer load = AskAndWait(session, QJsonObject{{"op", "part.load"}, {"spec", spec}});
    QVERIFY2(load.done, qPrintable(load.reason));
    QCOMPARE(QString::fromUtf8(
                 QJsonDocument(load.answer.value("parameters").toArray()).toJson(QJsonDocument::Compact)),
             listed);
  }
};

KESK_TEST(PartLoadParametersTest)

#include "PartLoadParametersTest.moc"

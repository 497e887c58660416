/*
 * Checks the sentence RolesMovedSaid makes from rows of old and new face names: a count in
 * singular or plural, then the moves.
 */
#include "KeskTest.h"

#include "window/PartRevisionRules.h"

#include <QJsonObject>
#include <QTest>

class PartRevisionRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void RolesMoved_data() {
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<QString>("said");
    QTest::newRow("none") << QJsonArray() << "";
    // The row without "to" is missing from the count as well as from the list, which is why two
    // rows are said as one name.
    QTest::newRow("one, a row without to left out")
        << QJsonArray{QJsonObject{{"from", "top"}, {"to", "solid.of:top"}}, QJsonObject{{"from", "side"}}}
        << "1 face name moved under the new node: top to solid.of:top";
    // Moves are joined by semicolons in row order.
    QTest::newRow("two") << QJsonArray{QJsonObject{{"from", "top"}, {"to", "a:top"}},
                                       QJsonObject{{"from", "end"}, {"to", "a:end"}}}
                         << "2 face names moved under the new node: top to a:top; end to a:end";
  }

  void RolesMoved() {
    QFETCH(QJsonArray, rows);
    QFETCH(QString, said);
    QCOMPARE(PartRevisionRules::RolesMovedSaid(rows), said);
  }
};

KESK_TEST(PartRevisionRulesTest)
#include "PartRevisionRulesTest.moc"

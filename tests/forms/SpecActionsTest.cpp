/*
 * Checks the helpers that read a triple of numbers from a line edit, build a dialog's accept and
 * cancel buttons, and make its note and refusal labels. The number test is data driven: each row
 * pairs typed text with the JSON array expected back. The other two build widgets under a parent
 * on the stack and check their text, ids, styles and effect on the dialog.
 */
#include "KeskTest.h"

#include "forms/SpecActions.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

class SpecActionsTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsThreeNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QJsonArray>("numbers");
    // Positions with no piece of text are filled with 0, so the array has three entries even for
    // "5".
    QTest::newRow("one number") << "5" << QJsonArray{5, 0, 0};
    QTest::newRow("a fourth is ignored") << "1,2,3,4" << QJsonArray{1, 2, 3};
    QTest::newRow("an empty piece is 0") << "1,,3" << QJsonArray{1, 0, 3};
    QTest::newRow("a word is 0") << "1,two,3" << QJsonArray{1, 0, 3};
    QTest::newRow("empty") << "" << QJsonArray{0, 0, 0};
    QTest::newRow("blanks and points") << " 1.5 , -2.25 ,3e2 " << QJsonArray{1.5, -2.25, 300};
    QTest::newRow("a decimal comma splits") << "1,5" << QJsonArray{1, 5, 0};
    // Qt reads these as numbers; no spec can hold them.
    QTest::newRow("not finite") << "nan,inf,-inf" << QJsonArray{0, 0, 0};
  }
  void ReadsThreeNumbers() {
    QFETCH(QString, text);
    QFETCH(QJsonArray, numbers);
    // A person's locale with a decimal comma changes nothing.
    const QLocale was;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QLineEdit edit(text);
    const QJsonArray read = Triple(&edit);
    // Put back before the compare, because a failing QCOMPARE returns at once and would leave the
    // German default to later tests.
    QLocale::setDefault(was);
    QCOMPARE(read, numbers);
  }

  // The accept button keeps the standard role's hand id whatever it reads.
  void ButtonsAcceptAndCancel() {
    QDialog dialog;
    auto* box = qobject_cast<QDialogButtonBox*>(Buttons(&dialog, "Fold", "sheet-metal"));
    QVERIFY(box);
    QCOMPARE(box->parent(), &dialog);
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    QCOMPARE(box->buttons().size(), 2);
    QCOMPARE(ok->text(), QString("Fold"));
    QCOMPARE(KeskTest::HandIdOf(ok), QString("sheet-metal.ok"));
    QCOMPARE(KeskTest::HandIdOf(cancel), QString("sheet-metal.cancel"));
    dialog.show();
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    dialog.show();
    cancel->click();
    // Rejected is 0, which is also a new dialog's result, so cancel is pressed after an accept has
    // set 1.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  void NotesWrapInTheirInk() {
    QWidget parent;
    // Twelve repeats of 33 characters, plus "Views ", make 402; the label must hold them unaltered
    // and leave line breaking to its wrap flag.
    const QString sentence = QString("and the title block on one sheet ").repeated(12);
    QLabel* note = DialogNote(&parent, "Views " + sentence);
    QLabel* refused = DialogRefused(&parent, "No edges to dimension.");
    QCOMPARE(note->parent(), &parent);
    QCOMPARE(note->text(), "Views " + sentence);
    QCOMPARE(note->styleSheet(), QString("color: #c8c8c8;"));
    QCOMPARE(refused->styleSheet(),
             QString("background: transparent; color: #c0c0c0; border: 0; border-left: 3px solid #8a8f98; "
                     "padding-left: 6px;"));
    QVERIFY(note->wordWrap());
    QVERIFY(refused->wordWrap());
  }
};

KESK_TEST(SpecActionsTest)
#include "SpecActionsTest.moc"

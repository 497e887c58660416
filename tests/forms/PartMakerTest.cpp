/*
 * Tests the new-part dialog: its list of kinds, its form, and the spec file it writes under the
 * part's name into the chosen folder. The dialog reads its kinds from KindTable::Shared(), one
 * table for the whole run, and refills its list when the table emits Changed. The first test needs
 * that table still in its Reading stage and waits until it is read, and the later ones rely on the
 * filled table, so the order of the slots matters. Press and Write return false and give the
 * reason in their argument when they refuse.
 */
#include "FormsTestKit.h"
#include "KeskTest.h"

#include "partfacts/FieldLabel.h"
#include "forms/KindForm.h"
#include "forms/KindTable.h"
#include "forms/PartMaker.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QtTest>

namespace {

using FormsTestKit::Hand;

// A file that cannot be opened gives "(unreadable)" rather than an empty result, so a missing file
// shows up as such in a failed comparison.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The whole spec of an untouched box, compared byte for byte, so the indent of four blanks, the
// order of the keys and the last line break all count. %1 takes the part's name.
const char* kBoxSpec = R"({
    "name": "%1",
    "solid": {
        "kind": "box",
        "sizeMm": [
            80,
            40,
            8
        ]
    }
}
)";

}  // namespace

// Qt Test runs the slots in the order they are declared, so a new test that waits for the kinds
// must not go before readingThenReady. The folder is shared by the tests that write nothing, and
// those that write make their own.
class PartMakerTest : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

  // The catalogue as the engine answered it, put back after a test played with its stage.
  static void Ready() {
    // The stage is set before the signal goes out, because the dialogs look at the stage when they
    // hear Changed.
    KindTable::Shared().stage = KindTable::Ready;
    emit KindTable::Shared().Changed();
  }

 private slots:
  // The stand-in offers a kind whose surface field no form draws only when asked to.
  void initTestCase() { qputenv("KESK_STANDIN_KINDS", "unformed"); }

  // First, while the stand-in is still asked: the placeholder, then the kinds.
  void readingThenReady() {
    // The dialog is built before the table has its answer, which is the only way to see the
    // placeholder row; the stage is checked below so that a table read too early fails here.
    PartMaker maker(nullptr, folder.path());
    auto* list = Hand<QListWidget>(&maker, "new-part.kinds");
    auto* build = Hand<QPushButton>(&maker, "new-part.build-it");
    QCOMPARE(KindTable::Shared().stage, KindTable::Reading);
    QCOMPARE(FormsTestKit::Rows(list), QStringList{"reading..."});
    // No flags at all means the placeholder can be neither selected nor enabled, so it cannot be
    // taken for a kind.
    QCOMPARE(list->item(0)->flags(), Qt::NoItemFlags);
    QCOMPARE(Hand<QLabel>(&maker, "new-part.title")->text(), QString("Reading the kinds"));
    QVERIFY(!build->isEnabled());
    QString why;
    // Waiting for the engine is no mistake in the form, so the reason is handed back in why while
    // the trouble label stays hidden. A refused name, in names(), does show it.
    QVERIFY(!maker.Press(why));
    QCOMPARE(why, QString("reading the kinds off the engine"));
    QVERIFY(!Hand<QLabel>(&maker, "new-part.trouble")->isVisibleTo(&maker));

    QVERIFY(KindTable::Shared().WaitRead(20000));
    // QTRY_COMPARE runs the event loop while it waits, so a refill that arrives through an event
    // still gets in.
    QTRY_COMPARE(list->count(), int(PartMaker::Kinds().size()));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(maker.Form());
    QCOMPARE(maker.Form()->Kind(), PartMaker::Kinds().first());
    QVERIFY(build->isEnabled());
    QCOMPARE(maker.size(), QSize(1040, 700));
    QCOMPARE(build->property("primary").toBool(), true);
  }

  void failedAndRereadPlaceholders() {
    PartMaker maker(nullptr, folder.path());
    auto* list = Hand<QListWidget>(&maker, "new-part.kinds");
    QVERIFY(maker.ChooseKind("cylinder"));
    const int rows = list->count();
    // With at least two rows, a filled list cannot be confused with the single placeholder row
    // seen after a failure.
    QVERIFY(rows >= 2);
    KindTable& table = KindTable::Shared();
    // A refill keeps the kind chosen before.
    emit table.Changed();
    QCOMPARE(list->count(), rows);
    QCOMPARE(list->currentItem()->data(Qt::UserRole).toString(), QString("cylinder"));
    QCOMPARE(maker.Form()->Kind(), QString("cylinder"));
    // A second read under way leaves a filled list as it is.
    table.stage = KindTable::Reading;
    // The same stage put "reading..." into an empty list in the first test. Here the list already
    // has kinds, and they must not be swapped for the placeholder.
    emit table.Changed();
    QCOMPARE(list->count(), rows);
    table.stage = KindTable::Failed;
    table.failure = "it fell over";
    // Unlike a second read, a failure does empty the list: its one row carries the reason as a
    // tip, and so does the build button.
    emit table.Changed();
    QCOMPARE(FormsTestKit::Rows(list), QStringList{"no kinds"});
    QCOMPARE(list->item(0)->flags(), Qt::NoItemFlags);
    QCOMPARE(list->item(0)->toolTip(), QString("the engine did not answer: it fell over"));
    QCOMPARE(Hand<QLabel>(&maker, "new-part.title")->text(), QString("No answer from the engine"));
    QCOMPARE(Hand<QPushButton>(&maker, "new-part.build-it")->toolTip(),
             QString("the engine did not answer: it fell over"));
    QVERIFY(maker.Form());  // the form shown before stays
    // Puts the shared table back for the tests that follow, and shows that a dialog recovers from
    // a failure. The rows return, with the first one current.
    Ready();
    QCOMPARE(list->count(), rows);
    QCOMPARE(list->currentRow(), 0);
  }

  // Every kind's row is read whole in the dialog as it opens, the greyed ones' words too.
  void everyKindShowsWhole() {
    PartMaker maker(nullptr, folder.path());
    maker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&maker));
    auto* list = Hand<QListWidget>(&maker, "new-part.kinds");
    QTRY_VERIFY(list->count() > 1);
    for (int i = 0; i < list->count(); ++i) {
      // visualItemRect is in the viewport's coordinates, so it can be compared with the viewport's
      // width. QRect::right() is left plus width minus 1: a row filling 200 pixels from 0 ends at
      // 199.
      const QRect row = list->visualItemRect(list->item(i));
      QVERIFY2(list->fontMetrics().horizontalAdvance(list->item(i)->text()) <= row.width(),
               qPrintable(list->item(i)->text()));
      QVERIFY2(row.right() <= list->viewport()->width(), qPrintable(list->item(i)->text()));
    }
    QVERIFY(!list->horizontalScrollBar()->isVisible());
  }

  void greyedKindDisablesBuild() {
    PartMaker maker(nullptr, folder.path());
    auto* list = Hand<QListWidget>(&maker, "new-part.kinds");
    // The index in Kinds() is used as the row in the list, which works because both keep the same
    // order. A missing kind gives -1, so it is checked before item() is called with it.
    const int at = int(PartMaker::Kinds().indexOf("wrap"));
    QVERIFY(at >= 0);
    const QString reason = "this dialog has no way to set its surface";
    QCOMPARE(list->item(at)->text(), QString("Wrap  (cannot be made in this dialog)"));
    QCOMPARE(list->item(at)->toolTip(), reason);
    QCOMPARE(list->item(at)->foreground().color(), QColor("#8a8f98"));
    // Greyed in colour only: the row can still be selected, and ChooseKind accepts it. What is
    // blocked is building it.
    QVERIFY(list->item(at)->flags() & Qt::ItemIsSelectable);
    QVERIFY(maker.ChooseKind("wrap"));
    auto* build = Hand<QPushButton>(&maker, "new-part.build-it");
    QVERIFY(!build->isEnabled());
    QString why;
    QVERIFY(!maker.Press(why));
    QCOMPARE(why, reason);
    QVERIFY(!Hand<QLabel>(&maker, "new-part.trouble")->isVisibleTo(&maker));
    // Kinds are matched with their case, so "Wrap" is not found even though the row shows that
    // very word.
    QVERIFY(!maker.ChooseKind("Wrap"));
  }

  // A part's name is shown as typed and names its spec's file: it may hold blanks, dots
  // and any script, and is refused only where it could not be one file name, with the
  // name quoted whole.
  void names_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");  // empty: refused
    QTest::addColumn<QString>("says");  // what a refusal says after the quoted name
    QTest::newRow("start") << "part"
                           << "part" << "";
    QTest::newRow("one character") << "p"
                                   << "p" << "";
    QTest::newRow("mixed") << " A-b_9 "
                           << "A-b_9" << "";
    QTest::newRow("32") << QString(32, 'x') << QString(32, 'x') << "";
    QTest::newRow("33") << QString(33, 'x') << QString(33, 'x') << "";
    QTest::newRow("blank inside") << " Side bracket "
                                  << "Side bracket" << "";
    QTest::newRow("dot") << "part.v2"
                         << "part.v2" << "";
    QTest::newRow("leading underscore") << "_part"
                                        << "_part" << "";
    // Letters outside ASCII are kept in the file name. The limit counts bytes, not characters:
    // this name has 10 characters but takes 12 bytes in UTF-8, two each for ä and ø.
    QTest::newRow("non-ascii") << QString::fromUtf8("Träger ø20") << QString::fromUtf8("Träger ø20") << "";
    // The longest name taken. One x is one byte, so this is exactly the limit quoted in the
    // refusal below.
    QTest::newRow("241") << QString(241, 'x') << QString(241, 'x') << "";
    const QString refused = " cannot be a file name: a name is one part of a path";
    QTest::newRow("leading dash") << "-part"
                                  << "" << refused;
    QTest::newRow("leading dot") << ".part"
                                 << "" << refused;
    QTest::newRow("slash") << "side/bracket"
                           << "" << refused;
    QTest::newRow("empty") << "  "
                           << "" << refused;
    QTest::newRow("322") << QString(322, 'x') << ""
                         << " is too long to name the part's files: a part name may hold up to 241 bytes of text, "
                            "and this one holds 322";
  }
  void names() {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QTemporaryDir into;
    // The folder is passed with blanks around it, and the file must still land in the folder
    // itself, so the path is trimmed as the name is.
    PartMaker maker(nullptr, " " + into.path() + " ");
    QVERIFY(maker.ChooseKind("box"));
    Hand<QLineEdit>(&maker, "new-part.name")->setText(typed);
    QString why;
    if (file.isEmpty()) {
      QFETCH(QString, says);
      QVERIFY(!maker.Press(why));
      // A long name is quoted by its start and end around an ellipsis.
      const QString name = typed.trimmed();
      // Must follow the dialog's own way of shortening: up to 56 characters a name is quoted
      // whole, and beyond that 24 from each end around the ellipsis make 49.
      const QString quoted = name.size() > 56 ? name.left(24) + QChar(0x2026) + name.right(24) : name;
      // Only the start of the message is compared, as long as the quoted name, its two quote marks
      // and the expected words; the message may go on after that.
      QCOMPARE(why.left(quoted.size() + 2 + says.size()), "\"" + quoted + "\"" + says);
      QCOMPARE(Hand<QLabel>(&maker, "new-part.trouble")->text(), why);
      QVERIFY(Hand<QLabel>(&maker, "new-part.trouble")->isVisibleTo(&maker));
      QCOMPARE(maker.written, QString());
      QCOMPARE(QDir(into.path()).entryList(QDir::Files), QStringList());
      // Rejected is also the result of a dialog that was never closed, so this shows that a
      // refused press did not accept it.
      QCOMPARE(maker.result(), int(QDialog::Rejected));
      return;
    }
    QVERIFY2(maker.Press(why), qPrintable(why));
    QCOMPARE(maker.written, QDir(into.path()).filePath(file + ".cadspec.json"));
    QCOMPARE(FileBytes(maker.written), QString(kBoxSpec).arg(file).toUtf8());
    QCOMPARE(maker.result(), int(QDialog::Accepted));
  }

  // A refused name is quoted by its start and end, so that its sentence wraps within the
  // dialog, which keeps its width and its buttons on the screen.
  void refusedNameIsQuotedElided() {
    PartMaker maker(nullptr, folder.path());
    maker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&maker));
    const int before = maker.width();
    // 302 characters in all. The last 24 are 22 letters and "/b", which is why the expected quote
    // ends in 22 letters followed by the slash and b.
    Hand<QLineEdit>(&maker, "new-part.name")->setText(QString(300, 'a') + "/b");
    QString why;
    QVERIFY(!maker.Press(why));
    QVERIFY2(why.startsWith(QString("\"%1%2%3/b\" cannot be a file name")
                                .arg(QString(24, 'a'), QChar(0x2026), QString(22, 'a'))),
             qPrintable(why));
    // Showing the message only queues a new layout. Delivering the queued requests here makes the
    // width below the one after the message was laid out; otherwise the check could pass too
    // early.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(maker.width(), before);
  }

  void folderRefusals_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("why");
    // The message is the label of the row, two blanks, and what is wrong with it. With nothing
    // typed there is no path to name, so it ends at "no folder".
    QTest::newRow("empty") << "   "
                           << "Written into  no folder";
    QTest::newRow("missing") << " /nowhere/at/all "
                             << "Written into  no folder at /nowhere/at/all";
  }
  void folderRefusals() {
    QFETCH(QString, typed);
    QFETCH(QString, why);
    PartMaker maker(nullptr, typed);
    QString reason;
    QVERIFY(!maker.Press(reason));
    QCOMPARE(reason, why);
    QCOMPARE(maker.written, QString());
  }

  void writingAgainReplacesAndADirectoryRefuses() {
    QTemporaryDir into;
    PartMaker maker(nullptr, into.path());
    QString why;
    QVERIFY(maker.Write(why));
    // Set changes the form only. The file follows at the next Write, which goes to the same name
    // and must replace the first one.
    QVERIFY(maker.Form()->Set("sizeMm", "1, 2, 3", why));
    QVERIFY(maker.Write(why));
    // Each figure stands on its own line behind 12 blanks, three levels of four, so the new size
    // is found only if the array was written afresh.
    QVERIFY(FileBytes(maker.written).contains("            1,\n            2,\n            3\n"));

    // A directory under the very name of the spec makes the write fail whatever rights the test
    // runs with.
    QVERIFY(QDir(into.path()).mkdir("held.cadspec.json"));
    PartMaker other(nullptr, into.path());
    Hand<QLineEdit>(&other, "new-part.name")->setText("held");
    QVERIFY(!other.Press(why));
    const QString path = QDir(into.path()).filePath("held.cadspec.json");
    QVERIFY2(why.startsWith(path + " could not be written: "), qPrintable(why));
    // The fixed words after the path take 23 characters, so a longer text than this shows that a
    // cause follows them.
    QVERIFY(why.size() > path.size() + 24);
    QCOMPARE(other.written, QString());
    // The failed write must not have removed or replaced what stood at that path.
    QVERIFY(QFileInfo(path).isDir());
  }

  void folderEditRebuildsTheForm() {
    QTemporaryDir into;
    PartMaker maker(nullptr, folder.path());
    QVERIFY(maker.ChooseKind("box"));
    QString why;
    QVERIFY(maker.Form()->Set("sizeMm", "1, 2, 3", why));
    auto* folderBox = Hand<QLineEdit>(&maker, "new-part.written-into");
    folderBox->setText(into.path());
    // setText does not emit editingFinished, which comes from Enter or from leaving the box, so
    // the test emits it itself.
    emit folderBox->editingFinished();
    // The size set before, 1, 2, 3, is gone and the start is back, because a new folder gives a
    // new form. The form is asked for again each time, since a pointer kept from before the edit
    // could be stale.
    QCOMPARE(maker.Form()->RowOf("sizeMm")->edit->text(), QString("80, 40, 8"));
    QCOMPARE(maker.Form()->Place().whereNewThingsGo, into.path());
    QCOMPARE(maker.Form()->Place().mode, KindFormPlace::Any);
  }
};

KESK_TEST(PartMakerTest)

#include "PartMakerTest.moc"

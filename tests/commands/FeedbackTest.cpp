/*
 * Tests the message log that belongs to an owner object: what Note keeps, merges or drops, the
 * window that lists the entries, and the status line. Notes go into entries and raise unread, and
 * entriesChanged tells listeners; ShowList opens the window on the same entries and marks them
 * read. Block and Status are two more ways in, one for failures that would stop a person and one
 * for passing progress. The tests read the log's fields directly and find the window's parts by
 * object name or button text.
 */
#include "KeskTest.h"

#include "commands/Feedback.h"
#include "commands/PlainText.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QtTest>

class FeedbackTest : public QObject {
  Q_OBJECT

 private slots:
  void OneLogPerOwner() {
    QObject owner;
    Feedback* log = Feedback::For(&owner);
    QVERIFY(log);
    // Asking again for the same owner gives the same log, so callers need not pass it around. A
    // null owner gives null, which a caller has to expect.
    QCOMPARE(Feedback::For(&owner), log);
    QCOMPARE(log->objectName(), QStringLiteral("KeskFeedback"));
    QCOMPARE(Feedback::For(nullptr), nullptr);
  }

  void NotesAreKeptWholeAndOnce() {
    QObject owner;
    Feedback* log = Feedback::For(&owner);
    QSignalSpy changed(log, &Feedback::entriesChanged);
    log->Note(Feedback::Warning, QStringLiteral("Disk is full"), QString());
    // Same level and text as the entry just before, so it adds nothing: one entry, one unread.
    log->Note(Feedback::Warning, QStringLiteral("Disk is full"), QString());
    QCOMPARE(log->entries.size(), 1);
    QCOMPARE(log->unread, 1);
    // A different level makes a new entry, and the Warning after it is kept as well because a
    // repeat is compared with the latest entry, not with older ones. That makes three entries and
    // three signals.
    log->Note(Feedback::Info, QStringLiteral("Disk is full"), QString());
    log->Note(Feedback::Warning, QStringLiteral("Disk is full"), QString());
    QCOMPARE(log->entries.size(), 3);
    QCOMPARE(changed.size(), 3);

    // All machinery: an Info note leaves no trace; a Warning keeps its first line whole,
    // the lines after it behind the note.
    log->Note(Feedback::Info, QStringLiteral("gmsh exited"), QString());
    QCOMPARE(log->entries.size(), 3);
    log->Note(Feedback::Warning, QStringLiteral("gmsh exited\nstack"), QString());
    QCOMPARE(log->entries.back().text, QStringLiteral("gmsh exited"));
    // The detail holds the whole text, first line included, so nothing is lost when the entry
    // shows that line alone.
    QCOMPARE(log->entries.back().detail, QStringLiteral("gmsh exited\nstack"));

    // The file a sentence names is what the person needs to know: the status line drops
    // it, the log keeps it.
    const QString named = QStringLiteral("/data/parts/sphere.stl could not be opened: binary STL truncated");
    QCOMPARE(PlainText::ForPerson(named, true), QString::fromLatin1(PlainText::kSeeMessages));
    log->Note(Feedback::Error, named, QString());
    QCOMPARE(log->entries.back().text, named);
  }

  void KeepsTheNewestFiveHundred() {
    QObject owner;
    Feedback* log = Feedback::For(&owner);
    // Parts 0 to 599 are noted; the oldest 100 fall off the front, so the first one left is 100.
    // The number in the text keeps each note different, or repeats would be merged.
    for (int i = 0; i < 600; ++i) log->Note(Feedback::Done, QStringLiteral("Built part %1").arg(i), QString());
    QCOMPARE(log->entries.size(), 500);
    QCOMPARE(log->entries.front().text, QStringLiteral("Built part 100"));
    QWidget parent;
    QDialog* window = log->ShowList(&parent);
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("MessagesList"));
    // The window lists the newest first, the reverse of the order in entries.
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Built part 599"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Done"));
    window->close();
  }

  void MessagesWindowMarksReadAndClears() {
    QObject owner;
    QWidget parent;
    Feedback* log = Feedback::For(&owner);
    log->Note(Feedback::Error, QStringLiteral("Could not save the project"), QString());
    // Set up after the note, so it counts just the signals that come from the window.
    QSignalSpy changed(log, &Feedback::entriesChanged);
    QDialog* window = log->ShowList(&parent);
    QCOMPARE(log->unread, 0);
    QCOMPARE(changed.size(), 1);
    // With nothing left unread a second call has nothing to change, and the signal count stays at
    // one.
    QDialog* again = log->ShowList(&parent);
    QCOMPARE(changed.size(), 1);
    again->close();

    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("MessagesList"));
    QPushButton* clear = nullptr;
    // The button is found by its label, so renaming it in the window breaks this test.
    for (QPushButton* button : window->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("Clear")) clear = button;
    QVERIFY(clear);
    clear->click();
    QCOMPARE(log->entries.size(), 0);
    // The cleared list is not empty: one placeholder row stands in it, so the row count is no
    // measure of the number of entries.
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("No messages."));
    window->close();
  }

  // A message longer than its column is wrapped onto as many lines as it needs, never
  // cut short with "...", at the window's first width and after it is widened.
  void MessagesWrapToTheirColumn() {
    QObject owner;
    QWidget parent;
    Feedback* log = Feedback::For(&owner);
    const QString sentence =
        QStringLiteral("Opening the project file: ") + QStringList(30, QStringLiteral("the words of a long sentence")).join(' ');
    log->Note(Feedback::Error, sentence, QString());
    log->Note(Feedback::Done, QStringLiteral("Saved the project"), QString());
    QDialog* window = log->ShowList(&parent);
    // The column gets its real width once the window is laid out and on screen; measuring earlier
    // would compare against another width.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("MessagesList"));
    QTreeWidgetItem* saved = list->topLevelItem(0);
    QTreeWidgetItem* opening = list->topLevelItem(1);
    QCOMPARE(opening->text(0), sentence);
    // The height the sentence takes wrapped in its column, inside the cell's margins.
    auto wrapped = [list](const QTreeWidgetItem* row) {
      // The cell's text is narrower than its column by a margin on both sides, the style's focus
      // margin plus 1. Measuring with the full column width could give too few lines.
      const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
      return list->fontMetrics()
          .boundingRect(QRect(0, 0, list->columnWidth(0) - 2 * margin, 100000), Qt::TextWordWrap, row->text(0))
          .height();
    };
    const int line = list->fontMetrics().lineSpacing();
    // Proves first that the sentence needs more than three lines, as otherwise the height check
    // after it would say nothing about wrapping.
    QVERIFY(wrapped(opening) > 3 * line);
    QVERIFY2(list->visualItemRect(opening).height() >= wrapped(opening),
             qPrintable(QString("%1 high for %2").arg(list->visualItemRect(opening).height()).arg(wrapped(opening))));
    // A short message keeps to about one line, so the rows are sized one by one and not to the
    // tallest.
    QVERIFY(list->visualItemRect(saved).height() < 2 * line);
    const int before = list->visualItemRect(opening).height();
    window->resize(window->width() * 2, window->height());
    // The rows are measured again some time after the resize, so this waits for the height to
    // shrink. It must still hold the text wrapped at the new width.
    QTRY_VERIFY(list->visualItemRect(opening).height() < before);
    QVERIFY(list->visualItemRect(opening).height() >= wrapped(opening));
    window->close();
  }

  void BlockWithNobodyHereOnlyNotes() {
    QObject owner;
    Feedback* log = Feedback::For(&owner);
    // With this set Block puts up no dialog to wait on and leaves an Error in the log. The title
    // "Kesk" is left out, and the other two texts are joined with a blank.
    log->nobodyHere = true;
    log->Block(nullptr, QStringLiteral("Kesk"), QStringLiteral("Saving failed"), QStringLiteral("The disk is full."),
               QString());
    QCOMPARE(log->entries.size(), 1);
    QCOMPARE(log->entries.back().level, Feedback::Error);
    QCOMPARE(log->entries.back().text, QStringLiteral("Saving failed The disk is full."));
  }

  void StatusChangesOnlyWhenNew() {
    QObject owner;
    Feedback* log = Feedback::For(&owner);
    QSignalSpy spy(log, &Feedback::statusChanged);
    log->Status(QStringLiteral("Meshing the part"));
    // The same text again sends no signal, so a caller may repeat its status freely, as in a loop.
    log->Status(QStringLiteral("Meshing the part"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(log->status, QStringLiteral("Meshing the part"));
  }
};

KESK_TEST(FeedbackTest)
#include "FeedbackTest.moc"

/*
 * Drives a MacrosPage with no window or recorder behind it: macro files are written into a
 * temporary project, the page is told its project and state through SetProject and NoteState, and
 * the result is read back as text or as signals. Said() gives the page as tab-separated lines,
 * first the listed macros (or one "nothing" line), then the doors with "able" or "greyed" and a
 * reason, then the state. Child widgets are reached by object name or hand id, so those names are
 * part of what the tests rely on. The page only asks for play, record and stop by signal, and
 * learns what came of it from the next NoteState.
 */
#include "KeskTest.h"

#include "assist/MacrosPage.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A project folder "plate" in dir with the macro files named, each holding text.
QString MacrosPageProject(const QTemporaryDir& dir, const QList<QPair<QString, QByteArray>>& macros) {
  // The macros folder is made only when there are files to put in it, so an empty list gives the
  // project without a folder that the "no macros folder" case needs.
  QDir(dir.path()).mkpath(QStringLiteral("plate"));
  const QString project = dir.filePath(QStringLiteral("plate"));
  if (!macros.isEmpty()) QDir(project).mkpath(QStringLiteral("macros"));
  for (const auto& macro : macros) {
    QFile file(project + QStringLiteral("/macros/") + macro.first);
    if (file.open(QIODevice::WriteOnly)) file.write(macro.second);
  }
  return project;
}

// Finds a row by the exact text of its first column, which is the file name without
// ".macro.jsonl". The result is null when no row matches, so callers that use it directly must
// have written that macro first.
QTreeWidgetItem* MacrosPageRow(MacrosPage& page, const QString& name) {
  auto* rows = page.findChild<QTreeWidget*>(QStringLiteral("MacroRows"));
  const QList<QTreeWidgetItem*> found = rows->findItems(name, Qt::MatchExactly, 0);
  return found.isEmpty() ? nullptr : found.first();
}

}  // namespace

class MacrosPageTest : public QObject {
  Q_OBJECT

 private slots:
  // The page's words in every state it can be told: no project, a project without the
  // folder, macros listed, a name that does not fit, recording and playing.
  void SaysItsDoors_data() {
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<bool>("withMacros");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<int>("state");  // 0 idle, 1 recording three steps, 2 playing
    QTest::addColumn<QStringList>("said");
    // The Back door is open in every case below, whatever the project, name or state, so its line
    // is shared.
    const QString back = QStringLiteral("door\tBack\table\t");
    QTest::newRow("no project") << false << false << "" << false << 0
                                << QStringList{
                                       "nothing\tOpen a project first. Macros are saved in it.",
                                       "door\tPlay\tgreyed\tno project is open",
                                       "door\tRecord\tgreyed\tno project is open, and a macro is written into the "
                                       "project's macros/ folder",
                                       "door\tOpen\tgreyed\tchoose a macro in the list", back, "state\t"};
    QTest::newRow("no macros folder")
        << true << false << "bolt" << false << 0
        << QStringList{"nothing\tplate has no macros/ folder yet; Record makes it",
                       "door\tPlay\tgreyed\tchoose a macro in the list", "door\tRecord\table\t",
                       "door\tOpen\tgreyed\tchoose a macro in the list", back, "state\t"};
    // The typed name decides only about Record: Play and Open follow the chosen row and stay open
    // beside a name that is not valid.
    QTest::newRow("a name with a space")
        << true << true << "my bolt" << true << 0
        << QStringList{"bolt\t2\tmacro bolt", "plain\t1\t", "door\tPlay\table\t",
                       "door\tRecord\tgreyed\tMacro name my bolt not valid. Use up to 64 letters, digits, dashes or "
                       "underscores.",
                       "door\tOpen\table\t", back, "state\t"};
    // Two spaces are trimmed to nothing, so the refusal speaks of an empty name rather than
    // quoting the blanks.
    QTest::newRow("an empty name")
        << true << true << "  " << false << 0
        << QStringList{"bolt\t2\tmacro bolt", "plain\t1\t", "door\tPlay\tgreyed\tchoose a macro in the list",
                       "door\tRecord\tgreyed\tMacro name Empty name not valid. Use up to 64 letters, digits, dashes "
                       "or underscores.",
                       "door\tOpen\tgreyed\tchoose a macro in the list", back, "state\t"};
    // The Record door now carries the word Stop and the step count, and the state line shows the
    // typed " bolt-2 " without its outer spaces.
    QTest::newRow("recording")
        << true << true << " bolt-2 " << true << 1
        << QStringList{"bolt\t2\tmacro bolt", "plain\t1\t",
                       "door\tPlay\tgreyed\ta macro is being recorded (3 steps so far); Stop it first",
                       "door\tStop  3\table\t", "door\tOpen\table\t", back, "state\trecording into bolt-2, 3 steps"};
    // The player's sentence serves three times, as the reason on Play, the reason on Record and
    // the state line. Open stays usable during play.
    QTest::newRow("playing")
        << true << true << "bolt" << true << 2
        << QStringList{"bolt\t2\tmacro bolt", "plain\t1\t",
                       "door\tPlay\tgreyed\tplaying bolt.macro.jsonl: step 1 of 2, press a.b",
                       "door\tRecord\tgreyed\tplaying bolt.macro.jsonl: step 1 of 2, press a.b", "door\tOpen\table\t",
                       back, "state\tplaying bolt.macro.jsonl: step 1 of 2, press a.b"};
  }
  void SaysItsDoors() {
    QFETCH(bool, withProject);
    QFETCH(bool, withMacros);
    QFETCH(QString, typed);
    QFETCH(bool, choose);
    QFETCH(int, state);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    QList<QPair<QString, QByteArray>> macros;
    // Steps are the lines with an "op": bolt has four lines, but its note and its wait do not
    // count, which leaves 2. In plain the blank line and the # line are passed over, which leaves
    // 1. other.txt must not be listed at all, since it lacks the macro ending.
    if (withMacros)
      macros = {{"bolt.macro.jsonl", "{\"note\":\"macro bolt\"}\n{\"op\":\"press\",\"id\":\"a\"}\n{\"wait\":5}\n"
                                     "{\"op\":\"type\",\"id\":\"b\",\"text\":\"1\"}\n"},
                // A note beside "op" is a step, not the file's note.
                {"plain.macro.jsonl", "\n# only a comment\n{\"op\":\"press\",\"note\":\"x\"}\n"},
                {"other.txt", "{\"op\":\"press\"}\n"}};
    const QString project = MacrosPageProject(dir, macros);
    MacrosPage page(nullptr);
    if (withProject) page.SetProject(project);
    page.findChild<QLineEdit*>(QStringLiteral("MacroName"))->setText(typed);
    // Choosing is asked for only in cases that also write the macros, so the row exists here.
    if (choose) MacrosPageRow(page, "bolt")->setSelected(true);
    const QString playerSaid = QStringLiteral("playing bolt.macro.jsonl: step 1 of 2, press a.b");
    // The arguments are whether a recording runs, its steps so far, whether a macro plays, and the
    // player's words.
    if (state == 1) page.NoteState(true, 3, false, QString());
    if (state == 2) page.NoteState(false, 0, true, playerSaid);
    QCOMPARE(page.Said(), said);
    // The name can be edited only while idle; a recording or a playing macro locks the field.
    QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("MacroName"))->isEnabled(), state == 0);
  }

  // The list shows the note or "-", keeps each file's path, and a refresh keeps the
  // chosen file chosen.
  void RefreshKeepsTheChoice() {
    QTemporaryDir dir;
    const QString project = MacrosPageProject(
        dir, {{"a.macro.jsonl", "{\"op\":\"press\",\"id\":\"x\"}\n"}, {"b.macro.jsonl", "{\"note\":\"by hand\"}\n"}});
    MacrosPage page(nullptr);
    page.SetProject(project);
    QTreeWidgetItem* a = MacrosPageRow(page, "a");
    QVERIFY(a);
    // The list shows "-" for a missing note, while Said() leaves that part empty, as in the plain
    // line above.
    QCOMPARE(a->text(2), QStringLiteral("-"));
    QCOMPARE(a->toolTip(2), QStringLiteral("the file's first line carries no note"));
    QTreeWidgetItem* b = MacrosPageRow(page, "b");
    b->setSelected(true);
    const QString bPath = QDir(project).filePath("macros/b.macro.jsonl");
    QCOMPARE(page.ChosenPath(), bPath);
    // A third file appears behind the page's back, with a name that sorts before the other two. A
    // choice remembered by row number could then slip to another macro; it has to follow the
    // file's path. The file is empty and still counts as a row.
    QFile c(QDir(project).filePath("macros/0.macro.jsonl"));
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.close();
    page.Refresh();
    QCOMPARE(page.Rows(), 3);
    QCOMPARE(page.ChosenPath(), bPath);
    QCOMPARE(page.ChosenName(), QStringLiteral("b"));
  }

  // The doors say what the person wants; Record turns into Stop while recording, and a
  // double click plays only while Play is open.
  void DoorsSayWhatIsWanted() {
    QTemporaryDir dir;
    const QString project = MacrosPageProject(dir, {{"a.macro.jsonl", "{\"op\":\"press\",\"id\":\"x\"}\n"}});
    MacrosPage page(nullptr);
    page.SetProject(project);
    QSignalSpy play(&page, &MacrosPage::PlayWanted);
    QSignalSpy record(&page, &MacrosPage::RecordWanted);
    QSignalSpy stop(&page, &MacrosPage::StopWanted);
    auto* rows = page.findChild<QTreeWidget*>(QStringLiteral("MacroRows"));
    QTreeWidgetItem* a = MacrosPageRow(page, "a");
    a->setSelected(true);
    // Row a stays selected, so the recording alone is what keeps the double click from playing.
    page.NoteState(true, 1, false, QString());
    emit rows->itemDoubleClicked(a, 0);
    QCOMPARE(play.count(), 0);
    QPushButton* recordDoor = nullptr;
    // The button is sought by its hand id because its label changes between Record and Stop. The
    // same pointer is used in both states below.
    for (QPushButton* button : page.findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == QLatin1String("macros.record")) recordDoor = button;
    QVERIFY(recordDoor);
    // The name field is still empty here, which would grey Record but does not hold back Stop.
    recordDoor->click();
    QCOMPARE(stop.count(), 1);
    QCOMPARE(record.count(), 0);
    page.NoteState(false, 0, false, QString());
    emit rows->itemDoubleClicked(a, 0);
    QCOMPARE(play.count(), 1);
    QCOMPARE(play.first().at(0).toString(), QDir(project).filePath("macros/a.macro.jsonl"));
    // A valid name is needed before the click, since a greyed button ignores click() and no signal
    // would come. The signal carries the trimmed name, "bolt".
    page.findChild<QLineEdit*>(QStringLiteral("MacroName"))->setText(QStringLiteral("  bolt "));
    recordDoor->click();
    QCOMPARE(record.count(), 1);
    QCOMPARE(record.first().at(0).toString(), QStringLiteral("bolt"));
  }
};

KESK_TEST(MacrosPageTest)
#include "MacrosPageTest.moc"

/*
 * Follows a row's draft from opening to answer. EditStep writes the selected row's values to a
 * JSON file and emits DraftOpened with its path and title; the tests change that file as an editor
 * would; DraftSaved reads it back, hands the changed values to kesk goal edit and emits
 * EditAnswered, with the outcome in answer and answerWarns. A read must be shown and a row
 * selected before EditStep has anything to open. The drafts folder is a real one shared by the
 * tests, and the command's replies are steered by KESK_STANDIN_ environment variables.
 */
#include "KeskTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "GoalPageTestKit.h"
#include "goals/GoalPage.h"
#include "project/History.h"

using GoalPageKit::Approved;
using GoalPageKit::Row;

namespace {

// Makes one chosen value as the plan records it. With text false the value is read as JSON, so
// "10" becomes the number 10; with text true it is taken as it stands, so "5" stays a string.
GoalWhy GoalDraftWhy(const char* field, const char* value, const char* kind, bool text = false) {
  GoalWhy why;
  why.field = QLatin1String(field);
  why.value = QLatin1String(value);
  why.kind = QLatin1String(kind);
  why.valueIsText = text;
  why.by = QStringLiteral("person");
  return why;
}

// Gives an empty object when the file cannot be opened or does not hold a JSON object, so a
// missing draft shows up as a failed comparison in the caller.
QJsonObject GoalDraftRead(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Truncate matters when the new text is shorter than the draft, as no tail of the old JSON may
// stay behind. The file closes when this returns, so DraftSaved then reads the whole text. A
// QVERIFY that fails here marks the test failed but leaves only this helper; the caller goes on.
void GoalDraftWrite(const QString& path, const QByteArray& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

}  // namespace

class GoalPageDraftsTest : public QObject {
  Q_OBJECT

 private slots:
  // Empty means the row has nothing to edit. The row keeps its spec when recipeAs is set, so the
  // last check proves that the recipe name wins over the row's own name.
  void EditTargetIsTheRecipeNameOrTheRow() {
    GoalPage page(nullptr);
    GoalRowRead row = Row(1, "r1", "ready");
    QCOMPARE(page.EditTarget(row), QString());
    row.spec = QJsonObject{{"size", 1}};
    QCOMPARE(page.EditTarget(row), QStringLiteral("r1"));
    row.recipeAs = QStringLiteral("mount");
    QCOMPARE(page.EditTarget(row), QStringLiteral("mount"));
  }

  void RecipeDraftHoldsTheValuesThePlanChose() {
    GoalRowRead first = Row(1, "r1", "done");
    first.recipeAs = QStringLiteral("mount");
    // Of these, "width", "count" and "material" reach the draft. "hole.depth" names a value inside
    // another, "ribs" is derived and not chosen, and "broken" does not parse as JSON, so this row
    // gives no value for it.
    first.why = {GoalDraftWhy("width", "10", ""),
                 GoalDraftWhy("hole.depth", "3", ""),
                 GoalDraftWhy("ribs", "4", "derived"),
                 GoalDraftWhy("count", "5", "must", true),
                 GoalDraftWhy("material", "\"steel\"", "assumed"),
                 GoalDraftWhy("broken", "{oops", "")};
    GoalRowRead second = Row(2, "r2", "ready");
    second.recipeAs = QStringLiteral("mount");
    // The same recipe on a later row: width 99 loses to the 10 already found, "broken" is taken
    // from here because the first row's text could not be read, and a value of kind "tuned" is
    // left out.
    second.why = {GoalDraftWhy("width", "99", ""), GoalDraftWhy("broken", "[1, 2]", ""),
                  GoalDraftWhy("tuned", "1", "tuned")};
    GoalPage page(nullptr);
    page.goalId = QStringLiteral("bracket");
    page.ShowRead(Approved({first, second}));
    // Selecting the second row still opens the draft of the whole recipe, gathered from both rows
    // that carry the name "mount".
    page.Select(QStringLiteral("r2"));
    QSignalSpy opened(&page, &GoalPage::DraftOpened);
    // The field only adds "at width" to the title; the draft holds the other values too. An empty
    // field leaves that part out.
    page.EditStep(QStringLiteral("width"));
    QCOMPARE(opened.count(), 1);
    const QString path = opened.at(0).at(0).toString();
    QCOMPARE(path, QDir(GoalPage::DraftDir()).filePath(QStringLiteral("bracket-mount.goal-edit.json")));
    QCOMPARE(opened.at(0).at(1).toString(), QStringLiteral("row mount of bracket, rev 1, at width"));
    QVERIFY(GoalPage::IsDraft(path));
    QVERIFY(!GoalPage::IsDraft(QStringLiteral("/tmp/elsewhere.json")));
    const QJsonObject draft = GoalDraftRead(path);
    // Types count here: width must be the number 10, count the string "5". The order of members
    // does not, as QJsonObject compares by name.
    QCOMPARE(
        draft.value("params").toObject(),
        (QJsonObject{{"width", 10}, {"count", "5"}, {"material", "steel"}, {"broken", QJsonArray{1, 2}}}));
    // A recipe's draft keeps its values under "params" and a row's own draft under "spec"; a draft
    // holds the one that fits its target.
    QVERIFY(!draft.contains("spec"));
    QCOMPARE(draft.value("goalEdit").toObject(),
             (QJsonObject{{"goal", "bracket"},
                          {"row", "mount"},
                          {"revision", 1},
                          {"save", "Save each changed value in the plan."}}));
  }

  // Goal and row names become part of a file name. If a slash from either were kept, the file's
  // parent folder would no longer equal the drafts folder.
  void DraftPathStaysInTheDraftsFolder() {
    const QString path = GoalPage::DraftPath(QStringLiteral("../up"), QStringLiteral("a/../../b"));
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(GoalPage::DraftDir()).absoluteFilePath());
  }

  void ChangedLeavesHandOverWhatDiffers_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("arguments");
    // Only the leaf that differs is handed over, by its full dotted path: x went from 10 to 12, y
    // stayed 5, so the result is spec.size.x=12 alone.
    QTest::newRow("nested number") << "spec" << QByteArray("{\"size\": {\"x\": 10, \"y\": 5}}")
                                   << QByteArray("{\"size\": {\"x\": 12, \"y\": 5}}")
                                   << QStringList{"--set", "spec.size.x=12"};
    // With an empty starting path the member's name stands alone. The value is written as JSON,
    // quotes and escapes included, so a string cannot be taken for a number or a word.
    QTest::newRow("string") << "" << QByteArray("{\"material\": \"steel\"}")
                            << QByteArray("{\"material\": \"alu \\\"6061\\\"\"}")
                            << QStringList{"--set", "material=\"alu \\\"6061\\\"\""};
    // A member that was deleted gives no argument; only the added c is handed over.
    QTest::newRow("deleted and added")
        << "" << QByteArray("{\"a\": 1, \"b\": 2}") << QByteArray("{\"a\": 1, \"c\": true}")
        << QStringList{"--set", "c=true"};
    // An array counts as one leaf: one changed element hands over all three.
    QTest::newRow("array whole") << "spec" << QByteArray("{\"holes\": [1, 2, 3]}")
                                 << QByteArray("{\"holes\": [1, 5, 3]}")
                                 << QStringList{"--set", "spec.holes=[1,5,3]"};
    // When an object gives way to a number, the path stops at a, and no argument speaks of the
    // lost a.b.
    QTest::newRow("object replaced by number")
        << "" << QByteArray("{\"a\": {\"b\": 1}}") << QByteArray("{\"a\": 2}") << QStringList{"--set", "a=2"};
    // Members in another order, an equal array and an equal null are no change, so the argument
    // list is empty.
    QTest::newRow("nothing") << "spec" << QByteArray("{\"a\": [1], \"b\": null}")
                             << QByteArray("{\"b\": null, \"a\": [1]}") << QStringList{};
    // A member whose name holds "." or "=" would make "--set" name another path.
    QTest::newRow("name with a point")
        << "spec" << QByteArray("{\"size\": {\"x\": 1}}") << QByteArray("{\"size\": {\"x\": 1, \"y.z\": 2}}")
        << QStringList{"refused: the draft's member spec.size.y.z holds a \".\" or \"=\", so kesk goal edit could "
                       "not tell where its path ends; nothing was handed over"};
    QTest::newRow("name with an equals sign")
        << "" << QByteArray("{\"a\": 1}") << QByteArray("{\"a=2\": 1}")
        << QStringList{"refused: the draft's member a=2 holds a \".\" or \"=\", so kesk goal edit could not tell "
                       "where its path ends; nothing was handed over"};
  }
  void ChangedLeavesHandOverWhatDiffers() {
    QFETCH(QString, path);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, arguments);
    QStringList out;
    QString why;
    // A refusal comes back as false with its sentence in why. It is folded into out, so that one
    // column can hold either the expected arguments or the expected refusal.
    if (!GoalPage::ChangedLeaves(path, QJsonDocument::fromJson(before).object(), true,
                                 QJsonDocument::fromJson(after).object(), out, why))
      out = QStringList{QStringLiteral("refused: ") + why};
    QCOMPARE(out, arguments);
  }

  // "planted" is what stands at the folder's path before the draft is opened; "fault" is the
  // phrase the refusal must use, and an empty one means the draft must open.
  void DraftsFolderIsPrivate_data() {
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("fault");
    QTest::newRow("made here") << "" << "";
    QTest::newRow("a link to another folder") << "link" << "is a link";
    QTest::newRow("a folder open to others") << "open folder" << "is open to other users";
  }
  void DraftsFolderIsPrivate() {
    QFETCH(QString, planted);
    QFETCH(QString, fault);
    const QString dir = GoalPage::DraftDir();
    // Comes before the deletion on purpose of order: a drafts path without this prefix ends the
    // test here, before anything is removed.
    QVERIFY(dir.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/')));
    QDir(dir).removeRecursively();
    // Takes away a link left at that path, which removing a directory does not do. The name has to
    // be free before the case plants its own.
    QFile::remove(dir);
    QTemporaryDir elsewhere;
    if (planted == QLatin1String("link")) QVERIFY(QFile::link(elsewhere.path(), dir));
    if (planted == QLatin1String("open folder")) {
      // Mode 0755: group and others may read and enter, though not write, and that is already
      // enough for the refusal.
      QVERIFY(QDir().mkdir(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther));
    }

    GoalRowRead row = Row(1, "r1", "done");
    row.spec = QJsonObject{{"size", 10}};
    GoalPage page(nullptr);
    page.ShowRead(Approved({row}));
    page.Select(QStringLiteral("r1"));
    QSignalSpy opened(&page, &GoalPage::DraftOpened);
    page.EditStep(QString());
    const QString path = GoalPage::DraftPath(QStringLiteral("bracket"), QStringLiteral("r1"));
    if (fault.isEmpty()) {
      QCOMPARE(opened.count(), 1);
      // Modes 0700 and 0600: as Qt writes them, 0x7700 and 0x6600.
      QCOMPARE(int(QFileInfo(dir).permissions()), 0x7700);
      QCOMPARE(int(QFileInfo(path).permissions()), 0x6600);
      return;
    }
    QCOMPARE(opened.count(), 0);
    // The three values go in with one arg call, so a percent sign inside a path is not taken for a
    // further place marker.
    QCOMPARE(page.answer, QStringLiteral("the draft could not be written to %1: the drafts folder %2 %3, so "
                                         "nothing was written to it")
                              .arg(path, dir, fault));
    QVERIFY(page.answerWarns);
    // Empty in the link case proves that the draft was not written through the link into the
    // folder it points to.
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QVERIFY(QDir(dir).isEmpty());
    // Clears the planted link or folder. The tests after this one open drafts at the same path and
    // would be refused too.
    QFile::remove(dir);
    QDir(dir).removeRecursively();
  }

  void SavedDraftThatSaysNothingNewOrCannotBeRead() {
    GoalRowRead row = Row(1, "r1", "done");
    row.spec = QJsonObject{{"size", 10}};
    GoalPage page(nullptr);
    page.ShowRead(Approved({row}));
    page.Select(QStringLiteral("r1"));
    QVERIFY(page.editStepDoor->isEnabled());
    QSignalSpy opened(&page, &GoalPage::DraftOpened);
    page.editStepDoor->click();
    QCOMPARE(opened.count(), 1);
    const QString path = opened.at(0).at(0).toString();
    QCOMPARE(opened.at(0).at(1).toString(), QStringLiteral("row r1 of bracket, rev 1"));
    QCOMPARE(GoalDraftRead(path).value("spec").toObject(), (QJsonObject{{"size", 10}}));

    QSignalSpy answered(&page, &GoalPage::EditAnswered);
    // The return value says whether the path is a draft of this page, not whether anything was
    // saved: a foreign path gives false and no answer, while the unchanged and the unreadable
    // draft below both give true.
    QVERIFY(!page.DraftSaved(QStringLiteral("/tmp/not-a-draft.json")));
    QCOMPARE(answered.count(), 0);

    // Editing only the goalEdit block changes nothing.
    QJsonObject draft = GoalDraftRead(path);
    // Goal, row and revision are replaced by others, yet the answer still speaks of rev 1: the
    // file's goalEdit block does not steer the edit.
    draft.insert("goalEdit", QJsonObject{{"goal", "other"}, {"row", "x"}, {"revision", 9}});
    GoalDraftWrite(path, QJsonDocument(draft).toJson());
    QVERIFY(page.DraftSaved(path));
    QCOMPARE(answered.count(), 1);
    // The signal says false because no edit was made, but answerWarns stays false too: an
    // unchanged draft is not a failure.
    QCOMPARE(answered.at(0).at(0).toBool(), false);
    QCOMPARE(
        page.answer,
        QStringLiteral("nothing in the draft differs from rev 1, so nothing was handed to kesk goal edit"));
    QCOMPARE(page.answerWarns, false);

    // JSON that breaks off halfway, as a save in mid-edit may leave it. This one does warn.
    GoalDraftWrite(path, "{ \"spec\": ");
    QVERIFY(page.DraftSaved(path));
    QCOMPARE(answered.count(), 2);
    QCOMPARE(page.answer, QStringLiteral("The draft is unreadable, so no changes were saved."));
    QCOMPARE(page.answerWarns, true);
    // The draft is still known for another try.
    QVERIFY(GoalPage::IsDraft(path));
  }

  void SavedChangesAreHandedToGoalEditOnce() {
    QTemporaryDir project;
    GoalRowRead row = Row(1, "r1", "done");
    row.recipeAs = QStringLiteral("mount");
    row.why = {GoalDraftWhy("width", "10", ""), GoalDraftWhy("material", "steel", "", true)};
    GoalPage page(nullptr);
    History history(nullptr);
    // AFailedEditHandsTheSameChangesAgain sets no history, so the page has to manage without one
    // as well.
    page.history = &history;
    page.projectDir = project.path();
    page.ShowRead(Approved({row}));
    page.Select(QStringLiteral("r1"));
    QSignalSpy opened(&page, &GoalPage::DraftOpened);
    page.EditStep(QString());
    QCOMPARE(opened.count(), 1);
    const QString path = opened.at(0).at(0).toString();
    QJsonObject draft = GoalDraftRead(path);
    draft.insert("params", QJsonObject{{"width", 12}, {"material", "alu"}});
    GoalDraftWrite(path, QJsonDocument(draft).toJson());

    QSignalSpy answered(&page, &GoalPage::EditAnswered);
    {
      // The stand-in answers with the arguments it was given.
      const KeskTest::Env echo("KESK_STANDIN_RUN_ECHO", "1");
      QVERIFY(page.DraftSaved(path));
      // DraftSaved returns before the command has answered, so the wait belongs inside this block,
      // while the echo variable is still set.
      QVERIFY(answered.wait(120000));
    }
    QCOMPARE(answered.at(0).at(0).toBool(), true);
    const QJsonObject echoed = QJsonDocument::fromJson(page.answer.toUtf8()).object();
    QStringList args;
    for (const QJsonValue& arg : echoed.value("args").toArray()) args.append(arg.toString());
    // Both changes travel in one command, material before width because QJsonObject goes through
    // its members by name. A recipe's values are named without a "params." prefix.
    QCOMPARE(args, (QStringList{"goal", "edit", "bracket", "mount", "--set", "material=\"alu\"", "--set",
                                "width=12", "--dir", project.path()}));
    // One command makes one act, even with two values changed.
    QCOMPARE(history.acts.size(), 1);
    QCOMPARE(history.acts.last().title, QStringLiteral("Edit bracket"));
    QCOMPARE(history.acts.last().detail, page.answer);
    QCOMPARE(history.acts.last().undoable, false);
    QCOMPARE(
        history.acts.last().whyNot,
        QStringLiteral(
            "an edit is a new revision the engine keeps; editing the value back is how it is taken back"));

    // Saved again without a change: nothing differs from what the edit took.
    QVERIFY(page.DraftSaved(path));
    QCOMPARE(answered.count(), 2);
    QCOMPARE(
        page.answer,
        QStringLiteral("nothing in the draft differs from rev 1, so nothing was handed to kesk goal edit"));
  }

  // A refused edit must not count as taken. If the first attempt had moved the values to compare
  // with, the second would answer that nothing differs instead of reaching the command again.
  void AFailedEditHandsTheSameChangesAgain() {
    QTemporaryDir project;
    GoalRowRead row = Row(1, "r1", "done");
    row.spec = QJsonObject{{"size", 10}};
    GoalPage page(nullptr);
    page.projectDir = project.path();
    page.ShowRead(Approved({row}));
    page.Select(QStringLiteral("r1"));
    QSignalSpy opened(&page, &GoalPage::DraftOpened);
    page.EditStep(QString());
    const QString path = opened.at(0).at(0).toString();
    QJsonObject draft = GoalDraftRead(path);
    draft.insert("spec", QJsonObject{{"size", 11}});
    GoalDraftWrite(path, QJsonDocument(draft).toJson());

    QSignalSpy answered(&page, &GoalPage::EditAnswered);
    for (int attempt = 1; attempt <= 2; ++attempt) {
      const KeskTest::Env refuse("KESK_STANDIN_RUN_STDERR", "the plan is locked");
      const KeskTest::Env code("KESK_STANDIN_RUN_EXIT", "2");
      QVERIFY(page.DraftSaved(path));
      // The spy counts over both rounds, so comparing with attempt demands a fresh answer each
      // time and not the one left from the round before.
      QTRY_COMPARE_WITH_TIMEOUT(answered.count(), attempt, 30000);
      QCOMPARE(answered.last().at(0).toBool(), false);
      QCOMPARE(page.answer, QStringLiteral("the plan is locked"));
      QCOMPARE(page.answerWarns, true);
    }
  }

  // The row has a spec and is selected, so only the missing approval (revision -1) greys the door.
  // EditStep is called directly here, which shows that it holds to the door's state itself and
  // does not rely on a disabled button.
  void EditStepDoesNothingWhileTheDoorIsGreyed() {
    GoalRowRead row = Row(1, "r1", "done");
    row.spec = QJsonObject{{"size", 10}};
    GoalShowRead read = Approved({row});
    read.revision = -1;
    GoalPage page(nullptr);
    page.ShowRead(read);
    page.Select(QStringLiteral("r1"));
    QSignalSpy opened(&page, &GoalPage::DraftOpened);
    page.EditStep(QString());
    QCOMPARE(opened.count(), 0);
  }
};

KESK_TEST(GoalPageDraftsTest)
#include "GoalPageDraftsTest.moc"

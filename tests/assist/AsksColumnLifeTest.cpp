/*
 * Drives an AsksColumn without a visible window and checks what it reports through its lines, its
 * widgets and its inner lists. Records come in by two paths: appended to the project's history
 * file, which the column follows on disk, or handed over directly by calls such as Asking,
 * Progress, Answered, Refused and AddStep. The fixture gives the column a temporary project and a
 * clock the test sets, so expected times are exact. File changes and some redraws arrive through
 * the event loop, so those checks wait or retry, while the others compare right after the call.
 */
#include "KeskTest.h"

#include "HandTestKit.h"
#include "assist/AnswerText.h"
#include "assistrecords/AskRecord.h"
#include "assist/AsksColumn.h"
#include "assist/SlmState.h"
#include "engine/EngineInternal.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed in UTC, so the expected "at" strings, such as 2026-03-01T10:00:00.000Z, hold in whatever
// time zone the test runs.
const QDateTime kLifeT0(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());

// One history line as the column reads it back. The minute is counted from kLifeT0, so minute 1 is
// written as 2026-03-01T10:01:00.000Z. Compact JSON escapes line breaks inside the texts, so the
// closing newline is the only one and a record stays on one line.
QByteArray LifeAskLine(const QString& question, const QString& answer, const QString& hash, int minute) {
  return QJsonDocument(QJsonObject{{"kind", "ask"},
                                   {"at", kLifeT0.addSecs(60 * minute).toString(Qt::ISODateWithMs)},
                                   {"question", question},
                                   {"answer", answer},
                                   {"hash", hash}})
             .toJson(QJsonDocument::Compact) +
         '\n';
}

// Makes the folder first, so the first append to a new project also creates its assist folder.
// Append mode keeps the earlier lines, and the file closes on return, which flushes the bytes
// before the caller starts to wait for the column. False if the file cannot be opened or takes
// fewer bytes than given.
bool LifeAppend(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

// The line of said that begins with the head, or empty.
QString LifeLine(const AsksColumn& column, const QString& head) {
  for (const QString& line : column.Lines())
    if (line.startsWith(head)) return line;
  return {};
}

// The widget of that name the last redraw made.
template <typename T>
T* LifeNewest(const QWidget* column, const QString& name) {
  // Children are listed in the order they were added, so should a replaced widget still be waiting
  // for its deletion, the last match is the newer one. Fetch again after a redraw instead of
  // keeping the old pointer.
  const QList<T*> found = column->findChildren<T*>(name);
  return found.isEmpty() ? nullptr : found.last();
}

// The names of the question, answer and step rows in a layout, top down, those a card
// holds among them.
void LifeOrderOf(const QLayout* layout, QStringList& names) {
  // The layout must not be null. Names are added in layout order, and a card's own rows are added
  // at the place where the card stands.
  for (int i = 0; i < layout->count(); ++i) {
    const QWidget* widget = layout->itemAt(i)->widget();
    // An item that is a spacer or a nested layout has no widget and is passed over.
    if (!widget) continue;
    const QString name = widget->objectName();
    if (name.startsWith(QLatin1String("AssistQuestion_")) || name.startsWith(QLatin1String("AssistAnswer_")) ||
        name.startsWith(QLatin1String("AssistStep_")))
      names << name;
    else if (name.isEmpty() && widget->layout())
      LifeOrderOf(widget->layout(), names);
  }
}

// The order of the rows on screen, which Lines() alone would not prove.
QStringList LifeOrder(const AsksColumn& column) {
  QStringList names;
  LifeOrderOf(static_cast<const QWidget&>(column).layout(), names);
  return names;
}

// A press whose id doubles as its label, so a test can tell steps apart by id after they have been
// sorted or dropped.
HandAct LifeAct(const QString& id, bool ok = true) {
  HandAct act;
  act.op = QStringLiteral("press");
  act.id = id;
  act.label = id;
  act.ok = ok;
  return act;
}

// A column over a project of its own whose clock is the test's.
struct LifeColumn {
  // The project folder is removed with the fixture. The label stands before the column because the
  // column is given its address and must be destroyed first.
  QTemporaryDir project;
  QLabel info;
  AsksColumn column{nullptr, &info, nullptr};
  QDateTime now = kLifeT0;

  LifeColumn() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // The lambda holds this and reads the field at each call, so setting now later moves the
    // column's time without telling it.
    column.now = [this] { return now; };
  }
  QString File() const { return QDir(project.path()).filePath(QString::fromLatin1(AsksColumn::kAsksFile)); }
};

}  // namespace

// Qt Test calls each private slot as a test, and a slot ending in _data fills the table for the
// slot it is named after. A test builds its own column, so nothing carries over from one to the
// next.
class AsksColumnLifeTest : public QObject {
  Q_OBJECT

 private slots:
  void theHistoryFileIsReadAndFollowed() {
    LifeColumn life;
    // Four records and two bad lines. "not json" does not parse, and "[1, 2]" parses but is no
    // object, so both count as unreadable, while the blank line counts as neither.
    QVERIFY(LifeAppend(life.File(), LifeAskLine("How thick?", "3 mm", "h1", 0) + LifeAskLine("Which steel?", "S235", "h2", 1) +
                                        R"({"kind":"plan","at":"2026-03-01T10:02:00.000Z","question":"a shelf","goal":"shelf","hash":"h3"})"
                                        "\n"
                                        R"({"kind":"acted","at":"2026-03-01T10:03:00.000Z","of":"h1","hash":"h4"})"
                                        "\nnot json\n[1, 2]\n\n"));
    AsksColumn& column = life.column;
    // The spy is set before Read, so the one signal the first reading sends is counted too.
    QSignalSpy grew(&column, &AsksColumn::Grew);
    column.Read(life.project.path());
    QCOMPARE(column.Lines().at(0), QStringLiteral("heading\tQuestions\tassist/asks.jsonl  4"));
    QCOMPARE(column.Lines().at(1), QStringLiteral("asks\tunreadable\t2 lines"));
    QVERIFY(LifeNewest<QWidget>(&column, QStringLiteral("AssistAsksUnreadable")));
    QCOMPARE(column.Shown().size(), 4);
    QCOMPARE(grew.count(), 1);
    QVERIFY(LifeAppend(life.File(), LifeAskLine("Which bolt?", "M6", "h5", 4)));
    // The append is noticed through the event loop, so the test has to wait for the signal before
    // it looks at the lists.
    QVERIFY(grew.wait(10000));
    QCOMPARE(column.Shown().size(), 5);
    QCOMPARE(column.Lines().at(0), QStringLiteral("heading\tQuestions\tassist/asks.jsonl  5"));
  }

  void aProjectWithoutItsAssistFolder() {
    LifeColumn life;
    AsksColumn& column = life.column;
    // Before any Read there is no project at all, which reads differently from a project with no
    // questions.
    QCOMPARE(LifeLine(column, "asks\t"), QStringLiteral("asks\t\tNo project open"));
    column.Read(life.project.path());
    QCOMPARE(column.Lines(), (QStringList{"heading\tQuestions\tThis session", "asks\t\tNo questions"}));
    QCOMPARE(LifeNewest<QWidget>(&column, QStringLiteral("AssistAsksNone"))->toolTip(),
             QStringLiteral("assist/asks.jsonl  lines 0"));
    // The project folder is watched instead: the file is found once it is there.
    QSignalSpy grew(&column, &AsksColumn::Grew);
    QVERIFY(LifeAppend(life.File(), LifeAskLine("How thick?", "3 mm", "h1", 0)));
    // The one append creates both the folder and the file, so the column has to get from the
    // watched project folder to a file that did not exist when Read ran.
    QVERIFY(grew.wait(10000));
    QCOMPARE(column.Shown().size(), 1);
  }

  void theLifeOfAQuestion() {
    LifeColumn life;
    AsksColumn& column = life.column;
    column.Read(life.project.path());
    // The route "pool/small" is split at the slash into provider and model. The last two texts
    // come back below as sentSource and sentPlan.
    column.Asking(QStringLiteral("How thick?"), {QStringLiteral("spec.json")}, QStringLiteral("pool/small"),
                  QStringLiteral("pool small, the first route"), QStringLiteral("free"));
    QCOMPARE(column.Shown().size(), 1);
    const AskExchange& asking = column.Shown().at(0);
    QCOMPARE(asking.kind, AskExchange::Kind::Asking);
    QCOMPARE(asking.at, QStringLiteral("2026-03-01T10:00:00.000Z"));
    QCOMPARE(asking.provider, QStringLiteral("pool"));
    QCOMPARE(asking.model, QStringLiteral("small"));
    // Fields are counted from 0, so section 5 is the sixth field and holds the state.
    QCOMPARE(LifeLine(column, "answer\t").section(u'\t', 5), QStringLiteral("Thinking\u2026"));

    // Progress edits the card in place: the same widgets, new texts.
    QLabel* state = LifeNewest<QLabel>(&column, QStringLiteral("AssistAnswerState_1"));
    auto* text = static_cast<AnswerText*>(LifeNewest<QTextBrowser>(&column, QStringLiteral("AssistAnswerText_1")));
    // Counted before the pieces arrive. A redraw would add or replace widgets, so an equal count
    // together with the same label pointer shows the card was edited in place.
    const int children = int(column.findChildren<QWidget*>().size());
    column.Progress(QStringLiteral("Three"), QString());
    // A piece carries the whole text so far, not just the addition. The first call gives an empty
    // route, and this one names pool/large, which replaces the pool/small that was asked for.
    column.Progress(QStringLiteral("Three **mm**"), QStringLiteral("pool/large"));
    QCOMPARE(LifeNewest<QLabel>(&column, QStringLiteral("AssistAnswerState_1")), state);
    QCOMPARE(int(column.findChildren<QWidget*>().size()), children);
    QCOMPARE(state->text(), QStringLiteral("Responding\u2026"));
    QCOMPARE(LifeNewest<QLabel>(&column, QStringLiteral("AssistAnswerWho_1"))->text(), QStringLiteral("pool/large"));
    // On a slow machine the first piece can spend the showing's time budget, and the
    // second is then shown on the next frame.
    QTRY_COMPARE(text->toPlainText(), QStringLiteral("Three mm"));
    const QStringList answerLine = LifeLine(column, "answer\t").split(u'\t');
    QCOMPARE(answerLine.size(), 6);
    QCOMPARE(answerLine.at(5), QStringLiteral("Responding\u2026"));
    QCOMPARE(column.liveAsks.at(0).model, QStringLiteral("large"));

    // Answered before its line is written: it waits after the file's lines, keeping
    // the route and plan texts the ask box chose, and keeps them once the line comes.
    life.now = kLifeT0.addSecs(20);
    // The answer comes at 10:00:20 while the file line written below is stamped 10:00:00, so the
    // two must be matched without relying on equal times.
    column.Answered(AskRecord::FromAnswer(QStringLiteral("How thick?"),
                                          QJsonObject{{"answer", "Three mm"}, {"model", "pool/large"}}, life.now));
    QVERIFY(column.liveAsks.isEmpty());
    QVERIFY(column.sent.isEmpty());
    QCOMPARE(column.answeredAwaiting.size(), 1);
    QCOMPARE(column.Shown().at(0).sentSource, QStringLiteral("pool small, the first route"));
    QVERIFY(LifeAppend(life.File(), LifeAskLine("How thick?", "Three mm", "h1", 0)));
    // Once the line is read, the waiting copy has to go in the same pass, or the question would
    // stand twice in Shown().
    QTRY_COMPARE(column.fileAsks.size(), 1);
    QVERIFY(column.answeredAwaiting.isEmpty());
    QCOMPARE(column.Shown().size(), 1);
    QCOMPARE(column.Shown().at(0).hash, QStringLiteral("h1"));
    QCOMPARE(column.Shown().at(0).sentSource, QStringLiteral("pool small, the first route"));
    QCOMPARE(column.Shown().at(0).sentPlan, QStringLiteral("free"));

    // Asked twice before either line is written: each line takes the earliest answer.
    for (const char* answer : {"first", "second"}) {
      column.Asking(QStringLiteral("Again?"), {}, QStringLiteral("small"), QString(), QString());
      // A route without a slash is all model, so the provider stays empty.
      QCOMPARE(column.liveAsks.last().provider, QString());
      column.Answered(AskRecord::FromAnswer(QStringLiteral("Again?"), QJsonObject{{"answer", answer}}, life.now));
    }
    QVERIFY(LifeAppend(life.File(), LifeAskLine("Again?", "first", "h2", 1) + LifeAskLine("Again?", "second", "h3", 2)));
    QTRY_COMPARE(column.fileAsks.size(), 3);
    // Both answers share one question, so the hash of the line tells them apart: h2 is written
    // first and takes "first", h3 takes "second".
    QCOMPARE(column.answeredByHash.value(QStringLiteral("h2")).answer, QStringLiteral("first"));
    QCOMPARE(column.answeredByHash.value(QStringLiteral("h3")).answer, QStringLiteral("second"));
  }

  // A long streamed answer may show its pieces a frame at a time, yet the card's state
  // and lines follow every piece, and the latest text is what stays shown.
  void aLongStreamEndsOnItsLatestText() {
    LifeColumn life;
    AsksColumn& column = life.column;
    column.resize(420, 600);
    column.Read(life.project.path());
    column.Asking(QStringLiteral("Which ribs?"), {}, QStringLiteral("pool/small"), QString(), QString());
    QString whole;
    // Grows past 12288 characters, with a fenced block after every thirtieth sentence, so pieces
    // get cut inside code as well as inside plain text.
    for (int i = 0; whole.size() < 12 * 1024; ++i) {
      whole += QStringLiteral("Rib %1 carries 340 N. ").arg(i);
      if (i % 30 == 29) whole += QStringLiteral("\n\n```\nwall[%1] = 3.0\n```\n\n").arg(i);
    }
    auto* text = static_cast<AnswerText*>(LifeNewest<QTextBrowser>(&column, QStringLiteral("AssistAnswerText_1")));
    for (int i = 1; i <= 600; ++i) {
      // Cuts the text into 600 growing prefixes, each about 20 characters longer than the one
      // before. At i = 600 the division is exact and the piece is the whole text.
      column.Progress(whole.left(int(qint64(whole.size()) * i / 600)), i == 600 ? QStringLiteral("pool/large") : QString());
      QCOMPARE(LifeLine(column, "answer\t").section(u'\t', 5), QStringLiteral("Responding\u2026"));
    }
    QCOMPARE(LifeNewest<QLabel>(&column, QStringLiteral("AssistAnswerWho_1"))->text(), QStringLiteral("pool/large"));
    // The expected text is taken from a second widget given the whole answer at once, since the
    // markup is gone from the plain text. Both sides are read again at each try, so either may
    // finish late.
    AnswerText alone(nullptr);
    alone.Answer(whole);
    QTRY_COMPARE(text->toPlainText(), alone.toPlainText());
  }

  void refusalsAndPlansInFlight() {
    LifeColumn life;
    AsksColumn& column = life.column;
    column.Read(life.project.path());
    // Entry 0 of liveAsks. The refusal below turns that entry into a Refused one in place of
    // adding another, and clears its provider and model.
    column.Asking(QStringLiteral("Q"), {}, QStringLiteral("pool/small"), QString(), QString());
    column.Refused(QStringLiteral("Q"), QStringLiteral("no model answers"), false);
    // No question of that text was asked, so an entry of its own is added, stamped with the
    // column's clock. The true makes it Unreadable instead of Refused.
    column.Refused(QStringLiteral("never asked"), QStringLiteral("unreadable answer"), true);
    QCOMPARE(column.liveAsks.size(), 2);
    QCOMPARE(column.liveAsks.at(0).kind, AskExchange::Kind::Refused);
    QCOMPARE(column.liveAsks.at(0).refusal, QStringLiteral("no model answers"));
    QVERIFY(column.liveAsks.at(0).provider.isEmpty() && column.liveAsks.at(0).model.isEmpty());
    QCOMPARE(column.liveAsks.at(1).kind, AskExchange::Kind::Unreadable);
    QCOMPARE(column.liveAsks.at(1).at, QStringLiteral("2026-03-01T10:00:00.000Z"));
    QCOMPARE(column.sent.size(), 1);  // a refusal leaves what was sent alone

    // A plan asked while a question streams: the stream stays the question's.
    column.Asking(QStringLiteral("Streaming?"), {}, QStringLiteral("pool/small"), QString(), QString());
    column.PlanAsking(QStringLiteral("a shelf"));
    column.Progress(QStringLiteral("partly"), QString());
    const AskExchange& plan = column.liveAsks.last();
    // A goal of "-" marks a plan request that has no plan yet and keeps it apart from a question.
    QCOMPARE(plan.goal, QStringLiteral("-"));
    QVERIFY(plan.answer.isEmpty());
    QCOMPARE(column.liveAsks.at(2).answer, QStringLiteral("partly"));
    // Widget names count from 1 along Shown(), whose order need not be that of liveAsks, so the
    // question is looked up by its text and then named by its index plus one.
    qsizetype streaming = -1;
    for (qsizetype k = 0; k < column.Shown().size(); ++k)
      if (column.Shown().at(k).question == QLatin1String("Streaming?")) streaming = k;
    QVERIFY(streaming >= 0);
    QCOMPARE(LifeNewest<QLabel>(&column, QStringLiteral("AssistAnswerState_%1").arg(streaming + 1))->text(),
             QStringLiteral("Responding\u2026"));
    column.Answered(AskRecord::FromAnswer(QStringLiteral("a shelf"), QJsonObject{{"answer", "no"}}, life.now));
    QCOMPARE(column.liveAsks.last().goal, QStringLiteral("-"));  // an answer never takes the plan request
    column.Refused(QStringLiteral("Streaming?"), QStringLiteral("stopped"), false);
    // The refused question moves to the end of the list: the plan slides from 3 to 2, and
    // Streaming? goes from 2 to 3.
    QCOMPARE(column.liveAsks.at(2).goal, QStringLiteral("-"));
    QCOMPARE(column.liveAsks.last().question, QStringLiteral("Streaming?"));
    QCOMPARE(column.liveAsks.last().kind, AskExchange::Kind::Refused);
  }

  void refusalsSavedAndRestored() {
    LifeColumn life;
    AsksColumn& column = life.column;
    // Has all five fields in the form SavedRefusals writes, so it must come back unchanged.
    const QJsonObject unreadable{{"at", "2026-03-01T09:00:00.000Z"}, {"question", "Why?"}, {"answer", "par"},
                                 {"sentence", "could not read it"}, {"unreadable", true}};
    const QJsonObject refused{{"at", "2026-03-01T09:01:00.000Z"}, {"question", "How?"}, {"answer", ""},
                              {"sentence", "no model"}, {"unreadable", false}};
    // Six entries go in and three are kept. An entry without a sentence, one whose question is a
    // number and a bare 12 are dropped. "Short?" stays: its missing fields become empty texts, and
    // "yes" is no boolean, so unreadable becomes false.
    column.RestoreRefusals(QJsonArray{unreadable, QJsonObject{{"question", "no sentence"}},
                                      QJsonObject{{"question", 7}, {"sentence", "x"}}, 12,
                                      QJsonObject{{"question", "Short?"}, {"sentence", "s"}, {"unreadable", "yes"}},
                                      refused});
    QCOMPARE(column.liveAsks.size(), 3);
    const QJsonObject shortOne{{"at", ""}, {"question", "Short?"}, {"answer", ""}, {"sentence", "s"}, {"unreadable", false}};
    QCOMPARE(column.SavedRefusals(), (QJsonArray{unreadable, shortOne, refused}));
    column.Asking(QStringLiteral("In flight?"), {}, QStringLiteral("m"), QString(), QString());
    // A question still in flight is saved as a refusal with a fixed sentence, so it is not lost
    // when the window closes before an answer.
    QCOMPARE(column.SavedRefusals().last().toObject(),
             (QJsonObject{{"at", "2026-03-01T10:00:00.000Z"},
                          {"question", "In flight?"},
                          {"answer", ""},
                          {"sentence", "Answer incomplete: the window closed before it finished."},
                          {"unreadable", false}}));
    // Another project forgets them.
    QTemporaryDir other;
    column.Read(other.path());
    QVERIFY(column.SavedRefusals().isEmpty());
  }

  // The seconds are offsets from kLifeT0 in the order the steps are added, and the order lists the
  // ids, which are those same positions. In {5, 9, 7} the third step goes before the second,
  // giving 0, 2, 1. A step with an equal time goes after those already there, so {5, 9, 5} gives
  // 0, 2, 1 as well.
  void stepsInTimeOrder_data() {
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("in order") << QList<int>{1, 2, 3} << QStringList{"0", "1", "2"};
    QTest::newRow("equal times keep their order") << QList<int>{5, 5, 5} << QStringList{"0", "1", "2"};
    QTest::newRow("an act reaching back") << QList<int>{5, 9, 7} << QStringList{"0", "2", "1"};
    QTest::newRow("reaching back to an equal time") << QList<int>{5, 9, 5} << QStringList{"0", "2", "1"};
  }
  // Steps are handed over in local time and must be kept in UTC, like the times of the questions
  // they are sorted among. Each added step sends Grew once, even when it lands in the middle.
  void stepsInTimeOrder() {
    QFETCH(QList<int>, seconds);
    LifeColumn life;
    QSignalSpy grew(&life.column, &AsksColumn::Grew);
    for (int i = 0; i < seconds.size(); ++i)
      life.column.AddStep(LifeAct(QString::number(i)), kLifeT0.addSecs(seconds.at(i)).toLocalTime());
    QStringList order;
    for (const AsksColumn::Step& step : life.column.steps) {
      order << step.act.id;
      QCOMPARE(step.at.timeSpec(), Qt::UTC);
    }
    QTEST(order, "order");
    QCOMPARE(grew.count(), seconds.size());
  }

  // Opened rows are remembered by row number, not by step. When the oldest step is dropped, every
  // later one moves up a row, so a remembered 3 would open what used to be row 4.
  void theFiftyFirstStepShutsTheOpenedRows() {
    LifeColumn life;
    AsksColumn& column = life.column;
    // Fills the list exactly to its limit with ids 0 to 49, so nothing has been dropped yet.
    for (int i = 0; i < AsksColumn::kStepsKept; ++i) column.AddStep(LifeAct(QString::number(i)), kLifeT0.addSecs(i));
    LifeNewest<QToolButton>(&column, QStringLiteral("AssistStep_3"))->click();
    QCOMPARE(column.openSteps, QSet<int>{3});
    column.SetCompact(true);  // redraws
    QVERIFY(LifeNewest<QToolButton>(&column, QStringLiteral("AssistStep_3"))->isChecked());
    column.AddStep(LifeAct(QStringLiteral("last")), kLifeT0.addSecs(100));
    QCOMPARE(column.steps.size(), 50);
    // Id 0 was the oldest and is gone.
    QCOMPARE(column.steps.first().act.id, QStringLiteral("1"));
    QVERIFY(column.openSteps.isEmpty());
    QVERIFY(!LifeNewest<QToolButton>(&column, QStringLiteral("AssistStep_3"))->isChecked());
  }

  // What a step's row says for each kind of act. Typing shows the text held and leaves out the
  // label, picking shows the row, and other acts show the label. A dialog's name is put in front,
  // but "window" means the main window and is left out. With neither label nor dialog to show, the
  // words are "a control".
  void stepWords_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QString>("words");
    QTest::newRow("typed in the main window") << "type" << "Wall" << "window" << "" << "3" << "typed \u201C3\u201D";
    QTest::newRow("typed in a dialog") << "type" << "Wall" << "Export" << "" << "3" << "Export: typed \u201C3\u201D";
    QTest::newRow("picked") << "select" << "Material" << "" << "steel" << "" << "picked steel";
    QTest::newRow("pressed") << "press" << "Build" << "" << "" << "" << "Build";
    QTest::newRow("the dialog alone") << "press" << "" << "Export" << "" << "" << "Export";
    QTest::newRow("nothing to name") << "press" << "" << "window" << "" << "" << "a control";
  }
  void stepWords() {
    LifeColumn life;
    HandAct act = LifeAct(QStringLiteral("x.y"));
    QFETCH(QString, op);
    act.op = op;
    QFETCH(QString, label);
    act.label = label;
    QFETCH(QString, where);
    act.where = where;
    QFETCH(QString, row);
    act.row = row;
    QFETCH(QString, holds);
    act.holds = holds;
    life.column.AddStep(act, kLifeT0);
    QFETCH(QString, words);
    // The third field of the step line holds the words.
    QCOMPARE(LifeLine(life.column, "step\t").section(u'\t', 2, 2), words);
  }

  // A tookMs of 0 is a real measurement and shows as 0.0 s, while -1 stands for not measured.
  void stepStates_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("tookMs");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("open");
    QTest::newRow("done in 1500 ms") << true << qint64(1500) << "Build  done 1.5 s" << "Built" << "step\t1\tBuild\tdone\tBuilt"
                                     << false;
    QTest::newRow("done at once") << true << qint64(0) << "Build  done 0.0 s" << "Built" << "step\t1\tBuild\tdone\tBuilt"
                                  << false;
    QTest::newRow("done, not measured") << true << qint64(-1) << "Build  done" << "Built"
                                        << "step\t1\tBuild\tdone\tBuilt" << false;
    // The act still carries the line "Built", yet a refused step shows "-" and ends its line with
    // an empty field, and its row starts out open.
    QTest::newRow("refused without a sentence") << false << qint64(1500) << "Build  refused" << "-"
                                                << "step\t1\tBuild\trefused\t" << true;
  }
  void stepStates() {
    QFETCH(bool, ok);
    QFETCH(qint64, tookMs);
    LifeColumn life;
    HandAct act = LifeAct(QStringLiteral("part.build"), ok);
    act.label = QStringLiteral("Build");
    act.line = QStringLiteral("Built");
    act.tookMs = tookMs;
    life.column.AddStep(act, kLifeT0);
    auto* row = LifeNewest<QToolButton>(&life.column, QStringLiteral("AssistStep_1"));
    QFETCH(QString, head);
    // The row shows local time although the step is kept in UTC, so the expected prefix is
    // converted the same way. The message prints the real text if the check fails.
    QVERIFY2(row->text().startsWith(kLifeT0.toLocalTime().toString(QStringLiteral("HH:mm:ss  ")) + head),
             qPrintable(row->text()));
    QCOMPARE(KeskTest::HandIdOf(row), QStringLiteral("assist.steps.1"));
    QCOMPARE(row->toolTip(), QStringLiteral("part.build"));
    // The colour of the row tells a done step from a refused one.
    QVERIFY(row->styleSheet().contains(ok ? QStringLiteral("#0070e0") : QStringLiteral("#8a8f98")));
    QTEST(LifeNewest<QLabel>(&life.column, QStringLiteral("AssistStepCame_1"))->text(), "detail");
    QTEST(LifeLine(life.column, "step\t"), "line");
    QTEST(row->isChecked(), "open");
    // A refused step shut by hand opens again at the next redraw.
    row->setChecked(false);
    life.column.SetCompact(true);  // redraws
    QTEST(LifeNewest<QToolButton>(&life.column, QStringLiteral("AssistStep_1"))->isChecked(), "open");
  }

  // Goes through a real ModelHand, so the act arrives as the hand reports it and not as a test
  // wrote it.
  void aTypedPasswordNeverReachesAStep() {
    HandTestKit::Window w;
    w.width->setEchoMode(QLineEdit::Password);
    LifeColumn life;
    // The column is also the context object: it is destroyed before the window, and the connection
    // ends with it, so the captured pointer is not used afterwards.
    QObject::connect(w.hand.get(), &ModelHand::Came, &life.column,
                     [column = &life.column](const HandAct& act) { column->AddStep(act, kLifeT0); });
    // The typing itself must succeed, or the missing password would prove nothing.
    QVERIFY(w.hand->AnswerAs("assistant", {{"op", "type"}, {"id", "test.width"}, {"text", "s3cret"}})
                .value("ok")
                .toBool());
    QCOMPARE(life.column.steps.size(), 1);
    // The step is still recorded, with nothing between the quotes.
    QCOMPARE(LifeLine(life.column, "step\t").section(u'\t', 2, 2), QStringLiteral("typed \u201C\u201D"));
    // Both the text lines and the labels are searched, since they are separate ways for the words
    // to get out.
    for (const QString& line : life.column.Lines()) QVERIFY(!line.contains(QStringLiteral("s3cret")));
    for (QLabel* label : life.column.findChildren<QLabel*>()) QVERIFY(!label->text().contains(QStringLiteral("s3cret")));
  }

  // A question and its answer are placed separately. The step at 5 s falls between them, both
  // while the answer is pending and after it has come at 20 s, and the step at 30 s follows the
  // answer.
  void stepsStandAmongTheQuestions() {
    LifeColumn life;
    AsksColumn& column = life.column;
    column.Read(life.project.path());
    // Stamped ten seconds before the question, so it must stay above it when the question is
    // asked.
    column.AddStep(LifeAct(QStringLiteral("before")), kLifeT0.addSecs(-10));
    QCOMPARE(LifeOrder(column), QStringList{"AssistStep_1"});
    column.Asking(QStringLiteral("How thick?"), {}, QStringLiteral("pool/small"), QString(), QString());
    column.AddStep(LifeAct(QStringLiteral("during")), kLifeT0.addSecs(5));
    QCOMPARE(LifeOrder(column), (QStringList{"AssistStep_1", "AssistQuestion_1", "AssistStep_2", "AssistAnswer_1"}));
    life.now = kLifeT0.addSecs(20);
    column.Answered(AskRecord::FromAnswer(QStringLiteral("How thick?"), QJsonObject{{"answer", "3 mm"}}, life.now));
    column.AddStep(LifeAct(QStringLiteral("after")), kLifeT0.addSecs(30));
    QCOMPARE(LifeOrder(column), (QStringList{"AssistStep_1", "AssistQuestion_1", "AssistStep_2", "AssistAnswer_1",
                                             "AssistStep_3"}));
    // Steps survive a change of project; this run's questions do not.
    QTemporaryDir other;
    column.Read(other.path());
    QCOMPARE(LifeOrder(column), (QStringList{"AssistStep_1", "AssistStep_2", "AssistStep_3"}));
  }

  void theClockCountsFromTheInjectedTime() {
    LifeColumn life;
    AsksColumn& column = life.column;
    column.Read(life.project.path());
    column.Asking(QStringLiteral("Wait?"), {}, QStringLiteral("m"), QString(), QString());
    // The clock has to run while a question waits, since nothing else would refresh the seconds.
    QVERIFY(column.clock->isActive());
    QLabel* waiting = LifeNewest<QLabel>(&column, QStringLiteral("AssistAskingFor_1"));
    QCOMPARE(waiting->text(), QStringLiteral("0 s"));
    life.now = kLifeT0.addSecs(7);
    // Setting the interval of a running timer restarts it, so the next tick comes after about 1 ms
    // and the test need not wait out the normal interval. The label pointer is kept on purpose: a
    // tick must change its text and not replace it.
    column.clock->setInterval(1);
    QTRY_COMPARE(waiting->text(), QStringLiteral("7 s"));
    QCOMPARE(LifeLine(column, "waited\t"), QStringLiteral("waited\t1\tm\t7 s"));
  }

  // The plan block names who planned as an answer card does: the rung before the model,
  // the provider's tags and host kept for the card's own cells.
  void thePlanBlockSaysWhoPlanned() {
    // Declared before the column, which holds a pointer to it, so it outlives the column.
    SlmState state;
    SlmProvider provider;
    provider.id = QStringLiteral("pool");
    provider.endpoint = QStringLiteral("http://planner.test:11434");
    provider.tags = {QStringLiteral("free"), QStringLiteral("long")};
    state.ShowProviders({provider});
    AsksColumn column(&state, nullptr, nullptr);
    AskExchange plan;
    plan.kind = AskExchange::Kind::Plan;
    plan.at = QStringLiteral("2026-03-01T10:00:00.000Z");
    plan.question = QStringLiteral("a shelf");
    plan.goal = QStringLiteral("shelf");
    plan.provider = QStringLiteral("pool");
    plan.model = QStringLiteral("planner");
    plan.rung = QStringLiteral("mid");
    // Refusals are looked up by goal, which is what turns the last field of the plan line into
    // "refused".
    column.goalRefusals.insert(QStringLiteral("shelf"), QStringLiteral("no goal"));
    column.ShowLines({plan}, 0, true);
    QCOMPARE(LifeLine(column, "plan\t"), QStringLiteral("plan\t1\tshelf\tMID  pool/planner\trefused"));
    QString tags;
    QString host;
    // The rung is put in capitals before the route. The tags and the host come back through the
    // two arguments: tags joined by two spaces, the host without its scheme but with its port.
    QCOMPARE(column.DemoWho(plan, tags, host), QStringLiteral("MID  pool/planner"));
    QCOMPARE(tags, QStringLiteral("free  long"));
    QCOMPARE(host, QStringLiteral("planner.test:11434"));
  }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in this source file:
// without it the class's meta-object code would not be compiled in and linking would fail.
KESK_TEST(AsksColumnLifeTest)
#include "AsksColumnLifeTest.moc"

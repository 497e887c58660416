// The plan lines of the asks column: the plan block of each plan with the state of its
// goal, and under the newest plan of a goal that still asks something, the goal card
// where the answers are typed and saved into the plan through the engine.

#include "assist/AsksColumn.h"

#include "assist/AssistCells.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "engine/Engine.h"
#include "sheets/SheetRows.h"

#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace AssistCells;

namespace {

// Limits in milliseconds passed with the engine calls below: two minutes for showing a plan or
// listing materials, half a minute for saving one row's values.
constexpr int kGoalShowMs = 120000;
constexpr int kMaterialsMs = 120000;
constexpr int kGoalEditMs = 30000;

// Field-name endings that carry a unit, tried in this order.
struct AsksSuffix {
  const char* suffix;
  const char* unit;
};
// No ending here is the tail of another, so a name matches at most one entry. The match is
// case-sensitive: the capital marks where the unit begins.
const AsksSuffix kSuffixes[] = {{"MPa", "MPa"}, {"Nm", "N m"}, {"Mm", "mm"}, {"Kg", "kg"},
                                {"N", "N"},     {"C", "\u00b0C"}, {"W", "W"}};

// The lowest value a field of the unit can hold: a temperature down to absolute zero;
// a length, a mass, a force, a torque, a stress or a power down to 0, which the plan's
// goal may take or refuse.
double AsksLowestOf(const QString& unit) {
  // The editors put "nothing typed" just below this value, so 0 mm and -273.15 °C both stay values
  // a person can enter.
  return unit == QString::fromUtf8("\u00b0C") ? -273.15 : 0.0;
}

// A unit field whose lowest value is a value like any other: nothing typed is "-", one
// step below it, and a person clears the field by typing "-" or leaving it empty.
class AsksUnitBox : public QDoubleSpinBox {
 public:
  using QDoubleSpinBox::QDoubleSpinBox;
  // Blank text has to count as finished input. If it were only intermediate, the spin box would
  // put the previous value back when editing ends and the field could not be cleared.
  QValidator::State validate(QString& text, int& pos) const override {
    return Blank(text) ? QValidator::Acceptable : QDoubleSpinBox::validate(text, pos);
  }
  // Blank text becomes the minimum, which the box shows as its special text "-". In a mm field "-"
  // reads as -0.001, while a typed 0 stays 0.
  double valueFromText(const QString& text) const override {
    return Blank(text) ? minimum() : QDoubleSpinBox::valueFromText(text);
  }

 private:
  // Says whether the text holds no number once the suffix is off. The suffix goes before trimming
  // because it starts with a space: " mm" trimmed first would be "mm" and no longer end with "
  // mm". The text is taken by value since it is cut here.
  bool Blank(QString text) const {
    if (!suffix().isEmpty() && text.endsWith(suffix())) text.chop(suffix().size());
    text = text.trimmed();
    return text.isEmpty() || text == QLatin1String("-");
  }
};

}  // namespace

// Finds a field's unit from the ending of its name: "lengthMm" gives "mm". An empty result means
// no unit; the card then offers a plain text field and says "-" for the unit.
QString AsksColumn::UnitOf(const QString& name) {
  for (const AsksSuffix& entry : kSuffixes) {
    const QString suffix = QString::fromUtf8(entry.suffix);
    // A name needs at least one character before the ending, which also keeps the index on the
    // next line from going below 0.
    if (name.size() <= suffix.size() || !name.endsWith(suffix)) continue;
    // The ending counts only after a lower-case letter, so it starts a new word of the name:
    // "forceN" has a unit, but "maxRPN" does not, as "P" stands before its "N".
    if (!name.at(name.size() - suffix.size() - 1).isLower()) continue;
    return QString::fromUtf8(entry.unit);
  }
  return QString();
}

void AsksColumn::RefreshGoal(const QString& goal) {
  if (!goal.isEmpty()) AskGoal(goal);
}

// Asks the engine to show one plan and returns at once; the reply comes later through the lambda.
// Each outcome puts the goal in one of goalShows and goalRefusals and takes it out of the other,
// so DrawPlan never finds both a reading and a refusal from here.
void AsksColumn::AskGoal(const QString& goal) {
  if (project.isEmpty() || goal.isEmpty()) return;
  // The id came from a file the engine wrote; it still never reaches the engine as an
  // option.
  QString operand;
  QString why;
  if (!Engine::Operand(goal, operand, why)) {
    goalRefusals.insert(goal, why);
    goalShows.remove(goal);
    return;
  }
  ++goalAsksRunning;
  // The project is remembered as it was when the call went out, to be compared when the reply
  // arrives.
  const QString asked = project;
  Engine::RunJsonAsync(
      this, {QStringLiteral("goal"), QStringLiteral("show"), operand, QStringLiteral("--dir"), asked},
      [this, goal, asked](const EngineReply& reply) {
        // The count goes down before any return, so a reply that is dropped still balances the
        // increment made when asking.
        --goalAsksRunning;
        // A reply about a project that is no longer the current one is dropped, or its plan would
        // be drawn among the asks of another project.
        if (project != asked) return;
        // The exit code is not looked at: whatever object the engine printed is read, and only a
        // run that failed to happen or printed no object leaves this empty.
        const QJsonObject object = reply.ran ? GoalRecord::ObjectOut(reply.out) : QJsonObject();
        GoalShowRead read;
        QString reason;
        if (!object.isEmpty() && GoalRecord::ReadShow(object, read, reason)) {
          ShowGoal(goal, read);
          return;
        }
        // With no object the engine's own sentence is the refusal; with an object that could not
        // be read as a plan it is the reader's reason.
        goalRefusals.insert(goal, object.isEmpty() ? reply.sentence() : reason);
        goalShows.remove(goal);
        Redraw();
      },
      kGoalShowMs);
  // The material list is shared by all goals and asked for once. The flag is set when the call
  // starts, so goals asked while it is under way do not start another.
  if (materialsAsked) return;
  materialsAsked = true;
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("list")},
      [this](const EngineReply& reply) {
        // A failed run or a reply that is not an array leaves the list as it was.
        if (!reply.ran || reply.exitCode != 0 || !reply.json.isArray()) return;
        materials.clear();
        for (const QJsonValue& element : reply.json.array())
          materials << element.toObject().value(QStringLiteral("name")).toString();
        // The material boxes are filled while a card is drawn, so a card already on show gets the
        // names only through a redraw.
        Redraw();
      },
      kMaterialsMs);
}

// Takes in a plan that was read. The older refusal is removed, and the redraw then shows the
// plan's state and, for the newest plan, its card.
void AsksColumn::ShowGoal(const QString& goal, const GoalShowRead& show) {
  goalShows.insert(goal, show);
  goalRefusals.remove(goal);
  Redraw();
}

// Turns the values typed into the card into "row.field=value" texts, such as "r2.lengthMm=40", and
// hands them to RunSets. With nothing typed it leaves a line saying so on the card and does not
// call the engine.
void AsksColumn::SaveTyped(const QString& goal) {
  QStringList sets;
  const QMap<QString, QString> typed = goalEdits.value(goal);
  for (auto it = typed.cbegin(); it != typed.cend(); ++it) sets << QStringLiteral("%1=%2").arg(it.key(), it.value());
  if (sets.isEmpty()) {
    goalEditSaid.insert(goal, {QStringLiteral("values typed 0")});
    Redraw();
    return;
  }
  RunSets(goal, sets);
}

// Saves the values one row at a time, since each engine edit names a single row. It takes the row
// of the first set, sends all sets of that row together and, when the reply is in, calls itself
// with the rest. Given a.x=1, a.z=3 and b.y=2, the first call carries x=1 and z=3, the second y=2,
// and the third finds an empty list and ends the chain.
void AsksColumn::RunSets(const QString& goal, QStringList sets) {
  if (sets.isEmpty()) {
    // Cleared before the redraw, because the card greys its Set button while this is true.
    goalEditRunning = false;
    // The values of a row the engine refused stay typed beside its sentence.
    if (goalEdits.value(goal).isEmpty()) goalEdits.remove(goal);
    RefreshGoal(goal);
    Redraw();
    return;
  }
  // Only the first pass of a chain comes in here. Later passes must not clear goalEditSaid, or the
  // sentences of the rows already saved would be lost.
  if (!goalEditRunning) {
    goalEditRunning = true;
    goalEditSaid.remove(goal);
    Redraw();
  }
  // The row is what stands before the first dot, as DrawCard builds its keys.
  const QString row = sets.first().section(u'.', 0, 0);
  QStringList later;
  QMap<QString, QString> sent;  // this row's values as they went out
  QStringList arguments{QStringLiteral("goal"), QStringLiteral("edit")};
  QString goalOperand;
  QString rowOperand;
  QString why;
  // If the goal is refused the row is not tried, so the reason kept is that of the first failure.
  // The arguments built below are then not used.
  const bool safe = Engine::Operand(goal, goalOperand, why) && Engine::Operand(row, rowOperand, why);
  arguments << goalOperand << rowOperand;
  for (const QString& set : std::as_const(sets)) {
    if (set.section(u'.', 0, 0) != row) {
      later << set;
      continue;
    }
    // Everything after the first dot is passed on, so decimals survive: "r2.lengthMm=12.5" gives
    // "lengthMm=12.5".
    arguments << QStringLiteral("--set") << set.section(u'.', 1);
    // The key keeps its row, "r2.lengthMm", to match goalEdits; the value is all that follows the
    // first "=", even if it holds another one.
    sent.insert(set.section(u'=', 0, 0), set.section(u'=', 1));
  }
  arguments << QStringLiteral("--dir") << project;
  // Ends one row and starts the next. It holds copies of what it needs because it runs after this
  // call has returned. A failed row keeps its typed values, and the chain still goes on.
  const auto ended = [this, goal, later, sent](const QString& sentence, bool failed) {
    // Only what the plan took is no longer typed; a value changed since it went out is
    // the person's newer one.
    if (!failed && goalEdits.contains(goal)) {
      QMap<QString, QString>& typed = goalEdits[goal];
      // If 40 went out and the person has since typed 45, the two differ and 45 stays for the next
      // save.
      for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        if (typed.value(it.key()) == it.value()) typed.remove(it.key());
    }
    goalEditSaid[goal] << sentence;
    emit Said(sentence, failed);
    RunSets(goal, later);
  };
  // The refusal is queued so that it arrives after this call has returned, as an engine reply
  // would, instead of nesting inside it.
  if (!safe) {
    // A row or goal that would read as an option is refused here; the chain goes on.
    QMetaObject::invokeMethod(this, [ended, why] { ended(why, true); }, Qt::QueuedConnection);
    return;
  }
  Engine::RunReadableAsync(
      this, arguments,
      [ended](const EngineReply& reply) {
        // What the engine printed on both of its outputs becomes the sentence for the row; if it
        // did not run, the reply's own sentence does.
        const QString sentence =
            reply.ran ? (reply.out + reply.err).trimmed() : reply.sentence();
        ended(sentence, !reply.ran || reply.exitCode != 0);
      },
      kGoalEditMs);
}

// Draws one plan as a block: a head row with its state, a strip with counts, cost and variant, and
// a button that opens it. It works from what AskGoal has stored and asks nothing itself, so a plan
// with no reply yet is drawn with "-".
void AsksColumn::DrawPlan(const AskExchange& e, int n, bool newest) {
  QVBoxLayout* blockLayout = nullptr;
  QFrame* block = Block(this, QStringLiteral("AssistPlan_%1").arg(n), blockLayout);
  const auto found = goalShows.constFind(e.goal);
  const bool read = found != goalShows.constEnd();
  const GoalShowRead show = read ? *found : GoalShowRead();

  // The word stays "-" in grey until a reply is in. A negative revision means the plan is only
  // proposed; revision 3 reads "rev 3".
  QString word = QStringLiteral("-");
  QColor colour = kGrey;
  if (read && show.chainOk) {
    word = show.revision < 0 ? QStringLiteral("proposed") : QStringLiteral("rev %1").arg(show.revision);
    colour = kSilver;
  } else if (read) {
    // When the place of the break is not given, it is taken to be just after the counted events:
    // with 4 events and brokenAt 0 this says event 5.
    word = QStringLiteral("chain broken at event %1").arg(show.brokenAt >= 1 ? show.brokenAt : show.chainEvents + 1);
    colour = kRed;
  } else if (goalRefusals.contains(e.goal)) {
    word = SheetRows::SayNothing(SheetRows::ReadState::Refused, QString()).name;
  }
  QString tags;
  QString host;
  const QString who = DemoWho(e, tags, host);

  QHBoxLayout* rowLayout = nullptr;
  QWidget* row = Row(block, rowLayout);
  QString clock = QStringLiteral("-");
  {
    // A time that neither form can read leaves the clock at "-".
    QDateTime when = QDateTime::fromString(e.at, Qt::ISODateWithMs);
    if (!when.isValid()) when = QDateTime::fromString(e.at, Qt::ISODate);
    if (when.isValid()) clock = when.toLocalTime().toString(QStringLiteral("HH:mm"));
  }
  rowLayout->addWidget(SheetRows::TextCell(row, clock, kGrey, 40));
  rowLayout->addWidget(SheetRows::TextCell(row, QStringLiteral("plan"), kLight, 0));
  auto* goalButton = new QPushButton(e.goal, row);
  HandId(goalButton, QStringLiteral("assist.asks.%1").arg(n));
  goalButton->setFlat(true);
  goalButton->setCursor(Qt::PointingHandCursor);
  goalButton->setStyleSheet(
      QStringLiteral("QPushButton { %1 padding: 0; text-align: left; }").arg(Style::Ink(kWhite, true)));
  goalButton->setToolTip(PlainTip(QStringLiteral("goals/%1").arg(e.goal)));
  // The click handlers need their own copy, as e is a reference that may be gone when the button
  // is pressed.
  const QString goal = e.goal;
  connect(goalButton, &QPushButton::clicked, this, [this, goal] { emit OpenPlan(goal); });
  rowLayout->addWidget(goalButton);
  rowLayout->addWidget(SheetRows::TextCell(row, who, kSilver, 0));
  rowLayout->addStretch(1);
  QLabel* stateCell = SheetRows::TextCell(row, word, colour, 0);
  stateCell->setToolTip(PlainTip(read ? QStringLiteral("proposal %1  revision %2").arg(show.proposal).arg(show.revision)
                                      : goalRefusals.value(e.goal)));
  rowLayout->addWidget(stateCell);
  blockLayout->addWidget(row);
  said << QStringLiteral("plan\t%1\t%2\t%3\t%4").arg(QString::number(n), e.goal, who, word);

  blockLayout->addSpacing(4);
  QVBoxLayout* stripLayout = nullptr;
  QWidget* strip = Strip(block, colour, stripLayout);
  blockLayout->addWidget(strip);
  // The topic already holds a tab, so the lines Pairs adds read "strip", the plan's number, the
  // key and then the values.
  const QString topic = QStringLiteral("strip\t%1").arg(n);
  QStringList stripSaid;

  if (!read) {
    Pairs(strip, stripLayout, stripSaid, topic, QStringLiteral("rows"), {QStringLiteral("-")}, {kGrey}, true);
  } else {
    const qsizetype asks = show.questionTexts.size() + show.questions.size();
    QSet<QString> askedRows;
    for (const GoalQuestion& question : show.questions) askedRows.insert(question.row);
    int refused = 0;
    int waits = 0;
    for (const GoalRowRead& planned : show.rows) {
      if (planned.state == QLatin1String("refused")) ++refused;
      // A row waits when it is in the asks state but no question names it. If rows A and B both
      // ask and the only question is for A, this counts 1.
      if (planned.state == QLatin1String("asks") && !askedRows.contains(planned.id)) ++waits;
    }
    QLabel* cell = Pairs(strip, stripLayout, stripSaid, topic, QStringLiteral("rows"),
                         {QStringLiteral("%1 rows").arg(show.rows.size()), QStringLiteral("%1 asks").arg(asks),
                          QStringLiteral("%1 refused").arg(refused), QStringLiteral("%1 waits").arg(waits)},
                         {kSilver, asks > 0 ? kGrey : kSilver, refused > 0 ? kGrey : kSilver, kSilver}, true);
    SheetRows::MarkReasoned(cell, infoLine, QStringLiteral("AssistPlanCounts_%1").arg(n),
                            QStringLiteral("Plan %1: steps by state and questions to answer.").arg(e.goal));
  }

  QStringList cost{QStringLiteral("-")};
  // A known cost has two forms: an ask that spends nothing says "none" and "local", and one that
  // spends shows its amount. An unknown cost stays "-".
  if (e.cost.present && !e.cost.spends)
    cost = {QStringLiteral("none"), QStringLiteral("local"), QStringLiteral("calls %1").arg(e.cost.calls)};
  else if (e.cost.present)
    cost = {Usd(e.cost.usd, e.cost.usdIsFloor), QStringLiteral("calls %1").arg(e.cost.calls)};
  Pairs(strip, stripLayout, stripSaid, topic, QStringLiteral("cost"), cost, {}, true);

  if (read) {
    QStringList refusedLines;
    for (const GoalVariantRead& variant : show.variants)
      if (!variant.refused.isEmpty()) refusedLines << QStringLiteral("%1: %2").arg(variant.name, variant.refused);
    QLabel* cell = Pairs(strip, stripLayout, stripSaid, topic, QStringLiteral("variant"),
                         {show.chosen.isEmpty() ? QStringLiteral("-") : show.chosen,
                          QStringLiteral("%1 refused").arg(refusedLines.size())},
                         {kSilver, kGrey}, true);
    SheetRows::MarkReasoned(cell, infoLine, QStringLiteral("AssistPlanVariant_%1").arg(n),
                            refusedLines.isEmpty() ? QStringLiteral("planned.chosen") : refusedLines.join(u'\n'));
  }
  said << stripSaid;

  QHBoxLayout* doorLayout = nullptr;
  QWidget* doorRow = Row(block, doorLayout);
  auto* openPlan = new QPushButton(QStringLiteral("Open Plan"), doorRow);
  // The newest plan's button has an id without a number, so it can be found under the same id
  // however many asks stand before it.
  HandId(openPlan, newest ? QStringLiteral("assist.asks.open-plan") : QStringLiteral("assist.asks.%1.open-plan").arg(n));
  connect(openPlan, &QPushButton::clicked, this, [this, goal] { emit OpenPlan(goal); });
  doorLayout->addWidget(openPlan);
  doorLayout->addStretch(1);
  blockLayout->addWidget(doorRow);
  layout->addWidget(block);

  if (newest && read && show.questionTexts.size() + show.questions.size() > 0) DrawCard(e, show);
}

// Draws the card where the plan's questions are answered. Each editor starts from goalEdits and
// writes every change back there under "row.field", so typed values outlive the redraws that
// rebuild the card, and SaveTyped reads them from the same place.
void AsksColumn::DrawCard(const AskExchange& e, const GoalShowRead& show) {
  const QString goal = e.goal;
  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("AssistAsksCard"));
  card->setStyleSheet(QStringLiteral("#AssistAsksCard { border: 1px solid %1; border-radius: 2px; }").arg(kGrey.name()));
  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(8, 4, 8, 6);
  cardLayout->setSpacing(0);
  cards.insert(goal, card);

  const qsizetype count = show.questionTexts.size() + show.questions.size();
  QHBoxLayout* headLayout = nullptr;
  QWidget* head = Row(card, headLayout);
  auto* title = new QLabel(QStringLiteral("Questions"), head);
  title->setStyleSheet(Style::Ink(kGrey, true));
  headLayout->addWidget(title);
  headLayout->addWidget(SheetRows::TextCell(head, QString::number(count), kGrey, 0));
  headLayout->addStretch(1);
  cardLayout->addWidget(head);

  QHBoxLayout* columnsLayout = nullptr;
  QWidget* columns = Row(card, columnsLayout);
  columnsLayout->addWidget(SheetRows::HeadCell(columns, QStringLiteral("row"), 64, false));
  columnsLayout->addWidget(SheetRows::HeadCell(columns, QStringLiteral("field"), 96, false));
  columnsLayout->addWidget(SheetRows::HeadCell(columns, QStringLiteral("value"), 180, false));
  columnsLayout->addWidget(SheetRows::HeadCell(columns, QStringLiteral("says"), 0, false), 1);
  cardLayout->addWidget(columns);
  said << QStringLiteral("card\t%1\tAsks\t%2").arg(goal).arg(count);

  for (const GoalQuestion& question : show.questions) {
    QHBoxLayout* rowLayout = nullptr;
    QWidget* row = Row(card, rowLayout);
    rowLayout->addWidget(SheetRows::TextCell(row, question.row, kSilver, 64));
    rowLayout->addWidget(SheetRows::TextCell(row, question.name, kSilver, 96));
    const QString key = QStringLiteral("%1.%2").arg(question.row, question.name);
    const QString typed = goalEdits.value(goal).value(key);
    const QString unit = UnitOf(question.name);
    QWidget* editor = nullptr;
    if (question.name == QLatin1String("material")) {
      auto* box = new QComboBox(row);
      box->addItem(QStringLiteral("-"));
      box->addItems(materials);
      // Only a stored value picks a name: an unnamed material never stands for nothing typed.
      const int at = goalEdits.value(goal).contains(key) ? int(materials.indexOf(typed)) : -1;
      // The names stand one place further down than in the list because "-" comes first: material
      // 2 is item 3. A stored name that is not in the list shows "-" but stays stored, since the
      // handler is connected only afterwards.
      box->setCurrentIndex(at < 0 ? 0 : at + 1);
      connect(box, &QComboBox::currentTextChanged, this, [this, goal, key](const QString& text) {
        if (text == QLatin1String("-"))
          goalEdits[goal].remove(key);
        else
          goalEdits[goal].insert(key, text);
      });
      editor = box;
    } else if (!unit.isEmpty()) {
      // The lowest value the unit can hold is a value like any other; "-" (nothing typed)
      // sits one step below it.
      const double lowest = AsksLowestOf(unit);
      // One step of the box's three decimals below the lowest value: -0.001 for a length, -273.151
      // for a temperature.
      const double none = lowest - 0.001;
      auto* box = new AsksUnitBox(row);
      box->setRange(none, 1000000000);
      // With fewer decimals the value for "nothing typed" would round to the lowest value itself,
      // and an entered 0 would look like an empty field.
      box->setDecimals(3);
      box->setSpecialValueText(QStringLiteral("-"));
      box->setSuffix(QStringLiteral(" %1").arg(unit));
      bool number = false;
      const double value = typed.toDouble(&number);
      // Set before the handler is connected, so that filling the field does not count as typing.
      // Missing or unreadable text gives "-".
      box->setValue(number ? value : none);
      connect(box, &QDoubleSpinBox::valueChanged, this, [this, goal, key, lowest](double value) {
        // Only the "-" position lies below the lowest value, and it removes the entry, so that a
        // cleared field is not sent to the plan.
        if (value < lowest)
          goalEdits[goal].remove(key);
        else
          goalEdits[goal].insert(key, SheetRows::Trimmed(value, 3));
      });
      editor = box;
    } else {
      auto* edit = new QLineEdit(typed, row);
      connect(edit, &QLineEdit::textChanged, this, [this, goal, key](const QString& text) {
        // Spaces alone count as nothing typed.
        const QString value = text.trimmed();
        if (value.isEmpty())
          goalEdits[goal].remove(key);
        else
          goalEdits[goal].insert(key, value);
      });
      editor = edit;
    }
    HandId(editor, QStringLiteral("assist.asks.%1.%2").arg(question.row, question.name));
    editor->setFixedWidth(180);
    editor->setToolTip(
        PlainTip(QStringLiteral("Set %3 for row %2 of plan %1.").arg(goal, question.row, question.name)));
    rowLayout->addWidget(editor);
    QLabel* says = SheetRows::TextCell(row, question.says, kGrey, 0);
    says->setWordWrap(true);
    rowLayout->addWidget(says, 1);
    cardLayout->addWidget(row);
    said << QStringLiteral("field\t%1\t%2\t%3\t%4")
                .arg(question.row, question.name, unit.isEmpty() ? QStringLiteral("-") : unit, question.says);
  }
  // These questions name no row or field, so they are shown as sentences without an editor. They
  // still count in the card's number.
  for (const QString& sentence : show.questionTexts)
    Pairs(card, cardLayout, said, QStringLiteral("card-sentence"), QString(), {sentence}, {kSilver}, false);

  auto* doors = new QWidget(card);
  doors->setObjectName(QStringLiteral("AssistAsksDoors"));
  doors->setFocusPolicy(Qt::TabFocus);
  doors->setAttribute(Qt::WA_StyledBackground, true);
  // The leading dot matches a plain QWidget and not its subclasses, so the buttons inside do not
  // get the focus border.
  doors->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(kFocus.name()));
  Explain::For(doors, infoLine,
               goalEditRunning ? QStringLiteral("state setting") : QStringLiteral("Save changes to plan %1.").arg(goal));
  auto* doorLayout = new QHBoxLayout(doors);
  doorLayout->setContentsMargins(0, 0, 0, 0);
  doorLayout->addStretch(1);
  auto* set = new QPushButton(QStringLiteral("Set"), doors);
  HandId(set, QStringLiteral("assist.asks.set"));
  set->setDefault(true);
  set->setToolTip(PlainTip(QStringLiteral("Save these values in plan %1.").arg(goal)));
  // Greyed while a save is running, so that this button cannot start a second chain over the same
  // values. It also needs at least one question with an editor.
  set->setEnabled(!goalEditRunning && !show.questions.isEmpty());
  connect(set, &QPushButton::clicked, this, [this, goal] { SaveTyped(goal); });
  doorLayout->addWidget(set);
  auto* again = new QPushButton(QStringLiteral("Plan Again"), doors);
  HandId(again, QStringLiteral("assist.asks.plan-again"));
  // Planning again only helps once the plan asks nothing more and a row still waits.
  bool rowAsks = false;
  for (const GoalRowRead& planned : show.rows) rowAsks = rowAsks || planned.state == QLatin1String("asks");
  const bool againAble = rowAsks && count == 0 && !goalEditRunning;
  again->setEnabled(againAble);
  again->setToolTip(againAble ? PlainTip(QStringLiteral("Plan %1 again.").arg(show.intent))
                              : QStringLiteral("Save the values to refresh the plan."));
  const QString intent = show.intent;
  connect(again, &QPushButton::clicked, this, [this, intent] { emit PlanAgain(intent); });
  doorLayout->addWidget(again);
  cardLayout->addWidget(doors);
  const auto able = [](const QPushButton* door) {
    return door->isEnabled() ? QStringLiteral("able") : QStringLiteral("greyed");
  };
  said << QStringLiteral("door\tSet\t%1\tPlan Again\t%2").arg(able(set), able(again));

  // The sentences of the last save, in the order the rows ended. They are kept outside the card
  // and so are drawn again after each redraw, until the next save clears them.
  const QStringList saidOfSave = goalEditSaid.value(goal);
  for (int i = 0; i < saidOfSave.size(); ++i) {
    auto* line = new QLabel(saidOfSave.at(i), card);
    line->setObjectName(QStringLiteral("AssistSetSaid_%1").arg(i + 1));
    // The sentence can be the engine's raw output; as plain text, anything in it that looks like
    // markup is shown as it stands.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setStyleSheet(Style::Barred(kGrey));
    cardLayout->addWidget(line);
    said << QStringLiteral("set\t%1").arg(saidOfSave.at(i));
  }
  layout->addWidget(card);
}

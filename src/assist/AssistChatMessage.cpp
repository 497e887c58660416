// One bubble of the chat's conversation.

#include "assist/AssistChatMessage.h"

#include "common/HandId.h"
#include "common/Style.h"
#include "common/ModelHand.h"
#include "common/Sentences.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds one bubble as a column of widgets made once in the constructor, after which the setters
// only fill, show or hide them; the step rows alone are made anew. Visibility is the state:
// CopyNow and Says ask the widgets what is shown instead of keeping flags, so showing or hiding a
// part also changes what is copied and reported. SetText has to come before SetRefused, because it
// decides the text's visibility afresh and would bring back a text that a refusal had hidden.
const QString kBubbleCopyTip = QStringLiteral("Copies this message to the clipboard");

// Number 4 with the word "copy" gives "assist-chat.message-4.copy". The number is all that tells
// the same button of two bubbles apart, so it must differ between them.
QString BubbleHandId(int number, const QString& word) {
  return QStringLiteral("assist-chat.message-%1.%2").arg(QString::number(number), word);
}

// Asks whether the widget would show if the bubble did, so the answer holds while the chat itself
// is hidden, when isVisible() would be false for everything. A hidden parent in between, such as
// decideRow, still counts as hidden.
bool VisibleInBubble(const QWidget* widget, const QWidget* bubble) { return widget->isVisibleTo(bubble); }

}  // namespace

// Widgets join the column from top to bottom in the order they are added. Parts without content
// yet start hidden and wait for their setter; the text and Copy do not.
ChatMessage::ChatMessage(Role role, int number, QWidget* parent) : QFrame(parent), role(role), number(number) {
  const bool user = role == User;
  // The style rules below select by this name, which keeps the background and border on the frame.
  // A rule without it would also reach the labels and buttons inside.
  setObjectName(user ? QStringLiteral("AssistChatUser") : QStringLiteral("AssistChatReply"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(user ? QStringLiteral("#AssistChatUser { background: %1; border: 1px solid %2; border-radius: 6px; }")
                           .arg(QStringLiteral("#2f2f2f"), QStringLiteral("#383838"))
                     : QStringLiteral("#AssistChatReply { background: transparent; border: 0; }"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(user ? 10 : 2, 6, user ? 10 : 2, 6);
  layout->setSpacing(4);

  who = new QLabel(this);
  who->setStyleSheet(
      QStringLiteral("background: transparent; color: %1;%2").arg(QStringLiteral("#8a8f98"), QStringLiteral(" font-weight: bold;")));
  // A QLabel guesses by default whether its text is markup. Plain text shows angle brackets as
  // they were written, here and in the labels below.
  who->setTextFormat(Qt::PlainText);
  who->hide();
  layout->addWidget(who);

  text = new ChatText(this);
  layout->addWidget(text);

  refused = new QLabel(this);
  refused->setWordWrap(true);
  refused->setTextFormat(Qt::PlainText);
  refused->setTextInteractionFlags(Qt::TextSelectableByMouse);
  refused->setStyleSheet(
      QStringLiteral("background: transparent; color: %1; border: 0; border-left: 3px solid %2; padding-left: 6px;")
          .arg(QStringLiteral("#c0c0c0"), QStringLiteral("#ef3535")));
  refused->hide();
  layout->addWidget(refused);

  chips = new QLabel(this);
  chips->setTextFormat(Qt::PlainText);
  chips->setStyleSheet(Style::Ink(QColor(QStringLiteral("#8a8f98")), false));
  chips->setWordWrap(true);
  chips->hide();
  layout->addWidget(chips);

  stepsToggle = new QToolButton(this);
  stepsToggle->setCheckable(true);
  stepsToggle->setArrowType(Qt::RightArrow);
  stepsToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  stepsToggle->setStyleSheet(
      QStringLiteral("QToolButton { border: 0; background: transparent; padding: 2px 0; }"
                     "QToolButton:checked { border: 0; background: transparent; }"));
  stepsToggle->setToolTip(ChatRules::Tip(QStringLiteral("Shows the verbs this answer ran"), {}, {}));
  HandId(stepsToggle, BubbleHandId(number, QStringLiteral("steps")));
  stepsToggle->hide();
  layout->addWidget(stepsToggle);

  stepsPanel = new QWidget(this);
  stepsLayout = new QVBoxLayout(stepsPanel);
  stepsLayout->setContentsMargins(14, 0, 0, 0);
  stepsLayout->setSpacing(2);
  // Closed, to agree with the unchecked toggle and its right arrow: toggled is sent only on a
  // change, so nothing would bring the two together at the start.
  stepsPanel->hide();
  layout->addWidget(stepsPanel);
  // Bound to toggled rather than clicked, so a setChecked from code folds the panel and turns the
  // arrow as well.
  QObject::connect(stepsToggle, &QToolButton::toggled, this, [this](bool open) {
    stepsToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    stepsPanel->setVisible(open);
  });

  decideRow = new QWidget(this);
  auto* decideLayout = new QHBoxLayout(decideRow);
  decideLayout->setContentsMargins(0, 2, 0, 2);
  decideLayout->setSpacing(6);
  // Makes a button, gives it its hand id and adds it to the row, so the order of the calls below
  // is the order from left to right. It captures by reference and may only run inside this
  // constructor.
  auto decision = [&](const QString& label, const QString& word, const QString& tip, bool primary) {
    auto* button = new QPushButton(label, decideRow);
    if (primary) button->setProperty("primary", true);
    button->setToolTip(tip);
    HandId(button, BubbleHandId(number, word));
    decideLayout->addWidget(button);
    return button;
  };
  approve = decision(QStringLiteral("Approve"), QStringLiteral("approve"),
                     ChatRules::Tip(QStringLiteral("Accepts this phase and runs the next"), {},
                                    QStringLiteral("kesk design approve")),
                     true);
  sendBack = decision(QStringLiteral("Send Back"), QStringLiteral("send-back"),
                      ChatRules::Tip(QStringLiteral("Sends this phase back with what you typed in the input"), {},
                                     QStringLiteral("kesk design send-back")),
                      false);
  applyAll = decision(QStringLiteral("Apply All"), QStringLiteral("apply-all"),
                      ChatRules::Tip(QStringLiteral("Applies the proposed steps to the part, each one Undo"), {},
                                     QStringLiteral("kesk ask --acted")),
                      true);
  // The label stays blank here because the model's name is known only when SetDecide gives it.
  stronger = decision(QString(), QStringLiteral("stronger"),
                      ChatRules::Tip(QStringLiteral("Asks the same question again on this model"), {}, {}), false);
  decideLayout->addStretch(1);
  // Of the four decisions only Approve carries this property.
  approve->setProperty("handRefuse", ModelHand::ApproveIsThePersons());
  // Hiding the row is enough: its buttons are not hidden themselves, but under a hidden parent
  // they count as not visible until SetDecide sets each one.
  decideRow->hide();
  layout->addWidget(decideRow);

  auto* foot = new QHBoxLayout;
  foot->setContentsMargins(0, 0, 0, 0);
  foot->setSpacing(4);
  auto action = [&](const QString& label, const QString& word, const QString& tip) {
    auto* button = new QPushButton(label, this);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 1px 8px; }"));
    button->setToolTip(tip);
    HandId(button, BubbleHandId(number, word));
    foot->addWidget(button);
    return button;
  };
  copy = action(QStringLiteral("Copy"), QStringLiteral("copy"), ChatRules::Tip(kBubbleCopyTip, {}, {}));
  retry = action(QStringLiteral("Retry"), QStringLiteral("retry"),
                 ChatRules::Tip(QStringLiteral("Asks the same question again"), {}, QStringLiteral("kesk ask")));
  edit = action(QStringLiteral("Edit"), QStringLiteral("edit"),
                ChatRules::Tip(QStringLiteral("Puts this prompt back in the input to change"), {}, {}));
  foot->addStretch(1);
  // Which of these two may show depends on the role and on being last, so both wait for SetLast.
  retry->hide();
  edit->hide();
  layout->addLayout(foot);
  // CopyNow runs at the click, so the clipboard gets what the bubble shows then, including text or
  // a refusal set after it was made.
  QObject::connect(copy, &QPushButton::clicked, this,
                   [this] { QApplication::clipboard()->setText(CopyNow()); });
}

ChatMessage::~ChatMessage() = default;

// Copy takes what the bubble shows: the refusal alone when it hides the text, and the
// text kept above a refusal (an answer stopped half way, say) together with it.
QString ChatMessage::CopyNow() const {
  if (!VisibleInBubble(refused, this)) return copyText;
  if (!VisibleInBubble(text, this) || copyText.isEmpty()) return refused->text();
  // A kept text "Half an answer" with the refusal "Stopped." is copied as both, with a blank line
  // between them.
  return QStringLiteral("%1\n\n%2").arg(copyText, refused->text());
}

// An empty copied falls back to the shown text, so a caller passes it only when Copy should take
// something else. The marks are counted after Show, as the count belongs to the text just placed.
void ChatMessage::SetText(const QString& shownText, const QList<ChatRules::NumberMark>& numberMarks,
                          const QString& copied) {
  copyText = copied.isEmpty() ? shownText : copied;
  text->setVisible(!shownText.isEmpty());
  text->Show(shownText, numberMarks);
  marks = text->MarksPlaced();
}

// Clears the old rows and builds one line for each new one. The toggle's checked state is not
// touched, so a panel the person opened stays open when new rows arrive.
void ChatMessage::SetSteps(const QList<ChatRules::StepRow>& rows, std::function<void(const QString&)> onSelect) {
  // takeAt gives up the layout item but not its widget, which stepsPanel still owns, so both are
  // deleted. Deleting a line takes its labels, button and connection along. It happens at once, so
  // onSelect must not lead back here while a Select click is still running.
  while (QLayoutItem* item = stepsLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  stepLines.clear();
  int position = 0;
  for (const ChatRules::StepRow& row : rows) {
    // Counts rows without a feature too, so an id follows the row's place: when only rows 1 and 3
    // have one, their buttons are select-1 and select-3.
    ++position;
    auto* line = new QWidget(stepsPanel);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(6);
    auto* word = new QLabel(row.word, line);
    word->setTextFormat(Qt::PlainText);
    word->setFixedWidth(86);
    word->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    word->setStyleSheet(Style::Ink(QColor(QStringLiteral("#8a8f98")), false));
    lineLayout->addWidget(word);
    // Rounded once and used for both the label and stepLines, so the reported step reads the same
    // as the shown one.
    const QString rounded = ChatRules::RoundNumbers(row.text);
    auto* said = new QLabel(rounded, line);
    said->setTextFormat(Qt::PlainText);
    said->setWordWrap(true);
    said->setStyleSheet(Style::Ink(QColor(QStringLiteral("#c0c0c0")), false));
    lineLayout->addWidget(said, 1);
    if (!row.feature.isEmpty()) {
      auto* select = new QPushButton(QStringLiteral("Select %1").arg(row.feature), line);
      select->setFlat(true);
      select->setCursor(Qt::PointingHandCursor);
      select->setStyleSheet(QStringLiteral("QPushButton { border: 0; background: transparent; padding: 0; color: %1; }"
                                           "QPushButton:hover { text-decoration: underline; }")
                                .arg(QStringLiteral("#0e86ff")));
      select->setToolTip(ChatRules::Tip(QStringLiteral("Selects the feature in the model tree"), {}, {}));
      HandId(select, BubbleHandId(number, QStringLiteral("select-%1").arg(position)));
      // A copy, since row refers into the caller's list, which may be gone by the time of the
      // click.
      const QString feature = row.feature;
      QObject::connect(select, &QPushButton::clicked, line, [onSelect, feature] {
        // Calling an empty std::function throws, so a caller without a handler gets a button that
        // does nothing.
        if (onSelect) onSelect(feature);
      });
      lineLayout->addWidget(select, 0, Qt::AlignTop);
    }
    stepsLayout->addWidget(line);
    // Three fields with tabs between them; the last is empty for a row without a feature. Says
    // puts the message number in front.
    stepLines.append(QStringLiteral("%1\t%2\t%3").arg(row.word, rounded, row.feature));
  }
  stepsToggle->setText(QStringLiteral("Steps (%1)").arg(rows.size()));
  stepsToggle->setVisible(!rows.isEmpty());
}

// Only Copy waits for the end of the answer. Both the enabled state and the tip are set each way,
// so a later false restores what the constructor gave.
void ChatMessage::SetBusy(bool busy) {
  copy->setEnabled(!busy);
  copy->setToolTip(busy ? QStringLiteral("The answer is still arriving. Copy it when it is done.")
                        : ChatRules::Tip(kBubbleCopyTip, {}, {}));
}

// An empty said takes the refusal away but does not bring a hidden text back; SetText does that.
// With keepText the text stays as it was, shown or not.
void ChatMessage::SetRefused(const QString& said, bool keepText) {
  refused->setText(Sentences::StandingAlone(said));
  refused->setVisible(!said.isEmpty());
  if (!said.isEmpty() && !keepText) text->hide();
}

// A reply can offer only Retry and a question only Edit; false hides both.
void ChatMessage::SetLast(bool last) {
  retry->setVisible(role == Reply && last);
  edit->setVisible(role == User && last);
}

// Each button is set on its own, and the row shows if at least one does. With decide false, apply
// true and the name "X", it holds "Apply All" and "Use X".
void ChatMessage::SetDecide(bool decide, bool apply, const QString& strongerName) {
  approve->setVisible(decide);
  sendBack->setVisible(decide);
  applyAll->setVisible(apply);
  stronger->setText(strongerName.isEmpty() ? QString() : QStringLiteral("Use %1").arg(strongerName));
  stronger->setVisible(!strongerName.isEmpty());
  decideRow->setVisible(decide || apply || !strongerName.isEmpty());
}

void ChatMessage::SetChips(const QString& said) {
  chips->setText(said);
  chips->setVisible(!said.isEmpty());
}

void ChatMessage::SetWho(const QString& said) {
  who->setText(said);
  who->setVisible(!said.isEmpty());
}

// Gives one line per shown part, with tabs between the fields, such as message 4, reply, then the
// text. The text is simplified, so its own line breaks and tabs cannot split the line. The steps
// are listed even while their panel is folded.
QStringList ChatMessage::Says() const {
  const QString n = QString::number(number);
  QStringList lines;
  if (VisibleInBubble(who, this)) lines << QStringLiteral("message %1\twho\t%2").arg(n, who->text());
  if (VisibleInBubble(text, this))
    lines << QStringLiteral("message %1\t%2\t%3")
                 .arg(n, role == User ? QStringLiteral("you") : QStringLiteral("reply"),
                      text->toPlainText().simplified());
  if (VisibleInBubble(refused, this)) lines << QStringLiteral("message %1\trefused\t%2").arg(n, refused->text());
  if (VisibleInBubble(chips, this)) lines << QStringLiteral("message %1\tchips\t%2").arg(n, chips->text());
  if (marks != 0) lines << QStringLiteral("message %1\tmarks\t%2").arg(n, QString::number(marks));
  if (VisibleInBubble(decideRow, this)) {
    QStringList shown;
    // Two spaces part the labels because a label such as "Send Back" has one of its own.
    for (const QPushButton* button : {approve, sendBack, applyAll, stronger})
      if (VisibleInBubble(button, this)) shown << button->text();
    lines << QStringLiteral("message %1\tdecide\t%2").arg(n, shown.join(QStringLiteral("  ")));
  }
  if (VisibleInBubble(stepsToggle, this)) {
    lines << QStringLiteral("message %1\tsteps\t%2\t%3")
                 .arg(n, stepsToggle->text(), stepsToggle->isChecked() ? QStringLiteral("open") : QStringLiteral("closed"));
    for (const QString& step : stepLines) lines << QStringLiteral("message %1\tstep\t%2").arg(n, step);
  }
  // Copy is listed even while SetBusy has disabled it, as these lines report what is shown.
  lines << QStringLiteral("message %1\tactions\tCopy%2%3")
               .arg(n, VisibleInBubble(edit, this) ? QStringLiteral("  Edit") : QString(),
                    VisibleInBubble(retry, this) ? QStringLiteral("  Retry") : QString());
  return lines;
}

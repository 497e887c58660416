// The assistant chat panel's frame: its header, conversation page, input area, timers
// and the small operations the dock calls.

#include "assist/AssistChat.h"
#include "common/Sentences.h"

#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"
#include "common/ElidedButton.h"
#include "common/FlowLayout.h"
#include "common/HandId.h"
#include "common/Style.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kChatModelKey = QStringLiteral("AssistChat/model");

// A plain style stands every text button at least 80 wide; in the chat's two rows, which
// must fit the panel's narrow width, a button may shrink to its own text and padding.
void ChatSnug(QPushButton* button) {
  button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
}

QPushButton* ChatHeaderButton(QWidget* parent, QHBoxLayout* row, const QString& label, bool checkable,
                              const QString& tip, const QString& handId) {
  auto* button = new QPushButton(label, parent);
  ChatSnug(button);
  button->setCheckable(checkable);
  button->setToolTip(tip);
  HandId(button, handId);
  if (checkable)
    button->setStyleSheet(
        QStringLiteral("QPushButton:checked { background: %1; color: %2; border-bottom: 2px solid %3; }")
            .arg(QStringLiteral("#2a3a4f"), QStringLiteral("#ffffff"), QStringLiteral("#0070e0")));
  row->addWidget(button);
  return button;
}

QLabel* ChatInkedLabel(QWidget* parent, const char* colour) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(Style::Ink(QColor(QLatin1String(colour)), false));
  return label;
}

}  // namespace

AssistChat::AssistChat(SlmState* state, bool usesEngine, QWidget* parent)
    : QWidget(parent), state(state), usesEngine(usesEngine) {
  privacy.mode = QStringLiteral("local");
  privacy.confidential = false;
  setObjectName(QStringLiteral("AssistChat"));
  setAcceptDrops(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(6);
  BuildHeader(layout);
  pages = new QStackedWidget(this);
  layout->addWidget(pages, 1);
  BuildConversationPage();
  BuildHistoryPage();
  BuildInputArea(layout);

  QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
  chosenModel = settings.value(kChatModelKey).toString();

  statusTimer = new QTimer(this);
  statusTimer->setInterval(100);
  connect(statusTimer, &QTimer::timeout, this, &AssistChat::NoteStatus);
  replyTimer = new QTimer(this);
  replyTimer->setSingleShot(true);
  replyTimer->setInterval(60);
  connect(replyTimer, &QTimer::timeout, this, &AssistChat::RedrawReply);
  designTimer = new QTimer(this);
  designTimer->setInterval(3000);
  connect(designTimer, &QTimer::timeout, this, &AssistChat::PollDesign);

  if (state) {
    connect(state, &SlmState::ProvidersRead, this, &AssistChat::RebuildRows);
    connect(state, &SlmState::AskChanged, this, &AssistChat::AskChanged);
    // A question asked from another surface holds Send while it runs: the controls
    // follow the state when a question starts and ends (the power signal says both),
    // not on every streamed token.
    connect(state, &SlmState::PowerChanged, this, &AssistChat::NoteControls);
    connect(state, &SlmState::Changed, this, &AssistChat::NoteControls);
  }
  RebuildRows();
  NoteEmpty();
  NoteControls();
  NoteStatus();
}

AssistChat::~AssistChat() = default;

void AssistChat::BuildHeader(QVBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  QLabel* caption = ChatInkedLabel(this, "#8a8f98");
  caption->setText(QStringLiteral("Autonomy"));
  row->addWidget(caption);
  autonomyBox = new QComboBox(this);
  autonomyBox->addItems(ChatRules::AutonomyLabels());
  autonomyBox->setCurrentText(QStringLiteral("Key gates"));
  autonomyBox->setToolTip(ChatRules::Tip(QStringLiteral("How often the assistant stops for your decision"), {},
                                         QStringLiteral("kesk autonomy")));
  HandId(autonomyBox, QStringLiteral("assist-chat.autonomy"));
  connect(autonomyBox, &QComboBox::textActivated, this, &AssistChat::ChangeAutonomy);
  row->addWidget(autonomyBox);
  row->addStretch(1);
  newButton = ChatHeaderButton(this, row, QStringLiteral("New"), false,
                               ChatRules::Tip(QStringLiteral("Starts a new conversation"), {},
                                              QStringLiteral("kesk ask --conversation")),
                               QStringLiteral("assist-chat.new"));
  historyButton = ChatHeaderButton(
      this, row, QStringLiteral("History"), true,
      ChatRules::Tip(QStringLiteral("Lists and searches this project's conversations"), {}, {}),
      QStringLiteral("assist-chat.history"));
  floatButton = ChatHeaderButton(this, row, QStringLiteral("Float"), true,
                                 ChatRules::Tip(QStringLiteral("Detaches the panel into its own window"), {}, {}),
                                 QStringLiteral("assist-chat.float"));
  pinButton = ChatHeaderButton(
      this, row, QStringLiteral("Pin"), true,
      ChatRules::Tip(QStringLiteral("Keeps the panel open, and on top when floating"), {}, {}),
      QStringLiteral("assist-chat.pin"));
  connect(newButton, &QPushButton::clicked, this, &AssistChat::NewConversation);
  connect(historyButton, &QPushButton::toggled, this, &AssistChat::ShowHistory);
  connect(floatButton, &QPushButton::toggled, this, &AssistChat::FloatToggled);
  connect(pinButton, &QPushButton::toggled, this, &AssistChat::PinToggled);
  layout->addLayout(row);
}

void AssistChat::BuildConversationPage() {
  conversationScroll = new QScrollArea(pages);
  conversationScroll->setWidgetResizable(true);
  conversationScroll->setFrameShape(QFrame::NoFrame);
  conversationScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column = new QWidget;
  column->setObjectName(QStringLiteral("AssistChatColumn"));
  columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 4, 0);
  columnLayout->setSpacing(10);

  emptyPanel = new QWidget(column);
  auto* emptyLayout = new QVBoxLayout(emptyPanel);
  emptyLayout->setContentsMargins(0, 24, 0, 0);
  emptyLayout->setSpacing(8);
  emptyLine = ChatInkedLabel(emptyPanel, "#c0c0c0");
  emptyLine->setWordWrap(true);
  HandId(emptyLine, QStringLiteral("assist-chat.empty"));
  emptyLayout->addWidget(emptyLine);
  connectButton = new QPushButton(QStringLiteral("Open AI Models..."), emptyPanel);
  connectButton->setToolTip(ChatRules::Tip(
      QStringLiteral("Connects a model: on this computer, on your own server, or by an API key"), {}, {}));
  HandId(connectButton, QStringLiteral("assist-chat.connect-model"));
  connect(connectButton, &QPushButton::clicked, this, &AssistChat::ModelsWanted);
  emptyLayout->addWidget(connectButton, 0, Qt::AlignLeft);
  const QStringList examples = {QStringLiteral("Summarize the open part: material, mass and main dimensions"),
                                QStringLiteral("Find the weakest feature and propose a fix"),
                                QStringLiteral("Make the wall 2 mm thinner and show what changes")};
  int n = 0;
  for (const QString& example : examples) {
    auto* button = new QPushButton(example, emptyPanel);
    button->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border-radius: 12px; background: %1; "
                       "border: 1px solid %2; }QPushButton:hover { background: %3; }")
            .arg(QStringLiteral("#242424"), QStringLiteral("#4c4c4c"), QStringLiteral("#575757")));
    button->setToolTip(ChatRules::Tip(QStringLiteral("Puts this prompt in the input to edit and send"), {}, {}));
    HandId(button, QStringLiteral("assist-chat.example.%1").arg(++n));
    connect(button, &QPushButton::clicked, this, [this, example] {
      SetDraft(example);
      FocusInput();
    });
    emptyLayout->addWidget(button);
    exampleButtons.append(button);
  }
  columnLayout->addWidget(emptyPanel);
  columnLayout->addStretch(1);
  conversationScroll->setWidget(column);
  pages->addWidget(conversationScroll);
}

void AssistChat::BuildInputArea(QVBoxLayout* layout) {
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("AssistChatInput"));
  frame->setStyleSheet(QStringLiteral("#AssistChatInput { background: %1; border: 1px solid %2; border-radius: 6px; }")
                           .arg(QStringLiteral("#0f0f0f"), QStringLiteral("#4c4c4c")));
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(6, 6, 6, 6);
  frameLayout->setSpacing(4);

  chipRow = new QWidget(frame);
  chipLayout = new FlowLayout(chipRow, 4);
  chipRow->hide();
  frameLayout->addWidget(chipRow);
  imageNote = ChatInkedLabel(frame, "#8a8f98");
  imageNote->setWordWrap(true);
  imageNote->hide();
  HandId(imageNote, QStringLiteral("assist-chat.image-note"));
  frameLayout->addWidget(imageNote);
  input = new ChatInput(frame);
  HandId(input, QStringLiteral("assist-chat.input"));
  frameLayout->addWidget(input);
  connect(input, &ChatInput::SendWanted, this, &AssistChat::Send);
  connect(input, &ChatInput::StopWanted, this, &AssistChat::Stop);
  connect(input, &ChatInput::FilesGiven, this, &AssistChat::AttachEach);
  connect(input, &ChatInput::textChanged, this, &AssistChat::NoteControls);

  // The row wraps onto a second line where the panel is narrow, so that each button's
  // text stands whole; only a model name longer than the whole row is cut.
  auto* buttonRow = new QWidget(frame);
  auto* buttons = new FlowLayout(buttonRow, 4);
  attachButton = new QPushButton(QStringLiteral("Attach..."), frame);
  attachButton->setToolTip(ChatRules::Tip(QStringLiteral("Attaches an image, STEP, PDF, CSV or text file"), {},
                                          QStringLiteral("kesk ask --attach")));
  HandId(attachButton, QStringLiteral("assist-chat.attach"));
  connect(attachButton, &QPushButton::clicked, this, &AssistChat::ChooseFiles);
  buttons->addWidget(attachButton);
  addPartButton = new QPushButton(QStringLiteral("Add Part"), frame);
  HandId(addPartButton, QStringLiteral("assist-chat.add-part"));
  connect(addPartButton, &QPushButton::clicked, this, [this] {
    QString reason;
    if (!AttachPart(reason)) Say(reason);
  });
  buttons->addWidget(addPartButton);
  // The model's name is the one text of the row that may run long: it is cut short
  // with an ellipsis, and whole in its tool tip.
  modelButton = new ElidedButton(frame);
  modelButton->setToolTip(
      ChatRules::Tip(QStringLiteral("Chooses the model that answers"), {}, QStringLiteral("kesk ask --model")));
  HandId(modelButton, QStringLiteral("assist-chat.model"));
  connect(modelButton, &QPushButton::clicked, this, &AssistChat::OpenPicker);
  buttons->addWidget(modelButton);
  modelMenu = new QMenu(modelButton);
  modelMenu->setToolTipsVisible(true);
  privacyLabel = ChatInkedLabel(frame, "#8a8f98");
  // A few words that stand whole on the row, which wraps instead.
  privacyLabel->setWordWrap(false);
  privacyLabel->setMinimumHeight(attachButton->sizeHint().height());
  HandId(privacyLabel, QStringLiteral("assist-chat.privacy"));
  buttons->addWidget(privacyLabel);
  stopButton = new QPushButton(QStringLiteral("Stop"), frame);
  stopButton->setToolTip(ChatRules::Tip(QStringLiteral("Stops the running answer"), QStringLiteral("Esc"), {}));
  HandId(stopButton, QStringLiteral("assist-chat.stop"));
  connect(stopButton, &QPushButton::clicked, this, &AssistChat::Stop);
  buttons->addWidget(stopButton);
  sendButton = new QPushButton(QStringLiteral("Send"), frame);
  sendButton->setProperty("primary", true);
  HandId(sendButton, QStringLiteral("assist-chat.send"));
  connect(sendButton, &QPushButton::clicked, this, &AssistChat::Send);
  buttons->addWidget(sendButton);
  for (QPushButton* button : {attachButton, addPartButton, stopButton, sendButton}) ChatSnug(button);
  frameLayout->addWidget(buttonRow);
  layout->addWidget(frame);

  saidLabel = ChatInkedLabel(this, "#c0c0c0");
  saidLabel->setWordWrap(true);
  saidLabel->hide();
  HandId(saidLabel, QStringLiteral("assist-chat.said"));
  layout->addWidget(saidLabel);
  statusLabel = ChatInkedLabel(this, "#8a8f98");
  statusLabel->setWordWrap(true);
  HandId(statusLabel, QStringLiteral("assist-chat.status"));
  layout->addWidget(statusLabel);
}

void AssistChat::Say(const QString& text) {
  // A reason handed on from the state or the engine stands alone on this line.
  said = Sentences::StandingAlone(text);
  saidLabel->setText(said);
  saidLabel->setVisible(!text.isEmpty());
}

QString AssistChat::Draft() const { return input->toPlainText(); }

void AssistChat::SetDraft(const QString& text) { input->setPlainText(text); }

void AssistChat::SetPinned(bool pinned) {
  const bool was = pinButton->blockSignals(true);
  pinButton->setChecked(pinned);
  pinButton->blockSignals(was);
}

void AssistChat::SetFloating(bool floating) {
  const bool was = floatButton->blockSignals(true);
  floatButton->setChecked(floating);
  floatButton->blockSignals(was);
}

void AssistChat::FocusInput() {
  if (historyButton->isChecked()) ShowHistory(false);
  input->setFocus(Qt::ShortcutFocusReason);
  input->moveCursor(QTextCursor::End);
}

void AssistChat::ScrollToEnd() {
  QTimer::singleShot(0, this, [this] {
    QScrollBar* bar = conversationScroll->verticalScrollBar();
    bar->setValue(bar->maximum());
  });
}

void AssistChat::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (usesEngine && !engineAsked) {
    engineAsked = true;
    ReadEngine();
  }
}

void AssistChat::RedrawReply() {
  if (reply && state) {
    const QString text = state->AskNow().text;
    reply->copyText = text;
    reply->text->setVisible(!text.isEmpty());
    reply->text->Show(text, {});
    reply->marks = reply->text->MarksPlaced();
  }
  ScrollToEnd();
}

std::function<void(const QString&)> AssistChat::Selects() {
  QPointer<AssistChat> self(this);
  return [self](const QString& feature) {
    if (self) emit self->SelectFeatureWanted(feature);
  };
}

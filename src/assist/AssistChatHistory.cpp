// The chat's conversations: the project's ask history and conversation files, grouped,
// listed, searched and reopened; New, Edit and Retry; stored exchanges drawn as bubbles.

#include "assist/AssistChat.h"
#include "common/Figures.h"

#include "assistrecords/AskRecord.h"
#include "assist/AssistChatMessage.h"
#include "common/HandId.h"
#include "common/Style.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

// Read and ShowHistory use the search field and the list made here without a null check, so this
// page has to be built before either runs.
void AssistChat::BuildHistoryPage() {
  historyPage = new QWidget(pages);
  auto* layout = new QVBoxLayout(historyPage);
  layout->setContentsMargins(0, 0, 0, 0);
  historySearch = new QLineEdit(historyPage);
  historySearch->setPlaceholderText(QStringLiteral("Search conversations"));
  historySearch->setClearButtonEnabled(true);
  HandId(historySearch, QStringLiteral("assist-chat.search"));
  connect(historySearch, &QLineEdit::textChanged, this, &AssistChat::Search);
  layout->addWidget(historySearch);
  historyNote = new QLabel(historyPage);
  historyNote->setTextFormat(Qt::PlainText);
  historyNote->setWordWrap(true);
  historyNote->setStyleSheet(Style::Ink(QColor(QStringLiteral("#8a8f98")), false));
  historyNote->hide();
  layout->addWidget(historyNote);
  historyList = new QListWidget(historyPage);
  HandId(historyList, QStringLiteral("assist-chat.conversations"));
  // Search appends to the list and to found together, so row n of the list is entry n of found.
  connect(historyList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { OpenConversation(historyList->row(item)); });
  layout->addWidget(historyList, 1);
  pages->addWidget(historyPage);
}

// This path and the conversations folder are empty without a project, and the loaders test for
// that: a QDir of an empty name would mean the working directory.
QString AssistChat::AsksFile() const {
  return projectDir.isEmpty() ? QString() : QDir(projectDir).filePath(QStringLiteral("assist/asks.jsonl"));
}

QString AssistChat::ConversationsDir() const {
  return projectDir.isEmpty() ? QString() : QDir(projectDir).filePath(QStringLiteral(".kesk/conversations"));
}

// The list is emptied before any early return, so a project without a readable history keeps no
// exchanges of the previous one.
void AssistChat::LoadFile(QList<AskExchange>& list) const {
  list.clear();
  const QString path = AsksFile();
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  int unreadable = 0;
  list = AskRecord::ReadAsks(QString::fromUtf8(file.readAll()), unreadable);
}

// Taken back hashes are kept in memory under the conversation's id, set aside here and put back
// after the files are read. Read empties the list before it calls this, so nothing is carried over
// on that path.
void AssistChat::LoadConversations() {
  QHash<QString, QStringList> hidden;
  for (const ChatRules::Conversation& held : conversations) hidden.insert(held.id, held.takenBack);
  LoadFile(asks);
  QList<ChatRules::Conversation> read;
  const QString folder = ConversationsDir();
  if (!folder.isEmpty()) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
      QFile file(entry.absoluteFilePath());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
      ChatRules::Conversation conversation = ChatRules::ReadConversationFile(document.object());
      // The id ties a conversation to its taken back hashes and to conversationId, so a file that
      // yields none is left out.
      if (conversation.id.isEmpty()) continue;
      conversation.takenBack = hidden.value(conversation.id);
      read.append(conversation);
    }
  }
  conversations = ChatRules::Group(asks, read);
  // The group of exchanges no file claims is made anew by every grouping: what the
  // person took back from it stays hidden as well.
  for (ChatRules::Conversation& conversation : conversations)
    if (conversation.id == QLatin1String("earlier")) conversation.takenBack = hidden.value(conversation.id);
  // The old index may mean another conversation after regrouping, so the open one is looked up
  // again by id. Read and OpenConversation leave conversationId empty for the earlier group, so
  // the index then stays -1.
  openConversation = -1;
  for (int i = 0; i < conversations.size(); ++i)
    if (!conversationId.isEmpty() && conversations[i].id == conversationId) openConversation = i;
}

void AssistChat::Read(const QString& projectFolder) {
  if (projectFolder != projectDir && !askedHere && !designRunning && !designBuilding) {
    // The last answer's model and time belong to the project it was asked in.
    elapsedMs = -1;
    answeredModel.clear();
  }
  projectDir = projectFolder;
  // With the id cleared, the loader finds no open conversation, and the last of the grouped list
  // is opened below: of three, index 2.
  conversationId.clear();
  conversations.clear();
  LoadConversations();
  if (!conversations.isEmpty()) {
    openConversation = conversations.size() - 1;
    const ChatRules::Conversation& newest = conversations[openConversation];
    if (newest.id != QLatin1String("earlier")) conversationId = newest.id;
    shown = ChatRules::ExchangesOf(newest, asks);
  } else {
    openConversation = -1;
    shown.clear();
  }
  Redraw();
  // Until this runs, found still indexes the replaced list, and a click on an old row could open
  // the wrong conversation.
  Search(historySearch->text());
  if (usesEngine && !Engine::Locate().isEmpty()) {
    QStringList words = {QStringLiteral("autonomy")};
    if (!projectDir.isEmpty()) words << QStringLiteral("--project") << Slug();
    ReadAutonomy(words, false);
  }
  NoteControls();
}

// Rows run from the last conversation to the first, and found maps each row back to its index.
// With conversations 0, 1 and 2, where 1 does not match, found is [2, 0], so row 1 opens
// conversation 0.
void AssistChat::Search(const QString& text) {
  searchText = text;
  historyList->clear();
  found.clear();
  // Indexed once per keystroke, so a long history costs each conversation its own pairs.
  const QHash<QString, qsizetype> byHash = ChatRules::ExchangesByHash(asks);
  for (int i = conversations.size() - 1; i >= 0; --i) {
    const ChatRules::Conversation& conversation = conversations[i];
    if (!ChatRules::Matches(conversation, asks, byHash, text)) continue;
    const QDateTime start = QDateTime::fromString(conversation.at, Qt::ISODateWithMs);
    const QString when = start.isValid() ? start.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
    // The texts go into one arg call, so a title that itself contains %2 is not filled in by the
    // next text.
    auto* item = new QListWidgetItem(QStringLiteral("%1\n%2    %3")
                                         .arg(conversation.title, when,
                                              Count(ChatRules::ExchangesOf(conversation, asks, byHash).size(),
                                                    QStringLiteral("question"), QString())));
    item->setToolTip(ChatRules::Tip(QStringLiteral("Opens this conversation"), {}, {}));
    historyList->addItem(item);
    found.append(i);
  }
  // The most basic reason wins: no project, then no conversations, then no match. An empty note
  // hides the label.
  QString note;
  if (projectDir.isEmpty())
    note = QStringLiteral("No project is open. Conversations are saved with the project.");
  else if (conversations.isEmpty())
    note = QStringLiteral("No conversations yet. Ask a question to start one.");
  else if (found.isEmpty())
    note = QStringLiteral("No conversation matches the search.");
  historyNote->setText(note);
  historyNote->setVisible(!note.isEmpty());
}

void AssistChat::ShowHistory(bool show) {
  if (historyButton->isChecked() != show) {
    // Setting the button would emit its toggle signal and run what is connected to it in the
    // middle of this switch. The earlier blocking state is put back, not simply cleared.
    const bool was = historyButton->blockSignals(true);
    historyButton->setChecked(show);
    historyButton->blockSignals(was);
  }
  if (show) {
    pages->setCurrentWidget(historyPage);
    Search(historySearch->text());
    historySearch->setFocus(Qt::OtherFocusReason);
  } else {
    pages->setCurrentWidget(conversationScroll);
  }
}

// The row counts within the last search's results. It returns false, changing nothing, for a row
// outside them or while a question asked here is still out.
bool AssistChat::OpenConversation(int row) {
  if (row < 0 || row >= found.size()) return false;
  if (state && state->Asking() && askedHere) return false;
  openConversation = found[row];
  const ChatRules::Conversation& conversation = conversations[openConversation];
  conversationId = conversation.id == QLatin1String("earlier") ? QString() : conversation.id;
  shown = ChatRules::ExchangesOf(conversation, asks);
  ShowHistory(false);
  Redraw();
  return true;
}

void AssistChat::NewConversation() {
  if (state && state->Asking() && askedHere) return;
  openConversation = -1;
  conversationId.clear();
  shown.clear();
  // Redraw sets lastQuestion only when exchanges are shown, so without this Retry would send a
  // question of the conversation just left.
  lastQuestion.clear();
  Say(QString());
  ShowHistory(false);
  Redraw();
  FocusInput();
}

// Takes the last exchange off the screen and puts its question in the draft. The stored history is
// not touched: its hash in takenBack marks it as hidden. With A and B shown, B becomes the draft
// and Redraw makes A the lastQuestion.
void AssistChat::EditLast() {
  if (shown.isEmpty()) return;
  // A copy, because removeLast destroys the entry while its question is still needed.
  const AskExchange last = shown.last();
  if (openConversation >= 0 && openConversation < conversations.size() && !last.hash.isEmpty())
    conversations[openConversation].takenBack.append(last.hash);
  shown.removeLast();
  Redraw();
  SetDraft(last.question);
  FocusInput();
}

// The question goes through the draft and Send like a typed one. The earlier exchange is not taken
// back, unlike in EditLast.
void AssistChat::Retry() {
  QString question = lastQuestion;
  if (question.isEmpty() && !shown.isEmpty()) question = shown.last().question;
  if (question.isEmpty()) return;
  SetDraft(question);
  Send();
}

void AssistChat::ShowExchanges(const QList<AskExchange>& list) {
  shown = list;
  Redraw();
}

// Each row comes out on one line, with a tab where the list breaks after the title.
QStringList AssistChat::HistoryRows() const {
  QStringList rows;
  for (int i = 0; i < historyList->count(); ++i) {
    QString text = historyList->item(i)->text();
    text.replace(QLatin1Char('\n'), QLatin1Char('\t'));
    rows << text;
  }
  return rows;
}

// The bubbles are rebuilt from shown, so a change to shown is not seen until this runs.
void AssistChat::Redraw() {
  ClearMessages();
  for (int i = 0; i < shown.size(); ++i) DrawExchange(shown[i], i == shown.size() - 1);
  if (!shown.isEmpty()) lastQuestion = shown.last().question;
  NoteEmpty();
  NoteControls();
  NoteStatus();
  ScrollToEnd();
}

// The bubbles are deleted at once, so the list must be cleared too or it would hold dangling
// pointers. The dock keeps its bubble in a QPointer, which turns null here.
void AssistChat::ClearMessages() {
  for (ChatMessage* message : messages) {
    columnLayout->removeWidget(message);
    delete message;
  }
  messages.clear();
}

void AssistChat::DrawExchange(const AskExchange& exchange, bool last) {
  QStringList chipTexts;
  // Only the last suffix is dropped: bracket.v2.step becomes bracket.v2.
  for (const AskAttachment& attachment : exchange.attachments) chipTexts << QFileInfo(attachment.name).completeBaseName();
  ChatMessage* user = AddUser(exchange.question, chipTexts);
  user->SetLast(last);
  user->retry->hide();
  ChatMessage* answer = AddReply();
  if (exchange.kind == AskExchange::Kind::Refused) {
    if (!exchange.answer.isEmpty()) answer->SetText(exchange.answer, {});
    // The flag is true when the refusal stands under an answer that was kept.
    answer->SetRefused(exchange.refusal, !exchange.answer.isEmpty());
  } else {
    answer->SetWho(ChatRules::AnsweredBy(exchange.Who(), pickRows));
    // The shorter wording in say is shown when there is one, but the marks come from the full
    // answer, which is passed along as well.
    const QString text = exchange.say.isEmpty() ? exchange.answer : exchange.say;
    answer->SetText(text, ChatRules::MarksFor(exchange.answer, exchange.checked.details),
                    exchange.answer.isEmpty() ? text : exchange.answer);
    answer->SetSteps(ChatRules::StepsOf(exchange, pickRows), Selects());
  }
  answer->SetLast(last);
  answer->edit->hide();
  // A second identical connection would send the question twice on one click; UniqueConnection
  // prevents that, and it needs a member function here, not a lambda.
  connect(answer->retry, &QPushButton::clicked, this, &AssistChat::Retry, Qt::UniqueConnection);
}

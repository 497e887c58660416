#pragma once

// The assistant's side panel: the conversation as message bubbles, a question field
// that grows with its text, attachment chips, a model picker, the project's privacy
// words and autonomy mode, and design work run by the engine. The chat dock holds it;
// it also stands alone, made with the window's assistant state. Its parts live in the
// AssistChat*.cpp files: the frame (here), attachments, status lines and hand text,
// conversations and history, sending, the model picker, window events and the design
// flow. The members are open so that the dock, the hand and the tests read them.

#include "assistrecords/AskExchange.h"
#include "assist/ChatRules.h"
#include "assist/SlmState.h"
#include "engine/Engine.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class ChatInput;
class ChatMessage;
class FlowLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

class AssistChat : public QWidget {
  Q_OBJECT

 public:
  AssistChat(SlmState* state, bool usesEngine, QWidget* parent = nullptr);
  ~AssistChat() override;

  // The frame.
  void Say(const QString& text);
  QString Said() const { return said; }
  QString Draft() const;
  void SetDraft(const QString& text);
  void SetPinned(bool pinned);
  void SetFloating(bool floating);
  void FocusInput();
  void ScrollToEnd();

  // Attachments and chips.
  bool Attach(const QString& path, QString& reason);
  bool AttachPart(QString& reason);
  void RemoveChip(int index);
  void NoteChips();

  // Status lines and hand text.
  void NoteControls();
  void NoteEmpty();
  QString EmptySaid() const;
  QString StatusSaid() const;
  void NoteStatus();
  QStringList WhatItSays() const;

  // Conversations and history.
  QString AsksFile() const;
  QString ConversationsDir() const;
  void LoadFile(QList<AskExchange>& list) const;
  void LoadConversations();
  void Read(const QString& projectFolder);
  void Search(const QString& text);
  void ShowHistory(bool show);
  bool OpenConversation(int row);
  void NewConversation();
  void EditLast();
  void Retry();
  void ShowExchanges(const QList<AskExchange>& list);
  QStringList HistoryRows() const;
  void Redraw();
  void ClearMessages();
  void DrawExchange(const AskExchange& exchange, bool last);

  // Sending a question.
  void Send();
  void Stop();
  void AskChanged();
  void Finished();
  ChatMessage* AddUser(const QString& question, const QStringList& chipTexts);
  ChatMessage* AddReply();
  void ApplyProposed();
  bool EngineSettled() const;

  // Model picker, privacy and autonomy.
  void ReadEngine();
  void ShowTiers(const QList<ChatRules::TierRow>& rows);
  void ShowBudget(double spent, double cap);
  void ShowPlan(const QString& provider, const QString& name);
  void RebuildRows();
  ChatRules::PickRow Chosen() const;
  ChatRules::PickRow Stronger() const;
  bool Choose(const QString& key);
  void UseStronger();
  void FillPicker();
  void OpenPicker();
  void SetPrivacy(const ChatRules::Privacy& next);
  void ChangeAutonomy(const QString& label);
  void ShowAutonomy(const QString& mode, const QString& says);

  // Window events.
  void NoteHandAct(const QString& control, const QString& detail);
  void NoteTimeline(const QString& title);
  void NoteBuilt(const QString& verb, const QString& text, const QString& feature);
  void BuildFinished(bool ok, const QString& refusal, const QString& text);
  void SetPartSource(std::function<QString()> partPath, std::function<QString()> documentPath);

  // The design flow.
  void StartDesign(const QString& request);
  void RunDesign(const QStringList& arguments);
  void PollDesign();
  void DrawDesign();
  void DesignStopped(const EngineReply& reply);
  void Approve();
  void SendBack();
  QString Slug() const;

 signals:
  void PinToggled(bool pinned);
  void FloatToggled(bool floating);
  void SelectFeatureWanted(const QString& feature);
  void ModelsWanted();
  void BuildWanted(const QString& question, const QString& partFile, const QString& studyFile);
  void ApplyWanted(const QString& question, const QString& key, const QList<AskAction>& steps);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;

 public:
  SlmState* state = nullptr;
  bool usesEngine = true;
  bool engineAsked = false;
  quint32 readsPending = 0;
  QString projectDir;
  ChatRules::Privacy privacy;
  QList<ChatRules::TierRow> tiers;
  bool tiersOllamaAnswering = false;  // the tiers answer's ollamaAnswering
  QList<ChatRules::PickRow> pickRows;
  QString chosenModel;
  QList<ChatRules::Attachment> attachments;
  std::function<QString()> partSource;
  std::function<QString()> documentSource;
  QList<ChatRules::Conversation> conversations;
  QList<AskExchange> asks;
  QList<AskExchange> shown;
  int openConversation = -1;
  QString conversationId;
  QString searchText;
  QList<int> found;
  bool askedHere = false;
  // The project folder the question asked here went from; read for another since, its
  // answer is that project's, kept in its conversation by the engine.
  QString askedIn;
  QString lastQuestion;
  QStringList lastAttachments;
  SlmAskOptions lastOptions;
  QElapsedTimer clock;
  qint64 elapsedMs = -1;
  QString answeredModel;
  QStringList notes;
  QList<ChatMessage*> messages;
  QPointer<ChatMessage> reply;
  QString said;
  QString autonomy;
  QString autonomyNote;
  QComboBox* autonomyBox = nullptr;
  QPushButton* newButton = nullptr;
  QPushButton* historyButton = nullptr;
  QPushButton* floatButton = nullptr;
  QPushButton* pinButton = nullptr;
  QStackedWidget* pages = nullptr;
  QScrollArea* conversationScroll = nullptr;
  QWidget* column = nullptr;
  QVBoxLayout* columnLayout = nullptr;
  QWidget* emptyPanel = nullptr;
  QLabel* emptyLine = nullptr;
  QPushButton* connectButton = nullptr;
  QList<QPushButton*> exampleButtons;
  QWidget* historyPage = nullptr;
  QLineEdit* historySearch = nullptr;
  QListWidget* historyList = nullptr;
  QLabel* historyNote = nullptr;
  QWidget* chipRow = nullptr;
  // The chips wrap onto further rows when the panel is too narrow for them side by side.
  FlowLayout* chipLayout = nullptr;
  QLabel* imageNote = nullptr;
  ChatInput* input = nullptr;
  QPushButton* attachButton = nullptr;
  QPushButton* addPartButton = nullptr;
  QPushButton* modelButton = nullptr;
  QMenu* modelMenu = nullptr;
  QLabel* privacyLabel = nullptr;
  QPushButton* stopButton = nullptr;
  QPushButton* sendButton = nullptr;
  QLabel* saidLabel = nullptr;
  QLabel* statusLabel = nullptr;
  QTimer* statusTimer = nullptr;
  bool designRunning = false;
  bool designBuilding = false;
  Engine::Running designRun;
  QTimer* designTimer = nullptr;
  ChatRules::DesignStatus designStatus;
  QPointer<ChatMessage> designMessage;
  QString designBrief;
  QString designDir;
  QList<ChatRules::StepRow> designSteps;
  int intent = 0;
  QList<AskAction> proposed;
  QTimer* replyTimer = nullptr;

 private:
  // Asks that may overlap are numbered; only an answer at least as new as the newest
  // one used is taken, so a late answer never draws over a newer one.
  quint64 statusAsks = 0;
  quint64 statusShown = 0;
  // The design whose status child is running, empty when none: a design that prints a
  // line after line asks once more when that child ends, not once a line.
  QString statusAskedFor;
  bool statusAgain = false;
  quint64 autonomyAsks = 0;
  // Why Send cannot be used now, as NoteControls found it; empty when it can.
  QString sendWhy;

  void ReadAutonomy(const QStringList& words, bool sayRefusal);
  // The person's words go to the engine as one operand: words that begin with "-"
  // would be read as an option, so they are said to be refused and not handed over.
  bool WordsGo(const QString& words);
  // The end of an answer, drawn from the given question of the state.
  void FinishWith(const SlmAsk& ask);
  void BuildHeader(QVBoxLayout* layout);
  void BuildConversationPage();
  void BuildHistoryPage();
  void BuildInputArea(QVBoxLayout* layout);
  void RedrawReply();
  void AttachEach(const QStringList& paths);
  void ChooseFiles();
  // The select callback of step rows: emits SelectFeatureWanted while the panel lives.
  std::function<void(const QString&)> Selects();
};

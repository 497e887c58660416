#include "assist/AssistPage.h"

#include "assist/AsksColumn.h"
#include "assist/SlmState.h"
#include "common/HandId.h"
#include "project/History.h"
#include "sheets/SheetRows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A column in a scroll area of its own: the page's frame keeps its scroll bars off, so
// each column scrolls by itself.
QScrollArea* AssistPageScrolled(QWidget* widget, QWidget* parent, const QString& name) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(name);
  area->setWidgetResizable(true);
  area->setMinimumWidth(0);
  widget->setMinimumWidth(0);
  widget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->viewport()->setAutoFillBackground(false);
  widget->setAutoFillBackground(false);
  area->setWidget(widget);
  return area;
}

}  // namespace

AssistPage::AssistPage(SlmState* slmState, QWidget* parent) : QWidget(parent), state(slmState) {
  const SheetRows::Page page = SheetRows::BuildPage(this, "AssistInfo");
  info = page.info;
  if (page.scroll) {
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  page.rows->setContentsMargins(12, 10, 12, 8);

  // The head: the connected models, the way to the page from the dock, and the pin.
  auto* head = new QWidget(page.body);
  head->setObjectName(QStringLiteral("AssistPaneHead"));
  auto* headLayout = new QHBoxLayout(head);
  headLayout->setContentsMargins(0, 0, 0, 0);
  headLayout->setSpacing(6);
  headLayout->addStretch(1);
  connectedLabel = new QLabel(head);
  connectedLabel->setObjectName(QStringLiteral("AssistConnected"));
  connectedLabel->setTextFormat(Qt::PlainText);
  connectedLabel->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  connectedLabel->hide();
  headLayout->addWidget(connectedLabel);
  openPageButton = new QPushButton(QStringLiteral("Open Page"), head);
  HandId(openPageButton, QStringLiteral("assist.open-page"));
  openPageButton->setToolTip(QStringLiteral("Opens the Assist page."));
  headLayout->addWidget(openPageButton);
  pinButton = new QPushButton(QStringLiteral("Pin Right"), head);
  HandId(pinButton, QStringLiteral("assist.pin"));
  headLayout->addWidget(pinButton);
  connect(openPageButton, &QPushButton::clicked, this, [this] { emit PageWanted(); });
  connect(pinButton, &QPushButton::clicked, this, [this] { emit PinWanted(!docked); });
  page.rows->addWidget(head);
  NoteDockedHead();

  asks = new AsksColumn(state, info, page.body);
  asksScroll = AssistPageScrolled(asks, page.body, QStringLiteral("AssistAsksColumn"));
  asksScroll->hide();
  page.rows->addWidget(asksScroll, 1);
  // Takes the room while the column has nothing to show.
  page.rows->addStretch(0);

  auto* modelRow = new QHBoxLayout;
  modelRow->setSpacing(8);
  auto* modelLabel = new QLabel(QStringLiteral("Model"), page.body);
  modelLabel->setStyleSheet(QStringLiteral("background: transparent; color: #8a8f98;"));
  modelRow->addWidget(modelLabel);
  chooser = new QComboBox(page.body);
  chooser->setObjectName(QStringLiteral("AssistModel"));
  HandId(chooser, QStringLiteral("assist.model"));
  chooser->setMinimumWidth(80);
  chooser->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  modelRow->addWidget(chooser, 1);
  modelRow->addStretch(1);
  page.rows->addLayout(modelRow);

  auto* questionRow = new QHBoxLayout;
  questionRow->setSpacing(6);
  question = new QLineEdit(page.body);
  question->setObjectName(QStringLiteral("AssistAskField"));
  HandId(question, QStringLiteral("assist.ask-about-it"));
  question->setPlaceholderText(QStringLiteral("Ask about your project or attached files"));
  questionRow->addWidget(question, 1);
  planButton = new QPushButton(QStringLiteral("Plan"), page.body);
  planButton->setObjectName(QStringLiteral("AssistPlanThis"));
  HandId(planButton, QStringLiteral("assist.plan-this"));
  questionRow->addWidget(planButton);
  page.rows->addLayout(questionRow);
  BuildPlanParts();

  // Only the person's typing counts as an edit; a restored draft does not.
  connect(question, &QLineEdit::textEdited, this, [this] { emit StateEdited(); });
}

void AssistPage::Read(const QString& folder) {
  ProjectIs(folder);
  if (asks) asks->Read(folder);
}

void AssistPage::ProjectIs(const QString& folder) {
  project = folder;
  NotePlanDoor();
}

QJsonObject AssistPage::SaveState() const {
  QJsonObject saved;
  saved.insert(QStringLiteral("draft"), question ? question->text() : QString());
  saved.insert(QStringLiteral("ground"), groundChoices);
  saved.insert(QStringLiteral("attachments"), attachments);
  saved.insert(QStringLiteral("refusals"), asks ? asks->SavedRefusals() : QJsonArray());
  return saved;
}

void AssistPage::RestoreState(const QJsonObject& saved) {
  if (question) question->setText(saved.value(QStringLiteral("draft")).toString());
  attachments = saved.value(QStringLiteral("attachments")).toArray();
  groundChoices = saved.value(QStringLiteral("ground")).toObject();
  if (asks) asks->RestoreRefusals(saved.value(QStringLiteral("refusals")).toArray());
}

bool AssistPage::HasWork() const {
  if (question && !question->text().trimmed().isEmpty()) return true;
  return !attachments.isEmpty() || !groundChoices.isEmpty();
}

void AssistPage::Prefill(const QString& text) {
  if (!question) return;
  question->setText(text);
  question->setFocus(Qt::OtherFocusReason);
  emit StateEdited();
}

void AssistPage::FocusPlan() {
  if (!question) return;
  question->setFocus(Qt::OtherFocusReason);
  question->selectAll();
}

QString AssistPage::Draft() const { return question ? question->text() : QString(); }

QString AssistPage::InfoLine() const { return info ? info->text() : QString(); }

void AssistPage::NoteConnectedModel(const QString& text) {
  connectedLabel->setText(text);
  connectedLabel->setVisible(!text.isEmpty());
}

QString AssistPage::ConnectedModel() const { return connectedLabel->text(); }

void AssistPage::NoteDockedHead() {
  openPageButton->setVisible(docked);
  pinButton->setText(docked ? QStringLiteral("Unpin") : QStringLiteral("Pin Right"));
  pinButton->setToolTip(docked ? QStringLiteral("Close the side panel and keep the conversation.")
                               : QStringLiteral("Keep Assist open on the right while you work."));
}

void AssistPage::SetDocked(bool inDock) {
  docked = inDock;
  NoteDockedHead();
  // In the narrow dock the page keeps a width the question field can still be read in.
  setMinimumWidth(inDock ? 360 : 0);
  if (asks) asks->SetCompact(inDock);
}

void AssistPage::SetPartProvider(std::function<QString()> provider) { partProvider = std::move(provider); }

QString AssistPage::PartFile() const { return partProvider ? partProvider() : QString(); }

void AssistPage::StepsApplied(const QString& key, bool ok, const QString& sentence) {
  if (info) info->setText(ok ? QStringLiteral("The steps were applied and recorded.") : sentence);
  emit Applied(key, ok, sentence);
}

void AssistPage::BindHand(ModelHand* hand, History* history) {
  if (boundHand) disconnect(boundHand, &ModelHand::Came, this, nullptr);
  boundHand = hand;
  boundHistory = history;
  if (!hand) return;
  connect(hand, &ModelHand::Came, this, [this](const HandAct& act) {
    // The step stands at the moment the request began, not when its work came back.
    const qint64 took = act.tookMs < 0 ? 0 : act.tookMs;
    if (asks) asks->AddStep(act, QDateTime::currentDateTimeUtc().addMSecs(-took));
  });
}

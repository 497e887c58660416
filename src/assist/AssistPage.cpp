#include "assist/AssistPage.h"

#include "common/HandId.h"
#include "project/History.h"
#include "sheets/SheetRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

AssistPage::AssistPage(SlmState* state, QWidget* parent) : QWidget(parent) {
  // The questions will run through the shared state once asking joins the page.
  Q_UNUSED(state);
  const SheetRows::Page page = SheetRows::BuildPage(this, "AssistInfo");
  info = page.info;
  if (page.scroll) {
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  page.rows->setContentsMargins(12, 10, 12, 8);
  page.rows->addStretch(1);

  auto* questionRow = new QHBoxLayout;
  questionRow->setSpacing(6);
  question = new QLineEdit(page.body);
  question->setObjectName(QStringLiteral("AssistAskField"));
  HandId(question, QStringLiteral("assist.ask-about-it"));
  question->setPlaceholderText(QStringLiteral("Ask about your project or attached files"));
  questionRow->addWidget(question, 1);
  page.rows->addLayout(questionRow);

  // Only the person's typing counts as an edit; a restored draft does not.
  connect(question, &QLineEdit::textEdited, this, [this] { emit StateEdited(); });
}

void AssistPage::Read(const QString& folder) { ProjectIs(folder); }

void AssistPage::ProjectIs(const QString& folder) { project = folder; }

QJsonObject AssistPage::SaveState() const {
  QJsonObject saved;
  saved.insert(QStringLiteral("draft"), question ? question->text() : QString());
  saved.insert(QStringLiteral("ground"), groundChoices);
  saved.insert(QStringLiteral("attachments"), attachments);
  saved.insert(QStringLiteral("refusals"), refusals);
  return saved;
}

void AssistPage::RestoreState(const QJsonObject& saved) {
  if (question) question->setText(saved.value(QStringLiteral("draft")).toString());
  attachments = saved.value(QStringLiteral("attachments")).toArray();
  groundChoices = saved.value(QStringLiteral("ground")).toObject();
  refusals = saved.value(QStringLiteral("refusals")).toArray();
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

void AssistPage::SetDocked(bool inDock) {
  docked = inDock;
  // In the narrow dock the page keeps a width the question field can still be read in.
  setMinimumWidth(inDock ? 360 : 0);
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
    AddHandStep(act, QDateTime::currentDateTimeUtc().addMSecs(-took));
  });
}

void AssistPage::AddHandStep(const HandAct& act, const QDateTime& began) {
  HandStep step{act, began.toUTC()};
  // After every later step, so steps of one moment keep the order they came in.
  qsizetype at = handSteps.size();
  while (at > 0 && handSteps.at(at - 1).began > step.began) --at;
  handSteps.insert(at, step);
  if (handSteps.size() > kHandStepsKept) handSteps.removeFirst();
}

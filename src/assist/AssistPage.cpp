#include "assist/AssistPage.h"

#include "common/HandId.h"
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

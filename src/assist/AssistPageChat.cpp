// The Assist page when the Assistant panel does the asking: its own question row gives
// way to a line that points there. The history, sources and model settings stay.

#include "assist/AssistPage.h"

#include "common/HandId.h"
#include "common/Style.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

void AssistPage::SetAskElsewhere(std::function<void()> openAssistant) {
  if (askElsewhere || !askBox) return;
  askElsewhere = true;
  elsewhereRow = new QWidget(askBox);
  elsewhereRow->setObjectName(QStringLiteral("AssistAskElsewhere"));
  auto* row = new QHBoxLayout(elsewhereRow);
  row->setContentsMargins(0, 4, 0, 0);
  auto* line = new QLabel(
      QStringLiteral("Ask, describe a part or a change in the Assistant panel. This page keeps the history, sources "
                     "and model settings."),
      elsewhereRow);
  line->setWordWrap(true);
  line->setStyleSheet(Style::Ink(QColor(QStringLiteral("#8a8f98")), false));
  row->addWidget(line, 1);
  auto* open = new QPushButton(QStringLiteral("Open Assistant"), elsewhereRow);
  open->setProperty("primary", true);
  open->setToolTip(QStringLiteral("Shows the Assistant panel with the cursor in its field"));
  HandId(open, QStringLiteral("assist.open-assistant"));
  connect(open, &QPushButton::clicked, this, [openAssistant] {
    if (openAssistant) openAssistant();
  });
  row->addWidget(open);
  askBoxLayout->addWidget(elsewhereRow);
  HideAskRow();
  NoteAskBox();
}

void AssistPage::HideAskRow() {
  // The question row gives way; the model row, the limits and the chips stay.
  for (QWidget* control : std::initializer_list<QWidget*>{question, attachButton, askButton, stopButton, planButton})
    if (control) control->hide();
}

void AssistPage::KeepDraftElsewhere(std::function<QString()> read, std::function<void(const QString&)> put) {
  draftRead = std::move(read);
  draftPut = std::move(put);
}

void AssistPage::DraftEditedElsewhere() {
  if (puttingDraft) return;
  // The page's own field holds the question written where the person asks, so that what
  // the page does with its question (a link attached, a plan asked) is done with it.
  if (question && draftRead) question->setText(draftRead());
  emit StateEdited();
}

void AssistPage::ClearQuestion() {
  if (question) question->clear();
  if (!askElsewhere || !draftPut) return;
  puttingDraft = true;
  draftPut(QString());
  puttingDraft = false;
}

// The Assist page when the Assistant panel does the asking: its own question row gives
// way to a line that points there. The history, sources and model settings stay.

#include "assist/AssistPage.h"

#include "common/HandId.h"
#include "common/Style.h"

#include <QBoxLayout>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void AssistPage::SetAskElsewhere(std::function<void()> openAssistant) {
  if (askElsewhere || !question) return;
  auto* box = qobject_cast<QBoxLayout*>(question->parentWidget() ? question->parentWidget()->layout() : nullptr);
  if (!box) return;
  askElsewhere = true;
  elsewhereRow = new QWidget(question->parentWidget());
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
  box->addWidget(elsewhereRow);
  // The question row gives way; the history, sources and model choice stay.
  for (QWidget* control : {static_cast<QWidget*>(question), static_cast<QWidget*>(planButton)})
    if (control) control->hide();
}

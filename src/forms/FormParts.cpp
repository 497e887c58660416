/*
 * Builds a styled trouble label and a dialog button, each tagged with its hand id; both come back
 * without a parent, so the caller must place them in a layout or delete them.
 */
#include "forms/FormParts.h"

#include "common/HandId.h"
#include "common/Style.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>

namespace FormParts {

QLabel* TroubleLine(const QString& handId) {
  auto* line = new QLabel;
  line->setWordWrap(true);
  line->setTextFormat(Qt::PlainText);
  line->setStyleSheet(Style::Barred(QColor("#8a8f98")));
  HandId(line, handId);
  return line;
}

QPushButton* Button(const QString& text, const QString& handId) {
  auto* button = new QPushButton(text);
  button->setAutoDefault(false);
  HandId(button, handId);
  return button;
}

}  // namespace FormParts

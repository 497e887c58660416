#pragma once

// One message of the chat's column: a question of the person or an answer of the
// assistant, with who answered, why it was refused, the chips it carried, its steps
// (folded), its decisions and its foot row. Every control has a hand id made from the
// message's number; the panel drives the states, the bubble handles Copy and the steps
// toggle itself.

#include "assist/AssistChatText.h"
#include "assist/ChatRules.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class ChatMessage : public QFrame {
 public:
  enum Role { User = 0, Reply = 1 };

  ChatMessage(Role role, int number, QWidget* parent = nullptr);
  ~ChatMessage() override;

  // Shows the text (Markdown for a reply) with its number marks; copyText, or the text
  // when it is empty, is what Copy takes.
  void SetText(const QString& text, const QList<ChatRules::NumberMark>& marks, const QString& copyText = {});
  // Replaces the step rows; a row's Select button calls onSelect with its feature.
  void SetSteps(const QList<ChatRules::StepRow>& rows, std::function<void(const QString&)> onSelect);

  // The states the panel sets.
  void SetBusy(bool busy);
  void SetRefused(const QString& text, bool keepText);
  void SetLast(bool last);
  void SetDecide(bool decide, bool apply, const QString& stronger);
  // Puts the chips line, hidden when empty.
  void SetChips(const QString& said);
  // The bold line that says who answered, hidden when empty.
  void SetWho(const QString& said);

  // What the bubble says to the model's hand.
  QStringList Says() const;
  // What Copy puts on the clipboard now.
  QString CopyNow() const;

  Role role;
  int number;
  QLabel* who = nullptr;
  ChatText* text = nullptr;
  QLabel* refused = nullptr;
  QLabel* chips = nullptr;
  QToolButton* stepsToggle = nullptr;
  QWidget* stepsPanel = nullptr;
  QVBoxLayout* stepsLayout = nullptr;
  QPushButton* copy = nullptr;
  QPushButton* retry = nullptr;
  QPushButton* edit = nullptr;
  QWidget* decideRow = nullptr;
  QPushButton* approve = nullptr;
  QPushButton* sendBack = nullptr;
  QPushButton* applyAll = nullptr;
  QPushButton* stronger = nullptr;
  QStringList stepLines;
  QString copyText;
  int marks = 0;
};

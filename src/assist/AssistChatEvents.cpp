// What the window tells the chat while the assistant works: the hand's acts, new undo
// entries, the steps of a build the design flow asked for, and where the part in hand
// and the front document are.

#include "assist/AssistChat.h"

#include "assist/AssistChatMessage.h"

#include <QTimer>

void AssistChat::NoteHandAct(const QString& control, const QString& detail) {
  if (!askedHere || control.isEmpty()) return;
  const QString text = detail.isEmpty() ? control : QStringLiteral("%1: %2").arg(control, detail);
  notes.append(QStringLiteral("Pressed\t%1\t").arg(text));
}

void AssistChat::NoteTimeline(const QString& title) {
  if (!askedHere || title.isEmpty()) return;
  notes.append(QStringLiteral("Timeline\t%1\t%2").arg(title, title.section(QLatin1Char(' '), -1)));
}

void AssistChat::NoteBuilt(const QString& verb, const QString& text, const QString& feature) {
  if (designMessage && designBuilding) {
    ChatRules::StepRow row;
    row.text = text;
    row.word = verb;
    row.feature = feature;
    designSteps.append(row);
    DrawDesign();
    return;
  }
  Say(QStringLiteral("%1: %2").arg(verb, text));
}

void AssistChat::BuildFinished(bool ok, const QString& refusal, const QString& text) {
  designBuilding = false;
  statusTimer->stop();
  elapsedMs = clock.isValid() ? clock.elapsed() : -1;
  if (designMessage) {
    DrawDesign();
    designMessage->SetBusy(false);
    if (ok) {
      designMessage->SetText(text, {});
    } else {
      if (!text.isEmpty()) designMessage->SetText(text, {});
      designMessage->refused->setText(refusal);
      designMessage->refused->setVisible(!refusal.isEmpty());
      if (!refusal.isEmpty() && text.isEmpty()) designMessage->text->hide();
    }
    designMessage->retry->show();
    designMessage->edit->hide();
  }
  NoteControls();
  NoteStatus();
  ScrollToEnd();
}

void AssistChat::SetPartSource(std::function<QString()> partPath, std::function<QString()> documentPath) {
  partSource = std::move(partPath);
  documentSource = std::move(documentPath);
  NoteControls();
}

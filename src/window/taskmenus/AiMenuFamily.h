#pragma once

// The AI menu: the way into the assistant (the Assist workspace, a question or goal,
// attachments, the plan panel, the SLM hub and its estimate, the model settings) and
// the switch that lets the assistant drive the window.

#include <QObject>
#include <QString>

class AiMenuContext;

class AiMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit AiMenuFamily(AiMenuContext& window);
  ~AiMenuFamily() override;

  void BuildAiMenu();
  // The Assist workspace brought forward, unless it is in front or there are none.
  void ShowAssistWorkspace();
  // One line asked of the person (title, label); false when cancelled.
  bool AskAssistant(const QString& title, const QString& label, QString& typed);
  // The Assist page's Attach button pressed; false with its tip when it is greyed.
  bool PressAssistAttach(QString& why);
  // Allow Assistant Control toggled: the preference, then the hand's listening.
  void SwitchAssistantControl(bool on);

 private:
  AiMenuContext& window;
};

#pragma once

// The main window's answer to what the Assistant chat dock asks of it.

#include "assist/AssistChatWindow.h"

class MainWindow;

class AssistChatWindowAnswer : public AssistChatWindow {
  Q_OBJECT

 public:
  // The window's news that the chat follows is wired here, when the dock is made.
  explicit AssistChatWindowAnswer(MainWindow& window);

  QMainWindow& Host() override;
  QMenu* ViewMenu() const override;
  bool InAssistWorkspace() const override;

  AssistPage* Page() override;
  void WirePage(std::function<void(AssistPage*)> wire) override;
  QString PageFolder() const override;
  void UnpinPage() override;
  QString PartFile() override;
  QString FrontDocumentPath() const override;

  QString ProjectRoot() const override;
  SlmState* Slm() const override;
  QTreeWidget* ModelTree() const override;
  History* UndoHistory() const override;
  ModelHand* Hand() const override;
  const TimelineStrip* Timeline() const override;
  QString InfoLine() const override;
  QString LastSaid() const override;

  bool HoldsPart() const override;
  QJsonObject PartSpec() const override;
  QList<ChatRules::EdgeRow> EdgesInHand() const override;
  QList<Face> FacesInHand() const override;
  void OpenEmptyPart(const QString& folder, const QString& name) override;
  void ShowModelWorkspace() override;

  StudyPanel* StrengthPanel() override;
  QString StressRecordPath() const override;

 private:
  MainWindow& window;
};

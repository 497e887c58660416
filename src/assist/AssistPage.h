#pragma once

// The page on which the person asks the assistant about the open project. This form
// of the page holds the question being written and keeps the page's member of the
// project file: the draft, the source choices, the attachments and the refused
// questions. Choices, attachments and refusals are kept as the project handed them,
// so that saving writes back exactly what opening read.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class SlmState;

class AssistPage : public QWidget {
  Q_OBJECT

 public:
  AssistPage(SlmState* state, QWidget* parent);

  // Takes up a project folder (empty when none is open).
  void Read(const QString& project);
  void ProjectIs(const QString& project);
  QString Folder() const { return project; }

  // The page's member of the project file: "draft", "ground", "attachments", "refusals".
  QJsonObject SaveState() const;
  // Gives the page back that member; not counted as an edit by the person.
  void RestoreState(const QJsonObject& saved);
  // Work the project should keep: a question being written, attachments or choices.
  bool HasWork() const;

  // Puts text in the question field, ready to be edited or sent.
  void Prefill(const QString& text);
  // Focuses the question field with its whole text selected, to be typed over.
  void FocusPlan();
  QString Draft() const;
  QString InfoLine() const;

 signals:
  // Something that belongs in the project file changed.
  void StateEdited();

 private:
  QLabel* info = nullptr;
  QLineEdit* question = nullptr;
  QString project;
  QJsonObject groundChoices;
  QJsonArray attachments;
  QJsonArray refusals;
};

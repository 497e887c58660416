#pragma once

// The Tasks panel, which shows one task dialog at a time beside the viewport; the
// candidate specs a task form's node makes out of the part in hand and their previews
// on the part session; the place a form on the part in hand opens in; and the wait for
// the engine's kind table.

#include "partfacts/KindFormPlace.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class FeatureForm;
class QDialog;
class QDockWidget;
class TasksContext;

class TasksFamily : public QObject {
  Q_OBJECT

 public:
  explicit TasksFamily(TasksContext& window);
  ~TasksFamily() override;

  // Shows a dialog in the Tasks panel, rejecting the one shown before; either function
  // may be empty.
  void OpenTaskDialog(QDialog* dialog, const std::function<void()>& accepted,
                      const std::function<void()>& rejected);
  // The candidate spec a form's node makes with how ("wrap", "add", "replace:<address>");
  // empty when none can be made.
  QJsonObject CandidateSpec(const QJsonObject& node, const QString& how) const;
  // Asks the part session to preview a candidate spec and draws the answer, unless an
  // answer to a later ask has been drawn already; tries counts the moved references followed.
  void PreviewCandidate(const QJsonObject& spec, int tries);
  // Shows a feature form as a task form: its node is previewed as how makes it into a
  // candidate 350 ms after the last edit; action runs with the form when it is accepted.
  void OpenTaskForm(FeatureForm* form, const std::function<void(FeatureForm*)>& action, const QString& how);
  // Ends a candidate preview: the part in hand is shown again.
  void PutPreviewDown();
  // The place a form working on the part in hand opens in.
  KindFormPlace SessionPlace(KindFormPlace::Mode mode) const;
  // True when the kind table is read; false with a reason is a refusal, false without
  // one means then runs once the table has been read.
  bool KindsReadFor(QString& reason, const std::function<void()>& then);

  QPointer<QDockWidget> taskPanel;  // "TaskPanel", made on first use
  int taskFormPreviewMs = 350;      // a task form's wait after its last edit
  qint64 candidateAsked = 0;        // the number of the last candidate preview asked
  qint64 candidateDrawn = 0;        // the number of the last one drawn

 private:
  // The side columns' docks and their widths from before the panel opened, given back
  // once it has gone.
  struct ColumnWidth {
    QPointer<QDockWidget> dock;
    int width = 0;
  };
  void KeepColumnWidths();
  void GiveColumnWidthsBack();

  TasksContext& window;
  QList<ColumnWidth> columnsBeforeTask;
};

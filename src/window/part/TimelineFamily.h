#pragma once

// The feature timeline under the viewport: the strip of the part's steps, rolling the
// part back and forward through the part session, and editing or deleting a step.

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

class QPoint;
class QVBoxLayout;
class TimelineStrip;
class TimelineContext;

class TimelineFamily : public QObject {
  Q_OBJECT

 public:
  struct RollState {
    bool rolledBack = false;
    QJsonObject whole;  // while rolled back: the spec with every step
    int kept = 0;       // while rolled back: the built steps, where the marker stands
    QString address;    // while rolled back: the last built step, on the main chain
  };

  explicit TimelineFamily(TimelineContext& window);

  void BuildTimeline(QVBoxLayout* layout);
  void NoteTimeline();
  bool RollTimelineTo(int count, QString& reason);
  void PutRoll(const RollState& state);
  void ShowTimelineMenu(int index, const QPoint& globalPos);
  bool DeleteTimelineStep(int index, QString& reason);
  bool EditTimelineStep(int index, QString& reason);
  // The whole spec of the part in hand, every step: the held spec itself, or while the
  // timeline is rolled back, the held spec with its solid put back into the whole spec's
  // at the roll's step, so that an edit of the rolled-back part keeps the later steps.
  // Empty while no spec is held.
  QJsonObject WholeSpecInHand() const;

  QPointer<TimelineStrip> strip;
  RollState roll;
  RollState rollBefore;      // the roll state when the roll on its way was asked
  bool rollPending = false;  // rollBefore waits to be taken into the next undo step

 private:
  TimelineContext& window;
};

#pragma once

// The first line of a study's steps tree, the study's name and kind, held over the area
// the tree scrolls in while that line is scrolled out of the area. A short dock cannot
// hold the whole tree over the set-up below it, and the set-up needs the room to be
// worked in; its first line alone still says, however far the rows are scrolled, which
// study they set up. Once the heading of the rows at the area's top has scrolled away
// too, the line names their group after the study ("Part1 (Static Stress) › Force"),
// so that a face, a figure or a result there still reads as what it is. Where the steps
// stand pinned over the area instead, the line is held only while it names such a group.

#include <QLabel>
#include <QPointer>

class QScrollArea;
class StudyStepsView;

class StudyStepsHead : public QLabel {
 public:
  // steps stands at the top of what area scrolls.
  StudyStepsHead(StudyStepsView* steps, QScrollArea* area, QWidget* parent);
  ~StudyStepsHead() override;

  // A row that heads the rows under it in the area (a group of the set-up, a section of
  // the form) holds its words in this property.
  static constexpr const char* kHeading = "headsTheRowsUnder";
  // Between the study's name and the group's.
  static QString Joiner();
  // The words of the group in view: that of the row at the area's top, unless a heading
  // stands in the view's upper half with only words over it (no control), whose group
  // then fills the view. Empty where the top row heads its rows itself or stands under
  // the study alone.
  QString GroupAtTop() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Shown exactly while the tree's first line is out of the area's view, in the words
  // and the place that line has.
  void Follow();
  // The group the row at the area's top stands in: a step's, for the rows under a step
  // of the tree, else that of the last heading above it.
  QString GroupOfTheTopRow() const;
  QPointer<StudyStepsView> steps;
  QPointer<QScrollArea> area;
  bool following = false;
};

#pragma once

// The first line of a study's steps tree, the study's name and kind, held over the area
// the tree scrolls in while that line is scrolled out of the area. A short dock cannot
// hold the whole tree over the set-up below it, and the set-up needs the room to be
// worked in; its first line alone still says, however far the rows are scrolled, which
// study they set up.

#include <QLabel>
#include <QPointer>

class QScrollArea;
class StudyStepsView;

class StudyStepsHead : public QLabel {
 public:
  // steps stands at the top of what area scrolls.
  StudyStepsHead(StudyStepsView* steps, QScrollArea* area, QWidget* parent);
  ~StudyStepsHead() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Shown exactly while the tree's first line is out of the area's view, in the words
  // and the place that line has.
  void Follow();
  QPointer<StudyStepsView> steps;
  QPointer<QScrollArea> area;
  bool following = false;
};

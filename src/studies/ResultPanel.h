#pragma once

// The narrow summary of the study result open on the part, beside the viewport: a
// stress or thermal record put as a title, large figures with small labels, the
// load, solver and convergence lines, the notes, the close, animate and export
// controls, and the values under the viewport's probe. It picks, formats and words
// members of the record and computes nothing of its own.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class WholeRowsScroll;
struct StudyRecord;
struct ThermalRecord;

// The full-precision text of a value for a tooltip: the shortest decimal that reads
// back as the same double, then a space and the unit when there is one. No unit
// conversion: tooltips carry the record's own units.
QString FigureWhole(double value, const QString& unit);

class ResultPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ResultPanel(QWidget* parent);

  void ShowStudy(const StudyRecord& record, int notesCount);
  // A stress record whose solve did not stand: none of its figures is an answer, so the
  // panel names the study and says why, in the record's own sentences, and offers
  // nothing to animate or film.
  void ShowNotSolved(const StudyRecord& record, int notesCount);
  void ShowThermal(const ThermalRecord& record);
  void ShowNothing(const QString& sentence);
  // No result shown before comes back, on a workspace's arrival or otherwise: the
  // re-shows and revision sentences go. What is on show stays until the next show.
  void ForgetEarlierResults();
  // Another project taken up: the lines the panel keeps past its shows (the video
  // written, the probe, the notes, the earlier and out-of-date marks) were said of the
  // project left, and go with it. The renderer chosen is the person's, and stays.
  void ForgetTheProject();
  // Shows the last result of the workspace's kind ("Strength" or "Thermal") again.
  bool ShowAgain(const QString& workspace);
  // Kind 0 stress, 1 thermal: the action becomes that kind's re-show and runs.
  void Resume(int kind, const std::function<void()>& action, const QString& revision);
  void NoteRevision(const QString& sentence);
  // The slot in front (0 stress, 1 thermal, -1 none), and a slot's re-show and revision
  // note: what a parked document keeps of the result on screen.
  int SlotInFront() const { return shownKind; }
  std::function<void()> SlotAgain(int kind) const {
    return kind == 0 ? strengthAgain : kind == 1 ? thermalAgain : std::function<void()>();
  }
  QString SlotRevision(int kind) const {
    return kind == 0 ? strengthRevision : kind == 1 ? thermalRevision : QString();
  }
  void SetNotes(const QStringList& notes);
  void SetNodalTop(bool known, double topMPa);
  // The line under the title on what was studied; every show sets it from its record
  // and ShowNothing empties it.
  void SetContext(const QString& text);
  QString ContextSaid() const;
  // A stress result beside a set-up it was not solved with says so under its context,
  // in the words of the study's steps.
  void SetOutOfDate(bool outOfDate);
  // A thermal result read back beside a part rebuilt since it was solved, the same way.
  void SetThermalOutOfDate(bool outOfDate);
  bool OutOfDateSaid() const;
  // A solve that gave no result leaves the one before it shown: the line under the
  // context says which one it is, beside the out-of-date mark when both hold. Empty
  // takes the line away.
  void SetEarlierResult(const QString& words);
  QString MarkSaid() const;
  // The mark is held over area, the scroll this panel's rows move in, while its own line
  // has scrolled out of the view: the figures under it never read as current.
  void HoldMarkOver(WholeRowsScroll* area);
  // The mark as it stands over the area, empty while its line is in view itself.
  QString MarkHeldSaid() const;
  void SetPlaying(bool playing);
  // Each text shows in its probe row, "-" when empty.
  void SetProbe(const QString& node, const QString& position, const QString& value);
  void NoteExport(const QString& line);
  QString ExportRenderer() const;
  bool SetExportRenderer(const QString& data);
  QStringList WhatItSays() const;

  void Clear();
  void Summary(const QString& topic, const QString& sentence, const QString& replacement);
  // sentence: the value is words, broken at the panel's width.
  void Figure(const QString& value, const QString& label, const QString& tooltip, bool sentence = false);
  void Instead(const QString& sentence);
  void SayNotSolved(const QStringList& why);
  void StudyTitle(const StudyRecord& record);
  // "part: study" as the panel titles a stress record, for every line that names it.
  static QString TitleOf(const StudyRecord& record);
  static QString TitleOf(const ThermalRecord& record);
  void NotesLine(int notesCount);

 signals:
  void NotesWanted();
  void CloseWanted();
  void AnimateWanted();
  void ExportVideoWanted();

 private:
  void AddMutedLine(const QString& text, const QString& style, const QString& tooltip);
  void LoadLine(const StudyRecord& record);
  void NotesClicked();

  QLabel* title = nullptr;
  QLabel* context = nullptr;
  QLabel* staleLine = nullptr;
  bool strengthStale = false;
  bool strengthSolved = false;  // a record whose solve did not stand has no figures to be out of date
  bool thermalSolved = false;
  bool thermalStale = false;
  bool StaleShown() const;
  QString earlierWords;  // of the stress result, when a later solve gave none
  void DrawMark();
  // Shows the held mark exactly while the mark's line is above the area's view.
  void FollowMark();
  QPointer<QScrollArea> markArea;
  // A child of the area, which may outlive this panel or go before it.
  QPointer<QLabel> markHeld;
  QLabel* emptyState = nullptr;
  QVBoxLayout* figures = nullptr;
  QPushButton* notesButton = nullptr;
  QLabel* notesList = nullptr;
  QPushButton* closeButton = nullptr;
  QPushButton* animateButton = nullptr;
  QPushButton* exportButton = nullptr;
  QComboBox* renderer = nullptr;
  QLabel* exportLine = nullptr;
  QLabel* probeNode = nullptr;
  QLabel* probePosition = nullptr;
  QLabel* probeValue = nullptr;
  QStringList said;
  std::function<void()> strengthAgain;
  std::function<void()> thermalAgain;
  QString strengthRevision;
  QString thermalRevision;
  int shownKind = -1;
  bool nodalTopKnown = false;
  double nodalTop = 0;
  QStringList notes;
};

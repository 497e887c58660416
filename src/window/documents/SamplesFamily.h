#pragma once

// The shipped samples opened, built, run and read, and the two reading panels: the
// Sample dock, which walks a person through the open sample, and the Manual dock.

#include <QDockWidget>
#include <QObject>
#include <QPointer>
#include <QString>

class ManualDock;
class SampleDock;
class SamplesContext;
struct Sample;
struct TenMinutesFacts;

class SamplesFamily : public QObject {
  Q_OBJECT

 public:
  explicit SamplesFamily(SamplesContext& window);
  ~SamplesFamily() override;

  // Step 18 of the window's building: both reading panels, their keys and the panels'
  // help.
  void BuildSampleDocks();
  // When the project moves to another folder than the open sample's copy, the dock
  // hides and the sample is forgotten.
  void LeaveTheLastSample(const QString& newFolder);
  void OpenSample(const QString& id);
  void OpenSampleDialog();
  // Runs the sample's verb in its copy; the answer arrives later.
  void RunSample(const QString& id);
  void ReadSampleAnswer(const QString& id);
  void ReadSampleAnswer(const Sample& sample);
  // A record left by a solve the sample's own step did not start: when it is the open
  // sample's answer, the dock says so as it does after that step.
  void TakeStudyAnswer(const QString& recordPath, bool answered, const QStringList& mismatches, const QString& said);
  // The stress record shown now, out of date or not: when it is the open sample's answer
  // and out of date, the dock says so where it would say the sample answered.
  void NoteAnswerOutOfDate(const QString& recordPath, bool outOfDate);
  // The project's unsaved state changed: the dock's Solve, which solves the sample as it
  // ships, solves the study as it is set up while the sample's study holds edits.
  void NoteSetUpEdits();
  // One named press of the Sample dock or of the tour ("SampleRun", "TenMinutesOpen", ...).
  void SampleStep(const QString& step);
  bool ShowManualAt(const QString& file, const QString& heading, QString& why);
  // After each layout and each project loaded: a project that is a sample's copy is
  // recognised, and the reading panels the person wants are put back.
  void NoteSampleDockAfterLayout();
  void OpenPanelHelp(const QString& panel);

  SampleDock* sampleDock = nullptr;  // "SampleDock", "Sample"
  ManualDock* manualDock = nullptr;  // "ManualDock", "Manual"
  // The open sample: its id (empty when the project is no sample's copy) and its copy.
  QString currentSampleId;
  QString currentSampleFolder;
  // The Sample dock's last sentence about the sample, and whether it tells a failure.
  QString sampleSaid;
  bool sampleWarned = false;
  // The stress record shown while it is out of date beside the part in hand; empty while
  // the one shown holds. Kept whichever sample is open, so that a sample recognised after
  // its record was judged still hears of it.
  QString staleStressRecord;
  // A sample's build, assembly or verb is under way: one at a time in the whole window.
  bool sampleRunning = false;
  // The Sample dock was put away because the workspace left Strength and Thermal.
  bool sampleDockSetAside = false;
  // The dock's Solve was last shown as the study panel's, for a set-up not the sample's.
  bool sampleRunSolvesSetUp = false;
  // How often the sample build's wait looks at the answered builds.
  int sampleBuildPollMs = 100;
  // How long a sample's verb may run.
  int sampleVerbWaitMs = 600000;

 signals:
  // The first-run page asked for the Try sample, which its own strip sets up.
  void TryWanted();

 private:
  // The first-run page's tour and the Sample dock brought up to date with the state above.
  void NoteSampleState();
  TenMinutesFacts TenMinutesNow() const;
  // Whether the study is set up otherwise than the sample ships (edits no file holds, or
  // an answer solved with a load other than the sample's own), so that the sample's step
  // would put the shipped set-up back over it: the dock's Solve then solves the set-up.
  bool SampleRunSolvesTheSetUp(const Sample& sample) const;
  // The copy of the sample: the open one when it is current, else where a copy would go.
  QString SampleFolderFor(const Sample& sample) const;
  // The word on a sample after its build or assembly has answered.
  void GiveBuildVerdict(const Sample& sample);
  void GiveBackManualColumn();
  void KeepReadingPanels();
  void NoteReadingPanelWanted(const QString& name, bool wanted);
  // The reading-panel toggle, after the toggle action has shown or hidden the dock.
  void ToggleReadingPanel(const QString& name, bool checked);
  // The left column's first dock, passing over the Manual dock (and the Sample dock too
  // when overSample); null when there is none.
  QDockWidget* LeftColumnDock(bool overSample) const;
  // Gives the manual most of its column's height, now and once it is laid out.
  void SizeManual();
  // The manual put in a tab of the panels' column (over the Sample dock while that is
  // open).
  void PlaceManualInTheColumn();
  // On the next turn, once the window has laid the manual out: its column widens to the
  // manual's reading width while the manual is in front, and has its width back once the
  // manual closes or another tab of it comes in front.
  void FollowManualInFront();
  void WidenForReading();
  void NarrowAfterReading();

  // The column's width before it widened for the manual, and the dock it was measured
  // on; no dock while the column stands at its own width.
  int columnBeforeReading = 0;
  QPointer<QDockWidget> columnWidenedFor;
  bool followPending = false;
  // Whether the manual's tab is the one in front, as the dock last said.
  bool manualInFront = false;
  // A layout put back stands at the widths it was left at: the manual in front there
  // widens its column only once the person brings it in front again.
  bool widthAsLaidOut = false;

  SamplesContext& window;
};

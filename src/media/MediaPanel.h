#pragma once

// The panel of the Media dock: a media file and a directory of frames are chosen here,
// the engine's media reader says what the file is, its loudness is measured and the
// frames are assembled into a time-lapse film. The panel decodes nothing itself: every
// figure on it is an engine verb's answer. Its info line says, for every control, why
// the control can or cannot act now.

#include "engine/Engine.h"
#include "records/MediaRecords.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class QVBoxLayout;

// What the media page shows: the chosen file with the reader's facts and the last
// loudness reading, the chosen frames directory with the last film record, and why
// each of them is missing when it is.
struct MediaShown {
  QString file;    // absolute path of the chosen file; empty when none
  QString folder;  // the folder that holds file: the facts and loudness verbs run there
  MediaFacts facts;
  QString factsRefusal;
  MediaLoudness loudness;
  QString loudnessRefusal;
  QString frames;  // absolute path of the chosen frames directory; empty when none
  MediaFilm film;
  QString filmRefusal;
};

class MediaPanel : public QWidget {
  Q_OBJECT

 public:
  // How the last run or start ended.
  enum Outcome { None = 0, Running = 1, Done = 2, Refused = 3, GivenUp = 4, RanOut = 5, Unreadable = 6 };

  explicit MediaPanel(QWidget* parent);
  ~MediaPanel() override;

  int GiveUpSeconds() const;
  bool CanRunAVerb(QString& why, QString& shortWhy) const;
  bool CanMeasureLoudness(QString& why, QString& shortWhy) const;
  bool CanAssembleFilm(QString& why, QString& shortWhy) const;
  void NoteWhatCanBeRun();
  void NoteTheFigures();
  void Stop();
  // Another project taken up: the file, the frames, what was read of them and the last
  // run's lines were the project left's, and go with it, as in a panel that never had
  // media. A run still going goes on in the folder it began in, and its answer is kept
  // off what the panel shows now. The person's settings (rate, limit, checks) stay.
  void ForgetTheProject();
  // The footer as before any run: the last run's outcome, clock and lines go.
  void ForgetTheLastRun();

  bool OpenFile(const QString& path, QString& reason);
  bool OpenFrames(const QString& path, QString& reason);
  bool StartLoudness(QString& reason);
  bool StartFilm(QString& reason);
  // The folder a film is written into: the open project's, else the one that holds the
  // frames directory.
  QString FilmFolder() const;
  void Settle(Outcome outcome, const QString& sentence);
  QString EngineSaid(const EngineReply& reply) const;
  void SayProgress(const QString& line);

  // The panel as the model's hand reads and drives it.
  QString InfoLine() const;
  QString WhatItSays() const;
  bool SetControl(const QString& name, const QString& value, QString& reason);
  bool FocusControl(const QString& name, QString& reason);
  // The reason a named row holds, or a sentence saying it has none.
  QString ReasonOfRow(const QString& name) const;

  // A level as the panel writes it: "-" when missing, "silent", or the value and unit.
  static QString Level(const MediaLevel& level, const QString& unit);

  static constexpr int kEngineFilmSeconds = 300;
  static constexpr int kEngineLoudnessSeconds = 120;

  MediaShown shown;
  MediaFormats formats;
  // The open project's folder, asked whenever a film is named or started; the window
  // sets it. Unset, or empty with no project open, the film goes beside its frames.
  std::function<QString()> projectFolder;
  // The film the last run wrote, as an absolute path; empty when it wrote none.
  QString filmWritten;
  // The film the Video box names where films go; empty when no folder or no plain name.
  QString FilmNamedPath() const;
  Engine::Running running;
  QElapsedTimer clock;
  QTimer* ticker = nullptr;
  QStringList progressLines;
  Outcome lastOutcome = None;
  QString lastSentence;
  bool reading = false;
  int qualifying = 0;
  int readAsks = 0;     // numbers the facts reads: only the latest one's answer is taken
  QString streamedFor;  // the file or frames folder the streamed run was started on
  // The streamed run began in a project left since: its record is no part of what shows.
  bool streamedOfAProjectLeft = false;
  QString streamedIn;   // the folder the streamed run runs in
  int streamedLimit = 0;  // the time limit, in seconds, the streamed run was started with
  // Milliseconds per second of the time limit: the designed 1000; a test that must see
  // the window give up shortens it rather than outwait the box's 10 s at least.
  int giveUpMsPerSecond = 1000;

  // The controls and lines of the form and the footer.
  QLabel* info = nullptr;
  QPushButton* chooseFile = nullptr;
  QPushButton* measure = nullptr;
  QPushButton* chooseFrames = nullptr;
  QPushButton* assemble = nullptr;
  QPushButton* stop = nullptr;
  QCheckBox* keepRecord = nullptr;
  QCheckBox* dry = nullptr;
  QSpinBox* fps = nullptr;
  QSpinBox* giveUp = nullptr;
  QLineEdit* out = nullptr;
  // The name the panel itself last put in the Video box: while the box still holds it,
  // the film takes the name of the frames chosen; a name typed there is kept.
  QString filmNamePut;
  QLabel* loudnessNote = nullptr;
  QLabel* filmNote = nullptr;
  QLabel* fileValue = nullptr;
  QLabel* readState = nullptr;
  QLabel* formatsValue = nullptr;
  QLabel* lufs = nullptr;
  QLabel* truePeak = nullptr;
  QLabel* framesValue = nullptr;
  QLabel* filmSaid = nullptr;
  QLabel* outcomeLine = nullptr;
  QLabel* elapsedLine = nullptr;
  QLabel* progressBlock = nullptr;
  QWidget* stopRow = nullptr;

 signals:
  void Changed();
  void Settled();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The panel's least height in a place height pixels tall. Where the place is shorter
  // than the panel's least, the rows stand whole and the place's own scroll bar moves
  // the panel, footer and all: a bar for the rows inside a bar for the panel would each
  // show a part of a part.
  void FitTo(int height);
  static constexpr int kLeastHeight = 420;
  QScrollArea* rowsScroll = nullptr;
  QWidget* formWidget = nullptr;
  QWidget* footerWidget = nullptr;
  QWidget* stripWidget = nullptr;

  // The progress block is redrawn once per turn of the event loop however many lines
  // came in it, so that a verb's long stream costs one join per turn, not one per line.
  void DrawProgress();
  // The open project's folder when it is one on disk; else empty.
  QString ProjectFolderNow() const;
  // Where a film goes, in the panel's words: into the project folder, or beside the frames.
  QString FilmWhere() const;
  bool progressDrawPending = false;

  void BuildForm(QVBoxLayout* form, QVBoxLayout* footer);
  QWidget* Row(QVBoxLayout* layout, const QString& objectName, const QString& label, QWidget* control,
               const QString& reason);
  QWidget* Fact(QVBoxLayout* layout, const QString& objectName, const QString& label, QLabel*& value);
  void Heading(QVBoxLayout* layout, const QString& title);
  void Reason(const QString& rowName, const QString& reason);
  void AskWhatItReads();
  void ReadTheFile();
  void RunStreamed(bool loudness, const QString& folder, const QStringList& args);
  void StreamedReply(bool loudness, const EngineReply& reply);
  void ChooseFileAsked();
  void ChooseFramesAsked();
};

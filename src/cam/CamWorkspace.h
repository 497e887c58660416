#pragma once

// The CAM workspace of the CAM dock: the whole milling job of one part on four pages
// (Job, Tools, Operations and Program) chosen by a row of page buttons, with one status
// line under them. The shell and the Job page live in CamWorkspace.cpp, each other page
// in a source file of its own.

#include "records/CamJob.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QScrollArea;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class SpecText;
class ViewportWidget;

// The default output name of a part: the letters, digits, "-" and "_" of its file's
// base name (letters and digits of any script), "part" when none is left, at most 24
// characters, then the suffix ("Bracket 2.step" and "profile" give Bracket2profile).
QString DialogStem(const QString& path, const QString& suffix);

// Why the posted program's milling record cannot be shown yet.
inline const QString kCamNoMillingRecord = QStringLiteral("there is no milling record until an operation has run");

// Where Export G-code offers to write the posted program: its name in the folder the
// last export went to, else in `firstFolder`; never the posted file itself, which the
// engine keeps beside the part, and which a Return would otherwise be asked to replace
// with itself.
QString CamExportOffered(const QString& program, const QString& lastFolder, const QString& firstFolder);

class CamWorkspace : public QWidget {
  Q_OBJECT

 public:
  explicit CamWorkspace(QWidget* parent = nullptr);
  ~CamWorkspace() override;

  // ---- the shell and the Job page ----
  // Every page's boxes, lists and figures written again in the unit system now chosen;
  // the boxes keep their values in millimetres.
  void FollowUnits();
  void ShowPage(const QString& id);
  QString PageShown() const;
  QString StatusSaid() const;
  void Running(const QString& text);
  // The run shown by Running has ended, whatever became of it: Run may act again.
  void RunEnded();
  void Refused(const QString& reason);
  void SetEngineAvailable(bool available, const QString& why);
  QString WhatItSays() const;
  int WidthWanted() const;
  // The least width at which every page keeps its labels beside their boxes and the tool
  // table shows a tool's number, kind and diameter whole: no panel beside it, nor the
  // row of tools over the view, narrows the dock further.
  int WidthNeeded() const;
  QSize minimumSizeHint() const override;
  void Find();
  QWidget* BuildJob();

  // ---- the Operations page ----
  QWidget* BuildOperations();
  bool ChooseOperation(Cam::OpKind kind);
  // Adds a face or an edge by its name for the engine (a listing's token, "Face3"),
  // shown in the list as said when that is given.
  void AddPicked(const QString& name, const QString& said = QString());
  void NothingPicked(const QString& reason);
  QStringList Picked() const;
  Cam::MillAsk CurrentAsk() const;
  void NoteCanRun();
  void FillToolChoice();
  void ShowOperationRows();
  // The operation's default name: the part's stem and the operation's word, with the
  // first number from 2 that makes it a name no program, record or spec beside the part
  // carries yet, so that each operation's program has its own name.
  QString FreeOperationName() const;
  void RunOperation();

  // ---- the Tools page ----
  QWidget* BuildTools();
  void SetPart(const QString& partPath, const QString& noPartNote);
  // The part's box as measured (near corner x, y, z, then far corner), or none known; the
  // Job page's part and stock sizes follow it until a program tells its own.
  void SetPartBox(bool known, const double (&box)[6]);
  void ShowJobSizes();
  void LoadTools();
  void SaveTools();
  QString ToolsSaid() const;
  QString ToolsFolder() const;
  void FillToolTable();
  void FillToolEditor();
  void ToolEdited();
  void AddTool();
  void RemoveTool();

  // ---- the Program page ----
  QWidget* BuildProgram();
  bool ShowProgram(const QString& recordPath);
  void FillProgram();
  // Hands the program's moves to the viewport as the path it draws.
  void DrawPath();
  // Where each row of the figures table ends, in the terms of the page it scrolls on, for
  // its view to end under a whole row.
  QList<int> FigureRowEnds() const;
  // The least width of the program's figures table, every figure on at most two lines.
  int FiguresWidthNeeded() const;
  // The line beside Export G-code: the program ready, or out of date against the part.
  void SayWhetherReady();
  // Whether the margin on the Job page is the one the program loaded was posted with: the
  // box keeps three places of a millimetre, so half the last place is no change.
  bool StockAsPosted() const;
  // The status line's sentence on the program posted, in the unit system now preferred.
  QString PostedSaid() const;
  void ScrubTo(int move);
  int Scrubbed() const;
  void ForgetProgram();
  bool ExportTo(const QString& path, QString& why);
  // Export G-code's handler: asks for the file, then exports to it.
  void ExportAsked();
  // Where the save dialog of Export G-code starts, from the button as from the menu.
  // `firstFolder` empty: the posted program's own folder.
  QString ExportStart(const QString& firstFolder = QString()) const;
  // The folder the last export of this window went to; empty before one.
  QString lastExportFolder;
  // The line of the last export and the posting it copied: while that posting is the
  // program shown and still in date, the line stands, not one that says it is yet to go.
  QString exportedSaid;
  QString exportedOf;
  QString PostingShown() const;

  ViewportWidget* viewport = nullptr;
  // Whether the part the window holds in this file has changed since the file was
  // written; unset, only the file itself is compared.
  std::function<bool(const QString& file)> partChangedSince;
  // Whether the window draws the job's path now (the job open, or put away by a switch of
  // workspaces); unset, it always does.
  std::function<bool()> pathWanted;
  QString partPath;
  QString noPartNote;
  bool partBoxKnown = false;
  double partBox[6] = {0, 0, 0, 0, 0, 0};
  bool engineAvailable = true;
  QString engineNote;
  // A milling run of this job is going: from Running to RunEnded.
  bool runGoing = false;
  QList<Cam::Tool> tools = Cam::StarterTools();
  int toolIndex = 0;
  bool toolsKept = false;
  QString toolsNote;
  bool filling = false;
  Cam::Program program;
  // Why the program loaded is out of date against the part or the stock; empty while it
  // is not. Export is refused with it: the file would cut another part than this one.
  QString programStale;
  // The path was taken off the view because the part is no longer the shape it was cut
  // round; it comes back when the part is that shape again.
  bool pathOffForShape = false;
  // The record of the program last shown for each part: a part that comes back to the
  // workspace (its tab in front again) brings back its program.
  QHash<QString, QString> programOfPart;
  QButtonGroup* pageButtons = nullptr;
  QStackedWidget* pages = nullptr;
  QLabel* jobPartLine = nullptr;
  QLabel* jobPartSize = nullptr;
  QLabel* jobStockSize = nullptr;
  QDoubleSpinBox* jobMargin = nullptr;
  QComboBox* jobOrigin = nullptr;
  QComboBox* jobUnits = nullptr;
  QComboBox* jobPost = nullptr;
  QDoubleSpinBox* jobRapid = nullptr;

  QTreeWidget* toolTable = nullptr;
  QComboBox* toolKind = nullptr;
  QDoubleSpinBox* toolDiameter = nullptr;
  QSpinBox* toolFlutes = nullptr;
  QDoubleSpinBox* toolFeed = nullptr;
  QDoubleSpinBox* toolPlunge = nullptr;
  QSpinBox* toolSpeed = nullptr;
  QLabel* chipLoad = nullptr;
  QLabel* surfaceSpeed = nullptr;
  QLabel* toolsKeptSaid = nullptr;
  QPushButton* removeToolButton = nullptr;

  QTreeWidget* operationTree = nullptr;
  Cam::OpKind opKind = Cam::OpKind::Profile;
  QString autoName;
  QLabel* opHeading = nullptr;
  QFormLayout* opForm = nullptr;
  QLineEdit* opName = nullptr;
  QComboBox* opTool = nullptr;
  QComboBox* opSide = nullptr;
  QComboBox* opDirection = nullptr;
  QComboBox* opHoles = nullptr;
  QDoubleSpinBox* opHoleSize = nullptr;
  QListWidget* pickedList = nullptr;
  QWidget* pickedBox = nullptr;
  QLabel* pickedNote = nullptr;
  QSpinBox* opStepOver = nullptr;
  QDoubleSpinBox* opStepDown = nullptr;
  QCheckBox* opPeck = nullptr;
  QDoubleSpinBox* opPeckDepth = nullptr;
  QCheckBox* opStopShort = nullptr;
  QDoubleSpinBox* opFinalDepth = nullptr;
  QPushButton* runButton = nullptr;
  QLabel* runReason = nullptr;

  QLabel* statusLine = nullptr;
  // What the status line said of the program posted, so that a change of units writes it
  // again only while it still stands there.
  QString postedSaid;

  QScrollArea* programFiguresArea = nullptr;
  QLabel* programFigures = nullptr;
  QLabel* programAgree = nullptr;
  QLabel* programMismatches = nullptr;
  QSlider* scrubber = nullptr;
  QLabel* scrubSaid = nullptr;
  QLineEdit* searchBox = nullptr;
  QLabel* findSaid = nullptr;
  SpecText* gcodeView = nullptr;
  QPushButton* exportButton = nullptr;
  QLabel* exportSaid = nullptr;
  // Opens the posted program's milling record on its own page, the engine's account of
  // the run row by row.
  QPushButton* recordButton = nullptr;

  // The save dialog of Export G-code (title, start, filter); a test fills it in place
  // of the modal dialog.
  std::function<QString(const QString&, const QString&, const QString&)> askExportPath;
  // The question before Run replaces a program beside the part (the program's file
  // name, the operation's name), true to replace it; a test answers it in place of the
  // modal question.
  std::function<bool(const QString&, const QString&)> askReplaceProgram;

 signals:
  void RunAsked(const QString& part, const QJsonObject& spec);
  void RecordAsked();
  void PickAsked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The figures' area no taller than its lines at the width it has, so that the height
  // they leave goes to the listing.
  void FitProgramFigures();
  void TreeChose(QTreeWidgetItem* item);
  void ToolTaken(int index);
  void ToolRowChosen(QTreeWidgetItem* item);
};

#pragma once

// What the engine's one-shot answers become in the window: the spec verbs that write a
// spec, run on it and open the record it wrote; the import of a file and the question
// of which formats the engine opens; and the side panels filled from what was built,
// imported, sectioned and patterned, with the Properties' head pass after each.

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AnswersContext;
class QDialog;
class QFileInfo;
class QTemporaryDir;
class QWidget;
struct EngineReply;
struct ImportRecord;
struct SpecPartBounds;
struct SpecPartMaterial;

class AnswersFamily : public QObject {
  Q_OBJECT

 public:
  explicit AnswersFamily(AnswersContext& window);
  ~AnswersFamily() override;

  // The opener of a record kind, given the record's path.
  using RecordOpener = void (AnswersContext::*)(const QString& path);
  // Writes spec as fileName in folder and runs the verb on it there; the record
  // "<name>.<recordSuffix>.json" it writes beside it is opened and remembered. doing is
  // the info line while the run lasts, the act as the person knows it ("Making the
  // drawing of plate").
  void RunSpecVerb(const QStringList& verb, const QString& folder, const QString& fileName, const QJsonObject& spec,
                   const QString& title, const QString& doing, RecordOpener opener, const QString& recordSuffix,
                   int timeoutMs);
  // The six verbs that write one record from one spec: (part or folder, spec).
  void DrawSheetOfPart(const QString& part, const QJsonObject& spec);
  void SensitivityOfPart(const QString& part, const QJsonObject& spec);
  void FoldSheetMetal(const QString& folder, const QJsonObject& spec);
  void MakeSurface(const QString& folder, const QJsonObject& spec);
  void DraftLayout(const QString& folder, const QJsonObject& spec);
  void MillProfile(const QString& part, const QJsonObject& spec);
  // Their dialogs.
  void NewSurfaceDialog();
  void NewDraftLayoutDialog();
  void SensitivityOfPartDialog();
  void SheetMetalNewDialog();
  // The project's folder, else the built content beside the program, else the folder
  // the window was started in.
  QString WhereNewThingsGo() const;
  // Runs the New Draft Layout form; true when accepted. A test puts its own answer here.
  std::function<bool(QDialog* form)> runDraftLayoutForm;
  // Run the Sheet Metal and Sensitivity dialogs (spec out); true when accepted. Null asks
  // AskForSheetMetal and AskForSensitivity; a test puts its own answer here.
  std::function<bool(QWidget* parent, QJsonObject& spec)> askForSheetMetal;
  std::function<bool(QWidget* parent, const QString& part, const SpecPartBounds& bounds,
                     const SpecPartMaterial& material, QJsonObject& spec)>
      askForSensitivity;

  // The import run, its dialog, and the question of which formats the engine opens.
  void ImportFile(const QString& path);
  void ImportDialog();
  void AskEngineWhatItOpens();
  void NoteWhatCanBeImported();
  void TookImport(const EngineReply& reply, const QFileInfo& file);
  void TookImportFormats(const EngineReply& reply);
  // The suffixes the engine imports, what the Import entry says of them, and whether
  // the engine has answered (or the window has given up asking).
  QStringList importFormats;
  QString importFormatsSaid;
  bool importFormatsSettled = false;
  // The folder of the question's file while the engine is being asked.
  std::unique_ptr<QTemporaryDir> importQuestionFolder;

  // The panel fillers: every row of the Model Tree and the Properties, in order.
  void ShowBuildInPanels(const QJsonObject& record, const QString& mesh, const QJsonObject& spec);
  void ShowImportInPanels(const ImportRecord& record, const QString& path, const QString& state);
  void ShowSectionInPanels(const QJsonObject& record, const QString& folder);
  void ShowPatternInPanels(const QJsonObject& record, const QString& folder);
  // Empties the Model Tree as a plain tree, with the geometry check of what it drew.
  void EmptyModelTreePlain();
  // The head pass of the Properties, and its Technical group.
  void NoteDetailsHead();
  void NoteDetailsTechnical();
  bool detailsHeadRunning = false;  // the pass is arranging the rows; their signals are its own
  int detailsHeadRuns = 0;          // passes run, for the window's own readback

 private:
  AnswersContext& window;
};

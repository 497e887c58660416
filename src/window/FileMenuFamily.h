#pragma once

// The File menu, its import formats, the 3MF and CAD file exports through the engine,
// the drawing as PDF; the import run, its dialog, and the question, asked once per
// window, of which formats the engine opens.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class FileMenuContext;
class QAction;
class QFileInfo;
class QMenu;
class QTemporaryDir;
struct EngineReply;

class FileMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit FileMenuFamily(FileMenuContext& window);
  ~FileMenuFamily() override;

  void BuildFileMenu();

  // Import by format, 3MF and CAD file export, the drawing as PDF.
  bool ImportOneFormat(const QString& label, QString& reason);
  QString PartSourceFor3mf() const;
  bool Export3mf(const QString& source, const QString& out, QString& reason);
  bool Ask3mfExport(QString& reason);
  bool AskCadFileExport(QString& reason);
  void ExportDrawingPdf();
  // The import run, its dialog, and the question of which formats the engine opens.
  void ImportFile(const QString& path);
  void ImportDialog();
  void AskEngineWhatItOpens();
  void NoteWhatCanBeImported();
  void TookImport(const EngineReply& reply, const QFileInfo& file);
  void TookImportFormats(const EngineReply& reply);

  // Entries and submenus other parts of the window keep up to date.
  QMenu* fileMenu = nullptr;
  QAction* importAction = nullptr;
  QAction* saveAction = nullptr;
  QAction* saveAsAction = nullptr;
  QMenu* resultsByTypeMenu = nullptr;
  QMenu* exportMenu = nullptr;
  // The formats the engine imports, where that list came from, whether the question
  // has ended, and the folder of the question file while it runs.
  QStringList importFormats;
  QString importFormatsSaid;
  bool importFormatsSettled = false;
  std::unique_ptr<QTemporaryDir> importQuestionFolder;

 private:
  FileMenuContext& window;
};

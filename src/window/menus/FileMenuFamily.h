#pragma once

// The File menu, its import formats, the 3MF and CAD file exports through the engine,
// the drawing as PDF. The import run, its dialog and the question of which formats the
// engine opens are the answers family's.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class FileMenuContext;
class QAction;
class QMenu;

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
  // The save dialog's file type for an export format ("stl" gives "STL files (*.stl)").
  static QString CadExportFilter(const QString& format);
  void ExportDrawingPdf();
  // The drawing sheet in view written as "PDF" or "DXF", asked where.
  void ExportDrawingAs(const QString& format);
  // Says on the info line which file an export wrote and in which folder.
  void SayExported(const QString& path);

  // Entries and submenus other parts of the window keep up to date.
  QMenu* fileMenu = nullptr;
  QAction* importAction = nullptr;
  QAction* saveAction = nullptr;
  QAction* saveAsAction = nullptr;
  QMenu* resultsByTypeMenu = nullptr;
  QMenu* exportMenu = nullptr;

 private:
  FileMenuContext& window;
};

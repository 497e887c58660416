#pragma once

// The part in hand written as files: the part session writes the STEP (with its STL and
// build record), the family writes the spec beside it and records the files in the
// project. Every other use of the part as a file goes through ExportHandPart. It sees the
// window only through its context.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class ExportContext;

class ExportFamily : public QObject {
  Q_OBJECT

 public:
  explicit ExportFamily(ExportContext& window);
  ~ExportFamily() override;

  // Sets what to the title every refusal of the export is said under; false, said, when
  // the part cannot be exported now.
  bool HandCanBeExported(QString& what);
  // Who wants the part as a file. The person (Export STEP, Save) hears that a part
  // unchanged since its file was not written again; the window's own uses of the file
  // (a study's faces, the drawing sheet, the assistant's study steps) say nothing of an
  // export that did not happen, and leave the info line to what the person did.
  enum class Asked { ByPerson, ForUse };
  // Exports the part in hand, or finds it unchanged since its last export; then gets
  // the STEP path once the file is there, never after a refusal or a failure.
  void ExportHandPart(std::function<void(const QString& stepPath)> then, Asked by = Asked::ByPerson);
  // The spec file name beside a STEP file, without its folder.
  static QString SpecFileForStep(const QString& step);
  // The File menu's Export STEP: a dialog for the name, then the export.
  void ExportHandPartByHand();
  // The Export STEP dialog's name taken: a new name is given to the part first.
  void ExportHandPartNamed(const QString& typed);
  // What follows an export the person asked for as a save of the part: its files are
  // theirs as written, and no later Discard puts them back.
  std::function<void(const QString& stepPath)> KeptByPerson(std::function<void(const QString& stepPath)> then = {});
  // Writes the spec text, indented, beside the STEP; false with why, the file as it was.
  bool WriteSpecBesideStep(const QString& step, const QByteArray& specText, QString& why);
  // The Drawing Sheet command: a part with a solid is exported before the dialog opens.
  void OpenDrawingSheet(const QString& tick = QString());
  // A study workspace entered with a part in hand that is no file yet exports it.
  void ExportForStudyWhenNeeded();

  // The STEP file last exported from the part in hand while it still holds that part: it
  // exists, its stamp is the one taken at the export and the spec is the one exported;
  // empty otherwise.
  QString HandExportCurrent() const;
  // The STEP file that holds the part in hand as it stands: the one last exported, else
  // the one the part was opened from while it is unedited; empty when no file holds it.
  QString HandFileNow() const;
  // Registers the tool row's services of the hand-made part's export: "HandPartUnexported"
  // (true while a part made by hand on a live session has edits no STEP file holds yet)
  // and "ExportHandPart" (exports it, then runs the tool row's afterHandExport), which the
  // study workspaces' commands use so that a study opens on the part as it stands.
  void WireHandExportServices();

  // Set by the revisions and the documents' parking, read by tests.
  QString exportedStep;      // the STEP last exported from the part in hand; empty after a rename
  QByteArray exportedSpec;   // the spec text that export sent
  QByteArray exportedStamp;  // the STEP's stamp right after that export
  bool exportBusy = false;   // a part.export of the part in hand is under way

 private:
  // Exports the part for the window's own use, then runs then: where nothing read unsaved
  // before, nothing does after.
  void ExportHandPartUnmarked(std::function<void(const QString& stepPath)> then);

  ExportContext& window;
};

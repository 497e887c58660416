#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

// The look of the viewport as the preferences keep it.
struct ViewLook {
  bool gradient = true;
  QColor top;
  QColor bottom;
  QColor edge;
  float edgeWidth = 1.25f;
  QColor selected;
  QColor preselected;
  QColor node;
  int samples = 4;
  QMap<QString, QString> scale;

  static ViewLook Defaults();
  static const QStringList& FieldKinds();
};

// Whether a recent project is still offered: a copy of a sample drops out once the
// sample is no longer shown.
bool RecentStillOffered(const QString& path, const QStringList& shownSampleIds);

// The person's standing choices, kept in one INI file and written through at once.
class Preferences : public QObject {
  Q_OBJECT

 public:
  // The note of an autosave that a run of the workbench left behind.
  struct Unfinished {
    qint64 id = 0;
    QString autosave;
    QString project;
    QString at;
    int items = 0;
    // When the writing process started (clock ticks since boot); 0 when unknown. A
    // process id alone may since have been given to another process.
    qint64 started = 0;
  };
  // The start time of the process with that id as NoteAutosave keeps it; 0 when unknown.
  static qint64 ProcessStarted(qint64 id);

  ViewLook look;

  static Preferences* The();
  // A separate object on a file of its own, opened afresh: for tests only.
  static std::unique_ptr<Preferences> OpenSeparate(const QString& iniFile);
  ~Preferences() override;

  QSettings& Store() const;
  QString StoreFile() const;

  QString UnitSystem() const;
  bool SetUnitSystem(const QString& system, QString& reason);
  int Decimals() const;
  void SetDecimals(int decimals);
  void ApplyUnits();

  float ZoomSpeed() const;
  void SetZoomSpeed(float speed);
  bool InvertZoom() const;
  void SetInvertZoom(bool invert);
  QString ZoomAtCursorChoice() const;
  void SetZoomAtCursorChoice(const QString& choice);
  bool ZoomAtCursor(bool styleSays) const;

  bool Autosave() const;
  void SetAutosave(bool on);
  int AutosaveMinutes() const;
  void SetAutosaveMinutes(int minutes);
  QString ProjectFolder() const;
  void SetProjectFolder(const QString& folder);

  bool AssistantControl() const;
  void SetAssistantControl(bool on);
  bool AiSetupDone() const;
  void SetAiSetupDone(bool done);
  QString AiPrivacy(const QString& project) const;
  void SetAiPrivacy(const QString& level, const QString& project);
  bool AiProjectConfidential(const QString& project) const;
  void SetAiProjectConfidential(const QString& project, bool confidential);
  bool AiPromptsStayHere(const QString& project) const;

  bool DeveloperTools() const;
  void SetDeveloperTools(bool on);
  bool CommandInTooltips() const;
  void SetCommandInTooltips(bool on);
  int SolverTimeLimitSeconds() const;
  void SetSolverTimeLimitSeconds(int seconds);

  QStringList Recent() const;
  void NoteRecent(const QString& path);
  int RecentCount() const;
  void SetRecentCount(int count);
  void ClearRecent();
  void NoteAutosave(const Unfinished& note);
  void ForgetAutosave(qint64 id);
  // The note kept under the id, whichever window wrote it; id 0 when there is none.
  Unfinished AutosaveNote(qint64 id) const;
  // Takes the note away and leaves every file as it is.
  void DropAutosaveNote(qint64 id);
  QList<Unfinished> LeftUnfinished() const;

  QString EnginePath(const QString& variable) const;
  bool SetEnginePath(const QString& variable, const QString& path, QString& reason);
  QStringList EnginesSet() const;
  void ApplyEngines();
  void ReadLook();
  void SetLook(const ViewLook& l);

  static QStringList SharedGroups();
  bool ExportTo(const QString& path, QString& reason) const;
  bool ImportFrom(const QString& path, QString& reason);
  void Reset(const QString& group);
  void ResetAll();
  static int SamplesAtStart(int argc, char** argv);

 signals:
  void Changed(const QString& group);

 private:
  explicit Preferences(QSettings* own);

  QVariant ProjectValue(const QString& project, const QString& leaf, const QVariant& fallback) const;
  void Save(const QString& key, const QVariant& value);
  // Writes the store through, past a lock that no living process holds.
  void SyncStore() const;

  QMap<QString, QString> outsideValues;
  QList<QString> appliedNames;
  std::unique_ptr<QSettings> separateStore;
};

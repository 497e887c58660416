#pragma once

// Autosave and recovery: while the project has unsaved changes a copy of the working
// set is written beside its project file and noted under this process; a later start
// offers the newest copy that a window which no longer runs left behind.

#include "common/Preferences.h"

#include <QObject>
#include <QString>
#include <QStringList>

class AutosaveContext;
class QTimer;

class AutosaveFamily : public QObject {
  Q_OBJECT

 public:
  explicit AutosaveFamily(AutosaveContext& window);
  ~AutosaveFamily() override;

  // The autosave file of the project open now, empty when there is no folder to put it
  // in; projectFile, when given, gets the project file the autosave stands for.
  QString AutosaveFileFor(QString* projectFile = nullptr) const;
  bool AutosaveNow(QString& reason);
  void RestartAutosave();
  // Makes the autosave timer once and starts it.
  void WireAutosave();
  void AutosaveTick();
  void OfferRecovery();
  bool RecoverNewest(QString& reason);
  // Recovers the autosave of that note: the one a person was shown.
  bool RecoverNote(const Preferences::Unfinished& note, QString& reason);
  QStringList RecoveryOffered() const;
  // An unattended run in folder that autosaves its probe mesh every intervalMs; 2 when
  // the folder has no probe.stl.
  int AutosaveProbe(const QString& folder, int intervalMs);

  QTimer* autosaveTimer = nullptr;
  int autosaveProbeMs = 0;

 private:
  AutosaveContext& window;
};

#pragma once

// The Versions window: the release list the engine keeps on this machine, a check of
// the release service for a newer one, and a checked download of any listed version's
// file for this machine. The engine does all network work and checking; nothing is
// ever installed. The window owns its runs: closing it ends them and drops the replies.

#include "engine/VersionsReply.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class VersionsWindow : public QWidget {
  Q_OBJECT

 public:
  // running: the version of this program, listed at once and never offered for download.
  explicit VersionsWindow(QWidget* parent, const QString& running = QString());

  // The release service the engine asks when Check for Versions is pressed.
  static const QString kReleaseHost;
  // The tooltip of Check for Versions.
  static QString CheckSends();

  struct Waits {
    int listMs = 60000;
    int checkMs = 60000;
    int getMs = 1800000;
  };
  static void SetWaits(const Waits& waits);

  void Check();
  // A row's download; button is that row's, enabled again by the reply while it exists.
  void Download(const QString& version, QPointer<QPushButton> button);

  QLabel* status = nullptr;
  QTableWidget* table = nullptr;
  QPlainTextEdit* said = nullptr;
  QPushButton* check = nullptr;
  QPushButton* closeButton = nullptr;
  QString running;

 private:
  void Read();
  void TakeList(const EngineReply& reply);
  void Fill(const VersionsList& list);
};

// Builds a new Versions window over parent, starts its first read and shows it.
VersionsWindow* ShowVersionsWindow(QWidget* parent, const QString& running = QString());

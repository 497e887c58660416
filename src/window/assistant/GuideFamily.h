#pragma once

// The guide for a person making a first part: the next-step line in the status bar and
// on the guide strip, the strip with its three steps, Getting Started and the Help
// menu's guide entries, and the window-wide Escape key.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "project/NextStep.h"

class QLabel;
class QShortcut;
class QTimer;
class QVBoxLayout;
class QWidget;
class GuideContext;

class GuideFamily : public QObject {
  Q_OBJECT

 public:
  explicit GuideFamily(GuideContext& window);
  ~GuideFamily() override;

  NextStepFacts GuideFacts() const;
  QString NextStepSaid() const;
  // The status bar hint and the guide strip brought up to date; changes only what differs.
  void NoteGuide();
  // The strip built hidden into the layout; the guide timer started.
  void BuildGuideStrip(QVBoxLayout* layout);
  // The strip as tab-separated lines; empty while it is missing or hidden.
  QStringList GuideStripSaid() const;
  // The project now stands in another folder, renamed on disk as a first save names an
  // untitled one, or carried by a save into a folder chosen: the tour goes on with it.
  void ProjectFolderMoved(const QString& from, const QString& to);
  // Getting Started: a new empty part with the three steps marked.
  void FirstPartGuided();
  // The Help menu's guide entries and the Escape key.
  void BuildGuideMenus();
  void BuildGuideHelpEntries();

  QPointer<QWidget> guideStrip;
  // The window-wide Escape key, made with the Help menu's guide entries.
  QPointer<QShortcut> escapeShortcut;
  std::array<QLabel*, 3> guideSteps{};
  QLabel* guideLine = nullptr;
  QTimer* guideTimer = nullptr;
  bool guideWanted = false;
  bool guideHiddenForGood = false;
  // The project the tour was started in, cleaned; the strip shows only there. None while
  // no tour is wanted.
  std::optional<QString> guideProject;
  // How far the tour came for each part, and the part last in front: a tab that holds no
  // part (a scan, a drawing) goes on with that part's steps rather than starting over.
  QHash<QString, std::array<bool, 3>> guideReached;
  QString guideLastPart;
  // The part the tour stands on: the empty part Getting Started opened, or the first part
  // a tour wanted from elsewhere meets. The strip shows only while it is in front, and
  // the tour ends when its tab closes, once that tab was seen open. Empty while the tour
  // has met no part.
  QString guidePart;
  bool guidePartSeen = false;

 private:
  GuideContext& window;
};

#pragma once

// The window's assistant side: the Assist page made when first reached and pinned in a
// right-side dock beside whatever the centre shows, and the steps the assistant
// proposes carried out on the part session and on the Strength and Thermal panels.

#include "window/assistant/AssistPageLater.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AssistChatDock;
class QDockWidget;
class QTemporaryDir;
class AssistContext;
struct AskAction;
template <typename T>
class QList;

class AssistFamily : public QObject {
 public:
  explicit AssistFamily(AssistContext& window);
  ~AssistFamily() override;

  // The "Assist" dock, once, and the Assistant chat dock it installs and returns.
  AssistChatDock* BuildAssistDock();
  AssistPageLater assistLater;  // the page, and what waits for it
  void PinAssist(bool pinned);
  // The page into the dock (true) or back into its holder in the centre.
  void PlaceAssistPage(bool docked);
  // The page brought to the centre (or to its dock) or taken away; taking it away never
  // makes it.
  void ShowAssistPage(bool show);
  QPointer<QDockWidget> assistDock;
  bool assistPinned = false;
  bool assistWantedInCentre = false;
  bool assistReadAny = false;  // the page was read for assistReadFor
  QString assistReadFor;

  // Gives the Assist page its part file and connects its applied steps; once.
  void ConnectAssistActs();
  void ApplyAssistSteps(const QString& question, const QString& key, const QList<AskAction>& actions);
  // The file describing the part in hand for a question; empty when there is none.
  QString WriteAssistPart();
  // Carries out a "study.condition" or "study.run" request of a step; done gets an empty
  // reason when it went through.
  void TakeAssistStudyOp(const QJsonObject& op, const std::shared_ptr<int>& boundaries,
                         std::function<void(const QString&)> done);
  // The window's private folder of the assistant's scratch files (mode 0700), made on
  // first use and removed with its files at quit; empty, with why filled, when no
  // private folder could be made.
  QString AssistScratchFolder(QString& why);
  std::unique_ptr<QTemporaryDir> assistScratch;

  // ---- The assistant's study acts on the panels (AssistFamilyStudy.cpp) ----
  // The export for a study act must answer within this; a test shortens it.
  int assistExportLimitMs = 180000;
  void SetAssistExportLimitMs(int ms) { assistExportLimitMs = ms; }
  // The exported part becomes the subject of both study panels.
  void GiveStudyPanelsTheSubject(const QString& partPath);
  void CarryOutAssistStudyOp(const QJsonObject& op, const std::shared_ptr<int>& boundaries, bool isRun, bool thermal,
                             const QString& condition, std::function<void(const QString&)> finishOnce);
  void RunAssistStudy(const QJsonObject& op, bool thermal, std::function<void(const QString&)> finishOnce);
  void GiveAssistMaterial(const QJsonObject& op, std::function<void(const QString&)> finishOnce);
  void PutAssistCondition(const QJsonObject& op, const std::shared_ptr<int>& boundaries, const QString& condition,
                          std::function<void(const QString&)> finishOnce);
  // ---- end of the assistant's study acts ----

  bool assistApplying = false;
  // How long a step waits for the part's spec and preview after its requests.
  int assistStepSettleMs = 120000;

 private:
  AssistContext& window;
};

// The steps' scratch files and the checks on what a model-written step may send
// (AssistFamilyActs.cpp).
namespace AssistActs {
// The path of this process's scratch file "kesk-assist-<name>-<pid>.json" in the
// window's private folder.
QString Scratch(const QString& folder, const char* name);
// Writes the object as compact JSON into a file made anew, exclusively and readable
// and writable by its owner alone from its creation; false, with why filled, when it
// could not be made so or not all of it was written.
bool WriteJson(const QString& path, const QJsonObject& object, QString& why);
// The part's volume, faces and edges as a session answer holds them.
QJsonObject FiguresOf(const QJsonObject& answer);
// Whether a request of a model-written step may reach the part session: an edit of
// the part whose members name no path outside folder. False with why filled
// ("it asks for ...", "it names ...") otherwise.
bool Sendable(const QJsonObject& op, const QString& folder, QString& why);
}  // namespace AssistActs

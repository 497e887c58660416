#pragma once

// The part session's requests and answers for the part in hand: the load (following
// moved references), the spec, the preview and the subshapes, each started by the answer
// to the one before; the common handling of an edit's answer or refusal; the live preview
// of the spec editor's text; and the geometry row with the actions that follow the
// session's state.

#include "partfacts/PartSession.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class HandChainContext;
class QAction;
class QJsonObject;

class HandChainFamily : public QObject {
  Q_OBJECT

 public:
  explicit HandChainFamily(HandChainContext& window);
  ~HandChainFamily() override;

  // tentative: a preview that stands as the part for now, no undo step; taken: runs once done.
  void AskPartLoad(const QJsonObject& spec, bool tentative = false, std::function<void()> taken = {});
  // The spec a part's file holds, loaded as the part opens: the part as that file holds it.
  void AskPartLoadOfFile(const QJsonObject& spec);
  // A STEP file by its name in the session's folder.
  void AskPartLoadStep(const QString& file);
  // tries: moved references followed so far; tentative, taken as above; rolled takes a roll's answer;
  // ofItsFile: the load is of what the part's file holds, not an edit of the part.
  void AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative = false,
                          std::function<void()> taken = {},
                          std::function<void(bool, const QString&)> rolled = {}, bool ofItsFile = false);
  // Sends an edit to the part session. A refusal is the hand's refusal; an answer from
  // the session still in hand is taken, then then runs with the answer.
  void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject&)> then);
  void AskPartSpec(const std::function<void()>& then);
  // then runs after the preview and the subshapes are in; never when the preview fails.
  void AskPartPreview(const std::function<void()>& then = {});
  void AskPartSubshapes(const std::function<void()>& then);
  void PreviewAgain();
  // The faces picked before a preview, picked again once the part's faces are named and
  // found to be the same faces.
  QList<int> picksBeforePreview;
  QList<PartSubshape> facesBeforePreview;
  void PickAgainOnTheSameFaces();
  void TookHandAnswer(const QJsonObject& answer, bool stepped = true);
  void TookHandRefusal(const QString& reason);
  // The live preview of the spec editor's settled text of the file at path.
  void PreviewEditedSpec(const QString& path, const QString& text);
  // The editor wrote text into path: when that is the file of the part in hand and the
  // session holds that very part, the part is its file again and its tab is saved.
  void EditedSpecSaved(const QString& path, const QString& text);
  void SendWaitingSpecEdit();
  // The spec as compact JSON: equal specs give equal bytes.
  static QByteArray SpecBytes(const QJsonObject& spec);
  // The geometry row and the four actions that follow the part session's state.
  void NoteKernelRow();

  bool editPreviewBusy = false;
  // The spec the editor last had built on the session, while that preview stands.
  QByteArray editorPreviewBytes;
  bool editPreviewWaiting = false;
  QString waitingSpecEdit;
  QString handRefusal;      // the last refusal of a hand edit, "Solver Output" in Properties
  QString sayAfterPreview;  // said once the next preview and its subshapes are in
  QString revisionNote;     // carried by the next committed hand revision
  bool frameOnPreview = false;
  bool keepViewOnPreview = false;  // the next preview leaves the camera as it stands
  // The menus' actions that follow the session; each is skipped while it is absent.
  QPointer<QAction> openForEditingAction;
  QPointer<QAction> previewAction;
  QPointer<QAction> restartAction;
  QPointer<QAction> exportStepAction;

 private:
  HandChainContext& window;
};

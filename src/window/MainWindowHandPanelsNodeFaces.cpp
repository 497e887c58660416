// Which faces of the finished part a chosen spec node left: asked of the engine once per
// spec (compared as compact JSON bytes), kept while the spec stays, asked again when it
// changed while the question was out.

#include "window/MainWindow.h"
#include "window/VoiceFamily.h"

#include "engine/Engine.h"
#include "project/SpecNames.h"
#include "viewport/ViewportWidget.h"
#include "window/PartSession.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace {

constexpr int kNodeFacesTimeoutMs = 180000;

}  // namespace

void MainWindow::LightFacesOfNode(const QString& address) {
  heldNode = address;
  if (viewport) viewport->LightNodeFaces({});
  const QByteArray spec = SpecBytes(partSpec);
  if (spec == nodeFacesAnsweredFor) {
    SayFacesOfNode();
    return;
  }
  const QString name = SolidRowName(NodeAt(partSpec, address));
  if (nodeFacesAsking && spec == nodeFacesAskedFor) {
    // The answer on its way serves this node too.
    voice().nodeSaid = name;
    voice().HoldNodeSaid();
    return;
  }
  // Made once: a folder that could not be made is not tried again.
  if (!nodeFacesFolder) nodeFacesFolder = std::make_unique<QTemporaryDir>();
  const QString input = nodeFacesFolder->isValid() ? nodeFacesFolder->filePath(QStringLiteral("node-faces.json"))
                                                   : QString();
  QFile file(input);
  if (input.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(spec) != spec.size()) {
    voice().nodeSaid = QStringLiteral("%1: faces could not be shown").arg(name);
    voice().HoldNodeSaid();
    return;
  }
  file.close();
  nodeFacesAsking = true;
  nodeFacesAskedFor = spec;
  voice().nodeSaid = name;
  voice().HoldNodeSaid();
  ++nodeFacesRuns;
  QPointer<MainWindow> window(this);
  Engine::RunJsonAsyncIn(
      this, NodeFacesRoot(partInHand.folder, nodeFacesFolder->path()),
      {QStringLiteral("cad"), QStringLiteral("faces"), input, QStringLiteral("--by-node"), QStringLiteral("--json")},
      [window, spec](const EngineReply& reply) {
        if (window) window->TookNodeFaces(reply, spec);
      },
      kNodeFacesTimeoutMs);
}

void MainWindow::TookNodeFaces(const EngineReply& reply, const QByteArray& askedFor) {
  nodeFacesAsking = false;
  nodeFacesAnsweredFor = askedFor;
  nodeFacesWhy.clear();
  if (!reply.ran || reply.exitCode != 0) {
    nodeFacesWhy = reply.sentence();
  } else {
    QString reason;
    if (!ReadFacesByNode(reply.json.object(), facesByNode, reason)) nodeFacesWhy = reason;
  }
  // A failed answer is kept for its spec, empty.
  if (!nodeFacesWhy.isEmpty()) facesByNode = FacesByNode();
  // A node forgotten while the question was out is not lit by its answer.
  if (heldNode.isEmpty()) return;
  if (SpecBytes(partSpec) != askedFor) {
    if (!heldNode.isEmpty() && !NodeAt(partSpec, heldNode).isEmpty()) LightFacesOfNode(heldNode);
    return;
  }
  SayFacesOfNode();
}

void MainWindow::RefreshNodeSaid() {
  if (heldNode.isEmpty()) return;
  if (!NodeAt(partSpec, heldNode).isEmpty()) {
    voice().nodeSaidQuiet = true;
    LightFacesOfNode(heldNode);
    return;
  }
  voice().nodeSaid = QStringLiteral("%1  is no longer in the tree after the edit").arg(heldNode);
  if (viewport) viewport->LightNodeFaces({});
}

// Which faces of the finished part a chosen spec node left: asked of the engine once per
// spec (compared as compact JSON bytes), kept while the spec stays, asked again when it
// changed while the question was out.

#include "window/docks/PanelsFamily.h"

#include "window/docks/PanelsContext.h"
#include "window/PartOnSession.h"

#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "engine/Engine.h"
#include "project/SpecNames.h"
#include "window/part/FeatureWords.h"
#include "viewport/ViewportWidget.h"
#include "partfacts/PartSession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNodeFacesTimeoutMs = 180000;

// The largest overall size of the part in hand as its session measured it; 0 unknown.
double NodeFacesLargestSize(const QJsonObject& lastAnswer) {
  double largest = 0;
  const QJsonObject measured = lastAnswer.value(QLatin1String("measured")).toObject();
  const QJsonArray size = measured.value(QLatin1String("sizeMm")).toArray();
  for (const QJsonValue& each : size) largest = std::max(largest, each.toDouble());
  return largest;
}

// A hole's depth: "through all" past the part's largest size, else a figure whose places
// follow the depth's size in the unit shown.
QString NodeFacesHoleDepth(double depthMm, double largest) {
  if (largest > 0 && depthMm > largest) return QStringLiteral("through all");
  const double shown = std::fabs(Figures::InSystem(depthMm, QStringLiteral("mm"), Figures::Now().system).value);
  const int places = shown >= 1000 ? 0 : shown >= 100 ? 1 : shown >= 10 ? 2 : 3;
  return FigureAt(depthMm, QStringLiteral("mm"), places, Figures::Zeros::Keep);
}

}  // namespace

void PanelsFamily::LightFacesOfNode(const QString& address) {
  heldNode = address;
  ViewportWidget* viewport = window.Viewport();
  if (viewport) viewport->LightNodeFaces({});
  const QByteArray spec = window.SpecBytes(window.PartSpec());
  if (spec == nodeFacesAnsweredFor) {
    SayFacesOfNode();
    return;
  }
  const QString name = FeatureNameAt(window.PartSpec(), address);
  if (nodeFacesAsking && spec == nodeFacesAskedFor) {
    // The answer on its way serves this node too.
    window.NodeSaid() = name;
    window.HoldNodeSaid();
    return;
  }
  // Made once: a folder that could not be made is not tried again.
  if (!nodeFacesFolder) nodeFacesFolder = std::make_unique<QTemporaryDir>();
  const QString input = nodeFacesFolder->isValid() ? nodeFacesFolder->filePath(QStringLiteral("node-faces.json"))
                                                   : QString();
  QFile file(input);
  if (input.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(spec) != spec.size()) {
    window.NodeSaid() = QStringLiteral("%1: faces could not be shown").arg(name);
    window.HoldNodeSaid();
    return;
  }
  file.close();
  nodeFacesAsking = true;
  nodeFacesAskedFor = spec;
  window.NodeSaid() = name;
  window.HoldNodeSaid();
  ++nodeFacesRuns;
  QPointer<PanelsFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, NodeFacesRoot(window.PartInHand().folder, nodeFacesFolder->path()),
      {QStringLiteral("cad"), QStringLiteral("faces"), input, QStringLiteral("--by-node"), QStringLiteral("--json")},
      [self, spec](const EngineReply& reply) {
        if (self) self->TookNodeFaces(reply, spec);
      },
      kNodeFacesTimeoutMs);
}

void PanelsFamily::TookNodeFaces(const EngineReply& reply, const QByteArray& askedFor) {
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
  if (window.SpecBytes(window.PartSpec()) != askedFor) {
    if (!heldNode.isEmpty() && !NodeAt(window.PartSpec(), heldNode).isEmpty()) LightFacesOfNode(heldNode);
    return;
  }
  SayFacesOfNode();
}

void PanelsFamily::RefreshNodeSaid() {
  if (heldNode.isEmpty()) return;
  if (!NodeAt(window.PartSpec(), heldNode).isEmpty()) {
    window.NodeSaidQuiet() = true;
    LightFacesOfNode(heldNode);
    return;
  }
  window.NodeSaid() = QStringLiteral("%1  is no longer in the tree after the edit").arg(heldNode);
  if (ViewportWidget* viewport = window.Viewport()) viewport->LightNodeFaces({});
}

void PanelsFamily::SayFacesOfNode() {
  const QString address = heldNode;
  ViewportWidget* viewport = window.Viewport();
  const QJsonObject node = NodeAt(window.PartSpec(), address);
  const QString rowName = FeatureNameAt(window.PartSpec(), address);
  if (!nodeFacesWhy.isEmpty()) {
    window.NodeSaid() = QStringLiteral("%1  %2").arg(rowName, nodeFacesWhy);
    if (!window.NodeSaidQuiet()) window.SayEngine(window.NodeSaid(), true);
    window.NodeSaidQuiet() = false;
    return;
  }
  int missing = 0;
  const QList<int> faces = FacesOfNodeOn(facesByNode, address, window.Subshapes(), missing);
  if (viewport) viewport->LightNodeFaces(faces);
  QString said = NodeFacesSaid(facesByNode, address, rowName);
  if (node.value(QLatin1String("kind")).toString() == QLatin1String("hole")) {
    // The window holds no timeline strip of its own yet, so the hole is named by its row.
    said = QStringLiteral("%1: %2 %3, %4")
               .arg(rowName, node.value(QLatin1String("thread")).toString(),
                    node.value(QLatin1String("fit")).toString() == QLatin1String("tap") ? QStringLiteral("tapped")
                                                                                       : QStringLiteral("clearance"),
                    NodeFacesHoleDepth(node.value(QLatin1String("depthMm")).toDouble(),
                                         NodeFacesLargestSize(window.PartInHand().lastAnswer)));
  }
  if (missing > 0) {
    if (!window.Subshapes().isEmpty()) {
      // Faces a later feature took away: the person sees fewer lit than the count says.
      said += QStringLiteral("; %1 of them %2 no longer on the part, so %3 not highlighted")
                  .arg(QString::number(missing), missing == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                       missing == 1 ? QStringLiteral("it is") : QStringLiteral("they are"));
    } else {
      said += QStringLiteral("; the part's faces are not known yet, so none is highlighted");
    }
  }
  if (viewport && !faces.isEmpty()) {
    if (const FieldColumn* shown = viewport->FieldShown()) {
      said += QStringLiteral("; the %1 is on the part and takes its surface, so they are not tinted: Close Result "
                             "shows them")
                  .arg(FieldDisplayTitle(*shown).toLower() + QStringLiteral(" field"));
    }
  }
  window.NodeSaid() = said;
  window.HoldNodeSaid();
  window.NodeSaidQuiet() = false;
}

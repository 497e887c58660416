// The viewport's picks told to the rest of the window: the info line, the panels, the
// selection, the model tree, the measure tool and the result probe.
#include "window/docks/DocksFamily.h"

#include "common/Figures.h"
#include "common/Preferences.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"
#include "window/Workspaces.h"
#include "window/docks/DocksContext.h"
#include "window/docks/FieldProbe.h"
#include "partfacts/FaceWords.h"
#include "partfacts/PartSession.h"
#include "window/docks/PointFinder.h"
#include "window/part/SelectionModel.h"
#include "window/workbenches/StudyFamily.h"

#include <QJsonObject>
#include <QMainWindow>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

// "Face 3: 6306 mm²", the face named as the panels name it, its area in the unit system
// chosen now.
QString PickedFaceSentence(const PartSubshape& face) {
  return Figures::InPrint(QStringLiteral("%1: %2").arg(FaceWords(face.index), FigureArea(face.sizeMm)));
}

// With several faces picked the line speaks of all of them, "7 faces: 2345 mm²", and of
// their count alone when the part's facts lack one of them; one face's area beside a
// count of seven would read as the area of the seven.
QString PickedFacesSentence(const QList<PartSubshape>& subshapes, const QList<int>& faces) {
  double total = 0;
  for (int face : faces) {
    const PartSubshape* each = FaceByIndex(subshapes, face);
    if (!each) return QStringLiteral("%1 faces").arg(faces.size());
    total += each->sizeMm;
  }
  return Figures::InPrint(QStringLiteral("%1 faces: %2").arg(QString::number(faces.size()), FigureArea(total)));
}

// The pick's row, at the foot of the Properties, its face's token in the tip.
void AddPickedFaceRow(QTreeWidget* tree, const QString& sentence, const QString& token) {
  auto* row = new QTreeWidgetItem(QStringList{QStringLiteral("Picked face"), sentence});
  row->setToolTip(1, token);
  tree->addTopLevelItem(row);
}

// The pick's row, wherever the Properties' head pass has gathered it.
QTreeWidgetItem* PickedFaceRow(QTreeWidget* tree) {
  if (!tree) return nullptr;
  const QList<QTreeWidgetItem*> found =
      tree->findItems(QStringLiteral("Picked face"), Qt::MatchExactly | Qt::MatchRecursive, 0);
  return found.isEmpty() ? nullptr : found.first();
}

// A face of solid `solid` picked with a study workspace in front picks that body in the
// workspace's panel when the panel lists several; true when the panel took it.
bool WiringPicksStudyBody(const QString& workspace, StudyPanel* stress, ThermalPanel* heat, int solid) {
  if (solid < 1) return false;
  QString reason;
  if (workspace == QLatin1String("Thermal"))
    return heat && heat->BodiesListed() > 1 && heat->PickBody(solid, reason);
  if (workspace == QLatin1String("Strength"))
    return stress && stress->BodiesListed() > 1 && stress->PickBody(solid, reason);
  return false;
}

QTreeWidgetItem* FindNamed(QTreeWidgetItem* item, const QString& name) {
  if (item->text(0) == name) return item;
  for (int i = 0; i < item->childCount(); ++i) {
    if (QTreeWidgetItem* found = FindNamed(item->child(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

void DocksFamily::WireViewport() {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  connect(viewport, &ViewportWidget::DrawingChecked, this,
          [this](bool canDraw) { window.ViewportVerdictArrived(canDraw); });
  connect(viewport, &ViewportWidget::FacePicked, this, &DocksFamily::TookFacePick);
  connect(viewport, &ViewportWidget::VertexPicked, this, &DocksFamily::TookVertexPick);
  connect(viewport, &ViewportWidget::FieldProbed, this,
          [this](bool over, int vertex, double) { TookFieldProbe(over, vertex); });
  connect(Preferences::The(), &Preferences::Changed, this, [this](const QString& group) {
    if (group == QLatin1String("units") && probeOver) TookFieldProbe(probeOver, probeVertex);
  });
  // The mark can come or go under a still pointer (Undo of the load, a solve landing):
  // the reading is taken again once the frame shows the field as it now stands.
  connect(viewport, &ViewportWidget::FrameDrawn, this, [this, viewport] {
    if (probeOver && viewport->fieldOutOfDate != probeReadStale) TookFieldProbe(probeOver, probeVertex);
  });
  connect(viewport, &ViewportWidget::PartSelected, this, &DocksFamily::TookPartSelected);
  connect(viewport, &ViewportWidget::SelectionCleared, this, &DocksFamily::TookSelectionCleared);
  connect(viewport, &ViewportWidget::PartMoved, this, &DocksFamily::TookPartMoved);
  connect(viewport, &ViewportWidget::EdgePicked, this, [this](int edge, bool nearEdge, const QString& kind) {
    window.TookEdgePick(edge, nearEdge, kind);
  });
  connect(viewport, &ViewportWidget::RegionPicked, this,
          [this](const QRect& rect, const QList<int>& faces) { window.TookRegionPick(rect, faces); });
  connect(viewport, &ViewportWidget::PlaceFinished, this, &DocksFamily::TookPlaceFinished);
  connect(viewport, &ViewportWidget::PlaceRefused, this, [this](const QString& text) {
    if (ViewportWidget* shown = window.Viewport()) shown->DisarmPlacement();
    window.SayEngine(text, true);
  });
  // The view buttons and the cube follow the viewport's size.
  viewport->installEventFilter(&window.Host());
}

void DocksFamily::TookFacePick(int face, int triangle) {
  ViewportWidget* viewport = window.Viewport();
  QString& lastMessage = window.LastMessage();
  const QList<PartSubshape>& subshapes = window.Subshapes();
  window.SetPickedVertex(-1);
  if (face < 1) {
    faceSaid = -1;
    faceSentence.clear();
    // A click that hit no triangle at all picked nothing, and says so in words. Faces
    // let go while the part stays selected (a study's workspace left) leave the part
    // selected: the line goes back to naming it, as the selection item does.
    const bool partKept = triangle < 0 && viewport && viewport->SelectedPart() >= 0;
    lastMessage = partKept       ? QString()
                  : triangle < 0 ? QStringLiteral("Nothing selected")
                                 : QStringLiteral("triangle  %1  face  N/A").arg(triangle);
    if (partKept)
      window.RefreshStatus();
    else
      window.ShowOnInfoLine(lastMessage);
    window.ShowHandInPanels();
    // A click beside the part takes the face and the vertex picked before away, and
    // with them what the tool row could do on them.
    window.NoteToolRow();
    return;
  }
  SelectionModel::For(&window.Host())
      ->Apply(SelectionRef::Face(window.HandPartName(), face), SelectionModel::Pick::Replace);
  const QString token = TokenOfFace(subshapes, face);
  const PartSubshape* subshape = FaceByIndex(subshapes, face);
  const QList<int> picked = viewport ? viewport->PickedFaces() : QList<int>{};
  facesSaid = picked.size() > 1 ? picked : QList<int>{};
  const QString sentence = !facesSaid.isEmpty() ? PickedFacesSentence(subshapes, facesSaid)
                           : subshape           ? PickedFaceSentence(*subshape)
                                                : QStringLiteral("Face %1").arg(face);
  faceSaid = subshape ? face : -1;
  faceSentence = subshape || !facesSaid.isEmpty() ? sentence : QString();
  lastMessage = sentence;
  window.ShowOnInfoLine(lastMessage);
  const QString workspace = window.CurrentWorkspace();
  if (subshape && WiringPicksStudyBody(workspace, window.study().studyPanel, window.study().thermalPanel,
                                       subshape->solidIndex)) {
    lastMessage = QStringLiteral("%1  Solid%2 in the %3 panel")
                      .arg(sentence, QString::number(subshape->solidIndex), Workspaces::ShownName(workspace));
    window.ShowOnInfoLine(lastMessage);
  }
  // The info line's tooltip is renewed as soon as it shows a sentence; the pick's
  // triangle and token go on the viewport instead.
  if (viewport) {
    viewport->setToolTip(QStringLiteral("Triangle %1, face %2, %3")
                             .arg(QString::number(triangle), QString::number(face),
                                  token.isEmpty() ? QStringLiteral("N/A") : token));
  }
  window.ShowHandInPanels();
  window.NoteToolRow();
  window.RefreshStatus();
  if (!token.isEmpty()) {
    // The row is the face under the click, whose token its tip gives.
    if (QTreeWidget* tree = window.PropertiesTree())
      AddPickedFaceRow(tree, subshape ? PickedFaceSentence(*subshape) : sentence, token);
  }
  if (viewport && viewport->measureArmed && subshape) {
    PartSubshape picked = *subshape;
    if (viewport->PickFilterNow() == ViewportWidget::PickFilter::Body && subshape->solidIndex > 0) {
      picked.kind = QStringLiteral("solid");
      picked.pickedFace = subshape->index;
      picked.index = subshape->solidIndex;
      picked.token = QStringLiteral("Solid%1").arg(subshape->solidIndex);
    }
    window.TookMeasurePick(picked, (viewport->PickModifiers() & Qt::AltModifier) != 0);
  }
}

bool DocksFamily::ShowsPickedFaceRow() const {
  return PickedFaceRow(window.PropertiesTree()) != nullptr;
}

void DocksFamily::SayPickedFaceAgain(bool rowWanted) {
  const PartSubshape* face = faceSaid >= 1 ? FaceByIndex(window.Subshapes(), faceSaid) : nullptr;
  if (!face) return;
  const QString sentence = facesSaid.isEmpty() ? PickedFaceSentence(*face)
                                               : PickedFacesSentence(window.Subshapes(), facesSaid);
  // The info line is written again only while it still tells of the pick, with what
  // followed the sentence there (the study panel that took the face's body).
  QString& lastMessage = window.LastMessage();
  if (!faceSentence.isEmpty() && lastMessage.startsWith(faceSentence) &&
      (lastMessage.size() == faceSentence.size() || lastMessage.mid(faceSentence.size()).startsWith(u' '))) {
    lastMessage = sentence + lastMessage.mid(faceSentence.size());
    window.ShowOnInfoLine(lastMessage);
  }
  faceSentence = sentence;
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree) return;
  if (QTreeWidgetItem* row = PickedFaceRow(tree)) {
    row->setText(1, PickedFaceSentence(*face));
  } else if (rowWanted) {
    AddPickedFaceRow(tree, PickedFaceSentence(*face), face->token);
  }
}

void DocksFamily::TookVertexPick(int vertex) {
  window.ForgetEdgePick();
  window.SetPickedVertex(vertex);
  ViewportWidget* viewport = window.Viewport();
  if (viewport) {
    viewport->LightFace(-1);
    viewport->LightFaceAlso(-1);
    // Lit even when the part's facts name no such vertex.
    viewport->LightVertex(vertex, -1);
  }
  for (const PartSubshape& each : window.Subshapes()) {
    if (each.kind != QLatin1String("vertex") || each.index != vertex) continue;
    window.LastMessage() =
        QStringLiteral("Vertex %1  %2")
            .arg(QString::number(vertex),
                 FigureJoined3(each.centreMm[0], each.centreMm[1], each.centreMm[2], QStringLiteral(", "),
                               QStringLiteral("mm"), 3, Figures::Zeros::Keep));
    window.ShowOnInfoLine(window.LastMessage());
    if (viewport && viewport->measureArmed) window.TookMeasurePick(each, false);
  }
  window.ShowHandInPanels();
  window.NoteToolRow();
}

void DocksFamily::TookFieldProbe(bool over, int vertex) {
  probeOver = over;
  probeVertex = vertex;
  ProbeReading reading = ReadProbe(over, vertex, window.ShownField(), window.ShownFieldColumn(), window.ProbeYield());
  // The figures under the pointer are those the marks beside them call out of date: read
  // alone in the status bar, they would pass for the set-up's now.
  const ViewportWidget* viewport = window.Viewport();
  probeReadStale = viewport && viewport->fieldOutOfDate;
  if (probeReadStale) MarkProbeOutOfDate(reading);
  window.ProbeText() = reading.sentence;
  window.SayCursorSlot();
  if (ResultPanel* resultPanel = window.TheResultPanel())
    resultPanel->SetProbe(reading.node, reading.position, reading.value);
}

void DocksFamily::TookPartSelected(int index, const QString& name) {
  Q_UNUSED(index);
  SelectionModel::For(&window.Host())->Apply(SelectionRef::Body(name), SelectionModel::Pick::Replace);
  if (QTreeWidget* tree = window.ModelTree()) {
    ViewportWidget* viewport = window.Viewport();
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !found; ++i)
      found = FindNamed(tree->topLevelItem(i), name);
    if (!found && tree->topLevelItemCount() == 1 && viewport && viewport->Parts().size() == 1) {
      found = tree->topLevelItem(0);
    }
    if (found) tree->setCurrentItem(found);
  }
  window.NoteSubject(name, QStringLiteral("the viewport"));
}

void DocksFamily::TookSelectionCleared() {
  // A line left naming the part once its faces went says now that nothing is selected.
  if (QString& lastMessage = window.LastMessage(); lastMessage.isEmpty()) {
    const ViewportWidget* viewport = window.Viewport();
    if (viewport && viewport->LitFace() < 1 && viewport->PickedFaces().isEmpty()) {
      lastMessage = QStringLiteral("Nothing selected");
      window.ShowOnInfoLine(lastMessage);
    }
  }
  if (QTreeWidget* tree = window.ModelTree()) tree->setCurrentItem(nullptr);
  SelectionModel::For(&window.Host())->Clear();
  window.NoteSubjectNow();
}

void DocksFamily::TookPlaceFinished(const Placement& placed) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  viewport->DisarmPlacement();
  // A body drawn over parts already shown lands beside them instead.
  bool moved = false;
  const QJsonObject node = viewport->ClearOfParts(placed, moved).Node();
  QString reason;
  if (window.PlaceBody(node, reason)) {
    window.SayWherePlaced(node);
  } else {
    window.SayEngine(reason, true);
  }
}

void DocksFamily::TookPartMoved() {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || viewport->SelectedPart() < 0) return;
  const QString name = viewport->PartName();
  if (!name.isEmpty()) window.ShowPartInPanels(name);
}

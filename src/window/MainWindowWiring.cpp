#include "window/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/VoiceFamily.h"
#include "window/SelectionFamily.h"
#include "window/MeasureFamily.h"
#include "window/ToolRowsFamily.h"
#include "window/OpenNowFamily.h"
#include "window/StudyFamily.h"

#include "assist/AssistPage.h"
#include "assist/HandOverlay.h"
#include "commands/Feedback.h"
#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "hand/ModelHand.h"
#include "project/History.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/HandModelling.h"
#include "viewport/NavCube.h"
#include "viewport/ViewportWidget.h"
#include "window/FieldProbe.h"
#include "window/PointFinder.h"
#include "window/SelectionModel.h"

#include <QLabel>
#include <QTreeWidget>

#include <cmath>

namespace {

// The decimal places of an area: fewer as the figure grows.
int AreaPlaces(double magnitude) {
  const double a = std::fabs(magnitude);
  if (a >= 1000) return 0;
  if (a >= 100) return 1;
  if (a >= 10) return 2;
  return 3;
}

// A face of solid `solid` picked with a study workspace in front picks that body in the
// workspace's panel when the panel lists several; true when the panel took it.
bool WiringPicksStudyBody(const QString& workspace, StudyPanel* stress, ThermalPanel* heat, int solid) {
  if (solid < 1) return false;
  QString reason;
  if (workspace == QLatin1String("Thermal")) return heat && heat->BodiesListed() > 1 && heat->PickBody(solid, reason);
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

void MainWindow::WireViewport() {
  if (!viewport) return;
  connect(viewport, &ViewportWidget::DrawingChecked, this, &MainWindow::ViewportVerdictArrived);
  connect(viewport, &ViewportWidget::FacePicked, this, &MainWindow::TookFacePick);
  connect(viewport, &ViewportWidget::VertexPicked, this, &MainWindow::TookVertexPick);
  connect(viewport, &ViewportWidget::FieldProbed, this,
          [this](bool over, int vertex, double) { TookFieldProbe(over, vertex); });
  connect(viewport, &ViewportWidget::PartSelected, this, &MainWindow::TookPartSelected);
  connect(viewport, &ViewportWidget::SelectionCleared, this, &MainWindow::TookSelectionCleared);
  connect(viewport, &ViewportWidget::PartMoved, this, &MainWindow::TookPartMoved);
  connect(viewport, &ViewportWidget::EdgePicked, this, [this](int edge, bool nearEdge, const QString& kind) {
    measure().TookEdgePick(edge, nearEdge, kind);
  });
  connect(viewport, &ViewportWidget::RegionPicked, this,
          [this](const QRect& rect, const QList<int>& faces) { selection().TookRegionPick(rect, faces); });
  connect(viewport, &ViewportWidget::PlaceFinished, this, &MainWindow::TookPlaceFinished);
  connect(viewport, &ViewportWidget::PlaceRefused, this, [this](const QString& text) {
    if (viewport) viewport->DisarmPlacement();
    SayEngine(text, true);
  });
  // The view buttons and the cube follow the viewport's size.
  viewport->installEventFilter(this);
}

void MainWindow::TookFacePick(int face, int triangle) {
  pickedVertex = -1;
  if (face < 1) {
    lastMessage = QStringLiteral("triangle  %1  face  N/A").arg(triangle);
    ShowOnInfoLine(lastMessage);
    ShowHandInPanels();
    // A click beside the part takes the face and the vertex picked before away, and
    // with them what the tool row could do on them.
    toolRows().NoteToolRow();
    return;
  }
  SelectionModel::For(this)->Apply(SelectionRef::Face(partName, face), SelectionModel::Pick::Replace);
  const QString token = TokenOfFace(subshapes, face);
  const PartSubshape* subshape = FaceByIndex(subshapes, face);
  QString sentence;
  if (subshape) {
    const Figures::Converted area =
        Figures::InSystem(subshape->sizeMm, QStringLiteral("mm2"), Figures::Now().system);
    sentence = Figures::InPrint(
        QStringLiteral("Face: %1")
            .arg(FigureAt(subshape->sizeMm, QStringLiteral("mm2"), AreaPlaces(area.value), Figures::Zeros::Keep)));
  } else {
    sentence = QStringLiteral("Face %1").arg(face);
  }
  lastMessage = sentence;
  ShowOnInfoLine(lastMessage);
  const QString workspace = CurrentWorkspace();
  if (subshape && WiringPicksStudyBody(workspace, study().studyPanel, study().thermalPanel, subshape->solidIndex)) {
    lastMessage = QStringLiteral("%1  Solid%2 in the %3 panel")
                      .arg(sentence, QString::number(subshape->solidIndex), workspace);
    ShowOnInfoLine(lastMessage);
  }
  // The info line's tooltip is renewed as soon as it shows a sentence; the pick's
  // triangle and token go on the viewport instead.
  if (viewport) {
    viewport->setToolTip(QStringLiteral("Triangle %1, face %2, %3")
                             .arg(QString::number(triangle), QString::number(face),
                                  token.isEmpty() ? QStringLiteral("N/A") : token));
  }
  ShowHandInPanels();
  toolRows().NoteToolRow();
  RefreshStatus();
  if (!token.isEmpty()) {
    if (QTreeWidget* tree = PropertiesTree()) {
      auto* row = new QTreeWidgetItem(QStringList{QStringLiteral("Picked face"), sentence});
      row->setToolTip(1, token);
      tree->addTopLevelItem(row);
    }
  }
  if (viewport && viewport->measureArmed && subshape) {
    PartSubshape picked = *subshape;
    if (viewport->PickFilterNow() == ViewportWidget::PickFilter::Body && subshape->solidIndex > 0) {
      picked.kind = QStringLiteral("solid");
      picked.pickedFace = subshape->index;
      picked.index = subshape->solidIndex;
      picked.token = QStringLiteral("Solid%1").arg(subshape->solidIndex);
    }
    measure().TookMeasurePick(picked, (viewport->PickModifiers() & Qt::AltModifier) != 0);
  }
}

void MainWindow::TookVertexPick(int vertex) {
  measure().ForgetEdgePick();
  pickedVertex = vertex;
  if (viewport) {
    viewport->LightFace(-1);
    viewport->LightFaceAlso(-1);
    // Lit even when the part's facts name no such vertex.
    viewport->LightVertex(vertex, -1);
  }
  for (const PartSubshape& each : std::as_const(subshapes)) {
    if (each.kind != QLatin1String("vertex") || each.index != vertex) continue;
    lastMessage = QStringLiteral("Vertex %1  %2")
                      .arg(QString::number(vertex),
                           FigureJoined3(each.centreMm[0], each.centreMm[1], each.centreMm[2], QStringLiteral(", "),
                                         QStringLiteral("mm"), 3, Figures::Zeros::Keep));
    ShowOnInfoLine(lastMessage);
    if (viewport && viewport->measureArmed) measure().TookMeasurePick(each, false);
  }
  ShowHandInPanels();
  toolRows().NoteToolRow();
}

void MainWindow::TookFieldProbe(bool over, int vertex) {
  const QString sentence = over && probeSentenceAt ? probeSentenceAt(vertex) : QString();
  const ProbeReading reading = ReadProbe(over, vertex, sentence, fieldRecord, fieldColumnShown, probeYieldMPa);
  voice().probeText = reading.sentence;
  voice().SayCursorSlot();
  if (resultPanel) resultPanel->SetProbe(reading.node, reading.position, reading.value);
}

void MainWindow::TookPartSelected(int index, const QString& name) {
  Q_UNUSED(index);
  SelectionModel::For(this)->Apply(SelectionRef::Body(name), SelectionModel::Pick::Replace);
  if (QTreeWidget* tree = ModelTree()) {
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < tree->topLevelItemCount() && !found; ++i) found = FindNamed(tree->topLevelItem(i), name);
    if (!found && tree->topLevelItemCount() == 1 && viewport && viewport->Parts().size() == 1) {
      found = tree->topLevelItem(0);
    }
    if (found) tree->setCurrentItem(found);
  }
  NoteSubject(name, QStringLiteral("the viewport"));
}

void MainWindow::TookSelectionCleared() {
  if (QTreeWidget* tree = ModelTree()) tree->setCurrentItem(nullptr);
  SelectionModel::For(this)->Clear();
  NoteSubjectNow();
}

void MainWindow::TookPlaceFinished(const Placement& placed) {
  if (!viewport) return;
  viewport->DisarmPlacement();
  // A body drawn over parts already shown lands beside them instead.
  bool moved = false;
  const QJsonObject node = viewport->ClearOfParts(placed, moved).Node();
  QString reason;
  if (PlaceBody(node, reason)) {
    SayWherePlaced(node);
  } else {
    SayEngine(reason, true);
  }
}

void MainWindow::TookPartMoved() {
  if (!viewport || viewport->SelectedPart() < 0) return;
  const QString name = viewport->PartName();
  if (!name.isEmpty()) openNow().ShowPartInPanels(name);
}

void MainWindow::PlaceViewButtons() {
  if (!viewport) return;
  // View buttons not made yet are placed as they are made.
  if (QWidget* buttons = toolRows().toolRow.Made() ? toolRows().toolRow->viewBox.data() : nullptr) {
    if (buttons->parentWidget() == viewport.data()) {
      const QSize hint = buttons->sizeHint();
      buttons->resize(hint);
      buttons->move((viewport->width() - hint.width()) / 2, viewport->height() - hint.height() - 12);
      buttons->raise();
    }
  }
  // The cube is placed even while the tool row has no view buttons.
  if (navCube) {
    navCube->move(viewport->width() - navCube->width() - 16, 16);
    navCube->raise();
    // The field legend starts below the cube, so the two never overlap.
    viewport->SetLegendTop(navCube->y() + navCube->height() + 14);
  }
}

QRect MainWindow::NavBarRect() const {
  const QWidget* buttons = toolRows().toolRow ? toolRows().toolRow->viewBox.data() : nullptr;
  return buttons ? buttons->geometry() : QRect();
}

QSize MainWindow::ViewportSize() const {
  return viewport ? viewport->size() : QSize(-1, -1);
}

void MainWindow::BuildHandOverlay() {
  if (!hand || !viewport || handOverlay) return;
  handOverlay = new HandOverlay(this, viewport);
  // Off until the person asks for it in the View menu.
  handOverlay->SetEnabled(assistActionsAction && assistActionsAction->isChecked());
  connect(hand, &ModelHand::Acted, this, [this](const HandAct& act) {
    if (handOverlay) handOverlay->Show(act);
    NoteHandStatus();
    if (!act.ok && !act.refused.isEmpty()) {
      Feedback::For(this)->Note(Feedback::Warning, act.refused, QString());
    }
  });
  connect(hand, &ModelHand::Acting, this, [this](bool acting) {
    if (history) history->by = ActorWhile(acting, hand->who);
  });
  connect(hand, &ModelHand::PeersChanged, this, [this] { NoteHandStatus(); });
  NoteHandStatus();
}

void MainWindow::NoteHandStatus() {
  // A page made later takes the line when it is made.
  AssistPage* page = assistSide().assistLater.page.Made();
  if (!hand || !page) return;
  page->NoteConnectedModel(ConnectionLine(hand->peers));
}

// The main toolbar's state as the window answers it: the tool in force, why a
// selection, a turn or a scale is not possible, the part in hand and what is selected.
// The queries change nothing.

#include "window/MainWindow.h"
#include "window/MoveFamily.h"

#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "window/PartSession.h"

namespace {

// A part counts as shown when the viewport lists any part.
bool ToolStatePartsShown(const ViewportWidget* view) { return view && !view->Parts().empty(); }

}  // namespace

QWidget* MainWindow::MoveFormOpen() const { return placing().moveForm.data(); }

// The order decides when several hold: with the Move form open and the rotate handle armed, the
// answer is Move. Without a viewport it is Select, even with the form open.
QString MainWindow::ToolNow() const {
  if (!viewport) return QStringLiteral("Select");
  // The tool is not stored: it is the viewport's armed handle, plus the Move form.
  if (placing().moveForm || viewport->MoveArmed()) return QStringLiteral("Move");
  if (viewport->RotateArmed()) return QStringLiteral("Rotate");
  if (viewport->ScaleArmed()) return QStringLiteral("Scale");
  return QStringLiteral("Select");
}

// Does not look at the selection itself and always returns a reason, so ask only once nothing is
// known to be selected.
QString MainWindow::WhyNothingSelected() const {
  if (ToolStatePartsShown(viewport)) return QStringLiteral("nothing is selected; click a part first, or choose one by name");
  return QStringLiteral("nothing is open in the viewport, so there is nothing to act on");
}

// Empty means a turn is possible. A lone part needs no selection: with SelectedPart() at -1, one
// part passes and two are refused.
QString MainWindow::WhyNoRotate() const {
  if (!ToolStatePartsShown(viewport)) return QStringLiteral("nothing is open in the viewport, so there is nothing to turn");
  if (viewport->SelectedPart() < 0 && viewport->Parts().size() > 1)
    return QStringLiteral("nothing is selected, so there is nothing to turn; click a part first");
  return QString();
}

// Empty means a scale is possible. The selection plays no role: two parts in view are refused even
// when one is selected, because LivePartInHand wants exactly one.
QString MainWindow::WhyNoScale() const {
  if (!ToolStatePartsShown(viewport)) return QStringLiteral("nothing is open in the viewport, so there is nothing to scale");
  if (LivePartInHand()) return QString();
  return QStringLiteral("Scale applies to editable parts only. Use Part > Editing > Open.");
}

// Needs a living session, a spec that is not empty and exactly one part in the viewport, all at
// once.
bool MainWindow::LivePartInHand() const {
  return session && session->alive && !partInHand.spec.isEmpty() && viewport && viewport->Parts().size() == 1;
}

// The address kept can name a node the spec no longer has, so it is looked up first. An address
// that is empty or finds nothing falls back to "solid", so the answer is never empty.
QString MainWindow::LiveTarget() const {
  const QString& address = partInHand.nodeAddress;
  if (!address.isEmpty() && !NodeAt(partInHand.spec, address).isEmpty()) return address;
  return QStringLiteral("solid");
}

QString MainWindow::CoordsNamed() const {
  if (!viewport) return QStringLiteral("World");
  switch (viewport->CoordsNow()) {
    case ViewportWidget::Coords::Local:
      return QStringLiteral("Local");
    case ViewportWidget::Coords::View:
      return QStringLiteral("View");
    case ViewportWidget::Coords::Pick:
      return QStringLiteral("Pick");
    default:
      return QStringLiteral("World");
  }
}

QString MainWindow::PivotNamed() const {
  if (!viewport) return QStringLiteral("Center");
  switch (viewport->PivotNow()) {
    case ViewportWidget::Pivot::Origin:
      return QStringLiteral("Origin");
    case ViewportWidget::Pivot::PickedPoint:
      return QStringLiteral("Picked Point");
    default:
      return QStringLiteral("Center");
  }
}

// Names match exactly, case included: "grid" answers false just as a Grid snap that is off does,
// so false does not tell an unknown kind from one switched off.
bool MainWindow::SnapKindOn(const QString& kind) const {
  if (kind == QLatin1String("Grid")) return placing().snapGrid;
  if (kind == QLatin1String("Vertex")) return placing().snapVertex;
  if (kind == QLatin1String("Edge Midpoint")) return placing().snapEdgeMidpoint;
  if (kind == QLatin1String("Face Centre")) return placing().snapFaceCentre;
  return false;
}

// Parts come first, then the face, then the node, each with its prefix: a selected part named
// Plate with face 3 lit gives "part:Plate", "face:3". Empty without a viewport.
QStringList MainWindow::SelectionMembers() const {
  QStringList members;
  if (!viewport) return members;
  for (int index : viewport->SelectedParts())
    members.append(QStringLiteral("part:%1").arg(viewport->PartNameAt(index)));
  if (viewport->LitFace() > 0) members.append(QStringLiteral("face:%1").arg(viewport->LitFace()));
  // Reads the subject as NoteSubjectNow last stored it, not worked out afresh, so the node entry
  // is only as current as that call.
  if (subjectNow.kind == SubjectKind::Body && !partInHand.nodeAddress.isEmpty())
    members.append(QStringLiteral("node:%1").arg(partInHand.nodeAddress));
  return members;
}

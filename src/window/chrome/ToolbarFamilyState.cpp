// The main toolbar's state as the window answers it: the tool in force, why a
// selection, a turn or a scale is not possible, the part in hand and what is selected.
// The queries change nothing.

#include "window/chrome/ToolbarFamily.h"

#include "window/PartOnSession.h"

#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "partfacts/PartSession.h"
#include "window/chrome/ToolbarContext.h"

#include <QJsonObject>
#include <QWidget>

namespace {

// A part counts as shown when the viewport lists any part.
bool ToolStatePartsShown(const ViewportWidget* view) { return view && !view->Parts().empty(); }

}  // namespace

QWidget* ToolbarFamily::MoveFormOpen() const { return window.MoveForm(); }

// The first match wins: an open Move form gives "Move" even while the rotate handle is armed.
// NoteMainToolbar compares these exact strings to set its check marks.
QString ToolbarFamily::ToolNow() const {
  const ViewportWidget* viewport = window.Viewport();
  if (!viewport) return QStringLiteral("Select");
  // The tool is not stored: it is the viewport's armed handle, plus the Move form.
  if (window.MoveForm() || viewport->MoveArmed()) return QStringLiteral("Move");
  if (viewport->RotateArmed()) return QStringLiteral("Rotate");
  if (viewport->ScaleArmed()) return QStringLiteral("Scale");
  return QStringLiteral("Select");
}

// Picks the wording only and doesn't test whether something is selected; the caller must have
// found that out. Both branches return text, so an empty result can't be used here as a sign that
// all is well.
QString ToolbarFamily::WhyNothingSelected() const {
  if (ToolStatePartsShown(window.Viewport())) return QStringLiteral("nothing is selected; click a part first, or choose one by name");
  return QStringLiteral("nothing is open in the viewport, so there is nothing to act on");
}

// Empty means a turn is possible. A single part needs no selection: one part with SelectedPart at
// -1 passes, two parts with -1 are refused. The first test also catches a null viewport, so the
// later calls can rely on it.
QString ToolbarFamily::WhyNoRotate() const {
  const ViewportWidget* viewport = window.Viewport();
  if (!ToolStatePartsShown(viewport)) return QStringLiteral("nothing is open in the viewport, so there is nothing to turn");
  if (viewport->SelectedPart() < 0 && viewport->Parts().size() > 1)
    return QStringLiteral("nothing is selected, so there is nothing to turn; click a part first");
  return QString();
}

// Empty means scaling is possible. The selection plays no part: what counts is a live part, so two
// placed parts are refused even with one of them selected.
QString ToolbarFamily::WhyNoScale() const {
  if (!ToolStatePartsShown(window.Viewport())) return QStringLiteral("nothing is open in the viewport, so there is nothing to scale");
  if (LivePartInHand()) return QString();
  return QStringLiteral("Scale applies to editable parts only. Use Part > Editing > Open.");
}

// Needs a living session, a non-empty spec and exactly one part in the viewport. Once a second
// part is listed this turns false, which greys Scale and the Faces, Edges and Vertices filters.
bool ToolbarFamily::LivePartInHand() const {
  const EngineSession* session = window.Session();
  const ViewportWidget* viewport = window.Viewport();
  return session && session->alive && !window.PartInHand().spec.isEmpty() && viewport &&
         viewport->Parts().size() == 1;
}

// The stored address is used only if the current spec still has a non-empty node there. An empty
// or stale address falls back to "solid", so the result is never empty.
QString ToolbarFamily::LiveTarget() const {
  const PartOnSession& partInHand = window.PartInHand();
  const QString& address = partInHand.nodeAddress;
  if (!address.isEmpty() && !NodeAt(partInHand.spec, address).isEmpty()) return address;
  return QStringLiteral("solid");
}

// World stands for a missing viewport and for any frame without its own case. The names double as
// button text and as the keys NoteMainToolbar checks against.
QString ToolbarFamily::CoordsNamed() const {
  const ViewportWidget* viewport = window.Viewport();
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

// Center is the fallback, as World is for the frames. "Picked Point" must stay as it is in the
// pivot table of NoteMainToolbar, or no pivot entry is checked for it.
QString ToolbarFamily::PivotNamed() const {
  const ViewportWidget* viewport = window.Viewport();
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

// Reads the kind's own flag without regard to snapsOn, so a kind keeps its setting while snapping
// as a whole is off. Unknown names give false.
bool ToolbarFamily::SnapKindOn(const QString& kind) const {
  if (kind == QLatin1String("Grid")) return snapGrid;
  if (kind == QLatin1String("Vertex")) return snapVertex;
  if (kind == QLatin1String("Edge Midpoint")) return snapEdgeMidpoint;
  if (kind == QLatin1String("Face Centre")) return snapFaceCentre;
  return false;
}

// Builds prefixed entries, parts first, then the lit face, then the node: a selected part named
// Plate and lit face 4 give "part:Plate" and "face:4". An empty list is what greys Create
// Selection Set.
QStringList ToolbarFamily::SelectionMembers() const {
  QStringList members;
  const ViewportWidget* viewport = window.Viewport();
  if (!viewport) return members;
  for (int index : viewport->SelectedParts())
    members.append(QStringLiteral("part:%1").arg(viewport->PartNameAt(index)));
  // Face numbers count from 1 here; zero or less adds no entry.
  if (viewport->LitFace() > 0) members.append(QStringLiteral("face:%1").arg(viewport->LitFace()));
  const QString& node = window.PartInHand().nodeAddress;
  // The node joins only while the body is the subject and an address is set, so no bare "node:"
  // entry can arise.
  if (window.BodyIsSubject() && !node.isEmpty()) members.append(QStringLiteral("node:%1").arg(node));
  return members;
}

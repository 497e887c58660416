// The window's selection filter and what it decides in the viewport (pick filter,
// scope, what a region takes, the tool row's filter button, result probing), the
// pick-mode keys, and region selection: arming a drag, its shape, window or crossing,
// and what a finished region of parts or edges took.

#include "window/part/SelectionFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include "commands/ToolRow.h"
#include "viewport/ViewportWidget.h"
#include "window/chrome/MainToolbar.h"
#include "window/modelling/MeasureContext.h"
#include "window/modelling/MeasureFamily.h"
#include "partfacts/PartSession.h"
#include "window/chrome/ToolbarFamily.h"

#include <QAction>
#include <QRect>

namespace {

// What one filter sets in the viewport and the tool row.
struct SelectionFilterRow {
  // Matched letter for letter by SelectionFilterRowOf; its lower-case form ends the action key
  // that SetSelectFilter asks for, so "Edges" leads to select.filter.edges.
  const char* name;
  ViewportWidget::PickFilter pick;
  ViewportWidget::Scope scope;
  // The value a change of filter sets. ArmRegionSelect sets the viewport's value anew when a
  // region is armed, because that choice also depends on whether a live part is in hand.
  int regionTakes;        // 0 faces, 1 parts, 2 edges
  const char* rowButton;  // the tool row's filter button that is down; empty for none
};

// What each of the eight filters decides in the viewport and the tool row.
const QList<SelectionFilterRow>& SelectionFilterTable() {
  using P = ViewportWidget::PickFilter;
  using S = ViewportWidget::Scope;
  // Built once, on the first call, and constant from then on, so the row pointers given out by
  // SelectionFilterRowOf stay good for the rest of the run.
  static const QList<SelectionFilterRow> rows{
      {"All", P::Any, S::All, 0, ""},
      {"Geometry", P::Any, S::Model, 0, ""},
      {"Faces", P::Face, S::Model, 0, "Face"},
      {"Edges", P::Edge, S::Model, 2, "Edge"},
      {"Vertices", P::Vertex, S::Model, 0, "Vertex"},
      {"Sketches", P::Any, S::Sketches, 0, ""},
      {"Parts", P::Body, S::Model, 1, "Body"},
      {"Results", P::Any, S::Results, 0, ""},
  };
  return rows;
}

// Null for a name that is not in the table, which SetSelectFilter turns into its refusal. The
// match is case-sensitive: "edges" finds nothing.
const SelectionFilterRow* SelectionFilterRowOf(const QString& name) {
  for (const SelectionFilterRow& row : SelectionFilterTable())
    if (name == QLatin1String(row.name)) return &row;
  return nullptr;
}

// The first word of the shape's label, in lower case; any unknown value is the rectangle.
QString SelectionShapeWord(int shape) {
  // The numbers follow the order of the names in SetRegionShapeNamed, where the index of a name
  // becomes the shape; a new shape has to take the same place in both.
  switch (shape) {
    case 1:
      return QStringLiteral("circle");
    case 2:
      return QStringLiteral("lasso");
    case 3:
      return QStringLiteral("paint");
    default:
      return QStringLiteral("rectangle");
  }
}

// The one argument that makes the ArmRegion service arm; any other text, or none, disarms.
const QString kSelectionOn = QStringLiteral("true");

}  // namespace

// Only a reference is kept, so the window has to outlive this object.
SelectionFamily::SelectionFamily(MeasureContext& window) : window(window) {}

SelectionFamily::~SelectionFamily() = default;

// Both refusals come before anything is set, so a false return leaves the filter, the viewport and
// the tool row's button as they were, with the cause in reason.
bool SelectionFamily::SetSelectFilter(const QString& name, QString& reason) {
  ViewportWidget* viewport = window.Viewport();
  const SelectionFilterRow* row = SelectionFilterRowOf(name);
  if (!row) {
    reason =
        QStringLiteral("%1 is not a filter. Filters: %2").arg(name, FilterNames().join(QStringLiteral(", ")));
    return false;
  }
  // The choices' availability must be current before it is read back.
  window.toolbar().NoteMainToolbar();
  // A filter without an action is let through; only an action that exists and is disabled refuses.
  if (QAction* choice = window.toolbar().ActionFor(QStringLiteral("select.filter.%1").arg(name.toLower()));
      choice && !choice->isEnabled()) {
    // The disabled action's status tip serves as the refusal text, and PickModeByKey passes it on
    // to the user.
    reason = choice->statusTip();
    window.toolbar().NoteMainToolbar();
    return false;
  }

  // Has to be read before the next line overwrites the filter, or leaving Results could not be
  // told from any other change and the field probe would stay on.
  const bool wasResults = window.toolbar().selectFilter == QLatin1String("Results");
  window.toolbar().selectFilter = name;
  if (viewport) {
    viewport->SetPickFilter(row->pick);
    viewport->SetScope(row->scope);
    viewport->regionTakes = row->regionTakes;
  }
  if (window.TheToolRow()) window.TheToolRow()->NoteFilter(QLatin1String(row->rowButton));
  if (viewport) {
    // The probe is switched only on entering or leaving Results; a change from Faces to Edges does
    // not touch it.
    if (name == QLatin1String("Results"))
      viewport->SetFieldProbe(true);
    else if (wasResults)
      viewport->SetFieldProbe(false);
  }
  window.ShowOnInfoLine(QStringLiteral("Selection Filter  %1").arg(name));
  window.toolbar().NoteMainToolbar();
  return true;
}

// An empty string means the key is no pick mode; PickModeByKey tests for just that.
QString SelectionFamily::PickModeOfKey(int key) {
  switch (key) {
    case 1:
      return QStringLiteral("Vertices");
    case 2:
      return QStringLiteral("Edges");
    case 3:
      return QStringLiteral("Faces");
    case 4:
      return QStringLiteral("Parts");
    default:
      return QString();
  }
}

// An unknown key only fills reason, while a filter that is refused is also said aloud, as "Edges
// (key 2): " and the cause.
bool SelectionFamily::PickModeByKey(int key, QString& reason) {
  const QString name = PickModeOfKey(key);
  if (name.isEmpty()) {
    reason = QStringLiteral("Key %1 is not a pick mode. Use 1 to 4: vertex, edge, face, body.").arg(key);
    return false;
  }
  if (SetSelectFilter(name, reason)) return true;
  window.SayEngine(QStringLiteral("%1 (key %2): %3").arg(name, QString::number(key), reason), true);
  return false;
}

void SelectionFamily::SetRegionCrossingOn(bool crossing) {
  if (window.Viewport()) window.Viewport()->SetRegionCrossing(crossing);
  window.ShowOnInfoLine(crossing ? QStringLiteral("Crossing  a region takes what it touches")
                                 : QStringLiteral("Window  a region takes what lies wholly inside it"));
  window.toolbar().NoteMainToolbar();
}

// Works out from the filter and the part in hand what a drag will take, then arms. If a region is
// armed already, ArmRegion returns at once and just the kind taken and the info line are renewed.
bool SelectionFamily::ArmRegionSelect(QString& reason) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || viewport->Parts().empty()) {
    reason = QStringLiteral("Nothing open in the viewport.");
    return false;
  }
  const QString& filter = window.toolbar().selectFilter;
  // A region can take faces, parts or edges and nothing else, so these three filters are refused
  // rather than armed for something they do not pick.
  if (filter == QLatin1String("Vertices") || filter == QLatin1String("Sketches") ||
      filter == QLatin1String("Results")) {
    reason = QStringLiteral(
                 "Region selects faces, edges or parts; the filter is %1. Choose All, Geometry, Faces, Edges "
                 "or Parts.")
                 .arg(filter);
    return false;
  }
  const bool inHand = window.toolbar().LivePartInHand();
  QString noun;
  if (filter == QLatin1String("Edges")) {
    // Edges do not fall back to parts as the face filters do: without a live part there is nothing
    // to take.
    if (!inHand) {
      reason = QStringLiteral("No part open. Open a part to select edges.");
      return false;
    }
    viewport->regionTakes = 2;
    noun = QStringLiteral("edges");
  } else if (inHand && filter != QLatin1String("Parts")) {
    viewport->regionTakes = 0;
    noun = QStringLiteral("faces");
  } else {
    // Reached with Parts, and also with All, Geometry or Faces when no live part is in hand. Faces
    // then arms with 1, although the filter table gives it 0.
    viewport->regionTakes = 1;
    noun = QStringLiteral("parts");
  }
  // Comes before the info line below because ArmRegion writes a fixed text about a rectangle and
  // faces; the later line names the real shape and kind.
  ArmRegion(true);
  window.ShowOnInfoLine(
      QStringLiteral("Region  %1  %2  drag over the %3 to take")
          .arg(SelectionShapeWord(viewport->regionShape),
               viewport->regionCrossing ? QStringLiteral("crossing") : QStringLiteral("window"), noun));
  window.toolbar().NoteMainToolbar();
  return true;
}

bool SelectionFamily::SetRegionShapeNamed(const QString& name, QString& reason) {
  static const QStringList shapes{QStringLiteral("Rectangle"), QStringLiteral("Circle"),
                                  QStringLiteral("Lasso"), QStringLiteral("Paint")};
  // The index is cast to RegionShape, so the order of the list is part of the code: "Lasso" is at
  // 2, which SelectionShapeWord reads as lasso.
  const qsizetype at = shapes.indexOf(name);
  if (at < 0) {
    reason = QStringLiteral("%1 is not a region shape. Use Rectangle, Circle, Lasso or Paint.").arg(name);
    return false;
  }
  // Set before arming, since ArmRegionSelect reads the shape back from the viewport for its info
  // line.
  if (window.Viewport()) window.Viewport()->SetRegionShape(RegionShape(int(at)));
  window.toolbar().NoteMainToolbar();
  if (regionArmed) return true;
  return ArmRegionSelect(reason);
}

void SelectionFamily::TookPartsRegion(const QList<int>& parts, const QRect&) {
  ViewportWidget* viewport = window.Viewport();
  const QStringList all = viewport ? viewport->PartNames() : QStringList();
  QStringList names;
  // An index outside the viewport's names is skipped, which also covers a missing viewport, where
  // the list of names is empty.
  for (int index : parts)
    if (index >= 0 && index < all.size()) names << all.at(index);
  if (!parts.isEmpty()) {
    window.ShowOnInfoLine(QStringLiteral("Region  %1 %2  %3")
                              .arg(QString::number(parts.size()),
                                   parts.size() == 1 ? QStringLiteral("part") : QStringLiteral("parts"),
                                   names.join(QStringLiteral(", "))));
  } else {
    const bool crossing = viewport && viewport->regionCrossing;
    window.SayEngine(crossing ? QStringLiteral("Region: no part touches the area drawn")
                              : QStringLiteral("Region: no part lies wholly inside the area drawn"),
                     true);
  }
  window.toolbar().NoteMainToolbar();
}

// Makes the region's edges the picked ones, replacing the earlier pick. With edges 4, 7 and 9,
// where 7 has no token, 4 and 9 are kept and 4 becomes pickedEdge.
void SelectionFamily::TookEdgesRegion(const QList<int>& edges, const QRect&) {
  ViewportWidget* viewport = window.Viewport();
  QList<int> kept;
  for (int edge : edges) {
    const PartSubshape* found = EdgeByIndex(window.Subshapes(), edge);
    if (found && !found->token.isEmpty()) kept << edge;
  }
  edgeNotNamed.clear();
  // The first edge kept stands in pickedEdge and again in pickedEdges; a region that kept none
  // leaves -1 and an empty list, so the earlier pick is dropped.
  pickedEdge = kept.isEmpty() ? -1 : kept.first();
  pickedEdges = kept;
  if (viewport) viewport->LightEdge(pickedEdge, pickedEdges);
  if (!kept.isEmpty()) {
    const int n = int(kept.size());
    statusNote = n == 1 ? QStringLiteral("Region  1 edge  a fillet here rounds this edge")
                        : QStringLiteral("Region  %1 edges  a fillet here rounds these %1 edges").arg(n);
    window.ShowOnInfoLine(statusNote);
  } else {
    const bool crossing = viewport && viewport->regionCrossing;
    window.SayEngine(crossing ? QStringLiteral("Region: no edge that can be picked touches the area drawn")
                              : QStringLiteral("Region: no edge that can be picked lies wholly inside the area drawn"),
                     true);
  }
  window.ShowHandInPanels();
  window.RefreshStatus();
}

void SelectionFamily::ArmRegion(bool on) {
  // Arming twice does nothing, and since the flag is set before the button and the viewport are
  // told, a call that comes back from either with the same value ends here.
  if (on == regionArmed) return;
  regionArmed = on;
  if (window.TheToolRow()) window.TheToolRow()->SetChecked(QStringLiteral("Region"), on);
  if (window.Viewport()) window.Viewport()->SetRegionArmed(on);
  if (on) {
    // The window's own mark, so that a window without a viewport stands Measure down too.
    if (window.measure().measureOn) window.measure().ArmMeasure(false);
    window.ShowOnInfoLine(QStringLiteral("Region  on  drag a rectangle over the faces to take"));
  } else {
    window.ShowOnInfoLine(QStringLiteral("Region  off"));
  }
}

// Meant to run once, with the viewport already there if it is to be connected: a second run would
// connect the signals again and handle each region twice.
void SelectionFamily::WireSelection() {
  ViewportWidget* viewport = window.Viewport();
  window.AddToolRowService(QStringLiteral("PickModeByKey"), [this](const QStringList& args, QString& why) {
    // Tells text that is no number from a number out of range: "x" or a missing argument is
    // refused here, while "0" is parsed and refused by PickModeByKey.
    bool number = false;
    const int key = args.value(0).toInt(&number);
    if (!number) {
      why = QStringLiteral("Key %1 is not a pick mode. Use 1 to 4: vertex, edge, face, body.")
                .arg(args.value(0));
      return false;
    }
    return PickModeByKey(key, why);
  });
  window.AddToolRowService(QStringLiteral("ArmRegion"), [this](const QStringList& args, QString&) {
    ArmRegion(args.value(0) == kSelectionOn);
    return true;
  });
  if (viewport) {
    connect(viewport, &ViewportWidget::PartsRegionPicked, this, &SelectionFamily::TookPartsRegion);
    connect(viewport, &ViewportWidget::EdgesRegionPicked, this, &SelectionFamily::TookEdgesRegion);
  }
}

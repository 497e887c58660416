// What is selected put into words, a part selected by its name, the pick filter
// pressed and read back by name, the mark of the present pick and the label of a
// region of faces.

#include "window/part/SelectionFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "project/OutlinerPanel.h"
#include "projectfiles/Project.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "common/DisplayNames.h"
#include "window/modelling/MeasureContext.h"
#include "window/modelling/MeasureFamily.h"
#include "window/part/FeatureWords.h"
#include "window/part/SelectionModel.h"
#include "window/PartOnSession.h"

#include <QFileInfo>
#include <QSize>

namespace {

// A piece of the sketch as the sketch panel names it.
QString SelectionSketchPiece(const SketchDoc& doc, int id) {
  for (const auto& [pieceId, label] : SketchPieceLabels(doc))
    if (pieceId == id) return label;
  return QString();
}

}  // namespace

QString SelectionFamily::SelectionNamed() const {
  ViewportWidget* viewport = window.Viewport();
  // A measurement's two picks are both lit, and both are what is selected.
  if (const QString pair = window.measure().PicksNamed(); !pair.isEmpty()) return pair;
  if (!viewport) return QString();
  // In a sketch what is picked is the sketch's own: the part under it is not selected.
  if (viewport->Sketching()) {
    const QList<int> picks = viewport->SketchPicksNow();
    if (picks.size() == 1) return SelectionSketchPiece(viewport->SketchNow(), picks.first());
    if (picks.size() > 1) return Count(picks.size(), QStringLiteral("piece"), QString());
  }
  // One picked edge has no reading of its own: the face or the part says more.
  if (pickedEdges.size() > 1 && pickedEdge > 0)
    return Count(pickedEdges.size(), QStringLiteral("edge"), QString());
  const QList<int> faces = viewport->PickedFaces();
  if (faces.size() > 1) return Count(faces.size(), QStringLiteral("face"), QString());
  // The faces a region took are lit as selected and named on the info line: the
  // readout counts the same faces, not the "-" of nothing picked beside them.
  if (const QList<int> region = viewport->RegionFaces(); !region.isEmpty() && faces.isEmpty()) {
    if (region.size() == 1) return QStringLiteral("Face %1").arg(region.first());
    return Count(region.size(), QStringLiteral("face"), QString());
  }
  if (const auto* tree = qobject_cast<const OutlinerPanel*>(window.Outliner())) {
    const qsizetype chosen = tree->ChosenAddresses().size();
    if (chosen > 1) return Count(chosen, QStringLiteral("item"), QString());
  }
  // One edge picked alone is what is selected: with no face lit and no part selected
  // the readout said "-" beside the edge lit and described in Properties.
  if (pickedEdge > 0 && pickedEdges.size() <= 1 && viewport->LitFace() <= 0 && viewport->SelectedPart() < 0)
    return QStringLiteral("Edge %1").arg(pickedEdge);
  // A feature chosen in the Model Tree is what is selected, by the name its row gives it;
  // its faces lit for it are not picks of their own, and a face picked before it is no
  // longer the selection: a face picked after it takes the window's selection back.
  const QList<SelectionRef> chosen = SelectionModel::For(&window.Host())->Selection();
  if (chosen.size() == 1 && chosen.first().kind == SelectionKind::TreeItem && !window.PartInHand().spec.isEmpty()) {
    const QString feature = FeatureNameAt(window.PartInHand().spec, chosen.first().name);
    if (!feature.isEmpty()) return feature;
  }
  if (viewport->LitFace() > 0) return QStringLiteral("Face %1").arg(viewport->LitFace());
  if (viewport->SelectedPart() < 0) return QString();
  const QString group = viewport->SelectedGroup();
  // The name as the tab and the tree give it, not one dressed up with capitals.
  return DisplayNames::Own(group.isEmpty() ? viewport->PartName() : group);
}

bool SelectionFamily::SelectPartNamed(const QString& name, QString& reason) {
  ViewportWidget* viewport = window.Viewport();
  const QString refused =
      QStringLiteral("nothing called %1 is in the viewport, so it could not be selected").arg(name);
  if (!viewport) {
    reason = refused;
    return false;
  }
  const int shown = viewport->IndexOfPart(name);
  if (shown >= 0) {
    viewport->SelectPart(shown);
    return true;
  }

  // A project item stands for the shown part whose file is the item's own, however
  // either path was written.
  QStringList shownPaths;
  for (int index = 0;; ++index) {
    const QString partName = viewport->PartNameAt(index);
    if (partName.isEmpty()) break;
    shownPaths << QFileInfo(partName).absoluteFilePath();
  }
  for (const ProjectItem& item : window.WorkingSet().items) {
    if (item.name != name) continue;
    for (const QString& file : {item.path, item.solid}) {
      if (file.isEmpty()) continue;
      const qsizetype found =
          shownPaths.indexOf(QFileInfo(window.WorkingSet().Resolve(file)).absoluteFilePath());
      if (found >= 0) {
        viewport->SelectPart(int(found));
        return true;
      }
    }
  }

  QList<int> members;
  const QStringList names = viewport->PartNames();
  const QString prefix = name + QLatin1Char('/');
  for (int index = 0; index < names.size(); ++index)
    if (names.at(index).startsWith(prefix)) members << index;
  if (!members.isEmpty()) {
    viewport->SelectGroup(name, members);
    return true;
  }
  reason = refused;
  return false;
}

bool SelectionFamily::UsePickFilter(const QString& name, QString& reason) {
  if (window.TheToolRow() && name == QLatin1String("Any")) {
    // No button bears Any: releasing the button that is down sends it.
    const QString down = window.TheToolRow()->FilterSaid();
    if (down != QLatin1String("Any")) window.TheToolRow()->PressView(down);
    return true;
  }
  if (window.TheToolRow() && window.TheToolRow()->PressView(name)) return true;
  reason = QStringLiteral("there is no view bar button called %1; the filter is Vertex, Edge, Face, Body")
               .arg(name);
  return false;
}

QString SelectionFamily::PickFilterSaid() const {
  return window.TheToolRow() ? window.TheToolRow()->FilterSaid() : QString();
}

QString SelectionFamily::PickMarkNow() const {
  return QStringLiteral("%1|%2").arg(QString::number(window.Viewport() ? window.Viewport()->LitFace() : -1),
                                     QString::number(pickedEdge));
}

QString SelectionFamily::RegionLabel(const QString& part, const QList<int>& faces, const QSize& region) {
  if (faces.isEmpty()) return QString();
  // Numbered as the view and Properties number faces ("Face 7"): "F7" is the engine's own
  // spelling, which reads to a person as a key or a code.
  QStringList names;
  for (int face : faces) names << QString::number(face);
  return QStringLiteral("%1 %2 of %3 (region %4 x %5 px)")
      .arg(faces.size() == 1 ? QStringLiteral("Face") : QStringLiteral("Faces"),
           names.join(QStringLiteral(", ")), part, QString::number(region.width()),
           QString::number(region.height()));
}

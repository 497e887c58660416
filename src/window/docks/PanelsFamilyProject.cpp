// The open project in the Properties: what the check against the disk found, where the
// project lives and who wrote it, its items with what produced them, and the parts a
// person moved away from where the solver put them.

#include "window/docks/PanelsFamily.h"

#include "window/docks/PanelsContext.h"
#include "window/documents/ProjectFamily.h"

#include "common/Figures.h"
#include "projectfiles/Project.h"
#include "window/docks/DetailRows.h"

#include <QFileInfo>
#include <QTreeWidget>

#include <cmath>

void PanelsFamily::ShowProjectInPanels(const QList<StaleNote>& notes, bool append) {
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree) return;
  // Raised while writing, so that the tree's edit handler takes none of these rows for
  // an edit of the person's (nor records one in a macro).
  bool& filling = window.FillingDetails();
  const bool was = filling;
  filling = true;
  if (!append) tree->clear();
  for (const StaleNote& note : notes) {
    QTreeWidgetItem* row =
        DetailRow(tree, note.gone ? QStringLiteral("missing") : QStringLiteral("Rebuilt since"), note.sentence);
    row->setToolTip(1, note.sentence);
    row->setForeground(1, note.gone ? DetailInk::Red() : DetailInk::Muted());
  }
  const Project& project = window.project().workingSet;
  const QString items = QString::number(project.items.size());
  ProjectRow(QStringLiteral("project"), QFileInfo(project.path).fileName());
  ProjectRow(QStringLiteral("location"), project.Directory());
  ProjectRow(QStringLiteral("written at"), WrittenAtInWords(project.writtenAt));
  ProjectRow(QStringLiteral("written by"), WriterInWords(project.writtenBy));
  ProjectRow(QStringLiteral("items"), items);
  // No note from the open's check against the disk: every item is there as the project
  // was last saved.
  if (notes.isEmpty() && !project.items.isEmpty())
    ProjectRow(QStringLiteral("checked"),
               project.items.size() == 1
                   ? QStringLiteral("The item is on disk, unchanged since the project was saved")
                   : QStringLiteral("All %1 items are on disk, unchanged since the project was saved").arg(items));
  for (const ProjectItem& item : project.items) {
    // An item kept because the person opened its file was made by no verb of this
    // project: the row says the act, not a maker called "Opened".
    const QString made = item.producedBy == QLatin1String("opened")
                             ? QStringLiteral("opened from its file")
                             : QStringLiteral("made by %1").arg(item.producedBy.isEmpty()
                                                                    ? QStringLiteral("Kesk")
                                                                    : ProducedInWords(item.producedBy));
    QTreeWidgetItem* row =
        DetailRow(tree, item.name, QStringLiteral("%1, %2, %3").arg(KindInWords(item.kind), item.path, made));
    row->setToolTip(1, item.engine.isEmpty() ? QStringLiteral("No solver recorded for this item")
                                             : QStringLiteral("Solver: %1").arg(item.engine));
  }
  const QString mm = QStringLiteral("mm");
  const QString comma = QStringLiteral(", ");
  for (const PlacedPart& placed : project.placements) {
    const Vec3& at = placed.atMm;
    const Vec3& solver = placed.solverAtMm;
    const double dx = double(at.x) - double(solver.x);
    const double dy = double(at.y) - double(solver.y);
    const double dz = double(at.z) - double(solver.z);
    const QString moved = FigureAt(std::sqrt(dx * dx + dy * dy + dz * dz), mm, 1, Figures::Zeros::Keep);
    QTreeWidgetItem* row = DetailRow(
        tree, QStringLiteral("Moved manually"),
        QStringLiteral("%1   at %2   solver %3   moved %4")
            .arg(placed.part,
                 FigureJoined3(at.x, at.y, at.z, comma, mm, 1, Figures::Zeros::Keep),
                 FigureJoined3(solver.x, solver.y, solver.z, comma, mm, 1, Figures::Zeros::Keep), moved));
    const QString tip = QStringLiteral("%1 sits where a person put it, %2 from where the solver put it")
                            .arg(placed.part, moved);
    row->setToolTip(0, tip);
    row->setToolTip(1, tip);
  }
  filling = was;
}

#pragma once

// Folding dock panels: a folded panel keeps only its title bar, panels tabbed together
// fold together, and a left or right column whose shown panels are all folded lies down
// as narrow vertical strips. The fold state is kept on the panel and in the layout
// settings under "Panels/<object name>/folded".

class QDockWidget;

namespace PanelFold {

// Folds or unfolds the panel and the panels tabbed with it, writes their settings,
// decides the columns again and gives the column its width.
void SetFolded(QDockWidget* dock, bool fold);
// False for a null panel and for one never folded.
bool Folded(const QDockWidget* dock);
// Stands up the bars of panels outside the side columns, then decides the left and the
// right column of the panel's main window again.
void Resettle(QDockWidget* dock);

}  // namespace PanelFold

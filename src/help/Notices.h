#pragma once

// Two windows opened from the Help menu: where each outside program the workbench
// depends on comes from and who decided it (the Engines window), and the notices of
// other makers' software as the installed engine prints them.

class QWidget;

// Builds, fills and shows a new Engines window over parent and returns it. It is a
// snapshot: nothing in it updates afterwards. With forEvidence the kernel's name and
// the command line, folder and pointed kernel are shown through PathForEvidence.
QWidget* ShowSeamsWindow(QWidget* parent, bool forEvidence);

// Builds and shows a new notices window over parent, starts the engine's "notices"
// and returns at once; the text arrives later. Closing the window ends the run.
QWidget* ShowNoticesWindow(QWidget* parent);

namespace Notices::Internal {
// How long the notices may take, in ms (30 s by default); 0 puts the default back.
void SetWaitMs(int ms);
}  // namespace Notices::Internal

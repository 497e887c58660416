#pragma once

// What follows the document tab in front whenever it changes, so that what a tab shows
// stays its own: the scan panel over the viewport, the subjects of the render and mesh
// panels, and the toolpath of a CAM dock that is closed.

class MainWindow;
class QString;

// The file that holds the part in front as a render draws it: the solid open in front
// when a render can draw that, else the front document's own file (a spec, a mesh, an
// assembly record); empty with Home in front.
QString FileOfThePartInFront(const MainWindow& window);

// Brings the panels that follow the document in front up to the tab now in front.
void FollowTheTabInFront(MainWindow& window);

// Shows a milling job's record in the document in front as the job itself: the part it
// mills drawn from its mesh in the project, the part open in the CAM workspace and the
// posted program with its toolpath. Nothing is run. False with why when the record or
// its program does not read.
bool ShowCamJob(MainWindow& window, const QString& record, QString& why);

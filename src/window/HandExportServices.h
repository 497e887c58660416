#pragma once

class MainWindow;

// Registers the tool row's services of the hand-made part's export: "HandPartUnexported"
// (true while a part made by hand on a live session has edits no STEP file holds yet)
// and "ExportHandPart" (exports it, then runs the window's afterHandExport), which the
// study workspaces' commands use so that a study opens on the part as it stands.
void WireHandExportServices(MainWindow& window);

// The STEP file last exported from the part in hand while it still holds that part: it
// exists, its stamp is the one taken at the export and the spec is the one exported;
// empty otherwise.
QString HandExportCurrent(const MainWindow& window);

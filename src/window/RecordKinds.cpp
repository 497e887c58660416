/*
 * Holds the one table that ties a record's suffix to its wording and to the MainWindow method that
 * opens it, and derives from it the plain list other panels get. Both functions read the same
 * rows, so a kind added to the table appears in both, in the same order.
 */
#include "window/RecordKinds.h"

#include "window/MainWindow.h"

// The table is a function-local static, built on the first call and kept until the program ends,
// so the returned reference may be held. In a row without an opener the last three columns are
// null together. A new kind with an opener belongs before those rows, since the kinds that open
// are promised to come first.
const QList<RecordDoor>& RecordDoorTable() {
  // Latin-1 texts. The last column names the page a kind shows on; an opener whose
  // page has not joined the window refuses in words under the row's title.
  static const QList<RecordDoor> kDoors{
      {"cadthermal", "a thermal record", &MainWindow::OpenThermalRecordFile, "Opening thermal results",
       "The thermal sheet"},
      {"cadroute", "a route record", &MainWindow::OpenRouteRecordFile, "Opening route results",
       "The route sheet"},
      {"physics", "a physics record", &MainWindow::OpenPhysicsRecordFile, "Opening physics results", "The physics sheet"},
      {"cadasm", "an assembly record", &MainWindow::OpenAssemblyRecordFile, "Opening assembly results",
       "The assembly sheet"},
      {"ruzezidora", "a measure record", &MainWindow::OpenMeasureRecordFile, "Opening measurement", "The measurement sheet"},
      {"cadstress", "a stress record", &MainWindow::OpenStudyRecordFile, "Opening stress results", "The stress sheet"},
      {"videostill", "a video still record", &MainWindow::OpenVideoStillRecordFile, "Opening still", "The still sheet"},
      {"videocut", "a video cut record", &MainWindow::OpenVideoCutRecordFile, "Opening cut", "The cut sheet"},
      {"partbuild", "a parts build record", &MainWindow::OpenPartBuildRecordFile, "Opening part results", "The parts build sheet"},
      {"cadcam", "a milling record", &MainWindow::OpenCadCamRecordFile, "Opening milling results", "The milling sheet"},
      {"cadsurface", "a surface record", &MainWindow::OpenCadSurfaceRecordFile, "Opening surface results", "The surface sheet"},
      {"caddraft", "a draft record", &MainWindow::OpenCadDraftRecordFile, "Opening layout", "The draft layout sheet"},
      {"caddrawsheet", "a drawing sheet record", &MainWindow::OpenDrawingSheetRecordFile, "Opening drawing", "The drawing sheet page"},
      {"cadsheetmetal", "a sheet metal record", &MainWindow::OpenSheetMetalRecordFile, "Opening sheet metal results",
       "The sheet metal page"},
      {"sweep", "a sweep record", &MainWindow::OpenSweepRecordFile, "Opening sweep results", "The sweep sheet"},
      {"cadbuild", "a build record", &MainWindow::OpenCadBuildRecordFile, "Opening build results", "The build page"},
      {"cadsensitivity", "a sensitivity record", &MainWindow::OpenSensitivityRecordFile, "Opening sensitivity results",
       "The sensitivity page"},
      {"cadsection", "a section record", &MainWindow::OpenCadSectionRecordFile, "Opening section", "The section page"},
      {"cadpattern", "a pattern record", nullptr, nullptr, nullptr},
      {"caddraw", "a drawing record", nullptr, nullptr, nullptr},
  };
  return kDoors;
}

// Builds a new list on each call, so a caller may change its copy. Whether a kind opens is read
// from the title and not from the method pointer, so a row must set both or neither: cadthermal
// gives true, cadpattern gives false. The texts are read as Latin-1, so a character outside that
// set would come out garbled.
QList<RecordKindWords> RecordKindTable() {
  QList<RecordKindWords> kinds;
  for (const RecordDoor& door : RecordDoorTable())
    kinds.append({QString::fromLatin1(door.suffix), QString::fromLatin1(door.phrase), door.title != nullptr});
  return kinds;
}

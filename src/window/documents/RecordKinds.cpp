/*
 * Keeps one fixed table that ties a record file's suffix to its wording, its opener and its page,
 * and derives from it a plainer list without openers. Both functions read the same rows, so a kind
 * added or moved in the table changes the derived list too, in the same order. The openers are
 * member pointers, so a caller needs a RecordOpenersFamily object to call one through, and must
 * test it for null first.
 */
#include "window/documents/RecordKinds.h"

#include "window/documents/RecordOpenersFamily.h"

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and later calls cost nothing. The titles repeat headings that openers such as
// OpenMeasureRecordFile spell out themselves: rewording one here leaves the other as it was.
const QList<RecordDoor>& RecordDoorTable() {
  // Latin-1 texts. The last column names the page a kind shows on; an opener whose
  // page has not joined the window refuses in words under the row's title.
  static const QList<RecordDoor> kDoors{
      {"cadthermal", "a thermal record", &RecordOpenersFamily::OpenThermalRecordFile, "Opening thermal results",
       "The thermal sheet"},
      {"cadroute", "a route record", &RecordOpenersFamily::OpenRouteRecordFile, "Opening route results",
       "The route sheet"},
      {"physics", "a physics record", &RecordOpenersFamily::OpenPhysicsRecordFile, "Opening physics results", "The physics sheet"},
      {"cadasm", "an assembly record", &RecordOpenersFamily::OpenAssemblyRecordFile, "Opening assembly results",
       "The assembly sheet"},
      {"ruzezidora", "a measure record", &RecordOpenersFamily::OpenMeasureRecordFile, "Opening measurement", "The measurement sheet"},
      {"cadstress", "a stress record", &RecordOpenersFamily::OpenStudyRecordFile, "Opening stress results", "The stress sheet"},
      {"videostill", "a video still record", &RecordOpenersFamily::OpenVideoStillRecordFile, "Opening still", "The still sheet"},
      {"videocut", "a video cut record", &RecordOpenersFamily::OpenVideoCutRecordFile, "Opening cut", "The cut sheet"},
      {"partbuild", "a parts build record", &RecordOpenersFamily::OpenPartBuildRecordFile, "Opening part results", "The parts build sheet"},
      {"cadcam", "a milling record", &RecordOpenersFamily::OpenCadCamRecordFile, "Opening milling results", "The milling sheet"},
      {"cadsurface", "a surface record", &RecordOpenersFamily::OpenCadSurfaceRecordFile, "Opening surface results", "The surface sheet"},
      {"caddraft", "a draft record", &RecordOpenersFamily::OpenCadDraftRecordFile, "Opening layout", "The draft layout sheet"},
      {"caddrawsheet", "a drawing sheet record", &RecordOpenersFamily::OpenDrawingSheetRecordFile, "Opening drawing", "The drawing sheet page"},
      {"cadsheetmetal", "a sheet metal record", &RecordOpenersFamily::OpenSheetMetalRecordFile, "Opening sheet metal results",
       "The sheet metal page"},
      {"sweep", "a sweep record", &RecordOpenersFamily::OpenSweepRecordFile, "Opening sweep results", "The sweep sheet"},
      {"cadbuild", "a build record", &RecordOpenersFamily::OpenCadBuildRecordFile, "Opening build results", "The build page"},
      {"cadsensitivity", "a sensitivity record", &RecordOpenersFamily::OpenSensitivityRecordFile, "Opening sensitivity results",
       "The sensitivity page"},
      {"cadsection", "a section record", &RecordOpenersFamily::OpenCadSectionRecordFile, "Opening section", "The section page"},
      {"cadpattern", "a pattern record", nullptr, nullptr, nullptr},
      {"caddraw", "a drawing record", nullptr, nullptr, nullptr},
  };
  return kDoors;
}

// Makes a fresh list of converted strings at each call, so a caller may change or keep its own
// without touching the table.
QList<RecordKindWords> RecordKindTable() {
  QList<RecordKindWords> kinds;
  // The flag follows the title, not the opener: "cadsection" gives true and "cadpattern" false,
  // while a row with a title and a null opener would still give true.
  for (const RecordDoor& door : RecordDoorTable())
    kinds.append({QString::fromLatin1(door.suffix), QString::fromLatin1(door.phrase), door.title != nullptr});
  return kinds;
}

#include "window/RecordKinds.h"

#include "window/MainWindow.h"

const QList<RecordDoor>& RecordDoorTable() {
  // Latin-1 texts. The last column names the page a kind shows on; a row whose opener
  // is none waits for that page and refuses in words until it joins the window.
  static const QList<RecordDoor> kDoors{
      {"cadthermal", "a thermal record", &MainWindow::OpenThermalRecordFile, "Opening thermal results",
       "The thermal sheet"},
      {"cadroute", "a route record", &MainWindow::OpenRouteRecordFile, "Opening route results",
       "The route sheet"},
      {"physics", "a physics record", nullptr, "Opening physics results", "The physics sheet"},
      {"cadasm", "an assembly record", &MainWindow::OpenAssemblyRecordFile, "Opening assembly results",
       "The assembly sheet"},
      {"ruzezidora", "a measure record", nullptr, "Opening measurement", "The measurement sheet"},
      {"cadstress", "a stress record", nullptr, "Opening stress results", "The stress sheet"},
      {"videostill", "a video still record", nullptr, "Opening still", "The still sheet"},
      {"videocut", "a video cut record", nullptr, "Opening cut", "The cut sheet"},
      {"partbuild", "a parts build record", nullptr, "Opening part results", "The parts build sheet"},
      {"cadcam", "a milling record", nullptr, "Opening milling results", "The milling sheet"},
      {"cadsurface", "a surface record", nullptr, "Opening surface results", "The surface sheet"},
      {"caddraft", "a draft record", nullptr, "Opening layout", "The draft layout sheet"},
      {"caddrawsheet", "a drawing sheet record", nullptr, "Opening drawing", "The drawing sheet page"},
      {"cadsheetmetal", "a sheet metal record", nullptr, "Opening sheet metal results",
       "The sheet metal page"},
      {"sweep", "a sweep record", nullptr, "Opening sweep results", "The sweep sheet"},
      {"cadbuild", "a build record", nullptr, "Opening build results", "The build page"},
      {"cadsensitivity", "a sensitivity record", nullptr, "Opening sensitivity results",
       "The sensitivity page"},
      {"cadsection", "a section record", nullptr, "Opening section", "The section page"},
      {"cadpattern", "a pattern record", nullptr, nullptr, nullptr},
      {"caddraw", "a drawing record", nullptr, nullptr, nullptr},
  };
  return kDoors;
}

QList<RecordKindWords> RecordKindTable() {
  QList<RecordKindWords> kinds;
  for (const RecordDoor& door : RecordDoorTable())
    kinds.append({QString::fromLatin1(door.suffix), QString::fromLatin1(door.phrase), door.title != nullptr});
  return kinds;
}

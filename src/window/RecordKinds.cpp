#include "window/RecordKinds.h"

QList<RecordKindWords> RecordKindTable() {
  static const struct {
    const char* suffix;
    const char* phrase;
  } kDoors[] = {
      {"cadthermal", "a thermal record"},
      {"cadroute", "a route record"},
      {"physics", "a physics record"},
      {"cadasm", "an assembly record"},
      {"ruzezidora", "a measure record"},
      {"cadstress", "a stress record"},
      {"videostill", "a video still record"},
      {"videocut", "a video cut record"},
      {"partbuild", "a parts build record"},
      {"cadcam", "a milling record"},
      {"cadsurface", "a surface record"},
      {"caddraft", "a draft record"},
      {"caddrawsheet", "a drawing sheet record"},
      {"cadsheetmetal", "a sheet metal record"},
      {"sweep", "a sweep record"},
      {"cadbuild", "a build record"},
      {"cadsensitivity", "a sensitivity record"},
      {"cadsection", "a section record"},
      {"cadpattern", "a pattern record"},
      {"caddraw", "a drawing record"},
  };
  QList<RecordKindWords> kinds;
  int row = 0;
  for (const auto& door : kDoors) {
    ++row;
    kinds.append({QString::fromLatin1(door.suffix), QString::fromLatin1(door.phrase), row <= 18});
  }
  return kinds;
}

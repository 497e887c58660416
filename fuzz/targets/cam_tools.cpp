// The tool table as read from a part's folder: any JSON text either gives tools that
// lie inside every range and read back unchanged once written, or one sentence and the
// caller's table as it was.

#include "FuzzTarget.h"
#include "records/CamJob.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

// Feeds arbitrary bytes, parsed as JSON, to the tool reader and checks whichever way it ends. A
// refusal ends the run early. An accepted table is checked tool by tool, then for its next free
// number, then through a write and second read.
KESK_FUZZ_TARGET(cam_tools) {
  // Bytes that are not a JSON object reach the reader as an empty object.
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();
  // Starting from a filled table lets a refusal that cleared or half replaced it show below.
  QList<Cam::Tool> tools = Cam::StarterTools();
  QString why;
  if (!Cam::ToolsFromJson(json, tools, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && tools.size() == 3 && tools.at(2).kind == Cam::ToolKind::Drill);
    return;
  }
  KESK_FUZZ_EXPECT(why.isEmpty());
  for (const Cam::Tool& t : tools) {
    KESK_FUZZ_EXPECT(t.number >= 1 && t.number <= 999 && t.flutes >= 1 && t.flutes <= 32);
    KESK_FUZZ_EXPECT(t.diameterMm >= 0.1 && t.diameterMm <= 200);
    KESK_FUZZ_EXPECT(t.feedMmPerMin >= 1 && t.feedMmPerMin <= 100000);
    KESK_FUZZ_EXPECT(t.plungeMmPerMin >= 1 && t.plungeMmPerMin <= 100000);
    KESK_FUZZ_EXPECT(t.spindleRpm >= 1 && t.spindleRpm <= 200000);
    KESK_FUZZ_EXPECT(!Cam::KindName(t.kind).isEmpty());
    KESK_FUZZ_EXPECT(Cam::ToolLabel(t).startsWith(QLatin1Char('T')));
    KESK_FUZZ_EXPECT(Cam::ChipLoadMm(t) > 0 && std::isfinite(Cam::SurfaceSpeedMPerMin(t)));
  }
  const int next = Cam::NextToolNumber(tools);
  // Among n + 1 candidates one is always free: tools 1, 2 and 4 leave 3, within the bound of 4.
  KESK_FUZZ_EXPECT(next >= 1 && next <= tools.size() + 1);
  for (const Cam::Tool& t : tools) KESK_FUZZ_EXPECT(t.number != next);
  QList<Cam::Tool> again;
  KESK_FUZZ_EXPECT(Cam::ToolsFromJson(Cam::ToolsToJson(tools), again, why) && again.size() == tools.size());
  for (qsizetype i = 0; i < tools.size(); ++i) {
    const Cam::Tool& a = tools.at(i);
    const Cam::Tool& b = again.at(i);
    // Doubles are compared exactly, so a writer that rounded them would fail here.
    KESK_FUZZ_EXPECT(a.number == b.number && a.kind == b.kind && a.diameterMm == b.diameterMm &&
                     a.flutes == b.flutes && a.feedMmPerMin == b.feedMmPerMin &&
                     a.plungeMmPerMin == b.plungeMmPerMin && a.spindleRpm == b.spindleRpm);
  }
}

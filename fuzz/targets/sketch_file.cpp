// SketchFromJson on any JSON text (a sketch file may come from any folder). What it
// reads must write back to the same sketch, and the views drawn from a sketch must
// take whatever geometry a file can hold.

#include "FuzzTarget.h"
#include "projectfiles/Sketch.h"
#include "projectfiles/SketchFile.h"

#include <QByteArray>
#include <QJsonDocument>

KESK_FUZZ_TARGET(sketch_file) {
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  SketchDoc sketch;
  sketch.AddLine({1, 2}, {3, 4});
  const SketchDoc before = sketch;
  QString name;
  SketchSolid solid;
  QString why;
  if (!SketchFromJson(document.object(), sketch, name, solid, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty());
    KESK_FUZZ_EXPECT(sketch.entities == before.entities && sketch.nextId == before.nextId);
    return;
  }
  KESK_FUZZ_EXPECT(!name.isEmpty() && !sketch.entities.empty());
  for (const SketchEntity& e : sketch.entities) KESK_FUZZ_EXPECT(e.id < sketch.nextId || e.id == INT32_MAX);

  // Written and read again, the sketch comes back as it was (names all or none).
  const QJsonObject written =
      QJsonDocument::fromJson(QJsonDocument(SketchToJson(sketch, name, solid)).toJson()).object();
  SketchDoc again;
  QString nameAgain;
  SketchSolid solidAgain;
  KESK_FUZZ_EXPECT(SketchFromJson(written, again, nameAgain, solidAgain, why));
  KESK_FUZZ_EXPECT(nameAgain == name && again.plane == sketch.plane && again.entities == sketch.entities);
  KESK_FUZZ_EXPECT(again.constraints.size() == sketch.constraints.size());
  bool allNamed = true;
  for (const SketchConstraint& c : sketch.constraints) allNamed = allNamed && !c.name.empty();
  for (size_t i = 0; i < sketch.constraints.size(); ++i) {
    SketchConstraint expected = sketch.constraints[i];
    if (!allNamed) expected.name.clear();
    KESK_FUZZ_EXPECT(again.constraints[i] == expected);
  }
  KESK_FUZZ_EXPECT(solidAgain.pad == solid.pad && (!solid.pad || solidAgain.heightMm == solid.heightMm));

  const SketchChain chain = SketchChainOf(sketch);
  KESK_FUZZ_EXPECT(chain.reached <= chain.lines && chain.outline.size() <= size_t(chain.lines) + 1);
  for (const SketchGlyph& glyph : SketchGlyphsOf(sketch))
    KESK_FUZZ_EXPECT(glyph.constraint >= 0 && size_t(glyph.constraint) < sketch.constraints.size());
  SketchSnapWants wants;
  wants.endpoints = wants.midpoints = wants.centres = wants.intersections = wants.onEdge = wants.tangent = true;
  wants.perpendicular = wants.alignment = true;
  wants.gridMm = 5;
  const SketchPointMm previous{1, 1};
  SketchSnapAt(sketch, {3, 4}, 2, wants, &previous);
  int id = 0;
  sketch.NearestEntity({0, 0}, 5, id);
}

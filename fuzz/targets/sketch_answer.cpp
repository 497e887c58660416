// The sketch verb's record and the sketch session's live state, read from any JSON
// text, and handed to a sketch as a solve's answer is.

#include "FuzzTarget.h"
#include "projectfiles/Sketch.h"
#include "projectfiles/SketchFile.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

// Reads one object twice, as a record and then as live state, with fresh outputs each round so
// that nothing carries over. A refusal moves on to the next form instead of ending the run.
KESK_FUZZ_TARGET(sketch_answer) {
  const QJsonObject object =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))).object();
  for (const bool record : {true, false}) {
    SketchSolution solution;
    std::vector<SketchEntity> entities;
    // The list starts filled so that a refusal that clears it or adds to it is noticed.
    std::vector<std::string> names{"before"};
    QString why;
    const bool read = record ? SketchRecordRead(object, solution, entities, names, why)
                             : SketchLiveStateRead(object, solution, entities, names, why);
    if (!read) {
      KESK_FUZZ_EXPECT(!why.isEmpty());
      KESK_FUZZ_EXPECT(names.size() == 1 && names[0] == "before");
      continue;
    }
    KESK_FUZZ_EXPECT(solution.answered);
    const QJsonArray geometry = object.value(record ? "geometry" : "entities").toArray();
    const QJsonArray states = object.value(record ? "states" : "constraints").toArray();
    // Geometry may yield fewer entities than it has entries, but names must match the states one
    // for one.
    KESK_FUZZ_EXPECT(entities.size() <= size_t(geometry.size()));
    KESK_FUZZ_EXPECT(names.size() == size_t(states.size()));

    SketchDoc sketch;
    sketch.AddLine({0, 0}, {1, 0});
    sketch.AddCircle({0, 0}, 1, false);
    sketch.AddArc({0, 0}, 1, 0, 90);
    int missing = -1;
    const int taken = sketch.TakeSolvedGeometry(entities, missing);
    // The sketch holds three entities, so two taken means one missing. Had missing stayed at -1,
    // three taken would give 2 and fail.
    KESK_FUZZ_EXPECT(taken + missing == 3);
    sketch.TakeConstraintNames(names);
    SketchChainOf(sketch);
    SketchGlyphsOf(sketch);
  }
}

#pragma once

// The shape tools: one finished stroke becomes the entities of a shape and the ties
// that hold it in that shape, added to the sketch at once, or a refusal in one
// sentence that adds nothing. Lines and circles are added by the viewport directly.

#include "projectfiles/Sketch.h"

#include <string>
#include <vector>

struct SketchShapeMade {
  std::vector<int32_t> entities;
  int32_t ties = 0;
  int32_t startEntity = 0;
  SketchAt startAt = SketchAt::Whole;
  int32_t endEntity = 0;
  SketchAt endAt = SketchAt::Whole;
  bool startIsLineEnd = false;
  bool endIsLineEnd = false;
  double areaMm2 = 0;
  double lengthMm = 0;
  int32_t extra = 0;
  std::string note;
};

bool SketchArcThroughThree(SketchDoc& doc, const SketchPointMm& first, const SketchPointMm& through,
                           const SketchPointMm& last, SketchShapeMade& made, std::string& reason);
bool SketchArcFromCentre(SketchDoc& doc, const SketchPointMm& centre, const SketchPointMm& start,
                         const SketchPointMm& toward, SketchShapeMade& made, std::string& reason);
bool SketchRectangle(SketchDoc& doc, const SketchPointMm& corner, const SketchPointMm& opposite, SketchShapeMade& made,
                     std::string& reason);
bool SketchSlot(SketchDoc& doc, const SketchPointMm& centre1, const SketchPointMm& centre2, double radiusMm,
                SketchShapeMade& made, std::string& reason);
bool SketchTangentArc(SketchDoc& doc, const SketchRef& start, const SketchPointMm& end, SketchShapeMade& made,
                      std::string& reason);
bool SketchPolygon(SketchDoc& doc, const SketchPointMm& centre, const SketchPointMm& pointer, int sides,
                   SketchShapeMade& made, std::string& reason, bool aroundCircle);

const char* SketchToolName(SketchTool tool);
bool SketchToolNamed(const std::string& text, SketchTool& tool);

#pragma once

// What the viewport shows and what the person is doing in it, as the model's hand
// reads it before it points, clicks or drags: a plain view of the viewport's and the
// window's state, and the JSON object made from it. Reading changes nothing.

#include "projectfiles/Sketch.h"
#include "partfacts/PartSession.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// The sketch open in the viewport, as far as the hand reads it.
struct HandSketchView {
  bool open = false;
  SketchDoc doc;
  std::vector<int> picks;        // the picked entities, in pick order
  SketchSnapHit snap;            // the snap under the pointer
  SketchTool tool = SketchTool::None;
  int placesTaken = 0;           // points clicked so far by a three-click arc tool
  QStringList glyphs;            // the constraint marks drawn in the last frame
  QList<int> marksPicked;        // constraint indices of the picked marks
  QString typed;                 // the typed-value fields
};

struct HandViewportView {
  int preselectedFace = -1;
  int preselectedEdge = -1;
  int litFace = -1;
  int pickedEdge = -1;
  qint64 triangles = 0;
  int parts = 0;
  bool dragging = false;
  bool regionArmed = false;
  QRect regionRect;
  QList<int> regionFaces;
  QString regionGround;
  QJsonObject regionRecord;
  QString nodeAddress;
  QList<int> nodeFaces;
  QString nodeSaid;
  bool nodeWaiting = false;
  HandSketchView sketch;
};

// A face or edge for the hand: null for none, else its index, geometry, size, centre
// and token, with its axis and radius when it has them.
QJsonValue SubshapeForHand(const PartSubshape* subshape);

// The state object; faces and edges are looked up in the subshapes the part session
// named, and an index it did not name reads as null.
QJsonObject HandStateOf(const HandViewportView& view, const QList<PartSubshape>& subshapes);

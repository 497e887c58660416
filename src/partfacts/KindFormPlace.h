#pragma once

#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>

// The setting in which a kind form is opened, and what the part in hand offers it.
// A plain value: the form keeps its own copy, and only that copy changes after the
// form is built (a pick in the viewport while the form is open).
struct KindFormPlace {
  // 32-bit, so that the value travels unchanged through settings and the hand.
  enum Mode : qint32 {
    Any = 0,      // the New Part dialog: any kind the window can show
    NewBody = 1,  // a body standing on its own beside the part in hand
    Feature = 2,  // a feature put on the part in hand
  };

  KindFormPlace();
  KindFormPlace(const KindFormPlace& other);
  KindFormPlace& operator=(const KindFormPlace& other);
  ~KindFormPlace();

  Mode mode = Any;
  QString whereNewThingsGo;
  QJsonObject spec;
  QList<PartSubshape> subshapes;
  QString pickedFace;  // empty, or a face token; a form's own copy keeps any token picked into it
  QString pickedEdge;
  bool hasPlane = false;  // implies pickedFace is not empty
  std::array<double, 3> planeCentreMm{0, 0, 0};
  std::array<double, 3> planeAxis{0, 0, 1};
  QJsonArray parameters;
  bool hasPick = false;
  std::array<double, 3> pickMm{0, 0, 0};
};

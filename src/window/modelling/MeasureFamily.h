#pragma once

// Clicks on the part in hand as edge picks and measurements: the picked edges and what
// the info line says of them, the Measure tool with its two picks and the part
// session's measurement of them; and the preview tools over the viewport, which
// preview an edit of the part in hand on its session before it is applied.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "engine/EngineSession.h"
#include "window/modelling/MeasureWords.h"
#include "partfacts/PartSession.h"

class MeasureContext;
class QJsonObject;
struct PreviewTool;

class MeasureFamily : public QObject {
  Q_OBJECT

 public:
  explicit MeasureFamily(MeasureContext& window);
  ~MeasureFamily() override;

  // An edge picked in the viewport, with the keys held at the click read from it.
  void TookEdgePick(int edge, bool nearEdge, const QString& kind);
  // The edge pick with the keys held at the click.
  void TookEdgePickHeld(int edge, bool onDrawnEdge, const QString& drawnEdgeKind, Qt::KeyboardModifiers held);
  // Drops the picked edges and the edge-not-named note and puts their lights out.
  void ForgetEdgePick();
  // False when the subshape has no token, so nothing can be measured of it.
  bool TookMeasurePick(const PartSubshape& subshape, bool alt);
  void AskPartMeasure(const QString& what, const QString& a, const QString& b);
  void TookMeasureAnswer(const QString& what, bool done, const QJsonObject& answer, const QString& reason);
  MeasuredBounds MeasuredBoundsOfWhatIsOpen() const;
  void StandDownMeasure();
  void ForgetMeasurePicks();
  // The part's faces, edges and vertices as they stand now, read before they replace
  // Subshapes(): a pick that is not among them any more (an undo took its solid away) is
  // forgotten with the measurement drawn of it, and a picked edge whose number now names
  // another edge is let go.
  void KeepToThePart(const QList<PartSubshape>& subshapes);
  void LightMeasurePicks();
  static QStringList EdgeNotNamedCells(const QString& note);
  static QString EdgeNotNamedSaid(const QString& note);
  QString EdgeNotNamedSaid() const;
  // The Measure tool turned on or off from the tool row, the menu or the keys; arming and
  // disarming both start from no picks.
  void ArmMeasure(bool on);
  // Escape: the tool disarmed, or a finished measurement forgotten with its lights, its
  // drawing and its rows; false when there was neither.
  bool EndMeasurement();
  // The selection the measure clicks made (the part, its face, its edge) put away.
  void PutAwayMeasureClicks();
  // Both picks of a measurement by the names the part gives them ("Face 5 and Face 3");
  // empty until the second is taken.
  QString PicksNamed() const;
  // Whether a pick of the measurement lights this face (a face pick, or the face a body
  // was picked through).
  bool FaceOfAPick(int face) const;
  void NoteToolsOfPicks();
  bool PressMeasure(QString& why);
  // The measurement, the two picks and the picked edge as "label\tvalue" lines.
  QStringList MeasureSaid() const;
  QStringList MeasurePicksSaid() const;
  QStringList PickedEdgeSaid() const;

  QString unnamedEdgeKind;  // the kind of a drawn edge that is no edge of the part, "-" unknown
  bool measureOn = false;
  QString measureWhat;  // "distance", "angle", "radius", "diameter"; empty: the picks decide
  bool measureFirstHeld = false, measureSecondHeld = false;
  PartSubshape measureFirst;
  PartSubshape measureSecond;
  bool measuredOk = false;
  PartMeasured measured;
  QString measureNote;
  QString roundingRadiusText;  // the last fillet radius or chamfer distance given, trimmed; empty when none

  // Preview tools over the viewport (window/modelling/PreviewTool.h).
  int previewToolDebounceMs = 180;  // a burst of changes sends one preview this long after the last
  std::shared_ptr<PreviewTool> OpenPreviewTool(const QString& title, int minimumWidth);
  void AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix);
  void AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix);
  bool PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const;
  // 0: a good preview of the current values, its candidate taken; 1: refused; 2: nothing taken.
  int TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                        const EngineSession::Answer& answer);
  // The change step every preview tool runs when a value changes: the candidate is gone
  // and a preview is scheduled.
  void PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool);

 private:
  MeasureContext& window;
  QString measurePairSaid;   // two plane faces: their distance, said again with their angle
  quint64 measureAsked = 0;  // the number of the latest measure request; older answers are not drawn
};

#pragma once

// Placement on the part session and in the viewport: the transform tools and their
// snaps (whose state the main toolbar keeps, as it shows them), the Move tool and its
// form in the Tasks panel, the Transform Type-In, Align and Mirror. A part in hand is placed by requests to its session; parts shown in the
// viewport are posed there and kept as the project's hand-set placements.

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class MoveContext;
struct MoveStart;
struct Vec3;
namespace Placing {
struct Pose;
}

class MoveFamily : public QObject {
  Q_OBJECT

 public:
  explicit MoveFamily(MoveContext& window);

  // Sends an edited spec of the part in hand as one part.load; false with why when the
  // session cannot take it. saying is said once the new preview is drawn.
  bool LoadCarriedSpec(const QJsonObject& spec, const QString& saying, QString& why);
  // Sets a node's rotateDeg and atMm (texts of three numbers; an empty one is left as
  // it is): one alone as a part.set, both together as one part.load so that the change
  // is all or nothing. done, when given, hears whether the engine took it.
  bool SetNodePlacement(const QString& node, const QString& rotateDeg, const QString& atMm,
                        const QString& saying, const std::function<void(bool)>& done, QString& why);
  // Moves and turns viewport parts by name, keeps them as the project's hand-set
  // placements and records one undoable act.
  void PoseParts(const QStringList& names, const QList<Vec3>& positions, const QList<Vec3>& turns,
                 const QString& title, const QString& detail);
  // Wraps the solid of the part in hand in a feature node; rowName titles the next step.
  bool WrapFeature(const QJsonObject& node, const QString& rowName, QString& why);
  // "Select", "Move", "Rotate" or "Scale".
  bool ArmTool(const QString& tool, QString& why);
  void SetSnapsOn(bool on);
  bool SetSnapKind(const QString& kind, bool on, QString& why);
  void SetAngleSnap(bool on, double degrees, bool say);
  void SetPercentSnap(bool on, double percent, bool say);
  // A ring drag or a scale drag of the viewport's handle made lasting.
  void TookPartTurn(int index, const QString& name, const Vec3& turnBefore, const Vec3& turnAfter,
                    const Vec3& atBefore, const Vec3& atAfter);
  void TookPartScale(int index, const QString& name, int arrow, float percent, const Vec3& centre,
                     const Vec3& direction);
  // The Move tool: its form in the Tasks panel, its preview and its commit.
  bool BeginMove(QString& why);
  bool FinishMove(bool ok, QString& why);
  void TookMovePoint(const Vec3& point, const QString& snap);
  bool SetCoordsNamed(const QString& name, QString& why);
  bool SetPivotNamed(const QString& name, QString& why);
  // The Transform Type-In window and its work; values are kept in double precision
  // until they are written for the engine.
  void ShowTypeIn();
  bool TypeIn(const QString& tool, const std::array<double, 3>& values, bool offset, QString& why);
  // The Align window, aligning the selected parts to a target, and Mirror.
  void ShowAlign();
  bool AlignSelectionTo(const QString& target, const QString& axes, int currentPoint, int targetPoint,
                        QString& why);
  bool MirrorSelection(QString& why);
  // The toolbar's transform, snap and arrange operations as tool row services, and the
  // viewport's drags and picks followed.
  void WireMoveTools();

  // The open Move form; null by itself once the form is deleted.
  QPointer<QWidget> moveForm;
  // What a running move started from; null when no move runs.
  std::shared_ptr<MoveStart> moveStart;
  QPointer<QDialog> typeInWindow;
  QPointer<QDialog> alignWindow;

 private:
  bool CommitMove(QString& why);
  void EndMoveCommand(const QString& said);
  void CaptureMoveStart();
  void RestoreMoveStart();
  bool MoveHeld(Placing::Pose& held);
  void MoveRetaken(const Placing::Pose& held);
  void MoveModeChanged();
  void ArmMoveMode();
  void ShowMoveFrom(const Placing::Pose& place);
  void NoteMoveForm();
  void PreviewMove(int skip);
  void FollowMoveDrag(bool ended);

  MoveContext& window;
};

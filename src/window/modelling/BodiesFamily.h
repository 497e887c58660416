#pragma once

// New bodies on the part in hand and the modelling around them: the routes of a new
// body, rounding the picked edges and the precision tool, the viewport's modelling
// wiring (the Settings picker, typed lengths), the viewport's and the model tree's
// context menus, new joints, the drawn solver mesh as an undoable step, the Extrude
// command, features on the part in hand and rig edits.

#include "commands/ContextEntry.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class BodiesContext;
class BodyNumbers;
class FeatureForm;
class JointForm;
class QAction;
class QLineEdit;
class QMenu;
class QPointF;
class QWidget;
struct EngineReply;
struct FieldRecord;
struct PartSubshape;
struct RigEditWanted;
struct Vec3;

class BodiesFamily : public QObject {
  Q_OBJECT

 public:
  explicit BodiesFamily(BodiesContext& window);

  // The one way a new body reaches the part session: part.node with how "add". The add is
  // a step of Undo under title, else under the title the caller set, else "Edit <part>".
  void AskPartAdd(const QJsonObject& node, const QString& title = QString());
  // The routes of a new body; each false with one reason sentence when it cannot.
  bool PlaceBody(const QJsonObject& node, QString& reason);
  bool ArmBodyPlacement(const QString& kind, QString& reason);
  bool PlaceBodyAt(const QString& kind, const QPointF& pixel, QString& reason);
  bool PlaceBodyByNumbers(const QString& kind, const Vec3& position, const QJsonObject& members,
                          QString& reason);
  bool PlaceBodyFromSketch(const QString& kind, QString& why);
  QJsonObject BodyDialogOpensOn(const QString& kind, QString& reason);
  void PlaceBodyDialog(const QString& kind);
  QStringList BodyDialogSaid(const QString& kind);
  bool CanPlaceBodyHere(QString& reason);
  QString WhySketchCannotMake(const QString& kind) const;
  QJsonObject NodeFromSketch(const QString& kind, QString& reason);
  bool DropBodyOn(const QString& name, QString& reason);
  bool AddAnyBody(QString& why);
  // The sentence said once a placed body is shown.
  void SayWherePlaced(const QJsonObject& node);
  // The tool row's services of new bodies.
  void WireBodyServices();
  // Runs the numbers form; true when Place was pressed. A test puts its own answer here.
  std::function<bool(BodyNumbers* form)> runBodyNumbers;

  // Rounding the picked edges and the precision tool.
  const PartSubshape* RoundableEdge(QString& why) const;
  QJsonObject RoundingNode(const PartSubshape& edge, bool isFillet, const QString& size) const;
  bool RoundPickedEdge(const QString& which, QString& why);
  static QString RoundingSaid(bool isFillet, const QString& size, int edgeCount, const QJsonObject& answer);
  bool AskRoundingRadius(const QString& which, QString& why);
  bool PressRounding(const QString& id, QString& why);
  bool OpenPrecisionTool(const QString& id, QString& why);
  // Lower case with the first letter upper-cased: "box" gives "Box".
  static QString KindWord(const QString& kind);
  int roundingPreviewMs = 300;  // the rounding dialog's wait after the last change

  // The model context entries, and the viewport's context list and menu.
  void ModelContextEntries(QList<ContextEntry>& entries);
  QList<ContextEntry> ContextEntriesFor(const QString& place);
  // The viewport's entries for the picked part and the parts it hides and shows.
  void ViewportPartEntries(QList<ContextEntry>& entries);
  // What an isolate, hide or show from the menu did, on the info line.
  void SayFromContextMenu(const QString& sentence);
  static QList<ContextEntry> GroupViewportEntries(QList<ContextEntry> entries);
  QMenu* BuildContextMenu(const QString& place, QWidget* parent);
  bool ChooseContextRow(const QString& place, const QString& label);
  QStringList ContextMenuSaid(const QString& place);

  // The modelling wiring: made once the viewport is built.
  void WireModelling();
  // The Settings picker: the field waits for the next named face or edge picked.
  bool TakePickTarget(QLineEdit* field, QString& reason);
  void TookPickedSubshape(const PartSubshape* picked);
  // The viewport's reader of typed lengths: each text reaches the engine once.
  bool ReadTypedLength(const QString& text, double& mm);
  QPointer<QLineEdit> pickTarget;       // the Settings field waiting for a pick
  QHash<QString, double> typedLengths;  // mm by typed text; NaN for no length
  QSet<QString> lengthsInFlight;        // texts asked and not answered yet

  // A drawn solver mesh as an undoable user step.
  void NoteMeshStep(const FieldRecord& mesh);

  // A new joint, of a kind or of the kind the form starts with.
  void NewJointDialog();
  void NewJointOfKind(const QString& kind);
  // Runs the joint form; true when accepted. A test puts its own answer here.
  std::function<bool(JointForm* form)> runJointForm;

  // The Extrude command, its dialog in the Tasks panel and its live preview; a refusal
  // comes back in reason. address names the pad a second extrude edits.
  bool ExtrudeSketch(QString& reason, bool cut, const QString& address, const QString& profileLabel);
  // The profile the sketch kept is already in the part in hand.
  bool KeptProfileInHand() const;
  // Registers ExtrudeSketch with the tool row's services.
  void WireExtrude();
  int extrudePreviewWaitMs = 300;  // the pause before a preview; tests shorten it
  // A first body's preview stands as the part while its form is open: the part is not
  // modelled until the form is accepted.
  bool firstBodyOnTrial = false;

  // Opens the feature form of a tool row feature name in the Tasks panel; true when it is
  // open or opens once the kinds are read, false with why otherwise.
  bool AddFeature(const QString& name, QString& why);
  // The flat face of the list whose plane holds the point (within 0.01 mm) and whose
  // centre is nearest it; -1 when none does.
  static int HoleFaceNear(const QList<PartSubshape>& faces, const std::array<double, 3>& pointMm);
  void TookHoleFacePick(FeatureForm* form);
  // Hands a hole form the face under a picked point and the point; false when the form
  // is no hole's or no flat face holds the point.
  bool TakeHolePick(FeatureForm* form, const std::array<double, 3>& pointMm);
  void WireFeatureServices();

  // Drives and Limits: a rig of the project edited into a new rig beside it.
  void EditRigDialog();
  // Opens the rig edit form on that rig file; true when it was accepted and the verb started.
  bool EditRig(const QString& rigPath);
  // Runs the rig edit verb in the rig's folder; runAfter runs the new rig once written.
  void RunRigEdit(const QString& folder, const RigEditWanted& wanted, bool runAfter);
  void TookRigEdit(const EngineReply& reply, const QString& folder, bool runAfter);

 private:
  BodiesContext& window;
  // The grid's and the connections' menu actions, kept once the context list found them.
  QPointer<QAction> contextGrid;
  QPointer<QAction> contextConnections;
};

#pragma once

// The Extrude dialog and the part-spec logic behind it: the pad node an extrusion writes,
// its two-sided form, how a new extrusion joins the part's root node, how an edited one
// replaces its node, and the length Through All runs. The spec functions are free of
// widgets; the dialog holds its controls and their rules, and tells its owner when a
// value changed so that a preview can follow.

#include "partfacts/PartSession.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

// The entries of the Direction and Extent boxes, in their order.
enum class ExtrudeSide { OneSide = 0, Symmetric = 1, TwoSides = 2 };
enum class ExtrudeExtent { Distance = 0, ThroughAll = 1, UpToFace = 2 };

// The values an extrusion is built from, as the dialog holds them.
struct ExtrudeSettings {
  ExtrudeSide side = ExtrudeSide::OneSide;
  ExtrudeExtent extent = ExtrudeExtent::Distance;
  double distanceMm = 10;
  double distance2Mm = 10;
  bool flip = false;
  double taperDeg = 0;
  QString operation = QStringLiteral("add");  // "add" (New Body, Join) or "cut"
  QString faceToken;                          // the face Up to Face runs to; empty for none
  double throughAllMm = 1000;
  QJsonObject profile;  // the sketch object the pad carries
  bool onFace = false;  // the profile lies on a face of the part (never for an edit)
  QString address;      // the node an edit replaces; empty for a new extrusion
  QString partName = QStringLiteral("Part1");
  QJsonObject spec;  // the part spec as the dialog opened
};

// One pad node.
QJsonObject PadNode(const ExtrudeSettings& settings, double heightMm, bool reversed, bool symmetric);
// The node the extrusion writes: one pad, or a fuse of two pads for two sides.
QJsonObject ExtrudeNode(const ExtrudeSettings& settings);
// The whole part spec the extrusion would give.
QJsonObject ExtrudeCandidate(const ExtrudeSettings& settings);
// The length Through All extrudes: twice the diagonal of the measured size plus 10 mm,
// or 1000 mm when the answer does not measure the part in three numbers.
double ThroughAllLength(const QJsonObject& heldAnswer);

// What the dialog opens on.
struct ExtrudeOpening {
  bool hasSolid = false;          // the part spec's "solid" is a non-empty object
  bool cutWanted = false;         // Cut is the default operation of a new extrusion
  QString address;                // empty for a new extrusion
  QString profileLabel;           // what the Profile row shows
  QString support;                // what the profile lies on; shown for a new extrusion only
  QJsonObject node;               // the edited pad node; empty for a new extrusion
  QString parentKind;             // the kind of the edited node's parent; empty for none
  QList<PartSubshape> subshapes;  // the part's subshapes as the dialog opened
};

// The Extrude dialog: its controls, their starting values and their rules. Every change
// that should be previewed restarts the preview timer; its timeout is the owner's cue.
class ExtrudeDialog : public QDialog {
  Q_OBJECT

 public:
  ExtrudeDialog(QWidget* parent, const ExtrudeOpening& opening);

  // The dialog's values as settings; the fields the dialog does not hold keep base's.
  ExtrudeSettings Settings(const ExtrudeSettings& base) const;
  // The operation word the box shows now.
  QString OperationWord() const;
  bool HasFace() const { return !faceToken.isEmpty(); }
  ExtrudeExtent Extent() const;
  // A pick in the viewport: taken only while Extent is Up to Face, for a face the
  // dialog's subshapes hold. True when taken.
  bool TakeFacePick(int face);
  // Empties the face.
  void ClearFace();
  // Runs the control rules on the values shown now.
  void ApplyRules();
  // How long the dialog waits after the last change before it previews.
  void SetPreviewWaitMs(int ms);

  QTimer* previewTimer = nullptr;
  QLabel* profileLabel = nullptr;
  QLabel* supportLabel = nullptr;
  QComboBox* direction = nullptr;
  QCheckBox* flip = nullptr;
  QComboBox* extent = nullptr;
  QLabel* faceCaption = nullptr;
  QWidget* faceRow = nullptr;
  QLabel* faceLabel = nullptr;
  QToolButton* faceClear = nullptr;
  QDoubleSpinBox* distance = nullptr;
  QLabel* distance2Caption = nullptr;
  QDoubleSpinBox* distance2 = nullptr;
  QDoubleSpinBox* taper = nullptr;
  QComboBox* operation = nullptr;
  QLabel* said = nullptr;
  QDialogButtonBox* buttons = nullptr;
  QPushButton* ok = nullptr;

 private:
  void FillFromNode(const ExtrudeOpening& opening);
  void Changed();

  bool hasSolid = false;
  QString faceToken;
  QList<PartSubshape> subshapes;
};

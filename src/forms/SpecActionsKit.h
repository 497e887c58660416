#pragma once

// The builders and spec writers of the spec dialogs, for their own sources and their
// tests only: the window reaches the dialogs through SpecActions.h.

#include "drawings/SheetEdges.h"
#include "forms/SpecActions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// The controls of the Drawing Sheet dialog and the lists it collects. Copied by value
// into the slots that need it: every copy points to the same widgets (owned by dialog)
// and shares the same three lists.
struct SheetDialog {
  QDialog* dialog = nullptr;
  QLineEdit* name = nullptr;
  QComboBox* sheet = nullptr;
  QComboBox* scale = nullptr;
  QDoubleSpinBox* drawnAt = nullptr;
  QStringList viewNames;
  QList<QCheckBox*> views;
  QMap<QString, QLineEdit*> titleFields;
  QComboBox* projection = nullptr;
  QTableWidget* revisions = nullptr;
  QLabel* templateSaid = nullptr;
  std::shared_ptr<QList<QJsonObject>> dimensions;
  QComboBox* dimensionView = nullptr;
  QComboBox* dimensionEdge = nullptr;
  QComboBox* dimensionAs = nullptr;
  QListWidget* dimensionList = nullptr;
  QComboBox* secondEdge = nullptr;
  QLineEdit* thread = nullptr;
  QComboBox* tolerance = nullptr;
  QDoubleSpinBox* plusMinus = nullptr;
  QDoubleSpinBox* upper = nullptr;
  QDoubleSpinBox* lower = nullptr;
  QLineEdit* fit = nullptr;
  QComboBox* fitAs = nullptr;
  std::shared_ptr<QJsonArray> partsList;
  std::shared_ptr<QJsonArray> balloons;
  QTableWidget* partsTable = nullptr;
  QListWidget* balloonList = nullptr;
  QDoubleSpinBox* dimensionX = nullptr;
  QDoubleSpinBox* dimensionY = nullptr;
  QCheckBox* manualPlacement = nullptr;
  QCheckBox* hiddenLines = nullptr;
  QCheckBox* centreMarks = nullptr;
  QCheckBox* section = nullptr;
  QCheckBox* detail = nullptr;
  QLineEdit* sectionPoint = nullptr;
  QLineEdit* sectionNormal = nullptr;
  QLineEdit* sectionPage = nullptr;
  QLineEdit* detailCentre = nullptr;
  QLineEdit* detailPage = nullptr;
  QComboBox* detailView = nullptr;
  QDoubleSpinBox* detailRadius = nullptr;
  QDoubleSpinBox* detailScale = nullptr;
};

// Builds the Drawing Sheet dialog, hidden, as a child of parent (which may be null);
// the caller owns it through the record's dialog and deletes it.
SheetDialog BuildSheetDialog(QWidget* parent, const QString& partPath, const QList<SheetEdge>& edges,
                             const QString& edgesRefused);


// The title keys the company template holds, in the order they are saved and filled.
extern const QStringList kTemplateFields;

// The drawing sheet spec from the dialog's controls as they stand; validates nothing.
QJsonObject SheetSpecFrom(const SheetDialog& record, const QString& partPath);

// Starts reading the company template into the title block and the projection; asked is
// false for the silent load when the dialog opens, which keeps a field already typed in,
// and the title block and projection of drawn, the spec of a drawing drawn again.
// Reports on templateSaid, which owns the run.
void LoadSheetTemplate(const SheetDialog& record, bool asked, const QJsonObject& drawn = QJsonObject());

// Starts writing the company template from the title block and the projection.
void SaveSheetTemplate(const SheetDialog& record);

// The parts list and balloons group, on page: the bill of materials of the assembly
// record beside the part and its table in layout, and the balloons placed on its items
// in balloonLayout.
void AddPartsListRows(SheetDialog& record, QVBoxLayout* layout, QVBoxLayout* balloonLayout, QWidget* page,
                      const QString& partPath);


// The controls of the Sheet Metal dialog, owned by dialog.
struct SheetMetalDialogParts {
  QDialog* dialog = nullptr;
  QLineEdit* name = nullptr;
  QDoubleSpinBox* thickness = nullptr;
  QDoubleSpinBox* width = nullptr;
  QDoubleSpinBox* bendRadius = nullptr;
  QCheckBox* nameTheKFactor = nullptr;
  QDoubleSpinBox* kFactor = nullptr;
  QLineEdit* legs = nullptr;
  QLineEdit* bendAngles = nullptr;
  QComboBox* bendDirection = nullptr;
};

// Builds the Sheet Metal dialog, hidden, as a child of parent (which may be null).
SheetMetalDialogParts BuildSheetMetalDialog(QWidget* parent);

// The sheet metal spec from the controls as they stand; validates nothing.
QJsonObject SheetMetalSpecFrom(const SheetMetalDialogParts& parts);

// The controls of the Sensitivity dialog, owned by dialog.
struct SensitivityDialogParts {
  QDialog* dialog = nullptr;
  QLineEdit* name = nullptr;
  QComboBox* objective = nullptr;
  QDoubleSpinBox* youngs = nullptr;
  QDoubleSpinBox* poisson = nullptr;
  QDoubleSpinBox* density = nullptr;
  QLineEdit* heldPlane = nullptr;
  QLineEdit* heldPlaneNormal = nullptr;
  QLineEdit* loadPlane = nullptr;
  QLineEdit* loadPlaneNormal = nullptr;
  QLineEdit* force = nullptr;
  QDoubleSpinBox* meshSize = nullptr;
  QComboBox* elementOrder = nullptr;
  QDoubleSpinBox* filterRadius = nullptr;
  QDoubleSpinBox* trialStep = nullptr;
};

// Builds the Sensitivity dialog for the part, hidden, as a child of parent.
SensitivityDialogParts BuildSensitivityDialog(QWidget* parent, const QString& part, const SpecPartBounds& bounds,
                                              const SpecPartMaterial& material = SpecPartMaterial());

// The sensitivity spec from the controls as they stand, "of" the part's file name.
QJsonObject SensitivitySpecFrom(const SensitivityDialogParts& parts, const QString& part);

#pragma once

// The part commands that open a dialog of their own on the part in hand: mass
// properties, datums and the Construct dialog, parameters, and printing what is in
// front.

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QJsonObject;
class QPrinter;
class PartCommandsContext;
struct PartSubshape;

class PartCommandsFamily : public QObject {
  Q_OBJECT

 public:
  explicit PartCommandsFamily(PartCommandsContext& window);
  ~PartCommandsFamily() override;

  // ---- mass properties ----
  void ShowMassProperties();
  // The rows of the Mass Properties dialog (label, value) for a part session's answer;
  // empty when the answer has no measured figures.
  static QList<QPair<QString, QString>> MassPropertiesRows(const QJsonObject& answer);
  // The last Mass Properties dialog opened, for tests and the model's hand.
  QPointer<QDialog> massPropertiesDialog;

  // ---- datums and the Construct dialog ----
  // Sends one datum object to the part session; false with the reason when it could not
  // be sent. The answer replaces the datum list.
  bool AddDatum(const QJsonObject& datum, QString& reason);
  // The names of the part's datums of that kind (every kind when empty), in list order.
  QStringList DatumNames(const QString& kind) const;
  // The first free default name of a datum of that kind; every kind shares one name space.
  QString NextDatumName(const QString& kind) const;
  // Opens a sketch on the named datum plane; false with the reason when there is none.
  bool SketchOnDatum(const QString& name, QString& reason);
  void ConstructDialog(const QString& kind);
  // The part's datums as the last datum answer listed them.
  QJsonArray datumList;
  // The last Construct dialog opened, while it is open.
  QPointer<QDialog> constructDialog;

  // ---- parameters ----
  void ShowParameters();
  // Sends one part.param request ("list", "set" or "remove"); false with the reason when
  // nothing could be sent. The answer comes back through ParametersChanged.
  bool AskParam(const QString& how, const QString& name, const QString& value, QString& why);
  // The last Change Parameters dialog opened, while it is open.
  QPointer<QDialog> parametersDialog;

  // ---- printing ----
  void PrintDialog();
  // Prints one page of what is in front: the drawing sheet when it holds a drawing, else
  // the viewport as drawn. False with the reason when there is nothing to print or the
  // printer does not open.
  bool PrintTo(QPrinter& printer, QString& reason);
  // Where a picture goes on a printable area: scaled to fit keeping its aspect, at the
  // area's top edge, centred across.
  static QRect PrintPlace(const QSize& picture, const QRect& area);
  // Asks for the printer in place of the platform's print dialog when set (tests); false
  // when the person cancelled.
  std::function<bool(QPrinter& printer)> askPrinter;

 private:
  PartCommandsContext& window;
};

// Datum constructions from picked subshapes.
// The two points of an axis along a cylindrical face, one axis length apart.
QJsonArray AxisAlong(const PartSubshape& face);
// The plane midway between two parallel flat faces: {originMm, normal}.
QJsonObject MidplaneOf(const PartSubshape& first, const PartSubshape& second);
// The plane through a straight edge, turned about it by the angle: {originMm, normal}.
QJsonObject AngledPlaneThrough(const PartSubshape& edge, double angleDeg);
namespace ConstructTexts {
// Three figures typed with commas between them, a point as the decimal sign, in unit
// ("mm", or empty for a direction's plain numbers); empty pieces are dropped. A figure
// typed with a unit of the kind is converted. False when the text is not exactly three
// figures; why holds the sentence when a figure names a unit of another kind.
bool ReadTriple(const QString& text, QJsonArray& out, const QString& unit, QString& why);
}  // namespace ConstructTexts

/*
 * Collects a flat drawing of shapes, dimensions and notes from typed fields and shows it as a
 * picture and as the JSON of its spec. The member wanted is the shared state: the Add and Remove
 * methods change it together with the list widgets, whose rows match its lists index for index,
 * and then call Refresh, which derives the trouble line, the Draft button, the JSON text and the
 * picture from it. One table of kinds and their members decides which shape fields are enabled,
 * what a shape's JSON holds and which tools are offered.
 */
#include "forms/DraftLayoutForm.h"

#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/FileNames.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "forms/FormParts.h"
#include "forms/TypedValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct KindRow {
  const char* kind;
  const char* label;
  QStringList members;
};

// The order here is the order of the Tool box, so the first row is the kind the form opens with.
// Member names serve as JSON keys and as the keys FollowKind matches its controls by. A new kind
// also needs a branch in DraftShapeSaid and OutlineOf, and a new member one in DraftShapeJson and
// a row in FollowKind.
const QList<KindRow>& KindRows() {
  static const QList<KindRow> rows = {
      {"rectangle", "Rectangle", {"atMm", "widthMm", "heightMm"}},
      {"circle", "Circle", {"atMm", "radiusMm"}},
      {"polygon", "Polygon", {"atMm", "radiusMm", "sides"}},
      {"line", "Line", {"fromMm", "toMm"}},
      {"polyline", "Wire", {"pointsMm", "closed"}},
      {"arc", "Arc 3 Points", {"fromMm", "throughMm", "toMm"}},
  };
  return rows;
}

const KindRow* RowOf(const QString& kind) {
  for (const KindRow& row : KindRows())
    if (kind == QLatin1String(row.kind)) return &row;
  return nullptr;
}

// For reading by people, not for the JSON, which gets the full double: eight significant digits
// without trailing zeros, so 40 stays 40 and 123456.789 reads 123456.79.
QString G(double value) { return QString::number(value, 'g', 8); }

QJsonArray Pair(const std::array<double, 2>& point) { return QJsonArray{point[0], point[1]}; }

}  // namespace

QStringList DraftShapeKinds() {
  QStringList kinds;
  for (const KindRow& row : KindRows()) kinds << QLatin1String(row.kind);
  return kinds;
}

QString DraftKindLabel(const QString& kind) {
  const KindRow* row = RowOf(kind);
  return row ? QString::fromLatin1(row->label) : kind;
}

QStringList DraftMembersOf(const QString& kind) {
  const KindRow* row = RowOf(kind);
  return row ? row->members : QStringList();
}

// An empty answer means the kind uses the member. Otherwise the text becomes the tip of the
// disabled control: a circle asked about widthMm gives "a circle takes atMm, radiusMm and no
// widthMm".
QString WhyDraftMemberUnused(const QString& kind, const QString& member) {
  const QStringList members = DraftMembersOf(kind);
  if (members.contains(member)) return QString();
  return QString("a %1 takes %2 and no %3").arg(DraftKindLabel(kind).toLower(), members.join(", "), member);
}

// Gives the row shown in the Shapes list, such as Rectangle shape1 80 x 40. The head carries a
// typed name, and arg with several strings fills its places in one pass, so a name holding %2 is
// left as it is.
QString DraftShapeSaid(const DraftShapeWanted& shape) {
  const QString head = DraftKindLabel(shape.kind) + QLatin1Char(' ') + shape.name;
  if (shape.kind == QLatin1String("rectangle")) return QString("%1 %2 x %3").arg(head, G(shape.widthMm), G(shape.heightMm));
  if (shape.kind == QLatin1String("circle")) return QString("%1 r%2").arg(head, G(shape.radiusMm));
  if (shape.kind == QLatin1String("polygon"))
    return QString("%1 %2 sides r%3").arg(head, QString::number(shape.sides), G(shape.radiusMm));
  if (shape.kind == QLatin1String("line"))
    return QString("%1 %2,%3 to %4,%5")
        .arg(head, G(shape.fromMm[0]), G(shape.fromMm[1]), G(shape.toMm[0]), G(shape.toMm[1]));
  if (shape.kind == QLatin1String("polyline"))
    return QString("%1 %2 points%3")
        .arg(head, QString::number(shape.pointsMm.size()), shape.closed ? QStringLiteral(" closed") : QString());
  if (shape.kind == QLatin1String("arc")) return QString("%1 via %2,%3").arg(head, G(shape.throughMm[0]), G(shape.throughMm[1]));
  return head;
}

QString DraftDimensionSaid(const DraftDimensionWanted& dimension) {
  QString said = QString("%1 of %2").arg(dimension.kind, dimension.of);
  if (dimension.kind == QLatin1String("length")) said += QString(" edge %1").arg(dimension.edge);
  if (dimension.placed) said += QString(" at %1,%2").arg(G(dimension.atMm[0]), G(dimension.atMm[1]));
  return said;
}

// AddShape fills a shape from the fields whatever the kind, so this walk over the kind's members
// is what keeps a circle from carrying a width or sides. An open wire has no closed member at all,
// as false is left out.
QJsonObject DraftShapeJson(const DraftShapeWanted& shape) {
  QJsonObject object{{"name", shape.name}, {"kind", shape.kind}};
  for (const QString& member : DraftMembersOf(shape.kind)) {
    if (member == QLatin1String("atMm")) object.insert(member, Pair(shape.atMm));
    else if (member == QLatin1String("fromMm")) object.insert(member, Pair(shape.fromMm));
    else if (member == QLatin1String("throughMm")) object.insert(member, Pair(shape.throughMm));
    else if (member == QLatin1String("toMm")) object.insert(member, Pair(shape.toMm));
    else if (member == QLatin1String("widthMm")) object.insert(member, shape.widthMm);
    else if (member == QLatin1String("heightMm")) object.insert(member, shape.heightMm);
    else if (member == QLatin1String("radiusMm")) object.insert(member, shape.radiusMm);
    else if (member == QLatin1String("sides")) object.insert(member, shape.sides);
    else if (member == QLatin1String("pointsMm")) {
      QJsonArray points;
      for (const QPointF& point : shape.pointsMm) points.append(QJsonArray{point.x(), point.y()});
      object.insert(member, points);
    } else if (member == QLatin1String("closed") && shape.closed) {
      object.insert(member, true);
    }
  }
  return object;
}

QJsonObject DraftLayoutJson(const DraftLayoutWanted& layout) {
  QJsonArray shapes;
  for (const DraftShapeWanted& shape : layout.shapes) shapes.append(DraftShapeJson(shape));
  QJsonArray dimensions;
  for (const DraftDimensionWanted& dimension : layout.dimensions) {
    QJsonObject object{{"of", dimension.of}, {"kind", dimension.kind}, {"edge", dimension.edge}};
    // atMm is left out for a dimension whose line was not placed, so a reader can tell that from a
    // line placed at 0,0.
    if (dimension.placed) object.insert("atMm", Pair(dimension.atMm));
    dimensions.append(object);
  }
  QJsonArray notes;
  for (const DraftNoteWanted& note : layout.notes) notes.append(QJsonObject{{"text", note.text}, {"atMm", Pair(note.atMm)}});
  return QJsonObject{{"name", layout.name},
                     {"plane", layout.plane},
                     {"shapes", shapes},
                     {"dimensions", dimensions},
                     {"notes", notes}};
}

// Decides whether the layout may be drafted: Refresh shows the answer and sets the button by it,
// and the click asks again before accepting. Empty means yes; otherwise the first reason found is
// given, missing shapes before the name.
QString WhyDraftCannotBeWritten(const DraftLayoutWanted& layout) {
  if (layout.shapes.isEmpty()) return QStringLiteral("the layout draws nothing, so nothing was drafted");
  // The name becomes the spec file's name beside the project's other files.
  QString why;
  if (!FileNameIsSafe(layout.name, why)) return why;
  return QString();
}

// points is emptied at once and filled only after the last piece has been read, so a failure
// leaves no half list behind. Empty text is no failure: it gives true and no points.
bool ParseDraftPoints(const QString& text, QList<QPointF>& points, QString& why) {
  points.clear();
  // Skipping empty pieces lets a closing semicolon pass: "0,0; 40,0;" gives two points. A piece of
  // blanks between semicolons is not empty, so it is refused by the field count.
  const QStringList pieces = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QList<QPointF> read;
  for (int i = 0; i < pieces.size(); ++i) {
    // Empty fields are kept so that 1,,2 counts as three and is refused, instead of passing as the
    // point 1,2.
    const QStringList fields = pieces[i].split(QLatin1Char(','), Qt::KeepEmptyParts);
    bool good = fields.size() == 2;
    double xy[2] = {0, 0};
    QString refused;
    for (int f = 0; good && f < 2; ++f) {
      good = MillimetreFigureFrom(fields[f], xy[f], refused);
    }
    // A reason from MillimetreFigureFrom goes before the general text below, as it speaks of the
    // figure itself. Points are counted from 1 for the person: the piece at i = 0 is point 1.
    if (!refused.isEmpty()) {
      why = QString("point %1: %2").arg(QString::number(i + 1), refused);
      return false;
    }
    if (!good) {
      why = QString("point %1, \"%2\", is not two numbers x,y").arg(QString::number(i + 1), pieces[i].trimmed());
      return false;
    }
    read.append(QPointF(xy[0], xy[1]));
  }
  points = read;
  return true;
}

// ---------------------------------------------------------------------------
// The picture of the shapes as typed

namespace {

// Finds the circle through the three points, then walks from p0 to p2 on the side where p1 lies.
// For 1,0 then 0,1 then -1,0 the centre is 0,0, the radius 1 and the sweep half a turn
// counterclockwise; with 0,-1 in the middle it is half a turn clockwise.
QPainterPath ArcThrough(const std::array<double, 2>& p0, const std::array<double, 2>& p1,
                        const std::array<double, 2>& p2) {
  QPainterPath path;
  const double x0 = p0[0], y0 = p0[1], x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1];
  const double d = 2 * (x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1));
  // d is four times the signed area of the triangle of the points. Near zero they lie on one line
  // or coincide and have no usable circle, so a straight stroke from p0 to p2 stands in and the
  // divisions by d below are not reached.
  if (std::abs(d) < 1e-12) {
    path.moveTo(x0, y0);
    path.lineTo(x2, y2);
    return path;
  }
  const double s0 = x0 * x0 + y0 * y0, s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2;
  const double cx = (s0 * (y1 - y2) + s1 * (y2 - y0) + s2 * (y0 - y1)) / d;
  const double cy = (s0 * (x2 - x1) + s1 * (x0 - x2) + s2 * (x1 - x0)) / d;
  const double r = std::hypot(x0 - cx, y0 - cy);
  const double a0 = std::atan2(y0 - cy, x0 - cx);
  const double a1 = std::atan2(y1 - cy, x1 - cx);
  const double a2 = std::atan2(y2 - cy, x2 - cx);
  constexpr double kTurn = 2 * std::numbers::pi;
  // Both angles are first brought to counterclockwise turns from a0. If p1 then lies beyond p2,
  // the arc must run the other way: with 0,-1 in the middle, p1 is at 3/4 of a turn against a
  // sweep of 1/2, and 1/2 less 1 gives -1/2.
  double sweep = a2 - a0;
  while (sweep < 0) sweep += kTurn;
  double middle = a1 - a0;
  while (middle < 0) middle += kTurn;
  if (middle > sweep) sweep -= kTurn;
  path.moveTo(cx + r * std::cos(a0), cy + r * std::sin(a0));
  // Sixty-four chords stay close enough for a picture: even for a nearly full turn they stray from
  // the arc by about 0.12 percent of the radius.
  for (int j = 1; j <= 64; ++j) {
    const double a = a0 + j * sweep / 64;
    path.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return path;
}

QPainterPath OutlineOf(const DraftShapeWanted& shape) {
  QPainterPath path;
  if (shape.kind == QLatin1String("rectangle")) {
    // atMm is the corner of least x and y here, but the centre for a circle and a polygon.
    path.addRect(QRectF(shape.atMm[0], shape.atMm[1], shape.widthMm, shape.heightMm));
  } else if (shape.kind == QLatin1String("circle")) {
    path.addEllipse(QPointF(shape.atMm[0], shape.atMm[1]), shape.radiusMm, shape.radiusMm);
  } else if (shape.kind == QLatin1String("polygon")) {
    // At least three corners, which also keeps the division by n from meeting zero. k runs up to n
    // inclusive so that the last stroke returns to the first corner. That corner lies straight to
    // the right of the centre: six sides of radius 10 about 0,0 start at 10,0 and go on to 5,8.66.
    const int n = std::max(3, shape.sides);
    for (int k = 0; k <= n; ++k) {
      const double a = 2 * std::numbers::pi * k / n;
      const QPointF point(shape.atMm[0] + shape.radiusMm * std::cos(a), shape.atMm[1] + shape.radiusMm * std::sin(a));
      if (k == 0) path.moveTo(point);
      else path.lineTo(point);
    }
  } else if (shape.kind == QLatin1String("line")) {
    path.moveTo(shape.fromMm[0], shape.fromMm[1]);
    path.lineTo(shape.toMm[0], shape.toMm[1]);
  } else if (shape.kind == QLatin1String("polyline")) {
    for (int i = 0; i < shape.pointsMm.size(); ++i) {
      if (i == 0) path.moveTo(shape.pointsMm[i]);
      else path.lineTo(shape.pointsMm[i]);
    }
    if (shape.closed && shape.pointsMm.size() > 2) path.closeSubpath();
  } else if (shape.kind == QLatin1String("arc")) {
    path = ArcThrough(shape.fromMm, shape.throughMm, shape.toMm);
  }
  return path;
}

// Holds the form's layout by reference, not as a copy, so a repaint shows whatever wanted holds by
// then. It gets no notice of a change itself; Refresh has to call update().
class TypedPicture : public QWidget {
 public:
  TypedPicture(QWidget* parent, const DraftLayoutWanted& layout) : QWidget(parent), layout_(layout) {}
  ~TypedPicture() override = default;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const double w = width(), h = height();
    painter.fillRect(rect(), QColor("#0f0f0f"));
    painter.setRenderHint(QPainter::Antialiasing, true);
    QList<QPainterPath> outlines;
    QRectF bounds;
    bool any = false;
    for (const DraftShapeWanted& shape : layout_.shapes) {
      outlines.append(OutlineOf(shape));
      const QRectF box = outlines.last().boundingRect();
      // An outline with neither width nor height is kept out of the bounds, such as a line from a
      // point to itself. A level line has no height but still counts.
      if (box.width() == 0 && box.height() == 0) continue;
      bounds = any ? bounds.united(box) : box;
      any = true;
    }
    painter.setPen(QColor("#c8c8c8"));
    if (layout_.shapes.isEmpty() || !any || bounds.width() + bounds.height() <= 0) {
      painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("as typed  none"));
      return;
    }
    // The tighter direction sets one scale for both, so nothing is distorted. 32 leaves 16 pixels
    // on either side, and 14 more in height is the caption's strip. A picture of 352 by 246 with a
    // rectangle of 80 by 40 gets the lesser of 200 / 40 = 5 and 320 / 80 = 4. The 1e-9 floor
    // spares a level line a division by zero and lets its width decide.
    const double s = std::min((h - 32 - 14) / std::max(1e-9, bounds.height()), (w - 32) / std::max(1e-9, bounds.width()));
    const double bx = bounds.left(), by = bounds.top();
    // y upward: millimetres to pixels, the bounds' lower left corner 16 pixels in.
    const QTransform toPixels(s, 0, 0, -s, 16 - s * bx, s * by + h - 16);
    painter.drawText(QRectF(8, 2, w - 16, 14), Qt::AlignLeft, QStringLiteral("as typed, not yet drawn by Draft"));
    QPen pen(QColor("#c0c0c0"));
    pen.setWidthF(1.2);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The outlines are mapped while the painter itself stays untransformed, so the caption is not
    // mirrored and the pen keeps its 1.2 pixels at any scale.
    for (const QPainterPath& outline : outlines) painter.drawPath(toPixels.map(outline));
  }

 private:
  const DraftLayoutWanted& layout_;
};

QDoubleSpinBox* NumberBox(double low, double start) {
  auto* box = FigureBox::WithUnit(QStringLiteral("mm"), low, 1000000, 3);
  box->setValue(start);
  return box;
}

QWidget* PairRow(QWidget* x, QWidget* y) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(x);
  layout->addWidget(y);
  return row;
}

QWidget* ButtonRow(QPushButton* a, QPushButton* b) { return PairRow(a, b); }

using FormParts::Button;
using FormParts::TroubleLine;

void Enable(QWidget* control, const QString& reason) {
  control->setEnabled(reason.isEmpty());
  control->setToolTip(PlainTip(reason));
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog

DraftLayoutForm::DraftLayoutForm(QWidget* parent) : QDialog(parent) {
  // Has to match the text name_ opens with: textChanged is connected further down, so the opening
  // text does not reach wanted by itself.
  wanted.name = QStringLiteral("layout");
  setWindowTitle(QStringLiteral("New Draft Layout"));
  resize(1320, 640);
  HandId(this, "draft-layout");

  auto* body = new QHBoxLayout(this);
  auto* column1 = new QVBoxLayout;
  auto* column2 = new QVBoxLayout;
  auto* column3 = new QVBoxLayout;
  body->addLayout(column1, 1);
  body->addLayout(column2, 1);
  body->addLayout(column3, 1);

  auto* top = new QFormLayout;
  name_ = new QLineEdit(QStringLiteral("layout"));
  HandId(name_, "draft-layout.name");
  plane_ = new QComboBox;
  plane_->addItems({"xy", "xz", "yz"});
  HandId(plane_, "draft-layout.plane");
  top->addRow(QStringLiteral("Name"), name_);
  top->addRow(QStringLiteral("Working plane"), plane_);
  column1->addLayout(top);

  auto* shapeBox = new QGroupBox(QStringLiteral("Shape"));
  auto* shapeForm = new QFormLayout(shapeBox);
  kind_ = new QComboBox;
  // The person sees the label, while the kind's key travels as item data. FollowKind and AddShape
  // read currentData, so rewording a label leaves the JSON as it is.
  for (const QString& kind : DraftShapeKinds()) kind_->addItem(DraftKindLabel(kind), kind);
  HandId(kind_, "draft-layout.kind");
  shapeName_ = new QLineEdit(QStringLiteral("shape1"));
  HandId(shapeName_, "draft-layout.shape-name");
  auto coordinate = [](const QString& id) {
    QDoubleSpinBox* box = NumberBox(-1000000, 0);
    HandId(box, id);
    return box;
  };
  auto length = [](const QString& id, double start) {
    QDoubleSpinBox* box = NumberBox(0, start);
    HandId(box, id);
    return box;
  };
  atX_ = coordinate("draft-layout.at-x");
  atY_ = coordinate("draft-layout.at-y");
  width_ = length("draft-layout.width", 80);
  height_ = length("draft-layout.height", 40);
  radius_ = length("draft-layout.radius", 10);
  sides_ = new QSpinBox;
  sides_->setRange(3, 64);
  sides_->setValue(6);
  HandId(sides_, "draft-layout.sides");
  fromX_ = coordinate("draft-layout.from-x");
  fromY_ = coordinate("draft-layout.from-y");
  throughX_ = coordinate("draft-layout.through-x");
  throughY_ = coordinate("draft-layout.through-y");
  toX_ = coordinate("draft-layout.to-x");
  toY_ = coordinate("draft-layout.to-y");
  points_ = new QLineEdit;
  points_->setPlaceholderText(QStringLiteral("0,0; 40,0; 40,20"));
  HandId(points_, "draft-layout.points");
  closed_ = new QCheckBox(QStringLiteral("Closed"));
  HandId(closed_, "draft-layout.closed");
  shapeTrouble_ = TroubleLine("draft-layout.shape-trouble");
  shapeTrouble_->hide();
  QPushButton* addShape = Button(QStringLiteral("Add Shape"), "draft-layout.add-shape");
  QPushButton* removeShape = Button(QStringLiteral("Remove Shape"), "draft-layout.remove-shape");
  shapeForm->addRow(QStringLiteral("Tool"), kind_);
  shapeForm->addRow(QStringLiteral("Shape name"), shapeName_);
  shapeForm->addRow(QStringLiteral("Corner or centre"), PairRow(atX_, atY_));
  shapeForm->addRow(QStringLiteral("Width, height"), PairRow(width_, height_));
  shapeForm->addRow(QStringLiteral("Radius"), radius_);
  shapeForm->addRow(QStringLiteral("Sides"), sides_);
  shapeForm->addRow(QStringLiteral("From"), PairRow(fromX_, fromY_));
  shapeForm->addRow(QStringLiteral("Through"), PairRow(throughX_, throughY_));
  shapeForm->addRow(QStringLiteral("To"), PairRow(toX_, toY_));
  shapeForm->addRow(QStringLiteral("Points"), points_);
  shapeForm->addRow(QString(), closed_);
  shapeForm->addRow(shapeTrouble_);
  shapeForm->addRow(ButtonRow(addShape, removeShape));
  column1->addWidget(shapeBox);
  column1->addStretch(1);

  auto* dimensionBox = new QGroupBox(QStringLiteral("Dimension"));
  auto* dimensionForm = new QFormLayout(dimensionBox);
  dimensionOf_ = new QComboBox;
  HandId(dimensionOf_, "draft-layout.dimension-of");
  dimensionKind_ = new QComboBox;
  dimensionKind_->addItems({"length", "radius", "diameter"});
  HandId(dimensionKind_, "draft-layout.dimension-kind");
  dimensionEdge_ = new QSpinBox;
  dimensionEdge_->setRange(1, 512);
  dimensionEdge_->setValue(1);
  HandId(dimensionEdge_, "draft-layout.dimension-edge");
  dimensionPlaced_ = new QCheckBox(QStringLiteral("Place the line"));
  HandId(dimensionPlaced_, "draft-layout.dimension-placed");
  dimensionAtX_ = coordinate("draft-layout.dimension-at-x");
  dimensionAtY_ = coordinate("draft-layout.dimension-at-y");
  QPushButton* addDimension = Button(QStringLiteral("Add Dimension"), "draft-layout.add-dimension");
  QPushButton* removeDimension = Button(QStringLiteral("Remove Dimension"), "draft-layout.remove-dimension");
  dimensionForm->addRow(QStringLiteral("Of shape"), dimensionOf_);
  dimensionForm->addRow(QStringLiteral("Kind"), dimensionKind_);
  dimensionForm->addRow(QStringLiteral("Edge"), dimensionEdge_);
  dimensionForm->addRow(QString(), dimensionPlaced_);
  dimensionForm->addRow(QStringLiteral("Line through"), PairRow(dimensionAtX_, dimensionAtY_));
  dimensionForm->addRow(ButtonRow(addDimension, removeDimension));
  column2->addWidget(dimensionBox);

  auto* noteBox = new QGroupBox(QStringLiteral("Text"));
  auto* noteForm = new QFormLayout(noteBox);
  noteText_ = new QLineEdit;
  HandId(noteText_, "draft-layout.note-text");
  noteAtX_ = coordinate("draft-layout.note-at-x");
  noteAtY_ = coordinate("draft-layout.note-at-y");
  QPushButton* addNote = Button(QStringLiteral("Add Text"), "draft-layout.add-note");
  QPushButton* removeNote = Button(QStringLiteral("Remove Text"), "draft-layout.remove-note");
  noteForm->addRow(QStringLiteral("Text"), noteText_);
  noteForm->addRow(QStringLiteral("At"), PairRow(noteAtX_, noteAtY_));
  noteForm->addRow(ButtonRow(addNote, removeNote));
  column2->addWidget(noteBox);

  auto list = [&](const QString& caption, const QString& id, int most) {
    column2->addWidget(new QLabel(caption));
    auto* widget = new QListWidget;
    widget->setMaximumHeight(most);
    HandId(widget, id);
    column2->addWidget(widget);
    return widget;
  };
  shapes_ = list(QStringLiteral("Shapes"), "draft-layout.shapes", 120);
  dimensions_ = list(QStringLiteral("Dimensions"), "draft-layout.dimensions", 80);
  notes_ = list(QStringLiteral("Text"), "draft-layout.notes", 56);
  column2->addStretch(1);

  picture_ = new TypedPicture(this, wanted);
  picture_->setMinimumSize(280, 200);
  HandId(picture_, "draft-layout.picture");
  spec_ = new QLabel;
  spec_->setWordWrap(true);
  // Plain text, as the JSON repeats typed names and notes, and one that looks like markup has to
  // show as it was typed.
  spec_->setTextFormat(Qt::PlainText);
  spec_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  spec_->setMaximumHeight(120);
  spec_->setStyleSheet(QString("background: %1; color: %2; padding: 4px 6px;").arg("#0f0f0f", "#c0c0c0"));
  HandId(spec_, "draft-layout.spec");
  trouble_ = TroubleLine("draft-layout.trouble");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
  draft_ = buttons->addButton(QStringLiteral("Draft"), QDialogButtonBox::AcceptRole);
  draft_->setProperty("primary", true);
  HandIdButtons(buttons, "draft-layout");
  HandId(draft_, "draft-layout.draft-it");
  column3->addWidget(picture_, 2);
  column3->addWidget(spec_, 0);
  column3->addWidget(trouble_, 0);
  column3->addWidget(buttons, 0);

  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    wanted.name = text.trimmed();
    Refresh();
  });
  connect(plane_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    wanted.plane = text;
    Refresh();
  });
  connect(kind_, &QComboBox::currentIndexChanged, this, &DraftLayoutForm::FollowKind);
  connect(addShape, &QPushButton::clicked, this, &DraftLayoutForm::AddShape);
  connect(removeShape, &QPushButton::clicked, this, &DraftLayoutForm::RemoveShape);
  connect(addDimension, &QPushButton::clicked, this, &DraftLayoutForm::AddDimension);
  connect(removeDimension, &QPushButton::clicked, this, &DraftLayoutForm::RemoveDimension);
  connect(addNote, &QPushButton::clicked, this, &DraftLayoutForm::AddNote);
  connect(removeNote, &QPushButton::clicked, this, &DraftLayoutForm::RemoveNote);
  connect(dimensionPlaced_, &QCheckBox::toggled, this, [this](bool on) {
    dimensionAtX_->setEnabled(on);
    dimensionAtY_->setEnabled(on);
  });
  // AddDimension reads the edge box even while it is disabled, so leaving length puts it back to
  // 1. Coming back to length keeps that 1, not the edge typed before.
  connect(dimensionKind_, &QComboBox::currentTextChanged, this, [this](const QString& kind) {
    if (kind == QLatin1String("length")) {
      dimensionEdge_->setEnabled(true);
      dimensionEdge_->setToolTip(QString());
    } else {
      dimensionEdge_->setEnabled(false);
      dimensionEdge_->setToolTip(QStringLiteral("a radius or a diameter is taken off the circle's one edge"));
      dimensionEdge_->setValue(1);
    }
  });
  // The button box's accepted signal is not connected, so the Draft button accepts through here.
  // The test is asked again and does not lean on the button's enabled state.
  connect(draft_, &QPushButton::clicked, this, [this] {
    if (WhyDraftCannotBeWritten(wanted).isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // toggled and currentIndexChanged fire on a change, not for the state a control opens with, so
  // the opening state is set by hand. Refresh needs trouble_, draft_, spec_ and picture_ to exist
  // by now.
  dimensionAtX_->setEnabled(false);
  dimensionAtY_->setEnabled(false);
  FollowKind();
  Refresh();
}

DraftLayoutForm::~DraftLayoutForm() = default;

// A disabled field keeps its number, so going from circle to line and back loses nothing typed. Of
// the members listed here, a line leaves fromMm and toMm enabled, and the controls of the others
// get the reason as their tip.
void DraftLayoutForm::FollowKind() {
  const QString kind = kind_->currentData().toString();
  const QList<std::pair<const char*, QList<QWidget*>>> rows = {
      {"atMm", {atX_, atY_}},       {"widthMm", {width_}},           {"heightMm", {height_}},
      {"radiusMm", {radius_}},      {"sides", {sides_}},             {"fromMm", {fromX_, fromY_}},
      {"throughMm", {throughX_, throughY_}}, {"toMm", {toX_, toY_}}, {"pointsMm", {points_}},
      {"closed", {closed_}},
  };
  for (const auto& [member, controls] : rows) {
    const QString reason = WhyDraftMemberUnused(kind, QLatin1String(member));
    for (QWidget* control : controls) Enable(control, reason);
  }
}

// Has to run after each change to wanted, as nothing here watches it. It derives its output afresh
// from the whole layout, so the callers need not say what changed.
void DraftLayoutForm::Refresh() {
  const QString reason = WhyDraftCannotBeWritten(wanted);
  trouble_->setText(reason);
  trouble_->setVisible(!reason.isEmpty());
  draft_->setEnabled(reason.isEmpty());
  draft_->setToolTip(PlainTip(reason));
  spec_->setText(QString::fromUtf8(QJsonDocument(DraftLayoutJson(wanted)).toJson(QJsonDocument::Compact)));
  picture_->update();
}

// The checks come before the first change to wanted, so a refused shape leaves the layout, the
// lists and the typed fields as they were.
void DraftLayoutForm::AddShape() {
  DraftShapeWanted shape;
  shape.kind = kind_->currentData().toString();
  shape.name = shapeName_->text().trimmed();
  shape.atMm = {atX_->value(), atY_->value()};
  shape.widthMm = width_->value();
  shape.heightMm = height_->value();
  shape.radiusMm = radius_->value();
  shape.sides = sides_->value();
  shape.fromMm = {fromX_->value(), fromY_->value()};
  shape.throughMm = {throughX_->value(), throughY_->value()};
  shape.toMm = {toX_->value(), toY_->value()};
  shape.closed = closed_->isChecked();
  // Dimensions name their shape; a second shape of the same name would take the
  // first one's dimensions with it when either is removed.
  for (const DraftShapeWanted& other : wanted.shapes) {
    // The name was trimmed before, so " shape1 " clashes with shape1; the comparison heeds case,
    // so Shape1 does not.
    if (other.name == shape.name) {
      shapeTrouble_->setText(
          QString("another shape is called \"%1\" already, and a dimension finds its shape by name: choose another name")
              .arg(shape.name));
      shapeTrouble_->show();
      return;
    }
  }
  // The points text is read for a wire alone, so leftovers in that field cannot hold up a circle.
  if (shape.kind == QLatin1String("polyline")) {
    QString why;
    if (!ParseDraftPoints(points_->text(), shape.pointsMm, why)) {
      shapeTrouble_->setText(why);
      shapeTrouble_->show();
      return;
    }
  }
  shapeTrouble_->hide();
  wanted.shapes.append(shape);
  shapes_->addItem(DraftShapeSaid(shape));
  dimensionOf_->addItem(shape.name);
  shapeName_->setText(QString("shape%1").arg(wanted.shapes.size() + 1));
  Refresh();
}

void DraftLayoutForm::RemoveShape() {
  if (wanted.shapes.isEmpty()) return;
  int row = shapes_->currentRow();
  // With no row selected currentRow is -1, and the shape added last goes instead.
  if (row < 0 || row >= wanted.shapes.size()) row = int(wanted.shapes.size()) - 1;
  const QString name = wanted.shapes[row].name;
  wanted.shapes.removeAt(row);
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete shapes_->takeItem(row);
  for (int i = 0; i < dimensionOf_->count(); ++i) {
    if (dimensionOf_->itemText(i) == name) {
      dimensionOf_->removeItem(i);
      break;
    }
  }
  // Runs from the end, as a removal moves later rows down by one: going forward with rows 0 and 1
  // both of this shape, removing 0 would put the other in its place and step past it.
  for (int i = int(wanted.dimensions.size()) - 1; i >= 0; --i) {
    if (wanted.dimensions[i].of != name) continue;
    wanted.dimensions.removeAt(i);
    delete dimensions_->takeItem(i);
  }
  Refresh();
}

void DraftLayoutForm::AddDimension() {
  if (dimensionOf_->currentText().isEmpty()) return;
  DraftDimensionWanted dimension;
  dimension.of = dimensionOf_->currentText();
  dimension.kind = dimensionKind_->currentText();
  dimension.edge = dimensionEdge_->value();
  dimension.placed = dimensionPlaced_->isChecked();
  // The point is stored even when the line is not placed; placed decides whether the list row and
  // the JSON carry it.
  dimension.atMm = {dimensionAtX_->value(), dimensionAtY_->value()};
  wanted.dimensions.append(dimension);
  dimensions_->addItem(DraftDimensionSaid(dimension));
  Refresh();
}

void DraftLayoutForm::RemoveDimension() {
  if (wanted.dimensions.isEmpty()) return;
  int row = dimensions_->currentRow();
  if (row < 0 || row >= wanted.dimensions.size()) row = int(wanted.dimensions.size()) - 1;
  wanted.dimensions.removeAt(row);
  delete dimensions_->takeItem(row);
  Refresh();
}

void DraftLayoutForm::AddNote() {
  const QString text = noteText_->text().trimmed();
  if (text.isEmpty()) return;
  DraftNoteWanted note;
  note.text = text;
  note.atMm = {noteAtX_->value(), noteAtY_->value()};
  wanted.notes.append(note);
  notes_->addItem(QString("%1 at %2,%3").arg(text, G(note.atMm[0]), G(note.atMm[1])));
  // The position stays for the next note; the text goes, so a second press adds nothing.
  noteText_->clear();
  Refresh();
}

void DraftLayoutForm::RemoveNote() {
  if (wanted.notes.isEmpty()) return;
  int row = notes_->currentRow();
  // No selection means the last note, as with shapes and dimensions. Nothing refers to a note, so
  // unlike a shape it takes no other entry with it.
  if (row < 0 || row >= wanted.notes.size()) row = int(wanted.notes.size()) - 1;
  wanted.notes.removeAt(row);
  delete notes_->takeItem(row);
  Refresh();
}

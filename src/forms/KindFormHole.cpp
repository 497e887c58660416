// The rows a hole form adds to its fields: the thread standard, the hole type, the
// extent, the drill note and table, and the distances of a picked point from the
// edges of its face. None of them is read into the node; they set the field rows.

#include "forms/KindForm.h"

#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "forms/KindTable.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// NoteHoleStandard compares the box's current text with this same constant, so the entry and the
// test cannot drift apart.
const QString kHoleInch = QStringLiteral("ANSI inch (UNC/UNF)");

// Case matters here, and any text with neither mark counts as metric, an empty one included.
bool NamesInchSize(const QString& text) {
  return text.contains(QLatin1String("UNC")) || text.contains(QLatin1String("UNF"));
}

using HoleVec = std::array<double, 3>;

double HoleDot(const HoleVec& a, const HoleVec& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

HoleVec HoleMinus(const HoleVec& a, const HoleVec& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The order of the arguments sets the sign: AddEdgeDistances passes the face normal first and an
// edge direction second, and gets the direction in the face that is square to that edge.
HoleVec HoleCross(const HoleVec& a, const HoleVec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The depth that passes through the whole part: twice the diagonal of the box round
// the subshapes' centres, and a margin.
double HoleReach(const QList<PartSubshape>& subshapes) {
  // With no subshapes there is no box to measure, so a fixed depth stands in.
  if (subshapes.isEmpty()) return 1000;
  // The bounds start the wrong way round, so the first centre replaces both of them on every axis.
  HoleVec least{1e30, 1e30, 1e30};
  HoleVec greatest{-1e30, -1e30, -1e30};
  for (const PartSubshape& shape : subshapes) {
    for (int k = 0; k < 3; ++k) {
      least[k] = std::min(least[k], shape.centreMm[k]);
      greatest[k] = std::max(greatest[k], shape.centreMm[k]);
    }
  }
  double sum = 0;
  for (int k = 0; k < 3; ++k)
    if (greatest[k] > least[k]) sum += (greatest[k] - least[k]) * (greatest[k] - least[k]);
  // Centres that span 30 mm, 40 mm and 0 mm have a diagonal of 50, so the depth is 50 * 2 + 10 =
  // 110 mm; any fraction is rounded up.
  return std::ceil(std::sqrt(sum) * 2 + 10);
}

}  // namespace

// Writes a point as the text the "pointMm" row takes, which is how the edge distances hand a moved
// hole back to the form.
QString KindForm::PointText(const std::array<double, 3>& pointMm) {
  auto coordinate = [](double value) {
    // A value that would round to nothing at two places is passed on as a plain 0, so -0.003 does
    // not bring a minus sign with it.
    return Figures::Places(std::abs(value) < 0.005 ? 0.0 : value, 2, Figures::Zeros::Trim);
  };
  return QStringLiteral("%1 mm, %2 mm, %3 mm")
      .arg(coordinate(pointMm[0]), coordinate(pointMm[1]), coordinate(pointMm[2]));
}

// Makes the two boxes but connects neither. WireHoleRows does that and uses both pointers
// unchecked, so this has to run before it.
void KindForm::AddHoleChoices() {
  standardBox = new QComboBox(this);
  standardBox->addItems({QStringLiteral("ISO metric"), kHoleInch});
  HandId(standardBox, QStringLiteral("%1.%2.standard").arg(handPrefix, kind));
  form->addRow(QStringLiteral("Standard"), standardBox);

  typeBox = new QComboBox(this);
  typeBox->addItems({QStringLiteral("Simple"), QStringLiteral("Clearance"), QStringLiteral("Tapped"),
                     QStringLiteral("Counterbore"), QStringLiteral("Countersink")});
  // The entry stays in the list, greyed out with its reason, so the positions of the other types
  // do not shift. The cast holds for the model a combo box makes for itself.
  if (auto* model = qobject_cast<QStandardItemModel*>(typeBox->model())) {
    QStandardItem* simple = model->item(0);
    simple->setEnabled(false);
    simple->setToolTip(
        QStringLiteral("Not available yet: a hole of any diameter needs an engine change. Use Clearance."));
  }
  // Index 0 has just been disabled, so the form starts on Clearance. Nothing is connected yet, so
  // this choice sets off no rule and no Edited.
  typeBox->setCurrentIndex(1);
  HandId(typeBox, QStringLiteral("%1.%2.type").arg(handPrefix, kind));
  form->addRow(QStringLiteral("Type"), typeBox);
}

// Hides the label together with the widget and leaves the row and its value in place. A field this
// kind does not have is passed over, so callers may name fields freely.
void KindForm::SetRowShown(const QString& field, bool shown) {
  const Row* row = RowOf(field);
  if (row && row->widget) form->setRowVisible(row->widget, shown);
}

// Turns the type into the fit and the rows that go with it. Only Tapped gives "tap"; Counterbore
// and Countersink are drilled as "clearance" like the plain type. The fit row itself is hidden by
// WireHoleRows, so this box stands in for it.
void KindForm::HoleTypeRule() {
  const QString type = typeBox->currentText();
  SetRowShown(QStringLiteral("threadDepthMm"), type == QLatin1String("Tapped"));
  QString ignored;
  Set(QStringLiteral("fit"),
      type == QLatin1String("Tapped") ? QStringLiteral("tap") : QStringLiteral("clearance"), ignored);
  SetRowShown(QStringLiteral("counterboreMm"), type == QLatin1String("Counterbore"));
  SetRowShown(QStringLiteral("countersinkMm"), type == QLatin1String("Countersink"));
}

// Repeats the three tests of HoleTypeRule for one row. The two must agree: a new row that depends
// on the type needs a line in both, or a hidden value would still count as part of the hole. A
// form without a type box hides nothing here.
bool KindForm::HiddenByHoleType(const Row& row) const {
  if (!typeBox) return false;
  // A value typed for another type of hole stays in its row but is no part of this hole.
  const QString type = typeBox->currentText();
  const QString& name = row.field.name;
  if (name == QLatin1String("threadDepthMm")) return type != QLatin1String("Tapped");
  if (name == QLatin1String("counterboreMm")) return type != QLatin1String("Counterbore");
  if (name == QLatin1String("countersinkMm")) return type != QLatin1String("Countersink");
  return false;
}

void KindForm::WireHoleRows() {
  // Slots run in the order they are connected, so HoleTypeRule has already set the fit and the
  // rows when Edited goes out for a change of type.
  connect(standardBox, &QComboBox::currentIndexChanged, this, &KindForm::NoteHoleStandard);
  connect(typeBox, &QComboBox::currentIndexChanged, this, &KindForm::HoleTypeRule);
  // The node changes with the type (the rows it hides are not read), so say so.
  connect(typeBox, &QComboBox::currentIndexChanged, this, &KindForm::Edited);
  // Setting up the boxes ran no rule, so the rule is run once by hand to match the rows to the
  // starting type.
  HoleTypeRule();
  // These rows leave the form's view but keep their values; the fit among them goes on being set
  // from the type.
  for (const char* filled : {"fit", "offsetMm", "offsetFrom", "atMm", "rotateDeg"})
    SetRowShown(QString::fromLatin1(filled), false);
  NoteHoleStandard();

  const Row* depth = RowOf(QStringLiteral("depthMm"));
  // Without a depth row there is nothing for an extent to govern, so no extent box is made.
  if (!depth || !depth->widget) return;
  // Measured once, from the subshapes the form holds now; the rule below carries the number with
  // it.
  const double reach = HoleReach(place.subshapes);
  extentBox = new QComboBox(this);
  extentBox->addItems({QStringLiteral("Through All"), QStringLiteral("Distance")});
  HandId(extentBox, QStringLiteral("%1.%2.extent").arg(handPrefix, kind));
  int line = -1;
  QFormLayout::ItemRole role;
  form->getWidgetPosition(depth->widget, &line, &role);
  // Inserting at the depth row's own position pushes that row down, so Extent lands directly above
  // it. A position of -1 means the widget was not found in the layout, and Extent then goes to the
  // end.
  form->insertRow(line < 0 ? form->rowCount() : line, QStringLiteral("Extent"), extentBox);

  // The rule is copied into the connection and also called directly below, so both copies must
  // share one store. The optional tells "nothing kept" from a kept text that happens to be empty.
  auto kept = std::make_shared<std::optional<QString>>();
  auto extentRule = [this, reach, kept] {
    // The row is looked up at each call instead of being captured, since a pointer into the rows
    // could be left hanging when more rows are added.
    const Row* depthRow = RowOf(QStringLiteral("depthMm"));
    if (!depthRow || !depthRow->widget) return;
    const bool distance = extentBox->currentText() == QLatin1String("Distance");
    form->setRowVisible(depthRow->widget, distance);
    // A depth of "12 mm" is kept when Through All is chosen and overwritten by the reach; choosing
    // Distance puts "12 mm" back and empties the store for the next round.
    if (distance) {
      if (kept->has_value() && depthRow->edit) depthRow->edit->setText(**kept);
      kept->reset();
      return;
    }
    // Only the first pass into Through All keeps the text. A second pass would otherwise take the
    // reach for the typed depth and lose the person's own figure.
    if (depthRow->edit && !kept->has_value()) *kept = depthRow->edit->text();
    QString ignored;
    // The hidden depth row still carries the number, so Through All is written as a plain depth
    // such as "110 mm".
    Set(QStringLiteral("depthMm"), QString::number(reach, 'g', 8) + QStringLiteral(" mm"), ignored);
  };
  connect(extentBox, &QComboBox::currentIndexChanged, this, extentRule);
  // Each change of type also resets the extent: Tapped goes to Distance and the others to Through
  // All, whatever was chosen by hand before. The extent rule runs only if the index really
  // changes.
  connect(typeBox, &QComboBox::currentIndexChanged, this,
          [this] { extentBox->setCurrentIndex(typeBox->currentText() == QLatin1String("Tapped") ? 1 : 0); });
  // Brings the depth row in line with the extent box's first entry, Through All, and keeps the
  // depth the row started with.
  extentRule();
}

// Builds the note and table from the shared kind table as it stands at this moment, so the kinds
// must have been read first; otherwise the table has no rows.
void KindForm::AddDrillRows() {
  const KindTable& table = KindTable::Shared();
  drillNote = new QLabel(this);
  drillNote->setTextFormat(Qt::PlainText);
  HandId(drillNote, QStringLiteral("%1.%2.drill").arg(handPrefix, kind));
  form->addRow(QStringLiteral("Drill"), drillNote);

  const QStringList fits = table.Choices(QStringLiteral("fit"));
  // One line for each thread size and one column for each fit, after a first column with the size.
  // The other methods read the size from column 0.
  drillTable = new QTableWidget(int(table.drills.size()), int(fits.size()) + 1, this);
  HandId(drillTable, QStringLiteral("%1.%2.iso-table").arg(handPrefix, kind));
  QStringList headers{QStringLiteral("Thread")};
  for (const QString& fit : fits)
    headers.append(QStringLiteral("%1, mm").arg(fit.left(1).toUpper() + fit.mid(1)));
  drillTable->setHorizontalHeaderLabels(headers);
  for (int line = 0; line < table.drills.size(); ++line) {
    const QString size = table.drills[line].size;
    drillTable->setItem(line, 0, new QTableWidgetItem(size));
    for (int j = 0; j < fits.size(); ++j) {
      // Drill answers -1 for a size it does not know; that and any other figure not above zero
      // show as a dash.
      const double drill = table.Drill(size, fits[j]);
      drillTable->setItem(
          line, j + 1,
          new QTableWidgetItem(drill > 0 ? QString::number(drill, 'g', 8) : QStringLiteral("-")));
    }
  }
  drillTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  drillTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  drillTable->setSelectionMode(QAbstractItemView::SingleSelection);
  drillTable->verticalHeader()->hide();
  drillTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  drillTable->horizontalHeader()->setStretchLastSection(true);
  drillTable->setMaximumHeight(160);
  drillTable->setToolTip(
      QStringLiteral("ISO 273 medium clearance and the ISO 2306 tap drill for the coarse pitch, as "
                     "the engine drills them; a row sets the thread"));
  form->addRow(QStringLiteral("Drill table"), drillTable);
  // Listens for clicks and not for a change of selection. NoteHole selects rows from code, and
  // reacting to that would send the thread round in a circle.
  connect(drillTable, &QTableWidget::cellClicked, this, [this](int line, int) {
    // Whichever column was clicked, the thread is taken from the first one.
    const QTableWidgetItem* size = drillTable->item(line, 0);
    QString ignored;
    if (size) Set(QStringLiteral("thread"), size->text(), ignored);
  });
  // The call made while the rows were wired came before this table existed, so the lines of the
  // other standard are hidden now.
  NoteHoleStandard();
}

// Limits the thread box and the drill table to one standard, then refreshes the note. It can run
// before the drill table exists and is simply run again afterwards.
void KindForm::NoteHoleStandard() {
  if (!standardBox) return;
  const bool inch = standardBox->currentText() == kHoleInch;
  const Row* thread = RowOf(QStringLiteral("thread"));
  if (thread && thread->box) {
    QComboBox* box = thread->box;
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    auto* view = qobject_cast<QListView*>(box->view());
    int firstEnabled = -1;
    for (int i = 0; i < box->count(); ++i) {
      const bool enabled = NamesInchSize(box->itemText(i)) == inch;
      // Disabling the item keeps it from being picked, and hiding its line takes it out of the
      // drop-down list. Indexes stay as they were, because nothing is removed.
      if (model) model->item(i)->setEnabled(enabled);
      if (view) view->setRowHidden(i, !enabled);
      if (enabled && firstEnabled < 0) firstEnabled = i;
    }
    // A size of the other standard cannot stay chosen: with M6 current and inch selected, the box
    // moves to the first UNC or UNF entry. If no size fits the standard, the current one is left.
    if (firstEnabled >= 0 && NamesInchSize(box->currentText()) != inch) box->setCurrentIndex(firstEnabled);
  }
  if (drillTable) {
    for (int line = 0; line < drillTable->rowCount(); ++line) {
      const QTableWidgetItem* size = drillTable->item(line, 0);
      drillTable->setRowHidden(line, !size || NamesInchSize(size->text()) != inch);
    }
  }
  NoteHole();
}

// Shows the drill for the current thread and fit, and marks that thread in the table. It reads the
// boxes afresh, so it can be called after a change to either.
void KindForm::NoteHole() {
  if (!drillNote) return;
  const Row* threadRow = RowOf(QStringLiteral("thread"));
  const Row* fitRow = RowOf(QStringLiteral("fit"));
  const QString thread = threadRow && threadRow->box ? threadRow->box->currentText() : QString();
  const QString fit = fitRow && fitRow->box ? fitRow->box->currentText() : QString();
  const double drill = KindTable::Shared().Drill(thread, fit);
  // A 6.6 mm figure for M6 with the clearance fit reads "6.6 mm, M6 clearance".
  drillNote->setText(drill > 0
                         ? QStringLiteral("%1 mm, %2 %3").arg(QString::number(drill, 'g', 8), thread, fit)
                         : QStringLiteral("no drill: the engine named none for %1 %2").arg(thread, fit));
  if (!drillTable) return;
  for (int line = 0; line < drillTable->rowCount(); ++line) {
    const QTableWidgetItem* size = drillTable->item(line, 0);
    if (size && size->text() == thread) drillTable->selectRow(line);
  }
}

// Offers two distances, each measured from a straight edge, in two square directions of the picked
// flat face. It returns early, with no boxes, when the face or its edges cannot give both
// directions.
void KindForm::AddEdgeDistances() {
  for (QDoubleSpinBox*& box : edgeDistances) {
    // removeRow deletes the box as well as its label, so the pointer is cleared at once. A later
    // early return then leaves no pointer to a deleted box.
    if (box) form->removeRow(box);
    box = nullptr;
  }
  const PartSubshape* face = nullptr;
  for (const PartSubshape& shape : place.subshapes)
    if (shape.kind == QLatin1String("face") && shape.token == place.pickedFace) face = &shape;
  if (!face || !face->hasAxis || face->geometry != QLatin1String("Plane")) return;
  const HoleVec origin = face->centreMm;
  const HoleVec normal = face->axis;

  // An endless line: the edge's centre as a point on it, and the way it runs. The edge's length
  // plays no part in the distances.
  struct Line {
    HoleVec point;
    HoleVec direction;
  };
  QList<Line> lines;
  for (const PartSubshape& edge : place.subshapes) {
    if (edge.kind != QLatin1String("edge") || edge.geometry != QLatin1String("Line") || !edge.hasAxis)
      continue;
    // An edge counts when its centre lies within 0.001 mm of the face's plane and it runs along
    // that plane. Both tests take the normal to have length 1.
    if (std::abs(HoleDot(HoleMinus(edge.centreMm, origin), normal)) > 0.001) continue;
    if (std::abs(HoleDot(normal, edge.axis)) > 1e-6) continue;
    lines.append({edge.centreMm, edge.axis});
  }
  if (lines.isEmpty()) return;
  // The first edge found sets the frame: u runs along it and w is square to it within the face.
  // Dividing by the length needs the zero test first.
  HoleVec u = lines.first().direction;
  const double length = std::sqrt(HoleDot(u, u));
  if (length <= 0) return;
  for (double& c : u) c /= length;
  const HoleVec w = HoleCross(normal, u);
  const HoleVec pick = place.pickMm;

  // The nearest line running along `along`, measured across it.
  auto nearest = [&lines, &pick](const HoleVec& along, const HoleVec& across, double& signedDistance) {
    bool found = false;
    for (const Line& line : lines) {
      // Two unit directions are parallel when their product is 1 or -1, so an edge drawn the other
      // way round still counts.
      if (std::abs(std::abs(HoleDot(along, line.direction)) - 1) > 1e-6) continue;
      // The sign tells on which side of the line the pick lies. A pick at 12 between lines at 10
      // and 20 gives 2 and -8; the smaller size wins and 2 is returned.
      const double d = HoleDot(HoleMinus(pick, line.point), across);
      if (!found || std::abs(d) < std::abs(signedDistance)) signedDistance = d;
      found = true;
    }
    return found;
  };
  double a = 0;
  double b = 0;
  // Here a is the offset along u from a line that runs along w, and b the offset along w from a
  // line that runs along u. A triangle with no right angle may have no such pair, and then gets no
  // boxes.
  if (!nearest(w, u, a) || !nearest(u, w, b)) return;

  const Row* pointRow = RowOf(QStringLiteral("pointMm"));
  int line = -1;
  if (pointRow && pointRow->widget) {
    QFormLayout::ItemRole role;
    form->getWidgetPosition(pointRow->widget, &line, &role);
  }
  if (line < 0) line = form->rowCount();
  // Both rows go in at the same position and the later one pushes the earlier down, so adding 2
  // before 1 leaves edge 1 on top.
  for (int which : {2, 1}) {
    // The distance stays in millimetres while it reads and takes the person's unit.
    QDoubleSpinBox* box = FigureBox::WithUnit(QStringLiteral("mm"), 0, 100000, 2, this);
    // The box shows only the size; the side stays in the signs of a and b. The value is set before
    // the connections are made, so filling the boxes does not move the hole.
    box->setValue(std::abs(which == 1 ? a : b));
    box->setToolTip(QStringLiteral("Distance from the nearest edge of the face; typing moves the hole."));
    HandId(box, QStringLiteral("%1.%2.edge-distance-%3").arg(handPrefix, kind, QString::number(which)));
    form->insertRow(line, QStringLiteral("Distance from edge %1").arg(which), box);
    edgeDistances[which - 1] = box;
  }
  QDoubleSpinBox* first = edgeDistances[0];
  QDoubleSpinBox* second = edgeDistances[1];
  // Starts from the original pick and both boxes each time, so repeated typing does not add up.
  // Everything is captured by value, since the locals are gone when the rule runs.
  auto moveRule = [this, pick, u, w, a, b, first, second] {
    // The typed distance gets its old side back before the difference is taken. With a at -8 and
    // 10 typed, t1 is -10 + 8 = -2, so the hole moves 2 mm against u, away from the edge. An
    // offset of exactly 0 counts as the positive side.
    const double t1 = first->value() * (a < 0 ? -1 : 1) - a;
    const double t2 = second->value() * (b < 0 ? -1 : 1) - b;
    HoleVec moved;
    for (int k = 0; k < 3; ++k) moved[k] = pick[k] + t1 * u[k] + t2 * w[k];
    QString ignored;
    Set(QStringLiteral("pointMm"), PointText(moved), ignored);
  };
  connect(first, &QDoubleSpinBox::valueChanged, this, moveRule);
  connect(second, &QDoubleSpinBox::valueChanged, this, moveRule);
}

/*
 * Gathers a surface into one public record, wanted, and turns that record into the JSON spec. The
 * edit, combo and check box handlers and the curve buttons change wanted and then call Refresh,
 * which redraws the curve list, the enabled state, the trouble line and the spec preview from it.
 * The free functions hold the rules for what may be written and how points are read, and depend on
 * no widget. The current section number lives beside the record and is stamped on each curve as it
 * is added.
 */
#include "forms/SurfaceForm.h"

#include "common/Explain.h"
#include "common/FileNames.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "forms/FormParts.h"
#include "forms/TypedValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Coordinates a point lacks read as 0, so a point holding just 5 is written as 5,0,0.
double At(const QList<double>& point, int i) { return i < point.size() ? point[i] : 0.0; }

QJsonObject CurveJson(const SurfaceCurveWanted& curve) {
  QJsonArray points;
  for (const QList<double>& point : curve.points) points.append(QJsonArray{At(point, 0), At(point, 1), At(point, 2)});
  return QJsonObject{{"kind", curve.kind}, {"pointsMm", points}};
}

// Gives -1 when there are no curves, so a loop from 0 up to it runs no times.
int HighestSection(const SurfaceWanted& wanted) {
  int highest = -1;
  for (const SurfaceCurveWanted& curve : wanted.curves) highest = std::max(highest, curve.section);
  return highest;
}

}  // namespace

// The order is the order of the Tool combo, and its first entry has to match the make the dialog
// starts with.
QStringList SurfaceMakes() { return {"fill", "gap", "loft"}; }

QString SurfaceMakeLabel(const QString& make) {
  if (make == QLatin1String("fill")) return QStringLiteral("Filling");
  if (make == QLatin1String("gap")) return QStringLiteral("Fill Boundary Curves");
  if (make == QLatin1String("loft")) return QStringLiteral("Loft");
  return make;
}

// Curves are judged before the name, so an empty form is told about its curves first. Refresh and
// the Surface button both rely on an empty answer meaning yes.
QString WhySurfaceCannotBeWritten(const SurfaceWanted& wanted) {
  if (wanted.make != QLatin1String("loft")) {
    if (wanted.curves.isEmpty()) return QStringLiteral("the boundary is not a list of curves, so nothing was surfaced");
  } else {
    // A loft runs between sections that hold curves; a highest section number of 1
    // says nothing when the sections below it were emptied.
    QList<int> held;
    for (const SurfaceCurveWanted& curve : wanted.curves)
      if (!held.contains(curve.section)) held.append(curve.section);
    // Counts distinct sections that hold a curve. If section 0 was emptied and two curves remain
    // in section 1, held is just {1} and the loft is refused.
    if (held.size() < 2)
      return QStringLiteral("a loft needs at least two sections to run a surface between, so nothing was surfaced");
  }
  // The name becomes the spec file's name beside the project's other files.
  QString why;
  if (!FileNameIsSafe(wanted.name, why)) return why;
  return QString();
}

QJsonObject SurfaceSpecJson(const SurfaceWanted& wanted) {
  QJsonObject spec{{"name", wanted.name}, {"make", wanted.make}};
  if (wanted.make != QLatin1String("loft")) {
    QJsonArray curves;
    for (const SurfaceCurveWanted& curve : wanted.curves) curves.append(CurveJson(curve));
    spec.insert("curves", curves);
    // The blend the user last picked stays in the record for every make, but is written for a gap
    // alone.
    if (wanted.make == QLatin1String("gap")) spec.insert("blend", wanted.blend);
    return spec;
  }
  QJsonArray sections;
  const int highest = HighestSection(wanted);
  // Sections left empty are dropped, which closes holes in the numbering: curves in sections 0 and
  // 2 come out as two arrays, not three. Within a section the curves keep the order in which they
  // were added.
  for (int section = 0; section <= highest; ++section) {
    QJsonArray curves;
    for (const SurfaceCurveWanted& curve : wanted.curves)
      if (curve.section == section) curves.append(CurveJson(curve));
    if (!curves.isEmpty()) sections.append(curves);
  }
  spec.insert("sections", sections);
  // Written only when set, so an absent key stands for false. The same goes for "ruled".
  if (wanted.solid) spec.insert("solid", true);
  if (wanted.ruled) spec.insert("ruled", true);
  return spec;
}

QString SurfaceCurveSaid(const SurfaceCurveWanted& curve, bool loft) {
  const QString prefix = loft ? QString("Section %1  ").arg(curve.section + 1) : QString();
  QStringList said;
  for (const QList<double>& point : curve.points)
    said << QString("%1,%2,%3").arg(QString::number(At(point, 0), 'g', 6), QString::number(At(point, 1), 'g', 6),
                                    QString::number(At(point, 2), 'g', 6));
  return QString("%1%2  %3").arg(prefix, curve.kind, said.join("; "));
}

// Reads "x,y,z; x,y,z". The points are collected apart and handed over only when every piece has
// been read, so a failure leaves the caller's list empty rather than half filled. Text with no
// pieces gives true and no points.
bool ParseSurfacePoints(const QString& text, QList<QList<double>>& points, QString& reason) {
  points.clear();
  const QStringList pieces = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QList<QList<double>> read;
  for (int i = 0; i < pieces.size(); ++i) {
    // Empty fields are kept so that "1,,2" still counts as three and the gap reaches the number
    // reader, instead of shrinking to two fields.
    const QStringList fields = pieces[i].split(QLatin1Char(','), Qt::KeepEmptyParts);
    bool good = fields.size() == 3;
    QList<double> point;
    QString refused;
    for (int f = 0; good && f < 3; ++f) {
      double value = 0;
      good = MillimetreFigureFrom(fields[f], value, refused);
      point.append(value);
    }
    // A reason from the number reader is more exact than the general one below, so it goes first.
    // "0,0,0; 40,0" never reaches that reader for its second piece, which has two fields, and gets
    // the general message for point 2.
    if (!refused.isEmpty()) {
      reason = QString("point %1: %2").arg(QString::number(i + 1), refused);
      return false;
    }
    if (!good) {
      reason = QString("point %1, \"%2\", is not three numbers x,y,z").arg(QString::number(i + 1), pieces[i].trimmed());
      return false;
    }
    read.append(point);
  }
  points = read;
  return true;
}

// ---------------------------------------------------------------------------
// The dialog

namespace {

using FormParts::Button;
using FormParts::TroubleLine;

}  // namespace

SurfaceForm::SurfaceForm(QWidget* parent) : QDialog(parent) {
  // These must agree with the first entries of the combos below: the signals are connected after
  // the combos are filled, so their starting choices never reach the handlers.
  wanted.name = QStringLiteral("surface");
  wanted.make = QStringLiteral("fill");
  wanted.blend = QStringLiteral("stretched");
  setWindowTitle(QStringLiteral("New Surface"));
  resize(760, 620);
  HandId(this, "surface-form");

  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  name_ = new QLineEdit(wanted.name);
  HandId(name_, "surface-form.name");
  make_ = new QComboBox;
  // The make travels as item data, so the label can change without touching what goes into the
  // spec.
  for (const QString& make : SurfaceMakes()) make_->addItem(SurfaceMakeLabel(make), make);
  HandId(make_, "surface-form.make");
  blend_ = new QComboBox;
  blend_->addItems({"stretched", "coons", "curved"});
  HandId(blend_, "surface-form.blend");
  solid_ = new QCheckBox(QStringLiteral("Cap into a solid"));
  HandId(solid_, "surface-form.solid");
  ruled_ = new QCheckBox(QStringLiteral("Ruled"));
  HandId(ruled_, "surface-form.ruled");
  curveKind_ = new QComboBox;
  curveKind_->addItems({"line", "arc", "polyline"});
  HandId(curveKind_, "surface-form.curve-kind");
  points_ = new QLineEdit;
  points_->setPlaceholderText(QStringLiteral("0,0,0; 40,0,0"));
  HandId(points_, "surface-form.points");
  form->addRow(QStringLiteral("Name"), name_);
  form->addRow(QStringLiteral("Tool"), make_);
  form->addRow(QStringLiteral("Blend"), blend_);
  form->addRow(QString(), solid_);
  form->addRow(QString(), ruled_);
  form->addRow(QStringLiteral("Curve"), curveKind_);
  form->addRow(QStringLiteral("Points, mm"), points_);
  column->addLayout(form);

  curveTrouble_ = TroubleLine("surface-form.curve-trouble");
  curveTrouble_->hide();
  column->addWidget(curveTrouble_);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  QPushButton* add = Button(QStringLiteral("Add Curve"), "surface-form.add-curve");
  nextSection_ = Button(QStringLiteral("Next Section"), "surface-form.next-section");
  QPushButton* remove = Button(QStringLiteral("Remove Curve"), "surface-form.remove-curve");
  row->addWidget(add);
  row->addWidget(nextSection_);
  row->addWidget(remove);
  row->addStretch(1);
  column->addLayout(row);

  curves_ = new QListWidget;
  HandId(curves_, "surface-form.curves");
  column->addWidget(curves_, 1);

  spec_ = new QLabel;
  spec_->setWordWrap(true);
  // The preview contains the typed name, and plain text keeps any markup in it from being
  // rendered.
  spec_->setTextFormat(Qt::PlainText);
  spec_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  spec_->setStyleSheet(QString("background: %1; color: %2; padding: 4px 6px;").arg("#0f0f0f", "#c0c0c0"));
  HandId(spec_, "surface-form.spec");
  column->addWidget(spec_);
  trouble_ = TroubleLine("surface-form.trouble");
  column->addWidget(trouble_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
  surface_ = buttons->addButton(QStringLiteral("Surface"), QDialogButtonBox::AcceptRole);
  surface_->setProperty("primary", true);
  HandIdButtons(buttons, "surface-form");
  HandId(surface_, "surface-form.surface-it");
  column->addWidget(buttons);

  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    wanted.name = text.trimmed();
    Refresh();
  });
  connect(make_, &QComboBox::currentIndexChanged, this, [this] {
    wanted.make = make_->currentData().toString();
    Refresh();
  });
  connect(blend_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    wanted.blend = text;
    Refresh();
  });
  connect(solid_, &QCheckBox::toggled, this, [this](bool on) {
    wanted.solid = on;
    Refresh();
  });
  connect(ruled_, &QCheckBox::toggled, this, [this](bool on) {
    wanted.ruled = on;
    Refresh();
  });
  connect(add, &QPushButton::clicked, this, &SurfaceForm::AddCurve);
  connect(nextSection_, &QPushButton::clicked, this, &SurfaceForm::NextSection);
  connect(remove, &QPushButton::clicked, this, &SurfaceForm::RemoveCurve);
  // Asks again instead of relying on the disabled button, because wanted is public and can change
  // without a Refresh.
  connect(surface_, &QPushButton::clicked, this, [this] {
    if (WhySurfaceCannotBeWritten(wanted).isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Sets the first enabled states, trouble line and preview, since no handler has run yet.
  Refresh();
}

SurfaceForm::~SurfaceForm() = default;

// Rebuilds everything shown from wanted and section_, and never writes to either, so it can be
// called after any change. Controls that don't fit the chosen make are disabled with a tip saying
// why, but their values are kept for when the make is switched back.
void SurfaceForm::Refresh() {
  const bool loft = wanted.make == QLatin1String("loft");
  const bool gap = wanted.make == QLatin1String("gap");
  blend_->setEnabled(gap);
  blend_->setToolTip(gap ? QString() : PlainTip(QString("\"blend\" belongs to a gap, not to a %1").arg(wanted.make)));
  const QString loftOnly = loft ? QString() : QStringLiteral("\"solid\" and \"ruled\" belong to a loft");
  solid_->setEnabled(loft);
  ruled_->setEnabled(loft);
  solid_->setToolTip(loftOnly);
  ruled_->setToolTip(loftOnly);
  nextSection_->setEnabled(loft);
  nextSection_->setToolTip(loft ? QString()
                                : PlainTip(QString("a %1 is made from \"curves\", not from \"sections\"")
                                               .arg(SurfaceMakeLabel(wanted.make).toLower())));

  curves_->clear();
  // Row i must stay curve i, because RemoveCurve uses the row as an index into wanted.curves.
  // Clearing the list also drops the selection.
  for (const SurfaceCurveWanted& curve : wanted.curves) curves_->addItem(SurfaceCurveSaid(curve, loft));
  // This extra row comes after the curves and has no curve behind it.
  if (loft) curves_->addItem(QString("Section %1  next curve goes here").arg(section_ + 1));

  const QString reason = WhySurfaceCannotBeWritten(wanted);
  trouble_->setText(reason);
  trouble_->setVisible(!reason.isEmpty());
  surface_->setEnabled(reason.isEmpty());
  surface_->setToolTip(PlainTip(reason));
  spec_->setText(QString::fromUtf8(QJsonDocument(SurfaceSpecJson(wanted)).toJson(QJsonDocument::Compact)));
}

// On a refusal the typed text stays in place to be corrected and wanted is untouched. The kind and
// the points are read here and nowhere else, so editing them changes nothing until the curve is
// added.
void SurfaceForm::AddCurve() {
  SurfaceCurveWanted curve;
  curve.kind = curveKind_->currentText();
  // Stamped for every make, so curves added for a filling fall into sections if the make later
  // becomes a loft.
  curve.section = section_;
  QString reason;
  if (!ParseSurfacePoints(points_->text(), curve.points, reason)) {
    curveTrouble_->setText(reason);
    curveTrouble_->show();
    return;
  }
  curveTrouble_->hide();
  wanted.curves.append(curve);
  points_->clear();
  Refresh();
}

void SurfaceForm::NextSection() {
  const bool held = std::any_of(wanted.curves.cbegin(), wanted.curves.cend(),
                                [this](const SurfaceCurveWanted& curve) { return curve.section == section_; });
  // Moves on only if the current section holds a curve, so pressing the button repeatedly doesn't
  // skip numbers.
  if (held) ++section_;
  Refresh();
}

// Leaves section_ as it is, so new curves still go to the section that was being filled, even when
// an earlier one has just been emptied.
void SurfaceForm::RemoveCurve() {
  if (wanted.curves.isEmpty()) return;
  const QList<QListWidgetItem*> selected = curves_->selectedItems();
  int row = selected.isEmpty() ? -1 : curves_->row(selected.first());
  // With nothing selected, or with the "next curve goes here" row selected, the last curve goes.
  // With three curves that row is 3, which becomes 2.
  if (row < 0 || row >= wanted.curves.size()) row = int(wanted.curves.size()) - 1;
  wanted.curves.removeAt(row);
  Refresh();
}

#include "scan/ScanPanel.h"

#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "common/Preferences.h"
#include "viewport/ViewportScan.h"

#include <QColor>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QColor kScanPanelBack(0x2f, 0x2f, 0x2f);
const QColor kScanPanelBorder(0x38, 0x38, 0x38);
const QColor kScanPanelTitle(0xc8, 0xc8, 0xc8);
const QColor kScanPanelCaption(0x8a, 0x8f, 0x98);
const QColor kScanPanelResult(0xc0, 0xc0, 0xc0);
const QColor kScanPanelMiss(0xe8, 0xa0, 0x40);

QStringList ScanPanelRows(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* item = list->item(i);
    out << QStringLiteral("%1 %2").arg(item->checkState() == Qt::Checked ? QStringLiteral("ticked")
                                                                         : QStringLiteral("open"),
                                       item->text());
  }
  return out;
}

QListWidgetItem* ScanPanelRow(QListWidget* list, const QString& text, bool ticked, const QString& tip) {
  auto* item = new QListWidgetItem(text);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  item->setToolTip(PlainTip(tip));
  list->addItem(item);
  return item;
}

void ScanPanelFlip(QListWidgetItem* item) {
  if (item) item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace

const ScanPanel::Command ScanPanel::kCommands[13] = {
    {"Import Scan", "SCAN", "Import Scan", false},
    {"Close Scan", "SCAN", "Close Scan", false},
    {"Curve on Scan", "CURVE", "Curve on Scan", true},
    {"Section Curve", "CURVE", "Section Curve", false},
    {"Fit Surface", "SURFACE", "Fit Surface", true},
    {"Loft", "SURFACE", "Loft", false},
    {"Sew", "SURFACE", "Sew", false},
    {"Control Points", "EDIT", "Control Points", true},
    {"Increase Control Points", "EDIT", "Increase", false},
    {"Decrease Control Points", "EDIT", "Decrease", false},
    {"Deviation", "ANALYZE", "Deviation", true},
    {"Zebra", "ANALYZE", "Zebra", true},
    {"Curvature", "ANALYZE", "Curvature", true},
};

ScanPanel::ScanPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ScanPanel"));
  setAttribute(Qt::WA_StyledBackground, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(4);

  title = new QLabel(QStringLiteral("Scan"), this);
  title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(kScanPanelTitle.name()));
  layout->addWidget(title);
  NoteHome();

  // Made now, so that the commands' reasons can point at it; placed last.
  info = new QLabel(this);
  info->setWordWrap(true);
  info->setTextFormat(Qt::PlainText);
  info->setProperty("idle", QString());

  // Each group is its caption and a row of its buttons, side by side on the card; which
  // way the two go is the home's (NoteHome).
  QList<QHBoxLayout*> rows;
  QString group;
  for (const Command& command : kCommands) {
    const QString name = QString::fromLatin1(command.name);
    if (rows.isEmpty() || group != QLatin1String(command.group)) {
      group = QString::fromLatin1(command.group);
      auto* groupLayout = new QBoxLayout(QBoxLayout::LeftToRight);
      groupLayout->setContentsMargins(0, 0, 0, 0);
      groupLayout->setSpacing(4);
      QLabel* caption = Caption(group, this);
      caption->setFixedWidth(56);
      groupLayout->addWidget(caption);
      auto* row = new QHBoxLayout;
      row->setContentsMargins(0, 0, 0, 0);
      row->setSpacing(4);
      groupLayout->addLayout(row, 1);
      layout->addLayout(groupLayout);
      groups.append(groupLayout);
      rows.append(row);
    }
    auto* button = new QPushButton(QString::fromLatin1(command.label));
    button->setCheckable(command.checkable);
    button->setToolTip(name);
    button->setFixedHeight(24);
    HandId(button, QStringLiteral("scan-panel.%1").arg(ModelHand::Slug(name)));
    // A greyed button gets neither the pointer nor the focus: its reason lives on the
    // cell around it, which takes tab focus.
    auto* cell = new QWidget(this);
    auto* cellLayout = new QHBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    cellLayout->addWidget(button);
    TakesTabFocusForItsReason(cell);
    rows.last()->addWidget(cell, 1);
    buttons.insert(name, button);
    cells.insert(name, cell);
    if (command.checkable)
      connect(button, &QPushButton::toggled, this, [this, name](bool on) { emit Toggled(name, on); });
    else
      connect(button, &QPushButton::clicked, this, [this, name]() { emit Pressed(name); });
    Note(name, false, QString());
  }
  // A row of two buttons keeps them as wide as those of a row of three.
  for (QHBoxLayout* row : rows)
    if (row->count() == 2) row->addStretch(1);

  boxes = new QGridLayout;
  boxes->setContentsMargins(0, 4, 0, 0);
  boxes->setHorizontalSpacing(6);
  boxes->setVerticalSpacing(4);
  // The two lengths are kept in millimetres and read and typed in the units chosen, and
  // read as the window writes every length.
  auto* toleranceBox = FigureBox::WithUnit(QStringLiteral("mm"), 0.001, 10, 3, this);
  toleranceBox->SetStep(0.05);
  toleranceBox->SetLengthAsPanels(true);
  tolerance = toleranceBox;
  tolerance->setValue(0.1);
  HandId(tolerance, QStringLiteral("scan-panel.tolerance"));
  opacity = new QSpinBox(this);
  opacity->setRange(5, 100);
  opacity->setValue(45);
  opacity->setSuffix(QStringLiteral(" %"));
  HandId(opacity, QStringLiteral("scan-panel.opacity"));
  connect(opacity, &QSpinBox::valueChanged, this, &ScanPanel::OpacityChanged);
  axis = new QComboBox(this);
  for (const QString& word : {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")}) axis->addItem(word, word);
  HandId(axis, QStringLiteral("scan-panel.section-axis"));
  auto* offsetBox = FigureBox::WithUnit(QStringLiteral("mm"), -100000, 100000, 2, this);
  offsetBox->SetLengthAsPanels(true);
  offset = offsetBox;
  offset->setValue(0);
  HandId(offset, QStringLiteral("scan-panel.section-offset"));
  boxLabels = {new QLabel(QStringLiteral("Tolerance"), this), new QLabel(QStringLiteral("Opacity"), this),
               new QLabel(QStringLiteral("Section"), this), new QLabel(QStringLiteral("at"), this)};
  layout->addLayout(boxes);
  NoteHome();

  auto* lists = new QGridLayout;
  lists->setContentsMargins(0, 0, 0, 0);
  lists->setHorizontalSpacing(6);
  lists->setVerticalSpacing(2);
  curves = new QListWidget(this);
  surfaces = new QListWidget(this);
  curves->setFixedHeight(72);
  surfaces->setFixedHeight(72);
  HandId(curves, QStringLiteral("scan-panel.curves"));
  HandId(surfaces, QStringLiteral("scan-panel.surfaces"));
  lists->addWidget(Caption(QStringLiteral("CURVES"), this), 0, 0);
  lists->addWidget(Caption(QStringLiteral("SURFACES"), this), 0, 1);
  lists->addWidget(curves, 1, 0);
  lists->addWidget(surfaces, 1, 1);
  layout->addLayout(lists);
  connect(curves, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!filling) emit CurveTicked(curves->row(item), item->checkState() == Qt::Checked);
  });
  connect(surfaces, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!filling) emit SurfaceTicked(surfaces->row(item), item->checkState() == Qt::Checked);
  });
  connect(curves, &QListWidget::itemDoubleClicked, this, &ScanPanelFlip);
  connect(surfaces, &QListWidget::itemDoubleClicked, this, &ScanPanelFlip);
  connect(surfaces, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling) emit SurfaceChosen(row);
  });

  // In a dock taller than the rows, the rows keep to its top and the result and the
  // reasons to its foot; over a view the panel is as tall as its rows.
  layout->addStretch(1);

  result = new QLabel(this);
  result->setWordWrap(true);
  // Outcomes quote names of files and of the engine's pieces.
  result->setTextFormat(Qt::PlainText);
  result->setStyleSheet(QStringLiteral("color: %1;").arg(kScanPanelResult.name()));
  HandId(result, QStringLiteral("scan-panel.result"));
  layout->addWidget(result);
  info->setStyleSheet(QStringLiteral("color: %1;").arg(kScanPanelCaption.name()));
  layout->addWidget(info);

  if (parent) parent->installEventFilter(this);
  Place();

  connect(Preferences::The(), &Preferences::Changed, this, [this](const QString& group) {
    if (group != QLatin1String("units")) return;
    FigureBox::FollowUnitsUnder(this);
    if (sayAgain) {
      result->setText(sayAgain());
      Place();
    }
  });
}

ScanPanel::~ScanPanel() = default;

QLabel* ScanPanel::Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(QStringLiteral("color: %1; font-size: 10px; font-weight: 600; padding-top: 4px;")
                           .arg(kScanPanelCaption.name()));
  return label;
}

void ScanPanel::Note(const QString& name, bool canAct, const QString& reason) {
  QPushButton* button = buttons.value(name);
  QWidget* cell = cells.value(name);
  if (!button || !cell) return;
  button->setEnabled(canAct);
  reasons.insert(name, canAct ? QString() : reason);
  Explain::For(cell, info, canAct ? QString() : reason);
}

void ScanPanel::Fill(const ScanDoc* doc, int current) {
  filling = true;
  curves->clear();
  surfaces->clear();
  if (doc) {
    for (const ScanCurve& curve : doc->curves)
      ScanPanelRow(curves, curve.name, curve.ticked,
                   QStringLiteral("%1, %2, %3 control points")
                       .arg(curve.madeBy, FigureAt(curve.lengthMm, QStringLiteral("mm"), 1, Figures::Zeros::Keep),
                            QString::number(curve.nurbs.poles.size())));
    for (const ScanSurface& surface : doc->surfaces) {
      const QString tip = QStringLiteral("%1, %2 by %3 control points")
                              .arg(surface.madeBy, QString::number(surface.nurbs.uCount),
                                   QString::number(surface.nurbs.vCount));
      // A surface kept though it strays further from the scan than was asked is no
      // surface like the others: its row says so, not only the line that reported it.
      if (!surface.fit.present || surface.fit.met) {
        ScanPanelRow(surfaces, surface.name, surface.ticked, tip);
        continue;
      }
      QListWidgetItem* row =
          ScanPanelRow(surfaces, QStringLiteral("%1 not met").arg(surface.name), surface.ticked,
                       QStringLiteral("%1; not within its tolerance: it lies up to %2 from the scan, where %3 was asked")
                           .arg(tip, Figure(surface.fit.maxDeviationMm, QStringLiteral("mm"), 4),
                                ToleranceSaid(surface.fit.toleranceMm)));
      row->setForeground(kScanPanelMiss);
    }
  }
  if (current >= 0 && current < surfaces->count()) surfaces->setCurrentRow(current);
  filling = false;
}

bool ScanPanel::CanAct(const QString& name) const {
  const QPushButton* button = buttons.value(name);
  return button && button->isEnabled();
}

void ScanPanel::UncheckQuietly(const QString& name) {
  QPushButton* button = buttons.value(name);
  if (!button) return;
  const QSignalBlocker blocker(button);
  button->setChecked(false);
}

QString ScanPanel::ReasonOf(const QString& name) const {
  return reasons.value(name);
}

void ScanPanel::Click(const QString& name) {
  if (QPushButton* button = buttons.value(name)) button->click();
}

QStringList ScanPanel::Commands() {
  QStringList names;
  for (const Command& command : kCommands) names << QString::fromLatin1(command.name);
  return names;
}

double ScanPanel::ToleranceMm() const {
  return tolerance->value();
}

QString ScanPanel::ToleranceSaid(double mm) const {
  // Asked while the units change, before the box has heard of it: it follows first.
  if (auto* box = qobject_cast<FigureBox*>(tolerance)) {
    const QSignalBlocker quiet(box);
    box->FollowUnits();
  }
  return tolerance->prefix() + tolerance->textFromValue(mm) + tolerance->suffix();
}

QString ScanPanel::SectionAxis() const {
  return axis->currentData().toString();
}

double ScanPanel::SectionOffsetMm() const {
  return offset->value();
}

int ScanPanel::OpacityPercent() const {
  return opacity->value();
}

void ScanPanel::Say(const QString& text) {
  sayAgain = nullptr;
  result->setText(text);
  // The panel takes the height of its result line; kept at its old size it would lay
  // the line over the lists.
  Place();
}

void ScanPanel::SayFigures(std::function<QString()> line) {
  Say(line());
  sayAgain = std::move(line);
}

QString ScanPanel::Said() const {
  return result->text();
}

QStringList ScanPanel::CurveRows() const {
  return ScanPanelRows(curves);
}

QStringList ScanPanel::SurfaceRows() const {
  return ScanPanelRows(surfaces);
}

bool ScanPanel::Docked() const {
  return qobject_cast<const QDockWidget*>(parentWidget()) != nullptr;
}

void ScanPanel::NoteHome() {
  // Held by a dock, the panel is laid out by it as any dock's page is, under the dock's
  // own title; over a view, it is a card of its own in the view's corner.
  const bool docked = Docked();
  if (title) title->setVisible(!docked);
  // A dock's column is shared with the window's other docks and takes the room of the
  // tool row: there each caption goes over its buttons instead of beside them, and the
  // panel is as narrow as its rows let it be.
  for (QBoxLayout* groupLayout : groups) {
    groupLayout->setDirection(docked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    groupLayout->setSpacing(docked ? 0 : 4);
  }
  PlaceBoxes(docked);
  if (docked) {
    setStyleSheet(QStringLiteral("QFrame#ScanPanel { background: transparent; border: 0; }"));
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    setStyleSheet(QStringLiteral("QFrame#ScanPanel { background: %1; border: 1px solid %2; border-radius: 4px; }")
                      .arg(kScanPanelBack.name(), kScanPanelBorder.name()));
    setFixedWidth(352);
  }
}

void ScanPanel::PlaceBoxes(bool docked) {
  if (!boxes) return;
  QWidget* const all[] = {boxLabels[0], tolerance, boxLabels[1], opacity, boxLabels[2], axis, boxLabels[3], offset};
  for (QWidget* box : all) boxes->removeWidget(box);
  if (docked) {
    // The section's offset is the widest box: it keeps the row with the axis, and the
    // tolerance and the opacity take a row each above it.
    boxes->addWidget(boxLabels[0], 0, 0);
    boxes->addWidget(tolerance, 0, 1, 1, 3);
    boxes->addWidget(boxLabels[1], 1, 0);
    boxes->addWidget(opacity, 1, 1, 1, 3);
    boxes->addWidget(boxLabels[2], 2, 0);
    boxes->addWidget(axis, 2, 1);
    boxes->addWidget(boxLabels[3], 2, 2);
    boxes->addWidget(offset, 2, 3);
  } else {
    boxes->addWidget(boxLabels[0], 0, 0);
    boxes->addWidget(tolerance, 0, 1);
    boxes->addWidget(boxLabels[1], 0, 2);
    boxes->addWidget(opacity, 0, 3);
    boxes->addWidget(boxLabels[2], 1, 0);
    boxes->addWidget(axis, 1, 1);
    boxes->addWidget(boxLabels[3], 1, 2);
    boxes->addWidget(offset, 1, 3);
  }
}

bool ScanPanel::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) NoteHome();
  return QFrame::event(event);
}

void ScanPanel::Place() {
  if (!parentWidget() || Docked()) return;
  // The width is fixed and the result line wraps: the height is the one the rows need
  // at that width (a child's size hint alone takes the wrapped lines at another width).
  QLayout* rows = layout();
  if (rows && rows->hasHeightForWidth())
    resize(width(), rows->totalHeightForWidth(width()));
  else
    adjustSize();
  move(54, 46);
}

bool ScanPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
  return false;
}

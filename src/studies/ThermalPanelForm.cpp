// The thermal panel's form: the part lines, the material and its typed values, both
// boundaries, the heat loads, the transient and thermal-stress steps, the mesh, the
// cost facts and the name, the runner under them, and what each edit sets going.

#include "studies/ThermalPanel.h"

#include "common/ElidedCombo.h"
#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "render/RenderRunHere.h"
#include "sheets/SheetRows.h"
#include "studies/BodyMaterials.h"
#include "studies/PanelControls.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStageBox.h"
#include "studies/StudyStepsHead.h"
#include "studies/StudyStepsView.h"
#include "render/WholeRowsScroll.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const QColor kThermalLight(192, 192, 192);
const QColor kThermalSlate(138, 143, 152);
const QColor kThermalFact(200, 200, 200);

void ThermalWindowColour(QWidget* widget, const char* colour) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QColor(QLatin1String(colour)));
  widget->setPalette(palette);
}

QLabel* ThermalLineIn(QWidget* parent, QVBoxLayout* layout, const QColor& colour) {
  auto* line = new QLabel(parent);
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  line->setStyleSheet(Style::Ink(colour, false));
  layout->addWidget(line);
  return line;
}

QDoubleSpinBox* ThermalBox(QWidget* parent, const QString& objectName, const QString& id, double low, double high,
                           int decimals, double value, const QString& unit = QString()) {
  QDoubleSpinBox* box = PanelControls::NumberBox(parent, id, low, high, decimals, value, unit);
  if (!objectName.isEmpty()) box->setObjectName(objectName);
  // A converted figure reads at the four significant digits the panel's lines and the
  // glyphs give it (0.1792 for 500 W/m2/K in inches), not at the places that keep the
  // engine's precision; lengths keep the panel's own length places.
  if (auto* figure = qobject_cast<FigureBox*>(box); figure && !unit.isEmpty() && unit != QLatin1String("mm"))
    figure->SetFollowsFigures(true);
  return box;
}

// A boundary or load figure reads as a designer writes it in every unit system ("20.00",
// "500.0", "0"), not at the places that keep the engine's precision ("20.0000"), while
// the box keeps those places; a temperature shows two places at least, so absolute zero
// reads as the -273.15 the box holds.
QDoubleSpinBox* ThermalFigureBox(QWidget* parent, const QString& objectName, const QString& id, double low,
                                 double high, int decimals, double value, const QString& unit = QString()) {
  QDoubleSpinBox* box = ThermalBox(parent, objectName, id, low, high, decimals, value, unit);
  // A plain figure (an emissivity) keeps its fixed places.
  if (auto* figure = qobject_cast<FigureBox*>(box); figure && !unit.isEmpty()) {
    figure->SetFollowsFiguresInEveryUnit(true);
    if (unit == QLatin1String("C")) figure->SetFewestPlaces(2);
    box->setValue(value);
  }
  return box;
}

// A figure of the material: the box writes it at four significant figures (or the places
// chosen for figures) in every unit system, as the card's figures read, never at the
// fixed places that keep the engine's precision ("50.0000", "7850.000").
QDoubleSpinBox* ThermalMaterialBox(QWidget* parent, const QString& objectName, const QString& id, double high,
                                   int decimals, const QString& unit) {
  auto* box = new FigureBox(unit, parent);
  box->setRange(0, high);
  box->SetPlaces(decimals);
  box->SetLengthAsPanels(true);
  box->SetFollowsFiguresInEveryUnit(true);
  HandId(box, id);
  if (!objectName.isEmpty()) box->setObjectName(objectName);
  box->setValue(0);
  return box;
}

QComboBox* ThermalChooser(QWidget* parent, const QString& id, const QStringList& items = {}) {
  auto* chooser = new QComboBox(parent);
  HandId(chooser, id);
  chooser->addItems(items);
  return chooser;
}

// A face chooser: its choices are long ("the +x side, 1 face at x = 60 mm"), so the box
// cuts the one shown with an ellipsis and gives it whole in its tooltip, and never asks
// the column for the width of its longest choice; its list opens as wide as that.
QComboBox* ThermalFaceChooser(QWidget* parent, const QString& id) {
  auto* chooser = new ElidedCombo(parent);
  HandId(chooser, id);
  chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  chooser->setMinimumContentsLength(10);
  return chooser;
}

const QString kThermalFaceWhy = QStringLiteral("Face side or the face selected in the viewport.");

}  // namespace

ThermalPanel::ThermalPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ThermalPanel"));
  setAutoFillBackground(true);
  HandId(this, QStringLiteral("thermal"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The form's view ends where a row ends and begins where one begins: under the steps
  // above it and over the runner below it no row shows cut.
  auto* scroll = new WholeRowsScroll(this);
  scroll->setObjectName(QStringLiteral("ThermalFormArea"));
  scroll->SetBeginsOnARow(true);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFrameShape(QFrame::NoFrame);
  // In the shortest dock the form gives up all its height, the steps' title and Solve
  // keep theirs: the dock never asks the column for more than those.
  scroll->setMinimumHeight(1);
  auto* body = new QWidget(scroll);
  ThermalWindowColour(body, "#242424");
  auto* form = new QVBoxLayout(body);
  form->setContentsMargins(10, 8, 10, 8);
  form->setSpacing(4);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);
  formScroll = scroll;

  auto* runnerWidget = new QWidget(this);
  ThermalWindowColour(runnerWidget, "#1a1a1a");
  auto* runner = new QVBoxLayout(runnerWidget);
  runner->setContentsMargins(10, 6, 10, 6);
  runner->setSpacing(3);
  outer->addWidget(runnerWidget);
  runnerBox = runnerWidget;

  auto* strip = new QWidget(this);
  ThermalWindowColour(strip, "#2f2f2f");
  auto* stripLayout = new QVBoxLayout(strip);
  stripLayout->setContentsMargins(10, 5, 10, 5);
  auto* infoScroll = new QScrollArea(strip);
  infoScroll->setWidgetResizable(true);
  infoScroll->setFrameShape(QFrame::NoFrame);
  infoScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  infoScroll->setStyleSheet(QStringLiteral("background: transparent;"));
  info = new QLabel(infoScroll);
  info->setObjectName(QStringLiteral("ThermalPanelInfo"));
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  info->setProperty("idle", QString());
  info->setStyleSheet(Style::Ink(kThermalSlate, false));
  infoScroll->setFixedHeight(3 * info->fontMetrics().lineSpacing() + 6);
  infoScroll->setWidget(info);
  stripLayout->addWidget(infoScroll);
  strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  outer->addWidget(strip);

  BuildForm(form, runner);

  // Every reason still reaches the info line, which the hand reads; the strip itself
  // would only repeat the tooltips.
  strip->hide();
  stageBox = new StudyStageBox(QStringLiteral("thermal"), runnerWidget);
  runner->insertWidget(0, stageBox);
  if (stepsView) {
    runner->removeWidget(stepsView);
    auto* stepsArea = new QScrollArea(this);
    stepsArea->setObjectName(QStringLiteral("ThermalStepsArea"));
    stepsArea->setWidgetResizable(true);
    stepsArea->setFrameShape(QFrame::NoFrame);
    stepsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form under the steps holds the panel's one scroll bar; cut short, the steps end
    // under a whole row, and each of them is read in full in the form.
    stepsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stepsView->setContentsMargins(6, 6, 6, 4);
    stepsArea->setWidget(stepsView);
    stepsArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer->insertWidget(0, stepsArea);
    stepsScroll = stepsArea;
    stepsView->installEventFilter(this);
    // The form's headings scroll away under the steps: the group of the row at its top
    // is held over it, as the stress panel holds its own.
    scroll->SetHead(new StudyStepsHead(stepsView, scroll, scroll));
  }
  runnerWidget->installEventFilter(this);
  form->addStretch(1);
  PanelControls::HoldWheelUntilFocused(this);
  setMinimumHeight(0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // The rows scroll up and down inside but never sideways, so the panel is as wide as
  // its widest row asks; 272 is the least a dock gives it.
  setMinimumWidth(std::max(272, SheetRows::RowsWidth(scroll)));
  MakeElapsedClock(this, runClock, tick, elapsedLine);

  TakeTheStartingSettings();
  SetSubject(QString(), UnsetNote());
  if (qEnvironmentVariable("KESK_TIMING") == QLatin1String("baseline")) AskTheMaterialLibrary();
}

ThermalPanel::~ThermalPanel() { delete runClock; }

void ThermalPanel::ShareHeight(bool mayMove) {
  if (!stepsScroll || !stepsView || !formScroll || !formScroll->widget() || sharingHeight) return;
  auto* form = qobject_cast<QVBoxLayout*>(formScroll->widget()->layout());
  if (!form) return;
  sharingHeight = true;
  // Over the form the box holds the room the steps take once the study's figures are
  // typed, and never gives room back in the same width for the same part: a step grown
  // by a line as the study became ready moved the whole form down under it, the box
  // being typed in with it, and the form went back up as the step was shortened again.
  int comingRoom = 0;
  for (const QList<StudyStep>& reading : stepsOnceFigured)
    comingRoom = std::max(comingRoom, stepsView->TallerSaying(reading));
  const int fits = stepsView->sizeHint().height();
  if (stepsView->width() != stepsHeldWidth) {
    stepsHeldWidth = stepsView->width();
    stepsHeld = 0;
  }
  stepsHeld = std::max(stepsHeld, fits + comingRoom);
  const bool pinned = stepsView->parentWidget() != formScroll->widget();
  const int rest = height() - (pinned ? stepsScroll->height() : 0) - formScroll->height();
  const int formWhole = formScroll->widget()->sizeHint().height() - (pinned ? 0 : fits + form->spacing());
  const int formRows = std::min(formWhole, 6 * (fontMetrics().height() + 12));
  // A box cut short hid the steps under its foot, the Results row among them, behind a
  // scroll of its own: the steps stand whole or go down with the form's rows. The room
  // held beyond the steps is only what the form's rows leave over.
  const int spare = height() - rest - formRows;
  // Asked between the runner's lines being rewritten, the panel's heights are not yet
  // settled: the steps keep the place they have, and their box gives up no room it holds.
  const bool room = mayMove ? fits <= spare : pinned;
  const int whole = std::max(fits, std::min(stepsHeld, mayMove ? spare : std::max(spare, stepsScroll->minimumHeight())));
  if (room && !pinned) {
    form->removeWidget(stepsView);
    stepsScroll->setWidget(stepsView);
    stepsScroll->show();
  } else if (!room && pinned) {
    stepsScroll->takeWidget();
    stepsScroll->hide();
    stepsView->setParent(formScroll->widget());
    form->insertWidget(0, stepsView);
    stepsView->show();
  }
  if (room && stepsScroll->maximumHeight() != whole) stepsScroll->setMaximumHeight(whole);
  if (room && stepsScroll->minimumHeight() != whole) stepsScroll->setMinimumHeight(whole);
  sharingHeight = false;
}

// The steps stand over the form's rows, or among them as its first row: a step added or
// rewritten as a figure is entered moves every row under it, and in the short panel the
// box just typed in went down its view, out of it at the foot. Once the layouts have
// answered the form scrolls by as much, so that the box stands where it stood.
void ThermalPanel::HoldTheTypedRowInPlace() {
  QWidget* focused = focusWidget();
  if (holdingTypedRow || !formScroll || !focused || !focused->hasFocus() || !formScroll->widget() ||
      !formScroll->widget()->isAncestorOf(focused))
    return;
  holdingTypedRow = true;
  const int at = focused->mapTo(formScroll->viewport(), QPoint(0, 0)).y();
  QTimer::singleShot(0, this, [this, at, row = QPointer<QWidget>(focused)] {
    holdingTypedRow = false;
    // Measured where the rows made anew have their places, not halfway through.
    for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The keyboard gone on to another row since (a row brought into view for a face just
    // taken) is where the person is now: that row's scroll stands, not this one's place.
    if (!row || !row->isVisible() || !formScroll->widget()->isAncestorOf(row) || focusWidget() != row) return;
    const int moved = row->mapTo(formScroll->viewport(), QPoint(0, 0)).y() - at;
    if (moved != 0) formScroll->verticalScrollBar()->setValue(formScroll->verticalScrollBar()->value() + moved);
  });
}

bool ThermalPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == stepsView && event->type() == QEvent::LayoutRequest) ShareHeight();
  if (watched == runnerBox && event->type() == QEvent::LayoutRequest) {
    // A line of the runner with nothing to say takes no height: two empty lines under
    // Solve were rows the form went without.
    const std::pair<QLabel*, int> lines[3] = {{outcomeLine, 4 * (outcomeLine ? outcomeLine->fontMetrics().lineSpacing() : 0) + 4},
                                              {elapsedLine, QWIDGETSIZE_MAX},
                                              {progress, QWIDGETSIZE_MAX}};
    for (const auto& line : lines) {
      if (!line.first) continue;
      const int most = line.first->text().isEmpty() ? 0 : line.second;
      if (line.first->maximumHeight() != most) line.first->setMaximumHeight(most);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ThermalPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ShareHeight();
  PanelControls::KeepBarInView(this, runnerBox);
  // The row being worked in stays in view as the form grows shorter.
  QWidget* focused = focusWidget();
  if (formScroll && focused && formScroll->widget() && formScroll->widget()->isAncestorOf(focused))
    QTimer::singleShot(0, formScroll, [form = QPointer<QScrollArea>(formScroll), row = QPointer<QWidget>(focused)] {
      if (form && row) form->ensureWidgetVisible(row, 0, 8);
    });
}

int ThermalPanel::heightForWidth(int width) const {
  const QLayout* outer = layout();
  if (!outer || !formScroll) return QWidget::heightForWidth(width);
  return PanelControls::StackedHeight(outer, width, [this](QLayoutItem* item, int inside) {
    if (item->widget() == formScroll) return formScroll->minimumSizeHint().height();
    if (item->widget() && item->widget() == stepsScroll) return stepsScroll->minimumHeight();
    return item->hasHeightForWidth() ? item->heightForWidth(inside) : item->sizeHint().height();
  });
}

// The steps stand whole over the form while the panel has room for them and six of its
// rows; squeezed below that they go down into the form (ShareHeight), so they are not
// part of the least height the dock is held to.
QSize ThermalPanel::minimumSizeHint() const {
  QSize least = QWidget::minimumSizeHint();
  const QLayout* outer = layout();
  if (outer && stepsScroll && stepsScroll->isVisibleTo(this))
    least.setHeight(std::max(0, least.height() - stepsScroll->minimumHeight() - outer->spacing()));
  return least;
}

QWidget* ThermalPanel::Row(QVBoxLayout* layout, const QString& objectName, const QString& label, QWidget* control,
                           const QString& reason) {
  auto* row = new QWidget(layout->parentWidget());
  row->setObjectName(objectName);
  row->setFocusPolicy(Qt::TabFocus);
  row->setAttribute(Qt::WA_StyledBackground);
  row->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(QColor(0, 112, 224).name()));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  auto* caption = new QLabel(row);
  FigureBox::FollowCaption(caption, label);
  caption->setTextFormat(Qt::PlainText);
  caption->setMinimumWidth(112);
  caption->setMaximumWidth(112);
  caption->setWordWrap(true);
  caption->setStyleSheet(Style::Ink(kThermalLight, false));
  line->addWidget(caption);
  if (control) {
    control->setParent(row);
    line->addWidget(control, 1);
  }
  layout->addWidget(row);
  Explain::For(row, info, reason);
  return row;
}

QWidget* ThermalPanel::Fact(QVBoxLayout* layout, const QString& objectName, const QString& label, QLabel*& value) {
  QWidget* row = Row(layout, objectName, label, nullptr, QString());
  value = new QLabel(row);
  value->setTextFormat(Qt::PlainText);
  value->setWordWrap(true);
  value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  value->setStyleSheet(Style::Ink(kThermalFact, false));
  static_cast<QHBoxLayout*>(row->layout())->addWidget(value, 1);
  return row;
}

void ThermalPanel::Heading(QVBoxLayout* form, const QString& title, const QString& reason) {
  auto* heading = new QLabel(title, form->parentWidget());
  heading->setTextFormat(Qt::PlainText);
  heading->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2")
                             .arg(QStringLiteral("#ffffff"), QStringLiteral(" font-weight: bold;")));
  if (!reason.isEmpty()) heading->setToolTip(PlainTip(reason));
  heading->setProperty(WholeRowsScroll::kKeptWithNext, true);
  // Its rows scrolled up under the steps are said to be the heading's there.
  heading->setProperty(StudyStepsHead::kHeading, title);
  form->addSpacing(6);
  form->addWidget(heading);
}

QLabel* ThermalPanel::FormLine(QVBoxLayout* form, const QColor& colour) {
  return ThermalLineIn(form->parentWidget(), form, colour);
}

QLabel* ThermalPanel::RunnerLine(QVBoxLayout* runner, const QColor& colour) {
  return ThermalLineIn(runner->parentWidget(), runner, colour);
}

void ThermalPanel::Refresh() {
  NoteTheCost();
  NoteWhatCanBeRun();
}

void ThermalPanel::BoundaryChosenByPerson(int boundary) {
  boundarySet[size_t(boundary)] = true;
  NoteWhatCanBeRun();
}

void ThermalPanel::BuildForm(QVBoxLayout* form, QVBoxLayout* runner) {
  QWidget* page = form->parentWidget();
  QWidget* runnerPage = runner->parentWidget();

  // Part.
  Heading(form, QStringLiteral("Part"), QString());
  partLine = FormLine(form, kThermalLight);
  partLine->setObjectName(QStringLiteral("ThermalPartLine"));
  measuredLine = FormLine(form, kThermalSlate);
  measuredLine->setObjectName(QStringLiteral("ThermalMeasuredLine"));
  // The library's state, with Ask Again beside a refusal so it is asked again from
  // here, not only on the next show.
  materialStatus = new QWidget(page);
  materialStatus->setObjectName(QStringLiteral("ThermalMaterialStatus"));
  auto* statusLayout = new QHBoxLayout(materialStatus);
  statusLayout->setContentsMargins(0, 0, 0, 0);
  statusLayout->setSpacing(4);
  materialLine = new QLabel(materialStatus);
  materialLine->setTextFormat(Qt::PlainText);
  materialLine->setWordWrap(true);
  materialLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  materialLine->setStyleSheet(Style::Ink(kThermalSlate, false));
  materialLine->setObjectName(QStringLiteral("ThermalMaterialLine"));
  materialLine->setFocusPolicy(Qt::TabFocus);
  statusLayout->addWidget(materialLine, 1);
  askLibraryAgain = new QPushButton(QStringLiteral("Ask Again"), materialStatus);
  HandId(askLibraryAgain, QStringLiteral("thermal.material-ask-again"));
  askLibraryAgain->setToolTip(QStringLiteral("asks the engine for its material library again"));
  askLibraryAgain->hide();
  connect(askLibraryAgain, &QPushButton::clicked, this, &ThermalPanel::AskTheMaterialLibrary);
  statusLayout->addWidget(askLibraryAgain, 0);
  form->addWidget(materialStatus);
  material = ThermalChooser(page, QStringLiteral("thermal.material"));
  materialModel = qobject_cast<QStandardItemModel*>(material->model());
  bodies = new BodyMaterials(page, info, material, QStringLiteral("thermal"), this);
  Row(form, QStringLiteral("ThermalMaterialBody"), QStringLiteral("Body"), bodies->BodyBox(),
      QStringLiteral("One body: the material is for the whole part"));
  auto* chooserLine = new QWidget(page);
  auto* chooserLayout = new QHBoxLayout(chooserLine);
  chooserLayout->setContentsMargins(0, 0, 0, 0);
  chooserLayout->setSpacing(4);
  material->setParent(chooserLine);
  // A card's whole name ("Aluminium-6061-T6") and "Select material..." read whole, as in
  // the stress panel: the panel's least width is taken from what its rows ask.
  material->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  material->setMinimumContentsLength(18);
  chooserLayout->addWidget(material, 1);
  Row(form, QStringLiteral("ThermalMaterialChoice"), QStringLiteral("Material"), chooserLine,
      QStringLiteral("Materials with a conductivity; choose one, or type the values below"));
  // Browse stands under the chooser rather than beside it: beside a chooser that reads a
  // card's whole name it made this the widest row of the panel, and the Thermal column
  // wider than the Simulation one, squeezing the view at each switch between them.
  auto* browseLine = new QWidget(page);
  auto* browseLayout = new QHBoxLayout(browseLine);
  browseLayout->setContentsMargins(0, 0, 0, 0);
  auto* browse = new QPushButton(QStringLiteral("Browse..."), browseLine);
  HandId(browse, QStringLiteral("thermal.material-edit"));
  browseLayout->addWidget(browse);
  browseLayout->addStretch(1);
  Row(form, QStringLiteral("ThermalMaterialBrowse"), QString(), browseLine,
      QStringLiteral("opens the material library, narrowed to the cards with thermal data"));
  bodies->BodiesLine()->setObjectName(QStringLiteral("ThermalBodiesLine"));
  form->addWidget(bodies->BodiesLine());
  materialName = new QLineEdit(page);
  HandId(materialName, QStringLiteral("thermal.material-name"));
  materialName->setEnabled(false);
  materialName->setPlaceholderText(QStringLiteral("none"));
  Row(form, QStringLiteral("ThermalMaterialName"), QStringLiteral("Material name"), materialName,
      QStringLiteral("The material the study reads; empty when the values are typed"));
  conductivity = ThermalMaterialBox(page, QString(), QStringLiteral("thermal.conductivity"), 10000, 4, QStringLiteral("W/m/K"));
  Row(form, QStringLiteral("ThermalConductivity"), QStringLiteral("Conductivity, W/m/K"), conductivity,
      QStringLiteral("the engine takes %1 to %2 W/m/K and zero here means no number has been given yet")
          .arg(SheetRows::Trimmed(0.0001, 4), SheetRows::Trimmed(10000, 0)));
  density = ThermalMaterialBox(page, QStringLiteral("ThermalDensity"), QStringLiteral("thermal.density"), 30000, 3, QStringLiteral("kg/m3"));
  Row(form, QStringLiteral("ThermalDensityRow"), QStringLiteral("Density, kg/m3"), density,
      QStringLiteral("with the specific heat below, the material's thermal mass, which a transient study is refused "
                     "without. Zero writes none"));
  specificHeat = ThermalMaterialBox(page, QStringLiteral("ThermalSpecificHeat"), QStringLiteral("thermal.specific-heat"),
                                    100000, 3, QStringLiteral("J/kg/K"));
  Row(form, QStringLiteral("ThermalSpecificHeatRow"), QStringLiteral("Specific heat, J/kg/K"), specificHeat,
      QStringLiteral("the other half of that thermal mass. Zero writes none"));
  youngs = ThermalMaterialBox(page, QStringLiteral("ThermalYoungs"), QStringLiteral("thermal.youngs"), 10000000, 1, QStringLiteral("MPa"));
  Row(form, QStringLiteral("ThermalYoungsRow"), QStringLiteral("Young's modulus, MPa"), youngs,
      QStringLiteral("a restraint strains the material, and a stress step is refused without it. Zero writes none"));
  poisson = ThermalMaterialBox(page, QStringLiteral("ThermalPoisson"), QStringLiteral("thermal.poisson"), 0.49, 3, QString());
  Row(form, QStringLiteral("ThermalPoissonRow"), QStringLiteral("Poisson's ratio"), poisson,
      QStringLiteral("the engine stops at 0.49 because 0.5 is incompressible. Zero writes none"));
  expansion = ThermalMaterialBox(page, QStringLiteral("ThermalExpansion"), QStringLiteral("thermal.expansion"), 1, 9, QStringLiteral("1/K"));
  Row(form, QStringLiteral("ThermalExpansionRow"), QStringLiteral("Thermal expansion, 1/K"), expansion,
      QStringLiteral("steel is about 1.2e-5. It is what turns a temperature into a strain, and the engine refuses a "
                     "stress step without it. Zero writes none"));

  // A material value nobody has given yet is absent, not a conductivity of zero.
  for (QDoubleSpinBox* box : {conductivity, density, specificHeat, youngs, poisson, expansion})
    box->setSpecialValueText(QStringLiteral("-"));

  // The two boundaries.
  const QString headingWhy[2] = {
      QStringLiteral("every study needs a Temperature or Convection boundary condition"),
      QStringLiteral("needed unless the engine is meant to refuse this one; None writes nothing")};
  const QString kindWhy[2] = {
      QStringLiteral("a prescribed temperature or convection; the heat study refuses a study with neither (the heat "
                     "study: \"one hold and no power is a part at one temperature, which is arithmetic and not a "
                     "solve\")"),
      QStringLiteral("left at None, this study asks the engine with one boundary only, which the sentence above says "
                     "it refuses; set one here to reach an actual solve")};
  for (int b = 0; b < 2; ++b) {
    const QString n = QString::number(b + 1);
    const QString id = QStringLiteral("thermal.boundary-%1").arg(n);
    const QString row = QStringLiteral("ThermalBoundary%1").arg(n);
    BoundaryRow& boundary = boundaries[size_t(b)];
    Heading(form, b == 0 ? QStringLiteral("First boundary") : QStringLiteral("Second boundary"), headingWhy[b]);
    QStringList kinds{QStringLiteral("Temperature"), QStringLiteral("Convection")};
    if (b == 1) kinds.prepend(QStringLiteral("None"));
    boundary.kind = ThermalChooser(page, id + QStringLiteral(".kind"), kinds);
    boundary.kindRow = Row(form, row + QStringLiteral("Kind"), QStringLiteral("Kind"), boundary.kind, kindWhy[b]);
    boundary.face = ThermalFaceChooser(page, id + QStringLiteral(".on"));
    boundary.faceRow = Row(form, row + QStringLiteral("Face"), QStringLiteral("On"), boundary.face, QString());
    boundary.within = ThermalBox(page, QString(), id + QStringLiteral(".held-within"), 0.0001, 100, 4, 0.01, QStringLiteral("mm"));
    boundary.withinRow =
        Row(form, row + QStringLiteral("Tolerance"), QStringLiteral("Selection tolerance, mm"), boundary.within, QString());
    boundary.at = ThermalFigureBox(page, QString(), id + QStringLiteral(".held-at"), -273.15, 100000, 4, kFirstHeldC,
                                  QStringLiteral("C"));
    boundary.atRow = Row(form, row + QStringLiteral("Temperature"), QStringLiteral("Temperature, C"), boundary.at, QString());
    boundary.film = ThermalFigureBox(page, QString(), id + QStringLiteral(".film"), 0.001, 1000000, 4, 500, QStringLiteral("W/m2/K"));
    boundary.filmRow = Row(form, row + QStringLiteral("Film"), QStringLiteral("Heat Transfer Coefficient, W/m2/K"),
                           boundary.film, QString());
    boundary.ambient = ThermalFigureBox(page, QString(), id + QStringLiteral(".ambient"), -273.15, 100000, 4, 20, QStringLiteral("C"));
    boundary.ambientRow = Row(form, row + QStringLiteral("Ambient"), QStringLiteral("Ambient, C"), boundary.ambient, QString());
  }

  // Thermal loads.
  Heading(form, QStringLiteral("Thermal Loads"), QString());
  power = ThermalFigureBox(page, QStringLiteral("ThermalPowerW"), QStringLiteral("thermal.power"), -1000000000, 1000000000, 3, 0, QStringLiteral("W"));
  Row(form, QStringLiteral("ThermalPower"), QStringLiteral("Heat Flow, W"), power,
      QStringLiteral("a total divided evenly over the nodes its plane picks; zero writes no power at all, and a peak "
                     "sitting on a power plane is singular by construction"));
  powerFace = ThermalFaceChooser(page, QStringLiteral("thermal.power-on"));
  Row(form, QStringLiteral("ThermalPowerFace"), QStringLiteral("Heat Source face"), powerFace, kThermalFaceWhy);
  flux = ThermalFigureBox(page, QStringLiteral("ThermalFluxWm2"), QStringLiteral("thermal.flux"), -1000000000, 1000000000, 3, 0, QStringLiteral("W/m2"));
  Row(form, QStringLiteral("ThermalFlux"), QStringLiteral("Heat Flux, W/m2"), flux,
      QStringLiteral("on the surface faces of the chosen face, positive into the part; zero writes none"));
  fluxFace = ThermalFaceChooser(page, QStringLiteral("thermal.flux-on"));
  Row(form, QStringLiteral("ThermalFluxFace"), QStringLiteral("Heat Flux face"), fluxFace, kThermalFaceWhy);
  emissivity = ThermalFigureBox(page, QStringLiteral("ThermalEmissivity"), QStringLiteral("thermal.emissivity"), 0, 1, 3, 0);
  Row(form, QStringLiteral("ThermalEmissivity"), QStringLiteral("Emissivity"), emissivity,
      QStringLiteral("typed: no card in the library carries one; zero writes no radiating face at all"));
  surround = ThermalFigureBox(page, QStringLiteral("ThermalSurroundC"), QStringLiteral("thermal.surround"), -273.15, 100000, 3, 20, QStringLiteral("C"));
  Row(form, QStringLiteral("ThermalSurround"), QStringLiteral("Ambient Temperature, C"), surround,
      QStringLiteral("the temperature the face radiates to"));
  radiatesFace = ThermalFaceChooser(page, QStringLiteral("thermal.radiates-on"));
  Row(form, QStringLiteral("ThermalRadiatesFace"), QStringLiteral("Radiation face"), radiatesFace, kThermalFaceWhy);
  facesLine = new QLabel(page);
  facesLine->setObjectName(QStringLiteral("ThermalFacesLine"));
  facesLine->setTextFormat(Qt::PlainText);
  facesLine->setWordWrap(true);
  Row(form, QStringLiteral("ThermalFacesShare"), QStringLiteral("Faces"), facesLine,
      QStringLiteral("whether a temperature boundary face and the heat flow face share an edge, read off the measured "
                     "box before the run. the heat study refuses power on a held node. The stress seam notes the same "
                     "overlap and solves"));

  // Over time.
  Heading(form, QStringLiteral("Over Time"), QString());
  transient = new QCheckBox(QStringLiteral("Transient"), page);
  HandId(transient, QStringLiteral("thermal.transient"));
  Row(form, QStringLiteral("ThermalTransientOn"), QStringLiteral("Transient"), transient,
      QStringLiteral("the deck solves in time instead of for the steady field, in fixed steps to a total time from a "
                     "stated start"));
  seconds = ThermalBox(page, QStringLiteral("ThermalSeconds"), QStringLiteral("thermal.seconds"), 0.001, 1000000, 3, 60, QStringLiteral("s"));
  Row(form, QStringLiteral("ThermalSeconds"), QStringLiteral("Seconds"), seconds, QStringLiteral("how long the field is carried"));
  stepSeconds =
      ThermalBox(page, QStringLiteral("ThermalStepSeconds"), QStringLiteral("thermal.step-seconds"), 0.0001, 1000000, 4, 1, QStringLiteral("s"));
  Row(form, QStringLiteral("ThermalStepSeconds"), QStringLiteral("Step, s"), stepSeconds,
      QStringLiteral("fixed rather than automatic, so the record's points sit at exactly these times; backward Euler "
                     "is first order, so halving it halves the error"));
  initialC = ThermalBox(page, QStringLiteral("ThermalInitialC"), QStringLiteral("thermal.starts-at"), -273.15, 100000, 3, 20, QStringLiteral("C"));
  Row(form, QStringLiteral("ThermalInitialC"), QStringLiteral("Initial Temperature, C"), initialC,
      QStringLiteral("which *INITIAL CONDITIONS takes literally"));
  strainedAt = new QLineEdit(page);
  HandId(strainedAt, QStringLiteral("thermal.strained-at"));
  strainedAt->setPlaceholderText(QStringLiteral("End"));
  Row(form, QStringLiteral("ThermalStrainedAt"), QStringLiteral("Strained at, s"), strainedAt,
      QStringLiteral("one to four rising instants, each a whole number of steps, that a restrained study is strained "
                     "at; empty strains it at the end"));

  // Thermal stress.
  Heading(form, QStringLiteral("Thermal Stress"), QString());
  thermalStress = new QCheckBox(QStringLiteral("Thermal Stress"), page);
  HandId(thermalStress, QStringLiteral("thermal.strain-it"));
  Row(form, QStringLiteral("ThermalStrainedOn"), QStringLiteral("Thermal stress"), thermalStress,
      QStringLiteral("a *STATIC step after the heat step, against the expansion the field makes"));
  heldFace = ThermalFaceChooser(page, QStringLiteral("thermal.held-on"));
  Row(form, QStringLiteral("ThermalHeldFace"), QStringLiteral("Fixed Temperature"), heldFace,
      QStringLiteral("Face held at a fixed temperature."));
  fixes = ThermalChooser(page, QStringLiteral("thermal.fixes"), {QStringLiteral("normal"), QStringLiteral("all")});
  Row(form, QStringLiteral("ThermalFixes"), QStringLiteral("Fixes"), fixes,
      QStringLiteral("CadThermalFixes: normal holds only the translation along the plane's normal and lets the part "
                     "expand across it. That is what held at this end means; all three forbids that expansion and "
                     "makes a stress concentration there"));
  stressFree =
      ThermalBox(page, QStringLiteral("ThermalStressFreeC"), QStringLiteral("thermal.stress-free-at"), -273.15, 100000, 3, 20, QStringLiteral("C"));
  Row(form, QStringLiteral("ThermalStressFree"), QStringLiteral("Stress free at, C"), stressFree,
      QStringLiteral("the temperature at which the part carries no strain"));
  loadKind = ThermalChooser(page, QStringLiteral("thermal.load-kind"),
                            {QStringLiteral("nothing"), QStringLiteral("a force"), QStringLiteral("a pressure")});
  Row(form, QStringLiteral("ThermalLoadKind"), QStringLiteral("Load type"), loadKind,
      QStringLiteral("carried by the same *STATIC step: one force or one pressure beside the heat, and only where the "
                     "study is held"));
  pushedFace = ThermalFaceChooser(page, QStringLiteral("thermal.pushed-on"));
  Row(form, QStringLiteral("ThermalLoadFace"), QStringLiteral("Force face"), pushedFace,
      QStringLiteral("one side of the part, its faces as the engine names them"));
  auto* forces = new QWidget(page);
  auto* forcesLayout = new QHBoxLayout(forces);
  forcesLayout->setContentsMargins(0, 0, 0, 0);
  forcesLayout->setSpacing(3);
  const QString letters[3] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
  for (int i = 0; i < 3; ++i) {
    force[size_t(i)] = ThermalBox(forces, QStringLiteral("ThermalLoadF%1").arg(letters[i]),
                                  QStringLiteral("thermal.load-f%1").arg(letters[i]), -100000000, 100000000, 1, 0, QStringLiteral("N"));
    force[size_t(i)]->setMinimumWidth(48);
    force[size_t(i)]->setMaximumWidth(74);
    forcesLayout->addWidget(force[size_t(i)]);
  }
  Row(form, QStringLiteral("ThermalLoadForce"), QStringLiteral("Force, N"), forces,
      QStringLiteral("a total force in x, y, z newtons, divided evenly across the nodes the plane picks"));
  pressure =
      ThermalBox(page, QStringLiteral("ThermalLoadPressure"), QStringLiteral("thermal.load-pressure"), 0, 1000000, 4, 0, QStringLiteral("MPa"));
  Row(form, QStringLiteral("ThermalLoadPressure"), QStringLiteral("Pressure, MPa"), pressure,
      QStringLiteral("the surface faces the plane picks, positive into the material"));

  // Mesh.
  Heading(form, QStringLiteral("Mesh"), QString());
  elementSize = ThermalBox(page, QString(), QStringLiteral("thermal.element-size"), 0.01, 1000, 3, 4, QStringLiteral("mm"));
  Row(form, QStringLiteral("ThermalMeshSize"), QStringLiteral("Element size, mm"), elementSize,
      QStringLiteral("the mesher's element size, required and never guessed"));
  elementOrder = ThermalChooser(page, QStringLiteral("thermal.element-order"), {QStringLiteral("1"), QStringLiteral("2")});
  elementOrder->setCurrentIndex(1);
  Row(form, QStringLiteral("ThermalElementOrder"), QStringLiteral("Element order"), elementOrder,
      QStringLiteral("1 is a C3D4 deck and 2 a C3D10; 2 when left alone"));
  meshButton = new QPushButton(QStringLiteral("Mesh"), page);
  HandId(meshButton, QStringLiteral("thermal.mesh"));
  Row(form, QStringLiteral("ThermalMeshNow"), QStringLiteral("Mesh first"), meshButton,
      QStringLiteral("Generate and inspect the mesh before solving."));

  // Cost.
  Heading(form, QStringLiteral("Cost"), QString());
  const QString costLabels[4] = {QStringLiteral("Solves"), QStringLiteral("Engine ceiling"),
                                 QStringLiteral("Refused past"), QStringLiteral("Output")};
  const QString costNames[4] = {QStringLiteral("ThermalCostSolves"), QStringLiteral("ThermalCostEngineCeiling"),
                                QStringLiteral("ThermalCostRefusedPast"), QStringLiteral("ThermalCostWrites")};
  for (int i = 0; i < 4; ++i) costRows[size_t(i)] = Fact(form, costNames[i], costLabels[i], costValues[size_t(i)]);

  // The runner.
  stepsView = new StudyStepsView(QStringLiteral("thermal"), runnerPage);
  runner->addWidget(stepsView);
  connect(stepsView, &StudyStepsView::OutOfDateChanged, this, &ThermalPanel::ShowOutcomeWords);
  givesUpAt = new QSpinBox(runnerPage);
  givesUpAt->setRange(10, 7200);
  givesUpAt->setSuffix(QStringLiteral(" s"));
  // The one solver time limit of Settings, as the stress panel shows it, so that the two
  // studies never say two limits for the same solver.
  givesUpAt->setValue(Preferences::The()->SolverTimeLimitSeconds());
  givesUpAt->setMaximumWidth(90);
  HandId(givesUpAt, QStringLiteral("thermal.window-gives-up-at"));
  Row(runner, QStringLiteral("ThermalGiveUpAfter"), QStringLiteral("Solver time limit"), givesUpAt,
      QStringLiteral("this window's own clock and the only ceiling movable from here; the engine's own 300 s per "
                     "mesher and solve is fixed"));
  auto* bar = new QWidget(runnerPage);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->setSpacing(6);
  const auto holder = [bar](const QString& objectName, const QString& word, const QString& id, QPushButton*& button) {
    auto* held = new QWidget(bar);
    held->setObjectName(objectName);
    TakesTabFocusForItsReason(held);
    auto* layout = new QHBoxLayout(held);
    layout->setContentsMargins(0, 0, 0, 0);
    button = new QPushButton(word, held);
    HandId(button, id);
    layout->addWidget(button);
    return held;
  };
  solveHolder = holder(QStringLiteral("ThermalRun"), QStringLiteral("Solve"), QStringLiteral("thermal.run"), solveButton);
  solveButton->setProperty("primary", true);
  stopHolder = holder(QStringLiteral("ThermalStop"), QStringLiteral("Stop"), QStringLiteral("thermal.give-up"), stopButton);
  barLayout->addWidget(solveHolder, 1);
  barLayout->addWidget(stopHolder);
  runner->addWidget(bar);
  cannotLine = RunnerLine(runner, kThermalSlate);
  HandId(cannotLine, QStringLiteral("thermal.cannot"));
  // The engine's lines stand above what the run came to, so that the runner reads in the
  // order things happened: meshing, solving, then the outcome and how long it took.
  progress = RunnerLine(runner, kThermalFact);
  progress->setTextInteractionFlags(Qt::TextSelectableByMouse);
  HandId(progress, QStringLiteral("thermal.progress"));
  outcomeLine = RunnerLine(runner, kThermalLight);
  outcomeLine->setMaximumHeight(4 * outcomeLine->fontMetrics().lineSpacing() + 4);
  outcomeLine->setText(QStringLiteral("Last run  None"));
  HandId(outcomeLine, QStringLiteral("thermal.outcome"));
  runHereButton = RunHere::Button(
      page, QStringLiteral("study"), QStringLiteral("thermal.run-here"), runHere, [this](QString& why) { return Start(why); },
      [this](const QString& why) { Settle(Refused, why); });
  runner->addWidget(runHereButton);
  elapsedLine = RunnerLine(runner, kThermalSlate);
  HandId(elapsedLine, QStringLiteral("thermal.elapsed"));

  // The name.
  named = new QLineEdit(QStringLiteral("thermalstudy"), page);
  HandId(named, QStringLiteral("thermal.named"));
  Row(form, QStringLiteral("ThermalName"), QStringLiteral("Name"), named,
      QStringLiteral("names <name>.cadthermal.json, beside the part"));

  // What each edit sets going.
  const auto refresh = [this] { Refresh(); };
  WatchEditsBefore();
  connect(material, &QComboBox::currentIndexChanged, this, &ThermalPanel::MaterialPicked);
  // A material the person chooses fills the values under it: in a short panel they come
  // into view with it, down to the conductivity, rather than standing cut at its foot.
  // Where the panel is too short for both, the conductivity wins over the chooser.
  connect(material, &QComboBox::activated, this, [this] {
    if (!conductivity) return;
    QWidget* filled = conductivity->parentWidget();
    PanelControls::KeepRowsInView(findChild<QWidget*>(QStringLiteral("ThermalMaterialChoice")), filled);
    PanelControls::KeepRowsInView(filled, filled);
  });
  connect(bodies, &BodyMaterials::Changed, this, [this] {
    Refresh();
    emit BodiesChanged();
  });
  connect(materialName, &QLineEdit::textChanged, this, refresh);
  connect(conductivity, &QDoubleSpinBox::valueChanged, this, refresh);
  for (int b = 0; b < 2; ++b) {
    BoundaryRow& boundary = boundaries[size_t(b)];
    connect(boundary.kind, &QComboBox::currentIndexChanged, this, [this, b] {
      NoteTheFaces();
      NoteBoundary(b);
      DefaultOntoAFreeFace(b == 0 ? 0 : 4);
    });
    const auto chosen = [this, b] { BoundaryChosenByPerson(b); };
    connect(boundary.kind, &QComboBox::activated, this, chosen);
    connect(boundary.face, &QComboBox::activated, this, [this, b] {
      faceChosen[b == 0 ? 0 : 4] = true;
      BoundaryChosenByPerson(b);
    });
    connect(boundary.at, &QDoubleSpinBox::editingFinished, this, chosen);
    connect(boundary.film, &QDoubleSpinBox::editingFinished, this, chosen);
    connect(boundary.ambient, &QDoubleSpinBox::editingFinished, this, chosen);
    connect(boundary.face, &QComboBox::currentIndexChanged, this, [this, b](int index) {
      TakeOfferedFace(b == 0 ? 0 : 4, index);
      NoteTheFaces();
      Refresh();
      if (index >= 0) PersonSetRole(b == 0 ? 0 : 4);
    });
    for (QDoubleSpinBox* box : {boundary.within, boundary.at, boundary.film, boundary.ambient})
      connect(box, &QDoubleSpinBox::valueChanged, this, refresh);
  }
  for (QDoubleSpinBox* box : {density, specificHeat, youngs, poisson, expansion})
    connect(box, &QDoubleSpinBox::valueChanged, this, refresh);
  // A heat load that starts acting leaves the faces other conditions hold.
  connect(power, &QDoubleSpinBox::valueChanged, this, [this] {
    DefaultOntoAFreeFace(1);
    NoteTheFaces();
    Refresh();
  });
  connect(flux, &QDoubleSpinBox::valueChanged, this, [this] {
    DefaultOntoAFreeFace(2);
    NoteTheFaces();
    Refresh();
  });
  // A load's face moved decides afresh what the study may run and what its steps say,
  // as a boundary's face does: heat moved off a held face may now be solved.
  connect(powerFace, &QComboBox::currentIndexChanged, this, [this](int index) {
    TakeOfferedFace(1, index);
    NoteTheFaces();
    Refresh();
    if (index >= 0) PersonSetRole(1);
  });
  connect(fluxFace, &QComboBox::currentIndexChanged, this, [this](int index) {
    TakeOfferedFace(2, index);
    NoteTheFaces();
    Refresh();
    if (index >= 0) PersonSetRole(2);
  });
  connect(radiatesFace, &QComboBox::currentIndexChanged, this, [this](int index) {
    TakeOfferedFace(3, index);
    Refresh();
    if (index >= 0) PersonSetRole(3);
  });
  // A heat face chosen where it already stood changes no index, yet it changes what the
  // study lacks: its figure now, not its face.
  for (const int role : {1, 2, 3})
    connect(ChooserFor(role), &QComboBox::activated, this, [this, role] {
      faceChosen[size_t(role)] = true;
      NoteWhatCanBeRun();
    });
  connect(emissivity, &QDoubleSpinBox::valueChanged, this, [this] {
    DefaultOntoAFreeFace(3);
    Refresh();
  });
  connect(transient, &QCheckBox::toggled, this, refresh);
  connect(thermalStress, &QCheckBox::toggled, this, refresh);
  connect(loadKind, &QComboBox::currentIndexChanged, this, refresh);
  connect(strainedAt, &QLineEdit::textChanged, this, refresh);
  connect(elementSize, &QDoubleSpinBox::valueChanged, this, [this] {
    Refresh();
    if (!sizeBeingSet) sizeTyped = true;
  });
  connect(elementOrder, &QComboBox::currentIndexChanged, this, refresh);
  connect(named, &QLineEdit::textChanged, this, refresh);
  connect(givesUpAt, &QSpinBox::valueChanged, this, refresh);
  connect(meshButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!StartMesh(why)) info->setText(QStringLiteral("Mesh: %1").arg(why));
  });
  connect(solveButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!Start(why)) Settle(Refused, why);
  });
  connect(stopButton, &QPushButton::clicked, this, &ThermalPanel::Stop);
  connect(browse, &QPushButton::clicked, this, &ThermalPanel::MaterialsWanted);

  // The boxes, their captions and the lines written from them, in the units now chosen.
  connect(Preferences::The(), &Preferences::Changed, this, [this](const QString& group) {
    if (group == QLatin1String("engines")) givesUpAt->setValue(Preferences::The()->SolverTimeLimitSeconds());
    if (group != QLatin1String("units")) return;
    FigureBox::FollowUnitsUnder(this);
    if (measured) ShowMeasuredBox(measuredLine, measuredBox);
    // Only the words change: nothing the person chose is chosen again.
    for (QComboBox* chooser : {boundaries[0].face, boundaries[1].face, powerFace, fluxFace, radiatesFace, heldFace, pushedFace}) {
      if (!chooser) continue;
      const QSignalBlocker quiet(chooser);
      for (int side = 0; side < 6 && side < chooser->count(); ++side) chooser->setItemText(side, SideSaid(side));
    }
    NoteBoundary(0);
    NoteBoundary(1);
    Refresh();
    SolvedSentenceFollowsUnits();
    if (progress && !linesShown.isEmpty() && progress->text() == linesShown) ShowTheLastLines(linesShownUnder);
  });

  NoteBoundary(0);
  NoteBoundary(1);
  NoteTheCost();

  // What the last revision did to the faces, under the measured line once shown.
  carriedLine = new QLabel(page);
  carriedLine->setObjectName(QStringLiteral("ThermalCarriedLine"));
  carriedLine->setTextFormat(Qt::PlainText);
  carriedLine->setWordWrap(true);
  HandId(carriedLine, QStringLiteral("thermal.after-the-edit"));
  carriedRow = Row(form, QStringLiteral("ThermalCarried"), QStringLiteral("After the edit"), carriedLine,
                   QStringLiteral("what the last revision of this part did to the faces below: kept, moved to the "
                                  "nearest face of the same geometry and direction, or not kept. A condition that "
                                  "could not be kept holds Solve until it is set again"));
  carriedRow->hide();
  form->removeWidget(carriedRow);
  form->insertWidget(form->indexOf(measuredLine) + 1, carriedRow);
  WatchEditsAfter();
}

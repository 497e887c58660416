// The stress panel as a widget: its frame (the setup area, the form under More
// Settings, the bottom bar and the info strip), the row and fact builders, the form of
// every control with its hand id, range, default and reason, the show event and the
// elapsed clock.

#include "studies/StudyPanel.h"

#include "studies/PanelControls.h"

#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "render/RenderRunHere.h"
#include "render/WholeRowsScroll.h"
#include "sheets/SheetRows.h"
#include "studies/BodyMaterials.h"
#include "studies/StudySetup.h"
#include "studies/StudyStageBox.h"
#include "studies/StudyStepsHead.h"
#include "studies/StudyStepsView.h"

#include <algorithm>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QResizeEvent>
#include <QPointer>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kPanelForm(0x24, 0x24, 0x24);
const QColor kPanelBar(0x1a, 0x1a, 0x1a);
const QColor kPanelStrip(0x2f, 0x2f, 0x2f);
const QColor kPanelLight(0xc0, 0xc0, 0xc0);
const QColor kPanelSlate(0x8a, 0x8f, 0x98);
const QColor kPanelFact(0xc8, 0xc8, 0xc8);
const QColor kPanelFocus(0x00, 0x70, 0xe0);
constexpr int kPanelLibraryMs = 120000;

void PanelGround(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setBrush(group, QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QLabel* PanelCaption(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  // As wide as its words up to 112 px, so a caption wraps only past that, onto a
  // second line, never a word a line.
  label->setMinimumWidth(std::clamp(label->fontMetrics().horizontalAdvance(text) + 2, 48, 112));
  label->setMaximumWidth(112);
  label->setWordWrap(true);
  label->setStyleSheet(Style::Ink(kPanelLight, false));
  return label;
}

QWidget* PanelHolder(QWidget* parent, const QString& objectName) {
  auto* holder = new QWidget(parent);
  holder->setObjectName(objectName);
  holder->setFocusPolicy(Qt::TabFocus);
  holder->setAttribute(Qt::WA_StyledBackground, true);
  holder->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(kPanelFocus.name()));
  return holder;
}

// A number box; one with a unit holds its value in that unit and shows it in the
// person's unit system.
QDoubleSpinBox* PanelNumber(QWidget* parent, const QString& id, const QString& objectName, double low, double high,
                            int decimals, double value, const QString& unit = QString()) {
  QDoubleSpinBox* box = PanelControls::NumberBox(parent, id, low, high, decimals, value, unit);
  if (!objectName.isEmpty()) box->setObjectName(objectName);
  return box;
}

QSpinBox* PanelWhole(QWidget* parent, const QString& id, const QString& objectName, int low, int high, int value) {
  auto* box = new QSpinBox(parent);
  HandId(box, id);
  if (!objectName.isEmpty()) box->setObjectName(objectName);
  box->setRange(low, high);
  box->setValue(value);
  return box;
}

QComboBox* PanelChoice(QWidget* parent, const QString& id, const QStringList& items) {
  auto* box = new QComboBox(parent);
  HandId(box, id);
  box->addItems(items);
  return box;
}

QCheckBox* PanelCheck(QWidget* parent, const QString& text, const QString& id) {
  auto* box = new QCheckBox(text, parent);
  HandId(box, id);
  return box;
}

// The characters a material chooser shows at the least: the longest card names read whole.
constexpr int kStudyCardNameLength = 18;

// A group of controls side by side, no margins.
QWidget* PanelGroup(QWidget* parent, int spacing, const QList<QWidget*>& controls, const QList<int>& stretches = {}) {
  auto* group = new QWidget(parent);
  auto* layout = new QHBoxLayout(group);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  for (qsizetype i = 0; i < controls.size(); ++i) {
    controls[i]->setParent(group);
    layout->addWidget(controls[i], i < stretches.size() ? stretches[i] : 0);
  }
  return group;
}

// A box kept between low and high wide, and never narrower than its value and suffix
// need, however long the figure a person types or the units make it.
void PanelWidth(QWidget* widget, int low, int high) {
  widget->setMinimumWidth(low);
  widget->setMaximumWidth(high);
  auto* box = qobject_cast<QAbstractSpinBox*>(widget);
  if (!box) return;
  const auto fit = [box, low, high] {
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.rect = QRect(0, 0, 200, box->sizeHint().height());
    option.subControls = QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxUp |
                         QStyle::SC_SpinBoxDown;
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    // The line inside keeps two pixels each side of its text, and one more for the cursor.
    const int wants = box->fontMetrics().horizontalAdvance(box->text()) + 5 + (200 - field.width());
    box->setMinimumWidth(std::max(low, wants));
    box->setMaximumWidth(std::max(high, wants));
  };
  fit();
  QObject::connect(box, &QAbstractSpinBox::editingFinished, box, fit);
  if (auto* whole = qobject_cast<QSpinBox*>(box)) QObject::connect(whole, &QSpinBox::textChanged, box, fit);
  if (auto* figure = qobject_cast<QDoubleSpinBox*>(box)) QObject::connect(figure, &QDoubleSpinBox::textChanged, box, fit);
}

const QString kReasonCaseRows = QStringLiteral("a name and a total force in x, y, z newtons; the name is required past "
                                               "one case ");

}  // namespace

void MakeElapsedClock(QObject* owner, QElapsedTimer*& clock, QTimer*& timer, QLabel* const& label) {
  delete clock;
  clock = new QElapsedTimer;
  timer = new QTimer(owner);
  timer->setInterval(500);
  QElapsedTimer** from = &clock;
  QLabel* const* to = &label;
  QObject::connect(timer, &QTimer::timeout, owner, [from, to] {
    if (!*to) return;
    const qint64 ms = *from && (*from)->isValid() ? (*from)->elapsed() : 0;
    (*to)->setText(QStringLiteral("Elapsed: %1 s").arg(QString::number(ms / 1000)));
  });
}

StudyPanel::StudyPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StudyPanel"));
  setAutoFillBackground(true);
  HandId(this, QStringLiteral("study"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  formScroll = new QScrollArea(this);
  formScroll->setWidgetResizable(true);
  formScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  formScroll->setFrameShape(QFrame::NoFrame);
  auto* formWidget = new QWidget(formScroll);
  PanelGround(formWidget, kPanelForm);
  auto* formLayout = new QVBoxLayout(formWidget);
  formLayout->setContentsMargins(10, 8, 10, 8);
  formLayout->setSpacing(4);
  formScroll->setWidget(formWidget);
  outer->addWidget(formScroll, 1);
  formRows = formWidget;

  auto* bar = new QWidget(this);
  PanelGround(bar, kPanelBar);
  auto* barLayout = new QVBoxLayout(bar);
  barLayout->setContentsMargins(10, 6, 10, 6);
  barLayout->setSpacing(3);
  outer->addWidget(bar, 0);
  barBox = bar;

  infoStrip = new QWidget(this);
  PanelGround(infoStrip, kPanelStrip);
  auto* stripLayout = new QVBoxLayout(infoStrip);
  stripLayout->setContentsMargins(10, 5, 10, 5);
  auto* infoScroll = new QScrollArea(infoStrip);
  infoScroll->setFrameShape(QFrame::NoFrame);
  infoScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  infoScroll->setWidgetResizable(true);
  infoScroll->setStyleSheet(QStringLiteral("background: transparent;"));
  info = new QLabel(infoScroll);
  info->setObjectName(QStringLiteral("StudyPanelInfo"));
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  info->setStyleSheet(Style::Ink(kPanelSlate, false));
  info->setProperty("idle", QString());
  infoScroll->setWidget(info);
  infoScroll->setFixedHeight(3 * info->fontMetrics().lineSpacing() + 6);
  infoStrip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  stripLayout->addWidget(infoScroll);
  outer->addWidget(infoStrip, 0);

  BuildForm(formLayout, barLayout);

  formScroll->hide();
  infoStrip->hide();
  stretchIndex = outer->indexOf(bar) + 1;
  outer->insertStretch(stretchIndex, 1);

  // The steps view leaves the bar for the setup area at the top of the panel.
  if (steps) {
    barLayout->removeWidget(steps);
    steps->setContentsMargins(6, 6, 6, 4);
    // The setup's view ends where one of its rows ends, above the Solve bar: a row is
    // shown whole or scrolled to, never cut by the bar.
    auto* wholeRows = new WholeRowsScroll(this);
    setupScroll = wholeRows;
    setupScroll->setObjectName(QStringLiteral("StudySetupArea"));
    setupScroll->setWidgetResizable(true);
    setupScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setupScroll->setFrameShape(QFrame::NoFrame);
    // In the shortest dock the setup gives up all its height and Solve keeps its own: the
    // dock never asks the column for more than that.
    setupScroll->setMinimumHeight(1);
    // Under the dock's title no row shows its lower half either.
    wholeRows->SetBeginsOnARow(true);
    auto* setupWidget = new QWidget(setupScroll);
    auto* setupLayout = new QVBoxLayout(setupWidget);
    setupLayout->setContentsMargins(0, 0, 0, 0);
    setupLayout->setSpacing(0);
    steps->setParent(setupWidget);
    setupLayout->addWidget(steps);
    setup = new StudySetup(setupWidget);
    setupLayout->addWidget(setup);
    wholeRows->SetRowsHolder(setup);
    // The steps tree is one widget of many rows: the view ends under one of them.
    wholeRows->SetEndsAbove([this, setupWidget] { return steps ? steps->RowEndsIn(setupWidget) : QList<int>(); });
    // More Settings' rows go under the setup's in the same view: in a short dock two
    // scroll areas stood one over the other, the lower one showing half a row at its top.
    // The area ends under any of them as it does under the setup's own.
    formScroll->takeWidget();
    formWidget->setParent(setupWidget);
    formWidget->setProperty(WholeRowsScroll::kRowsWithin, true);
    formWidget->hide();
    setupLayout->addWidget(formWidget);
    // Room the setup does not fill stays below it, so that the steps and the rows keep
    // their places when the setup grows or shrinks.
    setupLayout->addStretch(1);
    // The stage stands over Solve, where a run is started and stopped.
    StudyStageBox* stageBox = setup->StageBox();
    if (QLayout* own = setup->layout()) own->removeWidget(stageBox);
    stageBox->setParent(bar);
    barLayout->insertWidget(0, stageBox);
    setupScroll->setWidget(setupWidget);
    outer->insertWidget(0, setupScroll, 1);
    // A short dock scrolls the tree away with the set-up: its first line stays over them.
    wholeRows->SetHead(new StudyStepsHead(steps, setupScroll, setupScroll));
    for (int i = 0; i < outer->count(); ++i)
      if (outer->itemAt(i)->spacerItem()) outer->setStretch(i, 0);
    connect(setup, &StudySetup::BodyChosen, this, [this](int body) {
      if (solids > 1 && bodies) bodies->SelectRow(body);
      emit BodyChosenInPanel(BodyPicked());
    });
    connect(setup, &StudySetup::MaterialChosen, this,
            [this](int body, const QString& card) { MaterialForBody(body, card); });
    connect(setup, &StudySetup::AddFacesWanted, this, &StudyPanel::FacesWanted);
    connect(setup, &StudySetup::RemoveFaceWanted, this, [this](const QString& role, int index) {
      QString reason;
      RemoveFace(role, index, reason);
    });
    connect(setup, &StudySetup::ForceEdited, this, [this](double value, int direction, bool reverse) {
      QString reason;
      const QJsonObject before = LoadValuesNow();
      if (SetForceValue(value, direction, reverse, reason) && LoadValuesNow() != before)
        emit LoadValuesEdited(before, LoadValuesNow());
    });
    connect(setup, &StudySetup::PressureEdited, this, [this](double value) {
      QString reason;
      const QJsonObject before = LoadValuesNow();
      if (SetPressureValue(value, reason) && LoadValuesNow() != before) emit LoadValuesEdited(before, LoadValuesNow());
    });
  }

  if (qEnvironmentVariable("KESK_TIMING") == QLatin1String("baseline")) AskTheMaterialLibrary();
  formLayout->addStretch(1);
  // Long item texts (the sides of a part, the cards) never widen the form past the dock.
  for (QComboBox* chooser : formWidget->findChildren<QComboBox*>()) {
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooser->setMinimumContentsLength(6);
  }
  // A card's name is read whole in its chooser ("Aluminium-6061-T6").
  if (material) material->setMinimumContentsLength(kStudyCardNameLength);
  PanelControls::HoldWheelUntilFocused(this);
  setMinimumHeight(0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // The form never scrolls sideways, so the panel is as wide as its widest row asks
  // (a caption beside a card's whole name); 272 is the least a dock gives it.
  setMinimumWidth(std::max(272, formRows->minimumSizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
  MakeElapsedClock(this, elapsed, ticking, elapsedLine);
  SetSubject(QString(), UnsetNote());
}

StudyPanel::~StudyPanel() {
  delete elapsed;
}

QWidget* StudyPanel::Row(QVBoxLayout* layout, const QString& objectName, const QString& label, QWidget* control,
                         const QString& reason) {
  QWidget* holder = PanelHolder(layout->parentWidget(), objectName);
  auto* inner = new QHBoxLayout(holder);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(6);
  QLabel* caption = PanelCaption(holder, label);
  FigureBox::FollowCaption(caption, label);
  inner->addWidget(caption, 0);
  control->setParent(holder);
  inner->addWidget(control, 1);
  const bool above = (objectName.startsWith(QLatin1String("StudyCase")) && objectName != QLatin1String("StudyCaseCount")) ||
                     objectName == QLatin1String("StudyCouplingRef") || objectName == QLatin1String("StudyMoment") ||
                     objectName == QLatin1String("StudyHarmonicForce") ||
                     // Boxes side by side take the panel's whole width, each as wide as its figure.
                     objectName == QLatin1String("StudyHarmonicRange") || objectName == QLatin1String("StudySn") ||
                     objectName == QLatin1String("StudyVesselGeometry");
  if (above) {
    inner->setDirection(QBoxLayout::TopToBottom);
    caption->setMaximumWidth(16777215);
  }
  layout->addWidget(holder, 0);
  Explain::For(holder, info, reason);
  return holder;
}

QWidget* StudyPanel::Fact(QVBoxLayout* layout, const QString& objectName, const QString& caption, QLabel*& value) {
  QWidget* holder = PanelHolder(layout->parentWidget(), objectName);
  auto* inner = new QHBoxLayout(holder);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(6);
  inner->addWidget(PanelCaption(holder, caption), 0);
  value = new QLabel(holder);
  value->setTextFormat(Qt::PlainText);
  value->setWordWrap(true);
  value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  value->setStyleSheet(Style::Ink(kPanelFact, false));
  inner->addWidget(value, 1);
  layout->addWidget(holder, 0);
  return holder;
}

QLabel* StudyPanel::Section(QVBoxLayout* layout, const QString& title) {
  layout->addSpacing(6);
  auto* header = new QLabel(title, layout->parentWidget());
  header->setStyleSheet(Style::Ink(QColor(0xff, 0xff, 0xff), true));
  // A heading stands with its first row: the view never ends under a heading alone.
  header->setProperty(WholeRowsScroll::kKeptWithNext, true);
  header->setProperty(StudyStepsHead::kHeading, title);
  layout->addWidget(header);
  return header;
}

QLabel* StudyPanel::Note(QVBoxLayout* layout, QWidget* parent, const QColor& colour) {
  auto* note = new QLabel(parent);
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  note->setStyleSheet(Style::Ink(colour, false));
  if (layout) layout->addWidget(note);
  return note;
}

QWidget* StudyPanel::Lines(QWidget* parent, QDoubleSpinBox* (&boxes)[3], const QString& idPattern,
                           const QString& namePattern, double low, double high, int decimals, const QString& unit,
                           const std::array<double, 3>& values) {
  auto* group = new QWidget(parent);
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  for (int axis = 0; axis < 3; ++axis) {
    const QString letter = QString(QLatin1Char("xyz"[axis]));
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new QLabel(QString(QLatin1Char("XYZ"[axis])), group));
    auto* box = static_cast<FigureBox*>(PanelNumber(group, idPattern.arg(letter), namePattern.arg(letter), low, high,
                                                    decimals, values[size_t(axis)], unit));
    box->SetUnitAfter(true);
    boxes[axis] = box;
    boxes[axis]->setMinimumWidth(48);
    line->addWidget(boxes[axis], 1);
    column->addLayout(line);
  }
  return group;
}

void StudyPanel::ThreeNotes() {
  NoteTheCases();
  NoteTheCost();
  NoteWhatCanBeRun();
}

void StudyPanel::BuildForm(QVBoxLayout* form, QVBoxLayout* bar) {
  QWidget* page = form->parentWidget();
  QWidget* barPage = bar->parentWidget();
  const auto notes = [this] { ThreeNotes(); };

  // The steps view is the bar's first item until the constructor moves it.
  steps = new StudyStepsView(QStringLiteral("study"), barPage);
  bar->addWidget(steps);
  connect(steps, &StudyStepsView::OutOfDateChanged, this, &StudyPanel::ShowOutcomeWords);

  // Part.
  Section(form, QStringLiteral("Part"));
  partLine = Note(form, page, kPanelLight);
  partLine->setObjectName(QStringLiteral("StudyPartLine"));
  measuredLine = Note(form, page, kPanelSlate);
  measuredLine->setObjectName(QStringLiteral("StudyMeasuredLine"));
  material = new QComboBox(page);
  HandId(material, QStringLiteral("study.material"));
  bodies = new BodyMaterials(page, info, material, QStringLiteral("study"), this);
  Row(form, QStringLiteral("StudyMaterialBody"), QStringLiteral("Body"), bodies->BodyBox(),
      QStringLiteral("One body: the material is for the whole part"));
  auto* browse = new QPushButton(QStringLiteral("Browse..."), page);
  HandId(browse, QStringLiteral("study.material-edit"));
  Row(form, QStringLiteral("StudyMaterialChoice"), QStringLiteral("Material"),
      PanelGroup(page, 4, {material, browse}, {1, 0}),
      QStringLiteral("a card on the shelf that carries what a stress study needs; the engine reads its figures off the "
                     "card when it runs"));
  bodies->BodiesLine()->setObjectName(QStringLiteral("StudyBodiesLine"));
  form->addWidget(bodies->BodiesLine());
  materialLine = Note(nullptr, page, kPanelSlate);
  materialLine->setObjectName(QStringLiteral("StudyMaterialLine"));
  // A library that could not be read is asked again from here, not only on the next show.
  askLibraryAgain = new QPushButton(QStringLiteral("Ask Again"), page);
  HandId(askLibraryAgain, QStringLiteral("study.material-ask-again"));
  askLibraryAgain->setToolTip(QStringLiteral("asks the engine for its material library again"));
  askLibraryAgain->hide();
  connect(askLibraryAgain, &QPushButton::clicked, this, &StudyPanel::AskTheMaterialLibrary);
  materialStatus = PanelGroup(page, 4, {materialLine, askLibraryAgain}, {1, 0});
  materialStatus->setObjectName(QStringLiteral("StudyMaterialStatus"));
  form->addWidget(materialStatus);
  materialSource = Note(form, page, kPanelSlate);
  materialSource->setObjectName(QStringLiteral("StudyMaterialSource"));
  HandId(materialSource, QStringLiteral("study.material-source"));
  materialSource->hide();
  materialName = new QLineEdit(page);
  HandId(materialName, QStringLiteral("study.material-name"));
  materialName->setPlaceholderText(QStringLiteral("optional"));
  Row(form, QStringLiteral("StudyMaterialName"), QStringLiteral("Material name"), materialName,
      QStringLiteral("a name for the figures typed below, shown on the record; with a card chosen it is the card's own"));
  youngs = PanelNumber(page, QStringLiteral("study.youngs"), QString(), 1, 10000000, 1, 210000, QStringLiteral("MPa"));
  Row(form, QStringLiteral("StudyYoungs"), QStringLiteral("Young's modulus, MPa"), youngs,
      QStringLiteral("how stiff the material is; the engine takes 1 to 10000000 MPa and this box offers exactly that"));
  poisson = PanelNumber(page, QStringLiteral("study.poisson"), QString(), 0, 0.49, 3, 0.3);
  static_cast<FigureBox*>(poisson)->SetStep(0.01);
  Row(form, QStringLiteral("StudyPoisson"), QStringLiteral("Poisson's ratio"), poisson,
      QStringLiteral("how much the material narrows as it stretches; the engine stops at 0.49 because 0.5 is "
                     "incompressible"));
  yield = PanelNumber(page, QStringLiteral("study.yield"), QString(), 0, 1000000, 1, 250, QStringLiteral("MPa"));
  Row(form, QStringLiteral("StudyYield"), QStringLiteral("Yield, MPa"), yield,
      QStringLiteral("where the material starts to give; zero leaves it out, and with no yield there is no factor of "
                     "safety"));
  density = PanelNumber(page, QStringLiteral("study.density"), QString(), 0, 30000, 2, 0, QStringLiteral("kg/m3"));
  Row(form, QStringLiteral("StudyDensity"), QStringLiteral("Density, kg/m3"), density,
      QStringLiteral("zero leaves it out, and natural frequencies are refused without one, because a frequency is a "
                     "stiffness over a mass"));
  // A card's figures converted to psi or lb/in3 read at the figure setting, as the thermal
  // panel writes the same card, not at the places that keep the engine's precision
  // (0.2835992 lb/in3 for 7850 kg/m3).
  for (QDoubleSpinBox* figure : {youngs, yield, density})
    if (auto* box = qobject_cast<FigureBox*>(figure)) box->SetFollowsFigures(true);

  // Restraint and Load.
  Section(form, QStringLiteral("Restraint and Load"));
  heldOn = new QComboBox(page);
  HandId(heldOn, QStringLiteral("study.held-on"));
  Row(form, QStringLiteral("StudyRestraintFace"), QStringLiteral("Fixed"), heldOn,
      QStringLiteral("one side of the part, its faces by engine name, or the face picked with Fixed Support; a picked "
                     "face is written by its token, which the engine finds again on the mesh"));
  heldWithin = PanelNumber(page, QStringLiteral("study.held-within"), QString(), 0.0001, 100, 4, 0.01, QStringLiteral("mm"));
  Row(form, QStringLiteral("StudyRestraintTolerance"), QStringLiteral("Fixed face tolerance, mm"), heldWithin,
      QStringLiteral("too small catches nothing, too large holds a slab and not a face"));
  holds = PanelChoice(page, QStringLiteral("study.holds"),
                      {QStringLiteral("x, y, z"), QStringLiteral("x, y"), QStringLiteral("y, z"), QStringLiteral("x, z"),
                       QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("radial, axial")});
  Row(form, QStringLiteral("StudyRestraintHolds"), QStringLiteral("Constrained axes"), holds,
      QStringLiteral("the translations the restraint takes away. All three is a built-in end; two that lie in the face "
                     "and the third free is a pin, which buckles at a different load"));
  pushedOn = new QComboBox(page);
  HandId(pushedOn, QStringLiteral("study.pushed-on"));
  Row(form, QStringLiteral("StudyLoadFace"), QStringLiteral("Load face"), pushedOn,
      QStringLiteral("one side of the part, its faces by engine name, or the face picked with Force or Pressure; a "
                     "force is a total divided evenly across the matching nodes, not an energy-consistent "
                     "distribution"));
  facesLine = new QLabel(page);
  facesLine->setObjectName(QStringLiteral("StudyFacesLine"));
  facesLine->setTextFormat(Qt::PlainText);
  facesLine->setWordWrap(true);
  Row(form, QStringLiteral("StudyFacesShare"), QStringLiteral("Faces"), facesLine,
      QStringLiteral("whether the fixed support face and the loaded face share an edge, read off the measured box "
                     "before the run. A node on a shared edge is both fixed and loaded, so the reaction row reads "
                     "short of the load"));
  pushedWithin = PanelNumber(page, QStringLiteral("study.pushed-within"), QString(), 0.0001, 100, 4, 0.01, QStringLiteral("mm"));
  Row(form, QStringLiteral("StudyLoadTolerance"), QStringLiteral("Load face tolerance, mm"), pushedWithin,
      QStringLiteral("how far from the load's plane a node may be and still carry the load"));
  loadKind = PanelChoice(page, QStringLiteral("study.load-kind"),
                         {QStringLiteral("a force"), QStringLiteral("a pressure"),
                          QStringLiteral("a force and moment through a coupling")});
  Row(form, QStringLiteral("StudyLoadKind"), QStringLiteral("Load kind"), loadKind,
      QStringLiteral("CadStressLoad is a total force, a pressure on the selected faces, or a force and moment at one "
                     "reference point, spread over those faces by a distributing coupling"));
  pressure = PanelNumber(page, QStringLiteral("study.pressure"), QStringLiteral("StudyPressure"), 0, 1000000, 4, 1, QStringLiteral("MPa"));
  Row(form, QStringLiteral("StudyPressureRow"), QStringLiteral("Pressure, MPa"), pressure,
      QStringLiteral("positive into the material, on the surface faces the selection picks"));
  // Each of the point's and the moment's boxes shows its unit, so their captions do not.
  Row(form, QStringLiteral("StudyCouplingRef"), QStringLiteral("Reference point"),
      Lines(page, couplingAt, QStringLiteral("study.coupling-at-%1"), QStringLiteral("StudyCouplingRef%1"), -1000000,
            1000000, 3, QStringLiteral("mm"), {0, 0, 0}),
      QStringLiteral("the one node the force and the moment go on before they are spread; it starts on the centre of "
                     "the face the load is on"));
  Row(form, QStringLiteral("StudyMoment"), QStringLiteral("Moment"),
      Lines(page, moment, QStringLiteral("study.moment-%1"), QStringLiteral("StudyMoment%1"), -1e13, 1e13, 1,
            QStringLiteral("N mm"), {0, 0, 0}),
      QStringLiteral("the reference point, beside the force of case 1"));
  loadCases = PanelWhole(page, QStringLiteral("study.load-cases"), QString(), 1, 3, 1);
  Row(form, QStringLiteral("StudyCaseCount"), QStringLiteral("Load cases"), loadCases,
      QStringLiteral("one solve: each case is a *STEP of one CalculiX run on one mesh, which is what makes an "
                     "envelope possible"));
  const QString caseNamesGiven[3] = {QStringLiteral("lifting"), QStringLiteral("braking"), QStringLiteral("cornering")};
  for (int k = 0; k < 3; ++k) {
    auto* group = new QWidget(page);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    caseNames[k] = new QLineEdit(caseNamesGiven[k], group);
    HandId(caseNames[k], QStringLiteral("study.case-%1.name").arg(k + 1));
    caseNames[k]->setObjectName(QStringLiteral("StudyCase%1Name").arg(k + 1));
    caseNames[k]->setMinimumWidth(120);
    caseNames[k]->setCursorPosition(0);
    column->addWidget(caseNames[k]);
    QWidget* forces = Lines(group, caseForces[k], QStringLiteral("study.case-%1.f%2").arg(k + 1),
                            QStringLiteral("StudyCase%1F%2").arg(k + 1), -1e8, 1e8, 1, QStringLiteral("N"),
                            k == 0 ? kStartingForceN : std::array<double, 3>{0, 0, 0});
    column->addWidget(forces);
    if (k == 0) {
      forces->setObjectName(QStringLiteral("study.case-1.forces"));
      caseOneForces = forces;
      caseOneDirection = Note(column, group, kPanelSlate);
      caseOneDirection->setObjectName(QStringLiteral("study.case-1.direction"));
      caseOneDirection->hide();
    }
    caseRows[k] = Row(form, QStringLiteral("StudyCase%1").arg(k + 1), QStringLiteral("Case %1, N").arg(k + 1), group,
                      kReasonCaseRows);
  }

  // Mesh.
  Section(form, QStringLiteral("Mesh"));
  elementSize = PanelNumber(page, QStringLiteral("study.element-size"), QString(), 0.01, 1000, 3, 4, QStringLiteral("mm"));
  Row(form, QStringLiteral("StudyMeshSize"), QStringLiteral("Element size, mm"), elementSize,
      QStringLiteral("the mesher's element size, required and never guessed; elements go as its cube"));
  elementOrder = PanelChoice(page, QStringLiteral("study.element-order"), {QStringLiteral("1"), QStringLiteral("2")});
  elementOrder->setCurrentIndex(1);
  Row(form, QStringLiteral("StudyElementOrder"), QStringLiteral("Element order"), elementOrder,
      QStringLiteral("1 is a C3D4 deck and 2 a C3D10; measured, 1729 elements are 3372 nodes at order 2 and 571 at "
                     "order 1, which reads stiff"));
  meshButton = new QPushButton(QStringLiteral("Mesh"), page);
  HandId(meshButton, QStringLiteral("study.mesh"));
  Row(form, QStringLiteral("StudyMeshNow"), QStringLiteral("Mesh first"), meshButton,
      QStringLiteral("meshes the part with gmsh at this element size and order and draws the mesh on it; nothing is "
                     "solved, and Solve uses this mesh while the size, the order and the part stay the same"));

  // Also Solved.
  Section(form, QStringLiteral("Also Solved"));
  bucklingModes = PanelWhole(page, QStringLiteral("study.buckling-modes"), QString(), 0, 10, 0);
  Row(form, QStringLiteral("StudyBucklingModes"), QStringLiteral("Buckling modes"), bucklingModes,
      QStringLiteral("1 to 10, zero for none; a *BUCKLE step whose factors multiply the one load above. The engine "
                     "refuses it with more than one load case"));
  naturalModes = PanelWhole(page, QStringLiteral("study.natural-frequencies"), QString(), 0, 20, 0);
  Row(form, QStringLiteral("StudyNaturalModes"), QStringLiteral("Modal, modes"), naturalModes,
      QStringLiteral("1 to 20, zero for none; a *FREQUENCY step of the unloaded, undamped part, which needs the density "
                     "above"));
  harmonic = PanelCheck(page, QStringLiteral("Frequency Sweep"), QStringLiteral("study.harmonic"));
  Row(form, QStringLiteral("StudyHarmonicOn"), QStringLiteral("Harmonic sweep"), harmonic,
      QStringLiteral("one *STEADY STATE DYNAMICS step per frequency, built from the natural modes above, so it needs at "
                     "least one"));
  harmonicFrom = PanelNumber(page, QStringLiteral("study.harmonic-from"), QStringLiteral("StudyHarmonicFrom"), 0.001, 1e9,
                             3, 100, QStringLiteral("Hz"));
  harmonicTo = PanelNumber(page, QStringLiteral("study.harmonic-to"), QStringLiteral("StudyHarmonicTo"), 0.001, 1e9, 3,
                           2000, QStringLiteral("Hz"));
  harmonicStep = PanelNumber(page, QStringLiteral("study.harmonic-step"), QStringLiteral("StudyHarmonicStep"), 0.001,
                             1e9, 3, 100, QStringLiteral("Hz"));
  for (QWidget* each : {static_cast<QWidget*>(harmonicFrom), static_cast<QWidget*>(harmonicTo),
                        static_cast<QWidget*>(harmonicStep)})
    PanelWidth(each, 48, 80);
  Row(form, QStringLiteral("StudyHarmonicRange"), QStringLiteral("From, to, step, Hz"),
      PanelGroup(page, 3, {harmonicFrom, harmonicTo, harmonicStep}),
      QStringLiteral("the frequencies the deck writes a step for, the upper one included where a step lands on it; the "
                     "seam solves at most 64 in one study"));
  damping = PanelNumber(page, QStringLiteral("study.damping"), QStringLiteral("StudyDamping"), 0.0001, 1, 4, 0.02);
  Row(form, QStringLiteral("StudyDampingRow"), QStringLiteral("Damping ratio"), damping,
      QStringLiteral("a viscous ratio on every mode at once, typed rather than measured: no material card on the shelf "
                     "carries damping, and the response at resonance is one over twice it"));
  Row(form, QStringLiteral("StudyHarmonicForce"), QStringLiteral("Sweep force, N"),
      Lines(page, harmonicForce, QStringLiteral("study.harmonic-f%1"), QStringLiteral("StudyHarmonicF%1"), -1e8, 1e8, 1,
            QStringLiteral("N"), {0, 0, -10}),
      QStringLiteral("the amplitude that oscillates on the load's own nodes; the same vector as case 1 makes every ratio "
                     "on the result a magnification"));
  // No table converts an acceleration: "9.81 m/s2" reads as written, a length is refused.
  gravity = PanelNumber(page, QStringLiteral("study.gravity"), QStringLiteral("StudyGravity"), 0, 10000, 3, 0,
                        QStringLiteral("m/s2"));
  Row(form, QStringLiteral("StudyGravityRow"), QStringLiteral("Gravity, m/s2"), gravity,
      QStringLiteral("one acceleration over every element against the density above; zero writes none"));
  gravityDirection = PanelChoice(page, QStringLiteral("study.gravity-direction"),
                                 {QStringLiteral("-z"), QStringLiteral("+z"), QStringLiteral("-y"), QStringLiteral("+y"),
                                  QStringLiteral("-x"), QStringLiteral("+x")});
  Row(form, QStringLiteral("StudyGravityDir"), QStringLiteral("Gravity direction"), gravityDirection,
      QStringLiteral("in the part's own axes"));

  // Fatigue.
  Section(form, QStringLiteral("Fatigue"));
  fatigue = PanelCheck(page, QStringLiteral("Goodman and Gerber"), QStringLiteral("study.fatigue"));
  Row(form, QStringLiteral("StudyFatigueOn"), QStringLiteral("Fatigue life"), fatigue,
      QStringLiteral("arithmetic on this study's own peak, no second solve; the engine refuses it on a material that "
                     "states neither an endurance limit nor an S-N pair"));
  fatigueLoading = PanelChoice(page, QStringLiteral("study.fatigue-loading"),
                               {QStringLiteral("fully-reversed"), QStringLiteral("zero-to-max"), QStringLiteral("ratio")});
  Row(form, QStringLiteral("StudyFatigueLoading"), QStringLiteral("Loading"), fatigueLoading,
      QStringLiteral("CadFatigueLoading: fully reversed is R = -1, zero to max is R = 0, ratio takes the R below"));
  stressRatio = PanelNumber(page, QStringLiteral("study.stress-ratio"), QStringLiteral("StudyStressRatio"), -10, 0.99, 3, 0);
  Row(form, QStringLiteral("StudyStressRatioRow"), QStringLiteral("Stress ratio R"), stressRatio,
      QStringLiteral("minimum over maximum stress of the cycle, -10 to 0.99"));
  cycles = PanelNumber(page, QStringLiteral("study.cycles"), QStringLiteral("StudyCycles"), 1, 1e12, 0, 1000000);
  Row(form, QStringLiteral("StudyCyclesRow"), QStringLiteral("Cycles"), cycles, QStringLiteral("1 to 1e12"));
  ultimate = PanelNumber(page, QStringLiteral("study.ultimate"), QStringLiteral("StudyUltimate"), 0, 1000000, 1, 400, QStringLiteral("MPa"));
  Row(form, QStringLiteral("StudyUltimateRow"), QStringLiteral("Ultimate tensile, MPa"), ultimate,
      QStringLiteral("the strength Goodman's line is drawn to; zero writes none"));
  endurance = PanelNumber(page, QStringLiteral("study.endurance-limit"), QStringLiteral("StudyEndurance"), 0, 1000000, 1, 200, QStringLiteral("MPa"));
  Row(form, QStringLiteral("StudyEnduranceRow"), QStringLiteral("Endurance limit, MPa"), endurance,
      QStringLiteral("typed: no card in the library carries a fatigue figure; zero writes none"));
  snPair = PanelCheck(page, QStringLiteral("Basquin fit"), QStringLiteral("study.sn-pair"));
  Row(form, QStringLiteral("StudySnOn"), QStringLiteral("S-N Curve"), snPair,
      QStringLiteral("Two points: cycles, %1.").arg(Figures::UnitWord(QStringLiteral("MPa"))));
  snCycles[0] = PanelNumber(page, QStringLiteral("study.sn-cycles-1"), QStringLiteral("StudySnN1"), 1, 1e12, 0, 1000);
  // A box of whole numbers cannot hold 0.01 MPa; its least stress above nought is 1 MPa.
  snStress[0] = PanelNumber(page, QStringLiteral("study.sn-stress-1"), QStringLiteral("StudySnS1"), 1, 1000000, 0, 360, QStringLiteral("MPa"));
  snCycles[1] = PanelNumber(page, QStringLiteral("study.sn-cycles-2"), QStringLiteral("StudySnN2"), 1, 1e12, 0, 1000000);
  snStress[1] = PanelNumber(page, QStringLiteral("study.sn-stress-2"), QStringLiteral("StudySnS2"), 1, 1000000, 0, 200, QStringLiteral("MPa"));
  for (QWidget* each : {static_cast<QWidget*>(snCycles[0]), static_cast<QWidget*>(snStress[0]),
                        static_cast<QWidget*>(snCycles[1]), static_cast<QWidget*>(snStress[1])})
    PanelWidth(each, 48, 62);
  Row(form, QStringLiteral("StudySn"), QStringLiteral("Cycles, MPa, cycles, MPa"),
      PanelGroup(page, 3, {snCycles[0], snStress[0], snCycles[1], snStress[1]}),
      QStringLiteral("the two points the line is fitted through, the shorter life first; a life off a line through two "
                     "points is that and no more"));

  // Past Yield.
  Section(form, QStringLiteral("Past Yield"));
  plastic = PanelCheck(page, QStringLiteral("Hardening Curve"), QStringLiteral("study.plastic"));
  Row(form, QStringLiteral("StudyPlasticOn"), QStringLiteral("Plasticity"), plastic,
      QStringLiteral("a *PLASTIC card and an incremental solve; the engine writes it against a total force only, and "
                     "refuses it beside a pressure in its own words"));
  hardeningCurve = new QLineEdit(page);
  HandId(hardeningCurve, QStringLiteral("study.hardening-curve"));
  hardeningCurve->setPlaceholderText(QStringLiteral("stress strain; stress strain"));
  Row(form, QStringLiteral("StudyCurve"), QStringLiteral("Hardening curve"), hardeningCurve,
      QStringLiteral("true stress in %1 and plastic strain, pairs separated by a semicolon, up to 20; typed, and "
                     "recorded as typed")
          .arg(Figures::UnitWord(QStringLiteral("MPa"))));
  largeDisplacement = PanelCheck(page, QStringLiteral("Large Displacement"), QStringLiteral("study.large-displacement"));
  Row(form, QStringLiteral("StudyNlgeom"), QStringLiteral("Large displacement"), largeDisplacement,
      QStringLiteral("off is nonlinear in the material and linear in the geometry"));
  mostIncrements =
      PanelWhole(page, QStringLiteral("study.most-increments"), QStringLiteral("StudyMostIncrements"), 0, 1000, 0);
  Row(form, QStringLiteral("StudyMostIncrementsRow"), QStringLiteral("Most increments"), mostIncrements,
      QStringLiteral("CalculiX's *STEP, INC=; zero writes none and the engine's own 100 applies"));

  // Closed Form.
  Section(form, QStringLiteral("Closed Form"));
  vessel = PanelCheck(page, QStringLiteral("Thin-Wall Vessel"), QStringLiteral("study.vessel"));
  Row(form, QStringLiteral("StudyVesselOn"), QStringLiteral("Pressure vessel"), vessel,
      QStringLiteral("the textbook answers for the cylinder stated below, beside the solved peak; no second solve"));
  vesselRadius = PanelNumber(page, QStringLiteral("study.vessel-inside-radius"), QStringLiteral("StudyVesselRadius"), 0,
                             100000, 3, 10, QStringLiteral("mm"));
  vesselWall = PanelNumber(page, QStringLiteral("study.vessel-wall"), QStringLiteral("StudyVesselWall"), 0, 100000, 3, 1, QStringLiteral("mm"));
  vesselPressure = PanelNumber(page, QStringLiteral("study.vessel-pressure"), QStringLiteral("StudyVesselPressure"), 0,
                               1000000, 4, 1, QStringLiteral("MPa"));
  for (QWidget* each : {static_cast<QWidget*>(vesselRadius), static_cast<QWidget*>(vesselWall),
                        static_cast<QWidget*>(vesselPressure)})
    PanelWidth(each, 48, 80);
  Row(form, QStringLiteral("StudyVesselGeometry"), QStringLiteral("Radius, wall, mm; MPa"),
      PanelGroup(page, 3, {vesselRadius, vesselWall, vesselPressure}),
      QStringLiteral("CadStressVesselSpec: the inside radius, the wall and the internal pressure, as stated"));
  vesselEnds = PanelChoice(page, QStringLiteral("study.vessel-ends"), {QStringLiteral("closed"), QStringLiteral("open")});
  Row(form, QStringLiteral("StudyVesselEnds"), QStringLiteral("Ends"), vesselEnds,
      QStringLiteral("CadVesselEnds: closed ends carry the longitudinal stress the caps put in, open ends carry none"));

  // Convergence.
  Section(form, QStringLiteral("Convergence"));
  convergence = PanelCheck(page, QStringLiteral("Mesh Convergence"), QStringLiteral("study.convergence"));
  Row(form, QStringLiteral("StudyConvergeOn"), QStringLiteral("Mesh convergence"), convergence,
      QStringLiteral("off is one mesh with no claim that anything settled; on is N solves, judged against the settle "
                     "figure below"));
  meshes = PanelWhole(page, QStringLiteral("study.meshes"), QStringLiteral("StudyMeshCount"), 2, 6, 3);
  PanelWidth(meshes, 48, 70);
  finerBy = PanelNumber(page, QStringLiteral("study.finer-by"), QStringLiteral("StudyRefineBy"), 1.1, 3, 2, 1.5);
  PanelWidth(finerBy, 48, 80);
  Row(form, QStringLiteral("StudySeries"), QStringLiteral("Mesh series"), PanelGroup(page, 3, {meshes, finerBy}),
      QStringLiteral("two to six; an observed order of convergence needs three at a constant ratio, and the element "
                     "size above is the coarsest"));
  settledAt = PanelNumber(page, QStringLiteral("study.settled-at"), QStringLiteral("StudySettledWithin"), 0.01, 50, 2, 1,
                          QStringLiteral("%"));
  PanelWidth(settledAt, 48, 80);
  stopsAt = PanelWhole(page, QStringLiteral("study.stops-at"), QStringLiteral("StudyBudgetSeconds"), 10, 7200, 900);
  PanelWidth(stopsAt, 48, 90);
  Row(form, QStringLiteral("StudySettled"), QStringLiteral("Settle (%), stop (s)"), PanelGroup(page, 3, {settledAt, stopsAt}),
      QStringLiteral("settled is the largest relative move at the last refinement, and it does not make a number "
                     "correct; a series out of budget keeps the meshes that solved"));

  // Cost.
  Section(form, QStringLiteral("Cost"));
  Fact(form, QStringLiteral("StudyCostSolves"), QStringLiteral("Solves"), costSolves);
  Fact(form, QStringLiteral("StudyCostEngineCeiling"), QStringLiteral("Engine ceiling"), costCeiling);
  Fact(form, QStringLiteral("StudyCostRefusedPast"), QStringLiteral("Refused past"), costRefused);
  Fact(form, QStringLiteral("StudyCostMeasured"), QStringLiteral("Measured"), costMeasured);
  Fact(form, QStringLiteral("StudyCostWrites"), QStringLiteral("Output"), costWrites);

  named = new QLineEdit(QStringLiteral("study"), page);
  HandId(named, QStringLiteral("study.named"));
  Row(form, QStringLiteral("StudyName"), QStringLiteral("Name"), named,
      QStringLiteral("names <name>.study.json, <name>.cadstress.json and <name>.cadconverge.json, all beside the part "));

  // The bottom bar.
  givesUpAt = PanelWhole(barPage, QStringLiteral("study.window-gives-up-at"), QString(), 10, 7200,
                         Preferences::The()->SolverTimeLimitSeconds());
  givesUpAt->setSuffix(QStringLiteral(" s"));
  PanelWidth(givesUpAt, 48, 90);
  Row(bar, QStringLiteral("StudyGiveUpAfter"), QStringLiteral("Solver time limit"), givesUpAt,
      QStringLiteral("this window's own clock and the only ceiling movable from here; the engine's own 300 s per "
                     "mesher and per solve is fixed"))
      ->hide();
  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(6);
  runHolder = new QWidget(barPage);
  runHolder->setObjectName(QStringLiteral("StudyRun"));
  auto* runLayout = new QHBoxLayout(runHolder);
  runLayout->setContentsMargins(0, 0, 0, 0);
  solveButton = new QPushButton(QStringLiteral("Solve"), runHolder);
  HandId(solveButton, QStringLiteral("study.run"));
  solveButton->setProperty("primary", true);
  runLayout->addWidget(solveButton);
  stopHolder = new QWidget(barPage);
  stopHolder->setObjectName(QStringLiteral("StudyStop"));
  auto* stopLayout = new QHBoxLayout(stopHolder);
  stopLayout->setContentsMargins(0, 0, 0, 0);
  stopButton = new QPushButton(QStringLiteral("Stop"), stopHolder);
  HandId(stopButton, QStringLiteral("study.give-up"));
  stopLayout->addWidget(stopButton);
  for (QWidget* holder : {runHolder, stopHolder}) {
    TakesTabFocusForItsReason(holder);
    Explain::For(holder, info, QStringLiteral("Not checked"));
  }
  strip->addWidget(runHolder, 1);
  strip->addWidget(stopHolder);
  bar->addLayout(strip);
  cannotLine = Note(bar, barPage, kPanelSlate);
  HandId(cannotLine, QStringLiteral("study.cannot"));
  outcomeLine = Note(bar, barPage, kPanelLight);
  HandId(outcomeLine, QStringLiteral("study.outcome"));
  outcomeLine->setMaximumHeight(4 * outcomeLine->fontMetrics().lineSpacing() + 4);
  moreSettings = new QPushButton(QStringLiteral("More Settings"), barPage);
  HandId(moreSettings, QStringLiteral("study.more-settings"));
  moreSettings->setFlat(true);
  moreSettings->setToolTip(QStringLiteral("Load cases, mesh, solve cost and material properties."));
  moreSettings->setStyleSheet(
      QStringLiteral("QPushButton { text-align: left; border: 0; padding: 2px 0; color: %1; }").arg(QStringLiteral("#0e86ff")));
  bar->addWidget(moreSettings);
  checkConvergence = new QPushButton(QStringLiteral("Check Convergence"), barPage);
  HandId(checkConvergence, QStringLiteral("study.check-convergence"));
  checkConvergence->setToolTip(
      QStringLiteral("Solves on three finer meshes and reports whether the peak stress converges."));
  checkConvergence->hide();
  bar->addWidget(checkConvergence);
  runHere = RunHere::Button(
      barPage, QStringLiteral("study"), QStringLiteral("study.run-here"), runningHere,
      [this](QString& why) { return Start(why); }, [this](const QString& why) { Settle(Refused, why); });
  bar->addWidget(runHere);
  elapsedLine = Note(bar, barPage, kPanelSlate);
  HandId(elapsedLine, QStringLiteral("study.elapsed"));
  progress = Note(bar, barPage, kPanelFact);
  HandId(progress, QStringLiteral("study.progress"));
  progress->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Every connection, in the order of the form.
  WatchChoicesBefore();
  WatchOptionsBefore();
  connect(bodies, &BodyMaterials::Changed, this, [this] {
    NoteTheCost();
    NoteWhatCanBeRun();
    emit BodiesChanged();
    emit BodyChosenInPanel(BodyPicked());
  });
  connect(material, &QComboBox::currentIndexChanged, this, [this] { MaterialPicked(); });
  connect(material, &QComboBox::activated, this, [this] { NoteChosenBy(QStringLiteral("StudyMaterialChoice")); });
  connect(browse, &QPushButton::clicked, this, &StudyPanel::MaterialsWanted);
  // The steps and the set-up read typed figures by their name: a new name is said at once.
  connect(materialName, &QLineEdit::textChanged, this, [this] {
    NameTheTypedRow();
    NoteWhatCanBeRun();
  });
  connect(youngs, &QDoubleSpinBox::editingFinished, this, [this] { NoteChosenBy(QStringLiteral("StudyYoungs")); });
  // A figure typed is kept beside the part as it is typed, not once its box is left.
  for (QDoubleSpinBox* figure : {youngs, poisson, yield, density})
    connect(figure, &QDoubleSpinBox::valueChanged, this, notes);
  connect(heldOn, &QComboBox::currentIndexChanged, this, [this] {
    ChooserChanged(heldOn);
    ThreeNotes();
  });
  // A side the person chose holds the support from then on, and its markers are drawn.
  connect(heldOn, &QComboBox::activated, this, [this] {
    NoteChosenBy(QStringLiteral("StudyRestraintFace"));
    emit LoadsChanged();
  });
  connect(holds, &QComboBox::currentIndexChanged, this, notes);
  connect(pushedOn, &QComboBox::currentIndexChanged, this, [this] {
    ChooserChanged(pushedOn);
    ThreeNotes();
    CouplingToTheLoadFace();
  });
  connect(pushedOn, &QComboBox::activated, this, [this] {
    NoteChosenBy(QStringLiteral("StudyLoadFace"));
    emit LoadsChanged();
  });
  // A side's load is drawn as the kind it is.
  connect(loadKind, &QComboBox::currentIndexChanged, this, notes);
  connect(loadKind, &QComboBox::currentIndexChanged, this, &StudyPanel::LoadsChanged);
  connect(loadKind, &QComboBox::activated, this, [this] { NoteChosenBy(QStringLiteral("StudyLoadKind")); });
  WatchChoicesAfter();
  connect(pressure, &QDoubleSpinBox::valueChanged, this, notes);
  connect(pressure, &QDoubleSpinBox::editingFinished, this, [this] { NoteChosenBy(QStringLiteral("StudyPressure")); });
  connect(loadCases, &QSpinBox::valueChanged, this, notes);
  for (int k = 0; k < 3; ++k) {
    connect(caseNames[k], &QLineEdit::textChanged, this, notes);
    for (QDoubleSpinBox* force : caseForces[k]) {
      connect(force, &QDoubleSpinBox::valueChanged, this, notes);
      if (k == 0)
        connect(force, &QDoubleSpinBox::editingFinished, this, [this] { NoteChosenBy(QStringLiteral("StudyForce")); });
    }
  }
  connect(elementSize, &QDoubleSpinBox::valueChanged, this, [this] {
    // A size the person types is a step of its own, from the size the box held before;
    // one the panel fits to the part, or puts back, is none.
    const bool typed = !fittingSize && !puttingSetUp && setUpEditDepth == 0;
    SetUpState before;
    if (typed) {
      before = SetUpStateNow();
      before.sizeMm = sizeShown;
    }
    sizeShown = elementSize->value();
    // A size the person types is never replaced by the fitted one.
    if (!fittingSize) {
      sizeTyped = true;
      sizeTypedOn = subjectPath;
    }
    ThreeNotes();
    // The size's step comes before the mesh drawn again with it, which is a step after it.
    if (typed && !RestoringSetup() && !subjectPath.isEmpty() && !(before == SetUpStateNow()))
      emit SetUpEdited(QStringLiteral("Element size %1").arg(FigureLength(sizeShown)),
                       QStringLiteral("element size on %1").arg(subjectPath), before, SetUpStateNow());
    if (!meshRecord.said.isEmpty()) emit MeshMade();
  });
  connect(elementOrder, &QComboBox::currentIndexChanged, this, [this] {
    if (!meshRecord.said.isEmpty()) emit MeshMade();
    ThreeNotes();
  });
  connect(meshButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!StartMesh(why)) info->setText(QStringLiteral("Mesh: %1").arg(why));
  });
  for (QSpinBox* box : {bucklingModes, naturalModes}) connect(box, &QSpinBox::valueChanged, this, notes);
  for (QCheckBox* box : {harmonic, fatigue, snPair, plastic, largeDisplacement, vessel, convergence})
    connect(box, &QCheckBox::toggled, this, notes);
  for (QDoubleSpinBox* box : {damping, gravity, finerBy}) connect(box, &QDoubleSpinBox::valueChanged, this, notes);
  // The settle figure is the series' own: without the series it changes nothing written,
  // and noting it would grey its box under the keys still being typed.
  connect(settledAt, &QDoubleSpinBox::valueChanged, this, [this] {
    if (convergence->isChecked()) ThreeNotes();
  });
  for (QComboBox* box : {gravityDirection, fatigueLoading, vesselEnds})
    connect(box, &QComboBox::currentIndexChanged, this, notes);
  connect(hardeningCurve, &QLineEdit::textChanged, this, notes);
  connect(meshes, &QSpinBox::valueChanged, this, notes);
  connect(stopsAt, &QSpinBox::valueChanged, this, notes);
  connect(named, &QLineEdit::textChanged, this, notes);
  connect(givesUpAt, &QSpinBox::valueChanged, this, notes);
  connect(Preferences::The(), &Preferences::Changed, this, [this](const QString& group) {
    if (group == QLatin1String("engines")) givesUpAt->setValue(Preferences::The()->SolverTimeLimitSeconds());
    // The boxes, their captions and the lines written from them, in the units now chosen.
    if (group == QLatin1String("units")) {
      FigureBox::FollowUnitsUnder(this);
      if (measured) ShowMeasuredBox(measuredLine, box);
      for (QComboBox* chooser : {heldOn, pushedOn}) SideTextsAgain(chooser, sidesNamed, sideFaces, sideAtMm);
      SayCarriedSidesAgain();
      ThreeNotes();
    }
  });
  connect(solveButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!Start(why)) Settle(Refused, why);
  });
  connect(checkConvergence, &QPushButton::clicked, this, [this] {
    QString why;
    if (!CheckConvergence(why)) Settle(Refused, why);
  });
  connect(stopButton, &QPushButton::clicked, this, &StudyPanel::Stop);
  connect(moreSettings, &QPushButton::clicked, this, [this] { ShowMoreSettings(formRows->isHidden()); });
  WatchOptionsAfter();

  NoteTheCases();
  NoteTheCost();

  // "After the edit" stands directly below the measured line.
  carriedLine = new QLabel(page);
  carriedLine->setObjectName(QStringLiteral("StudyCarriedLine"));
  HandId(carriedLine, QStringLiteral("study.after-the-edit"));
  carriedLine->setTextFormat(Qt::PlainText);
  carriedLine->setWordWrap(true);
  carriedRow = Row(form, QStringLiteral("StudyCarried"), QStringLiteral("After the edit"), carriedLine,
                   QStringLiteral("what the last revision of this part did to the two faces below: kept, moved to the "
                                  "nearest face of the same geometry and direction, or not kept. A condition that could "
                                  "not be kept holds Solve until it is set again"));
  carriedRow->hide();
  form->removeWidget(carriedRow);
  form->insertWidget(form->indexOf(measuredLine) + 1, carriedRow);
}

int StudyPanel::heightForWidth(int width) const {
  const QLayout* outer = layout();
  if (!outer) return QWidget::heightForWidth(width);
  return PanelControls::StackedHeight(outer, width, [this](QLayoutItem* item, int inside) {
    QWidget* widget = item->widget();
    if (widget == formScroll) return formScroll->minimumSizeHint().height();
    // The steps stay whole above a setup that scrolls below them.
    if (widget && widget == setupScroll)
      return std::max(setupScroll->minimumSizeHint().height(), steps ? steps->sizeHint().height() : 0);
    return item->hasHeightForWidth() ? item->heightForWidth(inside) : item->minimumSize().height();
  });
}

void StudyPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PanelControls::KeepBarInView(this, barBox);
}

void StudyPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!libraryAsked) {
    AskTheMaterialLibrary();
  } else if (libraryAnswered && !libraryRefusal.isEmpty()) {
    // A library that could not be read is asked again each time the panel comes forward.
    AskTheMaterialLibrary();
  } else if (libraryAnswered) {
    // A library that was read is listed again quietly: cards may have been added since.
    Engine::RunJsonAsync(
        this, {QStringLiteral("materials"), QStringLiteral("list")},
        [this](const EngineReply& reply) {
          if (!reply.ran || reply.exitCode != 0) return;
          QList<MaterialEntry> cards;
          QString why;
          if (!ReadMaterialEntries(reply.json, cards, why)) return;
          library = cards;
          NoteMaterialChoice();
        },
        kPanelLibraryMs);
  }
}

void StudyPanel::ShowMoreSettings(bool show) {
  if (!formRows) return;
  // Rows moved under the setup show in its area; the form's own area holds them otherwise.
  QWidget* shown = formRows->parentWidget() == formScroll->viewport() ? static_cast<QWidget*>(formScroll) : formRows;
  shown->setVisible(show);
  if (auto* outer = qobject_cast<QVBoxLayout*>(layout()); outer && stretchIndex >= 0)
    outer->setStretch(stretchIndex, show ? 0 : 1);
  if (moreSettings) moreSettings->setText(show ? QStringLiteral("Fewer Settings") : QStringLiteral("More Settings"));
}

QString StudyPanel::RowShownFor(const QString& objectName) const {
  const int k = loadKind ? loadKind->currentIndex() : 0;
  const bool pressureRow = objectName == QLatin1String("StudyPressureRow");
  const bool couplingRow = objectName == QLatin1String("StudyCouplingRef") || objectName == QLatin1String("StudyMoment");
  if ((pressureRow && k != 1) || (couplingRow && k != 2)) return QStringLiteral("StudyLoadKind");
  return objectName;
}

QString StudyPanel::InfoLine() const {
  return info ? info->text() : QString();
}

bool StudyPanel::FocusControl(const QString& name, QString& answer) {
  return SheetRows::Reach(this, info, "control", "study panel", name, answer);
}

bool StudyPanel::BusyBarShown() const {
  return setup && setup->BusyShown();
}

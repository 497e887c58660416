/*
 * Builds the sketch panel and keeps each control's enabled state, text and stated reason in step
 * with one snapshot of the sketch. Show stores that snapshot in shown_, and NoteState redraws the
 * panel from it and from what is typed in the boxes. The panel doesn't change the sketch: a press
 * emits a signal, and the result is seen when a new snapshot arrives. Many commands live in a
 * hidden holder and are reached by name through Control or by PressFeature. A reason is worked out
 * beside the test that enables its button, so the two have to change together.
 */
#include "sketch/SketchPanel.h"

#include "commands/ToolGlyphs.h"
#include "common/FootRowWhole.h"
#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/ModelHand.h"
#include "sheets/SheetRows.h"
#include "sketch/SketchShapes.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Shared by the Dimension button and the constraint kinds that need a figure, so an empty pick is
// explained in the same words by all of them.
const QString kNothingPickedForAFigure =
    QStringLiteral("nothing is picked in the viewport, so there is nothing to put a figure on");

const QColor kMuted(138, 143, 152);
const QColor kLight(192, 192, 192);
// Used for an over-defined count and for the list rows the solver named, so red in this panel
// points at constraints in trouble.
const QColor kAlarm(239, 53, 53);
const QColor kFocusRing(0, 112, 224);

QString CountStyle(const QColor& c) {
  return QStringLiteral("color: %1; font-size: 18px; font-weight: 500;").arg(c.name());
}
QString WordsStyle(const QColor& c) {
  return QStringLiteral("color: %1; font-weight: 500;").arg(c.name());
}
QString PlainStyle(const QColor& c) {
  return QStringLiteral("color: %1;").arg(c.name());
}

// Six significant digits, the way snap steps, origins and volumes are written.
QString General(double v) {
  // Trailing zeros are dropped and large numbers turn to exponent form: 12.5 stays "12.5", while
  // 1234567 becomes "1.23457e+06".
  return QString::number(v, 'g', 6);
}

// A length or a volume of the panel's sentences in the unit system chosen, its number
// in six significant digits and its unit as the engine spells it ("mm3").
QString SketchPanelNumber(double value, const QString& unit) {
  // The value comes in the unit named by the second argument, millimetres for instance, and is
  // converted before it is rounded. Rounding first would carry the error into the other unit
  // system.
  return General(Figures::InSystem(value, unit, Figures::Now().system).value);
}
// Converts a zero only to learn which unit the chosen system answers with; the number itself is
// thrown away.
QString SketchPanelUnit(const QString& unit) {
  return Figures::InSystem(0, unit, Figures::Now().system).unit;
}
QString SketchPanelFigure(double value, const QString& unit) {
  return SketchPanelNumber(value, unit) + u' ' + SketchPanelUnit(unit);
}

// Gives the plural ending: nothing for 1, "s" for any other count, so 0 reads "0 circles".
QString CountSaid(int n) {
  return n == 1 ? QString() : QStringLiteral("s");
}

// Maps a constraint kind to the name its icon is drawn under. Most names are the same, but "Block"
// uses "Fix" and "Distance" uses "Length". A kind that isn't in the table gets a row without an
// icon. The table is static, so it is built once, at the first call.
const QHash<QString, QString>& GlyphTable() {
  static const QHash<QString, QString> table{
      {QStringLiteral("Coincident"), QStringLiteral("Coincident")},
      {QStringLiteral("Horizontal"), QStringLiteral("Horizontal")},
      {QStringLiteral("Vertical"), QStringLiteral("Vertical")},
      {QStringLiteral("Parallel"), QStringLiteral("Parallel")},
      {QStringLiteral("Perpendicular"), QStringLiteral("Perpendicular")},
      {QStringLiteral("Tangent"), QStringLiteral("Tangent")},
      {QStringLiteral("Equal"), QStringLiteral("Equal")},
      {QStringLiteral("Symmetric"), QStringLiteral("Symmetric")},
      {QStringLiteral("Radius"), QStringLiteral("Radius")},
      {QStringLiteral("Diameter"), QStringLiteral("Diameter")},
      {QStringLiteral("Angle"), QStringLiteral("Angle")},
      {QStringLiteral("PointOnObject"), QStringLiteral("Point on Object")},
      {QStringLiteral("Block"), QStringLiteral("Fix")},
      {QStringLiteral("Distance"), QStringLiteral("Length")},
      {QStringLiteral("DistanceX"), QStringLiteral("Horizontal Distance")},
      {QStringLiteral("DistanceY"), QStringLiteral("Vertical Distance")},
  };
  return table;
}

// One letter followed by at most 63 further characters makes the limit of 64 that the refusal text
// names. Change the two together.
const QRegularExpression& SaveNamePattern() {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]{0,63}$"));
  return pattern;
}

// Gives the words on a button only. The kind itself stays the key in signals and in Control, so
// "Block" reads "Fix" on the button but is still asked for as "Block".
QString KindButtonText(const QString& kind) {
  if (kind == QLatin1String("PointOnObject")) return QStringLiteral("Point on Object");
  if (kind == QLatin1String("Block")) return QStringLiteral("Fix");
  if (kind == QLatin1String("DistanceX")) return QStringLiteral("Horizontal Distance");
  if (kind == QLatin1String("DistanceY")) return QStringLiteral("Vertical Distance");
  return kind;
}

// Each sentence starts with a verb because it is set after "the left button in the viewport" in
// NoteCommands. Select and tools without a sentence of their own need no such wording there, as
// the panel's tool buttons start at 1.
QString ToolSentence(SketchTool tool) {
  switch (tool) {
    case SketchTool::Select:
      return QStringLiteral("picks what is already drawn, and holding shift picks more than one");
    case SketchTool::Line:
      return QStringLiteral("draws a line, from where it is pressed to where it is released");
    case SketchTool::Circle:
      return QStringLiteral("draws a circle, from its centre out to where it is released");
    case SketchTool::Rectangle:
      return QStringLiteral(
          "draws a rectangle between the corner pressed and the corner released, held square by four ties");
    case SketchTool::ArcThreePoints:
      return QStringLiteral("takes three clicks: the arc's start, a place on its run, and its end");
    case SketchTool::ArcCentre:
      return QStringLiteral("takes three clicks: the arc's centre, where it starts, and which way it ends");
    case SketchTool::Polygon:
      return QStringLiteral(
          "draws a polygon of the Sides count, from its centre out to a corner, held regular by a "
          "construction circle");
    case SketchTool::Slot:
      return QStringLiteral("draws a slot of the Slot radius width, from one end's centre to the other's");
    case SketchTool::TangentArc:
      return QStringLiteral(
          "draws an arc carried on tangent from the end of a line or an arc it is pressed on, to where it is "
          "released "
          "or clicked");
    default:
      return QString();
  }
}

QString PlaneWord(SketchPlane plane) {
  return QString::fromStdString(SketchDoc::PlaneName(plane));
}

// Wraps a button in a focusable box that carries its reason, so the reason can be
// read while the button is disabled and takes no pointer events.
QWidget* InABox(QWidget* button) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(button);
  box->setFocusPolicy(Qt::TabFocus);
  // A plain QWidget doesn't paint a style sheet border unless this attribute is set, so the focus
  // ring would not show without it.
  box->setAttribute(Qt::WA_StyledBackground, true);
  // The leading dot limits the rule to objects whose class is exactly QWidget, so the button
  // inside the box doesn't take the ring as well.
  box->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(kFocusRing.name()));
  return box;
}

// An angle box: degrees after the number, and an angle typed in radians ("0.5 rad")
// taken in them.
FigureBox* AngleField(double low, double high, double value) {
  FigureBox* field = FigureBox::WithUnit(QStringLiteral("deg"), low, high, 3);
  field->setValue(value);
  return field;
}

// A length box: its value stays in millimetres while a person reads and types it in the
// unit system chosen, the unit after the number. The places come before the range, so
// that the least length is not rounded away.
FigureBox* LengthField(double low, double high, double value) {
  auto* field = new FigureBox(QStringLiteral("mm"));
  field->SetPlaces(3);
  field->setRange(low, high);
  field->SetUnitAfter(true);
  field->setValue(value);
  return field;
}

QLabel* PlainLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Names one end of a constraint for a tooltip. The negative numbers -1, -2 and -3 stand for the
// origin and the two axes and return before the label lookup. Other entities use their label with
// the part of them that is meant: entity 7 labelled "Line2" at its end gives "Line2 end", and "#7
// end" if no label is known.
QString ReferenceText(const SketchRef& ref, const QHash<int, QString>& labels) {
  if (ref.entity == -1) return QStringLiteral("the origin");
  if (ref.entity == -2) return QStringLiteral("the X axis");
  if (ref.entity == -3) return QStringLiteral("the Y axis");
  const auto label = labels.constFind(ref.entity);
  QString text = label != labels.constEnd() ? *label : QStringLiteral("#%1").arg(ref.entity);
  switch (ref.at) {
    case SketchAt::Start:
      return text + QStringLiteral(" start");
    case SketchAt::End:
      return text + QStringLiteral(" end");
    case SketchAt::Centre:
      return text + QStringLiteral(" centre");
    default:
      return text;
  }
}

}  // namespace

// On success why is left as it was; on failure it holds a full sentence with the name in it.
// NoteFinishing counts on this when it passes its save reason straight in. An empty name fails
// too, though the panel catches that case earlier with a sentence of its own.
bool SketchSaveNameOk(const QString& name, QString& why) {
  if (SaveNamePattern().match(name).hasMatch()) return true;
  why = QStringLiteral(
            "the engine takes a name that starts with a letter and holds letters, digits, dashes and "
            "underscores, up to sixty four; %1 is not one")
            .arg(name);
  return false;
}

// Keeps the readable start of an engine message and cuts off the structured data behind it. For
// example, "Solver failed: {"code": 3}" is cut at position 15, loses its colon and ends as "Solver
// failed." with a full stop. Solver failures and feature failures both pass through here.
QString PlainEngineSentence(const QString& sentence) {
  QString text = sentence;
  // Has to come before the scan, which looks for a bracket followed by a real quote and would miss
  // one still written as an entity.
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  qsizetype at = -1;
  // A bracket counts as data only if another opening bracket or a quote follows directly, so "edge
  // [3]" in a sentence is kept. The bound i + 1 leaves room for the look ahead and skips texts of
  // fewer than two characters.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    const QChar c = text.at(i);
    const QChar next = text.at(i + 1);
    if ((c == u'[' || c == u'{') && (next == u'[' || next == u'{' || next == u'"')) {
      at = i;
      break;
    }
  }
  // Without data to cut, the text goes back as it is apart from the quotes, and no full stop is
  // added.
  if (at < 0) return text;
  QString words = text.left(at).trimmed();
  while (words.endsWith(u':') || words.endsWith(u',')) words.chop(1);
  words = words.trimmed();
  // Reached when the message is data from its first character on, which leaves no words to show.
  if (words.isEmpty()) return QStringLiteral("The solver could not solve this sketch.");
  if (!words.endsWith(u'.')) words += u'.';
  return words;
}

// Build has to run first, since NoteState writes to nearly every widget made there. Until the
// first Show, shown_ is a default snapshot and the panel is drawn from that.
SketchPanel::SketchPanel(QWidget* parent) : QWidget(parent) {
  Build();
  NoteState();
  // The boxes, the constraint list and the sentences in the units chosen now, not at the
  // sketch's next change.
  connect(Preferences::The(), &Preferences::Changed, this, [this](const QString& group) {
    // Other preference groups change nothing drawn here. The boxes convert their own display, and
    // NoteState then rewrites the sentences that quote lengths.
    if (group != QLatin1String("units")) return;
    FigureBox::FollowUnitsUnder(this);
    NoteState();
  });
}

SketchPanel::~SketchPanel() = default;

// Makes the widgets once, in the order they stand on the panel, and wires them to signals.
// Starting values are set before the matching connect, so building asks the window for nothing.
// The visible column comes first, then the hidden holder with the commands, and last the
// connections that refresh the panel as someone types.
void SketchPanel::Build() {
  HandId(this, QStringLiteral("sketch-panel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(6);

  QFont headingFont = font();
  headingFont.setPixelSize(13);
  headingFont.setWeight(QFont::DemiBold);

  // The read-outs.
  heading_ = PlainLabel(QStringLiteral("No sketch open"));
  heading_->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600;"));
  heading_->setFont(headingFont);
  heading_->setWordWrap(true);
  column->addWidget(heading_);
  state_ = PlainLabel(QString());
  state_->setObjectName(QStringLiteral("SketchState"));
  state_->setWordWrap(true);
  state_->setFocusPolicy(Qt::TabFocus);
  state_->setStyleSheet(PlainStyle(kMuted));
  column->addWidget(state_);

  finish_ = new QPushButton(QStringLiteral("Finish Sketch"));
  finish_->setObjectName(QStringLiteral("SketchFinish"));
  finish_->setProperty("primary", true);
  HandId(finish_, QStringLiteral("sketch-panel.finish"));
  connect(finish_, &QPushButton::clicked, this, [this] { emit CloseAsked(); });
  finishBox_ = InABox(finish_);
  finishBox_->setObjectName(QStringLiteral("SketchFinishBox"));
  cancel_ = new QPushButton(QStringLiteral("Cancel Sketch"));
  cancel_->setObjectName(QStringLiteral("SketchCancel"));
  HandId(cancel_, QStringLiteral("sketch-panel.cancel"));
  connect(cancel_, &QPushButton::clicked, this, [this] { emit CancelAsked(); });
  cancelBox_ = InABox(cancel_);
  cancelBox_->setObjectName(QStringLiteral("SketchCancelBox"));
  auto* finishRow = new QHBoxLayout;
  finishRow->addWidget(finishBox_, 1);
  finishRow->addWidget(cancelBox_, 1);
  column->addLayout(finishRow);

  // The freedom block.
  auto* freedom = new QFrame;
  freedom->setFrameShape(QFrame::NoFrame);
  auto* freedomColumn = new QVBoxLayout(freedom);
  freedomColumn->setContentsMargins(0, 2, 0, 2);
  freedomColumn->setSpacing(2);
  dof_ = PlainLabel(QStringLiteral("-"));
  dof_->setObjectName(QStringLiteral("SketchDof"));
  QFont dofFont = font();
  dofFont.setPixelSize(18);
  dofFont.setWeight(QFont::Medium);
  dof_->setFont(dofFont);
  dofSays_ = PlainLabel(QStringLiteral("degrees of freedom"));
  dofSays_->setObjectName(QStringLiteral("SketchDofSays"));
  dofSays_->setWordWrap(true);
  dofSays_->setFocusPolicy(Qt::TabFocus);
  auto* dofRow = new QHBoxLayout;
  dofRow->addWidget(dof_);
  dofRow->addWidget(dofSays_, 1);
  freedomColumn->addLayout(dofRow);
  solverSaid_ = PlainLabel(QString());
  solverSaid_->setObjectName(QStringLiteral("SketchSolverSaid"));
  solverSaid_->setWordWrap(true);
  freedomColumn->addWidget(solverSaid_);
  column->addWidget(freedom);
  // The count stays hidden: the words beside it already say it.
  dof_->hide();

  // The depth of a pad or pocket on a face.
  depthHolder_ = new QWidget;
  depthHolder_->setObjectName(QStringLiteral("SketchDepthHolder"));
  auto* depthForm = new QFormLayout(depthHolder_);
  depthForm->setContentsMargins(0, 0, 0, 0);
  depthForm->setHorizontalSpacing(8);
  featureDepth_ = LengthField(-100000, 100000, 8);
  featureDepth_->setObjectName(QStringLiteral("SketchFeatureDepth"));
  featureDepth_->setProperty("handAlias", QStringList{QStringLiteral("sketch-panel.pad-height")});
  HandId(featureDepth_, QStringLiteral("sketch-panel.depth"));
  depthForm->addRow(QStringLiteral("Depth"), featureDepth_);
  reverse_ = new QCheckBox(QStringLiteral("Reverse"));
  HandId(reverse_, QStringLiteral("sketch-panel.reverse"));
  symmetric_ = new QCheckBox(QStringLiteral("Symmetric"));
  // Not "sketch-panel.symmetric": the Symmetric constraint button holds that id.
  HandId(symmetric_, QStringLiteral("sketch-panel.depth-symmetric"));
  auto* depthBoxes = new QHBoxLayout;
  depthBoxes->addWidget(reverse_);
  depthBoxes->addWidget(symmetric_);
  depthBoxes->addStretch(1);
  depthForm->addRow(depthBoxes);
  column->addWidget(depthHolder_);
  depthHolder_->hide();

  // The polygon options.
  auto* polygonGrid = new QGridLayout;
  polygonGrid->setHorizontalSpacing(6);
  polygonGrid->setVerticalSpacing(4);
  polygonRow_ = new QWidget;
  auto* polygonLayout = new QHBoxLayout(polygonRow_);
  polygonLayout->setContentsMargins(0, 0, 0, 0);
  polygonLayout->addWidget(new QLabel(QStringLiteral("Sides")));
  polygonSides_ = new QSpinBox;
  polygonSides_->setObjectName(QStringLiteral("SketchPolygonSides"));
  polygonSides_->setRange(3, 100);
  // Set before the connect below, so that the starting count of 6 doesn't go out as a request.
  polygonSides_->setValue(6);
  HandId(polygonSides_, QStringLiteral("sketch-panel.polygon-sides"));
  connect(polygonSides_, &QSpinBox::valueChanged, this, [this](int n) { emit PolygonSidesAsked(n); });
  polygonLayout->addWidget(polygonSides_);
  polygonMode_ = new QComboBox;
  polygonMode_->setObjectName(QStringLiteral("SketchPolygonMode"));
  polygonMode_->addItems({QStringLiteral("Inscribed"), QStringLiteral("Circumscribed")});
  polygonMode_->setCurrentIndex(0);
  HandId(polygonMode_, QStringLiteral("sketch-panel.polygon-mode"));
  // Index 1 is Circumscribed, from the order in which the items were added. NoteCommands uses the
  // same numbering when it sets the index, so the item order can't change alone.
  connect(polygonMode_, &QComboBox::currentIndexChanged, this,
          [this](int i) { emit PolygonCircumscribedAsked(i == 1); });
  polygonLayout->addWidget(polygonMode_, 1);
  polygonGrid->addWidget(polygonRow_, 0, 0, 1, 4);
  column->addLayout(polygonGrid);

  // The name.
  auto* nameForm = new QFormLayout;
  nameForm->setHorizontalSpacing(8);
  nameForm->setVerticalSpacing(4);
  nameForm->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  nameForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("SketchName"));
  HandId(name_, QStringLiteral("sketch-panel.name"));
  nameForm->addRow(QStringLiteral("Name"), name_);
  column->addLayout(nameForm);

  // The constraint list.
  constraints_ = new QTreeWidget;
  constraints_->setObjectName(QStringLiteral("SketchConstraints"));
  KeepFootRowWhole(constraints_);
  constraints_->setColumnCount(4);
  constraints_->setHeaderLabels(
      {QStringLiteral("#"), QString(), QStringLiteral("Constraint"), QStringLiteral("Value")});
  constraints_->setRootIsDecorated(false);
  constraints_->header()->setStretchLastSection(false);
  constraints_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  constraints_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  constraints_->header()->resizeSection(1, 22);
  constraints_->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  constraints_->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  constraints_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  constraints_->setTextElideMode(Qt::ElideRight);
  constraints_->setIconSize(QSize(16, 16));
  HandId(constraints_, QStringLiteral("sketch-panel.constraints"));
  column->addWidget(constraints_, 1);

  // The view options.
  auto* optionsLabel = new QLabel(QStringLiteral("Options"));
  optionsLabel->setFont(headingFont);
  column->addWidget(optionsLabel);
  auto* options = new QGridLayout;
  options->setHorizontalSpacing(8);
  options->setVerticalSpacing(2);
  auto* lookAt = new QPushButton(QStringLiteral("Look At"));
  lookAt->setToolTip(QStringLiteral("Turns the view to look straight at the sketch plane."));
  HandId(lookAt, QStringLiteral("sketch-panel.look-at"));
  connect(lookAt, &QPushButton::clicked, this, [this] { emit LookAtAsked(); });
  options->addWidget(lookAt, 0, 0, 1, 2);
  // Look At spans both columns of row 0, so the check boxes start at cell 2. Cell / 2 gives the
  // row and cell % 2 the column: cell 2 lands at row 1, column 0, cell 3 at row 1, column 1, and
  // cell 6 at row 3, column 0.
  int cell = 2;
  // Makes a box and advances the cell counter, so the call order decides the place. It holds cell
  // by reference and is used only inside Build. The checked state is set before the caller
  // connects, so it raises no request.
  auto option = [&](const QString& label, bool checked, const QString& tip) {
    auto* box = new QCheckBox(label);
    box->setChecked(checked);
    box->setToolTip(tip);
    HandId(box, QStringLiteral("sketch-panel.option.%1").arg(ModelHand::Slug(label)));
    options->addWidget(box, cell / 2, cell % 2);
    ++cell;
    return box;
  };
  auto* grid =
      option(QStringLiteral("Sketch Grid"), true, QStringLiteral("Shows or hides the grid while sketching."));
  connect(grid, &QCheckBox::toggled, this,
          [this](bool on) { emit ShowAsked(QStringLiteral("Sketch Grid"), on); });
  // Kept as a member, unlike the other option boxes, because SetGridSnapShown changes it later
  // from outside.
  gridSnap_ = option(QStringLiteral("Snap"), false,
                     QStringLiteral("Snaps points to the grid at a step that follows the zoom."));
  connect(gridSnap_, &QCheckBox::toggled, this,
          [this](bool on) { emit SnapAsked(QStringLiteral("Grid"), on); });
  const QList<QPair<QString, QString>> shows{
      {QStringLiteral("Show Constraints"), QStringLiteral("Shows or hides the constraint symbols.")},
      {QStringLiteral("Show Points"), QStringLiteral("Shows or hides the end points of the geometry.")},
      {QStringLiteral("Show Dimensions"), QStringLiteral("Shows or hides the dimensions.")},
  };
  for (const auto& show : shows) {
    auto* box = option(show.first, true, show.second);
    // Copied by value, because the lambda below outlives the loop and the list it runs over.
    const QString name = show.first;
    connect(box, &QCheckBox::toggled, this, [this, name](bool on) { emit ShowAsked(name, on); });
  }
  column->addLayout(options);

  info_ = PlainLabel(QString());
  info_->setObjectName(QStringLiteral("SketchInfo"));
  info_->setWordWrap(true);
  // Room for two lines at all times, so the panel does not jump as the pointer
  // passes over controls and their reasons come and go.
  info_->setMinimumHeight(2 * info_->fontMetrics().lineSpacing());
  info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(info_);

  // The held commands: reached through Control and by hand id, never shown.
  held_ = new QWidget(this);
  held_->setObjectName(QStringLiteral("SketchCommandsHeld"));
  held_->hide();
  auto* heldColumn = new QVBoxLayout(held_);

  auto* planeRow = new QHBoxLayout;
  planeRow->addWidget(new QLabel(QStringLiteral("Plane")));
  for (int p = 0; p < 3; ++p) {
    const QString word = PlaneWord(static_cast<SketchPlane>(p));
    planes_[p] = new QPushButton(word);
    planes_[p]->setCheckable(true);
    planes_[p]->setObjectName(QStringLiteral("SketchPlane%1").arg(word));
    HandId(planes_[p], QStringLiteral("sketch-panel.plane-%1").arg(ModelHand::Slug(word)));
    // Listens to clicked and not toggled. NoteCommands sets the check marks with setChecked, which
    // raises toggled alone, so a refresh can't be taken for a request to change the plane.
    connect(planes_[p], &QPushButton::clicked, this, [this, p] { emit PlaneAsked(p); });
    planeBoxes_[p] = InABox(planes_[p]);
    planeBoxes_[p]->setObjectName(QStringLiteral("SketchPlaneBox%1").arg(word));
    planeRow->addWidget(planeBoxes_[p]);
  }
  planeRow->addStretch(1);
  heldColumn->addLayout(planeRow);

  // Makes the button for tool number t and files it at t - 1, because Select is given no button.
  // The loops in NoteCommands and Control run from 1 to 9, so each of those numbers must have been
  // through here before the first refresh.
  auto makeTool = [this](int t) {
    const QString toolName = QString::fromLatin1(SketchToolName(static_cast<SketchTool>(t)));
    auto* button = new QPushButton(toolName);
    button->setCheckable(true);
    button->setObjectName(QStringLiteral("SketchTool%1").arg(QString(toolName).remove(u' ')));
    HandId(button, QStringLiteral("sketch-panel.tool-%1").arg(ModelHand::Slug(toolName)));
    connect(button, &QPushButton::clicked, this, [this, t] { emit ToolAsked(t); });
    tools_[t - 1] = button;
    return button;
  };
  auto* drawRow = new QHBoxLayout;
  drawRow->addWidget(new QLabel(QStringLiteral("Draw")));
  for (int t = 1; t <= 8; ++t) drawRow->addWidget(makeTool(t));
  drawRow->addStretch(1);
  heldColumn->addLayout(drawRow);

  auto* slotRow = new QHBoxLayout;
  slotRow->addWidget(new QLabel(QStringLiteral("Slot radius")));
  slotRadius_ = LengthField(0.01, 100000, 5);
  slotRadius_->setObjectName(QStringLiteral("SketchSlotRadius"));
  HandId(slotRadius_, QStringLiteral("sketch-panel.slot-radius"));
  connect(slotRadius_, &QDoubleSpinBox::valueChanged, this, [this](double r) { emit SlotRadiusAsked(r); });
  slotRow->addWidget(slotRadius_);
  slotRow->addStretch(1);
  heldColumn->addLayout(slotRow);

  // Makes a button and its focusable box together. The button is handed back through the reference
  // and the box is returned, so both members are set in one call. The box's object name is the
  // button's with "Box" added.
  auto boxed = [](const QString& text, const QString& object, const QString& hand, QPushButton*& button) {
    button = new QPushButton(text);
    button->setObjectName(object);
    HandId(button, hand);
    QWidget* box = InABox(button);
    box->setObjectName(object + QStringLiteral("Box"));
    return box;
  };

  auto* holdRow = new QHBoxLayout;
  horizontalBox_ = boxed(QStringLiteral("Horizontal"), QStringLiteral("SketchHorizontal"),
                         QStringLiteral("sketch-panel.horizontal"), horizontal_);
  // Holding a line horizontal or vertical takes no figure, so 0 fills the value's place in the
  // signal.
  connect(horizontal_, &QPushButton::clicked, this,
          [this] { emit ConstraintAsked(QStringLiteral("Horizontal"), 0); });
  verticalBox_ = boxed(QStringLiteral("Vertical"), QStringLiteral("SketchVertical"),
                       QStringLiteral("sketch-panel.vertical"), vertical_);
  connect(vertical_, &QPushButton::clicked, this,
          [this] { emit ConstraintAsked(QStringLiteral("Vertical"), 0); });
  holdRow->addWidget(horizontalBox_);
  holdRow->addWidget(verticalBox_);
  holdRow->addStretch(1);
  heldColumn->addLayout(holdRow);

  value_ = LengthField(0.001, 100000, 40);
  value_->setObjectName(QStringLiteral("SketchValue"));
  HandId(value_, QStringLiteral("sketch-panel.value"));
  // Angles get a box of their own so that a typed length and a typed angle don't overwrite each
  // other. It runs from -360 to 360 degrees, while the length box starts at 0.001 mm.
  angleValue_ = AngleField(-360, 360, 30);
  angleValue_->setObjectName(QStringLiteral("SketchAngleValue"));
  // Not "sketch-panel.angle": the Angle constraint button holds that id.
  HandId(angleValue_, QStringLiteral("sketch-panel.angle-value"));

  auto* kindGrid = new QGridLayout;
  kindGrid->setHorizontalSpacing(4);
  kindGrid->setVerticalSpacing(4);
  // The buttons and boxes are appended in the order of this list. NoteCommands and Control pair
  // them with it again by index, so nothing may reorder kinds_ or kindBoxes_ afterwards.
  const std::vector<std::string>& kinds = SketchPickedKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const QString kind = QString::fromStdString(kinds[i]);
    QPushButton* button = nullptr;
    QWidget* box = boxed(KindButtonText(kind), QStringLiteral("Sketch") + kind,
                         QStringLiteral("sketch-panel.%1").arg(ModelHand::Slug(kind)), button);
    // The figure is read at the moment of the click. Angle takes the angle box; every other kind
    // sends the length box's value, even where the kind has no use for one.
    connect(button, &QPushButton::clicked, this, [this, kind] {
      emit ConstraintAsked(kind, kind == QLatin1String("Angle") ? angleValue_->value() : value_->value());
    });
    kinds_ << button;
    kindBoxes_ << box;
    // Four to a row: button 5, counted from 0, lands in row 1, column 1.
    kindGrid->addWidget(box, static_cast<int>(i) / 4, static_cast<int>(i) % 4);
  }
  heldColumn->addLayout(kindGrid);

  auto* valueRow = new QHBoxLayout;
  valueRow->addWidget(value_);
  dimensionBox_ = boxed(QStringLiteral("Dimension"), QStringLiteral("SketchDimension"),
                        QStringLiteral("sketch-panel.dimension"), dimension_);
  // An empty kind marks the Dimension button, which names no kind itself. NoteCommands shows what
  // will come of it, a radius or a length, from what is picked.
  connect(dimension_, &QPushButton::clicked, this,
          [this] { emit ConstraintAsked(QString(), value_->value()); });
  valueRow->addWidget(dimensionBox_);
  deleteBox_ = boxed(QStringLiteral("Delete"), QStringLiteral("SketchDelete"),
                     QStringLiteral("sketch-panel.delete"), delete_);
  connect(delete_, &QPushButton::clicked, this, [this] { emit DeleteAsked(); });
  valueRow->addWidget(deleteBox_);
  valueRow->addStretch(1);
  heldColumn->addLayout(valueRow);

  auto* angleRow = new QHBoxLayout;
  angleRow->addWidget(angleValue_);
  angleRow->addStretch(1);
  heldColumn->addLayout(angleRow);

  padOn_ = new QCheckBox(QStringLiteral("Extrude"));
  padOn_->setObjectName(QStringLiteral("SketchPadOn"));
  padOn_->setChecked(true);
  HandId(padOn_, QStringLiteral("sketch-panel.pad-on-save"));
  heldColumn->addWidget(padOn_);
  pad_ = LengthField(0.001, 100000, 8);
  pad_->setObjectName(QStringLiteral("SketchPad"));
  HandId(pad_, QStringLiteral("sketch-panel.pad-height"));
  heldColumn->addWidget(pad_);
  zero_ = PlainLabel(QString());
  zero_->setObjectName(QStringLiteral("SketchZero"));
  zero_->setWordWrap(true);
  zero_->setFocusPolicy(Qt::TabFocus);
  zero_->setStyleSheet(PlainStyle(kMuted));
  heldColumn->addWidget(zero_);
  // The ninth tool is made here, apart from the row of eight, but fills its slot in tools_ all the
  // same.
  heldColumn->addWidget(makeTool(9));
  snapTangent_ = new QCheckBox(QStringLiteral("Tangent snap"));
  snapTangent_->setObjectName(QStringLiteral("SketchSnapTangent"));
  snapTangent_->setChecked(true);
  HandId(snapTangent_, QStringLiteral("sketch-panel.snap-tangent"));
  connect(snapTangent_, &QCheckBox::toggled, this,
          [this](bool on) { emit SnapAsked(QStringLiteral("Tangent"), on); });
  heldColumn->addWidget(snapTangent_);
  deleteConstraintBox_ = boxed(QStringLiteral("Delete Constraint"), QStringLiteral("SketchDeleteConstraint"),
                               QStringLiteral("sketch-panel.delete-constraint"), deleteConstraint_);
  connect(deleteConstraint_, &QPushButton::clicked, this, [this] { emit DeleteConstraintAsked(); });
  heldColumn->addWidget(deleteConstraintBox_);

  auto* featureForm = new QFormLayout;
  auto* featureRow = new QHBoxLayout;
  featureRow->setSpacing(0);
  featurePadBox_ = boxed(QStringLiteral("Extrude"), QStringLiteral("SketchFeaturePad"),
                         QStringLiteral("sketch-panel.pad"), featurePad_);
  featurePad_->setStyleSheet(
      QStringLiteral("QPushButton { border-top-right-radius: 0; border-bottom-right-radius: 0; }"));
  connect(featurePad_, &QPushButton::clicked, this,
          [this] { emit FeatureAsked(QStringLiteral("pad"), featureDepth_->value()); });
  featurePocketBox_ = boxed(QStringLiteral("Extruded Cut"), QStringLiteral("SketchFeaturePocket"),
                            QStringLiteral("sketch-panel.pocket"), featurePocket_);
  featurePocket_->setStyleSheet(QStringLiteral(
      "QPushButton { border-top-left-radius: 0; border-bottom-left-radius: 0; border-left: 0; }"));
  connect(featurePocket_, &QPushButton::clicked, this,
          [this] { emit FeatureAsked(QStringLiteral("pocket"), featureDepth_->value()); });
  featureRow->addWidget(featurePadBox_, 1);
  featureRow->addWidget(featurePocketBox_, 1);
  featureForm->addRow(featureRow);
  heldColumn->addLayout(featureForm);
  featureSaid_ = PlainLabel(QString());
  featureSaid_->setObjectName(QStringLiteral("SketchFeatureSaid"));
  featureSaid_->setWordWrap(true);
  heldColumn->addWidget(featureSaid_);
  wrote_ = PlainLabel(QString());
  wrote_->setObjectName(QStringLiteral("SketchWrote"));
  wrote_->setWordWrap(true);
  heldColumn->addWidget(wrote_);

  auto* solveRow = new QHBoxLayout;
  solveBox_ = boxed(QStringLiteral("Solve"), QStringLiteral("SketchSolve"),
                    QStringLiteral("sketch-panel.solve"), solve_);
  connect(solve_, &QPushButton::clicked, this, [this] { emit SolveAsked(); });
  save_ = new QToolButton;
  save_->setText(QStringLiteral("Save Sketch"));
  save_->setObjectName(QStringLiteral("SketchSave"));
  save_->setPopupMode(QToolButton::MenuButtonPopup);
  HandId(save_, QStringLiteral("sketch-panel.save-sketch"));
  auto* saveMenu = new QMenu(save_);
  extrudeOnSave_ = saveMenu->addAction(QStringLiteral("Extrude on Save"));
  extrudeOnSave_->setCheckable(true);
  // Copied before the two are connected, so that the menu and the box start out alike.
  extrudeOnSave_->setChecked(padOn_->isChecked());
  extrudeOnSave_->setProperty("handAlias", QStringList{QStringLiteral("sketch-panel.pad-on-save")});
  HandId(extrudeOnSave_, QStringLiteral("sketch-panel.save.pad-on-save"));
  save_->setMenu(saveMenu);
  connect(save_, &QToolButton::clicked, this, [this] { emit SaveAsked(); });
  saveBox_ = InABox(save_);
  saveBox_->setObjectName(QStringLiteral("SketchSaveBox"));
  solveRow->addWidget(solveBox_);
  solveRow->addWidget(saveBox_);
  heldColumn->addLayout(solveRow);

  // The Extrude box and the menu's action are one setting shown twice.
  connect(extrudeOnSave_, &QAction::toggled, padOn_, [this](bool on) { padOn_->setChecked(on); });
  connect(padOn_, &QCheckBox::toggled, this, [this](bool on) {
    extrudeOnSave_->setChecked(on);
    NoteState();
  });

  // These boxes feed the sentences and enabled states, so typing refreshes the panel without
  // waiting for a snapshot. The refresh must therefore not write to them, or it would call itself
  // again.
  connect(value_, &QDoubleSpinBox::valueChanged, this, [this] { NoteState(); });
  connect(angleValue_, &QDoubleSpinBox::valueChanged, this, [this] { NoteState(); });
  connect(featureDepth_, &QDoubleSpinBox::valueChanged, this, [this] { NoteState(); });
  connect(name_, &QLineEdit::textChanged, this, [this] { NoteState(); });
}

// The common path for every reason in the panel, with info_ as the line it may be shown in.
// PressFeature and WhatItSays read reasons back from tooltips, so they depend on what is passed
// here.
void SketchPanel::Reason(QWidget* control, const QString& reason) {
  Explain::For(control, info_, reason);
}

// Accepts a null box, or a box that is the button itself; the reason is then set once, on the
// button.
void SketchPanel::Explained(QWidget* box, QWidget* button, const QString& reason) {
  // The box first: a disabled button takes no pointer, so its box carries the reason.
  if (box && box != button) Reason(box, reason);
  Reason(button, reason);
}

// Takes the new snapshot whole; nothing is merged with the earlier one.
void SketchPanel::Show(const Showing& showing) {
  shown_ = showing;
  // Stored first because setText raises textChanged, which runs NoteState at once and must find
  // the new snapshot. A name already typed is kept; only an empty field is filled, so a snapshot
  // can't overwrite someone's typing.
  if (name_->text().isEmpty() && !shown_.name.isEmpty()) name_->setText(shown_.name);
  NoteState();
}

// Redraws everything from shown_ and the input boxes, and can be called at any time after Build.
// It runs on every keystroke in the name and on every change of a figure. Whatever is added below
// has to stay free of requests to the window, which is why NoteCommands blocks signals where it
// sets a state.
void SketchPanel::NoteState() {
  // The polygon options row follows the tool, open or closed.
  polygonRow_->setVisible(shown_.tool == SketchTool::Polygon);
  NoteReadOuts();
  NoteCommands();
  NoteFreedom();
  NoteFinishing();
  NoteFeatureLine();
  // Depends on the Extrude box and the depth box, both of which call NoteState when they change,
  // so the sentence always quotes the present figure.
  const QString padReason =
      PadWanted()
          ? QStringLiteral(
                "the profile is swept %1 along the plane's normal into a solid, saved beside the "
                "sketch as a STEP")
                .arg(SketchPanelFigure(featureDepth_->value(), QStringLiteral("mm")))
          : QStringLiteral("this sketch makes no part: it saves as a profile only, and no STEP is written");
  Reason(padOn_, padReason);
  Reason(pad_, padReason);
  NoteWroteAndList();
}

// Writes the heading, the counts and the origin line. With no sketch open it returns early, before
// reading a plane, a label or an origin from the snapshot.
void SketchPanel::NoteReadOuts() {
  const Showing& s = shown_;
  if (!s.open) {
    heading_->setText(QStringLiteral("No sketch open"));
    state_->setText(QStringLiteral("No sketch is being edited"));
    zero_->clear();
    zero_->hide();
    return;
  }
  // The typed name comes first, then the snapshot's name, then the plain word "Sketch", so the
  // heading is never without a title.
  QString title = WantedName();
  if (title.isEmpty()) title = s.name;
  if (title.isEmpty()) title = QStringLiteral("Sketch");
  // Both texts are given in one arg call, which fills the markers in a single pass. With chained
  // calls a title holding "%2" would be taken for a marker.
  heading_->setText(QStringLiteral("%1  on %2").arg(title, s.onFace ? s.placeLabel : PlaneWord(s.plane)));
  // The line wraps between its three counts, never between a word and its number: a
  // narrow panel showed "Selected" at the end of one line and its 0 on the next.
  const QString together(2, QChar(0x00A0));
  // Marker %4 stands for two no-break spaces and is used three times, while the gaps between the
  // counts are ordinary spaces where the line may wrap.
  state_->setText(QStringLiteral("Geometry%4%1    Constraints%4%2    Selected%4%3")
                      .arg(QString::number(s.entityCount), QString::number(s.constraintCount),
                           QString::number(s.picked.size()), together));
  const QString grid = s.snapMm > 0 ? SketchPanelFigure(s.snapMm, QStringLiteral("mm")) : QStringLiteral("no");
  Reason(state_, QStringLiteral("Points land on a %1 grid unless they meet something first").arg(grid));

  const Vec3& o = s.doc.frame.originMm;
  const QString mm = QStringLiteral("mm");
  const QString x = SketchPanelNumber(o.x, mm), y = SketchPanelNumber(o.y, mm), z = SketchPanelNumber(o.z, mm);
  const QString unit = SketchPanelUnit(mm);
  // The vertex test has to come before the plain onFace branch, because a sketch placed on a
  // vertex has onFace set too and only its label tells the two apart.
  if (s.onFace && s.placeLabel.startsWith(QLatin1String("Vertex "))) {
    zero_->setText(QStringLiteral("Origin  vertex, %1, %2, %3 %4").arg(x, y, z, unit));
    Reason(zero_, QStringLiteral(
                      "The sketch lies on XY through the picked vertex. Its coordinates are this drawing's "
                      "origin."));
  } else if (s.onFace) {
    zero_->setText(QStringLiteral("Origin  face centre, %1, %2, %3 %4").arg(x, y, z, unit));
    Reason(zero_, QStringLiteral(
                      "part.sketch { how: \"open\" } answered with this face's centre of mass as the canvas "
                      "origin. Typed figures are measured from it, not the part's corner"));
  } else {
    zero_->setText(QStringLiteral("Origin  part origin, %1, %2, %3 %4").arg(x, y, z, unit));
    Reason(zero_, QStringLiteral("a sketch on a principal plane stands on the part's own origin"));
  }
  zero_->show();
}

// Explains the Horizontal and Vertical buttons, whether enabled or not. Lines win over circles in
// the wording: with two lines and one circle picked it says "holds 2 picked lines horizontal". The
// circle sentence is left for picks without any line, which is also when NoteCommands disables the
// button.
QString SketchPanel::HoldReason(const QString& word) const {
  const Showing& s = shown_;
  if (!s.open) return QStringLiteral("no sketch is open");
  if (s.picked.isEmpty())
    return QStringLiteral("nothing is picked in the viewport, so there is no line to hold %1").arg(word);
  if (s.pickedLines != 0)
    return QStringLiteral("holds %1 picked line%2 %3")
        .arg(QString::number(s.pickedLines), CountSaid(s.pickedLines), word);
  return QStringLiteral("what is picked is %1 circle%2, and only a line can be held %3")
      .arg(QString::number(s.pickedCurves), CountSaid(s.pickedCurves), word);
}

// Sets the enabled state and reason of the planes, the tools, their options and the constraint and
// delete commands. The blocks don't depend on each other, but inside each one the test for an open
// sketch comes first, so a closed sketch is the reason given ahead of any other.
void SketchPanel::NoteCommands() {
  const Showing& s = shown_;
  const QString noSketch = QStringLiteral("no sketch is open");

  // The planes.
  for (int p = 0; p < 3; ++p) {
    const SketchPlane plane = static_cast<SketchPlane>(p);
    // A click flips a checkable button's mark at once, whether or not the request is carried out.
    // Setting it from the snapshot brings the marks back to the real plane.
    planes_[p]->setChecked(s.open && s.plane == plane);
    // The plane can change only while the sketch is empty and stands on a principal plane.
    // Geometry is held as numbers on its plane, so a switch would move what is drawn without
    // redrawing it.
    planes_[p]->setEnabled(s.open && s.entityCount == 0 && !s.onFace);
    QString reason;
    if (!s.open) {
      reason = QStringLiteral("no sketch is open, so there is no plane to choose");
    } else if (s.onFace) {
      reason = QStringLiteral(
                   "this sketch stands on %1, which the part session placed it on; the three planes below "
                   "pass through "
                   "the origin and moving it to one would leave the drawing somewhere else")
                   .arg(s.placeLabel);
    } else if (s.entityCount <= 0) {
      reason = QStringLiteral("draws this sketch on the %1 plane").arg(PlaneWord(plane));
    } else {
      reason =
          QStringLiteral(
              "this sketch already holds %1 piece%2 of geometry, drawn as numbers on the %3 plane; moving it "
              "would leave every one of them meaning somewhere else")
              .arg(QString::number(s.entityCount), CountSaid(s.entityCount), PlaneWord(s.plane));
    }
    Explained(planeBoxes_[p], planes_[p], reason);
  }

  // The tools.
  for (int t = 1; t <= 9; ++t) {
    const SketchTool tool = static_cast<SketchTool>(t);
    // A tool's button is enabled by an open sketch alone. The mark follows the snapshot's tool, so
    // with a sketch open at most one of the nine is marked.
    tools_[t - 1]->setEnabled(s.open);
    tools_[t - 1]->setChecked(s.open && s.tool == tool);
    Reason(tools_[t - 1], s.open
                              ? QStringLiteral("the left button in the viewport %1").arg(ToolSentence(tool))
                              : QStringLiteral("No sketch is active."));
  }

  // The tool options; a refresh never asks the window for a change.
  const QString inactive = QStringLiteral("No sketch is active.");
  polygonSides_->setEnabled(s.open);
  slotRadius_->setEnabled(s.open);
  polygonMode_->setEnabled(s.open);
  snapTangent_->setEnabled(s.open);
  {
    // Without the blocker, a mode that came from the snapshot would go back out as
    // PolygonCircumscribedAsked. The blocker ends with this scope, so later clicks are heard
    // again.
    const QSignalBlocker quiet(polygonMode_);
    polygonMode_->setCurrentIndex(s.circumscribed ? 1 : 0);
  }
  {
    const QSignalBlocker quiet(snapTangent_);
    snapTangent_->setChecked(s.tangentSnap);
  }
  Reason(polygonMode_,
         s.open
             ? QStringLiteral("Inscribed: the drag or the typed radius reaches a corner. Circumscribed: it "
                              "reaches the middle of a side, which is the size across the flats a nut or a "
                              "socket is given")
             : inactive);
  Reason(snapTangent_,
         s.open
             ? QStringLiteral("a line's end drawn near where it would touch a circle or an arc lands on the "
                              "touching point and is held there, tangent, by one constraint")
             : inactive);
  Reason(polygonSides_,
         s.open
             ? QStringLiteral("how many sides the Polygon tool draws. A drag says a centre and a corner and "
                              "cannot say a count")
             : inactive);
  Reason(slotRadius_,
         s.open
             ? QStringLiteral("how wide the Slot tool draws, from the centre line out. A drag says the two "
                              "end centres and cannot say a width")
             : inactive);

  // Delete Constraint: every picked index counts, only real ones are named.
  {
    const int n = static_cast<int>(s.pickedConstraints.size());
    QStringList names;
    for (int index : s.pickedConstraints) {
      // Indexes outside the list are skipped, because a pick can outlast the list it was made in
      // and would otherwise read past its end.
      if (index >= 0 && index < static_cast<int>(s.constraints.size()))
        names << QString::fromStdString(s.constraints[static_cast<std::size_t>(index)].kind);
    }
    deleteConstraint_->setEnabled(s.open && n > 0);
    QString reason;
    if (s.open && n > 0) {
      reason = QStringLiteral("takes out the picked %1 and gives the drawing back the freedom %2")
                   .arg(names.join(QStringLiteral(", ")),
                        n == 1 ? QStringLiteral("it held") : QStringLiteral("they held"));
    } else if (!s.open) {
      reason = noSketch;
    } else {
      reason = QStringLiteral(
          "no constraint is picked; click its mark on the canvas (a dot at a corner, a small square beside a "
          "line) or "
          "its figure, then Delete");
    }
    Explained(deleteConstraintBox_, deleteConstraint_, reason);
  }

  // The hold buttons.
  horizontal_->setEnabled(s.open && s.pickedLines > 0);
  vertical_->setEnabled(s.open && s.pickedLines > 0);
  Explained(horizontalBox_, horizontal_, HoldReason(QStringLiteral("horizontal")));
  Explained(verticalBox_, vertical_, HoldReason(QStringLiteral("vertical")));

  // Dimension: a radius for one picked circle or arc, a length for one line.
  {
    // A figure goes on exactly one thing. One pick that is a curve gives "Radius", any other
    // single pick gives "Length", and two picks disable the button with "2 things are picked". The
    // button's text changes with the case, so its object name and not its text identifies it.
    const QString value = SketchPanelFigure(value_->value(), QStringLiteral("mm"));
    bool enabled = false;
    QString text = QStringLiteral("Length");
    QString reason;
    if (!s.open) {
      reason = noSketch;
    } else if (s.picked.size() == 1 && s.pickedCurves == 1) {
      enabled = true;
      text = QStringLiteral("Radius");
      reason = QStringLiteral("gives the picked circle a radius of %1").arg(value);
    } else if (s.picked.size() == 1) {
      enabled = true;
      reason = QStringLiteral("gives the picked line a length of %1").arg(value);
    } else if (s.picked.isEmpty()) {
      reason = kNothingPickedForAFigure;
    } else {
      reason = QStringLiteral("%1 things are picked; a figure goes on one line or one circle at a time")
                   .arg(QString::number(s.picked.size()));
    }
    dimension_->setEnabled(enabled);
    dimension_->setText(text);
    Explained(dimensionBox_, dimension_, reason);
  }

  // The constraint kinds: the function that makes them decides, and says why.
  {
    const std::vector<std::string>& kinds = SketchPickedKinds();
    const std::vector<int> picks(s.picked.begin(), s.picked.end());
    // The index pairs each button with the kind it was made for in Build. Both bounds are tested
    // so that lists of different length can't be read past their ends.
    for (int i = 0; i < kinds_.size() && i < static_cast<int>(kinds.size()); ++i) {
      const std::string& kind = kinds[static_cast<std::size_t>(i)];
      if (!s.open) {
        kinds_[i]->setEnabled(false);
        Explained(kindBoxes_[i], kinds_[i], QStringLiteral("Open a sketch first."));
        continue;
      }
      const double value = kind == "Angle" ? angleValue_->value() : value_->value();
      // A trial run on the present picks. The constraints in made are thrown away, and only the
      // answer and the sentence in said are used, so the button is enabled exactly when making the
      // constraint would succeed. It runs for every kind on each refresh, so the function has to
      // stay cheap.
      std::vector<SketchConstraint> made;
      std::string said;
      const bool can = SketchConstraintsFromPicks(s.doc, picks, kind, value, made, said, [](double mm) {
        return SketchPanelFigure(mm, QStringLiteral("mm")).toStdString();
      });
      kinds_[i]->setEnabled(can);
      // With nothing picked every figure waits for the same thing, and says it in the
      // Dimension's words, so that the Dimension menu and its button say it once.
      const bool figure = kind == "Diameter" || kind == "DistanceX" || kind == "DistanceY" || kind == "Angle";
      Explained(kindBoxes_[i], kinds_[i],
                figure && s.picked.isEmpty() ? kNothingPickedForAFigure : QString::fromStdString(said));
    }
  }

  // Delete.
  {
    // Picked geometry comes before picked constraints. With two lines and one constraint picked,
    // the sentence speaks of "the 2 picked pieces"; constraints are named only if no geometry is
    // picked.
    bool enabled = false;
    QString reason;
    if (!s.open) {
      reason = noSketch;
    } else if (!s.picked.isEmpty()) {
      const int n = static_cast<int>(s.picked.size());
      enabled = true;
      reason =
          QStringLiteral(
              "takes out the %1 picked piece%2, and every constraint that named %3, the way the kernel's own "
              "sketcher does")
              .arg(QString::number(n), CountSaid(n), n == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    } else if (!s.pickedConstraints.isEmpty()) {
      const int n = static_cast<int>(s.pickedConstraints.size());
      enabled = true;
      reason = QStringLiteral("takes out the %1 picked constraint%2").arg(QString::number(n), CountSaid(n));
    } else {
      reason = QStringLiteral("nothing is picked in the viewport, so there is nothing to take out");
    }
    delete_->setEnabled(enabled);
    Explained(deleteBox_, delete_, reason);
  }
}

// Picks one state for the solver's read-out, and the order of the tests is their rank: closed,
// solving or due, failed, not yet solved, solved. A solve that is due hides an older failure or
// count, since neither would describe the drawing as it stands.
void SketchPanel::NoteFreedom() {
  const Showing& s = shown_;
  const SketchSolution& solution = s.solution;
  // Only the solved branch colours these words, so the style is cleared first; otherwise the red
  // of an over-defined sketch would stay on "Solving...".
  dofSays_->setStyleSheet(QString());
  if (!s.open) {
    dof_->setText(QStringLiteral("-"));
    dof_->setStyleSheet(CountStyle(kMuted));
    dofSays_->setText(QStringLiteral("No sketch open"));
    solverSaid_->clear();
  } else if (s.solving || s.solveDue) {
    dof_->setText(QStringLiteral("..."));
    dof_->setStyleSheet(CountStyle(kLight));
    dofSays_->setText(QStringLiteral("Solving..."));
    solverSaid_->clear();
  } else if (!s.solverSaid.isEmpty()) {
    dof_->setText(QStringLiteral("-"));
    dof_->setStyleSheet(CountStyle(kLight));
    dofSays_->setText(QStringLiteral("Solve failed"));
    solverSaid_->setText(PlainEngineSentence(s.solverSaid));
    solverSaid_->setStyleSheet(PlainStyle(kLight));
  } else if (!solution.answered) {
    dof_->setText(QStringLiteral("-"));
    dof_->setStyleSheet(CountStyle(kMuted));
    dofSays_->setText(s.entityCount == 0 ? QStringLiteral("No geometry") : QStringLiteral("Not solved"));
    Reason(dofSays_,
           s.entityCount != 0 ? QStringLiteral("Solve sends the drawing to the kernel") : QString());
    solverSaid_->clear();
  } else {
    // Conflicting or redundant constraints make the sketch over-defined; partly redundant ones
    // don't, though they are still listed below and marked in the constraint list.
    const bool over = !solution.conflicting.isEmpty() || !solution.redundant.isEmpty();
    // A stale result is muted whatever it says, because geometry changed after the solve and the
    // old verdict may no longer hold. For the same reason the words below test staleness before
    // over.
    const QColor colour = s.solutionStale ? kMuted : (over ? kAlarm : kLight);
    QString words;
    if (s.solutionStale) {
      words = QStringLiteral("%1 degrees of freedom at the last solve").arg(solution.dof);
    } else if (over) {
      words = QStringLiteral("Over-defined");
    } else if (solution.fullyConstrained) {
      words = QStringLiteral("Fully defined");
    } else {
      words =
          QStringLiteral("Under-defined: %1 %2")
              .arg(QString::number(solution.dof), solution.dof == 1 ? QStringLiteral("degree of freedom")
                                                                    : QStringLiteral("degrees of freedom"));
    }
    dof_->setText(QString::number(solution.dof));
    dof_->setStyleSheet(CountStyle(colour));
    dofSays_->setText(words);
    dofSays_->setStyleSheet(WordsStyle(colour));
    Reason(dofSays_,
           s.solutionStale ? QStringLiteral("Drawn on since; Solve again for the current count") : QString());
    // Each list that isn't empty adds a line that starts with its own break, so an empty list
    // leaves no blank line behind.
    auto listLine = [](const QString& heading, const QStringList& list) {
      if (list.isEmpty()) return QString();
      return QStringLiteral("\n%1: %2").arg(heading, list.join(QStringLiteral(", ")));
    };
    const QString whole = solution.said + listLine(QStringLiteral("conflicting"), solution.conflicting) +
                          listLine(QStringLiteral("redundant"), solution.redundant) +
                          listLine(QStringLiteral("partly redundant"), solution.partiallyRedundant);
    // The first line is the solver's general sentence and is left to the tooltip; only what
    // follows the first break is shown. "Solved" with conflicting C1 and C2 gives the label
    // "conflicting: C1, C2". If the general sentence is empty, the text starts with a break and
    // the lists are still shown. With no break at all, the label is emptied.
    const qsizetype lineBreak = whole.indexOf(u'\n');
    solverSaid_->setText(lineBreak < 0 ? QString() : whole.mid(lineBreak + 1).trimmed());
    solverSaid_->setStyleSheet(PlainStyle(kMuted));
    solverSaid_->setToolTip(PlainTip(whole));
  }
}

// Puts into words the conditions that NoteFinishing uses to enable Pad and Pocket, tested in an
// order that gives one reason at a time. A condition added in one place has to be added in the
// other, or a disabled button would carry the sentence of an enabled one.
QString SketchPanel::FeatureReason(const QString& word) const {
  const Showing& s = shown_;
  const QString depth = SketchPanelFigure(featureDepth_->value(), QStringLiteral("mm"));
  if (!s.open) return QStringLiteral("no sketch is open, so there is nothing to %1").arg(word);
  // On a principal plane a pad makes a new part, so it needs a project folder but no finished
  // solve. A pocket has nothing to cut there, so it gets the same explanation whatever is drawn.
  if (!s.onFace) {
    if (word == QLatin1String("pad")) {
      if (s.entityCount == 0) return QStringLiteral("nothing is drawn yet, so there is no outline to pad");
      if (s.projectFolder.isEmpty())
        return QStringLiteral(
            "no project is open, so the new part has no folder to be saved in; File > Open Project first");
      if (s.solving) return QStringLiteral("the kernel is busy with this sketch now");
      return QStringLiteral("saves this sketch and stands it up %1 off the %2 plane as a new part")
          .arg(depth, PlaneWord(s.plane));
    }
    return QStringLiteral(
               "a pocket cuts into a part, and this sketch is on the %1 plane with no part under it. Pad "
               "first; then "
               "click a face of the part and choose Sketch > New Sketch on Face to draw what is cut out of it")
        .arg(PlaneWord(s.plane));
  }
  if (s.entityCount == 0)
    return QStringLiteral("nothing is drawn yet, so there is no outline to %1").arg(word);
  if (s.featureRunning) return QStringLiteral("Building feature...");
  // On a face the feature uses the solved profile, so a result that is stale or was never given
  // counts as still solving.
  if (s.solving || s.solutionStale || !s.solution.answered) return QStringLiteral("Solving sketch...");
  return QStringLiteral("%1 the solved profile by %2")
      .arg(word == QLatin1String("pad") ? QStringLiteral("Extrudes") : QStringLiteral("Cuts"), depth);
}

// Settles Solve, Save, Finish, Cancel and the two features. Each chain of tests stops at the first
// obstacle, so the reason shown is the next thing to put right and not a list of all of them.
void SketchPanel::NoteFinishing() {
  const Showing& s = shown_;

  // Solve.
  {
    bool enabled = false;
    QString reason;
    if (!s.open) {
      reason = QStringLiteral("No sketch is open.");
    } else if (!s.engineFound) {
      reason = QStringLiteral("Solve is not available: the solver is not installed.");
    } else if (s.entityCount == 0) {
      reason = QStringLiteral("Draw geometry first.");
    } else if (s.solving) {
      reason = QStringLiteral("Solving...");
    } else {
      enabled = true;
      reason = QStringLiteral("Solves the sketch and shows its constraint state.");
    }
    solve_->setEnabled(enabled);
    Explained(solveBox_, solve_, reason);
  }

  // Save judges the name as typed, since that is the name the files will carry.
  QString saveReason;
  // SketchSaveNameOk writes its own refusal into saveReason, which is why its branch in the chain
  // below is empty. It must stay in the chain all the same: it stops a bad name from reaching the
  // branch that enables Save.
  bool saveEnabled = false;
  {
    const QString name = WantedName();
    if (!s.open) {
      saveReason = QStringLiteral("no sketch is open, so there is nothing to save");
    } else if (!s.engineFound) {
      saveReason = QStringLiteral("the engine was not found. The engine writes this file, not this window");
    } else if (s.entityCount == 0) {
      saveReason = QStringLiteral("nothing is drawn yet, so there is nothing to save");
    } else if (name.isEmpty()) {
      saveReason =
          QStringLiteral("this sketch has no name yet, and the three files it writes are named after it");
    } else if (!SketchSaveNameOk(name, saveReason)) {
    } else if (s.projectFolder.isEmpty()) {
      saveReason = QStringLiteral(
          "no project is open, so there is no directory to write into. Open a project first; this window "
          "does not ask "
          "for a file name.");
    } else if (s.solving) {
      saveReason = QStringLiteral("the kernel is busy with this sketch now");
    } else {
      saveEnabled = true;
      // The sentence lists the files the save will write. For the name "plate" with Extrude on,
      // these are plate.sketch.json, plate.sketch.step and plate.cadsketch.json; with it off, the
      // middle one gives way to a note that no part is made.
      saveReason =
          QStringLiteral(
              "writes %1.sketch.json, %2 and %1.cadsketch.json into the open project through the sketch "
              "solver that reads them back")
              .arg(name, PadWanted() ? QStringLiteral("%1.sketch.step").arg(name)
                                     : QStringLiteral("no part, because Pad is off"));
    }
  }
  save_->setEnabled(saveEnabled);

  // Leaving a sketch needs only an open one, so neither a running solve nor a failed one can keep
  // someone in it.
  finish_->setEnabled(s.open);
  cancel_->setEnabled(s.open);
  Explained(finishBox_, finish_,
            s.open ? QStringLiteral("keeps the sketch and returns to the 3D view (Ctrl+Return)")
                   : QStringLiteral("no sketch is open, so there is nothing to finish"));
  Explained(cancelBox_, cancel_,
            s.open ? QStringLiteral(
                         "leaves the sketch and drops what was drawn in it (Esc when nothing else is active)")
                   : QStringLiteral("no sketch is open, so there is nothing to cancel"));
  Explained(saveBox_, save_, saveReason);

  // Shown for a sketch placed on a part, on a vertex as well as on a face, since both set onFace.
  // The depth box keeps its value while hidden and is still read for a pad from a principal plane.
  depthHolder_->setVisible(s.open && s.onFace);

  bool padOk = false;
  bool pocketOk = false;
  if (s.open && !s.onFace) {
    // Only the pad is decided here; pocketOk stays false, as a principal plane has no part to cut.
    padOk = s.entityCount > 0 && !s.solving && !s.projectFolder.isEmpty();
  } else if (s.open) {
    // On a part, pad and pocket share one condition, because both need a solved, current profile
    // and no feature already being built.
    padOk = pocketOk =
        s.entityCount > 0 && !s.featureRunning && !s.solving && !s.solutionStale && s.solution.answered;
  }
  featurePad_->setEnabled(padOk);
  featurePocket_->setEnabled(pocketOk);
  Explained(featurePadBox_, featurePad_, FeatureReason(QStringLiteral("pad")));
  Explained(featurePocketBox_, featurePocket_, FeatureReason(QStringLiteral("pocket")));

  Reason(
      featureDepth_,
      QStringLiteral("how many millimetres a Pad stands out of the face or a Pocket goes into it. The seam "
                     "takes a positive number and refuses the rest in its own words, which is what appears "
                     "below."));
}

// Shows one line about the last feature, in order of rank: running, then refused, then made. A
// refusal hides the text of an earlier success if the snapshot holds both.
void SketchPanel::NoteFeatureLine() {
  const Showing& s = shown_;
  if (s.featureRunning) {
    featureSaid_->setText(QStringLiteral("Building the feature..."));
    featureSaid_->setStyleSheet(PlainStyle(kLight));
  } else if (!s.featureSaid.isEmpty()) {
    featureSaid_->setText(PlainEngineSentence(s.featureSaid));
    featureSaid_->setStyleSheet(PlainStyle(kLight));
  } else if (!s.featureMade.isEmpty()) {
    featureSaid_->setText(s.featureMade);
    featureSaid_->setStyleSheet(PlainStyle(kLight));
  } else {
    featureSaid_->clear();
  }
}

// Reports the files written and rebuilds the constraint list. The list is filled anew on each
// refresh, so a pointer to a row, or a selection in the list, doesn't outlast NoteState.
void SketchPanel::NoteWroteAndList() {
  const Showing& s = shown_;
  if (s.savedSketchPath.isEmpty()) {
    wrote_->clear();
  } else {
    // The STEP part and the volume are each left out when absent. A negative volume means that
    // none was measured, while 0 is shown as a measurement.
    wrote_->setText(
        QStringLiteral("wrote %1%2%3")
            .arg(s.savedSketchPath,
                 s.savedStepPath.isEmpty() ? QString() : QStringLiteral(" and %1").arg(s.savedStepPath),
                 s.solidVolumeMm3 >= 0
                     ? QStringLiteral(", measured off the file at %1")
                           .arg(SketchPanelFigure(s.solidVolumeMm3, QStringLiteral("mm3")))
                     : QString()));
    wrote_->setStyleSheet(PlainStyle(kLight));
  }

  // The constraint list, rebuilt whole and added in one go.
  constraints_->setUpdatesEnabled(false);
  constraints_->clear();
  if (s.constraints.empty()) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, s.open ? QStringLiteral("No constraints") : QStringLiteral("No sketch open"));
    row->setForeground(0, kMuted);
    // The row has to be in the tree before it can span the columns, so the span is set after it is
    // added.
    constraints_->addTopLevelItem(row);
    row->setFirstColumnSpanned(true);
  } else {
    const QHash<QString, QString>& glyphs = GlyphTable();
    // Keeps each icon for the length of this rebuild, so that twenty parallel constraints draw the
    // glyph once and not twenty times.
    QHash<QString, QIcon> icons;
    // Gathers what the solver named in its three lists, so that each row below needs one lookup in
    // place of a search through all three.
    QSet<QString> listed;
    for (const QStringList* list :
         {&s.solution.conflicting, &s.solution.redundant, &s.solution.partiallyRedundant})
      for (const QString& text : *list) listed.insert(text);
    // The first pair of a number names it, as a walk down the list would find.
    QHash<int, QString> labels;
    // Only the tooltips use these labels, to turn the entity numbers in a constraint's references
    // into names such as "Line2".
    labels.reserve(s.entityLabels.size());
    for (const auto& pair : s.entityLabels)
      if (!labels.contains(pair.first)) labels.insert(pair.first, pair.second);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(s.constraints.size()));
    for (const SketchConstraint& c : s.constraints) {
      auto* row = new QTreeWidgetItem;
      const QString name = QString::fromStdString(c.name);
      const QString kind = QString::fromStdString(c.kind);
      const QString readable = SketchKindReadable(kind);
      // A constraint without a name gets a muted dash, so the column is never blank.
      if (name.isEmpty()) {
        row->setText(0, QStringLiteral("-"));
        row->setForeground(0, kMuted);
      } else {
        row->setText(0, name);
      }
      const auto glyph = glyphs.constFind(kind);
      if (glyph != glyphs.constEnd() && !glyph->isEmpty()) {
        auto icon = icons.constFind(*glyph);
        if (icon == icons.constEnd()) icon = icons.insert(*glyph, ToolGlyphs::Icon(*glyph, 16));
        row->setIcon(1, *icon);
      }
      row->setText(2, readable);
      // An angle is written in degrees whatever unit system is chosen, while a length goes through
      // the unit conversion. A constraint without a value leaves the cell empty.
      if (c.hasValue) {
        row->setText(3, c.degrees ? Figures::Places(c.value, 3, Figures::Zeros::Trim) + QStringLiteral(" deg")
                                  : FigureLengthSet(c.value));
        row->setToolTip(3, QStringLiteral("Double-click the dimension on the canvas to change it."));
      }
      // Rows are matched by name, since that is how the solver's lists refer to constraints.
      // Number and kind turn red, while the value keeps its ink.
      if (listed.contains(name)) {
        row->setForeground(0, kAlarm);
        row->setForeground(2, kAlarm);
      }
      QStringList refs;
      for (const SketchRef& ref : c.refs) refs << ReferenceText(ref, labels);
      // Reads, for example, "Parallel: Line1, Line3", with the references in the order the
      // constraint holds them.
      const QString tip = PlainTip(QStringLiteral("%1: %2").arg(readable, refs.join(QStringLiteral(", "))));
      row->setToolTip(0, tip);
      row->setToolTip(2, tip);
      rows << row;
    }
    constraints_->addTopLevelItems(rows);
  }
  constraints_->setUpdatesEnabled(true);

  info_->setProperty("idle", QString());
  // The muted style is set only while the line is empty, so a refresh doesn't recolour a reason
  // that is being read.
  if (info_->text().isEmpty()) {
    info_->setText(QString());
    info_->setStyleSheet(PlainStyle(kMuted));
  }
}

// Changes the mark without asking: the blocker keeps SnapAsked from going out, since the caller is
// reporting a snap state and not requesting one.
void SketchPanel::SetGridSnapShown(bool on) {
  if (!gridSnap_ || gridSnap_->isChecked() == on) return;
  const QSignalBlocker quiet(gridSnap_);
  gridSnap_->setChecked(on);
}

bool SketchPanel::ReverseWanted() const {
  return reverse_->isChecked();
}

bool SketchPanel::SymmetricWanted() const {
  return symmetric_->isChecked();
}

// Reads the same box as FeatureDepthMm, so a pad made on saving and a feature on a face take their
// depth from one place. The answer is in millimetres, whatever unit is on show.
double SketchPanel::PadMm() const {
  return featureDepth_->value();
}

double SketchPanel::FeatureDepthMm() const {
  return featureDepth_->value();
}

bool SketchPanel::PadWanted() const {
  return padOn_->isChecked();
}

// The box's toggled signal carries the change to the menu's action and refreshes the panel, so
// neither is done here. If the state is already right, nothing happens.
void SketchPanel::SetPadForSave(bool on) {
  padOn_->setChecked(on);
}

// Trimmed, so spaces around a typed name count neither in the check nor in the file names, and a
// name of spaces alone is treated as empty.
QString SketchPanel::WantedName() const {
  return name_->text().trimmed();
}

// setText refreshes the panel only if the text differs; the call below also covers a name that is
// already there.
void SketchPanel::SetName(const QString& name) {
  name_->setText(name);
  NoteState();
}

void SketchPanel::SetFeatureDepthMm(double mm) {
  featureDepth_->setValue(mm);
  NoteState();
}

// Angle goes to the angle box in degrees, and any other kind goes to the length box in
// millimetres. An unknown kind is not refused but treated as a length.
void SketchPanel::SetFigureFor(const QString& kind, double value) {
  if (kind == QLatin1String("Angle")) {
    angleValue_->setValue(value);
  } else {
    value_->setValue(value);
  }
  NoteState();
}

// Finds a control by name: first the tools, then the fixed commands, then the constraint kinds,
// and the first match wins. The result is null if the name is unknown, and box is then left
// untouched. Callers who don't need the holder may pass null for box.
QWidget* SketchPanel::Control(const QString& name, QWidget** box) const {
  QWidget* control = nullptr;
  QWidget* holder = nullptr;
  for (int t = 1; t <= 9 && !control; ++t) {
    // A tool button has no box around it, so it serves as its own holder.
    if (name == QLatin1String(SketchToolName(static_cast<SketchTool>(t)))) control = holder = tools_[t - 1];
  }
  if (!control) {
    // The names are fixed keys and not the words on the buttons: "Pad" finds the button that reads
    // Extrude, and "Pocket" the one that reads Extruded Cut.
    const QList<std::tuple<QString, QWidget*, QWidget*>> named{
        {QStringLiteral("Horizontal"), horizontal_, horizontalBox_},
        {QStringLiteral("Vertical"), vertical_, verticalBox_},
        {QStringLiteral("Dimension"), dimension_, dimensionBox_},
        {QStringLiteral("Delete"), delete_, deleteBox_},
        {QStringLiteral("Delete Constraint"), deleteConstraint_, deleteConstraintBox_},
        {QStringLiteral("Solve"), solve_, solveBox_},
        {QStringLiteral("Snap Tangent"), snapTangent_, snapTangent_},
        {QStringLiteral("Pad"), featurePad_, featurePadBox_},
        {QStringLiteral("Pocket"), featurePocket_, featurePocketBox_},
    };
    for (const auto& [label, button, itsBox] : named) {
      if (name == label) {
        control = button;
        holder = itsBox;
        break;
      }
    }
  }
  if (!control) {
    const std::vector<std::string>& kinds = SketchPickedKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      // Compares with the kind itself, so "PointOnObject" is found and "Point on Object" is not.
      if (name != QString::fromStdString(kinds[i])) continue;
      if (static_cast<qsizetype>(i) < kinds_.size()) {
        control = kinds_[static_cast<qsizetype>(i)];
        holder = kindBoxes_[static_cast<qsizetype>(i)];
      }
      break;
    }
  }
  if (control && box) *box = holder ? holder : control;
  return control;
}

bool SketchPanel::FocusControl(const QString& name, QString& why) {
  return SheetRows::Reach(this, info_, "control", "sketch panel", name, why);
}

// Presses Pad or Pocket from code under the same rules as a click by hand. The result true means
// that the button was pressed and the request went out, not that a feature was built; how that
// went arrives later in a snapshot.
bool SketchPanel::PressFeature(const QString& how, QString& why) {
  if (how != QLatin1String("pad") && how != QLatin1String("pocket")) {
    why = QStringLiteral("part.sketch pads and pockets, and it was given %1").arg(how);
    return false;
  }
  const bool pocket = how == QLatin1String("pocket");
  QPushButton* button = pocket ? featurePocket_ : featurePad_;
  // Calling click on a disabled button does nothing and reports nothing, so the state is tested
  // first. The box's tooltip holds the reason from the last refresh and is handed back as the
  // refusal.
  if (!button->isEnabled()) {
    why = (pocket ? featurePocketBox_ : featurePadBox_)->toolTip();
    return false;
  }
  button->click();
  return true;
}

// Gathers the panel's read-outs in one line, taken from the labels as they stand, so it can't
// differ from what was last written to them. Heading, counts and solver words are in it each time;
// the rest join only when they hold text.
QString SketchPanel::WhatItSays() const {
  QStringList items;
  items << heading_->text();
  // Turns the no-break spaces and the wide gaps into single spaces, giving "Geometry 4 Constraints
  // 2 Selected 0".
  items << state_->text().simplified();
  if (!zero_->text().isEmpty()) items << zero_->text();
  items << dofSays_->text();
  if (!dofSays_->toolTip().isEmpty()) items << dofSays_->toolTip();
  // The text is copied first because replace changes a string in place. Its line breaks become ";
  // " so that the solver's lists stay on the one line.
  if (!solverSaid_->text().isEmpty())
    items << QString(solverSaid_->text()).replace(u'\n', QStringLiteral("; "));
  if (!featureSaid_->text().isEmpty()) items << featureSaid_->text();
  if (!wrote_->text().isEmpty()) items << wrote_->text();
  return items.join(QStringLiteral("  |  "));
}

QString SketchPanel::InfoLine() const {
  return info_->text();
}

// Numbers the pieces by kind in drawing order: a line, a circle, a line and an arc become Line1,
// Circle1, Line2 and Arc1. The numbers follow position, so taking out the first line turns Line2
// into Line1 at the next call. Use the id in each pair, not the label, to keep hold of a piece.
QList<QPair<int, QString>> SketchPieceLabels(const SketchDoc& doc) {
  QList<QPair<int, QString>> labels;
  int lines = 0;
  int circles = 0;
  int arcs = 0;
  for (const SketchEntity& e : doc.entities) {
    // The prefix increment makes numbering start at 1. Whatever is neither a line nor a circle is
    // counted as an arc, so a new kind of entity would need a branch here.
    const QString label = e.kind == SketchEntityKind::Line     ? QStringLiteral("Line%1").arg(++lines)
                          : e.kind == SketchEntityKind::Circle ? QStringLiteral("Circle%1").arg(++circles)
                                                               : QStringLiteral("Arc%1").arg(++arcs);
    labels.append({e.id, label});
  }
  return labels;
}

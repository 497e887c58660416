#include "commands/ToolRow.h"

#include "commands/ToolGlyphs.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "partfacts/PartSession.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QMenu>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

const QList<SubjectKind> ToolRow::kMaking{SubjectKind::Nothing, SubjectKind::Part, SubjectKind::Body,
                                          SubjectKind::Face};
const QList<SubjectKind> ToolRow::kPart{SubjectKind::Part, SubjectKind::Body};
const QList<SubjectKind> ToolRow::kPartFace{SubjectKind::Part, SubjectKind::Body, SubjectKind::Face};

namespace {

QString Hex(int r, int g, int b) { return QColor(r, g, b).name(); }

// The row styles its boxes, faces and panel titles from its one style sheet, which
// picks them out by the properties below: a style sheet set on each of the hundreds of
// buttons was parsed and applied once per button, and again whenever a button moved
// into its panel, a large part of what building the window cost. The view cluster
// does the same from its own sheet, as it lives on the viewport.
const char* const kToolBoxMark = "toolRowBox";
const char* const kToolFaceMark = "toolRowFace";
const char* const kPanelTitleMark = "toolRowPanelTitle";
const char* const kViewBoxMark = "toolRowViewBox";
const char* const kViewFaceMark = "toolRowViewFace";
const char* const kViewDividerMark = "toolRowViewDivider";
// A group face lit for a member's tool that is on; drawn as a checked face is.
const char* const kToolOnMark = "toolRowOn";
// The side padding of a face closed up to keep its label on a short row (FitFaces), one
// of the values ToolRowSheet has a rule for; none while it has the row's own.
const char* const kSidePadMark = "toolRowSidePad";
constexpr int kSidePad = 7;
constexpr int kLeastSidePad = 3;

// Marks a widget for the rules of ToolRowSheet or ViewClusterSheet; set before the
// widget is first polished, as a style sheet reads properties only then.
void MarkForToolRowSheet(QWidget* widget, const char* mark) { widget->setProperty(mark, true); }

QString ToolRowSheet() {
  static const QString sheet =
      QStringLiteral(
          "QToolBar { background: %1; border: 0; spacing: 0; padding: 0 %2px; }"
          "QToolBar::separator { background: %3; width: 1px; margin: 6px %4px; }"
          "QToolBar QWidget { background: transparent; }"
          ".QWidget[toolRowBox=\"true\"]:focus { border: 1px solid %5; }"
          "QToolButton[toolRowFace=\"true\"] { background: transparent; color: %6; border: none; "
          "padding: 1px %7px 3px %7px; font-size: %8px; }"
          "QToolButton[toolRowFace=\"true\"]:hover:enabled { color: %9; background: %10; }"
          "QToolButton[toolRowFace=\"true\"]:checked:enabled { color: %9; background: %11; border-bottom: 2px solid %5; "
          "padding-bottom: 1px; }"
          "QToolButton[toolRowFace=\"true\"][toolRowOn=\"true\"]:enabled { color: %9; background: %11; "
          "border-bottom: 2px solid %5; padding-bottom: 1px; }"
          "QToolButton[toolRowFace=\"true\"]:disabled { color: %12; }"
          "QToolButton[toolRowFace=\"true\"][toolRowSidePad=\"6\"] { padding-left: 6px; padding-right: 6px; }"
          "QToolButton[toolRowFace=\"true\"][toolRowSidePad=\"5\"] { padding-left: 5px; padding-right: 5px; }"
          "QToolButton[toolRowFace=\"true\"][toolRowSidePad=\"4\"] { padding-left: 4px; padding-right: 4px; }"
          "QToolButton[toolRowFace=\"true\"][toolRowSidePad=\"3\"] { padding-left: 3px; padding-right: 3px; }"
          "QToolButton[toolRowFace=\"true\"][popupMode=\"1\"] { padding-right: 14px; }"
          "QToolButton[toolRowFace=\"true\"]::menu-button { background: transparent; border: none; width: 12px; }"
          "QToolButton[toolRowFace=\"true\"]::menu-button:hover { background: %10; }"
          "QToolButton[toolRowPanelTitle=\"true\"] { background: transparent; color: %13; border: none; "
          "padding: 0 6px;  font-size: %14px; font-weight: 600; }"
          "QToolButton[toolRowPanelTitle=\"true\"]:hover { color: %9; background: %10; }"
          "QToolButton[toolRowPanelTitle=\"true\"]::menu-indicator { image: none; width: 0; }")
          .arg(Hex(0x24, 0x24, 0x24), QStringLiteral("7"), Hex(0x38, 0x38, 0x38), QStringLiteral("6"),
               Hex(0x00, 0x70, 0xe0), Hex(0xc0, 0xc0, 0xc0), QStringLiteral("7"), QStringLiteral("11"),
               Hex(0xff, 0xff, 0xff), Hex(0x57, 0x57, 0x57), Hex(0x2a, 0x3a, 0x4f), Hex(0x6a, 0x6a, 0x6a),
               Hex(0x8a, 0x8f, 0x98), QStringLiteral("9"));
  return sheet;
}

QString ViewClusterSheet() {
  QColor back(0x2f, 0x2f, 0x2f);
  back.setAlphaF(0.9);
  return QStringLiteral(
             "QWidget#ViewButtons { background: rgba(%1, %2, %3, %4); border: 1px solid %5; border-radius: %6px; }"
             ".QWidget[toolRowViewBox=\"true\"]:focus { border: 1px solid %7; }"
             ".QWidget[toolRowViewBox=\"true\"] { background: transparent; }"
             "QToolButton[toolRowViewFace=\"true\"] { background: transparent; border: none; border-radius: %6px; "
             "padding: 0; }"
             "QToolButton[toolRowViewFace=\"true\"]:hover:enabled { background: %8; }"
             "QToolButton[toolRowViewFace=\"true\"]:pressed { background: %9; }"
             "QToolButton[toolRowViewFace=\"true\"]::menu-indicator { width: 7px; subcontrol-position: right bottom; }"
             "QWidget[toolRowViewDivider=\"true\"] { background: %5; }")
      .arg(QString::number(back.red()), QString::number(back.green()), QString::number(back.blue()),
           QString::number(back.alpha()), Hex(0x38, 0x38, 0x38), QStringLiteral("2"), Hex(0x00, 0x70, 0xe0),
           Hex(0x57, 0x57, 0x57), Hex(0x00, 0x50, 0xa0));
}

bool IsNoWorkspaceKind(SubjectKind kind) {
  return kind == SubjectKind::SketchOpen || kind == SubjectKind::SketchEntities || kind == SubjectKind::PlanStep ||
         kind == SubjectKind::Scan;
}

bool HoldsAny(const QList<SubjectKind>& kinds, std::initializer_list<SubjectKind> family) {
  for (SubjectKind kind : family)
    if (kinds.contains(kind)) return true;
  return false;
}

bool HoldsStudy(const QList<SubjectKind>& kinds) {
  return HoldsAny(kinds, {SubjectKind::StudySetup, SubjectKind::StudyRunning, SubjectKind::StudyResult});
}

QString CleanId(const QString& id) {
  QString clean = id;
  clean.remove(QLatin1Char(' '));
  clean.remove(QLatin1Char('/'));
  return clean;
}

// The glyph a face shows: the one named like its label, else like its id. The words of
// the later rows (a drawing's, a scan's, a render's) have no drawing of their own; such a
// face borrows the drawing of its nearest kin, so that it does not stand as a bare word
// under an empty band beside faces that carry their glyph. A drawing drawn again runs
// again as a rebuild does; the report page is the Assist's, which Describe a Part wears.
QString GlyphNameFor(const QString& label, const QString& id) {
  static const QHash<QString, QString> kin{{"Shell", "Pocket"},
                                           {"Offset Plane", "Face"},
                                           {"Result", "Field"},
                                           {"Sensitivity", "Min/Max"},
                                           {"Draw Again", "Run"},
                                           {"Projected Views", "Front"},
                                           {"Import Scan", "Import"},
                                           {"Curve on Scan", "Arc"},
                                           {"Section Curve", "Section"},
                                           {"Fit Surface", "Face"},
                                           {"Loft", "Sweep"},
                                           {"Sew", "Fuse"},
                                           {"Control Points", "Vertex"},
                                           {"Rebuild", "Run"},
                                           {"Deviation", "Field"},
                                           {"Zebra", "Display"},
                                           {"Curvature", "Radius"},
                                           {"Open Media", "Import"},
                                           {"Render", "Run"},
                                           {"Open Cut", "Open Part"},
                                           {"Open Still", "Open Part"},
                                           {"Shape", "Arc"},
                                           {"Snap", "Coincident"},
                                           {"Mirror", "Symmetric"}};
  if (ToolGlyphs::Has(label)) return label;
  if (ToolGlyphs::Has(id)) return id;
  return kin.value(label);
}

QIcon GlyphFor(const QString& label, const QString& id) {
  const QString name = GlyphNameFor(label, id);
  return name.isEmpty() ? ToolGlyphs::Blank(20) : ToolGlyphs::Icon(name, 20);
}

// A face names its command in its tooltip, followed by the reason it is greyed, which
// the box around it carries and keeps up to date: the one tooltip a person gets over a
// face, with the command lines it carries, and the only place a face shown by its glyph
// alone says what it is.
class FaceTip : public QObject {
 public:
  FaceTip(QWidget* box, QToolButton* face, const QString& label) : QObject(box), face(face), label(label) {
    setObjectName(QStringLiteral("FaceTip"));
    box->installEventFilter(this);
    Refresh(box);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTipChange) Refresh(static_cast<QWidget*>(watched));
    return false;
  }
  // The face of a mirrored entry says what its source says of itself.
  void SetLabel(const QString& said) {
    label = said;
    if (face && parent()) Refresh(static_cast<QWidget*>(parent()));
  }

 private:
  void Refresh(const QWidget* box) {
    if (!face) return;
    const QString why = box->toolTip();
    if (why.isEmpty())
      face->setToolTip(label);
    else if (Qt::mightBeRichText(why))
      face->setToolTip(QStringLiteral("<p>%1</p>%2").arg(label.toHtmlEscaped(), why));
    else
      face->setToolTip(label + QLatin1Char('\n') + why);
  }
  QPointer<QToolButton> face;
  QString label;
};

// A face hidden while the pointer was on it (its panel put away when a sketch opens or
// closes), or left for the menu it opened, is told nothing when the pointer goes: Qt
// would go on drawing it hovered when it is shown again, lit as if it were on. Shown
// again, or its menu closed, it is drawn hovered only while the pointer is on it.
class StaleHover : public QObject {
 public:
  explicit StaleHover(QToolButton* face) : QObject(face), face(face) {
    setObjectName(QStringLiteral("StaleHover"));
    face->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      Forget();
    } else if (event->type() == QEvent::MouseButtonPress && face && face->menu()) {
      connect(face->menu(), &QMenu::aboutToHide, this, &StaleHover::ForgetSoon, Qt::UniqueConnection);
    }
    return false;
  }

 private:
  // After the menu has gone and the pointer's place is known.
  void ForgetSoon() { QTimer::singleShot(0, this, &StaleHover::Forget); }
  void Forget() {
    if (!face || !face->testAttribute(Qt::WA_UnderMouse)) return;
    const QPoint global = QCursor::pos();
    const QPoint at = face->mapFromGlobal(global);
    if (face->isVisible() && face->rect().contains(at)) return;
    face->setAttribute(Qt::WA_UnderMouse, false);
    QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(at), QPointF(global), QPointF(at));
    QCoreApplication::sendEvent(face, &hoverLeave);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(face, &leave);
    face->update();
  }
  QPointer<QToolButton> face;
};

}  // namespace

QString ToolRowHandId(const QString& id) {
  const int slash = id.indexOf(QLatin1Char('/'));
  if (slash < 0) return QStringLiteral("tool-row.%1").arg(ModelHand::Slug(id));
  return QStringLiteral("tool-row.%1.%2").arg(ModelHand::Slug(id.left(slash)), ModelHand::Slug(id.mid(slash + 1)));
}

// ---- Construction ----

ToolRow::ToolRow(QLabel* info, QWidget* parent, QWidget* viewHome) : QToolBar(parent), info(info) {
  setObjectName(QStringLiteral("ToolRow"));
  setFixedHeight(68);
  setMovable(false);
  setFloatable(false);

  if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly)) {
    QPainterPath chevrons;
    chevrons.moveTo(5, 5);
    chevrons.lineTo(10, 10);
    chevrons.lineTo(5, 15);
    chevrons.moveTo(11, 5);
    chevrons.lineTo(16, 10);
    chevrons.lineTo(11, 15);
    more->setIcon(ToolGlyphs::IconOf(chevrons, QPainterPath(), 20));
    more->setToolTip(QStringLiteral("More commands"));
    HandId(more, QStringLiteral("tool-row.more"));
  }
  KeepMoreList();

  setStyleSheet(ToolRowSheet());
  const int frame = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this);
  const int margin = style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this);
  setFixedHeight(2 * (frame + margin + 34));

  BuildContents(viewHome);
}

ToolRow::~ToolRow() {
  // The view cluster lives where its owner put it; without an owner it is the row's.
  if (viewBox && !viewBox->parent()) delete viewBox;
  // Left to the row, each panel would first be taken out of the window, a walk of the
  // window's whole focus chain; deleted here, it simply goes.
  for (const Panel& panel : std::as_const(panels)) delete panel.widget;
}

void ToolRow::BuildContents(QWidget* viewHome) {
  for (const char* name : {"SCAN", "CURVE", "SURFACE", "EDIT", "ANALYZE", "SKETCH", "SELECT", "CREATE", "MODIFY",
                           "SNAP", "CONSTRAIN", "SOLID", "PATTERN", "ASSEMBLE", "INSPECT", "INSERT", "STUDY", "SETUP",
                           "LOADS", "SUPPORTS", "SOLVE", "RENDER", "RESULTS", "REPORT", "FINISH"}) {
    BeginPanel(QString::fromLatin1(name));
  }
  const QList<SubjectKind> studyFace{SubjectKind::Face, SubjectKind::StudySetup, SubjectKind::StudyResult};

  BeginPanel(QStringLiteral("CREATE"));
  AddButton(QStringLiteral("Extrude"), QString(), kMaking, false, false, QStringLiteral("Extrude"));
  AddButton(QStringLiteral("New Body"), QString(), kMaking, false, true, QStringLiteral("New Body"));
  BuildNewBodyMenus(Find(QStringLiteral("New Body"))->button);

  BeginPanel(QStringLiteral("SKETCH"));
  AddButton(QStringLiteral("Sketch"), QString(), kMaking, false, true, QStringLiteral("Create Sketch"));
  BuildSketchMenu(Find(QStringLiteral("Sketch"))->button);
  AddButton(QStringLiteral("Sketch on Face"), WhyNoSketchFace(), {SubjectKind::Face}, false, false,
            QStringLiteral("On Face"));

  BeginPanel(QStringLiteral("SUPPORTS"));
  AddButton(QStringLiteral("Fixed Support"), WhyNoRestrainHere(), studyFace, false, false, QStringLiteral("Fixed"));
  AddButton(QStringLiteral("Pin Support"), WhyNoRestrainHere(), studyFace, false, false, QStringLiteral("Pin"));
  AddButton(QStringLiteral("Frictionless Support"), WhyNoRestrainHere(), studyFace, false, false,
            QStringLiteral("Frictionless"));
  ListOnly(QStringLiteral("Pin Support"), {});
  ListOnly(QStringLiteral("Frictionless Support"), {});

  BeginPanel(QStringLiteral("LOADS"));
  AddButton(QStringLiteral("Force"), WhyNoLoadHere(), studyFace, false, false, QStringLiteral("Force"));
  AddButton(QStringLiteral("Pressure"), WhyNoPressureHere(), studyFace, false, false, QStringLiteral("Pressure"));
  for (const char* id : {"Fixed Support", "Pin Support", "Frictionless Support", "Force", "Pressure"})
    Find(QString::fromLatin1(id))->space = QStringLiteral("Strength");

  AddGroup(QStringLiteral("Thermal Loads"), studyFace, true, QStringLiteral("Thermal Loads"));
  const QList<QPair<QString, QString>> heat{{"Temperature", "Temperature"},
                                            {"Convection", "Convection"},
                                            {"Heat Flow", "Heat Source"},
                                            {"Heat Flux", "Heat Flux"},
                                            {"Radiation", "Radiation"}};
  for (const auto& [id, label] : heat) {
    if (AddMember(QStringLiteral("Thermal Loads"), id, label)) Note(id, false, WhyNoHeatHere(id));
  }
  // The group is named for the heat put into the part, which the form's own "Thermal
  // Loads" section holds: its face adds a heat source until another member is chosen,
  // rather than moving the boundary that holds the part at a temperature.
  if (ToolRowButton* loads = Find(QStringLiteral("Thermal Loads"))) {
    loads->space = QStringLiteral("Thermal");
    loads->current = QStringLiteral("Heat Flow");
    if (ToolGlyphs::Has(QStringLiteral("Heat Source")) && loads->button)
      loads->button->setIcon(ToolGlyphs::Icon(QStringLiteral("Heat Source"), 20));
  }
  for (const auto& member : heat) Find(member.first)->space = QStringLiteral("Thermal");

  // Groups whose members all wait for a part on the part session.
  auto membersNoted = [this](const QString& group, const QList<QPair<QString, QString>>& members) {
    for (const auto& [id, label] : members)
      if (AddMember(group, id, label.isEmpty() ? id : label)) Note(id, false, WhyNoSessionYet());
  };
  BeginPanel(QStringLiteral("MODIFY"));
  AddGroup(QStringLiteral("Dress-up"), {SubjectKind::Part, SubjectKind::Body, SubjectKind::Edge}, true,
           QStringLiteral("Fillet"));
  AddGroup(QStringLiteral("Boolean"), kPartFace, true, QStringLiteral("Boolean"));
  membersNoted(QStringLiteral("Boolean"),
               {{"Fuse", ""}, {"Cut", ""}, {"Common", ""}, {"Compound", ""}, {"XOR", ""}, {"Slice", ""}});
  membersNoted(QStringLiteral("Dress-up"),
               {{"Fillet", ""}, {"Chamfer", ""}, {"Variable Fillet", "Variable Fillet..."}});

  BeginPanel(QStringLiteral("CREATE"));
  AddGroup(QStringLiteral("Feature"), kPartFace, false, QStringLiteral("Hole"));
  membersNoted(QStringLiteral("Feature"), {{"Hole", ""},
                                           {"Boss", ""},
                                           {"Dome", ""},
                                           {"Groove", ""},
                                           {"Rib", ""},
                                           {"All Features", "All Features..."}});

  BeginPanel(QStringLiteral("MODIFY"));
  AddGroup(QStringLiteral("Feature Modify"), kPartFace, false, QStringLiteral("Shell"));
  membersNoted(QStringLiteral("Feature Modify"), {{"Thickness", "Shell"},
                                                  {"Thicken", ""},
                                                  {"Split Face", ""},
                                                  {"Draft", ""},
                                                  {"3D Offset", ""},
                                                  {"Scaled", ""}});

  BeginPanel(QStringLiteral("PATTERN"));
  AddGroup(QStringLiteral("Feature Pattern"), kPartFace, false, QStringLiteral("Pattern"));
  membersNoted(QStringLiteral("Feature Pattern"), {{"Mirrored", ""}, {"Linear Pattern", ""}, {"Circular Pattern", ""}});
  AddButton(QStringLiteral("Pattern"), QString(), kPart, false, false, QStringLiteral("Body Pattern"));

  BeginPanel(QStringLiteral("CONSTRUCT"));
  AddGroup(QStringLiteral("Construct"), kPart, true, QStringLiteral("Offset Plane"));
  membersNoted(QStringLiteral("Construct"), {{"Offset Plane", ""},
                                             {"3-Point Plane", ""},
                                             {"Face Plane", ""},
                                             {"Midplane", ""},
                                             {"Angled Plane", ""},
                                             {"Axis", ""},
                                             {"Cylinder Axis", ""},
                                             {"Point", ""},
                                             {"Centre Point", ""},
                                             {"Coordinate System", ""}});

  const QList<SubjectKind> inspect{SubjectKind::Part, SubjectKind::Body, SubjectKind::Face, SubjectKind::Edge};
  const QList<SubjectKind> insert{SubjectKind::Nothing, SubjectKind::Part, SubjectKind::Body};
  BeginPanel(QStringLiteral("MODIFY"));
  AddButton(QStringLiteral("Move"), QString(), kPart, true, false, QStringLiteral("Move"));
  BeginPanel(QStringLiteral("INSPECT"));
  AddButton(QStringLiteral("Measure"), WhyNoMeasurePart(), inspect, true, false, QStringLiteral("Measure"));
  AddButton(QStringLiteral("Region"), WhyNoRegion(), inspect, true, false, QStringLiteral("Window Select"));
  BeginPanel(QStringLiteral("INSERT"));
  // A file comes in beside the part whatever is picked on it: a face left picked for a
  // study is no reason to refuse it.
  AddButton(QStringLiteral("Import"), QString(), {SubjectKind::Nothing, SubjectKind::Part, SubjectKind::Body,
                                                  SubjectKind::Face, SubjectKind::Edge},
            false, false, QStringLiteral("Import"));
  BeginPanel(QStringLiteral("MODIFY"));
  AddButton(QStringLiteral("Preview"), QString(), kPart, false, false, QStringLiteral("Recompute"));
  BeginPanel(QStringLiteral("STUDY"));
  AddGroup(QStringLiteral("Study"), kPartFace, true, QStringLiteral("Study"));
  AddMember(QStringLiteral("Study"), QStringLiteral("Strength"), QStringLiteral("Strength"));
  AddMember(QStringLiteral("Study"), QStringLiteral("Thermal"), QStringLiteral("Thermal"));
  BeginPanel(QStringLiteral("INSERT"));
  AddButton(QStringLiteral("Build"), QString(), insert, false, false, QStringLiteral("Build Part"));
  BeginPanel(QStringLiteral("MODIFY"));
  AddButton(QStringLiteral("Spec"), QString(), kPartFace, true, false, QStringLiteral("Edit Part"));

  currentPanel = -1;
  for (const char* id : {"Preview", "Spec", "Region", "Build", "Pattern"}) ListOnly(QString::fromLatin1(id), {});
  ListOnly(QStringLiteral("New Body"), {SubjectKind::Face});
  ListOnly(QStringLiteral("Sketch on Face"),
           {SubjectKind::Part, SubjectKind::Body, SubjectKind::Nothing, SubjectKind::Edge});

  BuildViewCluster(viewHome);
}

void ToolRow::BuildNewBodyMenus(QToolButton* face) {
  auto* menu = new QMenu(face);
  auto* byNumbers = new QMenu(QStringLiteral("By Numbers"), menu);
  const QStringList placeable = PlaceableKinds();
  for (const QString& kind : StandaloneKinds()) {
    QAction* place = menu->addAction(kind);
    place->setEnabled(placeable.contains(kind.toLower()));
    const QString needs = WhyKindNeedsMore(kind);
    place->setToolTip(needs);
    place->setStatusTip(needs);
    HandId(place, QStringLiteral("tool-row.new-body.%1").arg(ModelHand::Slug(kind)));
    connect(place, &QAction::triggered, this, [this, kind] { emit BodyWanted(kind); });
    QAction* numbers = byNumbers->addAction(kind);
    const QString cannot = WhyNumbersCannot(kind);
    numbers->setEnabled(cannot.isEmpty());
    numbers->setToolTip(cannot);
    HandId(numbers, QStringLiteral("tool-row.new-body.by-numbers.%1").arg(ModelHand::Slug(kind)));
    connect(numbers, &QAction::triggered, this, [this, kind] { emit BodyByNumbersWanted(kind); });
    bodyItems.append({kind.toLower(), place, numbers});
  }
  menu->addSeparator();
  menu->addMenu(byNumbers);
  QAction* all = menu->addAction(QStringLiteral("All Kinds..."));
  HandId(all, QStringLiteral("tool-row.new-body.all-kinds"));
  connect(all, &QAction::triggered, this, &ToolRow::AllKindsWanted);
  for (QAction* action : menu->actions()) action->setProperty("stripFace", QVariant::fromValue<QObject*>(face));
  for (QAction* action : byNumbers->actions()) action->setProperty("stripFace", QVariant::fromValue<QObject*>(face));
  face->setMenu(menu);
  face->setPopupMode(QToolButton::InstantPopup);
}

void ToolRow::BuildSketchMenu(QToolButton* face) {
  auto* menu = new QMenu(face);
  for (const char* plane : {"XY", "XZ", "YZ"}) {
    const QString name = QString::fromLatin1(plane);
    QAction* action = menu->addAction(name);
    HandId(action, QStringLiteral("tool-row.sketch.%1").arg(ModelHand::Slug(name)));
    connect(action, &QAction::triggered, this, [this, name] { emit SketchWanted(name); });
  }
  menu->addSeparator();
  sketchOnFace = menu->addAction(QStringLiteral("On Face"));
  sketchOnFace->setEnabled(false);
  sketchOnFace->setToolTip(WhyNoSketchFace());
  HandId(sketchOnFace, QStringLiteral("tool-row.sketch.on-face"));
  connect(sketchOnFace, &QAction::triggered, this, &ToolRow::SketchOnFaceWanted);
  sketchOnFaceWhy = menu->addAction(WhyNoSketchFace());
  sketchOnFaceWhy->setEnabled(false);
  sketchOnFaceWhy->setProperty("reasonRow", true);
  for (QAction* action : menu->actions()) action->setProperty("stripFace", QVariant::fromValue<QObject*>(face));
  face->setMenu(menu);
  face->setPopupMode(QToolButton::InstantPopup);
}

void ToolRow::BuildViewCluster(QWidget* home) {
  viewBox = new QWidget(home);
  viewBox->setObjectName(QStringLiteral("ViewButtons"));
  viewBox->setAttribute(Qt::WA_StyledBackground, true);
  viewBox->setStyleSheet(ViewClusterSheet());
  viewBox->setFixedHeight(28);
  auto* layout = new QHBoxLayout(viewBox);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);

  AddViewButton(QStringLiteral("Fit"), QStringLiteral("Fit"), QStringLiteral("Fits all objects in the view (F)."),
                QString());
  AddViewDivider();
  const QList<QPair<QString, QString>> cameras{{"Iso", "0"},        {"Top", "7"},        {"Front", "1"},
                                               {"Right", "3"},      {"Back", "Ctrl 1"},  {"Left", "Ctrl 3"},
                                               {"Bottom", "Ctrl 7"}};
  for (const auto& [name, key] : cameras) {
    AddViewButton(name, name, QStringLiteral("puts the camera on the %1 view  (%2)").arg(name, key), QString());
  }
  AddViewDivider();
  AddViewButton(QStringLiteral("Persp"), QStringLiteral("Ortho"),
                QStringLiteral("switches between the orthographic projection, the default here, and perspective  (5)"),
                QString());
  AddViewDivider();
  AddViewButton(QStringLiteral("Display"), QStringLiteral("Display"), QStringLiteral("Display style."), QString());
  AddViewDivider();
  AddViewButton(QStringLiteral("Section"), QStringLiteral("Section"), QStringLiteral("a live section plane"),
                WhyNoLiveSection());
  AddViewDivider();
  AddViewButton(QStringLiteral("Vertex"), QStringLiteral("Vertex"), QStringLiteral("Selects whole parts only."),
                QString());
  AddViewButton(QStringLiteral("Edge"), QStringLiteral("Edge"), QStringLiteral("Selects edges only."), QString());
  AddViewButton(QStringLiteral("Face"), QStringLiteral("Face"), QStringLiteral("Selects faces only."), QString());
  AddViewButton(QStringLiteral("Body"), QStringLiteral("Body"), QStringLiteral("Selects whole parts only."),
                QString());
}

void ToolRow::AddViewButton(const QString& name, const QString& glyph, const QString& tip, const QString& why) {
  auto* box = new QWidget(viewBox);
  box->setFocusPolicy(Qt::TabFocus);
  box->setAttribute(Qt::WA_StyledBackground, false);
  MarkForToolRowSheet(box, kViewBoxMark);
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  auto* face = new QToolButton(box);
  face->setObjectName(QStringLiteral("View%1").arg(name));
  face->setText(name);
  face->setToolButtonStyle(Qt::ToolButtonIconOnly);
  face->setIcon(ToolGlyphs::Has(glyph) ? ToolGlyphs::Icon(glyph, 16) : ToolGlyphs::Blank(16));
  face->setIconSize(QSize(16, 16));
  MarkForToolRowSheet(face, kViewFaceMark);
  face->setFixedSize(28, 24);
  face->setToolTip(PlainTip(why.isEmpty() ? tip : why));
  if (!why.isEmpty()) face->setProperty("handWhy", why);
  HandId(face, QStringLiteral("viewport.view-%1").arg(ModelHand::Slug(name)));
  boxLayout->addWidget(face);
  viewBox->layout()->addWidget(box);

  ToolRowButton entry;
  entry.id = name;
  entry.label = name;
  entry.box = box;
  entry.button = face;
  entry.ready = why.isEmpty();
  entry.why = why;
  if (!places.contains(entry.id)) places.insert(entry.id, -1 - views.size());
  views.append(entry);
  face->setEnabled(why.isEmpty());
  Explain::For(box, info, why);
  // The tooltip names what the button does while it can act.
  if (why.isEmpty()) box->setToolTip(PlainTip(tip));

  const bool filter = name == QLatin1String("Vertex") || name == QLatin1String("Edge") ||
                      name == QLatin1String("Face") || name == QLatin1String("Body");
  if (filter) {
    face->setCheckable(true);
    connect(face, &QToolButton::toggled, this, [this, name](bool on) {
      NoteFilter(on ? name : QString());
      emit PickFilterWanted(on ? name : QStringLiteral("Any"));
    });
  } else if (name == QLatin1String("Display")) {
    auto* menu = new QMenu(face);
    face->setMenu(menu);
    face->setPopupMode(QToolButton::InstantPopup);
    face->setFixedWidth(38);
  } else if (name != QLatin1String("Section")) {
    connect(face, &QToolButton::clicked, this, [this, name] { emit ViewWanted(name); });
  }
}

void ToolRow::AddViewDivider() {
  auto* divider = new QWidget(viewBox);
  divider->setFixedSize(1, 16);
  MarkForToolRowSheet(divider, kViewDividerMark);
  auto* layout = static_cast<QHBoxLayout*>(viewBox->layout());
  layout->addSpacing(3);
  layout->addWidget(divider, 0, Qt::AlignVCenter);
  layout->addSpacing(3);
}

// ---- Lookups ----

// Called just before a button is appended. The first button of an id is the one found,
// and a button is found before a view of the same id.
void ToolRow::NotePlace(const QString& id) {
  const auto at = places.constFind(id);
  if (at == places.cend() || *at < 0) places.insert(id, buttons.size());
}

void ToolRow::PlaceAll() {
  places.clear();
  for (qsizetype i = 0; i < buttons.size(); ++i)
    if (!places.contains(buttons[i].id)) places.insert(buttons[i].id, i);
  for (qsizetype i = 0; i < views.size(); ++i)
    if (!places.contains(views[i].id)) places.insert(views[i].id, -1 - i);
}

ToolRowButton* ToolRow::Find(const QString& id) {
  auto at = places.constFind(id);
  if (at == places.cend()) {
    if (!MadeOnAsking(id)) return nullptr;
    at = places.constFind(id);
    if (at == places.cend()) return nullptr;
  }
  return *at >= 0 ? &buttons[*at] : &views[-1 - *at];
}

const ToolRowButton* ToolRow::Find(const QString& id) const {
  auto at = places.constFind(id);
  if (at == places.cend()) {
    // Making what waits changes what the row holds, not what it has shown.
    if (!const_cast<ToolRow*>(this)->MadeOnAsking(id)) return nullptr;
    at = places.constFind(id);
    if (at == places.cend()) return nullptr;
  }
  return *at >= 0 ? &buttons.at(*at) : &views.at(-1 - *at);
}

bool ToolRow::HasButton(const QString& id) const {
  auto at = places.constFind(id);
  if (at == places.cend() && const_cast<ToolRow*>(this)->MadeOnAsking(id)) at = places.constFind(id);
  return at != places.cend() && *at >= 0;
}

void ToolRow::MakeLater(const QString& name, std::function<bool(const Subject&, const QString&)> wanted,
                        std::function<bool(const QString&)> holds, std::function<void()> build) {
  MadeNow(name);
  later.append(Later{name, std::move(wanted), std::move(holds), std::move(build)});
}

void ToolRow::MadeNow(const QString& name) {
  later.removeIf([&name](const Later& each) { return each.name == name; });
}

bool ToolRow::Waiting(const QString& name) const {
  return std::any_of(later.cbegin(), later.cend(), [&name](const Later& each) { return each.name == name; });
}

void ToolRow::MakeAllWaiting() const {
  // Making what waits changes what the row holds, not what it has shown.
  auto* row = const_cast<ToolRow*>(this);
  while (!row->later.isEmpty()) row->MakeWaiting(0);
}

bool ToolRow::MadeOnAsking(const QString& id) {
  for (qsizetype i = 0; i < later.size(); ++i) {
    if (later[i].holds && later[i].holds(id)) {
      MakeWaiting(i);
      return true;
    }
  }
  return false;
}

void ToolRow::MakeWaiting(qsizetype index) {
  // Taken out first: the build looks its own ids up, and must not run itself again.
  const Later taken = later.takeAt(index);
  // Asked for in the middle of another panel's making, that panel is still the one added to.
  const int panelBefore = currentPanel;
  if (taken.build) taken.build();
  currentPanel = panelBefore;
}

QAction* ToolRow::MemberItem(const QString& id) const {
  const ToolRowButton* entry = Find(id);
  return entry ? entry->item.data() : nullptr;
}

QStringList ToolRow::MembersOf(const QString& id) const {
  const ToolRowButton* entry = Find(id);
  return entry ? entry->members : QStringList();
}

QAction* ToolRow::BodyPlaceItem(const QString& kind) const {
  const QString lower = kind.toLower();
  for (const BodyMenuItem& item : bodyItems)
    if (item.kind == lower) return item.place;
  return nullptr;
}

// ---- Rules ----

bool ToolRow::Applies(const ToolRowButton& entry, const Subject& subject) {
  if (!entry.kinds.contains(subject.kind)) return false;
  return entry.space.isEmpty() || subject.space.isEmpty() || entry.space == subject.space;
}

bool ToolRow::InSpace(const ToolRowButton& entry, const Subject& subject, const QString& space) {
  // A drawing's sheet shows its own tools and nothing of the part's, and its tools
  // stay off every other page.
  const QLatin1String drawing("Drawing");
  if ((space == drawing) != (entry.space == drawing)) return false;
  if (space == drawing) return Applies(entry, subject);
  if (IsNoWorkspaceKind(subject.kind) || space.isEmpty()) return Applies(entry, subject);
  const QList<SubjectKind>& k = entry.kinds;
  if (space == QLatin1String("Strength") || space == QLatin1String("Thermal")) {
    if (!HoldsStudy(k)) return false;
    return entry.space.isEmpty() || entry.space == space;
  }
  if (space == QLatin1String("Assemble") || space == QLatin1String("Test")) {
    if (!HoldsAny(k, {SubjectKind::Assembly, SubjectKind::Joint})) return false;
    return entry.space.isEmpty() || entry.space == space;
  }
  if (space == QLatin1String("Media")) return k.contains(SubjectKind::Media);
  if (space == QLatin1String("Model")) {
    return HoldsAny(k, {SubjectKind::Nothing, SubjectKind::Part, SubjectKind::Body, SubjectKind::Face,
                        SubjectKind::Edge}) &&
           !HoldsStudy(k);
  }
  return Applies(entry, subject);
}

namespace {

// Does the entry serve the subject in the row's workspace, drawn or not.
bool ServesHere(const ToolRowButton& entry, const Subject& subject, const QString& space) {
  if (!space.isEmpty() && !IsNoWorkspaceKind(subject.kind)) return ToolRow::InSpace(entry, subject, space);
  return ToolRow::Applies(entry, subject);
}

// Would the face be drawn, were it not kept off the row for every subject.
bool DrawnUnlessListOnly(const ToolRowButton& entry, const Subject& subject, const QString& space) {
  if (!ServesHere(entry, subject, space)) return false;
  // Inside a workspace the row is drawn as for a part, whatever the subject.
  if (!space.isEmpty() && !IsNoWorkspaceKind(subject.kind)) return !entry.listOnlyKinds.contains(SubjectKind::Part);
  return !entry.listOnlyKinds.contains(subject.kind);
}

}  // namespace

bool ToolRow::FaceDrawnIn(const ToolRowButton& entry, const Subject& subject, const QString& space) {
  return !entry.listOnly && DrawnUnlessListOnly(entry, subject, space);
}

bool ToolRow::Listed(const ToolRowButton& entry, const Subject& subject) const {
  if (entry.onList) return ServesHere(entry, subject, space);
  return FaceDrawn(entry, subject);
}

bool ToolRow::FaceDrawn(const ToolRowButton& entry, const Subject& subject) const {
  return FaceDrawnIn(entry, subject, space);
}

bool ToolRow::FaceDrawnFor(const ToolRowButton& entry, const Subject& subject) const {
  return FaceDrawnIn(entry, subject, SpaceOf(subject));
}

bool ToolRow::ParseSubject(const QString& text, Subject& subject) {
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  SubjectKind kind = SubjectKind::Nothing;
  if (!SubjectKindFromName(slash < 0 ? text : text.left(slash), kind)) return false;
  subject = Subject();
  subject.kind = kind;
  if (slash >= 0) subject.space = text.mid(slash + 1);
  return true;
}

QString ToolRow::SpaceOf(const Subject& subject) {
  switch (subject.kind) {
    case SubjectKind::Nothing:
    case SubjectKind::Part:
    case SubjectKind::Body:
    case SubjectKind::Face:
    case SubjectKind::Edge:
      return QStringLiteral("Model");
    case SubjectKind::Assembly:
    case SubjectKind::Joint:
      return subject.space == QLatin1String("Test") ? QStringLiteral("Test") : QStringLiteral("Assemble");
    case SubjectKind::StudySetup:
    case SubjectKind::StudyRunning:
    case SubjectKind::StudyResult:
      return subject.space;
    case SubjectKind::Media:
      return QStringLiteral("Media");
    case SubjectKind::SketchOpen:
    case SubjectKind::SketchEntities:
    case SubjectKind::PlanStep:
    case SubjectKind::Scan:
      break;
  }
  return QString();
}

QString ToolRow::WhyNotHere(const ToolRowButton& entry, const Subject& subject) {
  if (Applies(entry, subject)) return QString();
  const QList<SubjectKind>& k = entry.kinds;
  auto has = [&k](SubjectKind kind) { return k.contains(kind); };
  if (subject.kind == SubjectKind::StudyRunning) return QStringLiteral("The study is solving. Stop it first.");
  // A study's subject is no selection of the part: a part tool there waits for the
  // Part workspace, whatever is picked; the sentence names it as its tab does.
  if ((subject.kind == SubjectKind::StudySetup || subject.kind == SubjectKind::StudyResult) && !HoldsStudy(k))
    return QStringLiteral("Not for a study. Switch to the Part workspace first.");
  if (has(SubjectKind::StudyResult) && !has(SubjectKind::StudySetup)) return WhyNoResultYet();
  if (has(SubjectKind::StudyRunning) && !has(SubjectKind::StudySetup))
    return QStringLiteral("The study is not solving now.");
  if (has(SubjectKind::Edge) && !has(SubjectKind::Face) && !has(SubjectKind::Part))
    return QStringLiteral("Select one or more edges first.");
  if (has(SubjectKind::Face) && !has(SubjectKind::Part) && !has(SubjectKind::Body))
    return QStringLiteral("Select a face first.");
  // A part open with no feature yet is open: what it lacks is its first shape.
  if ((has(SubjectKind::Part) || has(SubjectKind::Body)) && subject.kind == SubjectKind::Nothing)
    return subject.name.isEmpty() ? QStringLiteral("Open or create a part first.")
                                  : QStringLiteral("An empty part. Create a sketch to start it.");
  if (has(SubjectKind::Part) || has(SubjectKind::Body))
    return QStringLiteral("Clear the face or edge selection first.");
  if (has(SubjectKind::Joint) && !has(SubjectKind::Assembly)) return QStringLiteral("Select a joint first.");
  if (has(SubjectKind::Nothing)) return QString();
  return QStringLiteral("Not for what is selected now.");
}

QString ToolRow::WhyNoResultYet() { return QStringLiteral("No results. Solve the study first."); }

QString ToolRow::WhyNotHereNow(const ToolRowButton& entry) const {
  const QString why = WhyNotHere(entry, JudgedBy(entry));
  return !resultAway.isEmpty() && why == WhyNoResultYet() ? resultAway : why;
}

QStringList ToolRow::StandaloneKinds() {
  return {QStringLiteral("Box"),   QStringLiteral("Cylinder"), QStringLiteral("Cone"),    QStringLiteral("Sphere"),
          QStringLiteral("Tube"),  QStringLiteral("Wedge"),    QStringLiteral("Torus"),   QStringLiteral("Prism"),
          QStringLiteral("Revolve"), QStringLiteral("Loft"),   QStringLiteral("Sweep"),   QStringLiteral("Coil")};
}

QString ToolRow::WhyNoSessionYet() { return QStringLiteral("No editable part. Open a part or create a body."); }
QString ToolRow::WhyNoDrop() { return QStringLiteral("that request was not sent: Combine: select two bodies."); }
QString ToolRow::WhyNoDropOf(const QString& op) {
  return QStringLiteral(
             "that request was not sent: Unknown combine operation: %1 (fuse, cut, common, compound, xor or slice).")
      .arg(op.toLower().left(48));
}
QString ToolRow::WhyNoRegion() {
  return QStringLiteral("no part is open for editing, so there are no named faces for a region");
}
QString ToolRow::WhyNoFillet() { return QStringLiteral("Fillet: no edges selected."); }
QString ToolRow::WhyNoMeasurePart() { return QStringLiteral("no part is open in this session, so nothing was measured"); }
QString ToolRow::WhyNothingNamed() {
  return QStringLiteral("that request was not sent: Measure: select a face or an edge.");
}
QString ToolRow::WhyNoRestrainHere() { return QStringLiteral("Select a face first."); }
QString ToolRow::WhyNoLoadHere() { return QStringLiteral("Select a face first."); }
QString ToolRow::WhyNoPressureHere() { return QStringLiteral("Select a face first."); }
QString ToolRow::WhyNoHeatHere(const QString&) { return QStringLiteral("Select a face first."); }
QString ToolRow::WhyNoArc() { return QStringLiteral("Arc is not available in this sketch."); }
QString ToolRow::WhyNoCoincident() { return QStringLiteral("Coincident is applied by snapping."); }
QString ToolRow::WhyNoSketchFace() { return QStringLiteral("Select a face of the part to sketch on."); }
QString ToolRow::WhyNoLiveSection() {
  return QStringLiteral("No live section yet; use Part > Section to cut a section.");
}

// ---- Following ----

void ToolRow::Follow(bool middle, const QString& nextSpace, const Subject& next) {
  pageInMiddle = middle;
  space = nextSpace;
  ShowFor(next);
}

void ToolRow::ShowFor(const Subject& next) {
  subject = next;
  // What waits is made for the subject it is wanted for, and drawn below with the rest.
  for (qsizetype i = 0; i < later.size();) {
    if (later[i].wanted && later[i].wanted(subject, space))
      MakeWaiting(i);
    else
      ++i;
  }
  bool anyDrawn = false;
  for (const ToolRowButton& entry : std::as_const(buttons)) {
    if (!entry.action && entry.panel < 0) continue;
    const bool drawn = FaceDrawn(entry, subject);
    if (entry.action) {
      entry.action->setVisible(drawn);
    } else if (entry.box) {
      if (drawn) SizeWhenDrawn(entry);
      entry.box->setVisible(drawn);
    }
    if (drawn) {
      NoteApplies(entry);
      anyDrawn = true;
    } else if (entry.onList && Listed(entry, subject)) {
      // Its list entry is greyed as a drawn face would be.
      NoteApplies(entry);
    }
  }
  NotePanels();
  setVisible(anyDrawn && !pageInMiddle);
  QueueFitFaces();
}

void ToolRow::resizeEvent(QResizeEvent* event) {
  QToolBar::resizeEvent(event);
  QueueFitFaces();
}

void ToolRow::showEvent(QShowEvent* event) {
  QToolBar::showEvent(event);
  QueueFitFaces();
}

void ToolRow::QueueFitFaces() {
  if (fitPending) return;
  fitPending = true;
  // Once the panels have laid out what is drawn now, so that the row's wanted width is
  // read afresh.
  QTimer::singleShot(0, this, [this] { FitFacesNow(); });
}

void ToolRow::FitFacesNow() {
  if (!std::exchange(fitPending, false)) return;
  FitFaces();
}

namespace {

// A face's new width reaches the row one layout a turn of the event loop, its panel's
// box first and the row last; a row laid out from the widths before squeezes its panels
// under their faces, which then lie over one another with their labels cut, and reads a
// wanted width that is no longer so. Each drawn panel, then the row, is laid out now.
void LayOutPanelsNow(ToolRow& row) {
  for (const ToolRow::Panel& panel : std::as_const(row.panels)) {
    if (!panel.action->isVisible()) continue;
    panel.row->activate();
    if (QLayout* column = panel.widget->layout()) column->activate();
  }
  row.layout()->invalidate();
  row.layout()->activate();
}

}  // namespace

void ToolRow::FitFaces() {
  if (!isVisible()) return;
  LayOutPanelsNow(*this);
  // Every face that has its widths, and the panels drawn now with the width each has.
  struct Face {
    const ToolRowButton* entry;
    int full, tight, bare;
    bool drawn;
  };
  QList<Face> faces;
  QHash<int, int> rowNow;
  for (const ToolRowButton& entry : std::as_const(buttons)) {
    if (!entry.box || !entry.button || entry.panel < 0 || !entry.box->property("toolRowFullWidth").isValid()) continue;
    const int tight = entry.box->property("toolRowTightWidth").toInt();
    const QVariant bare = entry.box->property("toolRowBareWidth");
    // Drawn by the row, whether or not its panel fits the row as laid out now.
    const bool drawn = !entry.box->isHidden() && panels[entry.panel].action->isVisible();
    faces.append({&entry, entry.box->property("toolRowFullWidth").toInt(), tight, bare.isValid() ? bare.toInt() : tight,
                  drawn});
    if (drawn) rowNow[entry.panel] += entry.box->maximumWidth();
  }
  // A panel is as wide as its faces or its title, whichever is wider.
  QHash<int, int> titles;
  for (auto it = rowNow.constBegin(); it != rowNow.constEnd(); ++it)
    titles[it.key()] = panels[it.key()].title->sizeHint().width();
  const int now = sizeHint().width();
  auto wantedWith = [&](const QHash<int, int>& rows) {
    int wanted = now;
    for (auto it = rowNow.constBegin(); it != rowNow.constEnd(); ++it) {
      const int title = titles.value(it.key());
      wanted += std::max(title, rows.value(it.key())) - std::max(title, it.value());
    }
    return wanted;
  };
  auto rowsAt = [&](const QList<int>& widths) {
    QHash<int, int> rows;
    for (qsizetype i = 0; i < faces.size(); ++i)
      if (faces[i].drawn) rows[faces[i].entry->panel] += widths[i];
    return rows;
  };
  QList<int> widths;
  for (const Face& face : std::as_const(faces)) widths << face.full;
  const int labelled = wantedWith(rowsAt(widths));
  labelledWidth = labelled;
  {
    // As the paddings close below, before any face loses its word.
    QList<int> closed;
    for (const Face& face : std::as_const(faces))
      closed << (face.entry->button->menu() ? face.tight : face.tight - 2 * (kSidePad - kLeastSidePad));
    leastLabelledWidth = wantedWith(rowsAt(closed));
  }
  tightFaces = labelled > width();
  // Whoever holds the room beside the row may give it back before the labels go, or
  // only as much as keeps every face on the row by its glyph.
  if (tightFaces) {
    QList<int> glyphs;
    for (const Face& face : std::as_const(faces)) glyphs << face.bare;
    emit RoomWanted(labelled - width(), std::max(0, wantedWith(rowsAt(glyphs)) - width()));
  }
  QList<bool> bare(faces.size(), false);
  QList<int> pads(faces.size(), kSidePad);
  if (tightFaces) {
    for (qsizetype i = 0; i < faces.size(); ++i) widths[i] = faces[i].tight;
    // Where even the labels do not fit, faces show their glyph alone, the label in their
    // tooltip: the fewest that make the row fit, those whose label takes most room
    // first, as a face narrower than its panel's title gains nothing.
    QHash<int, int> rows = rowsAt(widths);
    int wanted = wantedWith(rows);
    // Before any face loses its word, the faces close up: each gives the same share of
    // its side paddings, no more than the row lacks and never under kLeastSidePad a side,
    // which still sets one label off from the next. A face with a menu keeps its own, as
    // its arrow stands in the right one. A row that lacks more than the paddings give
    // stays closed up to the least while it drops words, so that each padding bought
    // back is a word kept; what the dropped words leave opens the paddings again below.
    const auto closedTo = [&](int pad) {
      QList<int> closer = widths;
      for (qsizetype i = 0; i < faces.size(); ++i)
        if (!faces[i].entry->button->menu() && !bare[i]) closer[i] = faces[i].tight - 2 * (kSidePad - pad);
      return closer;
    };
    const auto padTo = [&](int pad) {
      for (qsizetype i = 0; i < faces.size(); ++i)
        if (!faces[i].entry->button->menu()) pads[i] = bare[i] ? kSidePad : pad;
    };
    int pad = kSidePad;
    while (wanted > width() && pad > kLeastSidePad) {
      --pad;
      const QList<int> closer = closedTo(pad);
      const int closed = wantedWith(rowsAt(closer));
      if (closed > width() && pad > kLeastSidePad) continue;
      widths = closer;
      rows = rowsAt(widths);
      wanted = closed;
      padTo(pad);
    }
    while (wanted > width()) {
      qsizetype best = -1;
      int bestGain = 0;
      for (qsizetype i = 0; i < faces.size(); ++i) {
        if (!faces[i].drawn || bare[i] || faces[i].bare >= widths[i]) continue;
        const int panel = faces[i].entry->panel;
        const int title = titles.value(panel);
        const int row = rows.value(panel);
        const int gain = std::max(title, row) - std::max(title, row - (widths[i] - faces[i].bare));
        if (gain > 0 && gain >= bestGain) {
          best = i;
          bestGain = gain;
        }
      }
      if (best < 0) break;
      rows[faces[best].entry->panel] -= widths[best] - faces[best].bare;
      widths[best] = faces[best].bare;
      bare[best] = true;
      wanted -= bestGain;
    }
    // The glyph a face keeps is as wide as it ever is; the labels left give back the
    // paddings that the fewest words dropped leave room for, evenly as they closed.
    if (wanted <= width() && pad < kSidePad) {
      padTo(pad);
      for (int wider = pad + 1; wider <= kSidePad; ++wider) {
        const QList<int> opened = closedTo(wider);
        const int needs = wantedWith(rowsAt(opened));
        if (needs > width()) break;
        widths = opened;
        wanted = needs;
        padTo(wider);
      }
    }
    if (wanted > width()) {
      // Not even glyphs alone make the row fit: every face keeps its label, and the
      // panels past the row's end wait behind its » with theirs.
      std::fill(bare.begin(), bare.end(), false);
      std::fill(pads.begin(), pads.end(), kSidePad);
      for (qsizetype i = 0; i < faces.size(); ++i) widths[i] = faces[i].tight;
    }
  }
  bool changed = false;
  for (qsizetype i = 0; i < faces.size(); ++i) {
    const ToolRowButton& entry = *faces[i].entry;
    ShowBare(entry, bare[i]);
    ShowSidePad(entry, pads[i]);
    if (entry.box->maximumWidth() == widths[i]) continue;
    entry.button->setFixedWidth(widths[i]);
    entry.box->setFixedWidth(widths[i]);
    changed = true;
  }
  if (changed) LayOutPanelsNow(*this);
  // The row's wanted width was read before these faces changed; once it has laid them
  // out, a row that still runs short is fitted again from what it wants then.
  if (changed)
    QTimer::singleShot(0, this, [this] {
      if (Overflowing()) QueueFitFaces();
    });
}

void ToolRow::ShowSidePad(const ToolRowButton& entry, int pad) {
  QToolButton* face = entry.button;
  const QVariant now = face->property(kSidePadMark);
  if ((now.isValid() ? now.toInt() : kSidePad) == pad) return;
  face->setProperty(kSidePadMark, pad == kSidePad ? QVariant() : QVariant(QString::number(pad)));
  // A style sheet reads a property as it polishes: the face is polished again for it.
  face->style()->unpolish(face);
  face->style()->polish(face);
  face->update();
}

void ToolRow::ShowBare(const ToolRowButton& entry, bool bare) {
  QToolButton* face = entry.button;
  if ((face->toolButtonStyle() == Qt::ToolButtonIconOnly) == bare) return;
  face->setToolButtonStyle(bare ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
  // The glyph stays where the labelled faces beside it have theirs.
  if (auto* around = entry.box->layout()) around->setAlignment(face, bare ? Qt::AlignTop : Qt::Alignment());
  if (bare) {
    face->setFixedHeight(34);
    return;
  }
  face->setMinimumHeight(0);
  face->setMaximumHeight(QWIDGETSIZE_MAX);
}

void ToolRow::SetSpace(const QString& next) {
  if (next == space) return;
  space = next;
  ShowFor(subject);
}

void ToolRow::SetPageInMiddle(bool on) {
  pageInMiddle = on;
  ShowFor(subject);
}

void ToolRow::Draw(const ToolRowButton& entry, bool show) {
  if (entry.action) {
    entry.action->setVisible(show);
  } else if (entry.panel >= 0 && entry.box) {
    if (show) SizeWhenDrawn(entry);
    entry.box->setVisible(show);
    NotePanels();
    QueueFitFaces();
  }
}

void ToolRow::ListOnly(const QString& id, const QList<SubjectKind>& kinds) {
  ToolRowButton* entry = Find(id);
  if (!entry) return;
  entry->listOnly = kinds.isEmpty();
  entry->listOnlyKinds = kinds;
  entry->onList = false;
  Draw(*entry, FaceDrawn(*entry, subject));
}

void ToolRow::OnPanelListOnly(const QString& id, const QList<SubjectKind>& kinds) {
  ToolRowButton* entry = Find(id);
  if (!entry) return;
  entry->listOnly = kinds.isEmpty();
  entry->listOnlyKinds = kinds;
  entry->onList = true;
  const bool drawn = FaceDrawn(*entry, subject);
  Draw(*entry, drawn);
  if (!drawn && Listed(*entry, subject)) NoteApplies(*entry);
}

void ToolRow::NotePanels() {
  // One walk over the entries for every panel at once: the row notes its panels at every
  // entry it draws while it is built, hundreds of entries over dozens of panels.
  QList<bool> wanted(panels.size(), false);
  for (const ToolRowButton& entry : std::as_const(buttons)) {
    if (entry.panel < 0 || entry.panel >= wanted.size() || wanted[entry.panel] || !entry.button) continue;
    if (FaceDrawn(entry, subject)) wanted[entry.panel] = true;
  }
  for (int i = 0; i < panels.size(); ++i)
    if (panels[i].action->isVisible() != wanted[i]) panels[i].action->setVisible(wanted[i]);
  TidyRules();
}

void ToolRow::TidyRules() {
  QAction* pending = nullptr;
  bool seen = false;
  const QList<QAction*> all = actions();
  for (int i = 0; i < all.size(); ++i) {
    QAction* action = all[i];
    if (action->isSeparator()) {
      action->setVisible(false);
      if (i == all.size() - 1) break;
      if (seen) pending = action;
    } else if (action->isVisible()) {
      if (pending) pending->setVisible(true);
      pending = nullptr;
      seen = true;
    }
  }
}

Subject ToolRow::JudgedBy(const ToolRowButton& entry) const {
  // In a study's workspace a face or edge is the subject only as a pick on the result on
  // show: the study's own entries there (Solve, Report, the result's views) still answer
  // for the study, as they do with nothing picked, so they grey as the study does.
  const bool studySpace = space == QLatin1String("Strength") || space == QLatin1String("Thermal");
  const bool pick = subject.kind == SubjectKind::Face || subject.kind == SubjectKind::Edge;
  if (!studySpace || !pick || !HoldsStudy(entry.kinds) || (!entry.space.isEmpty() && entry.space != space))
    return subject;
  Subject study;
  study.kind = SubjectKind::StudyResult;
  study.space = space;
  return study;
}

void ToolRow::NoteApplies(const ToolRowButton& entry) {
  if (!entry.button) return;
  const QString notHere = WhyNotHereNow(entry);
  QString explanation;
  if (entry.ready) {
    const bool enabled = notHere.isEmpty();
    if (entry.button->isEnabled() != enabled) entry.button->setEnabled(enabled);
    explanation = notHere;
  } else {
    if (entry.button->isEnabled()) entry.button->setEnabled(false);
    explanation = notHere.isEmpty() ? entry.why : notHere;
  }
  Explain::For(entry.box, info, explanation);
}

QAction* ToolRow::AddRule() { return addSeparator(); }

// ---- Pressing ----

bool ToolRow::CanAct(const QString& id, QString& why) const {
  const ToolRowButton* entry = Find(id);
  if (!entry) {
    why = QStringLiteral("this row has no %1 button").arg(id);
    return false;
  }
  why = entry->ready ? QString() : entry->why;
  return entry->ready;
}

bool ToolRow::CanActHere(const QString& id, QString& why) const {
  const ToolRowButton* entry = Find(id);
  if (!entry) {
    why = QStringLiteral("this row has no %1 button").arg(id);
    return false;
  }
  const bool able = entry->ready && WhyNotHereNow(*entry).isEmpty();
  why = able ? QString() : WhyOff(*entry);
  return able;
}

bool ToolRow::CanPress(const QString& id, QString& why) const {
  const ToolRowButton* entry = Find(id);
  if (!entry || (!entry->button && !entry->item)) {
    why = QStringLiteral("this row has no %1 button").arg(id);
    return false;
  }
  const bool able = entry->item ? entry->item->isEnabled() : entry->button->isEnabled();
  why = able ? QString() : WhyOff(*entry);
  return able;
}

QString ToolRow::WhyOff(const ToolRowButton& entry) const {
  // A ready button is also off where it does not apply to what is selected in this
  // workspace; its own reason is empty then, and the one it does not apply for is said.
  if (!entry.why.isEmpty()) return entry.why;
  const QString notHere = WhyNotHereNow(entry);
  return notHere.isEmpty() ? QStringLiteral("%1 cannot act here now").arg(entry.id) : notHere;
}

bool ToolRow::Press(const QString& id, QString& why) {
  ToolRowButton* entry = Find(id);
  if (!entry || (!entry->button && !entry->item)) {
    why = QStringLiteral("this row has no %1 button").arg(id);
    return false;
  }
  if (entry->item) {
    if (!entry->item->isEnabled()) {
      why = WhyOff(*entry);
      return false;
    }
    entry->item->trigger();
    return true;
  }
  if (!entry->button->isEnabled()) {
    why = WhyOff(*entry);
    return false;
  }
  entry->button->click();
  return true;
}

bool ToolRow::PressView(const QString& id) {
  ToolRowButton* entry = Find(id);
  if (!entry || !entry->button) return false;
  entry->button->click();
  return true;
}

// ---- Noting ----

void ToolRow::Note(const QString& id, bool ready, const QString& why) {
  ToolRowButton* entry = Find(id);
  if (!entry) return;
  entry->ready = ready;
  entry->why = ready ? QString() : why;
  if (entry->item) {
    entry->item->setEnabled(ready);
    entry->item->setStatusTip(entry->why);
    entry->item->setToolTip(entry->why);
    NoteGroup(entry->group);
    return;
  }
  if (entry->button) entry->button->setEnabled(ready);
  if (entry->box) Explain::For(entry->box, info, entry->why);
  const bool isView = entry >= views.data() && entry < views.data() + views.size();
  if (!isView) NoteApplies(*entry);
  if (id == QLatin1String("Sketch on Face") && sketchOnFace && sketchOnFace->isEnabled() != ready) {
    sketchOnFace->setEnabled(ready);
    sketchOnFace->setToolTip(entry->why);
  }
}

void ToolRow::NoteGroup(const QString& groupId) {
  ToolRowButton* group = Find(groupId);
  if (!group || !group->button) return;
  bool ready = false;
  QStringList whys;
  for (const QString& memberId : std::as_const(group->members)) {
    const ToolRowButton* member = Find(memberId);
    if (!member) continue;
    if (member->ready) {
      ready = true;
    } else if (!member->why.isEmpty() && !whys.contains(member->why)) {
      whys << member->why;
    }
  }
  group = Find(groupId);
  group->ready = ready;
  group->why = ready ? QString() : whys.join(QStringLiteral("; "));
  group->button->setEnabled(ready);
  Explain::For(group->box, info, group->why);
  NoteApplies(*group);
}

void ToolRow::NoteMirrors() {
  // Notes may not add or remove entries, but walk by index all the same.
  for (qsizetype i = 0; i < buttons.size(); ++i) NoteMirror(i);
}

void ToolRow::NoteMirror(qsizetype index) {
  if (index < 0 || index >= buttons.size()) return;
  // A copy: noting can touch other entries of the list.
  const ToolRowButton entry = buttons[index];
  if (entry.sourceAction) {
    Note(entry.id, entry.sourceAction->isEnabled(), entry.sourceAction->statusTip());
  } else if (entry.sourceButton) {
    const QString own = entry.whyNot ? entry.whyNot() : QString();
    const bool ready = own.isEmpty() && entry.sourceButton->isEnabled();
    const QString shown = !own.isEmpty() ? own : (entry.sourceHolder ? entry.sourceHolder->toolTip() : QString());
    Note(entry.id, ready, shown);
    if (entry.button && entry.button->isCheckable() && entry.sourceButton->isCheckable() &&
        entry.button->isChecked() != entry.sourceButton->isChecked()) {
      const QSignalBlocker quiet(entry.button);
      entry.button->setChecked(entry.sourceButton->isChecked());
    }
    if (!entry.group.isEmpty() && entry.sourceButton->isCheckable()) NoteGroupLit(entry.group);
  }
}

void ToolRow::NoteGroupLit(const QString& groupId) {
  ToolRowButton* group = Find(groupId);
  if (!group || !group->button) return;
  bool on = false;
  for (const QString& id : std::as_const(group->members)) {
    const ToolRowButton* member = Find(id);
    if (member && member->sourceButton && member->sourceButton->isCheckable() && member->sourceButton->isChecked())
      on = true;
  }
  QToolButton* face = group->button;
  if (face->property(kToolOnMark).toBool() == on) return;
  face->setProperty(kToolOnMark, on);
  // A style sheet reads a property when the widget is polished.
  face->style()->unpolish(face);
  face->style()->polish(face);
  face->update();
}

void ToolRow::Watch(QObject* control) {
  if (control) control->installEventFilter(this);
}

void ToolRow::AnswerAlsoTo(QObject* control, QObject* source) {
  if (!control || !source) return;
  const QString handId = source->property("handId").toString();
  if (handId.isEmpty()) return;
  for (const ToolRowButton& entry : std::as_const(buttons)) {
    QObject* standsFor = entry.item ? static_cast<QObject*>(entry.item.data()) : entry.button;
    if (!standsFor || standsFor == control) continue;
    if (standsFor->property("handAlias").toStringList().contains(handId)) return;
  }
  QStringList aliases = control->property("handAlias").toStringList();
  if (!aliases.contains(handId)) aliases << handId;
  control->setProperty("handAlias", aliases);
}

void ToolRow::NoteFilter(const QString& filter) {
  for (const char* name : {"Vertex", "Edge", "Face", "Body"}) {
    ToolRowButton* entry = Find(QString::fromLatin1(name));
    if (!entry || !entry->button) continue;
    const bool on = filter == QLatin1String(name);
    if (entry->button->isChecked() != on) {
      const QSignalBlocker quiet(entry->button);
      entry->button->setChecked(on);
    }
  }
}

void ToolRow::NoteProjection(bool orthographic) {
  ToolRowButton* entry = Find(QStringLiteral("Persp"));
  if (!entry || !entry->button) return;
  const QString glyph = orthographic ? QStringLiteral("Ortho") : QStringLiteral("Persp");
  entry->button->setIcon(ToolGlyphs::Has(glyph) ? ToolGlyphs::Icon(glyph, 16) : ToolGlyphs::Blank(16));
  entry->button->setProperty("glyph", glyph);
}

void ToolRow::SetDisplayRows(const QList<QAction*>& rows) {
  ToolRowButton* entry = Find(QStringLiteral("Display"));
  if (!entry || !entry->button || !entry->button->menu()) return;
  QMenu* menu = entry->button->menu();
  menu->clear();
  for (QAction* row : rows) {
    if (row) {
      menu->addAction(row);
    } else {
      menu->addSeparator();
    }
  }
}

void ToolRow::SetChecked(const QString& id, bool on) {
  ToolRowButton* entry = Find(id);
  if (!entry || !entry->button || entry->item || !entry->button->isCheckable() || entry->button->isChecked() == on)
    return;
  const QSignalBlocker quiet(entry->button);
  entry->button->setChecked(on);
}

void ToolRow::SetMemberChecked(const QString& id, bool on) {
  ToolRowButton* entry = Find(id);
  if (!entry || !entry->item) return;
  const QSignalBlocker quiet(entry->item.data());
  entry->item->setCheckable(true);
  entry->item->setChecked(on);
}

void ToolRow::SetMemberTip(const QString& id, const QString& tip) {
  ToolRowButton* entry = Find(id);
  if (entry && entry->item && entry->ready) entry->item->setToolTip(tip);
}

void ToolRow::ClearGroup(const QString& groupId) {
  ToolRowButton* group = Find(groupId);
  if (!group) return;
  const QStringList gone = group->members;
  group->members.clear();
  group->current.clear();
  QMenu* menu = group->button ? group->button->menu() : nullptr;
  for (qsizetype i = buttons.size() - 1; i >= 0; --i) {
    if (!gone.contains(buttons[i].id)) continue;
    if (QAction* item = buttons[i].item) {
      item->deleteLater();
      if (menu) menu->removeAction(item);
    }
    buttons.removeAt(i);
  }
  // The entries after those taken out moved up: every place is worked out again.
  PlaceAll();
  NoteGroup(groupId);
}

// ---- Builders ----

QWidget* ToolRow::AddButton(const QString& id, const QString& why, const QList<SubjectKind>& kinds, bool checkable,
                            bool withMenu, const QString& label, bool sizeWhenDrawn) {
  const QString shown = label.isEmpty() ? id : label;
  // Made where it stays: moving a styled widget into its panel polishes it once more.
  const bool inPanel = currentPanel >= 0 && currentPanel < panels.size();
  auto* box = new QWidget(inPanel ? panels[currentPanel].row->parentWidget() : static_cast<QWidget*>(this));
  box->setObjectName(QStringLiteral("ToolBox%1").arg(CleanId(id)));
  box->setFocusPolicy(Qt::TabFocus);
  box->setAttribute(Qt::WA_StyledBackground, true);
  MarkForToolRowSheet(box, kToolBoxMark);
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  boxLayout->setSpacing(0);

  auto* face = new QToolButton(box);
  face->setObjectName(QStringLiteral("Tool%1").arg(CleanId(id)));
  HandId(face, ToolRowHandId(id));
  face->setText(shown);
  MarkForToolRowSheet(face, kToolFaceMark);
  face->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  face->setIconSize(QSize(20, 20));
  face->setIcon(GlyphFor(shown, id));
  box->setProperty("toolRowGlyph", !GlyphNameFor(shown, id).isEmpty());
  connect(face, &QToolButton::pressed, this, [this, face] { emit FacePressed(face); });
  new StaleHover(face);

  boxLayout->addWidget(face);
  // Asked for, a plain face in a panel is sized when first drawn (SizeWhenDrawn); one with
  // a menu is sized now, before the menu's arrow would count in its hint.
  if (!sizeWhenDrawn || withMenu || !inPanel) SizeFace(box, face, shown, withMenu);

  if (checkable) {
    face->setCheckable(true);
    connect(face, &QToolButton::toggled, this, [this, id](bool on) { emit Toggled(id, on); });
  } else {
    connect(face, &QToolButton::clicked, this, [this, id] { emit Chose(id); });
  }

  ToolRowButton entry;
  entry.id = id;
  entry.label = shown;
  entry.box = box;
  entry.button = face;
  entry.ready = why.isEmpty();
  entry.why = why;
  entry.kinds = kinds;
  if (inPanel) {
    panels[currentPanel].row->addWidget(box);
    entry.panel = currentPanel;
  } else {
    entry.action = addWidget(box);
  }
  NotePlace(entry.id);
  buttons.append(entry);
  face->setEnabled(why.isEmpty());
  Explain::For(box, info, why);
  new FaceTip(box, face, shown);
  return box;
}

void ToolRow::SizeFace(QWidget* box, QToolButton* face, const QString& shown, bool withMenu) {
  face->ensurePolished();
  QFont font = face->font();
  font.setPixelSize(11);
  const int advance = QFontMetrics(font).horizontalAdvance(shown);
  const int width = std::max(advance + 14, face->sizeHint().width()) + (withMenu ? 16 : 0);
  // The label and its side paddings alone, for a row that has to be tight.
  const int tight = std::min(width, std::max(advance, face->iconSize().width()) + 14 + (withMenu ? 16 : 0));
  box->setProperty("toolRowFullWidth", width);
  box->setProperty("toolRowTightWidth", tight);
  // The glyph and the paddings alone, for a face that has a glyph of its own.
  if (box->property("toolRowGlyph").toBool())
    box->setProperty("toolRowBareWidth", std::min(tight, face->iconSize().width() + 14 + (withMenu ? 16 : 0)));
  face->setFixedWidth(width);
  box->setFixedWidth(width);
}

void ToolRow::SizeWhenDrawn(const ToolRowButton& entry) {
  // Working out a face's width polishes it: the faces of workspaces not shown, most of the
  // row in most windows, are left unpolished until they are drawn.
  if (entry.button && entry.box && entry.box->maximumWidth() == QWIDGETSIZE_MAX)
    SizeFace(entry.box, entry.button, entry.label, false);
}

void ToolRow::AddCommand(const QString& id, const QString& why, const QList<SubjectKind>& kinds,
                         const QString& space, const QString& label) {
  if (Find(id)) return;
  const QString shown = label.isEmpty() ? id.mid(id.lastIndexOf(QLatin1Char('/')) + 1) : label;
  AddButton(id, why, kinds, false, false, shown, true);
  ToolRowButton* entry = Find(id);
  entry->space = space;
  Draw(*entry, FaceDrawn(*entry, subject));
}

void ToolRow::AddToggle(const QString& id, const QList<SubjectKind>& kinds, bool checked) {
  if (Find(id)) return;
  AddButton(id, QString(), kinds, true, false, id, true);
  ToolRowButton* entry = Find(id);
  {
    const QSignalBlocker quiet(entry->button);
    entry->button->setChecked(checked);
  }
  Draw(*entry, FaceDrawn(*entry, subject));
}

void ToolRow::AddGroup(const QString& id, const QList<SubjectKind>& kinds, bool split, const QString& label) {
  if (Find(id)) return;
  AddButton(id, QString(), kinds, false, true, label);
  ToolRowButton* entry = Find(id);
  entry->split = split;
  QToolButton* face = entry->button;
  auto* menu = new QMenu(face);
  menu->setToolTipsVisible(true);
  face->setMenu(menu);
  face->setPopupMode(split ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
  // A group's face never announces itself: it acts through its members.
  disconnect(face, &QToolButton::clicked, this, nullptr);
  HandId(face, QStringLiteral("tool-row.%1").arg(ModelHand::Slug(id)));
  connect(face, &QToolButton::clicked, this, [this, id] { GroupClicked(id); });
  Draw(*entry, FaceDrawn(*entry, subject));
}

QAction* ToolRow::AddMember(const QString& group, const QString& member, const QString& label) {
  ToolRowButton* groupEntry = Find(group);
  if (!groupEntry || !groupEntry->button || !groupEntry->button->menu() || Find(member)) return nullptr;
  QMenu* menu = groupEntry->button->menu();
  auto* action = new QAction(label, menu);
  menu->addAction(action);
  action->setProperty("stripFace", QVariant::fromValue<QObject*>(groupEntry->button));
  HandId(action, ToolRowHandId(member));
  if (ToolGlyphs::Has(label)) action->setIcon(ToolGlyphs::Icon(label, 20));

  ToolRowButton entry;
  entry.id = member;
  entry.label = label;
  entry.box = groupEntry->box;
  entry.ready = true;
  entry.kinds = groupEntry->kinds;
  entry.space = groupEntry->space;
  entry.item = action;
  entry.group = group;
  groupEntry->members << member;
  if (groupEntry->split && groupEntry->current.isEmpty()) {
    groupEntry->current = member;
    if (ToolGlyphs::Has(label)) groupEntry->button->setIcon(ToolGlyphs::Icon(label, 20));
  }
  NotePlace(entry.id);
  buttons.append(entry);
  connect(action, &QAction::triggered, this, [this, group, member] { MemberChosen(group, member); });
  NoteGroup(group);
  return action;
}

void ToolRow::AddPlainInGroup(const QString& group, const QString& member, const QString& label, bool checkable) {
  QAction* action = AddMember(group, member, label);
  if (action && checkable) action->setCheckable(true);
}

void ToolRow::AddGreyedInGroup(const QString& group, const QString& member, const QString& label,
                               const QString& why) {
  if (AddMember(group, member, label)) Note(member, false, why);
}

void ToolRow::MirrorAction(const QString& id, const QString& label, QAction* source, const QList<SubjectKind>& kinds,
                           const QString& space) {
  if (!source || Find(id)) return;
  AddButton(id, QString(), kinds, false, false, label, true);
  ToolRowButton* entry = Find(id);
  entry->space = space;
  entry->sourceAction = source;
  QToolButton* face = entry->button;
  face->setProperty("handMirrors", source->property("handId"));
  disconnect(face, &QToolButton::clicked, this, nullptr);
  connect(face, &QToolButton::clicked, source, [guarded = QPointer<QAction>(source)] {
    if (guarded) guarded->trigger();
  });
  source->setProperty("stripFace", QVariant::fromValue<QObject*>(face));
  // A face named shorter than its entry ("Results" for "Open Stress Results...") said only
  // its name, and was read as the result just solved: it carries the entry's own tip.
  const QString tip = source->toolTip();
  if (tip != QString(source->text()).remove(QLatin1Char('&')).remove(QStringLiteral("...")) && !tip.isEmpty())
    if (auto* faceTip = static_cast<FaceTip*>(entry->box->findChild<QObject*>(QStringLiteral("FaceTip"),
                                                                               Qt::FindDirectChildrenOnly)))
      faceTip->SetLabel(QStringLiteral("%1\n%2").arg(label, tip));
  Draw(*entry, FaceDrawn(*entry, subject));
  connect(source, &QAction::changed, this, [this] { QueueMirrorRefresh(); });
  NoteMirror(places.value(id, -1));
}

void ToolRow::MirrorButton(const QString& id, const QString& label, QAbstractButton* source, QWidget* holder,
                           const QList<SubjectKind>& kinds, const QString& space) {
  if (!source || Find(id)) return;
  AddButton(id, QString(), kinds, source->isCheckable(), false, label, true);
  ToolRowButton* entry = Find(id);
  entry->space = space;
  BindMirror(id, source, holder);
}

void ToolRow::MirrorButtonLater(const QString& id, const QString& label, const QList<SubjectKind>& kinds,
                                const QString& space, const std::function<void()>& reach) {
  if (Find(id)) return;
  AddButton(id, QString(), kinds, false, false, label, true);
  ToolRowButton* entry = Find(id);
  entry->space = space;
  QToolButton* face = entry->button;
  disconnect(face, &QToolButton::clicked, this, nullptr);
  // Pressed before its button is there, the face has it made first, then presses it.
  connect(face, &QToolButton::clicked, this, [this, id, reach] {
    if (reach) reach();
    const ToolRowButton* bound = Find(id);
    if (bound && bound->sourceButton) bound->sourceButton->click();
  });
  Draw(*entry, FaceDrawn(*entry, subject));
}

void ToolRow::BindMirror(const QString& id, QAbstractButton* source, QWidget* holder) {
  // Only a face made already: one still waiting to be made mirrors its button when made.
  const auto at = places.constFind(id);
  if (at == places.cend() || *at < 0 || !source) return;
  ToolRowButton* entry = &buttons[*at];
  if (!entry->button || entry->sourceButton) return;
  entry->sourceButton = source;
  entry->sourceHolder = holder;
  QToolButton* face = entry->button;
  face->setCheckable(source->isCheckable());
  face->setProperty("handMirrors", source->property("handId"));
  AnswerAlsoTo(face, source);
  disconnect(face, &QToolButton::clicked, this, nullptr);
  disconnect(face, &QToolButton::toggled, this, nullptr);
  connect(face, &QToolButton::clicked, source, [face, guarded = QPointer<QAbstractButton>(source)] {
    if (!guarded) return;
    guarded->click();
    // The face shows the source's state, not its own click.
    if (face->isCheckable() && guarded->isCheckable() && face->isChecked() != guarded->isChecked()) {
      const QSignalBlocker quiet(face);
      face->setChecked(guarded->isChecked());
    }
  });
  Draw(*entry, FaceDrawn(*entry, subject));
  Watch(source);
  Watch(holder);
  NoteMirror(places.value(id, -1));
}

bool ToolRow::BindMemberMirror(const QString& member, QAbstractButton* source, QWidget* holder, bool direct) {
  ToolRowButton* entry = Find(member);
  if (!entry || !entry->item || entry->sourceButton || !source) return false;
  QAction* action = entry->item;
  entry->sourceButton = source;
  entry->sourceHolder = holder;
  if (direct) {
    action->setProperty("handMirrors", source->property("handId"));
    AnswerAlsoTo(action, source);
    connect(action, &QAction::triggered, source, [guarded = QPointer<QAbstractButton>(source)] {
      if (guarded) guarded->click();
    });
  } else {
    AnswerAlsoTo(action, source);
    // The member choice stops at a live source, so the announcement is made here, for
    // as long as the source lives; after that the member choice makes it.
    connect(action, &QAction::triggered, source, [this, member] { emit Chose(member); });
  }
  return true;
}

void ToolRow::MirrorButtonInGroup(const QString& group, const QString& member, const QString& label,
                                  QAbstractButton* source, QWidget* holder, const std::function<QString()>& whyNot,
                                  bool direct) {
  if (!source) return;
  QAction* action = AddMember(group, member, label);
  if (action) {
    if (ToolRowButton* entry = Find(member)) entry->whyNot = whyNot;
    BindMemberMirror(member, source, holder, direct);
  }
  Watch(source);
  Watch(holder);
  // A row built again finds its members in place: every mirror then reads its source
  // afresh, since sources may have changed while the row was not listening.
  if (action)
    NoteMirror(places.value(member, -1));
  else
    NoteMirrors();
}

void ToolRow::BeginPanel(const QString& name) {
  for (int i = 0; i < panels.size(); ++i) {
    if (panels[i].name == name) {
      currentPanel = i;
      return;
    }
  }
  Panel panel;
  panel.name = name;
  if (!panels.isEmpty()) panel.separator = addSeparator();
  // Made without a parent and put on the row while still empty: the row takes a widget
  // out of its window before it places it, which walks the window's whole focus chain,
  // and a move polishes every widget inside once more.
  panel.widget = new QWidget;
  panel.widget->setObjectName(QStringLiteral("Panel.%1").arg(name));
  panel.action = addWidget(panel.widget);
  auto* column = new QVBoxLayout(panel.widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* rowWidget = new QWidget(panel.widget);
  rowWidget->setFixedHeight(52);
  panel.row = new QHBoxLayout(rowWidget);
  panel.row->setContentsMargins(0, 0, 0, 0);
  panel.row->setSpacing(0);
  column->addWidget(rowWidget, 0, Qt::AlignHCenter);

  panel.title = new QToolButton(panel.widget);
  panel.title->setObjectName(QStringLiteral("PanelTitle.%1").arg(name));
  panel.title->setText(name + QStringLiteral(" \u25BE"));
  panel.title->setToolButtonStyle(Qt::ToolButtonTextOnly);
  panel.title->setFixedHeight(16);
  MarkForToolRowSheet(panel.title, kPanelTitleMark);
  panel.title->setToolTip(QStringLiteral("All %1 commands").arg(name.left(1) + name.mid(1).toLower()));
  HandId(panel.title, QStringLiteral("tool-row.panel.%1").arg(ModelHand::Slug(name)));
  auto* menu = new QMenu(panel.title);
  menu->setToolTipsVisible(true);
  panel.title->setMenu(menu);
  panel.title->setPopupMode(QToolButton::InstantPopup);
  const int index = int(panels.size());
  connect(menu, &QMenu::aboutToShow, this, [this, index] { FillPanelList(index); });
  column->addWidget(panel.title, 0, Qt::AlignHCenter);

  panel.action->setVisible(false);
  panels.append(panel);
  currentPanel = index;
}

void ToolRow::FillPanelList(int index) {
  if (index < 0 || index >= panels.size()) return;
  QMenu* menu = panels[index].title->menu();
  ClearList(menu);
  ListPanel(menu, index, QStringLiteral("tool-row.panel.%1").arg(ModelHand::Slug(panels[index].name)));
}

void ToolRow::ClearList(QMenu* menu) {
  // A group's member entries are the group's own, lent to the list.
  for (QAction* action : menu->actions()) {
    menu->removeAction(action);
    if (action->parent() == menu) action->deleteLater();
  }
}

void ToolRow::ListPanel(QMenu* menu, int index, const QString& hand) {
  bool listed = false;
  bool lastWasGroup = false;
  for (const ToolRowButton& entry : std::as_const(buttons)) {
    if (entry.panel != index || !entry.button || !Listed(entry, subject)) continue;
    if (QMenu* groupMenu = entry.button->menu()) {
      if (groupMenu->actions().isEmpty()) continue;
      if (listed) menu->addSeparator();
      menu->addActions(groupMenu->actions());
      listed = lastWasGroup = true;
      continue;
    }
    if (lastWasGroup) menu->addSeparator();
    ListEntry(menu, entry, hand);
    listed = true;
    lastWasGroup = false;
  }
}

void ToolRow::ListEntry(QMenu* menu, const ToolRowButton& entry, const QString& hand) {
  auto* action = new QAction(entry.label, menu);
  const bool enabled = entry.button->isEnabled();
  action->setEnabled(enabled);
  action->setCheckable(entry.button->isCheckable());
  action->setChecked(entry.button->isChecked());
  // A tool greyed by what is selected has no reason of its own: the list says the one
  // its face's box shows, else an entry reached here, where the row has no room for the
  // face, would be greyed with no word.
  const QString why = enabled ? QString() : WhyOff(entry);
  action->setToolTip(why);
  action->setStatusTip(why);
  if (ToolGlyphs::Has(entry.label)) action->setIcon(ToolGlyphs::Icon(entry.label, 20));
  HandId(action, QStringLiteral("%1.%2").arg(hand, ModelHand::Slug(entry.id)));
  connect(action, &QAction::triggered, this, [face = QPointer<QToolButton>(entry.button)] {
    if (face && face->isEnabled()) face->click();
  });
  menu->addAction(action);
}

void ToolRow::GroupClicked(const QString& groupId) {
  const ToolRowButton* group = Find(groupId);
  if (!group) return;
  const ToolRowButton* member = group->current.isEmpty() ? nullptr : Find(group->current);
  if (member && member->item && member->item->isEnabled()) {
    member->item->trigger();
  } else if (group->button) {
    group->button->showMenu();
  }
}

void ToolRow::MemberChosen(const QString& groupId, const QString& memberId) {
  ToolRowButton* group = Find(groupId);
  const ToolRowButton* member = Find(memberId);
  if (!group || !member) return;
  emit FacePressed(group->button);
  group = Find(groupId);
  if (group->split) {
    group->current = memberId;
    if (ToolGlyphs::Has(member->label)) group->button->setIcon(ToolGlyphs::Icon(member->label, 20));
  }
  if (member->sourceButton || member->sourceAction) return;
  emit Chose(memberId);
}

void ToolRow::QueueMirrorRefresh() {
  if (mirrorsPending) return;
  mirrorsPending = true;
  QTimer::singleShot(0, this, [this] {
    mirrorsPending = false;
    NoteMirrors();
    emit MirrorsChanged();
  });
}

bool ToolRow::eventFilter(QObject* watched, QEvent* event) {
  if (!event || event->type() == QEvent::EnabledChange || event->type() == QEvent::ToolTipChange) {
    QueueMirrorRefresh();
  }
  return watched ? QToolBar::eventFilter(watched, event) : false;
}

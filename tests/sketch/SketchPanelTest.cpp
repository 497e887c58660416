/*
 * Checks what the sketch panel shows and asks for, given a snapshot of the window's state. Most
 * tests build a Showing with the helpers below, hand it to Show and then read texts, tooltips,
 * styles and enabled states from child widgets found by object name. Others click or type and
 * watch the panel's signals, whose lengths stay in millimetres whatever unit system is on screen.
 * The unit system is shared by the process, so it is put back around each test. Many expected
 * sentences are compared word for word, so a change of wording in the panel needs the same change
 * here.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "common/Figures.h"
#include "common/Preferences.h"
#include "sketch/SketchPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <limits>

namespace {

using Showing = SketchPanel::Showing;

// A sketch on XY with three lines, a circle and an arc: ids 1-3 lines, 4 circle, 5 arc.
Showing OpenOnPlane() {
  // The counts, labels and picks are given beside the document, and the panel shows them as given:
  // a row below says 3 constraints with none in the list. A test that changes the drawing has to
  // change these fields to match.
  Showing s;
  s.open = true;
  s.name = QStringLiteral("Bracket");
  // A project folder is set because saving and padding a sketch on a plane are refused without
  // one.
  s.projectFolder = QStringLiteral("/tmp/project");
  s.doc.AddLine({0, 0}, {10, 0});
  s.doc.AddLine({10, 0}, {10, 10});
  s.doc.AddLine({0, 5}, {5, 9});
  s.doc.AddCircle({20, 20}, 4, false);
  s.doc.AddArc({30, 0}, 3, 0, 90);
  s.entityCount = 5;
  s.entityLabels = {{1, "Line1"}, {2, "Line2"}, {3, "Line3"}, {4, "Circle1"}, {5, "Arc1"}};
  return s;
}

// Serves for a vertex too: the label's wording alone decides whether the panel speaks of a face
// centre or a vertex.
Showing OnFace(const QString& label) {
  Showing s = OpenOnPlane();
  s.onFace = true;
  s.placeLabel = label;
  // These three figures are exact as floats, so they print as 1.5, -2.25 and 12 without stray
  // digits.
  s.doc.frame.originMm = Vec3{1.5f, -2.25f, 12.0f};
  return s;
}

// Gives an answered solve on a plane. With stale set, the figures are those of an earlier solve
// and the drawing has changed since.
Showing Solved(int dof, bool stale) {
  Showing s = OpenOnPlane();
  s.solution.answered = true;
  s.solution.dof = dof;
  s.solution.said = QStringLiteral("solved in 3 ms");
  s.solutionStale = stale;
  return s;
}

// Finds a child by type and object name and ends the run when there is none, so callers use the
// result without checking for null. A widget of the right name but another type counts as not
// found.
template <typename T>
T* Named(SketchPanel& panel, const QString& name) {
  T* found = panel.findChild<T*>(name);
  if (!found) qFatal("no %s", qPrintable(name));
  return found;
}

QString Text(SketchPanel& panel, const QString& name) {
  return Named<QLabel>(panel, name)->text();
}

// The counts line as it is shown: each word kept with its number by no-break spaces.
QString CountsKeptTogether(QString line) {
  // Matches exactly two spaces between two visible characters. In "Geometry  5    Constraints  0"
  // the gap of four does not match, because a third space follows the second, so the line can
  // still wrap there. The lookahead leaves the next character free to begin another match.
  static const QRegularExpression pair(QStringLiteral("(\\S)  (?=\\S)"));
  return line.replace(pair, QStringLiteral("\\1\u00A0\u00A0"));
}

// The heading carries no object name, so it is told apart by its style sheet. Callers use the
// result directly, so a new style for the heading in the panel has to be copied here.
QLabel* Heading(SketchPanel& panel) {
  for (QLabel* label : panel.findChildren<QLabel*>()) {
    if (label->objectName().isEmpty() &&
        label->styleSheet() == QLatin1String("font-size: 13px; font-weight: 600;"))
      return label;
  }
  return nullptr;
}

// A constraint without a figure; hasValue keeps its default.
SketchConstraint Made(const char* name, const char* kind, std::vector<SketchRef> refs) {
  SketchConstraint c;
  c.name = name;
  c.kind = kind;
  c.refs = std::move(refs);
  return c;
}

SketchConstraint Valued(const char* name, const char* kind, double value, bool degrees) {
  SketchConstraint c = Made(name, kind, {{1, SketchAt::Whole}});
  c.hasValue = true;
  c.value = value;
  c.degrees = degrees;
  return c;
}

// Types text over the number in the box and ends the edit, as a person does.
void SketchPanelType(QDoubleSpinBox* box, const QString& text) {
  // The box may be off in the state being shown, and a disabled widget takes no key presses.
  // Switching it on here means this helper says nothing about when the panel itself allows typing.
  box->setEnabled(true);
  box->selectAll();
  QTest::keyClicks(box, text);
  // Makes the box take the typed text as its value at once, without waiting for it to lose focus.
  box->interpretText();
}

}  // namespace

Q_DECLARE_METATYPE(SketchPanel::Showing)

class SketchPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test and each row of a table. ConstraintValues writes this shared setting
  // directly, so no row may rely on what the one before left.
  void init() { Figures::Now() = Figures::Setting(); }
  // Also runs after a test that a failed comparison ended early, so its units do not go on to
  // later ones.
  void cleanup() { Figures::Now() = Figures::Setting(); }

  // ---- Read-outs ----

  void ReadOuts_data() {
    // Rows stream their values in the order of these columns, and the fetches in ReadOuts go by
    // the names given here.
    QTest::addColumn<Showing>("showing");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("zero");
    QTest::addColumn<QString>("zeroReason");
    QTest::addColumn<QString>("dof");
    QTest::addColumn<QString>("dofStyle");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("saysStyle");
    QTest::addColumn<QString>("saysReason");
    QTest::addColumn<QString>("solver");
    QTest::addColumn<QString>("solverTip");

    // Muted goes with figures that are absent or out of date, red with an over-defined sketch,
    // light with the remaining states, a failed solve included.
    const QString muted = "color: #8a8f98; font-size: 18px; font-weight: 500;";
    const QString light = "color: #c0c0c0; font-size: 18px; font-weight: 500;";
    const QString red = "color: #ef3535; font-size: 18px; font-weight: 500;";
    const QString state = "Geometry  5    Constraints  0    Selected  0";
    const QString planeZero = "Origin  part origin, 0, 0, 0 mm";
    const QString planeReason = "a sketch on a principal plane stands on the part's own origin";

    QTest::newRow("closed") << Showing() << "No sketch open"
                            << "No sketch is being edited"
                            << ""
                            << ""
                            << "-" << muted << "No sketch open"
                            << ""
                            << ""
                            << ""
                            << "";
    // Without a name the heading starts with "Sketch", and "No geometry" takes the place of "Not
    // solved".
    Showing bare;
    bare.open = true;
    QTest::newRow("open, nothing drawn, no name") << bare << "Sketch  on XY"
                                                  << "Geometry  0    Constraints  0    Selected  0"
                                                  << planeZero << planeReason << "-" << muted << "No geometry"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "";
    Showing notSolved = OpenOnPlane();
    // Only the Showing's plane is changed, not the document's, and the heading follows the
    // Showing.
    notSolved.plane = SketchPlane::YZ;
    notSolved.picked = {1, 4};
    notSolved.constraintCount = 3;
    QTest::newRow("on a plane, not solved") << notSolved << "Bracket  on YZ"
                                            << "Geometry  5    Constraints  3    Selected  2" << planeZero
                                            << planeReason << "-" << muted << "Not solved"
                                            << ""
                                            << "Solve sends the drawing to the kernel"
                                            << ""
                                            << "";
    QTest::newRow("on a face") << OnFace("Face 3 (plane)") << "Bracket  on Face 3 (plane)" << state
                               << "Origin  face centre, 1.5, -2.25, 12 mm"
                               << "part.sketch { how: \"open\" } answered with this face's centre of mass as "
                                  "the canvas origin. Typed figures "
                                  "are measured from it, not the part's corner"
                               << "-" << muted << "Not solved"
                               << ""
                               << "Solve sends the drawing to the kernel"
                               << ""
                               << "";
    // Same state as the row above but for the label. The word Vertex changes both the read-out and
    // its reason.
    QTest::newRow("through a vertex")
        << OnFace("Vertex 7") << "Bracket  on Vertex 7" << state << "Origin  vertex, 1.5, -2.25, 12 mm"
        << "The sketch lies on XY through the picked vertex. Its coordinates are this drawing's origin."
        << "-" << muted << "Not solved"
        << ""
        << "Solve sends the drawing to the kernel"
        << ""
        << "";
    // Both a running solve and an old failure are set. The running one is shown, and the failure
    // text stays away until it ends.
    Showing solving = OpenOnPlane();
    solving.solving = true;
    solving.solverSaid = "solver broke";
    QTest::newRow("solving wins over a failure")
        << solving << "Bracket  on XY" << state << planeZero << planeReason << "..." << light << "Solving..."
        << ""
        << ""
        << ""
        << "";
    // Text from the solver without an answered solution means a failure. The sentence loses its
    // JSON part and the colon before it, leaving "sketch refused."
    Showing failed = OpenOnPlane();
    failed.solverSaid = "sketch refused: [{&quot;id&quot;: 3}]";
    QTest::newRow("a failure") << failed << "Bracket  on XY" << state << planeZero << planeReason << "-"
                               << light << "Solve failed"
                               << ""
                               << ""
                               << "sketch refused."
                               << "";
    // The last count stays readable but turns muted, and the reason tells the user to solve again.
    QTest::newRow("stale, dof 1") << Solved(1, true) << "Bracket  on XY" << state << planeZero << planeReason
                                  << "1" << muted << "1 degrees of freedom at the last solve"
                                  << "color: #8a8f98; font-weight: 500;"
                                  << "Drawn on since; Solve again for the current count"
                                  << ""
                                  << "solved in 3 ms";
    // No degrees of freedom are left, yet the conflicts decide the verdict. The solver label drops
    // the first line of what was said and adds the lists of names, while its tooltip keeps the
    // first line as well.
    Showing over = Solved(0, false);
    over.solution.said = "solved\nsecond line";
    over.solution.conflicting = QStringList{"c1", "c2"};
    over.solution.partiallyRedundant = QStringList{"c4"};
    QTest::newRow("over defined") << over << "Bracket  on XY" << state << planeZero << planeReason << "0"
                                  << red << "Over-defined"
                                  << "color: #ef3535; font-weight: 500;"
                                  << ""
                                  << "second line\nconflicting: c1, c2\npartly redundant: c4"
                                  << "solved\nsecond line\nconflicting: c1, c2\npartly redundant: c4";
    // The verdict comes from fullyConstrained, set here in addition to a count of 0.
    Showing fully = Solved(0, false);
    fully.solution.fullyConstrained = true;
    QTest::newRow("fully defined") << fully << "Bracket  on XY" << state << planeZero << planeReason << "0"
                                   << light << "Fully defined"
                                   << "color: #c0c0c0; font-weight: 500;"
                                   << ""
                                   << ""
                                   << "solved in 3 ms";
    QTest::newRow("under, dof 1") << Solved(1, false) << "Bracket  on XY" << state << planeZero << planeReason
                                  << "1" << light << "Under-defined: 1 degree of freedom"
                                  << "color: #c0c0c0; font-weight: 500;"
                                  << ""
                                  << ""
                                  << "solved in 3 ms";
    // A partly redundant constraint is reported in the solver line but does not make the sketch
    // over-defined: the colour stays light and the count is still told.
    Showing partly = Solved(2, false);
    partly.solution.partiallyRedundant = QStringList{"c9"};
    QTest::newRow("partly redundant only") << partly << "Bracket  on XY" << state << planeZero << planeReason
                                           << "2" << light << "Under-defined: 2 degrees of freedom"
                                           << "color: #c0c0c0; font-weight: 500;"
                                           << ""
                                           << "partly redundant: c9"
                                           << "solved in 3 ms\npartly redundant: c9";
  }

  // Shows each row on a new panel, so nothing depends on what was shown earlier.
  void ReadOuts() {
    QFETCH(Showing, showing);
    QFETCH(QString, heading);
    QFETCH(QString, state);
    QFETCH(QString, zero);
    QFETCH(QString, zeroReason);
    QFETCH(QString, dof);
    QFETCH(QString, dofStyle);
    QFETCH(QString, says);
    QFETCH(QString, saysStyle);
    QFETCH(QString, saysReason);
    QFETCH(QString, solver);
    QFETCH(QString, solverTip);
    SketchPanel panel(nullptr);
    panel.Show(showing);
    QCOMPARE(Heading(panel)->text(), heading);
    // The table is written with ordinary spaces; an open sketch's line is converted before
    // comparing, because the panel joins each word to its number with no-break spaces.
    QCOMPARE(Text(panel, "SketchState"), showing.open ? CountsKeptTogether(state) : state);
    QCOMPARE(Text(panel, "SketchZero"), zero);
    // isHidden tells whether the widget itself was hidden. The panel is never put on screen here,
    // so isVisible would be false for each child and prove nothing.
    QCOMPARE(Named<QLabel>(panel, "SketchZero")->isHidden(), !showing.open);
    QCOMPARE(Named<QLabel>(panel, "SketchZero")->toolTip(), zeroReason);
    QCOMPARE(Text(panel, "SketchDof"), dof);
    QCOMPARE(Named<QLabel>(panel, "SketchDof")->styleSheet(), dofStyle);
    // The bare number stays hidden in each of these states; the sentence beside it is what the
    // user reads.
    QVERIFY(Named<QLabel>(panel, "SketchDof")->isHidden());
    QCOMPARE(Text(panel, "SketchDofSays"), says);
    QCOMPARE(Named<QLabel>(panel, "SketchDofSays")->styleSheet(), saysStyle);
    QCOMPARE(Named<QLabel>(panel, "SketchDofSays")->toolTip(), saysReason);
    QCOMPARE(Text(panel, "SketchSolverSaid"), solver);
    QCOMPARE(Named<QLabel>(panel, "SketchSolverSaid")->toolTip(), solverTip);
    // The colour depends on where the text comes from: muted for remarks on an answered solve,
    // light for a failure.
    if (!solver.isEmpty())
      QCOMPARE(Named<QLabel>(panel, "SketchSolverSaid")->styleSheet(),
               QString(showing.solution.answered ? "color: #8a8f98;" : "color: #c0c0c0;"));
  }

  void SnapReason_data() {
    QTest::addColumn<double>("snap");
    QTest::addColumn<QString>("reason");
    QTest::newRow("none") << 0.0 << "Points land on a no grid unless they meet something first";
    QTest::newRow("a step") << 2.5 << "Points land on a 2.5 mm grid unless they meet something first";
    // Six significant digits are kept, so 1.23456789 becomes 1.23457.
    QTest::newRow("six digits") << 1.23456789
                                << "Points land on a 1.23457 mm grid unless they meet something first";
  }

  void SnapReason() {
    QFETCH(double, snap);
    QFETCH(QString, reason);
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    s.snapMm = snap;
    panel.Show(s);
    // The sentence about the grid sits on the counts line as its tooltip.
    QCOMPARE(Named<QLabel>(panel, "SketchState")->toolTip(), reason);
  }

  // Goes through the two lines at the foot of the panel: what became of the last feature and which
  // files the last save wrote.
  void FeatureAndWroteLines() {
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    // Both a success and a refusal are given, and the refusal is the one shown. Once featureSaid
    // is cleared below, the success comes back.
    s.featureMade = "Made Pad1.";
    s.featureSaid = "pad refused: {\"why\": 1}";
    s.savedSketchPath = "/p/Bracket.sketch.json";
    s.savedStepPath = "/p/Bracket.sketch.step";
    // A volume of 0 is a measurement and is reported; a negative one, used below, means there is
    // none to tell.
    s.solidVolumeMm3 = 0;
    panel.Show(s);
    QCOMPARE(Text(panel, "SketchFeatureSaid"), QString("pad refused."));
    QCOMPARE(
        Text(panel, "SketchWrote"),
        QString("wrote /p/Bracket.sketch.json and /p/Bracket.sketch.step, measured off the file at 0 mm3"));
    s.featureSaid.clear();
    s.savedStepPath.clear();
    s.solidVolumeMm3 = -1;
    panel.Show(s);
    QCOMPARE(Text(panel, "SketchFeatureSaid"), QString("Made Pad1."));
    QCOMPARE(Text(panel, "SketchWrote"), QString("wrote /p/Bracket.sketch.json"));
    // Closing keeps the files of the last save named.
    Showing closed;
    closed.savedSketchPath = "/p/Bracket.sketch.json";
    closed.featureRunning = true;
    panel.Show(closed);
    QCOMPARE(Text(panel, "SketchWrote"), QString("wrote /p/Bracket.sketch.json"));
    QCOMPARE(Text(panel, "SketchFeatureSaid"), QString("Building the feature..."));
    QCOMPARE(Named<QLabel>(panel, "SketchFeatureSaid")->styleSheet(), QString("color: #c0c0c0;"));
  }

  // ---- Units ----

  // The length boxes are shown and typed in the unit system chosen and keep millimetres.
  void LengthBoxesShowAndTakeTheChosenUnits_data() {
    // The starting figures are 8, 40, 5 and 8 mm: 8 / 25.4 gives 0.31496 and 40 / 25.4 gives
    // 1.57480. Boxes show five decimals in inches and three in millimetres. Typing 0.5 in stores
    // 0.5 * 25.4 = 12.7 mm.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("inches");  // the box's text once inches are chosen
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("millimetres");
    QTest::addColumn<QString>("back");  // the text once millimetres are chosen again
    QTest::newRow("depth") << "SketchFeatureDepth" << "0.31496 in" << "0.5" << 12.7 << "12.700 mm";
    QTest::newRow("figure") << "SketchValue" << "1.57480 in" << "2" << 50.8 << "50.800 mm";
    QTest::newRow("slot radius") << "SketchSlotRadius" << "0.19685 in" << "0.25" << 6.35 << "6.350 mm";
    QTest::newRow("pad height") << "SketchPad" << "0.31496 in" << "1" << 25.4 << "25.400 mm";
  }
  void LengthBoxesShowAndTakeTheChosenUnits() {
    QFETCH(QString, box);
    QFETCH(QString, inches);
    QFETCH(QString, typed);
    QFETCH(double, millimetres);
    QFETCH(QString, back);
    SketchPanel panel(nullptr);
    panel.Show(OnFace("Face 2 (plane)"));
    auto* field = Named<QDoubleSpinBox>(panel, box);
    {
      // Switches to inches for this block alone. Leaving the block puts the earlier system back,
      // and the check after it then expects the typed length in millimetres.
      const KeskTest::UnitsBack in(QStringLiteral("in"));
      QCOMPARE(field->text(), inches);
      SketchPanelType(field, typed);
      // The text is in inches, but value() has to be in millimetres. The narrow tolerance allows
      // for the conversion and not for rounding to the decimals shown.
      QVERIFY2(std::fabs(field->value() - millimetres) < 1e-9, qPrintable(QString::number(field->value(), 'g', 17)));
    }
    QCOMPARE(field->text(), back);
  }

  // What the panel asks for with a figure typed in inches is in millimetres.
  void WhatIsAskedIsInMillimetres() {
    // Declared before the panel, so the panel is built with inches already chosen; other tests
    // switch while it is open.
    const KeskTest::UnitsBack in(QStringLiteral("in"));
    SketchPanel panel(nullptr);
    // A solved sketch on a face with one line picked is what lets both Dimension and Pad be
    // clicked below.
    Showing s = OnFace("Face 2 (plane)");
    s.solution.answered = true;
    s.picked = {1};
    s.pickedLines = 1;
    panel.Show(s);
    // The spies are in place before any typing, because the slot radius is announced by the edit
    // itself, with no button to press.
    QSignalSpy constrained(&panel, &SketchPanel::ConstraintAsked);
    QSignalSpy featured(&panel, &SketchPanel::FeatureAsked);
    QSignalSpy slot(&panel, &SketchPanel::SlotRadiusAsked);
    SketchPanelType(Named<QDoubleSpinBox>(panel, "SketchValue"), "2");
    SketchPanelType(Named<QDoubleSpinBox>(panel, "SketchFeatureDepth"), "0.5");
    SketchPanelType(Named<QDoubleSpinBox>(panel, "SketchSlotRadius"), "0.25");
    Named<QPushButton>(panel, "SketchDimension")->click();
    Named<QPushButton>(panel, "SketchFeaturePad")->click();
    QCOMPARE(constrained.count(), 1);
    // The first argument of the signal is the constraint's kind, the second its figure: 2 in is
    // 50.8 mm.
    QCOMPARE(constrained.at(0).at(1).toDouble(), 50.8);
    QCOMPARE(featured.count(), 1);
    QCOMPARE(featured.at(0).at(1).toDouble(), 12.7);
    // Typing may announce the radius more than once on the way to 0.25, so just the last value is
    // checked.
    QVERIFY(!slot.isEmpty());
    QCOMPARE(slot.last().at(0).toDouble(), 6.35);
  }

  // The panel's sentences that name a length or a volume say it in the system chosen,
  // written again as soon as it is chosen.
  void SentencesFollowTheChosenUnits_data() {
    // Sentences keep six significant digits, one rule for small and large figures: 2.5 / 25.4
    // gives 0.0984252 and 12 / 25.4 gives 0.472441.
    QTest::addColumn<Showing>("showing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("tip");  // the control's reason, else its text
    QTest::addColumn<QString>("millimetres");
    QTest::addColumn<QString>("inches");
    Showing line = OpenOnPlane();
    line.picked = {1};
    line.pickedLines = 1;
    // An arc is counted among the curves, and the panel's sentences call it a circle.
    Showing arc = OpenOnPlane();
    arc.picked = {5};
    arc.pickedCurves = 1;
    Showing snapped = OpenOnPlane();
    snapped.snapMm = 2.5;
    Showing face = OnFace("Face 2 (plane)");
    face.solution.answered = true;
    Showing wrote = OpenOnPlane();
    wrote.savedSketchPath = "/p/Bracket.sketch.json";
    wrote.solidVolumeMm3 = 10000;
    QTest::newRow("a line's length") << line << "SketchDimensionBox" << true
                                     << "gives the picked line a length of 40 mm"
                                     << "gives the picked line a length of 1.5748 in";
    QTest::newRow("a circle's radius") << arc << "SketchDimensionBox" << true
                                       << "gives the picked circle a radius of 40 mm"
                                       << "gives the picked circle a radius of 1.5748 in";
    QTest::newRow("a diameter") << arc << "SketchDiameterBox" << true << "gives circle #5 a diameter of 40 mm"
                                << "gives circle #5 a diameter of 1.5748 in";
    QTest::newRow("a distance across") << line << "SketchDistanceXBox" << true
                                       << "holds line #1 40 mm across, whichever way it was drawn"
                                       << "holds line #1 1.5748 in across, whichever way it was drawn";
    QTest::newRow("a distance up") << line << "SketchDistanceYBox" << true
                                   << "holds line #1 40 mm up, whichever way it was drawn"
                                   << "holds line #1 1.5748 in up, whichever way it was drawn";
    QTest::newRow("the grid") << snapped << "SketchState" << true
                              << "Points land on a 2.5 mm grid unless they meet something first"
                              << "Points land on a 0.0984252 in grid unless they meet something first";
    QTest::newRow("the origin") << face << "SketchZero" << false << "Origin  face centre, 1.5, -2.25, 12 mm"
                                << "Origin  face centre, 0.0590551, -0.0885827, 0.472441 in";
    // On a face the pad is described as an extrusion of the solved profile; the next row, on a
    // plane, speaks of saving the sketch and making a new part.
    QTest::newRow("a pad on the face") << face << "SketchFeaturePadBox" << true
                                       << "Extrudes the solved profile by 8 mm"
                                       << "Extrudes the solved profile by 0.314961 in";
    QTest::newRow("a pad off the plane") << OpenOnPlane() << "SketchFeaturePadBox" << true
                                         << "saves this sketch and stands it up 8 mm off the XY plane as a new part"
                                         << "saves this sketch and stands it up 0.314961 in off the XY plane as a "
                                            "new part";
    QTest::newRow("the pad on save") << OpenOnPlane() << "SketchPadOn" << true
                                     << "the profile is swept 8 mm along the plane's normal into a solid, saved "
                                        "beside the sketch as a STEP"
                                     << "the profile is swept 0.314961 in along the plane's normal into a solid, "
                                        "saved beside the sketch as a STEP";
    // A volume takes the cube of the factor: 10000 / (25.4 * 25.4 * 25.4) is 0.610237 cubic
    // inches.
    QTest::newRow("the volume written") << wrote << "SketchWrote" << false
                                        << "wrote /p/Bracket.sketch.json, measured off the file at 10000 mm3"
                                        << "wrote /p/Bracket.sketch.json, measured off the file at 0.610237 in3";
  }
  void SentencesFollowTheChosenUnits() {
    QFETCH(Showing, showing);
    QFETCH(QString, name);
    QFETCH(bool, tip);
    QFETCH(QString, millimetres);
    QFETCH(QString, inches);
    SketchPanel panel(nullptr);
    panel.Show(showing);
    auto* widget = Named<QWidget>(panel, name);
    // Reads the widget anew at each call, so the same lambda serves before and after the switch.
    // Rows with tip off have to name a label, since the cast gives null for anything else.
    const auto said = [widget, tip] {
      return tip ? widget->toolTip() : qobject_cast<QLabel*>(widget)->text();
    };
    QCOMPARE(said(), millimetres);
    // Show is not called again after this, so the panel itself has to notice the new system and
    // rewrite its sentences.
    const KeskTest::UnitsBack in(QStringLiteral("in"));
    QCOMPARE(said(), inches);
  }

  // ---- The constraint list ----

  void ConstraintValues_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("degrees");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("system");
    // The system goes through the table as an int and is cast back in the test, so the enum needs
    // no registration as a metatype.
    const int mm = int(Figures::System::Millimetres), in = int(Figures::System::Inches);
    QTest::newRow("large") << 1234567.891 << false << "1234567.89 mm" << mm;
    // Rounds to two decimals, and the minus sign has to go with the lost digits: "0 mm", not "-0
    // mm".
    QTest::newRow("tiny negative") << -0.0004 << false << "0 mm" << mm;
    QTest::newRow("degrees") << 2.5 << true << "2.5 deg" << mm;
    QTest::newRow("whole") << 40.0 << false << "40 mm" << mm;
    // A value that is not a number shows a dash where the digits would be and keeps its unit.
    QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN() << false << "- mm" << mm;
    // The list rounds inches to four significant figures, coarser than the entry boxes: 70 / 25.4
    // = 2.75591 becomes 2.756, and 8.5 / 25.4 = 0.334646 becomes 0.3346. Trailing zeros are cut,
    // so 38.1 mm reads 1.5 in.
    QTest::newRow("inches, four figures") << 70.0 << false << "2.756 in" << in;
    QTest::newRow("inches, never five places") << 8.5 << false << "0.3346 in" << in;
    QTest::newRow("inches as typed") << 38.1 << false << "1.5 in" << in;
    QTest::newRow("degrees in inches") << 2.5 << true << "2.5 deg" << in;
  }

  // A new unit system, chosen with the sketch open, rewrites the list's lengths at once;
  // angles stay in degrees.
  void ConstraintListFollowsANewUnitSystem_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("length");
    QTest::newRow("inch, pound") << "in" << "2.756 in";
    QTest::newRow("metre") << "m" << "0.07 m";
  }
  void ConstraintListFollowsANewUnitSystem() {
    QFETCH(QString, system);
    QFETCH(QString, length);
    // Made before the system is changed, so that leaving the test restores the one in use, also
    // when a check fails midway.
    const KeskTest::UnitsBack back;
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    // A length and an angle side by side: the first has to change with the system and the second
    // must not.
    s.constraints = {Valued("c1", "Distance", 70, false), Valued("c2", "Angle", 30, true)};
    panel.Show(s);
    auto* list = Named<QTreeWidget>(panel, "SketchConstraints");
    QCOMPARE(list->topLevelItem(0)->text(3), QString("70 mm"));
    QString reason;
    // Goes through the preferences as a user's choice does. Writing to Figures::Now() would change
    // the setting without exercising how an open panel hears of it.
    QVERIFY(Preferences::The()->SetUnitSystem(system, reason));
    QCOMPARE(list->topLevelItem(0)->text(3), length);
    QCOMPARE(list->topLevelItem(1)->text(3), QString("30 deg"));
  }

  void ConstraintValues() {
    QFETCH(double, value);
    QFETCH(bool, degrees);
    QFETCH(QString, text);
    QFETCH(int, system);
    // Set before the panel is built and the rows are filled, so no notice of the change is needed;
    // cleanup puts it back.
    Figures::Now().system = Figures::System(system);
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    s.constraints = {Valued("c1", "Distance", value, degrees)};
    panel.Show(s);
    auto* list = Named<QTreeWidget>(panel, "SketchConstraints");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(3), text);
    // The hint about changing a dimension is for rows with a value; ConstraintRows expects none on
    // a row without one.
    QCOMPARE(list->topLevelItem(0)->toolTip(3),
             QString("Double-click the dimension on the canvas to change it."));
    QCOMPARE(list->topLevelItem(0)->text(2), QString("Distance"));
    QVERIFY(!list->topLevelItem(0)->icon(1).isNull());
  }

  void ConstraintRows() {
    SketchPanel panel(nullptr);
    Showing s = Solved(0, false);
    // The rows cover, in turn, two labelled lines, an unnamed constraint on the origin and axes,
    // an id that has no label, and a kind the panel does not know.
    s.constraints = {Made("c1", "Coincident", {{1, SketchAt::End}, {2, SketchAt::Start}}),
                     Made("", "Block", {{-1, SketchAt::End}, {-2, SketchAt::Whole}, {-3, SketchAt::Start}}),
                     Made("c3", "PointOnObject", {{7, SketchAt::End}, {5, SketchAt::Centre}}),
                     Made("c4", "Mystery", {{4, SketchAt::Whole}})};
    // Names are how the solver's lists are matched to rows; c3 is the third row and turns red.
    s.solution.redundant = QStringList{"c3"};
    panel.Show(s);
    auto* list = Named<QTreeWidget>(panel, "SketchConstraints");
    QCOMPARE(list->topLevelItemCount(), 4);
    QTreeWidgetItem* first = list->topLevelItem(0);
    QCOMPARE(first->text(0), QString("c1"));
    QCOMPARE(first->toolTip(0), QString("Coincident: Line1 end, Line2 start"));
    QCOMPARE(first->toolTip(2), first->toolTip(0));
    QCOMPARE(first->text(3), QString());
    QCOMPARE(first->toolTip(3), QString());
    // No brush means the row sets no colour of its own and takes the tree's normal text colour.
    QCOMPARE(first->foreground(0).style(), Qt::NoBrush);
    QTreeWidgetItem* unnamed = list->topLevelItem(1);
    QCOMPARE(unnamed->text(0), QString("-"));
    // Grey covers just the dash that stands in for the name; the kind in column 2 keeps its normal
    // colour until the solver objects.
    QCOMPARE(unnamed->foreground(0).color(), QColor(138, 143, 152));
    QCOMPARE(unnamed->text(2), QString("Fixed"));
    // The origin and the axes are named without a point, though two of these references carry a
    // start or an end.
    QCOMPARE(unnamed->toolTip(0), QString("Fixed: the origin, the X axis, the Y axis"));
    QTreeWidgetItem* red = list->topLevelItem(2);
    QCOMPARE(red->foreground(0).color(), QColor(239, 53, 53));
    QCOMPARE(red->foreground(2).color(), QColor(239, 53, 53));
    // Id 7 has no entry in the labels, so it appears as #7 instead of being left out.
    QCOMPARE(red->toolTip(0), QString("Point on Object: #7 end, Arc1 centre"));
    QVERIFY(!red->icon(1).isNull());
    // An unknown kind is listed as any other, but without an icon.
    QVERIFY(list->topLevelItem(3)->icon(1).isNull());
    QCOMPARE(list->topLevelItem(3)->foreground(2).style(), Qt::NoBrush);

    // An empty name turns red only when a list holds an empty text.
    QCOMPARE(unnamed->foreground(2).style(), Qt::NoBrush);
    // Now the empty text is among the conflicts and matches the unnamed constraint. Red replaces
    // the grey in its name column, and the named first row stays as it was.
    s.solution.conflicting = QStringList{""};
    panel.Show(s);
    QCOMPARE(list->topLevelItem(1)->foreground(0).color(), QColor(239, 53, 53));
    QCOMPARE(list->topLevelItem(1)->foreground(2).color(), QColor(239, 53, 53));
    QCOMPARE(list->topLevelItem(0)->foreground(2).style(), Qt::NoBrush);
  }

  void Placeholder() {
    SketchPanel panel(nullptr);
    auto* list = Named<QTreeWidget>(panel, "SketchConstraints");
    // Before any Show the list already holds one row with a message spread over the columns. Code
    // that counts rows therefore cannot take one row to mean one constraint.
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("No sketch open"));
    QVERIFY(list->topLevelItem(0)->isFirstColumnSpanned());
    panel.Show(OpenOnPlane());
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("No constraints"));
    QCOMPARE(list->topLevelItem(0)->foreground(0).color(), QColor(138, 143, 152));
  }

  // ---- Command reasons ----

  void PickReasons_data() {
    // The ids picked and the counts of lines and curves are separate columns, because commands go
    // by different ones of them; the rows with an unknown id show where that matters.
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("curves");
    QTest::addColumn<QList<int>>("pickedConstraints");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    const QList<int> none;
    // The button's text follows the pick: Radius for a circle or arc, Length otherwise.
    QTest::newRow("one arc: dimension") << QList<int>{5} << 0 << 1 << none << "Dimension" << true << "Radius"
                                        << "gives the picked circle a radius of 40 mm";
    QTest::newRow("one arc: horizontal")
        << QList<int>{5} << 0 << 1 << none << "Horizontal" << false << "Horizontal"
        << "what is picked is 1 circle, and only a line can be held horizontal";
    QTest::newRow("one arc: diameter") << QList<int>{5} << 0 << 1 << none << "Diameter" << true << "Diameter"
                                       << "gives circle #5 a diameter of 40 mm";
    QTest::newRow("one line: dimension") << QList<int>{1} << 1 << 0 << none << "Dimension" << true << "Length"
                                         << "gives the picked line a length of 40 mm";
    QTest::newRow("one line: angle")
        << QList<int>{1} << 1 << 0 << none << "Angle" << true << "Angle"
        << "turns line #1 to 30 degrees from the sketch's x axis, measured from where it "
           "starts";
    QTest::newRow("two lines: vertical")
        << QList<int>{1, 2} << 2 << 0 << none << "Vertical" << true << "Vertical"
        << "holds 2 picked lines vertical";
    // Two lines suit Vertical and Parallel, but a figure belongs to one piece, so Dimension is off
    // and says so.
    QTest::newRow("two lines: dimension")
        << QList<int>{1, 2} << 2 << 0 << none << "Dimension" << false << "Length"
        << "2 things are picked; a figure goes on one line or one circle at a time";
    QTest::newRow("two lines: parallel")
        << QList<int>{1, 2} << 2 << 0 << none << "Parallel" << true << "Parallel"
        << "holds line #1 parallel to line #2";
    QTest::newRow("two lines: delete") << QList<int>{1, 2} << 2 << 0 << none << "Delete" << true << "Delete"
                                       << "takes out the 2 picked pieces, and every constraint that named "
                                          "them, the way the kernel's own sketcher "
                                          "does";
    QTest::newRow("two lines: tangent")
        << QList<int>{1, 2} << 2 << 0 << none << "Tangent" << false << "Tangent"
        << "Select two items, one of them a circle.";
    QTest::newRow("nothing: horizontal")
        << none << 0 << 0 << none << "Horizontal" << false << "Horizontal"
        << "nothing is picked in the viewport, so there is no line to hold horizontal";
    QTest::newRow("nothing: dimension")
        << none << 0 << 0 << none << "Dimension" << false << "Length"
        << "nothing is picked in the viewport, so there is nothing to put a figure on";
    QTest::newRow("nothing: delete") << none << 0 << 0 << none << "Delete" << false << "Delete"
                                     << "nothing is picked in the viewport, so there is nothing to take out";
    QTest::newRow("nothing: delete constraint")
        << none << 0 << 0 << none << "Delete Constraint" << false << "Delete Constraint"
        << "no constraint is picked; click its mark on the canvas (a dot at a corner, a small square beside "
           "a line) or "
           "its figure, then Delete";
    // With no geometry picked, Delete works on the picked constraints instead of being off.
    QTest::newRow("constraints only: delete")
        << none << 0 << 0 << QList<int>{0, 1} << "Delete" << true << "Delete"
        << "takes out the 2 picked constraints";
    // These numbers are positions in the constraint list. 9 lies past its two entries and is
    // passed over, and the other two are named in the order they were picked, so Distance comes
    // before Horizontal.
    QTest::newRow("constraints only: delete constraint")
        << none << 0 << 0 << QList<int>{1, 9, 0} << "Delete Constraint" << true << "Delete Constraint"
        << "takes out the picked Distance, Horizontal and gives the drawing back the freedom they held";
    QTest::newRow("one constraint")
        << none << 0 << 0 << QList<int>{0} << "Delete Constraint" << true << "Delete Constraint"
        << "takes out the picked Horizontal and gives the drawing back the freedom it held";
    // Id 42 belongs to no piece and both counts are 0, so the sentence tells of 0 circles.
    QTest::newRow("an unknown id: vertical")
        << QList<int>{42} << 0 << 0 << none << "Vertical" << false << "Vertical"
        << "what is picked is 0 circles, and only a line can be held vertical";
    QTest::newRow("an unknown id: fix") << QList<int>{42} << 0 << 0 << none << "Block" << false << "Fix"
                                        << "Nothing selected. Select the geometry first.";
    // Dimension takes one picked id that is not counted as a curve for a line, and so is on, while
    // Fix in the row above finds nothing to hold.
    QTest::newRow("an unknown id: dimension")
        << QList<int>{42} << 0 << 0 << none << "Dimension" << true << "Length"
        << "gives the picked line a length of 40 mm";
  }

  void PickReasons() {
    QFETCH(QList<int>, picked);
    QFETCH(int, lines);
    QFETCH(int, curves);
    QFETCH(QList<int>, pickedConstraints);
    QFETCH(QString, control);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    s.picked = picked;
    s.pickedLines = lines;
    s.pickedCurves = curves;
    s.pickedConstraints = pickedConstraints;
    // The Horizontal is at position 0 and the Distance at position 1, which the rows about
    // constraints depend on.
    s.constraints = {Made("c1", "Horizontal", {{1, SketchAt::Whole}}), Valued("c2", "Distance", 3, false)};
    panel.Show(s);
    QWidget* box = nullptr;
    // Control finds the button by its label and hands back the box around it, so the table can say
    // "Dimension" without knowing object names.
    auto* button = qobject_cast<QPushButton*>(panel.Control(control, &box));
    QVERIFY(button);
    QVERIFY(box && box != button);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(button->text(), text);
    QCOMPARE(box->toolTip(), reason);
    // Button and box carry the same sentence, and the box stays enabled when the button is off, so
    // a command that is off can still tell why.
    QCOMPARE(button->toolTip(), reason);
    QVERIFY(box->isEnabled());
  }

  // Goes over the panel with no sketch open: empty read-outs, and controls that are off with a
  // reason on each.
  void ClosedLook() {
    SketchPanel panel(nullptr);
    Showing s;
    // A tool is set though nothing is open, to show that the row of polygon options depends on the
    // tool alone.
    s.tool = SketchTool::Polygon;
    panel.Show(s);
    QCOMPARE(Heading(panel)->text(), QString("No sketch open"));
    QCOMPARE(Text(panel, "SketchState"), QString("No sketch is being edited"));
    QVERIFY(Text(panel, "SketchZero").isEmpty());
    QVERIFY(Named<QLabel>(panel, "SketchZero")->isHidden());
    QVERIFY(Named<QWidget>(panel, "SketchDepthHolder")->isHidden());
    // The polygon row follows the tool even while closed.
    QVERIFY(!Named<QSpinBox>(panel, "SketchPolygonSides")->parentWidget()->isHidden());

    // The wording differs between groups of controls, so each is listed with its own sentence.
    const QList<QPair<QString, QString>> closed{
        {"SketchPlaneXY", "no sketch is open, so there is no plane to choose"},
        {"SketchToolArc3Points", "No sketch is active."},
        {"SketchToolTangentArc", "No sketch is active."},
        {"SketchPolygonSides", "No sketch is active."},
        {"SketchPolygonMode", "No sketch is active."},
        {"SketchSlotRadius", "No sketch is active."},
        {"SketchSnapTangent", "No sketch is active."},
        {"SketchDeleteConstraint", "no sketch is open"},
        {"SketchHorizontal", "no sketch is open"},
        {"SketchVertical", "no sketch is open"},
        {"SketchDimension", "no sketch is open"},
        {"SketchPointOnObject", "Open a sketch first."},
        {"SketchAngle", "Open a sketch first."},
        {"SketchDelete", "no sketch is open"},
        {"SketchSolve", "No sketch is open."},
        {"SketchSave", "no sketch is open, so there is nothing to save"},
        {"SketchFinish", "no sketch is open, so there is nothing to finish"},
        {"SketchCancel", "no sketch is open, so there is nothing to cancel"},
        {"SketchFeaturePad", "no sketch is open, so there is nothing to pad"},
        {"SketchFeaturePocket", "no sketch is open, so there is nothing to pocket"},
    };
    for (const auto& [name, reason] : closed) {
      QWidget* control = Named<QWidget>(panel, name);
      QVERIFY2(!control->isEnabled(), qPrintable(name));
      QCOMPARE(control->toolTip(), reason);
      // Some controls have no box around them, so a missing one is passed over here and not
      // treated as a failure.
      if (QWidget* box = panel.findChild<QWidget*>(name + "Box")) QCOMPARE(box->toolTip(), reason);
    }
  }

  // Names at the edges of what the engine takes, each with the sentence the save button then
  // gives.
  void SaveNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("reason");
    const QString refusal =
        "the engine takes a name that starts with a letter and holds letters, digits, dashes and "
        "underscores, up to "
        "sixty four; %1 is not one";
    const QString fine =
        "writes %1.sketch.json, %1.sketch.step and %1.cadsketch.json into the open project through the "
        "sketch solver "
        "that reads them back";
    // One letter and 63 more make 64, the longest name allowed; the row after next adds one letter
    // and is refused.
    const QString longest = "A" + QString(63, 'b');
    QTest::newRow("a digit first") << "2Bracket" << false << refusal.arg("2Bracket");
    QTest::newRow("64 letters") << longest << true << fine.arg(longest);
    QTest::newRow("65 letters") << longest + "c" << false << refusal.arg(longest + "c");
    // Spaces at both ends are taken off before the name is checked and before it goes into the
    // file names.
    QTest::newRow("dash and underscore") << "  a-b_C9  " << true << fine.arg("a-b_C9");
    QTest::newRow("a dot") << "a.b" << false << refusal.arg("a.b");
    // Nothing is left after trimming, which counts as having no name and not as a bad one.
    QTest::newRow("blank") << "   " << false
                           << "this sketch has no name yet, and the three files it writes are named after it";
  }

  void SaveNames() {
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    QFETCH(QString, reason);
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    // The offered name must not replace one set beforehand. Even the blank row expects the reason
    // for a missing name, not a save under Offered.
    s.name = "Offered";
    panel.SetName(typed);
    panel.Show(s);
    auto* save = Named<QToolButton>(panel, "SketchSave");
    QCOMPARE(save->isEnabled(), enabled);
    QCOMPARE(Named<QWidget>(panel, "SketchSaveBox")->toolTip(), reason);
  }

  // A name may look like HTML, and it reaches both a label and a tooltip.
  void MarkupStaysText() {
    SketchPanel panel(nullptr);
    panel.SetName("<b>Bold</b>");
    panel.Show(OpenOnPlane());
    // Plain text format keeps the label from working out by itself that the name is markup.
    QCOMPARE(Heading(panel)->textFormat(), Qt::PlainText);
    QCOMPARE(Heading(panel)->text(), QString("<b>Bold</b>  on XY"));
    // A tooltip has no such switch: Qt guesses whether its text is rich. So the sentence is
    // escaped and wrapped in a paragraph, whose pre-wrap style keeps its spaces.
    QCOMPARE(Named<QWidget>(panel, "SketchSaveBox")->toolTip(),
             QString("<p style='white-space:pre-wrap'>the engine takes a name that starts with a letter and holds "
                     "letters, digits, dashes and underscores, up to sixty four; &lt;b&gt;Bold&lt;/b&gt; is not "
                     "one</p>"));
  }

  // Adds one obstacle after another without clearing those before it, which pins their order: a
  // missing engine is told first, then a missing project, then a busy kernel.
  void SaveRefusals() {
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    panel.Show(s);
    panel.SetPadForSave(false);
    // Fetched once and used after each Show, so a refresh has to update this widget and not build
    // another in its place.
    auto* box = Named<QWidget>(panel, "SketchSaveBox");
    QCOMPARE(box->toolTip(),
             QString("writes Bracket.sketch.json, no part, because Pad is off and "
                     "Bracket.cadsketch.json into the open project through the sketch solver that "
                     "reads them back"));
    // From here on the sketch is busy as well. The next reason, about the project, has to win over
    // this one.
    s.solving = true;
    panel.Show(s);
    QCOMPARE(box->toolTip(), QString("the kernel is busy with this sketch now"));
    s.projectFolder.clear();
    panel.Show(s);
    QCOMPARE(box->toolTip(),
             QString("no project is open, so there is no directory to write into. Open a project "
                     "first; this window does not ask for a file name."));
    s.engineFound = false;
    panel.Show(s);
    QCOMPARE(box->toolTip(),
             QString("the engine was not found. The engine writes this file, not this window"));
    QCOMPARE(Named<QWidget>(panel, "SketchSolveBox")->toolTip(),
             QString("Solve is not available: the solver is not installed."));
  }

  // Pad and Pocket for a sketch on a plane and for one on a face. On a plane Pad needs a drawing
  // and a project folder but no solve; on a face both need a solve that is up to date.
  void FeatureRows_data() {
    QTest::addColumn<Showing>("showing");
    QTest::addColumn<bool>("padEnabled");
    QTest::addColumn<QString>("padReason");
    QTest::addColumn<bool>("pocketEnabled");
    QTest::addColumn<QString>("pocketReason");
    // A pocket is refused on a plane in each of the three rows, whatever else is missing, since
    // there is no part to cut.
    const QString pocketOnPlane =
        "a pocket cuts into a part, and this sketch is on the XZ plane with no part under it. Pad first; "
        "then click a "
        "face of the part and choose Sketch > New Sketch on Face to draw what is cut out of it";
    Showing plane = OpenOnPlane();
    plane.plane = SketchPlane::XZ;
    QTest::newRow("plane") << plane << true
                           << "saves this sketch and stands it up 8 mm off the XZ plane as a new part"
                           << false << pocketOnPlane;
    Showing noProject = plane;
    noProject.projectFolder.clear();
    QTest::newRow("plane, no project")
        << noProject << false
        << "no project is open, so the new part has no folder to be saved in; File > Open Project first"
        << false << pocketOnPlane;
    Showing empty = plane;
    empty.entityCount = 0;
    QTest::newRow("plane, nothing drawn")
        << empty << false << "nothing is drawn yet, so there is no outline to pad" << false << pocketOnPlane;
    Showing face = OnFace("Face 2 (cylinder)");
    face.solution.answered = true;
    QTest::newRow("face, solved") << face << true << "Extrudes the solved profile by 8 mm" << true
                                  << "Cuts the solved profile by 8 mm";
    // An answer from before the last change is not enough: both buttons wait and say that the
    // sketch is being solved.
    Showing stale = face;
    stale.solutionStale = true;
    QTest::newRow("face, stale") << stale << false << "Solving sketch..." << false << "Solving sketch...";
    Showing running = face;
    running.featureRunning = true;
    QTest::newRow("face, building") << running << false << "Building feature..." << false
                                    << "Building feature...";
    // Still counts as solved, yet without geometry there is no outline, and each button words the
    // refusal for its own feature.
    Showing faceEmpty = face;
    faceEmpty.entityCount = 0;
    QTest::newRow("face, nothing drawn")
        << faceEmpty << false << "nothing is drawn yet, so there is no outline to pad" << false
        << "nothing is drawn yet, so there is no outline to pocket";
  }

  void FeatureRows() {
    QFETCH(Showing, showing);
    QFETCH(bool, padEnabled);
    QFETCH(QString, padReason);
    QFETCH(bool, pocketEnabled);
    QFETCH(QString, pocketReason);
    SketchPanel panel(nullptr);
    panel.Show(showing);
    QCOMPARE(Named<QPushButton>(panel, "SketchFeaturePad")->isEnabled(), padEnabled);
    QCOMPARE(Named<QWidget>(panel, "SketchFeaturePadBox")->toolTip(), padReason);
    QCOMPARE(Named<QPushButton>(panel, "SketchFeaturePocket")->isEnabled(), pocketEnabled);
    QCOMPARE(Named<QWidget>(panel, "SketchFeaturePocketBox")->toolTip(), pocketReason);
    // The depth field goes with a face alone; on a plane it stays hidden though Pad may be on.
    QCOMPARE(Named<QWidget>(panel, "SketchDepthHolder")->isHidden(), !showing.onFace);
  }

  void PlanesAndTools() {
    SketchPanel panel(nullptr);
    Showing s;
    // Open but without geometry, the one state in which the plane can still be chosen.
    s.open = true;
    s.plane = SketchPlane::XZ;
    s.tool = SketchTool::ArcThreePoints;
    panel.Show(s);
    auto* xz = Named<QPushButton>(panel, "SketchPlaneXZ");
    QVERIFY(xz->isChecked() && xz->isEnabled());
    QVERIFY(!Named<QPushButton>(panel, "SketchPlaneXY")->isChecked());
    QCOMPARE(Named<QWidget>(panel, "SketchPlaneBoxYZ")->toolTip(),
             QString("draws this sketch on the YZ plane"));
    auto* arc = Named<QPushButton>(panel, "SketchToolArc3Points");
    QVERIFY(arc->isChecked());
    QCOMPARE(arc->toolTip(), QString("the left button in the viewport takes three clicks: the arc's start, a "
                                     "place on its run, and its "
                                     "end"));
    // The count alone locks the plane, as the document holds nothing. The pieces are stored as
    // two-dimensional figures on that plane, so changing it would move them.
    s.entityCount = 1;
    panel.Show(s);
    QVERIFY(!xz->isEnabled());
    QCOMPARE(Named<QWidget>(panel, "SketchPlaneBoxXY")->toolTip(),
             QString("this sketch already holds 1 piece of geometry, drawn as numbers on the XZ plane; "
                     "moving it would "
                     "leave every one of them meaning somewhere else"));
    // The refresh sets the options from the window's state without asking it back.
    QSignalSpy snaps(&panel, &SketchPanel::SnapAsked);
    QSignalSpy modes(&panel, &SketchPanel::PolygonCircumscribedAsked);
    // Both options are changed through Show, and the spies above have to stay empty: a signal here
    // would send the window's own state back to it as if the user had asked.
    s.tangentSnap = false;
    s.circumscribed = true;
    panel.Show(s);
    QVERIFY(!Named<QCheckBox>(panel, "SketchSnapTangent")->isChecked());
    QCOMPARE(Named<QComboBox>(panel, "SketchPolygonMode")->currentIndex(), 1);
    QCOMPARE(snaps.count(), 0);
    QCOMPARE(modes.count(), 0);
  }

  // ---- Signals and setters ----

  void HeldClicks() {
    // Clicks held commands and checks the kind and figure that go out with each.
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    s.picked = {1};
    s.pickedLines = 1;
    panel.Show(s);
    // The label picks the box: Angle fills the angle box and Length the one for lengths, so the
    // two figures do not overwrite each other.
    panel.SetFigureFor("Length", 12.5);
    panel.SetFigureFor("Angle", 45);
    QSignalSpy asked(&panel, &SketchPanel::ConstraintAsked);
    for (const char* label : {"Dimension", "Horizontal", "Vertical", "Angle", "DistanceX"})
      qobject_cast<QPushButton*>(panel.Control(label, nullptr))->click();
    QCOMPARE(asked.count(), 5);
    // Dimension sends an empty kind, leaving it to the receiver to work out which constraint suits
    // the pick. The others name theirs, and those that take no figure send 0.
    QCOMPARE(asked.at(0), (QVariantList{QString(), 12.5}));
    QCOMPARE(asked.at(1), (QVariantList{"Horizontal", 0.0}));
    QCOMPARE(asked.at(2), (QVariantList{"Vertical", 0.0}));
    QCOMPARE(asked.at(3), (QVariantList{"Angle", 45.0}));
    QCOMPARE(asked.at(4), (QVariantList{"DistanceX", 12.5}));

    QSignalSpy tools(&panel, &SketchPanel::ToolAsked);
    QSignalSpy planes(&panel, &SketchPanel::PlaneAsked);
    Named<QPushButton>(panel, "SketchToolTangentArc")->click();
    Named<QPushButton>(panel, "SketchToolSelect")->click();
    // The planes are locked while anything is drawn, so the count goes to 0 before the click on
    // YZ.
    s.entityCount = 0;
    panel.Show(s);
    Named<QPushButton>(panel, "SketchPlaneYZ")->click();
    QCOMPARE(tools.count(), 2);
    // Tool and plane travel as their enum's number. Putting a new value in the middle of either
    // enum would shift these and fail here.
    QCOMPARE(tools.at(0).at(0).toInt(), 9);
    QCOMPARE(tools.at(1).at(0).toInt(), 1);
    QCOMPARE(planes.count(), 1);
    QCOMPARE(planes.at(0).at(0).toInt(), 2);

    QSignalSpy modes(&panel, &SketchPanel::PolygonCircumscribedAsked);
    // A change made on the combo box itself is announced, in contrast to one that comes through
    // Show. Index 1 is the circumscribed form.
    Named<QComboBox>(panel, "SketchPolygonMode")->setCurrentIndex(1);
    Named<QComboBox>(panel, "SketchPolygonMode")->setCurrentIndex(0);
    QCOMPARE(modes.count(), 2);
    QCOMPARE(modes.at(0).at(0).toBool(), true);
    QCOMPARE(modes.at(1).at(0).toBool(), false);
  }

  // Checks limits and the way a label chooses a box, then that the sentences follow the figures.
  void Setters() {
    SketchPanel panel(nullptr);
    auto* value = Named<QDoubleSpinBox>(panel, "SketchValue");
    auto* angle = Named<QDoubleSpinBox>(panel, "SketchAngleValue");
    // Angles stop at 360, so 400 is cut down to that.
    panel.SetFigureFor("Angle", 400);
    QCOMPARE(angle->value(), 360.0);
    // The label minds case: "angle" is not Angle, so the figure goes to the length box. There 0 is
    // raised to the smallest length, 0.001, and the angle stays at 360.
    panel.SetFigureFor("angle", 0);
    QCOMPARE(value->value(), 0.001);
    QCOMPARE(angle->value(), 360.0);
    // An empty label falls to the length box too.
    panel.SetFigureFor("", 25);
    QCOMPARE(value->value(), 25.0);
    // The depth may be negative, down to -100000. The pad height used on saving has to come out
    // the same, so the one call sets both.
    panel.SetFeatureDepthMm(-200000);
    QCOMPARE(panel.FeatureDepthMm(), -100000.0);
    QCOMPARE(panel.PadMm(), -100000.0);

    // The Dimension reason follows the value field.
    Showing s = OpenOnPlane();
    s.picked = {4};
    s.pickedCurves = 1;
    panel.Show(s);
    // No Show follows, so setting the figure has to rewrite the reason by itself.
    panel.SetFigureFor("Length", 7.25);
    QCOMPARE(Named<QWidget>(panel, "SketchDimensionBox")->toolTip(),
             QString("gives the picked circle a radius of 7.25 mm"));

    // A typed angle reaches only the Angle button's sentence.
    s.picked = {1};
    s.pickedCurves = 0;
    s.pickedLines = 1;
    panel.Show(s);
    // Changes the box itself and not the setter, so the reason has to follow the box's own signal.
    // The distance below still says 7.25.
    angle->setValue(15);
    QCOMPARE(Named<QWidget>(panel, "SketchAngleBox")->toolTip(),
             QString("turns line #1 to 15 degrees from the sketch's x axis, measured from where it starts"));
    QCOMPARE(Named<QWidget>(panel, "SketchDistanceXBox")->toolTip(),
             QString("holds line #1 7.25 mm across, whichever way it was drawn"));
  }

  // Tells a state shown by the window apart from a choice by the user: the first must not be
  // announced, the second must.
  void GridSnapShownIsSilent() {
    SketchPanel panel(nullptr);
    QSignalSpy snaps(&panel, &SketchPanel::SnapAsked);
    QCheckBox* snap = nullptr;
    for (QCheckBox* box : panel.findChildren<QCheckBox*>())
      if (box->property("handId").toString() == "sketch-panel.option.snap") snap = box;
    QVERIFY(snap);
    panel.SetGridSnapShown(true);
    QVERIFY(snap->isChecked());
    // Called again with the same value to show that repeating it neither flips the box nor
    // announces anything.
    panel.SetGridSnapShown(true);
    QVERIFY(snap->isChecked());
    QCOMPARE(snaps.count(), 0);
    // Changing the box directly stands for the user's click and gives one signal, with the
    // option's name and its new state.
    snap->setChecked(false);
    QCOMPARE(snaps.count(), 1);
    QCOMPARE(snaps.at(0), (QVariantList{"Grid", false}));
  }

  // The check box and the menu action stand for one choice, so a change to either has to reach the
  // other.
  void ExtrudeBoxAndAction() {
    SketchPanel panel(nullptr);
    auto* box = Named<QCheckBox>(panel, "SketchPadOn");
    QAction* action = nullptr;
    // The action has no object name to go by in this test, so it is found by its text.
    for (QAction* a : panel.findChildren<QAction*>())
      if (a->text() == "Extrude on Save") action = a;
    QVERIFY(action);
    QVERIFY(action->isChecked() && box->isChecked());
    QCOMPARE(action->property("handId").toString(), QString("sketch-panel.save.pad-on-save"));
    // Set through the panel, the choice has to reach the action, PadWanted and the reason on the
    // box.
    panel.SetPadForSave(false);
    QVERIFY(!action->isChecked());
    QVERIFY(!panel.PadWanted());
    QCOMPARE(box->toolTip(),
             QString("this sketch makes no part: it saves as a profile only, and no STEP is written"));
    // Now the other way round, from the action to the box. The reason goes back to the sweep with
    // the 8 mm still in the height box.
    action->setChecked(true);
    QVERIFY(box->isChecked());
    QCOMPARE(
        box->toolTip(),
        QString(
            "the profile is swept 8 mm along the plane's normal into a solid, saved beside the sketch as a "
            "STEP"));
    QCOMPARE(Named<QDoubleSpinBox>(panel, "SketchPad")->toolTip(), box->toolTip());
  }

  void NameIsKept() {
    // The field starts empty, so the first Show fills in the sketch's name; from then on the field
    // belongs to the user.
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    panel.Show(s);
    auto* name = Named<QLineEdit>(panel, "SketchName");
    QCOMPARE(name->text(), QString("Bracket"));
    QCOMPARE(Heading(panel)->text(), QString("Bracket  on XY"));
    // The heading follows the field as it changes, without another Show.
    name->setText("Mine");
    QCOMPARE(Heading(panel)->text(), QString("Mine  on XY"));
    // A later refresh with another name must not overwrite what was typed, or each refresh during
    // editing would undo it.
    s.name = "Other";
    panel.Show(s);
    QCOMPARE(panel.WantedName(), QString("Mine"));
  }

  // ---- Lookups ----

  void Controls() {
    // Looks controls up by label and checks which widget comes back as the box around each.
    SketchPanel panel(nullptr);
    QWidget* box = nullptr;
    QWidget* select = panel.Control("Select", &box);
    QCOMPARE(select, Named<QWidget>(panel, "SketchToolSelect"));
    // A tool button has no box of its own, so the control itself is handed back and callers always
    // have a widget to read the reason from.
    QCOMPARE(box, select);
    QWidget* tangent = panel.Control("Snap Tangent", &box);
    QCOMPARE(tangent, Named<QWidget>(panel, "SketchSnapTangent"));
    QCOMPARE(box, tangent);
    QCOMPARE(panel.Control("PointOnObject", &box), Named<QWidget>(panel, "SketchPointOnObject"));
    QCOMPARE(box, Named<QWidget>(panel, "SketchPointOnObjectBox"));
    // Lookups go by the kind's name and mind case, so neither the readable "Point on Object" nor
    // "pad" is found. A miss returns null and leaves the caller's box as it was.
    QWidget* kept = box;
    QCOMPARE(panel.Control("Point on Object", &box), nullptr);
    QCOMPARE(panel.Control("pad", &box), nullptr);
    QCOMPARE(box, kept);
    QCOMPARE(panel.Control("Pad", &box), Named<QWidget>(panel, "SketchFeaturePad"));
    QCOMPARE(box, Named<QWidget>(panel, "SketchFeaturePadBox"));
    // The box is optional: null may be passed when just the control is wanted.
    QCOMPARE(panel.Control("Pocket", nullptr), Named<QWidget>(panel, "SketchFeaturePocket"));
    QCOMPARE(panel.Control("Tangent Arc", nullptr), Named<QWidget>(panel, "SketchToolTangentArc"));
    QCOMPARE(panel.Control("Block", nullptr), Named<QWidget>(panel, "SketchBlock"));
    QCOMPARE(panel.Control("Solve", &box), Named<QWidget>(panel, "SketchSolve"));
    QCOMPARE(box, Named<QWidget>(panel, "SketchSolveBox"));
  }

  // Presses a feature by word. This takes "pad" and "pocket" in lower case, while the Control
  // lookup knows the same buttons as Pad and Pocket.
  void PressFeature() {
    SketchPanel panel(nullptr);
    Showing s = OpenOnPlane();
    panel.Show(s);
    panel.SetFeatureDepthMm(12);
    QSignalSpy asked(&panel, &SketchPanel::FeatureAsked);
    QString why;
    QVERIFY(!panel.PressFeature("Pad", why));
    QCOMPARE(why, QString("part.sketch pads and pockets, and it was given Pad"));
    // A known feature whose button is off is refused with the reason on its box, so a caller reads
    // the same sentence as a user.
    QVERIFY(!panel.PressFeature("pocket", why));
    QCOMPARE(why, Named<QWidget>(panel, "SketchFeaturePocketBox")->toolTip());
    QVERIFY(why.startsWith("a pocket cuts into a part"));
    // Neither refusal may have asked the window for anything.
    QCOMPARE(asked.count(), 0);
    // The depth set above goes out with the word: 12 mm.
    QVERIFY(panel.PressFeature("pad", why));
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0), (QVariantList{"pad", 12.0}));
  }

  void FocusControl() {
    SketchPanel panel(nullptr);
    panel.Show(OpenOnPlane());
    // Focus needs a real window. The panel is put on screen and the test waits until it is active,
    // as no widget in an inactive window gains keyboard focus.
    panel.show();
    panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    QString why;
    // The button exists but is not on screen, which is refused in other words than a name that
    // does not exist.
    QVERIFY(!panel.FocusControl("SketchSolve", why));
    QCOMPARE(why, QString("SketchSolve is not on screen, so the info line was not filled by it"));
    QVERIFY(!panel.FocusControl("SketchNowhere", why));
    QCOMPARE(why, QString("there is no control called SketchNowhere on the sketch panel"));
    // On success the text that otherwise holds a refusal carries the sentence put on the info
    // line, here the reason about the grid.
    QVERIFY(panel.FocusControl("SketchState", why));
    QCOMPARE(why, QString("Points land on a no grid unless they meet something first"));
    QCOMPARE(panel.InfoLine(), why);
    QVERIFY(panel.FocusControl("SketchName", why));
    QVERIFY(Named<QLineEdit>(panel, "SketchName")->hasFocus());
  }

  // The panel's texts joined into one line. Parts with nothing to say are left out: a closed
  // sketch has no origin and no files, so three parts remain.
  void WhatItSays() {
    SketchPanel panel(nullptr);
    QCOMPARE(panel.WhatItSays(), QString("No sketch open  |  No sketch is being edited  |  No sketch open"));
    Showing s = Solved(3, false);
    // The first line of the solver's text is dropped, as in the label, and the rest is joined by a
    // semicolon to stay on one line.
    s.solution.said = "solved\nfirst\nsecond";
    s.savedSketchPath = "/p/B.sketch.json";
    panel.Show(s);
    QCOMPARE(
        panel.WhatItSays(),
        QString(
            "Bracket  on XY  |  Geometry 5 Constraints 0 Selected 0  |  Origin  part origin, 0, 0, 0 mm  |  "
            "Under-defined: 3 degrees of freedom  |  first; second  |  wrote /p/B.sketch.json"));
    // An empty freedom text keeps its place between two separators.
    Named<QLabel>(panel, "SketchDofSays")->clear();
    QCOMPARE(
        panel.WhatItSays(),
        QString(
            "Bracket  on XY  |  Geometry 5 Constraints 0 Selected 0  |  Origin  part origin, 0, 0, 0 mm  |  "
            "  |  first; second  |  wrote /p/B.sketch.json"));
  }

  // Hand ids are how a control is found from outside, so two controls must not share one.
  void HandIdsAreUnique() {
    SketchPanel panel(nullptr);
    QHash<QString, QString> seen;
    QStringList objects{"sketch-panel"};
    const QList<QObject*> all = panel.findChildren<QObject*>();
    for (QObject* object : all) {
      const QString id = object->property("handId").toString();
      // Children without an id, such as layouts and plain labels, are passed over; otherwise the
      // empty text would count as used twice.
      if (id.isEmpty()) continue;
      QVERIFY2(!seen.contains(id), qPrintable(id + " is on two controls"));
      seen.insert(id, object->objectName());
    }
    // Being unique is not enough: these ids have to exist, so one that is renamed or dropped fails
    // here.
    for (const char* id : {"sketch-panel.symmetric", "sketch-panel.angle", "sketch-panel.depth-symmetric",
                           "sketch-panel.angle-value", "sketch-panel.pointonobject", "sketch-panel.plane-xy",
                           "sketch-panel.tool-arc-3-points", "sketch-panel.option.show-points",
                           "sketch-panel.option.snap", "sketch-panel.pad-height", "sketch-panel.depth",
                           "sketch-panel.save-sketch", "sketch-panel.distancex"})
      QVERIFY2(seen.contains(id), id);
    // Ids this close are easily given to the wrong control, so the object behind each is checked
    // as well.
    QCOMPARE(seen.value("sketch-panel.symmetric"), QString("SketchSymmetric"));
    QCOMPARE(seen.value("sketch-panel.angle"), QString("SketchAngle"));
    QCOMPARE(seen.value("sketch-panel.angle-value"), QString("SketchAngleValue"));
    // findChildren covers what lies below the panel, not the panel itself, so its own id is
    // checked apart.
    QCOMPARE(panel.property("handId").toString(), QString("sketch-panel"));
  }

  // Sentences from the engine may end in a piece of JSON or hold escaped quotes; each row pairs
  // one with what the user reads.
  void PlainEngineSentences_data() {
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("plain");
    QTest::newRow("no fragment") << "the sketch &quot;A&quot; is broken"
                                 << "the sketch \"A\" is broken";
    // The whole text is JSON, so nothing would be left to show, and a general sentence takes its
    // place.
    QTest::newRow("bracket then brace") << "[{\"a\": 1}]"
                                        << "The solver could not solve this sketch.";
    // A bracket followed by a letter is ordinary writing and does not start a fragment.
    QTest::newRow("bracket then letter") << "see [a] here"
                                         << "see [a] here";
    // The colon led up to the fragment; with that gone, it gives way to a full stop.
    QTest::newRow("colon goes") << "refused: {\"why\": 2}"
                                << "refused.";
    // A bracket followed by a quote does start a fragment, also when the quote arrives as &quot;.
    QTest::newRow("quoted fragment") << "bad names: [&quot;c1&quot;]"
                                     << "bad names.";
    // The sentence already ends in a full stop, and no second one is added.
    QTest::newRow("full stop kept") << "It failed. [[1]]"
                                    << "It failed.";
    // Only the last mark before the fragment goes. The comma is taken off, the colon before it
    // stays, and a full stop follows.
    QTest::newRow("colon, space and comma") << "list: , [[1]]"
                                            << "list:.";
    // A lone brace has nothing after it to show that it opens a fragment, so it is kept.
    QTest::newRow("one character") << "{"
                                   << "{";
    // An empty text stays empty. The general sentence is for text that held nothing but JSON, not
    // for an engine that said nothing.
    QTest::newRow("empty") << ""
                           << "";
  }

  void PlainEngineSentences() {
    QFETCH(QString, sentence);
    QFETCH(QString, plain);
    QCOMPARE(PlainEngineSentence(sentence), plain);
  }
};

KESK_TEST(SketchPanelTest)
#include "SketchPanelTest.moc"

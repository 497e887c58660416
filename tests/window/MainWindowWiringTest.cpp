/*
 * Drives a real MainWindow through the calls and signals that a click, a probe or a unit change
 * ends in, and checks what it then says and holds. Picks and probes enter through the docks family
 * or as viewport signals; the answers are read from the info line, the selection model, the
 * Properties tree, the viewport's tooltip and the result panel. Part facts and fields are small
 * hand-made records, so every expected figure can be worked out by hand. The display units are
 * shared by the whole process, so they are put back before each test. The later tests cover where
 * the overlays sit on the viewport and how a named point becomes a pixel.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "commands/ToolRow.h"

#include "common/Figures.h"
#include "common/Preferences.h"
#include "engine/EngineInternal.h"
#include "studies/ResultPanel.h"
#include "viewport/NavCube.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/FieldProbe.h"
#include "window/MainWindow.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/docks/PointFinder.h"
#include "window/part/SelectionModel.h"
#include "viewport/HandModelling.h"
#include "projectfiles/Sketch.h"

#include <QJsonArray>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <vector>

namespace {

// Makes one entry of the part's facts. For a face sizeMm holds the area in square millimetres, and
// index is the face number the picks are looked up by.
PartSubshape Face(int index, double area, const QString& token, int solid = 0) {
  PartSubshape face;
  face.kind = QStringLiteral("face");
  face.index = index;
  face.sizeMm = area;
  face.token = token;
  face.solidIndex = solid;
  face.geometry = QStringLiteral("Plane");
  return face;
}

// Joins each row's text and its tooltip with a bar, so one comparison checks both the sentence and
// the token. It looks at top-level rows alone; a row moved under a heading is missed here.
QStringList PickedFaceRows(const QTreeWidget* tree) {
  QStringList rows;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (tree->topLevelItem(i)->text(0) == QLatin1String("Picked face")) {
      rows << tree->topLevelItem(i)->text(1) + QLatin1Char('|') + tree->topLevelItem(i)->toolTip(1);
    }
  }
  return rows;
}

// The pick's rows wherever the Properties' head pass gathered them.
QStringList PickedFaceRowsAnywhere(const QTreeWidget* tree) {
  QStringList rows;
  // The recursive flag is what finds the row once it has become a child of another row.
  for (const QTreeWidgetItem* row :
       tree->findItems(QStringLiteral("Picked face"), Qt::MatchExactly | Qt::MatchRecursive, 0))
    rows << row->text(1) + QLatin1Char('|') + row->toolTip(1);
  return rows;
}

// Vertices are stored flat, three coordinates each: vertex 0 is 1.25, 2.5, 3 and vertex 1 is 10,
// 20, 30. The single stress value belongs to vertex 0, so a probe at vertex 1 has a place but no
// value.
FieldRecord TwoVertexField() {
  FieldRecord field;
  field.vertices = {1.25f, 2.5f, 3.0f, 10.0f, 20.0f, 30.0f};
  FieldColumn stress;
  stress.name = QStringLiteral("vonMisesMPa");
  stress.unit = QStringLiteral("MPa");
  stress.values = {50.0};  // one value short: vertex 1 has none
  field.columns << stress;
  return field;
}

}  // namespace

class MainWindowWiringTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every test function and every data row. Resetting the figures matters
  // because FacePickSentences switches to inches without restoring them itself.
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Figures::Now() = Figures::Setting();
  }

  // The rows pin rounding to four significant figures at each size: 1234.5 becomes 1235, 12.5
  // becomes 12.50 and 0.4321 stays. In inches the area is divided by 25.4 squared, so 320 / 645.16
  // gives 0.4960.
  void FacePickSentences_data() {
    QTest::addColumn<double>("area");
    QTest::addColumn<bool>("inches");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("1234.5 has no decimals") << 1234.5 << false << QString::fromUtf8("Face 3: 1235 mm\u00B2");
    QTest::newRow("123.45 has one") << 123.45 << false << QString::fromUtf8("Face 3: 123.5 mm\u00B2");
    QTest::newRow("12.5 has two, zeros kept") << 12.5 << false << QString::fromUtf8("Face 3: 12.50 mm\u00B2");
    QTest::newRow("2 has three") << 2.0 << false << QString::fromUtf8("Face 3: 2.000 mm\u00B2");
    QTest::newRow("under 1 keeps four figures") << 0.4321 << false << QString::fromUtf8("Face 3: 0.4321 mm\u00B2");
    QTest::newRow("inches, four figures") << 320.0 << true << QString::fromUtf8("Face 3: 0.4960 in\u00B2");
  }

  void FacePickSentences() {
    QFETCH(double, area);
    QFETCH(bool, inches);
    QFETCH(QString, sentence);
    MainWindow w;
    // Set directly, with no preference change, before the pick: this test is about the first
    // saying of the sentence, not about saying it again.
    if (inches) Figures::Now().system = Figures::System::Inches;
    const QString token = QStringLiteral("face:Plane:1:0,0,0:0,0,1:-:3");
    w.subshapes = {Face(3, area, token)};
    w.partName = QStringLiteral("Bracket");
    // A body, an edge and a vertex are held beforehand to show that a face pick replaces the whole
    // selection and drops the vertex, instead of adding to them.
    SelectionModel::For(&w)->Replace({SelectionRef::Body(QStringLiteral("Bracket")), SelectionRef::Edge("Bracket", 2)});
    w.pickedVertex = 4;
    w.docks().TookFacePick(3, 17);
    QCOMPARE(w.lastMessage, sentence);
    QCOMPARE(SelectionModel::For(&w)->Selection(), QList<SelectionRef>{SelectionRef::Face(QStringLiteral("Bracket"), 3)});
    // -1 stands for no vertex picked.
    QCOMPARE(w.pickedVertex, -1);
    QCOMPARE(w.viewport->toolTip(), QStringLiteral("Triangle 17, face 3, %1").arg(token));
    QCOMPARE(PickedFaceRows(w.details), QStringList{sentence + QLatin1Char('|') + token});
  }

  // A unit system chosen after a pick says the face again at once, on the info line and
  // in its Properties row (kept through the redraw of the part in hand's Properties, and
  // found where their head pass gathered it); an info line that has told of something
  // since is left as it is.
  void FacePickSaidAgainInNewUnits_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<bool>("inHand");
    QTest::addColumn<QString>("since");  // the info line after the pick; empty: the pick's
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("row");
    // 6306 / 645.16 is 9.774 to four figures. In metres the same area is divided by a million,
    // which gives 0.006306.
    const QString inches = QString::fromUtf8("Face 3: 9.774 in\u00B2");
    QTest::newRow("inches") << "in" << false << QString() << inches << inches;
    QTest::newRow("metres") << "m" << false << QString() << QString::fromUtf8("Face 3: 0.006306 m\u00B2")
                            << QString::fromUtf8("Face 3: 0.006306 m\u00B2");
    QTest::newRow("a part in hand") << "in" << true << QString() << inches << inches;
    // The info line still begins with the pick's sentence, so that part alone is rewritten and the
    // words after it stay.
    QTest::newRow("the line told of more") << "in" << false << QString::fromUtf8("Face 3: 6306 mm\u00B2  Solid1 in the Simulation panel")
                                           << QString::fromUtf8("Face 3: 9.774 in\u00B2  Solid1 in the Simulation panel")
                                           << inches;
    // Here the line no longer holds the pick's sentence, so it is left alone, yet the Properties
    // row still changes units.
    QTest::newRow("the line moved on") << "in" << false << "Saved plate" << "Saved plate" << inches;
  }
  void FacePickSaidAgainInNewUnits() {
    QFETCH(QString, system);
    QFETCH(bool, inHand);
    QFETCH(QString, since);
    QFETCH(QString, line);
    QFETCH(QString, row);
    // Declared before the window, so it is destroyed after it.
    const KeskTest::UnitsBack back;
    MainWindow w;
    const QString token = QStringLiteral("face:Plane:1:0,0,0:0,0,1:-:3");
    w.subshapes = {Face(3, 6306, token)};
    w.partName = QStringLiteral("Bracket");
    // An answer with a measured object puts a part in hand, whose Properties are then redrawn
    // around the picked row.
    if (inHand) w.partInHand.lastAnswer = QJsonObject{{QStringLiteral("measured"), QJsonObject()}};
    w.docks().TookFacePick(3, 17);
    const QString mm = QString::fromUtf8("Face 3: 6306 mm\u00B2");
    QCOMPARE(w.lastMessage, mm);
    if (inHand) {
      // The head pass gathers the row under the Mass Properties that came before it.
      const QList<QTreeWidgetItem*> rows =
          w.details->findItems(QStringLiteral("Picked face"), Qt::MatchExactly | Qt::MatchRecursive, 0);
      QCOMPARE(rows.size(), 1);
      // The gathering may come on a later turn of the event loop. Waiting until the row has a
      // parent makes sure the unit change meets the row in its moved place, not at the top level.
      QTRY_VERIFY(rows.first()->parent());
    }
    if (!since.isEmpty()) w.lastMessage = since;
    QString reason;
    // Goes through Preferences instead of writing the figures directly, because the window says
    // the pick again in answer to this change.
    QVERIFY(Preferences::The()->SetUnitSystem(system, reason));
    QCOMPARE(w.lastMessage, line);
    QCOMPARE(PickedFaceRowsAnywhere(w.details), QStringList{row + QLatin1Char('|') + token});
  }

  // Several faces picked: the info line speaks of all of them, in the units chosen, and
  // of their count alone when a face is missing from the part's facts; a unit change
  // says the whole again. The Properties row stays the face under the click.
  void SeveralFacesSaidTogether_data() {
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("inches");
    QTest::addColumn<QString>("row");  // the Picked face row; empty for none
    QTest::newRow("one face") << QList<int>{2} << QString::fromUtf8("Face 2: 200.0 mm\u00B2")
                              << QString::fromUtf8("Face 2: 0.3100 in\u00B2")
                              << QString::fromUtf8("Face 2: 200.0 mm\u00B2|t2");
    // The areas add up: 1000 + 200 + 150 = 1350 mm², and 1350 / 645.16 = 2.093 in². The row names
    // face 3, the last in the list.
    QTest::newRow("three faces") << QList<int>{1, 2, 3} << QString::fromUtf8("3 faces: 1350 mm\u00B2")
                                 << QString::fromUtf8("3 faces: 2.093 in\u00B2")
                                 << QString::fromUtf8("Face 3: 150.0 mm\u00B2|t3");
    // Face 4 is known to the viewport but has no entry in the facts. A sum without it would be too
    // small, so no area is given, the text is the same in both units, and no row appears for face
    // 4.
    QTest::newRow("a face the facts lack") << QList<int>{1, 4} << "2 faces" << "2 faces" << "";
  }
  void SeveralFacesSaidTogether() {
    QFETCH(QList<int>, faces);
    QFETCH(QString, line);
    QFETCH(QString, inches);
    QFETCH(QString, row);
    const KeskTest::UnitsBack back;
    MainWindow w;
    std::vector<ViewportPart> parts(1);
    parts[0].name = QStringLiteral("Bracket");
    w.viewport->TakeParts(std::move(parts));
    // Four faces go to the viewport but three to the facts below, which is what the last data row
    // depends on.
    w.viewport->TakeFaceRuns({{1, 0, 1}, {2, 1, 1}, {3, 2, 1}, {4, 3, 1}});
    w.subshapes = {Face(1, 1000, QStringLiteral("t1")), Face(2, 200, QStringLiteral("t2")),
                   Face(3, 150, QStringLiteral("t3"))};
    w.partName = QStringLiteral("Bracket");
    // Selecting in the viewport has to reach the window by their own connection; nothing here
    // calls the docks directly.
    w.viewport->SelectFaces(faces);
    QCOMPARE(w.lastMessage, line);
    QCOMPARE(PickedFaceRows(w.details), row.isEmpty() ? QStringList{} : QStringList{row});
    QString reason;
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("in"), reason));
    QCOMPARE(w.lastMessage, inches);
  }

  // A triangle of no face, and a click on nothing at all.
  void FacePickWithoutAFace_data() {
    QTest::addColumn<int>("triangle");
    QTest::addColumn<QString>("said");
    // Face number 0 means the triangle belongs to no face, and triangle -1 means the click met
    // nothing. The two are told apart by the triangle.
    QTest::newRow("a triangle of no face") << 41 << "triangle  41  face  N/A";
    QTest::newRow("nothing under the click") << -1 << "Nothing selected";
  }
  void FacePickWithoutAFace() {
    QFETCH(int, triangle);
    QFETCH(QString, said);
    MainWindow w;
    w.subshapes = {Face(3, 10, QStringLiteral("t"))};
    // A marker text: finding it unchanged afterwards proves that the pick left the tooltip alone.
    // The selection is checked the same way.
    w.viewport->setToolTip(QStringLiteral("before"));
    const QList<SelectionRef> before{SelectionRef::Body(QStringLiteral("Bracket"))};
    SelectionModel::For(&w)->Replace(before);
    w.docks().TookFacePick(0, triangle);
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(SelectionModel::For(&w)->Selection(), before);
    QCOMPARE(w.viewport->toolTip(), QStringLiteral("before"));
    QVERIFY(PickedFaceRows(w.details).isEmpty());
  }

  // With no facts for the part the face number is still said, but without an area. The tooltip
  // puts N/A where the token would stand, and no Properties row is made.
  void FacePickWithoutFacts() {
    MainWindow w;
    w.docks().TookFacePick(5, 2);
    QCOMPARE(w.lastMessage, QStringLiteral("Face 5"));
    QCOMPARE(w.viewport->toolTip(), QStringLiteral("Triangle 2, face 5, N/A"));
    QVERIFY(PickedFaceRows(w.details).isEmpty());
  }

  // The same click on face 3 means two things. Under the Body filter the face's solid index, 2, is
  // turned into the pick Solid2; under the Face filter the face's own token is taken.
  void MeasurePickTakesTheSolidWithTheBodyFilter() {
    MainWindow w;
    w.subshapes = {Face(3, 10, QStringLiteral("face-token"), 2)};
    w.viewport->measureArmed = true;
    w.viewport->SetPickFilter(ViewportWidget::PickFilter::Body);
    w.docks().TookFacePick(3, 1);
    // A solid as the first pick waits for its pair; the face then makes the pair.
    QVERIFY(w.measure().measureFirstHeld && !w.measure().measureSecondHeld);
    QCOMPARE(w.measure().measureFirst.kind, QStringLiteral("solid"));
    QCOMPARE(w.measure().measureFirst.token, QStringLiteral("Solid2"));
    w.viewport->SetPickFilter(ViewportWidget::PickFilter::Face);
    w.docks().TookFacePick(3, 1);
    QVERIFY(w.measure().measureSecondHeld);
    QCOMPARE(w.measure().measureSecond.token, QStringLiteral("face-token"));
    // Completing the pair starts the measuring at once, and with no part session it ends in this
    // note. Both picks stay held.
    QCOMPARE(w.measure().measureNote,
             QStringLiteral("no part is open in this session, so nothing was measured"));
  }

  void VertexPick() {
    MainWindow w;
    PartSubshape vertex;
    vertex.kind = QStringLiteral("vertex");
    vertex.index = 2;
    vertex.token = QStringLiteral("v");
    vertex.centreMm = {1.5, -2, 10};
    // Face 2 comes before vertex 2 in the facts and shares its index, so the lookup must match the
    // kind as well as the number.
    w.subshapes = {Face(2, 5, QStringLiteral("f")), vertex};
    w.lastMessage = QStringLiteral("before");
    w.docks().TookVertexPick(2);
    QCOMPARE(w.pickedVertex, 2);
    QCOMPARE(w.lastMessage, QStringLiteral("Vertex 2  1.500, -2.000, 10.000 mm"));
    // A vertex the facts do not name is still picked, and nothing is said of it.
    w.lastMessage = QStringLiteral("before");
    w.docks().TookVertexPick(9);
    QCOMPARE(w.pickedVertex, 9);
    QCOMPARE(w.lastMessage, QStringLiteral("before"));
  }

  // The factor of safety is yield over stress, 250 / 50 = 5.00, and is left out when the yield is
  // 0. The panel's probe line never carries it.
  void ProbeReadings_data() {
    QTest::addColumn<bool>("over");
    QTest::addColumn<int>("vertex");
    QTest::addColumn<double>("yield");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("probeLine");
    // The cursor's slot says what the figure is and where it was read, never a bare
    // factor of safety.
    QTest::newRow("a value with a yield")
        << true << 0 << 250.0 << "Von Mises Stress (Nodal) 50.00 MPa, factor of safety 5.00, at 1.25, 2.5, 3 mm"
        << "probe  node 0  at 1.25, 2.5, 3 mm  value 50.00 MPa";
    QTest::newRow("without a yield") << true << 0 << 0.0 << "Von Mises Stress (Nodal) 50.00 MPa at 1.25, 2.5, 3 mm"
                                     << "probe  node 0  at 1.25, 2.5, 3 mm  value 50.00 MPa";
    QTest::newRow("beyond the column: no value, never 0")
        << true << 1 << 250.0 << "Von Mises Stress (Nodal) - at 10, 20, 30 mm"
        << "probe  node 1  at 10, 20, 30 mm  value -";
    // Vertex 7 lies past the two vertices of the field, so its place is a dash too, unlike vertex
    // 1, which has coordinates and lacks a value.
    QTest::newRow("beyond the vertices") << true << 7 << 250.0 << "Von Mises Stress (Nodal) - at -"
                                         << "probe  node 7  at -  value -";
    // Vertex 0 is passed along but must be ignored, since the pointer is off the field.
    QTest::newRow("off the field") << false << 0 << 250.0 << "" << "probe  node -  at -  value -";
  }

  void ProbeReadings() {
    QFETCH(bool, over);
    QFETCH(int, vertex);
    QFETCH(double, yield);
    QFETCH(QString, sentence);
    QFETCH(QString, probeLine);
    MainWindow w;
    // The window is the parent and so deletes the panel. It has to be there before the probe, as
    // the probe line is read from it.
    w.resultPanels().resultPanel = new ResultPanel(&w);
    w.fieldRecord = TwoVertexField();
    w.fieldColumnShown = 0;
    w.probeYieldMPa = yield;
    // The cursor text shares the status bar slot with the probe. Off the field the slot must fall
    // back to this text.
    w.voice().cursorText = QStringLiteral("Cursor  X 1.00 mm  Y 2.00 mm");
    w.docks().TookFieldProbe(over, vertex);
    QCOMPARE(w.voice().probeText, sentence);
    QCOMPARE(w.resultPanels().resultPanel->WhatItSays().last(), probeLine);
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("StatusCursor"))->text(),
             over ? sentence : QStringLiteral("Cursor  X 1.00 mm  Y 2.00 mm"));
  }

  // The probe writes a value as the field's legend and its row on the Results dock do:
  // a factor of safety to three figures, a converted stress to its four.
  void ProbeReadsAsTheLegend_data() {
    // The expected figure is used twice, for the legend's max line and for the probe, so the two
    // cannot drift apart unnoticed.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("figure");
    QTest::newRow("a factor of safety") << "factorOfSafety" << "" << 12.345 << int(Figures::System::Millimetres)
                                        << "12.3";
    // 100 MPa is about 14503.8 psi, which four figures round to 14,500.
    QTest::newRow("psi") << "vonMisesMPa" << "MPa" << 100.0 << int(Figures::System::Inches) << "14,500 psi";
  }
  void ProbeReadsAsTheLegend() {
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(double, value);
    QFETCH(int, system);
    QFETCH(QString, figure);
    // The unit system is handed over before the window exists, so the whole test runs in it and no
    // change of units takes place.
    const KeskTest::UnitsBack back(Figures::System(system), -1);
    MainWindow w;
    w.resultPanels().resultPanel = new ResultPanel(&w);
    FieldRecord field = TwoVertexField();
    field.columns[0].name = name;
    field.columns[0].unit = unit;
    field.columns[0].values = {value};
    // With a single value the minimum, maximum and mean are all equal to it, so the legend's max
    // line must show the very figure the probe reads.
    field.columns[0].min = field.columns[0].max = field.columns[0].mean = value;
    w.fieldRecord = field;
    w.fieldColumnShown = 0;
    w.docks().TookFieldProbe(true, 0);
    QCOMPARE(FieldLegendLines(field.columns[0]).value(2), QStringLiteral("max\t") + figure);
    QVERIFY2(w.voice().probeText.startsWith(QStringLiteral("%1 %2 at ").arg(FieldDisplayName(name), figure)),
             qPrintable(w.voice().probeText));
    QVERIFY2(w.resultPanels().resultPanel->WhatItSays().last().endsWith(QStringLiteral("  value ") + figure),
             qPrintable(w.resultPanels().resultPanel->WhatItSays().last()));
  }

  // A unit change reads the probe again where the pointer stands: the status bar and
  // the result panel say it in the new units before the pointer moves.
  void ProbeReadAgainInNewUnits() {
    const KeskTest::UnitsBack back;
    MainWindow w;
    w.resultPanels().resultPanel = new ResultPanel(&w);
    w.fieldRecord = TwoVertexField();
    w.fieldColumnShown = 0;
    // Sent once as the viewport's signal and not repeated: the second reading below has to come
    // from what the window remembered of this one.
    emit w.viewport->FieldProbed(true, 0, 50.0);
    const auto* cursor = w.findChild<QLabel*>(QStringLiteral("StatusCursor"));
    QCOMPARE(cursor->text(), QStringLiteral("Von Mises Stress (Nodal) 50.00 MPa at 1.25, 2.5, 3 mm"));
    QString why;
    QVERIFY2(Preferences::The()->SetUnitSystem(QStringLiteral("in"), why), qPrintable(why));
    // 50 MPa is 7252 psi to four figures, and the place is converted as well: 1.25 / 25.4 =
    // 0.04921.
    QCOMPARE(cursor->text(), QStringLiteral("Von Mises Stress (Nodal) 7252 psi at 0.04921, 0.09843, 0.1181 in"));
    QCOMPARE(w.resultPanels().resultPanel->WhatItSays().last(),
             QStringLiteral("probe  node 0  at 0.04921, 0.09843, 0.1181 in  value 7252 psi"));
  }

  // The factor is added for the von Mises column alone, 250 / 30 = 8.33. A zero stress would mean
  // dividing by zero, and a yield of 0 means none is known; in both cases the text comes back
  // unchanged.
  void SafetyOnlyForVonMises_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("yield");
    QTest::addColumn<QString>("said");
    QTest::newRow("von Mises") << "vonMisesMPa" << 30.0 << 250.0 << "t, factor of safety 8.33";
    QTest::newRow("another column") << "displacementMm" << 30.0 << 250.0 << "t";
    QTest::newRow("zero stress") << "vonMisesMPa" << 0.0 << 250.0 << "t";
    QTest::newRow("no yield") << "vonMisesMPa" << 30.0 << 0.0 << "t";
  }

  void SafetyOnlyForVonMises() {
    QFETCH(QString, column);
    QFETCH(double, value);
    QFETCH(double, yield);
    QFETCH(QString, said);
    // ProbeWithSafety is called directly, without a window; the short text stands for whatever
    // sentence it is given to extend.
    QCOMPARE(ProbeWithSafety(QStringLiteral("t"), column, value, yield), said);
  }

  void CubeAndViewButtonsOverTheViewport() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.navCube && w.toolRows().toolRow);
    // A QPointer turns null when its widget is deleted, which this test does further down.
    QPointer<QWidget> buttons = w.toolRows().toolRow->viewBox.data();
    QVERIFY(buttons && buttons->parentWidget() == w.viewport.data());
    w.viewport->resize(w.viewport->width() - 100, w.viewport->height() - 50);
    // The strip is centred and ends 12 pixels above the bottom edge. In a viewport of 1000 by 600,
    // a strip of 200 by 30 would sit at 400, 558.
    QTRY_COMPARE(buttons->geometry(), QRect(QPoint((w.viewport->width() - buttons->sizeHint().width()) / 2,
                                                   w.viewport->height() - buttons->sizeHint().height() - 12),
                                            buttons->sizeHint()));
    QCOMPARE(w.NavBarRect(), buttons->geometry());
    QCOMPARE(w.navCube->pos(), QPoint(w.viewport->width() - w.navCube->width() - 16, 16));
    // The legend starts 14 pixels below the cube, which itself begins 16 pixels from the top, so
    // the two do not overlap.
    QCOMPARE(w.viewport->LegendTop(), 16 + w.navCube->height() + 14);
    // The cube is placed even while there is no strip of view buttons.
    delete buttons.data();
    w.viewport->resize(w.viewport->width() + 60, w.viewport->height() + 40);
    QTRY_COMPARE(w.navCube->pos(), QPoint(w.viewport->width() - w.navCube->width() - 16, 16));
    // Without a strip the answer is an empty rectangle, not the last known place.
    QCOMPARE(w.NavBarRect(), QRect());
  }

  // For the first three rows the signal itself carries the sentence and the window repeats it; for
  // the others the window makes up the sentence from what was picked or placed. The last column
  // tells whether it counts as a warning.
  void ViewportSignalsSay_data() {
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("warning");
    QTest::newRow("placement refused") << "place" << "The box needs a second corner." << true;
    QTest::newRow("sketch drew nothing") << "nothing" << "Nothing was drawn: the points coincide." << true;
    QTest::newRow("sketch shape drawn") << "shape" << "Line drawn." << false;
    // Edge 7 is no edge of the part (there is none): the drawn edge's kind is said.
    QTest::newRow("edge pick") << "edge" << "picked  line  edge  -  takes  -" << false;
    QTest::newRow("region pick") << "region"
                                 << "Faces 1, 2 of  (region 5 x 5 px)  not kept: no project is open, so the region "
                                    "has no folder to be written into; File > Open Project"
                                 << true;
    // Without a part session or a project the body has nowhere to go: its refusal is said.
    QTest::newRow("placement finished") << "placed" << "No project open. Use File > Open Project." << true;
  }

  void ViewportSignalsSay() {
    QFETCH(QString, signal);
    QFETCH(QString, said);
    QFETCH(bool, warning);
    MainWindow w;
    ViewportWidget* view = w.viewport;
    // A placement is armed for every row, so the last check can tell which signals end it and
    // which leave it running.
    view->ArmPlacement(QStringLiteral("Box"), 10);
    if (signal == QLatin1String("place")) emit view->PlaceRefused(said);
    if (signal == QLatin1String("nothing")) emit view->SketchDrewNothing(said);
    if (signal == QLatin1String("shape")) emit view->SketchShapeDrawn(said);
    if (signal == QLatin1String("edge")) emit view->EdgePicked(7, true, QStringLiteral("line"));
    if (signal == QLatin1String("region")) emit view->RegionPicked(QRect(0, 0, 5, 5), {1, 2});
    if (signal == QLatin1String("placed")) {
      Placement placed;
      placed.kind = QStringLiteral("box");
      placed.start = {0, 0, 0};
      placed.end = {20, 10, 0};
      placed.heightMm = 5;
      emit view->PlaceFinished(placed);
    }
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.voice().lastWarning, warning);
    // A refused and a finished placement both disarm the tool. The sketch, edge and region signals
    // must not touch it.
    QCOMPARE(view->PlacementArmed(), signal != QLatin1String("place") && signal != QLatin1String("placed"));
  }

  void PartChosenInTheViewportBecomesTheTreeRow() {
    MainWindow w;
    QTreeWidget* tree = w.outliner;
    auto* top = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Gearbox")});
    // Pin is a child row, so the search by name has to go below the top level.
    auto* pin = new QTreeWidgetItem(top, QStringList{QStringLiteral("Pin")});
    // A face is selected first to show that choosing a part replaces it with that part's body.
    SelectionModel::For(&w)->Replace({SelectionRef::Face(QStringLiteral("Gearbox"), 4)});
    emit w.viewport->PartSelected(0, QStringLiteral("Pin"));
    QCOMPARE(tree->currentItem(), pin);
    QCOMPARE(SelectionModel::For(&w)->Selection(), QList<SelectionRef>{SelectionRef::Body(QStringLiteral("Pin"))});
    emit w.viewport->SelectionCleared();
    // Clearing in the viewport empties both the tree's current row and the selection; either one
    // left behind would disagree with the screen.
    QCOMPARE(tree->currentItem(), nullptr);
    QVERIFY(SelectionModel::For(&w)->Selection().isEmpty());
    // No row of that name: the lone top row stands for the lone part.
    std::vector<ViewportPart> parts(1);
    parts[0].name = QStringLiteral("Body");
    w.viewport->TakeParts(std::move(parts));
    emit w.viewport->PartSelected(0, QStringLiteral("Body"));
    QCOMPARE(tree->currentItem(), top);
  }

  void SketchPointsOfTheWindowsViewport() {
    MainWindow w;
    // A fixed size for the viewport, since the pixel for a point depends on it.
    w.viewport->resize(800, 600);
    const ViewportWidgetPoints points(w.viewport);
    QPointF pixel(-1, -1);
    QString why;
    const QJsonArray at{3.0, 4.0};
    QVERIFY(!FindViewportPoint(points, QStringLiteral("sketch"), at, pixel, why));
    QCOMPARE(why, QStringLiteral("Open a sketch first."));
    w.viewport->StartSketch(SketchPlane::XY);
    // Drops the earlier refusal, so a failure below prints its own reason.
    why.clear();
    QVERIFY2(FindViewportPoint(points, QStringLiteral("sketch"), at, pixel, why), qPrintable(why));
    // The pixel given is the one under which the sketch finds that point again.
    SketchPointMm back;
    QVERIFY(w.viewport->SketchPointUnderPixel(float(pixel.x()), float(pixel.y()), back));
    // The point goes to a pixel and back, so a small tolerance, 0.01 mm on each axis, takes up the
    // rounding.
    QVERIFY2(qAbs(back.u - 3.0) < 0.01 && qAbs(back.v - 4.0) < 0.01,
             qPrintable(QStringLiteral("%1, %2").arg(back.u).arg(back.v)));
  }

  // Each row asks for something that is not on screen, and each kind has its own reason. An open
  // sketch alone does not satisfy a glyph request: the mark must have been drawn in the last
  // frame.
  void MarksAndControlPointsOfTheWindowsViewport_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonArray>("args");
    QTest::addColumn<bool>("sketching");
    QTest::addColumn<QString>("reason");
    QTest::newRow("glyph, no sketch") << "glyph" << QJsonArray{"Horizontal", 7} << false
                                      << "no sketch is open, so no constraint is drawn";
    QTest::newRow("glyph, nothing drawn") << "glyph" << QJsonArray{"Horizontal", 7} << true
                                          << "no Horizontal mark stands by #7 in the last frame; drawn are: none";
    QTest::newRow("pole") << "pole" << QJsonArray{1, 2} << false
                          << "no surface is current, so there is no control point to point at";
    QTest::newRow("pole-axis") << "pole-axis" << QJsonArray{"Y", 20} << false
                               << "no control point is chosen, so there is no handle on screen";
  }

  void MarksAndControlPointsOfTheWindowsViewport() {
    QFETCH(QString, kind);
    QFETCH(QJsonArray, args);
    QFETCH(bool, sketching);
    QFETCH(QString, reason);
    MainWindow w;
    if (sketching) w.viewport->StartSketch(SketchPlane::XY);
    const ViewportWidgetPoints points(w.viewport);
    QPointF pixel(-1, -1);
    QString why;
    QVERIFY(!FindViewportPoint(points, kind, args, pixel, why));
    QCOMPARE(why, reason);
    // A refused lookup leaves the caller's pixel as it was; -1, -1 is the marker set above.
    QCOMPARE(pixel, QPointF(-1, -1));
  }

  void ViewSizesWithAndWithoutAViewport() {
    MainWindow w;
    QCOMPARE(w.NavBarRect(), w.toolRows().toolRow->viewBox->geometry());
    QCOMPARE(w.ViewportSize(), w.viewport->size());
    // Deletes the viewport while the window lives on. The window must notice and answer with -1,
    // -1 instead of reaching into the deleted widget.
    delete w.viewport.data();
    QCOMPARE(w.ViewportSize(), QSize(-1, -1));
  }
};

KESK_GL_TEST(MainWindowWiringTest)
#include "MainWindowWiringTest.moc"

/*
 * Checks what a MainWindow writes into its details tree and tool row, without starting an engine
 * run. Apart from the two tests of static functions, materialNames and featureNames, each test
 * builds its own window, sets its state straight on the window and its families, calls the method
 * that redraws, and reads the result back. State has to be in place before that call, because rows
 * and buttons are written from what the window holds at that moment. Rows are found by label, or
 * by the spec address kept in the cell's data where the label may vary. The figure setting behind
 * Figures::Now() belongs to no window, so tests that change the unit system have to mind what they
 * leave for the next one.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "common/MaterialsRecord.h"
#include "engine/EngineSession.h"
#include "partfacts/PartSession.h"
#include "viewport/ViewportWidget.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/docks/SidebarTools.h"

#include <QDateTime>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QJsonArray>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The first row (at any depth) whose column 0 reads label; null when none.
QTreeWidgetItem* HandPanelsRow(QTreeWidget* tree, const QString& label) {
  // The search goes down the tree because NoteDetailsHead moves rows under headings such as
  // "General"; a search of the top level alone would miss them after that pass.
  QList<QTreeWidgetItem*> rows = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive, 0);
  // A null lets tests assert that a row is absent, as they do for "Size", "Range" and "Checked".
  return rows.isEmpty() ? nullptr : rows.first();
}

// Reads the top level alone, in display order, so it suits trees whose rows have not been gathered
// under headings. Duplicates are kept, which lets a test count how often a label was written.
QStringList HandPanelsTopLabels(QTreeWidget* tree) {
  QStringList labels;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) labels << tree->topLevelItem(i)->text(0);
  return labels;
}

// A box part of 25 mm at most, as the part session answers for it.
QJsonObject HandPanelsAnswer() {
  // The figures are fixture values that the tests follow to their cells one by one; the volume,
  // for example, is checked for its formatting and not against the size. The digest has 64
  // characters so that the cut to 16 can be seen, and the empty "mass" object is what gives "No
  // material".
  return {{"measured", QJsonObject{{"engine", "occt 7.8"},
                                   {"solids", 1},
                                   {"sizeMm", QJsonArray{25, 10, 5}},
                                   {"volumeMm3", 12.5},
                                   {"areaMm2", 950.5},
                                   {"centreOfMassMm", QJsonArray{12.5, 5, 2.5}}}},
          {"mass", QJsonObject()},
          {"nodes", 2},
          {"specSha256", QString(64, QLatin1Char('a'))},
          {"name", "Bracket"}};
}

// The hole is the root node and the box it is made in sits under "of". The box has the same 25,
// 10, 5 mm as HandPanelsAnswer, so 25 mm is the largest side whichever of the two a depth is
// compared with.
QJsonObject HandPanelsHoleSpec(double depthMm, const QString& thread) {
  return {{"name", "Bracket"},
          {"solid", QJsonObject{{"kind", "hole"},
                                {"thread", thread},
                                {"depthMm", depthMm},
                                {"diameterMm", 6},
                                {"of", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{25, 10, 5}}}}}}};
}

// Gives the window a session whose state is set by hand. The window is the session's QObject
// parent and deletes it, so tests do not. endedWith becomes the reason that the tool row repeats
// for a session that is no longer alive.
void HandPanelsSession(MainWindow& window, bool alive, const QString& endedWith = QString()) {
  auto* session = new EngineSession(&window);
  session->alive = alive;
  session->reason = endedWith;
  window.session = session;
}

// What one tool row button says of itself: whether it can be pressed and, if not, the reason. It
// serves both as the expected value in a data table and as the value read back.
struct HandPanelsButton {
  bool ready = false;
  QString why;
};

// An unknown id comes back as not ready with a reason of its own. A misspelt id in the table then
// fails at the comparison of the reasons, even in a row that expects a button that is not ready.
HandPanelsButton HandPanelsNoted(MainWindow& window, const QString& id) {
  const ToolRowButton* entry = window.toolRows().toolRow->Find(id);
  if (!entry) return {false, QStringLiteral("no such button")};
  return {entry->ready, entry->why};
}

}  // namespace

// Lets a QVariant carry the struct, which addColumn and QFETCH rely on for the "noted" column. The
// macro specialises a Qt template and so has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(HandPanelsButton)

// The part in hand in the Properties, the tool row's state and the project rows.
class MainWindowHandPanelsTest : public QObject {
  Q_OBJECT

 private slots:
  // No preview yet: one "triangles" row of N/A, no mesh rows, timings N/A, the digest cut
  // to 16, the volume's tooltip in six places, "No material" without a mass.
  void handRowsWithoutPreview() {
    // handPreviewAnswer is left empty here, and that is what "no preview" means to
    // ShowHandDetails.
    MainWindow window;
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.panels().ShowHandDetails();
    QTreeWidget* tree = window.details;
    QVERIFY(tree);
    const QStringList labels = HandPanelsTopLabels(tree);
    QCOMPARE(labels.count("triangles"), 1);
    QCOMPARE(HandPanelsRow(tree, "triangles")->text(1), QStringLiteral("N/A"));
    // These rows are absent, not dashed. Once a preview exists, the same "Faces" and "deviation"
    // rows are written and read "-" when their figures are unknown, as
    // factsTheAnswersLeaveOutAreNotKnown checks.
    QVERIFY(!labels.contains("Faces"));
    QVERIFY(!labels.contains("mesh"));
    QVERIFY(!labels.contains("deviation"));
    QCOMPARE(HandPanelsRow(tree, "Mass")->text(1), QStringLiteral("No material"));
    QCOMPARE(HandPanelsRow(tree, "spec sha256")->text(1), QString(16, QLatin1Char('a')));
    QCOMPARE(HandPanelsRow(tree, "Volume")->toolTip(1), QStringLiteral("12.500000 mm³"));
    QCOMPARE(HandPanelsRow(tree, "named")->text(1), QStringLiteral("N/A"));
    for (const char* timing : {"load", "tessellate", "name subshapes"})
      QCOMPARE(HandPanelsRow(tree, timing)->text(1), QStringLiteral("N/A"));
    // The window has no session at all, so the row is left out. A session whose ready line gives
    // no start time does get the row, with a dash.
    QVERIFY(!labels.contains("session ready"));
  }

  // The session's start as its ready line says it: not said is not known, and a time is
  // said as a person reads one, never "0.00 ms".
  void theSessionStartRow_data() {
    QTest::addColumn<QJsonObject>("ready");
    QTest::addColumn<QString>("shown");
    QTest::newRow("not said") << QJsonObject{{"ready", true}} << "-";
    // A value of the wrong JSON type is treated like a missing one. Reading "soon" as a number
    // would give 0, which would wrongly show as "under 1 ms".
    QTest::newRow("not a time") << QJsonObject{{"ready", true}, {"startedMs", "soon"}} << "-";
    QTest::newRow("too short to count") << QJsonObject{{"ready", true}, {"startedMs", 0}} << "under 1 ms";
    // 812.4 is rounded to whole milliseconds, while 1234.5 ms in the next row is divided by 1000
    // and shown with one decimal, 1.2 s. The two rows do not fix where the change from one form to
    // the other lies.
    QTest::newRow("milliseconds") << QJsonObject{{"ready", true}, {"startedMs", 812.4}} << "812 ms";
    QTest::newRow("seconds") << QJsonObject{{"ready", true}, {"startedMs", 1234.5}} << "1.2 s";
  }
  void theSessionStartRow() {
    QFETCH(QJsonObject, ready);
    QFETCH(QString, shown);
    MainWindow window;
    HandPanelsSession(window, true);
    // The ready line is set before ShowHandDetails, since the row takes its text when it is
    // written and this test does no second redraw.
    window.session->ready = ready;
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.panels().ShowHandDetails();
    QTreeWidgetItem* row = HandPanelsRow(window.details, "session ready");
    QVERIFY(row);
    QCOMPARE(row->text(1), shown);
  }

  // With a preview: the faces and edges of the subshapes answer win over the part's.
  void handRowsWithPreview() {
    MainWindow window;
    window.partInHand.lastAnswer = HandPanelsAnswer();
    // The part's answer gives 6 faces and 12 edges, the subshapes answer gives 7 faces and no
    // edges. Each figure is chosen on its own: Faces reads 7 from the subshapes, and Edges falls
    // back to the part's 12.
    window.partInHand.lastAnswer.insert("faces", 6);
    window.partInHand.lastAnswer.insert("edges", 12);
    window.partInHand.subshapesAnswer = {{"faces", 7}};
    // The values are picked to show the formatting: 0.05 gains a third decimal, 0.5 rad a second
    // one, the path is reduced to its file name, and the 20 characters of the digest are cut to
    // 16.
    window.panels().handPreviewAnswer = {{"triangles", 124},
                                         {"deflectionMm", 0.05},
                                         {"angularDeflectionRad", 0.5},
                                         {"file", "out/Bracket.mesh"},
                                         {"bytes", 4096},
                                         {"sha256", "0123456789abcdef0123"}};
    window.panels().ShowHandDetails();
    QTreeWidget* tree = window.details;
    QCOMPARE(HandPanelsRow(tree, "triangles")->text(1), QStringLiteral("124"));
    QCOMPARE(HandPanelsRow(tree, "Faces")->text(1), QStringLiteral("7"));
    QCOMPARE(HandPanelsRow(tree, "Edges")->text(1), QStringLiteral("12"));
    QCOMPARE(HandPanelsRow(tree, "deviation")->text(1), QStringLiteral("0.050 mm, 0.50 rad"));
    QCOMPARE(HandPanelsRow(tree, "mesh")->text(1), QStringLiteral("Bracket.mesh"));
    QCOMPARE(HandPanelsRow(tree, "mesh sha256")->text(1), QStringLiteral("0123456789abcdef"));
  }

  // A block's session names 6 faces, 12 edges and 8 vertices: the row says 18.
  void namedCountsOnlyFacesAndEdges() {
    MainWindow window;
    window.partInHand.lastAnswer = HandPanelsAnswer();
    // This puts 26 subshapes in the window, numbered from 1 within each kind. The row must add 6
    // and 12 and leave out the 8 vertices; a plain count of the list would read 26.
    for (const auto& [kind, count] : {std::pair{"face", 6}, std::pair{"edge", 12}, std::pair{"vertex", 8}})
      for (int i = 1; i <= count; ++i) {
        PartSubshape named;
        named.kind = QString::fromLatin1(kind);
        named.index = i;
        window.subshapes << named;
      }
    window.panels().ShowHandDetails();
    QCOMPARE(HandPanelsRow(window.details, "named")->text(1), QStringLiteral("18 faces and edges"));
  }

  // What an answer does not give is not known: the dash, never 0 or a blank cell.
  void factsTheAnswersLeaveOutAreNotKnown() {
    MainWindow window;
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.partInHand.lastAnswer.remove("nodes");
    window.partInHand.lastAnswer.remove("specSha256");
    // toObject gives a copy, so removing keys from it does not touch lastAnswer. The insert below
    // puts the shortened object back; without it "engine" and "Solids" would still have their
    // values.
    QJsonObject measured = window.partInHand.lastAnswer.value("measured").toObject();
    measured.remove("engine");
    measured.remove("solids");
    window.partInHand.lastAnswer.insert("measured", measured);
    // The preview gives its triangles and file but no size, digest or deflection. The two known
    // figures must still show, so a dash stands for one missing value and not for the whole
    // preview.
    window.panels().handPreviewAnswer = {{"triangles", 124}, {"file", "out/Bracket.preview.stl"}};
    window.panels().ShowHandDetails();
    QTreeWidget* tree = window.details;
    QCOMPARE(HandPanelsRow(tree, "triangles")->text(1), QStringLiteral("124"));
    QCOMPARE(HandPanelsRow(tree, "mesh")->text(1), QStringLiteral("Bracket.preview.stl"));
    // The list mixes facts from three sources: the preview, the subshapes and the part's answer.
    // "Faces" and "Edges" are in it because neither the subshapes nor the part gives them here.
    for (const char* unknown : {"mesh bytes", "mesh sha256", "deviation", "Faces", "Edges", "nodes",
                                "spec sha256", "engine", "Solids"})
      QCOMPARE(HandPanelsRow(tree, unknown)->text(1), QStringLiteral("-"));
  }

  // A hole deeper than the part goes through all and hides its depth; one as deep as the
  // part is at a distance and keeps the depth row; an empty thread has no Size row.
  void holeRows_data() {
    QTest::addColumn<double>("depth");
    QTest::addColumn<QString>("thread");
    QTest::addColumn<QString>("extent");
    QTest::addColumn<bool>("depthRow");
    QTest::addColumn<bool>("sizeRow");
    // The limit is the largest side, 25 mm: 30 is greater and goes through all, while exactly 25
    // in the next row still counts as a distance. Changing the comparison to include equality
    // would break that second row.
    QTest::newRow("through all") << 30.0 << "M6" << "Through All" << false << true;
    QTest::newRow("at distance") << 25.0 << "M6" << "Distance" << true << true;
    // The depth of 10 mm keeps this row at a distance, so the missing Size row can be put down to
    // the empty thread alone.
    QTest::newRow("no thread") << 10.0 << "" << "Distance" << true << false;
  }
  void holeRows() {
    QFETCH(double, depth);
    QFETCH(QString, thread);
    QFETCH(QString, extent);
    QFETCH(bool, depthRow);
    QFETCH(bool, sizeRow);
    MainWindow window;
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.partInHand.spec = HandPanelsHoleSpec(depth, thread);
    // The address "solid" names the root of the spec, which is the hole itself. The fields of its
    // rows are addressed from there, hence "solid.depthMm" below.
    window.partInHand.nodeAddress = "solid";
    // The refusal is set on the hand chain and has to turn up word for word in the "Solver Output"
    // row, even though the hole's other rows are written as usual.
    window.handChain().handRefusal = "the hole leaves the part";
    QTreeWidget* tree = window.details;
    // ShowPropertiesOfHand is called directly here and not through ShowHandDetails. Emptying the
    // tree first makes sure that the rows found below come from this call.
    tree->clear();
    window.panels().ShowPropertiesOfHand();
    QCOMPARE(HandPanelsRow(tree, "Extent")->text(1), extent);
    QCOMPARE(HandPanelsRow(tree, "Extent")->toolTip(1),
             QStringLiteral("Change it in the Hole task: double-click Hole1 in the timeline."));
    // Compares presence with the expected flag, so the one line covers both the threaded hole,
    // which has the row, and the hole without a thread, which does not.
    QCOMPARE(HandPanelsRow(tree, "Size") != nullptr, sizeRow);
    bool sawDepth = false;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = tree->topLevelItem(i);
      // The depth row is recognised by the spec address stored in its value cell. That keeps the
      // check free of the label's wording, and it also proves that an edit could be traced back to
      // the right field.
      if (row->data(1, Qt::UserRole).toString() == QLatin1String("solid.depthMm")) {
        sawDepth = true;
        QVERIFY(row->flags() & Qt::ItemIsEditable);
      }
    }
    QCOMPARE(sawDepth, depthRow);
    QCOMPARE(HandPanelsRow(tree, "Solver Output")->text(1), QStringLiteral("the hole leaves the part"));
  }

  // A new unit system in Settings shows in the Properties of the part at once, with no
  // need to choose the part again.
  void newUnitsRedrawTheProperties() {
    MainWindow window;
    // Held in a named variable so that it lives to the end of the test; a temporary would be gone
    // before the unit system is changed below.
    const KeskTest::UnitsBack back;
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.panels().ShowHandDetails();
    QTreeWidget* tree = window.details;
    QVERIFY(HandPanelsRow(tree, "Overall size"));
    QCOMPARE(HandPanelsRow(tree, "Overall size")->text(1), QString("25, 10, 5 mm"));
    // Assigning the system does not redraw anything by itself. The call to PreferencesGroupChanged
    // with "units" is what makes the Properties follow.
    Figures::Now().system = Figures::System::Inches;
    window.preferences().PreferencesGroupChanged("units");
    // The row is looked up again because the redraw may have replaced the tree's items, and a
    // pointer kept from before could then be dangling.
    QVERIFY(HandPanelsRow(tree, "Overall size"));
    // Dividing by 25.4 gives 0.98425, 0.39370 and 0.19685, shown to four significant digits. The
    // area is divided by 25.4 squared, 645.16: 950.5 becomes 1.4733 and reads 1.473.
    QCOMPARE(HandPanelsRow(tree, "Overall size")->text(1), QString("0.9843, 0.3937, 0.1969 in"));
    QCOMPARE(HandPanelsRow(tree, "Surface area")->text(1), QString("1.473 in\u00B2"));
  }

  // The Feature row names the feature as the Model Tree does.
  void theFeatureIsNamedAsTheTreeNamesIt_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    // The addresses walk the spec below: "solid" is the cut at the root and "solid.a" the pad
    // under it, which is shown as an extrude. "solid.c" leads to no node, and the row is then
    // still written, with "N/A".
    QTest::newRow("the extrude") << "solid.a" << "Extrude1";
    QTest::newRow("the cut") << "solid" << "Cut1";
    QTest::newRow("no node") << "solid.c" << "N/A";
  }
  void theFeatureIsNamedAsTheTreeNamesIt() {
    QFETCH(QString, address);
    QFETCH(QString, name);
    MainWindow window;
    // No answer of the part session is set in this test, so the name has to come from the spec and
    // the node address alone.
    window.partInHand.spec = QJsonObject{
        {"solid", QJsonObject{{"kind", "cut"},
                              {"a", QJsonObject{{"kind", "pad"}, {"sketch", QJsonObject{}}, {"heightMm", 8}}},
                              {"b", QJsonObject{{"kind", "cylinder"}, {"radiusMm", 5}, {"heightMm", 20}}}}}};
    window.partInHand.nodeAddress = address;
    QTreeWidget* tree = window.details;
    tree->clear();
    window.panels().ShowPropertiesOfHand();
    QCOMPARE(HandPanelsRow(tree, "Feature")->text(1), name);
  }

  // The feature's lengths are shown in the person's unit system, each row marked with the
  // system it shows so that an edit is read in the same unit; other figures stay.
  void lengthRowsInThePersonsUnits() {
    MainWindow window;
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.partInHand.spec = {{"name", "Bracket"},
                              {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}, {"rotateDeg", 30}}}};
    window.partInHand.nodeAddress = "solid";
    QTreeWidget* tree = window.details;
    tree->clear();
    // The system is set before the rows are written because the label, the figure and the stored
    // role are all fixed at that point.
    Figures::Now().system = Figures::System::Inches;
    window.panels().ShowPropertiesOfHand();
    // Put back right after the rows are filled and before the first check. A failed QVERIFY or
    // QCOMPARE returns from the function at once, and a reset placed further down would be
    // skipped, leaving inches for the tests that follow.
    Figures::Now() = Figures::Setting();
    // The unit is part of the label, so finding this row already shows that the label followed the
    // system. Its figure is 70 / 25.4 = 2.7559, which reads 2.756.
    QTreeWidgetItem* width = HandPanelsRow(tree, "Width (X), in");
    QVERIFY(width);
    // Converted, a length reads to the figure setting's four digits, as the other rows.
    QCOMPARE(width->text(1), QString("2.756"));
    QCOMPARE(width->data(1, PropertyLengthRole).toInt(), int(Figures::System::Inches));
    // An element of an array is addressed by its index: the width is the first entry of "sizeMm".
    // A row that pointed at the whole array could not say which side an edit is for.
    QCOMPARE(width->data(1, PropertyFieldRole).toString(), QString("solid.sizeMm[0]"));
    QTreeWidgetItem* turn = nullptr;
    // The angle's row is found by its address, so the test does not depend on how the row is
    // labelled.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->data(1, PropertyFieldRole).toString() == "solid.rotateDeg") turn = tree->topLevelItem(i);
    QVERIFY(turn);
    QCOMPARE(turn->text(1), QString("30"));
    // An angle has no length role at all, which is how it is told apart from a length. With a role
    // set, 30 degrees could be taken for a length and converted.
    QVERIFY(!turn->data(1, PropertyLengthRole).isValid());
  }

  // The body block: the spec's material not among the names comes last and is current;
  // with no stored colour "Default" stays; no part shown reads "No". The controls are
  // still in their rows after the head pass has gathered the rows.
  // The part's material reads as the materials lists name its card, never as a key.
  void theMaterialReadsAsTheListsNameIt_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("shown");
    // The table covers a grade that is among the names below, a grade under its "std:" key that is
    // not among them, and a card whose hyphenated name is shown with a space.
    QTest::newRow("a grade on the shelf") << "S235JR" << "Steel S235JR (EN 10025-2)";
    QTest::newRow("a grade's key") << "std:S355JR" << "Steel S355JR (EN 10025-2)";
    QTest::newRow("a card of the library") << "Steel-S235" << "Steel S235";
  }
  void theMaterialReadsAsTheListsNameIt() {
    QFETCH(QString, card);
    QFETCH(QString, shown);
    MainWindow window;
    window.runs().materialNamesAsked = true;  // no engine run from this test
    window.runs().materialNames = {"Steel-S235", "S235JR"};
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.partInHand.spec = {{"name", "Plate"}, {"material", card}, {"solid", QJsonObject{{"kind", "box"}}}};
    window.panels().ShowHandDetails();
    // The material is shown by a combo box set on the value cell, so the test asks the tree for
    // that cell's widget and not for the item's text.
    auto* combo = qobject_cast<QComboBox*>(window.details->itemWidget(HandPanelsRow(window.details, "Material"), 1));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), shown);
    // Text and data differ on purpose: the text is for reading, and the data keeps exactly what
    // the spec has, prefix included. Comparing the spec with the shown text would not match.
    QCOMPARE(combo->currentData().toString(), card);
  }

  void bodyControlsSurviveTheHeadPass() {
    MainWindow window;
    window.runs().materialNamesAsked = true;  // no engine run from this test
    // "Brass", the spec's material, is left out of the names so that the box has to add it itself.
    window.runs().materialNames = {"Aluminium", "Steel"};
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.partInHand.spec = {{"name", "Bracket"}, {"material", "Brass"},
                              {"solid", QJsonObject{{"kind", "box"}}}};
    window.panels().ShowHandDetails();
    // Moves the rows under headings. Qt ties a cell's widget to the row's place in the tree, so a
    // row that is taken out and put in elsewhere loses its control unless the control is set
    // again; the checks below would then get null.
    window.answers().NoteDetailsHead();
    QTreeWidget* tree = window.details;
    QTreeWidgetItem* general = HandPanelsRow(tree, "General");
    QVERIFY(general);
    QTreeWidgetItem* material = HandPanelsRow(tree, "Material");
    QCOMPARE(material->parent(), general);
    auto* combo = qobject_cast<QComboBox*>(tree->itemWidget(material, 1));
    QVERIFY(combo);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    // "Not set" comes first, then the engine's names in their order, then the spec's own material
    // at the end. Leaving the unknown material out would make the box show something that the spec
    // does not say.
    QCOMPARE(entries, QStringList({"Not set", "Aluminium", "Steel", "Brass"}));
    QCOMPARE(combo->currentText(), QStringLiteral("Brass"));
    // The cell keeps the same text under the control, so code that reads the tree's text sees the
    // material too.
    QCOMPARE(material->text(1), QStringLiteral("Brass"));
    auto* appearance = qobject_cast<QComboBox*>(tree->itemWidget(HandPanelsRow(tree, "Appearance"), 1));
    QVERIFY(appearance);
    QCOMPARE(appearance->currentText(), QStringLiteral("Default"));
    // The first entry reads "Default" to the person but carries "None" as its data. The loop below
    // starts at 1 and makes sure that no later entry shows that word.
    QCOMPARE(appearance->currentData().toString(), QStringLiteral("None"));
    for (int i = 1; i < appearance->count(); ++i)
      QVERIFY(appearance->itemText(i).compare("None", Qt::CaseInsensitive) != 0);
    QTreeWidgetItem* visible = HandPanelsRow(tree, "Visible");
    auto* box = qobject_cast<QCheckBox*>(tree->itemWidget(visible, 1));
    QVERIFY(box);
    // Nothing has been put in the viewport in this test, so the part counts as not shown. The box
    // and the text under it must agree on that.
    QVERIFY(!box->isChecked());
    QCOMPARE(visible->text(1), QStringLiteral("No"));
    QCOMPARE(HandPanelsRow(tree, "Name")->text(1), QStringLiteral("Bracket"));
  }

  // A wheel passing over the material box while the person scrolls the Properties
  // scrolls them and chooses nothing; once the box has the focus, the wheel is its own.
  void theWheelChoosesAMaterialOnlyInAFocusedBox() {
    MainWindow window;
    window.runs().materialNamesAsked = true;  // no engine run from this test
    window.runs().materialNames = {"ABS", "Aluminium", "Steel"};
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.partInHand.spec = {{"name", "Bracket"}, {"solid", QJsonObject{{"kind", "box"}}}};
    window.panels().ShowHandDetails();
    window.answers().NoteDetailsHead();
    QTreeWidget* tree = window.details;
    // The dock on its own, floating, without the viewport beside it.
    QDockWidget* dock = window.detailsDock;
    dock->setFloating(true);
    dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(dock));
    // A low, fully expanded tree guarantees more rows than fit, so that there is something to
    // scroll. The range of the scroll bar is known only after the layout has run, hence the
    // waiting check below.
    tree->setFixedHeight(150);
    tree->expandAll();
    QTRY_VERIFY(tree->verticalScrollBar()->maximum() > 0);
    tree->scrollToTop();
    auto* combo = KeskTest::WithHandId<QComboBox>(tree, QStringLiteral("properties.material"));
    QVERIFY(combo);
    // StrongFocus takes the focus by Tab and click but not by the wheel. With WheelFocus, the
    // wheel passing over the box would give it the focus and so defeat the rule under test.
    QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);
    combo->clearFocus();
    QCOMPARE(combo->currentText(), QStringLiteral("Not set"));
    // QComboBox emits activated when the user chooses an entry and not when code sets the index,
    // so the spy counts real choices.
    QSignalSpy chosen(combo, &QComboBox::activated);
    // One notch downwards over the middle of the box: 120 is the standard step of a wheel, and the
    // minus sign means down, towards the next entry. sendEvent returns after delivery, so the
    // checks need no waiting.
    const auto turn = [combo] {
      const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
      QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(combo, &wheel);
    };
    turn();
    QCOMPARE(combo->currentText(), QStringLiteral("Not set"));
    QCOMPARE(chosen.count(), 0);
    QVERIFY(!window.partInHand.spec.contains("material"));
    // Shows that the event reached the tree. A box that merely swallowed the wheel would pass the
    // checks above and still stop the person from scrolling.
    QVERIFY(tree->verticalScrollBar()->value() > 0);

    tree->scrollToTop();
    // A widget has the focus only while its window is the active one, so the floating dock is
    // activated first. Activation may take a moment, which is why the focus is awaited and not
    // just checked.
    QApplication::setActiveWindow(dock);
    combo->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(combo->hasFocus());
    turn();
    // From "Not set", one notch leads to the entry right after it, the first material name, and is
    // counted as one choice.
    QCOMPARE(combo->currentText(), QStringLiteral("ABS"));
    QCOMPARE(chosen.count(), 1);
  }

  // The stored colour picks the swatch of the same #rrggbb.
  void storedColourIsCurrent() {
    MainWindow window;
    window.runs().materialNamesAsked = true;
    window.partInHand.lastAnswer = HandPanelsAnswer();
    window.partInHand.spec = {{"solid", QJsonObject{{"kind", "box"}}}};
    window.partInHand.nodeAddress = "solid";
    QString asked;
    // Stands in for the colour store. It records the key it is asked for, so the test can check
    // the question as well as the answer.
    window.panels().bodyColourOf = [&asked](const QString& key) {
      asked = key;
      return QStringLiteral("#3A9C95");
    };
    window.panels().ShowHandDetails();
    QTreeWidget* tree = window.details;
    auto* appearance = qobject_cast<QComboBox*>(tree->itemWidget(HandPanelsRow(tree, "Appearance"), 1));
    QVERIFY(appearance);
    // The key is the body's own spec node as compact JSON, without blanks. A change in how the
    // node is written out would make colours stored under the old text unreachable.
    QCOMPARE(asked, QStringLiteral("{\"kind\":\"box\"}"));
    QCOMPARE(appearance->currentText(), QStringLiteral("Teal"));
    // Pins the number of entries, so a swatch added to or taken from the list has to be counted
    // here as well.
    QCOMPARE(appearance->count(), 9);
  }

  // The project rows: the check, the producer, a placement moved 5.0 mm; with a note the
  // check is absent and the note comes first in red; appending keeps what was there; the
  // rows are written with the filling flag up.
  void projectRows() {
    MainWindow window;
    QTreeWidget* tree = window.details;
    window.project().workingSet.path = QDir::tempPath() + "/Bench.kesk";
    window.project().workingSet.writtenAt = "2026-12-01T10:00:00Z";
    window.project().workingSet.writtenBy = "dazovived on Qt 6.4.2";
    // The plate has neither a producer nor an engine. Its row therefore shows the two fallbacks,
    // "made by Kesk" and "No solver recorded for this item", while the arm shows the recorded
    // values.
    ProjectItem plate;
    plate.name = "Plate";
    plate.kind = "part";
    plate.path = "plate.step";
    ProjectItem arm;
    arm.name = "Arm";
    arm.kind = "part";
    arm.path = "arm.step";
    arm.producedBy = "cad build";
    arm.engine = "occt 7.8";
    window.project().workingSet.items = {plate, arm};
    PlacedPart moved;
    moved.item = "part:Arm";
    moved.part = "Arm";
    // The part stands at (10, 0, 0) and the solver had put it at (7, 4, 0). The difference is (3,
    // -4, 0), whose length is 5, hence "moved 5.0 mm".
    moved.atMm = Vec3{10, 0, 0};
    moved.solverAtMm = Vec3{7, 4, 0};
    window.project().workingSet.placements = {moved};
    // rowsInserted is emitted while the fill is running, so each entry holds the flag as it stood
    // when a row went in. Reading the flag after the call would not show that.
    QList<bool> filling;
    connect(tree->model(), &QAbstractItemModel::rowsInserted, this,
            [&filling, &window] { filling << window.fillingDetails; });

    // An empty list of notes is what yields the "All 2 items" sentence; this test writes neither
    // of the two files. The false asks for a fresh fill, the true further down for rows added to
    // those already there.
    window.panels().ShowProjectInPanels({}, false);
    QCOMPARE(HandPanelsTopLabels(tree), QStringList({"Project", "Location", "Written at", "Written by", "Items",
                                                     "Checked", "Plate", "Arm", "Moved manually"}));
    // The program by its name, not its file's; the verb that made an item as the act it was.
    QCOMPARE(HandPanelsRow(tree, "Written by")->text(1), QStringLiteral("Kesk on Qt 6.4.2"));
    // The moment on this machine's clock, as the window's other moments read, not the
    // file's UTC stamp.
    QCOMPARE(HandPanelsRow(tree, "Written at")->text(1),
             QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC).toLocalTime().toString("yyyy-MM-dd HH:mm"));
    QCOMPARE(HandPanelsRow(tree, "Checked")->text(1),
             QStringLiteral("All 2 items are on disk, unchanged since the project was saved"));
    QCOMPARE(HandPanelsRow(tree, "Plate")->text(1), QStringLiteral("part, plate.step, made by Kesk"));
    QCOMPARE(HandPanelsRow(tree, "Arm")->text(1), QStringLiteral("part, arm.step, made by Build"));
    QCOMPARE(HandPanelsRow(tree, "Plate")->toolTip(1), QStringLiteral("No solver recorded for this item"));
    QCOMPARE(HandPanelsRow(tree, "Arm")->toolTip(1), QStringLiteral("Solver: occt 7.8"));
    QCOMPARE(HandPanelsRow(tree, "Moved manually")->text(1),
             QStringLiteral("Arm   at 10.0, 0.0, 0.0 mm   solver 7.0, 4.0, 0.0 mm   moved 5.0 mm"));
    // Without this check the next one would pass even if no row had been recorded, since an empty
    // list contains no false.
    QVERIFY(!filling.isEmpty());
    QVERIFY(!filling.contains(false));

    StaleNote gone;
    gone.item = "Plate";
    gone.sentence = "plate.step is missing";
    gone.gone = true;
    // The second fill carries one note and appends. The project's own rows come again, but not the
    // check, because its sentence would contradict the note.
    window.panels().ShowProjectInPanels({gone}, true);
    const QStringList labels = HandPanelsTopLabels(tree);
    QCOMPARE(labels.count("Project"), 2);
    QCOMPARE(labels.count("Checked"), 1);  // only the first fill's
    // The first fill wrote nine rows, at 0 to 8, so 9 is the first row of the second fill. The
    // note is expected there, ahead of the repeated "Project" row.
    QTreeWidgetItem* note = tree->topLevelItem(9);
    QCOMPARE(note->text(0), QStringLiteral("missing"));
    QCOMPARE(note->foreground(1).color(), QColor(239, 53, 53));

    // Without items there is nothing to check: "Items" then reads 0 and "Checked" is left out,
    // although the list of notes is empty as in the first fill.
    window.project().workingSet.items.clear();
    window.project().workingSet.placements.clear();
    // A stamp with its milliseconds, as the window writes one, reads to the minute; a text
    // that is no stamp stands as the file has it.
    const QString stamp = QStringLiteral("2027-01-03T21:51:55.202Z");
    window.project().workingSet.writtenAt = stamp;
    // A fill that does not append also takes away the rows of the earlier ones. Otherwise the
    // lookup below would find the first "Written at" and its old moment.
    window.panels().ShowProjectInPanels({}, false);
    QCOMPARE(HandPanelsRow(tree, "Written at")->text(1),
             QDateTime(QDate(2027, 1, 3), QTime(21, 51), Qt::UTC).toLocalTime().toString("yyyy-MM-dd HH:mm"));
    window.project().workingSet.writtenAt = QStringLiteral("last spring");
    window.panels().ShowProjectInPanels({}, false);
    QCOMPARE(HandPanelsRow(tree, "Written at")->text(1), QStringLiteral("last spring"));
    QCOMPARE(HandPanelsRow(tree, "Items")->text(1), QStringLiteral("0"));
    QVERIFY(!HandPanelsRow(tree, "Checked"));

    // An item of a record's kind is said as what the person made, never by the record's kind.
    ProjectItem drawing;
    drawing.name = "Part1 drawing";
    drawing.kind = "caddrawsheet";
    drawing.path = "Part1 drawing.caddrawsheet.json";
    drawing.producedBy = "cad sheet";
    ProjectItem program;
    program.name = "Part1 profile";
    program.kind = "cadcam";
    program.path = "Part1 profile.cadcam.json";
    program.producedBy = "cad mill";
    ProjectItem opened;
    opened.name = "plate stress";
    opened.kind = "cadstress";
    opened.path = "results/plate.cadstress.json";
    opened.producedBy = "opened";
    // The three kinds must read "drawing", "CAM program" and "study result". The third item's
    // producer is "opened", which is not a verb that makes something, so its row gets a different
    // ending.
    window.project().workingSet.items = {drawing, program, opened};
    window.panels().ShowProjectInPanels({}, false);
    QCOMPARE(HandPanelsRow(tree, "Part1 drawing")->text(1),
             QStringLiteral("drawing, Part1 drawing.caddrawsheet.json, made by Drawing sheet"));
    QCOMPARE(HandPanelsRow(tree, "Part1 profile")->text(1),
             QStringLiteral("CAM program, Part1 profile.cadcam.json, made by Mill"));
    // A result kept because its file was opened says so, not that "Opened" made it.
    QCOMPARE(HandPanelsRow(tree, "plate stress")->text(1),
             QStringLiteral("study result, results/plate.cadstress.json, opened from its file"));
  }

  // The edge rows: the token's second field, the radius row editable, Range only
  // without a token; an edge picked while measuring gets no rounding rows.
  void pickedEdgeRows_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("range");
    QTest::addColumn<bool>("measuring");
    // The token is split at the colons and its second field is shown, so "edge:E7:solid0" gives
    // E7. The next row proves that the third field may be missing.
    QTest::newRow("named") << "edge:E7:solid0" << "E7" << false << false;
    QTest::newRow("one field") << "edge:E7" << "E7" << false << false;
    // Without a token the edge has no name to show, so the cell is empty and a range of lengths
    // tells which edge is meant.
    QTest::newRow("no token") << "" << "" << true << false;
    QTest::newRow("measuring") << "edge:E7:solid0" << "E7" << false << true;
  }
  void pickedEdgeRows() {
    QFETCH(QString, token);
    QFETCH(QString, shown);
    QFETCH(bool, range);
    QFETCH(bool, measuring);
    MainWindow window;
    window.measure().measureOn = measuring;
    PartSubshape edge;
    edge.kind = "edge";
    edge.index = 3;
    edge.token = token;
    edge.sizeMm = 12.5;
    window.subshapes = {edge};
    // The picked edge is given by its index, 3, although the list holds a single entry. The lookup
    // therefore has to match the index stored in the subshape and not use it as a position in the
    // list.
    window.selection().pickedEdge = 3;
    window.selection().pickedEdges = {3};
    window.measure().roundingRadiusText = "2";
    QTreeWidget* tree = window.details;
    tree->clear();
    window.panels().ShowPickedEdgeInPanels();
    QCOMPARE(HandPanelsRow(tree, "Picked edge")->text(1), shown);
    QCOMPARE(HandPanelsRow(tree, "Length")->text(1), QStringLiteral("12.5000 mm"));
    QTreeWidgetItem* radius = HandPanelsRow(tree, "Fillet radius, mm");
    // While measuring, the pick is meant for the measurement, so neither the radius nor "Edges
    // taken" is offered. The pointer is followed further down only where the row is expected.
    QCOMPARE(radius != nullptr, !measuring);
    QCOMPARE(HandPanelsRow(tree, "Edges taken") != nullptr, !measuring);
    if (!measuring) {
      QVERIFY(radius->flags() & Qt::ItemIsEditable);
      QCOMPARE(radius->data(1, Qt::UserRole + 1).toBool(), true);
      QCOMPARE(HandPanelsRow(tree, "Edges taken")->text(1), QStringLiteral("1 edge"));
    }
    QCOMPARE(HandPanelsRow(tree, "Range") != nullptr, range);
    // The range lies 0.1 mm to either side of the length: 12.5 gives 12.40 to 12.60.
    if (range) QCOMPARE(HandPanelsRow(tree, "Range")->text(1), QStringLiteral("12.40 to 12.60 mm"));
  }

  // Measure rows while picks are being taken: the session's kind word, dashes elsewhere.
  void measureRowsWhilePicking() {
    MainWindow window;
    window.measure().measureOn = true;
    // One pick is held and no second, the state halfway through a measurement. All six rows are
    // written at this stage already, with a dash for the pick still to come.
    window.measure().measureFirstHeld = true;
    window.measure().measureFirst.kind = "face";
    window.measure().measureFirst.index = 4;
    window.measure().measureFirst.geometry = "Plane";
    QTreeWidget* tree = window.details;
    tree->clear();
    window.panels().ShowMeasuredInPanels();
    QCOMPARE(HandPanelsTopLabels(tree),
             QStringList({"Measure", "Measuring", "First pick", "Second pick", "Value", "Measured on"}));
    // Built from the kind, the index and, in brackets, the geometry of the held pick.
    QCOMPARE(HandPanelsRow(tree, "First pick")->text(1), QStringLiteral("face 4 (Plane)"));
    QCOMPARE(HandPanelsRow(tree, "Second pick")->text(1), QStringLiteral("-"));
  }

  // The rounding radius is kept without the blanks around it.
  void roundingRadiusTrimmed() {
    MainWindow window;
    QString why;
    // The radius is kept as text, not as a number, so what is stored is the person's own "2.5"
    // less the blanks.
    QVERIFY(window.SetRoundingRadius("  2.5 ", why));
    QCOMPARE(window.measure().roundingRadiusText, QStringLiteral("2.5"));
  }

  // The tool row over the window's states.
  void toolRowStates_data() {
    QTest::addColumn<int>("sessionState");  // 0 none, 1 alive, 2 ended
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("project");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("id");
    QTest::addColumn<HandPanelsButton>("noted");
    const QString noPart = "no part is open for editing in this window";
    const QString noProject =
        "no project is open, and the first body is made in the project's folder; File > "
        "Open Project";
    // Has to be the same text that toolRowStates gives the ended session, because the buttons
    // repeat the session's own reason.
    const QString ended = "the kernel stopped";
    QTest::newRow("no session: Preview") << 0 << false << false << "" << false << "Preview" << HandPanelsButton{false, noPart};
    QTest::newRow("no session: New Body") << 0 << false << false << "" << false << "New Body" << HandPanelsButton{false, noProject};
    // A project alone is enough for New Body: it is ready before any session exists, whereas Fuse,
    // Hole and the others below wait for one.
    QTest::newRow("no session, project: New Body") << 0 << false << true << "" << false << "New Body" << HandPanelsButton{true, ""};
    QTest::newRow("no session: Fuse") << 0 << false << false << "" << false << "Fuse" << HandPanelsButton{false, ToolRow::WhyNoSessionYet()};
    QTest::newRow("no session: Fillet") << 0 << false << false << "" << false << "Fillet" << HandPanelsButton{false, ToolRow::WhyNoSessionYet()};
    QTest::newRow("no session: Axis") << 0 << false << false << "" << false << "Axis" << HandPanelsButton{false, ToolRow::WhyNoSessionYet()};
    QTest::newRow("no session: Face Plane") << 0 << false << false << "" << false << "Face Plane" << HandPanelsButton{false, ToolRow::WhyNoSessionYet()};
    QTest::newRow("no session: Measure") << 0 << false << false << "" << false << "Measure" << HandPanelsButton{false, ToolRow::WhyNoMeasurePart()};
    QTest::newRow("no session: Hole") << 0 << false << false << "" << false << "Hole" << HandPanelsButton{false, ToolRow::WhyNoSessionYet()};
    // An answer and a project are both present here, and yet the buttons are off. A session that
    // has ended outweighs them, and its reason is the one given.
    QTest::newRow("ended: Preview") << 2 << true << true << "" << false << "Preview" << HandPanelsButton{false, ended};
    QTest::newRow("ended: New Body") << 2 << true << true << "" << false << "New Body" << HandPanelsButton{false, ended};
    QTest::newRow("ended: Sketch on Face") << 2 << true << true << "" << false << "Sketch on Face" << HandPanelsButton{false, ended};
    QTest::newRow("alive, no answer: Preview") << 1 << false << false << "" << false << "Preview" << HandPanelsButton{false, noPart};
    QTest::newRow("alive, no answer: Hole")
        << 1 << false << false << "" << false << "Hole"
        << HandPanelsButton{false, "the session holds no part yet, so there is no shape for a feature to go on"};
    QTest::newRow("alive: Preview") << 1 << true << false << "" << false << "Preview" << HandPanelsButton{true, ""};
    QTest::newRow("alive: Hole") << 1 << true << false << "" << false << "Hole" << HandPanelsButton{true, ""};
    // The spec set by the test is a union of bodies "a" and "b". With the first body selected Cut
    // is refused, and with the second it is ready.
    QTest::newRow("alive, first body selected: Cut") << 1 << true << false << "solid.a" << false << "Cut" << HandPanelsButton{false, ToolRow::WhyNoDrop()};
    QTest::newRow("alive, other body selected: Cut") << 1 << true << false << "solid.b" << false << "Cut" << HandPanelsButton{true, ""};
    QTest::newRow("alive, nothing named: Measure") << 1 << true << false << "" << false << "Measure" << HandPanelsButton{false, ToolRow::WhyNothingNamed()};
    QTest::newRow("alive, nothing named: Region") << 1 << true << false << "" << false << "Region" << HandPanelsButton{false, ToolRow::WhyNoRegion()};
    QTest::newRow("alive, named: Measure") << 1 << true << false << "" << true << "Measure" << HandPanelsButton{true, ""};
    QTest::newRow("alive, named: Region") << 1 << true << false << "" << true << "Region" << HandPanelsButton{true, ""};
    // The named subshape is a face. That is enough for Measure and Region, but a fillet needs an
    // edge. The face is also named without being picked, so Face Plane still asks for one.
    QTest::newRow("alive, no edge: Fillet") << 1 << true << false << "" << true << "Fillet" << HandPanelsButton{false, ToolRow::WhyNoFillet()};
    QTest::newRow("alive, no face: Face Plane") << 1 << true << false << "" << true << "Face Plane" << HandPanelsButton{false, "Pick a flat face first."};
    QTest::newRow("nothing shown: Move") << 0 << false << false << "" << false << "Move" << HandPanelsButton{false, "nothing is open in the viewport, so there is nothing to move"};
  }
  void toolRowStates() {
    QFETCH(int, sessionState);
    QFETCH(bool, answer);
    QFETCH(bool, project);
    QFETCH(QString, selected);
    QFETCH(bool, named);
    QFETCH(QString, id);
    QFETCH(HandPanelsButton, noted);
    MainWindow window;
    QVERIFY(window.toolRows().toolRow);
    // State 0 leaves the window without a session, which is not the same as state 2, where a
    // session exists but is no longer alive. The reasons on the buttons differ between the two.
    if (sessionState > 0) HandPanelsSession(window, sessionState == 1, sessionState == 2 ? "the kernel stopped" : "");
    if (answer) window.partInHand.lastAnswer = HandPanelsAnswer();
    if (project) window.projectRoot = QDir::tempPath();
    // The spec is set in all the rows, even in those that expect "no part is open". What makes a
    // part open for Preview is therefore the session's answer and not the spec.
    window.partInHand.spec = {{"solid", QJsonObject{{"kind", "union"},
                                                    {"a", QJsonObject{{"kind", "box"}}},
                                                    {"b", QJsonObject{{"kind", "cylinder"}}}}}};
    window.partInHand.nodeAddress = selected;
    if (named) {
      PartSubshape face;
      face.kind = "face";
      face.index = 1;
      face.token = "face:F1";
      window.subshapes = {face};
    }
    window.toolRows().NoteToolRow();
    const HandPanelsButton got = HandPanelsNoted(window, id);
    QCOMPARE(got.ready, noted.ready);
    QCOMPARE(got.why, noted.why);
    // Running it again changes nothing.
    window.toolRows().NoteToolRow();
    // NoteToolRow can disarm tools as well as set buttons, so a second run starts from what the
    // first one left. It has to come to the same result.
    QCOMPARE(HandPanelsNoted(window, id).ready, noted.ready);
  }

  // Region loses its ground: it is disarmed and the info line says so; arming Region
  // disarms Measure.
  void regionDisarmedWithItsGround() {
    MainWindow window;
    HandPanelsSession(window, true);
    window.partInHand.lastAnswer = HandPanelsAnswer();
    PartSubshape face;
    face.kind = "face";
    face.index = 1;
    face.token = "face:F1";
    window.subshapes = {face};
    // Measure is armed first so that arming Region has something to switch off. The order matters:
    // the two modes both take clicks on the part, and the later one wins.
    window.measure().ArmMeasure(true);
    window.selection().ArmRegion(true);
    QVERIFY(window.selection().regionArmed);
    QVERIFY(!window.measure().measureOn);
    // Clearing the subshapes does not disarm anything by itself; NoteToolRow notices that Region
    // has lost what it works on.
    window.subshapes.clear();
    window.toolRows().NoteToolRow();
    QVERIFY(!window.selection().regionArmed);
    QCOMPARE(window.voice().infoLine->text(), QStringLiteral("Region  off"));
  }

  // A session that ends disarms Measure.
  void measureDisarmedWhenTheSessionEnds() {
    MainWindow window;
    HandPanelsSession(window, true);
    window.measure().ArmMeasure(true);
    QVERIFY(window.measure().measureOn);
    // The flag is turned off by hand, with no signal sent, so the disarming below is the work of
    // NoteToolRow alone.
    window.session->alive = false;
    window.toolRows().NoteToolRow();
    QVERIFY(!window.measure().measureOn);
  }

  // Clicks by coordinates need a previewed part; none is sent without one.
  void picksNeedAPreview() {
    MainWindow window;
    QString why;
    // Each of the three picks returns false and puts its sentence in the last argument. The test
    // compares the texts because they tell the person what to do next.
    QVERIFY(!window.panels().PickEdgeAt(10, 10, why));
    QCOMPARE(why, QStringLiteral("No part in preview. Open a part to pick an edge."));
    QVERIFY(!window.panels().PickFaceAt(10, 10, why));
    QCOMPARE(why, QStringLiteral("No part in preview. Open a part to pick a face."));
    QVERIFY(!window.panels().PickForMeasureAt(10, 10, true, why));
    QCOMPARE(why, QStringLiteral("No part in preview."));
  }

  // Strength or elastic models or none are kept; duplicates go; case is ignored in the
  // order, and names equal but for case keep the engine's order.
  void materialNames() {
    auto entry = [](const QString& name, const QStringList& models) {
      MaterialEntry material;
      material.name = name;
      material.models = models;
      return material;
    };
    // "Air" has neither an elastic nor a strength model and is dropped, while "Unknown" has no
    // models at all and stays. One suitable model is enough, as with the first "Brass". "Steel"
    // stays before "steel" because the engine gave them in that order.
    const QList<MaterialEntry> entries{entry("Unknown", {}),
                                       entry("Steel", {"elastic", "strength"}),
                                       entry("Air", {"fluid"}),
                                       entry("steel", {"strength"}),
                                       entry("Brass", {"thermal", "elastic"}),
                                       entry("Brass", {"elastic"})};
    // The names are sorted without regard to case, but duplicates are judged with it: the two
    // "Brass" become one, while "Steel" and "steel" both remain.
    QCOMPARE(PanelsFamily::MaterialNamesOf(entries), QStringList({"Brass", "Steel", "steel", "Unknown"}));
  }

  // The sixteen names, case counting.
  void featureNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("feature");
    QTest::newRow("Rib") << "Rib" << true;
    QTest::newRow("Variable Fillet") << "Variable Fillet" << true;
    QTest::newRow("All Features") << "All Features" << true;
    QTest::newRow("Circular Pattern") << "Circular Pattern" << true;
    // The names are those on the buttons, so a spec kind such as "hole" is refused. "Fillet" is
    // refused too, although "Variable Fillet" is accepted, so a match on part of a name would be
    // wrong.
    QTest::newRow("spec kind") << "hole" << false;
    QTest::newRow("small letters") << "all features" << false;
    QTest::newRow("not a feature") << "Fillet" << false;
  }
  void featureNames() {
    QFETCH(QString, name);
    QFETCH(bool, feature);
    QCOMPARE(ToolRowsFamily::IsFeatureName(name), feature);
  }

  // The status bar read back without hidden labels and with plain spaces.
  void statusBarSaidSkipsHidden() {
    MainWindow window;
    // A child widget counts as visible only when its window is shown as well, so without this call
    // the labels would be hidden whatever their own state.
    window.show();
    for (QLabel* label : {window.voice().cursorSlot, window.voice().selectionLabel, window.voice().machineItem}) label->show();
    // Hidden explicitly so that exactly three labels are left to be read back, whatever the window
    // chose to show at the start.
    window.voice().gridLabel->hide();
    window.voice().selectionLabel->setText(QStringLiteral("Selected\u00a0 Face 3"));
    const QStringList said = window.readouts().StatusBarSaid();
    QCOMPARE(said.size(), 3);
    // The no-break space becomes a plain one and the blank after it stays, so two spaces remain;
    // runs of blanks are not merged. Index 1 also fixes the order, with the selection between the
    // other two labels.
    QCOMPARE(said.at(1), QStringLiteral("Selected  Face 3"));
  }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so its moc output has
// to be included at the end, after the class is complete.
KESK_TEST(MainWindowHandPanelsTest)
#include "MainWindowHandPanelsTest.moc"

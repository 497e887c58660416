/*
 * Pins the plain-text reading of the window's tool row. Each test builds its own MainWindow, asks
 * window.readouts() for a subject written as text, and compares the strings with literal lists,
 * with the ToolRow's own answers or with the faces visible on screen. No state passes between
 * tests, but order matters inside one: a reading can make the waiting "workspaces" panels, so
 * Waiting is checked before the first reading. The later tests also cover a deleted row, a row
 * that must not change when read, and a row too narrow for its panels.
 */
#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "window/MainWindow.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/menus/FileMenuFamily.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QtTest>

namespace {

// An entry reads as three fields split by tabs: state, label, reason. An entry that can act has an
// empty reason but keeps its second tab, so Mesh gives "able to act\tMesh\t".
QString ToolRowReadoutsAble(const QString& label) { return QStringLiteral("able to act\t%1\t").arg(label); }

// Both values go in through one arg call, so a "%1" or "%2" inside a label or reason would stay as
// it is and not be filled in.
QString ToolRowReadoutsGreyed(const QString& label, const QString& why) {
  return QStringLiteral("greyed\t%1\t%2").arg(label, why);
}

// Each label greyed with the same reason.
QStringList ToolRowReadoutsGreyed(const QStringList& labels, const QString& why) {
  QStringList lines;
  // The QString argument picks the one-label overload, so this does not call itself. Order and
  // duplicates of the labels are kept.
  for (const QString& label : labels) lines << ToolRowReadoutsGreyed(label, why);
  return lines;
}

// Shared by the ten support and load labels from Fixed to Radiation, which the "a face" and "a
// study set up" rows both expect with this reason.
const QString kToolRowReadoutsNoPart =
    QStringLiteral("no part is open for editing in this window, so there are no faces to pick for the study");

}  // namespace

// The window's tool row read as text, for subjects given as text: the constructor's
// entries and the window's own rows, made for the reading even where no workspace has
// drawn them yet.
class MainWindowToolRowReadoutsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with linesForASubject by the _data suffix and runs that slot once per row.
  // A subject is a kind, or a kind and a space split by a slash. Lists are compared whole, so the
  // order of the entries and repeats such as the second Material count.
  void linesForASubject_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("lines");
    // Asked of ToolRow and not written out, so rewording this reason does not break the rows; the
    // reasons spelled out below do pin their wording.
    const QString noEdit = ToolRow::WhyNoSessionYet();
    QTest::newRow("a face")
        << "Face"
        << QStringList{ToolRowReadoutsAble("Extrude"),
                       ToolRowReadoutsGreyed("New Body", "no project is open, and the first body is made in the project's "
                                                         "folder; File > Open Project"),
                       ToolRowReadoutsAble("Create Sketch"),
                       ToolRowReadoutsGreyed("On Face", "no part is open for editing in this window")} +
               ToolRowReadoutsGreyed({"Fixed", "Pin", "Frictionless", "Force", "Pressure", "Temperature",
                                      "Convection", "Heat Source", "Heat Flux", "Radiation"},
                                     kToolRowReadoutsNoPart) +
               ToolRowReadoutsGreyed({"Fuse", "Cut", "Common", "Compound", "XOR", "Slice", "Hole", "Boss", "Dome",
                                      "Groove", "Rib", "All Features...", "Shell", "Thicken", "Split Face", "Draft",
                                      "3D Offset", "Scaled", "Mirrored", "Linear Pattern", "Circular Pattern"},
                                     noEdit) +
               QStringList{ToolRowReadoutsGreyed("Measure", ToolRow::WhyNoMeasurePart()),
                           ToolRowReadoutsGreyed("Window Select", ToolRow::WhyNoRegion()), ToolRowReadoutsAble("Import"),
                           ToolRowReadoutsAble("Strength"),
                           ToolRowReadoutsAble("Thermal"),
                           ToolRowReadoutsGreyed("Edit Part",
                                                 "No part selected. Select a part in the viewport or the Model Tree.")};
    // The setup entries of both study spaces.
    QTest::newRow("a study set up")
        << "StudySetup"
        << ToolRowReadoutsGreyed({"Fixed", "Pin", "Frictionless", "Force", "Pressure", "Temperature", "Convection",
                                  "Heat Source", "Heat Flux", "Radiation"},
                                 kToolRowReadoutsNoPart) +
               QStringList{ToolRowReadoutsAble("Material"),
                           ToolRowReadoutsAble("Mesh"),
                           ToolRowReadoutsAble("Fixed Support Settings"),
                           ToolRowReadoutsAble("Force Settings"),
                           ToolRowReadoutsGreyed("Solve", "Cannot solve: No part open; a study is set up on the "
                                                          "selection, never on a typed file name."),
                           ToolRowReadoutsGreyed("Stop", "nothing is running, so there is nothing to stop"),
                           ToolRowReadoutsGreyed("Sensitivity", "No solid part is open"),
                           ToolRowReadoutsAble("Results"),
                           ToolRowReadoutsGreyed("Report", "No results. Solve a study or open a result file."),
                           ToolRowReadoutsAble("Material"),
                           ToolRowReadoutsAble("Mesh"),
                           ToolRowReadoutsGreyed("Solve", "Cannot solve: nothing with a solid behind it is open; a "
                                                          "study is set up on the selection, never on a typed file "
                                                          "name."),
                           ToolRowReadoutsGreyed("Stop", "nothing is running, so there is nothing to stop"),
                           ToolRowReadoutsAble("Results"),
                           ToolRowReadoutsGreyed("Report", "No results. Solve a study or open a result file.")};
    // An assembly with no space lies in Assemble: the entries of Test are left out.
    QTest::newRow("an assembly") << "Assembly"
                                 << QStringList{ToolRowReadoutsAble("New Joint"),
                                                ToolRowReadoutsGreyed("Joints", "No solid part is open"),
                                                ToolRowReadoutsAble("Assemble"),
                                                ToolRowReadoutsGreyed("Standard Part",
                                                                      "No project open. Use File > Open Project."),
                                                ToolRowReadoutsAble("Run Rig"),
                                                ToolRowReadoutsAble("Assembly Results"),
                                                ToolRowReadoutsAble("Physics Results")};
    // The space after the slash picks the entries: Run Rig and Physics Results stand here and in
    // the list above, while New Joint and the others there give way to the entries of Test.
    QTest::newRow("an assembly under test")
        << "Assembly/Test"
        << QStringList{ToolRowReadoutsAble("Drives and Limits"), ToolRowReadoutsAble("Simulation Settings"),
                       ToolRowReadoutsAble("Run Rig"),
                       ToolRowReadoutsGreyed("Play", "no run with poses beside it is open"),
                       ToolRowReadoutsAble("Physics Results")};
    // Kinds match by case, so "assembly" is no subject and reads as nothing. The empty list also
    // sends the test body down its other branch.
    QTest::newRow("a kind in lower case") << "assembly" << QStringList();
  }
  void linesForASubject() {
    QFETCH(QString, subject);
    QFETCH(QStringList, lines);
    MainWindow window;
    // Settled before the first reading, because the face row states whether Import can act. The
    // wait runs the event loop, for up to 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(window.answers().importFormatsSettled, 60000);
    // Without this the check after the reading could pass on panels that something else had made
    // earlier.
    QVERIFY(window.toolRows().toolRow->Waiting("workspaces"));
    QCOMPARE(window.readouts().ToolRowSaidFor(subject), lines);
    // One comparison covers both cases: "Face" has lines, so nothing may be waiting any more;
    // "assembly" has none, so the panels must still wait.
    QCOMPARE(window.toolRows().toolRow->Waiting("workspaces"), lines.isEmpty());
    if (lines.isEmpty()) {
      QVERIFY(window.readouts().ToolRowFor(subject).isEmpty());
      QVERIFY(window.readouts().ToolRowFacesFor(subject).isEmpty());
      QVERIFY(window.readouts().ToolRowPanelsFor(subject).isEmpty());
    }
  }

  // Panels for a subject, drawn as its workspace draws them: the results entries stand in
  // a study workspace before there is a result, entries kept off the row for the subject
  // are in brackets, and a panel that draws none of its entries has no line.
  void panelsForASubject() {
    MainWindow window;
    // Naming the space keeps the reading to one study, so Material comes once here but twice for a
    // bare "StudySetup". The brackets round the list keep the macro from splitting it at its
    // commas.
    QCOMPARE(window.readouts().ToolRowPanelsFor("StudySetup/Strength"),
             (QStringList{"SETUP: Material, Mesh", "LOADS: Force, Pressure, (Force Settings)",
                          "SUPPORTS: Fixed, (Pin), (Frictionless), (Fixed Support Settings)",
                          "SOLVE: Solve, Stop, Sensitivity", "RESULTS: Result, Deformation, Probe, Min/Max",
                          "REPORT: Results, Report"}));
    // Play has no brackets although it is greyed for this same subject above: brackets tell what
    // is kept off the row, not what cannot act.
    QCOMPARE(window.readouts().ToolRowPanelsFor("Assembly/Test"),
             (QStringList{"SETUP: Drives and Limits, Simulation Settings", "SOLVE: Run Rig", "RESULTS: Play",
                          "REPORT: Physics Results"}));
    QCOMPARE(window.readouts().ToolRowFacesFor("Media"), (QStringList{"Open Media", "Render", "Stop", "Open Cut", "Open Still"}));
  }

  // The window's names answer as the row does, and answer nothing without a row.
  void theWindowsNamesForTheReadouts() {
    MainWindow window;
    // The row is not built with the window, so reading it here also makes it. The plain pointer is
    // kept for the delete below.
    ToolRow* row = window.toolRows().toolRow;
    QVERIFY(!window.readouts().ToolRowSaid().isEmpty());
    QCOMPARE(window.readouts().ToolRowSaid(), row->Said());
    QCOMPARE(window.readouts().ToolRowSaidFor("Media"), row->SaidFor("Media"));
    QCOMPARE(window.readouts().ToolRowFor("Edge"), row->RowFor("Edge"));
    // Two empty answers would compare equal, so a known entry is looked for as well; the checks
    // for Extrude and StudyRunning/Thermal do the same.
    QVERIFY(window.readouts().ToolRowFor("Edge").contains("Fillet"));
    QCOMPARE(window.readouts().ToolRowFacesFor("Part"), row->FacesFor("Part"));
    QCOMPARE(window.readouts().ToolRowPanelsFor("Part"), row->PanelsFor("Part"));
    QCOMPARE(window.readouts().ToolRowPanelList("CREATE"), row->PanelListSaid("CREATE"));
    QVERIFY(window.readouts().ToolRowPanelList("CREATE").contains("Extrude"));
    QCOMPARE(window.readouts().ToolRowSubjects(), row->SubjectsWithARow());
    QVERIFY(window.readouts().ToolRowSubjects().contains("StudyRunning/Thermal"));
    QCOMPARE(window.readouts().BodyMenuSaid(), row->BodyMenuSaid());
    // Pins the size of the reading: an item added to or taken from it fails here until this number
    // is changed too.
    QCOMPARE(window.readouts().BodyMenuSaid().size(), 25);

    // Deleting a QObject takes it out of its parent, so the window does not delete it again. The
    // plain pointer dangles from here on, and the checks below go through the window, whose own
    // pointer must read as null and not make a new row.
    delete row;
    QVERIFY(!window.toolRows().toolRow);
    QVERIFY(window.readouts().ToolRowSaid().isEmpty());
    QVERIFY(window.readouts().ToolRowSaidFor("Face").isEmpty());
    QVERIFY(window.readouts().ToolRowFor("Face").isEmpty());
    QVERIFY(window.readouts().ToolRowFacesFor("Face").isEmpty());
    QVERIFY(window.readouts().ToolRowPanelsFor("Face").isEmpty());
    QVERIFY(window.readouts().ToolRowPanelList("CREATE").isEmpty());
    QVERIFY(window.readouts().ToolRowSubjects().isEmpty());
    QVERIFY(!window.readouts().ToolRowOverflowing());
    QVERIFY(window.readouts().BodyMenuSaid().isEmpty());
  }

  // Reading the row for another subject makes what waited to be made, and leaves the row
  // drawn as it was: none of the newly made faces shows on it.
  void readingMakesNothingShow() {
    MainWindow window;
    // isVisible needs every ancestor shown, so the viewport page must be in front and the window
    // exposed before faces are collected.
    window.pages().ShowViewportPage();
    window.resize(1900, 1000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ToolRow* row = window.toolRows().toolRow;
    QVERIFY(row->Waiting("workspaces"));
    // Walks the live button list at each call, so entries made between two calls are counted if
    // they show. Labels come in list order, which makes a changed order fail too.
    const auto shown = [row] {
      QStringList labels;
      for (const ToolRowButton& entry : row->buttons)
        if (entry.box && entry.box->isVisible()) labels << entry.label;
      return labels;
    };
    const QStringList before = shown();
    QVERIFY(before.contains("Extrude"));
    QVERIFY(!window.readouts().ToolRowSaidFor("StudySetup/Strength").isEmpty());
    QVERIFY(!row->Waiting("workspaces"));
    // Lets posted layout and show events run, so a face that would turn up late is caught by the
    // comparison.
    QCoreApplication::processEvents();
    QCOMPARE(shown(), before);
  }

  // A window too narrow for the row's panels shows the row's extension button.
  void overflowing() {
    MainWindow window;
    window.pages().ShowViewportPage();
    window.resize(700, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.toolRows().toolRow->isVisible());
    // Polled, because the layout for the new width may settle only after more events.
    QTRY_VERIFY(window.readouts().ToolRowOverflowing());
    // Its "»" button opens what the row hid, and an entry there does what its face does:
    // Strength, of the STUDY panel pushed off the row, takes the window to its study.
    ToolRow* row = window.toolRows().toolRow;
    // Turns null if the action is destroyed, so the check after the click also shows that the
    // entry outlived the closing of its menu.
    QPointer<QAction> strength;
    // Queued before the click, because the result is checked straight after it: the call has to
    // run while the menu is open, inside the click. If no popup is up, it returns, strength stays
    // null and the check fails.
    QMetaObject::invokeMethod(
        row,
        [&strength] {
          auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          if (!opened) return;
          for (QAction* action : opened->actions())
            if (action->text() == QLatin1String("Strength")) strength = action;
          // Closing the menu lets the click return; the entry is triggered afterwards, from the
          // test itself.
          opened->close();
        },
        Qt::QueuedConnection);
    QTest::mouseClick(row->MoreButton(), Qt::LeftButton);
    QVERIFY(strength);
    // Triggering a disabled action does nothing, so this tells a greyed entry apart from one that
    // fails to switch the workspace.
    QVERIFY(strength->isEnabled());
    strength->trigger();
    QTRY_COMPARE(window.workspacesSide().CurrentWorkspace(), QStringLiteral("Strength"));
    // The same width as in readingMakesNothingShow; the extension state must clear again once the
    // panels fit.
    window.resize(1900, 1000);
    QTRY_VERIFY(!window.readouts().ToolRowOverflowing());
  }
};

// The class has Q_OBJECT inside a .cpp, so its moc output is included below, after the class is
// complete.
KESK_GL_TEST(MainWindowToolRowReadoutsTest)
#include "MainWindowToolRowReadoutsTest.moc"

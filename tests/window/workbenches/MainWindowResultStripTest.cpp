#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "common/FieldRecord.h"
#include "records/StudyRecord.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QtTest>

namespace {

// A field on a tetrahedron of four nodes with the named columns, each of one value per node.
FieldRecord ResultStripField(const QStringList& names) {
  FieldRecord record;
  record.vertices = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10};
  record.triangles = {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};
  for (const QString& name : names) {
    FieldColumn column;
    column.name = name;
    column.unit = name.endsWith(QLatin1String("MPa")) ? QStringLiteral("MPa") : QStringLiteral("mm");
    column.max = 1;
    column.values = {0, 0.25, 0.5, 1};
    record.columns << column;
  }
  record.read = !names.isEmpty();
  return record;
}

// What the strip shows of one entry: ready or its reason, checked, and its tip.
QString ResultStripSaid(const MainWindow& w, const QString& id) {
  const ToolRowButton* entry = w.toolRows().toolRow->Find(id);
  if (!entry) return QStringLiteral("absent");
  QString said = entry->ready ? QStringLiteral("ready") : QStringLiteral("greyed: ") + entry->why;
  if (entry->item && entry->item->isChecked()) said += QStringLiteral(", checked");
  return said;
}

QStringList ResultStripMembers(const MainWindow& w) {
  return w.toolRows().toolRow->Find(QStringLiteral("Result"))->members;
}

const QString kResultStripNothingDrawn = QStringLiteral("no result is drawn on the part, so there is no shape to deform");

}  // namespace

// The tool row's Result strip rebuilt from the window's result: a member per field
// column, what cannot be shown, putting the result down, and the deformation, probe and
// extreme buttons matched to what is drawn.
class MainWindowResultStripTest : public QObject {
  Q_OBJECT

 private slots:
  void theStripFollowsTheResult_data() {
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("drawn");  // -1: nothing drawn
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fieldWhy");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("said");  // one per member, then Actual, Show Undeformed, Probe, Min/Max
    const QString noComponents = FieldWhyNoComponents();
    QTest::newRow("von Mises drawn beside displacement")
        << QStringList{"displacementMm", "vonMisesMPa"} << 1 << "Strength" << ""
        << QStringList{"Result/Displacement", "Result/Von Mises Stress (Nodal)", "Result/None"}
        << QStringList{"ready", "ready, checked", "ready", "greyed: " + noComponents, "greyed: " + noComponents,
                       "ready", "ready"};
    QTest::newRow("a stress field without von Mises")
        << QStringList{"displacementMm"} << 0 << "Strength" << ""
        << QStringList{"Result/Displacement", "Result/von Mises stress", "Result/None"}
        << QStringList{"ready, checked",
                       "greyed: the solve printed stress at integration points, not at nodes", "ready",
                       "greyed: " + noComponents, "greyed: " + noComponents, "ready", "ready"};
    QTest::newRow("a thermal field needs no von Mises")
        << QStringList{"temperatureC"} << -1 << "Thermal" << ""
        << QStringList{"Result/Temperature", "Result/None"}
        << QStringList{"ready", "greyed: no result is on screen, so there is nothing to put down",
                       "greyed: " + kResultStripNothingDrawn, "greyed: " + kResultStripNothingDrawn,
                       "greyed: No results. Solve the study first.",
                       "greyed: no result is drawn on the part, so there are no extremes to mark"};
    QTest::newRow("no field, with the window's reason")
        << QStringList() << -1 << "Strength" << "field  unreadable"
        << QStringList{"Result/no-field", "Result/None"}
        << QStringList{"greyed: field  unreadable", "greyed: no result is on screen, so there is nothing to put down",
                       "greyed: " + kResultStripNothingDrawn, "greyed: " + kResultStripNothingDrawn,
                       "greyed: No results. Solve the study first.",
                       "greyed: no result is drawn on the part, so there are no extremes to mark"};
    QTest::newRow("no field and no reason")
        << QStringList() << -1 << "" << ""
        << QStringList{"Result/no-field", "Result/None"}
        << QStringList{"greyed: the record names no field file",
                       "greyed: no result is on screen, so there is nothing to put down",
                       "greyed: " + kResultStripNothingDrawn, "greyed: " + kResultStripNothingDrawn,
                       "greyed: No results. Solve the study first.",
                       "greyed: no result is drawn on the part, so there are no extremes to mark"};
  }
  void theStripFollowsTheResult() {
    QFETCH(QStringList, columns);
    QFETCH(int, drawn);
    QFETCH(QString, kind);
    QFETCH(QString, fieldWhy);
    QFETCH(QStringList, members);
    QFETCH(QStringList, said);
    MainWindow w;
    QVERIFY(w.toolRows().toolRow && w.viewport);
    w.fieldRecord = ResultStripField(columns);
    w.study().fieldReason = fieldWhy;
    w.study().shownStudyKind = kind;
    QString why;
    if (drawn >= 0) QVERIFY2(w.viewport->ShowField(w.fieldRecord, drawn, why), qPrintable(why));
    w.toolRows().NoteResultStrip();
    // Twice: the strip is made anew, not added to.
    w.toolRows().NoteResultStrip();
    QCOMPARE(ResultStripMembers(w), members);
    QStringList shown;
    for (const QString& id : members) shown << ResultStripSaid(w, id);
    for (const char* id : {"Deformation/Actual", "Deformation/Show Undeformed", "Probe", "Min/Max"})
      shown << ResultStripSaid(w, QString::fromLatin1(id));
    QCOMPARE(shown, said);
    for (int i = 0; i < columns.size(); ++i) QCOMPARE(w.toolRows().resultColumns.value(members[i], -1), i);
    QCOMPARE(w.toolRows().resultColumns.size(), columns.size());
    const ToolRowButton* vonMises = w.toolRows().toolRow->Find("Result/Von Mises Stress (Nodal)");
    if (columns.contains("vonMisesMPa"))
      QVERIFY(vonMises->item->toolTip().startsWith("von Mises stress at the surface nodes, carried from"));
  }

  // The nodal von Mises member's tip says how its top stands to the shown record's
  // element peak, read off the two; with no stress record shown it says nothing of it.
  void theNodalTipFollowsTheTwoPeaks_data() {
    QTest::addColumn<bool>("recordShown");
    QTest::addColumn<double>("elementPeak");
    QTest::addColumn<QString>("tip");
    const QString carried = "von Mises stress at the surface nodes, carried from the integration points to the nodes";
    QTest::newRow("peak above the nodal top")
        << true << 1.25 << carried + "; its largest value is below the record's peak, which is read at an integration point";
    QTest::newRow("peak below the nodal top")
        << true << 0.75 << carried + "; its largest value is above the record's peak, which is read at an integration point";
    QTest::newRow("the same") << true << 1.0
                              << carried + "; its largest value is the record's peak, which is read at an integration point";
    QTest::newRow("no record shown") << false << 1.25 << carried;
  }
  void theNodalTipFollowsTheTwoPeaks() {
    QFETCH(bool, recordShown);
    QFETCH(double, elementPeak);
    QFETCH(QString, tip);
    MainWindow w;
    QVERIFY(w.toolRows().toolRow);
    w.fieldRecord = ResultStripField({"vonMisesMPa"});  // its top is 1 MPa
    w.study().shownStudyKind = QStringLiteral("Strength");
    if (recordShown) {
      StudyRecord record;
      record.stress.vonMisesMaxMPa = elementPeak;
      w.study().treeStress = std::make_shared<const StudyRecord>(record);
    }
    w.toolRows().NoteResultStrip();
    const ToolRowButton* vonMises = w.toolRows().toolRow->Find("Result/Von Mises Stress (Nodal)");
    QVERIFY(vonMises && vonMises->item);
    QCOMPARE(vonMises->item->toolTip(), tip);
  }

  // A drawn field that can deform: the scale drawn is checked, and so is the outline.
  void theDeformationFollowsTheViewport() {
    MainWindow w;
    w.fieldRecord = ResultStripField({"displacementMm", "displacementXMm", "displacementYMm", "displacementZMm"});
    QString why;
    QVERIFY(w.viewport->ShowField(w.fieldRecord, 0, why));
    QVERIFY(w.viewport->SetDeformation(1, why));
    w.viewport->SetUndeformedShown(false);
    w.toolRows().NoteResultStrip();
    QStringList shown;
    for (const char* id : {"Deformation/Actual", "Deformation/x10", "Deformation/x100", "Deformation/Auto",
                           "Deformation/Show Undeformed"})
      shown << ResultStripSaid(w, QString::fromLatin1(id));
    QCOMPARE(shown, (QStringList{"ready", "ready, checked", "ready", "ready", "ready"}));
    w.viewport->SetUndeformedShown(true);
    w.toolRows().NoteResultStrip();
    QCOMPARE(ResultStripSaid(w, "Deformation/Show Undeformed"), QString("ready, checked"));
  }

  // Two columns of one title cannot be told apart: the title is listed once, and
  // choosing it shows the later column.
  void aRepeatedTitleShowsTheLaterColumn() {
    MainWindow w;
    w.fieldRecord = ResultStripField({"temperatureC", "vonMisesMPa", "temperatureC"});
    QString why;
    QVERIFY(w.viewport->ShowField(w.fieldRecord, 0, why));
    w.toolRows().NoteResultStrip();
    QCOMPARE(ResultStripMembers(w), (QStringList{"Result/Temperature", "Result/Von Mises Stress (Nodal)", "Result/None"}));
    QCOMPARE(w.toolRows().resultColumns.value("Result/Temperature"), 2);
    emit w.toolRows().toolRow->Chose(QStringLiteral("Result/Temperature"));
    QCOMPARE(w.fieldColumnShown, 2);
    QCOMPARE(w.viewport->FieldState().column, 2);
    QCOMPARE(ResultStripSaid(w, "Result/Temperature"), QString("ready, checked"));
  }

  // Without a tool row nothing is made or emptied.
  void noToolRowNothingHappens() {
    MainWindow w;
    delete w.toolRows().toolRow.data();
    QVERIFY(!w.toolRows().toolRow);
    w.toolRows().resultColumns.insert("Result/kept", 7);
    w.fieldRecord = ResultStripField({"temperatureC"});
    w.toolRows().NoteResultStrip();
    QCOMPARE(w.toolRows().resultColumns.value("Result/kept"), 7);
  }
};

KESK_TEST(MainWindowResultStripTest)

// The strip of a window on screen, whose record dock can show a sheet.
class MainWindowResultStripShownTest : public QObject {
  Q_OBJECT

 private slots:
  // Nothing drawn but the strength sheet open: the result can still be put down.
  void anOpenSheetCanBePutDown() {
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.study().ShowStudySheet(true);
    QVERIFY(w.pages().StudySheetShowing());
    w.toolRows().NoteResultStrip();
    QCOMPARE(ResultStripSaid(w, "Result/None"), QString("ready"));
    QVERIFY(w.toolRows().toolRow->Find("Result/None")->item->toolTip().startsWith("puts this answer down"));
  }
};

KESK_GL_TEST(MainWindowResultStripShownTest)
#include "MainWindowResultStripTest.moc"

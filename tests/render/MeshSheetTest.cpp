/*
 * Hands MeshSheet finished values and compares the page it draws with the expected lines. The
 * sheet keeps its text in said, one entry per line, while reasons and colours are read from
 * widgets found by object name. The full record comes from a fixture that passes through
 * ReadMeshEditRecord, so a change in that reader shows up here as well. No panel, engine or
 * Blender takes part.
 */
#include "KeskTest.h"

#include "render/BlenderDoor.h"
#include "render/MeshSheet.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

namespace {

// Ends the program with qFatal when the fixture cannot be used, since QVERIFY returns without a
// value and does not fit a function that returns one.
MeshShown MeshSheetFixture() {
  QFile file(QStringLiteral(KESK_FIXTURES "/records/bracket.meshedit.json"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the mesh edit fixture is missing");
  MeshShown shown;
  // These paths come from here and not from the record; the sheet only takes the file name and the
  // folder text from them.
  shown.stl = "/work/parts/bracket.stl";
  shown.folder = "/work/parts";
  QString reason;
  if (!ReadMeshEditRecord(QJsonDocument::fromJson(file.readAll()).object(), shown.facts, reason))
    qFatal("the mesh edit fixture does not read: %s", qPrintable(reason));
  return shown;
}

}  // namespace

class MeshSheetTest : public QObject {
  Q_OBJECT

 private slots:
  void NothingChosenYet() {
    MeshSheet sheet(nullptr);
    // Show has not been called, so these lines come from the constructor alone.
    QCOMPARE(sheet.said, QStringList({"Mesh edit", "STL  none", "record  None"}));
    QCOMPARE(BlenderDoor::ReasonOf(&sheet, "MeshSheetSubject"), QString("nothing has been chosen on the Mesh panel"));
    QCOMPARE(BlenderDoor::ReasonOf(&sheet, "MeshSheetState"),
             QString("no edit has answered in this window; Edit Mesh on the panel starts one"));
  }

  void AWholeRecord() {
    MeshSheet sheet(nullptr);
    sheet.Show(MeshSheetFixture());
    // Tabs separate the columns: label, triangles, closed or open, volume, area and box, with a
    // dash where the record gives no figure. The first row agrees with its box: an edge of 20
    // gives a volume of 8000 and an area of 2400.
    const QStringList expected{
        "Mesh edit",
        "STL  bracket.stl",
        "Counts",
        "before\t1200\tclosed\t8000\t2400\t0, 0, 0 to 20, 20, 20",
        "1. decimate to half\t600\tclosed\t-\t-\t-",
        "2. smooth a quarter, three times\t600\tclosed\t-\t-\t-",
        "3. boolean\t640\tclosed\t7000.5\t-\t-",
        "after, Blender\t640\tclosed\t7000.5\t2500.25\t0, 0, 0 to 20, 20, 20",
        "after, read back\t640\tclosed\t7000.4\t-\t-",
        "Checks, 4 of 6 held",
        "holds  step 1: the triangle count does not grow",
        "does not hold  step 1: the mesh stays closed",
        "holds  step 2: the box does not grow",
        "does not hold  step 2: the volume stays",
        "holds  step 3: the box stays inside the first mesh's",
        "holds  step 3: the volume falls",
        "Files",
        "written  bracket.mesh.stl",
        "read  bracket.stl",
        "engine  Blender 4.2.1",
        "time  4.125 s",
        "recorded  2026-12-17T10:11:12Z",
        "Definition checksum  3b1f00aa",
        "Mismatches",
        "the read-back volume differs by 0.1 mm3",
        "Not Shown  blenderLog, steps[].note, steps[].solver"};
    QCOMPARE(sheet.said, expected);
    // One row before, three steps and two rows after. Widget names count from 0, so
    // MeshSheetStage5 is the read-back row.
    QCOMPARE(sheet.stages, 6);
    QCOMPARE(BlenderDoor::ReasonOf(&sheet, "MeshSheetSubject"), QString("in /work/parts"));
    QCOMPARE(BlenderDoor::ReasonOf(&sheet, "MeshSheetStage5"),
             QString("Kesk's own reader over the file that landed (binary STL); volume by the divergence theorem, "
                     "and the record compares it with Blender's reading above"));
    // Also counted from 0: this is the fourth check, that the volume stays in step 2.
    QCOMPARE(BlenderDoor::ReasonOf(&sheet, "MeshSheetCheck3"), QString("-0.1 %"));
    // Six checks end at number 5, so a widget with number 6 would mean a row too many.
    QVERIFY(!sheet.findChild<QWidget*>("MeshSheetCheck6"));
    QCOMPARE(BlenderDoor::ReasonOf(&sheet, "MeshSheetOut"), QString("1234 bytes, sha256 bb22"));
    QLabel* notHeld = sheet.findChild<QWidget*>("MeshSheetCheck1")->findChildren<QLabel*>().last();
    QVERIFY(notHeld->styleSheet().contains("#8a8f98"));

    // Shown again, the page is drawn anew from its value alone.
    MeshShown again = MeshSheetFixture();
    // Two facts are changed so that the second drawing must differ. The stage count has to stay 6;
    // rows left over from the first drawing would raise it.
    again.facts.notShown.clear();
    again.facts.before.closed = false;
    sheet.Show(again);
    QCOMPARE(sheet.said.last(), QString("Not Shown  none"));
    QCOMPARE(sheet.stages, 6);
    QCOMPARE(sheet.said.at(3), QString("before\t1200\topen\t8000\t2400\t0, 0, 0 to 20, 20, 20"));
    // The table cell says "no" where the text line says "open", so the cell is searched for by its
    // own wording.
    QLabel* open = nullptr;
    for (QLabel* cell : sheet.findChild<QWidget*>("MeshSheetStage0")->findChildren<QLabel*>())
      if (cell->text() == "no") open = cell;
    QVERIFY(open);
    QVERIFY(open->styleSheet().contains("#8a8f98"));
  }

  void AnEndingOverAnEarlierRecord() {
    MeshSheet sheet(nullptr);
    MeshShown shown = MeshSheetFixture();
    shown.words = "The edit was stopped from this window; nothing was kept.";
    shown.heading = "Stopped";
    sheet.Show(shown);
    // An ending goes above the counts, and the earlier record stays on the page below it.
    QCOMPARE(sheet.said.mid(0, 5), QStringList({"Mesh edit", "STL  bracket.stl", "Stopped",
                                               "The edit was stopped from this window; nothing was kept.", "Counts"}));

    // With no facts read, the counts and files disappear, and an empty heading falls back to "Not
    // edited".
    shown.facts = MeshEditFacts();
    shown.heading.clear();
    sheet.Show(shown);
    QCOMPARE(sheet.said, QStringList({"Mesh edit", "STL  bracket.stl", "Not edited",
                                      "The edit was stopped from this window; nothing was kept."}));
  }

  void FocusOnAMissingRow() {
    MeshSheet sheet(nullptr);
    QString answer;
    QVERIFY(!sheet.FocusControl("MeshSheetNothing", answer));
    QCOMPARE(answer, QString("there is no row called MeshSheetNothing on the mesh page"));
  }
};

KESK_TEST(MeshSheetTest)
#include "MeshSheetTest.moc"

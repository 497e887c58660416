#include "KeskTest.h"

#include "common/SaveFileDialog.h"

#include <QTest>

class SaveFileDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // A name typed without an ending takes the chosen filter's first one; a name with its
  // own ending, or a filter that names none, leaves the name as typed.
  void ChosenFilterGivesTheEnding_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");
    QTest::newRow("pdf typed bare") << "/w/Part1sheet 3" << "PDF (*.pdf)" << "/w/Part1sheet 3.pdf";
    QTest::newRow("first of several endings") << "/w/prog" << "G-code (*.nc *.ngc *.gcode)" << "/w/prog.nc";
    QTest::newRow("own ending kept") << "/w/sheet.svg" << "PDF (*.pdf)" << "/w/sheet.svg";
    QTest::newRow("another ending kept for its refusal") << "/w/out.png" << "PDF (*.pdf)" << "/w/out.png";
    QTest::newRow("dotted folder, bare name") << "/w/v1.2/sheet" << "DXF (*.dxf)" << "/w/v1.2/sheet.dxf";
    QTest::newRow("all files") << "/w/notes" << "All Files (*)" << "/w/notes";
    QTest::newRow("a two-part ending") << "/w/Plate/Plate" << "Kesk projects (*.keskproj.json)"
                                       << "/w/Plate/Plate.keskproj.json";
    QTest::newRow("untitled filter") << "/w/a" << "*.json" << "/w/a.json";
    QTest::newRow("cancelled") << "" << "PDF (*.pdf)" << "";
  }
  void ChosenFilterGivesTheEnding() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    QCOMPARE(WithFilterSuffix(typed, filter), saved);
  }
};

KESK_TEST(SaveFileDialogTest)
#include "SaveFileDialogTest.moc"

#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "common/Figures.h"
#include "studies/StudyPanel.h"
#include "studies/StudySetup.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The -z and +z faces of the stand-in's 20 x 10 x 5 mm box, as its part session names them.
const QString kFiguresBottom = QStringLiteral("face:Plane:200:10,5,0:0,0,-1:-:1");
const QString kFiguresTop = QStringLiteral("face:Plane:200:10,5,5:0,0,1:-:2");

StudyPanel::PickedFace FiguresFace(const QString& token, const QString& name, double area, double z,
                                   double nz) {
  StudyPanel::PickedFace picked;
  picked.token = token;
  picked.name = name;
  picked.geometry = "Plane";
  picked.size = area;
  picked.centre = {10, 5, z};
  picked.planar = true;
  picked.normal = {0, 0, nz};
  return picked;
}

bool FiguresMeasured(StudyPanel& panel, const QString& part) {
  panel.SetSubject(part, QString());
  return QTest::qWaitFor([&panel] { return !panel.ReadingSubject(); }, 20000) && panel.Measured();
}

// The value column of a cost row.
QString FiguresCost(const StudyPanel& panel, const char* row) {
  const QWidget* fact = panel.findChild<QWidget*>(row);
  return fact ? fact->findChildren<QLabel*>().value(1)->text() : QString();
}

QPushButton* FiguresRemove(const StudyPanel& panel, const QString& id) {
  for (QPushButton* button : panel.Setup()->findChildren<QPushButton*>())
    if (KeskTest::HandIdOf(button) == id) return button;
  return nullptr;
}

// The face rows of a setup group ("study-setup-fixed", "study-setup-force"), in order.
QStringList FiguresGroupRows(const StudyPanel& panel, const char* group) {
  QStringList rows;
  for (const QLabel* label : panel.Setup()->findChild<QWidget*>(group)->findChildren<QLabel*>())
    if (label->text().startsWith("Face ")) rows << label->text();
  return rows;
}

// Each marker as "kind face label at x,y,z".
QStringList FiguresMarkers(const StudyPanel& panel) {
  QStringList said;
  for (const StudyGlyph& glyph : panel.Glyphs())
    said << QString("%1 %2 %3 at %4,%5,%6")
                .arg(QString::number(glyph.kind), QString::number(glyph.face), glyph.label,
                     QString::number(glyph.centreMm[0]), QString::number(glyph.centreMm[1]),
                     QString::number(glyph.centreMm[2]));
  return said;
}

}  // namespace

// The stress panel writes one figure one way in its steps, its cost rows, its boxes and
// its face rows, and its steps say what the choosers hold.
class StudyPanelFiguresTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qputenv("KESK_STANDIN_FACES_TOKENS", "figures"); }
  void cleanup() {
    qunsetenv("KESK_STANDIN_FACES_TOKENS");
    Figures::Now() = Figures::Setting();
  }

  // A face picked for the support or the load names that step until a side is chosen
  // for it on its chooser; then the side is what the step says, as the study holds it.
  void theStepsFollowTheChoosers() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(FiguresMeasured(panel, part));
    QString reason;
    QVERIFY(
        panel.AddFaces("restraint", {FiguresFace(kFiguresBottom, "Face 2 (Body 1)", 200, 0, -1)}, reason));
    QVERIFY(panel.AddFaces("load", {FiguresFace(kFiguresTop, "Face 3 (Body 1)", 200, 5, 1)}, reason));
    QVERIFY2(panel.SetForceValue(100, 0, false, reason), qPrintable(reason));
    QCOMPARE(panel.StepsSaid().mid(2, 2), (QStringList{"3  Fixed  done  Fixed: Face 2 (Body 1)",
                                                       "4  Load  done  Force: 100 N -Z at Face 3 (Body 1)"}));
    auto* held = StudiesKit::ByHand<QComboBox>(panel, "study.held-on");
    auto* pushed = StudiesKit::ByHand<QComboBox>(panel, "study.pushed-on");
    QVERIFY(held && pushed);
    held->setCurrentIndex(0);
    pushed->setCurrentIndex(1);
    QCOMPARE(panel.StepsSaid().mid(2, 2),
             (QStringList{"3  Fixed  done  " + held->currentText(),
                          "4  Load  done  -100, 0, 0 N on " + pushed->currentText()}));
    QVERIFY(held->currentText().startsWith("the -x side"));
    QVERIFY(pushed->currentText().startsWith("the +x side"));
    // Back on the picked faces, the steps name them again.
    held->setCurrentIndex(6);
    pushed->setCurrentIndex(6);
    QCOMPARE(panel.StepsSaid().mid(2, 2), (QStringList{"3  Fixed  done  Fixed: Face 2 (Body 1)",
                                                       "4  Load  done  Force: 100 N -Z at Face 3 (Body 1)"}));
  }

  // Moved from the picked faces to a side, the support's and the load's groups list the
  // side's faces, each with its remove button, the markers stand on them, and a force
  // normal to the face pushes into the side, typed again or not; back on the picked
  // faces, all of them name those again.
  void theGroupsAndMarkersFollowTheChoosers() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(FiguresMeasured(panel, part));
    QString reason;
    StudyPanel::PickedFace bottom = FiguresFace(kFiguresBottom, "Face 1", 200, 0, -1);
    bottom.index = 1;
    StudyPanel::PickedFace top = FiguresFace(kFiguresTop, "Face 2", 200, 5, 1);
    top.index = 2;
    QVERIFY(panel.AddFaces("restraint", {bottom}, reason));
    QVERIFY(panel.AddFaces("load", {top}, reason));
    QVERIFY2(panel.SetForceValue(100, 0, false, reason), qPrintable(reason));
    StudiesKit::ByHand<QLineEdit>(panel, "study.material-name")->setText("Steel");
    const QStringList picked{"0 1 Fixed at 10,5,0", "1 2 100 N at 10,5,5"};
    QCOMPARE(FiguresMarkers(panel), picked);
    QCOMPARE(FiguresGroupRows(panel, "study-setup-fixed"), QStringList{"Face 1, Plane, 200.0 mm\u00B2"});
    QCOMPARE(panel.ContextLine(), QString("100 N at Face 2, fixed at Face 1, Steel"));

    auto* held = StudiesKit::ByHand<QComboBox>(panel, "study.held-on");
    auto* pushed = StudiesKit::ByHand<QComboBox>(panel, "study.pushed-on");
    QSignalSpy loads(&panel, &StudyPanel::LoadsChanged);
    held->setCurrentIndex(0);
    pushed->setCurrentIndex(1);
    QCOMPARE(loads.count(), 2);
    QCOMPARE(FiguresMarkers(panel), (QStringList{"0 5 Fixed at 0,5,2.5", "1 6 100 N at 20,5,2.5"}));
    QCOMPARE(FiguresGroupRows(panel, "study-setup-fixed"), QStringList{"Face 5 (Body 1), Plane, 50.00 mm\u00B2"});
    QCOMPARE(FiguresGroupRows(panel, "study-setup-force"), QStringList{"Face 6 (Body 1), Plane, 50.00 mm\u00B2"});
    QVERIFY(FiguresRemove(panel, "study.fixed.remove-1"));
    QVERIFY(FiguresRemove(panel, "study.force.remove-1"));
    QCOMPARE(panel.ContextLine(), QString("100 N at the +x side, fixed at the -x side, Steel"));
    QCOMPARE(panel.StepsSaid().value(3), "4  Load  done  -100, 0, 0 N on " + pushed->currentText());
    QVERIFY(panel.SetForceValue(200, 0, false, reason));
    QCOMPARE(panel.StepsSaid().value(3), "4  Load  done  -200, 0, 0 N on " + pushed->currentText());
    QCOMPARE(FiguresMarkers(panel), (QStringList{"0 5 Fixed at 0,5,2.5", "1 6 200 N at 20,5,2.5"}));

    held->setCurrentIndex(6);
    pushed->setCurrentIndex(6);
    QCOMPARE(FiguresMarkers(panel), (QStringList{"0 1 Fixed at 10,5,0", "1 2 200 N at 10,5,5"}));
    QCOMPARE(FiguresGroupRows(panel, "study-setup-force"), QStringList{"Face 2, Plane, 200.0 mm\u00B2"});
    QVERIFY(FiguresRemove(panel, "study.fixed.remove-1"));
    QCOMPARE(panel.StepsSaid().value(3), QString("4  Load  done  Force: 200 N -Z at Face 2"));
  }

  // A length reads the same in the mesh step, the cost row and the boxes, and a face's
  // area to four figures as the status bar writes it, in each system.
  void oneFigureOneWay_data() {
    QTest::addColumn<Figures::System>("system");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("tolerance");
    QTest::addColumn<QString>("area");
    QTest::newRow("inches") << Figures::System::Inches << "1.575 in (40 mm)"
                            << "0.0003937"
                            << "62.00 in\u00B2";
    QTest::newRow("millimetres") << Figures::System::Millimetres << "40 mm"
                                 << "0.0100"
                                 << "40,000 mm\u00B2";
  }
  void oneFigureOneWay() {
    QFETCH(Figures::System, system);
    QFETCH(QString, size);
    QFETCH(QString, tolerance);
    QFETCH(QString, area);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    Figures::Now().system = system;
    StudyPanel panel;
    QVERIFY(FiguresMeasured(panel, part));
    panel.SetPickState(true, QString());
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.element-size")->setValue(40);
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {FiguresFace(kFiguresBottom, "Face2", 40000, 0, -1)}, reason));
    QCOMPARE(panel.StepsSaid().value(4),
             QString("5  Mesh  optional  %1 elements, order 2").arg(size));
    QCOMPARE(FiguresCost(panel, "StudyCostSolves"), QString("1, at %1 elements, order 2").arg(size));
    for (const char* box : {"study.held-within", "study.pushed-within"})
      QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, box)->text(), tolerance);
    QPushButton* remove = FiguresRemove(panel, "study.fixed.remove-1");
    QVERIFY(remove);
    QCOMPARE(remove->toolTip(), "Remove Face2, Plane, " + area);
  }

  // A material's figures converted to inch units read at the figure setting, as the
  // card's figures read beside them, while the box keeps the engine's figure whole.
  void aMaterialFigureReadsAtTheFigureSetting_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    QTest::newRow("steel's density, four figures") << "study.density" << 7850.0 << -1 << "0.2836";
    QTest::newRow("steel's density, two places") << "study.density" << 7850.0 << 2 << "0.28";
    // Four figures never drop a whole number's digits.
    QTest::newRow("a stiffness, four figures") << "study.youngs" << 210000.0 << -1 << "30457925";
  }
  void aMaterialFigureReadsAtTheFigureSetting() {
    QFETCH(QString, box);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    Figures::Now().system = Figures::System::Inches;
    Figures::Now().decimals = decimals;
    StudyPanel panel;
    auto* figure = StudiesKit::ByHand<QDoubleSpinBox>(panel, box);
    QVERIFY(figure);
    figure->setValue(value);
    QCOMPARE(figure->text(), shown);
    QCOMPARE(figure->value(), value);
  }
};

KESK_TEST(StudyPanelFiguresTest)
#include "StudyPanelFiguresTest.moc"

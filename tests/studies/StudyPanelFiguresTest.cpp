#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "common/Figures.h"
#include "studies/StudyPanel.h"
#include "studies/StudySetup.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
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
                          "4  Load  done  0, 0, -100 N on " + pushed->currentText()}));
    QVERIFY(held->currentText().startsWith("the -x side"));
    QVERIFY(pushed->currentText().startsWith("the +x side"));
    // Back on the picked faces, the steps name them again.
    held->setCurrentIndex(6);
    pushed->setCurrentIndex(6);
    QCOMPARE(panel.StepsSaid().mid(2, 2), (QStringList{"3  Fixed  done  Fixed: Face 2 (Body 1)",
                                                       "4  Load  done  Force: 100 N -Z at Face 3 (Body 1)"}));
  }

  // A length reads the same in the mesh step, the cost row and the boxes, and a face's
  // area with no trailing zeros, in each system.
  void oneFigureOneWay_data() {
    QTest::addColumn<Figures::System>("system");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("tolerance");
    QTest::addColumn<QString>("area");
    QTest::newRow("inches") << Figures::System::Inches << "1.5748 in"
                            << "0.0004"
                            << "62 in\u00B2";
    QTest::newRow("millimetres") << Figures::System::Millimetres << "40 mm"
                                 << "0.0100"
                                 << "40000 mm\u00B2";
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
             QString("5  Mesh  optional  Default, %1 elements, order 2").arg(size));
    QCOMPARE(FiguresCost(panel, "StudyCostSolves"), QString("1, at %1 elements, order 2").arg(size));
    for (const char* box : {"study.held-within", "study.pushed-within"})
      QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, box)->text(), tolerance);
    QPushButton* remove = FiguresRemove(panel, "study.fixed.remove-1");
    QVERIFY(remove);
    QCOMPARE(remove->toolTip(), "Remove Face2, Plane, " + area);
  }
};

KESK_TEST(StudyPanelFiguresTest)
#include "StudyPanelFiguresTest.moc"

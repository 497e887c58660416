#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "studies/StudySetup.h"
#include "studies/ThermalPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

template <class T>
T* LoadByPartBox(const StudyPanel& panel, const char* handId) {
  return KeskTest::WithHandId<T>(panel.Setup(), QString::fromLatin1(handId));
}

// The force value, its direction, reversed or not, and the pressure, as the set-up shows them.
QString LoadByPartShown(const StudyPanel& panel) {
  const auto* force = LoadByPartBox<QDoubleSpinBox>(panel, "study.force-value");
  const auto* direction = LoadByPartBox<QComboBox>(panel, "study.force-direction");
  const auto* reverse = LoadByPartBox<QCheckBox>(panel, "study.force-reverse");
  const auto* pressure = LoadByPartBox<QDoubleSpinBox>(panel, "study.pressure-value");
  if (!force || !direction || !reverse || !pressure) return QStringLiteral("<a box is missing>");
  return QStringLiteral("%1 %2 %3 %4")
      .arg(QString::number(force->value()), direction->currentText(),
           reverse->isChecked() ? QStringLiteral("reversed") : QStringLiteral("as set"),
           QString::number(pressure->value()));
}

}  // namespace

// A study belongs to its part: a part studied after another starts from the panel's
// first figures, never from the load the last part was given, and the first part gets
// its own figures back.
class StudyLoadByPartTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void aNewPartStartsWithoutTheLastPartsLoad() {
    QTemporaryDir folder;
    const QString first = folder.filePath("plate.step");
    const QString second = folder.filePath("side-bracket.step");
    QVERIFY(StudiesKit::WriteBoxPart(first));
    QVERIFY(StudiesKit::WriteBoxPart(second, QStringLiteral("40 x 20 x 5")));
    StudyPanel panel;
    const QString untouched = LoadByPartShown(panel);
    QCOMPARE(untouched, QStringLiteral("0 Normal to face as set 0"));
    panel.SetSubject(first, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 20000);
    QString why;
    QVERIFY2(panel.SetForceValue(500, 6, true, why), qPrintable(why));
    QVERIFY2(panel.SetPressureValue(2, why), qPrintable(why));
    panel.RefreshSetup();
    QCOMPARE(LoadByPartShown(panel), QStringLiteral("500 -Z reversed 2"));

    panel.SetSubject(second, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 20000);
    panel.RefreshSetup();
    QCOMPARE(LoadByPartShown(panel), untouched);

    panel.SetSubject(first, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 20000);
    panel.RefreshSetup();
    QCOMPARE(LoadByPartShown(panel), QStringLiteral("500 -Z reversed 2"));
  }

  // The thermal panel keeps its heat and boundary figures per part the same way: a scan
  // brought to the front after a loaded part shows none of that part's heat.
  void aScanStartsWithoutTheLastPartsHeat() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    const QString scan = folder.filePath("bracket-scan.stl");
    QFile scanFile(scan);
    QVERIFY(scanFile.open(QIODevice::WriteOnly));
    scanFile.write("solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
                   "endfacet\nendsolid s\n");
    scanFile.close();
    ThermalPanel panel;
    auto shown = [&panel] {
      QStringList figures;
      for (const char* id : {"thermal.power", "thermal.flux", "thermal.emissivity", "thermal.boundary-1.held-at"})
        figures << QString::number(StudiesKit::ByHand<QDoubleSpinBox>(panel, id)->value());
      return figures.join(QLatin1Char(' '));
    };
    const QString untouched = shown();
    panel.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 20000);
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.power")->setValue(10);
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.flux")->setValue(250);
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.emissivity")->setValue(0.8);
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.boundary-1.held-at")->setValue(80);
    const QString loaded = shown();
    QCOMPARE(loaded, QStringLiteral("10 250 0.8 80"));

    panel.SetSubject(scan, QString());
    QCOMPARE(shown(), untouched);
    panel.SetSubject(part, QString());
    QCOMPARE(shown(), loaded);
  }
};

KESK_TEST(StudyLoadByPartTest)
#include "StudyLoadByPartTest.moc"

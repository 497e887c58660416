#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "engine/EngineInternal.h"
#include "common/Samples.h"
#include "studies/StudyPanel.h"
#include "studies/StudySetup.h"
#include "studies/ThermalPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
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

// The glyphs the panel hands the viewport: kind, label and whether a force has its way.
QStringList LoadByPartGlyphs(const StudyPanel& panel) {
  QStringList drawn;
  for (const StudyGlyph& glyph : panel.Glyphs())
    drawn << QStringLiteral("%1 %2 %3")
                 .arg(QString::number(glyph.kind), glyph.label,
                      glyph.hasDirection ? QStringLiteral("along %1,%2,%3")
                                                   .arg(glyph.direction[0])
                                                   .arg(glyph.direction[1])
                                                   .arg(glyph.direction[2])
                                         : QStringLiteral("-"));
  return drawn;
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
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    QString why;
    QVERIFY2(panel.SetForceValue(500, 6, true, why), qPrintable(why));
    QVERIFY2(panel.SetPressureValue(2, why), qPrintable(why));
    panel.RefreshSetup();
    QCOMPARE(LoadByPartShown(panel), QStringLiteral("500 -Z reversed 2"));

    panel.SetSubject(second, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    panel.RefreshSetup();
    QCOMPARE(LoadByPartShown(panel), untouched);

    panel.SetSubject(first, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    panel.RefreshSetup();
    QCOMPARE(LoadByPartShown(panel), QStringLiteral("500 -Z reversed 2"));
  }

  // A sample's copy holds its study under the study's own name: the panel takes that
  // study's name, mesh size and element order for the part, so a solve here is the
  // sample's study again; a spec that is no sample's, or of another part, is not taken.
  void aSamplesStudyIsThePartsStudy_data() {
    QTest::addColumn<bool>("inTheCopy");  // the part stands in the sample's copy folder
    QTest::addColumn<QString>("of");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("sizeMm");  // 0: the size is fitted to the part, not the spec's
    QTest::addColumn<int>("order");
    QTest::newRow("the sample's copy") << true << "con-rod.step" << "rod-compression-tension" << 4.0 << 1;
    QTest::newRow("a folder of no sample") << false << "con-rod.step" << "con-rod" << 0.0 << 2;
    QTest::newRow("a spec of another part") << true << "other.step" << "con-rod" << 0.0 << 2;
  }
  void aSamplesStudyIsThePartsStudy() {
    QFETCH(bool, inTheCopy);
    QFETCH(QString, of);
    QFETCH(QString, name);
    QFETCH(double, sizeMm);
    QFETCH(int, order);
    QTemporaryDir home;
    const KeskTest::Env homeNow("HOME", home.path().toUtf8());
    const KeskTest::Env documents("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    const Sample* sample = Samples::Find(QStringLiteral("con-rod"));
    QVERIFY(sample);
    const QString folder = inTheCopy ? Samples::CopyDir(*sample, Samples::CopyParent()) : home.filePath("con-rod");
    QVERIFY(QDir().mkpath(folder));
    const QString part = QDir(folder).filePath("con-rod.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    QFile spec(QDir(folder).filePath("rod-compression-tension.cadstress.spec.json"));
    QVERIFY(spec.open(QIODevice::WriteOnly));
    const QJsonObject written{{"name", "rod-compression-tension"}, {"of", of}, {"meshSizeMm", 4}, {"elementOrder", 1}};
    spec.write(QJsonDocument(written).toJson());
    spec.close();
    const QString other = home.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(other));

    StudyPanel panel;
    // The study stays the part's when another part was studied between.
    for (const QString& path : {part, other, part}) {
      panel.SetSubject(path, QString());
      QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    }
    const QJsonObject now = panel.SpecNow();
    QCOMPARE(now.value("name").toString(), name);
    if (sizeMm > 0)
      QCOMPARE(now.value("meshSizeMm").toDouble(), sizeMm);
    else
      QVERIFY(now.value("meshSizeMm").toDouble() != 4);
    QCOMPARE(now.value("elementOrder").toInt(), order);
  }

  // Every support and load a study sets is drawn on the part when it is taken back: a
  // force on a side gets its arrow along the force and its figure, as a picked face's does.
  void aSamplesSupportsAndLoadsAreDrawn() {
    QTemporaryDir home;
    const KeskTest::Env homeNow("HOME", home.path().toUtf8());
    const KeskTest::Env documents("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    const Sample* sample = Samples::Find(QStringLiteral("con-rod"));
    QVERIFY(sample);
    const QString folder = Samples::CopyDir(*sample, Samples::CopyParent());
    QVERIFY(QDir().mkpath(folder));
    const QString part = QDir(folder).filePath("con-rod.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    QFile spec(QDir(folder).filePath("rod-compression-tension.cadstress.spec.json"));
    QVERIFY(spec.open(QIODevice::WriteOnly));
    spec.write(R"({"name": "rod-compression-tension", "of": "con-rod.step",
      "material": {"name": "Steel", "youngsModulusMPa": 210000, "poissonsRatio": 0.3, "yieldMPa": 250},
      "restraint": {"kind": "face", "faces": ["face:f5"]},
      "load": {"kind": "face", "faces": ["face:f6"], "forceN": [2000, 0, 0]}, "meshSizeMm": 4})");
    spec.close();
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_COMPARE_WITH_TIMEOUT(LoadByPartGlyphs(panel), (QStringList{"0 Fixed -", "1 2000 N along 1,0,0"}), 60000);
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
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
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

#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "engine/Engine.h"
#include "studies/ThermalPanel.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The -z and +z faces of the stand-in's 20 x 10 x 5 mm box, as the part session names them.
const QString kThermalCarryBottom = QStringLiteral("face:Plane:200:10,5,0:0,0,-1:-:1");
const QString kThermalCarryTop = QStringLiteral("face:Plane:200:10,5,5:0,0,1:-:2");

// The part written as a box of those sizes, with a later stamp than before.
bool ThermalCarryPart(const QString& path, const QString& sizes) {
  const bool existed = QFile::exists(path);
  if (!StudiesKit::WriteBoxPart(path, sizes)) return false;
  if (!existed) return true;
  QFile file(path);
  return file.open(QIODevice::ReadWrite) &&
         file.setFileTime(QDateTime::currentDateTime().addSecs(qint64(sizes.size()) + 7), QFileDevice::FileModificationTime);
}

bool ThermalCarryMeasured(ThermalPanel& panel, const QString& part) {
  panel.SetSubject(part, QString());
  return QTest::qWaitFor([&panel] { return !panel.ReadingSubject(); }, 30000) && panel.Measured();
}

bool ThermalCarryRevised(ThermalPanel& panel, const QString& part, const QString& sizes) {
  return ThermalCarryPart(part, sizes) && ThermalCarryMeasured(panel, part) &&
         QTest::qWaitFor([&panel] { return !panel.Carrying(); }, 30000);
}

QString ThermalAfterTheEdit(const ThermalPanel& panel) {
  return StudiesKit::ByHand<QLabel>(panel, "thermal.after-the-edit")->text();
}

QComboBox* ThermalCarryChooser(const ThermalPanel& panel, const char* id) {
  return StudiesKit::ByHand<QComboBox>(panel, QString::fromLatin1(id));
}

}  // namespace

// The thermal panel's conditions across a revision of the part file: picked faces kept,
// moved or lost, a refused listing, and a listing for an older revision dropped.
class ThermalPanelCarryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qputenv("KESK_STANDIN_FACES_TOKENS", "figures"); }
  void cleanup() { qunsetenv("KESK_STANDIN_FACES_TOKENS"); }

  // No part and then the same unchanged file again: every face and chooser as it was,
  // without a listing.
  void theSameFileTakenAgain() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5"));
    ThermalPanel panel;
    QVERIFY(ThermalCarryMeasured(panel, part));
    QString reason;
    QVERIFY2(panel.TakeFace("power", kThermalCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, {0, 0, 1}, reason),
             qPrintable(reason));
    ThermalCarryChooser(panel, "thermal.boundary-1.on")->setCurrentIndex(2);
    panel.SetSubject(QString(), QString());
    QVERIFY(ThermalCarryMeasured(panel, part));
    QVERIFY(!panel.Carrying());
    QCOMPARE(ThermalCarryChooser(panel, "thermal.power-on")->currentIndex(), 6);
    QCOMPARE(panel.PickedFor(1).token, kThermalCarryTop);
    QCOMPARE(ThermalCarryChooser(panel, "thermal.boundary-1.on")->currentIndex(), 2);
    QVERIFY(ThermalAfterTheEdit(panel).isEmpty());
  }

  // Saved with the box taller: the heat flow face moved with the top, a cylinder the box
  // never had is lost and holds the run until a face is taken again.
  void facesMovedOrLost() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5"));
    ThermalPanel panel;
    QVERIFY(ThermalCarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("power", kThermalCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, {0, 0, 1}, reason));
    QVERIFY(panel.TakeFace("flux", "face:Cylinder:31.4:10,5,2.5:0,0,1:1:-:7", "Face7 Cylinder 31.4 mm2", {10, 5, 2.5},
                           {0, 0, 1}, reason));
    QVERIFY(ThermalCarryRevised(panel, part, "20 x 10 x 7.5"));
    const QStringList said = ThermalAfterTheEdit(panel).split('\n');
    QVERIFY2(said.contains("Heat Flow face: moved from Face2 Plane 200 mm2 to Face2 Plane 200.0 mm², the nearest face "
                           "of that geometry and direction, its centre 2.500 mm from the old one"),
             qPrintable(said.join(" | ")));
    const QString lost = "Heat Flux face: could not be kept, the revised part has no face of the geometry and "
                         "direction of Face7 Cylinder 31.4 mm2; pick its face again";
    QVERIFY2(said.contains(lost), qPrintable(said.join(" | ")));
    QCOMPARE(panel.PickedFor(1).token, QString("face:Plane:200:10,5,7.5:0,0,1:-:2"));
    QCOMPARE(panel.PickedFor(1).point, (std::array<double, 3>{10, 5, 7.5}));
    QCOMPARE(ThermalCarryChooser(panel, "thermal.power-on")->currentIndex(), 6);
    QVERIFY(panel.PickedFor(2).token.isEmpty());
    QVERIFY(panel.Lost(2));
    QCOMPARE(panel.CarriedSentenceNow(), lost);
    QVERIFY(StudiesKit::ByHand<QLabel>(panel, "thermal.after-the-edit")->styleSheet().contains("#ef3535"));
    QString why;
    QVERIFY(!panel.Start(why));
    QCOMPARE(why, lost);
    QVERIFY(panel.TakeFace("flux", kThermalCarryBottom, "Face1 Plane 200 mm2", {10, 5, 0}, {0, 0, -1}, reason));
    QVERIFY(panel.CarriedSentenceNow().isEmpty());
  }

  // A listing the engine refuses loses every picked face with the engine's sentence.
  void aRefusedListing() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5"));
    ThermalPanel panel;
    QVERIFY(ThermalCarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("power", kThermalCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, {0, 0, 1}, reason));
    KeskTest::Env refuse("KESK_STANDIN_FACES_REFUSE", "the part is locked by another program");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 7.5"));
    QVERIFY(ThermalCarryMeasured(panel, part));
    QVERIFY(panel.Carrying());
    QCOMPARE(panel.CarriedSentenceNow(), QString("the picked faces are being found again on the revised block.step"));
    QString why;
    QVERIFY(!panel.Start(why));
    QCOMPARE(why, panel.CarriedSentenceNow());
    QTRY_VERIFY(!panel.Carrying());
    const QString said = "Heat Flow face: could not be found again, the engine said: the part is locked by another program";
    QVERIFY2(ThermalAfterTheEdit(panel).split('\n').contains(said), qPrintable(ThermalAfterTheEdit(panel)));
    QCOMPARE(panel.CarriedSentenceNow(), said);
    QVERIFY(panel.PickedFor(1).token.isEmpty());
  }

  // Two revisions in a row: the slower listing of the older one changes nothing.
  void anOlderListingIsDropped() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5"));
    ThermalPanel panel;
    QVERIFY(ThermalCarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("power", kThermalCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, {0, 0, 1}, reason));
    {
      KeskTest::Env slow("KESK_STANDIN_FACES_SLEEP_MS", "3000");
      QVERIFY(ThermalCarryPart(part, "20 x 10 x 7.5"));
      QVERIFY(ThermalCarryMeasured(panel, part));
      QVERIFY(panel.Carrying());
    }
    QVERIFY(ThermalCarryRevised(panel, part, "20 x 10 x 7.25"));
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 0, 20000);
    QCOMPARE(panel.PickedFor(1).token, QString("face:Plane:200:10,5,7.25:0,0,1:-:2"));
    QVERIFY(!panel.Carrying());
  }
};

KESK_TEST(ThermalPanelCarryTest)
#include "ThermalPanelCarryTest.moc"

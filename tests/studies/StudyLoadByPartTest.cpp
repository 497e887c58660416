#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "studies/StudySetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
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
};

KESK_TEST(StudyLoadByPartTest)
#include "StudyLoadByPartTest.moc"

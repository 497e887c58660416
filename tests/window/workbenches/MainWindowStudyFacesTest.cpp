#include "KeskTest.h"
#include "UnitsBack.h"
#include "BodiesTestKit.h"

#include "common/Preferences.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/part/NodesFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QComboBox>
#include <QDockWidget>
#include <QJsonArray>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The window on the Simulation workspace with a 20 x 10 x 5 mm block as the part in hand.
// The part session numbers its faces -x, +x, -y, +y, -z, +z: Face 1 to Face 6.
bool FacesBlockOnStrength(MainWindow& window, const QTemporaryDir& folder) {
  window.NobodyIsHere();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.setGeometry(QRect(0, 0, 1920, 1000));
  window.pages().ShowViewportPage();
  window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
  if (!QTest::qWaitFor([&window] { return window.studyDock->isVisible(); }, 20000)) return false;
  const QJsonObject block{{"name", "block"},
                          {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
  return BodiesKit::OpenPart(window, folder, block) &&
         QTest::qWaitFor([&window] { return !window.subshapes.isEmpty(); }, 20000);
}

// Each study marker the view is given, as its face and its label.
QStringList FacesMarkers(const MainWindow& window) {
  QStringList out;
  for (const StudyGlyph& glyph : window.viewport->StudyGlyphsDrawn())
    out << QStringLiteral("Face %1 %2").arg(glyph.face).arg(glyph.label).trimmed();
  return out;
}

QStringList FacesNames(const QList<StudyPanel::PickedFace>& faces) {
  QStringList out;
  for (const StudyPanel::PickedFace& face : faces) out << face.name;
  return out;
}

}  // namespace

// A stress study's faces picked in the view and taken with the ribbon's tools, and what
// the panel, the study's steps and the view's markers then say of them; and what an
// edit of the part says it kept.
class MainWindowStudyFacesTest : public QObject {
  Q_OBJECT

 private slots:
  // With a support on Face 3 and 1000 N pushing Face 4, several faces are picked and the
  // ribbon's Force pressed. A pick that holds the Fixed face is refused whole, and the
  // load stays on Face 4 in the panel, the steps and the view alike; faces that take the
  // force at angles to each other are taken, and then no figure is drawn for a force the
  // study does not apply until an axis is chosen.
  void forceOnSeveralPickedFaces_data() {
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<QStringList>("loadFaces");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("force");
    QTest::addColumn<QStringList>("markers");
    QTest::addColumn<QString>("said");
    QTest::newRow("every face, the Fixed one among them")
        << QList<int>{1, 2, 3, 4, 5, 6} << QStringList{"Face 4 (Body 1)"}
        << "4  Load  done  Force: 1000 N -Y at Face 4 (Body 1)" << "Force\tready"
        << QStringList{"Face 3 Fixed", "Face 4 1000 N"}
        << "Face 3 (Body 1) is already a Fixed face. Select a different face.";
    QTest::newRow("two faces at angles to the load's")
        << QList<int>{1, 2} << QStringList{"Face 4 (Body 1)", "Face 1 (Body 1)", "Face 2 (Body 1)"}
        << "4  Load  needed  No load direction" << "Force\tneeds input: The faces are not parallel. Choose an axis."
        << QStringList{"Face 3 Fixed", "Face 4", "Face 1", "Face 2"} << "Force: 2 faces";
  }
  void forceOnSeveralPickedFaces() {
    QFETCH(QList<int>, picked);
    QFETCH(QStringList, loadFaces);
    QFETCH(QString, step);
    QFETCH(QString, force);
    QFETCH(QStringList, markers);
    QFETCH(QString, said);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(FacesBlockOnStrength(window, folder));
    StudyPanel* panel = window.study().studyPanel.Get();
    QString why;
    window.viewport->SelectFaces({3});
    QVERIFY2(window.study().TakeFaceIntoStudy("restraint", why, "fixed"), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(panel->FacesOf("restraint").size(), 1, 60000);
    window.viewport->SelectFaces({4});
    QVERIFY2(window.study().OpenStudyFaceTask("load", why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(panel->FacesOf("load").size(), 1, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    // Normal to the face.
    QVERIFY2(panel->SetForceValue(1000, 0, false, why), qPrintable(why));
    QCOMPARE(FacesMarkers(window), (QStringList{"Face 3 Fixed", "Face 4 1000 N"}));

    window.viewport->SelectFaces(picked);
    QVERIFY2(window.study().OpenStudyFaceTask("load", why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(window.lastMessage, said, 60000);
    QCOMPARE(FacesNames(panel->FacesOf("load")), loadFaces);
    QCOMPARE(FacesNames(panel->FacesOf("restraint")), QStringList{"Face 3 (Body 1)"});
    QCOMPARE(panel->StepsSaid().value(3), step);
    QCOMPARE(panel->SetupSaid().value(3), force);
    QCOMPARE(FacesMarkers(window), markers);
  }

  // An edit of the part (a material for it) says under "After the edit" what it kept of
  // the conditions the study had: the side the support was put on, as the revised part
  // has it and in the units shown, and nothing of the load's side, where its chooser only
  // started and no load was set.
  void anEditSaysWhatItKept() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(FacesBlockOnStrength(window, folder));
    StudyPanel* panel = window.study().studyPanel.Get();
    bool exported = false;
    window.exporter().ExportHandPart([&exported](const QString&) { exported = true; });
    QTRY_VERIFY_WITH_TIMEOUT(exported && panel->Measured() && !panel->Carrying(), 60000);
    QComboBox* held = nullptr;
    for (QComboBox* each : panel->findChildren<QComboBox*>())
      if (KeskTest::HandIdOf(each) == "study.held-on") held = each;
    QVERIFY(held);
    // The +y side, where Face 4 is.
    held->setCurrentIndex(3);
    emit held->activated(3);
    QVERIFY(panel->FixedChosen());
    QString why;
    QVERIFY2(window.nodes().SetPartField("material", "Steel-S235", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->CarriedSentences().isEmpty(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->Carrying(), 60000);
    auto* line = panel->findChild<QLabel*>("StudyCarriedLine");
    QVERIFY(line);
    const QString kept = "Fixed: kept on the +y side, 1 face at y = 10 mm";
    QCOMPARE(panel->CarriedSentences(), QStringList{kept});
    QCOMPARE(line->text(), kept);
    QCOMPARE(panel->CarryNote(), QString());
    QCOMPARE(panel->StepsSaid().value(3), QString("4  Load  needed  Not set"));

    QString ignored;
    QVERIFY(Preferences::The()->SetUnitSystem("in", ignored));
    const KeskTest::UnitsBack millimetresAgain;
    QCOMPARE(panel->CarriedSentences(), QStringList{"Fixed: kept on the +y side, 1 face at y = 0.3937 in"});
    QCOMPARE(line->text(), panel->CarriedSentences().join('\n'));
  }
};

KESK_GL_TEST(MainWindowStudyFacesTest)
#include "MainWindowStudyFacesTest.moc"

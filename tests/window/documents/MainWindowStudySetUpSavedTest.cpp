// A change to a study's set-up is the project's change as any other: it marks the
// project unsaved, a save keeps it, and the window opened again shows it and leaves the
// study's file as it was kept, for a part of one's own and for the shipped sample.

#include "KeskTest.h"

#include "DocumentsTestKit.h"

#include "common/Samples.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

QDoubleSpinBox* SetUpForceBox(StudyPanel& panel) {
  for (QDoubleSpinBox* box : panel.findChildren<QDoubleSpinBox*>())
    if (box->property("handId").toString() == "study.force-value") return box;
  return nullptr;
}

// The force along x that the study file beside the part holds; -1 when it holds none.
double SetUpForceKept(const QString& file) {
  QFile kept(file);
  if (!kept.open(QIODevice::ReadOnly)) return -1;
  const QJsonArray force =
      QJsonDocument::fromJson(kept.readAll()).object().value("load").toObject().value("forceN").toArray();
  if (force.size() != 3) return -1;
  // The push is into the face, whichever way it faces.
  return std::hypot(force.at(0).toDouble(), force.at(1).toDouble(), force.at(2).toDouble());
}

}  // namespace

class MainWindowStudySetUpSavedTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Samples::Internal::SetProgramFolder(QString());
  }
  void cleanup() {
    QDir(Samples::CopyParent()).removeRecursively();
    Engine::SetProjectRoot(QString());
  }

  // A plate of one's own set up in steel, held and pushed with 500 N, and saved; then
  // the force changed. The title's mark comes on, as for any change; a save takes it off
  // and the file holds the new force, and the force set back takes it off as well.
  void aForceChangedMarksTheProject_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("set back") << false;
  }
  void aForceChangedMarksTheProject() {
    QFETCH(bool, save);
    QTemporaryDir root;
    const QString folder = root.filePath("Bench");
    QVERIFY(QDir().mkpath(folder));
    const QString projectFile = QDir(folder).filePath("bench.keskproj.json");
    const QString studyFile = QDir(folder).filePath("plate.study.json");
    MainWindow w;
    DocumentsTestKit::ShowPlateOnProject(w, folder);
    if (QTest::currentTestFailed()) return;
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    DocumentsTestKit::HoldAndPushBox(w, *panel);
    if (QTest::currentTestFailed()) return;
    panel->MaterialForBody(0, "Steel-S235");
    QDoubleSpinBox* force = SetUpForceBox(*panel);
    QVERIFY(force);
    force->setValue(500);
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
    QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 30000);
    QCOMPARE(SetUpForceKept(studyFile), 500.0);

    force->setValue(3000);
    QTRY_COMPARE_WITH_TIMEOUT(SetUpForceKept(studyFile), 3000.0, 30000);
    QVERIFY(w.isWindowModified());
    QVERIFY(w.project().unsaved);
    if (save) {
      QVERIFY(DocumentsTestKit::SavedWhole(w, projectFile));
      QCOMPARE(SetUpForceKept(studyFile), 3000.0);
    } else {
      force->setValue(500);
      QTRY_COMPARE_WITH_TIMEOUT(SetUpForceKept(studyFile), 500.0, 30000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 30000);
    QVERIFY(!w.project().unsaved);
  }

  // The sample opened and looked at is no change; its force set to 3000 N is, and is
  // kept beside the rod. Opened again in a window started anew, the rod's study has
  // 3000 N and its file still holds it: nothing the window does as it opens writes the
  // shipped 2000 N over it.
  void theSamplesForceChangedComesBack() {
    const QString copy = Samples::CopyParent() + "/con-rod";
    const QString part = QDir(copy).filePath("con-rod.step");
    const QString studyFile = QDir(copy).filePath("rod-compression-tension.study.json");
    const auto opened = [&part](MainWindow& w) -> StudyPanel* {
      w.nobodyHere = true;
      w.show();
      if (!QTest::qWaitForWindowExposed(&w)) return nullptr;
      w.samples().OpenSample("con-rod");
      if (!QTest::qWaitFor([&] { return w.openPath == part; }, 60000)) return nullptr;
      w.workspacesSide().workspaces->SwitchTo("Strength");
      StudyPanel* panel = w.study().studyPanel;
      if (!panel || !QTest::qWaitFor(
                        [&] {
                          return panel->SubjectPath() == part && panel->Measured() && !panel->Carrying() &&
                                 !panel->RestoringSetup() && panel->LibraryAnswered() &&
                                 panel->FacesOf("load").size() == 1;
                        },
                        60000))
        return nullptr;
      QString why;
      return QTest::qWaitFor([&] { return w.docs().CanLeaveDocument(why); }, 30000) ? panel : nullptr;
    };
    {
      MainWindow w;
      StudyPanel* panel = opened(w);
      QVERIFY(panel);
      // Opening it writes nothing beside the rod.
      QVERIFY(!QFileInfo::exists(studyFile));
      QVERIFY(!w.isWindowModified());
      QDoubleSpinBox* force = SetUpForceBox(*panel);
      QVERIFY(force);
      QCOMPARE(force->value(), 2000.0);
      force->setValue(3000);
      QTRY_COMPARE_WITH_TIMEOUT(SetUpForceKept(studyFile), 3000.0, 30000);
      QVERIFY(w.isWindowModified());
      QVERIFY(w.project().unsaved);
    }
    MainWindow again;
    StudyPanel* panel = opened(again);
    QVERIFY(panel);
    QDoubleSpinBox* force = SetUpForceBox(*panel);
    QVERIFY(force);
    QCOMPARE(force->value(), 3000.0);
    QCOMPARE(SetUpForceKept(studyFile), 3000.0);
  }
};

KESK_GL_TEST(MainWindowStudySetUpSavedTest)
#include "MainWindowStudySetUpSavedTest.moc"

#include "KeskTest.h"

#include "project/HistoryWindow.h"
#include "studies/StudyPanel.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/part/StepsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// The -z and +z faces of the stand-in's 20 x 10 x 5 mm box, as the part session names them.
const QString kStepsBottom = QStringLiteral("face:Plane:200:10,5,0:0,0,-1:-:1");
const QString kStepsTop = QStringLiteral("face:Plane:200:10,5,5:0,0,1:-:2");

StudyPanel::PickedFace StepsFace(const QString& token, const QString& name, int index) {
  StudyPanel::PickedFace face;
  face.token = token;
  face.name = name;
  face.index = index;
  face.planar = true;
  return face;
}

QJsonObject StepsSpecOn(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// What an edit changes, read off the panel as a text that the test compares exactly.
QString StepsRead(StudyPanel* panel, const QString& what) {
  if (what == "restraint") {
    QStringList names;
    for (const StudyPanel::PickedFace& face : panel->FacesOf("restraint")) names << face.name;
    return names.join(", ");
  }
  if (what == "load") {
    QStringList names;
    for (const StudyPanel::PickedFace& face : panel->FacesOf("load")) names << face.name;
    return names.join(", ");
  }
  if (what == "material") return panel->MaterialChosenName();
  if (what == "size") return QString::number(panel->SetUpStateNow().sizeMm);
  return {};
}

}  // namespace

// A person's edit of a stress study's set-up is a step of the window's Undo, with a row
// of its own in Edit > History: Undo right after it takes back that edit, not the one
// before it, and puts the panel, the study kept beside the part and the project's mark
// back as they stood; Redo does the edit again.
class MainWindowStudyStepsTest : public QObject {
  Q_OBJECT

 private slots:
  void aSetUpEditIsAStep_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("reads");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("fixed support") << "fixed" << "restraint" << "Fixed Support on Face 1 (Body 1)" << ""
                                   << "Face 1 (Body 1)";
    QTest::newRow("face taken off") << "unfix" << "load" << "Remove Face 2 (Body 1) from Force"
                                    << "Face 2 (Body 1)" << "";
    QTest::newRow("material") << "material" << "material" << "Material Aluminium 6061-T6" << "Steel-S235"
                              << "Aluminium-6061-T6";
    QTest::newRow("element size") << "size" << "size" << "Element size 3 mm" << "1.5" << "3";
  }
  void aSetUpEditIsAStep() {
    QFETCH(QString, edit);
    QFETCH(QString, reads);
    QFETCH(QString, title);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    {
      QFile file(part);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("ISO-10303-21; a box of 20 x 10 x 5 mm\n");
    }
    MainWindow window;
    window.NobodyIsHere();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.pages().ShowViewportPage();
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    QTRY_VERIFY_WITH_TIMEOUT(window.studyDock->isVisible(), 20000);
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->Measured() && !panel->Carrying(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(panel->LibraryAnswered(), 20000);
    // The set-up as it was saved: a material and the load's face, at 1.5 mm.
    QString reason;
    QVERIFY2(panel->SetBodyMaterial("Solid1", "Steel-S235", reason), qPrintable(reason));
    QVERIFY2(panel->AddFaces("load", {StepsFace(kStepsTop, "Face 2 (Body 1)", 2)}, reason), qPrintable(reason));
    const auto sizeBox = [panel]() -> QDoubleSpinBox* {
      for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
        if (box->property("handId").toString() == "study.element-size") return box;
      return nullptr;
    };
    QDoubleSpinBox* elementSize = sizeBox();
    QVERIFY(elementSize);
    elementSize->setValue(1.5);
    window.project().NoteSavedPoint();
    QVERIFY(!window.project().unsaved);
    const QString kept = folder.filePath("plate.study.json");
    const QJsonObject savedSpec = StepsSpecOn(kept);
    QVERIFY(!savedSpec.isEmpty());
    // The part's edit made before, which Undo must not reach first.
    bool earlierUndone = false;
    window.steps().PushUserStep(
        "Edit plate", false, [&earlierUndone](QString&) { return earlierUndone = true; },
        [](QString&) { return true; });
    QCOMPARE(StepsRead(panel, reads), before);

    const std::function<bool()> doIt = [&]() -> bool {
      if (edit == "fixed") return panel->AddFaces("restraint", {StepsFace(kStepsBottom, "Face 1 (Body 1)", 1)}, reason);
      if (edit == "unfix") return panel->RemoveFace("load", 0, reason);
      if (edit == "material") {
        panel->MaterialForBody(0, "Aluminium-6061-T6");
        return true;
      }
      elementSize->setValue(3);
      return true;
    };
    QVERIFY2(doIt(), qPrintable(reason));
    QCOMPARE(StepsRead(panel, reads), after);
    QCOMPARE(window.steps().UndoTitleNow(), title);
    window.bar().RefreshEditMenu();
    QCOMPARE(window.bar().undoAction->text(), QString("Undo %1").arg(title));
    const auto rowsNamed = [&window](const QString& named) {
      int found = 0;
      for (const HistoryStepRow& row : window.steps().HistoryRows())
        if (row.title == named) ++found;
      return found;
    };
    QCOMPARE(rowsNamed(title), 1);
    QVERIFY(window.project().unsaved);
    QVERIFY(StepsSpecOn(kept) != savedSpec);

    window.bar().undoAction->trigger();
    QVERIFY(!earlierUndone);
    QCOMPARE(StepsRead(panel, reads), before);
    QCOMPARE(StepsSpecOn(kept), savedSpec);
    QVERIFY(!window.project().unsaved);
    QCOMPARE(window.bar().undoAction->text(), QString("Undo Edit plate"));
    QCOMPARE(window.bar().redoAction->text(), QString("Redo %1").arg(title));

    window.bar().redoAction->trigger();
    QCOMPARE(StepsRead(panel, reads), after);
    QVERIFY(StepsSpecOn(kept) != savedSpec);
    QVERIFY(window.project().unsaved);
    QCOMPARE(window.bar().undoAction->text(), QString("Undo %1").arg(title));
  }
};

KESK_GL_TEST(MainWindowStudyStepsTest)
#include "MainWindowStudyStepsTest.moc"

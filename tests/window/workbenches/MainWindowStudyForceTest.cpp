#include "KeskTest.h"

#include "common/Preferences.h"
#include "studies/StudyPanel.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The -z and +z faces of the stand-in's 20 x 10 x 5 mm box, as the part session names them.
const QString kForceBottom = QStringLiteral("face:Plane:200:10,5,0:0,0,-1:-:1");
const QString kForceTop = QStringLiteral("face:Plane:200:10,5,5:0,0,1:-:2");

QWidget* ForceControl(const StudyPanel* panel, const QString& hand) {
  for (QWidget* each : panel->findChildren<QWidget*>())
    if (each->property("handId").toString() == hand) return each;
  return nullptr;
}

bool ForceWrite(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The window on the Simulation workspace at a desktop's height that leaves the study
// panel short of room for its whole set-up, as a tree and a summary above it do.
bool ForceWindowOnStrength(MainWindow& window) {
  window.NobodyIsHere();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.setGeometry(QRect(0, 0, 1920, 900));
  window.pages().ShowViewportPage();
  window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
  return QTest::qWaitFor([&window] { return window.studyDock->isVisible(); }, 20000);
}

}  // namespace

// The Force section of the Simulation panel stands whole while the study has a force:
// its face, Value, Direction and Reverse, through a change of units.
class MainWindowStudyForceTest : public QObject {
  Q_OBJECT

 private slots:
  void theForceSectionStaysWhole() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(ForceWrite(part, "ISO-10303-21; a box of 20 x 10 x 5 mm\n"));
    MainWindow window;
    QVERIFY(ForceWindowOnStrength(window));
    StudyPanel* panel = window.study().studyPanel;
    panel->SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingSubject() && panel->Measured() && !panel->Carrying(), 20000);
    QString reason;
    QVERIFY2(panel->TakeFace("restraint", kForceBottom, "Face 1 (Body 1)", {10, 5, 0}, reason), qPrintable(reason));
    StudyPanel::PickedFace face;
    face.token = kForceTop;
    face.name = "Face 2 (Body 1)";
    face.index = 2;
    QVERIFY2(panel->AddFaces("load", {face}, reason), qPrintable(reason));
    struct BackToMillimetres {
      ~BackToMillimetres() {
        QString ignored;
        Preferences::The()->SetUnitSystem("mm", ignored);
      }
    } back;
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    // The rows are there as the units change, not only once the event loop comes round,
    // and the area round the set-up gives the section the height it needs.
    for (const char* hand : {"study.force-value", "study.force-direction", "study.force-reverse"}) {
      QWidget* control = ForceControl(panel, QString::fromLatin1(hand));
      QVERIFY2(control && control->isVisible(), hand);
    }
    for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto* section = panel->findChild<QWidget*>("study-setup-force");
    QVERIFY(section);
    QVERIFY2(section->height() >= section->minimumSizeHint().height(),
             qPrintable(QString("%1 of %2").arg(section->height()).arg(section->minimumSizeHint().height())));
  }
};

KESK_GL_TEST(MainWindowStudyForceTest)
#include "MainWindowStudyForceTest.moc"

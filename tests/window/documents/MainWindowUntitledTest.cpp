// A new part begun in a folder the window made for it: the way out asks about it, and a
// project never saved leaves neither its folder nor a last project behind for the next
// start to look for.

#include "KeskTest.h"
#include "FileDialogKit.h"

#include "common/LayoutStore.h"
#include "common/Preferences.h"
#include "common/Samples.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "projectfiles/Project.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/modelling/BodiesFamily.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Answers the unsaved-work question with answer, and a file dialog after it with file;
// asked takes what the question said.
void UntitledAnswer(QObject* owner, QMessageBox::StandardButton answer, const QString& file, QString* asked) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, file, asked] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box->objectName() == QLatin1String("UnsavedWorkBox")) *asked = box->informativeText();
      box->button(box->button(answer) ? answer : QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      poll->stop();
      KeskTest::AnswerFileDialog(*dialog, file);
    }
  });
  poll->start(10);
}

}  // namespace

class MainWindowUntitledTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanup() {
    Engine::SetProjectRoot(QString());
    Preferences::The()->SetProjectFolder(QString());
    LayoutStore().remove(QStringLiteral("Projects/last"));
  }

  // New Part and then the way out, the part left empty or given a body: the question is
  // asked either way. Cancel keeps the window; Discard leaves no folder and keeps the
  // project open before as the last one; Save names the project and writes the part.
  void aNewPartIsAskedAboutAndDiscardLeavesNothing_data() {
    QTest::addColumn<bool>("body");
    QTest::addColumn<int>("answer");
    // In the projects folder once the window is gone (kept until then, Cancel or not).
    QTest::addColumn<QStringList>("left");
    QTest::newRow("empty, cancel") << false << int(QMessageBox::Cancel) << QStringList{};
    QTest::newRow("empty, discard") << false << int(QMessageBox::Discard) << QStringList{};
    QTest::newRow("a body, discard") << true << int(QMessageBox::Discard) << QStringList{};
    QTest::newRow("empty, save") << false << int(QMessageBox::Save) << QStringList{"Desk"};
  }
  void aNewPartIsAskedAboutAndDiscardLeavesNothing() {
    QFETCH(bool, body);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QTemporaryDir home;
    const QString projects = home.filePath("Projects");
    Preferences::The()->SetProjectFolder(projects);
    const QString before = home.filePath("bench/bench.keskproj.json");
    LayoutStore().setValue(QStringLiteral("Projects/last"), before);
    QString asked;
    {
      MainWindow window;
      window.remembersLast = true;
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      window.NewEmptyPart();
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
      QCOMPARE(window.projectRoot, projects + "/Untitled");
      if (body) {
        QString why;
        QVERIFY2(window.bodies().PlaceBody(QJsonObject{{"kind", "box"},
                                                       {"sizeMm", QJsonArray{20, 20, 20}},
                                                       {"atMm", QJsonArray{0, 0, 0}}},
                                           why),
                 qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(projects + "/Untitled/Part1.preview.stl"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(window.session->waiting.isEmpty(), 60000);
      }
      UntitledAnswer(&window, QMessageBox::StandardButton(answer), projects + "/Desk.keskproj.json", &asked);
      window.close();
      if (answer == QMessageBox::Cancel) {
        QVERIFY(window.isVisible());
        QCOMPARE(window.partInHand.name, QStringLiteral("Part1"));
        QVERIFY(QFileInfo(projects + "/Untitled").isDir());
      } else {
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
      }
    }
    if (!body)
      QCOMPARE(asked, QStringLiteral("1 part in this project.\nSaving will ask where to put a project file, because "
                                     "none has been chosen yet.\nPart1 is a new part that no file holds yet; Save "
                                     "writes it into the project."));
    else
      QVERIFY2(asked.contains("Part1 is drawn in this window and no file holds it yet"), qPrintable(asked));
    QCOMPARE(QDir(projects).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), left);
    if (answer == QMessageBox::Save) {
      Project saved;
      QString why;
      QVERIFY2(saved.Read(projects + "/Desk/Desk.keskproj.json", why), qPrintable(why));
      QVERIFY(saved.Find("part:Part1"));
      QVERIFY(QFileInfo::exists(projects + "/Desk/Part1.cadspec.json"));
      QCOMPARE(LayoutStore().value(QStringLiteral("Projects/last")).toString(),
               projects + "/Desk/Desk.keskproj.json");
    } else {
      // The untitled folder was never a project to look for at the next start.
      QCOMPARE(LayoutStore().value(QStringLiteral("Projects/last")).toString(), before);
    }
  }

  // New Part, then a sample opened over it: Discard lets the untitled project go, and its
  // folder with it, there and then, with what the window wrote there for the part;
  // Cancel keeps the project and its folder until the window goes.
  void aSampleOpenedOverADiscardedNewPartTakesItsFolder_data() {
    QTest::addColumn<bool>("body");
    QTest::addColumn<int>("answer");
    QTest::newRow("empty, discard") << false << int(QMessageBox::Discard);
    QTest::newRow("a body, discard") << true << int(QMessageBox::Discard);
    QTest::newRow("empty, cancel") << false << int(QMessageBox::Cancel);
  }
  void aSampleOpenedOverADiscardedNewPartTakesItsFolder() {
    QFETCH(bool, body);
    QFETCH(int, answer);
    const bool discarded = answer == QMessageBox::Discard;
    QTemporaryDir home;
    const QString projects = home.filePath("Projects");
    const QString untitled = projects + "/Untitled";
    Preferences::The()->SetProjectFolder(projects);
    const Sample* sample = Samples::Find(QStringLiteral("con-rod"));
    QVERIFY(sample);
    const QString copy = QDir::cleanPath(Samples::CopyDir(*sample, Samples::CopyParent()));
    QString asked;
    {
      MainWindow window;
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      window.NewEmptyPart();
      QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
      QCOMPARE(window.projectRoot, untitled);
      QVERIFY(QFileInfo(untitled).isDir());
      if (body) {
        QString why;
        QVERIFY2(window.bodies().PlaceBody(QJsonObject{{"kind", "box"},
                                                       {"sizeMm", QJsonArray{20, 20, 20}},
                                                       {"atMm", QJsonArray{0, 0, 0}}},
                                           why),
                 qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(untitled + "/Part1.preview.stl"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(window.session->waiting.isEmpty(), 60000);
      }
      UntitledAnswer(&window, QMessageBox::StandardButton(answer), QString(), &asked);
      window.samples().OpenSample(sample->id);
      QVERIFY2(asked.startsWith("1 part in this project."), qPrintable(asked));
      QCOMPARE(QDir::cleanPath(window.projectRoot), discarded ? copy : untitled);
      QCOMPARE(QFileInfo::exists(untitled), !discarded);
      if (discarded) {
        // Nothing the closed part's session does on its way out brings the folder back.
        QTRY_VERIFY_WITH_TIMEOUT(!window.session || window.session->waiting.isEmpty(), 60000);
        QVERIFY(!QFileInfo::exists(untitled));
      }
    }
    QCOMPARE(QDir(projects).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QDir(Samples::CopyParent()).removeRecursively();
  }
};

KESK_GL_TEST(MainWindowUntitledTest)
#include "MainWindowUntitledTest.moc"

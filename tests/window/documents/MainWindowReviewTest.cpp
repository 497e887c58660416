#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "sheets/CadBuildPage.h"
#include "sheets/ReviewPage.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/RecordOpenersFamily.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QAction* ReviewActionWithId(MainWindow& w, const QString& id) {
  for (QAction* action : w.findChildren<QAction*>())
    if (KeskTest::HandIdOf(action) == id) return action;
  return nullptr;
}

// A build record the reader refuses (it lacks what every build record carries), with
// its factor on line 2, under the line.
void ReviewWindowRecord(const QTemporaryDir& dir) {
  QFile file(dir.filePath("a.cadbuild.json"));
  if (!file.open(QIODevice::WriteOnly) || file.write("{\n  \"factorOfSafety\": 1.1\n}\n") < 0)
    qFatal("cannot write the record");
}

bool ReviewWindowSettled(MainWindow& w) {
  return QTest::qWaitFor(
      [&w] {
        return w.pages().reviewSheet && w.pages().reviewSheet->State() != SheetRows::ReadState::Asking && Engine::VerbsRunning() == 0;
      },
      20000);
}

}  // namespace

class MainWindowReviewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanup() { qunsetenv("KESK_STANDIN_OPEN_REFUSE"); }

  void ChoosingNoFolderReviewsNothing() {
    MainWindow w;
    QString caption;
    w.pages().askReviewFolder = [&caption](const QString& asked, const QString&) {
      caption = asked;
      return QString();
    };
    QAction* review = ReviewActionWithId(w, "file.review-records");
    QVERIFY(review);
    review->trigger();
    QCOMPARE(caption, QString("Review the records in a directory"));
    QCOMPARE(w.pages().reviewPage.index, -1);
    QVERIFY(!w.pages().reviewSheet);
  }

  // Review Results... reviews the chosen folder on the page; the doors open the record,
  // resolved against that folder, on its page and in the editor; the editor's refusal
  // closes the page's edit doors.
  void ReviewResultsAndTheDoors() {
    QTemporaryDir dir;
    ReviewWindowRecord(dir);
    MainWindow w;
    w.pages().askReviewFolder = [&dir](const QString&, const QString&) { return dir.path(); };
    w.pages().ShowMeasureSheet(true);
    ReviewActionWithId(w, "file.review-records")->trigger();
    QVERIFY(w.pages().ReviewPageShowing());
    QCOMPARE(w.pages().reviewedDirectory, dir.path());
    QCOMPARE(KeskTest::HandIdOf(w.pages().reviewSheet), QString("review-page"));
    QVERIFY(ReviewWindowSettled(w));
    QCOMPARE(w.pages().reviewSheet->Folder(), dir.path());
    QCOMPARE(w.pages().reviewSheet->Record().findings.size(), 1);

    auto* edit = w.pages().reviewSheet->findChild<QPushButton*>("ReviewEdit1");
    edit->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.lastMessage, QString("Opened in stand-in at line 2"), 60000);

    auto* open = w.pages().reviewSheet->findChild<QPushButton*>("ReviewRecord1");
    QVERIFY(open->isEnabled());
    open->click();
    QCOMPARE(w.centreStack->currentIndex(), w.pages().cadBuildPage.index);
    // The record was found in the reviewed folder: its reader, not the file system, refused it.
    QVERIFY2(w.openers().cadBuildSheet->WhatItSays().contains("the build record is missing"),
             qPrintable(w.openers().cadBuildSheet->WhatItSays()));

    w.pages().ReviewDirectory(dir.path());
    QVERIFY(w.pages().ReviewPageShowing());
    QVERIFY(ReviewWindowSettled(w));
    qputenv("KESK_STANDIN_OPEN_REFUSE", "the editor would not start");
    w.pages().reviewSheet->findChild<QPushButton*>("ReviewEdit1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.pages().reviewSheet->findChild<QPushButton*>("ReviewEdit1")->isEnabled(), 60000);
    QCOMPARE(w.pages().reviewSheet->findChild<QWidget*>("ReviewEditBox1")->toolTip(), QString("the editor would not start"));

    // Back returns to the page shown before the review page.
    w.pages().reviewSheet->parentWidget()->findChild<QPushButton*>("ReviewBackButton")->click();
    QCOMPARE(w.centreStack->currentIndex(), w.pages().cadBuildPage.index);
  }
};

KESK_GL_TEST(MainWindowReviewTest)
#include "MainWindowReviewTest.moc"

/*
 * Drives the New Part command of a real MainWindow through its modal windows, then checks the
 * files on disk and the window's state. NewPartDialog() does not return while a modal window is
 * up, so each test queues a zero-delay timer before the call; the callback runs inside the modal
 * loop, finds the active window and answers it. What the callback saw or did comes back through
 * locals captured by reference, which the test compares once the call has returned.
 */
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "forms/KindForm.h"
#include "forms/KindTable.h"
#include "forms/PartMaker.h"
#include "common/Samples.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/workbenches/RunsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "engine/EngineSession.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// File > New Part from Shape...: the New Part dialog on the project's folder, then the
// build of the spec it wrote.
class MainWindowNewPartTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  // The project root is engine-wide, not per window, so it is cleared before the next test can
  // inherit a temporary folder that is already deleted.
  void cleanup() { Engine::SetProjectRoot(QString()); }

  void buildsTheSpecItWrote() {
    QTemporaryDir project;
    MainWindow w;
    w.projectRoot = project.path();
    Engine::SetProjectRoot(project.path());
    QString folderShown;
    // A QVERIFY that fails in the callback returns from the callback alone; this flag stays false
    // then, and the check after the dialog stops the test itself.
    bool pressed = false;
    QTimer::singleShot(0, &w, [&] {
      auto* maker = qobject_cast<PartMaker*>(QApplication::activeModalWidget());
      QVERIFY(maker);
      for (QLineEdit* edit : maker->findChildren<QLineEdit*>()) {
        if (edit->property("handId").toString() == "new-part.written-into") folderShown = edit->text();
        if (edit->property("handId").toString() == "new-part.name") edit->setText("plate");
      }
      QVERIFY(KindTable::Shared().WaitRead(20000));
      // The macro calls ChooseKind again until it returns true or the time runs out, so the kind
      // need not be selectable at the first try.
      QTRY_VERIFY(maker->ChooseKind("box"));
      QString why;
      pressed = maker->Press(why);
      QVERIFY2(pressed, qPrintable(why));
    });
    w.bar().NewPartDialog();
    QVERIFY(pressed);
    QCOMPARE(folderShown, project.path());
    const QString spec = QDir(project.path()).filePath("plate.cadspec.json");
    // A spec that cannot be opened gives an empty byte array, which parses to a null document
    // whose name is an empty string, so a missing file fails the comparison with "plate" instead
    // of crashing.
    QCOMPARE(QJsonDocument::fromJson([&] {
               QFile file(spec);
               return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
             }())
                 .object()
                 .value("name")
                 .toString(),
             QString("plate"));
    // The build outlives the dialog, so its answer is waited for before the build file is looked
    // for.
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 1, 60000);
    QVERIFY(QFileInfo::exists(QDir(project.path()).filePath("plate.cadbuild.json")));
    // The built part is open for editing on the part session, in the tab its build began.
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && !w.partInHand.spec.isEmpty(), 60000);
    QCOMPARE(w.partInHand.name, QString("plate"));
    QCOMPARE(w.partInHand.specFile, spec);
    QCOMPARE(w.docs().documents.size(), 1);
  }

  // With a sample open, New Part asks before it closes the sample for a new project,
  // whether or not the sample holds unsaved work; the unsaved-work question follows
  // where there is some.
  void aSampleIsClosedOnlyWhenTheQuestionSaysSo_data() {
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QString>("answer");  // to the first question
    // The windows expected, in the order they come up: object names for message boxes, the hand id
    // for the New Part dialog.
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("newProject");
    QTest::newRow("kept") << false << "cancel" << QStringList{"NewPartProjectBox"} << false;
    QTest::newRow("left") << false << "start" << QStringList{"NewPartProjectBox", "new-part"} << true;
    QTest::newRow("left, unsaved work") << true << "start"
                                        << QStringList{"NewPartProjectBox", "UnsavedWorkBox", "new-part"} << true;
  }
  void aSampleIsClosedOnlyWhenTheQuestionSaysSo() {
    QFETCH(bool, unsaved);
    QFETCH(QString, answer);
    QFETCH(QStringList, asked);
    QFETCH(bool, newProject);
    QVERIFY(!Samples::Catalog().isEmpty());
    // A sample whose folder's name holds a hyphen, as the connecting rod's does.
    QString sample;
    // The first match wins, as the isEmpty() test stops later samples from replacing it. The
    // hyphen matters below, where the question's text must show it as U+2011.
    for (const Sample& each : Samples::Catalog())
      if (sample.isEmpty() && QDir(Samples::CopyDir(each, Samples::CopyParent())).dirName().contains('-'))
        sample = Samples::CopyDir(each, Samples::CopyParent());
    QVERIFY(!sample.isEmpty());
    QVERIFY(QDir().mkpath(sample));
    MainWindow w;
    w.projectRoot = sample;
    w.project().unsaved = unsaved;
    QStringList seen;
    QString said;
    QString folderShown;
    // Answers each window that comes up in turn: the question, the unsaved-work question
    // (Discard), New Part (Cancel).
    std::function<void()> answerNext = [&] {
      QWidget* shown = QApplication::activeModalWidget();
      // With no modal window up, the chain of answers ends here.
      if (!shown) return;
      if (auto* box = qobject_cast<QMessageBox*>(shown)) {
        seen << box->objectName();
        if (box->objectName() == "NewPartProjectBox") {
          said = box->text() + "\n" + box->informativeText();
          // The next answer is queued before the click, so it is already pending when a following
          // window starts its loop. After "cancel" no window follows; w is the timer's context, so
          // a call still pending is dropped with it.
          QTimer::singleShot(0, &w, answerNext);
          // The row's answer completes the hand id: "start" presses the button
          // "new-part-project.start".
          for (QPushButton* button : box->findChildren<QPushButton*>())
            if (KeskTest::HandIdOf(button) == "new-part-project." + answer) button->click();
          return;
        }
        QTimer::singleShot(0, &w, answerNext);
        box->button(QMessageBox::Discard)->click();
        return;
      }
      seen << KeskTest::HandIdOf(shown);
      for (QLineEdit* edit : shown->findChildren<QLineEdit*>())
        if (KeskTest::HandIdOf(edit) == "new-part.written-into") folderShown = edit->text();
      // Closing the dialog without pressing its button leaves the new project with no part, which
      // is enough to read the folder it showed.
      shown->close();
    };
    QTimer::singleShot(0, &w, answerNext);
    w.bar().NewPartDialog();
    QCOMPARE(seen, asked);
    // The sample's name holds no hyphen a line may break at.
    QCOMPARE(said, QString("A new part starts a new project\n%1 is a sample, and a sample's folder takes no new parts. "
                           "The new part goes into a new untitled project, and %1 closes.")
                       .arg(QDir(sample).dirName().replace('-', QChar(0x2011))));
    const QString untitled = QDir::home().filePath("Documents/Kesk Projects/Untitled");
    if (newProject) {
      QCOMPARE(QDir::cleanPath(w.projectRoot), QDir::cleanPath(untitled));
      QCOMPARE(QDir::cleanPath(folderShown), QDir::cleanPath(untitled));
      // Leaving this folder behind would break the later test that expects the projects folder to
      // be empty.
      QVERIFY(QDir(untitled).removeRecursively());
    } else {
      QCOMPARE(w.projectRoot, sample);
      // The message keeps the ordinary hyphen in the sample's name, unlike the question's text.
      QCOMPARE(w.lastMessage,
               QString("No new part was started: %1 is still open, and a sample's folder takes no new parts.")
                   .arg(QDir(sample).dirName()));
      QVERIFY(!QFileInfo::exists(untitled));
    }
  }

  // Here the first question is accepted and the unsaved-work question cancelled: the sample must
  // stay open although the move to a new project had begun.
  void cancelledOnASampleStartsNothing() {
    QVERIFY(!Samples::Catalog().isEmpty());
    const QString sample = Samples::CopyDir(Samples::Catalog().first(), Samples::CopyParent());
    MainWindow w;
    w.projectRoot = sample;
    w.project().unsaved = true;
    bool asked = false;
    QTimer::singleShot(0, &w, [&] {
      auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(question);
      QCOMPARE(question->objectName(), QString("NewPartProjectBox"));
      // Queued before the default button is clicked, so that it meets the unsaved-work box that
      // follows.
      QTimer::singleShot(0, &w, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->objectName(), QString("UnsavedWorkBox"));
        asked = true;
        box->button(QMessageBox::Cancel)->click();
      });
      question->defaultButton()->click();
    });
    w.bar().NewPartDialog();
    QVERIFY(asked);
    QCOMPARE(w.projectRoot, sample);
    QCOMPARE(w.lastMessage,
             QString("No new part was started: %1 is still open, and a sample's folder takes no new "
                     "parts.")
                 .arg(QDir(sample).dirName()));
    // The untitled folder made for the new part is gone again.
    const QDir projects(QDir::home().filePath("Documents/Kesk Projects"));
    // entryList() is empty for a missing folder too, so the folder's existence is checked first to
    // give the empty list a meaning.
    QVERIFY(projects.exists());
    QCOMPARE(projects.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  }
};

KESK_GL_TEST(MainWindowNewPartTest)

#include "MainWindowNewPartTest.moc"

/*
 * Follows a project's review from AssistPage::Read through an engine run to the Ground column, and
 * checks the review file left in the project folder. A run answers later through the event loop,
 * so the tests poll for the state and sometimes wait until no verb is running. The remaining tests
 * cover attaching by button and by drop, the end of applying steps, Settled and the readout. Some
 * of these set the members of the page and its columns directly, in place of real work.
 */
#include "KeskTest.h"

#include "assist/AsksColumn.h"
#include "assist/AssistPage.h"
#include "assist/GroundColumn.h"
#include "assist/RoutePanel.h"
#include "assist/SlmState.h"
#include "engine/Engine.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// A project folder the stand-in's review can read: one record.
bool ReadTestProject(const QString& folder) {
  // This one record decides what the review says: with 2.5 one test counts one record read, and a
  // later test writes 1.2 here to get a finding.
  QFile file(QDir(folder).filePath("bracket.study.json"));
  return file.open(QIODevice::WriteOnly) && file.write("{\"factorOfSafety\": 2.5}\n") > 0;
}

// Keeps the order of the pending list, which the drop test compares with the order of the drop.
QStringList ReadTestAttached(const AssistPage& page) {
  QStringList paths;
  for (const GroundColumn::Pending& attachment : page.ground->pending) paths << attachment.path;
  return paths;
}

// Answers the next modal dialog by closing it, noting its title.
void ReadTestCloseNextDialog(QString& title) {
  // Call this before the code that opens the dialog: a modal dialog blocks its caller, and only
  // the dialog's own event loop can run the timer. The title is held by reference, so the caller's
  // string must outlive the dialog.
  QTimer::singleShot(0, qApp, [&title] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      // No dialog is open yet, so the look is put off to the next turn of the event loop, again
      // and again until one appears.
      ReadTestCloseNextDialog(title);
      return;
    }
    title = modal->windowTitle();
    // reject() ends the dialog as Cancel does, so the blocked caller goes on with nothing chosen.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
}

}  // namespace

class AssistPageReadTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this after every test and every data row. Waiting for the last verb keeps a run
  // left over from one test out of the next one's counts and settings.
  void cleanup() { QTRY_COMPARE(Engine::VerbsRunning(), 0); }

  // Without a project nothing is asked and the Ground column hears state 4.
  void readingWithoutAProjectAsksNoReview() {
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "read-runs.log");
    AssistPage page(nullptr, nullptr);
    page.Read(QString());
    QCOMPARE(page.reviewState, SheetRows::ReadState::NotAsked);
    QCOMPARE(page.ground->reviewState, SheetRows::ReadState::NotAsked);
    // Lets any verb that did start finish first, so that its entry would be in the log.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath("read-runs.log"));
    // A missing log passes as well, since it means that nothing was run. The quotes match the verb
    // as a whole word and not a path that happens to contain it.
    if (file.open(QIODevice::ReadOnly)) QVERIFY(!file.readAll().contains("\"review\""));
  }

  // Each outcome of the review reaches the Ground column with its state.
  void eachReviewStateReachesTheGroundColumn_data() {
    QTest::addColumn<QByteArray>("stdoutText");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QString>("reason");
    // Empty values mean that nothing is overridden and the engine answers by itself. The numbers 1
    // to 3 are the ReadState values the test casts to.
    QTest::newRow("read") << QByteArray() << QByteArray() << 1 << "";
    QTest::newRow("refused") << QByteArray() << QByteArray("2") << 2 << "the engine exited 2 and said nothing";
    // "[1]" is valid JSON and the exit code is 0, so only the check for an object can turn this
    // answer away.
    QTest::newRow("not an object") << QByteArray("[1]") << QByteArray("0") << 3
                                   << "kesk review answered with something that is not the object it documents";
  }
  void eachReviewStateReachesTheGroundColumn() {
    QFETCH(QByteArray, stdoutText);
    QFETCH(QByteArray, exitCode);
    QFETCH(int, wanted);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(ReadTestProject(dir.path()));
    // Declared outside the if so that the settings last until the test ends, beyond the moment the
    // answer comes in.
    std::unique_ptr<KeskTest::Env> only, out, exit;
    if (!exitCode.isEmpty()) {
      only = std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_ONLY", "review");
      exit = std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_EXIT", exitCode);
      if (!stdoutText.isEmpty()) out = std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_STDOUT", stdoutText);
    }
    AssistPage page(nullptr, nullptr);
    page.Read(dir.path());
    // Read only starts the review. The answer needs the event loop, which has not run since, so
    // the state must still be Asking and the page not settled.
    QCOMPARE(page.reviewState, SheetRows::ReadState::Asking);
    QVERIFY(!page.Settled());
    QTRY_VERIFY(page.reviewState != SheetRows::ReadState::Asking);
    QCOMPARE(static_cast<int>(page.reviewState), wanted);
    QCOMPARE(static_cast<int>(page.ground->reviewState), wanted);
    QCOMPARE(page.ground->reviewReason, reason);
    // The project folder holds one record, so a review that was read lists exactly one.
    if (wanted == 1) QCOMPARE(page.review.read.size(), 1);
  }

  // A review answer for a project the page no longer shows changes nothing.
  void aLateReviewForAnEarlierProjectIsDropped() {
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(ReadTestProject(first.path()) && ReadTestProject(second.path()));
    AssistPage page(nullptr, nullptr);
    {
      // The block ends before the second Read, so only the first project's review is slowed by
      // 1500 ms and made to fail.
      KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "review");
      KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "1500");
      KeskTest::Env exit("KESK_STANDIN_RUN_EXIT", "2");
      page.Read(first.path());
    }
    page.Read(second.path());
    QTRY_COMPARE(page.reviewState, SheetRows::ReadState::Read);
    // The second review may be in while the first still sleeps. Waiting for all verbs lets the
    // late failure arrive, and the state is then compared again: had the page taken that answer,
    // it would no longer be Read.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(page.reviewState, SheetRows::ReadState::Read);
    QCOMPARE(page.ground->reviewState, SheetRows::ReadState::Read);
  }

  // Reading a project asks for its review, whose file the engine keeps beside the
  // records: read again with nothing changed, the page writes nothing into the folder
  // and shows the review as it was recorded; a record that changed is reviewed anew.
  void readingAProjectAgainWritesNoReviewFile() {
    QTemporaryDir project;
    QVERIFY(ReadTestProject(project.path()));
    // The file sits in the project and carries its folder's name: a folder "abc" gets
    // abc.review.json.
    const QString file = QDir(project.path()).filePath(QDir(project.path()).dirName() + ".review.json");
    AssistPage page(nullptr, nullptr);
    page.Read(project.path());
    QTRY_COMPARE(page.reviewState, SheetRows::ReadState::Read);
    QVERIFY(QFileInfo::exists(file));
    // Set a minute back, so that any new write shows in the file's time, even on a file system
    // that keeps times coarsely.
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-60);
    {
      QFile written(file);
      // setFileTime needs an open file. ReadWrite leaves the content alone, where WriteOnly would
      // empty it.
      QVERIFY(written.open(QIODevice::ReadWrite) && written.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    const QDateTime before = QFileInfo(file).lastModified();
    // Makes sure that the file system took the time exactly, as the comparisons below rest on it.
    QCOMPARE(before, earlier);
    const QString recordedAt = page.review.recordedAt;

    page.Read(project.path());
    QTRY_COMPARE(page.reviewState, SheetRows::ReadState::Read);
    QCOMPARE(QFileInfo(file).lastModified(), before);
    // An equal recording time shows that the page holds the recorded review and not a fresh one
    // with the same findings.
    QCOMPARE(page.review.recordedAt, recordedAt);

    QFile record(QDir(project.path()).filePath("bracket.study.json"));
    // WriteOnly empties the record first, so 1.2 replaces 2.5 and the review now has one finding.
    QVERIFY(record.open(QIODevice::WriteOnly) && record.write("{\"factorOfSafety\": 1.2}\n") > 0);
    // Closing writes out what is buffered, so the engine sees the new number when the next Read
    // starts it.
    record.close();
    page.Read(project.path());
    QTRY_COMPARE(page.reviewState, SheetRows::ReadState::Read);
    QCOMPARE(page.review.findings.size(), 1);
    QVERIFY(QFileInfo(file).lastModified() > before);
  }

  // The review of a project is the same whichever project the window had open before:
  // its "from" is the project's own folder, and the file is not written a second time.
  void aProjectReviewedFromAnotherRootKeepsItsFile_data() {
    QTest::addColumn<bool>("otherFirst");
    QTest::newRow("another project open first") << true;
    QTest::newRow("another project open second") << false;
  }
  void aProjectReviewedFromAnotherRootKeepsItsFile() {
    QFETCH(bool, otherFirst);
    QTemporaryDir project;
    QTemporaryDir other;
    QVERIFY(ReadTestProject(project.path()));
    // A failed check returns from the test early. The guard resets the root on that path too, so
    // the next test does not inherit it.
    const auto rootAgain = qScopeGuard([] { Engine::SetProjectRoot(QString()); });
    const QString file = QDir(project.path()).filePath(QDir(project.path()).dirName() + ".review.json");
    AssistPage page(nullptr, nullptr);
    // The two rows differ in which reading has the project itself as root; the second root, set
    // below, is always the other one.
    Engine::SetProjectRoot(otherFirst ? other.path() : project.path());
    page.Read(project.path());
    QTRY_COMPARE_WITH_TIMEOUT(page.reviewState, SheetRows::ReadState::Read, 60000);
    // "." is relative to the project's own folder. A path built from the engine's root would
    // differ between the two readings and change the file.
    QCOMPARE(page.review.from, QStringLiteral("."));
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-60);
    {
      QFile written(file);
      QVERIFY(written.open(QIODevice::ReadWrite) && written.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const QByteArray bytes = kept.readAll();
    kept.close();

    Engine::SetProjectRoot(otherFirst ? project.path() : other.path());
    page.Read(project.path());
    QTRY_COMPARE_WITH_TIMEOUT(page.reviewState, SheetRows::ReadState::Read, 60000);
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(page.review.from, QStringLiteral("."));
    // Time and bytes are both compared: the time catches a second write of the same content, and
    // the bytes catch a change of content.
    QCOMPARE(QFileInfo(file).lastModified(), earlier);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
  }

  // Attach takes a typed link only when it is exactly one http(s) link; anything else
  // opens the file dialog and leaves the field alone.
  void attachTakesATypedLinkOrOpensTheDialog_data() {
    QTest::addColumn<QString>("typed");
    // Empty means that the link is not taken and the file dialog is expected instead.
    QTest::addColumn<QString>("attached");
    // Spaces around a link are cut off, whereas the row with a further word shows that a space
    // inside makes it no link.
    QTest::newRow("a link") << "  https://example.org/spec.pdf " << "https://example.org/spec.pdf";
    QTest::newRow("a plain http link") << "http://example.org/a" << "http://example.org/a";
    QTest::newRow("a link and a word") << "https://example.org/spec.pdf please" << "";
    // The scheme is compared by case, so a link in capitals leads to the dialog.
    QTest::newRow("an upper-case scheme") << "HTTPS://example.org/spec.pdf" << "";
  }
  void attachTakesATypedLinkOrOpensTheDialog() {
    QFETCH(QString, typed);
    QFETCH(QString, attached);
    QTemporaryDir dir;
    AssistPage page(nullptr, nullptr);
    // The page needs a project here, because without one an attachment is turned down.
    page.ProjectIs(dir.path());
    page.question->setText(typed);
    QString title;
    // Has to be set up beforehand, as AttachPressed does not return until its dialog is closed.
    if (attached.isEmpty()) ReadTestCloseNextDialog(title);
    page.AttachPressed();
    if (attached.isEmpty()) {
      QCOMPARE(title, QStringLiteral("Attach"));
      // The draft is compared with the text as typed, so a refused text must not even be trimmed
      // in the field.
      QCOMPARE(page.Draft(), typed);
      QVERIFY(ReadTestAttached(page).isEmpty());
    } else {
      // A link that was taken leaves the field, so it is not also sent as the question.
      QCOMPARE(page.Draft(), QString());
      QCOMPARE(ReadTestAttached(page), QStringList{attached});
    }
  }

  // Dropped files attach as paths in the drop's order, links as their text; on the
  // field too. A plain text drop on the field is the field's own. No project, no attachment.
  void dropsAttachInOrder() {
    QTemporaryDir dir;
    AssistPage page(nullptr, nullptr);
    page.ProjectIs(dir.path());
    // Not in alphabetical order, so that sorting would show. The files are never created:
    // attaching keeps paths and does not need them to exist here.
    const QStringList files{dir.filePath("c.txt"), dir.filePath("a.txt"), dir.filePath("b.txt")};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(files.at(0)), QUrl::fromLocalFile(files.at(1)), QUrl::fromLocalFile(files.at(2))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The events go straight to the widget and are handled before sendEvent returns, so the
    // results can be compared at once.
    QApplication::sendEvent(&page, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &drop);
    QCOMPARE(ReadTestAttached(page), files);

    QMimeData link;
    // The space must come back as a space: the attachment is the link's readable text, not its
    // percent-encoded form.
    link.setUrls({QUrl(QStringLiteral("https://example.org/a b"))});
    QDropEvent onField(QPointF(5, 5), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent linkEnter(QPoint(5, 5), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page.question, &linkEnter);
    QVERIFY(linkEnter.isAccepted());
    QApplication::sendEvent(page.question, &onField);
    QCOMPARE(ReadTestAttached(page), files + QStringList{"https://example.org/a b"});
    // The page has to take the link before the field does, or the field would also insert it as
    // text.
    QCOMPARE(page.Draft(), QString());

    QMimeData text;
    text.setText(QStringLiteral("just words"));
    QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page.question, &textEnter);
    QDropEvent words(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page.question, &words);
    QCOMPARE(page.Draft(), QStringLiteral("just words"));
    // Three files and one link; the dropped words added nothing.
    QCOMPARE(ReadTestAttached(page).size(), 4);

    AssistPage without(nullptr, nullptr);
    // With no project the attachment is turned down, and the info line says so with "-" in the
    // project's place.
    without.Attach(QStringLiteral("/tmp/x.pdf"));
    QCOMPARE(without.InfoLine(), QStringLiteral("/tmp/x.pdf  not attached  project -"));
    QVERIFY(ReadTestAttached(without).isEmpty());
  }

  // The outcome of applying steps: a failure marks the answer and says why; both read the
  // column again and land.
  void stepsAppliedEndsTheApplying() {
    QTemporaryDir dir;
    AssistPage page(nullptr, nullptr);
    page.ProjectIs(dir.path());
    QSignalSpy landed(&page, &AssistPage::StepsLanded);
    page.asks->Applying(QStringLiteral("k1"), true, QString());
    page.StepsApplied(QStringLiteral("k1"), false, QStringLiteral("no part is open"));
    // Only the info line gets a capital first letter; the column keeps the reason as it was given.
    QCOMPARE(page.InfoLine(), QStringLiteral("No part is open"));
    QCOMPARE(page.asks->applyingSaid.value(QStringLiteral("k1")), QStringLiteral("no part is open"));
    // A marker text, to show that a success leaves the info line alone.
    page.info->setText(QStringLiteral("before"));
    // k2 was never announced with Applying, and its outcome must still land.
    page.StepsApplied(QStringLiteral("k2"), true, QString());
    QCOMPARE(page.InfoLine(), QStringLiteral("before"));
    QCOMPARE(landed.count(), 2);
    QCOMPARE(landed.at(0), (QVariantList{"k1", false, "no part is open"}));
    QCOMPARE(landed.at(1), (QVariantList{"k2", true, ""}));
    QCOMPARE(page.asks->Project(), dir.path());
  }

  // Settled waits for each column that still reads.
  void settledWaitsForEveryColumn_data() {
    QTest::addColumn<QString>("busy");
    QTest::newRow("nothing") << "";
    QTest::newRow("sources being listed") << "ground list";
    QTest::newRow("an attachment read") << "ground read";
    QTest::newRow("a source being dropped") << "ground drop";
    QTest::newRow("a goal show") << "goal show";
    QTest::newRow("a goal edit") << "goal edit";
    QTest::newRow("the review") << "review";
  }
  void settledWaitsForEveryColumn() {
    QFETCH(QString, busy);
    AssistPage page(nullptr, nullptr);
    QVERIFY(page.Settled());
    // Each row sets a single member and starts no real work, so a failing row names the column
    // that Settled forgets. New kinds of pending work need a row and a line here.
    if (busy == "ground list") page.ground->keptState = SheetRows::ReadState::Asking;
    if (busy == "ground read") page.ground->readsRunning = 1;
    if (busy == "ground drop") page.ground->dropping = true;
    if (busy == "goal show") page.asks->goalAsksRunning = 1;
    if (busy == "goal edit") page.asks->goalEditRunning = true;
    if (busy == "review") page.reviewState = SheetRows::ReadState::Asking;
    QCOMPARE(page.Settled(), busy.isEmpty());
  }

  // The readout: the route column, the asks, the ground, the activity, then the box.
  void whatItSaysKeepsTheColumnsInOrder() {
    AssistPage page(nullptr, nullptr);
    page.route->said = {"route line"};
    page.ground->lines = {"ground line"};
    page.boxLines = {"box line"};
    const QStringList said = page.WhatItSays();
    // Gives -1 for a line that is missing, which fails the comparisons below just as a wrong order
    // does.
    const auto at = [&said](const QString& line) { return said.indexOf(line); };
    QVERIFY(at("route line") == 0);
    QVERIFY(!page.asks->Lines().isEmpty());
    // The route column gave one line, at index 0, so the asks must begin at 1 with nothing in
    // between.
    QCOMPARE(at(page.asks->Lines().first()), 1);
    QVERIFY(at("ground line") > at(page.asks->Lines().last()));
    QCOMPARE(said.last(), QStringLiteral("box line"));
    // RouteSaid does not draw on the route column's said, which was filled above.
    QVERIFY(page.RouteSaid().isEmpty());
  }
};

KESK_TEST(AssistPageReadTest)
#include "AssistPageReadTest.moc"

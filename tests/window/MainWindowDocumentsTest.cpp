/*
 * Drives the document tabs of a MainWindow through its own members: refused requests, switching,
 * closing, leaving a project and saving on close. Tab 0 is Home and tab n is documents[n-1], so
 * indexes shift when a tab closes while document ids do not. The part in front lives in session
 * and partInHand; the parts of other tabs wait in parkedParts under their document's id, and a
 * switch moves them between the two. The helpers write that state directly, and any question is
 * answered by a timer that must be queued before the call that raises it.
 */
#include "KeskTest.h"

#include "DocumentsTestKit.h"

#include "engine/EngineSession.h"
#include "window/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Answers the next modal message box with the button of that label, keeping its texts.
void AnswerDocumentBox(const QString& label, QString* text, QString* informative) {
  // A zero timer fires only when an event loop runs, so this is called before the code that opens
  // the box, whose own loop then runs the lambda. The strings pointed to must still be alive at
  // that moment.
  QTimer::singleShot(0, [label, text, informative] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // When no question was asked, the timer fires later with nothing modal and leaves both strings
    // as they were.
    if (!box) return;
    if (text) *text = box->text();
    if (informative) *informative = box->informativeText();
    for (QAbstractButton* button : box->buttons()) {
      // Button labels may carry a mnemonic mark, so "&Save" has to match "Save"; text() returns a
      // copy, and the button keeps its own label.
      if (button->text().remove(QLatin1Char('&')) == label) {
        button->click();
        return;
      }
    }
    // Without a matching button the box is still dismissed, so the test fails on its comparisons
    // instead of waiting in the box for ever.
    box->reject();
  });
}

// A part held by a tab that is not in front, on a live session of its own; unwritten
// when its spec differs from the text its file was written from.
QPointer<EngineSession> ParkDocumentPart(MainWindow& window, int id, const QString& name, bool unwritten) {
  // The window is the parent and deletes the session at the latest with itself; the returned
  // QPointer turns null on deletion, which is how the tests see a session go.
  auto* session = new EngineSession(&window);
  session->alive = true;
  MainWindow::ParkedPart parked;
  parked.session = session;
  parked.hand.name = name;
  parked.hand.spec = QJsonObject{{"name", name}};
  // The written case stores exactly the bytes SpecBytes gives for this spec, while "{}" can't
  // match a spec that has a name.
  parked.hand.loadedBytes = unwritten ? QByteArray("{}") : MainWindow::SpecBytes(parked.hand.spec);
  // These two numbers come back in the question as "Edit 3 of 5".
  parked.hand.historyAt = 3;
  parked.hand.historyOf = 5;
  window.parkedParts.insert(id, parked);
  return session;
}

// Three part tabs a, b and c, with c in front and no session of its own.
void OpenThreeDocuments(MainWindow& window) {
  // The last tab begun is the one in front, so CurrentDocument() is 3 afterwards. A failing
  // QVERIFY here leaves only this helper, not the test that called it.
  for (const QString name : {"a", "b", "c"}) QVERIFY(window.BeginDocument("Part", name, "/parts/" + name));
  window.partInHand.name = "c";
}

}  // namespace

class MainWindowDocumentsTest : public QObject {
  Q_OBJECT

 private slots:
  // With Home and three parts the valid tabs are 0 to 3, so 4 is the first one past the end.
  void refusalsLeaveTheTabsAsTheyWere_data() {
    QTest::addColumn<bool>("close");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("why");
    QTest::newRow("close home") << true << 0 << "Home cannot be closed.";
    QTest::newRow("close past the end") << true << 4 << "Tab 4 does not exist. Tabs: 0 to 3.";
    QTest::newRow("close below home") << true << -1 << "Tab -1 does not exist. Tabs: 0 to 3.";
    QTest::newRow("switch past the end") << false << 5 << "Tab 5 does not exist. Tabs: 0 to 3.";
    QTest::newRow("close a busy tab") << true << 2 << "b is busy (building). Wait for it to finish.";
  }

  void refusalsLeaveTheTabsAsTheyWere() {
    QFETCH(bool, close);
    QFETCH(int, tab);
    QFETCH(QString, why);
    MainWindow window;
    OpenThreeDocuments(window);
    // documents[1] is b, which is tab 2. It is busy in every row, but only the row that closes tab
    // 2 is refused for it.
    window.DocumentBusy(window.documents[1].id, true, "building");
    QString said;
    QVERIFY(close ? !window.CloseDocument(tab, said, false) : !window.SwitchToDocument(tab, said));
    QCOMPARE(said, why);
    QCOMPARE(DocumentsTestKit::DocumentNames(window), (QStringList{"a", "b", "c"}));
    QCOMPARE(window.CurrentDocument(), 3);
  }

  // Each tab keeps its own session and part while another, or Home, is in front.
  void switchingParksAndRestoresTheParts() {
    MainWindow window;
    OpenThreeDocuments(window);
    const QPointer<EngineSession> first = ParkDocumentPart(window, window.documents[0].id, "a", false);
    auto* own = new EngineSession(&window);
    // Gives c a session, so that leaving it has something to park and coming back can be checked
    // by pointer.
    window.session = own;
    QString why;
    QVERIFY2(window.SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(window.CurrentDocument(), 1);
    QCOMPARE(window.session.data(), first.data());
    QCOMPARE(window.partInHand.name, QStringLiteral("a"));
    QCOMPARE(window.parkedParts.value(window.documents[2].id).session.data(), own);

    QVERIFY2(window.SwitchToDocument(0, why), qPrintable(why));
    QCOMPARE(window.CurrentDocument(), 0);
    // Home holds no part, so going there parks a again and empties both session and partInHand.
    QVERIFY(window.session.isNull());
    QVERIFY(window.partInHand.name.isEmpty());
    QCOMPARE(window.openPathWhy, QStringLiteral("Home is in front: pick a document tab or open one"));

    QVERIFY2(window.SwitchToDocument(3, why), qPrintable(why));
    QCOMPARE(window.session.data(), own);
    QCOMPARE(window.partInHand.name, QStringLiteral("c"));
    // The tab in front is already there: nothing is parked.
    QVERIFY(window.SwitchToDocument(3, why));
    QCOMPARE(window.session.data(), own);
  }

  // Only a part whose spec no file holds asks; a closed tab's session goes with it.
  void closingAsksOnlyAboutAnUnwrittenPart_data() {
    QTest::addColumn<bool>("unwritten");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("why");
    // No box is expected here. Cancel is named so that an unexpected question would stop the close
    // and fail the row.
    QTest::newRow("written part") << false << "Cancel" << true << "";
    QTest::newRow("unwritten, cancel") << true << "Cancel" << false << "Cancelled";
    QTest::newRow("unwritten, discard") << true << "Discard" << true << "";
  }

  void closingAsksOnlyAboutAnUnwrittenPart() {
    QFETCH(bool, unwritten);
    QFETCH(QString, button);
    QFETCH(bool, closed);
    QFETCH(QString, why);
    MainWindow window;
    OpenThreeDocuments(window);
    const QPointer<EngineSession> first = ParkDocumentPart(window, window.documents[0].id, "a", unwritten);
    QString text;
    QString informative;
    AnswerDocumentBox(button, &text, &informative);
    QString said;
    QCOMPARE(window.CloseDocument(1, said, false), closed);
    QCOMPARE(said, why);
    QCOMPARE(text, unwritten ? QStringLiteral("Unsaved edits on a") : QString());
    QCOMPARE(informative, unwritten ? QStringLiteral("Edit 3 of 5. Last saved at it was opened. Save exports the part as "
                                                     "STEP; Discard closes the tab without saving.")
                                    : QString());
    QCOMPARE(DocumentsTestKit::DocumentNames(window), closed ? (QStringList{"b", "c"}) : (QStringList{"a", "b", "c"}));
    // c stays in front either way; with a gone, it moves from tab 3 to tab 2.
    QCOMPARE(window.CurrentDocument(), closed ? 2 : 3);
    if (closed) {
      // The session may be deleted only once events are processed, so this waits for the pointer
      // to clear.
      QTRY_VERIFY(first.isNull());
    } else {
      QVERIFY(!first.isNull());
    }
  }

  // The tab before a closed front tab comes to the front, Home after the first.
  void closingTheFrontTabShowsTheOneBefore() {
    MainWindow window;
    OpenThreeDocuments(window);
    const QPointer<EngineSession> own = new EngineSession(&window);
    window.session = own;
    QString why;
    QVERIFY2(window.CloseDocument(3, why, false), qPrintable(why));
    QCOMPARE(DocumentsTestKit::DocumentNames(window), (QStringList{"a", "b"}));
    QCOMPARE(window.CurrentDocument(), 2);
    // Nothing was parked for b, so its tab comes to the front with an empty hand.
    QVERIFY(window.partInHand.name.isEmpty());
    QTRY_VERIFY(own.isNull());
    QVERIFY2(window.SwitchToDocument(1, why), qPrintable(why));
    // b is still open here, yet Home comes to the front, because the choice goes to the tab before
    // and not the one after.
    QVERIFY2(window.CloseDocument(1, why, false), qPrintable(why));
    QCOMPARE(window.CurrentDocument(), 0);
    QCOMPARE(window.openPathWhy, QStringLiteral("Home is in front: pick a document tab or open one"));
  }

  // Leaving for another folder closes the tabs after the first; an unwritten part asks,
  // and a cancelled one stays.
  void leavingTheProjectAsksAboutAnUnwrittenTab() {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("one"));
    QDir().mkpath(dir.filePath("two"));
    MainWindow window;
    window.projectRoot = dir.filePath("one");
    OpenThreeDocuments(window);
    ParkDocumentPart(window, window.documents[1].id, "b", true);
    QString text;
    // One answer is enough, since b is the only part set up as unwritten.
    AnswerDocumentBox("Cancel", &text, nullptr);
    window.LeaveTheLastProject(dir.filePath("two"));
    QCOMPARE(text, QStringLiteral("Unsaved edits on b"));
    // a stays as the first tab and b because its question was cancelled; only c is closed.
    QCOMPARE(DocumentsTestKit::DocumentNames(window), (QStringList{"a", "b"}));
  }

  // Save writes the part through the engine first; its tab closes once the file is in.
  void saveExportsThePartThenClosesItsTab() {
    QTemporaryDir dir;
    const QJsonObject opened{{"name", "bracket"},
                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
    const QString specPath = dir.filePath("bracket.cadspec.json");
    {
      QFile file(specPath);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QJsonDocument(opened).toJson());
    }
    MainWindow window;
    // The spy is in place before the part is opened, so the signal can't be missed.
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.HandmakePart(specPath);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(window.CurrentDocument(), 1);
    QJsonObject changed = opened;
    changed["solid"] = QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{40, 10, 5}}};
    // Only the spec in hand changes, from 20 to 40 mm on the first side; the file still holds the
    // old one, which makes the part unwritten.
    window.partInHand.spec = changed;
    window.partInHand.source = QJsonObject();
    const QPointer<EngineSession> held = window.session.data();
    AnswerDocumentBox("Save", nullptr, nullptr);
    QString why;
    QVERIFY2(window.CloseDocument(1, why, false), qPrintable(why));
    // CloseDocument has already returned true, but the tab stands until the export is done, hence
    // the long wait that follows.
    QCOMPARE(window.documents.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(window.documents.isEmpty(), 20000);
    QCOMPARE(window.CurrentDocument(), 0);
    QTRY_VERIFY(held.isNull());
    QFile beside(specPath);
    QVERIFY(beside.open(QIODevice::ReadOnly));
    // Compared as JSON objects, so the file's spacing and key order don't matter.
    QCOMPARE(QJsonDocument::fromJson(beside.readAll()).object(), changed);
  }
};

KESK_GL_TEST(MainWindowDocumentsTest)
#include "MainWindowDocumentsTest.moc"

// A body made by New Body is a change Undo takes back and Redo makes again, the first
// body of an empty part as much as one joined to a part that holds a solid already.

#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/MainWindow.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/part/StepsFamily.h"

#include <QAction>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QJsonObject kBodyUndoBox{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
const QJsonObject kBodyUndoCylinder{
    {"kind", "cylinder"}, {"radiusMm", 3}, {"heightMm", 8}, {"atMm", QJsonArray{0, 0, 5}}};

// The kinds of the part's solid, the booleans' operands included, as the spec holds them.
QStringList BodyUndoKinds(const QJsonValue& value) {
  const QJsonObject node = value.toObject();
  if (node.isEmpty()) return {};
  QStringList kinds{node.value("kind").toString()};
  for (const char* operand : {"a", "b"}) kinds << BodyUndoKinds(node.value(operand));
  return kinds;
}

QStringList BodyUndoSolid(const MainWindow& window) {
  return BodyUndoKinds(window.partInHand.spec.value("solid"));
}

// Whether the tab in front shows its part as holding edits no file holds.
bool BodyUndoTabUnsaved(MainWindow& window) {
  return window.docs().documentTabs->Unsaved(window.docs().CurrentDocument());
}

}  // namespace

class MainWindowBodyUndoTest : public QObject {
  Q_OBJECT

 private slots:
  void aNewBodyIsUndoneAndRedone_data() {
    QTest::addColumn<bool>("firstBody");
    QTest::addColumn<QJsonObject>("node");
    QTest::addColumn<QString>("undoText");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("the first body of an empty part")
        << true << kBodyUndoBox << "Undo New Box" << QStringList{"box"};
    QTest::newRow("a body joined to a box")
        << false << kBodyUndoCylinder << "Undo New Cylinder" << QStringList{"fuse", "box", "cylinder"};
  }
  void aNewBodyIsUndoneAndRedone() {
    QFETCH(bool, firstBody);
    QFETCH(QJsonObject, node);
    QFETCH(QString, undoText);
    QFETCH(QStringList, after);
    QTemporaryDir folder;
    MainWindow window;
    window.projectRoot = folder.path();
    if (!firstBody) {
      QVERIFY(BodiesKit::OpenPart(window, folder, QJsonObject{{"name", "block"}, {"solid", kBodyUndoBox}}));
      QVERIFY(BodiesKit::Settled(window));
    }
    const QStringList before = firstBody ? QStringList() : QStringList{"box"};
    QStringList tokensBefore;
    for (const PartSubshape& subshape : window.subshapes) tokensBefore << subshape.token;
    QCOMPARE(window.bar().undoAction->isEnabled(), false);

    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    QString why;
    QVERIFY2(window.bodies().PlaceBody(node, why), qPrintable(why));
    QVERIFY(loaded.wait(120000));
    QVERIFY(BodiesKit::Settled(window));
    QCOMPARE(BodyUndoSolid(window), after);
    QCOMPARE(window.viewport->PartNames().size(), qsizetype(1));
    QVERIFY(window.bar().undoAction->isEnabled());
    QCOMPARE(window.bar().undoAction->text(), undoText);
    // An empty part was opened before its first body: the body is an edit no file holds.
    if (firstBody) QVERIFY(BodyUndoTabUnsaved(window));
    // A face of the new body picked for a measurement.
    for (const PartSubshape& subshape : window.subshapes)
      if (subshape.kind == "face" && !tokensBefore.contains(subshape.token)) {
        window.measure().measureFirst = subshape;
        window.measure().measureFirstHeld = true;
        break;
      }
    QVERIFY(window.measure().measureFirstHeld);

    window.bar().undoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QVERIFY(BodiesKit::Settled(window));
    QTRY_COMPARE_WITH_TIMEOUT(BodyUndoSolid(window), before, 60000);
    QCOMPARE(window.viewport->PartNames().size(), qsizetype(firstBody ? 0 : 1));
    QVERIFY(window.bar().redoAction->isEnabled());
    // The undone body's face is measured no more.
    QVERIFY(!window.measure().measureFirstHeld);
    // The block's own spec file takes the undone state as a revision, which the session's
    // own history then names.
    if (firstBody) {
      QCOMPARE(window.bar().redoAction->text(), QString("Redo New Box"));
      QCOMPARE(window.bar().undoAction->isEnabled(), false);
      QVERIFY(!BodyUndoTabUnsaved(window));
    }

    window.bar().redoAction->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(BodyUndoSolid(window), after, 60000);
    QVERIFY(BodiesKit::Settled(window));
    QCOMPARE(window.viewport->PartNames().size(), qsizetype(1));
    QVERIFY(window.steps().userRedo.isEmpty());
    QCOMPARE(window.bar().redoAction->isEnabled(), false);
    if (!firstBody) return;
    // The part drawn again does not take the info line from what was redone.
    QCOMPARE(window.lastMessage, QString("Redo New Box"));
    // Redone, the body is again in no file, and the tab says so as the title does.
    QTRY_VERIFY_WITH_TIMEOUT(BodyUndoTabUnsaved(window), 60000);
    QCOMPARE(window.bar().undoAction->text(), undoText);
    // And back again: each Undo gives the empty part back.
    window.bar().undoAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QVERIFY(BodiesKit::Settled(window));
    QCOMPARE(BodyUndoSolid(window), QStringList());
    QCOMPARE(window.viewport->PartNames().size(), qsizetype(0));
  }
};

KESK_GL_TEST(MainWindowBodyUndoTest)
#include "MainWindowBodyUndoTest.moc"

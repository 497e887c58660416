#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "common/FigureBox.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/chrome/VoiceFamily.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// A box of the kind a panel gives, with some text in it, its cursor at the end.
QWidget* TypedKeysBox(const QString& kind, QWidget* parent) {
  if (kind == "line") {
    auto* box = new QLineEdit(QStringLiteral("Bracket"), parent);
    box->setCursorPosition(int(box->text().size()));
    return box;
  }
  if (kind == "figure") {
    FigureBox* box = FigureBox::WithUnit(QStringLiteral("N"), 0, 1e6, 1, parent);
    box->setValue(500);
    return box;
  }
  if (kind == "spin") {
    auto* box = new QDoubleSpinBox(parent);
    box->setValue(12.5);
    return box;
  }
  auto* box = new QPlainTextEdit(QStringLiteral("a note"), parent);
  box->moveCursor(QTextCursor::End);
  return box;
}

// A 20 x 10 x 5 block opened as a part on the Simulation workspace, the window shown
// and active.
bool TypedKeysBlockOnStrength(MainWindow& w, const QTemporaryDir& folder) {
  w.NobodyIsHere();
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return false;
  w.setGeometry(QRect(0, 0, 1920, 1000));
  w.activateWindow();
  if (!QTest::qWaitForWindowActive(&w)) return false;
  w.pages().ShowViewportPage();
  w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
  if (!QTest::qWaitFor([&w] { return w.studyDock->isVisible(); }, 20000)) return false;
  const QJsonObject block{{"name", "block"},
                          {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
  return BodiesKit::OpenPart(w, folder, block) &&
         QTest::qWaitFor([&w] { return w.viewport->AllFaces().size() == 6; }, 60000);
}

QString TypedKeysSelected(QWidget* box) {
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) box = spin->findChild<QLineEdit*>();
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->selectedText();
  if (auto* text = qobject_cast<QPlainTextEdit*>(box)) return text->textCursor().selectedText();
  return QString();
}

QString TypedKeysText(QWidget* box) {
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) return spin->text();
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
  if (auto* text = qobject_cast<QPlainTextEdit*>(box)) return text->toPlainText();
  return QString();
}

}  // namespace

// Keys typed into a box of the window belong to the box: the window's commands on the
// view's picks (Select All, Invert Selection, Delete) do not take them while a box is
// being typed in. A shown, active window on a server of its own, so that no other window
// takes the keys.
class MainWindowTypedKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void keysStayInTheBox_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("selected");  // the box's text selected after the key
    QTest::addColumn<QString>("text");      // the box's text after the key
    QTest::newRow("Ctrl+A in the study's force box")
        << "force" << QKeySequence(QKeySequence::SelectAll) << QString() << QString();
    QTest::newRow("Ctrl+A in a line box") << "line" << QKeySequence(QKeySequence::SelectAll) << "Bracket" << "Bracket";
    QTest::newRow("Ctrl+A in a figure box") << "figure" << QKeySequence(QKeySequence::SelectAll) << "500.0 N"
                                            << "500.0 N";
    QTest::newRow("Ctrl+A in a spin box") << "spin" << QKeySequence(QKeySequence::SelectAll) << "12.50" << "12.50";
    QTest::newRow("Ctrl+A in a text area") << "text" << QKeySequence(QKeySequence::SelectAll) << "a note"
                                           << "a note";
    QTest::newRow("Backspace in a line box") << "line" << QKeySequence(Qt::Key_Backspace) << "" << "Bracke";
    QTest::newRow("Delete in a line box") << "line" << QKeySequence(Qt::Key_Delete) << "" << "Bracket";
    QTest::newRow("Backspace in a text area") << "text" << QKeySequence(Qt::Key_Backspace) << "" << "a not";
  }
  void keysStayInTheBox() {
    QFETCH(QString, kind);
    QFETCH(QKeySequence, key);
    QFETCH(QString, selected);
    QFETCH(QString, text);
    QTemporaryDir folder;
    MainWindow w;
    QVERIFY(TypedKeysBlockOnStrength(w, folder));
    w.viewport->SelectFaces({2});
    QCOMPARE(w.viewport->PickedFaces(), QList<int>{2});

    // Every window action the key would run.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAction* action : w.findChildren<QAction*>())
      if (action->shortcuts().contains(key)) spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
    QVERIFY2(!spies.empty(), "the window binds the key");

    QWidget* box = nullptr;
    if (kind == "force") {
      box = KeskTest::WithHandId<QWidget>(w.study().studyPanel, QStringLiteral("study.force-value"));
      QVERIFY(box);
      QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), 60000);
    } else {
      box = TypedKeysBox(kind, w.study().studyPanel);
      box->show();
    }
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QTest::keySequence(QApplication::focusWidget(), key);
    QCoreApplication::processEvents();
    for (const auto& spy : spies) QCOMPARE(spy->count(), 0);
    QCOMPARE(w.viewport->PickedFaces(), QList<int>{2});
    if (!selected.isNull()) QCOMPARE(TypedKeysSelected(box), selected);
    if (!text.isNull()) QCOMPARE(TypedKeysText(box), text);
    QVERIFY(box->hasFocus());

    // With the keys back in the view, the same key is the window's again.
    if (key != QKeySequence(QKeySequence::SelectAll)) return;
    w.viewport->setFocus();
    QTRY_VERIFY(w.viewport->hasFocus());
    QTest::keySequence(w.viewport.data(), key);
    QTRY_COMPARE(w.viewport->PickedFaces().size(), 6);
  }

  // A force typed with the keys in the view in place of its box: Select All takes every
  // face, and the space in "500 N" hides the part. The info line says which key hid it
  // and how it comes back, whatever the other letters did.
  void aPartHiddenByATypedSpaceIsSaid() {
    QTemporaryDir folder;
    MainWindow w;
    QVERIFY(TypedKeysBlockOnStrength(w, folder));
    // The part's row was the tree's last choice, as after choosing its material.
    QTreeWidget* tree = w.ModelTree();
    QVERIFY(tree);
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->text(0) == "block", 60000);
    tree->setCurrentItem(tree->topLevelItem(0));
    w.viewport->setFocus();
    QTRY_VERIFY(w.viewport->hasFocus());
    QTest::keySequence(w.viewport.data(), QKeySequence(QKeySequence::SelectAll));
    QTRY_COMPARE(w.viewport->PickedFaces().size(), 6);
    QTest::keyClicks(w.viewport.data(), QStringLiteral("500 N"));
    QCoreApplication::processEvents();
    QCOMPARE(w.viewport->HiddenParts(), 1);
    QCOMPARE(w.lastMessage, QStringLiteral("block hidden by the Space key; View > Show All brings it back"));
    QTest::keyClick(w.viewport.data(), Qt::Key_Space);
    QCOMPARE(w.viewport->HiddenParts(), 0);
    QCOMPARE(w.lastMessage, QStringLiteral("block shown by the Space key"));
  }
};

KESK_GL_ALONE_TEST(MainWindowTypedKeysTest)
#include "MainWindowTypedKeysTest.moc"

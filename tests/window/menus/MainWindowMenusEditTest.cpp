#include "KeskTest.h"

#include "window/part/SelectionModel.h"
#include "DirectTestKit.h"
#include "window/menus/MenuBook.h"
#include "MenusTestKit.h"

#include "engine/EngineSession.h"
#include "project/ModelRows.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/StepsFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/menus/EditMenuContext.h"
#include "window/menus/EditMenuFamily.h"
#include "window/PartOnSession.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

using MenusTestKit::EntryById;

namespace {

QJsonObject EditNode(const QString& kind, const QJsonObject& members = {}) {
  QJsonObject node = members;
  node.insert("kind", kind);
  return node;
}

QJsonObject EditSpec(const QJsonObject& solid) {
  return QJsonObject{{"units", "mm"}, {"solid", solid}};
}

// A part session that has answered, holding spec, with address chosen; nothing is
// sent to a child: the requests wait in the session's held list.
void HoldEditPart(MainWindow& w, const QJsonObject& spec, const QString& address) {
  w.session = new EngineSession(&w);
  w.partInHand.spec = spec;
  w.partInHand.lastAnswer = QJsonObject{{"spec", spec}};
  w.partInHand.nodeAddress = address;
}

// The last request the part session was asked, or an empty object.
QJsonObject EditLastAsked(const MainWindow& w) {
  return w.session && !w.session->held.isEmpty() ? w.session->held.last().first : QJsonObject();
}

// The model tree with these rows chosen, in this order.
void ChooseEditRows(OutlinerPanel* tree, const QStringList& addresses) {
  QVERIFY(tree);
  QList<ModelRow> rows;
  for (const QString& address : addresses) {
    ModelRow row;
    row.name = address;
    row.kind = "solid";
    row.address = address;
    rows << row;
  }
  tree->Draw(rows);
  tree->setSelectionMode(QAbstractItemView::MultiSelection);
  for (int i = 0; i < tree->topLevelItemCount(); ++i) tree->topLevelItem(i)->setSelected(true);
  QCOMPARE(tree->ChosenAddresses(), addresses);
}

const QJsonObject kEditBox = EditNode("box", {{"sizeMm", QJsonArray{10, 20, 30}}});
const QJsonObject kEditCylinder = EditNode("cylinder", {{"radiusMm", 4}});

// The deletions of one node or of the tree's chosen rows, and what each leaves.
void AddDeleteRows() {
  QTest::addColumn<QJsonObject>("solid");
  QTest::addColumn<QStringList>("chosen");  // one: the chosen node; more: the tree's rows
  QTest::addColumn<QJsonObject>("left");    // the solid loaded; empty when refused
  QTest::addColumn<QString>("said");        // the info line, or the refusal
  QTest::addColumn<QString>("title");

  const QJsonObject fillet = EditNode("fillet", {{"radiusMm", 2}, {"of", kEditBox}});
  const QJsonObject unionOf = EditNode("union", {{"a", kEditBox}, {"b", kEditCylinder}});
  QTest::newRow("feature at solid")
      << fillet << QStringList{"solid"} << kEditBox << "deleting  fillet at solid"
      << "Delete fillet";
  QTest::newRow("operand a") << unionOf << QStringList{"solid.a"} << kEditCylinder
                             << "deleting  box at solid.a"
                             << "Delete box";
  QTest::newRow("shape under a feature")
      << fillet << QStringList{"solid.of"} << QJsonObject()
      << "fillet at solid depends on this shape. Delete the fillet first." << QString();
  QTest::newRow("whole part") << kEditBox << QStringList{"solid"} << QJsonObject()
                              << "box at solid is the whole part and cannot be removed." << QString();
  QTest::newRow("no second shape") << EditNode("union", {{"a", kEditBox}}) << QStringList{"solid.a"}
                                   << QJsonObject()
                                   << "the union at solid has no second shape to stand in its place"
                                   << QString();
  QTest::newRow("not found") << kEditBox << QStringList{"solid.b"} << QJsonObject()
                             << "Feature solid.b not found." << QString();
  QTest::newRow("none chosen") << kEditBox << QStringList{""} << QJsonObject() << "Feature  not found."
                               << QString();

  // The chosen copy of two equal subtrees is the one deleted, never its twin.
  const QJsonObject twinFillets = EditNode("union", {{"a", fillet}, {"b", fillet}});
  QTest::newRow("twin in b") << twinFillets << QStringList{"solid.b"}
                             << EditNode("union", {{"a", fillet}, {"b", kEditBox}})
                             << "deleting  fillet at solid.b"
                             << "Delete fillet";
  const QJsonObject boxBesideItsFillet = EditNode("union", {{"a", kEditBox}, {"b", fillet}});
  QTest::newRow("twin under a feature")
      << boxBesideItsFillet << QStringList{"solid.b.of"} << QJsonObject()
      << "fillet at solid.b depends on this shape. Delete the fillet first." << QString();

  // Several rows: shallower first, each found where the earlier deletions moved it.
  const QJsonObject chain =
      EditNode("fillet", {{"of", EditNode("chamfer", {{"distanceMm", 1}, {"of", kEditBox}})}});
  QTest::newRow("feature chain") << chain << QStringList{"solid", "solid.of"} << kEditBox
                                 << "deleting  2 items"
                                 << "Delete 2 items";
  QTest::newRow("features under a union")
      << EditNode("union", {{"a", fillet}, {"b", EditNode("shell", {{"of", kEditCylinder}})}})
      << QStringList{"solid.b", "solid.a"} << EditNode("union", {{"a", kEditBox}, {"b", kEditCylinder}})
      << "deleting  2 items"
      << "Delete 2 items";
  // All or nothing, and rows of one depth keep their chosen order: the first operand
  // taken leaves the other as the whole part, which is then refused.
  QTest::newRow("both operands, a first")
      << unionOf << QStringList{"solid.a", "solid.b"} << QJsonObject()
      << "cylinder at solid is the whole part and cannot be removed." << QString();
  QTest::newRow("both operands, b first")
      << unionOf << QStringList{"solid.b", "solid.a"} << QJsonObject()
      << "box at solid is the whole part and cannot be removed." << QString();
  QTest::newRow("some rows gone") << unionOf << QStringList{"solid.a", "solid.c"} << kEditCylinder
                                  << "deleting  box at solid.a"
                                  << "Delete box";
  QTest::newRow("every row gone") << kEditBox << QStringList{"solid.a", "solid.b"} << QJsonObject()
                                  << "Select a node of the part first." << QString();
}

}  // namespace

class MainWindowMenusEditTest : public QObject {
  Q_OBJECT

 private slots:
  void Delete_data() { AddDeleteRows(); }
  void Delete() {
    QFETCH(QJsonObject, solid);
    QFETCH(QStringList, chosen);
    QFETCH(QJsonObject, left);
    QFETCH(QString, said);
    QFETCH(QString, title);
    MainWindow w;
    HoldEditPart(w, EditSpec(solid), chosen.first());
    if (chosen.size() > 1) ChooseEditRows(qobject_cast<OutlinerPanel*>(w.outliner), chosen);
    w.steps().handStepTitle.clear();
    QString why;
    const bool sent = w.editMenu().DeleteNode(why);
    QCOMPARE(sent, !left.isEmpty());
    if (sent) {
      QCOMPARE(EditLastAsked(w), (QJsonObject{{"op", "part.load"}, {"spec", EditSpec(left)}}));
      QCOMPARE(w.voice().infoLineSaid, said);
      QCOMPARE(why, QString());
    } else {
      QCOMPARE(why, said);
      QVERIFY(w.session->held.isEmpty());
    }
    QCOMPARE(w.steps().handStepTitle, title);
  }

  // Copy puts the node itself on the clipboard as compact JSON; Paste reads it back
  // and asks the session to add it; other clipboard texts are refused.
  void CopyAndPaste() {
    MainWindow w;
    HoldEditPart(w, EditSpec(EditNode("union", {{"a", kEditBox}, {"b", kEditCylinder}})), "solid.a");
    QString why;
    QVERIFY(w.editMenu().CopyNode(why));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(R"({"kind":"box","sizeMm":[10,20,30]})"));
    QCOMPARE(w.voice().infoLineSaid, QString("copied  box at solid.a"));
    QVERIFY(w.editMenu().PasteNode(why));
    QCOMPARE(EditLastAsked(w), (QJsonObject{{"op", "part.node"}, {"how", "add"}, {"node", kEditBox}}));
    // The spec is dropped until the session answers.
    QCOMPARE(w.partInHand.spec, QJsonObject());
    w.partInHand.spec = EditSpec(EditNode("union", {{"a", kEditBox}, {"b", kEditCylinder}}));

    w.partInHand.nodeAddress = "solid.c";
    QVERIFY(!w.editMenu().CopyNode(why));
    QCOMPARE(why, QString("Feature solid.c not found."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString(R"({"kind":"box","sizeMm":[10,20,30]})"));
    // Cut stops at a failed copy and deletes nothing.
    const qsizetype asked = w.session->held.size();
    SelectionModel::For(&w)->Apply(SelectionRef::TreeItem("solid.c"), SelectionModel::Pick::Replace);
    QAction* cut = EntryById(&w, "edit.cut");
    w.menus().NoteMenu(w.readouts().MenuNamed("Edit"));
    QVERIFY(cut->isEnabled());
    w.lastMessage.clear();
    cut->trigger();
    QCOMPARE(w.lastMessage, QString("Feature solid.c not found."));
    QCOMPARE(w.session->held.size(), asked);

    for (const QString& text :
         {QString("not json"), QString("[1,2]"), QString(R"({"kind":4})"), QString("{}")}) {
      QGuiApplication::clipboard()->setText(text);
      QVERIFY2(!w.editMenu().PasteNode(why), qPrintable(text));
      QCOMPARE(why, QString("Clipboard has no body."));
    }
    QCOMPARE(w.session->held.size(), asked);
    QGuiApplication::clipboard()->setText(R"({"kind":"sphere"})");
    w.session->alive = false;
    QVERIFY(!w.editMenu().PasteNode(why));
    QCOMPARE(why, QString("No editable part. Open a part or create a body."));
  }

  // The node commands' reasons, in their order, and Paste following the clipboard at
  // every opening of the menu.
  void NodeReasons() {
    MainWindow w;
    QMenu* edit = w.readouts().MenuNamed("Edit");
    QVERIFY(edit);
    const auto reasonOf = [&w, edit](const char* id) {
      w.menus().NoteMenu(edit);
      return EntryById(&w, id)->statusTip();
    };
    const QString noSession = "No editable part. Open a part or create a body.";
    QCOMPARE(reasonOf("edit.copy"), noSession);
    QCOMPARE(reasonOf("edit.paste"), noSession);
    QCOMPARE(reasonOf("edit.delete"), noSession);
    HoldEditPart(w, EditSpec(kEditBox), QString());
    QCOMPARE(reasonOf("edit.copy"), QString("no body is selected in the tree or the viewport"));
    QCOMPARE(reasonOf("edit.cut"), QString("no body is selected in the tree or the viewport"));
    w.partInHand.nodeAddress = "solid";
    w.partInHand.spec = QJsonObject();
    QCOMPARE(reasonOf("edit.copy"), QString("the part session is answering the last request"));
    w.partInHand.spec = EditSpec(kEditBox);
    // The part in hand names a node for Properties though the person chose nothing:
    // Cut, Copy and Delete wait for a choice, and their key and hand runs refuse too.
    for (const char* id : {"edit.cut", "edit.copy", "edit.delete"}) {
      QCOMPARE(reasonOf(id), QString("no body is selected in the tree or the viewport"));
      QVERIFY(!EntryById(&w, id)->isEnabled());
    }
    const qsizetype asked = w.session->held.size();
    w.lastMessage.clear();
    EntryById(&w, "edit.delete")->setEnabled(true);
    EntryById(&w, "edit.delete")->trigger();
    QCOMPARE(w.lastMessage, QString("no body is selected in the tree or the viewport"));
    QCOMPARE(w.session->held.size(), asked);
    SelectionModel::For(&w)->Apply(SelectionRef::TreeItem("solid"), SelectionModel::Pick::Replace);
    for (const char* id : {"edit.cut", "edit.copy", "edit.delete"}) {
      QCOMPARE(reasonOf(id), QString());
      QVERIFY(EntryById(&w, id)->isEnabled());
    }

    QGuiApplication::clipboard()->setText("plain words");
    QCOMPARE(reasonOf("edit.paste"), QString("the clipboard holds no body copied from a part"));
    QVERIFY(!EntryById(&w, "edit.paste")->isEnabled());
    QGuiApplication::clipboard()->setText(R"({"kind":"cone"})");
    QCOMPARE(reasonOf("edit.paste"), QString());
    QVERIFY(EntryById(&w, "edit.paste")->isEnabled());

    QAction* duplicate = EntryById(&w, "edit.duplicate");
    QVERIFY(!duplicate->isVisible());
    QVERIFY(!edit->actions().contains(duplicate));
    QCOMPARE(duplicate->statusTip(),
             QString("Not available: a part holds one solid, so use Copy and Paste or Linear Pattern."));
  }

  void ShortcutLists() {
    MainWindow w;
    const QList<QKeySequence> redo = EntryById(&w, "edit.redo")->shortcuts();
    for (const QKeySequence& key : {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")})
      QCOMPARE(redo.count(key), 1);
    QCOMPARE(redo.mid(0, QKeySequence::keyBindings(QKeySequence::Redo).size()),
             QKeySequence::keyBindings(QKeySequence::Redo));
    QCOMPARE(EntryById(&w, "edit.delete")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)}));
    QCOMPARE(EntryById(&w, "edit.undo")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
  }

  // Undo that finds nothing to undo says the reason as a warning (the refresh greys
  // the entry then; a shortcut pressed before it still runs).
  void UndoWithNothingWarns() {
    MainWindow w;
    QString expected;
    QVERIFY(!w.steps().UndoOne(expected));
    QAction* undo = EntryById(&w, "edit.undo");
    undo->setEnabled(true);
    w.lastMessage.clear();
    undo->trigger();
    QCOMPARE(w.lastMessage, expected);
    QVERIFY(w.voice().lastWarning);
  }

  void SelectNoneSaysNothingSelected() {
    MainWindow w;
    QMenu* edit = w.readouts().MenuNamed("Edit");
    w.menus().NoteMenu(edit);
    QCOMPARE(EntryById(&w, "edit.select-none")->statusTip(), QString("nothing is selected in the viewport"));
    QCOMPARE(EntryById(&w, "edit.select-all")->statusTip(), QString("No part with named faces is open."));
    w.editMenu().SelectNone();
    QCOMPARE(w.voice().infoLineSaid, QString("nothing selected"));
    QCOMPARE(w.viewport->SelectedPart(), -1);
  }

  // Whatever the status bar names as selected, Select None is offered for, and takes
  // away: faces picked in the viewport are a selection as a part is.
  void SelectNoneIsOfferedForPickedFaces_data() {
    QTest::addColumn<bool>("allFaces");
    QTest::addColumn<QString>("selected");
    QTest::newRow("every face") << true << "Selected  6 faces";
    QTest::newRow("one face") << false << "Selected  Face 1";
  }
  void SelectNoneIsOfferedForPickedFaces() {
    QFETCH(bool, allFaces);
    QFETCH(QString, selected);
    QTemporaryDir folder;
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.viewport->SelectPart(-1);
    w.viewport->SelectFaces(allFaces ? w.viewport->AllFaces() : QList<int>{1});
    w.RefreshStatus();
    QCOMPARE(w.voice().selectionLabel->text(), selected);
    QMenu* edit = w.readouts().MenuNamed("Edit");
    w.menus().NoteMenu(edit);
    QAction* none = EntryById(&w, "edit.select-none");
    QVERIFY2(none->isEnabled(), qPrintable(none->statusTip()));
    none->trigger();
    QVERIFY(w.viewport->PickedFaces().isEmpty());
    QCOMPARE(w.viewport->LitFace(), -1);
    w.RefreshStatus();
    QCOMPARE(w.voice().selectionLabel->text(), QStringLiteral("Selected  -"));
  }

  void EntriesInOrder() {
    MainWindow w;
    QStringList ids;
    for (QAction* action : w.readouts().MenuNamed("Edit")->actions())
      if (!action->menu()) ids << (action->isSeparator() ? "-" : KeskTest::HandIdOf(action));
    QCOMPARE(ids,
             (QStringList{"edit.undo", "edit.redo", "edit.what-this-window-did", "-", "edit.cut", "edit.copy",
                          "edit.paste", "edit.delete", "-", "edit.select-none", "edit.select-all",
                          "edit.invert-selection", "-", "edit.settings", "edit.command-settings"}));
  }
};

KESK_TEST(MainWindowMenusEditTest)

namespace {

// The Edit menu's context with no window behind it: a part in hand, a model tree, and
// the requests and sayings the family makes kept for the test to read.
class EditMenuFakeWindow final : public EditMenuContext {
 public:
  QMainWindow host;
  OutlinerPanel* tree = new OutlinerPanel(&host);
  PartOnSession part;
  QString held;
  QString stepTitle;
  QString infoLine;
  QList<QJsonObject> loaded;

  QMainWindow& Host() override { return host; }
  MenuBook& menus() override { qFatal("the node commands add no menu entries"); }
  SketchPanel* MenusSketchPanel() override { return nullptr; }
  void SayEngine(const QString&, bool) override {}
  void ShowOnInfoLine(const QString& text) override { infoLine = text; }
  ViewportWidget* Viewport() const override { return nullptr; }
  QTreeWidget* ModelTree() const override { return tree; }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return part; }
  QString& HeldNode() override { return held; }
  QString& HandStepTitle() override { return stepTitle; }
  void AskPartLoad(const QJsonObject& spec) override { loaded << spec; }
  void AskPartAdd(const QJsonObject&) override {}
  bool UndoOne(QString&) override { return false; }
  bool RedoOne(QString&) override { return false; }
  void KeepUndoRedo(QAction*, QAction*) override {}
  void RefreshEditMenu() override {}
  QString SelectionNamed() const override { return QString(); }
  void ForgetPickedEdges() override {}
  void ShowHistoryWindow() override {}
  void OpenPreferencesWindow() override {}
  void OpenSettingsWindow(const QString&, const QString&) override {}
};

}  // namespace

// The Edit menu's family on a context of its own, without the window: the same
// deletions as the window's, each answered by the spec it asks the part to load.
class EditMenuFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void Delete_data() { AddDeleteRows(); }
  void Delete() {
    QFETCH(QJsonObject, solid);
    QFETCH(QStringList, chosen);
    QFETCH(QJsonObject, left);
    QFETCH(QString, said);
    QFETCH(QString, title);
    EditMenuFakeWindow window;
    window.part.spec = EditSpec(solid);
    window.part.nodeAddress = chosen.first();
    if (chosen.size() > 1) ChooseEditRows(window.tree, chosen);
    EditMenuFamily edit(window);
    QString why;
    const bool sent = edit.DeleteNode(why);
    QCOMPARE(sent, !left.isEmpty());
    if (sent) {
      QCOMPARE(window.loaded, QList<QJsonObject>{EditSpec(left)});
      QCOMPARE(window.infoLine, said);
      QCOMPARE(why, QString());
    } else {
      QCOMPARE(why, said);
      QVERIFY(window.loaded.isEmpty());
    }
    QCOMPARE(window.stepTitle, title);
  }
};

KESK_TEST(EditMenuFamilyTest)
#include "MainWindowMenusEditTest.moc"

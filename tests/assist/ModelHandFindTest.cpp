#include "HandTestKit.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

using HandTestKit::Window;

namespace {

// The ids of the catalogue entries that begin with prefix, with where each sits.
QStringList HandFindIds(ModelHand& hand, const QString& prefix) {
  QStringList ids;
  for (const ModelHand::Found& entry : hand.Controls())
    if (entry.id.startsWith(prefix)) ids << entry.id + " @ " + entry.where;
  return ids;
}

}  // namespace

class ModelHandFindTest : public QObject {
  Q_OBJECT

 private slots:
  // Menu entries the window left unnamed are reached by the slugs of their menu path
  // and label; a menu that fills itself on opening is filled before the lookup.
  void MenuEntriesAreNamedByTheirPath() {
    Window w;
    QMenu* file = w.main.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."));
    file->addAction(QStringLiteral("Save && Close\u2026"));
    file->addSeparator();
    file->addAction(QStringLiteral("\u2014"));
    QMenu* exportAs = file->addMenu(QStringLiteral("Export &As"));
    exportAs->addAction(QStringLiteral("STEP File..."));
    QAction* build = file->addAction(QStringLiteral("Build"));
    HandId(build, QStringLiteral("file.build-part"));
    QMenu* recent = file->addMenu(QStringLiteral("Recent"));
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent] {
      recent->clear();
      recent->addAction(QStringLiteral("plate.keskproj.json"));
    });
    // The entries the menu makes when it opens are there only once it was prepared.
    QCOMPARE(HandFindIds(*w.hand, "file.recent."), QStringList());
    w.hand->OpenMenus();
    QCOMPARE(HandFindIds(*w.hand, "file."),
             (QStringList{"file.open @ File", "file.save-close @ File", "file. @ File",
                          "file.export-as.step-file @ File > Export As", "file.build-part @ File",
                          "file.recent.plate-keskproj-json @ File > Recent"}));
    ModelHand::Found picked;
    QJsonObject reply;
    QVERIFY(w.hand->Pick("file.export-as.step-file", picked, reply));
    QCOMPARE(picked.what.data(), static_cast<QObject*>(exportAs->actions().first()));
  }

  // The catalogue is built once while nothing changes, and again after a hand id
  // changes, an action comes, or a window shows.
  void TheCatalogueIsKeptUntilSomethingChanges() {
    Window w;
    const QList<ModelHand::Found> first = w.hand->Controls();
    QCOMPARE(w.hand->Controls().constData(), first.constData());
    HandId(w.poke, QStringLiteral("test.poke-again"));
    const QList<ModelHand::Found> renamed = w.hand->Controls();
    QVERIFY(renamed.constData() != first.constData());
    QCOMPARE(w.hand->Controls().constData(), renamed.constData());
    w.poke->addAction(new QAction(w.poke));
    const QList<ModelHand::Found> added = w.hand->Controls();
    QVERIFY(added.constData() != renamed.constData());
    QWidget other;
    other.show();
    QVERIFY(w.hand->Controls().constData() != added.constData());
    // A menu that makes its entries anew each time it is prepared makes every lookup
    // build the catalogue again.
    QMenu* recent = w.main.menuBar()->addMenu(QStringLiteral("Recent"));
    QObject::connect(recent, &QMenu::aboutToShow, recent, [recent] {
      recent->clear();
      recent->addAction(QStringLiteral("plate"));
    });
    w.hand->OpenMenus();
    const QList<ModelHand::Found> before = w.hand->Controls();
    w.hand->OpenMenus();
    QVERIFY(w.hand->Controls().constData() != before.constData());
  }

  // A dialog's unnamed buttons take their text, its fields their object name or their
  // place among the dialog's fields; a spin box's own editor is never named.
  void DialogControlsAreNamed() {
    Window w;
    QDialog form(&w.main);
    form.setWindowTitle(QStringLiteral("New plate"));
    auto* layout = new QVBoxLayout(&form);
    auto* widthEdit = new QLineEdit(&form);
    widthEdit->setObjectName(QStringLiteral("widthEdit"));
    auto* heightEdit = new QLineEdit(&form);
    heightEdit->setObjectName(QStringLiteral("Height Edit"));
    auto* third = new QLineEdit(&form);
    auto* count = new QSpinBox(&form);
    auto* hidden = new QLineEdit(&form);
    auto* apply = new QPushButton(QStringLiteral("Apply &Now"), &form);
    auto* kept = new QPushButton(QStringLiteral("Kept"), &form);
    HandId(kept, QStringLiteral("plate.kept"));
    for (QWidget* control : std::initializer_list<QWidget*>{widthEdit, heightEdit, third, count, hidden, apply, kept})
      layout->addWidget(control);
    hidden->hide();
    form.show();
    w.hand->Controls();
    QCOMPARE(KeskTest::HandIdOf(widthEdit), QStringLiteral("dialog.widthedit"));
    QCOMPARE(KeskTest::HandIdOf(heightEdit), QStringLiteral("dialog.height-edit"));
    QCOMPARE(KeskTest::HandIdOf(third), QStringLiteral("dialog.field-3"));
    QCOMPARE(KeskTest::HandIdOf(count), QStringLiteral("dialog.field-4"));
    QCOMPARE(KeskTest::HandIdOf(count->findChild<QLineEdit*>()), QString());
    QCOMPARE(KeskTest::HandIdOf(hidden), QString());
    QCOMPARE(KeskTest::HandIdOf(apply), QStringLiteral("dialog.apply-now"));
    QCOMPARE(KeskTest::HandIdOf(kept), QStringLiteral("plate.kept"));
    // Naming the dialog's controls does not make the catalogue stale at once.
    const QList<ModelHand::Found> built = w.hand->Controls();
    QCOMPARE(w.hand->Controls().constData(), built.constData());
  }

  // How a name resolves, or why it does not.
  void ANameMeansOneControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picked");  // the object name of the control picked
    QTest::addColumn<QString>("refused");
    QTest::newRow("by id") << "x.go" << "shownGo" << "";
    QTest::newRow("hidden id, shown alias") << "x.alias" << "aliased" << "";
    QTest::newRow("two shown") << "x.twice" << ""
                               << "2 controls on screen are named x.twice, so which one is meant is not known";
    QTest::newRow("one action in two menus") << "x.shared" << "" << "";
    QTest::newRow("only hidden") << "x.away" << "" << "needs  it on screen, and it is put away";
    QTest::newRow("greyed, panel tip") << "x.greyed" << "" << "the plate is still being read";
    QTest::newRow("refused by the window") << "x.refusing" << "" << "a person signs this";
    QTest::newRow("the person's pick") << "goal.pick.2" << "" << "Only you can pick. A model can read the ranking.";
    QTest::newRow("nothing") << "x.none" << ""
                             << "no control in this window is named x.none now; {\"op\":\"list\"} says which are";
  }
  void ANameMeansOneControl() {
    QFETCH(QString, name);
    QFETCH(QString, picked);
    QFETCH(QString, refused);
    Window w;
    const auto named = [&w](const QString& object, const QString& id, QWidget* parent = nullptr) {
      auto* button = new QPushButton(object, parent ? parent : w.page);
      button->setObjectName(object);
      if (!parent) w.page->layout()->addWidget(button);
      button->show();
      HandId(button, id);
      return button;
    };
    named("shownGo", "x.go");
    named("hiddenAlias", "x.alias")->hide();
    named("aliased", "x.aliased")->setProperty("handAlias", QStringList{"x.other", "x.alias"});
    named("twiceA", "x.twice");
    named("twiceB", "x.twice");
    named("away", "x.away")->hide();
    auto* panel = new QWidget(w.page);
    panel->setToolTip(QStringLiteral("the plate is still being read"));
    w.page->layout()->addWidget(panel);
    panel->show();
    named("greyed", "x.greyed", panel)->setEnabled(false);
    named("refusing", "x.refusing")->setProperty("handRefuse", QStringLiteral("a person signs this"));
    auto* shared = new QAction(QStringLiteral("Shared"), &w.main);
    HandId(shared, QStringLiteral("x.shared"));
    w.main.menuBar()->addMenu(QStringLiteral("One"))->addAction(shared);
    w.main.menuBar()->addMenu(QStringLiteral("Two"))->addAction(shared);

    ModelHand::Found found;
    QJsonObject reply;
    const bool ok = w.hand->Pick(name, found, reply);
    QCOMPARE(reply.value("refused").toString(), refused);
    QCOMPARE(ok, refused.isEmpty());
    if (!picked.isEmpty()) QCOMPARE(found.what->objectName(), picked);
    if (name == QLatin1String("x.shared")) QCOMPARE(found.what.data(), static_cast<QObject*>(shared));
    if (!ok) QCOMPARE(reply.value("id").toString(), name);
    if (name == QLatin1String("x.greyed")) {
      QCOMPARE(reply.value("state").toObject().value("enabled").toBool(true), false);
      QCOMPARE(reply.value("state").toObject().value("label").toString(), QStringLiteral("greyed"));
    }
  }

  // A control that goes while the hand looks for it is refused with a sentence that says
  // so; one of the same name still there is found instead. The window names these
  // buttons through their property alone, as it names some of its own, so their going
  // leaves the catalogue as it was.
  void AControlThatGoesDuringThePick() {
    Window w;
    auto* going = new QPushButton(QStringLiteral("Recover"), w.page);
    w.page->layout()->addWidget(going);
    going->setProperty("handId", QStringLiteral("x.recover"));
    auto* stays = new QPushButton(QStringLiteral("Discard"), w.page);
    w.page->layout()->addWidget(stays);
    stays->setProperty("handId", QStringLiteral("x.discard"));
    auto* goingToo = new QPushButton(QStringLiteral("Discard"), w.page);
    w.page->layout()->addWidget(goingToo);
    goingToo->setProperty("handId", QStringLiteral("x.discard"));
    // A menu that lets the event loop run while it fills itself, as one that waits on
    // another program would.
    QMenu* tools = w.main.menuBar()->addMenu(QStringLiteral("Tools"));
    QObject::connect(tools, &QMenu::aboutToShow, tools, [] { QCoreApplication::processEvents(); });
    // What the window still had to do on its way up is done before the catalogue is built.
    QCoreApplication::processEvents();
    QCOMPARE(HandFindIds(*w.hand, "x."),
             (QStringList{"x.recover @ window", "x.discard @ window", "x.discard @ window"}));

    ModelHand::Found found;
    QJsonObject reply;
    QTimer::singleShot(0, going, [going] { delete going; });
    QVERIFY(!w.hand->Pick("x.recover", found, reply));
    QCOMPARE(reply, (QJsonObject{{"ok", false},
                                 {"id", "x.recover"},
                                 {"refused", "x.recover went away while it was looked for"},
                                 {"said", w.Said()}}));
    QVERIFY(!found.what);

    QTimer::singleShot(0, goingToo, [goingToo] { delete goingToo; });
    QVERIFY2(w.hand->Pick("x.discard", found, reply), qPrintable(reply.value("refused").toString()));
    QCOMPARE(found.what.data(), static_cast<QObject*>(stays));
  }

  // An open context menu lists its unnamed entries as context entries; a submenu's
  // entries come only once the submenu itself is open.
  void AnOpenContextMenu() {
    Window w;
    QMenu context(w.page);
    context.addAction(QStringLiteral("Copy &Path"));
    QMenu* more = context.addMenu(QStringLiteral("More"));
    more->addAction(QStringLiteral("Deeper"));
    QCOMPARE(HandFindIds(*w.hand, "context."), QStringList());
    context.popup(w.page->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(context.isVisible());
    QCOMPARE(HandFindIds(*w.hand, "context."), QStringList{"context.copy-path @ context menu"});
    const QList<QPair<QObject*, QString>> named = w.hand->Named();
    QVERIFY(std::any_of(named.cbegin(), named.cend(), [&context](const QPair<QObject*, QString>& pair) {
      return pair.first == context.actions().first() && pair.second == QLatin1String("context.copy-path");
    }));
    context.hide();
  }
};

KESK_TEST(ModelHandFindTest)
#include "ModelHandFindTest.moc"

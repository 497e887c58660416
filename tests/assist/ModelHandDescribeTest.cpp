/*
 * Checks the JSON that ModelHand::Describe gives for a control: kind, label and state, and what it
 * adds for some kinds, such as rows, items, ranges or spaces. Real controls are built on a shown
 * panel or in the kit's window, wrapped in a ModelHand::Found and described at once, without an
 * event loop in between. Where a whole object is compared, an added or lost key fails the test
 * just as a changed value does. RowNamed, NoSuchRow and the registry of pointers are checked
 * beside it on the same controls.
 */
#include "HandTestKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A control of its own on a shown panel; the description of it as the catalogue has it.
struct HandDescribePanel {
  // Owns the controls given to Add and deletes them with itself. A test may still delete one
  // earlier, since Qt then takes it out of its parent.
  QWidget panel;
  HandDescribePanel() {
    new QVBoxLayout(&panel);
    panel.resize(300, 400);
    panel.show();
  }
  template <typename Control>
  Control* Add(Control* control, const QString& name = QString()) {
    control->setParent(&panel);
    control->setObjectName(name);
    panel.layout()->addWidget(control);
    // setParent hides a widget, so it has to be shown again here; otherwise its description would
    // say it is not shown.
    control->show();
    return control;
  }
  // The id is whatever KeskTest::HandIdOf finds, which is empty for the controls compared whole
  // below; the place is fixed.
  static QJsonObject Of(QObject* control) {
    return ModelHand::Describe(ModelHand::Found{control, KeskTest::HandIdOf(control), QStringLiteral("window")});
  }
};

}  // namespace

class ModelHandDescribeTest : public QObject {
  Q_OBJECT

 private slots:
  // Why a greyed control is greyed: its own reason, else the nearest tooltip up to its
  // window, else a sentence saying it gives none; a hidden one without a reason says
  // nothing.
  void WhyAControlIsGreyed_data() {
    QTest::addColumn<QString>("handWhy");
    QTest::addColumn<QString>("panelTip");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QJsonValue>("why");
    // Both reasons are present, and the control's own wins.
    QTest::newRow("its reason") << "needs a part" << "the panel" << false << QJsonValue("needs a part");
    QTest::newRow("the panel's tip") << "" << "the panel" << false << QJsonValue("the panel");
    QTest::newRow("none") << "" << "" << false << QJsonValue("greyed, and it carries no reason");
    // Undefined is what QJsonObject::value returns for a key that is not there, so this row asks
    // for no why at all, not for an empty one.
    QTest::newRow("hidden, none") << "" << "" << true << QJsonValue(QJsonValue::Undefined);
  }
  void WhyAControlIsGreyed() {
    QFETCH(QString, handWhy);
    QFETCH(QString, panelTip);
    QFETCH(bool, hidden);
    QFETCH(QJsonValue, why);
    HandDescribePanel p;
    p.panel.setToolTip(panelTip);
    auto* button = p.Add(new QPushButton(QStringLiteral("&Build")));
    button->setEnabled(false);
    // Set only when the row has a reason, so the other rows test a button without the property,
    // not one with an empty string.
    if (!handWhy.isEmpty()) button->setProperty("handWhy", handWhy);
    if (hidden) button->hide();
    const QJsonObject d = HandDescribePanel::Of(button);
    QCOMPARE(d.value("why"), why);
    // The default of true makes a missing enabled key fail here, where a plain toBool would read
    // it as false and pass.
    QCOMPARE(d.value("enabled").toBool(true), false);
    QCOMPARE(d.value("shown").toBool(), !hidden);
    QCOMPARE(d.value("label").toString(), QStringLiteral("Build"));
    QCOMPARE(d.value("kind").toString(), QStringLiteral("button"));
  }

  // Menu items: their label, check state and shortcut; a tooltip that is only the
  // toolkit's default is no reason.
  void MenuItems() {
    HandTestKit::Window w;
    QMenu* menu = w.main.menuBar()->addMenu(QStringLiteral("View"));
    // The label drops the mnemonic mark but keeps the dots. With no tooltip set, QAction::toolTip
    // makes one from the text without either, "Show Grid", so it is not empty and must be
    // recognised as no reason.
    QAction* grid = menu->addAction(QStringLiteral("Show &Grid..."));
    grid->setCheckable(true);
    grid->setChecked(true);
    grid->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    grid->setEnabled(false);
    QAction* told = menu->addAction(QStringLiteral("Told"));
    told->setToolTip(QStringLiteral("no grid without a part"));
    told->setEnabled(false);
    // Has a parent but was put in no menu, which is why it is expected as not shown.
    QAction* nowhere = new QAction(QStringLiteral("Nowhere"), &w.main);
    const auto of = [](QAction* action) { return ModelHand::Describe(ModelHand::Found{action, "v", "View"}); };
    // The shortcut is expected in NativeText, whose spelling differs between platforms, so it is
    // computed here and not written out.
    QCOMPARE(of(grid), (QJsonObject{{"id", "v"}, {"where", "View"}, {"kind", "menu item"}, {"label", "Show Grid..."},
                                    {"shown", true}, {"checked", true},
                                    {"keys", QKeySequence(QStringLiteral("Ctrl+G")).toString(QKeySequence::NativeText)},
                                    {"enabled", false}, {"why", "greyed, and it carries no reason"}}));
    QCOMPARE(of(told).value("why").toString(), QStringLiteral("no grid without a part"));
    QCOMPARE(of(nowhere).value("shown").toBool(), false);
  }

  // Rows: a tree lists its first 40 rows depth first, collapsed children included; a
  // table lists none.
  void RowsOfViews() {
    HandDescribePanel p;
    auto* tree = p.Add(new QTreeWidget, QStringLiteral("Tree"));
    // Makes 25 parts with 3 features each, 100 rows in all, well past the limit of 40.
    for (int i = 0; i < 25; ++i) {
      auto* item = new QTreeWidgetItem(tree, QStringList{QStringLiteral("part %1").arg(i)});
      for (int j = 0; j < 3; ++j) new QTreeWidgetItem(item, QStringList{QStringLiteral("feature %1.%2").arg(i).arg(j)});
    }
    const QJsonObject d = HandDescribePanel::Of(tree);
    const QJsonArray rows = d.value("rows").toArray();
    QCOMPARE(rows.size(), 40);
    QCOMPARE(rows.at(0).toString(), QStringLiteral("part 0"));
    QCOMPARE(rows.at(1).toString(), QStringLiteral("feature 0.0"));
    // Each part takes four rows, itself and its features. Row 39 is 9 * 4 + 3, the third feature
    // of part 9, so the limit can cut the list anywhere in the tree.
    QCOMPARE(rows.at(39).toString(), QStringLiteral("feature 9.2"));
    QCOMPARE(d.value("press").toString(), QStringLiteral("a double click on the row named by \"row\""));
    QCOMPARE(d.value("label").toString(), QStringLiteral("Tree"));
    auto* table = p.Add(new QTableView, QStringLiteral("Table"));
    QStandardItemModel model(3, 2);
    table->setModel(&model);
    QCOMPARE(HandDescribePanel::Of(table).value("rows").toArray(), QJsonArray());

    // A row named twice is reached as the second, and its collapsed parent opens.
    new QTreeWidgetItem(tree->topLevelItem(7), QStringList{QStringLiteral("feature 3.1")});
    // The third argument counts matches from zero, depth first: 0 is the row under part 3, and 1
    // is the one just added under part 7. Only the parent of the match returned is opened, so part
    // 3, which was passed over, stays collapsed.
    const QModelIndex second = ModelHand::RowNamed(tree, QStringLiteral("feature 3.1"), 1, 0);
    QVERIFY(second.isValid());
    QCOMPARE(second.parent().data().toString(), QStringLiteral("part 7"));
    QVERIFY(tree->topLevelItem(7)->isExpanded());
    QVERIFY(!tree->topLevelItem(3)->isExpanded());
    // There are two matches, so 2 is past the last one and gives an invalid index.
    QVERIFY(!ModelHand::RowNamed(tree, QStringLiteral("feature 3.1"), 2, 0).isValid());
    const QString prefix = QStringLiteral("needs  a row, one of: ");
    QVERIFY(ModelHand::NoSuchRow(tree).startsWith(prefix + QStringLiteral("part 0, feature 0.0, ")));
    // The refusal names 20 rows at most, fewer than the 40 of a description. No row name contains
    // a comma, so splitting counts them correctly.
    QCOMPARE(ModelHand::NoSuchRow(tree).mid(prefix.size()).split(QStringLiteral(", ")).size(), 20);
  }

  // Fields say what they hold, except a password field, whose text is the person's.
  void Fields() {
    HandDescribePanel p;
    auto* name = p.Add(new QLineEdit(QStringLiteral("bracket")), QStringLiteral("name"));
    // The placeholder is preferred to the object name as the label: this field is "Part name",
    // while the key field, which has no placeholder, is labelled "key".
    name->setPlaceholderText(QStringLiteral("Part name"));
    auto* key = p.Add(new QLineEdit(QStringLiteral("sk-secret-123")), QStringLiteral("key"));
    key->setEchoMode(QLineEdit::Password);
    auto* combo = p.Add(new QComboBox, QStringLiteral("material"));
    combo->addItems({QStringLiteral("Steel"), QStringLiteral("Oak")});
    auto* choices = p.Add(new QComboBox, QStringLiteral("choices"));
    auto* model = new QStandardItemModel(choices);
    model->appendRow(new QStandardItem(QStringLiteral("Steel")));
    auto* oak = new QStandardItem(QStringLiteral("Oak"));
    // A disabled item of the model is what appears in greyedItems, with its tooltip as the reason.
    oak->setEnabled(false);
    oak->setToolTip(QStringLiteral("Oak is not structural"));
    model->appendRow(oak);
    choices->setModel(model);
    auto* depth = p.Add(new QDoubleSpinBox, QStringLiteral("depth"));
    depth->setRange(0.5, 20);
    depth->setValue(2.25);
    // The value is told as the text shown, suffix included, "2.25 mm", while from and to are plain
    // numbers.
    depth->setSuffix(QStringLiteral(" mm"));
    auto* slider = p.Add(new QSlider, QStringLiteral("quality"));
    slider->setRange(0, 10);
    slider->setValue(7);
    // Longer than a description carries: of these 1000 characters the first 400 are told.
    auto* notes = p.Add(new QPlainTextEdit(QString(1000, QLatin1Char('n'))), QStringLiteral("notes"));

    QCOMPARE(HandDescribePanel::Of(name), (QJsonObject{{"id", ""}, {"where", "window"}, {"kind", "field"},
                                                       {"label", "Part name"}, {"value", "bracket"}, {"shown", true},
                                                       {"enabled", true},
                                                       {"press", "Return, after \"text\" if one is given"}}));
    const QJsonObject secret = HandDescribePanel::Of(key);
    QVERIFY(!secret.contains("value"));
    // Searches the whole description, so the text may not turn up under some other key either.
    QVERIFY(!QJsonDocument(secret).toJson().contains("sk-secret"));
    QCOMPARE(secret.value("label").toString(), QStringLiteral("key"));
    QCOMPARE(HandDescribePanel::Of(combo).value("items").toArray(), (QJsonArray{"Steel", "Oak"}));
    // The key is left out when no item is greyed, instead of holding an empty list.
    QVERIFY(!HandDescribePanel::Of(combo).contains("greyedItems"));
    QCOMPARE(HandDescribePanel::Of(choices).value("greyedItems").toArray(),
             (QJsonArray{QJsonObject{{"item", "Oak"}, {"why", "Oak is not structural"}}}));
    const QJsonObject spin = HandDescribePanel::Of(depth);
    QCOMPARE(spin.value("value").toString(), QStringLiteral("2.25 mm"));
    QCOMPARE(spin.value("from").toDouble(), 0.5);
    QCOMPARE(spin.value("to").toDouble(), 20.0);
    const QJsonObject slid = HandDescribePanel::Of(slider);
    // A slider's value is a JSON number, unlike the spin box's text; toInt would turn a string
    // into 0.
    QCOMPARE((QList<int>{slid.value("value").toInt(), slid.value("from").toInt(), slid.value("to").toInt()}),
             (QList<int>{7, 0, 10}));
    QCOMPARE(HandDescribePanel::Of(notes).value("value").toString(), QString(400, QLatin1Char('n')));
  }

  // Buttons that check say their state; other widgets are named by their object name
  // only; a destroyed control leaves its id and place alone.
  void OtherKinds() {
    HandDescribePanel p;
    auto* box = p.Add(new QCheckBox(QStringLiteral("&Mirror")));
    box->setChecked(true);
    QCOMPARE(HandDescribePanel::Of(box).value("checked").toBool(), true);
    auto* tabs = p.Add(new QTabBar, QStringLiteral("Tabs"));
    tabs->addTab(QStringLiteral("One"));
    auto* rich = p.Add(new QTextEdit(QStringLiteral("answer")), QStringLiteral("Answer"));
    // The list type is written out because the two pointers have different types, from which none
    // could be deduced. Both widgets have content, "One" and "answer", and none of it may be told.
    for (QWidget* widget : std::initializer_list<QWidget*>{tabs, rich}) {
      const QJsonObject d = HandDescribePanel::Of(widget);
      QCOMPARE(d.value("kind").toString(), QStringLiteral("widget"));
      QCOMPARE(d.value("label").toString(), widget->objectName());
      QVERIFY(!d.contains("value") && !d.contains("rows"));
    }
    auto* gone = new QPushButton;
    // Made while the button is alive and described after its deletion, so Describe has to notice
    // that the control is gone before it reads anything from it.
    const ModelHand::Found entry{gone, QStringLiteral("x.gone"), QStringLiteral("window")};
    delete gone;
    QCOMPARE(ModelHand::Describe(entry), (QJsonObject{{"id", "x.gone"}, {"where", "window"}}));
    // Neither a widget nor an action: it gets no kind, label or shown, and counts as enabled.
    QObject plain;
    QCOMPARE(ModelHand::Describe(ModelHand::Found{&plain, "x.object", "window"}),
             (QJsonObject{{"id", "x.object"}, {"where", "window"}, {"enabled", true}}));
  }

  // A registered surface lists its named points; a destroyed one leaves the registry,
  // and a new widget where it was starts afresh.
  void Surfaces() {
    HandDescribePanel p;
    auto* view = p.Add(new QWidget, QStringLiteral("View"));
    // Fixed, because the size is part of the description and the layout would otherwise decide it.
    view->setFixedSize(120, 80);
    // Registers two named points. The description puts "at" before them, and a surface that names
    // none, like the tabs below, still offers "at".
    HandPointerOn(view, HandPointer{[](const QString&, const QJsonArray&, QPointF&, QString&) { return true; },
                                    {QStringLiteral("ground"), QStringLiteral("sketch")}, {}});
    QCOMPARE(HandDescribePanel::Of(view),
             (QJsonObject{{"id", ""}, {"where", "window"}, {"kind", "surface"}, {"label", "View"}, {"shown", true},
                          {"enabled", true}, {"spaces", QJsonArray{"at", "ground", "sketch"}},
                          {"size", QJsonArray{120, 80}}}));
    auto* tabs = p.Add(new QWidget, QStringLiteral("Tabs"));
    HandPointerOn(tabs, HandPointer{{}, {}, [] { return QJsonObject{{"tabs", QJsonArray{"Home"}}}; }});
    QCOMPARE(HandDescribePanel::Of(tabs).value("spaces").toArray(), QJsonArray{"at"});
    // Kept only as a key to look up; it must not be dereferenced once the view is deleted.
    const QWidget* was = view;
    delete view;
    QVERIFY(!ModelHand::Pointers().contains(was));
    // Deleting one surface leaves the entries of the others in place.
    QVERIFY(ModelHand::Pointers().contains(tabs));
  }
};

KESK_TEST(ModelHandDescribeTest)
#include "ModelHandDescribeTest.moc"

/*
 * Drives a real SettingsTree window and checks what it shows, what it stores and which command
 * line it builds. The usual path is to put values into the store, make a window, show a section,
 * act on an editor found by its row key, and then read the labels and the store again. The store,
 * the program folder, the preferences and the picker are shared by the whole program, so init
 * resets the first two and the developer tools, and tests that change something else have to put
 * it back. Because a window reads stored values as it opens a page, values must be stored before
 * the page is shown.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "SettingsTreeTestKit.h"
#include "assist/ModelsPage.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "render/RenderServerPage.h"
#include "settings/SettingsTree.h"
#include "common/Navigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// The window's one command settings file.
QSettings& SettingsTreeStore();

namespace {

// Clears all keys, those of other owners too, and writes the empty state out at once so that
// nothing pending is left over from the test before.
void SettingsWipeStore() {
  SettingsTreeStore().clear();
  SettingsTreeStore().sync();
}

// An editor carries its row's key as its object name. Just the current page is searched, so the
// section has to be shown first, and a pointer should be fetched again after anything that may
// build the page anew.
QWidget* SettingsRowEditor(const SettingsTree& window, const QString& key) {
  return window.page ? window.page->findChild<QWidget*>(key) : nullptr;
}

// The labels of the page's lines that are not hidden, each the first label of its line.
QStringList SettingsShownLines(const SettingsTree& window) {
  // isHidden asks whether a line was hidden on purpose. isVisible would be false for all lines
  // here, as most tests never show the window itself.
  QStringList shown;
  for (QWidget* line : window.rowWidgets) {
    if (line->isHidden()) continue;
    QString name;
    // The caption of a line is known by its maximum width of 192; other labels on the line, such
    // as a note, are passed over. Changing the width of the caption column breaks this helper.
    for (QLabel* label : line->findChildren<QLabel*>())
      if (name.isEmpty() && label->maximumWidth() == 192) name = label->text();
    shown << name;
  }
  return shown;
}

// The facts of a page as "label=value", flagged ones marked with "!".
QStringList SettingsFacts(const SettingsTree& window) {
  // A fact is a line with exactly two labels, the name and the value; lines with any other number
  // of labels are skipped. Whether a value is flagged is read from the grey in its style sheet, as
  // there is no field to ask.
  QStringList facts;
  for (QWidget* line : window.rowWidgets) {
    const QList<QLabel*> labels = line->findChildren<QLabel*>();
    if (labels.size() != 2) continue;
    const bool flagged = labels[1]->styleSheet().contains(QLatin1String("#8a8f98"));
    facts << QStringLiteral("%1=%2%3").arg(labels[0]->text(), flagged ? QStringLiteral("!") : QString(), labels[1]->text());
  }
  return facts;
}

// The id of a section sits in the item's user data, while the text may have "(read only)" after
// the title. The result is null when no item has the id.
QTreeWidgetItem* SettingsLeaf(const SettingsTree& window, const QString& id) {
  for (QTreeWidgetItemIterator it(window.tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toString() == id) return *it;
  return nullptr;
}

}  // namespace

// The member noEngine is an empty folder. Making it the program folder lets a test see the window
// as it is when no Kesk command line stands beside it.
class SettingsTreeTest : public QObject {
  Q_OBJECT

  QTemporaryDir noEngine;

 private slots:
  // Qt Test calls this before each test and before each data row of a test. The folder is set
  // again because some tests point it at noEngine, and the store is emptied before a window can
  // read it.
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    SettingsWipeStore();
    Preferences::The()->SetDeveloperTools(false);
  }

  // A first start shows the Build page; showing stores no argument, typing does. The
  // example is only the box's hint: no file of the project, it is never the argument.
  void FirstStart() {
    SettingsTree window(nullptr);
    QCOMPARE(window.currentId, QStringLiteral("cad.build"));
    QCOMPARE(window.titleLabel->text(), QStringLiteral("Project > Part > Build"));
    QCOMPARE(window.tree->currentItem()->text(0), QStringLiteral("Build"));
    // The argument box is empty and the example is just its placeholder, so the command has no
    // file, Run is off and the answer line says what is lacking.
    QCOMPARE(window.subjectBox->text(), QString());
    QCOMPARE(window.subjectBox->placeholderText(), QStringLiteral("Content/Assembly/arm.json"));
    QVERIFY(!SettingsTreeStore().contains(QStringLiteral("cad.build/#subject")));
    // Showing a page does write one thing, the section in hand, under a key that belongs to no
    // section. The next window starts from it.
    QCOMPARE(SettingsTreeStore().value(QStringLiteral("shell/settingsSection")).toString(), QStringLiteral("cad.build"));
    QCOMPARE(window.commandLabel->text(), QStringLiteral("kesk cad build"));
    QVERIFY(!window.runButton->isEnabled());
    QCOMPARE(window.answerLabel->text(), QStringLiteral("No part spec: choose one"));
    // The page has one widget for each of the section's rows, the same 4 that the table test
    // expects of cad.build.
    QCOMPARE(window.rowWidgets.size(), 4);
    QVERIFY(!SettingsTreeStore().contains(QStringLiteral("cad.build/out")));
    // setText is enough to store the argument and to rebuild the command line; no key press or
    // loss of focus is needed. The argument is kept under #subject beside the section's row keys.
    window.subjectBox->setText(QStringLiteral("plate.json"));
    QCOMPARE(SettingsTreeStore().value(QStringLiteral("cad.build/#subject")).toString(), QStringLiteral("plate.json"));
    QCOMPARE(window.commandLabel->text(), QStringLiteral("kesk cad build plate.json"));

    // A group or an area chosen in the tree leaves the page as it was.
    QWidget* page = window.page;
    // The first item is the group Project and its first child the area Part. Neither stands for a
    // section, and comparing the page's pointer shows that the page was not even built again.
    window.tree->setCurrentItem(window.tree->topLevelItem(0));
    window.tree->setCurrentItem(window.tree->topLevelItem(0)->child(0));
    QCOMPARE(window.currentId, QStringLiteral("cad.build"));
    QCOMPARE(window.page, page);
    // The section in hand survives into the next window.
    window.ShowSection(QStringLiteral("cad.measure"));
    // The first window is still open at this point, so the section comes from the store and does
    // not depend on a window being closed.
    SettingsTree next(nullptr);
    QCOMPARE(next.currentId, QStringLiteral("cad.measure"));
  }

  void TreeOrderAndReadOnlyLeaves() {
    SettingsTree window(nullptr);
    QStringList groups;
    for (int i = 0; i < window.tree->topLevelItemCount(); ++i) groups << window.tree->topLevelItem(i)->text(0);
    QCOMPARE(groups, (QStringList{"Project", "Kesk"}));
    QCOMPARE(window.tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Part"));
    QCOMPARE(window.tree->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("Build"));
    QStringList readOnly;
    for (QTreeWidgetItemIterator it(window.tree); *it; ++it) {
      if (!(*it)->text(0).endsWith(QLatin1String("  (read only)"))) continue;
      // The ending is two spaces and eleven characters, so cutting 13 leaves the bare title.
      readOnly << (*it)->text(0).chopped(13);
      QCOMPARE((*it)->foreground(0).color(), QColor(0x80, 0x80, 0x80));
      QVERIFY((*it)->toolTip(0).startsWith(QLatin1String("nothing on this page is set from here: ")));
    }
    // Just these seven have to be among the read-only leaves; others may be. The list holds both
    // engine pages and pages whose work is done by other commands.
    for (const char* title : {"FreeCAD", "gmsh", "CalculiX", "MuJoCo", "ffmpeg", "Kernel Measurement", "Timelapse"})
      QVERIFY2(readOnly.contains(QLatin1String(title)), title);
    QCOMPARE(SettingsLeaf(window, QStringLiteral("cad.build"))->text(0), QStringLiteral("Build"));
  }

  // One window, brought back at another section with another find text.
  void OpenWindowTwice() {
    // OpenWindow gives back the outer window, and the SettingsTree is found inside it.
    QWidget* first = SettingsTree::OpenWindow(nullptr, QStringLiteral("cad.stress"), QStringLiteral("algorithm"));
    auto* settings = first->findChild<SettingsTree*>();
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(settings->currentId, QStringLiteral("cad.stress"));
    const QStringList shown = SettingsShownLines(*settings);
    // The search has to leave some lines and hide some, or the loop after it would prove nothing.
    // rowTexts runs parallel to rowWidgets, and a line is shown exactly when its text contains the
    // word.
    QVERIFY(!shown.isEmpty() && shown.size() < settings->rowWidgets.size());
    for (int i = 0; i < settings->rowWidgets.size(); ++i)
      QCOMPARE(!settings->rowWidgets[i]->isHidden(), settings->rowTexts[i].contains(QLatin1String("algorithm")));
    // The same pointer comes back, while section and search text are the new ones. The models page
    // has no rows to filter, so the search must not hide the page's own widget either.
    QWidget* second = SettingsTree::OpenWindow(nullptr, QStringLiteral("models"), QStringLiteral("local"));
    QCOMPARE(second, first);
    QCOMPARE(settings->currentId, QStringLiteral("models"));
    QCOMPARE(settings->searchBox->text(), QStringLiteral("local"));
    QVERIFY(settings->rowWidgets.isEmpty());
    auto* models = settings->page->findChild<ModelsPage*>();
    QVERIFY(models);
    QVERIFY(!models->isHidden());
    QVERIFY(settings->runButton->isVisible() && !settings->runButton->isEnabled());
    QCOMPARE(settings->answerLabel->text(), QStringLiteral("Nothing to run or save"));
    // An empty section and an empty search bring the window back without leaving the models page.
    QCOMPARE(SettingsTree::OpenWindow(nullptr, QString(), QString()), first);
    QCOMPARE(settings->currentId, QStringLiteral("models"));
    first->close();
  }

  void FilterAndReset() {
    SettingsTree window(nullptr);
    // Spaces around the words and upper case do not matter. The caption reads "Kernel timeout"
    // although the table has "Kernel timeout, ms", because the page shows this limit in seconds.
    window.FindOnPage(QStringLiteral("  TIMEOUT "));
    QCOMPARE(SettingsShownLines(window), QStringList{"Kernel timeout"});
    window.searchBox->clear();
    QCOMPARE(SettingsShownLines(window).size(), 4);
    // Found through a flag, and through a note.
    window.FindOnPage(QStringLiteral("--out"));
    QCOMPARE(SettingsShownLines(window), QStringList{"Export directory"});
    window.FindOnPage(QStringLiteral("see engines"));
    // The words stand in the row's note, so a line can be found by text that is not in its
    // caption.
    QCOMPARE(SettingsShownLines(window), QStringList{"FreeCAD executable"});
    window.searchBox->clear();

    qobject_cast<QLineEdit*>(SettingsRowEditor(window, "cad.build/out"))->setText(QStringLiteral("exports"));
    qobject_cast<QCheckBox*>(SettingsRowEditor(window, "cad.build/force"))->setChecked(true);
    window.subjectBox->setText(QStringLiteral("kept.json"));
    // A key of another part of the program in the same store. Reset Page may remove the row keys
    // of the page and nothing else, so this one and the argument must both survive.
    SettingsTreeStore().setValue(QStringLiteral("navigation/preset"), QStringLiteral("another owner's"));
    QCOMPARE(window.commandLabel->text(), QStringLiteral("kesk cad build kept.json --out exports --force"));
    window.findChild<QPushButton*>(QString(), Qt::FindChildrenRecursively);
    // The button is found by its text, so rewording it would leave nothing clicked and the checks
    // after it would fail.
    for (QPushButton* button : window.findChildren<QPushButton*>())
      if (button->text() == QLatin1String("Reset Page")) button->click();
    QVERIFY(!SettingsTreeStore().contains(QStringLiteral("cad.build/out")));
    QVERIFY(!SettingsTreeStore().contains(QStringLiteral("cad.build/force")));
    QCOMPARE(SettingsTreeStore().value(QStringLiteral("cad.build/#subject")).toString(), QStringLiteral("kept.json"));
    QCOMPARE(SettingsTreeStore().value(QStringLiteral("navigation/preset")).toString(), QStringLiteral("another owner's"));
    // The editor is looked up again after the reset instead of being kept from before, since a
    // pointer to the old one could be stale if the page was rebuilt.
    QCOMPARE(qobject_cast<QLineEdit*>(SettingsRowEditor(window, "cad.build/out"))->text(), QString());
    QCOMPARE(window.commandLabel->text(), QStringLiteral("kesk cad build kept.json"));
  }

  void Rows_data() {
    // A "*" in a column means that the test does not look at that value. The tips differ by where
    // the row comes from and by whether its section has a command.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("editor");  // class name
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");  // the text, number or state the editor shows
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("a text flag") << "cad.build/out" << "QLineEdit" << true << "" << ""
                                 << "A setting kesk cad build takes." << "" << "";
    // An Integer row appears in a box for decimals, because the limit is shown in seconds: 120000
    // ms reads as 120.
    QTest::newRow("read-only integer with a default")
        << "cad.build/timeout" << "QDoubleSpinBox" << false << "120" << ""
        << "A setting kesk cad build takes."
        << "Fixed: a run that takes longer than 120 s is stopped." << "";
    // Without a default there is no figure to show, so a read-only Decimal row gets an empty line
    // box with a hint and not a number box at zero, which could be taken for a value.
    QTest::newRow("read-only decimal without a default")
        << "cad.stress/mesh" << "QLineEdit" << false << "" << "" << "A field of the document kesk cad stress reads."
        << "Set in the study spec. Required." << "required";
    QTest::newRow("a face to pick") << "cad.measure/a" << "QLineEdit" << true << "" << ""
                                    << "A flag of kesk cad measure's own command line, with no setting behind it."
                                    << ""
                                    << "Select in the view";
    QTest::newRow("positional without a flag")
        << "cad.compare/b" << "QLineEdit" << true << "" << ""
        << "A flag of kesk cad compare's own command line, with no setting behind it." << "" << "";
    QTest::newRow("an engine constant without a verb")
        << "eng.gmsh/options" << "QLineEdit" << false << "*" << ""
        << "A fixed value Kesk hands to gmsh; not a setting." << "*" << "*";
    QTest::newRow("a setting no command reaches") << "media.timelapse/fps" << "*" << false << "*" << ""
                                            << "A setting of Timelapse that no command of this window reaches." << "*"
                                            << "*";
    QTest::newRow("a constant behind a verb")
        << "cad.section/deflection" << "FigureBox" << false << "0.01" << ""
        << "A fixed value kesk cad section hands to FreeCAD; not a setting." << "*" << "";
  }

  void Rows() {
    QFETCH(QString, key);
    QFETCH(QString, editor);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    QFETCH(QString, why);
    QFETCH(QString, placeholder);
    SettingsTree window(nullptr);
    // The part before the slash is the section's id: "cad.measure/a" opens cad.measure.
    window.ShowSection(key.section(u'/', 0, 0));
    QWidget* edit = SettingsRowEditor(window, key);
    QVERIFY2(edit, qPrintable(key));
    if (editor != QLatin1String("*")) QCOMPARE(QString::fromLatin1(edit->metaObject()->className()), editor);
    QCOMPARE(edit->isEnabled(), enabled);
    QCOMPARE(edit->toolTip(), tip);
    // Dots and slashes become dashes and the rest lower case, so "cad.build/out" gives the id
    // settings.row.cad-build-out. Other tests or tools that address widgets by this id break if
    // the rule changes.
    QString slug = key;
    slug.replace(u'.', u'-').replace(u'/', u'-');
    QCOMPARE(KeskTest::HandIdOf(edit), QStringLiteral("settings.row.%1").arg(slug.toLower()));
    // The property handWhy holds the reason why an editor is off. An editor that can be used must
    // not have the property at all, not even an empty one.
    if (why != QLatin1String("*")) QCOMPARE(edit->property("handWhy").toString(), why);
    if (enabled) QVERIFY(!edit->property("handWhy").isValid());
    // The kinds of editor are tried in turn, as each gives its content in another way. Number
    // boxes are compared by value, so the unit in their text plays no part.
    if (auto* box = qobject_cast<QLineEdit*>(edit)) {
      if (shown != QLatin1String("*")) QCOMPARE(box->text(), shown);
      if (placeholder != QLatin1String("*")) QCOMPARE(box->placeholderText(), placeholder);
    } else if (auto* spin = qobject_cast<QSpinBox*>(edit)) {
      if (shown != QLatin1String("*")) QCOMPARE(QString::number(spin->value()), shown);
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(edit)) {
      if (shown != QLatin1String("*")) QCOMPARE(spin->value(), shown.toDouble());
    }
    // All data rows leave the caption column empty, so this makes sure that no editor has a "saved
    // here" line beside it.
    QStringList captions;
    for (QLabel* label : edit->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
      if (label->text().startsWith(QLatin1String("saved here")))
        captions << label->text();
    QCOMPARE(captions, caption.isEmpty() ? QStringList() : QStringList{caption});
    // A settable Text row about a face or edge picks in the view.
    auto* select = edit->parentWidget()->findChild<QPushButton*>();
    QCOMPARE(select != nullptr, placeholder == QLatin1String("Select in the view"));
    if (select) QCOMPARE(KeskTest::HandIdOf(select), KeskTest::HandIdOf(edit) + QStringLiteral(".select"));
    // Showing a row must not store its default; otherwise a later change of the default would not
    // reach anyone who had merely opened the page.
    QVERIFY(!SettingsTreeStore().contains(key));
  }

  // A page with boxes that reach the command says so once under its title; a page a
  // person cannot set says nothing of the kind.
  void BlurbSaysOnceWhatIsTaken_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("blurb");
    // The second sentence names the page by its title, Build, and stands on a line of its own. The
    // read-only page has its blurb alone.
    QTest::newRow("settable") << "cad.build"
                              << "Builds a part spec into a STEP solid and an STL mesh, and measures it.\n"
                                 "What you set here is used every time Build runs.";
    QTest::newRow("read only") << "media.timelapse" << "Assembles frames into a video. Used by Film. Read only.";
  }

  void BlurbSaysOnceWhatIsTaken() {
    QFETCH(QString, section);
    QFETCH(QString, blurb);
    SettingsTree window(nullptr);
    window.ShowSection(section);
    QCOMPARE(window.blurbLabel->text(), blurb);
  }

  // Numbers are stored as the engine reads them; one that is no number shows 0.
  void DecimalsAndIntegers() {
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("cad.measure"));
    auto* expect = qobject_cast<QDoubleSpinBox*>(SettingsRowEditor(window, "cad.measure/expect"));
    QVERIFY(expect);
    // Three decimals and a limit of 1e9 are what this box offers, while the smallest element size
    // below takes its limit of 1000 from the table.
    QCOMPARE(expect->decimals(), 3);
    QCOMPARE(expect->maximum(), 1e9);
    expect->setValue(1234567);
    // The number is stored with six significant digits in the short form, so 1234567 becomes
    // 1.23457e+06 and 2.5 stays 2.5.
    QCOMPARE(SettingsTreeStore().value(QStringLiteral("cad.measure/expect")).toString(), QStringLiteral("1.23457e+06"));
    expect->setValue(2.5);
    QCOMPARE(SettingsTreeStore().value(QStringLiteral("cad.measure/expect")).toString(), QStringLiteral("2.5"));
    // Keep puts text into the store without going through the box. Showing the section again then
    // makes the box read text that is no number.
    window.Keep(QStringLiteral("cad.measure/expect"), QStringLiteral("lots"));
    window.ShowSection(QStringLiteral("cad.measure"));
    QCOMPARE(qobject_cast<QDoubleSpinBox*>(SettingsRowEditor(window, "cad.measure/expect"))->value(), 0.0);
    // The stored text stays until the editor changes, and the command line sends it.
    QVERIFY(window.commandLabel->text().contains(QLatin1String("--expect lots")));
    window.ShowSection(QStringLiteral("cad.stress"));
    auto* minsize = qobject_cast<QDoubleSpinBox*>(SettingsRowEditor(window, "cad.stress/minsize"));
    QCOMPARE(minsize->maximum(), 1000.0);
  }

  // A row of a plain figure takes a bare number and refuses a unit typed after it with a
  // sentence, where the letters were dropped without a word.
  void PlainFiguresRefuseAUnit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");  // a refused figure keeps what the box held, 0
    QTest::addColumn<QString>("answer");
    QTest::newRow("a bare fraction") << "0.25" << "0.25" << "";
    QTest::newRow("a length") << "0.5 mm" << "0" << "\"0.5 mm\" is in mm, and this box takes a plain number";
    QTest::newRow("a unit of no kind") << "0.5 zz" << "0" << "\"0.5 zz\" is in zz, and this box takes a plain number";
  }
  void PlainFiguresRefuseAUnit() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, answer);
    const QString key = "cad.measure/tolerance";
    SettingsTreeStore().remove(key);
    SettingsTree window(nullptr);
    window.ShowSection("cad.measure");
    // With an argument given, the answer line has no complaint about a missing solid and holds
    // just what the row says.
    window.subjectBox->setText(QStringLiteral("plate.step"));
    auto* spin = qobject_cast<QDoubleSpinBox*>(SettingsRowEditor(window, key));
    QVERIFY(spin);
    // The old text is selected so that the typed keys replace it, and Return ends the edit. Real
    // key presses are sent because setValue would pass by the reading of the text, which is what
    // is tested.
    spin->selectAll();
    QTest::keyClicks(spin, typed);
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(SettingsTreeStore().value(key).toString(), kept);
    // The answer is waited for, as it may be written after the key press has been handled.
    QTRY_COMPARE(window.answerLabel->text(), answer);
  }

  // A row of lengths, forces or stresses is captioned, shown and typed in the units chosen,
  // takes a figure typed with a unit of its kind and refuses one of another kind, and
  // stores the engine's unit whatever is shown.
  void RowsOfFiguresFollowTheUnits_data() {
    // An empty "stored" leaves the row at its default, and an empty "typed" ends the test once
    // caption and text have been seen. "<refused>" asks for a message that names the unit and not
    // for a certain wording.
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("answer");
    // 25.4 / 25.4 = 1 and -50.8 / 25.4 = -2 are shown. Each part typed may bring its own unit: 2
    // in is stored as 50.8, and 10 mm stays 10.
    QTest::newRow("a step in inches") << "in" << "cad.pattern" << "cad.pattern/step" << "25.4,0,-50.8"
                                      << "Step from copy to copy, in" << "1,0,-2" << "2 in,0,10 mm" << "50.8,0,10"
                                      << "";
    // 10 mm is shown as 0.393701 in, and turning that back would give 10.0000054. A part left as
    // shown therefore keeps its stored text, and just the middle part is converted, 1 in to 25.4.
    QTest::newRow("a part as shown keeps its stored value")
        << "in" << "cad.pattern" << "cad.pattern/step" << "10,0,0" << "Step from copy to copy, in"
        << "0.393701,0,0" << "0.393701,1,0" << "10,25.4,0" << "";
    // One part of a wrong kind refuses the whole entry, so the old value stays in the store in
    // full.
    QTest::newRow("a force is no length") << "in" << "cad.pattern" << "cad.pattern/step" << "25.4,0,0"
                                          << "Step from copy to copy, in" << "1,0,0" << "3 lbf,0,0" << "25.4,0,0"
                                          << "<refused>";
    // In the engine's own unit nothing has to be converted, and the text is kept letter for
    // letter, spaces included.
    QTest::newRow("millimetres as typed") << "mm" << "cad.pattern" << "cad.pattern/step" << "10,0,0"
                                          << "Step from copy to copy, mm" << "10,0,0" << "12, 0, 0" << "12, 0, 0"
                                          << "";
    QTest::newRow("inches typed in millimetres") << "mm" << "cad.pattern" << "cad.pattern/step" << "10,0,0"
                                                 << "Step from copy to copy, mm" << "10,0,0" << "1 in,0,0"
                                                 << "25.4,0,0" << "";
    // A single space stands for an emptied box, because an empty text would end the test before
    // anything is typed.
    QTest::newRow("emptied") << "in" << "cad.pattern" << "cad.pattern/step" << "25.4,0,0"
                             << "Step from copy to copy, in" << "1,0,0" << " " << " " << "";
    // The default of 0.01 mm is 0.000394 in, shown as 0.00039.
    QTest::newRow("a tolerance shown in inches") << "in" << "cad.stress" << "cad.stress/restraint" << ""
                                                 << "Restraint plane tolerance, in" << "0.00039" << "" << "" << "";
    QTest::newRow("a load in pounds") << "in" << "cad.stress" << "cad.stress/force" << "" << "Load, lbf" << ""
                                      << "" << "" << "";
    QTest::newRow("a modulus in psi") << "in" << "cad.stress" << "cad.stress/E" << "" << "Young's modulus, psi"
                                      << "" << "" << "" << "";
  }
  void RowsOfFiguresFollowTheUnits() {
    QFETCH(QString, system);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, answer);
    QString why;
    // The units are chosen and the value stored before the window is made, so that the page is
    // built from both at once.
    QVERIFY(Preferences::The()->SetUnitSystem(system, why));
    const KeskTest::UnitsBack back;
    if (!stored.isEmpty()) SettingsTreeStore().setValue(key, stored);
    SettingsTree window(nullptr);
    window.ShowSection(section);
    // A page that runs, so that the answer line holds only what the row says.
    window.subjectBox->setText(QStringLiteral("plate.step"));
    QStringList captions = SettingsShownLines(window);
    QVERIFY2(captions.contains(caption), qPrintable(captions.join(u'|')));
    QWidget* editor = SettingsRowEditor(window, key);
    QVERIFY(editor);
    auto* box = qobject_cast<QLineEdit*>(editor);
    auto* spin = qobject_cast<QAbstractSpinBox*>(editor);
    // A step of three parts sits in a line box and a single figure in a number box. Both can give
    // their text, and one of the two pointers is set.
    if (!shown.isEmpty()) QCOMPARE(box ? box->text() : spin->text(), shown);
    if (typed.isEmpty()) return;
    QVERIFY(box);
    box->setText(typed);
    // setText does not send editingFinished, which a person causes by Return or by leaving the
    // box, so it is sent by hand.
    emit box->editingFinished();
    QCOMPARE(SettingsTreeStore().value(key).toString(), kept);
    if (answer == QLatin1String("<refused>"))
      QVERIFY2(window.answerLabel->text().contains(QLatin1String("lbf")), qPrintable(window.answerLabel->text()));
    else
      QCOMPARE(window.answerLabel->text(), answer);
  }

  // Choosing other units shows the page in them at once.
  void APageFollowsAChangeOfUnits() {
    // The stored step is in millimetres. Changing the units while the window is open must change
    // the box to 25.4 / 25.4 = 1 and leave the store as it is.
    SettingsTreeStore().setValue(QStringLiteral("cad.pattern/step"), QStringLiteral("25.4,0,0"));
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("cad.pattern"));
    QCOMPARE(qobject_cast<QLineEdit*>(SettingsRowEditor(window, "cad.pattern/step"))->text(), QStringLiteral("25.4,0,0"));
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("in"), why));
    const KeskTest::UnitsBack back;
    // The editor is fetched anew after the change, as the page may have been built again with
    // other widgets.
    QCOMPARE(qobject_cast<QLineEdit*>(SettingsRowEditor(window, "cad.pattern/step"))->text(), QStringLiteral("1,0,0"));
    QVERIFY(SettingsShownLines(window).contains(QStringLiteral("Step from copy to copy, in")));
    QCOMPARE(SettingsTreeStore().value(QStringLiteral("cad.pattern/step")).toString(), QStringLiteral("25.4,0,0"));
    // A figure a row's note gives is written in the same units.
    window.ShowSection(QStringLiteral("cad.stress"));
    QStringList notes;
    for (QLabel* label : window.page->findChildren<QLabel*>())
      if (label->text().contains(QLatin1String("The default is"))) notes << label->text();
    // The table's note says 0.01 mm. The page has to rewrite that figure, and one note alone on
    // this page gives a default in these words.
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes.first().endsWith(QLatin1String(" The default is 0.00039 in.")), qPrintable(notes.first()));
  }

  // A box of figures and the note under it give its figure in one form, whichever units
  // are chosen: the note writes the figure as the box beside it does.
  void ABoxAndItsNoteGiveOneFigure_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("inches") << "in" << "Restraint plane tolerance, in" << "0.00039 in";
    QTest::newRow("millimetres") << "mm" << "Restraint plane tolerance, mm" << "0.010 mm";
  }
  void ABoxAndItsNoteGiveOneFigure() {
    QFETCH(QString, system);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem(system, why));
    const KeskTest::UnitsBack back;
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("cad.stress"));
    QVERIFY(SettingsShownLines(window).contains(caption));
    auto* box = qobject_cast<QAbstractSpinBox*>(SettingsRowEditor(window, "cad.stress/restraint"));
    QVERIFY(box);
    // The box's text has no unit, so the unit is cut from the expected text after its first space
    // and added: "0.00039" and "in" make "0.00039 in".
    QCOMPARE(box->text() + QStringLiteral(" ") + shown.section(u' ', 1), shown);
    QStringList notes;
    for (QLabel* label : window.page->findChildren<QLabel*>())
      if (label->text().contains(QLatin1String("The default is"))) notes << label->text();
    // In millimetres the note must read 0.010 although the table writes 0.01, because the box
    // shows three decimals.
    QCOMPARE(notes, QStringList{"Set in the study spec. The default is " + shown + "."});
    QCOMPARE(SettingsTreeStore().contains(QStringLiteral("cad.stress/restraint")), false);
  }

  // A limit the engine reads in milliseconds is shown in seconds with its unit, under a
  // caption that is whole; what is stored stays in milliseconds.
  void MillisecondsAreShownAsSeconds_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");  // empty: the row's default
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the kernel's") << "cad.build/timeout" << "" << "Kernel timeout" << "120 s";
    QTest::newRow("meshing and solving") << "cad.stress/timeout" << "" << "Meshing and solving time limit"
                                         << "300 s";
    QTest::newRow("a video's") << "media.video/timeout" << "" << "Video time limit" << "120 s";
    // 90500 / 1000 = 90.5, so part of a second is shown and not rounded away.
    QTest::newRow("a stored part of a second") << "cad.build/timeout" << "90500" << "Kernel timeout" << "90.5 s";
  }
  void MillisecondsAreShownAsSeconds() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    if (!stored.isEmpty()) SettingsTreeStore().setValue(key, stored);
    SettingsTree window(nullptr);
    window.ShowSection(key.section(u'/', 0, 0));
    auto* box = qobject_cast<QDoubleSpinBox*>(SettingsRowEditor(window, key));
    QVERIFY2(box, qPrintable(key));
    QCOMPARE(box->text(), shown);
    QLabel* label = nullptr;
    // The first direct child with the width of the caption column is the caption; a note on the
    // same line does not have that width.
    for (QLabel* each : box->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
      if (!label && each->maximumWidth() == 192) label = each;
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    // The caption wraps within its column rather than being cut at it.
    QVERIFY(label->wordWrap());
    // Sizes are settled by the layout, so the window has to be on screen before heights mean
    // anything.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The height that the caption needs when it is wrapped at the label's present width; 1000 is
    // just ample room for the measurement.
    const int needed =
        label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 1000), Qt::TextWordWrap, caption).height();
    QTRY_VERIFY2_WITH_TIMEOUT(label->contentsRect().height() >= needed, qPrintable(caption), 60000);
    // A key that was never stored reads as empty text, which is also what "stored" holds for a row
    // at its default. Showing the limit has therefore written nothing.
    QCOMPARE(SettingsTreeStore().value(key).toString(), stored);
    // The box's seconds go back as milliseconds.
    box->setEnabled(true);
    // The way back multiplies by the same thousand: 2.5 s is stored as 2500.
    box->setValue(2.5);
    QCOMPARE(SettingsTreeStore().value(key).toString(), QStringLiteral("2500"));
  }

  void Select() {
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("cad.measure"));
    auto* select = window.page->findChild<QPushButton*>();
    auto* box = qobject_cast<QLineEdit*>(SettingsRowEditor(window, "cad.measure/a"));
    // The picker is static and serves all windows. With none set, the button can do no more than
    // say that a part must be open.
    SettingsTree::SetPicker({});
    select->click();
    QCOMPARE(window.answerLabel->text(), QStringLiteral("Open a part to select from the view."));
    // A picker that returns false hands back its reason, which the window puts on the answer line
    // as it is.
    SettingsTree::SetPicker([](QLineEdit*, QString& reason) {
      reason = QStringLiteral("Open the part first.");
      return false;
    });
    select->click();
    QCOMPARE(window.answerLabel->text(), QStringLiteral("Open the part first."));
    // On success the picker itself fills the box. From there the value takes the same path as
    // typed text, into the store and onto the command line.
    SettingsTree::SetPicker([](QLineEdit* field, QString&) {
      field->setText(QStringLiteral("Body.Face3"));
      return true;
    });
    window.answerLabel->clear();
    select->click();
    QCOMPARE(box->text(), QStringLiteral("Body.Face3"));
    QCOMPARE(SettingsTreeStore().value(QStringLiteral("cad.measure/a")).toString(), QStringLiteral("Body.Face3"));
    QVERIFY(window.commandLabel->text().contains(QLatin1String("--a Body.Face3")));
    // The picker would outlive this window and be met by later tests, and init does not clear it.
    SettingsTree::SetPicker({});
  }

  void Printed_data() {
    // Each data row goes from stored values and an argument to the exact command line, and to the
    // sentence that keeps Run off.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("subject");  // "*" keeps the stored text
    QTest::addColumn<QStringList>("stored");  // key=value
    QTest::addColumn<bool>("engine");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("reason");  // empty: Run enabled
    const QString nothing = QStringLiteral("nothing to run: nothing in this window reaches this");
    QTest::newRow("build, empty store: the example is no argument")
        << "cad.build" << "*" << QStringList{} << true << "kesk cad build" << "No part spec: choose one";
    QTest::newRow("build, a stored argument") << "cad.build" << "*" << QStringList{"cad.build/#subject=arm.json"}
                                              << true << "kesk cad build arm.json" << "";
    // A text row sends its flag and its value, a switch its flag alone. The flags follow the
    // argument.
    QTest::newRow("build, out and force")
        << "cad.build" << "arm.json" << QStringList{"cad.build/out=exports", "cad.build/force=true"} << true
        << "kesk cad build arm.json --out exports --force" << "";
    // A stored value equal to the default adds nothing, so what is on the line depends on the
    // value and not on whether a key is stored.
    QTest::newRow("build, force unchecked") << "cad.build" << "arm.json" << QStringList{"cad.build/force=false"}
                                            << true << "kesk cad build arm.json" << "";
    // A negated switch sends its flag when it is off; the next row shows that switching it on
    // sends nothing.
    QTest::newRow("assemble, not recorded") << "cad.assemble" << "gantry-asm.json"
                                            << QStringList{"cad.assemble/register=false"} << true
                                            << "kesk cad assemble gantry-asm.json --no-register" << "";
    QTest::newRow("assemble, recorded") << "cad.assemble" << "gantry-asm.json"
                                        << QStringList{"cad.assemble/register=true"} << true
                                        << "kesk cad assemble gantry-asm.json" << "";
    QTest::newRow("measure: the argument's flag, a default always sent")
        << "cad.measure" << "plate.step" << QStringList{} << true << "kesk cad measure --of plate.step --what distance"
        << "";
    QTest::newRow("compare: a positional value")
        << "cad.compare" << "plate.step" << QStringList{"cad.compare/b=other.step"} << true
        << "kesk cad compare plate.step other.step" << "";
    // 2 is the default of the element order. As a choice that is not always sent, it leaves the
    // line bare, unlike --what of Measure.
    QTest::newRow("stress: a choice back at its default")
        << "cad.stress" << "s.json" << QStringList{"cad.stress/order=2"} << true << "kesk cad stress s.json" << "";
    QTest::newRow("an empty argument") << "cad.build" << "" << QStringList{} << true << "kesk cad build"
                                       << "No part spec: choose one";
    QTest::newRow("no example") << "media.video" << "*" << QStringList{} << true << "kesk video probe"
                                << "No video file: choose one";
    // A page without a verb prints this sentence in place of a command, and its argument box is
    // left alone.
    QTest::newRow("no verb") << "cad.measuresolids" << "*" << QStringList{} << true << nothing
                             << "Nothing to run or save";
    // The printed line is for a terminal: values a shell would split or run are quoted.
    QTest::newRow("values quoted for a shell")
        << "cad.build" << "my part's spec.json" << QStringList{"cad.build/out=a;b $(touch x)"} << true
        << "kesk cad build 'my part'\\''s spec.json' --out 'a;b $(touch x)'" << "";
    // The engine would read a leading dash as an option. With one dash the argument is written as
    // a path, ./-arm.json, which names the same file; with two dashes, as in the next row, it is
    // refused and left off the line.
    QTest::newRow("an argument beginning with a dash becomes a path")
        << "cad.build" << "-arm.json" << QStringList{} << true << "kesk cad build ./-arm.json" << "";
    QTest::newRow("an argument that reads as an option is refused")
        << "cad.build" << "--arm" << QStringList{} << true << "kesk cad build"
        << "--arm was not handed to the engine: it begins with \"-\", so the engine would read it as an option";
    // A positional value stands bare like the argument, so the same refusal holds for it. The
    // first solid stays on the line, but Run is off.
    QTest::newRow("a positional value that reads as an option is refused")
        << "cad.compare" << "plate.step" << QStringList{"cad.compare/b=--force"} << true
        << "kesk cad compare plate.step"
        << "--force was not handed to the engine: it begins with \"-\", so the engine would read it as an option";
    // The command is still printed without an engine, since it is also there to be copied; just
    // Run is held back.
    QTest::newRow("no command line")
        << "cad.build" << "arm.json" << QStringList{} << false << "kesk cad build arm.json"
        << "the Kesk command line is not beside this window. This cannot run from here";
  }

  void Printed() {
    QFETCH(QString, section);
    QFETCH(QString, subject);
    QFETCH(QStringList, stored);
    QFETCH(bool, engine);
    QFETCH(QString, printed);
    QFETCH(QString, reason);
    // The value is all that follows the first equals sign, so it may contain further ones.
    for (const QString& pair : stored) SettingsTreeStore().setValue(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    // The folder is changed before the window is made, and init sets it back for the next data
    // row.
    if (!engine) Engine::Internal::SetProgramFolder(noEngine.path());
    SettingsTree window(nullptr);
    window.ShowSection(section);
    if (subject != QLatin1String("*")) window.subjectBox->setText(subject);
    QCOMPARE(window.commandLabel->text(), printed);
    // Run and the reason are two sides of one state: Run is on exactly when the answer line is
    // empty. An unusable Run is greyed out and not hidden, so that the sentence beside it makes
    // sense.
    QCOMPARE(window.runButton->isEnabled(), reason.isEmpty());
    QVERIFY(!window.runButton->isHidden());
    QCOMPARE(window.answerLabel->text(), reason);
  }

  // These two pages hide Run altogether, where other pages with nothing to run show it greyed out.
  void RunHiddenOnAboutAndRenderServer() {
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("about"));
    QVERIFY(window.runButton->isHidden());
    QCOMPARE(window.commandLabel->text(), QStringLiteral("no command line: this page runs nothing"));
    window.ShowSection(QStringLiteral("render.server"));
    QVERIFY(window.runButton->isHidden());
    QVERIFY(SettingsFacts(window).isEmpty());
    QVERIFY(window.findChild<RenderServerPage*>());
  }

  // An Engines page says what the engine's doctor found of its program on this
  // machine, as Preferences > Simulation does, never a fact of its own.
  void EnginesPagesSayWhatTheDoctorFound_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("ffmpeg");  // KESK_STANDIN_FFMPEG; "path" for a path in the test's folder
    QTest::addColumn<bool>("emptyPath");     // nothing on PATH, so that no tool is found there
    QTest::addColumn<QString>("said");       // the blurb; "%1" for that path
    QTest::newRow("ffmpeg installed") << "eng.ffmpeg" << QByteArray("path") << false
                                      << "Encodes films and viewport videos.\nffmpeg is installed on this machine: %1";
    QTest::newRow("ffmpeg missing") << "eng.ffmpeg" << QByteArray("missing") << false
                                    << "Encodes films and viewport videos.\nffmpeg is not installed on this machine. "
                                       "Needed for viewport videos.";
    QTest::newRow("gmsh not installed")
        << "eng.gmsh" << QByteArray("missing") << true
        << "Meshes the parts of stress and heat studies.\ngmsh is not installed on this machine. Needed for meshing "
           "for stress and heat.";
    QTest::newRow("a program the doctor does not name")
        << "eng.mujoco" << QByteArray("missing") << false
        << "Runs the rig and mechanism simulations.\nThe check of this machine does not name MuJoCo, so whether it is "
           "installed is not known.";
  }
  void EnginesPagesSayWhatTheDoctorFound() {
    QFETCH(QString, section);
    QFETCH(QByteArray, ffmpeg);
    QFETCH(bool, emptyPath);
    QFETCH(QString, said);
    QTemporaryDir dir;
    // Just the text of this path is used; no file is made there.
    const QString path = dir.filePath(QStringLiteral("ffmpeg"));
    KeskTest::Env named("KESK_STANDIN_FFMPEG", ffmpeg == "path" ? path.toUtf8() : ffmpeg);
    // The search path is the new, empty folder when no tool is to be found, and otherwise keeps
    // its present value. Both variables are set before the window, which asks the doctor when the
    // page is shown.
    KeskTest::Env searched("PATH", emptyPath ? dir.path().toUtf8() : qgetenv("PATH"));
    SettingsTree window(nullptr);
    window.ShowSection(section);
    // Read straight after ShowSection, before events are handled, the second line of the blurb
    // must say that the check is still going on. The doctor's answer replaces it later, so the
    // last comparison waits.
    QCOMPARE(window.blurbLabel->text().section(u'\n', 1),
             QStringLiteral("Checking whether %1 is on this machine...").arg(window.Current()->tool));
    // The path is filled in just where the text has a place for it, because QString::arg warns
    // when there is none.
    QTRY_COMPARE(window.blurbLabel->text(), said.contains(QLatin1String("%1")) ? said.arg(path) : said);
  }

  // A program the doctor found is named with the version it said, where it is.
  void AFoundProgramIsNamedWithItsVersion() {
    // The report is made by hand and given to the static function, so the sentence can be checked
    // without a window and without gmsh on the machine. The version text already begins with the
    // program's name, which must not be said twice.
    DoctorReport report;
    DoctorEngine gmsh;
    gmsh.name = QStringLiteral("gmsh");
    gmsh.hasPath = true;
    gmsh.path = QStringLiteral("/usr/bin/gmsh");
    gmsh.version = QStringLiteral("gmsh 4.8.4");
    report.engines << gmsh;
    QCOMPARE(SettingsTree::ToolFact(QStringLiteral("gmsh"), true, report, QString()),
             QStringLiteral("gmsh 4.8.4 is installed on this machine: /usr/bin/gmsh"));
  }

  void About_data() {
    QTest::addColumn<bool>("developer");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QStringList>("before");  // the facts before the five counts
    QTest::newRow("developer tools off") << false << true << QStringList{};
    // "Written" keeps its value in this list, while the others are cut to their names, as their
    // values depend on the machine.
    QTest::newRow("developer tools on") << true << true
                                        << QStringList{"Settings file", "Written=yes, on every change", "Engine command",
                                                       "Runs in"};
    QTest::newRow("a file that cannot be written") << false << false
                                                   << QStringList{"Written=!NO, this file cannot be written"};
  }

  // Every page says its settings in a designer's words: none of the window's pages
  // speaks of what a run sends, of command line options, solver cards or spec
  // documents, or says a value is not settable from this window.
  void NoPageSpeaksTheEnginesWords() {
    static const QStringList kEngineWords{"sent with each run",
                                          "sent with nothing",
                                          "not settable from this window",
                                          "command line options",
                                          "*static",
                                          "spec document",
                                          "taken by the tools",
                                          "engine's own default"};
    SettingsTree window(nullptr);
    QStringList heard;
    // ShowSection is called while the list is being walked, and reading it as const keeps the loop
    // from making its own copy of the table.
    for (const SettingsTree::Section& section : std::as_const(window.sections)) {
      window.ShowSection(section.id);
      for (const QLabel* label : window.page->findChildren<QLabel*>())
        for (const QString& word : kEngineWords)
          if (label->text().contains(word, Qt::CaseInsensitive))
            heard << QStringLiteral("%1: %2").arg(section.id, word);
    }
    // Several labels of a page may hold the same words, so repeats are dropped. All findings are
    // then compared as one text, and a failure lists each page and phrase instead of stopping at
    // the first.
    heard.removeDuplicates();
    QCOMPARE(heard.join(QStringLiteral("; ")), QString());
  }

  void About() {
    QFETCH(bool, developer);
    QFETCH(bool, writable);
    QFETCH(QStringList, before);
    Preferences::The()->SetDeveloperTools(developer);
    SettingsTree window(nullptr);
    // The name is taken before the page is shown, as the folder put in its place must have exactly
    // the same path.
    const QString file = SettingsTreeStore().fileName();
    if (!writable) {
      // A folder where the file should be: no write can reach it.
      QFile::remove(file);
      QVERIFY(QDir().mkpath(file));
    }
    window.ShowSection(QStringLiteral("about"));
    // The folder is removed as soon as the page has looked, so that the store can write its file
    // again for the tests after this one.
    if (!writable) QVERIFY(QDir().rmdir(file));
    QStringList facts = SettingsFacts(window);
    // The figures follow from the table: 66 + 33 = 99 settings, of which 52 can be set and 47
    // cannot. With 43 typed only and 19 fixed they make up the 161 rows. A new row changes at
    // least one of them.
    const QStringList counts{"Settings=99  (66 options of the commands, 33 values kept in part and study files)",
                             "Settable here=52  (used every time their command runs)",
                             "Not settable here=!47  (greyed above, each saying where it is set)",
                             "Typed only=43  (taken only when the command is typed)",
                             "Fixed=!19  (values Kesk sets itself)"};
    QCOMPARE(facts.mid(facts.size() - 5), counts);
    QStringList head = facts.mid(0, facts.size() - 5);
    // The facts for developers hold paths of this machine. They are checked against the running
    // program first and then cut to their names, so that the comparison with the fixed list works
    // anywhere. value() gives empty text for an index that is not there, so a short list fails and
    // does not crash.
    if (developer) {
      QCOMPARE(head.value(0), QStringLiteral("Settings file=%1").arg(file));
      QCOMPARE(head.value(2), QStringLiteral("Engine command=%1").arg(Engine::Locate()));
      QVERIFY(head.value(3).startsWith(QLatin1String("Runs in=")));
      for (QString& fact : head) fact = fact.section(u'=', 0, 0) == QLatin1String("Written") ? fact : fact.section(u'=', 0, 0);
    }
    QCOMPARE(head, before);
    window.FindOnPage(QStringLiteral("settable"));
    // The search ignores case and looks inside words, so it finds "Not settable here" along with
    // "Settable here". The facts of this page can be searched like rows.
    QCOMPARE(SettingsShownLines(window), (QStringList{"Settable here", "Not settable here"}));
  }

  void AboutWithoutTheCommandLine() {
    Engine::Internal::SetProgramFolder(noEngine.path());
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("about"));
    // Developer tools are off, so the fact about the engine is not among the usual ones. It still
    // comes, and first and flagged, because nothing can run without the command.
    QCOMPARE(SettingsFacts(window).first(),
             QStringLiteral("Engine command=!not found beside this window, so nothing here can run"));
  }

  // The label under the list follows every change of style; the Style fact does not.
  void Navigation() {
    SettingsTree window(nullptr);
    window.ShowSection(QStringLiteral("viewport.navigation"));
    auto* list = window.page->findChild<QComboBox*>();
    QVERIFY(list);
    QCOMPARE(KeskTest::HandIdOf(list), QStringLiteral("settings.navigation"));
    QCOMPARE(list->count(), Navigation::Presets().size());
    QCOMPARE(list->currentData().toString(), Navigation::The()->Now().id);
    // The note is taken before the change, to be compared with the Style fact afterwards.
    const QString before = Navigation::The()->Now().note;
    QLabel* says = nullptr;
    for (QLabel* label : window.page->findChildren<QLabel*>())
      if (KeskTest::HandIdOf(label) == QLatin1String("settings.navigation-says")) says = label;
    QVERIFY(says);
    // Any entry other than the current one will do, so the second is used when the first is
    // chosen. This needs a list of at least two styles.
    const int other = list->currentIndex() == 0 ? 1 : 0;
    list->setCurrentIndex(other);
    // Choosing in the list takes effect at once for the whole program, with no button to confirm,
    // which is why the answer line still says that there is nothing to run or save.
    QCOMPARE(Navigation::The()->Now().id, list->itemData(other).toString());
    QCOMPARE(says->text(), Describe(Navigation::The()->Now(), QString()));
    QVERIFY(SettingsFacts(window).contains(QStringLiteral("Style=%1").arg(before)));
    QCOMPARE(window.answerLabel->text(), QStringLiteral("Nothing to run or save"));
  }
};

KESK_TEST(SettingsTreeTest)
#include "SettingsTreeTest.moc"

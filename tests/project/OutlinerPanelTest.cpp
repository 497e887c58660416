/*
 * Fills an OutlinerPanel from JSON fixtures or hand-made rows and checks what it draws, remembers
 * and signals. The tests mostly find an item by its address through the panel's rowOf map, so a
 * lookup does not depend on where the row stands. Two things outlive a single panel: the stored
 * list of open rows in the settings file and the value behind Figures::Now(), and both are reset
 * before each test. A test that needs certain rows open or shut stores that list before it draws,
 * because drawing reads it.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "project/OutlinerPanel.h"
#include "project/RowLook.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {

// KESK_FIXTURES has to be a macro that expands to a string literal, since it is joined to
// "/project" at compile time. The same folder is handed to Show as the record's folder, so the
// files an assembly names are looked for here.
const QString kFixtures = QStringLiteral(KESK_FIXTURES "/project");

// A missing file ends the whole run through qFatal, but a file that is not valid JSON gives an
// empty object. Show answers an empty record with "File could not be read", so a broken fixture
// turns up as that row and not as a parse error.
QJsonObject OutlinerFixture(const QString& name) {
  QFile file(kFixtures + u'/' + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("fixture %s is missing", qPrintable(name));
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Makes a new QSettings on each call. Within one process Qt shares the data of objects opened on
// the same file, so a value written through one temporary is seen by the next, and by a panel that
// uses the same names.
QSettings OpenRows() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("DazoVived"));
}

// Gives an empty list both for a key that was never written and for one written with an empty
// list. The panel tells these two apart, this helper does not.
QStringList Remembered(const QString& name) {
  return OpenRows().value(QStringLiteral("outliner/opened/") + name).toStringList();
}

// Storing an empty list is not the same as storing nothing: with an empty list the next drawing
// leaves the rows shut, while with no list at all it opens them.
void Remember(const QString& name, const QStringList& addresses) {
  OpenRows().setValue(QStringLiteral("outliner/opened/") + name, addresses);
}

// The iterator also visits hidden items and items under a shut parent, so nullptr means the row is
// no item at all. That includes rows of an assembly's part whose file has not been read yet.
QTreeWidgetItem* ItemAt(OutlinerPanel& panel, const QString& address) {
  for (QTreeWidgetItemIterator it(&panel); *it; ++it) {
    // value() is used because operator[] would add an entry for an item the map does not know, and
    // several tests compare rowOf.size() with the number of rows drawn.
    if (panel.rowOf.value(*it).address == address) return *it;
  }
  return nullptr;
}

// The addresses of the open items, in tree order.
QStringList OpenItems(OutlinerPanel& panel) {
  QStringList open;
  for (QTreeWidgetItemIterator it(&panel); *it; ++it) {
    // This is the item's own state, so a row counts as open even while a parent above it is shut.
    // Rows without children can count as open too.
    if ((*it)->isExpanded()) open << panel.rowOf.value(*it).address;
  }
  return open;
}

// Gives names, not addresses, and goes by the hidden flag alone. A row inside a shut parent is
// still listed, which is why the list can be as long as RowsDrawn() after a filter is cleared.
QStringList Shown(OutlinerPanel& panel) {
  QStringList shown;
  for (QTreeWidgetItemIterator it(&panel); *it; ++it) {
    if (!(*it)->isHidden()) shown << (*it)->text(0);
  }
  return shown;
}

void ShowBracket(OutlinerPanel& panel) {
  panel.Show(OutlinerFixture("bracket.cadbuild.json"), kFixtures, OutlinerFixture("bracket.cadspec.json"));
}

// The last byte is the superscript three in Latin-1. It has to be read through QLatin1String,
// because on its own it is not valid UTF-8.
const char* const kBracketFigures = "1 solid   closed   volume 1200 mm\xB3";

}  // namespace

// QtTest runs each private slot as a test, apart from init and the slots ending in _data, which
// supply the rows for the test of the same name. Q_OBJECT in a .cpp file needs the .moc include
// after the class.
class OutlinerPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test and again before every data row. Without the clearing, rows opened by
  // one test would be stored for the next, and a test that counts on a part never remembered would
  // find a list.
  void init() {
    Figures::Now() = Figures::Setting();
    OpenRows().clear();
  }

  // A part never remembered opens every row but the origin; the readouts follow.
  void ShowsAPart() {
    OutlinerPanel panel;
    ShowBracket(panel);
    // Each level is indented by two spaces, and the name and the second column are parted by
    // three. Rows inside a shut parent are left out, so the shut Origin appears as a single line.
    QCOMPARE(panel.WhatItSays(), QStringLiteral("bracket   %1\n"
                                                "  Origin   \n"
                                                "  Sketch1   \n"
                                                "  Extrude1   -\n"
                                                "  Cut1   -\n"
                                                "    Cylinder1   -\n"
                                                "  Fillet1   -\n")
                                     .arg(QLatin1String(kBracketFigures)));
    // Seven lines are said above, and the shut Origin holds six more rows: 7 + 6 = 13. The depth
    // of 3 comes from bracket, Cut1 and Cylinder1.
    QCOMPARE(panel.RowsDrawn(), 13);
    QCOMPARE(panel.rowOf.size(), 13);
    QCOMPARE(panel.DepthDrawn(), 3);
    QCOMPARE(panel.openKey, QStringLiteral("bracket"));
    QVERIFY(panel.openAll);
    QCOMPARE(panel.recordFolder, kFixtures);
    // The checked mismatch row is no item: it leaves its note.
    QVERIFY(panel.sawMismatch);
    // An empty list together with sawMismatch means the check was made and found nothing. A record
    // without such a check leaves sawMismatch false, as the "lone" record in the next test does.
    QVERIFY(panel.mismatches.isEmpty());
    QCOMPARE(panel.mismatchNote, QStringLiteral("the kernel measured everything the spec asked for"));

    QTreeWidgetItem* part = panel.topLevelItem(0);
    QCOMPARE(part->data(1, OutlinerPanel::FiguresRole).toString(), QLatin1String(kBracketFigures));
    QCOMPARE(part->toolTip(0), QStringLiteral("%1\n\nkernel 7.8\nbracket.step\nsha256 9f86d081884c")
                                   .arg(QLatin1String(kBracketFigures)));
    QCOMPARE(part->data(3, OutlinerPanel::TypeRole).toString(), RowType(panel.rowOf.value(part), true));
    QVERIFY(!part->icon(0).isNull());
    // Its features are drawn as the part is, none greyed as if it were suppressed.
    for (const char* address : {"solid", "solid.of", "solid.of.a"})
      QCOMPARE(ItemAt(panel, address)->foreground(0), part->foreground(0));

    // Shutting the part shows one line; the children stay items.
    part->setExpanded(false);
    QCOMPARE(panel.WhatItSays(), QStringLiteral("bracket   %1\n").arg(QLatin1String(kBracketFigures)));
    QCOMPARE(panel.RowsDrawn(), 13);
    // Shutting one row takes only that row off the stored list. The other open rows, such as
    // solid.of, are in it although the test began with no list stored.
    QVERIFY(!Remembered("bracket").contains("bracket"));
    QVERIFY(Remembered("bracket").contains("solid.of"));

    // A panel that has never drawn has to answer with empty values, so these readouts may be
    // called before the first Show.
    OutlinerPanel none;
    QCOMPARE(none.WhatItSays(), QString());
    QCOMPARE(none.RowsDrawn(), 0);
    QCOMPARE(none.DepthDrawn(), 0);
  }

  void ShowsAnAssemblyAndItsMismatches() {
    OutlinerPanel panel;
    QJsonObject record = OutlinerFixture("rig.cadasm.json");
    // Replaces the list in the test's own copy of the record, so the fixture file can stay free of
    // mismatches.
    record["mismatches"] = QJsonArray{"volume off", "no hole"};
    panel.Show(record, kFixtures, QJsonObject());
    QCOMPARE(panel.topLevelItem(0)->text(0), QStringLiteral("rig"));
    QCOMPARE(panel.openKey, QStringLiteral("rig"));
    QVERIFY(panel.sawMismatch);
    QCOMPARE(panel.mismatches, (QStringList{"volume off", "no hole"}));
    for (QTreeWidgetItemIterator it(&panel); *it; ++it)
      QVERIFY(panel.rowOf.value(*it).kind != QLatin1String("mismatch"));
    // The base and hand rows grow from their files when the drawing opens them.
    QVERIFY(panel.filesRead > 0);
    // No list is stored for rig, so the drawing opens its rows, and opening hand reads the file
    // that holds palm. With an empty list stored, this item would not exist yet.
    QVERIFY(ItemAt(panel, "hand/palm"));

    // A later drawing forgets them; "parts" without "joints" is a part.
    panel.Show(QJsonObject{{"name", "lone"}, {"parts", QJsonArray()}}, QString(), QJsonObject());
    QVERIFY(!panel.sawMismatch);
    QVERIFY(panel.mismatches.isEmpty());
    QCOMPARE(panel.openKey, QStringLiteral("lone"));
    QCOMPARE(panel.rowOf.value(panel.topLevelItem(0)).kind, QStringLiteral("nothing"));
  }

  void SaysWhyNothingIsShown_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << "none" << "Nothing to show";
    QTest::newRow("absent") << "absent" << "File not found";
    QTest::newRow("mesh only") << "meshonly" << "Mesh only";
    QTest::newRow("unreadable") << "unreadable" << "File could not be read";
    // A state the panel has no words for falls back to the text for an unreadable file. The
    // tooltip still begins with the state as it was given, here "strange  spec".
    QTest::newRow("other") << "strange" << "File could not be read";
  }
  void SaysWhyNothingIsShown() {
    QFETCH(QString, state);
    QFETCH(QString, text);
    OutlinerPanel panel;
    panel.SayNothing(state, "spec", "because");
    QCOMPARE(panel.topLevelItemCount(), 1);
    QCOMPARE(panel.topLevelItem(0)->text(0), text);
    QVERIFY(panel.topLevelItem(0)->icon(0).isNull());
    QCOMPARE(panel.topLevelItem(0)->toolTip(0), QStringLiteral("%1  spec\n\nbecause").arg(state));
  }

  void AnEmptyRecordCouldNotBeRead() {
    OutlinerPanel panel;
    ShowBracket(panel);
    panel.Show(QJsonObject(), QStringLiteral("/elsewhere"), QJsonObject());
    // The folder of the last good record stays, so an empty record changes the rows shown but does
    // not move the panel to /elsewhere.
    QCOMPARE(panel.recordFolder, kFixtures);
    QCOMPARE(panel.topLevelItemCount(), 1);
    QCOMPARE(panel.topLevelItem(0)->text(0), QStringLiteral("File could not be read"));
    QCOMPARE(panel.topLevelItem(0)->toolTip(0),
             QStringLiteral("unreadable  record\n\nthe engine answered and this window could not read the answer "
                            "as a record"));
    // A note that equals the figures is said once; a note with markup stays text.
    ModelRow same;
    same.name = "same";
    same.kind = "part";
    same.figures = same.note = "one text";
    ModelRow marked;
    marked.name = "<b>bold</b>";
    marked.kind = "part";
    marked.note = "<i>x</i>";
    // Draw takes finished rows without any record, which lets the test choose names and notes that
    // no fixture holds.
    panel.Draw({same, marked});
    QCOMPARE(panel.topLevelItem(0)->toolTip(0), QStringLiteral("one text"));
    // Qt shows a tooltip as rich text when it looks like markup, so the note is escaped there. An
    // item's own text is drawn plain, so the name keeps its angle brackets and must not be
    // escaped.
    QVERIFY(panel.topLevelItem(1)->toolTip(0).contains("&lt;i&gt;x&lt;/i&gt;"));
    QCOMPARE(panel.topLevelItem(1)->text(0), QStringLiteral("<b>bold</b>"));
  }

  // The header stands over rows only: over an empty tree its eye and "Name" would read
  // as a row of their own.
  void TheHeaderStandsOnlyOverRows() {
    OutlinerPanel panel;
    QVERIFY(panel.isHeaderHidden());
    ShowBracket(panel);
    QVERIFY(!panel.isHeaderHidden());
    QCOMPARE(panel.headerItem()->text(0), QStringLiteral("Name"));
    panel.clear();
    QVERIFY(panel.isHeaderHidden());
    panel.ShowEmptyPart("Part1");
    QVERIFY(!panel.isHeaderHidden());
    // takeTopLevelItem hands the item to the caller, who must delete it. Removing the last row
    // this way never passes through clear(), so the header has to follow the row count itself.
    delete panel.takeTopLevelItem(0);
    QCOMPARE(panel.topLevelItemCount(), 0);
    QVERIFY(panel.isHeaderHidden());
  }

  void StartsEmptyParts() {
    Remember("kept", {});
    OutlinerPanel panel;
    // ShowEmptyPart leaves openKey alone, so the openings of Part1 are stored under "kept" and not
    // under the part's own name. The empty list stored above is what keeps the Origin row shut.
    panel.openKey = "kept";
    panel.ShowEmptyPart("Part1");
    QCOMPARE(panel.openKey, QStringLiteral("kept"));
    QCOMPARE(panel.WhatItSays(), QStringLiteral("Part1   No features\n  Origin   \n"));
    QCOMPARE(panel.topLevelItem(0)->toolTip(1), QStringLiteral("No features\n\nAn empty part. Create a sketch to start it."));
    // The first row's opening is the person's: remembered.
    QCOMPARE(Remembered("kept"), QStringList{"Part1"});
  }

  void FiltersAndComesBack() {
    OutlinerPanel panel;
    Remember("bracket", {"bracket"});
    ShowBracket(panel);
    QCOMPARE(OpenItems(panel), QStringList{"bracket"});
    panel.setCurrentItem(ItemAt(panel, "solid.of.b"));
    // The blanks around the text are dropped and case is ignored, so "  fil " finds Fillet1. Its
    // parent bracket stays shown although its own name does not match.
    panel.Filter("  fil ");
    QCOMPARE(Shown(panel), (QStringList{"bracket", "Fillet1"}));
    panel.Filter("cyl");
    QCOMPARE(Shown(panel), (QStringList{"bracket", "Cut1", "Cylinder1"}));
    // Cut1 was shut, since only bracket was remembered. The filter has to open it, or the matching
    // Cylinder1 would stay out of sight.
    QVERIFY(ItemAt(panel, "solid.of")->isExpanded());
    panel.Filter("");
    QCOMPARE(Shown(panel).size(), panel.RowsDrawn());
    // The remembered rows come back, and the way to the current row is opened.
    QCOMPARE(OpenItems(panel), (QStringList{"bracket", "solid.of"}));
    // Rows opened by the filter, and solid.of opened to reach the current row, are not the
    // person's choice. Storing them would make every search change what opens next time.
    QCOMPARE(Remembered("bracket"), QStringList{"bracket"});
    // Searching reaches rows that have not grown yet.
    QJsonObject record = OutlinerFixture("rig.cadasm.json");
    Remember("rig", {});
    panel.Show(record, kFixtures, QJsonObject());
    QVERIFY(!ItemAt(panel, "hand/palm"));
    panel.Filter("palm");
    QCOMPARE(Shown(panel), (QStringList{"rig", "hand", "palm"}));
  }

  // Hooks over a list of parts, as the window answers for the viewport.
  void ShowsAndHidesThroughTheEye() {
    OutlinerPanel panel;
    QMap<QString, bool> hidden{{"base", false}, {"arm", false}, {"hand/palm", false}, {"hand/finger", true}};
    // A key stands for the part itself and for all parts below it. The slash matters: without it
    // "hand" would also answer for a part named "handle".
    const auto answers = [](const QString& key, const QString& part) {
      return key == "*" || part == key || part.startsWith(key + u'/');
    };
    // The answers are -1 when no part belongs to the key, 1 when all are shown, 0 when all are
    // hidden and 2 when they differ. For "hand", palm is shown and finger is hidden, so shown = 1,
    // gone = 1 and the answer is 2.
    panel.visibilityOf = [&](const QString& key) {
      if (key.isEmpty()) return -1;
      int shown = 0, gone = 0;
      for (auto it = hidden.cbegin(); it != hidden.cend(); ++it) {
        if (answers(key, it.key())) (it.value() ? gone : shown) += 1;
      }
      if (shown + gone == 0) return -1;
      return gone == 0 ? 1 : (shown == 0 ? 0 : 2);
    };
    panel.setHidden = [&](const QString& key, bool hide) {
      for (auto it = hidden.begin(); it != hidden.end(); ++it) {
        if (answers(key, it.key())) it.value() = hide;
      }
    };
    panel.Show(OutlinerFixture("rig.cadasm.json"), kFixtures, QJsonObject());
    panel.RefreshVisibility();
    QTreeWidgetItem* top = panel.topLevelItem(0);
    QTreeWidgetItem* hand = ItemAt(panel, "hand");
    QTreeWidgetItem* base = ItemAt(panel, "base");
    QCOMPARE(panel.VisibilityKey(top), QStringLiteral("*"));
    QCOMPARE(hand->data(2, OutlinerPanel::EyeStateRole).toInt(), 2);
    QCOMPARE(hand->toolTip(2), QStringLiteral("Some parts inside are hidden; click to hide all of them."));
    QCOMPARE(base->data(2, OutlinerPanel::EyeStateRole).toInt(), 1);
    QCOMPARE(base->toolTip(2), QStringLiteral("Hide this item and everything inside it."));
    // No part answers for a joint, so the hook gives -1 and the row gets no eye.
    QVERIFY(ItemAt(panel, "#j1")->icon(2).isNull());

    // Partly hidden: hidden whole; then shown whole. Clicks elsewhere do nothing.
    panel.itemClicked(hand, 0);
    QCOMPARE(hidden.value("hand/palm"), false);
    // From the mixed state the first click hides what is still shown and never shows the rest.
    // Only the next click, from state 0, shows both parts again.
    panel.itemClicked(hand, 2);
    QCOMPARE(hidden.value("hand/palm"), true);
    QCOMPARE(hidden.value("hand/finger"), true);
    QCOMPARE(hand->data(2, OutlinerPanel::EyeStateRole).toInt(), 0);
    QCOMPARE(hand->toolTip(2), QStringLiteral("Show this item and everything inside it."));
    // base and arm are still shown while both parts of hand are hidden, so the top row turns
    // mixed. Its eye must be refreshed although the click was on a row below it.
    QCOMPARE(top->data(2, OutlinerPanel::EyeStateRole).toInt(), 2);
    panel.itemClicked(hand, 2);
    QCOMPARE(hidden.value("hand/finger"), false);
    QCOMPARE(top->data(2, OutlinerPanel::EyeStateRole).toInt(), 1);
    // The top row stands for everything.
    panel.itemClicked(top, 2);
    QVERIFY(!hidden.values().contains(false));
  }

  void ListsBodies() {
    OutlinerPanel panel;
    ShowBracket(panel);
    const int rows = panel.RowsDrawn();
    // A single body adds no rows; the Bodies group appears from two bodies on.
    panel.ShowBodies({"Solid1\tok\t1,2,3"});
    QCOMPARE(panel.RowsDrawn(), rows);
    // Each line holds a name, a state and a point inside the body, parted by tabs. The state and
    // the point may be empty, as in the three bodies further down.
    const QStringList two{"Solid12\tclosed\t1,2,3", "Lump\topen\t4,5,6"};
    panel.ShowBodies(two);
    QTreeWidgetItem* bodies = panel.topLevelItem(panel.topLevelItemCount() - 1);
    QCOMPARE(bodies->text(0), QStringLiteral("Bodies"));
    QCOMPARE(bodies->data(1, OutlinerPanel::FiguresRole).toString(), QStringLiteral("2"));
    QVERIFY(bodies->isExpanded());
    QCOMPARE(bodies->child(0)->toolTip(0), QStringLiteral("closed\n\na point inside it names it in the study file: 1,2,3"));
    QCOMPARE(panel.VisibilityKey(bodies), QStringLiteral("*"));
    QCOMPARE(panel.VisibilityKey(bodies->child(0)), QString());
    panel.ShowBodies(two);
    QCOMPARE(panel.topLevelItem(panel.topLevelItemCount() - 1), bodies);
    // The second call with the same two bodies keeps the same items, so the count grows by three
    // in all: the group and its two bodies.
    QCOMPARE(panel.rowOf.size(), rows + 3);

    QSignalSpy chosen(&panel, &OutlinerPanel::BodyChosen);
    panel.setCurrentItem(bodies->child(0));
    panel.setCurrentItem(bodies->child(1));
    QCOMPARE(chosen.size(), 2);
    // The signal carries the number at the end of the body's name: 12 for Solid12, and 0 for Lump,
    // which has none.
    QCOMPARE(chosen.at(0).at(0).toInt(), 12);
    QCOMPARE(chosen.at(1).at(0).toInt(), 0);

    panel.ShowBodies({"A\t\t", "B\t\t", "C\t\t"});
    QCOMPARE(panel.topLevelItem(panel.topLevelItemCount() - 1)->childCount(), 3);
    // A changed list replaces the old group: one group and three bodies make rows + 4. Entries of
    // the old items left in rowOf would make this larger.
    QCOMPARE(panel.rowOf.size(), rows + 4);
    QCOMPARE(panel.topLevelItemCount(), 2);
  }

  void AnswersChoicesAndDoubleClicks() {
    OutlinerPanel panel;
    QSignalSpy plane(&panel, &OutlinerPanel::SketchOnPlaneWanted);
    QSignalSpy edit(&panel, &OutlinerPanel::EditNodeWanted);
    QSignalSpy open(&panel, &OutlinerPanel::OpenRecord);
    QSignalSpy refused(&panel, &OutlinerPanel::OpenRefused);
    QSignalSpy node(&panel, &OutlinerPanel::NodeChosen);
    QSignalSpy viewport(&panel, &OutlinerPanel::ChoseInViewport);
    panel.OpenChosen();
    // takeFirst also empties the spy, so each later check sees only the signals sent after this
    // point.
    QCOMPARE(refused.takeFirst().at(0).toString(), QStringLiteral("no row is chosen in the tree"));
    QCOMPARE(panel.WhyNoRecord(), QStringLiteral("no row is chosen in the tree"));
    QCOMPARE(panel.ChosenRow(), ModelRow());

    ShowBracket(panel);
    QCOMPARE(viewport.size(), 0);  // nothing became current
    panel.itemDoubleClicked(ItemAt(panel, "bracket/origin/XY"), 0);
    QCOMPARE(plane.takeFirst().at(0).toString(), QStringLiteral("XY"));
    // Neither of these may ask for a sketch: column 2 holds the eye, and an axis is no plane.
    panel.itemDoubleClicked(ItemAt(panel, "bracket/origin/XY"), 2);
    panel.itemDoubleClicked(ItemAt(panel, "bracket/origin/X-axis"), 0);
    QVERIFY(plane.isEmpty());
    panel.itemDoubleClicked(ItemAt(panel, "solid.of"), 0);
    QCOMPARE(edit.takeFirst(), (QVariantList{"solid.of", "Cut1"}));

    panel.setCurrentItem(ItemAt(panel, "solid.of"));
    // A feature row is announced through NodeChosen with its address, while the top row goes out
    // through ChoseInViewport.
    QCOMPARE(node.takeFirst().at(0).toString(), QStringLiteral("solid.of"));
    panel.setCurrentItem(panel.topLevelItem(0));
    QCOMPARE(viewport.last().at(0).toString(), QStringLiteral("bracket"));
    QCOMPARE(panel.ChosenAddress(), QStringLiteral("bracket"));
    QCOMPARE(panel.WhyNoRecord(), QStringLiteral("bracket names no record this window has a page for: kernel 7.8"));
    panel.OpenChosen();
    QCOMPARE(refused.takeFirst().at(0).toString(), panel.WhyNoRecord());

    panel.Show(OutlinerFixture("rig.cadasm.json"), kFixtures, QJsonObject());
    panel.setCurrentItem(panel.topLevelItem(0));
    QCOMPARE(panel.ChosenRecord(), kFixtures + QStringLiteral("/rig.cadasm.json"));
    panel.OpenChosen();
    QCOMPARE(open.takeFirst().at(0).toString(), kFixtures + QStringLiteral("/rig.cadasm.json"));
    panel.Show(OutlinerFixture("rig.cadasm.json"), QString(), QJsonObject());
    panel.setCurrentItem(panel.topLevelItem(0));
    // The row still names its record, but without a folder there is no path to build. ChosenRecord
    // is then empty and WhyNoRecord gives the reason.
    QCOMPARE(panel.ChosenRecord(), QString());
    QCOMPARE(panel.WhyNoRecord(), QStringLiteral("rig names the record rig.cadasm.json, but the record above it came "
                                                 "as bytes, so there is no directory to look in"));

    // Only selected solid rows with addresses, each once, in selection order.
    ShowBracket(panel);
    ItemAt(panel, "solid")->setSelected(true);
    ItemAt(panel, "bracket")->setSelected(true);
    ItemAt(panel, "solid.of.a")->setSelected(true);
    // In the tree Extrude1 (solid.of.a) stands above Fillet1 (solid), so this order shows that the
    // selection order is kept. The part's own row, bracket, is left out although it is selected.
    QCOMPARE(panel.ChosenAddresses(), (QStringList{"solid", "solid.of.a"}));
  }

  // The sketches saved with a built part stand under it after its history, each once and
  // only under that part, and a double-click on any sketch row asks for that sketch.
  void ListsAndOpensTheSketchesOfAPart() {
    OutlinerPanel panel;
    QSignalSpy sketch(&panel, &OutlinerPanel::OpenSketchWanted);
    QSignalSpy refused(&panel, &OutlinerPanel::OpenRefused);
    // The list is given before the part is drawn, so the panel has to keep it until a part of that
    // name comes. Sketch1 gets no row of its own under sketches because Extrude1 already shows it.
    panel.ShowSavedSketches("bracket", {"Sketch1.sketch.json", "Slot.sketch.json"});
    ShowBracket(panel);
    panel.ShowKeptSketch("Sketch3");
    QCOMPARE(panel.WhatItSays(), QStringLiteral("bracket   %1\n"
                                                "  Origin   \n"
                                                "  Sketch1   \n"
                                                "  Extrude1   -\n"
                                                "  Cut1   -\n"
                                                "    Cylinder1   -\n"
                                                "  Fillet1   -\n"
                                                "  Slot   \n"
                                                "  Sketch3   \n")
                                     .arg(QLatin1String(kBracketFigures)));
    QCOMPARE(ItemAt(panel, "bracket/sketches/Slot")->toolTip(0),
             QStringLiteral("Slot.sketch.json, saved with bracket; no feature uses it yet."));

    QString extruded;
    // Looked up by name, because the address of a sketch used by a feature hangs on that feature's
    // place in the history.
    for (QTreeWidgetItemIterator it(&panel); *it; ++it)
      if ((*it)->text(0) == QLatin1String("Sketch1")) extruded = panel.rowOf.value(*it).address;
    QVERIFY(extruded.startsWith("solid") && extruded.endsWith(".sketch"));
    for (const QString& address : {QStringLiteral("bracket/sketches/Slot"), QStringLiteral("bracket/sketch"), extruded})
      panel.itemDoubleClicked(ItemAt(panel, address), 0);
    QCOMPARE(sketch.size(), 3);
    QCOMPARE(sketch.at(0), (QVariantList{"bracket/sketches/Slot", "Slot"}));
    // The kept sketch has the fixed address bracket/sketch, while saved ones stand at
    // bracket/sketches/ followed by their name without the file ending.
    QCOMPARE(sketch.at(1), (QVariantList{"bracket/sketch", "Sketch3"}));
    QCOMPARE(sketch.at(2), (QVariantList{extruded, "Sketch1"}));
    QVERIFY(refused.isEmpty());

    // Another part's sketches are not this one's.
    panel.ShowSavedSketches("other", {"Slot.sketch.json"});
    QVERIFY(!ItemAt(panel, "bracket/sketches/Slot"));
    panel.ShowEmptyPart("Part1", {"Sketch1.sketch.json"});
    // No feature uses Sketch1 in an empty part, so the saved file gets its row here. Sketch3 was
    // kept in the panel and comes along to the new part.
    QCOMPARE(panel.WhatItSays(), QStringLiteral("Part1   No features\n  Origin   \n  Sketch1   \n  Sketch3   \n"));
  }

  void ShowsTypesOnlyWhenWide() {
    OutlinerPanel panel;
    ShowBracket(panel);
    panel.show();
    // The limit is on the width of the viewport, so the border around it is measured and added to
    // each size asked for.
    const int frame = panel.width() - panel.viewport()->width();
    panel.resize(419 + frame, 300);
    // The new width may only arrive once events are handled, so the test waits for it before it
    // reads the columns.
    QTRY_COMPARE(panel.viewport()->width(), 419);
    QCOMPARE(panel.header()->sectionSize(3), 26);
    QCOMPARE(panel.headerItem()->text(3), QString());
    QCOMPARE(panel.topLevelItem(0)->text(3), QString());
    panel.resize(420 + frame, 300);
    QTRY_COMPARE(panel.viewport()->width(), 420);
    QCOMPARE(panel.header()->sectionSize(3), 110);
    QCOMPARE(panel.headerItem()->text(3), QStringLiteral("Type"));
    // The type is held in TypeRole at any width, and the visible text is filled from it only when
    // the column is wide enough to read.
    QCOMPARE(panel.topLevelItem(0)->text(3), panel.topLevelItem(0)->data(3, OutlinerPanel::TypeRole).toString());
    QVERIFY(!panel.topLevelItem(0)->text(3).isEmpty());
    // Eye, Name, Type, status.
    QCOMPARE(panel.header()->logicalIndex(0), 2);
    QCOMPARE(panel.header()->logicalIndex(1), 0);
    QCOMPARE(panel.header()->logicalIndex(2), 3);
    QCOMPARE(panel.header()->logicalIndex(3), 1);
  }

  // The Type column comes only where the names keep their room beside it: a name is
  // never cut to make room for the kind of row it is.
  void NamesComeBeforeTheTypes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("types");
    const QString longName = QStringLiteral("Pump housing, left-hand, second revision for the test rig");
    QTest::newRow("a short name in a wide tree") << "Part1" << 420 << true;
    // A width of 520 is well over the 420 at which types may appear, so here only the length of
    // the name keeps them away.
    QTest::newRow("a long name in a wide tree") << longName << 520 << false;
    QTest::newRow("a long name in a tree with room for both") << longName << 900 << true;
  }
  void NamesComeBeforeTheTypes() {
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(bool, types);
    OutlinerPanel panel;
    panel.show();
    const int frame = panel.width() - panel.viewport()->width();
    panel.resize(width + frame, 300);
    QTRY_COMPARE(panel.viewport()->width(), width);
    // Named after the tree has its width, as a part opened into a wide dock is.
    panel.ShowEmptyPart(name, {});
    QCOMPARE(panel.headerItem()->text(3), types ? QStringLiteral("Type") : QString());
    QCOMPARE(panel.topLevelItem(0)->text(3).isEmpty(), !types);
    // The least room a name needs is its indentation, its icon and the width of its text.
    QTRY_VERIFY(panel.header()->sectionSize(0) >=
                panel.indentation() + panel.iconSize().width() + panel.fontMetrics().horizontalAdvance(name));
  }

  // A status longer than a glyph, such as an imported file's, widens its column to be
  // read whole in the room the names leave; a name is still never cut for it.
  void StatusesReadWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("whole");
    const QString longName = QStringLiteral("Pump housing, left-hand");
    QTest::newRow("an import in the dock at 1920 x 1080") << "cube20" << "import, STL (binary)" << 249 << true;
    QTest::newRow("an import in the dock at 1366 x 768") << "cube20" << "import, STL (binary)" << 250 << true;
    QTest::newRow("an import in a dock too narrow") << "cube20" << "import, STL (binary)" << 200 << false;
    QTest::newRow("a glyph") << "Part1" << "-" << 249 << true;
    QTest::newRow("a long name first") << longName << "import, STL (binary)" << 249 << false;
  }
  void StatusesReadWhole() {
    QFETCH(QString, name);
    QFETCH(QString, status);
    QFETCH(int, width);
    QFETCH(bool, whole);
    OutlinerPanel panel;
    panel.show();
    const int frame = panel.width() - panel.viewport()->width();
    panel.resize(width + frame, 300);
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    KeskTest::SettleLayout(panel);
    QCOMPARE(panel.viewport()->width(), width);
    // Filled as an imported file fills it, from outside the part's record.
    auto* row = new QTreeWidgetItem(QStringList{name, status});
    panel.addTopLevelItem(row);
    row->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("cautions"), QStringLiteral("1")}));
    panel.expandAll();
    KeskTest::SettleLayout(panel);
    const QFontMetrics metrics = panel.fontMetrics();
    // Qt's item views leave the style's focus margin plus one pixel on either side of the text, so
    // that much of the column cannot hold letters.
    const int margins = 2 * (panel.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &panel) + 1);
    // Compared both ways: where whole is false the status must really be cut, which shows that the
    // name kept its room first.
    QCOMPARE(metrics.horizontalAdvance(status) <= panel.columnWidth(1) - margins, whole);
    QVERIFY(panel.columnWidth(1) >= OutlinerPanel::kStatusWidth);
    QVERIFY2(panel.indentation() + metrics.horizontalAdvance(name) <= panel.columnWidth(0),
             qPrintable(QString::number(panel.columnWidth(0))));
    // The columns together must fit the viewport, so the room for a status may not come from
    // making the tree scroll sideways.
    int columns = 0;
    for (int i = 0; i < panel.columnCount(); ++i) columns += panel.columnWidth(i);
    QVERIFY2(columns <= width, qPrintable(QString::number(columns)));
  }

  void RemembersOpenRows() {
    Remember("bracket", {"bracket", "bracket/origin", "solid.of"});
    OutlinerPanel panel;
    ShowBracket(panel);
    QVERIFY(!panel.openAll);
    // The origin is on the stored list but is not opened by a drawing.
    QCOMPARE(OpenItems(panel), (QStringList{"bracket", "solid.of"}));
    ItemAt(panel, "solid.of")->setExpanded(false);
    // Shutting solid.of stores what is open now, so bracket/origin, which the drawing had left
    // shut, drops off the list as well.
    QCOMPARE(Remembered("bracket"), QStringList{"bracket"});
    ItemAt(panel, "bracket/origin")->setExpanded(true);
    QCOMPARE(Remembered("bracket"), (QStringList{"bracket", "bracket/origin"}));
    // FoldOrigins shuts the origin and forgets it; other rows stay.
    panel.FoldOrigins();
    QCOMPARE(OpenItems(panel), QStringList{"bracket"});
    QCOMPARE(Remembered("bracket"), QStringList{"bracket"});

    // Without a name, openings change the set and write nothing.
    OutlinerPanel nameless;
    nameless.ShowEmptyPart("loose");
    nameless.topLevelItem(0)->child(0)->setExpanded(true);
    QVERIFY(nameless.opened.contains("loose/origin"));
    QCOMPARE(OpenRows().allKeys(), QStringList{"outliner/opened/bracket"});
  }

  void OpensToADepth_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("open");
    QTest::newRow("0") << 0 << QStringList();
    // The redrawing opens nothing: the remembered list was emptied first.
    QTest::newRow("1") << 1 << QStringList();
    QTest::newRow("2") << 2 << QStringList{"bracket"};
    // Addresses follow how the solid is built, while the tree shows the history in order. Fillet1
    // is solid, Cut1 is solid.of and Extrude1 is solid.of.a, yet all three are direct children of
    // bracket. The origin stays shut even at this depth.
    QTest::newRow("3") << 3 << QStringList{"bracket", "solid.of.a.sketch", "solid.of.a", "solid.of", "solid"};
  }
  void OpensToADepth() {
    QFETCH(int, depth);
    QFETCH(QStringList, open);
    Remember("bracket", {"bracket"});
    OutlinerPanel panel;
    ShowBracket(panel);
    panel.OpenToDepth(depth);
    QCOMPARE(OpenItems(panel), open);
    // The stored list is sorted by address and OpenItems follows the tree, so the expected list is
    // sorted before the two are compared.
    QStringList sorted = open;
    sorted.sort();
    QCOMPARE(Remembered("bracket"), sorted);
    QCOMPARE(panel.RowsDrawn(), 13);
  }

  void OpensTheWayToARow() {
    Remember("rig", {});
    OutlinerPanel panel;
    panel.Show(OutlinerFixture("rig.cadasm.json"), kFixtures, QJsonObject());
    QCOMPARE(OpenItems(panel), QStringList());
    const int read = panel.filesRead;
    QVERIFY(!ItemAt(panel, "hand/palm"));
    QVERIFY(panel.OpenRowAt("hand/palm"));
    QCOMPARE(panel.ChosenAddress(), QStringLiteral("hand/palm"));
    // The way to palm leads through hand, whose file has not been read yet, so finding the row has
    // to read it.
    QVERIFY(panel.filesRead > read);
    QVERIFY(ItemAt(panel, "hand")->isExpanded());
    QVERIFY(Remembered("rig").contains("hand"));

    QVERIFY(!panel.OpenRowAt("nowhere"));
    // A search that finds nothing leaves the chosen row and the open rows as they were.
    QCOMPARE(panel.ChosenAddress(), QStringLiteral("hand/palm"));
    QVERIFY(panel.topLevelItem(0)->isExpanded());
  }

  void ParksAndRestores() {
    OutlinerPanel panel;
    QJsonObject record = OutlinerFixture("rig.cadasm.json");
    record["mismatches"] = QJsonArray{"off"};
    panel.Show(record, kFixtures, QJsonObject());
    const QString said = panel.WhatItSays();
    const int rows = panel.RowsDrawn();
    QSharedPointer<OutlinerHeld> held = panel.Park();
    QCOMPARE(panel.topLevelItemCount(), 0);
    QVERIFY(!panel.sawMismatch);
    QVERIFY(panel.mismatches.isEmpty());
    QVERIFY(panel.rowOf.isEmpty());
    // Parking empties the tree and its mismatch state but keeps openKey, so an empty tree does not
    // mean an empty key.
    QCOMPARE(panel.openKey, QStringLiteral("rig"));

    ShowBracket(panel);
    panel.Restore(held);
    // Restore moves the items back into the panel in place of the bracket drawn meanwhile. The
    // holder must be left empty, or the same items would have two owners.
    QVERIFY(held->items.isEmpty());
    QCOMPARE(panel.RowsDrawn(), rows);
    QCOMPARE(panel.rowOf.size(), rows);
    QCOMPARE(panel.mismatches, QStringList{"off"});
    QCOMPARE(panel.openKey, QStringLiteral("rig"));
    QCOMPARE(panel.recordFolder, kFixtures);
    QCOMPARE(panel.topLevelItem(0)->text(0), QStringLiteral("rig"));
    panel.expandAll();
    // Only the first line is compared, because expandAll opens rows that were shut when the text
    // was taken.
    QVERIFY(panel.WhatItSays().startsWith(said.section(u'\n', 0, 0)));
    // A null holder changes nothing: the tree that was just restored stays.
    panel.Restore(QSharedPointer<OutlinerHeld>());
    QCOMPARE(panel.RowsDrawn(), rows);

    // A held tree nobody restores is freed with its holder.
    ShowBracket(panel);
    QSharedPointer<OutlinerHeld> dropped = panel.Park();
    dropped.reset();
    QCOMPARE(panel.topLevelItemCount(), 0);
  }

  void CountsRowsUnderThePointer() {
    OutlinerPanel panel;
    Remember("bracket", {"bracket"});
    ShowBracket(panel);
    panel.resize(500, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTreeWidgetItem* fillet = ItemAt(panel, "solid");
    // bracket, Origin and its six, Sketch1, Extrude1, Cut1, Cylinder1: Fillet1 is the 13th.
    QCOMPARE(panel.RowUnderPointer(panel.visualItemRect(fillet).center()), 12);
    ItemAt(panel, "solid.of.a")->setHidden(true);
    // A row hidden by its flag is not counted, unlike one in a shut parent, so the number falls by
    // one.
    QCOMPARE(panel.RowUnderPointer(panel.visualItemRect(fillet).center()), 11);
    // This point lies below the last row, where no row answers.
    QCOMPARE(panel.RowUnderPointer(QPoint(5, 590)), -1);
  }
};

KESK_TEST(OutlinerPanelTest)
#include "OutlinerPanelTest.moc"

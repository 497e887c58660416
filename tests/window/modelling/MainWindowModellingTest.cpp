/*
 * Drives a real MainWindow through its window families and checks the body entries of the context
 * menu, the picker that fills a settings field, typed lengths and the study mesh. Menu entries
 * start as plain ContextEntry rows, are grouped into submenus, become a QMenu and are run by label
 * through ChooseContextRow. Effects are read back from the window's state, such as the working
 * set's colours, the part in hand and lastMessage. A pick and a typed length are answered later,
 * so those tests check the waiting state first and the result after it.
 */
#include "KeskTest.h"

#include "BodiesTestKit.h"
#include "settings/SettingsTree.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/DirectFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The same box is both operands of the fuse and the argument of BodyKey, so the stored colour can
// be looked up under the key of the body that was coloured.
const QJsonObject kModellingBox{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};

// Flattens each entry to one text, so a whole menu compares in a single QCOMPARE. The colour is
// written only for a swatch; an entry that is off and has none reads "Box|off|reason|".
QStringList ModellingLines(const QList<ContextEntry>& entries) {
  QStringList lines;
  for (const ContextEntry& entry : entries)
    lines << QString("%1|%2|%3|%4")
                 .arg(entry.label, entry.enabled ? "on" : "off", entry.whyNot,
                      entry.swatch ? entry.colour.name() : QString());
  return lines;
}

}  // namespace

class MainWindowModellingTest : public QObject {
  Q_OBJECT

 private slots:
  // Nothing open and nothing selected: every entry is off with its reason.
  void TheEntriesWithNothingOpen() {
    MainWindow window;
    // The caller's own entry has to survive at the front, because ModelContextEntries appends to
    // the list it is given.
    QList<ContextEntry> entries{ContextEntry{}};
    entries.first().label = "kept";
    window.bodies().ModelContextEntries(entries);
    // 1 kept entry, 1 separator with an empty label, 5 body kinds, 1 Push/Pull, 4 direct edits, 1
    // Boolean, 8 swatches and No Colour make 22. Another swatch or body kind changes this number.
    QCOMPARE(entries.size(), 22);
    // The placing, push and direct edit reasons are asked from the checks themselves, so the test
    // ties each entry to its check and not to a wording.
    QString placeWhy;
    window.bodies().CanPlaceBodyHere(placeWhy);
    QString pushWhy;
    window.direct().CanPushPull(pushWhy);
    QString directWhy;
    window.direct().CanDirectEdit(directWhy);
    QStringList expected{"kept|off||", "|off||"};
    for (const char* kind : {"Box", "Cylinder", "Sphere", "Cone", "Torus"})
      expected << QString("%1|off|%2|").arg(kind, placeWhy);
    expected << QString("Push/Pull Face|off|%1|").arg(pushWhy);
    for (const char* title : {"Move Face", "Offset Face", "Delete Face", "Blend Faces"})
      expected << QString("%1|off|%2|").arg(title, directWhy);
    expected << "Boolean|off|Add two bodies to combine them.|";
    for (const HandModelling::Swatch& swatch : HandModelling::Swatches())
      expected << QString("Colour %1|off|Select a body first.|%2").arg(swatch.name, swatch.colour.name());
    // No Colour is flagged as a swatch too, so its last field holds a colour name.
    expected << "No Colour|off|Select a body first.|#000000";
    QCOMPARE(ModellingLines(entries), expected);
    QCOMPARE(placeWhy, QString("No project open. Use File > Open Project."));
  }

  // The viewport's grouping drops the separator and puts the entries in their submenus.
  void TheViewportMenu() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(
        window, folder,
        QJsonObject{{"name", "block"},
                    {"solid", QJsonObject{{"kind", "fuse"}, {"a", kModellingBox}, {"b", kModellingBox}}}}));
    const QList<ContextEntry> grouped = window.bodies().ContextEntriesFor("viewport");
    QStringList colour;
    QStringList addBody;
    for (const ContextEntry& entry : grouped) {
      QVERIFY(!entry.label.isEmpty());
      if (entry.submenu == "Colour") colour << entry.label;
      if (entry.submenu == "Add Body") addBody << entry.label;
      // The fuse supplies two bodies, which is enough to turn Boolean on.
      if (entry.label == "Boolean") {
        QCOMPARE(entry.submenu, QString("Assembly"));
        QVERIFY(entry.enabled);
      }
    }
    QCOMPARE(addBody, (QStringList{"Box", "Cylinder", "Sphere", "Cone", "Torus"}));
    // The 8 swatches plus No Colour.
    QCOMPARE(colour.size(), 9);
    QCOMPARE(colour.last(), QString("No Colour"));

    QMenu* menu = window.bodies().BuildContextMenu("viewport", &window);
    QStringList titles;
    for (QAction* action : menu->actions())
      if (action->menu()) titles << action->menu()->title();
    QVERIFY(titles.contains("Add Body"));
    QVERIFY(titles.contains("Colour"));
    // If there were no Colour submenu, the title check above would already have ended the test, so
    // the pointer is set before it is used.
    QMenu* colours = nullptr;
    for (QAction* action : menu->actions())
      if (action->menu() && action->menu()->title() == "Colour") colours = action->menu();
    QCOMPARE(colours->actions().first()->text(), QString("Red"));
    QCOMPARE(KeskTest::HandIdOf(colours->actions().first()), QString("context.colour-red"));
    QVERIFY(!colours->actions().first()->icon().isNull());
    // Deleted only after the last look at its actions, since colours points into this menu.
    delete menu;

    // A row is chosen by the full label that ModelContextEntries gives, "Colour Red", while the
    // action in the submenu shows only "Red".
    QVERIFY(window.bodies().ChooseContextRow("viewport", "Colour Red"));
    // Colours are nested by part name, then by body key, with the colour as hex text.
    QCOMPARE(window.project().workingSet.colours.value("block")
                 .toObject()
                 .value(HandModelling::BodyKey(kModellingBox))
                 .toString(),
             QString("#c8483e"));
    // Clearing the last colour removes the part's own object as well, so the map ends up empty and
    // not as an empty object under "block".
    QVERIFY(window.bodies().ChooseContextRow("viewport", "No Colour"));
    QCOMPARE(window.project().workingSet.colours, QJsonObject());
  }

  // An off entry is not run; a body kind on the ground starts an empty part and places it.
  void PlacingFromTheMenu() {
    QTemporaryDir folder;
    MainWindow window;
    // Without a project root placing is off, so this row returns false here and true once
    // projectRoot is set.
    QVERIFY(!window.bodies().ChooseContextRow("viewport", "Torus"));
    window.projectRoot = folder.path();
    // No click opened a menu, so the context point is set by hand to the middle of the viewport.
    window.toolRows().lastContextPoint = QPointF(window.viewport->width() / 2.0, window.viewport->height() / 2.0);
    QVERIFY(window.bodies().ChooseContextRow("viewport", "Torus"));
    QVERIFY(window.session);
    QVERIFY(window.handChain().sayAfterPreview.startsWith("torus "));
  }

  // The Settings picker takes a field only while a part with named faces is open, and a
  // pick without a name leaves the field waiting.
  void SettingsPicker() {
    MainWindow window;
    QVERIFY(SettingsTree::Picker());
    QLineEdit field;
    QString why;
    QVERIFY(!SettingsTree::Picker()(&field, why));
    QCOMPARE(why, QString("No part with named faces is open. Open the part first."));
    QVERIFY(!window.bodies().pickTarget);
    BodiesKit::ChildlessSession(window);
    PartSubshape unnamed;
    unnamed.kind = "face";
    unnamed.index = 1;
    PartSubshape named = unnamed;
    named.index = 2;
    named.token = "face:Plane:50:0,0,5:0,0,1:-:2";
    // Face 1 has no token and face 2 has one; the picks below differ only in which of them they
    // hit.
    window.partInHand.subshapes = {unnamed, named};
    QVERIFY(SettingsTree::Picker()(&field, why));
    QCOMPARE(window.lastMessage, QString("Select a face or edge in the view."));
    // The handler runs during the emit, so its effects can be checked on the next line.
    emit window.viewport->FacePicked(1, 0);
    QCOMPARE(window.lastMessage, QString("That face or edge has no name. Select another."));
    QCOMPARE(field.text(), QString());
    emit window.viewport->FacePicked(2, 0);
    QCOMPARE(field.text(), named.token);
    QCOMPARE(window.lastMessage, QString("Selected: %1").arg(named.token));
    QVERIFY(!window.bodies().pickTarget);
  }

  // A plain number is read at once; any other text is asked once, and its answer, a
  // refusal included, is held for it.
  void TypedLengthsAreHeld() {
    MainWindow window;
    double mm = 0;
    QVERIFY(window.bodies().ReadTypedLength("12", mm));
    QCOMPARE(mm, 12.0);
    // False means not known yet here: the text is sent off and stays in lengthsInFlight until its
    // answer arrives.
    QVERIFY(!window.bodies().ReadTypedLength("2 in", mm));
    QVERIFY(window.bodies().lengthsInFlight.contains("2 in"));
    QVERIFY(!window.bodies().ReadTypedLength("2 in", mm));
    QTRY_VERIFY_WITH_TIMEOUT(window.bodies().typedLengths.contains("2 in"), 60000);
    QVERIFY(window.bodies().lengthsInFlight.isEmpty());
    // The answer may be a length or a refusal, which is held as NaN. Either passes, as long as the
    // return value agrees with it.
    const double held = window.bodies().typedLengths.value("2 in");
    QCOMPARE(window.bodies().ReadTypedLength("2 in", mm), !std::isnan(held));
    QVERIFY(window.bodies().lengthsInFlight.isEmpty());
    // Planting a refusal covers that branch whatever the answer to "2 in" was.
    window.bodies().typedLengths.insert("nothing", std::numeric_limits<double>::quiet_NaN());
    QVERIFY(!window.bodies().ReadTypedLength("nothing", mm));
    QVERIFY(window.bodies().lengthsInFlight.isEmpty());
  }

  // The flag selects the panel: false needs the study panel, true the thermal one, and each has
  // its own reason when absent.
  void StudyMesh() {
    MainWindow window;
    // The docks' study panels left out: meshing has nobody to ask.
    window.study().studyPanel = nullptr;
    window.study().thermalPanel = nullptr;
    QString why;
    QVERIFY(!window.study().ShowStudyMesh(false, why));
    QCOMPARE(why, QString("Simulation panel not available."));
    QVERIFY(!window.study().ShowStudyMesh(true, why));
    QCOMPARE(why, QString("Thermal panel not available."));
    // A thermal result on show is drawn from its own field, without meshing.
    window.study().shownStudyKind = "Thermal";
    // Four points as flat x, y, z values, and two triangles sharing the edge from point 0 to point
    // 1.
    window.fieldRecord.vertices = {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10};
    window.fieldRecord.triangles = {0, 1, 2, 0, 1, 3};
    window.fieldRecord.read = true;
    QVERIFY(window.study().ShowStudyMesh(true, why));
    // The count comes from the viewport, so the message has to agree with what is drawn.
    QCOMPARE(window.lastMessage,
             QString("Solve mesh: %1 surface triangles").arg(window.viewport->SolverMeshTriangles()));
  }
};

KESK_TEST(MainWindowModellingTest)
#include "MainWindowModellingTest.moc"

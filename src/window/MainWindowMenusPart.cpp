// The Part menu with the Part Design commands on top, and new bodies by kind.
#include "forms/FeatureForm.h"
#include "window/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/MainWindowMenusKit.h"
#include "window/MenuBook.h"
#include "window/OpenNowFamily.h"
#include "window/PartCommandsFamily.h"
#include "window/PartSessionFamily.h"
#include "window/RunsFamily.h"
#include "window/SketchFamily.h"
#include "window/TasksFamily.h"
#include "window/ToolRowsFamily.h"

#include "commands/ToolRow.h"
#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "forms/KindFormPlace.h"
#include "forms/KindTable.h"
#include "hand/ModelHand.h"
#include "window/CommandRegistry.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace {

// Builds the Part menu and starts new bodies by kind. BuildPartMenu puts the entries of
// BuildPartDesignMenu on top and adds its own below, in the order the user sees them. An entry
// either goes through the menu helpers, which take a why-not or a fixed reason, or is a plain
// action from PartEntry, for which no why-not is given here. Entries that add a body of a named
// kind end in AddBodyOfKind, which needs a part session and the table of kinds before it can open
// a form. The accepted form's node then goes to AskPartAdd.
QAction* PartEntry(QMenu* menu, MainWindow* window, const QString& label, const QString& id,
                   const std::function<void()>& run) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  // The window is the context of the connection, so Qt drops it when the window is destroyed and
  // run is not called with a dead window. The lambda keeps its own copy of run, since the
  // reference ends with this call.
  QObject::connect(action, &QAction::triggered, window, [run] { run(); });
  return action;
}

}  // namespace

// Appends to a menu the caller has already made and adds no title of its own. BuildPartMenu calls
// it first, so whatever is added here stands above the Primitives submenu.
void MainWindow::BuildPartDesignMenu(QMenu* menu) {
  // One flag picks the label, the id, the act and the why-not, so the greying and the action
  // cannot disagree. With cut false the entry is Extrude under part-design.pad, and with cut true
  // it is Extruded Cut under part-design.pocket.
  for (const bool cut : {false, true}) {
    const QString label = cut ? QStringLiteral("Extruded Cut") : QStringLiteral("Extrude");
    menus().MenuTry(menu, label, cut ? QStringLiteral("part-design.pocket") : QStringLiteral("part-design.pad"), label,
            [this, cut](QString& why) { return sketch().ExtrudeFromSketch(cut, why); },
            [this, cut] { return sketch().WhyNoExtrudeFromSketch(cut); });
  }
  menus().MenuGap(menu, QStringLiteral("Extruded Cut with Taper"), QStringLiteral("part-design.pocket-with-taper"),
          QStringLiteral("Not available: use Part > Extrude with a taper, then Part > Booleans > Cut."));
  QAction* revolve = menus().MenuTry(
      menu, QStringLiteral("Revolve"), QStringLiteral("part-design.revolution"),
      QStringLiteral("Building a revolve from the sketch"),
      [this](QString& why) { return PlaceBodyFromSketch(QStringLiteral("Revolve"), why); },
      [this]() -> QString {
        // The entry follows the Revolve item of the tool row. No tool row and no such item give
        // the same sentence; a disabled item lends its tool tip as the reason, and an enabled one
        // gives an empty string, which means the entry may run.
        const QAction* item = toolRows().toolRow ? toolRows().toolRow->BodyPlaceItem(QStringLiteral("Revolve")) : nullptr;
        if (!item) return QStringLiteral("the tool strip is not built yet");
        return item->isEnabled() ? QString() : item->toolTip();
      });
  // Marks the entry because the why-not above reads the tool row. The mark and that why-not belong
  // together: a change to where the reason comes from has to change both.
  revolve->setProperty(MenusKit::kReadsToolRow, true);
  MenuStrip(menu, QStringLiteral("Groove"), QStringLiteral("part-design.groove"), QStringLiteral("Groove"));
  menu->addSeparator();
  for (const QString& label : {QStringLiteral("Hole"), QStringLiteral("Boss"), QStringLiteral("Dome"),
                               QStringLiteral("Rib")})
    MenuStrip(menu, label, QStringLiteral("part-design.%1").arg(ModelHand::Slug(label)), label);
  // A thread takes the same path as a primitive from the Part menu: the kind's name goes to
  // AddBodyOfKind, which opens the form with that kind chosen.
  menus().MenuTry(menu, QStringLiteral("Thread..."), QStringLiteral("part-design.thread"), QStringLiteral("Adding a thread"),
          [this](QString& why) { return AddBodyOfKind(QStringLiteral("thread"), why); }, &MenusKit::NoEngine);
  menu->addSeparator();

  CommandRegistry* registry = CommandRegistry::For(this);
  // The command is registered only if the registry does not hold its id yet, so building the menu
  // again does not register it twice, and a command already there under this id is kept.
  if (!registry->Find(QStringLiteral("part-design.fillet"))) {
    UserCommand fillet;
    fillet.id = QStringLiteral("part-design.fillet");
    fillet.label = QStringLiteral("Fillet");
    fillet.tip = QStringLiteral("Round the selected edges");
    fillet.tool = QStringLiteral("Fillet");
    // Without a tool row the run does nothing and says nothing; the sentence for that case comes
    // from whyNot below. When Press refuses, its reason is shown under the name Fillet.
    fillet.run = [this] {
      if (!toolRows().toolRow) return;
      QString why;
      if (!toolRows().toolRow->Press(QStringLiteral("Fillet"), why)) SayRefused(QStringLiteral("Fillet"), why);
    };
    fillet.whyNot = [this]() -> QString {
      if (!toolRows().toolRow) return QStringLiteral("the tool strip is not built yet");
      QString why;
      // CanAct may write to why even when it agrees, so the text is passed on only when it returns
      // false.
      return toolRows().toolRow->CanAct(QStringLiteral("Fillet"), why) ? QString() : why;
    };
    registry->Register(fillet);
  }
  // The menu shows the registry's own action instead of a new one, so its text and enabled state
  // are shared with every other place that shows it. If the registry gives no action, the menu has
  // no Fillet entry.
  if (QAction* fillet = registry->Action(QStringLiteral("part-design.fillet"))) {
    HandId(fillet, QStringLiteral("part-design.fillet"));
    menu->addAction(fillet);
  }
  MenuStrip(menu, QStringLiteral("Variable Fillet..."), QStringLiteral("part-design.variable-fillet"),
            QStringLiteral("Variable Fillet"));
  for (const QString& label : {QStringLiteral("Chamfer"), QStringLiteral("Draft"), QStringLiteral("Thicken"),
                               QStringLiteral("Split Face")})
    MenuStrip(menu, label, QStringLiteral("part-design.%1").arg(ModelHand::Slug(label)), label);
  menu->addSeparator();
  MenuStrip(menu, QStringLiteral("Linear Pattern"), QStringLiteral("part-design.linear-pattern"),
            QStringLiteral("Linear Pattern"));
  // The id is written out because it does not follow the label: Circular Pattern is reached as
  // part-design.polar-pattern.
  MenuStrip(menu, QStringLiteral("Circular Pattern"), QStringLiteral("part-design.polar-pattern"),
            QStringLiteral("Circular Pattern"));
  menus().MenuGap(menu, QStringLiteral("MultiTransform"), QStringLiteral("part-design.multitransform"),
          QStringLiteral("Not available: a pattern repeats one shape by one rule."));
  menu->addSeparator();
  MenuStrip(menu, QStringLiteral("All Features..."), QStringLiteral("part-design.all-features"),
            QStringLiteral("All Features"));
  menu->addSeparator();
  menus().MenuGap(menu, QStringLiteral("Involute Gear"), QStringLiteral("part-design.involute-gear"),
          QStringLiteral("Not available: no gear feature yet."));
  menus().MenuGap(menu, QStringLiteral("Sprocket"), QStringLiteral("part-design.sprocket"),
          QStringLiteral("Not available: no sprocket feature yet."));
}

// Adds the Part menu to the bar and stores several of its actions in members of the window and of
// handChain(), so those members point at real entries only after this has run. A second call would
// add a second menu and point the members at the new entries.
void MainWindow::BuildPartMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Part"));
  BuildPartDesignMenu(menu);
  menu->addSeparator();

  // This holds the function, not its answer, so whether the command line is present is worked out
  // when an entry asks, not when the menu is built.
  const auto engine = &MenusKit::NoEngine;
  const auto editable = [this]() -> QString {
    // The order matters: session is tested for null before alive is read through it. A live
    // session with an empty partSpec still counts as no editable part.
    if (!session || !session->alive || partSpec.isEmpty())
      return QStringLiteral("No editable part. Open a part or create a body.");
    return QString();
  };
  const auto adding = [this](const QString& kind) {
    // The returned act holds kind by value, because it runs long after the loop that named the
    // kind has ended.
    return [this, kind](QString& why) { return AddBodyOfKind(kind, why); };
  };

  QMenu* primitives = menu->addMenu(QStringLiteral("Primitives"));
  for (const QString& kind : {QStringLiteral("box"), QStringLiteral("cylinder"), QStringLiteral("cone"),
                              QStringLiteral("sphere"), QStringLiteral("ellipsoid"), QStringLiteral("tube"),
                              QStringLiteral("wedge"), QStringLiteral("torus"), QStringLiteral("prism")}) {
    // The label is made from the kind's name: box gives B, then ox, then three dots, so the entry
    // reads Box... and its id is part.primitive.box. The kind itself goes unchanged to
    // AddBodyOfKind and must be spelled as the table of kinds spells it.
    const QString label = kind.left(1).toUpper() + kind.mid(1) + QStringLiteral("...");
    menus().MenuTry(primitives, label, QStringLiteral("part.primitive.%1").arg(kind), QStringLiteral("Adding a %1").arg(kind),
            adding(kind), engine);
  }
  primitives->addSeparator();
  menus().MenuTry(primitives, QStringLiteral("All Kinds..."), QStringLiteral("part.all-kinds"), QStringLiteral("Adding a body"),
          [this](QString& why) { return AddAnyBody(why); }, engine);

  QMenu* booleans = menu->addMenu(QStringLiteral("Booleans"));
  for (const QString& label : {QStringLiteral("Fuse"), QStringLiteral("Cut"), QStringLiteral("Common"),
                               QStringLiteral("Compound"), QStringLiteral("XOR"), QStringLiteral("Slice")})
    MenuStrip(booleans, label, QStringLiteral("part.boolean.%1").arg(ModelHand::Slug(label)), label);
  booleans->addSeparator();
  // The reason given for these entries counts the six Booleans of the loop above, so adding or
  // removing one there means changing the sentence too.
  for (const QString& label : {QStringLiteral("Boolean Fragments"), QStringLiteral("Slice Apart"),
                               QStringLiteral("Connect"), QStringLiteral("Embed"), QStringLiteral("Cutout")})
    menus().MenuGap(booleans, label, QStringLiteral("part.boolean.%1").arg(ModelHand::Slug(label)),
            QStringLiteral("Not available: use one of the six Booleans above this item."));

  QMenu* profiles = menu->addMenu(QStringLiteral("Body from Profile"));
  // Label and kind are different words here. The id comes from the label, while the kind goes to
  // AddBodyOfKind and into the act's name: Helix... builds the kind coil and is announced as
  // Adding a coil.
  static const QList<QPair<QString, QString>> kProfiles{{QStringLiteral("Extrude..."), QStringLiteral("pad")},
                                                        {QStringLiteral("Revolve..."), QStringLiteral("revolve")},
                                                        {QStringLiteral("Loft..."), QStringLiteral("loft")},
                                                        {QStringLiteral("Sweep..."), QStringLiteral("sweep")},
                                                        {QStringLiteral("Helix..."), QStringLiteral("coil")}};
  for (const auto& [label, kind] : kProfiles)
    menus().MenuTry(profiles, label, QStringLiteral("part.%1").arg(ModelHand::Slug(label)),
            QStringLiteral("Adding a %1").arg(kind), adding(kind), engine);
  menu->addSeparator();

  // In these four entries the last argument differs from the label, as with Shell and Thickness,
  // so a change to the label must not be copied into it.
  MenuStrip(menu, QStringLiteral("Offset"), QStringLiteral("part.offset"), QStringLiteral("3D Offset"));
  MenuStrip(menu, QStringLiteral("Shell"), QStringLiteral("part.thickness"), QStringLiteral("Thickness"));
  MenuStrip(menu, QStringLiteral("Mirror"), QStringLiteral("part.mirror"), QStringLiteral("Mirrored"));
  MenuStrip(menu, QStringLiteral("Scale"), QStringLiteral("part.scale"), QStringLiteral("Scaled"));
  menus().MenuAct(menu, QStringLiteral("Change Parameters..."), QStringLiteral("part.change-parameters"),
          [this] { partCommands().ShowParameters(); }, editable);
  QMenu* construct = menu->addMenu(QStringLiteral("Construct"));
  // The bare name goes to ConstructDialog and into the id; the three dots are added to the label
  // alone.
  for (const QString& kind :
       {QStringLiteral("Offset Plane"), QStringLiteral("3-Point Plane"), QStringLiteral("Face Plane"),
        QStringLiteral("Midplane"), QStringLiteral("Angled Plane"), QStringLiteral("Axis"),
        QStringLiteral("Cylinder Axis"), QStringLiteral("Point"), QStringLiteral("Centre Point"),
        QStringLiteral("Coordinate System")})
    menus().MenuAct(construct, kind + QStringLiteral("..."), QStringLiteral("part.construct.%1").arg(ModelHand::Slug(kind)),
            [this, kind] { partCommands().ConstructDialog(kind); }, editable);
  patternAction = PartEntry(menu, this, QStringLiteral("Pattern..."), QStringLiteral("part.pattern"),
                            [this] { runs().PatternDialog(); });
  menu->addSeparator();
  sectionAction = PartEntry(menu, this, QStringLiteral("Section..."), QStringLiteral("part.section"),
                            [this] { runs().SectionDialog(); });
  // Checking imports the open file again. openPath is read at the click, so the entry works on
  // whatever is open then and not on what was open when the menu was built.
  menus().MenuAct(menu, QStringLiteral("Check Geometry"), QStringLiteral("part.check-geometry"), [this] { ImportFile(openPath); },
          [this]() -> QString {
            // The command line is checked first, so when it is absent and nothing is open either,
            // the user is told about the command line.
            if (const QString none = MenusKit::NoEngine(); !none.isEmpty()) return none;
            return openPath.isEmpty() ? QStringLiteral("nothing with a solid behind it is open") : QString();
          });
  standardPartAction = PartEntry(menu, this, QStringLiteral("Standard Part..."), QStringLiteral("part.standard-part"),
                                 [this] { runs().StandardPartDialog(); });
  PartEntry(menu, this, QStringLiteral("New Sheet Metal Part..."), QStringLiteral("file.new-sheet-metal-part"),
            [this] { SheetMetalNewDialog(); });
  menu->addSeparator();
  QMenu* editing = menu->addMenu(QStringLiteral("Editing"));
  handChain().openForEditingAction = PartEntry(
      editing, this, QStringLiteral("Open for Editing..."), QStringLiteral("part.open-on-kernel"), [this] {
        // The first filter is the one the Qt dialog starts with, so only names ending in
        // .cadspec.json show at first. The second widens this to any .json file and to STEP files.
        const QString filter = QStringLiteral("Parts (*.cadspec.json);;Parts and STEP files (*.json *.step *.stp)");
        // When menuAsk.open is set it answers in place of the system dialog, with the same title,
        // starting directory and filter. An empty path from either means cancelled, and nothing is
        // opened.
        const QString path = menuAsk.open ? menuAsk.open(QStringLiteral("Open for Editing"), projectRoot, filter)
                                          : QFileDialog::getOpenFileName(this, QStringLiteral("Open for Editing"),
                                                                         projectRoot, filter);
        if (!path.isEmpty()) partSession().HandmakePart(path);
      });
  handChain().previewAction =
      PartEntry(editing, this, QStringLiteral("Preview"), QStringLiteral("part.preview"),
                [this] { handChain().PreviewAgain(); });
  handChain().restartAction =
      PartEntry(editing, this, QStringLiteral("Restart Geometry Service"),
                QStringLiteral("part.restart-kernel"), [this] { partSession().RestartKernel(); });
  menu->addSeparator();
  // Each row pairs a label with the reason it is not offered. Coordinate System also stands in the
  // Construct submenu, but the ids do not clash, because those begin with part.construct. and
  // these with part. alone.
  static const QList<QPair<QString, QString>> kGaps{
      {QStringLiteral("Datum Plane"), QStringLiteral("Not available: sketch on XY, XZ, YZ or a picked flat face instead.")},
      {QStringLiteral("Datum Line"), QStringLiteral("Not available: a part has no datum lines.")},
      {QStringLiteral("Datum Point"), QStringLiteral("Not available: a part has no datum points.")},
      {QStringLiteral("Coordinate System"),
       QStringLiteral("Not available: each feature carries its own position and rotation.")},
      {QStringLiteral("Refine Shape"), QStringLiteral("Not available: no feature merges coplanar faces yet.")},
      {QStringLiteral("Defeaturing"), QStringLiteral("Not available: no feature removes faces from a solid yet.")},
      {QStringLiteral("Shape from Mesh"), QStringLiteral("Not available: a mesh cannot be turned into a solid yet.")}};
  for (const auto& [label, reason] : kGaps)
    menus().MenuGap(menu, label, QStringLiteral("part.%1").arg(ModelHand::Slug(label)), reason);

  // Before the refresh that BuildMenus connects: what is open first, then the why-nots.
  connect(menu, &QMenu::aboutToShow, this, [this] { openNow().NoteWhatIsOpen(openPath, openPathWhy); });
}

// Returns true with an empty why once the form is open or the wait for the kinds has begun, not
// once a body exists: the body is asked for only when the form is accepted. A false return
// normally carries its reason in why.
bool MainWindow::AddBodyOfKind(const QString& kind, QString& why) {
  if (!partSession().SessionForNewBody(why)) return false;
  // The callbacks below can run after the window has gone, so they hold a QPointer, which turns
  // null then, and test it before use.
  const QPointer<MainWindow> window(this);
  // If the kinds are not at hand this call ends here, and the callback starts the whole method
  // over with the same kind. The retry uses its own string, since the caller's why may no longer
  // exist, and shows a refusal itself because nobody is left to receive the return value.
  if (!tasks().KindsReadFor(why, [window, kind] {
        if (!window) return;
        QString again;
        if (!window->AddBodyOfKind(kind, again) && !again.isEmpty())
          window->SayRefused(QStringLiteral("Adding a %1").arg(kind), again);
      }))
    return why.isEmpty();
  // The list is asked for only after the kinds have been read, so the check below works on the
  // real table.
  const QStringList allowed = KindsFor(KindFormPlace::NewBody);
  if (!allowed.contains(kind)) {
    // The placeholders are out of order on purpose of the wording: %1 is the list and %2 the kind.
    // With box and tube allowed, asking for blob gives: blob is not a valid type. Use box, tube.
    why = QStringLiteral("%2 is not a valid type. Use %1.").arg(allowed.join(QStringLiteral(", ")), kind);
    return false;
  }
  // The form is given every allowed kind, and the one asked for is then chosen in it, which is why
  // kind has to be in the list by now.
  auto* form = new FeatureForm(this, QStringLiteral("All Kinds"), allowed, tasks().SessionPlace(KindFormPlace::NewBody),
                               QString());
  form->ChooseKind(kind);
  tasks().OpenTaskForm(
      form,
      [window, kind](FeatureForm* accepted) {
        if (!window) return;
        QString reason;
        const QJsonObject node = accepted->Node(reason);
        // An empty node means the form could not make a feature from its fields. The reason is
        // shown and nothing is added to the part.
        if (node.isEmpty()) {
          window->SayRefused(QStringLiteral("Adding a %1").arg(kind), reason);
          return;
        }
        window->AskPartAdd(node);
      },
      QStringLiteral("add"));
  // Clears anything the earlier calls may have left in why, so that success comes with an empty
  // reason.
  why.clear();
  return true;
}

// The Part menu with the Part Design commands on top, and new bodies by kind.
#include "window/workbenches/AnswersFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/taskmenus/PartMenuFamily.h"
#include "window/taskmenus/PartMenuContext.h"
#include "window/menus/FileMenuFamily.h"
#include "forms/FeatureForm.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindowMenusKit.h"
#include "window/menus/MenuBook.h"
#include "window/documents/OpenNowFamily.h"
#include "window/part/PartCommandsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TasksFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include "commands/ToolRow.h"
#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "partfacts/KindFormPlace.h"
#include "forms/KindTable.h"
#include "common/ModelHand.h"
#include "window/chrome/CommandRegistry.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

#include <memory>

namespace {

// Adds an entry that calls run on each trigger and takes no why-not, unlike the MenuTry and
// MenuAct entries built in this menu. The action is returned so that the caller can keep it, as
// BuildPartMenu does with patternAction.
QAction* PartEntry(QMenu* menu, QObject* receiver, const QString& label, const QString& id,
                   const std::function<void()>& run) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  // The receiver is the connection's context object, so Qt drops the connection when the receiver
  // is destroyed. The lambda holds its own copy of run, because the caller's function object is a
  // temporary.
  QObject::connect(action, &QAction::triggered, receiver, [run] { run(); });
  return action;
}

}  // namespace

// Only stores the reference; no menu exists until a Build method is called. The context has to
// outlive this object, since the entries' callbacks reach it through this reference each time they
// run.
PartMenuFamily::PartMenuFamily(PartMenuContext& window) : window(window) {}

PartMenuFamily::~PartMenuFamily() = default;

// Fills a menu the caller already owns, which lets BuildPartMenu put these commands first and go
// on adding its own below them. Commands that cannot be offered go in through MenuGap with their
// reason, so they keep an id and a place in the menu.
void PartMenuFamily::BuildPartDesignMenu(QMenu* menu) {
  // false comes first, so Extrude is added before Extruded Cut. The same flag picks the label, the
  // id (part-design.pad or part-design.pocket) and the argument that both callbacks pass on.
  for (const bool cut : {false, true}) {
    const QString label = cut ? QStringLiteral("Extruded Cut") : QStringLiteral("Extrude");
    // cut is captured by value because the callbacks run long after the loop variable is gone.
    // Running the entry and asking why it cannot run must use the same flag, or the entry could
    // show the other command's reason.
    window.menus().MenuTry(menu, label, cut ? QStringLiteral("part-design.pocket") : QStringLiteral("part-design.pad"), label,
            [this, cut](QString& why) { return window.sketch().ExtrudeFromSketch(cut, why); },
            [this, cut] { return window.sketch().WhyNoExtrudeFromSketch(cut); });
  }
  window.menus().MenuGap(menu, QStringLiteral("Extruded Cut with Taper"), QStringLiteral("part-design.pocket-with-taper"),
          QStringLiteral("Not available: use Part > Extrude with a taper, then Part > Booleans > Cut."));
  // Revolve runs through the window, but its why-not is read from the tool row's own Revolve item,
  // so the menu and the tool row give the same answer.
  QAction* revolve = window.menus().MenuTry(
      menu, QStringLiteral("Revolve"), QStringLiteral("part-design.revolution"),
      QStringLiteral("Building a revolve from the sketch"),
      [this](QString& why) { return window.PlaceBodyFromSketch(QStringLiteral("Revolve"), why); },
      [this]() -> QString {
        // The tool row is fetched at each call instead of being captured, so the entry can be
        // built before the row or its Revolve item exists. Until then the reason says that the
        // strip is not built yet.
        ToolRow* toolRow = window.TheToolRow();
        const QAction* item = toolRow ? toolRow->BodyPlaceItem(QStringLiteral("Revolve")) : nullptr;
        if (!item) return QStringLiteral("the tool strip is not built yet");
        // An empty string means the command may run. For a disabled item its tooltip is the
        // reason, so whoever disables that item has to put the reason in its tooltip.
        return item->isEnabled() ? QString() : item->toolTip();
      });
  // Marks the action as one whose why-not depends on the tool row. The other entry that asks the
  // row directly in this way, New Sketch on Face in the Sketch menu, carries the same mark.
  revolve->setProperty(MenusKit::kReadsToolRow, true);
  window.MenuStrip(menu, QStringLiteral("Groove"), QStringLiteral("part-design.groove"), QStringLiteral("Groove"));
  menu->addSeparator();
  // The id is built from the label, so rewording one of these labels also changes the id by which
  // the entry is known.
  for (const QString& label : {QStringLiteral("Hole"), QStringLiteral("Boss"), QStringLiteral("Dome"),
                               QStringLiteral("Rib")})
    window.MenuStrip(menu, label, QStringLiteral("part-design.%1").arg(ModelHand::Slug(label)), label);
  // NoEngine is passed as a function and not called here, so the answer is worked out when it is
  // asked for and not fixed while the menu is being built.
  window.menus().MenuTry(menu, QStringLiteral("Thread..."), QStringLiteral("part-design.thread"), QStringLiteral("Adding a thread"),
          [this](QString& why) { return AddBodyOfKind(QStringLiteral("thread"), why); }, &MenusKit::NoEngine);
  menu->addSeparator();

  // The registry belongs to the host window, so Fillet may already be registered there. The Find
  // test leaves an existing command as it is and registers this one only when the id is free.
  CommandRegistry* registry = CommandRegistry::For(&window.Host());
  if (!registry->Find(QStringLiteral("part-design.fillet"))) {
    UserCommand fillet;
    fillet.id = QStringLiteral("part-design.fillet");
    fillet.label = QStringLiteral("Fillet");
    fillet.tip = QStringLiteral("Round the selected edges");
    fillet.tool = QStringLiteral("Fillet");
    // run returns nothing, so a refusal from Press cannot be handed back to the caller and is
    // reported through SayRefused here. With no tool row there is nothing to press and the call
    // ends quietly; whyNot below covers that case with a reason.
    fillet.run = [this] {
      ToolRow* toolRow = window.TheToolRow();
      if (!toolRow) return;
      QString why;
      if (!toolRow->Press(QStringLiteral("Fillet"), why)) window.SayRefused(QStringLiteral("Fillet"), why);
    };
    // Asks the tool row's CanAct about the same Fillet name that run presses. The two names have
    // to stay equal, or the reason shown would belong to a different command.
    fillet.whyNot = [this]() -> QString {
      const ToolRow* toolRow = window.TheToolRow();
      if (!toolRow) return QStringLiteral("the tool strip is not built yet");
      QString why;
      return toolRow->CanAct(QStringLiteral("Fillet"), why) ? QString() : why;
    };
    registry->Register(fillet);
  }
  // This stands outside the Find test, so the entry is added whether the command was registered
  // just now or earlier. The menu shows the registry's own action instead of a second one, so its
  // enabled state and text are shared wherever that action appears.
  if (QAction* fillet = registry->Action(QStringLiteral("part-design.fillet"))) {
    HandId(fillet, QStringLiteral("part-design.fillet"));
    menu->addAction(fillet);
  }
  // The visible label ends in dots but the last argument does not: that one is a lookup name, not
  // display text.
  window.MenuStrip(menu, QStringLiteral("Variable Fillet..."), QStringLiteral("part-design.variable-fillet"),
            QStringLiteral("Variable Fillet"));
  for (const QString& label : {QStringLiteral("Chamfer"), QStringLiteral("Draft"), QStringLiteral("Thicken"),
                               QStringLiteral("Split Face")})
    window.MenuStrip(menu, label, QStringLiteral("part-design.%1").arg(ModelHand::Slug(label)), label);
  menu->addSeparator();
  window.MenuStrip(menu, QStringLiteral("Linear Pattern"), QStringLiteral("part-design.linear-pattern"),
            QStringLiteral("Linear Pattern"));
  // The id says polar-pattern while the label says Circular Pattern. It is written out and not
  // derived from the label, so the two can differ; keep it as it is when changing the wording.
  window.MenuStrip(menu, QStringLiteral("Circular Pattern"), QStringLiteral("part-design.polar-pattern"),
            QStringLiteral("Circular Pattern"));
  window.menus().MenuGap(menu, QStringLiteral("MultiTransform"), QStringLiteral("part-design.multitransform"),
          QStringLiteral("Not available: a pattern repeats one shape by one rule."));
  menu->addSeparator();
  window.MenuStrip(menu, QStringLiteral("All Features..."), QStringLiteral("part-design.all-features"),
            QStringLiteral("All Features"));
  menu->addSeparator();
  window.menus().MenuGap(menu, QStringLiteral("Involute Gear"), QStringLiteral("part-design.involute-gear"),
          QStringLiteral("Not available: no gear feature yet."));
  window.menus().MenuGap(menu, QStringLiteral("Sprocket"), QStringLiteral("part-design.sprocket"),
          QStringLiteral("Not available: no sprocket feature yet."));
}

// Adds the Part menu to the host's menu bar, lets BuildPartDesignMenu fill the top, then adds the
// remaining groups in the order they appear on screen. It also sets patternAction, sectionAction
// and standardPartAction, which are null before this call. A second call would add a second Part
// menu.
void PartMenuFamily::BuildPartMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&Part"));
  BuildPartDesignMenu(menu);
  menu->addSeparator();

  // Holds the function's address, so each entry given engine asks NoEngine afresh.
  const auto engine = &MenusKit::NoEngine;
  // The shared why-not for entries that change the part in hand. It needs a live session and a
  // non-empty part spec; an empty result means editing is possible.
  const auto editable = [this]() -> QString {
    const EngineSession* session = window.Session();
    if (!session || !session->alive || window.PartSpec().isEmpty())
      return QStringLiteral("No editable part. Open a part or create a body.");
    return QString();
  };
  // Makes the run callback for one kind. The returned lambda holds its own copy of kind, so it
  // stays valid after the loop and this function have ended.
  const auto adding = [this](const QString& kind) {
    return [this, kind](QString& why) { return AddBodyOfKind(kind, why); };
  };

  QMenu* primitives = menu->addMenu(QStringLiteral("Primitives"));
  for (const QString& kind : {QStringLiteral("box"), QStringLiteral("cylinder"), QStringLiteral("cone"),
                              QStringLiteral("sphere"), QStringLiteral("ellipsoid"), QStringLiteral("tube"),
                              QStringLiteral("wedge"), QStringLiteral("torus"), QStringLiteral("prism")}) {
    // Capitalises the first letter and adds dots: "box" becomes "B" + "ox" + "...", shown as
    // "Box...". The id and the kind handed on keep the lower-case word, as in part.primitive.box.
    const QString label = kind.left(1).toUpper() + kind.mid(1) + QStringLiteral("...");
    window.menus().MenuTry(primitives, label, QStringLiteral("part.primitive.%1").arg(kind), QStringLiteral("Adding a %1").arg(kind),
            adding(kind), engine);
  }
  primitives->addSeparator();
  // Leaves the kind open by calling AddAnyBody, where the entries above go through AddBodyOfKind
  // with a kind already fixed.
  window.menus().MenuTry(primitives, QStringLiteral("All Kinds..."), QStringLiteral("part.all-kinds"), QStringLiteral("Adding a body"),
          [this](QString& why) { return window.AddAnyBody(why); }, engine);

  QMenu* booleans = menu->addMenu(QStringLiteral("Booleans"));
  // The refusal text of the gap entries below speaks of six Booleans above them, which matches
  // this list. Adding or removing a label here means changing that text too.
  for (const QString& label : {QStringLiteral("Fuse"), QStringLiteral("Cut"), QStringLiteral("Common"),
                               QStringLiteral("Compound"), QStringLiteral("XOR"), QStringLiteral("Slice")})
    window.MenuStrip(booleans, label, QStringLiteral("part.boolean.%1").arg(ModelHand::Slug(label)), label);
  booleans->addSeparator();
  for (const QString& label : {QStringLiteral("Boolean Fragments"), QStringLiteral("Slice Apart"),
                               QStringLiteral("Connect"), QStringLiteral("Embed"), QStringLiteral("Cutout")})
    window.menus().MenuGap(booleans, label, QStringLiteral("part.boolean.%1").arg(ModelHand::Slug(label)),
            QStringLiteral("Not available: use one of the six Booleans above this item."));

  QMenu* profiles = menu->addMenu(QStringLiteral("Body from Profile"));
  // Each pair is the label and the kind it creates, and the two can differ: "Extrude..." makes a
  // "pad" and "Helix..." makes a "coil". The second value has to be a kind that AddBodyOfKind
  // accepts.
  static const QList<QPair<QString, QString>> kProfiles{{QStringLiteral("Extrude..."), QStringLiteral("pad")},
                                                        {QStringLiteral("Revolve..."), QStringLiteral("revolve")},
                                                        {QStringLiteral("Loft..."), QStringLiteral("loft")},
                                                        {QStringLiteral("Sweep..."), QStringLiteral("sweep")},
                                                        {QStringLiteral("Helix..."), QStringLiteral("coil")}};
  // The id comes from the label while the progress text and the callback use the kind, so the
  // Extrude entry reports "Adding a pad".
  for (const auto& [label, kind] : kProfiles)
    window.menus().MenuTry(profiles, label, QStringLiteral("part.%1").arg(ModelHand::Slug(label)),
            QStringLiteral("Adding a %1").arg(kind), adding(kind), engine);
  menu->addSeparator();

  // In these four entries the label, the id and the last argument are three separate names. Shell,
  // for instance, has the id part.thickness and passes on Thickness, so changing the label must
  // not change the other two.
  window.MenuStrip(menu, QStringLiteral("Offset"), QStringLiteral("part.offset"), QStringLiteral("3D Offset"));
  window.MenuStrip(menu, QStringLiteral("Shell"), QStringLiteral("part.thickness"), QStringLiteral("Thickness"));
  window.MenuStrip(menu, QStringLiteral("Mirror"), QStringLiteral("part.mirror"), QStringLiteral("Mirrored"));
  window.MenuStrip(menu, QStringLiteral("Scale"), QStringLiteral("part.scale"), QStringLiteral("Scaled"));
  window.menus().MenuAct(menu, QStringLiteral("Change Parameters..."), QStringLiteral("part.change-parameters"),
          [this] { window.partCommands().ShowParameters(); }, editable);
  QMenu* construct = menu->addMenu(QStringLiteral("Construct"));
  // The dots are added only to the visible text; the id and ConstructDialog get the bare kind. The
  // part.construct. prefix keeps Coordinate System here apart from the unavailable entry of the
  // same name further down, whose id starts with part. alone.
  for (const QString& kind :
       {QStringLiteral("Offset Plane"), QStringLiteral("3-Point Plane"), QStringLiteral("Face Plane"),
        QStringLiteral("Midplane"), QStringLiteral("Angled Plane"), QStringLiteral("Axis"),
        QStringLiteral("Cylinder Axis"), QStringLiteral("Point"), QStringLiteral("Centre Point"),
        QStringLiteral("Coordinate System")})
    window.menus().MenuAct(construct, kind + QStringLiteral("..."), QStringLiteral("part.construct.%1").arg(ModelHand::Slug(kind)),
            [this, kind] { window.partCommands().ConstructDialog(kind); }, editable);
  // Kept in a public field because PartEntry gives the action no why-not; code outside this class
  // has to enable or disable it.
  patternAction = PartEntry(menu, this, QStringLiteral("Pattern..."), QStringLiteral("part.pattern"),
                            [this] { window.PatternDialog(); });
  menu->addSeparator();
  sectionAction = PartEntry(menu, this, QStringLiteral("Section..."), QStringLiteral("part.section"),
                            [this] { window.SectionDialog(); });
  window.menus().MenuAct(menu, QStringLiteral("Check Geometry"), QStringLiteral("part.check-geometry"), [this] { window.answers().ImportFile(window.OpenPath()); },
          [this]() -> QString {
            // The engine is asked first, so a missing engine is reported even when no file is open
            // either. Only when NoEngine gives no reason does an empty open path become the
            // reason.
            if (const QString none = MenusKit::NoEngine(); !none.isEmpty()) return none;
            return window.OpenPath().isEmpty() ? QStringLiteral("nothing with a solid behind it is open") : QString();
          });
  standardPartAction = PartEntry(menu, this, QStringLiteral("Standard Part..."), QStringLiteral("part.standard-part"),
                                 [this] { window.StandardPartDialog(); });
  // The id starts with file. although the entry sits in the Part menu, so an id's prefix does not
  // always tell which menu holds the entry.
  PartEntry(menu, this, QStringLiteral("New Sheet Metal Part..."), QStringLiteral("file.new-sheet-metal-part"),
            [this] { window.SheetMetalNewDialog(); });
  menu->addSeparator();
  QMenu* editing = menu->addMenu(QStringLiteral("Editing"));
  QAction* openForEditing =
      PartEntry(editing, this, QStringLiteral("Open for Editing..."), QStringLiteral("part.open-on-kernel"), [this] {
        const QString filter = QStringLiteral("Parts (*.cadspec.json);;Parts and STEP files (*.json *.step *.stp)");
        const QString path = window.AskOpenFileName(QStringLiteral("Open for Editing"), window.ProjectRoot(), filter);
        // An empty path means the person cancelled, which is not an error, so nothing is opened
        // and nothing is reported.
        if (!path.isEmpty()) window.HandmakePart(path);
      });
  QAction* preview = PartEntry(editing, this, QStringLiteral("Preview"), QStringLiteral("part.preview"),
                               [this] { window.PreviewAgain(); });
  QAction* restart = PartEntry(editing, this, QStringLiteral("Restart Geometry Service"),
                               QStringLiteral("part.restart-kernel"), [this] { window.RestartKernel(); });
  // These three actions are local variables here. This call hands them to the window, which is
  // where their later state is looked after.
  window.KeepEditingEntries(openForEditing, preview, restart);
  // The Model row's Construct and Preview buttons do what these entries do, under the
  // same refusal.
  window.AddToolRowService(QStringLiteral("ConstructDialog"), [this, editable](const QStringList& args, QString& why) {
    why = editable();
    if (!why.isEmpty()) return false;
    // value(0) gives an empty string when the list has no arguments, where at(0) would need one to
    // be there.
    window.partCommands().ConstructDialog(args.value(0));
    return true;
  });
  window.AddToolRowService(QStringLiteral("PreviewAgain"), [this](const QStringList&, QString&) {
    window.PreviewAgain();
    return true;
  });
  menu->addSeparator();
  // Each pair is a label and the reason shown for it. An entry here has no callback, so making one
  // of them work means taking it out of this list and adding it with MenuTry or MenuAct.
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
    window.menus().MenuGap(menu, label, QStringLiteral("part.%1").arg(ModelHand::Slug(label)), reason);

  // Before the refresh that BuildMenus connects: what is open first, then the why-nots.
  connect(menu, &QMenu::aboutToShow, this, [this] { window.NoteWhatIsOpen(window.OpenPath(), window.OpenPathWhy()); });
}

// Opens a feature form with kind preselected; accepting the form is what asks for the body. A true
// result therefore means that the form was opened, or that the kinds are still being read with no
// refusal so far. It does not mean that a body exists. On false, why holds the reason if one was
// given.
bool PartMenuFamily::AddBodyOfKind(const QString& kind, QString& why) {
  if (!window.SessionForNewBody(why)) return false;
  // Both callbacks below can run after this call has returned. The QPointer turns null when this
  // object is destroyed, so they can stop instead of using a dead object.
  const QPointer<PartMenuFamily> self(this);
  // When this returns true the form is not opened now. The callback calls AddBodyOfKind again with
  // the same kind, and that call does the session check afresh and goes on to the form.
  if (!window.tasks().KindsReadFor(why, [self, kind] {
        if (!self) return;
        // The caller's why belongs to a call that may have ended by then, so the retry has its own
        // string and reports a refusal itself. A retry that succeeds says nothing.
        QString again;
        if (!self->AddBodyOfKind(kind, again) && !again.isEmpty())
          self->window.SayRefused(QStringLiteral("Adding a %1").arg(kind), again);
      }))
    return why.isEmpty();
  const QStringList allowed = KindsFor(KindFormPlace::NewBody);
  // Checked only after the kinds have been read, since the allowed list comes from them. A menu
  // entry naming a kind that is not in the list ends here with a reason instead of an empty form.
  if (!allowed.contains(kind)) {
    // The first argument fills %1 and the second %2, although %2 comes first in the text. With
    // kind "thread" and an allowed list of box and tube, it reads "thread is not a valid type. Use
    // box, tube."
    why = QStringLiteral("%2 is not a valid type. Use %1.").arg(allowed.join(QStringLiteral(", ")), kind);
    return false;
  }
  // The form is given the whole allowed list and not just the requested kind, so kind is only its
  // starting choice.
  auto* form = new FeatureForm(&window.Host(), QStringLiteral("All Kinds"), allowed,
                               window.tasks().SessionPlace(KindFormPlace::NewBody), QString());
  form->ChooseKind(kind);
  window.tasks().OpenTaskForm(
      form,
      [self, kind](FeatureForm* accepted) {
        if (!self) return;
        QString reason;
        // An empty node means the form could not make a valid feature, and reason says why.
        // Nothing is sent to the part in that case.
        const QJsonObject node = accepted->Node(reason);
        if (node.isEmpty()) {
          self->window.SayRefused(QStringLiteral("Adding a %1").arg(kind), reason);
          return;
        }
        self->window.AskPartAdd(node);
      },
      QStringLiteral("add"));
  // Clears text the earlier steps may have left in why, so a true result always comes with an
  // empty reason.
  why.clear();
  return true;
}

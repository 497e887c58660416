// The Assembly menu: the joint form for any joint or one kind, assembling with or
// without the rig, stopping a running assembly, and the engine settings of the bill of
// materials and the wire route.
#include "window/modelling/BodiesFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/taskmenus/AssemblyMenuFamily.h"
#include "window/taskmenus/AssemblyMenuContext.h"
#include "window/menus/MenuBook.h"

#include <QKeySequence>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>

AssemblyMenuFamily::AssemblyMenuFamily(AssemblyMenuContext& window) : window(window) {}

AssemblyMenuFamily::~AssemblyMenuFamily() = default;

void AssemblyMenuFamily::BuildAssemblyMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("Assem&bly"));
  window.menus().MenuAct(menu, QStringLiteral("New Joint..."), QStringLiteral("file.new-joint"), [this] { window.NewJointDialog(); }, {});
  QMenu* joints = menu->addMenu(QStringLiteral("Joints"));
  // The command id takes the kind word the joint form knows, not a slug of the label.
  static const QList<QPair<QString, QString>> kJoints{
      {QStringLiteral("Fixed"), QStringLiteral("fixed")},
      {QStringLiteral("Revolute"), QStringLiteral("revolute")},
      {QStringLiteral("Cylindrical"), QStringLiteral("cylindrical")},
      {QStringLiteral("Slider"), QStringLiteral("slider")},
      {QStringLiteral("Ball"), QStringLiteral("ball")},
      {QStringLiteral("Distance"), QStringLiteral("distance")},
      {QStringLiteral("Parallel"), QStringLiteral("parallel")},
      {QStringLiteral("Perpendicular"), QStringLiteral("perpendicular")},
      {QStringLiteral("Angle"), QStringLiteral("angle")},
      {QStringLiteral("Rack and Pinion"), QStringLiteral("rack-pinion")},
      {QStringLiteral("Screw"), QStringLiteral("screw")},
      {QStringLiteral("Gears"), QStringLiteral("gears")},
      {QStringLiteral("Belt"), QStringLiteral("belt")}};
  for (const auto& [label, kind] : kJoints) {
    const QString word = kind;
    window.menus().MenuAct(joints, label + QStringLiteral("..."), QStringLiteral("assembly.joint.%1").arg(kind),
            [this, word] { window.NewJointOfKind(word); }, {});
  }
  menu->addSeparator();
  window.menus().MenuAct(menu, QStringLiteral("Assemble..."), QStringLiteral("file.assemble"), [this] { window.AssembleDialog(); }, {})
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+B")));
  window.menus().MenuAct(menu, QStringLiteral("Assemble with Rig..."), QStringLiteral("file.assemble-with-rig"),
          [this] { window.AssembleWithRigDialog(); }, {});
  window.menus().MenuAct(
      menu, QStringLiteral("Stop Assembling"), QStringLiteral("assembly.stop"),
      [this] {
        // A shortcut can run on a stale why-not: a handle that has died is left alone.
        if (window.AssemblyRunning()) window.StopAssembling();
      },
      [this] { return window.AssemblyRunning() ? QString() : QStringLiteral("Nothing is assembling."); });
  window.menus().MenuAct(menu, QStringLiteral("Bill of Materials..."), QStringLiteral("assembly.bill-of-materials"),
          [this] { window.OpenSettingsWindow(QStringLiteral("cad.bom"), QString()); }, {});
  window.menus().MenuAct(menu, QStringLiteral("Wire Route..."), QStringLiteral("assembly.wire-route"),
          [this] { window.OpenSettingsWindow(QStringLiteral("cad.route"), QString()); }, {});
  menu->addSeparator();
  window.menus().MenuGap(menu, QStringLiteral("Tool Reach"), QStringLiteral("assembly.tool-reach"),
          QStringLiteral("Not available on the form: write tool reach in the assembly spec."));
  window.menus().MenuGap(menu, QStringLiteral("Explode"), QStringLiteral("assembly.explode"),
          QStringLiteral("Not available: parts are placed only where their joints hold them."));
}

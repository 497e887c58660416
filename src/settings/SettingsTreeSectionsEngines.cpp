#include "settings/SettingsTreeSections.h"

#include <QChar>
#include <QStringList>

// The outside tools behind the verbs, whose rows are all constants with a note and
// whose versions and counts are fixed texts, then the four pages the window builds
// itself, of which the table gives only the place, title and blurb.
void SettingsTreeSections::AppendEnginesAndPages(QList<Section>& table) {
  table << Section{
      .id = "eng.freecad",
      .group = "Kesk",
      .area = "Engines",
      .title = "FreeCAD",
      .blurb = "FreeCAD 1.1.3 with OpenCASCADE 7.8.1, measured on this machine.",
      .tool = "FreeCAD",
      .rows = {
          {.key = "eng.freecad/makers",
           .label = "Shape constructors offered",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "11 of 27",
           .note = "The Part module still documents 27 make* constructors. The part spec now "
                   "accepts 17 kinds, and the build script calls 11 of the 27: makeBox, "
                   "makeCircle, makeCone, makeCylinder, makeHelix, makeLoft, makePolygon, "
                   "makeSolid, makeSphere, makeTorus, makeWedge. Four kinds landed today, and two "
                   "of them reach past that list into methods dir(Part) does not hold: revolve is "
                   "Shape.revolve, sweep and coil are BRepOffsetAPI through makePipeShell."
                   "\n\n"
                   "makeThread, makeShellFromWires, makeSplitShape, makeWireString and eleven "
                   "more are still documented by the kernel and named by nothing in this "
                   "product. This row read 7 of 27 until today."},
          {.key = "eng.freecad/methods",
           .label = "Shape methods used",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "10 of 113",
           .note = "A Part shape exposes 113 callable methods. The build script behind Build "
                   "uses about ten of them."},
          {.key = "eng.freecad/stl",
           .label = "STL export tolerance",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "none",
           .note = "Checked rather than assumed, and the assumption was wrong: FreeCAD's "
                   "exportStl is documented as exportStl(filename) and takes no tolerance, so "
                   "there is no option for a seam to miss."},
      }};

  table << Section{
      .id = "eng.gmsh",
      .group = "Kesk",
      .area = "Engines",
      .title = "gmsh",
      .blurb = "gmsh 4.15.0, bundled with FreeCAD.",
      .tool = "gmsh",
      .rows = {
          {.key = "eng.gmsh/options",
           .label = "Command line options offered",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "5 of 80",
           .note = "gmsh 4.15.0's own -help lists 80 distinct flags, 37 of them under Mesh. The "
                   "seam's command line now drives five: -clmax, -order, -clmin, -clcurv and "
                   "-algo, the last four added today and all four reachable from the Strength "
                   "page above. -clscale, -optimize and -smooth are documented but unreachable. "
                   "cadstress:186-195 says why the last two were left: -optimize gave a "
                   "byte-identical mesh. -smooth 10 moved tip deflection 0.001 percent for 30 "
                   "percent more meshing time."
                   "\n\n"
                   "This row read 1 of 83 until today. The 83 is not a rounding of the 80: the "
                   "same grep over the same binary's -help now finds 80, so the count was "
                   "re-measured rather than adjusted."},
          {.key = "eng.gmsh/algo",
           .label = "Meshing algorithm",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "10 of 12",
           .note = "gmsh -algo names twelve: auto, meshadapt, del2d, front2d, delquad, quadqs, "
                   "initial2d, del3d, front3d, mmg3d, hxt, initial3d. The seam runs ten of them "
                   "and the Strength page offers those ten. delquad and quadqs are the two it "
                   "will not run, and not for tidiness: quadqs meshed the test cantilever into "
                   "2872 nine-node quads and 2872 fourteen-node pyramids beside the tetrahedra. "
                   "The deck writer would drop them silently, leaving CalculiX a mesh with holes."
                   "\n\n"
                   "What is still not reachable is which algorithm ran when none was asked for: "
                   "with no -algo, gmsh uses Mesh.Algorithm 6 (front2d), measured on this "
                   "machine. The study records the algorithm as null, not the one that ran."},
      }};

  table << Section{
      .id = "eng.ccx",
      .group = "Kesk",
      .area = "Engines",
      .title = "CalculiX",
      .blurb = "CalculiX 2.23, bundled with FreeCAD.",
      .tool = "CalculiX",
      .rows = {
          {.key = "eng.ccx/analysis",
           .label = "Analysis type",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "*STATIC, and *BUCKLE or *FREQUENCY where the study asks",
           .note = "CalculiX takes options as deck cards, not command line flags. Its full card "
                   "set was not listed here, so this names absences, not a total. Every study "
                   "gets a *STATIC step; buckling adds a *BUCKLE step after it; modes add a "
                   "*FREQUENCY step. No dynamic study is reachable: nothing writes *DYNAMIC."},
          {.key = "eng.ccx/element",
           .label = "Element type",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "C3D4 or C3D10",
           .note = "No longer a literal: the deck writes C3D4 at element order 1 and C3D10 at "
                   "order 2. The Strength page's --order sets this and the mesher's -order "
                   "together. It stays greyed here because it is not a dial of its own: a card "
                   "that disagreed with gmsh's mesh would have CalculiX read ten node ids off a "
                   "four-node tetrahedron."},
          {.key = "eng.ccx/nlgeom",
           .label = "Geometric nonlinearity",
           .kind = Kind::Switch,
           .origin = Origin::EngineConstant,
           .defaultValue = "false, unless a plastic study asks for it",
           .note = "An elastic study writes *STEP bare, so NLGEOM is off and it is a small "
                   "displacement one. A study solved past yield writes *STEP, INC=n, plus NLGEOM "
                   "if its plastic block asks. The record carries that flag."},
          {.key = "eng.ccx/boundary",
           .label = "Restraint degrees of freedom",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "1, 2 and 3 on a whole plane; the ones each region names otherwise",
           .note = "A study that names one plane fixes all three translations on it. A study "
                   "that names regions fixes only each region's held translations, as a guided "
                   "end or a pin does. Nothing here is a roller against a surface and nothing is "
                   "a contact."},
      }};

  table << Section{
      .id = "eng.mujoco",
      .group = "Kesk",
      .area = "Engines",
      .title = "MuJoCo",
      .blurb = "MuJoCo is not installed on this machine.",
      .tool = "MuJoCo",
      .rows = {
          {.key = "eng.mujoco/option",
           .label = "Attributes written on <option>",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "2",
           .note = "timestep and gravity, and nothing else. Whatever else MuJoCo's option "
                   "element accepts takes its default, unrecorded."},
          {.key = "eng.mujoco/compiler",
           .label = "Attributes written on <compiler>",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "2",
           .note = QStringList{"angle=", "radian", " and autolimits=", "true", ", both literals."}.join(
               QChar('"'))},
          {.key = "eng.mujoco/ground",
           .label = "Ground plane size",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "50 50 0.1",
           .note = "A fixed 100 by 100 metre plate. A run that walks off it is not a run this "
                   "seam can be asked to make larger."},
      }};

  table << Section{.id = "eng.ffmpeg",
                   .group = "Kesk",
                   .area = "Engines",
                   .title = "ffmpeg",
                   .blurb = "ffmpeg is not on this machine's PATH.",
                   .tool = "ffmpeg",
                   .rows = {
                       {.key = "eng.ffmpeg/encode",
                        .label = "Encoder, rate and preset",
                        .kind = Kind::Text,
                        .origin = Origin::EngineConstant,
                        .defaultValue = "none named",
                        .note = "The assemble command names no codec at all, so the container's default "
                                "encoder is used at its default quality. Nothing records which one it was."},
                   }};

  table << Section{
      .id = "viewport.navigation",
      .group = "Kesk",
      .area = "Viewport",
      .title = "Navigation",
      .blurb = "Mouse and trackpad style for the viewport.",
  };

  table << Section{
      .id = "models",
      .group = "Kesk",
      .area = "Models",
      .title = "Models",
      .blurb =
          "Model providers and the models Kesk uses. Keys stay in the environment and are "
          "never shown.",
  };

  table << Section{
      .id = "render.server",
      .group = "Kesk",
      .area = "Render",
      .title = "Render Server",
      .blurb = "Render on your own machine over ssh. Only Blender is needed there.",
  };

  table << Section{
      .id = "about",
      .group = "Kesk",
      .area = "General",
      .title = "About",
      .blurb =
          "How many settings each command has. Paths show with Developer tools on "
          "(Preferences > General).",
  };
}

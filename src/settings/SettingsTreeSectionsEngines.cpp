/*
 * Appends nine sections to the table it is handed: five about outside programs, in rows of fixed
 * text, and four that only name a page. Nothing here starts a program or asks for its version, so
 * a row stays true only while someone changes it together with the code it describes. The live
 * part is added later by SettingsTree::BlurbOf, which puts a line from the doctor's answer under
 * the blurb of a section whose area is Engines and whose tool is set. The other four keep their
 * blurb as written here.
 */
#include "settings/SettingsTreeSections.h"

#include <QChar>
#include <QStringList>

// The outside tools behind the verbs, whose rows are all constants with a note and
// whose versions and counts are fixed texts, then the four pages the window builds
// itself, of which the table gives only the place, title and blurb.
void SettingsTreeSections::AppendEnginesAndPages(QList<Section>& table) {
  // BlurbOf compares area with the exact text "Engines", and ToolFact looks tool up among the
  // doctor's names ignoring case, so those two fields are lookup values while title is only shown.
  // Row keys start with the section id and a slash. The first row states one count three times:
  // eleven makers named in the note, "11 of 27" as the value, and 27 - 11 = 16 left over. Using
  // one more maker means changing all three.
  table << Section{
      .id = "eng.freecad",
      .group = "Kesk",
      .area = "Engines",
      .title = "FreeCAD",
      .blurb = "Builds, measures and exports the parts.",
      .tool = "FreeCAD",
      .rows = {
          {.key = "eng.freecad/makers",
           .label = "Shape constructors offered",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "11 of 27",
           .note = "FreeCAD offers 27 basic shape makers, and Kesk builds parts with 11 of them: "
                   "box, circle, cone, cylinder, helix, loft, polygon, solid, sphere, torus and "
                   "wedge. A part can hold 17 kinds of feature; revolves, sweeps and coils are made "
                   "by FreeCAD's own revolve and pipe tools instead of these makers."
                   "\n\n"
                   "The other 16, such as thread, shell from wires, split shape and text, are not "
                   "used by Kesk."},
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
           .note = "Checked rather than assumed: FreeCAD's STL export takes no tolerance, so "
                   "there is none to set."},
      }};

  // The figures are counts of the lists in the notes: five mesh settings are named, and twelve
  // algorithms less delquad and quadqs leave "10 of 12". Of the five, the largest element size is
  // the one the note does not place in the Simulation panel. The "\n\n" between the literals
  // starts a new paragraph inside one note.
  table << Section{
      .id = "eng.gmsh",
      .group = "Kesk",
      .area = "Engines",
      .title = "gmsh",
      .blurb = "Meshes the parts of stress and heat studies.",
      .tool = "gmsh",
      .rows = {
          {.key = "eng.gmsh/options",
           .label = "Mesh settings Kesk sets",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "5",
           .note = "Kesk sets five of gmsh's mesh settings: the largest element size, the element "
                   "order, the smallest element size, the elements per turn of curvature and the "
                   "meshing algorithm, the last four from the Simulation panel. Scaling, optimising "
                   "and smoothing the mesh are left off: optimising gave the same mesh, and "
                   "smoothing changed the tip deflection by 0.001 percent for 30 percent more "
                   "meshing time."},
          {.key = "eng.gmsh/algo",
           .label = "Meshing algorithm",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "10 of 12",
           .note = "gmsh has twelve meshing algorithms: auto, meshadapt, del2d, front2d, delquad, "
                   "quadqs, initial2d, del3d, front3d, mmg3d, hxt and initial3d. The Simulation panel "
                   "offers ten of them. delquad and quadqs are left out: they make quads and "
                   "pyramids beside the tetrahedra, and the solver would be left a mesh with holes."
                   "\n\n"
                   "When no algorithm is chosen, gmsh uses front2d, and the study then records no "
                   "algorithm rather than that one."},
      }};

  // The id says ccx but tool says CalculiX, and it is tool that ToolFact searches for. If neither
  // the doctor's engines nor its findings carried that name, the page would say that the check
  // does not name CalculiX, even on a machine that has it. Some defaults here depend on the study,
  // so they are phrases to be read, the Switch row's included.
  table << Section{
      .id = "eng.ccx",
      .group = "Kesk",
      .area = "Engines",
      .title = "CalculiX",
      .blurb = "Solves stress and heat studies.",
      .tool = "CalculiX",
      .rows = {
          {.key = "eng.ccx/analysis",
           .label = "Analysis type",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "Static, and buckling or natural modes where the study asks",
           .note = "Every study is solved as a static one: the part under its loads as they "
                   "stand. Where the study asks, CalculiX then finds the loads at which the part "
                   "buckles, or its natural frequencies. No study follows the part through time."},
          {.key = "eng.ccx/element",
           .label = "Element type",
           .kind = Kind::Text,
           .origin = Origin::EngineConstant,
           .defaultValue = "four-node or ten-node tetrahedra",
           .note = "Four-node tetrahedra at element order 1 and ten-node ones at order 2. The "
                   "Simulation panel's element order sets the mesh and the solve together, so it "
                   "is not set here on its own: a solve told of other elements than the mesh holds "
                   "would read the wrong corners."},
          {.key = "eng.ccx/nlgeom",
           .label = "Geometric nonlinearity",
           .kind = Kind::Switch,
           .origin = Origin::EngineConstant,
           .defaultValue = "false, unless a plastic study asks for it",
           .note = "A study that stays elastic is solved for small deflections, on the part's "
                   "unloaded shape. A study loaded past yield is solved in steps, and follows the "
                   "part's change of shape when its plastic settings ask for it. The study's record "
                   "says which was done."},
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

  // The compiler note is built by joining five pieces with a double quote, which gives
  // angle="radian" and autolimits="true", both literals. The quotes fall between the pieces, so
  // adding or removing one piece shifts which words end up quoted. In the ground row, MuJoCo reads
  // the first two plane sizes as half lengths, which is why 50 50 is described as 100 by 100
  // metres.
  table << Section{
      .id = "eng.mujoco",
      .group = "Kesk",
      .area = "Engines",
      .title = "MuJoCo",
      .blurb = "Runs the rig and mechanism simulations.",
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
           .note = "A fixed 100 by 100 metre plate. A rig that runs off it cannot be given a "
                   "larger one."},
      }};

  // The single row records an absence, so it holds only while the assemble command passes no
  // codec. Until the doctor has answered, this page reads "Encodes films and viewport videos."
  // and, on the next line, "Checking whether ffmpeg is on this machine...".
  table << Section{.id = "eng.ffmpeg",
                   .group = "Kesk",
                   .area = "Engines",
                   .title = "ffmpeg",
                   .blurb = "Encodes films and viewport videos.",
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

  // The fields left out keep their defaults, so tool and rows are empty here and in the three
  // sections after it. With no rows, the any_of in BlurbOf is false and the blurb comes back
  // without the sentence about what you set being used on each run.
  table << Section{
      .id = "viewport.navigation",
      .group = "Kesk",
      .area = "Viewport",
      .title = "Navigation",
      .blurb = "Mouse and trackpad style for the viewport.",
  };

  // Setting tool alone would not bring a machine check to this page: BlurbOf wants the area to be
  // Engines as well.
  table << Section{
      .id = "models",
      .group = "Kesk",
      .area = "Models",
      .title = "Models",
      .blurb =
          "Model providers and the models Kesk uses. Keys stay in the environment and are "
          "never shown.",
  };

  // The title would reach the blurb only through the "every time %2 runs" sentence, which needs a
  // row without a note that has a flag or is positional.
  table << Section{
      .id = "render.server",
      .group = "Kesk",
      .area = "Render",
      .title = "Render Server",
      .blurb = "Render on your own machine over ssh. Only Blender is needed there.",
  };

  // The blurb names a menu place as plain text, so renaming that preference means editing this
  // sentence too.
  table << Section{
      .id = "about",
      .group = "Kesk",
      .area = "General",
      .title = "About",
      .blurb =
          "How many settings each command has. Paths show with the macro recorder on "
          "(Preferences > General).",
  };
}

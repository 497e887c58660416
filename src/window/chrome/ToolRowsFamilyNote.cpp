// Which tool row buttons can act in the window's state of the moment, each refused one
// with the sentence that says why.

#include "window/chrome/ToolRowsFamily.h"

#include "window/modelling/BodiesFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/chrome/ToolRowsContext.h"

#include "commands/ToolRow.h"
#include "engine/EngineSession.h"
#include "forms/KindTable.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"

#include <QAction>
#include <QDialog>

namespace {

const QString& ToolRowNoteNoPart() {
  static const QString text = QStringLiteral("no part is open for editing in this window");
  return text;
}

const QString& ToolRowNoteNoProject() {
  static const QString text = QStringLiteral(
      "no project is open, and the first body is made in the project's folder; File > Open "
      "Project");
  return text;
}

// The sixteen feature buttons of the tool row, in their order.
const QStringList& ToolRowNoteFeatureNames() {
  static const QStringList names{QStringLiteral("Hole"),           QStringLiteral("Boss"),
                                 QStringLiteral("Dome"),           QStringLiteral("Rib"),
                                 QStringLiteral("Thickness"),      QStringLiteral("Thicken"),
                                 QStringLiteral("Split Face"),     QStringLiteral("Draft"),
                                 QStringLiteral("Groove"),         QStringLiteral("Mirrored"),
                                 QStringLiteral("3D Offset"),      QStringLiteral("Scaled"),
                                 QStringLiteral("Linear Pattern"), QStringLiteral("Circular Pattern"),
                                 QStringLiteral("All Features"),   QStringLiteral("Variable Fillet")};
  return names;
}

}  // namespace

bool ToolRowsFamily::IsFeatureName(const QString& name) { return ToolRowNoteFeatureNames().contains(name); }

void ToolRowsFamily::NoteFeatures(bool sessionOpen) {
  // A row not made yet is noted as it is made.
  if (!toolRow.Made()) return;
  bool ready = false;
  QString why;
  if (sessionOpen) {
    // Read now, so that the kinds are there by the time a button is pressed.
    KindTable::Shared().Read();
    ready = !window.PartInHand().lastAnswer.isEmpty();
    if (!ready) why = QStringLiteral("the session holds no part yet, so there is no shape for a feature to go on");
  } else {
    why = ToolRow::WhyNoSessionYet();
  }
  for (const QString& name : ToolRowNoteFeatureNames()) toolRow->Note(name, ready, ready ? QString() : why);
}

void ToolRowsFamily::NoteToolRow() {
  // A row not made yet takes its verdicts as it is made; what the window keeps in step
  // with them is kept all the same. A row being made only takes the verdicts.
  ToolRow* row = toolRow.Made();
  EngineSession* session = window.Session();
  ViewportWidget* viewport = window.Viewport();
  const QList<PartSubshape>& subshapes = window.Subshapes();
  const bool alive = session && session->alive;
  const bool measurable = alive && !subshapes.isEmpty();
  const bool movable = viewport && !viewport->Parts().empty();
  if (row) {
    const PartOnSession& partInHand = window.PartInHand();
    const QJsonObject& answer = partInHand.lastAnswer;
    // What a refused button says of a session that ended: its sentence, else the plain text.
    const QString ended = session && !session->alive && !session->reason.isEmpty() ? session->reason : QString();
    const QString notAlive = ended.isEmpty() ? ToolRowNoteNoPart() : ended;

    // 1: the buttons that mirror a menu action.
    const QList<std::pair<QString, QAction*>> mirrored{{QStringLiteral("Pattern"), window.Command(QStringLiteral("part.pattern"))},
                                                      {QStringLiteral("Section"), window.Command(QStringLiteral("part.section"))},
                                                      {QStringLiteral("Import"), window.Command(QStringLiteral("file.import"))},
                                                      {QStringLiteral("Spec"), window.Command(QStringLiteral("part.edit-spec"))}};
    // The view cluster over the viewport has a "Section" of its own, the live section
    // plane, which the Part menu's Section... does not speak for.
    for (const auto& [id, action] : mirrored)
      if (action && row->HasButton(id)) row->Note(id, action->isEnabled(), action->statusTip());

    // 2, 3, 4, 5.
    row->Note(QStringLiteral("Preview"), alive && !answer.isEmpty(), notAlive);
    if (session) {
      row->Note(QStringLiteral("New Body"), alive, ended.isEmpty() ? ToolRowNoteNoProject() : ended);
    } else {
      row->Note(QStringLiteral("New Body"), !window.ProjectRoot().isEmpty(), ToolRowNoteNoProject());
    }
    const QString engine = window.EnginePath();
    row->Note(QStringLiteral("Build"), !engine.isEmpty(), QStringLiteral("the Kesk command line is not beside this window"));
    row->Note(QStringLiteral("Sketch"), true, QString());

    // 6: the bodies a sketch makes.
    for (const QString& kind : SketchKinds()) {
      const QString why = window.WhySketchCannotMake(kind);
      row->NoteBody(kind, why.isEmpty(), why);
    }

    // 7: a sketch on the picked face, or on the face of the picked vertex.
    QString faceToken;
    if (viewport && viewport->LitFace() >= 1) faceToken = TokenOfFace(subshapes, viewport->LitFace());
    for (const PartSubshape& each : std::as_const(subshapes))
      if (each.kind == QLatin1String("vertex") && each.index == window.PickedVertex()) faceToken = each.token;
    const bool refusedHere = !window.sketch().sketchFaceRefusal.isEmpty() && faceToken == window.sketch().sketchFaceRefused;
    QString sketchWhy;
    if (!alive) sketchWhy = notAlive;
    else if (faceToken.isEmpty()) sketchWhy = ToolRow::WhyNoSketchFace();
    else if (refusedHere) sketchWhy = window.sketch().sketchFaceRefusal;
    row->NoteSketchFace(sketchWhy.isEmpty(), sketchWhy);

    // 8-11: the study doors on faces.
    const QString restraint = window.study().WhyNoFaceDoor(QStringLiteral("restraint"));
    for (const char* id : {"Fixed Support", "Pin Support", "Frictionless Support"})
      row->Note(QString::fromLatin1(id), restraint.isEmpty(), restraint);
    const QString load = window.study().WhyNoFaceDoor(QStringLiteral("load"));
    row->Note(QStringLiteral("Force"), load.isEmpty(), load);
    const QString pressure = window.study().WhyNoFaceDoor(QStringLiteral("pressure"));
    row->Note(QStringLiteral("Pressure"), pressure.isEmpty(), pressure);
    const QList<std::pair<const char*, const char*>> heat{{"Temperature", "hold"},
                                                          {"Convection", "film"},
                                                          {"Heat Flow", "power"},
                                                          {"Heat Flux", "flux"},
                                                          {"Radiation", "radiate"}};
    for (const auto& [id, role] : heat) {
      const QString why = window.study().WhyNoThermalFaceDoor(QString::fromLatin1(role));
      row->Note(QString::fromLatin1(id), why.isEmpty(), why);
    }

    // 12: booleans drop the selected body into the first.
    const QString first = FirstBodyAddress(partInHand.spec);
    const QString selected = partInHand.nodeAddress;
    const bool drop = alive && !first.isEmpty() && !selected.isEmpty() && selected != first;
    for (const char* id : {"Fuse", "Cut", "Common", "Compound", "XOR", "Slice"})
      row->Note(QString::fromLatin1(id), drop, alive ? ToolRow::WhyNoDrop() : ToolRow::WhyNoSessionYet());

    // 13: rounding needs a named edge.
    const int pickedEdge = window.PickedEdge();
    const bool edge = alive && pickedEdge >= 1 && EdgeByIndex(subshapes, pickedEdge);
    const QString edgeWhy = !alive                      ? ToolRow::WhyNoSessionYet()
                            : !window.UnnamedEdgeKind().isEmpty() ? window.EdgeNotNamedSaid()
                                                         : ToolRow::WhyNoFillet();
    for (const char* id : {"Fillet", "Chamfer"}) row->Note(QString::fromLatin1(id), edge, edgeWhy);

    // 14, 15, 16.
    NoteFeatures(alive);
    for (const char* id : {"Offset Plane", "3-Point Plane", "Axis", "Point"})
      row->Note(QString::fromLatin1(id), alive, ToolRow::WhyNoSessionYet());
    const PartSubshape* face = viewport ? FaceByIndex(subshapes, viewport->LitFace()) : nullptr;
    row->Note(QStringLiteral("Face Plane"), alive && face && face->hasAxis,
              alive ? QStringLiteral("Pick a flat face first.") : ToolRow::WhyNoSessionYet());

    // 17, 18, 19.
    row->Note(QStringLiteral("Measure"), measurable,
              !alive || answer.isEmpty() ? ToolRow::WhyNoMeasurePart() : ToolRow::WhyNothingNamed());
    row->Note(QStringLiteral("Region"), measurable, ToolRow::WhyNoRegion());
    row->Note(QStringLiteral("Move"), movable,
              QStringLiteral("nothing is open in the viewport, so there is nothing to move"));
  }

  const bool making = toolRow.Making();
  if (!making && !measurable && window.RegionArmed()) window.ArmRegion(false);
  if (!making && !movable) {
    if (auto* dialog = qobject_cast<QDialog*>(window.MoveForm())) dialog->reject();
  }
  if (row) row->NoteMirrors();
  if (making) return;
  if (!alive && window.MeasureOn()) window.ArmMeasure(false);
  window.NoteToolHub();
  window.NoteSubjectNow();
}

// What is open: the one solid file the studies, sections, patterns, drawings, CAM and
// joints work on, the commands that follow it, choosing a STEP file as what is open, an
// opened part file in the panels, and a spec file opened for editing.

#include "window/chrome/ToolRowsFamily.h"
#include "window/documents/OpenNowFamily.h"

#include "window/workbenches/CamFamily.h"
#include "window/documents/OpenNowContext.h"
#include "window/PartOnSession.h"
#include "window/workbenches/StudyFamily.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "project/OutlinerPanel.h"
#include "project/SpecEditor.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

const QString& NothingSolidOpen() {
  static const QString sentence = QStringLiteral("No solid part is open");
  return sentence;
}

const QString& CommandLineMissing() {
  static const QString sentence = QStringLiteral("Kesk command line not found. Reinstall Kesk.");
  return sentence;
}

void OpenNowCommand(QAction* action, const QString& text, const QString& reason) {
  if (!action) return;
  action->setEnabled(reason.isEmpty());
  action->setText(text);
  action->setStatusTip(reason);
  action->setToolTip(reason);
}

}  // namespace

QString OpenNowFamily::WhyNoSolidInFront() const {
  // A part begun empty, in its own tab, is open but holds nothing to study yet; one being
  // rebuilt still draws what it was, so it is not called empty while no file holds it.
  const PartOnSession& hand = window.PartInHand();
  const ViewportWidget* viewport = window.Viewport();
  if (window.DocumentInFrontId() == 0 || !window.Session() || hand.name.isEmpty()) return QString();
  // A solid built in the session and not saved is open, but no file holds it for the
  // commands that read the part from one: they say so, not that nothing is open.
  if (!hand.spec.value(QLatin1String("solid")).toObject().isEmpty() || (viewport && !viewport->Parts().empty()))
    return QStringLiteral("%1 is not saved yet: save it, and this reads it from its file").arg(hand.name);
  return QStringLiteral("%1 has no solid yet").arg(hand.name);
}

void OpenNowFamily::NoteWhatIsOpen(const QString& path, const QString& given) {
  const QString whyNone = path.isEmpty() && given.isEmpty() ? WhyNoSolidInFront() : given;
  window.SetOpenPath(path, path.isEmpty() ? whyNone : QString());
  // Each study panel studies what is open while it can be seen, and measures it then.
  const QString subjectWhy = path.isEmpty() ? (whyNone.isEmpty() ? NothingSolidOpen() : whyNone) : QString();
  QDockWidget* studyDock = window.StudyDock(false);
  QDockWidget* thermalDock = window.StudyDock(true);
  // Each is told the document first, so that one with no solid wears nothing of the
  // part left behind.
  const int front = window.DocumentInFrontId();
  if (studyDock && studyDock->isVisible() && window.study().studyPanel) {
    window.study().studyPanel->FollowDocument(front);
    window.study().studyPanel->SetSubject(path, subjectWhy, !whyNone.isEmpty());
  }
  if (thermalDock && thermalDock->isVisible() && window.study().thermalPanel) {
    window.study().thermalPanel->FollowDocument(front);
    window.study().thermalPanel->SetSubject(path, subjectWhy, !whyNone.isEmpty());
    // A new subject forgets the face picked on the last one: what the viewport has
    // picked now, on this part, is offered again.
    window.study().OfferPickToThermal();
  }
  // What is open can change with no change of the subject the window announces, as when
  // the part in hand turns out to be the STEP it was opened from.
  window.RenderFollowsThePartInFront();
  QAction* section = window.Command(QStringLiteral("part.section"));
  QAction* pattern = window.Command(QStringLiteral("part.pattern"));
  if (!section || !pattern) return;
  QString reason;
  if (Engine::Locate().isEmpty())
    reason = CommandLineMissing();
  else if (path.isEmpty())
    reason = whyNone.isEmpty() ? NothingSolidOpen() : whyNone;
  OpenNowCommand(section, QStringLiteral("Section..."), reason);
  OpenNowCommand(pattern, QStringLiteral("Pattern..."), reason);
  // The Drawing menu's entries that open the sheet with a choice ticked ask the same
  // question as the sheet's own entry, and say so now rather than at the menus' next
  // refresh, which may come after the person has reached for one.
  const QString drawingWhy = WhyNoDrawingSheet();
  for (const char* id : {"part.drawing-sheet", "drawing.section-view", "drawing.detail-view", "drawing.hidden-lines",
                         "drawing.center-marks"})
    if (QAction* drawing = window.Command(QString::fromLatin1(id))) {
      drawing->setEnabled(drawingWhy.isEmpty());
      drawing->setStatusTip(drawingWhy);
      drawing->setToolTip(drawingWhy);
    }
  OpenNowCommand(window.Command(QStringLiteral("part.profile-toolpath")),
                 QStringLiteral("Profile Toolpath..."), reason);
  OpenNowCommand(window.Command(QStringLiteral("part.sensitivity")), QStringLiteral("Sensitivity..."),
                 reason);
  OpenNowCommand(window.Command(QStringLiteral("part.connections")), QStringLiteral("File Relations"),
                 reason);
  window.cam().NoteCamPart(path, reason);
  // The job is its part's: a tab without one puts it away, its part's tab brings it back.
  window.cam().FollowTabInFront();
  if (ToolRow* row = window.TheToolRow()) row->NoteMirrors();
}

QString OpenNowFamily::WhyNoDrawingSheet() const {
  if (Engine::Locate().isEmpty()) return CommandLineMissing();
  // The drawing is made from the part in hand while it is live.
  if (window.Session() && window.Session()->alive &&
      !window.PartInHand().spec.value(QStringLiteral("solid")).toObject().isEmpty())
    return QString();
  if (!window.OpenPath().isEmpty()) return QString();
  return NothingSolidOpen();
}

bool OpenNowFamily::SelectSolid(const QString& path, QString& why) {
  const QFileInfo file(path);
  if (!file.isFile()) {
    why = QStringLiteral("%1 not found.").arg(path);
    return false;
  }
  static const QStringList kStepSuffixes{QStringLiteral("step"), QStringLiteral("stp"), QStringLiteral("p21"),
                                         QStringLiteral("stpz")};
  if (!kStepSuffixes.contains(file.suffix().toLower())) {
    why = QStringLiteral("%1 is not a STEP file. Select a STEP file.").arg(file.fileName());
    return false;
  }
  NoteWhatIsOpen(file.absoluteFilePath(), QString());
  return true;
}

void OpenNowFamily::ShowPartInPanels(const QString& path) {
  const QFileInfo file(path);
  ViewportWidget* viewport = window.Viewport();
  if (QTreeWidget* tree = window.ModelTree()) {
    tree->clear();
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{file.fileName(), QStringLiteral("opened")}));
    tree->expandAll();
    if (auto* panel = qobject_cast<OutlinerPanel*>(tree)) panel->FoldOrigins();
  }
  QTreeWidget* properties = window.PropertiesTree();
  if (!properties) return;
  properties->clear();
  const auto row = [properties](const QString& key, const QString& value) {
    const QString label = key.left(1).toUpper() + key.mid(1);
    properties->addTopLevelItem(new QTreeWidgetItem(QStringList{label, value}));
  };
  row(QStringLiteral("name"), file.fileName());
  // A part moved in the viewport is named by its viewport name, which need not be a
  // file: its location and size are then not known, rather than made up.
  const bool onDisk = file.isFile();
  row(QStringLiteral("location"), onDisk ? file.absoluteFilePath() : RecordFields::kNone);
  row(QStringLiteral("triangles"), Figures::Whole(viewport ? viewport->TriangleCount() : 0));
  // Under a kilobyte in bytes: a small file is not one of no size.
  row(QStringLiteral("size"), !onDisk                ? RecordFields::kNone
                              : file.size() < 1024 ? QStringLiteral("%1 B").arg(file.size())
                                                   : QStringLiteral("%1 KB").arg(file.size() / 1024));
  const Vec3 at = viewport ? viewport->PartPosition() : Vec3{0, 0, 0};
  row(QStringLiteral("position"),
      FigureJoined3(at.x, at.y, at.z, QStringLiteral(", "), QStringLiteral("mm"), 1, Figures::Zeros::Keep));
  const bool snapping = viewport && viewport->snapsOn;
  row(QStringLiteral("snap"), snapping ? QStringLiteral("%1 grid").arg(FigureAt(
                                                                       viewport->GridStepMm(), QStringLiteral("mm"), 0,
                                                                       Figures::Zeros::Keep))
                                       : QStringLiteral("off"));
}

bool OpenNowFamily::EditSpecFile(const QString& path, const QString& origin, QString& reason) {
  // A sketch is edited as a sketch, as Sketch > Open Sketch opens it, not as JSON text.
  if (path.endsWith(QLatin1String(".sketch.json"))) return window.OpenSketchFile(path, reason);
  if (!window.TheSpecEditor()) {
    reason = QStringLiteral("Editor not available.");
    return false;
  }
  if (!window.TheSpecEditor()->Open(path, origin, reason)) return false;
  window.ShowSpecEditor(true);
  const QString said = QStringLiteral("Editing %1").arg(QFileInfo(path).fileName());
  window.NameOnInfoLine(said, {QFileInfo(path).fileName()});
  window.SayEngine(said, false);
  return true;
}

OpenNowFamily::OpenNowFamily(OpenNowContext& window) : window(window) {}

OpenNowFamily::~OpenNowFamily() = default;

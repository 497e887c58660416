// Sketch mode's surfaces on the main window: the Sketch dock with its panel, the
// sketch corner over the viewport, the window's sketch state and the one refresh that
// brings them in line with the viewport's sketch.

#include "window/documents/DocumentsFamily.h"
#include "common/WheelHold.h"
#include "window/menus/MenuBook.h"
#include "window/documents/ProjectFamily.h"
#include "window/modelling/SketchFamily.h"

#include "commands/Feedback.h"
#include "commands/PlainText.h"
#include "commands/ToolRow.h"
#include "common/AfterFirstPaint.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "project/History.h"
#include "projectfiles/Project.h"
#include "projectfiles/SketchFile.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/ReachOnShow.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/modelling/SketchContext.h"

#include <QAction>
#include <QColor>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QPointer>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace {

// Where the sketch scroll area keeps, until its panel is made, the name that panel
// would have taken from the first state shown to it.
const char* const kSketchFirstName = "sketchPanelFirstName";

// The place words of a face sketch from its token, split at ":".
QString SketchPlaceLabelOf(const QString& token) {
  const QStringList fields = token.split(u':');
  if (token.startsWith(QLatin1String("vertex:"))) return QStringLiteral("Vertex %1").arg(fields.value(6));
  return QStringLiteral("Face %1 (%2)").arg(fields.value(1), fields.value(6));
}

// A constraint in the words of the sketch panel's list, with its figure when it holds one
// ("Distance 40 mm", "Horizontal", "Angle 30°"), so that the act says what was fixed.
QString SketchConstraintWords(const SketchConstraint& c) {
  const QString kind = SketchKindReadable(QString::fromStdString(c.kind));
  if (!c.hasValue) return kind;
  return kind + u' ' +
         (c.degrees ? Figures::Places(c.value, 3, Figures::Zeros::Trim) + QStringLiteral("°")
                    : FigureLengthSet(c.value));
}

// The one constraint whose figure alone changed between two states of a sketch, or -1:
// a dimension edited leaves every piece and every other constraint as it was.
int SketchFigureChanged(const SketchDoc& before, const SketchDoc& after) {
  if (before.entities != after.entities || before.constraints.size() != after.constraints.size()) return -1;
  int changed = -1;
  for (size_t i = 0; i < after.constraints.size(); ++i) {
    const SketchConstraint& was = before.constraints[i];
    const SketchConstraint& is = after.constraints[i];
    if (was.kind != is.kind || was.refs != is.refs || was.hasValue != is.hasValue) return -1;
    if (was.value == is.value) continue;
    if (changed >= 0) return -1;
    changed = int(i);
  }
  return changed;
}

// Counts the sketch objects in a spec's solid, nested objects included; arrays are
// not entered.
int SketchObjectsIn(const QJsonObject& node) {
  int count = node.value(QLatin1String("sketch")).isObject() ? 1 : 0;
  for (auto it = node.constBegin(); it != node.constEnd(); ++it)
    if (it.value().isObject()) count += SketchObjectsIn(it.value().toObject());
  return count;
}

}  // namespace

SketchFamily::SketchFamily(SketchContext& window) : window(window) {}

bool SketchFamily::SketchOpen() const {
  return window.Viewport() && window.Viewport()->Sketching();
}

void SketchFamily::BuildSketchDock() {
  sketchDock = new QDockWidget(QStringLiteral("Sketch"), &window.Host());
  sketchDock->setObjectName(QStringLiteral("SketchDock"));
  auto* scroll = new QScrollArea(sketchDock);
  WheelOnlyWhenFocused(scroll);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setMinimumSize(0, 0);
  sketchDock->setWidget(scroll);
  window.Host().addDockWidget(Qt::LeftDockWidgetArea, sketchDock);
  sketchDock->hide();

  sketchSolveTimer = new QTimer(this);
  sketchSolveTimer->setSingleShot(true);
  sketchSolveTimer->setInterval(sketchSolveSoonMs);

  // Every request of the panel, the corner and the viewport's sketch signals, each with
  // the title its refusal is reported under.
  const auto refuse = [this](const QString& title, bool done, const QString& reason) {
    if (!done) window.SayRefused(title, reason);
  };
  // Refused in plain words, keeping the engine's own wording in the message log.
  const auto refusePlainly = [this](const QString& title, bool done, const QString& reason) {
    if (done) return;
    const QString reworded = PlainText::ForPerson(reason, true);
    if (reworded != reason) Feedback::For(&window.Host())->Note(Feedback::Warning, reworded, reason);
    window.SayRefused(title, reworded);
  };
  connect(sketchSolveTimer, &QTimer::timeout, this, [this] {
    QString why;
    // A solve that cannot go (the sketch closed or emptied meanwhile) is no longer coming.
    if (!SolveSketch(why)) NoteSketch();
  });
  if (window.Viewport()) {
    connect(window.Viewport(), &ViewportWidget::SketchDeleteWanted, this, [this, refuse] {
      QString reason;
      refuse(QStringLiteral("Delete"), SketchDelete(reason), reason);
    });
    connect(window.Viewport(), &ViewportWidget::SketchFigureClicked, this, [this, refuse](int index) {
      QString reason;
      refuse(QStringLiteral("Edit Dimension"), window.OpenFigureBox(index, reason), reason);
    });
  }
  if (window.Viewport())
    connect(window.Viewport(), &ViewportWidget::SketchLeaveWanted, this, &SketchFamily::EscapeSketch);
  // The panel, with all its wiring, is made the first time anything reaches for it, when
  // its dock shows, or once the window has drawn: a start does not wait for it.
  sketchPanel.make = [this, scroll = QPointer<QScrollArea>(scroll), refuse, refusePlainly] {
    if (!scroll) return;
    // Made where it stays: moving a finished panel restyles every widget it holds.
    auto* panel = new SketchPanel(scroll->viewport());
    scroll->setWidget(panel);
    sketchPanel = panel;
    connect(panel, &SketchPanel::PlaneAsked, this, [this, refuse](int plane) {
      QString reason;
      if (window.Viewport())
        refuse(QStringLiteral("Sketch Plane"), window.Viewport()->SetSketchPlane(SketchPlane(plane), reason),
               reason);
      NoteSketch();
    });
    connect(panel, &SketchPanel::ToolAsked, this, [this](int tool) {
      if (window.Viewport()) window.Viewport()->SetSketchTool(SketchTool(tool));
      NoteSketch();
    });
    connect(panel, &SketchPanel::PolygonSidesAsked, this, [this, refuse](int sides) {
      QString reason;
      if (window.Viewport())
        refuse(QStringLiteral("Polygon"), window.Viewport()->SetPolygonSides(sides, reason), reason);
      NoteSketch();
    });
    connect(panel, &SketchPanel::SlotRadiusAsked, this, [this, refuse](double mm) {
      QString reason;
      if (window.Viewport())
        refuse(QStringLiteral("Slot"), window.Viewport()->SetSlotRadiusMm(mm, reason), reason);
      NoteSketch();
    });
    connect(panel, &SketchPanel::PolygonCircumscribedAsked, this, [this](bool on) {
      if (window.Viewport()) window.Viewport()->SetPolygonCircumscribed(on);
      NoteSketch();
    });
    connect(panel, &SketchPanel::SnapAsked, this, [this, refuse](const QString& name, bool on) {
      QString reason;
      if (window.Viewport())
        refuse(QStringLiteral("Snap"), window.Viewport()->SetSketchSnap(name, on, reason), reason);
      NoteSketch();
    });
    connect(panel, &SketchPanel::ShowAsked, this, [this](const QString& name, bool on) {
      if (window.Viewport()) window.Viewport()->SetSketchShow(name, on);
    });
    connect(panel, &SketchPanel::LookAtAsked, this, [this] {
      if (window.Viewport()) window.Viewport()->LookAtSketchPlane();
    });
    connect(panel, &SketchPanel::DeleteConstraintAsked, this, [this, refuse] {
      QString reason;
      refuse(QStringLiteral("Delete Constraint"), SketchDeleteConstraints(reason), reason);
    });
    connect(panel, &SketchPanel::ConstraintAsked, this, [this, refuse](const QString& command, double value) {
      QString reason;
      refuse(QStringLiteral("Constraint"), SketchConstrain(command, value, reason), reason);
    });
    connect(panel, &SketchPanel::DeleteAsked, this, [this, refuse] {
      QString reason;
      refuse(QStringLiteral("Delete"), SketchDelete(reason), reason);
    });
    connect(panel, &SketchPanel::SolveAsked, this, [this, refusePlainly] {
      QString reason;
      refusePlainly(QStringLiteral("Solve"), SolveSketch(reason), reason);
    });
    connect(panel, &SketchPanel::FeatureAsked, this,
            [this, refuse, refusePlainly](const QString& kind, double depthMm) {
              QString reason;
              // A drawn plane sketch on a live part becomes the Extrude dialog's profile;
              // the depth is the dialog's to ask.
              if (SketchOpen() && !window.Viewport()->SketchNow().onFace && window.Session() &&
                  window.Session()->alive && !window.Viewport()->SketchNow().entities.empty()) {
                FinishSketch();
                refuse(QStringLiteral("Extrude"),
                       window.ExtrudeSketch(reason, kind == QLatin1String("pocket"), QString(), QString()),
                       reason);
                return;
              }
              // A part whose session stopped is started again on its tab by Extrude.
              if (SketchOpen() && !window.Viewport()->SketchNow().onFace && PartStoppedOnItsTab() &&
                  !window.Viewport()->SketchNow().entities.empty()) {
                refuse(QStringLiteral("Extrude"), ExtrudeFromSketch(kind == QLatin1String("pocket"), reason), reason);
                return;
              }
              // With no part open yet, Extrude opens the project's new part and its panel.
              if (kind == QLatin1String("pad") && SketchOpen() && !window.Viewport()->SketchNow().onFace &&
                  !window.ProjectRoot().isEmpty() && !window.Viewport()->SketchNow().entities.empty()) {
                refuse(QStringLiteral("Extrude"), ExtrudeFromSketch(false, reason), reason);
                return;
              }
              refusePlainly(kind, PadPickedSketch(kind, depthMm, reason), reason);
            });
    connect(panel, &SketchPanel::SaveAsked, this, [this, refuse] {
      QString reason;
      refuse(QStringLiteral("Save Sketch"), SaveSketch(reason), reason);
    });
    connect(panel, &SketchPanel::CloseAsked, this, [this] { FinishSketch(true); });
    connect(panel, &SketchPanel::CancelAsked, this, &SketchFamily::CancelSketch);
    // The name the panel took from the first state it would have been shown, and the
    // state the window is in now.
    const QVariant firstName = scroll->property(kSketchFirstName);
    if (firstName.isValid()) {
      panel->SetName(firstName.toString());
      NoteSketch();
    }
    // The menus' entries that read the panel are noted now that it is there.
    window.NoteCommands();
  };
  sketchDock->installEventFilter(new ReachOnShow(sketchDock, [this] { sketchPanel.Get(); }));
  AfterFirstPaint(&window.Host(), [this] { sketchPanel.Get(); });
  BuildSketchCorner();
  // Closing the dock asks to finish; a person who stays in the sketch gets it back.
  connect(sketchDock, &QDockWidget::visibilityChanged, this, [this](bool) {
    QTimer::singleShot(0, this, [this] {
      if (sketchAsking || !SketchOpen() || !sketchDock || !sketchDock->isHidden()) return;
      FinishSketch();
      if (SketchOpen() && sketchDock->isHidden()) sketchDock->show();
    });
  });
  auto* finish = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), &window.Host());
  finish->setContext(Qt::WindowShortcut);
  connect(finish, &QShortcut::activated, this, [this] { FinishSketch(true); });
  if (window.Viewport()) {
    connect(window.Viewport(), &ViewportWidget::SketchEdited, this, &SketchFamily::TookSketchEdit);
    connect(window.Viewport(), &ViewportWidget::SketchPicked, this, &SketchFamily::NoteSketch);
  }

  // The tool row reaches these by name.
  window.AddToolRowService(QStringLiteral("NewSketch"), [this](const QStringList& args, QString& why) {
    return NewSketch(args.value(0), why);
  });
  window.AddToolRowService(QStringLiteral("SketchOnPickedFace"),
                           [this](const QStringList&, QString& why) { return SketchOnPickedFace(why); });
  window.AddToolRowService(QStringLiteral("ExtrudeFromSketch"),
                           [this](const QStringList& args, QString& why) {
                             return ExtrudeFromSketch(args.value(0) == QLatin1String("true"), why);
                           });
  window.AddToolRowService(QStringLiteral("OpenDimensionBox"), [this](const QStringList& args, QString& why) {
    return window.OpenDimensionBox(args.value(0), why);
  });
  window.AddToolRowService(QStringLiteral("SketchSnapOn"), [this](const QStringList& args, QString&) {
    return window.Viewport() && window.Viewport()->SketchSnapOn(args.value(0));
  });
  window.AddToolRowService(QStringLiteral("SetSketchSnap"), [this](const QStringList& args, QString& why) {
    if (!window.Viewport()) {
      why = QStringLiteral("there is no viewport in this window");
      return false;
    }
    const bool done =
        window.Viewport()->SetSketchSnap(args.value(0), args.value(1) == QLatin1String("true"), why);
    NoteSketch();
    return done;
  });
}

void SketchFamily::BuildSketchCorner() {
  // Places the corner again whenever the viewport is resized or shown.
  class Watch : public QObject {
   public:
    Watch(QObject* parent, std::function<void()> callback) : QObject(parent), callback(std::move(callback)) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Resize || event->type() == QEvent::Show) callback();
      return false;
    }

   private:
    std::function<void()> callback;
  };

  if (!window.Viewport()) return;
  sketchCorner = new QFrame(window.Viewport());
  sketchCorner->setObjectName(QStringLiteral("SketchCorner"));
  sketchCorner->setStyleSheet(QStringLiteral("QFrame#SketchCorner { background: %1; border: 1px solid %2; "
                                             "border-radius: 6px; }")
                                  .arg(QColor(36, 36, 36).name(), QColor(76, 76, 76).name()));
  auto* layout = new QHBoxLayout(sketchCorner);
  layout->setContentsMargins(10, 6, 6, 6);
  layout->setSpacing(8);
  sketchCornerName = new QLabel(sketchCorner);
  sketchCornerName->setObjectName(QStringLiteral("SketchCornerName"));
  sketchCornerName->setTextFormat(Qt::PlainText);
  // Light on the corner's dark ground, so the name reads.
  sketchCornerName->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(216, 216, 216).name()));
  layout->addWidget(sketchCornerName);
  auto* finish = new QPushButton(QStringLiteral("Finish Sketch"), sketchCorner);
  finish->setObjectName(QStringLiteral("SketchCornerFinish"));
  finish->setProperty("primary", true);
  finish->setToolTip(QStringLiteral("Keep the sketch and return to the 3D view (Ctrl+Return)"));
  HandId(finish, QStringLiteral("sketch-corner.finish"));
  layout->addWidget(finish);
  connect(finish, &QPushButton::clicked, this, [this] { FinishSketch(true); });
  auto* cancel = new QPushButton(QStringLiteral("Cancel Sketch"), sketchCorner);
  cancel->setObjectName(QStringLiteral("SketchCornerCancel"));
  cancel->setToolTip(QStringLiteral("Leave the sketch and drop what was drawn in it"));
  HandId(cancel, QStringLiteral("sketch-corner.cancel"));
  layout->addWidget(cancel);
  connect(cancel, &QPushButton::clicked, this, &SketchFamily::CancelSketch);
  sketchCorner->hide();
  window.Viewport()->installEventFilter(new Watch(sketchCorner, [this] { PlaceSketchCorner(); }));
}

void SketchFamily::PlaceSketchCorner() {
  if (!sketchCorner || !window.Viewport()) return;
  sketchCorner->resize(sketchCorner->sizeHint());
  sketchCorner->move((window.Viewport()->width() - sketchCorner->width()) / 2, 10);
  sketchCorner->raise();
}

void SketchFamily::NoteSketchCorner() {
  if (!sketchCorner) return;
  if (!SketchOpen()) {
    sketchCorner->hide();
    return;
  }
  QString name = sketchPanel ? sketchPanel->WantedName() : QString();
  if (name.isEmpty()) name = QStringLiteral("Sketch");
  if (sketchCornerName) sketchCornerName->setText(QStringLiteral("Editing %1").arg(name));
  sketchCorner->setVisible(true);
  PlaceSketchCorner();
}

void SketchFamily::BringSketchForward() {
  const QSize kept = window.Host().size();
  window.ShowStartPage(false);
  window.ShowSectionSheet(false);
  if (sketchDock) {
    sketchDock->show();
    sketchDock->raise();
  }
  HoldWindowSize(kept);
  if (QAction* close = window.MenuItem(QStringLiteral("Close Sketch"))) close->setEnabled(true);
}

void SketchFamily::HoldWindowSize(const QSize& size) {
  if (window.Host().isMaximized() || window.Host().isFullScreen() || size.width() < 0 || size.height() < 0)
    return;
  QTimer::singleShot(0, this, [this, size] {
    if (window.Host().size() == size) return;
    const QSize least = window.Host().minimumSizeHint();
    if (size.width() >= least.width() && size.height() >= least.height()) window.Host().resize(size);
  });
}

void SketchFamily::NoteSketch() {
  if (!sketchSolving && !saveOnceQuiet.empty()) {
    for (auto& then : std::exchange(saveOnceQuiet, {})) SaveSketchOnceQuiet(std::move(then));
  }
  window.toolbar().NoteToolbarContext();
  NoteSketchCorner();
  if (!sketchPanel.Available()) return;
  const bool open = SketchOpen();
  SketchPanel::Showing s;
  s.open = open;
  s.engineFound = !Engine::Locate().isEmpty();
  s.projectFolder = window.ProjectRoot();
  s.solving = sketchSolving;
  // A solve asked and not yet sent: the count of the last one no longer holds, and the
  // next comes without a Solve.
  s.solveDue = sketchSolveTimer && sketchSolveTimer->isActive();
  s.solverSaid = sketchSolverNote;
  s.savedSketchPath = sketchWrotePath;
  s.savedStepPath = sketchStepPath;
  s.solidVolumeMm3 = sketchVolumeMm3;
  if (open) {
    const SketchDoc& doc = window.Viewport()->SketchNow();
    s.plane = doc.plane;
    s.entityCount = int(doc.entities.size());
    s.constraintCount = int(doc.constraints.size());
    s.picked = window.Viewport()->SketchPicksNow();
    for (int id : s.picked) {
      const SketchEntity* e = doc.Find(id);
      if (!e) continue;
      if (e->kind == SketchEntityKind::Line)
        ++s.pickedLines;
      else
        ++s.pickedCurves;
    }
    s.tool = window.Viewport()->SketchToolNow();
    // With nothing drawn there is nothing to count: the last solve spoke of geometry that
    // is gone (undone or deleted).
    if (!doc.entities.empty()) {
      s.solution = window.Viewport()->SketchSolutionNow();
      s.solutionStale = window.Viewport()->SketchWasTouched();
    }
    s.snapMm = window.Viewport()->SketchSnapMm();
    s.constraints = doc.constraints;
    s.entityLabels = SketchPieceLabels(doc);
    s.pickedConstraints = window.Viewport()->SketchFiguresPicked();
    s.tangentSnap = window.Viewport()->SketchSnapOn(QStringLiteral("Tangent"));
    s.circumscribed = window.Viewport()->PolygonCircumscribed();
    s.doc = doc;
    s.onFace = doc.onFace;
    s.placeLabel = SketchPlaceLabelOf(QString::fromStdString(doc.faceToken));
  }
  s.featureRunning = featureRunning;
  s.featureMade = featureMade;
  s.featureSaid = featureSaid;
  if (!sketchFilePath.isEmpty())
    s.name = QFileInfo(sketchFilePath).fileName().section(u'.', 0, 0);
  else
    s.name = QStringLiteral("%1Sketch")
                 .arg(window.WorkingSet().name.isEmpty() ? QStringLiteral("New") : window.WorkingSet().name);
  if (SketchPanel* panel = sketchPanel.Made()) {
    panel->Show(s);
    panel->SetGridSnapShown(window.Viewport() && window.Viewport()->SketchSnapOn(QStringLiteral("Grid")));
  } else if (QWidget* scroll = sketchDock ? sketchDock->widget() : nullptr;
             scroll && !scroll->property(kSketchFirstName).isValid()) {
    // A panel not made yet keeps only what a first showing would have left in it.
    scroll->setProperty(kSketchFirstName, s.name);
  }
  window.NoteSketchClose(open);
  for (const bool cut : {false, true}) {
    QAction* action = window.ExtrudeAction(cut);
    if (!action) continue;
    const QString whyNoExtrude = WhyNoExtrudeFromSketch(cut);
    action->setEnabled(whyNoExtrude.isEmpty());
    action->setStatusTip(whyNoExtrude);
    action->setToolTip(whyNoExtrude.isEmpty() ? action->text() : whyNoExtrude);
  }
  if (window.DetailsDock()) {
    if (open && window.DetailsDock()->isVisible() && !propertiesHiddenForSketch) {
      propertiesHiddenForSketch = true;
      window.DetailsDock()->hide();
    } else if (!open && propertiesHiddenForSketch) {
      propertiesHiddenForSketch = false;
      window.DetailsDock()->show();
    }
  }
  window.NoteToolRow();
}

QString SketchFamily::NextSketchName() const {
  int count = keptProfile.isEmpty() ? 0 : 1;
  count += SketchObjectsIn(window.PartInHand().spec.value(QLatin1String("solid")).toObject());
  return QStringLiteral("Sketch%1").arg(count + 1);
}

void SketchFamily::TookSketchEdit() {
  ++sketchEdits;
  if (!sketchOwnChange && window.Viewport()) {
    if (std::exchange(sketchStartPending, false)) RecordSketchStarted(sketchStartPlane);
    const SketchDoc before = sketchBaseline;
    const SketchDoc after = window.Viewport()->SketchNow();
    sketchBaseline = after;
    QString name = sketchPanel ? sketchPanel->WantedName() : QString();
    if (name.isEmpty()) name = QStringLiteral("the sketch");
    QString word = QStringLiteral("Edit");
    if (after.entities.size() > before.entities.size()) {
      const SketchEntityKind kind = after.entities.back().kind;
      word = kind == SketchEntityKind::Line     ? QStringLiteral("Line")
             : kind == SketchEntityKind::Circle ? QStringLiteral("Circle")
                                                : QStringLiteral("Arc");
      // A tool that draws several pieces at once names the act by what the person drew:
      // a rectangle is four lines, and the History says Rectangle.
      if (after.entities.size() > before.entities.size() + 1) {
        const SketchTool tool = window.Viewport()->SketchToolNow();
        if (tool == SketchTool::Rectangle) word = QStringLiteral("Rectangle");
        if (tool == SketchTool::Polygon) word = QStringLiteral("Polygon");
        if (tool == SketchTool::Slot) word = QStringLiteral("Slot");
      }
    } else if (after.entities.size() < before.entities.size()) {
      word = QStringLiteral("Delete");
    } else if (after.constraints.size() > before.constraints.size()) {
      word = SketchConstraintWords(after.constraints.back());
    } else if (const int figure = SketchFigureChanged(before, after); figure >= 0) {
      word = SketchConstraintWords(after.constraints[size_t(figure)]);
    }
    const auto plural = [](size_t n) { return n == 1 ? QString() : QStringLiteral("s"); };
    const QString detail =
        QStringLiteral("the sketch went from %1 piece%2 of geometry and %3 constraint%4 to %5 and %6")
            .arg(QString::number(before.entities.size()), plural(before.entities.size()),
                 QString::number(before.constraints.size()), plural(before.constraints.size()),
                 QString::number(after.entities.size()), QString::number(after.constraints.size()));
    const QPointer<SketchFamily> self(this);
    const auto result = std::make_shared<SketchDoc>(after);
    sketchActResult = result;
    sketchActEdits = sketchEdits;
    if (window.TheHistory())
      window.TheHistory()->Did(
          QStringLiteral("%1 in %2").arg(word, name), detail,
          [self, before, result, name] {
            if (!self) return true;
            self->RestoreSketchDoc(*result, before, name);
            self->sketchActResult.reset();
            return true;
          },
          [self, before, result, name] {
            if (!self) return true;
            self->RestoreSketchDoc(before, *result, name);
            self->sketchActResult = result;
            self->sketchActEdits = self->sketchEdits;
            return true;
          },
          window.ActsOnDocumentInFront());
    if (window.TheHistory() && !window.TheHistory()->acts.isEmpty())
      sketchActs << window.TheHistory()->acts.last().id;
  }
  window.MarkChanged();
  // Asked first, so that the panel says a solve is coming rather than the count of one
  // that no longer holds.
  AskSolveSoon();
  NoteSketch();
}

namespace {

// Whether two states of a sketch hold the same pieces: the same entities by number and
// kind, and as many constraints. A solve moves points but keeps the pieces, so this
// tells the sketch an act was done on from any other.
bool SketchSamePieces(const SketchDoc& a, const SketchDoc& b) {
  if (a.entities.size() != b.entities.size() || a.constraints.size() != b.constraints.size()) return false;
  for (size_t i = 0; i < a.entities.size(); ++i)
    if (a.entities[i].id != b.entities[i].id || a.entities[i].kind != b.entities[i].kind) return false;
  return true;
}

}  // namespace

void SketchFamily::RestoreSketchDoc(const SketchDoc& from, const SketchDoc& doc, const QString& name) {
  if (!window.Viewport()) return;
  const bool open = SketchOpen();
  // An act done before the sketch was finished is taken back, or done again, in the
  // finished sketch, which Extrude then takes as it now stands; the sketch open on
  // screen, when it is that same sketch opened again, has it first.
  if (!(open && SketchSamePieces(sketchBaseline, from))) {
    const bool kept = !keptProfile.isEmpty() && keptProfileName == name &&
                      SketchSamePieces(window.Viewport()->FinishedSketch(), from);
    const bool emptied = keptProfile.isEmpty() && !keptEmptiedName.isEmpty() && keptEmptiedName == name &&
                         from.entities.empty() && !open;
    if (kept || emptied) {
      RestoreFinishedSketch(doc, name);
      return;
    }
  }
  if (!open) return;
  const bool chain =
      window.Viewport()->StrokeChaining() && window.Viewport()->SketchToolNow() == SketchTool::Line;
  sketchOwnChange = true;
  SketchDoc& now = window.Viewport()->SketchNow();
  now.Adopt(doc.plane, doc.entities, doc.constraints);
  // Adopting puts a sketch on its main plane: a face sketch goes back on its face.
  if (doc.onFace) {
    now.PlaceOnFace(doc.frame, doc.faceToken, doc.partSketchName);
    ForgetSketchDoorHeld();
  }
  sketchBaseline = doc;
  // A pick of a piece the undo or redo took away picks nothing: the panel, the status
  // bar and the tools it enables would otherwise count it.
  QList<int> picks;
  for (const int id : window.Viewport()->SketchPicksNow())
    if (now.Find(id)) picks << id;
  if (picks != window.Viewport()->SketchPicksNow()) window.Viewport()->SetSketchPicks(picks);
  window.Viewport()->ReseatSketchChain(chain);
  window.Viewport()->SketchTouched();
  sketchOwnChange = false;
  window.MarkChanged();
  NoteSketch();
  AskSolveSoon();
}

void SketchFamily::ForgetSketchDoorHeld() {
  if (window.Viewport())
    for (SketchConstraint& c : window.Viewport()->SketchNow().constraints) c.name.clear();
  sketchSessionIds.clear();
  sketchSessionEntities = QJsonArray();
  if (!sketchSession || !sketchSession->alive) return;
  // Opening the sketch again in its session empties it there.
  const QPointer<SketchFamily> self(this);
  sketchSession->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.open")},
                                 {QStringLiteral("sketch"), sketchSessionName},
                                 {QStringLiteral("plane"), QStringLiteral("XY")}},
                     [self](const EngineSession::Answer& answer) {
                       if (!self || answer.done) return;
                       self->sketchSolverNote = answer.reason;
                       self->NoteSketch();
                     });
}

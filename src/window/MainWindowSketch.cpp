// Sketch mode's surfaces on the main window: the Sketch dock with its panel, the
// sketch corner over the viewport, the window's sketch state and the one refresh that
// brings them in line with the viewport's sketch.

#include "window/MainWindow.h"
#include "window/MenuBook.h"
#include "window/ProjectFamily.h"

#include "commands/Feedback.h"
#include "commands/PlainText.h"
#include "commands/ToolRow.h"
#include "common/AfterFirstPaint.h"
#include "project/History.h"
#include "common/HandId.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/ReachOnShow.h"
#include "window/ToolbarFamily.h"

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
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

namespace {

// Where the sketch scroll area keeps, until its panel is made, the name that panel
// would have taken from the first state shown to it.
const char* const kSketchFirstName = "sketchPanelFirstName";

// The place words of a face sketch from its token, split at ":".
QString SketchPlaceLabelOf(const QString& token) {
  // value() gives an empty string for a field that is not there, so a short token leaves a gap in
  // the label and does not read out of range. With fields numbered from 0, a token whose field 1
  // is 3 and field 6 is top reads "Face 3 (top)"; a vertex token uses field 6 alone.
  const QStringList fields = token.split(u':');
  if (token.startsWith(QLatin1String("vertex:"))) return QStringLiteral("Vertex %1").arg(fields.value(6));
  return QStringLiteral("Face %1 (%2)").arg(fields.value(1), fields.value(6));
}

// Counts the sketch objects in a spec's solid, nested objects included; arrays are
// not entered.
int SketchObjectsIn(const QJsonObject& node) {
  // Only a sketch written out as an object counts; one given as a file name, as in the pad made
  // from a sketch file, adds nothing. An object with its own sketch and a nested object holding
  // another gives 1 + 1 = 2.
  int count = node.value(QLatin1String("sketch")).isObject() ? 1 : 0;
  for (auto it = node.constBegin(); it != node.constEnd(); ++it)
    if (it.value().isObject()) count += SketchObjectsIn(it.value().toObject());
  return count;
}

}  // namespace

// True implies that there is a viewport, which is why code behind this check uses the viewport
// without testing it again.
bool MainWindow::SketchOpen() const { return viewport && viewport->Sketching(); }

// Builds the dock with an empty scroll area and leaves the panel to a maker function that runs
// later. Until then the window has to work without a panel, so the solve timer, the viewport's
// signals, the shortcut and the tool row services are wired here and not in the maker.
void MainWindow::BuildSketchDock() {
  sketchDock = new QDockWidget(QStringLiteral("Sketch"), this);
  sketchDock->setObjectName(QStringLiteral("SketchDock"));
  auto* scroll = new QScrollArea(sketchDock);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setMinimumSize(0, 0);
  sketchDock->setWidget(scroll);
  addDockWidget(Qt::LeftDockWidgetArea, sketchDock);
  sketchDock->hide();

  // Single shot: one start leads to one solve, and the timer then rests until it is started again.
  sketchSolveTimer = new QTimer(this);
  sketchSolveTimer->setSingleShot(true);
  sketchSolveTimer->setInterval(sketchSolveSoonMs);

  // Every request of the panel, the corner and the viewport's sketch signals, each with
  // the title its refusal is reported under.
  const auto refuse = [this](const QString& title, bool done, const QString& reason) {
    // The reason is taken by reference on purpose. Callers run the operation and pass its reason
    // in the same call, and the order in which arguments are evaluated is not fixed; a copy could
    // be taken while the text is still empty.
    if (!done) SayRefused(title, reason);
  };
  // Refused in plain words, keeping the engine's own wording in the message log.
  const auto refusePlainly = [this](const QString& title, bool done, const QString& reason) {
    if (done) return;
    // The log entry is written only when the rewording changed something; otherwise the refusal
    // already carries the engine's own words.
    const QString reworded = PlainText::ForPerson(reason, true);
    if (reworded != reason) Feedback::For(this)->Note(Feedback::Warning, reworded, reason);
    SayRefused(title, reworded);
  };
  // The reason is dropped here, so a failed solve started by the timer raises no refusal from this
  // handler, while the panel's Solve button reports one.
  connect(sketchSolveTimer, &QTimer::timeout, this, [this] {
    QString why;
    SolveSketch(why);
  });
  if (viewport) {
    connect(viewport, &ViewportWidget::SketchDeleteWanted, this, [this, refuse] {
      QString reason;
      refuse(QStringLiteral("Delete"), SketchDelete(reason), reason);
    });
    connect(viewport, &ViewportWidget::SketchFigureClicked, this, [this, refuse](int index) {
      QString reason;
      refuse(QStringLiteral("Edit Dimension"), OpenFigureBox(index, reason), reason);
    });
  }
  if (viewport) connect(viewport, &ViewportWidget::SketchLeaveWanted, this, &MainWindow::EscapeSketch);
  // The panel, with all its wiring, is made the first time anything reaches for it, when
  // its dock shows, or once the window has drawn: a start does not wait for it.
  sketchPanel.make = [this, scroll = QPointer<QScrollArea>(scroll), refuse, refusePlainly] {
    // The maker can run after the dock and its scroll area are gone; no panel is made then.
    if (!scroll) return;
    // Made where it stays: moving a finished panel restyles every widget it holds.
    auto* panel = new SketchPanel(scroll->viewport());
    scroll->setWidget(panel);
    // Stored before the rest of the maker runs, because the NoteSketch call further down finds the
    // panel through this member.
    sketchPanel = panel;
    connect(panel, &SketchPanel::PlaneAsked, this, [this, refuse](int plane) {
      QString reason;
      if (viewport)
        refuse(QStringLiteral("Sketch Plane"), viewport->SetSketchPlane(SketchPlane(plane), reason), reason);
      // Runs after a refusal too, so the panel goes back to showing the plane the viewport really
      // has and not the one just clicked. The tool, polygon, slot and snap requests below do the
      // same.
      NoteSketch();
    });
    connect(panel, &SketchPanel::ToolAsked, this, [this](int tool) {
      if (viewport) viewport->SetSketchTool(SketchTool(tool));
      NoteSketch();
    });
    connect(panel, &SketchPanel::PolygonSidesAsked, this, [this, refuse](int sides) {
      QString reason;
      if (viewport) refuse(QStringLiteral("Polygon"), viewport->SetPolygonSides(sides, reason), reason);
      NoteSketch();
    });
    connect(panel, &SketchPanel::SlotRadiusAsked, this, [this, refuse](double mm) {
      QString reason;
      if (viewport) refuse(QStringLiteral("Slot"), viewport->SetSlotRadiusMm(mm, reason), reason);
      NoteSketch();
    });
    connect(panel, &SketchPanel::PolygonCircumscribedAsked, this, [this](bool on) {
      if (viewport) viewport->SetPolygonCircumscribed(on);
      NoteSketch();
    });
    connect(panel, &SketchPanel::SnapAsked, this, [this, refuse](const QString& name, bool on) {
      QString reason;
      if (viewport) refuse(QStringLiteral("Snap"), viewport->SetSketchSnap(name, on, reason), reason);
      NoteSketch();
    });
    connect(panel, &SketchPanel::ShowAsked, this, [this](const QString& name, bool on) {
      if (viewport) viewport->SetSketchShow(name, on);
    });
    connect(panel, &SketchPanel::LookAtAsked, this, [this] {
      if (viewport) viewport->LookAtSketchPlane();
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
              // Two ways lead on from here. A plane sketch with geometry, open while a part
              // session is alive, goes to the Extrude dialog and depthMm is not used. Anything
              // else, such as a face sketch, an empty one or no live part, goes to PadPickedSketch
              // with the depth from the panel.
              QString reason;
              // A drawn plane sketch on a live part becomes the Extrude dialog's profile;
              // the depth is the dialog's to ask.
              if (SketchOpen() && !viewport->SketchNow().onFace && session && session->alive &&
                  !viewport->SketchNow().entities.empty()) {
                // The test above reads the open sketch, so it has to come before the sketch is
                // finished; the extrude is asked for only after that.
                FinishSketch();
                refuse(QStringLiteral("Extrude"),
                       ExtrudeSketch(reason, kind == QLatin1String("pocket"), QString(), QString()), reason);
                return;
              }
              refusePlainly(kind, PadPickedSketch(kind, depthMm, reason), reason);
            });
    connect(panel, &SketchPanel::SaveAsked, this, [this, refuse] {
      QString reason;
      refuse(QStringLiteral("Save Sketch"), SaveSketch(reason), reason);
    });
    connect(panel, &SketchPanel::CloseAsked, this, [this] { FinishSketch(true); });
    connect(panel, &SketchPanel::CancelAsked, this, &MainWindow::CancelSketch);
    // The name the panel took from the first state it would have been shown, and the
    // state the window is in now.
    const QVariant firstName = scroll->property(kSketchFirstName);
    // The property is there only if NoteSketch ran while the panel was missing. The name goes in
    // first and the current state is shown over it, the same order as if the panel had been there
    // from the start.
    if (firstName.isValid()) {
      panel->SetName(firstName.toString());
      NoteSketch();
    }
    // The menus' entries that read the panel are noted now that it is there.
    menus().NoteCommands();
  };
  sketchDock->installEventFilter(new ReachOnShow(sketchDock, [this] { sketchPanel.Get(); }));
  AfterFirstPaint(this, [this] { sketchPanel.Get(); });
  BuildSketchCorner();
  // Closing the dock asks to finish; a person who stays in the sketch gets it back.
  connect(sketchDock, &QDockWidget::visibilityChanged, this, [this](bool) {
    // Put off to the next turn of the event loop, so the dock's state is read after the change has
    // settled. isHidden() is true for a dock that was itself hidden, not for one out of sight
    // because its window is hidden, so minimizing the window does not ask to finish the sketch.
    QTimer::singleShot(0, this, [this] {
      if (sketchAsking || !SketchOpen() || !sketchDock || !sketchDock->isHidden()) return;
      FinishSketch();
      if (SketchOpen() && sketchDock->isHidden()) sketchDock->show();
    });
  });
  auto* finish = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
  finish->setContext(Qt::WindowShortcut);
  connect(finish, &QShortcut::activated, this, [this] { FinishSketch(true); });
  if (viewport) {
    // An edit is recorded for undo and leads to a new solve; a pick changes no geometry and only
    // refreshes what is shown.
    connect(viewport, &ViewportWidget::SketchEdited, this, &MainWindow::TookSketchEdit);
    connect(viewport, &ViewportWidget::SketchPicked, this, &MainWindow::NoteSketch);
  }

  // The tool row reaches these by name.
  toolRowServices.insert(QStringLiteral("NewSketch"), [this](const QStringList& args, QString& why) {
    return NewSketch(args.value(0), why);
  });
  toolRowServices.insert(QStringLiteral("SketchOnPickedFace"),
                         [this](const QStringList&, QString& why) { return SketchOnPickedFace(why); });
  // Arguments arrive as text. Only the exact word "true" switches the flag on; anything else, a
  // missing argument included, means false.
  toolRowServices.insert(QStringLiteral("ExtrudeFromSketch"), [this](const QStringList& args, QString& why) {
    return ExtrudeFromSketch(args.value(0) == QLatin1String("true"), why);
  });
  toolRowServices.insert(QStringLiteral("OpenDimensionBox"), [this](const QStringList& args, QString& why) {
    return OpenDimensionBox(args.value(0), why);
  });
  // The result here is the answer and not a success: false means that the snap is off or that
  // there is no viewport, and no reason is given for either.
  toolRowServices.insert(QStringLiteral("SketchSnapOn"), [this](const QStringList& args, QString&) {
    return viewport && viewport->SketchSnapOn(args.value(0));
  });
  toolRowServices.insert(QStringLiteral("SetSketchSnap"), [this](const QStringList& args, QString& why) {
    if (!viewport) {
      why = QStringLiteral("there is no viewport in this window");
      return false;
    }
    const bool done = viewport->SetSketchSnap(args.value(0), args.value(1) == QLatin1String("true"), why);
    NoteSketch();
    return done;
  });
}

// Makes the corner once, as a child of the viewport, and leaves it hidden; NoteSketchCorner
// decides later when it shows and what name it carries. Without a viewport there is no corner,
// which the other corner methods allow for.
void MainWindow::BuildSketchCorner() {
  // Places the corner again whenever the viewport is resized or shown.
  class Watch : public QObject {
   public:
    Watch(QObject* parent, std::function<void()> callback) : QObject(parent), callback(std::move(callback)) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Resize || event->type() == QEvent::Show) callback();
      // False lets the event go on to the viewport, which still has to handle its own resize and
      // show.
      return false;
    }

   private:
    std::function<void()> callback;
  };

  if (!viewport) return;
  sketchCorner = new QFrame(viewport);
  sketchCorner->setObjectName(QStringLiteral("SketchCorner"));
  sketchCorner->setStyleSheet(QStringLiteral("QFrame#SketchCorner { background: %1; border: 1px solid %2; "
                                             "border-radius: 6px; }")
                                  .arg(QColor(36, 36, 36).name(), QColor(76, 76, 76).name()));
  auto* layout = new QHBoxLayout(sketchCorner);
  layout->setContentsMargins(10, 6, 6, 6);
  layout->setSpacing(8);
  sketchCornerName = new QLabel(sketchCorner);
  sketchCornerName->setObjectName(QStringLiteral("SketchCornerName"));
  // The name can be typed by a person; as plain text, characters that look like markup are shown
  // as they are.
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
  connect(cancel, &QPushButton::clicked, this, &MainWindow::CancelSketch);
  sketchCorner->hide();
  // The watcher belongs to the corner and goes away with it, and Qt drops a deleted filter from
  // the viewport by itself.
  viewport->installEventFilter(new Watch(sketchCorner, [this] { PlaceSketchCorner(); }));
}

// Sized first, because centring uses the new width: a 300 pixel corner in an 800 pixel viewport
// lands at (800 - 300) / 2 = 250. Raising it keeps it above the viewport's other child widgets.
void MainWindow::PlaceSketchCorner() {
  if (!sketchCorner || !viewport) return;
  sketchCorner->resize(sketchCorner->sizeHint());
  sketchCorner->move((viewport->width() - sketchCorner->width()) / 2, 10);
  sketchCorner->raise();
}

void MainWindow::NoteSketchCorner() {
  if (!sketchCorner) return;
  if (!SketchOpen()) {
    sketchCorner->hide();
    return;
  }
  QString name = sketchPanel ? sketchPanel->WantedName() : QString();
  if (name.isEmpty()) name = QStringLiteral("Sketch");
  if (sketchCornerName) sketchCornerName->setText(QStringLiteral("Editing %1").arg(name));
  sketchCorner->setVisible(true);
  // Placed after the text is set, since a longer name widens the size hint and shifts the centre.
  PlaceSketchCorner();
}

// Brings the window back to a given size once pending layout work is done. A default QSize has
// negative sides and is ignored, as is a maximized or full screen window. Both sides must fit the
// minimum at that later moment: 1000 x 700 against a minimum of 1100 x 600 leaves the window as it
// is.
void MainWindow::HoldWindowSize(const QSize& size) {
  if (isMaximized() || isFullScreen() || size.width() < 0 || size.height() < 0) return;
  QTimer::singleShot(0, this, [this, size] {
    if (this->size() == size) return;
    const QSize least = minimumSizeHint();
    if (size.width() >= least.width() && size.height() >= least.height()) resize(size);
  });
}

// Gathers the window's sketch state into one Showing and hands it over whole, so callers change
// state first and then call this. It can be called with no sketch open; the fields read from the
// viewport then keep their defaults.
void MainWindow::NoteSketch() {
  toolbar().NoteToolbarContext();
  NoteSketchCorner();
  // The toolbar and the corner are brought up to date before this exit. Everything below, the
  // extrude actions and the details dock included, is skipped when no panel is available.
  if (!sketchPanel.Available()) return;
  const bool open = SketchOpen();
  SketchPanel::Showing s;
  s.open = open;
  s.engineFound = !Engine::Locate().isEmpty();
  s.projectFolder = projectRoot;
  s.solving = sketchSolving;
  s.solverSaid = sketchSolverNote;
  s.savedSketchPath = sketchWrotePath;
  s.savedStepPath = sketchStepPath;
  s.solidVolumeMm3 = sketchVolumeMm3;
  if (open) {
    const SketchDoc& doc = viewport->SketchNow();
    s.plane = doc.plane;
    s.entityCount = int(doc.entities.size());
    s.constraintCount = int(doc.constraints.size());
    s.picked = viewport->SketchPicksNow();
    // An id that matches no entity adds to neither total. Circles and arcs both count as curves.
    for (int id : s.picked) {
      const SketchEntity* e = doc.Find(id);
      if (!e) continue;
      if (e->kind == SketchEntityKind::Line)
        ++s.pickedLines;
      else
        ++s.pickedCurves;
    }
    s.tool = viewport->SketchToolNow();
    s.solution = viewport->SketchSolutionNow();
    s.solutionStale = viewport->SketchWasTouched();
    s.snapMm = viewport->SketchSnapMm();
    s.constraints = doc.constraints;
    // Labels are numbered by kind in drawing order: line, circle, line gives Line1, Circle1,
    // Line2. Deleting the first line makes the other one Line1, so it is the id beside the label
    // that identifies an entity.
    int lines = 0;
    int circles = 0;
    int arcs = 0;
    for (const SketchEntity& e : doc.entities) {
      const QString label = e.kind == SketchEntityKind::Line     ? QStringLiteral("Line%1").arg(++lines)
                            : e.kind == SketchEntityKind::Circle ? QStringLiteral("Circle%1").arg(++circles)
                                                                 : QStringLiteral("Arc%1").arg(++arcs);
      s.entityLabels.append({e.id, label});
    }
    s.pickedConstraints = viewport->SketchFiguresPicked();
    s.tangentSnap = viewport->SketchSnapOn(QStringLiteral("Tangent"));
    s.circumscribed = viewport->PolygonCircumscribed();
    s.doc = doc;
    s.onFace = doc.onFace;
    s.placeLabel = SketchPlaceLabelOf(QString::fromStdString(doc.faceToken));
  }
  s.featureRunning = featureRunning;
  s.featureMade = featureMade;
  s.featureSaid = featureSaid;
  // Cut at the first dot: Bracket.sketch.json gives Bracket. Without a file the name comes from
  // the project, GearSketch for a project called Gear, or NewSketch when it has no name.
  if (!sketchFilePath.isEmpty())
    s.name = QFileInfo(sketchFilePath).fileName().section(u'.', 0, 0);
  else
    s.name = QStringLiteral("%1Sketch").arg(project().workingSet.name.isEmpty() ? QStringLiteral("New") : project().workingSet.name);
  // A refresh does not build the panel. While there is none, the name from the first refresh is
  // kept on the scroll area and later ones leave it alone; the maker picks it up from there.
  if (SketchPanel* panel = sketchPanel.Made()) {
    panel->Show(s);
    panel->SetGridSnapShown(viewport && viewport->SketchSnapOn(QStringLiteral("Grid")));
  } else if (QWidget* scroll = sketchDock ? sketchDock->widget() : nullptr;
             scroll && !scroll->property(kSketchFirstName).isValid()) {
    // A panel not made yet keeps only what a first showing would have left in it.
    scroll->setProperty(kSketchFirstName, s.name);
  }
  NoteSketchClose(open);
  // One text decides everything: empty means that the action can run, and otherwise it both
  // disables the action and tells the person why.
  for (QAction* action : {extrudeAction, extrudeCutAction}) {
    if (!action) continue;
    const QString whyNoExtrude = WhyNoExtrudeFromSketch(action == extrudeCutAction);
    action->setEnabled(whyNoExtrude.isEmpty());
    action->setStatusTip(whyNoExtrude);
    action->setToolTip(whyNoExtrude.isEmpty() ? action->text() : whyNoExtrude);
  }
  if (detailsDock) {
    // The flag records that the dock was hidden here and not by the person. One that was already
    // closed stays closed after the sketch, and one brought back during the sketch is not hidden
    // again.
    if (open && detailsDock->isVisible() && !propertiesHiddenForSketch) {
      propertiesHiddenForSketch = true;
      detailsDock->hide();
    } else if (!open && propertiesHiddenForSketch) {
      propertiesHiddenForSketch = false;
      detailsDock->show();
    }
  }
  NoteToolRow();
}

// One more than the sketches there are: a kept profile and two sketch objects in the part's solid
// give 1 + 2 + 1, so Sketch4.
QString MainWindow::NextSketchName() const {
  int count = keptProfile.isEmpty() ? 0 : 1;
  count += SketchObjectsIn(partInHand.spec.value(QLatin1String("solid")).toObject());
  return QStringLiteral("Sketch%1").arg(count + 1);
}

// Turns an edit signal into an undo step by comparing the sketch with the baseline left by the
// previous edit. While RestoreSketchDoc is writing, sketchOwnChange is set and no step is
// recorded; otherwise an undo would add a step of its own.
void MainWindow::TookSketchEdit() {
  if (!sketchOwnChange && viewport) {
    // Both are full copies, because the undo and redo functions keep them while the viewport's
    // sketch goes on changing. Moving the baseline on at once makes this edit's end the next
    // edit's start.
    const SketchDoc before = sketchBaseline;
    const SketchDoc after = viewport->SketchNow();
    sketchBaseline = after;
    QString name = sketchPanel ? sketchPanel->WantedName() : QString();
    if (name.isEmpty()) name = QStringLiteral("the sketch");
    QString word = QStringLiteral("Edit");
    // Geometry is compared before constraints, so a line that brings a constraint with it is
    // called Line and not Constraint. Moved geometry or a removed constraint changes neither test
    // and stays Edit. Taking the last entity needs no check, since there are more than before.
    if (after.entities.size() > before.entities.size()) {
      const SketchEntityKind kind = after.entities.back().kind;
      word = kind == SketchEntityKind::Line     ? QStringLiteral("Line")
             : kind == SketchEntityKind::Circle ? QStringLiteral("Circle")
                                                : QStringLiteral("Arc");
    } else if (after.entities.size() < before.entities.size()) {
      word = QStringLiteral("Delete");
    } else if (after.constraints.size() > before.constraints.size()) {
      word = QStringLiteral("Constraint");
    }
    const auto plural = [](size_t n) { return n == 1 ? QString() : QStringLiteral("s"); };
    const QString detail =
        QStringLiteral("the sketch went from %1 piece%2 of geometry and %3 constraint%4 to %5 and %6")
            .arg(QString::number(before.entities.size()), plural(before.entities.size()),
                 QString::number(before.constraints.size()), plural(before.constraints.size()),
                 QString::number(after.entities.size()), QString::number(after.constraints.size()));
    // A step may be replayed after the window is gone; the guarded pointer then makes it do
    // nothing.
    const QPointer<MainWindow> self(this);
    if (history)
      history->Did(
          QStringLiteral("%1 in %2").arg(word, name), detail,
          [self, before] {
            if (self) self->RestoreSketchDoc(before);
            return true;
          },
          [self, after] {
            if (self) self->RestoreSketchDoc(after);
            return true;
          },
          ActsOnDocumentInFront());
  }
  project().MarkChanged();
  NoteSketch();
  AskSolveSoon();
}

// Puts a stored state back for undo and redo. With no sketch open it does nothing, so a step
// replayed after the sketch was closed changes no geometry, though the step still reports success.
void MainWindow::RestoreSketchDoc(const SketchDoc& doc) {
  if (!SketchOpen()) return;
  // Read before the geometry is replaced, so that a line chain being drawn can be taken up again
  // on the restored sketch.
  const bool chain = viewport->StrokeChaining() && viewport->SketchToolNow() == SketchTool::Line;
  sketchOwnChange = true;
  SketchDoc& now = viewport->SketchNow();
  now.Adopt(doc.plane, doc.entities, doc.constraints);
  // Adopting puts a sketch on its main plane: a face sketch goes back on its face.
  if (doc.onFace) {
    now.PlaceOnFace(doc.frame, doc.faceToken, doc.partSketchName);
    // Has to follow Adopt: it clears the names on the constraints now in the sketch, which are the
    // ones just restored.
    ForgetSketchDoorHeld();
  }
  // The next edit is compared with the restored state; an old baseline would mix the undone change
  // into that edit's step.
  sketchBaseline = doc;
  viewport->ReseatSketchChain(chain);
  // Called while sketchOwnChange is still set, so an edit signal it raises is not recorded as a
  // new step.
  viewport->SketchTouched();
  sketchOwnChange = false;
  project().MarkChanged();
  NoteSketch();
  AskSolveSoon();
}

// Drops what ties the drawn sketch to its copy in the session: constraint names, ids and entities.
// The window's side is cleared first and in every case; the session is asked only if it is alive.
void MainWindow::ForgetSketchDoorHeld() {
  if (viewport)
    for (SketchConstraint& c : viewport->SketchNow().constraints) c.name.clear();
  sketchSessionIds.clear();
  sketchSessionEntities = QJsonArray();
  if (!sketchSession || !sketchSession->alive) return;
  // Opening the sketch again in its session empties it there.
  const QPointer<MainWindow> self(this);
  sketchSession->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.open")},
                                 {QStringLiteral("sketch"), sketchSessionName},
                                 {QStringLiteral("plane"), QStringLiteral("XY")}},
                     [self](const EngineSession::Answer& answer) {
                       // The request is not waited for. Success needs no word, and a failure
                       // becomes the solver note, which the refresh passes to the panel.
                       if (!self || answer.done) return;
                       self->sketchSolverNote = answer.reason;
                       self->NoteSketch();
                     });
}

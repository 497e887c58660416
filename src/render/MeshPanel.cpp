/*
 * Collects modifier steps for one STL, saves them as a spec file and has Blender apply them in a
 * single engine run. Changes to the STL, the tool, the name, the operation or the Blender state
 * lead to Note, which sets the rows' texts and the enabled buttons again from the current state.
 * StartEdit checks CanEdit, saves the spec and starts the run; TakeRun receives its end, and
 * Settle reports it in the footer and emits the signals. The member shown holds the STL together
 * with its last result, and editing keeps a second run from starting.
 */
#include "render/MeshPanel.h"
#include "common/Sentences.h"

#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/HandId.h"
#include "common/KeptFile.h"
#include "records/MeshEditRecord.h"
#include "render/BlenderState.h"
#include "sheets/SheetRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMeshProgressReason =
    QStringLiteral("an edit runs Blender to the end and writes its record then, with no progress on the way");

// A row's reason, changed through its Explain so that the info line and the tooltip
// both follow.
void MeshRowReason(QWidget* panel, QLabel* info, const char* row, const QString& reason) {
  // A row name that no child carries changes nothing and raises no error, so the name passed in
  // must match the one the row was built with, such as MeshAdd.
  if (QWidget* widget = panel->findChild<QWidget*>(QString::fromLatin1(row))) Explain::For(widget, info, reason);
}

}  // namespace

MeshPanel::MeshPanel(QWidget* parent) : QWidget(parent) {
  ticker = new QTimer(this);
  // Twice a second, so that the whole-second figure in the footer lags the clock by about half a
  // second at most.
  ticker->setInterval(500);
  connect(ticker, &QTimer::timeout, this, [this] {
    footer.elapsed->setText(QStringLiteral("Elapsed: %1 s").arg(WholeSecondsOnClock()));
  });
  Build();
  // The() may create the state here and ask at once. If the command line is missing, its Changed
  // is emitted before this connection exists, which is why Note is also called directly below.
  connect(BlenderState::The(), &BlenderState::Changed, this, &MeshPanel::Note);
  ShowOpRows();
  Note();
}

MeshPanel::~MeshPanel() = default;

// Seconds are cut, not rounded: 1999 ms reads as 1.
QString MeshPanel::WholeSecondsOnClock() const {
  // A refusal settled before any edit started reads a clock that never ran: 0 s.
  return QString::number(clock.isValid() ? clock.elapsed() / 1000 : 0);
}

// Makes the rows from top to bottom in the order they appear, then the footer, and connects the
// signals last, so that filling the boxes with their start values runs none of the handlers.
void MeshPanel::Build() {
  setMinimumWidth(272);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  const SheetRows::Page page = SheetRows::BuildPage(this, "MeshPanelInfo");
  info = page.info;
  info->setProperty("idle", QString());
  info->setText(QString());
  QVBoxLayout* rows = page.rows;
  rows->setContentsMargins(10, 8, 10, 8);

  auto button = [](const QString& text, const char* hand) {
    auto* made = new QPushButton(text);
    HandId(made, QString::fromLatin1(hand));
    return made;
  };
  // A box of unit "mm" reads a length typed with its unit and shows the unit preferred; a
  // box of a plain figure refuses any unit typed after it.
  auto decimal = [](const char* name, const char* hand, double lo, double hi, double step, double start,
                    const QString& unit = QString()) {
    FigureBox* box = unit.isEmpty() ? new FigureBox(unit) : FigureBox::WithUnit(unit, lo, hi, 3);
    box->setObjectName(QString::fromLatin1(name));
    HandId(box, QString::fromLatin1(hand));
    box->setRange(lo, hi);
    box->SetPlaces(3);
    box->SetStep(step);
    box->setValue(start);
    return box;
  };
  // The range has to go in before the start value, because a spin box pulls a value into the range
  // it has at that moment. A new QSpinBox ends at 99, so the 600 of the give-up box would become
  // 99 if the two calls were swapped.
  auto whole = [](const char* name, const char* hand, int lo, int hi, int start) {
    auto* box = new QSpinBox;
    box->setObjectName(QString::fromLatin1(name));
    HandId(box, QString::fromLatin1(hand));
    box->setRange(lo, hi);
    box->setValue(start);
    return box;
  };
  // The first entry becomes the current one as the list is filled, so the panel opens on Decimate,
  // catmull-clark and difference. Reordering the entries changes these defaults.
  auto chooser = [](const char* name, const char* hand, const QStringList& entries) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    HandId(box, QString::fromLatin1(hand));
    box->addItems(entries);
    SheetRows::FitChooser(box);
    return box;
  };
  auto line = [](const char* name, const char* hand, const QString& text) {
    auto* box = new QLineEdit(text);
    box->setObjectName(QString::fromLatin1(name));
    HandId(box, QString::fromLatin1(hand));
    return box;
  };

  BlenderDoor::Heading(rows, QStringLiteral("Mesh"));
  stlValue = BlenderDoor::Fact(rows, info, QStringLiteral("MeshSubject"), QStringLiteral("STL"), QString());
  chooseFileButton = button(QStringLiteral("Choose STL..."), "mesh.choose-file");
  BlenderDoor::Control(rows, info, QStringLiteral("MeshChooseFile"), QStringLiteral("Other file"), chooseFileButton,
                       QStringLiteral("opens a file chooser for an STL; the STL in the tab in front is the mesh until "
                                      "one is chosen, and the verb reads STL only"));
  blenderValue = BlenderDoor::Fact(rows, info, QStringLiteral("MeshBlender"), QStringLiteral("Blender here"), QString());
  checkAgainButton = button(QStringLiteral("Refresh"), "mesh.check-again");
  BlenderDoor::Control(rows, info, QStringLiteral("MeshCheckAgain"), QStringLiteral("Blender"), checkAgainButton,
                       QStringLiteral("asks Doctor again, after Blender was installed"));

  BlenderDoor::Heading(rows, QStringLiteral("Step"));
  opBox = chooser("MeshOpBox", "mesh.operation",
                  {QStringLiteral("Decimate"), QStringLiteral("Remesh"), QStringLiteral("Smooth"),
                   QStringLiteral("Subdivide"), QStringLiteral("Boolean")});
  BlenderDoor::Control(rows, info, QStringLiteral("MeshOp"), QStringLiteral("Operation"), opBox,
                       QStringLiteral("the five modifiers meshedit applies, each checked against what must hold for it "
                                      "whatever the mesh"));
  ratioBox = decimal("MeshRatioBox", "mesh.ratio", 0.001, 1, 0.05, 0.5);
  BlenderDoor::Control(rows, info, QStringLiteral("MeshRatio"), QStringLiteral("Ratio"), ratioBox,
                       QStringLiteral("the Decimate modifier's collapse ratio, above 0 up to 1; the check is that the "
                                      "triangle count does not grow, and no box claim is made"));
  // At the start value of 0.5 mm a voxel's diagonal is about 0.87 mm, so the half diagonal named
  // in the reason comes to about 0.43 mm for each side of the box.
  voxelBox = decimal("MeshVoxelBox", "mesh.voxel", 0.01, 1000, 1, 0.5, QStringLiteral("mm"));
  BlenderDoor::Control(rows, info, QStringLiteral("MeshVoxel"), QStringLiteral("Voxel"), voxelBox,
                       QStringLiteral("the Remesh modifier in voxel mode, 0.01 to 1000 mm; each side of the box may "
                                      "move by at most half a voxel diagonal and the record checks it"));
  factorBox = decimal("MeshFactorBox", "mesh.factor", 0.001, 1, 1, 0.5);
  BlenderDoor::Control(rows, info, QStringLiteral("MeshFactor"), QStringLiteral("Factor"), factorBox,
                       QStringLiteral("the Smooth modifier's factor, above 0 up to 1; at most 1 the mesh stays inside "
                                      "its old box"));
  iterationsBox = whole("MeshIterationsBox", "mesh.iterations", 1, 200, 1);
  BlenderDoor::Control(rows, info, QStringLiteral("MeshIterations"), QStringLiteral("Iterations"), iterationsBox,
                       QStringLiteral("how many times the Smooth modifier runs, 1 to 200"));
  // The growth compounds: at about four times per level, 4 levels give about 256 times the
  // triangles, so 1000 become some 256000. Keep this in mind before raising the upper limit.
  levelsBox = whole("MeshLevelsBox", "mesh.levels", 1, 4, 1);
  BlenderDoor::Control(rows, info, QStringLiteral("MeshLevels"), QStringLiteral("Levels"), levelsBox,
                       QStringLiteral("Subdivision Surface levels, 1 to 4; each level multiplies the triangles by "
                                      "about four"));
  kindBox = chooser("MeshKindBox", "mesh.kind", {QStringLiteral("catmull-clark"), QStringLiteral("simple")});
  BlenderDoor::Control(rows, info, QStringLiteral("MeshKind"), QStringLiteral("Kind"), kindBox,
                       QStringLiteral("catmull-clark rounds and keeps the mesh inside its box; simple keeps the box "
                                      "and the volume"));
  booleanBox = chooser("MeshBooleanBox", "mesh.boolean",
                       {QStringLiteral("difference"), QStringLiteral("union"), QStringLiteral("intersect")});
  BlenderDoor::Control(rows, info, QStringLiteral("MeshBoolean"), QStringLiteral("Boolean"), booleanBox,
                       QStringLiteral("the Boolean modifier with the exact solver; the record checks the box and the "
                                      "volume against the two meshes'"));
  chooseToolButton = button(QStringLiteral("Choose Tool..."), "mesh.choose-tool");
  BlenderDoor::Control(rows, info, QStringLiteral("MeshChooseTool"), QStringLiteral("Tool STL"), chooseToolButton,
                       QStringLiteral("the second STL the boolean cuts with, in the mesh's folder or below it. The "
                                      "verb reads nothing outside that folder"));
  toolValue = BlenderDoor::Fact(rows, info, QStringLiteral("MeshTool"), QStringLiteral("Tool"), QString());
  toolAtBox = line("MeshToolAtBox", "mesh.tool-at", QStringLiteral("0, 0, 0"));
  BlenderDoor::Control(rows, info, QStringLiteral("MeshToolAt"), QStringLiteral("Tool at"), toolAtBox,
                       QStringLiteral("where the tool mesh is placed, x, y, z in millimetres, in the first mesh's "
                                      "coordinates"));
  // The row starts without a reason because Note writes it: what the button would add, or why it
  // cannot add anything now.
  addButton = button(QStringLiteral("Add Step"), "mesh.add-step");
  BlenderDoor::Control(rows, info, QStringLiteral("MeshAdd"), QStringLiteral("Steps"), addButton, QString());
  addNote = BlenderDoor::Note(rows, BlenderDoor::kDim);
  removeButton = button(QStringLiteral("Remove Last"), "mesh.remove-last");
  BlenderDoor::Control(rows, info, QStringLiteral("MeshRemove"), QStringLiteral("Undo step"), removeButton,
                       QStringLiteral("Removes the last step."));
  stepsList = new QListWidget;
  stepsList->setObjectName(QStringLiteral("MeshStepsList"));
  HandId(stepsList, QStringLiteral("mesh.steps"));
  stepsList->setMinimumHeight(90);
  BlenderDoor::Control(rows, info, QStringLiteral("MeshSteps"), QStringLiteral("In order"), stepsList,
                       QStringLiteral("the operations the spec will carry, applied top to bottom; there is no cap on "
                                      "how many"));

  BlenderDoor::Heading(rows, QStringLiteral("Output"));
  nameBox = line("MeshNameBox", "mesh.name", QString());
  BlenderDoor::Control(rows, info, QStringLiteral("MeshName"), QStringLiteral("Name"), nameBox,
                       QStringLiteral("writes <name>.mesh.stl and <name>.meshedit.json beside the STL, and this "
                                      "panel's spec as <name>.meshspec.json"));
  overwriteBox = new QCheckBox;
  overwriteBox->setObjectName(QStringLiteral("MeshOverwriteBox"));
  HandId(overwriteBox, QStringLiteral("mesh.overwrite"));
  BlenderDoor::Control(rows, info, QStringLiteral("MeshOverwrite"), QStringLiteral("Overwrite"), overwriteBox,
                       QStringLiteral("passes --force: the engine overwrites a mesh of this name it cannot account for"));
  // This limit belongs to the window and is handed to the run by StartEdit. It starts at the same
  // 600 s that the reason gives for the engine, so by that text a larger figure does not buy
  // Blender more time.
  giveUpBox = whole("MeshGiveUpBox", "mesh.give-up-after", 10, 86400, 600);
  giveUpBox->setSuffix(QStringLiteral(" s"));
  BlenderDoor::Control(rows, info, QStringLiteral("MeshGiveUp"), QStringLiteral("Give up after"), giveUpBox,
                       QStringLiteral("this window's own clock. The engine kills Blender at %1 s and no flag raises it")
                           .arg(600));
  goButton = button(QStringLiteral("Edit Mesh"), "mesh.edit");
  BlenderDoor::Control(rows, info, QStringLiteral("MeshGo"), QStringLiteral("Run"), goButton, QString());
  cannotNote = BlenderDoor::Note(rows, BlenderDoor::kDim);
  cannotNote->setObjectName(QStringLiteral("MeshCannot"));
  rows->addStretch(1);

  // The footer has to exist before the Stop button, which takes its parent and its layout from it.
  // Stop stays disabled until Note sees an edit running.
  footer = BlenderDoor::BuildFooter(this, info, QStringLiteral("Mesh"), kMeshProgressReason);
  stopButton = button(QStringLiteral("Stop"), "mesh.stop");
  stopButton->setParent(footer.outcome->parentWidget());
  stopButton->setEnabled(false);
  footer.layout->addWidget(stopButton);

  connect(chooseFileButton, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Choose an STL"), shown.folder,
                                                      QStringLiteral("STL (*.stl)"));
    // A cancelled dialog gives an empty path and leaves the present mesh and its result as they
    // are. A file that Choose turns down is reported in the footer like any other refusal.
    if (path.isEmpty()) return;
    QString why;
    if (!Choose(path, why)) Settle(BlenderDoor::Refused, why);
  });
  connect(chooseToolButton, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Choose the tool STL"), shown.folder,
                                                      QStringLiteral("STL (*.stl)"));
    if (path.isEmpty()) return;
    // Kept as an absolute path, independent of the mesh's folder. Choosing another mesh does not
    // clear it.
    toolPath = QFileInfo(path).absoluteFilePath();
    Note();
  });
  connect(checkAgainButton, &QPushButton::clicked, this, &MeshPanel::CheckAgain);
  connect(opBox, &QComboBox::currentIndexChanged, this, [this] {
    // The rows are switched to the new operation first; Note then judges the step that the
    // controls would now make.
    ShowOpRows();
    Note();
  });
  connect(toolAtBox, &QLineEdit::textChanged, this, &MeshPanel::Note);
  // A figure a box refused is said under Add Step, where the next step's reason stands;
  // the box went back to what it held, and the next edit says again what the step needs.
  const struct {
    QDoubleSpinBox* box;
    const char* caption;
  } figures[] = {{ratioBox, "Ratio"}, {voxelBox, "Voxel"}, {factorBox, "Factor"}};
  for (const auto& figure : figures) {
    // The caption is copied into the handler because the table of figures is a local that is gone
    // when Build returns, while the handler lives as long as the panel.
    const QString caption = QString::fromLatin1(figure.caption);
    // The three boxes come from the decimal helper above, which makes FigureBox objects, so the
    // downcast holds. A box made in another way must not be added to the table.
    connect(static_cast<FigureBox*>(figure.box), &FigureBox::Refused, this, [this, caption](const QString& why) {
      addNote->setText(QStringLiteral("%1  %2").arg(caption, why));
      addNote->show();
      MeshRowReason(this, info, "MeshAdd", addNote->text());
    });
  }
  connect(nameBox, &QLineEdit::textChanged, this, &MeshPanel::Note);
  connect(addButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!AddStep(why)) Settle(BlenderDoor::Refused, why);
  });
  connect(removeButton, &QPushButton::clicked, this, [this] {
    QString why;
    // The reason is dropped: Note enables this button only while there is a step to remove and no
    // edit is running.
    RemoveLast(why);
  });
  connect(goButton, &QPushButton::clicked, this, [this] {
    QString why;
    if (!StartEdit(why)) Settle(BlenderDoor::Refused, why);
  });
  connect(stopButton, &QPushButton::clicked, this, &MeshPanel::Stop);
  // Set last, because Note returns early until then and so cannot reach for a row that has not
  // been made.
  built = true;
}

// Makes path the mesh to edit. A refused path only fills why and leaves the earlier mesh, its
// result and the suggested name in place. The steps and the tool are kept in either case, so the
// same list can be applied to another mesh.
bool MeshPanel::Choose(const QString& path, QString& why) {
  const QFileInfo file(path);
  if (!file.isFile()) {
    why = QStringLiteral("%1 not found.").arg(file.fileName());
    return false;
  }
  if (!file.fileName().endsWith(QLatin1String(".stl"), Qt::CaseInsensitive)) {
    why = QStringLiteral("%1 is not an STL file. Select an STL file.").arg(file.fileName());
    return false;
  }
  // A fresh value drops the facts, heading and words of the previous mesh, which would otherwise
  // be shown as the result of this one.
  shown = MeshShown();
  shown.stl = file.absoluteFilePath();
  shown.folder = file.absolutePath();
  {
    // Without the blocker the new text would run Note through textChanged, and then Note would run
    // again below. The braces end the block before that call.
    const QSignalBlocker quiet(nameBox);
    nameBox->setText(SuggestedEditName(file.fileName()));
  }
  Note();
  emit Changed();
  return true;
}

// Follows the tab in front without a word: other file types are passed over and a refusal is
// dropped. The path already shown is skipped, since choosing it again would wipe its result and a
// name the user typed. During an edit nothing changes, because the result will be written into
// shown.
void MeshPanel::FollowFront(const QString& path) {
  if (path.isEmpty() || editing || path == shown.stl ||
      !path.endsWith(QLatin1String(".stl"), Qt::CaseInsensitive))
    return;
  QString dropped;
  Choose(path, dropped);
}

// Decides whether an edit may start and reports the first obstacle only, so the order of the tests
// is the order in which a user is led through them. The brief text goes under the Run button and
// the full one to its info line; both are left untouched when the answer is true.
bool MeshPanel::CanEdit(QString& why, QString& brief) const {
  auto no = [&](const QString& shortNote, const QString& full) {
    brief = shortNote;
    why = full;
    return false;
  };
  if (Engine::Locate().isEmpty())
    return no(QStringLiteral("Kesk command line not found. Reinstall Kesk."),
              QStringLiteral("Kesk command line not found. Reinstall Kesk."));
  if (editing)
    return no(QStringLiteral("An edit is running."),
              QStringLiteral("One edit runs at a time from this panel; Stop in the footer gives up on it."));
  if (shown.stl.isEmpty()) return no(QStringLiteral("No STL."), QStringLiteral("No STL open. Open or select an STL file."));
  if (steps.isEmpty())
    return no(QStringLiteral("No steps."),
              QStringLiteral("The list of steps is empty; Add Step puts the operation above on it."));
  // Blanks around the name are forgiven here, so every use of the name has to trim it in the same
  // way; StartEdit and Note do.
  if (!kEditName.match(nameBox->text().trimmed()).hasMatch())
    return no(QStringLiteral("Name not valid."),
              QStringLiteral("Name must be 1 to 32 letters, digits, dashes or underscores, starting with a letter or "
                             "digit."));
  const BlenderState* blender = BlenderState::The();
  if (!blender->blenderRow || !blender->found) {
    // MissingHere can be empty although Blender was not found, when the doctor lists it without a
    // path and has no finding about it. The fallback keeps the refusal from being blank.
    QString missing = blender->MissingHere();
    if (missing.isEmpty()) missing = QStringLiteral("Blender not found. Install Blender.");
    return no(missing, missing);
  }
  return true;
}

// Returns false with why filled when nothing was started, and true once the run is under way; the
// result arrives later through TakeRun. The conditions are tested again here, so the method does
// not depend on the button having been disabled.
bool MeshPanel::StartEdit(QString& why) {
  QString brief;
  if (!CanEdit(why, brief)) return false;
  const QString name = nameBox->text().trimmed();
  const QString specName = name + QStringLiteral(".meshspec.json");
  // The mesh is named without its folder because the run works in that folder. For bracket.stl and
  // the name bracket-2, "of" is bracket.stl and the file written is bracket-2.meshspec.json.
  const QJsonObject spec{{QStringLiteral("name"), name},
                         {QStringLiteral("of"), QFileInfo(shown.stl).fileName()},
                         {QStringLiteral("ops"), steps}};
  // The spec is a file people keep beside their mesh: it is replaced whole or not at all.
  QSaveFile file(QDir(shown.folder).filePath(specName));
  // The tests run from left to right and stop at the first failure. A file that was opened but not
  // committed is discarded by QSaveFile, so a spec already there survives a failed write.
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(spec).toJson(QJsonDocument::Indented)) < 0 ||
      !KeptFile::Commit(file)) {
    why = QStringLiteral("%1 could not be written beside the STL: %2").arg(specName, file.errorString());
    return false;
  }
  QStringList arguments{QStringLiteral("mesh"), specName, QStringLiteral("--json")};
  if (overwriteBox->isChecked()) arguments << QStringLiteral("--force");
  lastArguments = arguments;

  // Only the STL and its folder carry over. The last run's facts, heading, words and record go
  // before the new run starts, so that they cannot pass for its result.
  const MeshShown kept = shown;
  shown = MeshShown();
  shown.stl = kept.stl;
  shown.folder = kept.folder;
  progressLines.clear();

  clock.restart();
  ticker->start();
  footer.elapsed->setText(QStringLiteral("Elapsed: 0 s"));
  // Blender takes some seconds to come up before it says anything; the line says what
  // is happening meanwhile rather than that nothing is.
  footer.progress->setText(QStringLiteral("Starting Blender..."));
  footer.elapsed->show();
  footer.progress->show();
  // Set before Settle, because Settle calls Note, and Note reads this flag to disable Run, Add
  // Step and Remove Last and to enable Stop.
  editing = true;
  Settle(BlenderDoor::Running, QStringLiteral("Editing %1").arg(name));

  // Worked out now and captured by value, since the name box can be retyped while Blender works.
  // The record then still points to the file of the name this run was given.
  const QString recordPath = QDir(shown.folder).filePath(name + QStringLiteral(".meshedit.json"));
  // The limit the run was given is the one it ran out of, whatever the box says by then.
  const int givenUpAfterS = giveUpBox->value();
  // The panel is passed as the owner, and settle is not called once the owner is destroyed, so the
  // handler can capture this. The handle is kept for Stop.
  runHandle = BlenderDoor::Run(
      this, shown.folder, arguments, givenUpAfterS * giveUpMsPerSecond, [this](const QString& line) {
        progressLines << line;
        footer.progress->setText(line);
      },
      [this, recordPath, givenUpAfterS](BlenderDoor::Outcome outcome, const QJsonObject& record, const QString& text) {
        TakeRun(outcome, record, text, recordPath, givenUpAfterS);
      });
  Note();
  return true;
}

// Takes the end of a run, fills shown and passes the outcome on to Settle. The order matters:
// Settle emits Changed and Settled, so whatever listeners read from shown has to be in place
// before it is called.
void MeshPanel::TakeRun(BlenderDoor::Outcome outcome, const QJsonObject& record, const QString& text,
                        const QString& recordPath, int givenUpAfterS) {
  // Cleared first, so that the Note inside Settle already finds the panel idle and enables its
  // buttons again.
  editing = false;
  runHandle = Engine::Running();
  switch (outcome) {
    case BlenderDoor::Done: {
      QString reason;
      // An exit code of 0 with a JSON object is not enough: the object must also read as a mesh
      // edit record. If it does not, the outcome becomes Unreadable and the facts are reset, so
      // that no half-filled figures are shown.
      if (ReadMeshEditRecord(record, shown.facts, reason)) {
        shown.record = recordPath;
        Settle(BlenderDoor::Done, QStringLiteral("edited: %1 triangles to %2")
                                      .arg(QString::number(shown.facts.before.triangles),
                                           QString::number(shown.facts.after.triangles)));
      } else {
        shown.facts = MeshEditFacts();
        shown.words = reason;
        shown.heading = QStringLiteral("Record not readable");
        Settle(BlenderDoor::Unreadable, QStringLiteral("record not readable"));
      }
      return;
    }
    case BlenderDoor::Stopped:
      shown.heading = QStringLiteral("Stopped");
      shown.words = QStringLiteral("The edit was stopped from this window; nothing was kept.");
      Settle(outcome, QStringLiteral("stopped"));
      return;
    case BlenderDoor::RanOut:
      shown.heading = QStringLiteral("Clock ran out");
      shown.words = QStringLiteral("This window gave up after %1 s, its own limit; nothing was kept.")
                        .arg(givenUpAfterS);
      Settle(outcome, QStringLiteral("clock ran out"));
      return;
    default:
      // Refused and Unreadable end here. The engine's sentence becomes the words on the page,
      // while the footer keeps to the short "not edited".
      shown.heading = QStringLiteral("Not edited");
      shown.words = text;
      Settle(outcome, QStringLiteral("not edited"));
      return;
  }
}

// The one place where an outcome reaches the footer, for a run's start, its end and a refusal
// before any run. It stores the outcome, writes the lines, brings the rows up to date through Note
// and only then emits signals, so listeners find the panel consistent.
void MeshPanel::Settle(BlenderDoor::Outcome outcome, const QString& said) {
  lastOutcome = outcome;
  lastSaid = said;
  // The ticker runs from a start to its end: a refusal settled without it is no run's
  // end, and the lines of an earlier run are not its news.
  const bool ranNow = ticker->isActive();
  if (outcome != BlenderDoor::Running) ticker->stop();
  const bool light = outcome == BlenderDoor::Running || outcome == BlenderDoor::Done;
  footer.outcome->setText(said);
  footer.outcome->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2")
                                    .arg((light ? BlenderDoor::kLight : BlenderDoor::kDim).name(),
                                         QStringLiteral(" font-weight: bold;")));
  // A start stops here: StartEdit has already filled the elapsed and progress lines, and Settled
  // is emitted for ends and refusals only.
  if (outcome == BlenderDoor::Running) {
    Note();
    emit Changed();
    return;
  }
  footer.elapsed->setText(QStringLiteral("%1 after %2 s")
                              .arg(outcome == BlenderDoor::Done ? QStringLiteral("finished") : QStringLiteral("ended"),
                                   WholeSecondsOnClock()));
  // An edit that landed is said by the outcome line; one that failed keeps the last
  // thing Blender said, which tells how far it got.
  footer.progress->setText(outcome == BlenderDoor::Done || !ranNow || progressLines.isEmpty() ? QString()
                                                                                               : progressLines.last());
  footer.elapsed->show();
  footer.progress->setVisible(!footer.progress->text().isEmpty());
  // Fills only what is still blank. A refusal from a run comes with the heading, and usually the
  // words, that TakeRun set, and those say more than the short footer text in said.
  if (outcome == BlenderDoor::Refused) {
    if (shown.heading.isEmpty()) shown.heading = QStringLiteral("Not edited");
    if (shown.words.isEmpty()) shown.words = said;
  }
  Note();
  emit Changed();
  emit Settled();
}

// Derives the changing texts, reasons and enabled buttons from the current state in one pass. It
// starts no run and alters neither the steps nor the mesh, so it can be called after any change,
// as often as needed.
void MeshPanel::Note() {
  if (!built) return;
  if (shown.stl.isEmpty())
    BlenderDoor::Say(stlValue, info, QStringLiteral("none"), BlenderDoor::kDim,
                     QStringLiteral("no STL is open in front and none was chosen"));
  else
    BlenderDoor::Say(stlValue, info, QFileInfo(shown.stl).fileName(), BlenderDoor::kLight,
                     QStringLiteral("in %1; the verb runs there and writes beside it").arg(shown.folder));
  if (toolPath.isEmpty())
    BlenderDoor::Say(toolValue, info, QStringLiteral("none"), BlenderDoor::kDim, QStringLiteral("No tool STL selected"));
  else
    BlenderDoor::Say(toolValue, info, QFileInfo(toolPath).fileName(), BlenderDoor::kLight, toolPath);

  const BlenderState* blender = BlenderState::The();
  // Three cases: no Blender row, because the doctor has not answered, failed or did not list it; a
  // row with a path; and a row without one. Only the second is shown in the light colour.
  if (!blender->blenderRow)
    BlenderDoor::Say(blenderValue, info, QStringLiteral("Unknown"), BlenderDoor::kDim, blender->MissingHere());
  else if (blender->found)
    BlenderDoor::Say(blenderValue, info, blender->version.isEmpty() ? QStringLiteral("found") : blender->version,
                     BlenderDoor::kLight, QStringLiteral("At %1").arg(blender->path));
  else
    BlenderDoor::Say(blenderValue, info, QStringLiteral("Not installed"), BlenderDoor::kDim, blender->MissingHere());

  QJsonObject step;
  QString stepWhy;
  // While an edit runs the controls are not read at all and stepWhy stays empty, so the note below
  // has its own text for that case.
  const bool stepBuilds = !editing && StepFromControls(step, stepWhy);
  addButton->setEnabled(stepBuilds);
  if (stepBuilds) {
    addNote->clear();
    addNote->hide();
    MeshRowReason(this, info, "MeshAdd", QStringLiteral("puts %1 at the end of the list").arg(MeshStepLine(step)));
  } else {
    addNote->setText(editing ? QStringLiteral("Edit running") : Sentences::StandingAlone(stepWhy));
    addNote->show();
    MeshRowReason(this, info, "MeshAdd", addNote->text());
  }
  removeButton->setEnabled(!steps.isEmpty() && !editing);

  QString why;
  QString brief;
  // The button follows the same test that StartEdit applies, so it is enabled exactly when that
  // test passed at the last Note.
  const bool canEdit = CanEdit(why, brief);
  goButton->setEnabled(canEdit);
  if (canEdit) {
    cannotNote->clear();
    cannotNote->hide();
    MeshRowReason(this, info, "MeshGo",
                  QStringLiteral("writes %1.meshspec.json beside the STL and edits it on this machine; a mesh edit "
                                 "has no server")
                      .arg(nameBox->text().trimmed()));
  } else {
    cannotNote->setText(Sentences::StandingAlone(brief));
    cannotNote->show();
    MeshRowReason(this, info, "MeshGo", why);
  }
  stopButton->setEnabled(editing);
  // Each answer emits Changed and so comes back here. Refresh stays disabled until the last open
  // question has landed, which keeps clicks from piling up rounds.
  checkAgainButton->setEnabled(blender->pending == 0);
}

// Asks for the four render settings as well as the doctor report. Nothing is returned; the rows
// change as the answers land. Other pages share this state and see the new answers too.
void MeshPanel::CheckAgain() {
  BlenderState::The()->Ask();
}

// Only asks the run to end. The panel stays in its editing state until the run reports back
// through TakeRun, which clears the flag and the handle. Without a run the handle is an empty one,
// hence the test.
void MeshPanel::Stop() {
  if (editing) runHandle.Stop();
}

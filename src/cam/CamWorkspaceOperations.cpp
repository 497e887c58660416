// The CAM workspace's Operations page: one operation chosen from the tree, its name,
// tool and values, the faces and edges it works on, and Run, which hands the mill spec
// to the window. Only the four operations the milling verb runs can be chosen.
#include "cam/CamWorkspace.h"
#include "common/FootRowWhole.h"

#include "cam/CamWorkspaceControls.h"
#include "common/Explain.h"
#include "common/HandId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace CamControls;

namespace {

const QString kNoSeam = QStringLiteral(
    "this operation cannot be run yet; the milling runs Profile, Pocket Shape, Face and Drilling");

// The operations of the page's tree, in its order: those that run first, so the list
// opens on what can be made; a name that Cam::OpFromName does not know is greyed after them.
const char* const kOperations[] = {"Profile", "Pocket Shape", "Face",       "Drilling",       "Adaptive",
                                   "Helix",   "Slot",         "Engrave",    "Deburr",         "V-Carve",
                                   "Tapping", "Thread Milling", "3D Pocket", "3D Surface", "Waterline"};

bool CamIsFaceName(const QString& name) {
  return name.startsWith(QLatin1String("face:")) || name.startsWith(QLatin1String("Face"));
}

bool CamIsEdgeName(const QString& name) {
  return name.startsWith(QLatin1String("edge:")) || name.startsWith(QLatin1String("Edge"));
}

// The longest an operation's name may be: the Name field's own length.
constexpr int kCamNameMost = 32;

// A program, its milling record or its spec lies beside the part under this name.
bool CamNameTaken(const QDir& folder, const QString& name) {
  for (const char* form : {"%1.nc", "%1.cadcam.json", "%1.mill.json"}) {
    const QFileInfo file(folder.filePath(QString::fromLatin1(form).arg(name)));
    if (file.exists() || file.isSymLink()) return true;
  }
  return false;
}

// The program of a run under this name would replace one beside the part.
bool CamProgramThere(const QDir& folder, const QString& name) {
  for (const char* form : {"%1.nc", "%1.cadcam.json"}) {
    const QFileInfo file(folder.filePath(QString::fromLatin1(form).arg(name)));
    if (file.exists() || file.isSymLink()) return true;
  }
  return false;
}

// Asks whether Run may replace the program of an earlier operation; Cancel is the
// default, so that a program is lost only when the person says so.
bool CamAskReplace(QWidget* parent, const QString& program, const QString& operation) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Replace Program"),
                  QStringLiteral("%1 beside the part holds the program of an earlier operation.").arg(program),
                  QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(
      QStringLiteral("Replace it with the program of this %1 operation? To keep both, give this operation a name of "
                     "its own.")
          .arg(operation));
  QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
  QPushButton* keep = box.addButton(QMessageBox::Cancel);
  HandId(replace, QStringLiteral("cam.replace-program.replace"));
  HandId(keep, QStringLiteral("cam.replace-program.cancel"));
  box.setDefaultButton(keep);
  box.exec();
  return box.clickedButton() == replace;
}

// The text cut to its first count characters, never half of a pair of UTF-16 halves.
QString CamFirstCharacters(const QString& text, int count) {
  qsizetype at = 0;
  for (int taken = 0; taken < count && at < text.size(); ++taken)
    at += (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) ? 2 : 1;
  return text.left(at);
}

}  // namespace

QWidget* CamWorkspace::BuildOperations() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);

  operationTree = new QTreeWidget(page);
  operationTree->setObjectName(QStringLiteral("CamOperations"));
  KeepFootRowWhole(operationTree);
  HandId(operationTree, QStringLiteral("cam.operations"));
  operationTree->setColumnCount(2);
  operationTree->setHeaderLabels({QStringLiteral("Operation"), QStringLiteral("Status")});
  operationTree->setRootIsDecorated(false);
  operationTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // The list is read whole, the greyed rows with the running ones, never through a
  // scroll bar of its own inside the page's: it asks for all its rows, in whatever font,
  // and the page scrolls instead.
  operationTree->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  operationTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  operationTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const char* name : kOperations) {
    Cam::OpKind kind;
    const bool runs = Cam::OpFromName(QString::fromLatin1(name), kind);
    // A greyed row's reason is said once, under the list and in its tooltip, not in
    // every row of it. A running row says the engine runs it, not that it is ready for
    // the part open: Drilling on a part with no holes drills nothing.
    auto* item = new QTreeWidgetItem(operationTree,
                                     {QString::fromLatin1(name), runs ? QStringLiteral("Runs") : QString()});
    if (runs) continue;
    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    for (int cell = 0; cell < 2; ++cell) {
      item->setForeground(cell, kCamGreyed);
      item->setToolTip(cell, kNoSeam);
    }
  }
  operationTree->setCurrentItem(operationTree->topLevelItem(0));
  column->addWidget(operationTree);
  column->addWidget(Beside(page, QStringLiteral("Greyed: ") + kNoSeam + QStringLiteral(".")));

  opHeading = new QLabel(QStringLiteral("Profile"), page);
  opHeading->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kCamLight.name()));
  column->addWidget(opHeading);

  opForm = PageForm();
  column->addLayout(opForm);
  opName = new QLineEdit(page);
  opName->setMaxLength(32);
  HandId(opName, QStringLiteral("cam.profile.name"));
  opForm->addRow(QStringLiteral("Name"), opName);
  opTool = new QComboBox(page);
  HandId(opTool, QStringLiteral("cam.profile.tool"));
  opForm->addRow(QStringLiteral("Tool"), opTool);
  opSide = new QComboBox(page);
  HandId(opSide, QStringLiteral("cam.profile.side"));
  opSide->addItems({QStringLiteral("Outside"), QStringLiteral("Inside")});
  opForm->addRow(QStringLiteral("Side"), opSide);
  opDirection = new QComboBox(page);
  HandId(opDirection, QStringLiteral("cam.profile.direction"));
  opDirection->addItems({QStringLiteral("Climb"), QStringLiteral("Conventional")});
  opForm->addRow(QStringLiteral("Direction"), opDirection);
  opHoles = new QComboBox(page);
  HandId(opHoles, QStringLiteral("cam.drill.holes"));
  opHoles->addItems({QStringLiteral("By diameter"), QStringLiteral("Picked holes")});
  opForm->addRow(QStringLiteral("Holes"), opHoles);
  opHoleSize = Millimetres(page, QStringLiteral("cam.drill.hole-size"), 0.1, 200, 5, QStringLiteral("mm"), 3);
  opForm->addRow(QStringLiteral("Hole size"), opHoleSize);

  pickedBox = new QWidget(page);
  auto* pickedColumn = new QVBoxLayout(pickedBox);
  pickedColumn->setContentsMargins(0, 0, 0, 0);
  pickedColumn->setSpacing(2);
  pickedList = new QListWidget(pickedBox);
  HandId(pickedList, QStringLiteral("cam.picked"));
  pickedList->setMaximumHeight(72);
  pickedColumn->addWidget(pickedList);
  auto* pickedButtons = new QHBoxLayout;
  auto* addPicked = new QPushButton(QStringLiteral("Add Picked"), pickedBox);
  HandId(addPicked, QStringLiteral("cam.add-picked"));
  auto* clearPicked = new QPushButton(QStringLiteral("Clear"), pickedBox);
  HandId(clearPicked, QStringLiteral("cam.clear-picked"));
  pickedButtons->addWidget(addPicked);
  pickedButtons->addWidget(clearPicked);
  pickedButtons->addStretch(1);
  pickedColumn->addLayout(pickedButtons);
  pickedNote = Beside(pickedBox, QString());
  pickedColumn->addWidget(pickedNote);
  opForm->addRow(QStringLiteral("Picked"), pickedBox);

  opStepOver = new QSpinBox(page);
  HandId(opStepOver, QStringLiteral("cam.op.step-over"));
  opStepOver->setRange(1, 100);
  opStepOver->setSuffix(QStringLiteral(" %"));
  opStepOver->setValue(50);
  opForm->addRow(QStringLiteral("Step over"), opStepOver);
  opStepDown = Millimetres(page, QStringLiteral("cam.profile.step-down"), 0.01, 200, 2.5, QStringLiteral("mm"), 3);
  opForm->addRow(QStringLiteral("Step down"), opStepDown);
  opPeck = new QCheckBox(QStringLiteral("Peck (G83)"), page);
  HandId(opPeck, QStringLiteral("cam.drill.peck"));
  opForm->addRow(opPeck);
  opPeckDepth = Millimetres(page, QStringLiteral("cam.drill.peck-depth"), 0.01, 200, 2, QStringLiteral("mm"), 3);
  opForm->addRow(QStringLiteral("Peck depth"), opPeckDepth);
  opStopShort = new QCheckBox(QStringLiteral("Stop above bottom"), page);
  HandId(opStopShort, QStringLiteral("cam.profile.stop-short"));
  opForm->addRow(opStopShort);
  opFinalDepth =
      Millimetres(page, QStringLiteral("cam.profile.final-depth"), -10000, 10000, 0, QStringLiteral("mm"), 3);
  opForm->addRow(QStringLiteral("Final depth"), opFinalDepth);

  // Laid out under the page's scrolled form by the constructor.
  runButton = new QPushButton(QStringLiteral("Run Profile"), page);
  HandId(runButton, QStringLiteral("cam.run-profile"));
  runReason = Beside(page, QString());
  column->addStretch(1);

  // The first row is current already, so connecting now chooses nothing while building.
  connect(operationTree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) { TreeChose(item); });
  connect(addPicked, &QPushButton::clicked, this, &CamWorkspace::PickAsked);
  connect(clearPicked, &QPushButton::clicked, this, [this] {
    pickedList->clear();
    ShowOperationRows();
  });
  connect(opStopShort, &QCheckBox::toggled, this, &CamWorkspace::ShowOperationRows);
  connect(opSide, &QComboBox::currentIndexChanged, this, &CamWorkspace::ShowOperationRows);
  connect(opPeck, &QCheckBox::toggled, this, &CamWorkspace::ShowOperationRows);
  connect(opHoles, &QComboBox::currentIndexChanged, this, &CamWorkspace::ShowOperationRows);
  connect(runButton, &QPushButton::clicked, this, &CamWorkspace::RunOperation);
  connect(opTool, &QComboBox::currentIndexChanged, this, &CamWorkspace::ToolTaken);
  return page;
}

void CamWorkspace::TreeChose(QTreeWidgetItem* item) {
  if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
  Cam::OpKind kind;
  if (!Cam::OpFromName(item->text(0), kind) || kind == opKind) return;
  opKind = kind;
  ShowOperationRows();
  if (kind != Cam::OpKind::Drilling) return;
  for (int i = 0; i < tools.size(); ++i) {
    if (tools.at(i).kind == Cam::ToolKind::Drill) {
      opTool->setCurrentIndex(i);
      return;
    }
  }
}

bool CamWorkspace::ChooseOperation(Cam::OpKind kind) {
  const QString name = Cam::OpName(kind);
  for (int i = 0; i < operationTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = operationTree->topLevelItem(i);
    if (item->text(0) != name) continue;
    if (!(item->flags() & Qt::ItemIsEnabled)) return false;
    operationTree->setCurrentItem(item);
    return opKind == kind;
  }
  return false;
}

void CamWorkspace::ShowOperationRows() {
  opHeading->setText(Cam::OpName(opKind));
  const bool drilling = opKind == Cam::OpKind::Drilling;
  const bool byDiameter = opHoles->currentIndex() == 0;
  const bool profile = opKind == Cam::OpKind::Profile;
  const bool pocket = opKind == Cam::OpKind::PocketShape;
  const bool face = opKind == Cam::OpKind::Face;
  const bool milling = !drilling;
  opForm->setRowVisible(opSide, profile);
  opForm->setRowVisible(opDirection, milling);
  opForm->setRowVisible(opHoles, drilling);
  opForm->setRowVisible(opHoleSize, drilling && byDiameter);
  opForm->setRowVisible(pickedBox, profile || pocket || (drilling && !byDiameter));
  opForm->setRowVisible(opStepOver, pocket || face);
  opForm->setRowVisible(opStepDown, milling);
  opForm->setRowVisible(opPeck, drilling);
  opForm->setRowVisible(opPeckDepth, drilling);

  opPeckDepth->setEnabled(opPeck->isChecked());
  opPeckDepth->setToolTip(opPeck->isChecked() ? QString() : QStringLiteral("a G81 drills to depth in one stroke"));
  opFinalDepth->setEnabled(opStopShort->isChecked());
  // A profile cuts the part free of its stock, so it goes deeper than the part.
  opFinalDepth->setToolTip(
      opStopShort->isChecked() ? QString()
      : opKind == Cam::OpKind::Profile
          ? QStringLiteral("the profile runs through the stock's bottom, the stock margin under the part's, so the "
                           "part comes free")
          : QStringLiteral("the operation runs to the depth the engine takes from the part"));

  QString placeholder;
  if (pickedList->count() == 0) {
    // A whole-part profile outside goes round the outline only: the holes it leaves are
    // another operation's.
    if (profile && opSide->currentIndex() == 1)
      placeholder = QStringLiteral("None: round every hole of the part");
    else if (profile)
      // Short enough for three lines at the dock's least width.
      placeholder = QStringLiteral("None: the whole part's outline; holes need Side Inside or Drilling");
    else if (pocket)
      placeholder = QStringLiteral("None: pick the pocket's floor");
    else if (drilling && !byDiameter)
      placeholder = QStringLiteral("None: pick a hole's wall");
  }
  // A refusal stays in sight until something else has to be said there.
  if (!(pickedNote->text().startsWith(QLatin1String("Not added")) && !placeholder.isEmpty()))
    pickedNote->setText(placeholder);
  pickedNote->setVisible(!pickedNote->text().isEmpty());

  if (!partPath.isEmpty() && opName->text() == autoName) {
    autoName = FreeOperationName();
    opName->setText(autoName);
  }
  FillToolChoice();
}

QString CamWorkspace::FreeOperationName() const {
  if (partPath.isEmpty()) return QString();
  const QDir folder = QFileInfo(partPath).absoluteDir();
  const QString stem = DialogStem(partPath, QString());
  const QString word = Cam::OpWord(opKind);
  // Proposed in words, "Part2 profile", "Part2 profile 2", as a person would name it.
  for (int n = 1; n < 1000; ++n) {
    const QString tail = n == 1 ? QStringLiteral(" %1").arg(word) : QStringLiteral(" %1 %2").arg(word, QString::number(n));
    const QString name = stem.left(kCamNameMost - tail.size()) + tail;
    if (!CamNameTaken(folder, name)) return name;
  }
  return DialogStem(partPath, QStringLiteral(" %1").arg(word));
}

void CamWorkspace::FillToolChoice() {
  const int remembered = opTool->currentIndex();
  const QSignalBlocker blocker(opTool);
  opTool->clear();
  auto* model = qobject_cast<QStandardItemModel*>(opTool->model());
  int firstUsable = -1;
  bool rememberedUsable = false;
  for (int i = 0; i < tools.size(); ++i) {
    opTool->addItem(Cam::ToolLabel(tools.at(i)));
    const QString why = Cam::WhyKindCannotRun(tools.at(i).kind, opKind);
    if (!why.isEmpty()) {
      if (model) model->item(i)->setEnabled(false);
      opTool->setItemData(i, why, Qt::ToolTipRole);
      continue;
    }
    if (firstUsable < 0) firstUsable = i;
    if (i == remembered) rememberedUsable = true;
  }
  opTool->setCurrentIndex(rememberedUsable ? remembered : firstUsable);
  const int chosen = opTool->currentIndex();
  if (opKind == Cam::OpKind::Drilling && chosen >= 0 && chosen < tools.size())
    opHoleSize->setValue(tools.at(chosen).diameterMm);
  NoteCanRun();
}

void CamWorkspace::ToolTaken(int index) {
  if (opKind == Cam::OpKind::Drilling && index >= 0 && index < tools.size())
    opHoleSize->setValue(tools.at(index).diameterMm);
  NoteCanRun();
}

void CamWorkspace::AddPicked(const QString& name, const QString& said) {
  QString note;
  if (!CamIsFaceName(name) && !CamIsEdgeName(name)) {
    note = QStringLiteral("Not added: %1 is not a face or an edge name").arg(CamFirstCharacters(name, 40));
  } else if (CamIsEdgeName(name) && opKind != Cam::OpKind::Profile) {
    note = QStringLiteral("Not added: %1 takes faces, and that is an edge").arg(Cam::OpName(opKind));
  } else if (!Picked().contains(name)) {
    // The list shows the face as a person knows it; the engine's name goes with it.
    auto* item = new QListWidgetItem(said.isEmpty() ? name : said, pickedList);
    item->setData(Qt::UserRole, name);
  }
  pickedNote->setText(note);
  ShowOperationRows();
  // The refresh puts the placeholder in place of a refusal once the list holds names;
  // the refusal just made is said all the same.
  if (!note.isEmpty()) {
    pickedNote->setText(note);
    pickedNote->setVisible(true);
  }
}

void CamWorkspace::NothingPicked(const QString& reason) {
  pickedNote->setText(QStringLiteral("Not added: ") + reason);
  pickedNote->setVisible(true);
}

QStringList CamWorkspace::Picked() const {
  QStringList names;
  for (int i = 0; i < pickedList->count(); ++i) names << pickedList->item(i)->data(Qt::UserRole).toString();
  return names;
}

Cam::MillAsk CamWorkspace::CurrentAsk() const {
  Cam::MillAsk ask;
  ask.name = opName->text().trimmed();
  ask.of = QFileInfo(partPath).fileName();
  const int chosen = opTool->currentIndex();
  if (chosen >= 0 && chosen < tools.size()) ask.tool = tools.at(chosen);
  ask.op = opKind;
  ask.stepDownMm = opStepDown->value();
  ask.stopShort = opStopShort->isChecked();
  ask.finalDepthMm = opFinalDepth->value();
  ask.side = opSide->currentIndex() == 1 ? QStringLiteral("inside") : QStringLiteral("outside");
  ask.direction = opDirection->currentIndex() == 1 ? QStringLiteral("conventional") : QStringLiteral("climb");
  ask.byDiameter = opHoles->currentIndex() == 0;
  const bool takesPicks = opKind == Cam::OpKind::Profile || opKind == Cam::OpKind::PocketShape ||
                          (opKind == Cam::OpKind::Drilling && !ask.byDiameter);
  if (takesPicks) {
    for (const QString& name : Picked()) {
      if (name.startsWith(QLatin1String("edge")) || name.startsWith(QLatin1String("Edge")))
        ask.edges << name;
      else
        ask.faces << name;
    }
  }
  ask.stepOverPercent = opStepOver->value();
  ask.holeDiameterMm = opHoleSize->value();
  ask.peck = opPeck->isChecked();
  ask.peckMm = opPeckDepth->value();
  ask.stockMarginMm = jobMargin->value();
  const QStringList origins = Cam::Origins();
  ask.origin = jobOrigin->currentIndex() >= 0 && jobOrigin->currentIndex() < origins.size()
                   ? origins.at(jobOrigin->currentIndex())
                   : QString();
  const QStringList units = Cam::Units();
  ask.units = jobUnits->currentIndex() >= 0 && jobUnits->currentIndex() < units.size()
                  ? units.at(jobUnits->currentIndex())
                  : QString();
  ask.post = jobPost->currentData().toString();
  ask.rapidMmPerMin = jobRapid->value();
  return ask;
}

void CamWorkspace::NoteCanRun() {
  QString reason;
  // A second run of the same operation would write the same files as the one going.
  if (runGoing) {
    reason = QStringLiteral("an operation is running");
  } else if (!engineAvailable) {
    reason = engineNote;
  } else if (partPath.isEmpty()) {
    reason = noPartNote.isEmpty() ? QStringLiteral("No part open") : noPartNote;
  } else if (partChangedSince && partChangedSince(partPath)) {
    // The file no longer holds the part as it stands in the window: a run would cut the
    // part as it was.
    reason = noPartNote.isEmpty() ? QStringLiteral("the part has changed since its file was written") : noPartNote;
  } else if (opTool->currentIndex() < 0) {
    reason = opKind == Cam::OpKind::Drilling
                 ? QStringLiteral("no tool in the table is a drill or an end mill")
                 : QStringLiteral("no tool in the table is an end mill, and the engine's %1 cuts with one")
                       .arg(Cam::OpName(opKind));
  } else {
    QString refused;
    if (Cam::MillSpec(CurrentAsk(), refused).isEmpty()) reason = refused;
  }
  // An unavailable engine with no sentence of its own still keeps Run from acting.
  runButton->setEnabled(reason.isEmpty() && engineAvailable);
  const QString run = QStringLiteral("Run %1").arg(Cam::OpName(opKind));
  // The part is named as the Job page and the tabs name it, not by its file.
  runButton->setText(partPath.isEmpty() ? run
                                        : QStringLiteral("%1 on %2").arg(run, QFileInfo(partPath).completeBaseName()));
  runButton->setToolTip(PlainTip(reason));
  runReason->setText(reason);
  runReason->setVisible(!reason.isEmpty());
}

void CamWorkspace::RunOperation() {
  if (!runButton->isEnabled()) return;
  QString reason;
  const QJsonObject spec = Cam::MillSpec(CurrentAsk(), reason);
  if (spec.isEmpty()) {
    Refused(reason);
    return;
  }
  const QString name = spec.value(QLatin1String("name")).toString();
  const QString programFile = QStringLiteral("%1.nc").arg(name);
  if (CamProgramThere(QFileInfo(partPath).absoluteDir(), name)) {
    const QString operation = Cam::OpName(opKind);
    const bool replace =
        askReplaceProgram ? askReplaceProgram(programFile, operation) : CamAskReplace(this, programFile, operation);
    if (!replace) {
      Refused(QStringLiteral("Not run: %1 is kept. Give this operation a name of its own to keep both programs.")
                  .arg(programFile));
      return;
    }
  }
  if (!toolsKept) SaveTools();
  toolsKeptSaid->setText(ToolsSaid());
  emit RunAsked(partPath, spec);
}

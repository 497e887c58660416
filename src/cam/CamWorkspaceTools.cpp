// The CAM workspace's Tools page: the tool table of the part's folder, its editor, and
// where the table is kept; and making a part the CAM subject, which reads that table.
#include "cam/CamWorkspace.h"

#include "cam/CamWorkspaceControls.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "common/WrappedHeader.h"
#include "common/Figures.h"
#include "records/CadCamRecord.h"
#include "sheets/SheetRows.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace CamControls;

namespace {

QString CamToolFigure(double value) {
  return SheetRows::Trimmed(value, 6);
}

// A feed in the chosen unit system, whose unit the column's heading names; converted, it
// reads as the editor's box writes it: four figures, never past the places a feed in
// millimetres a minute carries over ("118.1", "23.62").
QString CamToolFeed(double mmPerMin) {
  const Figures::Setting& now = Figures::Now();
  const Figures::Converted c = Figures::InSystem(mmPerMin, QStringLiteral("mm/min"), now.system);
  if (c.unit == QLatin1String("mm/min")) return Figures::Places(c.value, 6, Figures::Zeros::Trim);
  if (now.decimals >= 0) return Figures::Places(c.value, now.decimals, Figures::Zeros::Keep);
  const int places = c.value > 0 && std::isfinite(c.value)
                         ? std::clamp(3 - int(std::floor(std::log10(c.value))), 0, c.extraPlaces)
                         : 0;
  return Figures::Places(c.value, places, Figures::Zeros::Keep);
}

// A chip load is a few thousandths of an inch: it keeps the six places of a size in
// millimetres, the four of a length in inches would round it to one figure.
QString CamChipLoad(double mm) {
  const int extra = Figures::InSystem(0, QStringLiteral("mm"), Figures::Now().system).extraPlaces;
  return FigureAt(mm, QStringLiteral("mm"), 6 - extra, Figures::Zeros::Trim);
}

// A surface speed in metres a minute keeps the thousandths the tool's figures are given
// to ("226.195 m/min"); converted into feet a minute it carries no more precision than
// it had, and reads to the four figures of every other converted figure ("742.1 ft/min").
QString CamSurfaceSpeed(double mPerMin) {
  const QString unit = QStringLiteral("m/min");
  if (Figures::InSystem(0, unit, Figures::Now().system).unit == unit)
    return FigureWith(mPerMin, unit, [](double speed) { return CamToolFigure(std::round(speed * 1000.0) / 1000.0); });
  return FigureSignificant(mPerMin, unit);
}

// Sets a box only when it holds another value, so that a box the person is typing in
// keeps its text and cursor.
void CamSetIfOther(QDoubleSpinBox* box, double value) {
  if (box->value() != value) box->setValue(value);
}

void CamSetIfOther(QSpinBox* box, int value) {
  if (box->value() != value) box->setValue(value);
}

}  // namespace

QWidget* CamWorkspace::BuildTools() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);

  toolTable = new QTreeWidget(page);
  HandId(toolTable, QStringLiteral("cam.tools"));
  // In the dock's width six headings stand in two lines rather than cut, and those over
  // short figures ("Flutes" over "2") turn where the six columns would not fit level.
  auto* header = new WrappedHeader(toolTable);
  header->SetTurnWhereNarrow(true);
  toolTable->setHeader(header);
  // The style's own margin keeps the figures of neighbouring columns apart: the padding
  // the window's other lists add beside it is what the sixth column lacked in the dock.
  toolTable->setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 0px; }"));
  toolTable->header()->setSectionsMovable(true);
  toolTable->setColumnCount(6);
  toolTable->setHeaderLabels({QStringLiteral("Tool"), QStringLiteral("Kind"), QStringLiteral("Diameter"),
                              QStringLiteral("Flutes"), QStringLiteral("Feed, mm/min"), QStringLiteral("Speed, rpm")});
  toolTable->setRootIsDecorated(false);
  toolTable->setSelectionMode(QAbstractItemView::SingleSelection);
  toolTable->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  toolTable->header()->setStretchLastSection(true);
  toolTable->setMinimumHeight(110);
  column->addWidget(toolTable);

  auto* buttons = new QHBoxLayout;
  auto* addToolButton = new QPushButton(QStringLiteral("Add Tool"), page);
  HandId(addToolButton, QStringLiteral("cam.add-tool"));
  removeToolButton = new QPushButton(QStringLiteral("Remove Tool"), page);
  HandId(removeToolButton, QStringLiteral("cam.remove-tool"));
  buttons->addWidget(addToolButton);
  buttons->addWidget(removeToolButton);
  buttons->addStretch(1);
  column->addLayout(buttons);

  auto* form = PageForm();
  column->addLayout(form);
  toolKind = new QComboBox(page);
  HandId(toolKind, QStringLiteral("cam.tool.kind"));
  for (const Cam::ToolKind kind : {Cam::ToolKind::EndMill, Cam::ToolKind::Ball, Cam::ToolKind::Drill})
    toolKind->addItem(Cam::KindName(kind));
  form->addRow(QStringLiteral("Kind"), toolKind);
  toolDiameter = Millimetres(page, QStringLiteral("cam.tool.diameter"), 0.1, 200, 6, QStringLiteral("mm"), 3);
  form->addRow(QStringLiteral("Diameter"), toolDiameter);
  toolFlutes = new QSpinBox(page);
  HandId(toolFlutes, QStringLiteral("cam.tool.flutes"));
  toolFlutes->setRange(1, 32);
  toolFlutes->setValue(1);
  form->addRow(QStringLiteral("Flutes"), toolFlutes);
  toolFeed = Millimetres(page, QStringLiteral("cam.tool.feed"), 1, 100000, 600, QStringLiteral("mm/min"), 0);
  form->addRow(QStringLiteral("Feed"), toolFeed);
  toolPlunge = Millimetres(page, QStringLiteral("cam.tool.plunge"), 1, 100000, 200, QStringLiteral("mm/min"), 0);
  form->addRow(QStringLiteral("Plunge"), toolPlunge);
  toolSpeed = new QSpinBox(page);
  HandId(toolSpeed, QStringLiteral("cam.tool.speed"));
  toolSpeed->setRange(1, 200000);
  toolSpeed->setSuffix(QStringLiteral(" rpm"));
  toolSpeed->setValue(1);
  form->addRow(QStringLiteral("Speed"), toolSpeed);
  chipLoad = new QLabel(page);
  chipLoad->setTextFormat(Qt::PlainText);
  HandId(chipLoad, QStringLiteral("cam.tool.chip-load"));
  form->addRow(QStringLiteral("Chip load"),
               WithReason(chipLoad, QStringLiteral("feed / (speed x flutes), for your reference: the flute count does "
                                                   "not change the program")));
  surfaceSpeed = new QLabel(page);
  surfaceSpeed->setTextFormat(Qt::PlainText);
  HandId(surfaceSpeed, QStringLiteral("cam.tool.surface-speed"));
  form->addRow(QStringLiteral("Surface speed"), surfaceSpeed);

  toolsKeptSaid = Beside(page, QString());
  HandId(toolsKeptSaid, QStringLiteral("cam.tools-kept"));
  column->addWidget(toolsKeptSaid);
  column->addStretch(1);

  connect(toolTable, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item, QTreeWidgetItem*) { ToolRowChosen(item); });
  connect(addToolButton, &QPushButton::clicked, this, &CamWorkspace::AddTool);
  connect(removeToolButton, &QPushButton::clicked, this, &CamWorkspace::RemoveTool);
  connect(toolKind, &QComboBox::currentIndexChanged, this, &CamWorkspace::ToolEdited);
  for (QDoubleSpinBox* box : {toolDiameter, toolFeed, toolPlunge})
    connect(box, &QDoubleSpinBox::valueChanged, this, &CamWorkspace::ToolEdited);
  for (QSpinBox* box : {toolFlutes, toolSpeed}) connect(box, &QSpinBox::valueChanged, this, &CamWorkspace::ToolEdited);
  return page;
}

void CamWorkspace::ToolRowChosen(QTreeWidgetItem* item) {
  if (!item || filling) return;
  toolIndex = toolTable->indexOfTopLevelItem(item);
  FillToolEditor();
}

QString CamWorkspace::ToolsFolder() const {
  return partPath.isEmpty() ? QString() : QFileInfo(partPath).absolutePath();
}

void CamWorkspace::FillToolTable() {
  filling = true;
  toolTable->clear();
  toolTable->headerItem()->setText(4, QStringLiteral("Feed, %1").arg(Figures::UnitWord(QStringLiteral("mm/min"))));
  for (const Cam::Tool& tool : tools) {
    auto* row = new QTreeWidgetItem(
        toolTable, {QStringLiteral("T%1").arg(tool.number), Cam::KindName(tool.kind),
                    Cam::SizeText(tool.diameterMm), QString::number(tool.flutes),
                    CamToolFeed(tool.feedMmPerMin), QString::number(tool.spindleRpm)});
    for (int cell = 2; cell <= 5; ++cell) row->setTextAlignment(cell, Qt::AlignRight | Qt::AlignVCenter);
  }
  if (toolIndex >= 0 && toolIndex < tools.size()) toolTable->setCurrentItem(toolTable->topLevelItem(toolIndex));
  removeToolButton->setEnabled(tools.size() >= 2);
  removeToolButton->setToolTip(tools.size() >= 2 ? QString() : QStringLiteral("a job keeps at least one tool"));
  toolsKeptSaid->setText(ToolsSaid());
  filling = false;
  // The table's columns are what the dock's least width keeps whole.
  updateGeometry();
}

void CamWorkspace::FillToolEditor() {
  if (toolIndex < 0 || toolIndex >= tools.size()) return;
  const Cam::Tool& tool = tools.at(toolIndex);
  filling = true;
  if (toolKind->currentIndex() != int(tool.kind)) toolKind->setCurrentIndex(int(tool.kind));
  CamSetIfOther(toolDiameter, tool.diameterMm);
  CamSetIfOther(toolFlutes, tool.flutes);
  CamSetIfOther(toolFeed, tool.feedMmPerMin);
  CamSetIfOther(toolPlunge, tool.plungeMmPerMin);
  CamSetIfOther(toolSpeed, tool.spindleRpm);
  chipLoad->setText(
      QStringLiteral("%1 per tooth").arg(CamChipLoad(Cam::ChipLoadMm(tool))));
  surfaceSpeed->setText(CamSurfaceSpeed(Cam::SurfaceSpeedMPerMin(tool)));
  filling = false;
}

void CamWorkspace::ToolEdited() {
  if (filling || toolIndex < 0 || toolIndex >= tools.size()) return;
  Cam::Tool& tool = tools[toolIndex];
  tool.kind = Cam::ToolKind(toolKind->currentIndex());
  tool.diameterMm = toolDiameter->value();
  tool.flutes = toolFlutes->value();
  tool.feedMmPerMin = toolFeed->value();
  tool.plungeMmPerMin = toolPlunge->value();
  tool.spindleRpm = toolSpeed->value();
  SaveTools();
  FillToolTable();
  FillToolEditor();
  FillToolChoice();
}

void CamWorkspace::AddTool() {
  tools.append(Cam::Tool{Cam::NextToolNumber(tools), Cam::ToolKind::EndMill, 6, 2, 600, 200, 12000});
  toolIndex = int(tools.size()) - 1;
  SaveTools();
  FillToolTable();
  FillToolEditor();
  FillToolChoice();
}

void CamWorkspace::RemoveTool() {
  if (tools.size() < 2 || toolIndex < 0 || toolIndex >= tools.size()) return;
  tools.removeAt(toolIndex);
  toolIndex = std::min(toolIndex, int(tools.size()) - 1);
  SaveTools();
  FillToolTable();
  FillToolEditor();
  FillToolChoice();
}

void CamWorkspace::LoadTools() {
  toolsKept = false;
  toolsNote.clear();
  tools = Cam::StarterTools();
  const QString folder = ToolsFolder();
  if (folder.isEmpty()) return;
  const QString path = QDir(folder).filePath(Cam::kToolsFile);
  if (!QFileInfo::exists(path)) return;
  // Only a regular file under the cap is read: a FIFO by that name must not hang the
  // window, nor a huge file fill it.
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(path, bytes, error)) {
    toolsNote = QStringLiteral("%1 is there and this window could not open it: %2").arg(Cam::kToolsFile, error);
    return;
  }
  const QJsonObject object = QJsonDocument::fromJson(bytes).object();
  QList<Cam::Tool> read;
  QString why;
  if (!Cam::ToolsFromJson(object, read, why)) {
    toolsNote = why;
    return;
  }
  if (read.isEmpty()) {
    toolsNote = QStringLiteral("%1 holds an empty table").arg(Cam::kToolsFile);
    return;
  }
  tools = read;
  toolsKept = true;
}

void CamWorkspace::SaveTools() {
  const QString folder = ToolsFolder();
  if (folder.isEmpty()) {
    toolsKept = false;
    toolsNote = QStringLiteral("no part is open, so there is no folder to keep the table in");
    return;
  }
  // A full disk leaves the table that was there whole, and is said, never counted as kept.
  QString error;
  if (!WriteKept(QDir(folder).filePath(Cam::kToolsFile),
                 QJsonDocument(Cam::ToolsToJson(tools)).toJson(QJsonDocument::Indented), error)) {
    toolsKept = false;
    toolsNote = QStringLiteral("this window could not write %1: %2").arg(Cam::kToolsFile, error);
    return;
  }
  toolsKept = true;
  toolsNote.clear();
}

QString CamWorkspace::ToolsSaid() const {
  if (toolsKept) return QStringLiteral("Kept in %1 beside the part").arg(Cam::kToolsFile);
  if (!toolsNote.isEmpty()) return QStringLiteral("Starter tools, not kept: %1").arg(toolsNote);
  if (partPath.isEmpty()) return QStringLiteral("Starter tools; the table is kept beside a part once one is open");
  return QStringLiteral("Starter tools; the first edit keeps them in %1 beside the part").arg(Cam::kToolsFile);
}

void CamWorkspace::SetPart(const QString& path, const QString& note) {
  noPartNote = note;
  if (path != partPath) {
    partPath = path;
    partBoxKnown = false;
    ForgetProgram();
    LoadTools();
    toolIndex = 0;
    FillToolTable();
    FillToolEditor();
    FillToolChoice();
    autoName = partPath.isEmpty() ? QString() : FreeOperationName();
    opName->setText(autoName);
    pickedList->clear();
    ShowOperationRows();
    // What was posted or refused was said of the part left behind; a run under way
    // still says its own lines.
    if (!runGoing) {
      statusLine->setStyleSheet(QString());
      statusLine->clear();
    }
    const QString known = programOfPart.value(partPath);
    if (!known.isEmpty()) ShowProgram(known);
  }
  if (!partPath.isEmpty())
    jobPartLine->setText(QFileInfo(partPath).completeBaseName());
  else
    jobPartLine->setText(noPartNote.isEmpty() ? QStringLiteral("No part open") : noPartNote);
  jobPartLine->setToolTip(PlainTip(partPath));
  jobPartLine->setStyleSheet(partPath.isEmpty() ? Ink(kCamGreyed) : QString());
  ShowJobSizes();
  NoteCanRun();
}

void CamWorkspace::SetPartBox(bool known, const double (&box)[6]) {
  partBoxKnown = known && !partPath.isEmpty();
  std::copy(std::begin(box), std::end(box), std::begin(partBox));
  ShowJobSizes();
}

void CamWorkspace::ShowJobSizes() {
  // The part as it is now, once measured: a program cut before an edit keeps its own
  // sizes in its record, and is marked out of date, but the job is of the part.
  const bool measured = !partPath.isEmpty() && partBoxKnown;
  // The sizes are the part's as measured, never the box of the facets a view draws; a
  // part nothing has measured says so rather than promising them for later.
  const QString unmeasured =
      partPath.isEmpty() ? RecordFields::kNone : QStringLiteral("Not measured: open or build the part to measure it");
  if (!measured && program.read) {
    // Nothing measures the part: the program's record tells the sizes it was cut from,
    // its stock only while the margin is the one it was posted with. Another margin is
    // other stock, whose size the unmeasured part cannot give.
    if (program.record.hasPart) jobPartSize->setText(CamSizeText(program.record.partMm));
    if (!StockAsPosted())
      jobStockSize->setText(unmeasured);
    else if (program.record.hasStock)
      jobStockSize->setText(CamSizeText(program.record.stockMm));
    return;
  }
  if (!measured) {
    jobPartSize->setText(unmeasured);
    jobStockSize->setText(unmeasured);
    return;
  }
  // The stock is the part's box grown by the margin on every side, top and bottom
  // too, as the engine's milling run lays it out.
  const double margin = jobMargin->value();
  const double stock[6] = {partBox[0] - margin, partBox[1] - margin, partBox[2] - margin,
                           partBox[3] + margin, partBox[4] + margin, partBox[5] + margin};
  jobPartSize->setText(CamSizeText(partBox));
  jobStockSize->setText(CamSizeText(stock));
}

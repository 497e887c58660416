#include "studies/ResultPanel.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "common/Samples.h"
#include "records/StudyRecord.h"
#include "records/StudySentences.h"
#include "records/ThermalRecord.h"
#include "sheets/ResultFigure.h"
#include "common/DisplayNames.h"
#include "render/WholeRowsScroll.h"
#include "studies/PanelControls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kResultMuted = QStringLiteral("#8a8f98");
const QString kResultLinkBlue = QStringLiteral("#0e86ff");
// The red a study's outcome line takes when its solve did not stand.
const QString kResultFailedRed = QStringLiteral("#ef3535");
const QString kResultCloseTip = QStringLiteral("Removes the result from the part and closes the results page.");
const QString kResultNotSettled = QStringLiteral("Not settled. Refine the mesh.");

QLabel* ProbeValueLabel(QWidget* parent) {
  auto* label = new QLabel(RecordFields::kNone, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

double ResultMagnitude(const StudyTriple& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A force in the largest unit it reaches: N, kN from 1000 N, MN from 1000000 N. The unit is
// chosen by the figure as it is read, four digits: a reaction summed over the fixed nodes
// to 999.99996 N is the 1000 N force that was pushed, and reads 1.000 kN as that one does.
QString ResultForceText(double newtons) {
  const double read = std::isfinite(newtons) ? QString::number(newtons, 'g', 4).toDouble() : newtons;
  if (read >= 1000000) return Figure(std::max(newtons, 1000000.0) / 1000000, QStringLiteral("MN"), 4);
  if (read >= 1000) return Figure(std::max(newtons, 1000.0) / 1000, QStringLiteral("kN"), 4);
  return Figure(newtons, QStringLiteral("N"), 4);
}

QString ResultComponents(const StudyTriple& v, const QString& unit) {
  return QStringLiteral("%1, %2, %3").arg(FigureWhole(v[0], unit), FigureWhole(v[1], unit), FigureWhole(v[2], unit));
}

QString ResultFirstUpper(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

QString ResultHead(const QString& sentence) {
  const qsizetype colon = sentence.indexOf(u':');
  return colon < 0 ? sentence : sentence.left(colon);
}

}  // namespace

QString FigureWhole(double value, const QString& unit) {
  const QString number = QString::number(value, 'g', QLocale::FloatingPointShortest);
  return unit.isEmpty() ? number : QStringLiteral("%1 %2").arg(number, unit);
}

ResultPanel::ResultPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ResultPanel"));
  HandId(this, QStringLiteral("result-panel"));
  setMinimumWidth(272);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(4);

  title = new QLabel(QStringLiteral("Result"), this);
  title->setTextFormat(Qt::PlainText);
  title->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600;"));
  layout->addWidget(title);
  context = new QLabel(this);
  context->setObjectName(QStringLiteral("ResultContext"));
  HandId(context, QStringLiteral("result-panel.context"));
  context->setTextFormat(Qt::PlainText);
  context->setWordWrap(true);
  context->hide();
  layout->addWidget(context);
  staleLine = new QLabel(QStringLiteral("Out of date - Solve again"), this);
  staleLine->setObjectName(QStringLiteral("ResultOutOfDate"));
  HandId(staleLine, QStringLiteral("result-panel.out-of-date"));
  staleLine->setTextFormat(Qt::PlainText);
  staleLine->setWordWrap(true);
  staleLine->setStyleSheet(QStringLiteral("font-weight: 600; color: #c0c0c0;"));
  staleLine->hide();
  layout->addWidget(staleLine);
  emptyState = new QLabel(QStringLiteral("No result open"), this);
  emptyState->setTextFormat(Qt::PlainText);
  emptyState->setWordWrap(true);
  emptyState->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2").arg(kResultMuted, QString()));
  layout->addWidget(emptyState);
  figures = new QVBoxLayout();
  figures->setSpacing(2);
  layout->addLayout(figures);
  notesButton = new QPushButton(this);
  notesButton->setObjectName(QStringLiteral("ResultNotes"));
  HandId(notesButton, QStringLiteral("result-panel.notes"));
  notesButton->setFlat(true);
  // Padded at its sides: flush against the button's edge, the count's first figure was
  // cut in half.
  notesButton->setStyleSheet(
      QStringLiteral("QPushButton { text-align: left; border: 0; padding: 2px 4px; color: %1; }").arg(kResultLinkBlue));
  notesButton->hide();
  layout->addWidget(notesButton);
  notesList = new QLabel(this);
  notesList->setObjectName(QStringLiteral("ResultNotesList"));
  HandId(notesList, QStringLiteral("result-panel.notes-list"));
  notesList->setTextFormat(Qt::PlainText);
  notesList->setWordWrap(true);
  notesList->setTextInteractionFlags(Qt::TextSelectableByMouse);
  notesList->setStyleSheet(QStringLiteral("font-size: 11px; color: %1; padding: 2px 0 4px 0;").arg(kResultMuted));
  notesList->hide();
  layout->addWidget(notesList);

  closeButton = new QPushButton(QStringLiteral("Close Result"), this);
  closeButton->setObjectName(QStringLiteral("ResultClose"));
  HandId(closeButton, QStringLiteral("result-panel.close"));
  closeButton->setToolTip(kResultCloseTip);
  closeButton->setEnabled(false);
  layout->addWidget(closeButton);
  animateButton = new QPushButton(QStringLiteral("Animate"), this);
  animateButton->setObjectName(QStringLiteral("ResultAnimate"));
  HandId(animateButton, QStringLiteral("result-panel.animate"));
  animateButton->setToolTip(QStringLiteral("Animates the result: mode shapes, transient steps or load ramp."));
  animateButton->setEnabled(false);
  layout->addWidget(animateButton);

  auto* exportRow = new QWidget(this);
  auto* rowLayout = new QHBoxLayout(exportRow);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  exportButton = new QPushButton(QStringLiteral("Export Video"), exportRow);
  exportButton->setObjectName(QStringLiteral("ResultExportVideo"));
  HandId(exportButton, QStringLiteral("result-panel.export-video"));
  exportButton->setEnabled(false);
  renderer = new QComboBox(exportRow);
  renderer->setObjectName(QStringLiteral("ResultExportRenderer"));
  HandId(renderer, QStringLiteral("result-panel.export-renderer"));
  renderer->addItem(QStringLiteral("Viewport"), QStringLiteral("viewport"));
  renderer->addItem(QStringLiteral("Photoreal (Cycles)"), QStringLiteral("cycles"));
  auto noteRenderer = [this] {
    exportButton->setToolTip(renderer->currentData().toString() == QLatin1String("viewport")
                                 ? QStringLiteral("Records the animation from the viewport at 1920 x 1080 as an MP4, "
                                                  "with legend.")
                                 : QStringLiteral("Renders the animation photorealistically with legend, as an MP4."));
  };
  noteRenderer();
  connect(renderer, &QComboBox::currentIndexChanged, this, noteRenderer);
  rowLayout->addWidget(exportButton, 1);
  rowLayout->addWidget(renderer);
  layout->addWidget(exportRow);

  exportLine = new QLabel(this);
  exportLine->setObjectName(QStringLiteral("ResultExportLine"));
  exportLine->setTextFormat(Qt::PlainText);
  exportLine->setWordWrap(true);
  exportLine->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(kResultMuted));
  exportLine->hide();
  layout->addWidget(exportLine);

  auto* probeHead = new QLabel(QStringLiteral("Probe"), this);
  probeHead->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; padding-top: 8px;"));
  layout->addWidget(probeHead);
  auto* form = new QFormLayout();
  form->setHorizontalSpacing(8);
  form->setVerticalSpacing(4);
  probeNode = ProbeValueLabel(this);
  probePosition = ProbeValueLabel(this);
  probeValue = ProbeValueLabel(this);
  // The value is what a probe is for: it heads the rows, and a dock too short for all
  // three cuts off where it was read, not what it read.
  form->addRow(QStringLiteral("Value"), probeValue);
  form->addRow(QStringLiteral("Node"), probeNode);
  form->addRow(QStringLiteral("Position"), probePosition);
  layout->addLayout(form);
  layout->addStretch(1);

  connect(closeButton, &QPushButton::clicked, this, &ResultPanel::CloseWanted);
  connect(animateButton, &QPushButton::clicked, this, &ResultPanel::AnimateWanted);
  connect(exportButton, &QPushButton::clicked, this, &ResultPanel::ExportVideoWanted);
  connect(notesButton, &QPushButton::clicked, this, &ResultPanel::NotesClicked);
}

void ResultPanel::SetProbe(const QString& node, const QString& position, const QString& value) {
  probeNode->setText(node.isEmpty() ? RecordFields::kNone : node);
  probePosition->setText(position.isEmpty() ? RecordFields::kNone : position);
  probeValue->setText(value.isEmpty() ? RecordFields::kNone : value);
  if (value.isEmpty()) return;
  // Under a solved study's figures the rows stood below the dock's foot, and the value
  // read only on the status bar: a value probed is scrolled into sight, the value row
  // before the others where the dock is too short for all three.
  QWidget* viewport = parentWidget();
  auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
  if (!area || area->widget() != this) return;
  area->ensureWidgetVisible(probePosition, 0, 4);
  area->ensureWidgetVisible(probeValue, 0, 4);
}

QStringList ResultPanel::WhatItSays() const {
  QStringList lines{title->text()};
  if (!staleLine->isHidden()) lines << staleLine->text();
  lines << said;
  lines << QStringLiteral("%1  %2").arg(closeButton->text(),
                                        closeButton->isEnabled() ? QStringLiteral("live") : closeButton->toolTip());
  lines << QStringLiteral("%1  %2  %3")
               .arg(animateButton->text(), exportButton->text(),
                    animateButton->isEnabled() ? QStringLiteral("live") : QStringLiteral("greyed"));
  lines << QStringLiteral("Renderer  %1").arg(renderer->currentText());
  if (!exportLine->isHidden()) lines << exportLine->text();
  lines << QStringLiteral("probe  node %1  at %2  value %3").arg(probeNode->text(), probePosition->text(),
                                                                 probeValue->text());
  return lines;
}

void ResultPanel::AddMutedLine(const QString& text, const QString& style, const QString& tooltip) {
  auto* label = new QLabel(text, this);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(style.arg(kResultMuted));
  label->setToolTip(tooltip);
  figures->addWidget(label);
  said << text;
}

void ResultPanel::Figure(const QString& value, const QString& label, const QString& tooltip, bool sentence) {
  auto* valueLabel = new QLabel(value, this);
  valueLabel->setTextFormat(Qt::PlainText);
  // In the theme's own text colour: a fixed white vanished on a light theme's ground. A
  // figure said in words reads at the size of text and is broken at the dock's width
  // rather than widening the dock.
  valueLabel->setWordWrap(sentence);
  valueLabel->setStyleSheet(sentence ? QStringLiteral("font-size: 13px; font-weight: 500;")
                                     : QStringLiteral("font-size: 18px; font-weight: 500;"));
  valueLabel->setToolTip(tooltip);
  // A figure and the words under it are one line to a view that ends under whole lines:
  // a bare number at a short dock's foot does not say what it measures.
  valueLabel->setProperty(WholeRowsScroll::kKeptWithNext, true);
  auto* labelLabel = new QLabel(label, this);
  labelLabel->setTextFormat(Qt::PlainText);
  labelLabel->setStyleSheet(QStringLiteral("font-size: 11px; color: %1; padding-bottom: 4px;").arg(kResultMuted));
  labelLabel->setToolTip(tooltip);
  figures->addWidget(valueLabel);
  figures->addWidget(labelLabel);
  said << QStringLiteral("%1  %2").arg(label, value);
}

void ResultPanel::Summary(const QString& topic, const QString& sentence, const QString& replacement) {
  QString shown = topic;
  QString value = sentence;
  if (topic == QLatin1String("model")) {
    shown = QStringLiteral("Solver");
    if (sentence.startsWith(u';')) {
      value = sentence.mid(1).trimmed();
    } else {
      const qsizetype last = sentence.lastIndexOf(QStringLiteral("; "));
      value = last < 0 ? sentence : sentence.mid(last + 2);
    }
  } else if (topic == QLatin1String("limits")) {
    shown = QStringLiteral("Convergence");
    const QString head = ResultHead(sentence);
    if (head.startsWith(QLatin1String("single mesh, not checked")))
      value = QStringLiteral("Single mesh, not checked for convergence");
    else if (head.startsWith(QLatin1String("mesh convergence over ")))
      value = QStringLiteral("%1 meshes").arg(head.split(u' ').value(3));
    else
      value = head;
  } else if (topic == QLatin1String("load case")) {
    static const QRegularExpression onNodes(QStringLiteral(" (in )?on [0-9]+ nodes"));
    static const QRegularExpression wholeZeros(QStringLiteral("(\\d+)\\.0+(?=\\D|$)"));
    static const QRegularExpression trailingZeros(QStringLiteral("(\\d+\\.\\d*?)0+(?=\\D|$)"));
    shown = QStringLiteral("Load");
    value = ResultHead(sentence);
    value.remove(onNodes);
    value.replace(QStringLiteral("held temperature"), QStringLiteral("fixed temperature"));
    value.replace(wholeZeros, QStringLiteral("\\1"));
    value.replace(trailingZeros, QStringLiteral("\\1"));
  }
  if (!replacement.isEmpty()) value = replacement;
  value = ResultFirstUpper(value);
  AddMutedLine(QStringLiteral("%1  %2").arg(shown, value),
               QStringLiteral("font-size: 11px; color: %1; padding-bottom: 2px;"), sentence);
}

void ResultPanel::Instead(const QString& sentence) {
  AddMutedLine(sentence, QStringLiteral("font-size: 11px; color: %1; padding-bottom: 4px;"), QString());
}

void ResultPanel::Clear() {
  // At once, not later: a show that follows must find the box empty.
  while (QLayoutItem* item = figures->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  said.clear();
  notesButton->hide();
  notesList->hide();
  closeButton->setEnabled(true);
  animateButton->setEnabled(true);
  exportButton->setEnabled(true);
  SetPlaying(false);
  closeButton->setToolTip(kResultCloseTip);
  // A result shown anew opens at its title: the scroll around the panel kept the place
  // the one before had been read at, and opened the next at its foot, its first row cut.
  for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      area->verticalScrollBar()->setValue(0);
      break;
    }
  }
}

namespace {
// The field beside it holds only the surface's corner nodes, and reads a hair lower
// (0.03594 beside 0.03595): each figure says which nodes it is the largest of.
const QString kDisplacementOverEveryNode = QStringLiteral(
    "\nLargest over every node of the mesh; the colours and the field's max are at the surface's "
    "corner nodes, and may read a little lower");
}  // namespace

void ResultPanel::ShowStudy(const StudyRecord& record, int notesCount) {
  // The nodal top goes with the record: another part's show sets its own before this one
  // is shown again on its tab's return or in new units.
  const bool topKnown = nodalTopKnown;
  const double top = nodalTop;
  strengthAgain = [this, record, notesCount, topKnown, top] {
    SetNodalTop(topKnown, top);
    ShowStudy(record, notesCount);
  };
  strengthRevision.clear();
  shownKind = 0;
  strengthSolved = true;
  Clear();
  emptyState->hide();

  StudyTitle(record);
  // Headed with what this record studied, not with what a panel holds now.
  SetContext(StudyContextSaid(record));

  if (record.hasLoad || record.hasBodyLoads || record.load.hasPressure || record.load.hasCoupling) {
    const QString mpa = QStringLiteral("MPa");
    if (nodalTopKnown)
      Figure(FigureRounded(nodalTop, mpa, 4), QStringLiteral("Max Von Mises Stress (Nodal)"),
             FigureWhole(nodalTop, mpa) + QStringLiteral("\nAveraged at the nodes; the colours and the legend show it"));
    // Rounded as the Results dock's sheet rounds it: in psi a peak of five whole digits
    // reads 14,500 in both, not 14,504 here and 14,500 there.
    const QString elementPeak = FigureRounded(record.stress.vonMisesMaxMPa, mpa, 4);
    Figure(elementPeak,
           record.hasEnvelope
               ? QStringLiteral("Peak Von Mises Stress (Element), worst of %1 load cases").arg(record.envelope.cases)
               : QStringLiteral("Peak Von Mises Stress (Element)"),
           FigureWhole(record.stress.vonMisesMaxMPa, mpa) +
               (nodalTopKnown ? QStringLiteral("\nHighest value at an element integration point; the factor of "
                                               "safety uses it")
                              : QStringLiteral("\nHighest value at an element integration point")));
    QString safetyTip;
    if (record.stress.hasFactorOfSafety)
      safetyTip = FigureWhole(record.stress.factorOfSafety, QString()) +
                  QStringLiteral("\nYield strength over the element peak stress");
    else if (record.materials.size() > 1)
      // Several bodies each carry their own material, so no one factor stands for the part.
      safetyTip = QStringLiteral("No single factor of safety: each body carries its own");
    else
      safetyTip = QStringLiteral("No factor of safety: no yield strength");
    // Says the stress it divides, in the figure shown above it: under the larger nodal
    // headline, a factor named only for its kind of peak was read as yield over the
    // headline, and checked against it, it came out wrong.
    Figure(record.stress.hasFactorOfSafety ? StudyFactorSaid(record.stress.factorOfSafety)
                                           : RecordFields::kNone,
           record.stress.hasFactorOfSafety ? QStringLiteral("Factor of Safety: yield over %1").arg(elementPeak)
                                           : QStringLiteral("Factor of Safety"),
           safetyTip);
    Figure(record.displacement.hasPeak
               ? FigurePlain(record.displacement.peakMagnitudeMm, QStringLiteral("mm"), 4)
               : RecordFields::kNone,
           QStringLiteral("Max Displacement"),
           record.displacement.hasPeak
               ? FigureWhole(record.displacement.peakMagnitudeMm, QStringLiteral("mm")) +
                     kDisplacementOverEveryNode
               : QStringLiteral("No displacement result"));
    if (record.hasReactionForceN)
      Figure(ResultForceText(ResultMagnitude(record.reactionForceN)), QStringLiteral("Reaction Force"),
             QStringLiteral("%1\nReaction at the fixed faces; equilibrium error %2")
                 .arg(ResultComponents(record.reactionForceN, QStringLiteral("N")),
                      FigureWhole(record.equilibriumOffN, QStringLiteral("N"))));
    if (record.hasReactionMomentNmm)
      Figure(::Figure(ResultMagnitude(record.reactionMomentNmm), QStringLiteral("N mm"), 4),
             QStringLiteral("Reaction Moment"),
             QStringLiteral("%1\nReaction moment through the coupling")
                 .arg(ResultComponents(record.reactionMomentNmm, QStringLiteral("N mm"))));
  } else {
    Instead(QStringLiteral("No load applied: stress, factor of safety and displacement do not apply."));
  }

  if (record.hasHarmonic)
    Figure(::Figure(record.harmonic.peakDisplacementMm, QStringLiteral("mm"), 4),
           QStringLiteral("Peak Response at %1").arg(::Figure(record.harmonic.peakAtHz, QStringLiteral("Hz"), 4)),
           QStringLiteral("%1 at %2").arg(FigureWhole(record.harmonic.peakDisplacementMm, QStringLiteral("mm")),
                                          FigureWhole(record.harmonic.peakAtHz, QStringLiteral("Hz"))));
  const qsizetype modes = record.modal.frequenciesHz.size();
  if (record.hasModal && record.modal.rigidModes >= 0 && record.modal.rigidModes < modes) {
    const double lowest = record.modal.frequenciesHz.at(record.modal.rigidModes);
    Figure(::Figure(lowest, QStringLiteral("Hz"), 4), QStringLiteral("Lowest mode of %1").arg(modes),
           FigureWhole(lowest, QStringLiteral("Hz")) +
               QStringLiteral("\nmodal.frequenciesHz, an undamped linear frequency of the part with no load on it"));
  }
  if (record.hasFatigue)
    Figure(::Figure(record.fatigue.goodman.factorOfSafety, QString(), 4), QStringLiteral("Fatigue factor, Goodman"),
           FigureWhole(record.fatigue.goodman.factorOfSafety, QString()) +
               QStringLiteral("\nfatigue.goodman.factorOfSafety"));
  if (record.hasPlastic && record.plastic.converged)
    Figure(::Figure(record.plastic.peakEquivalentPlasticStrain, QString(), 4), QStringLiteral("Peak plastic strain"),
           FigureWhole(record.plastic.peakEquivalentPlasticStrain, QString()) +
               QStringLiteral("\nplastic.peakEquivalentPlasticStrain"));

  LoadLine(record);
  Summary(QStringLiteral("model"), StudyModelSaid(record), QString());
  QString settled;
  if (record.hasConvergence) {
    if (record.convergence.singular)
      settled = kResultNotSettled;
    else if (record.convergence.peak == QLatin1String("settled"))
      settled = QStringLiteral("Settled at %1")
                    .arg(FigureAt(record.mesh.sizeMm, QStringLiteral("mm"), 2, Figures::Zeros::Trim));
    else
      settled = kResultNotSettled;
  }
  Summary(QStringLiteral("limits"), StudyLimitsSaid(record), settled);

  NotesLine(notesCount);
}

// A run that did not stand shows no figure: its heading and the reasons in their place.
void ResultPanel::SayNotSolved(const QStringList& why) {
  auto* heading = new QLabel(QStringLiteral("Not solved"), this);
  heading->setObjectName(QStringLiteral("ResultNotSolved"));
  heading->setTextFormat(Qt::PlainText);
  heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500; color: %1;").arg(kResultFailedRed));
  figures->addWidget(heading);
  said << heading->text();
  // The engine's reasons are written to follow a colon; here each stands as a line of its own.
  for (const QString& sentence : why) Instead(PanelControls::LineOnItsOwn(sentence));
}

void ResultPanel::ShowNotSolved(const StudyRecord& record, int notesCount) {
  strengthAgain = [this, record, notesCount] { ShowNotSolved(record, notesCount); };
  strengthRevision.clear();
  shownKind = 0;
  strengthSolved = false;
  Clear();
  emptyState->hide();
  StudyTitle(record);
  SetContext(StudyContextSaid(record));
  SayNotSolved(record.mismatches.isEmpty() ? QStringList{QStringLiteral("The record says its solve did not stand.")}
                                           : record.mismatches);
  animateButton->setEnabled(false);
  exportButton->setEnabled(false);
  NotesLine(notesCount);
}

namespace {

// A shipped sample's study is named by the ids its maker gave the files
// ("con-rod: rod-compression-tension"); a designer knows it by the sample's title, as the
// Sample dock heads it, and by its kind.
const Sample* SampleOfStudy(const QString& part, const QString& study, const QString& kind) {
  for (const Sample& sample : Samples::Catalog()) {
    if (sample.fixture) continue;
    const QString spec = Samples::StudySpecOf(sample, kind);
    if (!spec.isEmpty() && spec.section(u'.', 0, 0) == study && sample.mainFile.section(u'.', 0, 0) == part)
      return &sample;
  }
  return nullptr;
}

// Names as their files spell them, as the tabs and the study tree give them: a reworded
// "Con rod: Rod compression tension" names neither. A study named after its part would
// read "Part1: Part1": the kind of study says more.
QString TitleOfStudy(const QString& path, const QString& name, const QString& kind, const QString& kindName) {
  const QString part = DisplayNames::Own(path);
  const QString study = DisplayNames::Own(name);
  if (const Sample* sample = SampleOfStudy(part, study, kind)) return QStringLiteral("%1: %2").arg(sample->title, kindName);
  return QStringLiteral("%1: %2").arg(part, study == part ? kindName : study);
}

}  // namespace

QString ResultPanel::TitleOf(const StudyRecord& record) {
  return TitleOfStudy(record.of.path, record.name, QStringLiteral("stress"), QStringLiteral("Static Stress"));
}

QString ResultPanel::TitleOf(const ThermalRecord& record) {
  return TitleOfStudy(record.ofPath, record.name, QStringLiteral("thermal"), QStringLiteral("Thermal"));
}

void ResultPanel::StudyTitle(const StudyRecord& record) { title->setText(TitleOf(record)); }

void ResultPanel::NotesLine(int notesCount) {
  if (notesCount <= 0) return;
  notesButton->setText(QStringLiteral("%1 note%2  \u203A")
                           .arg(QString::number(notesCount), notesCount == 1 ? QString() : QStringLiteral("s")));
  notesButton->setToolTip(QStringLiteral("Opens the results page with all notes."));
  notesButton->show();
  said << notesButton->text();
}

void ResultPanel::LoadLine(const StudyRecord& record) {
  double largest = 0;
  StudyTriple along{};
  if (record.hasLoad) {
    const double asked = ResultMagnitude(record.load.askedForceN);
    if (asked > 0) {
      largest = asked;
      along = record.load.askedForceN;
    }
  }
  for (const StudyCaseRow& row : record.cases) {
    if (!row.hasLoad) continue;
    const double force = ResultMagnitude(row.load.askedForceN);
    if (force > largest) {
      largest = force;
      along = row.load.askedForceN;
    }
  }
  const QString caseSaid = StudyLoadCaseSaid(record);
  QString text = caseSaid;
  if (largest > 0) {
    int axis = std::fabs(along[1]) > std::fabs(along[0]) ? 1 : 0;
    if (std::fabs(along[2]) > std::fabs(along[axis])) axis = 2;
    const QString direction = QStringLiteral("%1%2").arg(along[axis] < 0 ? QStringLiteral("-") : QStringLiteral("+"),
                                                         QString(QChar(u'X' + axis)));
    const QString magnitude = ResultForceText(largest);
    text = record.cases.size() > 1
               ? QStringLiteral("%1 load cases, max %2 (%3)").arg(QString::number(record.cases.size()), magnitude,
                                                                  direction)
               : QStringLiteral("%1 (%2)").arg(magnitude, direction);
  }
  if (record.load.hasPressure) {
    const QString pressure =
        QStringLiteral("Pressure %1").arg(::Figure(record.load.pressure.pressureMPa, QStringLiteral("MPa"), 4));
    text = largest > 0 ? QStringLiteral("%1, %2").arg(text, pressure) : ResultFirstUpper(pressure);
  }
  AddMutedLine(QStringLiteral("Load  %1").arg(text), QStringLiteral("font-size: 11px; color: %1; padding-bottom: 2px;"),
               caseSaid);
}

void ResultPanel::ShowThermal(const ThermalRecord& record) {
  thermalAgain = [this, record] { ShowThermal(record); };
  thermalRevision.clear();
  shownKind = 1;
  Clear();
  emptyState->hide();
  title->setText(TitleOf(record));
  SetContext(ThermalContextSaid(record));
  thermalSolved = record.solved;
  if (!record.solved) {
    // What the reader filled of a field that never came is no temperature: the run is
    // said to have failed, and why, in place of any figure.
    SayNotSolved(ThermalWhyNotSolved(record));
    animateButton->setEnabled(false);
    exportButton->setEnabled(false);
    return;
  }

  // Temperatures whose heat does not balance are no settled answer: said above them, so
  // that the figures are never read as one.
  if (const QString unsettled = ThermalNotSettledSaid(record); !unsettled.isEmpty()) {
    auto* warning = new QLabel(unsettled, this);
    warning->setObjectName(QStringLiteral("ResultNotSettled"));
    warning->setTextFormat(Qt::PlainText);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("font-size: 11px; color: %1; padding-bottom: 4px;").arg(kResultFailedRed));
    warning->setToolTip(ThermalNotSettledWhy(record));
    figures->addWidget(warning);
    said << unsettled;
  }
  const QString celsius = QStringLiteral("C");
  const ThermalField& field = record.temperature;
  Figure(::Figure(field.peakC, celsius, 4), QStringLiteral("Max Temperature"), FigureWhole(field.peakC, celsius));
  Figure(::Figure(field.minC, celsius, 4), QStringLiteral("Min Temperature"), FigureWhole(field.minC, celsius));
  Figure(field.hasMeanC ? ::Figure(field.meanC, celsius, 4) : RecordFields::kNone, QStringLiteral("Mean Temperature"),
         field.hasMeanC ? FigureWhole(field.meanC, celsius) : QStringLiteral("No mean temperature"));

  const QString watts = QStringLiteral("W");
  const double tolerance = ThermalBalanceToleranceW(record);
  // Said as the Results dock and the report say it: a bare "0 W" beside the sentences of
  // heat in and out read as if no heat flowed, and a bare figure beyond the tolerance did
  // not say what differed.
  const QString balance = record.hasBalanceOffW ? ThermalBalanceSaid(record) : RecordFields::kNone;
  QString balanceTip = record.hasBalanceOffW ? FigureWhole(record.balanceOffW, watts)
                                             : QStringLiteral("The record states no heat balance");
  if (tolerance > 0 && record.hasBalanceOffW)
    balanceTip += QStringLiteral("\nLimit: %1").arg(FigureWhole(tolerance, watts));
  Figure(balance, QStringLiteral("Heat Balance Error"), balanceTip, true);

  Summary(QStringLiteral("load case"), ThermalLoadCaseSaid(record), QString());
  Summary(QStringLiteral("model"), ThermalModelSaid(record), QString());
  Summary(QStringLiteral("limits"), ThermalLimitsSaid(record), QString());
}

void ResultPanel::ShowNothing(const QString& sentence) {
  shownKind = -1;
  Clear();
  title->setText(QStringLiteral("Result"));
  SetContext(QString());
  emptyState->setText(sentence);
  emptyState->show();
  said << sentence;
  closeButton->setEnabled(false);
  closeButton->setToolTip(QStringLiteral("No result shown."));
  animateButton->setEnabled(false);
  exportButton->setEnabled(false);
}

void ResultPanel::ForgetEarlierResults() {
  strengthAgain = nullptr;
  thermalAgain = nullptr;
  strengthRevision.clear();
  thermalRevision.clear();
  strengthStale = false;
  thermalStale = false;
}

void ResultPanel::ForgetTheProject() {
  ForgetEarlierResults();
  NoteExport(QString());
  SetProbe(QString(), QString(), QString());
  SetNotes({});
  notesList->hide();
  SetNodalTop(false, 0);
  strengthSolved = false;
  thermalSolved = false;
  SetEarlierResult(QString());
}

bool ResultPanel::ShowAgain(const QString& workspace) {
  std::function<void()>* action = nullptr;
  const QString* revision = nullptr;
  if (workspace == QLatin1String("Strength")) {
    action = &strengthAgain;
    revision = &strengthRevision;
  } else if (workspace == QLatin1String("Thermal")) {
    action = &thermalAgain;
    revision = &thermalRevision;
  } else {
    return false;
  }
  if (!*action) return false;
  // The show empties the revision sentence, so it is copied first.
  const QString sentence = *revision;
  const std::function<void()> again = *action;
  again();
  NoteRevision(sentence);
  return true;
}

void ResultPanel::Resume(int kind, const std::function<void()>& action, const QString& revision) {
  if ((kind != 0 && kind != 1) || !action) return;
  (kind == 0 ? strengthAgain : thermalAgain) = action;
  const std::function<void()> again = action;
  again();
  NoteRevision(revision);
}

void ResultPanel::NoteRevision(const QString& sentence) {
  if (shownKind == 0) strengthRevision = sentence;
  if (shownKind == 1) thermalRevision = sentence;
  if (sentence.isEmpty()) return;
  auto* label = new QLabel(sentence, this);
  label->setObjectName(QStringLiteral("ResultRevision"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("font-size: 11px; color: %1; padding-bottom: 4px;").arg(kResultMuted));
  figures->addWidget(label);
  said << sentence;
}

void ResultPanel::SetNotes(const QStringList& given) {
  notes = given;
  QStringList numbered;
  for (qsizetype i = 0; i < notes.size(); ++i)
    numbered << QStringLiteral("%1. %2").arg(QString::number(i + 1), notes.at(i));
  notesList->setText(numbered.join(u'\n'));
}

void ResultPanel::NotesClicked() {
  if (!notesList->isHidden())
    notesList->hide();
  else if (!notes.isEmpty())
    notesList->show();
  if (!notesList->isHidden()) {
    said << notesList->text();
    // The button's tooltip promises the results page too, so the window is asked for it.
    emit NotesWanted();
  }
}

void ResultPanel::SetNodalTop(bool known, double topMPa) {
  nodalTopKnown = known;
  nodalTop = topMPa;
}

void ResultPanel::SetContext(const QString& text) {
  context->setText(text);
  context->setVisible(!text.isEmpty());
  // Every show sets its context: a thermal result or none is not the stress result the
  // mark was about.
  DrawMark();
}

bool ResultPanel::StaleShown() const {
  return (strengthStale && strengthSolved && shownKind == 0) || (thermalStale && thermalSolved && shownKind == 1);
}

void ResultPanel::SetOutOfDate(bool outOfDate) {
  strengthStale = outOfDate;
  DrawMark();
}

void ResultPanel::SetThermalOutOfDate(bool outOfDate) {
  thermalStale = outOfDate;
  DrawMark();
}

void ResultPanel::SetEarlierResult(const QString& words) {
  earlierWords = words;
  DrawMark();
}

void ResultPanel::DrawMark() {
  const bool stale = StaleShown();
  const bool earlier = !earlierWords.isEmpty() && strengthSolved && shownKind == 0;
  QString text = stale ? QStringLiteral("Out of date - Solve again") : QString();
  if (earlier) text = text.isEmpty() ? earlierWords : QStringLiteral("%1. %2").arg(text, earlierWords);
  staleLine->setText(text);
  staleLine->setToolTip(text);
  staleLine->setVisible(!text.isEmpty());
  FollowMark();
}

void ResultPanel::HoldMarkOver(WholeRowsScroll* area) {
  if (markArea || !area) return;
  markArea = area;
  // The mark's own look, on the area's ground, so that the rows sliding under it do not
  // show through.
  markHeld = new QLabel(area);
  markHeld->setObjectName(QStringLiteral("ResultOutOfDateHeld"));
  HandId(markHeld, QStringLiteral("result-panel.out-of-date-held"));
  markHeld->setTextFormat(Qt::PlainText);
  markHeld->setWordWrap(true);
  markHeld->setAutoFillBackground(true);
  markHeld->setContentsMargins(8, 2, 8, 4);
  markHeld->setStyleSheet(staleLine->styleSheet());
  markHeld->hide();
  area->SetHead(markHeld);
  // The rows slide under the mark from its lower edge: the view begins on a whole line, so
  // that none shows its lower half under the mark.
  area->SetBeginsOnARow(true);
  connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowMark(); });
  connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { FollowMark(); });
  // The mark goes with the panel it speaks for.
  connect(this, &QObject::destroyed, markHeld, &QObject::deleteLater);
  FollowMark();
}

void ResultPanel::FollowMark() {
  if (!markArea || !markHeld) return;
  // Out of view once the view begins below the line's top: the line half cut reads no
  // better than none.
  const bool out = staleLine->isVisibleTo(this) && !staleLine->text().isEmpty() &&
                   markArea->verticalScrollBar()->value() > staleLine->mapTo(this, QPoint(0, 0)).y();
  if (out) {
    if (markHeld->text() != staleLine->text()) markHeld->setText(staleLine->text());
    markHeld->setToolTip(staleLine->text());
    const int wide = std::max(markArea->viewport()->width(), 1);
    const int high = markHeld->heightForWidth(wide);
    if (high > 0 && markHeld->minimumHeight() != high) markHeld->setFixedHeight(high);
  }
  if (markHeld->isHidden() == out) markHeld->setVisible(out);
}

QString ResultPanel::MarkHeldSaid() const {
  return markHeld && !markHeld->isHidden() ? markHeld->text() : QString();
}

bool ResultPanel::OutOfDateSaid() const { return !staleLine->isHidden() && StaleShown(); }

QString ResultPanel::MarkSaid() const { return staleLine->isHidden() ? QString() : staleLine->text(); }

QString ResultPanel::ContextSaid() const { return context->text(); }

void ResultPanel::SetPlaying(bool playing) {
  animateButton->setText(playing ? QStringLiteral("Stop") : QStringLiteral("Animate"));
}

void ResultPanel::NoteExport(const QString& line) {
  exportLine->setText(line);
  exportLine->setVisible(!line.isEmpty());
}

QString ResultPanel::ExportRenderer() const { return renderer->currentData().toString(); }

bool ResultPanel::SetExportRenderer(const QString& data) {
  for (int i = 0; i < renderer->count(); ++i) {
    if (renderer->itemData(i).toString() == data) {
      renderer->setCurrentIndex(i);
      return true;
    }
  }
  return false;
}

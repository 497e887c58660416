#include "studies/ResultPanel.h"

#include "common/HandId.h"
#include "common/RecordFields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kMuted = QStringLiteral("#8a8f98");

QLabel* ProbeValueLabel(QWidget* parent) {
  auto* label = new QLabel(RecordFields::kNone, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

ResultPanel::ResultPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ResultPanel"));
  HandId(this, QStringLiteral("result-panel"));
  setMinimumWidth(272);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(4);

  title = new QLabel(QStringLiteral("Result"), this);
  title->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600;"));
  layout->addWidget(title);
  auto* empty = new QLabel(QStringLiteral("No result open"), this);
  empty->setWordWrap(true);
  empty->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2").arg(kMuted, QString()));
  layout->addWidget(empty);

  closeButton = new QPushButton(QStringLiteral("Close Result"), this);
  closeButton->setObjectName(QStringLiteral("ResultClose"));
  HandId(closeButton, QStringLiteral("result-panel.close"));
  closeButton->setToolTip(QStringLiteral("Removes the result from the part and closes the results page."));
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
  exportLine->setWordWrap(true);
  exportLine->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(kMuted));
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
  form->addRow(QStringLiteral("Node"), probeNode);
  form->addRow(QStringLiteral("Position"), probePosition);
  form->addRow(QStringLiteral("Value"), probeValue);
  layout->addLayout(form);
  layout->addStretch(1);

  connect(closeButton, &QPushButton::clicked, this, &ResultPanel::CloseWanted);
  connect(animateButton, &QPushButton::clicked, this, &ResultPanel::AnimateWanted);
  connect(exportButton, &QPushButton::clicked, this, &ResultPanel::ExportVideoWanted);
}

void ResultPanel::SetProbe(const QString& node, const QString& position, const QString& value) {
  probeNode->setText(node.isEmpty() ? RecordFields::kNone : node);
  probePosition->setText(position.isEmpty() ? RecordFields::kNone : position);
  probeValue->setText(value.isEmpty() ? RecordFields::kNone : value);
}

QStringList ResultPanel::WhatItSays() const {
  QStringList lines{title->text()};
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

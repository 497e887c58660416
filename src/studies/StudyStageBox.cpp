/*
 * Shows the name of a running stage over a busy bar, with the widget's own hidden flag as its
 * state. The constructor builds both children and hides the box; Set writes the text and switches
 * the flag. The two getters test that flag first, so text in the label does not count while the
 * box is hidden.
 */
#include "studies/StudyStageBox.h"

#include "common/HandId.h"
#include "common/Style.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

StudyStageBox::StudyStageBox(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name + QStringLiteral("-stage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(3);
  label = new QLabel(this);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(Style::Ink(QColor(0xff, 0xff, 0xff), true));
  HandId(label, name + QStringLiteral(".stage"));
  column->addWidget(label);
  bar = new QProgressBar(this);
  // A range of 0 to 0 is Qt's busy indicator: a stage has no known share done.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedHeight(6);
  bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: 0; border-radius: 3px; }"
                                    "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                         .arg(QColor(0x38, 0x38, 0x38).name(), QColor(0x00, 0x70, 0xe0).name()));
  HandId(bar, name + QStringLiteral(".stage-bar"));
  column->addWidget(bar);
  hide();
}

StudyStageBox::~StudyStageBox() = default;

void StudyStageBox::Set(const QString& stage) {
  label->setText(stage);
  setHidden(stage.isEmpty());
}

// isHidden asks whether this box itself was hidden, not whether it is on screen, so the stage
// still reads back while a parent is not shown.
QString StudyStageBox::Stage() const {
  return isHidden() ? QString() : label->text();
}

bool StudyStageBox::BusyShown() const {
  return !isHidden() && bar->maximum() == 0;
}

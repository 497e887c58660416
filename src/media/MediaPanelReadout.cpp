/*
 * Turns the panel's live widgets into text and lets a caller set or focus them by object name. The
 * readout takes its texts from the labels and buttons rather than from the records behind them, so
 * it tells what the panel displays. Names are looked up among the panel's descendants, which makes
 * the rows' object names part of the interface. A setter that cannot act returns false and puts a
 * sentence in reason.
 */
#include "media/MediaPanel.h"

#include "common/Explain.h"
#include "sheets/SheetRows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

QString MediaPanel::InfoLine() const { return info ? info->text() : QString(); }

// Both failures come back through the same return value as a found reason, so a caller can tell
// them apart only by their wording.
QString MediaPanel::ReasonOfRow(const QString& name) const {
  const QWidget* row = findChild<QWidget*>(name);
  if (!row) return QStringLiteral("there is no control called %1 on this panel").arg(name);
  // Only direct children of the row are looked at, so an Explain nested deeper does not count.
  for (QObject* child : row->children()) {
    if (child->objectName() != QLatin1String("Explain")) continue;
    if (auto* explain = dynamic_cast<Explain*>(child)) return explain->reason;
  }
  return QStringLiteral("no reason is set on %1").arg(name);
}

QString MediaPanel::WhatItSays() const {
  const auto text = [](const QLabel* label) { return label ? label->text() : QString(); };
  const auto able = [](const QPushButton* button) {
    return button && button->isEnabled() ? QStringLiteral("able to act") : QStringLiteral("greyed");
  };
  // isHidden is true only for a note hidden itself, so a note still counts while the whole panel
  // is off screen.
  const auto under = [](const QLabel* note) {
    return note && !note->isHidden() ? note->text() : QStringLiteral("nothing");
  };
  QStringList lines{
      QStringLiteral("file: %1").arg(text(fileValue)),
      QStringLiteral("measured: %1").arg(text(readState)),
      QStringLiteral("can open: %1").arg(text(formatsValue)),
      QStringLiteral("      because: %1").arg(ReasonOfRow(QStringLiteral("MediaFormats"))),
      QStringLiteral("integrated: %1").arg(text(lufs)),
      QStringLiteral("true peak: %1").arg(text(truePeak)),
      QStringLiteral("frames chosen: %1").arg(text(framesValue)),
      QStringLiteral("film assembled: %1").arg(text(filmSaid)),
      QStringLiteral("the Measure Loudness button is: %1").arg(able(measure)),
      QStringLiteral("and the line under it says: %1").arg(under(loudnessNote)),
      QStringLiteral("and its reason box says: %1").arg(ReasonOfRow(QStringLiteral("MediaMeasure"))),
      QStringLiteral("the Assemble Film button is: %1").arg(able(assemble)),
      QStringLiteral("and the line under it says: %1").arg(under(filmNote)),
      QStringLiteral("and its reason box says: %1").arg(ReasonOfRow(QStringLiteral("MediaAssemble"))),
      QStringLiteral("the Give Up button is: %1").arg(able(stop)),
      QStringLiteral("this window gives up at %1 s").arg(GiveUpSeconds()),
      QStringLiteral("outcome: %1").arg(text(outcomeLine)),
      QStringLiteral("and %1 thing(s) qualify the record it produced").arg(qualifying),
      QStringLiteral("clock: %1").arg(text(elapsedLine)),
      QStringLiteral("the engine's own lines, %1:").arg(progressLines.size()),
  };
  // Taken from the list and not from the progress block, which is redrawn once per event loop turn
  // and may lag behind it.
  for (const QString& line : progressLines) lines << QStringLiteral("  %1").arg(line);
  if (progressLines.isEmpty()) lines << QStringLiteral("  and the progress block says: %1").arg(text(progressBlock));
  return lines.join(QLatin1Char('\n'));
}

// The kind of control decides how value is read: spin box, then line edit, then a row holding a
// check box. On success reason is left untouched.
bool MediaPanel::SetControl(const QString& name, const QString& value, QString& reason) {
  QWidget* control = findChild<QWidget*>(name);
  if (!control) {
    reason = QStringLiteral("there is no control called %1 on the media panel").arg(name);
    return false;
  }
  if (auto* box = qobject_cast<QSpinBox*>(control)) {
    bool whole = false;
    // Empty text, "2.5" or a number too large for int fails here, before the box is touched.
    const int asked = value.toInt(&whole, 10);
    if (!whole) {
      reason = QStringLiteral("%1 takes a whole number and %2 is not one").arg(name, value);
      return false;
    }
    // setValue clamps, so reading back shows whether the number fitted: with a minimum of 10,
    // asking 5 leaves 10 in the box, and 10 against 5 gives the range sentence.
    box->setValue(asked);
    if (box->value() != asked) {
      reason = QStringLiteral("%1 takes %2 to %3 and %4 is outside it")
                   .arg(name, QString::number(box->minimum()), QString::number(box->maximum()), QString::number(asked));
      return false;
    }
    return true;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(value);
    return true;
  }
  // findChild searches below control and not control itself, so name must be that of the widget
  // around the check box.
  auto* check = control->findChild<QCheckBox*>();
  if (!check) {
    reason = QStringLiteral("%1 is not a control this window knows how to set").arg(name);
    return false;
  }
  // The match is exact: "True" or "1" is refused.
  if (value != QLatin1String("true") && value != QLatin1String("false")) {
    reason = QStringLiteral("%1 is on or off, and %2 is neither true nor false").arg(name, value);
    return false;
  }
  check->setChecked(value == QLatin1String("true"));
  return true;
}

bool MediaPanel::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(this, info, "control", "media panel", name, reason);
}

#pragma once

// The small control builders that every page of the CAM workspace uses, and the one
// way its pages write a file that people keep.

#include "common/FigureBox.h"
#include "common/HandId.h"

#include <QColor>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSaveFile>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace CamControls {

inline const QColor kCamGrey(0x8a, 0x8f, 0x98);
inline const QColor kCamLight(0xc8, 0xc8, 0xc8);
inline const QColor kCamGreyed(0x6a, 0x6a, 0x6a);

inline QString Ink(const QColor& colour) {
  return QStringLiteral("color: %1;").arg(colour.name());
}

// A page's form of labelled rows. The dock stands beside the part on a laptop's screen at
// its least width, and the pages scroll only down: a row whose label and field do not fit
// side by side puts its field under its label rather than past the dock's edge.
inline QFormLayout* PageForm() {
  auto* form = new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapLongRows);
  return form;
}

// A box of a length or a feed ("mm", "mm/min"): its value stays in millimetres while it
// is shown and typed in the unit system chosen, with the unit after the number. The range
// comes before the places, the places before the value, so that neither rounds what follows.
// Converted, a length reads with the places the window gives every length in that system
// ("0.0394 in") and a feed with the window's four figures ("118.1 in/min"): the digits a
// conversion adds are no precision the job has.
inline QDoubleSpinBox* Millimetres(QWidget* parent, const QString& handId, double min, double max, double value,
                                   const QString& unit, int decimals) {
  auto* box = new FigureBox(unit, parent);
  HandId(box, handId);
  box->setRange(min, max);
  box->SetPlaces(decimals);
  box->SetUnitAfter(true);
  if (unit == QLatin1String("mm"))
    box->SetLengthAsPanels(true);
  else
    box->SetFollowsFigures(true);
  box->setValue(value);
  return box;
}

// A grey note; its text is the window's own or names files, so it is never rich text.
inline QLabel* Beside(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setStyleSheet(Ink(kCamGrey));
  return label;
}

// The control with its reason in grey under it.
inline QWidget* WithReason(QWidget* control, const QString& reason) {
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(control);
  layout->addWidget(Beside(holder, reason));
  return holder;
}

// Writes the whole of bytes to path through a saved file, so that what was there stays
// whole unless every byte arrived. A short write is tried again, so that a full disk is
// said in the system's words; QSaveFile alone counts a short final write as committed.
inline bool WriteKept(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    error = file.errorString();
    return false;
  }
  for (qsizetype done = 0; done < bytes.size();) {
    const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
    if (wrote <= 0) {
      error = file.errorString();
      return false;
    }
    done += wrote;
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace CamControls

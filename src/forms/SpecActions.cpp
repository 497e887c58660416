#include "forms/SpecActions.h"

#include "common/HandId.h"

#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

QLabel* DialogNote(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(200, 200, 200).name()));
  return label;
}

QLabel* DialogRefused(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setStyleSheet(
      QStringLiteral("background: transparent; color: %1; border: 0; border-left: 3px solid %2; padding-left: 6px;")
          .arg(QColor(192, 192, 192).name(), QColor(138, 143, 152).name()));
  return label;
}

QWidget* Buttons(QDialog* dialog, const QString& acceptText, const QString& handPrefix) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  box->button(QDialogButtonBox::Ok)->setText(acceptText);
  // The standard role names the hand id, so the OK button stays prefix.ok whatever it reads.
  HandIdButtons(box, handPrefix);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

QJsonArray Triple(const QLineEdit* edit) {
  const QStringList pieces = edit ? edit->text().split(u',', Qt::KeepEmptyParts) : QStringList();
  QJsonArray numbers;
  for (qsizetype at = 0; at < 3; ++at) {
    bool ok = false;
    // QString::toDouble reads in the C locale, whatever the person's.
    const double value = at < pieces.size() ? pieces.at(at).trimmed().toDouble(&ok) : 0;
    // "nan" and "inf" read as numbers to Qt but are no number a spec can hold.
    numbers.append(ok && std::isfinite(value) ? value : 0.0);
  }
  return numbers;
}

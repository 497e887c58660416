#include "common/SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

QString WithFilterSuffix(const QString& path, const QString& filter) {
  if (path.isEmpty()) return path;
  const QFileInfo typed(path);
  // A name that ends in a dot, or is nothing but a dot-name, has an ending of its own or
  // means one: left as typed.
  if (typed.fileName().contains(QLatin1Char('.'))) return path;
  // The patterns stand in the brackets when the filter has a title, else they are it.
  static const QRegularExpression kBracketed(QStringLiteral("\\(([^)]*)\\)"));
  const QRegularExpressionMatch bracketed = kBracketed.match(filter);
  const QString patterns = bracketed.hasMatch() ? bracketed.captured(1) : filter;
  // An ending may have parts of its own, as a project's ".keskproj.json" has.
  static const QRegularExpression kEnding(QStringLiteral("^\\*\\.([A-Za-z0-9_+-]+(?:\\.[A-Za-z0-9_+-]+)*)$"));
  for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch ending = kEnding.match(pattern);
    if (ending.hasMatch()) return path + QLatin1Char('.') + ending.captured(1);
  }
  return path;
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        QFileDialog::Options options) {
  QString chosen;
  const QString path = QFileDialog::getSaveFileName(parent, caption, start, filter, &chosen, options);
  // A filter list of one: the dialog may leave chosen empty when nothing was changed.
  return WithFilterSuffix(path, chosen.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : chosen);
}

#pragma once

// Helpers of the part result sheet tests: the said lines under one heading, and the
// posted deletions a cleared page leaves behind.

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>

namespace PartSheetsTestKit {

// The lines of said from the line after heading up to the next of headings.
inline QStringList SaidBlock(const QString& said, const QString& heading, const QStringList& headings) {
  const QStringList lines = said.split('\n');
  const qsizetype from = lines.indexOf(heading);
  if (from < 0) return {};
  QStringList block;
  for (qsizetype i = from + 1; i < lines.size() && !headings.contains(lines[i]); ++i) block << lines[i];
  return block;
}

inline void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace PartSheetsTestKit

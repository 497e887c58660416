#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What the engine's document verb wrote: its files, where it read from, its style,
// its sections and the counts of what it carried.
struct DocumentWritten {
  QStringList wrote;
  QString from;
  bool hasStyle = false;
  QString style;
  QStringList sections;
  qint32 records = 0;
  qint32 figures = 0;
  qint32 runs = 0;
  qint32 unavailable = 0;
  QStringList notes;
  QStringList unshown;
};

bool ReadDocumentWritten(const QJsonObject& json, DocumentWritten& written, QString& reason);

// Figures the document carries: figures less the unavailable ones.
qint32 DocumentCarried(const DocumentWritten& written);
// True when nothing is carried or at least one run is named.
bool DocumentSplitBalances(const DocumentWritten& written);
QString DocumentAbsentText(const DocumentWritten& written);
QString DocumentCarriedText(const DocumentWritten& written);
// A written path resolved against the folder the verb ran in (absolute paths stay).
QString DocumentWrotePath(const QString& folder, const QString& path);

// The hole call-outs of a build record as the Drawing Sheet dialog prefills its note:
// any bytes written as the record beside a part, read by HoleCalloutsBeside.

#include "FuzzTarget.h"
#include "drawings/SheetEdges.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

KESK_FUZZ_TARGET(hole_callouts) {
  const QString record = QString::fromStdString(KeskFuzz::Scratch("bracket.cadbuild.json", data, size));
  const QStringList callouts = HoleCalloutsBeside(QDir(QFileInfo(record).path()).filePath("bracket.step"));
  QSet<QString> seen;
  for (const QString& callout : callouts) {
    KESK_FUZZ_EXPECT(!callout.isEmpty());
    KESK_FUZZ_EXPECT(!seen.contains(callout));
    seen.insert(callout);
  }
}

// Every CAD and CAM record reader on the same JSON text, with the qualification lines
// and cell texts their sheets draw from an accepted record. A refused record is empty
// and says why; an accepted one is marked read and its lines have the sheet's form.

#include "FuzzTarget.h"
#include "records/CadDraftRecord.h"
#include "records/CadSurfaceRecord.h"
#include "records/MeasureRecord.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// topic \t answer \t fields \n explanation
bool Qualified(const QStringList& lines) {
  for (const QString& line : lines) {
    const qsizetype feed = line.indexOf(u'\n');
    if (feed < 0 || line.left(feed).count(u'\t') != 2) return false;
  }
  return true;
}

bool Sorted(const QStringList& names) {
  for (qsizetype i = 1; i < names.size(); ++i)
    if (!(names.at(i - 1) < names.at(i))) return false;
  return true;
}

void Measure(const QJsonObject& json) {
  RuzEzidoraRecord r;
  QString why;
  if (!ReadRuzEzidoraRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.subshapes.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.subshapes.isEmpty());
  KESK_FUZZ_EXPECT(Sorted(r.unshown) && Sorted(r.subshapeUnshown));
  KESK_FUZZ_EXPECT(!MeasureValueText(r).isEmpty());
  KESK_FUZZ_EXPECT(Qualified(MeasureQualifications(r)));
}

void Surface(const QJsonObject& json) {
  CadSurfaceRecord r;
  QString why;
  if (!ReadCadSurfaceRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.stepPath.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.stepPath.isEmpty());
  KESK_FUZZ_EXPECT(Sorted(r.unshown) && Sorted(r.innerUnshown));
  KESK_FUZZ_EXPECT(Qualified(CadSurfaceQualifications(r)));
  for (const CadSurfaceShape* s : {&r.built, &r.exported}) {
    SurfaceShellText(*s);
    SurfaceCountsText(*s);
    SurfaceAreaText(*s);
    SurfaceKernelVolumeText(*s);
    SurfaceVolumeText(*s);
    SurfaceSizeText(*s);
    KESK_FUZZ_EXPECT(s->hasOpenings || SurfaceOpeningText(*s) == QLatin1String("-"));
  }
}

void Draft(const QJsonObject& json) {
  CadDraftRecord r;
  QString why;
  if (!ReadCadDraftRecord(json, r, why)) {
    KESK_FUZZ_EXPECT(!why.isEmpty() && !r.read && r.shapes.isEmpty());
    return;
  }
  KESK_FUZZ_EXPECT(r.read && !r.shapes.isEmpty() && !r.svgPath.isEmpty() && !r.dxfPath.isEmpty());
  KESK_FUZZ_EXPECT(Sorted(r.unshown) && Sorted(r.innerUnshown));
  const QStringList lines = CadDraftQualifications(r);
  KESK_FUZZ_EXPECT(!lines.isEmpty() && Qualified(lines));
  for (const CadDraftShape& s : r.shapes) {
    DraftLengthText(s);
    KESK_FUZZ_EXPECT(s.hasArea || DraftAreaText(s) == QLatin1String("-"));
  }
  for (const CadDraftDimension& d : r.dimensions) {
    DraftDimensionOfText(d);
    DraftMeasuredText(d);
    DraftAskedText(d);
  }
  DraftExtentsText(r);
}

}  // namespace

KESK_FUZZ_TARGET(cad_records) {
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
          .object();
  Measure(json);
  Surface(json);
  Draft(json);
}

/*
 * Turns the engine's JSON answer about an imported file into an ImportRecord and works out what
 * can be said and offered about that file. ReadImportRecord comes first; ImportCautionsThatAreRows
 * then derives the expected caution rows from its figures, and ImportCautionsAreAllRows holds them
 * against the rows drawn and the cautions sent. The functions on formats, readers and verbs need
 * no record: they go by a sentence, a list of suffixes or a path. Only ReaderForOpenPart opens a
 * file, and only when its name has no suffix. Nothing but constant tables is kept between calls.
 */
#include "common/ImportRecord.h"

#include "common/RecordFields.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>

namespace {

// Passed to RecordFields::Extra, whose result becomes record.unshown. A member that
// ReadImportRecord learns to read belongs in this list as well, and the nested ones in UnitsKeys
// or HealingKeys.
const RecordFields::Keys& ImportTopKeys() {
  static const RecordFields::Keys keys{"engine",
                                       "reader",
                                       "path",
                                       "sha256",
                                       "bytes",
                                       "format",
                                       "writtenBy",
                                       "shapeType",
                                       "declaredSolids",
                                       "declaredFacets",
                                       "solids",
                                       "closedSolids",
                                       "openSolids",
                                       "invalidSolids",
                                       "freeShells",
                                       "freeFaces",
                                       "faces",
                                       "edges",
                                       "vertices",
                                       "points",
                                       "facets",
                                       "components",
                                       "meshClosed",
                                       "meshSelfIntersecting",
                                       "meshNonManifold",
                                       "meshFlippedFacets",
                                       "volumeMm3",
                                       "areaMm2",
                                       "sizeMm",
                                       "atMm",
                                       "units",
                                       "healing",
                                       "cautions",
                                       "notTold"};
  return keys;
}

const RecordFields::Keys& UnitsKeys() {
  static const RecordFields::Keys keys{"declared", "takenAs", "millimetresPerUnit", "converted",
                                       "lengthsAreOutBy"};
  return keys;
}

const RecordFields::Keys& HealingKeys() {
  static const RecordFields::Keys keys{"minToleranceMm", "meanToleranceMm", "maxToleranceMm",
                                       "declaredToleranceMm", "widened"};
  return keys;
}

// The result is false every time, so that a caller can write the reason and leave in one
// statement. A nested member is named by its dotted path, such as units.takenAs.
bool Refuse(const char* member, QString& reason) {
  reason = QStringLiteral(
               "the engine answered about this file without a \"%1\", so nothing here is a reading of it")
               .arg(QLatin1String(member));
  return false;
}

// A missing member or one that is not an array gives an empty list. Elements that are not numbers
// are skipped, but a number WholeInt turns down is kept as 0: the list then stays non-empty, which
// is what ImportCautionsThatAreRows tests.
QList<int> Indexes(const QJsonObject& object, const char* name) {
  QList<int> indexes;
  const QJsonArray array = object.value(QLatin1String(name)).toArray();
  for (const QJsonValue& element : array) {
    if (!element.isDouble()) continue;
    int whole = 0;
    indexes << (RecordFields::WholeInt(element.toDouble(), whole) ? whole : 0);
  }
  return indexes;
}

qint64 Bytes(const QJsonObject& object) {
  const QJsonValue value = object.value(QLatin1String("bytes"));
  if (!value.isDouble()) return 0;
  // Fractions are cut towards zero, so 1234.9 reads as 1234. The bounds below differ in kind
  // because -2^63 fits a qint64 and 2^63 does not.
  const double d = std::trunc(value.toDouble());
  // A count past what a 64-bit integer holds cannot be converted without undefined
  // behaviour; it is no size a file has, so it reads as not told.
  if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return 0;
  return static_cast<qint64>(d);
}

// Missing, null or any other type gives -1; toBool alone would turn "not measured" into "no".
int Tristate(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isBool() ? (value.toBool() ? 1 : 0) : -1;
}

// A file's suffix: behind the last dot of its name, lower case; empty without a dot.
QString SuffixOf(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf('.');
  // "Part.v2.STEP" gives "step". A name that ends in its dot gives an empty suffix, the same as a
  // name without one.
  return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool IsStep(const QString& suffix) {
  return suffix == QLatin1String("step") || suffix == QLatin1String("stp");
}

// The first bytes of a regular file; a FIFO or device is never opened for a read that
// could wait for a writer.
bool Head(const QString& path, qint64 most, QByteArray& bytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat facts {};
  // The check is made on the open descriptor, not on the path, so it speaks of the very file that
  // is read below.
  if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
    ::close(fd);
    return false;
  }
  QFile file;
  // With AutoCloseHandle the QFile closes the descriptor once the open succeeds; until then it is
  // this function's to close, as the failing branch does.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  // A file shorter than most gives what it has, and an empty file still counts as read.
  bytes = file.read(most);
  return true;
}

}  // namespace

// Members a reading cannot do without are tested as they come, and the first one lacking ends the
// call with false and its name in reason. The record is then only partly filled and must not be
// used. Other members may be absent without the answer being refused. On success reason is left as
// it was.
bool ReadImportRecord(const QJsonObject& json, ImportRecord& record, QString& reason) {
  record = ImportRecord();
  record.engine = RecordFields::Text(json, "engine");
  if (record.engine.isEmpty()) return Refuse("engine", reason);
  record.reader = RecordFields::Text(json, "reader");
  // Any other word is refused, because ImportCautionsThatAreRows treats whatever is not "mesh" as
  // a B-rep.
  if (record.reader != QLatin1String("brep") && record.reader != QLatin1String("mesh"))
    return Refuse("reader", reason);
  record.path = RecordFields::Text(json, "path");
  if (record.path.isEmpty()) return Refuse("path", reason);
  record.sha256 = RecordFields::Text(json, "sha256");
  if (record.sha256.isEmpty()) return Refuse("sha256", reason);
  record.format = RecordFields::Text(json, "format");
  if (record.format.isEmpty()) return Refuse("format", reason);
  // Tested by type and not by value: a volume of 0 is a valid answer, a missing one is not.
  if (!json.value(QLatin1String("volumeMm3")).isDouble()) return Refuse("volumeMm3", reason);
  if (!json.value(QLatin1String("areaMm2")).isDouble()) return Refuse("areaMm2", reason);
  record.volumeMm3 = RecordFields::Num(json, "volumeMm3");
  record.areaMm2 = RecordFields::Num(json, "areaMm2");

  const QJsonValue unitsValue = json.value(QLatin1String("units"));
  if (!unitsValue.isObject()) return Refuse("units", reason);
  const QJsonObject units = unitsValue.toObject();
  record.unitsDeclared = RecordFields::Text(units, "declared");
  record.unitsTakenAs = RecordFields::Text(units, "takenAs");
  if (record.unitsTakenAs.isEmpty()) return Refuse("units.takenAs", reason);
  // The result is not looked at, since both unit figures are optional; a lengthsAreOutBy of 0
  // later counts as nothing being out.
  RecordFields::MaybeNumber(units, "millimetresPerUnit", record.millimetresPerUnit);
  record.converted = RecordFields::Bool(units, "converted");
  RecordFields::MaybeNumber(units, "lengthsAreOutBy", record.lengthsAreOutBy);

  const QJsonObject healing = json.value(QLatin1String("healing")).toObject();
  // The greatest tolerance decides whether healing was told at all. Without it the other healing
  // members are not read, so a lone "widened" raises no caution. An absent healing object comes
  // here as an empty one.
  if (RecordFields::MaybeNumber(healing, "maxToleranceMm", record.maxToleranceMm)) {
    record.healingTold = true;
    RecordFields::MaybeNumber(healing, "minToleranceMm", record.minToleranceMm);
    RecordFields::MaybeNumber(healing, "meanToleranceMm", record.meanToleranceMm);
    record.declaredToleranceTold =
        RecordFields::MaybeNumber(healing, "declaredToleranceMm", record.declaredToleranceMm);
    record.widened = RecordFields::Bool(healing, "widened");
  }

  record.bytes = Bytes(json);
  record.writtenBy = RecordFields::Text(json, "writtenBy");
  record.shapeType = RecordFields::Text(json, "shapeType");
  // The flag keeps a file that declares 0 solids apart from one that declares nothing, which the
  // number alone could not do.
  record.declaredSolidsTold = json.value(QLatin1String("declaredSolids")).isDouble();
  record.declaredSolids = RecordFields::Int(json, "declaredSolids");
  record.declaredFacetsTold = json.value(QLatin1String("declaredFacets")).isDouble();
  record.declaredFacets = RecordFields::Int(json, "declaredFacets");

  record.solids = RecordFields::Int(json, "solids");
  record.closedSolids = RecordFields::Int(json, "closedSolids");
  record.openSolids = Indexes(json, "openSolids");
  record.invalidSolids = Indexes(json, "invalidSolids");
  record.freeShells = RecordFields::Int(json, "freeShells");
  record.freeFaces = RecordFields::Int(json, "freeFaces");
  record.faces = RecordFields::Int(json, "faces");
  record.edges = RecordFields::Int(json, "edges");
  record.vertices = RecordFields::Int(json, "vertices");
  record.points = RecordFields::Int(json, "points");
  record.facets = RecordFields::Int(json, "facets");
  record.components = RecordFields::Int(json, "components");

  record.meshClosed = RecordFields::Bool(json, "meshClosed");
  record.meshSelfIntersecting = Tristate(json, "meshSelfIntersecting");
  record.meshNonManifold = Tristate(json, "meshNonManifold");
  // A count of 0 means measured and none flipped; -1 means not measured.
  record.meshFlippedFacets = json.value(QLatin1String("meshFlippedFacets")).isDouble()
                                 ? RecordFields::Int(json, "meshFlippedFacets")
                                 : -1;

  // The box needs both its size and its place: boxTold stays false when either is lacking, even if
  // sizeMm has been filled.
  if (RecordFields::Vec3(json, "sizeMm", record.sizeMm))
    record.boxTold = RecordFields::Vec3(json, "atMm", record.atMm);
  record.cautions = RecordFields::Sentences(json, "cautions");
  record.notTold = RecordFields::Sentences(json, "notTold");

  record.unshown = RecordFields::Extra(json, ImportTopKeys());
  record.unshownInside = RecordFields::Extra(units, UnitsKeys(), QStringLiteral("units."));
  record.unshownInside << RecordFields::Extra(healing, HealingKeys(), QStringLiteral("healing."));
  // The units members were put in before the healing ones; sorting makes one ordered list of both.
  std::sort(record.unshownInside.begin(), record.unshownInside.end());
  return true;
}

// Worked out from the figures and not from the caution texts. Each entry stands for one caution
// the engine is expected to send, so two entries may name the same row, as openSolids and
// invalidSolids do with "faulty". A condition changed here changes the count that
// ImportCautionsAreAllRows compares.
QList<ImportCautionRow> ImportCautionsThatAreRows(const ImportRecord& r) {
  QList<ImportCautionRow> rows;
  // A wrong scale and an undeclared unit share one entry, even when both hold.
  if (r.lengthsAreOutBy != 0 || r.unitsDeclared.isEmpty())
    rows.append({QStringLiteral("units.lengthsAreOutBy or units.declared"), QStringLiteral("units")});
  if (r.healingTold && r.widened)
    rows.append({QStringLiteral("healing.widened"), QStringLiteral("tolerance")});
  if (r.reader == QLatin1String("mesh")) {
    if (!r.meshClosed) rows.append({QStringLiteral("mesh.closed"), QStringLiteral("mesh")});
    if (r.components > 1) rows.append({QStringLiteral("mesh.components"), QStringLiteral("mesh")});
    // Unlike the solids below, a declared count of 0 against 12 facets read does raise the row.
    if (r.declaredFacetsTold && r.facets != r.declaredFacets)
      rows.append({QStringLiteral("declaredFacets against facets"), QStringLiteral("declared")});
  } else {
    if (r.solids == 0) rows.append({QStringLiteral("solids"), QStringLiteral("solids")});
    if (!r.openSolids.isEmpty()) rows.append({QStringLiteral("openSolids"), QStringLiteral("faulty")});
    if (!r.invalidSolids.isEmpty()) rows.append({QStringLiteral("invalidSolids"), QStringLiteral("faulty")});
    if (r.freeShells > 0) rows.append({QStringLiteral("freeShells"), QStringLiteral("topology")});
    // Declaring 3 solids where 2 were found raises the row. Declaring 0 where 2 were found does
    // not: 0 is neither above 0 nor above 2.
    if (r.declaredSolidsTold && r.declaredSolids != r.solids &&
        (r.declaredSolids > 0 || r.declaredSolids > r.solids))
      rows.append({QStringLiteral("declaredSolids against solids"), QStringLiteral("declared")});
  }
  return rows;
}

bool WriterIsStlHeader(const ImportRecord& record) {
  return record.reader == QLatin1String("mesh") && record.format.startsWith(QLatin1String("STL"), Qt::CaseInsensitive);
}

// Two tests in turn: every expected row must have been drawn, and there must be as many entries as
// cautions sent. When either fails, named is empty and reason says why; all undrawn rows are
// gathered into that one reason.
bool ImportCautionsAreAllRows(const ImportRecord& record, const QSet<QString>& drawnRows, QStringList& named,
                              QString& reason) {
  named.clear();
  reason.clear();
  const QList<ImportCautionRow> rows = ImportCautionsThatAreRows(record);
  QStringList problems;
  for (const ImportCautionRow& row : rows) {
    if (drawnRows.contains(row.row)) {
      // Open and invalid solids together give two entries but put "faulty" in named once.
      if (!named.contains(row.row)) named << row.row;
    } else {
      problems << QStringLiteral("%1 is said to be shown by a row called \"%2\" and no such row was drawn")
                      .arg(row.fields, row.row);
    }
  }
  if (!problems.isEmpty()) {
    named.clear();
    reason = problems.join(QStringLiteral("; "));
    return false;
  }
  // The entries are counted, not named, which is shorter when rows are shared. Only the numbers
  // are compared; the wording of the cautions plays no part.
  if (rows.size() == record.cautions.size()) return true;
  named.clear();
  reason = QStringLiteral(
               "vedazuror sent %1 and the fields this window knows it writes cautions for come to %2, so the "
               "mapping in ImportRecord is out of date against the seam")
               .arg(record.cautions.size())
               .arg(rows.size());
  return false;
}

QStringList ImportFormatsThisWindowKnows() {
  static const QStringList formats{".step", ".stp", ".iges", ".igs", ".brep", ".brp",
                                   ".stl",  ".obj", ".ply",  ".3mf", ".off"};
  return formats;
}

// "It opens .step, .STL." gives ".step" and ".stl". One part that is not a dot followed by letters
// or digits empties the whole result, so a caller gets the full list or none, never a piece of it.
QStringList ParseImportFormats(const QString& sentence) {
  static const QString opens = QStringLiteral("It opens ");
  const qsizetype at = sentence.indexOf(opens);
  if (at < 0) return {};
  QString rest = sentence.mid(at + opens.size()).trimmed();
  const qsizetype feed = rest.indexOf('\n');
  if (feed >= 0) rest = rest.left(feed);
  // Trimmed again after the cut at the line end, as a space behind the full stop would hide it
  // from the loop below.
  rest = rest.trimmed();
  while (rest.endsWith('.')) rest.chop(1);
  QStringList formats;
  const QStringList parts = rest.split(QStringLiteral(", "), Qt::SkipEmptyParts);
  for (const QString& raw : parts) {
    const QString part = raw.trimmed().toLower();
    if (part.size() < 2 || !part.startsWith('.')) return {};
    // By code point, so that a letter outside the basic plane counts as one.
    for (const char32_t c : QStringView(part).mid(1).toUcs4())
      if (!QChar::isLetter(c) && !QChar::isDigit(c)) return {};
    formats << part;
  }
  return formats;
}

// The suffixes carry their dots: ".step" and ".stl" become "*.step *.stl" inside the brackets.
QString ImportFileFilter(const QStringList& suffixes) {
  if (suffixes.isEmpty()) return QStringLiteral("All files (*)");
  QStringList patterns;
  for (const QString& suffix : suffixes) patterns << QStringLiteral("*%1").arg(suffix);
  return QStringLiteral("Files the engine opens (%1)").arg(patterns.join(' '));
}

OpenPartReader ReaderForOpenPart(const QString& path) {
  // Has to come before the suffix test, which sees only "json" in such a name and would answer
  // Spec.
  if (path.endsWith(QLatin1String(".cadasm.json"), Qt::CaseInsensitive)) return OpenPartReader::None;
  const QString suffix = SuffixOf(path);
  if (IsStep(suffix)) return OpenPartReader::Step;
  if (suffix == QLatin1String("json")) return OpenPartReader::Spec;
  // A suffix settles the matter, known or not; the content is consulted only when there is none.
  if (!suffix.isEmpty()) return OpenPartReader::None;
  QByteArray head;
  if (!Head(path, 4096, head)) return OpenPartReader::None;
  // The byte order mark goes first, since trimming does not remove it and neither opening below
  // would match behind it.
  if (head.startsWith("\xEF\xBB\xBF")) head.remove(0, 3);
  head = head.trimmed();
  if (head.startsWith("ISO-10303-21;")) return OpenPartReader::Step;
  if (head.startsWith('{')) return OpenPartReader::Spec;
  return OpenPartReader::None;
}

// Goes by the name alone: a STEP file without a suffix, which ReaderForOpenPart recognises by its
// content, gives an empty string here.
QString SolidOfImport(const QString& path) {
  return IsStep(SuffixOf(path)) ? path : QString();
}

// Both state and why are filled whichever way the answer goes, so a caller can show them without
// looking at the result.
bool ImportCanBeDrawn(const QString& path, QString& state, QString& why) {
  const QString suffix = SuffixOf(path);
  if (suffix == QLatin1String("stl")) {
    // The mesh is drawn behind the sheet, one press away: the state says which press.
    state = QStringLiteral("loaded, behind this sheet: Back shows it");
    why = QStringLiteral("an STL, and Runtime/Render/Mesh reads STL; Back to the viewport shows it");
    return true;
  }
  state = QStringLiteral("not drawn");
  // Separates the two reasons for not drawing: these hold triangles in a format that is not read,
  // while any other suffix, even an unknown one, gets the wording for solids.
  static const QStringList meshes{"obj", "ply", "3mf", "off"};
  if (meshes.contains(suffix))
    why = QStringLiteral("Runtime/Render/Mesh reads STL only, so the %1 is measured and not drawn")
              .arg(suffix.toUpper());
  else
    why = QStringLiteral("a %1 holds a solid and no triangles, and no verb here tessellates one")
              .arg(suffix.isEmpty() ? QStringLiteral("file of this kind") : suffix.toUpper());
  return false;
}

// The same four verbs come back in the same order for every path, those not offered included, each
// with its reason. For "a.stl" only the viewport entry is offered; for "a.step" only Section and
// Pattern are.
QList<ImportVerb> VerbsForImport(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const bool step = IsStep(SuffixOf(path));
  const QString partWhy =
      step ? QStringLiteral("%1 is a STEP file, which is what this seam takes").arg(name)
           : QStringLiteral("%1 is not STEP, and cadfiles settleStepInput places STEP solids only").arg(name);
  QString state;
  QString drawnWhy;
  const bool drawn = ImportCanBeDrawn(path, state, drawnWhy);
  return {{QStringLiteral("Part > Section..."), step, partWhy},
          {QStringLiteral("Part > Pattern..."), step, partWhy},
          {QStringLiteral("Drawn in the viewport"), drawn, drawnWhy},
          {QStringLiteral("Tools > Edit Part"), false,
           QStringLiteral("%1 was opened from a file, so there is no spec behind it").arg(name)}};
}

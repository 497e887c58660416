/*
 * Holds the fixed catalogue of samples and works out from it where a sample ships, where its copy
 * goes and which records belong to it. Shipped paths start at the program's folder, or at the one
 * set through SetProgramFolder, and run through Root or FixtureRoot to ShippedDir, on which
 * Shipped, Copy, AnswerAt and ReadmeText rest. Copy paths run through CopyDir, which joins a
 * parent folder and the sample's id. Pointers handed out by Find, CopiedAt and AnswerAt lead into
 * the catalogue itself, so callers neither own nor free them.
 */
#include "common/Samples.h"

#include "common/FigureChosen.h"
#include "common/Figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Values are matched to Sample's fields by position, so a field added or moved there must be added
// or moved in every entry. The id is also the folder name, both where the sample ships and under
// the copy parent: a changed id no longer finds copies made under the old one.
const QList<Sample> kSamples = {
    {"v6",
     "V6 Engine",
     "Assembly, 783 parts",
     "V6-v2.cadasm.json",
     true,
     {},
     {},
     {},
     {},
     "V6-v2.cadasm.json",
     "thumb.jpg",
     false},
    {"cnc",
     "CNC Machining Centre",
     "Assembly, 1016 parts",
     "CNC.cadasm.json",
     true,
     {},
     {},
     {},
     {},
     "CNC.cadasm.json",
     "thumb.jpg",
     false},
    {"tokamak-coil",
     "Tokamak Field Coil",
     "Stress study, 135266 nodes",
     "tf-centering.cadstress.json",
     false,
     "stress study",
     "Solve",
     {"cad", "stress", "tf-centering.json"},
     "tf-centering.cadstress.json",
     "tf-centering.cadstress.json",
     "thumb.jpg",
     false},
    {"con-rod",
     "V6 Connecting Rod",
     "Stress study, 2 kN pull on the small end",
     "con-rod.json",
     false,
     "stress study",
     "Solve",
     {"cad", "stress", "rod-compression-tension.cadstress.spec.json"},
     "rod-compression-tension.cadstress.json",
     {},
     "thumb.jpg",
     false},
    {"bracket",
     "Bracket",
     "Plate with holes, boss and fillet",
     "bracket.json",
     false,
     "stress study",
     "Solve",
     {"cad", "stress", "bracket.stress.json"},
     "bracket-side-load.cadstress.json",
     {},
     {},
     true},
    {"heatsink",
     "Heat Sink",
     "5 fins, 10 W",
     "heatsink.json",
     false,
     "heat study",
     "Solve",
     {"cad", "thermal", "heatsink.thermal.json"},
     "heatsink-10w.cadthermal.json",
     {},
     {},
     true},
    {"gantry",
     "Gantry",
     "3 parts, 1 pin joint",
     "gantry-asm.json",
     true,
     "rig",
     "Run Rig",
     {"simulate", "gantry.rig.json", "--poses"},
     "gantry.physics.json",
     {},
     {},
     true},
    {"bracket-render",
     "Bracket Render",
     "Rendered bracket",
     "bracket.json",
     false,
     "render",
     "Render",
     {"render", "bracket.renderspec.json"},
     "bracket-studio.render.json",
     {},
     {},
     true},
};

// The units a summary may give a figure in: those the preferred system converts.
const QRegularExpression& SamplesFigure() {
  // Needs one space between number and unit, and a unit from this list: "2 kN" is taken, while "10
  // W" and "783 parts" stay as written.
  static const QRegularExpression figure(QStringLiteral("\\b(\\d+(?:\\.\\d+)?) (kN|MN|N|mm|kg|MPa)\\b"));
  return figure;
}

QString& SamplesProgramFolder() {
  static QString folder;
  return folder;
}

// Falls back on applicationDirPath, which needs the application object to exist already.
QString SamplesProgramDir() {
  return SamplesProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() : SamplesProgramFolder();
}

}  // namespace

namespace Samples {

namespace Internal {
// Takes effect at the next lookup, since neither Root nor FixtureRoot keeps an earlier result.
void SetProgramFolder(const QString& folder) { SamplesProgramFolder() = folder; }
}  // namespace Internal


const QList<Sample>& Catalog() { return kSamples; }

// Only names the folder; it comes into being when Copy makes a sample's folder under it.
QString CopyParent() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .filePath(QStringLiteral("Kesk Samples"));
}

QString CopyDir(const Sample& sample, const QString& parent) { return QDir(parent).filePath(sample.id); }

// copyDir is written only on the two ways out that return true, so after a refusal it still holds
// what the caller had in it.
bool Copy(const Sample& sample, const QString& parent, QString& copyDir, bool& copied, QString& why) {
  copied = false;
  if (!Shipped(sample)) {
    why = QStringLiteral("%1 sample not found. Reinstall Kesk.").arg(sample.title);
    return false;
  }
  const QString target = QDir::cleanPath(CopyDir(sample, parent));
  const QFileInfo there(target);
  if (there.isDir()) {
    copyDir = target;
    return true;
  }
  // exists() follows a link and is false when its target is gone, so the link itself is tested as
  // well. A link to a folder has already been accepted above as a folder.
  if (there.exists() || there.isSymLink()) {
    why = QStringLiteral("%1 is a file. Choose a folder.").arg(target);
    return false;
  }
  if (!QDir().mkpath(target)) {
    why = QStringLiteral("Cannot create %1. Check folder permissions.").arg(target);
    return false;
  }
  const QDir source(ShippedDir(sample));
  // Hidden entries are left out on purpose, folders and files alike; links to folders
  // are not followed so a link can never pull a tree from elsewhere into the copy.
  QDirIterator walk(source.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (walk.hasNext()) {
    const QString from = walk.next();
    const QFileInfo file(from);
    if (file.fileName().startsWith(QLatin1Char('.'))) continue;
    const QString relative = source.relativeFilePath(from);
    const QString to = QDir(target).filePath(relative);
    // The walk yields files only, so each one's folder is made here as it is needed, and a folder
    // holding no files does not appear in the copy. A failure to make it shows in the copy that
    // follows.
    QDir().mkpath(QFileInfo(to).path());
    // QFile::copy does not overwrite: it fails when the destination is already there.
    if (!QFile::copy(from, to)) {
      why = QStringLiteral("Cannot copy %1 into %2. Check folder permissions.").arg(relative, target);
      return false;
    }
  }
  copyDir = target;
  copied = true;
  return true;
}

// Compares path text without asking the disk, so the folder need not exist, and another spelling
// of the same place, such as one through a link, does not match.
const Sample* CopiedAt(const QString& path, const QString& parent) {
  if (path.isEmpty()) return nullptr;
  const QString wanted = QDir::cleanPath(path);
  for (const Sample& s : kSamples) {
    if (s.fixture) continue;
    if (QDir::cleanPath(CopyDir(s, parent)) == wanted) return &s;
  }
  return nullptr;
}

// A relative path is first made absolute against the current folder. Copies are looked for under
// CopyParent() only, so an answer in a copy made under another parent gives null.
const Sample* AnswerAt(const QString& path) {
  if (path.isEmpty()) return nullptr;
  const QFileInfo file(QDir::cleanPath(path));
  const QString folder = QDir::cleanPath(file.absolutePath());
  for (const Sample& s : kSamples) {
    if (s.fixture || s.answer.isEmpty() || file.fileName() != s.answer) continue;
    if (folder == QDir::cleanPath(CopyDir(s, CopyParent())) || folder == QDir::cleanPath(ShippedDir(s))) return &s;
  }
  return nullptr;
}

// For "con-rod" and kind "stress" this gives "rod-compression-tension.cadstress.spec.json"; for
// kind "thermal" it gives nothing. The gantry also has three arguments, but its first is
// "simulate", so it never passes.
QString StudySpecOf(const Sample& sample, const QString& kind) {
  const QStringList& args = sample.stepArgs;
  if (args.size() != 3 || args[0] != QLatin1String("cad") || args[1] != kind) return QString();
  return args[2];
}

QList<Sample> Shown() {
  QList<Sample> shown;
  for (const Sample& s : kSamples)
    if (!s.fixture) shown.append(s);
  return shown;
}

// Asks the disk again on every call, so the list follows files that come or go while the program
// runs.
QList<Sample> Offered() {
  QList<Sample> offered;
  for (const Sample& s : kSamples)
    if (!s.fixture && Shipped(s)) offered.append(s);
  return offered;
}

const Sample* Find(const QString& id) {
  for (const Sample& s : kSamples)
    if (s.id == id) return &s;
  return nullptr;
}

// The ".." is resolved as text: a program in /opt/app/bin gives /opt/app/Content/Samples, whether
// or not that folder exists.
QString Root() {
  return QDir::cleanPath(QDir(SamplesProgramDir()).filePath(QStringLiteral("../Content/Samples")));
}

QString FixtureRoot() {
  QDir folder(SamplesProgramDir());
  for (int i = 0; i < 6; ++i) {
    const QString candidate = folder.filePath(QStringLiteral("Source/Developer/Check/Samples"));
    if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    // cdUp fails at the top of the file system, which ends the search before six folders have been
    // tried.
    if (!folder.cdUp()) return QString();
  }
  return QString();
}

QString ShippedDir(const Sample& sample) {
  const QString root = sample.fixture ? FixtureRoot() : Root();
  // Root is never empty, so this is for a FixtureRoot that found nothing. Without it, QDir would
  // take the empty path as the current folder and the sample would be sought there.
  if (root.isEmpty()) return QString();
  return QDir(root).filePath(sample.id);
}

// Copies the text between figures unchanged and replaces only the figures. In "Stress study, 2 kN
// pull on the small end", the part up to the figure is added first, then the converted "2 kN",
// then the rest after the loop. With no figure, last stays 0 and the whole text comes back.
QString InUnits(const QString& text) {
  QString out;
  qsizetype last = 0;
  for (auto it = SamplesFigure().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    out += text.mid(last, match.capturedStart() - last);
    // A sample's part was drawn to round millimetre sizes; converted, a size reads as a
    // designer writes such a size, not to the four figures of a measurement.
    const double value = match.captured(1).toDouble();
    out += match.captured(2) == QLatin1String("mm") ? FigureLengthChosen(value) : FigureTyped(value, match.captured(2));
    last = match.capturedEnd();
  }
  return out + text.mid(last);
}

QString SummarySaid(const Sample& sample) {
  return InUnits(sample.summary);
}

// "gantry-asm.json" of an assembly gives "gantry.cadasm.json", and "bracket.json" of a part gives
// "bracket.cadbuild.json". Only the last ending is taken off the main file's name, so dots further
// in are kept.
QString BuiltRecord(const Sample& sample, const QString& copyDir) {
  QString base = QFileInfo(sample.mainFile).completeBaseName();
  if (sample.assembly) {
    const int cut = base.lastIndexOf(QLatin1String("-asm"));
    if (cut >= 0) base.truncate(cut);
    return QDir(copyDir).filePath(base + QStringLiteral(".cadasm.json"));
  }
  return QDir(copyDir).filePath(base + QStringLiteral(".cadbuild.json"));
}

// A ready record settles it without a look at the disk. Otherwise only the built record's presence
// counts, not its age against the main file.
bool NeedsBuild(const Sample& sample, const QString& copyDir) {
  if (!sample.readyRecord.isEmpty()) return false;
  return !QFileInfo::exists(BuiltRecord(sample, copyDir));
}

bool Shipped(const Sample& sample) {
  const QString folder = ShippedDir(sample);
  if (folder.isEmpty()) return false;
  const QDir dir(folder);
  return QFileInfo::exists(dir.filePath(sample.mainFile)) && QFileInfo::exists(dir.filePath(QStringLiteral("README.md")));
}

// A README that cannot be opened and an empty one both give an empty text, so a caller cannot tell
// them apart.
QString ReadmeText(const Sample& sample, const QString& folder) {
  const QString where = folder.isEmpty() ? ShippedDir(sample) : folder;
  if (where.isEmpty()) return QString();
  QFile file(QDir(where).filePath(QStringLiteral("README.md")));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return InUnits(QString::fromUtf8(file.readAll()));
}

}  // namespace Samples

namespace TryIt {

// Must be an id in kSamples for Find to return an entry; the title below repeats that entry's
// title, so the two change together.
QString SampleId() { return QStringLiteral("con-rod"); }
QString CardTitle() { return QStringLiteral("V6 Connecting Rod"); }

}  // namespace TryIt

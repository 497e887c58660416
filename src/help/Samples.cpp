/*
 * Holds the fixed sample catalogue and works out where a sample ships, where its copy goes and
 * whether that copy still needs a build. ShippedDir picks the root by the fixture flag, and
 * Shipped and ReadmeText build on it. BuiltRecord turns a main file name into the name of its
 * build record, which NeedsBuild then looks for on disk. Nothing here writes or creates a folder,
 * and a place that can't be found comes back as an empty string.
 */
#include "help/Samples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Entries are filled by position in the field order of Sample. Most fields are strings, so moving
// a field in the struct would shift values without a compile error.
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
     "Stress study, 2 load cases",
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

}  // namespace

namespace Samples {

const QList<Sample>& Catalog() { return kSamples; }

QString CopyParent() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .filePath(QStringLiteral("Kesk Samples"));
}

QString CopyDir(const Sample& sample, const QString& parent) { return QDir(parent).filePath(sample.id); }

QList<Sample> Shown() {
  QList<Sample> shown;
  for (const Sample& s : kSamples)
    if (!s.fixture) shown.append(s);
  return shown;
}

// The pointer leads into kSamples, so callers must not delete it. Fixtures are found too, and an
// unknown id gives null.
const Sample* Find(const QString& id) {
  for (const Sample& s : kSamples)
    if (s.id == id) return &s;
  return nullptr;
}

QString Root() {
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Content/Samples")));
}

// Looks in the program's folder and up to five parents above it, stopping early where there is no
// parent.
QString FixtureRoot() {
  QDir folder(QCoreApplication::applicationDirPath());
  for (int i = 0; i < 6; ++i) {
    const QString candidate = folder.filePath(QStringLiteral("Source/Developer/Check/Samples"));
    if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    if (!folder.cdUp()) return QString();
  }
  return QString();
}

QString ShippedDir(const Sample& sample) {
  const QString root = sample.fixture ? FixtureRoot() : Root();
  if (root.isEmpty()) return QString();
  return QDir(root).filePath(sample.id);
}

// "gantry-asm.json" becomes "gantry-asm", is cut to "gantry" and gives gantry.cadasm.json;
// "bracket.json" is no assembly and gives bracket.cadbuild.json.
QString BuiltRecord(const Sample& sample, const QString& copyDir) {
  QString base = QFileInfo(sample.mainFile).completeBaseName();
  if (sample.assembly) {
    const int cut = base.lastIndexOf(QLatin1String("-asm"));
    if (cut >= 0) base.truncate(cut);
    return QDir(copyDir).filePath(base + QStringLiteral(".cadasm.json"));
  }
  return QDir(copyDir).filePath(base + QStringLiteral(".cadbuild.json"));
}

bool NeedsBuild(const Sample& sample, const QString& copyDir) {
  // A sample with a ready record counts as built without a look at the disk, even when copyDir
  // does not exist.
  if (!sample.readyRecord.isEmpty()) return false;
  return !QFileInfo::exists(BuiltRecord(sample, copyDir));
}

bool Shipped(const Sample& sample) {
  const QString folder = ShippedDir(sample);
  if (folder.isEmpty()) return false;
  const QDir dir(folder);
  return QFileInfo::exists(dir.filePath(sample.mainFile)) && QFileInfo::exists(dir.filePath(QStringLiteral("README.md")));
}

// An empty folder means the shipped copy. A given folder without a README yields an empty string
// and does not fall back to the shipped one.
QString ReadmeText(const Sample& sample, const QString& folder) {
  const QString where = folder.isEmpty() ? ShippedDir(sample) : folder;
  if (where.isEmpty()) return QString();
  QFile file(QDir(where).filePath(QStringLiteral("README.md")));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

}  // namespace Samples

namespace TryIt {

// Must stay an id of the catalogue, or Samples::Find returns null for it.
QString SampleId() { return QStringLiteral("con-rod"); }
QString CardTitle() { return QStringLiteral("V6 Connecting Rod"); }

}  // namespace TryIt

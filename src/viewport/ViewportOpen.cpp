// Opening a built part or an assembly record, drawing measured boxes in place of
// meshes that could not be read, and saying which parts are not drawn as read.

#include "viewport/ViewportWidget.h"

#include "common/SettleLayouts.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "geometry/SmoothAndEdge.h"
#include "viewport/MeshReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// The mesh files read on workers for view; false with the reason when the view was
// closed meanwhile (nothing of it may be touched then) or a read was already running.
bool ReadMeshesForView(ViewportWidget* view, const std::vector<QString>& meshes, std::vector<ReadMesh>& results,
                       int& finished, QString& reason) {
  QString busy;
  QPointer<ViewportWidget> self(view);
  finished = ReadMeshFiles(view, meshes, results, &busy);
  if (!self) {
    reason = QStringLiteral("the view was closed while its mesh files were read");
    return false;
  }
  if (!busy.isEmpty()) {
    reason = busy;
    return false;
  }
  return true;
}

}  // namespace

namespace {

const Vec3 kMissing{138 / 255.f, 143 / 255.f, 152 / 255.f};
const Vec3 kBounds{0.35f, 0.55f, 0.75f};

// A file a record names is read only when it is a regular file below the size cap: a
// FIFO, a device or a huge file must never hang the window.
bool ReadableFile(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.size() <= Sidecar::kMaxBytes;
}

bool InsideOf(const QString& folder, const QString& full) {
  if (folder.isEmpty()) return false;
  QString resolved;
  QString why;
  return Sidecar::Inside(folder, full, resolved, why);
}

// The file a record means by path. A path is taken as written only when it resolves
// inside the record's folder or the project root; otherwise, as for a record written
// on another machine, only its file name beside the record is tried.
QString BesideTheRecord(const QDir& folder, const QString& path) {
  if (path.isEmpty()) return QString();
  const QString base = folder.absolutePath();
  const QString full = QDir::cleanPath(folder.absoluteFilePath(path));
  if (ReadableFile(full) && (InsideOf(base, full) || InsideOf(Engine::ProjectRoot(), full))) return full;
  const QString name = QFileInfo(path).fileName();
  if (name.isEmpty()) return QString();
  const QString beside = QDir::cleanPath(folder.absoluteFilePath(name));
  if (ReadableFile(beside) && InsideOf(base, beside)) return beside;
  return QString();
}

struct TreeLeaf {
  QString name;
  QString path;
  Vec3 atMm;
  Vec3 axis;
  float angleDeg = 0;
};

bool ThreeNumbers(const QJsonValue& value) {
  return value.isArray() && value.toArray().size() == 3;
}

QString LeavesOf(const QJsonObject& node, int depth, std::vector<TreeLeaf>& leaves) {
  if (depth == 257) return QStringLiteral("the tree is deeper than the 256 levels kesk cad assemble allows");
  for (const QJsonValue& value : node.value(QStringLiteral("children")).toArray()) {
    const QJsonObject child = value.toObject();
    const QString kind = child.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("assembly")) {
      const QString refused = LeavesOf(child, depth + 1, leaves);
      if (!refused.isEmpty()) return refused;
      continue;
    }
    const QString name = child.value(QStringLiteral("name")).toString();
    if (kind != QLatin1String("part"))
      return QStringLiteral("the tree holds %1 as a node of kind \"%2\", which is neither a part nor an assembly")
          .arg(name, kind);
    const QJsonObject inRoot =
        child.value(QStringLiteral("place")).toObject().value(QStringLiteral("inRoot")).toObject();
    if (!ThreeNumbers(inRoot.value(QStringLiteral("atMm"))) || !ThreeNumbers(inRoot.value(QStringLiteral("axis"))) ||
        !inRoot.value(QStringLiteral("angleDeg")).isDouble())
      return QStringLiteral(
                 "the tree does not say where %1 sits in the assembly; the record was written before kesk cad "
                 "assemble recorded that, and assembling again writes it")
          .arg(name);
    TreeLeaf leaf;
    leaf.name = name;
    leaf.path = child.value(QStringLiteral("path")).toString();
    leaf.atMm = TripleFrom(inRoot.value(QStringLiteral("atMm")).toArray(), {0, 0, 0});
    leaf.axis = TripleFrom(inRoot.value(QStringLiteral("axis")).toArray(), {0, 0, 1});
    leaf.angleDeg = float(inRoot.value(QStringLiteral("angleDeg")).toDouble());
    leaves.push_back(leaf);
  }
  return QString();
}

// The files of the parts of one assembly call: build records read once each, mesh
// files listed once each in order of first use.
struct PartFiles {
  QJsonObject build;
  QString fileName;
  int mesh = -1;
};

class FileFinder {
 public:
  explicit FileFinder(const QString& folder) : folder(folder) {}

  PartFiles Find(const QString& path, bool treeForm) {
    PartFiles found;
    QString partFile = BesideTheRecord(folder, path);
    if (partFile.isEmpty()) {
      // A folder named in the record is taken only inside the record's folder or the
      // project root, so that the build record read beside it stays there too.
      const QString named = QDir::cleanPath(folder.absoluteFilePath(path));
      const bool near = InsideOf(folder.absolutePath(), named) || InsideOf(Engine::ProjectRoot(), named);
      if (treeForm && !path.isEmpty() && QFileInfo(named).dir().exists() && near)
        partFile = named;
      else
        partFile = folder.absoluteFilePath(QFileInfo(path).fileName());
    }
    const QFileInfo info(partFile);
    const QDir partFolder = info.absoluteDir();
    const QString buildPath = partFolder.absoluteFilePath(info.completeBaseName() + QStringLiteral(".cadbuild.json"));
    auto kept = builds.find(buildPath);
    if (kept == builds.end()) kept = builds.emplace(buildPath, ReadJsonObject(buildPath)).first;
    found.build = kept->second;
    QString mesh = BesideTheRecord(
        partFolder, found.build.value(QStringLiteral("stl")).toObject().value(QStringLiteral("path")).toString());
    if (mesh.isEmpty()) mesh = BesideTheRecord(partFolder, info.completeBaseName() + QStringLiteral(".stl"));
    if (!mesh.isEmpty()) {
      auto at = std::find(meshes.begin(), meshes.end(), mesh);
      found.mesh = int(at - meshes.begin());
      if (at == meshes.end()) meshes.push_back(mesh);
    }
    found.fileName = info.fileName();
    return found;
  }

  QDir folder;
  std::map<QString, QJsonObject> builds;
  std::vector<QString> meshes;
};

QString Plural(int count) {
  return count == 1 ? QString() : QStringLiteral("s");
}

}  // namespace

QJsonObject ReadJsonObject(const QString& path) {
  QJsonObject object;
  QString why;
  if (!Sidecar::OpenObject(path, object, why)) return QJsonObject();
  return object;
}

Vec3 TripleFrom(const QJsonArray& array, const Vec3& fallback) {
  if (array.size() < 3) return fallback;
  return {float(array.at(0).toDouble(0)), float(array.at(1).toDouble(0)), float(array.at(2).toDouble(0))};
}

bool BoxInsteadOfMesh(ViewportPart& part, const QJsonObject& build, const QString& meshPath, const QString& fileName,
                      const std::string& readerReason) {
  const QJsonObject measured = build.value(QStringLiteral("measured")).toObject();
  const Vec3 size = TripleFrom(measured.value(QStringLiteral("sizeMm")).toArray(), {0, 0, 0});
  const Vec3 centre = TripleFrom(measured.value(QStringLiteral("centreOfMassMm")).toArray(), {0, 0, 0});
  const QString first =
      meshPath.isEmpty()
          ? QStringLiteral("no mesh beside %1").arg(fileName)
          : QStringLiteral("%1 would not read as a mesh (%2)")
                .arg(QFileInfo(meshPath).fileName(), QString::fromUtf8(readerReason.data(), qsizetype(readerReason.size())));
  if (size.x > 0 && size.y > 0 && size.z > 0) {
    const Vec3 lo = centre - size * 0.5f;
    const Vec3 hi = centre + size * 0.5f;
    if (part.turned) {
      Placing::TurnedBox(lo, hi, part.turn, part.boxMin, part.boxMax);
    } else {
      part.boxMin = lo;
      part.boxMax = hi;
    }
    part.hasBox = true;
    part.why = QStringLiteral(
                   "%1, so this is the kernel's measured %2 x %3 x %4 mm box about its centre of mass, not its "
                   "geometry")
                   .arg(first, QString::number(double(size.x), 'g', 6), QString::number(double(size.y), 'g', 6),
                        QString::number(double(size.z), 'g', 6));
    return true;
  }
  part.why = QStringLiteral("%1 and no measured size either, so nothing is drawn for it").arg(first);
  return false;
}

void AppendPlacementOutline(std::vector<GridVertex>& out, const QJsonObject& node, const Vec3& colour) {
  const QString kind = node.value(QStringLiteral("kind")).toString();
  const Vec3 at = TripleFrom(node.value(QStringLiteral("atMm")).toArray(), {0, 0, 0});
  auto number = [&](const char* key) { return float(node.value(QLatin1String(key)).toDouble(0)); };
  auto element = [&](const char* key, int i) {
    return float(node.value(QLatin1String(key)).toArray().at(i).toDouble(0));
  };
  auto line = [&](const Vec3& a, const Vec3& b) {
    out.push_back({a.x, a.y, a.z, colour.x, colour.y, colour.z});
    out.push_back({b.x, b.y, b.z, colour.x, colour.y, colour.z});
  };
  if (kind == QLatin1String("box")) {
    ViewportWidget::AppendBox(out, at, at + Vec3{element("sizeMm", 0), element("sizeMm", 1), element("sizeMm", 2)},
                              colour);
  } else if (kind == QLatin1String("wedge")) {
    const float sx = element("sizeMm", 0), sy = element("sizeMm", 1), sz = element("sizeMm", 2);
    const float tx = element("topSizeMm", 0), tz = element("topSizeMm", 1);
    const Vec3 c[8] = {at,
                       at + Vec3{sx, 0, 0},
                       at + Vec3{sx, 0, sz},
                       at + Vec3{0, 0, sz},
                       at + Vec3{0, sy, 0},
                       at + Vec3{tx, sy, 0},
                       at + Vec3{tx, sy, tz},
                       at + Vec3{0, sy, tz}};
    ViewportWidget::AppendEightCorners(out, c, colour);
  } else if (kind == QLatin1String("cylinder") || kind == QLatin1String("cone")) {
    const bool cone = kind == QLatin1String("cone");
    const float r1 = cone ? number("radius1Mm") : number("radiusMm");
    const float r2 = cone ? number("radius2Mm") : r1;
    const float h = number("heightMm");
    const Vec3 top = at + Vec3{0, 0, h};
    ViewportWidget::AppendCircle(out, at, r1, 2, colour);
    if (r2 > 0) ViewportWidget::AppendCircle(out, top, r2, 2, colour);
    const Vec3 sides[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vec3& side : sides) line(at + side * r1, top + side * r2);
  } else if (kind == QLatin1String("sphere")) {
    const float r = number("radiusMm");
    for (int plane = 0; plane < 3; ++plane) ViewportWidget::AppendCircle(out, at, r, plane, colour);
  } else if (kind == QLatin1String("torus")) {
    const float big = number("radiusMm");
    const float tube = number("tubeRadiusMm");
    ViewportWidget::AppendCircle(out, at, big - tube, 2, colour);
    ViewportWidget::AppendCircle(out, at, big + tube, 2, colour);
    ViewportWidget::AppendCircle(out, at + Vec3{0, 0, tube}, big, 2, colour);
    ViewportWidget::AppendCircle(out, at + Vec3{0, 0, -tube}, big, 2, colour);
  }
}

bool ViewportWidget::OpenPart(const QString& path, QString& reason) {
  if (path.endsWith(QStringLiteral(".cadasm.json"), Qt::CaseInsensitive)) {
    const QJsonObject record = ReadJsonObject(path);
    if (record.isEmpty()) {
      reason = QStringLiteral("%1 did not read as an assembly record").arg(path);
      return false;
    }
    QString said;
    const bool shown = ShowAssembly(record, QFileInfo(path).absolutePath(), said);
    if (!shown) reason = said;
    return shown;
  }
  // The path may come from a project file or a record: a FIFO, a device or a huge
  // file must not hang the window.
  const QFileInfo info(path);
  if (info.exists() && !ReadableFile(path)) {
    reason = QStringLiteral("%1 is not a regular file of at most %2 MB, so it was not read")
                 .arg(path, QString::number(Sidecar::kMaxBytes / (1024 * 1024)));
    return false;
  }
  // A large file is read aside while the view says so and the window answers; the view
  // may be closed meanwhile, and then nothing of it may be touched.
  QPointer<ViewportWidget> self(this);
  QPointer<QLabel> busy;
  if (info.size() >= kMeshReadAsideBytes) {
    // A window kept hidden while its start part's tab and page were made is shown now,
    // so that its first frame comes straight after its map.
    if (showAsReadBegins) std::exchange(showAsReadBegins, {})();
    if (!self) {
      reason = QStringLiteral("the view was closed while %1 was read").arg(path);
      return false;
    }
    busy = new QLabel(QStringLiteral("Reading %1; it is drawn once it is read").arg(info.fileName()), this);
    busy->setObjectName(QStringLiteral("ViewportReading"));
    busy->setTextFormat(Qt::PlainText);
    busy->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 150); color: white; padding: 6px 10px;"));
    busy->adjustSize();
    busy->move(std::max(0, (width() - busy->width()) / 2), std::max(0, (height() - busy->height()) / 2));
    busy->show();
    // The view draws only its backdrop's colour until the part is read.
    readingAside = true;
    // The tab, the strips and the panels around the view changed for the part: the frame
    // the wait below draws shows them as they stay, in place of one frame for each round
    // of their layouts.
    SettleLayouts();
    // What fits itself to the room those changes left (a tool row its faces) would do so
    // in the wait's first turn and lay out again only after that frame, so that the
    // window was put together a second time while the file was read, its processor taken
    // from the read. It fits now, and its layouts are settled too.
    emit LargeReadBegins();
    if (!self) {
      reason = QStringLiteral("the view was closed while %1 was read").arg(path);
      return false;
    }
    SettleLayouts();
  }
  ReadMesh read;
  QString refused;
  if (busy) {
    partsUploadedSinceRead = false;
    // Only where that frame's programs were readied on the widget's buffer: else it
    // compiled them while the person waited, for more than it saved.
    plainPartFrameWanted = frameSamples > 1 && ScenesInHeap() && warmth.drewPlainFrame && isVisible();
    HoldHeapWhileReading(path);
    HoldStartStepsUntilDrawn();
  }
  // A large file's part is set into the view as soon as the wait learns it is read, so
  // that the window's frame already queued in that turn draws it rather than the empty
  // view once more. Only the view's own state changes there; the window hears of the
  // part once the wait has returned, as it does of a small file's.
  // The selection is said against what was selected just before the part was set, which
  // the wait may have changed.
  int before = -1;
  QString nameBefore;
  const auto noteBefore = [&] {
    before = selectedPart;
    nameBefore = before >= 0 && size_t(before) < parts.size() ? parts[size_t(before)].name : QString();
  };
  bool set = false;
  const auto setWhenRead = [&](ReadMesh& handed) {
    if (!self || !handed.read) return;
    KeepHeapUntilDrawn(true);
    delete busy.data();
    noteBefore();
    SetReadPart(path, handed);
    set = true;
  };
  const bool asked = ReadOneMesh(path, read, refused, setWhenRead);
  if (self) {
    readingAside = false;
    // The window hears of the part with its edges.
    TakeEdgesToCome();
  }
  if (!self) {
    reason = QStringLiteral("the view was closed while %1 was read").arg(path);
    return false;
  }
  KeepHeapUntilDrawn(set || (asked && read.read));
  if (!set && !(asked && read.read)) plainPartFrameWanted = false;
  LetHeapGoDrawnWhileReading();
  delete busy.data();
  if (!asked) {
    reason = refused;
    return false;
  }
  if (!set) {
    if (!read.read && !read.reason.empty()) {
      // The reader's reason names no file; the refusal names the one that was asked for.
      const QString why = QString::fromUtf8(read.reason.data(), qsizetype(read.reason.size()));
      const QString file = QFileInfo(path).fileName();
      reason = why.contains(path)                           ? why
               : why.startsWith(QLatin1String("the file ")) ? QStringLiteral("%1 %2").arg(file, why.mid(9))
                                                            : QStringLiteral("%1 could not be read: %2").arg(file, why);
      return false;
    }
    if (!read.read) {
      reason = QStringLiteral("%1 read as a mesh with no triangles in it, so there is nothing to draw").arg(path);
      return false;
    }
    noteBefore();
    SetReadPart(path, read);
  }
  AnnounceSelection(before, nameBefore);
  return true;
}

void ViewportWidget::SetReadPart(const QString& path, ReadMesh& read) {
  Mesh& mesh = read.mesh;
  ViewportPart part;
  part.name = path;
  part.path = path;
  part.edges = std::move(read.edges);
  part.boxMin = mesh.boxMin;
  part.boxMax = mesh.boxMax;
  part.mesh = std::move(mesh);
  part.fromMesh = true;
  part.hasBox = true;
  parts.clear();
  parts.push_back(std::move(part));
  edgesToCome = std::move(read.edgesToCome);
  edgesToComePath = path;
  selectedPart = 0;
  hoveredPart = -1;
  alsoSelected.clear();
  selectedGroup.clear();
  drawnSummary.clear();
  faceRuns.clear();
  ForgetWhatWasLit();
  partsUploadNeeded = true;
  partsUploadedSinceRead = false;
  FitToParts();
  update();
  SayAgainUnderPointer();
}

bool ViewportWidget::ShowAssemblyTree(const QJsonObject& record, const QString& folder, QString& reason) {
  const QJsonObject tree = record.value(QStringLiteral("tree")).toObject();
  if (tree.isEmpty()) return false;
  std::vector<TreeLeaf> leaves;
  const QString refused = LeavesOf(tree, 0, leaves);
  if (!refused.isEmpty()) {
    reason = refused;
    return false;
  }
  if (leaves.empty()) {
    reason = QStringLiteral("the tree names no parts");
    return false;
  }
  FileFinder finder(folder);
  std::vector<ViewportPart> list(leaves.size());
  std::vector<PartFiles> files(leaves.size());
  for (size_t i = 0; i < leaves.size(); ++i) {
    const TreeLeaf& leaf = leaves[i];
    ViewportPart& part = list[i];
    part.name = leaf.name.isEmpty() ? QStringLiteral("unnamed part") : leaf.name;
    part.atMm = leaf.atMm;
    if (std::fabs(leaf.angleDeg) > 1e-6f && leaf.axis.length() > 0.5f) {
      part.turn = Placing::AboutAxis(leaf.axis, leaf.angleDeg);
      part.turned = true;
    }
    files[i] = finder.Find(leaf.path, true);
  }
  std::vector<ReadMesh> results;
  int finished = 0;
  if (!ReadMeshesForView(this, finder.meshes, results, finished, reason)) return false;
  std::vector<int> holders(finder.meshes.size(), -1);
  int fromMeshes = 0, meshFiles = 0, boxes = 0, notDrawn = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    ViewportPart& part = list[i];
    const int k = files[i].mesh;
    if (k >= 0 && results[size_t(k)].read) {
      if (holders[size_t(k)] < 0) {
        holders[size_t(k)] = int(i);
        part.mesh = std::move(results[size_t(k)].mesh);
        part.edges = std::move(results[size_t(k)].edges);
        ++meshFiles;
      } else {
        part.holder = holders[size_t(k)];
      }
      part.path = finder.meshes[size_t(k)];
      part.fromMesh = true;
      part.hasBox = true;
      const Mesh& mesh = list[size_t(holders[size_t(k)])].mesh;
      if (part.turned)
        Placing::TurnedBox(mesh.boxMin, mesh.boxMax, part.turn, part.boxMin, part.boxMax);
      else {
        part.boxMin = mesh.boxMin;
        part.boxMax = mesh.boxMax;
      }
      ++fromMeshes;
    } else if (BoxInsteadOfMesh(part, files[i].build, k >= 0 ? finder.meshes[size_t(k)] : QString(),
                                files[i].fileName, k >= 0 ? results[size_t(k)].reason : std::string())) {
      ++boxes;
    } else {
      ++notDrawn;
    }
  }
  TakeParts(std::move(list));
  const int count = int(leaves.size());
  QString summary = QStringLiteral(
                        "%1: %2 part%3 through its sub-assemblies, %4 drawn from %5 mesh file%6, %7 as a measured box, "
                        "%8 not drawn")
                        .arg(record.value(QStringLiteral("name")).toString().isEmpty()
                                 ? QStringLiteral("assembly")
                                 : record.value(QStringLiteral("name")).toString(),
                             QString::number(count), Plural(count), QString::number(fromMeshes),
                             QString::number(meshFiles), Plural(meshFiles), QString::number(boxes),
                             QString::number(notDrawn));
  if (size_t(finished) < finder.meshes.size())
    summary += QStringLiteral("; reading was stopped after %1 of %2 mesh files")
                   .arg(QString::number(finished), QString::number(finder.meshes.size()));
  reason = summary;
  drawnSummary = summary;
  return fromMeshes + boxes > 0;
}

bool ViewportWidget::ShowAssembly(const QJsonObject& record, const QString& folder, QString& reason) {
  QString treeReason;
  const QPointer<ViewportWidget> self(this);
  const bool shown = ShowAssemblyTree(record, folder, treeReason);
  // The view may have been closed while the tree's meshes were read: nothing of it may
  // be touched then.
  if (shown || !self) {
    reason = treeReason;
    return shown;
  }
  const QString name = record.value(QStringLiteral("name")).toString().isEmpty()
                           ? QStringLiteral("assembly")
                           : record.value(QStringLiteral("name")).toString();
  const QJsonArray entries = record.value(QStringLiteral("parts")).toArray();
  if (entries.isEmpty()) {
    ClearParts();
    reason = QStringLiteral("Assembly has no parts.");
    drawnSummary = reason;
    return false;
  }
  FileFinder finder(folder);
  std::vector<ViewportPart> list(size_t(entries.size()));
  std::vector<PartFiles> files(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const QJsonObject entry = entries.at(qsizetype(i)).toObject();
    ViewportPart& part = list[i];
    const QString partName = entry.value(QStringLiteral("name")).toString();
    part.name = partName.isEmpty() ? QStringLiteral("unnamed part") : partName;
    part.atMm = TripleFrom(entry.value(QStringLiteral("atMm")).toArray(), {0, 0, 0});
    part.turnedDeg = float(entry.value(QStringLiteral("turnedDeg")).toDouble(0));
    files[i] = finder.Find(entry.value(QStringLiteral("path")).toString(), false);
  }
  std::vector<ReadMesh> results;
  int finished = 0;
  if (!ReadMeshesForView(this, finder.meshes, results, finished, reason)) return false;
  std::vector<int> holders(finder.meshes.size(), -1);
  int fromMeshes = 0, boxes = 0, notDrawn = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    ViewportPart& part = list[i];
    const int k = files[i].mesh;
    if (k >= 0 && results[size_t(k)].read) {
      if (holders[size_t(k)] < 0) {
        holders[size_t(k)] = int(i);
        part.mesh = std::move(results[size_t(k)].mesh);
        part.edges = std::move(results[size_t(k)].edges);
      } else {
        part.holder = holders[size_t(k)];
      }
      part.path = finder.meshes[size_t(k)];
      part.fromMesh = true;
      part.hasBox = true;
      const Mesh& mesh = list[size_t(holders[size_t(k)])].mesh;
      part.boxMin = mesh.boxMin;
      part.boxMax = mesh.boxMax;
      ++fromMeshes;
    } else if (BoxInsteadOfMesh(part, files[i].build, k >= 0 ? finder.meshes[size_t(k)] : QString(),
                                files[i].fileName, k >= 0 ? results[size_t(k)].reason : std::string())) {
      ++boxes;
    } else {
      ++notDrawn;
    }
    if (std::fabs(part.turnedDeg) > 1e-4f) {
      const QString note = QStringLiteral("the record gives its turn as %1 degrees and no axis, so it is drawn unturned")
                               .arg(QString::number(double(part.turnedDeg), 'g', 6));
      part.why = part.why.isEmpty() ? note : part.why + QStringLiteral("; ") + note;
    }
  }
  TakeParts(std::move(list));
  const int count = int(entries.size());
  QString summary = QStringLiteral("%1: %2 part%3, %4 drawn from their meshes, %5 as a measured box, %6 not drawn")
                        .arg(name, QString::number(count), Plural(count), QString::number(fromMeshes),
                             QString::number(boxes), QString::number(notDrawn));
  if (size_t(finished) < finder.meshes.size())
    summary += QStringLiteral("; reading was stopped after %1 of %2 mesh files")
                   .arg(QString::number(finished), QString::number(finder.meshes.size()));
  if (!treeReason.isEmpty()) summary += QStringLiteral("; not read through its tree because ") + treeReason;
  reason = summary;
  drawnSummary = summary;
  return fromMeshes + boxes > 0;
}

void ViewportWidget::TakeEdgesToCome() {
  if (!edgesToCome) return;
  MeshEdges edges = edgesToCome->Take();
  edgesToCome.reset();
  // The parts may have been replaced while the edges were found.
  if (parts.size() != 1 || parts[0].path != edgesToComePath || !parts[0].edges.edges.empty()) return;
  parts[0].edges = std::move(edges);
  edgesUploadPending = true;
}

QStringList ViewportWidget::PartsNotDrawn() const {
  QStringList lines;
  for (const ViewportPart& part : parts)
    if (!part.why.isEmpty()) lines << QStringLiteral("%1: %2").arg(part.name, part.why);
  return lines;
}

void ViewportWidget::DrawBoxes() {
  std::vector<GridVertex> plain;
  std::vector<GridVertex> selected;
  for (size_t i = 0; i < parts.size(); ++i) {
    const ViewportPart& part = parts[i];
    if (!part.hasBox || part.hidden || part.layerHidden) continue;
    const Vec3 lo = part.boxMin + part.atMm;
    const Vec3 hi = part.boxMax + part.atMm;
    if (showSelectionOutline && BodyDrawnSelected(int(i)))
      for (const PieceBox& box : SelectionBoxesOf(part)) AppendBox(selected, box.lo + part.atMm, box.hi + part.atMm, Ink().selected);
    else if (!part.fromMesh)
      AppendBox(plain, lo, hi, kMissing);
    else if (showBounds)
      AppendBox(plain, lo, hi, kBounds);
  }
  DrawLineSet(plain.data(), int(plain.size()), 1, true);
  std::vector<GridVertex> outline;
  PlacementOutline(outline);
  if (!outline.empty()) DrawLineSet(outline.data(), int(outline.size()), 2, false);
  DrawLineSet(selected.data(), int(selected.size()), 2, false);
}

// Every copy is drawn from the seed's one mesh, each with its own copy of it, where
// the record places it; the record's turn has no axis and is only noted.
bool ViewportWidget::ShowPattern(const QJsonObject& record, const QString& folder, QString& reason) {
  const QJsonArray copies = record.value(QStringLiteral("copies")).toArray();
  if (copies.isEmpty()) {
    ClearParts();
    reason = QStringLiteral("Pattern has no copies.");
    drawnSummary = reason;
    return false;
  }
  const QString given = record.value(QStringLiteral("name")).toString();
  const QString name = given.isEmpty() ? QStringLiteral("pattern") : given;
  const bool circular = record.value(QStringLiteral("kind")).toString() == QLatin1String("circular");
  const QDir recordFolder(folder);
  const QString seedPath = record.value(QStringLiteral("of")).toObject().value(QStringLiteral("path")).toString();
  QString seedFile = BesideTheRecord(recordFolder, seedPath);
  if (seedFile.isEmpty()) seedFile = recordFolder.absoluteFilePath(QFileInfo(seedPath).fileName());
  const QFileInfo seedInfo(seedFile);
  const QDir seedFolder = seedInfo.absoluteDir();
  const QJsonObject build =
      ReadJsonObject(seedFolder.absoluteFilePath(seedInfo.completeBaseName() + QStringLiteral(".cadbuild.json")));
  QString meshFile = BesideTheRecord(
      seedFolder, build.value(QStringLiteral("stl")).toObject().value(QStringLiteral("path")).toString());
  if (meshFile.isEmpty()) meshFile = BesideTheRecord(seedFolder, seedInfo.completeBaseName() + QStringLiteral(".stl"));
  const Vec3 seedCentre = TripleFrom(
      record.value(QStringLiteral("seed")).toObject().value(QStringLiteral("centreOfMassMm")).toArray(), {0, 0, 0});

  Mesh seed;
  MeshEdges seedEdges;
  bool seedRead = false;
  std::string readerWhy;
  if (!meshFile.isEmpty()) {
    seedRead = LoadMeshFromSTL(QFile::encodeName(meshFile).toStdString(), seed, readerWhy) && seed.vertices.size() >= 3;
    if (seedRead) seedEdges = SmoothAndEdge(seed, 25, 1e-4f);
    else if (readerWhy.empty()) readerWhy = "it holds no triangles";
  }

  std::vector<ViewportPart> list;
  list.reserve(size_t(copies.size()));
  int drawn = 0;
  for (const QJsonValue& value : copies) {
    const QJsonObject copy = value.toObject();
    ViewportPart part;
    part.name = QStringLiteral("%1 copy %2").arg(name, QString::number(copy.value(QStringLiteral("index")).toInt(0)));
    if (copy.contains(QStringLiteral("offsetMm")))
      part.atMm = TripleFrom(copy.value(QStringLiteral("offsetMm")).toArray(), {0, 0, 0});
    else
      part.atMm = TripleFrom(copy.value(QStringLiteral("centreOfMassMm")).toArray(), seedCentre) - seedCentre;
    part.turnedDeg = float(copy.value(QStringLiteral("turnedDeg")).toDouble(0));
    if (seedRead) {
      part.path = meshFile;
      part.mesh = seed;
      part.edges = seedEdges;
      part.fromMesh = true;
      part.hasBox = true;
      part.boxMin = seed.boxMin;
      part.boxMax = seed.boxMax;
      ++drawn;
    } else if (!meshFile.isEmpty()) {
      part.why = QStringLiteral("%1 would not read as a mesh (%2), so no copy is drawn")
                     .arg(QFileInfo(meshFile).fileName(),
                          QString::fromUtf8(readerWhy.data(), qsizetype(readerWhy.size())));
    } else {
      part.why = QStringLiteral("no mesh beside %1, and a pattern is one mesh repeated, so no copy is drawn")
                     .arg(seedInfo.fileName());
    }
    if (std::fabs(part.turnedDeg) > 1e-4f) {
      const QString note =
          QStringLiteral("the record gives a turn of %1 degrees with no axis. It is drawn unturned at its measured "
                         "centre of mass")
              .arg(QString::number(double(part.turnedDeg), 'g', 6));
      part.why = part.why.isEmpty() ? note : part.why + QStringLiteral("; ") + note;
    }
    list.push_back(std::move(part));
  }
  TakeParts(std::move(list));
  const QJsonObject measured = record.value(QStringLiteral("measured")).toObject();
  const int count = int(copies.size());
  const QString summary =
      QStringLiteral("%1: %2 %3 cop%4, %5 drawn from the seed's mesh, %6 not drawn; the kernel measured the whole "
                     "as %7 solids of %8 mm³")
          .arg(name, QString::number(count), circular ? QStringLiteral("circular") : QStringLiteral("linear"),
               count == 1 ? QStringLiteral("y") : QStringLiteral("ies"), QString::number(drawn),
               QString::number(count - drawn),
               QString::number(measured.value(QStringLiteral("solids")).toInt(0)),
               QString::number(double(float(measured.value(QStringLiteral("volumeMm3")).toDouble(0))), 'g', 6));
  reason = summary;
  drawnSummary = summary;
  return drawn > 0;
}

QString RecordFileBeside(const QDir& folder, const QString& path) {
  return BesideTheRecord(folder, path);
}

void ViewportWidget::PlacementOutline(std::vector<GridVertex>& out) const {
  out.clear();
  const Placement* shown = placing ? &placement : hoverPlacementShown ? &hoverPlacement : nullptr;
  if (!shown) return;
  AppendPlacementOutline(out, shown->stood ? shown->LocalNode() : shown->Node(), Ink().selected);
  // A body stood on a face is outlined about the origin and carried to where it stands.
  if (shown->stood)
    for (GridVertex& v : out) {
      const Vec3 p = shown->StandPoint({v.x, v.y, v.z});
      v.x = p.x;
      v.y = p.y;
      v.z = p.z;
    }
}

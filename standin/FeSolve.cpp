/*
 * Writes the parts of a CalculiX deck that come from the mesh, runs ccx on a finished deck and
 * reads its answers back. A caller settles the materials from the spec, matches them to the mesh's
 * bodies, joins the text blocks into a deck with its own steps and hands it to Run. Run works in a
 * scratch folder and fills Results from the .frd (values at nodes) and the .dat (set totals and
 * element stress peaks). The two sides meet by number alone: nodes and elements are written as
 * index + 1 and read back as number - 1, so the mesh given to Run must be the one the deck was
 * written from.
 */
#include "FeSolve.h"

#include "MaterialsOwn.h"
#include "Verbs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <charconv>
#include <cmath>
#include <cstring>

namespace FeSolve {
namespace {

// A missing or non-numeric member becomes NaN and not 0, so an absent figure stays distinct from a
// typed zero. NaN fails every ordinary comparison, so test for it with std::isnan.
double FeSolveFigure(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isDouble() ? value.toDouble() : std::nan("");
}

// Walks the file as blocks: a " -4" line names one, " -1" lines carry a node each, " -3" closes
// it. Each DISP or STRESS block appends an entry to results in file order, while a later NDTEMP
// block replaces the earlier temperatures.
bool FeSolveReadFrd(const QString& path, size_t nodeCount, Results& results, QString& why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("CalculiX wrote no results: %1").arg(file.errorString());
    return false;
  }
  // Read as bytes, a line at a time in place: the results are a line a node a block.
  const QByteArray bytes = file.readAll();
  const char* at = bytes.constData();
  const char* const end = at + bytes.size();
  std::vector<std::vector<double>>* block = nullptr;
  std::vector<std::vector<double>> temperature;
  bool inTemperature = false;
  const auto starts = [](const char* line, const char* stop, const char* with) {
    const size_t length = std::strlen(with);
    return size_t(stop - line) >= length && std::memcmp(line, with, length) == 0;
  };
  while (at < end) {
    const char* stop = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
    if (!stop) stop = end;
    const char* const line = at;
    // When the last line has no newline this steps past end, which simply ends the loop.
    at = stop + 1;
    const char* last = stop;
    if (last > line && last[-1] == '\r') --last;
    if (starts(line, last, " -4")) {
      const QString name = QString::fromLatin1(line + 3, last - line - 3).trimmed().section(QLatin1Char(' '), 0, 0);
      // Cleared before the name is tested, so the rows of a block that is not wanted are skipped
      // and do not land in the block before it.
      block = nullptr;
      inTemperature = false;
      if (name == QLatin1String("DISP")) {
        // Every node starts at zero, so a node the block has no row for keeps zeros. The pointer
        // is taken after the append, since growing the outer vector may move its entries.
        results.displacement.emplace_back(nodeCount, std::vector<double>(3, 0.0));
        block = &results.displacement.back();
      } else if (name == QLatin1String("STRESS")) {
        results.stress.emplace_back(nodeCount, std::vector<double>(6, 0.0));
        block = &results.stress.back();
      } else if (name == QLatin1String("NDTEMP")) {
        temperature.assign(nodeCount, std::vector<double>(1, 0.0));
        block = &temperature;
        inTemperature = true;
      }
      continue;
    }
    if (starts(line, last, " -3")) {
      // Temperatures reach results only here, at the closing line, so a block cut off before its
      // end leaves the earlier ones in place.
      if (inTemperature) {
        results.temperature.assign(nodeCount, 0.0);
        for (size_t i = 0; i < nodeCount; ++i) results.temperature[i] = temperature[i][0];
      }
      block = nullptr;
      inTemperature = false;
      continue;
    }
    // ccx's fixed columns: " -1", the node number in ten, then values twelve wide.
    if (!block || last - line < 25 || !starts(line, last, " -1")) continue;
    bool ok = false;
    const double number = FeMesh::ToolNumber(line + 3, line + 13, &ok);
    // The number becomes an index below, so it must be whole and between 1 and nodeCount; other
    // rows are passed over.
    if (!ok || number < 1 || number > double(nodeCount) || number != std::floor(number)) continue;
    std::vector<double>& into = (*block)[size_t(number) - 1];
    size_t i = 0;
    // Split by width and not at spaces, because a negative value such as -1.23456E-02 fills all
    // twelve characters and touches its neighbour. A full stress row is 13 + 6 * 12 = 85
    // characters long; a shorter one leaves its last components at zero.
    for (const char* column = line + 13; column + 12 <= last && i < into.size(); column += 12, ++i)
      into[i] = FeMesh::ToolNumber(column, column + 12);
  }
  return true;
}

// The .dat holds the totals of the node sets and, with *EL PRINT ... S, a line for each
// integration point of every element a step: on a fine mesh tens of megabytes, so it is
// read a line at a time and only each element's largest von Mises stress is kept.
bool FeSolveReadDat(const QString& path, size_t elementCount, Results& results, QString& why) {
  // Two states steer the loop: a set name waiting for its line of totals, and peaks, the stress
  // block being filled. Each heading clears the other state, so a line of figures is never taken
  // for both.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;  // a deck that prints nothing writes no .dat
  QString set;
  std::vector<double>* peaks = nullptr;
  char buffer[512];
  qint64 lineNumber = 0;
  for (;;) {
    const qint64 length = file.readLine(buffer, sizeof buffer);
    if (length < 0) break;
    ++lineNumber;
    const char* line = buffer;
    const char* last = buffer + length;
    while (last > line && (last[-1] == '\n' || last[-1] == '\r' || last[-1] == ' ')) --last;
    while (line < last && *line == ' ') ++line;
    // Blank lines change neither state, so one standing between a heading and its figures does not
    // end the block.
    if (line == last) continue;
    // This wraps the buffer without copying it, so it holds only until the next readLine.
    const QByteArray plain = QByteArray::fromRawData(line, last - line);
    if (plain.startsWith("stresses (elem, integ.pnt.")) {
      results.elementPeak.emplace_back(elementCount, 0.0);
      peaks = &results.elementPeak.back();
      set.clear();
      continue;
    }
    if (plain.startsWith("total ") && plain.contains(" for set ")) {
      // A heading "total force (fx,fy,fz) for set FIX and time 0.1E+01" gives FIX, the key the
      // next line's totals are filed under.
      set = QString::fromLatin1(plain).section(QLatin1String(" for set "), 1).section(QLatin1Char(' '), 0, 0);
      peaks = nullptr;
      continue;
    }
    if (!set.isEmpty()) {
      const QStringList numbers = QString::fromLatin1(plain).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // A total with a single figure sits in the first place and leaves the other two at 0.
      std::array<double, 3> total{};
      for (int i = 0; i < 3 && i < numbers.size(); ++i) total[size_t(i)] = numbers[i].toDouble();
      results.totals[set].push_back(total);
      set.clear();
      continue;
    }
    if (!peaks) continue;
    // An element's number, its integration point's, then sxx, syy, szz, sxy, sxz, syz.
    double figures[8];
    int read = 0;
    bool ok = true;
    for (const char* at = line; at < last && ok;) {
      while (at < last && *at == ' ') ++at;
      if (at == last) break;
      const char* token = at;
      while (at < last && *at != ' ') ++at;
      if (read == 8) {
        ok = false;
        break;
      }
      figures[read] = FeMesh::ToolNumber(token, at, &ok);
      // A first token that is no number leaves read at 0, which ends the block below. A later one
      // is still counted, so "1 1 abc" stops with read at 3 and is refused as a broken stress
      // line.
      if (ok || read > 0) ++read;
    }
    // A line that is no number at all is another block of the .dat, which ends the
    // stresses; one that starts as a number and is not a stress line is not read as one.
    if (read == 0) {
      peaks = nullptr;
      continue;
    }
    const double element = figures[0];
    if (!ok || read != 8 || element < 1 || element > double(elementCount) || element != std::floor(element)) {
      why = QStringLiteral("CalculiX's stresses at the integration points could not be read at line %1 of its "
                           "printed results")
                .arg(lineNumber);
      return false;
    }
    const double* s = figures + 2;
    // A pull of 100 along x alone gives sqrt(0.5 * (100 * 100 + 100 * 100)) = 100.
    const double vonMises = std::sqrt(0.5 * ((s[0] - s[1]) * (s[0] - s[1]) + (s[1] - s[2]) * (s[1] - s[2]) +
                                             (s[2] - s[0]) * (s[2] - s[0])) +
                                      3 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]));
    double& peak = (*peaks)[size_t(element) - 1];
    peak = std::max(peak, vonMises);
  }
  return true;
}

// Figures that are absent are left as NaN and do not make this fail; only a name without a card
// does. The caller has to check the figures its own study needs.
bool MaterialFrom(const QJsonObject& given, Material& material, QString& why) {
  material = Material();
  material.name = given.value(QLatin1String("name")).toString();
  // Either of these two members makes the material a typed one, and its name is then only a label.
  // A name with just densityKgM3 beside it is still looked up, and takes the card's density.
  const bool typed = given.contains(QLatin1String("youngsModulusMPa")) || given.contains(QLatin1String("conductivityWmK"));
  if (!typed && !material.name.isEmpty()) {
    QJsonObject card;
    // MaterialsOwn is asked first, so its card wins when both hold one of that name.
    if (!MaterialsOwn::Show(material.name, card) && !MaterialsShelf::Show(material.name, card)) {
      why = QStringLiteral("there is no material card called %1; materials list names the cards on the shelf")
                .arg(material.name);
      return false;
    }
    const QString description = card.value(QLatin1String("description")).toString();
    material.source =
        description.isEmpty() ? QStringLiteral("the material card %1").arg(material.name) : description;
    material.youngsModulusMPa = FeSolveFigure(card, "youngsModulusMPa");
    material.poissonsRatio = FeSolveFigure(card, "poissonsRatio");
    // Cards and specs name some figures differently: yieldStrengthMPa and thermalConductivityWmK
    // on a card are yieldMPa and conductivityWmK in a spec.
    material.yieldMPa = FeSolveFigure(card, "yieldStrengthMPa");
    material.conductivityWmK = FeSolveFigure(card, "thermalConductivityWmK");
    material.densityKgM3 = FeSolveFigure(card, "densityKgM3");
    material.specificHeatJkgK = FeSolveFigure(card, "specificHeatJkgK");
    return true;
  }
  // An empty object also comes this way and gives a material whose figures are all NaN.
  material.source = QStringLiteral("typed into the study's spec, not read from a card");
  material.youngsModulusMPa = FeSolveFigure(given, "youngsModulusMPa");
  material.poissonsRatio = FeSolveFigure(given, "poissonsRatio");
  material.yieldMPa = FeSolveFigure(given, "yieldMPa");
  material.conductivityWmK = FeSolveFigure(given, "conductivityWmK");
  material.densityKgM3 = FeSolveFigure(given, "densityKgM3");
  material.specificHeatJkgK = FeSolveFigure(given, "specificHeatJkgK");
  return true;
}

}  // namespace

bool MaterialOf(const QJsonObject& spec, Material& material, QString& why) {
  QJsonObject given = spec.value(QLatin1String("material")).toObject();
  // The first entry of "materials" stands in only when "material" is empty. With neither, at(0)
  // yields an undefined value, which turns into an empty object.
  if (given.isEmpty()) given = spec.value(QLatin1String("materials")).toArray().at(0).toObject().value(QLatin1String("material")).toObject();
  return MaterialFrom(given, material, why);
}

// Keeps the spec's order, because MaterialOfEachBody answers with indexes into this list. A filled
// "material" takes precedence over "materials" and becomes a single entry without a point.
bool MaterialsOf(const QJsonObject& spec, QList<BodyMaterial>& materials, QString& why) {
  materials.clear();
  const QJsonArray bodies = spec.value(QLatin1String("materials")).toArray();
  if (spec.value(QLatin1String("material")).toObject().isEmpty() && !bodies.isEmpty()) {
    for (const QJsonValue& value : bodies) {
      BodyMaterial body;
      const QJsonObject entry = value.toObject();
      if (!MaterialFrom(entry.value(QLatin1String("material")).toObject(), body.material, why)) return false;
      const QJsonArray inside = entry.value(QLatin1String("insideMm")).toArray();
      // Anything but exactly three numbers counts as no point at all, so a half-given point is
      // never used.
      body.hasInside = inside.size() == 3 && inside.at(0).isDouble() && inside.at(1).isDouble() && inside.at(2).isDouble();
      for (int i = 0; i < 3 && body.hasInside; ++i) body.insideMm[size_t(i)] = inside.at(i).toDouble();
      materials << body;
    }
    return true;
  }
  BodyMaterial whole;
  if (!MaterialFrom(spec.value(QLatin1String("material")).toObject(), whole.material, why)) return false;
  materials << whole;
  return true;
}

// Fills taken with one index into materials for each body; -1 marks a body not yet matched. On
// false some entries may still be -1, so taken must not be used then.
bool MaterialOfEachBody(const FeMesh::Mesh& mesh, const QList<BodyMaterial>& materials, std::vector<int>& taken,
                        QString& why) {
  taken.assign(size_t(mesh.bodies), -1);
  if (materials.size() == 1 && !materials.first().hasInside) {
    taken.assign(size_t(mesh.bodies), 0);
    return true;
  }
  for (qsizetype m = 0; m < materials.size(); ++m) {
    if (!materials[m].hasInside) continue;
    // BodyAt falls back to the nearest element, so a point outside all bodies still picks one.
    int& body = taken[size_t(FeMesh::BodyAt(mesh, materials[m].insideMm))];
    // When two points fall in the same body, the earlier material keeps it.
    if (body < 0) body = int(m);
  }
  for (size_t b = 0; b < taken.size(); ++b) {
    if (taken[b] >= 0) continue;
    // A part the study names by one body is that body all through.
    if (mesh.bodies == 1 && !materials.isEmpty()) {
      taken[b] = 0;
      continue;
    }
    // Bodies count from 0 here but from 1 in the sentence, so body 0 is called Solid1.
    why = QStringLiteral("no material of the study has its point inside Solid%1, so that body has no material to be "
                         "solved with")
              .arg(b + 1);
    return false;
  }
  return true;
}

QString MeshBlock(const FeMesh::Mesh& mesh) {
  // Written as bytes: a text stream's formatting of each figure cost more than the rest
  // of the deck.
  QByteArray deck;
  deck.reserve(qsizetype(mesh.nodes.size() * 64 + mesh.elements.size() * 80 + 128));
  const auto whole = [&deck](size_t value) {
    // A 64-bit count has at most 20 digits, so the conversion cannot run out of room.
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    deck.append(digits, written.ptr - digits);
  };
  deck.append("*NODE\n");
  for (size_t i = 0; i < mesh.nodes.size(); ++i) {
    whole(i + 1);
    for (double c : mesh.nodes[i]) {
      deck.append(", ");
      FeMesh::AppendDeckNumber(deck, c);
    }
    deck.append('\n');
  }
  // An element has ten slots whatever the order, but only the first four are corners, so a
  // first-order mesh must stop there.
  const int count = mesh.order == 2 ? 10 : 4;
  deck.append(mesh.order == 2 ? "*ELEMENT, TYPE=C3D10, ELSET=EALL\n" : "*ELEMENT, TYPE=C3D4, ELSET=EALL\n");
  for (size_t e = 0; e < mesh.elements.size(); ++e) {
    whole(e + 1);
    for (int i = 0; i < count; ++i) {
      deck.append(", ");
      whole(size_t(mesh.elements[e][size_t(i)] + 1));
    }
    deck.append('\n');
  }
  return QString::fromLatin1(deck);
}

// Takes node indexes and writes deck numbers, ten to a line, with no comma after the last. Twelve
// nodes give a line of ten and a line of two.
QString NodeSet(const QString& name, const std::vector<int>& nodes) {
  QString deck = QStringLiteral("*NSET, NSET=%1\n").arg(name);
  for (size_t i = 0; i < nodes.size(); ++i) {
    deck += QString::number(nodes[i] + 1);
    deck += (i % 10 == 9 || i + 1 == nodes.size()) ? QLatin1String("\n") : QLatin1String(", ");
  }
  return deck;
}

QString BodySet(const QString& name, const FeMesh::Mesh& mesh, int body) {
  QString deck = QStringLiteral("*ELSET, ELSET=%1\n").arg(name);
  int written = 0;
  for (size_t e = 0; e < mesh.elements.size(); ++e) {
    if (mesh.bodyOf[e] != body) continue;
    // The separator goes before each number but the first, as it is not known ahead which element
    // is the body's last. The eleventh number therefore starts a new line.
    if (written > 0) deck += written % 10 == 0 ? QLatin1String("\n") : QLatin1String(", ");
    deck += QString::number(e + 1);
    ++written;
  }
  return deck + QLatin1String("\n");
}

// Needs six components with the normal stresses first. The three shears enter alike, so their
// order does not matter: a shear of 10 alone gives sqrt(3 * 100), about 17.3.
double VonMises(const std::vector<double>& s) {
  const double a = s[0], b = s[1], c = s[2];
  return std::sqrt(0.5 * ((a - b) * (a - b) + (b - c) * (b - c) + (c - a) * (c - a)) +
                   3 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]));
}

// Blocks until ccx has ended or timed out. Results are cleared first, so an earlier solve never
// shows through, but a failure while reading can leave them partly filled.
bool Run(const FeMesh::Mesh& mesh, const QString& deck, Results& results, QString& why) {
  results = Results();
  const QString ccx = QStandardPaths::findExecutable(QStringLiteral("ccx"));
  if (ccx.isEmpty()) {
    why = FeMesh::MissingTools();
    return false;
  }
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    why = QStringLiteral("no scratch folder for the solve: %1").arg(scratch.errorString());
    return false;
  }
  QFile input(scratch.filePath(QStringLiteral("study.inp")));
  const QByteArray bytes = deck.toUtf8();
  // A buffered write may fail only when it is flushed, so a full disk shows here and not as a
  // cut-off deck in the solver.
  if (!input.open(QIODevice::WriteOnly) || input.write(bytes) != bytes.size() || !input.flush()) {
    why = QStringLiteral("the solver's deck could not be written: %1").arg(input.errorString());
    return false;
  }
  input.close();
  FeMesh::KeepScratchFile(input.fileName());
  // Declared after scratch and so destroyed before it: on a timeout the destructor ends ccx before
  // its folder is removed.
  QProcess process;
  process.setWorkingDirectory(scratch.path());
  process.setProcessChannelMode(QProcess::MergedChannels);
  // One thread: the machine's other work keeps its processors, and the answer is the
  // same on every run.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("OMP_NUM_THREADS"), QStringLiteral("1"));
  environment.insert(QStringLiteral("CCX_NPROC_EQUATION_SOLVER"), QStringLiteral("1"));
  process.setProcessEnvironment(environment);
  Verbs::EndWithThisRun(process);
  QElapsedTimer clock;
  clock.start();
  // ccx takes the job name without .inp and names its output after it, hence study.frd and
  // study.dat in the working directory.
  process.start(ccx, {QStringLiteral("-i"), QStringLiteral("study")});
  if (!process.waitForStarted(30000) || !process.waitForFinished(60 * 60 * 1000)) {
    why = QStringLiteral("CalculiX did not run: %1").arg(process.errorString());
    return false;
  }
  results.seconds = double(clock.nsecsElapsed()) / 1e9;
  const QString said = QString::fromUtf8(process.readAll());
  FeMesh::NoteCalculixSaid(said);
  // A line with *ERROR fails the run even when the exit code is 0, and the first such line becomes
  // the reason.
  const QStringList errors = said.split(QLatin1Char('\n')).filter(QStringLiteral("*ERROR"));
  if (!errors.isEmpty() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    why = QStringLiteral("CalculiX stopped: %1")
              .arg(errors.isEmpty() ? QStringLiteral("it ended with %1").arg(process.exitCode())
                                    : errors.first().trimmed());
    return false;
  }
  if (!FeSolveReadFrd(scratch.filePath(QStringLiteral("study.frd")), mesh.nodes.size(), results, why)) return false;
  return FeSolveReadDat(scratch.filePath(QStringLiteral("study.dat")), mesh.elements.size(), results, why);
}

}  // namespace FeSolve

// The stand-in program's side of the modelling: each call goes to the Open CASCADE
// module beside the program, loaded at the first call. Without the module (a build on
// a machine without Open CASCADE, or a module that does not load) every modelling call
// refuses with the sentence that says what to install, and nothing is measured.

#include "OcctTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The module is looked for in the folder of the running program, not in the working directory, so
// the answer does not depend on where the program was started. The path is only put together here;
// whether a file is there is for the callers to ask.
QString OcctModulePath() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KESK_OCCT_MODULE));
}

// Why a module that is there could not be used. Occt() writes it through the reference and
// OcctRefusal() reads it later. It stays empty when there is no module file at all, and that
// emptiness is what selects the install sentence.
QString& OcctLoadRefusal() {
  static QString why;
  return why;
}

QString OcctInstallSentence() {
  return QStringLiteral("Open CASCADE not found. Unavailable: kesk build and the part verbs. Install "
                        "libocct-modeling-algorithms-dev and libocct-data-exchange-dev (./dev start installs them) "
                        "and build again");
}

// A module file that does not load gives its own reason, so nobody is told to install what is
// already there; with no module file the install sentence is given.
QString OcctRefusal() {
  return OcctLoadRefusal().isEmpty() ? OcctInstallSentence() : OcctLoadRefusal();
}

// A spec whose "solid" is absent or an empty object asks nothing of the kernel, so it succeeds
// with an empty model. The model is reset first, so a refused build does not leave the shape of an
// earlier one behind.
bool OcctMissingBuild(const QJsonObject& spec, const QDir&, OcctPart::Model& model, QString& why) {
  model = OcctPart::Model();
  if (spec.value(QLatin1String("solid")).toObject().isEmpty()) return true;
  why = OcctRefusal();
  return false;
}

// The entries are matched by position, so their order has to follow the members of OcctTable. The
// face count and the edge count look alike to the compiler: swapping two such entries would still
// build.
const OcctTable kOcctMissing{
    [] { return QString(); },
    &OcctMissingBuild,
    [](const OcctPart::Model&) { return QJsonObject{{"solids", 0}, {"closed", false}}; },
    [](const OcctPart::Model&, std::array<double, 3>& lowMm, std::array<double, 3>& sizeMm) {
      // The outputs are set although nothing is measured, so a caller that reads them finds zeros
      // and not what its variables held before.
      lowMm = {0, 0, 0};
      sizeMm = {0, 0, 0};
    },
    [](const OcctPart::Model&, double, double& kg, std::array<std::array<double, 3>, 3>& kgMm2) {
      kg = 0;
      kgMm2 = {};
    },
    [](const OcctPart::Model&) { return 0; },
    [](const OcctPart::Model&) { return 0; },
    [](const OcctPart::Model&) { return QJsonArray(); },
    [](const OcctPart::Model&, const QString&, int, const QString&, int, std::array<double, 3>&,
       std::array<double, 3>&, double&) { return false; },
    [](const OcctPart::Model&, QJsonArray& byFace, int& triangles) {
      byFace = QJsonArray();
      triangles = 0;
      // An STL of no triangles is still a whole file: 80 bytes of header and a 4-byte count of 0,
      // the same 84 bytes Stl gives for an empty model.
      return QByteArray(84, '\0');
    },
    [](const OcctPart::Model&, const std::array<double, 3>&, const std::array<double, 3>&,
       OcctPart::Section& section, QString& why) {
      section = OcctPart::Section();
      why = OcctRefusal();
      return false;
    },
    [](const OcctPart::Model&, const QString&, QString& why) {
      why = OcctRefusal();
      return false;
    },
    [](const OcctPart::Model&, const QString&, const QString&, QString& why) {
      why = OcctRefusal();
      return false;
    },
    [](const OcctPart::Model&, const OcctPart::PathAsk&, OcctPart::PathLevel& level, QString& why) {
      level = OcctPart::PathLevel();
      why = OcctRefusal();
      return false;
    },
    // The drawing views.
    [](const OcctPart::Model&, const std::array<double, 3>&, const std::array<double, 3>&,
       OcctPart::Projection& projection, QString& why) {
      projection = OcctPart::Projection();
      why = OcctRefusal();
      return false;
    },
    // The holes a drill makes, and the tessellation each corner once.
    [](const OcctPart::Model&, QList<OcctPart::Hole>& holes, QString& why) {
      holes.clear();
      why = OcctRefusal();
      return false;
    },
    [](const OcctPart::Model&, QList<std::array<double, 3>>& nodes, QList<std::array<int, 3>>& triangles) {
      nodes.clear();
      triangles.clear();
    },
};

// The module stays loaded for the life of the program: models it made hold its code.
const OcctTable& Occt() {
  // The initializer of a local static runs once, at the first call, and its outcome is kept. A
  // failed load is therefore not tried again: a module put in place later is found at the next
  // start of the program.
  static const OcctTable* table = [] {
    // RTLD_NOW resolves the module's functions at the load, so one that is lacking shows here as a
    // refusal and not in the middle of a modelling call. RTLD_LOCAL keeps the module's names to
    // itself, as both sides define functions such as OcctPart::Measured.
    void* module = dlopen(OcctModulePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      if (QFileInfo::exists(OcctModulePath()))
        OcctLoadRefusal() = QStringLiteral("%1 did not load: %2")
                                .arg(QStringLiteral(KESK_OCCT_MODULE), QString::fromLocal8Bit(dlerror()));
      return &kOcctMissing;
    }
    using Entry = const OcctTable* (*)();
    // The entry is looked up by its plain name, so the module has to export it unmangled, and with
    // exactly the signature of Entry: the cast checks nothing.
    auto entry = reinterpret_cast<Entry>(dlsym(module, "KeskOcctTable"));
    if (!entry) {
      OcctLoadRefusal() = QStringLiteral("%1 has no modelling table").arg(QStringLiteral(KESK_OCCT_MODULE));
      return &kOcctMissing;
    }
    return entry();
  }();
  return *table;
}

}  // namespace

namespace OcctPart {

// Said without loading the module: the doctor asks at nearly every start of the window,
// and the build that made the module beside the program knows its kernel's version.
QString KernelVersion() {
#ifdef KESK_OCCT_VERSION
  // Only the presence of the file is tested. A module that is there but does not load still gives
  // a version here, and its refusal comes with the first modelling call.
  if (QFileInfo::exists(OcctModulePath())) return QStringLiteral("Open CASCADE " KESK_OCCT_VERSION);
#endif
  return QString();
}

QString ModulePath() { return OcctModulePath(); }

// Empty without a module. Otherwise it is the kernel library named at build time, with symbolic
// links resolved, when that is a file on this machine, and else the module itself.
QString KernelLibraryPath() {
#ifdef KESK_OCCT_LIBRARY
  if (!KernelVersion().isEmpty() && QFileInfo(QStringLiteral(KESK_OCCT_LIBRARY)).isFile())
    return QFileInfo(QStringLiteral(KESK_OCCT_LIBRARY)).canonicalFilePath();
#endif
  return KernelVersion().isEmpty() ? QString() : OcctModulePath();
}

QString MissingSentence() {
  return KernelVersion().isEmpty() ? OcctInstallSentence() : QString();
}

// This and the calls below only pass their arguments to the table Occt() chose; whichever comes
// first loads the module.
bool Build(const QJsonObject& spec, const QDir& folder, Model& model, QString& why) {
  return Occt().build(spec, folder, model, why);
}
QJsonObject Measured(const Model& model) { return Occt().measured(model); }
void Bounds(const Model& model, std::array<double, 3>& lowMm, std::array<double, 3>& sizeMm) {
  Occt().bounds(model, lowMm, sizeMm);
}
void Mass(const Model& model, double densityKgM3, double& kg, std::array<std::array<double, 3>, 3>& kgMm2) {
  Occt().mass(model, densityKgM3, kg, kgMm2);
}
int FaceCount(const Model& model) { return Occt().faceCount(model); }
int EdgeCount(const Model& model) { return Occt().edgeCount(model); }
QJsonArray Listed(const Model& model) { return Occt().listed(model); }
bool Distance(const Model& model, const QString& kindA, int indexA, const QString& kindB, int indexB,
              std::array<double, 3>& nearA, std::array<double, 3>& nearB, double& mm) {
  return Occt().distance(model, kindA, indexA, kindB, indexB, nearA, nearB, mm);
}
QByteArray Stl(const Model& model, QJsonArray& byFace, int& triangles) {
  return Occt().stl(model, byFace, triangles);
}
bool Cut(const Model& model, const std::array<double, 3>& atMm, const std::array<double, 3>& normal,
         Section& section, QString& why) {
  return Occt().cut(model, atMm, normal, section, why);
}
bool WriteStep(const Model& model, const QString& path, QString& why) {
  return Occt().writeStep(model, path, why);
}
bool WriteAs(const Model& model, const QString& format, const QString& path, QString& why) {
  return Occt().writeAs(model, format, path, why);
}
bool Paths(const Model& model, const PathAsk& ask, PathLevel& level, QString& why) {
  return Occt().paths(model, ask, level, why);
}

// The drawing views.
bool Project(const Model& model, const std::array<double, 3>& direction, const std::array<double, 3>& xDirection,
             Projection& projection, QString& why) {
  return Occt().project(model, direction, xDirection, projection, why);
}

// The holes a drill makes, and the tessellation each corner once.
bool Holes(const Model& model, QList<Hole>& holes, QString& why) { return Occt().holes(model, holes, why); }
void Mesh(const Model& model, QList<std::array<double, 3>>& nodes, QList<std::array<int, 3>>& triangles) {
  Occt().mesh(model, nodes, triangles);
}

}  // namespace OcctPart

// The stand-in built without Open CASCADE: every modelling call refuses with the
// sentence that says what to install, and nothing is measured.

#include "OcctPart.h"

namespace OcctPart {

// Build below never puts a shape in a model, so this type has nothing to carry; the definition
// just makes it complete.
struct Model::Held {};

QString KernelVersion() {
  return QString();
}

QString MissingSentence() {
  return QStringLiteral("Open CASCADE not found. Unavailable: kesk build and the part verbs. Install "
                        "libocct-modeling-algorithms-dev and libocct-data-exchange-dev (./dev start installs them) "
                        "and build again");
}

// A spec whose "solid" is absent, empty or not an object counts as built and leaves an empty
// model, as the kernel's Build also answers. A spec that does ask for a solid is refused with the
// install sentence.
bool Build(const QJsonObject& spec, const QDir&, Model& model, QString& why) {
  model = Model();
  if (spec.value(QLatin1String("solid")).toObject().isEmpty()) return true;
  why = MissingSentence();
  return false;
}

QJsonObject Measured(const Model&) {
  return QJsonObject{{"solids", 0}, {"closed", false}};
}

void Bounds(const Model&, std::array<double, 3>& lowMm, std::array<double, 3>& sizeMm) {
  lowMm = {0, 0, 0};
  sizeMm = {0, 0, 0};
}

void Mass(const Model&, double, double& kg, std::array<std::array<double, 3>, 3>& kgMm2) {
  kg = 0;
  kgMm2 = {};
}

int FaceCount(const Model&) {
  return 0;
}

int EdgeCount(const Model&) {
  return 0;
}

QJsonArray Listed(const Model&) {
  return QJsonArray();
}

// The two points and the distance are left untouched, so a caller may read them after true alone.
bool Distance(const Model&, const QString&, int, const QString&, int, std::array<double, 3>&, std::array<double, 3>&,
              double&) {
  return false;
}

// The 84 zero bytes are a whole binary STL file without triangles: the format's 80-byte header,
// then a 4-byte triangle count of 0.
QByteArray Stl(const Model&, QJsonArray& byFace, int& triangles) {
  byFace = QJsonArray();
  triangles = 0;
  return QByteArray(84, '\0');
}

bool Cut(const Model&, const std::array<double, 3>&, const std::array<double, 3>&, Section& section, QString& why) {
  section = Section();
  why = MissingSentence();
  return false;
}

bool WriteAs(const Model&, const QString&, const QString&, QString& why) {
  why = MissingSentence();
  return false;
}

bool WriteStep(const Model&, const QString&, QString& why) {
  why = MissingSentence();
  return false;
}

}  // namespace OcctPart

// The module's entry point: the modelling functions it was built with.

#include "OcctTable.h"

extern "C" __attribute__((visibility("default"))) const OcctTable* KeskOcctTable() {
  static const OcctTable table{&OcctPart::KernelVersion, &OcctPart::Build,     &OcctPart::Measured,
                               &OcctPart::Bounds,        &OcctPart::Mass,      &OcctPart::FaceCount,
                               &OcctPart::EdgeCount,     &OcctPart::Listed,    &OcctPart::Distance,
                               &OcctPart::Stl,           &OcctPart::Cut,       &OcctPart::WriteStep,
                               &OcctPart::WriteAs,
                               &OcctPart::Paths,
                               // The drawing views.
                               &OcctPart::Project,
                               // The holes a drill makes, and the tessellation each corner once.
                               &OcctPart::Holes,         &OcctPart::Mesh};
  return &table;
}

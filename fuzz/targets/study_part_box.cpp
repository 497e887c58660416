// The measured box and the six sides of a part from any "cad import" answer, as the
// study panels read it, the words each side gets in a face chooser, and the box as the
// measured line shows it.

#include "FuzzTarget.h"
#include "records/PartSides.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>

#include <cmath>

namespace {

// The measured line is a label, and a label needs an application; one offscreen
// application serves every input.
void PartBoxFuzzApplication() {
  static QApplication* application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "study_part_box";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)application;
}

}  // namespace

KESK_FUZZ_TARGET(study_part_box) {
  PartBoxFuzzApplication();
  const QJsonObject answer =
      QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
          .object();
  MeasuredBox box;
  if (ReadMeasuredBox(answer, box)) {
    for (int i = 0; i < 3; ++i) KESK_FUZZ_EXPECT(std::isfinite(box.sizeMm[size_t(i)]) && std::isfinite(box.atMm[size_t(i)]));
    QLabel line;
    ShowMeasuredBox(&line, box);
    KESK_FUZZ_EXPECT(line.text().contains(QLatin1String(" solid")));
    KESK_FUZZ_EXPECT(line.toolTip().contains(QLatin1String("near corner at ")));
  } else {
    KESK_FUZZ_EXPECT(box.solids == 0 && box.faces == 0 && box.engine.isEmpty());
  }
  bool named = true;
  QList<QString> faces[6];
  double at[6];
  ReadSides(answer, named, faces, at);
  KESK_FUZZ_EXPECT(named == answer.value(QLatin1String("sides")).isArray());
  for (int side = 0; side < 6; ++side) {
    KESK_FUZZ_EXPECT(std::isfinite(at[side]));
    KESK_FUZZ_EXPECT(named || faces[side].isEmpty());
    KESK_FUZZ_EXPECT(SideText(side, named, faces[side], at[side]).startsWith(QLatin1String("the ")));
    KESK_FUZZ_EXPECT(!SideWhy(named).isEmpty());
  }
}

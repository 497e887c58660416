// `cad export SRC --to FMT --out OUT --force [--view V]`: a part spec or a STEP file is
// written as STEP, IGES, BREP, STL or OBJ from the solid Open CASCADE builds of it; a 3MF
// or a DXF view (and every format with KESK_STANDIN_MODEL "boxes") is written as a short
// text that names the source, the format and the view. It answers {} as the real verb
// does once OUT is written. It refuses what
// the real verb refuses: a missing source, an unknown format, a view for anything but
// DXF, and an existing OUT without --force.
#include "OcctPart.h"
#include "PartBoxes.h"
#include "Verbs.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QStringList kExportFormats{QStringLiteral("step"), QStringLiteral("iges"), QStringLiteral("brep"),
                                 QStringLiteral("stl"),  QStringLiteral("3mf"),  QStringLiteral("obj"),
                                 QStringLiteral("dxf")};
const QStringList kViews{QStringLiteral("top"),    QStringLiteral("front"), QStringLiteral("right"),
                         QStringLiteral("bottom"), QStringLiteral("back"),  QStringLiteral("left")};

int Export(const QStringList& args) {
  const QStringList operands = Verbs::Operands(args, 2);
  QString source;
  QString format;
  QString out;
  QString view;
  bool force = false;
  for (int i = 0; i < operands.size(); ++i) {
    const QString& word = operands[i];
    const bool valued = word == QLatin1String("--to") || word == QLatin1String("--out") || word == QLatin1String("--view");
    if (valued && i + 1 >= operands.size()) {
      Verbs::Say(QStringLiteral("cad export: %1 needs a value").arg(word));
      return 2;
    }
    if (word == QLatin1String("--to")) {
      format = operands[++i];
    } else if (word == QLatin1String("--out")) {
      out = operands[++i];
    } else if (word == QLatin1String("--view")) {
      view = operands[++i];
    } else if (word == QLatin1String("--force")) {
      force = true;
    } else if (source.isEmpty() && !word.startsWith(QLatin1Char('-'))) {
      source = word;
    } else {
      Verbs::Say(QStringLiteral("cad export does not know %1").arg(word));
      return 2;
    }
  }
  if (source.isEmpty() || format.isEmpty() || out.isEmpty()) {
    Verbs::Say(QStringLiteral("cad export needs a source, --to FORMAT and --out FILE"));
    return 2;
  }
  if (!kExportFormats.contains(format)) {
    Verbs::Say(QStringLiteral("cad export cannot write %1. It writes %2.").arg(format, kExportFormats.join(QStringLiteral(", "))));
    return 2;
  }
  if (!view.isEmpty() && (format != QLatin1String("dxf") || !kViews.contains(view))) {
    Verbs::Say(QStringLiteral("cad export takes --view only for dxf, one of %1").arg(kViews.join(QStringLiteral(", "))));
    return 2;
  }
  if (!QFileInfo(source).isFile()) {
    Verbs::Say(QStringLiteral("cad export cannot open %1: there is no such file").arg(source));
    return 2;
  }
  if (QFileInfo::exists(out) && !force) {
    Verbs::Say(QStringLiteral("cad export will not write over %1 without --force").arg(out));
    return 2;
  }
  // A solid's formats are written from the part itself: a part spec built, or a STEP file read.
  static const QStringList kSolidFormats{QStringLiteral("step"), QStringLiteral("iges"), QStringLiteral("brep"),
                                         QStringLiteral("stl"), QStringLiteral("obj")};
  if (kSolidFormats.contains(format) && !PartBoxes::On()) {
    const QFileInfo from(source);
    const QString suffix = from.suffix().toLower();
    QJsonObject spec;
    if (suffix == QLatin1String("json")) {
      QFile read(source);
      spec = read.open(QIODevice::ReadOnly) && from.size() <= (4 << 20) ? QJsonDocument::fromJson(read.readAll()).object()
                                                                         : QJsonObject();
    } else if (suffix == QLatin1String("step") || suffix == QLatin1String("stp")) {
      spec = QJsonObject{{"solid", QJsonObject{{"kind", "step"}, {"file", from.fileName()}}}};
    }
    OcctPart::Model model;
    QString why;
    if (spec.isEmpty() || !OcctPart::Build(spec, QDir(from.absolutePath()), model, why) || model.IsNull()) {
      Verbs::Say(QStringLiteral("cad export finds no solid in %1%2").arg(source, why.isEmpty() ? QString() : ": " + why));
      return 2;
    }
    if (!OcctPart::WriteAs(model, format, out, why)) {
      Verbs::Say(QStringLiteral("cad export cannot write %1: %2").arg(out, why));
      return 2;
    }
    if (Verbs::WantsJson(args))
      Verbs::PrintJson(QJsonObject{});
    else
      Verbs::Say(QStringLiteral("wrote %1").arg(out));
    return 0;
  }
  QSaveFile file(out);
  const QString text = QStringLiteral("stand-in export of %1 as %2%3\n")
                           .arg(QFileInfo(source).fileName(), format,
                                view.isEmpty() ? QString() : QStringLiteral(", view %1").arg(view));
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
    Verbs::Say(QStringLiteral("cad export cannot write %1: %2").arg(out, file.errorString()));
    return 2;
  }
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(QJsonObject{});
  else
    Verbs::Say(QStringLiteral("wrote %1").arg(out));
  return 0;
}

const Verbs::Registration exportVerb({"cad", "export"}, Export);

}  // namespace

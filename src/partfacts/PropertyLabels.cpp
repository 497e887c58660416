/*
 * Turns field names, lengths, times and placements into the text of label and value rows, and a
 * typed figure back into the number a spec takes. The label functions look a key up in a constant
 * table or through FieldLabel; for a list element the index is split off first and put back as a
 * mark. Whether a field is a length or an angle is told from the ending of its name alone.
 * PlacementPropertyRows is the one function that reads files, first the assembly spec and then the
 * part spec it leads to, and an unreadable file becomes a row of text, not an error.
 */
#include "partfacts/PropertyLabels.h"

#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/FiguresTyped.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "partfacts/FieldLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

// The JSON object of a file, or an empty object. Only a regular file of bounded size
// is read, without blocking, so a spec that names a FIFO or a huge file never hangs
// a panel refresh.
QJsonObject ReadObject(const QString& path) {
  QJsonObject object;
  QString why;
  // The result and the reason are both dropped: callers look up a key in the object and treat an
  // unreadable file like one that lacks the key.
  Sidecar::OpenObject(path, object, why);
  return object;
}

// Index 1 gives "Y", index 3 gives "4": past the three axes the mark counts from one. The index
// must not be negative; the digits-only pattern in PropertyRowLabel sees to that.
QString Mark(qint64 index) {
  static const char* const axes[] = {"X", "Y", "Z"};
  return index < 3 ? QLatin1String(axes[index]) : QString::number(index + 1);
}

}  // namespace

QString PropertyRowLabel(const QString& kind, const QString& field) {
  static const QRegularExpression element(QStringLiteral("^(\\w+)\\[(\\d+)\\]$"));
  const QRegularExpressionMatch match = element.match(field);
  // A plain field such as "radiusMm" has no index and goes straight to the table.
  if (!match.hasMatch()) return FieldLabel(kind, field);
  const QString name = match.captured(1);
  bool ok = false;
  int index = match.captured(2).toInt(&ok, 10);
  if (!ok) index = 0;  // too large for 32 bits

  // Only the three axes have wordings of their own; sizeMm[3] falls through to the general form
  // below and gets the mark 4.
  if (name == QLatin1String("sizeMm") && index <= 2) {
    static const char* const sizes[] = {"Width (X), mm", "Depth (Y), mm", "Height (Z), mm"};
    return QLatin1String(sizes[index]);
  }
  if (name == QLatin1String("offsetMm") && index <= 1) return index == 0 ? QStringLiteral("X Offset")
                                                                          : QStringLiteral("Y Offset");
  const QString label = FieldLabel(kind, name);
  const QString mark = Mark(index);
  // The mark goes before the unit: "Position, mm" gives "Position Y, mm".
  const qsizetype unitAt = label.lastIndexOf(QLatin1String(", "));
  if (unitAt < 0) return QStringLiteral("%1 %2").arg(label, mark);
  // For "Position, mm" and index 4, left(8) is "Position", the mark is "5" and the rest is ", mm",
  // which gives "Position 5, mm". The three texts go in with one arg call, so a "%" in a label is
  // not taken for a placeholder.
  return QStringLiteral("%1 %2%3").arg(label.left(unitAt), mark, label.mid(unitAt));
}

bool PropertyIsLength(const QString& field) {
  // The last dotted part is taken first, then the index is cut: "solid.a.sizeMm[2]" gives
  // "sizeMm[2]", then "sizeMm". PropertyTypedValue reduces its field in the same way, and the two
  // must stay alike.
  const QString name = field.section(QLatin1Char('.'), -1).section(QLatin1Char('['), 0, 0);
  return name.endsWith(QLatin1String("Mm"));
}

QString PropertyLengthLabel(const QString& label) {
  return FigureBox::Caption(label);
}

QString PropertyShownLength(double mm) {
  const QString shown = FigureTyped(mm, QStringLiteral("mm"));
  const QString unit = u' ' + Figures::UnitWord(QStringLiteral("mm"));
  // The row's label already carries the unit, so a trailing unit is cut off together with its
  // space; a text that does not end so is shown whole.
  return shown.endsWith(unit) ? shown.chopped(unit.size()) : shown;
}

bool PropertyTypedValue(const QString& field, const QString& typed, int system, QString& value, QString& why) {
  // Each early return of true below relies on this: the typed text is already the answer. After a
  // refusal value still holds the typed text, and only the false result tells the caller not to
  // use it.
  value = typed;
  const QString name = field.section(QLatin1Char('.'), -1).section(QLatin1Char('['), 0, 0);
  const QString unit = name.endsWith(QLatin1String("Mm"))    ? QStringLiteral("mm")
                       : name.endsWith(QLatin1String("Deg")) ? QStringLiteral("deg")
                                                             : QString();
  if (unit.isEmpty()) return true;
  Figures::TypedFigure split;
  if (!Figures::SplitTyped(typed, split)) return true;
  // "2*5" or "10/4" is arithmetic the engine works out; a unit begins with a letter, a
  // degree sign or the inch mark.
  static const QRegularExpression unitLike(QStringLiteral("^[A-Za-z\u00B5\u03BC\u00B0\u00BA\"]"));
  // An empty unit passes on to the reader, which takes the number in the unit of the row. The
  // pattern lists both the micro sign and the Greek mu, and both the degree sign and the ordinal
  // mark, because the pairs look alike when typed.
  if (!split.unit.isEmpty() && !unitLike.match(split.unit).hasMatch()) return true;
  double read = 0;
  if (!Figures::ReadTyped(typed, unit, static_cast<Figures::System>(system), read, why)) return false;
  // To the twelve digits a length the engine read is written with.
  value = QString::number(read, 'g', 12);
  return true;
}

QString TechnicalLabel(const QString& key) {
  static const QHash<QString, QString> labels{
      {"engine", "Engine"},
      {"spec sha256", "Spec digest"},
      {"sha256", "Digest"},
      {"mesh sha256", "Mesh digest"},
      {"mesh bytes", "Mesh size, bytes"},
      {"step", "STEP file"},
      {"mesh", "Mesh file"},
      {"parts drawn", "Parts drawn"},
      {"triangles", "Triangles"},
      {"viewport", "Viewport"},
      {"grid", "Grid"},
      {"basis", "Measured on"},
      {"nodes", "Features"},
      {"deviation", "Mesh tolerance"},
      {"load", "Load time"},
      {"tessellate", "Mesh time"},
      {"name subshapes", "Naming time"},
      {"session ready", "Session start"},
      {"named", "Named faces and edges"},
  };
  return labels.value(key, key);
}

QString SpanSaid(double ms) {
  if (!std::isfinite(ms) || ms < 0) return RecordFields::kNone;
  // The engines count whole milliseconds, so a zero is a time too short to count.
  if (ms < 1) return QStringLiteral("under 1 ms");
  // The rounded value is tested, so 999.6 does not become "1000 ms" but goes on to "1.0 s".
  if (std::lround(ms) < 1000) return QStringLiteral("%1 ms").arg(std::lround(ms));
  // From 59950 on, one decimal would round to "60.0 s". Such a time goes to the minutes form,
  // where 59950 rounds to 60 seconds and reads "1 min 00 s".
  if (ms < 59950) return QStringLiteral("%1 s").arg(QString::number(ms / 1000, 'f', 1));
  const long long seconds = std::llround(ms / 1000);
  // The seconds are padded to two digits: 125000 ms is 125 s, said as "2 min 05 s".
  return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString MeasuredLabel(const QString& name) {
  static const QHash<QString, QString> labels{
      {"name", "Name"},
      {"solids", "Solids"},
      {"size", "Overall size"},
      {"volume", "Volume"},
      {"area", "Surface area"},
      {"centre of mass", "Centre of mass"},
      {"faces", "Faces"},
      {"edges", "Edges"},
      {"history", "Step"},
      {"mass", "Mass"},
  };
  return labels.value(name, name);
}

QList<QString> PlacementPropertyRows(const QList<QString>& rows, const QString& folder,
                                     const QString& assemblySpec, const QString& partName, bool isSubAssembly) {
  // Each added row is a label and a value parted by a tab. One of three material cases applies,
  // and the mass and editing rows follow in every case.
  QList<QString> out = rows;
  if (isSubAssembly) {
    out.append(QStringLiteral("Material\teach part carries its own"));
  } else if (!folder.isEmpty() && !assemblySpec.isEmpty()) {
    const QString assemblyPath = QDir(folder).absoluteFilePath(assemblySpec);
    const QString assemblyName = QFileInfo(assemblyPath).fileName();
    // An assembly spec that cannot be read gives an empty list here, so the part is then reported
    // as not placed by it.
    const QJsonArray parts = ReadObject(assemblyPath).value(QLatin1String("parts")).toArray();
    QJsonObject entry;
    bool placed = false;
    for (const QJsonValue& part : parts) {
      const QJsonObject object = part.toObject();
      // The last entry of a repeated name is the one that holds.
      if (object.value(QLatin1String("name")).toString() == partName) {
        entry = object;
        placed = true;
      }
    }
    if (!placed) {
      out.append(QStringLiteral("Material\tnot known: %1 does not place %2").arg(assemblyName, partName));
    } else {
      QString partSpec = entry.value(QLatin1String("part")).toString();
      // Without a "part" the spec is looked for beside the STEP file under the same name:
      // "arm.step" gives "arm.json". A step name without a dot is used as it stands.
      if (partSpec.isEmpty()) {
        const QString step = entry.value(QLatin1String("step")).toString();
        const qsizetype dot = step.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) partSpec = step.left(dot + 1) + QStringLiteral("json");
        else if (!step.isEmpty()) partSpec = step;
      }
      QString material;
      if (!partSpec.isEmpty()) {
        // The part spec is read only inside the project folder: an assembly spec is
        // outside data, and its names must not lead the window to other files.
        const QString named = QDir(QFileInfo(assemblyPath).absolutePath()).absoluteFilePath(partSpec);
        QString path;
        QString why;
        if (Sidecar::Inside(folder, named, path, why))
          material = ReadObject(path).value(QLatin1String("material")).toString();
      }
      // Reached also when the part spec lies outside the folder or cannot be read. The row names
      // the part spec, or the assembly spec when the entry led to no part spec.
      if (material.isEmpty()) {
        out.append(QStringLiteral("Material\tnot stated in %1").arg(partSpec.isEmpty() ? assemblyName : partSpec));
      } else {
        out.append(QStringLiteral("Material\t%1").arg(material));
        out.append(QStringLiteral("Material from\t%1").arg(partSpec));
      }
    }
  } else {
    out.append(QStringLiteral("Material\tnot known, no assembly spec named"));
  }
  out.append(QStringLiteral("Mass\tnot known, no density in the record"));
  out.append(QStringLiteral("Editing\tread only, edit the assembly spec"));
  return out;
}

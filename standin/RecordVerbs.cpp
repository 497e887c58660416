// `document`, `materials list` and `materials show`: the stand-in's document lists
// the records of a folder and counts their figures; its material shelf is a small
// built-in library of well-known cards.
#include "MaterialsOwn.h"
#include "Verbs.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace {

// ---- document ----

struct Found {
  QString file;
  // Counts top-level values that are JSON numbers; strings, booleans, arrays and nested objects
  // add to neither counter.
  int carried = 0;
  // Counts top-level values that are JSON null, a figure that is named but has no value.
  int absent = 0;
};

// Two dots are required, so "bracket.mass.json" is a record while "bracket.json" is not. Names
// holding ".spec." or ".keskproj." are left out even though they end in .json. The tests are
// case-sensitive.
bool IsRecordName(const QString& name) {
  return name.endsWith(QLatin1String(".json")) && name.count('.') >= 2 &&
         !name.contains(QLatin1String(".spec.")) && !name.contains(QLatin1String(".keskproj."));
}

// Files come in name order, which fixes the order of the lines in both documents. Subfolders are
// not entered. A file that cannot be opened, does not parse or holds something other than an
// object at its root is skipped silently, so one bad file does not stop the rest.
QList<Found> RecordsIn(const QDir& folder) {
  QList<Found> found;
  const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
  for (const QFileInfo& info : files) {
    // The size is tested before the file is read, because readAll would load it whole. A file of
    // exactly 64 MiB is still read.
    if (!IsRecordName(info.fileName()) || info.size() > 64ll * 1024 * 1024) continue;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) continue;
    Found record{info.fileName()};
    const QJsonObject object = document.object();
    // {"mass": 2.5, "volume": null, "unit": "kg"} gives carried 1 and absent 1. An object with
    // neither numbers nor nulls is still listed, with both counts at 0.
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (it.value().isDouble()) ++record.carried;
      if (it.value().isNull()) ++record.absent;
    }
    found << record;
  }
  return found;
}

// Makes a line fit to stand between the parentheses of a PDF string. Parentheses and backslashes
// get a backslash in front, since a bare one could end the string early or start an escape.
// Anything outside printable ASCII becomes "?", so the output stays one byte per shown character:
// "a(é)" turns into "a\(?\)".
QByteArray PdfText(const QString& line) {
  QByteArray out;
  for (const QChar c : line) {
    const char16_t u = c.unicode();
    if (u == '(' || u == ')' || u == '\\') out += '\\';
    out += (u >= 32 && u < 127) ? char(u) : '?';
  }
  return out;
}

// One A4 page of Helvetica lines; enough of a PDF for any viewer to open.
QByteArray OnePagePdf(const QStringList& lines) {
  // Text starts at 56, 786 points from the lower left corner, and T* moves down by the leading of
  // 15 that TL sets.
  QByteArray content = "BT /F1 11 Tf 56 786 Td 15 TL\n";
  // The cut at 48 lines keeps the text on the page: the last baseline is 786 - 47 * 15 = 81.
  // Document puts 6 lines ahead of the records, so 42 records fit here, while the Markdown lists
  // them all.
  for (const QString& line : lines.mid(0, 48)) content += "(" + PdfText(line) + ") Tj T*\n";
  content += "ET\n";
  // The position in this list sets the object number, index 0 being object 1. References such as
  // "4 0 R" and "/Root 1 0 R" are written by hand, so adding or moving an entry means renumbering
  // them.
  const QList<QByteArray> objects{
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
      ">> "
      ">> >>",
      "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  for (int i = 0; i < objects.size(); ++i) {
    // Must be taken before the object is appended, as the cross-reference table needs the byte
    // where "N 0 obj" begins. The header is 9 bytes long, so object 1 has offset 9.
    offsets << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  // The count is one above the number of objects because entry 0 is the head of the free list: 5
  // objects give 6. Each entry must be exactly 20 bytes, hence the ten padded digits and the space
  // before the newline.
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const qsizetype offset : offsets)
    pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so after a failure a
// document that was there before is kept. The reason is set only when false is returned.
bool Write(const QString& path, const QByteArray& bytes, QString& why) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    why = QStringLiteral("document could not write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

// Returns 0 when the documents are written, 1 when a write fails and 2 when the arguments or the
// folder are refused. All refusals come before the first write.
int Document(const QStringList& args) {
  QStringList rest = args.mid(1);
  // The flag is dropped from the copy so that it is not taken for the folder name; args keeps it
  // for the choice of output at the end.
  if (Verbs::WantsJson(rest)) rest.removeLast();
  QString format = QStringLiteral("both");
  const qsizetype option = rest.indexOf(QStringLiteral("--format"));
  if (option >= 0) {
    if (option + 1 >= rest.size()) {
      Verbs::Say(QStringLiteral("document --format needs md, pdf or both"));
      return 2;
    }
    format = rest[option + 1];
    // Both the option and its value go, so "--format pdf parts" leaves "parts" as the first
    // remaining argument.
    rest.remove(option, 2);
  }
  if (format != QLatin1String("md") && format != QLatin1String("pdf") && format != QLatin1String("both")) {
    Verbs::Say(QStringLiteral("document writes md, pdf or both, and was asked for %1").arg(format));
    return 2;
  }
  const QString named = rest.isEmpty() ? QStringLiteral(".") : rest.first();
  const QDir folder(named);
  if (!folder.exists()) {
    Verbs::Say(QStringLiteral("document cannot read %1: it is not a directory").arg(named));
    return 2;
  }
  // The stand-in writes only inside the folder it is run in.
  const QString here = QDir::current().canonicalPath();
  // Canonical paths resolve ".." and symbolic links, so a link in this folder that leads elsewhere
  // is refused. The slash added in the comparison keeps /work/ab from passing as a subfolder of
  // /work/a.
  const QString there = folder.canonicalPath();
  if (there != here && !there.startsWith(here + '/')) {
    Verbs::Say(
        QStringLiteral("the stand-in engine writes documents only inside the folder it runs in, and %1 is "
                       "outside it")
            .arg(named));
    return 2;
  }

  const QList<Found> records = RecordsIn(folder);
  int figures = 0;
  int unavailable = 0;
  int runs = 0;
  for (const Found& record : records) {
    // A record with 3 numbers and 1 null adds 4 to figures, 1 to unavailable and 1 to runs. A
    // record holding nulls but no number does not count as a run.
    figures += record.carried + record.absent;
    unavailable += record.absent;
    if (record.carried > 0) ++runs;
  }
  QStringList sections{QStringLiteral("Summary"), QStringLiteral("Records")};
  if (unavailable > 0) sections << QStringLiteral("Figures not available");

  QStringList lines{QStringLiteral("Project document"),
                    QString(),
                    QStringLiteral("Read from %1").arg(folder.absolutePath()),
                    QStringLiteral("%1 records, %2 figures, %3 not available")
                        .arg(records.size())
                        .arg(figures)
                        .arg(unavailable),
                    QString(),
                    QStringLiteral("Records")};
  for (const Found& record : records)
    lines << QStringLiteral("- %1: %2 figures, %3 not available")
                 .arg(record.file, QString::number(record.carried), QString::number(record.absent));

  const QString styleFile = folder.absoluteFilePath(QStringLiteral("kesk.doc.yaml"));
  QJsonArray wrote;
  QJsonArray notes{
      QStringLiteral("written by the stand-in engine, which lists the records and counts their figures")};
  QString why;
  // With "both", the Markdown is written first and stays in place if the PDF then fails.
  if (format != QLatin1String("pdf")) {
    QByteArray markdown = "# Project document\n\n";
    // The first two lines, title and blank, are skipped because the Markdown has its own heading;
    // the PDF takes the full list.
    for (const QString& line : lines.mid(2)) markdown += line.toUtf8() + '\n';
    if (!Write(folder.absoluteFilePath(QStringLiteral("document.md")), markdown, why)) {
      Verbs::Say(why);
      return 1;
    }
    wrote << QStringLiteral("document.md");
  }
  if (format != QLatin1String("md")) {
    if (!Write(folder.absoluteFilePath(QStringLiteral("document.pdf")), OnePagePdf(lines), why)) {
      Verbs::Say(why);
      return 1;
    }
    wrote << QStringLiteral("document.pdf");
    notes << QStringLiteral("the PDF has 1 page, A4 portrait");
  }
  // "style" is the path of the style file if it exists and null otherwise; its contents are not
  // read here.
  const QJsonObject answer{{"wrote", wrote},
                           {"from", folder.absolutePath()},
                           {"style", QFileInfo(styleFile).isFile() ? QJsonValue(styleFile) : QJsonValue()},
                           {"sections", QJsonArray::fromStringList(sections)},
                           {"records", int(records.size())},
                           {"figures", figures},
                           {"runs", runs},
                           {"unavailable", unavailable},
                           {"notes", notes}};
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(answer);
  else
    Verbs::Say(QStringLiteral("document wrote %1").arg(wrote.size()));
  return 0;
}

// ---- materials ----

constexpr double kNot = std::numeric_limits<double>::quiet_NaN();

// Index i here describes values[i] of a card, so the table and the cards must keep the same order.
const auto& kFigures = kMaterialFigures;

struct Card {
  const char* name;
  const char* family;
  const char* description;
  // Nine figures in the order of kFigures. NaN marks one the card does not give; test it with
  // std::isnan, since NaN compares unequal even to itself.
  double values[9];
};

const Card kShelf[] = {
    {"Steel-S235",
     "Steel",
     "Structural carbon steel, hot rolled",
     {7850, 210000, 0.3, 81000, 235, 360, 50, 460, 1.2e-5}},
    {"Stainless-304",
     "Steel",
     "Austenitic stainless steel, annealed",
     {8000, 193000, 0.29, 77000, 215, 505, 16.2, 500, 1.73e-5}},
    {"Aluminium-6061-T6",
     "Aluminium",
     "Wrought aluminium alloy, solution treated and aged",
     {2700, 68900, 0.33, 26000, 276, 310, 167, 896, 2.36e-5}},
    {"Titanium-Ti6Al4V",
     "Titanium",
     "Titanium alloy grade 5, annealed",
     {4430, 113800, 0.342, 44000, 880, 950, 6.7, 526, 8.6e-6}},
    {"ABS",
     "Plastic",
     "Acrylonitrile butadiene styrene, moulded",
     {1040, 2300, 0.35, kNot, 40, 44, 0.17, 1300, 9e-5}},
    {"PLA", "Plastic", "Polylactide, printed solid", {1240, 3500, 0.36, kNot, 60, 65, 0.13, 1800, 6.8e-5}},
    {"Oak",
     "Wood",
     "European oak along the grain, treated as isotropic",
     {750, 11000, 0.35, kNot, kNot, kNot, kNot, kNot, kNot}},
};

// Where a shipped card comes from, in the words a designer reads on the materials page;
// its file is named as it stands within that library.
const char* const kShelfSource = "Shipped with the engine";

QString FileOf(const Card& card) {
  return QStringLiteral("%1.FCMat").arg(QLatin1String(card.name));
}

// Every card is "elastic". "thermal" needs entries 6 and 7 together, "expansion" entry 8 alone.
// ABS gets all three; Oak, with NaN in each of those, stays at "elastic".
QStringList ModelsOf(const Card& card) {
  QStringList models{QStringLiteral("elastic")};
  if (!std::isnan(card.values[6]) && !std::isnan(card.values[7])) models << QStringLiteral("thermal");
  if (!std::isnan(card.values[8])) models << QStringLiteral("expansion");
  return models;
}

// KESK_STANDIN_MATERIALS_LIST_FAIL, a sentence: the list says it and ends with 1.
int MaterialsList(const QStringList& args) {
  if (qEnvironmentVariableIsSet("KESK_STANDIN_MATERIALS_LIST_FAIL")) {
    Verbs::Say(qEnvironmentVariable("KESK_STANDIN_MATERIALS_LIST_FAIL"));
    return 1;
  }
  QJsonArray shelf;
  for (const Card& card : kShelf) {
    QJsonArray fields;
    for (int i = 0; i < 9; ++i) {
      // JSON has no NaN, so a missing figure is left out of the fields altogether.
      if (std::isnan(card.values[i])) continue;
      fields << QJsonObject{{"key", kFigures[i].key},
                            {"label", kFigures[i].label},
                            {"flag", QStringLiteral("--") + QLatin1String(kFigures[i].option)},
                            {"value", card.values[i]},
                            {"unit", kFigures[i].unit}};
    }
    const QStringList models = ModelsOf(card);
    shelf << QJsonObject{{"name", card.name},
                         {"library", "builtin"},
                         {"models", QJsonArray::fromStringList(models)},
                         {"source", kShelfSource},
                         {"family", card.family},
                         {"description", card.description},
                         {"file", FileOf(card)},
                         {"answers", models.contains(QStringLiteral("thermal")) ? "stress and thermal studies"
                                                                                : "stress studies"},
                         {"fields", fields}};
  }
  // Own cards follow the shipped ones as they come; nothing here merges two cards of the same
  // name.
  for (const QJsonValue& own : MaterialsOwn::ListEntries()) shelf << own;
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(shelf);
  else
    Verbs::Say(QStringLiteral("%1 material cards on the shelf").arg(shelf.size()));
  return 0;
}

// Gives the figures as flat members keyed by kFigures[i].json, unlike the list, which nests them
// under "fields". Density looks one up by the name "densityKgM3", so the spelling in the table
// must match.
QJsonObject ShownCard(const Card& card) {
  QJsonObject answer{{"name", card.name},
                     {"library", "builtin"},
                     {"source", kShelfSource},
                     {"family", card.family},
                     {"description", card.description},
                     {"file", FileOf(card)}};
  for (int i = 0; i < 9; ++i)
    if (!std::isnan(card.values[i])) answer.insert(QLatin1String(kFigures[i].json), card.values[i]);
  return answer;
}

int MaterialsShow(const QStringList& args) {
  // "--json" in the place of the name counts as no name, so "materials show --json" ends with 2.
  const QString name = args.size() > 2 && args[2] != QLatin1String("--json") ? args[2] : QString();
  if (name.isEmpty()) {
    Verbs::Say(QStringLiteral("materials show needs the name of a card"));
    return 2;
  }
  QJsonObject answer;
  // Own cards are asked first, so one that shares a shipped card's name is the one shown. Density
  // follows the same order, which keeps the two in agreement.
  if (MaterialsOwn::Show(name, answer) || MaterialsShelf::Show(name, answer)) {
    // KESK_STANDIN_MATERIALS_SHOW_TEXT, a card name: that card's conductivity is answered
    // as a text, as a card written by hand may hold it.
    if (name == qEnvironmentVariable("KESK_STANDIN_MATERIALS_SHOW_TEXT"))
      answer.insert(QStringLiteral("thermalConductivityWmK"), QStringLiteral("high"));
    if (Verbs::WantsJson(args))
      Verbs::PrintJson(answer);
    else
      Verbs::Say(QStringLiteral("%1: %2").arg(name, answer.value(QLatin1String("description")).toString()));
    return 0;
  }
  Verbs::Say(
      QStringLiteral("there is no material card called %1; materials list names the cards on the shelf")
          .arg(name));
  return 2;
}

// These objects register the handlers while static objects are initialised. The handlers receive
// the verb words too: Document skips one with mid(1), and MaterialsShow finds the name at index 2,
// after "materials" and "show".
const Verbs::Registration document({"document"}, Document);
const Verbs::Registration materialsList({"materials", "list"}, MaterialsList);
const Verbs::Registration materialsShow({"materials", "show"}, MaterialsShow);

}  // namespace

// On success kgM3 and source are set, on failure why. A card that is found but has no usable
// density ends the search; the built-in grades are not tried after it.
bool MaterialsShelf::Density(const QString& name, double& kgM3, QString& source, QString& why) {
  QString card = name;
  // The study panel's key of a standard grade names the card that grade is added as.
  if (card.startsWith(QLatin1String("std:"))) card = card.mid(4);
  QJsonObject shown;
  if (MaterialsOwn::Show(card, shown) || MaterialsShelf::Show(card, shown)) {
    const QJsonValue density = shown.value(QLatin1String("densityKgM3"));
    // Text or a missing value fails isDouble. Writing the test as !(x > 0) turns away zero,
    // negatives and NaN alike.
    if (!density.isDouble() || !(density.toDouble() > 0)) {
      why = QStringLiteral("the material card %1 gives no density").arg(card);
      return false;
    }
    kgM3 = density.toDouble();
    // 17 significant digits are enough to reproduce any double exactly; 7850 still prints as
    // "7850".
    source = QStringLiteral("the material card %1, %2 kg/m3").arg(card, QString::number(kgM3, 'g', 17));
    return true;
  }
  // Reached only when no card has the name, so an own card called S235JR takes precedence.
  // "std:S355JR" arrives here as "S355JR" and gives 7850.
  for (const char* grade : {"S235JR", "S275JR", "S355JR"})
    if (card == QLatin1String(grade)) {
      kgM3 = 7850;
      source = QStringLiteral("the structural steel %1, 7850 kg/m3").arg(card);
      return true;
    }
  why = QStringLiteral("there is no material card called %1, so its density is not known").arg(card);
  return false;
}

// The name must match exactly, case included. On a miss the card passed in is left untouched.
bool MaterialsShelf::Show(const QString& name, QJsonObject& card) {
  for (const Card& shipped : kShelf) {
    if (name != QLatin1String(shipped.name)) continue;
    card = ShownCard(shipped);
    return true;
  }
  return false;
}

// `materials add`, `materials edit` and `materials import`: the user's own cards,
// one JSON file per card under <data folder>/materials. An edit of a shipped card
// writes an own copy and leaves the shipped one as it is. `materials add --standard`
// with an EN 10025-2 grade (S235JR, S275JR, S355JR) writes that structural steel's card
// beside them, in a folder of its own: the engine's figures of a standard grade, not a
// card the person made, so it is listed with the library "standard" and an edit of it
// writes an own copy as an edit of a shipped card does.
//
//   KESK_STANDIN_MATERIALS_ADD_FAIL  a sentence: an add of a standard card says it and ends with 1
#include "MaterialsOwn.h"

#include "Verbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <cmath>

namespace {

using FigureField = MaterialFigure;
// The order of this table is part of the code: LacksRequired, ModelsOf and FieldOfProperty address
// figures by index. Moving a row would, for example, make the required first three something other
// than density, Young's modulus and Poisson's ratio.
const auto& kFields = kMaterialFigures;

QString OwnFolder() {
  return QDir(Verbs::DataFolder()).filePath(QStringLiteral("materials"));
}

// A card name becomes a file name: one plain component, nothing that reads as an
// option or a hidden file.
bool NameIsSound(const QString& name, QString& why) {
  // Refusing both slashes keeps the card inside its folder, since the name is joined to the folder
  // path as it stands. The trimmed comparison turns away blanks at either end, which would make
  // two names look alike. An empty name is refused here too, so callers need no test of their own.
  if (name.isEmpty() || name.size() > 100 || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.') ||
      name.startsWith(u'-') || name.trimmed() != name) {
    why = QStringLiteral(
              "%1 cannot name a material card: a name is one line of up to 100 characters, with no slash, not "
              "beginning with a dot or a dash")
              .arg(name);
    return false;
  }
  return true;
}

// Lies inside the own folder, yet cannot clash with a card named "standard", whose file is
// standard.json. ListEntries asks for files only, so this folder is not taken for a card.
QString StandardFolder() {
  return QDir(OwnFolder()).filePath(QStringLiteral("standard"));
}

// The flag picks the folder, so one name can exist twice: S235JR may be both
// materials/standard/S235JR.json and materials/S235JR.json.
QString PathOf(const QString& name, bool standard = false) {
  return QDir(standard ? StandardFolder() : OwnFolder()).filePath(name + QStringLiteral(".json"));
}

// False covers an unsound name, a file that does not open and content that is not a JSON object
// alike. The card is assigned only on success, so callers can chain two reads with || and a failed
// first one leaves nothing behind in it.
bool ReadOwn(const QString& name, QJsonObject& card, bool standard = false) {
  QString why;
  if (!NameIsSound(name, why)) return false;
  QFile file(PathOf(name, standard));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
  if (!document.isObject()) return false;
  card = document.object();
  return true;
}

// Changes the caller's card as well as the disk: library, source and file are set here, and the
// commands then print that same object. On false, why holds a sentence ready to be shown.
bool WriteOwn(QJsonObject& card, QString& why, bool standard = false) {
  const QString name = card.value(QLatin1String("name")).toString();
  if (!NameIsSound(name, why)) return false;
  const QString folder = standard ? StandardFolder() : OwnFolder();
  // The own folder comes first because the standard one lies within it. For an own card both calls
  // name the same folder, so the call must accept one that is already there.
  if (!Verbs::MakePrivateFolder(OwnFolder()) || !Verbs::MakePrivateFolder(folder)) {
    why = QStringLiteral("the folder %1 could not be made").arg(folder);
    return false;
  }
  const QString path = PathOf(name, standard);
  // Overwrites whatever library the card came with. This is what turns a copy of a shipped or
  // standard card into an own one when it is edited.
  card.insert(QStringLiteral("library"), standard ? QStringLiteral("standard") : QStringLiteral("own"));
  card.insert(QStringLiteral("source"), path);
  card.insert(QStringLiteral("file"), QFileInfo(path).fileName());
  // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed write
  // leaves an earlier card of that name whole.
  QSaveFile file(path);
  const QByteArray bytes = QJsonDocument(card).toJson(QJsonDocument::Indented);
  if (!Verbs::OpenPrivate(file) || file.write(bytes) != bytes.size() || !file.commit()) {
    why = QStringLiteral("the card %1 could not be written: %2").arg(name, file.errorString());
    return false;
  }
  return true;
}

// Tells from the figures present which kinds of study a card can serve. The indexes are rows of
// kFields: 0 to 2 are the elastic set, 4 is yield strength, 6 and 7 are conductivity and specific
// heat, 8 is expansion. A card with only the first three gives just "elastic".
QStringList ModelsOf(const QJsonObject& card) {
  const auto has = [&card](int i) { return card.value(QLatin1String(kFields[i].json)).isDouble(); };
  QStringList models;
  if (has(0) && has(1) && has(2)) models << QStringLiteral("elastic");
  if (has(4)) models << QStringLiteral("strength");
  if (has(6) && has(7)) models << QStringLiteral("thermal");
  if (has(8)) models << QStringLiteral("expansion");
  return models;
}

// "<number> <unit>" in the field's own unit (a ratio has no unit).
bool ReadValue(const FigureField& field, const QString& text, double& value, QString& why) {
  const QString trimmed = text.trimmed();
  // The text is cut at its first blank: "7850 kg/m^3" gives the number 7850 and the unit kg/m^3.
  // Without a blank the unit stays empty, so a bare 7850 is refused for density.
  const qsizetype blank = trimmed.indexOf(u' ');
  const QString number = blank < 0 ? trimmed : trimmed.left(blank);
  const QString unit = blank < 0 ? QString() : trimmed.mid(blank + 1).trimmed();
  bool ok = false;
  value = number.toDouble(&ok);
  if (!ok || !std::isfinite(value) || value < 0 || unit != QLatin1String(field.unit)) {
    why = QStringLiteral("%1 wants a number%2, and was given %3")
              .arg(QLatin1String(field.label),
                   field.unit[0] ? QStringLiteral(" in %1").arg(QLatin1String(field.unit)) : QString(), text);
    return false;
  }
  return true;
}

// Checks the first three rows of kFields. A member that is there but is not a number counts as
// lacking.
bool LacksRequired(const QJsonObject& card) {
  for (int i = 0; i < 3; ++i)
    if (!card.value(QLatin1String(kFields[i].json)).isDouble()) return true;
  return false;
}

// Verbs build both forms of the answer and this picks one, so the JSON and the sentence never
// appear together. Refusals do not come through here; they go to Verbs::Say in either mode.
void Answer(const QStringList& args, const QJsonValue& answer, const QString& sentence) {
  if (Verbs::WantsJson(args))
    Verbs::PrintJson(answer);
  else
    Verbs::Say(sentence);
}

// The EN 10025-2 steels: grade, yield and ultimate tensile strength in MPa.
struct StandardSteel {
  const char* grade;
  double yieldMPa;
  double ultimateMPa;
};
constexpr StandardSteel kStandardSteels[] = {{"S235JR", 235, 360}, {"S275JR", 275, 410}, {"S355JR", 355, 470}};

int AddStandard(const QStringList& args, const QString& grade) {
  const StandardSteel* steel = nullptr;
  // The match is exact, including case, so "s235jr" finds nothing and is refused with 2.
  for (const StandardSteel& each : kStandardSteels)
    if (grade == QLatin1String(each.grade)) steel = &each;
  if (!steel) {
    Verbs::Say(QStringLiteral("materials add --standard takes S235JR, S275JR or S355JR, and %1 is none of them").arg(grade));
    return 2;
  }
  const QString refused = qEnvironmentVariable("KESK_STANDIN_MATERIALS_ADD_FAIL");
  if (!refused.isEmpty()) {
    Verbs::Say(refused);
    return 1;
  }
  QJsonObject card;
  // Adding a grade twice is no error: the card found is answered with 0 and nothing is written. An
  // own card of the same name counts as well, so no standard card is put beside it.
  if (ReadOwn(grade, card, true) || ReadOwn(grade, card)) {
    Answer(args, QJsonObject{{"card", card}}, QStringLiteral("%1 is on the shelf already").arg(grade));
    return 0;
  }
  // Holds all nine figures, so ModelsOf reports every model for these cards. Only the two
  // strengths come from the table; for S355JR they are 355 and 470.
  card = QJsonObject{{"name", grade},
                     {"description", QStringLiteral("EN 10025-2 structural steel %1, hot rolled").arg(grade)},
                     {"family", QStringLiteral("Steel")},
                     {"densityKgM3", 7850},
                     {"youngsModulusMPa", 210000},
                     {"poissonsRatio", 0.3},
                     {"shearModulusMPa", 81000},
                     {"yieldStrengthMPa", steel->yieldMPa},
                     {"ultimateTensileMPa", steel->ultimateMPa},
                     // The grades differ in strength only: a heat study reads the same
                     // structural steel as a stress study does.
                     {"thermalConductivityWmK", 50},
                     {"specificHeatJkgK", 460},
                     {"thermalExpansionPerK", 1.2e-5}};
  QString why;
  if (!WriteOwn(card, why, true)) {
    Verbs::Say(why);
    return 1;
  }
  Answer(args, QJsonObject{{"card", card}}, QStringLiteral("added %1").arg(grade));
  return 0;
}

int MaterialsAdd(const QStringList& args) {
  const QStringList rest = Verbs::Operands(args, 2);
  // Taken only when the option and its grade are the whole input. With anything more, --standard
  // falls through to the loop below, which refuses it as unknown.
  if (rest.size() == 2 && rest[0] == QLatin1String("--standard")) return AddStandard(args, rest[1]);
  QJsonObject card;
  QString why;
  // Options come in pairs, so the step is 2 and an odd one at the end is caught as lacking its
  // value. An option given twice keeps the last value. Nothing is written until every pair has
  // been read, so a refusal midway leaves no card.
  for (qsizetype i = 0; i < rest.size(); i += 2) {
    const QString option = rest[i];
    if (i + 1 >= rest.size()) {
      Verbs::Say(QStringLiteral("materials add: %1 needs a value").arg(option));
      return 2;
    }
    const QString value = rest[i + 1];
    if (option == QLatin1String("--name")) {
      card.insert(QStringLiteral("name"), value);
      continue;
    }
    if (option == QLatin1String("--description")) {
      card.insert(QStringLiteral("description"), value);
      continue;
    }
    bool known = false;
    // The table drives the options: a figure's option name with "--" before it is accepted without
    // code of its own, so "--youngs" fills youngsModulusMPa.
    for (const FigureField& field : kFields) {
      if (option != QStringLiteral("--%1").arg(QLatin1String(field.option))) continue;
      double number = 0;
      if (!ReadValue(field, value, number, why)) {
        Verbs::Say(QStringLiteral("materials add: %1").arg(why));
        return 2;
      }
      card.insert(QLatin1String(field.json), number);
      known = true;
    }
    if (!known) {
      Verbs::Say(QStringLiteral("materials add does not take %1").arg(option));
      return 2;
    }
  }
  const QString name = card.value(QLatin1String("name")).toString();
  if (!NameIsSound(name, why)) {
    Verbs::Say(why);
    return 2;
  }
  if (LacksRequired(card)) {
    Verbs::Say(QStringLiteral("materials add needs density, Young's modulus and Poisson's ratio"));
    return 2;
  }
  QJsonObject existing;
  // Looks among the own cards only. A shipped or standard card of the same name does not block the
  // add, and Show then finds the own card first.
  if (ReadOwn(name, existing)) {
    Verbs::Say(QStringLiteral("there is already a material card of your own called %1; materials edit changes it")
                   .arg(name));
    return 2;
  }
  // No option of this command sets a family, so the member is added here to give the card the same
  // members as an imported one.
  card.insert(QStringLiteral("family"), QString());
  if (!WriteOwn(card, why)) {
    Verbs::Say(why);
    return 1;
  }
  Answer(args, QJsonObject{{"card", card}}, QStringLiteral("added %1").arg(name));
  return 0;
}

// Reads the whole card, changes it in memory and writes it back as an own card. Input that cannot
// be used ends with 2 and a failed write with 1. With a name and no options the card is still
// written, which for a shipped one makes a plain copy.
int MaterialsEdit(const QStringList& args) {
  const QStringList rest = Verbs::Operands(args, 2);
  if (rest.isEmpty() || rest.first().startsWith(u'-')) {
    Verbs::Say(QStringLiteral("materials edit needs the name of a card"));
    return 2;
  }
  const QString name = rest.first();
  QJsonObject card;
  bool copied = false;
  // The search runs from own to standard to shipped, so an earlier edit is built upon and not
  // started afresh. Only a card found in the latter two sets copied, which the answer gives as
  // copiedFromShipped even for a standard grade.
  if (!ReadOwn(name, card)) {
    if (!ReadOwn(name, card, true) && !MaterialsShelf::Show(name, card)) {
      Verbs::Say(QStringLiteral("there is no material card called %1; materials list names the cards").arg(name));
      return 2;
    }
    copied = true;
  }
  QStringList changed;
  QString why;
  for (qsizetype i = 1; i < rest.size(); i += 2) {
    const QString option = rest[i];
    if (i + 1 >= rest.size()) {
      Verbs::Say(QStringLiteral("materials edit: %1 needs a value").arg(option));
      return 2;
    }
    const QString value = rest[i + 1];
    if (option == QLatin1String("--description")) {
      card.insert(QStringLiteral("description"), value);
      changed << QStringLiteral("description");
      continue;
    }
    if (option != QLatin1String("--set")) {
      Verbs::Say(QStringLiteral("materials edit does not take %1").arg(option));
      return 2;
    }
    // For "density=7800 kg/m^3" the key is density and the rest goes to ReadValue. Without an
    // equals sign the position is -1 and left(-1) returns the whole text, so the equals > 0 test
    // below keeps a bare "density" from matching.
    const qsizetype equals = value.indexOf(u'=');
    const QString key = value.left(equals);
    const FigureField* field = nullptr;
    for (const FigureField& f : kFields)
      if (equals > 0 && key == QLatin1String(f.option)) field = &f;
    if (!field) {
      Verbs::Say(QStringLiteral("materials edit --set wants key=<number> <unit>, with a key such as density, and "
                                "was given %1")
                     .arg(value));
      return 2;
    }
    double number = 0;
    if (!ReadValue(*field, value.mid(equals + 1), number, why)) {
      Verbs::Say(QStringLiteral("materials edit: %1").arg(why));
      return 2;
    }
    card.insert(QLatin1String(field->json), number);
    // Labels are gathered in the order given, so a figure set twice appears twice, while the card
    // keeps the later number.
    changed << QLatin1String(field->label);
  }
  if (!WriteOwn(card, why)) {
    Verbs::Say(why);
    return 1;
  }
  Answer(args,
         QJsonObject{{"card", card}, {"changed", QJsonArray::fromStringList(changed)}, {"copiedFromShipped", copied}},
         QStringLiteral("edited %1").arg(name));
  return 0;
}

// ---- MatML ----

struct Matml {
  QString name;
  QString family;
  QString description;
  QHash<QString, QString> data;  // property id -> number text
};

// What the file says about one property id, kept as text. Materials refer to the id, and the
// meaning is worked out only once the whole file has been read.
struct Property {
  QString name;
  QString unit;
};

// The field a MatML property name stands for, and the factor into the field's unit.
int FieldOfProperty(const Property& property, double& factor, QString& why) {
  // Keys are in lower case because the name is trimmed and lowered before the lookup. The values
  // are rows of kFields, and several spellings may lead to one row.
  static const QHash<QString, int> names{
      {"density", 0},
      {"young's modulus", 1},
      {"youngs modulus", 1},
      {"modulus of elasticity", 1},
      {"elastic modulus", 1},
      {"poisson's ratio", 2},
      {"poissons ratio", 2},
      {"shear modulus", 3},
      {"yield strength", 4},
      {"tensile strength", 5},
      {"ultimate tensile strength", 5},
      {"thermal conductivity", 6},
      {"specific heat", 7},
      {"specific heat capacity", 7},
      {"thermal expansion", 8},
      {"coefficient of thermal expansion", 8},
  };
  const int field = names.value(property.name.trimmed().toLower(), -1);
  // Two kinds of failure are told apart: -1 is a property that no card figure covers, which the
  // import skips, and -2 is a known one in a unit that cannot be converted, which refuses the
  // card.
  if (field < 0) return -1;
  const QString unit = property.unit.trimmed();
  const QString own = QLatin1String(kFields[field].unit);
  factor = 1;
  if (unit == own || (own.isEmpty() && (unit.isEmpty() || unit == QLatin1String("1")))) return field;
  // The value is multiplied by the factor: 210 GPa becomes 210000 MPa, and 7.85 g/cm^3 becomes
  // 7850 kg/m^3. For expansion the factor stays 1, as a step of one degree Celsius equals a step
  // of one kelvin.
  if (own == QLatin1String("MPa") && unit == QLatin1String("GPa")) factor = 1000;
  else if (own == QLatin1String("MPa") && unit == QLatin1String("Pa")) factor = 1e-6;
  else if (own == QLatin1String("kg/m^3") && unit == QLatin1String("g/cm^3")) factor = 1000;
  else if (own == QLatin1String("1/K") && unit == QLatin1String("1/C")) factor = 1;
  else {
    why = QStringLiteral("%1 is given in %2, which is not a unit this engine converts to %3")
              .arg(property.name, unit.isEmpty() ? QStringLiteral("no unit") : unit, own);
    return -2;
  }
  return field;
}

int MaterialsImport(const QStringList& args) {
  const QStringList rest = Verbs::Operands(args, 2);
  if (rest.isEmpty()) {
    Verbs::Say(QStringLiteral("materials import needs a MatML file"));
    return 2;
  }
  const QString path = rest.first();
  const QFileInfo info(path);
  // The size is tested before the file is opened. The limit is 16777216 bytes, and a file of
  // exactly that size is still taken.
  if (!info.isFile() || info.size() > 16ll * 1024 * 1024) {
    Verbs::Say(QStringLiteral("materials import cannot read %1: it is not a file of up to 16 MB").arg(path));
    return 2;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Verbs::Say(QStringLiteral("materials import cannot open %1: %2").arg(path, file.errorString()));
    return 2;
  }
  QXmlStreamReader xml(&file);
  QList<Matml> materials;
  QHash<QString, Property> properties;
  // The open elements from the root down to the current one. Text is placed by looking at the last
  // two or three, since "Name" occurs under several parents with different meanings.
  QStringList path_;
  QString propertyData;
  QString detailsId;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString element = xml.name().toString();
      path_ << element;
      if (element == QLatin1String("Material")) materials << Matml();
      if (element == QLatin1String("PropertyData")) propertyData = xml.attributes().value(QLatin1String("property")).toString();
      if (element == QLatin1String("PropertyDetails")) {
        detailsId = xml.attributes().value(QLatin1String("id")).toString();
        // Registers the id before its name and unit are seen, so text that follows has an entry to
        // fill. An id declared again starts empty.
        properties.insert(detailsId, Property());
      }
      continue;
    }
    if (xml.isEndElement()) {
      if (!path_.isEmpty()) path_.removeLast();
      continue;
    }
    // The indentation between tags arrives as characters too. Without the whitespace test it could
    // replace a value already read.
    if (!xml.isCharacters() || xml.isWhitespace() || path_.isEmpty()) continue;
    const QString text = xml.text().toString().trimmed();
    const QString here = path_.last();
    const QString parent = path_.size() > 1 ? path_[path_.size() - 2] : QString();
    const QString grand = path_.size() > 2 ? path_[path_.size() - 3] : QString();
    // A material's text belongs to the one started last. The PropertyDetails branch is reached
    // only outside a Material, so the two uses of "Name" do not mix.
    if (path_.contains(QStringLiteral("Material")) && !materials.isEmpty()) {
      Matml& m = materials.last();
      if (here == QLatin1String("Name") && parent == QLatin1String("BulkDetails")) m.name = text;
      if (here == QLatin1String("Name") && parent == QLatin1String("Class")) m.family = text;
      if (here == QLatin1String("Description") && parent == QLatin1String("BulkDetails")) m.description = text;
      if (here == QLatin1String("Data") && parent == QLatin1String("PropertyData")) m.data.insert(propertyData, text);
    } else if (path_.contains(QStringLiteral("PropertyDetails"))) {
      Property& p = properties[detailsId];
      if (here == QLatin1String("Name") && parent == QLatin1String("PropertyDetails")) p.name = text;
      if (here == QLatin1String("Name") && parent == QLatin1String("Unit") && grand == QLatin1String("Units"))
        p.unit = text;
    }
  }
  // The check stands before the first write, so a file that breaks off halfway adds no cards at
  // all, not even those read in full before the break.
  if (xml.hasError()) {
    Verbs::Say(QStringLiteral("materials import could not read %1 as MatML: %2 at line %3")
                   .arg(info.fileName(), xml.errorString(), QString::number(xml.lineNumber())));
    return 2;
  }

  QJsonArray answer;
  int added = 0;
  // From here each material stands alone: a refusal adds its reason to the answer and the loop
  // goes on. Properties are matched now and not while reading, so their details may stand before
  // or after the materials in the file.
  for (const Matml& m : std::as_const(materials)) {
    QString why;
    if (!NameIsSound(m.name, why)) {
      answer << QJsonObject{{"refused", why}};
      continue;
    }
    QJsonObject card{{"name", m.name}, {"family", m.family}, {"description", m.description}};
    QStringList problems;
    for (auto it = m.data.constBegin(); it != m.data.constEnd(); ++it) {
      double factor = 1;
      QString unitWhy;
      // An id with no details gives an empty Property, whose name matches nothing, so its data is
      // skipped like that of an unknown property.
      const int field = FieldOfProperty(properties.value(it.key()), factor, unitWhy);
      if (field == -2) problems << unitWhy;
      if (field < 0) continue;
      bool ok = false;
      // Data may hold a list of values separated by commas, and only the first is used:
      // "210000,205000" gives 210000. Text that is no number leaves the figure out, and
      // LacksRequired then decides whether the card can do without it.
      const double value = it.value().section(u',', 0, 0).toDouble(&ok);
      if (ok && std::isfinite(value)) card.insert(QLatin1String(kFields[field].json), value * factor);
    }
    // One unconvertible unit refuses the whole card, so a figure is not dropped unnoticed. All
    // such units of the card are named in one sentence.
    if (!problems.isEmpty()) {
      answer << QJsonObject{{"refused", QStringLiteral("%1 was not added: %2").arg(m.name, problems.join("; "))}};
      continue;
    }
    if (LacksRequired(card)) {
      answer << QJsonObject{
          {"refused", QStringLiteral("%1 lacks density, Young's modulus or Poisson's ratio, so it was not added")
                          .arg(m.name)}};
      continue;
    }
    if (!WriteOwn(card, why)) {
      answer << QJsonObject{{"refused", why}};
      continue;
    }
    ++added;
    answer << QJsonObject{{"card", QJsonObject{{"name", m.name}}},
                          {"written", card.value(QLatin1String("source"))},
                          {"placed", QJsonArray::fromStringList(ModelsOf(card))}};
  }
  Answer(args, answer, QStringLiteral("imported %1 of %2 cards").arg(QString::number(added), QString::number(materials.size())));
  // Every card refused: the answer still says why, card by card.
  return added == 0 && !materials.isEmpty() ? 1 : 0;
}

// These objects are built during static initialisation, before main runs, and tie the two command
// words to each function.
const Verbs::Registration materialsAdd({"materials", "add"}, MaterialsAdd);
const Verbs::Registration materialsEdit({"materials", "edit"}, MaterialsEdit);
const Verbs::Registration materialsImport({"materials", "import"}, MaterialsImport);

}  // namespace

QJsonArray MaterialsOwn::ListEntries() {
  QJsonArray entries;
  // The standard grades written at a person's choice first, then the person's own cards:
  // an own card of a grade's name is listed after it and wins over it.
  for (const bool standard : {true, false}) {
    // Entries come sorted by file name within each folder. A folder that does not exist yet gives
    // an empty list, so no test for it is needed.
    const QFileInfoList files = QDir(standard ? StandardFolder() : OwnFolder())
                                    .entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
      QJsonObject card;
      // completeBaseName drops only the last suffix, so a card named "Alloy 1.5" in "Alloy
      // 1.5.json" keeps its full name. A file that does not hold a JSON object is left out and the
      // rest are still listed.
      if (!ReadOwn(info.completeBaseName(), card, standard)) continue;
      QJsonArray fields;
      for (const FigureField& field : kFields) {
        const QJsonValue value = card.value(QLatin1String(field.json));
        // Figures the card lacks give no row, so the number of rows varies from card to card.
        if (!value.isDouble()) continue;
        fields << QJsonObject{{"key", field.key},
                              {"label", field.label},
                              {"flag", QStringLiteral("--%1").arg(QLatin1String(field.option))},
                              {"value", value},
                              {"unit", field.unit}};
      }
      const QStringList models = ModelsOf(card);
      entries << QJsonObject{{"name", card.value(QLatin1String("name"))},
                             {"library", standard ? "standard" : "own"},
                             {"models", QJsonArray::fromStringList(models)},
                             {"source", card.value(QLatin1String("source"))},
                             {"family", card.value(QLatin1String("family"))},
                             {"description", card.value(QLatin1String("description"))},
                             {"file", card.value(QLatin1String("file"))},
                             {"answers", standard ? QStringLiteral("stress and thermal studies")
                                                  : QStringLiteral("your own card")},
                             {"fields", fields}};
    }
  }
  return entries;
}

// The own card is tried first, in keeping with the list, where it wins over a standard one of the
// same name. Shipped cards are not searched here.
bool MaterialsOwn::Show(const QString& name, QJsonObject& card) {
  return ReadOwn(name, card) || ReadOwn(name, card, true);
}

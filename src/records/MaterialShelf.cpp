/*
 * Sorts material cards into those a study can use and counts of the rest, puts the result into
 * words, and builds the list to pick from. ShelfFor folds cards of one name together, then sends
 * each to the shelf or to one of three counts; Said, Short and Hidden work from that finished
 * shelf. OfferedInOrder needs the whole library besides the shelf, to tell a grade with no card
 * from one whose card was left out. Its entries point at cards inside the shelf, so the shelf must
 * outlive them and its usable list must not change meanwhile.
 */
#include "records/MaterialShelf.h"

#include <QRegularExpression>

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// Looks for the key only, with case counting; the field's value is not examined, so an empty one
// passes too.
bool ShelfCardHasField(const MaterialEntry& card, const char* key) {
  for (const MaterialFieldValue& field : card.fields)
    if (field.key == QLatin1String(key)) return true;
  return false;
}

}  // namespace

MaterialShelf ShelfFor(const QList<MaterialEntry>& library, StudyNeeds needs) {
  QList<MaterialEntry> cards;
  // Holds an index rather than a pointer, because append may move the list's storage.
  QHash<QString, qsizetype> placeOf;
  for (const MaterialEntry& card : library) {
    // The first card of a name stands until an "own" one comes; of two own cards the later wins,
    // and another library's card after an own one changes nothing.
    const auto seen = placeOf.constFind(card.name);
    if (seen == placeOf.constEnd()) {
      placeOf.insert(card.name, cards.size());
      cards.append(card);
    } else if (card.library == QLatin1String("own")) {
      // The person's own card keeps the first card's place.
      cards[seen.value()] = card;
    }
  }
  MaterialShelf shelf;
  QSet<QString> families;
  int noData = 0;
  int noElastic = 0;
  int lacking = 0;
  for (const MaterialEntry& card : cards) {
    // The tests run from the widest lack to the narrowest, so a card adds to one count at most:
    // with no models and no yield strength it raises noData alone.
    if (card.models.isEmpty()) {
      ++noData;
      families.insert(card.family.section(QLatin1Char('/'), 0, 0));
    } else if (!card.models.contains(QStringLiteral("elastic"))) {
      ++noElastic;
    } else if (needs == StudyNeeds::Strength) {
      if (ShelfCardHasField(card, "YieldStrength"))
        shelf.usable.append(card);
      else
        ++lacking;
    } else if (needs == StudyNeeds::Thermal) {
      if (ShelfCardHasField(card, "ThermalConductivity"))
        shelf.usable.append(card);
      else
        ++lacking;
    } else {
      shelf.usable.append(card);
    }
  }
  // Cards without a family leave an empty string in the set, which would sort first and print as a
  // stray comma.
  families.remove(QString());
  QStringList named(families.begin(), families.end());
  // QSet iterates in no fixed order; sorting keeps the sentence the same from run to run.
  std::sort(named.begin(), named.end());
  shelf.leftOut.append({QStringLiteral("hold no engineering data (%1)").arg(named.join(QStringLiteral(", "))), noData});
  shelf.leftOut.append({QStringLiteral("lack density, Young's modulus or Poisson's ratio"), noElastic});
  shelf.leftOut.append({needs == StudyNeeds::Strength ? QStringLiteral("lack a yield strength; Edit Material adds one")
                                                      : QStringLiteral("lack a conductivity; Edit Material adds one"),
                        lacking});
  return shelf;
}

QString MaterialShelf::Said() const {
  QStringList groups;
  for (const QPair<QString, int>& group : leftOut)
    if (group.second > 0) groups.append(QStringLiteral("%1 %2").arg(QString::number(group.second), group.first));
  if (groups.isEmpty()) return QStringLiteral("%1 materials, all of them").arg(usable.size());
  // Counts of 3, 0 and 2 beside 12 usable cards give "12 materials shown; 5 left out:" and two
  // groups. The arg call with several strings fills all places in one pass, so a percent sign in a
  // family name is not taken for a place.
  return QStringLiteral("%1 materials shown; %2 left out: %3")
      .arg(QString::number(usable.size()), QString::number(Hidden()), groups.join(QStringLiteral(", ")));
}

QString MaterialShelf::Short(StudyNeeds needs) const {
  return QStringLiteral("%1 materials with %2 data")
      .arg(QString::number(usable.size()),
           needs == StudyNeeds::Strength ? QStringLiteral("strength") : QStringLiteral("thermal"));
}

int MaterialShelf::Hidden() const {
  int hidden = 0;
  for (const QPair<QString, int>& group : leftOut) hidden += group.second;
  return hidden;
}

QList<OfferedMaterial> OfferedInOrder(const MaterialShelf& shelf, const QList<MaterialEntry>& library,
                                      const QString& kept) {
  static const char* const grades[3] = {"S235JR", "S275JR", "S355JR"};
  QList<OfferedMaterial> offered;
  const auto isGrade = [](const QString& name) {
    return std::any_of(std::begin(grades), std::end(grades),
                       [&name](const char* grade) { return name == QLatin1String(grade); });
  };
  // A shelf card of the same steel under the library's own name ("Steel-S235" for
  // S235JR) already is that steel: offering the grade beside it would list one material
  // twice, as two rows a designer cannot tell apart. A part or study that names the
  // grade itself still finds it.
  const auto sameSteel = [](const QString& card, const QString& grade) {
    // "Steel-S235" loses six characters and leaves "S235", which equals "S235JR" less its last
    // two. The size test keeps at(5) in range and leaves something to compare.
    QString stem = card;
    if (stem.startsWith(QLatin1String("Steel"), Qt::CaseInsensitive) && stem.size() > 6 &&
        QStringLiteral("- _").contains(stem.at(5)))
      stem = stem.mid(6);
    return stem.compare(grade, Qt::CaseInsensitive) == 0 || stem.compare(grade.chopped(2), Qt::CaseInsensitive) == 0;
  };
  for (const char* grade : grades) {
    const QString name = QLatin1String(grade);
    const auto named = [&name](const MaterialEntry& card) { return card.name == name; };
    const auto usable = std::find_if(shelf.usable.cbegin(), shelf.usable.cend(), named);
    const auto carded = [&name, &sameSteel](const MaterialEntry& card) {
      return card.name != name && sameSteel(card.name, name);
    };
    // A grade whose card is in the library but not on the shelf meets neither branch and is not
    // offered, even when kept names it.
    if (usable != shelf.usable.cend())
      offered.append(OfferedMaterial{&*usable, QString()});
    else if (std::none_of(library.cbegin(), library.cend(), named) &&
             (kept == name || kept == QLatin1String("std:") + name ||
              std::none_of(shelf.usable.cbegin(), shelf.usable.cend(), carded)))
      offered.append(OfferedMaterial{nullptr, name});
  }
  // Cards named exactly as a grade were placed by the loop above; "Steel-S235" is not such a name
  // and comes here.
  for (const MaterialEntry& card : shelf.usable)
    if (!isGrade(card.name)) offered.append(OfferedMaterial{&card, QString()});
  return offered;
}

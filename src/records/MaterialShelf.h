#pragma once

// The material library sorted for one study: the cards the study can use, in library
// order, and the cards it cannot use counted by what they lack, in words that say what
// is missing. A pure computation on the cards the engine listed.

#include "common/MaterialsRecord.h"

#include <QList>
#include <QPair>
#include <QString>

enum class StudyNeeds { Strength = 0, Thermal = 1 };

struct MaterialShelf {
  QList<MaterialEntry> usable;
  // Always three groups, in order: no engineering data, no elastic data, no yield
  // strength (or conductivity); a count may be 0.
  QList<QPair<QString, int>> leftOut;

  // "%1 materials, all of them" or "%1 materials shown; %2 left out: %3".
  QString Said() const;
  QString Short(StudyNeeds needs) const;
  // The cards left out, all groups together.
  int Hidden() const;
};

// One card per name (a card of the library "own" takes the place of the card of that
// name before it), then each card to the shelf or to the group of what it lacks.
MaterialShelf ShelfFor(const QList<MaterialEntry>& library, StudyNeeds needs);

// One entry of a study's material list: a usable card, or an EN 10025-2 grade whose card
// is written only when it is chosen.
struct OfferedMaterial {
  const MaterialEntry* card = nullptr;
  QString grade;
};

// The list every study offers, in one order: the EN 10025-2 structural steels first, in
// grade order, each as its card when the shelf has one and by its grade when the library
// has no card of that name yet and the shelf no card of that steel by another name
// ("Steel-S235"), so no steel is listed twice, unless `kept` (the grade or its "std:"
// key) is what the part or study names (a card the study cannot use is not offered),
// then the shelf's other cards. The entries point into `shelf`.
QList<OfferedMaterial> OfferedInOrder(const MaterialShelf& shelf, const QList<MaterialEntry>& library,
                                      const QString& kept = QString());


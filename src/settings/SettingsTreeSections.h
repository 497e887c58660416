#pragma once

// The Settings window's table of sections, as code. The table is cut by the families of
// its sections, one file each, and each file appends its sections in the table's order:
// part verbs from Build to Compare, part verbs from Bill of Materials to Material,
// physics, media and the line question, then the engines and the window's own pages.

#include "settings/SettingsTree.h"

#include <QList>
#include <QString>

namespace SettingsTreeSections {

using Section = SettingsTree::Section;
using Row = SettingsTree::Row;
using Kind = SettingsTree::RowKind;
using Origin = SettingsTree::RowOrigin;

// The three note texts many rows share, made once for the whole table.
struct SharedNotes {
  QString notSettable;    // "Fixed: Kesk sets this itself."
  QString foundByEngine;  // "Found by the engine. See Engines."
  QString setIn;          // "Set in the %1.", filled with the spec document
};
const SharedNotes& Notes();

// The note of a fixed time limit, in seconds: "Fixed: a run that takes longer than 120 s
// is stopped."
QString FixedLimit(int ms);

// "Set in the <spec>." followed directly by more, which brings its own leading blank.
QString SetIn(const QString& spec, const QString& more = QString());

// The whole table in order, built on first use and shared by every window.
const QList<Section>& Table();

void AppendPartBuildToCompare(QList<Section>& table);
void AppendPartBomToMaterials(QList<Section>& table);
void AppendPhysics(QList<Section>& table);
void AppendMediaAndLine(QList<Section>& table);
void AppendEnginesAndPages(QList<Section>& table);

}  // namespace SettingsTreeSections

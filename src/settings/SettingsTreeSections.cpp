/*
 * Builds the settings table once per process, from five appenders run in a fixed order, and adds
 * it to a window's own sections; the note helpers supply wording that rows share.
 */
#include "settings/SettingsTreeSections.h"

namespace SettingsTreeSections {

const SharedNotes& Notes() {
  static const SharedNotes notes{
      QStringLiteral("Fixed: Kesk sets this itself."),
      QStringLiteral("Found by the engine. See Engines."),
      QStringLiteral("Set in the %1."),
  };
  return notes;
}

QString FixedLimit(int ms) {
  // Dividing by 1000.0 keeps fractions: 1500 reads "1.5 s", 120000 reads "120 s".
  return QStringLiteral("Fixed: a run that takes longer than %1 s is stopped.").arg(QString::number(ms / 1000.0));
}

QString SetIn(const QString& spec, const QString& more) {
  return Notes().setIn.arg(spec) + more;
}

const QList<Section>& Table() {
  static const QList<Section> table = [] {
    QList<Section> made;
    AppendPartBuildToCompare(made);
    AppendPartBomToMaterials(made);
    AppendPhysics(made);
    AppendMediaAndLine(made);
    AppendEnginesAndPages(made);
    return made;
  }();
  return table;
}

}  // namespace SettingsTreeSections

// Appends without clearing, so it must run once per window or sections repeat.
void SettingsTree::BuildSections() {
  // Each window holds its own copy; the lists inside share their text until written.
  sections += SettingsTreeSections::Table();
}

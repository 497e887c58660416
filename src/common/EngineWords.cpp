/*
 * Rewords what the engine says, which names command lines and configuration keys, into the words
 * of the window. WindowWords passes a text through each row of a table in order, each row working
 * on what the rows before it left. WindowWordsInUnits starts from that result, writes its figures
 * in the unit system in use and then groups its large counts. SaysACommandLine tells whether a
 * text still speaks of a command. The table and the patterns are built on first use and kept.
 */
#include "common/EngineWords.h"

#include "common/Figures.h"

#include <QRegularExpression>

namespace {

// clang-format off
const EngineWordsRow kRows[] = {
    {R"re(^[Nn]o model size is downloaded yet; (\S+) fits this computer( \([^)]*\))?, and kesk models local pull \S+ downloads it(.*)\.$)re",
     R"re(No model is downloaded yet; \1 fits this computer\2, and Set Up \1 downloads it\3.)re",
     "no model size is downloaded yet; L fits this computer (about 5.2 GB download), and kesk models local pull l downloads it."},
    {R"re(^(.+) is on (.+) and registered with provider "([^"]+)", so kesk ask uses it now\.$)re",
     R"re(\1 is on \2 and set up as a \3 model, so Ask uses it now.)re",
     R"re(qwen3:8b is on this machine and registered with provider "local", so kesk ask uses it now.)re"},
    {R"re(^(.+); kesk models local pull \S+ registers (\S+)\.$)re",
     R"re(\1; Set Up \2 sets it up for Ask, with nothing to download.)re",
     "L is on this computer; kesk models local pull l registers L."},
    {R"re(^(.+)the memory figure was not measured on darwin(.*)$)re",
     R"re(\1the memory figure was not measured on a Mac\2)re",
     "L (qwen3:8b) is here and not registered: needs 7.0 GB of memory and 5.23 GB of disk; the memory figure was not measured on darwin."},
    {R"re(^Blender not found\. Unavailable: kesk render and kesk mesh\.$)re",
     "Blender not found. Unavailable: Render Picture and Edit Mesh.",
     "Blender not found. Unavailable: kesk render and kesk mesh."},
    {R"re(^install Blender (\S+) or later from (\S+), or point KESK_BLENDER at (it|one)$)re",
     R"re(install Blender \1 or later from \2, then press Check Again)re",
     "install Blender 4.2 or later from https://www.blender.org/download/, or point KESK_BLENDER at it"},
    {R"re(^mesh done: (\d+) nodes$)re", R"re(Mesh made: \1 nodes)re", "mesh done: 12345 nodes"},
    {R"re(\bmeshSizeMm (\S+ mm) (would mesh|meshed) (.+); meshSizeMm (\S+ mm) or more fits\b)re",
     R"re(Element size \1 \2 \3; an element size of \4 or more fits)re",
     "meshSizeMm 7 mm would mesh Part1.step into about 220000 nodes, more than the 150,000 a mesh may have here (the setting compute.maxMeshNodes); meshSizeMm 8.1 mm or more fits"},
    {R"re(\bconvergence\.sizesMm (\S+ mm) (would mesh|meshed) (.+); convergence\.sizesMm (\S+ mm) or more fits\b)re",
     R"re(The convergence check's size \1 \2 \3; a size of \4 or more fits)re",
     "convergence.sizesMm 2 mm would mesh Part1.step into about 400000 nodes, more than the 150,000 a mesh may have here (the setting compute.maxMeshNodes); convergence.sizesMm 3.4 mm or more fits"},
    {R"re(\bmeshSizeMm is (\S+ mm), and a mesh needs an element size above 0 mm: give meshSizeMm a size\b)re",
     R"re(Element size is \1, and a mesh needs an element size above 0 mm: give it a size)re",
     "meshSizeMm is 0 mm, and a mesh needs an element size above 0 mm: give meshSizeMm a size, such as 4 mm"},
    // The engine names its limit by its configuration key, which no box of the window
    // shows or sets.
    {R"re(\(the setting compute\.maxMeshNodes\))re", "(the engine's own limit)",
     "more than the 150,000 a mesh may have here (the setting compute.maxMeshNodes)"},
    {R"re(\bkesk models prices --refresh\b)re", "Refresh Prices", "kesk models prices --refresh"},
    {R"re(\bkesk models local pull \S+\b)re", "Set Up", "kesk models local pull l"},
    {R"re(\bkesk models local\b)re", "Local Models", "kesk models local"},
    {R"re(\bkesk models add \S+\b)re", "Add Model", "kesk models add l"},
    {R"re(\bkesk models\b)re", "Models", "kesk models"},
    {R"re(\bkesk route explain\b)re", "Model Choice", "kesk route explain"},
    {R"re(\bkesk route set ask\b)re", "Pin", "kesk route set ask"},
    {R"re(\bkesk route unset ask\b)re", "Unpin", "kesk route unset ask"},
    {R"re(\bkesk route\b)re", "Model Choice", "kesk route"},
    {R"re(\bkesk source read\b)re", "Read Source", "kesk source read"},
    {R"re(\bkesk source list\b)re", "Sources", "kesk source list"},
    {R"re(\bkesk source drop\b)re", "Remove Source", "kesk source drop"},
    {R"re(\bkesk ask --json\b)re", "Ask", "kesk ask --json"},
    {R"re(\bkesk ask\b)re", "Ask", "kesk ask"},
    {R"re(\bkesk review read\[\](?![a-z-]))re", "Reviewed source", "kesk review read[]"},
    {R"re(\bkesk review\b)re", "Review", "kesk review"},
    {R"re(\bkesk budget\b)re", "Budget", "kesk budget"},
    {R"re(\bkesk spend\b)re", "Spending", "kesk spend"},
    {R"re(\bkesk estimate\b)re", "Cost Estimate", "kesk estimate"},
    {R"re(\bkesk goal edit\b)re", "Edit Plan", "kesk goal edit"},
    {R"re(\bkesk goal step\b)re", "Run Step", "kesk goal step"},
};
// clang-format on

struct CompiledRow {
  // Kept compiled, because each call of WindowWords runs all the patterns.
  QRegularExpression pattern;
  // May hold \1 to \4, which stand for the groups its pattern caught.
  QString replacement;
};

// Keeps the order of the table, on which WindowWords depends.
const QList<CompiledRow>& Compiled() {
  static const QList<CompiledRow> compiled = [] {
    QList<CompiledRow> rows;
    for (const EngineWordsRow& row : EngineWordsTable()) {
      rows.append({QRegularExpression(QString::fromUtf8(row.pattern)), QString::fromUtf8(row.replacement)});
    }
    return rows;
  }();
  return compiled;
}

}  // namespace

// The third text of a row is a sample of what its pattern matches; the rewording does not use it.
const QList<EngineWordsRow>& EngineWordsTable() {
  static const QList<EngineWordsRow> rows(std::begin(kRows), std::end(kRows));
  return rows;
}

// A text that no row matches comes back unchanged. Rows anchored at both ends match only when the
// sentence is the entire text; inside a longer text, its commands are left to the short rows
// further down.
QString WindowWords(const QString& text) {
  QString worded = text;
  // Order matters: whole sentences come first, then commands from longer to shorter. "kesk models
  // local pull l" must become "Set Up" before the row for "kesk models" runs, or it would end as
  // "Models local pull l". One sentence may also pass through several rows: the element size row
  // rewords the sizes and keeps "(the setting compute.maxMeshNodes)", which a later row then
  // replaces.
  for (const CompiledRow& row : Compiled()) worded.replace(row.pattern, row.replacement);
  return worded;
}

QString WindowWordsInUnits(const QString& text) {
  // A number standing on its own, then a unit the engine writes; the unit must end there,
  // so that "mm/s", "Nm" or "125 nodes" are never taken for one.
  static const QRegularExpression figure(QStringLiteral(
      R"re((?<![\w.])(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?) ?(mm²|mm2|mm³|mm3|mm|MPa|kN|N|°C)(?![\w²³/]))re"));
  // The words come before the units, because several rows look for sizes in mm and would no longer
  // match once 7 mm had been turned into inches.
  const QString worded = WindowWords(text);
  QString shown;
  qsizetype from = 0;
  QRegularExpressionMatchIterator each = figure.globalMatch(worded);
  while (each.hasNext()) {
    const QRegularExpressionMatch match = each.next();
    const QString written = match.captured(2);
    // The raised spellings are folded into the plain names given to Figures; the text as written
    // stays in the match for when nothing is converted.
    const QString unit = written == QStringLiteral("mm²")   ? QStringLiteral("mm2")
                         : written == QStringLiteral("mm³") ? QStringLiteral("mm3")
                         : written == QStringLiteral("°C")  ? QStringLiteral("C")
                                                            : written;
    // Digits alone do not ensure a usable value: 1e999 overflows, number stays false and the
    // figure is left as written.
    bool number = false;
    const double value = match.captured(1).toDouble(&number);
    // Only the unit of this result is used, to see whether the system in use changes it. If it
    // does not, the matched text is kept to the letter, so "5.0 mm²" keeps its zero and its raised
    // 2.
    const Figures::Converted converted = Figures::InSystem(value, unit, Figures::Now().system);
    // The text between two figures is copied as it stands, and from then moves past the figure
    // just handled.
    shown += worded.mid(from, match.capturedStart() - from);
    // A length reads as every other length of the window reads (0.3150 in beside the
    // mesh size's box, never 0.315 in on the line under it).
    shown += !number || converted.unit == unit     ? match.captured(0)
             : unit == QLatin1String("mm")         ? FigureLength(value)
                                                   : FigureTyped(value, unit);
    from = match.capturedEnd();
  }
  // The rest after the last figure, or the whole text when there was none.
  shown += worded.mid(from);
  // A count of nodes or elements is grouped as the window writes counts (12,345 nodes).
  static const QRegularExpression count(QStringLiteral(R"re((?<![\w.,])(\d{5,})(?= (?:nodes|elements)\b))re"));
  // Five digits or more, so 220000 nodes is grouped and 9999 nodes is not. The word after the
  // number is only looked at, not taken into the match, so it is copied along with the text that
  // follows.
  QString grouped;
  // The second pass walks the converted text, where the offsets of the first no longer hold.
  from = 0;
  QRegularExpressionMatchIterator counts = count.globalMatch(shown);
  while (counts.hasNext()) {
    const QRegularExpressionMatch match = counts.next();
    grouped += shown.mid(from, match.capturedStart() - from) + Figures::Grouped(match.captured(1));
    from = match.capturedEnd();
  }
  return grouped + shown.mid(from);
}

// True for "kesk" followed by a space and a small letter, or for an option such as --json at the
// start or after a space. "Kesk" alone or a double dash inside a word does not count. "kesk goal
// edit" gives true, and its reworded form "Edit Plan" gives false.
bool SaysACommandLine(const QString& text) {
  static const QRegularExpression cli(QStringLiteral(R"re((\bkesk [a-z]+|(^|\s)--[a-z][a-z-]+))re"));
  return cli.match(text).hasMatch();
}

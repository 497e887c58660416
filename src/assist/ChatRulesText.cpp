// The chat's rules about the text of an answer: numbers rounded and kept with their
// units outside code, the marks that say whether a checked claim backs a number, code
// written for another program, and a few short wordings.

#include "assist/ChatRules.h"
#include "assist/ChatRulesKit.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace ChatRules {
namespace {

// The unit words the number rules know. Order matters: a pattern tries them left to
// right, so the longer words come before the words they begin with.
const QString kUnits = QStringLiteral(
    "mm\\^?[23]|mm\u00B2|mm\u00B3|kN\u00B7m|N\u00B7mm|N\u00B7m|Nm|kNm|MPa|GPa|kPa|Pa|kN|N|\u00B0C|K|kW|W|kHz|MHz|Hz|kg|"
    "g|mm/s|m/s|rpm|ms|min|s|mm|cm|\u00B5m|m|%|USD|EUR|GB|MB|KB|h|V|A|bar");

// change applied to every piece of text that is not Markdown code: fenced blocks and
// inline spans are left exactly as written.
QString OutsideCode(const QString& text, const std::function<QString(const QString&)>& change) {
  QStringList lines = text.split(QLatin1Char('\n'));
  bool fenced = false;
  for (QString& line : lines) {
    // The fence line itself is skipped too, so its language tag is not changed. A fence that is
    // never closed protects the rest of the text.
    if (line.trimmed().startsWith(QLatin1String("```"))) {
      fenced = !fenced;
      continue;
    }
    if (fenced) continue;
    QStringList pieces = line.split(QLatin1Char('`'));
    // Splitting at backticks puts prose at even indexes and code at odd ones: "a `b` c" gives a,
    // b, c, and only a and c are changed. Joining with the same character restores the line.
    for (qsizetype i = 0; i < pieces.size(); i += 2) pieces[i] = change(pieces[i]);
    line = pieces.join(QLatin1Char('`'));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString RoundNumbers(const QString& text) {
  // The look-around leaves alone anything joined to a letter, digit or further dot, such as
  // "v1.25" or "1.2.3". In "10-3.14159" the dash follows a digit, so it is not taken as a minus
  // sign.
  static const QRegularExpression decimal(QStringLiteral("(?<![\\w.])(-?)(\\d+)\\.(\\d+)(?![\\w.])"));
  QString out;
  // Marks the end of the last match; the text between matches is copied from here unchanged.
  qsizetype copied = 0;
  QRegularExpressionMatchIterator it = decimal.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    out += QStringView(text).mid(copied, match.capturedStart() - copied);
    copied = match.capturedEnd();
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    const double value = match.captured(0).toDouble();
    // Aims at four significant digits. 12.3456 has two whole digits, so two places give 12.35.
    // 0.0123456 has a log10 floor of -2, so five places give 0.01235. 12345.6 gets no places and
    // becomes 12346. Zero is kept from log10, which has no finite value there.
    qsizetype places = 0;
    if (whole == QLatin1String("0") && value != 0)
      places = 3 - qsizetype(std::floor(std::log10(std::fabs(value))));
    else
      places = std::max<qsizetype>(0, 4 - whole.size());
    // Only shortens: 2.5 stays "2.5" and is not padded to "2.500".
    if (places < fraction.size())
      out += QString::number(value, 'f', int(places));
    else
      out += match.captured(0);
  }
  out += QStringView(text).mid(copied);
  return out;
}

QString RoundMarkdown(const QString& markdown) {
  return OutsideCode(markdown, RoundNumbers);
}

QString KeepUnitsTogether(const QString& markdown) {
  // The closing look-ahead makes the unit a whole word, so "5 mothers" is not read as 5 m. The
  // space becomes a no-break one, which keeps "25 mm" on one line when the text wraps.
  static const QRegularExpression gap(QStringLiteral("(\\d) (%1)(?![\\w])").arg(kUnits));
  return OutsideCode(markdown, [](const QString& piece) {
    QString joined = piece;
    joined.replace(gap, QStringLiteral("\\1\u00A0\\2"));
    return joined;
  });
}

// This is a bare alternation, so a caller must put it in a group before adding anything around it.
QString UnitsPattern() {
  return kUnits;
}

// Gives one mark per distinct number text, in the order the claims first mention it, and only for
// numbers the answer also contains.
QList<NumberMark> MarksFor(const QString& answer, const QList<AskClaim>& claims) {
  static const QRegularExpression number(
      QStringLiteral("(?<![\\w.])-?\\d+(?:[.,]\\d+)?(?:[ \\x{00A0}]?(?:%1))?(?![\\w])").arg(kUnits));
  QList<NumberMark> marks;
  QSet<QString> seen;
  for (const AskClaim& claim : claims) {
    const bool supported = claim.state == QLatin1String("supported");
    QRegularExpressionMatchIterator it = number.globalMatch(claim.text);
    while (it.hasNext()) {
      QString n = it.next().captured(0);
      // With plain spaces as the key, "25 mm" counts as one number whichever space a claim used.
      n.replace(QChar(0x00A0), QLatin1Char(' '));
      QString joined = n;
      joined.replace(QLatin1Char(' '), QChar(0x00A0));
      // Both spellings are looked for, since KeepUnitsTogether may already have put no-break
      // spaces in the answer.
      if (!answer.contains(n) && !answer.contains(joined)) continue;
      if (!seen.contains(n)) {
        seen.insert(n);
        marks << NumberMark{n, supported, claim.state};
      } else if (!supported) {
        for (NumberMark& mark : marks) {
          if (mark.text != n) continue;
          mark.confirmed = false;
          mark.state = claim.state;
        }
      }
    }
  }
  return marks;
}

QString ForeignCode(const QString& answer) {
  // The lazy body stops at the nearest closing fence, so two blocks are not read as one.
  static const QRegularExpression fence(QStringLiteral("```\\s*([A-Za-z0-9_+#\\-]*)\\s*\\n([\\s\\S]*?)```"));
  static const QHash<QString, QString> named{
      {QStringLiteral("scad"), QStringLiteral("OpenSCAD")},     {QStringLiteral("openscad"), QStringLiteral("OpenSCAD")},
      {QStringLiteral("python"), QStringLiteral("Python")},     {QStringLiteral("py"), QStringLiteral("Python")},
      {QStringLiteral("cadquery"), QStringLiteral("CadQuery")}, {QStringLiteral("freecad"), QStringLiteral("FreeCAD")},
      {QStringLiteral("javascript"), QStringLiteral("JavaScript")}, {QStringLiteral("js"), QStringLiteral("JavaScript")},
      {QStringLiteral("typescript"), QStringLiteral("TypeScript")}, {QStringLiteral("ts"), QStringLiteral("TypeScript")},
      {QStringLiteral("cpp"), QStringLiteral("C++")},           {QStringLiteral("c++"), QStringLiteral("C++")},
      {QStringLiteral("c"), QStringLiteral("C")},               {QStringLiteral("csharp"), QStringLiteral("C#")},
      {QStringLiteral("cs"), QStringLiteral("C#")},             {QStringLiteral("java"), QStringLiteral("Java")},
      {QStringLiteral("gcode"), QStringLiteral("G-code")},      {QStringLiteral("g-code"), QStringLiteral("G-code")},
      {QStringLiteral("vba"), QStringLiteral("VBA")},           {QStringLiteral("lua"), QStringLiteral("Lua")},
      {QStringLiteral("lisp"), QStringLiteral("AutoLISP")},     {QStringLiteral("autolisp"), QStringLiteral("AutoLISP")},
      {QStringLiteral("matlab"), QStringLiteral("MATLAB")},     {QStringLiteral("fusion"), QStringLiteral("Fusion 360")},
      {QStringLiteral("step"), QStringLiteral("STEP")},         {QStringLiteral("stl"), QStringLiteral("STL")}};
  static const QRegularExpression scadCall(
      QStringLiteral("\\b(cube|cylinder|difference|union|translate|rotate|linear_extrude)\\s*\\("));
  static const QRegularExpression importLine(QStringLiteral("^\\s*(import|from)\\s+\\w+"),
                                             QRegularExpression::MultilineOption);
  static const QRegularExpression program(
      QStringLiteral("\\b(open|paste|run|load) (it |this |the code |the script )?(in|into) "
                     "(OpenSCAD|FreeCAD|Fusion 360|Fusion|SolidWorks|Onshape|Blender|CadQuery)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  QRegularExpressionMatchIterator it = fence.globalMatch(answer);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    const QString tag = match.captured(1).toLower();
    // A known tag settles the matter without a look at the body; an empty or unknown one falls
    // through to the clues below.
    const auto found = named.constFind(tag);
    if (found != named.constEnd()) return found.value();
    const QString body = match.captured(2);
    if (scadCall.match(body).hasMatch()) return QStringLiteral("OpenSCAD");
    // The checks for CadQuery and FreeCAD must stay ahead of the import check, because their
    // scripts are Python and usually begin with an import.
    if (body.contains(QLatin1String("Workplane("))) return QStringLiteral("CadQuery");
    if (body.contains(QLatin1String("App.")) || body.contains(QLatin1String("Part.make")))
      return QStringLiteral("FreeCAD");
    if (importLine.match(body).hasMatch()) return QStringLiteral("Python");
  }
  // Prose is searched only when no block gave a name. Group 4 is the program as the answer spells
  // it, so "paste the code into freecad" returns "freecad".
  const QRegularExpressionMatch said = program.match(answer);
  return said.hasMatch() ? said.captured(4) : QString();
}

QString Tip(const QString& what, const QString& keys, const QString& more) {
  QStringList pieces;
  if (!keys.isEmpty()) pieces << KeysSaid(keys);
  if (!more.isEmpty()) pieces << more;
  // With neither keys nor more, the tip stays a single line with no trailing newline.
  if (pieces.isEmpty()) return what;
  return what + QLatin1Char('\n') + pieces.join(QStringLiteral("    "));
}

QString KeysSaid(const QString& keys) {
  return keys;
}

QString TitleOf(const QString& text) {
  const QString simple = text.simplified();
  // 57 characters and three dots keep a title within 60. Trimming drops a space left just before
  // the dots.
  if (simple.size() > 60) return simple.left(57).trimmed() + QStringLiteral("...");
  return simple;
}

// A reason for not checking takes precedence over any counts. An empty result means there is no
// check to report, and StepsOf then adds no row.
QString CheckSaid(const AskExchange& exchange) {
  if (!exchange.unchecked.isEmpty()) return QStringLiteral("Not checked (%1)").arg(exchange.unchecked);
  const AskChecked& checked = exchange.checked;
  // Details or a claim count are enough to report, even if present is not set. With 5 claims and 3
  // supported it reads "3 confirmed, 2 unconfirmed"; the floor at 0 prevents a negative count.
  if (checked.present || checked.claims != 0 || !checked.details.isEmpty())
    return QStringLiteral("%1 confirmed, %2 unconfirmed")
        .arg(QString::number(checked.supported), QString::number(std::max(0, checked.claims - checked.supported)));
  return QString();
}

QString ElapsedSaid(qint64 ms) {
  // A negative time gives no text at all.
  if (ms < 0) return QString();
  if (ms < 60000) return QStringLiteral("%1 s").arg(QString::number(double(ms) / 1000.0, 'f', 1));
  const qint64 seconds = ms / 1000;
  // Whole seconds are cut, not rounded, and padded to two digits: 125900 ms reads "2 min 05 s".
  return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace ChatRules

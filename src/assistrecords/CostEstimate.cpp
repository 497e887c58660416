// The readers of the estimate verb's answer: what one cycle of a job, and the whole job,
// would cost, read into the estimate the assistant state keeps and written as the plain
// text the hub shows.

#include "assistrecords/CostEstimate.h"

#include "common/Figures.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace {

// A token count: cut toward zero, with a comma between groups of three digits, in US
// English whatever the program's own locale is.
QString EstimateCount(double value) {
  // NaN and infinities are turned away first, since the conversions below have no meaning for
  // them.
  if (!std::isfinite(value)) return QStringLiteral("0");
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const double whole = std::trunc(value);
  // A count past the 64-bit range is written from the double itself, since converting
  // it to an integer is undefined.
  if (whole >= 9223372036854775807.0 || whole < -9223372036854775807.0) return english.toString(whole, 'f', 0);
  // As doubles both limits above round to plus and minus 2^63. The >= turns away 2^63 itself,
  // which a qint64 cannot hold, while -2^63 fits and gets here. So 1234567.9 is cut to 1234567 and
  // written "1,234,567".
  return english.toString(static_cast<qint64>(whole));
}

// A count with its noun, one or many as the count reads.
QString EstimateCountOf(double value, const QString& one, const QString& many) {
  // The noun follows the finished text and not the raw value: 1.9 is cut to "1" and takes the
  // singular, while 0 takes the plural.
  const QString count = EstimateCount(value);
  return QStringLiteral("%1 %2").arg(count, count == QLatin1String("1") ? one : many);
}

// A dollar amount as the sheet shows it: four places, trailing zeros kept.
QString EstimateDollars(double value) { return Figures::Places(value, 4, Figures::Zeros::Keep); }

// A member's text; empty when it is missing or not text.
QString EstimateSaid(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

// A missing or mistyped member gives an empty object, so the readers below can chain lookups
// without a check at each level.
QJsonObject EstimateObject(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toObject(); }

// The "usd" of a member as money. A missing amount stays missing (empty), never 0.
QString EstimateAmount(const QJsonObject& o, const char* key) {
  // The type is tested before the value is read, so that a real price of 0 is still shown as an
  // amount. An amount sent as text counts as missing.
  const QJsonValue usd = EstimateObject(o, key).value(QLatin1String("usd"));
  return usd.isDouble() ? EstimateDollars(usd.toDouble()) : QString();
}

// The same in the readable text, where a missing amount reads as "-".
QString EstimateUsdOf(const QJsonObject& o, const char* key) {
  const QJsonValue usd = EstimateObject(o, key).value(QLatin1String("usd"));
  return QStringLiteral("$%1").arg(usd.isDouble() ? EstimateDollars(usd.toDouble()) : QStringLiteral("-"));
}

// The "is" text that stands beside an amount; empty when the member or the text is missing.
QString EstimateIsOf(const QJsonObject& o, const char* key) { return EstimateSaid(EstimateObject(o, key), "is"); }

// A verdict outside the four words, a missing one included, gets the last phrase. It points to the
// quality's "said" sentence, which EstimateReadCheaper puts into the row's detail.
QString EstimateQuality(const QString& verdict) {
  if (verdict == QLatin1String("unknown")) return QStringLiteral("not measured here");
  if (verdict == QLatin1String("same")) return QStringLiteral("no measurable difference");
  if (verdict == QLatin1String("better")) return QStringLiteral("better here");
  if (verdict == QLatin1String("worse")) return QStringLiteral("worse here");
  return QStringLiteral("the engine's own words, on this row");
}

// Appends one row, or nothing for an empty object. Read depends on the latter: a list still empty
// after both calls is how it knows that no cheaper route was named.
void EstimateReadCheaper(const QJsonObject& o, const QString& label, QList<SlmCheaper>& into) {
  if (o.isEmpty()) return;
  SlmCheaper row;
  row.label = label;
  row.route = QStringLiteral("%1/%2").arg(EstimateSaid(o, "provider"), EstimateSaid(o, "model"));
  row.local = o.value(QLatin1String("local")).toBool();
  row.saves = EstimateAmount(o, "saves");
  const QJsonObject quality = EstimateObject(o, "quality");
  row.measurable = quality.value(QLatin1String("measurable")).toBool();
  row.quality = EstimateQuality(EstimateSaid(quality, "verdict"));
  QStringList reasons;
  const QJsonObject perCycle = EstimateObject(o, "perCycle");
  if (!perCycle.isEmpty()) reasons << EstimateSaid(perCycle, "say");
  reasons << EstimateIsOf(o, "saves") << EstimateSaid(quality, "said") << EstimateIsOf(o, "basis");
  // Any of the four sentences may be missing. Dropping the empty ones keeps the join from leaving
  // bare gaps between the others.
  reasons.removeAll(QString());
  row.detail = QStringLiteral("%1: %2").arg(row.route, reasons.join(QStringLiteral("  ")));
  into << row;
}

// Writes the heading, one line for each figure present in the fixed order of the keys, and the
// block's own sentence. An amount of 0.0123 with the text "at least" gives "  $0.0123  at least".
// An empty block writes nothing, not even its heading.
void EstimateCostBlock(const QJsonObject& block, const QString& heading, QStringList& lines) {
  if (block.isEmpty()) return;
  lines << heading;
  for (const char* key : {"low", "ceiling", "perThousandWritten", "measured"}) {
    const QJsonObject figure = EstimateObject(block, key);
    // Only a figure without members is skipped. One that has its "is" text but no "usd" keeps its
    // line, with "$-" as the amount.
    if (figure.isEmpty()) continue;
    lines << QStringLiteral("  %1  %2").arg(EstimateUsdOf(block, key), EstimateSaid(figure, "is"));
  }
  // The empty text at the end becomes a blank line once Readable joins the lines, and so parts
  // this block from the next.
  lines << QStringLiteral("  %1").arg(EstimateSaid(block, "say")) << QString();
}

// The readable form of the same objects that EstimateReadCheaper makes rows of. The savings line
// is written even without an amount, as "$-", where the row's field would stay empty.
void EstimateRouteBlock(const QJsonObject& route, const QString& heading, QStringList& lines) {
  if (route.isEmpty()) return;
  lines << QStringLiteral("%1 %2/%3").arg(heading, EstimateSaid(route, "provider"), EstimateSaid(route, "model"));
  const QJsonObject perCycle = EstimateObject(route, "perCycle");
  if (!perCycle.isEmpty()) lines << QStringLiteral("  %1").arg(EstimateSaid(perCycle, "say"));
  lines << QStringLiteral("  %1  %2").arg(EstimateUsdOf(route, "saves"), EstimateIsOf(route, "saves"));
  lines << QStringLiteral("  %1").arg(EstimateSaid(EstimateObject(route, "quality"), "said")) << QString();
}

const char kEstimateUnreadable[] =
    "the engine answered about cost with something this window could not read as an object. The whole answer is "
    "on the AI Jobs page in the middle of the window, unchanged.";

}  // namespace

namespace CostEstimate {

// Three ways through: an empty answer, a job not priced, and a priced job read in full. Each sets
// only its own fields. The cheaper and cannotKnow lists are appended to, so rows left from an
// earlier read would stay, and would also keep the "none" row from being added.
void Read(const QJsonObject& answer, SlmEstimate& e) {
  if (answer.isEmpty()) {
    e.priced = false;
    e.refusal = QString::fromLatin1(kEstimateUnreadable);
    e.readable = e.refusal;
    return;
  }
  // Read before the branches, because it stands in further down wherever a more exact sentence is
  // missing: the refusal, the token note, the measured note and the whole job's note.
  e.say = EstimateSaid(answer, "say");
  e.priced = answer.value(QLatin1String("priced")).toBool();
  // A missing "priced" reads as false and also ends here. The route, price and cost fields are
  // then left as the caller had them.
  if (!e.priced) {
    e.refusal = EstimateSaid(answer, "refusal");
    if (e.refusal.isEmpty()) e.refusal = e.say;
    e.readable = Readable(answer);
    return;
  }

  const QJsonArray route = answer.value(QLatin1String("route")).toArray();
  QStringList hops;
  for (const QJsonValue& value : route) {
    const QJsonObject hop = value.toObject();
    // All four texts go into one arg call, so a "%1" inside a model name is not taken for a place
    // to fill. A hop with 2 calls reads "provider/model, 2 calls a cycle". A callsPerCycle that is
    // not a whole number reads as 0.
    hops << QStringLiteral("%1/%2, %3 a cycle%4")
                .arg(EstimateSaid(hop, "provider"), EstimateSaid(hop, "model"),
                     EstimateCountOf(hop.value(QLatin1String("callsPerCycle")).toInt(), QStringLiteral("call"),
                                     QStringLiteral("calls")),
                     hop.value(QLatin1String("costsNoMoney")).toBool() ? QStringLiteral(", which runs on this machine")
                                                                        : QString());
  }
  // Each element of the route gives a hop, even one that is no object, so the list is empty only
  // when the route is missing or has no elements.
  if (!hops.isEmpty()) {
    const QJsonObject routedBy = EstimateObject(answer, "routedBy");
    e.routeLine = QStringLiteral("route: %1%2")
                      .arg(hops.join(QStringLiteral("; ")),
                           routedBy.isEmpty() ? QString()
                                              : QStringLiteral(", because %1").arg(EstimateSaid(routedBy, "why")));
  } else {
    e.routeLine =
        QStringLiteral("the engine named no route, so what was priced is on the AI Jobs page in the middle of the window.");
  }

  e.dated = EstimateObject(answer, "prices").value(QLatin1String("dated")).toBool();
  // Only the first hop's basis is quoted, even when the route has several. The refresh hint is
  // added when the prices are not marked as dated.
  const QString basis = route.isEmpty() ? QString() : EstimateIsOf(route.first().toObject(), "basis");
  if (!basis.isEmpty()) {
    e.pricesLine = QStringLiteral("priced %1%2").arg(
        basis, e.dated ? QString() : QStringLiteral(". kesk models prices --refresh fetches a dated one."));
  } else {
    e.pricesLine = QStringLiteral("the engine did not say which price list these stand on.");
  }

  const QJsonObject noMoney = EstimateObject(answer, "noMoney");
  const QJsonObject perCycle = EstimateObject(answer, "perCycle");
  // The presence of members decides, not a flag: an empty "noMoney" object counts as a route that
  // costs money.
  e.noMoney = !noMoney.isEmpty();
  if (e.noMoney) {
    // Here cycleLow holds words and not an amount, so it must not be read back as a number. The
    // ceiling and per-thousand fields stay untouched, and the input token count is filled in this
    // branch only.
    e.cycleLow = QStringLiteral("no money");
    e.cycleLowIs = EstimateSaid(noMoney, "say");
    e.inputTokens = EstimateCount(noMoney.value(QLatin1String("inputTokensPerCycle")).toDouble());
    e.inputTokensIs = e.say;
  } else {
    e.cycleLow = EstimateAmount(perCycle, "low");
    e.cycleLowIs = EstimateIsOf(perCycle, "low");
    e.cycleCeiling = EstimateAmount(perCycle, "ceiling");
    e.cycleCeilingIs = EstimateIsOf(perCycle, "ceiling");
    e.perThousand = EstimateAmount(perCycle, "perThousandWritten");
    e.perThousandIs = EstimateIsOf(perCycle, "perThousandWritten");
  }

  const QJsonArray cannotKnow = answer.value(QLatin1String("cannotKnow")).toArray();
  if (perCycle.value(QLatin1String("measured")).isObject()) {
    e.measured = EstimateAmount(perCycle, "measured");
    e.measuredIs = EstimateIsOf(perCycle, "measured");
  } else {
    e.measured.clear();
    // The reason for a missing measurement is looked for from general to exact: the cycle's
    // sentence, then that of a "nothing-recorded" item, which replaces it. With several such items
    // the last one wins. If the result is empty, the answer's own sentence is used.
    e.measuredIs = EstimateSaid(perCycle, "say");
    for (const QJsonValue& value : cannotKnow) {
      const QJsonObject item = value.toObject();
      if (EstimateSaid(item, "code") == QLatin1String("nothing-recorded")) e.measuredIs = EstimateSaid(item, "said");
    }
    if (e.measuredIs.isEmpty()) e.measuredIs = e.say;
  }

  e.cyclesNamed = answer.value(QLatin1String("cyclesNamed")).toInt();
  // Without a "whole" object the two amounts are not written, and only the sentence is filled.
  if (answer.value(QLatin1String("whole")).isObject()) {
    const QJsonObject whole = EstimateObject(answer, "whole");
    e.wholeLow = EstimateAmount(whole, "low");
    e.wholeCeiling = EstimateAmount(whole, "ceiling");
    e.wholeIs = EstimateSaid(whole, "say");
  } else {
    e.wholeIs = e.say;
  }

  EstimateReadCheaper(EstimateObject(answer, "cheaper"), QStringLiteral("Cheaper option"), e.cheaper);
  EstimateReadCheaper(EstimateObject(answer, "cheaperPaid"), QStringLiteral("cheapest that still costs money"),
                      e.cheaper);
  // The list gets a row that says so instead of staying empty. Its saves and quality stay empty.
  // With cheaperLookedAt at 1 the sentence says "1 other priced model".
  if (e.cheaper.isEmpty()) {
    SlmCheaper none;
    none.label = QStringLiteral("Cheaper option");
    none.route = QStringLiteral("none");
    none.detail = QStringLiteral(
                      "the engine looked at %1 registered here and none of them costs less on this cycle.")
                      .arg(EstimateCountOf(answer.value(QLatin1String("cheaperLookedAt")).toInt(),
                                           QStringLiteral("other priced model"), QStringLiteral("other priced models")));
    e.cheaper << none;
  }

  // An item without a "said" text still adds an empty entry, so the list is as long as the
  // engine's array.
  for (const QJsonValue& value : cannotKnow) e.cannotKnow << EstimateSaid(value.toObject(), "said");
  e.readable = Readable(answer);
}

// Works from the answer alone and not from the estimate, so Read can call it for priced and
// unpriced jobs alike. After the opening sentence a section is written only when its member has
// content, and each one but the caveat ends with an empty entry that becomes a blank line.
QString Readable(const QJsonObject& answer) {
  QStringList lines;
  lines << EstimateSaid(answer, "say") << QString();

  const QJsonArray route = answer.value(QLatin1String("route")).toArray();
  if (!route.isEmpty()) {
    lines << QStringLiteral("WHAT IT WOULD CALL");
    for (const QJsonValue& value : route) {
      const QJsonObject hop = value.toObject();
      lines << QStringLiteral("  %1/%2   %3 a cycle - %4")
                   .arg(EstimateSaid(hop, "provider"), EstimateSaid(hop, "model"),
                        EstimateCountOf(hop.value(QLatin1String("callsPerCycle")).toInt(), QStringLiteral("call"),
                                        QStringLiteral("calls")),
                        EstimateIsOf(hop, "basis"));
    }
    lines << QString();
  }

  // These counts are read as doubles, so one past the 32-bit range, such as 3,000,000,000, is
  // still written in full.
  const QJsonObject tokens = EstimateObject(answer, "tokens");
  if (!tokens.isEmpty()) {
    lines << QStringLiteral(
                 "  %1 a cycle now, %2 once every source hits the clip. Up to %3 a call, and up to %4 at "
                 "every call.")
                 .arg(EstimateCountOf(tokens.value(QLatin1String("inputPerCycle")).toDouble(),
                                      QStringLiteral("input token"), QStringLiteral("input tokens")),
                      EstimateCount(tokens.value(QLatin1String("maxInputPerCycle")).toDouble()),
                      EstimateCountOf(tokens.value(QLatin1String("maxOutputPerCall")).toDouble(),
                                      QStringLiteral("written token"), QStringLiteral("written tokens")),
                      EstimateCountOf(tokens.value(QLatin1String("maxAttemptsPerCall")).toDouble(),
                                      QStringLiteral("attempt"), QStringLiteral("attempts")))
          << QString();
  }

  EstimateCostBlock(EstimateObject(answer, "perCycle"), QStringLiteral("WHAT ONE CYCLE CAN COST"), lines);
  EstimateCostBlock(EstimateObject(answer, "whole"), QStringLiteral("THE WHOLE JOB, OVER THE CYCLE COUNT YOU NAMED"),
                    lines);

  // An answer with both "perCycle" and "noMoney" has both written here, whereas Read lets
  // "noMoney" win.
  const QJsonObject noMoney = EstimateObject(answer, "noMoney");
  if (!noMoney.isEmpty()) lines << EstimateSaid(noMoney, "say") << QString();

  EstimateRouteBlock(EstimateObject(answer, "cheaper"), QStringLiteral("CHEAPER ROUTE:"), lines);
  EstimateRouteBlock(EstimateObject(answer, "cheaperPaid"), QStringLiteral("CHEAPEST THAT STILL COSTS MONEY:"), lines);

  const QJsonArray cannotKnow = answer.value(QLatin1String("cannotKnow")).toArray();
  if (!cannotKnow.isEmpty()) {
    lines << QStringLiteral("WHAT THIS CANNOT KNOW");
    for (const QJsonValue& value : cannotKnow) lines << QStringLiteral("  - %1").arg(EstimateSaid(value.toObject(), "said"));
    lines << QString();
  }

  // The caveat closes the text with no blank line after it. Without one, the text ends in the line
  // feed left by the section before.
  const QString caveat = EstimateSaid(answer, "caveat");
  if (!caveat.isEmpty()) lines << caveat;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace CostEstimate

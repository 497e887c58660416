/*
 * Turns JSON about questions put to a model into AskExchange values, from two directions.
 * FromAnswer takes a reply just received, while ReadAsks splits stored text into lines and hands
 * each parsed object to FromLine, which picks a reader by the line's kind. Both directions share
 * the helpers for cost, claim checks, attachments, actions and conversation notes, so a stored
 * exchange and a fresh one fill the same fields even where their JSON keys differ. The readers
 * fill the exchange passed to them and pass its notDrawn list to RecordFields::ExtraAlso along
 * with the keys they account for. Nothing is kept between calls except the constant key sets.
 */
#include "assist/AskRecord.h"

#include "common/RecordFields.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

using RecordFields::Keys;

// "provider/model": the provider before the first "/", the rest the model; without a
// "/" the whole text is the model.
void AskSplitModel(const QString& text, QString& provider, QString& model) {
  // Just the first slash divides, so a model name may hold slashes itself: "local/a/b" gives
  // provider "local" and model "a/b". A text that begins with a slash gives an empty provider.
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  if (text.isEmpty() || slash < 0) {
    provider.clear();
    model = text;
    return;
  }
  provider = text.left(slash);
  model = text.mid(slash + 1);
}

// A value that is missing or not an object returns a default AskCost with present not set, which
// lets a caller tell "no cost given" from a cost of zero.
AskCost AskReadCost(const QJsonValue& value, QStringList& notDrawn) {
  AskCost cost;
  if (!value.isObject()) return cost;
  const QJsonObject object = value.toObject();
  cost.present = true;
  cost.usd = RecordFields::Num(object, "usd");
  cost.usdIsFloor = RecordFields::Bool(object, "usdIsFloor");
  cost.calls = RecordFields::Int(object, "calls");
  cost.unpricedCalls = RecordFields::Int(object, "unpricedCalls");
  cost.spends = RecordFields::Bool(object, "spends");
  // The keys this reader accounts for; a key newly read above belongs in this set too. The "cost."
  // prefix tells these names apart from keys of the enclosing object, since they share one list.
  static const Keys known{"usd", "usdIsFloor", "calls", "unpricedCalls", "spends"};
  RecordFields::ExtraAlso(notDrawn, object, known, QStringLiteral("cost."));
  return cost;
}

// Lets three exact spellings through and folds everything else, including an empty state, into
// "not checked". The comparison is case-sensitive, so "Supported" also becomes "not checked": an
// unfamiliar word can't pass for a verdict.
QString AskClaimState(const QString& state) {
  if (state == QLatin1String("supported") || state == QLatin1String("contradicted") ||
      state == QLatin1String("no evidence"))
    return state;
  return QStringLiteral("not checked");
}

// Reads the result of a claim check, which stored lines hold under "checked" and a fresh answer
// under "verify"; the prefix carries that name into notDrawn. As with a cost, present stays unset
// when the value is no object.
AskChecked AskReadChecked(const QJsonValue& value, const QString& prefix, QStringList& notDrawn) {
  AskChecked checked;
  if (!value.isObject()) return checked;
  const QJsonObject object = value.toObject();
  checked.present = true;
  // The totals are taken as the JSON gives them, not counted from the details below, so the two
  // need not agree.
  checked.claims = RecordFields::Int(object, "claims");
  checked.supported = RecordFields::Int(object, "supported");
  checked.weak = RecordFields::Int(object, "weak");
  checked.unsupported = RecordFields::Int(object, "unsupported");
  checked.caught = RecordFields::Sentences(object, "caught");
  // A missing or non-array "details" yields an empty array and no claims. An item that is not an
  // object still adds a claim, read from an empty object, so the list keeps the length and order
  // of the array.
  for (const QJsonValue& item : object.value(QLatin1String("details")).toArray()) {
    const QJsonObject claimObject = item.toObject();
    AskClaim claim;
    claim.text = RecordFields::Text(claimObject, "text");
    claim.state = AskClaimState(RecordFields::Text(claimObject, "state"));
    claim.source = RecordFields::Text(claimObject, "source");
    claim.reason = RecordFields::Text(claimObject, "reason");
    claim.basis = RecordFields::Text(claimObject, "basis");
    checked.details << claim;
  }
  static const Keys known{"claims", "supported", "weak", "unsupported", "caught", "details"};
  RecordFields::ExtraAlso(notDrawn, object, known, prefix);
  return checked;
}

// Gives one attachment for each array item, in the same order; a value that is no array gives an
// empty list. The prefix used for unknown keys holds no index, so it doesn't tell which attachment
// a key came from.
QList<AskAttachment> AskReadAttachments(const QJsonValue& value, QStringList& notDrawn) {
  QList<AskAttachment> attachments;
  static const Keys known{"ref",  "name",  "sha256", "kept",   "kind",   "reader", "pages",
                          "chars", "offered", "cut", "cutSay", "quoted", "unseen"};
  for (const QJsonValue& item : value.toArray()) {
    const QJsonObject object = item.toObject();
    AskAttachment attachment;
    attachment.ref = RecordFields::Text(object, "ref");
    attachment.name = RecordFields::Text(object, "name");
    attachment.sha256 = RecordFields::Text(object, "sha256");
    attachment.kept = RecordFields::Text(object, "kept");
    attachment.kind = RecordFields::Text(object, "kind");
    attachment.reader = RecordFields::Text(object, "reader");
    int pages = 0;
    const QJsonValue pagesValue = object.value(QLatin1String("pages"));
    // -1 stands for "no page count": the key is absent, is not a number, or is a number WholeInt
    // turns down. That keeps it distinct from a count of 0, which the other counts here can't
    // express.
    attachment.pages = pagesValue.isDouble() && RecordFields::WholeInt(pagesValue.toDouble(), pages) ? pages : -1;
    attachment.chars = RecordFields::Int(object, "chars");
    attachment.offered = RecordFields::Int(object, "offered");
    attachment.cut = RecordFields::Int(object, "cut");
    attachment.cutSay = RecordFields::Text(object, "cutSay");
    attachment.unseen = RecordFields::Text(object, "unseen");
    for (const QJsonValue& quoteValue : object.value(QLatin1String("quoted")).toArray()) {
      const QJsonObject quoteObject = quoteValue.toObject();
      attachment.quoted << AskQuote{RecordFields::Int(quoteObject, "start"), RecordFields::Int(quoteObject, "end"),
                                    RecordFields::Text(quoteObject, "text")};
    }
    RecordFields::ExtraAlso(notDrawn, object, known, QStringLiteral("attachments."));
    attachments << attachment;
  }
  return attachments;
}

// withOk is set for acted lines alone, whose actions have been carried out and so have an outcome.
// For the other callers acted and ok keep their defaults, and an "ok" key in the JSON is not
// looked at.
QList<AskAction> AskReadActions(const QJsonValue& value, bool withOk) {
  QList<AskAction> actions;
  for (const QJsonValue& item : value.toArray()) {
    const QJsonObject object = item.toObject();
    AskAction action;
    action.n = RecordFields::Int(object, "n");
    action.tool = RecordFields::Text(object, "tool");
    action.step = RecordFields::Text(object, "step");
    action.refused = RecordFields::Text(object, "refused");
    // The operations stay raw JSON; their content is not examined here.
    action.ops = object.value(QLatin1String("ops")).toArray();
    if (withOk) {
      action.acted = true;
      action.ok = RecordFields::Bool(object, "ok");
    }
    actions << action;
  }
  return actions;
}

// What an ask line and a final answer say about the conversation around the answer.
void AskReadConversation(const QJsonObject& object, AskExchange& exchange) {
  // One note is shown at most: the sentence about a cut prompt wins, and the context warning is
  // used when there is none.
  exchange.promptNote = RecordFields::Text(object, "promptCutSay");
  if (exchange.promptNote.isEmpty()) exchange.promptNote = RecordFields::Text(object, "contextWarning");
  exchange.decision = RecordFields::Text(object, "decision");
  exchange.ranOnHost = RecordFields::Text(object.value(QLatin1String("ranOn")).toObject(), "host");
  if (!exchange.ranOnHost.isEmpty()) exchange.ranOnSay = QStringLiteral("Answered on %1.").arg(exchange.ranOnHost);
  const QJsonObject carried = object.value(QLatin1String("carried")).toObject();
  // An absent, non-object or empty "carried" leaves carriedSay untouched, so no sentence claims
  // that 0 exchanges were carried.
  if (!carried.isEmpty()) {
    const qsizetype exchanges = carried.value(QLatin1String("exchanges")).toArray().size();
    const qsizetype grounds = carried.value(QLatin1String("grounds")).toArray().size();
    // With one exchange, two grounds and 3 omitted this gives "Carried 1 earlier exchange and 2
    // sources. Left out 3 older exchanges." The second sentence is added when the omitted count is
    // not 0.
    exchange.carriedSay = QStringLiteral("Carried %1 earlier %2 and %3 %4.")
                              .arg(QString::number(exchanges),
                                   exchanges == 1 ? QStringLiteral("exchange") : QStringLiteral("exchanges"),
                                   QString::number(grounds),
                                   grounds == 1 ? QStringLiteral("source") : QStringLiteral("sources"));
    const int omitted = RecordFields::Int(carried, "omitted");
    if (omitted != 0) exchange.carriedSay += QStringLiteral(" Left out %1 older exchanges.").arg(omitted);
  }
}

// A plan line has no answer: its intent takes the place of the question, and "by" is a joined
// "provider/model" text that has to be split.
void AskReadPlanLine(const QJsonObject& line, AskExchange& exchange) {
  exchange.kind = AskExchange::Kind::Plan;
  exchange.question = RecordFields::Text(line, "intent");
  exchange.goal = RecordFields::Text(line, "goal");
  AskSplitModel(RecordFields::Text(line, "by"), exchange.provider, exchange.model);
  exchange.cost = AskReadCost(line.value(QLatin1String("cost")), exchange.notDrawn);
  static const Keys known{"kind", "at", "intent", "goal", "by", "cost", "prev", "hash"};
  RecordFields::ExtraAlso(exchange.notDrawn, line, known);
}

// An acted line shares Kind::Ask with ordinary asks, so the acted flag is what separates them. It
// sets no provider, model or cost; those keep their defaults.
void AskReadActedLine(const QJsonObject& line, AskExchange& exchange) {
  exchange.kind = AskExchange::Kind::Ask;
  exchange.acted = true;
  exchange.question = RecordFields::Text(line, "question");
  exchange.answer = RecordFields::Text(line, "answer");
  exchange.of = RecordFields::Text(line, "of");
  exchange.actions = AskReadActions(line.value(QLatin1String("actions")), true);
  exchange.grounds = RecordFields::Sentences(line, "grounds");
  exchange.checked = AskReadChecked(line.value(QLatin1String("checked")), QStringLiteral("checked."), exchange.notDrawn);
  exchange.unchecked = RecordFields::Text(line, "unchecked");
  static const Keys known{"kind",     "at",      "question",  "answer", "of",  "actions",
                          "grounds", "checked", "unchecked", "prev",   "hash"};
  RecordFields::ExtraAlso(exchange.notDrawn, line, known);
}

void AskReadAskLine(const QJsonObject& line, AskExchange& exchange) {
  exchange.kind = AskExchange::Kind::Ask;
  exchange.question = RecordFields::Text(line, "question");
  exchange.answer = RecordFields::Text(line, "answer");
  AskReadConversation(line, exchange);
  // Records whether the line has a route array at all, even an empty one. The hop list alone can't
  // show this, because ReadHops returns an empty list in both cases.
  exchange.routed = line.value(QLatin1String("route")).isArray();
  exchange.route = AskRecord::ReadHops(line);
  exchange.escalated = RecordFields::Bool(line, "escalated");
  const QJsonValue pickValue = line.value(QLatin1String("pick"));
  // Without a pick object the provider, model, cost, rule and blocked fields stay at their
  // defaults. Here provider and model have keys of their own, so no splitting is needed.
  if (pickValue.isObject()) {
    const QJsonObject pick = pickValue.toObject();
    exchange.provider = RecordFields::Text(pick, "provider");
    exchange.model = RecordFields::Text(pick, "model");
    exchange.rung = RecordFields::Text(pick, "rung");
    exchange.attached = RecordFields::Bool(pick, "attached");
    exchange.cost = AskReadCost(pick.value(QLatin1String("cost")), exchange.notDrawn);
    exchange.rule = RecordFields::Text(pick, "rule");
    exchange.blocked = RecordFields::Text(pick, "blocked");
    static const Keys knownPick{"model", "provider", "rung", "attached", "cost", "rule", "blocked"};
    RecordFields::ExtraAlso(exchange.notDrawn, pick, knownPick, QStringLiteral("pick."));
  }
  exchange.grounds = RecordFields::Sentences(line, "grounds");
  exchange.attachments = AskReadAttachments(line.value(QLatin1String("attachments")), exchange.notDrawn);
  exchange.checked = AskReadChecked(line.value(QLatin1String("checked")), QStringLiteral("checked."), exchange.notDrawn);
  exchange.unchecked = RecordFields::Text(line, "unchecked");
  exchange.actions = AskReadActions(line.value(QLatin1String("actions")), false);
  exchange.toolCalls = RecordFields::Text(line, "toolCalls");
  exchange.say = RecordFields::Text(line, "say");
  // Some keys are listed although no field takes them, such as "conversation", "promptCut",
  // "modelRuns" and "prev": they are accounted for on purpose. "at" and "hash" are read by
  // FromLine before it calls this reader.
  static const Keys known{"kind",         "at",        "question",      "answer",         "say",
                          "conversation", "pick",      "grounds",       "attachments",    "checked",
                          "unchecked",    "prev",      "hash",          "route",          "escalated",
                          "promptCut",    "promptCutSay", "contextWarning", "carried",     "decision",
                          "ranOn",        "modelRuns", "actions",       "toolCalls"};
  RecordFields::ExtraAlso(exchange.notDrawn, line, known);
}

}  // namespace

namespace AskRecord {

// Stamps the exchange with the present time; the overload below takes the time as an argument,
// which makes its result repeatable.
AskExchange FromAnswer(const QString& question, const QJsonObject& answer) {
  return FromAnswer(question, answer, QDateTime::currentDateTimeUtc());
}

// Maps a fresh reply onto the fields a stored ask line fills, under different keys: "sources"
// becomes grounds, "verify" becomes checked and "escalationBlocked" becomes blocked. The question
// comes from the caller, since it is not read from the reply.
AskExchange FromAnswer(const QString& question, const QJsonObject& answer, const QDateTime& now) {
  AskExchange exchange;
  // Converted to UTC first, so 14:00 in a zone two hours ahead is written as 12:00 with a trailing
  // Z.
  exchange.at = now.toUTC().toString(Qt::ISODateWithMs);
  exchange.question = question;
  exchange.answer = RecordFields::Text(answer, "answer");
  exchange.say = RecordFields::Text(answer, "say");
  AskReadConversation(answer, exchange);
  const QString modelText = RecordFields::Text(answer, "model");
  AskSplitModel(modelText, exchange.provider, exchange.model);
  exchange.cost = AskReadCost(answer.value(QLatin1String("cost")), exchange.notDrawn);
  exchange.grounds = RecordFields::Sentences(answer, "sources");
  exchange.attachments = AskReadAttachments(answer.value(QLatin1String("attachments")), exchange.notDrawn);
  exchange.checked = AskReadChecked(answer.value(QLatin1String("verify")), QStringLiteral("verify."), exchange.notDrawn);
  exchange.unchecked = RecordFields::Text(answer, "unchecked");
  exchange.blocked = RecordFields::Text(answer, "escalationBlocked");
  exchange.escalated = RecordFields::Bool(answer, "escalated");
  exchange.limitsSay = RecordFields::Text(answer.value(QLatin1String("limits")).toObject(), "say");
  exchange.actions = AskReadActions(answer.value(QLatin1String("actions")), false);
  exchange.toolCalls = RecordFields::Text(answer, "toolCalls");
  exchange.route = ReadHops(answer);
  // Set whether or not the reply has a route, unlike for a stored line, where it depends on the
  // array being there.
  exchange.routed = true;
  // The reply has no rule of its own, so the reason comes from the hop whose "provider/model"
  // equals the reply's model text. The loop runs on after a match, so when a model was tried twice
  // the later hop's reason stays. A model text without a slash matches no hop, because the rebuilt
  // text contains one, and rule is left as it was.
  for (const SlmHop& hop : exchange.route) {
    if (QStringLiteral("%1/%2").arg(hop.provider, hop.model) == modelText) exchange.rule = hop.why;
  }
  static const Keys known{"answer",       "say",      "conversation",   "model",   "route",       "escalated",
                          "escalationBlocked", "sources", "unchecked",  "verify",  "cost",        "limits",
                          "attachments",  "promptCut", "promptCutSay",  "contextWarning", "carried", "decision",
                          "ranOn",        "modelRuns", "actions",       "toolCalls"};
  RecordFields::ExtraAlso(exchange.notDrawn, answer, known);
  return exchange;
}

bool FromLine(const QJsonObject& line, AskExchange& exchange) {
  // Clears whatever the caller's object held, so one variable can serve for several lines. When
  // the kind is unknown the function returns false with at and hash already filled, so the result
  // must be checked before the exchange is used.
  exchange = AskExchange();
  const QString kind = RecordFields::Text(line, "kind");
  exchange.at = RecordFields::Text(line, "at");
  exchange.hash = RecordFields::Text(line, "hash");
  if (kind == QLatin1String("plan"))
    AskReadPlanLine(line, exchange);
  else if (kind == QLatin1String("acted"))
    AskReadActedLine(line, exchange);
  else if (kind == QLatin1String("ask"))
    AskReadAskLine(line, exchange);
  else
    return false;
  // Keys of nested objects are gathered before the line's own, so sorting gives an order that
  // doesn't depend on how the readers run.
  std::sort(exchange.notDrawn.begin(), exchange.notDrawn.end());
  return true;
}

// Expects one JSON object per line and keeps the order of the lines. A bad line is counted and
// skipped, so it doesn't cost the lines after it. For a plan line, a blank line, broken JSON and
// an object of unknown kind, the result is one exchange and unreadable is 2.
QList<AskExchange> ReadAsks(const QString& text, int& unreadable) {
  unreadable = 0;
  QList<AskExchange> exchanges;
  for (const QStringView rawLine : QStringView(text).split(QLatin1Char('\n'))) {
    // Trimming also removes the carriage return of a CRLF ending; a line left empty is passed over
    // without being counted as unreadable.
    const QStringView line = rawLine.trimmed();
    if (line.isEmpty()) continue;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8());
    AskExchange exchange;
    if (doc.isObject() && FromLine(doc.object(), exchange))
      exchanges << exchange;
    else
      ++unreadable;
  }
  return exchanges;
}

// Reads the models tried, in route order, for both fresh answers and stored ask lines. A missing
// route gives an empty list.
QList<SlmHop> ReadHops(const QJsonObject& answer) {
  QList<SlmHop> hops;
  for (const QJsonValue& item : answer.value(QLatin1String("route")).toArray()) {
    const QJsonObject hopObject = item.toObject();
    SlmHop hop;
    hop.provider = RecordFields::Text(hopObject, "provider");
    hop.model = RecordFields::Text(hopObject, "model");
    hop.why = RecordFields::Text(hopObject, "why");
    // A number answered, even when it is no whole count of caught claims.
    hop.answered = RecordFields::MaybeInt(hopObject, "caught", hop.caught);
    hop.checked = RecordFields::Bool(hopObject, "checked");
    hops << hop;
  }
  return hops;
}

// A report without a "withoutModel" object is read as an empty one, so no separate check is
// needed.
QString WithoutModelSay(const QJsonObject& doctor) {
  return RecordFields::Text(doctor.value(QLatin1String("withoutModel")).toObject(), "say");
}

}  // namespace AskRecord

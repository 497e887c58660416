/*
 * Turns the engine's JSON into the plain values the window draws: streamed answers, lines of the
 * ask history, read and kept sources, route explanations and saved refusals. FromAnswer and
 * FromLine both fill an AskExchange through the same small readers, so the two shapes come out
 * alike. The readers also compare each object with a list of known member names and collect the
 * rest in notDrawn. A newly read member must therefore be added to the known list beside it too.
 * Functions that can fail return false, and those with a why argument put a sentence in it.
 */
#include "assistrecords/AskRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

using RecordFields::Keys;

// "provider/model": the provider before the first "/", the rest the model; without a
// "/" the whole text is the model.
void AskSplitModel(const QString& text, QString& provider, QString& model) {
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  if (text.isEmpty() || slash < 0) {
    provider.clear();
    model = text;
    return;
  }
  // Only the first slash divides: "a/b/c" gives provider "a" and model "b/c".
  provider = text.left(slash);
  model = text.mid(slash + 1);
}

// When the value is no object, present stays false, which tells "no cost stated" apart from a cost
// of 0.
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
  static const Keys known{"usd", "usdIsFloor", "calls", "unpricedCalls", "spends"};
  // The prefix turns a member's name into a dotted path, so an unknown "x" in here is listed as
  // "cost.x".
  RecordFields::ExtraAlso(notDrawn, object, known, QStringLiteral("cost."));
  return cost;
}

// Folds any other word, an empty one included, into "not checked". AskExchange::HeadState counts
// such a claim as open, so an unfamiliar state does not pass as supported.
QString AskClaimState(const QString& state) {
  if (state == QLatin1String("supported") || state == QLatin1String("contradicted") ||
      state == QLatin1String("no evidence"))
    return state;
  return QStringLiteral("not checked");
}

// The caller gives the prefix because the same object is named "checked" in the history and
// "verify" in a final answer.
AskChecked AskReadChecked(const QJsonValue& value, const QString& prefix, QStringList& notDrawn) {
  AskChecked checked;
  if (!value.isObject()) return checked;
  const QJsonObject object = value.toObject();
  checked.present = true;
  checked.claims = RecordFields::Int(object, "claims");
  checked.supported = RecordFields::Int(object, "supported");
  checked.weak = RecordFields::Int(object, "weak");
  checked.unsupported = RecordFields::Int(object, "unsupported");
  checked.caught = RecordFields::Sentences(object, "caught");
  // Unknown members inside a single claim are not reported; only those of the surrounding object
  // are.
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

// A whole number of pages, else -1: a count that is not whole, or below 0, was not
// counted.
int AskPages(const QJsonObject& object) {
  int pages = 0;
  const QJsonValue value = object.value(QLatin1String("pages"));
  // The type is tested first, so pages is read only after WholeInt has been given a real number. A
  // count of 0 stays 0, while 2.5 or a missing member gives -1.
  return value.isDouble() && RecordFields::WholeInt(value.toDouble(), pages) && pages >= 0 ? pages : -1;
}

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
    attachment.pages = AskPages(object);
    attachment.chars = RecordFields::Int(object, "chars");
    attachment.offered = RecordFields::Int(object, "offered");
    attachment.cut = RecordFields::Int(object, "cut");
    attachment.cutSay = RecordFields::Text(object, "cutSay");
    attachment.unseen = RecordFields::Text(object, "unseen");
    for (const QJsonValue& quoteValue : object.value(QLatin1String("quoted")).toArray()) {
      const QJsonObject quoteObject = quoteValue.toObject();
      // The braces fill AskQuote in the order its members are declared, so reordering that struct
      // could swap start and end without an error.
      attachment.quoted << AskQuote{RecordFields::Int(quoteObject, "start"), RecordFields::Int(quoteObject, "end"),
                                    RecordFields::Text(quoteObject, "text")};
    }
    RecordFields::ExtraAlso(notDrawn, object, known, QStringLiteral("attachments."));
    attachments << attachment;
  }
  return attachments;
}

// withOk is true for acted lines alone. For the others acted stays false, and ok then says nothing
// about whether the step worked.
QList<AskAction> AskReadActions(const QJsonValue& value, bool withOk) {
  QList<AskAction> actions;
  for (const QJsonValue& item : value.toArray()) {
    const QJsonObject object = item.toObject();
    AskAction action;
    action.n = RecordFields::Int(object, "n");
    action.tool = RecordFields::Text(object, "tool");
    action.step = RecordFields::Text(object, "step");
    action.refused = RecordFields::Text(object, "refused");
    // Kept as raw JSON; the operations are neither interpreted nor checked for unknown members
    // here.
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
  exchange.promptNote = RecordFields::Text(object, "promptCutSay");
  // The warning is a fallback, used only when no sentence about a cut prompt is given.
  if (exchange.promptNote.isEmpty()) exchange.promptNote = RecordFields::Text(object, "contextWarning");
  exchange.decision = RecordFields::Text(object, "decision");
  exchange.ranOnHost = RecordFields::Text(object.value(QLatin1String("ranOn")).toObject(), "host");
  // The sentence is made only when a host is named, so an empty ranOnSay means there is nothing to
  // tell.
  if (!exchange.ranOnHost.isEmpty()) exchange.ranOnSay = QStringLiteral("Answered on %1.").arg(exchange.ranOnHost);
  const QJsonObject carried = object.value(QLatin1String("carried")).toObject();
  // An absent or empty object leaves carriedSay empty, while an object with empty lists still
  // gives a sentence that counts 0 of each.
  if (!carried.isEmpty()) {
    const qsizetype exchanges = carried.value(QLatin1String("exchanges")).toArray().size();
    const qsizetype grounds = carried.value(QLatin1String("grounds")).toArray().size();
    // One exchange, two grounds and 3 omitted give "Carried 1 earlier exchange and 2 sources. Left
    // out 3 older exchanges."
    exchange.carriedSay = QStringLiteral("Carried %1 earlier %2 and %3 %4.")
                              .arg(QString::number(exchanges),
                                   exchanges == 1 ? QStringLiteral("exchange") : QStringLiteral("exchanges"),
                                   QString::number(grounds),
                                   grounds == 1 ? QStringLiteral("source") : QStringLiteral("sources"));
    const int omitted = RecordFields::Int(carried, "omitted");
    // Appends to the sentence above, so it has to run after that assignment.
    if (omitted != 0) exchange.carriedSay += QStringLiteral(" Left out %1 older exchanges.").arg(omitted);
  }
}

void AskReadPlanLine(const QJsonObject& line, AskExchange& exchange) {
  exchange.kind = AskExchange::Kind::Plan;
  exchange.question = RecordFields::Text(line, "intent");
  exchange.goal = RecordFields::Text(line, "goal");
  // A plan line names its model as one text under "by", where an ask line has a pick object.
  AskSplitModel(RecordFields::Text(line, "by"), exchange.provider, exchange.model);
  exchange.cost = AskReadCost(line.value(QLatin1String("cost")), exchange.notDrawn);
  // The members kind, at and hash are read by FromLine; prev is accepted here without being read.
  static const Keys known{"kind", "at", "intent", "goal", "by", "cost", "prev", "hash"};
  RecordFields::ExtraAlso(exchange.notDrawn, line, known);
}

void AskReadActedLine(const QJsonObject& line, AskExchange& exchange) {
  // An acted line shares the kind of a plain ask and is told apart by the acted flag. No model is
  // read from it, so Who() returns an empty text.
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
  // Separates a line that recorded no route from one whose route is an empty list; both give an
  // empty route below.
  exchange.routed = line.value(QLatin1String("route")).isArray();
  exchange.route = AskRecord::ReadHops(line);
  exchange.escalated = RecordFields::Bool(line, "escalated");
  const QJsonValue pickValue = line.value(QLatin1String("pick"));
  // Without a pick the provider, model and cost keep their defaults, and the exchange has no name
  // to show.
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
  // Covers the members read by AskReadConversation as well, since that function reports no unknown
  // ones itself. The names conversation, promptCut, modelRuns and prev are accepted but not read.
  static const Keys known{"kind",         "at",        "question",      "answer",         "say",
                          "conversation", "pick",      "grounds",       "attachments",    "checked",
                          "unchecked",    "prev",      "hash",          "route",          "escalated",
                          "promptCut",    "promptCutSay", "contextWarning", "carried",     "decision",
                          "ranOn",        "modelRuns", "actions",       "toolCalls"};
  RecordFields::ExtraAlso(exchange.notDrawn, line, known);
}


// A byte count: any number, truncated toward zero; 0 for anything else and for a
// number past the signed 64-bit range, which no file has.
qint64 AskBytes(const QJsonObject& object) {
  const QJsonValue value = object.value(QLatin1String("bytes"));
  if (!value.isDouble()) return 0;
  const double bytes = std::trunc(value.toDouble());
  // Has to come before the cast, because converting a double outside the range of qint64 is
  // undefined behaviour. Both bounds are 2^63, and the negated form also turns away a NaN.
  if (!(bytes > -9223372036854775808.0 && bytes < 9223372036854775808.0)) return 0;
  return static_cast<qint64>(bytes);
}

// Numbers of the route explanation, trimmed as the window's sheets write them.
QString AskTrimmed(double value, int places) { return Figures::Places(value, places, Figures::Zeros::Trim); }

AskRecord::Candidate AskReadCandidate(const QJsonObject& object) {
  AskRecord::Candidate candidate;
  candidate.provider = RecordFields::Text(object, "provider");
  candidate.model = RecordFields::Text(object, "model");
  candidate.chosen = RecordFields::Bool(object, "chosen");
  const QJsonObject blocked = object.value(QLatin1String("blocked")).toObject();
  // A blocked object with any member marks the candidate as refused. Its mode and sentence then
  // come from the block, and the candidate's own are ignored.
  candidate.refused = !blocked.isEmpty();
  if (candidate.refused) {
    candidate.mode = QStringLiteral("refused");
    candidate.say = RecordFields::Text(blocked, "say");
  } else {
    candidate.mode = RecordFields::Text(object, "mode");
    candidate.say = RecordFields::Text(object, "say");
  }
  // For a candidate that is not refused this reads from an empty object.
  candidate.blockKind = RecordFields::Text(blocked, "kind");
  candidate.hasPrice = RecordFields::MaybeNumber(object, "pricePer1M", candidate.pricePer1M);
  // Makes the value certain when no price was given. Test hasPrice, not the number, because a
  // price of 0 can be a real one.
  if (!candidate.hasPrice) candidate.pricePer1M = 0;
  const QJsonObject plan = object.value(QLatin1String("plan")).toObject();
  // The id sits two levels down, in a plan object inside the plan member.
  candidate.planId = RecordFields::Text(plan.value(QLatin1String("plan")).toObject(), "id");
  return candidate;
}

}  // namespace

namespace AskRecord {

// Takes the time from the clock; the overload below receives it, so the same input can give the
// same exchange.
AskExchange FromAnswer(const QString& question, const QJsonObject& answer) {
  return FromAnswer(question, answer, QDateTime::currentDateTimeUtc());
}

// A final answer uses other names than a history line: "sources" for the grounds, "verify" for the
// check, and one model text in place of a pick.
AskExchange FromAnswer(const QString& question, const QJsonObject& answer, const QDateTime& now) {
  AskExchange exchange;
  // Converted to UTC first, so the stamp does not depend on the time zone of the value passed in.
  exchange.at = now.toUTC().toString(Qt::ISODateWithMs);
  exchange.question = question;
  exchange.answer = RecordFields::Text(answer, "answer");
  exchange.say = RecordFields::Text(answer, "say");
  AskReadConversation(answer, exchange);
  // Kept whole after the split, because the search through the hops below compares against the
  // full text.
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
  // Set even when the route turns out empty, unlike for a history line, where it depends on the
  // member being there.
  exchange.routed = true;
  for (const SlmHop& hop : exchange.route) {
    // The rule is the reason of the hop that names the answering model; with several such hops the
    // last one wins. A model text without a slash matches none, because the joined text has one.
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
  // Starts afresh, so nothing from an earlier line remains. When the kind is unknown, only at and
  // hash are filled and the function returns false.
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
  // The readers add nested paths such as "cost.x" before the line's own members, so the list is
  // put in order once at the end.
  std::sort(exchange.notDrawn.begin(), exchange.notDrawn.end());
  return true;
}

// Reads one JSON object per line. A line that cannot be used is counted and skipped, so a single
// broken one does not cost the rest of the history.
QList<AskExchange> ReadAsks(const QString& text, int& unreadable) {
  unreadable = 0;
  QList<AskExchange> exchanges;
  // The number of newlines plus one is the most exchanges the text can hold.
  exchanges.reserve(text.count(u'\n') + 1);
  for (const QStringView rawLine : QStringView(text).split(QLatin1Char('\n'))) {
    const QStringView line = rawLine.trimmed();
    // Blank lines, such as the one after a final newline, are not counted as unreadable. Trimming
    // also removes a carriage return.
    if (line.isEmpty()) continue;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8());
    AskExchange exchange;
    // Valid JSON of an unknown kind counts as unreadable too. A good ask line, a blank line and a
    // lone "{" give one exchange and a count of 1.
    if (doc.isObject() && FromLine(doc.object(), exchange))
      exchanges << std::move(exchange);
    else
      ++unreadable;
  }
  return exchanges;
}

// Serves both shapes, since a final answer and an ask line each keep their hops under "route". The
// list keeps the order of the hops.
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
    // Read separately from the count: a hop that answered with 0 caught but was not checked shows
    // "Not checked", not "ok".
    hop.checked = RecordFields::Bool(hopObject, "checked");
    hops << hop;
  }
  return hops;
}

// Empty when the doctor's answer has no such sentence.
QString WithoutModelSay(const QJsonObject& doctor) {
  return RecordFields::Text(doctor.value(QLatin1String("withoutModel")).toObject(), "say");
}

// On failure read is left at its defaults and why holds the sentence to show. On success why is
// not touched, so look at it only after a false.
bool ReadSource(const QJsonObject& answer, SourceRead& read, QString& why) {
  read = SourceRead();
  // Just these two members are required. A source that the engine refused still returns true, with
  // its reason in read.refused, so the caller has to look there as well.
  if (!answer.value(QLatin1String("ref")).isString() || !answer.value(QLatin1String("kind")).isString()) {
    why = QStringLiteral("The engine did not identify the source it read.");
    return false;
  }
  read.ref = RecordFields::Text(answer, "ref");
  read.reader = RecordFields::Text(answer, "reader");
  read.kind = RecordFields::Text(answer, "kind");
  read.sheet = RecordFields::Text(answer, "sheet");
  read.refused = RecordFields::Text(answer, "refused");
  read.note = RecordFields::Text(answer, "note");
  read.pages = AskPages(answer);
  read.bytes = AskBytes(answer);
  read.chars = RecordFields::Int(answer, "chars");
  // Facts are optional; when they are missing, their fields are read from an empty object and the
  // result is still a success.
  const QJsonObject facts = answer.value(QLatin1String("facts")).toObject();
  read.format = RecordFields::Text(facts, "format");
  read.width = RecordFields::Int(facts, "width");
  read.height = RecordFields::Int(facts, "height");
  static const Keys known{"ref", "reader", "kind", "sheet", "refused", "note", "pages", "bytes", "chars", "facts"};
  // family, bytes and sha256 of the facts are the engine's own bookkeeping, not shown.
  static const Keys knownFacts{"format", "width", "height", "family", "bytes", "sha256"};
  // This assigns the list and the next call adds to it, so the two cannot change places.
  read.notDrawn = RecordFields::Extra(answer, known);
  RecordFields::ExtraAlso(read.notDrawn, facts, knownFacts, QStringLiteral("facts."));
  return true;
}

bool ReadKept(const QJsonObject& answer, KeptList& list, QString& why) {
  list = KeptList();
  // An empty list is a valid answer and returns true with no items. Only a missing member, or one
  // that is no array, is a failure.
  if (!answer.value(QLatin1String("kept")).isArray()) {
    why = QStringLiteral("The engine did not return the list of kept sources.");
    return false;
  }
  list.dir = RecordFields::Text(answer, "dir");
  static const Keys known{"dir", "kept"};
  list.notDrawn = RecordFields::Extra(answer, known);
  static const Keys knownItem{"sha256", "kept", "origin", "name", "bytes", "keptAt", "chars", "kind", "reader", "pages"};
  for (const QJsonValue& value : answer.value(QLatin1String("kept")).toArray()) {
    const QJsonObject object = value.toObject();
    Kept kept;
    kept.sha256 = RecordFields::Text(object, "sha256");
    kept.kept = RecordFields::Text(object, "kept");
    kept.origin = RecordFields::Text(object, "origin");
    kept.name = RecordFields::Text(object, "name");
    kept.keptAt = RecordFields::Text(object, "keptAt");
    kept.kind = RecordFields::Text(object, "kind");
    kept.reader = RecordFields::Text(object, "reader");
    kept.bytes = AskBytes(object);
    kept.chars = RecordFields::Int(object, "chars");
    kept.pages = AskPages(object);
    // Unknown members of all items go into the one list of the whole answer, without saying which
    // item had them.
    RecordFields::ExtraAlso(list.notDrawn, object, knownItem, QStringLiteral("kept."));
    list.kept << kept;
  }
  std::sort(list.notDrawn.begin(), list.notDrawn.end());
  return true;
}

// A source read by "pdftext" with 12 pages gives "PDF 12 pages", and "PDF" alone when the count is
// -1. Any other reader shows the kind.
QString KeptSays(const Kept& kept) {
  if (kept.reader == QLatin1String("pdftext"))
    return kept.pages < 0 ? QStringLiteral("PDF") : QStringLiteral("PDF %1 pages").arg(kept.pages);
  return kept.kind.isEmpty() ? RecordFields::kNone : kept.kind;
}

// Only the pick is required. Rules, plans, ceiling and candidates may each be missing and then
// leave their part of the result empty.
bool ReadExplain(const QJsonObject& answer, Explained& explained, QString& why) {
  explained = Explained();
  const QJsonValue pickValue = answer.value(QLatin1String("pick"));
  if (!pickValue.isObject()) {
    why = QStringLiteral("The engine did not return a model choice.");
    return false;
  }
  const QJsonObject pick = pickValue.toObject();
  explained.provider = RecordFields::Text(pick, "provider");
  explained.model = RecordFields::Text(pick, "model");
  explained.source = RecordFields::Text(pick, "source");
  explained.why = RecordFields::Text(pick, "why");
  explained.task = RecordFields::Text(pick, "task");
  // The cost is a text here, unlike the cost object in the pick of an ask line, so AskReadCost
  // does not apply.
  explained.cost = RecordFields::Text(pick, "cost");
  explained.refused = RecordFields::Text(pick, "refused");
  explained.waitUntil = RecordFields::Text(pick, "waitUntil");
  explained.host = RecordFields::Text(pick.value(QLatin1String("runsOn")).toObject(), "host");
  explained.blockedSay = RecordFields::Text(pick.value(QLatin1String("blocked")).toObject(), "say");
  const QJsonObject plan = pick.value(QLatin1String("plan")).toObject();
  explained.planId = RecordFields::Text(plan, "id");
  explained.planState = RecordFields::Text(plan, "state");
  double budget = 0;
  // The period is read only together with an amount, and without one budgetUsd stays an empty
  // text. A budget of 0 is still an amount and is written out.
  if (RecordFields::MaybeNumber(pick, "budgetUsd", budget)) {
    explained.budgetUsd = AskTrimmed(budget, 6);
    explained.budgetPeriod = RecordFields::Text(pick, "budgetPeriod");
  }
  // The rest of the pick is the engine's working, accepted and not shown.
  static const Keys knownPick{"callsite", "what",    "task",   "taskFrom",   "budgetUsd", "budgetPeriod", "rule",
                              "plan",     "waitUntil", "cost", "ceilingUsd", "blocked",   "provider",     "model",
                              "source",   "pinFrom", "why",    "refused",    "measured",  "runsOn"};
  explained.notDrawn = RecordFields::Extra(pick, knownPick, QStringLiteral("pick."));

  for (const QJsonValue& value : answer.value(QLatin1String("rules")).toArray()) {
    const QJsonObject rule = value.toObject();
    // Decided is tested before matches, so a rule with both gets ">". Each mark is one character
    // wide, a space for neither, which keeps the rule texts at the same offset.
    const QString mark = RecordFields::Bool(rule, "decided")   ? QStringLiteral(">")
                         : RecordFields::Bool(rule, "matches") ? QStringLiteral(".")
                                                               : QStringLiteral(" ");
    explained.rules << QStringLiteral("%1 %2").arg(mark, RecordFields::Text(rule, "text"));
  }
  // Each plan adds an entry, so one without an id appears as an empty text and the positions still
  // follow the answer.
  for (const QJsonValue& value : answer.value(QLatin1String("plans")).toArray())
    explained.plans << RecordFields::Text(value.toObject().value(QLatin1String("plan")).toObject(), "id");
  const QJsonObject ceiling = answer.value(QLatin1String("ceiling")).toObject();
  // With usd 2.5 and from "config" the text is "2.5 USD  config"; without a ceiling it stays
  // empty.
  if (!ceiling.isEmpty())
    explained.ceiling = QStringLiteral("%1 USD  %2")
                            .arg(AskTrimmed(RecordFields::Num(ceiling, "usd"), 6), RecordFields::Text(ceiling, "from"));
  for (const QJsonValue& value : answer.value(QLatin1String("candidates")).toArray())
    explained.candidates << AskReadCandidate(value.toObject());

  // The members kind, rulesRejected and plansRejected are accepted without being read.
  static const Keys known{"pick",  "kind",          "rules",   "rulesRejected",
                          "plans", "plansRejected", "ceiling", "candidates"};
  RecordFields::ExtraAlso(explained.notDrawn, answer, known);
  return true;
}

// Rebuilds exchanges from the saved list of refusals, in its order. These entries have their own
// shape and do not go through FromLine.
QList<AskExchange> ReadRefusals(const QJsonArray& saved) {
  QList<AskExchange> refusals;
  for (const QJsonValue& value : saved) {
    const QJsonObject object = value.toObject();
    // An entry needs both its question and its sentence as strings. Others are dropped without
    // being counted, unlike the bad lines in ReadAsks.
    if (!object.value(QLatin1String("question")).isString() || !object.value(QLatin1String("sentence")).isString())
      continue;
    AskExchange refused;
    // Only a JSON true gives Unreadable; a missing or mistyped member falls back to Refused.
    refused.kind = object.value(QLatin1String("unreadable")).toBool(false) ? AskExchange::Kind::Unreadable
                                                                           : AskExchange::Kind::Refused;
    refused.at = object.value(QLatin1String("at")).toString();
    refused.question = object.value(QLatin1String("question")).toString();
    refused.answer = object.value(QLatin1String("answer")).toString();
    // The sentence goes into refusal and not into answer, which keeps whatever answer text was
    // saved with the entry.
    refused.refusal = object.value(QLatin1String("sentence")).toString();
    refusals << refused;
  }
  return refusals;
}

}  // namespace AskRecord

/*
 * Reads goals from their folders and from the engine's printed answers, and checks that a goal's
 * event log is an unbroken chain of hashes. A small JSON reader that keeps scalars exactly as
 * written supports both the hash check and the display of printed numbers, while Qt's parser
 * supplies the ordinary field values. ReadDir gathers a goal's files and passes its log to
 * ReadChain, which checks each line against the hash of the one before and stops at the first
 * mismatch. ReadShowText first has ReadShow fill the plan from Qt's objects, then walks the same
 * text again to restore numbers that a double would reformat. Nodes of the small reader point into
 * the text they were read from, so that text has to outlive them.
 */
#include "records/GoalRecord.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/RecordFields.h"

namespace {

// The log's first line carries this as the hash before it.
const QString& GoalGenesis() {
  // As long as a SHA-256 digest in hex, so the first line's "prev" has the same shape as that of
  // later lines.
  static const QString genesis(64, u'0');
  return genesis;
}

// A JSON number as written: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, the whole token.
// Matched by hand: a log check meets several numbers on every line.
bool GoalIsNumber(QStringView token) {
  qsizetype i = 0;
  const qsizetype n = token.size();
  const auto digit = [&token](qsizetype at) { return token.at(at) >= u'0' && token.at(at) <= u'9'; };
  // Moves the position past a run of digits and tells whether there was at least one, so "1." and
  // "1e" are refused where their digits should follow.
  const auto digits = [&](qsizetype& at) {
    const qsizetype from = at;
    while (at < n && digit(at)) ++at;
    return at > from;
  };
  if (i < n && token.at(i) == u'-') ++i;
  if (i >= n) return false;
  // A leading zero stands alone: for "012" the position stops at 1 while the length is 3, so the
  // final comparison refuses it. "0.5" goes on to the fraction.
  if (token.at(i) == u'0') {
    ++i;
  } else if (!digits(i)) {
    return false;
  }
  if (i < n && token.at(i) == u'.') {
    ++i;
    if (!digits(i)) return false;
  }
  if (i < n && (token.at(i) == u'e' || token.at(i) == u'E')) {
    ++i;
    if (i < n && (token.at(i) == u'+' || token.at(i) == u'-')) ++i;
    if (!digits(i)) return false;
  }
  // Anything left over makes the token no number, as the "x" in "1.5x" does.
  return i == n;
}

// Nesting deeper than this is refused as unreadable: the engine never writes it, and a
// reader without a bound can be made to run out of stack by a hostile file.
constexpr int kGoalJsonDepth = 512;

// One JSON value with every scalar kept exactly as written.
struct GoalJsonNode {
  int kind = 0;  // 0 scalar, 1 array, 2 object
  QString text;  // a scalar's text as written
  // An object's members in the order written (parallel lists); an array's items are in values.
  std::vector<QString> keys;
  // Kept beside the decoded keys because the two serve different ends: decoded keys are compared
  // and sorted, written ones are put out again. Entry i of keys, keysWritten and values belongs to
  // the same member, so the three lists must grow together.
  std::vector<QString> keysWritten;
  std::vector<GoalJsonNode> values;

  // The value of the first member with this decoded key, or null.
  const GoalJsonNode* First(const QString& key) const {
    // Scalars and arrays answer null, so a caller can chain lookups and test only the pointer. The
    // pointer leads into values and holds only while that list is left unchanged.
    if (kind != 2) return nullptr;
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &values[i];
    return nullptr;
  }
};

// A string literal of plain printable ASCII without escapes, which Qt's parser would give
// back unchanged without its quotes. Most literals are; a log check decodes every key of
// every event, so those skip the parser.
bool GoalPlainLiteral(const QString& written) {
  if (written.size() < 2 || written.front() != u'"' || written.back() != u'"') return false;
  // Looks only between the outer quotes. A backslash or an inner quote sends the literal to Qt's
  // parser, and so does anything outside printable ASCII.
  for (qsizetype i = 1; i + 1 < written.size(); ++i) {
    const char16_t c = written.at(i).unicode();
    if (c < 0x20 || c >= 0x7f || c == u'\\' || c == u'"') return false;
  }
  return true;
}

// Decodes one string literal, or a scalar's text read the same way, through Qt's parser.
bool GoalDecodeLiteral(const QString& written, QString& decoded) {
  if (GoalPlainLiteral(written)) {
    // mid() makes a copy of its own here, so the decoded text may outlive the text that was read.
    decoded = written.mid(1, written.size() - 2);
    return true;
  }
  // Wrapped in an array so that a bare literal becomes a whole document for the parser; the value
  // is then its item 0. A number or a nested array parses too, but toString() turns it into an
  // empty string, and the result is still true.
  const QJsonDocument document = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(written).toUtf8());
  if (!document.isArray()) return false;
  decoded = document.array().at(0).toString();
  return true;
}

// A small cursor over one text that reads JSON without changing how it was written. The
// texts and keys of the nodes it fills are not copied: they stand on the text read, which
// must outlive them (a check reads tens of thousands of lines, a copy of each scalar
// cost most of its time).
struct GoalJsonReader {
  const QString& text;
  // Index of the next unread character. After a failed read it stays wherever the reading stopped,
  // so a reader is not used again after a failure.
  qsizetype pos = 0;

  bool AtEnd() const { return pos >= text.size(); }

  void Space() {
    while (!AtEnd()) {
      const QChar c = text.at(pos);
      if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return;
      ++pos;
    }
  }

  // Finds the closing quote first and decodes afterwards. `written` keeps the quotes and escapes
  // and stands on the text; `decoded` stands on it too when the literal is plain, and otherwise
  // comes from Qt's parser. A literal that the parser refuses makes the whole read fail.
  bool String(QString& written, QString& decoded) {
    if (AtEnd() || text.at(pos) != u'"') return false;
    qsizetype at = pos + 1;
    while (at < text.size()) {
      const QChar c = text.at(at);
      if (c == u'\\') {
        // Steps over the backslash and the character after it, so an escaped quote does not end
        // the literal. In "a\"b" the scan goes from the backslash at index 2 to the b at index 4
        // and ends at the quote at index 5. A backslash at the end of the text can carry the index
        // past the end, which the size test after the loop catches.
        at += 2;
        continue;
      }
      if (c == u'"') break;
      ++at;
    }
    if (at >= text.size()) return false;
    written = QString::fromRawData(text.constData() + pos, at - pos + 1);
    pos = at + 1;
    if (GoalPlainLiteral(written)) {
      decoded = QString::fromRawData(written.constData() + 1, written.size() - 2);
      return true;
    }
    return GoalDecodeLiteral(written, decoded);
  }

  // `depth` is the number of arrays and objects around the value.
  bool Value(GoalJsonNode& node, int depth = 0) {
    if (AtEnd()) return false;
    const QChar c = text.at(pos);
    // The outermost container has depth 0, so 512 nested containers are read and the 513th is
    // refused. Scalars are not limited, since they do not recurse. GoalEmit recurses over the same
    // tree and is bounded by this as well.
    if ((c == u'{' || c == u'[') && depth >= kGoalJsonDepth) return false;
    if (c == u'{') {
      node.kind = 2;
      ++pos;
      Space();
      // The empty object is settled before the loop, because the loop demands a member on every
      // round. That is also why a trailing comma fails: after it, String() meets the closing brace
      // instead of a quote.
      if (!AtEnd() && text.at(pos) == u'}') {
        ++pos;
        return true;
      }
      for (;;) {
        Space();
        QString written;
        QString decoded;
        if (!String(written, decoded)) return false;
        Space();
        if (AtEnd() || text.at(pos) != u':') return false;
        ++pos;
        Space();
        GoalJsonNode value;
        if (!Value(value, depth + 1)) return false;
        // Added only after the value was read whole, which keeps the three lists the same length.
        // Duplicate keys are all kept, in their order.
        node.keys.push_back(decoded);
        node.keysWritten.push_back(written);
        node.values.push_back(std::move(value));
        Space();
        if (AtEnd()) return false;
        if (text.at(pos) == u',') {
          ++pos;
          continue;
        }
        if (text.at(pos) == u'}') {
          ++pos;
          return true;
        }
        return false;
      }
    }
    if (c == u'[') {
      node.kind = 1;
      ++pos;
      Space();
      if (!AtEnd() && text.at(pos) == u']') {
        ++pos;
        return true;
      }
      for (;;) {
        Space();
        GoalJsonNode value;
        // After a trailing comma this meets the closing bracket, which gives an empty scalar
        // token, and GoalIsNumber refuses that.
        if (!Value(value, depth + 1)) return false;
        node.values.push_back(std::move(value));
        Space();
        if (AtEnd()) return false;
        if (text.at(pos) == u',') {
          ++pos;
          continue;
        }
        if (text.at(pos) == u']') {
          ++pos;
          return true;
        }
        return false;
      }
    }
    if (c == u'"') {
      // The decoded form is dropped, but decoding still takes place, so a string value with a bad
      // escape is refused just as a key is.
      QString decoded;
      return String(node.text, decoded);
    }
    // A bare token runs up to the next bracket, brace, comma, colon or white space and is judged
    // as a whole afterwards. A misspelt word such as "nul" therefore fails as a number.
    qsizetype end = pos;
    while (end < text.size()) {
      const QChar t = text.at(end);
      if (t == u'{' || t == u'}' || t == u'[' || t == u']' || t == u',' || t == u':' || t == u' ' || t == u'\t' ||
          t == u'\r' || t == u'\n')
        break;
      ++end;
    }
    node.text = QString::fromRawData(text.constData() + pos, end - pos);
    pos = end;
    if (node.text == QLatin1String("true") || node.text == QLatin1String("false") ||
        node.text == QLatin1String("null"))
      return true;
    return GoalIsNumber(node.text);
  }
};

// Writes a node without any white space, with scalars and keys spelled as they were read. With
// `sorted`, members are ordered by decoded key at every level; array items keep their order in
// either case.
void GoalEmit(const GoalJsonNode& node, QString& out, bool sorted) {
  if (node.kind == 0) {
    // Copied character by character: added to an empty string, the text itself would be
    // shared, and it stands on the text that was read.
    out.append(node.text.constData(), node.text.size());
    return;
  }
  if (node.kind == 1) {
    out += u'[';
    for (size_t i = 0; i < node.values.size(); ++i) {
      if (i) out += u',';
      GoalEmit(node.values[i], out, sorted);
    }
    out += u']';
    return;
  }
  // Sorts indexes instead of the members, so the three parallel lists stay in step and the node
  // stays constant. The stable sort leaves duplicate keys in the order written, which gives equal
  // input one single output.
  std::vector<size_t> order(node.keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // QString's ordering compares UTF-16 code units, a prefix before its longer strings.
  if (sorted)
    std::stable_sort(order.begin(), order.end(), [&node](size_t a, size_t b) { return node.keys[a] < node.keys[b]; });
  out += u'{';
  for (size_t i = 0; i < order.size(); ++i) {
    if (i) out += u',';
    out.append(node.keysWritten[order[i]].constData(), node.keysWritten[order[i]].size());
    out += u':';
    GoalEmit(node.values[order[i]], out, sorted);
  }
  out += u'}';
}

// Reads the whole text as one value, white space around it allowed; the node stands on
// the text.
bool GoalReadWhole(const QString& text, GoalJsonNode& node) {
  GoalJsonReader reader{text};
  // Space() is called before and after the value because Value() itself skips none around it.
  // Requiring the end of the text afterwards refuses a second value on the same line.
  reader.Space();
  if (!reader.Value(node)) return false;
  reader.Space();
  return reader.AtEnd();
}

// A set-aside member's value decoded the way a string literal is: empty unless a string.
QString GoalSetAsideText(const GoalJsonNode& node) {
  // Written out again first, so that an array or object also becomes text that the decoder can
  // take; such a value ends as an empty string.
  QString written;
  GoalEmit(node, written, false);
  QString decoded;
  if (!GoalDecodeLiteral(written, decoded)) return QString();
  return decoded;
}

// The check of one line against the hash expected before it; the line's own hash on success.
bool GoalVerifyLine(const QString& line, const QString& expectedPrev, QString& hash) {
  GoalJsonNode node;
  if (!GoalReadWhole(line, node) || node.kind != 2 || node.keys.empty()) return false;
  // Takes every member except "prev" and "hash", because the hash covers the event without these
  // two. For {"prev":"P","kind":"checked","hash":"H"} the canonical body is {"kind":"checked"},
  // and H must be the SHA-256 in hex of P followed by that body.
  GoalJsonNode body;
  body.kind = 2;
  bool havePrev = false;
  bool prevIsString = false;
  QString prev;
  // A line without a "hash" member leaves this empty, which cannot equal a digest of 64 hex
  // digits. On failure it may hold the line's own unproven claim, so callers use it only after a
  // true result.
  hash.clear();
  for (size_t i = 0; i < node.keys.size(); ++i) {
    const QString& key = node.keys[i];
    if (key == QLatin1String("prev")) {
      havePrev = true;
      // Tested on the written text, since a value that is no string decodes to an empty one and
      // would lose the difference. If "prev" or "hash" occurs more than once, the last one counts.
      prevIsString = node.values[i].kind == 0 && node.values[i].text.startsWith(u'"');
      prev = GoalSetAsideText(node.values[i]);
    } else if (key == QLatin1String("hash")) {
      hash = GoalSetAsideText(node.values[i]);
    } else {
      body.keys.push_back(key);
      // The written key and the value may be moved out, as the loop does not come back to this
      // entry. They still stand on the line, which the caller keeps alive during the check.
      body.keysWritten.push_back(std::move(node.keysWritten[i]));
      body.values.push_back(std::move(node.values[i]));
    }
  }
  // Comes before the hashing, so a line that was removed, inserted or put in another place fails
  // here even if its own hash fits its content.
  if (!havePrev || !prevIsString || prev != expectedPrev) return false;
  QString canonical;
  canonical.reserve(line.size());
  GoalEmit(body, canonical, true);
  QCryptographicHash digest(QCryptographicHash::Sha256);
  // The previous hash goes in first, then the body; the two calls hash one continuous run of
  // bytes. This ties each line to all lines before it.
  digest.addData(expectedPrev.toUtf8());
  digest.addData(canonical.toUtf8());
  // toHex() gives lower-case digits and the comparison is exact, so a stored hash in upper case
  // does not match.
  return QLatin1String(digest.result().toHex()) == hash;
}

// Anchored at the very end: "$" alone would let a name end in a line feed.
const QRegularExpression& GoalIdPattern() {
  // One to 32 characters from a-z, 0-9 and the hyphen, not starting with a hyphen. Neither a dot
  // nor a slash can occur, which is what lets ReadDir put an accepted id into a path.
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9][a-z0-9-]{0,31}")));
  return pattern;
}

const QRegularExpression& GoalNumberedFilePattern() {
  // Exactly three digits: "007.json" matches and gives 7, while "7.json" and "1000.json" are
  // passed over. ReadDir pads numbers to three digits to get the same name back.
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("(\\d{3})\\.json")));
  return pattern;
}

// The numbers of the plain files "NNN.json" in a folder, ascending.
QList<int> GoalNumbered(const QString& folder) {
  QList<int> numbers;
  const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
  for (const QString& name : names) {
    const QRegularExpressionMatch match = GoalNumberedFilePattern().match(name);
    if (!match.hasMatch()) continue;
    bool ok = false;
    const int number = match.captured(1).toInt(&ok, 10);
    if (ok) numbers << number;
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// A file that cannot be opened, holds no valid JSON or holds something other than an object gives
// an empty object, so callers cannot tell these cases apart.
QJsonObject GoalObjectFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
  return QJsonDocument::fromJson(file.readAll()).object();
}

// A whole JSON number as an int; 0 for a number that is not whole; `otherwise` for no number.
int GoalWholeOr(const QJsonValue& value, int otherwise) {
  if (!value.isDouble()) return otherwise;
  int whole = 0;
  return RecordFields::WholeInt(value.toDouble(), whole) ? whole : 0;
}

// Drops items that are not strings, so positions may shift: ["a",5,"b"] becomes a, b. GoalTexts is
// the one that keeps positions.
QStringList GoalStrings(const QJsonValue& value) {
  QStringList list;
  const QJsonArray array = value.toArray();
  for (const QJsonValue& item : array)
    if (item.isString()) list << item.toString();
  return list;
}

// Keeps one entry for each item, with an empty string for anything that is no string: ["a",5,"b"]
// becomes a, an empty text, b. Used for argv, where the position of an argument matters.
QStringList GoalTexts(const QJsonValue& value) {
  QStringList list;
  const QJsonArray array = value.toArray();
  for (const QJsonValue& item : array) list << item.toString();
  return list;
}

// The names a step may carry without being reported as extra. Some, such as "args", are listed
// here although GoalReadPlannedRow does not read them, so this is not a list of what is shown.
const RecordFields::Keys& GoalStepKeys() {
  static const RecordFields::Keys keys{"id",      "do",   "spec",    "args", "action", "after",  "recipe",
                                       "why",     "checks", "outputs", "asks", "note", "fanOut", "pick"};
  return keys;
}

const RecordFields::Keys& GoalRowKeys() {
  static const RecordFields::Keys keys{"step", "state", "said", "argv"};
  return keys;
}

const RecordFields::Keys& GoalWhyKeys() {
  static const RecordFields::Keys keys{"field", "value", "why", "by", "kind"};
  return keys;
}

const RecordFields::Keys& GoalCheckKeys() {
  static const RecordFields::Keys keys{"name", "kind", "formula", "inputs", "record",
                                       "field", "op", "value", "tolerance"};
  return keys;
}

// Puts a check's condition into one short text. An op "<=" with value 3 and tolerance 0.5 gives
// "<= 3 within 0.5"; a tolerance of zero is left out. "empty" and "present" compare with nothing
// and stand alone, and for other ops a missing value shows as "null".
QString GoalCheckTest(const QJsonObject& check) {
  const QString op = RecordFields::Text(check, "op");
  if (op == QLatin1String("empty") || op == QLatin1String("present")) return op;
  QString test = QStringLiteral("%1 %2").arg(op, GoalRecord::Cell(check.value(QLatin1String("value"))));
  const QJsonValue tolerance = check.value(QLatin1String("tolerance"));
  if (tolerance.isDouble() && tolerance.toDouble() != 0.0)
    test += QStringLiteral(" within %1").arg(GoalRecord::Cell(tolerance));
  return test;
}

// Turns one entry of the plan into a row. `n` is the row's place in the plan, counted from 1, and
// `extra` gathers unexpected member names over all rows, each with a prefix that tells which
// object it was in. A missing object reads as an empty one, so its fields are still looked up
// without a special case.
GoalRowRead GoalReadPlannedRow(const QJsonObject& row, int n, QStringList& extra) {
  GoalRowRead read;
  read.n = n;
  const QJsonObject step = row.value(QLatin1String("step")).toObject();
  read.id = RecordFields::Text(step, "id");
  read.does = RecordFields::Text(step, "do");
  read.action = RecordFields::Text(step, "action");
  read.argv = GoalTexts(row.value(QLatin1String("argv")));
  const QJsonObject recipe = step.value(QLatin1String("recipe")).toObject();
  read.recipe = RecordFields::Text(recipe, "id");
  read.recipeAs = RecordFields::Text(recipe, "as");
  read.params = recipe.value(QLatin1String("params")).toObject();
  read.spec = step.value(QLatin1String("spec")).toObject();
  read.after = GoalStrings(step.value(QLatin1String("after")));
  read.outputs = GoalStrings(step.value(QLatin1String("outputs")));
  read.note = RecordFields::Text(step, "note");
  read.asks = RecordFields::Text(step, "asks");

  const QJsonArray whys = step.value(QLatin1String("why")).toArray();
  for (const QJsonValue& item : whys) {
    const QJsonObject object = item.toObject();
    GoalWhy why;
    why.field = RecordFields::Text(object, "field");
    why.value = GoalRecord::Cell(object.value(QLatin1String("value")));
    why.why = RecordFields::Text(object, "why");
    why.by = RecordFields::Text(object, "by");
    // Remembered because Cell() gives the string "5" and the number 5 the same text.
    why.valueIsText = object.value(QLatin1String("value")).isString();
    why.kind = RecordFields::Text(object, "kind");
    RecordFields::ExtraAlso(extra, object, GoalWhyKeys(), QStringLiteral("why."));
    read.why << why;
  }

  const QJsonArray checks = step.value(QLatin1String("checks")).toArray();
  for (const QJsonValue& item : checks) {
    const QJsonObject object = item.toObject();
    GoalCheckPlanned check;
    check.name = RecordFields::Text(object, "name");
    check.kind = RecordFields::Text(object, "kind");
    check.formula = RecordFields::Text(object, "formula");
    check.record = RecordFields::Text(object, "record");
    check.field = RecordFields::Text(object, "field");
    check.test = GoalCheckTest(object);
    RecordFields::ExtraAlso(extra, object, GoalCheckKeys(), QStringLiteral("check."));
    read.checks << check;
  }

  const QJsonObject fanOut = step.value(QLatin1String("fanOut")).toObject();
  read.fanOutGroup = RecordFields::Text(fanOut, "group");
  read.fanOutCandidate = RecordFields::Text(fanOut, "candidate");
  static const RecordFields::Keys fanOutKeys{"group", "candidate"};
  RecordFields::ExtraAlso(extra, fanOut, fanOutKeys, QStringLiteral("fanOut."));

  const QJsonObject pick = step.value(QLatin1String("pick")).toObject();
  if (!pick.isEmpty()) {
    read.pickGroup = RecordFields::Text(pick, "group");
    read.pickOrders = RecordFields::Text(pick, "orders");
    int orderBy = -1;
    const QJsonValue orderByValue = pick.value(QLatin1String("orderBy"));
    // Only a whole number counts as a position; a missing, fractional or non-numeric orderBy
    // becomes -1. This differs from GoalWholeOr, which gives 0 for a fractional number.
    read.pickOrderBy = orderByValue.isDouble() && RecordFields::WholeInt(orderByValue.toDouble(), orderBy) ? orderBy : -1;
    static const RecordFields::Keys pickKeys{"group", "orders", "orderBy", "candidates"};
    RecordFields::ExtraAlso(extra, pick, pickKeys, QStringLiteral("pick."));
    static const RecordFields::Keys candidateKeys{"name", "rows", "change", "checks"};
    const QJsonArray candidates = pick.value(QLatin1String("candidates")).toArray();
    for (const QJsonValue& item : candidates) {
      const QJsonObject object = item.toObject();
      GoalCandidatePlanned candidate;
      candidate.name = RecordFields::Text(object, "name");
      candidate.rows = GoalStrings(object.value(QLatin1String("rows")));
      candidate.change = RecordFields::Text(object, "change");
      const QJsonArray candidateChecks = object.value(QLatin1String("checks")).toArray();
      // Only the names of a candidate's checks are kept, one for each item, unlike the step's own
      // checks, which are read in full.
      for (const QJsonValue& check : candidateChecks) candidate.checks << RecordFields::Text(check.toObject(), "name");
      RecordFields::ExtraAlso(extra, object, candidateKeys, QStringLiteral("candidate."));
      read.candidates << candidate;
    }
  }

  read.plannedState = RecordFields::Text(row, "state");
  // Starts as the planned state. ReadShow may later replace it with the state of a run that has
  // the same id, while plannedState keeps what the plan said.
  read.state = read.plannedState;
  read.hasSaid = row.value(QLatin1String("said")).isString();
  read.said = RecordFields::Text(row, "said");

  RecordFields::ExtraAlso(extra, step, GoalStepKeys(), QStringLiteral("step."));
  RecordFields::ExtraAlso(extra, row, GoalRowKeys(), QStringLiteral("row."));
  return read;
}

// Puts back every number of the plan's value reasons as the engine printed it.
void GoalKeepWhyValuesAsPrinted(const QString& printed, GoalShowRead& read) {
  // Numbers have passed through a double by now, so a printed 0.10 would show as 0.1. This second
  // reading of the text brings back the spelling.
  const QString trimmed = printed.trimmed();  // the tree stands on it
  GoalJsonNode top;
  if (!GoalReadWhole(trimmed, top)) return;
  const GoalJsonNode* planned = top.First(QStringLiteral("planned"));
  const GoalJsonNode* rows = planned ? planned->First(QStringLiteral("rows")) : nullptr;
  if (!rows || rows->kind != 1) return;
  // Rows and reasons are matched by position, which works because ReadShow adds exactly one row
  // for each item of "planned.rows" and one reason for each item of "why". If either loop began to
  // skip items, values would land on the wrong reasons.
  for (qsizetype i = 0; i < qsizetype(rows->values.size()) && i < read.rows.size(); ++i) {
    const GoalJsonNode* step = rows->values[size_t(i)].First(QStringLiteral("step"));
    const GoalJsonNode* whys = step ? step->First(QStringLiteral("why")) : nullptr;
    if (!whys || whys->kind != 1) continue;
    QList<GoalWhy>& entries = read.rows[i].why;
    for (qsizetype m = 0; m < qsizetype(whys->values.size()) && m < entries.size(); ++m) {
      const GoalJsonNode* value = whys->values[size_t(m)].First(QStringLiteral("value"));
      // Strings stay as they are, since the entry already holds them decoded and without quotes.
      // Arrays and objects have no text of their own and go on, so they are replaced too, with
      // members in the printed order.
      if (!value || value->text.startsWith(u'"')) continue;
      QString written;
      // GoalEmit copies the characters, so the stored value does not depend on the trimmed text,
      // which ends with this function.
      GoalEmit(*value, written, false);
      entries[m].value = written;
    }
  }
}

}  // namespace

namespace GoalRecord {

// Gives the form that the log's hashes are taken over: { "b": 1.50, "a": [ 2 ] } becomes
// {"a":[2],"b":1.50}. `out` is untouched on failure. It must not be the same string as `text`,
// because the nodes still point into `text` when `out` is cleared.
bool Canonical(const QString& text, QString& out) {
  GoalJsonNode node;
  if (!GoalReadWhole(text, node)) return false;
  out.clear();
  GoalEmit(node, out, true);
  return true;
}

// Writes a double the way JavaScript's Number-to-string conversion does. The shortest digits that
// give the same double back are taken from Qt's scientific form, and the decimal point is then
// placed by rule. Infinity and NaN become "null", as in JSON.stringify, and negative zero becomes
// "0".
QString JsNumber(double d) {
  if (!std::isfinite(d)) return QStringLiteral("null");
  if (d == 0.0) return QStringLiteral("0");
  const QString scientific = QString::number(std::fabs(d), 'e', QLocale::FloatingPointShortest);
  const qsizetype at = scientific.indexOf(u'e');
  QString digits = scientific.left(at);
  digits.remove(u'.');
  const int e = scientific.mid(at + 1).toInt();
  const qsizetype k = digits.size();
  // k is the count of significant digits and n the place of the decimal point after the first of
  // them. 1500 comes as 1.5e+03, so the digits are 15, k is 2 and n is 4, and two zeros are added.
  const qsizetype n = e + 1;
  QString text;
  if (k <= n && n <= 21) {
    text = digits + QString(n - k, u'0');
  } else if (0 < n && n <= 21) {
    // The point falls among the digits: 12.5 has digits 125 and n 2.
    text = digits.left(n) + u'.' + digits.mid(n);
  } else if (-6 < n && n <= 0) {
    // Small numbers get leading zeros: 0.00015 has digits 15 and n -3, so three zeros follow the
    // point.
    text = QStringLiteral("0.") + QString(-n, u'0') + digits;
  } else {
    // Outside those ranges an exponent is written, with its sign and without padding: 1e21 has n
    // 22 and gives "1e+21", and 0.00000015 has n -6 and gives "1.5e-7".
    text = digits.left(1);
    if (k > 1) text += u'.' + digits.mid(1);
    text += u'e';
    text += n > 0 ? u'+' : u'-';
    text += QString::number(std::abs(e));
  }
  return d < 0 ? u'-' + text : text;
}

// Follows the chain from the first line on and stops at the first line that fails. Events, kinds
// and head then describe only the lines before the break, and nothing after it is read.
GoalChainRead ReadChain(const QString& text) {
  GoalChainRead read;
  QString expected = GoalGenesis();
  int counter = 0;
  // Each line stands on the text, uncopied, for as long as it is read.
  for (qsizetype start = 0; start <= text.size();) {
    // A last line without a line feed runs to the end of the text. The next start then lies one
    // past the size, which ends the loop.
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    const QString line = QString::fromRawData(text.constData() + start, end - start);
    start = end + 1;
    if (QStringView(line).trimmed().isEmpty()) continue;
    // Counts from 1 and leaves blank lines out, so brokenAt is the number of the event and can be
    // smaller than the line number in an editor.
    ++counter;
    QString hash;
    if (!GoalVerifyLine(line, expected, hash)) {
      read.ok = false;
      read.brokenAt = counter;
      return read;
    }
    ++read.events;
    // Moved on only after the line was verified. The hash is a copy of its own, so it stays valid
    // as the next expected value and as the head after the text is gone.
    expected = hash;
    read.head = hash;
    // Parsed a second time with Qt, now that the line is verified, because the fields are wanted
    // as decoded values and not as written.
    const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
    const QString kind = RecordFields::Text(event, "kind");
    read.kinds << kind;
    if (kind == QLatin1String("reverted")) read.revertedTo << RecordFields::Text(event, "to");
    if (kind == QLatin1String("checked")) {
      // The latest check is kept even when a later event outdates it; checkCurrent tells whether
      // it still applies. "checked" followed by "step-ran" gives false, and another "checked"
      // makes it true again. Kinds not named here leave it as it is.
      read.lastCheck = event;
      read.checkCurrent = true;
    } else if (kind == QLatin1String("step-ran") || kind == QLatin1String("edited") ||
               kind == QLatin1String("reverted") || kind == QLatin1String("picked") ||
               kind == QLatin1String("approved")) {
      read.checkCurrent = false;
    }
  }
  return read;
}

bool IsGoalId(const QString& id) {
  return GoalIdPattern().match(id).hasMatch();
}

QStringList GoalsIn(const QString& projectDir) {
  // An empty path would mean the current directory to QDir, and its "goals" folder would be
  // listed.
  if (projectDir.isEmpty()) return {};
  const QDir goals(QDir(projectDir).filePath(QStringLiteral("goals")));
  QStringList names = goals.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Code-unit order, so that a hyphen comes before digits and digits before letters.
  std::sort(names.begin(), names.end());
  QList<QPair<qint64, QString>> timed;
  for (const QString& name : names) {
    // A folder counts as a goal by the same two conditions that ReadDir uses, so each id listed
    // here can be opened there as long as the files stay in place.
    if (!IsGoalId(name) || !QFileInfo::exists(goals.filePath(name + QStringLiteral("/goal.json")))) continue;
    const QFileInfo log(goals.filePath(name + QStringLiteral("/events.jsonl")));
    // A goal without a log gets time 0 and sorts behind those with later times.
    timed.append({log.exists() ? log.lastModified().toMSecsSinceEpoch() : 0, name});
  }
  // Newest log first. Being stable, the sort leaves goals with equal times in the name order set
  // above, so the list does not vary between calls.
  std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  QStringList ids;
  for (const auto& goal : timed) ids << goal.second;
  return ids;
}

// Does not fail as a call: when there is no such goal, `reason` is filled and the rest stays at
// its defaults apart from id and dir. Files missing inside an existing goal only leave their own
// parts empty.
GoalOnDisk ReadDir(const QString& projectDir, const QString& id) {
  GoalOnDisk goal;
  goal.id = id;
  goal.dir = QDir(projectDir).filePath(QStringLiteral("goals/") + id);
  const QDir dir(goal.dir);
  // An id that is no goal id could name a folder outside "goals"; it is no goal.
  if (!IsGoalId(id) || !QFileInfo::exists(dir.filePath(QStringLiteral("goal.json")))) {
    goal.reason = QStringLiteral("there is no goal called %1 in %2").arg(id, projectDir);
    return goal;
  }
  goal.intent = RecordFields::Text(GoalObjectFile(dir.filePath(QStringLiteral("goal.json"))), "intent");
  const QList<int> revisions = GoalNumbered(dir.filePath(QStringLiteral("revisions")));
  for (const int number : revisions) {
    // The number is padded back to the name it was found under, 7 to "007". A revision file that
    // cannot be read still gets an entry, since its number is known from the name.
    const QJsonObject file = GoalObjectFile(
        dir.filePath(QStringLiteral("revisions/%1.json").arg(number, 3, 10, QLatin1Char('0'))));
    GoalRevisionOnDisk revision;
    revision.number = number;
    revision.reason = RecordFields::Text(file, "reason");
    revision.by = RecordFields::Text(file, "by");
    // -1 stands for a revision that names no proposal. Proposal numbers come from three digits and
    // are not negative, so it cannot match one by chance.
    revision.fromProposal = file.value(QLatin1String("fromProposal")).isDouble()
                                ? RecordFields::Int(file, "fromProposal")
                                : -1;
    goal.revisions << revision;
  }
  const QList<int> proposals = GoalNumbered(dir.filePath(QStringLiteral("proposed")));
  // The list is ascending, so the last is the highest; 0 means there are no proposals.
  goal.latestProposal = proposals.isEmpty() ? 0 : proposals.last();
  QFile log(dir.filePath(QStringLiteral("events.jsonl")));
  if (log.open(QIODevice::ReadOnly)) goal.chain = ReadChain(QString::fromUtf8(log.readAll()));
  return goal;
}

// Anything that is not a single JSON object gives an empty object, which a caller cannot tell from
// a printed {}.
QJsonObject ObjectOut(const QString& printed) {
  const QJsonDocument document = QJsonDocument::fromJson(printed.trimmed().toUtf8());
  return document.isObject() ? document.object() : QJsonObject();
}

// One value as display text. Strings come without quotes, numbers in JavaScript's spelling, arrays
// and objects as compact JSON; null and a missing value both show as "null".
QString Cell(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Double:
      return JsNumber(value.toDouble());
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
      return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
      return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
      return QStringLiteral("null");
  }
}

// Fills `read` from the engine's answer. Only "id" as a string and "chain" as an object are
// required; `reason` is set only when they are missing. An answer without a plan is a success with
// hasPlan false.
bool ReadShow(const QJsonObject& answer, GoalShowRead& read, QString& reason) {
  // Reset first, so a reused object keeps nothing of an earlier answer, not even when this one is
  // refused.
  read = GoalShowRead();
  if (!answer.value(QLatin1String("id")).isString() || !answer.value(QLatin1String("chain")).isObject()) {
    reason = QStringLiteral("The engine returned an incomplete plan history.");
    return false;
  }
  read.id = RecordFields::Text(answer, "id");

  const QJsonObject chain = answer.value(QLatin1String("chain")).toObject();
  read.chainOk = RecordFields::Bool(chain, "ok");
  read.chainEvents = RecordFields::Int(chain, "events");
  read.chainSaid = RecordFields::Text(chain, "said");
  read.brokenAt = GoalWholeOr(chain.value(QLatin1String("brokenAt")), -1);

  static const RecordFields::Keys topKeys{"id", "chain", "proposal", "revision", "planned", "rows", "cost"};
  read.extra = RecordFields::Extra(answer, topKeys);

  const QJsonObject cost = answer.value(QLatin1String("cost")).toObject();
  read.hasCost = !cost.isEmpty();
  read.usd = RecordFields::Num(cost, "usd");
  read.usdIsFloor = RecordFields::Bool(cost, "usdIsFloor");
  read.spends = RecordFields::Bool(cost, "spends");
  read.calls = RecordFields::Int(cost, "calls");
  static const RecordFields::Keys costKeys{"usd", "usdIsFloor", "calls", "unpricedCalls", "spends"};
  RecordFields::ExtraAlso(read.extra, cost, costKeys, QStringLiteral("cost."));
  static const RecordFields::Keys chainKeys{"ok", "events", "said", "brokenAt"};
  RecordFields::ExtraAlso(read.extra, chain, chainKeys, QStringLiteral("chain."));

  // -1 means that the answer names no number here, while a number that is not whole reads as 0.
  read.proposal = GoalWholeOr(answer.value(QLatin1String("proposal")), -1);
  read.revision = GoalWholeOr(answer.value(QLatin1String("revision")), -1);

  const QJsonObject planned = answer.value(QLatin1String("planned")).toObject();
  read.hasPlan = !planned.isEmpty();
  // Chain, cost and numbers are already filled at this point, so they are available without a
  // plan. Everything below depends on the planned rows.
  if (!read.hasPlan) return true;

  read.intent = RecordFields::Text(planned, "intent");
  read.by = RecordFields::Text(planned, "by");
  read.chosen = RecordFields::Text(planned, "chosen");

  const QJsonArray questions = planned.value(QLatin1String("questions")).toArray();
  // Questions may be plain strings or objects. The strings go to questionTexts and the objects to
  // questions, so in a mixed list the order between the two kinds is not kept.
  read.questionTexts = GoalStrings(questions);
  static const RecordFields::Keys questionKeys{"row", "name", "says", "kind"};
  for (const QJsonValue& item : questions) {
    if (!item.isObject()) continue;
    const QJsonObject object = item.toObject();
    read.questions << GoalQuestion{RecordFields::Text(object, "row"), RecordFields::Text(object, "name"),
                                   RecordFields::Text(object, "says"), RecordFields::Text(object, "kind")};
    RecordFields::ExtraAlso(read.extra, object, questionKeys, QStringLiteral("planned.questions."));
  }
  static const RecordFields::Keys plannedKeys{"id", "intent", "by", "chosen", "rows", "variants", "questions", "items"};
  RecordFields::ExtraAlso(read.extra, planned, plannedKeys, QStringLiteral("planned."));

  const QJsonArray rows = planned.value(QLatin1String("rows")).toArray();
  for (qsizetype i = 0; i < rows.size(); ++i)
    read.rows << GoalReadPlannedRow(rows.at(i).toObject(), int(i + 1), read.extra);

  static const RecordFields::Keys variantKeys{"name", "why", "rows", "refused"};
  const QJsonArray variants = planned.value(QLatin1String("variants")).toArray();
  for (const QJsonValue& item : variants) {
    const QJsonObject object = item.toObject();
    read.variants << GoalVariantRead{RecordFields::Text(object, "name"), RecordFields::Text(object, "why"),
                                     RecordFields::Text(object, "refused")};
    RecordFields::ExtraAlso(read.extra, object, variantKeys, QStringLiteral("variant."));
  }

  static const RecordFields::Keys runKeys{"id", "n", "verb", "state", "said", "startedAt", "durationMs"};
  const QJsonArray runs = answer.value(QLatin1String("rows")).toArray();
  // Joins what ran to what was planned, by id, which is why the planned rows must be read before
  // this. Each row with the id is updated, a later run with the same id overwrites an earlier one,
  // and a run whose id is not in the plan changes no row.
  for (const QJsonValue& item : runs) {
    const QJsonObject run = item.toObject();
    RecordFields::ExtraAlso(read.extra, run, runKeys, QStringLiteral("rows."));
    const QString id = RecordFields::Text(run, "id");
    for (GoalRowRead& row : read.rows) {
      if (row.id != id) continue;
      row.state = RecordFields::Text(run, "state");
      row.hasSaid = run.value(QLatin1String("said")).isString();
      row.said = RecordFields::Text(run, "said");
      row.startedAt = RecordFields::Text(run, "startedAt");
      const QJsonValue duration = run.value(QLatin1String("durationMs"));
      // -1 marks a run without a numeric duration, so that it differs from one that took 0 ms.
      row.durationMs = duration.isDouble() ? duration.toDouble() : -1.0;
    }
  }
  return true;
}

// The entry for printed text, and the one that keeps numbers as printed; ReadShow alone has only
// Qt's doubles to work from. An empty object is treated like unreadable text.
bool ReadShowText(const QString& printed, GoalShowRead& read, QString& reason) {
  const QJsonObject answer = ObjectOut(printed);
  if (answer.isEmpty()) {
    reason = QStringLiteral("The engine returned an unreadable plan.");
    return false;
  }
  if (!ReadShow(answer, read, reason)) return false;
  // Has to follow ReadShow, because it only replaces values in rows and reasons that already
  // exist.
  GoalKeepWhyValuesAsPrinted(printed, read);
  return true;
}

}  // namespace GoalRecord

// Looks at the newest revision alone. With proposals up to 3, a last revision made from proposal 2
// gives false, and one made from 3 gives true. A later revision that names no proposal carries -1
// and makes it false again.
bool GoalOnDisk::LatestProposalApproved() const {
  return !revisions.isEmpty() && revisions.last().fromProposal == latestProposal;
}

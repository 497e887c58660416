/*
 * Asks the engine for its table of kinds and keeps the answer for the forms: the fields with their
 * ranges and choices, the face roles, the sketch planes and the drill sizes. Read starts the
 * request in the background, Take turns the JSON reply into the members, and Changed goes out as
 * the stage moves to Reading, Ready or Failed. WaitRead wraps the same request in an event loop
 * for callers that need the result at once. The look-ups answer from what Take has stored and are
 * empty until then. The two functions at the end use the table to decide which kinds a form can
 * offer in a given place.
 */
#include "forms/KindTable.h"

#include "common/Figures.h"
#include "engine/Engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonValue>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const QString kWho = QStringLiteral("cad kinds");

// A list of texts; an element that is not text stands as an empty text, and
// anything but an array (a single text included) reads as no list.
QStringList Words(const QJsonValue& value) {
  QStringList words;
  if (!value.isArray()) return words;
  for (const QJsonValue& element : value.toArray()) words.append(element.toString());
  return words;
}

// A list of numbers; an element that is not a number stands as 0, and a single
// number reads as a list of one.
QList<double> Numbers(const QJsonValue& value) {
  QList<double> numbers;
  if (value.isDouble()) {
    numbers.append(value.toDouble());
  } else if (value.isArray()) {
    for (const QJsonValue& element : value.toArray()) numbers.append(element.toDouble(0));
  }
  return numbers;
}

// Roles outside the list share the rank 99 and so come after the known ones.
int RoleRank(const QString& role) {
  static const QStringList kRoleOrder{QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("+x"),
                                      QStringLiteral("-x"),  QStringLiteral("+y"),     QStringLiteral("-y"),
                                      QStringLiteral("+z"),  QStringLiteral("-z")};
  const qsizetype at = kRoleOrder.indexOf(role);
  return at < 0 ? 99 : static_cast<int>(at);
}

KindField FieldFrom(const QJsonObject& object) {
  KindField field;
  field.name = object.value(QStringLiteral("name")).toString();
  field.holds = KindTable::HoldsOf(object.value(QStringLiteral("holds")).toString());
  const QJsonValue required = object.value(QStringLiteral("required"));
  // Only a real JSON true makes a field required; a missing value, a number or a text reads as
  // false.
  field.required = required.isBool() && required.toBool();
  field.low = Numbers(object.value(QStringLiteral("low")));
  field.high = Numbers(object.value(QStringLiteral("high")));
  field.units = Words(object.value(QStringLiteral("units")));
  field.choices = Words(object.value(QStringLiteral("choices")));
  field.notWith = Words(object.value(QStringLiteral("notWith")));
  field.requiredUnless = object.value(QStringLiteral("requiredUnless")).toString();
  // Comes last because the text is built from the limits and units set above.
  field.rangeText = KindTable::RangeText(field);
  return field;
}

}  // namespace

// ---------------------------------------------------------------------------
// KindOfSeam

const KindField* KindOfSeam::Field(const QString& fieldName) const {
  // Gives a pointer into this kind's own list, good only as long as the kind is neither changed
  // nor destroyed. A name that is not there gives null.
  for (const KindField& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

QStringList KindOfSeam::ShapeFields() const {
  QStringList shapes;
  for (const KindField& field : fields) {
    if (field.holds == FieldHolds::Shape) shapes.append(field.name);
  }
  return shapes;
}

// ---------------------------------------------------------------------------
// KindTable

KindTable::KindTable(QObject* parent) : QObject(parent) {}

KindTable::~KindTable() = default;

KindTable& KindTable::Shared() {
  // One table for the whole program, owned by the application object. The first call must come
  // after that object is made, and none may come after it is gone, since the pointer would then
  // lead to a deleted table.
  static KindTable* const shared = new KindTable(QCoreApplication::instance());
  return *shared;
}

void KindTable::Read() {
  // A read under way or finished is not repeated, so callers may ask freely. A failed one goes on
  // from here and is tried again.
  if (stage == Reading || stage == Ready) return;
  ++readNumber;
  if (Engine::Locate().isEmpty()) {
    stage = Failed;
    // Starts nothing: the link answers at once with its own sentence on the missing
    // command line, so "no engine" never becomes a child.
    failure = Engine::Run({}, 30000).reason;
    emit Changed();
    return;
  }
  // Set before the request starts, so that another call to Read in the meantime returns at the
  // top.
  stage = Reading;
  failure.clear();
  QElapsedTimer clock;
  clock.start();
  const int number = readNumber;
  Engine::RunJsonAsync(
      this, {QStringLiteral("cad"), QStringLiteral("kinds")},
      [this, number, clock](const EngineReply& reply) {
        // Each read carries its own number, and a reply that belongs to an earlier read is dropped
        // instead of overwriting the newer one.
        if (number != readNumber) return;
        tookMs = clock.elapsed();
        // A command that did not run, ended with an error or sent no object fails with the reply's
        // own sentence. A well-formed object that lacks the table fails below with the reason from
        // Take.
        if (!reply.ran || reply.exitCode != 0 || !reply.json.isObject()) {
          stage = Failed;
          failure = reply.sentence();
        } else {
          QString why;
          if (Take(reply.json.object(), why)) {
            stage = Ready;
          } else {
            stage = Failed;
            failure = why;
          }
        }
        emit Changed();
      },
      60000);
  // Reports the Reading stage; the reply sends its own Changed later.
  emit Changed();
}

// Returns at once if the table is ready or the read fails straight away. Running out of time gives
// false but does not stop the read, which may still finish later. With a limit of 0 it starts the
// read and does not wait.
bool KindTable::WaitRead(int limitMs) {
  Read();
  QElapsedTimer clock;
  clock.start();
  while (stage == Reading) {
    if (clock.elapsed() >= limitMs) {
      if (stage == Reading) {
        std::fprintf(stderr, "kind table: still reading after %d ms\n", limitMs);
        std::fflush(stderr);
      }
      break;
    }
    // Every pending event is delivered in here: the reply, and whatever else the
    // window does meanwhile.
    QEventLoop slice;
    // Wakes the loop after 20 ms even if no event comes, so that the stage and the limit are
    // checked again. The timer is bound to the loop object and dies with it.
    QTimer::singleShot(20, &slice, &QEventLoop::quit);
    slice.exec();
  }
  return stage == Ready;
}

// Replaces the whole table from one reply. An answer with no kinds is refused before anything is
// cleared, so the earlier contents survive that case.
bool KindTable::Take(const QJsonObject& answer, QString& why) {
  const QJsonArray listed = answer.value(QStringLiteral("kinds")).toArray();
  if (listed.isEmpty()) {
    why = EngineReply::NotShaped(kWho, QStringLiteral("an object with a list of kinds in it"));
    return false;
  }
  names.clear();
  kinds.clear();
  textChoices.clear();
  choiceHints.clear();
  requiredChoices.clear();

  for (const QJsonValue& element : listed) {
    const QJsonObject object = element.toObject();
    KindOfSeam kind;
    kind.name = object.value(QStringLiteral("kind")).toString();
    for (const QJsonValue& fieldValue : object.value(QStringLiteral("fields")).toArray()) {
      KindField field = FieldFrom(fieldValue.toObject());
      if (field.holds == FieldHolds::Text && !field.choices.isEmpty()) {
        // Kept by field name alone, without the kind: if two kinds have a text field of the same
        // name, the later one's choices and hint replace the earlier one's.
        textChoices.insert(field.name, field.choices);
        // A required field with the choices tap and clearance gives "tap or clearance, required".
        choiceHints.insert(field.name,
                           QStringLiteral("%1, %2").arg(field.choices.join(QStringLiteral(" or ")),
                                                        field.required ? QStringLiteral("required")
                                                                       : QStringLiteral("may be left out")));
        if (field.required) requiredChoices.insert(field.name);
      }
      kind.fields.append(field);
    }
    // A kind with no name or no fields could not be offered as a form, so it is not listed.
    if (!kind.name.isEmpty() && !kind.fields.isEmpty()) {
      names.append(kind.name);
      kinds.insert(kind.name, kind);
    }
  }

  faceRoles = answer.value(QStringLiteral("faceRoles")).toObject().keys();
  // The keys of a JSON object come sorted by name. The stable sort moves the known roles to the
  // front and leaves the rest in that order.
  std::stable_sort(faceRoles.begin(), faceRoles.end(),
                   [](const QString& a, const QString& b) { return RoleRank(a) < RoleRank(b); });

  sketchPlanes = Words(answer.value(QStringLiteral("sketchPlanes")));

  threadSizes.clear();
  drills.clear();
  // Has to follow the loop above, because it looks up the hole kind that the loop stored.
  const KindOfSeam* hole = Of(QStringLiteral("hole"));
  const KindField* thread = hole ? hole->Field(QStringLiteral("thread")) : nullptr;
  const QJsonObject table = answer.value(QStringLiteral("holeTable")).toObject();
  // The choices of the thread field set both the sizes and their order. Only if there are none do
  // the keys of the drill table serve instead.
  const QStringList sizes = thread && !thread->choices.isEmpty() ? thread->choices : table.keys();
  for (const QString& size : sizes) {
    // A size with no entry in the drill table is still listed and keeps the figures a new
    // HoleDrill starts with.
    const QJsonObject entry = table.value(size).toObject();
    HoleDrill drill;
    drill.size = size;
    if (entry.contains(QStringLiteral("clearanceMm")))
      drill.clearanceMm = entry.value(QStringLiteral("clearanceMm")).toDouble(0);
    if (entry.contains(QStringLiteral("tapMm"))) drill.tapMm = entry.value(QStringLiteral("tapMm")).toDouble(0);
    threadSizes.append(size);
    drills.append(drill);
  }
  if (thread) {
    if (thread->required) requiredChoices.insert(QStringLiteral("thread"));
    // Takes the place of any hint the loop stored for this field, with the sizes set apart by
    // spaces.
    choiceHints.insert(QStringLiteral("thread"),
                       QStringLiteral("%1, required").arg(threadSizes.join(QLatin1Char(' '))));
  }

  // Catches a list in which every kind was dropped for want of a name or fields.
  if (names.isEmpty()) {
    why = EngineReply::NotShaped(kWho, QStringLiteral("a table with a field in any kind"));
    return false;
  }
  return true;
}

QString KindTable::Progress() const {
  switch (stage) {
    case NotRead:
      return QStringLiteral("the kinds have not been read off the engine yet");
    case Reading:
      return QStringLiteral("reading the kinds off the engine");
    case Ready:
      return QStringLiteral("%1 kinds read off the engine").arg(names.size());
    case Failed:
      break;
  }
  return QStringLiteral("the engine did not answer: %1").arg(failure);
}

// The pointer leads into the stored table, so it must not be kept across another read. An unknown
// kind gives null.
const KindOfSeam* KindTable::Of(const QString& kind) const {
  const auto found = kinds.constFind(kind);
  return found == kinds.constEnd() ? nullptr : &found.value();
}

QStringList KindTable::Choices(const QString& field) const {
  // Threads come from the list built beside the drills, so each size offered has a line that Drill
  // can find.
  if (field == QLatin1String("thread")) return threadSizes;
  return textChoices.value(field);
}

// Only the word "tap" asks for the tap drill; any other use gets the clearance figure. A size not
// in the list gives -1, which callers test for with "> 0".
double KindTable::Drill(const QString& size, const QString& use) const {
  for (const HoleDrill& drill : drills) {
    if (drill.size == size) return use == QLatin1String("tap") ? drill.tapMm : drill.clearanceMm;
  }
  return -1;
}

FieldHolds KindTable::HoldsOf(const QString& word) {
  // The match is exact. A word not listed becomes Unknown, and WhyKindNotHere then keeps the whole
  // kind out of the forms.
  static const QHash<QString, FieldHolds> words{
      {QStringLiteral("boolean"), FieldHolds::Boolean}, {QStringLiteral("number"), FieldHolds::Number},
      {QStringLiteral("whole"), FieldHolds::Whole},     {QStringLiteral("triple"), FieldHolds::Triple},
      {QStringLiteral("pair"), FieldHolds::Pair},       {QStringLiteral("outline"), FieldHolds::Outline},
      {QStringLiteral("names"), FieldHolds::Names},     {QStringLiteral("shape"), FieldHolds::Shape},
      {QStringLiteral("text"), FieldHolds::Text},       {QStringLiteral("plane"), FieldHolds::Plane},
  };
  return words.value(word, FieldHolds::Unknown);
}

// Words for people to read, not the engine's own: "triple" comes back as "three numbers", so the
// result cannot be passed to HoldsOf again.
QString KindTable::HoldsWord(FieldHolds holds) {
  switch (holds) {
    case FieldHolds::Boolean: return QStringLiteral("boolean");
    case FieldHolds::Number: return QStringLiteral("number");
    case FieldHolds::Whole: return QStringLiteral("whole number");
    case FieldHolds::Triple: return QStringLiteral("three numbers");
    case FieldHolds::Pair: return QStringLiteral("two numbers");
    case FieldHolds::Outline: return QStringLiteral("outline");
    case FieldHolds::Names: return QStringLiteral("names");
    case FieldHolds::Shape: return QStringLiteral("shape");
    case FieldHolds::Text: return QStringLiteral("text");
    case FieldHolds::Plane: return QStringLiteral("plane");
    case FieldHolds::Kind: return QStringLiteral("kind");
    case FieldHolds::Unknown: break;
  }
  return QStringLiteral("unknown");
}

QString KindTable::RangeText(const KindField& field) {
  if (field.low.isEmpty() || field.high.isEmpty()) return {};
  // The longer list sets the number of parts, and a shorter one repeats its first entry. Lows 0
  // and 0 with one high of 10 and the unit mm give "0 to 10 mm, then 0 to 10 mm".
  const qsizetype count = std::max(field.low.size(), field.high.size());
  QStringList parts;
  for (qsizetype i = 0; i < count; ++i) {
    const QString unit = i < field.units.size() ? field.units[i] : field.units.value(0);
    const double low = i < field.low.size() ? field.low[i] : field.low[0];
    const double high = i < field.high.size() ? field.high[i] : field.high[0];
    parts.append(QStringLiteral("%1 to %2%3").arg(Figures::Shortest(low), Figures::Shortest(high),
                                                  unit.isEmpty() ? QString() : QLatin1Char(' ') + unit));
  }
  return parts.join(QStringLiteral(", then "));
}

// ---------------------------------------------------------------------------
// Kind places

QString WhyKindNotHere(const KindOfSeam& kind, KindFormPlace::Mode mode) {
  // An empty answer means the kind can be offered; otherwise the first obstacle found is the
  // sentence. The outline names listed are the ones that have a row to set them, so a new outline
  // row needs its name added here.
  static const QStringList outlinesWithRows{QStringLiteral("sketch"), QStringLiteral("profileMm"),
                                            QStringLiteral("pathMm"), QStringLiteral("sectionsMm")};
  // These checks come before the mode is looked at, so a field that cannot be set rules a kind out
  // in Any as well.
  for (const KindField& field : kind.fields) {
    if (field.holds == FieldHolds::Unknown)
      return QStringLiteral("this dialog has no way to set its %1").arg(field.name);
    if (field.holds == FieldHolds::Outline && !outlinesWithRows.contains(field.name))
      return QStringLiteral("its %1 is an outline this dialog cannot draw").arg(field.name);
  }
  const QStringList shapes = kind.ShapeFields();
  switch (mode) {
    case KindFormPlace::NewBody:
      if (!shapes.isEmpty())
        return QStringLiteral("a %1 is built on another shape; the Feature group puts one on the part in hand")
            .arg(kind.name);
      return {};
    case KindFormPlace::Feature:
      if (shapes.isEmpty()) return QStringLiteral("a %1 stands on its own; New Body places one").arg(kind.name);
      // The list must be exactly the one field "of". Two shapes, or one shape under another name,
      // count as a kind made of two bodies.
      if (shapes == QStringList{QStringLiteral("of")}) return {};
      return QStringLiteral("a %1 is made of two bodies; the Boolean group drops one onto the other").arg(kind.name);
    case KindFormPlace::Any:
      break;
  }
  return {};
}

// Keeps the order of the table and uses the same test that words the refusals, so a kind is listed
// exactly when it has no reason against it. Before the kinds are read the list is empty.
QStringList KindsFor(KindFormPlace::Mode mode) {
  const KindTable& table = KindTable::Shared();
  QStringList kept;
  for (const QString& name : table.names) {
    const KindOfSeam* kind = table.Of(name);
    if (kind && WhyKindNotHere(*kind, mode).isEmpty()) kept.append(name);
  }
  return kept;
}

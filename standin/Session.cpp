// The stand-in's sessions, `cad part --session [--name NAME]` and `cad sketch --session`: a
// ready line, then one JSON request per line on standard input and one answer line per
// request. A part begun empty on the part session is named NAME when it is given.
// The "kernel" is a real process of our own (this program re-run with a hidden argument)
// that lives until the session lets it go or the session's process dies.
//
// Test behaviour, chosen by environment variables (all unset by default):
//   KESK_STANDIN_IDLE_MS       lets the kernel go after this many ms without a request, with
//                              an "alive": false line, and exits (default 600000)
//   KESK_STANDIN_IDLE_AFTER    with KESK_STANDIN_IDLE_MS, counts the idle time only once this
//                              many requests came (default 0: from the ready line), so that a
//                              test's first requests cannot come too late for it
//   KESK_STANDIN_READY_MS      waits this many ms before the ready line
//   KESK_STANDIN_ANSWER_MS     answers each request this many ms after it came
//   KESK_STANDIN_REVERSE       holds the answers until this many requests came, then answers
//                              them last first
//   KESK_STANDIN_SPLIT_MS      writes each answer in two pieces this many ms apart, cut inside
//                              its first multi-byte character when it has one
//   KESK_STANDIN_FIRST_ANSWER  text written, with a line feed, in place of the answer to the
//                              first request (a line that is not JSON, a line without "alive",
//                              several lines, ...)
//   KESK_STANDIN_SECOND_READY  "1": writes the ready line twice; with KESK_STANDIN_REFUSE, writes
//                              a ready line 100 ms after the refusal
//   KESK_STANDIN_EXIT          "before" or "after": exits with 3, saying nothing, before the
//                              ready line or right after it
//   KESK_STANDIN_REFUSE        refuses to get ready: the first line is {"stopped": <this text>}
//   KESK_STANDIN_CRASH         "1": dies by SIGKILL when the first request comes
//   KESK_STANDIN_IGNORE_STOP   "1": ignores "session.stop" and the end of its input
//   KESK_STANDIN_LOG           appends every request line it takes to this file
//   KESK_STANDIN_MOVED_LOADS   refuses this many part.load requests of a spec, each naming the
//                              first face or edge token in the spec as moved and the same token
//                              with its index one up as the nearest; a spec with no token is
//                              refused naming a face it does not hold
//   KESK_STANDIN_EXPORT_OUTSIDE a path: part.export writes its STEP there, outside the
//                              session's folder, and answers that path
//   KESK_STANDIN_EXPORT_SILENT "1": part.export is taken and never answered
//   KESK_STANDIN_REFUSE_ADDRESS a spec address: a part.set or part.node request at that
//                              address is refused, so that one edit of several can fail
//   KESK_STANDIN_EXPORT_REFUSE a sentence: part.export is refused with it ("the part session
//                              refused that: <sentence>") and writes nothing
//   KESK_STANDIN_EXPORT_REFUSE_COUNT  with KESK_STANDIN_EXPORT_REFUSE, only this many exports
//                              are refused, the first ones; the later ones build
//   KESK_STANDIN_EXPORT_MS     answers part.export this many ms after it came (on top of
//                              KESK_STANDIN_ANSWER_MS), so that edits arrive while it builds

#include "PartNodes.h"
#include "PartParameters.h"
#include "PartPlacing.h"
#include "PartPreview.h"
#include "PartDatums.h"
#include "PartPush.h"
#include "StandinSketch.h"
#include "Verbs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <poll.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <vector>

namespace {

const char* const kKernelArgument = "--standin-kernel";

struct Behaviour {
  qint64 idleMs = 600000;
  int idleAfter = 0;
  qint64 readyMs = 0;
  qint64 answerMs = 0;
  int reverse = 0;
  qint64 splitMs = 0;
  bool firstAnswerSet = false;
  QByteArray firstAnswer;
  bool secondReady = false;
  QString exit;
  QString refuse;
  bool crash = false;
  bool ignoreStop = false;
  int movedLoads = 0;
  QString log;
  QString exportOutside;
  bool exportSilent = false;
  QString exportRefuse;
  int exportRefusals = -1;  // -1: every export
  qint64 exportMs = 0;
};

Behaviour ReadBehaviour() {
  Behaviour b;
  const auto number = [](const char* name, qint64 fallback) {
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value >= 0 ? value : fallback;
  };
  b.idleMs = number("KESK_STANDIN_IDLE_MS", b.idleMs);
  b.idleAfter = int(number("KESK_STANDIN_IDLE_AFTER", 0));
  b.readyMs = number("KESK_STANDIN_READY_MS", 0);
  b.answerMs = number("KESK_STANDIN_ANSWER_MS", 0);
  b.reverse = int(number("KESK_STANDIN_REVERSE", 0));
  b.splitMs = number("KESK_STANDIN_SPLIT_MS", 0);
  b.firstAnswerSet = qEnvironmentVariableIsSet("KESK_STANDIN_FIRST_ANSWER");
  b.firstAnswer = qgetenv("KESK_STANDIN_FIRST_ANSWER");
  b.secondReady = qEnvironmentVariable("KESK_STANDIN_SECOND_READY") == "1";
  b.exit = qEnvironmentVariable("KESK_STANDIN_EXIT");
  b.refuse = qEnvironmentVariable("KESK_STANDIN_REFUSE");
  b.crash = qEnvironmentVariable("KESK_STANDIN_CRASH") == "1";
  b.ignoreStop = qEnvironmentVariable("KESK_STANDIN_IGNORE_STOP") == "1";
  b.movedLoads = int(number("KESK_STANDIN_MOVED_LOADS", 0));
  b.log = qEnvironmentVariable("KESK_STANDIN_LOG");
  b.exportOutside = qEnvironmentVariable("KESK_STANDIN_EXPORT_OUTSIDE");
  b.exportSilent = qEnvironmentVariable("KESK_STANDIN_EXPORT_SILENT") == "1";
  b.exportRefuse = qEnvironmentVariable("KESK_STANDIN_EXPORT_REFUSE");
  b.exportMs = number("KESK_STANDIN_EXPORT_MS", 0);
  b.exportRefusals = int(number("KESK_STANDIN_EXPORT_REFUSE_COUNT", -1));
  return b;
}

void WriteAll(const QByteArray& bytes) {
  qsizetype at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + at, size_t(bytes.size() - at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += n;
  }
}

QByteArray Compact(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

class Session {
 public:
  Session(const QString& kind, Behaviour behaviour, const QString& partName)
      : kind(kind), partName(partName), b(std::move(behaviour)) {}

  int Run() {
    QElapsedTimer started;
    started.start();
    if (b.exit == "before") return 3;
    if (b.readyMs > 0) QThread::msleep(static_cast<unsigned long>(b.readyMs));
    if (!b.refuse.isEmpty()) {
      Emit(Compact(QJsonObject{{"stopped", b.refuse}}));
      if (b.secondReady) {
        QThread::msleep(100);
        Emit(Compact(QJsonObject{{"ready", true}}));
      }
      return 0;
    }
    kernel.setStandardOutputFile(QProcess::nullDevice());
    kernel.setStandardErrorFile(QProcess::nullDevice());
    // The kernel goes with its session, also when the session is killed from outside and
    // cannot let it go.
    Verbs::EndWithThisRun(kernel);
    kernel.start(QCoreApplication::applicationFilePath(), {kKernelArgument});
    kernel.waitForStarted();
    const QByteArray ready = Compact(QJsonObject{{"ready", true},
                                                 {"engine", Verbs::kEngineName},
                                                 {"startedMs", double(started.elapsed())},
                                                 {"pid", double(kernel.processId())}});
    Emit(ready);
    if (b.secondReady) Emit(ready);
    if (b.exit == "after") return LetKernelGo(3);
    return Serve();
  }

 private:
  struct Due {
    qint64 atMs;
    QByteArray line;
  };

  int Serve() {
    clock.start();
    qint64 lastRequestMs = 0;
    bool reading = true;
    QByteArray input;
    while (true) {
      const qint64 now = clock.elapsed();
      const bool idling = requests >= b.idleAfter;
      qint64 wake = idling ? lastRequestMs + b.idleMs : now + 60000;
      for (const Due& due : pending) wake = std::min(wake, due.atMs);
      pollfd in{STDIN_FILENO, POLLIN, 0};
      const int timeout = int(std::clamp<qint64>(wake - now, 0, 60000));
      const int polled = ::poll(reading ? &in : nullptr, reading ? 1 : 0, timeout);
      if (polled > 0 && reading) {
        char chunk[65536];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          if (!b.ignoreStop) return LetKernelGo(0);
          reading = false;
        } else {
          input.append(chunk, n);
          qsizetype feed;
          while ((feed = input.indexOf('\n')) >= 0) {
            const QByteArray line = input.left(feed).trimmed();
            input.remove(0, feed + 1);
            if (line.isEmpty()) continue;
            lastRequestMs = clock.elapsed();
            if (Take(line)) return LetKernelGo(0);
          }
        }
      }
      SendDue();
      if (requests >= b.idleAfter && clock.elapsed() >= lastRequestMs + b.idleMs) {
        const QString seconds = QString::number(double(b.idleMs) / 1000.0);
        Emit(Compact(QJsonObject{
            {"alive", false},
            {"stopped", QString("the %1 session had %2 seconds without a request, so it was stopped")
                            .arg(kind, seconds)}}));
        return LetKernelGo(0);
      }
    }
  }

  // Handles one request line; true when the session is to end.
  bool Take(const QByteArray& line) {
    const QJsonDocument document = QJsonDocument::fromJson(line);
    const QJsonObject request = document.object();
    const QJsonValue id = request.value("id");
    ++requests;
    if (!b.log.isEmpty()) {
      QFile log(b.log);
      if (log.open(QIODevice::Append)) log.write(line + '\n');
    }
    if (b.crash) std::raise(SIGKILL);
    if (request.value("op").toString() == "session.stop") {
      if (b.ignoreStop) return false;
      QJsonObject last{{"alive", false},
                       {"stopped", QString("the %1 session stopped as it was asked").arg(kind)}};
      if (!id.isUndefined()) last.insert("id", id);
      Emit(Compact(last));
      return true;
    }
    if (b.exportSilent && request.value("op").toString() == "part.export") return false;
    QByteArray answer;
    if (requests == 1 && b.firstAnswerSet) {
      answer = b.firstAnswer;
    } else {
      // A part begun empty on a session opened with --name is that part from its first
      // solid on, so that its files are named as the window names it.
      const QString op = request.value("op").toString();
      const QJsonObject named{{"name", partName}};
      const bool naming = kind == "part" && spec.isEmpty() && !partName.isEmpty() &&
                          (op == "part.node" || op == "part.sketch");
      if (naming) spec = named;
      QJsonObject reply = document.isObject() ? Edit(request) : Refusal("the request is not a JSON object");
      if (naming && spec == named) spec = QJsonObject();
      if (document.isObject()) AddHandFacts(request, reply);
      if (!id.isUndefined()) reply.insert("id", id);
      answer = Compact(reply);
    }
    Queue(answer, b.exportMs > 0 && request.value("op").toString() == "part.export" ? b.exportMs : 0);
    return false;
  }

  // An edit that leaves a part that does not build is refused with the kernel's
  // sentence, and the part and its history stay as they were, as after a failed load.
  QJsonObject Edit(const QJsonObject& request) {
    static const QStringList kEdits{"part.set", "part.node", "part.param"};
    if (kind != "part" || !kEdits.contains(request.value("op").toString())) return Answer(request);
    const QJsonObject before = spec;
    const QList<QJsonObject> editsBefore = edits;
    const int atBefore = editAt;
    const QJsonObject reply = Answer(request);
    QString unbuilt;
    if (!reply.value("done").isObject() || spec == before || PartPreview::Builds(spec, unbuilt)) return reply;
    spec = before;
    edits = editsBefore;
    editAt = atBefore;
    return Refusal(unbuilt);
  }

  QJsonObject Answer(const QJsonObject& request) {
    const QString op = request.value("op").toString();
    const QString refusedAddress = qEnvironmentVariable("KESK_STANDIN_REFUSE_ADDRESS");
    if (kind == "part" && (op == "part.set" || op == "part.node") && !refusedAddress.isEmpty() &&
        request.value("address").toString() == refusedAddress)
      return Refusal(QString("the stand-in was told to refuse the edit at %1").arg(refusedAddress));
    if (kind == "part") { QJsonValue placed; QString placing; if (!PartPlacing::Admit(request, placed, placing)) return Refusal(placing); if (!placed.isUndefined()) return SetAt(request.value("address").toString(), placed, placing) ? Done(QJsonObject{{"spec", spec}, {"history", TookEdit()}}) : Refusal(placing); }
    if (kind == "part" && op == "part.load") {
      // A STEP file in the session's folder loads as the solid it holds, named after it.
      if (request.value("step").isString()) {
        const QString step = request.value("step").toString();
        if (!QFileInfo(QDir::current().filePath(step)).isFile())
          return Refusal(QString("the STEP file %1 is not in the session's folder").arg(step));
        const QJsonObject read{{"name", QFileInfo(step).completeBaseName()},
                               {"solid", QJsonObject{{"kind", "step"}, {"file", step}}}};
        if (QString unbuilt; !PartPreview::Builds(read, unbuilt)) return Refusal(unbuilt);
        spec = read;
        return Done(QJsonObject{{"parameters", QJsonArray()}, {"history", TookEdit()}});
      }
      if (!request.value("spec").isObject()) return Refusal("the stand-in loads a part only from a spec");
      if (movedRefused < b.movedLoads) {
        ++movedRefused;
        return Refusal(MovedReference(request.value("spec")));
      }
      if (QString unbuilt; !PartPreview::Builds(request.value("spec").toObject(), unbuilt)) return Refusal(unbuilt);
      spec = request.value("spec").toObject();
      // Each load the session takes is one step of its edit history, as an edit is.
      return Done(QJsonObject{{"parameters", PartParameters::Listed(spec)}, {"history", TookEdit()}});
    }
    if (kind == "part" && op == "part.spec")
      return Done(QJsonObject{{"spec", spec}, {"source", QJsonObject()}});
    if (kind == "part" && op == "part.preview" && request.value("spec").isObject())
      return PreviewSpec(request);
    if (kind == "part" && op == "part.preview") {
      QJsonObject done;
      QString why;
      // With an edit: the part as the edit would leave it, and that spec as the candidate.
      if (request.value("edit").isObject()) {
        const QJsonObject edit = request.value("edit").toObject();
        QJsonObject candidate = spec;
        if (edit.value("op").toString() != "part.node") return Refusal("the stand-in previews part.node edits only");
        if (!PartPreview::Wrap(candidate, edit, why) || !PartPreview::Preview(candidate, done, why))
          return Refusal(why);
        done.insert("candidateSpec", candidate);
        return Done(done);
      }
      return PartPreview::Preview(spec, done, why) ? Done(done) : Refusal(why);
    }
    if (kind == "part" && op == "part.subshapes") return Done(PartPreview::Subshapes(spec));
    if (kind == "part" && op == "part.set") {
      QString why;
      if (!SetAt(request.value("address").toString(), request.value("value"), why)) return Refusal(why);
      return Done(QJsonObject{{"spec", spec}, {"history", TookEdit()}});
    }
    if (kind == "part" && op == "part.export") {
      if (!b.exportRefuse.isEmpty() && (b.exportRefusals < 0 || exportsRefused < b.exportRefusals)) {
        ++exportsRefused;
        return Refusal(b.exportRefuse);
      }
      QString step;
      QJsonObject record;
      QString why;
      if (!ExportPart(step, record, why)) return Refusal(why);
      const QString name = record.value("name").toString();
      return Done(QJsonObject{{"stepFile", step},
                              {"stlFile", name + ".stl"},
                              {"recordFile", name + ".cadbuild.json"},
                              {"built", record}});
    }
    if (kind == "part" && op == "part.node" && PartNodes::Takes(request)) return NodeEdit(request);
    if (kind == "part" && op == "part.node") {
      QString why;
      // rig family: KESK_STANDIN_WRAP_REFUSE (a sentence) refuses the wrap with it;
      // KESK_STANDIN_WRAP_SOLIDS sets how many solids the wrapped part measures (1).
      const QString refuse = qEnvironmentVariable("KESK_STANDIN_WRAP_REFUSE");
      if (!refuse.isEmpty()) return Refusal(refuse);
      if (!PartPreview::Wrap(spec, request, why)) return Refusal(why);
      bool counted = false;
      const qint64 solids = qEnvironmentVariable("KESK_STANDIN_WRAP_SOLIDS").toLongLong(&counted);
      QJsonObject done{{"spec", spec},
                       {"history", TookEdit()},
                       {"measured", QJsonObject{{"solids", counted ? solids : 1},
                                                {"volumeMm3", PartPreview::VolumeMm3(spec)}}}};
      PartNodes::AddRolesMoved(done);
      return Done(done);
    }
    // travelling the part's edit history
    if (kind == "part" && (op == "part.undo" || op == "part.redo")) {
      const bool back = op == "part.undo";
      if (back ? editAt <= 1 : editAt >= int(edits.size()))
        return Refusal(back ? "there is no earlier edit to go back to" : "there is no later edit to go forward to");
      editAt += back ? -1 : 1;
      spec = edits[editAt - 1];
      return Done(QJsonObject{{"spec", spec}, {"parameters", PartParameters::Listed(spec)}, {"history", EditHistory()}});
    }
    // measuring and datums on the part in hand
    if (kind == "part" && op == "part.measure") {
      QJsonObject done;
      QString why;
      return PartPreview::Measure(spec, request, done, why) ? Done(done) : Refusal(why);
    }
    if (kind == "part" && op == "part.param" && request.value("how").toString() == "list")
      return Done(QJsonObject{{"parameters", PartParameters::Expressed(spec)}});
    if (kind == "part" && op == "part.param") {
      QString why;
      if (!PartParameters::Apply(spec, request, why)) return Refusal(why);
      return Done(QJsonObject{{"spec", spec}, {"parameters", PartParameters::Expressed(spec)}, {"history", TookEdit()}});
    }
    if (kind == "part" && op == "part.datum") {
      QString why;
      if (!PartPreview::Datum(datums, spec, request, why)) return Refusal(why);
      return Done(QJsonObject{{"datums", datums}});
    }
    // sketches: the sketch session's ops
    if (kind == "sketch") {
      QJsonObject done;
      QString why;
      return StandinSketch::SessionAnswer(request, done, why) ? Done(done) : Refusal(why);
    }
    // the part session's sketch on a face: opened, padded or pocketed, closed
    if (kind == "part" && op == "part.sketch") return PartSketch(request);
    return Refusal(QString("the stand-in does not know the op \"%1\"").arg(op));
  }

  // A sketch on a face of the part: StandinSketch frames and measures it, PartPush
  // keeps which one is open and fuses or cuts its extrusion into the spec.
  QJsonObject PartSketch(const QJsonObject& request) {
    const QString how = request.value("how").toString();
    const QString refuse = qEnvironmentVariable("KESK_STANDIN_SKETCH_REFUSE");
    if (!refuse.isEmpty() && refuse == how) return Refusal(QString("the stand-in was told to refuse %1").arg(how));
    QJsonObject done;
    QString why;
    if (how == "open" && request.value("plane").isObject()) {
      if (!PartDatums::SketchOn(datums, request, done, why)) return Refusal(why);
      pushSketch = request.value("sketch").toString();
      return Done(done);
    }
    if (how == "open") {
      QJsonObject opened;
      bool edited = false;
      if (!PartPush::Sketch(spec, pushSketch, request, opened, edited, why)) return Refusal(why);
      if (!StandinSketch::PartSketch(request, spec, done, why)) {
        pushSketch.clear();
        return Refusal(why);
      }
      if (qEnvironmentVariable("KESK_STANDIN_SKETCH_NO_ORIGIN") == "1") done.remove("originMm");
      return Done(done);
    }
    if (how == "pad" || how == "pocket") {
      if (!StandinSketch::PartSketch(request, spec, done, why)) return Refusal(why);
      QJsonObject padded;
      bool edited = false;
      if (!PartPush::Sketch(spec, pushSketch, request, padded, edited, why)) return Refusal(why);
      done.insert("spec", spec);
      if (edited) done.insert("history", TookEdit());
      return Done(done);
    }
    if (how == "close") {
      QJsonObject closed;
      bool edited = false;
      if (!PartPush::Sketch(spec, pushSketch, request, closed, edited, why)) return Refusal(why);
      return Done(closed);
    }
    return Refusal(QString("the stand-in does not know the sketch request \"%1\"").arg(how));
  }

  // The node edits and candidate previews of PartNodes.cpp.
  // A load or an edit of the part in hand answers with what the part now is, as the
  // engine's session does; members the op answered itself stay as they are.
  void AddHandFacts(const QJsonObject& request, QJsonObject& reply) const {
    static const QStringList kHandOps{"part.load", "part.set", "part.node", "part.undo", "part.redo", "part.param"};
    if (kind != "part" || !kHandOps.contains(request.value("op").toString())) return;
    if (!reply.value("done").isObject()) return;
    QJsonObject done = reply.value("done").toObject();
    const QJsonObject facts = PartPreview::HandFacts(spec);
    for (auto it = facts.begin(); it != facts.end(); ++it)
      if (!done.contains(it.key())) done.insert(it.key(), it.value());
    reply.insert("done", done);
  }

  QJsonObject NodeEdit(const QJsonObject& request) {
    QJsonObject extra;
    QString why;
    if (!PartNodes::Apply(spec, request, extra, why)) return Refusal(why);
    QJsonObject done{{"spec", spec}, {"history", TookEdit()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) done.insert(it.key(), it.value());
    return Done(done);
  }
  QJsonObject PreviewSpec(const QJsonObject& request) {
    QJsonObject done;
    QString why;
    return PartNodes::PreviewSpec(request, done, why) ? Done(done) : Refusal(why);
  }

  // Sets the value at a dotted address of the spec's objects; the last object must exist.
  bool SetAt(const QString& address, const QJsonValue& value, QString& why) {
    if (spec.isEmpty()) {
      why = "no part is loaded";
      return false;
    }
    const QStringList keys = address.split('.');
    if (address.isEmpty() || keys.contains(QString())) {
      why = QString("the spec has no value at \"%1\"").arg(address);
      return false;
    }
    // A number typed as text is the number; the last key may name one element of an
    // array by its index ("sizeMm[2]").
    QJsonValue putValue = value;
    bool numeric = false;
    const double typed = value.toString().trimmed().toDouble(&numeric);
    if (value.isString() && numeric) putValue = typed;
    static const QRegularExpression element("^(.+)\\[([0-9]+)\\]$");
    std::function<bool(QJsonObject&, int)> put = [&](QJsonObject& at, int i) {
      if (i == keys.size() - 1) {
        const QRegularExpressionMatch indexed = element.match(keys[i]);
        if (!indexed.hasMatch()) {
          at.insert(keys[i], putValue);
          return true;
        }
        QJsonArray array = at.value(indexed.captured(1)).toArray();
        const int index = indexed.captured(2).toInt();
        if (index >= array.size()) return false;
        array[index] = putValue;
        at.insert(indexed.captured(1), array);
        return true;
      }
      if (!at.value(keys[i]).isObject()) return false;
      QJsonObject inner = at.value(keys[i]).toObject();
      if (!put(inner, i + 1)) return false;
      at.insert(keys[i], inner);
      return true;
    };
    if (!put(spec, 0)) {
      why = QString("the spec has no value at \"%1\"").arg(address);
      return false;
    }
    return true;
  }

  // Writes <name>.step, <name>.stl and <name>.cadbuild.json in the session's folder (the
  // STEP elsewhere when the test asks for it) and gives the STEP's path.
  bool ExportPart(QString& step, QJsonObject& record, QString& why) {
    if (spec.isEmpty()) {
      why = "no part is loaded";
      return false;
    }
    QString name = spec.value("name").toString();
    if (name.isEmpty()) name = "part";
    if (name.contains('/') || name.startsWith('.')) {
      why = QString("the part name \"%1\" cannot name a file").arg(name);
      return false;
    }
    const QDir here = QDir::current();
    step = b.exportOutside.isEmpty() ? here.absoluteFilePath(name + ".step") : b.exportOutside;
    const auto write = [&](const QString& path, const QByteArray& bytes) {
      QFile file(path);
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()) return true;
      why = QString("%1 could not be written").arg(path);
      return false;
    };
    if (!PartPreview::Step(spec, step, why)) return false;
    QFile written(step);
    const QByteArray body = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    // The exported files and their record say of the part what its preview and the
    // session's own facts say.
    const QByteArray stl = PartPreview::Stl(spec);
    if (!write(here.absoluteFilePath(name + ".stl"), stl)) return false;
    const auto sha = [](const QByteArray& bytes) {
      return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    // The build record in the form the one-shot build writes it.
    record = QJsonObject{{"name", name},
                         {"specSha256", sha(Compact(spec))},
                         {"engine", Verbs::kEngineName},
                         {"recordedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                         {"step", QJsonObject{{"path", name + ".step"}, {"sha256", sha(body)}}},
                         {"stl", QJsonObject{{"path", name + ".stl"}, {"sha256", sha(stl)}}},
                         {"measured", PartPreview::HandFacts(spec).value("measured")},
                         {"askedFor", QJsonArray()},
                         {"mismatches", QJsonArray()}};
    return write(here.absoluteFilePath(name + ".cadbuild.json"), QJsonDocument(record).toJson());
  }

  // Records the spec now in force as a new step (a load or an edit), dropping the steps
  // taken back; the first step of a session is its first load.
  QJsonObject TookEdit() {
    while (int(edits.size()) > editAt) edits.removeLast();
    edits.append(spec);
    editAt = int(edits.size());
    return EditHistory();
  }

  QJsonObject EditHistory() const { return QJsonObject{{"at", editAt}, {"of", int(edits.size())}}; }

  // The refusal of a load whose spec names a face or edge that has moved.
  static QString MovedReference(const QJsonValue& spec) {
    static const QRegularExpression token(
        "^((?:face|edge):[A-Za-z]+:[-0-9.e]+:[-0-9.e,]+:[-0-9.e,]*:[^:\\s]*:)([0-9]+)$");
    QString found;
    std::function<void(const QJsonValue&)> look = [&](const QJsonValue& v) {
      if (!found.isEmpty()) return;
      if (v.isString() && token.match(v.toString()).hasMatch()) found = v.toString();
      if (v.isArray())
        for (const QJsonValue& each : v.toArray()) look(each);
      if (v.isObject())
        for (const QJsonValue& each : v.toObject()) look(each);
    };
    look(spec);
    if (found.isEmpty()) found = "face:Plane:1:0,0,0:0,0,1:-:99";
    const QRegularExpressionMatch m = token.match(found);
    const QString nearest = m.captured(1) + QString::number(m.captured(2).toInt() + 1);
    return QString("the %1 (%2) the spec refers to has moved; the nearest %1 of that geometry and direction is %3")
        .arg(found.section(':', 0, 0), found, nearest);
  }

  static QJsonObject Done(const QJsonObject& done) { return QJsonObject{{"alive", true}, {"done", done}}; }

  QJsonObject Refusal(const QString& why) const {
    return QJsonObject{{"alive", true},
                       {"stopped", QString("the %1 session refused that: %2").arg(kind, why)}};
  }

  // later: a further delay of this answer alone; the answers due before it pass it.
  void Queue(const QByteArray& line, qint64 later = 0) {
    if (later > 0) {
      Put(clock.elapsed() + b.answerMs + later, line);
      SendDue();
      return;
    }
    if (b.reverse > 0) {
      reversed.push_back(line);
      if (int(reversed.size()) < b.reverse) return;
      for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) Put(clock.elapsed() + b.answerMs, *it);
      reversed.clear();
    } else {
      Put(clock.elapsed() + b.answerMs, line);
    }
    SendDue();
  }

  // In the order they fall due; answers due at the same time keep the order they came in.
  void Put(qint64 due, const QByteArray& line) {
    const auto at = std::find_if(pending.begin(), pending.end(), [due](const Due& p) { return p.atMs > due; });
    pending.insert(at, Due{due, line});
  }

  void SendDue() {
    const qint64 now = clock.elapsed();
    while (!pending.empty() && pending.front().atMs <= now) {
      Emit(pending.front().line);
      pending.erase(pending.begin());
    }
  }

  void Emit(const QByteArray& line) {
    const QByteArray whole = line + '\n';
    qsizetype cut = -1;
    if (b.splitMs > 0)
      for (qsizetype i = 0; i < whole.size() && cut < 0; ++i)
        if (static_cast<unsigned char>(whole[i]) >= 0xC0) cut = i + 1;
    if (cut < 0) {
      WriteAll(whole);
      return;
    }
    WriteAll(whole.left(cut));
    QThread::msleep(static_cast<unsigned long>(b.splitMs));
    WriteAll(whole.mid(cut));
  }

  int LetKernelGo(int exitCode) {
    if (kernel.state() != QProcess::NotRunning) {
      kernel.closeWriteChannel();
      if (!kernel.waitForFinished(2000)) {
        kernel.kill();
        kernel.waitForFinished(2000);
      }
    }
    return exitCode;
  }

  const QString kind;
  const QString partName;  // given by --name: the name of a part begun empty here
  const Behaviour b;
  QProcess kernel;
  QElapsedTimer clock;
  std::vector<Due> pending;
  std::vector<QByteArray> reversed;
  int requests = 0;
  int movedRefused = 0;  // loads refused for a moved reference so far
  int exportsRefused = 0;  // exports refused by KESK_STANDIN_EXPORT_REFUSE so far
  QJsonObject spec;
  // The part session's edit history: the spec after each load or edit, and the
  // position (from 1) of the spec in force; 0 before the first load.
  QList<QJsonObject> edits;
  int editAt = 0;
  QString pushSketch;  // the sketch open on the part, empty when none
  QJsonArray datums;  // the datums added on the part in hand
};

int Serve(const QString& kind, const QStringList& args) {
  // A window that has gone away must not kill the session with SIGPIPE before it lets
  // its kernel go.
  std::signal(SIGPIPE, SIG_IGN);
  const qsizetype at = args.indexOf(QStringLiteral("--name"));
  const QString name = at >= 0 ? args.value(at + 1) : QString();
  return Session(kind, ReadBehaviour(), Verbs::FileNameFits(name) ? name : QString()).Run();
}

// The kernel process: holds nothing, and ends when its input ends, that is when the
// session closes it or the session's process dies.
int Kernel(const QStringList&) {
  char chunk[256];
  while (true) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    return 0;
  }
}

const Verbs::Registration part({"cad", "part", "--session"},
                               [](const QStringList& args) { return Serve("part", args); });
const Verbs::Registration sketchSession({"cad", "sketch", "--session"},
                                        [](const QStringList& args) { return Serve("sketch", args); });
const Verbs::Registration kernelVerb({kKernelArgument}, Kernel);

}  // namespace

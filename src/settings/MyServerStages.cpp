/*
 * Tries each tool on the user's server with a tiny cube and turns the engine's answers into one
 * verdict per tool. A press writes the job files into a temporary folder, then TestStep starts one
 * engine run at a time: the cube build on this machine, then stress, simulation and render on the
 * server. Each callback records its verdicts and calls TestStep again, or TestDone after the
 * render, so the stage counter carries the position between runs. The stress and render jobs name
 * files that the cube build makes, so that stage has to come first.
 */
#include "settings/MyServerPage.h"
#include "settings/MyServerPageKit.h"

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Each test file is one line of compact JSON whose members stand in the order written
// here; QJsonObject would sort them, so the lines are put together by hand.
const char* const kMyServerPartSpec = R"({"name":"servertest","solid":{"kind":"box","sizeMm":[20,20,20]}})";
// The restraint at z = 0 and the load at z = 20 mm lie one cube height apart, and the 100 N force
// points down. servertest.step is not among the files written by WriteTestFiles; it has to come
// from the cube build in the same folder.
const char* const kMyServerStressSpec =
    R"({"name":"servertest","of":"servertest.step","material":{"name":"steel","youngsModulusMPa":210000,)"
    R"("poissonsRatio":0.3,"densityKgM3":7850},"restraint":{"atMm":[0,0,0],"normal":[0,0,1]},)"
    R"("load":{"atMm":[0,0,20],"normal":[0,0,1],"forceN":[0,0,-100]},"meshSizeMm":10})";
// 0.05 s at a 1 ms timestep makes 50 steps. The block is described here in full, so this job runs
// without the built cube.
const char* const kMyServerRigSpec =
    R"({"rig":{"name":"servertest","base":"block","parts":[{"name":"block","boxMm":[20,20,20],)"
    R"("posMm":[0,0,100],"densityKgM3":7850}],"joints":[]},"seconds":0.05,"timestepMs":1,"seed":0})";
const char* const kMyServerRenderSpec =
    R"({"name":"server-test","of":"servertest.stl","resolution":[64,64],"samples":1,"device":"cpu"})";

const QString kMyServerNoScratch =
    QStringLiteral("a scratch directory for the test could not be written on this machine");

// The versions a "ranOn" object names, by tool key; a member that is not a string
// reads as an empty version.
QMap<QString, QString> MyServerVersions(const QJsonObject& ranOn) {
  QMap<QString, QString> versions;
  const QJsonObject named = ranOn.value(QLatin1String("versions")).toObject();
  for (auto it = named.begin(); it != named.end(); ++it) versions.insert(it.key(), it.value().toString());
  return versions;
}

// The reply's JSON object, or its standard output read as one when the link gave none.
QJsonObject MyServerAnswer(const EngineReply& reply) {
  if (reply.json.isObject()) return reply.json.object();
  // Text that is not JSON gives an empty object, so callers meet missing members and need no
  // separate parse check.
  return QJsonDocument::fromJson(reply.out.toUtf8()).object();
}

}  // namespace

bool MyServerPage::WriteTestFiles() const {
  if (!scratch || !scratch->isValid()) return false;
  const QList<QPair<QString, const char*>> files{{QStringLiteral("servertest-part.json"), kMyServerPartSpec},
                                                 {QStringLiteral("servertest.stress.json"), kMyServerStressSpec},
                                                 {QStringLiteral("servertest.rig.json"), kMyServerRigSpec},
                                                 {QStringLiteral("servertest.renderspec.json"), kMyServerRenderSpec}};
  for (const auto& file : files) {
    QFile out(scratch->filePath(file.first));
    const QByteArray bytes(file.second);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) return false;
    out.close();
    // QFile buffers its writes, so a full disk may show only when close flushes them; the error is
    // therefore read after closing.
    if (out.error() != QFileDevice::NoError) return false;
  }
  return true;
}

bool MyServerPage::PressTest(QString& reason) {
  if (!testButton->isEnabled()) {
    reason = testReason->text();
    return false;
  }
  // The address follows --host; one the engine could read as an option goes nowhere.
  if (!Engine::ValueOperand(Address(), reason)) return false;
  // Each press gets a new folder. The assignment also deletes a folder still held from a press
  // that could not write its files.
  scratch = std::make_unique<QTemporaryDir>();
  if (!WriteTestFiles()) {
    reason = kMyServerNoScratch;
    return false;
  }
  // The address is kept for the whole test, so editing the field between two stages cannot split
  // the test over two machines.
  testAddress = Address();
  testing = true;
  stage = 0;
  verdicts.clear();
  Note();
  TestStep();
  return true;
}

void MyServerPage::TestStep() {
  // The counter moves on before the run starts, so a callback only has to call TestStep again to
  // get the next stage.
  const int now = stage++;
  // TestDone drops the scratch folder, so a step that comes after it ends here instead of using a
  // folder that is gone.
  if (now >= 4 || !scratch) {
    TestDone(QString());
    return;
  }
  const QString folder = scratch->path();
  if (now == 0) {
    Engine::RunJsonAsyncIn(
        this, folder, {QStringLiteral("cad"), QStringLiteral("build"), QStringLiteral("servertest-part.json")},
        [this](const EngineReply& reply) {
          if (!reply.ran || reply.exitCode != 0) {
            // Nothing was built, so nothing that needs the cube is judged on it.
            const QString said = QStringLiteral("the test cube could not be built on this machine: %1")
                                     .arg(MyServerPageKit::LastLine(reply.sentence()));
            for (const QString& tool : {QStringLiteral("gmsh"), QStringLiteral("ccx"), QStringLiteral("blender")})
              verdicts.insert(tool, Verdict{QStringLiteral("untested"), QStringLiteral("not tested"), said, QString()});
            // The counter already stands at 1, so this makes it 2: the stress stage is passed over
            // and the simulation, which needs no cube, runs next.
            ++stage;
            cubeBuilt = false;
          } else {
            cubeBuilt = true;
          }
          Note();
          TestStep();
        },
        120000);
    return;
  }
  if (now == 1) {
    Engine::RunJsonAsyncIn(
        this, folder,
        {QStringLiteral("cad"), QStringLiteral("stress"), QStringLiteral("servertest.stress.json"),
         QStringLiteral("--host"), testAddress},
        [this](const EngineReply& reply) {
          const QJsonObject answer = MyServerAnswer(reply);
          const QJsonObject ranOn = answer.value(QLatin1String("ranOn")).toObject();
          // The answer counts as a pass when it says where the job ran; the exit code is not
          // consulted at this stage.
          const bool passed = !ranOn.isEmpty();
          const QMap<QString, QString> versions = MyServerVersions(ranOn);
          Judge(QStringLiteral("gmsh"), reply, answer, versions, passed);
          Judge(QStringLiteral("ccx"), reply, answer, versions, passed);
          // One failure sentence was judged for both tools, and a tool that the sentence does not
          // blame comes out as "refused". The two corrections below sort out which tool really
          // stopped the stage. They exclude each other, and when both tools are refused neither
          // applies, so both keep that verdict.
          if (!passed) {
            const QString gmsh = verdicts.value(QStringLiteral("gmsh")).state;
            const QString ccx = verdicts.value(QStringLiteral("ccx")).state;
            const QString refused = QStringLiteral("refused");
            if (gmsh == refused && ccx != refused) {
              // The stage got past gmsh to a failure of CalculiX.
              const QString hereGmsh = here.value(QStringLiteral("gmsh"));
              // The failed answer gave no versions, so this machine's gmsh version stands in for
              // the remote one. If that is unknown too, Classify falls through and gmsh stays
              // refused.
              verdicts.insert(QStringLiteral("gmsh"),
                              Classify(QStringLiteral("gmsh"), true, {{QStringLiteral("gmsh"), hereGmsh}}, QString(),
                                       QString()));
            }
            // For example, a sentence about a differing gmsh version gives gmsh "differs" and ccx
            // "refused"; CalculiX never had its turn, so it becomes untested.
            if (verdicts.value(QStringLiteral("ccx")).state == refused &&
                verdicts.value(QStringLiteral("gmsh")).state != refused)
              verdicts.insert(QStringLiteral("ccx"),
                              Verdict{QStringLiteral("untested"),
                                      QStringLiteral("not tested: gmsh stopped the stage first"), QString(), QString()});
          }
          Note();
          TestStep();
        },
        300000);
    return;
  }
  if (now == 2) {
    Engine::RunJsonAsyncIn(
        this, folder,
        {QStringLiteral("simulate"), QStringLiteral("servertest.rig.json"), QStringLiteral("--host"), testAddress},
        [this](const EngineReply& reply) {
          const QJsonObject answer = MyServerAnswer(reply);
          // The simulation answer holds "ranOn" inside "run", while the stress answer holds it at
          // the top level.
          const QJsonObject ranOn =
              answer.value(QLatin1String("run")).toObject().value(QLatin1String("ranOn")).toObject();
          Judge(QStringLiteral("python"), reply, answer, MyServerVersions(ranOn), !ranOn.isEmpty());
          Note();
          TestStep();
        },
        120000);
    return;
  }
  // Blender renders the cube's STL; without a cube it stays "not tested".
  if (!cubeBuilt) {
    TestDone(QString());
    return;
  }
  Engine::RunJsonAsyncIn(
      this, folder,
      {QStringLiteral("render"), QStringLiteral("servertest.renderspec.json"), QStringLiteral("--host"), testAddress},
      [this](const EngineReply& reply) {
        const QJsonObject answer = MyServerAnswer(reply);
        const QString engine = answer.value(QLatin1String("engine")).toString();
        // A render answer is not asked for "ranOn": it passes on a clean exit together with a
        // named engine, and that engine text then serves as the version shown.
        const bool passed = reply.ran && reply.exitCode == 0 && !engine.isEmpty();
        QMap<QString, QString> versions;
        if (passed) versions.insert(QStringLiteral("blender"), engine);
        Judge(QStringLiteral("blender"), reply, answer, versions, passed);
        TestDone(QString());
      },
      300000);
}

void MyServerPage::Judge(const QString& tool, const EngineReply& reply, const QJsonObject& answer,
                         const QMap<QString, QString>& versionsThere, bool passed) {
  QString said;
  if (!passed) {
    // The engine's own "skipped" reason is preferred; the last line of its sentence is used only
    // when that is absent or empty. A pass carries no sentence at all.
    said = answer.value(QLatin1String("skipped")).toString();
    if (said.isEmpty()) said = MyServerPageKit::LastLine(reply.sentence());
  }
  verdicts.insert(tool, Classify(tool, passed, versionsThere, said, here.value(tool)));
}

void MyServerPage::TestDone(const QString&) {
  testing = false;
  // Destroying the QTemporaryDir deletes the folder with the job files and whatever the stages
  // left in it. The test's state is settled before Note, so the page is redrawn as idle.
  scratch.reset();
  Note();
}

// Works by matching fragments of the engine's sentences, so a change of wording there has to be
// followed here. The order counts: a pass first, then faults that name the tool, then faults of
// the whole machine, and "refused" for whatever is left. It is static and reads no page state, so
// the same arguments give the same verdict.
MyServerPage::Verdict MyServerPage::Classify(const QString& tool, bool passed,
                                             const QMap<QString, QString>& versionsThere, const QString& said,
                                             const QString& here) {
  Verdict verdict{QString(), QString(), said, QString()};
  const QString name = MyServerPageKit::Called(tool);
  const QString there = versionsThere.value(tool);
  // A pass counts only with a version named for this tool; without one it goes on to the sentence
  // checks like a failure.
  if (passed && !there.isEmpty()) {
    verdict.state = QStringLiteral("matches");
    // Blender's version is shown without "as here", because it is not compared with this
    // machine's.
    verdict.shown = tool == QLatin1String("blender") ? QStringLiteral("present, %1").arg(there)
                                                     : QStringLiteral("present, %1, as here").arg(there);
    verdict.said.clear();
    return verdict;
  }
  // The captures run up to the comma and the semicolon. "gmsh version differs: local 4.2, remote
  // 4.1;" shows "4.2 here, 4.1 there" and advises installing gmsh 4.2 there.
  const QRegularExpression differs(
      QStringLiteral("%1 version differs: local ([^,]+), remote ([^;]+);").arg(QRegularExpression::escape(tool)));
  const QRegularExpressionMatch match = differs.match(said);
  if (match.hasMatch()) {
    verdict.state = QStringLiteral("differs");
    verdict.shown =
        QStringLiteral("version differs: %1 here, %2 there").arg(match.captured(1), match.captured(2).trimmed());
    verdict.fix = QStringLiteral("install %1 %2 there, or run the setup").arg(name, match.captured(1));
    return verdict;
  }
  const auto has = [&said](const QString& fragment) { return said.contains(fragment, Qt::CaseSensitive); };
  // These fragments begin with the tool's key, so in a stage shared by gmsh and ccx only the tool
  // named is marked missing.
  if (has(QStringLiteral("%1 is not installed at").arg(tool)) ||
      has(QStringLiteral("%1 did not report its version").arg(tool)) ||
      (tool == QLatin1String("blender") && has(QStringLiteral("did not say a Blender version")))) {
    // With no local version known, the wording itself fills the gap: "install gmsh at this
    // machine's version there, or run the setup".
    const QString version = here.isEmpty() ? QStringLiteral("at this machine's version") : here;
    verdict.state = QStringLiteral("missing");
    verdict.shown = QStringLiteral("missing");
    if (tool == QLatin1String("blender"))
      verdict.fix = QStringLiteral("install Blender 5.x there, and name it in the Blender there row if it is not on "
                                   "the PATH");
    else if (tool == QLatin1String("python"))
      verdict.fix = QStringLiteral("install a Python that imports MuJoCo %1 there, or run the setup, and name it in "
                                   "the Python there row")
                        .arg(version);
    else
      verdict.fix = QStringLiteral("install %1 %2 there, or run the setup, and name it in the %3 row")
                        .arg(name, version,
                             tool == QLatin1String("ccx") ? QStringLiteral("CalculiX there")
                                                          : QStringLiteral("gmsh there"));
    return verdict;
  }
  // From here on the fragments name no tool, so gmsh and ccx, judged on the same sentence, both
  // get the same verdict.
  if (has(QStringLiteral("needs Python 3 on PATH"))) {
    verdict.state = QStringLiteral("unchecked");
    verdict.shown = QStringLiteral("not checked: no python3 there");
    verdict.fix = QStringLiteral("install Python 3 there; it supervises every job");
    return verdict;
  }
  if (has(QStringLiteral("ssh failed")) || has(QStringLiteral("scp failed")) ||
      has(QStringLiteral("did not answer, or has no Blender")) ||
      has(QStringLiteral("is not on this machine, and a render host is reached over"))) {
    verdict.state = QStringLiteral("unreached");
    verdict.shown = QStringLiteral("not reached");
    verdict.fix = QStringLiteral("check that ssh -o BatchMode=yes reaches the machine with your own key, with no "
                                 "password");
    return verdict;
  }
  // The sentence stays in the verdict's "said", which is the only explanation a refusal carries;
  // there is no fix to offer.
  verdict.state = QStringLiteral("refused");
  verdict.shown = QStringLiteral("refused");
  return verdict;
}

// The render server page's Test: a 20 mm cube rendered on the saved server from a
// scratch folder of the page's own, read back as a render record.
#include "render/RenderServerPage.h"

#include "records/RenderRecord.h"
#include "render/BlenderDoor.h"
#include "sheets/SheetRows.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>
#include <cstring>

namespace {

// PressTest hands this one sentence both to its caller as the reason and to testAnswer, so the
// page and the caller say the same thing.
const QString kServerScratchFailed = QStringLiteral("a scratch directory for the test could not be written on this machine");

// Binary STL stores little-endian 32-bit floats, so the bits are copied into an integer, put in
// that order and appended as four bytes. Using memcpy avoids reading a float through a pointer of
// another type.
void CubeAppendFloat(QByteArray& bytes, float value) {
  quint32 word = 0;
  std::memcpy(&word, &value, sizeof word);
  const quint32 little = qToLittleEndian(word);
  bytes.append(reinterpret_cast<const char*>(&little), 4);
}

// A closed cube of 20 mm as a binary STL: zero header, 12 facets with zero normals, each
// face's corners taken as (1st, 2nd, 3rd) and (1st, 3rd, 4th), counter-clockwise seen
// from outside.
QByteArray CubeStl() {
  using Corner = std::array<int, 3>;
  // Corners are 0 or 1 per axis and scaled later. The order within a quad decides which way its
  // facets face: the first quad's (0,0,0), (0,1,0), (1,1,0) gives a normal along -Z, out of the
  // bottom.
  static const std::array<std::array<Corner, 4>, 6> quads{{
      {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
      {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
      {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
      {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
      {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
  }};
  QByteArray bytes(80, '\0');
  // Must equal the facets written below: 6 quads of 2 triangles. The whole file is then 80 + 4 +
  // 12 * 50 = 684 bytes.
  const quint32 count = qToLittleEndian(quint32(12));
  bytes.append(reinterpret_cast<const char*>(&count), 4);
  for (const auto& quad : quads) {
    for (const std::array<int, 3>& facet : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
      for (int k = 0; k < 3; ++k) CubeAppendFloat(bytes, 0.0f);
      for (const int corner : facet)
        for (const int coordinate : quad[corner]) CubeAppendFloat(bytes, float(coordinate * 20.0));
      // The two attribute bytes end each record: 12 floats make 48 bytes, and these bring it to
      // the 50 the format fixes.
      bytes.append(2, '\0');
    }
  }
  return bytes;
}

// QFile buffers, so a full disk may show only when close() flushes. The error is therefore checked
// after closing as well as the count written.
bool ServerTestWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

}  // namespace

// True means only that the test was started; its result arrives later through SettleTest. TestNote
// is the gate: any text it returns refuses the press and becomes the reason.
bool RenderServerPage::PressTest(QString& reason) {
  const QString note = TestNote();
  if (!note.isEmpty()) {
    reason = note;
    return false;
  }
  // Dropping the old folder first removes it from disk before its successor is made, so one
  // scratch folder at most is held.
  scratch.reset();
  scratch = std::make_unique<QTemporaryDir>();
  // Everything else is left to the engine's defaults; the test renders on the processor.
  const QJsonObject spec{{QStringLiteral("name"), QStringLiteral("server-test")},
                         {QStringLiteral("of"), QStringLiteral("cube.stl")},
                         {QStringLiteral("resolution"), QJsonArray{64, 64}},
                         {QStringLiteral("samples"), 1},
                         {QStringLiteral("device"), QStringLiteral("cpu")}};
  // The && chain stops at the first failure, so nothing is written into a folder that could not be
  // created. The spec names the cube by bare file name, so both files must sit side by side.
  const bool written = scratch->isValid() && ServerTestWrite(scratch->filePath(QStringLiteral("cube.stl")), CubeStl()) &&
                       ServerTestWrite(scratch->filePath(QStringLiteral("server-test.renderspec.json")),
                                       QJsonDocument(spec).toJson(QJsonDocument::Indented));
  if (!written) {
    reason = kServerScratchFailed;
    testAnswer = kServerScratchFailed;
    Note();
    return false;
  }
  // The running state is set and the last test's results are cleared before Note(), so the page
  // does not show an old version or sentence beside a new test.
  testing = true;
  testAnswer = QStringLiteral("reaching the machine");
  farVersion.clear();
  sameSentence.clear();
  testLog.clear();
  Note();
  runningTest = BlenderDoor::Run(
      this, scratch->path(),
      {QStringLiteral("render"), QStringLiteral("server-test.renderspec.json"), QStringLiteral("--json")},
      testTimeoutMs, [this](const QString& line) { testLog << line; },
      [this](BlenderDoor::Outcome outcome, const QJsonObject& reply, const QString& message) {
        SettleTest(outcome, reply, message);
      });
  return true;
}

// Ends a test that PressTest started. The outcome is a BlenderDoor::Outcome passed as an int,
// which keeps that type out of the page's header.
void RenderServerPage::SettleTest(int outcome, const QJsonObject& reply, const QString& message) {
  if (ending) return;
  testing = false;
  runningTest = Engine::Running();
  if (outcome == BlenderDoor::Done) {
    RenderFacts facts;
    QString why;
    // Done alone is not a success: the reply must also read as a render record. If it does not,
    // the reader's own reason becomes the answer, and farVersion and sameSentence stay empty as
    // PressTest left them.
    if (ReadRenderRecord(reply, facts, why)) {
      testAnswer = QStringLiteral("reached %1; Cycles on %2 (%3), render %4 s, wall %5 s")
                       .arg(facts.ranOnSaid, facts.deviceCycles, facts.deviceUsed.join(QStringLiteral(", ")),
                            SheetRows::Trimmed(facts.renderSeconds, 3), SheetRows::Trimmed(facts.wallSeconds, 3));
      farVersion = facts.engine;
      sameSentence = facts.sameImageWhen;
      testLog << testAnswer;
    } else {
      testAnswer = why;
    }
  } else {
    testAnswer = message.isEmpty() ? QStringLiteral("not reached") : message;
  }
  // The folder holds the run's input, so it is released only here, once the run has reported back.
  scratch.reset();
  Note();
}

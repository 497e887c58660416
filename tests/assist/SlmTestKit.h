#pragma once

// What the assistant's tests share: answers of the engine's estimate verb, and the
// providers the stand-in keeps in its data folder.

#include "KeskTest.h"

#include "assist/SlmState.h"
#include "engine/EngineInternal.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace SlmTestKit {

// The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
inline void UseTheStandIn() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

// Text that does not parse, or that is no object, gives an empty object and no error, so a slip in
// the JSON shows up as missing fields in the test.
inline QJsonObject Json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// A priced answer on a route that costs money, with a cheaper local route.
inline QJsonObject PaidAnswer() {
  // The figures agree with each other: 12 cycles at 0.01 and 0.05 give the 0.12 and 0.6 of the
  // whole. A change to one of them needs the others changed too. The 1234.7 tokens are a fraction
  // on purpose of reading a number that is not whole.
  return Json(R"({
    "say": "one cycle costs between $0.0100 and $0.0500",
    "priced": true,
    "route": [{"provider": "cloudy", "model": "big", "callsPerCycle": 2, "costsNoMoney": false,
               "basis": {"is": "the seed list of June"}},
              {"provider": "ollama", "model": "small", "callsPerCycle": 1, "costsNoMoney": true,
               "basis": {"is": "this machine"}}],
    "routedBy": {"why": "the question names a drawing"},
    "prices": {"dated": true},
    "perCycle": {"low": {"usd": 0.01, "is": "sources as they are"},
                 "ceiling": {"usd": 0.05, "is": "every source at the clip"},
                 "perThousandWritten": {"usd": 0.015, "is": "per thousand written"},
                 "say": "nothing measured yet"},
    "whole": {"low": {"usd": 0.12, "is": "12 cycles low"}, "ceiling": {"usd": 0.6, "is": "12 cycles high"},
              "say": "over the 12 cycles you named"},
    "cyclesNamed": 12,
    "cheaper": {"provider": "ollama", "model": "small", "local": true, "saves": {"usd": 0.01, "is": "all of it"},
                "quality": {"verdict": "unknown", "measurable": false, "said": "never compared here"},
                "perCycle": {"say": "costs no money"}, "basis": {"is": "this machine"}},
    "cheaperPaid": {"provider": "cloudy", "model": "mini", "local": false, "saves": {"usd": 0.008, "is": "most"},
                    "quality": {"verdict": "worse", "measurable": true, "said": "fails two checks in ten"},
                    "basis": {"is": "the seed list of June"}},
    "cannotKnow": [{"code": "nothing-recorded", "said": "no ask was recorded here"},
                   {"code": "answer-length", "said": "how long the answers will be"}],
    "tokens": {"inputPerCycle": 1234.7, "maxInputPerCycle": 200000, "maxOutputPerCall": 4096,
               "maxAttemptsPerCall": 2},
    "caveat": "Prices change."
  })");
}

// A priced answer on a route that runs on this machine.
inline QJsonObject LocalAnswer() {
  // Has noMoney where the paid answer has perCycle, and a count of cheaper routes looked at
  // without naming one, so a reader has to cope with the missing objects.
  return Json(R"({
    "say": "one cycle on ollama/small costs no money",
    "priced": true,
    "route": [{"provider": "ollama", "model": "small", "callsPerCycle": 2, "costsNoMoney": true,
               "basis": {"is": "this machine"}}],
    "prices": {"dated": false},
    "noMoney": {"say": "every model on the route runs here", "inputTokensPerCycle": 12345.9},
    "whole": {"low": {"usd": 0, "is": ""}, "ceiling": {"usd": 0, "is": ""}, "say": "the whole job is free"},
    "cyclesNamed": 4,
    "cheaperLookedAt": 3
  })");
}

// Writes the providers the stand-in's models and estimate verbs read.
inline void KeepProviders(const QJsonArray& providers) {
  const QString folder = qEnvironmentVariable("KESK_HOME");
  // The folder may not exist yet, and opening the file would not create it.
  QDir().mkpath(folder);
  QFile file(QDir(folder).filePath(QStringLiteral("ai-setup.json")));
  // On failure QVERIFY leaves just this helper: the test is marked as failed, but its caller
  // carries on. Opening for writing empties the file, so each call replaces the earlier providers.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QJsonDocument(QJsonObject{{"providers", providers}}).toJson());
}

}  // namespace SlmTestKit

// Lets SlmAskOptions travel through QTest::addColumn and QFETCH. It has to stand outside the
// namespace, since the macro specialises a Qt template.
Q_DECLARE_METATYPE(SlmAskOptions)

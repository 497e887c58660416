// The installation records (doctor, self check, vault at rest, configuration overrides,
// support bundle, data copy), whatever the bytes: a refusal says one of its reader's
// sentences and leaves the record unread; a record read names each undrawn member once,
// sorted; the doctor counts no more findings than it holds; the bundle keeps its file.

#include "FuzzTarget.h"
#include "engine/InstallRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// is_sorted lets equal neighbours through and adjacent_find rules them out, so together they
// demand strictly rising names: "a", "b", "b" passes the first test and fails the second. An empty
// list passes both.
bool InstallRecordsSortedOnce(const QStringList& names) {
  return std::is_sorted(names.begin(), names.end()) &&
         std::adjacent_find(names.begin(), names.end()) == names.end();
}

// The strict size test demands at least one character between head and tail, so a sentence with an
// empty name in the middle fails. It also keeps the two from matching over the same characters in
// a short text.
bool InstallRecordsSentence(const QString& why, const QString& head, const QString& tail) {
  return why.startsWith(head) && why.endsWith(tail) && why.size() > head.size() + tail.size();
}

}  // namespace

KESK_FUZZ_TARGET(install_records) {
  // The array borrows the fuzzer's buffer without copying it, so it may be used only while this
  // run lasts.
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  // An array or unparsable text gives an empty object here, so the object readers still run on
  // such input. ReadConfigOverrides takes the document itself, because it wants an array.
  const QJsonObject object = document.object();

  DoctorReport doctor;
  QString why;
  if (ReadDoctorReport(object, doctor, why)) {
    KESK_FUZZ_EXPECT(doctor.read && why.isEmpty());
    KESK_FUZZ_EXPECT(InstallRecordsSortedOnce(doctor.unshown) && InstallRecordsSortedOnce(doctor.findingUnshown) &&
                     InstallRecordsSortedOnce(doctor.engineUnshown));
    // Only alerts move the exit code: three warnings and no alert give 0, while a single alert
    // gives 2.
    KESK_FUZZ_EXPECT(DoctorExitCode(doctor) == (doctor.alerts > 0 ? 2 : 0));
    for (const DoctorEngine& engine : doctor.engines) KESK_FUZZ_EXPECT(!DoctorArchsText(engine).isEmpty());
  } else {
    // The refusal must match one of three sentences. The first two are fixed; the third carries
    // the finding's name, so only its two ends are compared and the name between them is left
    // free.
    KESK_FUZZ_EXPECT(!doctor.read);
    KESK_FUZZ_EXPECT(why == QLatin1String("Doctor answered without a list of checks") ||
                     why == QLatin1String("Doctor answered without a machine block, which is the half of it a "
                                          "buyer on another architecture reads") ||
                     InstallRecordsSentence(why, QStringLiteral("Doctor sent a finding called "),
                                            QStringLiteral(" with no severity, so nothing says whether it stops "
                                                           "this install working")));
  }
  // These two checks stand outside the branch, so the counts must also hold after a refusal.
  KESK_FUZZ_EXPECT(doctor.alerts >= 0 && doctor.warns >= 0 && doctor.infos >= 0);
  // The sum may fall short of the list, so a finding that is in none of the three counts is
  // allowed; counting one twice could push the sum over.
  KESK_FUZZ_EXPECT(doctor.alerts + doctor.warns + doctor.infos <= doctor.checks.size());

  SelfCheckReport check;
  // The same text serves every reader, and the accepted branches expect it empty, so it is cleared
  // before each call.
  why.clear();
  if (ReadSelfCheckReport(object, check, why)) {
    KESK_FUZZ_EXPECT(check.read && why.isEmpty());
    KESK_FUZZ_EXPECT(InstallRecordsSortedOnce(check.unshown) && InstallRecordsSortedOnce(check.rowUnshown));
    KESK_FUZZ_EXPECT(SelfCheckBuildText(check) == (check.hasBuild ? check.build : QStringLiteral("-")));
    // The strict comparison means the counts come sorted by name with no name twice. Starting at 1
    // skips lists of no or one entry.
    for (int i = 1; i < check.counts.size(); ++i) KESK_FUZZ_EXPECT(check.counts[i - 1].name < check.counts[i].name);
  } else {
    KESK_FUZZ_EXPECT(!check.read && check.unshown.isEmpty());
    KESK_FUZZ_EXPECT(
        why == QLatin1String("the self check answered without saying when it was generated") ||
        why == QLatin1String("the self check answered without a build field") ||
        why == QLatin1String("the self check answered without a machine block") ||
        why == QLatin1String("the self check answered without a list of checks") ||
        why == QLatin1String("the self check answered without a summary, so nothing says how many of its checks "
                             "failed") ||
        InstallRecordsSentence(why, QStringLiteral("the self check sent a check called "),
                               QStringLiteral(" with no state")));
  }

  VaultAtRest vault;
  why.clear();
  if (ReadVaultAtRest(object, vault, why)) {
    KESK_FUZZ_EXPECT(vault.read && why.isEmpty() && InstallRecordsSortedOnce(vault.unshown));
  } else {
    KESK_FUZZ_EXPECT(!vault.read && why == QLatin1String("the vault answered without saying whether it is "
                                                         "encrypted, which is the one field every status it "
                                                         "writes carries"));
  }

  QList<ConfigOverride> overrides;
  why.clear();
  if (ReadConfigOverrides(document, overrides, why)) {
    // An object such as {"a":1} must be refused, since only an array is accepted. The list may be
    // shorter than the array, but no element may yield two overrides.
    KESK_FUZZ_EXPECT(document.isArray() && why.isEmpty() && overrides.size() <= document.array().size());
    for (const ConfigOverride& entry : overrides)
      KESK_FUZZ_EXPECT(!entry.key.isEmpty() && InstallRecordsSortedOnce(entry.unshown));
  } else {
    // Entries gathered before a bad element must not survive the refusal, so the list has to be
    // empty again.
    KESK_FUZZ_EXPECT(overrides.isEmpty() &&
                     why == QLatin1String("config overrides answered with something that is not an array of "
                                          "values"));
  }

  DiagnosticsBundle bundle;
  // The file is set before the read and is no part of the JSON handed over. A reader that reset
  // the whole bundle would lose it, which the check after the branches catches on both paths.
  bundle.file = QStringLiteral("/kept/bundle.json");
  why.clear();
  if (ReadDiagnosticsBundle(object, bundle, why)) {
    KESK_FUZZ_EXPECT(bundle.read && why.isEmpty() && InstallRecordsSortedOnce(bundle.unshown));
    // Without a record the fields that describe it must stay at their blank values, so a bundle
    // cannot be called intact for a log it does not hold.
    if (!bundle.hasRecord) KESK_FUZZ_EXPECT(!bundle.intact && bundle.lines == 0 && !bundle.hasBrokenAt);
  } else {
    KESK_FUZZ_EXPECT(!bundle.read && why == QLatin1String("the bundle carries no counts and no checks, which "
                                                          "every support bundle carries"));
  }
  KESK_FUZZ_EXPECT(bundle.file == QLatin1String("/kept/bundle.json"));

  TakeoutCopy copy;
  why.clear();
  if (ReadTakeoutCopy(object, copy, why)) {
    KESK_FUZZ_EXPECT(copy.read && why.isEmpty() && InstallRecordsSortedOnce(copy.unshown));
    for (const TakeoutCopied& item : copy.copied) KESK_FUZZ_EXPECT(InstallRecordsSortedOnce(item.unshown));
  } else {
    KESK_FUZZ_EXPECT(!copy.read && copy.copied.isEmpty() &&
                     why == QLatin1String("the copy names no destination and nothing copied, which every answer "
                                          "kesk takeout writes carries"));
  }

  // Any number a record may hold gets a short text with a unit, or the none dash.
  const QString shown = InstallBytesText(bundle.eventLogBytes + vault.keyFileBytes);
  // Only the ending is tested, so the number and the choice of unit are not checked here.
  KESK_FUZZ_EXPECT(shown.endsWith(QLatin1String("B")) || shown == QLatin1String("-"));
}

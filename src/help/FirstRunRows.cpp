/*
 * Turns the doctor's report and the state of the samples on disk into plain rows that a page then
 * draws. BuildFirstRunRows puts the program rows first and the action rows after them,
 * SampleCardRows builds the sample cards on their own, and FirstRunRowNamed picks one row out of
 * either list. Nothing is remembered between calls, so a caller builds the rows again when the
 * doctor answers or a setting changes. The first-run page sorts facts from buttons by the acts
 * flag and finds rows by their id, so both are a contract with it.
 */
#include "help/FirstRunRows.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "common/Samples.h"

namespace {

const QString kFirstRunWhyNoVersion = QStringLiteral(
    " Nothing here answers an engine's version: Doctor reports where the file is and its architectures. Nothing "
    "runs the engine to ask.");
const QString kFirstRunPhysicsSentence =
    QStringLiteral(" The physics engine inside this Python is MuJoCo, which is what Run Rig and a sweep step.");
const QString kFirstRunPhysicsName = QStringLiteral("physics Python");

// The row of one program the doctor named; the last of its entries is taken.
FirstRunRow FirstRunEngineRow(const QString& name, const DoctorReport& report) {
  // The acts flag keeps its default of false, which is what makes the page draw this as a fact
  // under System and not as a button.
  FirstRunRow row;
  row.name = name;
  // Spaces become underscores, so "physics Python" gives the id FirstRunEngine_physics_Python.
  row.id = QStringLiteral("FirstRunEngine_%1").arg(name).replace(QLatin1Char(' '), QLatin1Char('_'));
  row.value = QStringLiteral("-");
  row.tone = FirstRunRow::Missing;
  // Stays null unless the report holds an entry with this name, and it is used below without a
  // test. The caller must pass only names taken from the same report.
  const DoctorEngine* taken = nullptr;
  for (const DoctorEngine& engine : report.engines) {
    if (engine.name == name) taken = &engine;
  }
  const QString physics = name == kFirstRunPhysicsName ? kFirstRunPhysicsSentence : QString();
  if (taken->Found()) {
    // A path given as empty is a program looked for and not found, not one installed.
    row.value = QStringLiteral("Installed");
    row.tone = FirstRunRow::Ready;
    // The values go in through one arg call, so a percent sign inside a path or a description is
    // not taken for a placeholder. The physics and version sentences are joined on afterwards for
    // the same effect.
    row.reason = QStringLiteral("%1 carries %2. Built for %3. Installed at %4.")
                     .arg(name, taken->carries, DoctorArchsText(*taken), QDir::cleanPath(taken->path)) +
                 physics +
                 (taken->version.isEmpty() ? kFirstRunWhyNoVersion
                                           : QStringLiteral(" This is %1.").arg(taken->version));
  } else {
    row.reason = QStringLiteral(
                     "%1 is not installed, so %2 cannot run. Install it, or set its path in Edit > Command Settings.")
                     .arg(name, taken->carries) +
                 physics;
  }
  return row;
}

// The programs the engine drives are the ones its doctor names: a row for each, in the
// order they are first named. Until the doctor is read, or when it names none, one row
// says why there is nothing to list; a fixed list would tell of programs this engine
// does not use as if they were missing.
QList<FirstRunRow> FirstRunEngineRows(SheetRows::ReadState state, const DoctorReport& report,
                                      const QString& doctorReason) {
  QList<FirstRunRow> rows;
  QStringList names;
  if (state == SheetRows::ReadState::Read) {
    // Entries named A, B, A give the names A, B: the first mention fixes the place, while the row
    // for A is filled from the third entry. Entries without a name get no row.
    for (const DoctorEngine& engine : report.engines)
      if (!engine.name.isEmpty() && !names.contains(engine.name)) names << engine.name;
  }
  for (const QString& name : std::as_const(names)) rows.append(FirstRunEngineRow(name, report));
  if (!rows.isEmpty()) return rows;
  FirstRunRow row;
  row.name = QStringLiteral("programs");
  row.id = QStringLiteral("FirstRunEngines");
  row.value = QStringLiteral("-");
  // Waiting is kept for a doctor that has not answered yet; a refused or unreadable answer, or one
  // naming no program, shows as Missing.
  row.tone = state == SheetRows::ReadState::Asking ? FirstRunRow::Waiting : FirstRunRow::Missing;
  if (state == SheetRows::ReadState::Read) {
    row.value = QStringLiteral("none named");
    row.reason = QStringLiteral("Doctor answered and named no program that the engine drives, so there is none to "
                                "list here.");
  } else {
    // The doctor's own reason is preferred; the general sentence for the state fills in when there
    // is none, so the row does not go unexplained.
    row.reason = doctorReason.isEmpty() ? SheetRows::SayNothing(state, doctorReason).reason : doctorReason;
  }
  rows.append(row);
  return rows;
}

// Starts every action as ready and enabled; a caller that finds an obstacle must change enabled,
// tone and reason together, as the sample row does.
FirstRunRow FirstRunAction(const QString& name, const QString& id, const QString& value, const QString& reason) {
  FirstRunRow row;
  row.name = name;
  row.id = id;
  row.value = value;
  row.reason = reason;
  row.tone = FirstRunRow::Ready;
  row.acts = true;
  row.enabled = true;
  return row;
}

}  // namespace

QList<FirstRunRow> BuildFirstRunRows(SheetRows::ReadState doctorState, const DoctorReport& report,
                                     const QString& doctorReason, const FirstRunPlaces& places) {
  QList<FirstRunRow> rows;
  rows.append(FirstRunEngineRows(doctorState, report, doctorReason));
  rows.append(FirstRunAction(QStringLiteral("open a project"), QStringLiteral("FirstRunOpenProject"),
                             QStringLiteral("Open Project..."),
                             QStringLiteral("Choose a directory holding a keskproj.json. The parts, the records and "
                                            "the placements in it come back as they were saved.")));
  rows.append(FirstRunAction(QStringLiteral("open a part"), QStringLiteral("FirstRunOpenPart"),
                             QStringLiteral("Open Part..."),
                             QStringLiteral("Choose one mesh or one solid. An STL is read here; every other format is "
                                            "opened by the engine, which says why when it cannot open the file.")));
  FirstRunRow sample = FirstRunAction(QStringLiteral("the sample"), QStringLiteral("FirstRunSample"),
                                      QStringLiteral("Copy Sample..."),
                                      QStringLiteral("Three parts and two joints. Copied into a folder you choose, then "
                                                     "opened."));
  // A missing sample is reported before a missing engine, so when both are absent the reason
  // speaks of the sample alone.
  if (!places.sampleThere) {
    sample.enabled = false;
    sample.tone = FirstRunRow::Missing;
    sample.reason = QStringLiteral(
                        "The sample was not shipped beside this window: there is no gantry.keskproj.json at %1, so "
                        "there is nothing to copy.")
                        .arg(places.sampleDir);
  } else if (!places.engineFound) {
    sample.enabled = false;
    sample.tone = FirstRunRow::Missing;
    sample.reason =
        QStringLiteral("The engine was not found beside this window. A copied project could not be read or drawn.");
  }
  rows.append(sample);
  return rows;
}

// Returns by value, so the list may be a temporary, as it is when the page rebuilds its cards for
// new units. An empty id in the result tells the caller that nothing matched.
FirstRunRow FirstRunRowNamed(const QList<FirstRunRow>& rows, const QString& id) {
  for (const FirstRunRow& row : rows) {
    if (row.id == id) return row;
  }
  return FirstRunRow();
}

QList<FirstRunRow> SampleCardRows(bool engineFound, const QString& parent) {
  QList<FirstRunRow> rows;
  for (const Sample& sample : Samples::Shown()) {
    FirstRunRow row;
    row.name = sample.title;
    row.value = QStringLiteral("Open");
    // The page recovers the sample's id by cutting off the first seven characters, the length of
    // "Sample_"; a change to this prefix must be made there too.
    row.id = QStringLiteral("Sample_") + sample.id;
    row.acts = true;
    const bool shipped = Samples::Shipped(sample);
    row.enabled = engineFound && shipped;
    row.tone = row.enabled ? FirstRunRow::Ready : FirstRunRow::Missing;
    const QString copy = QDir::toNativeSeparators(QDir::cleanPath(Samples::CopyDir(sample, parent)));
    // The path is cleaned first because fileName is empty for a path that ends in a slash.
    const QString last = QFileInfo(QDir::cleanPath(Samples::CopyDir(sample, parent))).fileName();
    // The first two cases are the ones where the card is disabled, and their order matches the
    // test above: a sample that is not shipped is named before an engine that is not found. The
    // other three describe what Open will do, from a finished copy to none at all.
    if (!shipped) {
      row.reason = QStringLiteral("%1 sample not found. Reinstall Kesk.").arg(sample.title);
    } else if (!engineFound) {
      row.reason = QStringLiteral("Kesk command line not found. Reinstall Kesk.");
    } else if (QFileInfo(copy).isDir() && QFileInfo::exists(Samples::BuiltRecord(sample, copy))) {
      // Only once the copy is there and built is it said to be so.
      row.reason = QStringLiteral("%1. Copied into Kesk Samples/%2 and built; Open opens that copy as it is.")
                       .arg(Samples::SummarySaid(sample), last);
    } else if (QFileInfo(copy).isDir()) {
      row.reason = QStringLiteral("%1. Opens the copy in Kesk Samples/%2 as it is.").arg(Samples::SummarySaid(sample), last);
    } else {
      // Nothing is copied before Open is pressed: the row says what Open will do.
      row.reason = QStringLiteral("%1. Open copies it into Kesk Samples/%2 and builds it.")
                       .arg(Samples::SummarySaid(sample), last);
    }
    rows.append(row);
  }
  return rows;
}

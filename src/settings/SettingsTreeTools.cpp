// The Engines pages' word on whether their program is on this machine, read from the
// engine's doctor answer, the same answer Preferences > Simulation and the installation
// window read, so that no page states a machine fact of its own.

#include "common/EngineWords.h"
#include "engine/Engine.h"
#include "settings/SettingsTree.h"

#include <algorithm>

#include <QJsonObject>
#include <QLabel>
#include <QPointer>

namespace {

constexpr int kSettingsToolsDoctorMs = 120000;

}  // namespace

QString SettingsTree::ToolFact(const QString& tool, bool answered, const DoctorReport& report,
                               const QString& unread) {
  if (!answered) return QStringLiteral("Checking whether %1 is on this machine...").arg(tool);
  if (!unread.isEmpty())
    return QStringLiteral("Whether %1 is on this machine is not known: %2").arg(tool, unread);
  for (const DoctorEngine& engine : report.engines) {
    if (engine.name.compare(tool, Qt::CaseInsensitive) != 0) continue;
    if (engine.Found())
      return QStringLiteral("%1 is installed on this machine: %2")
          .arg(engine.version.isEmpty() ? tool : engine.version, engine.path);
    return engine.carries.isEmpty() ? QStringLiteral("%1 is not installed on this machine.").arg(tool)
                                    : QStringLiteral("%1 is not installed on this machine. Needed for %2.")
                                          .arg(tool, engine.carries);
  }
  // An engine that lists no row for a program it did not find says so in a finding.
  for (const DoctorFinding& finding : report.checks)
    if (finding.id.compare(tool, Qt::CaseInsensitive) == 0 && !finding.message.isEmpty())
      return WindowWords(finding.message);
  return QStringLiteral("The check of this machine does not name %1, so whether it is installed is not known.")
      .arg(tool);
}

QString SettingsTree::BlurbOf(const Section& section) const {
  if (section.area != QLatin1String("Engines") || section.tool.isEmpty()) {
    // Said once here, not beside every box: what a person sets is taken by each run.
    const bool taken = std::any_of(section.rows.begin(), section.rows.end(), [](const Row& row) {
      return row.note.isEmpty() && (!row.flag.isEmpty() || row.positional);
    });
    if (!taken || section.blurb.isEmpty()) return section.blurb;
    return QStringLiteral("%1\nWhat you set here is used every time %2 runs.").arg(section.blurb, section.title);
  }
  const QString fact = ToolFact(section.tool, doctorAnswered, doctorReport, doctorUnread);
  return section.blurb.isEmpty() ? fact : QStringLiteral("%1\n%2").arg(section.blurb, fact);
}

void SettingsTree::AskDoctor() {
  if (doctorAsked) return;
  doctorAsked = true;
  if (Engine::Locate().isEmpty()) {
    doctorAnswered = true;
    doctorUnread = QStringLiteral("the Kesk command line is not beside this window");
    return;
  }
  QPointer<SettingsTree> held(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("doctor")},
      [held](const EngineReply& reply) {
        if (!held) return;
        DoctorReport report;
        QString why;
        // A doctor that finds an alert exits non-zero with its whole report: the report counts.
        if (!reply.ran)
          why = reply.reason;
        else if (!reply.json.isObject())
          why = reply.sentence();
        else
          ReadDoctorReport(reply.json.object(), report, why);
        held->doctorAnswered = true;
        held->doctorUnread = report.read || !report.engines.isEmpty() ? QString() : why;
        held->doctorReport = report;
        if (const Section* shown = held->Current()) held->blurbLabel->setText(held->BlurbOf(*shown));
      },
      kSettingsToolsDoctorMs);
}

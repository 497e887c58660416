/*
 * Judges whether the viewport can draw and puts the answer into words, working only on formats,
 * flags and text handed in, with no OpenGL call of its own. Each judgement starts from a default
 * verdict, which says drawing is possible, and returns it untouched when nothing is wrong.
 * Otherwise it clears canDraw, writes a headline and a detail, and adds rows of label and text to
 * checks. Version texts go through one describing function, so the headline, the detail and the
 * rows word a format alike.
 */
#include "viewport/GlHealth.h"

#include <QSurfaceFormat>

QString GlVerdict::Say() const {
  if (detail.isEmpty()) return headline;
  return headline + QStringLiteral("  -  ") + detail;
}

namespace GlHealth {
namespace {

// Profiles came with OpenGL 3.2, so a context of 3.1 or older names none as a matter of course;
// 3.1 gives false, 3.2 and 4.0 give true.
bool AboveThreeOne(int major, int minor) {
  return major > 3 || (major == 3 && minor > 1);
}

}  // namespace

QString Describe(const QSurfaceFormat& format) {
  const int major = format.majorVersion();
  const int minor = format.minorVersion();
  // A major version of 0 is taken as no context at all, so neither a minor version nor a profile
  // is read from it.
  if (major == 0) return QStringLiteral("none");
  QString profile;
  switch (format.profile()) {
    case QSurfaceFormat::CoreProfile:
      profile = QStringLiteral("core");
      break;
    case QSurfaceFormat::CompatibilityProfile:
      profile = QStringLiteral("compatibility");
      break;
    // A format that names no profile is worded by its version: 2.1 becomes "2.1 pre-profile", 4.5
    // becomes "4.5 no profile named".
    default:
      profile = AboveThreeOne(major, minor) ? QStringLiteral("no profile named") : QStringLiteral("pre-profile");
      break;
  }
  return QStringLiteral("%1.%2 %3").arg(QString::number(major), QString::number(minor), profile);
}

QString DriverGives(const QSurfaceFormat& granted, int neededMajor, int neededMinor) {
  const QString needed = QStringLiteral("%1.%2").arg(QString::number(neededMajor), QString::number(neededMinor));
  if (granted.majorVersion() == 0)
    return QStringLiteral("the graphics driver gives no OpenGL; the viewport needs %1 or later").arg(needed);
  const QString version =
      QStringLiteral("%1.%2").arg(QString::number(granted.majorVersion()), QString::number(granted.minorVersion()));
  // The profile is named only where it is what the viewport lacks.
  if (granted.profile() == QSurfaceFormat::CoreProfile)
    return QStringLiteral("the graphics driver gives OpenGL %1; the viewport needs %2 or later").arg(version, needed);
  // Describe starts with this same version text and one space, so cutting its length plus one
  // leaves the profile alone: "4.5 compatibility" gives "compatibility". A change to Describe's
  // layout has to be followed here.
  return QStringLiteral("the graphics driver gives OpenGL %1 (%2); the viewport needs %3 core or later")
      .arg(version, Describe(granted).mid(version.size() + 1), needed);
}

GlVerdict Context(const QSurfaceFormat& asked, const QSurfaceFormat& granted, int neededMajor, int neededMinor) {
  const int major = granted.majorVersion();
  const int minor = granted.minorVersion();
  // A higher major version is enough whatever its minor: with 3.3 needed, 4.0 passes and 3.2 does
  // not.
  const bool enough = major > neededMajor || (major == neededMajor && minor >= neededMinor);
  // A missing core profile counts against the context only from 3.2 on, since older versions have
  // no profile to grant.
  const bool profileShort = granted.profile() != QSurfaceFormat::CoreProfile && AboveThreeOne(major, minor);
  GlVerdict verdict;
  if (enough && !profileShort) return verdict;
  const QString grantedSaid = Describe(granted);
  verdict.canDraw = false;
  verdict.headline = QStringLiteral("OpenGL %1, and this viewport needs %2.%3 core")
                         .arg(grantedSaid, QString::number(neededMajor), QString::number(neededMinor));
  // With the version enough, only the profile can have failed. Shading language 3.30 arrives with
  // OpenGL 3.3, hence the separate wording for 3.2 and below; the last branch serves a need above
  // 3.3, such as 4.1 granted where 4.3 is needed.
  if (enough)
    verdict.detail = QStringLiteral("version is enough, profile is not: core asked for, %1 granted").arg(grantedSaid);
  else if (major <= 2 || (major == 3 && minor <= 2))
    verdict.detail = QStringLiteral("%1 cannot compile #version 330 core").arg(grantedSaid);
  else
    verdict.detail = QStringLiteral("%1 is below the %2.%3 required here")
                         .arg(grantedSaid, QString::number(neededMajor), QString::number(neededMinor));
  const QString askedSaid = Describe(asked);
  verdict.checks.append({QStringLiteral("asked for"), askedSaid});
  verdict.checks.append({QStringLiteral("granted"), grantedSaid});
  const QString needed = QStringLiteral("%1.%2 core").arg(QString::number(neededMajor), QString::number(neededMinor));
  // The row is left out when it would repeat the one for what was asked, as when 3.3 core was both
  // asked for and needed.
  if (needed != askedSaid) verdict.checks.append({QStringLiteral("needed"), needed});
  verdict.checks.append({QStringLiteral("short of"), verdict.detail});
  return verdict;
}

GlVerdict Program(const QString& label, bool vertexCompiled, bool fragmentCompiled, bool linked,
                  const QString& driverLog) {
  GlVerdict verdict;
  if (vertexCompiled && fragmentCompiled && linked) return verdict;
  QString stage;
  if (vertexCompiled && fragmentCompiled)
    stage = QStringLiteral("both compiled, would not link");
  else if (vertexCompiled)
    stage = QStringLiteral("fragment would not compile");
  else if (fragmentCompiled)
    stage = QStringLiteral("vertex would not compile");
  else
    stage = QStringLiteral("neither shader compiled");
  verdict.canDraw = false;
  // Both texts go in with one arg call, so a percent sign within the label is not taken for a
  // placeholder.
  verdict.headline = QStringLiteral("%1 shader program, %2").arg(label, stage);
  verdict.detail = driverLog.trimmed();
  // The fallback is set before the rows are added, so the detail and the "driver said" row carry
  // the same text.
  if (verdict.detail.isEmpty()) verdict.detail = QStringLiteral("the driver gave no message");
  verdict.checks.append({QStringLiteral("program"), label});
  verdict.checks.append({QStringLiteral("stage"), stage});
  verdict.checks.append({QStringLiteral("driver said"), verdict.detail});
  return verdict;
}

GlVerdict Object(const QString& label, bool created) {
  GlVerdict verdict;
  if (created) return verdict;
  verdict.canDraw = false;
  verdict.headline = QStringLiteral("%1, not created").arg(label);
  verdict.detail = QStringLiteral("create() returned false with the context current, and OpenGL offers no message");
  verdict.checks.append({QStringLiteral("object"), label});
  verdict.checks.append({QStringLiteral("driver said"), QStringLiteral("nothing, create() has no message")});
  return verdict;
}

}  // namespace GlHealth

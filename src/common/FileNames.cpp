/*
 * Decides whether a typed name may become a file name, and turns names, folders and sizes into
 * text for a person. The checks build on one another: the part check and the folder join both run
 * the basic name check first, so its refusal reaches the caller unchanged. Failure is told by a
 * false return with a sentence filled in, or by an empty string where there is no sentence.
 * Nothing here creates a file, so a free name is free only at the moment of looking.
 */
#include "common/FileNames.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// A name as a refusal quotes it: whole when short, its start and end around an ellipsis
// when long, so that the sentence fits where it is shown.
QString QuotedName(const QString& name) {
  constexpr qsizetype kEnds = 24;
  // Up to 56 characters stay whole; 57 become 24 + 1 + 24 = 49, so shortening always saves room.
  if (name.size() <= 2 * kEnds + 8) return name;
  return name.left(kEnds) + QChar(0x2026) + name.right(kEnds);
}

QString Refusal(const QString& name) {
  return QString(
             "\"%1\" cannot be a file name: a name is one part of a path, not empty, not \".\" or "
             "\"..\", holds no \"/\" or \"\\\" and begins with neither \"-\" nor \".\"")
      .arg(QuotedName(name));
}

}  // namespace

bool FileNameIsSafe(const QString& name, QString& why) {
  const bool bad = name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
                   name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                   name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1Char('.')) ||
                   name.contains(QChar(0));
  if (bad) {
    why = Refusal(name);
    return false;
  }
  return true;
}

bool PartNameFits(const QString& name, QString& why) {
  if (!FileNameIsSafe(name, why)) return false;
  // A file name holds at most 255 bytes; ".cadbuild.json" is the longest ending a part's
  // files get.
  constexpr qsizetype kMostBytes = 255 - 14;
  // Counted in UTF-8 bytes, not characters: "é" takes two, so 121 of them make 242 and pass the
  // limit of 241.
  const qsizetype bytes = name.toUtf8().size();
  if (bytes > kMostBytes) {
    why = QString("\"%1\" is too long to name the part's files: a part name may hold up to %2 bytes of text, and "
                  "this one holds %3")
              .arg(QuotedName(name), QString::number(kMostBytes), QString::number(bytes));
    return false;
  }
  return true;
}

QString PartSpecFileName(const QString& partName) { return partName + QStringLiteral(".cadspec.json"); }

QString PartOfSpecFile(const QString& fileName) {
  // The longer ending must be tried first: "a.cadspec.json" also ends in ".json" and would
  // otherwise give "a.cadspec".
  for (const QLatin1String ending : {QLatin1String(".cadspec.json"), QLatin1String(".json")}) {
    if (fileName.size() > ending.size() && fileName.endsWith(ending, Qt::CaseInsensitive))
      return fileName.left(fileName.size() - ending.size());
  }
  return QString();
}

bool FileInFolder(const QString& folder, const QString& name, QString& path, QString& why) {
  if (!FileNameIsSafe(name, why)) return false;
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString joined = QDir::cleanPath(base + QLatin1Char('/') + name);
  // Compares cleaned path text and does not resolve symbolic links; path is left untouched on
  // refusal.
  if (QFileInfo(joined).absolutePath() != base) {
    why = QString("\"%1\" would lie outside %2, so it cannot be a file name there").arg(QuotedName(name), base);
    return false;
  }
  path = joined;
  return true;
}

QString FolderForPerson(const QString& folder) {
  const QString home = QDir::cleanPath(QDir::homePath());
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // The added slash keeps "/home/ab" from passing as inside "/home/a"; a home of "/" is never
  // shortened.
  if (home.size() > 1 && (clean == home || clean.startsWith(home + QLatin1Char('/'))))
    return QLatin1Char('~') + clean.mid(home.size());
  return clean;
}

QString FirstFreeName(const QString& folder, const QString& name, const QStringList& patterns) {
  const QDir dir(folder);
  for (int n = 1; n <= 999; ++n) {
    const QString candidate = n == 1 ? name : QStringLiteral("%1 %2").arg(name, QString::number(n));
    bool taken = false;
    for (const QString& pattern : patterns) {
      const QFileInfo file(dir.filePath(pattern.arg(candidate)));
      // exists() follows links, so a link whose target is gone needs isSymLink() to count as
      // taken.
      taken = taken || file.exists() || file.isSymLink();
    }
    if (!taken) return candidate;
  }
  return QString();
}

QString FileSizeSaid(double bytes) {
  if (!std::isfinite(bytes) || bytes < 0) return QString();
  // Truncated, so 999.6 reads "999 B" and not "1000 B".
  if (bytes < 1000) return QStringLiteral("%1 B").arg(QString::number(std::trunc(bytes), 'f', 0));
  static const char* const units[] = {"KB", "MB", "GB"};
  double value = bytes / 1000.0;
  int unit = 0;
  while (value >= 1000.0 && unit < 2) {
    value /= 1000.0;
    ++unit;
  }
  // 1500 bytes give "1.50 KB", 12345 give "12.3 KB".
  const int places = value >= 100 ? 0 : value >= 10 ? 1 : 2;
  return QStringLiteral("%1 %2").arg(QString::number(value, 'f', places), QString::fromLatin1(units[unit]));
}

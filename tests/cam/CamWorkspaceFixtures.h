#pragma once

// Milling records and posted programs written into a test's folder for the CAM
// workspace's tests: a record that agrees with its program by construction, changed
// member by member where a test needs it to say something else.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <sys/resource.h>

#include <csignal>

class CamWorkspace;

namespace CamWorkspaceFixtures {

// Five moves of a profile: a rapid over, a plunge, a cut, a half circle and a rapid up.
QByteArray ProfileText();

// Writes <stem>.nc holding text and <stem>.cadcam.json beside it in folder. The record
// is the fixture record with the lengths, cutting seconds, tool changes, move counts and
// sha256 of this window's reading of text, so that the two agree; then each change by
// its path ("lengths.cutMm", "drill.canned.G81") sets that member. Returns the record's
// path (empty when text is not a program this window reads).
QString WritePair(const QString& folder, const QString& stem, const QByteArray& text,
                  const QJsonObject& changes = QJsonObject());

// Writes bytes to path, replacing the file; false when that fails.
bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// While it lives, no file of the process may grow past the given bytes: every write past
// them fails, as on a full disk, for root as well.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes);
  ~FileSizeCap();
  FileSizeCap(const FileSizeCap&) = delete;
  FileSizeCap& operator=(const FileSizeCap&) = delete;

 private:
  rlimit was{};
  void (*handler)(int) = nullptr;
};

}  // namespace CamWorkspaceFixtures

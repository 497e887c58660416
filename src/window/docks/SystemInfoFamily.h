#pragma once

// The system information file a person sends with a problem report, and the Report a
// Problem window that says what to send.

#include <QObject>
#include <QString>
#include <QStringList>

class SystemInfoContext;
struct EngineReply;

class SystemInfoFamily : public QObject {
  Q_OBJECT

 public:
  explicit SystemInfoFamily(SystemInfoContext& window);
  ~SystemInfoFamily() override;

  // Writes the system information file to path once the engine's version and doctor
  // answers have come; an empty path first asks where.
  void SaveSystemInfo(const QString& path);
  // The whole file text before the home folder is written as "~".
  QString SystemInfoText(const QString& version, const QString& engines) const;
  // The line 3 value from the version verb's reply, and the engine lines from the
  // doctor verb's reply (paths in home already written with "~").
  static QString SystemInfoVersion(const EngineReply& reply);
  static QStringList SystemInfoEngines(const EngineReply& reply, const QString& home);
  // Every occurrence of home that ends a path component (followed by "/" or ending the
  // text) written as "~".
  static QString SystemInfoHomeless(const QString& text, const QString& home);
  // The OpenGL renderer of the viewport's context; empty when it cannot be read.
  QString ViewportRenderer() const;
  void ShowReportProblem();
  // The maker's support address, a setting of the build (MainWindowVersion.cpp).
  static QString SupportAddress();
  // The date and time of the build, "Mmm dd yyyy hh:mm:ss" (MainWindowVersion.cpp).
  static QString BuildStamp();

 private:
  SystemInfoContext& window;
};

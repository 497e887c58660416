#include "KeskTest.h"

#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <map>
#include <set>

namespace KeskTest {
namespace {

std::map<QString, std::function<std::unique_ptr<QObject>()>>& Classes() {
  static std::map<QString, std::function<std::unique_ptr<QObject>()>> classes;
  return classes;
}

std::set<QString>& GlClasses() {
  static std::set<QString> classes;
  return classes;
}

QString& HomeFolder() {
  static QString home;
  return home;
}

}  // namespace

Registration::Registration(const char* name, std::function<std::unique_ptr<QObject>()> make, bool gl) {
  Classes()[QString::fromLatin1(name)] = std::move(make);
  if (gl) GlClasses().insert(QString::fromLatin1(name));
}

QString Home() { return HomeFolder(); }

}  // namespace KeskTest

int main(int argc, char** argv) {
#if defined(KESK_ADDRESS_SANITIZER)
  // Mesa's driver is loaded and unloaded by the GL library; once unloaded, the leak
  // check can no longer name the driver's lasting allocations and cannot suppress them.
  // Keeping it loaded lets the suppressions (tests/support/lsan.supp) see its name.
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
#endif
  // The private home is made before the application, so that nothing Qt opens at
  // start-up can look at the real one.
  QTemporaryDir home;
  if (!home.isValid()) {
    std::fprintf(stderr, "no temporary folder for the test's home\n");
    return 1;
  }
  const QString root = home.path();
  for (const char* sub : {"home", "kesk-home", "settings", "data"}) QDir(root).mkpath(sub);
  KeskTest::HomeFolder() = root;
  qputenv("HOME", QFile::encodeName(root + "/home"));
  qputenv("KESK_HOME", QFile::encodeName(root + "/kesk-home"));
  qputenv("KESK_SETTINGS_DIR", QFile::encodeName(root + "/settings"));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/settings"));
  qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
  // The session's private runtime folder (mode 0700, as a desktop session makes it):
  // the window keeps its scratch files there, this class's own.
  QDir(root).mkdir("runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
  qputenv("KESK_PREFERENCES", QFile::encodeName(root + "/settings/preferences.ini"));
  if (qEnvironmentVariableIsEmpty("KESK_KEYSTORE")) qputenv("KESK_KEYSTORE", "memory");
  // The stand-in's local model server answers in every test that does not name another
  // state, whatever this machine runs.
  if (!qEnvironmentVariableIsSet("KESK_STANDIN_OLLAMA")) qputenv("KESK_STANDIN_OLLAMA", "running");

  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  QString only;
  if (args.size() > 1 && !args[1].startsWith('-')) only = args.takeAt(1);

  const bool gl = only.isEmpty() ? !KeskTest::GlClasses().empty() : KeskTest::GlClasses().count(only) > 0;
  // A widget class draws off screen wherever it is started, as CTest starts it. Run by
  // hand on a display that other programs share, its windows would wait on that
  // display's keyboard focus, which any of them can take at any time and keep: a window
  // asked to be active then stays inactive, and a key sent to it is never its own.
  if (!gl && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  // An OpenGL class gets the format the workbench asks for at start-up.
  if (gl) {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
  }

  QApplication app(argc, argv);
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root + "/settings");
  QLocale::setDefault(QLocale::c());
  std::setlocale(LC_NUMERIC, "C");

  int failed = 0;
  bool ran = false;
  for (auto& [name, make] : KeskTest::Classes()) {
    if (!only.isEmpty() && name != only) continue;
    ran = true;
    std::unique_ptr<QObject> test = make();
    failed += QTest::qExec(test.get(), args);
  }
  if (!ran) {
    std::fprintf(stderr, "no test class called %s\n", qPrintable(only));
    return 1;
  }
  return failed == 0 ? 0 : 1;
}

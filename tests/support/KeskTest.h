#pragma once

// One test program per folder holds many Qt Test classes. Each class registers
// itself with one of the macros below; CTest runs each class as its own test
// (the class name is the program's first argument), so they run in parallel.
//
//   KESK_TEST(FiguresTest)          offscreen widgets, no X server
//   KESK_GL_TEST(ViewportDrawTest)  real X server (Xvfb) and Mesa OpenGL, label "gl"
//   KESK_GL_ALONE_TEST(HoverTest)   as KESK_GL_TEST, on an X server of its own
//   KESK_GL_LAPTOP_TEST(FitTest)    as KESK_GL_ALONE_TEST, on a laptop's 1366 x 768 screen
//   KESK_GL_FRAMED_TEST(FrameTest)  as KESK_GL_LAPTOP_TEST, under a window manager (openbox)
//   KESK_GL_FRAMED_WIDE_TEST(Wide)  as KESK_GL_FRAMED_TEST, on a desktop's 1920 x 1080 screen
//   KESK_KEYRING_TEST(KeyStoreTest) inside a private D-Bus session with gnome-keyring
//
// Every class runs in a fresh temporary home: HOME, KESK_HOME, KESK_SETTINGS_DIR,
// XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and KESK_PREFERENCES all point inside
// it, so a test never reads or writes the home folder of the person running it.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

// Set when the program is built with AddressSanitizer, by either compiler (g++ says
// so with a macro of its own, clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define KESK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESK_ADDRESS_SANITIZER 1
#endif
#endif

namespace KeskTest {

struct Registration {
  // gl: the class draws with OpenGL, so the program asks for the workbench's 3.3 core
  // context before the application is made, as the workbench does; without it the
  // view is given 2.0 and draws nothing.
  Registration(const char* name, std::function<std::unique_ptr<QObject>()> make, bool gl = false);
};

// The temporary home of the running class (holds "home", "kesk-home", "settings").
QString Home();

// The hand id a control carries; empty for none or for a null control.
inline QString HandIdOf(const QObject* object) {
  return object ? object->property("handId").toString() : QString();
}

// The first child of root, of type T, that carries the hand id id; null when none.
template <class T>
T* WithHandId(const QObject* root, const QString& id) {
  for (T* each : root->findChildren<T*>())
    if (HandIdOf(each) == id) return each;
  return nullptr;
}

// Whether a control shows whole inside top: shown, and not cut by any widget it lies in
// (a scroll area's viewport, a panel's edge) on the way up to top.
inline bool ShownWhole(const QWidget* control, const QWidget* top) {
  if (!control || !top || !control->isVisibleTo(top)) return false;
  const QRect placed(control->mapTo(top, QPoint(0, 0)), control->size());
  for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
    if (!QRect(up->mapTo(top, QPoint(0, 0)), up->size()).contains(placed)) return false;
    if (up == top) break;
  }
  return true;
}

// Turns the event loop until the layout of window's direct widgets (its docks, its
// centre) has stood still for two whole turns: a layout settles over several turns (a
// panel sizes itself again once its first layout has run, a keeper of shares answers each
// resize), and a size read after the first good look can be one of the way. Turns are
// counted, not timed, so a busy machine settles the same way.
inline void SettleLayout(QWidget& window) {
  const auto layoutNow = [&window] {
    QStringList at;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible())
        at << QStringLiteral("%1 %2,%3 %4x%5")
                  .arg(child->objectName())
                  .arg(child->x())
                  .arg(child->y())
                  .arg(child->width())
                  .arg(child->height());
    return at.join(QLatin1Char(';'));
  };
  for (int still = 0, turn = 0; still < 2 && turn < 100; ++turn) {
    const QString before = layoutNow();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    still = layoutNow() == before ? still + 1 : 0;
  }
}

// Sets an environment switch (a stand-in switch, say) for the sessions a test opens,
// and takes it back when the test leaves the scope.
class Env {
 public:
  Env(const char* name, const QByteArray& value) : name(name), had(qEnvironmentVariableIsSet(name)), was(qgetenv(name)) {
    qputenv(name, value);
  }
  // What was there before is put back: a variable every run needs (PATH) is never lost.
  ~Env() {
    if (had)
      qputenv(name, was);
    else
      qunsetenv(name);
  }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

 private:
  const char* name;
  bool had;
  QByteArray was;
};

// The gate of a run held by the stand-in (KESK_STANDIN_RUN_HOLD, set with Env while the
// run starts): the run waits until Release, so that a test checks what holds while a run
// goes however long the checks take on a busy machine. Its files are gone before and after.
class RunGate {
 public:
  explicit RunGate(const char* name) : name(name) { Clear(); }
  ~RunGate() { Clear(); }
  RunGate(const RunGate&) = delete;
  RunGate& operator=(const RunGate&) = delete;

  QByteArray Name() const { return QByteArray(name); }
  // The run has come to the gate and waits there.
  bool Held() const { return QFile::exists(Path() + QStringLiteral(".held")); }
  bool Release() const {
    QFile gate(Path());
    if (!gate.open(QIODevice::WriteOnly)) return false;
    gate.close();
    return true;
  }

 private:
  QString Path() const { return QDir(qEnvironmentVariable("KESK_HOME")).filePath(QLatin1String(name)); }
  void Clear() const {
    QFile::remove(Path());
    QFile::remove(Path() + QStringLiteral(".held"));
  }
  const char* name;
};

}  // namespace KeskTest

#define KESK_TEST(Class) \
  static const KeskTest::Registration kesk_test_registration_##Class(#Class, [] { return std::unique_ptr<QObject>(new Class); });
#define KESK_GL_TEST(Class) \
  static const KeskTest::Registration kesk_test_registration_##Class(#Class, [] { return std::unique_ptr<QObject>(new Class); }, true);
#define KESK_KEYRING_TEST(Class) KESK_TEST(Class)
// For a window test that moves the pointer, asks X what lies under it or waits for its
// window to be active: the suite's other window tests share one server, where any of
// them may take the keyboard focus at any time (tests/support/own-display.sh).
#define KESK_GL_ALONE_TEST(Class) KESK_GL_TEST(Class)
// For a window test that needs a laptop's screen, 1366 x 768, on an X server of its own.
#define KESK_GL_LAPTOP_TEST(Class) KESK_GL_TEST(Class)
// For a window test that needs that screen under a window manager that frames its
// windows; KESK_WINDOW_MANAGER_PID names the manager (tests/support/own-display.sh).
#define KESK_GL_FRAMED_TEST(Class) KESK_GL_TEST(Class)
// As KESK_GL_FRAMED_TEST on a desktop's 1920 x 1080 screen, where a window keeps the
// size it starts at and is not fitted to the screen again.
#define KESK_GL_FRAMED_WIDE_TEST(Class) KESK_GL_TEST(Class)

// Qt's own QTRY_* wait at most 5 s, which a loaded machine or the sanitizer build (many
// times slower) overruns on an engine round trip. Every test waits up to 30 s instead: a
// condition that holds returns at once, so only a failing check takes longer.
#define KESK_TRY_TIMEOUT_MS 30000
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, KESK_TRY_TIMEOUT_MS)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, KESK_TRY_TIMEOUT_MS)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, KESK_TRY_TIMEOUT_MS)

#pragma once

// What the sketch tests of the main window share: stand-in switches, the stand-in's
// log, drawing into the viewport's sketch and answering the sketch questions.

#include "BodiesTestKit.h"

#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/modelling/BodiesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/StepsFamily.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// Sets a stand-in switch for the runs and sessions a test starts, and takes it back.
class SketchEnv {
 public:
  SketchEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  ~SketchEnv() { qunsetenv(name); }
  SketchEnv(const SketchEnv&) = delete;
  SketchEnv& operator=(const SketchEnv&) = delete;

 private:
  const char* name;
};

// The lines the stand-in logged, as JSON objects without their ids.
inline QList<QJsonObject> SketchLogged(const QString& log) { return BodiesKit::Requests(log); }

// The ops of the logged session requests, in order.
inline QStringList SketchLoggedOps(const QString& log) {
  QStringList ops;
  for (const QJsonObject& request : SketchLogged(log))
    if (request.contains(QStringLiteral("op"))) ops << request.value(QStringLiteral("op")).toString();
  return ops;
}

// Adds a line to the sketch on screen as a stroke would, with its change signalled.
inline void SketchDrawLine(MainWindow& window, double u1, double v1, double u2, double v2) {
  window.viewport->SketchNow().AddLine(SketchPointMm{u1, v1}, SketchPointMm{u2, v2});
  window.viewport->SketchTouched();
}

// Answers the next modal message box by the hand id of one of its buttons, keeping
// its title, text and informative text.
struct SketchBoxSeen {
  QString title;
  QString text;
  QString informative;
  bool seen = false;
};

inline void AnswerSketchBox(const QString& handId, SketchBoxSeen* seen) {
  QTimer::singleShot(0, [handId, seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (seen) {
      seen->title = box->windowTitle();
      seen->text = box->text();
      seen->informative = box->informativeText();
      seen->seen = true;
    }
    for (QAbstractButton* button : box->buttons()) {
      if (button->property("handId").toString() == handId) {
        button->click();
        return;
      }
    }
    box->reject();
  });
}

// After a Finish that asks nothing: the sketch closes, the answer armed for a question is
// still to run and runs now, before a zero timer queued after it and not in a later
// test, no question was seen, and Part1 stays in hand on a live session. False, with
// why, at the first of these that is not so.
inline bool SketchFinishedAskingNothing(MainWindow& window, const SketchBoxSeen& seen, QString& why) {
  if (!QTest::qWaitFor([&window] { return !window.sketch().SketchOpen(); }, 60000)) {
    why = QStringLiteral("the sketch stayed open");
    return false;
  }
  bool answerRan = false;
  QTimer::singleShot(0, &window, [&answerRan] { answerRan = true; });
  if (!QTest::qWaitFor([&answerRan] { return answerRan; }, 60000)) {
    why = QStringLiteral("a zero timer did not run");
    return false;
  }
  if (seen.seen) {
    why = QStringLiteral("Finish asked \"%1\"").arg(seen.text);
    return false;
  }
  if (!window.session || !window.session->alive) {
    why = QStringLiteral("no part session is alive");
    return false;
  }
  if (window.partInHand.name != QLatin1String("Part1")) {
    why = QStringLiteral("the part in hand is \"%1\", not Part1").arg(window.partInHand.name);
    return false;
  }
  return true;
}

// The window shown at 1200 x 800 with an empty part named name on the stand-in's session
// in folder, the project's root, and its extrude preview a millisecond away. The steps'
// clock reads now, which moves only as the test moves it: which acts fold into one step
// is then the test's to say, where on the real clock how busy the machine is would say
// it. False, with why, when the window is not shown or the session does not get ready.
inline bool ShowEmptyPartOnHeldClock(MainWindow& window, const QString& folder, const QString& name,
                                     const qint64& now, QString& why) {
  window.resize(1200, 800);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    why = QStringLiteral("the window was not shown");
    return false;
  }
  window.bodies().extrudePreviewWaitMs = 1;
  window.steps().stepClock = [&now] { return now; };
  window.projectRoot = folder;
  window.partSession().OpenEmptySession(folder, name);
  if (!QTest::qWaitFor([&window] { return window.session && !window.session->ready.isEmpty(); }, 20000)) {
    why = QStringLiteral("the session of %1 did not get ready").arg(name);
    return false;
  }
  return true;
}

// A part session that counts as alive without a child behind it.
inline EngineSession* SketchFakePartSession(MainWindow& window) {
  auto* session = new EngineSession(&window);
  session->alive = true;
  window.session = session;
  return session;
}

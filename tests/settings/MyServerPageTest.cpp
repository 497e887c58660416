#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "settings/MyServerPage.h"
#include "settings/PreferencesWindow.h"
#include "settings/SettingsTree.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Reads the variable on each call, so the helpers follow whatever folder the test program has set.
QString MyServerData(const QString& name) { return QDir(qEnvironmentVariable("KESK_HOME")).filePath(name); }

// The engine's configuration as the stand-in keeps it: one "key: value" line a setting.
void MyServerHolds(const QStringList& lines) {
  // Has to run before the page is made, since that is when the page reads the settings. An empty
  // list writes an empty file.
  QDir().mkpath(qEnvironmentVariable("KESK_HOME"));
  QFile file(MyServerData("config.yaml"));
  // QVERIFY returns from this helper only. The test is marked as failed but its remaining lines
  // still run.
  QVERIFY(file.open(QIODevice::WriteOnly));
  if (!lines.isEmpty()) file.write((lines.join('\n') + '\n').toUtf8());
}

// A file that does not exist and an empty one both give an empty list, so a test cannot tell them
// apart through this.
QStringList MyServerConfig() {
  QFile file(MyServerData("config.yaml"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The argument lists of the runs the stand-in logged whose first word is one of verbs.
QList<QStringList> MyServerRuns(const QStringList& verbs) {
  // Reads the log as one JSON object a line and keeps the order of the runs. No log yet means no
  // runs, which is what the tests of refused presses expect.
  QList<QStringList> runs;
  QFile file(MyServerData("runs.jsonl"));
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // The newline at the end of the log leaves an empty last piece, which is not a run.
    if (line.trimmed().isEmpty()) continue;
    const QStringList args = QJsonDocument::fromJson(line).object().value("args").toVariant().toStringList();
    // The page also runs the engine to read settings, so a test names the verbs it cares about and
    // the rest are left out of its counts.
    if (!args.isEmpty() && verbs.contains(args.first())) runs << args;
  }
  return runs;
}

// An empty answer means the control is enabled; otherwise it is the reason kept in its "handWhy"
// property. An id that is not found gives a sentence of its own, so a mistyped id fails the
// comparison instead of passing as enabled.
QString MyServerReason(const MyServerPage* page, const char* handId) {
  for (QWidget* widget : page->findChildren<QWidget*>())
    if (KeskTest::HandIdOf(widget) == QLatin1String(handId))
      return widget->isEnabled() ? QString() : widget->property("handWhy").toString();
  return QStringLiteral("no control %1").arg(handId);
}

// The three reasons: Save's, Test's and Setup's.
QStringList MyServerReasons(const MyServerPage* page) {
  return {MyServerReason(page, "preferences.server.save"), MyServerReason(page, "preferences.server.test"),
          MyServerReason(page, "preferences.server.setup")};
}

// Joins the choices in the order stress, simulation, render, as in "My server/My server/This
// machine". A box that is not found is left out, so the text comes out shorter and the comparison
// fails.
QString MyServerSwitches(const MyServerPage* page) {
  QStringList shown;
  for (const char* id : {"preferences.server.stress", "preferences.server.simulation", "preferences.server.render"})
    for (QComboBox* box : page->findChildren<QComboBox*>())
      if (KeskTest::HandIdOf(box) == QLatin1String(id)) shown << box->currentText();
  return shown.join('/');
}

// An absent field answers with a sentence and not with an empty text, which several tests expect
// from a field that is really there.
QString MyServerField(const MyServerPage* page, const char* handId) {
  for (QLineEdit* edit : page->findChildren<QLineEdit*>())
    if (KeskTest::HandIdOf(edit) == QLatin1String(handId)) return edit->text();
  return QStringLiteral("no field %1").arg(handId);
}

// The order gmsh, ccx, python, blender is the order of the "shown" lists in StagedTest_data.
// value() gives null for an unknown key, so the page must have a label for each of the four.
QStringList MyServerToolTexts(const MyServerPage* page) {
  QStringList texts;
  for (const char* tool : {"gmsh", "ccx", "python", "blender"}) texts << page->toolLabels.value(tool)->text();
  return texts;
}

// What a tool of this machine says its version is, asked as the engine asks it.
QString MyServerToolSays(const QString& program, const QStringList& args, const QString& pattern) {
  // Gives an empty text when the tool is not on the PATH, does not finish within 20 seconds or
  // prints nothing that fits the pattern.
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return QString();
  QProcess tool;
  // Some programs print their version on the error channel, so both are read as one.
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(path, args);
  if (!tool.waitForFinished(20000)) return QString();
  // The pattern's first group is the version; without a match captured(1) is empty.
  return QRegularExpression(pattern).match(QString::fromUtf8(tool.readAll())).captured(1);
}

}  // namespace

// Keeps the page's parent window as a member so that the page outlives Made() and is there for the
// whole test. The tests also read the page's own members, such as saved, setupLines, here and
// scratch, next to what it shows.
class MyServerPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window;

  // Returns a page that has finished its first reading, so settings must be written and
  // environment variables set before this call.
  MyServerPage* Made() {
    window = std::make_unique<QWidget>();
    window->resize(640, 900);
    auto* page = new MyServerPage(window.get());
    page->resize(640, 900);
    // QTRY_VERIFY contains a bare return, which a function returning a pointer does not allow, so
    // it sits in a lambda. If it times out the test is marked as failed, but the page is still
    // handed back.
    [&] { QTRY_VERIFY(page->Settled()); }();
    return page;
  }

  // Applies "id=value" edits in order and stops at the first one the page refuses.
  void Set(MyServerPage* page, const QStringList& sets) {
    for (const QString& set : sets) {
      QString why;
      // Splits at the first "=" only: "preferences.server.address=-oProxyCommand=x" gives the
      // value "-oProxyCommand=x" with its own sign kept. Nothing after the sign is an empty value,
      // which clears a field.
      QVERIFY2(page->SetControl(set.section('=', 0, 0), set.section('=', 1), why), qPrintable(why));
    }
  }

 private slots:
  // Qt Test calls this before each data row as well as before each test, so rows do not see each
  // other's settings or runs.
  void init() {
    // The stand-in plays Blender only when asked to, and these tests render on it.
    qputenv("KESK_STANDIN_BLENDER", "standin");
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // Only a file name: the log is then looked for under KESK_HOME by MyServerData.
    qputenv("KESK_STANDIN_RUN_LOG", "runs.jsonl");
    // The log is deleted so that counts of runs start at zero, and the settings so that a test
    // which writes none gets an engine that holds none.
    QFile::remove(MyServerData("runs.jsonl"));
    QFile::remove(MyServerData("config.yaml"));
  }
  // Runs after a failed test too, so a page left in the middle of its work is still cleared away.
  // The page goes before the runs are stopped, and so is no longer there when they end.
  void cleanup() {
    window.reset();
    Engine::StopAll();
    qunsetenv("KESK_STANDIN_RUN_LOG");
    Engine::Internal::SetProgramFolder(QString());
  }

  // Columns: the settings held, the edits made, then the address, the switches, the commands a
  // save would run, and why Save is greyed. An empty last column means it can be pressed.
  void FillAndChanges_data() {
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("saveWhy");
    const QString machines = "This machine/This machine/This machine";
    // With nothing held the page comes up on this machine throughout, and that alone is not a
    // change.
    QTest::newRow("both local") << QStringList{} << QStringList{} << "" << machines << QStringList{}
                                << "No changes to save.";
    QTest::newRow("local held") << QStringList{"compute.host: local", "render.host: local"} << QStringList{} << ""
                                << machines << QStringList{} << "No changes to save.";
    // Only the stress switch is set, yet simulation moves with it, since the two share
    // compute.host. The change is listed with an empty host, but Save refuses it until an address
    // is named.
    QTest::newRow("my server without an address")
        << QStringList{} << QStringList{"preferences.server.stress=My server"} << ""
        << "My server/My server/This machine" << QStringList{"set compute.host "}
        << "A switch says My server and no address is named.";
    // Blanks around the address and the path are cut before they are compared or saved. The host
    // is listed first and the path after it.
    QTest::newRow("trimmed address and paths")
        << QStringList{}
        << QStringList{"preferences.server.address=  ssh://me@box  ", "preferences.server.stress=My server",
                       "preferences.server.gmsh= /opt/gmsh  "}
        << "ssh://me@box" << "My server/My server/This machine"
        << QStringList{"set compute.host ssh://me@box", "set compute.gmsh /opt/gmsh"} << "";
    // Clearing a path the engine holds becomes an unset. The gmsh path was not held, so typing and
    // clearing it ends where it began and gives no change.
    QTest::newRow("emptied set and unset paths")
        << QStringList{"compute.ccx: /usr/bin/ccx"}
        << QStringList{"preferences.server.ccx=", "preferences.server.gmsh=x", "preferences.server.gmsh="} << ""
        << machines << QStringList{"unset compute.ccx"} << "";
    // Only the ends are trimmed; a blank inside a path is part of it and is saved as typed.
    QTest::newRow("a value with blanks")
        << QStringList{} << QStringList{"preferences.server.blender=/opt/my blender/blender"} << "" << machines
        << QStringList{"set render.blender /opt/my blender/blender"} << "";
    // Renders have a key of their own, so moving them to the server leaves compute.host alone.
    QTest::newRow("render alone")
        << QStringList{} << QStringList{"preferences.server.address=ssh://r", "preferences.server.render=My server"}
        << "ssh://r" << "This machine/This machine/My server" << QStringList{"set render.host ssh://r"} << "";
    // Saving a path leaves two different hosts as the engine holds them.
    QTest::newRow("two hosts")
        << QStringList{"compute.host: ssh://c", "render.host: ssh://r"} << QStringList{"preferences.server.gmsh=/g"}
        << "ssh://c" << "My server/My server/My server" << QStringList{"set compute.gmsh /g"} << "";
    // With no compute host held, the address field is filled from the render host and only the
    // render switch is on.
    QTest::newRow("render host alone held")
        << QStringList{"render.host: ssh://r"} << QStringList{} << "ssh://r" << "This machine/This machine/My server"
        << QStringList{} << "No changes to save.";
  }
  void FillAndChanges() {
    QFETCH(QStringList, held);
    QFETCH(QStringList, sets);
    QFETCH(QString, address);
    QFETCH(QString, switches);
    QFETCH(QStringList, changes);
    QFETCH(QString, saveWhy);
    // The settings are written before the page is made, so it comes up with them; the edits then
    // go on top.
    MyServerHolds(held);
    MyServerPage* page = Made();
    Set(page, sets);
    QCOMPARE(page->Address(), address);
    QCOMPARE(MyServerSwitches(page), switches);
    QCOMPARE(page->Changes(), changes);
    QCOMPARE(MyServerReason(page, "preferences.server.save"), saveWhy);
    // The greyed button and the function behind it must agree: a press that skips the button is
    // refused with the very reason the button shows.
    if (!saveWhy.isEmpty()) {
      QString why;
      QVERIFY(!page->PressSave(why));
      QCOMPARE(why, saveWhy);
    }
  }

  // Three keys saved, one refused by the engine; the re-reading refills the form.
  void SaveWithARefusal() {
    MyServerHolds({"compute.ccx: /usr/bin/ccx", "render.host: ssh://r"});
    // Makes the engine refuse one key out of the three. It stays set for the whole test, as the
    // save runs after PressSave has returned.
    KeskTest::Env refuse("KESK_STANDIN_CONFIG_REFUSE", "compute.gmsh");
    MyServerPage* page = Made();
    Set(page, {"preferences.server.stress=My server", "preferences.server.gmsh=/opt/g g", "preferences.server.ccx="});
    QString why;
    QVERIFY2(page->PressSave(why), qPrintable(why));
    // Read straight after the press, before the event loop has run, so the page is still at the
    // start of its save.
    QCOMPARE(MyServerReasons(page), (QStringList{"Saving.", "The engine's settings are still being read.",
                                                 "The engine's settings are still being read."}));
    QTRY_VERIFY(page->Settled());
    // One line for each key, in the order they were run. The refused gmsh does not stop the ccx
    // after it, and the engine's own words are kept behind the key.
    QCOMPARE(page->saved, (QStringList{"compute.host: set",
                                       "compute.gmsh: compute.gmsh: nothing was set, the stand-in does not take that value",
                                       "compute.ccx: unset"}));
    // The file shows what really happened: the ccx line is gone, the host was added and there is
    // nothing about gmsh.
    QCOMPARE(MyServerConfig(), (QStringList{"render.host: ssh://r", "compute.host: ssh://r"}));
    // The typed path is gone because the page shows what the engine holds after a save and not
    // what was asked for. For the same reason no change is left over.
    QCOMPARE(MyServerField(page, "preferences.server.gmsh"), QString());
    QCOMPARE(MyServerSwitches(page), "My server/My server/My server");
    QCOMPARE(page->Changes(), QStringList());
    QVERIFY(page->WhatItSays().contains("\nsaved  compute.host: set; compute.gmsh: "));
  }

  // A host or value beginning with "-" never reaches the engine.
  void OptionLikeValuesRefused() {
    // The host here would be an option to a command line. Setup is tried first, then Save, and the
    // log at the end shows what was run.
    MyServerPage* page = Made();
    Set(page, {"preferences.server.address=-oProxyCommand=x", "preferences.server.stress=My server",
               "preferences.server.python=/usr/bin/python3"});
    const QString refused =
        "-oProxyCommand=x was not handed to the engine: it begins with \"-\", so the engine would read it as an option";
    QString why;
    // Setup needs only the host, so it is refused at the press: nothing starts and the page stays
    // settled.
    QVERIFY(!page->PressSetup(why));
    QCOMPARE(why, refused);
    QVERIFY(page->Settled());
    QCOMPARE(page->setupLines, QStringList{"Not set up: " + refused});
    // Save is accepted, because the refusal concerns one key. The Python path goes through, while
    // the host gets its reason in the results.
    QVERIFY(page->PressSave(why));
    QTRY_VERIFY(page->Settled());
    QCOMPARE(page->saved, (QStringList{"compute.host: " + refused, "compute.python: set"}));
    // The text must not appear as an argument of any logged settings or server run. The check
    // after it is stricter for server: no such run at all.
    for (const QStringList& run : MyServerRuns({"config", "server"})) QVERIFY(!run.contains("-oProxyCommand=x"));
    QCOMPARE(MyServerRuns({"server"}), QList<QStringList>());
    QCOMPARE(MyServerConfig(), QStringList{"compute.python: /usr/bin/python3"});
  }

  // An option-like host the engine already holds is not handed to the staged test either.
  void OptionLikeHostNotTested() {
    // Here the value does not come from the form but from the settings file, so a check made only
    // while typing would not catch it.
    MyServerHolds({"compute.host: -oProxyCommand=x"});
    MyServerPage* page = Made();
    QString why;
    QVERIFY(!page->PressTest(why));
    QCOMPARE(why, "-oProxyCommand=x was not handed to the engine: it begins with \"-\", so the engine would read it "
                  "as an option");
    QVERIFY(page->Settled());
    // None of the test's steps may have run, not even the building of the part on this machine.
    QCOMPARE(MyServerRuns({"cad", "simulate", "render"}), QList<QStringList>());
  }

  // What each button says while the page reads, saves, tests and sets up.
  void Reasons() {
    // Made() would wait until the page has settled. This test needs the moment before that, so it
    // makes the page itself.
    window = std::make_unique<QWidget>();
    auto* page = new MyServerPage(window.get());
    // Read before the event loop has run, so nothing that was started has been able to report back
    // yet.
    QCOMPARE(page->pending, 7);
    QTRY_VERIFY(page->Settled());
    QCOMPARE(MyServerReasons(page),
             (QStringList{"No changes to save.", "Enter an address first.", "Enter an address first."}));
    // startsWith covers the summary from its first line to Test's reason, blanks included. A
    // change of wording or order on the page has to be followed here.
    QVERIFY(page->WhatItSays().startsWith("status  Everything runs on this computer.\naddress  (none)\n"
                                          "stress and heat  This machine  simulation  This machine (greyed)  render  "
                                          "This machine\npaths there  gmsh   ccx   python   blender \n"
                                          "Save  greyed | No changes to save.\nTest  greyed | Enter an address first."));
    Set(page, {"preferences.server.address=ssh://me@box", "preferences.server.render=My server"});
    // Save and Setup are open and Test is not. Setup takes the address as typed, while the test
    // uses the saved settings and would try the old host.
    QCOMPARE(MyServerReasons(page),
             (QStringList{"", "The test reads the saved settings; Save first.", ""}));
    QString why;
    QVERIFY(page->PressSave(why));
    QTRY_VERIFY(page->Settled());
    QVERIFY(page->WhatItSays().startsWith("status  Stress, heat and simulation: this computer. Renders: ssh://me@box."));
    // With the edits saved the picture turns round: Save has nothing left to do, and Test is
    // allowed.
    QCOMPARE(MyServerReasons(page), (QStringList{"No changes to save.", "", ""}));
    {
      // Two lines of progress are enough here. The variable holds for this block only, so it has
      // to stay set until the page has settled.
      KeskTest::Env hold("KESK_STANDIN_SETUP_LINES", "2");
      QVERIFY(page->PressSetup(why));
      const QString settingUp = "The server is being set up.";
      // While one job runs the three buttons share its reason, so none of them can start a second
      // one.
      QCOMPARE(MyServerReasons(page), (QStringList{settingUp, settingUp, settingUp}));
      QTRY_VERIFY(page->Settled());
    }
    QVERIFY(page->PressTest(why));
    const QString running = "A test is running.";
    QCOMPARE(MyServerReasons(page), (QStringList{running, running, running}));
    // The labels change at the press itself, before any step has answered.
    QCOMPARE(MyServerToolTexts(page), QStringList(4, "Testing..."));
    // A second press is refused with the button's reason and leaves the running test alone; the
    // page still settles afterwards.
    QVERIFY(!page->PressTest(why));
    QCOMPARE(why, running);
    QTRY_VERIFY(page->Settled());

    // Points the program at a folder that is not there, as if the command line had been removed.
    // Note() makes the page work out its reasons again.
    Engine::Internal::SetProgramFolder(QDir::rootPath() + "no-such-folder");
    page->Note();
    // The absent command line goes before the other reasons: Save had no changes and the other two
    // were open just before.
    QCOMPARE(MyServerReasons(page),
             (QStringList{"Kesk command line not found. Reinstall Kesk.", "The Kesk command line is not beside this window.",
                          "The Kesk command line is not beside this window."}));
  }

  // Each row is an id and a value the page must turn down, with the exact reason.
  void SetControlRefusals_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    // The simulation switch follows the stress switch and is greyed, so it cannot be moved to the
    // server by itself.
    QTest::newRow("simulation") << "preferences.server.simulation" << "My server"
                                << "preferences.server.simulation does not offer My server";
    // Choices are compared with their case, so "my server" is not "My server".
    QTest::newRow("case") << "preferences.server.render" << "my server"
                          << "preferences.server.render does not offer my server";
    QTest::newRow("unknown") << "preferences.server.nothing" << "x"
                             << "there is no control called preferences.server.nothing on the My Server page";
    // A button has an id too but takes no value, so it is answered like an id that does not exist.
    QTest::newRow("a button") << "preferences.server.save" << "x"
                              << "there is no control called preferences.server.save on the My Server page";
  }
  void SetControlRefusals() {
    QFETCH(QString, id);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    MyServerPage* page = Made();
    QString why;
    QVERIFY(!page->SetControl(id, value, why));
    QCOMPARE(why, reason);
    // A refusal must leave the form as it was, and not change it halfway.
    QCOMPARE(MyServerSwitches(page), "This machine/This machine/This machine");
  }

  // Columns: how many lines the setup prints, whether it then fails, and the expected number of
  // lines shown with the second and the last of them.
  void Setup_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("last");
    // The page keeps 40 lines of progress: the opening one and the newest 39. Of 60 steps those
    // are 22 to 60, as 60 - 39 + 1 is 22.
    QTest::newRow("60 lines") << QByteArray("60") << false << 40 << "step 22 of 60 on ssh://me@box"
                              << "step 60 of 60 on ssh://me@box";
    // The failure comes on top of the 40 kept: the opening line, steps 7 to 45, which are 39, and
    // the reason make 41.
    QTest::newRow("a failure after 45") << QByteArray("45") << true << 41 << "step 7 of 45 on ssh://me@box"
                                        << "Not set up: the stand-in was told to fail the setup of ssh://me@box";
    // Below the limit nothing is dropped: the opening line, two steps and the reason make 4.
    QTest::newRow("a failure after 2") << QByteArray("2") << true << 4 << "step 1 of 2 on ssh://me@box"
                                       << "Not set up: the stand-in was told to fail the setup of ssh://me@box";
  }
  // Blank lines neither show nor count; the first line stays; the reading after refills.
  void Setup() {
    QFETCH(QByteArray, lines);
    QFETCH(bool, fails);
    QFETCH(int, count);
    QFETCH(QString, second);
    QFETCH(QString, last);
    KeskTest::Env many("KESK_STANDIN_SETUP_LINES", lines);
    // Set only for the rows that fail. The pointer lets the variable be set inside the condition
    // and still last to the end of the test.
    std::unique_ptr<KeskTest::Env> fail;
    if (fails) fail = std::make_unique<KeskTest::Env>("KESK_STANDIN_SETUP_FAIL", "1");
    MyServerPage* page = Made();
    // The gmsh path is typed but not saved, to see further down that the reading after a setup
    // replaces it.
    Set(page, {"preferences.server.address=  ssh://me@box ", "preferences.server.gmsh=/edited"});
    QString why;
    QVERIFY2(page->PressSetup(why), qPrintable(why));
    // The opening line is there as soon as the press returns, before the engine has printed
    // anything, and it shows the address already trimmed.
    QCOMPARE(page->setupLines, QStringList{"Setting up ssh://me@box..."});
    QTRY_VERIFY(page->Settled());
    QCOMPARE(page->setupLines.size(), count);
    QCOMPARE(page->setupLines.first(), "Setting up ssh://me@box...");
    // The second line shows where the dropping happens: old steps go from behind the first line,
    // which itself stays.
    QCOMPARE(page->setupLines.at(1), second);
    QCOMPARE(page->setupLines.last(), last);
    // One run only, with the trimmed address as its last argument.
    QCOMPARE(MyServerRuns({"server"}), (QList<QStringList>{{"server", "setup", "ssh://me@box"}}));
    // The form is filled again from the engine's settings whether or not the setup worked, and
    // those hold no gmsh path.
    QCOMPARE(MyServerField(page, "preferences.server.gmsh"), QString());
    QVERIFY(page->WhatItSays().endsWith("\n  setup  " + last));
  }

  // Inputs are the tool, whether its step passed, the version found there, the engine's message
  // and the version here. The verdict lists state, text shown, message kept and advice.
  void Classify_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<QString>("there");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("here");
    QTest::addColumn<QStringList>("verdict");
    // "as here" is added when the version of this machine is known and equal; a match needs
    // neither a message nor advice.
    QTest::newRow("matches") << "ccx" << true << "2.21" << "" << "2.21"
                             << QStringList{"matches", "present, 2.21, as here", "", ""};
    // For Blender no version of this machine is given, and it still matches, without the "as
    // here".
    QTest::newRow("blender matches") << "blender" << true << "Blender 4.2.0" << "" << ""
                                     << QStringList{"matches", "present, Blender 4.2.0", "", ""};
    // A step that passed but named no version proves nothing about the tool, so it is refused and
    // not shown as present.
    QTest::newRow("passed without a version") << "gmsh" << true << "" << "" << "4.11.1"
                                              << QStringList{"refused", "refused", "", ""};
    // The far version is cut out of the middle of the message, 4.8.4 without the words after it.
    // The whole message is still kept.
    const QString differs = "gmsh version differs: local 4.11.1, remote 4.8.4 ; and more";
    QTest::newRow("differs") << "gmsh" << false << "" << differs << "4.11.1"
                             << QStringList{"differs", "version differs: 4.11.1 here, 4.8.4 there", differs,
                                            "install gmsh 4.11.1 there, or run the setup"};
    // The same message judged for ccx: it names gmsh, so it says nothing about ccx and must not be
    // read as a difference in CalculiX.
    QTest::newRow("another tool differs") << "ccx" << false << "" << differs << "2.21"
                                          << QStringList{"refused", "refused", differs, ""};
    // The advice uses the tool's full name and this machine's version, so that the two ends agree
    // after the install.
    QTest::newRow("ccx missing") << "ccx" << false << "" << "ccx is not installed at /usr/bin/ccx" << "2.21"
                                 << QStringList{"missing", "missing", "ccx is not installed at /usr/bin/ccx",
                                                "install CalculiX 2.21 there, or run the setup, and name it in the "
                                                "CalculiX there row"};
    // Staying silent about its version counts as missing. With no version here either, the advice
    // falls back to "this machine's version".
    QTest::newRow("gmsh silent, none here")
        << "gmsh" << false << "" << "gmsh did not report its version" << ""
        << QStringList{"missing", "missing", "gmsh did not report its version",
                       "install gmsh at this machine's version there, or run the setup, and name it in the gmsh "
                       "there row"};
    // Python's advice asks for more than the program: it must also be able to import MuJoCo.
    QTest::newRow("python missing") << "python" << false << "" << "python is not installed at /usr/bin/python3" << ""
                                    << QStringList{"missing", "missing", "python is not installed at /usr/bin/python3",
                                                   "install a Python that imports MuJoCo at this machine's version "
                                                   "there, or run the setup, and name it in the Python there row"};
    // Blender's advice names a major version and not this machine's own, and naming its path is
    // needed only if it is not on the PATH.
    QTest::newRow("blender silent") << "blender" << false << "" << "it did not say a Blender version" << ""
                                    << QStringList{"missing", "missing", "it did not say a Blender version",
                                                   "install Blender 5.x there, and name it in the Blender there row "
                                                   "if it is not on the PATH"};
    // Without Python 3 there no job can be supervised, so this is no verdict on gmsh; the state is
    // "unchecked" and the advice is about Python.
    QTest::newRow("no python") << "gmsh" << false << "" << "the job needs Python 3 on PATH" << "4.11.1"
                               << QStringList{"unchecked", "not checked: no python3 there",
                                              "the job needs Python 3 on PATH",
                                              "install Python 3 there; it supervises every job"};
    // Both messages below mean that the machine was not reached. They get the same advice,
    // whichever tool was being tested.
    const QString reach = "check that ssh -o BatchMode=yes reaches the machine with your own key, with no password";
    QTest::newRow("ssh") << "python" << false << "" << "ssh failed: no key" << ""
                         << QStringList{"unreached", "not reached", "ssh failed: no key", reach};
    QTest::newRow("render host") << "blender" << false << ""
                                 << "Blender is not on this machine, and a render host is reached over ssh" << ""
                                 << QStringList{"unreached", "not reached",
                                                "Blender is not on this machine, and a render host is reached over ssh",
                                                reach};
    // The messages are matched with their case: "SSH FAILED" is not the engine's wording and falls
    // through to "refused".
    QTest::newRow("case counts") << "gmsh" << false << "" << "SSH FAILED" << ""
                                 << QStringList{"refused", "refused", "SSH FAILED", ""};
  }
  // Classify is static and works on its arguments alone, so this needs no page, engine or
  // settings.
  void Classify() {
    QFETCH(QString, tool);
    QFETCH(bool, passed);
    QFETCH(QString, there);
    QFETCH(QString, said);
    QFETCH(QString, here);
    QFETCH(QStringList, verdict);
    QMap<QString, QString> versions;
    // With no version the key is left out altogether, so Classify meets an absent entry and not an
    // empty one.
    if (!there.isEmpty()) versions.insert(tool, there);
    const MyServerPage::Verdict got = MyServerPage::Classify(tool, passed, versions, said, here);
    QCOMPARE((QStringList{got.state, got.shown, got.said, got.fix}), verdict);
  }

  // Columns: how the far machine behaves, one more variable with its value, whether to forget this
  // machine's gmsh version, the text expected for each tool and the runs expected. @gmsh, @ccx and
  // @far are replaced in the test with real versions.
  void StagedTest_data() {
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("noGmshHere");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("verbs");
    // The two cad runs are the building of the cube and the stress study on it; simulate answers
    // for Python and render for Blender.
    const QStringList all{"cad", "cad", "simulate", "render"};
    QTest::newRow("reach") << QByteArray("reach") << QByteArray() << QByteArray() << false
                           << QStringList{"present, @gmsh, as here", "present, @ccx, as here",
                                          "present, 3.11.2, as here", "present, Blender 3.4.1 (through the Kesk stand-in engine)"}
                           << all;
    // gmsh is still shown as present, because the study got past it before it failed on ccx.
    QTest::newRow("ccx missing") << QByteArray("ccx-missing") << QByteArray() << QByteArray() << false
                                 << QStringList{"present, @gmsh, as here", "missing", "present, 3.11.2, as here",
                                                "present, Blender 3.4.1 (through the Kesk stand-in engine)"}
                                 << all;
    // The same failure, but with no gmsh version here to compare with. gmsh can then not be called
    // present and is shown as refused.
    QTest::newRow("ccx missing, no gmsh here")
        << QByteArray("ccx-missing") << QByteArray() << QByteArray() << true
        << QStringList{"refused", "missing", "present, 3.11.2, as here", "present, Blender 3.4.1 (through the Kesk stand-in engine)"} << all;
    // gmsh fails first in the study, so nothing was learned about ccx, and its text says so.
    // Python and Blender have runs of their own and are not affected.
    QTest::newRow("gmsh missing") << QByteArray("reach") << QByteArray("KESK_STANDIN_STUDY_REFUSE")
                                  << QByteArray("gmsh is not installed at /usr/bin/gmsh") << false
                                  << QStringList{"missing", "not tested: gmsh stopped the stage first",
                                                 "present, 3.11.2, as here", "present, Blender 3.4.1 (through the Kesk stand-in engine)"}
                                  << all;
    QTest::newRow("gmsh differs") << QByteArray("gmsh-differs") << QByteArray() << QByteArray() << false
                                  << QStringList{"version differs: @gmsh here, @far there", "not tested: gmsh stopped the stage first",
                                                 "present, 3.11.2, as here", "present, Blender 3.4.1 (through the Kesk stand-in engine)"}
                                  << all;
    // Four runs are still made: one that cannot reach the machine does not stop the later ones.
    QTest::newRow("ssh failed") << QByteArray("ssh-failed") << QByteArray() << QByteArray() << false
                                << QStringList(4, "not reached") << all;
    QTest::newRow("no python") << QByteArray("no-python") << QByteArray() << QByteArray() << false
                               << QStringList(4, "not checked: no python3 there") << all;
    // The render needs the cube, so it is not run; the rig needs none.
    QTest::newRow("no cube") << QByteArray("reach") << QByteArray("KESK_STANDIN_BUILD_FAIL") << QByteArray("1")
                             << false
                             << QStringList{"not tested", "not tested", "present, 3.11.2, as here", "not tested"}
                             << QStringList{"cad", "simulate"};
  }
  void StagedTest() {
    QFETCH(QByteArray, server);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, noGmshHere);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, verbs);
    // Set before the page is made and kept to the end, so each run of the test meets the same far
    // machine.
    KeskTest::Env far("KESK_STANDIN_SERVER", server);
    std::unique_ptr<KeskTest::Env> also;
    if (!variable.isEmpty()) also = std::make_unique<KeskTest::Env>(variable.constData(), value);
    MyServerHolds({"compute.host: ssh://me@box", "render.host: ssh://me@box"});
    MyServerPage* page = Made();
    // This machine's versions are those its own gmsh and CalculiX say; the far machine
    // answers in them, but for the gmsh that differs.
    const QString gmshHere = MyServerToolSays("gmsh", {"--version"}, "([0-9]+\\.[0-9]+[.0-9]*)");
    const QString ccxHere = MyServerToolSays("ccx", {"-v"}, "Version ([0-9.]+)");
    // gmsh and CalculiX must be installed where this runs. Without them the test fails here with a
    // clear line and is not skipped.
    QVERIFY(!gmshHere.isEmpty() && !ccxHere.isEmpty());
    // The page found these versions by itself during its first reading; asking the tools
    // separately checks that it read them rightly.
    QCOMPARE(page->here.value("gmsh"), gmshHere);
    QCOMPARE(page->here.value("ccx"), ccxHere);
    // The far version has to differ from the local one. With 4.11.1 here @far becomes 4.8.4; only
    // with 4.8.4 here does it become 4.11.1.
    for (QString& text : shown)
      text.replace("@gmsh", gmshHere).replace("@ccx", ccxHere).replace("@far", gmshHere == "4.8.4" ? "4.11.1" : "4.8.4");
    QCOMPARE(page->here.value("blender").isEmpty(), false);
    // Done after the page has settled, or its own reading would put the version back.
    if (noGmshHere) page->here.remove("gmsh");
    QString why;
    QVERIFY2(page->PressTest(why), qPrintable(why));
    // The path is noted while the folder exists; once the page has settled its scratch pointer is
    // empty and could not be asked.
    const QString folder = page->scratch->path();
    QTRY_VERIFY(page->Settled());
    QCOMPARE(MyServerToolTexts(page), shown);
    const QList<QStringList> runs = MyServerRuns({"cad", "simulate", "render"});
    QStringList ran;
    for (const QStringList& run : runs) ran << run.first();
    QCOMPARE(ran, verbs);
    // Built without --host, so the cube is made on this machine. The file name has no folder, and
    // so counts on the run starting in the scratch folder.
    QCOMPARE(runs.first(), (QStringList{"cad", "build", "servertest-part.json", "--json"}));
    if (verbs.size() == 4) {
      // Study and render name the saved host in their arguments, so that they run there and not
      // here.
      QCOMPARE(runs.at(1), (QStringList{"cad", "stress", "servertest.stress.json", "--host", "ssh://me@box", "--json"}));
      QCOMPARE(runs.at(3), (QStringList{"render", "servertest.renderspec.json", "--host", "ssh://me@box", "--json"}));
    }
    // Both the folder on disk and the pointer to it must be gone, also in the rows that fail.
    QVERIFY(!QDir(folder).exists());
    QVERIFY(!page->scratch);
    // A tool that matches keeps its note hidden, and its text is drawn in c0c0c0.
    if (server == "reach" && variable.isEmpty()) {
      QCOMPARE(page->toolNotes.value("gmsh")->isHidden(), true);
      QCOMPARE(page->toolLabels.value("gmsh")->styleSheet().contains("c0c0c0"), true);
    }
    // The reason the cube could not be built is given to the three tools that needed it. Python is
    // not among them, as its rig does without the cube.
    if (variable == "KESK_STANDIN_BUILD_FAIL") {
      const QString said =
          "the test cube could not be built on this machine: the stand-in was told to fail this build of servertest";
      for (const char* tool : {"gmsh", "ccx", "blender"}) QCOMPARE(page->verdicts.value(tool).said, said);
      QCOMPARE(page->toolNotes.value("blender")->text(), said);
    }
    if (server == "ccx-missing" && !noGmshHere) {
      // The advice comes first and the engine's words after it, on a line of their own.
      QCOMPARE(page->toolNotes.value("ccx")->text(),
               "Fix: install CalculiX " + ccxHere + " there, or run the setup, and name it in the CalculiX there row\n"
               "ccx is not installed at /usr/bin/ccx");
      QVERIFY(!page->toolNotes.value("ccx")->isHidden());
      QVERIFY(page->toolNotes.value("ccx")->minimumHeight() >= 300);
      QVERIFY(page->WhatItSays().contains("\nCalculiX  missing  fix  install CalculiX " + ccxHere + " there, or run the setup, "
                                          "and name it in the CalculiX there row  said  ccx is not installed at "
                                          "/usr/bin/ccx\n"));
    }
    // The refusal here comes from having no version to compare and not from the engine, so there
    // are no words of the engine's to keep.
    if (noGmshHere) QCOMPARE(page->verdicts.value("gmsh").said, QString());
  }

  // The four spec files, each one line of compact JSON with its members in order.
  void TestFiles() {
    // Reads the files while the test is still running, as their folder is removed when it ends.
    // They must be written by the time PressTest returns, since nothing is waited for in between.
    KeskTest::Env far("KESK_STANDIN_SERVER", "reach");
    MyServerHolds({"compute.host: ssh://me@box"});
    MyServerPage* page = Made();
    QString why;
    QVERIFY2(page->PressTest(why), qPrintable(why));
    const QDir folder(page->scratch->path());
    // Compared byte for byte, so the order of members and the form of each number count too: 0.05
    // may not become 5e-2. The stress study holds the cube at height 0 and presses down with 100 N
    // at height 20, the length of its side.
    const QList<QPair<QString, QByteArray>> files{
        {"servertest-part.json", R"({"name":"servertest","solid":{"kind":"box","sizeMm":[20,20,20]}})"},
        {"servertest.stress.json",
         R"({"name":"servertest","of":"servertest.step","material":{"name":"steel","youngsModulusMPa":210000,)"
         R"("poissonsRatio":0.3,"densityKgM3":7850},"restraint":{"atMm":[0,0,0],"normal":[0,0,1]},)"
         R"("load":{"atMm":[0,0,20],"normal":[0,0,1],"forceN":[0,0,-100]},"meshSizeMm":10})"},
        {"servertest.rig.json",
         R"({"rig":{"name":"servertest","base":"block","parts":[{"name":"block","boxMm":[20,20,20],)"
         R"("posMm":[0,0,100],"densityKgM3":7850}],"joints":[]},"seconds":0.05,"timestepMs":1,"seed":0})"},
        {"servertest.renderspec.json",
         R"({"name":"server-test","of":"servertest.stl","resolution":[64,64],"samples":1,"device":"cpu"})"}};
    for (const auto& file : files) {
      QFile read(folder.filePath(file.first));
      // An absent file is named in the output, so it can be told from one with the wrong content.
      QVERIFY2(read.open(QIODevice::ReadOnly), qPrintable(file.first));
      QCOMPARE(read.readAll(), file.second);
    }
    // Waits for the runs to end, so that cleanup does not remove the page in the middle of them.
    QTRY_VERIFY(page->Settled());
  }

  // The Preferences window's Network page is this page; Routing Details... opens the models section.
  void InThePreferencesWindow() {
    PreferencesWindow preferences(nullptr);
    // The page is asked for by name before it is looked up, so the lookup does not depend on which
    // page the window opens with.
    QVERIFY(preferences.ShowPage("network"));
    auto* page = preferences.findChild<MyServerPage*>();
    QVERIFY(page);
    // A scroll area puts its content inside a viewport widget, which is why the area is the page's
    // grandparent and not its parent.
    QVERIFY(page->parentWidget()->parentWidget()->inherits("QScrollArea"));
    // The page reads the engine's settings here as well, so the test lets that finish before it
    // clicks.
    QTRY_VERIFY(page->Settled());
    QPushButton* models = nullptr;
    for (QPushButton* button : page->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == "preferences.server.models") models = button;
    QVERIFY(models);
    // The button itself reads Routing Details..., so the name of its row is kept in a property,
    // which is what is checked here.
    QCOMPARE(models->property("prefLabel").toString(), "AI models there");
    models->click();
    QWidget* settings = nullptr;
    // The click opens a separate window that nobody hands back, so it is looked for among the
    // visible top-level windows by the settings tree inside it.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->findChild<SettingsTree*>()) settings = top;
    QVERIFY(settings);
    // Opening the window is not enough; the tree must already stand on the models section.
    QCOMPARE(settings->findChild<SettingsTree*>()->currentId, "models");
    // Closed by hand, because cleanup only removes the window made by Made(), which this test does
    // not use.
    settings->close();
  }
};

// Because the class with Q_OBJECT is defined in this .cpp file, its moc output is included at the
// very end, after the full definition.
KESK_TEST(MyServerPageTest)
#include "MyServerPageTest.moc"

#include "KeskTest.h"

#include "assist/MacroRecorder.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "window/MainWindow.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

namespace {

// The lines of a macro file as written, without their line feeds; every line must end
// with one.
QStringList MacroFileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<unreadable>")};
  const QByteArray all = file.readAll();
  if (!all.isEmpty() && !all.endsWith('\n')) return {QStringLiteral("<no last line feed>")};
  QStringList lines = QString::fromUtf8(all).split(u'\n');
  lines.removeLast();
  return lines;
}

// A project folder named "plate" inside dir.
QString MacroProject(const QTemporaryDir& dir) {
  QDir(dir.path()).mkpath("plate");
  return dir.filePath("plate");
}

bool MacroWrite(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// While it lives, no file of this process grows past the given size, as on a full disk:
// a write beyond it fails ("File too large") instead of ending the process.
struct MacroDiskFull {
  rlimit was{};
  void (*signalWas)(int) = nullptr;
  explicit MacroDiskFull(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &was);
    signalWas = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~MacroDiskFull() {
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, signalWas);
  }
  MacroDiskFull(const MacroDiskFull&) = delete;
  MacroDiskFull& operator=(const MacroDiskFull&) = delete;
};

}  // namespace

class MacroRecorderTest : public QObject {
  Q_OBJECT

 private slots:
  // A recording: the note line, then one compact line per act, each on disk as it is
  // recorded; the steps counted and announced.
  void RecordsStepLines() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    MacroRecorder recorder(nullptr, nullptr, nullptr);
    QSignalSpy changed(&recorder, &MacroRecorder::Changed);
    QString why;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY2(recorder.Start(project, "Bolt_2-a", why), qPrintable(why));
    const QString path = project + "/macros/Bolt_2-a.macro.jsonl";
    QCOMPARE(recorder.Path(), path);
    QVERIFY(recorder.Recording());
    QCOMPARE(recorder.Steps(), 0);

    recorder.Note({{"op", "press"}, {"id", "viewport.dimension"}, {"text", "12 mm"}});
    QCOMPARE(recorder.Steps(), 1);
    // What a handler drives in the same turn of the event loop is no step of its own.
    recorder.Note({{"op", "press"}, {"id", "sketch-panel.length"}});
    QCOMPARE(recorder.Steps(), 1);
    QTest::qWait(0);
    // A chosen file is kept although it carries no id.
    recorder.Note({{"op", "file"}, {"path", "/tmp/a b.dxf"}});
    QCOMPARE(recorder.Steps(), 2);
    QTest::qWait(0);
    // An object without "op" is written but is no step.
    recorder.Note({{"id", "properties.rows"}, {"comment", "x"}});
    QCOMPARE(recorder.Steps(), 2);
    // Every line is on disk as soon as it is recorded: a window that ends now, without
    // a stop, leaves them all.
    const QStringList sofar = MacroFileLines(path);
    QCOMPARE(sofar.size(), 4);
    QCOMPARE(sofar.mid(1), (QStringList{"{\"id\":\"viewport.dimension\",\"op\":\"press\",\"text\":\"12 mm\"}",
                                        "{\"op\":\"file\",\"path\":\"/tmp/a b.dxf\"}",
                                        "{\"comment\":\"x\",\"id\":\"properties.rows\"}"}));

    QCOMPARE(recorder.Stop(), path);
    QVERIFY(!recorder.Recording());
    QCOMPARE(recorder.Stop(), QString());
    const QStringList lines = MacroFileLines(path);
    QCOMPARE(lines.size(), 4);
    const QRegularExpression note(
        "^\\{\"note\":\"macro Bolt_2-a, recorded in plate on (\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d) by "
        "hand in the window\"\\}$");
    const QRegularExpressionMatch noted = note.match(lines[0]);
    QVERIFY2(noted.hasMatch(), qPrintable(lines[0]));
    const QDateTime when = QDateTime::fromString(noted.captured(1), Qt::ISODate);
    QVERIFY(when >= before && when <= QDateTime::currentDateTime());
    QCOMPARE(lines[1], QStringLiteral("{\"id\":\"viewport.dimension\",\"op\":\"press\",\"text\":\"12 mm\"}"));
    QCOMPARE(lines[2], QStringLiteral("{\"op\":\"file\",\"path\":\"/tmp/a b.dxf\"}"));
    QCOMPARE(lines[3], QStringLiteral("{\"comment\":\"x\",\"id\":\"properties.rows\"}"));
    // Start (the note and the start itself), three lines, the stop.
    QCOMPARE(changed.count(), 6);
  }

  // What never becomes a line: acts while idle or after the stop, and the acts of the
  // recording's own controls.
  void LeavesOut_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a control") << "sketch.finish.save" << true;
    QTest::newRow("no id") << "" << false;
    QTest::newRow("the Macro button") << "status.record" << false;
    QTest::newRow("beside the Macro button") << "status.recording" << false;
    QTest::newRow("the Macros page") << "macros.rows" << false;
    QTest::newRow("case counts") << "Macros.rows" << true;
    QTest::newRow("macros without the dot") << "macrosx" << true;
  }
  void LeavesOut() {
    QFETCH(QString, id);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    MacroRecorder recorder(nullptr, nullptr, nullptr);
    recorder.Note({{"op", "press"}, {"id", "before"}});
    QString why;
    QVERIFY(recorder.Start(project, "m", why));
    recorder.Note({{"op", "press"}, {"id", id}});
    QCOMPARE(recorder.Steps(), kept ? 1 : 0);
    QTest::qWait(0);
    recorder.Note({{"op", "press"}, {"id", "next"}});
    const QString path = recorder.Stop();
    recorder.Note({{"op", "press"}, {"id", "after"}});
    QStringList expected{MacroFileLines(path).value(0)};
    if (kept) expected << QStringLiteral("{\"id\":\"%1\",\"op\":\"press\"}").arg(id);
    expected << "{\"id\":\"next\",\"op\":\"press\"}";
    QCOMPARE(MacroFileLines(path), expected);
  }

  void StartRefusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    const QString sentence = "Macro name %1 not valid. Use up to 64 letters, digits, dashes or underscores.";
    QTest::newRow("65 characters") << QString(65, 'a') << sentence.arg(QString(65, 'a'));
    QTest::newRow("a dash first") << "-run" << sentence.arg("-run");
    QTest::newRow("an underscore first") << "_run" << sentence.arg("_run");
    QTest::newRow("a space") << "my run" << sentence.arg("my run");
    QTest::newRow("a dot") << "run.1" << sentence.arg("run.1");
    QTest::newRow("not ASCII") << QString::fromUtf8("r\u00e9gle")
                               << sentence.arg(QString::fromUtf8("r\u00e9gle"));
    QTest::newRow("empty") << "" << sentence.arg("Empty name");
    QTest::newRow("64 characters") << QString(64, 'a') << QString();
  }
  void StartRefusals() {
    QFETCH(QString, name);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    MacroRecorder recorder(nullptr, nullptr, nullptr);
    QSignalSpy changed(&recorder, &MacroRecorder::Changed);
    QString said;
    QCOMPARE(recorder.Start(project, name, said), why.isEmpty());
    QCOMPARE(said, why);
    QCOMPARE(recorder.Recording(), why.isEmpty());
    if (why.isEmpty()) return;
    QCOMPARE(changed.count(), 0);
    QVERIFY(QDir(MacrosFolder(project)).entryList(QDir::Files).isEmpty());
  }

  void StartRefusedWhileRecordingOrWithoutAProject() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    MacroRecorder recorder(nullptr, nullptr, nullptr);
    QString why;
    QVERIFY(!recorder.Start(QString(), "m", why));
    QCOMPARE(why, QStringLiteral("Open a project first. Macros are saved in it."));
    QVERIFY(!QFileInfo::exists(MacrosFolder(project)));
    QVERIFY(recorder.Start(project, "first", why));
    QVERIFY(!recorder.Start(project, "second", why));
    QCOMPARE(why, QStringLiteral("Macro first.macro.jsonl is recording. Stop it first."));
    QCOMPARE(recorder.Path(), project + "/macros/first.macro.jsonl");
    QVERIFY(!QFileInfo::exists(project + "/macros/second.macro.jsonl"));
  }

  // A file that will not open is refused with its path and the system's reason.
  void StartRefusedWhenTheFileWillNotOpen() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    const QString target = project + "/macros/m.macro.jsonl";
    QVERIFY(QDir().mkpath(target));  // a folder where the file would go
    MacroRecorder recorder(nullptr, nullptr, nullptr);
    QString why;
    QVERIFY(!recorder.Start(project, "m", why));
    QVERIFY2(why.startsWith(target + " would not open for writing: ") && why.size() > target.size() + 31,
             qPrintable(why));
    QVERIFY(!recorder.Recording());
    recorder.Note({{"op", "press"}, {"id", "x"}});
    QCOMPARE(recorder.Steps(), 0);
  }

  // A name already recorded is recorded afresh into a file beside the earlier one, which
  // stays whole until the new one stops and takes its place; every new line is on disk
  // as it is recorded; a file an unfinished recording left there is not written over;
  // the recorder going away saves its file.
  void SameNameReplacesAndDestructionCloses() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    const QString path = project + "/macros/m.macro.jsonl";
    QString why;
    {
      MacroRecorder recorder(nullptr, nullptr, nullptr);
      QVERIFY(recorder.Start(project, "m", why));
      recorder.Note({{"op", "press"}, {"id", "one"}});
      recorder.Stop();
      QVERIFY(MacroWrite(path + ".recording", "{\"note\":\"left by a crash\"}\n"));
      QVERIFY(recorder.Start(project, "m", why));
      QTest::qWait(0);
      recorder.Note({{"op", "press"}, {"id", "two"}});
      QCOMPARE(MacroFileLines(path).value(1), QStringLiteral("{\"id\":\"one\",\"op\":\"press\"}"));
      QCOMPARE(MacroFileLines(path + ".recording-2").value(1), QStringLiteral("{\"id\":\"two\",\"op\":\"press\"}"));
      QCOMPARE(MacroFileLines(path + ".recording"), QStringList{"{\"note\":\"left by a crash\"}"});
    }
    const QStringList lines = MacroFileLines(path);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1], QStringLiteral("{\"id\":\"two\",\"op\":\"press\"}"));
    QVERIFY(!QFileInfo::exists(path + ".recording-2"));
    QCOMPARE(MacroFileLines(path + ".recording"), QStringList{"{\"note\":\"left by a crash\"}"});
  }

  // A line the disk refuses stops the recording and says why; nothing of it is kept, the
  // earlier macro of its name stays as it was, and the steps are those written before.
  void AFullDiskStopsTheRecording() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    QVERIFY(QDir().mkpath(MacrosFolder(project)));
    const QString path = project + "/macros/m.macro.jsonl";
    const QByteArray earlier = "{\"note\":\"earlier\"}\n{\"id\":\"old\",\"op\":\"press\"}\n";
    QVERIFY(MacroWrite(path, earlier));
    MacroRecorder recorder(nullptr, nullptr, nullptr);
    QSignalSpy failed(&recorder, &MacroRecorder::Failed);
    QString why;
    QVERIFY2(recorder.Start(project, "m", why), qPrintable(why));
    recorder.Note({{"op", "press"}, {"id", "first"}});
    QTest::qWait(0);
    {
      const MacroDiskFull full(200);
      recorder.Note({{"op", "press"}, {"id", QString(120, 'x')}});
    }
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toString(),
             QStringLiteral("Recording m.macro.jsonl stopped: the file could not be written (File too large), so "
                            "nothing of it was kept and the earlier m.macro.jsonl is as it was"));
    QVERIFY(!recorder.Recording());
    QCOMPARE(recorder.Steps(), 1);
    QCOMPARE(recorder.Stop(), QString());
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), earlier);
    QCOMPARE(QDir(MacrosFolder(project)).entryList(QDir::Files), QStringList{"m.macro.jsonl"});

    // A note line the disk refuses refuses the start itself.
    {
      const MacroDiskFull full(20);
      QVERIFY(!recorder.Start(project, "fresh", why));
    }
    QCOMPARE(why, QStringLiteral("%1 could not be written: File too large").arg(project + "/macros/fresh.macro.jsonl"));
    QVERIFY(!recorder.Recording());
    QVERIFY(!QFileInfo::exists(project + "/macros/fresh.macro.jsonl"));
  }

  // Stopping keeps what was typed into a shown field and not yet left; a field hidden
  // since is not written.
  void StopKeepsWhatWasTypedAndNotLeft() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    QWidget window;
    auto* width = new QLineEdit(QStringLiteral("10"), &window);
    HandId(width, "test.width");
    auto* depth = new QLineEdit(&window);
    HandId(depth, "test.depth");
    (new QVBoxLayout(&window))->addWidget(width);
    window.layout()->addWidget(depth);
    window.show();
    ModelHand hand(&window);
    MacroRecorder recorder(&window, &hand, nullptr);
    QString why;
    QVERIFY2(recorder.Start(project, "typed", why), qPrintable(why));
    width->selectAll();
    QTest::keyClicks(width, "12.5");
    QTest::keyClicks(depth, "4");
    depth->hide();
    const QString path = recorder.Stop();
    QCOMPARE(MacroFileLines(path).mid(1), QStringList{"{\"id\":\"test.width\",\"op\":\"type\",\"text\":\"12.5\"}"});
  }

  // A field the hand typed into is written before the hand's next act takes effect,
  // as a person's click that takes the focus would have it: a form whose OK hides its
  // field still records the value typed.
  void TheHandsTypingComesBeforeItsNextAct() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    QWidget window;
    auto* size = new QLineEdit(QStringLiteral("80, 40, 8"), &window);
    HandId(size, "feature.box.size");
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    HandId(ok, "feature.apply");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(size);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, size, &QWidget::hide);
    window.show();
    ModelHand hand(&window);
    MacroRecorder recorder(&window, &hand, nullptr);
    QString why;
    QVERIFY2(recorder.Start(project, "form", why), qPrintable(why));
    const QString peer = QStringLiteral("socket peer 1");
    QVERIFY(hand.AnswerAs(peer, {{"op", "type"}, {"id", "feature.box.size"}, {"text", "60, 30, 12"}}).value("ok").toBool());
    QCoreApplication::processEvents();
    QVERIFY(hand.AnswerAs(peer, {{"op", "press"}, {"id", "feature.apply"}}).value("ok").toBool());
    const QString path = recorder.Stop();
    QCOMPARE(MacroFileLines(path).mid(1),
             (QStringList{"{\"id\":\"feature.box.size\",\"op\":\"type\",\"text\":\"60, 30, 12\"}",
                          "{\"id\":\"feature.apply\",\"op\":\"press\"}"}));
  }

  // What the hand names on the way is heard too: a menu entry and a dialog's button that
  // the window left unnamed. A menu that fills itself afresh each time it is looked at
  // is no reason for the recorder to look again.
  void HearsWhatTheHandNamesOnTheWay() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    QMainWindow window;
    QMenu* part = window.menuBar()->addMenu(QStringLiteral("&Part"));
    part->addAction(QStringLiteral("E&xtrude..."));
    QMenu* recent = window.menuBar()->addMenu(QStringLiteral("Recent"));
    int filled = 0;
    connect(recent, &QMenu::aboutToShow, recent, [recent, &filled] {
      ++filled;
      recent->clear();
      recent->addAction(QStringLiteral("plate.keskproj.json"));
    });
    window.setCentralWidget(new QWidget);
    window.show();
    ModelHand hand(&window);
    MacroRecorder recorder(&window, &hand, nullptr);
    QString why;
    QVERIFY2(recorder.Start(project, "named", why), qPrintable(why));
    auto* dialog = new QDialog(&window);
    dialog->setWindowTitle(QStringLiteral("Fillet"));
    auto* apply = new QPushButton(QStringLiteral("Apply"), dialog);
    dialog->show();
    QTRY_VERIFY(recorder.Heard(apply));
    const int settled = filled;
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    QCOMPARE(filled, settled);

    part->actions().first()->trigger();
    QCoreApplication::processEvents();
    apply->click();
    const QString path = recorder.Stop();
    QCOMPARE(MacroFileLines(path).mid(1), (QStringList{"{\"id\":\"part.extrude\",\"op\":\"press\"}",
                                                      "{\"id\":\"dialog.apply\",\"op\":\"press\"}"}));
  }

  // The window makes one recorder; a person's edit of a Properties value is a step,
  // a value the window writes itself is not.
  void WindowRecordsPropertiesEdits() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    MainWindow w;
    QVERIFY(w.macroRecorder);
    QCOMPARE(w.findChildren<MacroRecorder*>().size(), 1);
    QString why;
    QVERIFY(w.macroRecorder->Start(project, "props", why));
    auto* row = new QTreeWidgetItem(w.details, QStringList{"Thickness", "3 mm"});
    w.fillingDetails = true;
    row->setText(1, "4 mm");
    w.fillingDetails = false;
    row->setText(1, "5 mm");
    const QString path = w.macroRecorder->Stop();
    QCOMPARE(
        MacroFileLines(path).mid(1),
        QStringList{"{\"id\":\"properties.rows\",\"op\":\"type\",\"row\":\"Thickness\",\"text\":\"5 mm\"}"});
  }

  // The controls of the window are heard by their hand ids: a press, Return in a field
  // (one press line with the text, no type line), a field typed into and left for a
  // button that takes no focus (its type line first), a new control shown later; the
  // Macros page's controls and the acts the hand carries out for the player write
  // nothing, while an outside peer's acts are recorded like a person's.
  void HearsTheWindowsControls() {
    QTemporaryDir dir;
    const QString project = MacroProject(dir);
    QWidget window;
    auto* poke = new QPushButton("Poke", &window);
    HandId(poke, "test.poke");
    auto* width = new QLineEdit(&window);
    HandId(width, "test.width");
    auto* name = new QLineEdit(&window);
    HandId(name, "test.name");
    auto* pageDoor = new QPushButton("Play", &window);
    HandId(pageDoor, "macros.play");
    window.show();
    ModelHand hand(&window);
    MacroRecorder recorder(&window, &hand, nullptr);
    QString why;
    QVERIFY2(recorder.Start(project, "heard", why), qPrintable(why));
    const auto nextTurn = [] { QCoreApplication::processEvents(); };

    pageDoor->click();
    nextTurn();
    QTest::keyClicks(width, "12");
    poke->click();  // the field's line comes first, in the same turn
    nextTurn();
    name->setText("bolt");
    emit name->returnPressed();
    nextTurn();
    emit name->editingFinished();  // the value is the one just pressed
    nextTurn();
    QCOMPARE(hand.AnswerAs("macro", {{"op", "press"}, {"id", "test.poke"}}).value("ok").toBool(), true);
    nextTurn();
    QCOMPARE(hand.AnswerAs("socket peer 1", {{"op", "press"}, {"id", "test.poke"}}).value("ok").toBool(), true);
    nextTurn();
    auto* later = new QPushButton("Later", &window);
    HandId(later, "test.later");
    later->show();
    QVERIFY(!recorder.Heard(later));
    // Heard on a later turn, once the show has been seen.
    QTRY_VERIFY(recorder.Heard(later));
    later->click();
    // A key typed into a password field is the person's to type again.
    auto* key = new QLineEdit(&window);
    key->setEchoMode(QLineEdit::Password);
    HandId(key, "test.key");
    key->show();
    QTRY_VERIFY(recorder.Heard(key));
    QTest::keyClicks(key, "s3cret");
    emit key->returnPressed();
    emit key->editingFinished();
    nextTurn();
    const QString path = recorder.Stop();
    QCOMPARE(MacroFileLines(path).mid(1),
             (QStringList{"{\"id\":\"test.width\",\"op\":\"type\",\"text\":\"12\"}",
                          "{\"id\":\"test.poke\",\"op\":\"press\"}",
                          "{\"id\":\"test.name\",\"op\":\"press\",\"text\":\"bolt\"}",
                          "{\"id\":\"test.poke\",\"op\":\"press\"}",
                          "{\"id\":\"test.later\",\"op\":\"press\"}"}));
  }
};

KESK_TEST(MacroRecorderTest)
#include "MacroRecorderTest.moc"

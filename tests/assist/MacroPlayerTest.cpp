#include "KeskTest.h"

#include "projectfiles/MacroFile.h"
#include "assist/MacroPlayer.h"
#include "assist/MacroRecorder.h"
#include "common/HandId.h"
#include "common/ModelHand.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Writes text as the file name inside dir and returns its path.
QString MacroPlayerFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(text);
  return file.fileName();
}

// A window of one button and one field, each with its hand id, and the hand over it.
struct MacroPlayerWindow {
  QWidget window;
  QPushButton* poke = new QPushButton(QStringLiteral("Poke"), &window);
  QLineEdit* width = new QLineEdit(&window);
  ModelHand* hand = new ModelHand(&window);
  int pokes = 0;
  MacroPlayerWindow() {
    HandId(poke, QStringLiteral("test.poke"));
    HandId(width, QStringLiteral("test.width"));
    QObject::connect(poke, &QPushButton::clicked, [this] { ++pokes; });
    // The hand acts only on what a person could see.
    window.show();
  }
};

}  // namespace

class MacroPlayerTest : public QObject {
  Q_OBJECT

 private slots:
  // A file is read whole before anything is played: a bad line anywhere refuses it
  // all, with line numbers that count blank and comment lines.
  void RefusesFilesItCannotPlay_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("why");
    QTest::newRow("only a note") << QByteArray("{\"note\":\"macro m\"}\n") << "m.macro.jsonl holds no request to play";
    QTest::newRow("third line not an object")
        << QByteArray("{\"op\":\"press\",\"id\":\"test.poke\"}\n# a comment\n[1,2]\n")
        << "Macro m.macro.jsonl line 3 is not valid (no error occurred). Nothing played.";
    QTest::newRow("broken JSON after a blank line")
        << QByteArray("\n{\"op\":\"press\",\"id\":\"test.poke\"}\n\n{\"op\":\n")
        << "Macro m.macro.jsonl line 4 is not valid (unterminated object). Nothing played.";
  }
  void RefusesFilesItCannotPlay() {
    QFETCH(QByteArray, text);
    QFETCH(QString, why);
    QTemporaryDir dir;
    MacroPlayerWindow w;
    MacroPlayer player(w.hand, {}, nullptr);
    QSignalSpy changed(&player, &MacroPlayer::Changed);
    QString said;
    QVERIFY(!player.Play(MacroPlayerFile(dir, "m.macro.jsonl", text), said));
    QCOMPARE(said, why);
    QVERIFY(!player.Playing());
    QCOMPARE(changed.count(), 0);
  }

  void RefusesWithoutAHandOrAFile() {
    QTemporaryDir dir;
    MacroPlayer handless(nullptr, {}, nullptr);
    QString why;
    QVERIFY(!handless.Play(dir.filePath("x.macro.jsonl"), why));
    QCOMPARE(why, QStringLiteral("this window has no hand to play a macro through"));
    MacroPlayerWindow w;
    MacroPlayer player(w.hand, {}, nullptr);
    QVERIFY(!player.Play(dir.filePath("x.macro.jsonl"), why));
    QCOMPARE(why, QStringLiteral("%1 could not be read: No such file or directory").arg(dir.filePath("x.macro.jsonl")));
  }

  // Only a regular file of at most 16 MiB is read: a FIFO in the macros folder neither
  // hangs the player nor the listing, and an oversize file lists empty.
  void ReadsOnlyARegularFileOfBoundedSize_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << "fifo" << "it is not a regular file";
    QTest::newRow("one byte over the cap") << "large"
                                           << "it holds 16777217 bytes and no more than 16777216 are read";
  }
  void ReadsOnlyARegularFileOfBoundedSize() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath("macros");
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("odd.macro.jsonl");
    if (kind == QLatin1String("fifo")) {
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("{\"op\":\"press\",\"id\":\"test.poke\"}\n");
      QVERIFY(file.resize(MacroFile::kMaxBytes + 1));
    }
    MacroPlayerWindow w;
    MacroPlayer player(w.hand, {}, nullptr);
    QString why;
    QVERIFY(!player.Play(path, why));
    QCOMPARE(why, QStringLiteral("%1 could not be read: %2").arg(path, reason));
    QVERIFY(!player.Playing());
    const QList<MacroListed> listed = ListMacros(dir.path(), why);
    QCOMPARE(listed.size(), kind == QLatin1String("fifo") ? 0 : 1);
    for (const MacroListed& macro : listed) QCOMPARE(macro.steps, 0);
  }

  // Steps keep the gap from the end of the one before, and a negative pause is none:
  // the next step goes on at once.
  void StepsKeepTheirGapAndANegativeWaitGoesOnAtOnce() {
    QTemporaryDir dir;
    MacroPlayerWindow w;
    MacroPlayer player(w.hand, {}, nullptr);
    player.SetGapMs(40);
    QElapsedTimer clock;
    QList<qint64> pokedAt;
    QObject::connect(w.poke, &QPushButton::clicked, [&] { pokedAt << clock.elapsed(); });
    QSignalSpy finished(&player, &MacroPlayer::Finished);
    const QString path = MacroPlayerFile(dir, "gaps.macro.jsonl",
                                         "{\"op\":\"press\",\"id\":\"test.poke\"}\n"
                                         "{\"wait\":-600000}\n"
                                         "{\"op\":\"press\",\"id\":\"test.poke\"}\n"
                                         "{\"op\":\"press\",\"id\":\"test.poke\"}\n");
    QString why;
    clock.start();
    QVERIFY2(player.Play(path, why), qPrintable(why));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(pokedAt.size(), 3);
    QVERIFY2(pokedAt[0] >= 40, qPrintable(QString::number(pokedAt[0])));
    for (int i = 1; i < pokedAt.size(); ++i)
      QVERIFY2(pokedAt[i] - pokedAt[i - 1] >= 40, qPrintable(QString::number(pokedAt[i] - pokedAt[i - 1])));
  }

  // A step that opens a file chooser leaves it to the steps after it: the macro's
  // "file" step fills it from inside the project, and the run goes on after it.
  void PlaysTheStepsThatFillADialogAStepOpened() {
    QTemporaryDir dir;
    const QString part = MacroPlayerFile(dir, "part.stl", "solid part\nendsolid part\n");
    MacroPlayerWindow w;
    w.hand->projectFolder = [&dir] { return dir.path(); };
    auto* open = new QPushButton(QStringLiteral("Open"), &w.window);
    HandId(open, QStringLiteral("test.open"));
    open->show();
    QString opened = QStringLiteral("(not yet)");
    QWidget* window = &w.window;
    const QString folder = dir.path();
    QObject::connect(open, &QPushButton::clicked, window, [&opened, window, folder] {
      opened = QFileDialog::getOpenFileName(window, QStringLiteral("Open Part"), folder);
    });
    MacroPlayer player(w.hand, {}, nullptr);
    player.SetGapMs(0);
    QSignalSpy finished(&player, &MacroPlayer::Finished);
    const QString path = MacroPlayerFile(dir, "open.macro.jsonl",
                                         "{\"op\":\"press\",\"id\":\"test.open\"}\n" +
                                             QStringLiteral("{\"op\":\"file\",\"path\":\"%1\"}\n").arg(part).toUtf8() +
                                             "{\"op\":\"press\",\"id\":\"test.poke\"}\n");
    QString why;
    QVERIFY2(player.Play(path, why), qPrintable(why));
    QVERIFY(finished.wait(10000));
    if (auto* left = qobject_cast<QFileDialog*>(ModelHand::OpenDialog())) left->reject();
    QCOMPARE(finished.first().at(1).toString().section(QLatin1Char(','), 0, 0),
             QStringLiteral("open.macro.jsonl played"));
    QCOMPARE(opened, part);
    QCOMPARE(w.pokes, 1);
  }

  // A macro that would save over a file of the project stops there with the hand's
  // sentence, the file as it was and the chooser closed; the steps after it are not
  // taken.
  void StopsWhereASaveWouldReplaceAFile() {
    QTemporaryDir dir;
    const QString report = MacroPlayerFile(dir, "report.pdf", "kept");
    MacroPlayerWindow w;
    w.hand->projectFolder = [&dir] { return dir.path(); };
    auto* save = new QPushButton(QStringLiteral("Save"), &w.window);
    HandId(save, QStringLiteral("test.save"));
    save->show();
    QString saved = QStringLiteral("(not yet)");
    QWidget* window = &w.window;
    const QString folder = dir.path();
    QObject::connect(save, &QPushButton::clicked, window, [&saved, window, folder] {
      saved = QFileDialog::getSaveFileName(window, QStringLiteral("Export Report"), folder);
    });
    MacroPlayer player(w.hand, {}, nullptr);
    player.SetGapMs(0);
    QSignalSpy finished(&player, &MacroPlayer::Finished);
    const QString path = MacroPlayerFile(dir, "save.macro.jsonl",
                                         "{\"op\":\"press\",\"id\":\"test.save\"}\n" +
                                             QStringLiteral("{\"op\":\"file\",\"path\":\"%1\"}\n").arg(report).toUtf8() +
                                             "{\"op\":\"press\",\"id\":\"test.poke\"}\n");
    QString why;
    QVERIFY2(player.Play(path, why), qPrintable(why));
    QVERIFY(finished.wait(10000));
    const bool left = ModelHand::OpenDialog() != nullptr;
    if (auto* chooser = qobject_cast<QFileDialog*>(ModelHand::OpenDialog())) chooser->reject();
    QVERIFY(!left);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(finished.first().at(1).toString(),
             QStringLiteral("save.macro.jsonl stopped at step 2 of 3: line 2, file : %1 exists and was not replaced: "
                            "the hand never saves over a file, so the Export Report chooser was closed without saving")
                 .arg(report));
    QTRY_COMPARE(saved, QString());
    QCOMPARE(w.pokes, 0);
    QFile kept(report);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
  }

  // Steps go to the hand in order, the first no sooner than 150 ms after the start, a
  // pause counts as a step, and the run ends finished with its sentence.
  void PlaysEveryStepThroughTheHand() {
    QTemporaryDir dir;
    MacroPlayerWindow w;
    MacroPlayer player(w.hand, {}, nullptr);
    QSignalSpy finished(&player, &MacroPlayer::Finished);
    QElapsedTimer clock;
    qint64 firstPokeMs = -1;
    QObject::connect(w.poke, &QPushButton::clicked, [&] {
      if (firstPokeMs < 0) firstPokeMs = clock.elapsed();
    });
    const QString path = MacroPlayerFile(dir, "plate.macro.jsonl",
                                         "{\"note\":\"macro plate\"}\n"
                                         "{\"op\":\"press\",\"id\":\"test.poke\"}\n"
                                         "{\"wait\":20}\n"
                                         "{\"op\":\"type\",\"id\":\"test.width\",\"text\":\"12.5\"}\n"
                                         "{\"op\":\"press\",\"id\":\"test.poke\"}\n");
    QString why;
    clock.start();
    QVERIFY2(player.Play(path, why), qPrintable(why));
    QCOMPARE(player.Said(), QStringLiteral("playing plate.macro.jsonl: step 0 of 4"));
    QVERIFY(player.Playing());
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QVERIFY(QRegularExpression("^plate\\.macro\\.jsonl played, 4 steps in \\d+ ms$")
                .match(finished.first().at(1).toString())
                .hasMatch());
    QCOMPARE(player.Said(), finished.first().at(1).toString());
    QCOMPARE(w.pokes, 2);
    QCOMPARE(w.width->text(), QStringLiteral("12.5"));
    QVERIFY2(firstPokeMs >= 150, qPrintable(QString::number(firstPokeMs)));
    QVERIFY(!player.Playing());
  }

  // The first refused step ends the run; the steps before it stay done, and the
  // sentence names the step, the line, the op, the id and the hand's refusal.
  void StopsAtTheFirstRefusedStep() {
    QTemporaryDir dir;
    MacroPlayerWindow w;
    MacroPlayer player(w.hand, {}, nullptr);
    QSignalSpy finished(&player, &MacroPlayer::Finished);
    const QString path = MacroPlayerFile(dir, "five.macro.jsonl",
                                         "{\"note\":\"macro five\"}\n"
                                         "{\"op\":\"press\",\"id\":\"test.poke\"}\n"
                                         "# gone\n"
                                         "{\"op\":\"press\",\"id\":\"test.gone\"}\n"
                                         "{\"op\":\"press\",\"id\":\"test.poke\"}\n"
                                         "{\"op\":\"press\",\"id\":\"test.poke\"}\n"
                                         "{\"op\":\"press\",\"id\":\"test.poke\"}\n");
    QString why;
    QVERIFY2(player.Play(path, why), qPrintable(why));
    // A second play while one runs is refused with the step reached.
    QVERIFY(!player.Play(path, why));
    QCOMPARE(why, QStringLiteral("five.macro.jsonl is playing, at step 0 of 5"));
    QVERIFY(finished.wait(10000));
    const QString said = QStringLiteral(
        "five.macro.jsonl stopped at step 2 of 5: line 4, press test.gone: no control in this window is named "
        "test.gone now; {\"op\":\"list\"} says which are");
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(finished.first().at(1).toString(), said);
    QCOMPARE(player.Said(), said);
    QCOMPARE(w.pokes, 1);
  }

  // A busy engine holds the next step back until it is idle, and a wait longer than the
  // limit stops the run.
  void WaitsForTheEngine() {
    QTemporaryDir dir;
    MacroPlayerWindow w;
    bool idle = false;
    int asked = 0;
    MacroPlayer player(w.hand, [&idle, &asked] {
      ++asked;
      return idle;
    }, nullptr);
    QSignalSpy finished(&player, &MacroPlayer::Finished);
    const QString path = MacroPlayerFile(dir, "busy.macro.jsonl", "{\"op\":\"press\",\"id\":\"test.poke\"}\n");
    QString why;
    QVERIFY2(player.Play(path, why), qPrintable(why));
    QTRY_VERIFY(asked >= 3);
    QCOMPARE(w.pokes, 0);
    idle = true;
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(w.pokes, 1);

    idle = false;
    player.SetBusyLimitMs(0);
    finished.clear();
    QVERIFY2(player.Play(path, why), qPrintable(why));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(1).toString(),
             QStringLiteral("busy.macro.jsonl stopped at step 0 of 1: the engine was still busy after 0 s"));
    QCOMPARE(w.pokes, 1);
  }
};

KESK_TEST(MacroPlayerTest)
#include "MacroPlayerTest.moc"

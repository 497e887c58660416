#include "KeskTest.h"
#include "InfoLineTrail.h"

#include "FfmpegTestKit.h"
#include "commands/Feedback.h"
#include "engine/EngineInternal.h"
#include "media/MediaPanel.h"
#include "media/MediaSheet.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/taskmenus/MediaMenuFamily.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Two frames in a folder of their own under at.
bool WriteTwoFrames(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  for (const char* name : {"a.png", "b.png"}) {
    QFile frame(QDir(folder).filePath(name));
    if (!frame.open(QIODevice::WriteOnly) || frame.write("png") != 3) return false;
  }
  return true;
}

// A stand-in ffmpeg that holds its film back until the file gate exists, so that a test
// can leave the project while the film is still being assembled.
QString WriteGatedFfmpeg(const QTemporaryDir& tools, const QString& gate) {
  const QString path = tools.filePath(QStringLiteral("ffmpeg"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(QStringLiteral("#!/bin/sh\n"
                            "if [ \"$2\" = \"-encoders\" ]; then exit 0; fi\n"
                            "for last; do :; done\n"
                            "while [ ! -e '%1' ]; do sleep 0.05; done\n"
                            "echo v > \"$last\"\n")
                 .arg(gate)
                 .toUtf8());
  file.close();
  file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  return path;
}


}  // namespace

class MainWindowMediaTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void PanelSitsInItsDockAndOpensAFile() {
    QTemporaryDir dir;
    {
      QFile song(dir.filePath("song.wav"));
      QVERIFY(song.open(QIODevice::WriteOnly));
      song.write("RIFF");
    }
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.docks().mediaPanel);
    QCOMPARE(w.docks().mediaPanel->objectName(), QString("MediaPanel"));
    auto* scroll = w.mediaDock->findChild<QScrollArea*>(QStringLiteral("MediaScroll"));
    QVERIFY(scroll);
    QCOMPARE(scroll->widget(), static_cast<QWidget*>(w.docks().mediaPanel));
    QVERIFY(w.mediaDock->isHidden());

    w.openers().OpenMediaFile(dir.filePath("none.wav"));
    QCOMPARE(w.voice().infoLineSaid, QString("none.wav is not a file on this machine, so nothing was handed to the media reader"));
    QVERIFY(!w.pages().MediaSheetShowing());

    w.openers().OpenMediaFile(dir.filePath("song.wav"));
    QCOMPARE(w.voice().infoLineSaid, QString("Opened song.wav"));
    QVERIFY(!w.mediaDock->isHidden());
    QVERIFY(w.pages().MediaSheetShowing());
    QTRY_VERIFY(w.docks().mediaPanel->shown.facts.read);
  }

  // A refusal travels as a reason written to follow "Cannot x: "; alone on the status
  // line and in Messages it opens with a capital, and the reason itself is left as given.
  void ARefusalShownAloneOpensWithACapital() {
    MainWindow w;
    w.NobodyIsHere();
    QAction* loudness = w.Command(QStringLiteral("media.loudness"));
    QVERIFY(loudness);
    loudness->trigger();
    const QString reason =
        QStringLiteral("nothing has been handed to the media reader in this window, so there is no file to decode");
    QCOMPARE(w.lastMessage, reason);
    const QString shown = QStringLiteral("N") + reason.mid(1);
    QCOMPARE(w.voice().personText, shown);
    QVERIFY2(VoiceFamily::SaidOf(w.voice().infoLine->text(), shown), qPrintable(w.voice().infoLine->text()));
    QVERIFY(!Feedback::For(&w)->entries.isEmpty());
    QCOMPARE(Feedback::For(&w)->entries.back().text, shown);
    QCOMPARE(Feedback::For(&w)->entries.back().level, Feedback::Warning);
  }

  // The panel is made when first reached: its dock shown (here in a window not shown
  // yet) has it in place, in the dock's scroll area, before anyone sees the dock.
  void ThePanelIsMadeWhenItsDockShows() {
    MainWindow w;
    QVERIFY(!w.docks().mediaPanel.Made());
    auto* scroll = w.mediaDock->findChild<QScrollArea*>(QStringLiteral("MediaScroll"));
    QVERIFY(scroll);
    QVERIFY(!scroll->widget());
    w.mediaDock->show();
    QVERIFY(w.docks().mediaPanel.Made());
    QCOMPARE(scroll->widget(), static_cast<QWidget*>(w.docks().mediaPanel.Made()));
    QVERIFY(w.docks().mediaPanel.Made()->isVisibleTo(&w));
  }

  void AnEndedRunBringsTheMediaPageForward() {
    MainWindow w;
    w.NobodyIsHere();
    w.pages().ShowViewportPage();
    QVERIFY(!w.pages().MediaSheetShowing());
    w.docks().mediaPanel->Settle(MediaPanel::Running, QStringLiteral("measuring loudness (a.wav)"));
    QVERIFY(!w.pages().MediaSheetShowing());
    w.docks().mediaPanel->Settle(MediaPanel::Refused, QStringLiteral("No file chosen"));
    QVERIFY(w.pages().MediaSheetShowing());
  }

  // A run that ended takes the info line from whatever was said before it, a render's
  // outcome among them: the film assembled is said, and so is a film not assembled.
  void AnEndedRunIsSaidOnTheInfoLine_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("warned");
    QTest::newRow("assembled") << int(MediaPanel::Done) << "film assembled (12 frames; plays 0.5 s; covers 11 s of real time)"
                               << "Film assembled (12 frames; plays 0.5 s; covers 11 s of real time)" << false;
    QTest::newRow("not assembled") << int(MediaPanel::Refused) << "film not assembled" << "Film not assembled" << true;
  }
  void AnEndedRunIsSaidOnTheInfoLine() {
    QFETCH(int, outcome);
    QFETCH(QString, sentence);
    QFETCH(QString, said);
    QFETCH(bool, warned);
    MainWindow w;
    w.NobodyIsHere();
    w.SayEngine(QStringLiteral("rendered in 0.042 s on this machine"), false);
    w.docks().mediaPanel->Settle(MediaPanel::Running, QStringLiteral("assembling film (frames)"));
    QCOMPARE(w.lastMessage, QStringLiteral("rendered in 0.042 s on this machine"));
    w.docks().mediaPanel->Settle(MediaPanel::Outcome(outcome), sentence);
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.voice().lastWarning, warned);
  }

  // A folder of frames taken from the Media menu is said with what comes next, over the
  // refusal of a film asked for before any frames were chosen.
  void OpenFramesSaysWhatWasTaken_data() {
    QTest::addColumn<int>("pictures");
    QTest::addColumn<bool>("filmThere");
    QTest::addColumn<QString>("said");
    QTest::newRow("two pictures") << 2 << false
                                  << "Frames from shots: 2 pictures; to make shots.mp4, choose Media > Frames into Video.";
    QTest::newRow("one picture") << 1 << false
                                 << "Frames from shots: 1 picture; to make shots.mp4, choose Media > Frames into Video.";
    QTest::newRow("no pictures") << 0 << false
                                 << "Frames from shots: it holds no pictures (.png, .jpg or .jpeg) yet, so there is "
                                    "nothing to make a film of";
    QTest::newRow("the film made before") << 2 << true
                                          << "Frames from shots: 2 pictures; shots.mp4 is there already and timelapse "
                                             "overwrites nothing, so another name in Video makes the new film.";
  }
  void OpenFramesSaysWhatWasTaken() {
    QFETCH(int, pictures);
    QFETCH(bool, filmThere);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString shots = dir.filePath("shots");
    QVERIFY(QDir().mkpath(shots));
    if (filmThere) {
      QFile film(dir.filePath("shots.mp4"));
      QVERIFY(film.open(QIODevice::WriteOnly));
    }
    for (int i = 0; i < pictures; ++i) {
      QFile frame(QDir(shots).filePath(QStringLiteral("f%1.PNG").arg(i)));
      QVERIFY(frame.open(QIODevice::WriteOnly));
      frame.write("png");
    }
    {
      QFile note(QDir(shots).filePath("notes.txt"));
      QVERIFY(note.open(QIODevice::WriteOnly));
    }
    MainWindow w;
    w.NobodyIsHere();
    QAction* intoVideo = w.Command(QStringLiteral("media.frames-into-video"));
    QAction* openFrames = w.Command(QStringLiteral("media.open-frames"));
    QVERIFY(intoVideo && openFrames);
    intoVideo->trigger();
    // Said alone on the status line, the refusal opens with a capital.
    QVERIFY2(w.lastMessage.startsWith("No folder of frames has been chosen yet: choose one with Media > Open Frames..."),
             qPrintable(w.lastMessage));
    QString caption;
    w.mediaMenu().askFramesFolder = [&](const QString& asked, const QString&) {
      caption = asked;
      return shots;
    };
    openFrames->trigger();
    QCOMPARE(caption, QStringLiteral("Open a folder of frames"));
    QCOMPARE(w.lastMessage, said);
    QVERIFY(!w.voice().lastWarning);
    QCOMPARE(w.docks().mediaPanel->shown.frames, shots);
  }

  // A film is the project's media: it is written into the project's folder wherever its
  // frames are, and the info line names it with its folder. With no project open it goes
  // beside its frames, as before.
  void AFilmGoesIntoTheProject_data() {
    QTest::addColumn<bool>("project");
    QTest::addColumn<QString>("framesAt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filmName");
    QTest::newRow("frames outside the project") << true << "outside" << "" << "shots.mp4";
    QTest::newRow("frames in a folder of the project") << true << "Plate/renders" << "" << "shots.mp4";
    QTest::newRow("no project open") << false << "outside" << "" << "shots.mp4";
    // A name typed before the frames are chosen is the film's name.
    QTest::newRow("a name typed first") << true << "outside" << "day.mp4" << "day.mp4";
  }
  void AFilmGoesIntoTheProject() {
    QFETCH(bool, project);
    QFETCH(QString, framesAt);
    QFETCH(QString, typed);
    QFETCH(QString, filmName);
    QTemporaryDir dir;
    const QString root = dir.filePath("Plate");
    QVERIFY(QDir().mkpath(root));
    const QString shots = QDir(dir.filePath(framesAt)).filePath("shots");
    QVERIFY(QDir().mkpath(shots));
    for (const char* name : {"a.png", "b.png"}) {
      QFile frame(QDir(shots).filePath(name));
      QVERIFY(frame.open(QIODevice::WriteOnly));
      frame.write("png");
    }
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", WriteTestFfmpeg(dir, QString(), 0, false).toUtf8());
    MainWindow w;
    w.NobodyIsHere();
    if (project) w.projectRoot = root;
    MediaPanel* panel = w.docks().mediaPanel.Get();
    QVERIFY(panel);
    QString reason;
    if (!typed.isEmpty()) panel->out->setText(typed);
    QVERIFY2(panel->OpenFrames(shots, reason), qPrintable(reason));
    QCOMPARE(panel->out->text(), filmName);
    QVERIFY2(panel->StartFilm(reason), qPrintable(reason));
    QTRY_VERIFY_WITH_TIMEOUT(panel->lastOutcome != MediaPanel::Running, 60000);
    QVERIFY2(panel->lastOutcome == MediaPanel::Done, qPrintable(panel->shown.filmRefusal));

    const QString folder = project ? root : QFileInfo(shots).absolutePath();
    const QString film = QDir(folder).filePath(filmName);
    QVERIFY(QFileInfo(film).isFile());
    QVERIFY(QFileInfo(film + ".timelapse.json").isFile());
    QCOMPARE(panel->filmWritten, film);
    if (project) QVERIFY(!QFileInfo::exists(QDir(QFileInfo(shots).absolutePath()).filePath("shots.mp4")));
    QCOMPARE(w.lastMessage, QStringLiteral("Film assembled (2 frames; plays 0.167 s; covers 0 s of real time): %1 written in %2")
                                .arg(filmName, project ? QStringLiteral("the project folder Plate") : QFileInfo(folder).fileName()));
    QVERIFY(!w.voice().lastWarning);
  }

  // The Video row says where the film goes as the project stands now: a panel made
  // before a project was opened, or while another was open, names the folder of the
  // project open when the person reads it, the one Frames into Video writes into.
  void TheFilmsPlaceFollowsTheProjectOpen() {
    QTemporaryDir dir;
    const QString plate = dir.filePath("plate");
    const QString next = dir.filePath("con-rod");
    QVERIFY(QDir().mkpath(plate) && QDir().mkpath(next));
    const auto rootBack = qScopeGuard([] { Engine::SetProjectRoot(QString()); });
    MainWindow w;
    w.NobodyIsHere();
    w.projectRoot.clear();
    MediaPanel* panel = w.docks().mediaPanel.Get();
    QVERIFY(panel);
    panel->NoteWhatCanBeRun();
    const QString tail = QStringLiteral(". timelapse takes .mp4, .m4v and .mov only, and overwrites nothing");
    QCOMPARE(panel->ReasonOfRow("MediaOut"), "the file to write, beside the frames directory" + tail);
    w.projectLife().LoadProject(plate);
    QCOMPARE(panel->ReasonOfRow("MediaOut"), "the file to write, into the project folder plate" + tail);
    w.projectLife().LoadProject(next);
    QCOMPARE(panel->ReasonOfRow("MediaOut"), "the file to write, into the project folder con-rod" + tail);
  }

  // The Media dock outlives the project: leaving one for another takes its file, its
  // frames, what was read of them and the last film's lines with it, and the media page
  // reads as that of a project that never had media. The same folder opened again is no
  // other project, and keeps them.
  void LeavingAProjectTakesItsMediaWithIt_data() {
    QTest::addColumn<bool>("otherFolder");
    QTest::newRow("another project") << true;
    QTest::newRow("the same folder again") << false;
  }
  void LeavingAProjectTakesItsMediaWithIt() {
    QFETCH(bool, otherFolder);
    QTemporaryDir dir;
    const QString plate = dir.filePath("plate");
    const QString next = dir.filePath("con-rod");
    const QString shots = QDir(plate).filePath("shots");
    QVERIFY(QDir().mkpath(next) && WriteTwoFrames(shots));
    {
      QFile song(QDir(plate).filePath("song.wav"));
      QVERIFY(song.open(QIODevice::WriteOnly));
      song.write("RIFF0000WAVE");
    }
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", WriteTestFfmpeg(dir, QString(), 0, false).toUtf8());
    const auto rootBack = qScopeGuard([] { Engine::SetProjectRoot(QString()); });
    MainWindow w;
    w.NobodyIsHere();
    w.projectLife().LoadProject(plate);
    MediaPanel* panel = w.docks().mediaPanel.Get();
    QVERIFY(panel);
    w.openers().OpenMediaFile(QDir(plate).filePath("song.wav"));
    QTRY_VERIFY_WITH_TIMEOUT(panel->shown.facts.read, 60000);
    QString reason;
    QVERIFY2(panel->OpenFrames(shots, reason), qPrintable(reason));
    QCOMPARE(panel->out->text(), QString("shots.mp4"));
    QVERIFY2(panel->StartFilm(reason), qPrintable(reason));
    QTRY_VERIFY_WITH_TIMEOUT(panel->lastOutcome != MediaPanel::Running, 60000);
    QVERIFY2(panel->lastOutcome == MediaPanel::Done, qPrintable(panel->shown.filmRefusal));
    QVERIFY(w.pages().MediaSheetShowing());
    const QString before = w.docks().mediaSheet->WhatItSays();
    QVERIFY2(before.contains("song.wav"), qPrintable(before));

    w.projectLife().LoadProject(otherFolder ? next : plate);
    if (!otherFolder) {
      QCOMPARE(panel->shown.file, QDir(plate).filePath("song.wav"));
      QCOMPARE(panel->shown.frames, shots);
      QVERIFY(panel->shown.film.read);
      QCOMPARE(w.docks().mediaSheet->WhatItSays(), before);
      return;
    }
    QCOMPARE(panel->shown.file, QString());
    QCOMPARE(panel->shown.frames, QString());
    QVERIFY(!panel->shown.facts.read && !panel->shown.film.read && !panel->reading);
    QCOMPARE(panel->fileValue->text(), QString("No file"));
    QCOMPARE(panel->framesValue->text(), QString("No frames folder"));
    QCOMPARE(panel->filmSaid->text(), QString("-"));
    QCOMPARE(panel->outcomeLine->text(), QString("Last run  None"));
    QCOMPARE(panel->elapsedLine->text(), QString());
    QCOMPARE(panel->lastOutcome, MediaPanel::None);
    QCOMPARE(panel->filmWritten, QString());
    // The film's name followed the frames of the project left.
    QCOMPARE(panel->out->text(), QString("timelapse.mp4"));
    QVERIFY(!panel->measure->isEnabled() && !panel->assemble->isEnabled());
    QCOMPARE(w.docks().mediaSheet->WhatItSays(), QString("Media\nfile  none chosen"));
  }

  // A film still being assembled when its project is left goes on in that project's
  // folder; its end is said in Messages under the project's name, and neither its page,
  // its line nor its record comes up over the next project. Opened again in its own
  // folder, the project is not left, and the film lands as ever.
  void AFilmOfAProjectLeftIsSaidOfThatProjectAlone_data() {
    QTest::addColumn<bool>("otherFolder");
    QTest::newRow("another project") << true;
    QTest::newRow("the same folder again") << false;
  }
  void AFilmOfAProjectLeftIsSaidOfThatProjectAlone() {
    QFETCH(bool, otherFolder);
    QTemporaryDir dir;
    QTemporaryDir tools;
    const QString plate = dir.filePath("plate");
    const QString next = dir.filePath("con-rod");
    const QString shots = dir.filePath("outside/shots");
    const QString gate = tools.filePath("go");
    QVERIFY(QDir().mkpath(plate) && QDir().mkpath(next) && WriteTwoFrames(shots));
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", WriteGatedFfmpeg(tools, gate).toUtf8());
    const auto rootBack = qScopeGuard([] { Engine::SetProjectRoot(QString()); });
    MainWindow w;
    w.NobodyIsHere();
    w.projectLife().LoadProject(plate);
    MediaPanel* panel = w.docks().mediaPanel.Get();
    QVERIFY(panel);
    QString reason;
    QVERIFY2(panel->OpenFrames(shots, reason), qPrintable(reason));
    QVERIFY2(panel->StartFilm(reason), qPrintable(reason));
    QVERIFY(panel->running.Alive());
    w.pages().ShowViewportPage();

    w.projectLife().LoadProject(otherFolder ? next : plate);
    QFile opened(gate);
    QVERIFY(opened.open(QIODevice::WriteOnly));
    opened.close();
    QTRY_VERIFY_WITH_TIMEOUT(!panel->running.Alive(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(otherFolder || panel->lastOutcome != MediaPanel::Running, 60000);

    QVERIFY(QFileInfo(QDir(plate).filePath("shots.mp4")).isFile());
    const QStringList inNext = QDir(next).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY2(!inNext.contains("shots.mp4"), qPrintable(inNext.join(", ")));
    const QString filmSaid = "Film assembled (2 frames; plays 0.167 s; covers ";
    const QString where = "): shots.mp4 written in the project folder plate";
    const QString left = "Project plate, left before this ended: " + filmSaid;
    const QStringList messages = MessagesOf(w);
    const auto leftSaid = int(std::count_if(messages.cbegin(), messages.cend(), [&](const QString& line) {
      return line.startsWith(left) && line.endsWith(where);
    }));
    if (otherFolder) {
      QVERIFY2(leftSaid == 1, qPrintable(messages.join('\n')));
      QVERIFY2(!w.lastMessage.startsWith(filmSaid), qPrintable(w.lastMessage));
      QVERIFY(!w.pages().MediaSheetShowing());
      QVERIFY(!panel->shown.film.read);
      QCOMPARE(panel->outcomeLine->text(), QString("Last run  None"));
      QCOMPARE(panel->filmWritten, QString());
      QCOMPARE(w.docks().mediaSheet->WhatItSays(), QString("Media\nfile  none chosen"));
    } else {
      QCOMPARE(leftSaid, 0);
      QVERIFY2(w.lastMessage.startsWith(filmSaid) && w.lastMessage.endsWith(where), qPrintable(w.lastMessage));
      QVERIFY(w.pages().MediaSheetShowing());
      QVERIFY(panel->shown.film.read);
      QCOMPARE(panel->filmWritten, QDir(plate).filePath("shots.mp4"));
    }
  }
};

KESK_GL_TEST(MainWindowMediaTest)
#include "MainWindowMediaTest.moc"

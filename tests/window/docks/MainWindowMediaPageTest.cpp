/*
 * Drives a real main window through its media features and checks the exact text the media page
 * ends up saying. Each test builds its files in a temporary folder, opens them through the
 * window's openers or the media panel, then reads the result back from the media sheet. Answers
 * from the reader and the runs come later, so the tests wait on the panel's state before they
 * compare the sheet. Several tests put the viewport page in front first, so that the page showing
 * afterwards proves something.
 */
#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "media/MediaSheet.h"
#include "media/MediaPanel.h"
#include "project/RecordDoors.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/RecordOpenersFamily.h"

#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file closes when it goes out of scope, so the bytes are on disk before the caller opens the
// path. Opening for writing does not create folders, so a subfolder must exist first.
void MediaSheetWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

// The class is declared in a .cpp file, so its moc output has to be included at the end.
class MainWindowMediaPageTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this before each test function, so the program folder is set before any window is
  // built.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void OpeningAFileShowsItsFactsOnThePage() {
    QTemporaryDir dir;
    MediaSheetWrite(dir.filePath("field_take.wav"), "RIFF0000WAVE");
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(w.docks().mediaSheet);
    QCOMPARE(w.docks().mediaSheet->WhatItSays(), QString());
    w.pages().ShowViewportPage();

    const QString path = QDir(dir.path()).filePath("field_take.wav");
    w.openers().OpenMediaFile(path);
    // The viewport page was in front, so this shows that opening the file brought the media page
    // forward.
    QVERIFY(w.pages().MediaSheetShowing());
    QCOMPARE(w.voice().infoLineSaid, QString("Opened field_take.wav"));
    for (const QPointer<RecordDoors>& door : std::as_const(w.doors)) {
      if (door) QCOMPARE(door->path, path);
    }
    // The reader answers later: until then the page says it waits.
    QCOMPARE(w.docks().mediaSheet->WhatItSays(),
             QString("Media\nfile  field_take.wav\nfolder  %1\nmeasured  not yet").arg(dir.path()));
    // This wait runs the event loop, which lets the reader's answer arrive. The comparison above
    // has to come before it to catch the waiting text.
    QTRY_VERIFY(w.docks().mediaPanel->shown.facts.read);
    const QString said = w.docks().mediaSheet->WhatItSays();
    // The 12 B is the length of the text written above: RIFF, 0000 and WAVE, four bytes each.
    QVERIFY2(said.startsWith(QString("Media\nfile  field_take.wav   wav   12 B\nfamily  audio\n")), qPrintable(said));
    // Opening a file reads its facts but measures no loudness, so these values stay as dashes.
    QVERIFY2(said.contains("\nloudness  -   true peak -   by -\n"), qPrintable(said));
  }

  void APictureShowsWhatItsHeaderStates() {
    QTemporaryDir dir;
    // A PNG signature and its image header: 640 by 480, 8 bits, RGBA (colour type 6).
    MediaSheetWrite(dir.filePath("plate.png"), QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR"
                                                         "\x00\x00\x02\x80\x00\x00\x01\xe0\x08\x06\x00\x00\x00"
                                                         "\x00\x00\x00\x00",
                                                         33));
    MainWindow w;
    w.NobodyIsHere();
    w.openers().OpenMediaFile(dir.filePath("plate.png"));
    QTRY_VERIFY(w.docks().mediaPanel->shown.facts.read);
    const QString said = w.docks().mediaSheet->WhatItSays();
    QVERIFY2(said.contains("\nsize  640 x 480 px\ncolour  8 bit   alpha yes   profile -\nsound  no track\n"),
             qPrintable(said));
  }

  void AFileTheReaderRefusesIsShownRefused() {
    QTemporaryDir dir;
    MediaSheetWrite(dir.filePath("notes.xyz"), "text");
    MainWindow w;
    w.NobodyIsHere();
    w.openers().OpenMediaFile(dir.filePath("notes.xyz"));
    QVERIFY(w.pages().MediaSheetShowing());
    // A refusal also arrives later, and it is reported in its own text rather than through the
    // read flag.
    QTRY_VERIFY(!w.docks().mediaPanel->shown.factsRefusal.isEmpty());
    QCOMPARE(w.docks().mediaSheet->WhatItSays(),
             QString("Media\nfile  notes.xyz\nfolder  %1\nFormat not read\nrefused  the media reader does not read "
                     ".xyz files\nmeasured  nothing")
                 .arg(dir.path()));
  }

  void AMissingFileIsRefusedAndLeavesThePage() {
    QTemporaryDir dir;
    MainWindow w;
    w.NobodyIsHere();
    w.pages().ShowViewportPage();
    w.openers().OpenMediaFile(dir.filePath("gone.wav"));
    // No wait is needed here: a missing file is refused within the call itself, and the sheet
    // stays empty.
    QCOMPARE(w.voice().infoLineSaid, QString("gone.wav is not a file on this machine, so nothing was handed to the media reader"));
    QVERIFY(!w.pages().MediaSheetShowing());
    QCOMPARE(w.docks().mediaSheet->WhatItSays(), QString());
  }

  void ALoudnessRunLandsOnThePage() {
    QTemporaryDir dir;
    MediaSheetWrite(dir.filePath("take.wav"), "RIFF0000WAVE");
    MainWindow w;
    w.NobodyIsHere();
    w.openers().OpenMediaFile(dir.filePath("take.wav"));
    QTRY_VERIFY(w.docks().mediaPanel->shown.facts.read);
    // With this box off, the finished page must say "record  none".
    w.docks().mediaPanel->keepRecord->setChecked(false);
    w.pages().ShowViewportPage();
    // The spy must be connected before the start, because the first signal is sent inside
    // StartLoudness.
    QSignalSpy settled(w.docks().mediaPanel, &MediaPanel::Settled);
    QString why;
    QVERIFY2(w.docks().mediaPanel->StartLoudness(why), qPrintable(why));
    // A run that starts settles as running and leaves the viewport in front.
    QCOMPARE(settled.size(), 1);
    QVERIFY(!w.pages().MediaSheetShowing());
    // The second signal marks the end of the run, and only then does the media page come forward.
    QTRY_COMPARE(settled.size(), 2);
    QCOMPARE(w.docks().mediaPanel->lastOutcome, MediaPanel::Done);
    QVERIFY(w.pages().MediaSheetShowing());
    const QString said = w.docks().mediaSheet->WhatItSays();
    QVERIFY2(said.contains("\nLoudness\nmeasured by  Kesk stand-in engine\nintegrated  -23 LUFS\ntrue peak  -1.5 dBFS\n"),
             qPrintable(said));
    QVERIFY2(said.contains("\nrecord  none\n"), qPrintable(said));
  }

  void ADryFilmLandsOnThePage() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("bench"));
    // Both .png files hold just three letters, yet the dry run counts them as 2 used and 2 read;
    // the .txt file is the 1 that is not an image.
    MediaSheetWrite(dir.filePath("bench/a.png"), "png");
    MediaSheetWrite(dir.filePath("bench/b.png"), "png");
    MediaSheetWrite(dir.filePath("bench/readme.txt"), "text");
    MainWindow w;
    w.NobodyIsHere();
    QString why;
    QVERIFY2(w.docks().mediaPanel->OpenFrames(dir.filePath("bench"), why), qPrintable(why));
    w.docks().mediaPanel->dry->setChecked(true);
    QVERIFY2(w.docks().mediaPanel->StartFilm(why), qPrintable(why));
    // Any outcome past Running ends the wait, so a run that ends badly fails at the next
    // comparison instead of timing out.
    QTRY_VERIFY(w.docks().mediaPanel->lastOutcome > MediaPanel::Running);
    QCOMPARE(w.docks().mediaPanel->lastOutcome, MediaPanel::Done);
    QVERIFY(w.pages().MediaSheetShowing());
    const QString said = w.docks().mediaSheet->WhatItSays();
    QVERIFY2(said.contains(QString("\nFilm\nframes from  %1/bench\nframes  2 used   2 read   1 not images\n"
                                   "rate  12 per second\n")
                               .arg(dir.path())),
             qPrintable(said));
    QVERIFY2(said.endsWith("\nframe times  when each image file was last written\nvideo  not written\nNot Shown  nothing"), qPrintable(said));
  }
};

KESK_GL_TEST(MainWindowMediaPageTest)
#include "MainWindowMediaPageTest.moc"

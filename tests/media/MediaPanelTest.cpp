/*
 * Drives a media panel through its calls and controls and compares its sentences, greyed buttons
 * and outcomes with the exact texts expected. Its runs are separate processes that answer later,
 * so a test starts one and then waits on the panel's state. KESK_STANDIN variables steer what the
 * engine answers, how long it takes and how it exits, and have to be set before the run they are
 * meant for is launched. The usual order is to wait for the formats answer, open a file or frames
 * folder, wait for its facts if it is a file, then start a run.
 */
#include "FfmpegTestKit.h"
#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "common/Style.h"
#include "media/MediaPanel.h"
#include "media/MediaSheet.h"
#include "render/WholeRowsScroll.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A row's reason is its tool tip. A name that finds no widget gives a text naming it, so that a
// comparison fails readably instead of through a null pointer.
QString MediaReasonOf(const MediaPanel& panel, const char* row) {
  const QWidget* widget = panel.findChild<QWidget*>(QString::fromLatin1(row));
  return widget ? widget->toolTip() : QStringLiteral("(no row %1)").arg(QString::fromLatin1(row));
}

// The bytes are on disk when this returns, as the file closes at the end of the scope. A failed
// open marks the test as failed but leaves only this helper, not its caller.
void MediaWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The arguments of every run the stand-in logged in the data folder under log whose
// first argument is one of firsts.
QList<QStringList> MediaRunsLogged(const char* log, const QStringList& firsts) {
  // The log holds one JSON object a line. Blank or unreadable lines give no arguments and are
  // dropped, and a log that is not there gives an empty list. Runs with --formats are left out,
  // since a panel asks that question by itself and not because of the act under test.
  QList<QStringList> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(log)));
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    QStringList args;
    for (const QJsonValue& v : QJsonDocument::fromJson(line).object().value("args").toArray()) args << v.toString();
    if (!args.isEmpty() && firsts.contains(args.first()) && !args.contains("--formats")) runs << args;
  }
  return runs;
}

// A panel whose formats question has been answered, so that later environment
// settings reach only the run under test.
struct MediaPanelReady {
  // The panel is built before the constructor's body runs, so its question is already under way
  // when the wait begins. A wait that times out marks the test as failed.
  MediaPanel panel{nullptr};
  MediaPanelReady() { QTRY_VERIFY(panel.formats.answered); }
};

}  // namespace

class MediaPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // Set again before each test, because NoEngineRefusesEveryRun points the program folder
  // elsewhere and does not put it back.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // However short its dock, the panel keeps Assemble Film whole in view while the rows
  // above it scroll, and clear of their scroll bar: it ends where the rows end.
  void AssembleFilmStaysWholeInAShortDock_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("least") << 0;
    QTest::newRow("tall") << 900;
  }
  void AssembleFilmStaysWholeInAShortDock() {
    QFETCH(int, height);
    MediaPanel panel(nullptr);
    // Height 0 means the least: the larger of 0 and the panel's own least height is taken.
    panel.resize(300, std::max(height, panel.minimumSizeHint().height()));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(KeskTest::ShownWhole(panel.assemble, &panel));
    auto* rows = panel.findChild<QScrollArea*>(QStringLiteral("MediaRows"));
    QVERIFY(rows);
    // The viewport leaves out the scroll bar, so its right edge is where the rows end. Both edges
    // are mapped into the panel, one past the last pixel in each case, and so can be compared
    // directly.
    const int rowsEnd = rows->viewport()->mapTo(&panel, QPoint(rows->viewport()->width(), 0)).x();
    QTRY_VERIFY2(panel.assemble->mapTo(&panel, QPoint(panel.assemble->width(), 0)).x() <= rowsEnd,
                 qPrintable(QString("Assemble Film ends at %1, the rows at %2")
                                .arg(panel.assemble->mapTo(&panel, QPoint(panel.assemble->width(), 0)).x())
                                .arg(rowsEnd)));
  }

  // In a dock's scrolled view of any height one scroll bar moves the panel: in a view
  // shorter than the panel's least height the whole panel scrolls in it, the rows at
  // their whole height; in a taller one the rows scroll over the footer. Either way
  // everything of the form can be reached.
  void OneScrollBarInADockOfAnyHeight_data() {
    // panelScrolls says which of the two bars has to move: true for the place around the panel,
    // false for the panel's own rows.
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("panelScrolls");
    QTest::newRow("laptop, under the Render panel") << 110 << true;
    QTest::newRow("short") << 300 << true;
    QTest::newRow("laptop, alone in its column") << 560 << false;
    QTest::newRow("desktop") << 640 << false;
  }
  void OneScrollBarInADockOfAnyHeight() {
    QFETCH(int, height);
    QFETCH(bool, panelScrolls);
    QScrollArea place;
    // A resizable area stretches the panel to its view but never below the panel's least size. The
    // place therefore gets something to scroll only when the view is shorter than that.
    place.setWidgetResizable(true);
    place.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As a dock's: no frame, so that the view is as tall as the place.
    place.setFrameShape(QFrame::NoFrame);
    auto* panel = new MediaPanel(place.viewport());
    place.setWidget(panel);
    place.resize(320, height);
    place.show();
    QVERIFY(QTest::qWaitForWindowExposed(&place));
    auto* rows = panel->findChild<QScrollArea*>(QStringLiteral("MediaRows"));
    QVERIFY(rows);
    // A bar whose maximum is 0 has nowhere to go, so this is true only of an area with more
    // content than view.
    const auto moves = [](const QScrollArea* area) { return area->verticalScrollBar()->maximum() > 0; };
    QTRY_COMPARE_WITH_TIMEOUT(moves(&place), panelScrolls, 60000);
    // Unequal means exactly one of the two scrolls: two moving bars fail here, and so would none.
    QTRY_VERIFY2_WITH_TIMEOUT(moves(&place) != moves(rows),
                              qPrintable(QString("the place's bar runs to %1, the rows' to %2")
                                             .arg(place.verticalScrollBar()->maximum())
                                             .arg(rows->verticalScrollBar()->maximum())),
                              60000);
    // Scrolled to its end, the place shows the foot of the panel: nothing is left under
    // a second bar.
    place.verticalScrollBar()->setValue(place.verticalScrollBar()->maximum());
    // Stop stands for the foot of the panel. In the tall views the place's bar has the range 0, so
    // there the button has to be in view without any scrolling.
    QTRY_VERIFY_WITH_TIMEOUT(KeskTest::ShownWhole(panel->stop, place.viewport()), 60000);
  }

  // Whatever the dock's height, each row of the form shows whole or not at all above the
  // footer, and a heading never ends the view without the row it heads.
  void EveryRowOfTheFormStandsWhole_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("toTheEnd");
    QTest::newRow("least") << 0 << false;
    QTest::newRow("laptop") << 480 << false;
    QTest::newRow("laptop, scrolled to the end") << 480 << true;
    QTest::newRow("desktop") << 700 << false;
  }
  void EveryRowOfTheFormStandsWhole() {
    QFETCH(int, height);
    QFETCH(bool, toTheEnd);
    MediaPanel panel(nullptr);
    panel.resize(300, std::max(height, panel.minimumSizeHint().height()));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QScrollArea* scroll = nullptr;
    // The rows' area is told from others by what it holds: a push button somewhere inside its
    // widget.
    for (QScrollArea* area : panel.findChildren<QScrollArea*>())
      if (area->widget() && area->widget()->findChild<QPushButton*>()) scroll = area;
    QVERIFY(scroll && scroll->widget()->layout());
    if (toTheEnd) scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // The scroll and the layout may leave events behind, and positions read before those are
    // handled could be old ones.
    QCoreApplication::processEvents();
    const QWidget* view = scroll->viewport();
    const QLayout* rows = scroll->widget()->layout();
    const QWidget* lastWhole = nullptr;
    bool below = false;
    for (int i = 0; i < rows->count(); ++i) {
      const QWidget* row = rows->itemAt(i)->widget();
      // Spacers in the layout have no widget, and hidden rows take no room, so neither says
      // anything about what is cut.
      if (!row || row->isHidden()) continue;
      const QRect placed(row->mapTo(view, QPoint(0, 0)), row->size());
      // A row that ends above the view is scrolled away. One that starts at the view's height or
      // lower is out of sight too, and is remembered for the check on headings.
      if (placed.bottom() < 0) continue;
      if (placed.top() >= view->height()) {
        below = true;
        continue;
      }
      // A rectangle's bottom is its last pixel, hence the strict comparison. A row of 30 px at 180
      // in a view of 200 has its bottom at 209 and is reported as 10 px under the footer.
      QVERIFY2(placed.bottom() < view->height(),
               qPrintable(row->objectName() + " is cut by the footer, " + QString::number(placed.bottom() - view->height() + 1) + " px under it"));
      lastWhole = row;
    }
    QVERIFY(lastWhole);
    // A heading at the end of the view is wrong only while rows remain below it, so with nothing
    // below the property is not looked at.
    if (below)
      QVERIFY2(!lastWhole->property(WholeRowsScroll::kKeptWithNext).toBool(),
               qPrintable(lastWhole->property("text").toString() + " ends the view without its rows"));
  }

  // At its least width every control of the rows, which never scroll sideways, stands
  // whole inside them: with the program's style sheet and without.
  void TheRowsStandWholeAtTheLeastWidth_data() {
    QTest::addColumn<bool>("sheet");
    QTest::newRow("program's style sheet") << true;
    QTest::newRow("plain style") << false;
  }
  void TheRowsStandWholeAtTheLeastWidth() {
    QFETCH(bool, sheet);
    // The style sheet belongs to the whole application. The panel lives in the inner block so that
    // it is gone before the sheet is taken off again.
    if (sheet) qApp->setStyleSheet(Style::Sheet());
    {
      MediaPanel panel(nullptr);
      QVERIFY(panel.minimumWidth() >= 272);
      // As short as it goes, so that its rows scroll up and down beside their bar.
      panel.resize(panel.minimumSize());
      panel.show();
      QVERIFY(QTest::qWaitForWindowExposed(&panel));
      QScrollArea* rows = nullptr;
      for (QScrollArea* scroll : panel.findChildren<QScrollArea*>())
        if (scroll->widget() && scroll->widget()->findChild<QPushButton*>()) rows = scroll;
      QVERIFY(rows);
      QVERIFY(rows->verticalScrollBar()->isVisible());
      int controls = 0;
      for (QWidget* control : rows->widget()->findChildren<QWidget*>()) {
        // Only push buttons and spin boxes are measured. The labels and containers around them are
        // not held to the rule.
        if (!qobject_cast<QPushButton*>(control) && !qobject_cast<QSpinBox*>(control)) continue;
        if (control->isHidden()) continue;
        ++controls;
        const QRect placed(control->mapTo(rows->viewport(), QPoint(0, 0)), control->size());
        // The right edge is the last pixel of the control: one of 60 px at 200 ends at 259 and
        // fits a view of 260, but not one of 259.
        QVERIFY2(placed.right() < rows->viewport()->width(), qPrintable(KeskTest::HandIdOf(control)));
      }
      // Without this the test would pass on a panel in which the loop found nothing to measure.
      QVERIFY(controls >= 3);
    }
    qApp->setStyleSheet(QString());
  }

  void FormatsAreAskedOnce() {
    MediaPanelReady ready;
    // answered tells that a reply came, listed that the reply named formats. The label counts the
    // ten endings spelled out in the reason.
    QVERIFY(ready.panel.formats.listed);
    QCOMPARE(ready.panel.formatsValue->text(), QString("10 file formats"));
    QCOMPARE(MediaReasonOf(ready.panel, "MediaFormats"),
             QString("the engine named them: .wav .mp3 .flac .ogg .mp4 .m4v .mov .png .jpg .jpeg"));
  }

  // The rows name what they mean in a designer's words.
  void RowsSayWhatTheyMean_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("label");
    QTest::newRow("the formats") << "MediaFormats" << "Can Open";
    QTest::newRow("the measurement kept") << "MediaKeepRecord" << "Save Measurement";
    QTest::newRow("the file") << "MediaChooseFile" << "Media File";
    QTest::newRow("the true peak") << "MediaTruePeak" << "True Peak";
    QTest::newRow("the rate") << "MediaFps" << "Frame Rate";
    QTest::newRow("a film only checked") << "MediaDry" << "Dry Run";
    QTest::newRow("the film made") << "MediaFilmSaid" << "Assembled";
    QTest::newRow("the window's limit") << "MediaGiveUp" << "Time Limit";
  }
  void RowsSayWhatTheyMean() {
    QFETCH(QString, row);
    QFETCH(QString, label);
    MediaPanel panel(nullptr);
    auto* widget = panel.findChild<QWidget*>(row);
    QVERIFY(widget);
    // Only direct children are searched, and the first label among them is the row's name. The
    // names are there from construction, so the formats answer need not be waited for.
    auto* name = widget->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(name);
    QCOMPARE(name->text(), label);
  }

  void FormatsNotListedKeepTheAnswer() {
    // Set before the panel is made, since the panel asks for the formats without being told to.
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", "{\"formats\":[]}");
    MediaPanel panel(nullptr);
    QTRY_VERIFY(panel.formats.answered);
    // An empty list counts as an answer but not as a listing: the value stays "-" and the engine's
    // reply is quoted in the reason.
    QVERIFY(!panel.formats.listed);
    QCOMPARE(panel.formatsValue->text(), QString("-"));
    QCOMPARE(MediaReasonOf(panel, "MediaFormats"),
             QString("the engine did not list the formats it reads; it answered: {\"formats\":[]}"));
  }

  void WhetherLoudnessCanBeMeasured_data() {
    QTest::addColumn<QString>("family");
    // Sound that was not said is refused for a video just as no sound is, while an audio file may
    // be measured with nothing said about its sound.
    QTest::addColumn<int>("audio");  // -1 not said, 0 no, 1 yes
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("note");
    QTest::newRow("no file") << "" << -1 << "" << "No file chosen";
    QTest::newRow("refused by the reader") << "video" << -1 << "the reader does not read it"
                                           << "The reader refused this file";
    QTest::newRow("not read yet") << "unread" << -1 << "" << "Not measured yet";
    QTest::newRow("audio without a sound flag") << "audio" << -1 << "" << "";
    QTest::newRow("video with sound") << "video" << 1 << "" << "";
    QTest::newRow("video without sound") << "video" << 0 << "" << "No sound track in a mp4";
    QTest::newRow("video, sound not said") << "video" << -1 << "" << "No sound track in a mp4";
  }

  void WhetherLoudnessCanBeMeasured() {
    QFETCH(QString, family);
    QFETCH(int, audio);
    QFETCH(QString, refusal);
    QFETCH(QString, note);
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    // The facts are put straight into the panel, so that no reader has to produce each
    // combination. With no family the panel is left as it is without a file.
    if (!family.isEmpty()) {
      panel.shown.file = QStringLiteral("/tmp/clip.mp4");
      panel.shown.factsRefusal = refusal;
      // Facts count as read only when there is neither a refusal nor the word "unread", which is
      // how the rows tell a refused file from one still waiting.
      panel.shown.facts.read = family != QLatin1String("unread") && refusal.isEmpty();
      panel.shown.facts.family = family;
      panel.shown.facts.format = QStringLiteral("mp4");
      // -1 becomes unknown and no sound, 0 becomes known and no sound, 1 becomes known and sound.
      panel.shown.facts.audioKnown = audio >= 0;
      panel.shown.facts.audio = audio == 1;
    }
    // Needed because the members were set directly: the button and the note are worked out by this
    // call.
    panel.NoteWhatCanBeRun();
    // An empty note in the rows also means that the button may be pressed and that the line under
    // it is hidden.
    QCOMPARE(panel.measure->isEnabled(), note.isEmpty());
    QCOMPARE(panel.loudnessNote->text(), note);
    QCOMPARE(panel.loudnessNote->isHidden(), note.isEmpty());
    if (note.isEmpty()) {
      QCOMPARE(MediaReasonOf(panel, "MediaMeasure"),
               QString("measures clip.mp4: ffmpeg decodes the first sound track and the samples are thrown away"));
    }
  }

  void WhetherAFilmCanBeAssembled_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    // Blanks around the name are dropped and the ending is compared without regard to case, but
    // the name keeps its capitals: the reason below says clip.MOV.
    QTest::newRow("blanks and capitals") << "  clip.MOV " << "";
    QTest::newRow("empty") << "   " << "No video named";
    QTest::newRow("a folder in front") << "out/clip.mp4" << "The name carries a path";
    QTest::newRow("a backslash") << "out\\clip.mp4" << "The name carries a path";
    QTest::newRow("another ending") << "clip.avi" << "clip.avi is not .mp4, .m4v or .mov";
    QTest::newRow("read as an option") << "-clip.mp4" << "The name begins with \"-\"";
  }

  void WhetherAFilmCanBeAssembled() {
    QFETCH(QString, name);
    QFETCH(QString, note);
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    // The missing frames are named first, before anything is said about the video's name.
    QCOMPARE(panel.filmNote->text(), QString("No frames chosen"));
    panel.shown.frames = QStringLiteral("/tmp/shots");
    // Editing the name works out the notes again, and that also takes in the frames folder set
    // directly on the line before.
    panel.out->setText(name);
    QCOMPARE(panel.assemble->isEnabled(), note.isEmpty());
    QCOMPARE(panel.filmNote->text(), note);
    if (note.isEmpty()) {
      panel.dry->setChecked(true);
      QCOMPARE(MediaReasonOf(panel, "MediaAssemble"),
               QString("checks the frames in shots for clip.MOV at 12 frames a second, as a dry run: the time they "
                       "cover and the time the film would play are worked out, and no video is written"));
    }
  }

  void NoEngineRefusesEveryRun() {
    // The folder is changed before the panel is built, so the panel never has an engine beside it.
    Engine::Internal::SetProgramFolder(QStringLiteral("/nonexistent"));
    MediaPanel panel(nullptr);
    panel.shown.file = QStringLiteral("/tmp/a.wav");
    panel.NoteWhatCanBeRun();
    QCOMPARE(panel.loudnessNote->text(), QString("No engine beside this window"));
    QString reason;
    // The start refuses by itself with a sentence of its own. A caller that does not go through
    // the greyed button is therefore stopped as well.
    QVERIFY(!panel.StartLoudness(reason));
    QCOMPARE(reason, QString("the Kesk command line is not beside this window. Nothing "
                             "can run from here"));
  }

  void TimeLimitReason_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("reason");
    // The limit is compared with the engine's 300 s, and equal is long enough: 299 gives the
    // warning and 300 does not.
    QTest::newRow("299") << 299 << "shorter than the engine's 300 s, so a run that needs longer is stopped here and "
                                   "comes back with nothing";
    QTest::newRow("300") << 300 << "300 s here against the engine's 300 s, so nothing this window does cuts a run short";
  }

  void TimeLimitReason() {
    QFETCH(int, seconds);
    QFETCH(QString, reason);
    MediaPanelReady ready;
    ready.panel.giveUp->setValue(seconds);
    QCOMPARE(MediaReasonOf(ready.panel, "MediaGiveUp"), reason);
  }

  void TakingAFileAndFrames() {
    QTemporaryDir dir;
    MediaWrite(dir.filePath("song.wav"), "RIFF");
    QDir(dir.path()).mkdir("shots");
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;
    // Each refused choice returns false with its reason and starts nothing. The file and the
    // frames are still empty after all five.
    QVERIFY(!panel.OpenFile(dir.filePath("none.wav"), reason));
    QCOMPARE(reason, QString("none.wav is not a file on this machine, so nothing was handed to the media reader"));
    QVERIFY(!panel.OpenFrames(dir.filePath("song.wav"), reason));
    QCOMPARE(reason, QString("%1 is not a directory on this machine, so no frames were collected")
                         .arg(dir.filePath("song.wav")));
    QVERIFY(!panel.OpenFrames("/", reason));
    QCOMPARE(reason, QString("the frames directory is a filesystem root. The film is written beside it, so there is "
                             "nowhere to write it"));
    // A name the engine would read as an option is handed to no verb.
    MediaWrite(dir.filePath("-v"), "RIFF");
    QDir(dir.path()).mkdir("-o");
    QVERIFY(!panel.OpenFile(dir.filePath("-v"), reason));
    QCOMPARE(reason, QString("-v was not handed to the engine: it begins with \"-\", so the engine would read it as "
                             "an option"));
    QVERIFY(!panel.OpenFrames(dir.filePath("-o"), reason));
    QCOMPARE(reason, QString("-o was not handed to the engine: it begins with \"-\", so the engine would read it as "
                             "an option"));
    QCOMPARE(panel.shown.file, QString());
    QCOMPARE(panel.shown.frames, QString());

    QVERIFY(panel.OpenFrames(dir.filePath("shots"), reason));
    QCOMPARE(panel.out->text(), QString("shots.mp4"));
    // The name follows the frames while the box holds the name it was given; a name
    // typed there stays through a new choice of frames.
    QDir(dir.path()).mkdir("more");
    // The suggested name goes from shots.mp4 to more.mp4 with the frames, because nobody has
    // changed it in between.
    QVERIFY(panel.OpenFrames(dir.filePath("more"), reason));
    QCOMPARE(panel.out->text(), QString("more.mp4"));
    // A typed name is kept through the next choice of frames. Clearing the box ends that, and the
    // choice after it suggests shots.mp4 again.
    panel.out->setText("day.mov");
    QVERIFY(panel.OpenFrames(dir.filePath("shots"), reason));
    QCOMPARE(panel.out->text(), QString("day.mov"));
    panel.out->clear();
    QVERIFY(panel.OpenFrames(dir.filePath("shots"), reason));
    QCOMPARE(panel.out->text(), QString("shots.mp4"));
    // The spy begins after the choices of frames, so the count of 2 below belongs to opening the
    // file and to the answer about it.
    QSignalSpy changed(&panel, &MediaPanel::Changed);
    QVERIFY(panel.OpenFile(dir.filePath("song.wav"), reason));
    // A new file forgets the frames.
    QCOMPARE(panel.shown.frames, QString());
    QCOMPARE(panel.readState->text(), QString("reading"));
    // OpenFile returns before the reader has answered. Until then the row says "reading", and the
    // facts hold nothing about this file.
    QTRY_VERIFY(panel.shown.facts.read);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(panel.readState->text(), QString("audio, wav"));
    QCOMPARE(panel.fileValue->text(), QString("song.wav"));
    QVERIFY(panel.measure->isEnabled());
    // Frames taken after it keep the file's facts.
    QVERIFY(panel.OpenFrames(dir.filePath("shots"), reason));
    QVERIFY(panel.shown.facts.read);
  }

  void FileTheReaderRefuses() {
    QTemporaryDir dir;
    MediaWrite(dir.filePath("clip.avi"), "x");
    MediaPanelReady ready;
    QString reason;
    // The file exists, so the choice is taken. The refusal comes later, as the reader's answer.
    QVERIFY(ready.panel.OpenFile(dir.filePath("clip.avi"), reason));
    // The wait is for the end of reading, because facts.read does not become true for a refused
    // file.
    QTRY_VERIFY(!ready.panel.reading);
    QCOMPARE(ready.panel.shown.factsRefusal, QString("the media reader does not read .avi files"));
    QCOMPARE(ready.panel.readState->text(), QString("refused"));
    QCOMPARE(ready.panel.loudnessNote->text(), QString("The reader refused this file"));
  }

  void MeasuringLoudness_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("record kept") << true;
    QTest::newRow("no record") << false;
  }

  void MeasuringLoudness() {
    QFETCH(bool, keep);
    QTemporaryDir dir;
    MediaWrite(dir.filePath("song.wav"), "RIFF");
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;
    QVERIFY(panel.OpenFile(dir.filePath("song.wav"), reason));
    QTRY_VERIFY(panel.shown.facts.read);
    panel.keepRecord->setChecked(keep);
    QSignalSpy settled(&panel, &MediaPanel::Settled);
    QVERIFY2(panel.StartLoudness(reason), qPrintable(reason));
    // These checks come straight after the start, before any event is handled, so the run cannot
    // have settled in between.
    QCOMPARE(panel.lastOutcome, MediaPanel::Running);
    QCOMPARE(panel.outcomeLine->text(), QString("Measuring loudness (song.wav)"));
    QVERIFY(panel.stop->isEnabled());
    QVERIFY(!panel.measure->isEnabled());
    QCOMPARE(panel.loudnessNote->text(), QString("A run is going"));
    QTRY_COMPARE(panel.lastOutcome, MediaPanel::Done);
    // Settled is sent once when the run starts and once when it ends.
    QCOMPARE(settled.count(), 2);
    QCOMPARE(panel.outcomeLine->text(), QString("Loudness measured (-23 LUFS; true peak -1.5 dBFS)"));
    QCOMPARE(panel.lufs->text(), QString("-23 LUFS"));
    // The engine's own lines are kept in the order they came.
    QCOMPARE(panel.progressLines, (QStringList{"decoding song.wav", "measured"}));
    QVERIFY(panel.elapsedLine->text().startsWith("finished after "));
    // The measurement is left beside the song only when the box was ticked. The level reaches the
    // panel either way.
    QCOMPARE(QFileInfo::exists(dir.filePath("song.wav.loudness.json")), keep);
    QVERIFY(!panel.stop->isEnabled());
    QCOMPARE(MediaReasonOf(panel, "MediaLufs"),
             QString("measured by Kesk stand-in engine and written to the sheet with the record it left"));
  }

  // An answer about a file chosen earlier never lands on the file chosen since, in
  // whichever order the answers come.
  void AnswersAboutAnEarlierChoiceStayOffTheNewOne() {
    QTemporaryDir dir;
    MediaWrite(dir.filePath("first.wav"), "RIFF");
    MediaWrite(dir.filePath("second.png"), "png");
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;

    // The reader's answer about the first file comes late.
    {
      // The variable lives only for this block. The run launched in it is slowed by 800 ms, while
      // the reader's run for the second file answers at once and overtakes it.
      KeskTest::Env late("KESK_STANDIN_RUN_SLEEP_MS", "800");
      QVERIFY(panel.OpenFile(dir.filePath("first.wav"), reason));
    }
    QVERIFY(panel.OpenFile(dir.filePath("second.png"), reason));
    QTRY_VERIFY(panel.shown.facts.read);
    // The late answer must have come in before the facts are checked, or the test would pass
    // without having met it. Handling the events afterwards lets a reply that is still queued
    // reach the panel.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(panel.shown.facts.file, QString("second.png"));
    QVERIFY(!panel.reading);

    // So does the loudness of the first file, measured before the second was chosen.
    QVERIFY(panel.OpenFile(dir.filePath("first.wav"), reason));
    QTRY_VERIFY(panel.shown.facts.read);
    {
      KeskTest::Env late("KESK_STANDIN_RUN_SLEEP_MS", "800");
      QVERIFY2(panel.StartLoudness(reason), qPrintable(reason));
    }
    QVERIFY(panel.OpenFile(dir.filePath("second.png"), reason));
    // Relies on the outcomes that end a run being ordered after Running.
    QTRY_VERIFY(panel.lastOutcome > MediaPanel::Running);
    // The run still settles as done, but its level is dropped: the file now shown has neither a
    // reading nor a refusal.
    QCOMPARE(panel.lastOutcome, MediaPanel::Done);
    QCOMPARE(panel.shown.file, QDir(dir.path()).filePath("second.png"));
    QVERIFY(!panel.shown.loudness.read);
    QCOMPARE(panel.shown.loudnessRefusal, QString());
  }

  void StreamedRepliesThatAreNoRecord_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("refusal");
    // Words on standard error become the refusal when the answer is no JSON. The line break is
    // passed as a backslash and an n, and the refusal is expected without it.
    QTest::newRow("words on standard error") << QByteArray("nonsense") << QByteArray("ffmpeg is missing\\n")
                                             << int(MediaPanel::Refused) << "loudness not measured"
                                             << "ffmpeg is missing";
    QTest::newRow("no JSON and no words") << QByteArray("nonsense") << QByteArray() << int(MediaPanel::Unreadable)
                                          << "answer not readable" << "";
    // A record that can be read counts even when the engine exits with 3. A level of null is said
    // as silent, and a peak that is not given as "-".
    QTest::newRow("a readable record, exit 3")
        << QByteArray("{\"integratedLufs\":null,\"recordSaid\":\"short file\"}") << QByteArray()
        << int(MediaPanel::Done) << "loudness measured (silent; true peak -)" << "";
  }

  void StreamedRepliesThatAreNoRecord() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(int, outcome);
    QFETCH(QString, sentence);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    MediaWrite(dir.filePath("song.wav"), "RIFF");
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;
    QVERIFY(panel.OpenFile(dir.filePath("song.wav"), reason));
    QTRY_VERIFY(panel.shown.facts.read);
    // Set only after the file has been read, so that the reader gets its usual answer and the
    // loudness run alone gets this one.
    KeskTest::Env stdoutText("KESK_STANDIN_RUN_STDOUT", out);
    KeskTest::Env stderrText("KESK_STANDIN_RUN_STDERR", err);
    // The row with a readable record exits with 3, the two without one with 1.
    KeskTest::Env exitCode("KESK_STANDIN_RUN_EXIT", outcome == MediaPanel::Done ? "3" : "1");
    QVERIFY(panel.StartLoudness(reason));
    QTRY_VERIFY(panel.lastOutcome != MediaPanel::Running);
    QCOMPARE(int(panel.lastOutcome), outcome);
    QCOMPARE(panel.lastSentence, sentence);
    QCOMPARE(panel.shown.loudnessRefusal, refusal);
    // A silent level and the record's own sentence qualify a reading.
    QCOMPARE(panel.qualifying, outcome == MediaPanel::Done ? 2 : 0);
  }

  // A file or frames folder whose name begins with "-" reaches the media reader, the
  // loudness verb and timelapse as a path in the run's folder, never as an option.
  void NamesReachTheVerbsAsPaths() {
    // Set before the first run, so that the log holds the whole sequence from the reader onwards.
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "media-runs.log");
    QTemporaryDir dir;
    // A leading "-" is what an engine could take for an option. The second name has a dot in it as
    // well, so the folder's name is tested whole.
    MediaWrite(dir.filePath("-tone.wav"), "RIFF");
    QDir(dir.path()).mkdir("-shots.d");
    MediaWrite(dir.filePath("-shots.d/f0.png"), "png");
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;
    QVERIFY2(panel.OpenFile(dir.filePath("-tone.wav"), reason), qPrintable(reason));
    QTRY_VERIFY(panel.shown.facts.read);
    QVERIFY2(panel.StartLoudness(reason), qPrintable(reason));
    // One run at a time: the film is started only after the loudness has settled.
    QTRY_COMPARE(panel.lastOutcome, MediaPanel::Done);
    QVERIFY2(panel.OpenFrames(dir.filePath("-shots.d"), reason), qPrintable(reason));
    panel.out->setText("shots.mp4");
    // A dry run needs no ffmpeg, and its arguments still show how the folder's name is passed.
    panel.dry->setChecked(true);
    QVERIFY2(panel.StartFilm(reason), qPrintable(reason));
    QTRY_VERIFY(panel.lastOutcome != MediaPanel::Running);
    QCOMPARE(panel.lastOutcome, MediaPanel::Done);
    // The "./" in front makes a path of each name. The list also fixes the order of the runs and
    // the rate of 12 that the panel starts with.
    QCOMPARE(MediaRunsLogged("media-runs.log", {"media", "audio", "timelapse"}),
             (QList<QStringList>{{"media", "./-tone.wav", "--json"},
                                 {"audio", "loudness", "./-tone.wav", "--json"},
                                 {"timelapse", "./-shots.d", "--out", "shots.mp4", "--fps", "12", "--dry", "--json"}}));
  }

  // A refused choice while a run goes is said on the outcome line; the run's clock goes
  // on and its outcome stays a run under way until it ends.
  void ARefusalDuringARunLeavesItsClock() {
    QTemporaryDir dir;
    MediaWrite(dir.filePath("song.wav"), "RIFF");
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;
    QVERIFY(panel.OpenFile(dir.filePath("song.wav"), reason));
    QTRY_VERIFY(panel.shown.facts.read);
    // The gate keeps the run going until Release, so the checks in between do not depend on how
    // fast the machine is.
    const KeskTest::RunGate gate("loudness-gate");
    {
      KeskTest::Env held("KESK_STANDIN_RUN_HOLD", gate.Name());
      QVERIFY2(panel.StartLoudness(reason), qPrintable(reason));
    }
    QVERIFY(!panel.OpenFile(dir.filePath("gone.wav"), reason));
    // The refusal is settled by hand while the run is alive. It changes the line that is shown,
    // but neither lastOutcome nor lastSentence, which go on describing the run.
    panel.Settle(MediaPanel::Refused, reason);
    QCOMPARE(panel.outcomeLine->text(),
             QString("gone.wav is not a file on this machine, so nothing was handed to the media reader"));
    QCOMPARE(panel.lastOutcome, MediaPanel::Running);
    QCOMPARE(panel.lastSentence, QString("measuring loudness (song.wav)"));
    // The clock reaching 1 s after the refusal shows that it was not stopped by it.
    QTRY_COMPARE(panel.elapsedLine->text(), QString("Elapsed: 1 s"));
    QVERIFY(panel.running.Alive());
    QVERIFY(gate.Release());
    // Once released, the run settles as usual and its result takes the place of the refusal on the
    // line.
    QTRY_COMPARE_WITH_TIMEOUT(panel.lastOutcome, MediaPanel::Done, 30000);
    QVERIFY(panel.elapsedLine->text().startsWith("finished after "));
    QCOMPARE(panel.outcomeLine->text(), QString("Loudness measured (-23 LUFS; true peak -1.5 dBFS)"));
  }

  // The clock runs out at the limit the run started with, which is the one it names,
  // whatever the box holds by then.
  void TheClockRunsOutAtTheLimitItStartedWith() {
    QTemporaryDir dir;
    MediaWrite(dir.filePath("song.wav"), "RIFF");
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    // Has to be set before the start, when the limit is fixed.
    panel.giveUpMsPerSecond = 50;  // the box's 10 s become 500 ms
    QString reason;
    QVERIFY(panel.OpenFile(dir.filePath("song.wav"), reason));
    QTRY_VERIFY(panel.shown.facts.read);
    panel.giveUp->setValue(10);
    {
      // The engine sleeps for 30 s, far beyond the 500 ms, so only the clock can end this run.
      KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "30000");
      QVERIFY2(panel.StartLoudness(reason), qPrintable(reason));
    }
    // At 50 ms a second the new value would allow 180 s, longer than the engine sleeps. A limit
    // read from the box at the end would therefore not give RanOut here.
    panel.giveUp->setValue(3600);
    QTRY_COMPARE(panel.lastOutcome, MediaPanel::RanOut);
    QCOMPARE(panel.lastSentence, QString("clock ran out (limit 10 s)"));
  }

  void StoppingARun() {
    QTemporaryDir dir;
    MediaWrite(dir.filePath("song.wav"), "RIFF");
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;
    QVERIFY(panel.OpenFile(dir.filePath("song.wav"), reason));
    QTRY_VERIFY(panel.shown.facts.read);
    // Long enough that the run is still alive when the button is pressed.
    KeskTest::Env sleep("KESK_STANDIN_RUN_SLEEP_MS", "30000");
    QVERIFY(panel.StartLoudness(reason));
    QVERIFY(panel.running.Alive());
    // A click does nothing on a greyed button, so this also needs Stop to be enabled during a run.
    panel.stop->click();
    // Giving up is settled only once the process has ended, hence the wait.
    QTRY_COMPARE(panel.lastOutcome, MediaPanel::GivenUp);
    QVERIFY2(panel.lastSentence.startsWith("given up on (after "), qPrintable(panel.lastSentence));
    QVERIFY(!panel.shown.loudness.read);
    // Nothing came from the engine, and nothing is said to be on its way.
    QCOMPARE(panel.progressBlock->text(), QString());
    // With the run gone the same file can be measured again without being opened anew.
    QVERIFY(panel.measure->isEnabled());
  }

  void SettingControlsByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("reason");
    // The bounds of the rate are 1 and 120, both allowed.
    QTest::newRow("rate out of range") << "MediaFpsBox" << "500" << false
                                       << "MediaFpsBox takes 1 to 120 and 500 is outside it";
    QTest::newRow("rate not a number") << "MediaFpsBox" << "12.5" << false
                                       << "MediaFpsBox takes a whole number and 12.5 is not one";
    QTest::newRow("rate") << "MediaFpsBox" << "24" << true << "";
    QTest::newRow("video name") << "MediaOutBox" << "walk.mov" << true << "";
    QTest::newRow("dry run on") << "MediaDry" << "true" << true << "";
    QTest::newRow("dry run, another word") << "MediaDry" << "yes" << false
                                           << "MediaDry is on or off, and yes is neither true nor false";
    // A row and the box inside it have different names. The row MediaFps exists but holds no
    // value, and it gets another reason than a name that is not there at all.
    QTest::newRow("row of a spin box") << "MediaFps" << "24" << false
                                       << "MediaFps is not a control this window knows how to set";
    QTest::newRow("no such control") << "MediaColour" << "red" << false
                                     << "there is no control called MediaColour on the media panel";
  }

  void SettingControlsByName() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, taken);
    QFETCH(QString, reason);
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    // Without frames the reason of Assemble Film would be about them, and would not show the rate,
    // the name or the dry run.
    panel.shown.frames = QStringLiteral("/tmp/shots");
    QString why;
    QCOMPARE(panel.SetControl(name, value, why), taken);
    QCOMPARE(why, reason);
    // A refusal does not always leave the box alone: 500 is refused and the box then stands at its
    // upper bound of 120, while 12.5 leaves it at the 12 it began with.
    if (name == QLatin1String("MediaFpsBox")) QCOMPARE(panel.fps->value(), taken ? 24 : value == "500" ? 120 : 12);
    if (taken) {
      // The notes follow a value set by name as they follow an edit by hand.
      QVERIFY2(panel.ReasonOfRow("MediaAssemble").contains(name == "MediaDry" ? ", as a dry run"
                                                           : name == "MediaOutBox" ? "into walk.mov"
                                                                                   : "at 24 frames"),
               qPrintable(panel.ReasonOfRow("MediaAssemble")));
    }
  }

  void WhatThePanelSays() {
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    const QStringList lines = panel.WhatItSays().split('\n');
    // The lines are checked by position, so a line added to or taken from WhatItSays moves all
    // those after it, and the numbers here with them.
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines[0], QString("file: No file"));
    QCOMPARE(lines[2], QString("can open: 10 file formats"));
    QCOMPARE(lines[3], QString("      because: the engine named them: .wav .mp3 .flac .ogg .mp4 .m4v .mov .png .jpg .jpeg"));
    QCOMPARE(lines[7], QString("film assembled: -"));
    QCOMPARE(lines[8], QString("the Measure Loudness button is: greyed"));
    QCOMPARE(lines[9], QString("and the line under it says: No file chosen"));
    QCOMPARE(lines[14], QString("the Give Up button is: greyed"));
    // The limit before anyone has changed it, longer than the engine's own 300 s.
    QCOMPARE(lines[15], QString("this window gives up at 360 s"));
    QCOMPARE(lines[16], QString("outcome: Last run  None"));
    // The last two of the 21 lines. No run has been made, so there are 0 engine lines and the
    // block is empty.
    QCOMPARE(lines.mid(19), (QStringList{"the engine's own lines, 0:", "  and the progress block says: "}));
    // A name that is not on the panel and a control that has no reason get different sentences.
    QCOMPARE(panel.ReasonOfRow("MediaColour"), QString("there is no control called MediaColour on this panel"));
    QCOMPARE(panel.ReasonOfRow("MediaFpsBox"), QString("no reason is set on MediaFpsBox"));
  }

  // Every row of the panel is named once: two rows of one name read as one said twice.
  void NoTwoRowsShareAName() {
    MediaPanelReady ready;
    QStringList names;
    // The pattern finds rows and also the boxes and buttons inside them, whose names begin alike.
    // The test below keeps only real rows.
    for (QWidget* row : ready.panel.findChildren<QWidget*>(QRegularExpression("^Media"))) {
      const QList<QLabel*> cells = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
      // A row has a direct label in the first place of its layout. A widget with no label, with no
      // layout or with the label further on is not a named row.
      if (cells.isEmpty() || !row->layout() || row->layout()->indexOf(cells.first()) != 0) continue;
      if (!cells.first()->text().isEmpty()) names << cells.first()->text();
    }
    // Shows that the search found rows at all, since an empty list has no doubles either.
    QVERIFY2(names.contains("Frames"), qPrintable(names.join(", ")));
    // A set drops repeats: names used twice make it smaller than the list.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
  }

  void FocusingARowShowsItsReason() {
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    // Shown first, so that the row can really take the focus.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QString said;
    // The call hands back the row's reason, and the panel's information line then says the same.
    QVERIFY2(panel.FocusControl("MediaGiveUp", said), qPrintable(said));
    QCOMPARE(said, QString("360 s here against the engine's 300 s, so nothing this window does cuts a run short"));
    QCOMPARE(panel.InfoLine(), said);
    QVERIFY(!panel.FocusControl("MediaColour", said));
    QCOMPARE(said, QString("there is no control called MediaColour on the media panel"));
  }

  void AssemblingFrames() {
    QTemporaryDir dir;
    const QString shots = dir.filePath("shots");
    QDir(dir.path()).mkdir("shots");
    // Well in the past, so that the latest frame, 100 s later, does not lie in the future.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1000);
    // The steps are 10, 10 and 80 s: the last one stands out as a gap, and the whole covers 100 s.
    const int moments[] = {0, 10, 20, 100};
    for (int i = 0; i < 4; ++i) {
      const QString path = QStringLiteral("%1/f%2.png").arg(shots).arg(i);
      MediaWrite(path, "png");
      // The file is opened a second time because a file's time can be set only while it is open,
      // and after its bytes were written, which would change the time again.
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(start.addSecs(moments[i]), QFileDevice::FileModificationTime));
    }
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;
    QVERIFY(panel.OpenFrames(shots, reason));
    // Without a dry run and without ffmpeg the stand-in writes no video and says so.
    KeskTest::Env noFfmpeg("KESK_STANDIN_FFMPEG", "missing");
    QVERIFY(panel.StartFilm(reason));
    QCOMPARE(panel.outcomeLine->text(), QString("Assembling film (shots)"));
    QTRY_VERIFY(panel.lastOutcome != MediaPanel::Running);
    QCOMPARE(panel.lastOutcome, MediaPanel::Refused);
    QCOMPARE(panel.lastSentence, QString("film not assembled"));
    QCOMPARE(panel.shown.filmRefusal,
             QString("ffmpeg not found, so no film was written; --dry works without it"));
    QCOMPARE(panel.progressLines.size(), 1);
    QCOMPARE(panel.progressBlock->text(), panel.progressLines.last());

    panel.dry->setChecked(true);
    // Counting starts after the refused run, so 2 means that the dry run has started and ended.
    // Waiting on lastOutcome alone would not tell the two runs apart so directly.
    QSignalSpy settled(&panel, &MediaPanel::Settled);
    QVERIFY(panel.StartFilm(reason));
    QTRY_COMPARE(settled.count(), 2);
    QCOMPARE(panel.lastOutcome, MediaPanel::Done);
    // A check writes no video, and nothing says a film was assembled.
    QCOMPARE(panel.lastSentence,
             QString("film checked, no video written (4 frames; plays 0.333 s; covers 100 s of real time)"));
    QCOMPARE(panel.filmSaid->text(), QString("not written (checked only): 4 frames, 0.333 s played"));
    // Dry, one gap, moments from the files' times.
    QCOMPARE(panel.qualifying, 3);
    // The refusal of the first run does not outlive a run that succeeds.
    QCOMPARE(panel.shown.filmRefusal, QString());
  }

  // A film of the name Video gives already where films go is not written over: the
  // panel says so before any run. The film its own last run made is said as that run's
  // result, not as something in the way.
  void AFilmAlreadyThereIsNotWrittenOver_data() {
    QTest::addColumn<bool>("madeHere");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a film from before") << false << "shots.mp4 is there already"
                                        << "timelapse overwrites nothing, so shots.mp4 in %1 stays as it is: name the "
                                           "film otherwise in Video";
    QTest::newRow("the film the last run made") << true << "Film written: shots.mp4"
                                                << "shots.mp4 was written beside the frames directory by the last "
                                                   "run. timelapse overwrites nothing, so another name in Video "
                                                   "makes another film";
  }
  void AFilmAlreadyThereIsNotWrittenOver() {
    QFETCH(bool, madeHere);
    QFETCH(QString, note);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("shots"));
    MediaWrite(dir.filePath("shots/f0.png"), "png");
    if (!madeHere) MediaWrite(dir.filePath("shots.mp4"), "mp4");
    // Names a test program in place of ffmpeg, so that a film can be written from a frame that is
    // no real picture.
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", WriteTestFfmpeg(dir, QString(), 0, false).toUtf8());
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString why;
    QVERIFY(panel.OpenFrames(dir.filePath("shots"), why));
    if (madeHere) {
      QVERIFY2(panel.StartFilm(why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(panel.lastOutcome != MediaPanel::Running, 60000);
      QVERIFY2(panel.lastOutcome == MediaPanel::Done, qPrintable(panel.shown.filmRefusal));
      QVERIFY(QFileInfo(dir.filePath("shots.mp4")).isFile());
    }
    // Holds in both rows without a further act: right after the frames are chosen when the film is
    // there already, and right after the run when it made the film.
    QVERIFY(!panel.assemble->isEnabled());
    QCOMPARE(panel.filmNote->text(), note);
    // Only one of the two reasons has a place to fill.
    const QString expected = reason.contains("%1") ? reason.arg(QDir(dir.path()).dirName()) : reason;
    QCOMPARE(panel.ReasonOfRow("MediaAssemble"), expected);
    // Starting directly is refused with the same sentence that the button gives.
    QVERIFY(!panel.StartFilm(why));
    QCOMPARE(why, expected);
    // A check writes nothing, so it may run; another name may be written.
    panel.dry->setChecked(true);
    QVERIFY(panel.assemble->isEnabled());
    // Without the dry run the name is taken again. Only the new name then frees the button.
    panel.dry->setChecked(false);
    panel.out->setText("shots-2.mp4");
    QVERIFY(panel.assemble->isEnabled());
  }

  // A film of one frame says so in the singular, in the panel and in the engine's lines.
  void AFilmOfOneFrameSaysOneFrame() {
    QTemporaryDir dir;
    const QString shots = dir.filePath("shots");
    QVERIFY(QDir(dir.path()).mkdir("shots"));
    MediaWrite(shots + "/f0.png", "png");
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;
    QVERIFY(panel.OpenFrames(shots, reason));
    // The single frame is three bytes and no picture. A dry run counts it all the same, as nothing
    // is encoded.
    panel.dry->setChecked(true);
    QVERIFY2(panel.StartFilm(reason), qPrintable(reason));
    QTRY_VERIFY(panel.lastOutcome != MediaPanel::Running);
    QCOMPARE(panel.lastOutcome, MediaPanel::Done);
    // Only the beginning is compared, up to the count and its noun. The times that follow are left
    // open.
    QVERIFY2(panel.lastSentence.startsWith("film checked, no video written (1 frame; "), qPrintable(panel.lastSentence));
    QVERIFY2(panel.filmSaid->text().startsWith("not written (checked only): 1 frame, "), qPrintable(panel.filmSaid->text()));
    QVERIFY2(panel.progressLines.contains("collected 1 frame"), qPrintable(panel.progressLines.join(" | ")));
  }

  // Six frames a second apart but for one 30 s break, assembled by the real ffmpeg into
  // a film the media page shows as written; a dry run beside it writes nothing.
  void AssemblingAFilmWithFfmpeg() {
    // With the variable gone nothing points the engine to a test program, so the ffmpeg of the
    // machine is used.
    qunsetenv("KESK_STANDIN_FFMPEG");
    QTemporaryDir dir;
    const QString shots = dir.filePath("shots");
    QVERIFY(QDir(dir.path()).mkdir("shots"));
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1000);
    // The steps are 1, 1, 30, 1 and 1 s. The break comes after the third frame, and the whole
    // covers 34 s.
    const int moments[] = {0, 1, 2, 32, 33, 34};
    // Real pictures this time, as ffmpeg has to decode them. Their 64 x 48 px is the size the
    // sheet has to report for the film.
    QImage frame(64, 48, QImage::Format_RGB32);
    for (int i = 0; i < 6; ++i) {
      frame.fill(QColor(40 * i, 90, 120));
      const QString path = QStringLiteral("%1/f%2.png").arg(shots).arg(i);
      QVERIFY(frame.save(path, "PNG"));
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(start.addSecs(moments[i]), QFileDevice::FileModificationTime));
    }
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    MediaSheet sheet(nullptr);
    // The sheet is filled anew on each change, as it sees the panel only through this connection.
    // It is declared after the panel and so goes first, which ends the connection while the panel
    // still lives.
    connect(&panel, &MediaPanel::Changed, &sheet, [&] { sheet.Show(panel.shown); });
    QString reason;
    QVERIFY(panel.OpenFrames(shots, reason));
    QCOMPARE(panel.out->text(), QString("shots.mp4"));
    QVERIFY(!panel.dry->isChecked());
    QVERIFY2(panel.StartFilm(reason), qPrintable(reason));
    QTRY_VERIFY_WITH_TIMEOUT(panel.lastOutcome != MediaPanel::Running, 120000);
    QVERIFY2(panel.lastOutcome == MediaPanel::Done, qPrintable(panel.shown.filmRefusal));
    // 6 frames at 12 a second play 0.5 s.
    QCOMPARE(panel.lastSentence, QString("film assembled (6 frames; plays 0.5 s; covers 34 s of real time)"));
    QCOMPARE(panel.filmSaid->text(), QString("shots.mp4: 6 frames, 0.5 s played"));

    const QString video = dir.filePath("shots.mp4");
    const QJsonArray streams = ProbeVideoStreams(video, reason);
    QVERIFY2(streams.size() == 1, qPrintable(reason));
    // The frames are counted in the written file, so none was lost or doubled on the way.
    QCOMPARE(streams[0].toObject().value("nb_read_frames").toString(), QString("6"));
    // Worked out here from the file on disk, and then compared with what the panel reports and
    // what the sheet shows.
    const QString sha = Sha256OfFile(video);
    QVERIFY(!panel.shown.film.dry);
    QVERIFY(panel.shown.film.measuredRead);
    QCOMPARE(panel.shown.film.outputSha256, sha);
    QVERIFY(QFileInfo(video + ".timelapse.json").isFile());
    const QString said = sheet.WhatItSays();
    QVERIFY2(said.contains("\nsha256  " + sha + "\n"), qPrintable(said));
    // Exactly one break is said: the steps of 1 s do not count as breaks.
    QCOMPARE(said.count("with nothing recorded"), 1);
    QVERIFY2(said.contains("after frame 3, 30 s with nothing recorded"), qPrintable(said));
    QVERIFY2(said.contains("\nfile as written  64 x 48 px   "), qPrintable(said));
    QVERIFY(!said.contains("not written"));

    // Hidden files are listed too, so that a temporary file left behind would show as well.
    const auto entries = [&dir] {
      return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();
    panel.dry->setChecked(true);
    // A name not in use, so a film or a record written by mistake would be a new entry in the
    // folder.
    panel.out->setText("dry.mp4");
    QVERIFY2(panel.StartFilm(reason), qPrintable(reason));
    QTRY_VERIFY_WITH_TIMEOUT(panel.lastOutcome != MediaPanel::Running, 120000);
    QCOMPARE(panel.lastOutcome, MediaPanel::Done);
    QVERIFY(panel.shown.film.dry);
    QCOMPARE(entries(), before);
    QVERIFY(sheet.WhatItSays().contains("\nvideo  not written\n"));
  }

  // A film that ffmpeg does not finish, or whose name is taken, leaves no file behind
  // and settles refused with the engine's words.
  void AFilmNotWrittenLeavesNothing_data() {
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("ffmpeg fails silently") << false << "ffmpeg exited 1 and wrote no film";
    // Only the beginning of the sentence, as the rest names the temporary folder.
    QTest::newRow("the name is taken") << true << "timelapse overwrites nothing, so shots.mp4";
  }
  void AFilmNotWrittenLeavesNothing() {
    QFETCH(bool, taken);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString shots = dir.filePath("shots");
    QVERIFY(QDir(dir.path()).mkdir("shots"));
    MediaWrite(shots + "/a.png", "png");
    MediaWrite(shots + "/b.png", "png");
    if (taken) MediaWrite(dir.filePath("shots.mp4"), "kept");
    // The test program exits with 1 and says nothing, so the refusal has to be the engine's own
    // words about that.
    KeskTest::Env ffmpeg("KESK_STANDIN_FFMPEG", WriteTestFfmpeg(dir, QString(), 1, false).toUtf8());
    MediaPanelReady ready;
    MediaPanel& panel = ready.panel;
    QString reason;
    QVERIFY(panel.OpenFrames(shots, reason));
    if (taken) {
      // The window sees the name taken before the engine would, and starts nothing.
      QVERIFY(!panel.StartFilm(reason));
      QVERIFY2(reason.startsWith(refusal), qPrintable(reason));
    } else {
      QVERIFY2(panel.StartFilm(reason), qPrintable(reason));
      QTRY_VERIFY(panel.lastOutcome != MediaPanel::Running);
      QCOMPARE(panel.lastOutcome, MediaPanel::Refused);
      // The engine's lines come before its last word.
      QVERIFY2(panel.shown.filmRefusal.endsWith(refusal), qPrintable(panel.shown.filmRefusal));
    }
    // When the name was taken the file has to hold its old bytes. When ffmpeg failed there must be
    // no film with content: a file that is not there reads as empty.
    QFile kept(dir.filePath("shots.mp4"));
    QCOMPARE(kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray(), taken ? QByteArray("kept") : QByteArray());
    // In neither case is there a record beside a film that was not made.
    QVERIFY(!QFileInfo::exists(dir.filePath("shots.mp4.timelapse.json")));
  }
};

KESK_TEST(MediaPanelTest)
#include "MediaPanelTest.moc"

/*
 * Builds the form, footer and explanation strip of the media panel, and runs engine verbs as child
 * processes to read a file, measure its loudness or assemble a folder of frames into a film. A
 * choice goes into the shared record shown, replies are written into the same record, and
 * NoteTheFigures and NoteWhatCanBeRun redraw labels, reasons and buttons from it, so a change of
 * state has to be followed by both. Loudness and film runs share one running handle, one clock and
 * one progress block: a start passes its Can... check, settles as Running, goes through
 * RunStreamed and ends in StreamedReply, which calls Settle. The formats and facts questions run
 * beside them and leave that handle alone.
 */
#include "media/MediaPanel.h"

#include "common/Sentences.h"

#include "common/Figures.h"

#include "common/AfterFirstPaint.h"
#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "common/Style.h"
#include "render/WholeRowsScroll.h"
#include "sheets/SheetRows.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kMediaQuiet(0x8a, 0x8f, 0x98);
const QColor kMediaBright(0xc0, 0xc0, 0xc0);
const QColor kMediaFactInk(0xc8, 0xc8, 0xc8);
// The sentences name these endings by index 0, 1 and 2, so the list needs at least three entries.
// A fourth would be accepted by CanAssembleFilm but left out of every sentence that lists what
// timelapse takes.
const QStringList kMediaOutputExtensions{".mp4", ".m4v", ".mov"};

// Auto fill has to be on for the colour to show: a plain child widget otherwise leaves its ground
// to its parent, whatever its palette says.
void MediaGround(QWidget* widget, const QColor& colour) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
}

// The ignored width hint keeps a long word or path from widening the panel; the text wraps and
// asks for height instead. Plain text matters because engine output lands in these labels, where
// angle brackets would otherwise be read as markup.
QLabel* MediaLine(QWidget* parent, const QColor& colour, bool bold) {
  auto* line = new QLabel(parent);
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  line->setStyleSheet(Style::Ink(colour, bold));
  return line;
}

// Whole seconds, cut and not rounded: 1999 ms gives "1" and 999 ms gives "0".
QString MediaSeconds(qint64 ms) { return QString::number(ms / 1000); }

}  // namespace

// The order of building matters. The explanation label must exist before BuildForm, which hands it
// to the rows, and the rows must exist before their width is measured for the least size. The
// first two Note calls come last because they write to the labels and buttons that BuildForm
// makes.
MediaPanel::MediaPanel(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // The rows stand over the footer: the last one that fits stands whole above it.
  auto* scroll = new WholeRowsScroll(this);
  scroll->setObjectName(QStringLiteral("MediaRows"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rowsScroll = scroll;
  formWidget = new QWidget(scroll);
  MediaGround(formWidget, QColor(0x24, 0x24, 0x24));
  auto* form = new QVBoxLayout(formWidget);
  form->setContentsMargins(10, 8, 10, 8);
  form->setSpacing(4);
  scroll->setWidget(formWidget);
  layout->addWidget(scroll, 1);

  footerWidget = new QWidget(this);
  MediaGround(footerWidget, QColor(0x1a, 0x1a, 0x1a));
  auto* footer = new QVBoxLayout(footerWidget);
  footer->setContentsMargins(10, 6, 10, 6);
  footer->setSpacing(3);
  layout->addWidget(footerWidget, 0);

  auto* strip = new QWidget(this);
  stripWidget = strip;
  MediaGround(strip, QColor(0x2f, 0x2f, 0x2f));
  strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* stripLayout = new QVBoxLayout(strip);
  stripLayout->setContentsMargins(10, 5, 10, 5);
  auto* infoScroll = new QScrollArea(strip);
  infoScroll->setWidgetResizable(true);
  infoScroll->setFrameShape(QFrame::NoFrame);
  infoScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Transparent, so that the strip's own ground shows through the scroll area rather than a second
  // colour.
  infoScroll->setStyleSheet(QStringLiteral("background: transparent;"));
  info = new QLabel(infoScroll);
  info->setObjectName(QStringLiteral("MediaPanelInfo"));
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  info->setProperty("idle", QString());
  info->setStyleSheet(Style::Ink(kMediaQuiet, false));
  infoScroll->setWidget(info);
  // Fixed at three lines of text and 6 pixels, so a long reason scrolls inside the strip and does
  // not push the rows above it up and down. With a line spacing of 16 that is 3 * 16 + 6 = 54
  // pixels.
  infoScroll->setFixedHeight(3 * info->fontMetrics().lineSpacing() + 6);
  stripLayout->addWidget(infoScroll);
  layout->addWidget(strip, 0);

  BuildForm(form, footer);
  // The stretch follows the last row, so spare height collects under the rows and they stay packed
  // at the top.
  form->addStretch(1);
  // The footer's buttons end where the rows' own end: beside the rows' scroll bar they
  // would stand under it.
  QScrollBar* rowsBar = scroll->verticalScrollBar();
  // A maximum of 0 means that the rows fit and no bar takes width. With a bar 14 pixels wide the
  // footer's right margin goes from 10 to 24. The footer widget is the connection's context, so
  // the captured layout, which it owns, is not touched after it is gone.
  connect(rowsBar, &QScrollBar::rangeChanged, footerWidget, [footer, rowsBar](int, int most) {
    const int beside = most > 0 ? rowsBar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rowsBar) : 0;
    footer->setContentsMargins(10, 6, 10 + beside, 6);
  });

  // At least 272 wide, and as wide as the rows need beside their scroll bar: they never
  // scroll sideways, so a narrower panel would cut their buttons and boxes off.
  setMinimumSize(std::max(272, SheetRows::RowsWidth(scroll)), kLeastHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // The place the panel stands in (a dock's scrolled view) and its rows, which grow as
  // notes show and lines wrap, say when the least height is to be worked out again.
  if (parent) parent->installEventFilter(this);
  // Both watched widgets are told apart in eventFilter by pointer, so a further filter installed
  // on this panel needs its own test there.
  formWidget->installEventFilter(this);

  ticker = new QTimer(this);
  // Twice a second for a label that shows whole seconds, so the figure changes soon after the
  // second does. The ticker just redraws: the time itself comes from clock, and a late tick loses
  // nothing.
  ticker->setInterval(500);
  connect(ticker, &QTimer::timeout, this, [this] {
    elapsedLine->setText(QStringLiteral("Elapsed: %1 s").arg(MediaSeconds(clock.isValid() ? clock.elapsed() : 0)));
  });

  // The engine is asked once the window is on screen: its child would share the
  // processor with the window's first frame.
  AfterFirstPaint(this, [this] { AskWhatItReads(); });
  // The first drawing happens before the engine has answered, so the formats row starts with the
  // dash and the reason that the question is still out.
  NoteTheFigures();
  NoteWhatCanBeRun();
}

MediaPanel::~MediaPanel() = default;

// Watches without consuming: the event goes on to the base class whichever way the tests fall. The
// parent is tested for null before its height is read, since a panel may stand in no parent at
// all.
bool MediaPanel::eventFilter(QObject* watched, QEvent* event) {
  const bool placeResized = watched == parentWidget() && event->type() == QEvent::Resize;
  const bool rowsChanged = watched == formWidget && event->type() == QEvent::LayoutRequest;
  if ((placeResized || rowsChanged) && parentWidget()) FitTo(parentWidget()->height());
  return QWidget::eventFilter(watched, event);
}

// Chooses which part scrolls. In a place tall enough for the parts' least height, the panel's
// minimum is kLeastHeight and the rows scroll inside it. In a shorter place the panel asks for the
// height of everything, so that the place around it can scroll the whole panel. If the parts need
// 300, a height of 400 takes the first way; a height of 200, with rows of 700, a footer of 150 and
// a strip of 70, makes the minimum 920.
void MediaPanel::FitTo(int height) {
  // The footer and the strip under the rows may need more than the designed least.
  const int leastOfParts = layout() ? std::max(kLeastHeight, layout()->minimumSize().height()) : kLeastHeight;
  if (height >= leastOfParts) {
    // Setting a minimum asks for a new layout, which can lead back here through the event filter;
    // writing it just when it differs ends that circle.
    if (minimumHeight() != kLeastHeight) setMinimumHeight(kLeastHeight);
    return;
  }
  // Wrapped labels have no single height: a widget that trades width for height is asked at the
  // width it will get, and another one by its size hint.
  const auto tall = [](const QWidget* widget, int width) {
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
  };
  // Before the first layout the panel's width can be below its minimum, and wrapped text measured
  // at that width would come out too tall. The rows' width has a floor of 1 for a viewport that
  // has no width yet.
  const int across = std::max(width(), minimumWidth());
  const int rowsAcross = std::max(1, rowsScroll->viewport()->width());
  const int whole = tall(formWidget, rowsAcross) + 2 * rowsScroll->frameWidth() + tall(footerWidget, across) +
                    tall(stripWidget, across);
  const int least = std::max(leastOfParts, whole);
  if (minimumHeight() != least) setMinimumHeight(least);
}

// One line of the form: a label at the left, the control filling the rest, and a reason for the
// explanation strip. The control may be null and is usually made without a parent; setParent gives
// it to the row, which then owns it. With an empty reason nothing is explained yet, and a later
// call of Reason finds the row by its object name.
QWidget* MediaPanel::Row(QVBoxLayout* layout, const QString& objectName, const QString& label, QWidget* control,
                         const QString& reason) {
  auto* row = new QWidget(layout->parentWidget());
  row->setObjectName(objectName);
  // The row itself takes the Tab focus, apart from its control, so a row whose button is disabled
  // can still be reached from the keyboard.
  row->setFocusPolicy(Qt::TabFocus);
  row->setAttribute(Qt::WA_StyledBackground);
  // The leading dot limits the rule to plain QWidget objects and leaves out subclasses, so the
  // focus border is drawn round the row and not round the label or button in it.
  row->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(QColor(0x00, 0x70, 0xe0).name()));
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(6);
  auto* name = new QLabel(label, row);
  name->setMinimumWidth(112);
  name->setMaximumWidth(122);
  name->setWordWrap(true);
  name->setStyleSheet(Style::Ink(kMediaBright, false));
  rowLayout->addWidget(name);
  if (control) {
    control->setParent(row);
    rowLayout->addWidget(control, 1);
  }
  layout->addWidget(row);
  if (!reason.isEmpty()) Explain::For(row, info, reason);
  return row;
}

// Makes the label and hands it back through the reference, which is how the value members get set.
// The row starts without a reason: NoteTheFigures gives one to each row made here, by the same
// object name.
QWidget* MediaPanel::Fact(QVBoxLayout* layout, const QString& objectName, const QString& label, QLabel*& value) {
  value = MediaLine(nullptr, kMediaFactInk, false);
  return Row(layout, objectName, label, value, QString());
}

void MediaPanel::Heading(QVBoxLayout* layout, const QString& title) {
  layout->addSpacing(6);
  auto* heading = new QLabel(title, layout->parentWidget());
  heading->setStyleSheet(QStringLiteral("background: transparent; color: %1;%2")
                             .arg(QColor(0xff, 0xff, 0xff).name(), QStringLiteral(" font-weight: bold;")));
  heading->setProperty(WholeRowsScroll::kKeptWithNext, true);
  layout->addWidget(heading);
}

// Ties a reason to its row by object name alone, searching all descendants. A name that matches no
// row is passed over without a word, so renaming a row in BuildForm means changing the string at
// its Reason calls too.
void MediaPanel::Reason(const QString& rowName, const QString& reason) {
  if (auto* row = findChild<QWidget*>(rowName)) Explain::For(row, info, reason);
}

// Makes the controls, gives them their starting values and connects them at the end. The reasons
// set here for rows whose state changes, such as MediaMeasure and MediaOut, are first texts that
// NoteWhatCanBeRun replaces.
void MediaPanel::BuildForm(QVBoxLayout* form, QVBoxLayout* footer) {
  Heading(form, QStringLiteral("File"));
  chooseFile = new QPushButton(QStringLiteral("Choose File..."));
  HandId(chooseFile, QStringLiteral("media.choose-file"));
  Row(form, QStringLiteral("MediaChooseFile"), QStringLiteral("Media File"), chooseFile,
      QStringLiteral("opens a file chooser. The engine opens every picked file whatever its name. Its answer says "
                     "whether the file could be read"));
  Fact(form, QStringLiteral("MediaFile"), QStringLiteral("File"), fileValue);
  Fact(form, QStringLiteral("MediaReadState"), QStringLiteral("Status"), readState);
  Fact(form, QStringLiteral("MediaFormats"), QStringLiteral("Can Open"), formatsValue);

  Heading(form, QStringLiteral("Loudness"));
  measure = new QPushButton(QStringLiteral("Measure Loudness"));
  HandId(measure, QStringLiteral("media.measure-loudness"));
  Row(form, QStringLiteral("MediaMeasure"), QStringLiteral("Loudness"), measure,
      QStringLiteral("measures the chosen file: ffmpeg decodes the first sound track and the samples are thrown away"));
  loudnessNote = MediaLine(form->parentWidget(), kMediaQuiet, false);
  form->addWidget(loudnessNote);
  keepRecord = new QCheckBox();
  HandId(keepRecord, QStringLiteral("media.keep-record"));
  // On from the start, which means the loudness run is started without --no-record.
  keepRecord->setChecked(true);
  Row(form, QStringLiteral("MediaKeepRecord"), QStringLiteral("Save Measurement"), keepRecord,
      QStringLiteral("on, the measurement is saved as <file>.loudness.json beside the file it measured; off, nothing "
                     "is saved"));
  Fact(form, QStringLiteral("MediaLufs"), QStringLiteral("Integrated"), lufs);
  Fact(form, QStringLiteral("MediaTruePeak"), QStringLiteral("True Peak"), truePeak);

  Heading(form, QStringLiteral("Film"));
  chooseFrames = new QPushButton(QStringLiteral("Choose Frames..."));
  HandId(chooseFrames, QStringLiteral("media.choose-frames"));
  Row(form, QStringLiteral("MediaChooseFrames"), QStringLiteral("Frames"), chooseFrames,
      QStringLiteral("opens a directory chooser. Every .png, .jpg and .jpeg in it is a frame, and each frame's moment "
                     "is that file's modification time"));
  // The folder chosen reads as the Frames row's second line, under its button: one row of
  // the panel is named Frames, not two in a row.
  Fact(form, QStringLiteral("MediaFrames"), QString(), framesValue);
  fps = new QSpinBox();
  fps->setObjectName(QStringLiteral("MediaFpsBox"));
  HandId(fps, QStringLiteral("media.rate"));
  fps->setRange(1, 120);
  fps->setValue(12);
  Row(form, QStringLiteral("MediaFps"), QStringLiteral("Frame Rate"), fps,
      QStringLiteral("frames a second in the finished video. %1 is timelapse DEFAULT_FPS; the frame count divided by "
                     "this is the played duration and nothing else")
          .arg(12));
  // Remembers the last name the panel itself put in the Video box. While the box still holds that
  // text, OpenFrames and ForgetTheProject may replace it; once it differs, it counts as typed by
  // the person and is kept.
  filmNamePut = QStringLiteral("timelapse.mp4");
  out = new QLineEdit(filmNamePut);
  out->setObjectName(QStringLiteral("MediaOutBox"));
  HandId(out, QStringLiteral("media.video"));
  Row(form, QStringLiteral("MediaOut"), QStringLiteral("Video"), out,
      QStringLiteral("the file to write, beside the frames directory. timelapse takes %1, %2 and %3 only, and "
                     "overwrites nothing")
          .arg(kMediaOutputExtensions[0], kMediaOutputExtensions[1], kMediaOutputExtensions[2]));
  dry = new QCheckBox();
  HandId(dry, QStringLiteral("media.dry-run"));
  Row(form, QStringLiteral("MediaDry"), QStringLiteral("Dry Run"), dry, QString());
  Fact(form, QStringLiteral("MediaFilmSaid"), QStringLiteral("Assembled"), filmSaid);

  Heading(form, QStringLiteral("Clock"));
  giveUp = new QSpinBox();
  giveUp->setObjectName(QStringLiteral("MediaGiveUpBox"));
  HandId(giveUp, QStringLiteral("media.give-up-after"));
  giveUp->setSuffix(QStringLiteral(" s"));
  giveUp->setRange(10, 3600);
  // The same 360 that GiveUpSeconds returns while there is no box to ask.
  giveUp->setValue(360);
  Row(form, QStringLiteral("MediaGiveUp"), QStringLiteral("Time Limit"), giveUp, QString());

  // Hides the member of the same name, and is the same widget: the footer layout was made on it in
  // the constructor.
  QWidget* footerWidget = footer->parentWidget();
  // Assemble Film heads the footer, over the lines of the last run: in a short dock the
  // rows above scroll, and the act stays in view.
  assemble = new QPushButton(QStringLiteral("Assemble Film"));
  HandId(assemble, QStringLiteral("media.assemble-film"));
  Row(footer, QStringLiteral("MediaAssemble"), QStringLiteral("Film"), assemble, QString());
  filmNote = MediaLine(footerWidget, kMediaQuiet, false);
  footer->addWidget(filmNote);
  outcomeLine = MediaLine(footerWidget, kMediaBright, true);
  outcomeLine->setObjectName(QStringLiteral("MediaOutcomeLine"));
  HandId(outcomeLine, QStringLiteral("media.outcome"));
  outcomeLine->setText(QStringLiteral("Last run  None"));
  footer->addWidget(outcomeLine);
  elapsedLine = MediaLine(footerWidget, kMediaQuiet, false);
  elapsedLine->setObjectName(QStringLiteral("MediaElapsedLine"));
  HandId(elapsedLine, QStringLiteral("media.elapsed"));
  footer->addWidget(elapsedLine);
  progressBlock = MediaLine(footerWidget, kMediaQuiet, false);
  progressBlock->setObjectName(QStringLiteral("MediaProgressLines"));
  HandId(progressBlock, QStringLiteral("media.progress"));
  progressBlock->setFocusPolicy(Qt::TabFocus);
  footer->addWidget(progressBlock);
  stopRow = new QWidget(footerWidget);
  stopRow->setObjectName(QStringLiteral("MediaStop"));
  TakesTabFocusForItsReason(stopRow);
  auto* stopLayout = new QHBoxLayout(stopRow);
  stopLayout->setContentsMargins(0, 0, 0, 0);
  stop = new QPushButton(QStringLiteral("Stop"), stopRow);
  HandId(stop, QStringLiteral("media.give-up"));
  // Off until a run is alive; NoteWhatCanBeRun turns it on and off from then on.
  stop->setEnabled(false);
  stopLayout->addWidget(stop);
  stopLayout->addStretch(1);
  footer->addWidget(stopRow);

  // Connected after the starting values are in place: setValue and setText above would otherwise
  // call NoteWhatCanBeRun while some of the buttons and labels it writes to did not exist.
  connect(chooseFile, &QPushButton::clicked, this, &MediaPanel::ChooseFileAsked);
  connect(chooseFrames, &QPushButton::clicked, this, &MediaPanel::ChooseFramesAsked);
  // A start that fails has filled in the reason and settled nothing, so the button settles it as
  // Refused. A start that succeeds has already settled as Running by itself, and a second Settle
  // here would overwrite it.
  connect(measure, &QPushButton::clicked, this, [this] {
    QString reason;
    if (!StartLoudness(reason)) Settle(Refused, reason);
  });
  connect(assemble, &QPushButton::clicked, this, [this] {
    QString reason;
    if (!StartFilm(reason)) Settle(Refused, reason);
  });
  connect(stop, &QPushButton::clicked, this, &MediaPanel::Stop);
  connect(fps, &QSpinBox::valueChanged, this, &MediaPanel::NoteWhatCanBeRun);
  connect(out, &QLineEdit::textChanged, this, &MediaPanel::NoteWhatCanBeRun);
  connect(dry, &QCheckBox::toggled, this, &MediaPanel::NoteWhatCanBeRun);
  // The time limit decides no button, just the words of its own row, so it redraws the figures and
  // not what can be run.
  connect(giveUp, &QSpinBox::valueChanged, this, &MediaPanel::NoteTheFigures);
}

void MediaPanel::ChooseFileAsked() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Choose a media file"), QString(),
                                                    MediaOpenFilter(formats));
  // An empty path is a cancelled chooser: the file shown before, its facts and the outcome line
  // all stay.
  if (path.isEmpty()) return;
  QString reason;
  if (!OpenFile(path, reason)) Settle(Refused, reason);
}

// The folder comes from askFramesFolder when one is set, and from the platform's dialog otherwise;
// an empty answer from either is a cancel and changes nothing.
void MediaPanel::ChooseFramesAsked() {
  const QString caption = QStringLiteral("Choose a folder of frames");
  const QString path = askFramesFolder ? askFramesFolder(caption) : QFileDialog::getExistingDirectory(this, caption);
  if (path.isEmpty()) return;
  QString reason;
  if (!OpenFrames(path, reason)) {
    Settle(Refused, reason);
    return;
  }
  // Tells that a person's choice was taken. OpenFrames emits Changed by itself but not this
  // signal, so code that calls it directly sends no FramesTaken.
  emit FramesTaken();
}

// Usable before the form is built, when there is no box yet.
int MediaPanel::GiveUpSeconds() const { return giveUp ? giveUp->value() : 360; }

// The test both verbs share. On false it fills two texts: shortWhy for the note under the button
// and why for the explanation strip. On true it leaves both as they came, so a caller must not
// read them then.
bool MediaPanel::CanRunAVerb(QString& why, QString& shortWhy) const {
  if (Engine::Locate().isEmpty()) {
    shortWhy = QStringLiteral("no engine beside this window");
    why = QStringLiteral(
        "the Kesk command line is not beside this window. Nothing can run from here");
    return false;
  }
  if (running.Alive()) {
    shortWhy = QStringLiteral("a run is going");
    why = QStringLiteral("one media verb runs at a time here. Stop the running one with the control beside this");
    return false;
  }
  return true;
}

// Both the button and StartLoudness go through this check, so what the panel offers and what it
// will start agree. Its tests run from the general to the particular, and the first that fails
// supplies the words.
bool MediaPanel::CanMeasureLoudness(QString& why, QString& shortWhy) const {
  if (!CanRunAVerb(why, shortWhy)) return false;
  if (shown.file.isEmpty()) {
    shortWhy = QStringLiteral("No file chosen");
    why = QStringLiteral("nothing has been handed to the media reader in this window, so there is no file to decode");
    return false;
  }
  // Asked before whether facts were read: a refused read leaves an empty MediaFacts, which would
  // otherwise be described as a question still waiting for its answer.
  if (!shown.factsRefusal.isEmpty()) {
    shortWhy = QStringLiteral("the reader refused this file");
    why = QStringLiteral("the media reader refused this file, and its own sentence is on the sheet; nothing on this "
                         "machine decodes a format it will not read");
    return false;
  }
  if (!shown.facts.read) {
    shortWhy = QStringLiteral("not measured yet");
    why = QStringLiteral("the media verb has not answered about this file yet. Whether it has a sound track is the "
                         "engine's answer, not a guess from the name");
    return false;
  }
  // A file of the audio family passes without a further question. Another family, a video say,
  // needs both flags: audioKnown, that the reader answered about sound, and audio, that the answer
  // was yes.
  if (shown.facts.family == QLatin1String("audio") || (shown.facts.audioKnown && shown.facts.audio)) return true;
  shortWhy = QStringLiteral("no sound track in a %1").arg(shown.facts.format);
  why = QStringLiteral("the reader measured this file as family %1, format %2, with no sound track. A loudness reading "
                       "of a file with no audio would be a reading of something else")
            .arg(shown.facts.family, shown.facts.format);
  return false;
}

// Decides for the button and again inside StartFilm, so a film that appeared in the folder since
// the last redraw is still noticed at the press. The name is trimmed here and in StartFilm alike,
// so the name checked is the name handed over.
bool MediaPanel::CanAssembleFilm(QString& why, QString& shortWhy) const {
  if (!CanRunAVerb(why, shortWhy)) return false;
  if (shown.frames.isEmpty()) {
    shortWhy = QStringLiteral("no frames chosen");
    why = QStringLiteral("no folder of frames has been chosen yet: choose one with Media > Open Frames... or the "
                         "Media panel's Choose Frames...");
    return false;
  }
  const QString name = out ? out->text().trimmed() : QString();
  if (name.isEmpty()) {
    shortWhy = QStringLiteral("no video named");
    why = QStringLiteral("the film needs a name. The seam refuses an empty one, and this window does not invent one");
    return false;
  }
  if (name.startsWith(QLatin1Char('-'))) {
    // The name follows --out, where one beginning with "-" reads as an option, and
    // "./" in front of it would make it a path.
    shortWhy = QStringLiteral("the name begins with \"-\"");
    // Called for the sentence it leaves in why; its return value is not looked at, because the
    // name is refused here either way.
    Engine::ValueOperand(name, why);
    return false;
  }
  // Both slashes are refused on every platform, so a name is judged the same wherever the panel
  // runs.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
    shortWhy = QStringLiteral("the name carries a path");
    why = QStringLiteral("the film is written %1, so the name is a file name and not a path; "
                         "timelapse refuses anything outside the directory it was started in")
              .arg(FilmWhere());
    return false;
  }
  for (const QString& ending : kMediaOutputExtensions) {
    // The ending is compared without regard to case, so "dawn.MP4" counts as .mp4. Once an ending
    // matches, the answer is settled inside the loop; the sentences after it are reached when no
    // ending matched. A dry run passes over the test for an existing film, since it writes no
    // video.
    if (!name.endsWith(ending, Qt::CaseInsensitive)) continue;
    // timelapse refuses to write over a film; said before the run, the way on is plain.
    if ((!dry || !dry->isChecked()) && QFileInfo::exists(FilmNamedPath())) {
      // The film the last run made is that run's result, not something in the way.
      if (!filmWritten.isEmpty() && QFileInfo(filmWritten) == QFileInfo(FilmNamedPath())) {
        shortWhy = QStringLiteral("Film written: %1").arg(name);
        why = QStringLiteral("%1 was written %2 by the last run. timelapse overwrites nothing, so another name in "
                             "Video makes another film")
                  .arg(name, FilmWhere());
        return false;
      }
      shortWhy = QStringLiteral("%1 is there already").arg(name);
      why = QStringLiteral("timelapse overwrites nothing, so %1 in %2 stays as it is: name the film "
                           "otherwise in Video")
                .arg(name, QDir(FilmFolder()).dirName());
      return false;
    }
    return true;
  }
  shortWhy = QStringLiteral("%1 is not %2, %3 or %4")
                 .arg(name, kMediaOutputExtensions[0], kMediaOutputExtensions[1], kMediaOutputExtensions[2]);
  why = QStringLiteral("timelapse writes %1, %2 and %3 and nothing else, so this run would come back refused rather "
                       "than assembled")
            .arg(kMediaOutputExtensions[0], kMediaOutputExtensions[1], kMediaOutputExtensions[2]);
  return false;
}

// Works out both buttons, Stop and the reasons that depend on them anew from running, shown and
// the film controls. It keeps nothing from the last call, so it may be called at any time after
// the form is built, and has to be called after any change to those.
void MediaPanel::NoteWhatCanBeRun() {
  const bool alive = running.Alive();
  stop->setEnabled(alive);
  Explain::For(stopRow, info,
               alive ? QStringLiteral("kills the engine where it stands; a run given up on halfway leaves no "
                                      "measurement and no record")
                     : QStringLiteral("nothing is running, so there is nothing to stop"));

  QString why;
  QString shortWhy;
  const bool canMeasure = CanMeasureLoudness(why, shortWhy);
  measure->setEnabled(canMeasure);
  // Alone under its button, the short reason opens as a sentence.
  loudnessNote->setText(canMeasure ? QString() : Sentences::StandingAlone(shortWhy));
  loudnessNote->setVisible(!canMeasure);
  Reason(QStringLiteral("MediaMeasure"),
         canMeasure ? QStringLiteral("measures %1: ffmpeg decodes the first sound track and the samples are thrown away")
                          .arg(QFileInfo(shown.file).fileName())
                    : why);

  // Emptied between the two checks, so that words about loudness cannot turn up under the film
  // button.
  why.clear();
  shortWhy.clear();
  const bool canAssemble = CanAssembleFilm(why, shortWhy);
  assemble->setEnabled(canAssemble);
  filmNote->setText(canAssemble ? QString() : Sentences::StandingAlone(shortWhy));
  filmNote->setVisible(!canAssemble);
  const bool intoProject = !ProjectFolderNow().isEmpty();
  Reason(QStringLiteral("MediaAssemble"),
         !canAssemble ? why
         // With Dry Run on, nothing is assembled: the reason says what is done instead.
         : dry->isChecked()
             ? QStringLiteral("checks the frames in %1 for %2 at %3 frames a second, as a dry run: the time they cover "
                              "and the time the film would play are worked out, and no video is written")
                   .arg(QFileInfo(shown.frames).fileName(), out->text().trimmed(), QString::number(fps->value()))
             : QStringLiteral("assembles the frames in %1 into %2%3 at %4 frames a second, as a film builds its video")
                   .arg(QFileInfo(shown.frames).fileName(), out->text().trimmed(),
                        intoProject ? QStringLiteral(" ") + FilmWhere() : QString(), QString::number(fps->value())));
  // Replaces the sentence given in BuildForm, because the place the film goes to changes when a
  // project folder comes or goes.
  Reason(QStringLiteral("MediaOut"),
         QStringLiteral("the file to write, %1. timelapse takes %2, %3 and %4 only, and overwrites nothing")
             .arg(FilmWhere(), kMediaOutputExtensions[0], kMediaOutputExtensions[1], kMediaOutputExtensions[2]));

  Reason(QStringLiteral("MediaDry"),
         dry->isChecked()
             ? QStringLiteral("on: the frames are collected and the span and played duration worked out. No file and "
                              "no record are written")
             : QStringLiteral("off: ffmpeg is started and a video and a record are written. A break longer than %1 "
                              "times the ordinary interval is reported as a gap either way")
                   .arg(3));
}

// The full path the film would get, or an empty text when there is no folder, no name, or a slash
// in the name. The callers pass the result straight to QFileInfo::exists, which says false for an
// empty path, so an incomplete name does not read as a film already there.
QString MediaPanel::FilmNamedPath() const {
  const QString folder = FilmFolder();
  const QString name = out ? out->text().trimmed() : QString();
  if (folder.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
    return QString();
  return QDir(folder).filePath(name);
}

// Builds the sentence told after frames are taken; next is the caller's ending, the words for what
// to do now. For a folder "shots" with 3 pictures and no film of that name yet it reads "Frames
// from shots: 3 pictures; to make shots.mp4, " followed by next.
QString MediaPanel::FramesTakenSentence(const QString& next) const {
  const QString& folder = shown.frames;
  int pictures = 0;
  // Takes the files of this folder alone, without going into subfolders, and judges them by suffix
  // in lower case, so "A.PNG" counts. No picture is opened, so the count says nothing about
  // whether the files can be read.
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
  for (const QFileInfo& entry : entries) {
    const QString suffix = entry.suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) ++pictures;
  }
  const QString name = QFileInfo(folder).fileName();
  if (pictures == 0)
    return QStringLiteral("Frames from %1: it holds no pictures (.png, .jpg or .jpeg) yet, so there is nothing to make "
                          "a film of")
        .arg(name);
  const QString count = QStringLiteral("%1 %2").arg(QString::number(pictures),
                                                    pictures == 1 ? QStringLiteral("picture") : QStringLiteral("pictures"));
  // Taking the frames may have renamed the film, out of sight in a short dock: the
  // sentence names it, as it will be written.
  const QString film = out ? out->text().trimmed() : QString();
  // A film of that name is not written over, so the way on is another name.
  if (QFileInfo::exists(FilmNamedPath()))
    return QStringLiteral("Frames from %1: %2; %3 is there already and timelapse overwrites nothing, so another "
                          "name in Video makes the new film.")
        .arg(name, count, film);
  return QStringLiteral("Frames from %1: %2; to make %3, %4.").arg(name, count, film, next);
}

// Three states and not two: a level not known gives the dash, a known one that is silent gives the
// word, and any other gives the number with its unit. The order matters, since silent is worth
// reading just when the level is known.
QString MediaPanel::Level(const MediaLevel& level, const QString& unit) {
  if (!level.known) return RecordFields::kNone;
  if (level.silent) return QStringLiteral("silent");
  return QStringLiteral("%1 %2").arg(SheetRows::Trimmed(level.value, 2), unit);
}

// Writes the value labels and their reasons from shown, reading, formats and the time limit, and
// changes none of them. Each branch sets text, and ink where it varies, afresh, so nothing of an
// earlier state is left on a label.
void MediaPanel::NoteTheFigures() {
  const auto setInk = [](QLabel* label, bool bright) {
    label->setStyleSheet(Style::Ink(bright ? kMediaBright : kMediaQuiet, false));
  };
  if (shown.file.isEmpty()) {
    fileValue->setText(QStringLiteral("No file"));
    Reason(QStringLiteral("MediaFile"),
           QStringLiteral("nothing has been chosen in this window yet, which is not a file that was read and found empty"));
  } else {
    const QFileInfo file(shown.file);
    fileValue->setText(file.fileName());
    Reason(QStringLiteral("MediaFile"), QStringLiteral("at %1").arg(file.absolutePath()));
  }

  if (shown.file.isEmpty()) {
    readState->setText(RecordFields::kNone);
    setInk(readState, false);
    Reason(QStringLiteral("MediaReadState"),
           QStringLiteral("no file has been chosen, so the media verb has not been run in this window"));
  } else if (reading) {
    // Comes before the refusal and the facts because ReadTheFile clears neither when it asks:
    // while a question is out, what is stored may be the answer to an earlier one.
    readState->setText(QStringLiteral("reading"));
    setInk(readState, false);
    Reason(QStringLiteral("MediaReadState"),
           QStringLiteral("the media verb runs as a child process, so nothing on this panel is greyed out while it works"));
  } else if (!shown.factsRefusal.isEmpty()) {
    readState->setText(QStringLiteral("refused"));
    setInk(readState, false);
    Reason(QStringLiteral("MediaReadState"),
           QStringLiteral("the reader refused this file and its own sentence is on the sheet in the middle of the "
                          "window, unchanged"));
  } else if (shown.facts.read) {
    readState->setText(QStringLiteral("%1, %2").arg(shown.facts.family, shown.facts.format));
    setInk(readState, true);
    Reason(QStringLiteral("MediaReadState"),
           QStringLiteral("read from the file's own bytes, with %1 the reader says it did not answer")
               .arg(Count(shown.facts.notMeasured.size(), QStringLiteral("question"), QString())));
  } else {
    readState->setText(RecordFields::kNone);
    setInk(readState, false);
    Reason(QStringLiteral("MediaReadState"), QStringLiteral("the media verb has not answered about this file yet"));
  }

  if (formats.listed) {
    // A bare count says nothing; the formats themselves are in the reason.
    formatsValue->setText(QStringLiteral("%1 file format%2")
                              .arg(QString::number(formats.read.size()),
                                   formats.read.size() == 1 ? QString() : QStringLiteral("s")));
    setInk(formatsValue, true);
    Reason(QStringLiteral("MediaFormats"),
           QStringLiteral("the engine named them: %1").arg(formats.read.join(QLatin1Char(' '))));
  } else {
    formatsValue->setText(RecordFields::kNone);
    setInk(formatsValue, false);
    // Two cases share the dash: an answer that held no readable list, quoted up to its first 160
    // characters, and no answer yet.
    Reason(QStringLiteral("MediaFormats"),
           formats.answered ? QStringLiteral("the engine did not list the formats it reads; it answered: %1")
                                  .arg(formats.answer.left(160))
                            : QStringLiteral("the engine has been asked and has not answered yet"));
  }

  lufs->setText(Level(shown.loudness.integratedLufs, QStringLiteral("LUFS")));
  truePeak->setText(Level(shown.loudness.truePeakDbfs, QStringLiteral("dBFS")));
  // One reason for both levels, since a single loudness run fills both of them.
  const QString levelReason =
      shown.loudness.read
          ? QStringLiteral("measured by %1 and written to the sheet with the record it left")
                .arg(shown.loudness.engine.isEmpty() ? QStringLiteral("the engine") : shown.loudness.engine)
          : QStringLiteral("nothing has decoded this file in this window, so there is no level; a dash here is an "
                           "unasked question and not a quiet file");
  Reason(QStringLiteral("MediaLufs"), levelReason);
  Reason(QStringLiteral("MediaTruePeak"), levelReason);

  if (shown.frames.isEmpty()) {
    framesValue->setText(QStringLiteral("No frames folder"));
    Reason(QStringLiteral("MediaFrames"), QStringLiteral("no folder of frames has been chosen in this window yet"));
  } else {
    const QFileInfo frames(shown.frames);
    framesValue->setText(frames.fileName());
    Reason(QStringLiteral("MediaFrames"),
           QStringLiteral("at %1, and the film is written beside it").arg(frames.absolutePath()));
  }

  if (shown.film.read) {
    const MediaFilm& film = shown.film;
    // A check names no video, for none was written; a film names the file it wrote.
    const QString made = film.dry ? QStringLiteral("not written (checked only)")
                                  : (film.output.isEmpty() ? RecordFields::kNone : QFileInfo(film.output).fileName());
    filmSaid->setText(QStringLiteral("%1: %2, %3 s played")
                          .arg(made, Count(film.frames, QStringLiteral("frame"), QString()),
                               SheetRows::Trimmed(film.playedSeconds, 3)));
    Reason(QStringLiteral("MediaFilmSaid"),
           QStringLiteral("the frames cover %1 s of real time and the film plays for %2 s%3")
               .arg(SheetRows::Trimmed(film.spanSeconds, 0), SheetRows::Trimmed(film.playedSeconds, 3),
                    film.dry ? QStringLiteral("; Dry Run was on, so no video and no record were written")
                             : QString()));
  } else {
    filmSaid->setText(RecordFields::kNone);
    Reason(QStringLiteral("MediaFilmSaid"), QStringLiteral("no film has been assembled in this window yet"));
  }

  // A limit equal to the engine's own counts as long enough; the warning starts one second below
  // it.
  const int limit = GiveUpSeconds();
  Reason(QStringLiteral("MediaGiveUp"),
         limit >= kEngineFilmSeconds
             ? QStringLiteral("%1 s here against the engine's %2 s, so nothing this window does cuts a run short")
                   .arg(limit)
                   .arg(kEngineFilmSeconds)
             : QStringLiteral("shorter than the engine's %1 s, so a run that needs longer is stopped here and comes "
                              "back with nothing")
                   .arg(kEngineFilmSeconds));
}

// Asks the run to end and settles nothing. The footer changes when the reply arrives in
// StreamedReply marked as stopped, which settles it as GivenUp with the seconds it took.
void MediaPanel::Stop() {
  if (running.Alive()) running.Stop();
}

// Empties what belonged to the project. A run still going is left to finish: it is marked as one
// of a project left, so its reply settles the footer but does not reach the rows. With no run
// going, the footer is cleared as well.
void MediaPanel::ForgetTheProject() {
  shown = MediaShown();
  // A facts read still out is about the file of the project left.
  ++readAsks;
  // Cleared by hand, because the answer still on its way now carries an old number and will be
  // dropped before it could clear this.
  reading = false;
  // The film's name followed the frames chosen; one typed by the person stays.
  if (out->text().trimmed() == filmNamePut) {
    filmNamePut = QStringLiteral("timelapse.mp4");
    out->setText(filmNamePut);
  }
  if (running.Alive())
    streamedOfAProjectLeft = true;
  else
    ForgetTheLastRun();
  NoteTheFigures();
  NoteWhatCanBeRun();
  emit Changed();
}

// Brings the footer back to how BuildForm left it. It does nothing while a run is alive, since
// clock, ticker and progress lines are then in use by that run.
void MediaPanel::ForgetTheLastRun() {
  if (running.Alive()) return;
  ticker->stop();
  // An invalid clock is read as 0 seconds wherever elapsed time is shown, so the time of the run
  // forgotten does not come back.
  clock.invalidate();
  lastOutcome = None;
  lastSentence.clear();
  qualifying = 0;
  filmWritten.clear();
  progressLines.clear();
  streamedFor.clear();
  streamedIn.clear();
  streamedOfAProjectLeft = false;
  outcomeLine->setText(QStringLiteral("Last run  None"));
  outcomeLine->setStyleSheet(Style::Ink(kMediaBright, true));
  elapsedLine->clear();
  progressBlock->clear();
}

// Asks the engine which formats it opens; OpenFile does not wait for the answer. The list feeds
// the formats row and the filter of the file chooser. The wait is 120000 ms, two minutes.
void MediaPanel::AskWhatItReads() {
  Engine::RunJsonAsync(
      this, {QStringLiteral("media"), QStringLiteral("--formats")},
      [this](const EngineReply& reply) {
        QString why;
        const bool listed = reply.ran && reply.exitCode == 0 && reply.json.isObject() &&
                            ReadMediaFormats(reply.json.object(), formats, why);
        if (!listed) {
          // ReadMediaFormats was handed the member itself, so a fresh record drops whatever a
          // failed reading put in it. Setting answered tells the row to show the engine's sentence
          // and not that it is still waiting.
          formats = MediaFormats();
          formats.answered = true;
          formats.answer = reply.sentence();
        }
        NoteTheFigures();
        NoteWhatCanBeRun();
      },
      120000);
}

// Refusals come before anything is changed, so a path that is no file leaves the present choice
// standing. Success means that the file was taken and its reading begun; what the reader says
// about it comes later through ReadTheFile.
bool MediaPanel::OpenFile(const QString& path, QString& reason) {
  const QFileInfo file(path);
  if (!file.isFile()) {
    reason = QStringLiteral("%1 is not a file on this machine, so nothing was handed to the media reader")
                 .arg(file.fileName().isEmpty() ? path : file.fileName());
    return false;
  }
  // The file's name is handed to the media reader and the loudness verb as it is.
  QString operand;
  // The bare name is enough for the verbs because they run in the file's own folder, kept in
  // shown.folder.
  if (!Engine::Operand(file.fileName(), operand, reason)) return false;
  // Starts from an empty record, so facts and levels of the file before cannot be taken for this
  // one's. The frames folder and the film result live in the same record and go with them.
  shown = MediaShown();
  shown.file = file.absoluteFilePath();
  shown.folder = file.absolutePath();
  emit Changed();
  ReadTheFile();
  NoteTheFigures();
  NoteWhatCanBeRun();
  return true;
}

// Asks the media verb about the shown file and returns at once; the facts or a refusal are filled
// in when the reply comes. A streamed run may be going meanwhile, since this question does not use
// running.
void MediaPanel::ReadTheFile() {
  if (shown.file.isEmpty()) return;
  reading = true;
  NoteTheFigures();
  const QFileInfo file(shown.file);
  // Numbers the question so that a late answer can be told from the current one. If file A is
  // asked as 1 and file B as 2, the answer for A finds readAsks at 2 and is dropped, and reading
  // stays set until B's answer.
  const int ask = ++readAsks;
  QString operand;
  QString refused;
  if (!Engine::Operand(file.fileName(), operand, refused)) {
    // OpenFile refuses such a name before it is shown; the reader is never asked about one.
    reading = false;
    shown.factsRefusal = refused;
    return;
  }
  // Run in the file's folder with its name as the operand, and given 30000 ms. A wait that runs
  // out gives no record either, and lands in the refusal branch below.
  Engine::RunJsonAsyncIn(
      this, shown.folder, {QStringLiteral("media"), operand},
      [this, ask](const EngineReply& reply) {
        // Another file was chosen since: this answer is about a file no longer shown.
        if (ask != readAsks) return;
        reading = false;
        MediaFacts facts;
        QString why;
        // Success takes all of these: the child ran, it ended with 0, its output is a JSON object
        // and that object reads as facts. The facts go into a local first, so a half-read record
        // does not reach the panel.
        if (reply.ran && reply.exitCode == 0 && reply.json.isObject() &&
            ReadMediaFacts(reply.json.object(), facts, why)) {
          shown.facts = facts;
          shown.factsRefusal.clear();
        } else {
          shown.facts = MediaFacts();
          // A reply that ran but was no readable record says why through its sentence;
          // an empty one would pass as no refusal at all.
          shown.factsRefusal = reply.ran ? reply.sentence() : reply.reason;
          // The last resort is the parser's own complaint, for a reply that has no sentence to
          // give.
          if (shown.factsRefusal.isEmpty()) shown.factsRefusal = why;
        }
        NoteTheFigures();
        NoteWhatCanBeRun();
        emit Changed();
      },
      30000);
}

// Takes a folder of frames and names the film after it. Unlike OpenFile it replaces just the
// frames and film parts of shown, so the media file and its loudness stay.
bool MediaPanel::OpenFrames(const QString& path, QString& reason) {
  const QFileInfo dir(path);
  if (!dir.isDir()) {
    reason = QStringLiteral("%1 is not a directory on this machine, so no frames were collected").arg(path);
    return false;
  }
  if (QDir(dir.absoluteFilePath()).isRoot()) {
    reason = QStringLiteral(
        "the frames directory is a filesystem root. The film is written beside it, so there is nowhere to write it");
    return false;
  }
  // The directory's name is handed to timelapse as it is.
  QString operand;
  // Cleaned before its name is taken: the file name of "/work/shots/" is empty, while the cleaned
  // "/work/shots" gives "shots".
  if (!Engine::Operand(QFileInfo(QDir::cleanPath(dir.absoluteFilePath())).fileName(), operand, reason)) return false;
  shown.frames = QDir::cleanPath(dir.absoluteFilePath());
  // The film read before was made of other frames, so its result would be wrong beside the new
  // folder.
  shown.film = MediaFilm();
  shown.filmRefusal.clear();
  // With the box still at "timelapse.mp4", taking the folder "dawn" puts "dawn.mp4", and then
  // "dusk" puts "dusk.mp4". A typed "final.mp4" differs from the last name put and is kept through
  // both.
  const QString typed = out->text().trimmed();
  if (typed.isEmpty() || typed == filmNamePut) {
    filmNamePut = QStringLiteral("%1.mp4").arg(QFileInfo(shown.frames).fileName());
    out->setText(filmNamePut);
  }
  emit Changed();
  NoteTheFigures();
  NoteWhatCanBeRun();
  return true;
}

// Returns false with a reason and with nothing changed, or true with the run started; the result
// comes later through StreamedReply.
bool MediaPanel::StartLoudness(QString& reason) {
  QString shortWhy;
  if (!CanMeasureLoudness(reason, shortWhy)) return false;
  const QString name = QFileInfo(shown.file).fileName();
  QString operand;
  if (!Engine::Operand(name, operand, reason)) return false;
  // Emptied before Settle below, which draws any progress still pending: lines left from the last
  // run would be written over the new text.
  progressLines.clear();
  progressBlock->setText(QStringLiteral("measuring loudness ..."));
  // The old reading goes at the start, so a run that is stopped or refused leaves a dash and not
  // the level measured before.
  shown.loudness = MediaLoudness();
  shown.loudnessRefusal.clear();
  Settle(Running, QStringLiteral("measuring loudness (%1)").arg(name));
  QStringList args{QStringLiteral("audio"), QStringLiteral("loudness"), operand};
  // The engine saves a record unless told not to, so just the unticked box adds an argument.
  if (!keepRecord->isChecked()) args << QStringLiteral("--no-record");
  args << QStringLiteral("--json");
  RunStreamed(true, shown.folder, args);
  return true;
}

// Asks projectFolder at each call and keeps no copy, so a project opened or left counts from the
// next question on. No callback, an empty answer and a folder that does not exist all come out as
// an empty text, meaning no project.
QString MediaPanel::ProjectFolderNow() const {
  const QString folder = projectFolder ? projectFolder() : QString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath())
                                                        : QString();
}

// The project's folder comes first, then the folder that holds the frames folder, and an empty
// text when there is neither. StartFilm runs the engine here and FilmNamedPath looks here for an
// existing film, so both speak of one place.
QString MediaPanel::FilmFolder() const {
  const QString project = ProjectFolderNow();
  if (!project.isEmpty()) return project;
  return shown.frames.isEmpty() ? QString() : QFileInfo(shown.frames).absolutePath();
}

// The same choice as FilmFolder put in words; a change to the order there has to be made here too,
// or the sentences will name another place than the film gets.
QString MediaPanel::FilmWhere() const {
  const QString project = ProjectFolderNow();
  return project.isEmpty() ? QStringLiteral("beside the frames directory")
                           : QStringLiteral("into the project folder %1").arg(QDir(project).dirName());
}

// Starts timelapse in the folder the film is to land in, because the name after --out is a bare
// file name. Like StartLoudness, it either refuses with nothing changed or empties the old result
// and starts.
bool MediaPanel::StartFilm(QString& reason) {
  QString shortWhy;
  if (!CanAssembleFilm(reason, shortWhy)) return false;
  const QFileInfo frames(shown.frames);
  // The film is the project's media: the run goes in the project's folder and is handed
  // the frames from there, inside the project by their path in it, elsewhere by their
  // whole path.
  const QString into = FilmFolder();
  const QString framesPath = QDir::cleanPath(frames.absoluteFilePath());
  const QString fromInto = QDir(into).relativeFilePath(framesPath);
  // Run in "/w/p", frames in "/w/p/shots" become "shots", which is inside. Frames in "/w/shots"
  // become "../shots" and go by their whole path. The second test catches a path that cannot be
  // made relative, as between two Windows drives, where Qt gives back the absolute one.
  const bool inside = !fromInto.startsWith(QLatin1String("..")) && QDir::isRelativePath(fromInto);
  QString operand;
  if (!Engine::Operand(inside ? fromInto : framesPath, operand, reason)) return false;
  progressLines.clear();
  progressBlock->setText(QStringLiteral("assembling the film ..."));
  shown.film = MediaFilm();
  shown.filmRefusal.clear();
  Settle(Running, QStringLiteral("assembling film (%1)").arg(frames.fileName()));
  QStringList args{QStringLiteral("timelapse"), operand, QStringLiteral("--out"), out->text().trimmed(),
                   QStringLiteral("--fps"), QString::number(fps->value())};
  if (dry->isChecked()) args << QStringLiteral("--dry");
  args << QStringLiteral("--json");
  RunStreamed(false, into, args);
  return true;
}

// Notes what the run is about before it starts, so that StreamedReply can compare it with what is
// chosen when the run ends. The callers have checked already that no other run is alive; here
// running is simply replaced.
void MediaPanel::RunStreamed(bool loudness, const QString& folder, const QStringList& args) {
  streamedFor = loudness ? shown.file : shown.frames;
  streamedIn = folder;
  streamedOfAProjectLeft = false;
  // The film of the run before stops being the last run's result, so from here on its name is
  // reported as a file already there.
  filmWritten.clear();
  // A copy of the limit, since the box may be changed while the run goes; the sentence for a run
  // that ran out names the limit it really had.
  streamedLimit = GiveUpSeconds();
  clock.restart();
  ticker->start();
  elapsedLine->setText(QStringLiteral("Elapsed: 0 s"));
  // The run gets its own folder; the engine's project root, shared with every other
  // run of the window, is left alone.
  running = Engine::RunStreamingIn(
      this, folder, args, [this](const QString& line) { SayProgress(line); },
      [this, loudness](const EngineReply& reply) { StreamedReply(loudness, reply); },
      streamedLimit * giveUpMsPerSecond);
  NoteWhatCanBeRun();
  // Said once more now the run is under way: what can stop it hears that it can.
  emit Changed();
}

// Turns the end of a loudness or film run into a result, a refusal or an outcome sentence, and
// every way through it ends in Settle. Stopped and ran out are tested first, as neither leaves an
// output worth reading.
void MediaPanel::StreamedReply(bool loudness, const EngineReply& reply) {
  // Emptied before anything is settled: Settle takes a refusal during a live run for a side remark
  // and returns early, and the buttons would stay disabled with the run counted as going.
  running = Engine::Running();
  // A file or frames folder chosen while the run went is not what was measured: the
  // answer still settles the footer, and is kept off the new choice's rows.
  MediaShown elsewhere;
  // Nor is one begun in a project left since: the same path there is the next project's.
  MediaShown& into =
      !streamedOfAProjectLeft && streamedFor == (loudness ? shown.file : shown.frames) ? shown : elsewhere;
  // Bound to the panel's record or to the throwaway one, so the branches below need not ask again
  // whether the answer belongs to the current choice.
  QString& refusal = loudness ? into.loudnessRefusal : into.filmRefusal;
  const QString notDone = loudness ? QStringLiteral("loudness not measured") : QStringLiteral("film not assembled");
  const QString seconds = MediaSeconds(clock.isValid() ? clock.elapsed() : 0);
  if (reply.stopped) {
    Settle(GivenUp, QStringLiteral("given up on (after %1 s)").arg(seconds));
    return;
  }
  if (reply.ranOut) {
    Settle(RanOut, QStringLiteral("clock ran out (limit %1 s)").arg(streamedLimit));
    return;
  }
  if (!reply.ran) {
    refusal = reply.reason;
    Settle(Refused, notDone);
    return;
  }
  // The record itself is the test here, not the exit code: an output that reads as a loudness or
  // film record settles as Done.
  const QJsonDocument document = QJsonDocument::fromJson(reply.out.trimmed().toUtf8());
  QString why;
  if (document.isObject()) {
    if (loudness) {
      MediaLoudness reading;
      if (ReadMediaLoudness(document.object(), reading, why)) {
        into.loudness = reading;
        refusal.clear();
        Settle(Done, QStringLiteral("loudness measured (%1; true peak %2)")
                         .arg(Level(reading.integratedLufs, QStringLiteral("LUFS")),
                              Level(reading.truePeakDbfs, QStringLiteral("dBFS"))));
        return;
      }
    } else {
      MediaFilm film;
      if (ReadMediaFilm(document.object(), film, why)) {
        into.film = film;
        refusal.clear();
        // The engine names the film by its file name in the folder it ran in.
        if (!film.dry && !film.output.isEmpty() && QFileInfo(film.output).fileName() == film.output)
          filmWritten = QDir(streamedIn).absoluteFilePath(film.output);
        // A check writes no video, so it is not said as a film assembled.
        Settle(Done, QStringLiteral("%1 (%2; plays %3 s; covers %4 s of real time)")
                         .arg(film.dry ? QStringLiteral("film checked, no video written")
                                       : QStringLiteral("film assembled"),
                              Count(film.frames, QStringLiteral("frame"), QString()),
                              SheetRows::Trimmed(film.playedSeconds, 3), SheetRows::Trimmed(film.spanSeconds, 0)));
        return;
      }
    }
  }
  // Reached when no record could be read. Words from the engine make it a refusal in those words;
  // with none, the outcome is Unreadable and the refusal is the parser's reason, which is empty
  // when the output was no JSON object at all.
  const QString said = EngineSaid(reply);
  if (!said.isEmpty()) {
    refusal = said;
    Settle(Refused, notDone);
    return;
  }
  refusal = why;
  Settle(Unreadable, QStringLiteral("answer not readable"));
}

// The error output comes first, and the progress lines stand in when it is blank. The result is
// empty when there was neither, which StreamedReply takes as an answer it cannot read.
QString MediaPanel::EngineSaid(const EngineReply& reply) const {
  const QString err = reply.err.trimmed();
  if (!err.isEmpty()) return err;
  return progressLines.join(QLatin1Char('\n')).trimmed();
}

// Gathers lines and draws them once: the first line queues a draw for the next turn of the event
// loop, and those that arrive before it just join the list. Fifty lines in one burst cost one
// change of the label, not fifty.
void MediaPanel::SayProgress(const QString& line) {
  progressLines.append(line);
  if (progressDrawPending) return;
  progressDrawPending = true;
  QTimer::singleShot(0, this, [this] { DrawProgress(); });
}

void MediaPanel::DrawProgress() {
  // Settle draws at once and clears the flag, so the timer queued earlier finds nothing pending
  // here and cannot write over what Settle put on the block.
  if (!progressDrawPending) return;
  progressDrawPending = false;
  // A run started since the lines came has emptied them and said so on the block.
  if (!progressLines.isEmpty()) progressBlock->setText(progressLines.join(QLatin1Char('\n')));
}

// The one way in which an outcome reaches the footer, for starts, ends and refusals alike. It
// records the outcome, counts what qualifies it, stops the ticker unless the run is beginning, and
// redraws both halves of the panel.
void MediaPanel::Settle(Outcome outcome, const QString& sentence) {
  if (outcome == Refused && running.Alive()) {
    // A refusal while a verb runs (a refused choice, a second start) is said on the
    // outcome line; the clock, the progress and the outcome stay the running one's.
    outcomeLine->setText(Sentences::StandingAlone(WindowWords(sentence)));
    outcomeLine->setStyleSheet(Style::Ink(kMediaQuiet, false));
    NoteTheFigures();
    NoteWhatCanBeRun();
    emit Changed();
    emit Settled();
    return;
  }
  // The lines come before what the settle writes over them.
  DrawProgress();
  lastOutcome = outcome;
  lastSentence = sentence;
  // Counts the reservations about a finished result, from the film and the loudness in shown,
  // whichever verb has just ended. A dry film with two known gaps, moments from file times and
  // five frames that are not images gives 1 + 2 + 0 + 1 + 1 = 5: gaps count one by one, the stray
  // frames as one together.
  qualifying = 0;
  if (outcome == Done) {
    const MediaFilm& film = shown.film;
    if (film.read) {
      qualifying += film.dry ? 1 : 0;
      qualifying += int(film.gaps.size());
      qualifying += film.gapsKnown ? 0 : 1;
      qualifying += film.momentsFrom == QLatin1String("file-times") ? 1 : 0;
      qualifying += film.framesNotImages > 0 ? 1 : 0;
    }
    const MediaLoudness& loudness = shown.loudness;
    if (loudness.read) {
      // One reservation for silence, whether one of the two levels is silent or both.
      qualifying += loudness.integratedLufs.silent || loudness.truePeakDbfs.silent ? 1 : 0;
      qualifying += loudness.recordSaid.isEmpty() ? 0 : 1;
    }
  }
  // The ticker runs from a start to its end: a refusal settled without it is no run's
  // end, and the lines of an earlier run are not its news.
  const bool ranNow = ticker->isActive();
  // The ticker's state was read just before, because after this stop it could no longer tell the
  // end of a run from a refusal that had none.
  if (outcome != Running) ticker->stop();
  // Alone on its line, a reason or a step opens as a sentence.
  outcomeLine->setText(Sentences::StandingAlone(WindowWords(sentence)));
  outcomeLine->setStyleSheet(
      Style::Ink(outcome == Running || outcome == Done ? kMediaBright : kMediaQuiet, false));
  if (outcome != Running) {
    elapsedLine->setText(QStringLiteral("%1 after %2 s")
                             .arg(outcome == Done ? QStringLiteral("finished") : QStringLiteral("stopped"),
                                  MediaSeconds(clock.isValid() ? clock.elapsed() : 0)));
  }
  // A refused run keeps the engine's last line, which tells how far it got; a count of
  // its lines is no news, and "no progress yet" after the end would say it is to come.
  if (outcome == Refused && ranNow && !progressLines.isEmpty()) {
    // For a run that was really going: a start refused beforehand leaves the block as the earlier
    // run left it.
    progressBlock->setText(progressLines.last());
  } else if (outcome != Running && progressLines.isEmpty()) {
    progressBlock->clear();
    Explain::For(progressBlock, info, QStringLiteral("This verb runs one child to completion and reports at the end"));
  }
  NoteTheFigures();
  NoteWhatCanBeRun();
  // The signals go out last, when labels, buttons and the recorded outcome agree, so a listener
  // that reads the panel finds the finished state. Changed comes before Settled here and in the
  // early return above.
  emit Changed();
  emit Settled();
}

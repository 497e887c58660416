/*
 * Steps through a loaded pose track on a timer and keeps the slider, the two labels and the
 * current frame number in agreement. Play loads a record; after that the timer, the slider and the
 * button all reach a frame through Draw, which clamps it, updates the widgets and then emits
 * FrameWanted. Ticks call Draw directly and so keep running, while the slider goes through
 * ShowFrame, which pauses first. Without a read record these paths return early, and Forget brings
 * the strip back to that hidden state.
 */
#include "studies/PosePlayer.h"

#include "common/Explain.h"
#include "common/HandId.h"

#include <QHBoxLayout>

#include <cmath>

PosePlayer::PosePlayer(QLabel* infoLine, QWidget* parent) : QWidget(parent), info(infoLine) {
  setObjectName(QStringLiteral("PosePlayer"));
  // A QWidget subclass paints a style sheet background only with this attribute set.
  setAttribute(Qt::WA_StyledBackground, true);
  setFixedHeight(34);
  setStyleSheet(QStringLiteral("QWidget#PosePlayer { background: %1; border: 0; }QWidget#PosePlayer QLabel { "
                               "background: transparent; color: %2; font-size: %3px; }")
                    .arg(QStringLiteral("#2f2f2f"), QStringLiteral("#c0c0c0"), QString::number(11)));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 0, 8, 0);
  layout->setSpacing(16);

  auto* holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("PosePlayerPlay"));
  auto* holderLayout = new QHBoxLayout(holder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  holder->setFocusPolicy(Qt::TabFocus);
  holder->setAttribute(Qt::WA_StyledBackground, true);
  // The leading dot matches plain QWidget objects only, so the focus border goes round the holder
  // and not the button inside it.
  holder->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(QStringLiteral("#0070e0")));
  Explain::For(holder, info, QStringLiteral("runs the track at the rate it was written at, one frame a tick"));
  button = new QToolButton(holder);
  HandId(button, QStringLiteral("poses.play"));
  button->setText(QStringLiteral("Play"));
  button->setFixedSize(52, 22);
  button->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %3; "
                                       "border-radius: %4px; font-size: %5px; }QToolButton:hover { background: %6; }")
                            .arg(QStringLiteral("#242424"), QStringLiteral("#c0c0c0"), QStringLiteral("#383838"),
                                 QString::number(2), QString::number(11), QStringLiteral("#575757")));
  holderLayout->addWidget(button);
  layout->addWidget(holder, 0);

  scrub = new QSlider(Qt::Horizontal, this);
  scrub->setObjectName(QStringLiteral("PosePlayerScrub"));
  HandId(scrub, QStringLiteral("poses.frame"));
  scrub->setRange(0, 0);
  scrub->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 2px; background: %1; }"
                                      "QSlider::sub-page:horizontal { height: 2px; background: %2; }"
                                      "QSlider::handle:horizontal { width: 6px; margin: -5px 0; background: %3; "
                                      "border-radius: %4px; }")
                           .arg(QStringLiteral("#383838"), QStringLiteral("#0070e0"), QStringLiteral("#c0c0c0"),
                                QString::number(2)));
  Explain::For(scrub, info, QStringLiteral("the frame drawn in the viewport, out of the frames the file carries"));
  layout->addWidget(scrub, 1);
  frameLabel = new QLabel(this);
  frameLabel->setObjectName(QStringLiteral("PosePlayerFrame"));
  layout->addWidget(frameLabel, 0);
  timeLabel = new QLabel(this);
  timeLabel->setObjectName(QStringLiteral("PosePlayerTime"));
  layout->addWidget(timeLabel, 0);

  timer = new QTimer(this);
  connect(button, &QToolButton::clicked, this, [this] { SetRunning(!Running()); });
  connect(scrub, &QSlider::valueChanged, this, [this](int value) {
    if (value != current) ShowFrame(value);
  });
  connect(timer, &QTimer::timeout, this, [this] { Tick(); });
  // Has to come last: it uses the timer, the button and both labels made above.
  Forget();
}

void PosePlayer::Play(const PosesRecord& track) {
  if (!track.read) {
    Forget();
    return;
  }
  record = track;
  current = 0;
  {
    // A shorter range can clamp the slider's old value and emit valueChanged, which would run
    // ShowFrame in the middle of loading.
    const QSignalBlocker quiet(scrub);
    scrub->setRange(0, qMax(0, record.frames - 1));
  }
  // Milliseconds between recorded frames: one frame every 5 steps of 0.002 s gives 10 ms. Results
  // below 1 or not finite become 1, and the cap of 1e9 keeps the conversion within int.
  const double ms = std::round(record.frameEvery * record.stepSeconds * 1000.0);
  timer->setInterval(ms < 1 || !std::isfinite(ms) ? 1 : int(qMin(ms, 1e9)));
  timer->stop();
  button->setText(QStringLiteral("Play"));
  show();
  Draw(0);
}

void PosePlayer::SetRunning(bool running) {
  if (!record.read) return;
  if (running) {
    // Started on the last frame, the track plays again from frame 0.
    if (current >= record.frames - 1) Draw(0);
    timer->start();
    button->setText(QStringLiteral("Pause"));
  } else {
    timer->stop();
    button->setText(QStringLiteral("Play"));
  }
}

bool PosePlayer::Running() const { return timer && timer->isActive(); }

void PosePlayer::ShowFrame(int frame) {
  if (!record.read) return;
  // Pausing comes before drawing, so a FrameWanted slot already finds Running() false.
  SetRunning(false);
  Draw(frame);
}

void PosePlayer::Forget() {
  record = PosesRecord();
  current = 0;
  timer->stop();
  button->setText(QStringLiteral("Play"));
  frameLabel->clear();
  timeLabel->clear();
  hide();
}

void PosePlayer::Draw(int frame) {
  if (!record.read) return;
  // With 10 frames, 12 becomes 9 and -3 becomes 0; a track of no frames gives 0.
  current = qBound(0, frame, qMax(0, record.frames - 1));
  {
    const QSignalBlocker quiet(scrub);
    scrub->setValue(current);
  }
  Redraw();
  // Emitted last, so that a slot reading Frame() or the labels gets the new frame.
  emit FrameWanted(current);
}

void PosePlayer::Redraw() {
  frameLabel->setText(PosesFrameText(record, current));
  timeLabel->setText(PosesTimeText(record, current));
}

void PosePlayer::Tick() {
  if (!record.read) {
    timer->stop();
    return;
  }
  if (current + 1 < record.frames) {
    Draw(current + 1);
  } else {
    // The last frame stays up for one full interval before the button returns to Play: with 3
    // frames, the third tick stops.
    SetRunning(false);
  }
}

QString PosePlayer::FrameSaid() const { return frameLabel ? frameLabel->text() : QString(); }
QString PosePlayer::TimeSaid() const { return timeLabel ? timeLabel->text() : QString(); }

QString PosePlayer::WhatItSays() const {
  if (!record.read) return QString();
  // The three texts go in by one arg call, so a percent sign in a label is not taken for a
  // placeholder.
  return QStringLiteral("%1\n%2\n%3").arg(FrameSaid(), TimeSaid(), Running() ? QStringLiteral("Pause")
                                                                               : QStringLiteral("Play"));
}

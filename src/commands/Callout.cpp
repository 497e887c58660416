/*
 * Shows a short message box inside its parent and takes it away again. ShowUnder sizes the box to
 * its text, keeps it within the parent's margins and starts a single-shot timer; hiding comes from
 * that timer or from an application-wide event filter that watches for presses. The justShown flag
 * links the two paths, holding the filter off until the event loop turns once.
 */
#include "commands/Callout.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

Callout::Callout(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("RefusalCallout"));
  setStyleSheet(QStringLiteral("QFrame#RefusalCallout { background: %1; border: 1px solid %2; border-left: 3px "
                               "solid %3; }QLabel { background: transparent; color: %4; }")
                    .arg(QColor(0x24, 0x24, 0x24).name(), QColor(0x4c, 0x4c, 0x4c).name(),
                         QColor(0x8a, 0x8f, 0x98).name(), QColor(0xc0, 0xc0, 0xc0).name()));
  setAttribute(Qt::WA_StyledBackground);
  setMinimumWidth(200);
  setMaximumWidth(360);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  label = new QLabel(this);
  label->setWordWrap(true);
  // The sentence may come from the engine: never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(label);
  timer = new QTimer(this);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, this, &QWidget::hide);
  // Filtering on the application rather than the parent lets a press in another window hide the
  // box as well.
  if (qApp) qApp->installEventFilter(this);
  hide();
}

void Callout::ShowUnder(const QRect& anchor, const QString& text) {
  QWidget* parent = parentWidget();
  label->setText(text);
  const int parentWidth = parent ? parent->width() : 0;
  const int parentHeight = parent ? parent->height() : 0;
  // A parent 300 wide gives 276, one 200 wide is held at 200, and one 1000 wide at 360. The height
  // is set from this width next, before y is worked out from height().
  const int width = std::clamp(parentWidth - 24, 200, 360);
  setFixedWidth(width);
  setFixedHeight(label->heightForWidth(width - 23) + 16);
  int x = 8;
  int y = parentHeight - height() - 30;
  if (!anchor.isNull()) {
    x = anchor.left();
    y = anchor.bottom() + 6;
  }
  // The left and top margins win where the parent is too small for both.
  x = std::max(8, std::min(x, parentWidth - width - 8));
  y = std::max(8, std::min(y, parentHeight - height() - 8));
  move(x, y);
  justShown = true;
  show();
  raise();
  // Starting a running timer restarts it, so a second sentence gets its full time.
  timer->start(shownMs);
  // The press that led here is still being delivered; it must not hide the call-out.
  QPointer<Callout> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->justShown = false;
  });
}

QString Callout::Said() const {
  return isVisible() ? label->text() : QString();
}

void Callout::SetShownMs(int ms) {
  shownMs = ms;
}

bool Callout::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The press is watched and not consumed, so it still reaches its target.
  if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && isVisible() && !justShown) hide();
  return QFrame::eventFilter(watched, event);
}

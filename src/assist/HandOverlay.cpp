/*
 * Paints a short-lived picture of one act over a window: a frame round the control or a ringed
 * cross at a point, the line of a drag, and a caption saying who did what. Show stores the act and
 * starts two clocks, an animation that lowers fade and a timer that clears the caption. Both
 * report to ShowWhileDrawing, which decides whether the widget is shown at all. paintEvent draws
 * from that state and follows the control if it moves. Positions arrive in screen coordinates and
 * are mapped into the window before drawing.
 */
#include "assist/HandOverlay.h"

#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {

const QColor kHandDoneColour(0, 112, 224);
const QColor kHandRefusedColour(138, 143, 152);
const QColor kHandCaptionBox(36, 36, 36);
const QColor kHandCaptionText(192, 192, 192);

// A screen point rounded to whole pixels, halves away from zero.
QPoint HandRoundedPoint(const QPointF& p) {
  // Rounding and not casting: 10.6 becomes 11 and -10.6 becomes -11, where a plain cast would give
  // 10 and -10.
  return QPoint(int(std::round(p.x())), int(std::round(p.y())));
}

}  // namespace

HandOverlay::HandOverlay(QWidget* parent, QWidget* watched) : QWidget(parent), watched(watched) {
  setObjectName(QStringLiteral("HandOverlay"));
  // The overlay lies over the whole window, so mouse events have to pass through it to the
  // controls below; for the same reason it takes no focus.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
  if (parent) {
    // Covering the parent from its corner makes the two coordinate systems the same, which lets
    // paintEvent map points into the parent and draw them here unchanged.
    setGeometry(0, 0, parent->width(), parent->height());
    parent->installEventFilter(this);
  }
  animation = new QVariantAnimation(this);
  connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    fade = value.toDouble();
    ShowWhileDrawing();
  });
  captionTimer = new QTimer(this);
  captionTimer->setSingleShot(true);
  // The caption has its own clock, so frame and caption can end at different times and neither
  // hides the other.
  connect(captionTimer, &QTimer::timeout, this, [this] {
    caption.clear();
    ShowWhileDrawing();
  });
  raise();
  ShowWhileDrawing();
}

// Shown only while it has a frame or a caption to draw: a see-through widget left
// shown over the whole window is painted again with every change under it, and with it
// the view beneath, which then draws its whole scene again.
void HandOverlay::ShowWhileDrawing() {
  // The two sides of the test below are opposites when nothing has to change: drawing while hidden
  // calls for showing, and not drawing while not hidden calls for hiding.
  const bool drawing = enabled && (fade > 0.0 || !caption.isEmpty());
  // isHidden, not isVisible: before the window is shown nothing is visible, and an
  // overlay not hidden by name would be shown with it.
  if (drawing == isHidden()) setVisible(drawing);
  if (drawing) update();
}

bool HandOverlay::eventFilter(QObject* object, QEvent* event) {
  if (object == parent() && event->type() == QEvent::Resize) {
    const QWidget* over = parentWidget();
    setGeometry(0, 0, over->width(), over->height());
    raise();
  }
  // The resize is only watched, never taken, so the parent still handles it.
  return false;
}

void HandOverlay::SetEnabled(bool on) {
  enabled = on;
  if (!on) {
    // The animation must stop before fade is cleared, or its next step would set fade again. The
    // caption timer may run on: it clears a caption that is already empty, and Show restarts it.
    animation->stop();
    fade = 0.0;
    caption.clear();
  }
  ShowWhileDrawing();
}

// Replaces whatever is on screen with a new act. Calls made while the overlay is disabled are
// dropped and not shown later.
void HandOverlay::Show(const HandAct& shown) {
  if (!enabled) return;
  act = shown;
  refusedAct = !shown.ok;
  const QRect& r = shown.rect;
  // A rectangle with its right edge left of its left (or bottom above top) names none.
  if (r.right() >= r.left() && r.bottom() >= r.top()) {
    target = QRect(mapFromGlobal(r.topLeft()), r.size());
  } else {
    target = QRect();
  }
  // A point at (0, 0) counts as not given, unless the act has a path, in which case it is taken as
  // it stands.
  if (!shown.path.isEmpty() || !shown.at.isNull()) {
    point = QPointF(mapFromGlobal(HandRoundedPoint(shown.at)));
  } else {
    point = QPointF();
  }
  path.clear();
  if (shown.op == QLatin1String("drag")) {
    for (const QPointF& p : shown.path) path.append(QPointF(mapFromGlobal(HandRoundedPoint(p))));
  }
  caption = QStringLiteral("%1  %2  %3").arg(WhoOf(shown), VerbOf(shown), WhatOf(shown));
  // A refused act also says why, after the name of what it was aimed at.
  if (refusedAct && !shown.refused.isEmpty()) caption += QStringLiteral("   ") + shown.refused;

  raise();
  animation->stop();
  const int duration = reduceMotion ? 1000 : (shown.op == QLatin1String("drag") ? 1200 : 1000);
  // Full strength until the last 300 ms, then a fade; with still pictures, a vanish.
  const double hold = reduceMotion ? 0.999 : double(duration - 300) / duration;
  animation->setDuration(duration);
  // Clears the keys of the act before. Without this a click after a drag would keep the key at
  // 0.75 and hold its full strength past 0.7.
  animation->setKeyValues({});
  animation->setKeyValueAt(0.0, 1.0);
  animation->setKeyValueAt(hold, 1.0);
  animation->setKeyValueAt(1.0, 0.0);
  fade = 1.0;
  animation->start();
  captionTimer->start(kCaptionMs);
  ShowWhileDrawing();
}

QString HandOverlay::VerbOf(const HandAct& act) {
  // A refusal comes before the kind of act, so a refused click reads "refused" and not "clicked".
  // A kind not listed below reads "pressed".
  if (!act.ok) return QStringLiteral("refused");
  if (act.op == QLatin1String("type")) return QStringLiteral("typed");
  if (act.op == QLatin1String("select")) return QStringLiteral("chose");
  if (act.op == QLatin1String("click")) return QStringLiteral("clicked");
  if (act.op == QLatin1String("drag")) return QStringLiteral("dragged");
  if (act.op == QLatin1String("hover")) return QStringLiteral("pointed at");
  return QStringLiteral("pressed");
}

QString HandOverlay::WhoOf(const HandAct& act) {
  return act.who == QLatin1String("plan") ? QStringLiteral("plan") : QStringLiteral("model");
}

// Names the target by its label, then its row. With neither, a completed act says "a control",
// while a refused one gives the id that was asked for.
QString HandOverlay::WhatOf(const HandAct& act) {
  // Matches names made of two or more capitalised parts. SaveButton is turned into "save button",
  // while "Save" and "OpenURL" do not match and stay as written.
  static const QRegularExpression kIdentifier(QStringLiteral("^[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]+)+$"));
  QString name = !act.label.isEmpty() ? act.label
                 : !act.row.isEmpty() ? act.row
                 : act.ok             ? QStringLiteral("a control")
                                      : act.id;
  if (kIdentifier.match(name).hasMatch()) {
    QString words;
    for (qsizetype i = 0; i < name.size(); ++i) {
      const QChar c = name.at(i);
      if (i > 0 && c.isUpper()) words += QLatin1Char(' ');
      words += c.toLower();
    }
    name = words;
  }
  // The place goes in front, as in "Sources > notes.txt", except when it is empty or just the
  // window itself, which would tell the reader nothing.
  if (!act.where.isEmpty() && act.where != QLatin1String("window")) {
    return act.where + QStringLiteral(" > ") + name;
  }
  return name;
}

void HandOverlay::paintEvent(QPaintEvent*) {
  if (!enabled || (fade <= 0.0 && caption.isEmpty())) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor full = refusedAct ? kHandRefusedColour : kHandDoneColour;
  QWidget* over = parentWidget();
  if (fade > 0.0) {
    QColor colour = full;
    colour.setAlphaF(float(fade));
    // Worked out again at each paint while the control exists; otherwise the rectangle stored by
    // Show is used.
    if (act.widget) {
      // The frame follows a control that moved, and goes with one that was hidden.
      QWidget* shown = act.widget;
      target = shown->isVisible() && over
                   ? QRect(over->mapFromGlobal(shown->mapToGlobal(QPoint(0, 0))), shown->size())
                   : QRect();
    }
    if (!target.isNull()) {
      painter.setPen(QPen(colour, 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(target.adjusted(-3, -3, 3, 3), 2, 2);
    }
    // A line needs two points, so a path with a single one draws nothing.
    if (path.size() > 1) {
      painter.setPen(QPen(colour, 1.5));
      painter.drawPolyline(QPolygonF(QList<QPointF>(path)));
    }
    // The ringed cross is drawn only when there is no frame to show where the act took place.
    if (!point.isNull() && target.isNull()) {
      painter.setPen(QPen(colour, 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(point, 7.0, 7.0);
      painter.setPen(QPen(colour, 1));
      painter.drawLine(point - QPointF(4, 0), point + QPointF(4, 0));
      painter.drawLine(point - QPointF(0, 4), point + QPointF(0, 4));
    }
  }
  if (!caption.isEmpty() && watched && watched->isVisible() && over) {
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QPoint topLeft = over->mapFromGlobal(watched->mapToGlobal(QPoint(12, 12)));
    // The box is the text plus 20, but leaves 12 pixels free on both sides of the watched widget.
    // Text 200 wide gives a box of 220; in a widget 180 wide the box stops at 156.
    const int width = std::min(metrics.horizontalAdvance(caption) + 20, watched->width() - 24);
    const QRect box(topLeft, QSize(width, 24));
    painter.fillRect(box, kHandCaptionBox);
    painter.fillRect(QRect(box.topLeft(), QSize(3, box.height())), full);
    // Takes 11 pixels off the left, where the 3-pixel colour bar stands, and 6 off the right. A
    // box of 220 leaves 203 for a text of 200, so it is cut with dots only when the widget is too
    // narrow; a box of 156 leaves 139.
    const QRect text(box.left() + 11, box.top(), box.width() - 11 - 6, box.height());
    painter.setPen(kHandCaptionText);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(caption, Qt::ElideRight, text.width()));
  }
}

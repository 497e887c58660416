#include "commands/ToolHub.h"

#include "common/Explain.h"
#include "common/HandId.h"

#include <QColor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The hub never comes nearer than this to its parent's edges.
constexpr int kToolHubMargin = 8;

const QString& ToolHubShownKey() {
  static const QString key = QStringLiteral("toolHub/shown");
  return key;
}

const QString& ToolHubSpotKey() {
  static const QString key = QStringLiteral("toolHub/spot");
  return key;
}

// A fresh view of the shell settings for every read and write, so that another
// writer of the same file in this run is always seen.
std::unique_ptr<QSettings> ToolHubStore() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"),
                                     QStringLiteral("DazoVived"));
}

// One axis of the placing: the wanted edge kept within [margin, largest], the
// margin winning when there is no room.
int ToolHubClamped(int wanted, int largest) {
  if (largest <= kToolHubMargin) return kToolHubMargin;
  return std::clamp(wanted, kToolHubMargin, largest);
}

}  // namespace

ToolHub::ToolHub(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ToolHub"));
  HandId(this, QStringLiteral("hub"));
  setStyleSheet(QStringLiteral("QFrame#ToolHub { background: %1; border: 1px solid %2; border-radius: 4px; }"
                               "QToolButton { border: 0; border-radius: 3px; padding: 0; background: transparent; }"
                               "QToolButton:hover { background: %3; }"
                               "QToolButton::menu-indicator { image: none; width: 0; }")
                    .arg(QColor(0x24, 0x24, 0x24).name(), QColor(0x38, 0x38, 0x38).name(),
                         QColor(0x2f, 0x2f, 0x2f).name()));
  layout = new QVBoxLayout(this);
  // The top margin is the grip's room.
  layout->setContentsMargins(3, 12, 3, 3);
  layout->setSpacing(1);
  setCursor(Qt::OpenHandCursor);
  setToolTip(QStringLiteral("Tool hub: drag the grip to move it; View > Tool Hub hides it"));
  if (parent) parent->installEventFilter(this);
}

QToolButton* ToolHub::Add(const QString& id, const QString& text, const QIcon& icon, QMenu* menu) {
  auto* button = new QToolButton(this);
  button->setText(text);
  button->setIcon(icon);
  button->setIconSize(QSize(20, 20));
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setFixedSize(28, 28);
  button->setToolTip(PlainTip(text));
  button->setCursor(Qt::ArrowCursor);
  if (menu) {
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
  }
  HandId(button, id);
  layout->addWidget(button);
  buttons.append(button);
  adjustSize();
  return button;
}

void ToolHub::AddRule() {
  auto* rule = new QFrame(this);
  rule->setFixedHeight(1);
  rule->setStyleSheet(QStringLiteral("background: %1; border: 0;").arg(QColor(0x38, 0x38, 0x38).name()));
  layout->addSpacing(2);
  layout->addWidget(rule);
  layout->addSpacing(2);
  adjustSize();
}

QToolButton* ToolHub::Button(const QString& id) const {
  for (const QPointer<QToolButton>& button : buttons) {
    if (button && button->property("handId").toString() == id) return button;
  }
  return nullptr;
}

void ToolHub::Note(const QString& id, bool on, const QString& why) {
  QToolButton* button = Button(id);
  if (!button) return;
  button->setEnabled(on);
  const QString text = button->text();
  QString tip = text;
  if (!on && !why.isEmpty()) {
    // A reason that already names the button is not prefixed a second time.
    tip = why.startsWith(text + QLatin1Char(':')) ? why : QStringLiteral("%1: %2").arg(text, why);
  }
  button->setToolTip(PlainTip(tip));
  button->setStatusTip(on ? QString() : why);
}

QStringList ToolHub::Said() const {
  QStringList lines;
  for (const QPointer<QToolButton>& button : buttons) {
    if (!button) continue;
    lines << (button->isEnabled() ? QStringLiteral("%1  live").arg(button->text())
                                  : QStringLiteral("%1  greyed: %2").arg(button->text(), button->statusTip()));
  }
  return lines;
}

void ToolHub::PlaceAt(const QPoint& point) {
  spot = point;
  const QWidget* parent = parentWidget();
  if (!parent) return;
  const int x = ToolHubClamped(point.x(), parent->width() - width() - kToolHubMargin);
  const int y = ToolHubClamped(point.y(), parent->height() - height() - kToolHubMargin);
  if (QPoint(x, y) == pos()) return;
  move(x, y);
  emit Moved(pos());
}

void ToolHub::SetWanted(bool on) {
  wanted = on;
  setVisible(on);
  if (on) raise();
  ToolHubStore()->setValue(ToolHubShownKey(), on);
}

void ToolHub::Keep() { ToolHubStore()->setValue(ToolHubSpotKey(), pos()); }

QPoint ToolHub::KeptSpot(bool& found) {
  const QVariant value = ToolHubStore()->value(ToolHubSpotKey());
  found = value.isValid();
  return found ? value.toPoint() : QPoint();
}

bool ToolHub::KeptWanted() { return ToolHubStore()->value(ToolHubShownKey(), true).toBool(); }

bool ToolHub::eventFilter(QObject* watched, QEvent* event) {
  // The spot is kept unclamped, so a hub pushed in by a shrinking parent comes back.
  if (watched == parentWidget() && event->type() == QEvent::Resize) PlaceAt(spot);
  return QFrame::eventFilter(watched, event);
}

void ToolHub::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QFrame::mousePressEvent(event);
    return;
  }
  dragging = true;
  grabAt = event->position().toPoint();
  setCursor(Qt::ClosedHandCursor);
  event->accept();
}

void ToolHub::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging) {
    QFrame::mouseMoveEvent(event);
    return;
  }
  PlaceAt(mapToParent(event->position().toPoint()) - grabAt);
  event->accept();
}

void ToolHub::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging) {
    QFrame::mouseReleaseEvent(event);
    return;
  }
  dragging = false;
  setCursor(Qt::OpenHandCursor);
  // The clamped place the hub took, not the point under the pointer.
  Keep();
  event->accept();
}

void ToolHub::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  // The grip: two rows of five dots across the top margin. Only a picture; the whole
  // frame takes the drag.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x8a, 0x8f, 0x98));
  const double cx = width() / 2.0;
  for (int i = -2; i <= 2; ++i) {
    painter.drawEllipse(QRectF(cx + 4 * i - 1, 3, 2, 2));
    painter.drawEllipse(QRectF(cx + 4 * i - 1, 7, 2, 2));
  }
}

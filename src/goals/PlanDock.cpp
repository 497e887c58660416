#include "goals/PlanDock.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

#include "common/HandId.h"
#include "common/TabAfterContent.h"
#include "goals/GoalPage.h"
#include "common/ModelHand.h"

namespace {

const char* const kPlanDockEmpty = "keskEmpty";

}  // namespace

PlanDock::Strip::Strip(QWidget* parent) : QAbstractButton(parent), text(QStringLiteral("Plan  none")) {
  setObjectName(QStringLiteral("PlanStrip"));
  setFixedWidth(kFoldedWidth);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  HandId(this, QStringLiteral("plan.fold"));
}

QSize PlanDock::Strip::sizeHint() const {
  return {kFoldedWidth, 8388607};
}

QSize PlanDock::Strip::minimumSizeHint() const {
  return {kFoldedWidth, 60};
}

void PlanDock::Strip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0x2f, 0x2f, 0x2f));
  painter.setPen(QColor(0x38, 0x38, 0x38));
  painter.drawLine(0, 0, 0, height());
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  painter.translate((width() - metrics.ascent()) / 2.0, 12);
  painter.rotate(90);
  // The head ("Plan") is light and the rest, after the first double space, grey.
  const qsizetype gap = text.indexOf(QLatin1String("  "));
  const QString head = gap < 0 ? text : text.left(gap);
  const QString tail = gap < 0 ? QString() : text.mid(gap + 2);
  painter.setPen(QColor(0xc0, 0xc0, 0xc0));
  painter.drawText(QPointF(0, 0), head);
  painter.setPen(QColor(0x8a, 0x8f, 0x98));
  painter.drawText(QPointF(metrics.horizontalAdvance(head + QLatin1String("  ")), 0), tail);
}

PlanDock::PlanDock(QWidget* parent) : QDockWidget(QStringLiteral("Plan"), parent) {
  setObjectName(QStringLiteral("PlanDock"));
  // Neither closed nor floated by the person: only moved, with its strip standing up.
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetVerticalTitleBar);

  strip = new Strip(this);
  connect(strip, &QAbstractButton::clicked, this, [this] { SetCollapsed(!collapsed); });
  setTitleBarWidget(strip);
  HandId(this, QStringLiteral("plan-dock"));

  auto* contents = new QWidget(this);
  auto* contentsLayout = new QVBoxLayout(contents);
  contentsLayout->setContentsMargins(0, 0, 0, 0);
  body = new QWidget(contents);
  body->setObjectName(QStringLiteral("PlanBody"));
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(0);
  contentsLayout->addWidget(body);
  page.make = [this] { MakePage(); };

  setWidget(contents);
  SetCollapsed(true);
  NoteEmpty();
}

void PlanDock::MakePage() {
  // Made in the body where it stays: under the program's style sheet a move restyles
  // every widget moved.
  auto* made = new GoalPage(body);
  page = made;
  body->layout()->addWidget(made);
  // In the Tab order where it would have stood, made with the dock.
  TabOrderAsMadeAfter(body, made);
  connect(made, &GoalPage::Changed, this, [this] {
    strip->text = StripWord();
    strip->update();
    NoteEmpty();
  });
  for (auto& wire : std::exchange(waiting, {})) wire(made);
  strip->text = StripWord();
  strip->update();
  NoteEmpty();
}

void PlanDock::Wire(std::function<void(GoalPage*)> wire) {
  if (GoalPage* made = page.Made()) {
    wire(made);
    return;
  }
  if (!page.Reached()) waiting.push_back(std::move(wire));
}

QString PlanDock::StripWord() const {
  // A page not made yet holds no plan.
  const GoalPage* made = page.Made();
  return made ? made->StripWord() : QStringLiteral("Plan  none");
}

void PlanDock::SetCollapsed(bool c) {
  collapsed = c;
  const int width = collapsed ? kFoldedWidth : kOpenWidth;
  if (!collapsed) {
    setProperty(kPlanDockEmpty, false);
    // Unfolded, the page is seen: it is there before the body shows.
    page.Get();
    body->show();
  } else {
    body->hide();
  }
  setMinimumWidth(width);
  setMaximumWidth(width);
  strip->text = StripWord();
  strip->setToolTip(collapsed ? QStringLiteral("Open the plan.") : QStringLiteral("Fold the plan away."));
  strip->update();
  NoteEmpty();
}

void PlanDock::NoteEmpty() {
  const GoalPage* made = page.Made();
  const bool empty = collapsed && !(made && made->HasPlan());
  const bool wasEmpty = property(kPlanDockEmpty).toBool();
  setProperty(kPlanDockEmpty, empty);
  // "Shown" is the dock's own flag, not whether the window is on screen yet: the main
  // window adds the dock before it is shown, and an empty dock must not appear then.
  if (empty && !isHidden()) {
    hide();
  } else if (!empty && isHidden() && wasEmpty) {
    show();
  }
}

QString PlanDock::StripSays() const {
  return strip->text;
}

QString PlanDock::WhyNoPlan() {
  return GoalPage::WhyNoPlan();
}

QString PlanDock::WhyApproveIsThePersons() {
  return ModelHand::ApproveIsThePersons();
}

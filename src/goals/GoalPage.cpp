#include "goals/GoalPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/HandId.h"

GoalPage::GoalPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GoalPage"));
  const SheetRows::Page frame = SheetRows::BuildPage(this, "GoalInfo");
  scroll = frame.scroll;
  rowsWidget = frame.body;
  rowsLayout = frame.rows;
  info = frame.info;
  HandId(info, QStringLiteral("goal.info"));
  HandId(rowsWidget, QStringLiteral("goal.rows"));
  rowsLayout->setContentsMargins(6, 6, 6, 6);
  rowsLayout->setSpacing(1);
  if (QWidget* bar = info->parentWidget(); bar && bar->layout())
    bar->layout()->setContentsMargins(8, 4, 8, 4);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Redraw();
}

QString GoalPage::WhyNoPlan() {
  return QStringLiteral("No plan is open. Use Plan to create one in the open project.");
}

void GoalPage::ShowRead(const GoalShowRead& read) {
  show = read;
  haveShow = true;
  nothingState = static_cast<int>(SheetRows::ReadState::Read);
  Redraw();
  emit Changed();
}

void GoalPage::ShowNothing(const QString& why, int state) {
  nothingState = state;
  haveShow = false;
  nothingWhy = why;
  Redraw();
  emit Changed();
}

QString GoalPage::StripWord() const {
  if (!HasPlan()) return QStringLiteral("Plan  none");
  qsizetype done = 0;
  for (const GoalRowRead& row : show.rows)
    if (row.state == QLatin1String("done")) ++done;
  return QStringLiteral("Plan  %1 / %2").arg(QString::number(done), QString::number(show.rows.size()));
}

QString GoalPage::InfoLine() const {
  return info ? info->text() : QString();
}

QLabel* GoalPage::Line(QWidget* body, QVBoxLayout* layout, QStringList& said, QLabel* info,
                       const QString& word, const QString& text, const QColor& colour, const QString& name,
                       const QString& why, int indent) {
  auto* line = new QWidget(body);
  auto* lineLayout = new QHBoxLayout(line);
  lineLayout->setContentsMargins(indent, 0, 0, 0);
  lineLayout->setSpacing(0);
  line->setMinimumHeight(22);
  QLabel* cell = SheetRows::ValueCell(line, text, colour);
  lineLayout->addWidget(cell, 1);
  layout->addWidget(line);
  said.append(QStringLiteral("%1\t%2").arg(word, text));
  if (!name.isEmpty()) SheetRows::MarkReasoned(cell, info, name, why);
  return cell;
}

void GoalPage::Redraw() {
  saidLines.clear();
  SheetRows::WipeLayout(rowsLayout);
  SheetRows::ResetInfo(info);
  if (!haveShow) {
    SheetRows::Heading(rowsLayout, rowsWidget, saidLines, QStringLiteral("Plan"), false);
    const auto state = static_cast<SheetRows::ReadState>(nothingState);
    const SheetRows::NothingRow row = nothingState >= 0 && nothingState <= 3
                                          ? SheetRows::SayNothing(state, nothingWhy)
                                          : SheetRows::NothingRow{};
    if (row.shown) {
      Line(rowsWidget, rowsLayout, saidLines, info, QStringLiteral("nothing"), row.name, row.colour,
           QStringLiteral("GoalNothingState"), row.reason, 0);
      QLabel* value = Line(rowsWidget, rowsLayout, saidLines, info, QStringLiteral("said"), row.value,
                           SheetRows::kPlain, QStringLiteral("GoalNothing"), row.reason, 0);
      value->setStyleSheet(
          QStringLiteral(
              "background: transparent; color: %1; border: 0; border-left: 3px solid %2; padding-left: 6px;")
              .arg(SheetRows::kPlain.name(), row.colour.name()));
    } else {
      Line(rowsWidget, rowsLayout, saidLines, info, QStringLiteral("nothing"), QStringLiteral("no plan open"),
           SheetRows::kMuted, QStringLiteral("GoalNothing"), nothingWhy.isEmpty() ? WhyNoPlan() : nothingWhy,
           0);
    }
  }
  rowsLayout->addStretch(1);
}

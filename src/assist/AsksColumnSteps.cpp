// The model's hand's acts as steps of the asks column: kept in time order, at most 50,
// each drawn as a folding row that says when, what and how it ended.

#include "assist/AsksColumn.h"

#include "assist/AssistCells.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Style.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Where and what the act touched, in a few words.
QString StepWords(const HandAct& act) {
  const QString where = act.where.isEmpty() || act.where == QLatin1String("window") ? QString() : act.where;
  const QString what = !act.row.isEmpty() ? QStringLiteral("picked %1").arg(act.row)
                       : act.op == QLatin1String("type") ? QStringLiteral("typed \u201C%1\u201D").arg(act.holds)
                                                         : act.label;
  if (!where.isEmpty() && !what.isEmpty()) return QStringLiteral("%1: %2").arg(where, what);
  if (!where.isEmpty()) return where;
  if (!what.isEmpty()) return what;
  return QStringLiteral("a control");
}

}  // namespace

void AsksColumn::AddStep(const HandAct& act, const QDateTime& began) {
  const Step step{act, began.toUTC()};
  // After every step of the same moment, so that steps of one moment keep their order.
  qsizetype at = steps.size();
  while (at > 0 && steps.at(at - 1).at > step.at) --at;
  steps.insert(at, step);
  if (steps.size() > kStepsKept) {
    steps.removeFirst();
    openSteps.clear();  // the numbers no longer name the same rows
  }
  Redraw();
  emit Grew();
}

void AsksColumn::DrawStep(const Step& step, int n) {
  const HandAct& act = step.act;
  const QString stateWord = act.ok ? QStringLiteral("done") : QStringLiteral("refused");
  const QString detail = !act.ok ? act.refused : !act.holds.isEmpty() ? act.holds : act.line;
  const QString stateText =
      act.ok && act.tookMs >= 0
          ? QStringLiteral("%1 %2 s").arg(stateWord, Figures::Places(double(act.tookMs) / 1000.0, 1, Figures::Zeros::Keep))
          : stateWord;
  const QString words = StepWords(act);
  const QString head = QStringLiteral("%1  %2").arg(words, stateText);

  auto* body = new QLabel(detail.isEmpty() ? QStringLiteral("-") : detail, this);
  body->setObjectName(QStringLiteral("AssistStepCame_%1").arg(n));
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  body->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body->setContentsMargins(16, 0, 0, 2);
  body->setStyleSheet(Style::Ink(AssistCells::kGrey, false) + QStringLiteral(" font-size: %1px;").arg(11));

  const bool open = !act.ok || openSteps.contains(n);
  QToolButton* row = AssistCells::Expander(
      this, QStringLiteral("%1  %2").arg(step.at.toLocalTime().toString(QStringLiteral("HH:mm:ss")), head), body, open,
      QStringLiteral("assist.steps.%1").arg(n));
  row->setObjectName(QStringLiteral("AssistStep_%1").arg(n));
  row->setStyleSheet(QStringLiteral("QToolButton { %1 border: 0; padding: 0; }")
                         .arg(Style::Ink(act.ok ? AssistCells::kFocus : AssistCells::kGrey, false)));
  row->setToolTip(act.id);
  connect(row, &QToolButton::toggled, this, [this, n](bool opened) {
    if (opened)
      openSteps.insert(n);
    else
      openSteps.remove(n);
  });
  layout->addWidget(row);
  layout->addWidget(body);
  said << QStringLiteral("step\t%1\t%2\t%3\t%4").arg(QString::number(n), words, stateWord, detail);
}

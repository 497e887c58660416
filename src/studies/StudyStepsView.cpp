#include "studies/StudyStepsView.h"

#include "common/HandId.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>

namespace {

const QColor kStepsLight(192, 192, 192);
const QColor kStepsSlate(138, 143, 152);

const StudyStep* FirstStepTitled(const QList<StudyStep>& steps, const QString& title) {
  for (const StudyStep& step : steps)
    if (step.title == title) return &step;
  return nullptr;
}

QString StepStateWord(int state) {
  switch (state) {
    case StudyStep::Done:
      return QStringLiteral("done");
    case StudyStep::Needed:
      return QStringLiteral("needed");
    case StudyStep::Running:
      return QStringLiteral("running");
    case StudyStep::Ready:
      return QStringLiteral("ready");
    default:
      return QStringLiteral("optional");
  }
}

QTreeWidgetItem* StepRow(QTreeWidgetItem* root, const QString& title, const QString& value, const QColor& ink,
                         const QString& tip, const QString& valueTip) {
  auto* row = new QTreeWidgetItem(root, QStringList{title, value});
  row->setData(0, Qt::UserRole, title);
  row->setForeground(1, QBrush(ink));
  row->setToolTip(0, tip);
  row->setToolTip(1, valueTip);
  return row;
}

}  // namespace

QString StudyStepText(int n, const StudyStep& step) {
  return QStringLiteral("%1  %2  %3  %4").arg(QString::number(n), step.title, StepStateWord(step.state), step.detail).trimmed();
}

StudyStepsView::StudyStepsView(const QString& kindWord, QWidget* parent) : QTreeWidget(parent), kind(kindWord) {
  setObjectName(QStringLiteral("StudyStepsView"));
  HandId(this, QStringLiteral("%1.steps").arg(kind));
  setColumnCount(2);
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setIndentation(14);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setStretchLastSection(true);
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
    if (item && item->parent() && item->parent()->data(0, Qt::UserRole).toString() == QLatin1String("Results"))
      ChooseResult(item->text(0));
  });
  Draw();
}

void StudyStepsView::Show(const QList<StudyStep>& shown) {
  // The panels show their steps after every change; the same steps draw the same tree.
  if (shown == steps && topLevelItemCount() > 0) return;
  steps = shown;
  Draw();
}

QStringList StudyStepsView::Said() const {
  QStringList lines;
  for (qsizetype i = 0; i < steps.size(); ++i) lines.append(StudyStepText(int(i) + 1, steps[i]));
  return lines;
}

void StudyStepsView::SetResults(const QStringList& lines) {
  results = lines;
  Draw();
}

void StudyStepsView::SetOutOfDate(bool stale) {
  if (stale == outOfDate) return;
  outOfDate = stale;
  Draw();
}

void StudyStepsView::SetResultChosen(std::function<void(const QString&)> handler) { chosen = std::move(handler); }

void StudyStepsView::ChooseResult(const QString& title) {
  if (chosen) chosen(title);
}

void StudyStepsView::Draw() {
  clear();
  auto* root = new QTreeWidgetItem(this, QStringList{kind == QLatin1String("thermal") ? QStringLiteral("Study1 (Thermal)")
                                                                                      : QStringLiteral("Study1 (Static Stress)")});
  root->setData(0, Qt::UserRole, QStringLiteral("Study"));
  QFont bold = root->font(0);
  bold.setWeight(QFont::DemiBold);
  root->setFont(0, bold);
  const bool thermal = kind == QLatin1String("thermal");
  const QString rows[3][2] = {{QStringLiteral("Materials"), QStringLiteral("Material")},
                              {QStringLiteral("Constraints"), thermal ? QStringLiteral("Thermal Boundary Conditions")
                                                                      : QStringLiteral("Fixed")},
                              {QStringLiteral("Loads"), thermal ? QStringLiteral("Thermal Loads") : QStringLiteral("Load")}};
  for (const auto& row : rows) {
    const StudyStep* step = FirstStepTitled(steps, row[1]);
    if (!step) continue;
    QString value = step->detail;
    if (step->state == StudyStep::Needed || (step->state == StudyStep::Optional && step->detail == QLatin1String("None")))
      value = QStringLiteral("Not set");
    const bool light = step->state == StudyStep::Done || step->state == StudyStep::Running ||
                       step->state == StudyStep::Optional;
    StepRow(root, row[0], value, light ? kStepsLight : kStepsSlate, step->why, step->why.isEmpty() ? value : step->why);
  }
  if (const StudyStep* mesh = FirstStepTitled(steps, QStringLiteral("Mesh"))) {
    const QString value = mesh->state == StudyStep::Done      ? QStringLiteral("Generated")
                          : mesh->state == StudyStep::Running ? QStringLiteral("Generating...")
                                                              : mesh->detail.section(QStringLiteral(", order"), 0, 0);
    const QString tip = mesh->why.isEmpty() ? mesh->detail : mesh->why;
    StepRow(root, QStringLiteral("Mesh"), value, kStepsLight, tip, tip.isEmpty() ? value : tip);
  }
  const StudyStep* solve = FirstStepTitled(steps, QStringLiteral("Solve"));
  const bool solving = solve && solve->state == StudyStep::Running;
  QString value;
  QColor ink = kStepsLight;
  if (solving) {
    value = QStringLiteral("Solving...");
  } else if (outOfDate) {
    value = QStringLiteral("Out of date - Solve again");
    if (results.isEmpty()) ink = kStepsSlate;
  } else if (results.isEmpty()) {
    value = QStringLiteral("Not solved");
    ink = kStepsSlate;
  }
  QTreeWidgetItem* resultsRow = StepRow(root, QStringLiteral("Results"), value, ink, QString(), value);
  if (!solving) {
    for (const QString& line : results) {
      const qsizetype tab = line.indexOf(QLatin1Char('\t'));
      const QString title = tab < 0 ? line : line.left(tab);
      StepRow(resultsRow, title, tab < 0 ? QString() : line.mid(tab + 1), outOfDate ? kStepsSlate : kStepsLight,
              QString(), QString());
    }
  }
  expandAll();
}

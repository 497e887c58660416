// The Assist page's plans and models: the plan request and its end in the asks
// column, the model chooser's entries, and keeping the asks column in view.

#include "assist/AssistPage.h"

#include "assist/AsksColumn.h"
#include "assist/AssistCells.h"
#include "assist/SlmState.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

void AssistPage::FillChooser() {
  if (!chooser) return;
  const QString noted = chooser->currentData(Qt::UserRole).toString();
  const QSignalBlocker still(chooser);
  chooser->clear();
  chooser->addItem(QStringLiteral("Auto (router)"), QString());
  chooser->setItemData(0, QStringLiteral("Let Kesk choose a model for this question."), Qt::ToolTipRole);
  const QList<SlmProvider> providers = state ? state->Providers() : QList<SlmProvider>();
  for (const SlmProvider& provider : providers) {
    for (const QString& model : provider.models) {
      const QString choice = QStringLiteral("%1/%2").arg(provider.id, model);
      QString group = QStringLiteral("API");
      if (provider.kind == QLatin1String("claude-code") || provider.kind == QLatin1String("codex") ||
          provider.kind == QLatin1String("gemini-cli"))
        group = QStringLiteral("Subscription");
      else if (provider.kind == QLatin1String("ollama"))
        group = QStringLiteral("Local");
      else if (model.endsWith(QLatin1String(":free")))
        group = QStringLiteral("Free pool");
      chooser->addItem(QStringLiteral("%1: %2").arg(group, choice), choice);
      const int at = chooser->count() - 1;
      if (!provider.needsKey || provider.keyPresent) {
        chooser->setItemData(at, QStringLiteral("%1  %2").arg(provider.kind, provider.tags.join(u' ')),
                             Qt::ToolTipRole);
        continue;
      }
      chooser->setItemData(at,
                           QStringLiteral("The provider needs an API key in %1.")
                               .arg(provider.keyEnv.isEmpty() ? QStringLiteral("-") : provider.keyEnv),
                           Qt::ToolTipRole);
      // A model whose key is missing is listed but cannot be chosen.
      chooser->setItemData(at, 0, Qt::UserRole - 1);
    }
  }
  chooser->addItem(QStringLiteral("Models..."), QString());
  const int last = chooser->count() - 1;
  chooser->setItemData(last, QStringLiteral("models"), Qt::UserRole + 1);
  chooser->setItemData(last, AssistCells::ModelsPath(), Qt::ToolTipRole);
  const int found = noted.isEmpty() ? -1 : chooser->findData(noted, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  chooser->setCurrentIndex(found < 0 ? 0 : found);
}

void AssistPage::AskPlan(const QString& text) {
  const QString intent = text.trimmed();
  if (intent.isEmpty() || project.isEmpty()) return;
  planAsking = true;
  if (asks) asks->PlanAsking(intent);
  NoteAskBox();
  emit PlanAsked(intent);
}

void AssistPage::ShowPlanAnswer(bool ok, const QString& sentence) {
  planAsking = false;
  if (asks) asks->PlanAnswered(ok, QString(), sentence);
  NoteAskBox();
}

void AssistPage::ScrollToNewest() {
  if (!asksScroll) return;
  QScrollBar* bar = asksScroll->verticalScrollBar();
  bar->setValue(bar->maximum());
  // The column lays its new cards out after this call, at once or only when the page
  // is next shown: the bar follows the range until the person moves it.
  if (newestFollower) return;
  newestFollower = new QObject(this);
  connect(bar, &QScrollBar::rangeChanged, newestFollower, [bar](int, int maximum) { bar->setValue(maximum); });
  connect(bar, &QAbstractSlider::actionTriggered, newestFollower, [this] { StopFollowingNewest(); });
}

void AssistPage::StopFollowingNewest() {
  QObject* follower = newestFollower.data();
  newestFollower = nullptr;
  if (!follower) return;
  // At once: the follower may be the receiver of the signal being handled.
  if (asksScroll) asksScroll->verticalScrollBar()->disconnect(follower);
  follower->deleteLater();
}

void AssistPage::ShowAsksOf(const QString& goal) {
  if (!asks) return;
  // The card asked for holds the column, not its end.
  StopFollowingNewest();
  asks->RefreshGoal(goal);
  QWidget* card = asks->CardOf(goal);
  if (card && asksScroll) asksScroll->ensureWidgetVisible(card, 0, 12);
}

#include "common/Explain.h"

#include "common/Sentences.h"

#include <QColor>
#include <QEvent>
#include <QVariant>
#include <QTextDocument>

QString PlainTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  // Long reasons still wrap; line breaks and runs of blanks stay as written.
  return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

namespace {

const QColor kReasonInk(200, 200, 200);
const QColor kIdleInk(138, 143, 152);
const QColor kFocusBorder(0, 112, 224);

}  // namespace

QString IdleShown(const QLabel& label) {
  const QString idle = label.property("idle").toString();
  // A line that cuts its text to its width keeps the cut form beside the text it is of:
  // the whole text set again stood clipped at the line's edge through a word.
  if (label.property(kIdleShownOf).toString() == idle) return label.property(kIdleShown).toString();
  return idle;
}

Explain::Explain(QWidget* control) : QObject(control) {}

Explain::~Explain() = default;

void Explain::For(QWidget* control, QLabel* info, const QString& reason) {
  if (!control) return;
  for (QObject* child : control->children()) {
    if (child->objectName() != QLatin1String("Explain")) continue;
    // Another object may carry the same name; only an Explain is reused.
    if (auto* explain = dynamic_cast<Explain*>(child)) {
      // Only a reason still on the info line is replaced there: a control shown under a
      // still pointer gets no leave, and what the window said since stays.
      if (explain->showing && explain->label && explain->label->text() == Sentences::StandingAlone(explain->reason))
        explain->label->setText(Sentences::StandingAlone(reason));
      explain->reason = reason;
      control->setToolTip(PlainTip(reason));
      return;
    }
  }
  auto* explain = new Explain(control);
  explain->label = info;
  explain->setObjectName(QStringLiteral("Explain"));
  control->installEventFilter(explain);
  explain->reason = reason;
  control->setToolTip(PlainTip(reason));
}

bool Explain::eventFilter(QObject* watched, QEvent* event) {
  Q_UNUSED(watched);
  if (!label) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::Enter:
      // A control that has nothing to explain (a tool button that can act) leaves the line
      // to what the window said last: a blank in its place hid a refusal for as long as
      // the pointer stayed where the dialog had closed.
      if (reason.isEmpty()) break;
      showing = true;
      // Alone on the line, the reason opens as a sentence; its tool tip keeps it as written.
      label->setText(Sentences::StandingAlone(reason));
      label->setStyleSheet(QStringLiteral("color: %1;").arg(kReasonInk.name()));
      break;
    case QEvent::FocusOut:
    case QEvent::Leave:
      showing = false;
      label->setText(IdleShown(*label));
      label->setStyleSheet(QStringLiteral("color: %1;").arg(kIdleInk.name()));
      break;
    default:
      break;
  }
  return false;
}

void TakesTabFocusForItsReason(QWidget* control) {
  if (!control) return;
  control->setFocusPolicy(Qt::TabFocus);
  control->setAttribute(Qt::WA_StyledBackground, true);
  control->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(kFocusBorder.name()));
}

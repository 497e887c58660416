/*
 * Runs an engine command and reduces its reply to one settled outcome, and builds the rows, notes
 * and footer of a page that shows such runs. Control and Fact both build on NamedLine, which gives
 * a row its object name, focus border and bold name, and then attach a reason to the row. Say
 * later changes a value and its reason together, and ReasonOf finds a row by its object name and
 * reads the reason back. The footer is built once and then kept clear of the scroll bar.
 */
#include "render/BlenderDoor.h"
#include "render/WholeRowsScroll.h"

#include "common/Explain.h"
#include "sheets/SheetRows.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QStyle>
#include <QScrollBar>
#include <QScrollArea>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace BlenderDoor {
namespace {

// The transparent background lets the ground behind a label show through, such as the footer's own
// colour.
QString DoorInk(const QColor& colour, bool bold) {
  return QStringLiteral("background: transparent; color: %1;%2")
      .arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString());
}

// A named row that takes the tab focus, draws its focus border and begins with its
// name in a bold cell.
QPair<QWidget*, QHBoxLayout*> NamedLine(QVBoxLayout* layout, const QString& objectName, const QString& name) {
  auto [row, line] = SheetRows::OpenLine(layout->parentWidget());
  row->setObjectName(objectName);
  line->setSpacing(6);
  row->setFocusPolicy(Qt::TabFocus);
  row->setAttribute(Qt::WA_StyledBackground, true);
  // The leading point makes the selector match plain QWidget objects alone, so the border is not
  // drawn on labels or other subclasses inside the row.
  row->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(kFocusInk.name()));
  QLabel* cell = SheetRows::NameCell(row, name, false, 104);
  QFont bold = cell->font();
  bold.setBold(true);
  cell->setFont(bold);
  line->addWidget(cell);
  layout->addWidget(row);
  return {row, line};
}

}  // namespace

Engine::Running Run(QObject* owner, const QString& folder, const QList<QString>& arguments, int timeoutMs,
                    std::function<void(const QString&)> onLine, Settle settle) {
  // The lines are shared by both handlers and live as long as the longer-lived one.
  auto lines = std::make_shared<QStringList>();
  auto lineHandler = [lines, onLine](const QString& line) {
    lines->append(line);
    if (onLine) onLine(line);
  };
  // The order of the tests matters: output and exit code are looked at only once the run is known
  // to have started and ended by itself. Each path calls settle once, so settle must be callable,
  // whereas onLine may be empty.
  auto replyHandler = [lines, settle](const EngineReply& reply) {
    if (reply.stopped) {
      settle(Stopped, QJsonObject(), QString());
      return;
    }
    if (reply.ranOut) {
      settle(RanOut, QJsonObject(), QString());
      return;
    }
    if (!reply.ran) {
      settle(Refused, QJsonObject(), reply.reason);
      return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(reply.out.toUtf8());
    if (reply.exitCode == 0 && document.isObject()) {
      settle(Done, document.object(), QString());
      return;
    }
    // The first text that is not blank becomes the reason: the error output, then the streamed
    // lines, then the plain output. A run that exits with 1, an empty error output and the lines
    // "a" and "b" is refused with "a\nb". An exit code of 0 with a JSON array also lands here,
    // because only an object counts as done. Unreadable is left for a run that said nothing at
    // all.
    for (const QString& text : {reply.err.trimmed(), lines->join(QLatin1Char('\n')).trimmed(), reply.out.trimmed()}) {
      if (!text.isEmpty()) {
        settle(Refused, QJsonObject(), text);
        return;
      }
    }
    settle(Unreadable, QJsonObject(), reply.sentence());
  };
  return Engine::RunStreamingIn(owner, folder, arguments, lineHandler, replyHandler, timeoutMs);
}

QString ReasonOf(QWidget* page, const char* objectName) {
  const QString name = QString::fromLatin1(objectName);
  QWidget* row = page ? page->findChild<QWidget*>(name) : nullptr;
  if (!row) return QStringLiteral("there is no row called %1").arg(name);
  // Only direct children are searched, so a reason attached to a widget nested inside the row is
  // not mistaken for the row's own. Failures come back as sentences too, so the result alone does
  // not say whether a reason was found.
  for (QObject* child : row->children())
    if (child->objectName() == QLatin1String("Explain"))
      if (auto* explain = dynamic_cast<Explain*>(child)) return explain->reason;
  return QStringLiteral("no reason is set on %1").arg(name);
}

void Heading(QVBoxLayout* layout, const QString& text) {
  auto* label = new QLabel(text, layout->parentWidget());
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(DoorInk(kHeadingInk, true));
  label->setProperty(WholeRowsScroll::kKeptWithNext, true);
  layout->addSpacing(6);
  layout->addWidget(label);
}

QLabel* Note(QVBoxLayout* layout, const QColor& colour) {
  auto* note = new QLabel(layout->parentWidget());
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  // The ignored width keeps a long text from widening the page; the text wraps and grows downwards
  // instead.
  note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  note->setStyleSheet(DoorInk(colour, false));
  // A note starts hidden and takes no room, so whoever sets its text must also show it.
  note->hide();
  layout->addWidget(note);
  return note;
}

QWidget* Control(QVBoxLayout* layout, QLabel* info, const QString& objectName, const QString& name, QWidget* control,
                 const QString& reason) {
  auto [row, line] = NamedLine(layout, objectName, name);
  control->setParent(row);
  line->addWidget(control, 1);
  Explain::For(row, info, reason);
  return row;
}

QLabel* Fact(QVBoxLayout* layout, QLabel* info, const QString& objectName, const QString& name,
             const QString& reason) {
  auto [row, line] = NamedLine(layout, objectName, name);
  QLabel* value = SheetRows::ValueCell(row, QStringLiteral("-"), kDim);
  value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  line->addWidget(value, 1);
  Explain::For(row, info, reason);
  return value;
}

// A null value is let pass without effect. The reason goes to the label's parent, so the label has
// to sit directly in the row it speaks for, as the one returned by Fact does.
void Say(QLabel* value, QLabel* info, const QString& text, const QColor& colour, const QString& reason) {
  if (!value) return;
  value->setText(text);
  value->setStyleSheet(DoorInk(colour, false));
  if (QWidget* row = value->parentWidget()) Explain::For(row, info, reason);
}

Footer BuildFooter(QWidget* page, QLabel* info, const QString& prefix, const QString& progressReason) {
  auto* strip = new QWidget(page);
  // A plain widget does not paint its palette's window colour over its parent by itself, so
  // without this the ground set below would not appear.
  strip->setAutoFillBackground(true);
  QPalette palette = strip->palette();
  palette.setColor(QPalette::All, QPalette::Window, kFooterGround);
  strip->setPalette(palette);
  Footer footer;
  footer.layout = new QVBoxLayout(strip);
  footer.layout->setContentsMargins(10, 6, 10, 6);
  footer.layout->setSpacing(3);

  footer.outcome = new QLabel(QStringLiteral("Nothing has been run"), strip);
  footer.outcome->setObjectName(prefix + QStringLiteral("OutcomeLine"));
  footer.outcome->setTextFormat(Qt::PlainText);
  footer.outcome->setWordWrap(true);
  footer.outcome->setStyleSheet(DoorInk(kDim, true));

  // Before a run the outcome line alone says that nothing has been run; the clock and
  // the progress lines come with the first run.
  footer.elapsed = new QLabel(strip);
  footer.elapsed->setObjectName(prefix + QStringLiteral("ElapsedLine"));
  footer.elapsed->setTextFormat(Qt::PlainText);
  footer.elapsed->setStyleSheet(DoorInk(kDim, false));

  footer.progress = new QLabel(strip);
  footer.progress->setObjectName(prefix + QStringLiteral("ProgressLines"));
  footer.progress->setTextFormat(Qt::PlainText);
  footer.progress->setWordWrap(true);
  footer.progress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::MinimumExpanding);
  footer.progress->setStyleSheet(DoorInk(kDim, false));
  footer.progress->setFocusPolicy(Qt::TabFocus);
  Explain::For(footer.progress, info, progressReason);

  footer.elapsed->hide();
  footer.progress->hide();
  footer.layout->addWidget(footer.outcome);
  footer.layout->addWidget(footer.elapsed);
  footer.layout->addWidget(footer.progress);
  // The strip becomes the second item of the page's column. The page needs its QVBoxLayout before
  // this call, or no layout will place the strip.
  if (auto* column = qobject_cast<QVBoxLayout*>(page->layout())) column->insertWidget(1, strip);
  return footer;
}

void KeepFooterClearOfBar(const Footer& footer, QScrollArea* rows) {
  QScrollBar* bar = rows->verticalScrollBar();
  QVBoxLayout* layout = footer.layout;
  // The right margin is worked out from the left one and not from its present value, so repeated
  // range changes do not add up. With a left margin of 10 and a bar 14 wide it becomes 24, and
  // returns to 10 when there is nothing to scroll.
  const auto place = [layout, bar](int most) {
    const int beside = most > 0 ? bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar) : 0;
    const QMargins now = layout->contentsMargins();
    layout->setContentsMargins(now.left(), now.top(), now.left() + beside, now.bottom());
  };
  // The layout is the context object, so the connection ends with it and the captured pointer is
  // not used after the footer is gone.
  QObject::connect(bar, &QScrollBar::rangeChanged, layout, [place](int, int most) { place(most); });
  // The range may have been set before the connection was made, so the margin is placed once by
  // hand.
  place(bar->maximum());
}

}  // namespace BlenderDoor

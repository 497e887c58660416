/*
 * Builds a panel's rows and footer out of plain Qt widgets. Fact and Control both start from one
 * shared named row and attach a reason to it through Explain; Say later reaches that row through
 * the value label's parent, and ReasonOf finds it again by object name. The row functions take
 * their parent widget from the layout, so the layout must already be installed on a widget.
 */
#include "render/RenderRows.h"

#include "common/Explain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kRenderRowsSlate{0x8a, 0x8f, 0x98};

// For slate and bold this gives "background: transparent; color: #8a8f98; font-weight: bold;".
// name() carries no alpha, so a translucent colour comes out opaque.
QString RenderRowsInk(const QColor& colour, bool bold) {
  return QStringLiteral("background: transparent; color: %1;%2")
      .arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString());
}

// The row gets the object name that ReasonOf searches for; line is handed back so that the caller
// can add its own widget after the label.
QWidget* RenderRowsNamedRow(QVBoxLayout* rows, const QString& rowName, const QString& label,
                            QHBoxLayout*& line) {
  auto* row = new QWidget(rows->parentWidget());
  row->setObjectName(rowName);
  TakesTabFocusForItsReason(row);
  line = new QHBoxLayout(row);
  line->setContentsMargins(0, 1, 0, 1);
  line->setSpacing(6);
  auto* name = new QLabel(label, row);
  name->setObjectName(QStringLiteral("name"));
  name->setMinimumWidth(96);
  name->setStyleSheet(RenderRowsInk(kRenderRowsSlate, false));
  line->addWidget(name);
  rows->addWidget(row);
  return row;
}

}  // namespace

namespace RenderRows {

void Heading(QVBoxLayout* rows, const QString& text) {
  rows->addSpacing(6);
  auto* label = new QLabel(text, rows->parentWidget());
  label->setStyleSheet(RenderRowsInk(Qt::white, true));
  rows->addWidget(label);
}

QLabel* Fact(QVBoxLayout* rows, QLabel* info, const QString& rowName, const QString& label, const QString& reason) {
  QHBoxLayout* line = nullptr;
  QWidget* row = RenderRowsNamedRow(rows, rowName, label, line);
  auto* value = new QLabel(QStringLiteral("-"), row);
  value->setObjectName(QStringLiteral("value"));
  // Plain text keeps angle brackets in a value from being read as markup.
  value->setTextFormat(Qt::PlainText);
  value->setWordWrap(true);
  value->setStyleSheet(RenderRowsInk(kRenderRowsSlate, false));
  line->addWidget(value, 1);
  Explain::For(row, info, reason);
  return value;
}

QWidget* Control(QVBoxLayout* rows, QLabel* info, const QString& rowName, const QString& label, QWidget* control,
                 const QString& reason) {
  QHBoxLayout* line = nullptr;
  QWidget* row = RenderRowsNamedRow(rows, rowName, label, line);
  // The row owns the control from here on and deletes it with itself.
  control->setParent(row);
  line->addWidget(control, 1);
  Explain::For(row, info, reason);
  return row;
}

QLabel* Note(QVBoxLayout* rows, const QColor& colour) {
  auto* note = new QLabel(rows->parentWidget());
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  note->setStyleSheet(RenderRowsInk(colour, false));
  // An explicit hide outlasts the showing of the panel, so the line takes no room until a caller
  // shows it.
  note->hide();
  rows->addWidget(note);
  return note;
}

void Say(QLabel* value, QLabel* info, const QString& text, const QColor& colour, const QString& reason) {
  if (!value) return;
  value->setText(text);
  value->setStyleSheet(RenderRowsInk(colour, false));
  // Relies on Fact having made the label a direct child of its row; with a label nested deeper the
  // reason would land on the wrong widget.
  if (QWidget* row = value->parentWidget()) Explain::For(row, info, reason);
}

QString ReasonOf(const QWidget* page, const QString& rowName) {
  const QWidget* row = page->findChild<QWidget*>(rowName);
  if (!row) return QStringLiteral("there is no row called %1").arg(rowName);
  // Looks at direct children, so a reason attached to a widget inside the row is not taken for the
  // row's own.
  for (QObject* child : row->children()) {
    if (child->objectName() != QLatin1String("Explain")) continue;
    if (auto* explain = dynamic_cast<Explain*>(child)) return explain->reason;
  }
  return QStringLiteral("no reason is set on %1").arg(rowName);
}

Footer BuildFooter(QWidget* panel, QLabel* info, const QString& title, const QString& reason) {
  Footer footer;
  auto* strip = new QWidget(panel);
  strip->setObjectName(title + QStringLiteral("Footer"));
  strip->setAttribute(Qt::WA_StyledBackground, true);
  // A sheet without a selector also reaches the child labels, whose own sheets set the background
  // back to transparent.
  strip->setStyleSheet(QStringLiteral("background: #242424;"));
  auto* column = new QVBoxLayout(strip);
  column->setContentsMargins(10, 6, 10, 6);
  column->setSpacing(3);
  footer.outcome = new QLabel(QStringLiteral("nothing has been run"), strip);
  footer.outcome->setObjectName(title + QStringLiteral("OutcomeLine"));
  footer.outcome->setTextFormat(Qt::PlainText);
  footer.outcome->setWordWrap(true);
  footer.outcome->setStyleSheet(RenderRowsInk(kRenderRowsSlate, true));
  footer.clock = new QLabel(QStringLiteral("no run yet"), strip);
  footer.clock->setObjectName(title + QStringLiteral("ElapsedLine"));
  footer.clock->setStyleSheet(RenderRowsInk(kRenderRowsSlate, false));
  footer.progress = new QLabel(QStringLiteral("No progress yet"), strip);
  footer.progress->setObjectName(title + QStringLiteral("ProgressLines"));
  footer.progress->setTextFormat(Qt::PlainText);
  footer.progress->setWordWrap(true);
  footer.progress->setFocusPolicy(Qt::TabFocus);
  footer.progress->setStyleSheet(RenderRowsInk(kRenderRowsSlate, false));
  Explain::For(footer.progress, info, reason);
  column->addWidget(footer.outcome);
  column->addWidget(footer.clock);
  column->addWidget(footer.progress);
  footer.layout = new QHBoxLayout();
  footer.layout->setSpacing(6);
  column->addLayout(footer.layout);
  // Index 1 puts the strip below the panel's first item. With another layout type, or none, the
  // strip stays a child of panel that no layout places.
  if (auto* outer = qobject_cast<QVBoxLayout*>(panel->layout())) outer->insertWidget(1, strip);
  return footer;
}

}  // namespace RenderRows

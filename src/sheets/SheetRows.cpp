#include "sheets/SheetRows.h"

#include "common/Explain.h"
#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "common/FileNames.h"
#include "common/HandId.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayoutItem>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace SheetRows {
namespace {

void FillBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::All, QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QLabel* MakeCell(QWidget* parent, const QString& text, const char* kind, const QColor& colour, int width,
                 Qt::Alignment alignment) {
  // The format before the text, so that the text is laid out and announced once.
  auto* cell = new QLabel(parent);
  cell->setTextFormat(Qt::PlainText);
  cell->setText(text);
  cell->setProperty("sheetCell", QString::fromLatin1(kind));
  if (width > 0) cell->setFixedWidth(width);
  cell->setAlignment(alignment);
  cell->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(colour.name()));
  cell->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(cell, &QWidget::customContextMenuRequested, cell,
                   [cell](const QPoint& at) { ShowCellMenu(cell, at); });
  return cell;
}

const Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;
const Qt::Alignment kRightTop = Qt::AlignRight | Qt::AlignTop;

// A label that can be selected builds a whole text editing engine of its own, which
// for a page of ten thousand rows costs more than the rest of the rows. A value cell
// becomes selectable when the pointer first reaches it, before any press or drag
// could select, and the one filter leaves it then.
class SelectableOnPointer : public QObject {
 public:
  // Owned by the application, and made again for an application made later.
  static SelectableOnPointer* Shared() {
    static QPointer<SelectableOnPointer> shared;
    if (!shared) shared = new SelectableOnPointer(QCoreApplication::instance());
    return shared;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Enter && event->type() != QEvent::MouseButtonPress) return false;
    auto* cell = qobject_cast<QLabel*>(watched);
    if (!cell) return false;
    cell->removeEventFilter(this);
    // A sheet that chose the cell's interaction itself keeps its choice.
    if (cell->textInteractionFlags() == Qt::LinksAccessibleByMouse)
      cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return false;
  }

 private:
  using QObject::QObject;
};

// The widgets an event may be running in now: the focus, a grab of the pointer or the
// keys, and an open menu with every widget it opened from.
QList<QWidget*> BusyWidgets() {
  QList<QWidget*> busy;
  for (QWidget* widget : {QApplication::focusWidget(), QWidget::mouseGrabber(), QWidget::keyboardGrabber()})
    if (widget) busy << widget;
  for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = popup->parentWidget()) busy << popup;
  if (QApplication::mouseButtons() != Qt::NoButton)
    if (QWidget* pressed = QApplication::widgetAt(QCursor::pos())) busy << pressed;
  return busy;
}

bool HoldsAny(const QWidget* row, const QList<QWidget*>& widgets) {
  for (const QWidget* widget : widgets)
    if (widget == row || row->isAncestorOf(widget)) return true;
  return false;
}

// A bare line or label holding labels of plain text only: nothing in it a press, a key
// or a link can act on, so no handler of its own can be the one wiping it. A label a
// sheet armed for picking is acted on, and so is a widget of a class of its own.
bool HoldsOnlyPlainText(const QWidget* row) {
  const QMetaObject* kind = row->metaObject();
  if (kind != &QWidget::staticMetaObject && kind != &QLabel::staticMetaObject) return false;
  auto plain = [](const QObject* object) {
    const auto* label = qobject_cast<const QLabel*>(object);
    return label && label->textFormat() == Qt::PlainText && !label->property("fieldColumn").isValid();
  };
  if (qobject_cast<const QLabel*>(row)) return plain(row) && row->children().isEmpty();
  for (const QObject* child : row->children()) {
    if (!child->isWidgetType()) continue;
    if (!plain(child) || !child->children().isEmpty()) return false;
  }
  return true;
}

}  // namespace

QString Ink(const QColor& colour, bool bold) {
  return QStringLiteral("background: transparent; color: %1;%2")
      .arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString());
}

QLabel* OutOfDateMark(QWidget* body, QVBoxLayout* rows, const QString& handId) {
  auto* mark = new QLabel(QStringLiteral("Out of date - Solve again"), body);
  mark->setObjectName(QStringLiteral("SheetOutOfDate"));
  HandId(mark, handId);
  mark->setTextFormat(Qt::PlainText);
  mark->setWordWrap(true);
  FillBackground(mark, kPage);
  mark->setStyleSheet(QStringLiteral("font-weight: 600; color: #c0c0c0; border-left: 3px solid #ef3535; "
                                     "padding: 6px 12px; margin: 0 0 10px 0;"));
  // It heads the rows, in their column: standing over the scrolled view, it lay over
  // whatever heading the view had scrolled half away under it.
  mark->hide();
  if (rows) rows->insertWidget(0, mark, 0);
  return mark;
}

Page BuildPage(QWidget* page, const char* infoName) {
  Page parts;
  page->setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  parts.scroll = new QScrollArea(page);
  parts.scroll->setFrameShape(QFrame::NoFrame);
  parts.scroll->setWidgetResizable(true);
  parts.body = new QWidget(parts.scroll->viewport());
  FillBackground(parts.body, kPage);
  // A style sheet on the body, one that changes nothing, gives every row and cell
  // below it the body's style object. A cell's or row's own sheet is then a cheap
  // update of that object, where without it each of them made a style object of its
  // own and repolished its cells.
  parts.body->setObjectName(QStringLiteral("SheetRowsBody"));
  parts.body->setStyleSheet(QStringLiteral("#SheetRowsBody {}"));
  parts.rows = new QVBoxLayout(parts.body);
  parts.rows->setContentsMargins(18, 14, 18, 14);
  parts.rows->setSpacing(3);
  parts.scroll->setWidget(parts.body);
  outer->addWidget(parts.scroll, 1);

  auto* strip = new QWidget(page);
  FillBackground(strip, kStrip);
  // The window's style sheet paints every widget in the page's colour over any palette,
  // and the strip then read as a line over the rows, a row cut at the scroll's edge
  // seeming to run under it. Its own rule keeps it a room of its own below the rows.
  strip->setObjectName(QStringLiteral("SheetRowsStrip"));
  strip->setAttribute(Qt::WA_StyledBackground, true);
  strip->setStyleSheet(QStringLiteral("#SheetRowsStrip { background: %1; border-top: 1px solid %2; }")
                           .arg(kStrip.name(), kBar.name()));
  auto* stripLayout = new QVBoxLayout(strip);
  stripLayout->setContentsMargins(18, 5, 18, 5);
  parts.info = new QLabel(strip);
  parts.info->setObjectName(QString::fromLatin1(infoName));
  parts.info->setTextFormat(Qt::PlainText);
  parts.info->setWordWrap(true);
  parts.info->setMinimumHeight(3 * parts.info->fontMetrics().lineSpacing());
  parts.info->setAlignment(kLeftTop);
  parts.info->setStyleSheet(Ink(kMuted));
  stripLayout->addWidget(parts.info);
  outer->addWidget(strip, 0);
  return parts;
}

TextTop BuildTextTop(QWidget* page, const char* titleName, const char* infoName) {
  TextTop parts;
  parts.outer = new QVBoxLayout(page);
  parts.outer->setContentsMargins(0, 0, 0, 0);
  parts.outer->setSpacing(0);
  parts.bar = new QWidget(page);
  parts.bar->setAttribute(Qt::WA_StyledBackground, true);
  parts.bar->setStyleSheet(QStringLiteral("background: %1;").arg(kBar.name()));
  parts.barLayout = new QHBoxLayout(parts.bar);
  parts.barLayout->setContentsMargins(8, 5, 8, 5);
  parts.barLayout->setSpacing(12);
  parts.title = new QLabel(parts.bar);
  parts.title->setObjectName(QString::fromLatin1(titleName));
  parts.title->setTextFormat(Qt::PlainText);
  parts.title->setStyleSheet(Ink(kPale, true));
  parts.info = new QLabel(parts.bar);
  parts.info->setObjectName(QString::fromLatin1(infoName));
  parts.info->setTextFormat(Qt::PlainText);
  parts.info->setStyleSheet(Ink(kMuted));
  parts.barLayout->addWidget(parts.title, 0);
  parts.barLayout->addWidget(parts.info, 1);
  parts.outer->addWidget(parts.bar);
  return parts;
}

QLabel* InfoStripOf(QWidget* page) {
  if (!page) return nullptr;
  const QList<QLabel*> labels = page->findChildren<QLabel*>();
  for (QLabel* label : labels)
    if (label->objectName().endsWith(QLatin1String("Info"), Qt::CaseSensitive)) return label;
  return nullptr;
}

void ResetInfo(QLabel* info) {
  if (!info) return;
  info->setText(info->property("idle").toString());
  info->setStyleSheet(Ink(kMuted));
}

void WipeLayout(QVBoxLayout* layout) {
  if (!layout) return;
  // Every item leaves the layout before any widget leaves its parent: a widget that
  // leaves a parent is looked for in the parent's layout, and a layout still holding
  // the other rows would be searched through once per row.
  if (layout->count() == 0) return;
  QList<QWidget*> widgets;
  widgets.reserve(layout->count());
  for (int i = layout->count() - 1; i >= 0; --i) {
    QLayoutItem* item = layout->takeAt(i);
    if (QWidget* widget = item->widget()) widgets << widget;
    delete item;
  }
  // A row of plain text that holds nothing a person is acting on is deleted at once.
  // Moving it out first would cost more than the rows' building: a widget that changes
  // parent under a styled page polishes itself and each of its cells again.
  const QList<QWidget*> busy = BusyWidgets();
  QList<QWidget*> held;
  for (qsizetype i = widgets.size() - 1; i >= 0; --i) {
    QWidget* widget = widgets[i];
    if (HoldsOnlyPlainText(widget) && !HoldsAny(widget, busy))
      delete widget;
    else
      held << widget;
  }
  if (held.isEmpty()) return;
  // A row that may be inside a handler of its own, or under an open menu, leaves the
  // page at once and is deleted later. Taking a widget out of its window walks the
  // window's whole focus chain, so such rows first move into one hidden bin in the
  // same window (no walk), and the bin leaves the window once.
  QWidget* owner = layout->parentWidget();
  QWidget* bin = owner ? new QWidget(owner) : nullptr;
  if (bin) bin->hide();
  for (qsizetype i = held.size() - 1; i >= 0; --i) {
    QWidget* widget = held[i];
    widget->hide();
    widget->setParent(bin);
    if (!bin) widget->deleteLater();
  }
  if (bin) {
    bin->setParent(nullptr);
    bin->deleteLater();
  }
}

void ClearRows(QVBoxLayout* rows, QLabel* info) {
  WipeLayout(rows);
  ResetInfo(info);
}

void ClearRowsBut(QVBoxLayout* rows, QLabel* info, QWidget* kept) {
  if (kept && rows) rows->removeWidget(kept);
  ClearRows(rows, info);
  if (kept && rows) rows->insertWidget(0, kept, 0);
}

QPair<QWidget*, QHBoxLayout*> OpenLine(QWidget* parent) {
  auto* line = new QWidget(parent);
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return {line, layout};
}

void FitChooser(QWidget* widget) {
  auto* box = qobject_cast<QComboBox*>(widget);
  if (!box) return;
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(6);
}

int RowsWidth(const QScrollArea* scroll) {
  if (!scroll || !scroll->widget()) return 0;
  return scroll->widget()->minimumSizeHint().width() + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
         2 * scroll->frameWidth();
}

QLabel* NameCell(QWidget* parent, const QString& text, bool wrap, int width) {
  QLabel* cell = MakeCell(parent, text, "name", kMuted, width, kLeftTop);
  cell->setWordWrap(wrap);
  cell->setMinimumHeight(22);
  return cell;
}

void FitNameColumn(QWidget* body, int most) {
  constexpr int kRowNameWidth = 160;
  if (!body) return;
  QList<QLabel*> names;
  int widest = kRowNameWidth;
  for (QLabel* cell : body->findChildren<QLabel*>()) {
    if (cell->property("sheetCell").toString() != QLatin1String("name")) continue;
    // Only the cells the two-cell rows made, whatever width a fit gave them before.
    if (cell->property("sheetNameFits").isNull() &&
        (cell->minimumWidth() != kRowNameWidth || cell->maximumWidth() != kRowNameWidth))
      continue;
    cell->setProperty("sheetNameFits", true);
    cell->ensurePolished();
    const QMargins margins = cell->contentsMargins();
    const int asks = cell->fontMetrics().horizontalAdvance(cell->text()) + margins.left() + margins.right() + 6;
    widest = std::max(widest, asks);
    names << cell;
  }
  const int width = std::min(widest, std::max(most, kRowNameWidth));
  for (QLabel* cell : names) {
    const QMargins margins = cell->contentsMargins();
    const bool fits = cell->fontMetrics().horizontalAdvance(cell->text()) + margins.left() + margins.right() <= width;
    cell->setWordWrap(!fits);
    if (cell->minimumWidth() != width || cell->maximumWidth() != width) cell->setFixedWidth(width);
  }
}

QLabel* ValueCell(QWidget* parent, const QString& text, const QColor& colour) {
  QLabel* cell = MakeCell(parent, text, "value", colour, 0, kLeftTop);
  cell->setWordWrap(true);
  cell->installEventFilter(SelectableOnPointer::Shared());
  return cell;
}

QLabel* TextCell(QWidget* parent, const QString& text, const QColor& colour, int width) {
  return MakeCell(parent, text, "text", colour, width, kLeftTop);
}

QLabel* NumberCell(QWidget* parent, const QString& text, const QColor& colour, int width) {
  QLabel* cell = MakeCell(parent, text, "number", colour, width, kRightTop);
  cell->setContentsMargins(0, 0, 8, 0);
  return cell;
}

QLabel* HeadCell(QWidget* parent, const QString& text, int width, bool number) {
  if (!number) return MakeCell(parent, text, "head", kMuted, width, kLeftTop);
  QLabel* cell = MakeCell(parent, text, "headnumber", kMuted, width, kRightTop);
  cell->setContentsMargins(0, 0, 8, 0);
  return cell;
}

QLabel* Heading(QVBoxLayout* rows, QWidget* body, QStringList& said, const QString& text, bool spaced) {
  auto* heading = new QLabel(text, body);
  heading->setTextFormat(Qt::PlainText);
  heading->setStyleSheet(Ink(kWhite, true));
  // The first heading of a page carries the cue; a wiped page gives it to the next.
  if (!body->findChild<QLabel*>(QStringLiteral("SheetCue"))) {
    heading->setObjectName(QStringLiteral("SheetCue"));
    heading->setToolTip(kRowCue);
  }
  if (spaced) rows->addSpacing(8);
  rows->addWidget(heading);
  said << text;
  return heading;
}

QLabel* TwoCellRow(QWidget* body, QVBoxLayout* rows, QStringList& said, const QString& name, const QString& value,
                   const QColor& colour, bool wrapName) {
  auto [row, line] = OpenLine(body);
  line->addWidget(NameCell(row, name, wrapName, 160), 0);
  QLabel* cell = ValueCell(row, value, colour);
  line->addWidget(cell, 1);
  rows->addWidget(row);
  said << (name.isEmpty() ? value : QStringLiteral("%1  %2").arg(name, value));
  return cell;
}

void MarkReasoned(QLabel* cell, QLabel* info, const QString& rowName, const QString& reason) {
  if (!cell || !cell->parentWidget()) return;
  QWidget* row = cell->parentWidget();
  row->setObjectName(rowName);
  TakesTabFocusForItsReason(row);
  Explain::For(row, info, reason);
}

QMenu* CellMenu(QLabel* cell) {
  if (!cell) return nullptr;
  const QString rowName = RowNameOf(cell);
  auto* menu = new QMenu(cell);
  menu->setToolTipsVisible(true);
  QAction* value = menu->addAction(QStringLiteral("Copy Value"));
  QObject::connect(value, &QAction::triggered, cell,
                   [cell] { QApplication::clipboard()->setText(cell->text()); });
  QAction* row = menu->addAction(QStringLiteral("Copy Row"));
  QObject::connect(row, &QAction::triggered, cell, [cell, rowName] {
    QApplication::clipboard()->setText(QStringLiteral("%1\t%2").arg(rowName, cell->text()));
  });
  if (rowName.isEmpty()) {
    row->setEnabled(false);
    row->setToolTip(QStringLiteral("Copies the value."));
  }
  return menu;
}

void ShowCellMenu(QLabel* cell, const QPoint& at) {
  if (!cell) return;
  // The page may be drawn again while the menu runs, and the menu then goes with its cell.
  QPointer<QMenu> menu = CellMenu(cell);
  menu->exec(cell->mapToGlobal(at));
  if (menu) menu->deleteLater();
}

QString RowNameOf(const QLabel* cell) {
  if (!cell || !cell->parentWidget()) return QString();
  const QList<QLabel*> labels = cell->parentWidget()->findChildren<QLabel*>();
  for (const QLabel* label : labels)
    if (label->property("sheetCell").toString() == QLatin1String("name")) return label->text();
  return QString();
}

QStringList CellMenuSaid(const QLabel* cell) {
  if (!cell) return {};
  QStringList lines{QStringLiteral("able to act\tCopy Value\t")};
  if (!RowNameOf(cell).isEmpty())
    lines << QStringLiteral("able to act\tCopy Row\t");
  else
    lines << QStringLiteral("greyed\tCopy Row\tthis row has no name cell to copy with the value");
  return lines;
}

bool Reach(QWidget* page, QLabel* info, const char* what, const char* where, const QString& name, QString& said) {
  QWidget* widget = page ? page->findChild<QWidget*>(name) : nullptr;
  if (!widget) {
    said = QStringLiteral("there is no %1 called %2 on the %3")
               .arg(QString::fromLatin1(what), name, QString::fromLatin1(where));
    return false;
  }
  if (!widget->isVisible()) {
    said = QStringLiteral("%1 is not on screen, so the info line was not filled by it").arg(name);
    return false;
  }
  if (auto* scroll = page->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(widget, 50, 200);
  QWidget* window = widget->window();
  window->raise();
  window->activateWindow();
  if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
  widget->setFocus(Qt::TabFocusReason);
  if (widget->hasFocus()) {
    said = info ? info->text() : QString();
    return true;
  }
  said = QStringLiteral("%1 did not take the keyboard focus%2. The info line does not hold this row's reason")
             .arg(widget->objectName(), QApplication::activeWindow() != window
                                            ? QStringLiteral(" and this window is not the active one")
                                            : QString());
  return false;
}

NothingRow SayNothing(ReadState state, const QString& text) {
  switch (state) {
    case ReadState::Asking:
      return {true, QStringLiteral("state"), QStringLiteral("asking"),
              QStringLiteral("the child process is still running; nothing under this heading is an answer yet"),
              kMuted};
    case ReadState::Refused:
      return {true, QStringLiteral("refused"), text, kEngineSentenceUnchanged, kMuted};
    case ReadState::Unreadable:
      return {true, QStringLiteral("unreadable"), text,
              QStringLiteral("the verb answered, and this window could not read what it wrote; nothing under this "
                             "heading is a measurement"),
              kRed};
    case ReadState::Read:
    case ReadState::NotAsked:
      break;
  }
  return {};
}

QString Trimmed(double value, int places) {
  return Figures::Places(value, places, Figures::Zeros::Trim);
}

// ---- qualifications ----

Qualification ReadQualification(const QString& text) {
  Qualification q;
  const qsizetype feed = text.indexOf(u'\n');
  if (!text.isEmpty() && feed >= 0) {
    const QStringList parts = text.left(feed).split(u'\t', Qt::KeepEmptyParts);
    if (parts.size() == 3) {
      q.topic = parts[0];
      q.answer = parts[1];
      q.fields = parts[2];
      q.explanation = text.mid(feed + 1);
      q.wellFormed = true;
      return q;
    }
  }
  q.answer = text;
  return q;
}

namespace {
// The explanation and the note are written to be read as sentences in a strip of their own, so each one
// opens with a capital and closes with one full stop, whatever the line that carried it ended with.
QString AsSentence(const QString& text) {
  QString sentence = text.trimmed();
  if (sentence.isEmpty()) return sentence;
  sentence[0] = sentence[0].toUpper();
  const QChar last = sentence.back();
  if (last != u'.' && last != u'!' && last != u'?') sentence += u'.';
  return sentence;
}
}  // namespace

QString QualificationWhy(const Qualification& q) {
  static const QString own =
      QStringLiteral("this window's own, not the engine's, and read off the record's own field");
  if (!q.wellFormed) return AsSentence(own);
  const QString note = AsSentence(QStringLiteral("%1 (%2)").arg(own, q.fields));
  const QString explanation = AsSentence(q.explanation);
  return explanation.isEmpty() ? note : QStringLiteral("%1 %2").arg(explanation, note);
}

int QualificationValueWidth(const QWidget* widget, const QStringList& texts) {
  const QFontMetrics metrics = widget ? widget->fontMetrics() : QFontMetrics(QApplication::font());
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(ReadQualification(text).answer));
  return widest + metrics.horizontalAdvance(QStringLiteral("nn"));
}

QLabel* QualificationRow(QWidget* body, QVBoxLayout* rows, QStringList& said, const Qualification& q,
                         int answerWidth) {
  auto [row, line] = OpenLine(body);
  line->addWidget(NameCell(row, q.topic, false, 160), 0);
  QLabel* marked = nullptr;
  if (q.wellFormed) {
    marked = TextCell(row, q.answer, kMuted, answerWidth);
    line->addWidget(marked, 0);
    line->addWidget(ValueCell(row, q.fields, kMuted), 1);
    said << QStringLiteral("%1  %2  %3").arg(q.topic, q.answer, q.fields);
  } else {
    marked = ValueCell(row, q.answer, kPlain);
    marked->setStyleSheet(
        QStringLiteral(
            "background: transparent; color: %1; border: 0; border-left: 3px solid %2; padding-left: 6px;")
            .arg(kPlain.name(), kMuted.name()));
    line->addWidget(marked, 1);
    said << q.answer;
  }
  rows->addWidget(row);
  return marked;
}

// ---- field rows ----

AskedStrip::AskedStrip(QWidget* strip, QLabel* info, QWidget* host, QLayout* rows)
    : QObject(strip), strip(strip), info(info), host(host), rows(rows) {
  if (rows) {
    QMargins room = rows->contentsMargins();
    room.setBottom(room.bottom() + strip->sizeHint().height());
    rows->setContentsMargins(room);
    for (QWidget* up = rows->parentWidget(); up && !scroll; up = up->parentWidget())
      scroll = qobject_cast<QScrollArea*>(up);
  }
  host->installEventFilter(this);
  if (scroll) {
    view = scroll->viewport();
    view->installEventFilter(this);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &AskedStrip::KeepRowsWhole);
  }
  connect(qApp, &QApplication::focusChanged, this, &AskedStrip::Fit);
  FitTo(false);
}

AskedStrip::~AskedStrip() = default;

void AskedStrip::Fit() { FitTo(host->underMouse()); }

bool AskedStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
    FitTo(event->type() == QEvent::Enter);
  // The viewport kept aside, not asked of the scroll area: a scroll area being destroyed
  // still sends its children's events, and is no scroll area by then.
  if (event->type() == QEvent::Resize && view && watched == view) KeepRowsWhole();
  return QObject::eventFilter(watched, event);
}

void AskedStrip::FitTo(bool pointerIn) {
  const QWidget* focus = QApplication::focusWidget();
  const bool asked = pointerIn || (focus && host->isAncestorOf(focus)) || !info->text().isEmpty();
  if (asked == strip->isHidden()) strip->setVisible(asked);
  KeepRowsWhole();
}

void AskedStrip::KeepRowsWhole() {
  if (!view || !rows) return;
  const int edge = view->height();
  int take = 0;
  if (!strip->isHidden()) {
    for (int i = 0; i < rows->count(); ++i) {
      const QWidget* row = rows->itemAt(i)->widget();
      if (!row || row->isHidden()) continue;
      const int top = row->mapTo(view, QPoint(0, 0)).y();
      if (top >= edge) break;
      // A row cut by the edge is veiled whole; one taller than half the room stays cut,
      // as it would be without the strip.
      if (top + row->height() > edge) {
        if (top > edge / 2) take = edge - top;
        break;
      }
    }
  }
  if (take <= 0) {
    if (veil) veil->hide();
    return;
  }
  if (!veil) {
    // Over the rows, not among them: moving no row, it cannot move the edge it covers to.
    veil = new QWidget(view);
    veil->setObjectName(QStringLiteral("SheetRowsVeil"));
    veil->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    FillBackground(veil, kStrip);
  }
  veil->setGeometry(0, edge - take, view->width(), take);
  veil->show();
  veil->raise();
}

FieldPick::FieldPick(QObject* parent) : QObject(parent) {}

FieldPick::~FieldPick() = default;

void FieldPick::Arm(QLabel* label, int column) {
  if (!label) return;
  label->setProperty("fieldColumn", column);
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(this);
}

bool FieldPick::eventFilter(QObject* watched, QEvent* event) {
  const QVariant column = watched->property("fieldColumn");
  if (!column.isValid()) return false;
  if (event->type() == QEvent::MouseButtonRelease) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) emit Picked(column.toInt());
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
      emit Picked(column.toInt());
      return true;
    }
  }
  return false;
}

void FieldRows(QWidget* body, QVBoxLayout* rows, QStringList& said, QLabel* info, const QString& prefix,
               bool hasField, const FieldRecord& record, const QString& sidecarWhy, FieldPick& pick) {
  auto reasoned = [&](const QString& rowName, const QString& name, const QString& value, const QColor& colour,
                      const QString& reason) {
    QLabel* cell = TwoCellRow(body, rows, said, name, value, colour, false);
    MarkReasoned(cell, info, rowName, reason);
    return cell;
  };
  if (!hasField) {
    reasoned(prefix + QStringLiteral("Field"), QStringLiteral("field"), QStringLiteral("-"), kMuted,
             QStringLiteral("no field member on this record: the solve printed no nodal field, so cadmesh wrote no "
                            "sidecar beside it"));
    return;
  }
  if (!record.read) {
    reasoned(prefix + QStringLiteral("Field"), QStringLiteral("field"), sidecarWhy, kRed,
             QStringLiteral("the record names a sidecar this window could not read as a field; the cell carries "
                            "which count disagreed, in the file's own terms"));
    return;
  }
  const QString picks = QStringLiteral(
      "pick: colours the part by this field, with a legend at the edge and the "
      "value under the pointer in the status bar");
  for (int i = 0; i < record.columns.size(); ++i) {
    const FieldColumn& column = record.columns[i];
    // The field holds the surface's corner nodes only; the record's peak displacement is
    // over every node, and may be a little higher than the field's max beside it.
    const bool displacement = column.name == QLatin1String("displacementMm") && !column.hasCase;
    QLabel* cell =
        reasoned(QStringLiteral("%1Field%2").arg(prefix, QString::number(i + 1)),
                 i == 0 ? QStringLiteral("field") : QString(), FieldRowText(column), kPlain,
                 displacement ? QStringLiteral("the largest displacement at the surface's corner nodes, "
                                               "which the part is coloured at; Max Displacement is the "
                                               "record's largest over every node of the mesh, and may "
                                               "read a little higher. %1")
                                    .arg(picks)
                              : picks);
    pick.Arm(cell, i);
  }
  QStringList unshown = record.unshown + record.unshownInside;
  std::sort(unshown.begin(), unshown.end());
  if (!unshown.isEmpty()) {
    reasoned(prefix + QStringLiteral("FieldUnshown"), QStringLiteral("field not shown"),
             unshown.join(QStringLiteral(", ")), kPale,
             QStringLiteral("members the sidecar carries that this window reads nothing of, named rather than "
                            "dropped; a measurement the reader never sees looks like evidence and is not"));
  }
  // A sidecar read whole has nothing to name: no row says "field not shown  nothing".
}

}  // namespace SheetRows

BesideTheRecord BesideTheRecord::At(const QString& recordPath, const QString& namedPath, const QString& what) {
  if (recordPath.isEmpty()) {
    return {QStringLiteral("-"),
            QStringLiteral("this page was handed a record and not a file, so nothing here looked for the %1 on "
                           "disk. A dash is a question nobody asked and not a file that is missing.")
                .arg(what),
            SheetRows::kMuted};
  }
  const QString fileName = QFileInfo(namedPath).fileName();
  if (fileName.isEmpty()) {
    return {QStringLiteral("-"),
            QStringLiteral("the record states no path for the %1, so there is nothing to look for beside it. A "
                           "dash is a question nobody asked and not a file that is missing.")
                .arg(what),
            SheetRows::kMuted};
  }
  const QFileInfo candidate(QFileInfo(recordPath).absoluteDir().filePath(fileName));
  if (candidate.isFile()) {
    // What was saved and where, as the save line says it; the size stays in the reason
    // for the one who wants to compare it.
    return {QStringLiteral("%1 in %2").arg(fileName, FolderForPerson(candidate.absolutePath())),
            QStringLiteral("the %1 is beside the record, %2 bytes on disk now. Nothing here opened it, so the "
                           "digest the record states is still the run's own.")
                .arg(what, QString::number(candidate.size())),
            SheetRows::kPlain};
  }
  return {QStringLiteral("not beside the record"),
          QStringLiteral("%1 is named by the record but is not in the record's directory, so there is no %2 to open")
              .arg(fileName, what),
          SheetRows::kMuted};
}

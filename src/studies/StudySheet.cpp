#include "studies/StudySheet.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Style.h"
#include "render/WholeRowsScroll.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// ---- The stress results sheet: its frame ----

namespace {

void StudySheetFill(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::All, QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

StudySheet::StudySheet(QWidget* parent) : QWidget(parent), fieldPick(this) {
  setObjectName(QStringLiteral("StudySheet"));
  HandId(this, QStringLiteral("study-sheet"));
  setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Its view ends under a whole row: in the short dock under the view a row stood cut
  // across its text at the foot, reading as the last.
  scroll = new WholeRowsScroll(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  body = new QWidget(scroll);
  StudySheetFill(body, SheetRows::kPage);
  bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(18, 14, 18, 14);
  bodyLayout->setSpacing(3);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);

  strip = new QWidget(this);
  StudySheetFill(strip, SheetRows::kStrip);
  auto* stripLayout = new QVBoxLayout(strip);
  stripLayout->setContentsMargins(18, 5, 18, 5);
  info = new QLabel(strip);
  info->setObjectName(QStringLiteral("StudySheetInfo"));
  info->setTextFormat(Qt::PlainText);
  info->setWordWrap(true);
  info->setStyleSheet(Style::Ink(SheetRows::kMuted, false));
  stripScroll = new QScrollArea(strip);
  stripScroll->setWidgetResizable(true);
  stripScroll->setFrameShape(QFrame::NoFrame);
  stripScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  stripScroll->setFixedHeight(4 * info->fontMetrics().lineSpacing() + 6);
  stripScroll->setStyleSheet(QStringLiteral("background: transparent;"));
  stripScroll->setWidget(info);
  stripLayout->addWidget(stripScroll, 0);
  strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  outer->addWidget(strip, 0);

  staleMark = SheetRows::OutOfDateMark(body, bodyLayout, QStringLiteral("study-sheet.out-of-date"));
  // The view never ends under the mark alone: it goes below with the first row.
  staleMark->setProperty(WholeRowsScroll::kKeptWithNext, true);
  connect(&fieldPick, &SheetRows::FieldPick::Picked, this, &StudySheet::FieldPicked);
  SayNoRecordYet();
}

void StudySheet::SetOutOfDate(bool outOfDate) {
  const bool news = outOfDate && !stale && showing;
  stale = outOfDate;
  staleMark->setVisible(stale && showing);
  // The mark scrolls with the rows it heads: a result that has just gone out of date
  // is shown from its top, where the mark says so.
  if (news) scroll->verticalScrollBar()->setValue(0);
}

bool StudySheet::OutOfDateSaid() const { return !staleMark->isHidden(); }

void StudySheet::Clear() {
  said.clear();
  notes.clear();
  rowNames.clear();
  showing = false;
  if (staleMark) staleMark->hide();
  // The mark belongs to the page, not to one record.
  SheetRows::ClearRowsBut(bodyLayout, info, staleMark);
}

QLabel* StudySheet::Line(QVBoxLayout* layout, const QString& text, const QColor& colour, bool bold) {
  auto* label = new QLabel(text, body);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setStyleSheet(Style::Ink(colour, bold));
  // A heading never ends the view on its own: it goes below with its first row.
  if (bold) label->setProperty(WholeRowsScroll::kKeptWithNext, true);
  // The first bold line of a page is its cue.
  if (bold && !body->findChild<QLabel*>(QStringLiteral("SheetCue"))) {
    label->setObjectName(QStringLiteral("SheetCue"));
    label->setToolTip(SheetRows::kRowCue);
  }
  layout->addWidget(label, 0);
  said << text;
  return label;
}

QLabel* StudySheet::Row(const QString& name, const QString& value, const QColor& colour) {
  QLabel* cell = SheetRows::TwoCellRow(body, bodyLayout, said, name, value, colour, name.size() > 24);
  if (!name.isEmpty()) rowNames.insert(name);
  return cell;
}

void StudySheet::ReasonedRow(const QString& rowName, const QString& name, const QString& value,
                             const QString& reason, const QColor& colour) {
  SheetRows::MarkReasoned(Row(name, value, colour), info, rowName, reason);
}

void StudySheet::SayNoRecordYet() {
  Clear();
  Line(bodyLayout, QStringLiteral("No results"), SheetRows::kWhite, true);
  bodyLayout->addSpacing(6);
  Line(bodyLayout, QStringLiteral("Solve the study to see results."), SheetRows::kMuted, false);
  bodyLayout->addStretch(1);
}

void StudySheet::SayRefused(const QString& headline, const QString& reason, const QString& earlier) {
  Clear();
  Line(bodyLayout, headline, SheetRows::kWhite, true);
  bodyLayout->addSpacing(8);
  Row(QStringLiteral("refused"), reason, SheetRows::kMuted);
  Row(QStringLiteral("solved"), QStringLiteral("nothing"), SheetRows::kPlain);
  Row(QStringLiteral("Results File"), QStringLiteral("None"), SheetRows::kPlain);
  if (!earlier.isEmpty())
    ReasonedRow(QStringLiteral("StudyEarlierResult"), QStringLiteral("Shown"), earlier,
                QStringLiteral("The summary, the tree and the colours keep the result solved before this run."),
                SheetRows::kPale);
  bodyLayout->addStretch(1);
}

void StudySheet::SayStopped(const QString& headline, const QString& reason, const QStringList& messages,
                            const QString& earlier) {
  Clear();
  Line(bodyLayout, headline, SheetRows::kWhite, true);
  bodyLayout->addSpacing(8);
  Row(QStringLiteral("stopped"), reason, SheetRows::kRed);
  Row(QStringLiteral("Solver Messages"),
      messages.isEmpty() ? QStringLiteral("None") : QString::number(messages.size()), SheetRows::kPale);
  for (const QString& message : messages) Row(QString(), message, SheetRows::kPlain);
  // "None" alone, beside a summary and colours still showing figures, read as if those
  // figures were this run's.
  ReasonedRow(QStringLiteral("StudyNoResult"), QStringLiteral("Result"),
              earlier.isEmpty() ? QStringLiteral("None") : QStringLiteral("None from this run; %1").arg(earlier),
              earlier.isEmpty()
                  ? QStringLiteral("A stopped study has no peak stress, factor of safety or verdict.")
                  : QStringLiteral("A stopped study has no peak stress, factor of safety or verdict of its own; "
                                   "the summary, the tree and the colours keep the result solved before it."),
              SheetRows::kMuted);
  bodyLayout->addStretch(1);
}

bool StudySheet::ShowNotes(QString& reason) {
  if (!showing || notes.isEmpty()) {
    reason = QStringLiteral("no study with notes is on this page");
    return false;
  }
  QWidget* row = body->findChild<QWidget*>(QStringLiteral("StudyEngineCaveats"));
  if (!row) {
    reason = QStringLiteral("the notes row is not on this page");
    return false;
  }
  auto scrollTo = [this, row = QPointer<QWidget>(row)] {
    if (!row || !scroll) return;
    if (body->layout()) body->layout()->activate();
    scroll->verticalScrollBar()->setValue(row->mapTo(body, QPoint(0, 0)).y());
  };
  scrollTo();
  // Once more when the layout has settled, so that the row stays at the top.
  QTimer::singleShot(0, this, scrollTo);
  info->setText(notes.join(QStringLiteral("  ")));
  if (asked) asked->Fit();
  reason = info->text();
  return true;
}

QString StudySheet::WhatItSays() const {
  return said.join(u'\n');
}

bool StudySheet::FocusControl(const QString& name, QString& reason) {
  return SheetRows::Reach(this, info, "row", "study sheet", name, reason);
}

QString StudySheet::InfoLine() const {
  return info ? info->text() : QString();
}

void StudySheet::ShowFromTop() {
  if (!scroll) return;
  scroll->verticalScrollBar()->setValue(0);
  // Rows laid out later move the bar again: once more when they have settled.
  QTimer::singleShot(0, this, [guarded = QPointer<QScrollArea>(scroll)] {
    if (guarded) guarded->verticalScrollBar()->setValue(0);
  });
}

QString StudySheet::TopRow() const {
  if (!scroll || !body) return QString();
  const int at = scroll->verticalScrollBar()->value();
  const QWidget* top = nullptr;
  for (QObject* child : body->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || !widget->isVisibleTo(body) || widget->y() < at - 2) continue;
    if (!top || widget->y() < top->y()) top = widget;
  }
  if (!top) return QString();
  if (auto* label = qobject_cast<const QLabel*>(top)) return label->text();
  if (auto* label = top->findChild<QLabel*>()) return label->text();
  return top->objectName();
}

QWidget* StudySheet::TakeStrip() {
  if (stripScroll && info) stripScroll->setFixedHeight(2 * info->fontMetrics().lineSpacing() + 6);
  if (strip && info && parentWidget() && !asked) asked = new SheetRows::AskedStrip(strip, info, parentWidget(), bodyLayout);
  return strip;
}

// ---- The figures of the stress results sheet ----

// A figure too small for four places reads in plain decimals, as the Result Summary, the
// field rows and a node's place beside it write the same displacement (0.00009371 in,
// never 9.371e-5 in in one row and 0.00009371 in in the next).
QString StudySheet::In(double value, const char* unit) {
  const QString shown = QLatin1String(unit);
  const double converted = std::fabs(Figures::InSystem(value, shown, Figures::Now().system).value);
  if (Figures::Now().decimals < 0 && converted > 0 && converted < 0.0001) return FigurePlain(value, shown, 4);
  return FigureSheet(value, shown);
}

// Converted, each of the three keeps the setting's four significant figures (-449.6 lbf,
// 5.885 in), not the record's places shifted along by the conversion.
QString StudySheet::In3(const StudyTriple& v, const char* unit, int places) {
  return FigureOfRecordJoined3(v[0], v[1], v[2], QStringLiteral(", "), QLatin1String(unit), places,
                               Figures::Zeros::Trim);
}

QString StudySheet::Vector(const StudyTriple& v, int places) {
  return QStringLiteral("%1, %2, %3")
      .arg(SheetRows::Trimmed(v[0], places), SheetRows::Trimmed(v[1], places),
           SheetRows::Trimmed(v[2], places));
}

QString StudySheet::Significant(double x) {
  const QString s = Figures::Number(x, 6);
  const qsizetype at = s.indexOf(u'e');
  QString mantissa = at < 0 ? s : s.left(at);
  const QString exponent = at < 0 ? QString() : s.mid(at);
  while (mantissa.contains(u'.') && (mantissa.endsWith(u'0') || mantissa.endsWith(u'.'))) mantissa.chop(1);
  return mantissa + exponent;
}

QString StudySheet::Count(double x) {
  if (std::isfinite(x) && std::floor(x) == x && std::fabs(x) < 1e15)
    return QString::number(static_cast<long long>(x));
  return Significant(x);
}

QString StudySheet::Plural(int n, const QString& one, const QString& many) {
  return QStringLiteral("%1 %2").arg(QString::number(n), n == 1 ? one : many);
}

QString StudySheet::NamedFacesText(const QList<StudyNamedFace>& faces) {
  if (faces.isEmpty()) return QStringLiteral("-");
  QStringList texts;
  for (const StudyNamedFace& face : faces)
    texts << QStringLiteral("%1 %2 %3, %4 nodes%5")
                 .arg(face.ref, face.geometry, FigureSheet(face.areaMm2, QStringLiteral("mm2")),
                      Figures::Whole(face.nodes),
                      face.relocated ? QStringLiteral(", relocated by geometry") : QString());
  return texts.join(QStringLiteral("; "));
}

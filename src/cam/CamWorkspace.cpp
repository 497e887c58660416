// The CAM workspace's shell: the page buttons over the page stack, the status line,
// what the workspace says to the model's hand, the width it asks of its dock, the
// search of the listing, the Job page, and the default name of a part's outputs.
#include "cam/CamWorkspace.h"

#include "cam/CamWorkspaceControls.h"
#include "common/FigureBox.h"
#include "common/FlowLayout.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "project/SpecText.h"
#include "render/WholeRowsScroll.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStringView>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace CamControls;

namespace {

const QStringList kCamPageIds{QStringLiteral("job"), QStringLiteral("tools"), QStringLiteral("operations"),
                              QStringLiteral("program")};
const QStringList kCamPageLabels{QStringLiteral("Job"), QStringLiteral("Tools"), QStringLiteral("Operations"),
                                 QStringLiteral("Program")};

// The widest line a posted program usually holds, for the listing's width.
const QString kCamSampleLine = QStringLiteral("G2 X-3.0000 Y20.0000 Z8.5000 I3.0000 J-0.0000 F600.0000");

// The count of text in all of within, ignoring case, one occurrence after the other
// as Find Next walks them.
qsizetype CamCountIgnoringCase(const QString& within, const QString& text) {
  qsizetype count = 0;
  for (qsizetype at = within.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
       at = within.indexOf(text, at + text.size(), Qt::CaseInsensitive))
    ++count;
  return count;
}

// A page that scrolls down only: its rows are never cut at the right, so it is no
// narrower than the least width of the form it holds.
// Its view ends under a whole row: a row that does not fit waits below, out of sight,
// rather than showing its top half over Run.
class DownOnlyScroll : public WholeRowsScroll {
 public:
  using WholeRowsScroll::WholeRowsScroll;
  QSize minimumSizeHint() const override {
    QSize least = WholeRowsScroll::minimumSizeHint();
    if (const QWidget* page = widget())
      least.setWidth(std::max(least.width(), page->minimumSizeHint().width() + 2 * frameWidth() +
                                                 style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)));
    return least;
  }
};

}  // namespace

QString DialogStem(const QString& path, const QString& suffix) {
  const QString base = QFileInfo(path).completeBaseName();
  // Walked by code point, so that a letter outside the first plane stays whole and a
  // cut never splits one.
  // A blank between words stays, so "Side bracket" proposes "Side bracket drawing"; blanks
  // left side by side where other characters went are one, and none begins or ends the stem.
  QList<uint> kept;
  for (const uint c : base.toUcs4()) {
    const bool ascii = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_';
    const bool wide = c > 127 && (QChar::isLetter(char32_t(c)) || QChar::isDigit(char32_t(c)));
    if (ascii || wide) kept.append(c);
    else if (c == ' ' && !kept.isEmpty() && kept.constLast() != ' ') kept.append(c);
  }
  if (kept.size() >= 25) kept.resize(24);
  while (!kept.isEmpty() && kept.constLast() == ' ') kept.removeLast();
  QString stem = kept.isEmpty() ? QStringLiteral("part")
                                : QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
  return stem + suffix;
}

CamWorkspace::CamWorkspace(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CamWorkspace"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);

  // The four buttons side by side were the dock's least width, and beside the part on a
  // laptop's screen that left the tool row over the view short of its glyphs: in a dock
  // narrower than all four they wrap onto a second row.
  auto* buttonStrip = new QWidget(this);
  auto* buttonRow = new FlowLayout(buttonStrip, 2);
  pageButtons = new QButtonGroup(this);
  pageButtons->setExclusive(true);
  pages = new QStackedWidget(this);

  QWidget* built[] = {BuildJob(), BuildTools(), BuildOperations(), BuildProgram()};
  for (int i = 0; i < kCamPageIds.size(); ++i) {
    auto* button = new QToolButton(this);
    button->setText(kCamPageLabels.at(i));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setCheckable(true);
    HandId(button, QStringLiteral("cam.page.") + kCamPageLabels.at(i).toLower());
    pageButtons->addButton(button, i);
    buttonRow->addWidget(button);
    if (kCamPageIds.at(i) == QLatin1String("program")) {
      pages->addWidget(built[i]);
      continue;
    }
    auto* scroll = new DownOnlyScroll(pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(built[i]);
    if (kCamPageIds.at(i) != QLatin1String("operations")) {
      pages->addWidget(scroll);
      continue;
    }
    // Run and its reason stay at the page's foot, under the scrolled form: on a low
    // screen the form is taller than the dock, and Run is what the page is for.
    auto* holder = new QWidget(pages);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(scroll, 1);
    column->addWidget(runButton);
    column->addWidget(runReason);
    pages->addWidget(holder);
  }
  layout->addWidget(buttonStrip);
  layout->addWidget(pages, 1);

  statusLine = new QLabel(this);
  statusLine->setTextFormat(Qt::PlainText);
  statusLine->setWordWrap(true);
  statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
  HandId(statusLine, QStringLiteral("cam.status"));
  layout->addWidget(statusLine);

  connect(pageButtons, &QButtonGroup::idClicked, pages, &QStackedWidget::setCurrentIndex);
  pageButtons->button(0)->setChecked(true);
  pages->setCurrentIndex(0);

  tools = Cam::StarterTools();
  FillToolTable();
  FillToolEditor();
  FillToolChoice();
  ShowOperationRows();

  SetPart(QString(), QString());
  ForgetProgram();
  if (Figures::Now().system == Figures::System::Inches) jobUnits->setCurrentIndex(1);

  connect(Preferences::The(), &Preferences::Changed, this, [this](const QString& group) {
    if (group == QLatin1String("units")) FollowUnits();
  });
}

CamWorkspace::~CamWorkspace() = default;

void CamWorkspace::FollowUnits() {
  FigureBox::FollowUnitsUnder(this);
  // Only what is shown changes: the units a program is written in are the job's, and a
  // machine's program posted in millimetres stays in millimetres.
  FillToolTable();
  FillToolEditor();
  FillToolChoice();
  if (program.read) {
    // The program is written again where the person had scrubbed it to.
    const int at = Scrubbed();
    FillProgram();
    ScrubTo(at);
    if (!postedSaid.isEmpty() && statusLine->text() == postedSaid) {
      postedSaid = PostedSaid();
      statusLine->setText(postedSaid);
    }
  }
  ShowJobSizes();
}

void CamWorkspace::ShowPage(const QString& id) {
  const qsizetype index = kCamPageIds.indexOf(id);
  if (index < 0) return;
  pageButtons->button(int(index))->setChecked(true);
  pages->setCurrentIndex(int(index));
}

QString CamWorkspace::PageShown() const {
  const int index = pages->currentIndex();
  return index >= 0 && index < kCamPageIds.size() ? kCamPageIds.at(index) : QString();
}

QString CamWorkspace::StatusSaid() const {
  return statusLine->text();
}

void CamWorkspace::Running(const QString& text) {
  statusLine->setStyleSheet(QString());
  statusLine->setText(text);
  runGoing = true;
  runButton->setEnabled(false);
  runButton->setToolTip(QStringLiteral("an operation is running"));
}

void CamWorkspace::RunEnded() {
  runGoing = false;
  // The program just written keeps its name: the next operation gets one of its own.
  if (!partPath.isEmpty() && opName->text() == autoName) {
    autoName = FreeOperationName();
    opName->setText(autoName);
  }
  NoteCanRun();
}

void CamWorkspace::Refused(const QString& reason) {
  statusLine->setStyleSheet(Style::Barred(kCamGrey));
  statusLine->setText(reason);
  NoteCanRun();
}

void CamWorkspace::SetEngineAvailable(bool available, const QString& why) {
  engineAvailable = available;
  engineNote = why;
  NoteCanRun();
}

QString CamWorkspace::WhatItSays() const {
  QStringList items;
  items << QStringLiteral("part %1").arg(partPath.isEmpty() ? QStringLiteral("none") : QFileInfo(partPath).fileName());
  items << QStringLiteral("tools %1").arg(tools.size());
  items << QStringLiteral("page %1").arg(PageShown());
  if (program.read)
    items << QStringLiteral("program %1, %2 moves, scrubbed to %3")
                 .arg(QFileInfo(program.gcodePath).fileName(), QString::number(program.scan.moves.size()),
                      QString::number(Scrubbed() + 1));
  if (!statusLine->text().isEmpty()) items << statusLine->text();
  return items.join(QStringLiteral("; "));
}

int CamWorkspace::WidthWanted() const {
  const QMargins margins = layout()->contentsMargins();
  return QFontMetrics(gcodeView->font()).horizontalAdvance(kCamSampleLine) + gcodeView->GutterWidth() +
         margins.left() + margins.right() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) +
         2 * gcodeView->frameWidth();
}

int CamWorkspace::WidthNeeded() const {
  const auto across = [](const QLayout* layout) {
    const QMargins margins = layout ? layout->contentsMargins() : QMargins();
    return margins.left() + margins.right();
  };
  // The page round each form and the table: its own margins count too.
  const auto pageAcross = [&across](const QObject* inPage) {
    const QWidget* page = inPage->isWidgetType() ? static_cast<const QWidget*>(inPage)->parentWidget()
                                                 : static_cast<const QLayout*>(inPage)->parentWidget();
    return page ? across(page->layout()) : 0;
  };
  int inner = 0;
  for (const QFormLayout* form : findChildren<QFormLayout*>()) {
    int label = 0;
    int field = 0;
    for (int row = 0; row < form->rowCount(); ++row) {
      if (const QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole))
        label = std::max(label, item->sizeHint().width());
      if (const QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole))
        field = std::max(field, item->minimumSize().width());
    }
    inner = std::max(inner, label + std::max(0, form->horizontalSpacing()) + field + across(form) + pageAcross(form));
  }
  int columns = 2 * toolTable->frameWidth();
  for (int column = 0; column <= 2; ++column)
    columns += std::max(toolTable->header()->sectionSizeHint(column),
                        static_cast<const QAbstractItemView*>(toolTable)->sizeHintForColumn(column));
  inner = std::max(inner, columns + pageAcross(toolTable));
  // The program page has no margin of its own round its figures.
  inner = std::max(inner, FiguresWidthNeeded());
  // The pages scroll down, so their scroll bar stands beside them.
  return inner + across(layout()) + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QSize CamWorkspace::minimumSizeHint() const {
  return QWidget::minimumSizeHint().expandedTo(QSize(WidthNeeded(), 0));
}

void CamWorkspace::Find() {
  const QString text = searchBox->text();
  if (text.isEmpty() || !program.read) {
    findSaid->clear();
    return;
  }
  const qsizetype count = CamCountIgnoringCase(program.gcodeText, text);
  if (count == 0) {
    findSaid->setText(QStringLiteral("none"));
    return;
  }
  if (!gcodeView->find(text)) {
    QTextCursor start = gcodeView->textCursor();
    start.movePosition(QTextCursor::Start);
    gcodeView->setTextCursor(start);
    gcodeView->find(text);
  }
  findSaid->setText(QStringLiteral("line %1, %2 in all")
                        .arg(QString::number(gcodeView->textCursor().blockNumber() + 1), QString::number(count)));
}

QWidget* CamWorkspace::BuildJob() {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  auto* heading = new QLabel(QStringLiteral("Part, stock, origin, units and post processor."), page);
  heading->setWordWrap(true);
  heading->setStyleSheet(Ink(kCamLight));
  column->addWidget(heading);

  auto* form = PageForm();
  column->addLayout(form);
  const auto wrapped = [page] {
    auto* label = new QLabel(page);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
  };
  jobPartLine = wrapped();
  HandId(jobPartLine, QStringLiteral("cam.job.part"));
  form->addRow(QStringLiteral("Part"), jobPartLine);
  jobPartSize = wrapped();
  form->addRow(QStringLiteral("Part size"), jobPartSize);
  jobStockSize = wrapped();
  HandId(jobStockSize, QStringLiteral("cam.job.stock"));
  form->addRow(QStringLiteral("Stock size"), jobStockSize);

  jobMargin = Millimetres(page, QStringLiteral("cam.job.margin"), 0, 1000, 1, QStringLiteral("mm"), 3);
  form->addRow(QStringLiteral("Stock margin"), WithReason(jobMargin, QStringLiteral("Added on every side")));
  // A program cut from other stock says so as soon as the margin is another.
  connect(jobMargin, &QDoubleSpinBox::valueChanged, this, [this] {
    ShowJobSizes();
    SayWhetherReady();
  });

  jobOrigin = new QComboBox(page);
  HandId(jobOrigin, QStringLiteral("cam.job.origin"));
  jobOrigin->addItems(
      {QStringLiteral("Part origin"), QStringLiteral("Stock top corner"), QStringLiteral("Stock top centre")});
  form->addRow(QStringLiteral("Origin"), WithReason(jobOrigin, QStringLiteral("The program's X0 Y0 Z0")));

  jobUnits = new QComboBox(page);
  HandId(jobUnits, QStringLiteral("cam.job.units"));
  jobUnits->addItems({QStringLiteral("mm"), QStringLiteral("inch")});
  // The unit of the G-code written, which the window's own figures do not follow.
  form->addRow(QStringLiteral("Units"), WithReason(jobUnits, QStringLiteral("Of the G-code program only")));

  jobPost = new QComboBox(page);
  HandId(jobPost, QStringLiteral("cam.job.post"));
  // Each controller is shown by its own name and kept by the engine's word for its post.
  for (const QString& post : Cam::Posts()) jobPost->addItem(Cam::PostLabel(post), post);
  form->addRow(QStringLiteral("Post processor"), jobPost);

  jobRapid = Millimetres(page, QStringLiteral("cam.job.rapid"), 1, 100000, 3000, QStringLiteral("mm/min"), 0);
  form->addRow(QStringLiteral("Rapid"), WithReason(jobRapid, QStringLiteral("For cycle time only")));

  column->addStretch(1);
  return page;
}

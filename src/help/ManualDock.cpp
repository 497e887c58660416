#include "help/ManualDock.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "common/HandId.h"
#include "common/TabAfterContent.h"
#include "help/Manual.h"

namespace {

constexpr int kManualHitLimit = 200;
constexpr int kManualHitChars = 90;
constexpr int kManualLateScrollMs = 150;
// Below this width the contents stand above the chapter rather than beside it.
constexpr int kManualSideBySideWidth = 560;

// The contents' rows are as tall as their wrapped titles: a tree measures each row with
// no width of its own to wrap in, so the width the row's text has is given here.
class ManualTitleRows final : public QStyledItemDelegate {
 public:
  explicit ManualTitleRows(QTreeWidget* tree) : QStyledItemDelegate(tree), tree(tree) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    int depth = tree->rootIsDecorated() ? 1 : 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) ++depth;
    QStyleOptionViewItem wrapped = option;
    // The style wraps only in a rectangle that is valid, height and all.
    wrapped.rect = QRect(0, 0, std::max(20, tree->columnWidth(index.column()) - depth * tree->indentation()),
                         std::max(1, option.fontMetrics.height()));
    wrapped.features |= QStyleOptionViewItem::WrapText;
    return QStyledItemDelegate::sizeHint(wrapped, index);
  }

 private:
  QTreeWidget* tree;
};

QString ManualNotFound() {
  return QStringLiteral("The manual was not found beside this window. Looked in %1.")
      .arg(Manual::LookedIn().join(QStringLiteral(", ")));
}

}  // namespace

QString ManualHitPlace(const QString& file, const QString& heading) {
  const QString title = Manual::Plain(heading);
  const QString digits = file.section(QLatin1Char('.'), 0, 0).left(2);
  bool numbered = false;
  const int number = digits.toInt(&numbered);
  // A chapter's own title carries its number already ("7  What Kesk Does Not Do"); the
  // file's number is put before a section's heading only, so it is read once.
  const QString first = title.section(QLatin1Char(' '), 0, 0);
  bool titled = false;
  const int named = first.toInt(&titled);
  if (numbered && titled && named == number) return title;
  return QStringLiteral("%1  %2").arg(digits, title);
}

QString ManualCrumb(const QString& title, const QString& heading) {
  const QString plain = Manual::Plain(heading);
  // The chapter's own heading is the chapter: named once.
  if (plain.isEmpty() || plain == title) return title;
  return QStringLiteral("%1  >  %2").arg(title, plain);
}

ManualDock::ManualDock(QWidget* parent, Body when) : QDockWidget(QStringLiteral("Manual"), parent) {
  setObjectName(QStringLiteral("ManualDock"));
  if (when == Body::Now) MakeBody();
}

ManualDock::~ManualDock() = default;

void ManualDock::MakeBody() {
  if (search) return;
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  splitter = new QSplitter(Qt::Horizontal, body);
  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(6, 6, 0, 6);
  leftLayout->setSpacing(6);

  search = new QLineEdit(left);
  search->setPlaceholderText(QStringLiteral("Search"));
  search->setClearButtonEnabled(true);
  HandId(search, QStringLiteral("manual.search"));
  leftLayout->addWidget(search);

  pages = new QStackedWidget(left);
  contents = new QTreeWidget(pages);
  contents->setHeaderHidden(true);
  contents->setRootIsDecorated(true);
  contents->setMinimumHeight(60);
  // A title reads whole: it wraps onto the next line rather than being cut at the
  // pane's edge.
  contents->setWordWrap(true);
  contents->setUniformRowHeights(false);
  contents->setTextElideMode(Qt::ElideNone);
  contents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  contents->setItemDelegate(new ManualTitleRows(contents));
  // A pane made wider or narrower lays its titles out again at the new width.
  connect(contents->header(), &QHeaderView::sectionResized, contents, [tree = contents] { tree->doItemsLayout(); });
  HandId(contents, QStringLiteral("manual.contents"));
  hits = new QListWidget(pages);
  hits->setMinimumHeight(60);
  hits->setWordWrap(true);
  hits->setTextElideMode(Qt::ElideNone);
  hits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  HandId(hits, QStringLiteral("manual.hits"));
  pages->addWidget(contents);
  pages->addWidget(hits);
  pages->setCurrentIndex(0);
  leftLayout->addWidget(pages, 1);

  text = new QTextBrowser(splitter);
  text->setOpenLinks(false);
  text->setOpenExternalLinks(false);
  text->setFrameShape(QFrame::NoFrame);
  text->setMinimumHeight(80);
  text->document()->setDocumentMargin(14);
  HandId(text, QStringLiteral("manual.text"));

  splitter->addWidget(left);
  splitter->addWidget(text);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({210, 520});
  layout->addWidget(splitter, 1);

  info = new QLabel(body);
  info->setObjectName(QStringLiteral("ManualInfo"));
  info->setWordWrap(true);
  info->setTextFormat(Qt::PlainText);
  info->setContentsMargins(8, 4, 8, 4);
  info->setStyleSheet(QStringLiteral("color: %1; background: %2;")
                          .arg(QColor(QStringLiteral("#8a8f98")).name(), QColor(QStringLiteral("#2f2f2f")).name()));
  layout->addWidget(info);
  setWidget(body);

  connect(search, &QLineEdit::textChanged, this, &ManualDock::SearchChanged);
  // Clicks only: moving the current item with the keyboard opens nothing.
  connect(contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
    if (!item) return;
    QString why;
    if (!Open(item->data(0, Qt::UserRole).toString(), item->data(0, Qt::UserRole + 1).toString(), why)) Say(why);
  });
  connect(hits, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (!item) return;
    QString why;
    if (!Open(item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toString(), why)) {
      Say(why);
      return;
    }
    const QStringList words = search->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty()) text->find(words.first());
  });
  connect(text, &QTextBrowser::anchorClicked, this, &ManualDock::LinkClicked);
  // In the Tab order where it would have stood, made with the dock.
  TabOrderAsMadeAfter(this, body);
}

void ManualDock::setVisible(bool shown) {
  // Laid out and seen with its body in it.
  if (shown) MakeBody();
  QDockWidget::setVisible(shown);
}

void ManualDock::Prime() {
  MakeBody();
  if (primed) return;
  primed = true;
  FillContents();
  if (!Manual::Root().isEmpty()) {
    QString why;
    if (!Open(QStringLiteral("README.md"), QString(), why)) Say(why);
  } else {
    Say(ManualNotFound());
  }
}

void ManualDock::resizeEvent(QResizeEvent* event) {
  QDockWidget::resizeEvent(event);
  // A dock too narrow for the contents and a chapter side by side stacks them, so that
  // the chapter keeps the dock's whole width to read in.
  if (!splitter) return;
  const Qt::Orientation wanted = width() < kManualSideBySideWidth ? Qt::Vertical : Qt::Horizontal;
  if (splitter->orientation() == wanted) return;
  splitter->setOrientation(wanted);
  if (wanted == Qt::Vertical)
    splitter->setSizes({std::max(120, height() / 3), std::max(200, 2 * height() / 3)});
  else
    splitter->setSizes({210, std::max(200, width() - 210)});
}

void ManualDock::showEvent(QShowEvent* event) {
  Prime();
  QDockWidget::showEvent(event);
}

void ManualDock::FillContents() {
  MakeBody();
  contents->clear();
  for (const QString& chapter : Manual::Files()) {
    auto* item = new QTreeWidgetItem(contents);
    item->setText(0, Manual::TitleOf(chapter));
    item->setData(0, Qt::UserRole, chapter);
    for (const Manual::Heading& heading : Manual::HeadingsOf(chapter)) {
      if (heading.level != 2) continue;
      auto* child = new QTreeWidgetItem(item);
      child->setText(0, Manual::Plain(heading.text));
      child->setData(0, Qt::UserRole, chapter);
      child->setData(0, Qt::UserRole + 1, heading.text);
    }
  }
}

bool ManualDock::Open(const QString& chapter, const QString& heading, QString& reason) {
  Prime();
  const QString root = Manual::Root();
  if (root.isEmpty()) {
    reason = ManualNotFound();
    return false;
  }
  const QString chapterText = Manual::Text(chapter);
  if (chapterText.isEmpty()) {
    reason = QStringLiteral("%1 is not a chapter in %2").arg(chapter, root);
    return false;
  }
  if (!heading.isEmpty() && !Manual::HasHeading(chapter, heading)) {
    reason = QStringLiteral("%1 has no section called %2").arg(chapter, heading);
    return false;
  }
  if (chapter != shownChapter) Manual::Draw(text->document(), chapterText);
  shownChapter = chapter;
  shownHeading = heading;
  QTextBlock target = text->document()->firstBlock();
  headingReached = heading.isEmpty();
  if (!heading.isEmpty()) {
    const QString plain = Manual::Plain(heading);
    bool found = false;
    for (QTextBlock block = text->document()->firstBlock(); block.isValid(); block = block.next()) {
      if (block.blockFormat().headingLevel() >= 1 && block.text().trimmed() == plain) {
        target = block;
        found = true;
        break;
      }
    }
    if (!found) {
      reason = QStringLiteral("%1 has a section called %2, but the manual drew no heading %3. The chapter opens at its top")
                   .arg(chapter, heading, plain);
      Say(reason);
      return false;
    }
    headingReached = true;
  }
  headingBlock = target.blockNumber();
  const int block = headingBlock;
  ScrollToBlock(block);
  // A freshly drawn document settles its layout over the next turns of the event loop.
  QTimer::singleShot(0, this, [this, block] { ScrollToBlock(block); });
  QTimer::singleShot(kManualLateScrollMs, this, [this, block] { ScrollToBlock(block); });
  Say(ManualCrumb(Manual::TitleOf(chapter), heading));
  return true;
}

void ManualDock::ScrollToBlock(int number) {
  const QTextBlock block = text->document()->findBlockByNumber(number);
  if (!block.isValid()) return;
  QTextCursor cursor(text->document());
  cursor.movePosition(QTextCursor::End);
  text->setTextCursor(cursor);
  cursor.setPosition(block.position());
  text->setTextCursor(cursor);
  text->ensureCursorVisible();
  const QRectF box = text->document()->documentLayout()->blockBoundingRect(block);
  text->verticalScrollBar()->setValue(int(box.y()));
}

void ManualDock::Find(const QString& searched) {
  Prime();
  hits->clear();
  const QList<Manual::Hit> found = Manual::Search(searched, kManualHitLimit);
  for (const Manual::Hit& hit : found) {
    // The line as it reads in the chapter: no heading marks, links or backticks.
    QString line = Manual::Plain(hit.text);
    while (line.startsWith(QLatin1Char('#'))) line.remove(0, 1);
    auto* item = new QListWidgetItem(
        QStringLiteral("%1\n%2").arg(ManualHitPlace(hit.file, hit.heading), Manual::Snippet(line, kManualHitChars)),
        hits);
    item->setData(Qt::UserRole, hit.file);
    item->setData(Qt::UserRole + 1, hit.heading);
    item->setToolTip(QStringLiteral("%1, line %2").arg(hit.file, QString::number(hit.line)));
  }
  const QString quoted = QStringLiteral("\"%1\"").arg(searched.simplified());
  if (!found.isEmpty())
    Say((found.size() == 1 ? QStringLiteral("1 line carries ") : QStringLiteral("%1 lines carry ").arg(found.size())) +
        quoted);
  else
    Say(QStringLiteral("no line in the manual carries every word of ") + quoted);
}

void ManualDock::SearchChanged(const QString& typed) {
  const bool searching = !typed.trimmed().isEmpty();
  pages->setCurrentIndex(searching ? 1 : 0);
  if (searching) {
    Find(typed);
    return;
  }
  const qsizetype chapters = Manual::Files().size();
  Say((chapters == 1 ? QStringLiteral("%1 chapter in %2") : QStringLiteral("%1 chapters in %2"))
          .arg(QString::number(chapters), QDir::toNativeSeparators(Manual::Root())));
}

void ManualDock::LinkClicked(const QUrl& link) {
  const QString path = link.path(QUrl::FullyDecoded);
  if (link.isRelative() && path.endsWith(QStringLiteral(".md"))) {
    QString why;
    if (!Open(QFileInfo(path).fileName(), QString(), why)) Say(why);
    return;
  }
  Say(QStringLiteral("%1 is outside the manual, so it is not opened from here").arg(link.toDisplayString()));
}

void ManualDock::Say(const QString& line) {
  // Said before the dock first read the manual, a line would be overwritten by the
  // reading: the manual is read first.
  Prime();
  info->setText(line);
}

// The read-outs are const to their callers; reading the manual first changes only
// what the dock holds, as showing it would.
QString ManualDock::TopLine() const {
  const_cast<ManualDock*>(this)->Prime();
  return text->cursorForPosition(QPoint(4, 4)).block().text();
}

bool ManualDock::HeadingOnScreen() const {
  const_cast<ManualDock*>(this)->Prime();
  const QTextBlock block = text->document()->findBlockByNumber(headingBlock);
  if (headingBlock < 0 || !block.isValid()) return false;
  const qreal top = text->document()->documentLayout()->blockBoundingRect(block).y() - text->verticalScrollBar()->value();
  return top >= 0 && top < text->viewport()->height();
}

int ManualDock::Hits() const {
  const_cast<ManualDock*>(this)->Prime();
  return hits->count();
}

QString ManualDock::InfoLine() const {
  const_cast<ManualDock*>(this)->Prime();
  return info->text();
}

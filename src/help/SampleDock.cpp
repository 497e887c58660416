#include "help/SampleDock.h"

#include <QDir>
#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/Explain.h"
#include "common/HandId.h"
#include "common/TabAfterContent.h"
#include "common/ModelHand.h"
#include "help/Manual.h"

namespace {

const QString kSampleDockDim = QStringLiteral("#8a8f98");
const QString kSampleDockBright = QStringLiteral("#c0c0c0");
const QString kSampleDockFocus = QStringLiteral("#0070e0");
constexpr int kSampleDockMostHeight = 280;
constexpr int kSampleReadmeLeast = 120;
// A screen at least this tall (a desktop's) gives the dock the least height that shows
// the README's question whole beside the study's panel; on a laptop's the panel keeps the
// height its set-up reads at, and the question scrolls with the dock.
constexpr int kSampleDockRoomyScreen = 900;
// The least height the dock gives back down to where the window has no room for more:
// its title, its rows and a few lines of the README, the rest scrolled to.
constexpr int kSampleDockFloor = 160;

}  // namespace

SampleDock::SampleDock(QWidget* parent, Body when) : QDockWidget(QStringLiteral("Sample"), parent) {
  setObjectName(QStringLiteral("SampleDock"));
  if (when == Body::Now) MakeBody();
}

void SampleDock::MakeBody() {
  if (scroll) return;
  scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  content = new QWidget(scroll);
  HandId(content, QStringLiteral("sample.dock"));
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(10, 8, 10, 6);
  layout->setSpacing(6);

  title = new QLabel(content);
  title->setObjectName(QStringLiteral("SampleTitle"));
  title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(QStringLiteral("#ffffff")));
  title->setTextFormat(Qt::PlainText);
  layout->addWidget(title);

  where = new QLabel(content);
  where->setObjectName(QStringLiteral("SampleWhere"));
  where->setWordWrap(true);
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  where->setStyleSheet(QStringLiteral("color: %1;").arg(kSampleDockDim));
  where->setTextFormat(Qt::PlainText);
  layout->addWidget(where);

  auto* rowsBox = new QWidget(content);
  rowsLayout = new QVBoxLayout(rowsBox);
  rowsLayout->setContentsMargins(0, 4, 0, 4);
  rowsLayout->setSpacing(4);
  layout->addWidget(rowsBox);

  saidLabel = new QLabel(content);
  saidLabel->setObjectName(QStringLiteral("SampleSaid"));
  saidLabel->setWordWrap(true);
  saidLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  saidLabel->setTextFormat(Qt::PlainText);
  // Its row is held while it says nothing: a note that comes and goes, "Reopened" at a
  // start say, would otherwise raise the dock's least height and push the panels under
  // it off the heights they were left at.
  QSizePolicy heldRow = saidLabel->sizePolicy();
  heldRow.setRetainSizeWhenHidden(true);
  saidLabel->setSizePolicy(heldRow);
  saidLabel->setMinimumHeight(saidLabel->fontMetrics().lineSpacing());
  saidLabel->hide();
  layout->addWidget(saidLabel);

  readme = new QTextBrowser(content);
  readme->setObjectName(QStringLiteral("SampleReadme"));
  readme->setOpenLinks(false);
  readme->setOpenExternalLinks(false);
  readme->setFrameShape(QFrame::NoFrame);
  readme->document()->setDocumentMargin(4);
  HandId(readme, QStringLiteral("sample.readme"));
  // It takes the room the dock has below the rows, however long the README is, and asks
  // for no more than a few lines of it: the rows above must not scroll away for it.
  readme->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  readme->setMinimumHeight(kSampleReadmeLeast);
  // Laid out at another width, the question takes another number of lines.
  readme->installEventFilter(this);
  // The window lays itself out once a panel of its columns has changed: the dock looks at
  // its raised least height before the window takes its new least size from it.
  if (auto* host = qobject_cast<QMainWindow*>(parentWidget())) host->installEventFilter(this);
  layout->addWidget(readme, 1);

  info = new QLabel(content);
  info->setObjectName(QStringLiteral("SampleInfo"));
  info->setWordWrap(true);
  info->setStyleSheet(QStringLiteral("color: %1;").arg(kSampleDockDim));
  info->setTextFormat(Qt::PlainText);
  layout->addWidget(info);

  scroll->setWidget(content);
  setWidget(scroll);
  // Shown now, so that the content's size counts them while the dock itself is still
  // hidden (Show is called before the dock is shown).
  // The README is where a sample puts its question: hidden, the dock would offer Solve
  // and Read Answer without saying what they answer.
  for (QWidget* part : {static_cast<QWidget*>(title), static_cast<QWidget*>(where), rowsBox,
                        static_cast<QWidget*>(readme), static_cast<QWidget*>(info)})
    part->show();
  // In the Tab order where it would have stood, made with the dock.
  TabOrderAsMadeAfter(this, scroll);
}

SampleDock::~SampleDock() = default;

void SampleDock::setVisible(bool shown) {
  // Laid out and seen with its body in it.
  if (shown) MakeBody();
  QDockWidget::setVisible(shown);
}

void SampleDock::RemoveRows() {
  while (QLayoutItem* item = rowsLayout->takeAt(0)) {
    if (QWidget* row = item->widget()) {
      // The model's hand must stop finding the old controls at once, before the
      // event loop gets round to deleting them.
      row->setProperty("handId", QVariant());
      for (QObject* beneath : row->findChildren<QObject*>())
        if (beneath->property("handId").isValid()) beneath->setProperty("handId", QVariant());
      ++controlsRevision;
      row->hide();
      row->deleteLater();
    }
    delete item;
  }
}

void SampleDock::Show(const Sample& sample, const QString& copyDir, const QList<FirstRunRow>& rows,
                      const QString& said, bool warned) {
  MakeBody();
  saidLines.clear();
  const QString nativeCopy = QDir::toNativeSeparators(copyDir);

  title->setText(sample.title);
  where->setText(QStringLiteral("Project  %1").arg(QDir(copyDir).dirName()));
  where->setToolTip(PlainTip(nativeCopy));
  saidLines << QStringLiteral("sample  %1").arg(sample.title) << QStringLiteral("copy  %1").arg(nativeCopy);

  RemoveRows();
  QWidget* rowsBox = rowsLayout->parentWidget();
  for (const FirstRunRow& row : rows) {
    auto* line = new QWidget(rowsBox);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(8);

    auto* holder = new QWidget(line);
    holder->setObjectName(row.id);
    holder->setFocusPolicy(Qt::TabFocus);
    holder->setAttribute(Qt::WA_StyledBackground, true);
    holder->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(kSampleDockFocus));
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);

    auto* button = new QPushButton(row.value, holder);
    button->setMinimumWidth(120);
    button->setMinimumHeight(button->sizeHint().height());
    line->setMinimumHeight(button->sizeHint().height());
    button->setEnabled(row.enabled);
    HandId(button, QStringLiteral("sample.%1").arg(ModelHand::Slug(row.value)));
    if (!row.enabled) button->setProperty("handWhy", row.reason);
    holderLayout->addWidget(button);
    lineLayout->addWidget(holder);

    const bool done = row.tone == FirstRunRow::Done;
    const QString doneWord = row.doneWord.isEmpty() ? QStringLiteral("Done") : row.doneWord;
    auto* doneLabel = new QLabel(done ? doneWord : QString(), line);
    doneLabel->setObjectName(QStringLiteral("%1Done").arg(row.id));
    doneLabel->setStyleSheet(QStringLiteral("color: %1;").arg(kSampleDockBright));
    lineLayout->addWidget(doneLabel, 1);

    Explain::For(holder, info, row.reason);

    const QString id = row.id;
    line->show();
    connect(button, &QPushButton::clicked, this, [this, id] { emit Pressed(id); });
    rowsLayout->addWidget(line);

    saidLines << QStringLiteral("%1  %2  %3%4")
                     .arg(row.name, row.value, row.enabled ? QStringLiteral("enabled") : QStringLiteral("greyed"),
                          done ? QStringLiteral("  done") : QString());
  }

  // A state that a done step already says beside its button is said there once, not
  // again under the rows.
  bool saidBeside = false;
  for (const FirstRunRow& row : rows) {
    const QString doneWord = row.doneWord.isEmpty() ? QStringLiteral("Done") : row.doneWord;
    if (row.tone == FirstRunRow::Done && doneWord == said) saidBeside = true;
  }
  const bool saidUnder = !said.isEmpty() && !saidBeside;
  saidLabel->setText(said);
  saidLabel->setVisible(saidUnder);
  saidLabel->setStyleSheet(QStringLiteral("color: %1;").arg(warned ? kSampleDockDim : kSampleDockBright));
  if (!said.isEmpty()) saidLines << QStringLiteral("said  %1").arg(said);

  const QString text = Samples::ReadmeText(sample, copyDir);
  // A README that opens with the sample's own title says it again under the dock's title
  // in the largest type, where the question after it should be read first.
  QString drawn = text;
  const QString heading = QStringLiteral("# %1").arg(sample.title);
  if (drawn.startsWith(heading + QLatin1Char('\n')) || drawn.trimmed() == heading)
    drawn = drawn.mid(heading.size()).trimmed();
  if (!text.isEmpty())
    Manual::Draw(readme->document(), drawn);
  else
    readme->setPlainText(QStringLiteral("%1 holds no README.md.").arg(nativeCopy));
  saidLines << QStringLiteral("readme  %1 lines").arg(text.count(QLatin1Char('\n')));

  info->clear();
  KeepLeastHeight();
}

bool SampleDock::eventFilter(QObject* watched, QEvent* event) {
  if (watched == readme && event->type() == QEvent::Resize && readme->width() != leastAtWidth) KeepLeastHeight();
  // A panel come into the column after the dock took the room there was (the manual as a
  // tab of the dock, its group given a row of tabs; a study's panel grown with its rows)
  // raised the window's least height over the height it has, which made the framed window
  // taller, its foot off the screen, until a restart: the dock gives back what it holds
  // over its floor first.
  if (scroll && watched == parentWidget() && event->type() == QEvent::LayoutRequest && isVisible() && !isFloating()) {
    const auto* host = static_cast<const QWidget*>(watched);
    if (host->minimumSizeHint().height() > host->height() && scroll->minimumHeight() > kSampleDockFloor)
      KeepLeastHeight();
  }
  // A panel shown into the column lays the window out at once, as it shows, and the
  // window is already taller by then: the dock gives back what it holds over its floor,
  // and the window its height, once it has laid itself out again.
  if (scroll && watched == parentWidget() && event->type() == QEvent::Resize && isVisible() && !isFloating()) {
    auto* host = static_cast<QWidget*>(watched);
    const auto* resized = static_cast<const QResizeEvent*>(event);
    const int before = resized->oldSize().height();
    const int now = resized->size().height();
    if (before > 0 && now > before && host->minimumHeight() >= now && !host->isMaximized() &&
        !host->isFullScreen() && scroll->minimumHeight() > kSampleDockFloor) {
      scroll->setMinimumHeight(std::max(kSampleDockFloor, scroll->minimumHeight() - (now - before)));
      QTimer::singleShot(0, host, [host, before] {
        if (host->layout()) host->layout()->activate();
        if (host->minimumSizeHint().height() <= before && host->height() > before) host->resize(host->width(), before);
      });
    }
  }
  return QDockWidget::eventFilter(watched, event);
}

int SampleDock::QuestionHeight() const {
  // Laid out in a copy, at the width the README's text has beside its scroll bar (the
  // rest of a README is longer than the dock): the README itself keeps where it is
  // scrolled to.
  const QTextDocument* shown = readme->document();
  std::unique_ptr<QTextDocument> laid(shown->clone());
  laid->setDefaultFont(shown->defaultFont());
  laid->setDocumentMargin(shown->documentMargin());
  const int width = readme->width() - 2 * readme->frameWidth() - readme->verticalScrollBar()->sizeHint().width();
  laid->setTextWidth(std::max(1, width));
  // The question is the first paragraph that says something.
  QTextBlock block = laid->firstBlock();
  while (block.isValid() && block.text().trimmed().isEmpty()) block = block.next();
  if (!block.isValid()) return 0;
  const QRectF placed = laid->documentLayout()->blockBoundingRect(block);
  return int(std::ceil(placed.bottom() + laid->documentMargin())) + 2 * readme->frameWidth();
}

void SampleDock::KeepLeastHeight() {
  if (!scroll) return;
  leastAtWidth = readme->width();
  // The note counts as its held row alone: an answer's sentence, or "Reopened" before it
  // at a start, wraps to more lines than the note said when the layout was kept, and a
  // least height raised by them would push the panels beside it off the heights they were
  // left at. Its further lines scroll with the rest.
  // The least height is measured with one line in it, whatever the note says now.
  const QString note = saidLabel->text();
  saidLabel->setText(QStringLiteral("-"));
  const int least = content->sizeHint().height();
  // With the question counted, the note is held at the two lines an answer's sentence
  // takes, whatever it says now: a layout left with the answer said comes back at the same
  // height when the dock says it reopened.
  saidLabel->setText(QStringLiteral("-\n-"));
  const int over = content->sizeHint().height();
  saidLabel->setText(note);
  // The README asks for none of the height (its policy ignores it), so the question read
  // whole is what stands over it and the question's own lines. The README is never shorter
  // than its question: where the dock is shorter than that, the dock scrolls to the rest
  // of it rather than the README cutting it off.
  const int question = QuestionHeight();
  readme->setMinimumHeight(std::max(kSampleReadmeLeast, question));
  const QScreen* on = screen();
  const int room = on ? on->availableGeometry().height() : 0;
  int wanted = room >= kSampleDockRoomyScreen ? std::min(over + question, room / 3) : std::min(least, kSampleDockMostHeight);
  // A least height is a floor under the whole column, and the column's floors together are
  // the window's: where the panels beside the dock already fill the window's height, a
  // taller floor made the window itself taller, its foot off the screen, until a restart.
  // The dock rises no further than the room the window has over its own least height; the
  // rest of the question scrolls with the dock.
  // Where the window is short of its least already, the dock gives back down to its floor.
  if (const auto* host = qobject_cast<const QMainWindow*>(parentWidget()); host && host->isVisible() && !isFloating()) {
    const int spare = host->height() - host->minimumSizeHint().height();
    const int room = scroll->minimumHeight() + spare;
    wanted = std::min(wanted, std::max(room, std::min({wanted, scroll->minimumHeight(), kSampleDockFloor})));
  }
  scroll->setMinimumHeight(wanted);
}

QString SampleDock::WhatItSays() const { return saidLines.join(QLatin1Char('\n')); }

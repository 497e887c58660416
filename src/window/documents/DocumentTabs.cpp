#include "window/documents/DocumentTabs.h"

#include "common/HandId.h"
#include "common/ModelHand.h"
#include "common/PictureCache.h"
#include "common/DisplayNames.h"

#include <QColor>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kDocumentTabsHomeKind = QStringLiteral("the page this window opened on");

}  // namespace

DocumentTabs::DocumentTabs(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DocumentTabs"));
  setFixedHeight(26);
  setAutoFillBackground(true);
  setStyleSheet(StyleSheet());
  layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  settling = new QTimer(this);
  settling->setSingleShot(true);
  settling->setInterval(kSettleMs);

  Tab home;
  home.slug = QStringLiteral("home");
  home.title = QStringLiteral("Home");
  home.kind = kDocumentTabsHomeKind;
  home.button = new QToolButton(this);
  home.button->setCheckable(true);
  home.button->setChecked(true);
  home.button->setText(QStringLiteral("Home"));
  home.button->setToolTip(kDocumentTabsHomeKind);
  HandId(home.button, QStringLiteral("documents.home"));
  QToolButton* homeButton = home.button;
  connect(homeButton, &QToolButton::clicked, this, [this, homeButton] { Pressed(homeButton, false); });
  layout->addWidget(home.button);
  layout->addStretch(1);
  tabs.append(home);
}

QString DocumentTabs::StyleSheet() {
  const QString rules =
      QStringLiteral(
          "#DocumentTabs { background: %1; border-top: 1px solid %2; }"
          "#DocumentTabs QToolButton { background: transparent; border: 0; border-top: 2px solid transparent; "
          "border-radius: 0; padding: 1px 10px; margin: 0; font-size: 11px; color: %3; }"
          "#DocumentTabs QToolButton:hover { color: %4; background: %5; }"
          "#DocumentTabs QToolButton:checked { color: %4; background: %6; border-top: 2px solid %7; }"
          "#DocumentTabs QToolButton[role=\"close\"] { padding: 1px 4px; color: %8; }"
          "#DocumentTabs QToolButton[role=\"close\"]:hover { color: %4; }");
  return rules.arg(QColor(47, 47, 47).name(), QColor(56, 56, 56).name(), QColor(192, 192, 192).name(),
                   QColor(255, 255, 255).name(), QColor(87, 87, 87).name(), QColor(21, 21, 21).name(),
                   QColor(0, 112, 224).name(), QColor(138, 143, 152).name());
}

// A tab names the part as the person spelled it ("hangbox", "tetra-ascii"), or as the
// project's names file gives it: the file name is theirs, and a tab that reads otherwise
// names a part they cannot find.
QString DocumentTabs::ShownText(const QString& title, const QString& kind) {
  // A scan is most often the part's own STL, so its name alone is the part tab's name
  // again: the word tells the two apart. A second scan of that file name was kept apart
  // by the kind, and counts on from the first.
  // A file already named a scan ("scan.stl", "dome-scan.obj") says so itself: the word
  // again would read "scan scan".
  if (kind == QLatin1String("scan")) {
    static const QRegularExpression keptApart(QStringLiteral("^(.+) scan(?: (\\d+))?$"));
    static const QRegularExpression namedAScan(QStringLiteral("(?:^|[\\s_-])scan$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const auto scanned = [](const QString& own) {
      return namedAScan.match(own).hasMatch() ? own : QStringLiteral("%1 scan").arg(own);
    };
    const QRegularExpressionMatch apart = keptApart.match(title);
    if (!apart.hasMatch()) return scanned(DisplayNames::Own(title));
    const int after = apart.captured(2).isEmpty() ? 1 : apart.captured(2).toInt();
    return QStringLiteral("%1 %2").arg(scanned(DisplayNames::Own(apart.captured(1))), QString::number(after + 1));
  }
  // A result opened from its record is most often the part's own, whose tab stands
  // beside it: the study word tells the two apart.
  for (const QLatin1String study : {QLatin1String(" stress"), QLatin1String(" heat")}) {
    if (title.endsWith(study)) return DisplayNames::Own(title.chopped(study.size())) + study;
  }
  const QLatin1String editable(" (editable)");
  if (title.endsWith(editable)) return DisplayNames::Own(title.chopped(editable.size())) + editable;
  if (title == QLatin1String("Home")) return title;
  return DisplayNames::Own(title);
}

bool DocumentTabs::Settling() const { return settling->isActive(); }

void DocumentTabs::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The strip stands still in its column while the column itself moves: the widgets
  // above it up to the window say when it has.
  for (QWidget* above = parentWidget(); above && above != window(); above = above->parentWidget()) {
    if (watched.contains(above)) continue;
    above->installEventFilter(this);
    watched.append(above);
  }
  NoteWhereItStands();
}

void DocumentTabs::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  NoteWhereItStands();
}

void DocumentTabs::NoteWhereItStands() {
  if (!isVisible()) return;
  const QPoint place = mapTo(window(), QPoint());
  if (placed && place == placeInWindow) return;
  // Its first place is where the person first sees it, not a move under their pointer.
  if (placed) settling->start();
  placed = true;
  placeInWindow = place;
}

bool DocumentTabs::eventFilter(QObject* object, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Move || type == QEvent::Resize) {
    if (object != this && watched.contains(qobject_cast<QWidget*>(object))) NoteWhereItStands();
    return QWidget::eventFilter(object, event);
  }
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && settling->isActive() &&
      qobject_cast<QToolButton*>(object) && object->property("role").toString() == QLatin1String("close"))
    return true;
  return QWidget::eventFilter(object, event);
}

int DocumentTabs::Add(const QString& title, const QString& kind) {
  Tab tab;
  tab.slug = FreshSlug(title);
  tab.title = title;
  tab.kind = kind;

  auto* holder = new QWidget(this);
  DropPicturesWhenGone(holder);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  tab.button = new QToolButton(holder);
  tab.button->setCheckable(true);
  tab.button->setText(ShownText(title, kind));
  tab.button->setToolTip(kind);
  HandId(tab.button, QStringLiteral("documents.%1").arg(tab.slug));
  QToolButton* button = tab.button;
  // The index is found again at each press: removing a tab before it moves it down.
  connect(button, &QToolButton::clicked, this, [this, button] { Pressed(button, false); });

  tab.closeButton = new QToolButton(holder);
  tab.closeButton->setProperty("role", QStringLiteral("close"));
  tab.closeButton->setText(QStringLiteral("x"));
  tab.closeButton->setToolTip(QStringLiteral("Close %1").arg(ShownText(title, kind)));
  HandId(tab.closeButton, QStringLiteral("documents.%1.close").arg(tab.slug));
  QToolButton* close = tab.closeButton;
  close->installEventFilter(this);
  connect(close, &QToolButton::clicked, this, [this, close] { Pressed(close, true); });

  row->addWidget(tab.button);
  row->addWidget(tab.closeButton);
  // Before the trailing stretch, so that the tabs sit at the left.
  layout->insertWidget(layout->count() - 1, holder);
  // Shown now rather than on the next turn of the event loop, as the layout would show
  // it: the row is laid out with the rest of what the new document changed, not once
  // more after the window has drawn.
  holder->show();

  tabs.append(tab);
  const int index = int(tabs.size()) - 1;
  SetCurrent(index);
  return index;
}

void DocumentTabs::Remove(int tab) {
  if (tab < 1 || !InRange(tab)) return;
  const Tab gone = tabs.takeAt(tab);
  // The model's hand must not find buttons that only wait to be deleted.
  HandId(gone.button, QString());
  HandId(gone.closeButton, QString());
  QWidget* holder = gone.button->parentWidget();
  holder->hide();
  layout->removeWidget(holder);
  holder->setParent(nullptr);
  holder->deleteLater();
  if (tab == current)
    current = 0;
  else if (tab < current)
    --current;
  PaintAll();
}

void DocumentTabs::SetCurrent(int tab) {
  if (!InRange(tab)) return;
  current = tab;
  PaintAll();
}

void DocumentTabs::SetUnsaved(int tab, bool unsaved) {
  if (tab < 1 || !InRange(tab) || tabs[tab].unsaved == unsaved) return;
  tabs[tab].unsaved = unsaved;
  Paint(tab);
}

void DocumentTabs::SetTitle(int tab, const QString& title) {
  if (tab < 1 || !InRange(tab)) return;
  tabs[tab].title = title;
  tabs[tab].closeButton->setToolTip(QStringLiteral("Close %1").arg(title));
  Paint(tab);
}

QString DocumentTabs::Title(int tab) const { return InRange(tab) ? tabs[tab].title : QString(); }
QString DocumentTabs::ShownTitle(int tab) const {
  return InRange(tab) ? ShownText(tabs[tab].title, tabs[tab].kind) : QString();
}

QString DocumentTabs::Kind(int tab) const { return InRange(tab) ? tabs[tab].kind : QString(); }

QString DocumentTabs::Slug(int tab) const { return InRange(tab) ? tabs[tab].slug : QString(); }

bool DocumentTabs::Unsaved(int tab) const { return tab >= 1 && InRange(tab) && tabs[tab].unsaved; }

int DocumentTabs::IndexOfSlug(const QString& slug) const {
  for (int i = 0; i < tabs.size(); ++i)
    if (tabs[i].slug == slug) return i;
  return -1;
}

QString DocumentTabs::FreshSlug(const QString& title) const {
  QString base = ModelHand::Slug(title);
  if (base.isEmpty()) base = QStringLiteral("document");
  if (IndexOfSlug(base) < 0) return base;
  for (int n = 2;; ++n) {
    const QString numbered = QStringLiteral("%1-%2").arg(base, QString::number(n));
    if (IndexOfSlug(numbered) < 0) return numbered;
  }
}

QStringList DocumentTabs::Said() const {
  QStringList lines;
  for (int i = 0; i < tabs.size(); ++i) {
    const Tab& tab = tabs[i];
    lines << QStringLiteral("%1\t%2\t%3\t%4\tdocuments.%5")
                 .arg(tab.title, tab.kind, i == current ? QStringLiteral("current") : QStringLiteral("open"),
                      tab.unsaved ? QStringLiteral("unsaved") : QStringLiteral("saved"), tab.slug);
  }
  return lines;
}

void DocumentTabs::Paint(int tab) {
  if (!InRange(tab)) return;
  const Tab& shown = tabs[tab];
  shown.button->setChecked(tab == current);
  shown.button->setText(ShownText(shown.title, shown.kind) + (shown.unsaved ? QStringLiteral("*") : QString()));
  shown.button->setToolTip(shown.unsaved ? QStringLiteral("%1, with edits in no file").arg(shown.kind) : shown.kind);
}

void DocumentTabs::PaintAll() {
  for (int i = 0; i < tabs.size(); ++i) Paint(i);
}

int DocumentTabs::IndexOfButton(const QToolButton* button, bool close) const {
  for (int i = 0; i < tabs.size(); ++i)
    if ((close ? tabs[i].closeButton : tabs[i].button) == button) return i;
  return -1;
}

void DocumentTabs::Pressed(QToolButton* button, bool close) {
  const int tab = IndexOfButton(button, close);
  if (tab < 0) return;
  QPointer<DocumentTabs> self(this);
  if (close)
    emit CloseWanted(tab);
  else
    emit Chosen(tab);
  // A press toggles the button by itself; the checked look shows the current tab only,
  // whatever the owner made of the press.
  if (self) PaintAll();
}

#pragma once

#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>
#include <utility>

class RecordDoors;

// A centre page shown and left by a pair of Show...(true/false): its index in the
// stack (-1 until added) and the page to go back to (the viewport at first).
struct CentrePage {
  int index = -1;
  int back = 1;
};

// The centre column's pages, some of which keep their place from the start but are
// filled only when first reached: a page nobody has looked at costs the start neither
// its making nor its polish. Reaching a page (showing it, or asking for it by widget())
// fills it first; Filled() and Page() only ask.
class CentreStack : public QStackedWidget {
 public:
  explicit CentreStack(QWidget* parent) : QStackedWidget(parent) {}

  // The page (in the stack or to be put there) is filled by fill on its first reach.
  void FillLater(QWidget* page, std::function<void()> fill) {
    if (!page) return;
    waiting.insert(page, std::move(fill));
    page->installEventFilter(this);
  }
  // A bare page (a column without margins) added at the end, filled on its first reach.
  int AddLater(std::function<void(QWidget* page)> fill) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int index = addWidget(page);
    FillLater(page, [fill = std::move(fill), page] { fill(page); });
    return index;
  }
  bool Filled(int index) const { return !waiting.contains(QStackedWidget::widget(index)); }
  void Fill(int index) { FillPage(QStackedWidget::widget(index)); }
  void FillPage(QWidget* page) {
    const auto found = waiting.find(page);
    if (found == waiting.end()) return;
    const std::function<void()> fill = std::move(found.value());
    waiting.erase(found);
    page->removeEventFilter(this);
    if (fill) fill();
    if (!page->isVisible()) return;
    // A page filled as it comes to the front shows what it now holds at once, laid out,
    // not on a later turn with a frame of it unplaced.
    QLayout* held = page->layout();
    if (!held) return;
    for (int i = 0; i < held->count(); ++i)
      if (QWidget* child = held->itemAt(i)->widget(); child && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
        child->show();
    held->activate();
  }
  // In the stack's order, then any page not in it yet.
  void FillAll() {
    for (int i = 0; i < count() && !waiting.isEmpty(); ++i) Fill(i);
    while (!waiting.isEmpty()) FillPage(waiting.constBegin().key());
  }

  QWidget* widget(int index) {
    Fill(index);
    return QStackedWidget::widget(index);
  }
  // The page as it stands, never filled here.
  QWidget* Page(int index) const { return QStackedWidget::widget(index); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::ShowToParent)
      if (auto* page = qobject_cast<QWidget*>(watched)) FillPage(page);
    return QStackedWidget::eventFilter(watched, event);
  }

 private:
  QHash<QWidget*, std::function<void()>> waiting;
};

// The record pages' doors. Reading the list fills every record page still waiting, so
// that all their doors are in it; Made() is what has been made so far.
class RecordDoorList {
 public:
  std::function<void()> reach;

  void append(const QPointer<RecordDoors>& doors) { made.append(doors); }
  const QList<QPointer<RecordDoors>>& Made() const { return made; }
  // The record opened last and the editor's refusal, for doors made after them.
  QString record;

  qsizetype size() const { return All().size(); }
  const QPointer<RecordDoors>& operator[](qsizetype i) const { return All()[i]; }
  auto begin() const { return All().begin(); }
  auto end() const { return All().end(); }

 private:
  const QList<QPointer<RecordDoors>>& All() const {
    if (reach) reach();
    return made;
  }
  QList<QPointer<RecordDoors>> made;
};

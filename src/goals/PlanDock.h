#pragma once

// The dock that holds the plan page. Folded it is a narrow painted strip along the
// window's right edge that says how far the plan has come; pressing the strip unfolds
// it to show the page. Folded with no plan, the dock hides itself and comes back by
// itself once a plan is there.

#include "common/LazyPanel.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QString>

#include <functional>
#include <vector>

class GoalPage;

class PlanDock : public QDockWidget {
  Q_OBJECT

 public:
  // The painted strip, used as the dock's title bar.
  class Strip : public QAbstractButton {
   public:
    explicit Strip(QWidget* parent);
    QString text;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

   protected:
    void paintEvent(QPaintEvent* event) override;
  };

  explicit PlanDock(QWidget* parent);

  void SetCollapsed(bool collapsed);
  // Hides the dock while it is folded with no plan; shows it again once a plan comes,
  // but only when it was this that hid it.
  void NoteEmpty();
  QString StripSays() const;
  // Runs wire on the plan page now when it is made, else as soon as it is.
  void Wire(std::function<void(GoalPage*)> wire);
  bool Collapsed() const { return collapsed; }

  static QString WhyNoPlan();
  static QString WhyApproveIsThePersons();

  static constexpr int kFoldedWidth = 28;
  static constexpr int kOpenWidth = 316;

  Strip* strip = nullptr;
  QWidget* body = nullptr;
  // Made when first reached, when the dock unfolds, or once the window has drawn: a
  // new window has no plan, and its folded dock is out of sight.
  LazyPanel<GoalPage> page;

 private:
  void MakePage();
  QString StripWord() const;
  bool collapsed = true;
  std::vector<std::function<void(GoalPage*)>> waiting;
};

#pragma once

// The dock that holds the plan page. Folded it is a narrow painted strip along the
// window's right edge that says how far the plan has come; pressing the strip unfolds
// it to show the page. Folded with no plan, the dock hides itself and comes back by
// itself once a plan is there.

#include <QAbstractButton>
#include <QDockWidget>
#include <QString>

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
  bool Collapsed() const { return collapsed; }

  static QString WhyNoPlan();
  static QString WhyApproveIsThePersons();

  static constexpr int kFoldedWidth = 28;
  static constexpr int kOpenWidth = 316;

  Strip* strip = nullptr;
  QWidget* body = nullptr;
  GoalPage* page = nullptr;

 private:
  bool collapsed = true;
};

#pragma once

// A small dark box with one wrapped sentence, shown just under a control inside the
// control's parent, saying why that control did not act. It goes away after a while,
// or at the next mouse button or key pressed anywhere in the application, whichever
// comes first; the press that brought it up does not count. GUI thread only.

#include <QFrame>
#include <QRect>
#include <QString>

class QLabel;
class QTimer;

class Callout : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kShownMs = 8000;

  explicit Callout(QWidget* parent);

  // Shows text under anchor, a rectangle in the parent's coordinates; a null anchor
  // puts the call-out at the parent's lower left.
  void ShowUnder(const QRect& anchor, const QString& text);
  // The sentence while the call-out shows; empty while it is hidden.
  QString Said() const;
  // How long a sentence stays up; tests shorten it so as not to outwait it.
  void SetShownMs(int ms);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* label = nullptr;
  QTimer* timer = nullptr;
  bool justShown = false;
  int shownMs = kShownMs;
};

#pragma once

// A control's reason: its tooltip, and the text of the page's info line while the
// control has the keyboard focus or the pointer is over it.

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// Text for a tool tip that shows text as it is: unchanged unless Qt would take it for
// markup, in which case it is escaped so that engine or person text never renders.
QString PlainTip(const QString& text);

// The text a page's info line shows again when a control's reason leaves it: its "idle"
// property, or, when the line shows that text cut to its width, the cut form, kept in
// kIdleShown beside the idle text it was cut from (kIdleShownOf).
inline constexpr const char* kIdleShown = "idleShown";
inline constexpr const char* kIdleShownOf = "idleShownOf";
QString IdleShown(const QLabel& label);

class Explain : public QObject {
 public:
  // Safe to call again: a control keeps one Explain, and later calls only change
  // its reason and tooltip (the info line stays the one given first).
  static void For(QWidget* control, QLabel* info, const QString& reason);

  ~Explain() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  QPointer<QLabel> label;
  QString reason;
  // True while the pointer or the focus is on the control, so that its reason is the
  // text of the info line: a new reason then takes the old one's place at once.
  bool showing = false;

 private:
  explicit Explain(QWidget* control);
};

// Lets a plain container (a row holding a label and a field) take the tab focus,
// with a visible border, so that its reason can be reached from the keyboard.
void TakesTabFocusForItsReason(QWidget* control);

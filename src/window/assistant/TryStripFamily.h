#pragma once

// The Try strip above the centre pages: a first-time person is walked through one
// finished example, its set-up followed on the strip until the assistant is asked.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;
class TryStripContext;
struct TryStrip;

class TryStripFamily : public QObject {
  Q_OBJECT

 public:
  explicit TryStripFamily(TryStripContext& window);
  ~TryStripFamily() override;

  // The strip built hidden into the layout, its timer made stopped, its signals wired.
  void BuildTryStrip(QVBoxLayout* layout);
  // Opens the Try sample and arms the set-up; nothing when the sample cannot be opened.
  void TryHeatSink();
  // One tick of the set-up: waits for the build, starts the solve, opens its answer.
  void SetUpTryStudy();
  // The line, the Ask Assist button and the strip's visibility brought up to date.
  void NoteTryStrip();
  void DismissTry();
  void AskAssistFromTry();
  bool TryStripShowing() const;
  // The strip as tab-separated lines for the model's hand; empty without a strip.
  QStringList TryStripSaid() const;
  // The strip's state from what the assistant knows of its providers.
  TryStrip TryStripNow() const;
  // A project other than the Try sample's copy was loaded: the Try is over.
  void CheckTryProject();

  QPointer<QWidget> tryStrip;
  QLabel* tryLine = nullptr;
  QPushButton* tryAsk = nullptr;
  QPushButton* tryDismiss = nullptr;
  QTimer* tryTimer = nullptr;
  bool tryArmed = false;
  bool tryDismissed = false;
  bool trySolveStarted = false;
  qint64 tryStartedMs = 0;
  QString tryNote;

 private:
  TryStripContext& window;
};

#pragma once
// The panel of the Render dock: one subject (a STEP or STL part, or a .cadasm.json
// assembly record), a form that composes a render request for it, the facts the panel
// knows about lens, cards, server and Blender, the Render and Stop buttons, and a
// footer with the outcome, the clock and the engine's lines of the last render.

#include "engine/Engine.h"
#include "records/RenderRecord.h"
#include "render/RenderSpec.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class BlenderState;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class RenderPanel : public QWidget {
  Q_OBJECT

 public:
  explicit RenderPanel(QWidget* parent);
  ~RenderPanel() override;

  // The viewport's camera now; the main window sets it.
  std::function<RenderViewNow()> viewNow;
  RenderShown shown;
  QJsonObject specWritten;
  QStringList lastArgv;
  Engine::Running running;
  int lastOutcome = 0;
  // The "Give up after" seconds the running or last render started with.
  int runLimitSeconds = 0;
  // Milliseconds per second of "Give up after": the designed 1000; a test that must see
  // the window give up shortens it rather than outwait the box's 10 s at least.
  int giveUpMsPerSecond = 1000;
  QStringList progressLines;
  QElapsedTimer clock;
  QTimer ticker;
  QMap<QString, QString> familyOfCard;
  bool cardsAsked = false;
  bool familiesRead = false;
  QString familiesUnreadWhy;
  QMap<QString, QString> cardOfPart;
  QString cardsNote;
  // What the engine said about Blender and the render server: the window's one view
  // once the panel follows it (Follow), and until then a view that has asked nothing,
  // so that a panel never shown never makes the engine start a child. askBlender asks
  // again; the main window sets it.
  BlenderState* blender = nullptr;
  std::function<void()> askBlender;
  // Reads state from now on and redraws on each of its changes; a test may hand its own.
  void Follow(BlenderState* state);
  // Asks the first time only: the dock shown or the panel raised.
  void AskBlenderOnce();
  bool blenderAsked = false;

  // The model's hand and the window's render commands.
  bool FocusControl(const QString& name, QString& reason);
  bool SetControl(const QString& name, const QString& value, QString& reason);
  QString WhatItSays() const;

  // Subject and request.
  bool Choose(const QString& path, QString& why);
  void FollowFront(const QString& path);
  bool ComposeAsk(RenderAsk& ask, QString& why) const;
  bool CanRender(QString& why, QString& title) const;
  bool OnServer() const;

  // Run and outcome.
  bool StartRender(QString& why);
  // A render is under way from its press: while Blender is still being looked for
  // ("renderOnAnswer" set by the window) as much as while it runs.
  bool Stoppable() const;
  void Stop();
  // The last Stop came while the run was still waiting for its turn to start.
  bool stoppedBeforeStart = false;
  void Settle(int outcome, const QString& text);

  // Notes and cards.
  void Note();
  void CheckAgain();
  void ReadCardsOfSubject();
  void AskCards();
  // The engine's Blender facts changed: re-aims Run on until the first settle, then notes.
  void BlenderChanged();

  // Why nothing else starts or is chosen while a render runs.
  static const QString kRenderOneAtATime;
  // The Choose File... row's reason while no render runs.
  static const QString kRenderChooseReason;
  // A render stopped before Blender was reached: while it was looked for, or while the
  // run waited for its turn to start.
  static const QString kRenderStoppedBeforeStart;

  // "assembly", "STEP", "STL" or empty for a path.
  static QString Kind(const QString& path);
  // The line of a render that landed: its time as a person reads it, and the server it
  // ran on where it did not run here.
  static QString RenderedSaid(const RenderFacts& facts);

  // Widgets the notes and the run write.
  QLabel* info = nullptr;
  QLabel* subjectFact = nullptr;
  QLabel* lensFact = nullptr;
  QLabel* cardFact = nullptr;
  QLabel* serverFact = nullptr;
  QLabel* blenderFact = nullptr;
  QLabel* cannotLine = nullptr;
  QLabel* outcomeLine = nullptr;
  QLabel* clockLine = nullptr;
  QLabel* progressLine = nullptr;
  QPushButton* chooseButton = nullptr;
  QPushButton* renderButton = nullptr;
  QPushButton* refreshButton = nullptr;
  QPushButton* stopButton = nullptr;
  QPushButton* runHereButton = nullptr;
  QComboBox* whereBox = nullptr;
  QComboBox* viewBox = nullptr;
  QComboBox* lookBox = nullptr;
  QComboBox* worldBox = nullptr;
  QComboBox* groundBox = nullptr;
  QSpinBox* sunHeightBox = nullptr;
  QSpinBox* sunBearingBox = nullptr;
  QComboBox* lightsBox = nullptr;
  QComboBox* backgroundBox = nullptr;
  QSpinBox* widthBox = nullptr;
  QSpinBox* heightBox = nullptr;
  QSpinBox* samplesBox = nullptr;
  QComboBox* deviceBox = nullptr;
  QCheckBox* denoiseBox = nullptr;
  QLineEdit* nameBox = nullptr;
  QCheckBox* overwriteBox = nullptr;
  QSpinBox* giveUpBox = nullptr;
  // A test picks the file here in place of the file dialog; empty is a cancel.
  std::function<QString()> askFile;

 signals:
  void Changed();
  void Settled();
  // Stopped while it waited for Blender: nothing was started, so nothing settles.
  void StoppedBeforeItStarted();

 private:
  void Build();
  void Ended(int outcome, const QJsonObject& reply, const QString& text, const QString& recordPath);
  // The render of the subject an earlier session left beside it, taken into shown and
  // said on the outcome line; the line a subject without one had before, put back.
  void TakeEarlierRender();
  bool runHereBusy = false;
  bool earlierOnLine = false;
  QString lineBeforeEarlier;
};

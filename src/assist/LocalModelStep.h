#pragma once

// The panel through which people set up a local language model from the page it stands
// on: the computer, Ollama, the model size that fits, a running download and how it
// ended, with Set Up, Stop, Install Ollama and Check Again. It shows what the one local
// model setup knows and draws itself again from scratch on every change of it, as a
// column of facts (first run), a strip (assist page) or one card per size (models page).

#include "assistrecords/LocalModelRecord.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class LocalModelSetup;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class LocalModelStep : public QWidget {
  Q_OBJECT

 public:
  enum class Shape { Facts = 0, Strip = 1, Cards = 2 };

  // info: the page's info label, not owned, may be null; refusals of Set Up and Stop
  // are written into it.
  LocalModelStep(LocalModelSetup* setup, Shape shape, const QString& prefix, QLabel* info, QWidget* parent);
  ~LocalModelStep() override;

  void Redraw();
  // Set Up of one size; an empty tier has nothing to set up.
  void Press(const QString& tier);
  void DrawStep(const LocalModelRecord::View& view);
  void DrawCards();
  // Shows, names and greys the buttons as the view says; null buttons are skipped.
  void Buttons(QPushButton* setUp, QPushButton* checkAgain, QPushButton* stop, const LocalModelRecord::View& view);

  QPointer<LocalModelSetup> setup;
  Shape shape;
  QString prefix;
  QLabel* info = nullptr;
  // The lines by which the panel describes itself to the model's hand, rebuilt at each
  // redraw; the owning page appends them to its own.
  QStringList said;
  QLabel* machineValue = nullptr;
  QLabel* freeDiskValue = nullptr;
  QLabel* ollamaValue = nullptr;
  QLabel* modelSizeValue = nullptr;
  QLabel* saysLabel = nullptr;
  QLabel* noteLabel = nullptr;
  QProgressBar* progressBar = nullptr;
  QLabel* progressLabel = nullptr;
  QPushButton* setUpButton = nullptr;
  QPushButton* stopButton = nullptr;
  QPushButton* checkAgainButton = nullptr;
  QPushButton* installOllamaButton = nullptr;
  QString sizeToSetUp;
  QVBoxLayout* cardsLayout = nullptr;

 private:
  // The pieces the panel and its cards share.
  static QLabel* Wrapped(QWidget* parent, const QColor& ink);
  static QProgressBar* Bar(QWidget* parent);
  // Colours a label that stays from one redraw to the next; a shown label styled again
  // with the sheet it has would be polished again for nothing.
  static void Ink(QLabel* label, const QColor& ink);
  // Lets the button act, or greys it with the reason in the window's words as its
  // tooltip and as the reason the model's hand gives.
  static void Note(QPushButton* button, bool able, const QString& why);
  // "local\t<text>\table", or "greyed" and the reason.
  static QString ButtonLine(const QPushButton* button);
  void Stop();
};

#pragma once

// Every sentence the window said, in order: the info line's tooltip changes with each
// one it shows, and a later sentence may build on an earlier one.

#include "commands/Feedback.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>

class InfoLineTrail : public QObject {
 public:
  explicit InfoLineTrail(MainWindow* window) : window(window) { window->voice().infoLine->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTipChange && (said.isEmpty() || said.last() != window->lastMessage))
      said << window->lastMessage;
    return false;
  }
  MainWindow* window;
  QStringList said;
};

// What Messages holds, each note's whole sentence.
inline QStringList MessagesOf(MainWindow& window) {
  QStringList said;
  for (const Feedback::Entry& entry : Feedback::For(&window)->entries) said << entry.detail;
  return said;
}

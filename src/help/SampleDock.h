#pragma once

// The dock beside the viewport while a sample project is open: its title, the folder
// it works in, one row per next step, the window's last word on it and its README.
// It decides nothing: a pressed row leaves as its id on Pressed.

#include <QDockWidget>
#include <QList>
#include <QString>
#include <QStringList>

#include "help/FirstRunRows.h"
#include "common/Samples.h"

class QEvent;
class QLabel;
class QScrollArea;
class QTextBrowser;
class QVBoxLayout;
class QWidget;

class SampleDock : public QDockWidget {
  Q_OBJECT

 public:
  // When its rows and texts are made: with the dock, or only when it first shows or is
  // given a sample (a window's hidden dock costs nothing at its start).
  enum class Body { Now, WhenReached };

  explicit SampleDock(QWidget* parent = nullptr, Body when = Body::Now);
  ~SampleDock() override;

  // Makes the dock's body, if it is not made yet.
  void MakeBody();
  void setVisible(bool visible) override;

  void Show(const Sample& sample, const QString& copyDir, const QList<FirstRunRow>& rows, const QString& said,
            bool warned);
  // What the dock shows, one line each, for the model's hand.
  QString WhatItSays() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void Pressed(const QString& id);

 private:
  void RemoveRows();
  // The height the README's question takes, whole, at the width the README stands at.
  int QuestionHeight() const;
  // The README held at least as tall as its question, and the dock's least height from it.
  void KeepLeastHeight();

  QScrollArea* scroll = nullptr;
  QWidget* content = nullptr;
  QLabel* title = nullptr;
  QLabel* where = nullptr;
  QVBoxLayout* rowsLayout = nullptr;
  QLabel* saidLabel = nullptr;
  QTextBrowser* readme = nullptr;
  QLabel* info = nullptr;
  QStringList saidLines;
  int leastAtWidth = -1;
};

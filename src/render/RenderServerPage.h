#pragma once

// The render server section's page: the four engine settings that say where and how the
// engine's render verb runs, what the engine holds for each, saving the changed ones one
// key at a time, what the doctor found of Blender here, and a test render on the saved
// server. The engine's configuration is the only store: the page keeps no copy, reads it
// through the shared BlenderState and compares its boxes with what that state holds.

#include "engine/Engine.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTemporaryDir;
class BlenderState;

class RenderServerPage : public QWidget {
 public:
  explicit RenderServerPage(QWidget* parent);
  ~RenderServerPage() override;

  void Build();
  void Fill();
  QStringList Changes() const;
  bool Edited() const;
  bool Settled() const;
  void Note();
  bool PressSave(QString& reason);
  void SaveNext();
  bool PressTest(QString& reason);
  bool SetControl(const QString& name, const QString& value, QString& reason);
  QString WhatItSays() const;

  // How long one "config set" and the test render may take; a test may shorten them.
  int saveTimeoutMs = 30000;
  int testTimeoutMs = 300000;

 private:
  void Follow();
  QString SaveNote() const;
  QString TestNote() const;
  void SettleTest(int outcome, const QJsonObject& reply, const QString& message);

  BlenderState* state = nullptr;

  QStringList saveQueue;
  QStringList saveAnswers;
  bool saving = false;
  bool refillPending = true;
  bool testing = false;
  QString testAnswer;
  QString farVersion;
  QString sameSentence;
  QStringList testLog;
  Engine::Running runningTest;
  std::unique_ptr<QTemporaryDir> scratch;
  bool ending = false;

  QLabel* info = nullptr;
  QLabel* hostNow = nullptr;
  QLabel* blenderNow = nullptr;
  QLabel* deviceNow = nullptr;
  QLabel* gpuNow = nullptr;
  QLineEdit* hostBox = nullptr;
  QLineEdit* blenderBox = nullptr;
  QComboBox* deviceBox = nullptr;
  QLineEdit* gpuBox = nullptr;
  QPushButton* saveButton = nullptr;
  QWidget* saveRow = nullptr;
  QLabel* saveNote = nullptr;
  QLabel* savedFact = nullptr;
  QPushButton* testButton = nullptr;
  QWidget* testRow = nullptr;
  QLabel* testNote = nullptr;
  QLabel* answerFact = nullptr;
  QLabel* thereFact = nullptr;
  QLabel* hereFact = nullptr;
  QLabel* sameFact = nullptr;
  QPushButton* refreshButton = nullptr;
};

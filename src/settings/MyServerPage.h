#pragma once

// The Network page of the Preferences window: one machine of the user's own, reached over
// ssh, that meshes, solves, simulates and renders, and which kinds of work go there. The
// engine's configuration is the only store: the page reads its six keys and the doctor
// report, shows them in a form and saves the edits back one key at a time. From here the
// engine also sets the server up, and a staged test tries every tool on it.

#include "engine/Engine.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTemporaryDir;

class MyServerPage : public QWidget {
  Q_OBJECT

 public:
  // One configuration value as the engine answered it.
  struct Held {
    bool set = false;
    QString value;
  };
  // What the last staged test made of one tool.
  struct Verdict {
    QString state;
    QString shown;
    QString said;
    QString fix;
  };

  explicit MyServerPage(QWidget* parent);
  ~MyServerPage() override;

  void Build();
  void Ask();
  void Landed();
  void Fill();
  QStringList Changes() const;
  QString Address() const;
  bool Settled() const;
  void Note();
  bool PressSave(QString& reason);
  void SaveNext();
  QString WhatItSays() const;
  bool SetControl(const QString& handId, const QString& value, QString& reason);

  bool PressSetup(QString& reason);
  bool PressTest(QString& reason);
  void TestStep();
  void TestDone(const QString& text);
  static Verdict Classify(const QString& tool, bool passed, const QMap<QString, QString>& versionsThere,
                          const QString& said, const QString& here);

  QMap<QString, Held> held;
  QMap<QString, QString> here;
  QString noAnswer;
  int pending = 0;
  bool refillWhenRead = true;
  QStringList queue;
  QStringList saved;
  bool saving = false;
  bool testing = false;
  bool settingUp = false;
  int stage = 0;
  QString testAddress;
  std::unique_ptr<QTemporaryDir> scratch;
  QMap<QString, Verdict> verdicts;
  QStringList setupLines;
  Engine::Running setupRun;
  QMap<QString, QLabel*> toolLabels;
  QMap<QString, QLabel*> toolNotes;

 private:
  void Judge(const QString& tool, const EngineReply& reply, const QJsonObject& answer,
             const QMap<QString, QString>& versionsThere, bool passed);
  QString SaveReason() const;
  QString TestReason() const;
  QString SetupReason() const;
  bool WriteTestFiles() const;

  // The hosts a switch was last filled with stay the engine's until the switch or the
  // address is edited.
  bool computeEdited = false;
  bool renderEdited = false;
  // Whether the staged test's first stage built the cube that the render needs.
  bool cubeBuilt = false;

  QLabel* status = nullptr;
  QLineEdit* address = nullptr;
  QComboBox* stress = nullptr;
  QComboBox* simulation = nullptr;
  QComboBox* render = nullptr;
  QMap<QString, QLineEdit*> paths;  // by configuration key
  QPushButton* saveButton = nullptr;
  QLabel* saveReason = nullptr;
  QLabel* savedNote = nullptr;
  QPushButton* testButton = nullptr;
  QLabel* testReason = nullptr;
  QPushButton* setupButton = nullptr;
  QLabel* setupReason = nullptr;
  QLabel* setupNote = nullptr;
};

#pragma once

// The window's one view of what the engine says about Blender on this machine and of
// its four render settings. Every Blender-backed page reads these members; none of
// them asks the engine about Blender itself. Nothing is kept on disk.

#include <QObject>
#include <QString>

struct EngineReply;

class BlenderState : public QObject {
  Q_OBJECT

 public:
  // One engine setting as the engine answered it.
  struct Setting {
    bool set = false;
    QString value;
    QString source;
  };

  explicit BlenderState(QObject* parent);
  ~BlenderState() override;

  // The one state, made on first use as a child of the application; making it asks.
  static BlenderState* The();

  void Ask();
  QString MissingHere() const;
  bool ServerNamed() const;
  void Landed();

  bool blenderRow = false;
  QString doctorProblem;
  bool found = false;
  QString path;
  QString version;
  QString check;
  QString fix;
  Setting host;
  Setting blender;
  Setting device;
  Setting gpu;
  QString configProblem;
  int pending = 0;

  // How long one question may take; a test may shorten it.
  int askTimeoutMs = 120000;

 signals:
  void Changed();

 private:
  void TakeDoctor(const EngineReply& reply);
  void TakeSetting(Setting BlenderState::* member, const EngineReply& reply);

  // The number of the latest Ask: an answer of an earlier one still counts as landed,
  // but what it says is dropped, so that a late answer never overwrites a newer one.
  int asked = 0;
};

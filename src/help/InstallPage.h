#pragma once

// The Installation window: one read-only page of what the engine says about this
// installation and this machine (its self check, its doctor, the settings in force and
// the vault at rest, each asked once when the window opens), and the two acts that take
// something out of it: a support bundle written into a file and a copy of the person's
// data into a folder. Every run belongs to the window: closing it kills what still runs.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "engine/InstallRecord.h"

class QLabel;
class QVBoxLayout;
struct EngineReply;

class InstallPage : public QWidget {
  Q_OBJECT

 public:
  // The numbers of SheetRows::ReadState, to which a state is handed unchanged.
  enum class State : qint32 { Asking = 0, Read = 1, Refused = 2, Unreadable = 3 };
  enum class Section { SelfCheck, Doctor, Config, Bundle, Takeout, Vault };

  // How long each verb may run. The defaults are the designed lengths; tests shorten
  // them (for the windows opened after the call) so that they need not outwait them.
  struct Waits {
    int selfCheckMs = 180000;
    int doctorMs = 120000;
    int configMs = 120000;
    int vaultMs = 120000;
    int bundleMs = 30000;
    int takeoutMs = 180000;
  };
  static void SetWaits(const Waits& waits);
  static Waits CurrentWaits();

  // The dialogs the two acts ask through, the platform's by default; a test puts its
  // own answers here. An empty text is a cancelled dialog.
  struct Ask {
    std::function<QString(QWidget* over, const QString& caption, const QString& start, const QString& filter)> save;
    std::function<QString(QWidget* over, const QString& caption, const QString& start)> folder;
  };
  Ask ask;

  explicit InstallPage(QWidget* parent);
  ~InstallPage() override;

  State Where(Section section) const;
  bool Settled() const;
  QString InfoLine() const;
  QString WhatItSays() const;
  bool FocusControl(const QString& name, QString& why);

  void PressWriteBundle();
  void PressCopyData();
  bool WriteBundle(const QString& file, QString& why);
  bool CopyData(const QString& folder, QString& why);

  // The graphics card the viewport draws with, named where the engine names none.
  void SetViewportRenderer(const QString& renderer);

  // The reply handlers; the window's own runs end here too.
  void TookSelfCheck(const EngineReply& reply);
  void TookDoctor(const EngineReply& reply);
  void TookConfig(const EngineReply& reply);
  void TookVault(const EngineReply& reply);
  void TookBundle(const EngineReply& reply);
  void TookTakeout(const EngineReply& reply);

  static const QString WHY_SELF_EXIT;
  static const QString WHY_DOCTOR_EXIT;
  static const QString WHY_SEVERITY;
  static const QString WHY_ARCHS;
  static const QString WHY_ENGINE_PATH;

 private:
  void Clear();
  void Heading(const QString& text);
  QLabel* Row(const QString& name, const QString& value, const QColor& colour);
  QLabel* ReasonedRow(const QString& objectName, const QString& name, const QString& value, const QString& reason,
                      const QColor& colour);
  void SayNothing(const QString& objectName, State state, const QString& why);
  void NoteActs();
  void Redraw();

  void AskSelfCheck();
  void AskDoctor();
  void AskConfig();
  void AskVault();

  void DrawSelfCheck();
  void DrawDoctor();
  void DrawConfig();
  void DrawBundle();
  void DrawTakeout();

  QLabel* info = nullptr;
  QWidget* content = nullptr;
  QWidget* leftColumn = nullptr;
  QWidget* rightColumn = nullptr;
  QVBoxLayout* leftRows = nullptr;
  QVBoxLayout* rightRows = nullptr;
  QVBoxLayout* rows = nullptr;
  QString viewportRenderer;
  State selfCheckState = State::Asking;
  State doctorState = State::Asking;
  QString selfCheckWhy;
  QString doctorWhy;
  SelfCheckReport selfCheck;
  DoctorReport doctor;
  qint32 doctorExit = -1;
  State configState = State::Asking;
  State bundleState = State::Read;
  State takeoutState = State::Read;
  QString configWhy;
  QString bundleWhy;
  QString takeoutWhy;
  QList<ConfigOverride> overrides;
  State vaultState = State::Asking;
  QString vaultWhy;
  VaultAtRest vault;
  DiagnosticsBundle bundle;
  TakeoutCopy takeout;
  QWidget* writeBundle = nullptr;
  QWidget* copyData = nullptr;
  QStringList said;
};

// A new Installation window over parent, shown.
InstallPage* ShowInstallWindow(QWidget* parent);

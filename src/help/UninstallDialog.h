#pragma once

// The uninstall window: the engine's plan of what Kesk wrote on this machine, what
// removal deletes and what stays, a copy of the person's data and a stop of the daemon
// before removing, the removal itself with the stored API keys forgotten, and a result
// page that says what went and how the program itself goes. Apart from the keys, the
// window removes nothing by its own hand but an AppImage the person asks to trash.

#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
struct EngineReply;

class UninstallDialog : public QDialog {
  Q_OBJECT

 public:
  UninstallDialog(QWidget* parent, std::function<void()> removalHook);
  ~UninstallDialog() override;

  void Ask();
  static QString WhyReading();
  void ShowPlan(const QJsonObject& plan);
  void ShowRefusal(const QString& sentence);
  int RemoveCount() const;
  void NoteRemove();
  QStringList Said() const;

  void Remove();
  bool PressRemove(QString& why);
  void ShowResult(const QJsonObject& result);

  // How long each verb may run. The defaults are the designed lengths; tests shorten
  // them for the windows made after the call.
  struct Waits {
    int planMs = 120000;
    int copyMs = 120000;
    int daemonMs = 30000;
    int removeMs = 120000;
  };
  static void SetWaits(const Waits& waits);

  // How the process ends once Kesk is removed, _Exit by default: nothing is closed or
  // saved on the way out, so nothing of Kesk's is written back. A test puts its own here.
  static void SetEnd(std::function<void(int)> end);
  // The program's folder that the result page names; the application's own when empty.
  static void SetProgramFolder(const QString& folder);

  // The folder chooser of Copy My Data First, the platform's by default; an empty text
  // is a cancelled chooser.
  std::function<QString(QWidget* over, const QString& caption)> chooseFolder;

 private:
  void CopyData();
  void TookCopy(const QString& folder, const EngineReply& reply);
  void StopDaemon();
  void RemoveNow();
  void TookRemoval(const EngineReply& reply);
  void ForgetKeysAndShow(const QJsonObject& answer);
  void RefuseRemoval(const QString& text);
  void ShowProgram();
  void TrashAppImage(const QString& path);

  std::function<void()> removalHook;
  QJsonObject plan;
  bool planRead = false;
  bool resultShown = false;
  QStackedWidget* pages = nullptr;
  QLabel* status = nullptr;
  QTreeWidget* removeList = nullptr;
  QTreeWidget* keepList = nullptr;
  QLabel* total = nullptr;
  QCheckBox* models = nullptr;
  QLabel* notes = nullptr;
  QPushButton* removeButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* stopDaemonButton = nullptr;
  QPushButton* copyButton = nullptr;
  QLabel* result = nullptr;
  QTreeWidget* failedList = nullptr;
  QLabel* program = nullptr;
  QPushButton* programAct = nullptr;
  QPushButton* quitButton = nullptr;
  // Removal waits for every running copy: the removal hook would kill the copy of the
  // very data about to go. Copies may be started one after another before any answers.
  int copying = 0;
  // The question Remove asks first after a copy that left something out or whose answer
  // could not be read; empty after a whole copy, and once the person has answered it.
  QString copyDoubt;
  QPointer<QMessageBox> leftOutBox;
};

#pragma once

// The preferences window as far as the main window hands it work: the Keyboard page,
// which lists the window's commands and sets their shortcuts through the two callbacks
// the main window gives it, the AI Models page, and the opener of the AI setup. The
// callbacks are kept for the whole process, so a window made later finds them.

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class AiModelsPage;
class QLabel;
class QKeySequenceEdit;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QTreeWidget;

class PreferencesWindow : public QWidget {
  Q_OBJECT

 public:
  // One command as the main window lists it.
  struct KeyRow {
    QString id;     // the command id, by which the setter finds the command
    QString label;  // the menu label with "..." removed
    QString menu;   // the menu path above the command, parts joined by " > "
    QKeySequence keys;
  };
  using KeyRowSource = std::function<QList<KeyRow>()>;
  // Empty when the shortcut was set, else the sentence that says why not.
  using KeySetter = std::function<QString(const QString& id, const QKeySequence& keys)>;

  explicit PreferencesWindow(QWidget* parent);
  ~PreferencesWindow() override;

  // The one window of the process: made on first use with parent, then shown, raised
  // and turned to page when one is named.
  static PreferencesWindow* OpenWindow(QWidget* parent, const QString& page);
  static void SetKeyboardSource(KeyRowSource rows, KeySetter setter);
  // Sets a shortcut as the Keyboard page does, without a window.
  static QString SetShortcutForCheck(const QString& id, const QKeySequence& keys);
  static void SetSetupOpener(std::function<void()> opener);

  // The AI setup control: runs the opener when there is one, then says so.
  void AskSetup();
  // The Keyboard page's rows in view: "command\tmenu\tshortcut".
  QStringList KeyboardSaid() const;
  // The page now in front, by its id ("keyboard").
  QString PageNow() const;
  bool ShowPage(const QString& page);

 signals:
  void SetupWanted();

 private:
  QWidget* BuildKeyboard();
  QWidget* BuildAiModels();
  void TurnedTo();
  void FillKeyboard();
  void ApplyKeys(const QKeySequence& keys);

  QListWidget* pageList = nullptr;
  QStackedWidget* pageStack = nullptr;
  QTreeWidget* keyboardTree = nullptr;
  QLabel* keyboardNote = nullptr;
  QLineEdit* keyboardSearch = nullptr;
  QKeySequenceEdit* keyboardKeys = nullptr;

 public:
  // The AI Models page's body.
  QPointer<AiModelsPage> aiModels;
};

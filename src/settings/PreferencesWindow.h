#pragma once

// The preferences window: a list of eight pages beside the pages themselves, a search
// box above the list and Manage, Cancel and OK below. Every control writes its
// preference the moment it changes; the window never writes on OK. The Keyboard page
// lists the window's commands and sets their shortcuts through the two callbacks the
// main window gives it; those callbacks and the opener of the AI setup are kept for the
// whole process, so a window made later finds them.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class AiModelsPage;
struct EngineReply;
class QFormLayout;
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

  // The page ids in list order: each title in lower case.
  static QStringList PageIds();
  // The page id for a page name in any letter case, former section names included.
  static QString PageOf(const QString& name);
  // A line under a row of a form, spanning both columns; a reason line says why the
  // row above is greyed. Pages hosted from other folders use it too.
  static QLabel* UnderRow(QFormLayout* form, const QString& text, bool isReason);

  // The AI setup control: runs the opener when there is one, then says so.
  void AskSetup();
  // Asks the engine's doctor for the programs it drives and puts one row per program on
  // the Simulation page when it answers; nothing while that page has not been made.
  void AskDoctor();
  // How long an ask waits before the page says the doctor never answered; tests shorten it.
  static void SetDoctorWaitMs(int ms);
  // The Keyboard page's rows in view: "command\tmenu\tshortcut".
  QStringList KeyboardSaid() const;
  // Hides the pages that do not mention the text and marks the labels that do, then
  // shows the first page found; an empty text shows every page as built.
  void FindEverywhere(const QString& text);
  // The titles of the pages the search left in the list, in list order.
  QStringList PagesFound() const;
  // The page now in front, by its id ("keyboard"); empty when there is none.
  QString PageShown() const;
  // The page in front as plain lines, row by row, for the model's hand.
  QString PageSaid() const;
  // The first control of the window with that hand id, or its second one; null for none.
  QWidget* Control(const QString& id) const;
  // Records what every control with a hand id shows, and every command's shortcut.
  void TakeSnapshot();
  // Sets back each control and shortcut that differs from the record, through its own
  // handler, so that the preference behind it is written back.
  void RestoreSnapshot();
  // Turns to the named page; false when no page has that name.
  bool ShowPage(const QString& name);
  // Builds the named page again from the store in place of the old one.
  void Rebuild(const QString& name);
  // A new page for the id, without a parent: the caller owns it.
  QWidget* Build(const QString& pageId);
  void PressOk();
  void PressCancel();

 signals:
  void SetupWanted();

 public:
  // The AI Models page's body.
  QPointer<AiModelsPage> aiModels;
  QHash<QString, QVariant> valueSnapshot;
  QHash<QString, QKeySequence> shortcutSnapshot;
  QTreeWidget* keyboardTree = nullptr;
  QLabel* keyboardNote = nullptr;
  QListWidget* pageList = nullptr;
  QStackedWidget* pageStack = nullptr;
  QWidget* simulationPage = nullptr;
  QLabel* doctorStatus = nullptr;
  bool doctorDone = false;
  qint32 doctorAsks = 0;
  // Up while a page is rebuilt and while the Navigation section changes the style
  // itself: a navigation change then leaves the General page alone.
  bool rebuilding = false;

 protected:
  // Marks a page's gathered search entries stale when a widget joins or leaves it, or a
  // widget of it is given another row label.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the search reads of one page, gathered by one walk and kept until the page
  // changes: the labels with the look each wore before the search coloured it and
  // whether the search's colour is on it, and the row labels the page's controls carry.
  // A row's name also holds what its row says (its row label, the labels in its field and
  // the notes under it), so that a word found anywhere in a row marks the row itself.
  struct SearchLabel {
    QPointer<QLabel> label;
    QString kept;
    bool keeping = false;
    bool lit = false;
    QString rowLabel;
    QList<QPointer<QLabel>> rowSays;
  };
  struct SearchPage {
    QPointer<QWidget> area;
    QList<SearchLabel> labels;
    QStringList rowLabels;
    bool stale = true;
  };
  void GatherSearch(int index, const QString& litSheet);

  // The keyboard source's two callbacks, kept for the whole process.
  static KeyRowSource& PreferencesKeyRows();
  static KeySetter& PreferencesKeySetter();
  QWidget* BuildNavigation();
  QWidget* BuildFiles();
  QWidget* BuildUnits();
  QWidget* BuildDisplay();
  QWidget* BuildEngines();
  QWidget* BuildKeyboard();
  QWidget* BuildModels();
  QWidget* BuildLanguage();
  void DoctorAnswered(QWidget* page, qint32 ask, const EngineReply& reply);
  QWidget* NoSuchPage(const QString& title);
  void TurnedTo();
  void FillKeyboard();
  void ApplyKeys(const QKeySequence& keys);
  void RebuildAll();
  void ExportChosen();
  void ImportChosen();
  void ResetEverything();

  QLineEdit* keyboardSearch = nullptr;
  QKeySequenceEdit* keyboardKeys = nullptr;
  QList<SearchPage> searchPages;
};

#pragma once

// The Settings window: one page for every engine verb the window can run and every
// outside tool behind the verbs. Its pages come from one fixed table of sections and
// rows, written as code so that a mistyped field fails to compile and the window never
// meets a missing file. Also here: the one picker the whole process shares, which a
// row's pick button calls so that a face or edge picked in a main window's view fills
// the row's field; the window that set it last answers.

#include "engine/InstallRecord.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QDockWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;

class SettingsTree : public QWidget {
  Q_OBJECT

 public:
  // How a row's value is edited and sent.
  enum class RowKind : std::int32_t {
    Text = 0,     // the flag, then the value
    Integer = 1,  // a whole number in decimal
    Decimal = 2,  // a number written with a point
    Switch = 3,   // "true" or "false"; the flag alone
    Choice = 4,   // one of the row's choices
  };

  // Where the setting lives on the engine's side; chooses the sentence on its origin.
  enum class RowOrigin : std::int32_t {
    SeamOption = 0,      // taken by the engine code that drives the outside tool
    SpecField = 1,       // a field of the spec document the verb reads
    VerbOnlyFlag = 2,    // a flag of the verb's own command line alone
    EngineConstant = 3,  // written into the outside tool's call; never a setting
  };

  // One setting of a section. A field the table does not give is empty, zero or false;
  // every member has an initializer so that a table line names only the fields it gives.
  struct Row {
    QString key{};    // the section's id, a slash and a field name: "cad.build/out"
    QString label{};  // shown before the editor
    RowKind kind = RowKind::Text;
    RowOrigin origin = RowOrigin::SeamOption;
    QString defaultValue{};  // the value when nothing is stored; empty for none
    QStringList choices{};   // a Choice row's values, in the order shown
    // The editor's range; a maximum not above the minimum leaves the kind's own range.
    double minimum = 0;
    double maximum = 0;
    QString flag{};           // empty when never sent as a flag
    bool positional = false;  // sent bare after the main argument, when not empty
    bool alwaysSent = false;  // sent even when the value equals the default
    bool negated = false;     // a Switch whose flag is sent when the value is not "true"
    QString note{};           // why the row cannot be set, or what it really is; read-only, never sent
  };

  // One page of the window, for one verb or one tool.
  struct Section {
    QString id{};     // dotted, unique in the table: "cad.build", "about"
    QString group{};  // first level of the tree: "Project" or "Kesk"
    QString area{};   // second level: "Part", "Engines", ...
    QString title{};  // the tree's leaf and the page's title
    QString blurb{};
    QStringList verb{};      // the words after the program word; empty runs nothing
    QString tool{};          // what does the work behind the verb, as the user is told it
    QString argument{};      // the main argument's label; empty when the verb takes none
    QString example{};       // taken as the argument when none is stored; may be empty
    QString argumentFlag{};  // written just before the main argument ("--of")
    QList<Row> rows{};       // in display order
  };

  // Takes the field that waits for a pick; false with a reason when no pick can come.
  using PickerFn = std::function<bool(QLineEdit* field, QString& reason)>;

  explicit SettingsTree(QWidget* parent);

  // The one Settings window, made on the first call, shown at a section (when given)
  // with a text in its search box (when given).
  static QWidget* OpenWindow(QWidget* parent, const QString& sectionId, const QString& findText);
  // The same window at a section whose argument starts on subject, what the person has in
  // front, rather than on the one last typed there or the example; an empty subject
  // leaves the argument empty, so that nothing runs on a file the person never chose.
  static QWidget* OpenWindowOn(QWidget* parent, const QString& sectionId, const QString& subject);
  // A dock titled "Settings" holding a new window of its own.
  static QDockWidget* Dock(QWidget* parent);

  void OpenAt(const QString& id);
  // Puts subject in the page's argument box, storing nothing.
  void StartOn(const QString& subject);
  void FindOnPage(const QString& text);
  void ShowSection(const QString& id);
  const Section* Current() const;
  QString Value(const Row& row) const;
  void Keep(const QString& key, const QString& text);
  void Filter(const QString& text);
  void BuildTree();

  // The lines of a page: a row with its editor, a fact, and where a row's setting lives.
  void AddRow(QVBoxLayout* layout, const Section& section, const Row& row);
  void AddFact(QVBoxLayout* layout, const QString& label, const QString& value, bool flagged);
  static QString Provenance(const Section& section, const Row& row);
  // A row of figures in the engine's unit ("10,0,0" in mm) as the preferred system shows
  // it, and what a person typed into it back in the engine's unit: false with a sentence
  // when a part is no figure or names a unit of another kind.
  static QString FiguresShown(const QString& stored, const QString& unit);
  static bool FiguresStored(const QString& typed, const QString& before, const QString& unit, QString& stored,
                            QString& why);

  // What the engine's doctor says of an Engines page's program on this machine: the
  // page's one source for that fact, as for Preferences > Simulation. answered is false
  // while the doctor has not answered; unread holds why an answer could not be read.
  static QString ToolFact(const QString& tool, bool answered, const DoctorReport& report, const QString& unread);
  // The page's blurb: an Engines page adds the doctor's word on its program.
  QString BlurbOf(const Section& section) const;
  void AskDoctor();

  static void SetPicker(const PickerFn& picker);
  static const PickerFn& Picker();

  // The command line the page's values make, and running it.
  void Refresh();
  void RunSection();
  void ShowPrinted(const QString& text);
  // For tests: the waiting line's tick (1000 ms by default).
  void SetTickMs(int milliseconds);

  // The table, filled once when the window is made and never changed.
  QList<Section> sections;
  QString currentId;
  QTreeWidget* tree = nullptr;
  QScrollArea* scroll = nullptr;
  QWidget* page = nullptr;
  QLabel* titleLabel = nullptr;
  QLabel* blurbLabel = nullptr;
  QLineEdit* searchBox = nullptr;
  QLineEdit* subjectBox = nullptr;
  QLabel* commandLabel = nullptr;
  QToolButton* commandToggle = nullptr;
  QPushButton* runButton = nullptr;
  QLabel* answerLabel = nullptr;
  QElapsedTimer runClock;
  QTimer* runTicker = nullptr;
  QPlainTextEdit* printedBox = nullptr;
  QLabel* printedCount = nullptr;
  QLabel* subjectLabel = nullptr;
  QWidget* subjectRow = nullptr;
  QStringList commandArguments;
  QList<QWidget*> rowWidgets;
  QStringList rowTexts;
  // Why the page's command line cannot run, when one of its operands is refused.
  QString operandWhy;
  // The latest run: an answer of an earlier run, still out when Run was pressed again,
  // is dropped, so the ticker, Run and the answer follow the latest run only.
  int runTurn = 0;
  // The doctor's answer, asked once when an Engines page is first shown.
  bool doctorAsked = false;
  bool doctorAnswered = false;
  DoctorReport doctorReport;
  QString doctorUnread;

 private:
  // Appends the whole table, in order, to sections.
  void BuildSections();
  // The pages of their own.
  void AddAboutPage(QVBoxLayout* layout);
  void AddNavigationPage(QVBoxLayout* layout);
  void AddModelsPage(QVBoxLayout* layout);
  void AddRenderServerPage(QVBoxLayout* layout);
  int tickMs = 1000;
};

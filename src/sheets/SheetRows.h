#pragma once

// The row toolkit every read-only page of the window is built from: a scrolling
// column of headings and two-cell rows above an info strip, rows that explain
// themselves on that strip, cells whose context menu copies them, the row that
// stands in for an answer not there yet, and the number text of cells.
//
// A sheet calls BuildPage once, keeps what it returns and its own said lines (the
// text the model's hand reads), and wraps Heading / TwoCellRow / MarkReasoned in
// three small methods of its own. Hand ids go on the controls a person acts on and
// are set by the sheets, never here.

#include <QColor>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class QWidget;
struct FieldRecord;

namespace SheetRows {

// The page palette.
inline const QColor kPlain{0xc0, 0xc0, 0xc0};  // a value as read
inline const QColor kMuted{0x8a, 0x8f, 0x98};  // names, heads, missing or secondary values
inline const QColor kPale{0xc8, 0xc8, 0xc8};   // lists of members not drawn, counts of absences
inline const QColor kRed{0xef, 0x35, 0x35};    // unreadable or self-contradicting answers
inline const QColor kWhite{0xff, 0xff, 0xff};  // headings
inline const QColor kFocus{0x00, 0x70, 0xe0};  // the border of a focused row
inline const QColor kPage{0x1a, 0x1a, 0x1a};
inline const QColor kStrip{0x24, 0x24, 0x24};
inline const QColor kBar{0x2f, 0x2f, 0x2f};

inline const QString kEngineSentenceUnchanged = QStringLiteral("the engine's own sentence, unchanged");
inline const QString kRowCue = QStringLiteral("Point at a row, or tab onto one, for what it means");

struct Page {
  QScrollArea* scroll = nullptr;
  QWidget* body = nullptr;
  QVBoxLayout* rows = nullptr;
  QLabel* info = nullptr;
};

struct TextTop {
  QVBoxLayout* outer = nullptr;
  QWidget* bar = nullptr;
  QHBoxLayout* barLayout = nullptr;
  QLabel* title = nullptr;
  QLabel* info = nullptr;
};

// NotAsked is the start state of an answer that a view has not asked for yet; it
// gives no nothing-row.
enum class ReadState { Asking = 0, Read = 1, Refused = 2, Unreadable = 3, NotAsked = 4 };

struct NothingRow {
  bool shown = false;
  QString name;
  QString value;
  QString reason;
  QColor colour;
};

// "background: transparent; color: %1;%2" with the colour and, when bold, the weight.
QString Ink(const QColor& colour, bool bold = false);

// The line at the head of a results page that says its result is of another set-up or
// another part than the one in hand: the first of the rows, in body, kept through a refill
// (ClearRowsBut), and hidden until the page's host marks it.
QLabel* OutOfDateMark(QWidget* body, QVBoxLayout* rows, const QString& handId);

Page BuildPage(QWidget* page, const char* infoName);
TextTop BuildTextTop(QWidget* page, const char* titleName, const char* infoName);
QLabel* InfoStripOf(QWidget* page);
void ResetInfo(QLabel* info);
void WipeLayout(QVBoxLayout* layout);
void ClearRows(QVBoxLayout* rows, QLabel* info);
// ClearRows, keeping kept (a page's out-of-date mark) as the first row.
void ClearRowsBut(QVBoxLayout* rows, QLabel* info, QWidget* kept);
QPair<QWidget*, QHBoxLayout*> OpenLine(QWidget* parent);
void FitChooser(QWidget* widget);
// The least width at which a scroll area that never scrolls sideways shows its rows
// whole: the rows' least width beside its vertical scroll bar; 0 without rows.
int RowsWidth(const QScrollArea* scroll);

QLabel* NameCell(QWidget* parent, const QString& text, bool wrap, int width);
// The names of the two-cell rows under body, each read on one line: their column is as
// wide as its widest name, from the rows' own 160 up to most; a name wider than most
// still wraps there.
void FitNameColumn(QWidget* body, int most);
QLabel* ValueCell(QWidget* parent, const QString& text, const QColor& colour);
QLabel* TextCell(QWidget* parent, const QString& text, const QColor& colour, int width);
QLabel* NumberCell(QWidget* parent, const QString& text, const QColor& colour, int width);
QLabel* HeadCell(QWidget* parent, const QString& text, int width, bool number);

QLabel* Heading(QVBoxLayout* rows, QWidget* body, QStringList& said, const QString& text, bool spaced);
QLabel* TwoCellRow(QWidget* body, QVBoxLayout* rows, QStringList& said, const QString& name, const QString& value,
                   const QColor& colour, bool wrapName);
void MarkReasoned(QLabel* cell, QLabel* info, const QString& rowName, const QString& reason);

// The cell's context menu, built but not shown (ShowCellMenu executes it).
QMenu* CellMenu(QLabel* cell);
void ShowCellMenu(QLabel* cell, const QPoint& at);
QString RowNameOf(const QLabel* cell);
QStringList CellMenuSaid(const QLabel* cell);

bool Reach(QWidget* page, QLabel* info, const char* what, const char* where, const QString& name, QString& said);

NothingRow SayNothing(ReadState state, const QString& text);
QString Trimmed(double value, int places);

// A page's info strip placed in its host's bar shows only while a reason may be read on
// it: the pointer is over the host, the keyboard is in it, or the line holds text. An
// empty strip took a third of a short dock. The host holds the page over its bar, so the
// strip's coming and going under the pointer moves neither out from under it. The rows'
// end leaves the strip's room below the last row: the strip that comes while the rows are
// scrolled to their end stands under the last row rather than over it. While it shows,
// the rows above it end on a whole row: a row its edge would cut in half is veiled in
// the strip's colour, so that no line of the page is shown cut.
class AskedStrip : public QObject {
 public:
  AskedStrip(QWidget* strip, QLabel* info, QWidget* host, QLayout* rows);
  ~AskedStrip() override;

  // Once more after the page puts text on its line by itself.
  void Fit();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitTo(bool pointerIn);
  void KeepRowsWhole();
  QWidget* strip;
  QLabel* info;
  QWidget* host;
  QLayout* rows = nullptr;
  QScrollArea* scroll = nullptr;
  QPointer<QWidget> view;   // the scroll area's viewport
  QWidget* veil = nullptr;  // over a row cut by the edge above the strip
};

// ---- qualification, field and file rows ----

struct Qualification {
  QString topic;
  QString answer;
  QString fields;
  QString explanation;
  bool wellFormed = false;
};

Qualification ReadQualification(const QString& text);
QString QualificationWhy(const Qualification& q);
int QualificationValueWidth(const QWidget* widget, const QStringList& texts);
QLabel* QualificationRow(QWidget* body, QVBoxLayout* rows, QStringList& said, const Qualification& q,
                         int answerWidth);

// Turns a click on an armed field row, or Return, Enter or Space on it, into a
// request to colour the part by that field.
class FieldPick : public QObject {
  Q_OBJECT

 public:
  explicit FieldPick(QObject* parent);
  ~FieldPick() override;

  void Arm(QLabel* label, int column);

  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void Picked(int column);
};

void FieldRows(QWidget* body, QVBoxLayout* rows, QStringList& said, QLabel* info, const QString& prefix,
               bool hasField, const FieldRecord& record, const QString& sidecarWhy, FieldPick& pick);

}  // namespace SheetRows

// What stands on disk beside a record for a file the record names.
struct BesideTheRecord {
  QString value;
  QString reason;
  QColor colour;

  static BesideTheRecord At(const QString& recordPath, const QString& namedPath, const QString& what);
};

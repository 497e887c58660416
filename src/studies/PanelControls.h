#pragma once

// Setting a study panel's control by its object name, from the model's hand or the
// assistant's study acts: the way a program sets it (value, index, check state, text),
// so that the panel's own change handlers run as they do for a person.

class QLayout;
class QLayoutItem;
class QWidget;

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QJsonObject;
class QWidget;
struct EngineReply;
struct MaterialEntry;

namespace PanelControls {

struct Way {
  // The panel's name in the refusals ("study panel", "thermal panel").
  QString place;
  // The named widget itself may be the control (a number box, a line); otherwise only its
  // descendants are looked at.
  bool selfCounts = true;
  // Numbers in the clamping sentence: the shortest form that reads back exactly, else
  // QString::arg's default of six significant digits.
  bool shortestNumbers = false;
  // Line edits before combo boxes and check boxes among a row's descendants (the order of
  // the stress panel) or after combo boxes with no check boxes (the thermal panel's).
  bool checkBoxes = true;
  // The chooser whose greyed items refuse to be chosen, with the item's tooltip.
  const QComboBox* greyRefuses = nullptr;
};

// True when the control now holds the value; otherwise one sentence in reason. A number
// clamped by its box is kept and still refused.
bool Set(QWidget* panel, const QString& name, const QString& value, QString& reason, const Way& way);

// Why no study verb can run: the engine was not found.
QString NoEngineReason();

// The reason a row carries for the info line (its child Explain's), empty when it
// carries none; and whether it carries one at all.
QString ReasonOf(const QWidget* row);
bool CarriesReason(const QWidget* row);

// A step's title for a control set to value from outside the panel: the caption of the
// row the control stands in, without its unit ("Heat Flow 10"), else the control's name;
// a chooser's value as it then shows it ("Material Aluminium 6061-T6").
QString StepTitleOf(const QWidget* control, const QString& given);

// The cards of the engine's material library that a panel offers, read from the answer of
// "materials list": those that keep says the panel's study can use, each once. False with
// the refusal when the engine did not answer or its answer did not read.
bool ReadLibraryCards(const EngineReply& reply, const std::function<bool(const MaterialEntry&)>& keep,
                      QStringList& cards, QString& refusal);

// A number box of a study panel with its hand id, range, decimals and first value; one
// with a unit holds its value in that unit and shows it in the person's unit system, and
// one without takes a bare number only.
QDoubleSpinBox* NumberBox(QWidget* parent, const QString& id, double low, double high, int decimals, double value,
                          const QString& unit = QString());

// Every number box, chooser and slider under panel, those made later included, takes
// the focus by a click or Tab only, and lets a wheel turned over it scroll the form
// until it has the focus, so scrolling past a control never changes its value.
void HoldWheelUntilFocused(QWidget* panel);

// A panel's least height at width: its layout's margins and spacing and each shown
// item's height as heightOf gives it for the width inside the margins.
int StackedHeight(const QLayout* outer, int width, const std::function<int(QLayoutItem* item, int inside)>& heightOf);

// Once a panel taller than the scroll area round it is resized, or that area is, the
// area shows bar (the row with Solve), after it has set its ranges for the new size,
// unless the pointer is over the area: what is under it stays where it was.
void KeepBarInView(QWidget* panel, QWidget* bar);

// Scrolls each scroll area round first, the innermost first, so that the rows from first
// down to last stand whole in view; where they do not fit, first stands at the top.
void KeepRowsInView(QWidget* first, QWidget* last);

// Fills a material chooser with "Custom" and the cards, keeping the card chosen before
// when it is still offered; no change signal is sent.
void FillMaterialChooser(QComboBox* chooser, const QStringList& cards);

// How long a run took, as a designer reads it: "2.4 s" to a tenth of a second, and
// "under a second" for less, never "0 s".
QString RunTimeSaid(qint64 ms);
// The same after a verb: "in 2.4 s" / "in under a second", "after 2.4 s" / "within a second".
QString RunTookSaid(qint64 ms);
QString RunAfterSaid(qint64 ms);

// A solve whose record says it did not stand, in the engine's own reasons: "%1: %2." with
// the head and the reasons joined by "; ", or the head and that none was given.
QString UnsolvedSaid(const QString& head, const QStringList& reasons);

// A line that stands on its own in a panel, made of a reason that travels to be joined
// after a colon: it opens with a capital (Sentences::StandingAlone) and ends with a full
// stop, unless it already ends a sentence or trails off ("Solving...").
QString LineOnItsOwn(const QString& text);

// A solve's outcome line once its result is out of date: the mark takes the place of
// the sentence that said it solved, and what the line said after it stays.
QString OutOfDateOutcome(const QString& shown);

// What a solve's reply came to, in the outcomes both study panels number alike, and the
// sentence the panel shows for it.
inline constexpr int kSolved = 2, kNotSolved = 3, kRefused = 4, kStopped = 5, kTimedOut = 6, kUnreadable = 7;
struct SolveEnd {
  int outcome = 0;
  QString said;
};
// Settles a solve's reply: stopped, given up by this window after givesUpS seconds,
// refused by the engine, an answer that is not a JSON object, or the record read by read
// (false with why when it does not read; solved and name from the record when it does).
// kind names the record in the sentence of an unread one ("stress", "thermal").
SolveEnd SettleSolve(const EngineReply& reply, int givesUpS, const QString& kind,
                     const std::function<bool(const QJsonObject&, QString& why, bool& solved, QString& name)>& read);

}  // namespace PanelControls

#pragma once

// The small toolkit the assistant's columns are drawn from: rows, headings and
// key-and-value rows that also add their line to the column's said lines (what the
// column tells the model's hand), folding sections, and the texts of hosts and money.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace AssistCells {

// Where a person sets up and prices models by hand: the menu path of the models settings.
QString ModelsPath();

// A plain row widget with its horizontal layout (no margins, spacing 8, at least 22 px high).
QWidget* Row(QWidget* parent, QHBoxLayout*& layout);
// Empties a layout: its widgets are hidden at once and deleted later; null is ignored.
void Wipe(QVBoxLayout* layout);
// A bold white title and, when given, a note after it; adds "heading\ttitle[\tnote]".
// Gives the note cell, or the title label when there is no note.
QLabel* Heading(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& title, const QString& note,
                const QColor& noteColour);
// A key and its values; adds "topic\tkey\tvalues...". Gives the last value cell, or
// the key cell when there are no values.
QLabel* Pairs(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& topic, const QString& key,
              const QStringList& values, const QList<QColor>& colours, bool small);
// A flat checkable button "title  ‹" (open) or "title  ›" (folded) that shows or hides
// the body at once on every toggle; the caller learns the new state from toggled.
QToolButton* Expander(QWidget* parent, const QString& title, QWidget* body, bool open, const QString& handId);
// "host:port", the host alone, or empty when the text is no address with a host.
QString HostOf(const QString& address);
// Money: "%1%2 USD", with "≥ " in front when the amount is a floor.
QString Usd(double amount, bool atLeast);

}  // namespace AssistCells

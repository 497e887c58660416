#pragma once

// The small toolkit every assistant column is drawn from: rows, blocks, strips and
// chips, headings and key-and-value rows that also add their line to the column's said
// lines (what the column tells the model's hand), folding sections, the texts of hosts
// and money, and the opening of a source an answer named.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace AssistCells {

inline const QColor kGrey{0x8a, 0x8f, 0x98};
inline const QColor kSilver{0xc0, 0xc0, 0xc0};
inline const QColor kLight{0xc8, 0xc8, 0xc8};
inline const QColor kWhite{0xff, 0xff, 0xff};
inline const QColor kRed{0xef, 0x35, 0x35};
inline const QColor kFocus{0x00, 0x70, 0xe0};
inline const QColor kPanel{0x24, 0x24, 0x24};
inline const QColor kBorder{0x38, 0x38, 0x38};

// Where a person sets up and prices models by hand: the menu path of the models settings.
QString ModelsPath();

// A plain row widget with its horizontal layout (no margins, spacing 8, at least 22 px high).
QWidget* Row(QWidget* parent, QHBoxLayout*& layout);
// Empties a layout: its widgets are hidden at once and deleted later; null is ignored.
void Wipe(QVBoxLayout* layout);
// "host:port", the host alone, or empty when the text is no address with a host.
QString HostOf(const QString& address);
// A strip with a coloured left edge (none when the colour is invalid).
QWidget* Strip(QWidget* parent, const QColor& edge, QVBoxLayout*& layout);
// A small flat button whose text and border take the colour.
QPushButton* Chip(QWidget* parent, const QString& caption, const QColor& colour, const QString& handId);
// Money: "%1%2 USD", with "≥ " in front when the amount is a floor.
QString Usd(double amount, bool atLeast);
// A framed panel.
QFrame* Block(QWidget* parent, const QString& objectName, QVBoxLayout*& layout);
// A flat checkable button "title  ‹" (open) or "title  ›" (folded) that shows or hides
// the body at once on every toggle; the caller learns the new state from toggled. The
// body must live as long as the button.
QToolButton* Expander(QWidget* parent, const QString& title, QWidget* body, bool open, const QString& handId);
// A bold white title and, when given, a note after it; adds "heading\ttitle[\tnote]".
// Gives the note cell, or the title label when there is no note.
QLabel* Heading(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& title, const QString& note,
                const QColor& noteColour);
// A key and its values; adds "topic\tkey\tvalues...". Gives the last value cell, or
// the key cell when there are no values.
QLabel* Pairs(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& topic, const QString& key,
              const QStringList& values, const QList<QColor>& colours, bool small);
// Opens a source an answer or a project named: a file inside the project folder at
// once (a relative one is taken from there); a web address, or any file outside the
// project, only after the person agrees in a question the model's hand cannot answer yes.
void OpenSource(QWidget* parent, const QString& address, const QString& project);
// Why the hand may not say yes to opening an address outside the project.
QString OpenOutsideIsThePersons();

}  // namespace AssistCells

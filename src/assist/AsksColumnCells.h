#pragma once

// The cells the asks column draws its rows, blocks and strips from, with the readout
// line each content row adds to the column's said lines.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace AsksColumnCells {

inline const QColor kGrey{0x8a, 0x8f, 0x98};
inline const QColor kSilver{0xc0, 0xc0, 0xc0};
inline const QColor kLight{0xc8, 0xc8, 0xc8};
inline const QColor kWhite{0xff, 0xff, 0xff};
inline const QColor kRed{0xef, 0x35, 0x35};
inline const QColor kFocus{0x00, 0x70, 0xe0};
inline const QColor kPanel{0x24, 0x24, 0x24};
inline const QColor kBorder{0x38, 0x38, 0x38};

// A plain row widget with its horizontal layout.
QWidget* Row(QWidget* parent, QHBoxLayout*& layout);
// Empties a layout: its widgets go at once and are deleted later.
void Wipe(QVBoxLayout* layout);
// A strip with a coloured left edge.
QWidget* Strip(QWidget* parent, const QColor& edge, QVBoxLayout*& layout);
// A framed panel.
QFrame* Block(QWidget* parent, const QString& objectName, QVBoxLayout*& layout);
// A bold white title and, when given, a note after it; adds "heading\ttitle[\tnote]".
QLabel* Heading(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& title, const QString& note,
                const QColor& noteColour);
// A key and its values; adds "topic\tkey\tvalues...".
QLabel* Pairs(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& topic, const QString& key,
              const QStringList& values, const QList<QColor>& colours, bool small);
// Money: "%1%2 USD", with "≥ " in front when the amount is a floor.
QString Usd(double amount, bool atLeast);

}  // namespace AsksColumnCells

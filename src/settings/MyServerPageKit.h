#pragma once

// What the My Server page's three files share: its keys, its tools and their names, its
// colours, and how it builds a row, greys a control and takes an engine sentence's last line.

#include <QColor>
#include <QString>
#include <QStringList>

class QFormLayout;
class QLabel;
class QWidget;

namespace MyServerPageKit {

inline const QColor kHeadingInk{200, 200, 200};
inline const QColor kMutedInk{138, 143, 152};
inline const QColor kLabelInk{192, 192, 192};

// The six configuration keys the page reads and writes, in the order it reads them.
const QStringList& Keys();
// The tools the staged test tries, by key: "gmsh", "ccx", "python", "blender".
const QStringList& Tools();
// A tool's display name.
QString Called(const QString& tool);
void Row(QFormLayout* form, const QString& label, QWidget* field);
// Frees the control exactly when why is empty; the reason line (when given) shows why.
void Grey(QWidget* control, QLabel* reasonLine, const QString& why);
// The text's last non-empty line, trimmed.
QString LastLine(const QString& text);

}  // namespace MyServerPageKit

#pragma once

// What the menus' source files share and nothing else includes: the why-not of every
// command that needs the Kesk command line, the table of import formats, and the
// small walks over a menu's entries.

#include <QList>
#include <QString>
#include <QStringList>

class MainWindow;
class QMenu;

namespace MenusKit {

// "the Kesk command line is not beside this window" when no command line can be
// located; empty otherwise.
QString NoEngine();

// One format the File menu imports by name.
struct ImportFormat {
  QString label;  // "STEP": shown, and the key ImportOneFormat finds the row by
  QString key;    // "step": the hand-id word of its menu entry
  QStringList suffixes;
};
// The fixed table, made on first use.
const QList<ImportFormat>& Formats();

// A menu's title with every "&" removed.
QString Plain(const QString& title);

// Shows tool tips in the menu and in every submenu under it.
void TipsEverywhere(QMenu* menu);

// The property that marks an entry whose why-not reads the Sketch dock's panel.
inline constexpr const char* kReadsSketchPanel = "keskReadsSketchPanel";
// The property that marks an entry whose why-not reads the tool row.
inline constexpr const char* kReadsToolRow = "keskReadsToolRow";

}  // namespace MenusKit

#pragma once

// The one door through which the window runs a verb that drives Blender (a mesh edit,
// a render, a test render, a result video), and the layout every Blender-backed panel
// is built from: headings, named rows that carry a reason, facts filled in later,
// hidden notes and a dark footer that reports the last run.

#include "engine/Engine.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QObject;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace BlenderDoor {

// How a Blender-backed run ended. The values are fixed: panels keep the last one as an
// integer and compare it with these numbers.
enum Outcome {
  Idle = 0,        // nothing has run yet
  Running = 1,     // a run has just started (set by the panels themselves)
  Done = 2,        // exit code 0 and one JSON object on standard output
  Refused = 3,     // no answer, with a sentence that says why
  Unreadable = 4,  // no answer and nothing said
  Stopped = 5,     // the window stopped the run
  RanOut = 6,      // the window gave up at its own time-out
};

using Settle = std::function<void(Outcome, const QJsonObject&, const QString&)>;

// Runs the verb streamed in folder under timeoutMs (0 or less: no limit), hands every
// progress line to onLine (may be empty) and calls settle once when the child ends,
// unless owner is destroyed first. The engine's project root is left alone: the run
// has its own working folder.
Engine::Running Run(QObject* owner, const QString& folder, const QList<QString>& arguments, int timeoutMs,
                    std::function<void(const QString&)> onLine, Settle settle);

// The reason the row named objectName on page shows on the page's info line.
QString ReasonOf(QWidget* page, const char* objectName);

// ---- layout ----

struct Footer {
  QVBoxLayout* layout = nullptr;
  QLabel* outcome = nullptr;
  QLabel* elapsed = nullptr;
  QLabel* progress = nullptr;
};

// The footer's controls end where the rows' own end: beside the rows' scroll bar, while
// it shows, they would stand under it.
void KeepFooterClearOfBar(const Footer& footer, QScrollArea* rows);

inline const QColor kHeadingInk{0xff, 0xff, 0xff};
inline const QColor kFocusInk{0x00, 0x70, 0xe0};
inline const QColor kDim{0x8a, 0x8f, 0x98};
inline const QColor kLight{0xc0, 0xc0, 0xc0};
inline const QColor kFooterGround{0x24, 0x24, 0x24};

void Heading(QVBoxLayout* layout, const QString& text);
QLabel* Note(QVBoxLayout* layout, const QColor& colour);
QWidget* Control(QVBoxLayout* layout, QLabel* info, const QString& objectName, const QString& name, QWidget* control,
                 const QString& reason);
QLabel* Fact(QVBoxLayout* layout, QLabel* info, const QString& objectName, const QString& name,
             const QString& reason);
void Say(QLabel* value, QLabel* info, const QString& text, const QColor& colour, const QString& reason);
Footer BuildFooter(QWidget* page, QLabel* info, const QString& prefix, const QString& progressReason);

}  // namespace BlenderDoor

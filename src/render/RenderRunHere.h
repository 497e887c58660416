#pragma once
// The hidden Run Locally button that a panel shows after its server run failed for a
// reason the server is to blame for, offering the same verb on this machine.

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace RunHere {

// A hidden "Run Locally" button. On click: busy is true while start runs; when start
// refuses, report gets its reason.
QPushButton* Button(QWidget* parent, const QString& verb, const QString& handId, bool& busy,
                    std::function<bool(QString&)> start, std::function<void(const QString&)> report);
// True when the failure sentence blames the server.
bool FromTheServer(const QString& text);

}  // namespace RunHere

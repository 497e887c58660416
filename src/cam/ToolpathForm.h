#pragma once

// The Profile Toolpath dialog: one outside profile round the whole part with one end
// mill, gathered into the toolpath spec that the window writes as the part's mill
// spec and hands to the engine's milling verb.

#include <QJsonObject>
#include <QString>

class QDialog;
class QWidget;

// Asks modally for the part's toolpath; true after Post with spec set, false on
// Cancel or closing with spec left as it was. The dialog is gone when this returns.
bool AskForToolpath(QWidget* parent, const QString& partPath, QJsonObject& spec);
// The dialog for the part, built and not shown; the caller owns it.
QDialog* ToolpathDialogForShot(QWidget* parent, const QString& partPath);
// The spec of the dialog's first values for the part.
QJsonObject ToolpathSpecForShot(const QString& partPath);

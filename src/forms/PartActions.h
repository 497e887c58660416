#pragma once

// The Section and Pattern dialogs: each turns a person's choice into the arguments of
// one engine verb about the open part ("cad section", "cad pattern"). They check nothing
// that is typed; the engine judges it and the caller runs the verb.

#include <QList>
#include <QString>

class QWidget;

// Runs the Section dialog modally over parent; on "Cut" replaces args with the plane's
// arguments and returns true, else leaves args as they were and returns false. The
// spec's path gives only the default name.
bool AskForSectionPlane(QWidget* parent, const QString& specPath, QList<QString>& args);

// Runs the Pattern dialog the same way, on "Repeat", with the repeat's arguments.
bool AskForPatternRule(QWidget* parent, const QString& specPath, QList<QString>& args);

#pragma once

// The part's feature history read from its spec alone. The History window and the
// replacing of a node by its address belong to the project folder, whose headers this
// one brings along for the window's files.

#include "forms/TimelineStrip.h"
#include "project/HistoryWindow.h"
#include "project/SpecAddress.h"

#include <QIcon>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The steps of a part spec in build order: every step after everything it is built
// on, a node's sketch just before the node. Empty when "solid" is not an object.
QList<TimelineStep> HistoryOf(const QJsonObject& spec);

// The glyph of a sketch step at 20 pixels, as the sketch's row in the model tree draws
// it: a sketch has no row drawing of its own, so the kind's glyph would be the Body one.
QIcon SketchStepGlyph();

// The text a form row is set from for a node member's value: a number with up to 12
// significant digits, a string as it is, yes or no, a list of numbers and strings
// joined by ", "; empty for anything else.
QString Plain(const QJsonValue& value);

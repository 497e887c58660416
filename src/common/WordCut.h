#pragma once

// A line of text narrowed to a width at a word's end: a sentence that does not fit is
// ended with an ellipsis after its last whole word that does, so that no word is left
// standing in two ("20 °C o..."). A first word too long for the width alone is cut
// where the width ends.

#include <QFontMetrics>
#include <QString>

QString CutAtAWord(const QString& text, const QFontMetrics& metrics, int width);

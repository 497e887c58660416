#pragma once

// The marks a loudness measurement puts on the media strip: its silences as spans, with
// readout lines for them and for the momentary maximum.

#include "records/StripRecord.h"

struct MediaLoudness;

StripMarks StripMarksOfLoudness(const MediaLoudness& loudness);

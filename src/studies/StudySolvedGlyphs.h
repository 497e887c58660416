#pragma once

// The supports and loads a stress result, or the conditions a heat result, was solved
// with, as the viewport marks them.

#include "records/StudyRecord.h"
#include "records/ThermalRecord.h"

#include <QList>

struct PartSubshape;
struct StudyGlyph;

// The glyphs of what the record says its solve took: a "Fixed" wedge on each face its
// supports name, and arrows on each face its force or its pressure was put on, labelled
// with that load as the study panel labels its own. A picture of the result is drawn with
// these rather than with the set-up being made, which may be another by now. A face the
// part in hand does not list, or a support or load the record knows only by its nodes,
// gets no glyph: nothing else says where it stood.
QList<StudyGlyph> StudySolvedGlyphs(const StudyRecord& record, const QList<PartSubshape>& subshapes);

// The same of a heat record: its held temperatures, films, heat source, fluxes and
// radiating faces, labelled as the thermal panel labels its own.
QList<StudyGlyph> ThermalSolvedGlyphs(const ThermalRecord& record, const QList<PartSubshape>& subshapes);

#pragma once

// A stress record put into words: fixed sentences on what each kind of figure is and
// is not, one-line summaries, the qualifications this window adds to a record and the
// engine's own caveats. A qualification is "topic\tshort answer\tmembers\nexplanation".

#include "records/StudyConverge.h"
#include "records/StudyRecord.h"

#include <QString>
#include <QStringList>

const QString& StudyBucklingIsAnEigenvalue();
const QString& StudyDisplacementIsElastic();
const QString& StudyModesAreUndampedLinear();
const QString& StudyBodyLoadsAreStatic();
const QString& StudyFatigueIs();
const QString& StudyHarmonicIs();
const QString& StudyVesselIs();
const QString& StudyPlasticIs();
const QString& StudyDisplacementIsPlastic();
const QString& StudyPlasticFactorOfSafetyIsBounded();
const QString& StudyContactIsSmallSliding();

// A factor of safety as a person reads it, wherever it is shown (the summary, the steps,
// the sheet, the probe): three significant figures, the zeros among them kept, so that
// 26.365 reads 26.4 and 27.03 reads 27.0 beside it, never 27, whatever places figures take.
QString StudyFactorSaid(double factor);

// The solver's element codes name tetrahedra by their node count ("C3D10", or "DC3D10" for
// heat): a designer reads the shape and the nodes ("tetrahedra, 10 nodes each"). Empty for
// a code the window does not know.
QString ElementShapeSaid(const QString& code);
// The element code as the record writes it, with its shape beside it when known.
QString ElementCodeAndShape(const QString& code);

// The total body force the reaction must balance (weight plus spin resultant). False,
// and force untouched, when the record has no body loads.
bool StudyBodyForceN(const StudyRecord& record, double (&force)[3]);

QString StudyModelSaid(const StudyRecord& record);
QString StudyLimitsSaid(const StudyRecord& record);
// A force as the set-up and its glyph say it: its size with the axis it points along
// ("500 N -Z", "112.4 lbf +X"); one off every axis gives its three components.
QString StudyForceSaid(const StudyTriple& force);
QString StudyLoadCaseSaid(const StudyRecord& record);
// What was studied, as the record itself says: the load and where it acts, where the
// part is held and the material, parts joined by "; "; empty when the record says none
// of them. A result is headed with it, whatever the study panel holds now.
QString StudyContextSaid(const StudyRecord& record);
// What governs the factor of safety ("the yield of Steel S235"), each material of the
// record named as the window names its card; empty when the record does not say.
QString StudyGovernedBySaid(const StudyRecord& record);
// The qualification line of a record of several bodies: how they were meshed together
// (cut, uncut in contact with its number of pairs, or uncut and loose), as the stress
// and thermal records both say it.
QString BodiesQualification(int bodies, bool fragmented, bool inContact, int pairs);
QStringList WindowQualifications(const StudyRecord& record);
// The series is looked at only when withSeries is true.
QStringList EngineCaveats(const StudyRecord& record, const StudyConverge& series, bool withSeries);

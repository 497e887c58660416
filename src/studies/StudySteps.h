#pragma once

// Where a study stands, told in the steps list, the progress line beside Solve and the
// element size proposed from the part's measured box: the facts a panel gathers, the
// six steps made of them, and the two small writers of the panel's controls.

#include "studies/StudyStepsView.h"

#include <QList>
#include <QString>
#include <QStringList>

class QDoubleSpinBox;
class QLabel;

// What the Strength steps list shows of a stress study. A fresh record has the three
// chosen flags raised.
struct StrengthStepFacts {
  QString part;       // the part's file name; empty when there is none
  QString whyNoPart;  // why there is no part; may be empty
  QString material;
  QString fixed;
  QString load;
  QString loadLacks;  // with the load's faces taken: "Required: load value" or why it has no direction
  bool materialChosen = true;
  bool fixedChosen = true;
  bool loadChosen = true;
  double elementSizeMm = 0;
  // The size was typed, or given by the study's own file, rather than fitted to the part.
  bool sizeChosen = false;
  QString order;
  QString meshPath;      // the mesh on hand; empty when none was made
  QString meshSaid;      // the summary of the mesh on hand
  QString meshMadeWith;  // "%1, order %2": the size and order it was made with
  bool meshStale = false;
  bool meshing = false;
  QString blocked;  // the short reason Solve cannot run; empty while solving
  bool solving = false;
};

// Part, Material, Fixed, Load, Mesh and Solve.
QList<StudyStep> StrengthSteps(const StrengthStepFacts& facts);

// What the Thermal steps list shows of a heat study.
struct ThermalStepFacts {
  QString part;       // the part's file name; empty when there is none
  QString whyNoPart;  // why there is no part
  QString material;   // empty when none is usable
  // A part of several bodies, some with a card and some without: a line a body.
  QStringList materialBodies;
  QStringList boundaries;  // one sentence per boundary row that names a face
  QStringList loads;       // the heat source and the heat flux, each only when set
  // Nothing but the one boundary acts on the part, so a load is what the study lacks.
  bool loadsNeeded = false;
  // The figure a chosen heat face still lacks ("Required: Heat Flow value"): the needed
  // row's reason then, in place of asking for a face.
  QString loadsLack;
  // With no load set and none needed, what moves the heat instead ("the two boundaries
  // set the field"): the step then says "None needed" with it as its reason, so the row
  // does not read as something left out; empty says "None".
  QString loadsNone;
  double elementSizeMm = 0;
  QString order;
  QString meshSaid;
  QString meshMadeWith;
  bool meshStale = false;
  bool meshing = false;
  QString blocked;
  bool solving = false;
};

// Part, Material, Thermal Boundary Conditions, Thermal Loads, Mesh and Solve.
QList<StudyStep> ThermalSteps(const ThermalStepFacts& facts);

// The element size proposed for a box of a by b by c mm, taken up to one significant
// digit; 0 when any side is not above 0.
double DefaultElementSizeMm(double a, double b, double c);

// Puts the proposal into the box unless the box is missing or leave is set, with fitting
// raised while the box changes, so that its change handler does not take it for typed.
void FitElementSizeToPart(QDoubleSpinBox* box, const double (&sizeMm)[3], bool leave, bool& fitting);

// The one-line progress beside Solve: empty while anything runs, else ready or why not,
// slate while something holds Solve. Once the study is solved, the outcome under it says
// so, and the line says nothing that reads as if it were not. A solve that was stopped,
// by the person or from outside, is what the line says until the next one starts; so is
// one that gave no result (refused, failed or answered unreadably).
void ShowStudyProgress(QLabel* progress, QLabel* status, bool solving, bool meshing, bool measuring,
                       const QString& reason, const QString& shortReason, bool solved = false, bool stopped = false,
                       bool failed = false);

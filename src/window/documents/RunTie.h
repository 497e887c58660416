#pragma once

// The project a long run began in. The docks outlive a project: a run's answer that
// comes after its project was left, drawn in them, reads as the next project's own. A
// run keeps its tie from its start and asks the project family at its answer whether
// the tie still holds.

#include <QString>
#include <QtGlobal>

struct RunTie {
  // How many projects the window had left when the run began.
  quint64 left = 0;
  // The project's name as the title reads it; empty when none was open.
  QString project;
};

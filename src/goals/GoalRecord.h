#pragma once

// The goal records and their readers live with the other record readers in the base,
// where the fuzz targets reach them; the plan page includes them from here.
#include "records/GoalRecord.h"

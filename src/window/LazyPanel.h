#pragma once

// The window's panels made when first reached; the holders live in common/ so that a
// panel's own dock may hold what it makes late without reaching into the window.

#include "common/LazyPanel.h"

class StudyPanel;
class ThermalPanel;

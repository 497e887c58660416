/*
 * Starts the field state from its in-class defaults, with column -1 so nothing counts as drawn.
 */
#include "viewport/ViewportFieldState.h"

ViewportFieldState::ViewportFieldState() = default;
ViewportFieldState::~ViewportFieldState() = default;

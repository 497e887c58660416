#include "viewport/ViewportFieldState.h"

ViewportFieldState::~ViewportFieldState() = default;

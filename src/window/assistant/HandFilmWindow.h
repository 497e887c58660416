#pragma once

// The main window as the hand film sees it.

#include "media/HandFilm.h"

class MainWindow;

HandFilmWindow HandFilmWindowOf(MainWindow* window);

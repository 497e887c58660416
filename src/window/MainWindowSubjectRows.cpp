// The materials page filtered for the study in front.

#include "window/MainWindow.h"
#include "window/VoiceFamily.h"
#include "window/MeasureFamily.h"
#include "window/SlmHubFamily.h"
#include "window/StudyFamily.h"

#include "sheets/MaterialsSheet.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"

#include <QStackedWidget>


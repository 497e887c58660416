#pragma once

// Everything the families of the main window see of it: the window's own signals and
// each family's context. A family holds its own context only, so that a reader of one
// family sees every member of the window it may touch, and a test of one family answers
// that family's context alone. MainWindowContext answers them all; nothing holds a
// WindowContext, since a name several families ask for is declared by several bases.

#include "window/WindowEvents.h"

#include "window/assistant/AssistContext.h"
#include "window/workbenches/CamContext.h"
#include "window/part/ColoursContext.h"
#include "window/modelling/DirectContext.h"
#include "window/documents/DocumentsContext.h"
#include "window/documents/FirstRunContext.h"
#include "window/assistant/GuideContext.h"
#include "window/part/LayersContext.h"
#include "window/assistant/MacrosContext.h"
#include "window/workbenches/MediaStripContext.h"
#include "window/menus/MenuBookContext.h"
#include "window/modelling/MoveContext.h"
#include "window/assistant/OffersContext.h"
#include "window/part/PartCommandsContext.h"
#include "window/assistant/PlanContext.h"
#include "window/documents/ProjectContext.h"
#include "window/documents/RecordDoorsContext.h"
#include "window/workbenches/RenderContext.h"
#include "window/workbenches/ResultVideoContext.h"
#include "window/documents/SamplesContext.h"
#include "window/workbenches/ScanContext.h"
#include "window/modelling/SketchContext.h"
#include "window/assistant/SlmHubContext.h"
#include "window/workbenches/StudyContext.h"
#include "window/docks/SystemInfoContext.h"
#include "window/part/TasksContext.h"
#include "window/part/TimelineContext.h"
#include "window/modelling/ToolHubContext.h"
#include "window/chrome/ToolbarContext.h"
#include "window/assistant/TryStripContext.h"

class WindowContext : public WindowEvents
    , public AssistContext
    , public CamContext
    , public ColoursContext
    , public DirectContext
    , public DocumentsContext
    , public FirstRunContext
    , public GuideContext
    , public LayersContext
    , public MacrosContext
    , public MediaStripContext
    , public MenuBookContext
    , public MoveContext
    , public OffersContext
    , public PartCommandsContext
    , public PlanContext
    , public ProjectContext
    , public RecordDoorsContext
    , public RenderContext
    , public ResultVideoContext
    , public SamplesContext
    , public ScanContext
    , public SketchContext
    , public SlmHubContext
    , public StudyContext
    , public SystemInfoContext
    , public TasksContext
    , public TimelineContext
    , public ToolHubContext
    , public ToolbarContext
    , public TryStripContext
{
 public:
  ~WindowContext() override = default;
};

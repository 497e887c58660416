#pragma once

// Everything the families of the main window see of it: the window's own signals and
// each family's context. A family holds its own context only, so that a reader of one
// family sees every member of the window it may touch, and a test of one family answers
// that family's context alone. MainWindowContext answers them all; nothing holds a
// WindowContext, since a name several families ask for is declared by several bases.

#include "window/WindowEvents.h"

#include "window/AssistContext.h"
#include "window/CamContext.h"
#include "window/ColoursContext.h"
#include "window/DirectContext.h"
#include "window/DocumentsContext.h"
#include "window/FirstRunContext.h"
#include "window/GuideContext.h"
#include "window/LayersContext.h"
#include "window/MacrosContext.h"
#include "window/MediaStripContext.h"
#include "window/MenuBookContext.h"
#include "window/MoveContext.h"
#include "window/OffersContext.h"
#include "window/PartCommandsContext.h"
#include "window/PlanContext.h"
#include "window/ProjectContext.h"
#include "window/RecordDoorsContext.h"
#include "window/RenderContext.h"
#include "window/ResultVideoContext.h"
#include "window/SamplesContext.h"
#include "window/ScanContext.h"
#include "window/SketchContext.h"
#include "window/SlmHubContext.h"
#include "window/StudyContext.h"
#include "window/SystemInfoContext.h"
#include "window/TasksContext.h"
#include "window/TimelineContext.h"
#include "window/ToolHubContext.h"
#include "window/ToolbarContext.h"
#include "window/TryStripContext.h"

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

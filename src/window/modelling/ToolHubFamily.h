#pragma once

// The floating tool hub over the 3D view: the direct modelling tools at one press, each
// acting through an operation of the window that gives a verdict and a reason, each
// greyed with the reason it cannot act now. It shows in the Assemble workspace only,
// and only while the person wants it.
//
// It sees the window through its context only; the operations its buttons press and
// the verdicts that grey them are the window's, handed to it as ToolHubActs.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class ToolHub;
class ToolHubContext;

struct ToolHubActs {
  using Verdict = std::function<bool(QString& why)>;
  using Named = std::function<bool(const QString& name, QString& why)>;

  // What the buttons press.
  Named armBodyPlacement;
  Verdict pushPullPickedFace;
  Named openDirectTool;
  Named openPrecisionTool;
  Named colourSelection;
  Named newSketch;
  Verdict sketchOnPickedFace;
  // Whether they can act now, and why not.
  Verdict canPlaceBodyHere;
  Verdict canPushPull;
  Verdict canDirectEdit;
  Verdict canColour;
  // The View menu's "Tool Hub" entry; null while the menus are not built.
  std::function<QAction*()> menuEntry;
};

class ToolHubFamily : public QObject {
  Q_OBJECT

 public:
  explicit ToolHubFamily(ToolHubContext& window);
  ~ToolHubFamily() override;

  // Builds and fills the hub once (composition step 29); nothing without a 3D view.
  void BuildToolHub();
  // The hub's visibility and its buttons' verdicts brought in step with the window.
  void NoteToolHub();
  // Shows or hides the hub at the person's wish; false when there is no hub.
  bool SetToolHubWanted(bool on);
  QPointer<ToolHub> toolHub;
  // The sketch menu's "Sketch on Picked Face", greyed by NoteToolHub.
  QPointer<QAction> hubSketchOnFace;
  // What the buttons do; handed by the window's context when the family is made.
  ToolHubActs acts;

 private:
  ToolHubContext& window;
};

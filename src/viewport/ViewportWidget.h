#pragma once

#include "geometry/Camera.h"
#include "geometry/Mesh.h"
#include "geometry/Gizmo.h"
#include "geometry/Pick.h"
#include "viewport/GlHealth.h"
#include "viewport/HandModelling.h"
#include "viewport/PartDrawingWarmth.h"
#include "viewport/Region.h"
#include "viewport/TriangleTree.h"
#include "viewport/TurnHandle.h"
#include "viewport/ViewportFieldState.h"
#include "viewport/ViewportPart.h"
#include "viewport/ViewportScan.h"
#include "records/PosesRecord.h"
#include "partfacts/PartSession.h"
#include "projectfiles/Sketch.h"
#include "projectfiles/SketchFile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLine>
#include <QList>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLPaintDevice>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QSurfaceFormat>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QColor;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class QDir;
class QImage;
class QJsonArray;
class QPainter;
class QMouseEvent;
class QKeyEvent;
class QFocusEvent;
class QEnterEvent;
class QFrame;
class QLabel;
class QLineEdit;
struct FieldRecord;
struct ReadMesh;
class EdgesToCome;

// A line vertex: position in mm, then colour in 0..1 (24 bytes). The grid and every
// line set hold these.
struct GridVertex {
  float x = 0, y = 0, z = 0;
  float r = 0, g = 0, b = 0;
};

// The ground square chosen for a view.
struct GroundView {
  float stepMm = 0;  // a power of ten from 1 to 1000000; 0 when no ground could be chosen
  float weight = 0;  // how far the finest decade has faded in
  float extentMm = 0;
  Vec3 centreMm;
  bool clipped = false;  // a border sample of the view missed the ground
};

// The six look colours from the display preferences, one record per process.
struct InkColours {
  Vec3 top;
  Vec3 bottom;
  Vec3 edge;
  Vec3 selected;
  Vec3 preselected;
  Vec3 node;
};

// One support or load of a study on one face of the studied part.
struct StudyGlyph {
  // A stress study's: 0 a support, 1 a force, 2 a pressure. A thermal study's: 10 a face
  // held at a temperature, 11 a heat source, 12 a heat flux, 13 a convecting face, 14 a
  // radiating face. Any other is drawn as a pressure.
  int kind = 0;
  int face = 0;  // 1-based, as the part's face table counts it
  double centreMm[3] = {0, 0, 0};
  double sizeMm = 0;
  bool hasDirection = false;
  double direction[3] = {0, 0, -1};
  QString label;
};

// One study mark painted over the view: an arrow bundle for a load, a hatched wedge
// for a support.
struct StudyMark {
  bool isLoad = false;
  double atMm[3] = {0, 0, 0};
  double normal[3] = {0, 0, 0};
  double direction[3] = {0, 0, 0};
  double sizeMm = 0;
  QString label;
};

// One body of a pose track in its own coordinates.
struct PoseLocal {
  Mesh mesh;
  MeshEdges edges;
  Vec3 boxMin;
  Vec3 boxMax;
};

struct ViewportHeld;

// The one 3D view: an OpenGL 3.3 core widget with reversed depth that draws parts,
// assemblies, the ground and the overlays of the later passes, says in sentences what
// the context can draw, and frames and zooms the camera. Listeners use its signals.
class ViewportWidget : public QOpenGLWidget, protected QOpenGLFunctions_3_3_Core, public ViewportFieldState {
  Q_OBJECT

 public:
  struct EdgeSets {
    std::vector<GridVertex> plainEdges;
    std::vector<GridVertex> selectedBodyEdges;
    std::vector<GridVertex> litEdges;
    std::vector<GridVertex> hoverFaceEdges;
    std::vector<GridVertex> litFaceEdges;
  };
  // ScanShader breaks only the scan's program, which is built at its first paint.
  enum class GlFault : int { None = 0, Shader = 1, Version = 2, ScanShader = 3 };
  // One straight piece of a toolpath move.
  struct ToolpathPiece {
    Vec3 from;
    Vec3 to;
    bool rapid = false;
    int move = 0;
  };
  struct ShaderSource {
    QString label;
    QByteArray vertex;
    QByteArray fragment;
  };

  explicit ViewportWidget(QWidget* parent = nullptr);
  ~ViewportWidget() override;

  // ---- graphics set-up and verdict ----
  static bool TakeFaultFlag(int argc, char** argv, QSurfaceFormat& format, QString& why);
  static void FailOnPurpose(GlFault fault);
  static GlFault FaultAsked();
  static QByteArray SourceWithFault(const char* vertexSource, const QString& label);
  static QList<ShaderSource> ShadersForCheck();
  static QString LitColourHead();
  bool DrawingWasChecked() const { return drawingChecked; }
  // With no context -1; else one whole frame, waited for, in milliseconds.
  double DrawOneFrameMs();
  // The frame last drawn went single-sampled to the widget's own buffer (plainFrameNow).
  bool DrewPlainFrame() const { return plainFrameNow; }
  // The size of the anti-aliased frame held, in pixels; empty while none is held.
  QSize HeldFrameSize() const { return frameColour != 0 ? QSize(deepSeen.width, deepSeen.height) : QSize(); }
  double FrameMs() const { return frameMs; }
  // While kept, a frame whose sky and ground come out as the last kept ones takes them
  // from a copy on the graphics card instead of drawing them again. The copy costs about
  // the frame's own memory once more, so it is kept only while a still view is drawn
  // many times over (a video); turning it off frees it.
  void KeepStillBackdrop(bool on);
  bool StillBackdropKept() const { return backdropHeld; }
  // Has the next frame draw, with no pixel to show for it, in every state a part's first
  // frame draws in, so that the GL's work of a first draw is done before the part is
  // there (while a large part is read). Once a context; the picture stays as it was.
  void ReadyPartDrawing();
  bool PartDrawingReady() const { return warmth.done; }
  // The same while the view is not on screen (behind the start page): it draws until it
  // has drawn in the state the next frame meets, which its first frame does not leave.
  void ReadyPartDrawingAside();
  bool PartDrawingReadyForNextFrame();

  // ---- look ----
  static const InkColours& Ink();
  static Vec3 Paint(const QColor& colour);
  void LookChanged();

  // ---- parts ----
  QString PartNameAt(int index) const;
  QString PartName() const;
  // The driver's name for itself (GL_RENDERER), read when the context was made; empty
  // before there is one.
  QString Renderer() const { return renderer; }
  Vec3 PartPosition() const;
  Vec3 PlacementOf(int index) const;
  void SetPlacement(int index, const Vec3& atMm);
  bool SetPartHidden(int index, bool hidden);
  bool PartHidden(int index) const;
  bool IsolatePart(int index);
  bool IsolateParts(const QList<int>& indices);
  void ShowAllParts();
  int HiddenParts() const;
  int IndexOfPart(const QString& name) const;
  bool SelectPartNamed(const QString& name);
  void SelectPart(int index);
  void ClearParts();
  void TakeParts(std::vector<ViewportPart>&& list);
  const ViewportPart& Holder(const ViewportPart& part) const;
  qint64 TriangleCount() const;
  qint64 EdgeCount() const;
  double EdgeBuildMs() const;
  Vec3 EyeNow() const;
  static Vec3 ToWorld(const ViewportPart& part, const Vec3& p);
  static Vec3 ToLocal(const ViewportPart& part, const Vec3& p);
  void OwnMesh(int index);
  const std::vector<ViewportPart>& Parts() const { return parts; }
  int SelectedPart() const { return selectedPart; }
  QString DrawnSummary() const { return drawnSummary; }
  bool BodyDrawnSelected(int index) const;
  void ForgetWhatWasLit();

  // ---- opening ----
  bool OpenPart(const QString& path, QString& reason);
  // Once, when the next part opened is read aside: called as its reading begins, after
  // its page, tab and panels are in place, to show a window kept hidden until then.
  void ShowWindowAsReadBegins(std::function<void()> show) { showAsReadBegins = std::move(show); }
  bool ShowAssembly(const QJsonObject& record, const QString& folder, QString& reason);
  bool ShowAssemblyTree(const QJsonObject& record, const QString& folder, QString& reason);
  QStringList PartsNotDrawn() const;

  // ---- camera, framing and zoom ----
  Camera& CameraNow() { return camera; }
  const Camera& CameraNow() const { return camera; }
  Mat4 ViewProjectionNow() const;
  bool WorldBounds(Vec3& min, Vec3& max) const;
  // The box of the parts shown alone: no result field (deformed, or solved on an older
  // shape), scan or sketch grows it.
  bool PartsBounds(Vec3& min, Vec3& max) const;
  void GrowBySketch(Vec3& min, Vec3& max, bool& grew) const;
  void UpdateZoomLimits();
  void ZoomRatioToward(float ratio, const QPointF& pixel, bool towardPointer);
  void DollyToward(float steps, const QPointF& pixel, bool towardPointer);
  void Wheel(float steps, const QPointF& pixel, bool towardPointer);
  void SetDepthRangeFromBounds();
  void FitToParts();
  void FrameAll();
  void FrameFirstContent();
  void FrameSelection();
  void PutEyeOn(const Vec3& direction);
  void SetOrthographic(bool on);
  bool FramedOnce() const { return framedOnce; }
  float GridStepMm() const { return gridStepMm; }
  // The spacing of the finest lines on screen: the sketch grid's step in a sketch that
  // shows it, else the ground's finest decade, which follows the zoom and not the snap step.
  float GridSpacingDrawnMm() const;

  // ---- ground ----
  GroundView GroundForView() const;
  void UpdateDrawnGround();
  const GroundView& GroundDrawn() const { return groundDrawn; }
  // The grid's vertices for the ground drawn, as RebuildGrid uploads them.
  std::vector<GridVertex> GridVertices() const;
  bool GroundPointUnderPixel(float x, float y, Vec3& point) const;
  void SayGroundUnder(const QPointF& pixel);
  // While a sketch tool waits for its point, the readout gives the point it will place
  // (snapped when a snap is taken), not the one under the pointer.
  void SayPointPlaced(const SketchPointMm& at);
  // Whether a pointer move also finds the part's point under it, for a readout that
  // shows it; off, a move costs no pick.
  void SetPartPointWanted(bool wanted);
  void SayPartUnder(const QPointF& pixel);
  void SayNoPartUnder();
  // The parts drawn changed under a pointer that has not moved (an undo, a rebuild): the
  // readouts say what is under it now, not what was.
  void SayAgainUnderPointer();
  // The pointer is over no point of the view: gone from it, or over a bar or box laid
  // over it (Finish Sketch, the view buttons), which the view hears nothing through.
  void SayPointerGone();
  GridVertex GroundVertexAbout(float x, float y, float cx, float cy, const Vec3& colour, float extent,
                               bool fade) const;
  static void AppendCircle(std::vector<GridVertex>& out, const Vec3& centre, float radius, int plane,
                           const Vec3& colour);
  static void AppendEightCorners(std::vector<GridVertex>& out, const Vec3* corners, const Vec3& colour);
  static void AppendBox(std::vector<GridVertex>& out, const Vec3& min, const Vec3& max, const Vec3& colour);

  // ---- edges ----
  void CollectEdges(bool onlyLitFaces, bool all, EdgeSets& sets) const;
  bool EdgeStatesLit() const;
  int EdgesDrawn() const;
  void LightVertex(int first, int second);

  // ---- previews, part edges and patterns ----
  bool ShowPreview(const QString& stlPath, const QString& name, const QList<PartFaceRun>& runs, QString& reason);
  void SetPartEdges(const QList<PartSubshape>& edges);
  void ForgetPartEdges();
  bool ShowPattern(const QJsonObject& record, const QString& folder, QString& reason);
  const std::vector<int>& EdgeOfSegment() const { return edgeOfSegment; }
  int SegmentsMatched() const { return segmentsMatched; }
  double EdgeMatchMs() const { return edgeMatchMs; }
  const QList<PartSubshape>& PartEdges() const { return partEdges; }

  // ---- picking under the pointer (widget pixels, y down) ----
  int TriangleUnderPixel(float x, float y) const;
  int FaceUnderPixel(float x, float y) const;
  bool SurfacePointUnderPixel(float x, float y, Vec3& point) const;
  bool EdgeHiddenFrom(const Vec3& a, const Vec3& b, float x, float y) const;
  bool PixelOfWorld(const Vec3& point, float& x, float& y) const;
  bool VertexPixel(int vertex, QPointF& pixel) const;
  int VertexUnderPixel(float x, float y) const;
  int PartUnderPixel(float x, float y) const;
  int EdgeUnderPixel(float x, float y, bool& onEdge, QString& kind) const;
  static float EdgePickRadiusPx() { return 8; }
  static float EdgeOverFaceRadiusPx() { return 4; }
  bool PixelForGround(const Vec3& point, QPointF& pixel) const;
  QJsonObject PointerRequestAt(const QPointF& pixel) const;
  Vec3 HandlePoint() const;
  float GizmoScaleNow(const Mat4& view) const;

  // ---- selection and highlighting ----
  enum class PickFilter : int { Any = 0, Vertex = 1, Edge = 2, Face = 3, Body = 4 };
  void SetPickFilter(PickFilter filter);
  PickFilter PickFilterNow() const { return PickFilter(pickFilter); }
  // A study's workspace gives its supports and loads faces only: there a click or hover
  // with every kind allowed takes the face under the pointer, never one of its edges.
  void SetStudyPicks(bool on) { studyPicks = on; }
  PickFilter ClickFilterNow() const {
    return studyPicks && PickFilterNow() == PickFilter::Any ? PickFilter::Face : PickFilterNow();
  }
  void LightFace(int face);
  void LightFaceAlso(int face);
  void LightNodeFaces(const QList<int>& faces);
  void SelectFaces(const QList<int>& faces);
  void LightEdge(int edge, const QList<int>& others);
  QList<int> PickedFaces() const;
  QList<int> AllFaces() const;
  QList<int> FacesInsideRegion(const QRect& rect) const;
  bool NormalToSelection(QString* why);
  void PreselectPart(const QPointF& pointer);
  void Preselect(float x, float y);
  QString HoveredPartName() const;
  int HoveredPart() const { return hoveredPart; }
  // The keyboard modifiers of the last pick click (docks family: the window's face pick).
  int PickModifiers() const { return pickModifiers; }
  int LitFace() const { return litFace; }
  int LitFaceAlso() const { return litFaceAlso; }
  // rig family: the point on the part's surface under the last face pick; false when the
  // pick found no surface there.
  bool SurfacePointOfPick(Vec3& point) const {
    point = surfacePoint;
    return surfaceHit;
  }
  QList<int> PickedFacesBeside() const { return pickedFaces; }
  QList<int> NodeFaces() const { return nodeFaces; }
  int LitEdge() const { return litEdge; }
  QList<int> LitEdgesAlso() const { return litEdgesAlso; }
  int PreselectedFace() const { return preselectedFace; }
  int PreselectedEdge() const { return preselectedEdge; }
  int PreselectedVertex() const { return preselectedVertex; }
  // The hover part pick is skipped while the last one was slow and recent; a test
  // sets how long the last one took.
  void SetLastPartPickMs(double ms) { partPickMs = ms; }
  // How long the view rests after a large part's frame before the heap its frames left
  // free is given back (500 ms); a test may shorten it.
  void SetHeapGiveBackMs(int ms) { heapGiveBackMs = ms; }

  // ---- placement arming, region and drag readouts ----
  void ArmPlacement(const QString& kind, float heightMm);
  void DisarmPlacement();
  bool PlacementArmed() const { return placementArmed; }
  void SetMoveArmed(bool on);
  bool MoveArmed() const { return moveArmed; }
  void SetRegionArmed(bool on);
  bool RegionArmed() const { return regionArmed; }
  QRect RegionRect() const { return regionRect; }
  QList<int> RegionFaces() const { return regionFaces; }
  void DrawRegion(QPainter& painter) const;
  bool HandleDragPixels(GizmoAxis axis, float pixels, QPointF& from, QPointF& to, QString& why) const;
  bool GroundDragPixels(const Vec3& from, const Vec3& to, QPointF& fromPx, QPointF& toPx, QString& why) const;
  bool snapsOn = true;
  bool measureArmed = false;
  // The gizmo's line sets as DrawGizmo draws them: arms, then plane outlines.
  void GizmoLines(std::vector<GridVertex>& arms, std::vector<GridVertex>& planes) const;
  void SetActiveAxis(GizmoAxis axis) { activeAxis = axis; update(); }
  void SetHandleAxisOnly(int axis) {
    axisOnly = unsigned(axis) <= 2 ? axis : -1;
    update();
  }

  // ---- passes of the later drawing families ----
  bool HandleShown() const;

  // The most corners one draw of the parts asks for: a large part is drawn in pieces of
  // this many (whole triangles).
  int partDrawPieceCorners = 3 * 65536;

  // Written directly by the View menu, then repainted.
  int drawStyle = 5;
  bool showGrid = true;
  bool showMeshEdges = false;
  bool showBounds = false;
  bool showSelectionOutline = true;
  bool showHandle = true;
  // Read by the main window's handler of the graphics verdict and its status bar.
  GlVerdict verdict;
  QString drawingSaid;

 signals:
  void PointerActMade(QJsonObject request);
  void ViewKeyPressed(QString name);
  void PickModeKeyPressed(int number);
  void DrawingChecked(bool able);
  void FrameDrawn();
  // A large part's read is about to begin, its page, tab and panels in place: what
  // settles around the view before the read's first frame settles now.
  void LargeReadBegins();
  void VisibilityChanged();
  void PartMoved();
  void PartMoveEnded(int index, QString name, Vec3 fromMm, Vec3 toMm);
  void PointPicked(Vec3 atMm, QString kind);
  void ConfirmKeyPressed();
  void FacePicked(int face, int triangle);
  void RegionPicked(QRect px, QList<int> faces);
  void VertexPicked(int vertex);
  void EdgePicked(int edge, bool near, QString lineKind);
  void ContextMenuWanted(QPoint at);
  void PartSelected(int index, QString name);
  void SelectionCleared();
  void PartHovered(QString name);
  void NormalToRefused(QString why);
  void SketchEdited();
  void SketchPicked();
  // The sketch's tool became another, by a button or by Escape.
  void SketchToolChanged();
  void GroundPointMoved(bool on, Vec3 atMm);
  // The point of the part under the pointer, in the world's millimetres; off: the
  // pointer is over no part. Signalled only while SetPartPointWanted holds.
  void PartPointMoved(bool on, Vec3 atMm);
  void FieldProbed(bool on, int vertex, double value);
  void PlaceFinished(Placement placed);
  void PlaceRefused(QString sentence);
  void PushPullFinished(int face, double signedMm);
  void SketchDrewNothing(QString sentence);
  void SketchShapeDrawn(QString sentence);
  void SketchFigureClicked(int constraintIndex);
  void SketchDeleteWanted();
  void SketchLeaveWanted();
  void ScanPicked(int count);
  void ScanRegionDrawn(QRect rect);
  void PoleChosen(int surface, int i, int j);
  void PoleDragged(int surface, int i, int j);
  void PoleMoved(int surface, int i, int j);
  void PartTurnEnded(int index, QString name, Vec3 fromDeg, Vec3 toDeg, Vec3 fromAt, Vec3 toAt);
  void PartScaleEnded(int index, QString name, int axis, float percent, Vec3 pivot, Vec3 axisDir);
  void PartsRegionPicked(QList<int> parts, QRect bounds);
  void EdgesRegionPicked(QList<int> edges, QRect bounds);

 protected:
  bool event(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintGL() override;

 private:
  // set-up
  GlVerdict BuildProgram(QOpenGLShaderProgram& program, const QString& label, const char* vertexSource,
                         const char* fragmentSource);
  GlVerdict MakeObjects();
  bool BindDeepDepth();
  void PaintTheRefusal();
  void LendTheWindowAVertexArray();
  // Frees what the context holds, with it current; a later context builds afresh.
  void ReleaseGl();
  void MakePrograms();
  void PaintRefusalText(QPainter& painter) const;
  bool CopyIntoFrame(const QImage& image);
  void SetLineWidths();

  // frame
  void DrawSky();
  void DrawGround(const Mat4& view, const Mat4& projection, float ortho);
  void SetLightingOn(QOpenGLShaderProgram& program, float ortho);
  void UploadParts();
  // Draws count corners of the part index buffer from corner first, with the part array bound.
  void DrawPartCorners(int first, int count);
  void DrawParts(const Mat4& view, const Mat4& projection, float ortho);
  void WarmPartDrawing(const Mat4& view, const Mat4& projection, float ortho);
  void ReleaseWarmth();
  // Once a frame that drew a large part is on screen, lets the driver give back what it
  // binned for it (see ViewportSceneRelease.cpp).
  void ReleaseDriverScenes();
  void ReleaseEmptyFrame();
  // The heap the first frame of the binary STL at path will fill, held while it is read
  // and, once read to be drawn, until that frame is on screen (see ViewportSceneRelease.cpp).
  void HoldHeapWhileReading(const QString& path);
  // Whether the driver bins its frames in this process's heap: a software renderer's.
  bool ScenesInHeap() const;
  void KeepHeapUntilDrawn(bool drawn);
  // What the window does after its first frame waits, while a large part is read to be
  // drawn, until that part's first frame is on screen (see common/AfterFirstPaint.h).
  void HoldStartStepsUntilDrawn();
  // The one part of a mesh file read, in place of every part, selected and framed; the
  // selection is not announced here.
  void SetReadPart(const QString& path, ReadMesh& read);
  // The edges of the part read, handed over before they were found, put into it once
  // they are (waiting for them): the first frame draws the faces meanwhile.
  void TakeEdgesToCome();
  void LetStartStepsGo();
  void LetHeapGo();
  void GiveBackHeapSoon();
  // The heap of a part whose frame was shown while its read's wait still ran, let go
  // once that wait has ended.
  void LetHeapGoDrawnWhileReading();
  Vec3 PartColour(const ViewportPart& part) const;

  // edges and line sets
  void UploadEdges(PartEdgeLines lines);
  void UploadPartArrays(const Vertex* vertices, std::size_t vertexCount, const quint32* numbers,
                        std::size_t numberCount);
  void DrawEdges(bool onlyLitFaces);
  void DrawEdgesOnGpu(const Mat4& view, const Mat4& projection);
  void DrawLineSet(const void* vertices, int count, float width, bool onTop);
  void DrawLineSetWith(const void* vertices, int count, float width, bool onTop, const Mat4& view,
                       const Mat4& projection, float nudge);
  Vec3 EdgeInk() const;
  int FaceOfTriangle(int triangle) const;

  // ground
  void RebuildGrid();

  // boxes
  void DrawBoxes();

  // passes that belong to later drawing families; each draws nothing until it is built
  void DrawModelLines();
  void DrawScan(const Mat4& view, const Mat4& projection, float ortho);
  void DrawGizmo();
  void DrawScanOverlay();
  bool FaceColoursGiven() const { return !faceColours.isEmpty(); }
  bool SketchOpen() const { return sketching; }
  bool SketchGridShown() const { return showSketchGrid; }

  // selection announcements: every change of the selected part is said
  void AnnounceSelection(int before, const QString& nameBefore);
  // picking helpers
  bool OpenPartShown() const;
  Ray RayAt(float x, float y) const;
  // The gizmo's plane square across world axis plane (0..2); false without a selected part.
  bool GizmoPlaneCorners(int plane, Vec3 corners[4]) const;

  // camera
  float ViewAspect() const;
  void FrameBox(const Vec3& min, const Vec3& max);

  // graphics objects
  std::unique_ptr<QOpenGLShaderProgram> partProgram;
  std::unique_ptr<QOpenGLShaderProgram> fieldProgram;
  std::unique_ptr<QOpenGLShaderProgram> gridProgram;
  std::unique_ptr<QOpenGLShaderProgram> handleProgram;
  std::unique_ptr<QOpenGLShaderProgram> backgroundProgram;
  std::unique_ptr<QOpenGLShaderProgram> edgeProgram;
  QOpenGLVertexArrayObject partArray;
  QOpenGLBuffer partBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer partIndexBuffer{QOpenGLBuffer::IndexBuffer};
  QOpenGLVertexArrayObject fieldArray;
  QOpenGLBuffer fieldBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLVertexArrayObject gridArray;
  QOpenGLBuffer gridBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLVertexArrayObject handleArray;
  QOpenGLBuffer handleBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLVertexArrayObject backgroundArray;
  QOpenGLBuffer backgroundBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLVertexArrayObject edgeArray;
  QOpenGLBuffer edgeBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLBuffer turningBuffer{QOpenGLBuffer::VertexBuffer};
  // The turning edges of the frame being drawn, each end with its way out of the surface;
  // kept, with the buffer's room, so that an orbit allocates nothing frame by frame.
  std::vector<float> turningPoints;
  int turningBufferBytes = 0;
  PartDrawingWarmth warmth;
  // Set by a frame that draws a large part, for the moment it is on screen.
  bool releaseScenesAfterSwap = false;
  // GL_RENDERER of the context, as the driver says it; empty before the first.
  QString renderer;
  enum class HeldHeap { None, WhileRead, UntilDrawn };
  HeldHeap heldHeap = HeldHeap::None;
  int heapGiveBackMs = 500;
  bool startStepsHeld = false;
  std::function<void()> showAsReadBegins;
  // Set once a frame has uploaded the parts since a large part's read began: the frame
  // that lets the held heap and the start's steps go, even where something asks for
  // another upload before it is on screen.
  bool partsUploadedSinceRead = false;
  std::shared_ptr<EdgesToCome> edgesToCome;
  QString edgesToComePath;
  // The edges came after the part's upload: the frame uploads them alone.
  bool edgesUploadPending = false;
  QTimer* heapGiveBack = nullptr;
  GLuint emptyFrameColour = 0;
  GLuint emptyFramebuffer = 0;

  // drawing verdict
  bool drawingChecked = false;
  // Inside a resize, whose frame is drawn by the next paint instead.
  bool resizing = false;
  // While a large part is read aside, until it is handed over.
  bool readingAside = false;
  bool heapDrawnWhileReading = false;

  // deep depth target
  struct Attachment {
    GLuint name = 0;
    bool texture = false;
    int width = 0;
    int height = 0;
    int samples = 0;
    bool operator==(const Attachment&) const = default;
  };
  GLuint deepFramebuffer = 0;
  GLuint deepDepthBuffer = 0;
  Attachment deepSeen;
  bool deepMade = false;
  bool deepComplete = false;

  // The anti-aliased frame: the view draws into many-sampled buffers of its own, kept
  // at the largest size the view has had, and resolves them into the widget's
  // single-sampled one. A layout settling resizes the view many times; each resize then
  // remakes only the small buffer, where the driver held on to the many-sampled ones
  // it had replaced. The scene's depth and the painter's stencil share the colour
  // through two framebuffers.
  int frameSamples = 0;
  // A software GL rasterises every sample of the anti-aliased frame on the processor:
  // the first frame of a large part just read is drawn single-sampled into the widget's
  // own buffer, so that the part shows sooner, and the anti-aliased frame is asked for
  // as soon as that one is on screen.
  bool plainPartFrameWanted = false;
  // The frame being drawn (and, once drawn, the one last drawn) is such a frame.
  bool plainFrameNow = false;
  // The view readies that frame's drawing behind the start page.
  bool plainWarmFrame = false;
  GLuint frameColour = 0;
  GLuint frameStencil = 0;
  GLuint paintFramebuffer = 0;
  QSize frameView;
  bool frameInUse = false;
  std::unique_ptr<QOpenGLPaintDevice> paintDevice;
  bool BindOwnFrame(int w, int h);
  void ReleaseOwnFrame();
  // Where the painter's overlays go: the frame being drawn, before it is resolved.
  QPaintDevice* PaintTarget();
  void TakeWidgetLook(QPainter& painter);
  void ResolveOwnFrame();

  // the still backdrop: everything the sky and the ground leave in colour and depth
  struct BackdropKey {
    std::array<float, 40> figures{};
    int flags = 0;
    quint64 grid = 0;
    Attachment target;
    QSize view;
    bool operator==(const BackdropKey&) const = default;
  };
  bool keepBackdrop = false;
  bool backdropHeld = false;
  BackdropKey backdropKey;
  GLuint backdropFramebuffer = 0;
  GLuint backdropColour = 0;
  GLuint backdropDepth = 0;
  quint64 gridGeneration = 0;
  bool BackdropFromCopy(const BackdropKey& key);
  void CopyBackdrop(const BackdropKey& key);
  void ReleaseBackdrop();

  // line widths
  float maxLineWidth = 1;
  float edgeWidthPx = 1;
  float wideLineWidthPx = 3;
  float markLineWidthPx = 2;

  // frame
  int partVertexCount = 0;  // corners in the part index buffer
  double frameMs = 0;
  // One monotonic clock for every time the viewport keeps: the wall clock may step back.
  QElapsedTimer clock;

  // ground
  float gridStepMm = 100;
  GroundView groundDrawn;
  int gridVertexCount = 0;
  bool gridDirty = false;

  // camera
  Camera camera;
  bool framedOnce = false;
  bool glideOn = false;

  // parts
  std::vector<ViewportPart> parts;
  int selectedPart = -1;
  int hoveredPart = -1;
  QList<int> alsoSelected;
  QString selectedGroup;
  bool partsUploadNeeded = false;
  QString drawnSummary;
  std::vector<Pick::FaceRun> faceRuns;
  std::vector<int> edgeOfSegment;
  QList<PartSubshape> partEdges;
  int segmentsMatched = 0;
  double edgeMatchMs = 0;

  // picks and highlights
  int litFace = -1;
  int litFaceAlso = -1;
  int preselectedFace = -1;
  int preselectedEdge = -1;
  int preselectedVertex = -1;
  int litEdge = -1;
  QList<int> litEdgesAlso;
  int litVertex = -1;
  int litVertexAlso = -1;
  QList<int> pickedFaces;
  QList<int> regionFaces;
  QList<int> nodeFaces;
  QRect regionRect;
  int pickFilter = 0;
  bool studyPicks = false;
  double partPickMs = 0;
  qint64 partPickAt = -1000000;
  double preselectMs = 0;

  // pointer and keys
  QPoint lastPos;
  QPoint pressPos;
  int pressedButton = 0;
  QJsonObject pressRequest;
  int pressModifiers = 0;
  int heldKey = 0;
  int dragPart = -1;
  Vec3 dragFromMm;
  bool ctrlHeld = false;
  bool faceBand = false;
  QPoint bandStart;
  bool surfaceHit = false;
  Vec3 surfacePoint;
  int pickModifiers = 0;
  GizmoAxis activeAxis = GizmoAxis::None;

  // handle and placement arming
  bool moveArmed = false;
  bool rotateArmed = false;
  bool scaleArmed = false;
  bool ringDragged = false;
  int handleArrow = 0;
  int activePlane = -1;
  int axisOnly = -1;
  bool placing = false;
  bool placementArmed = false;
  bool regionArmed = false;
  bool regionDragging = false;
  QPoint regionStart;
  bool hoverPlacementShown = false;
  Placement placement;
  Placement hoverPlacement;
  bool groundUnder = false;
  Vec3 groundUnderMm;
  bool partPointWanted = false;
  bool partUnder = false;
  Vec3 partUnderMm;
  // Where the pointer last was over the view, while it is over it.
  bool pointerOver = false;
  QPointF pointerAt;

  // ==== overlays: sketch display, datums, labels, study field and marks, poses,
  // parking and toolpath (kept in one block; the methods live in ViewportSketch,
  // ViewportLabels, ViewportField, ViewportFieldLegend, ViewportStudy, ViewportPoses,
  // ViewportPark and ViewportToolpath) ====
 public:
  // study field display, legend, probe, deformation and animation
  bool ShowField(const FieldRecord& record, int column, QString& reason);
  void HideField();
  const FieldColumn* FieldShown() const;
  double FieldValueAt(int node) const;
  // top: where the legend starts below what stands over the view's right edge; clear:
  // how far that thing reaches in from the edge, which a legend too long to start at top
  // keeps beside it rather than drawn over it.
  void SetLegendTop(int top, int clear = 0);
  int LegendTop() const { return legendTop; }
  QRect LegendRect() const { return legendRect; }
  const std::vector<QRect>& LegendInk() const { return legendInk; }
  QString legendContext;
  // Said under the context line while the field is of an earlier set-up than the one
  // the study's glyphs mark; empty otherwise.
  QString legendMark;
  // True while the field drawn is of an earlier set-up than the one the study's glyphs
  // mark: the smallest and largest value's figures then say so under their figures, as
  // the legend does, since the load's label beside them reads the set-up being made.
  bool fieldOutOfDate = false;
  // The legend's title, context and mark lines as drawn this frame, broken and cut to
  // the legend's width.
  QStringList legendLinesDrawn;
  // The figures beside the bar as drawn this frame, max down to min, then the key that
  // says what the white mark on the bar marks; and where that key stands.
  QStringList legendScaleDrawn;
  QRect legendMeanKey;
  void UploadField();
  void DrawField(const Mat4& view, const Mat4& projection, float ortho);
  void DrawFieldLegend(QPainter& painter);
  void DrawFieldMarks(QPainter& painter);
  // Where the legend put ink this frame (its lines, its bar with the ticks' figures and
  // the deformation line), a little wider for the halo: the load labels and the min and
  // max figures keep off these, not off the whole box, much of which is sky beside
  // right-aligned lines.
  std::vector<QRect> legendInk;
  // The study's support and load labels drawn this frame, in pixels: the min and max
  // labels keep clear of them, so that a support's "Fixed" is never overprinted.
  std::vector<QRectF> studyLabelsDrawn;
  // The load and heat arrows drawn this frame, shaft to head in pixels: the min and max
  // labels keep clear of them too, so that no arrow crosses a figure.
  std::vector<QLineF> studyArrowsDrawn;
  // Where the support glyphs stand this frame, in pixels: their own label and the min
  // and max labels stand off them.
  std::vector<QRectF> studyGlyphsDrawn;
  // Where the smallest and the largest value's figures were drawn this frame (empty
  // when not drawn).
  std::array<QRectF, 2> fieldMarkLabels;
  // And their leaders, from the point to the figure.
  std::array<QLineF, 2> fieldMarkLeaders;
  // And what each said, its lines joined by a line feed (empty when not drawn).
  std::array<QString, 2> fieldMarkTexts;
  QStringList FieldLegendSaid() const;
  // The frame drawn afresh with nothing picked, hovered or selected on it, then drawn
  // again as it was: a picture of a result shows the result, not what was clicked last.
  QImage GrabWithoutSelection();
  // The same picture drawn at the shape asked (a page's figure, say) and at the view's
  // own number of pixels, whatever shape the docks leave the view: a wide, short strip
  // would give a thin band with a tiny part in it. The view is put back as it was.
  QImage GrabWithoutSelectionShaped(const QSize& shape);
  QStringList TwoPeaksSaid(const FieldColumn& column) const;
  QString FieldMarkersSaid() const;
  bool FieldMarkerAt(bool largest, int& node, QPointF& pixel) const;
  bool FieldVertexPixel(int node, QPointF& pixel) const;
  // The node a smallest or largest value's marker points at: the extreme node itself when
  // the eye sees it, else one of the same value that it sees, else the extreme node.
  int FieldNodeMarked(const FieldColumn& column, int extreme) const;
  // Whether the drawn field's corner at is the first of the field the eye meets there.
  bool FieldCornerSeen(size_t at) const;
  int FieldVertexUnderPixel(float x, float y) const;
  void SayFieldUnder(const QPointF& pos);
  QString FieldProbeTextAt(int node) const;
  void SetFieldMarkers(bool on);
  void SetFieldProbe(bool on);
  bool FieldProbeOn() const { return fieldProbe; }
  void SetElementPeak(const QString& name, double value);
  int ProbedNode() const { return probedNode; }
  int FieldVertexCount() const { return fieldVertexCount; }
  bool FieldUploadNeeded() const { return fieldUploadNeeded; }
  // The field vertex buffer's floats as UploadField builds them: position, normal, colour.
  std::vector<float> FieldVertices() const;
  void ApplyDeformation();
  bool SetDeformation(int choice, QString& reason);
  QString DeformationSaid() const;
  void SetUndeformedShown(bool on);
  bool UndeformedShown() const { return undeformedShown; }
  double FieldDrawnLargestMoveMm() const;
  bool StartFieldAnimation(QString& reason);
  void StopFieldAnimation();
  void FieldAnimationAt(double t);
  QString FieldAnimationKind() const;
  void HoldFieldAnimationClock();
  bool FieldAnimationClockRuns() const;
  QList<int> FieldAnimationSteps() const { return animationSteps; }
  double FieldAnimationScale() const { return animationScale; }
  // resultvideo family: the deformation factor drawn now, and the largest move the
  // animation found when it started (0 without displacement).
  double FieldAnimationFactor() const { return animationFactor; }
  double FieldAnimationLargestMoveMm() const { return animationLargestMove; }
  double FieldAnimationPeriodSeconds() const;
  // The factor Auto gives a largest move on a part of the given diagonal, never below 1.
  static double AutoDeformation(double diagonalMm, double largestMoveMm);

  // toolpath
  void SetToolpath(const std::vector<ToolpathPiece>& pieces, float radiusMm);
  void SetToolpathTool(int move, const Vec3& atMm);
  void ClearToolpath();
  // Whether the workspace in front is the milling job's: another task's workspace keeps
  // the toolpath but does not draw it.
  void SetToolpathShown(bool shown);
  // Whether a frame draws the toolpath now.
  bool ToolpathDrawn() const;
  // A sentence written over the view where the toolpath is drawn: the path was cut round
  // another shape of the part than the one drawn, or was taken off for it. New pieces, or
  // none, take it away.
  void SetToolpathMark(const QString& mark);
  // The sentence as the frames write it now: empty while the job's workspace is not in
  // front or a result is drawn.
  QString ToolpathMarkShown() const;
  // The line vertices DrawToolpath hands over, two per segment.
  std::vector<GridVertex> ToolpathVertices() const;
  void AppendToolpathVertices(std::vector<GridVertex>& out) const;
  void DrawToolpath();

  // datums
  void SetDatums(const QJsonArray& datums);
  void DrawDatums(QPainter& painter);
  float DatumSizeMm() const;

  // labels and measurement
  void ShowMeasurement(const PartMeasured& measured);
  void ClearMeasurement();
  bool MeasurementShown() const { return measurementShown; }
  void DrawLabels();
  void PaintLabels(QPainter& painter);
  // Where the triad's centre sits for a widget h pixels high.
  static QPointF TriadCentre(int h) { return QPointF(56, h - 56); }

  // study marks, loads and supports
  void SetStudyMarks(const QList<StudyMark>& marks);
  void DrawStudyMarks(QPainter& painter);
  void SetStudyGlyphs(const QList<StudyGlyph>& glyphs);
  // results family: the glyphs drawn now, as the window handed them over.
  const QList<StudyGlyph>& StudyGlyphsDrawn() const { return studyGlyphs; }
  void SetStudyBodyFaces(const QList<int>& faces);
  bool StudyFaceTint(int face, Vec3& tint) const;
  void DrawStudyLoads(QPainter& painter);
  // The spread sample points of a glyph's face, in the order picked.
  struct Sample {
    Vec3 at;
    Vec3 normal;
  };
  std::vector<Sample> SpreadOver(const StudyGlyph& glyph) const;
  // Which of a face's sample spots stand clear of the face's rim (its outline and the
  // rims of its holes), kept while the face's triangles stay as they were: finding the
  // rim costs more than a frame should pay again.
  struct RimClearance {
    int face = -1;
    int first = 0;
    int count = 0;
    double sum = 0;
    std::vector<float> depth;  // each spot's distance from the rim, as a share of the farthest
  };
  mutable std::vector<RimClearance> rimClearances;
  // Gives the first part the face table a part session answered for it.
  void TakeFaceRuns(const QList<PartFaceRun>& runs);

  // poses
  bool PlayPoses(const PosesRecord& record, const QString& folder, QString& reason);
  void ShowPoseFrame(int frame);
  void HidePoses();
  int PoseFrame() const { return poseFrame; }
  // The frames of the track played and the bodies it poses; 0 when none is played.
  int PoseTrackFrames() const { return poseBodies.isEmpty() ? 0 : poses.frames; }
  int PosedBodies() const { return int(poseBodies.size()); }
  Vec3 PoseDrawnAt(int body) const;
  void PoseDrawnQuat(int body, float* wxyz) const;
  Vec3 PoseDrawnCentre(int body) const;

  // parking a document
  std::shared_ptr<ViewportHeld> ParkDocument();
  void RestoreDocument(const std::shared_ptr<ViewportHeld>& held);
  std::shared_ptr<ViewportHeld> CopyDocument() const;

  // sketch state, drawing and dimensions
  void StartSketch(SketchPlane plane);
  void StartSketchOnFace(const SketchFrame& frame, const QString& face, const QString& sketchName);
  bool SetSketchPlane(SketchPlane plane, QString& why);
  void StopSketch();
  void SetSketchTool(SketchTool tool);
  void ClearSketchSelection();
  void SketchTouched();
  void LookAtSketchPlane();
  void SetSketchSolution(const SketchSolution& solution);
  bool SetSketchSnap(const QString& name, bool on, QString& why);
  bool SketchSnapOn(const QString& name) const;
  bool SetSketchShow(const QString& name, bool on);
  bool SketchShowOn(const QString& name) const;
  bool SetPolygonSides(int sides, QString& why);
  bool SetSlotRadiusMm(double radiusMm, QString& why);
  static double AdaptiveSnapMm(double mm);
  double SketchSnapMm() const;
  double SketchSnapRadiusMm() const;
  SketchSnapHit SketchSnap(const SketchPointMm& at, const SketchPointMm* previous) const;
  bool SketchPointUnderPixel(float x, float y, SketchPointMm& out) const;
  bool SketchPixelFor(const SketchPointMm& at, QPointF& out, QString& why) const;
  static QString WhyNothingWasDrawn(SketchTool tool, double gridStepMm, double movedMm);
  QString SketchPlaceSaid() const;
  QString HoverSnapSaid() const;
  bool Sketching() const { return sketching; }
  const SketchDoc& SketchNow() const { return sketch; }
  SketchDoc& SketchNow() { return sketch; }
  SketchTool SketchToolNow() const { return sketchTool; }
  const SketchSolution& SketchSolutionNow() const { return sketchSolution; }
  bool SketchWasTouched() const { return sketchTouched; }
  void SetSketchPicks(const QList<int>& picks);
  QList<int> SketchPicksNow() const { return sketchPicks; }
  // sketch family: the click point of the latest click that picked sketch geometry
  bool SketchClickPoint(SketchPointMm& at) const {
    at = sketchClick;
    return sketchClickHeld;
  }
  void SetSketchClickPoint(const SketchPointMm& at) {
    sketchClick = at;
    sketchClickHeld = true;
  }
  // The Select tool's click on the sketch away from any mark: the entity within 8 pixels.
  void PickSketchEntity(const QPointF& pixel, bool add);
  void SetHoverSnap(const SketchSnapHit& hit);
  void SetStroke(const SketchPointMm& from, const SketchPointMm& to, const SketchRef& startRef);
  void DrawSnapGlyph(QPainter& painter);
  void DrawSketchDimensions(QPainter& painter);
  // A figure's box moved along `away` until it covers no badge or figure already drawn
  // in this frame, so that neither hides the other.
  // The sketch's geometry as drawn now, in pixels: its lines and the pieces of its
  // circles and arcs, and, where points are shown and asked for, the points' crosses.
  void SketchInkIn(std::vector<QLineF>& pieces, std::vector<QPointF>* points) const;
  static bool SketchInkCrosses(const std::vector<QLineF>& pieces, const QRectF& box);
  QRectF ClearOfSketchMarks(QRectF box, QPointF away) const;
  // The sketch's line lists as DrawSketch draws them: grid and axes, entities, crosses.
  void SketchLines(std::vector<GridVertex>& grid, std::vector<GridVertex>& entities,
                   std::vector<GridVertex>& crosses) const;
  Vec3 SketchWorld(const SketchPointMm& p) const;
  struct SketchMark {
    QRectF rect;
    int constraint = -1;
    bool figure = false;
    QString kind;
    int entity = 0;
  };
  const QList<SketchMark>& SketchMarks() const { return sketchMarks; }
  void DrawSketch();
  // A finished sketch, kept as the profile the next extrusion takes: drawn on its plane
  // or face while no sketch is open.
  void KeepFinishedSketch(const SketchDoc& doc);
  void ShowFinishedSketch(bool on);
  bool FinishedSketchShown() const { return finishedSketchShown; }
  const SketchDoc& FinishedSketch() const { return finishedSketch; }
  // Its lines as DrawSketch draws them outside sketch mode; empty while it is not shown.
  std::vector<GridVertex> FinishedSketchLines() const;

 private:
  // sketch
  SketchDoc sketch;
  bool sketching = false;
  SketchTool sketchTool = SketchTool::None;
  QList<int> sketchPicks;
  QList<int> sketchMarksPicked;
  SketchSolution sketchSolution;
  bool sketchTouched = false;
  SketchPointMm sketchClick;     // sketch family: the latest click that picked geometry
  bool sketchClickHeld = false;  // sketch family: there has been such a click
  SketchSnapWants snapWants{true, true, true, true, true, true, true, true, 0};
  bool gridSnap = false;
  bool showSketchGrid = true;
  bool showConstraints = true;
  bool showPoints = true;
  bool showDimensions = true;
  SketchSnapHit hoverSnap;
  bool strokeUnderWay = false;
  bool strokeAwaitsClick = false;
  SketchPointMm strokeFrom;
  SketchPointMm strokeFromRaw;
  SketchSnapHit strokeStartSnap;
  SketchRef strokeStartRef;
  SketchPointMm strokeTo;
  SketchTyped strokeTyped;
  QList<SketchPointMm> arcClicks;
  QList<SketchSnapHit> arcClickSnaps;
  int polygonSides = 6;
  bool polygonCircumscribed = false;
  double slotRadiusMm = 5.0;
  double sketchGridReachMm = 0;
  QString lastShapeSaid;
  QList<SketchMark> sketchMarks;
  SketchDoc finishedSketch;
  bool finishedSketchShown = false;
  void PutStrokeDown();
  void AdaptSketchGrid();
  // field
  bool undeformedShown = true;
  bool fieldMarkers = true;
  bool fieldProbe = true;
  QRect legendRect;
  int legendTop = 40;
  int legendClear = 0;
  // The legend's colour bar, one pixel row per colour, kept while its colours stay: the
  // painter then draws it as one picture it has already uploaded.
  QImage legendBar;
  bool fieldUploadNeeded = false;
  int fieldVertexCount = 0;
  int probedNode = -1;
  Vec3 FieldOffset() const;
  // animation
  int animationKind = 0;
  int animationSource = -1;
  int animatedColumn = -1;
  QList<int> animationSteps;
  double animationLow = 0;
  double animationHigh = 1;
  double animationLargestMove = 0;
  double animationScale = 1;
  bool animationMoves = false;
  double animationFactor = 0;
  QTimer* animationTimer = nullptr;
  qint64 animationStartMs = 0;
  double LargestMove(const int* columns) const;
  // toolpath
  std::vector<ToolpathPiece> toolpathPieces;
  float toolRadius = 0;
  int toolMove = -1;
  Vec3 toolAt;
  bool toolpathShown = true;
  QString toolpathMark;
  void DrawToolpathMark(QPainter& painter);
  // datums
  QJsonArray datums;
  // measurement
  PartMeasured measurement;
  bool measurementShown = false;
  void PaintMeasurement(QPainter& painter) const;
  void PaintTriad(QPainter& painter) const;
  // study marks, loads and supports
  QList<StudyGlyph> studyGlyphs;
  QList<StudyMark> studyMarks;
  QList<int> studyBodyFaces;
  // poses
  PosesRecord poses;
  int poseFrame = -1;
  QList<PoseLocal> poseBodies;
  QList<Vec3> poseDrawnAt;
  QList<std::array<float, 4>> poseDrawnQuat;
  // ==== end of the overlays block ====

  // ==== regions: region selection, scope, group selection and layer state
  // (ViewportRegion.cpp); sketch strokes and typed fields (ViewportSketchHand.cpp);
  // constraint glyphs, angle arcs and marks (ViewportSketchGlyphs.cpp) ====
 public:
  // What clicks and regions work on.
  enum class Scope : int { All = 0, Model = 1, Sketches = 2, Results = 3 };
  void SetRegionShape(RegionShape shape);
  void SetRegionCrossing(bool crossing);
  // The region being dragged, with a brush of 16 px.
  ScreenRegion RegionNow() const;
  // The press that starts a region drag, and each pointer position of the drag.
  void StartRegionDrag(const QPoint& press);
  void ExtendRegionDrag(const QPoint& at);
  void FinishRegion(const QPoint& release);
  QList<int> PartsInRegion(const ScreenRegion& region, bool crossing) const;
  QList<int> FacesInRegion(const ScreenRegion& region, bool crossing) const;
  QList<int> EdgesInRegion(const ScreenRegion& region, bool crossing) const;
  void DrawRegionOutline(QPainter& painter) const;
  const std::vector<RegionPx>& RegionPoints() const { return regionPoints; }
  QList<int> RegionParts() const { return regionParts; }
  void SetScope(Scope scope);
  Scope ScopeNow() const { return scopeNow; }
  bool ScopeTakesParts() const { return scopeNow == Scope::All || scopeNow == Scope::Model; }
  void SelectGroup(const QString& name, const QList<int>& indices);
  void SetAlsoSelected(const QList<int>& indices);
  QList<int> AlsoSelected() const { return alsoSelected; }
  QString SelectedGroup() const { return selectedGroup; }
  bool IsSelectedIndex(size_t index) const;
  QStringList PartNames() const;
  void SetPartLayerState(int index, bool hidden, bool locked, bool tinted, const Vec3& colour);
  bool PartLocked(int index) const;
  bool PartLayerHidden(int index) const;
  Vec3 PartTint(int index, bool& tinted) const;
  bool PartBounds(int index, Vec3& min, Vec3& max) const;
  // What a finished region selects: 0 faces of the part in hand, 1 parts, 2 its edges.
  int regionTakes = 0;

  // Sketch strokes of the two-point tools and the typed fields beside them.
  using TypedLengthReader = std::function<bool(const QString&, double&)>;
  void LandStroke(const SketchPointMm& at, const SketchSnapHit& snap, double rawMm);
  bool TypeIntoStroke(QKeyEvent* e);
  void ShowTypedFields();
  void NoteTypedFields();
  void PlaceTypedFields();
  QString SketchTypedSaid() const;
  bool EditFigureAt(const QPointF& pixel);
  bool SketchEscape();
  void SketchEscapeKey();
  bool SketchBackspace();
  void ReseatSketchChain(bool restart);
  void SetPolygonCircumscribed(bool on);
  bool PolygonCircumscribed() const { return polygonCircumscribed; }
  void KeepViewForSketch();
  bool RestoreViewAfterSketch();
  void FrameSketchView();
  void SetTypedLengthReader(const TypedLengthReader& reader) { typedLengthReader = reader; }
  bool StrokeDragging() const { return strokeUnderWay; }
  bool StrokeClicking() const { return strokeAwaitsClick; }
  bool StrokeChaining() const { return strokeChaining; }
  SketchPointMm StrokeStart() const { return strokeFrom; }
  SketchPointMm StrokeCurrent() const { return strokeTo; }
  const SketchTyped& StrokeTyped() const { return strokeTyped; }
  SketchSnapHit HoverSnapNow() const { return hoverSnap; }
  QString ShapeNote() const { return lastShapeSaid; }
  double SketchGridReachMm() const { return sketchGridReachMm; }
  // The typed fields' frame; null until a stroke first shows it.
  QFrame* TypedFrame() const { return typedFrame; }

  // Constraint glyphs, angle arcs and the marks of the last frame.
  void DrawSketchGlyphs(QPainter& painter);
  void DrawAngleArcs(QPainter& painter);
  bool PickSketchMark(const QPointF& pixel, bool add);
  bool SketchGlyphPixel(const QString& kind, int entity, QPointF& pixel, QString& why) const;
  QStringList SketchGlyphsSaid() const;
  QList<int> SketchFiguresPicked() const { return sketchMarksPicked; }
  void SetSketchFiguresPicked(const QList<int>& picked);
  // The straight steps of an angle arc of this sweep in degrees.
  static int AngleArcSteps(double sweepDeg);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  // The part index that is the only one shown, or -1.
  int LoneShownPart() const;
  // The sketch's share of the mouse and key handlers; each true when it took the event.
  bool SketchPressed(QMouseEvent* e);
  bool SketchMoved(QMouseEvent* e);
  bool SketchReleased(QMouseEvent* e);
  bool SketchKeyPressed(QKeyEvent* e);
  // Backspace and Escape belong to the stroke, not to the window's shortcuts.
  bool SketchWantsKey(const QKeyEvent* e) const;
  bool TypedFieldFocused() const;
  bool StrokeTakesFigures() const;
  void ChainFrom(int line);
  bool strokeChaining = false;
  TypedLengthReader typedLengthReader;
  QFrame* typedFrame = nullptr;
  QLabel* typedFirstLabel = nullptr;
  QLineEdit* typedFirst = nullptr;
  QLabel* typedSecondLabel = nullptr;
  QLineEdit* typedSecond = nullptr;
  bool viewKept = false;
  Camera keptCamera;
  float keptGridStepMm = 0;
  std::vector<RegionPx> regionPoints;
  QList<int> regionParts;
  Scope scopeNow = Scope::All;
  // ==== end of the regions block ====

  // ---- viewfinish: the handle's frame, pivot and drags, placement readout, pick trees ----
 public:
  // The axes the handle points along, and where it stands.
  enum class Coords : int { World = 0, Local = 1, View = 2, Pick = 3 };
  enum class Pivot : int { Center = 0, Origin = 1, PickedPoint = 2 };
  void SetCoords(Coords coords);
  void SetPivot(Pivot pivot);
  Coords CoordsNow() const { return coords; }
  Pivot PivotNow() const { return pivotRule; }
  void SetPickedPoint(bool on, const Vec3& at, const Vec3& direction);
  TurnHandle::Frame FrameOf(int index) const;
  TurnHandle::Frame HandleFrame() const;
  Vec3 PivotOf(int index) const;
  Vec3 PivotPoint() const;
  Vec3 HandleAxis(GizmoAxis axis) const;
  float HandleScale() const;
  GizmoAxis HandleArrowAt(float x, float y) const;
  bool HandlePlaneCorners(int plane, Vec3* corners) const;
  bool PlaneUnderPixel(int plane, float x, float y, Vec3& at) const;
  int HandlePlaneAt(float x, float y) const;

  // The rotate rings and the scale arrows; arming one clears the other two modes.
  void SetRotateArmed(bool on);
  void SetScaleArmed(bool on);
  bool RotateArmed() const { return rotateArmed; }
  bool ScaleArmed() const { return scaleArmed; }

  // ---- poles family: the open scan and the surfaces fitted on it, the current
  //      surface's control net and the handle that drags its chosen control point
  //      (ViewportScan.cpp, ViewportScanDraw.cpp, ViewportPoles.cpp) ----
  // What a left press on the scan does: nothing of the scan's own (the control net may
  // still take it), add a point for Curve on Scan, or drag a rectangle for Fit Surface.
  enum class ScanTool : int { None = 0, CurveOnScan = 1, FitSurface = 2 };
  // How the fitted surfaces are coloured.
  enum class ScanLook : int { Plain = 0, Deviation = 1, Zebra = 2, Curvature = 3 };
  // Reads a .stl, .obj or .ply scan and makes it the open one; on failure the scan that
  // was open stays and reason says why.
  bool LoadScan(const QString& path, QString& reason);
  // LoadScan in its two halves, for a caller that must know the file reads before it
  // changes anything of its own: the reading, which touches no view, and the taking of
  // what was read as the open scan, known by path.
  static std::unique_ptr<ScanDoc> ReadScan(const QString& path, QString& reason);
  void TakeScan(std::unique_ptr<ScanDoc> doc, const QString& path);
  void CloseScan();
  // The open scan, or null. Whoever changes its curves or surfaces calls ScanChanged.
  ScanDoc* ScanDocNow() { return scanDoc.get(); }
  const ScanDoc* ScanDocNow() const { return scanDoc.get(); }
  // Samples every surface again, measures it against the scan in the Deviation look, and
  // marks the surfaces' buffer for the next paint.
  void ScanChanged();
  // Choosing a tool ends a rectangle; any tool but Curve on Scan drops the picked points.
  void SetScanTool(ScanTool tool);
  ScanTool ScanToolNow() const { return scanTool; }
  void ClearScanPicks();
  const QList<Vec3>& ScanPicks() const { return scanPicks; }
  // Kept within 0.05..1.
  void SetScanOpacity(float opacity);
  float ScanOpacity() const { return scanOpacity; }
  // Recomputes at once: deviations are measured only in the Deviation look.
  void SetScanLook(ScanLook look);
  ScanLook ScanLookNow() const { return scanLook; }
  // The Fit Surface rectangle on screen; null when none is drawn.
  QRect ScanRegion() const { return scanRegion; }
  // One grid and one deviation per surface, in the surfaces' order; an unsound surface
  // keeps its place with an empty grid.
  const QList<SurfaceGrid>& SurfaceGrids() const { return surfaceGrids; }
  const QList<ScanDeviation>& SurfaceDeviations() const { return surfaceDeviations; }
  // The largest size of any measured deviation, at least 0.001 mm: the surfaces'
  // colours and the legend's bar span minus to plus this.
  double ScanDeviationRange() const;
  double CurvatureMin() const { return curvatureMin; }
  double CurvatureMax() const { return curvatureMax; }
  // The two buffers of the scan drawing, rebuilt at the next paint while their flags
  // are set; both need this widget's context current.
  void UploadScan();
  void UploadSurfaces();
  int ScanVertexCount() const { return scanVertexCount; }
  int SurfaceVertexCount() const { return surfaceVertexCount; }
  bool ScanNeedsUpload() const { return scanNeedsUpload; }
  bool SurfacesNeedUpload() const { return surfacesNeedUpload; }
  // What the two buffers hold now, read back from the graphics card; needs the context.
  std::vector<ScanVertex> ScanBufferNow(bool surfaces);
  // The scan's points that show inside the screen rectangle, each shared position once,
  // in mesh order; a point behind a nearer sheet of the scan is left out.
  QList<Vec3> ScanPointsInRect(const QRect& rect) const;
  // Neither setter recomputes: the caller follows it with ScanChanged.
  void SetControlNet(bool on);
  void SetScanCurrent(int index);
  bool ControlNetShown() const { return controlNet; }
  int ScanCurrent() const { return scanCurrent; }
  // The chosen control point (row along u, column along v), -1 and -1 for none.
  int PoleU() const { return poleU; }
  int PoleV() const { return poleV; }
  GizmoAxis PoleDragAxis() const { return dragAxis; }
  bool ChoosePole(int u, int v);
  // The chosen control point of the current surface; (0, 0, 0) when none.
  Vec3 PoleWorld() const;
  // The size unit of the chosen point's handle; its arms are 35 times it.
  float PoleGizmoScale() const;
  // For the model's hand: the pixel of a control point of the current surface, and a
  // pixel on an arrow of the handle, pixels from the arrow's middle towards its tip.
  bool PolePixel(int row, int column, QPointF& pixel, QString& reason) const;
  bool PoleAxisPixel(GizmoAxis axis, float pixels, QPointF& pixel, QString& reason) const;
  // Offered every press, move and release before the viewport's own handling; true
  // when the scan took the event.
  bool ScanPress(QMouseEvent* e);
  bool ScanMove(QMouseEvent* e);
  bool ScanRelease(QMouseEvent* e);
  // The two line sets drawn over the scan: the current surface's control net while it
  // is shown, and the chosen point's handle.
  void ControlNetLines(std::vector<GridVertex>& net, std::vector<GridVertex>& handle) const;
  // The curves as 160 segments each and the picked points joined in order, as drawn.
  void CurveAndPickLines(std::vector<GridVertex>& lines) const;
  // The legend of the look as label, tab and value; none without a scan or in Plain.
  QStringList ScanLegendSaid() const;

 private:
  // The current surface while a scan is open and it is valid; null otherwise.
  const ScanSurface* CurrentSurface() const;
  // The index of the chosen control point in the current surface's net; -1 when no
  // point of the current surface is chosen.
  int ChosenPoleIndex() const;
  std::unique_ptr<ScanDoc> scanDoc;
  bool controlNet = false;
  int scanCurrent = -1;
  int poleU = -1;
  int poleV = -1;
  GizmoAxis dragAxis = GizmoAxis::None;
  QPoint dragLastPx;
  ScanTool scanTool = ScanTool::None;
  ScanLook scanLook = ScanLook::Plain;
  float scanOpacity = 0.45f;
  QList<Vec3> scanPicks;
  // The Fit Surface rectangle's drag (the region selection has its own).
  bool scanRegionDragging = false;
  QPoint scanRegionPress;
  QRect scanRegion;
  QList<SurfaceGrid> surfaceGrids;
  QList<ScanDeviation> surfaceDeviations;
  double curvatureMin = 0;
  double curvatureMax = 0;
  int scanVertexCount = 0;
  int surfaceVertexCount = 0;
  bool scanNeedsUpload = false;
  bool surfacesNeedUpload = false;
  QOpenGLVertexArrayObject scanArray;
  QOpenGLBuffer scanBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLVertexArrayObject surfaceArray;
  QOpenGLBuffer surfaceBuffer{QOpenGLBuffer::VertexBuffer};
  // Built at the first paint that has something of the scan to draw, and never again
  // in the same context, even after a failure.
  std::unique_ptr<QOpenGLShaderProgram> scanProgram;
  bool scanProgramTried = false;
  bool scanProgramOk = false;
  // Makes the array and buffer on first use and fills the buffer with the vertices.
  void FillScanBuffer(QOpenGLVertexArrayObject& array, QOpenGLBuffer& buffer, const std::vector<ScanVertex>& vertices);

 public:
  // ---- end poles ----
  // ---- menus: what the View menu reads ----
  // The name of the selected group of parts; empty when none is selected.
  QString SelectedGroupName() const { return selectedGroup; }

  // ---- toolstate: the selection and region as the main toolbar reads them ----
  // The selected parts, the current one first, without repeats.
  QList<int> SelectedParts() const {
    QList<int> out;
    if (selectedPart >= 0) out.append(selectedPart);
    for (int index : alsoSelected)
      if (index >= 0 && !out.contains(index)) out.append(index);
    return out;
  }
  bool PickedPointSet() const { return pickedOn; }
  // bodies family: the picked point itself, for the place a task form opens in.
  Vec3 PickedPointAt() const { return pickedAt; }
  // bodies family: whether part 0 is the preview of the part in hand with its face table.
  bool PreviewFacesShown() const { return !faceRuns.empty(); }
  int regionShape = 0;          // 1 circle, 2 lasso, 3 paint; any other value the rectangle
  bool regionCrossing = false;  // region selection takes parts that cross the region
  bool StartRingDrag(float x, float y);
  void DragRing(const QPointF& pointer);
  void EndRingDrag();
  bool StartScaleDrag(float x, float y);
  void DragScale(const QPoint& pointer);
  void EndScaleDrag();
  void DragHandleArrow(const QPoint& previous, const QPoint& current);
  void DragHandlePlane(const QPoint& pointer);
  bool CancelHandleDrag();
  int DraggedRing() const { return ring; }
  float RingAngle() const { return ringAngle; }
  float ScalePercent() const { return scalePercent; }
  QString SnapTaken() const { return snapTaken; }

  // A part's hand turn (rotateDeg) and stretch written into its drawn mesh, always from
  // the mesh as first read.
  void BakeTurn(ViewportPart& part);
  void SetTurn(int index, const Vec3& deg);
  Vec3 TurnOf(int index) const;

  // The texts that follow the pointer while dragging, and the placement readout's rows
  // (label and value); empty when nothing is shown.
  QString RingReadoutText() const;
  QString MoveReadoutText() const;
  QList<QPair<QString, QString>> PlaceReadoutRows() const;
  void DrawRingReadout(QPainter& painter) const;
  void DrawMoveReadout(QPainter& painter) const;
  void DrawPlaceReadout(QPainter& painter) const;
  // The placement being dragged out, or shown where the pointer stands.
  const Placement& PlacementNow() const { return placement; }
  void ShowHoverPlacement(const Placement& shown);
  void HideHoverPlacement();
  // The outline of the body about to be placed, as DrawBoxes draws it.
  void PlacementOutline(std::vector<GridVertex>& out) const;
  // Where a body of a one-click kind would stand at a pixel: on the face under it or on
  // the ground; found false when nothing is there or the kind is not a one-click kind.
  Placement ClickPlacementAt(const QString& kind, float x, float y, bool& found) const;
  // A copy moved clear of the parts drawn when it would overlap them: along +X past them
  // on the ground, or lifted off the face it stands on; moved tells which.
  Placement ClearOfParts(const Placement& placement, bool& moved) const;

  // Point snaps for arrow drags and point picks: vertices and edge middles of the shown
  // parts' feature edges, and face centres (of the preview's faces, else of part boxes).
  void SetPointSnaps(bool vertex, bool edgeMidpoint, bool faceCentre);
  bool PointSnap(const QString& name) const;
  void SetPointPickArmed(bool on);
  bool PointPickArmed() const { return pointPickArmed; }
  bool PointSnapNear(float x, float y, int skip, Vec3& at, QString& kind) const;
  bool PickPointAt(float x, float y, Vec3& at, QString& kind);

  // The two shaders of the scan's program, checked with the others.
  static QByteArray ScanVertexSource();
  static QByteArray ScanFragmentSource();

 private:
  // The nearest triangle of a mesh under a ray, through a tree kept per mesh.
  bool NearestTriangle(const Ray& ray, const Mesh& mesh, const Vec3& offset, float& t, int& triangle) const;
  // The two pixels of every mesh edge of the part under this view (four floats an edge;
  // NaN for one not on screen), kept while the view and the edges stay.
  struct EdgePixels {
    Mat4 vp;
    float w = 0;
    float h = 0;
    Vec3 at;
    Vec3 eye;
    const void* storage = nullptr;
    size_t count = 0;
    std::uint64_t stamp = 0;
    std::vector<float> ends;
  };
  const std::vector<float>& EdgePixelsNow(const ViewportPart& part, const Vec3& eye, const Mat4& vp, float w,
                                          float h) const;
  bool ReadoutAnchor(const Vec3& centre, QPointF& anchor) const;
  void DrawRings();
  void EndMoveDrag();

  Coords coords = Coords::World;
  Pivot pivotRule = Pivot::Center;
  bool pickedOn = false;
  Vec3 pickedAt;
  Vec3 pickedDirection{0, 0, 1};
  Vec3 planeAnchor;
  QString snapTaken;
  int ring = -1;
  QPointF ringPress;
  Vec3 ringCentre;
  Vec3 ringAxis;
  Vec3 turnStart;
  Vec3 placeStart;
  float ringAngle = 0;
  float turnStep = 5;
  float scaleStep = 10;
  int scaleAxis = -1;
  QPoint scalePress;
  Vec3 scalePivot;
  Vec3 scaleDirection;
  Vec3 scaleStart;
  float scalePercent = 100;
  bool vertexSnap = false;
  bool edgeMidpointSnap = false;
  bool faceCentreSnap = false;
  bool pointPickArmed = false;
  bool oneClickPress = false;  // a left press while placing is armed: a click places a body
  mutable std::vector<std::shared_ptr<const TriangleTree>> pickTrees;
  mutable EdgePixels edgePixels;

  // ---- interaction: push/pull with its value box, the pointer's modelling gestures,
  // face and part paint, the solver mesh overlay and the wheel glide (the methods live
  // in ViewportModel.cpp and ViewportModelPaint.cpp) ----
 public:
  // Push/pull of one flat face of the part in hand along its normal.
  bool ArmPushPull(const PartSubshape& face, const QList<PartSubshape>& subshapes, QString& reason);
  void DisarmPushPull();
  void SetPushPullMm(double mm);
  double PushPullMm() const { return pushPullMm; }
  int PushPullFace() const { return pushPullFace; }
  bool PushPullDragging() const { return pushPullDragging; }
  const HandModelling::FaceOutline& PushPullOutline() const { return pushPullOutline; }
  bool PushPullAnchor(QPointF& point) const;
  bool PushPullDragPixels(double probeMm, QPointF& base, QPointF& tip, QString& reason) const;
  // The outline where the face is and where it goes, as DrawModelLines draws it.
  void PushPullLines(std::vector<GridVertex>& out) const;
  // The pointer and key events offered to modelling first; true when taken.
  bool ModelPress(QMouseEvent* e);
  bool ModelMove(QMouseEvent* e);
  bool ModelRelease(QMouseEvent* e);
  bool ModelKey(QKeyEvent* e);
  // The small value box that stands beside a pixel and answers its text on Return.
  void AskValue(const QString& label, const QString& text, const QPointF& at, std::function<void(QString)> answer);
  bool AcceptValue();
  void PutValueAway();
  bool ValueAsked() const;
  QString ValueLabel() const;
  QString ValueText() const;
  // Moves a floating tool panel to the view's top right.
  void PlaceToolPanel(QWidget* panel);
  void DrawModelLabels(QPainter& painter);
  bool PlacePreviewShown() const { return hoverPlacementShown; }
  const Placement& PlacePreview() const { return hoverPlacement; }

  // Colours of the faces of the part in hand and of whole parts.
  void SetFaceColours(const QHash<int, Vec3>& colours);
  const QHash<int, Vec3>& FaceColours() const { return faceColours; }
  void SetPartPaint(int index, bool painted, const Vec3& colour);
  bool PartPaint(int index, Vec3& colour) const;
  // The face runs DrawFaceColours draws: first vertex, vertex count and colour of each.
  struct ColourRun {
    int first = 0;
    int count = 0;
    Vec3 colour;
  };
  QList<ColourRun> FaceColourRuns(const Vec3& baseColour, int firstVertex) const;

  // A study's solver mesh drawn as a net of thin lines, each mesh edge once.
  void ShowSolverMesh(const FieldRecord& record);
  void HideSolverMesh();
  const std::vector<GridVertex>& SolverMeshLines() const { return solverLines; }
  int SolverMeshTriangles() const { return solverTriangles; }

  // Wheel turns spread over a few frames while the glide is on.
  void SetGlideOn(bool on) { glideOn = on; }
  bool GlideOn() const { return glideOn; }
  void GlideTick();
  float GlideLeft() const { return glide.amount; }
  bool GlideRunning() const;
  bool GlideTimerMade() const { return glideTimer != nullptr; }
  // How many parts carry a hand turn.
  int TurnedParts() const;

 private:
  void DrawFaceColours(const Vec3& baseColour, int firstVertex, int colourLocation);
  void DrawSolverMesh();
  void PushPullPreview(const QString& text);
  bool PushPullCentre(Vec3& anchor) const;
  int pushPullFace = -1;
  HandModelling::FaceOutline pushPullOutline;
  double pushPullMm = 0;
  bool pushPullDragging = false;
  QPoint pushPullPress;
  double pushPullAtPress = 0;
  QFrame* valueFrame = nullptr;
  QLabel* valueLabel = nullptr;
  QLineEdit* valueField = nullptr;
  std::function<void(QString)> valueAnswer;
  QHash<int, Vec3> faceColours;
  std::vector<GridVertex> solverLines;
  int solverTriangles = 0;
  bool solverUploadNeeded = false;
  int solverVertexCount = 0;
  QOpenGLVertexArrayObject solverArray;
  QOpenGLBuffer solverBuffer{QOpenGLBuffer::VertexBuffer};
  HandModelling::WheelGlide glide;
  QPointF glidePixel;
  bool glideAtCursor = false;
  QTimer* glideTimer = nullptr;
  // The millimetres an arrow drag's pointer has travelled along the arrow since the press.
  float arrowTravelMm = 0;
  // The pixels of each part's feature edges (both ends and the middle, six floats an
  // edge, NaN where none shows), kept while the view, the part's place and its edges stay,
  // so that a pointer move of an arrow drag scans them without projecting.
  struct SnapPixels {
    Mat4 vp;
    float w = 0;
    float h = 0;
    Vec3 at;
    bool turned = false;
    Mat3 turn;
    const void* storage = nullptr;
    size_t count = 0;
    std::uint64_t stamp = 0;
    std::vector<float> xy;
  };
  const std::vector<float>& SnapPixelsNow(size_t index, const Mat4& vp, float w, float h) const;
  mutable std::vector<SnapPixels> snapPixels;

  // ---- move family: the steps of ring and scale drags (0: no snapping), and whether a
  //      handle drag is under way ----
 public:
  void SetTurnStep(float degrees) { turnStep = degrees; }
  void SetScaleStep(float percent) { scaleStep = percent; }
  float TurnStepNow() const { return turnStep; }
  float ScaleStepNow() const { return scaleStep; }
  bool HandleDragging() const { return ring >= 0 || scaleAxis >= 0 || handleArrow != 0 || activePlane >= 0; }
  // ---- end move ----
};

// A document's viewport content moved out while another document is shown.
struct ViewportHeld {
  Camera camera;
  std::vector<ViewportPart> parts;
  int selectedPart = -1;
  QString drawnSummary;
  std::vector<Pick::FaceRun> faceRuns;
  int litFace = -1;
  int litFaceAlso = -1;
  QList<int> pickedFaces;
  QList<PartSubshape> partEdges;
  int litEdge = -1;
  QList<int> litEdgesAlso;
  ViewportFieldState field;
  PosesRecord poses;
  int poseFrame = -1;
  QList<PoseLocal> poseBodies;
  QList<Vec3> poseDrawnAt;
  QList<std::array<float, 4>> poseDrawnQuat;
  bool framedOnce = false;
  // The toolpath milled on the document's part, with the tool where the scrubber left it.
  std::vector<ViewportWidget::ToolpathPiece> toolpath;
  float toolRadius = 0;
  int toolMove = -1;
  Vec3 toolAt;
  QString toolpathMark;
  // The document's scan with its curves and surfaces, and how it was being looked at;
  // a tool half used (picks, a rectangle) is not kept.
  std::unique_ptr<ScanDoc> scan;
  int scanCurrent = -1;
  bool controlNet = false;
  ViewportWidget::ScanLook scanLook = ViewportWidget::ScanLook::Plain;
  // The document's finished sketch, the profile its next extrusion takes.
  SketchDoc finishedSketch;
  bool finishedSketchShown = false;
};

// Writes text with a dark outline: four times in (21, 21, 21) moved one pixel left,
// right, up and down, then in the colour; the pen is left at the colour.
void HaloText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QColor& colour);
// The same with the text's baseline starting at a point.
void HaloText(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& colour);
// The figure a sketch dimension of that kind writes beside its geometry: a length in the
// preferred unit system with its unit ("R12.5 mm", "x 2.75591 in"), an angle in degrees.
QString SketchDimensionFigure(const QString& kind, double value);
// The file a record means by a path, by the one rule every record reader of the
// viewport follows (a regular file below the size cap, inside the record's folder or
// the project); empty when there is none.
QString RecordFileBeside(const QDir& folder, const QString& path);
// What one pixel covers at the camera's target, in mm.
float MillimetresPerPixel(const Camera& camera, int viewHeightPx);

// ---- the small file functions every record reader of the viewport shares ----

// The file's top-level JSON object; an empty object when it is not a regular file
// below the sidecar size cap, cannot be read, or does not hold one JSON object.
QJsonObject ReadJsonObject(const QString& path);
// The first three entries of the array as numbers (each non-number reads 0), or the
// fallback when the array is shorter.
Vec3 TripleFrom(const QJsonArray& array, const Vec3& fallback);
// Gives the part the kernel's measured box when its mesh could not be read; true when
// a box is drawn. why says which, in either case.
bool BoxInsteadOfMesh(ViewportPart& part, const QJsonObject& build, const QString& meshPath, const QString& fileName,
                      const std::string& readerReason);
// The outline of a one-click body's node ("box", "wedge", "cylinder", "cone", "sphere",
// "torus") as line segments; other kinds add nothing.
void AppendPlacementOutline(std::vector<GridVertex>& out, const QJsonObject& node, const Vec3& colour);

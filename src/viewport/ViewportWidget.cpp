// The viewport widget: construction, the graphics set-up and its verdict, and the
// drawing of one frame. The other families of its methods live in the files named
// after them (ViewportParts, ViewportOpen, ViewportCamera, ViewportGrid, ViewportEdges).

#include "viewport/ViewportWidget.h"
#include "viewport/MeshReading.h"

#include "common/Preferences.h"

#include <QColor>
#include <QFont>
#include <QGenericMatrix>
#include <QResizeEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QImage>
#include <QOpenGLExtraFunctions>

#include <cmath>
#include <thread>

namespace {

// From this many corners (200,000 triangles) a frame that draws the parts is followed by
// the driver's scenes being let go (ViewportSceneRelease.cpp).
constexpr int kLargePartCorners = 600000;

ViewportWidget::GlFault faultAsked = ViewportWidget::GlFault::None;

// The depth every geometry fragment keeps: reversed, larger is nearer. In
// orthographic projection the rasterised depth; in perspective the near distance
// over the eye distance. The nudge is a ratio, so it orders coplanar layers at any
// distance where a polygon offset cannot.
//
// Where the driver maps clip z over w straight onto the depth range (clip control,
// GL 4.5), the vertex stage puts that depth in its clip z (KESK_CLIP_DEPTH) and the
// fragment stage writes none: a fragment stage that writes depth is shaded before its
// depth test, every fragment of it, and a software GL (llvmpipe) drew a
// million-triangle part's frame a seventh slower so. The rasteriser's depth is taken
// at each sample, inside the triangle. The view's clipping then ends at the nudged
// depth, a few thousandths of the near distance from where it ended. With the usual
// -1 to 1 a far fragment's depth, a small fraction, would be taken from a figure near
// -1 and lose the precision the nudges need, so there the fragment stage writes it.
//
// That written depth comes from the clip position's z and w, interpolated at the
// centroid of the samples a fragment covers: with multisampling a fragment on a
// triangle's rim is shaded at the pixel centre, which may lie outside the triangle,
// and a depth taken there (gl_FragCoord) would stand in front of the edge lines drawn
// on that rim.
const char* const kClipDepth =
    "uniform float uNearMm;\n"
    "uniform float uOrtho;\n"
    "#ifdef KESK_CLIP_DEPTH\n"
    "void PutClip(vec4 clip, float nudge) {\n"
    "  clip.z = nudge * (uOrtho > 0.5 ? 0.5 * (clip.z + clip.w) : uNearMm);\n"
    "  gl_Position = clip;\n"
    "}\n"
    "#else\n"
    "noperspective centroid out vec2 vDepth;\n"
    "void PutClip(vec4 clip, float nudge) {\n"
    "  gl_Position = clip;\n"
    "  vDepth = vec2(clip.z, 1.0) / clip.w;\n"
    "}\n"
    "#endif\n";

const char* const kDepthExpression =
    "#ifdef KESK_CLIP_DEPTH\n"
    "void KeepDepth(float nudge) {}\n"
    "#else\n"
    "noperspective centroid in vec2 vDepth;\n"
    "void KeepDepth(float nudge) {\n"
    "  float d = uOrtho > 0.5 ? 0.5 * vDepth.x + 0.5 : uNearMm * vDepth.y;\n"
    "  gl_FragDepth = clamp(d * nudge, 0.0, 1.0);\n"
    "}\n"
    "#endif\n";

const char* const kLightUniforms =
    "uniform float uNearMm;\n"
    "uniform float uOrtho;\n"
    "uniform float uDepthNudge;\n"
    "uniform vec3 uEye;\n"
    "uniform float uFillFloor;\n"
    "uniform float uFillRange;\n"
    "uniform vec3 uKeyDirection;\n"
    "uniform float uKeyStrength;\n"
    "uniform float uRimStrength;\n"
    "uniform float uRimPower;\n";

// A back face is lit as the front it hides: a mesh with stray winding must not read
// as holes. The sky blends along Z because the world is Z up.
const char* const kLightFunction =
    "float LightAt(vec3 normal, vec3 world) {\n"
    "  vec3 toEye = normalize(uEye - world);\n"
    "  vec3 n = length(normal) > 1e-8 ? normalize(normal) : toEye;\n"
    "  if (!gl_FrontFacing) n = -n;\n"
    "  float fill = uFillFloor + uFillRange * (0.5 + 0.5 * n.z);\n"
    "  float key = uKeyStrength * max(0.0, dot(n, normalize(uKeyDirection)));\n"
    "  float rim = uRimStrength * pow(1.0 - abs(dot(n, toEye)), uRimPower);\n"
    "  return min(1.0, fill + key + rim);\n"
    "}\n";

// Each vertex stage below takes its clip position as two matrix-vector products, not a
// matrix product and one: a software GL (llvmpipe) runs the stage for every corner of a
// million-triangle part, and did the matrix product each time.
const QByteArray& PartVertex() {
  static const QByteArray text = QByteArray("#version 330 core\n") +
                                 "layout(location = 0) in vec3 inPosition;\n"
                                 "layout(location = 1) in vec3 inNormal;\n"
                                 "uniform mat4 uView;\n"
                                 "uniform mat4 uProjection;\n"
                                 "uniform vec3 uOffset;\n"
                                 "uniform mat3 uOrient;\n"
                                 "out vec3 vWorld;\n"
                                 "out vec3 vNormal;\n"
                                 "uniform float uDepthNudge;\n" +
                                 kClipDepth +
                                 "void main() {\n"
                                 "  vec3 world = uOrient * inPosition + uOffset;\n"
                                 "  vWorld = world;\n"
                                 "  vNormal = uOrient * inNormal;\n"
                                 "  PutClip(uProjection * (uView * vec4(world, 1.0)), uDepthNudge);\n"
                                 "}\n";
  return text;
}

const QByteArray& FieldVertex() {
  static const QByteArray text = QByteArray("#version 330 core\n") +
                                 "layout(location = 0) in vec3 inPosition;\n"
                                 "layout(location = 1) in vec3 inNormal;\n"
                                 "layout(location = 2) in vec3 inColour;\n"
                                 "uniform mat4 uView;\n"
                                 "uniform mat4 uProjection;\n"
                                 "uniform vec3 uOffset;\n"
                                 "out vec3 vWorld;\n"
                                 "out vec3 vNormal;\n"
                                 "out vec3 vColour;\n"
                                 "uniform float uDepthNudge;\n" +
                                 kClipDepth +
                                 "void main() {\n"
                                 "  vec3 world = inPosition + uOffset;\n"
                                 "  vWorld = world;\n"
                                 "  vNormal = inNormal;\n"
                                 "  vColour = inColour;\n"
                                 "  PutClip(uProjection * (uView * vec4(world, 1.0)), uDepthNudge);\n"
                                 "}\n";
  return text;
}

const QByteArray& GridLineVertex() {
  static const QByteArray text = QByteArray("#version 330 core\n") +
                                 "layout(location = 0) in vec3 inPosition;\n"
                                 "layout(location = 1) in vec3 inColour;\n"
                                 "uniform mat4 uView;\n"
                                 "uniform mat4 uProjection;\n"
                                 "out vec3 vColour;\n"
                                 "uniform float uNudge;\n" +
                                 kClipDepth +
                                 "void main() {\n"
                                 "  vColour = inColour;\n"
                                 "  PutClip(uProjection * (uView * vec4(inPosition, 1.0)), uNudge);\n"
                                 "}\n";
  return text;
}

// A turning edge lies on the rim of the surface it outlines, and the surface just
// inside the rim is nearer the eye than the rim itself by far more than any depth
// nudge: a line centred on the rim loses every pixel whose centre falls on the
// surface. Such a line carries the way out of its surface (inOutward) and is moved
// that way on screen by half its width (uShiftPx), so that it lies wholly beside the
// surface and is hidden only by what stands in front. Feature edges carry no way out.
const QByteArray& EdgeVertex() {
  static const QByteArray text = QByteArray("#version 330 core\n") +
                                 "layout(location = 0) in vec3 inPosition;\n"
                                 "layout(location = 1) in vec3 inOutward;\n"
                                 "uniform mat4 uView;\n"
                                 "uniform mat4 uProjection;\n"
                                 "uniform vec3 uOffset;\n"
                                 "uniform mat3 uOrient;\n"
                                 "uniform vec3 uInk;\n"
                                 "uniform vec2 uViewportPx;\n"
                                 "uniform float uShiftPx;\n"
                                 "out vec3 vColour;\n"
                                 "uniform float uNudge;\n" +
                                 kClipDepth +
                                 "void main() {\n"
                                 "  vColour = uInk;\n"
                                 "  vec4 clip = uProjection * (uView * vec4(uOrient * inPosition + uOffset, 1.0));\n"
                                 "  vec4 way = uProjection * (uView * vec4(uOrient * inOutward, 0.0));\n"
                                 "  vec2 screen = (way.xy * clip.w - clip.xy * way.w) * uViewportPx;\n"
                                 "  float length2 = dot(screen, screen);\n"
                                 "  if (uShiftPx > 0.0 && length2 > 0.0 && clip.w > 0.0)\n"
                                 "    clip.xy += screen * inversesqrt(length2) * (2.0 * uShiftPx / uViewportPx) * clip.w;\n"
                                 "  PutClip(clip, uNudge);\n"
                                 "}\n";
  return text;
}

const char* const kBackgroundVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec2 inCorner;\n"
    "out float vDown;\n"
    "void main() {\n"
    "  vDown = 0.5 - 0.5 * inCorner.y;\n"
    "  gl_Position = vec4(inCorner, 0.0, 1.0);\n"
    "}\n";

const char* const kBackgroundFragment =
    "#version 330 core\n"
    "uniform vec3 uTop;\n"
    "uniform vec3 uBottom;\n"
    "in float vDown;\n"
    "out vec4 outColour;\n"
    "void main() {\n"
    "  outColour = vec4(mix(uTop, uBottom, vDown), 1.0);\n"
    "}\n";

// Clip z over w taken as the depth itself, 0 to 1, where the driver offers it (GL 4.5
// or its extension): the vertex stage can then keep the depth the fragment stage
// would otherwise write. Every program of such a context is built that way.
using ClipControl = void(QOPENGLF_APIENTRYP)(GLenum, GLenum);

ClipControl ClipControlOf(QOpenGLContext* context) {
  if (!context) return nullptr;
  if (context->format().version() < qMakePair(4, 5) && !context->hasExtension("GL_ARB_clip_control"))
    return nullptr;
  return reinterpret_cast<ClipControl>(context->getProcAddress("glClipControl"));
}

bool ClipDepthOffered(QOpenGLContext* context) {
  return ClipControlOf(context) != nullptr;
}

void TakeClipDepth(QOpenGLContext* context) {
  if (const ClipControl clipControl = ClipControlOf(context)) clipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
}

// The three fragment texts, joined once around the one depth expression.
const QByteArray& PartFragment() {
  static const QByteArray text = QByteArray("#version 330 core\n") +
                                 "in vec3 vWorld;\n"
                                 "in vec3 vNormal;\n"
                                 "out vec4 outColour;\n" +
                                 kLightUniforms +
                                 "uniform int uMode;\n"
                                 "uniform vec3 uTint;\n" +
                                 kDepthExpression + kLightFunction +
                                 "void main() {\n"
                                 "  KeepDepth(uDepthNudge);\n"
                                 "  if (uMode != 0) { outColour = vec4(uTint, 1.0); return; }\n"
                                 "  outColour = vec4(uTint * LightAt(vNormal, vWorld), 1.0);\n"
                                 "}\n";
  return text;
}

const QByteArray& FieldFragment() {
  static const QByteArray text = QByteArray("#version 330 core\n") + ViewportWidget::LitColourHead().toUtf8() +
                                 "uniform float uLightWeight;\n"
                                 "void main() {\n"
                                 "  KeepDepth(uDepthNudge);\n"
                                 "  float light = LightAt(vNormal, vWorld);\n"
                                 "  outColour = vec4(vColour * mix(1.0, light, uLightWeight), 1.0);\n"
                                 "}\n";
  return text;
}

const QByteArray& GridFragment() {
  static const QByteArray text = QByteArray("#version 330 core\n") +
                                 "in vec3 vColour;\n"
                                 "out vec4 outColour;\n"
                                 "uniform float uNearMm;\n"
                                 "uniform float uOrtho;\n"
                                 "uniform float uNudge;\n" +
                                 kDepthExpression +
                                 "void main() {\n"
                                 "  KeepDepth(uNudge);\n"
                                 "  outColour = vec4(vColour, 1.0);\n"
                                 "}\n";
  return text;
}

InkColours& InkRecord() {
  static InkColours ink;
  return ink;
}

bool& InkRead() {
  static bool read = false;
  return read;
}

void FillInk() {
  const ViewLook& look = Preferences::The()->look;
  InkColours& ink = InkRecord();
  ink.top = ViewportWidget::Paint(look.gradient ? look.top : look.bottom);
  ink.bottom = ViewportWidget::Paint(look.bottom);
  ink.edge = ViewportWidget::Paint(look.edge);
  ink.selected = ViewportWidget::Paint(look.selected);
  ink.preselected = ViewportWidget::Paint(look.preselected);
  ink.node = ViewportWidget::Paint(look.node);
  InkRead() = true;
}

}  // namespace

// ---- construction ----

namespace {

// Qt takes a desktop 3.0 or 3.1 context for one without a profile, so the context a
// window composes its picture in draws that picture without a vertex array bound. A
// context that keeps only the core functions refuses such drawing, and the whole window
// stays black, not just the viewport. One array bound there for good lets the window
// draw. The context must be current; true when an array was bound here.
bool BindComposerArray(QOpenGLContext* composer) {
  const QSurfaceFormat format = composer->format();
  if (composer->isOpenGLES() || format.majorVersion() != 3 || format.minorVersion() > 1) return false;
  QOpenGLExtraFunctions* f = composer->extraFunctions();
  GLint bound = 0;
  f->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
  if (bound != 0) return false;
  GLuint array = 0;
  f->glGenVertexArrays(1, &array);
  f->glBindVertexArray(array);
  return true;
}

// The window composes from its first showing, while the viewport may still be hidden
// (behind the start page) and has no context of its own to reach the window's through.
// Once a composed picture is out, the context that made it is left current on the
// window's own surface: that context is given its array, and the window drawn again.
class ViewportComposerWatch : public QObject {
 public:
  explicit ViewportComposerWatch(QWidget* viewport) : QObject(viewport), viewport(viewport) {
    viewport->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((watched == viewport || watched == top) && (type == QEvent::ParentChange || type == QEvent::Show))
      Follow();
    else if (watched == surface && type == QEvent::Expose)
      QTimer::singleShot(0, this, &ViewportComposerWatch::Look);
    return false;
  }

 private:
  void Follow() {
    QWidget* now = viewport->window();
    if (now != top) {
      if (top && top != viewport) top->removeEventFilter(this);
      top = now;
      if (top != viewport) top->installEventFilter(this);
      settled = false;
    }
    QWindow* handle = top->windowHandle();
    if (handle == surface) return;
    if (surface) surface->removeEventFilter(this);
    surface = handle;
    if (surface && !settled) surface->installEventFilter(this);
  }

  void Look() {
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (settled || !surface || !current || current->surface() != static_cast<QSurface*>(surface)) return;
    settled = true;
    surface->removeEventFilter(this);
    if (BindComposerArray(current) && top) top->update();
  }

  QWidget* viewport;
  QPointer<QWidget> top;
  QPointer<QWindow> surface;
  bool settled = false;
};

}  // namespace

ViewportWidget::ViewportWidget(QWidget* parent) : QOpenGLWidget(parent) {
  camera.speed = 1;
  camera.dollyByDistance = false;
  camera.fovDeg = 90;
  camera.orthographic = true;
  camera.depthNear = -1000;
  camera.depthFar = 1000;
  camera.target = {0, 0, 0};
  camera.yaw = 2.3561945f;
  camera.pitch = 0.6154797f;
  camera.distance = 500;
  camera.greatestDistance = 1000000;
  camera.leastDistance = 1;
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setContextMenuPolicy(Qt::PreventContextMenu);
  // A forward-compatible context refuses every line wider than one pixel, so the
  // viewport asks the default format without that flag.
  QSurfaceFormat own = QSurfaceFormat::defaultFormat();
  own.setOption(QSurfaceFormat::DeprecatedFunctions);
  // The samples asked are the view's own frame's; the widget's buffer is single-sampled.
  frameSamples = own.samples();
  if (frameSamples > 1) own.setSamples(0);
  setFormat(own);
  MakePrograms();
  clock.start();
  new ViewportComposerWatch(this);
  connect(this, &QOpenGLWidget::frameSwapped, this, &ViewportWidget::ReleaseDriverScenes);
}

ViewportWidget::~ViewportWidget() {
  // The context outlives this part of the object; it must not call back into it.
  if (context()) disconnect(context(), nullptr, this, nullptr);
  ReleaseGl();
  LetHeapGo();
  LetStartStepsGo();
}

void ViewportWidget::MakePrograms() {
  partProgram = std::make_unique<QOpenGLShaderProgram>();
  fieldProgram = std::make_unique<QOpenGLShaderProgram>();
  gridProgram = std::make_unique<QOpenGLShaderProgram>();
  handleProgram = std::make_unique<QOpenGLShaderProgram>();
  backgroundProgram = std::make_unique<QOpenGLShaderProgram>();
  edgeProgram = std::make_unique<QOpenGLShaderProgram>();
}

void ViewportWidget::ReleaseGl() {
  if (!context()) return;
  makeCurrent();
  ReleaseBackdrop();
  QOpenGLFunctions* f = context()->functions();
  if (frameColour != 0) ReleaseOwnFrame();
  paintDevice.reset();
  if (deepDepthBuffer != 0) f->glDeleteRenderbuffers(1, &deepDepthBuffer);
  if (deepFramebuffer != 0) f->glDeleteFramebuffers(1, &deepFramebuffer);
  deepDepthBuffer = 0;
  deepFramebuffer = 0;
  deepMade = false;
  deepComplete = false;
  partBuffer.destroy();
  partIndexBuffer.destroy();
  partArray.destroy();
  fieldBuffer.destroy();
  fieldArray.destroy();
  gridBuffer.destroy();
  gridArray.destroy();
  handleBuffer.destroy();
  handleArray.destroy();
  backgroundBuffer.destroy();
  backgroundArray.destroy();
  edgeBuffer.destroy();
  edgeArray.destroy();
  turningBuffer.destroy();
  ReleaseWarmth();
  ReleaseEmptyFrame();
  solverBuffer.destroy();
  solverArray.destroy();
  solverUploadNeeded = true;
  scanBuffer.destroy();
  scanArray.destroy();
  surfaceBuffer.destroy();
  surfaceArray.destroy();
  scanVertexCount = 0;
  surfaceVertexCount = 0;
  scanNeedsUpload = true;
  surfacesNeedUpload = true;
  scanProgram.reset();
  scanProgramTried = false;
  scanProgramOk = false;
  MakePrograms();
  // What the next context draws must be uploaded to it first.
  partsUploadNeeded = true;
  gridDirty = true;
  fieldUploadNeeded = true;
  doneCurrent();
}

// ---- check faults ----

bool ViewportWidget::TakeFaultFlag(int argc, char** argv, QSurfaceFormat& format, QString& why) {
  if (argc < 3) return true;
  const int major = format.majorVersion();
  const int minor = format.minorVersion();
  for (int i = 1; i < argc - 1; ++i) {
    if (QString::fromLocal8Bit(argv[i]) != QLatin1String("--glfault")) continue;
    const QString value = QString::fromLocal8Bit(argv[i + 1]);
    if (value == QLatin1String("shader")) {
      FailOnPurpose(GlFault::Shader);
      format.setVersion(major, minor);
    } else if (value == QLatin1String("version")) {
      FailOnPurpose(GlFault::Version);
      format.setVersion(9, 9);
    } else {
      why = QStringLiteral("--glfault takes shader or version, not %1").arg(value);
      return false;
    }
  }
  return true;
}

void ViewportWidget::FailOnPurpose(GlFault fault) {
  faultAsked = fault;
}

ViewportWidget::GlFault ViewportWidget::FaultAsked() {
  return faultAsked;
}

QByteArray ViewportWidget::SourceWithFault(const char* vertexSource, const QString& label) {
  QByteArray source(vertexSource);
  static const QByteArray first("#version 330 core\n");
  const bool broken = (faultAsked == GlFault::Shader && label == QLatin1String("part")) ||
                      (faultAsked == GlFault::ScanShader && label == QLatin1String("scan"));
  if (broken && source.startsWith(first))
    source = QByteArray("#version 330 core\nthis is not glsl;\n") + source.mid(first.size());
  return source;
}

QString ViewportWidget::LitColourHead() {
  return QString::fromLatin1(QByteArray("in vec3 vNormal;\n"
                                        "in vec3 vWorld;\n"
                                        "in vec3 vColour;\n"
                                        "out vec4 outColour;\n") +
                             kLightUniforms + kDepthExpression + kLightFunction);
}

QList<ViewportWidget::ShaderSource> ViewportWidget::ShadersForCheck() {
  return {{QStringLiteral("part"), SourceWithFault(PartVertex().constData(), QStringLiteral("part")),
           PartFragment()},
          {QStringLiteral("field"), FieldVertex(), FieldFragment()},
          {QStringLiteral("grid"), GridLineVertex(), GridFragment()},
          {QStringLiteral("handle"), GridLineVertex(), GridFragment()},
          {QStringLiteral("background"), kBackgroundVertex, kBackgroundFragment},
          {QStringLiteral("scan"), ScanVertexSource(), ScanFragmentSource()}};
}

// The scan and its fitted surfaces are drawn in world millimetres, with no placement.
QByteArray ViewportWidget::ScanVertexSource() {
  static const QByteArray text = QByteArray("#version 330 core\n") +
                                 "layout(location = 0) in vec3 inPosition;\n"
                                 "layout(location = 1) in vec3 inNormal;\n"
                                 "layout(location = 2) in vec3 inColour;\n"
                                 "uniform mat4 uView;\n"
                                 "uniform mat4 uProjection;\n"
                                 "out vec3 vNormal;\n"
                                 "out vec3 vWorld;\n"
                                 "out vec3 vColour;\n"
                                 "uniform float uDepthNudge;\n" +
                                 kClipDepth +
                                 "void main() {\n"
                                 "  vNormal = inNormal;\n"
                                 "  vWorld = inPosition;\n"
                                 "  vColour = inColour;\n"
                                 "  PutClip(uProjection * (uView * vec4(inPosition, 1.0)), uDepthNudge);\n"
                                 "}\n";
  return text;
}

// The parts' depth rule and lighting, with zebra stripes of the reflected sky for
// judging a surface's smoothness; the scan itself is drawn see-through.
QByteArray ViewportWidget::ScanFragmentSource() {
  static const QByteArray text = QByteArray("#version 330 core\n") + LitColourHead().toUtf8() +
                                 "uniform float uLightWeight;\n"
                                 "uniform float uAlpha;\n"
                                 "uniform int uMode;\n"
                                 "uniform float uStripes;\n"
                                 "void main() {\n"
                                 "  KeepDepth(uDepthNudge);\n"
                                 "  if (uMode == 1) {\n"
                                 "    vec3 n = normalize(vNormal);\n"
                                 "    if (!gl_FrontFacing) n = -n;\n"
                                 "    vec3 r = reflect(normalize(vWorld - uEye), n);\n"
                                 "    float s = sin(acos(clamp(r.z, -1.0, 1.0)) * uStripes);\n"
                                 "    float w = max(fwidth(s), 0.0001);\n"
                                 "    float grey = 0.05 + 0.90 * smoothstep(-w, w, s);\n"
                                 "    outColour = vec4(vec3(grey), 1.0);\n"
                                 "    return;\n"
                                 "  }\n"
                                 "  float light = LightAt(vNormal, vWorld);\n"
                                 "  outColour = vec4(vColour * (1.0 + (light - 1.0) * uLightWeight), uAlpha);\n"
                                 "}\n";
  return text;
}

// ---- set-up ----

void ViewportWidget::initializeGL() {
  // Moving the widget to another window gives it a new context, which builds afresh.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &ViewportWidget::ReleaseGl, Qt::UniqueConnection);
  const bool resolved = initializeOpenGLFunctions();
  // Read once, whether or not the context can draw: what names the renderer asks here.
  const GLubyte* said = context() ? context()->functions()->glGetString(GL_RENDERER) : nullptr;
  renderer = said ? QString::fromLatin1(reinterpret_cast<const char*>(said)) : QString();
  const QSurfaceFormat asked = QSurfaceFormat::defaultFormat();
  const QSurfaceFormat granted = context() ? context()->format() : QSurfaceFormat();
  int neededMajor = 3;
  int neededMinor = 3;
  if (faultAsked == GlFault::Version) {
    neededMajor = asked.majorVersion();
    neededMinor = asked.minorVersion();
  }
  drawingSaid = GlHealth::DriverGives(granted, neededMajor, neededMinor);
  verdict = GlHealth::Context(asked, granted, neededMajor, neededMinor);
  if (verdict.canDraw && !resolved) {
    // A context that claims 3.3 core yet lacks its entry points cannot draw either.
    verdict = GlHealth::Context(asked, QSurfaceFormat(), neededMajor, neededMinor);
  }
  if (verdict.canDraw) {
    TakeClipDepth(context());
    glEnable(GL_DEPTH_TEST);
    glClearDepth(0.0);
    glDepthFunc(GL_GREATER);
    glClearColor(0.086f, 0.086f, 0.086f, 1.0f);
    struct Build {
      QOpenGLShaderProgram* program;
      const char* label;
      const char* vertex;
      const QByteArray* fragment;
    };
    static const QByteArray background(kBackgroundFragment);
    const Build builds[] = {{partProgram.get(), "part", PartVertex().constData(), &PartFragment()},
                            {fieldProgram.get(), "field", FieldVertex().constData(), &FieldFragment()},
                            {gridProgram.get(), "grid", GridLineVertex().constData(), &GridFragment()},
                            {handleProgram.get(), "handle", GridLineVertex().constData(), &GridFragment()},
                            {backgroundProgram.get(), "background", kBackgroundVertex, &background},
                            {edgeProgram.get(), "edges", EdgeVertex().constData(), &GridFragment()}};
    for (const Build& build : builds) {
      verdict = BuildProgram(*build.program, QString::fromLatin1(build.label), build.vertex,
                             build.fragment->constData());
      if (!verdict.canDraw) break;
    }
    if (verdict.canDraw) verdict = MakeObjects();
    SetLineWidths();
  }
  if (verdict.canDraw) {
    gridArray.bind();
    gridBuffer.bind();
    RebuildGrid();
    gridArray.release();
    backgroundArray.bind();
    backgroundBuffer.bind();
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    backgroundBuffer.allocate(corners, sizeof corners);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    backgroundArray.release();
    backgroundBuffer.release();
    drawingChecked = true;
    emit DrawingChecked(true);
    return;
  }
  LendTheWindowAVertexArray();
  setToolTip(verdict.Say());
  drawingChecked = true;
  emit DrawingChecked(false);
  update();
}

void ViewportWidget::SetLineWidths() {
  GLfloat range[2] = {1, 1};
  glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
  maxLineWidth = range[1] >= 1 ? range[1] : 1;
  GLint flags = 0;
  glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
  if (flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT) maxLineWidth = 1;
  const float ratio = float(devicePixelRatioF());
  edgeWidthPx = std::min(maxLineWidth, ratio * Preferences::The()->look.edgeWidth);
  wideLineWidthPx = std::min(maxLineWidth, 3 * ratio);
  markLineWidthPx = std::min(maxLineWidth, 2 * ratio);
}

void ViewportWidget::resizeGL(int w, int h) {
  if (!verdict.canDraw) return;
  glViewport(0, 0, w, h);
}

void ViewportWidget::resizeEvent(QResizeEvent* e) {
  // Each resize draws a frame at once, and a layout settling (a page brought forward, a
  // tool row shown) resizes the view several times before anything reaches the screen:
  // with a large part each such frame cost as much as a real one. They only clear now,
  // and the next paint, before the screen is updated, draws the one frame that shows.
  resizing = true;
  QOpenGLWidget::resizeEvent(e);
  resizing = false;
  // The driver keeps the buffers a resize replaced for as long as work drawn into them
  // waits unflushed, 3 MB and more each at a view's size: resident memory then steps up
  // and down by them with nothing changed in what the window holds, as a later frame
  // happens to flush them or not. Flushed here, they go with the resize, through the
  // functions every context has: a refused one may lack 3.3's.
  if (isValid() && context()) {
    makeCurrent();
    context()->functions()->glFlush();
  }
  update();
}

GlVerdict ViewportWidget::BuildProgram(QOpenGLShaderProgram& program, const QString& label,
                                       const char* vertexSource, const char* fragmentSource) {
  // The way the depth is kept is named just below the version line of both stages.
  const bool clipDepth = ClipDepthOffered(QOpenGLContext::currentContext());
  const auto withDepthWay = [clipDepth](QByteArray source) {
    const qsizetype line = source.indexOf('\n');
    if (clipDepth && line >= 0) source.insert(line + 1, "#define KESK_CLIP_DEPTH\n");
    return source;
  };
  const bool vertex = program.addShaderFromSourceCode(QOpenGLShader::Vertex,
                                                      withDepthWay(SourceWithFault(vertexSource, label)));
  const bool fragment =
      program.addShaderFromSourceCode(QOpenGLShader::Fragment, withDepthWay(fragmentSource));
  const bool linked = vertex && fragment && program.link();
  return GlHealth::Program(label, vertex, fragment, linked, program.log());
}

GlVerdict ViewportWidget::MakeObjects() {
  struct Made {
    const char* label;
    bool created;
  };
  const Made made[] = {{"grid vertex array object", gridArray.create()},
                       {"grid vertex buffer", gridBuffer.create()},
                       {"part vertex array object", partArray.create()},
                       {"part vertex buffer", partBuffer.create()},
                       {"part index buffer", partIndexBuffer.create()},
                       {"field vertex array object", fieldArray.create()},
                       {"field vertex buffer", fieldBuffer.create()},
                       {"handle vertex array object", handleArray.create()},
                       {"handle vertex buffer", handleBuffer.create()},
                       {"background vertex array object", backgroundArray.create()},
                       {"background vertex buffer", backgroundBuffer.create()},
                       {"edge vertex array object", edgeArray.create()},
                       {"edge vertex buffer", edgeBuffer.create()},
                       {"turning edge vertex buffer", turningBuffer.create()}};
  for (const Made& m : made)
    if (!m.created) return GlHealth::Object(QString::fromLatin1(m.label), false);
  return GlVerdict();
}

bool ViewportWidget::BindDeepDepth() {
  frameInUse = false;
  const GLuint own = defaultFramebufferObject();
  glBindFramebuffer(GL_FRAMEBUFFER, own);
  // The widget's buffer keeps a depth of its own.
  if (plainFrameNow) return false;
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                        &type);
  if (type != GL_RENDERBUFFER && type != GL_TEXTURE) {
    deepComplete = false;
    return false;
  }
  Attachment now;
  GLint name = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                        &name);
  now.name = GLuint(name);
  now.texture = type == GL_TEXTURE;
  if (now.texture) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, now.name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &now.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &now.height);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
  } else {
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    glBindRenderbuffer(GL_RENDERBUFFER, now.name);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &now.width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &now.height);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &now.samples);
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(bound));
  }
  if (now.width <= 0 || now.height <= 0) {
    deepComplete = false;
    return false;
  }
  if (frameSamples > 1) return BindOwnFrame(now.width, now.height);
  if (deepFramebuffer == 0) {
    glGenFramebuffers(1, &deepFramebuffer);
  } else if (deepMade && now == deepSeen) {
    if (!deepComplete) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, deepFramebuffer);
    return true;
  }
  if (deepDepthBuffer == 0) glGenRenderbuffers(1, &deepDepthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, deepDepthBuffer);
  if (now.samples >= 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, now.samples, GL_DEPTH_COMPONENT32F, now.width, now.height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, now.width, now.height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, deepFramebuffer);
  if (now.texture)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, now.name, 0);
  else
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, now.name);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, deepDepthBuffer);
  deepSeen = now;
  deepMade = true;
  deepComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (deepComplete) return true;
  glBindFramebuffer(GL_FRAMEBUFFER, own);
  return false;
}

// ---- the refusal ----

void ViewportWidget::PaintTheRefusal() {
  // Only functions every context has: a refused context may lack 3.3's, and one that
  // keeps only the core functions may refuse the client-side arrays of Qt's GL painter,
  // so the text is painted in memory and copied into the frame.
  QOpenGLFunctions* f = context()->functions();
  f->glDisable(GL_DEPTH_TEST);
  f->glClearColor(0.086f, 0.086f, 0.086f, 1.0f);
  f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const qreal ratio = devicePixelRatioF();
  QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_RGBA8888_Premultiplied);
  if (image.isNull()) return;
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(22, 22, 22));
  {
    QPainter painter(&image);
    painter.setFont(font());
    PaintRefusalText(painter);
  }
  if (CopyIntoFrame(image)) return;
  // Where the copy is refused, Qt's own GL painter draws the picture into the frame. A
  // painter on the widget would not do: while the widget is grabbed it paints into the
  // grab instead, under the frame that the grab then lays over it.
  QOpenGLPaintDevice device(image.size());
  device.setDevicePixelRatio(ratio);
  QPainter painter(&device);
  painter.drawImage(QPoint(0, 0), image);
}

void ViewportWidget::LendTheWindowAVertexArray() {
  // The window shares this widget's context with the one it composes its picture in.
  QOpenGLContext* own = context();
  QOpenGLContext* composer = own ? own->shareContext() : nullptr;
  QSurface* surface = own ? own->surface() : nullptr;
  if (!composer || !surface || !composer->makeCurrent(surface)) return;
  BindComposerArray(composer);
  makeCurrent();
}

void ViewportWidget::PaintRefusalText(QPainter& painter) const {
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRect area = rect().adjusted(28, 28, -28, -28);
  QFont font = painter.font();
  font.setPointSizeF(15);
  font.setWeight(QFont::Bold);
  painter.setFont(font);
  painter.setPen(QColor(255, 184, 0));
  QRect drawn;
  painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QStringLiteral("This machine cannot draw."),
                   &drawn);
  int y = drawn.bottom() + 20;
  font.setPointSizeF(11.5);
  font.setWeight(QFont::Normal);
  painter.setFont(font);
  const int line = painter.fontMetrics().height();
  // The value column starts at 178, or further right when a name would not fit before it.
  const QString lastName = QStringLiteral("the rest of this window");
  int nameWidth = painter.fontMetrics().horizontalAdvance(lastName);
  for (const auto& check : verdict.checks) nameWidth = std::max(nameWidth, painter.fontMetrics().horizontalAdvance(check.first));
  const int valueX = std::max(178, 28 + nameWidth + 12);
  for (const auto& [name, value] : verdict.checks) {
    painter.setPen(QColor(120, 120, 120));
    painter.drawText(QRect(28, y, valueX - 28, line), Qt::AlignLeft | Qt::AlignTop, name);
    painter.setPen(QColor(200, 200, 200));
    QRect valueDrawn;
    painter.drawText(QRect(valueX, y, area.right() - valueX + 1, area.bottom() - y),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value, &valueDrawn);
    y = valueDrawn.bottom() + 6;
  }
  y += 10;
  painter.setPen(QColor(120, 120, 120));
  painter.drawText(QRect(28, y, valueX - 28, line), Qt::AlignLeft | Qt::AlignTop, lastName);
  painter.setPen(QColor(200, 200, 200));
  painter.drawText(QRect(valueX, y, area.right() - valueX + 1, 2 * line), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("unaffected, it needs no context"));
}

bool ViewportWidget::CopyIntoFrame(const QImage& image) {
  if (!QOpenGLFramebufferObject::hasOpenGLFramebufferBlit()) return false;
  QOpenGLExtraFunctions* f = context()->extraFunctions();
  const GLuint own = defaultFramebufferObject();
  // Errors left by earlier calls must not be taken for the copy's.
  for (int left = 0; left < 8 && f->glGetError() != GL_NO_ERROR; ++left) {
  }
  // The frame's first row is the bottom. The copy is not turned over on the way: into a
  // multisampled frame, which takes each pixel into every one of its samples, only a
  // copy of the same rectangle is allowed.
  const QImage rows = image.mirrored();
  const int w = rows.width();
  const int h = rows.height();
  GLuint texture = 0;
  GLuint frame = 0;
  f->glGenTextures(1, &texture);
  f->glBindTexture(GL_TEXTURE_2D, texture);
  f->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.constBits());
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  f->glGenFramebuffers(1, &frame);
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, frame);
  f->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = f->glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, own);
    f->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  const bool copied = complete && f->glGetError() == GL_NO_ERROR;
  f->glBindFramebuffer(GL_FRAMEBUFFER, own);
  f->glDeleteFramebuffers(1, &frame);
  f->glBindTexture(GL_TEXTURE_2D, 0);
  f->glDeleteTextures(1, &texture);
  return copied;
}

// ---- look ----

const InkColours& ViewportWidget::Ink() {
  if (!InkRead()) FillInk();
  return InkRecord();
}

Vec3 ViewportWidget::Paint(const QColor& colour) {
  return {float(colour.redF()), float(colour.greenF()), float(colour.blueF())};
}

void ViewportWidget::LookChanged() {
  FillInk();
  if (context() && drawingChecked && verdict.canDraw)
    edgeWidthPx = std::min(maxLineWidth, float(devicePixelRatioF()) * Preferences::The()->look.edgeWidth);
  gridDirty = true;
  fieldUploadNeeded = true;
  update();
}

// ---- the frame ----

namespace {

void SetMatrix(QOpenGLFunctions_3_3_Core* f, QOpenGLShaderProgram& program, const char* name, const Mat4& m) {
  f->glUniformMatrix4fv(program.uniformLocation(name), 1, GL_FALSE, m.m);
}

void SetOrient(QOpenGLFunctions_3_3_Core* f, QOpenGLShaderProgram& program, const Mat3& m) {
  f->glUniformMatrix3fv(program.uniformLocation("uOrient"), 1, GL_TRUE, m.m);
}

void SetVec(QOpenGLShaderProgram& program, const char* name, const Vec3& v) {
  program.setUniformValue(name, v.x, v.y, v.z);
}

const Vec3 kSurface{184 / 255.f, 189 / 255.f, 199 / 255.f};
const Vec3 kKeyDirection{0.4f, 0.6f, 0.8f};

}  // namespace

void ViewportWidget::SetLightingOn(QOpenGLShaderProgram& program, float ortho) {
  program.setUniformValue("uNearMm", camera.NearMm());
  program.setUniformValue("uOrtho", ortho);
  SetVec(program, "uEye", camera.FacingEye());
  SetVec(program, "uKeyDirection", kKeyDirection);
  program.setUniformValue("uFillFloor", 0.3f);
  program.setUniformValue("uFillRange", 0.14f);
  program.setUniformValue("uKeyStrength", 0.52f);
  program.setUniformValue("uRimStrength", 0.1f);
  program.setUniformValue("uRimPower", 3.0f);
}

// The parts' corners and the numbers that make their triangles of them, in the layout
// the part shader reads: a position, then a normal.
void ViewportWidget::UploadPartArrays(const Vertex* vertices, std::size_t vertexCount, const quint32* numbers,
                                      std::size_t numberCount) {
  partArray.bind();
  partBuffer.bind();
  partBuffer.allocate(vertices, int(vertexCount * sizeof(Vertex)));
  partIndexBuffer.bind();
  partIndexBuffer.allocate(numbers, int(numberCount * sizeof(quint32)));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
  partArray.release();
  partBuffer.release();
}

void ViewportWidget::UploadParts() {
  // Each mesh goes up once as its shared vertices and an index per corner: a third or
  // less of the vertices to shade and to hold than three of their own a triangle. A
  // part keeps its mesh in that same form (compact), so a compact mesh goes up as it
  // is held. A flat one (built, or edited since) is welded first, or its weld kept from
  // an earlier upload is checked against the corners beside the gathering below, which
  // reads only what the check reads; one made for a mesh of another size is made again
  // first, so that the gathering never reads past the corners. Once uploaded, a flat
  // mesh is made compact with its weld, whose numbers become the mesh's own.
  //
  // One compact mesh (a part opened from a file, drawn alone or beside parts that share
  // it) goes up straight from what the part holds: gathered first, its vertices and
  // numbers would be copied once more only to be copied by the upload.
  size_t owners = 0;
  size_t owner = 0;
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i].holder < 0) ++owners, owner = i;
  if (owners == 1 && parts[owner].mesh.vertices.IsCompact() && parts[owner].mesh.vertices.size() > 0) {
    ViewportPart& only = parts[owner];
    only.weld.reset();
    PartEdgeLines lines = EdgeLinesOf(parts);
    for (ViewportPart& part : parts) {
      part.firstVertex = 0;
      part.vertexCount = int(only.mesh.vertices.size());
    }
    const std::span<const Vertex> held = only.mesh.vertices.Held();
    const std::span<const std::uint32_t> numbers = only.mesh.vertices.Numbers();
    static_assert(sizeof(quint32) == sizeof(std::uint32_t));
    partVertexCount = int(numbers.size());
    UploadPartArrays(held.data(), held.size(), numbers.data(), numbers.size());
    UploadEdges(std::move(lines));
    partsUploadNeeded = false;
    return;
  }
  size_t corners = 0;
  std::vector<size_t> kept;
  for (size_t i = 0; i < parts.size(); ++i) {
    ViewportPart& part = parts[i];
    if (part.holder >= 0) continue;
    if (part.mesh.vertices.IsCompact()) {
      part.weld.reset();
      corners += part.mesh.vertices.size();
      continue;
    }
    if (part.weld && part.weld->shared.size() == part.mesh.vertices.size())
      kept.push_back(i);
    else
      part.weld = std::make_shared<const CornerWeld>(WeldCorners(part.mesh.vertices));
    corners += part.weld->shared.size();
  }
  std::vector<Vertex> all;
  std::vector<quint32> indices;
  auto gather = [&] {
    size_t sharedCount = 0;
    size_t cornerCount = 0;
    for (const ViewportPart& part : parts) {
      if (part.holder >= 0) continue;
      if (part.mesh.vertices.IsCompact()) {
        sharedCount += part.mesh.vertices.Held().size();
        cornerCount += part.mesh.vertices.size();
      } else if (part.weld) {
        sharedCount += part.weld->first.size();
        cornerCount += part.weld->shared.size();
      }
    }
    all.resize(sharedCount);
    indices.resize(cornerCount);
    size_t vertexAt = 0;
    size_t indexAt = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      ViewportPart& part = parts[i];
      if (part.holder >= 0 && size_t(part.holder) < i) {
        part.firstVertex = parts[size_t(part.holder)].firstVertex;
        part.vertexCount = parts[size_t(part.holder)].vertexCount;
        continue;
      }
      part.firstVertex = int(indexAt);
      part.vertexCount = int(part.mesh.vertices.size());
      const quint32 base = quint32(vertexAt);
      Vertex* to = all.data() + vertexAt;
      quint32* index = indices.data() + indexAt;
      if (part.mesh.vertices.IsCompact()) {
        const std::span<const Vertex> held = part.mesh.vertices.Held();
        to = std::copy(held.begin(), held.end(), to);
        for (const std::uint32_t u : part.mesh.vertices.Numbers()) *index++ = base + u;
        vertexAt += held.size();
        indexAt += part.mesh.vertices.size();
        continue;
      }
      if (!part.weld) continue;
      const Vertex* from = part.mesh.vertices.Held().data();
      for (const std::uint32_t c : part.weld->first) *to++ = from[c];
      for (const std::uint32_t u : part.weld->shared) *index++ = base + u;
      vertexAt += part.weld->first.size();
      indexAt += part.weld->shared.size();
    }
  };
  // Large parts' corners are gathered beside the check of their kept welds and the
  // making of their edges' lines, which read only their meshes, welds and edges. Only
  // the gathering's buffers, gone once uploaded, are made aside; what the parts keep is
  // made on this thread.
  std::jthread aside;
  if (corners >= 200000)
    aside = std::jthread(gather);
  else
    gather();
  std::vector<size_t> stale;
  for (const size_t i : kept)
    if (!WeldStillHolds(*parts[i].weld, parts[i].mesh.vertices)) stale.push_back(i);
  PartEdgeLines lines = EdgeLinesOf(parts);
  if (aside.joinable()) aside.join();
  // A mesh rebuilt or edited corner by corner since its weld was made is welded anew,
  // and what was gathered from the old weld is gathered again.
  if (!stale.empty()) {
    for (const size_t i : stale)
      parts[i].weld = std::make_shared<const CornerWeld>(WeldCorners(parts[i].mesh.vertices));
    gather();
  }
  partVertexCount = int(indices.size());
  UploadPartArrays(all.data(), all.size(), indices.data(), indices.size());
  UploadEdges(std::move(lines));
  for (ViewportPart& part : parts) {
    if (part.holder >= 0 || !part.weld || part.mesh.vertices.IsCompact()) continue;
    part.mesh.vertices.Compact(part.weld->shared, part.weld->first);
    part.weld.reset();
  }
  partsUploadNeeded = false;
}

// A software GL (Mesa's llvmpipe, the GL of a machine with no graphics card) sorts a
// draw's triangles into screen tiles on this thread, and its other threads fill the tiles
// only once the sorting is handed over. A million triangles drawn at once left those
// threads idle for a good part of the frame; drawn in pieces, each handed over as it is
// sorted, they fill one piece while the next is sorted. The picture is the same, and a
// graphics card's driver takes the few more draws and flushes in its stride.
void ViewportWidget::DrawPartCorners(int first, int count) {
  const int piece = std::max(3, partDrawPieceCorners - partDrawPieceCorners % 3);
  while (count > 0) {
    const int n = std::min(count, piece);
    glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_INT, reinterpret_cast<const void*>(size_t(first) * sizeof(quint32)));
    first += n;
    count -= n;
    if (count > 0) glFlush();
  }
}

void ViewportWidget::DrawSky() {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  backgroundProgram->bind();
  // The ground's lines fade into the bottom colour, and a sketch is looked at square on,
  // its plane filling the view: behind a sketch the sky is that colour throughout, so
  // that the grid's lines show alike above and below its axis.
  SetVec(*backgroundProgram, "uTop", SketchOpen() ? Ink().bottom : Ink().top);
  SetVec(*backgroundProgram, "uBottom", Ink().bottom);
  backgroundArray.bind();
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  backgroundArray.release();
  backgroundProgram->release();
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void ViewportWidget::DrawGround(const Mat4& view, const Mat4& projection, float ortho) {
  gridProgram->bind();
  SetMatrix(this, *gridProgram, "uView", view);
  SetMatrix(this, *gridProgram, "uProjection", projection);
  gridProgram->setUniformValue("uNearMm", camera.NearMm());
  gridProgram->setUniformValue("uOrtho", ortho);
  gridProgram->setUniformValue("uNudge", 1.0f);
  // While sketching, the sketch's own plane grid may lie in the ground's plane: the
  // ground then leaves no depth behind, so that plane grid is never hidden by it
  // where the two meet, whatever rounding a line gets along a tilted view.
  if (SketchOpen()) glDepthMask(GL_FALSE);
  gridArray.bind();
  glDrawArrays(GL_LINES, 0, gridVertexCount);
  gridArray.release();
  glDepthMask(GL_TRUE);
  gridProgram->release();
}

Vec3 ViewportWidget::PartColour(const ViewportPart& part) const {
  if (part.painted) return part.paintColour;
  if (part.layerTinted) return part.layerColour;
  return kSurface;
}

void ViewportWidget::DrawParts(const Mat4& view, const Mat4& projection, float ortho) {
  if (partVertexCount <= 0) return;
  partProgram->bind();
  SetMatrix(this, *partProgram, "uView", view);
  SetMatrix(this, *partProgram, "uProjection", projection);
  SetLightingOn(*partProgram, ortho);
  partProgram->setUniformValue("uDepthNudge", 1.0f);
  partArray.bind();
  int mode = 0;
  GLenum polygon = GL_FILL;
  Vec3 styleTint;
  bool ownColour = false;
  switch (drawStyle) {
    case 0:
      mode = 2;
      polygon = GL_POINT;
      styleTint = {0.55f, 0.58f, 0.62f};
      break;
    case 1:
      mode = 2;
      polygon = GL_LINE;
      styleTint = {0.55f, 0.58f, 0.62f};
      break;
    case 2:
      mode = 2;
      styleTint = {0.086f, 0.086f, 0.086f};
      break;
    case 3:
      mode = 1;
      ownColour = true;
      break;
    default:
      mode = 0;
      ownColour = true;
      break;
  }
  const bool tintsSelection = drawStyle == 4 || drawStyle == 5;
  const bool somethingHovered = preselectedFace >= 1 || preselectedEdge >= 1;
  partProgram->setUniformValue("uMode", mode);
  if (polygon == GL_POINT) glPointSize(3 * float(devicePixelRatioF()));
  const Mat3 identity;
  for (size_t i = 0; i < parts.size(); ++i) {
    const ViewportPart& part = parts[i];
    if (part.vertexCount <= 0 || part.hidden || part.layerHidden) continue;
    if (i == 0 && FieldDeformed()) continue;
    Vec3 tint = styleTint;
    if (ownColour) {
      tint = PartColour(part);
      if (tintsSelection && BodyDrawnSelected(int(i)))
        tint = tint * 0.55f + Ink().selected * 0.45f;
      else if (tintsSelection && int(i) == hoveredPart && !somethingHovered)
        tint = tint * 0.65f + Ink().preselected * 0.35f;
    }
    SetVec(*partProgram, "uTint", tint);
    SetVec(*partProgram, "uOffset", part.atMm);
    SetOrient(this, *partProgram, part.turned ? part.turn : identity);
    const bool underField = i == 0 && FieldDrawn();
    if (underField) partProgram->setUniformValue("uDepthNudge", 0.99601597f);
    glPolygonMode(GL_FRONT_AND_BACK, polygon);
    if (i == 0 && FaceColoursGiven() && drawStyle >= 3)
      DrawFaceColours(tint, part.firstVertex, partProgram->uniformLocation("uTint"));
    else
      DrawPartCorners(part.firstVertex, part.vertexCount);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (underField) partProgram->setUniformValue("uDepthNudge", 1.0f);
  }

  // Face highlights of the open part.
  const bool anyFaceState = litFace >= 1 || litFaceAlso >= 1 || preselectedFace >= 1 || !pickedFaces.isEmpty() ||
                            !regionFaces.isEmpty() || !nodeFaces.isEmpty() || !studyGlyphs.isEmpty() ||
                            !studyBodyFaces.isEmpty();
  if (!parts.empty() && anyFaceState && !FieldDrawn()) {
    const ViewportPart& part = parts[0];
    if (part.vertexCount > 0 && !part.hidden && !part.layerHidden) {
      SetVec(*partProgram, "uOffset", part.atMm);
      SetOrient(this, *partProgram, part.turned ? part.turn : identity);
      partProgram->setUniformValue("uDepthNudge", 1.0001f);
      for (const Pick::FaceRun& run : faceRuns) {
        const int face = run.face;
        bool base = false;
        Vec3 colour;
        float weight = 0.45f;
        // A measurement's second pick is as picked as its first, and a region's faces are
        // what it selected: a slate of faces also taken only darkens a face to the look
        // of one in shade, and reads as nothing taken at all.
        if (face >= 1 && (face == litFace || face == litFaceAlso || pickedFaces.contains(face) ||
                          regionFaces.contains(face))) {
          base = true;
          colour = Ink().selected;
        } else if (face >= 1 && nodeFaces.contains(face)) {
          base = true;
          colour = Ink().node;
        }
        Vec3 tint;
        if (StudyFaceTint(face, tint)) {
          colour = tint;
          weight = 0.7f;
        } else if (!base) {
          continue;
        }
        SetVec(*partProgram, "uTint", kSurface + (colour - kSurface) * weight);
        const int first = part.firstVertex + 3 * run.firstTriangle;
        const int count = 3 * run.triangleCount;
        if (run.firstTriangle < 0 || count <= 0 || 3 * run.firstTriangle + count > part.vertexCount) continue;
        DrawPartCorners(first, count);
      }
      partProgram->setUniformValue("uDepthNudge", 1.0f);
    }
  }

  // Mesh edges: every triangle outlined.
  if (showMeshEdges && drawStyle >= 2) {
    partProgram->setUniformValue("uMode", 2);
    SetVec(*partProgram, "uTint", {0.16f, 0.18f, 0.2f});
    partProgram->setUniformValue("uDepthNudge", 1.0001f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    for (size_t i = 0; i < parts.size(); ++i) {
      const ViewportPart& part = parts[i];
      if (part.vertexCount <= 0 || part.hidden || part.layerHidden) continue;
      if (i == 0 && FieldDeformed()) continue;
      SetVec(*partProgram, "uOffset", part.atMm);
      SetOrient(this, *partProgram, part.turned ? part.turn : identity);
      DrawPartCorners(part.firstVertex, part.vertexCount);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    partProgram->setUniformValue("uDepthNudge", 1.0f);
  }
  partArray.release();
  partProgram->release();
}

void ViewportWidget::paintGL() {
  plainFrameNow = false;
  // While a large part is read there is nothing yet to show but the words over the view:
  // a whole frame of sky and ground then took the processor from the read, on a software
  // GL most of all. The part's first frame draws them.
  if (readingAside && parts.empty() && drawingChecked && verdict.canDraw) {
    const Vec3 bottom = Ink().bottom;
    glClearColor(bottom.x, bottom.y, bottom.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    emit FrameDrawn();
    return;
  }
  if (resizing && drawingChecked && verdict.canDraw) {
    const Vec3 bottom = Ink().bottom;
    glClearColor(bottom.x, bottom.y, bottom.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  QElapsedTimer timer;
  timer.start();
  const float keptNear = camera.depthNear;
  const float keptFar = camera.depthFar;
  bool widened = false;
  if (!verdict.canDraw) {
    PaintTheRefusal();
  } else {
    UpdateDrawnGround();
    if (gridDirty) {
      gridArray.bind();
      gridBuffer.bind();
      RebuildGrid();
      gridArray.release();
      gridBuffer.release();
    }
    if (partsUploadNeeded) {
      UploadParts();
      edgesUploadPending = false;
      if (!parts.empty()) partsUploadedSinceRead = true;
    }
    if (fieldUploadNeeded) UploadField();
    const bool plainPart = plainPartFrameWanted && !parts.empty();
    if (plainPart) plainPartFrameWanted = false;
    plainFrameNow = plainPart || plainWarmFrame;
    const bool deep = BindDeepDepth();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glClearDepth(0.0);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    const float aspect = ViewAspect();
    SetDepthRangeFromBounds();
    if (camera.orthographic) {
      // The ground may reach further than the scene; it must not be clipped.
      const float r = groundDrawn.extentMm;
      const float d = camera.distance;
      if (camera.depthNear > -r) {
        camera.SetDepthRange(-r, std::max(r + 2 * d, camera.depthFar));
        widened = true;
      } else if (camera.depthFar < r + 2 * d) {
        camera.SetDepthRange(camera.depthNear, r + 2 * d);
        widened = true;
      }
    }
    const Mat4 view = camera.ViewMatrix();
    const Mat4 projection = camera.ProjectionMatrix(aspect);
    const float ortho = camera.orthographic ? 1.0f : 0.0f;

    const bool groundDrawnNow = showGrid && (!SketchOpen() || SketchGridShown()) && gridVertexCount > 0;
    BackdropKey key;
    if (keepBackdrop && deep) {
      const Vec3 top = SketchOpen() ? Ink().bottom : Ink().top;
      const Vec3 bottom = Ink().bottom;
      std::copy(std::begin(view.m), std::end(view.m), key.figures.begin());
      std::copy(std::begin(projection.m), std::end(projection.m), key.figures.begin() + 16);
      const float rest[8] = {camera.NearMm(), ortho, top.x, top.y, top.z, bottom.x, bottom.y, bottom.z};
      std::copy(std::begin(rest), std::end(rest), key.figures.begin() + 32);
      key.flags = (groundDrawnNow ? 1 : 0) | (SketchOpen() ? 2 : 0);
      key.grid = gridGeneration;
      key.target = deepSeen;
      key.view = frameInUse ? frameView : QSize(deepSeen.width, deepSeen.height);
    }
    if (!(keepBackdrop && deep && BackdropFromCopy(key))) {
      const Vec3 bottom = Ink().bottom;
      glClearColor(bottom.x, bottom.y, bottom.z, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      DrawSky();
      if (groundDrawnNow) DrawGround(view, projection, ortho);
      if (keepBackdrop && deep) CopyBackdrop(key);
    }

    DrawParts(view, projection, ortho);
    // A part handed over before its edges were found has its faces drawn while they are
    // found; the frame waits for them only here, to draw them with the faces.
    if (edgesToCome) TakeEdgesToCome();
    if (edgesUploadPending) {
      edgesUploadPending = false;
      UploadEdges(EdgeLinesOf(parts));
    }
    // The anti-aliased frame follows a plain one at once and bins into the same scenes.
    releaseScenesAfterSwap = partVertexCount >= kLargePartCorners && !plainFrameNow;
    if (warmth.wanted) WarmPartDrawing(view, projection, ortho);

    const bool styleEdges = drawStyle == 2 || drawStyle == 5;
    if (!FieldDrawn()) {
      if (styleEdges) DrawEdges(false);
    } else {
      if (fieldVertexCount > 0) DrawField(view, projection, ortho);
      if (styleEdges)
        DrawEdges(false);
      else if (litFace >= 1 || litFaceAlso >= 1)
        DrawEdges(true);
    }
    DrawBoxes();
    DrawModelLines();
    DrawScan(view, projection, ortho);
    if (HandleShown()) DrawGizmo();
    DrawSketch();
    DrawToolpath();
    DrawLabels();
    // The region outline is drawn with the labels; the drag readouts go over everything.
    const bool readouts = ring >= 0 || scaleAxis >= 0 || handleArrow != 0 || activePlane >= 0 || placing ||
                          hoverPlacementShown || pushPullFace >= 0;
    if (readouts) {
      QPainter painter(PaintTarget());
      TakeWidgetLook(painter);
      DrawModelLabels(painter);
      DrawRingReadout(painter);
      DrawMoveReadout(painter);
      DrawPlaceReadout(painter);
    }
    DrawScanOverlay();
    ResolveOwnFrame();
  }
  frameMs = double(timer.nsecsElapsed()) / 1e6;
  // Listeners of the frame read the camera as the scene set it, not as widened for the ground.
  if (widened) {
    camera.depthNear = keptNear;
    camera.depthFar = keptFar;
  }
  emit FrameDrawn();
}

double ViewportWidget::DrawOneFrameMs() {
  if (!context() || !drawingChecked) return -1;
  makeCurrent();
  QElapsedTimer timer;
  timer.start();
  paintGL();
  context()->functions()->glFinish();
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  doneCurrent();
  return ms;
}

// ---- passes of the later drawing families ----

bool ViewportWidget::HandleShown() const {
  if (!showHandle || selectedPart < 0) return false;
  return moveArmed || rotateArmed || scaleArmed || handleArrow != 0 || ringDragged;
}

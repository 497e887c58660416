// The study field over the first part: taking a column in and off, its coloured
// vertex buffer, its drawing, the deformation by the displacement columns and the
// field animation.

#include "viewport/ViewportWidget.h"

#include "common/Figures.h"
#include "geometry/SmoothAndEdge.h"

#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Keeps a result record's columns as a mesh over the first part and turns one column into colours
// and, where displacement components exist, a moved shape. ShowField builds the undeformed mesh in
// rest, ApplyDeformation derives drawn from it, and UploadField packs drawn with the column's
// colours into the buffer that DrawField draws. A change to values or shape sets
// fieldUploadNeeded, so the buffer has to be refilled before the next drawing. An animation
// appends a working copy of the shown column to the record, and FieldAnimationAt rewrites it frame
// by frame until StopFieldAnimation removes it.
const float kFieldLightWeight = 0.35f;
const Vec3 kFieldKeyDirection{0.4f, 0.6f, 0.8f};

// A node outside the record's vertices gives the origin instead of reading past the end. Node 4
// takes entries 12, 13 and 14, so the last of the three is the one tested.
Vec3 NodePosition(const FieldRecord& record, int node) {
  const qsizetype at = qsizetype(node) * 3;
  if (node < 0 || at + 2 >= record.vertices.size()) return {};
  return {record.vertices[at], record.vertices[at + 1], record.vertices[at + 2]};
}

// A node the column has no value for counts as 0, which lets columns of different lengths be read
// side by side.
double ValueOf(const FieldColumn& column, int node) {
  if (node < 0 || node >= column.values.size()) return 0;
  return column.values[node];
}

// The box only ever widens. One measured afresh must start inverted, as ApplyDeformation does with
// 1e30 and -1e30, so that the first point sets both corners.
void Grow(Mesh& mesh, const Vec3& p) {
  mesh.boxMin = {std::min(mesh.boxMin.x, p.x), std::min(mesh.boxMin.y, p.y), std::min(mesh.boxMin.z, p.z)};
  mesh.boxMax = {std::max(mesh.boxMax.x, p.x), std::max(mesh.boxMax.y, p.y), std::max(mesh.boxMax.z, p.z)};
}

double Diagonal(const Mesh& mesh) {
  if (mesh.vertices.empty()) return 0;
  return double((mesh.boxMax - mesh.boxMin).length());
}

// A rounded to two significant digits.
double TwoDigits(double a) {
  // Needs a above zero, since the logarithm gives the place of the leading digit. For 137.6, e is
  // 2 and step is 10, so 13.76 rounds to 14 and the result is 140.
  const double e = std::floor(std::log10(a));
  const double step = std::pow(10.0, e - 1);
  return step * std::round(a / step);
}

// The time of a step's case: the text less its " s".
double StepTime(const QString& caseName) {
  // Relies on the caller having matched the " s" ending first: "12.5 s" gives 12.5.
  return caseName.left(caseName.size() - 2).toDouble();
}

}  // namespace

// ---- taking a column in and off ----

bool ViewportWidget::ShowField(const FieldRecord& given, int wanted, QString& reason) {
  // Stopped before the record is replaced: stopping removes the working column by its index, which
  // would otherwise be taken out of the new record.
  StopFieldAnimation();
  if (!given.read) {
    reason = QStringLiteral("field  unread");
    return false;
  }
  if (wanted < 0 || wanted >= given.columns.size()) {
    reason = QStringLiteral("column  %1  fields  %2").arg(QString::number(wanted), QString::number(given.columns.size()));
    return false;
  }
  record = given;
  column = wanted;
  // Corners are not shared between triangles: corner k of triangle t is entry 3 * t + k in both
  // rest.vertices and drawnNodes. The deformation, the colours and the probe all find a corner's
  // node by that index, so the two lists must grow together.
  rest = Mesh();
  drawnNodes.clear();
  const qsizetype triangles = record.triangles.size() / 3;
  rest.vertices.reserve(size_t(triangles * 3));
  drawnNodes.reserve(triangles * 3);
  for (qsizetype t = 0; t < triangles; ++t) {
    const int nodes[3] = {record.triangles[3 * t], record.triangles[3 * t + 1], record.triangles[3 * t + 2]};
    const Vec3 a = NodePosition(record, nodes[0]);
    const Vec3 b = NodePosition(record, nodes[1]);
    const Vec3 c = NodePosition(record, nodes[2]);
    const Vec3 n = (b - a).cross(c - a);
    const float length = n.length();
    Vec3 normal;
    // Written as a negation so that a NaN length also lands here. Dividing by a zero length would
    // put NaN into the normal; a tiny but nonzero length gets a zero normal instead.
    if (!(length > 0))
      normal = {0, 0, 1};
    else if (length < 1e-8f)
      normal = {0, 0, 0};
    else
      normal = n * (1.0f / length);
    for (int k = 0; k < 3; ++k) {
      const Vec3 p = k == 0 ? a : (k == 1 ? b : c);
      rest.vertices.push_back({p, normal});
      drawnNodes.append(nodes[k]);
      Grow(rest, p);
    }
  }
  QString ignored;
  // All three are cleared together, so testing components[0] alone is enough elsewhere to know
  // whether the shape can be deformed. They must be settled before ApplyDeformation, which reads
  // them.
  if (!FieldComponents(record, column, components, ignored)) components[0] = components[1] = components[2] = -1;
  ApplyDeformation();
  // A node number means nothing in another record, so the probe starts again from none.
  probedNode = -1;
  // The camera is fitted only when no part is loaded; with parts in view it stays where the user
  // left it.
  if (parts.empty()) FitToParts();
  update();
  return true;
}

void ViewportWidget::HideField() {
  StopFieldAnimation();
  // The chosen scale outlives the reset of the field's state, so the next column shown is deformed
  // by the same choice.
  const int keptChoice = scaleChoice;
  const double keptScale = scale;
  FieldState() = ViewportFieldState();
  scaleChoice = keptChoice;
  scale = keptScale;
  fieldUploadNeeded = true;
  // DrawField returns at once on a zero count, so the old buffer's contents are not drawn.
  fieldVertexCount = 0;
  const int probedBefore = probedNode;
  probedNode = -1;
  if (probedBefore >= 0) emit FieldProbed(false, -1, 0.0);
  update();
}

// The pointer goes into record.columns and does not outlast a change to that list; null means no
// column is shown.
const FieldColumn* ViewportWidget::FieldShown() const {
  if (column < 0 || column >= record.columns.size()) return nullptr;
  return &record.columns[column];
}

double ViewportWidget::FieldValueAt(int node) const {
  const FieldColumn* shown = FieldShown();
  return shown ? ValueOf(*shown, node) : 0;
}

void ViewportWidget::SetLegendTop(int top, int clear) {
  // DrawFieldLegend takes this as the preferred top and may still lift the legend higher in a
  // short view.
  legendTop = std::max(top, 40);
  legendClear = std::max(clear, 0);
  update();
}

// The mesh itself stays in the part's own coordinates. Drawing adds this offset in the program and
// picking adds it to the corners, so both must use the same one.
Vec3 ViewportWidget::FieldOffset() const {
  return parts.empty() ? Vec3{} : parts.front().atMm;
}

// ---- the vertex buffer and the drawing ----

std::vector<float> ViewportWidget::FieldVertices() const {
  // Nine floats a corner: position, normal, then colour. UploadField's stride of 36 bytes and its
  // offsets 0, 12 and 24 follow this order and must change with it.
  std::vector<float> out;
  const FieldColumn* shown = FieldShown();
  if (!shown) return out;
  out.reserve(drawn.vertices.size() * 9);
  for (size_t i = 0; i < drawn.vertices.size(); ++i) {
    const Vertex& v = drawn.vertices[i];
    const int node = qsizetype(i) < drawnNodes.size() ? drawnNodes[qsizetype(i)] : -1;
    const QColor colour = FieldColourOf(*shown, ValueOf(*shown, node));
    out.insert(out.end(), {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                           float(colour.redF()), float(colour.greenF()), float(colour.blueF())});
  }
  return out;
}

void ViewportWidget::UploadField() {
  const std::vector<float> entries = FieldVertices();
  fieldVertexCount = int(entries.size() / 9);
  // The vertex array is bound first so that it records the attribute layout, and the buffer before
  // the pointers are set, because each pointer refers to the buffer bound at that moment. The
  // OpenGL context must be current.
  fieldArray.bind();
  fieldBuffer.bind();
  fieldBuffer.allocate(entries.data(), int(entries.size() * sizeof(float)));
  for (int attribute = 0; attribute < 3; ++attribute) {
    glVertexAttribPointer(GLuint(attribute), 3, GL_FLOAT, GL_FALSE, 36,
                          reinterpret_cast<void*>(qintptr(12 * attribute)));
    glEnableVertexAttribArray(GLuint(attribute));
  }
  fieldArray.release();
  fieldBuffer.release();
  fieldUploadNeeded = false;
}

void ViewportWidget::DrawField(const Mat4& view, const Mat4& projection, float ortho) {
  if (column < 0 || fieldVertexCount <= 0 || !fieldProgram->isLinked()) return;
  fieldProgram->bind();
  // Mat4 is already in the program's column order: it goes in untransposed.
  glUniformMatrix4fv(fieldProgram->uniformLocation("uView"), 1, GL_FALSE, view.m);
  glUniformMatrix4fv(fieldProgram->uniformLocation("uProjection"), 1, GL_FALSE, projection.m);
  fieldProgram->setUniformValue("uNearMm", camera.NearMm());
  fieldProgram->setUniformValue("uOrtho", ortho);
  const Vec3 eye = camera.FacingEye();
  fieldProgram->setUniformValue("uEye", eye.x, eye.y, eye.z);
  fieldProgram->setUniformValue("uKeyDirection", kFieldKeyDirection.x, kFieldKeyDirection.y, kFieldKeyDirection.z);
  fieldProgram->setUniformValue("uFillFloor", 0.3f);
  fieldProgram->setUniformValue("uFillRange", 0.14f);
  fieldProgram->setUniformValue("uKeyStrength", 0.52f);
  fieldProgram->setUniformValue("uRimStrength", 0.1f);
  fieldProgram->setUniformValue("uRimPower", 3.0f);
  fieldProgram->setUniformValue("uLightWeight", kFieldLightWeight);
  fieldProgram->setUniformValue("uDepthNudge", 1.0001f);
  const Vec3 offset = FieldOffset();
  fieldProgram->setUniformValue("uOffset", offset.x, offset.y, offset.z);
  fieldArray.bind();
  glDrawArrays(GL_TRIANGLES, 0, fieldVertexCount);
  fieldArray.release();
  fieldProgram->release();
}

// ---- deformation ----

double ViewportWidget::LargestMove(const int* columns) const {
  // Any missing or out-of-range component makes the move 0, which the callers read as nothing to
  // scale.
  if (columns[0] < 0 || columns[1] < 0 || columns[2] < 0) return 0;
  const int count = int(record.columns.size());
  if (columns[0] >= count || columns[1] >= count || columns[2] >= count) return 0;
  const FieldColumn& dx = record.columns[columns[0]];
  const FieldColumn& dy = record.columns[columns[1]];
  const FieldColumn& dz = record.columns[columns[2]];
  double largest = 0;
  for (int k = 0; k < dx.values.size(); ++k) {
    const double x = dx.values[k], y = ValueOf(dy, k), z = ValueOf(dz, k);
    // The length of the whole displacement, not its largest component: 3, 4 and 0 give 5.
    largest = std::max(largest, std::sqrt(x * x + y * y + z * z));
  }
  return largest;
}

// Chooses the factor that draws the largest move at about 8 % of the diagonal, never below 1. A
// diagonal of 100 mm and a move of 0.03 mm give 266.7, rounded to 270; a move of 20 mm gives 0.4,
// raised to 1.
double ViewportWidget::AutoDeformation(double diagonalMm, double largestMoveMm) {
  if (!(largestMoveMm > 0)) return 1;
  return std::max(TwoDigits(diagonalMm * 0.08 / largestMoveMm), 1.0);
}

void ViewportWidget::ApplyDeformation() {
  // Each pass starts again from the undeformed mesh, so displacements do not add up over repeated
  // calls or animation frames.
  drawn = rest;
  drawnEdges = MeshEdges();
  scale = 1;
  const int count = int(record.columns.size());
  // Without three usable components the undeformed shape stands, at scale 1 and with no edges, but
  // it still needs uploading.
  if (!FieldShown() || components[0] < 0 || components[0] >= count || components[1] < 0 ||
      components[1] >= count || components[2] < 0 || components[2] >= count) {
    fieldUploadNeeded = true;
    return;
  }
  double factor = 1;
  if (scaleChoice == 1)
    factor = 10;
  else if (scaleChoice == 2)
    factor = 100;
  else if (scaleChoice == 3)
    factor = AutoDeformation(Diagonal(rest), LargestMove(components));
  // A running animation overrides the user's choice, which is kept in scaleChoice and returns once
  // animationKind is 0 again.
  if (animationKind != 0) factor = animationFactor;
  scale = factor;
  const FieldColumn& dx = record.columns[components[0]];
  const FieldColumn& dy = record.columns[components[1]];
  const FieldColumn& dz = record.columns[components[2]];
  // The copy brought the undeformed box with it; without this reset the new box would cover both
  // shapes.
  drawn.boxMin = {1e30f, 1e30f, 1e30f};
  drawn.boxMax = {-1e30f, -1e30f, -1e30f};
  const float f = float(factor);
  FlatCorners& corners = drawn.vertices.Flat();
  for (size_t i = 0; i < corners.size(); ++i) {
    const int node = drawnNodes[qsizetype(i)];
    Vec3& p = corners[i].position;
    p += Vec3{float(ValueOf(dx, node)), float(ValueOf(dy, node)), float(ValueOf(dz, node))} * f;
    Grow(drawn, p);
  }
  // Comes after the loop because it works on the moved corners; the edges of the undeformed shape
  // would no longer lie on them.
  drawnEdges = SmoothAndEdge(drawn, 25.0f, 1e-4f);
  fieldUploadNeeded = true;
}

// Every refusal comes before scaleChoice is written, so a failed call changes nothing but reason.
// During an animation an accepted choice shows only after the stop.
bool ViewportWidget::SetDeformation(int choice, QString& reason) {
  if (!FieldShown()) {
    reason = QStringLiteral("No result shown.");
    return false;
  }
  if (components[0] < 0) {
    reason = FieldWhyNotDeformed(record);
    return false;
  }
  if (choice < 0 || choice > 3) {
    reason = QStringLiteral("Deformation scale must be Actual, x10, x100 or Auto, not %1.").arg(choice);
    return false;
  }
  scaleChoice = choice;
  ApplyDeformation();
  update();
  return true;
}

QString ViewportWidget::DeformationSaid() const {
  // DrawFieldLegend leaves out its deformation line when this is empty.
  if (!FieldShown() || components[0] < 0) return QString();
  // A growing load is drawn at its share of the full displacement, so the shape stands at
  // the animation's one automatic scale however far the load has grown.
  if (animationKind == 1 && animationMoves)
    return QStringLiteral("x %1 (auto)").arg(Figures::TrimZeros(Figures::Number(animationScale, 6)));
  const QString factor = Figures::TrimZeros(Figures::Number(scale, 6));
  if (scaleChoice == 0) return QStringLiteral("x %1 (actual)").arg(factor);
  if (scaleChoice == 3) return QStringLiteral("x %1 (auto)").arg(factor);
  return QStringLiteral("x %1").arg(factor);
}

void ViewportWidget::SetUndeformedShown(bool on) {
  undeformedShown = on;
  update();
}

// Measured between the two meshes, so the scale is included: a move of 0.05 mm drawn at 320 gives
// 16 mm. Meshes that do not match corner for corner give 0.
double ViewportWidget::FieldDrawnLargestMoveMm() const {
  if (drawn.vertices.empty() || drawn.vertices.size() != rest.vertices.size()) return 0;
  double largest = 0;
  for (size_t i = 0; i < drawn.vertices.size(); ++i)
    largest = std::max(largest, double((drawn.vertices[i].position - rest.vertices[i].position).length()));
  return largest;
}

// ---- animation ----

double ViewportWidget::FieldAnimationPeriodSeconds() const {
  if (animationKind == 1) return 2;
  if (animationKind == 2) return 1;
  // A quarter of a second for each step: eight steps play in 2 s.
  if (animationKind == 3) return 0.25 * double(animationSteps.size());
  return 0;
}

bool ViewportWidget::StartFieldAnimation(QString& reason) {
  // A second start while one is playing succeeds without disturbing its phase.
  if (animationKind != 0) return true;
  const FieldColumn* shownNow = FieldShown();
  if (!shownNow) {
    reason = QStringLiteral("No result shown.");
    return false;
  }
  // A copy, because the append further down may move the list's storage and leave the pointer
  // dangling.
  const FieldColumn shown = *shownNow;
  static const QRegularExpression stepCase(QStringLiteral("^-?[0-9.eE+-]+ s$"));
  QList<int> steps;
  for (int i = 0; i < record.columns.size(); ++i) {
    const FieldColumn& c = record.columns[i];
    if (c.name == shown.name && c.hasCase && stepCase.match(c.caseName).hasMatch()) steps.append(i);
  }
  // Ordered by the number, since as text "10 s" would come before "2 s".
  std::sort(steps.begin(), steps.end(), [this](int a, int b) {
    return StepTime(record.columns[a].caseName) < StepTime(record.columns[b].caseName);
  });
  // A mode comes first, then a run of at least two time steps of the same result; all else is
  // played as a load growing from nothing.
  int kind = 1;
  if (shown.hasCase && shown.caseName.startsWith(QLatin1String("mode ")))
    kind = 2;
  else if (steps.size() >= 2)
    kind = 3;
  // Looked up into a local array, so that a refusal below leaves the components of the still field
  // as they were.
  int found[3] = {-1, -1, -1};
  if (kind == 3) {
    animationMoves = false;
    animationLargestMove = 0;
    components[0] = components[1] = components[2] = -1;
  } else {
    QString why;
    if (FieldComponents(record, column, found, why)) {
      animationMoves = true;
      for (int k = 0; k < 3; ++k) components[k] = found[k];
      animationLargestMove = LargestMove(components);
    } else if (kind == 2) {
      reason = why;
      return false;
    } else {
      // With no shape to move, only the values grow, and a column that reaches below zero, or
      // whose minimum is NaN, is refused.
      if (!(shown.min >= 0)) {
        reason = QStringLiteral("No displacement result to animate.");
        return false;
      }
      animationMoves = false;
      animationLargestMove = 0;
      components[0] = components[1] = components[2] = -1;
    }
  }
  animationSource = column;
  animationSteps = steps;
  animationScale = 1;
  if (animationLargestMove > 0) {
    animationScale = TwoDigits(Diagonal(rest) * 0.08 / animationLargestMove);
    // A mode may be drawn smaller than its stored size: a largest move of 50 on a diagonal of 100
    // gives 0.16. The other kinds are not scaled below 1.
    if (kind != 2) animationScale = std::max(animationScale, 1.0);
  }
  if (kind == 1) {
    // Growth starts with every value at 0, so the range must include it: a column from 20 to 80
    // plays on 0 to 80.
    animationLow = std::min(shown.min, 0.0);
    animationHigh = std::max(shown.max, 0.0);
  } else if (kind == 2) {
    // FieldAnimationAt divides a mode's values by its largest move, so a magnitude equal to that
    // move peaks at 1.
    animationLow = 0;
    animationHigh = 1;
  } else {
    // One range spans all the steps, so a colour keeps its meaning from frame to frame. The list
    // is not empty here, as this kind needs at least two steps.
    animationLow = record.columns[steps.front()].min;
    animationHigh = record.columns[steps.front()].max;
    for (int i : steps) {
      animationLow = std::min(animationLow, record.columns[i].min);
      animationHigh = std::max(animationHigh, record.columns[i].max);
    }
  }
  animationKind = kind;
  // Appended at the end, so animationSource and the indices in animationSteps stay valid. Pointing
  // column at the copy lets the legend, probe and colours follow the frames while the source
  // column stays untouched.
  record.columns.append(shown);
  animatedColumn = int(record.columns.size()) - 1;
  column = animatedColumn;
  // Made and connected once, then reused; connecting at each start would run the frame several
  // times for one tick.
  if (!animationTimer) {
    animationTimer = new QTimer(this);
    animationTimer->setInterval(66);
    connect(animationTimer, &QTimer::timeout, this, [this] {
      const double period = FieldAnimationPeriodSeconds();
      if (period <= 0) return;
      const double seconds = double(clock.elapsed() - animationStartMs) / 1000.0;
      // Only the fraction of the current round is passed on: 5 s into a period of 2 s is 2.5
      // rounds, so t is 0.5.
      FieldAnimationAt(std::fmod(seconds / period, 1.0));
    });
  }
  // The phase follows the viewport's monotonic clock: a wall clock may step back.
  animationStartMs = clock.elapsed();
  // The first frame is set at once instead of a timer interval later. It needs animationKind and
  // animatedColumn already set, or it would return without doing anything.
  FieldAnimationAt(0);
  animationTimer->start();
  return true;
}

// Computes a frame from t alone, the fraction of the period, so frames may be asked for in any
// order, with the timer held or running.
void ViewportWidget::FieldAnimationAt(double t) {
  if (animationKind == 0 || animatedColumn < 0 || animatedColumn >= record.columns.size()) return;
  if (animationSource < 0 || animationSource >= record.columns.size()) return;
  FieldColumn& working = record.columns[animatedColumn];
  const FieldColumn& source = record.columns[animationSource];
  // Copied afresh each time, since the values are scaled in place and would otherwise shrink from
  // frame to frame. The copy also brings the source's range, which is why the animation's range is
  // written after it.
  working = source;
  working.min = animationLow;
  working.max = animationHigh;
  working.hasCase = true;
  double factor = 0;
  if (animationKind == 1) {
    t = std::clamp(t, 0.0, 1.0);
    for (double& v : working.values) v *= t;
    working.caseName = QStringLiteral("%1load %2 %")
                           .arg(source.hasCase ? source.caseName + QStringLiteral("  ") : QString(),
                                Figures::TrimZeros(Figures::Number(t * 100, 3)));
    // The shape grows by the same share as the values: at t = 0.5 both stand at half.
    factor = animationMoves ? t * animationScale : 0;
  } else if (animationKind == 2) {
    // The sign is kept for the shape and dropped for the values: at t = 0.25 the shape is at its
    // full scale, at 0.75 at its full scale the other way, with the same colours.
    const double s = std::sin(2 * M_PI * t);
    for (double& v : working.values) v = animationLargestMove > 0 ? v / animationLargestMove * std::fabs(s) : 0;
    working.unit = QStringLiteral("relative");
    factor = s * animationScale;
  } else {
    const int n = int(animationSteps.size());
    if (n == 0) return;
    // With four steps, t = 0.6 gives 2.4 and so index 2; the clamp keeps t = 1 on the last step.
    const int index = std::clamp(int(std::floor(n * t)), 0, n - 1);
    const FieldColumn& step = record.columns[animationSteps[index]];
    working.values = step.values;
    working.caseName = step.caseName;
    factor = 0;
  }
  // Must be stored before ApplyDeformation, which reads it in place of the chosen scale.
  animationFactor = factor;
  double sum = 0;
  for (double v : working.values) sum += v;
  // The legend marks the mean on its bar, so it has to be the frame's own and not the source
  // column's.
  working.mean = working.values.isEmpty() ? 0 : sum / double(working.values.size());
  if (animationMoves) ApplyDeformation();
  // The colours are part of the vertex buffer, so a frame that moves nothing still needs an
  // upload.
  fieldUploadNeeded = true;
  update();
}

void ViewportWidget::StopFieldAnimation() {
  if (animationKind == 0) return;
  if (animationTimer) animationTimer->stop();
  // Cleared before ApplyDeformation below, which would otherwise still use the last frame's
  // factor.
  animationKind = 0;
  // The working column is the last one, so its removal shifts no other column's index.
  if (animatedColumn >= 0 && animatedColumn < record.columns.size()) record.columns.removeAt(animatedColumn);
  column = animationSource;
  animatedColumn = -1;
  QString ignored;
  // Starting may have cleared the components, so they are looked up again for the restored column
  // before the shape is rebuilt.
  if (!FieldComponents(record, column, components, ignored)) components[0] = components[1] = components[2] = -1;
  ApplyDeformation();
  fieldUploadNeeded = true;
  update();
}

QString ViewportWidget::FieldAnimationKind() const {
  if (animationKind == 1) return QStringLiteral("grow");
  if (animationKind == 2) return QStringLiteral("mode");
  if (animationKind == 3) return QStringLiteral("steps");
  return QString();
}

// Stops the ticking only: the animation stays in force with its working column, and single frames
// can still be set through FieldAnimationAt.
void ViewportWidget::HoldFieldAnimationClock() {
  if (animationTimer) animationTimer->stop();
}

bool ViewportWidget::FieldAnimationClockRuns() const {
  return animationTimer && animationTimer->isActive();
}

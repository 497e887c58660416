// The direct-edit tools: move, offset or delete one picked face of the part in hand,
// or blend two faces, as preview tools. Each preview asks the part session to wrap
// the part's solid in a direct-edit node; Apply loads the last good candidate.

#include "window/modelling/DirectFamily.h"

#include "common/FigureBox.h"
#include "window/PartOnSession.h"
#include "window/modelling/PreviewTool.h"
#include "window/modelling/DirectContext.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Opens a preview tool for one direct edit and keeps its preview in step with the controls.
// OpenDirectTool checks the pick, fills the lists from a copy of the part's subshapes, and wires
// the controls to a change step. That step reports to the window, and the tool's timer later fires
// the send step, which turns the controls into a request to the part session. The answer fills the
// report and decides whether Apply is enabled. The lists store subshape indexes, which are turned
// back into tokens against the same copy, so what is sent matches what was shown. The checks on
// session, spec and pick are also here, for push/pull to share.
constexpr int kDirectRowHeight = 26;
// Serves both as a bound on the dot product of two axes and as a distance in millimetres.
constexpr double kDirectInPlane = 1e-6;

double DirectDot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::array<double, 3> DirectMinus(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The suffix picks the kind of box: " mm" makes a length box, anything else an angle box in
// degrees.
QDoubleSpinBox* DirectNumber(QWidget* parent, const QString& id, double low, double high,
                             const QString& suffix, double start) {
  QDoubleSpinBox* box = nullptr;
  if (suffix == QLatin1String(" mm")) {
    box = FigureBox::WithUnit(QStringLiteral("mm"), low, high, 4, parent);
  } else {
    // The turn keeps degrees and reads "0.2 rad" as the angle it is; a length or any
    // other kind typed into it is refused with a sentence.
    auto* angle = new FigureBox(QStringLiteral("deg"), parent);
    // The range must be set before the start value, since a spin box clamps a value to the range
    // it has at that moment.
    angle->setRange(low, high);
    angle->SetPlaces(4);
    angle->setSuffix(suffix);
    box = angle;
  }
  box->setValue(start);
  box->setMinimumHeight(kDirectRowHeight);
  HandId(box, QStringLiteral("direct.%1").arg(id));
  return box;
}

QComboBox* DirectList(QWidget* parent, const QString& id) {
  auto* list = new QComboBox(parent);
  list->setMinimumHeight(kDirectRowHeight);
  HandId(list, QStringLiteral("direct.%1").arg(id));
  return list;
}

// The token of the subshape of that kind and index in the copied list; empty when none.
QString DirectTokenOf(const QList<PartSubshape>& shapes, const QString& kind, const QVariant& index) {
  // A list with no rows gives an invalid value as its current data, which ends here as an empty
  // token.
  if (!index.isValid()) return QString();
  const int wanted = index.toInt();
  for (const PartSubshape& shape : shapes)
    if (shape.kind == kind && shape.index == wanted) return shape.token;
  return QString();
}

// The pointer is for use while the given list lives; nothing here keeps it longer than that.
const PartSubshape* DirectFaceOf(const QList<PartSubshape>& shapes, const QVariant& index) {
  if (!index.isValid()) return nullptr;
  return FaceByIndex(shapes, index.toInt());
}

}  // namespace

DirectFamily::DirectFamily(DirectContext& window) : window(window) {}

QString DirectFamily::RowOf(const PartSubshape& subshape) {
  const bool face = subshape.kind == QLatin1String("face");
  return QStringLiteral("%1 %2, %3, %4")
      .arg(face ? QStringLiteral("Face") : QStringLiteral("Edge"), QString::number(subshape.index),
           subshape.geometry,
           Figure(subshape.sizeMm, face ? QStringLiteral("mm2") : QStringLiteral("mm"), 4));
}

// An edge lies in the plane when it runs at right angles to the face's normal and its centre is
// level with the face. For a face at z = 10 with normal (0, 0, 1), a line along x centred at z =
// 10 gives 0 and 0 and is kept; the same line at z = 0 gives 0 and -10 and is left out. A face
// that is not flat, or has no axis, gives an empty list.
QList<PartSubshape> DirectFamily::EdgesInPlane(const QList<PartSubshape>& subshapes,
                                               const PartSubshape& face) {
  QList<PartSubshape> edges;
  if (face.geometry != QLatin1String("Plane") || !face.hasAxis) return edges;
  for (const PartSubshape& edge : subshapes) {
    if (edge.kind != QLatin1String("edge") || edge.geometry != QLatin1String("Line") || !edge.hasAxis)
      continue;
    if (std::abs(DirectDot(edge.axis, face.axis)) < kDirectInPlane &&
        std::abs(DirectDot(DirectMinus(edge.centreMm, face.centreMm), face.axis)) < kDirectInPlane)
      edges.append(edge);
  }
  return edges;
}

// Goes from the general to the particular: no session, a session that has ended, then a live one
// without a spec. The spec is also empty while a push/pull waits for its answer, so this refuses
// then too.
bool DirectFamily::PartInHandEditable(QString& reason) const {
  EngineSession* const session = window.Session();
  const QString noSession = QStringLiteral("no part is open for editing in this window");
  if (!session) {
    reason = noSession;
    return false;
  }
  if (!session->alive) {
    // An ended session's own reason is preferred, with the general sentence standing in when it
    // gave none.
    reason = session->reason.isEmpty() ? noSession : session->reason;
    return false;
  }
  if (window.PartInHand().spec.isEmpty()) {
    reason = QStringLiteral(
        "the part in hand has no spec to add a feature to: a part read from a STEP file is not edited, "
        "and a spec still on its way is not edited either");
    return false;
  }
  return true;
}

// Any kind of face will do here, unlike CanPushPull, which insists on a flat one.
bool DirectFamily::CanDirectEdit(QString& reason) const {
  ViewportWidget* const viewport = window.Viewport();
  if (!PartInHandEditable(reason)) return false;
  const int picked = viewport ? viewport->LitFace() : 0;
  if (picked <= 0 || !FaceByIndex(window.PartInHand().subshapes, picked)) {
    reason = QStringLiteral("no face is picked; click a face of the part first");
    return false;
  }
  return true;
}

// A refusal returns before any dialog is made. True means the tool is open; whether the edit works
// is shown later in its report.
bool DirectFamily::OpenDirectTool(const QString& kind, QString& reason) {
  ViewportWidget* const viewport = window.Viewport();
  if (!HandModelling::DirectKinds().contains(kind)) {
    // The unknown name is cut to 32 characters so that a long text cannot swamp the sentence.
    reason = QStringLiteral("there is no direct edit called %1").arg(kind.left(32));
    return false;
  }
  if (!CanDirectEdit(reason)) return false;
  // A copy, captured by the lambdas below, so the indexes in the lists keep their meaning even if
  // the window's own list is replaced while the tool is open.
  const QList<PartSubshape> shapes = window.PartInHand().subshapes;
  const bool blend = kind == QLatin1String("blend");
  const bool move = kind == QLatin1String("moveface");
  const bool offset = kind == QLatin1String("offsetface");
  int faceCount = 0;
  for (const PartSubshape& shape : shapes) faceCount += shape.kind == QLatin1String("face") ? 1 : 0;
  if (blend && faceCount < 2) {
    reason = QStringLiteral("a blend runs between two faces, and the part in hand has one");
    return false;
  }
  // CanDirectEdit has just found this face through the viewport, so neither pointer can be null
  // here.
  const PartSubshape picked = *FaceByIndex(shapes, viewport->LitFace());

  std::shared_ptr<PreviewTool> tool = window.OpenPreviewTool(HandModelling::DirectTitle(kind), 380);
  QDialog* dialog = tool->dialog;

  auto* faceList = DirectList(dialog, QStringLiteral("face"));
  auto* secondList = DirectList(dialog, QStringLiteral("second"));
  for (const PartSubshape& shape : shapes) {
    if (shape.kind != QLatin1String("face")) continue;
    if (shape.index == picked.index && shape.token == picked.token) {
      // The picked face goes to the top whatever its place in the part, and is left out of the
      // second list.
      faceList->insertItem(0, RowOf(shape) + QStringLiteral(", picked"), shape.index);
    } else {
      faceList->addItem(RowOf(shape), shape.index);
      secondList->addItem(RowOf(shape), shape.index);
    }
  }
  // Needed because a combo box stays on its current item when a row is inserted above it: with
  // faces 1, 2 and 3 and face 3 picked, it would otherwise remain on face 1.
  faceList->setCurrentIndex(0);
  if (blend && picked.hasAxis) {
    // The facing plane in front of the picked face, the nearest, the earlier on a tie.
    int best = -1;
    double bestDistance = 0;
    for (int row = 0; row < secondList->count(); ++row) {
      const PartSubshape* other = DirectFaceOf(shapes, secondList->itemData(row));
      if (!other || !other->hasAxis) continue;
      // Keeps faces whose axes point against each other to within about 8 degrees, as the cosine
      // of 8.1 degrees is 0.99.
      if (-DirectDot(picked.axis, other->axis) < 0.99) continue;
      // Measured along the picked face's axis. With that face at z = 10 facing up, opposing faces
      // at z = 25 and z = 40 give 15 and 30, so the first is chosen; one at z = 0 gives -10, lies
      // behind and is skipped.
      const double distance = DirectDot(DirectMinus(other->centreMm, picked.centreMm), picked.axis);
      if (!(distance > kDirectInPlane)) continue;
      if (best < 0 || distance < bestDistance) {
        best = row;
        bestDistance = distance;
      }
    }
    // With no facing face found, the second list stays on its first row.
    if (best >= 0) secondList->setCurrentIndex(best);
  }

  auto* method = DirectList(dialog, QStringLiteral("method"));
  method->addItems({QStringLiteral("Move along a vector"), QStringLiteral("Turn about an edge")});
  const bool planar = picked.geometry == QLatin1String("Plane") && picked.hasAxis;
  // A flat face starts with a move of 5 mm along its normal, so (0, 0, 1) gives (0, 0, 5); other
  // faces start with 5 mm along x.
  const std::array<double, 3> start =
      planar ? std::array<double, 3>{5 * picked.axis[0], 5 * picked.axis[1], 5 * picked.axis[2]}
             : std::array<double, 3>{5, 0, 0};
  auto* moveX =
      DirectNumber(dialog, QStringLiteral("move-x"), -100000, 100000, QStringLiteral(" mm"), start[0]);
  auto* moveY =
      DirectNumber(dialog, QStringLiteral("move-y"), -100000, 100000, QStringLiteral(" mm"), start[1]);
  auto* moveZ =
      DirectNumber(dialog, QStringLiteral("move-z"), -100000, 100000, QStringLiteral(" mm"), start[2]);
  auto* angle = DirectNumber(dialog, QStringLiteral("angle"), -89, 89, QStringLiteral(" deg"), 5);
  auto* edge = DirectList(dialog, QStringLiteral("edge"));
  auto* distance =
      DirectNumber(dialog, QStringLiteral("distance"), -100000, 100000, QStringLiteral(" mm"), 1);

  QFormLayout* form = tool->form;
  form->addRow(blend ? QStringLiteral("First face") : QStringLiteral("Face"), faceList);
  if (blend) form->addRow(QStringLiteral("Second face"), secondList);
  if (move) {
    form->addRow(QStringLiteral("Method"), method);
    form->addRow(QStringLiteral("Move x"), moveX);
    form->addRow(QStringLiteral("Move y"), moveY);
    form->addRow(QStringLiteral("Move z"), moveZ);
    form->addRow(QStringLiteral("Turn"), angle);
    form->addRow(QStringLiteral("About edge"), edge);
  }
  if (offset) form->addRow(QStringLiteral("Distance"), distance);
  // Every control is made for every kind, so the send step can read them all. Those given no row
  // are hidden, or they would lie loose over the dialog's corner.
  for (QWidget* widget :
       std::initializer_list<QWidget*>{secondList, method, moveX, moveY, moveZ, angle, edge, distance})
    if (form->indexOf(widget) < 0) widget->hide();
  const QString note =
      move ? QStringLiteral(
                 "A flat face moves by the part of the move across it; a curved face moves with the "
                 "feature it belongs to. A positive turn tilts the face out of the part.")
      : offset ? QStringLiteral(
                     "Positive moves the face out along its normal; the faces beside it are extended to "
                     "meet it.")
      : blend ? QStringLiteral("Joins the two faces with a surface tangent to the faces beyond their edges.")
              : QStringLiteral(
                    "Removes a round, a chamfer, a hole or a boss and closes the gap with the faces "
                    "around it.");
  auto* noteLabel = new QLabel(note, dialog);
  noteLabel->setWordWrap(true);
  tool->column->addWidget(noteLabel);
  window.AddPreviewReport(tool, QStringLiteral("direct"));
  window.AddPreviewButtons(tool, QStringLiteral("direct"));

  auto refillEdges = [shapes, faceList, edge] {
    // Clearing and refilling would otherwise signal a change of index part way through; the face
    // list's handler calls the change step itself once the edges are complete.
    const QSignalBlocker quiet(edge);
    edge->clear();
    // A curved face yields no edges, which leaves the list empty and a turn impossible.
    if (const PartSubshape* face = DirectFaceOf(shapes, faceList->currentData()))
      for (const PartSubshape& found : EdgesInPlane(shapes, *face)) edge->addItem(RowOf(found), found.index);
  };
  refillEdges();

  // The change step, with the Move Face rows following the chosen method.
  auto changed = [this, tool, move, form, method, moveX, moveY, moveZ, angle, edge] {
    window.PreviewToolChanged(tool);
    // The other kinds have no move or turn rows to switch.
    if (!move) return;
    const bool turning = method->currentIndex() == 1;
    for (QWidget* row :
         {static_cast<QWidget*>(moveX), static_cast<QWidget*>(moveY), static_cast<QWidget*>(moveZ)})
      form->setRowVisible(row, !turning);
    form->setRowVisible(angle, turning);
    form->setRowVisible(edge, turning);
  };
  auto send = [this, tool, kind, shapes, blend, move, faceList, secondList, method, moveX, moveY, moveZ,
               angle, edge, distance] {
    // One request at a time: nothing is sent while an answer is awaited or after the tool has
    // closed.
    if (tool->closed || tool->waiting) return;
    // The tokens come from the part as it was when the tool opened, so they must not be sent once
    // another part is in hand.
    if (!window.PreviewToolCurrent(tool)) {
      if (tool->report)
        tool->report->setPlainText(QStringLiteral("Active part changed - close and reopen this tool"));
      return;
    }
    // All fields are filled whatever the kind, so hidden controls send their starting values, such
    // as a distance of 1 with a blend; the kind tells which ones count.
    HandModelling::DirectAsk ask;
    ask.kind = kind;
    ask.faces << DirectTokenOf(shapes, QStringLiteral("face"), faceList->currentData());
    if (blend) ask.faces << DirectTokenOf(shapes, QStringLiteral("face"), secondList->currentData());
    ask.turn = move && method->currentIndex() == 1;
    ask.moveMm = {moveX->value(), moveY->value(), moveZ->value()};
    ask.turnDeg = angle->value();
    ask.aboutEdge =
        edge->count() > 0 ? DirectTokenOf(shapes, QStringLiteral("edge"), edge->currentData()) : QString();
    ask.distanceMm = distance->value();
    // Happens for a curved face or a flat one bounded by curves alone, such as a disc. It returns
    // before waiting is set, so the next change can still send.
    if (ask.turn && ask.aboutEdge.isEmpty()) {
      if (tool->report)
        tool->report->setPlainText(
            QStringLiteral("This face has no straight edge in its plane to turn about.\nApply unavailable"));
      return;
    }
    tool->waiting = true;
    // The number is copied at sending, as tool->sequence may have moved on by the time the answer
    // arrives; TakePreviewAnswer gets both to compare.
    const qint32 sent = tool->sequence;
    QPointer<DirectFamily> self(this);
    tool->session->Ask(
        QJsonObject{{QStringLiteral("op"), QStringLiteral("part.preview")},
                    {QStringLiteral("edit"), HandModelling::DirectEdit(ask)}},
        [self, tool, sent](const EngineSession::Answer& answer) {
          if (!self) return;
          // Anything but 0 means there is no report to show here, so the text and the Apply button
          // are left alone.
          if (self->window.TakePreviewAnswer(tool, sent, answer) != 0) return;
          if (tool->report) tool->report->setPlainText(HandModelling::DirectReport(answer.answer));
          if (!tool->apply) return;
          // An answer may come without a candidate, and Apply would then have nothing to load, so
          // it stays disabled with the reason as its tooltip.
          const bool can = !tool->candidate.isEmpty();
          tool->apply->setEnabled(can);
          tool->apply->setToolTip(can ? QString()
                                      : QStringLiteral("The preview did not return a candidate part."));
        });
  };
  // The dialog is the context of these connections, so they end when it is destroyed. They are
  // made after the lists and start values are set, so filling the tool sends nothing.
  connect(tool->timer, &QTimer::timeout, dialog, send);
  for (QDoubleSpinBox* box : {moveX, moveY, moveZ, angle, distance})
    connect(box, &QDoubleSpinBox::valueChanged, dialog, changed);
  for (QComboBox* list : {secondList, method, edge})
    connect(list, &QComboBox::currentIndexChanged, dialog, changed);
  // Edges are refilled before the change step, so the request is built with an edge of the new
  // face, not the old one.
  connect(faceList, &QComboBox::currentIndexChanged, dialog, [refillEdges, changed] {
    refillEdges();
    changed();
  });
  // Run once by hand to set the visible rows for the starting method and report the first change,
  // since no control has signalled yet.
  changed();
  dialog->show();
  if (viewport) viewport->PlaceToolPanel(dialog);
  return true;
}

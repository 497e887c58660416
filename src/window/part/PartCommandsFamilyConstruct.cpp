// The Construct dialog: one datum added to the part in hand from typed numbers or from
// faces and edges picked beforehand. The engine judges the datum; the dialog only
// checks that the picks fit the construction and that typed numbers read.
#include "window/part/PartCommandsFamily.h"
#include "common/Sentences.h"

#include "window/PartOnSession.h"
#include "window/part/PartCommandsContext.h"

#include "common/FigureBox.h"
#include "common/FiguresTyped.h"
#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/MoveFamilyPlace.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Turns one construction label, plus whatever is picked or typed, into a single datum object
// handed to AddDatum. ConstructDialog first copies the picks into a shared ConstructState and
// refuses before building any widget when they do not fit the label. It then lays out rows by
// label, and the OK handler branches on the same labels, so a row added in one chain needs its
// reader in the other. Typed rows go through ReadTriple; picked geometry goes through MidplaneOf,
// AngledPlaneThrough and AxisAlong. A failed read or send leaves the dialog open with the reason
// in its note.
const QString kConstructNoPart = QStringLiteral("No editable part. Open a part or create a body.");
const QString kConstructPointsNote = QStringLiteral("Each point is three numbers in mm, as 10, 0, 5.");
const QString kConstructFrameNote = QStringLiteral("Origin and Z direction are three numbers each, as 0, 0, 1.");

// Matches on how the label ends, so "3-Point Plane" is a plane although it contains "Point", and
// "Centre Point" is a point. A label that fits no test counts as a plane.
QString ConstructKind(const QString& label) {
  if (label == QLatin1String("Coordinate System")) return QStringLiteral("cs");
  if (label.endsWith(QLatin1String("Point"))) return QStringLiteral("point");
  if (label.endsWith(QLatin1String("Axis"))) return QStringLiteral("axis");
  return QStringLiteral("plane");
}

// The axis is required because callers go on to use it as the plane's normal.
bool ConstructFlat(const std::optional<PartSubshape>& face) {
  return face && face->hasAxis && face->geometry == QLatin1String("Plane");
}

QJsonArray ConstructArray(const std::array<double, 3>& v) { return QJsonArray{v[0], v[1], v[2]}; }

// Joined with commas, the separator ReadTriple splits on, so a prefilled row can be read back at
// OK.
QString ConstructShortest(const std::array<double, 3>& v) {
  return QStringLiteral("%1, %2, %3")
      .arg(PlaceTexts::Shortest(v[0]), PlaceTexts::Shortest(v[1]), PlaceTexts::Shortest(v[2]));
}

// What the OK step reads, taken when the dialog opens.
struct ConstructState {
  QString kind;
  QString label;
  // The dialog owns this and the other widgets pointed to here; the state only borrows them, for a
  // handler that lives no longer than the dialog.
  QLineEdit* name = nullptr;
  // Set for "Offset Plane" only; null for every other label.
  QComboBox* from = nullptr;
  QDoubleSpinBox* number = nullptr;  // Distance or Angle
  // The picks are copies, so the datum uses the geometry as it was when the dialog opened, even if
  // the part's subshape list is replaced meanwhile.
  std::optional<PartSubshape> face;
  QList<PartSubshape> faces;
  std::optional<PartSubshape> edge;
  // What "Centre Point" measures: the picked edge if there is one, else the lit face.
  std::optional<PartSubshape> subject;
  // In the order the rows were added; for "Coordinate System" that is origin, Z direction, X
  // direction, and the OK handler reads them by that position.
  QList<QLineEdit*> points;
  QLabel* note = nullptr;
};

}  // namespace

namespace ConstructTexts {

// Writes out only after all three pieces have read, so a failure leaves the caller's array as it
// was.
bool ReadTriple(const QString& text, QJsonArray& out, const QString& unit, QString& why) {
  why.clear();
  // Only pieces of no length are dropped: "1,,2,3" reads as three figures, while "1, ,2,3" has
  // four pieces and fails. A decimal comma fails too, since "1,5,0,0" also splits into four.
  const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
  if (pieces.size() != 3) return false;
  QJsonArray numbers;
  for (const QString& piece : pieces) {
    // The rows say their figures are in millimetres: a bare number is one, a length
    // typed with its unit is taken in it, and a unit of another kind is said.
    const QString trimmed = piece.trimmed();
    double value = 0;
    QString refused;
    if (!Figures::ReadTyped(trimmed, unit, Figures::System::Millimetres, value, refused)) {
      // The reason is passed on only when the piece splits into a figure and a unit. For other
      // unreadable text why stays empty, which tells the caller to show its general note on the
      // format.
      Figures::TypedFigure typed;
      if (Figures::SplitTyped(trimmed, typed) && !typed.unit.isEmpty()) why = refused;
      return false;
    }
    numbers.append(value);
  }
  out = numbers;
  return true;
}

}  // namespace ConstructTexts

// Takes the construction's label, such as "Offset Plane", and derives the datum kind from it.
// Returns with the dialog still open; the datum is sent from the OK handler.
void PartCommandsFamily::ConstructDialog(const QString& label) {
  // Shared with the OK handler, which runs after this function has returned.
  auto state = std::make_shared<ConstructState>();
  state->label = label;
  state->kind = ConstructKind(label);
  EngineSession* session = window.Session();
  if (ViewportWidget* viewport = window.Viewport()) {
    if (const PartSubshape* lit = FaceByIndex(window.PartInHand().subshapes, viewport->LitFace())) state->face = *lit;
    for (int index : viewport->PickedFaces())
      if (const PartSubshape* face = FaceByIndex(window.PartInHand().subshapes, index)) state->faces << *face;
  }
  // Zero is treated as no pick, like the -1 that stands for none.
  if (window.PickedEdge() > 0)
    if (const PartSubshape* edge = EdgeByIndex(window.PartInHand().subshapes, window.PickedEdge())) state->edge = *edge;
  // An edge outranks a face when both are picked.
  state->subject = state->edge ? state->edge : state->face;

  QString refusal;
  const auto parallelPair = [&state] {
    if (state->faces.size() != 2) return false;
    const PartSubshape& a = state->faces[0];
    const PartSubshape& b = state->faces[1];
    if (!ConstructFlat(a) || !ConstructFlat(b)) return false;
    // For axes of unit length the dot product is 1 or -1 when they are parallel, so faces looking
    // away from each other, (0, 0, 1) and (0, 0, -1), pass as well. A tilt of one degree gives
    // about 0.99985, which misses 1 by far more than the tolerance, and is refused.
    const double dot = a.axis[0] * b.axis[0] + a.axis[1] * b.axis[1] + a.axis[2] * b.axis[2];
    return std::fabs(std::fabs(dot) - 1) < 0.000001;
  };
  // The rows and the OK handler dereference the picks without testing them again, so each label
  // that uses a pick must have its test in this chain. "Coordinate System" has none because its
  // flat face is optional.
  if (!session || !session->alive || window.PartInHand().spec.isEmpty()) {
    refusal = kConstructNoPart;
  } else if (label == QLatin1String("Face Plane") && !ConstructFlat(state->face)) {
    refusal = QStringLiteral("Pick a flat face first.");
  } else if (label == QLatin1String("Midplane") && !parallelPair()) {
    refusal = QStringLiteral("Pick two parallel flat faces first (Shift-click the second).");
  } else if (label == QLatin1String("Angled Plane") &&
             (!state->edge || !state->edge->hasAxis || state->edge->geometry != QLatin1String("Line"))) {
    refusal = QStringLiteral("Pick a straight edge first.");
  } else if (label == QLatin1String("Cylinder Axis") &&
             (!state->face || !state->face->hasAxis || state->face->geometry != QLatin1String("Cylinder"))) {
    refusal = QStringLiteral("Pick a cylindrical face first.");
  } else if (label == QLatin1String("Centre Point") && !state->subject) {
    refusal = QStringLiteral("Pick a face or an edge first.");
  }
  if (!refusal.isEmpty()) {
    window.SayRefused(label, refusal);
    return;
  }

  auto* dialog = new QDialog(&window.Host());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(label);
  HandId(dialog, QStringLiteral("construct"));
  auto* layout = new QVBoxLayout(dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  state->name = new QLineEdit(NextDatumName(state->kind), dialog);
  HandId(state->name, QStringLiteral("construct.name"));
  form->addRow(QStringLiteral("Name"), state->name);
  const auto plain = [dialog](const QString& text) {
    auto* shown = new QLabel(text, dialog);
    shown->setTextFormat(Qt::PlainText);
    return shown;
  };
  // Rows are numbered from 1 in their ids, so the id has to be made before the new field joins the
  // list.
  const auto pointRow = [&](const QString& row, const QString& placeholder, const QString& text) {
    auto* edit = new QLineEdit(text, dialog);
    edit->setPlaceholderText(placeholder);
    HandId(edit, QStringLiteral("construct.point-%1").arg(state->points.size() + 1));
    state->points << edit;
    form->addRow(row, edit);
  };
  if (label == QLatin1String("Offset Plane")) {
    state->from = new QComboBox(dialog);
    // The three standard planes come first, followed by the part's own plane datums by name; the
    // OK handler tells them apart by the text.
    state->from->addItems(QStringList{QStringLiteral("XY"), QStringLiteral("XZ"), QStringLiteral("YZ")} +
                          DatumNames(QStringLiteral("plane")));
    HandId(state->from, QStringLiteral("construct.base"));
    form->addRow(QStringLiteral("From"), state->from);
    // A distance typed with its unit ("0.5 in") is taken in it; a bare one in the unit shown.
    state->number = FigureBox::WithUnit(QStringLiteral("mm"), -100000, 100000, 3, dialog);
    state->number->setValue(10);
    HandId(state->number, QStringLiteral("construct.distance"));
    form->addRow(QStringLiteral("Distance"), state->number);
  } else if (label == QLatin1String("Face Plane")) {
    form->addRow(QStringLiteral("Face"), plain(QStringLiteral("Face %1").arg(state->face->index)));
  } else if (label == QLatin1String("Midplane")) {
    form->addRow(QStringLiteral("Between"),
                 plain(QStringLiteral("Face %1 and Face %2").arg(state->faces[0].index).arg(state->faces[1].index)));
  } else if (label == QLatin1String("Angled Plane")) {
    form->addRow(QStringLiteral("Through"), plain(QStringLiteral("Edge %1").arg(state->edge->index)));
    state->number = FigureBox::WithUnit(QStringLiteral("deg"), -360, 360, 3, dialog);
    state->number->setValue(45);
    HandId(state->number, QStringLiteral("construct.angle"));
    form->addRow(QStringLiteral("Angle"), state->number);
  } else if (label == QLatin1String("Cylinder Axis")) {
    form->addRow(QStringLiteral("Along"), plain(QStringLiteral("Face %1").arg(state->face->index)));
  } else if (label == QLatin1String("Centre Point")) {
    const bool onEdge = state->edge.has_value();
    form->addRow(QStringLiteral("At"), plain(QStringLiteral("%1 %2")
                                                 .arg(onEdge ? QStringLiteral("Edge") : QStringLiteral("Face"))
                                                 .arg(state->subject->index)));
  } else if (label == QLatin1String("Coordinate System")) {
    // A flat lit face supplies the starting origin and Z direction; without one the rows start at
    // 0, 0, 0 and 0, 0, 1.
    const bool flat = ConstructFlat(state->face);
    pointRow(QStringLiteral("Origin"), QStringLiteral("x, y, z"),
             flat ? ConstructShortest(state->face->centreMm) : QStringLiteral("0, 0, 0"));
    pointRow(QStringLiteral("Z direction"), QStringLiteral("x, y, z"),
             flat ? ConstructShortest(state->face->axis) : QStringLiteral("0, 0, 1"));
    pointRow(QStringLiteral("X direction"), QStringLiteral("x, y, z (optional)"), QString());
  } else {
    // Three rows for a plane, two for an axis, and a single "Position" row for any label left
    // over.
    const int count = label == QLatin1String("3-Point Plane") ? 3 : label == QLatin1String("Axis") ? 2 : 1;
    for (int i = 1; i <= count; ++i)
      pointRow(count == 1 ? QStringLiteral("Position") : QStringLiteral("Point %1").arg(i),
               QStringLiteral("x, y, z mm"), QString());
  }
  state->note = new QLabel(dialog);
  state->note->setTextFormat(Qt::PlainText);
  state->note->setWordWrap(true);
  layout->addWidget(state->note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  HandIdButtons(buttons, QStringLiteral("construct"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // The dialog is a child of the host window, not of this object, so it could outlast the family;
  // the handler checks before using it.
  const QPointer<PartCommandsFamily> self(this);
  // OK is not wired to QDialog::accept, so the dialog closes only where this handler closes it,
  // and each early return keeps the typed text on screen.
  connect(buttons, &QDialogButtonBox::accepted, dialog, [self, state, dialog] {
    if (!self) return;
    const QString& label = state->label;
    QJsonObject datum{{QStringLiteral("kind"), state->kind}, {QStringLiteral("name"), state->name->text().trimmed()}};
    if (label == QLatin1String("Offset Plane")) {
      const QString from = state->from->currentText();
      const bool standard = from == QLatin1String("XY") || from == QLatin1String("XZ") || from == QLatin1String("YZ");
      // A standard plane is sent as a bare string, "XY"; a datum is wrapped, as {"datum":
      // "Plane1"}.
      const QJsonValue offsetOf = standard ? QJsonValue(from) : QJsonValue(QJsonObject{{QStringLiteral("datum"), from}});
      datum.insert(QStringLiteral("plane"), QJsonObject{{QStringLiteral("offsetOf"), offsetOf},
                                                        {QStringLiteral("distanceMm"), state->number->value()}});
    } else if (label == QLatin1String("Face Plane")) {
      datum.insert(QStringLiteral("plane"), QJsonObject{{QStringLiteral("originMm"), ConstructArray(state->face->centreMm)},
                                                        {QStringLiteral("normal"), ConstructArray(state->face->axis)}});
    } else if (label == QLatin1String("Midplane")) {
      datum.insert(QStringLiteral("plane"), MidplaneOf(state->faces[0], state->faces[1]));
    } else if (label == QLatin1String("Angled Plane")) {
      datum.insert(QStringLiteral("plane"), AngledPlaneThrough(*state->edge, state->number->value()));
    } else if (label == QLatin1String("Cylinder Axis")) {
      datum.insert(QStringLiteral("points"), AxisAlong(*state->face));
    } else if (label == QLatin1String("Centre Point")) {
      const PartSubshape& at = *state->subject;
      // A subshape with a curve centre gives that point; otherwise its own centre is used.
      datum.insert(QStringLiteral("atMm"), ConstructArray(at.hasCurveCentre ? at.curveCentreMm : at.centreMm));
    } else if (label == QLatin1String("Coordinate System")) {
      QJsonArray origin, normal, xDir;
      const QString x = state->points[2]->text().trimmed();
      const QString mm = QStringLiteral("mm");
      QString why;
      // Reading stops at the first row that fails, so why belongs to that row. The directions are
      // read with an empty unit because they are plain numbers, and a blank X direction is not
      // read at all.
      if (!ConstructTexts::ReadTriple(state->points[0]->text(), origin, mm, why) ||
          !ConstructTexts::ReadTriple(state->points[1]->text(), normal, QString(), why) ||
          (!x.isEmpty() && !ConstructTexts::ReadTriple(x, xDir, QString(), why))) {
        state->note->setText(why.isEmpty() ? kConstructFrameNote : Sentences::StandingAlone(why));
        return;
      }
      datum.insert(QStringLiteral("originMm"), origin);
      datum.insert(QStringLiteral("normal"), normal);
      // A blank X direction leaves the key out instead of sending an empty array.
      if (!x.isEmpty()) datum.insert(QStringLiteral("xDir"), xDir);
    } else {
      QJsonArray points;
      for (QLineEdit* field : state->points) {
        QJsonArray point;
        QString why;
        if (!ConstructTexts::ReadTriple(field->text(), point, QStringLiteral("mm"), why)) {
          state->note->setText(why.isEmpty() ? kConstructPointsNote : Sentences::StandingAlone(why));
          return;
        }
        points.append(point);
      }
      // The same points go out in three shapes: nested under "plane" for a plane, directly as
      // "points" for an axis, and the first one alone as "atMm" for a point.
      if (label == QLatin1String("3-Point Plane")) {
        datum.insert(QStringLiteral("plane"), QJsonObject{{QStringLiteral("points"), points}});
      } else if (label == QLatin1String("Axis")) {
        datum.insert(QStringLiteral("points"), points);
      } else {
        datum.insert(QStringLiteral("atMm"), points.first());
      }
    }
    QString why;
    // False here means that nothing was sent. A refusal by the engine comes later, through the
    // window, when this dialog has already been told to close.
    if (!self->AddDatum(datum, why)) {
      state->note->setText(Sentences::StandingAlone(why));
      return;
    }
    dialog->close();
  });
  // A QPointer, so it turns null by itself once the closed dialog is deleted.
  constructDialog = dialog;
  dialog->setWindowModality(Qt::WindowModal);
  dialog->show();
}

// Rounding the picked edges of the part in hand: which edge can be rounded, the fillet or
// chamfer node that wraps the solid, the request and the sentence after it, and the
// task dialog that previews the rounding while its size changes.

#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"
#include "window/PartOnSession.h"
#include "window/part/HandChainFamily.h"
#include "window/part/TasksFamily.h"
#include "window/chrome/ToolRowsFamily.h"

#include "commands/ToolRow.h"
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "window/part/PartRevisionRules.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An untokened edge is sent as a bracket this far either side of its length.
constexpr double kRoundingBracketMm = 0.1;

QString RoundingSizeText(double value) {
  return QString::number(value, 'g', 6);
}

}  // namespace

// Fills why on each path that returns null and leaves it alone on success. The edge belongs to the
// subshapes of the part in hand, so a caller that waits must copy it, as AskRoundingRadius does.
const PartSubshape* BodiesFamily::RoundableEdge(QString& why) const {
  const EngineSession* session = window.Session();
  if (!session) {
    why = QStringLiteral("No part open.");
    return nullptr;
  }
  if (!session->alive) {
    why = session->reason.isEmpty() ? QStringLiteral("No part open.") : session->reason;
    return nullptr;
  }
  const int pickedEdge = window.PickedEdge();
  // An index that no longer matches an edge falls through to the same refusal as having no pick.
  if (pickedEdge > 0) {
    if (const PartSubshape* edge = EdgeByIndex(window.PartInHand().subshapes, pickedEdge)) return edge;
  }
  const QString unnamed = window.UnnamedEdgeSaid();
  why = unnamed.isEmpty() ? ToolRow::WhyNoFillet() : unnamed;
  return nullptr;
}

// The "$here" marker stands in for the solid. RoundPickedEdge sends this node with "wrap" at the
// address "solid", so the caller does not have to supply the solid itself.
QJsonObject BodiesFamily::RoundingNode(const PartSubshape& edge, bool isFillet, const QString& size) const {
  QJsonObject node{{QStringLiteral("kind"), isFillet ? QStringLiteral("fillet") : QStringLiteral("chamfer")},
                   {QStringLiteral("of"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}}}};
  // The token of the edge passed in settles the form of the whole node. With one, the picked edges
  // that have tokens are listed; without one, the edge is described by length alone, so 20 mm
  // becomes the range 19.9 to 20.1.
  if (!edge.token.isEmpty()) {
    QJsonArray edges;
    for (int index : window.PickedEdges()) {
      const PartSubshape* picked = EdgeByIndex(window.PartInHand().subshapes, index);
      if (picked && !picked->token.isEmpty()) edges.append(picked->token);
    }
    // The dialog passes a kept copy of its edge, and the pick may have changed since then. Falling
    // back on that edge keeps the list from being empty.
    if (edges.isEmpty()) edges.append(edge.token);
    node.insert(QStringLiteral("edges"), edges);
  } else {
    node.insert(QStringLiteral("minEdgeMm"), edge.sizeMm - kRoundingBracketMm);
    node.insert(QStringLiteral("maxEdgeMm"), edge.sizeMm + kRoundingBracketMm);
  }
  // Text that reads as a number goes out as a JSON number, "2.5" as 2.5. Other text goes out
  // unchanged as a string and is not refused here.
  bool number = false;
  const double value = size.toDouble(&number);
  const QString key = isFillet ? QStringLiteral("radiusMm") : QStringLiteral("distanceMm");
  node.insert(key, number ? QJsonValue(value) : QJsonValue(size));
  return node;
}

QString BodiesFamily::RoundingSaid(bool isFillet, const QString& size, int edgeCount,
                                 const QJsonObject& answer) {
  const double volume =
      answer.value(QLatin1String("measured")).toObject().value(QLatin1String("volumeMm3")).toDouble(0);
  return QStringLiteral("%1 %2 mm on %3. Volume: %4")
      .arg(isFillet ? QStringLiteral("Fillet") : QStringLiteral("Chamfer"), size,
           Count(edgeCount, QStringLiteral("edge"), QStringLiteral("edges")),
           Figure(volume, QStringLiteral("mm3"), 4));
}

// True means the request was handed over, not that the engine accepted it; the outcome arrives in
// the callback. Only the word "Fillet", in upper or lower case, gives a fillet, and anything else
// gives a chamfer.
bool BodiesFamily::RoundPickedEdge(const QString& which, QString& why) {
  const PartSubshape* edge = RoundableEdge(why);
  if (!edge) return false;
  const bool isFillet = which.compare(QLatin1String("Fillet"), Qt::CaseInsensitive) == 0;
  // The size comes from the window, not from an argument, so a caller with a new size must store
  // it with SetRoundingRadius first.
  const QString size = window.RoundingRadiusText().trimmed();
  const QJsonObject node = RoundingNode(*edge, isFillet, size);
  // Counted now because the callback runs later, when the pick may be different, and its sentence
  // must tell of the edges at the time of asking.
  const int edgeCount = int(window.PickedEdges().size());
  // Size 2 on three edges gives "Fillet r2 on 3 edges"; a chamfer of 1.5 on one edge gives
  // "Chamfer d1.5".
  window.HandStepTitle() = QStringLiteral("%1 %2%3%4")
                      .arg(isFillet ? QStringLiteral("Fillet") : QStringLiteral("Chamfer"),
                           isFillet ? QStringLiteral("r") : QStringLiteral("d"), size,
                           edgeCount > 1 ? QStringLiteral(" on %1 edges").arg(edgeCount) : QString());
  window.ClearHandRefusal();
  // The old spec is dropped before the edit is asked for, and the callback asks for a new one.
  // While it is empty, OpenPrecisionTool refuses to open.
  window.PartInHand().spec = QJsonObject();
  QPointer<BodiesFamily> self(this);
  window.AskHandEdit(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                                  {QStringLiteral("how"), QStringLiteral("wrap")},
                                  {QStringLiteral("address"), QStringLiteral("solid")},
                                  {QStringLiteral("node"), node}},
                     [self, isFillet, edgeCount, size](const QJsonObject& answered) {
                       if (!self) return;
                       QString sentence = RoundingSaid(isFillet, size, edgeCount, answered);
                       const QString moved = PartRevisionRules::RolesMovedSaid(
                           answered.value(QLatin1String("rolesMoved")).toArray());
                       if (!moved.isEmpty()) sentence += QStringLiteral(". ") + moved;
                       self->window.SetRevisionNote(sentence);
                       // The pick is an index into the subshapes from before the rounding, so it
                       // must not be carried over to the changed part.
                       self->window.ForgetEdgePick();
                       // The steps are chained: the preview is asked for once the spec step calls
                       // back, and the sentence is said after that. Each callback tests self
                       // again, because the family may be gone by then.
                       self->window.AskPartSpec([self, sentence] {
                         if (!self) return;
                         self->window.AskPartPreview([self, sentence] {
                           if (self) self->window.SayEngine(sentence, false);
                         });
                       });
                     });
  return true;
}

// Returns true as soon as the dialog is handed over. The rounding itself happens in the accept
// callback, and a refusal there is told through SayRefused, since why can no longer reach the
// caller.
bool BodiesFamily::AskRoundingRadius(const QString& which, QString& why) {
  const PartSubshape* found = RoundableEdge(why);
  if (!found) return false;
  // The edge is kept by value: the subshapes may be read again while the dialog is open.
  const PartSubshape edge = *found;
  const bool isFillet = which.compare(QLatin1String("Fillet"), Qt::CaseInsensitive) == 0;
  const QString word = isFillet ? QStringLiteral("fillet") : QStringLiteral("chamfer");

  auto* dialog = new QDialog(&window.Host());
  dialog->setWindowTitle(isFillet ? QStringLiteral("Fillet") : QStringLiteral("Chamfer"));
  HandId(dialog, word);
  auto* layout = new QVBoxLayout(dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  const int edgeCount = int(window.PickedEdges().size());
  auto* edges = new QLabel(
      edgeCount > 1 ? QStringLiteral("%1 edges").arg(edgeCount) : QStringLiteral("1 edge"), dialog);
  HandId(edges, word + QStringLiteral(".edges"));
  form->addRow(QStringLiteral("Edges"), edges);
  QDoubleSpinBox* size = FigureBox::WithUnit(QStringLiteral("mm"), 0.01, 1000, 2, dialog);
  bool reads = false;
  const double kept = window.RoundingRadiusText().toDouble(&reads);
  // Text that is not a number, or a size of zero or less, starts the box at 1. A kept "2.5" starts
  // it at 2.5.
  size->setValue(reads && kept > 0 ? kept : 1);
  HandId(size, word + QStringLiteral(".radius"));
  form->addRow(isFillet ? QStringLiteral("Radius") : QStringLiteral("Distance"), size);
  layout->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  HandIdButtons(buttons, word);
  connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);

  // Each change of size restarts this single-shot timer, so a run of quick steps leads to one
  // preview after the last of them.
  auto* timer = new QTimer(dialog);
  timer->setSingleShot(true);
  timer->setInterval(roundingPreviewMs);
  connect(size, &QDoubleSpinBox::valueChanged, timer, qOverload<>(&QTimer::start));
  QPointer<BodiesFamily> self(this);
  // With the dialog as context, the connection ends when the dialog is destroyed, so the plain
  // size pointer is not used after its box is gone.
  connect(timer, &QTimer::timeout, dialog, [self, edge, isFillet, size] {
    if (!self) return;
    const QJsonObject node = self->RoundingNode(edge, isFillet, RoundingSizeText(size->value()));
    const QJsonObject candidate = self->window.tasks().CandidateSpec(node, QStringLiteral("wrap"));
    if (!candidate.isEmpty()) self->window.tasks().PreviewCandidate(candidate, 0);
  });
  // Opening the dialog changes no value after the connection is made, so the first preview has to
  // be started by hand.
  timer->start();

  // The callbacks are handed to another object and may outlast the dialog, so they hold the box
  // through a pointer that turns null with it.
  QPointer<QDoubleSpinBox> box(size);
  window.tasks().OpenTaskDialog(
      dialog,
      [self, box, which] {
        if (!self || !box) return;
        QString unused;
        // Must come before RoundPickedEdge, which reads its size from the window. That call also
        // looks up the edge again from the current pick instead of using the copy kept for
        // previews.
        self->window.SetRoundingRadius(RoundingSizeText(box->value()), unused);
        QString refused;
        if (!self->RoundPickedEdge(which, refused))
          self->window.SayRefused(QStringLiteral("Rounding the picked edge with %1").arg(which.toLower()),
                                  refused);
      },
      [self] {
        if (self) self->window.tasks().PutPreviewDown();
      });
  return true;
}

// Goes through the tool row, so the row's own answer and its reason come back to the caller
// unchanged.
bool BodiesFamily::PressRounding(const QString& id, QString& why) {
  ToolRow* toolRow = window.TheToolRow();
  if (!toolRow) {
    why = QStringLiteral("this window has no tool row in it");
    return false;
  }
  return toolRow->Press(id, why);
}

// Rounding the picked edges of the part in hand: which edge can be rounded, the fillet or
// chamfer node that wraps the solid, the request and the sentence after it, and the
// task dialog that previews the rounding while its size changes.

#include "window/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/MeasureFamily.h"
#include "window/SelectionFamily.h"
#include "window/StepsFamily.h"
#include "window/TasksFamily.h"
#include "window/ToolRowsFamily.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "window/PartRevisionRules.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An untokened edge is sent as a bracket this far either side of its length.
constexpr double kRoundingBracketMm = 0.1;

// Six significant digits hold every value the dialog's box can give, 0.01 to 1000 in hundredths,
// without an exponent or trailing zeros: 2.50 becomes "2.5".
QString RoundingSizeText(double value) {
  return QString::number(value, 'g', 6);
}

}  // namespace

// The pointer leads into the part's list of subshapes and holds only until that list is read
// again, so a caller that waits must copy the edge. On null, why holds the sentence to show.
const PartSubshape* MainWindow::RoundableEdge(QString& why) const {
  if (!session) {
    why = QStringLiteral("No part open.");
    return nullptr;
  }
  if (!session->alive) {
    why = session->reason.isEmpty() ? QStringLiteral("No part open.") : session->reason;
    return nullptr;
  }
  // A pick can outlast the list it was made on. An index that no longer finds an edge falls
  // through to the refusal below, just as no pick does.
  if (selection().pickedEdge > 0) {
    if (const PartSubshape* edge = EdgeByIndex(partInHand.subshapes, selection().pickedEdge)) return edge;
  }
  why = measure().unnamedEdgeKind.isEmpty() ? ToolRow::WhyNoFillet() : measure().EdgeNotNamedSaid();
  return nullptr;
}

// Builds the node that is to wrap the solid, with "$here" standing where the wrapped solid goes.
// It changes nothing in the window, so the preview and the real request can share it.
QJsonObject MainWindow::RoundingNode(const PartSubshape& edge, bool isFillet, const QString& size) const {
  QJsonObject node{{QStringLiteral("kind"), isFillet ? QStringLiteral("fillet") : QStringLiteral("chamfer")},
                   {QStringLiteral("of"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}}}};
  // The given edge decides how edges are named: with a token, every picked edge that has one is
  // listed; without a token, the edge is described by its length alone.
  if (!edge.token.isEmpty()) {
    QJsonArray edges;
    for (int index : selection().pickedEdges) {
      const PartSubshape* picked = EdgeByIndex(partInHand.subshapes, index);
      if (picked && !picked->token.isEmpty()) edges.append(picked->token);
    }
    // The picks may have changed since the edge was taken, as they can while the dialog is open.
    // The edge itself then stands in, so the list is never sent empty.
    if (edges.isEmpty()) edges.append(edge.token);
    node.insert(QStringLiteral("edges"), edges);
  } else {
    // An edge 25 mm long is sent as 24.9 to 25.1.
    node.insert(QStringLiteral("minEdgeMm"), edge.sizeMm - kRoundingBracketMm);
    node.insert(QStringLiteral("maxEdgeMm"), edge.sizeMm + kRoundingBracketMm);
  }
  bool number = false;
  const double value = size.toDouble(&number);
  const QString key = isFillet ? QStringLiteral("radiusMm") : QStringLiteral("distanceMm");
  // A size that does not read as a number is passed on as text: "2.5" goes out as the number 2.5,
  // "wall" as the string "wall".
  node.insert(key, number ? QJsonValue(value) : QJsonValue(size));
  return node;
}

QString MainWindow::RoundingSaid(bool isFillet, const QString& size, int edgeCount,
                                 const QJsonObject& answer) {
  // An answer without a measured volume reads as 0 here.
  const double volume =
      answer.value(QLatin1String("measured")).toObject().value(QLatin1String("volumeMm3")).toDouble(0);
  return QStringLiteral("%1 %2 mm on %3. Volume: %4")
      .arg(isFillet ? QStringLiteral("Fillet") : QStringLiteral("Chamfer"), size,
           Count(edgeCount, QStringLiteral("edge"), QStringLiteral("edges")),
           Figure(volume, QStringLiteral("mm3"), 4));
}

// True means the request was handed on, not that the edge is rounded; the outcome arrives later in
// the callback. Any word other than "Fillet", in whatever case, makes a chamfer.
bool MainWindow::RoundPickedEdge(const QString& which, QString& why) {
  const PartSubshape* edge = RoundableEdge(why);
  if (!edge) return false;
  const bool isFillet = which.compare(QLatin1String("Fillet"), Qt::CaseInsensitive) == 0;
  const QString size = measure().roundingRadiusText.trimmed();
  const QJsonObject node = RoundingNode(*edge, isFillet, size);
  const int edgeCount = int(selection().pickedEdges.size());
  // One edge at 2 gives "Fillet r2"; three edges at 1.5 give "Chamfer d1.5 on 3 edges".
  steps().handStepTitle = QStringLiteral("%1 %2%3%4")
                              .arg(isFillet ? QStringLiteral("Fillet") : QStringLiteral("Chamfer"),
                                   isFillet ? QStringLiteral("r") : QStringLiteral("d"), size,
                                   edgeCount > 1 ? QStringLiteral(" on %1 edges").arg(edgeCount) : QString());
  handChain().handRefusal.clear();
  // Emptied before the request goes out, so that nothing running in the meantime takes the old
  // spec for the part being made.
  partInHand.spec = QJsonObject();
  QPointer<MainWindow> window(this);
  // The callback carries its own copies of the size and the edge count, because the picks are
  // forgotten before the work is over and the size text may change while the engine is busy.
  handChain().AskHandEdit(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                                      {QStringLiteral("how"), QStringLiteral("wrap")},
                                      {QStringLiteral("address"), QStringLiteral("solid")},
                                      {QStringLiteral("node"), node}},
                          [window, isFillet, edgeCount, size](const QJsonObject& answered) {
                            MainWindow* w = window;
                            if (!w) return;
                            QString sentence = RoundingSaid(isFillet, size, edgeCount, answered);
                            const QString moved = PartRevisionRules::RolesMovedSaid(
                                answered.value(QLatin1String("rolesMoved")).toArray());
                            if (!moved.isEmpty()) sentence += QStringLiteral(". ") + moved;
                            w->handChain().revisionNote = sentence;
                            // The picked indexes belong to the solid as it was before the edit, so
                            // they are dropped before the new spec is asked for.
                            w->measure().ForgetEdgePick();
                            // The requests are nested to keep their order: the spec first, then
                            // the preview, and the sentence last, once there is something to see.
                            // The window is tested again at each step since it may have closed in
                            // between.
                            w->handChain().AskPartSpec([window, sentence] {
                              if (!window) return;
                              window->handChain().AskPartPreview([window, sentence] {
                                if (window) window->SayEngine(sentence, false);
                              });
                            });
                          });
  return true;
}

// Returns as soon as the dialog has been handed over, so true says only that an edge could be
// rounded and the question was put.
bool MainWindow::AskRoundingRadius(const QString& which, QString& why) {
  const PartSubshape* found = RoundableEdge(why);
  if (!found) return false;
  // The edge is kept by value: the subshapes may be read again while the dialog is open.
  const PartSubshape edge = *found;
  const bool isFillet = which.compare(QLatin1String("Fillet"), Qt::CaseInsensitive) == 0;
  const QString word = isFillet ? QStringLiteral("fillet") : QStringLiteral("chamfer");

  auto* dialog = new QDialog(this);
  dialog->setWindowTitle(isFillet ? QStringLiteral("Fillet") : QStringLiteral("Chamfer"));
  HandId(dialog, word);
  auto* layout = new QVBoxLayout(dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  const int edgeCount = int(selection().pickedEdges.size());
  auto* edges = new QLabel(
      edgeCount > 1 ? QStringLiteral("%1 edges").arg(edgeCount) : QStringLiteral("1 edge"), dialog);
  HandId(edges, word + QStringLiteral(".edges"));
  form->addRow(QStringLiteral("Edges"), edges);
  auto* size = new QDoubleSpinBox(dialog);
  // The range is set before the value, or the box's default limit of 99.99 would cut a larger kept
  // size down.
  size->setRange(0.01, 1000);
  size->setDecimals(2);
  size->setSuffix(QStringLiteral(" mm"));
  bool reads = false;
  const double kept = measure().roundingRadiusText.toDouble(&reads);
  // A kept size that is not a positive number, such as "wall" or "0", starts the box at 1. One
  // beyond the range is brought to its nearest end, so 5000 shows as 1000.
  size->setValue(reads && kept > 0 ? kept : 1);
  HandId(size, word + QStringLiteral(".radius"));
  form->addRow(isFillet ? QStringLiteral("Radius") : QStringLiteral("Distance"), size);
  layout->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  HandIdButtons(buttons, word);
  connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);

  auto* timer = new QTimer(dialog);
  timer->setSingleShot(true);
  timer->setInterval(roundingPreviewMs);
  // Each change starts the wait over, so a run of quick steps leads to one preview, after the size
  // has rested for roundingPreviewMs.
  connect(size, &QDoubleSpinBox::valueChanged, timer, qOverload<>(&QTimer::start));
  QPointer<MainWindow> window(this);
  // The dialog is the context of this connection and the parent of the box, so the timeout cannot
  // reach the box after the dialog is gone.
  connect(timer, &QTimer::timeout, dialog, [window, edge, isFillet, size] {
    if (!window) return;
    const QJsonObject node = window->RoundingNode(edge, isFillet, RoundingSizeText(size->value()));
    const QJsonObject candidate = window->tasks().CandidateSpec(node, QStringLiteral("wrap"));
    if (!candidate.isEmpty()) window->tasks().PreviewCandidate(candidate, 0);
  });
  // Started once by hand so that the opening size is previewed too, before anybody changes it.
  timer->start();

  QPointer<QDoubleSpinBox> box(size);
  tasks().OpenTaskDialog(
      dialog,
      [window, box, which] {
        if (!window || !box) return;
        QString unused;
        // The size is stored first because RoundPickedEdge reads it from there and not from the
        // box. That call also looks up the edge afresh, so it can still refuse if the pick was
        // lost while the dialog was open.
        window->SetRoundingRadius(RoundingSizeText(box->value()), unused);
        QString refused;
        if (!window->RoundPickedEdge(which, refused))
          window->SayRefused(QStringLiteral("Rounding the picked edge with %1").arg(which.toLower()),
                             refused);
      },
      [window] {
        if (window) window->tasks().PutPreviewDown();
      });
  return true;
}

bool MainWindow::PressRounding(const QString& id, QString& why) {
  if (!toolRows().toolRow) {
    why = QStringLiteral("this window has no tool row in it");
    return false;
  }
  return toolRows().toolRow->Press(id, why);
}

// The text is kept trimmed but otherwise as written, and is never refused here; whether it is a
// number is settled when RoundingNode builds the request.
bool MainWindow::SetRoundingRadius(const QString& text, QString& reason) {
  Q_UNUSED(reason);
  measure().roundingRadiusText = text.trimmed();
  ShowHandInPanels();
  return true;
}

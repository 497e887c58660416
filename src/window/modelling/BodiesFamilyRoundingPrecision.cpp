// The precision tool: a preview tool over the viewport for a boolean between two bodies
// of the part (with a tolerance that a retry raises), and for a fillet or chamfer of the
// picked edges with the finer choices the rounding dialog leaves out.

#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"
#include "window/PartOnSession.h"
#include "window/modelling/PreviewTool.h"

#include "common/FigureBox.h"
#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPrecisionRowHeight = 26;

// The suffix chooses the box: " mm" and " deg" lose their leading space and become a unit box,
// while any other suffix gets a plain spin box. The start value is set before the caller connects
// anything, so it sets off no preview.
QDoubleSpinBox* PrecisionNumber(QWidget* parent, const QString& key, double low, double high, double start,
                                const QString& suffix) {
  QDoubleSpinBox* box = nullptr;
  if (suffix == QLatin1String(" mm") || suffix == QLatin1String(" deg")) {
    box = FigureBox::WithUnit(suffix.mid(1), low, high, 6, parent);
  } else {
    box = new QDoubleSpinBox(parent);
    box->setDecimals(6);
    box->setRange(low, high);
    box->setSuffix(suffix);
  }
  box->setValue(start);
  box->setMinimumHeight(kPrecisionRowHeight);
  HandId(box, QStringLiteral("precision.") + key);
  return box;
}

// Shows or hides a form row with its label.
void PrecisionRowShown(QFormLayout* form, QWidget* field, bool shown) {
  form->setRowVisible(field, shown);
}

}  // namespace

// Only the first letter ends up large, so "FILLET" and "fillet" both give "Fillet". The empty test
// guards the access to word[0].
QString BodiesFamily::KindWord(const QString& kind) {
  QString word = kind.toLower();
  if (!word.isEmpty()) word[0] = word[0].toUpper();
  return word;
}

// Everything that can be refused is checked before the panel opens, so a false return leaves no
// panel behind. True means the panel is up; previews are asked for later, from the tool's timer.
bool BodiesFamily::OpenPrecisionTool(const QString& id, QString& why) {
  const bool boolean = id == QLatin1String("boolean");
  const bool fillet = id == QLatin1String("fillet");
  const EngineSession* session = window.Session();
  PartOnSession& partInHand = window.PartInHand();
  if (!session || !session->alive || partInHand.spec.isEmpty()) {
    why = QStringLiteral("Open an editable part before using this tool.");
    return false;
  }
  QJsonArray edges;
  QList<HandModelling::BodyAt> bodies;
  if (!boolean) {
    const PartSubshape* edge = RoundableEdge(why);
    if (!edge) return false;
    // An edge without a name cannot be told to the engine by token: it is left out.
    for (int index : window.PickedEdges()) {
      const PartSubshape* picked = EdgeByIndex(partInHand.subshapes, index);
      if (picked && !picked->token.isEmpty()) edges.append(picked->token);
    }
    // The fallback serves a list of picks that gave no token while the edge found by RoundableEdge
    // has one.
    if (edges.isEmpty() && !edge->token.isEmpty()) edges.append(edge->token);
    // RoundingNode can describe an edge without a token by its length, but the edit built here
    // carries edges by token only, so an empty list has to stop the tool.
    if (edges.isEmpty()) {
      why = QStringLiteral(
          "The picked edge has no name, so the precision tool cannot send it. Pick another edge.");
      return false;
    }
  } else {
    bodies = HandModelling::BodiesOf(partInHand.spec);
    // Two bodies are the least a boolean needs, and the second list below relies on this when it
    // selects index 1.
    if (bodies.size() < 2) {
      why = QStringLiteral("Add two bodies to combine them.");
      return false;
    }
  }

  // The lambdas below hold this shared pointer by value, so the tool's state is still there when a
  // late answer arrives.
  const std::shared_ptr<PreviewTool> tool =
      window.OpenPreviewTool(boolean ? QStringLiteral("Boolean") : KindWord(id), 360);
  QDialog* dialog = tool->dialog;
  QFormLayout* form = tool->form;

  auto* mode = new QComboBox(dialog);
  // Order and wording both count. Index 1 is read below as the method with a second value, and for
  // a boolean the chosen word itself is sent in lower case, "Fuse" as "fuse".
  mode->addItems(
      boolean  ? QStringList{QStringLiteral("Fuse"), QStringLiteral("Cut"), QStringLiteral("Common"),
                            QStringLiteral("Xor"), QStringLiteral("Slice")}
      : fillet ? QStringList{QStringLiteral("Constant radius"), QStringLiteral("Start and end radii")}
               : QStringList{QStringLiteral("Distance"), QStringLiteral("Distance and angle")});
  mode->setMinimumHeight(kPrecisionRowHeight);
  HandId(mode, QStringLiteral("precision.mode"));
  form->addRow(QStringLiteral("Method"), mode);

  auto* bodyA = new QComboBox(dialog);
  auto* bodyB = new QComboBox(dialog);
  HandId(bodyA, QStringLiteral("precision.body-a"));
  HandId(bodyB, QStringLiteral("precision.body-b"));
  for (QComboBox* list : {bodyA, bodyB}) {
    list->setMinimumHeight(kPrecisionRowHeight);
    // The number in the label tells bodies of the same kind apart, for instance "Box 1" and "Box
    // 2". The address stored with each item is what the request uses. For a fillet or chamfer
    // there are no bodies, so both lists stay empty.
    for (int i = 0; i < bodies.size(); ++i)
      list->addItem(QStringLiteral("%1 %2")
                        .arg(KindWord(bodies[i].node.value(QLatin1String("kind")).toString()))
                        .arg(i + 1),
                    bodies[i].address);
  }
  if (boolean) {
    // Both lists hold the same bodies in the same order and start on the first, so without this
    // the tool would begin by combining a body with itself.
    bodyB->setCurrentIndex(1);
    form->addRow(QStringLiteral("Keep body"), bodyA);
    form->addRow(QStringLiteral("Tool body"), bodyB);
  } else {
    // The lists are children of the dialog but in no layout here, so they would show up loose on
    // the panel if they were not hidden.
    bodyA->hide();
    bodyB->hide();
  }

  auto* first = PrecisionNumber(dialog, QStringLiteral("distance"), 0.001, 10000, 1, QStringLiteral(" mm"));
  auto* endRadius =
      PrecisionNumber(dialog, QStringLiteral("end-radius"), 0.001, 10000, 2, QStringLiteral(" mm"));
  auto* angle = PrecisionNumber(dialog, QStringLiteral("angle"), 0.01, 89.99, 45, QStringLiteral(" deg"));
  // The upper end of 1 mm is the limit the Retry conditions below test against; change them
  // together, along with the tooltip that names it.
  auto* tolerance = PrecisionNumber(dialog, QStringLiteral("tolerance"), 0, 1, 0, QStringLiteral(" mm"));
  form->addRow(fillet ? QStringLiteral("Start radius") : QStringLiteral("Distance"), first);
  form->addRow(QStringLiteral("End radius"), endRadius);
  form->addRow(QStringLiteral("Angle"), angle);
  form->addRow(QStringLiteral("Additional tolerance"), tolerance);
  auto* chain = new QCheckBox(QStringLiteral("Tangent edge chain"), dialog);
  HandId(chain, QStringLiteral("precision.chain"));
  form->addRow(chain);

  auto* note =
      new QLabel(boolean ? QStringLiteral("Tolerance may merge nearby geometry. Inspect the preview.")
                         : QStringLiteral("Radii follow each edge direction. Angles use the reference face."),
                 dialog);
  note->setWordWrap(true);
  tool->column->addWidget(note);
  window.AddPreviewReport(tool, QStringLiteral("precision"));
  auto* retry = new QPushButton(QStringLiteral("Retry Fuzzy Boolean"), dialog);
  HandId(retry, QStringLiteral("precision.retry"));
  // Retry stays off until an answer to a boolean preview turns it on.
  retry->setEnabled(false);
  retry->setVisible(boolean);
  tool->column->addWidget(retry);
  window.AddPreviewButtons(tool, QStringLiteral("precision"));

  // The change step: a new sequence, no candidate, the rows that fit the method.
  const auto changed = [this, tool, boolean, id, mode, first, endRadius, angle, tolerance, chain, retry,
                        form] {
    // The results on show belong to the old values from here on. Only an answer to a later preview
    // can switch Retry back on.
    tool->apply->setToolTip(QStringLiteral("Wait for a successful preview of the current values."));
    retry->setEnabled(false);
    retry->setToolTip(QStringLiteral("Wait for the current boolean preview before retrying."));
    // For a boolean, index 1 is "Cut", so this flag alone does not mean a second value is wanted.
    // The rows for end radius and angle therefore test the tool's id as well.
    const bool second = mode->currentIndex() == 1;
    PrecisionRowShown(form, first, !boolean);
    PrecisionRowShown(form, chain, !boolean);
    PrecisionRowShown(form, endRadius, id == QLatin1String("fillet") && second);
    PrecisionRowShown(form, angle, id == QLatin1String("chamfer") && second);
    PrecisionRowShown(form, tolerance, boolean);
    window.PreviewToolChanged(tool);
  };
  for (QDoubleSpinBox* box : {first, endRadius, angle, tolerance})
    connect(box, &QDoubleSpinBox::valueChanged, dialog, changed);
  for (QComboBox* list : {mode, bodyA, bodyB})
    connect(list, &QComboBox::currentIndexChanged, dialog, changed);
  connect(chain, &QCheckBox::toggled, dialog, changed);
  // Nothing is sent from here. Raising the value fires valueChanged, which runs the change step
  // like an edit by hand. A value that stays the same would fire nothing.
  connect(retry, &QPushButton::clicked, dialog,
          [tolerance] { tolerance->setValue(HandModelling::RetryTolerance(tolerance->value())); });

  QPointer<BodiesFamily> self(this);
  connect(
      tool->timer, &QTimer::timeout, dialog,
      [self, tool, boolean, id, edges, mode, bodyA, bodyB, first, endRadius, angle, tolerance, chain,
       retry] {
        // One preview is under way at a time: waiting is raised just before the request is sent,
        // and a timeout in the meantime does nothing.
        if (!self || tool->closed || tool->waiting) return;
        if (!self->window.PreviewToolCurrent(tool)) {
          tool->report->setPlainText(QStringLiteral("Active part changed - close and reopen this tool"));
          return;
        }
        const bool second = mode->currentIndex() == 1;
        QJsonObject edit;
        if (boolean) {
          edit = QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                             {QStringLiteral("how"), QStringLiteral("drop")},
                             {QStringLiteral("a"), bodyA->currentData().toString()},
                             {QStringLiteral("b"), bodyB->currentData().toString()},
                             {QStringLiteral("kind"), mode->currentText().toLower()},
                             {QStringLiteral("toleranceMm"), tolerance->value()}};
        } else {
          // One flag serves both the end radius and the angle, because each edge tool offers just
          // one of them as its second method. The edges are those gathered at opening; later picks
          // do not alter them.
          edit = HandModelling::EdgeEdit(id, first->value(), second, endRadius->value(), second,
                                         angle->value(), chain->isChecked(), edges);
        }
        if (!tool->session) return;
        tool->waiting = true;
        // The change step begins a new sequence, so the number noted at sending lets
        // TakePreviewAnswer tell whether the values have moved on since.
        const qint32 sent = tool->sequence;
        tool->session->Ask(
            QJsonObject{{QStringLiteral("op"), QStringLiteral("part.preview")},
                        {QStringLiteral("edit"), edit}},
            [self, tool, sent, boolean, tolerance, retry](const EngineSession::Answer& answer) {
              if (!self) return;
              // 2 leaves the panel as it is, 1 can offer a retry but shows no report here, and
              // anything else goes on to the report and the Apply button.
              const int taken = self->window.TakePreviewAnswer(tool, sent, answer);
              if (taken == 2 || !tool->dialog) return;
              if (taken == 1) {
                // After this outcome a boolean may be tried again with more tolerance, with no
                // need for slivers to be reported. At 1 mm there is no room left, and the tooltip
                // says so.
                const bool can = boolean && tolerance->value() < 1;
                retry->setEnabled(can);
                retry->setToolTip(can ? QString() : QStringLiteral("The tolerance limit is 1 mm."));
                return;
              }
              tool->report->setPlainText(HandModelling::PrecisionReport(answer.answer));
              // One report with a non-empty list is enough. A missing "booleanReports" reads as an
              // empty array and leaves this false.
              bool slivers = false;
              for (const QJsonValue& report : answer.answer.value(QLatin1String("booleanReports")).toArray())
                if (!report.toObject().value(QLatin1String("slivers")).toArray().isEmpty()) slivers = true;
              // A preview that worked offers a retry only when it left slivers, since otherwise
              // more tolerance has nothing to mend. Slivers at 0.5 mm enable it; at 1 mm they do
              // not.
              const bool can = boolean && slivers && tolerance->value() < 1;
              retry->setEnabled(can);
              retry->setToolTip(
                  can ? QString()
                      : QStringLiteral(
                            "No small result solid was reported, or the tolerance limit was reached."));
              // An answer may carry a report and still no candidate part. Apply then stays off and
              // its tooltip gives the reason.
              const bool candidate = !tool->candidate.isEmpty();
              tool->apply->setEnabled(candidate);
              tool->apply->setToolTip(
                  candidate ? QString() : QStringLiteral("The preview did not return a candidate part."));
            });
      });

  // No signal has fired yet, so this first run fits the rows to the starting method before the
  // dialog is shown and hands the starting values to PreviewToolChanged.
  changed();
  dialog->show();
  if (ViewportWidget* viewport = window.Viewport()) viewport->PlaceToolPanel(dialog);
  return true;
}

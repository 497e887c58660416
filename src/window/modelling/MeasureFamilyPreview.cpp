// The machinery the preview tools share: the panel with its title, rows, report and
// Apply and Cancel; the debounce and the one-request-at-a-time rule; taking a preview
// answer (older answers dropped by their sequence); whether the tool still matches the
// part in hand; and what Apply and closing do.

#include "window/modelling/MeasureFamily.h"

#include "window/modelling/MeasureContext.h"
#include "window/PartOnSession.h"
#include "window/modelling/PreviewTool.h"

#include "common/HandId.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kPreviewBuilding = QStringLiteral("Building preview...");
const QString kPreviewStale = QStringLiteral("Active part changed - close and reopen this tool");
const QString kPreviewWaitTip = QStringLiteral("Wait for a successful preview of the current values.");

// Turns the mesh file name in an answer into a path: "p.bin" with the folder "/parts/a" gives
// "/parts/a/p.bin", while an absolute name passes through. An empty name stays empty, since
// joining it would yield the folder itself.
QString PreviewMeshPath(const QString& folder, const QString& file) {
  if (file.isEmpty() || QFileInfo(file).isAbsolute()) return file;
  return QDir(folder).absoluteFilePath(file);
}

}  // namespace

// Returns the tool with its dialog built but not shown. The column fills in call order, so rows go
// into the form first, then AddPreviewReport, then AddPreviewButtons.
std::shared_ptr<PreviewTool> MeasureFamily::OpenPreviewTool(const QString& title, int minimumWidth) {
  auto tool = std::make_shared<PreviewTool>();
  auto* dialog = new QDialog(&window.Host());
  // The dialog deletes itself once closed, so the other methods test tool->dialog before they
  // touch it.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setMinimumWidth(minimumWidth);
  tool->dialog = dialog;
  tool->column = new QVBoxLayout(dialog);
  auto* heading = new QLabel(title, dialog);
  heading->setTextFormat(Qt::PlainText);
  QFont bold = heading->font();
  bold.setWeight(QFont::Bold);
  heading->setFont(bold);
  tool->column->addWidget(heading);
  tool->form = new QFormLayout();
  tool->column->addLayout(tool->form);
  // The session and the spec's bytes as they stand at opening are what PreviewToolCurrent compares
  // against later; they are not refreshed while the tool is open.
  tool->session = window.Session();
  tool->specBytes = window.SpecBytes(window.PartInHand().spec);
  return tool;
}

void MeasureFamily::AddPreviewReport(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) {
  if (!tool->dialog) return;
  tool->report = new QPlainTextEdit(tool->dialog);
  tool->report->setReadOnly(true);
  tool->report->setMinimumHeight(100);
  tool->report->setMaximumHeight(160);
  tool->report->setPlainText(kPreviewBuilding);
  HandId(tool->report, prefix + QStringLiteral(".report"));
  tool->column->addWidget(tool->report);
}

void MeasureFamily::AddPreviewButtons(const std::shared_ptr<PreviewTool>& tool, const QString& prefix) {
  QDialog* dialog = tool->dialog;
  if (!dialog) return;
  auto* box = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Cancel, dialog);
  HandId(box, prefix + QStringLiteral(".actions"));
  tool->apply = box->button(QDialogButtonBox::Apply);
  // A push button in a dialog is auto-default, so Enter in a value field could press Apply. With
  // both properties off, applying takes a press of the button itself.
  tool->apply->setDefault(false);
  tool->apply->setAutoDefault(false);
  HandId(tool->apply, prefix + QStringLiteral(".apply"));
  HandId(box->button(QDialogButtonBox::Cancel), prefix + QStringLiteral(".cancel"));
  tool->column->addWidget(box);
  tool->timer = new QTimer(dialog);
  tool->timer->setSingleShot(true);
  // The interval is read once here, so changing previewToolDebounceMs affects tools opened
  // afterwards.
  tool->timer->setInterval(previewToolDebounceMs);
  connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // The connections hold the tool: they go with the dialog, which the tool only
  // points at, so the tool lives as long as its dialog or a pending answer.
  connect(tool->apply, &QPushButton::clicked, this, [this, tool] {
    // A click counts only with a candidate in hand, no request under way and the part unchanged
    // since opening; otherwise it does nothing.
    if (tool->candidate.isEmpty() || tool->waiting || !PreviewToolCurrent(tool)) return;
    tool->apply->setEnabled(false);
    const QJsonObject candidate = tool->candidate;
    QPointer<EngineSession> on = tool->session;
    // Both flags must be set before accept(), which emits finished at once: that handler reads
    // applied, and would otherwise ask for the old part's preview just ahead of the load.
    tool->closed = true;
    tool->applied = true;
    tool->timer->stop();
    if (tool->dialog) tool->dialog->accept();
    if (!window.Session()) return;
    QPointer<MeasureFamily> self(this);
    window.Session()->Ask(
        QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), candidate}},
        [self, on](const EngineSession::Answer& answer) {
          // A part that changed meanwhile is not this tool's to load onto.
          if (!self || !self->window.Session() || self->window.Session() != on) return;
          if (answer.done) {
            self->window.TookHandAnswer(answer.answer);
            // The preview is asked for only once the spec has been answered, so the two requests
            // follow the load in order.
            self->window.AskPartSpec([self] {
              if (self) self->window.AskPartPreview();
            });
          } else {
            self->window.TookHandRefusal(answer.reason);
            // A refused load still asks for the part's preview, because the view was last given
            // the candidate's shape.
            self->window.AskPartPreview();
          }
        });
  });
  // Runs for Apply, Cancel and Escape alike. Only an unapplied tool whose part is still current
  // asks for the part's own preview again.
  connect(dialog, &QDialog::finished, this, [this, tool] {
    tool->closed = true;
    if (tool->timer) tool->timer->stop();
    if (!tool->applied && PreviewToolCurrent(tool)) window.AskPartPreview();
  });
}

// Compares content, not a change counter: an edit that is undone back to the same bytes makes the
// tool current again.
bool MeasureFamily::PreviewToolCurrent(const std::shared_ptr<PreviewTool>& tool) const {
  return tool->session && tool->session->alive && tool->session == window.Session() &&
         window.SpecBytes(window.PartInHand().spec) == tool->specBytes;
}

void MeasureFamily::PreviewToolChanged(const std::shared_ptr<PreviewTool>& tool) {
  // Raising the sequence outdates the request already sent, whose answer TakePreviewAnswer then
  // drops.
  ++tool->sequence;
  tool->candidate = QJsonObject();
  if (tool->apply) {
    tool->apply->setEnabled(false);
    tool->apply->setToolTip(kPreviewWaitTip);
  }
  if (tool->report) tool->report->setPlainText(kPreviewBuilding);
  // Starting a running timer restarts it: at 180 ms, changes at 0, 100 and 200 ms give one
  // timeout, at 380 ms.
  if (tool->timer) tool->timer->start();
}

int MeasureFamily::TakePreviewAnswer(const std::shared_ptr<PreviewTool>& tool, qint32 sent,
                                     const EngineSession::Answer& answer) {
  // Cleared before any early return, since Apply stays refused for as long as waiting is set.
  tool->waiting = false;
  if (!tool->dialog || tool->closed) return 2;
  // With sent at 4 and the sequence at 5, the answer belongs to replaced values, so the timer is
  // started for the current ones.
  if (sent != tool->sequence) {
    // The values changed while this was on its way; their preview was held back.
    if (tool->timer) tool->timer->start();
    return 2;
  }
  if (!PreviewToolCurrent(tool)) {
    if (tool->report) tool->report->setPlainText(kPreviewStale);
    return 2;
  }
  if (!answer.done) {
    if (tool->report)
      tool->report->setPlainText(
          QStringLiteral("%1\nPrevious shape shown - Apply unavailable").arg(answer.reason));
    return 1;
  }
  QList<PartFaceRun> runs;
  QString reason;
  // The face runs must read well before the mesh is shown, and either step leaves its reason for
  // the report. Without a viewport, the runs alone decide.
  bool drawn = ReadPartFaceRuns(answer.answer.value(QStringLiteral("byFace")).toArray(),
                                answer.answer.value(QStringLiteral("triangles")).toInt(), runs, reason);
  if (drawn && window.Viewport()) {
    drawn = window.Viewport()->ShowPreview(
        PreviewMeshPath(window.PartInHand().folder, answer.answer.value(QStringLiteral("file")).toString()),
        window.PartInHand().name, runs, reason);
  }
  if (!drawn) {
    if (tool->report) tool->report->setPlainText(reason);
    return 2;
  }
  // Taken last, so a shape that could not be drawn never becomes applicable. An answer without a
  // candidateSpec object leaves this empty, which the Apply handler turns away.
  tool->candidate = answer.answer.value(QStringLiteral("candidateSpec")).toObject();
  return 0;
}

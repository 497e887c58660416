/*
 * Turns presses on two buttons into a signal or an asynchronous engine run. For takes a record and
 * drops what was known of the last one; PressEditor builds the arguments, starts the run and lets
 * KeskOpenSentence judge the reply, where an empty sentence means success. For and SayRefused both
 * end in NoteState, which derives the buttons' state and reasons from path and refusal. The
 * counter presses ties a reply to the press and record that asked for it.
 */
#include "project/RecordDoors.h"

#include "common/Explain.h"
#include "common/HandId.h"
#include "engine/Engine.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

QWidget* ActionBox(QWidget* parent, QPushButton* button, const QString& name) {
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  box->setFocusPolicy(Qt::TabFocus);
  box->setAttribute(Qt::WA_StyledBackground, true);
  // The leading dot matches QWidget itself but no subclass, so the button inside gets no focus
  // border of its own.
  box->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(QColor(0x00, 0x70, 0xe0).name()));
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(button);
  return box;
}

bool KeskOpenArgs(const QString& file, int line, QStringList& args, QString& why) {
  QString operand;
  // A refused name leaves args empty, so no arguments of an earlier call remain in it.
  if (!Engine::Operand(file, operand, why)) {
    args.clear();
    return false;
  }
  args = {QStringLiteral("open"), operand, QStringLiteral("--line"), QString::number(line)};
  return true;
}

QString KeskOpenSentence(bool ran, bool cutShort, int exitCode, const QString& output, const QString& fallback,
                         QString& editor) {
  editor.clear();
  // A refusal must never read as success: an empty fallback still says something.
  const QString refusal = fallback.isEmpty() ? QStringLiteral("the engine's open verb did not say why") : fallback;
  // Tested before the output is read: a run cut short may already have printed an answer.
  if (!ran || cutShort) return refusal;
  const QJsonObject answer = QJsonDocument::fromJson(output.toUtf8()).object();
  // Output that is no JSON object also gives an empty object here. The exit code then decides: 0
  // counts as opened with no editor named, 3 gives the refusal.
  if (answer.isEmpty()) return exitCode != 0 ? refusal : QString();
  if (answer.value(QLatin1String("opened")).toBool(false)) {
    editor = answer.value(QLatin1String("editor")).toString();
    return QString();
  }
  // An answer without a true "opened" is a refusal even on exit 0.
  const QString sentence = answer.value(QLatin1String("sentence")).toString();
  return sentence.isEmpty() ? refusal : sentence;
}

RecordDoors::RecordDoors(QWidget* parent, QLabel* info) : QWidget(parent), infoLine(info) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  editorButton = new QPushButton(QStringLiteral("Open in editor"));
  editorButton->setObjectName(QStringLiteral("#openineditor"));
  HandId(editorButton, QStringLiteral("record.open-in-editor"));
  editorBox = ActionBox(this, editorButton, QStringLiteral("RecordDoorEditor"));
  sourceButton = new QPushButton(QStringLiteral("Source"));
  sourceButton->setObjectName(QStringLiteral("#sourceview"));
  HandId(sourceButton, QStringLiteral("record.source"));
  sourceBox = ActionBox(this, sourceButton, QStringLiteral("RecordDoorSource"));
  layout->addWidget(editorBox);
  layout->addWidget(sourceBox);
  connect(editorButton, &QPushButton::clicked, this, &RecordDoors::PressEditor);
  connect(sourceButton, &QPushButton::clicked, this, [this] {
    if (!path.isEmpty()) emit SourceAsked(path);
  });
  // Comes last because it uses both buttons and both boxes.
  NoteState();
}

void RecordDoors::For(const QString& record) {
  // An answer still out for the record shown before is not this record's answer.
  ++presses;
  path = record;
  refusal.clear();
  editor.clear();
  NoteState();
}

// The refusal greys the editor button until For clears it or an empty sentence is given.
void RecordDoors::SayRefused(const QString& sentence) {
  refusal = sentence;
  NoteState();
}

QString RecordDoors::EditorWhy() const {
  if (path.isEmpty()) return QStringLiteral("no record is open on this page, so there is no file to open in an editor");
  if (!refusal.isEmpty()) return refusal;
  return QStringLiteral("opens %1 in the editor this machine picks").arg(QFileInfo(path).fileName());
}

QString RecordDoors::SourceWhy() const {
  if (path.isEmpty()) return QStringLiteral("no record is open on this page, so there is no JSON to read");
  return QStringLiteral("shows %1 as text in this window, read only").arg(QFileInfo(path).fileName());
}

bool RecordDoors::EditorCanAct() const {
  return editorButton && editorButton->isEnabled();
}

void RecordDoors::NoteState() {
  editorButton->setEnabled(!path.isEmpty() && refusal.isEmpty());
  sourceButton->setEnabled(!path.isEmpty());
  const QString editorWhy = EditorWhy();
  const QString sourceWhy = SourceWhy();
  Explain::For(editorBox, infoLine, editorWhy);
  Explain::For(editorButton, infoLine, editorWhy);
  Explain::For(sourceBox, infoLine, sourceWhy);
  Explain::For(sourceButton, infoLine, sourceWhy);
}

void RecordDoors::PressEditor() {
  // Callers can reach this without the button, so the conditions that enable the button are tested
  // again.
  if (path.isEmpty() || !refusal.isEmpty()) return;
  const QFileInfo record(path);
  QStringList args;
  QString why;
  // Only the bare file name goes into the arguments; the record's folder is handed to the run
  // separately.
  if (!KeskOpenArgs(record.fileName(), 1, args, why)) {
    SayRefused(why);
    emit Refused(why);
    return;
  }
  // With press 1 still out, a second press makes the counter 2, and the reply carrying 1 is
  // dropped.
  const int press = ++presses;
  QPointer<RecordDoors> self(this);
  Engine::RunJsonAsyncIn(
      this, record.absolutePath(), args,
      [self, press](const EngineReply& reply) {
        if (!self || press != self->presses) return;
        // The link marks an exit 0 whose output is not JSON with -2; the verb itself
        // ended well, and its output is read below as it stands.
        const int exitCode = reply.ran && reply.exitCode == -2 ? 0 : reply.exitCode;
        QString named;
        const QString sentence = KeskOpenSentence(reply.ran, reply.stopped || reply.ranOut, exitCode, reply.out,
                                                  reply.sentence(), named);
        if (!sentence.isEmpty()) {
          // The state is set before the signal, so a slot already finds the refusal in place.
          self->SayRefused(sentence);
          emit self->Refused(sentence);
          return;
        }
        self->editor = named;
        emit self->Opened(named);
      },
      timeoutMs);
}

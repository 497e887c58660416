/*
 * Keeps two buttons in step with one record path and one refusal text: For and SayRefused store
 * their part and then call NoteState, which sets what is enabled and hands the matching sentences
 * to Explain with the info line. A press on the editor door starts an asynchronous engine run, and
 * KeskOpenSentence turns the reply into either a refusal or an editor name. The source door only
 * emits a signal with the path. The fields are public, so code that writes path or refusal
 * directly must call NoteState itself, or the buttons and their reasons go stale.
 */
#include "window/RecordDoors.h"

#include "common/Explain.h"
#include "common/HandId.h"
#include "engine/Engine.h"

#include <QColor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

namespace {

// A box around a door that still takes the focus and sees the pointer while its
// button is greyed, so the greyed door's reason reaches the info line.
QWidget* ActionBox(QWidget* parent, QPushButton* button, const QString& name) {
  auto* box = new QWidget(parent);
  box->setObjectName(name);
  box->setFocusPolicy(Qt::TabFocus);
  box->setAttribute(Qt::WA_StyledBackground, true);
  // The leading dot makes the selector match plain QWidget objects and not subclasses, so the
  // focus border is drawn on the box and not on the button inside it.
  box->setStyleSheet(QStringLiteral(".QWidget:focus { border: 1px solid %1; }").arg(QColor(0x00, 0x70, 0xe0).name()));
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(button);
  return box;
}

}  // namespace

RecordDoors::RecordDoors(QWidget* parent, QLabel* info) : QWidget(parent), infoLine(info) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  editorButton = new QPushButton(QStringLiteral("Open in editor"));
  editorButton->setObjectName(QStringLiteral("#openineditor"));
  HandId(editorButton, QStringLiteral("record.open-in-editor"));
  editorBox = ActionBox(this, editorButton, QStringLiteral("RecordDoorEditor"));
  layout->addWidget(editorBox);
  sourceButton = new QPushButton(QStringLiteral("Source"));
  sourceButton->setObjectName(QStringLiteral("#sourceview"));
  HandId(sourceButton, QStringLiteral("record.source"));
  sourceBox = ActionBox(this, sourceButton, QStringLiteral("RecordDoorSource"));
  layout->addWidget(sourceBox);
  connect(editorButton, &QPushButton::clicked, this, &RecordDoors::PressEditor);
  connect(sourceButton, &QPushButton::clicked, this, [this] {
    if (!path.isEmpty()) emit SourceAsked(path);
  });
  // Has to come after both buttons are made, because NoteState uses their pointers without testing
  // them. With the path still empty, both doors start greyed.
  NoteState();
}

void RecordDoors::For(const QString& recordPath) {
  path = recordPath;
  refusal.clear();
  editor.clear();
  NoteState();
}

void RecordDoors::SayRefused(const QString& sentence) {
  refusal = sentence;
  NoteState();
}

// The order of the tests matters: a missing record outranks a refusal. For /p/box.json with no
// refusal, the text names just box.json.
QString RecordDoors::EditorWhy() const {
  if (path.isEmpty()) return QStringLiteral("no record is open on this page, so there is no file to open in an editor");
  if (!refusal.isEmpty()) return refusal;
  return QStringLiteral("opens %1 in the editor this machine picks").arg(QFileInfo(path).fileName());
}

QString RecordDoors::SourceWhy() const {
  if (path.isEmpty()) return QStringLiteral("no record is open on this page, so there is no JSON to read");
  return QStringLiteral("shows %1 as text in this window, read only").arg(QFileInfo(path).fileName());
}

bool RecordDoors::EditorCanAct() const { return editorButton && editorButton->isEnabled(); }

void RecordDoors::NoteState() {
  // A refusal closes the editor door alone; the source door depends on the path and stays open.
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
  // A greyed button sends no click, but this method is public and can be called directly, so the
  // same condition is tested again.
  if (path.isEmpty() || !refusal.isEmpty()) return;
  const QFileInfo file(path);
  // Folder and bare name travel separately: /p/box.json gives the folder /p and the arguments
  // open, box.json, --line, 1.
  Engine::RunJsonAsyncIn(
      this, file.absolutePath(), KeskOpenArgs(file.fileName(), 1),
      [this](const EngineReply& reply) {
        QString named;
        const QString sentence = KeskOpenSentence(reply.ran, reply.exitCode, reply.out, reply.sentence(), named);
        if (!sentence.isEmpty()) {
          SayRefused(sentence);
          emit Refused(sentence);
          return;
        }
        editor = named;
        emit Opened(named);
      },
      20000);
}

QList<QString> KeskOpenArgs(const QString& file, int line) {
  return {QStringLiteral("open"), file, QStringLiteral("--line"), QString::number(line)};
}

// An answer object outranks the exit code: with "opened" true the result is empty even after a
// non-zero exit. Without a usable object the exit code decides: 0 counts as opened with no editor
// named, 2 gives the fallback.
QString KeskOpenSentence(bool ran, int exitCode, const QString& output, const QString& fallback, QString& editor) {
  editor.clear();
  if (!ran) return fallback;
  const QJsonObject answer = QJsonDocument::fromJson(output.toUtf8()).object();
  if (answer.isEmpty()) return exitCode != 0 ? fallback : QString();
  if (answer.value(QStringLiteral("opened")).toBool(false)) {
    editor = answer.value(QStringLiteral("editor")).toString();
    return QString();
  }
  const QString sentence = answer.value(QStringLiteral("sentence")).toString();
  return sentence.isEmpty() ? fallback : sentence;
}

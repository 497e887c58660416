/*
 * Edits one text file and follows its text through checks by an engine. TextEdited notes a real
 * change and restarts settleTimer; SettleNow records sentText, starts the wait and emits
 * TextSettled; the listener replies through EngineAnswered, EngineRefused or ReaderRefused, which
 * end the wait. NoteState redraws labels and buttons from the fields, then calls NoteEngineColumn
 * for the column beside the text. diskText holds the text last read or saved: dirty comes from
 * comparing with it, and while dirty is set no verb is offered.
 */
#include "project/SpecEditor.h"

#include "common/Explain.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/KeptFile.h"
#include "common/Style.h"
#include "common/CodeTokens.h"
#include "common/FieldSpans.h"
#include "project/RecordDoors.h"
#include "project/SpecText.h"
#include "sheets/SheetRows.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

const QColor kGrey(0x8a, 0x8f, 0x98);
const QColor kLight(0xc8, 0xc8, 0xc8);
const QColor kText(0xc0, 0xc0, 0xc0);
const QColor kRefusalBand(0x8a, 0x8f, 0x98, 70);

}  // namespace

// Exactly one half of the result is filled: a verb with no reason, or a reason with no verb. The
// order of the tests matters, since a spec may carry several of the keys.
SpecVerb VerbForSpec(const QString& path, const QByteArray& bytes) {
  auto none = [](const QString& why) { return SpecVerb{QString(), why}; };
  if (path.isEmpty()) return none(QStringLiteral("nothing is open in the editor, so there is no file to build"));
  const QString name = QFileInfo(path).fileName();
  // Tested before the plain ".json" ending, which this name has as well.
  if (name.endsWith(QLatin1String(".keskproj.json")))
    return none(QStringLiteral("the project file, written by this window on save; it is not a spec any verb builds"));
  if (!path.endsWith(QLatin1String(".json"))) {
    // The last dot counts: "notes.tar.gz" is called ".gz", and a name without a dot "not JSON".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot < 0 ? QStringLiteral("not JSON") : QStringLiteral(".%1").arg(name.mid(dot + 1));
    return none(QStringLiteral("every verb here takes a JSON spec and this file is %1; Save still writes it").arg(suffix));
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError) {
    const qsizetype line = 1 + bytes.left(error.offset).count('\n');
    return none(QStringLiteral("this is not JSON yet: %1, at line %2. Fix that and Build comes back")
                    .arg(error.errorString(), QString::number(line)));
  }
  if (!document.isObject())
    return none(QStringLiteral("this file is JSON but not an object, and every spec the kernel takes is an object"));
  const QJsonObject spec = document.object();
  // Stands before the verb keys, so a file with this key gets no verb even if it also has "solid".
  if (spec.contains(QLatin1String("goalEdit")))
    return none(QStringLiteral(
        "the values of a goal's row; Save hands each changed value to the plan, which writes the revision"));
  // A rig wins over parts and a solid in the same file.
  if (spec.contains(QLatin1String("rig"))) return {QStringLiteral("simulate"), QString()};
  // Parts without joints are not enough; such a file goes on to the tests for "solid" and "steps".
  if (spec.contains(QLatin1String("parts")) && spec.contains(QLatin1String("joints")))
    return {QStringLiteral("cad assemble"), QString()};
  if (spec.contains(QLatin1String("solid"))) return {QStringLiteral("cad build"), QString()};
  if (spec.contains(QLatin1String("steps")))
    return none(QStringLiteral("a sequence plan; this window has no button that runs one"));
  return none(QStringLiteral(
      "this file names no solid, rig, jointed parts or steps, so this window cannot tell which verb it is for"));
}

SpecEditor::SpecEditor(QWidget* parent) : QWidget(parent) {
  const SheetRows::TextTop top = SheetRows::BuildTextTop(this, "SpecEditorHeading", "SpecEditorState");
  heading = top.title;
  stateLine = top.info;

  findField = new QLineEdit(top.bar);
  findField->setObjectName(QStringLiteral("SpecEditorFind"));
  findField->setPlaceholderText(QStringLiteral("Find"));
  findField->setFixedWidth(180);
  findCount = new QLabel(top.bar);
  findCount->setObjectName(QStringLiteral("SpecEditorFindCount"));
  findCount->setTextFormat(Qt::PlainText);
  findCount->setStyleSheet(Style::Ink(kGrey, false));
  lineField = new QLineEdit(top.bar);
  lineField->setObjectName(QStringLiteral("SpecEditorLine"));
  lineField->setPlaceholderText(QStringLiteral("Line"));
  lineField->setFixedWidth(60);
  top.barLayout->addWidget(findField);
  top.barLayout->addWidget(findCount);
  top.barLayout->addWidget(lineField);

  auto* body = new QWidget(this);
  auto* bodyLayout = new QHBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(0);
  text = new SpecText(body);
  text->setObjectName(QStringLiteral("SpecEditorText"));
  HandId(text, QStringLiteral("editor.text"));
  bodyLayout->addWidget(text, 1);
  engineColumn = new QWidget(body);
  engineColumn->setObjectName(QStringLiteral("SpecEditorEngineColumn"));
  engineColumn->setFixedWidth(360);
  QPalette palette = engineColumn->palette();
  // All three groups are set, or the column would change colour when the window loses focus or is
  // disabled.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Window, QColor(0x1a, 0x1a, 0x1a));
  engineColumn->setPalette(palette);
  // A child widget does not paint its palette's window colour by itself; this makes it do so.
  engineColumn->setAutoFillBackground(true);
  HandId(engineColumn, QStringLiteral("editor.engine-says"));
  auto* column = new QVBoxLayout(engineColumn);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  methodLabel = new QLabel(QStringLiteral("Method"), engineColumn);
  methodLabel->setStyleSheet(Style::Ink(QColor(0xff, 0xff, 0xff), true));
  engineSaid = new QLabel(engineColumn);
  engineSaid->setObjectName(QStringLiteral("SpecEditorEngineSaid"));
  engineSaid->setTextFormat(Qt::PlainText);
  engineSaid->setWordWrap(true);
  // Lets a refusal be marked with the mouse and copied.
  engineSaid->setTextInteractionFlags(Qt::TextSelectableByMouse);
  engineSaid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  engineWhere = new QLabel(engineColumn);
  engineWhere->setObjectName(QStringLiteral("SpecEditorEngineWhere"));
  engineWhere->setTextFormat(Qt::PlainText);
  // A label takes no focus by default; with this Tab reaches it, and so does its explanation.
  engineWhere->setFocusPolicy(Qt::TabFocus);
  engineWhere->setWordWrap(true);
  engineWhere->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(methodLabel);
  column->addWidget(engineSaid);
  column->addWidget(engineWhere);
  column->addStretch();
  bodyLayout->addWidget(engineColumn);
  top.outer->addWidget(body, 1);

  auto* strip = new QWidget(this);
  strip->setAttribute(Qt::WA_StyledBackground, true);
  strip->setStyleSheet(QStringLiteral("background: %1;").arg(QColor(0x2f, 0x2f, 0x2f).name()));
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(8, 5, 8, 5);
  stripLayout->setSpacing(8);
  saveButton = new QPushButton(QStringLiteral("Save"));
  saveButton->setObjectName(QStringLiteral("#save"));
  HandId(saveButton, QStringLiteral("editor.save"));
  saveBox = ActionBox(strip, saveButton, QStringLiteral("SpecEditorSave"));
  buildButton = new QPushButton(QStringLiteral("Build"));
  buildButton->setObjectName(QStringLiteral("#build"));
  HandId(buildButton, QStringLiteral("editor.build"));
  buildBox = ActionBox(strip, buildButton, QStringLiteral("SpecEditorBuild"));
  infoLine = new QLabel(strip);
  infoLine->setObjectName(QStringLiteral("SpecEditorInfo"));
  infoLine->setTextFormat(Qt::PlainText);
  infoLine->setStyleSheet(Style::Ink(kGrey, false));
  stripLayout->addWidget(saveBox);
  stripLayout->addWidget(buildBox);
  stripLayout->addWidget(infoLine, 1);
  top.outer->addWidget(strip, 0);

  settleTimer = new QTimer(this);
  // Fires once per pause in typing; TextEdited starts it anew at each change.
  settleTimer->setSingleShot(true);
  settleTimer->setInterval(300);
  connect(settleTimer, &QTimer::timeout, this, &SpecEditor::SettleNow);
  // Redraws the column once a second during a wait, which keeps the shown seconds moving.
  waitTicker = new QTimer(this);
  waitTicker->setInterval(1000);
  connect(waitTicker, &QTimer::timeout, this, &SpecEditor::NoteEngineColumn);

  connect(text, &QPlainTextEdit::textChanged, this, &SpecEditor::TextEdited);
  connect(saveButton, &QPushButton::clicked, this, &SpecEditor::SavePress);
  connect(buildButton, &QPushButton::clicked, this, &SpecEditor::BuildPress);
  HandId(findField, QStringLiteral("editor.find"));
  connect(findField, &QLineEdit::returnPressed, this, &SpecEditor::FindStep);
  // Typing in the find field only refreshes the count; Enter moves the cursor.
  connect(findField, &QLineEdit::textChanged, this, &SpecEditor::NoteState);
  HandId(lineField, QStringLiteral("editor.go-to-line"));
  connect(lineField, &QLineEdit::returnPressed, this, &SpecEditor::LineStep);

  // Has to follow the creation of every widget and of settleTimer, whose interval the engine
  // column quotes.
  NoteState();
}

// The engine column reads the settle time back from the timer, so its sentences follow a new value
// at the next redraw.
void SpecEditor::SetTimings(int settleMs, int tickMs) {
  settleTimer->setInterval(settleMs);
  waitTicker->setInterval(tickMs);
}

QString SpecEditor::FileName() const {
  return QFileInfo(path).fileName();
}

// An empty document still has one block, so this is at least 1.
int SpecEditor::LineCount() const {
  return text->blockCount();
}

QString SpecEditor::Text() const {
  return text->toPlainText();
}

QString SpecEditor::InfoLine() const {
  return infoLine->text();
}

int SpecEditor::HighlightedLine() const {
  return text->bandLine;
}

// The open file and its state are replaced only after the new one has been read; each refusal
// before that leaves the editor as it was.
bool SpecEditor::Open(const QString& file, const QString& openedBy, QString& why) {
  // Edits on screen are never thrown away by a file opened over them.
  if (dirty) {
    why = QStringLiteral("%1 has edits that are not saved; save them before another file is opened in the editor")
              .arg(FileName());
    return false;
  }
  if (!QFileInfo::exists(file)) {
    why = QStringLiteral("there is no file at %1, so nothing was opened in the editor").arg(file);
    return false;
  }
  QByteArray bytes;
  if (!ReadTextFileForView(file, bytes, why)) return false;
  diskText = QString::fromUtf8(bytes);
  // Kept absolute, so Save does not depend on the working folder at that time.
  path = QFileInfo(file).absoluteFilePath();
  origin = openedBy;
  dirty = false;

  // Filling the text would otherwise reach TextEdited and be taken for an edit.
  const bool wasBlocked = text->blockSignals(true);
  delete highlighter;
  highlighter = new SpecHighlighter(text->document(), CodeKindOf(path));
  text->setPlainText(diskText);
  // Brought level with the new text so that TextEdited has the right text to compare the next
  // change with.
  seenText = diskText;
  text->FixLineHeight();
  text->moveCursor(QTextCursor::Start);
  // The view's own signals were blocked too: its gutter is brought up to date here.
  text->NoteGutterWidth();
  text->gutter->update();

  // Refusal, preview and figures belong to the file shown before. The -1 values mark figures not
  // yet received and are displayed only once hasPreview is set.
  refusal.clear();
  refusedField.clear();
  refusalFromEngine = false;
  hasPreview = false;
  sentText.clear();
  previewVolumeMm3 = -1;
  roundTripMs = -1;

  text->BandLine(0, kRefusalBand);
  NoteState();
  // Asks at once instead of waiting for a pause, and stops a timer still running for the former
  // file. Only the signals of the text widget are blocked, so TextSettled still goes out.
  SettleNow();
  // Puts back the earlier setting rather than false, in case a caller had blocked the signals
  // itself.
  text->blockSignals(wasBlocked);
  return true;
}

bool SpecEditor::Save(QString& why) {
  if (path.isEmpty()) {
    why = QStringLiteral("nothing is open in the editor, so there is nothing to save");
    return false;
  }
  if (!dirty) {
    why = QStringLiteral("%1 has not been changed since it was opened, so there is nothing to write").arg(FileName());
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write does
  // not leave half a file behind.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    why = QStringLiteral("%1 would not open for writing: %2").arg(path, file.errorString());
    return false;
  }
  const QString onScreen = Text();
  const QByteArray bytes = onScreen.toUtf8();
  // A short write stops the condition here, and the commit is not tried.
  if (file.write(bytes) == bytes.size() && KeptFile::Commit(file)) {
    // Taken before diskText is overwritten, because Saved hands the former text to its listeners.
    const QString previous = diskText;
    diskText = onScreen;
    dirty = false;
    // Fields and buttons are settled before the signals go out, so a slot that asks for the verb
    // or saves again meets the new state.
    NoteState();
    emit UnsavedChanged(false);
    emit Saved(path, previous);
    return true;
  }
  why = QStringLiteral("%1 was not written: %2").arg(path, file.errorString());
  file.cancelWriting();
  return false;
}

// Replaces the whole text through a cursor, not with setPlainText, which would wipe the undo
// history. The change reaches TextEdited just as keystrokes do.
void SpecEditor::Type(const QString& typed) {
  QTextCursor all(text->document());
  all.select(QTextCursor::Document);
  all.insertText(typed);
  text->setTextCursor(all);
  text->setFocus();
}

void SpecEditor::TextEdited() {
  // The highlighter's colouring reports a change of the document too; only a change
  // of the characters is an edit.
  const QString now = Text();
  if (now == seenText) return;
  seenText = now;
  // Compared with the disk text instead of simply set: typing a letter and deleting it makes the
  // file unchanged again.
  const bool wasDirty = std::exchange(dirty, now != diskText);
  NoteState();
  // Sent only when the state flips, not at each keystroke.
  if (dirty != wasDirty) emit UnsavedChanged(dirty);
  // Starting a running timer begins its interval again. At 300 ms, changes at 0, 200 and 400 ms
  // lead to one check, at 700 ms.
  if (!path.isEmpty()) settleTimer->start();
}

// Derives everything it shows from the fields, so it can be called after any change and in any
// number. Code that changes path, dirty or an answer calls it afterwards.
void SpecEditor::NoteState() {
  const bool open = !path.isEmpty();
  heading->setText(open ? FileName() + (dirty ? QStringLiteral(" *") : QString()) : QStringLiteral("No spec open"));
  if (!open) {
    stateLine->setText(QStringLiteral("No spec selected  -  Tools > Edit Part to open one"));
  } else {
    const QString folder = QFileInfo(path).absolutePath();
    stateLine->setText(origin.isEmpty() ? folder : QStringLiteral("%1  -  %2").arg(origin, folder));
  }

  const QString wanted = findField->text();
  if (wanted.isEmpty()) {
    findCount->setText(QString());
  } else {
    // Overlapping matches count as well: "aa" is found twice in "aaa".
    const qsizetype found = Text().count(wanted, Qt::CaseSensitive);
    findCount->setText(found > 0 ? QStringLiteral("%1 found").arg(found) : QStringLiteral("no match"));
  }

  Explain::For(lineField, infoLine,
               open ? QStringLiteral("goes to a line of %1, which has %2 of them").arg(FileName(), QString::number(LineCount()))
                    : QStringLiteral("nothing is open in the editor, so there is no line to go to"));

  QString saveWhy;
  if (!open) {
    saveWhy = QStringLiteral("nothing is open in the editor, so there is nothing to save");
  } else if (dirty) {
    saveWhy = QStringLiteral("writes what is on screen over %1").arg(path);
  } else {
    saveWhy = QStringLiteral("%1 is the same as the copy on disk, so there is nothing to write").arg(FileName());
  }
  // Open and dirty are the same two conditions that Save itself tests.
  saveButton->setEnabled(open && dirty);
  Explain::For(saveBox, infoLine, saveWhy);
  Explain::For(saveButton, infoLine, saveWhy);

  // Also empty while there are unsaved edits, so Build turns grey at the first edit and its reason
  // tells the user to save.
  const SpecVerb verb = Verb();
  QString label = QStringLiteral("Build");
  QString buildWhy = verb.why;
  if (!verb.verb.isEmpty()) {
    // The same command stands in the menu bar under the menu of its own work.
    QString entry = QStringLiteral("File > Build Part");
    // The names for "cad build"; the two other verbs replace them below.
    label = QStringLiteral("Build Part");
    if (verb.verb == QLatin1String("simulate")) {
      label = QStringLiteral("Run Rig");
      entry = QStringLiteral("Motion > Run Rig");
    } else if (verb.verb == QLatin1String("cad assemble")) {
      label = QStringLiteral("Assemble");
      entry = QStringLiteral("Assembly > Assemble");
    }
    buildWhy = QStringLiteral("%1 on %2, the same as %3").arg(label, FileName(), entry);
  }
  buildButton->setText(label);
  buildButton->setEnabled(!verb.verb.isEmpty());
  Explain::For(buildBox, infoLine, buildWhy);
  Explain::For(buildButton, infoLine, buildWhy);

  infoLine->setProperty("idle", QString());
  if (infoLine->text().isEmpty()) {
    infoLine->setText(infoLine->property("idle").toString());
    infoLine->setStyleSheet(Style::Ink(kGrey, false));
  }
  // The column depends on the text and the answers too, so each refresh of the state includes it.
  NoteEngineColumn();
}

void SpecEditor::SayOnInfo(const QString& sentence, bool light) {
  infoLine->setText(sentence);
  infoLine->setStyleSheet(Style::Ink(light ? kLight : kGrey, false));
}

// Searches on from the cursor and, after a miss, once more from the top, so repeated steps go
// round the file.
void SpecEditor::FindStep() {
  const QString wanted = findField->text();
  if (wanted.isEmpty()) return;
  const QTextCursor before = text->textCursor();
  if (!text->find(wanted)) {
    text->moveCursor(QTextCursor::Start);
    // With no match anywhere, the cursor returns to where it stood before the jump to the top.
    if (!text->find(wanted)) text->setTextCursor(before);
  }
  NoteState();
}

// Does what typing in the field and pressing Enter does, then describes the result in a sentence.
QString SpecEditor::Find(const QString& what) {
  findField->setText(what);
  FindStep();
  const QTextCursor cursor = text->textCursor();
  QString ordinal;
  if (cursor.hasSelection() && !what.isEmpty()) {
    const QString all = Text();
    const int at = cursor.selectionStart();
    int number = 1;
    qsizetype found = all.indexOf(what, 0, Qt::CaseSensitive);
    // Counts matches up to the selected one. For "ab" in "ab ab ab" with the selection at 3, the
    // search goes from 0 to 3 while number goes from 1 to 2, which gives "on match 2".
    while (found >= 0 && found < at) {
      // Moves on by one character, not by the length of the match, to number overlapping matches
      // as the count does.
      found = all.indexOf(what, found + 1, Qt::CaseSensitive);
      ++number;
    }
    // A selection that does not start at a counted match gets no number.
    if (found == at) ordinal = QStringLiteral(", on match %1").arg(number);
  }
  const QString count = findCount->text().isEmpty() ? QStringLiteral("nothing typed") : findCount->text();
  // Blocks and columns count from 0 inside Qt and from 1 for the reader. After a hit the cursor
  // stands behind the match: "ab" at the start of a line gives column 3.
  return QStringLiteral("%1%2; the cursor is on line %3, column %4")
      .arg(count, ordinal, QString::number(cursor.blockNumber() + 1), QString::number(cursor.positionInBlock() + 1));
}

QString SpecEditor::GoToLine(int line) {
  if (path.isEmpty()) return QStringLiteral("nothing is open in the editor, so there is no line to go to");
  const int lines = LineCount();
  // Checked first because findBlockByNumber gives an invalid block outside the range. In a file of
  // 10 lines, 0 and 11 are both refused.
  if (line < 1 || line > lines)
    return QStringLiteral("this file has %1, so there is no line %2").arg(Count(lines, QStringLiteral("line"), QString()),
                                                                         QString::number(line));
  QTextCursor cursor(text->document()->findBlockByNumber(line - 1));
  // Selects up to the line's end without its break, so an empty line reports 0 characters.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  text->setTextCursor(cursor);
  text->centerCursor();
  text->setFocus();
  return QStringLiteral("line %1 of %2, %3 on it, selected")
      .arg(QString::number(line), QString::number(lines),
           Count(cursor.selectedText().size(), QStringLiteral("character"), QString()));
}

void SpecEditor::LineStep() {
  const QString typed = lineField->text().trimmed();
  bool read = false;
  // Base 10 only: "0x10" is refused here, while "-3" reads as a number and is refused by GoToLine.
  const int line = typed.toInt(&read, 10);
  if (!read) {
    SayOnInfo(QStringLiteral("%1 is not a line number, so nothing moved").arg(typed), false);
    return;
  }
  SayOnInfo(GoToLine(line), !path.isEmpty());
}

// Takes the same way as Enter in the line field, so the returned text is what the info line shows.
QString SpecEditor::GoTo(const QString& typed) {
  lineField->setText(typed);
  LineStep();
  return InfoLine();
}

bool SpecEditor::FocusControl(const QString& name, QString& said) {
  return SheetRows::Reach(this, infoLine, "control", "spec editor", name, said);
}

void SpecEditor::SavePress() {
  QString why;
  // Only a refusal is spoken here; on success Save has already refreshed the page.
  if (!Save(why)) SayOnInfo(why, false);
}

void SpecEditor::BuildPress() {
  // Worked out again at the press, not read from the button's label. The run itself is left to
  // whoever receives the signal.
  const SpecVerb verb = Verb();
  if (!verb.verb.isEmpty()) emit BuildAsked(path, verb.verb);
}

// ---- the engine column ----

SpecVerb SpecEditor::Verb() const {
  // Every verb reads the file from disk, not what stands on screen.
  if (!path.isEmpty() && dirty)
    return {QString(),
            QStringLiteral("%1 has changes not on disk, and a verb reads the file, not this window; Save first").arg(FileName())};
  // Reached with no file open, which VerbForSpec refuses first, or with no unsaved edits, when the
  // screen stands for the text last read or saved.
  return VerbForSpec(path, Text().toUtf8());
}

void SpecEditor::SettleNow() {
  // Open calls this directly; a timer still running would otherwise ask a second time.
  settleTimer->stop();
  if (path.isEmpty()) return;
  // Set before the redraw, which takes any difference between screen and sentText for a fresh
  // edit.
  sentText = Text();
  waiting = true;
  waitClock.restart();
  waitTicker->start();
  NoteEngineColumn();
  // Comes last because a directly connected listener may answer within this call. The wait has
  // then begun and can be ended; emitted earlier, the lines above would start it again after the
  // answer.
  emit TextSettled(path, sentText);
}

void SpecEditor::AnswerLanded() {
  waiting = false;
  waitTicker->stop();
}

// A good answer wipes the refusal and its band. hasPreview then stays set until another file is
// opened, so a later refusal can still show this volume as the unchanged preview.
void SpecEditor::EngineAnswered(double volumeMm3, double tripMs) {
  AnswerLanded();
  refusal.clear();
  refusedField.clear();
  refusalFromEngine = false;
  hasPreview = true;
  previewVolumeMm3 = volumeMm3;
  roundTripMs = tripMs;
  text->BandLine(0, kRefusalBand);
  NoteState();
}

void SpecEditor::EngineRefused(const QString& sentence) {
  AnswerLanded();
  refusal = sentence;
  refusalFromEngine = true;
  // The field is taken from the wording of the sentence and then looked up on screen; without a
  // matching line the band is removed.
  refusedField = FieldNamedInRefusal(sentence);
  const QList<int> lines = LinesCarryingKey(Text(), refusedField);
  // Set before NoteState, because the engine column reads the band's line number from the text
  // widget.
  text->BandLine(lines.isEmpty() ? 0 : lines.first(), kRefusalBand);
  NoteState();
}

// Differs from EngineRefused in that the sentence is not searched for a field, so no line is
// banded.
void SpecEditor::ReaderRefused(const QString& sentence) {
  AnswerLanded();
  refusal = sentence;
  refusalFromEngine = false;
  refusedField.clear();
  text->BandLine(0, kRefusalBand);
  NoteState();
}

// Tests the states in order of precedence: nothing open, edited since the last send, waiting,
// refused, never built, built. The first that holds fills both labels.
void SpecEditor::NoteEngineColumn() {
  const QString grey = Style::Ink(kGrey, false);
  QString said;
  QString where;
  QString saidInk = grey;
  QString whereWhy;
  // Formatted in every state but used only where hasPreview is set, so the -1 of a missing volume
  // does not reach the screen.
  const QString volume = FigureOfRecord(previewVolumeMm3, QStringLiteral("mm3"), 6, Figures::Zeros::Trim);
  const QString preview = hasPreview ? QStringLiteral("preview  unchanged  %1").arg(volume) : QString();
  const QString settle = QString::number(settleTimer->interval());
  if (path.isEmpty()) {
    said = QStringLiteral("Nothing open");
  } else if (Text() != sentText) {
    // Stands before the waiting and answer states: while the screen differs from the text sent, an
    // answer would describe another text.
    said = QStringLiteral("Edited");
    where = QStringLiteral("Rebuilt %1 ms after the last keystroke").arg(settle);
    whereWhy = QStringLiteral("Sent to the kernel %1 ms after the last keystroke").arg(settle);
  } else if (waiting) {
    // Whole seconds, rounded down: 2900 ms shows as 2 s.
    said = QStringLiteral("Waiting on FreeCAD, %1 s").arg(waitClock.elapsed() / 1000);
    where = hasPreview ? preview : QStringLiteral("preview  none");
  } else if (!refusal.isEmpty()) {
    said = refusal;
    // Tells apart who refused, since a text that the JSON reader turned down did not get as far as
    // the kernel.
    const QString source = refusalFromEngine
                               ? QStringLiteral("the seam's own sentence, unchanged")
                               : QStringLiteral("this window's JSON reader, not the engine: the kernel never saw it");
    // Three outcomes: no field quoted, a field with its banded line, or a field that no line
    // carries.
    QString field = QStringLiteral("field  -  the sentence quotes none");
    if (!refusedField.isEmpty())
      field = text->bandLine > 0 ? QStringLiteral("field  %1  line %2").arg(refusedField, QString::number(text->bandLine))
                                 : QStringLiteral("field  %1  on no line of this file").arg(refusedField);
    where = QStringList{source, field,
                        hasPreview ? preview : QStringLiteral("preview  none  nothing has been built on this session yet")}
                .join(u'\n');
  } else if (!hasPreview) {
    said = QStringLiteral("Not asked yet");
    where = QStringLiteral("Rebuilt %1 ms after the first keystroke").arg(settle);
  } else {
    said = QStringLiteral("built on the session");
    saidInk = Style::Ink(kText, false);
    where = QStringLiteral("volume  %1\nround trip  %2 ms").arg(volume, SheetRows::Trimmed(roundTripMs, 2));
  }
  engineSaid->setText(said);
  engineSaid->setStyleSheet(saidInk);
  engineWhere->setText(where);
  engineWhere->setStyleSheet(grey);
  // The reason is empty in every state but the edited one, which replaces the explanation given
  // there.
  Explain::For(engineWhere, infoLine, whereWhy);
}

QString SpecEditor::EngineLine() const {
  return QStringLiteral("%1\n%2").arg(engineSaid ? engineSaid->text() : QString(),
                                      engineWhere ? engineWhere->text() : QString());
}

#include "window/chrome/VoiceFamily.h"

#include "window/documents/ProjectFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/chrome/VoiceContext.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/PagesFamily.h"

#include "common/DisplayNames.h"
#include "common/Explain.h"
#include "common/Sentences.h"

#include "commands/Feedback.h"
#include "commands/PlainText.h"
#include "common/EngineWords.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/RecordFields.h"
#include "common/WordCut.h"
#include "projectfiles/Project.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"

#include <QColor>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

const QColor kGrey(138, 143, 152);
const QColor kLightGrey(192, 192, 192);

// Labels refreshed after every frame: an unchanged text costs no relayout.
void SetTextIfNew(QLabel* label, const QString& text) {
  if (label && label->text() != text) label->setText(text);
}

void SetStyleIfNew(QLabel* label, const QString& sheet) {
  if (label && label->styleSheet() != sheet) label->setStyleSheet(sheet);
}

}  // namespace

VoiceFamily::VoiceFamily(VoiceContext& window) : window(window) {}

bool VoiceFamily::eventFilter(QObject* watched, QEvent* event) {
  // Worked out again from what was said, so that what belongs to that sentence stays.
  if (event->type() == QEvent::Resize && infoLine && watched == infoLine) ShowLine(infoLineSaid, infoLineSentence);
  return QObject::eventFilter(watched, event);
}

bool VoiceFamily::SaidOf(const QString& shown, const QString& sentence) {
  if (shown == sentence) return true;
  // A long sentence is cut before it is shown: the names it gives stay its own.
  if (!shown.endsWith(QChar(0x2026)) || shown.size() < 2) return false;
  return sentence.startsWith(QStringView(shown).chopped(1));
}

QString VoiceFamily::Ellipsised(const QString& text, int limit) {
  if (text.size() <= limit) return text;
  if (limit <= 0) return {};
  qsizetype keep = limit - 1;
  // Counting QChars, a character outside the basic plane is two of them: never keep
  // half of one.
  if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
  // The line ends at a word, as the bar's own cut to its width does: "in the Si..." reads
  // as a word that is not there. A first word longer than the limit is cut where it must be.
  QString kept = text.left(keep);
  if (!text.at(keep).isSpace()) {
    const qsizetype space = kept.lastIndexOf(QLatin1Char(' '));
    if (space > 0) kept.truncate(space);
  }
  while (!kept.isEmpty() && (kept.back().isSpace() || kept.back() == QLatin1Char(',') ||
                             kept.back() == QLatin1Char(';') || kept.back() == QLatin1Char(':')))
    kept.chop(1);
  if (kept.isEmpty()) kept = text.left(keep);
  return kept + QChar(0x2026);
}

void VoiceFamily::SayEngine(const QString& text, bool warning) {
  if (!infoLine) return;
  const QString said = WindowWords(text);
  window.LastMessage() = said;
  lastWarning = warning;
  const qsizetype feed = said.indexOf(QLatin1Char('\n'));
  const QString first = feed < 0 ? said : said.left(feed);
  // The cut to 140 characters keeps a long run of the machinery's words off the line; a
  // sentence the window wrote with the person's own file names in it (a folder where a
  // file went) keeps them whole, as far as the line's width goes.
  const bool ownNames = !infoLineNamesFor.isEmpty() && first == infoLineNamesFor;
  const QString shown = warning || ownNames ? first : Ellipsised(first, 140);
  // A line cut short keeps its whole sentence behind it: in its tooltip, and in the
  // message log, where it can be read again after the line has moved on.
  if (shown != first) TipOnInfoLine(shown, PlainTip(Sentences::StandingAlone(PlainText::ForPerson(first, false))));
  ShowOnInfoLine(shown);
  infoLine->setStyleSheet(QString());
  const QStringList names = SaidOf(first, infoLineNamesFor) ? infoLineNames : QStringList();
  if (warning) {
    Feedback::For(&window.Host())->Note(Feedback::Warning, first, said, names);
  } else if (shown != first || (infoLine->isVisible() && shownText != personText)) {
    Feedback::For(&window.Host())->Note(Feedback::Info, first, said, names);
  }
  if (window.Host().statusBar()->layout()) window.Host().statusBar()->layout()->activate();
}

void VoiceFamily::ShowOnInfoLine(const QString& text) { ShowLine(text, true); }

void VoiceFamily::ShowLine(const QString& text, bool sentence) {
  if (!infoLine) return;
  // The line a control's reason gives way to when the pointer leaves it is the one shown
  // now, however it came: else a line long replaced, a wait or another workspace's
  // message, comes back.
  if (infoLine->property("idle").toString() != text) infoLine->setProperty("idle", text);
  // The status refresh puts the same sentence back after every frame: when nothing it
  // depends on changed and the label still shows it, there is nothing to work out.
  const int width = infoLine->width();
  if (text == infoLineSaid && sentence == infoLineSentence && lastWarning == infoLineWarning && width == infoLineWidth &&
      infoLine->font() == infoLineFont && infoLine->text() == shownText && !shownText.isNull()) {
    return;
  }
  infoLineSaid = text;
  infoLineSentence = sentence;
  infoLineWarning = lastWarning;
  infoLineWidth = width;
  infoLineFont = infoLine->font();
  // Every road to the line meets here: a reason written to follow "Cannot x: " stands
  // alone on it and opens with a capital. A part's name is its file's, and stays so, as
  // does a name of the person's that the sentence opens with.
  const QStringList names = SaidOf(text, infoLineNamesFor) ? infoLineNames : QStringList();
  personText = PlainText::ForPerson(text, lastWarning, names);
  const bool opensWithAName =
      std::any_of(names.begin(), names.end(), [this](const QString& name) { return !name.isEmpty() && personText.startsWith(name); });
  if (sentence && !opensWithAName) personText = Sentences::StandingAlone(personText);
  const QString tip = !infoLineTipFor.isEmpty() && text == infoLineTipFor ? infoLineTip : PlainTip(personText);
  if (infoLine->toolTip() != tip) infoLine->setToolTip(tip);
  const int room = width - 12;
  shownText = room > 0 ? CutAtAWord(personText, infoLine->fontMetrics(), room) : personText;
  SetTextIfNew(infoLine, shownText);
  // Given back as shown when the pointer leaves a control whose reason took its place.
  infoLine->setProperty(kIdleShownOf, text);
  infoLine->setProperty(kIdleShown, shownText);
}

void VoiceFamily::ShowInPlaceOfLast(const QString& text) {
  QString& last = window.LastMessage();
  if (!last.isEmpty() && text != last && WindowWords(text) != last) last.clear();
  ShowOnInfoLine(text);
}

void VoiceFamily::TipOnInfoLine(const QString& sentence, const QString& tip) {
  infoLineTipFor = sentence;
  infoLineTip = tip;
  if (infoLine && infoLineSaid == sentence) infoLine->setToolTip(tip);
}

void VoiceFamily::NameOnInfoLine(const QString& sentence, const QStringList& names) {
  // Known by the line as the info line shows it: reworded, and its first line only.
  const QString said = WindowWords(sentence);
  const QString first = said.section(QLatin1Char('\n'), 0, 0);
  infoLineNamesFor = first;
  infoLineNames = names;
  if (!infoLine || !SaidOf(infoLineSaid, first)) return;
  // Shown already without its names: the line is worked out again, and a sentence said
  // a moment ago, cut to 140 characters then, is shown whole as one named first is.
  shownText = QString();
  const bool cutWhenSaid = infoLineSaid != first && !lastWarning &&
                           window.LastMessage().section(QLatin1Char('\n'), 0, 0) == first;
  ShowLine(cutWhenSaid ? first : infoLineSaid, infoLineSentence);
}

void VoiceFamily::HoldOnInfoLine(const QString& text) {
  window.LastMessage() = text;
  lastWarning = false;
  if (infoLine) infoLine->setStyleSheet(QString());
  ShowOnInfoLine(text);
}

void VoiceFamily::SayOfPage(const QString& text, QWidget* page) {
  disconnect(pageSaidWatch);
  SayEngine(text, false);
  QStackedWidget* stack = nullptr;
  for (QWidget* up = page; up && !stack; up = up->parentWidget()) stack = qobject_cast<QStackedWidget*>(up);
  if (!stack) return;
  const QString said = window.LastMessage();
  pageSaidWatch = connect(stack, &QStackedWidget::currentChanged, this, [this, stack, said, held = QPointer<QWidget>(page)] {
    QWidget* front = stack->currentWidget();
    if (held && front && (front == held || front->isAncestorOf(held))) return;
    disconnect(pageSaidWatch);
    if (window.LastMessage() != said) return;
    window.LastMessage().clear();
    RefreshStatus();
  });
}

void VoiceFamily::HoldNodeSaid() {
  if (!nodeSaidQuiet) HoldOnInfoLine(nodeSaid);
}

void VoiceFamily::SayRefused(const QString& what, const QString& reason) {
  // The section sheet draws the refused act too.
  window.SayRefusedOnSection(what, PlainText::ForPerson(reason, true));
  // A refusal is said where the act was asked, on the info line and, whole, in the
  // Messages window. Properties stay the open part's: a reason written among its rows
  // would read as a fact of the part, and would push its boxes out of their rows.
  SayEngine(reason, true);
  refusalMessage = window.LastMessage();
}

void VoiceFamily::SayReady(const QString& sentence) {
  ViewportWidget* const viewport = window.Viewport();
  readySentence = sentence;
  if (!engineRow) return;
  NoteEngineRow();
  if (!viewport) {
    engineRow->setToolTip(QString());
  } else if (viewport->verdict.canDraw) {
    engineRow->setToolTip(viewport->drawingSaid);
  } else {
    SayEngine(QStringLiteral("Graphics unavailable. Update the graphics driver."), true);
    engineRow->setToolTip(QStringLiteral("%1\n\n%2\n\n%3").arg(viewport->verdict.Say(), viewport->drawingSaid, readySentence));
  }
  // The geometry item's tool tip carries the engine row's.
  NoteMachineItem();
}

void VoiceFamily::NoteEngineRow() {
  if (!engineRow) return;
  const EngineSession* part = window.Session();
  const QString engine = part && !part->ready.isEmpty() ? part->EngineNamed() : QString();
  const bool found = !Engine::Locate().isEmpty();
  const QString text = !engine.isEmpty()
                           ? QStringLiteral("Engine  %1").arg(engine)
                           : QStringLiteral("Solver  %1").arg(found ? QStringLiteral("ready") : QStringLiteral("Not found"));
  SetTextIfNew(engineRow, text);
  // The colour says whether the command line is there, whoever answered last.
  SetStyleIfNew(engineRow, QStringLiteral("font-size: 11px; color: %1;").arg((found ? kLightGrey : kGrey).name()));
  NoteMachineItem();
}

void VoiceFamily::RefreshStatus() {
  ViewportWidget* const viewport = window.Viewport();
  // The last point under the pointer in the units chosen now, wherever the pointer is.
  if (groundPointOn || partPointOn) SayCursorPoint();
  if (viewport && !viewport->verdict.canDraw) {
    // Nothing is drawn: the readouts say so; the info line keeps the verdict that
    // was put there when it arrived.
    SetTextIfNew(sceneLabel, QStringLiteral("nothing drawn"));
    SetStyleIfNew(sceneLabel, QStringLiteral("color: %1;").arg(kGrey.name()));
    if (sceneLabel) {
      const QString tip = PlainTip(viewport->verdict.Say());
      if (sceneLabel->toolTip() != tip) sceneLabel->setToolTip(tip);
    }
    SetTextIfNew(frameTimeLabel, QString());
    NoteMachineItem();
    return;
  }
  QString summary = QStringLiteral("No part");
  // A mesh opened from its file goes by the file's whole path in the view, which the cut
  // to plain words leaves blank: the line names it as the selection item does, as a
  // part opened from a STEP file is named, by its name without the folder or the suffix.
  const auto partNamed = [](const QString& name) {
    return QDir::isAbsolutePath(name) ? DisplayNames::Own(name) : name;
  };
  if (!window.selection().statusNote.isEmpty()) {
    // A note of what a region took stands in for the part's name while it is set.
    summary = window.selection().statusNote;
  } else if (viewport) {
    summary = partNamed(viewport->PartName());
    if (summary.isEmpty()) {
      const qsizetype count = qsizetype(viewport->Parts().size());
      // A scan in front is no part, and is named as its tab names it.
      const ScanDoc* scan = viewport->ScanDocNow();
      const QString none = scan && !scan->mesh.vertices.empty() ? scan->name : window.NoPartSaid();
      summary = count == 1   ? partNamed(viewport->PartNameAt(0))
                : count == 0 ? none
                             : QStringLiteral("%1 parts").arg(count);
      // The scan's name is its file's, which the cut to plain words would leave blank.
      if (count == 0 && scan && summary == scan->name && window.LastMessage().isEmpty() && infoLineNamesFor != summary)
        NameOnInfoLine(summary, {summary});
    }
  }
  // The summary names the part, the scan or the count of parts; a message is a sentence.
  const bool said = !window.LastMessage().isEmpty();
  ShowLine(said ? window.LastMessage() : summary, said || !window.selection().statusNote.isEmpty());
  const qint64 triangles = viewport ? viewport->TriangleCount() : 0;
  SetTextIfNew(sceneLabel, triangles != 0 ? QStringLiteral("%1 triangles").arg(Figures::Whole(triangles)) : QString());
  // A viewport that draws again (a new context) leaves no trace of the refusal.
  SetStyleIfNew(sceneLabel, QStringLiteral("font-size: 11px; color: %1;").arg(kLightGrey.name()));
  if (sceneLabel && !sceneLabel->toolTip().isEmpty()) sceneLabel->setToolTip(QString());
  // No frame drawn yet, no time to show.
  const double frameMs = viewport ? viewport->FrameMs() : 0;
  SetTextIfNew(frameTimeLabel, frameMs > 0 ? QStringLiteral("%1 ms").arg(Figures::Places(frameMs, 2, Figures::Zeros::Keep))
                                           : QString());
  NoteMachineItem();
  if (viewport) SetTextIfNew(gridLabel, GridSaid());
  const QString selected = window.selection().SelectionNamed();
  SetTextIfNew(selectionLabel,
               QStringLiteral("Selected  %1").arg(selected.isEmpty() ? RecordFields::kNone : selected));
}

QString VoiceFamily::GridSaid() const {
  ViewportWidget* const viewport = window.Viewport();
  if (!viewport) return QString();
  // The steps are metric (1, 2, 5, 10 mm...); in another system the step reads as any
  // length the window picked does, rounded with its millimetres (0.39 in (10 mm)).
  const double step = viewport->GridSpacingDrawnMm();
  const bool converted = Figures::InSystem(step, QStringLiteral("mm"), Figures::Now().system).unit != QLatin1String("mm");
  return QStringLiteral("Grid  %1")
      .arg(converted ? FigureLengthChosen(step) : FigureOfRecord(step, QStringLiteral("mm"), 2, Figures::Zeros::Keep));
}

void VoiceFamily::NoteGroundPoint(bool on, double xMm, double yMm) {
  groundPointOn = on;
  groundXMm = xMm;
  groundYMm = yMm;
  SayCursorPoint();
}

void VoiceFamily::NotePartPoint(bool on, const Vec3& atMm) {
  partPointOn = on;
  partPointMm = on ? atMm : Vec3{};
  SayCursorPoint();
}

void VoiceFamily::SayCursorPoint() {
  const auto mm = [](double value) { return FigureAt(value, QStringLiteral("mm"), 2, Figures::Zeros::Keep); };
  // Over the part, the ground's point lies hidden behind it: the part's own point is the
  // one the pointer is on, and its height tells a top edge from a bottom one.
  cursorText = partPointOn     ? QStringLiteral("Cursor  X %1  Y %2  Z %3")
                                   .arg(mm(partPointMm.x), mm(partPointMm.y), mm(partPointMm.z))
               : groundPointOn ? QStringLiteral("Cursor  X %1  Y %2").arg(mm(groundXMm), mm(groundYMm))
                               : QStringLiteral("Cursor  X -  Y -");
  SayCursorSlot();
}

void VoiceFamily::SayCursorSlot() {
  if (!cursorSlot) return;
  SetTextIfNew(cursorSlot, !probeText.isEmpty()   ? probeText
                           : !cursorText.isEmpty() ? cursorText
                                                   : QStringLiteral("Cursor  X -  Y -"));
}

void VoiceFamily::NoteTitle() {
  // A project saved to a file goes by the name its file was given, as any document does;
  // a folder with no project file yet goes by the folder's name.
  if (!window.project().workingSet.path.isEmpty()) {
    const QString named = ProjectNameOfFile(window.project().workingSet.path);
    window.Host().setWindowTitle(QStringLiteral("%1  -  %2[*]").arg(QStringLiteral("Kesk"), named));
  } else if (!window.ProjectRoot().isEmpty()) {
    const QString folder = QDir(window.ProjectRoot()).dirName();
    window.Host().setWindowTitle(QStringLiteral("%1  -  %2[*]").arg(QStringLiteral("Kesk"), folder));
  } else {
    window.Host().setWindowTitle(QStringLiteral("%1[*]").arg(QStringLiteral("Kesk")));
  }
}

QString VoiceFamily::ShellSays() const {
  return QStringLiteral("dazovived on Qt %1").arg(QStringLiteral(QT_VERSION_STR));
}

QString VoiceFamily::StatusInfoSaid() const {
  return infoLine ? shownText : QString();
}

QJsonObject VoiceFamily::HandSaid() const {
  return QJsonObject{{QStringLiteral("line"), infoLine ? personText : QString()},
                     {QStringLiteral("whole"), infoLine ? infoLine->toolTip() : QString()},
                     {QStringLiteral("next"), nextStepHint ? nextStepHint->text() : QString()}};
}

QStringList VoiceFamily::StatusBarWhole() const {
  QStringList whole;
  for (const QLabel* label : {cursorSlot, gridLabel, selectionLabel, engineRow, kernelRow, sceneLabel,
                              frameTimeLabel, projectLabel, workspaceLabel}) {
    if (label) whole << label->text();
  }
  if (machineItem) whole << machineItem->toolTip();
  return whole;
}

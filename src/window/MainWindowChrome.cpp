#include "window/MainWindow.h"
#include "window/VoiceFamily.h"
#include "window/StepsFamily.h"
#include "window/WindowMenuFamily.h"
#include "window/WorkspacesFamily.h"

#include "common/Explain.h"
#include "engine/EngineSession.h"
#include "help/Kernel.h"
#include "project/History.h"
#include "viewport/Navigation.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>

namespace {

// Greys (or gives back) every row of the menu that needs a drawing viewport: those
// carrying their plain label. Submenus are walked too.
void GreyWhatDraws(QMenu* menu, bool canDraw, const QString& statusTip, const QString& toolTip) {
  if (!menu) return;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    if (action->menu()) {
      GreyWhatDraws(action->menu(), canDraw, statusTip, toolTip);
      continue;
    }
    const QString plain = action->property("plainLabel").toString();
    if (plain.isEmpty()) continue;
    action->setEnabled(canDraw);
    action->setText(plain);
    action->setStatusTip(statusTip);
    action->setToolTip(toolTip);
  }
}

// A disabled label carries its reason after "  -  ": the menu shows the word and the
// tips say why.
void CutAtReason(QAction* action) {
  const QString mark = QStringLiteral("  -  ");
  const QString text = action->text();
  const qsizetype at = text.indexOf(mark);
  if (at >= 0 && !action->isEnabled()) {
    const QString why = text.mid(at + mark.size());
    action->setText(text.left(at));
    action->setStatusTip(why);
    action->setToolTip(why);
  } else {
    action->setStatusTip(QString());
    action->setToolTip(QString());
  }
}

}  // namespace

void MainWindow::NoteNavigation() {
  const NavPreset& preset = Navigation::The()->Now();
  if (frameSelectionAction) {
    frameSelectionAction->setShortcut(QKeySequence(preset.frameKeys, QKeySequence::PortableText));
    frameSelectionAction->setToolTip(Describe(preset, QString()));
  }
  if (QComboBox* navPreset = workspacesSide().navPreset) {
    // Each row of the box carries its preset's tip, made when the box was filled.
    const int index = navPreset->findData(preset.id);
    if (index >= 0) {
      navPreset->setToolTip(navPreset->itemData(index, Qt::ToolTipRole).toString());
      if (index != navPreset->currentIndex()) {
        const QSignalBlocker quiet(navPreset);
        navPreset->setCurrentIndex(index);
      }
    }
  }
}

void MainWindow::RefreshEditMenu() {
  const bool handHistory = session && session->alive && handOf > 1;
  if (undoAction) {
    if (!steps().userUndo.isEmpty()) {
      undoAction->setEnabled(true);
      // A step that stands for the history's newest act in force takes it back past the
      // acts recorded for good since, and the history's own label says so beforehand.
      const StepsFamily::UserStep& newest = steps().userUndo.last();
      const bool historyAct = history && !history->undoStack.isEmpty() && !newest.absorbsActs &&
                              newest.foldedActs == 0 && newest.title == history->NextUndoTitle();
      undoAction->setText(historyAct ? history->UndoLabel()
                                     : QStringLiteral("Undo %1").arg(steps().UndoTitleNow()));
    } else if (handHistory && handAt > 1) {
      undoAction->setEnabled(true);
      undoAction->setText(QStringLiteral("Undo the last change to %1  (%2 / %3)")
                              .arg(partName, QString::number(handAt), QString::number(handOf)));
    } else {
      undoAction->setEnabled(history && !history->undoStack.isEmpty());
      undoAction->setText(history ? history->UndoLabel() : QStringLiteral("Undo  -  nothing to undo yet"));
    }
  }
  if (redoAction) {
    if (!steps().userRedo.isEmpty()) {
      redoAction->setEnabled(true);
      redoAction->setText(QStringLiteral("Redo %1").arg(steps().RedoTitleNow()));
    } else if (handHistory && handAt < handOf) {
      redoAction->setEnabled(true);
      redoAction->setText(QStringLiteral("Redo the last change to %1  (%2 / %3)")
                              .arg(partName, QString::number(handAt), QString::number(handOf)));
    } else {
      redoAction->setEnabled(history && !history->redoStack.isEmpty());
      redoAction->setText(history ? history->RedoLabel() : QStringLiteral("Redo  -  nothing to redo yet"));
    }
  }
  for (QAction* action : {undoAction, redoAction}) {
    if (action) CutAtReason(action);
  }
}

void MainWindow::RefreshWindowMenu() {
  if (windowMenu) windowMenus().BuildWindowMenu(windowMenu);
}

void MainWindow::ViewportVerdictArrived(bool canDraw) {
  voice().SayReady(voice().readySentence);
  NoteWhatCanBeDrawn();
  if (!viewport) return;
  const GlVerdict& verdict = viewport->verdict;
  // The Engines window reads the context granted and, when it cannot draw, why.
  Kernel::NoteDrawing(viewport->drawingSaid, canDraw ? QString() : verdict.Say());
  if (canDraw) return;
  if (voice().infoLine) voice().infoLine->setProperty("idle", verdict.headline);
  ShowOnInfoLine(verdict.headline);
  Explain::For(viewport, voice().infoLine, verdict.Say().simplified());
  // The same verdict arriving again is not written twice.
  const QString said = viewport->drawingSaid + QLatin1Char('\n') + verdict.Say();
  if (said == verdictSaid) return;
  verdictSaid = said;
  std::fprintf(stderr, "%s\n%s\n", viewport->drawingSaid.toUtf8().constData(), verdict.Say().toUtf8().constData());
  std::fflush(stderr);
}

void MainWindow::NoteWhatCanBeDrawn() {
  if (!viewMenu || !viewport) return;
  if (viewport->verdict.canDraw) {
    GreyWhatDraws(viewMenu, true, QString(), QString());
  } else {
    GreyWhatDraws(viewMenu, false, QStringLiteral("Graphics unavailable. Update the graphics driver."),
                  viewport->verdict.Say());
  }
}

void MainWindow::ShowMenuBarInWindow() {
  menuBar()->setNativeMenuBar(false);
}

#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "window/chrome/WorkspacesFamily.h"

#include "common/Explain.h"
#include "help/Kernel.h"
#include "common/Navigation.h"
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

}  // namespace

void MainWindow::NoteNavigation() {
  const NavPreset& preset = Navigation::The()->Now();
  if (bar().frameSelectionAction) {
    bar().frameSelectionAction->setShortcut(QKeySequence(preset.frameKeys, QKeySequence::PortableText));
    bar().frameSelectionAction->setToolTip(Describe(preset, QString()));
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

QAction* MainWindow::MenuItem(const QString& text) const { return menus().MenuItem(text); }

QAction* MainWindow::Command(const QString& id) const { return menus().Command(id); }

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
  if (!bar().viewMenu || !viewport) return;
  if (viewport->verdict.canDraw) {
    GreyWhatDraws(bar().viewMenu, true, QString(), QString());
  } else {
    GreyWhatDraws(bar().viewMenu, false, QStringLiteral("Graphics unavailable. Update the graphics driver."),
                  viewport->verdict.Say());
  }
}

/*
 * Exercises how the main window answers hover and panel commands: the command lines in tooltips,
 * the hand id a hovered widget resolves to, the manual opening at a tool row face, and the modes
 * that hide docks and bring them back. The tooltip and hand-id cases mostly pass bare widgets to
 * free functions and compare the returned text. The rest build a MainWindow, and those that depend
 * on focus, layout or the pointer show it and wait for it to be exposed first. Stored panel layout
 * is cleared before each run, so dock state saved by one case does not leak into the next.
 */
#include "KeskTest.h"

#include "commands/ToolRow.h"
#include "common/Preferences.h"
#include "engine/EngineInternal.h"
#include "help/ManualDock.h"
#include "help/PanelHelp.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/PanelHelpFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/Workspaces.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

using KeskTest::HandIdOf;

// Empty arguments leave the property untouched rather than setting it to an empty value, so a data
// row can exercise what QAction reports by default. That matters for the tip: with none set,
// QAction derives one from its text. The menu owns the returned action.
QAction* PanelHelpEntry(QMenu& menu, const QString& text, const QString& handId, const QString& tip,
                        const QString& shortcut) {
  QAction* action = menu.addAction(text);
  if (!handId.isEmpty()) action->setProperty("handId", handId);
  if (!tip.isEmpty()) action->setToolTip(tip);
  if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
  return action;
}

// The title on the front tab of the strip of tabs that holds dock; empty when none does.
QString PanelHelpFrontTab(MainWindow& w, const QDockWidget* dock) {
  // QMainWindow makes the tab bars of its tabbed docks its own direct children, so a tab bar
  // nested inside some panel is not mistaken for one.
  for (const QTabBar* tabs : w.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
    // A hidden strip shows nothing to the user, and an index below zero means it has no front tab
    // to report.
    if (tabs->isHidden() || tabs->currentIndex() < 0) continue;
    // The strip is recognised by the dock's window title, which is the text Qt puts on a dock's
    // tab. The title returned belongs to the current tab, which may be another dock's.
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == dock->windowTitle()) return tabs->tabText(tabs->currentIndex());
  }
  return QString();
}

// The search is recursive and goes by object name, so a dock is found whether it is docked,
// floating or hidden; an unknown name gives null.
QDockWidget* PanelHelpDockNamed(MainWindow& w, const QString& name) {
  for (QDockWidget* dock : w.findChildren<QDockWidget*>())
    if (dock->objectName() == name) return dock;
  return nullptr;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, and init runs again before every row.
class MainWindowPanelHelpTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // This precedes the construction of any MainWindow, since each one is built inside a test
    // body.
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    LayoutStore().remove(QStringLiteral("Panels"));
    LayoutStore().sync();
  }

  void menuEntriesCarryTheirCommandLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("handId");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("menuId");
    QTest::addColumn<QString>("want");
    // The tip Qt derives from the entry's text is not worth a line of its own, so only the command
    // line is expected.
    QTest::newRow("default tip") << "&Open Project..." << "file.open-project" << QString() << QString() << QString()
                                 << "Command: file.open-project";
    QTest::newRow("default tip, shortcut") << "&Save" << "file.save" << QString() << "Ctrl+S" << QString()
                                           << "Shortcut: Ctrl+S\nCommand: file.save";
    // A tip set explicitly but equal to the entry's text is dropped in the same way as a derived
    // one.
    QTest::newRow("tip equal to the text") << "Measure..." << "tools.measure" << "Measure..." << QString()
                                           << QString() << "Command: tools.measure";
    // With everything present the order is tip, shortcut, command, one per line.
    QTest::newRow("own tip") << "Mesh" << "study.mesh" << "Mesh the part" << "Ctrl+M" << QString()
                             << "Mesh the part\nShortcut: Ctrl+M\nCommand: study.mesh";
    // Without a hand id on the entry or its menu the result is empty, even though the entry has a
    // tip of its own.
    QTest::newRow("no id anywhere") << "Loose" << QString() << "Something" << QString() << QString() << QString();
    // An entry without an id falls back to the id of the menu that holds it.
    QTest::newRow("the menu's id") << "Loose" << QString() << QString() << QString() << "menu.view"
                                   << "Command: menu.view";
  }
  void menuEntriesCarryTheirCommandLines() {
    QFETCH(QString, text);
    QFETCH(QString, handId);
    QFETCH(QString, tip);
    QFETCH(QString, shortcut);
    QFETCH(QString, menuId);
    QFETCH(QString, want);
    QMenu menu;
    if (!menuId.isEmpty()) menu.setProperty("handId", menuId);
    QAction* entry = PanelHelpEntry(menu, text, handId, tip, shortcut);
    // The entry is found from a position in the menu's own coordinates, so the centre of its
    // rectangle is passed. The menu need not be shown, as actionGeometry lays the entries out on
    // demand.
    QCOMPARE(CommandTooltip(&menu, menu.actionGeometry(entry).center()), want);
  }

  void separatorsSubmenusAndBareWidgetsGetNone() {
    QMenu menu;
    // The menu has an id so that the empty results below mean something: a separator, a submenu
    // entry or a point outside the entries must not fall back to it.
    menu.setProperty("handId", QStringLiteral("menu.file"));
    menu.addAction(QStringLiteral("First"));
    QAction* separator = menu.addSeparator();
    QMenu* sub = menu.addMenu(QStringLiteral("Recent"));
    // The submenu's entry even has an id of its own and still gets no lines.
    sub->menuAction()->setProperty("handId", QStringLiteral("file.recent"));
    QCOMPARE(CommandTooltip(&menu, menu.actionGeometry(separator).center()), QString());
    QCOMPARE(CommandTooltip(&menu, menu.actionGeometry(sub->menuAction()).center()), QString());
    QCOMPARE(CommandTooltip(&menu, QPoint(-5, -5)), QString());

    // A control with a hand id but no tip and no shortcut keeps Qt's own (none).
    QPushButton bare;
    bare.setProperty("handId", QStringLiteral("sample.run"));
    QCOMPARE(CommandTooltip(&bare, QPoint()), QString());
    bare.setToolTip(QStringLiteral("Run the sample"));
    QCOMPARE(CommandTooltip(&bare, QPoint()), QStringLiteral("Run the sample\nCommand: sample.run"));
  }

  void aToolButtonBorrowsItsActionsTipIdAndShortcut() {
    QToolButton button;
    QAction action(QStringLiteral("Fillet"));
    action.setToolTip(QStringLiteral("Round the picked edges"));
    action.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    action.setProperty("handId", QStringLiteral("tool-row.fillet"));
    button.setDefaultAction(&action);
    // setDefaultAction copies the action's tip to the button. Clearing it leaves the action as the
    // only source for the expected first line.
    button.setToolTip(QString());
    QCOMPARE(CommandTooltip(&button, QPoint()),
             QStringLiteral("Round the picked edges\nShortcut: Ctrl+Shift+F\nCommand: tool-row.fillet"));
  }

  // A face of the tool row names its command over it, with the reason it is greyed while
  // it is, and the command lines under them: a face that can act is not left without a
  // tooltip.
  void toolRowFacesCarryTheirCommandLines_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("want");
    QTest::newRow("can act") << "Sketch" << QString() << "Create Sketch\nCommand: tool-row.sketch";
    QTest::newRow("greyed") << "Extrude" << "Draw a closed profile first."
                            << "Extrude\nDraw a closed profile first.\nCommand: tool-row.extrude";
    // The bar separates successive notes. This text splits into the reason and an empty string, so
    // the face is greyed first and then enabled, and the old reason must be gone from the tooltip.
    QTest::newRow("greyed, then able") << "Extrude" << "Draw a closed profile first.|"
                                       << "Extrude\nCommand: tool-row.extrude";
  }
  void toolRowFacesCarryTheirCommandLines() {
    QFETCH(QString, id);
    QFETCH(QString, why);
    QFETCH(QString, want);
    // Declared before the row that is given its address, so it is destroyed after it.
    QLabel info;
    ToolRow row(&info, nullptr);
    // An empty reason means the face can act. Splitting an empty string still yields one empty
    // part, so the "can act" row makes one call with true.
    for (const QString& reason : why.split(QLatin1Char('|'))) row.Note(id, reason.isEmpty(), reason);
    QToolButton* face = row.Find(id)->button;
    QCOMPARE(CommandTooltip(face, face->rect().center()), want);
  }

  void hoveredHelpGoesByTheNearestHandIdInsideItsPanel() {
    QWidget top;
    top.setProperty("handId", QStringLiteral("window.top"));
    auto* row = new QWidget(&top);
    row->setProperty("handId", QStringLiteral("tool-row"));
    auto* inner = new QLabel(QStringLiteral("inner"), row);
    // The label has no id, so the climb stops at its parent's; the outer "window.top" is farther
    // away and loses.
    QCOMPARE(HoveredHandId(inner), QStringLiteral("tool-row"));
    QCOMPARE(HoveredHandId(row), QStringLiteral("tool-row"));

    auto* button = new QToolButton(row);
    QAction action(QStringLiteral("Sketch"));
    action.setProperty("handId", QStringLiteral("tool-row.sketch"));
    button->setDefaultAction(&action);
    // The button has no id of its own, yet its default action's id is taken before the climb
    // reaches "tool-row".
    QCOMPARE(HoveredHandId(button), QStringLiteral("tool-row.sketch"));

    // The panel is as far as the climb goes.
    auto* dock = new QDockWidget(QStringLiteral("Panel"), &top);
    auto* field = new QLabel(QStringLiteral("field"), dock);
    // Neither the label nor the dock has an id here, and "window.top" beyond the dock is not used,
    // so the answer is empty.
    QCOMPARE(HoveredHandId(field), QString());
    dock->setProperty("handId", QStringLiteral("panel.own"));
    QCOMPARE(HoveredHandId(field), QStringLiteral("panel.own"));

    QMenu menu;
    menu.setProperty("handId", QStringLiteral("menu.file"));
    // A menu yields nothing even with an id set on it, and a null widget is accepted and yields
    // nothing too.
    QCOMPARE(HoveredHandId(&menu), QString());
    QCOMPARE(HoveredHandId(nullptr), QString());
  }

  // The window's filter puts the lines into tooltips while the preference is on, and
  // leaves Qt's own tooltip once it is off.
  void thePreferenceSwitchesTheLinesAtTheNextTooltip() {
    // The window is never shown; it only has to exist for its filter to act. The label has no
    // parent, so the filter must also reach widgets outside the window.
    MainWindow w;
    QLabel label(QStringLiteral("probe"));
    label.setToolTip(QStringLiteral("A probe"));
    label.setProperty("handId", QStringLiteral("probe.label"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // Sends the tooltip event directly instead of waiting for a hover, then reads the text Qt is
    // showing. Each call is a fresh request, which is when a changed preference takes effect.
    auto ask = [&label] {
      QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(&label, &event);
      return QToolTip::text();
    };
    Preferences::The()->SetCommandInTooltips(true);
    QCOMPARE(ask(), QStringLiteral("A probe\nCommand: probe.label"));
    Preferences::The()->SetCommandInTooltips(false);
    QCOMPARE(ask(), QStringLiteral("A probe"));
    // Leaves the shared preference on for the tests that run after this one.
    Preferences::The()->SetCommandInTooltips(true);
  }

  void theWindowsDocksWearTitleBars() {
    MainWindow w;
    QDockWidget* outliner = PanelHelpDockNamed(w, QStringLiteral("OutlinerDock"));
    QVERIFY(outliner);
    QVERIFY(PanelHelpButton(outliner));
    // The title bar's id is derived from the dock's object name: "OutlinerDock" becomes
    // "outliner-dock" after the "panel-title." prefix.
    QCOMPARE(HandIdOf(outliner->titleBarWidget()), QStringLiteral("panel-title.outliner-dock"));
    // The plan dock draws its own strip and keeps it.
    QDockWidget* plan = PanelHelpDockNamed(w, QStringLiteral("PlanDock"));
    QVERIFY(plan);
    QCOMPARE(PanelHelpButton(plan), nullptr);
  }

  void helpOverAMenuOrAControlWithoutSectionIsLeftToTheManual() {
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QMenu menu;
    // The entry's id is one that a tool row face could have, so the refusal below comes from
    // hovering a menu and not from a missing id.
    menu.addAction(QStringLiteral("Entry"))->setProperty("handId", QStringLiteral("tool-row.sketch"));
    menu.popup(w.mapToGlobal(QPoint(300, 300)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCursor::setPos(menu.mapToGlobal(menu.actionGeometry(menu.actions().first()).center()));
    // Confirms that the pointer really is over the menu; otherwise the false result below would
    // prove nothing.
    QCOMPARE(QApplication::widgetAt(QCursor::pos()), &menu);
    QVERIFY(!w.panelHelp().HelpForHoveredCommand());
    menu.close();
    // Moves the pointer away from the window, so no control is hovered at all.
    QCursor::setPos(QPoint(-500, -500));
    QVERIFY(!w.panelHelp().HelpForHoveredCommand());
  }

  // The key that opens the manual over a face of the tool row opens the face's own
  // section, in the Thermal workspace as in the others.
  void helpOverAToolRowFaceOpensItsSection_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("prefix");
    // The line at the top where it is known: a short chapter scrolls no further than its
    // end, so the top line is the chapter's, not always the section's own heading; read
    // at the column's width the Thermal chapter is long enough to scroll to its section,
    // whose heading is then on screen with the lines around it.
    QTest::addColumn<QString>("chapter");
    // An empty chapter skips the check of the top line; the heading must still be on screen.
    QTest::newRow("thermal") << "Thermal" << "tool-row.thermal.thermal-record" << QString();
    QTest::newRow("model") << "Model" << "tool-row.extrude" << "1.3 The Part workspace";
  }
  void helpOverAToolRowFaceOpensItsSection() {
    QFETCH(QString, workspace);
    QFETCH(QString, prefix);
    QFETCH(QString, chapter);
    MainWindow w;
    w.resize(1600, 1000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowViewportPage();
    // The switch comes before the search, because only a face visible in the chosen workspace can
    // be hovered.
    w.workspacesSide().workspaces->SwitchTo(workspace);
    QToolButton* face = nullptr;
    for (QToolButton* button : w.findChildren<QToolButton*>())
      if (button->isVisible() && HandIdOf(button).startsWith(prefix)) face = button;
    QVERIFY(face);
    QCursor::setPos(face->mapToGlobal(face->rect().center()));
    // Polls until the face is what lies under the pointer, since the manual is opened for whatever
    // is hovered at that moment.
    QTRY_COMPARE(QApplication::widgetAt(QCursor::pos()), face);
    auto* manual = w.findChild<ManualDock*>();
    QVERIFY(manual);
    // Triggering the toggle closes a visible manual, so it has to start hidden for the trigger to
    // open it.
    manual->hide();
    // What the key does: the manual's toggle.
    QCOMPARE(manual->toggleViewAction()->shortcut(), QKeySequence(Qt::Key_F1));
    manual->toggleViewAction()->trigger();
    QTRY_VERIFY(manual->isVisible());
    QTRY_VERIFY(manual->HeadingOnScreen());
    if (!chapter.isEmpty()) QVERIFY2(manual->TopLine().startsWith(chapter), qPrintable(manual->TopLine()));
  }

  // Maximise Panel keeps the focused panel, hides the centre and the other docked
  // panels, and leaving shows again only what it hid.
  void maximiseKeepsTheFocusedPanelAndLeavingRestores() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCursor::setPos(QPoint(-500, -500));
    QDockWidget* details = PanelHelpDockNamed(w, QStringLiteral("DetailsDock"));
    QDockWidget* outliner = PanelHelpDockNamed(w, QStringLiteral("OutlinerDock"));
    QVERIFY(details && outliner && !details->isHidden() && !outliner->isHidden());
    QDockWidget* study = PanelHelpDockNamed(w, QStringLiteral("StudyDock"));
    // Hidden before the mode starts, so it serves as the control: leaving must not show it.
    QVERIFY(study->isHidden());
    // Keyboard focus is only reported for a widget in the active window, and the panel to keep is
    // chosen by focus.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget* inside = nullptr;
    // Takes the first visible child that accepts focus, so the test does not depend on any
    // particular control in the panel.
    for (QWidget* each : details->findChildren<QWidget*>())
      if (!inside && each->isVisible() && each->focusPolicy() != Qt::NoFocus) inside = each;
    QVERIFY(inside);
    inside->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), inside);
    // Measured before the mode starts, to be compared once the layout has been restored.
    const int detailsWide = details->width();
    const int centreWide = w.centralWidget()->width();
    w.panelHelp().ToggleMaximisePanel();
    QVERIFY(w.panelHelp().panelMaximised);
    QVERIFY(!details->isHidden());
    QVERIFY(outliner->isHidden());
    QVERIFY(w.centralWidget()->isHidden());
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Properties maximised. Esc or the same key restores the layout"));

    w.panelHelp().ToggleFocusMode();  // leaves the mode rather than switching
    QVERIFY(!w.panelHelp().panelMaximised);
    QVERIFY(!w.panelHelp().focusMode);
    QVERIFY(!outliner->isHidden());
    QVERIFY(!w.centralWidget()->isHidden());
    QVERIFY(study->isHidden());
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Layout restored"));
    // The panel that filled the window gives the room back.
    QTRY_COMPARE(details->width(), detailsWide);
    QCOMPARE(w.centralWidget()->width(), centreWide);

    // Without a panel meant the centre stays and only the docked panels go.
    w.centralWidget()->setFocus();
    w.panelHelp().ToggleMaximisePanel();
    QVERIFY(!w.centralWidget()->isHidden());
    QVERIFY(details->isHidden());
    QCOMPARE(w.voice().infoLineSaid, QStringLiteral("Viewport maximised. Esc or the same key restores the layout"));
    // Leaves whichever mode is on without going through its toggle.
    w.panelHelp().LeavePanelModes();
    QVERIFY(!details->isHidden());
  }

  // A panel in front of a group of tabs is in front again once a panel mode ends.
  void leavingAPanelModePutsTheTabsInFrontBack_data() {
    QTest::addColumn<bool>("maximise");
    QTest::newRow("Maximise Panel") << true;
    QTest::newRow("Focus Mode") << false;
  }
  void leavingAPanelModePutsTheTabsInFrontBack() {
    QFETCH(bool, maximise);
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDockWidget* outliner = PanelHelpDockNamed(w, QStringLiteral("OutlinerDock"));
    QDockWidget* summary = PanelHelpDockNamed(w, QStringLiteral("ResultDock"));
    QVERIFY(outliner && summary);
    // Both docks are docked and shown first, so that tabifying puts them into one group whatever
    // their starting state.
    outliner->setFloating(false);
    summary->setFloating(false);
    outliner->show();
    w.tabifyDockWidget(outliner, summary);
    summary->show();
    summary->raise();
    QTRY_COMPARE(PanelHelpFrontTab(w, summary), summary->windowTitle());
    // With focus in the centre no panel is meant, so Maximise Panel hides both docks just as Focus
    // Mode does, and one set of checks serves both rows.
    w.centralWidget()->setFocus();
    if (maximise) {
      w.panelHelp().ToggleMaximisePanel();
    } else {
      w.panelHelp().ToggleFocusMode();
    }
    QVERIFY(summary->isHidden() && outliner->isHidden());
    w.panelHelp().LeavePanelModes();
    // Neither dock counts as hidden although only one tab can be in front, so this cannot tell
    // which one is; the front tab is checked separately below.
    QVERIFY(!summary->isHidden() && !outliner->isHidden());
    QTRY_COMPARE(PanelHelpFrontTab(w, summary), summary->windowTitle());
  }

  void focusModeLeavesWhatWasHiddenBeforeHidden() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStatusBar* bar = w.statusBar();
    // Hidden by hand before the mode starts, so leaving the mode must not bring it back.
    bar->hide();
    QDockWidget* outliner = PanelHelpDockNamed(w, QStringLiteral("OutlinerDock"));
    QDockWidget* floating = PanelHelpDockNamed(w, QStringLiteral("DetailsDock"));
    floating->setFloating(true);
    w.panelHelp().ToggleFocusMode();
    QVERIFY(w.panelHelp().focusMode);
    QVERIFY(outliner->isHidden());
    // Focus Mode clears docked panels only; a floating one stays, as does the centre.
    QVERIFY(!floating->isHidden());
    QVERIFY(!w.centralWidget()->isHidden());
    // The same toggle ends the mode, showing the outliner it hid but not the status bar.
    w.panelHelp().ToggleFocusMode();
    QVERIFY(!w.panelHelp().focusMode);
    QVERIFY(!outliner->isHidden());
    QVERIFY(bar->isHidden());
  }
};

KESK_GL_ALONE_TEST(MainWindowPanelHelpTest)
#include "MainWindowPanelHelpTest.moc"

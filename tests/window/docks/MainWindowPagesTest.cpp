/*
 * Drives a real MainWindow through its centre column, a stack with one page in front, and checks
 * where each show, leave, Back or workspace switch ends. Pages are named by their index in that
 * stack, so the table checked first is what the bare numbers in the later tests rest on. The steps
 * come from a map of show operations or from buttons found by their id, and the results are read
 * from the current index, the last message and the info line. Each test builds its own window, so
 * what one leaves in front does not reach the next.
 */
#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/assistant/MacrosFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/assistant/SlmHubFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"
#include "sheets/DocumentSheet.h"
#include "project/RecordDoors.h"
#include "project/SourceView.h"
#include "window/chrome/WorkspacesFamily.h"
#include "sheets/MaterialsSheet.h"
#include "sheets/MeasureSheet.h"
#include "sheets/SweepSheet.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

namespace {

using KeskTest::HandIdOf;

// The sheet of a record page: the first item of the page's layout.
QWidget* SheetOf(QStackedWidget* stack, int index) { return stack->widget(index)->layout()->itemAt(0)->widget(); }

// Looks through all descendants, so a button deep in a page's layouts is found, shown or not. The
// first match wins. Null means no such button, which some tests expect and others check before
// they click.
QPushButton* ButtonWithId(QWidget* within, const QString& id) {
  for (QPushButton* button : within->findChildren<QPushButton*>())
    if (HandIdOf(button) == id) return button;
  return nullptr;
}

// Counts the resizes a widget is given, shown or not: the view remakes its buffers on each.
struct ViewResizes : QObject {
  // Counting begins here, so a test makes this only once the layout work it wants left out is
  // done. Qt takes the filter off by itself when this object goes.
  explicit ViewResizes(QWidget* view) { view->installEventFilter(this); }
  int count = 0;
  // Only watches: the base returns false, so the view still gets its resize and lays itself out as
  // usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) ++count;
    return QObject::eventFilter(watched, event);
  }
};

// The show operations by a short name, for the tables of steps.
std::map<QString, std::function<void(bool)>> Switches(MainWindow& w) {
  // Each entry holds the window by reference, so the map must not outlive it. "viewport" takes the
  // flag only to fit the common signature, as that operation has no off.
  return {
      {"home", [&w](bool on) { w.pages().ShowStartPage(on); }},
      {"viewport", [&w](bool) { w.pages().ShowViewportPage(); }},
      {"section", [&w](bool on) { w.pages().ShowSectionSheet(on); }},
      {"import", [&w](bool on) { w.pages().ShowImportSheet(on); }},
      {"media", [&w](bool on) { w.pages().ShowMediaSheet(on); }},
      {"materials", [&w](bool on) { w.pages().ShowMaterialsSheet(on); }},
      {"assembly", [&w](bool on) { w.pages().ShowAssemblySheet(on); }},
      {"measure", [&w](bool on) { w.pages().ShowMeasureSheet(on); }},
      {"still", [&w](bool on) { w.pages().ShowVideoStillSheet(on); }},
      {"cut", [&w](bool on) { w.pages().ShowVideoCutSheet(on); }},
      {"sweep", [&w](bool on) { w.pages().ShowSweepSheet(on); }},
      {"first", [&w](bool on) { w.pages().ShowFirstRunPage(on); }},
      {"hub", [&w](bool on) { w.slmHub().ShowSlmHub(on); }},
      {"spec", [&w](bool on) { w.pages().ShowSpecEditor(on); }},
  };
}

}  // namespace

// A slot ending in _data fills the table for the slot it is named after, which Qt Test then runs
// once per row. A page put into the middle of the column moves the indices of those after it, so
// the bare numbers in these tests move with it.
class MainWindowPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // A window of someone who has opened a project before starts on its Home page.
  void initTestCase() {
    // The temporary settings object is destroyed at the end of this statement, which writes the
    // value out before a window is made to read it.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout").setValue("FirstRun/projectOpened", true);
  }
  // Qt Test runs this before each test function and each data row, so a folder set by an earlier
  // test does not carry over.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The sum is 27 column pages at 0 to 26, then render at 27, mesh at 28 and macros at 29, which
  // makes 30.
  void PageTableAfterTheBuild() {
    MainWindow w;
    // The 27 pages of the centre column, the render and mesh pages, then the macros page
    // the window adds after them.
    QCOMPARE(w.centreStack->count(), 30);
    QCOMPARE(w.render().renderPageIndex, 27);
    QCOMPARE(w.render().meshPageIndex, 28);
    QCOMPARE(w.macros().macrosCentre.index, 29);
    // Index 0 is Home. Tests that show a page without going to the viewport first, such as the
    // "sweep+ sweep-" row, count on this start.
    QCOMPARE(w.centreStack->currentIndex(), 0);
    QCOMPARE(w.centreStack->indexOf(w.viewport.data()), 1);
    // The list runs from 2 to 26 without a gap, so a page added or swapped fails at the first
    // entry it moved.
    const std::pair<const CentrePage*, int> pages[] = {
        {&w.pages().sectionPage, 2},       {&w.pages().importPage, 3},        {&w.pages().mediaPage, 4},         {&w.pages().materialsPage, 5},
        {&w.pages().relationsPage, 6},     {&w.pages().routePage, 7},         {&w.pages().physicsPage, 8},       {&w.pages().assemblyPage, 9},
        {&w.pages().measurePage, 10},      {&w.pages().videoStillPage, 11},   {&w.pages().videoCutPage, 12},     {&w.pages().partBuildPage, 13},
        {&w.pages().cadCamPage, 14},       {&w.pages().cadSurfacePage, 15},   {&w.pages().cadDraftPage, 16},     {&w.pages().drawingSheetPage, 17},
        {&w.pages().sheetMetalPage, 18},   {&w.pages().cadBuildPage, 19},     {&w.pages().sensitivityPage, 20},  {&w.pages().cadSectionPage, 21},
        {&w.pages().sweepPage, 22},        {&w.pages().slmHubPage, 23},       {&w.pages().assistPage, 24},       {&w.pages().firstRunPage, 25},
        {&w.pages().specPage, 26},
    };
    for (const auto& [page, index] : pages) QCOMPARE(page->index, index);
    // Looks at the widget itself: the index fields above could agree with each other while the
    // stack held another page in that place.
    QCOMPARE(w.centreStack->widget(26)->objectName(), QStringLiteral("SpecEditor"));
    // An index of -1 means that the page is not in the stack yet; this one is made when first
    // shown, as OnDemandPages checks.
    QCOMPARE(w.pages().verifyPage.index, -1);
    // Every page with doors put them in the window's list: 22 record pages less the
    // materials and relations pages.
    QCOMPARE(w.doors.size(), 19);
  }

  // The section page is the odd one: its button has no object name and its id begins with the
  // general word "sheet", while the others begin with the page's own word.
  void BackAndSheetIds_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("backName");
    QTest::addColumn<QString>("backId");
    QTest::addColumn<QString>("sheetId");
    QTest::newRow("section") << 2 << "" << "sheet.back-to-the-viewport" << "section-sheet";
    QTest::newRow("import") << 3 << "ImportBackButton" << "import.back-to-the-viewport" << "import-sheet";
    QTest::newRow("materials") << 5 << "MaterialsBackButton" << "materials.back-to-the-viewport" << "materials-sheet";
    QTest::newRow("assembly") << 9 << "AssemblyBackButton" << "assembly.back-to-the-viewport" << "assembly-sheet";
    QTest::newRow("video still") << 11 << "VideoStillBackButton" << "video-still.back-to-the-viewport"
                                 << "video-still-sheet";
    QTest::newRow("drawing sheet") << 17 << "DrawingSheetBackButton" << "drawing-sheet.back-to-the-viewport"
                                   << "drawing-sheet-sheet";
    QTest::newRow("cad section") << 21 << "CadSectionBackButton" << "cad-section.back-to-the-viewport"
                                 << "cad-section-sheet";
    QTest::newRow("sweep") << 22 << "SweepBackButton" << "sweep.back-to-the-viewport" << "sweep-sheet";
  }

  void BackAndSheetIds() {
    QFETCH(int, index);
    QFETCH(QString, backName);
    QFETCH(QString, backId);
    QFETCH(QString, sheetId);
    MainWindow w;
    QPushButton* back = ButtonWithId(w.centreStack->widget(index), backId);
    QVERIFY(back);
    QCOMPARE(back->objectName(), backName);
    QCOMPARE(back->text(), QStringLiteral("Back"));
    QCOMPARE(HandIdOf(SheetOf(w.centreStack, index)), sheetId);
    // The id can be worked out from the object name: "VideoStillBackButton" gives the word
    // "video-still", and the ending makes it "video-still.back-to-the-viewport". With no object
    // name there is nothing to work from, so the section row skips this.
    if (!backName.isEmpty()) QCOMPARE(PagesFamily::RecordPageWord(backName) + ".back-to-the-viewport", backId);
  }

  // A step is a name with + to show the page or - to leave it, and a name without a sign shows it.
  // The number is the stack index expected after the last step.
  void ShowAndLeave_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("current");
    QTest::newRow("media over the still goes back to the still") << "still+ media+ media-" << 11;
    // Measure is 10 and assembly is 9. If the second assembly+ took the page then in front as the
    // place to return to, assembly- would stay on 9.
    QTest::newRow("shown twice keeps the first return") << "viewport measure+ assembly+ assembly+ assembly-" << 10;
    // The cut page, 12, is in front when media is told to leave. Media is behind it, so its
    // remembered return must not be used.
    QTest::newRow("leaving a page not in front changes nothing") << "viewport media+ cut+ media-" << 12;
    QTest::newRow("a page left from Home goes back Home") << "sweep+ sweep-" << 0;
    // Starts from Home on purpose: a page that remembered its origin would return to 0, as the
    // sweep row above does, so the 1 shows that this one does not.
    QTest::newRow("the section sheet always goes back to the viewport") << "section+ section-" << 1;
    QTest::newRow("the spec page goes back where it came from") << "materials+ spec+ spec-" << 5;
    QTest::newRow("first run page") << "viewport first+ first-" << 1;
    // Unlike the other pages, Home acts on its off call even when it is not in front: media, 4,
    // gives way to the viewport.
    QTest::newRow("Home off is the viewport") << "media+ home-" << 1;
  }

  void ShowAndLeave() {
    QFETCH(QString, steps);
    QFETCH(int, current);
    MainWindow w;
    auto switches = Switches(w);
    for (const QString& step : steps.split(QLatin1Char(' '))) {
      // "media-" gives off and the name "media", "media+" gives on and the same name, and
      // "viewport" gives on and is kept whole, since only a sign may be cut off the end.
      const bool on = !step.endsWith(QLatin1Char('-'));
      const QString name = step.endsWith(QLatin1Char('+')) || !on ? step.chopped(1) : step;
      // Checked before the call, because a lookup with [] would add an empty function under an
      // unknown name, and calling that throws.
      QVERIFY2(switches.count(name), qPrintable(name));
      switches[name](on);
    }
    QCOMPARE(w.centreStack->currentIndex(), current);
  }

  // Leaving Home brings the rows and strips around the view with it: the view is laid
  // out once for all of them, each resize remaking its buffers, also the one it is given
  // as it is shown again (the room Home left it).
  void LeavingHomeResizesTheViewOnce() {
    MainWindow w;
    w.resize(1600, 1000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // One trip to the view and back to Home comes first, so that what happens only at the first
    // showing is not counted below.
    w.pages().ShowStartPage(false);
    // Layout requests wait as posted events. Sending them after each switch finishes that switch
    // before the next one starts.
    QCoreApplication::sendPostedEvents();
    w.pages().ShowStartPage(true);
    QCoreApplication::sendPostedEvents();
    ViewResizes resizes(w.viewport);
    const QSize before = w.viewport->size();
    w.pages().ShowStartPage(false);
    QCoreApplication::sendPostedEvents();
    QVERIFY(w.viewport->isVisible());
    // No resize at all is accepted too, as the view may already have the size it needs.
    QVERIFY2(resizes.count <= 1, qPrintable(QString::number(resizes.count)));
    // What it comes to is what the passes one by one came to.
    QCOMPARE(w.viewport->geometry(), w.viewport->parentWidget()->rect() & w.viewport->geometry());
    // If a resize was counted, the size must have changed: a resize event that ends at the old
    // size would remake the buffers for nothing.
    QVERIFY(w.viewport->size() != before || resizes.count == 0);
  }

  // A workspace moves docks, then the rows and strips and the page that follow it: the
  // view is laid out once, at the size that all of it leaves.
  void SwitchingWorkspaceResizesTheViewOnce_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("to a study") << "Model" << "Strength";
    QTest::newRow("to the assistant") << "Model" << "Assist";
    QTest::newRow("back from the assistant") << "Assist" << "Model";
  }

  void SwitchingWorkspaceResizesTheViewOnce() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    MainWindow w;
    w.resize(1600, 1000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Home is left first, so that the switch measured below starts from a workspace and does not
    // include the move away from Home.
    w.pages().ShowStartPage(false);
    w.workspacesSide().workspaces->SwitchTo(from);
    // The sizes a recipe asks for again on the next turn have come.
    QCoreApplication::processEvents();
    ViewResizes resizes(w.viewport);
    w.workspacesSide().workspaces->SwitchTo(to);
    QCoreApplication::processEvents();
    QCOMPARE(w.workspacesSide().CurrentWorkspace(), to);
    QVERIFY2(resizes.count <= 1, qPrintable(QString::number(resizes.count)));
    // A view left hidden has no settled size to compare, so for such a row the resize count is the
    // whole check.
    if (!w.viewport->isVisible()) return;
    // The one pass comes to the size the window's layout settles on.
    const QSize once = w.viewport->size();
    // Invalidating drops the layout's remembered geometry. Without it, activate() could find
    // nothing to do and the comparison below would prove nothing.
    w.centralWidget()->layout()->invalidate();
    w.centralWidget()->layout()->activate();
    QCOMPARE(w.viewport->size(), once);
  }

  void BackButtonLeavesThePage() {
    MainWindow w;
    w.pages().ShowViewportPage();
    w.pages().ShowCadBuildPage(true);
    QVERIFY(w.pages().CadBuildPageShowing());
    // The button is clicked as a person would, so this also checks that Back is connected to
    // leaving the page, which the calls in ShowAndLeave do not touch.
    ButtonWithId(w.centreStack->widget(19), QStringLiteral("cad-build.back-to-the-viewport"))->click();
    QVERIFY(!w.pages().CadBuildPageShowing());
    QCOMPARE(w.centreStack->currentIndex(), 1);
  }

  // A record page keeps its place from the start and is filled when first reached: by
  // coming to the front, where what it holds shows with it, or through its sheet.
  void RecordPagesAreFilledWhenReached() {
    MainWindow w;
    const int sweep = w.pages().sweepPage.index;
    const int measure = w.pages().measurePage.index;
    // Asks the stack for the state by index. Reaching for the sheet instead would fill the page
    // and spoil the check.
    QVERIFY(!w.centreStack->Filled(sweep));
    QVERIFY(!w.centreStack->Filled(measure));
    w.resize(1600, 1000);
    w.show();
    w.pages().ShowViewportPage();
    w.pages().ShowSweepSheet(true);
    QVERIFY(w.centreStack->Filled(sweep));
    QPushButton* back = ButtonWithId(w.centreStack->Page(sweep), QStringLiteral("sweep.back-to-the-viewport"));
    QVERIFY(back);
    QVERIFY(back->isVisible());
    // A child that no layout has placed sits at top 0, so a greater value shows that the page was
    // laid out as it was filled.
    QVERIFY(back->geometry().top() > 0);
    QCOMPARE(w.openers().sweepSheet.Made()->parentWidget(), w.centreStack->Page(sweep));
    QVERIFY(w.openers().sweepSheet.Made()->isVisible());
    QVERIFY(!w.centreStack->Filled(measure));
    // Reading the sheet is what fills its page: measure is unfilled on the line before and filled
    // on the line after, without ever coming to the front.
    QVERIFY(w.openers().measureSheet);
    QVERIFY(w.centreStack->Filled(measure));
    QVERIFY(!w.openers().measureSheet->isVisible());
    // The rest are filled once the window has drawn.
    QTRY_VERIFY(w.centreStack->Filled(0) && w.centreStack->Filled(w.pages().cadCamPage.index));
  }

  void HubToggleLeftQuietly() {
    MainWindow w;
    QPushButton toggle;
    toggle.setCheckable(true);
    toggle.setChecked(true);
    // The window is lent a button that belongs to this test, so its state and signals can be
    // watched directly.
    w.slmHub().slmToggle = &toggle;
    QSignalSpy toggled(&toggle, &QPushButton::toggled);
    // Leaving another page that is not in front leaves the hub toggle alone...
    w.pages().ShowMediaSheet(false);
    QVERIFY(toggle.isChecked());
    // ...but the import sheet unchecks it on either call, without its signal.
    w.pages().ShowImportSheet(false);
    QVERIFY(!toggle.isChecked());
    // The import sheet was not in front, so telling it to leave changed the toggle but not the
    // page, which is still Home.
    QCOMPARE(w.centreStack->currentIndex(), 0);
    w.slmHub().ShowSlmHub(true);
    QVERIFY(toggle.isChecked());
    QVERIFY(w.slmHub().SlmHubShowing());
    // The toggle was unchecked and checked again by the window, two changes without one signal. A
    // signal would make whatever listens to the button act as if a person had pressed it.
    QCOMPARE(toggled.count(), 0);
    // The button is declared after the window and so is destroyed before it; the window must not
    // hold its address while it is torn down.
    w.slmHub().slmToggle = nullptr;
  }

  // Home, the viewport and the first run page are said in words, while section and media are said
  // by their index, 2 and 4. The last column is true for the first run page as well as for Home.
  void WhatTheCentreSays_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("home");
    QTest::newRow("start") << "home+" << "the start page" << true;
    QTest::newRow("viewport") << "viewport" << "the viewport" << false;
    QTest::newRow("section") << "section+" << "page 2 of the middle stack" << false;
    QTest::newRow("first run") << "first+" << "the first run page" << true;
    QTest::newRow("media") << "media+" << "page 4 of the middle stack" << false;
  }

  void WhatTheCentreSays() {
    QFETCH(QString, step);
    QFETCH(QString, said);
    QFETCH(bool, home);
    MainWindow w;
    // A new window is already on Home, so starting from the viewport makes the "start" row depend
    // on its step.
    w.pages().ShowViewportPage();
    auto switches = Switches(w);
    switches[step.endsWith(QLatin1Char('+')) ? step.chopped(1) : step](true);
    QCOMPARE(w.pages().CentreSaid(), said);
    QCOMPARE(w.pages().OnHomePage(), home);
    QCOMPARE(w.pages().OnAMediaPage(), step == QLatin1String("media+"));
  }

  void DoorsWaitForDetails() {
    MainWindow w;
    // Indices 5 and 6 are the materials and relations pages, which have no doors and so no button
    // to open them.
    for (int index : {5, 6}) QVERIFY(!ButtonWithId(w.centreStack->widget(index), QStringLiteral("record.details")));
    QWidget* page = w.centreStack->widget(9);
    QPushButton* details = ButtonWithId(page, QStringLiteral("record.details"));
    QVERIFY(details);
    QCOMPARE(details->toolTip(), QStringLiteral("Show the results details."));
    QVERIFY(!details->isChecked());
    RecordDoors* doors = page->findChild<RecordDoors*>();
    QVERIFY(doors);
    // This asks whether the doors would show if the page did. The window is never shown here, so
    // isVisible() would be false before and after the click.
    QVERIFY(!doors->isVisibleTo(page));
    details->click();
    QVERIFY(doors->isVisibleTo(page));
    details->click();
    QVERIFY(!doors->isVisibleTo(page));
  }

  void OpenedInTheStandIn() {
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("x.cadbuild.json"));
    QFile file(record);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{}");
    // Closing flushes the text to disk before the path is handed on to be opened.
    file.close();
    MainWindow w;
    RecordDoors* doors = w.centreStack->widget(19)->findChild<RecordDoors*>();
    doors->For(record);
    QSignalSpy opened(doors, &RecordDoors::Opened);
    doors->editorButton->click();
    // wait() sees only signals sent after it starts, so the test needs the answer to come through
    // the event loop and not from inside click(). The limit is 120 seconds.
    QVERIFY(opened.wait(120000));
    QCOMPARE(opened.first().first().toString(), QStringLiteral("stand-in"));
    QCOMPARE(w.lastMessage, QStringLiteral("Opened in stand-in"));
    QVERIFY(!w.voice().lastWarning);
  }

  void SourceDoorShowsTheFile() {
    QTemporaryDir folder;
    const QString record = folder.filePath(QStringLiteral("y.cadcam.json"));
    QFile file(record);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"kind\": \"cam\"}\n");
    file.close();
    MainWindow w;
    // The sheet is put in front first so that Back on the source page has it to return to, which
    // the last line checks.
    w.pages().ShowCadCamSheet(true);
    RecordDoors* doors = w.centreStack->widget(14)->findChild<RecordDoors*>();
    doors->For(record);
    doors->sourceButton->click();
    QVERIFY(w.pages().SourcePageShowing());
    // The text must match to the character, with the newline at its end.
    QCOMPARE(w.pages().sourceView->Text(), QStringLiteral("{\"kind\": \"cam\"}\n"));
    QCOMPARE(w.lastMessage, QStringLiteral("Opening y.cadcam.json as text"));
    // The source page is made on demand, so its index is read from its field after it is shown and
    // is not written here as a number.
    ButtonWithId(w.centreStack->widget(w.pages().sourcePage.index), QStringLiteral("source.back"))->click();
    QVERIFY(w.pages().CadCamSheetShowing());
  }

  void RefusalGreysEveryEditorDoor() {
    MainWindow w;
    // Two entries from the window's list of doors. Only the first is pressed; the other shows what
    // the refusal does to the rest.
    RecordDoors* first = w.doors[0];
    RecordDoors* other = w.doors[5];
    first->For(QStringLiteral("/nowhere/a.cadcam.json"));
    other->For(QStringLiteral("/nowhere/b.cadcam.json"));
    QSignalSpy refused(first, &RecordDoors::Refused);
    first->editorButton->click();
    QVERIFY(refused.wait(120000));
    const QString sentence = refused.first().first().toString();
    QVERIFY(!sentence.isEmpty());
    // The sentence refused on one page is now the reason given on another that was never pressed.
    // Its editor button goes grey, while its source button stays usable, as reading the file as
    // text does not need the editor.
    QCOMPARE(other->EditorWhy(), sentence);
    QVERIFY(!other->editorButton->isEnabled());
    QVERIFY(other->sourceButton->isEnabled());
    QCOMPARE(w.lastMessage, sentence);
    QVERIFY(w.voice().lastWarning);
  }

  void OnDemandPages_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("backName");
    QTest::addColumn<QString>("backId");
    QTest::addColumn<QString>("pageId");
    QTest::newRow("verify") << "verify" << "VerifyBackButton" << "verify.back-to-the-viewport" << "verify-page";
    // The source page's back id is just "source.back", without the words about the viewport that
    // the other two have.
    QTest::newRow("source") << "source" << "SourceBackButton" << "source.back" << "source-page";
    QTest::newRow("review") << "review" << "ReviewBackButton" << "review.back-to-the-viewport" << "review-page";
  }

  void OnDemandPages() {
    QFETCH(QString, which);
    QFETCH(QString, backName);
    QFETCH(QString, backId);
    QFETCH(QString, pageId);
    MainWindow w;
    std::function<void(bool)> show;
    std::function<bool()> showing;
    if (which == QLatin1String("verify")) {
      show = [&w](bool on) { w.pages().ShowVerifyPage(on); };
      showing = [&w] { return w.pages().VerifyPageShowing(); };
    } else if (which == QLatin1String("source")) {
      show = [&w](bool on) { w.pages().ShowSourcePage(on); };
      showing = [&w] { return w.pages().SourcePageShowing(); };
    } else {
      show = [&w](bool on) { w.pages().ShowReviewPage(on); };
      showing = [&w] { return w.pages().ReviewPageShowing(); };
    }
    // On demand pages come after the 27 of the column, the render and mesh pages and the
    // macros page.
    show(false);
    // Telling a page that was never made to leave must not make it, so the count is still 30.
    QCOMPARE(w.centreStack->count(), 30);
    QVERIFY(!showing());
    // Measure, at 10, is put in front as the page that Back must return to.
    w.pages().ShowMeasureSheet(true);
    show(true);
    QCOMPARE(w.centreStack->count(), 31);
    // A page made on demand is added at the end, at 30, so the indices of the pages before it
    // hold.
    QCOMPARE(w.centreStack->currentIndex(), 30);
    QVERIFY(showing());
    QCOMPARE(HandIdOf(SheetOf(w.centreStack, 30)), pageId);
    QPushButton* back = ButtonWithId(w.centreStack->widget(30), backId);
    QVERIFY(back);
    QCOMPARE(back->objectName(), backName);
    back->click();
    QCOMPARE(w.centreStack->currentIndex(), 10);
    show(true);
    // The page made the first time is used again: a second one would make the count 32.
    QCOMPARE(w.centreStack->count(), 31);
  }

  void SlmPanelPinnedOut() {
    MainWindow w;
    w.resize(500, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window's own SLM dock.
    QDockWidget* dock = w.slmDock;
    w.slmHub().PinOutSlmPanel();
    QVERIFY(dock->isFloating());
    QCOMPARE(dock->size(), QSize(640, 680));
    // 320 is half the dock's width of 640, which centres it across the window. At a width of 500
    // that gives 250 - 320 = -70, held at 0 so the dock does not start left of the window; at 1000
    // it would give 180.
    QCOMPARE(dock->pos(), w.mapToGlobal(QPoint(std::max(0, w.width() / 2 - 320), 110)));
  }

  // A card chosen on the materials sheet goes to the study of the workspace in view, as
  // if chosen on its panel; a card the panel does not offer is refused in its words.
  void MaterialAssignedToTheStudyInView() {
    MainWindow w;
    // The sheet is made when its page first comes to the front, by whatever way, once,
    // into the page's holder.
    QVERIFY(!w.pages().materialsSheet);
    w.centreStack->setCurrentIndex(w.pages().materialsPage.index);
    MaterialsSheet* made = w.pages().materialsSheet;
    QVERIFY(made);
    QCOMPARE(made->parentWidget(), SheetOf(w.centreStack, w.pages().materialsPage.index));
    w.pages().ShowViewportPage();
    w.study().studyPanel->AskTheMaterialLibrary();
    w.study().thermalPanel->AskTheMaterialLibrary();
    // Both panels answer later, so the wait comes before any card is assigned. Either may take
    // part of the 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(w.study().studyPanel->LibraryAnswered() && w.study().thermalPanel->LibraryAnswered(), 60000);

    w.pages().ShowMaterialsSheet(true);
    // Showing the page again must bring back the same sheet, not a second one.
    QCOMPARE(w.pages().materialsSheet, made);
    // The signal is sent by hand in place of a choice on the sheet. It carries the card's name,
    // "Steel-S235", while the messages and the choice box show "Steel S235".
    emit w.pages().materialsSheet->AssignWanted(QStringLiteral("Steel-S235"));
    QCOMPARE(w.lastMessage, QStringLiteral("Steel S235 assigned to the stress study"));
    QVERIFY(!w.voice().lastWarning);
    // A card that was taken closes the sheet; a refused one, further down, leaves it in front so
    // that another can be chosen.
    QVERIFY(!w.pages().MaterialsSheetShowing());
    QCOMPARE(w.study().studyPanel->MaterialChosenName(), QStringLiteral("Steel-S235"));
    QVERIFY(w.study().studyPanel->MaterialChosen());

    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Thermal"));
    w.pages().ShowMaterialsSheet(true);
    emit w.pages().materialsSheet->AssignWanted(QStringLiteral("Steel-S235"));
    QCOMPARE(w.lastMessage, QStringLiteral("Steel S235 assigned to the thermal study"));
    QCOMPARE(w.study().thermalPanel->findChild<QWidget*>(QStringLiteral("ThermalMaterialChoice"))
                 ->findChild<QComboBox*>()
                 ->currentText(),
             QStringLiteral("Steel S235"));
    // The card accepted just before took the sheet away, so it is brought back before the refusal
    // is tried.
    w.pages().ShowMaterialsSheet(true);
    emit w.pages().materialsSheet->AssignWanted(QStringLiteral("Unobtainium"));
    QVERIFY2(w.lastMessage.startsWith(QStringLiteral("ThermalMaterialChoice has no choice starting \"Unobtainium\"")),
             qPrintable(w.lastMessage));
    QVERIFY(w.voice().lastWarning);
    QVERIFY(w.pages().MaterialsSheetShowing());

    // With no study panel in the window the card has nowhere to go.
    delete w.study().thermalPanel;
    // Set to null by hand, as a plain pointer would still hold the address of the deleted panel
    // when the next card is sent.
    w.study().thermalPanel = nullptr;
    delete w.study().studyPanel;
    w.study().studyPanel = nullptr;
    emit w.pages().materialsSheet->AssignWanted(QStringLiteral("Steel-S235"));
    QCOMPARE(w.lastMessage, QStringLiteral("No study panel takes it."));
    QVERIFY(w.pages().MaterialsSheetShowing());
  }

  void GroundPointInTheCursorSlot() {
    MainWindow w;
    // Sent by hand in place of a mouse move. X and Y are written with two decimals, 12.5 as 12.50,
    // and Z is left out.
    emit w.viewport->GroundPointMoved(true, Vec3{12.5f, -3.0f, 0.0f});
    QCOMPARE(w.voice().cursorSlot->text(), QStringLiteral("Cursor  X 12.50 mm  Y -3.00 mm"));
    // With false there is no ground point, so the zeros sent along are not shown and dashes stand
    // in their place.
    emit w.viewport->GroundPointMoved(false, Vec3{});
    QCOMPARE(w.voice().cursorSlot->text(), QStringLiteral("Cursor  X -  Y -"));
  }

  void DocumentSheetKeepsItsFolder() {
    QTemporaryDir a;
    QTemporaryDir b;
    MainWindow w;
    w.projectRoot = a.path();
    w.pages().ShowDocumentSheet();
    // A QPointer turns null if its sheet is destroyed, so the comparison below also catches a
    // sheet that was deleted and made again.
    QPointer<DocumentSheet> first = w.pages().documentSheet;
    w.projectRoot = b.path();
    w.pages().ShowDocumentSheet();
    QCOMPARE(w.pages().documentSheet, first);
    // The folder is taken when the sheet is first shown: the project root is b by now, and the
    // sheet still names a.
    QCOMPARE(w.pages().documentSheet->WhereItWouldRun(), a.path());
    // The main window is never shown in this test, and a child of a hidden window is not visible,
    // so the sheet must be a window of its own.
    QVERIFY(w.pages().documentSheet->isVisible());
  }
};

KESK_GL_TEST(MainWindowPagesTest)
#include "MainWindowPagesTest.moc"

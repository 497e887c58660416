#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "../records/RecordTestKit.h"

#include "assist/SlmState.h"
#include "commands/Feedback.h"
#include "common/Preferences.h"
#include "project/ContentBrowser.h"
#include "records/DrawingSheetRecord.h"
#include "sheets/DrawingSheetPage.h"
#include "projectfiles/SketchFile.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "forms/SpecActions.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/DocumentTabs.h"
#include "project/History.h"
#include "project/OutlinerPanel.h"
#include "studies/StudyPanel.h"
#include "engine/EngineSession.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

void WriteItemsFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

void WriteItemsMesh(const QString& path) {
  WriteItemsFile(path,
                 "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\n"
                 "endloop\nendfacet\nendsolid t\n");
}

using DocumentsTestKit::ReopenedDrawingIn;
using DocumentsTestKit::ReopenedScanIn;

// Why the drawing's sheet does not stand fitted in the page's view, empty when it does:
// from the top of the page the zoom row above the sheet and the sheet's foot are in
// sight, and the room below the sheet is no more than the spacing the page's column
// leaves.
QString ItemsSheetFitFault(MainWindow& w) {
  DrawingSheetPage* page = w.openers().drawingSheet.Made();
  SheetPlanView* view = page ? page->DrawingView() : nullptr;
  if (!view || !view->isVisible()) return QStringLiteral("no sheet in sight");
  // The sheet stands in a box of its own; the page's scroll is the one round that box.
  QWidget* box = page->findChild<QWidget*>(QStringLiteral("DrawingSheetPreview"));
  if (!box || !box->isAncestorOf(view)) return QStringLiteral("no box round the sheet");
  QScrollArea* scroll = nullptr;
  for (QWidget* up = box->parentWidget(); up && !scroll; up = up->parentWidget())
    scroll = qobject_cast<QScrollArea*>(up);
  QPushButton* fit = nullptr;
  for (QPushButton* button : page->findChildren<QPushButton*>())
    if (KeskTest::HandIdOf(button) == QLatin1String("drawing.fit-page")) fit = button;
  if (!scroll || !fit) return QStringLiteral("no page view or no zoom row");
  if (scroll->verticalScrollBar()->value() != 0) return QStringLiteral("the page scrolled");
  // Fitted, the sheet is the whole box.
  if (view->height() != box->height()) return QStringLiteral("the sheet %1 high in a box %2 high").arg(view->height()).arg(box->height());
  const int shown = scroll->viewport()->height();
  const int foot = box->mapTo(scroll->viewport(), QPoint(0, box->height())).y();
  const int spacing = box->parentWidget()->layout() ? box->parentWidget()->layout()->spacing() : 0;
  if (fit->mapTo(scroll->viewport(), QPoint(0, 0)).y() < 0 || foot > shown || shown - foot > std::max(spacing, 0) + 2)
    return QStringLiteral("the sheet %1 high, ending at %2 in a view %3 high")
        .arg(view->height())
        .arg(foot)
        .arg(shown);
  return QString();
}

// The open tabs by kind and title, in a steady order.
QStringList ReopenedKinds(const MainWindow& w) {
  QStringList kinds;
  for (const OpenDocument& document : w.docs().documents) kinds << document.kind + " " + document.title;
  kinds.sort();
  return kinds;
}

ProjectItem ItemsItem(const QString& name, const QString& kind, const QString& path) {
  ProjectItem item;
  item.name = name;
  item.kind = kind;
  item.path = path;
  return item;
}

QString WriteItemsProject(const QString& folder, const QList<ProjectItem>& items, const QString& open) {
  Project project;
  project.items = items;
  project.open = open;
  const QString file = QDir(folder).filePath("items.keskproj.json");
  QString why;
  if (!project.Write(file, QStringLiteral("test"), why)) qFatal("cannot write project: %s", qPrintable(why));
  return file;
}

Project ReadItemsProject(const QString& file) {
  Project project;
  QString why;
  if (!project.Read(file, why)) qFatal("cannot read project: %s", qPrintable(why));
  return project;
}

// Watches a file for being opened, from its making to its reading: true once anything
// opened it.
class ItemsOpenWatch {
 public:
  explicit ItemsOpenWatch(const QString& file) : watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    ready = watch >= 0 && ::inotify_add_watch(watch, QFile::encodeName(file).constData(), IN_OPEN) >= 0;
  }
  ~ItemsOpenWatch() {
    if (watch >= 0) ::close(watch);
  }
  bool Opened() const {
    char events[4096];
    return ::read(watch, events, sizeof events) > 0;
  }
  bool ready = false;

 private:
  int watch = -1;
};

QStringList ItemsSaid(MainWindow& window) {
  QStringList said;
  for (const Feedback::Entry& entry : Feedback::For(&window)->entries) said << entry.text + " | " + entry.detail;
  return said;
}

// A new window, as after quitting, shown with nobody at it and the project opened in it.
bool OpenedAgain(MainWindow& again, const QString& file, QString& why) {
  again.nobodyHere = true;
  again.show();
  if (!QTest::qWaitForWindowExposed(&again)) {
    why = QStringLiteral("the window was not shown");
    return false;
  }
  return again.projectLife().OpenProjectFile(file, why);
}

}  // namespace

class MainWindowProjectLifeItemsTest : public QObject {
  Q_OBJECT

 private slots:
  void openingAProjectGivesEveryOtherPartOnDiskATab() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("plates");
    for (const char* name : {"a.stl", "b.stl", "m.stl", "c.stl"}) WriteItemsMesh(QDir(folder).filePath(name));
    const QString file = WriteItemsProject(folder,
                                           {ItemsItem("a", "part", "a.stl"), ItemsItem("gone", "part", "gone.stl"),
                                            ItemsItem("m", "mesh", "m.stl"), ItemsItem("b", "part", "b.stl"),
                                            ItemsItem("c", "part", "c.stl")},
                                           "part:b");
    MainWindow window;
    QString why;
    QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
    // The other part items in the project's order, then the one that was open.
    QCOMPARE(DocumentsTestKit::DocumentNames(window), QStringList({"a", "c", "b"}));
    QCOMPARE(window.project().shownItemKey, QStringLiteral("part:b"));
    QVERIFY(!window.projectLife().openingProjectItems);
    QVERIFY(!window.projectLife().showingItem);
    // Tabs of items are not new items of the project.
    QCOMPARE(window.project().workingSet.items.size(), 5);
    QVERIFY(!window.project().unsaved);
  }

  // A study result opened on a tab of its own is listed with the project, and a save
  // brings its tab back with the project's other tabs; reading a record is no edit, so
  // nothing is marked and nothing can be undone. A result of another folder is not kept,
  // since it would not come back with the project, and Messages says so once. A tab the
  // person closed stays closed when the project opens again, until it is opened again.
  void aResultOpenedOnItsTabComesBackWithTheProject_data() {
    QTest::addColumn<bool>("closeTheOpenOne");  // the heat result, opened last; else the stress one
    QTest::newRow("the tab the project names as open") << true;
    QTest::newRow("another tab") << false;
  }
  void aResultOpenedOnItsTabComesBackWithTheProject() {
    QFETCH(bool, closeTheOpenOne);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString file = QDir(folder.path()).filePath("bench.keskproj.json");
    const QString stress = folder.filePath("bracket.cadstress.json");
    const QString heat = folder.filePath("plate.cadthermal.json");
    const QString outside = elsewhere.filePath("bracket.cadstress.json");
    for (const QString& copy : {stress, outside})
      QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/bracket.cadstress.json"), copy));
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/plate.cadthermal.json"), heat));
    const auto unmarked = [](MainWindow& w) {
      QStringList marked;
      if (w.isWindowModified()) marked << "the window's title";
      for (int tab = 1; tab < w.docs().documentTabs->Count(); ++tab)
        if (w.docs().documentTabs->Unsaved(tab)) marked << w.docs().documentTabs->Title(tab);
      if (w.project().unsaved) marked << "the project";
      return marked.join(", ");
    };
    QStringList saved;
    {
      MainWindow w;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
      w.openers().OpenStudyRecordFile(outside);
      QCOMPARE(w.project().workingSet.items.size(), 0);
      const QString notKept = QStringLiteral(
          "bracket stress is not in this project's folder: it is not kept with the project, and its tab will not "
          "come back when the project opens again.");
      // Said as it opens, not again each time its tab comes to the front.
      QString why;
      QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
      QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
      QVERIFY2(ItemsSaid(w).filter(notKept).size() == 1, qPrintable(ItemsSaid(w).join('\n')));
      QString closing;
      QVERIFY2(w.docs().CloseDocument(w.docs().CurrentDocument(), closing, true), qPrintable(closing));
      const qsizetype acts = w.history->acts.size();
      w.openers().OpenStudyRecordFile(stress);
      w.openers().OpenThermalRecordFile(heat);
      QStringList kept;
      for (const ProjectItem& item : std::as_const(w.project().workingSet.items))
        kept << item.key() + " " + QFileInfo(w.project().workingSet.Resolve(item.path)).filePath();
      QCOMPARE(kept, (QStringList{"cadstress:bracket stress " + stress, "cadthermal:plate heat " + heat}));
      QCOMPARE(unmarked(w), QString());
      QCOMPARE(w.history->acts.size(), acts);
      QCOMPARE(ItemsSaid(w).filter("is not in this project's folder").size(), 1);
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      // The person closes a result's tab: no edit either.
      int closedTab = 0;
      for (int tab = 1; tab < w.docs().documentTabs->Count(); ++tab)
        if (w.docs().documents.at(tab - 1).path == (closeTheOpenOne ? heat : stress)) closedTab = tab;
      QVERIFY(closedTab > 0);
      QVERIFY2(w.docs().CloseAsAsked(closedTab, why), qPrintable(why));
      QCOMPARE(unmarked(w), QString());
      saved = ReopenedKinds(w);
      QCOMPARE(saved, QStringList{closeTheOpenOne ? "study bracket stress" : "study plate heat"});
    }
    MainWindow again;
    QVERIFY(DocumentsTestKit::ShowOnProject(again, folder.path()));
    QString why;
    QTRY_COMPARE_WITH_TIMEOUT(ReopenedKinds(again).join(" | "), saved.join(" | "), 60000);
    // Put back as the project keeps them, which changes nothing in it.
    QCOMPARE(again.project().workingSet.items.size(), 2);
    QCOMPARE(unmarked(again), QString());
    // Opened again by the person, the result's tab comes back with the project again.
    if (closeTheOpenOne)
      again.openers().OpenThermalRecordFile(heat);
    else
      again.openers().OpenStudyRecordFile(stress);
    QVERIFY(!again.project().TabClosed(closeTheOpenOne ? heat : stress));
    QCOMPARE(ReopenedKinds(again), (QStringList{"study bracket stress", "study plate heat"}));
  }

  // A drawing's tab the person closed is not put up again when the project opens; the
  // drawing stays one of the project's items.
  void aDrawingsTabThePersonClosedStaysClosed() {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.keskproj.json");
    {
      MainWindow w;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
      ReopenedDrawingIn(w, folder.path());
      if (QTest::currentTestFailed()) return;
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      QCOMPARE(ReopenedKinds(w), QStringList{"drawing plate-sheet"});
      QString why;
      QVERIFY2(w.docs().CloseAsAsked(1, why), qPrintable(why));
      QVERIFY(!w.project().unsaved);
    }
    MainWindow again;
    QString why;
    QVERIFY2(OpenedAgain(again, file, why), qPrintable(why));
    QCOMPARE(again.project().workingSet.items.size(), 1);
    QCOMPARE(ReopenedKinds(again), QStringList());
    QVERIFY(!again.project().unsaved);
  }

  // A project names the files of its folder: an item that leads out of it, by "..", by
  // an absolute path elsewhere or through a link, is refused and its file never opened.
  void anItemThatLeadsOutOfTheFolderIsNeverOpened() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("plates");
    const QString outside = dir.filePath("outside.stl");
    WriteItemsMesh(outside);
    WriteItemsMesh(QDir(folder).filePath("inner.stl"));
    QVERIFY(QFile::link(outside, QDir(folder).filePath("link.stl")));
    const QJsonArray items{QJsonObject{{"name", "up"}, {"kind", "mesh"}, {"path", "../outside.stl"}},
                           QJsonObject{{"name", "far"}, {"kind", "part"}, {"path", outside}},
                           QJsonObject{{"name", "linked"}, {"kind", "part"}, {"path", "link.stl"}},
                           QJsonObject{{"name", "inner"}, {"kind", "part"}, {"path", "inner.stl"},
                                       {"record", "../outside.stl"}}};
    const QString file = QDir(folder).filePath("plates.keskproj.json");
    WriteItemsFile(file, QJsonDocument(QJsonObject{{"keskProject", 1}, {"name", "plates"}, {"open", "mesh:up"},
                                                   {"items", items}})
                             .toJson());
    ItemsOpenWatch watch(outside);
    QVERIFY(watch.ready);

    MainWindow window;
    QString why;
    QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QVERIFY(!watch.Opened());
    QVERIFY(window.project().shownItemKey.isEmpty());
    QCOMPARE(DocumentsTestKit::DocumentNames(window), QStringList({"inner"}));
    const QString leads = QStringLiteral("%1 leads out of the folder that holds it, so it was not opened");
    QStringList rows;
    for (int i = 0; i < window.details->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = window.details->topLevelItem(i);
      if (row->toolTip(1).contains(QLatin1String("leads out"))) rows << row->text(0) + ": " + row->toolTip(1);
    }
    QCOMPARE(rows, QStringList({"missing: " + leads.arg("../outside.stl"), "missing: " + leads.arg(outside),
                                "missing: " + leads.arg("link.stl"), "Not shown: " + leads.arg("../outside.stl")}));
    const QStringList said = ItemsSaid(window);
    QVERIFY2(said.filter(leads.arg(outside)).size() == 1, qPrintable(said.join('\n')));
    QVERIFY2(said.filter(leads.arg("link.stl")).size() == 1, qPrintable(said.join('\n')));
  }

  void aPartWithARecordShowsItsLastRevision() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("bracket");
    WriteItemsMesh(QDir(folder).filePath("bracket.stl"));
    WriteItemsFile(QDir(folder).filePath("bracket.cadbuild.json"), R"({"name": "bracket", "measured": {}})");
    ProjectItem item = ItemsItem("bracket", "part", "bracket.stl");
    item.record = "bracket.cadbuild.json";
    PartRevision first;
    first.revision = 1;
    first.what = "first cut";
    PartRevision second;
    second.revision = 2;
    second.what = "holes added";
    item.revisions = {first, second};
    const QString file = WriteItemsProject(folder, {item}, "part:bracket");
    MainWindow window;
    window.project().workingSet = ReadItemsProject(file);
    QString why;
    QVERIFY2(window.projectLife().ShowItem(window.project().workingSet.items.first(), why), qPrintable(why));
    QTreeWidget* properties = window.details;
    QVERIFY(properties);
    QTreeWidgetItem* revision = nullptr;
    for (int i = 0; i < properties->topLevelItemCount(); ++i)
      if (properties->topLevelItem(i)->text(0) == QLatin1String("revision")) revision = properties->topLevelItem(i);
    QVERIFY(revision);
    QCOMPARE(revision->text(1), QStringLiteral("2 of 2"));
    QCOMPARE(revision->toolTip(1), QStringLiteral("holes added"));
    QCOMPARE(DocumentsTestKit::DocumentNames(window), QStringList({"bracket"}));
  }

  // A sketch item opens as the sketch on screen; one that does not read is refused.
  void aSketchItemOpensAsTheSketch() {
    QTemporaryDir dir;
    SketchDoc doc;
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    WriteItemsFile(dir.filePath("Plate.sketch.json"), QJsonDocument(SketchToJson(doc, "Plate", SketchSolid{})).toJson());
    WriteItemsFile(dir.filePath("Bad.sketch.json"), "[1, 2]");
    MainWindow window;
    QString why;
    QVERIFY2(
        window.projectLife().ShowItem(ItemsItem("Plate", "sketch", dir.filePath("Plate.sketch.json")), why),
        qPrintable(why));
    QVERIFY(window.sketch().SketchOpen());
    QCOMPARE(window.viewport->SketchNow().entities, doc.entities);
    window.sketch().FinishSketch();
    QVERIFY(!window.projectLife().ShowItem(ItemsItem("Bad", "sketch", dir.filePath("Bad.sketch.json")), why));
    QCOMPARE(why, QStringLiteral("Bad.sketch.json did not read as a sketch: no error occurred"));
  }

  void theAssistantIsToldTheItems_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("producedBy");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("recordNote");
    QTest::addColumn<QString>("madeNote");
    QTest::newRow("a record in a folder") << "parts/bracket.cadbuild.json"
                                          << "cad build" << ""
                                          << "record bracket.cadbuild.json"
                                          << "made by cad build";
    QTest::newRow("nothing known") << ""
                                   << "" << ""
                                   << "no record beside it"
                                   << "made by this window";
    QTest::newRow("producer and engine") << ""
                                         << "cad build"
                                         << "kesk 2.1"
                                         << "no record beside it"
                                         << "made by cad build, signed kesk 2.1";
  }

  void theAssistantIsToldTheItems() {
    QFETCH(QString, record);
    QFETCH(QString, producedBy);
    QFETCH(QString, engine);
    QFETCH(QString, recordNote);
    QFETCH(QString, madeNote);
    MainWindow window;
    window.slm = new SlmState(&window);
    ProjectItem item = ItemsItem("bracket", "part", "bracket.stl");
    item.record = record;
    item.producedBy = producedBy;
    item.engine = engine;
    window.project().workingSet.items = {item};
    QSignalSpy changed(window.slm, &SlmState::Changed);
    window.projectLife().NoteWatched();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(window.slm->Watched(), QList<SlmWatch>({{"bracket", "part", recordNote, madeNote}}));
  }

  void anEmptyProjectTellsAnEmptyList() {
    MainWindow window;
    window.projectLife().NoteWatched();  // no assistant state: nothing to tell
    window.slm = new SlmState(&window);
    window.projectLife().NoteWatched();
    QVERIFY(window.slm->Watched().isEmpty());
    QVERIFY(window.slm->ProjectOpen());
  }

  void theShownPartGoesToThePartSessionOnce_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("chosen");  // the file handed to the part session, or empty
    QTest::newRow("the open part's spec") << "part:a"
                                          << "a.json";
    QTest::newRow("the first part when a mesh was open") << "mesh:m"
                                                         << "b.json";
    QTest::newRow("a part with neither spec nor solid on disk") << "part:c"
                                                                << "";
  }

  void theShownPartGoesToThePartSessionOnce() {
    QFETCH(QString, open);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    const QString folder = dir.filePath("specs");
    // Not JSON objects: the part session refuses them at once, naming the file.
    WriteItemsFile(QDir(folder).filePath("a.json"), "[]");
    WriteItemsFile(QDir(folder).filePath("b.json"), "[]");
    ProjectItem a = ItemsItem("a", "part", "a.stl");
    a.spec = "a.json";
    ProjectItem b = ItemsItem("b", "part", "b.stl");
    b.spec = "b.json";
    ProjectItem c = ItemsItem("c", "part", "c.stl");
    c.spec = "c.json";
    c.solid = "c.step";
    const QList<ProjectItem> items = open == QLatin1String("part:c")
                                         ? QList<ProjectItem>{c, a}
                                         : QList<ProjectItem>{ItemsItem("m", "mesh", "m.stl"), b, a};
    const QString file = WriteItemsProject(folder, items, open);
    MainWindow window;
    window.project().workingSet = ReadItemsProject(file);
    window.projectLife().OpenShownPartOnKernel();
    const QStringList said = ItemsSaid(window);
    if (chosen.isEmpty()) {
      QCOMPARE(window.projectLife().kernelOpenedFor, QString());
      QVERIFY2(said.filter(".json").isEmpty(), qPrintable(said.join('\n')));
      return;
    }
    QCOMPARE(window.projectLife().kernelOpenedFor, QDir::cleanPath(file));
    const QString refusal = QStringLiteral("%1 could not be read (byte 0: not one JSON object).").arg(chosen);
    QVERIFY2(said.filter(refusal).size() == 1, qPrintable(said.join('\n')));
    // Once per project: a second call hands nothing more.
    window.projectLife().OpenShownPartOnKernel();
    QCOMPARE(ItemsSaid(window), said);
  }

  void openingAProjectNotesTheFirstRunOver() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("empty");
    QDir().mkpath(folder);
    MainWindow window;
    LayoutStore().remove("FirstRun/projectOpened");
    LayoutStore().sync();
    window.projectLife().LoadProject(folder);
    LayoutStore().sync();
    QVERIFY(LayoutStore().value("FirstRun/projectOpened").toBool());
  }

  void theContentBrowserShowsTheOpenedFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("bench");
    WriteItemsMesh(QDir(folder).filePath("plate.stl"));
    WriteItemsMesh(QDir(folder).filePath("parts/leg.stl"));
    MainWindow window;
    auto* browser = window.findChild<ContentBrowser*>();
    QVERIFY(browser);
    window.projectLife().LoadProject(folder);
    QTRY_COMPARE(browser->projectFolder, folder);
    QStringList paths;
    for (const ContentBrowser::File& row : std::as_const(browser->fileRows)) paths << row.path;
    paths.sort();
    QCOMPARE(paths, QStringList({"parts/leg.stl", "plate.stl"}));
  }

  // The Content dock and Properties tell of one project: the files its items name (a
  // sketch with its record, a part not built yet, which the engine's part list does not
  // name) and the project file itself are listed by Kesk, not files nobody lists.
  void theContentDockCountsWhatTheProjectLists() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    for (const char* name : {"Part1.cadspec.json", "Sketch1.sketch.json", "Sketch1.cadsketch.json", "notes.txt"}) {
      QFile file(QDir(folder).filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ProjectItem sketch = ItemsItem("Sketch1", "sketch", "Sketch1.sketch.json");
    sketch.record = "Sketch1.cadsketch.json";
    const QString file =
        WriteItemsProject(folder, {sketch, ItemsItem("Part1", "part", "Part1.cadspec.json")}, QString());
    MainWindow window;
    window.project().workingSet = ReadItemsProject(file);
    auto* browser = window.findChild<ContentBrowser*>();
    QVERIFY(browser);
    EngineReply reply;
    reply.ran = true;
    reply.exitCode = 0;
    reply.json = QJsonDocument(QJsonObject{{"parts", QJsonObject{{"rows", QJsonArray{}}}}});
    browser->ShowProject(folder, reply);
    QCOMPARE(browser->countLine,
             QStringLiteral("files in the project  5        listed by Kesk  4        not listed by Kesk  1"));
  }

  // Opening a part and exporting a drawing start in the project, else in the folder for
  // new projects; only without either in the folder the program was started in.
  void theFileDialogsStartInTheProject_data() {
    QTest::addColumn<QString>("project");   // relative; empty for none open
    QTest::addColumn<QString>("projects");  // the folder for new projects, relative; empty for none
    QTest::addColumn<QString>("start");     // relative; empty for the working folder
    QTest::newRow("a project is open") << "bench" << "Projects" << "bench";
    QTest::newRow("no project, a folder for new ones") << "" << "Projects" << "Projects";
    QTest::newRow("neither") << "" << "" << "";
  }
  void theFileDialogsStartInTheProject() {
    QFETCH(QString, project);
    QFETCH(QString, projects);
    QFETCH(QString, start);
    QTemporaryDir dir;
    Preferences::The()->SetProjectFolder(projects.isEmpty() ? QString() : dir.filePath(projects));
    MainWindow window;
    window.projectRoot = project.isEmpty() ? QString() : dir.filePath(project);
    const QString expected = start.isEmpty() ? QDir::currentPath() : dir.filePath(start);

    QString openedIn;
    window.bar().menuAsk.open = [&openedIn](const QString&, const QString& from, const QString&) {
      openedIn = from;
      return QString();
    };
    window.projectLife().OpenPartDialog();
    QCOMPARE(openedIn, expected);

    DrawingSheetRecord sheet;
    QString why;
    QVERIFY2(ReadDrawingSheetRecord(RecordTestKit::Fixture("bracket.caddrawsheet.json"), sheet, why),
             qPrintable(why));
    window.openers().drawingSheet->Show(sheet, QString());
    QString proposed;
    window.openers().drawingSheet->SetAskPath([&proposed](QWidget*, const QString&, const QString& file, const QString&) {
      proposed = file;
      return QString();
    });
    window.openers().drawingSheet->ExportAs(QStringLiteral("PDF"));
    QCOMPARE(proposed, QDir(expected).filePath(QStringLiteral("bracket-sheet.pdf")));
    Preferences::The()->SetProjectFolder(QString());
  }

  void theKeyboardRowsLeaveOutTheRecentEntries() {
    MainWindow window;
    Preferences::The()->NoteRecent(QDir::home().filePath("a.keskproj.json"));
    window.preferences().FillRecentMenu();
    QVERIFY(window.preferences().recentMenu);
    QVERIFY(!window.preferences().recentMenu->actions().isEmpty());
    QCOMPARE(window.preferences().SetCommandShortcut("file.open-sample", QKeySequence("Ctrl+Alt+F9")), QString());
    const QList<PreferencesFamily::KeyRow> rows = window.preferences().KeyboardRows();
    QStringList ids;
    for (const PreferencesFamily::KeyRow& row : rows) ids << row.id;
    QVERIFY(!ids.isEmpty());
    QCOMPARE(ids.filter(QRegularExpression("^file\\.recent\\.")), QStringList());
    QCOMPARE(ids.removeDuplicates(), 0);
    const qsizetype sample = ids.indexOf("file.open-sample");
    QVERIFY(sample >= 0);
    QCOMPARE(rows.at(sample).label, QStringLiteral("Open Sample"));
    QCOMPARE(rows.at(sample).menuPath, QStringLiteral("File"));
    QCOMPARE(rows.at(sample).shortcut, QKeySequence("Ctrl+Alt+F9"));
  }

  // A part left under a study for its scan or its drawing, which show in the Part
  // workspace, comes back under the study it was left in; the other tab is left as is.
  void aPartTabBringsBackTheWorkspaceItWasLeftIn_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("scan");
    QTest::newRow("strength, its scan") << "Strength" << true;
    QTest::newRow("thermal, its scan") << "Thermal" << true;
    QTest::newRow("strength, its drawing") << "Strength" << false;
  }
  void aPartTabBringsBackTheWorkspaceItWasLeftIn() {
    QFETCH(QString, workspace);
    QFETCH(bool, scan);
    QTemporaryDir folder;
    MainWindow w;
    const auto designAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    DocumentsTestKit::ShowPlateOnProject(w, folder.path());
    if (QTest::currentTestFailed()) return;
    const int part = w.docs().CurrentDocument();
    w.workspacesSide().SetWorkspace(workspace);
    QTRY_COMPARE(w.workspacesSide().CurrentWorkspace(), workspace);
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
    if (scan)
      ReopenedScanIn(w, folder.path());
    else
      ReopenedDrawingIn(w, folder.path());
    if (QTest::currentTestFailed()) return;
    const int other = w.docs().CurrentDocument();
    QVERIFY(other != part);
    // Each time: the scan or the drawing shows in the Part workspace, and the part back
    // under its study.
    for (int round = 0; round < 2; ++round) {
      QVERIFY2(w.docs().SwitchToDocument(part, why), qPrintable(why));
      QCOMPARE(w.workspacesSide().CurrentWorkspace(), workspace);
      QVERIFY(!w.partInHand.spec.isEmpty());
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      QVERIFY2(w.docs().SwitchToDocument(other, why), qPrintable(why));
      QCOMPARE(w.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"));
    }
  }

  // The project opens again in the workspace that was in front when it was saved and the
  // window was left, whatever it holds: its drawing and its scan open in their tabs without
  // taking the front from the study the person left in.
  void theWorkspaceLeftInFrontComesBack_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("scan");
    QTest::newRow("thermal, a drawing") << "Thermal" << false;
    QTest::newRow("strength, a drawing and a scan") << "Strength" << true;
    QTest::newRow("media, a drawing") << "Media" << false;
  }
  void theWorkspaceLeftInFrontComesBack() {
    QFETCH(QString, workspace);
    QFETCH(bool, scan);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.keskproj.json");
    QStringList saved;
    {
      MainWindow w;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
      if (scan) ReopenedScanIn(w, folder.path());
      ReopenedDrawingIn(w, folder.path());
      if (QTest::currentTestFailed()) return;
      // The workspace is the window's, kept for the next: the tests after this one start
      // in the design workspace again, whatever happens here.
      auto designAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
      w.workspacesSide().SetWorkspace(workspace);
      QCOMPARE(w.workspacesSide().CurrentWorkspace(), workspace);
      saved = ReopenedKinds(w);
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      designAgain.dismiss();
    }
    // A new window, as after quitting: it starts where the last one was left, and opening
    // the project from Recent Projects keeps it there.
    MainWindow again;
    const auto designAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    again.nobodyHere = true;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.workspacesSide().CurrentWorkspace(), workspace);
    Preferences::The()->NoteRecent(file);
    again.preferences().FillRecentMenu();
    QAction* recent = nullptr;
    for (QAction* entry : again.preferences().recentMenu->actions())
      if (entry->text().endsWith("bench.keskproj.json")) recent = entry;
    QVERIFY(recent);
    recent->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(again.project().workingSet.path, file, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(ReopenedKinds(again).join(" | "), saved.join(" | "), 60000);
    QCOMPARE(again.workspacesSide().CurrentWorkspace(), workspace);
    // And it stays there once what the opening started has settled.
    QString busy;
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(busy), 60000);
    QCOMPARE(again.workspacesSide().CurrentWorkspace(), workspace);
  }

  // A part left in front beside its drawing, quit and started again: the start reopens
  // the part on its session once, and says nothing of runs that nobody began.
  void aRestartSaysNoRunOfItsOwnOpening() {
    QTemporaryDir folder;
    const QDir at(folder.path());
    // A box part with its spec and its mesh, and a drawing of it, as a project lists them.
    WriteItemsFile(at.filePath("plate.cadspec.json"),
                   QJsonDocument(QJsonObject{{"name", "plate"},
                                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}})
                       .toJson());
    WriteItemsMesh(at.filePath("plate.stl"));
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/records/bracket.caddrawsheet.json"),
                        at.filePath("plate-sheet.caddrawsheet.json")));
    ProjectItem part = ItemsItem("plate", "part", "plate.stl");
    part.spec = QStringLiteral("plate.cadspec.json");
    WriteItemsProject(folder.path(), {ItemsItem("plate-sheet", "caddrawsheet", "plate-sheet.caddrawsheet.json"), part},
                      "part:plate");
    {
      MainWindow w;
      // As the window start-up made: only it keeps the tabs left for the next start.
      w.remembersLast = true;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
      QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w), 60000);
      QString why;
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().documents.size() == 2 && w.docs().CanLeaveDocument(why), 60000);
      QCOMPARE(w.docs().DocumentInFront()->kind, QStringLiteral("part on the kernel"));
      // The drawing opened again after the part, and the part, its first tab, left in
      // front: the start brings it forward over the drawing put up after it.
      QVERIFY2(w.docs().CloseDocument(1, why, true), qPrintable(why));
      w.openers().OpenDrawingSheetRecordFile(at.filePath("plate-sheet.caddrawsheet.json"));
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().documents.size() == 2 && w.docs().CurrentDocument() == 2, 60000);
      QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      w.projectLife().NoteTabsAsLeft();
    }
    MainWindow again;
    again.remembersLast = true;
    QVERIFY(DocumentsTestKit::ShowOnProject(again, folder.path()));
    const auto said = [&again] {
      QStringList lines = DocumentsTestKit::SaidShort(again);
      for (const Feedback::Entry& entry : Feedback::For(&again)->entries) lines << entry.text;
      return lines.join('\n');
    };
    QTRY_VERIFY2_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(again), qPrintable(said()), 60000);
    QString busy;
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(busy), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(again.docs().documents.size(), 2, 60000);
    QCOMPARE(again.docs().CurrentDocument(), 1);
    QCOMPARE(again.docs().DocumentInFront()->kind, QStringLiteral("part on the kernel"));
    QStringList warnings;
    for (const Feedback::Entry& entry : Feedback::For(&again)->entries)
      if (entry.level != Feedback::Info && entry.level != Feedback::Done) warnings << entry.text;
    QCOMPARE(warnings.join(QLatin1Char('\n')), QString());
  }

  // A drawing the project brought back under the study it was left in shows its sheet in
  // the design workspace when its tab comes forward, as a drawing made in the window does:
  // the whole sheet in the room the page has there, its zoom row in sight below it.
  void aDrawingBroughtBackShowsItsSheet_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("desktop") << QSize(1600, 1000);
    QTest::newRow("laptop") << QSize(1366, 728);
  }
  void aDrawingBroughtBackShowsItsSheet() {
    QFETCH(QSize, size);
    const QString workspace = QStringLiteral("Strength");
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.keskproj.json");
    {
      MainWindow w;
      auto designAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
      // Solved, so that the project brings its result back on the part as it opens.
      StudyPanel* panel = nullptr;
      DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
      if (QTest::currentTestFailed()) return;
      const int part = w.docs().CurrentDocument();
      QString why;
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      ReopenedDrawingIn(w, folder.path());
      if (QTest::currentTestFailed()) return;
      // Left with another part in front, under its study: the drawn part's result is not
      // the one on screen as the project opens.
      QVERIFY2(w.docs().SwitchToDocument(part, why), qPrintable(why));
      QVERIFY2(DocumentsTestKit::DrawBoxPart(w, folder.path(), "brick", why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
      w.workspacesSide().SetWorkspace(workspace);
      QCOMPARE(w.workspacesSide().CurrentWorkspace(), workspace);
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      designAgain.dismiss();
    }
    MainWindow again;
    const auto designAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    again.resize(size);
    QVERIFY(DocumentsTestKit::ShowOnProject(again, folder.path()));
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().documents.size() == 3 && again.docs().CanLeaveDocument(why), 60000);
    int drawing = -1;
    for (int i = 0; i < again.docs().documents.size(); ++i)
      if (again.docs().documents.at(i).kind == QLatin1String("drawing")) drawing = i + 1;
    QVERIFY(drawing > 0);
    const int front = again.docs().CurrentDocument();
    QVERIFY(front != drawing);
    QCOMPARE(again.workspacesSide().CurrentWorkspace(), workspace);
    for (int round = 0; round < 2; ++round) {
      QVERIFY2(again.docs().SwitchToDocument(drawing, why), qPrintable(why));
      QVERIFY(again.pages().DrawingSheetPageShowing());
      QCOMPARE(again.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"));
      QVERIFY(again.openers().drawingSheet->DrawingView());
      QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
      // The study reads the drawn part's result back as the tab comes forward.
      QTRY_COMPARE_WITH_TIMEOUT(again.study().studyPanel->OutcomeNow(), int(StudyPanel::Solved), 60000);
      // And still once what the tab's coming forward started has settled.
      QVERIFY(again.pages().DrawingSheetPageShowing());
      QVERIFY(!again.viewport->FieldShown());
      QTRY_COMPARE(ItemsSheetFitFault(again), QString());
      QVERIFY2(again.docs().SwitchToDocument(front, why), qPrintable(why));
      QCOMPARE(again.workspacesSide().CurrentWorkspace(), workspace);
      QVERIFY(!again.pages().DrawingSheetPageShowing());
      QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    }
  }

  // A project left with its drawing in front opens again on the drawing's sheet, drawn
  // as it was before the quit, in the design workspace, beside the project's part and scan.
  void aDrawingLeftInFrontComesBackAsItsSheet() {
    QTemporaryDir folder;
    WriteItemsMesh(folder.filePath("plate.stl"));
    WriteItemsMesh(folder.filePath("edge.stl"));
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/records/bracket.caddrawsheet.json"),
                        folder.filePath("plate-sheet.caddrawsheet.json")));
    // The sheet the engine drew, beside the record that names it.
    WriteItemsFile(folder.filePath("bracket-sheet.svg"),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"297mm\" height=\"210mm\" "
                   "viewBox=\"0 0 297 210\"><rect x=\"10\" y=\"10\" width=\"277\" height=\"190\"/></svg>");
    // The part opens on the part session from its spec, as the project opens.
    WriteItemsFile(folder.filePath("plate.cadspec.json"),
                   QJsonDocument(QJsonObject{{"name", "plate"},
                                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}})
                       .toJson());
    ProjectItem part = ItemsItem("plate", "part", "plate.stl");
    part.spec = QStringLiteral("plate.cadspec.json");
    ProjectItem drawing = ItemsItem("plate-sheet", "caddrawsheet", "plate-sheet.caddrawsheet.json");
    drawing.record = drawing.path;
    const QString file = WriteItemsProject(folder.path(), {part, ItemsItem("edge", "scan", "edge.stl"), drawing},
        "caddrawsheet:plate-sheet");
    MainWindow again;
    QString why;
    QVERIFY2(OpenedAgain(again, file, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(ReopenedKinds(again).join(" | "),
                              QStringLiteral("drawing plate-sheet | part plate | scan edge.stl"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    const OpenDocument* front = again.docs().DocumentInFront();
    QVERIFY(front);
    QCOMPARE(front->kind + " " + front->title, QStringLiteral("drawing plate-sheet"));
    QVERIFY(again.pages().DrawingSheetPageShowing());
    QCOMPARE(again.workspacesSide().CurrentWorkspace(), QStringLiteral("Model"));
    SheetPlanView* sheet = again.openers().drawingSheet->DrawingView();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->Record().name, QStringLiteral("bracket-sheet"));
    QVERIFY(sheet->DrawingLoaded());
    // Its rows in the Model Tree choose its views on the sheet, and bring the sheet back
    // forward when something else took the middle of the window.
    auto* tree = qobject_cast<OutlinerPanel*>(again.outliner);
    QVERIFY(tree);
    const auto row = [tree](const QString& name) {
      const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
      return found.isEmpty() ? nullptr : found.first();
    };
    QVERIFY(row("bracket-sheet") && row("Top view"));
    again.pages().ShowDrawingSheetPage(false);
    QVERIFY(!again.pages().DrawingSheetPageShowing());
    tree->setCurrentItem(row("Top view"));
    QVERIFY(again.pages().DrawingSheetPageShowing());
    QCOMPARE(sheet->Record().views.at(sheet->ChosenView()).name, QStringLiteral("top"));
    tree->setCurrentItem(row("bracket-sheet"));
    QCOMPARE(sheet->ChosenView(), -1);
    // The part's tab brought forward goes on the part session then.
    int partTab = 0;
    for (int i = 0; i < again.docs().documents.size(); ++i)
      if (again.docs().documents.at(i).title == QLatin1String("plate")) partTab = i + 1;
    QVERIFY(partTab > 0);
    QVERIFY2(again.docs().SwitchToDocument(partTab, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && !again.partInHand.spec.isEmpty(), 60000);
    QVERIFY(!again.pages().DrawingSheetPageShowing());
  }

  // A sensitivity study run on a part is read on a page over the part's tab: the project
  // saved after the run comes back with the part's tab alone, in front and on the part
  // session, whichever of the two the project names as open; the record is neither a
  // part nor a tab, so nothing is refused and nothing reads unsaved.
  void aSensitivityStudyComesBackOverItsPart_data() {
    QTest::addColumn<QString>("open");
    QTest::newRow("the study named open, as its run left it") << "cadsensitivity:plate sensitivity";
    QTest::newRow("the part named open") << "part:plate";
  }
  void aSensitivityStudyComesBackOverItsPart() {
    QFETCH(QString, open);
    QTemporaryDir folder;
    WriteItemsMesh(folder.filePath("plate.stl"));
    WriteItemsFile(folder.filePath("plate.cadspec.json"),
                   QJsonDocument(QJsonObject{{"name", "plate"},
                                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}})
                       .toJson());
    const QString record = folder.filePath("plate sensitivity.cadsensitivity.json");
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/records/bracket.cadsensitivity.json"), record));
    ProjectItem part = ItemsItem("plate", "part", "plate.stl");
    part.spec = QStringLiteral("plate.cadspec.json");
    ProjectItem study = ItemsItem("plate sensitivity", "cadsensitivity", "plate sensitivity.cadsensitivity.json");
    study.record = study.path;
    study.producedBy = QStringLiteral("cad sensitivity");
    const QString file = WriteItemsProject(folder.path(), {part, study}, open);
    MainWindow again;
    QString why;
    QVERIFY2(OpenedAgain(again, file, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && !again.partInHand.spec.isEmpty(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    QStringList titles;
    for (const OpenDocument& document : again.docs().documents) titles << document.title;
    QCOMPARE(titles.filter("sensitivity"), QStringList());
    QCOMPARE(titles.size(), 1);
    const OpenDocument* front = again.docs().DocumentInFront();
    QVERIFY(front);
    QCOMPARE(front->title, titles.first());
    QCOMPARE(again.partInHand.name, QStringLiteral("plate"));
    QVERIFY(!again.pages().SensitivityPageShowing());
    const QStringList said = ItemsSaid(again);
    QVERIFY2(said.filter("refused").isEmpty() && said.filter("no solid").isEmpty() &&
                 said.filter("could not").isEmpty(),
             qPrintable(said.join('\n')));
    QVERIFY(!again.project().unsaved);
    QCOMPARE(again.project().workingSet.items.size(), 2);
  }

  // File > Drawing Sheet... on the part of a project just opened, cancelled, leaves the
  // project as it was saved: the part written out for the dialog's edges is no edit of
  // the person's, so no tab or title reads unsaved, the way out asks nothing and no step
  // of its own can be undone; the act the person took back before can be done again.
  void aDrawingSheetCancelledLeavesTheProjectSaved() {
    QTemporaryDir folder;
    WriteItemsMesh(folder.filePath("plate.stl"));
    WriteItemsFile(folder.filePath("plate.cadspec.json"),
                   QJsonDocument(QJsonObject{{"name", "plate"},
                                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}})
                       .toJson());
    ProjectItem part = ItemsItem("plate", "part", "plate.stl");
    part.spec = QStringLiteral("plate.cadspec.json");
    const QString file = WriteItemsProject(folder.path(), {part}, "part:plate");
    MainWindow again;
    QString why;
    QVERIFY2(OpenedAgain(again, file, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && !again.partInHand.spec.isEmpty(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    const DocumentTabs* tabs = again.docs().documentTabs;
    QVERIFY(tabs);
    const int tab = again.docs().CurrentDocument();
    const auto unsavedSaid = [&again, tabs, tab] {
      return QStringList{tabs->tabs.at(tab).button->text(), again.isWindowModified() ? "modified" : "saved",
                         QString::number(again.history->UndoableCount())};
    };
    // An act done and taken back, back at the saved point with Redo to do it again.
    again.history->Did(QStringLiteral("Raise plate"), QString(), [] { return true; }, [] { return true; });
    QVERIFY(again.history->Undo());
    const QStringList saved{"plate", "saved", "1"};
    QCOMPARE(unsavedSaid().join(" | "), saved.join(" | "));
    bool asked = false;
    again.askForDrawingSheet = [&](QWidget* parent, const QString& part, QJsonObject& spec,
                                   const QList<SheetEdge>& edges, const QString& refused) {
      QTimer::singleShot(0, &again, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
      });
      const bool drawn = AskForDrawingSheet(parent, part, spec, edges, refused);
      asked = true;
      return drawn;
    };
    QAction* entry = again.Command(QStringLiteral("part.drawing-sheet"));
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(asked, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    QCOMPARE(unsavedSaid().join(" | "), saved.join(" | "));
    QCOMPARE(again.history->NextRedoTitle(), QStringLiteral("Raise plate"));
    QCOMPARE(again.history->NextUndoTitle(), QString());
    QStringList questions;
    auto* poll = new QTimer(&again);
    connect(poll, &QTimer::timeout, poll, [&questions] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
        questions << box->text();
        box->reject();
      }
    });
    poll->start(10);
    QVERIFY(again.projectLife().KeepWorkFirst());
    poll->stop();
    QCOMPARE(questions, QStringList());
  }

  // A drawing made with File > Drawing Sheet... is taken back whole by Edit > Undo: its
  // tab, its Model Tree rows and its Properties go with its entry in the project, and the
  // part's tab stands in front again; Redo brings the drawing back as it was made.
  void aDrawingMadeIsTakenBackByUndoAndBroughtBackByRedo() {
    QTemporaryDir folder;
    WriteItemsMesh(folder.filePath("plate.stl"));
    WriteItemsFile(folder.filePath("plate.cadspec.json"),
                   QJsonDocument(QJsonObject{{"name", "plate"},
                                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}})
                       .toJson());
    ProjectItem part = ItemsItem("plate", "part", "plate.stl");
    part.spec = QStringLiteral("plate.cadspec.json");
    const QString file = WriteItemsProject(folder.path(), {part}, "part:plate");
    MainWindow again;
    QString why;
    QVERIFY2(OpenedAgain(again, file, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(again.session && again.session->alive && !again.partInHand.spec.isEmpty(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    bool draws = true;  // false: the person cancels the dialog
    int asked = 0;
    again.askForDrawingSheet = [&draws, &asked](QWidget*, const QString& of, QJsonObject& spec,
                                                const QList<SheetEdge>&, const QString&) {
      ++asked;
      spec = QJsonObject{{"name", "plate drawing"}, {"of", QFileInfo(of).fileName()}, {"sheet", "A3"}};
      return draws;
    };
    // What the window shows: its tabs, the one in front, the Model Tree's rows and the
    // first Properties row.
    const auto shown = [&again] {
      QStringList said;
      const DocumentTabs* tabs = again.docs().documentTabs;
      for (const auto& tab : tabs->tabs) said << tab.button->text();
      said << "front " + tabs->tabs.at(again.docs().CurrentDocument()).button->text();
      QTreeWidget* tree = again.ModelTree();
      for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (!(*it)->isHidden()) said << ((*it)->parent() ? "  " : "") + (*it)->text(0);
      QTreeWidget* properties = again.PropertiesTree();
      said << (properties->topLevelItemCount() > 0
                   ? properties->topLevelItem(0)->text(0) + ": " + properties->topLevelItem(0)->text(1)
                   : QStringLiteral("no Properties"));
      return said.join(" | ");
    };
    const QString drawn = QStringLiteral(
        "Home | plate | plate drawing | front plate drawing | plate drawing |   Front view |   Top view |   Right view | "
        "Drawing: plate drawing");
    QAction* entry = again.Command(QStringLiteral("part.drawing-sheet"));
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(shown(), drawn, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    // Its sheet is written: the project's list naming it anew is the title's mark alone.
    QVERIFY(again.isWindowModified());
    const QString before = again.project().workingSet.items.size() == 2 ? "listed" : "not listed";
    QCOMPARE(before, QStringLiteral("listed"));
    QAction* undo = again.bar().undoAction;
    QAction* redo = again.bar().redoAction;
    again.bar().RefreshEditMenu();
    QCOMPARE(undo->text(), QStringLiteral("Undo Add plate drawing"));
    undo->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringLiteral("Home | plate | front plate | plate |   Origin |   XY Plane |   XZ Plane |   "
                                                    "YZ Plane |   X Axis |   Y Axis |   Z Axis |   Box1 | General: "), 60000);
    QCOMPARE(again.project().workingSet.items.size(), 1);
    QVERIFY(QFileInfo::exists(folder.filePath("plate drawing.caddrawsheet.json")));
    // A Drawing Sheet dialog cancelled now leaves the drawing to be done again.
    draws = false;
    entry->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(asked, 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(why), 60000);
    again.bar().RefreshEditMenu();
    QCOMPARE(redo->text(), QStringLiteral("Redo Add plate drawing"));
    redo->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(shown(), drawn, 60000);
    QCOMPARE(again.project().workingSet.items.size(), 2);
  }

  // A project opened again from File > Recent Projects after another project was open
  // is what was saved: every tab it was saved with, and its solved study's result drawn
  // on its part.
  void aRecentProjectComesBackAsItWasSaved() {
    QTemporaryDir folder;
    MainWindow w;
    StudyPanel* panel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
    if (QTest::currentTestFailed()) return;
    const QStringList rows = panel->StepsView()->Results();
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->waiting.isEmpty(), 60000);
    ReopenedDrawingIn(w, folder.path());
    if (QTest::currentTestFailed()) return;
    ReopenedScanIn(w, folder.path());
    if (QTest::currentTestFailed()) return;
    const QStringList saved = ReopenedKinds(w);
    QCOMPARE(saved.size(), 3);
    const QString file = QDir(folder.path()).filePath("bench.keskproj.json");
    QVERIFY(DocumentsTestKit::SavedWhole(w, file));

    QTemporaryDir other;
    StudyPanel* otherPanel = nullptr;
    DocumentsTestKit::SolvePlateInSteel(w, other.path(), otherPanel);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->waiting.isEmpty(), 60000);
    QVERIFY(DocumentsTestKit::SavedWhole(w, QDir(other.path()).filePath("other.keskproj.json")));

    Preferences::The()->NoteRecent(file);
    w.preferences().FillRecentMenu();
    QAction* recent = nullptr;
    for (QAction* entry : w.preferences().recentMenu->actions())
      if (entry->text().endsWith("bench.keskproj.json")) recent = entry;
    QVERIFY(recent);
    recent->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(w.project().workingSet.path, file, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(ReopenedKinds(w).join(" | "), saved.join(" | "), 60000);
    StudyPanel* study = nullptr;
    DocumentsTestKit::StudyCameBackSolved(w, rows, study);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
  }
};

KESK_GL_TEST(MainWindowProjectLifeItemsTest)
#include "MainWindowProjectLifeItemsTest.moc"

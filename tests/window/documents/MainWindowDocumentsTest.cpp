#include "KeskTest.h"
#include "UnitsBack.h"

#include "DocumentsTestKit.h"

#include "records/CamJob.h"
#include "cam/CamWorkspace.h"
#include "engine/EngineSession.h"
#include "common/Figures.h"
#include "common/ModelHand.h"
#include "scan/ScanPanel.h"
#include "sheets/SectionView.h"
#include "projectfiles/Sketch.h"
#include "studies/ResultPanel.h"
#include "studies/StudySheet.h"
#include "studies/StudyPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/NodesFamily.h"
#include "window/MainWindow.h"
#include "window/CentreStack.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Sets a stand-in switch for the sessions a test opens, and takes it back.
class DocumentsEnv {
 public:
  DocumentsEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  ~DocumentsEnv() { qunsetenv(name); }
  DocumentsEnv(const DocumentsEnv&) = delete;
  DocumentsEnv& operator=(const DocumentsEnv&) = delete;

 private:
  const char* name;
};

// Answers the next modal message box with the button of that label, keeping its texts.
void AnswerDocumentBox(const QString& label, QString* text, QString* informative) {
  QTimer::singleShot(0, [label, text, informative] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (text) *text = box->text();
    if (informative) *informative = box->informativeText();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text().remove(QLatin1Char('&')) == label) {
        button->click();
        return;
      }
    }
    box->reject();
  });
}

// Answers the modal message boxes as they come, each with the next label of labels,
// keeping the text of each box answered.
void AnswerDocumentBoxesInTurn(QObject* owner, const QStringList& labels, QStringList* texts) {
  auto* watch = new QTimer(owner);
  watch->setInterval(10);
  auto left = std::make_shared<QStringList>(labels);
  QObject::connect(watch, &QTimer::timeout, watch, [watch, left, texts] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || left->isEmpty()) return;
    texts->append(box->text());
    const QString label = left->takeFirst();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text().remove(QLatin1Char('&')) == label) {
        button->click();
        break;
      }
    }
    if (left->isEmpty()) watch->deleteLater();
  });
  watch->start();
}

// Three part tabs a, b and c, with c in front.
void OpenThreeDocuments(MainWindow& window) {
  for (const QString name : {"a", "b", "c"}) QVERIFY(window.docs().BeginDocument("part", name, "/parts/" + name));
}

// The part on the kernel of tab, parked on a live session of its own (no child), saved
// at savedAt and now at history position at of 5.
QPointer<EngineSession> ParkKernelPart(MainWindow& window, int tab, int savedAt, int at) {
  OpenDocument& document = window.docs().documents[tab - 1];
  auto* session = new EngineSession(&window);
  session->alive = true;
  document.kind = "part on the kernel";
  document.sessionChild = session;
  document.partSession.name = document.name;
  document.partSession.spec = QJsonObject{{"name", document.name}};
  // An unsaved part holds a body that no file holds.
  if (savedAt >= 0 && at != savedAt)
    document.partSession.spec["solid"] = QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
  document.partSession.historyAt = at;
  document.partSession.historyOf = 5;
  document.savedAt = savedAt;
  // Parked, a tab keeps the mark its part earned in front.
  window.docs().documentTabs->SetUnsaved(tab, savedAt >= 0 && at != savedAt);
  return session;
}

const QTreeWidget* DocumentsTree(const MainWindow& window) {
  return window.outlinerDock ? window.outlinerDock->findChild<QTreeWidget*>() : nullptr;
}

// The top-level rows, an open one marked with "+", one across the columns with "|".
QStringList DocumentsRows(const QTreeWidget* tree) {
  QStringList rows;
  for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = tree->topLevelItem(i);
    rows << QString(row->isFirstColumnSpanned() ? "|" : "") + (row->isExpanded() ? "+" : "") + row->text(0);
  }
  return rows;
}

void WriteDocumentsSpec(const QString& path, const QJsonObject& spec) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(QJsonDocument(spec).toJson());
}

QJsonObject DocumentsBox(const QString& name, double height) {
  return QJsonObject{{"name", name}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, height}}}}};
}

// Opens the spec on the stand-in part session as a new tab and waits for its whole chain.
bool OpenDocumentsPart(MainWindow& window, const QString& path) {
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  return loaded.wait(120000) && window.session && window.session->waiting.isEmpty();
}

// An edit on the session in hand that moves its history past where it was saved.
bool EditDocumentsPart(MainWindow& window, const QJsonObject& spec) {
  // Held by the callback: the session answers it as it ends, also after a wait that
  // gave up and left this frame.
  const auto edited = std::make_shared<bool>(false);
  window.session->Ask(QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "20, 10, 8"}},
                      [&window, edited](const EngineSession::Answer& answer) {
                        window.handChain().TookHandAnswer(answer.answer);
                        *edited = true;
                      });
  if (!QTest::qWaitFor([&edited] { return *edited; }, 120000)) return false;
  window.partInHand.spec = spec;
  // As the spec's own answer does, once it is in.
  window.docs().NoteDocumentState();
  return window.docs().documentTabs->Unsaved(window.docs().CurrentDocument());
}



void WriteDocumentsFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// A closed box mesh, sizes in mm, as an ASCII STL.
QByteArray DocumentsBoxStl(double x, double y, double z) {
  const double v[8][3] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0}, {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
  const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  QByteArray text = "solid box\n";
  for (const auto& face : faces) {
    text += "facet normal 0 0 0\nouter loop\n";
    for (int corner : face)
      text += QStringLiteral("vertex %1 %2 %3\n").arg(v[corner][0]).arg(v[corner][1]).arg(v[corner][2]).toUtf8();
    text += "endloop\nendfacet\n";
  }
  return text + "endsolid box\n";
}

// A plate tab: its mesh drawn, its STEP the open solid, and a profile milled on it
// through the stand-in, so that its toolpath is drawn over it.
bool OpenMilledPlate(MainWindow& window, const QTemporaryDir& dir) {
  const QString step = dir.filePath("plate.step");
  WriteDocumentsFile(step, "ISO-10303-21;\n/* a box of 80 x 40 x 12 mm */\n");
  WriteDocumentsFile(dir.filePath("plate.stl"), DocumentsBoxStl(80, 40, 12));
  QString why;
  if (!window.docs().BeginDocument("part", "plate", step, why) ||
      !window.viewport->OpenPart(dir.filePath("plate.stl"), why))
    return false;
  window.openNow().NoteWhatIsOpen(step, QString());
  window.cam().OpenCamJob();
  Cam::MillAsk ask;
  ask.name = "p1";
  ask.of = "plate.step";
  QSignalSpy milled(&window, &MainWindow::ProjectLoaded);
  window.cam().RunCamSpec(step, Cam::MillSpec(ask, why));
  return milled.wait(120000) && window.cam().camWorkspace->program.read && !window.viewport->ToolpathVertices().empty();
}

// The plate as a mesh or as a solid, by its file's suffix.
void WriteDocumentsPlate(const QString& plate) {
  if (plate.endsWith(".stl"))
    WriteDocumentsFile(plate, DocumentsBoxStl(80, 40, 12));
  else
    WriteDocumentsFile(plate, "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 10 x 20 x 30 "
                              "mm'),'2;1');\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n");
}

// The rows of a test that holds for a mesh and a solid alike.
void DocumentsPlateKinds() {
  QTest::addColumn<QString>("name");
  QTest::newRow("a mesh") << "plate.stl";
  QTest::newRow("a solid") << "plate.step";
}

// A saved project of a scan and, behind it, a 70 x 28 x 12 mm plate on its part session,
// the plate then made 10 mm high and left in front; false with what did not come.
bool CloseTabEditedPlateOfProject(MainWindow& w, const QTemporaryDir& folder, QString& why) {
  if (!DocumentsTestKit::ShowOnProject(w, folder.path())) {
    why = "the project never opened";
    return false;
  }
  const QString cube = folder.filePath("cube.stl");
  QFile stl(cube);
  if (!stl.open(QIODevice::WriteOnly)) return false;
  stl.write("solid cube\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 10 10 0\n"
            "endloop\nendfacet\nendsolid cube\n");
  stl.close();
  if (!w.scan().ImportScanFile(cube, why)) return false;
  const QString plate = folder.filePath("plate.cadspec.json");
  QFile spec(plate);
  if (!spec.open(QIODevice::WriteOnly)) return false;
  spec.write(QJsonDocument(QJsonObject{{"name", "plate"},
                                       {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}})
                 .toJson());
  spec.close();
  w.partSession().HandmakePart(plate);
  const auto settled = [&w] {
    QString busy;
    return w.session && w.session->alive && w.docs().CanLeaveDocument(busy) && !w.partInHand.committing;
  };
  if (!QTest::qWaitFor([&] { return settled() && DocumentsTestKit::BoxFace(w, 1, 0, 0) > 0; }, 60000)) {
    why = "the plate never came on its session";
    return false;
  }
  const auto heighten = [&](const QString& size, const QJsonArray& settles) {
    if (!w.nodes().SetPartField("solid.sizeMm", size, why)) return false;
    if (QTest::qWaitFor([&] { return settled() && w.partInHand.spec.value("solid").toObject().value("sizeMm") == settles; },
                        20000))
      return true;
    why = "the edit never settled";
    return false;
  };
  // Its first edit lists the part in the project, which the save then holds at 12 mm.
  if (!heighten("70, 28, 12", QJsonArray{70, 28, 12})) return false;
  if (!DocumentsTestKit::SavedWhole(w, folder.filePath("Block.keskproj.json"))) {
    why = "the project was not saved whole";
    return false;
  }
  if (!QTest::qWaitFor([&] { return settled() && !w.isWindowModified(); }, 20000)) {
    why = "the saved project stayed marked";
    return false;
  }
  if (!heighten("70, 28, 10", QJsonArray{70, 28, 10})) return false;
  return true;
}

}  // namespace

class MainWindowDocumentsTest : public QObject {
  Q_OBJECT

 private slots:
  // Home is one page: come to from a part tab or a scan tab it shows the same docks, no
  // empty tree among them, and its page stands where it stood.
  void homeIsLaidOutAlikeFromEveryTab() {
    QTemporaryDir dir;
    MainWindow window;
    window.nobodyHere = true;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto shownDocks = [&window] {
      QStringList docks;
      for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
        if (dock->isVisibleTo(&window)) docks << dock->objectName();
      docks.sort();
      return docks;
    };
    const auto pagePlace = [&window] {
      QWidget* page = window.centreStack->currentWidget();
      return QRect(page->mapTo(&window, QPoint(0, 0)), page->size());
    };
    WriteDocumentsSpec(dir.filePath("a.part.json"), DocumentsBox("a", 5));
    QVERIFY(OpenDocumentsPart(window, dir.filePath("a.part.json")));
    QString why;
    QStringList onHome;
    QRect place;
    // The part's tab alone beside Home, then a scan's beside it.
    for (const int tab : {1, 2, 1}) {
      if (tab == 2) {
        WriteDocumentsFile(dir.filePath("scan.stl"), DocumentsBoxStl(30, 30, 5));
        QVERIFY2(window.scan().ImportScanFile(dir.filePath("scan.stl"), why), qPrintable(why));
      }
      // The tab is in front with its tree and its docks, then Home comes forward.
      QVERIFY2(window.docs().SwitchToDocument(tab, why), qPrintable(why));
      QVERIFY(shownDocks().contains("OutlinerDock"));
      QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
      QVERIFY(window.pages().OnHomePage());
      QVERIFY2(!shownDocks().contains("OutlinerDock") && !shownDocks().contains("DetailsDock"),
               qPrintable(shownDocks().join(", ")));
      if (onHome.isEmpty()) {
        onHome = shownDocks();
        QTRY_VERIFY(window.centreStack->currentWidget()->mapTo(&window, QPoint(0, 0)).x() == 0);
        place = pagePlace();
      }
      QCOMPARE(shownDocks(), onHome);
      QTRY_COMPARE(pagePlace(), place);
    }
  }

  void refusalsLeaveTheTabsAsTheyWere_data() {
    QTest::addColumn<bool>("close");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("why");
    QTest::newRow("close home") << true << 0 << "Home cannot be closed.";
    QTest::newRow("close past the end") << true << 4 << "Tab 4 does not exist. Tabs: 0 to 3.";
    QTest::newRow("close below home") << true << -1 << "Tab -1 does not exist. Tabs: 0 to 3.";
    QTest::newRow("switch past the end") << false << 5 << "Tab 5 does not exist. Tabs: 0 to 3.";
    QTest::newRow("close a busy tab") << true << 2 << "b is busy (building). Wait for it to finish.";
  }

  void refusalsLeaveTheTabsAsTheyWere() {
    QFETCH(bool, close);
    QFETCH(int, tab);
    QFETCH(QString, why);
    MainWindow window;
    OpenThreeDocuments(window);
    window.docs().DocumentBusy(window.docs().documents[1].id, true, "building");
    QString said;
    QVERIFY(close ? !window.docs().CloseDocument(tab, said, false) : !window.docs().SwitchToDocument(tab, said));
    QCOMPARE(said, why);
    QCOMPARE(DocumentsTestKit::DocumentNames(window), (QStringList{"a", "b", "c"}));
    QCOMPARE(window.docs().CurrentDocument(), 3);
    QCOMPARE(window.docs().documentTabs->Count(), 4);
  }

  // The same thing comes to the front again only while it is free and holds nothing
  // unsaved; otherwise a second document is begun beside it.
  void beginningReusesOnlyAFreeSavedDocument_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("behind");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("savedAt");
    QTest::addColumn<int>("at");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("current");
    QTest::newRow("in front") << "part" << false << false << -1 << 0 << QStringList{"gear"} << 1;
    QTest::newRow("behind another tab") << "part" << true << false << -1 << 0 << QStringList{"gear", "other"} << 1;
    QTest::newRow("busy behind") << "part" << true << true << -1 << 0 << QStringList{"gear", "other", "gear built"}
                                 << 3;
    QTest::newRow("kernel part saved") << "part on the kernel" << false << false << 2 << 2 << QStringList{"gear"} << 1;
    QTest::newRow("kernel part never answered") << "part on the kernel" << true << false << -1 << 4
                                                << QStringList{"gear", "other"} << 1;
    QTest::newRow("kernel part unsaved") << "part on the kernel" << false << false << 2 << 3
                                         << QStringList{"gear", "gear (editable)"} << 2;
    QTest::newRow("kernel part unsaved behind")
        << "part on the kernel" << true << false << 1 << 2 << QStringList{"gear", "other", "gear (editable)"} << 3;
  }

  void beginningReusesOnlyAFreeSavedDocument() {
    QFETCH(QString, kind);
    QFETCH(bool, behind);
    QFETCH(bool, busy);
    QFETCH(int, savedAt);
    QFETCH(int, at);
    QFETCH(QStringList, titles);
    QFETCH(int, current);
    MainWindow window;
    QVERIFY(window.docs().BeginDocument(kind, "gear", "/p/gear"));
    const int first = window.docs().beganDocument;
    window.docs().documents[0].savedAt = savedAt;
    window.partInHand.historyAt = at;
    if (behind) {
      QVERIFY(window.docs().BeginDocument("part", "other", "/p/other"));
      window.docs().documents[0].partSession.historyAt = at;
    }
    window.docs().DocumentBusy(first, busy, "building");
    QVERIFY(window.docs().BeginDocument(kind, "gear", "/p/gear"));
    QStringList shown;
    for (const OpenDocument& document : window.docs().documents) shown << document.title;
    QCOMPARE(shown, titles);
    QCOMPARE(window.docs().CurrentDocument(), current);
    QCOMPARE(window.docs().beganDocument, window.docs().documents[current - 1].id);
    QCOMPARE(window.docs().lastDocumentId, int(titles.size()));
  }

  // The document in front is left only with no sketch open, when it is free and when
  // its part session answered everything; the first of these that fails is said.
  void leavingIsCheckedInOrder_data() {
    QTest::addColumn<bool>("sketch");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("running");
    QTest::addColumn<QString>("why");
    QTest::newRow("sketch kept and busy") << true << true << 0 << "A sketch is open. Finish or discard it first.";
    QTest::newRow("busy and running") << false << true << 2 << "gear is busy (meshing). Wait for it to finish.";
    QTest::newRow("one running") << false << false << 1 << "gear has 1 operation running. Wait for it to finish.";
    QTest::newRow("running") << false << false << 2 << "gear has 2 operations running. Wait for them to finish.";
    QTest::newRow("free") << false << false << 0 << "";
  }

  void leavingIsCheckedInOrder() {
    QFETCH(bool, sketch);
    QFETCH(bool, busy);
    QFETCH(int, running);
    QFETCH(QString, why);
    MainWindow window;
    QVERIFY(window.docs().BeginDocument("part on the kernel", "gear", "/p"));
    window.docs().DocumentBusy(window.docs().beganDocument, busy, "meshing");
    auto* held = new EngineSession(&window);
    for (int i = 0; i < running; ++i) held->waiting.append({i + 1, 0, {}});
    if (running > 0) window.session = held;
    if (sketch) {
      window.viewport->StartSketch(SketchPlane::XY);
      SketchEntity line;
      line.kind = SketchEntityKind::Line;
      line.from = {0, 0};
      line.to = {10, 0};
      window.viewport->SketchNow().entities = {line};
    }
    QString said;
    QCOMPARE(window.docs().CanLeaveDocument(said), why.isEmpty());
    QCOMPARE(said, why);
    // A refused leave keeps the tab and its session where they were; a sketch whose
    // question the person cancels stays open.
    AnswerDocumentBox("Cancel", nullptr, nullptr);
    said.clear();
    QCOMPARE(window.docs().BeginDocument("part", "other", "/p/other", said), why.isEmpty());
    QCOMPARE(said, why);
    QCOMPARE(window.docs().documents.size(), why.isEmpty() ? 2 : 1);
    QCOMPARE(window.docs().CurrentDocument(), why.isEmpty() ? 2 : 1);
    QCOMPARE(window.sketch().SketchOpen(), sketch);
    held->waiting.clear();
  }

  // Each tab keeps its own session and part while another, or Home, is in front; the
  // status bar on Home does not say there is no part.
  void switchingParksAndRestoresTheParts() {
    MainWindow window;
    OpenThreeDocuments(window);
    const QPointer<EngineSession> first = ParkKernelPart(window, 1, -1, 3);
    auto* own = new EngineSession(&window);
    window.session = own;
    window.partInHand.name = "c";
    window.lastMessage = "c said";
    QString why;
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(window.docs().CurrentDocument(), 1);
    QCOMPARE(window.session.data(), first.data());
    QCOMPARE(window.partInHand.name, QStringLiteral("a"));
    QCOMPARE(window.partName, QStringLiteral("a"));
    QCOMPARE(window.docs().documents[2].sessionChild.data(), own);
    QCOMPARE(window.docs().documents[2].engineSaid, QStringLiteral("c said"));
    QVERIFY(window.docs().documents[0].sessionChild.isNull());

    QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
    QCOMPARE(window.docs().CurrentDocument(), 0);
    QVERIFY(window.session.isNull());
    QVERIFY(window.partInHand.name.isEmpty());
    QCOMPARE(window.openPathWhy, QStringLiteral("Home is in front: pick a document tab or open one"));
    QVERIFY(window.pages().OnHomePage());
    // The parts are behind Home, not gone: the status refresh says so.
    window.voice().infoLine->resize(1400, 20);
    window.RefreshStatus();
    QCOMPARE(window.voice().infoLine->text(), QStringLiteral("Home is in front: pick a document tab or open one"));

    QVERIFY2(window.docs().SwitchToDocument(3, why), qPrintable(why));
    QCOMPARE(window.session.data(), own);
    QCOMPARE(window.partInHand.name, QStringLiteral("c"));
    QCOMPARE(window.lastMessage, QStringLiteral("c said"));
    // The tab in front is already there: nothing is parked.
    QVERIFY(window.docs().SwitchToDocument(3, why));
    QCOMPARE(window.session.data(), own);
  }

  // Two parts on the stand-in's part session: each tab brings back its own viewport,
  // model tree and Details rows, and the window does not react to the rows moving.
  void eachTabBringsBackItsViewTreeAndDetails() {
    QTemporaryDir dir;
    const QString alphaPath = dir.filePath("alpha.cadspec.json");
    const QString betaPath = dir.filePath("beta.cadspec.json");
    WriteDocumentsSpec(alphaPath, DocumentsBox("alpha", 5));
    WriteDocumentsSpec(betaPath, DocumentsBox("beta", 9));
    MainWindow window;
    QVERIFY(OpenDocumentsPart(window, alphaPath));
    // The Details head groups the rows once they are in.
    QCoreApplication::processEvents();
    const QString alphaName = window.viewport->PartNameAt(0);
    const QStringList alphaTree = DocumentsRows(DocumentsTree(window));
    QStringList alphaDetails = DocumentsRows(window.details);
    window.viewport->LightFace(2);
    QVERIFY(!alphaName.isEmpty());
    QVERIFY(alphaDetails.size() > 1);
    // A row the person shut stays shut, and one left open stays open: the first group,
    // which holds the geometry check, is shut.
    window.details->topLevelItem(0)->setExpanded(!window.details->topLevelItem(0)->isExpanded());
    alphaDetails = DocumentsRows(window.details);
    QVERIFY(alphaDetails.join("").contains("+"));
    // Headings span the columns, so that their words are not cut at the first.
    QVERIFY(alphaDetails.contains("|+Mass Properties"));
    QPointer<EngineSession> alpha = window.session;

    QVERIFY(OpenDocumentsPart(window, betaPath));
    QCoreApplication::processEvents();
    QCOMPARE(window.docs().CurrentDocument(), 2);
    QCOMPARE(window.docs().documents[0].kind, QStringLiteral("part on the kernel"));
    QCOMPARE(window.docs().documents[0].sessionChild.data(), alpha.data());
    QCOMPARE(window.viewport->Parts().size(), size_t(1));
    QVERIFY(window.viewport->PartNameAt(0) != alphaName);
    const QString betaName = window.viewport->PartNameAt(0);
    const QStringList betaTree = DocumentsRows(DocumentsTree(window));
    const QStringList betaDetails = DocumentsRows(window.details);
    QVERIFY(betaTree != alphaTree);

    bool reacted = false;
    connect(window.details, &QTreeWidget::itemChanged, &window, [&window, &reacted] { reacted = !window.fillingDetails; });
    QString why;
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QCoreApplication::processEvents();
    QCOMPARE(window.viewport->Parts().size(), size_t(1));
    QCOMPARE(window.viewport->PartNameAt(0), alphaName);
    QCOMPARE(window.viewport->LitFace(), 2);
    QCOMPARE(DocumentsRows(DocumentsTree(window)), alphaTree);
    QCOMPARE(DocumentsRows(window.details), alphaDetails);
    QCOMPARE(window.session.data(), alpha.data());
    QCOMPARE(window.partInHand.name, QStringLiteral("alpha"));
    QCOMPARE(window.docs().documents[1].detailsRows.size(), betaDetails.size());

    QVERIFY2(window.docs().SwitchToDocument(2, why), qPrintable(why));
    QCoreApplication::processEvents();
    QCOMPARE(window.viewport->PartNameAt(0), betaName);
    QCOMPARE(DocumentsRows(DocumentsTree(window)), betaTree);
    QCOMPARE(DocumentsRows(window.details), betaDetails);
    QVERIFY(window.docs().documents[1].detailsRows.isEmpty());
    QVERIFY(!reacted);
    // The strip's lines, with the history of each part on the kernel after them.
    QCOMPARE(window.docs().DocumentsSaid(),
             (QStringList{"Home\tthe page this window opened on\topen\tsaved\tdocuments.home",
                          "alpha\tpart on the kernel\topen\tsaved\tdocuments.alpha\thistory 1, saved at 1",
                          "beta\tpart on the kernel\tcurrent\tsaved\tdocuments.beta\thistory 1, saved at 1"}));
  }


  // A tab behind another while the units change brings its Properties back in the new
  // units, not in the ones its rows were parked in; with the units as they were, its rows
  // come back as they were kept.
  void aTabBehindAUnitsChangeComesBackInTheNewUnits_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("size");
    QTest::newRow("to inches") << int(Figures::System::Inches) << "0.7874, 0.3937, 0.1969 in";
    QTest::newRow("to metres") << int(Figures::System::Metres) << "0.02, 0.01, 0.005 m";
    QTest::newRow("unchanged") << int(Figures::System::Millimetres) << "20, 10, 5 mm";
  }
  void aTabBehindAUnitsChangeComesBackInTheNewUnits() {
    QFETCH(int, system);
    QFETCH(QString, size);
    const KeskTest::UnitsBack back;
    QTemporaryDir dir;
    const QString alphaPath = dir.filePath("alpha.cadspec.json");
    const QString betaPath = dir.filePath("beta.cadspec.json");
    WriteDocumentsSpec(alphaPath, DocumentsBox("alpha", 5));
    WriteDocumentsSpec(betaPath, DocumentsBox("beta", 9));
    MainWindow window;
    QVERIFY(OpenDocumentsPart(window, alphaPath));
    QVERIFY(OpenDocumentsPart(window, betaPath));
    QCoreApplication::processEvents();
    Figures::Now().system = Figures::System(system);
    window.preferences().PreferencesGroupChanged("units");
    QString why;
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QCoreApplication::processEvents();
    const QList<QTreeWidgetItem*> rows = window.details->findItems("Overall size", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()->text(1), size);
  }

  // What the viewport draws over a part and the panel over a scan belong to the tab
  // that made them: the plate's toolpath, the scan with its curve and the scan panel
  // come and go with their tabs, and Home shows neither.
  void theOverlaysAndTheScanPanelFollowTheTabInFront() {
    QTemporaryDir dir;
    MainWindow window;
    window.nobodyHere = true;
    QVERIFY(OpenMilledPlate(window, dir));
    const size_t toolpath = window.viewport->ToolpathVertices().size();
    WriteDocumentsFile(dir.filePath("scan.stl"), DocumentsBoxStl(30, 30, 5));
    QString why;
    QVERIFY2(window.scan().ImportScanFile(dir.filePath("scan.stl"), why), qPrintable(why));
    window.viewport->ScanDocNow()->curves.append(ScanCurve());
    QCOMPARE(window.docs().CurrentDocument(), 2);
    QVERIFY(window.viewport->ToolpathVertices().empty());
    QVERIFY(!window.scan().scanPanel->isHidden());
    // The CAM job is the plate's, not the scan's.
    QVERIFY(window.cam().camWorkspace->partPath.isEmpty());
    QVERIFY(!window.cam().camWorkspace->program.read);

    struct Seen {
      int tab;
      QString part;  // the file of the part drawn, empty for none
      bool toolpath;
      qsizetype scanCurves;  // -1 without a scan
    };
    const QList<Seen> walk{{1, dir.filePath("plate.stl"), true, -1},
                           {2, QString(), false, 1},
                           {0, QString(), false, -1},
                           {1, dir.filePath("plate.stl"), true, -1}};
    for (const Seen& seen : walk) {
      QVERIFY2(window.docs().SwitchToDocument(seen.tab, why), qPrintable(why));
      const QString tab = QStringLiteral("tab %1").arg(seen.tab);
      QCOMPARE(window.viewport->Parts().empty() ? QString() : window.viewport->PartNameAt(0), seen.part);
      QVERIFY2(window.viewport->ToolpathVertices().size() == (seen.toolpath ? toolpath : 0), qPrintable(tab));
      const ScanDoc* scan = window.viewport->ScanDocNow();
      QCOMPARE(scan ? scan->curves.size() : -1, seen.scanCurves);
      QCOMPARE(window.scan().scanPanel->isHidden(), seen.scanCurves < 0);
    }
    // The plate's job is still its own when it comes back.
    QVERIFY(window.cam().camWorkspace->program.read);
    QCOMPARE(QFileInfo(window.cam().camWorkspace->program.recordPath).fileName(), QStringLiteral("p1.cadcam.json"));
  }

  // A mesh imported while a part is in front opens in a tab of its own; the part stays
  // in its tab with what was said of it, and the same file imported again comes back in
  // the same tab.
  void anImportOpensInATabOfItsOwn() {
    QTemporaryDir dir;
    WriteDocumentsFile(dir.filePath("plate.stl"), DocumentsBoxStl(80, 40, 12));
    WriteDocumentsFile(dir.filePath("block.stl"), DocumentsBoxStl(30, 20, 10));
    MainWindow window;
    window.nobodyHere = true;
    QString why;
    QVERIFY(window.docs().BeginDocument("part", "plate", dir.filePath("plate.stl")));
    QVERIFY(window.viewport->OpenPart(dir.filePath("plate.stl"), why));
    window.SayEngine("plate drawn", false);
    for (int time = 0; time < 2; ++time) {
      QSignalSpy imported(&window, &MainWindow::ProjectLoaded);
      window.answers().ImportFile(dir.filePath("block.stl"));
      QVERIFY(imported.wait(120000));
      QCOMPARE(DocumentsTestKit::DocumentNames(window), (QStringList{"plate", "block"}));
      QCOMPARE(window.docs().CurrentDocument(), 2);
      QCOMPARE(window.viewport->PartNameAt(0), dir.filePath("block.stl"));
      QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
      QCOMPARE(window.viewport->Parts().size(), size_t(1));
      QCOMPARE(window.viewport->PartNameAt(0), dir.filePath("plate.stl"));
      QCOMPARE(window.lastMessage, QStringLiteral("plate drawn"));
    }
  }

  // A drawing's or a scan's files are on disk once it is made, but the project file names
  // it only after a save: while the project lists it otherwise than its last save, the
  // way out asks about it, so the window's title is marked, and is not once the project
  // is saved. Neither tab carries the mark: the draw wrote the drawing's sheet, and a
  // scan opened is its file as it was, changed in nothing.
  void aDrawingTabIsSavedWhileTheTitleMarksTheProject_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("marked");  // the tab's mark
    QTest::addColumn<bool>("titled");  // the title's mark
    for (const char* kind : {"drawing", "scan"}) {
      const QString of = QString::fromLatin1(kind);
      QTest::addRow("%s listed, not saved", kind) << of << true << false << false << true;
      QTest::addRow("%s listed and saved", kind) << of << true << true << false << false;
      QTest::addRow("%s not listed", kind) << of << false << false << false << false;
    }
  }
  void aDrawingTabIsSavedWhileTheTitleMarksTheProject() {
    QFETCH(QString, kind);
    QFETCH(bool, listed);
    QFETCH(bool, saved);
    QFETCH(bool, marked);
    QFETCH(bool, titled);
    QTemporaryDir dir;
    const bool drawing = kind == "drawing";
    const QString record = dir.filePath(drawing ? "plate.caddrawsheet.json" : "dome.obj");
    WriteDocumentsFile(record, drawing ? "{}" : "v 0 0 0\n");
    MainWindow window;
    window.nobodyHere = true;
    QVERIFY(window.docs().BeginDocument(kind, drawing ? "plate" : "dome.obj", record));
    if (listed && drawing)
      window.project().RememberProduced("plate", "drawing", dir.filePath("plate.svg"), "", record, "", "cad draw",
                                        "", "", "");
    if (listed && !drawing)
      window.project().RememberProduced("dome", "scan", record, "", "", "", "opened", "", "", "");
    if (saved) window.project().NoteSavedPoint();
    window.project().MarkChanged();
    QCOMPARE(window.docs().documentTabs->Unsaved(1), marked);
    bool starred = false;
    for (const QToolButton* button : window.docs().documentTabs->findChildren<QToolButton*>())
      starred = starred || button->text().endsWith('*');
    QCOMPARE(starred, marked);
    QCOMPARE(window.isWindowModified(), titled);
  }

  // A drawing's tab works on the part it was drawn of while that part is beside it:
  // brought forward again from another tab, Draw Again (the Drawing Sheet entry) draws
  // that part, not "No solid part is open".
  void aDrawingTabComingBackDrawsItsPartAgain() {
    QTemporaryDir dir;
    WriteDocumentsFile(dir.filePath("plate.stl"), DocumentsBoxStl(80, 40, 12));
    WriteDocumentsFile(dir.filePath("plate.step"), "ISO-10303-21;\n/* the plate */\n");
    QFile fixture(QStringLiteral(KESK_FIXTURES "/records/bracket.caddrawsheet.json"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QJsonObject drawn = QJsonDocument::fromJson(fixture.readAll()).object();
    drawn.insert("of", QJsonObject{{"path", "plate.step"}, {"sha256", "01"}});
    const QString record = dir.filePath("plate drawing.caddrawsheet.json");
    WriteDocumentsFile(record, QJsonDocument(drawn).toJson());
    MainWindow window;
    window.nobodyHere = true;
    QString why;
    QVERIFY2(window.projectLife().OpenPart(dir.filePath("plate.stl"), why), qPrintable(why));
    window.openers().OpenDrawingSheetRecordFile(record);
    QCOMPARE(window.docs().documents.size(), 2);
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY2(window.docs().SwitchToDocument(2, why), qPrintable(why));
    QVERIFY(window.pages().DrawingSheetPageShowing());
    QCOMPARE(window.openNow().WhyNoDrawingSheet(), QString());
    QCOMPARE(window.openPath, dir.filePath("plate.step"));
  }

  // Open Part of a file already open in its tab reads nothing again: that tab comes to
  // the front, and the line names the file as open already.
  void openingAPartAlreadyOpenBringsItsTab_data() {
    QTest::addColumn<bool>("otherInFront");
    QTest::newRow("its tab in front") << false;
    QTest::newRow("another tab in front") << true;
  }
  void openingAPartAlreadyOpenBringsItsTab() {
    QFETCH(bool, otherInFront);
    QTemporaryDir dir;
    WriteDocumentsFile(dir.filePath("plate.stl"), DocumentsBoxStl(80, 40, 12));
    WriteDocumentsFile(dir.filePath("block.stl"), DocumentsBoxStl(30, 20, 10));
    MainWindow window;
    window.nobodyHere = true;
    QString why;
    QVERIFY2(window.projectLife().OpenPart(dir.filePath("plate.stl"), why), qPrintable(why));
    if (otherInFront) QVERIFY2(window.projectLife().OpenPart(dir.filePath("block.stl"), why), qPrintable(why));
    const QStringList before = DocumentsTestKit::DocumentNames(window);
    QVERIFY2(window.projectLife().OpenPart(dir.filePath("plate.stl"), why), qPrintable(why));
    QCOMPARE(DocumentsTestKit::DocumentNames(window), before);
    QCOMPARE(window.docs().CurrentDocument(), 1);
    QCOMPARE(window.viewport->PartNameAt(0), dir.filePath("plate.stl"));
    QCOMPARE(window.voice().infoLineSaid, QStringLiteral("plate.stl is open already: its tab is in front."));
  }

  // Open Part names what it opened on the info line, a mesh as a solid is named: by the
  // part's name, where a mesh's whole path was cut back to nothing.
  void openPartNamesThePartOnTheInfoLine_data() { DocumentsPlateKinds(); }
  void openPartNamesThePartOnTheInfoLine() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString plate = dir.filePath(name);
    WriteDocumentsPlate(plate);
    MainWindow window;
    window.nobodyHere = true;
    window.voice().infoLine->resize(1400, 20);
    QString why;
    QVERIFY2(window.projectLife().OpenPart(plate, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.partSession().EngineIdle(), 60000);
    // The line is the one the status refresh after every frame puts there.
    const auto shown = [&window] {
      window.RefreshStatus();
      return window.voice().infoLine->text();
    };
    QTRY_COMPARE_WITH_TIMEOUT(shown(), QStringLiteral("plate"), 60000);
  }

  // Open Part, then Import of the same file: the line after the import is the import's,
  // not what was said of the part opened first.
  void anImportOfThePartOpenSaysItsOwnLine_data() { DocumentsPlateKinds(); }
  void anImportOfThePartOpenSaysItsOwnLine() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString plate = dir.filePath(name);
    WriteDocumentsPlate(plate);
    MainWindow window;
    window.nobodyHere = true;
    QString why;
    QVERIFY2(window.projectLife().OpenPart(plate, why), qPrintable(why));
    QTRY_VERIFY(window.partSession().EngineIdle());
    QSignalSpy imported(&window, &MainWindow::ProjectLoaded);
    window.answers().ImportFile(plate);
    QVERIFY(imported.wait(120000));
    QTRY_VERIFY(window.partSession().EngineIdle());
    QVERIFY2(window.lastMessage.startsWith(name + " opened by "), qPrintable(window.lastMessage));
    QVERIFY2(window.voice().infoLineSaid.startsWith(name + " opened by "), qPrintable(window.voice().infoLineSaid));
  }

  // Pressing a tab switches through the window; a refused switch is said under the
  // tab's title and leaves the strip's look on the tab in front.
  void theStripsPressesAreTheWindowsSwitchesAndCloses() {
    MainWindow window;
    OpenThreeDocuments(window);
    window.docs().DocumentBusy(window.docs().documents[2].id, true, "building");
    window.docs().documentTabs->tabs[1].button->click();
    QCOMPARE(window.docs().CurrentDocument(), 3);
    QVERIFY(!window.docs().documentTabs->tabs[1].button->isChecked());
    QVERIFY(window.docs().documentTabs->tabs[3].button->isChecked());
    QCOMPARE(window.sectionView->Title(), QStringLiteral("Switching to a"));
    QCOMPARE(window.lastMessage, QStringLiteral("c is busy (building). Wait for it to finish."));
    window.docs().DocumentBusy(window.docs().documents[2].id, false, QString());
    window.docs().documentTabs->tabs[1].button->click();
    QCOMPARE(window.docs().CurrentDocument(), 1);
    window.docs().documentTabs->tabs[2].closeButton->click();
    QCOMPARE(DocumentsTestKit::DocumentNames(window), (QStringList{"a", "c"}));
    QCOMPARE(window.docs().CurrentDocument(), 1);
    window.docs().DocumentBusy(window.docs().documents[0].id, true, "building");
    window.docs().documentTabs->tabs[1].closeButton->click();
    QCOMPARE(window.sectionView->Title(), QStringLiteral("Closing a"));
    QCOMPARE(window.docs().documentTabs->Count(), 3);
  }

  // A workspace whose side column is another width, or absent, moves the strip under a
  // still pointer: a press that comes at once lands on no close button, which was not
  // where the person aimed; a moment later the close button takes it.
  void aCloseButtonTakesNoPressJustAfterTheStripMoved_data() {
    QTest::addColumn<QString>("workspace");
    QTest::newRow("no side column") << "Assist";
    QTest::newRow("a wider side column") << "Strength";
  }
  void aCloseButtonTakesNoPressJustAfterTheStripMoved() {
    QFETCH(QString, workspace);
    MainWindow window;
    window.nobodyHere = true;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto designAgain = qScopeGuard([&window] { window.workspacesSide().SetWorkspace("Model"); });
    OpenThreeDocuments(window);
    DocumentTabs* strip = window.docs().documentTabs;
    QTRY_VERIFY(!strip->Settling());
    const QPoint before = strip->mapTo(&window, QPoint());
    QSignalSpy closes(strip, &DocumentTabs::CloseWanted);
    window.workspacesSide().SetWorkspace(workspace);
    // The window lays its docks out anew; no timer has run yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(strip->mapTo(&window, QPoint()) != before);
    QToolButton* close = strip->tabs[2].closeButton;
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(closes.count(), 0);
    QCOMPARE(window.docs().DocumentCount(), 4);
    // A moment later the same press closes the tab.
    QTRY_VERIFY(!strip->Settling());
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(closes.count(), 1);
    QCOMPARE(closes.first().first().toInt(), 2);
    QCOMPARE(DocumentsTestKit::DocumentNames(window), (QStringList{"a", "c"}));
  }

  // Only a part on the kernel whose history moved since its save asks.
  void closingAsksOnlyAboutAnUnsavedPart_data() {
    QTest::addColumn<int>("savedAt");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("exported");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<QString>("projectFile");  // the project file the window has read; empty for none
    const QString opened = "a has edits since it was opened that no file holds yet. Save writes the part and its "
                           "spec to their files; Discard closes the tab without saving.";
    QTest::newRow("saved") << 3 << 3 << false << "Cancel" << true << "" << "";
    QTest::newRow("never answered") << -1 << 3 << false << "Cancel" << true << "" << "";
    QTest::newRow("unsaved, cancel") << 0 << 3 << false << "Cancel" << false << opened << "";
    QTest::newRow("unsaved, discard") << 1 << 3 << false << "Discard" << true << opened << "";
    QTest::newRow("exported, then edited")
        << 2 << 3 << true << "Cancel" << false
        << "a has edits since it was last saved that no file holds yet. Save writes the part and its spec to their "
           "files; Discard closes the tab without saving."
        << "";
    QTest::newRow("saved with its project, then edited")
        << 2 << 3 << true << "Cancel" << false
        << "a changed since the last save. Save keeps the part as it is now in the project; Discard puts its files "
           "back as the last save left them and closes the tab."
        << "/p/Block.keskproj.json";
  }

  void closingAsksOnlyAboutAnUnsavedPart() {
    QFETCH(int, savedAt);
    QFETCH(int, at);
    QFETCH(bool, exported);
    QFETCH(QString, button);
    QFETCH(bool, closed);
    QFETCH(QString, informative);
    QFETCH(QString, projectFile);
    MainWindow window;
    OpenThreeDocuments(window);
    window.project().workingSet.path = projectFile;
    const QPointer<EngineSession> first = ParkKernelPart(window, 1, savedAt, at);
    window.docs().documents[0].partSession.exported = exported;
    QString text;
    QString shown;
    AnswerDocumentBox(button, &text, &shown);
    QString said;
    QCOMPARE(window.docs().CloseDocument(1, said, false), closed);
    QCOMPARE(said, closed ? QString() : QStringLiteral("Cancelled"));
    QCOMPARE(text, informative.isEmpty() ? QString() : QStringLiteral("Unsaved edits on a"));
    QCOMPARE(shown, informative);
    QCOMPARE(DocumentsTestKit::DocumentNames(window), closed ? (QStringList{"b", "c"}) : (QStringList{"a", "b", "c"}));
    // A tab closed behind the one in front leaves that one in front.
    QCOMPARE(window.docs().CurrentDocument(), closed ? 2 : 3);
    QCOMPARE(window.docs().documentTabs->Title(window.docs().CurrentDocument()), QStringLiteral("c"));
    if (closed) {
      QTRY_VERIFY(first.isNull());
    } else {
      QVERIFY(!first.isNull());
    }
  }

  // An edited part of a saved project asks before its tab goes, closed with its tab's
  // own button: Cancel keeps it, Discard closes it with the edit still the project's
  // unsaved work, and Save keeps the part and its project as they now stand.
  void closingAnEditedPartOfASavedProjectAsks_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("cancel") << "Cancel";
    QTest::newRow("discard") << "Discard";
    QTest::newRow("save") << "Save";
  }

  void closingAnEditedPartOfASavedProjectAsks() {
    QFETCH(QString, button);
    QTemporaryDir folder;
    MainWindow w;
    QString why;
    QVERIFY2(CloseTabEditedPlateOfProject(w, folder, why), qPrintable(why));
    QCOMPARE(DocumentsTestKit::DocumentNames(w), (QStringList{"cube.stl", "plate"}));
    QCOMPARE(w.docs().CurrentDocument(), 2);
    QVERIFY(w.docs().documentTabs->Unsaved(2));
    QString text;
    QString informative;
    AnswerDocumentBox(button, &text, &informative);
    emit w.docs().documentTabs->CloseWanted(2);
    QCOMPARE(text, QStringLiteral("Unsaved edits on plate"));
    QCOMPARE(informative, QStringLiteral("plate changed since the last save: Box1 size 70, 28, 10. Save keeps the "
                                         "part as it is "
                                         "now in the project; Discard puts its files back as the last save left "
                                         "them and closes the tab."));
    if (button == "Cancel") {
      QCOMPARE(DocumentsTestKit::DocumentNames(w), (QStringList{"cube.stl", "plate"}));
      QVERIFY(w.docs().documentTabs->Unsaved(2));
      return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(DocumentsTestKit::DocumentNames(w), QStringList{"cube.stl"}, 60000);
    // The tab that comes forward is shown as it is: the scan holds nothing unsaved.
    QCOMPARE(w.docs().CurrentDocument(), 1);
    QVERIFY(!w.docs().documentTabs->Unsaved(1));
    // Discard keeps nothing of the edit: the part's files are as the save left them, so
    // nothing is unsaved and the part reopens as it was saved.
    QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 60000);
    QVERIFY(!w.project().unsaved);
    if (button != "Discard") return;
    w.projectLife().LoadProject(folder.path());
    QCOMPARE(DocumentsTestKit::DocumentNames(w), (QStringList{"cube.stl", "plate"}));
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.name == "plate" &&
                                 w.docs().DocumentInFront()->kind == "part on the kernel",
                             60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid").toObject().value("sizeMm"),
                              QJsonValue(QJsonArray{70, 28, 12}), 60000);
    QVERIFY(!w.docs().documentTabs->Unsaved(2));
    QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 60000);
  }

  // The project open now, opened again after its part's tab was closed, brings the part
  // back in a tab of its own, in front, as the project holds it, its saved edits and all;
  // a tab still open is not opened a second time.
  void openingTheOpenProjectAgainBringsBackItsClosedPart() {
    QTemporaryDir folder;
    MainWindow w;
    QString why;
    QVERIFY2(CloseTabEditedPlateOfProject(w, folder, why), qPrintable(why));
    AnswerDocumentBox("Save", nullptr, nullptr);
    emit w.docs().documentTabs->CloseWanted(2);
    QTRY_COMPARE_WITH_TIMEOUT(DocumentsTestKit::DocumentNames(w), QStringList{"cube.stl"}, 60000);
    w.projectLife().LoadProject(folder.path());
    QCOMPARE(DocumentsTestKit::DocumentNames(w), (QStringList{"cube.stl", "plate"}));
    QCOMPARE(w.docs().CurrentDocument(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && w.partInHand.name == "plate" &&
                                 w.docs().DocumentInFront()->kind == "part on the kernel",
                             60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("solid").toObject().value("sizeMm"),
                              QJsonValue(QJsonArray{70, 28, 10}), 60000);
    // Once more, with every part of the project on a tab, nothing new opens.
    w.projectLife().LoadProject(folder.path());
    QCOMPARE(DocumentsTestKit::DocumentNames(w), (QStringList{"cube.stl", "plate"}));
    QCOMPARE(w.docs().CurrentDocument(), 2);
  }

  // A part whose study's force changed since the save asks on closing too; the scan that
  // comes forward in the Strength workspace is shown as it is, unmarked.
  void aStudyEditAsksAndTheTabComingForwardIsUnmarked() {
    QTemporaryDir folder;
    MainWindow w;
    const auto modelAgain = qScopeGuard([&w] { w.workspacesSide().SetWorkspace("Model"); });
    QString why;
    QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
    const QString cube = folder.filePath("cube.stl");
    QFile stl(cube);
    QVERIFY(stl.open(QIODevice::WriteOnly));
    stl.write("solid cube\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 10 10 0\n"
              "endloop\nendfacet\nendsolid cube\n");
    stl.close();
    QVERIFY2(w.scan().ImportScanFile(cube, why), qPrintable(why));
    const QString plate = folder.filePath("plate.cadspec.json");
    QFile spec(plate);
    QVERIFY(spec.open(QIODevice::WriteOnly));
    spec.write(QJsonDocument(QJsonObject{{"name", "plate"},
                                         {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}})
                   .toJson());
    spec.close();
    w.partSession().HandmakePart(plate);
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(w) && DocumentsTestKit::BoxFace(w, 1, 0, 0) > 0, 60000);
    w.workspacesSide().SetWorkspace("Strength");
    StudyPanel* panel = w.study().studyPanel;
    QVERIFY(panel);
    DocumentsTestKit::HoldAndPushBox(w, *panel);
    if (QTest::currentTestFailed()) return;
    QVERIFY(DocumentsTestKit::SavedWhole(w, folder.filePath("Block.keskproj.json")));
    QTRY_VERIFY_WITH_TIMEOUT(!w.isWindowModified(), 60000);
    for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == "study.force-value") box->setValue(600);
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().documentTabs->Unsaved(2), 60000);
    QString text;
    AnswerDocumentBox("Discard", &text, nullptr);
    emit w.docs().documentTabs->CloseWanted(2);
    QCOMPARE(text, QStringLiteral("Unsaved edits on plate"));
    QCOMPARE(DocumentsTestKit::DocumentNames(w), QStringList{"cube.stl"});
    QCOMPARE(w.docs().CurrentDocument(), 1);
    QVERIFY(!w.docs().documentTabs->Unsaved(1));
  }

  // The tab before a closed front tab comes to the front, Home after the first.
  void closingTheFrontTabShowsTheOneBefore() {
    MainWindow window;
    OpenThreeDocuments(window);
    const QPointer<EngineSession> own = new EngineSession(&window);
    window.session = own;
    window.partInHand.name = "c";
    new QTreeWidgetItem(window.details, QStringList{"c's row"});
    QString why;
    QVERIFY2(window.docs().CloseDocument(3, why, false), qPrintable(why));
    QCOMPARE(DocumentsTestKit::DocumentNames(window), (QStringList{"a", "b"}));
    QCOMPARE(window.docs().CurrentDocument(), 2);
    QVERIFY(window.partInHand.name.isEmpty());
    QVERIFY(!DocumentsRows(window.details).contains("c's row"));
    QTRY_VERIFY(own.isNull());
    QVERIFY2(window.docs().CloseDocument(1, why, false), qPrintable(why));
    QCOMPARE(window.docs().CurrentDocument(), 1);
    QCOMPARE(DocumentsTestKit::DocumentNames(window), QStringList{"b"});
    QVERIFY2(window.docs().CloseDocument(1, why, false), qPrintable(why));
    QCOMPARE(window.docs().CurrentDocument(), 0);
    QCOMPARE(window.openPathWhy, QStringLiteral("Home is in front: pick a document tab or open one"));
  }

  // A study tab: its title carries the study word, closing it puts its result down,
  // and coming back to it opens its record again in the same tab.
  void aStudyTabKeepsItsRecordAndClosingForgetsTheResult() {
    MainWindow window;
    QVERIFY(window.docs().BeginDocument("study", "bracket.cadstress.json", "/p/bracket.cadstress.json"));
    QCOMPARE(window.docs().documents[0].title, QStringLiteral("bracket stress"));
    // Why nothing can be solved here says what the tab is and where to go, in a person's words.
    QCOMPARE(window.openPathWhy,
             QStringLiteral("this tab shows a saved result; switch to its part's tab to solve the study again"));
    QVERIFY(window.docs().BeginDocument("part", "gear", "/p/gear.stl"));
    QString why;
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(window.docs().documents.size(), 2);
    QVERIFY(!window.docs().reopeningStudy);
    // Come back to, it says so again.
    QCOMPARE(window.openPathWhy,
             QStringLiteral("this tab shows a saved result; switch to its part's tab to solve the study again"));
    // Its record is opened again in the same tab; this one is not on disk, so the sheet
    // says why under the opener's heading.
    QVERIFY2(window.study().studySheet->WhatItSays().startsWith(QStringLiteral("Opening stress results")),
             qPrintable(window.study().studySheet->WhatItSays()));

    window.study().shownStudyKind = "Strength";
    QVERIFY2(window.docs().CloseDocument(1, why, false), qPrintable(why));
    QVERIFY(window.study().shownStudyKind.isEmpty());
    QVERIFY(window.resultPanels().resultPanel->WhatItSays().contains("No result open: the last one was closed, and the part is back"));
    QCOMPARE(window.docs().CurrentDocument(), 0);
  }

  // A parked page other than Home, the viewport and the first-run page comes back.
  void theCentrePageComesBackUnlessItIsAStartPage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("back");
    QTest::newRow("section sheet") << "section" << true;
    QTest::newRow("start page") << "start" << false;
    QTest::newRow("first-run page") << "first-run" << false;
  }

  void theCentrePageComesBackUnlessItIsAStartPage() {
    QFETCH(QString, page);
    QFETCH(bool, back);
    MainWindow window;
    QVERIFY(window.docs().BeginDocument("part", "a", "/p/a"));
    const int index = page == "section"  ? window.pages().sectionPage.index
                      : page == "start" ? 0
                                        : window.pages().firstRunPage.index;
    window.centreStack->setCurrentIndex(index);
    QVERIFY(window.docs().BeginDocument("part", "b", "/p/b"));
    QCOMPARE(window.docs().documents[0].page, index);
    QString why;
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(window.centreStack->currentIndex(), back ? index : 1);
  }

  // Leaving for another folder closes every tab; an unsaved part asks, and a cancelled
  // one stays.
  void leavingTheProjectAsksAboutAnUnsavedTab() {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("one"));
    QDir().mkpath(dir.filePath("two"));
    MainWindow window;
    window.projectRoot = dir.filePath("one");
    OpenThreeDocuments(window);
    ParkKernelPart(window, 2, 1, 3);
    QString text;
    AnswerDocumentBox("Cancel", &text, nullptr);
    window.projectLife().LeaveTheLastProject(dir.filePath("two"));
    QCOMPARE(text, QStringLiteral("Unsaved edits on b"));
    QCOMPARE(DocumentsTestKit::DocumentNames(window), (QStringList{"b"}));
    QCOMPARE(window.docs().CurrentDocument(), 1);
  }

  // Save writes the part through the engine first; its tab closes once the file is in.
  // While a build of the part runs its tab is not closed at all, and the build saves it.
  void saveExportsThePartThenClosesItsTab_data() {
    QTest::addColumn<bool>("building");
    QTest::newRow("nothing building") << false;
    QTest::newRow("while a build runs") << true;
  }

  void saveExportsThePartThenClosesItsTab() {
    QFETCH(bool, building);
    QTemporaryDir dir;
    DocumentsEnv slow("KESK_STANDIN_EXPORT_MS", "300");
    const QString specPath = dir.filePath("bracket.cadspec.json");
    WriteDocumentsSpec(specPath, DocumentsBox("bracket", 5));
    MainWindow window;
    QVERIFY(OpenDocumentsPart(window, specPath));
    QCOMPARE(window.docs().CurrentDocument(), 1);
    const QJsonObject changed = DocumentsBox("bracket", 8);
    QVERIFY(EditDocumentsPart(window, changed));
    const QPointer<EngineSession> held = window.session.data();
    QString why;
    if (building) {
      window.revisions().CommitHandRevision(false, {});
      QVERIFY(!window.docs().CloseDocument(1, why, false));
      QCOMPARE(why, QStringLiteral("bracket has 1 operation running. Wait for it to finish."));
      QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.committing, 60000);
      // The part's files hold it; the tab is marked only while the project's list names
      // its new revision where no project file does.
      QCOMPARE(window.docs().documentTabs->Unsaved(1), window.project().unsaved);
      // Marked, it asks before it goes, as every marked part does.
      QString asked;
      AnswerDocumentBox("Discard", &asked, nullptr);
      QVERIFY2(window.docs().CloseDocument(1, why, false), qPrintable(why));
      QCOMPARE(asked, window.project().unsaved ? QStringLiteral("Unsaved edits on bracket") : QString());
    } else {
      AnswerDocumentBox("Save", nullptr, nullptr);
      QVERIFY2(window.docs().CloseDocument(1, why, false), qPrintable(why));
      QCOMPARE(window.docs().documents.size(), 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(window.docs().documents.isEmpty(), 60000);
    QCOMPARE(window.docs().CurrentDocument(), 0);
    QTRY_VERIFY(held.isNull());
    QFile beside(specPath);
    QVERIFY(beside.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(beside.readAll()).object(), changed);
  }

  // A save that kept the solid but not the spec beside it is no save: the tab stays open
  // and the question is asked again, and the file of another part beside it is kept.
  void aSaveThatKeptOnlyTheSolidAsksAgain() {
    QTemporaryDir dir;
    const QByteArray foreign = "{\"name\": \"plate\", \"kept\": \"by hand\"}\n";
    {
      QFile beside(dir.filePath("plate.cadspec.json"));
      QVERIFY(beside.open(QIODevice::WriteOnly));
      beside.write(foreign);
    }
    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    QVERIFY(window.partSession().StartPartSessionIn(dir.path(), "plate"));
    window.handChain().AskPartLoad(DocumentsBox("plate", 5));
    QVERIFY(loaded.wait(120000));
    QTRY_VERIFY_WITH_TIMEOUT(window.session->waiting.isEmpty(), 60000);
    QVERIFY(EditDocumentsPart(window, DocumentsBox("plate", 8)));

    QStringList asked;
    AnswerDocumentBoxesInTurn(&window, {"Save", "Cancel"}, &asked);
    QString why;
    QVERIFY2(window.docs().CloseDocument(1, why, false), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 2, 60000);
    QCOMPARE(asked, (QStringList{"Unsaved edits on plate", "Unsaved edits on plate"}));
    QCOMPARE(DocumentsTestKit::DocumentNames(window), QStringList{"plate"});
    QVERIFY(window.docs().documentTabs->Unsaved(1));
    QCOMPARE(window.lastMessage, QStringLiteral("Saved plate as a solid only; its history was not kept: "
                                                "plate.cadspec.json already holds the spec of another part and "
                                                "was left as it was"));
    QFile beside(dir.filePath("plate.cadspec.json"));
    QVERIFY(beside.open(QIODevice::ReadOnly));
    QCOMPARE(beside.readAll(), foreign);
  }

  // Busy documents say so in their own line of the hand's lines; without a strip the
  // window has no tabs to say or to switch.
  void theLinesForTheHand() {
    MainWindow window;
    OpenThreeDocuments(window);
    window.docs().DocumentBusy(window.docs().documents[1].id, true, "building");
    const QStringList lines = window.docs().DocumentsSaid();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], QStringLiteral("a\tpart\topen\tsaved\tdocuments.a"));
    QCOMPARE(lines[2], QStringLiteral("b\tpart\topen\tsaved\tdocuments.b\tbusy: building"));
    QCOMPARE(lines[3], QStringLiteral("c\tpart\tcurrent\tsaved\tdocuments.c"));
    window.docs().DocumentBusy(99, true, "ghost");
    QCOMPARE(window.docs().DocumentsSaid(), lines);
    // The hand reads the strip as these lines.
    window.show();
    const QJsonObject read = window.hand->AnswerAs("model", QJsonObject{{"op", "read"}, {"id", "documents"}});
    QVERIFY2(read.value("ok").toBool(), qPrintable(read.value("refused").toString()));
    QCOMPARE(read.value("shows").toObject().value("tabs").toArray(), QJsonArray::fromStringList(lines));

    delete window.docs().documentTabs.data();
    QCOMPARE(window.docs().DocumentsSaid(), QStringList{"no document tabs: this window has no middle"});
    QString why;
    QVERIFY(!window.docs().SwitchToDocument(0, why));
    QCOMPARE(why, QStringLiteral("No document tabs."));
    QVERIFY(!window.docs().CloseDocument(1, why, false));
    QCOMPARE(why, QStringLiteral("No document tabs."));
    QVERIFY(window.docs().BeginDocument("part", "d", "/parts/d"));
    QCOMPARE(window.docs().beganDocument, 3);
    QCOMPARE(window.docs().documents.size(), 3);
  }
};

KESK_GL_TEST(MainWindowDocumentsTest)
#include "MainWindowDocumentsTest.moc"

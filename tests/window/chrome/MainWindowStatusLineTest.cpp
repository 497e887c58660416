// The status line says what is so now: a line that has been replaced never comes back,
// and what a person did is said there.

#include "KeskTest.h"
#include "RenderTestKit.h"

#include "commands/Feedback.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "project/OutlinerPanel.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

class MainWindowStatusLineTest : public QObject {
  Q_OBJECT

 private slots:
  // The pointer passing over a ribbon button and leaving it gives back the line shown
  // last: not a wait that its outcome replaced, nor a message that a later one replaced
  // (the line refreshed in between, as it is after every frame drawn).
  // The grid readout stands under the viewport only: a drawing's sheet in front has no
  // ground grid, and the part's view brought back has it again.
  void noGridReadoutOverADrawingSheet() {
    MainWindow w;
    w.pages().ShowViewportPage();
    QVERIFY(w.voice().gridLabel->isVisibleTo(&w));
    w.pages().ShowDrawingSheetPage(true);
    QVERIFY(w.pages().DrawingSheetPageShowing());
    QVERIFY(!w.voice().gridLabel->isVisibleTo(&w));
    w.workspacesSide().SetWorkspace("Model");
    QVERIFY(!w.voice().gridLabel->isVisibleTo(&w));
    w.pages().ShowViewportPage();
    QVERIFY(w.voice().gridLabel->isVisibleTo(&w));
  }

  void aRibbonButtonLeftGivesBackTheLineShownLast_data() {
    QTest::addColumn<QStringList>("steps");  // "say:", "show:" or "refresh"
    QTest::addColumn<QString>("last");
    QTest::newRow("a wait, then its outcome")
        << QStringList{"say:Saved desk in Projects", "show:Looking for Blender before the render starts",
                       "show:Rendered 40 x 30 in 0.4 s"}
        << "Rendered 40 x 30 in 0.4 s";
    QTest::newRow("a message, then another")
        << QStringList{"say:Posted desk profile.nc; its tool path is drawn over the part in the Part workspace",
                       "refresh", "say:Saved desk in Projects"}
        << "Saved desk in Projects";
  }
  void aRibbonButtonLeftGivesBackTheLineShownLast() {
    QFETCH(QStringList, steps);
    QFETCH(QString, last);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLabel* line = window.voice().infoLine;
    QVERIFY(line);
    QWidget* control = nullptr;
    // Explain has no meta-object of its own: it is known by its name.
    for (QObject* object : window.findChildren<QObject*>(QStringLiteral("Explain")))
      if (static_cast<Explain*>(object)->label == line) control = qobject_cast<QWidget*>(object->parent());
    QVERIFY(control);
    for (const QString& step : steps) {
      if (step.startsWith("say:")) window.SayEngine(step.mid(4), false);
      if (step.startsWith("show:")) window.ShowOnInfoLine(step.mid(5));
      if (step == "refresh") window.RefreshStatus();
    }
    QCOMPARE(line->text(), last);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(control, &enter);
    QVERIFY(line->text() != last);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(control, &leave);
    QCOMPARE(line->text(), last);
  }

  // A feature chosen in the Model Tree is named as selected, by its row's name.
  void aFeatureChosenInTheTreeIsNamedAsSelected() {
    const QJsonObject pad{{"kind", "pad"}, {"sketch", "base"}, {"heightMm", 10}};
    const QJsonObject spec{
        {"name", "plate"},
        {"solid", QJsonObject{{"kind", "hole"}, {"face", "top"}, {"depthMm", 4}, {"diameterMm", 3}, {"of", pad}}}};
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.partInHand.spec = spec;
    window.partSpec = spec;
    auto* tree = qobject_cast<OutlinerPanel*>(window.outliner);
    QVERIFY(tree);
    emit tree->NodeChosen("solid.of");
    window.RefreshStatus();
    QCOMPARE(window.voice().selectionLabel->text(), QStringLiteral("Selected  Extrude1"));
    emit tree->NodeChosen("solid");
    window.RefreshStatus();
    QCOMPARE(window.voice().selectionLabel->text(), QStringLiteral("Selected  Hole1"));
  }

  // Under inches a body placed is said in the setting's four significant figures, as
  // Properties gives its sizes, never at the five of four fixed places.
  void aBodyPlacedIsSaidInTheFiguresOfTheSetting_data() {
    QTest::addColumn<QJsonObject>("node");
    QTest::addColumn<QString>("said");
    QTest::newRow("a box") << QJsonObject{{"kind", "box"},
                                          {"sizeMm", QJsonArray{40, 40, 40}},
                                          {"atMm", QJsonArray{40, -20, 0}}}
                           << "box 1.575 x 1.575 x 1.575 in placed at 1.575, -0.7874, 0 in; its sizes are in "
                              "Properties";
    QTest::newRow("a cylinder") << QJsonObject{{"kind", "cylinder"},
                                               {"radiusMm", 10},
                                               {"heightMm", 20},
                                               {"atMm", QJsonArray{0, 0, 12.7}}}
                                << "cylinder height 0.7874 in, radius 0.3937 in placed at 0, 0, 0.5 in; its sizes "
                                   "are in Properties";
  }
  void aBodyPlacedIsSaidInTheFiguresOfTheSetting() {
    QFETCH(QJsonObject, node);
    QFETCH(QString, said);
    const Figures::Setting before = Figures::Now();
    Figures::Now().system = Figures::System::Inches;
    Figures::Now().decimals = -1;
    MainWindow window;
    window.bodies().SayWherePlaced(node);
    const QString got = window.handChain().sayAfterPreview;
    Figures::Now() = before;
    QCOMPARE(got, said);
  }

  // A feature chosen in the tree after a face was picked is what is selected now: the
  // readout kept naming the face beside the feature the Properties showed.
  void aFeatureChosenAfterAFacePickIsWhatIsSelected_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("said");
    QTest::newRow("the feature in hand again") << "solid.of" << "Selected  Extrude1";
    QTest::newRow("another feature") << "solid" << "Selected  Hole1";
  }
  void aFeatureChosenAfterAFacePickIsWhatIsSelected() {
    QFETCH(QString, chosen);
    QFETCH(QString, said);
    const QJsonObject pad{{"kind", "pad"}, {"sketch", "base"}, {"heightMm", 10}};
    const QJsonObject spec{
        {"name", "plate"},
        {"solid", QJsonObject{{"kind", "hole"}, {"face", "top"}, {"depthMm", 4}, {"diameterMm", 3}, {"of", pad}}}};
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.partInHand.spec = spec;
    window.partSpec = spec;
    auto* tree = qobject_cast<OutlinerPanel*>(window.outliner);
    QVERIFY(tree);
    // Faces 1 to 6, one triangle each, so that face 6 can be picked.
    QList<PartFaceRun> runs;
    for (int face = 1; face <= 6; ++face) runs.append({face, face - 1, 1});
    window.viewport->TakeFaceRuns(runs);
    emit tree->NodeChosen("solid.of");
    window.viewport->LightFace(6);
    window.docks().TookFacePick(6, 10);
    window.RefreshStatus();
    QCOMPARE(window.voice().selectionLabel->text(), QStringLiteral("Selected  Face 6"));
    emit tree->NodeChosen(chosen);
    window.RefreshStatus();
    QCOMPARE(window.voice().selectionLabel->text(), said);
    // A face picked after the feature is again what is selected.
    window.docks().TookFacePick(6, 10);
    window.RefreshStatus();
    QCOMPARE(window.voice().selectionLabel->text(), QStringLiteral("Selected  Face 6"));
  }

  // A binary STL far shorter than its count, its one facet garbage, is refused for what
  // is wrong with it, and the whole sentence stands on the status line of a laptop's
  // window, as it does in Messages.
  void aCorruptScanIsRefusedInOneWholeSentence_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("scanInFront");
    QTest::newRow("asked by the window") << QString() << false;
    QTest::newRow("Surface menu") << QStringLiteral("surface.import-scan") << false;
    QTest::newRow("Surface menu, over a scan") << QStringLiteral("surface.import-scan") << true;
  }
  void aCorruptScanIsRefusedInOneWholeSentence() {
    QFETCH(QString, road);
    QFETCH(bool, scanInFront);
    QTemporaryDir dir;
    QByteArray bytes(80, ' ');
    const quint32 count = 5000;
    for (int shift = 0; shift < 32; shift += 8) bytes.append(char((count >> shift) & 0xff));
    while (bytes.size() < 147) bytes.append(QByteArray("\x01\x02garbage"));
    bytes.truncate(147);
    QFile file(dir.filePath("corrupt.stl"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    MainWindow window;
    window.resize(1366, 768);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString said =
        QStringLiteral("corrupt.stl could not be read as a scan: its header promises 5000 triangles, but its 147 "
                       "bytes hold at most 1, so the file is cut short or is not an STL file");
    if (road.isEmpty()) {
      QString why;
      QVERIFY(!window.scan().ImportScanFile(file.fileName(), why));
      window.SayRefused(QStringLiteral("Import Scan"), why);
      QCOMPARE(why, said);
    } else {
      QString asked = dir.filePath("good.stl");
      window.bar().menuAsk.open = [&asked](const QString&, const QString&, const QString&) { return asked; };
      QAction* entry = window.Command(road);
      QVERIFY(entry);
      if (scanInFront) {
        QVERIFY(RenderTestKit::WriteCubeStl(asked));
        entry->trigger();
        QVERIFY(window.viewport->ScanDocNow());
      }
      asked = file.fileName();
      entry->trigger();
      QCOMPARE(window.lastMessage, said);
      window.RefreshStatus();
      if (scanInFront) {
        // The dialog closes under the pointer, over a tool-row button that can act and
        // so has nothing to explain: the refusal stays where it was said.
        auto* box = window.findChild<QWidget*>(QStringLiteral("ToolBoxScanFitSurface"));
        QVERIFY(box);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(box, &enter);
      }
    }
    QCOMPARE(window.voice().infoLine->text(), said);
  }

  // An STL opened or imported as a scan from inside the project folder says what became
  // of it, as one from outside says it was copied in.
  void anStlFromInsideTheProjectFolderSaysWhatWasDone_data() {
    QTest::addColumn<bool>("scan");
    QTest::newRow("opened as a part") << false;
    QTest::newRow("imported as a scan") << true;
  }
  void anStlFromInsideTheProjectFolderSaysWhatWasDone() {
    QFETCH(bool, scan);
    QTemporaryDir dir;
    const QString folder = dir.filePath("desk");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(RenderTestKit::WriteCubeStl(folder + "/cube20.stl"));
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.projectLife().LoadProject(folder);
    QCOMPARE(window.projectRoot, folder);
    QString why;
    if (scan)
      QVERIFY2(window.scan().ImportScanFile(folder + "/cube20.stl", why), qPrintable(why));
    else
      QVERIFY2(window.projectLife().OpenPart(folder + "/cube20.stl", why), qPrintable(why));
    const QString said = QStringLiteral("cube20.stl is in the project folder desk, so the project keeps it where it is");
    QTRY_COMPARE(window.lastMessage, said);
    // Still so once the window has read the folder and drawn the file.
    QTRY_VERIFY_WITH_TIMEOUT(window.partSession().EngineIdle(), 60000);
    QCOMPARE(window.lastMessage, said);
    QCOMPARE(window.project().workingSet.items.size(), 1);
  }

  // A report no viewer opened is said in a line the status bar holds whole at either
  // screen; the whole path waits on the line after it.
  void aReportNoViewerOpenedFitsTheLine_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("under");
    // As deep as a project under Documents.
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << "Documents/Kesk Projects/Puck";
    QTest::newRow("1366 x 768") << QSize(1366, 768) << "Documents/Kesk Projects/Puck";
    // A sentence past 140 characters that the wide line has room for keeps its folder.
    QTest::newRow("1920 x 1080, a deeper folder")
        << QSize(1920, 1080) << "Documents/Kesk Projects/Brackets/Puck housing, rev B";
  }
  void aReportNoViewerOpenedFitsTheLine() {
    QFETCH(QSize, size);
    QFETCH(QString, under);
    QTemporaryDir dir;
    const QString folder = dir.filePath(under);
    QVERIFY(QDir().mkpath(folder));
    const QString record = folder + "/Part1.cadthermal.json";
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/plate.cadthermal.json"), record));
    // The engine runs in the project's folder: this one, not one a test before left gone.
    const QString root = Engine::ProjectRoot();
    Engine::SetProjectRoot(folder);
    const auto restore = qScopeGuard([&root] { Engine::SetProjectRoot(root); });
    MainWindow window;
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.study().NoteStudyRecordOpen(1, record);
    window.bar().menuAsk.view = [](const QString&) { return false; };
    window.study().WriteStudyReport(folder + "/Part1.thermal.report.pdf");
    QTRY_VERIFY2_WITH_TIMEOUT(window.study().reportWritten, qPrintable(window.lastMessage), 60000);
    KeskTest::SettleLayout(window);
    const QLabel* line = window.voice().infoLine;
    QCOMPARE(line->text(), QStringLiteral("Report saved: Part1.thermal.report.pdf, 2 pages; no PDF viewer opened it; "
                                          "it is in %1")
                               .arg(folder));
    QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->width(),
             qPrintable(QStringLiteral("%1 px of text on a line %2 px wide")
                            .arg(line->fontMetrics().horizontalAdvance(line->text()))
                            .arg(line->width())));
    // A report saved is no warning; Messages keeps where it is, as information.
    QVERIFY(!window.voice().lastWarning);
    const QList<Feedback::Entry>& entries = Feedback::For(&window)->entries;
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.back().level, Feedback::Info);
    QCOMPARE(entries.back().text, line->text());
    for (const Feedback::Entry& entry : entries) QVERIFY2(entry.level != Feedback::Warning, qPrintable(entry.text));
  }
};

KESK_GL_TEST(MainWindowStatusLineTest)
#include "MainWindowStatusLineTest.moc"

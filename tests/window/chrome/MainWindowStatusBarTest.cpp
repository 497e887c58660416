#include "KeskTest.h"
#include "UnitsBack.h"

#include "commands/Feedback.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "common/Figures.h"
#include "window/docks/PagesFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/chrome/VoiceFamily.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <vector>

namespace {

// Counts the times a widget was shown, so that a mark that came and went is caught.
class ShowCounter : public QObject {
 public:
  int shown = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shown;
    return QObject::eventFilter(watched, event);
  }
};

// A slowed "cad import": the verb with the stage word "Importing".
void SlowImport(QObject* owner, int sleepMs, bool& done) {
  qputenv("KESK_STANDIN_RUN_SLEEP_MS", QByteArray::number(sleepMs));
  Engine::RunJsonAsync(owner, {"cad", "import", "missing.step"}, [&done](const EngineReply&) { done = true; }, 30000);
  qunsetenv("KESK_STANDIN_RUN_SLEEP_MS");
}

// A "cad import" that goes until the gate lets it answer.
void HeldImport(QObject* owner, const KeskTest::RunGate& gate, bool& done) {
  const KeskTest::Env held("KESK_STANDIN_RUN_HOLD", gate.Name());
  Engine::RunJsonAsync(owner, {"cad", "import", "missing.step"}, [&done](const EngineReply&) { done = true; }, 60000);
}

}  // namespace

class MainWindowStatusBarTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // The surface the program asks for at start, before any viewport exists.
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
  }

  void ItemsInTheirPlaces() {
    MainWindow window;
    QStatusBar* bar = window.statusBar();
    QCOMPARE(window.voice().infoLine->text(), QStringLiteral("Ready"));
    QCOMPARE(window.voice().infoLine->textFormat(), Qt::PlainText);
    QCOMPARE(window.voice().infoLine->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(window.voice().machineItem->textFormat(), Qt::RichText);
    QCOMPARE(window.voice().messagesButton->property("handId").toString(), QStringLiteral("status.messages"));
    QVERIFY(window.voice().messagesButton->isHidden());
    QVERIFY(window.voice().busyMark->isHidden());
    // The right end, left to right: Messages, busy mark, cursor, grid, selection, geometry.
    const VoiceFamily& voice = window.voice();
    QList<QWidget*> right{voice.messagesButton, voice.busyMark,       voice.cursorSlot,
                          voice.gridLabel,      voice.selectionLabel, voice.machineItem};
    for (QWidget* item : right) QCOMPARE(item->parentWidget(), static_cast<QWidget*>(bar));
    // The grid readout stands in the bar away from the Home page.
    window.pages().ShowViewportPage();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.voice().messagesButton->show();
    window.voice().busyMark->show();
    window.voice().machineItem->show();
    for (int i = 1; i < right.size(); ++i) QVERIFY(right.at(i - 1)->x() < right.at(i)->x());
    QVERIFY(window.voice().infoLine->x() < window.voice().messagesButton->x());
    // The labels others read back never reach the bar.
    for (QLabel* hidden : {voice.engineRow, voice.kernelRow, voice.sceneLabel, voice.frameTimeLabel,
                           voice.projectLabel, voice.workspaceLabel}) {
      QVERIFY(!hidden->isVisible());
      QVERIFY(hidden->parentWidget() != bar);
    }
  }

  // A window with its viewport in front: each drawn frame refreshes the readouts.
  void ReadoutsFollowTheDrawnFrames() {
    MainWindow window;
    window.pages().ShowViewportPage();
    QSignalSpy checked(window.viewport, &ViewportWidget::DrawingChecked);
    QSignalSpy frames(window.viewport, &ViewportWidget::FrameDrawn);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(frames.size() >= 1);
    QCOMPARE(checked.size(), 1);
    QVERIFY(checked.first().first().toBool());
    const QRegularExpression time(QStringLiteral("^\\d+\\.\\d\\d ms$"));
    QVERIFY2(time.match(window.voice().frameTimeLabel->text()).hasMatch(), qPrintable(window.voice().frameTimeLabel->text()));
    QCOMPARE(window.voice().gridLabel->text(), QStringLiteral("Grid  100.00 mm"));
    QCOMPARE(window.voice().sceneLabel->text(), QString());
    QCOMPARE(window.voice().infoLine->text(), QStringLiteral("No part"));

    std::vector<ViewportPart> parts(1);
    parts[0].name = QStringLiteral("bracket");
    parts[0].mesh.vertices.resize(12);
    window.viewport->TakeParts(std::move(parts));
    const qsizetype before = frames.size();
    QTRY_VERIFY(frames.size() > before);
    QCOMPARE(window.voice().sceneLabel->text(), QStringLiteral("4 triangles"));
    QCOMPARE(window.voice().infoLine->text(), QStringLiteral("bracket"));

    // The ready sentence said again carries what graphics context was granted.
    window.voice().SayReady(window.voice().readySentence);
    QVERIFY2(window.viewport->drawingSaid.startsWith(QStringLiteral("the graphics driver gives OpenGL ")),
             qPrintable(window.viewport->drawingSaid));
    QCOMPARE(window.voice().engineRow->toolTip(), window.viewport->drawingSaid);
    QVERIFY(window.voice().machineItem->toolTip().contains(QStringLiteral("the graphics driver gives OpenGL ")));
  }

  // The point last under the pointer is said in the units chosen since, though the
  // pointer has left the view (the Home page in front, say) and moves no more.
  void CursorFollowsANewUnitSystem_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("cursor");
    QTest::newRow("inch, pound") << int(Figures::System::Inches) << "Cursor  X -0.8335 in  Y 0.5197 in";
    QTest::newRow("metre") << int(Figures::System::Metres) << "Cursor  X -0.02117 m  Y 0.01320 m";
    QTest::newRow("millimetre") << int(Figures::System::Millimetres) << "Cursor  X -21.17 mm  Y 13.20 mm";
  }
  void CursorFollowsANewUnitSystem() {
    QFETCH(int, system);
    QFETCH(QString, cursor);
    const KeskTest::UnitsBack back;
    MainWindow window;
    QLabel* slot = window.findChild<QLabel*>(QStringLiteral("StatusCursor"));
    QVERIFY(slot);
    emit window.viewport->GroundPointMoved(true, Vec3{-21.17f, 13.2f, 0});
    QCOMPARE(slot->text(), QStringLiteral("Cursor  X -21.17 mm  Y 13.20 mm"));
    window.pages().ShowStartPage(true);
    Figures::Now().system = Figures::System(system);
    window.preferences().PreferencesGroupChanged(QStringLiteral("units"));
    QCOMPARE(slot->text(), cursor);
    emit window.viewport->GroundPointMoved(false, Vec3{});
    window.preferences().PreferencesGroupChanged(QStringLiteral("units"));
    QCOMPARE(slot->text(), QStringLiteral("Cursor  X -  Y -"));
  }

  // Over the part the slot says the part's point with its height, in the units chosen;
  // off the part, the ground's point again.
  void CursorSaysThePointOnThePart() {
    const KeskTest::UnitsBack back;
    MainWindow window;
    QLabel* slot = window.findChild<QLabel*>(QStringLiteral("StatusCursor"));
    QVERIFY(slot);
    emit window.viewport->GroundPointMoved(true, Vec3{9.77f, 10.33f, 0});
    emit window.viewport->PartPointMoved(true, Vec3{9.77f, 0, 10});
    QCOMPARE(slot->text(), QStringLiteral("Cursor  X 9.77 mm  Y 0.00 mm  Z 10.00 mm"));
    Figures::Now().system = Figures::System::Inches;
    window.preferences().PreferencesGroupChanged(QStringLiteral("units"));
    QCOMPARE(slot->text(), QStringLiteral("Cursor  X 0.3846 in  Y 0.0000 in  Z 0.3937 in"));
    Figures::Now() = Figures::Setting();
    emit window.viewport->PartPointMoved(false, Vec3{});
    QCOMPARE(slot->text(), QStringLiteral("Cursor  X 9.77 mm  Y 10.33 mm"));
  }

  // A window started as the program starts it, with the stand-in beside it and without
  // one: the engine row, the geometry item and the message log after many drawn frames.
  void StartWithAndWithoutTheEngine_data() {
    QTest::addColumn<bool>("standIn");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("warnings");
    QTest::newRow("stand-in beside") << true << "Solver  ready" << "#c0c0c0" << "" << 0;
    QTest::newRow("no engine") << false << "Solver  Not found" << "#8a8f98" << "Geometry&nbsp;&nbsp;not found" << 1;
  }
  void StartWithAndWithoutTheEngine() {
    QFETCH(bool, standIn);
    QFETCH(QString, row);
    QFETCH(QString, colour);
    QFETCH(QString, item);
    QFETCH(int, warnings);
    QTemporaryDir nowhere;
    Engine::Internal::SetProgramFolder(standIn ? QStringLiteral(KESK_BIN_DIR) : nowhere.path());
    MainWindow window;
    window.show();
    window.FitToScreen();
    window.pages().ShowViewportPage();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy frames(window.viewport, &ViewportWidget::FrameDrawn);
    QTRY_VERIFY((window.viewport->update(), frames.size() >= 6));
    QCOMPARE(window.voice().engineRow->text(), row);
    QCOMPARE(window.voice().engineRow->styleSheet(), QStringLiteral("font-size: 11px; color: %1;").arg(colour));
    QCOMPARE(window.voice().readySentence, standIn ? QStringLiteral("Ready") : QStringLiteral("Solver not found"));
    QCOMPARE(window.voice().machineItem->isHidden(), item.isEmpty());
    if (!item.isEmpty()) QCOMPARE(window.voice().machineItem->text(), item);
    QStringList geometry;
    for (const Feedback::Entry& entry : Feedback::For(&window)->entries)
      if (entry.text.startsWith(QLatin1String("Geometry"))) geometry << entry.text;
    QCOMPARE(geometry.size(), warnings);
    if (warnings) QCOMPARE(geometry.first(), QStringLiteral("Geometry not found"));
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
  }

  void ShortVerbShowsNoBusyMark() {
    MainWindow window;
    ShowCounter counter;
    window.voice().busyMark->installEventFilter(&counter);
    bool done = false;
    QElapsedTimer lasted;
    lasted.start();
    SlowImport(&window, 100, done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    const qint64 verbMs = lasted.elapsed();
    // Two more ticks after the verb ended.
    QSignalSpy ticks(window.voice().busyTimer, &QTimer::timeout);
    QTRY_VERIFY(ticks.size() >= 2);
    // The mark waits 400 ms from the first tick that saw the run; a slow machine (the
    // sanitizer build) can stretch the run itself past that, and then the mark is right
    // to show. Under 400 ms of wall time it never may.
    if (verbMs < 400) QCOMPARE(counter.shown, 0);
    QVERIFY(window.voice().busyMark->isHidden());
  }

  void LongVerbShowsItsStage() {
    MainWindow window;
    bool done = false;
    const KeskTest::RunGate gate("import-gate");
    HeldImport(&window, gate, done);
    QTRY_VERIFY_WITH_TIMEOUT(!window.voice().busyMark->isHidden(), 5000);
    QVERIFY(!done);
    QCOMPARE(window.voice().busyStage->text(), QStringLiteral("Importing..."));
    QVERIFY(gate.Release());
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QTRY_VERIFY(window.voice().busyMark->isHidden());
  }

  void MessagesButtonCountsUnread() {
    MainWindow window;
    Feedback* log = Feedback::For(&window);
    log->Note(Feedback::Warning, QStringLiteral("The first thing went wrong"), QString());
    log->Note(Feedback::Warning, QStringLiteral("The second thing went wrong"), QString());
    log->Note(Feedback::Info, QStringLiteral("The third thing is done"), QString());
    QCOMPARE(window.voice().messagesButton->text(), QStringLiteral("Messages: 3 new"));
    QVERIFY(!window.voice().messagesButton->isHidden());
    window.voice().messagesButton->click();
    QVERIFY(window.voice().messagesButton->isHidden());
    auto* messages = window.findChild<QDialog*>(QStringLiteral("MessagesWindow"));
    QVERIFY(messages);
    QVERIFY(messages->isVisible());
    messages->close();
    // One more after the three were read: the list holds four, the button counts the new one
    // and says that it counts new ones.
    log->Note(Feedback::Info, QStringLiteral("The fourth thing is done"), QString());
    QCOMPARE(log->entries.size(), 4);
    QCOMPARE(window.voice().messagesButton->text(), QStringLiteral("Messages: 1 new"));
  }
};

KESK_GL_TEST(MainWindowStatusBarTest)
#include "MainWindowStatusBarTest.moc"

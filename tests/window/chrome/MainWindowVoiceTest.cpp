/*
 * Checks what a MainWindow tells the person in words: the info line, the message log, the status
 * bar labels, the title and the Properties rows. The tests mostly set fields of the window
 * directly, make it speak or refresh, and compare the exact text, style or tooltip that results.
 * The folder searched for the engine is set outside the window, so it is put back before each
 * test, and a test that needs the engine missing changes it before building its window. A session
 * on a test's stack is detached from the window before the test ends.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "commands/Feedback.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "sheets/ImportSheet.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Where the window looks for the engine: the build's stand-in, or an empty folder.
void EngineBeside(bool standIn, QTemporaryDir& empty) {
  // The empty folder really exists, so the search fails because nothing is in it and not because
  // the path is bad. KESK_BIN_DIR has to expand to a string literal for QStringLiteral to take it.
  Engine::Internal::SetProgramFolder(standIn ? QStringLiteral(KESK_BIN_DIR) : empty.path());
}

// The window's own Properties tree, built with its dock.
QTreeWidget* PropertiesOf(MainWindow& window) {
  return window.details;
}

}  // namespace

class MainWindowVoiceTest : public QObject {
  Q_OBJECT

  QTemporaryDir empty;

 private slots:
  // QtTest runs this before each test and also before each data row, so a row that hid the engine
  // cannot affect the one after it.
  void init() { EngineBeside(true, empty); }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  void Ellipsised_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short") << "abc" << 5 << "abc";
    QTest::newRow("exact") << "abcde" << 5 << "abcde";
    // The limit counts QChars with the ellipsis included: at 5, four letters and the ellipsis
    // remain. With no space to fall back to, the word itself is cut.
    QTest::newRow("long") << "abcdef" << 5 << QStringLiteral("abcd\u2026");
    // An emoji is two QChars; cutting through it would leave half a character.
    QTest::newRow("surrogate pair") << QStringLiteral("abc\U0001F600xyz") << 5 << QStringLiteral("abc\u2026");
    // Sentences end at a word, without the comma that closed it.
    QTest::newRow("inside a word") << "in the Simulation workspace" << 12 << QStringLiteral("in the\u2026");
    // Seven QChars fit beside the ellipsis, which gives "one, tw". Going back to the last whole
    // word leaves "one,", and then the comma goes too.
    QTest::newRow("after a comma") << "one, two three" << 8 << QStringLiteral("one\u2026");
    // Here the seven QChars are exactly "one two" and a space follows, so the second word is
    // complete and must not be dropped.
    QTest::newRow("at a word's end") << "one two three" << 8 << QStringLiteral("one two\u2026");
  }
  void Ellipsised() {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    QCOMPARE(VoiceFamily::Ellipsised(text, limit), expected);
  }

  void PlainSayingIsCutAt140() {
    MainWindow window;
    // One character over the limit and without a space, so the cut falls at a known place: 139
    // letters and the ellipsis make 140.
    const QString line(141, QLatin1Char('X'));
    window.SayEngine(line + QStringLiteral("\nmore"), false);
    QCOMPARE(window.voice().personText, QString(139, QLatin1Char('X')) + QChar(0x2026));
    // The window remembers the message uncut and with its second line, while the tooltip and the
    // log entry take the first line whole.
    QCOMPARE(window.lastMessage, line + QStringLiteral("\nmore"));
    // What the cut leaves out is read in the tooltip and in the log.
    QCOMPARE(window.voice().infoLine->toolTip(), line);
    const Feedback* log = Feedback::For(&window);
    QCOMPARE(log->entries.size(), 1);
    QCOMPARE(log->entries.back().level, Feedback::Info);
    QCOMPARE(log->entries.back().text, line);
  }

  void WarningKeepsTheLineAndLogsTheWhole() {
    MainWindow window;
    const QString line(141, QLatin1Char('X'));
    window.SayEngine(line + QStringLiteral("\nsecond line"), true);
    // The limit of 140 does not apply to a warning: all 141 characters stay. Further lines are not
    // lost either, since the log entry carries the full message as its detail.
    QCOMPARE(window.voice().personText, line);
    QCOMPARE(window.voice().infoLine->toolTip(), line);
    const Feedback* log = Feedback::For(&window);
    QCOMPARE(log->entries.size(), 1);
    QCOMPARE(log->entries.back().level, Feedback::Warning);
    QCOMPARE(log->entries.back().text, line);
    QCOMPARE(log->entries.back().detail, line + QStringLiteral("\nsecond line"));
  }

  void InfoLineElidesToItsWidth() {
    MainWindow window;
    const QString sentence = QStringLiteral("The part was rebuilt with every feature in place and measured again");
    // At 12 pixels the sentence is still expected whole, while at 80 it is cut. A width too small
    // for useful text must not reduce the line to a bare ellipsis.
    window.voice().infoLine->resize(12, 20);
    window.SayEngine(sentence, false);
    QCOMPARE(window.voice().StatusInfoSaid(), sentence);
    // A resize of the line shows it again at the new width.
    window.voice().infoLine->resize(80, 20);
    // The window is never shown, and Qt holds back the resize event of a hidden widget until it is
    // shown. The event is therefore sent by hand, after resize() has set the new width.
    QResizeEvent resized(QSize(80, 20), QSize(12, 20));
    QCoreApplication::sendEvent(window.voice().infoLine, &resized);
    QVERIFY(window.voice().StatusInfoSaid().endsWith(QChar(0x2026)));
    QVERIFY(window.voice().StatusInfoSaid().size() < sentence.size());
    QCOMPARE(window.voice().infoLine->text(), window.voice().StatusInfoSaid());
  }

  void RefreshKeepsTheLastMessage() {
    MainWindow window;
    window.RefreshStatus();
    QCOMPARE(window.voice().personText, QStringLiteral("No part"));
    // The "idle" property holds the sentence to fall back on. While nothing has been said it
    // equals the text shown.
    QCOMPARE(window.voice().infoLine->property("idle").toString(), QStringLiteral("No part"));
    window.SayRefused(QStringLiteral("Opening results"), QStringLiteral("The record could not be read: study.json"));
    window.RefreshStatus();
    // The person's wording stops at the colon and leaves the file name out. The second refresh
    // must keep this refusal and not go back to "No part", although no part is open.
    QCOMPARE(window.voice().personText, QStringLiteral("The record could not be read."));
    // The idle text is the sentence as said, before it was worded for a person.
    QCOMPARE(window.voice().infoLine->property("idle").toString(), QStringLiteral("The record could not be read: study.json"));
    QCOMPARE(window.voice().frameTimeLabel->text(), QString());
  }

  // A refusal is said on the info line and, whole, in Messages; Properties keep the
  // open part's rows as they were, a box in a row among them, and a panel with nothing
  // in it stays empty.
  void ARefusalLeavesPropertiesAsTheyWere() {
    MainWindow window;
    QTreeWidget* tree = PropertiesOf(window);
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"Part", "bracket"}));
    auto* general = new QTreeWidgetItem(QStringList{"General", QString()});
    tree->addTopLevelItem(general);
    auto* materialRow = new QTreeWidgetItem(general, QStringList{"Material", "Steel S235"});
    auto* material = new QComboBox(tree);
    material->addItem(QStringLiteral("Steel S235"));
    // A widget can only be set on a row that is already in the tree, so its heading is added
    // first. Comparing the combo box pointer later shows that the rows were left alone: a rebuilt
    // panel could read the same but would have lost this widget.
    tree->setItemWidget(materialRow, 1, material);
    const QStringList before = window.PropertiesSaid();
    window.SayRefused(QStringLiteral("Opening results"), QStringLiteral("The record is empty"));
    window.SayRefused(QStringLiteral("Importing"), QStringLiteral("The mesh could not be read: <b>bracket.stl</b>"));
    QCOMPARE(window.PropertiesSaid(), before);
    QCOMPARE(tree->itemWidget(materialRow, 1), material);
    QCOMPARE(material->currentText(), QStringLiteral("Steel S235"));
    QCOMPARE(window.voice().personText, QStringLiteral("The mesh could not be read."));
    QVERIFY(window.voice().lastWarning);
    const Feedback* log = Feedback::For(&window);
    // The log keeps the file name and its tags as they came, although the info line dropped both.
    QCOMPARE(log->entries.back().text, QStringLiteral("The mesh could not be read: <b>bracket.stl</b>"));
    QCOMPARE(log->entries.back().detail, QStringLiteral("The mesh could not be read: <b>bracket.stl</b>"));
    // What is said next changes nothing in the panel either.
    window.SayEngine(QStringLiteral("Saved bracket"), false);
    QCOMPARE(window.PropertiesSaid(), before);
    // Clearing deletes the rows and takes the combo box with them, so materialRow and material
    // must not be used from here on. The refusal that follows must not add a row of its own to the
    // empty panel.
    tree->clear();
    window.SayRefused(QStringLiteral("Importing"), QStringLiteral("The file is empty"));
    QCOMPARE(window.PropertiesSaid(), QStringList());
  }

  // The info line's summary of what the viewport holds, with its triangle readout.
  void PartSummary_data() {
    // A selected index of -1 means that nothing gets selected; other values index into names.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("triangles");
    QTest::newRow("none") << QStringList() << -1 << "No part" << "";
    QTest::newRow("one") << QStringList{"bracket"} << -1 << "bracket" << "2 triangles";
    QTest::newRow("three") << QStringList{"base", "arm", "pin"} << -1 << "3 parts" << "6 triangles";
    // Selecting a part changes the summary to its name, but the triangle count still covers the
    // whole scene: three parts of two triangles each.
    QTest::newRow("three, one selected") << QStringList{"base", "arm", "pin"} << 1 << "arm" << "6 triangles";
    // A mesh opened from its file goes by its whole path in the view.
    QTest::newRow("a mesh from its file") << QStringList{"/tmp/kesk/plate.stl"} << -1 << "plate" << "2 triangles";
    // The folder is dropped in both cases. The suffix goes when a lone part is summed up, as in
    // "plate", but stays when the part is selected, as in "tri.obj".
    QTest::newRow("a mesh from its file, selected")
        << QStringList{"/home/ann/parts/tri.obj", "/tmp/kesk/plate.stl"} << 0 << "tri.obj" << "4 triangles";
  }
  void PartSummary() {
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    QFETCH(QString, summary);
    QFETCH(QString, triangles);
    MainWindow window;
    std::vector<ViewportPart> parts;
    for (const QString& name : names) {
      ViewportPart part;
      part.name = name;
      // Three vertices count as one triangle, so each part adds 2: one name reads "2 triangles"
      // and three names read "6 triangles".
      part.mesh.vertices.resize(6);
      parts.push_back(part);
    }
    window.viewport->TakeParts(std::move(parts));
    if (selected >= 0) window.viewport->SelectPart(selected);
    window.RefreshStatus();
    QCOMPARE(window.voice().personText, summary);
    QCOMPARE(window.voice().infoLine->property("idle").toString(), summary);
    QCOMPARE(window.voice().sceneLabel->text(), triangles);
    // No frame has been drawn offscreen: no time to show.
    QCOMPARE(window.voice().frameTimeLabel->text(), QString());
    QCOMPARE(window.voice().gridLabel->text(), QStringLiteral("Grid  100.00 mm"));
  }

  // The grid line says the spacing of the lines on screen: the ground's finest decade
  // follows the zoom while the snap step stays 100 mm; a sketch shows its own grid.
  void TheGridLineSaysTheSpacingDrawn_data() {
    QTest::addColumn<float>("zoom");
    QTest::addColumn<bool>("sketch");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("inInches");
    // The inch figure has four significant digits and the round metric step follows in brackets:
    // 100 / 25.4 = 3.937, and 10 / 25.4 = 0.3937.
    QTest::newRow("as opened") << 1.0f << false << "Grid  100.00 mm" << "Grid  3.937 in (100 mm)";
    QTest::newRow("ten times nearer") << 0.1f << false << "Grid  10.00 mm" << "Grid  0.3937 in (10 mm)";
    QTest::newRow("a hundred times nearer") << 0.01f << false << "Grid  1.00 mm" << "Grid  0.03937 in (1 mm)";
    // The zoom is the same as in the row above, which reads 1 mm on the ground. A sketch still
    // reads 10 mm, so its grid does not follow the ground's decade.
    QTest::newRow("in a sketch") << 0.01f << true << "Grid  10.00 mm" << "Grid  0.3937 in (10 mm)";
  }
  void TheGridLineSaysTheSpacingDrawn() {
    QFETCH(float, zoom);
    QFETCH(bool, sketch);
    QFETCH(QString, said);
    QFETCH(QString, inInches);
    // Declared before the window and so destroyed after it. The unit system changed further down
    // is reached through Figures::Now() and does not belong to this window.
    const KeskTest::UnitsBack back;
    MainWindow window;
    window.viewport->resize(800, 600);
    if (sketch) window.viewport->StartSketch(SketchPlane::XY);
    window.viewport->PutEyeOn({0, 0, 1});
    // The zoom multiplies the camera's distance as it stands after the eye is placed, so a smaller
    // factor means nearer: 0.1 takes the spacing from 100 mm to 10 mm.
    window.viewport->CameraNow().distance *= zoom;
    // No frame is painted here, so the drawn ground is brought up to date by hand. It has to come
    // before the refresh, which puts the spacing on the label.
    window.viewport->UpdateDrawnGround();
    window.RefreshStatus();
    QCOMPARE(window.voice().gridLabel->text(), said);
    // Its metric step reads rounded in inches, with the round millimetres it is.
    Figures::Now().system = Figures::System::Inches;
    window.RefreshStatus();
    QCOMPARE(window.voice().gridLabel->text(), inInches);
  }

  // What another control put on the info line is replaced at the next refresh, and a
  // new width cuts it again, after a whole word, even though the sentence itself did
  // not change.
  void RefreshPutsTheSentenceBack() {
    MainWindow window;
    // Wide enough for the whole sentence, so the first comparisons see it uncut and a difference
    // can come only from replaced text.
    window.voice().infoLine->resize(1400, 20);
    window.voice().HoldOnInfoLine(QStringLiteral("The part was rebuilt with every feature in place and measured again"));
    window.RefreshStatus();
    QCOMPARE(window.voice().infoLine->text(), window.lastMessage);
    // Writing straight to the label changes neither the sentence nor the width. A refresh that
    // skipped its work because the sentence was the same would leave this text standing.
    window.voice().infoLine->setText(QStringLiteral("Shows the part from the front"));
    window.RefreshStatus();
    QCOMPARE(window.voice().infoLine->text(), window.lastMessage);
    // A larger font at the same width no longer fits the whole sentence.
    QFont large = window.voice().infoLine->font();
    large.setPixelSize(60);
    window.voice().infoLine->setFont(large);
    // Cut after a whole word, the whole sentence in its tooltip.
    const auto cutWhole = [&window] {
      // Gives an empty string when the cut is right and otherwise says what is wrong, so that a
      // failing comparison prints the reason.
      const QString shown = window.voice().infoLine->text();
      if (!shown.endsWith(QChar(0x2026))) return QStringLiteral("\"%1\" not cut").arg(shown);
      // Without its ellipsis, the shown text must be followed by a space in the full message: "The
      // part" passes, while "The par" is reported as cut inside a word.
      if (!window.lastMessage.startsWith(shown.chopped(1) + QLatin1Char(' ')))
        return QStringLiteral("\"%1\" cut inside a word").arg(shown);
      if (!window.voice().infoLine->toolTip().contains(window.lastMessage))
        return QStringLiteral("the tooltip \"%1\"").arg(window.voice().infoLine->toolTip());
      return QString();
    };
    window.RefreshStatus();
    QCOMPARE(cutWhole(), QString());
    // The default font comes back and the width shrinks, with no resize event sent this time. The
    // refresh alone has to notice the new width.
    window.voice().infoLine->setFont(QFont());
    window.voice().infoLine->resize(80, 20);
    window.RefreshStatus();
    QCOMPARE(cutWhole(), QString());
    QCOMPARE(window.voice().StatusInfoSaid(), window.voice().infoLine->text());
  }

  void NothingDrawnWithoutGraphics() {
    MainWindow window;
    window.RefreshStatus();
    ViewportWidget* view = window.viewport;
    // The verdict is written by hand after an ordinary refresh, so the test does not depend on the
    // machine's graphics and also covers the change from drawing to not drawing.
    view->verdict = GlVerdict{false, QStringLiteral("OpenGL 3.3 core is not available"),
                              QStringLiteral("the driver granted 2.1"), {}};
    view->drawingSaid = QStringLiteral("OpenGL asked for 3.3 core, granted 2.1 compatibility, needed 3.3 core");
    // Stands for a time left from an earlier frame. The refresh has to clear it, because no frame
    // time applies once nothing is drawn.
    window.voice().frameTimeLabel->setText(QStringLiteral("4.20 ms"));
    window.RefreshStatus();
    QCOMPARE(window.voice().sceneLabel->text(), QStringLiteral("nothing drawn"));
    QCOMPARE(window.voice().sceneLabel->styleSheet(), QStringLiteral("color: #8a8f98;"));
    QCOMPARE(window.voice().sceneLabel->toolTip(), PlainTip(view->verdict.Say()));
    QCOMPARE(window.voice().frameTimeLabel->text(), QString());
    QCOMPARE(window.voice().personText, QStringLiteral("No part"));

    // With a failed verdict the tooltip joins three texts with blank lines between them: the
    // verdict, the context line and the sentence passed in. The window's message becomes the
    // graphics warning instead of "Ready".
    window.voice().SayReady(QStringLiteral("Ready"));
    QCOMPARE(window.voice().engineRow->toolTip(),
             QStringLiteral("OpenGL 3.3 core is not available  -  the driver granted 2.1\n\n"
                            "OpenGL asked for 3.3 core, granted 2.1 compatibility, needed 3.3 core\n\nReady"));
    QCOMPARE(window.lastMessage, QStringLiteral("Graphics unavailable. Update the graphics driver."));
    const Feedback* log = Feedback::For(&window);
    QCOMPARE(log->entries.back().level, Feedback::Warning);
    QCOMPARE(log->entries.back().text, QStringLiteral("Graphics unavailable. Update the graphics driver."));
    QVERIFY(window.voice().machineItem->toolTip().contains(QStringLiteral("needed 3.3 core")));

    // A new context that can draw brings the readout back to its own look.
    view->verdict = GlVerdict{};
    // A default GlVerdict counts as able to draw. Text, style and tooltip were all changed by the
    // failure, so each one has to be restored.
    window.RefreshStatus();
    QCOMPARE(window.voice().sceneLabel->text(), QString());
    QCOMPARE(window.voice().sceneLabel->styleSheet(), QStringLiteral("font-size: 11px; color: #c0c0c0;"));
    QCOMPARE(window.voice().sceneLabel->toolTip(), QString());
  }

  void ReadyCarriesTheContextLine() {
    MainWindow window;
    window.viewport->drawingSaid = QStringLiteral("OpenGL asked for 3.3 core, granted 4.5 core, needed 3.3 core");
    window.voice().SayReady(QStringLiteral("Ready"));
    // When graphics work, the tooltip is the context line alone. Being ready is neither put on the
    // info line nor logged, so a normal start stays quiet.
    QCOMPARE(window.voice().engineRow->toolTip(), window.viewport->drawingSaid);
    QCOMPARE(window.lastMessage, QString());
    QCOMPARE(Feedback::For(&window)->entries.size(), 0);
    // Without a viewport there is nothing to say about graphics.
    delete window.viewport;
    // The pointer turned null by the deletion alone, so code that runs after the viewport is gone
    // can test it before use.
    QVERIFY(!window.viewport);
    window.voice().SayReady(QStringLiteral("Solver not found"));
    QCOMPARE(window.voice().engineRow->toolTip(), QString());
    QCOMPARE(window.voice().readySentence, QStringLiteral("Solver not found"));
    // A refresh without a viewport has to get through as well, and reads like a window with no
    // part.
    window.RefreshStatus();
    QCOMPARE(window.voice().personText, QStringLiteral("No part"));
    QCOMPARE(window.voice().sceneLabel->text(), QString());
  }

  // A name that came from a file is shown as it is written, never taken for markup.
  void NamesOnTheStatusBarAreShownAsWritten() {
    MainWindow window;
    std::vector<ViewportPart> parts(1);
    parts[0].name = QStringLiteral("<b>bracket");
    window.viewport->TakeParts(std::move(parts));
    window.viewport->SelectPart(0);
    window.voice().probeText = QStringLiteral("<i>vonMisesMPa</i>  12.5");
    window.voice().SayCursorSlot();
    window.RefreshStatus();
    // Both sides of the next comparison use SelectionNamed(), so it would hold even if the tags
    // had been stripped there. This check makes sure that they are still in the name.
    QVERIFY2(window.selection().SelectionNamed().contains(QStringLiteral("<b>")),
             qPrintable(window.selection().SelectionNamed()));
    QCOMPARE(window.voice().selectionLabel->text(),
             QStringLiteral("Selected  %1").arg(window.selection().SelectionNamed()));
    QCOMPARE(window.voice().cursorSlot->text(), QStringLiteral("<i>vonMisesMPa</i>  12.5"));
    const VoiceFamily& voice = window.voice();
    // QLabel's default format guesses from the content and would render such tags, so plain text
    // has to be set on each label. The machineItem is not among them: its text is written with
    // &nbsp; entities.
    for (const QLabel* label : {voice.selectionLabel, voice.cursorSlot, voice.gridLabel, voice.infoLine,
                                voice.engineRow, voice.kernelRow, voice.sceneLabel, voice.frameTimeLabel,
                                voice.projectLabel, voice.workspaceLabel})
      QCOMPARE(label->textFormat(), Qt::PlainText);
  }

  void EngineRow_data() {
    QTest::addColumn<bool>("standIn");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    // Two things vary independently: a session that names its engine decides the words, and
    // finding the solver decides the colour. A named engine is therefore grey when the solver is
    // missing.
    QTest::newRow("found") << true << "" << "Solver  ready" << "#c0c0c0";
    QTest::newRow("not found") << false << "" << "Solver  Not found" << "#8a8f98";
    QTest::newRow("engine named, found") << true << "kesk 2.1" << "Engine  kesk 2.1" << "#c0c0c0";
    QTest::newRow("engine named, not found") << false << "kesk 2.1" << "Engine  kesk 2.1" << "#8a8f98";
  }
  void EngineRow() {
    QFETCH(bool, standIn);
    QFETCH(QString, engine);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    // Replaces the choice made by init(), and comes before the window so that nothing looked up
    // during its construction sees the other folder.
    EngineBeside(standIn, empty);
    MainWindow window;
    EngineSession part(nullptr);
    if (!engine.isEmpty()) {
      part.ready = QJsonObject{{"engine", engine}};
      window.session = &part;
    }
    window.voice().NoteEngineRow();
    QCOMPARE(window.voice().engineRow->text(), text);
    QCOMPARE(window.voice().engineRow->styleSheet(), QStringLiteral("font-size: 11px; color: %1;").arg(colour));
    QCOMPARE(window.voice().readySentence, standIn ? QStringLiteral("Ready") : QStringLiteral("Solver not found"));
    // The session is declared after the window and so is destroyed first. Without this line the
    // window would be left with a dangling pointer during its own destruction.
    window.session = nullptr;
  }

  void GeometryItemWarnsOnceHoweverManyFrames() {
    EngineBeside(false, empty);
    MainWindow window;
    // The state is the same on each refresh, so it must be logged when it arises and not each time
    // it is seen. Otherwise fifty refreshes would fill the log and the count on the messages
    // button.
    for (int frame = 0; frame < 50; ++frame) window.RefreshStatus();
    QCOMPARE(window.voice().machineItem->text(), QStringLiteral("Geometry&nbsp;&nbsp;not found"));
    QVERIFY(!window.voice().machineItem->isHidden());
    const Feedback* log = Feedback::For(&window);
    QCOMPARE(log->entries.size(), 1);
    QCOMPARE(log->entries.back().text, QStringLiteral("Geometry not found"));
    QCOMPARE(window.voice().messagesButton->text(), QStringLiteral("Messages: 1 new"));
  }

  void GeometryItemFollowsThePartSession() {
    MainWindow window;
    QVERIFY(window.voice().machineItem->isHidden());  // ready: nothing to say
    EngineSession part(nullptr);
    window.session = &part;
    // A session that is alive but has no ready data yet reads as "starting". That shows the item
    // but adds nothing to the log.
    window.RefreshStatus();
    QCOMPARE(window.voice().machineItem->text(), QStringLiteral("Geometry&nbsp;&nbsp;starting"));
    QVERIFY(!window.voice().machineItem->isHidden());
    part.alive = false;
    part.reason = QStringLiteral("The engine stopped the part after 10 minutes idle");
    window.RefreshStatus();
    // The second refresh sees the same stopped session and must not log it again. The single entry
    // expected below is for the stop.
    window.RefreshStatus();
    QCOMPARE(window.voice().machineItem->text(), QStringLiteral("Geometry&nbsp;&nbsp;stopped"));
    QVERIFY(window.voice().machineItem->toolTip().contains(part.reason));
    QCOMPARE(Feedback::For(&window)->entries.size(), 1);
    // For this item the whole reading gives the tooltip, which contains the reason for the stop,
    // and not the short text on the label.
    QCOMPARE(window.voice().StatusBarWhole().last(), window.voice().machineItem->toolTip());
    window.session = nullptr;
  }

  void Title_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("title");
    // The title uses the last folder of the project's path. [*] is Qt's placeholder, where the
    // mark for unsaved changes appears, so it has to be there without a project too.
    QTest::newRow("project") << "/work/projects/bracket" << "Kesk  -  bracket[*]";
    QTest::newRow("none") << "" << "Kesk[*]";
  }
  void Title() {
    QFETCH(QString, root);
    QFETCH(QString, title);
    MainWindow window;
    window.projectRoot = root;
    window.voice().NoteTitle();
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.voice().ShellSays(), QStringLiteral("dazovived on Qt %1").arg(QStringLiteral(QT_VERSION_STR)));
  }

  void StatusBarReadsInOrder() {
    MainWindow window;
    window.voice().cursorText = QStringLiteral("Cursor  X 10  Y 2");
    window.voice().SayCursorSlot();
    const QStringList whole = window.voice().StatusBarWhole();
    // Readers find an item by its position, so the list keeps ten places even when an item has
    // nothing to say: with no selection, place 2 still reads "Selected  -". A new item in the
    // middle would shift those after it.
    QCOMPARE(whole.size(), 10);
    QCOMPARE(whole.at(0), QStringLiteral("Cursor  X 10  Y 2"));
    QCOMPARE(whole.at(2), QStringLiteral("Selected  -"));
    QCOMPARE(whole.at(3), QStringLiteral("Solver  ready"));
    QCOMPARE(whole.at(8), QStringLiteral("Workspace  Model"));
  }

  // A refusal holds until a workspace is applied; a mere change does not lift it.
  void WorkspaceLabelKeepsItsRefusal() {
    MainWindow window;
    window.workspacesSide().NoteWorkspaceRefused(
        QStringLiteral("The layout names a dock this window does not have"));
    // The name of the workspace in use stays on the label with the refusal added after it. The
    // reason itself goes to the tooltip, and the text turns grey.
    QCOMPARE(window.voice().workspaceLabel->text(), QStringLiteral("Workspace  Model  refused"));
    QCOMPARE(window.voice().workspaceLabel->toolTip(), QStringLiteral("The layout names a dock this window does not have"));
    QCOMPARE(window.voice().workspaceLabel->styleSheet(), QStringLiteral("font-size: 11px; color: #8a8f98;"));
    QCOMPARE(Feedback::For(&window)->entries.back().level, Feedback::Warning);
    window.workspacesSide().NoteWorkspaceChanged();
    QCOMPARE(window.voice().workspaceLabel->text(), QStringLiteral("Workspace  Model  refused"));
    window.workspacesSide().NoteWorkspaceApplied();
    QCOMPARE(window.voice().workspaceLabel->text(), QStringLiteral("Workspace  Model"));
    QCOMPARE(window.voice().workspaceLabel->toolTip(), QString());
    QCOMPARE(window.voice().workspaceLabel->styleSheet(), QStringLiteral("font-size: 11px; color: #c0c0c0;"));
  }

  void PropertiesReadBackTwoLevels() {
    MainWindow window;
    QCOMPARE(window.PropertiesSaid(), QStringList());
    QTreeWidget* tree = PropertiesOf(window);
    auto* heading = new QTreeWidgetItem(QStringList{"Body", ""});
    auto* size = new QTreeWidgetItem(heading, QStringList{"Size", "10 mm"});
    // A third level, there to show that the reading stops at a heading and its direct children.
    new QTreeWidgetItem(size, QStringList{"deep", "not listed"});
    new QTreeWidgetItem(heading, QStringList{"Volume", "-"});
    tree->addTopLevelItem(heading);
    // Each row is its two columns joined by a tab. The tab stays when the second column is empty,
    // so "Body" reads as "Body\t" and a row can always be split in two.
    QCOMPARE(window.PropertiesSaid(), (QStringList{"Body\t", "Size\t10 mm", "Volume\t-"}));
    QCOMPARE(window.readouts().DetailsSaid(), window.PropertiesSaid());
  }
};

KESK_TEST(MainWindowVoiceTest)
#include "MainWindowVoiceTest.moc"

#include "KeskTest.h"

#include "commands/Feedback.h"
#include "common/Explain.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "window/chrome/VoiceContext.h"
#include "window/chrome/VoiceFamily.h"

#include <QLabel>
#include <QMainWindow>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// The voice and its status bar built on a bare main window with two plain trees: no
// viewport, no part session, no project. What it asks of the window is written down.

namespace {

[[noreturn]] void VoiceUnreached(const char* what) {
  qFatal("the voice asked the window for %s, which this behaviour never needs", what);
}

class VoiceWindow final : public VoiceContext {
 public:
  VoiceWindow() : voice(*this) {
    properties->addTopLevelItem(new QTreeWidgetItem(QStringList{"Part", "bracket"}));
    model->addTopLevelItem(new QTreeWidgetItem(QStringList{"bracket"}));
    voice.BuildStatusBar();
  }

  QMainWindow& Host() override { return host; }
  ViewportWidget* Viewport() const override { return nullptr; }
  EngineSession* Session() const override { return session; }
  SelectionFamily& selection() override { VoiceUnreached("its selection"); }
  ProjectFamily& project() override { VoiceUnreached("its project"); }
  QString ProjectRoot() const override { return {}; }
  QString& LastMessage() override { return lastMessage; }
  QString NoPartSaid() const override { return QStringLiteral("No part"); }
  QTreeWidget* PropertiesTree() const override { return properties; }
  QTreeWidget* DetailsTree() const override { return properties; }
  QTreeWidget* ModelTree() const override { return model; }
  void NoteDetailsHead() override { asked << QStringLiteral("details head"); }
  void SayRefusedOnSection(const QString& what, const QString& reason) override {
    asked << QStringLiteral("section: %1: %2").arg(what, reason);
  }
  void NoteKernelRow() override { asked << QStringLiteral("kernel row"); }
  void RefreshWorkspaceLabel() override { asked << QStringLiteral("workspace label"); }

  QStringList PropertiesRows() const {
    QStringList rows;
    for (int i = 0; i < properties->topLevelItemCount(); ++i)
      rows << properties->topLevelItem(i)->text(0) + QLatin1Char('\t') + properties->topLevelItem(i)->text(1);
    return rows;
  }

  QMainWindow host;
  QTreeWidget* properties = new QTreeWidget(&host);
  QTreeWidget* model = new QTreeWidget(&host);
  EngineSession* session = nullptr;
  QString lastMessage;
  QStringList asked;
  // Last: it goes before the window it speaks on.
  VoiceFamily voice;
};

}  // namespace

class VoiceFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  // The bar is the window's: its items are the window's children in the window's own
  // status bar, and the rows kept by the window are asked for once each.
  void StatusBarIsBuiltOnTheWindow() {
    VoiceWindow window;
    QCOMPARE(window.asked, (QStringList{"workspace label", "kernel row"}));
    for (QWidget* item : {static_cast<QWidget*>(window.voice.infoLine), static_cast<QWidget*>(window.voice.cursorSlot),
                          static_cast<QWidget*>(window.voice.messagesButton), window.voice.busyMark}) {
      QVERIFY(item);
      QCOMPARE(item->window(), &window.host);
    }
    QCOMPARE(window.voice.infoLine->parentWidget(), window.host.statusBar());
    QCOMPARE(window.voice.StatusInfoSaid(), QStringLiteral("Ready"));
    QCOMPARE(window.voice.readySentence, QStringLiteral("Ready"));
    QCOMPARE(window.voice.engineRow->toolTip(), QString());
    // A warning reaches the window's own message log, and the bar's button counts it.
    QVERIFY(window.voice.messagesButton->isHidden());
    window.voice.SayEngine(QStringLiteral("The mesh could not be written"), true);
    QCOMPARE(Feedback::For(&window.host)->entries.size(), 1);
    QCOMPARE(window.voice.messagesButton->text(), QStringLiteral("Messages: 1 new"));
    QVERIFY(!window.voice.messagesButton->isHidden());
  }

  // The bar ends with its last item: no grip box stands at its right end, where the
  // window's frame already takes a drag, in a window that fills the screen or not.
  void TheBarEndsWithItsLastItem_data() {
    QTest::addColumn<bool>("maximised");
    QTest::newRow("a window of its own size") << false;
    QTest::newRow("a maximised window") << true;
  }
  void TheBarEndsWithItsLastItem() {
    QFETCH(bool, maximised);
    VoiceWindow window;
    window.host.resize(900, 600);
    if (maximised)
      window.host.showMaximized();
    else
      window.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.host));
    KeskTest::SettleLayout(window.host);
    QStatusBar* bar = window.host.statusBar();
    for (const QSizeGrip* grip : bar->findChildren<QSizeGrip*>()) QVERIFY(!grip->isVisible());
    int end = 0;
    for (const QWidget* item : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (item->isVisible() && !qobject_cast<const QSizeGrip*>(item)) end = std::max(end, item->geometry().right());
    QVERIFY(window.voice.selectionLabel->isVisible());
    QVERIFY2(bar->width() - 1 - end <= bar->contentsMargins().right() + 2,
             qPrintable(QStringLiteral("the bar is %1 wide and its last item ends at %2").arg(bar->width()).arg(end)));
  }

  // What is said is kept as the window's last message, whole; the line shows its
  // first line for a person, and shows it again when the line is resized.
  void SayingWritesTheWindowsLastMessage() {
    VoiceWindow window;
    const QString sentence = QStringLiteral("The part was rebuilt with every feature in place and measured again");
    window.voice.infoLine->resize(12, 20);
    window.voice.SayEngine(sentence + QStringLiteral("\nsecond line"), false);
    QCOMPARE(window.lastMessage, sentence + QStringLiteral("\nsecond line"));
    QCOMPARE(window.voice.personText, sentence);
    window.voice.infoLine->resize(80, 20);
    QResizeEvent resized(QSize(80, 20), QSize(12, 20));
    QCoreApplication::sendEvent(window.voice.infoLine, &resized);
    QVERIFY(window.voice.StatusInfoSaid().endsWith(QChar(0x2026)));
    QCOMPARE(window.voice.infoLine->text(), window.voice.StatusInfoSaid());
    window.voice.HoldOnInfoLine(QStringLiteral("Pad: 6 faces"));
    QCOMPARE(window.lastMessage, QStringLiteral("Pad: 6 faces"));
    QVERIFY(!window.voice.lastWarning);
  }

  // A sentence the window puts on the line in place of the last message takes its place:
  // the status refresh shows the last message while it is kept, and the line's idle text
  // is what a control's reason gives way to, so neither may bring the older one back.
  // The last message shown again, as kept or in the words it was kept in, stays kept.
  void ASentenceInPlaceOfTheLastMessageTakesItsPlace_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("idle");
    const QString posted = QStringLiteral("Posted Part1 profile.nc: 6 mm end mill, 5 passes, 710.2 mm cut");
    QTest::newRow("another sentence") << QStringLiteral("Rendered 1280 x 720 in 2.9 s") << QString()
                                      << QStringLiteral("Rendered 1280 x 720 in 2.9 s");
    QTest::newRow("the same sentence") << posted << posted << posted;
  }
  void ASentenceInPlaceOfTheLastMessageTakesItsPlace() {
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    QFETCH(QString, idle);
    VoiceWindow window;
    window.voice.infoLine->resize(900, 20);
    window.voice.SayEngine(QStringLiteral("Posted Part1 profile.nc: 6 mm end mill, 5 passes, 710.2 mm cut"), false);
    window.voice.infoLine->setProperty("idle", QVariant());
    window.voice.ShowInPlaceOfLast(shown);
    QCOMPARE(window.lastMessage, kept);
    QCOMPARE(window.voice.infoLine->property("idle").toString(), idle);
    QCOMPARE(window.voice.infoLine->text(), shown);
  }

  // A long line given back when the pointer leaves a control that put its reason on the
  // line is cut at a word as it was before, not drawn whole and clipped at the line's
  // edge through whatever word stood there.
  void ALineGivenBackIsCutAsItWas() {
    VoiceWindow window;
    auto* control = new QWidget(&window.host);
    Explain::For(control, window.voice.infoLine, QStringLiteral("Opens the study's report"));
    window.voice.infoLine->setFixedWidth(300);
    window.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.host));
    const QString sentence = QStringLiteral(
        "Report saved: Part1.stress.report.pdf, 2 pages; no PDF viewer on this desktop opened it: the report is "
        "~/Documents/Kesk Projects/Bracket/Part1.stress.report.pdf, and Study Report opens it once one is set up");
    window.voice.SayEngine(sentence, true);
    const QString shown = window.voice.infoLine->text();
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(window.voice.infoLine->fontMetrics().horizontalAdvance(shown) <= 300);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(control, &enter);
    QCOMPARE(window.voice.infoLine->text(), QStringLiteral("Opens the study's report"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(control, &leave);
    QCOMPARE(window.voice.infoLine->text(), shown);
    QCOMPARE(window.voice.infoLine->toolTip(), sentence);
  }

  // A file name the window put into its sentence as the person's own stays on the line,
  // named before or after the sentence is shown and when the line is resized, also where
  // the machinery after it is cut; the same name in another sentence is left out.
  void TheLineKeepsTheNamesItsSentenceGives_data() {
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("namedFirst");
    QTest::addColumn<QString>("shown");
    const QString unchanged =
        QStringLiteral("plate.step is up to date, so it was not written again");
    QTest::newRow("named, then shown") << unchanged << true << unchanged;
    QTest::newRow("shown, then named") << unchanged << false << unchanged;
    QTest::newRow("machinery after the name")
        << QStringLiteral("plate.step was not written again: the kernel said so") << true
        << QStringLiteral("plate.step was not written again");
  }
  void TheLineKeepsTheNamesItsSentenceGives() {
    QFETCH(QString, sentence);
    QFETCH(bool, namedFirst);
    QFETCH(QString, shown);
    VoiceWindow window;
    window.voice.infoLine->resize(1200, 20);
    if (namedFirst) window.voice.NameOnInfoLine(sentence, {QStringLiteral("plate.step")});
    window.voice.HoldOnInfoLine(sentence);
    if (!namedFirst) {
      QCOMPARE(window.voice.infoLine->text(), QString());
      window.voice.NameOnInfoLine(sentence, {QStringLiteral("plate.step")});
    }
    QCOMPARE(window.voice.personText, shown);
    QCOMPARE(window.voice.infoLine->text(), shown);
    QCOMPARE(window.voice.infoLine->toolTip(), shown);
    window.voice.infoLine->resize(1300, 20);
    QResizeEvent resized(QSize(1300, 20), QSize(1200, 20));
    QCoreApplication::sendEvent(window.voice.infoLine, &resized);
    QCOMPARE(window.voice.infoLine->text(), shown);

    window.voice.HoldOnInfoLine(QStringLiteral("plate.step was opened"));
    QCOMPARE(window.voice.infoLine->text(), QString());
  }

  // A sentence the window wrote with the person's names in it is not cut to 140
  // characters, whichever came first, the naming or the saying: it shows whole as far
  // as the line's width goes, names and all, rather than nothing or a cut folder.
  void ALongSentenceKeepsItsNames_data() {
    QTest::addColumn<bool>("namedFirst");
    QTest::newRow("named, then said") << true;
    QTest::newRow("said, then named") << false;
  }
  void ALongSentenceKeepsItsNames() {
    QFETCH(bool, namedFirst);
    VoiceWindow window;
    window.voice.infoLine->resize(1900, 20);
    const QString name = QStringLiteral("Left hand mounting bracket for the rear axle.cadspec.json");
    const QString sentence =
        QStringLiteral("Saved %1, 152 bytes. The save builds nothing: Build Part builds Left hand mounting bracket "
                       "for the rear axle.step from it.")
            .arg(name);
    const QStringList names{name, QStringLiteral("Left hand mounting bracket for the rear axle.step")};
    if (namedFirst) window.voice.NameOnInfoLine(sentence, names);
    window.voice.SayEngine(sentence, false);
    if (!namedFirst) window.voice.NameOnInfoLine(sentence, names);
    QVERIFY(VoiceFamily::Ellipsised(sentence, 140).endsWith(QChar(0x2026)));
    QCOMPARE(window.voice.infoLine->text(), sentence);
    QCOMPARE(window.voice.personText, sentence);
  }

  // A line cut short, by its length or by the bar's width, keeps its whole sentence in
  // its tooltip and in the message log; a line shown whole adds nothing to the log.
  void ACutLineKeepsItsWholeSentence_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("logged");
    const QString solved = QStringLiteral(
        "Solved in 0.3 s. 1 note in Results. Convergence not checked: a mesh of 1 mm elements would have about "
        "7,800,000 nodes, more than the 60,000 a convergence check may mesh.");
    QTest::newRow("longer than the line holds") << 1900 << solved << true;
    QTest::newRow("wider than the bar") << 120 << QStringLiteral("Solved in 0.3 s. 1 note in Results.") << true;
    QTest::newRow("shown whole") << 1900 << QStringLiteral("Solved in 0.3 s. 1 note in Results.") << false;
  }
  void ACutLineKeepsItsWholeSentence() {
    QFETCH(int, width);
    QFETCH(QString, sentence);
    QFETCH(bool, logged);
    VoiceWindow window;
    // Cut by its width only where the bar is shown: a hidden line has no width of its own.
    window.voice.infoLine->setFixedWidth(width);
    window.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.host));
    window.voice.SayEngine(sentence + QStringLiteral("\nsecond line"), false);
    QCOMPARE(window.voice.infoLine->text().endsWith(QChar(0x2026)), logged);
    QVERIFY(window.voice.infoLine->text().startsWith(QStringLiteral("Solved in 0.3 s.")));
    QCOMPARE(window.voice.infoLine->toolTip(), sentence);
    const QList<Feedback::Entry> entries = Feedback::For(&window.host)->entries;
    QCOMPARE(entries.size(), logged ? 1 : 0);
    if (logged) {
      QCOMPARE(entries.front().text, sentence);
      QCOMPARE(entries.front().level, Feedback::Info);
      QCOMPARE(entries.front().detail, sentence + QStringLiteral("\nsecond line"));
    }
  }

  // A refusal is drawn on the section sheet too and put on the Properties panel; the
  // next thing said takes the row away, and only a panel the row alone filled has its
  // head put back.
  // A refusal goes to the section sheet and the voice, and nowhere among the panel's
  // rows, whether the panel holds rows or nothing.
  void ARefusalIsSaidAndNoRowWritten_data() {
    QTest::addColumn<bool>("alone");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("beside other rows") << false << QStringList{"Part\tbracket"};
    QTest::newRow("an empty panel") << true << QStringList{};
  }
  void ARefusalIsSaidAndNoRowWritten() {
    QFETCH(bool, alone);
    QFETCH(QStringList, rows);
    VoiceWindow window;
    if (alone) window.properties->clear();
    window.asked.clear();
    window.voice.SayRefused(QStringLiteral("Opening results"), QStringLiteral("The record could not be read: study.json"));
    QCOMPARE(window.asked, QStringList{"section: Opening results: The record could not be read."});
    QCOMPARE(window.PropertiesRows(), rows);
    QCOMPARE(window.lastMessage, QStringLiteral("The record could not be read: study.json"));
    QCOMPARE(window.voice.refusalMessage, window.lastMessage);
    QVERIFY(window.voice.lastWarning);
  }

  void GeometryItemFollowsTheSession() {
    VoiceWindow window;
    QVERIFY(window.voice.machineItem->isHidden());
    EngineSession part(nullptr);
    window.session = &part;
    window.voice.NoteMachineItem();
    QCOMPARE(window.voice.machineItem->text(), QStringLiteral("Geometry&nbsp;&nbsp;starting"));
    part.alive = false;
    part.reason = QStringLiteral("the engine was stopped from outside Kesk by a signal (SIGKILL)");
    window.voice.NoteMachineItem();
    window.voice.NoteMachineItem();
    QCOMPARE(window.voice.machineItem->text(), QStringLiteral("Geometry&nbsp;&nbsp;stopped"));
    QVERIFY(window.voice.machineItem->toolTip().contains(part.reason));
    QCOMPARE(Feedback::For(&window.host)->entries.size(), 1);
    // The message says what stopped it, not only that it stopped.
    QCOMPARE(Feedback::For(&window.host)->entries.back().text,
             QStringLiteral("Geometry stopped: the engine was stopped from outside Kesk by a signal (SIGKILL)"));
    window.session = nullptr;
  }
};

KESK_TEST(VoiceFamilyTest)
#include "VoiceFamilyTest.moc"

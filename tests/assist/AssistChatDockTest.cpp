#include "KeskTest.h"

#include "assist/AssistChat.h"
#include "assist/AssistChatDock.h"
#include "assist/AssistChatInput.h"
#include "assist/AssistChatMessage.h"
#include "assist/AssistPage.h"
#include "assist/AssistChatText.h"
#include "assist/AssistChatWindow.h"
#include "assistrecords/ChatReaders.h"
#include "common/AfterFirstPaint.h"
#include "common/ElidedButton.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "engine/EngineInternal.h"
#include "engine/EngineSession.h"
#include "forms/TimelineStrip.h"
#include "project/History.h"
#include "window/chrome/CommandRegistry.h"
#include "window/assistant/AssistFamily.h"
#include "window/MainWindow.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/part/TimelineFamily.h"
#include "partfacts/PartSession.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "common/Sentences.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

namespace {

QSettings ChatDockLayoutFile() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout"));
}

AssistChatDock* ChatDockOf(MainWindow& window) { return window.findChild<AssistChatDock*>(); }

// The chat shows a design being built, so that the dock's note rows and its summary
// land in one answer bubble the test can read.
ChatMessage* ChatDockArmDesign(AssistChat* chat) {
  chat->designMessage = chat->AddReply();
  chat->designBuilding = true;
  return chat->designMessage;
}

// Lets the test answer the dock's applications itself: the assistant side's own applier is
// taken off the page, and every key the dock hands out is kept.
QStringList* ChatDockAnswerByHand(MainWindow& window, QObject* holder) {
  AssistPage* page = window.projectLife().TheAssistPage();
  QObject::disconnect(page, &AssistPage::ApplyWanted, &window.assistSide(), nullptr);
  auto* keys = new QStringList;
  QObject::connect(page, &AssistPage::ApplyWanted, holder,
                   [keys](const QString&, const QString& key, const QList<AskAction>&) { keys->append(key); });
  QObject::connect(holder, &QObject::destroyed, [keys] { delete keys; });
  return keys;
}

// The step lists the dock handed to the page, in order.
QList<QList<AskAction>>* ChatDockActionsHanded(MainWindow& window, QObject* holder) {
  auto* handed = new QList<QList<AskAction>>;
  QObject::connect(window.projectLife().TheAssistPage(), &AssistPage::ApplyWanted, holder,
                   [handed](const QString&, const QString&, const QList<AskAction>& actions) { handed->append(actions); });
  QObject::connect(holder, &QObject::destroyed, [handed] { delete handed; });
  return handed;
}

ChatRules::BuildStep ChatDockCorner(double x, double y) {
  ChatRules::BuildStep step;
  step.said = QStringLiteral("Fillet r2 mm");
  step.fillet = true;
  step.plane = QStringLiteral("XY");
  step.cornerXMm = x;
  step.cornerYMm = y;
  step.radiusMm = 2;
  step.heightMm = 5;
  return step;
}

PartSubshape ChatDockUpright(const QString& token, double x, double y) {
  PartSubshape edge;
  edge.kind = QStringLiteral("edge");
  edge.geometry = QStringLiteral("Line");
  edge.token = token;
  edge.sizeMm = 5;
  edge.centreMm = {x, y, 2.5};
  return edge;
}

QString ChatDockWriteSpec(const QString& path, const QJsonObject& spec) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(QJsonDocument(spec).toJson());
  return path;
}

const QJsonObject kChatDockBox{{"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{30, 20, 5}}}}};

// Opens a block on the window's part session and waits until it is in hand.
bool ChatDockOpenBlock(MainWindow& window, const QString& folder) {
  QJsonObject spec = kChatDockBox;
  spec.insert("name", "block");
  const QString path = ChatDockWriteSpec(QDir(folder).filePath("block.cadspec.json"), spec);
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  return loaded.wait(120000) && window.session && window.session->alive;
}

// A window of the test's own around the dock: a bare main window, and answers the test
// sets, with no Assist page, so that what the dock does alone is seen without the whole
// main window.
class ChatDockFakeWindow : public AssistChatWindow {
 public:
  explicit ChatDockFakeWindow(QMainWindow& host) : host(host) {}
  QMainWindow& Host() override { return host; }
  QMenu* ViewMenu() const override { return nullptr; }
  bool InAssistWorkspace() const override { return false; }
  AssistPage* Page() override { return nullptr; }
  void WirePage(std::function<void(AssistPage*)>) override {}
  QString PageFolder() const override { return QString(); }
  void UnpinPage() override {}
  QString PartFile() override { return QString(); }
  QString FrontDocumentPath() const override { return QString(); }
  QString ProjectRoot() const override { return projectRoot; }
  SlmState* Slm() const override { return nullptr; }
  QTreeWidget* ModelTree() const override { return nullptr; }
  History* UndoHistory() const override { return nullptr; }
  ModelHand* Hand() const override { return nullptr; }
  const TimelineStrip* Timeline() const override { return timeline; }
  QString InfoLine() const override { return QString(); }
  QString LastSaid() const override { return QString(); }
  bool HoldsPart() const override { return false; }
  QJsonObject PartSpec() const override { return QJsonObject(); }
  QList<ChatRules::EdgeRow> EdgesInHand() const override { return {}; }
  QList<Face> FacesInHand() const override { return {}; }
  void OpenEmptyPart(const QString&, const QString&) override {}
  void ShowModelWorkspace() override {}
  StudyPanel* StrengthPanel() override { return nullptr; }
  QString StressRecordPath() const override { return QString(); }

  QMainWindow& host;
  QString projectRoot;
  TimelineStrip* timeline = nullptr;
};

// The dock installed in a bare main window through the fake.
struct ChatDockBench {
  QMainWindow host;
  ChatDockFakeWindow* window = nullptr;
  AssistChatDock* dock = nullptr;
  ChatDockBench() {
    auto answer = std::make_unique<ChatDockFakeWindow>(host);
    window = answer.get();
    dock = AssistChatDock::Install(std::move(answer));
  }
};

AskAction ChatDockSetStep(int n, const QString& words, const QString& address, const QJsonValue& value) {
  return AssistChatDock::ActionOf(n, words, QJsonObject{{"op", "part.set"}, {"address", address}, {"value", value}});
}

}  // namespace

class AssistChatDockTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    ChatDockLayoutFile().clear();
    qunsetenv("KESK_ASSISTANT_STARTS_CLOSED");
  }

  // At its least width, 360 or what its two rows of controls need if more, no control of
  // the rows is squeezed below its own least width; the model's name, the one long text,
  // is cut with an ellipsis and kept whole. With the program's style sheet and without.
  void theRowsFitAtTheLeastWidth_data() {
    QTest::addColumn<bool>("sheet");
    QTest::newRow("program's style sheet") << true;
    QTest::newRow("plain style") << false;
  }
  void theRowsFitAtTheLeastWidth() {
    QFETCH(bool, sheet);
    if (sheet) qApp->setStyleSheet(Style::Sheet());
    {
      MainWindow window;
      AssistChatDock* dock = ChatDockOf(window);
      AssistChat* chat = dock->chat;
      QVERIFY(chat->minimumWidth() >= 360);
      chat->modelButton->setText(QStringLiteral("Auto (this machine only), the local router of this project"));
      chat->resize(chat->minimumWidth(), 600);
      chat->layout()->activate();
      const QList<QWidget*> rows{chat->autonomyBox,  chat->newButton,  chat->historyButton, chat->floatButton,
                                 chat->pinButton,    chat->attachButton, chat->addPartButton, chat->modelButton,
                                 chat->privacyLabel, chat->sendButton};
      for (QWidget* control : rows) {
        QVERIFY2(!control->isHidden(), qPrintable(KeskTest::HandIdOf(control)));
        // A button's text stands whole with a little room on each side; the others keep
        // their least size.
        auto* button = qobject_cast<QPushButton*>(control);
        const int needed = button && !qobject_cast<ElidedButton*>(button)
                               ? button->fontMetrics().horizontalAdvance(button->text()) + 12
                               : control->minimumSizeHint().width();
        QVERIFY2(control->width() >= needed, qPrintable(KeskTest::HandIdOf(control)));
      }
      auto* model = qobject_cast<ElidedButton*>(chat->modelButton);
      QVERIFY(model);
      QVERIFY(model->ShownText().endsWith(QChar(0x2026)));
      QCOMPARE(model->text(), QStringLiteral("Auto (this machine only), the local router of this project"));
    }
    qApp->setStyleSheet(QString());
  }

  // At the width the panel opens and at its least, every button shows its whole text,
  // the model's own name among them: the row under the input wraps rather than cut it,
  // and the buttons stand inside the input's frame without covering each other.
  void everyButtonReadsWhole_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("least");
    for (const char* model : {"Auto (this machine only)", "Auto (best available)"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, at the width it opens").arg(model))) << model << false;
      QTest::newRow(qPrintable(QStringLiteral("%1, at its least").arg(model))) << model << true;
    }
  }
  void everyButtonReadsWhole() {
    QFETCH(QString, model);
    QFETCH(bool, least);
    qApp->setStyleSheet(Style::Sheet());
    {
      MainWindow window;
      window.resize(1500, 900);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      AssistChatDock* dock = ChatDockOf(window);
      AssistChat* chat = dock->chat;
      dock->toggleAction->trigger();
      QTRY_VERIFY(chat->isVisible());
      chat->modelButton->setText(model);
      const int wide = least ? chat->minimumSizeHint().width() : 440;
      QTRY_VERIFY(dock->width() >= 440);
      window.resizeDocks({dock}, {wide}, Qt::Horizontal);
      QTRY_VERIFY(chat->width() <= std::max(wide, chat->minimumWidth()));
      auto* input = chat->findChild<QFrame*>(QStringLiteral("AssistChatInput"));
      // The panel may name its model again once it has read the engine; the row flows anew.
      QTRY_VERIFY(input->geometry().contains(QRect(chat->sendButton->mapTo(chat, QPoint(0, 0)), chat->sendButton->size())));
      const QRect frame = input->geometry();
      QList<QRect> taken;
      for (QPushButton* button : chat->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(chat) || button->text().isEmpty()) continue;
        const QString id = KeskTest::HandIdOf(button);
        if (auto* elided = qobject_cast<ElidedButton*>(button))
          QTRY_COMPARE(elided->ShownText() + " " + id, button->text() + " " + id);
        QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 12, qPrintable(id));
        const QRect at(button->mapTo(chat, QPoint(0, 0)), button->size());
        QVERIFY2(chat->rect().contains(at), qPrintable(id));
        if (input->isAncestorOf(button)) {
          QVERIFY2(frame.contains(at), qPrintable(QString("%1 at %2,%3 %4x%5 in a frame %6,%7 %8x%9").arg(id).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
          for (const QRect& other : std::as_const(taken)) QVERIFY2(!other.intersects(at), qPrintable(id));
          taken << at;
        }
      }
      // Attach, Add Part, the model and Send; Stop shows only while an answer runs.
      QCOMPARE(taken.size(), 4);
    }
    qApp->setStyleSheet(QString());
  }

  // The window builds one chat dock with its controls, and the Assist page hands its
  // asking over to it.
  void installedOnceWithItsControls() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    QVERIFY(dock);
    QCOMPARE(window.findChildren<AssistChatDock*>().size(), 1);
    QCOMPARE(dock->windowTitle(), QString("Assistant Chat"));
    QCOMPARE(dock->objectName(), QString("AssistChatDock"));
    QCOMPARE(KeskTest::HandIdOf(dock), QString("assistant.panel"));
    QCOMPARE(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    QVERIFY(dock->isHidden());
    QCOMPARE(dock->widget(), static_cast<QWidget*>(dock->chat));
    QVERIFY(dock->chat->minimumWidth() >= 360);

    QCOMPARE(KeskTest::HandIdOf(dock->toggleAction), QString("assistant.toggle"));
    QCOMPARE(dock->toggleAction->shortcut(), QKeySequence("Ctrl+Shift+A"));
    QCOMPARE(dock->toggleAction->shortcutContext(), Qt::ApplicationShortcut);
    QCOMPARE(dock->toggleAction->toolTip(), QString("Shows or hides the Assistant panel\nCtrl+Shift+A    kesk ask"));
    QCOMPARE(KeskTest::HandIdOf(dock->focusAction), QString("assistant.focus-input"));
    QCOMPARE(dock->focusAction->shortcut(), QKeySequence("Ctrl+L"));
    auto* button = qobject_cast<QToolButton*>(window.menuBar()->cornerWidget(Qt::TopRightCorner));
    QVERIFY(button);
    QCOMPARE(button->objectName(), QString("AssistantButton"));
    QCOMPARE(button->defaultAction(), dock->toggleAction);
    QCOMPARE(KeskTest::HandIdOf(button), QString("menu-bar.assistant"));
    QTRY_VERIFY(window.readouts().MenuNamed("View") && window.readouts().MenuNamed("View")->actions().contains(dock->toggleAction));

    AssistPage* page = window.projectLife().TheAssistPage();
    QSignalSpy models(page, &AssistPage::ModelsWanted);
    emit dock->chat->ModelsWanted();
    QCOMPARE(models.count(), 1);
    QVERIFY(page->AsksElsewhere());
    auto* open = page->findChild<QPushButton*>();
    for (QPushButton* each : page->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(each) == "assist.open-assistant") open = each;
    QCOMPARE(KeskTest::HandIdOf(open), QString("assist.open-assistant"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    open->click();
    QVERIFY(!dock->isHidden());
    QVERIFY(dock->visible);
    QVERIFY(dock->toggleAction->isChecked());
  }

  // A closed panel's chat is not made with the window: it is made before the dock first
  // shows, with the place the dock kept while it waited (floating, here), and a layout
  // kept before then is the layout kept with the chat made.
  void theChatOfAClosedPanelWaitsForItsDock() {
    {
      QSettings layout = ChatDockLayoutFile();
      layout.setValue("AssistChat/visible", false);
      layout.setValue("AssistChat/floating", true);
    }
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    QVERIFY(dock->isHidden() && dock->isFloating());
    QVERIFY(!dock->chat.Made());
    QVERIFY(!window.findChild<AssistChat*>());

    QVERIFY(window.workspacesSide().workspaces);
    QString reason;
    QVERIFY2(window.workspacesSide().workspaces->SaveAs(QStringLiteral("Kept early"), reason),
             qPrintable(reason));
    QVERIFY(dock->chat.Made());
    QCOMPARE(window.workspacesSide().workspaces->Find(QStringLiteral("Kept early"))->docks,
             window.saveState(0));
  }

  void aClosedPanelsChatIsThereBeforeItShows() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    QVERIFY(!dock->chat.Made());
    dock->toggleAction->trigger();
    QVERIFY(dock->chat.Made());
    QCOMPARE(static_cast<QDockWidget*>(dock)->widget(), static_cast<QWidget*>(dock->chat.Made()));
    QVERIFY(!dock->chat.Made()->isHidden());
    QVERIFY(!dock->chat->floatButton->isChecked());
    QVERIFY(dock->chat->minimumWidth() >= 360);
  }

  // An Assist page that went with its centre column is not asked for the part by a chat
  // made after it went.
  void aChatMadeAfterTheAssistPageWentFindsNoPage() {
    MainWindow window;
    QVERIFY(window.projectLife().TheAssistPage());
    AssistChatDock* dock = ChatDockOf(window);
    QVERIFY(!dock->chat.Made());
    window.setCentralWidget(new QWidget);
    QTRY_VERIFY(!window.assistSide().assistLater.page.Made());
    QVERIFY(dock->chat.Get());
    QVERIFY(!dock->Page());
  }

  // Left alone, the chat is made once the window has drawn.
  void theChatIsMadeOnceTheWindowHasDrawn() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    QVERIFY(!dock->chat.Made());
    QTRY_VERIFY(AfterFirstPaintSettled(&window));
    QVERIFY(dock->chat.Made());
    QVERIFY(dock->isHidden());
  }

  // Ctrl+Shift+A and Ctrl+L are the panel's alone: a second action on the same keys
  // would make the shortcut ambiguous, and then neither would fire.
  void theAssistantsKeysAreTakenByNoOtherCommand() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, 60000));
    // The View menu's entry is posted to the event loop: let it land first.
    QTRY_VERIFY(window.readouts().MenuNamed("View") && window.readouts().MenuNamed("View")->actions().contains(dock->toggleAction));
    const CommandRegistry* registry = CommandRegistry::For(&window);
    QVERIFY(registry && !registry->order.isEmpty());
    for (const QString& keys : {QStringLiteral("Ctrl+Shift+A"), QStringLiteral("Ctrl+L")}) {
      QVERIFY2(registry->CommandForShortcut(keys).isEmpty(), qPrintable(keys + " is " + registry->CommandForShortcut(keys)));
      QList<QAction*> holders;
      for (QAction* action : window.findChildren<QAction*>())
        if (action->shortcuts().contains(QKeySequence(keys))) holders << action;
      QCOMPARE(holders, QList<QAction*>{keys == "Ctrl+L" ? dock->focusAction : dock->toggleAction});
    }
    // And the keys do what they say.
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(!dock->isHidden());
    QVERIFY(dock->toggleAction->isChecked());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, 60000));
    window.outliner->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dock->chat->input));
  }

  // A page pinned in an earlier run is unpinned when the chat dock joins the window.
  void aPinnedPageIsUnpinnedByTheChatDock() {
    ChatDockLayoutFile().setValue("AssistPanel/pinned", true);
    MainWindow window;
    QVERIFY(!window.assistSide().assistPinned);
    QCOMPARE(window.projectLife().TheAssistPage()->parentWidget(), window.AssistPageNow());
    QCOMPARE(ChatDockLayoutFile().value("AssistPanel/pinned").toBool(), false);
  }

  void restoresWhatWasSaved_data() {
    QTest::addColumn<bool>("startsClosed");
    QTest::addColumn<bool>("savedPinned");
    QTest::addColumn<bool>("savedVisible");
    QTest::addColumn<int>("savedArea");
    QTest::addColumn<int>("savedWidth");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("width");
    QTest::newRow("nothing saved") << false << false << false << 0 << 0 << false << 2 << 0;
    // -1: back at the chat's least width, 360 or what its rows need if more.
    QTest::newRow("visible, too narrow") << false << false << true << 2 << 200 << true << 2 << -1;
    QTest::newRow("visible, wide") << false << false << true << 2 << 520 << true << 2 << 520;
    QTest::newRow("pinned on the left") << false << true << false << 1 << 500 << true << 1 << 0;
    QTest::newRow("pinned, starts closed") << true << true << true << 2 << 500 << false << 2 << 0;
  }
  void restoresWhatWasSaved() {
    QFETCH(bool, startsClosed);
    QFETCH(bool, savedPinned);
    QFETCH(bool, savedVisible);
    QFETCH(int, savedArea);
    QFETCH(int, savedWidth);
    QFETCH(bool, shown);
    QFETCH(int, area);
    QFETCH(int, width);
    if (savedArea) {
      QSettings layout = ChatDockLayoutFile();
      layout.setValue("AssistChat/pinned", savedPinned);
      layout.setValue("AssistChat/visible", savedVisible);
      layout.setValue("AssistChat/area", savedArea);
      layout.setValue("AssistChat/width", savedWidth);
      layout.setValue("AssistChat/floating", startsClosed);
    }
    if (startsClosed) qputenv("KESK_ASSISTANT_STARTS_CLOSED", "");
    MainWindow window;
    window.resize(1500, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AssistChatDock* dock = ChatDockOf(window);
    QCOMPARE(!dock->isHidden(), shown);
    QCOMPARE(int(window.dockWidgetArea(dock)), area);
    QCOMPARE(dock->pinned, savedPinned && !startsClosed);
    QCOMPARE(dock->chat->pinButton->isChecked(), dock->pinned);
    QVERIFY(!dock->isFloating());
    if (width < 0) {
      QVERIFY(dock->chat->minimumWidth() >= 360);
      QTRY_COMPARE(dock->width(), dock->chat->minimumWidth());
    } else if (width) {
      QTRY_COMPARE(dock->width(), width);
    }
    dock->Save();
    QCOMPARE(ChatDockLayoutFile().value("AssistChat/pinned").toBool(), dock->pinned);
  }

  void floatsAgainstTheWindow_data() {
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("height");
    QTest::newRow("900 high") << 900 << 740;
    QTest::newRow("1200 high") << 1200 << 760;
  }
  void floatsAgainstTheWindow() {
    QFETCH(int, windowHeight);
    QFETCH(int, height);
    ChatDockBench bench;
    bench.host.setGeometry(40, 30, 1500, windowHeight);
    AssistChatDock* dock = bench.dock;
    dock->FocusInput();
    dock->Float(true);
    QVERIFY(dock->isFloating());
    QVERIFY(dock->chat->floatButton->isChecked());
    QCOMPARE(dock->height(), height);
    QVERIFY(dock->width() >= 440);
    QCOMPARE(dock->x(), bench.host.geometry().right() - dock->width() - 160);
    QCOMPARE(dock->y(), bench.host.geometry().top() + 110);
    QCOMPARE(ChatDockLayoutFile().value("AssistChat/floating").toBool(), true);
    QVERIFY(!ChatDockLayoutFile().value("AssistChat/geometry").toByteArray().isEmpty());

    // Pinned while floating, the panel stays on top and stays shown.
    dock->Pin(true);
    QVERIFY(dock->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!dock->isHidden());
    dock->Pin(false);
    QVERIFY(!dock->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(dock->visible);
  }

  // Unchecking the toggle while pinned unpins and hides the panel, for good.
  void toggleOffUnpinsAndHides() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    dock->toggleAction->trigger();
    QVERIFY(!dock->isHidden());
    QVERIFY(dock->visible);
    dock->chat->pinButton->click();
    QVERIFY(dock->pinned);
    QCOMPARE(ChatDockLayoutFile().value("AssistChat/pinned").toBool(), true);
    dock->toggleAction->trigger();
    QVERIFY(dock->isHidden());
    QVERIFY(!dock->pinned);
    QVERIFY(!dock->chat->pinButton->isChecked());
    QCOMPARE(ChatDockLayoutFile().value("AssistChat/visible").toBool(), false);
    QCOMPARE(ChatDockLayoutFile().value("AssistChat/pinned").toBool(), false);
  }

  // Opened from its button on a shown window, the panel takes its kept width (440 at
  // first), not the dock area's minimum, which clips the chat's buttons.
  void openingFromTheButtonTakesTheKeptWidth() {
    MainWindow window;
    window.resize(1500, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AssistChatDock* dock = ChatDockOf(window);
    QVERIFY(dock->isHidden());
    dock->toggleAction->trigger();
    QTRY_COMPARE(dock->width(), 440);
  }

  // The Assist workspace shows the panel; a layout applied by other code does not get
  // the better of the panel's own wish.
  void workspaceAndLayoutsFollowThePanelsWish() {
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AssistChatDock* dock = ChatDockOf(window);
    QVERIFY(window.workspacesSide().workspaces);
    window.workspacesSide().workspaces->SwitchTo("Assist");
    QVERIFY(dock->inAssistWorkspace);
    QVERIFY(!dock->isHidden());
    window.workspacesSide().workspaces->SwitchTo("Model");
    QVERIFY(dock->isHidden());

    dock->show();
    QTRY_VERIFY(dock->isHidden());
    dock->FocusInput();
    dock->hide();
    QTRY_VERIFY(!dock->isHidden());
  }

  // A project is read into the chat only while the panel is open.
  void aHiddenPanelReadsNoProject() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AssistChatDock* dock = ChatDockOf(window);
    window.projectRoot = folder.path();
    emit window.ProjectLoaded();
    QVERIFY(dock->chat->projectDir.isEmpty());
    dock->FocusInput();
    QTRY_COMPARE(dock->chat->projectDir, folder.path());
    QCOMPARE(dock->lastProjectFolder, folder.path());
  }

  // The chat keeps prompts on this machine exactly when the preferences say they stay
  // here, and follows a change of them at once.
  void theChatsPrivacyIsThePreferences() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AssistChatDock* dock = ChatDockOf(window);
    window.projectRoot = folder.path();
    emit window.ProjectLoaded();
    dock->FocusInput();
    QTRY_COMPARE(dock->chat->projectDir, folder.path());
    struct Case {
      const char* level;
      bool confidential;
      bool local;
      const char* words;
    };
    for (const Case& one : {Case{"local", false, true, "Local only"}, Case{"local", true, true, "Local only"},
                            Case{"public", false, false, "Cloud allowed"},
                            Case{"public", true, true, "Confidential: local only"},
                            Case{"any", false, false, "Any model"}, Case{"any", true, false, "Confidential: any model"}}) {
      Preferences::The()->SetAiProjectConfidential(folder.path(), one.confidential);
      Preferences::The()->SetAiPrivacy(QLatin1String(one.level), QString());
      const QString row = QStringLiteral("%1 %2").arg(QLatin1String(one.level)).arg(one.confidential);
      QVERIFY2(Preferences::The()->AiPromptsStayHere(folder.path()) == one.local, qPrintable(row));
      QVERIFY2(dock->chat->privacy.LocalOnly() == one.local, qPrintable(row));
      QCOMPARE(ChatRules::DesignPrivacy(dock->chat->privacy) == QLatin1String("local"), one.local);
      QCOMPARE(dock->chat->privacyLabel->text(), QLatin1String(one.words));
    }
  }

  // Acts of the model reach the chat always; acts of others only while it is seen.
  void historyActsReachTheChat() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    dock->chat->askedHere = true;
    const auto noted = [dock] {
      QStringList titles;
      for (const QString& note : dock->chat->notes)
        if (note.startsWith("Timeline\t")) titles << note.section('\t', 1, 1);
      return titles;
    };
    window.history->by = "person";
    window.history->DidPermanently("Moved Pad1", QString(), "kept");
    window.history->by = "model";
    window.history->DidPermanently("Added Fillet1", QString(), "kept");
    QCOMPARE(noted(), QStringList{"Added Fillet1"});
    window.show();
    dock->FocusInput();
    QVERIFY(dock->chat->isVisible());
    window.history->by = "person";
    window.history->DidPermanently("Renamed Pad1", QString(), "kept");
    QCOMPARE(noted(), (QStringList{"Added Fillet1", "Renamed Pad1"}));
  }

  // Only acts the hand carried out are noted, once the hand is there.
  void carriedOutHandActsReachTheChat() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    QVERIFY(window.hand);
    dock->chat->askedHere = true;
    QTest::qWait(0);
    HandAct done;
    done.label = "Solve";
    done.line = "solving Study1";
    HandAct refused = done;
    refused.label = "Report";
    refused.ok = false;
    emit window.hand->Came(done);
    emit window.hand->Came(refused);
    QCOMPARE(dock->chat->notes, QStringList{"Pressed\tSolve: solving Study1\t"});
  }

  // Closing the panel unpins it and remembers it closed.
  void closingUnpinsAndForgetsTheWish() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    dock->FocusInput();
    dock->Pin(true);
    QVERIFY(dock->close());
    QVERIFY(!dock->pinned && !dock->visible);
    QVERIFY(!dock->chat->pinButton->isChecked());
    QCOMPARE(ChatDockLayoutFile().value("AssistChat/pinned").toBool(), false);
    QCOMPARE(ChatDockLayoutFile().value("AssistChat/visible").toBool(), false);
  }

  void selectsTheFirstMatchingTreeRow() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    window.outliner->clear();
    auto* part = new QTreeWidgetItem(window.outliner, QStringList{"Part1"});
    new QTreeWidgetItem(part, QStringList{"Pad1"});
    auto* first = new QTreeWidgetItem(part, QStringList{"Fillet r2 mm"});
    new QTreeWidgetItem(part, QStringList{"Fillet r3 mm"});
    part->setExpanded(false);
    emit dock->chat->SelectFeatureWanted("fillet");
    QCOMPARE(window.outliner->currentItem(), first);
    emit dock->chat->SelectFeatureWanted("Chamfer1");
    QCOMPARE(dock->chat->Said(), QString("Chamfer1 is not in the model tree. Open the part to select it."));
    QVERIFY(!dock->SelectFeature(QString()));
  }

  // Only the latest application's answer counts, and only once.
  void anApplicationTakesOnlyItsOwnAnswer() {
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    QObject holder;
    QStringList* keys = ChatDockAnswerByHand(window, &holder);
    QStringList heard;
    dock->Apply("first", {}, [&heard](bool ok, const QString& text) { heard << QString("first %1 %2").arg(ok).arg(text); });
    dock->Apply("second", {AssistChatDock::ActionOf(1, "Pad 5 mm", QJsonObject{{"op", "part.spec"}})},
                [&heard](bool ok, const QString& text) { heard << QString("second %1 %2").arg(ok).arg(text); });
    QCOMPARE(keys->size(), 2);
    QVERIFY(keys->at(0).startsWith("live:design-"));
    QVERIFY(keys->at(0) != keys->at(1));
    AssistPage* page = window.projectLife().TheAssistPage();
    page->StepsApplied(keys->at(0), true, QString());
    QVERIFY(heard.isEmpty());
    page->StepsApplied(keys->at(1), false, "refused");
    page->StepsApplied(keys->at(1), true, QString());
    QCOMPARE(heard, QStringList{"second 0 refused"});

    // The chat's own steps go the same road under the chat's key.
    emit dock->chat->ApplyWanted("q", "9f3c", {});
    QCOMPARE(keys->last(), QString("9f3c"));
    page->StepsApplied("9f3c", false, "the part session ended");
    QCOMPARE(dock->chat->Said(), QString("The part session ended"));

    // Without an Assist page nothing is handed out.
    dock->window = nullptr;
    dock->Apply("third", {}, [&heard](bool ok, const QString& text) { heard << QString("third %1 %2").arg(ok).arg(text); });
    QCOMPARE(heard.last(), QString("third 0 this build has no Assist page to apply steps through"));
    emit dock->chat->ApplyWanted("q", "k", {});
    QCOMPARE(dock->chat->Said(), QString("Steps cannot be applied in this build. It has no Assist page."));
    QCOMPARE(keys->size(), 3);
  }

  void actionOfCarriesOneRequest() {
    const QJsonObject op{{"op", "part.node"}, {"how", "wrap"}};
    const AskAction action = AssistChatDock::ActionOf(3, "Fillet r2 mm", op);
    QCOMPARE(action.n, 3);
    QCOMPARE(action.tool, QString("design"));
    QCOMPARE(action.step, QString("Fillet r2 mm"));
    QVERIFY(action.refused.isEmpty());
    QCOMPARE(action.ops, QJsonArray{op});
    QVERIFY(!action.acted && !action.ok);
  }

  // New timeline steps are told once; a timeline rebuilt shorter is told again.
  void newTimelineStepsAreToldOnce() {
    ChatDockBench bench;
    TimelineStrip timeline;
    bench.window->timeline = &timeline;
    AssistChatDock* dock = bench.dock;
    ChatMessage* message = ChatDockArmDesign(dock->chat);
    dock->run = std::make_shared<AssistChatDock::BuildRun>();
    TimelineStep pad;
    pad.label = "Pad1";
    TimelineStep fillet;
    fillet.label = "Fillet1";
    fillet.note = "r2 mm";
    timeline.SetSteps({pad, fillet}, 2);
    dock->NoteNewTimeline();
    dock->NoteNewTimeline();
    QCOMPARE(message->stepLines, (QStringList{"Timeline\tPad1\tPad1", "Timeline\tFillet1  r2 mm\tFillet1"}));
    QCOMPARE(dock->run->landed, (QStringList{"Pad1", "Fillet1"}));
    timeline.SetSteps({pad}, 1);
    dock->NoteNewTimeline();
    QCOMPARE(dock->run->landed, (QStringList{"Pad1", "Fillet1", "Pad1"}));
  }

  void theEndSumsTheRunUp_data() {
    QTest::addColumn<QStringList>("landed");
    QTest::addColumn<QStringList>("notBuilt");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("repeats listed once")
        << QStringList{"Pad1", "Fillet1", "Pad1", "Study1"} << QStringList{} << true << "Safety factor 2.4"
        << "Built **plate** from the design in `designs/plate`: Pad1, Fillet1, Study1.\n\nSafety factor 2.4" << "";
    QTest::newRow("nothing landed, two not built")
        << QStringList{} << QStringList{"no edge at (0, 0)", "no edge at (30, 0)"} << false << "the part is no pad"
        << "Built **plate** from the design in `designs/plate`: no step landed. Not built: no edge at (0, 0); no edge "
           "at (30, 0)."
        << "the part is no pad";
    QTest::newRow("a name with a mark stays") << QStringList{"%1 Pad"} << QStringList{} << true << ""
                                              << "Built **plate** from the design in `designs/plate`: %1 Pad." << "";
  }
  void theEndSumsTheRunUp() {
    QFETCH(QStringList, landed);
    QFETCH(QStringList, notBuilt);
    QFETCH(bool, ok);
    QFETCH(QString, detail);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    ChatDockBench bench;
    AssistChatDock* dock = bench.dock;
    ChatMessage* message = ChatDockArmDesign(dock->chat);
    auto run = std::make_shared<AssistChatDock::BuildRun>();
    run->name = "plate";
    run->designFolder = "designs/plate";
    run->landed = landed;
    run->notBuilt = notBuilt;
    dock->run = run;
    dock->BuildEnd(ok, detail);
    QVERIFY(!dock->run);
    QCOMPARE(message->text->Shown(), text);
    QCOMPARE(message->refused->text(), refusal);
    QVERIFY(!dock->chat->designBuilding);
  }

  void aSpecWithoutFeaturesBuildsNothing() {
    QTemporaryDir folder;
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    ChatMessage* message = ChatDockArmDesign(dock->chat);
    const QString path = ChatDockWriteSpec(folder.filePath("bare.json"), QJsonObject{{"name", "bare"}});
    auto kept = std::make_shared<AssistChatDock::BuildRun>();
    dock->run = kept;
    dock->Build("a bare part", path, QString());
    QCOMPARE(message->refused->text(), QString("The design's part spec bare.json holds no feature, so nothing was built."));
    QCOMPARE(dock->run, kept);
    dock->Build("a missing part", folder.filePath("missing.json"), QString());
    QCOMPARE(message->refused->text(),
             QString("The design's part spec missing.json holds no feature, so nothing was built."));
    // A pipe in the spec's place is not waited on.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("pipe.json")).constData(), 0600), 0);
    dock->Build("a piped part", folder.filePath("pipe.json"), QString());
    QCOMPARE(message->refused->text(), QString("The design's part spec pipe.json holds no feature, so nothing was built."));
  }

  // A new build abandons the one in progress: the old one's answer is ignored and it
  // never reports; the new one is judged by the part the window holds.
  void aNewBuildAbandonsTheOld() {
    QTemporaryDir folder;
    MainWindow window;
    window.projectRoot = folder.path();
    AssistChatDock* dock = ChatDockOf(window);
    QObject holder;
    QStringList* keys = ChatDockAnswerByHand(window, &holder);
    ChatMessage* message = ChatDockArmDesign(dock->chat);
    const QString first = ChatDockWriteSpec(folder.filePath("plate/design/records/plate.json"), kChatDockBox);
    const QString second = ChatDockWriteSpec(folder.filePath("lid/design/records/lid.json"), kChatDockBox);
    dock->Build("a plate", first, QString());
    QVERIFY(dock->run);
    QCOMPARE(dock->run->name, QString("plate"));
    QCOMPARE(dock->run->designFolder, QString("plate"));
    QCOMPARE(dock->run->expectedKind, QString("box"));
    QCOMPARE(window.workspacesSide().workspaces->current, QString("Model"));
    dock->Build("a lid", second, QString());
    QCOMPARE(keys->size(), 2);
    window.projectLife().TheAssistPage()->StepsApplied(keys->at(0), true, QString());
    QVERIFY(dock->run);
    QCOMPARE(dock->run->name, QString("lid"));
    window.partInHand.spec = QJsonObject();
    window.projectLife().TheAssistPage()->StepsApplied(keys->at(1), false, "the stand-in refused");
    QVERIFY(!dock->run);
    QCOMPARE(message->text->Shown(), QString("Built **lid** from the design in `lid`: no step landed."));
    QVERIFY(!message->refused->text().isEmpty());
  }

  // The corners are rounded one at a time with the part's own edges; a corner with no
  // edge, or one whose fillet did not land, is listed as not built and the pass goes on.
  void cornersAreRoundedOneAtATime() {
    MainWindow window;
    window.resize(1500, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AssistChatDock* dock = ChatDockOf(window);
    QObject holder;
    QStringList* keys = ChatDockAnswerByHand(window, &holder);
    QList<QList<AskAction>>* handed = ChatDockActionsHanded(window, &holder);
    ChatMessage* message = ChatDockArmDesign(dock->chat);
    auto run = std::make_shared<AssistChatDock::BuildRun>();
    run->name = "plate";
    run->designFolder = "plate";
    ChatRules::BuildStep pad;
    pad.said = "Pad 5 mm";
    run->steps = {pad, ChatDockCorner(0, 0), ChatDockCorner(30, 0), ChatDockCorner(30, 20)};
    dock->run = run;
    window.partInHand.subshapes = {ChatDockUpright("edge:a", 0, 0), ChatDockUpright("edge:c", 30, 20)};

    dock->FilletPass(run, 0);
    QCOMPARE(keys->size(), 1);
    const QJsonObject first = handed->at(0).at(0).ops.at(0).toObject();
    QCOMPARE(first.value("node").toObject().value("edges").toArray(), QJsonArray{"edge:a"});
    window.partInHand.spec = QJsonObject{{"solid", QJsonObject{{"kind", "fillet"}}}};
    window.projectLife().TheAssistPage()->StepsApplied(keys->at(0), true, QString());

    // The corner at 30, 0 has no edge: said at once; the one at 30, 20 is handed out.
    QCOMPARE(keys->size(), 2);
    window.partInHand.spec = QJsonObject{{"solid", QJsonObject{{"kind", "pad"}}}};
    window.SayEngine("That corner could not be rounded", false);
    window.projectLife().TheAssistPage()->StepsApplied(keys->at(1), false, "refused");
    QVERIFY(!dock->run);
    const QString noEdge =
        "no straight edge of the part stands at the rounded corner 30, 0 mm of the sketch, so it was not filleted";
    QCOMPARE(message->stepLines, (QStringList{"Not built\t" + noEdge + "\t", "Not built\tThat corner could not be rounded\t"}));
    QCOMPARE(message->text->Shown(), "Built **plate** from the design in `plate`: no step landed. Not built: " + noEdge +
                                         "; That corner could not be rounded.\n\nNo study of the design solved on "
                                         "this part, so none was set up here.");
  }

  // The chat's own steps take the one answer slot: a build waiting there ends and says so.
  void theChatsOwnStepsEndAWaitingBuild() {
    QTemporaryDir folder;
    MainWindow window;
    AssistChatDock* dock = ChatDockOf(window);
    QObject holder;
    QStringList* keys = ChatDockAnswerByHand(window, &holder);
    ChatMessage* message = ChatDockArmDesign(dock->chat);
    dock->Build("a plate", ChatDockWriteSpec(folder.filePath("plate.json"), kChatDockBox), QString());
    QVERIFY(dock->run);
    emit dock->chat->ApplyWanted("q", "9f3c", {});
    QVERIFY(!dock->run);
    QCOMPARE(message->refused->text(),
             QString("The build stopped: an answer's steps were applied while it waited for its own."));
    window.projectLife().TheAssistPage()->StepsApplied(keys->at(0), true, QString());
    QCOMPARE(dock->pendingKey, QString("9f3c"));
  }

  // An answer's steps applied on the stand-in's part session: when the window refuses
  // one of them, its answer bubble and the status line say so; when all land, neither
  // shows a refusal.
  void aRefusedStepIsSaidUnderItsAnswer_data() {
    QTest::addColumn<QString>("refusedAt");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the second refused")
        << "solid.radiusMm" << "the stand-in was told to refuse the edit at solid.radiusMm";
    QTest::newRow("both land") << "solid.colour" << "";
  }
  void aRefusedStepIsSaidUnderItsAnswer() {
    QFETCH(QString, refusedAt);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const KeskTest::Env refuse("KESK_STANDIN_REFUSE_ADDRESS", refusedAt.toUtf8());
    MainWindow window;
    QVERIFY(ChatDockOpenBlock(window, folder.path()));
    window.projectRoot = folder.path();
    AssistChatDock* dock = ChatDockOf(window);
    ChatMessage* answer = dock->chat->AddReply();
    answer->SetText("Lengthen the block to 40 mm and round its edges.", {});
    // A later question of the person's has no answer yet: the refusal stays with the
    // answer whose steps these were.
    ChatMessage* asked = dock->chat->AddUser("and now?", {});
    QSignalSpy applied(window.projectLife().TheAssistPage(), &AssistPage::StepsLanded);
    emit dock->chat->ApplyWanted("shape it", "live:chat-1",
                                 {ChatDockSetStep(1, "lengthen it", "solid.sizeMm", "40, 20, 5"),
                                  ChatDockSetStep(2, "round it", "solid.radiusMm", "2")});
    QVERIFY(applied.wait(120000));
    QCOMPARE(applied.first().at(1).toBool(), refusal.isEmpty());
    QCOMPARE(answer->refused->text(), Sentences::StandingAlone(refusal));
    QCOMPARE(answer->refused->isVisibleTo(answer), !refusal.isEmpty());
    QVERIFY(answer->text->isVisibleTo(answer));
    QVERIFY(asked->refused->text().isEmpty());
    if (!refusal.isEmpty()) {
      QCOMPARE(dock->chat->Said(), Sentences::StandingAlone(refusal));
      QVERIFY(answer->Says().contains("message 1\trefused\t" + Sentences::StandingAlone(refusal)));
    } else {
      QVERIFY(!dock->chat->Said().contains("refuse"));
    }
    QTRY_COMPARE(window.partInHand.spec.value("solid").toObject().value("sizeMm"), QJsonValue(QJsonArray{40, 20, 5}));
  }

  // A design built for real on the stand-in's part session: the features land, the
  // timeline's steps are listed, and the run ends at its study.
  void aDesignIsBuiltOnThePartSession() {
    QTemporaryDir folder;
    MainWindow window;
    window.projectRoot = folder.path();
    AssistChatDock* dock = ChatDockOf(window);
    ChatMessage* message = ChatDockArmDesign(dock->chat);
    const QString spec = ChatDockWriteSpec(folder.filePath("plate/design/records/plate.json"), kChatDockBox);
    dock->Build("a plate", spec, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!dock->run, 60000);
    QVERIFY(window.session);
    QCOMPARE(window.partInHand.name, QString("plate"));
    // A design without a study file ends its run when the features are built.
    QVERIFY(message->text->Shown().contains("No study of the design solved on this part, so none was set up here."));
    QVERIFY(message->text->Shown().startsWith("Built **plate** from the design in `plate`: "));
    QVERIFY(!message->text->Shown().contains("no step landed"));
  }
};

KESK_GL_ALONE_TEST(AssistChatDockTest)
#include "AssistChatDockTest.moc"

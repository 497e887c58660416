/*
 * Opens windows from the Help menu of a MainWindow and checks what they hold: the graphics driver
 * row after a good and after a refused first paint, and a separate window for every press. Entries
 * are triggered by id, and their windows are found by object name among the main window's direct
 * children. The driver tests wait for the viewport's DrawingChecked signal before they press the
 * entry, because the row repeats what that check found.
 */
#include "KeskTest.h"
#include "MenusTestKit.h"

#include "engine/EngineInternal.h"
#include "help/Kernel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/menus/HelpMenuFamily.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTreeWidget>
#include <QtTest>

using MenusTestKit::EntryById;

namespace {

// The windows of one kind open over the window, oldest first.
QList<QWidget*> EnginesWindowsOf(MainWindow& w, const QString& name) {
  QList<QWidget*> found;
  for (QWidget* child : w.findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly)) found << child;
  return found;
}

// The driver row is expected to be the last one. Without a list, without rows or with another row
// at the end the result is nullptr, so callers verify it before reading columns.
QTreeWidgetItem* EnginesDriverRow(QWidget* window) {
  auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("SeamsList"));
  const int rows = tree ? tree->topLevelItemCount() : 0;
  return rows > 0 && tree->topLevelItem(rows - 1)->text(0) == QLatin1String("Graphics driver")
             ? tree->topLevelItem(rows - 1)
             : nullptr;
}

}  // namespace

class MainWindowHelpWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // After the viewport's first paint the driver row holds the context Mesa granted.
  void TheDriverRowReadsTheGrantedContext() {
    MainWindow w;
    // Connected before the window is shown, as the check may come during show. That is also why
    // the count is looked at first below: wait only notices signals that arrive after it starts.
    QSignalSpy checked(w.viewport.data(), &ViewportWidget::DrawingChecked);
    w.NobodyIsHere();
    w.show();
    w.pages().ShowViewportPage();
    QVERIFY(checked.count() > 0 || checked.wait(10000));
    QVERIFY(checked.first().first().toBool());
    EntryById(&w, "help.what-this-window-is-talking-to")->trigger();
    const QList<QWidget*> windows = EnginesWindowsOf(w, QStringLiteral("SeamsWindow"));
    QCOMPARE(windows.size(), 1);
    QTreeWidgetItem* row = EnginesDriverRow(windows.first());
    QVERIFY(row);
    QCOMPARE(row->text(1), w.viewport->drawingSaid.trimmed());
    QVERIFY2(row->text(1).startsWith(QStringLiteral("the graphics driver gives OpenGL ")), qPrintable(row->text(1)));
    QCOMPARE(row->text(2), QStringLiteral("read from the graphics driver when the viewport first drew"));
    // Grey marks an ordinary reading; the refusal test expects #ef3535 in the same column.
    QCOMPARE(row->foreground(2).color().name(), QStringLiteral("#c0c0c0"));
  }

  // A context that cannot draw: the row holds the viewport's refusal as an alarm.
  void TheDriverRowReadsTheRefusal() {
    // argv needs writable characters, which data() on these arrays provides. The arrays have to
    // live as long as argv points into them.
    QByteArray words[] = {"dazovived", "--glfault", "version"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data()};
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QString why;
    QVERIFY(ViewportWidget::TakeFaultFlag(3, argv, format, why));
    const QSurfaceFormat before = QSurfaceFormat::defaultFormat();
    // The default format applies to contexts created afterwards, so it is set before the window is
    // built.
    QSurfaceFormat::setDefaultFormat(format);
    MainWindow w;
    QSignalSpy checked(w.viewport.data(), &ViewportWidget::DrawingChecked);
    w.NobodyIsHere();
    w.show();
    w.pages().ShowViewportPage();
    // Kept in a variable instead of verified at once: a failed QVERIFY returns from the test, and
    // the fault and the changed default format would then stay in force for the tests that follow.
    const bool arrived = checked.count() > 0 || checked.wait(10000);
    ViewportWidget::FailOnPurpose(ViewportWidget::GlFault::None);
    QSurfaceFormat::setDefaultFormat(before);
    QVERIFY(arrived);
    QCOMPARE(checked.first().first().toBool(), false);
    // The refusal has to reach Kernel in the same words as the viewport's verdict.
    QCOMPARE(Kernel::LastDrawing().refusal, w.viewport->verdict.Say().trimmed());
    EntryById(&w, "help.what-this-window-is-talking-to")->trigger();
    QTreeWidgetItem* row = EnginesDriverRow(EnginesWindowsOf(w, QStringLiteral("SeamsWindow")).value(0));
    QVERIFY(row);
    QCOMPARE(row->text(1), w.viewport->drawingSaid.trimmed());
    QCOMPARE(row->text(2), w.viewport->verdict.Say().trimmed());
    QCOMPARE(row->foreground(2).color().name(), QStringLiteral("#ef3535"));
  }

  // Every press opens a new window, and neither entry is refused any more.
  void EachPressOpensANewWindow_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("Engines...") << "help.what-this-window-is-talking-to" << "SeamsWindow";
    QTest::newRow("Third-Party Notices...") << "help.third-party-notices" << "NoticesWindow";
    QTest::newRow("Versions...") << "help.versions" << "VersionsWindow";
    // Release Notes shares its object name with Versions, so both rows look for a VersionsWindow.
    QTest::newRow("Release Notes") << "help.release-notes" << "VersionsWindow";
  }

  void EachPressOpensANewWindow() {
    QFETCH(QString, id);
    QFETCH(QString, name);
    MainWindow w;
    w.NobodyIsHere();
    QAction* entry = EntryById(&w, id);
    QVERIFY(entry);
    entry->trigger();
    entry->trigger();
    const QList<QWidget*> windows = EnginesWindowsOf(w, name);
    QCOMPARE(windows.size(), 2);
    QVERIFY(windows[0] != windows[1]);
    QVERIFY(windows[0]->isVisible() && windows[1]->isVisible());
    QVERIFY2(!w.lastMessage.contains(QStringLiteral("is not built")), qPrintable(w.lastMessage));
    if (name == QLatin1String("NoticesWindow")) {
      for (QWidget* window : windows) {
        auto* body = window->findChild<QPlainTextEdit*>(QStringLiteral("NoticesBody"));
        QTRY_VERIFY(body->toPlainText().contains(QStringLiteral("carries no other maker's software")));
      }
    }
    if (name == QLatin1String("VersionsWindow")) {
      for (QWidget* window : windows) {
        // Takes the first label found, without a name, so a label placed ahead of the status line
        // in that window would be read instead.
        auto* status = window->findChild<QLabel*>();
        // Opened from the window, it lists the version running at once.
        QTRY_COMPARE(status->text(),
                     QStringLiteral("Kesk %1 is running here; Check for Versions lists the released versions")
                         .arg(HelpMenuFamily::OwnVersion()));
      }
    }
  }
};

KESK_GL_TEST(MainWindowHelpWindowsTest)

#include "MainWindowHelpWindowsTest.moc"

#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "settings/SettingsTree.h"

#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>

// The one Settings window opens over the middle of the window it belongs to and on the
// screen; Escape closes it, as it closes the other windows over the main one, and it
// comes back where it was, at its page with its search.
class SettingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void OpensOverItsWindowAndEscapeClosesIt() {
    QWidget main;
    main.setGeometry(300, 160, 1500, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QPointer<QWidget> shown = SettingsTree::OpenWindow(&main, QStringLiteral("cad.stress"), QStringLiteral("time"));
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const QPoint off = shown->frameGeometry().center() - main.frameGeometry().center();
    QVERIFY2(off.manhattanLength() <= 2,
             qPrintable(QString("at %1, %2").arg(shown->frameGeometry().left()).arg(shown->frameGeometry().top())));
    QVERIFY(main.screen()->availableGeometry().contains(shown->frameGeometry()));

    auto* settings = shown->findChild<SettingsTree*>();
    QVERIFY(settings);
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    settings->searchBox->setFocus();
    QTest::keyClick(settings->searchBox, Qt::Key_Escape);
    QTRY_VERIFY(!shown->isVisible());
    QVERIFY(shown);
    // Moved by the person, it comes back where it was left.
    shown->move(40, 30);
    QCOMPARE(SettingsTree::OpenWindow(&main, QString(), QString()), shown.data());
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->pos(), QPoint(40, 30));
    QCOMPARE(settings->currentId, QStringLiteral("cad.stress"));
    QCOMPARE(settings->searchBox->text(), QStringLiteral("time"));
  }
};

KESK_GL_ALONE_TEST(SettingsWindowTest)
#include "SettingsWindowTest.moc"

#include "KeskTest.h"

#include "common/ScreenFit.h"
#include "forms/PartMaker.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Why a dialog or one of its buttons is not whole on its screen's free area; empty when
// everything is.
QString DialogOffScreen(QWidget& dialog) {
  const QRect available = dialog.screen()->availableGeometry();
  if (!available.contains(dialog.frameGeometry()))
    return QStringLiteral("the dialog is %1 by %2 at %3, %4 on a %5 by %6 screen")
        .arg(dialog.frameGeometry().width())
        .arg(dialog.frameGeometry().height())
        .arg(dialog.frameGeometry().left())
        .arg(dialog.frameGeometry().top())
        .arg(available.width())
        .arg(available.height());
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || !qobject_cast<QDialogButtonBox*>(button->parentWidget())) continue;
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    if (!available.contains(onScreen)) return QStringLiteral("%1 is off the screen").arg(button->text());
  }
  return QString();
}

}  // namespace

// On a laptop's screen, with the program's screen fit in force as main() installs it: no
// dialog grows past the screen, whatever its contents ask for.
class DialogsOnScreenTest : public QObject {
  Q_OBJECT

  ScreenFit* fit = nullptr;

 private slots:
  void initTestCase() {
    fit = new ScreenFit(qApp);
    qApp->installEventFilter(fit);
  }
  void cleanupTestCase() { delete fit; }

  // A sentence that will not wrap is held to the screen, and the buttons stay on it.
  void AnUnbreakableSentenceKeepsTheButtonsOnScreen() {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* said = new QLabel(QString(400, QLatin1Char('m')), &dialog);
    said->setWordWrap(true);
    layout->addWidget(said);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(DialogOffScreen(dialog), QString());
  }

  // A refusal that quotes a 322-character name leaves New Part as wide as it was, with
  // Build and Cancel on the screen.
  void NewPartKeepsBuildAndCancelOnScreen() {
    QTemporaryDir folder;
    PartMaker maker(nullptr, folder.path());
    maker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&maker));
    QCOMPARE(DialogOffScreen(maker), QString());
    QLineEdit* name = nullptr;
    for (QLineEdit* edit : maker.findChildren<QLineEdit*>())
      if (KeskTest::HandIdOf(edit) == QLatin1String("new-part.name")) name = edit;
    QVERIFY(name);
    name->setText(QString(322, QLatin1Char('x')));
    QString why;
    QVERIFY(!maker.Press(why));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QCOMPARE(DialogOffScreen(maker), QString());
  }
};

// Under a window manager, which frames a window only after it is shown: the title bar it
// adds never pushes a dialog, or a window over another, past the bottom of the screen.
class DialogsFramedTest : public QObject {
  Q_OBJECT

  ScreenFit* fit = nullptr;

 private slots:
  void initTestCase() {
    fit = new ScreenFit(qApp);
    qApp->installEventFilter(fit);
  }
  void cleanupTestCase() { delete fit; }

  void TheTitleBarKeepsTheWindowOnScreen_data() {
    QTest::addColumn<bool>("dialog");
    QTest::newRow("a dialog") << true;
    QTest::newRow("a window over another") << false;
  }
  void TheTitleBarKeepsTheWindowOnScreen() {
    QFETCH(bool, dialog);
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    std::unique_ptr<QWidget> shown(dialog ? new QDialog(&main) : new QWidget(&main, Qt::Window));
    auto* layout = new QVBoxLayout(shown.get());
    layout->addWidget(new QLabel(QStringLiteral("as tall as the screen"), shown.get()));
    layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, shown.get()));
    shown->resize(900, 760);
    shown->show();
    QTRY_VERIFY(shown->frameGeometry().height() > shown->geometry().height());
    QTRY_COMPARE(DialogOffScreen(*shown), QString());
  }
};

KESK_GL_LAPTOP_TEST(DialogsOnScreenTest)
KESK_GL_FRAMED_TEST(DialogsFramedTest)
#include "DialogsOnScreenTest.moc"

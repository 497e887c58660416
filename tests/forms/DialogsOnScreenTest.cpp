#include "KeskTest.h"

#include "common/ScreenFit.h"
#include "forms/PartMaker.h"
#include "forms/SpecActionsKit.h"

#include <QAbstractButton>
#include <QDialog>
#include <QApplication>
#include <QDialogButtonBox>
#include <QJsonObject>
#include <QTimer>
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

// Why a word-wrapped note of the Sensitivity dialog, shown on the screen at hand with the
// screen fit in force, does not show its every line whole; empty when each does.
QString SensitivityNoteCut() {
  const SensitivityDialogParts parts = BuildSensitivityDialog(nullptr, "/p/block.step", SpecPartBounds());
  const std::unique_ptr<QDialog> owner(parts.dialog);
  parts.dialog->show();
  if (!QTest::qWaitForWindowExposed(parts.dialog)) return QStringLiteral("the dialog was not shown");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  for (const char* id : {"sensitivity.objective-note", "sensitivity.material-note"}) {
    QLabel* note = nullptr;
    for (QLabel* label : parts.dialog->findChildren<QLabel*>())
      if (KeskTest::HandIdOf(label) == QLatin1String(id)) note = label;
    if (!note) return QStringLiteral("no %1").arg(id);
    const QRect room = note->contentsRect();
    const int needed =
        note->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, note->text()).height();
    if (needed < note->fontMetrics().lineSpacing()) return QStringLiteral("%1 measured no line").arg(id);
    if (room.height() < needed)
      return QStringLiteral("%1 is %2 px tall for %3 px of lines, in a dialog %4 px tall")
          .arg(id)
          .arg(room.height())
          .arg(needed)
          .arg(parts.dialog->height());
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

  // New Part and the Drawing Sheet open over the middle of the window they belong to,
  // inside the screen and with room about them: never against its edges, never from the
  // top of a laptop's screen to its bottom.
  void OpensOverTheMiddleOfItsWindow_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("New Part") << "New Part";
    QTest::newRow("Drawing Sheet") << "Drawing Sheet";
  }
  void OpensOverTheMiddleOfItsWindow() {
    QFETCH(QString, dialog);
    QWidget main;
    const QRect available = main.screen()->availableGeometry();
    main.setGeometry(available.adjusted(0, 0, 0, -20));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTemporaryDir folder;
    QRect placed;
    QString seen;
    const auto look = [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (!shown) return;
      seen = shown->windowTitle();
      placed = shown->frameGeometry();
      shown->close();
    };
    if (dialog == QLatin1String("New Part")) {
      PartMaker maker(&main, folder.path());
      QTimer::singleShot(0, &main, look);
      maker.exec();
    } else {
      QJsonObject spec;
      QTimer::singleShot(0, &main, look);
      AskForDrawingSheet(&main, folder.filePath("plate.step"), spec, {}, QString(), {});
    }
    QCOMPARE(seen, dialog);
    QVERIFY2(available.contains(placed), qPrintable(QStringLiteral("%1 %2 %3 %4").arg(placed.x()).arg(placed.y())
                                                        .arg(placed.width()).arg(placed.height())));
    QVERIFY2(placed.height() <= available.height() * 9 / 10, qPrintable(QString::number(placed.height())));
    const QPoint off = placed.center() - main.frameGeometry().center();
    QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2 from the middle").arg(off.x()).arg(off.y())));
  }

  // The Sensitivity dialog's word-wrapped notes keep every line whole on a laptop's screen.
  void TheSensitivityNotesShowEveryLine() { QCOMPARE(SensitivityNoteCut(), QString()); }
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

  // Framed, the dialog has less room still: its notes keep every line whole.
  void TheSensitivityNotesShowEveryLine() { QCOMPARE(SensitivityNoteCut(), QString()); }
};

// On a desktop's 1920 x 1080 screen, with the same screen fit.
class DialogsOnADesktopTest : public QObject {
  Q_OBJECT

  ScreenFit* fit = nullptr;

 private slots:
  void initTestCase() {
    fit = new ScreenFit(qApp);
    qApp->installEventFilter(fit);
  }
  void cleanupTestCase() { delete fit; }

  void TheSensitivityNotesShowEveryLine() {
    QCOMPARE(QApplication::primaryScreen()->availableGeometry().height(), 1080);
    QCOMPARE(SensitivityNoteCut(), QString());
  }
};

KESK_GL_LAPTOP_TEST(DialogsOnScreenTest)
KESK_GL_FRAMED_TEST(DialogsFramedTest)
KESK_GL_TEST(DialogsOnADesktopTest)
#include "DialogsOnScreenTest.moc"

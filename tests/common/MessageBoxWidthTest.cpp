/*
 * Shows a warning box with a short question and a given informative text, and compares the width
 * its informative label gets, once the window is exposed, with the widest line of that text
 * measured in the label's own font.
 */
#include "KeskTest.h"
#include "common/MessageBoxWidth.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

class MessageBoxWidthTest : public QObject {
  Q_OBJECT

 private slots:
  // A short question over long lines: each line that reads well on one line is given one,
  // and a longer one wraps at a readable length, not at the question's width.
  void TheLinesUnderAShortQuestion_data() {
    QTest::addColumn<QString>("informative");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("the quit box's lines")
        << "1 part in this project, and 4 changes that Undo can take back.\n"
           "Saving writes Bracket.keskproj.json, in Bracket."
        << false;
    // Four times 47 characters make one line of 188 with no break in it, so only wrapping can
    // narrow it.
    QTest::newRow("one line longer than reads well")
        << QString("The sketch holds a profile that is not closed; ").repeated(4) << true;
  }
  void TheLinesUnderAShortQuestion() {
    QFETCH(QString, informative);
    QFETCH(bool, wraps);
    QMessageBox box(QMessageBox::Warning, "Unsaved Work", "Unsaved work in this window",
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setInformativeText(informative);
    HoldToReadableLines(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The label is found by the object name Qt gives it inside the box; under another name the
    // lookup returns null and the test ends here.
    auto* label = box.findChild<QLabel*>("qt_msgbox_informativelabel");
    QVERIFY(label);
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& line : informative.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    if (!wraps) {
      QVERIFY2(label->width() >= widest, qPrintable(QString("%1 < %2").arg(label->width()).arg(widest)));
    } else {
      QVERIFY(label->width() < widest);
      // The question has 27 characters, so fifty average ones tell a wrap at a readable length
      // from one at the question's width.
      QVERIFY2(label->width() >= 50 * metrics.averageCharWidth(), qPrintable(QString::number(label->width())));
    }
  }
};

KESK_TEST(MessageBoxWidthTest)
#include "MessageBoxWidthTest.moc"

/*
 * Drives a ChatInput with set text, key clicks and pasted data, then reads back its height, its
 * plain text and the signals it emits. Each test builds its own field, so nothing carries over
 * from one to the next through the widget. The paste tests go through PastingInput, because the
 * paste methods are protected in Qt's text editors. Signal counts are read through spies, which
 * have to be attached before the key or paste that should fire them.
 */
#include "KeskTest.h"

#include "assist/AssistChatInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The field's paste, reached as the edit menu and a drop reach it.
class PastingInput : public ChatInput {
 public:
  using ChatInput::canInsertFromMimeData;
  using ChatInput::insertFromMimeData;
};

}  // namespace

class AssistChatInputTest : public QObject {
  Q_OBJECT

 private slots:
  void theFieldGrowsFromThreeToEightLines_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("shown");
    // The rows cover both limits and the range between: 1 line is raised to 3, 5 lines stay 5, and
    // 20 lines are held at 8.
    QTest::newRow("empty") << 1 << 3;
    QTest::newRow("five") << 5 << 5;
    QTest::newRow("twenty") << 20 << 8;
  }
  void theFieldGrowsFromThreeToEightLines() {
    QFETCH(int, lines);
    QFETCH(int, shown);
    ChatInput input;
    QStringList text;
    for (int i = 0; i < lines; ++i) text << QStringLiteral("line");
    // An empty document still counts as one line, so the first row sets no text. Otherwise the
    // join puts one newline fewer than lines, so 5 lines hold 4 newlines.
    input.setPlainText(lines == 1 ? QString() : text.join(QLatin1Char('\n')));
    const int spacing = QFontMetrics(input.font()).lineSpacing();
    // The spacing comes from the field's own font, so the test holds on any machine. With a
    // spacing of 16, five lines give 5 * 16 + 12 = 92 and twenty give 8 * 16 + 12 = 140.
    QCOMPARE(input.height(), shown * spacing + 12);
    // The hint must agree with the real height, or a layout would work with a different size than
    // the field has.
    QCOMPARE(input.sizeHint(), QSize(200, shown * spacing + 12));
  }

  void keysSendStopOrType_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("sends");
    QTest::addColumn<int>("stops");
    QTest::addColumn<QString>("text");
    QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1 << 0 << "ab";
    // The keypad's Enter arrives with its own modifier set, which must not be taken for a held key
    // that blocks sending.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << 0 << "ab";
    QTest::newRow("shift return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0 << 0 << "ab\n";
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << 0 << 1 << "ab";
    QTest::newRow("letter") << int(Qt::Key_C) << int(Qt::NoModifier) << 0 << 0 << "abc";
  }
  void keysSendStopOrType() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, sends);
    QFETCH(int, stops);
    QFETCH(QString, text);
    ChatInput input;
    input.setPlainText(QStringLiteral("ab"));
    // Setting the text leaves the cursor at the start. Without this move the letter row would give
    // "cab" instead of "abc".
    input.moveCursor(QTextCursor::End);
    QSignalSpy send(&input, &ChatInput::SendWanted);
    QSignalSpy stop(&input, &ChatInput::StopWanted);
    QTest::keyClick(&input, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(send.count(), sends);
    QCOMPARE(stop.count(), stops);
    QCOMPARE(input.toPlainText(), text);
  }

  void pastedFilesBecomePathsAndWebAddressesStayText() {
    PastingInput input;
    QSignalSpy files(&input, &ChatInput::FilesGiven);

    // One paste mixes a local file and a web address. Just the file is passed on, as a plain path,
    // and nothing is typed into the field.
    QMimeData copied;
    copied.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/plate.step")), QUrl(QStringLiteral("https://example.org"))});
    QVERIFY(input.canInsertFromMimeData(&copied));
    input.insertFromMimeData(&copied);
    QCOMPARE(files.count(), 1);
    QCOMPARE(files.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/plate.step")});
    QCOMPARE(input.toPlainText(), QString());

    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a"))});
    web.setText(QStringLiteral("https://example.org/a"));
    input.insertFromMimeData(&web);
    // The count is still 1 from the first paste, so the web address raised no signal of its own
    // and went in as text.
    QCOMPARE(files.count(), 1);
    QCOMPARE(input.toPlainText(), QStringLiteral("https://example.org/a"));
  }

  void aPastedImageIsSavedAndTwoInOneSecondKeepBoth() {
    QTemporaryDir temp;
    // On Unix, Qt takes its temporary folder from TMPDIR, so the pasted images land where this
    // test can look at them.
    const QByteArray was = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    PastingInput input;
    QSignalSpy files(&input, &ChatInput::FilesGiven);
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QMimeData pasted;
    pasted.setImageData(image);
    input.insertFromMimeData(&pasted);
    // The same data is pasted twice in a row, so a file name built from the time in seconds alone
    // would be the same for both.
    input.insertFromMimeData(&pasted);
    qputenv("TMPDIR", was);

    QCOMPARE(files.count(), 2);
    const QString first = files.at(0).at(0).toStringList().value(0);
    const QString second = files.at(1).at(0).toStringList().value(0);
    QVERIFY(first != second);
    // Both in one private folder under the temporary folder, not in the shared one.
    const QFileInfo folder(QFileInfo(first).absolutePath());
    QCOMPARE(folder.absolutePath(), QDir(temp.path()).absolutePath());
    QVERIFY(folder.fileName().startsWith(QLatin1String("kesk-pasted-")));
    // Masking out the owner's bits leaves group and other read and write. An empty result means
    // that neither may read or write the folder.
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFileDevice::Permissions());
    for (const QString& path : {first, second}) {
      QCOMPARE(QFileInfo(path).absolutePath(), folder.absoluteFilePath());
      QVERIFY2(QFileInfo(path).fileName().startsWith(QLatin1String("Pasted image ")), qPrintable(path));
      // Loading the file again shows that it holds a picture of the pasted size, and not just that
      // a path was announced.
      QCOMPARE(QImage(path).size(), QSize(4, 3));
    }
    QCOMPARE(input.toPlainText(), QString());
  }

  void aNullImageInsertsNothing() {
    PastingInput input;
    QSignalSpy files(&input, &ChatInput::FilesGiven);
    QMimeData pasted;
    // The data claims to hold an image but there are no pixels to save, so neither a path nor any
    // text may come out.
    pasted.setImageData(QImage());
    input.insertFromMimeData(&pasted);
    QCOMPARE(files.count(), 0);
    QCOMPARE(input.toPlainText(), QString());
  }
};

KESK_TEST(AssistChatInputTest)
#include "AssistChatInputTest.moc"

#include "KeskTest.h"

#include "assist/AnswerText.h"

#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

class AnswerTextTest : public QObject {
  Q_OBJECT

 private slots:
  void anAnswerLoadsNothingItNames() {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    const QUrl onDisk = QUrl::fromLocalFile(picture);
    const QUrl onNet(QStringLiteral("https://example.test/x.png"));
    const QString markdown = QStringLiteral("See ![p](%1) and ![n](%2).").arg(onDisk.toString(), onNet.toString());

    QTextBrowser plain;  // the same Markdown in a plain browser does load the file
    plain.setMarkdown(markdown);
    QVERIFY(plain.document()->resource(QTextDocument::ImageResource, onDisk).isValid());

    AnswerText text(nullptr);
    text.resize(300, 50);
    text.Answer(markdown);
    text.grab();
    QVERIFY(!text.document()->resource(QTextDocument::ImageResource, onDisk).isValid());
    QVERIFY(!text.document()->resource(QTextDocument::ImageResource, onNet).isValid());
    QVERIFY(!text.document()->resource(QTextDocument::StyleSheetResource, onDisk).isValid());
  }

  void theHeightFollowsTheText() {
    AnswerText text(nullptr);
    text.resize(300, 10);
    text.show();
    text.Answer(QString());
    QCOMPARE(text.height(), std::max(24, int(std::ceil(text.document()->size().height())) + 8));
    text.Answer(QStringLiteral("one line\n\n```\nwall = 3 mm\n```\n"));
    const int shortHeight = text.height();
    QCOMPARE(shortHeight, int(std::ceil(text.document()->size().height())) + 8);
    QTextBlock code = text.document()->begin();
    while (code.isValid() && !code.blockFormat().hasProperty(QTextFormat::BlockCodeFence)) code = code.next();
    QVERIFY(code.isValid());
    QCOMPARE(code.begin().fragment().charFormat().font().family(),
             QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QString longer;
    for (int i = 0; i < 40; ++i) longer += QStringLiteral("The wall of rib %1 is 3 mm thick. ").arg(i);
    text.Answer(longer);
    const int wide = text.height();
    QVERIFY(wide > shortHeight);
    text.resize(120, text.height());
    QVERIFY(text.height() > wide);
    QCOMPARE(text.height(), int(std::ceil(text.document()->size().height())) + 8);
  }
};

KESK_TEST(AnswerTextTest)
#include "AnswerTextTest.moc"

/*
 * Checks a read-only view that opens a JSON record, resolves a field path to a place in its text,
 * and selects the value there or explains why there is none. One record is written before the
 * first test and shared by the rest, while each test builds its own view, so no selection or band
 * carries over. Show returns whether the file opened: a path that names nothing still returns true
 * and is explained in the info line.
 */
#include "KeskTest.h"

#include "project/SourceView.h"
#include "project/SpecText.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

const char* kRecord =
    "{\n  \"parts\": [\n    {\"name\": \"a\", \"atMm\": [0, 0, 0]},\n    {\"name\": \"b\", \"atMm\": [5, 0, 0]}\n  ],\n"
    "  \"volumeMm3\": 12.5\n}\n";

}  // namespace

class SourceViewTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString record;

 private slots:
  void initTestCase() {
    record = dir.filePath("x.cadbuild.json");
    QFile file(record);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are flushed when file is destroyed at the end of this function, before a test
    // opens the record.
    file.write(kRecord);
  }

  void StartsEmpty() {
    SourceView view(nullptr);
    QCOMPARE(view.heading->text(), QStringLiteral("No record open"));
    QCOMPARE(view.state->text(), QStringLiteral("No source open"));
    QCOMPARE(view.InfoLine(), QStringLiteral("Source on a record page to open one"));
    QCOMPARE(view.heading->toolTip(), QStringLiteral("Point at a row, or tab onto one, for what it means"));
  }

  void SelectsAFoundValue() {
    SourceView view(nullptr);
    QString why;
    QVERIFY2(view.Show(record, "parts[1].atMm", why), qPrintable(why));
    QCOMPARE(view.SelectedText(), QStringLiteral("[5, 0, 0]"));
    QCOMPARE(view.InfoLine(), QStringLiteral("parts[1].atMm at line 4, column 27, value selected"));
    QCOMPARE(view.heading->text(), QStringLiteral("x.cadbuild.json"));
    QCOMPARE(view.state->text(), "read only    " + dir.path() + "    8 lines");
    QCOMPARE(view.text->bandLine, 4);
    QCOMPARE(view.text->bandColour, QColor(0x00, 0x70, 0xe0, 70));
    QCOMPARE(view.info->styleSheet(), QStringLiteral("background: transparent; color: #c8c8c8;"));
    QCOMPARE(view.Text(), QString::fromUtf8(kRecord));
  }

  void BandsTheKeyWhenTheValueIsNotThere() {
    SourceView view(nullptr);
    QString why;
    QVERIFY(view.Show(record, "parts[7].name", why));
    QCOMPARE(view.InfoLine(), QStringLiteral("parts[7].name names nothing here: parts holds 2 elements, so [7] names "
                                             "none  -  the key \"name\" is on line 3, the first of 2 lines carrying it"));
    QCOMPARE(view.text->bandLine, 3);
    QCOMPARE(view.SelectedText(), QString());
    QCOMPARE(view.text->textCursor().blockNumber(), 2);

    QVERIFY(view.Show(record, "colour", why));
    QCOMPARE(view.InfoLine(), QStringLiteral("colour names nothing here: the object at line 1 carries no key \"colour\"  "
                                             "-  no line carries the key \"colour\" either"));
    QCOMPARE(view.text->bandLine, 0);
    QCOMPARE(view.text->textCursor().position(), 0);
    QCOMPARE(view.info->styleSheet(), QStringLiteral("background: transparent; color: #8a8f98;"));

    QVERIFY(view.Show(record, QString(), why));
    QCOMPARE(view.InfoLine(), QStringLiteral("No field named"));
    QCOMPARE(view.text->textCursor().position(), 0);
  }

  void RefusalsKeepTheFileShown() {
    SourceView view(nullptr);
    QString why;
    QVERIFY(view.Show(record, "volumeMm3", why));
    QCOMPARE(view.SelectedText(), QStringLiteral("12.5"));
    const QString missing = dir.filePath("missing.json");
    // A refusal fills why but leaves the path, selection and info line as the earlier Show set
    // them.
    QVERIFY(!view.Show(missing, "a", why));
    QCOMPARE(why, "there is no file at " + missing + ", so no source was opened");
    const QString fifo = dir.filePath("pipe.json");
    // Opening a pipe that has no writer blocks, so the view must refuse it by file type or this
    // test would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!view.Show(fifo, "a", why));
    QCOMPARE(why, fifo + " would not open for reading: it is not a regular file");
    QCOMPARE(view.path, record);
    QCOMPARE(view.SelectedText(), QStringLiteral("12.5"));
    QCOMPARE(view.InfoLine(), QStringLiteral("volumeMm3 at line 6, column 16, value selected"));
  }

  void FocusGoesToNamedControls() {
    SourceView view(nullptr);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QString why;
    QVERIFY(!view.FocusControl("Elsewhere", why));
    QCOMPARE(why, QStringLiteral("there is no control called Elsewhere on the source view"));
    QVERIFY2(view.FocusControl("SourceViewText", why), qPrintable(why));
    QVERIFY(view.text->hasFocus());
  }
};

KESK_TEST(SourceViewTest)
#include "SourceViewTest.moc"

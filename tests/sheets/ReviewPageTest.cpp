/*
 * Drives a ReviewPage through whole reads and checks what it then draws. A test writes record
 * files to a temporary directory or sets a fixed answer in the environment, calls Read, waits in
 * ReviewSettled, and compares the page's text, named widgets, tooltips and signals. Read returns
 * while the page is still asking, so everything about an answer has to be checked after that wait.
 * Environment settings have to stay in scope until the run they are meant for has settled.
 */
#include "KeskTest.h"

#include "SheetsTestKit.h"

#include "engine/Engine.h"
#include "sheets/ReviewPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using SheetsTestKit::CellsOf;
using SheetsTestKit::Env;
using SheetsTestKit::ValueOf;

// A short write counts as a failure too, since the byte count is compared. The failure ends the
// process, because an assertion macro here would only return to the caller and let the test go on
// with half a directory. The file closes on return, so its bytes are in place before a read
// starts.
void ReviewWriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// Three records: one under the line with the record's own words, one whose factor does
// not exist, one above the line (no finding).
void ReviewWriteRecords(const QTemporaryDir& dir) {
  // The kind is the middle part of the file name, here cadstress. The figure sits one level down,
  // so the finding names it by the path stress.factorOfSafety; 1.2 is under the limit of 1.5, and
  // the governedBy words fill the "says" column.
  ReviewWriteFile(dir.filePath("a.cadstress.json"),
                  R"({"stress": {"factorOfSafety": 1.2, "governedBy": "bracket web"}})");
  // A null factor is a finding too, with N/A as its figure. There are no words of its own here, so
  // the "says" column falls back to the field name.
  ReviewWriteFile(dir.filePath("b.cadbuild.json"), R"({"factorOfSafety": null})");
  // 3 is over 1.5, so this record appears only in the count: three records read, two findings.
  ReviewWriteFile(dir.filePath("c.cadbuild.json"), R"({"factorOfSafety": 3})");
}

// Waits up to 20 seconds and returns false on timeout, so callers check the result. The state
// alone is not enough: a run from an earlier read could still be going and end in the middle of
// later checks.
bool ReviewSettled(const ReviewPage& page) {
  return QTest::qWaitFor(
      [&page] { return page.State() != SheetRows::ReadState::Asking && Engine::VerbsRunning() == 0; }, 20000);
}

// For a missing widget it returns a sentence with the name in it, so the comparison fails readably
// where a null pointer would crash.
QString ReviewTip(ReviewPage& page, const QString& name) {
  const QWidget* widget = page.findChild<QWidget*>(name);
  return widget ? widget->toolTip() : QString("no widget %1").arg(name);
}

// Null when the page has no button of that name.
QPushButton* ReviewButton(ReviewPage& page, const QString& name) { return page.findChild<QPushButton*>(name); }

}  // namespace

class ReviewPageTest : public QObject {
  Q_OBJECT

 private slots:
  void DrawsTheRunThresholdsAndFindings() {
    QTemporaryDir dir;
    ReviewWriteRecords(dir);
    QWidget parent;
    ReviewPage page(&parent);
    // Only cadbuild can be opened, so of the two findings the first, a cadstress record, has a
    // closed door and the second an open one.
    page.KindsThisWindowOpens({"cadbuild"});
    page.Read(dir.path());
    // Compared before the event loop runs again, so this is the page's text from before the
    // answer.
    QCOMPARE(page.WhatItSays(), QString("Review\ndirectory  %1\nstate  asking").arg(dir.path()));
    QVERIFY(ReviewSettled(page));
    QCOMPARE(page.State(), SheetRows::ReadState::Read);
    const ReviewRecord& record = page.Record();
    // The record is named after the last part of the directory's path: a directory ending in "abc"
    // gives abc.review.json. It is written into the reviewed directory itself, as the next check
    // shows.
    QCOMPARE(record.name, QDir(dir.path()).dirName() + ".review.json");
    QVERIFY(QFile::exists(dir.filePath(record.name)));
    QCOMPARE(page.WhatItSays(),
             QString("Review\ndirectory  %1\nfrom  %2\nrecorded  %3   %4\nrecords read  3 (cadstress, cadbuild)\n"
                     "Thresholds\nminFactorOfSafety  1.5\nFindings\n"
                     "category  record  editor  field  figure  limit  says\n"
                     "safety  a.cadstress.json  stress.factorOfSafety  1.2  1.5  bracket web\n"
                     "safety  b.cadbuild.json  factorOfSafety  N/A  1.5  factorOfSafety\n"
                     "Not shown on this page\nNot Shown  nothing")
                 .arg(dir.path(), record.from, record.name, record.recordedAt));

    // A kind without a reading page closes the record door, with the reason on its box.
    QPushButton* first = ReviewButton(page, "ReviewRecord1");
    QVERIFY(first);
    QVERIFY(!first->isEnabled());
    QCOMPARE(KeskTest::HandIdOf(first), QString("review.open-record-1"));
    QCOMPARE(ReviewTip(page, "ReviewRecordBox1"),
             QString("this window has no reading page for a cadstress record, so there is nowhere to open it; the "
                     "file is beside the others in the directory that was reviewed"));
    QCOMPARE(ReviewTip(page, "ReviewEditBox1"),
             QString("opens a.cadstress.json at the line carrying stress.factorOfSafety. The editor is the engine's "
                     "own choice and not this window's."));

    // A spy records only what is emitted after it is made, so both come before the clicks.
    QSignalSpy opened(&page, &ReviewPage::OpenRecordRequested);
    QSignalSpy edited(&page, &ReviewPage::EditRecordRequested);
    QPushButton* second = ReviewButton(page, "ReviewRecord2");
    QVERIFY(second->isEnabled());
    second->click();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toString(), QString("b.cadbuild.json"));
    QPushButton* edit = ReviewButton(page, "ReviewEdit2");
    QCOMPARE(KeskTest::HandIdOf(edit), QString("review.edit-record-2"));
    edit->click();
    QCOMPARE(edited.size(), 1);
    // The edit signal carries the field's path as well as the file, which is what lets an editor
    // go to the right line.
    QCOMPARE(edited.first(), (QVariantList{"b.cadbuild.json", "factorOfSafety"}));

    // A figure that does not exist is N/A in grey; cells line up under their header.
    auto* figure = page.findChild<QLabel*>("ReviewFigure2");
    QCOMPARE(figure->text(), QString("N/A"));
    QVERIFY(figure->styleSheet().contains("#8a8f98"));
    QVERIFY(page.findChild<QLabel*>("ReviewFigure1")->styleSheet().contains("#c0c0c0"));
    const QList<QLabel*> cells = figure->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // The first cell of this row reads "safety", yet it is as wide as the longer header "category"
    // plus 4 pixels. That shared width keeps the column straight.
    QCOMPARE(cells.first()->width(), QFontMetrics(figure->font()).horizontalAdvance("category") + 4);
  }

  // Once the engine has refused an editor, every edit door is closed with its sentence,
  // on this answer and the next; the same sentence again draws nothing new.
  void EditorRefusalClosesEveryEditDoor() {
    QTemporaryDir dir;
    ReviewWriteRecords(dir);
    QWidget parent;
    ReviewPage page(&parent);
    page.Read(dir.path());
    QVERIFY(ReviewSettled(page));
    page.SayEditorRefused("no editor is set for JSON files");
    // Taken after the first refusal has been drawn. A QPointer turns null when its button is
    // deleted, so it shows whether the page was rebuilt.
    QPointer<QPushButton> edit = ReviewButton(page, "ReviewEdit1");
    QVERIFY(!edit->isEnabled());
    QCOMPARE(ReviewTip(page, "ReviewEditBox2"), QString("no editor is set for JSON files"));
    page.SayEditorRefused("no editor is set for JSON files");
    // Widgets given to deleteLater live on until this event is delivered. Without this line the
    // next check would pass even if the page had replaced its buttons.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(edit);
    page.Read(dir.path());
    QVERIFY(ReviewSettled(page));
    QVERIFY(!ReviewButton(page, "ReviewEdit2")->isEnabled());
  }

  void FailuresStandInPlaceOfTheAnswer_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("colour");
    // A failing exit code makes the error text the page's sentence, in grey. The two rows after it
    // exit with 0 but give unusable output, which is shown in red as unreadable.
    QTest::newRow("engine refuses") << QByteArray() << QByteArray("the rules file is gone") << QByteArray("3")
                                    << "refused" << "the rules file is gone" << "#8a8f98";
    QTest::newRow("not JSON") << QByteArray("all fine") << QByteArray() << QByteArray("0") << "unreadable"
                              << "the review answered with something that is not a JSON object" << "#ef3535";
    QTest::newRow("members missing")
        << QByteArray(R"({"name": "x.review.json", "from": "x"})") << QByteArray() << QByteArray("0") << "unreadable"
        << "the review answer is missing thresholds, read, findings, which every answer review writes carries"
        << "#ef3535";
  }
  void FailuresStandInPlaceOfTheAnswer() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, exit);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, colour);
    QTemporaryDir dir;
    ReviewWriteRecords(dir);
    QWidget parent;
    ReviewPage page(&parent);
    // This first read succeeds, so that there is an answer on the page for the failure to replace.
    page.Read(dir.path());
    QVERIFY(ReviewSettled(page));
    QCOMPARE(page.State(), SheetRows::ReadState::Read);
    {
      Env env;
      // Empty columns are left unset, so a row changes only the streams it names.
      if (!out.isEmpty()) env.Set("KESK_STANDIN_RUN_STDOUT", out);
      if (!err.isEmpty()) env.Set("KESK_STANDIN_RUN_STDERR", err);
      env.Set("KESK_STANDIN_RUN_EXIT", exit);
      page.Read(dir.path());
      QVERIFY(ReviewSettled(page));
    }
    // Nothing of the earlier answer stays.
    QCOMPARE(page.WhatItSays(), QString("Review\ndirectory  %1\n%2  %3").arg(dir.path(), name, value));
    QVERIFY(ValueOf(page, "ReviewSection")->styleSheet().contains(colour));
  }

  void MissingDirectoryIsTheEnginesRefusal() {
    QTemporaryDir dir;
    const QString gone = dir.filePath("gone");
    QWidget parent;
    ReviewPage page(&parent);
    page.Read(gone);
    QVERIFY(ReviewSettled(page));
    QCOMPARE(page.State(), SheetRows::ReadState::Refused);
    QCOMPARE(ValueOf(page, "ReviewSection")->text(), QString("there is no directory %1 to review").arg(gone));
    QCOMPARE(ReviewTip(page, "ReviewSection"), QString("the engine's own sentence, unchanged"));
  }

  // A clean directory names how many records were read, grouped from five digits on.
  void CleanDirectoryCountsTheRecordsRead_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("readRow");
    // An empty object has no kind, so the brackets stay empty; "(none)" is for no records at all.
    // Only the tooltip groups digits: 12345 is "12,345 records" there but plain 12345 in the row.
    QTest::newRow("one") << 1 << "1 record" << "1 ()";
    QTest::newRow("none") << 0 << "0 records" << "0 (none)";
    QTest::newRow("four digits") << 1000 << "1000 records" << "1000 ()";
    QTest::newRow("five digits") << 12345 << "12,345 records" << "12345 ()";
  }
  void CleanDirectoryCountsTheRecordsRead() {
    QFETCH(int, records);
    QFETCH(QString, counted);
    QFETCH(QString, readRow);
    QByteArray read;
    // Joins the objects with commas and none in front: 3 records give {},{},{}.
    for (int i = 0; i < records; ++i) read += i == 0 ? "{}" : ",{}";
    Env env;
    env.Set("KESK_STANDIN_RUN_STDOUT",
            R"({"name": "n", "from": "f", "thresholds": {}, "read": [)" + read + R"(], "findings": []})");
    QWidget parent;
    ReviewPage page(&parent);
    page.Read("out");
    QVERIFY(ReviewSettled(page));
    QCOMPARE(ValueOf(page, "ReviewRead")->text(), readRow);
    QCOMPARE(ValueOf(page, "ReviewThresholds")->text(), QString("none"));
    QCOMPARE(ValueOf(page, "ReviewFindings")->text(), QString("nothing"));
    QCOMPARE(ReviewTip(page, "ReviewFindings"),
             QString("no rule this build applies fired on the %1 named above. This is a clean directory and not an "
                     "empty one: a directory with no record in it is refused by the verb instead, in its own "
                     "sentence.")
                 .arg(counted));
    // The answer has no "asked" member, so the section for the model is left out entirely.
    QVERIFY(!page.WhatItSays().contains("Model Findings"));
  }

  void ModelFindingsAndMembersNotShown_data() {
    QTest::addColumn<QByteArray>("unchecked");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("why");
    // The row states the opposite of the member: unchecked true reads "no". The caught count is 0
    // in both cases, so the tooltip has to tell what that 0 means.
    QTest::newRow("unchecked") << QByteArray("true") << "no"
                               << "nothing checked what the model said. The caught count above is 0 because no claim "
                                  "was examined, not because none was wrong.";
    QTest::newRow("checked") << QByteArray("false") << "yes"
                             << "the answer went through the checker, and the caught count above is what it found";
  }
  void ModelFindingsAndMembersNotShown() {
    QFETCH(QByteArray, unchecked);
    QFETCH(QString, checked);
    QFETCH(QString, why);
    Env env;
    env.Set("KESK_STANDIN_RUN_STDOUT",
            R"({"name": "n", "from": "f", "version": 2, "thresholds": {"note": "t", "Zed": 1},
                "read": [{"file": "a.cadbuild.json", "kind": "cadbuild", "size": 4}], "findings": [],
                "asked": {"answer": "all good", "route": "small", "caught": 0, "cost": 1, "unchecked": )" +
                unchecked + "}}");
    QWidget parent;
    ReviewPage page(&parent);
    page.Read("out");
    QVERIFY(ReviewSettled(page));
    // A threshold gets a row when it is a number, as Zed does; the text value "note" is listed
    // here instead. Members of array items are named with [] and no index.
    QCOMPARE(ValueOf(page, "ReviewUnshown")->text(), QString("asked.cost, read[].size, thresholds.note, version"));
    QCOMPARE(ValueOf(page, "ReviewThreshold_Zed")->text(), QString("1"));
    QVERIFY(page.WhatItSays().contains("Model Findings\nanswer  all good\nroute  small\ncaught  0\n"));
    QCOMPARE(ValueOf(page, "ReviewAskedUnchecked")->text(), checked);
    QCOMPARE(ReviewTip(page, "ReviewAskedUnchecked"), why);
  }

  // The record keeps the order names are met in; the page's row sorts them all together.
  void NotShownRowIsSortedWhateverTheRecordOrder() {
    Env env;
    // Names are met as size, mode, z, a, and the findings come after the records read. Sorting
    // within each group alone would still leave read[] in front of findings[].
    env.Set("KESK_STANDIN_RUN_STDOUT",
            R"({"name": "n", "from": "f", "thresholds": {},
                "read": [{"file": "a.cadbuild.json", "kind": "cadbuild", "size": 4}, {"mode": "r"}],
                "findings": [{"kind": "safety", "z": 1}, {"a": 2}]})");
    QWidget parent;
    ReviewPage page(&parent);
    page.Read("out");
    QVERIFY(ReviewSettled(page));
    QCOMPARE(ValueOf(page, "ReviewUnshown")->text(), QString("findings[].a, findings[].z, read[].mode, read[].size"));
  }

  // Two reads in a row: whichever child ends first, the page shows the later directory.
  void LaterReadWins() {
    QTemporaryDir first;
    // The two directories hold different kinds, so the kind in the last check tells whose answer
    // is drawn.
    ReviewWriteFile(first.filePath("one.cadbuild.json"), "{}");
    QTemporaryDir second;
    ReviewWriteFile(second.filePath("two.cadstress.json"), "{}");
    QWidget parent;
    ReviewPage page(&parent);
    page.Read(first.path());
    // The event loop does not run between the two calls, so the first read is still unanswered
    // here. ReviewSettled waits for both runs to end, so a late first answer that overwrote the
    // page would be noticed.
    page.Read(second.path());
    QVERIFY(ReviewSettled(page));
    QCOMPARE(page.State(), SheetRows::ReadState::Read);
    QCOMPARE(ValueOf(page, "ReviewDirectory")->text(), second.path());
    QCOMPARE(ValueOf(page, "ReviewRead")->text(), QString("1 (cadstress)"));
  }
};

KESK_TEST(ReviewPageTest)
#include "ReviewPageTest.moc"

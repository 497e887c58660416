/*
 * Checks DigestFold, which hides rows captioned as digests and cuts long hex digests out of label
 * texts until a checkable Details button asks for them. The cases build small pages of labels and
 * apply the folding by showing the page, by toggling the button or by calling Apply directly. A
 * label's first text is kept in a property on it, so cutting and restoring can be repeated. Page
 * events only queue an application, so those cases wait for the event loop.
 */
#include "KeskTest.h"

#include "window/docks/RecordDigests.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Sixteen digits four times over: 64 lower-case hex characters, the length of a SHA-256 digest.
// The row using left(63) is one short of it.
const QString kHex = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

// A row of a page: a caption and a value side by side, with filler labels up to items.
QWidget* DigestRow(QWidget* page, const QString& caption, const QString& value, int items = 2) {
  // The page must have its layout already, since the row is added to it at the end. The count
  // includes caption and value: items of 4 adds two fillers, and 2 adds none.
  auto* row = new QWidget(page);
  auto* layout = new QHBoxLayout(row);
  layout->addWidget(new QLabel(caption, row));
  layout->addWidget(new QLabel(value, row));
  for (int i = 2; i < items; ++i) layout->addWidget(new QLabel(QStringLiteral("more"), row));
  page->layout()->addWidget(row);
  return row;
}

// Counts the queued applications a folding receives.
class QueuedCalls : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    // A queued call reaches its receiver as a MetaCall event. Returning false lets the event go
    // on, so the folding still runs while it is counted.
    if (event->type() == QEvent::MetaCall) ++calls;
    return false;
  }
  int calls = 0;
};

}  // namespace

class RecordDigestsTest : public QObject {
  Q_OBJECT

 private slots:
  void CaptionRows_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("folds");
    QTest::newRow("spec digest") << "Spec digest" << 2 << true;
    QTest::newRow("sha256 alone") << "sha256" << 2 << true;
    // Case and the blanks around a caption do not matter. The rows below show that the word must
    // stand alone and at the end, in the singular.
    QTest::newRow("Digest, any case") << "  DIGEST " << 2 << true;
    QTest::newRow("four items") << "Spec digest" << 4 << true;
    QTest::newRow("a checksum") << "Definition checksum" << 2 << true;
    QTest::newRow("checksums") << "checksums" << 2 << false;
    QTest::newRow("digests") << "digests" << 2 << false;
    QTest::newRow("sha256 of part") << "sha256 of part" << 2 << false;
    QTest::newRow("joined word") << "specdigest" << 2 << false;
    // One item past the limit: a row of four still folds, a row of five does not.
    QTest::newRow("five items") << "Spec digest" << 5 << false;
  }
  void CaptionRows() {
    QFETCH(QString, caption);
    QFETCH(int, items);
    QFETCH(bool, folds);
    QWidget page;
    new QVBoxLayout(&page);
    // The value holds no hex, so the caption and the number of items alone decide whether the row
    // folds.
    QWidget* row = DigestRow(&page, caption, QStringLiteral("about the part"), items);
    QPushButton details(QStringLiteral("Details"));
    new DigestFold(&page, &details);
    QVERIFY(details.isCheckable());
    page.show();
    // Showing the page only queues the folding, hence the wait. A row that must stay meets this at
    // once; its real check is the last one, after the button has gone on and off.
    QTRY_COMPARE(row->isHidden(), folds);
    details.setChecked(true);
    QVERIFY(!row->isHidden());
    details.setChecked(false);
    QCOMPARE(row->isHidden(), folds);
  }

  void ACaptionOnThePageItselfStays() {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // The label sits in the page's own layout with no row widget around it, so its parent is the
    // whole page.
    auto* caption = new QLabel(QStringLiteral("Spec digest"), &page);
    layout->addWidget(caption);
    auto* fold = new DigestFold(&page, nullptr);
    fold->Apply();
    QVERIFY(!caption->isHidden());
    QCOMPARE(caption->text(), QStringLiteral("Spec digest"));
  }

  void DigestsInsideLabels_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("word and blanks go with it") << "part.step  sha256 " + kHex << "part.step";
    // The blank before the digest goes with it, while the comma after it stays.
    QTest::newRow("in the middle") << "spec " + kHex + ", read back"
                                   << "spec, read back";
    QTest::newRow("upper case stays") << "part.step " + kHex.toUpper() << "part.step " + kHex.toUpper();
    QTest::newRow("too short stays") << "id " + kHex.left(63) << "id " + kHex.left(63);
  }
  void DigestsInsideLabels() {
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* label = new QLabel(text, &page);
    layout->addWidget(label);
    QPushButton details(QStringLiteral("Details"));
    auto* fold = new DigestFold(&page, &details);
    fold->Apply();
    QCOMPARE(label->text(), folded);
    // Where something was cut, the tooltip still gives the full text.
    if (folded != text) QCOMPARE(label->toolTip(), text);
    details.setChecked(true);
    QCOMPARE(label->text(), text);
    // The text first met is kept: folding again starts from it, not from the cut text.
    details.setChecked(false);
    QCOMPARE(label->text(), folded);
    // Checked for uncut labels too: the first text is noted whether or not a digest was found in
    // it.
    QCOMPARE(label->property("keskDigestOriginal").toString(), text);
  }

  void OneApplicationPerBurst() {
    QWidget page;
    new QVBoxLayout(&page);
    QLabel* value = new QLabel(QStringLiteral("step ") + kHex, &page);
    page.layout()->addWidget(value);
    // What building the page posted is delivered before the folding watches it.
    QCoreApplication::sendPostedEvents();
    auto* fold = new DigestFold(&page, nullptr);
    QueuedCalls queued;
    fold->installEventFilter(&queued);
    QEvent request(QEvent::LayoutRequest);
    for (int i = 0; i < 3; ++i) QCoreApplication::sendEvent(&page, &request);
    QShowEvent shown;
    QCoreApplication::sendEvent(&page, &shown);
    // Four events were delivered directly and the text is still whole, so they can only have
    // queued the work.
    QCOMPARE(value->text(), QStringLiteral("step ") + kHex);
    QTRY_COMPARE(value->text(), QStringLiteral("step"));
    // Delivers whatever is still queued before counting; a second application would otherwise
    // arrive too late to be seen.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(queued.calls, 1);
    // A later burst is applied again.
    QCoreApplication::sendEvent(&page, &request);
    QTRY_COMPARE(queued.calls, 2);
  }

  void GoesWithThePage() {
    auto* page = new QWidget;
    new QVBoxLayout(page);
    // The button outlives the page, so toggling it at the end shows that nothing still reacts on
    // behalf of the deleted folding.
    QPushButton details(QStringLiteral("Details"));
    QPointer<DigestFold> fold = new DigestFold(page, &details);
    delete page;
    QVERIFY(!fold);
    details.setChecked(true);  // nothing left to fold
  }
};

KESK_TEST(RecordDigestsTest)
#include "RecordDigestsTest.moc"

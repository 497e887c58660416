/*
 * Tests a GroundColumn by filling its public fields directly, calling Rebuild, and reading back
 * what it derived: items (the row data), on (the choices by slug), lines (a tab-separated text of
 * what is drawn) and the controls. Controls are looked up by hand id, so each lookup after a
 * redraw finds the new ones. Most tests start from one fixture of 14 rows, in the order reviewed,
 * kept, region, pending; the others build a small column of their own. Signals are checked for
 * their order against the redraw as well as for being sent.
 */
#include "KeskTest.h"

#include "assist/GroundColumn.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Every control that carries a hand id now, by id: the redrawn column's, since the
// controls a redraw took away lose theirs at once.
QMap<QString, QObject*> GroundHanded(QWidget* column) {
  // Keyed by id, so two objects sharing one id collapse into a single entry. The exact count in
  // drawnControls relies on this to notice a duplicate.
  QMap<QString, QObject*> found;
  // Searches QObject rather than QWidget because the rows' ask, open and remove controls are
  // QActions, which are not widgets.
  for (QObject* object : column->findChildren<QObject*>()) {
    const QString id = KeskTest::HandIdOf(object);
    if (!id.isEmpty()) found.insert(id, object);
  }
  return found;
}

// The widget of that name the last redraw made (the earlier ones are hidden).
QWidget* GroundShown(QWidget* column, const QString& name) {
  // Asks isHidden() and not isVisible(): no test shows the column, so isVisible() would be false
  // for every child, while isHidden() still tells a retired widget from a current one.
  for (QWidget* widget : column->findChildren<QWidget*>(name))
    if (!widget->isHidden()) return widget;
  return nullptr;
}

// Null both when no control has the id and when the control is of another type, so a test that
// checks the pointer checks the type too.
template <typename T>
T* GroundControl(QWidget* column, const QString& id) {
  return qobject_cast<T*>(GroundHanded(column).value(id));
}

// Three files with 2, 1 and 0 findings, which covers the plural, the singular and the empty count.
// The second path is absolute, the others are relative to the project folder.
ReviewRecord GroundReview() {
  ReviewRecord review;
  review.read = {ReviewRead{QStringLiteral("parts/bracket.cadbuild.json"), QStringLiteral("build"), {}},
                 ReviewRead{QStringLiteral("/elsewhere/plate.json"), QStringLiteral("build"), {}},
                 ReviewRead{QStringLiteral("notes.txt"), QStringLiteral("text"), {}}};
  ReviewFinding finding;
  finding.record = QStringLiteral("parts/bracket.cadbuild.json");
  // The list holds copies, so changing finding.record afterwards leaves these two on the bracket
  // file.
  review.findings = {finding, finding};
  finding.record = QStringLiteral("/elsewhere/plate.json");
  review.findings << finding;
  return review;
}

// The stored file name is the first 8 characters of the hash plus ".bin", so 64 times "a" gives
// aaaaaaaa.bin. A pages value of -1 makes the row leave out the page count.
AskRecord::Kept GroundKept(const QString& sha, const QString& name, const QString& reader, const QString& kind,
                           int pages, const QString& origin) {
  AskRecord::Kept kept;
  kept.sha256 = sha;
  kept.kept = sha.left(8) + QStringLiteral(".bin");
  kept.origin = origin;
  kept.name = name;
  kept.kind = kind;
  kept.reader = reader;
  kept.chars = 120;
  kept.pages = pages;
  return kept;
}

// Leaves the read result at its defaults; a test that needs a kind, a reader or a size fills it in
// afterwards.
GroundColumn::Pending GroundPending(const QString& path, SheetRows::ReadState state) {
  GroundColumn::Pending pending;
  pending.path = path;
  pending.state = state;
  return pending;
}

// A column with rows of every kind and state, set up without the engine.
struct GroundFixture {
  // Member order matters here: the column holds a pointer to info, so info is declared before it
  // and destroyed after it. The folder comes first and so outlives both.
  QTemporaryDir project;
  QLabel info;
  GroundColumn column{&info, nullptr};
  QString origin;  // a local file a kept source came from

  GroundFixture() {
    // This file has to exist on disk: a kept source attaches its origin only while that file is
    // there, and falls back to the kept copy otherwise.
    origin = project.filePath(QStringLiteral("origin.txt"));
    QFile file(origin);
    if (file.open(QIODevice::WriteOnly)) file.write("origin");
    column.dir = project.path();
    column.reviewState = SheetRows::ReadState::Read;
    column.review = GroundReview();
    column.kept.dir = QStringLiteral("/kept");
    // One origin of each sort: a link, a local file that exists, and a local file that was never
    // created. The first two share a name to force a numbered slug.
    column.kept.kept = {
        GroundKept(QString(64, u'a'), QStringLiteral("Datasheet.pdf"), QStringLiteral("pdftext"), QStringLiteral("document"),
                   12, QStringLiteral("https://example.test/d.pdf")),
        GroundKept(QString(64, u'b'), QStringLiteral("Datasheet.pdf"), QString(), QStringLiteral("text"), -1, origin),
        GroundKept(QString(64, u'c'), QStringLiteral("scan.pdf"), QStringLiteral("pdftext"), QString(), -1,
                   project.filePath(QStringLiteral("gone.pdf")))};
    // Keyed by hash. The "b" entry of 0 still draws "0 quoted", while the "c" source has no entry
    // and draws no quote count at all.
    column.quoted = {{QString(64, u'a'), 3}, {QString(64, u'b'), 0}};
    // The second region has neither a picture nor a text, so its row opens the JSON file and has
    // an empty reason.
    column.regions = {GroundColumn::Region{QStringLiteral("region-1.json"),
                                           {QStringLiteral("/p/region-1.json"), QStringLiteral("/p/region-1.png")},
                                           QStringLiteral("the rib")},
                      GroundColumn::Region{QStringLiteral("region-2.json"), {QStringLiteral("/p/region-2.json")}, {}}};
    GroundColumn::Pending picture = GroundPending(QStringLiteral("/x/pic.png"), SheetRows::ReadState::Read);
    picture.read.kind = QStringLiteral("picture");
    picture.read.reader = QStringLiteral("image");
    picture.read.format = QStringLiteral("png");
    picture.read.width = 64;
    picture.read.height = 48;
    picture.read.bytes = 900;
    GroundColumn::Pending pdf = GroundPending(QStringLiteral("/x/manual.pdf"), SheetRows::ReadState::Read);
    pdf.read.reader = QStringLiteral("pdftext");
    pdf.read.kind = QStringLiteral("document");
    // The row words this again for the reader: the leading "kesk source read" comes out as "Read
    // Source".
    pdf.read.note = QStringLiteral("kesk source read says the text is scanned");
    // The read itself succeeded here and its result carries the refusal. The fifo entry below is
    // the other way to a refused row: its state is Refused and the text comes from reason.
    GroundColumn::Pending link = GroundPending(QStringLiteral("https://example.test/page"), SheetRows::ReadState::Read);
    link.read.kind = QStringLiteral("refused");
    link.read.refused = QStringLiteral("no web links");
    GroundColumn::Pending refused = GroundPending(QStringLiteral("/x/fifo"), SheetRows::ReadState::Refused);
    refused.reason = QStringLiteral("not a regular file");
    GroundColumn::Pending unreadable = GroundPending(QStringLiteral("/x/odd.bin"), SheetRows::ReadState::Unreadable);
    unreadable.reason = QStringLiteral("The engine did not identify the source it read.");
    column.pending = {GroundPending(QStringLiteral("/x/a b.png"), SheetRows::ReadState::Asking), picture, pdf, link,
                      refused, unreadable};
    // Having been sent before is what ticks the kept source with this origin; the other two kept
    // sources start unticked.
    column.sent = {origin};
    // Nothing set above shows until this runs: it derives the rows, the choices and the lines from
    // the fields.
    column.Rebuild();
  }
};

// Grey marks reviewed, asking and refused rows, silver marks kept sources, regions and attachments
// that were read, and red marks what was unreadable.
const QColor kGroundGrey(0x8a, 0x8f, 0x98);
const QColor kGroundSilver(0xc0, 0xc0, 0xc0);
const QColor kGroundRed(0xef, 0x35, 0x35);

}  // namespace

// Each private slot is run by Qt Test as a test of its own, and a slot named with _data supplies
// the table for the slot of the same name. Every test makes its own column, so no state passes
// between them.
class GroundColumnTest : public QObject {
  Q_OBJECT

 private slots:
  void slugs_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("slugs");
    // Letters are lowered and each run of other characters becomes one dash: " (" and ")." each
    // give a single dash, not two.
    QTest::newRow("a file name") << QStringList{QStringLiteral("My Bracket (v2).STEP")}
                                 << QStringList{QStringLiteral("my-bracket-v2-step")};
    QTest::newRow("dashes at the ends") << QStringList{QStringLiteral("--Rib__")} << QStringList{QStringLiteral("rib")};
    // A text with no usable character falls back to "row", and the fallback is numbered like any
    // other base.
    QTest::newRow("nothing left, twice") << QStringList{QStringLiteral("!!!"), QStringLiteral("  ")}
                                         << QStringList{QStringLiteral("row"), QStringLiteral("row-2")};
    // Three different texts that reduce to the same base: the first keeps it bare and the count
    // starts at 2.
    QTest::newRow("the same base thrice")
        << QStringList{QStringLiteral("a.pdf"), QStringLiteral("A pdf"), QStringLiteral("a_pdf")}
        << QStringList{QStringLiteral("a-pdf"), QStringLiteral("a-pdf-2"), QStringLiteral("a-pdf-3")};
    // Cut to 40 first: the cut leaves a dash at the end, which is then trimmed.
    QTest::newRow("cut before trimmed") << QStringList{QString(39, u'x') + QStringLiteral(" ") + QString(10, u'y')}
                                        << QStringList{QString(39, u'x')};
  }
  void slugs() {
    QFETCH(QStringList, texts);
    QFETCH(QStringList, slugs);
    // Shared by all texts of one table row, since SlugFor numbers repeats through it; a fresh map
    // for each row keeps the rows independent.
    QMap<QString, int> counts;
    QStringList made;
    for (const QString& text : texts) made << GroundColumn::SlugFor(text, counts);
    QCOMPARE(made, slugs);
  }

  // The index is the row's place in items. The kinds 0 to 3 are drawn in the lines as record,
  // kept, region and "not sent". Reviewed and region rows fill sources and leave attach empty;
  // kept and pending rows do the opposite.
  void rowsFromState_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("slug");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("attach");
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("chosen");
    const QString project = QStringLiteral("@");  // stands for the project folder
    QTest::newRow("review, two findings")
        << 0 << 0 << "parts-bracket-cadbuild-json" << "parts/bracket.cadbuild.json" << "2 findings" << kGroundGrey
        << QStringList{"@/parts/bracket.cadbuild.json"} << "" << "@/parts/bracket.cadbuild.json" << false << false
        << "Reviewed source  parts/bracket.cadbuild.json" << true;
    // An absolute path is used as it stands instead of being joined to the project folder, and its
    // leading slash leaves no dash in the slug.
    QTest::newRow("review, absolute, one finding")
        << 1 << 0 << "elsewhere-plate-json" << "/elsewhere/plate.json" << "1 finding" << kGroundGrey
        << QStringList{"/elsewhere/plate.json"} << "" << "/elsewhere/plate.json" << false << false
        << "Reviewed source  /elsewhere/plate.json" << true;
    QTest::newRow("review, no finding") << 2 << 0 << "notes-txt" << "notes.txt" << "0 findings" << kGroundGrey
                                        << QStringList{"@/notes.txt"} << "" << "@/notes.txt" << false << false
                                        << "Reviewed source  notes.txt" << true;
    QTest::newRow("kept from a link, quoted")
        << 3 << 1 << "datasheet-pdf" << "Datasheet.pdf" << "PDF 12 pages  3 quoted" << kGroundSilver << QStringList{}
        << "/kept/aaaaaaaa.bin" << "/kept/aaaaaaaa.bin" << false << false
        << "kept aaaaaaaa.bin  reader pdftext  chars 120  origin https://example.test/d.pdf" << false;
    // Attach and open differ here: the next question gets the original file, while opening shows
    // the kept copy.
    QTest::newRow("kept from a file there, quoted 0, sent")
        << 4 << 1 << "datasheet-pdf-2" << "Datasheet.pdf" << "text  0 quoted" << kGroundSilver << QStringList{}
        << "@/origin.txt" << "/kept/bbbbbbbb.bin" << false << false
        << "kept bbbbbbbb.bin  reader -  chars 120  origin @/origin.txt" << true;
    // The origin is missing, so the kept copy is attached instead. The row reads PDF although the
    // record gives no kind.
    QTest::newRow("kept from a file gone") << 5 << 1 << "scan-pdf" << "scan.pdf" << "PDF" << kGroundSilver
                                           << QStringList{} << "/kept/cccccccc.bin" << "/kept/cccccccc.bin" << false
                                           << false << "kept cccccccc.bin  reader pdftext  chars 120  origin @/gone.pdf"
                                           << false;
    // With a picture beside the JSON, the picture is what opens, yet both files count as sources.
    QTest::newRow("region with picture")
        << 6 << 2 << "region-1" << "region-1.json" << "JSON  PNG" << kGroundSilver
        << QStringList{"/p/region-1.json", "/p/region-1.png"} << "" << "/p/region-1.png" << false << false
        << "the rib" << true;
    QTest::newRow("region alone") << 7 << 2 << "region-2" << "region-2.json" << "JSON" << kGroundSilver
                                  << QStringList{"/p/region-2.json"} << "" << "/p/region-2.json" << false << false << ""
                                  << true;
    // A row still being read is busy but already chosen: a new attachment starts ticked before its
    // read has ended.
    QTest::newRow("pending, asking") << 8 << 3 << "a-b-png" << "a b.png" << "asking" << kGroundGrey << QStringList{}
                                     << "/x/a b.png" << "/x/a b.png" << false << true << "Read Source /x/a b.png"
                                     << true;
    QTest::newRow("pending picture") << 9 << 3 << "pic-png" << "pic.png" << "png 64x48  picture  not sent"
                                     << kGroundSilver << QStringList{} << "/x/pic.png" << "/x/pic.png" << false << false
                                     << "reader image  chars 0  bytes 900" << true;
    QTest::newRow("pending PDF with a note")
        << 10 << 3 << "manual-pdf" << "manual.pdf" << "PDF  not sent" << kGroundSilver << QStringList{}
        << "/x/manual.pdf" << "/x/manual.pdf" << false << false << "Read Source says the text is scanned" << true;
    // A link keeps its whole address as its name, where a file path is cut to the file name.
    // Refusal turns the choice off.
    QTest::newRow("pending link refused by the engine")
        << 11 << 3 << "https-example-test-page" << "https://example.test/page" << "refused" << kGroundGrey
        << QStringList{} << "https://example.test/page" << "https://example.test/page" << true << false
        << "no web links" << false;
    QTest::newRow("pending read refused") << 12 << 3 << "fifo" << "fifo" << "refused" << kGroundGrey << QStringList{}
                                          << "/x/fifo" << "/x/fifo" << true << false << "not a regular file" << false;
    // Unreadable is not refused: the row turns red and says why, but stays ticked and can still be
    // attached.
    QTest::newRow("pending unreadable, still choosable")
        << 13 << 3 << "odd-bin" << "odd.bin" << "unreadable" << kGroundRed << QStringList{} << "/x/odd.bin"
        << "/x/odd.bin" << false << false << "The engine did not identify the source it read." << true;
  }
  void rowsFromState() {
    QFETCH(int, index);
    GroundFixture fixture;
    const QString project = fixture.project.path();
    // The temporary folder differs on each run, so the table writes "@" for it. The text is taken
    // by value because replace() changes the string it is called on.
    const auto here = [&project](QString text) { return text.replace(QStringLiteral("@"), project); };
    // 3 reviewed + 3 kept + 2 regions + 6 pending. Checked before at(index), which must not run
    // past the end.
    QCOMPARE(fixture.column.items.size(), 14);
    const GroundColumn::Item& item = fixture.column.items.at(index);
    QTEST(item.kind, "kind");
    QTEST(item.slug, "slug");
    QTEST(item.name, "name");
    QTEST(item.detail, "detail");
    QTEST(item.colour, "colour");
    // Columns that may hold "@" are fetched and expanded before comparing; QTEST compares with the
    // table cell as written and so serves the others.
    QFETCH(QStringList, sources);
    for (QString& source : sources) source = here(source);
    QCOMPARE(item.sources, sources);
    QFETCH(QString, attach);
    QCOMPARE(item.attach, here(attach));
    QFETCH(QString, open);
    QCOMPARE(item.open, here(open));
    QTEST(item.refused, "refused");
    QTEST(item.busy, "busy");
    QFETCH(QString, reason);
    QCOMPARE(item.reason, here(reason));
    QFETCH(bool, chosen);
    QCOMPARE(fixture.column.on.value(item.slug), chosen);
  }

  void choicesOutliveRowsAndRefusedStaysOff() {
    GroundFixture fixture;
    GroundColumn& column = fixture.column;
    // A review that is not read makes no rows, yet the choices of its rows stay.
    column.on.insert(QStringLiteral("notes-txt"), false);
    // Only the state decides here: a full review is passed in, but while it is Asking its 3 rows
    // are dropped, leaving 14 - 3 = 11.
    column.ShowReview(SheetRows::ReadState::Asking, GroundReview(), QString());
    QCOMPARE(column.items.size(), 11);
    QCOMPARE(column.on.value(QStringLiteral("notes-txt")), false);
    // Needed beside the check above, because value() is also false for a key that is gone.
    QVERIFY(column.SavedChoices().contains(QStringLiteral("notes-txt")));
    // A refused row is forced off whatever was chosen, and never counts as on.
    column.on.insert(QStringLiteral("fifo"), true);
    // The insert went straight into the map, so it is this rebuild that has to force the refused
    // row off again.
    column.Rebuild();
    QCOMPARE(column.on.value(QStringLiteral("fifo")), false);
    QVERIFY(!column.OnNames().contains(QStringLiteral("fifo")));
    column.Read(QString());  // another folder: the choices go
    QVERIFY(column.on.isEmpty());
  }

  void choicesSavedAndRestored() {
    QLabel info;
    GroundColumn column(&info, nullptr);
    column.dir = QStringLiteral("/p");
    // The names differ from the file names on purpose: the slug region-a comes from the file
    // region-a.json, while the row is drawn under the name "a".
    column.regions = {GroundColumn::Region{QStringLiteral("a"), {QStringLiteral("/p/region-a.json")}, {}},
                      GroundColumn::Region{QStringLiteral("b"), {QStringLiteral("/p/region-b.json")}, {}},
                      GroundColumn::Region{QStringLiteral("c"), {QStringLiteral("/p/region-c.json")}, {}}};
    column.Rebuild();
    QStringList heard;
    connect(&column, &GroundColumn::ChoicesEdited, this, [&] { heard << QStringLiteral("edited ") + column.lines.value(1); });
    connect(&column, &GroundColumn::Changed, this, [&] { heard << QStringLiteral("changed ") + column.lines.value(1); });
    connect(&column, &GroundColumn::AskAbout, this, [&](const QString& slug) { heard << QStringLiteral("ask ") + slug; });

    column.OnlyThis(QStringLiteral("region-b"));
    QCOMPARE(column.SavedChoices(), (QJsonObject{{"region-a", false}, {"region-b", true}, {"region-c", false}}));
    QCOMPARE(column.OnNames(), QStringList{QStringLiteral("b")});
    // Redrawn before Changed, then ChoicesEdited and AskAbout.
    QCOMPARE(heard, (QStringList{"changed ground\toff\tregion\ta\tJSON", "edited ground\toff\tregion\ta\tJSON",
                                 "ask region-b"}));
    heard.clear();
    // SetOn: ChoicesEdited before the redraw, Changed after it.
    column.SetOn(QStringLiteral("region-a"), true);
    // The first entry still says "off" because the column had not been redrawn when ChoicesEdited
    // went out.
    QCOMPARE(heard, (QStringList{"edited ground\toff\tregion\ta\tJSON", "changed ground\ton\tregion\ta\tJSON"}));
    QCOMPARE(column.OnCount(), 2);

    // Restoring replaces the choices instead of merging them: region-c was turned off by OnlyThis
    // above, and with no usable value here it returns to its default, on.
    column.RestoreChoices(QJsonObject{{"region-a", false}, {"region-c", QStringLiteral("true")}});
    QCOMPARE(column.on.value(QStringLiteral("region-a")), false);
    QCOMPARE(column.on.value(QStringLiteral("region-c")), true);  // the string is ignored: its default
    QCOMPARE(column.SavedChoices().value(QStringLiteral("region-c")), QJsonValue(true));
  }

  void aSentAttachmentTurnedOffIsNotSent() {
    QLabel info;
    GroundColumn column(&info, nullptr);
    column.pending = {GroundPending(QStringLiteral("/x/on.txt"), SheetRows::ReadState::Read),
                      GroundPending(QStringLiteral("/x/off.txt"), SheetRows::ReadState::Read),
                      GroundPending(QStringLiteral("/x/fifo"), SheetRows::ReadState::Refused)};
    column.Rebuild();
    column.SetOn(QStringLiteral("off-txt"), false);
    // Of three pending entries one is switched off and one is refused, so only on.txt is left to
    // go with the question.
    QCOMPARE(column.Attach(), QStringList{QStringLiteral("/x/on.txt")});
    // Records as sent just what Attach() gave, then clears the whole pending list, including the
    // entries that did not go.
    column.Sent();
    QCOMPARE(column.sent, QStringList{QStringLiteral("/x/on.txt")});
    QVERIFY(column.pending.isEmpty());
    QVERIFY(column.items.isEmpty());
  }

  void askRunningRedrawsOnlyOnAChange() {
    GroundFixture fixture;
    GroundColumn& column = fixture.column;
    const QString id = QStringLiteral("assist.ground.region-1");
    // Kept to compare addresses. A redraw makes new boxes and deletes the old ones later, so a
    // different pointer means a redraw and the same pointer means none.
    QCheckBox* before = GroundControl<QCheckBox>(&column, id);
    QVERIFY(before && before->isEnabled());
    column.SetAskRunning(true);
    QCheckBox* running = GroundControl<QCheckBox>(&column, id);
    QVERIFY(running && running != before);
    column.SetAskRunning(true);
    QCOMPARE(GroundControl<QCheckBox>(&column, id), running);
    // Every box is greyed; those a question uses say so, the others keep their reason.
    for (const GroundColumn::Item& item : column.items) {
      QCheckBox* box = GroundControl<QCheckBox>(&column, QStringLiteral("assist.ground.") + item.slug);
      QVERIFY(box && !box->isEnabled());
      // A refused or busy row was greyed already for a reason of its own, and that reason wins
      // over the one about the running question.
      QCOMPARE(box->toolTip(), item.refused || item.busy ? item.reason
                                                         : QStringLiteral("This question is using these sources."));
    }
    // Only the tick boxes are locked by a running question; asking about a row and removing it
    // stay possible.
    QVERIFY(GroundControl<QAction>(&column, QStringLiteral("assist.ground.region-1.ask"))->isEnabled());
    QVERIFY(GroundControl<QAction>(&column, QStringLiteral("assist.ground.region-1.remove"))->isEnabled());
  }

  void drawnControls() {
    GroundFixture fixture;
    GroundColumn& column = fixture.column;
    const auto action = [&column](const QString& id) { return GroundControl<QAction>(&column, id); };
    // A refused pending attachment: unticked, greyed, no asking about it, but droppable.
    QCheckBox* fifo = GroundControl<QCheckBox>(&column, QStringLiteral("assist.ground.fifo"));
    QVERIFY(fifo && !fifo->isChecked() && !fifo->isEnabled());
    QVERIFY(!action(QStringLiteral("assist.ground.fifo.ask"))->isEnabled());
    QVERIFY(action(QStringLiteral("assist.ground.fifo.remove"))->isEnabled());
    // The fields are the tag, on or off, the kind, the name and the detail, parted by tabs.
    QVERIFY(column.lines.contains(QStringLiteral("ground\toff\tnot sent\tfifo\trefused")));
    // The review's file is the review's, and its row says so.
    QAction* reviewDrop = action(QStringLiteral("assist.ground.notes-txt.remove"));
    QVERIFY(!reviewDrop->isEnabled());
    QCOMPARE(reviewDrop->toolTip(), QStringLiteral("This source belongs to the project review."));
    // The tooltip names the source by the first 12 characters of its hash, unlike the stored file
    // name, which uses 8.
    QCOMPARE(action(QStringLiteral("assist.ground.datasheet-pdf.remove"))->toolTip(),
             QStringLiteral("Remove the kept attachment aaaaaaaaaaaa."));
    // Open needs a link or a file that is there; the asking row waits.
    QVERIFY(!action(QStringLiteral("assist.ground.region-1.open"))->isEnabled());
    // This row is refused, yet its link can be opened: refusal stops a source being used, not
    // looked at.
    QVERIFY(action(QStringLiteral("assist.ground.https-example-test-page.open"))->isEnabled());
    QVERIFY(!GroundControl<QCheckBox>(&column, QStringLiteral("assist.ground.a-b-png"))->isEnabled());
    QVERIFY(!action(QStringLiteral("assist.ground.a-b-png.ask"))->isEnabled());
    // While a kept source is dropped, no row can be dropped.
    column.dropping = true;
    // Redraw draws the existing items again without deriving them, so the dropping flag has to be
    // read at drawing time for the loop below to hold.
    column.Redraw();
    for (const GroundColumn::Item& item : column.items)
      QVERIFY(!action(QStringLiteral("assist.ground.%1.remove").arg(item.slug))->isEnabled());
    // A redraw with no rebuild words no reason twice.
    QCOMPARE(column.items.at(10).reason, QStringLiteral("Read Source says the text is scanned"));
    // Each row names itself and its controls by its slug; the Attach button is there.
    QVERIFY(column.findChild<QWidget*>(QStringLiteral("AssistGround_odd-bin")));
    QPushButton* attach = GroundControl<QPushButton>(&column, QStringLiteral("assist.ground.attach"));
    QVERIFY(attach && attach->isEnabled());
    QCOMPARE(attach->toolTip(), QStringLiteral("Attach a file or a link to the next question."));
    QSignalSpy wanted(&column, &GroundColumn::AttachWanted);
    attach->click();
    QCOMPARE(wanted.count(), 1);
    // The Attach button plus 5 ids for each of the 14 rows, 71 in all. The column was redrawn
    // above, so a retired control that kept its id, or two controls sharing one, could change this
    // count.
    QCOMPARE(GroundHanded(&column).size(), 1 + 14 * 5);
  }

  void aToggledBoxRedrawsFromInsideItsToggle() {
    GroundFixture fixture;
    GroundColumn& column = fixture.column;
    QSignalSpy changed(&column, &GroundColumn::Changed);
    QCheckBox* box = GroundControl<QCheckBox>(&column, QStringLiteral("assist.ground.region-2"));
    // QPointer turns null when the box is destroyed, which lets the test look at it after the
    // redraw without touching freed memory.
    QPointer<QCheckBox> old(box);
    // The click toggles the box, and the column redraws while that box is still sending its
    // signal. Destroying it at once would pull the sender from under its own call, hence the later
    // deletion.
    box->click();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(column.on.value(QStringLiteral("region-2")), false);
    QVERIFY(column.lines.contains(QStringLiteral("ground\toff\tregion\tregion-2.json\tJSON")));
    QVERIFY(old && KeskTest::HandIdOf(old).isEmpty());  // out of the hand's reach, deleted later
    // The deferred deletion needs the event loop, which QTRY_VERIFY runs while it waits.
    QTRY_VERIFY(!old);
  }

  // The states are plain numbers cast to ReadState: 0 draws "asking", 2 "refused" and 3
  // "unreadable", while 1 is a finished read. None of these columns has a row, so one status line
  // stands in for them.
  void statusLines_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("keptState");
    QTest::addColumn<int>("reviewState");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("no project") << "" << 4 << 4 << QStringList{}
                                << QStringList{"heading\tSources\t0 on", "ground\t\tNo project open"} << "Project -"
                                << kGroundGrey;
    QTest::newRow("list asking") << "/p" << 0 << 1 << QStringList{}
                                 << QStringList{"heading\tSources\t0 on", "ground\t\tasking"} << "Saved 0  results 0"
                                 << kGroundGrey;
    // Either read still under way is enough for "asking", even when the other has ended.
    QTest::newRow("review asking") << "/p" << 1 << 0 << QStringList{}
                                   << QStringList{"heading\tSources\t0 on", "ground\t\tasking"} << "Saved 0  results 0"
                                   << kGroundGrey;
    // A failed list shows the reason it was given instead of the counts of saved items and
    // results.
    QTest::newRow("list refused") << "/p" << 2 << 4 << QStringList{}
                                  << QStringList{"heading\tSources\t0 on", "ground\t\trefused"} << "no such verb"
                                  << kGroundGrey;
    QTest::newRow("list unreadable") << "/p" << 3 << 1 << QStringList{}
                                     << QStringList{"heading\tSources\t0 on", "ground\t\tunreadable"} << "no such verb"
                                     << kGroundRed;
    QTest::newRow("nothing saved, members unshown")
        << "/p" << 1 << 1 << QStringList{"budget", "vault"}
        << QStringList{"heading\tSources\t0 on", "ground\t\tNothing saved", "ground\tNot Shown\tbudget, vault"}
        << "Saved 0  results 0" << kGroundGrey;
  }
  void statusLines() {
    QFETCH(QString, folder);
    QFETCH(int, keptState);
    QFETCH(int, reviewState);
    QFETCH(QStringList, extra);
    QLabel info;
    GroundColumn column(&info, nullptr);
    column.dir = folder;
    column.keptState = SheetRows::ReadState(keptState);
    // Set for every table row, though only the refused and unreadable lists may show it; the other
    // rows check that it stays out of their tooltip.
    column.keptReason = QStringLiteral("no such verb");
    column.reviewState = SheetRows::ReadState(reviewState);
    column.kept.notDrawn = extra;
    column.Rebuild();
    QTEST(column.lines, "lines");
    QWidget* none = GroundShown(&column, QStringLiteral("AssistGroundNone"));
    QVERIFY(none);
    QTEST(none->toolTip(), "reason");
    QFETCH(QColor, colour);
    // The colour is looked for by its #rrggbb name in the style of the last label, the one holding
    // the status text.
    QVERIFY(none->findChildren<QLabel*>().last()->styleSheet().contains(colour.name()));
    QPushButton* attach = GroundControl<QPushButton>(&column, QStringLiteral("assist.ground.attach"));
    QCOMPARE(attach->isEnabled(), !folder.isEmpty());
    if (folder.isEmpty()) QCOMPARE(attach->toolTip(), QStringLiteral("Open a project first."));
    QCOMPARE(GroundShown(&column, QStringLiteral("AssistGroundUnshown")) != nullptr, !extra.isEmpty());
    // With no rows drawn, Attach is the one control within the hand's reach, and it keeps its id
    // even while disabled.
    QCOMPARE(GroundHanded(&column).keys(), QStringList{QStringLiteral("assist.ground.attach")});
  }

  void rowLines() {
    GroundFixture fixture;
    // 10 on: 3 reviewed, 1 kept, 2 regions and 4 pending. The two unsent kept sources and the two
    // refused attachments are off.
    QCOMPARE(fixture.column.lines.mid(0, 2), (QStringList{"heading\tSources\t10 on",
                                                          "ground\ton\trecord\tparts/bracket.cadbuild.json\t2 findings"}));
    QCOMPARE(fixture.column.lines.mid(4, 3),
             (QStringList{"ground\toff\tkept\tDatasheet.pdf\tPDF 12 pages  3 quoted",
                          "ground\ton\tkept\tDatasheet.pdf\ttext  0 quoted", "ground\toff\tkept\tscan.pdf\tPDF"}));
    QCOMPARE(fixture.column.lines.size(), 15);
    // Of the 10 rows that are on, the 3 reviewed and 2 regions have nothing to attach. That leaves
    // the kept source sent before and 4 pending ones, the one still being read included.
    QCOMPARE(fixture.column.Attach().size(), 5);
  }
};

// The .moc include has to follow the class: its Q_OBJECT code is generated from this .cpp and
// needs the full class definition in the same unit.
KESK_TEST(GroundColumnTest)
#include "GroundColumnTest.moc"

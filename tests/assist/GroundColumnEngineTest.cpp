#include "KeskTest.h"

#include "assist/GroundColumn.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr const char* kGroundLog = "ground.log";

// Creates the parent folders first, because QFile does not, and replaces a file that is already
// there. A write that falls short counts as a failure.
bool GroundWrite(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes just enough of a PDF to be recognised and counted. The number of pages comes from the page
// objects, not from the fixed /Count 2: GroundPdf(1) is expected to read as one page.
QByteArray GroundPdf(int pages) {
  QByteArray pdf("%PDF-1.4\n1 0 obj << /Type /Pages /Count 2 >> endobj\n");
  for (int i = 0; i < pages; ++i) pdf += "2 0 obj << /Type /Page /Parent 1 0 R >> endobj\n";
  return pdf + "%%EOF\n";
}

// The argument lists of the runs the stand-in logged that begin with these words.
QList<QStringList> GroundRuns(const QStringList& words) {
  QList<QStringList> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kGroundLog)));
  // Without a log nothing has run yet, so the answer is an empty list and not a failure.
  if (!file.open(QIODevice::ReadOnly)) return runs;
  // The log holds one JSON object per line. The piece after the last line break is empty, gives no
  // arguments and is skipped below.
  for (const QByteArray& line : file.readAll().split('\n')) {
    QStringList args;
    for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value(QStringLiteral("args")).toArray())
      args << arg.toString();
    // Compares just the leading words, so {"source", "list"} finds the runs whatever options
    // follow.
    if (!args.isEmpty() && args.mid(0, words.size()) == words) runs << args;
  }
  return runs;
}

// The pointer leads into column.items and is good only until the column rebuilds that list. Tests
// that need the row after a drop copy it first. Null means that no row has this slug.
const GroundColumn::Item* GroundItem(const GroundColumn& column, const QString& slug) {
  for (const GroundColumn::Item& item : column.items)
    if (item.slug == slug) return &item;
  return nullptr;
}

// The list, the reads and the drop run independently, so all three have to be at rest. A column
// that was never asked also counts as settled, so start the action before waiting on this.
bool GroundSettled(const GroundColumn& column) {
  return column.keptState != SheetRows::ReadState::Asking && column.readsRunning == 0 && !column.dropping;
}

// A project in a temporary folder with the stand-in as its engine, logging every run.
struct GroundProject {
  // The order of these members matters. They are destroyed from last to first, so the column goes
  // before the label it points to, and the folder is removed from disk last.
  QTemporaryDir folder;
  QLabel info;
  GroundColumn column{&info, nullptr};
  KeskTest::Env log{"KESK_STANDIN_RUN_LOG", kGroundLog};

  // The log is emptied for each project, so the counts in a test start at zero.
  GroundProject() {
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kGroundLog)));
    Engine::SetProjectRoot(folder.path());
  }
  QString Path(const QString& name) const { return folder.filePath(name); }
  // The folder in which the column looks for region files.
  QString Attachments(const QString& name) const { return folder.filePath(QStringLiteral("assist/attachments/") + name); }
  // Asks a question that carries the file, as the page does, so that the engine keeps it.
  bool AskCarrying(const QString& path) {
    // Writes a setup with one provider unless there is one already, which is left as it is.
    const QString setup = QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("ai-setup.json"));
    if (!QFileInfo::exists(setup) && !GroundWrite(setup, R"({"providers": [{"id": "pool", "models": ["small"]}]})"))
      return false;
    // Run hands back the finished reply, so the source is already kept when this returns and a
    // following Read can list it.
    const EngineReply reply = Engine::Run({QStringLiteral("ask"), QStringLiteral("what is it"), QStringLiteral("--stream"),
                                           QStringLiteral("--attach"), path, QStringLiteral("--dir"), folder.path()},
                                          30000);
    return reply.ran && reply.exitCode == 0;
  }
};

}  // namespace

class GroundColumnEngineTest : public QObject {
  Q_OBJECT

 private slots:
  // Done before each test and each data row, so the engine is looked up in the build's own program
  // folder.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void regionsAndKeptSourcesListed() {
    GroundProject project;
    // Region b is written before a, so the order checked below cannot come from the order of
    // writing. The file other.json lacks the region- beginning and must not become a row.
    QVERIFY(GroundWrite(project.Attachments(QStringLiteral("region-b.json")), "{}"));
    QVERIFY(GroundWrite(project.Attachments(QStringLiteral("region-a.json")), "{}"));
    QVERIFY(GroundWrite(project.Attachments(QStringLiteral("region-a.png")), "png"));
    QVERIFY(GroundWrite(project.Attachments(QStringLiteral("other.json")), "{}"));
    const QString origin = project.Path(QStringLiteral("spec notes.txt"));
    QVERIFY(GroundWrite(origin, "wall 3 mm"));
    QVERIFY(project.AskCarrying(origin));

    GroundColumn& column = project.column;
    column.Read(project.folder.path());
    // Read returns before the engine has answered, so the state is Asking first and Read only
    // after the event loop has run.
    QCOMPARE(column.keptState, SheetRows::ReadState::Asking);
    QTRY_COMPARE(column.keptState, SheetRows::ReadState::Read);
    QCOMPARE(GroundRuns({"source", "list"}),
             (QList<QStringList>{{"source", "list", "--dir", project.folder.path(), "--json"}}));
    // One kept source and two regions, with the kept one first. The json and png of region a share
    // a row because their names differ just in the ending.
    QCOMPARE(column.items.size(), 3);
    const GroundColumn::Item& kept = column.items.at(0);
    QCOMPARE(kept.kind, int(GroundColumn::Item::Kept));
    QCOMPARE(kept.name, QStringLiteral("spec notes.txt"));
    QCOMPARE(kept.detail, QStringLiteral("text"));
    QCOMPARE(kept.attach, origin);  // still there, so it goes out as itself
    // The row opens a file that exists on disk. The id has 64 characters, of which a drop sends
    // the first 12.
    QVERIFY(QFileInfo(kept.open).isFile());
    QCOMPARE(kept.id.size(), 64);
    QCOMPARE(column.on.value(kept.slug), false);  // kept by an earlier question: unchosen
    QCOMPARE(column.items.at(1).sources,
             (QStringList{project.Attachments("region-a.json"), project.Attachments("region-a.png")}));
    // A region opens its picture if it has one; region b has none and opens its json.
    QCOMPARE(column.items.at(1).open, project.Attachments("region-a.png"));
    QCOMPARE(column.items.at(2).sources, QStringList{project.Attachments("region-b.json")});
    QCOMPARE(column.items.at(2).open, project.Attachments("region-b.json"));

    // A region added again under the same first file name takes its old place.
    column.AddRegion(QStringLiteral("the rib"), {project.Attachments("region-a.json")}, QStringLiteral("rib"));
    QCOMPARE(column.regions.at(0).name, QStringLiteral("the rib"));
    QCOMPARE(column.regions.size(), 2);

    // Read of no folder forgets the project and asks nothing.
    const qsizetype lists = GroundRuns({"source", "list"}).size();
    column.Read(QString());
    QCOMPARE(column.keptState, SheetRows::ReadState::NotAsked);
    QVERIFY(column.items.isEmpty());
    QCOMPARE(GroundRuns({"source", "list"}).size(), lists);
  }

  // An @ in a reason stands for the project folder, whose path is not known until the test body
  // has made it. Empty bytes mean that no file is written for the row.
  void attachmentsRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("reason");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray png;
    {
      // The inner block ends the buffer's life before the rows use the bytes it wrote into png.
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
    }
    // The size of the PNG depends on the encoder, so the expected byte count is taken from the
    // data itself.
    QTest::newRow("a picture") << "shot.png" << png << "png 64x48  picture  not sent" << false
                               << QStringLiteral("reader image  chars 0  bytes %1").arg(png.size());
    QTest::newRow("a text") << "notes.txt" << QByteArray("wall 3 mm") << "text  not sent" << false
                            << "reader text  chars 9  bytes 9";
    // The reason is left empty here and filled in by the test body, which knows the size of the
    // generated file.
    QTest::newRow("a PDF") << "spec.pdf" << GroundPdf(2) << "PDF 2 pages  not sent" << false << "";
    QTest::newRow("a link") << "https://example.test/spec" << QByteArray() << "refused" << true
                            << "the stand-in engine reads no web links";
    QTest::newRow("a folder") << "parts" << QByteArray() << "refused" << true << "@/parts is a folder, not a file";
    QTest::newRow("no such file") << "gone.txt" << QByteArray() << "refused" << true
                                  << "source read cannot open @/gone.txt: there is no such file";
  }
  void attachmentsRead() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    GroundProject project;
    // A link is passed as it stands; the other names are placed in the project folder.
    const bool link = name.startsWith(QLatin1String("https://"));
    const QString path = link ? name : project.Path(name);
    if (!bytes.isEmpty()) QVERIFY(GroundWrite(path, bytes));
    if (name == QLatin1String("parts")) QVERIFY(QDir().mkpath(path));
    GroundColumn& column = project.column;
    // Setting the folder by hand skips Read, so no list runs and the signal counts below belong to
    // the attachments alone.
    column.dir = project.folder.path();
    QSignalSpy edited(&column, &GroundColumn::ChoicesEdited);
    QSignalSpy changed(&column, &GroundColumn::Changed);
    // The blanks around the path are trimmed, which is also what lets the next line count as the
    // same path.
    column.AddPending(QStringLiteral("  ") + path + QStringLiteral(" "));
    column.AddPending(path);  // the same path again: one row, one read
    QCOMPARE(edited.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(column.items.at(0).detail, QStringLiteral("asking"));
    QVERIFY(column.items.at(0).busy);
    QTRY_COMPARE(column.readsRunning, 0);
    // The first change showed the row as busy, the second came with the answer.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(GroundRuns({"source", "read"}).size(), 1);
    const GroundColumn::Item& item = column.items.at(0);
    QTEST(item.detail, "detail");
    QTEST(item.refused, "refused");
    QFETCH(QString, reason);
    if (name == QLatin1String("spec.pdf")) reason = QStringLiteral("reader pdftext  chars 0  bytes %1").arg(bytes.size());
    QCOMPARE(item.reason, reason.replace(QStringLiteral("@"), project.folder.path()));
    // An attachment that was read is switched on by itself and goes out with the question. A
    // refused one stays in the list with its reason but is off, and Attach leaves it out.
    QCOMPARE(column.on.value(item.slug), !item.refused);
    QCOMPARE(column.Attach(), item.refused ? QStringList() : QStringList{path});
  }

  // A file name may begin with a dash. It reaches the engine as ./-notes.pdf, so that the argument
  // cannot be taken for an option.
  void anOperandNeverReadsAsAnOption() {
    GroundProject project;
    QVERIFY(GroundWrite(project.Path(QStringLiteral("-notes.pdf")), GroundPdf(1)));
    GroundColumn& column = project.column;
    column.dir = project.folder.path();
    column.AddPending(QStringLiteral("-notes.pdf"));
    column.AddPending(QStringLiteral("--help"));
    // The bare option is refused at once, with no run.
    QCOMPARE(column.pending.at(1).state, SheetRows::ReadState::Refused);
    QCOMPARE(column.items.at(1).detail, QStringLiteral("refused"));
    QVERIFY(column.items.at(1).refused);
    QVERIFY(column.items.at(1).reason.contains(QStringLiteral("begins with \"-\"")));
    // The one run under way belongs to the first file, which shows that the refused row started
    // none.
    QCOMPARE(column.readsRunning, 1);
    QTRY_COMPARE(column.readsRunning, 0);
    QCOMPARE(GroundRuns({"source", "read"}), (QList<QStringList>{{"source", "read", "./-notes.pdf", "--json"}}));
    QCOMPARE(column.items.at(0).detail, QStringLiteral("PDF 1 pages  not sent"));
  }

  void restoredAttachmentsSayNothingYetAreRead() {
    GroundProject project;
    const QString path = project.Path(QStringLiteral("a.txt"));
    QVERIFY(GroundWrite(path, "abc"));
    GroundColumn& column = project.column;
    column.dir = project.folder.path();
    QSignalSpy edited(&column, &GroundColumn::ChoicesEdited);
    QSignalSpy changed(&column, &GroundColumn::Changed);
    const QString link = QStringLiteral("https://tracker.example.test/pixel");
    // The saved list holds a number and a repeated path. Both are dropped, so two entries remain,
    // in their old order.
    column.RestoreAttachments(QJsonArray{path, 7, path, link});
    QCOMPARE(column.SavedAttachments(), (QJsonArray{path, link}));
    QCOMPARE(edited.count(), 0);
    QCOMPARE(changed.count(), 0);
    // Restoring sends no signals, and the column must not stay muted afterwards, or later edits
    // would go unnoticed.
    QVERIFY(!column.signalsBlocked());
    // Listed, not read: a project made elsewhere may name any file or web address, and
    // nothing of it goes out with a question until the person reads it.
    QCOMPARE(column.readsRunning, 0);
    QCOMPARE(column.items.size(), 2);
    QCOMPARE(column.items.at(0).detail, QStringLiteral("not read"));
    QCOMPARE(column.items.at(1).detail, QStringLiteral("not read"));
    QVERIFY(column.Attach().isEmpty());
    // The column's lines are split by tabs: off, not sent, the name and the detail. A file appears
    // under its short name, a link in full.
    QCOMPARE(column.lines.filter(QStringLiteral("ground\t")),
             (QStringList{QStringLiteral("ground\toff\tnot sent\ta.txt\tnot read"),
                          QStringLiteral("ground\toff\tnot sent\t%1\tnot read").arg(link)}));
    // A question answered meanwhile leaves them listed.
    column.Sent();
    QCOMPARE(column.SavedAttachments(), (QJsonArray{path, link}));
    // The row's Read is the person's: the model's hand is refused it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the rows a redraw took away
    QList<QAction*> reads;
    for (QAction* action : column.findChildren<QAction*>())
      if (KeskTest::HandIdOf(action) == QLatin1String("assist.ground.a-txt.read")) reads << action;
    // Exactly one action may carry this id, or the trigger below could hit the wrong one.
    QCOMPARE(reads.size(), 1);
    QAction* read = reads.first();
    QCOMPARE(read->property("handRefuse").toString(), GroundColumn::ReadStoredIsThePersons());
    // Starts the read for this row alone: the link stays unread, and the log at the end holds a
    // single run.
    read->trigger();
    QCOMPARE(column.readsRunning, 1);
    QTRY_COMPARE(column.readsRunning, 0);
    QCOMPARE(column.items.at(0).detail, QStringLiteral("text  not sent"));
    QCOMPARE(column.Attach(), QStringList{path});
    QCOMPARE(column.items.at(1).detail, QStringLiteral("not read"));
    QCOMPARE(GroundRuns({"source", "read"}), (QList<QStringList>{{"source", "read", path, "--json"}}));
  }

  // Drops a review row, a pending attachment, a region and a kept source in turn, since each kind
  // is removed in its own way. Every one of these four drops sends ChoicesEdited once, which is
  // where the count of 4 further down comes from.
  void drops() {
    GroundProject project;
    QVERIFY(GroundWrite(project.Attachments(QStringLiteral("region-a.json")), "{}"));
    QVERIFY(GroundWrite(project.Attachments(QStringLiteral("region-a.png")), "png"));
    const QString origin = project.Path(QStringLiteral("kept.txt"));
    QVERIFY(GroundWrite(origin, "kept text"));
    QVERIFY(project.AskCarrying(origin));
    const QString attached = project.Path(QStringLiteral("b.txt"));
    QVERIFY(GroundWrite(attached, "b"));
    GroundColumn& column = project.column;
    column.Read(project.folder.path());
    column.AddPending(attached);
    QTRY_VERIFY(GroundSettled(column));
    // The kept source, the region and the pending attachment.
    QCOMPARE(column.items.size(), 3);
    QList<QPair<QString, bool>> said;
    // The sentences are collected here and taken off one by one, so a stray extra sentence would
    // upset the next comparison.
    connect(&column, &GroundColumn::Said, this, [&said](const QString& s, bool refused) { said << qMakePair(s, refused); });
    QSignalSpy edited(&column, &GroundColumn::ChoicesEdited);

    // A review row: only ChoicesEdited.
    GroundColumn::Item review;
    // The review row is given the slug of the kept source on purpose: the kind decides what a drop
    // does, so the kept row must survive.
    review.kind = GroundColumn::Item::Review;
    review.slug = QStringLiteral("kept-txt");
    column.Drop(review);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(column.items.size(), 3);

    column.Drop(*GroundItem(column, QStringLiteral("b-txt")));
    QVERIFY(column.pending.isEmpty());
    QVERIFY(!column.on.contains(QStringLiteral("b-txt")));
    QVERIFY(QFileInfo::exists(attached));  // a pending attachment's file stays where it is

    // Both files of the region are deleted from disk, and the sentence names them.
    column.Drop(*GroundItem(column, QStringLiteral("region-a")));
    QCOMPARE(said.takeFirst(), qMakePair(QStringLiteral("removed  region-a.json  region-a.png"), false));
    QVERIFY(!QFileInfo::exists(project.Attachments(QStringLiteral("region-a.json"))));
    QVERIFY(column.regions.isEmpty());

    // A copy, because the drop takes the row out of the list and the same item is dropped once
    // more below.
    const GroundColumn::Item kept = *GroundItem(column, QStringLiteral("kept-txt"));
    column.Drop(kept);
    // The drop waits for the engine. The row goes once the engine has dropped the source and the
    // column has listed again.
    QVERIFY(column.dropping);
    QTRY_VERIFY(GroundSettled(column));
    QCOMPARE(GroundRuns({"source", "drop"}),
             (QList<QStringList>{{"source", "drop", kept.id.left(12), "--dir", project.folder.path()}}));
    QCOMPARE(said.takeFirst(), qMakePair(QStringLiteral("dropped kept.txt (%1)").arg(kept.id.left(12)), false));
    QVERIFY(column.items.isEmpty());
    QCOMPARE(edited.count(), 4);

    // Dropping it again: the engine knows it no more, and the column lists again all the same.
    const qsizetype lists = GroundRuns({"source", "list"}).size();
    column.Drop(kept);
    QTRY_VERIFY(GroundSettled(column));
    QCOMPARE(said.takeFirst(), qMakePair(QStringLiteral("no kept source begins with %1").arg(kept.id.left(12)), true));
    QCOMPARE(GroundRuns({"source", "list"}).size(), lists + 1);
  }

  void aRegionThatCannotBeDeletedStillLeaves() {
    GroundProject project;
    QVERIFY(GroundWrite(project.Attachments(QStringLiteral("region-a.json")), "{}"));
    GroundColumn& column = project.column;
    column.Read(project.folder.path());
    QTRY_VERIFY(GroundSettled(column));
    // Its file went from disk meanwhile, so nothing is deleted and nothing is named.
    QVERIFY(QFile::remove(project.Attachments(QStringLiteral("region-a.json"))));
    QSignalSpy said(&column, &GroundColumn::Said);
    column.Drop(*GroundItem(column, QStringLiteral("region-a")));
    QCOMPARE(said.count(), 1);
    // The dash stands where the names of the deleted files would be, and the flag marks the
    // sentence as a refusal. The row and its choice go all the same, as the next checks show.
    QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("removed  -"));
    QCOMPARE(said.at(0).at(1).toBool(), true);
    QVERIFY(column.regions.isEmpty());
    QVERIFY(!column.on.contains(QStringLiteral("region-a")));
  }

  void onlyTheLatestListIsTaken() {
    GroundProject project;
    const QString origin = project.Path(QStringLiteral("kept.txt"));
    QVERIFY(GroundWrite(origin, "kept text"));
    QVERIFY(project.AskCarrying(origin));
    GroundColumn& column = project.column;
    column.Read(project.folder.path());
    QTRY_VERIFY(GroundSettled(column));
    const GroundColumn::Item kept = *GroundItem(column, QStringLiteral("kept-txt"));
    const QString gate = QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("gate"));
    {
      // This list reads the source and holds its answer until the gate opens.
      const KeskTest::Env hold("KESK_STANDIN_HOLD", "gate");
      column.Read(project.folder.path());
      // Waiting for the .held file makes sure that the older list was made while the source was
      // still kept; otherwise it could not bring the row back by mistake. The variable is cleared
      // with the block, so the runs started below are not held.
      QTRY_VERIFY(QFileInfo::exists(gate + QStringLiteral(".source-list.held")));
    }
    // The drop makes the column list again, and that newer answer overtakes the one being held.
    column.Drop(kept);
    QTRY_VERIFY(!column.dropping);
    QTRY_COMPARE(column.keptState, SheetRows::ReadState::Read);
    QVERIFY(column.items.isEmpty());
    // Creating the gate file lets the older list answer at last, after the newer one was taken.
    QVERIFY(GroundWrite(gate, ""));
    // A child's process object goes only after its answer was handled.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QVERIFY(column.items.isEmpty());  // the older list, which still held it, is not taken
  }

  // A read is held while its attachment is dropped and the same path is added again. The two reads
  // differ in length, 3 characters against 6, so the reason at the end tells whose answer was
  // used.
  void aReadAnswersOnlyTheAttachmentItWasAskedFor() {
    GroundProject project;
    const QString path = project.Path(QStringLiteral("a.txt"));
    QVERIFY(GroundWrite(path, "abc"));
    GroundColumn& column = project.column;
    column.dir = project.folder.path();
    const QString gate = QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("gate"));
    {
      const KeskTest::Env hold("KESK_STANDIN_HOLD", "gate");
      column.AddPending(path);
      QTRY_VERIFY(QFileInfo::exists(gate + QStringLiteral(".source-read.held")));
    }
    // Removes the row while its read is still running; the run itself goes on and answers later.
    column.Drop(column.items.at(0));
    QVERIFY(GroundWrite(path, "abcdef"));
    column.AddPending(path);
    // Waits on the new row's own state, because readsRunning still counts the held read and cannot
    // reach zero before the gate opens.
    QTRY_COMPARE(column.pending.at(0).state, SheetRows::ReadState::Read);
    QVERIFY(GroundWrite(gate, ""));
    QTRY_COMPARE(column.readsRunning, 0);
    // The late answer would say 3 characters. Matching answers by path alone would let it
    // overwrite the new row.
    QCOMPARE(column.items.at(0).reason, QStringLiteral("reader text  chars 6  bytes 6"));
  }

  void aSentAttachmentComesBackKeptAndOn() {
    GroundProject project;
    const QString sentPath = project.Path(QStringLiteral("sent.txt"));
    const QString offPath = project.Path(QStringLiteral("off.txt"));
    QVERIFY(GroundWrite(sentPath, "sent"));
    QVERIFY(GroundWrite(offPath, "off"));
    GroundColumn& column = project.column;
    column.Read(project.folder.path());
    column.AddPending(sentPath);
    column.AddPending(offPath);
    QTRY_VERIFY(GroundSettled(column));
    // Switched off by the person, so it stays in the list but Attach leaves it out.
    column.SetOn(QStringLiteral("off-txt"), false);
    QCOMPARE(column.Attach(), QStringList{sentPath});
    // The question is really asked, so the engine keeps the file. Sent, called below, tells the
    // column that this has happened.
    QVERIFY(project.AskCarrying(column.Attach().at(0)));
    column.AddRegion(QStringLiteral("rib"), {project.Attachments(QStringLiteral("region-z.json"))}, QString());
    column.Sent();
    // Sent records the paths that went out and empties the pending list, including the attachment
    // that was off.
    QCOMPARE(column.sent, QStringList{sentPath});
    QVERIFY(column.pending.isEmpty());
    QCOMPARE(column.regions.size(), 1);  // the region added since the folder was listed stays
    QTRY_VERIFY(GroundSettled(column));
    const GroundColumn::Item* kept = GroundItem(column, QStringLiteral("sent-txt"));
    // Checked before the pointer is used, since the row might be missing.
    QVERIFY(kept);
    QCOMPARE(kept->kind, int(GroundColumn::Item::Kept));
    // A kept source is normally off when listed. This one is on because its path is among those
    // just sent, so it goes along with the next question too.
    QCOMPARE(column.on.value(kept->slug), true);
    // The attachment that was off is gone as well: it was not sent, so the engine never kept it.
    QVERIFY(!GroundItem(column, QStringLiteral("off-txt")));
  }
};

KESK_TEST(GroundColumnEngineTest)
#include "GroundColumnEngineTest.moc"

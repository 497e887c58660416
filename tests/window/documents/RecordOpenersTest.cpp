/*
 * Checks how records are opened, named, filtered and read from disk: by suffix through a
 * MainWindow's openers, through the file dialog, and through the functions that pick a folder's
 * top assembly and list a record's dependencies. Expected texts are compared whole, so a reworded
 * message or a reordered table fails here. Tests that ask the window to open something set
 * nobodyHere first, then read lastMessage or the page's own text, depending on which of them
 * reports the outcome.
 */
#include "KeskTest.h"
#include "FileDialogKit.h"

#include "records/RecordsOnDisk.h"
#include "render/MeshSheet.h"
#include "sheets/ThermalSheet.h"
#include "studies/RecordDock.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/documents/RecordKinds.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Makes the parent folders first and ends the whole run on a failed or short write, since a
// truncated record would make a later check fail for the wrong reason.
void WriteRecordFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// An assembly record whose parts are the given paths, of kind "assembly" when asked;
// padding makes it larger.
QByteArray AssemblyOf(const QList<QPair<QString, QString>>& parts, int padding = 0) {
  QJsonArray listed;
  // The parts keep the order given, which the Dependencies test relies on when it compares whole
  // lists.
  for (const auto& [kind, path] : parts) listed.append(QJsonObject{{"kind", kind}, {"path", path}});
  // "pad" is written even when it is empty, so records with the same parts differ in size by their
  // padding alone: a padding of 11 gives a file one byte larger than a padding of 10.
  return QJsonDocument(QJsonObject{{"parts", listed}, {"pad", QString(padding, u'x')}}).toJson();
}

}  // namespace

class RecordOpenersTest : public QObject {
  Q_OBJECT

 private slots:
  // "found" tells whether the window has an opener for the suffix, not whether the file opened:
  // both thermal rows are true although their files do not exist.
  void OpensByKind_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("said");
    const QString unopened = QStringLiteral("Opening thermal results\nSolve Failed  %1  unopened  because  No such file or directory");
    // Kinds are matched with case, so CADBUILD is not taken for cadbuild and gets the general
    // refusal.
    QTest::newRow("suffix in capitals")
        << "/p/bracket.CADBUILD.json" << false << "bracket.CADBUILD.json cannot be opened here.";
    // Drawing and pattern are kinds the window knows but does not open, so their refusal can name
    // the kind.
    QTest::newRow("drawing") << "/p/a.caddraw.json" << false
                             << "a.caddraw.json is a drawing record and cannot be opened here.";
    QTest::newRow("pattern") << "/p/a.cadpattern.json" << false
                             << "a.cadpattern.json is a pattern record and cannot be opened here.";
    QTest::newRow("a plain json") << "plate.json" << false << "plate.json cannot be opened here.";
    // The kind has to stand directly before ".json". Here that place holds "spec", so the
    // "cadstress" further left does not count.
    QTest::newRow("a study spec") << "/q/plate.cadstress.spec.json" << false
                                  << "plate.cadstress.spec.json cannot be opened here.";
    QTest::newRow("thermal, in another folder")
        << "/elsewhere/deep/loom.cadthermal.json" << true << unopened.arg("loom.cadthermal.json");
    QTest::newRow("thermal") << "t.cadthermal.json" << true << unopened.arg("t.cadthermal.json");
  }
  void OpensByKind() {
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(QString, said);
    MainWindow w;
    w.nobodyHere = true;
    w.lastMessage.clear();
    // A marker text rather than an empty string, so that an opener which clears the reason is
    // noticed as well as one which fills it.
    QString reason = QStringLiteral("as it was");
    QCOMPARE(w.openers().OpenRecordFileByKind(path, reason), found);
    if (found) {
      // The kind's opener says on its own page why the file did not open; the reason
      // is the opener's to give and stays as it was.
      QCOMPARE(reason, QStringLiteral("as it was"));
      QVERIFY(!w.resultsDock->isHidden() && w.resultsDock->CurrentPage() == w.study().thermalSheetPage);
      QCOMPARE(w.study().thermalSheet->WhatItSays(), said);
    } else {
      QCOMPARE(reason, said);
      // OpenRecordFileByKind hands a refusal back through its argument and says nothing in the
      // window; OpenChosenRecord, tested below, is the one that puts it in lastMessage.
      QCOMPARE(w.lastMessage, QString());
    }
  }

  // "Opened %1" names the record as its file spells it, not its kind, which the page
  // that opened it shows; a file that is no record keeps its format.
  void TheOpenedLineNamesTheRecord_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("a drawing sheet") << "/p/Part1 sheet.caddrawsheet.json" << "Part1 sheet";
    QTest::newRow("a kind the names take off") << "/p/bracket_2mm.cadbuild.json" << "bracket_2mm";
    QTest::newRow("a milling job") << "/p/Part1-profile.cadcam.json" << "Part1-profile";
    // The suffix .wav is kept because only a record's kind and ".json" are taken off:
    // "bracket_2mm.cadbuild.json" becomes "bracket_2mm".
    QTest::newRow("a sound") << "/p/song.wav" << "song.wav";
  }
  void TheOpenedLineNamesTheRecord() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(RecordOpenersFamily::OpenedName(path), name);
  }

  // A record's own tab names it as its file spells it, less its kind.
  void ARecordTabKeepsTheNameAsSpelled_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("a drawing of plate") << "/p/plate.caddrawsheet.json" << "plate";
    QTest::newRow("dashes and underscores") << "/p/tetra-ascii_2.caddrawsheet.json" << "tetra-ascii_2";
    QTest::newRow("a capital kept") << "/p/Part1 sheet.caddrawsheet.json" << "Part1 sheet";
  }
  void ARecordTabKeepsTheNameAsSpelled() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(RecordOpenersFamily::TabName(path), name);
  }

  void ChosenRecordsAreRefusedUnderOneTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("said");
    QTest::newRow("unknown") << "/p/scene.txt"
                             << "scene.txt cannot be opened here.";
  }
  // The same sentence that OpenRecordFileByKind would give as a reason is here shown to the user,
  // and marked as a warning.
  void ChosenRecordsAreRefusedUnderOneTitle() {
    QFETCH(QString, path);
    QFETCH(QString, said);
    MainWindow w;
    w.nobodyHere = true;
    w.openers().OpenChosenRecord(path);
    QCOMPARE(w.lastMessage, said);
    QVERIFY(w.voice().lastWarning);
  }

  // The mesh kind has an opener even though the file is missing, so the page comes up and carries
  // the failure itself, while lastMessage stays empty.
  void AChosenMeshRecordOpensOnItsPage() {
    MainWindow w;
    w.nobodyHere = true;
    w.openers().OpenChosenRecord("/p/scene.meshedit.json");
    QVERIFY(w.render().MeshSheetShowing());
    QCOMPARE(w.lastMessage, QString());
    // The first two entries of the page's text are skipped; what follows must be exactly the
    // heading and the reason, so an extra entry fails too.
    QCOMPARE(w.render().meshSheet->said.mid(2),
             QStringList({"Record not readable", "scene.meshedit.json could not be opened here: No such file or directory"}));
  }

  void KindsAndFilters() {
    MainWindow w;
    const QList<RecordKindWords> kinds = w.project().RecordKindsThisWindowKnows();
    // The 20 known kinds are the 18 that the window opens, then pattern and drawing with their
    // last field false. Leaving those two out gives the list of opened kinds, which therefore ends
    // at cadsection, index 17.
    QCOMPARE(kinds.size(), 20);
    QCOMPARE(kinds.first(), (RecordKindWords{"cadthermal", "a thermal record", true}));
    QCOMPARE(kinds.at(17), (RecordKindWords{"cadsection", "a section record", true}));
    QCOMPARE(kinds.at(18), (RecordKindWords{"cadpattern", "a pattern record", false}));
    QCOMPARE(kinds.at(19), (RecordKindWords{"caddraw", "a drawing record", false}));
    const QStringList opens = w.openers().RecordKindsThisWindowOpens();
    QCOMPARE(opens.size(), 18);
    QCOMPARE(opens.first(), QStringLiteral("cadthermal"));
    QCOMPARE(opens.last(), QStringLiteral("cadsection"));

    const QStringList filters = RecordOpenersFamily::OpenRecordFilters();
    // One filter for all records, one joining the study results, then one for each of the 20
    // suffixes in the first filter: 1 + 1 + 20 = 22. A suffix at place i of that list has its own
    // filter at i + 2, so cadasm, at place 3, is filter 5. A kind put in the middle moves the
    // numbers checked below.
    QCOMPARE(filters.size(), 22);
    QCOMPARE(filters.at(0),
             QStringLiteral(
                 "All records (*.cadthermal.json *.cadroute.json *.physics.json *.cadasm.json "
                 "*.ruzezidora.json *.cadstress.json *.videostill.json *.videocut.json *.partbuild.json "
                 "*.cadcam.json *.cadsurface.json *.caddraft.json *.caddrawsheet.json *.cadsheetmetal.json "
                 "*.sweep.json *.cadbuild.json *.cadsensitivity.json *.cadsection.json *.render.json "
                 "*.meshedit.json)"));
    QCOMPARE(filters.at(1), QStringLiteral("Study results (*.cadstress.json *.cadthermal.json)"));
    QCOMPARE(filters.at(2), QStringLiteral("Thermal record (*.cadthermal.json)"));
    QCOMPARE(filters.at(5), QStringLiteral("Assembly record (*.cadasm.json)"));
    QCOMPARE(filters.at(10), QStringLiteral("Parts build record (*.partbuild.json)"));
    QCOMPARE(filters.at(19), QStringLiteral("Section record (*.cadsection.json)"));
    QCOMPARE(filters.at(20), QStringLiteral("Render record (*.render.json)"));
    QCOMPARE(filters.at(21), QStringLiteral("Mesh record (*.meshedit.json)"));
  }

  void OpenRecordDialog_data() {
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("said");
    // "before" is the message set ahead of the dialog, so this row proves that cancelling leaves
    // it untouched.
    QTest::newRow("cancelled") << QString() << "before";
    // The file holds "{}", which is valid JSON. It is read and then refused for its missing
    // members, unlike the missing files in OpensByKind.
    QTest::newRow("a thermal record")
        << "loom.cadthermal.json"
        << "Opening thermal results\nSolve Failed  the thermal record is missing name, of, bodies, mesh, "
           "temperature, which every record cadthermal.ts writes carries";
    QTest::newRow("a pattern record") << "row.cadpattern.json"
                                      << "row.cadpattern.json is a pattern record and cannot be opened here.";
  }
  void OpenRecordDialog() {
    QFETCH(QString, choose);
    QFETCH(QString, said);
    QTemporaryDir project;
    WriteRecordFile(project.filePath("loom.cadthermal.json"), "{}");
    WriteRecordFile(project.filePath("row.cadpattern.json"), "{}");
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = project.path();
    w.lastMessage = QStringLiteral("before");
    QStringList filters;
    QStringList kinds;
    QStringList patterns;
    QString selected;
    QString title;
    QString folder;
    // The dialog is modal and holds the call until it is answered, so the timer has to be running
    // before OpenAnyRecordDialog is called. Its ticks arrive inside the dialog's own event loop,
    // where the lambda reads the dialog and closes it.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // Stopped before the dialog is answered, so that a tick arriving meanwhile cannot read or
      // answer it a second time.
      poll.stop();
      filters = dialog->nameFilters();
      // The combo box and the file model are children of Qt's own file dialog. If they are not
      // found, the lists stay empty and the size checks below fail instead of passing unnoticed.
      if (auto* box = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < box->count(); ++i) kinds << box->itemText(i);
      if (auto* files = dialog->findChild<QFileSystemModel*>()) patterns = files->nameFilters();
      selected = dialog->selectedNameFilter();
      title = dialog->windowTitle();
      folder = dialog->directory().absolutePath();
      if (choose.isEmpty()) {
        dialog->reject();
        return;
      }
      KeskTest::AnswerFileDialog(*dialog, choose);
    });
    poll.start(10);
    w.openers().OpenAnyRecordDialog();
    QCOMPARE(title, QStringLiteral("Open Record"));
    QCOMPARE(folder, QDir(project.path()).absolutePath());
    QCOMPARE(filters, RecordOpenersFamily::OpenRecordFilters());
    // The box names each kind in words and leaves the patterns, the engine's suffixes among
    // them, to the filtering: the first entry is chosen and lists the files of every kind.
    QCOMPARE(selected, QStringLiteral("All records"));
    // These are the patterns of the chosen filter as the file model applies them: one for each
    // suffix under "All records".
    QCOMPARE(patterns.size(), 20);
    QVERIFY(patterns.contains(QStringLiteral("*.ruzezidora.json")));
    QCOMPARE(kinds.size(), filters.size());
    QCOMPARE(kinds.value(0), QStringLiteral("All records"));
    QCOMPARE(kinds.value(1), QStringLiteral("Study results"));
    QCOMPARE(kinds.value(6), QStringLiteral("Measure record"));
    for (const QString& kind : kinds) QVERIFY2(!kind.contains(u'*') && !kind.contains(u'('), qPrintable(kind));
    // A thermal record reports on its own page, the other rows through lastMessage.
    if (choose.endsWith(QLatin1String(".cadthermal.json")))
      QCOMPARE(w.study().thermalSheet->WhatItSays(), said);
    else
      QCOMPARE(w.lastMessage, said);
  }

  void DialogEntriesCoverTheKindsOpened() {
    MainWindow w;
    w.nobodyHere = true;
    QStringList suffixes;
    for (const RecordOpenersFamily::RecordDialogRow& row : RecordOpenersFamily::RecordDialogTable()) suffixes << row.suffix;
    QStringList opens = w.openers().RecordKindsThisWindowOpens();
    // Sorted copies leave the order free but still catch a missing, extra or doubled suffix. The
    // table's first row is checked separately for that reason.
    std::sort(suffixes.begin(), suffixes.end());
    std::sort(opens.begin(), opens.end());
    QCOMPARE(suffixes, opens);
    QCOMPARE(QLatin1String(RecordOpenersFamily::RecordDialogTable().first().id),
             QLatin1String("file.open-stress-record"));
    // An entry runs its dialog; cancelled, nothing is opened or said.
    QStringList asked;
    // Stands in for the file dialog: the empty path it returns means cancelled, and the noted
    // title shows which dialog was asked for and that it was asked once.
    w.openers().askRecordFile = [&asked](QWidget*, const QString& title, const QString&, const QString&) {
      asked << title;
      return QString();
    };
    w.lastMessage.clear();
    QVERIFY(w.openers().RunRecordDialog("file.open-build-record"));
    QCOMPARE(asked, QStringList{"Open a build record"});
    QCOMPARE(w.lastMessage, QString());
    // The result tells whether the id has an entry, not whether a file was opened: the cancelled
    // dialog above gave true, an unknown id gives false.
    QVERIFY(!w.openers().RunRecordDialog("file.open-nothing"));
  }

  // Together the rows fix the choice. A record that another one lists with kind "assembly" is out.
  // Among the rest, the one named like the folder wins; failing that the largest does, and equal
  // sizes go to the first by name.
  void TopAssembly_data() {
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QStringList>("files");  // name=kind:path,... (":" parts), or name=pad:N, or name=text
    QTest::addColumn<QString>("chosen");
    QTest::newRow("named like the folder beats a larger one")
        << "gearbox" << QStringList{"gearbox.cadasm.json=", "shaft.cadasm.json=pad:4000"}
        << "gearbox.cadasm.json";
    QTest::newRow("used by another, though named like the folder")
        << "gearbox" << QStringList{"gearbox.cadasm.json=", "shaft.cadasm.json=assembly:gearbox.cadasm.json"}
        << "shaft.cadasm.json";
    // The listed path and the record are matched by stem, the name up to its first dot:
    // gearbox.step and gearbox.cadasm.json both give "gearbox".
    QTest::newRow("used by its STEP name")
        << "gearbox" << QStringList{"gearbox.cadasm.json=", "shaft.cadasm.json=assembly:gearbox.step"}
        << "shaft.cadasm.json";
    QTest::newRow("used by a deeper name")
        << "gearbox"
        << QStringList{"gearbox.cadasm.json=", "shaft.cadasm.json=assembly:sub/gearbox.rev.cadasm.json"}
        << "shaft.cadasm.json";
    // Both records stay in the running here, and gearbox wins by the folder's name although shaft,
    // with a part listed, is the larger file.
    QTest::newRow("a part of kind part does not count as used")
        << "gearbox" << QStringList{"gearbox.cadasm.json=", "shaft.cadasm.json=part:gearbox.step"}
        << "gearbox.cadasm.json";
    // b is written first, so the expected a shows that the order of names decides and not the
    // order of writing.
    QTest::newRow("equal sizes: first by name")
        << "f" << QStringList{"b.cadasm.json=pad:10", "a.cadasm.json=pad:10"} << "a.cadasm.json";
    QTest::newRow("only a strictly larger one replaces")
        << "f" << QStringList{"a.cadasm.json=pad:10", "b.cadasm.json=pad:11"} << "b.cadasm.json";
    QTest::newRow("none") << "f" << QStringList{"a.cadbuild.json=", "b.json="} << "";
    // Each names the other, a by the record's name and b by the STEP name, so neither is left and
    // the answer is an empty path.
    QTest::newRow("every one used") << "f"
                                    << QStringList{"a.cadasm.json=assembly:b.cadasm.json",
                                                   "b.cadasm.json=assembly:a.step"}
                                    << "";
    // The 5000 bytes of text list no parts but still count by size, which beats the small empty
    // assembly.
    QTest::newRow("not JSON can still be chosen")
        << "f" << QStringList{"big.cadasm.json=text", "a.cadasm.json="} << "big.cadasm.json";
    QTest::newRow("the filter ignores case") << "f" << QStringList{"A.CADASM.JSON="} << "A.CADASM.JSON";
    // "gear" does not match the folder "Gear", so the name gives no advantage and the larger file
    // is chosen.
    QTest::newRow("stems compare with case")
        << "Gear" << QStringList{"gear.cadasm.json=", "big.cadasm.json=pad:99"} << "big.cadasm.json";
    QTest::newRow("hidden files are not listed")
        << "f" << QStringList{".a.cadasm.json=pad:99", "b.cadasm.json="} << "b.cadasm.json";
  }
  void TopAssembly() {
    QFETCH(QString, folderName);
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    QTemporaryDir root;
    const QString folder = root.filePath(folderName);
    QDir().mkpath(folder);
    for (const QString& file : std::as_const(files)) {
      const QString name = file.section('=', 0, 0);
      // Everything after the first equals sign. "a.cadasm.json=" leaves nothing, which below means
      // an assembly without parts.
      const QString what = file.section('=', 1);
      QByteArray bytes;
      // The fixed words are tried first; what remains is read as one part, split at the first
      // colon: "assembly:gearbox.step" gives kind "assembly" and path "gearbox.step".
      if (what == "text")
        bytes = QByteArray(5000, 'z');
      else if (what.startsWith("pad:"))
        bytes = AssemblyOf({}, what.mid(4).toInt());
      else if (what.isEmpty())
        bytes = AssemblyOf({});
      else
        bytes = AssemblyOf({{what.section(':', 0, 0), what.section(':', 1)}});
      WriteRecordFile(QDir(folder).filePath(name), bytes);
    }
    QCOMPARE(TopAssemblyRecordIn(folder), chosen.isEmpty() ? QString() : QDir(folder).filePath(chosen));
  }

  // RecordOnDisk gives an empty object for an array, for broken text and for a missing file alike,
  // so its result does not tell these cases apart.
  void RecordsReadFromDisk() {
    QTemporaryDir root;
    WriteRecordFile(root.filePath("array.json"), "[1, 2]");
    WriteRecordFile(root.filePath("object.json"), R"({"a": 1})");
    WriteRecordFile(root.filePath("broken.json"), "{");
    QCOMPARE(RecordOnDisk(root.filePath("array.json")), QJsonObject());
    QCOMPARE(RecordOnDisk(root.filePath("object.json")), (QJsonObject{{"a", 1}}));
    QCOMPARE(RecordOnDisk(root.filePath("broken.json")), QJsonObject());
    QCOMPARE(RecordOnDisk(root.filePath("missing.json")), QJsonObject());
    // A FIFO named like a record is never opened: reading it would wait for a writer.
    const QString fifo = root.filePath("pipe.cadasm.json");
    // The result is checked because a missing file also reads as an empty object: without the FIFO
    // in place the next comparison would pass and prove nothing.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(RecordOnDisk(fifo), QJsonObject());
  }

  void Dependencies() {
    QTemporaryDir root;
    // Only a.stl exists beside the records, so the assembly's list gains a mesh after a.step and
    // none after b.step.
    WriteRecordFile(root.filePath("a.stl"), "solid");
    WriteRecordFile(root.filePath("top.cadasm.json"),
                    AssemblyOf({{"part", "a.step"}, {"part", ""}, {"part", "b.step"}}));
    // This record identifies its source by hash alone and gives no path, so nothing can be added
    // to the source passed in.
    WriteRecordFile(root.filePath("cut.cadsection.json"), R"({"of": {"sha256": "x"}})");
    WriteRecordFile(root.filePath("row.cadpattern.json"), R"({"of": {"path": "a.step"}})");
    MainWindow w;
    // The source comes first, then the parts in the record's order, with relative paths resolved
    // against the record's folder. The part with an empty path is skipped, and b.step is listed
    // although no such file was written.
    QCOMPARE(w.project().DependenciesOf("assembly", "/s/top.json", root.filePath("top.cadasm.json")),
             (QStringList{"/s/top.json", root.filePath("a.step"), root.filePath("a.stl"),
                          root.filePath("b.step")}));
    QCOMPARE(w.project().DependenciesOf("section", "/s/a.step", root.filePath("cut.cadsection.json")),
             QStringList{"/s/a.step"});
    // An empty source adds no entry. The path under "of" is resolved like a part's, but a.stl is
    // not added for a pattern even though it exists.
    QCOMPARE(w.project().DependenciesOf("pattern", QString(), root.filePath("row.cadpattern.json")),
             QStringList{root.filePath("a.step")});
    // The kind passed in decides, not the file: the same assembly record asked about as a "part"
    // adds none of its parts.
    QCOMPARE(w.project().DependenciesOf("part", "/s/p.json", root.filePath("top.cadasm.json")),
             QStringList{"/s/p.json"});
    QCOMPARE(w.project().DependenciesOf("assembly", QString(), QString()), QStringList());
  }
};

KESK_TEST(RecordOpenersTest)
#include "RecordOpenersTest.moc"

/*
 * Checks the sample catalogue from its entries to files on disk: which samples are offered, how
 * summaries and READMEs state their figures, and how a shipped sample becomes a working copy that
 * can be built and solved. Two settings are shared by the whole process, the program folder that
 * decides which samples count as shipped and the unit system in Figures::Now(). A slot that
 * changes either one puts it back, as later slots read the same values. The connecting rod is
 * built and solved by the real command line, so that slot needs the engine in the build folder;
 * the copying checks make their own shipped sample.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "common/Samples.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

void SamplesWrite(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Hidden files are listed too, so that one copied by mistake shows up in a comparison. The walk
// has no promised order, hence the sort; empty folders leave no trace in the list.
QStringList SamplesTree(const QString& folder) {
  QStringList files;
  QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (walk.hasNext()) files << QDir(folder).relativeFilePath(walk.next());
  files.sort();
  return files;
}

}  // namespace

class SamplesTest : public QObject {
  Q_OBJECT

 private slots:
  // The order counts as well as the membership: the checks below take the V6 as first and the
  // connecting rod as last.
  void shownLeavesOutTheFixtureSamples() {
    const QList<Sample> shown = Samples::Shown();
    QStringList ids;
    for (const Sample& s : shown) ids << s.id;
    QCOMPARE(ids, QStringList({"v6", "cnc", "tokamak-coil", "con-rod"}));

    const Sample& rod = shown.last();
    QCOMPARE(rod.title, QString("V6 Connecting Rod"));
    QCOMPARE(rod.mainFile, QString("con-rod.json"));
    QCOMPARE(rod.stepArgs, QStringList({"cad", "stress", "rod-compression-tension.cadstress.spec.json"}));
    QCOMPARE(rod.answer, QString("rod-compression-tension.cadstress.json"));
    QVERIFY(rod.readyRecord.isEmpty());
    QVERIFY(shown.first().assembly);
    QCOMPARE(shown.first().readyRecord, QString("V6-v2.cadasm.json"));
  }

  // A summary's figures follow the person's units; words and counts stay as written.
  void theSummarySaysItsFiguresInThePersonsUnits_data() {
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("said");
    // The table holds the system as an int, which needs no metatype of its own; the slot casts it
    // back.
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    QTest::newRow("a force in millimetres") << "Stress study, 2 kN pull on the small end" << mm
                                            << "Stress study, 2 kN pull on the small end";
    // 2 kN is 2000 N, and 2000 / 4.44822 is 449.6 lbf at four significant digits.
    QTest::newRow("a force in inches") << "Stress study, 2 kN pull on the small end" << in
                                       << "Stress study, 449.6 lbf pull on the small end";
    QTest::newRow("a length and a mass in inches") << "A 25.4 mm plate of 2 kg" << in << "A 1 in plate of 4.409 lb";
    // 150 / 25.4 is 5.906. The whole metric size stays in brackets, as a reader would know the
    // part by it; 8.25 mm is no round size and becomes 0.3248 in alone.
    QTest::newRow("a round metric size in inches") << "A 150 mm rod, 8.25 mm thick" << in
                                                   << "A 5.906 in (150 mm) rod, 0.3248 in thick";
    QTest::newRow("watts and counts stay") << "5 fins, 10 W" << in << "5 fins, 10 W";
    // The "n" of "nodes" follows a number and a space just as a unit would, yet must not be taken
    // for one.
    QTest::newRow("a count with a unit's letters") << "Stress study, 135266 nodes" << in << "Stress study, 135266 nodes";
  }
  void theSummarySaysItsFiguresInThePersonsUnits() {
    QFETCH(QString, summary);
    QFETCH(int, system);
    QFETCH(QString, said);
    Sample sample;
    sample.summary = summary;
    const Figures::System before = Figures::Now().system;
    Figures::Now().system = static_cast<Figures::System>(system);
    const QString shown = Samples::SummarySaid(sample);
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed system to the slots that follow.
    Figures::Now().system = before;
    QCOMPARE(shown, said);
  }

  // The connecting rod's card and its README, read side by side in the Open Sample dialog,
  // give their figures in one system, the one chosen.
  void theCardAndItsReadmeSayOneSystem_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("readme");
    QTest::newRow("millimetres") << int(Figures::System::Millimetres) << "Stress study, 2 kN pull on the small end"
                                 << "150 mm between its bores and 20 mm thick|the beam between them. The study "
                                    "holds\nthe big end and pulls the small end along the beam with 2000 N.";
    // The bars part the passages looked for one by one. The README's 2000 N and the card's 2 kN
    // are the same force, so both must come out as 449.6 lbf. The line breaks inside a passage are
    // the README's own: wrapping its text anew means changing them here.
    QTest::newRow("inches") << int(Figures::System::Inches) << "Stress study, 449.6 lbf pull on the small end"
                            << "5.906 in (150 mm) between its bores and 0.7874 in (20 mm) thick|a\n0.9449 in (24 mm) bore, "
                               "a small end with a 0.5512 in (14 mm) bore|along the beam with 449.6 lbf.";
  }
  void theCardAndItsReadmeSayOneSystem() {
    QFETCH(int, system);
    QFETCH(QString, card);
    QFETCH(QString, readme);
    Samples::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    const Figures::System before = Figures::Now().system;
    Figures::Now().system = static_cast<Figures::System>(system);
    const Sample rod = *Samples::Find(QStringLiteral("con-rod"));
    const QString said = Samples::SummarySaid(rod);
    const QString text = Samples::ReadmeText(rod, QString());
    Figures::Now().system = before;
    Samples::Internal::SetProgramFolder(QString());
    QCOMPARE(said, card);
    for (const QString& part : readme.split(u'|')) {
      QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + text));
    }
  }

  // What the build puts beside the programs is what the catalogue can honestly offer:
  // the connecting rod, which the stand-in builds and solves on its copy. The assemblies
  // of hundreds of parts and the coil of a hundred thousand nodes are not made here.
  void theBuildShipsTheConnectingRodAndItSolves() {
    Samples::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QStringList shipped;
    for (const Sample& s : Samples::Shown())
      if (Samples::Shipped(s)) shipped << s.id;
    const Sample rod = *Samples::Find(QStringLiteral("con-rod"));
    QTemporaryDir parent;
    QString copy;
    bool copied = false;
    QString why;
    // The copy goes into a temporary parent, so what the engine writes lands there and not in the
    // shipped sample.
    const bool made = Samples::Copy(rod, parent.path(), copy, copied, why);
    Samples::Internal::SetProgramFolder(QString());
    QCOMPARE(shipped, QStringList({"con-rod"}));
    QVERIFY2(made && copied, qPrintable(why));

    const QString engine = QStringLiteral(KESK_BIN_DIR "/Engine/kesk");
    // The build has to come first, as the study runs on the part it makes. Both run inside the
    // copy because their file names are relative to it.
    for (const QStringList& args : {QStringList({"cad", "build", rod.mainFile}), rod.stepArgs}) {
      QProcess run;
      run.setWorkingDirectory(copy);
      run.start(engine, args + QStringList({"--json"}));
      // A real build and solve: on a loaded machine it can take minutes, and the bound is
      // only there so that a run that never ends fails the test.
      QVERIFY(run.waitForFinished(300000));
      QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    }
    QVERIFY(!Samples::NeedsBuild(rod, copy));
    QFile answer(QDir(copy).filePath(rod.answer));
    QVERIFY(answer.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(answer.readAll()).object();
    QCOMPARE(record.value("solved").toBool(), true);
    QCOMPARE(record.value("of").toObject().value("path").toString(), QStringLiteral("con-rod.step"));
  }

  // The built record's name follows the main file: an assembly's "-asm" is cut off.
  void builtRecordAndNeedsBuild_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("needsBuildWhenEmpty");
    QTest::newRow("assembly cut before -asm") << "gantry" << "gantry.cadasm.json" << true;
    QTest::newRow("part") << "con-rod" << "con-rod.cadbuild.json" << true;
    QTest::newRow("fixture part") << "bracket-render" << "bracket.cadbuild.json" << true;
    // An empty folder needs no build here, while the rows above do: these samples come with a
    // ready record. The expected built record is still a separate name, V6-v2.cadasm.cadasm.json
    // beside the ready V6-v2.cadasm.json.
    QTest::newRow("ready record ships") << "v6" << "V6-v2.cadasm.cadasm.json" << false;
    QTest::newRow("stress study ships its record") << "tokamak-coil" << "tf-centering.cadstress.cadbuild.json" << false;
  }
  void builtRecordAndNeedsBuild() {
    QFETCH(QString, id);
    QFETCH(QString, record);
    QFETCH(bool, needsBuildWhenEmpty);
    const Sample* sample = Samples::Find(id);
    QVERIFY(sample);
    QTemporaryDir copy;
    QCOMPARE(Samples::BuiltRecord(*sample, copy.path()), QDir(copy.path()).filePath(record));
    QCOMPARE(Samples::NeedsBuild(*sample, copy.path()), needsBuildWhenEmpty);
    QFile built(QDir(copy.path()).filePath(record));
    // Opening for writing creates an empty file, and that is enough: NeedsBuild goes by the record
    // being there, not by what it holds.
    QVERIFY(built.open(QIODevice::WriteOnly));
    built.close();
    QVERIFY(!Samples::NeedsBuild(*sample, copy.path()));
  }

  // A shipped "cnc" sample beside a program of the test's own.
  void copyMakesOrFindsTheCopy() {
    QTemporaryDir dir;
    Samples::Internal::SetProgramFolder(dir.filePath("app/bin"));
    const Sample* cnc = Samples::Find("cnc");
    QVERIFY(cnc);
    const QString parent = dir.filePath("Kesk Samples");
    // Both start values are chosen to show what a failed Copy does: the path must be left as it
    // was, while the flag must be turned to false.
    QString copyDir = "untouched";
    bool copied = true;
    QString why;
    QVERIFY(!Samples::Copy(*cnc, parent, copyDir, copied, why));
    QCOMPARE(why, QStringLiteral("CNC Machining Centre sample not found. Reinstall Kesk."));
    QCOMPARE(copyDir, QStringLiteral("untouched"));
    QVERIFY(!copied);

    const QString shipped = dir.filePath("app/Content/Samples/cnc");
    SamplesWrite(shipped + "/CNC.cadasm.json", "{}");
    QVERIFY(!Samples::Shipped(*cnc));  // no README yet
    SamplesWrite(shipped + "/README.md", "# CNC\n");
    SamplesWrite(shipped + "/parts/spindle.json", "{}");
    // Neither this file nor the .git folder may reach the copy; the tree compared below lists
    // hidden files, so either would be seen.
    SamplesWrite(shipped + "/.hidden", "h");
    SamplesWrite(shipped + "/.git/config", "c");
    QVERIFY(Samples::Shipped(*cnc));

    // The trailing slash on the parent must not double up in the path that comes back.
    QVERIFY2(Samples::Copy(*cnc, parent + "/", copyDir, copied, why), qPrintable(why));
    QCOMPARE(copyDir, parent + "/cnc");
    QVERIFY(copied);
    QCOMPARE(SamplesTree(copyDir), QStringList({"CNC.cadasm.json", "README.md", "parts/spindle.json"}));

    // A copy that is there is used as it is, even when only part of it is.
    QVERIFY(QFile::remove(copyDir + "/README.md"));
    // Success with copied false means an existing copy was found. The removed README is not
    // restored, so a person's changes to a copy survive opening it again.
    QVERIFY(Samples::Copy(*cnc, parent, copyDir, copied, why));
    QVERIFY(!copied);
    QCOMPARE(SamplesTree(copyDir), QStringList({"CNC.cadasm.json", "parts/spindle.json"}));

    // A file where the copy should go is left alone.
    QVERIFY(QDir(copyDir).removeRecursively());
    SamplesWrite(parent + "/cnc", "mine");
    QVERIFY(!Samples::Copy(*cnc, parent, copyDir, copied, why));
    QCOMPARE(why, QStringLiteral("%1 is a file. Choose a folder.").arg(parent + "/cnc"));
    Samples::Internal::SetProgramFolder(QString());
  }

  void copiedAtKnowsListedCopiesOnly_data() {
    QTest::addColumn<QString>("path");  // under the parent; "-" for an empty path
    QTest::addColumn<QString>("id");
    QTest::newRow("listed") << "v6" << "v6";
    QTest::newRow("trailing slash") << "v6/" << "v6";
    QTest::newRow("dot segment") << "./con-rod" << "con-rod";
    QTest::newRow("fixture") << "bracket" << "";
    QTest::newRow("case differs") << "V6" << "";
    QTest::newRow("empty") << "-" << "";
  }
  void copiedAtKnowsListedCopiesOnly() {
    QFETCH(QString, path);
    QFETCH(QString, id);
    // Nothing is created under this path, so a match has to come from the path's text. "./con-rod"
    // and "v6/" are tidied before comparing, while "V6" differs from "v6" on each platform.
    const QString parent = QStringLiteral("/home/someone/Documents/Kesk Samples");
    const Sample* found = Samples::CopiedAt(path == "-" ? QString() : parent + "/" + path, parent);
    // A null result is compared as an empty id, which the table gives for paths that are not a
    // listed copy.
    QCOMPARE(found ? found->id : QString(), id);
  }
};

KESK_TEST(SamplesTest)
#include "SamplesTest.moc"

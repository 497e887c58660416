/*
 * Checks that a milling record and the G-code beside it load as one program, and that the figures
 * read back off the G-code are compared with those in the record. Each test writes its own pair
 * into a temporary folder: the fixture record is patched to match one short program, then single
 * members or bytes are changed to provoke one outcome. LoadProgram has to succeed before
 * ParseDisagreements is asked for its list. Both report in sentences that are compared word for
 * word, and the list also in its order.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "common/Figures.h"
#include "records/CamJob.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// 120 mm of cutting at 600 mm/min (12 s), 26 mm of rapids, one tool change and one
// G81 hole: six moves, three of them rapid.
const QByteArray kProgramText = "(plate)\nG0 X10\nG1 Y100 F600\nG1 X27\nM6 T2\nG81 X40 Z-3 R0\nG80\n";

// Gives the digest as 64 lower-case hex digits, the form put into the record. Disagreement
// sentences show only the first 12 of them.
QByteArray ProgramTestSha(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The milling record of the fixtures, with the figures of kProgramText.
QJsonObject ProgramTestRecord() {
  QFile file(QStringLiteral(KESK_FIXTURES "/records/plate.cadcam.json"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("the milling record fixture is missing");
  QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
  // QJsonObject hands out values, not references, so each nested object is taken out, changed and
  // inserted again. Without the second insert the record would keep the fixture's figures.
  QJsonObject gcode = record.value("gcode").toObject();
  gcode.insert("path", "part.nc");
  gcode.insert("sha256", QString::fromLatin1(ProgramTestSha(kProgramText)));
  record.insert("gcode", gcode);
  QJsonObject lengths = record.value("lengths").toObject();
  // Traced from the origin: the cuts are 100 in Y, 17 from X10 to X27 and 3 down the hole, 120 in
  // all. The rapids are 10 to X10, 13 from X27 to X40 and 3 back up to R0, 26 in all.
  lengths.insert("cutMm", 120);
  lengths.insert("rapidMm", 26);
  lengths.insert("arcMm", 0);
  record.insert("lengths", lengths);
  QJsonObject time = record.value("time").toObject();
  time.insert("cutSeconds", 12);
  time.insert("toolChanges", 1);
  record.insert("time", time);
  return record;
}

// The record with members changed, each named by its path ("lengths.cutMm").
QJsonObject ProgramTestWith(QJsonObject record, const QJsonObject& changes) {
  // A key without a dot replaces a whole top-level member, so "moves" swaps the entire object. A
  // key with one dot changes a single member and keeps its siblings, creating the outer object if
  // it is absent. Only two levels are handled: parts after the second are ignored.
  for (auto it = changes.begin(); it != changes.end(); ++it) {
    const QStringList path = it.key().split('.');
    if (path.size() == 1) {
      record.insert(path.at(0), it.value());
      continue;
    }
    QJsonObject inner = record.value(path.at(0)).toObject();
    inner.insert(path.at(1), it.value());
    record.insert(path.at(0), inner);
  }
  return record;
}

// Replaces whatever the file held. A failed write aborts the run through qFatal, since QVERIFY in
// a helper would return only from the helper and the test would go on with a broken file. The file
// is closed, and so flushed, when the function returns.
void ProgramTestWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// The system's own wording for a missing file, asked for at run time so that the expected
// sentences do not depend on the platform's text.
QString ProgramTestNoFile() {
  return QString::fromLocal8Bit(std::strerror(ENOENT));
}

}  // namespace

class CamProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void LoadsThePairBesideTheRecord() {
    QTemporaryDir dir;
    const QString record = dir.filePath("part.cadcam.json");
    // The record names the program in another folder: it is read beside the record.
    ProgramTestWrite(record, QJsonDocument(ProgramTestWith(ProgramTestRecord(), {{"gcode.path", "/elsewhere/run/part.nc"}}))
                                 .toJson());
    ProgramTestWrite(dir.filePath("part.nc"), kProgramText);
    Cam::Program program;
    // A reason left from an earlier attempt has to be cleared by a load that succeeds, which the
    // empty reason below checks.
    program.reason = QStringLiteral("earlier");
    QVERIFY(Cam::LoadProgram(record, program));
    QVERIFY(program.read);
    QCOMPARE(program.reason, QString());
    QCOMPARE(program.recordPath, record);
    QCOMPARE(program.gcodePath, QDir(dir.path()).absoluteFilePath("part.nc"));
    QCOMPARE(program.gcodeText, QString::fromUtf8(kProgramText));
    QCOMPARE(program.sha256, QString::fromLatin1(ProgramTestSha(kProgramText)));
    QCOMPARE(program.record.name, QStringLiteral("plate-profile"));
    QCOMPARE(program.scan.moves.size(), size_t(6));
    QCOMPARE(program.scan.cutMm, 120.0);
    QCOMPARE(Cam::ParseDisagreements(program), QStringList());
  }

  void RefusesWithOneSentence_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    // The sentences about the record give its bare file name, because the temporary folder differs
    // from run to run.
    QTest::newRow("no record") << "no record" << "this window could not open part.cadcam.json: " + ProgramTestNoFile();
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. The load has to answer that it is no regular file instead of hanging.
    QTest::newRow("record a FIFO") << "record fifo"
                                   << "this window could not open part.cadcam.json: it is not a regular file";
    QTest::newRow("record an array") << "array" << "part.cadcam.json is not a JSON object";
    QTest::newRow("record not JSON") << "not json" << "part.cadcam.json is not a JSON object";
    QTest::newRow("record refused by its reader")
        << "no gcode path"
        << "the milling record names no G-code file, so there is no posted path here to read anything back off";
    // The sentence repeats the path as the record has it, although the file looked for is part.nc
    // in the record's own folder.
    QTest::newRow("no program beside the record")
        << "elsewhere" << "the record names /elsewhere/run/part.nc and this window could not open it: " + ProgramTestNoFile();
    QTest::newRow("program a FIFO") << "program fifo"
                                    << "the record names part.nc and this window could not open it: it is not a regular file";
    QTest::newRow("program a folder")
        << "program folder" << "the record names part.nc and this window could not open it: it is not a regular file";
    QTest::newRow("program refused") << "refused"
                                     << "line 3 switches the G-code to incremental moves, and this seam reads absolute ones only";
  }

  void RefusesWithOneSentence() {
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString record = dir.filePath("part.cadcam.json");
    const QString gcode = dir.filePath("part.nc");
    const QByteArray refused = "G0 X1\nG1 X2 F100\nG91\n";
    QJsonObject json = ProgramTestRecord();
    if (setup == "no gcode path") json = ProgramTestWith(json, {{"gcode.path", ""}});
    if (setup == "elsewhere") json = ProgramTestWith(json, {{"gcode.path", "/elsewhere/run/part.nc"}});
    // One chain decides what stands at the record's path. Setups that concern only the program
    // fall through to its last branch and get an ordinary record; "no record" writes nothing.
    if (setup == "record fifo")
      QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    else if (setup == "array")
      ProgramTestWrite(record, QJsonDocument(QJsonArray{json}).toJson());
    else if (setup == "not json")
      ProgramTestWrite(record, "{\"name\": ");
    else if (setup != "no record")
      ProgramTestWrite(record, QJsonDocument(json).toJson());
    // For the setups not named in this chain no program file is made, which is what "elsewhere"
    // needs to end in a missing file.
    if (setup == "program fifo")
      QCOMPARE(::mkfifo(QFile::encodeName(gcode).constData(), 0600), 0);
    else if (setup == "program folder")
      QVERIFY(QDir(dir.path()).mkdir("part.nc"));
    else if (setup == "refused")
      ProgramTestWrite(gcode, refused);

    // A program loaded before leaves nothing behind.
    Cam::Program program;
    // The object is filled as if by an earlier load, so the checks after the call can tell a reset
    // from fields that were merely never set.
    program.read = true;
    program.gcodeText = QStringLiteral("earlier");
    program.scan.cycles = 3;
    QVERIFY(!Cam::LoadProgram(record, program));
    QCOMPARE(program.reason, reason);
    QVERIFY(!program.read);
    // The record's path is set even when the record itself could not be opened.
    QCOMPARE(program.recordPath, record);
    QCOMPARE(program.scan.cycles, 0);
    if (setup == "refused") {
      // What was filled before the refusal stays.
      QVERIFY(program.record.read);
      QCOMPARE(program.gcodePath, gcode);
      QCOMPARE(program.gcodeText, QString::fromUtf8(refused));
      QCOMPARE(program.sha256, QString::fromLatin1(ProgramTestSha(refused)));
      QCOMPARE(program.scan.moves.size(), size_t(2));
    } else {
      QCOMPARE(program.gcodeText, QString());
      QCOMPARE(program.sha256, QString());
    }
  }

  void ListsDisagreements_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QStringList>("said");
    const QByteArray text = kProgramText;
    // The drilling cycle is counted on its own and also through its moves: its plunge is one of
    // the three cuts, its approach and retract are two of the three rapids.
    const QJsonObject counts{{"total", 6}, {"rapid", 3}, {"cut", 3}, {"arc", 0}, {"cycles", 1}};
    QTest::newRow("agreeing") << text << QJsonObject() << QStringList();
    QTest::newRow("a cut length within half the sixth decimal")
        << text << QJsonObject{{"lengths.cutMm", 120.0000004}} << QStringList();
    // Off by 0.000001, more than the 0.0000005 allowed. At four figures both lengths would read
    // 120.0 mm, so the sentence expects six decimals, where the difference shows.
    QTest::newRow("a cut length past it")
        << text << QJsonObject{{"lengths.cutMm", 120.000001}}
        << QStringList{"cut length: this window reads 120.000000 mm, the engine 120.000001 mm"};
    QTest::newRow("rapid length") << text << QJsonObject{{"lengths.rapidMm", 25.9999994}}
                                  << QStringList{"rapid length: this window reads 26.000000 mm, the engine 25.999999 mm"};
    QTest::newRow("arc length within") << text << QJsonObject{{"lengths.arcMm", 4e-7}} << QStringList();
    // The difference of 6e-7 is just past the limit, while the 4e-7 of the row before is within
    // it. Six decimals would round it to 0.000001, so the small length is expected in exponent
    // form.
    QTest::newRow("arc length past") << text << QJsonObject{{"lengths.arcMm", 6e-7}}
                                     << QStringList{"arc length: this window reads 0 mm, the engine 6.000e-7 mm"};
    QTest::newRow("seconds off by 0.0004") << text << QJsonObject{{"time.cutSeconds", 12.0004}} << QStringList();
    // Seconds are allowed half a thousandth. 11.9994 is off by 0.0006 and reads 11.999 at three
    // decimals; at four figures both sides would read 12.00.
    QTest::newRow("seconds off by 0.0006")
        << text << QJsonObject{{"time.cutSeconds", 11.9994}}
        << QStringList{"cutting time: this window reads 12.000 s, the engine 11.999 s"};
    QTest::newRow("counts that agree") << text << QJsonObject{{"moves", counts}} << QStringList();
    // This moves object has no total, and its wrong counts go unreported. A total that is present
    // turns the comparison on, even a total of 0, as the row with every sentence shows.
    QTest::newRow("counts not compared without moves in the record")
        << text << QJsonObject{{"moves", QJsonObject{{"rapid", 9}, {"cut", 9}}}} << QStringList();
    QTest::newRow("counts that differ")
        << text
        << QJsonObject{{"moves", QJsonObject{{"total", 7}, {"rapid", 4}, {"cut", 2}, {"arc", 1}, {"cycles", 2}}}}
        << QStringList{"moves: this window counts 6, the engine 7", "rapid moves: this window counts 3, the engine 4",
                       "cutting moves: this window counts 3, the engine 2", "arcs: this window counts 0, the engine 1",
                       "drilling cycles: this window counts 1, the engine 2"};
    QTest::newRow("tool changes") << text << QJsonObject{{"time.toolChanges", 0}}
                                  << QStringList{"tool changes: this window reads 1, the engine 0"};
    // The file changed by one byte after the run, where no figure shows it.
    QByteArray changed = text;
    // Only the copy is changed. The text inside a G-code comment moves nothing, so every length,
    // time and count still agrees and the digest alone tells the files apart.
    changed.replace("(plate)", "(plato)");
    QTest::newRow("one byte changed")
        << changed << QJsonObject()
        << QStringList{QStringLiteral("the G-code on disk is not the file the record hashed: sha256 %1, the record %2")
                           .arg(QString::fromLatin1(ProgramTestSha(changed).left(12)),
                                QString::fromLatin1(ProgramTestSha(text).left(12)))};
    // A recorded digest shorter than 12 characters is shown as it stands, in its own case.
    QTest::newRow("a short digest whole")
        << text << QJsonObject{{"gcode.sha256", "B2"}}
        << QStringList{QStringLiteral("the G-code on disk is not the file the record hashed: sha256 %1, the record B2")
                           .arg(QString::fromLatin1(ProgramTestSha(text).left(12)))};
    // With only a total given, the other counts of the record read as 0. The program has no arcs,
    // so arcs agree at 0 and have no sentence here, while rapids, cuts and cycles do.
    QTest::newRow("every one, in order")
        << changed
        << QJsonObject{{"lengths.cutMm", 1}, {"lengths.rapidMm", 2},     {"lengths.arcMm", 3},
                       {"time.cutSeconds", 4}, {"time.toolChanges", 5}, {"moves", QJsonObject{{"total", 0}}}}
        << QStringList{"cut length: this window reads 120.0 mm, the engine 1.000 mm",
                       "rapid length: this window reads 26.00 mm, the engine 2.000 mm",
                       "arc length: this window reads 0 mm, the engine 3.000 mm",
                       "cutting time: this window reads 12.00 s, the engine 4.000 s",
                       "moves: this window counts 6, the engine 0",
                       "rapid moves: this window counts 3, the engine 0",
                       "cutting moves: this window counts 3, the engine 0",
                       "drilling cycles: this window counts 1, the engine 0",
                       "tool changes: this window reads 1, the engine 5",
                       QStringLiteral("the G-code on disk is not the file the record hashed: sha256 %1, the record %2")
                           .arg(QString::fromLatin1(ProgramTestSha(changed).left(12)),
                                QString::fromLatin1(ProgramTestSha(text).left(12)))};
    // An inch program is compared in millimetres: 10 in at 20 in/min is 254 mm in 30 s.
    const QByteArray inch = "G20\nG0 X1\nG1 X11 F20\n";
    // The program has no tool change and its own digest, so both are set in the record; otherwise
    // they would be listed as disagreements. The rapid of 1 in is 25.4 mm.
    QTest::newRow("inch program in millimetres")
        << inch
        << QJsonObject{{"lengths.cutMm", 254},          {"lengths.rapidMm", 25.4}, {"time.cutSeconds", 30},
                       {"time.toolChanges", 0},
                       {"gcode.sha256", QString::fromLatin1(ProgramTestSha(inch))}}
        << QStringList();
  }

  void ListsDisagreements() {
    QFETCH(QByteArray, text);
    QFETCH(QJsonObject, changes);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    const QString record = dir.filePath("part.cadcam.json");
    ProgramTestWrite(record, QJsonDocument(ProgramTestWith(ProgramTestRecord(), changes)).toJson());
    ProgramTestWrite(dir.filePath("part.nc"), text);
    Cam::Program program;
    // A failed load prints its own reason, which says more than the empty list that would
    // otherwise be compared.
    QVERIFY2(Cam::LoadProgram(record, program), qPrintable(program.reason));
    QCOMPARE(Cam::ParseDisagreements(program), said);
  }

  // Under inches a disagreement reads in inches, at the four figures every length has.
  void DisagreementsReadInThePersonsUnits() {
    Figures::Now().system = Figures::System::Inches;
    const KeskTest::UnitsBack units;
    QTemporaryDir dir;
    const QString record = dir.filePath("part.cadcam.json");
    // The record stays in millimetres whatever the display: 120 / 25.4 reads 4.724 in and
    // 41.707963 / 25.4 reads 1.642 in.
    ProgramTestWrite(record,
                     QJsonDocument(ProgramTestWith(ProgramTestRecord(), QJsonObject{{"lengths.cutMm", 41.707963}}))
                         .toJson());
    ProgramTestWrite(dir.filePath("part.nc"), kProgramText);
    Cam::Program program;
    QVERIFY2(Cam::LoadProgram(record, program), qPrintable(program.reason));
    QCOMPARE(Cam::ParseDisagreements(program),
             QStringList{"cut length: this window reads 4.724 in, the engine 1.642 in"});
  }
};

KESK_TEST(CamProgramTest)
#include "CamProgramTest.moc"

#include "RunAnswersTestKit.h"
#include "UnitsBack.h"

#include "assist/SlmState.h"
#include "project/History.h"
#include "sheets/SectionView.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/documents/ProjectFamily.h"

#include "common/Figures.h"

#include <QDataStream>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace RunAnswersKit;

namespace {

// A binary STL of one tetrahedron, which the viewport draws.
void WriteTetrahedronStl(const QString& path) {
  // The 80 zero bytes are the STL header. The stream opens in append mode, so everything after
  // lands behind them.
  QByteArray bytes(80, '\0');
  QDataStream out(&bytes, QIODevice::Append);
  // Binary STL is little-endian, while QDataStream writes big-endian unless told otherwise.
  out.setByteOrder(QDataStream::LittleEndian);
  // Without this a float would go out as eight bytes, and each triangle would be longer than the
  // format's 50.
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  // Three edges of 10 mm meeting at a right-angled corner give 10 x 10 x 10 / 6 = 166.67 mm³, the
  // volume BuildReply states.
  const float p[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
  // Each face lists its corners counter-clockwise seen from outside, as STL expects; the first, 0,
  // 2, 1, faces down along z.
  const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  // The triangle count closes the fixed part of the file: 80 + 4 + 4 x 50 makes 284 bytes in all.
  out << quint32(4);
  for (const auto& f : faces) {
    // The normal is left at zero, so only the corner order says which way a face looks.
    for (int i = 0; i < 3; ++i) out << 0.0f;
    for (int v : f)
      for (int i = 0; i < 3; ++i) out << p[v][i];
    out << quint16(0);
  }
  WriteFileForRun(path, bytes);
}

// A reply from an engine that did start. The text in out is the same JSON in compact form, so a
// test that expects the raw reply to be quoted can compare it letter for letter.
EngineReply ReplyOf(int exitCode, const QJsonObject& json, const QString& err = QString()) {
  EngineReply reply;
  reply.ran = true;
  reply.exitCode = exitCode;
  reply.json = QJsonDocument(json);
  reply.out = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
  reply.err = err;
  return reply;
}

// The mesh and STEP paths are bare file names, which are found in the folder of the spec the reply
// is handed over with.
QJsonObject BuildReply(const QString& name, const QString& stl, const QString& step) {
  return QJsonObject{{"name", name},
                     {"measured", QJsonObject{{"solids", 1}, {"volumeMm3", 166.67}}},
                     {"stl", QJsonObject{{"path", stl}}},
                     {"step", QJsonObject{{"path", step}}},
                     {"engine", "kesk build 1"}};
}

}  // namespace

// Every test makes its own window and, where files matter, its own temporary folder, so the order
// of the tests does not count.
class RunAnswersTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseStandIn(); }
  void cleanup() {
    // Environment variables last as long as the process; a skip left set would make later simulate
    // runs refuse too.
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_SIMULATE_SKIP"}) qunsetenv(name);
  }

  void PartBuildAnswers_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("said");      // a text ending in "*" is a beginning
    QTest::addColumn<QString>("open");      // the file noted as open, in the spec's folder
    QTest::addColumn<QString>("item");      // "name kind solid record" of the item, empty for none
    QTest::newRow("answered") << 0 << BuildReply("b", "b.stl", "b.step") << "kesk build 1"
                              << "b.step" << "b part b.step b.cadbuild.json";
    // A failing exit does not undo a build whose reply carries measured: the answer is taken
    // exactly as in the row above.
    QTest::newRow("exit 1 with measured") << 1 << BuildReply("b", "b.stl", "b.step") << "kesk build 1"
                                          << "b.step" << "b part b.step b.cadbuild.json";
    // Without measured there is no build, so the reply's own text is said and neither an open file
    // nor an item follows.
    QTest::newRow("no measured") << 1 << QJsonObject{{"name", "b"}} << R"({"name":"b"})" << QString()
                                 << QString();
    // The STEP file does exist in this row, yet with the mesh unreadable it is not opened and no
    // item is made.
    QTest::newRow("mesh missing") << 0 << BuildReply("b", "gone.stl", "b.step")
                                  << "Built. Mesh could not be read: *" << QString() << QString();
    // The build still counts and its item keeps the record, but with no solid, which the test
    // writes as a dash.
    QTest::newRow("empty STEP path") << 0 << BuildReply("b", "b.stl", "") << "kesk build 1" << QString()
                                     << "b part - b.cadbuild.json";
    QTest::newRow("STEP path with no file") << 0 << BuildReply("b", "b.stl", "none.step") << "kesk build 1"
                                            << QString() << "b part - b.cadbuild.json";
    // The name would lead out of the spec's folder, so no item is made under it; the STEP file has
    // a sound path of its own and is still opened.
    QTest::newRow("name climbs out") << 0 << BuildReply("../b", "b.stl", "b.step") << "kesk build 1"
                                     << "b.step" << QString();
  }
  void PartBuildAnswers() {
    QFETCH(int, exitCode);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, said);
    QFETCH(QString, open);
    QFETCH(QString, item);
    QTemporaryDir root;
    // The same four files are on disk for every row, so what differs between rows comes from the
    // reply alone.
    WriteTetrahedronStl(root.filePath("b.stl"));
    WriteFileForRun(root.filePath("b.step"), "ISO-10303-21;\n");
    WriteFileForRun(root.filePath("b.cadbuild.json"), "{}");
    WriteFileForRun(root.filePath("b.json"), R"({"name": "b"})");
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.TookPartBuild(ReplyOf(exitCode, reply), QFileInfo(root.filePath("b.json")), 0);
    if (said.endsWith('*'))
      QVERIFY2(w.lastMessage.startsWith(said.chopped(1)), qPrintable(w.lastMessage));
    else
      QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.runs().buildsAnswered, 1);
    // One signal for each answer, whether it was a build or a failure; waiting code counts on it.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(w.openPath, open.isEmpty() ? QString() : root.filePath(open));
    QStringList items;
    // Each item is flattened to one line with bare file names, so the temporary folder's path
    // stays out of the expected text.
    for (const ProjectItem& made : w.project().workingSet.items)
      items << QStringLiteral("%1 %2 %3 %4")
                   .arg(made.name, made.kind, made.solid.isEmpty() ? "-" : QFileInfo(made.solid).fileName(),
                        QFileInfo(made.record).fileName());
    QCOMPARE(items, item.isEmpty() ? QStringList() : QStringList{item});
  }

  void StandardPartAnswers() {
    QTemporaryDir root;
    WriteTetrahedronStl(root.filePath("m.stl"));
    MainWindow w;
    w.nobodyHere = true;
    // The build sits one level down here, beside the mismatches, unlike a part build's flat reply.
    // One mismatch is a number and not a text.
    const QJsonObject answered{{"build", QJsonObject{{"stl", QJsonObject{{"path", "m.stl"}}}, {"engine", "kesk 2"}}},
                               {"mismatches", QJsonArray{"the head is missing", 3}}};
    // A printed build on a failing exit is no answer.
    w.TookStandardPart(ReplyOf(1, answered, "no such size"), "M6x20", "m", root.path(), 0);
    // The engine's error text wins over the build printed beside it.
    QCOMPARE(w.lastMessage, QStringLiteral("no such size"));
    // A refusal is counted as an answered build too, which is why the next good answer makes 2.
    QCOMPARE(w.runs().buildsAnswered, 1);
    QVERIFY(w.project().workingSet.items.isEmpty());
    // No STEP and no record path: nothing solid is open and no sheet opens.
    w.TookStandardPart(ReplyOf(0, answered), "M6x20", "m", root.path(), 0);
    QCOMPARE(w.lastMessage, QStringLiteral("kesk 2"));
    QCOMPARE(w.runs().buildsAnswered, 2);
    QCOMPARE(w.openPath, QString());
    QCOMPARE(w.project().workingSet.items.size(), 1);
    // The item is made although the reply names no record, and its record stays empty.
    QCOMPARE(w.project().workingSet.items.at(0).record, QString());
    QVERIFY(!w.pages().PartBuildSheetShowing());
    // The panels show the build object; the mismatches beside it open the record's sheet.
    QCOMPARE(RowLabelled(w.details, "Mesh")->text(1), QStringLiteral("m.stl"));
    // The mismatches lie outside the build object, so no row in Properties may show them.
    QVERIFY(!RowLabelled(w.details, "mismatch"));
    // With its record on disk, the mismatches bring the record's sheet forward.
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/records/m6.partbuild.json"), root.filePath("m.partbuild.json")));
    // The same answer with only a record path added, so the sheet coming forward can be put down
    // to the record.
    QJsonObject withRecord = answered;
    withRecord.insert("record", QJsonObject{{"path", "m.partbuild.json"}});
    w.TookStandardPart(ReplyOf(0, withRecord), "M6x20", "m", root.path(), 0);
    QCOMPARE(w.runs().buildsAnswered, 3);
    QVERIFY(w.pages().PartBuildSheetShowing());
    // The first item had an empty record after the previous answer and now carries the one just
    // named.
    QCOMPARE(QFileInfo(w.project().workingSet.items.at(0).record).fileName(), QStringLiteral("m.partbuild.json"));
  }

  void AssemblyRowsInOrder() {
    QTemporaryDir root;
    // One header line is enough here: the file has to exist for its path to be noted as open.
    WriteFileForRun(root.filePath("top.step"), "ISO-10303-21;\n");
    const QJsonObject record{
        {"name", "top"},
        {"parts", QJsonArray{QJsonObject{{"name", "a"}}, QJsonObject{{"name", "b"}}}},
        {"joints", QJsonArray{QJsonObject{{"id", "j1"}}}},
        {"measured", QJsonObject{{"solids", 2}, {"volumeMm3", 1500}, {"areaMm2", 900.5}}},
        {"interferenceTolMm3", 0.001},
        {"interference", QJsonArray{QJsonObject{{"a", "a"}, {"b", "b"}, {"overlapMm3", 2.5}},
                                    QJsonObject{{"a", "b"}, {"b", "c"}, {"overlapMm3", 0.25}}}},
        {"engine", "kesk assemble 1"},
        {"specSha256", QString(64, 'f')},
        {"step", QJsonObject{{"path", "top.step"}}}};
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QVERIFY(w.slm);
    // Began gives the index of the new act in the log. The same number goes to TookAssembly, which
    // closes that act and no other.
    const int act = w.slm->Began({"cad", "assemble", "top.json"}, "File > Assemble...  (Ctrl+Shift+B)", "you");
    w.TookAssembly(ReplyOf(0, record), QFileInfo(root.filePath("top.json")), act, true, 0);
    QCOMPARE(loaded.size(), 1);
    // The assistant's log closes the act with what the record says.
    const SlmAct& logged = w.slm->Acts().at(act);
    QVERIFY(logged.ended && logged.ok);
    QCOMPARE(logged.said, QStringLiteral("2 parts, 1 joints, 1500.00 mm³"));
    QCOMPARE(logged.note, QStringLiteral("the record cad assemble wrote, signed kesk assemble 1"));
    // Neither rig nor rigLeftOut: the rig is refused after the assembly was shown.
    QCOMPARE(w.lastMessage, QStringLiteral("No rig in the results."));
    // The Technical row is waited for before the rows are read, so a half-filled panel is not
    // compared.
    QTRY_VERIFY(RowLabelled(w.details, "Technical"));
    // The refusal is said, and the panel holds the assembly's rows alone.
    const QStringList rows = RowsOf(w.details);
    // The first eleven rows are compared in order: the counts and measures, then the allowance,
    // then one row for each interfering pair, and the rig last.
    QCOMPARE(rows.mid(0, 11),
             (QStringList{"name\ttop", "parts\t2", "joints\t1", "solids\t2", "volume\t1500.00 mm³",
                          "area\t900.50 mm²", "overlap allowed\t0.001 mm³", "overlap\ta and b share 2.5 mm³",
                          "overlap\tb and c share 0.25 mm³", "rig\tnot written, 0 left out",
                          "rig\tthe record carries no rigLeftOut, so this engine did not read --rig"}));
    // Row 7, counted from zero, is the first overlap, after name, parts, joints, solids, volume,
    // area and the allowance. It is drawn grey although 2.5 mm³ is over the allowed 0.001.
    QCOMPARE(w.details->topLevelItem(7)->foreground(1).color(), QColor(138, 143, 152));
    // The digest of 64 letters is cut to its first 16. The two leading spaces mark a row that sits
    // under another.
    QVERIFY(rows.contains("  Spec digest\tffffffffffffffff"));
    QVERIFY(rows.contains("  STEP file\ttop.step"));
    QCOMPARE(w.openPath, root.filePath("top.step"));
    QCOMPARE(w.project().workingSet.items.size(), 1);
    QCOMPARE(w.project().workingSet.items.at(0).kind, QStringLiteral("assembly"));
  }

  // Converted into inches, an assembly's and a section's figures read to the four
  // significant figures of every other converted figure, never the millimetre places
  // shifted along (0.0915354 in³, 0.4960010 in²).
  void AssemblyAndSectionFiguresInInches() {
    const Figures::System was = Figures::Now().system;
    Figures::Now().system = Figures::System::Inches;
    // A failing QCOMPARE returns from the test at once; the guard still runs then, so later tests
    // do not read inches.
    const auto putBack = qScopeGuard([was] { Figures::Now().system = was; });
    QTemporaryDir root;
    WriteFileForRun(root.filePath("top.step"), "ISO-10303-21;\n");
    const QJsonObject assembly{
        {"name", "top"},
        {"parts", QJsonArray{QJsonObject{{"name", "a"}}, QJsonObject{{"name", "b"}}}},
        {"joints", QJsonArray{QJsonObject{{"id", "j1"}}}},
        {"measured", QJsonObject{{"solids", 2}, {"volumeMm3", 1500}, {"areaMm2", 900.5}}},
        {"interferenceTolMm3", 0.001},
        {"interference", QJsonArray{QJsonObject{{"a", "a"}, {"b", "b"}, {"overlapMm3", 2.5}}}},
        {"engine", "kesk assemble 1"},
        {"step", QJsonObject{{"path", "top.step"}}}};
    MainWindow w;
    w.nobodyHere = true;
    const int act = w.slm->Began({"cad", "assemble", "top.json"}, "File > Assemble...", "you");
    w.TookAssembly(ReplyOf(0, assembly), QFileInfo(root.filePath("top.json")), act, true, 0);
    // 1500 mm³ divided by 16387.064 is 0.091536, said as 0.09154.
    QCOMPARE(w.slm->Acts().at(act).said, QStringLiteral("2 parts, 1 joints, 0.09154 in³"));
    // Four rows are skipped, name, parts, joints and solids, since they hold no converted figure.
    // The allowance shows that significant figures are kept however small the number: 0.001 mm³ is
    // 0.00000006102 in³ and not zero.
    QCOMPARE(RowsOf(w.details).mid(4, 4),
             (QStringList{"volume\t0.09154 in³", "area\t1.396 in²", "overlap allowed\t0.00000006102 in³",
                          "overlap\ta and b share 0.0001526 in³"}));

    // Chosen so that trailing zeros matter: 320 mm² is 0.49600 in² and 8 mm is 0.31496 in, which
    // must read 0.4960 and 0.3150 with the last zero kept.
    const QJsonObject section{
        {"name", "cut"},
        {"plane", QJsonObject{{"atMm", QJsonArray{0, 0, 5}}, {"normal", QJsonArray{0, 0, 1}}}},
        {"areaMm2", 320},
        {"perimeterMm", 80.5},
        {"extentsMm", QJsonArray{50, 39.65}},
        {"reachMm", QJsonArray{0, 8}},
        {"loops", QJsonArray{}},
        {"engine", "kesk section 1"}};
    // Exit code 3 with a section's figures in the reply is taken as an answer, not as a refusal.
    w.TookSection(ReplyOf(3, section), QFileInfo(root.filePath("top.step")));
    // Only the part after "cut through" is compared. The position is converted, 5 mm to 0.1969 in,
    // while the normal is a direction and keeps its numbers.
    QCOMPARE(w.sectionView->Title().section(QStringLiteral(" cut through "), 1),
             QStringLiteral("0, 0, 0.1969 in, normal 0.00, 0.00, 1.00"));
    QCOMPARE(
        w.sectionView->Caption(),
        QStringLiteral(
            "area 0.4960 in²   |   perimeter 3.169 in   |   0 loops   |   1.969 by 1.561 in across   |   "
            "the solid reaches 0 to 0.3150 in along the normal"));
    // Picks out the rows that carry lengths or areas. The tab in each prefix ties it to the whole
    // label, so a longer label with the same beginning is not caught.
    const QStringList rows = RowsOf(w.details);
    QStringList figures;
    for (const QString& row : rows)
      if (row.startsWith("plane at\t") || row.startsWith("area\t") || row.startsWith("perimeter\t") ||
          row.startsWith("extents in the plane\t") || row.startsWith("solid reaches\t"))
        figures << row;
    QCOMPARE(figures, (QStringList{"plane at\t0, 0, 0.1969 in",
                                   "solid reaches\t0 to 0.3150 in along the same normal", "area\t0.4960 in²",
                                   "perimeter\t3.169 in", "extents in the plane\t1.969 by 1.561 in"}));
  }

  // Here nobodyHere is left unset, so the refusal does open a box. AnswerNextBox has to be armed
  // first, because the box holds TookAssembly until it is answered.
  void AnAssemblyRefusalWaitsInABox() {
    MainWindow w;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QString text;
    AnswerNextBox("OK", &text);
    const int act = w.slm->Began({"cad", "assemble", "two.json"}, "File > Assemble...  (Ctrl+Shift+B)", "you");
    w.TookAssembly(ReplyOf(1, QJsonObject(), "two.json places no parts"), QFileInfo("/p/two.json"), act, false, 0);
    QCOMPARE(text, QStringLiteral("two.json places no parts"));
    const SlmAct& logged = w.slm->Acts().at(act);
    // The act is closed as failed and not left open, and its note says that the words are the
    // engine's own.
    QVERIFY(logged.ended && !logged.ok);
    QCOMPARE(logged.note, QStringLiteral("the engine refused and this is its own sentence"));
    // An index the log does not hold closes nothing and says nothing.
    QSignalSpy changed(w.slm, &SlmState::Changed);
    // Only one act was begun, so act + 1 is past the end and -1 is before the start; neither may
    // raise Changed.
    w.slm->Finished(act + 1, true, "late", "late");
    w.slm->Finished(-1, true, "late", "late");
    QCOMPARE(changed.size(), 0);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(w.lastMessage, QStringLiteral("two.json places no parts"));
    QVERIFY(w.voice().lastWarning);
  }

  // A rig's run reads in plain words, its lengths and forces in the unit system chosen,
  // and the info line says what the run came to.
  void RigRowsAndColours_data() {
    // The unit system passes through the table as an int and is cast back to the enum in the test.
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("figures");  // gravity, slope, dropped, travelled, tilt, contact
    // The reply gives metres: 0.25 m reads 250 mm and 1.5 m reads 1500 mm. The tilt of 80.125
    // degrees is rounded to 80.13.
    QTest::newRow("millimetres") << int(Figures::System::Millimetres)
                                 << QStringList{"9.81 m/s\u00B2", "5.0 deg", "250 mm", "1500 mm", "80.13 deg",
                                                "42.00 N"};
    // The same run converted: 9.81 / 0.0254 is 386.22, 250 / 25.4 is 9.843, and 42 N is 9.44 lbf.
    // Angles do not change with the unit system.
    QTest::newRow("inches") << int(Figures::System::Inches)
                            << QStringList{"386.22 in/s\u00B2", "5.0 deg", "9.843 in", "59.06 in", "80.13 deg",
                                           "9.44 lbf"};
  }
  void RigRowsAndColours() {
    QFETCH(int, system);
    QFETCH(QStringList, figures);
    const Figures::System was = Figures::Now().system;
    Figures::Now().system = Figures::System(system);
    const auto putBack = qScopeGuard([was] { Figures::Now().system = was; });
    // A run that went badly in each way a row can show: it fell over, did not repeat, and left a
    // drive unsettled.
    const QJsonObject run{{"engine", "physics 3"},     {"seed", 7},          {"timestepMs", 0.5},
                          {"steps", 2400},             {"simSeconds", 0.12}, {"gravityMs2", 9.81},
                          {"slopeDeg", 5},             {"dropM", 0.25},      {"travelledM", 1.5},
                          {"finalTiltDeg", 80.125},    {"peakContactN", 42}, {"fellOver", true},
                          {"reproducible", false},     {"modelDigest", "m1"}, {"stateDigest", "s1"},
                          {"touched", QJsonArray{"floor"}},
                          {"drives", QJsonArray{QJsonObject{{"joint", "hinge"}, {"settled", false},
                                                            {"commanded", 90}, {"reached", 45.5}}}}};
    MainWindow w;
    w.nobodyHere = true;
    w.TookRigRun(ReplyOf(0, QJsonObject{{"run", run}}), QFileInfo("/p/drop.json"), 0);
    QTRY_VERIFY(RowLabelled(w.details, "Technical"));
    // The whole list is compared, so an extra row, a missing one or a changed order fails. The
    // touched floor and the drive must not appear here, as they belong to the outliner.
    QCOMPARE(RowsOf(w.details),
             (QStringList{"Seed\t7", "Time step\t0.5 ms", "Steps\t2400", "Time simulated\t0.120 s",
                          "Gravity\t" + figures[0], "Ground slope\t" + figures[1], "Height dropped\t" + figures[2],
                          "Distance travelled\t" + figures[3], "Final tilt\t" + figures[4],
                          "Peak contact force\t" + figures[5], "Fell over\tyes",
                          "Reproducible\tNO: the same seed gave a different run", "Model digest\tm1",
                          "State digest\ts1", "Technical\t", "  Engine\tphysics 3"}));
    // A fall and a run that does not repeat are both drawn in the same red.
    QCOMPARE(RowLabelled(w.details, "Fell over")->foreground(1).color(), QColor(239, 53, 53));
    QCOMPARE(RowLabelled(w.details, "Reproducible")->foreground(1).color(), QColor(239, 53, 53));
    // The drive was told 90 and reached 45.5 without settling, which is what makes the line end in
    // "still moving".
    QCOMPARE(RowsOf(w.outliner),
             (QStringList{"floor\ttouched", "hinge\tcommanded 90.00, reached 45.50, still moving"}));
    QCOMPARE(w.project().workingSet.items.at(0).kind, QStringLiteral("rig"));
    // The name comes from the file, drop.json, since the reply gives none.
    QCOMPARE(w.lastMessage, QStringLiteral("drop ran on physics 3: 2400 steps, 0.120 s simulated; it fell over."));
  }

  // Units chosen after the run: the rows shown say its figures again in the new units, and
  // a Properties that has since turned to something else is left as it is.
  void RigFiguresFollowALaterChangeOfUnits() {
    const QJsonObject run{{"engine", "physics 3"}, {"seed", 1},      {"timestepMs", 1},  {"steps", 1000},
                          {"simSeconds", 1},       {"gravityMs2", 9.81}, {"slopeDeg", 0}, {"dropM", 0.1},
                          {"travelledM", 0},       {"finalTiltDeg", 0},  {"peakContactN", 12.5},
                          {"fellOver", false},     {"reproducible", true}};
    MainWindow w;
    w.nobodyHere = true;
    w.TookRigRun(ReplyOf(0, QJsonObject{{"run", run}}), QFileInfo("/p/rig.json"), 0);
    // Looks the row up anew on each call, because rows may be replaced when the units change and a
    // kept pointer would then dangle. A missing row gives an empty text, so the waiting
    // comparisons can go on polling.
    auto said = [&w](const char* label) {
      const QTreeWidgetItem* row = RowLabelled(w.details, QString::fromUtf8(label));
      return row ? row->text(1) : QString();
    };
    QTRY_VERIFY(RowLabelled(w.details, "Technical"));
    QCOMPARE(said("Height dropped"), QStringLiteral("100 mm"));
    {
      // Inches hold only inside this block; after it ends the height is expected in millimetres
      // again.
      KeskTest::UnitsBack inches(QStringLiteral("in"));
      QTRY_COMPARE_WITH_TIMEOUT(said("Height dropped"), QStringLiteral("3.937 in"), 60000);
      // Zero is said plainly, without padding it to four figures.
      QCOMPARE(said("Distance travelled"), QStringLiteral("0 in"));
      QCOMPARE(said("Peak contact force"), QStringLiteral("2.81 lbf"));
      QCOMPARE(said("Gravity"), QStringLiteral("386.22 in/s\u00B2"));
      QTRY_VERIFY(RowLabelled(w.details, "Technical"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(said("Height dropped"), QStringLiteral("100 mm"), 60000);
    // Another answer took the Properties: a change of units brings no rig row back over it.
    w.details->clear();
    // The tree owns the new row, which stands for another answer's content.
    new QTreeWidgetItem(w.details, QStringList{"name", "bracket"});
    KeskTest::UnitsBack inches(QStringLiteral("in"));
    QVERIFY(!RowLabelled(w.details, "Height dropped"));
  }

  void RigRefusalsOfferARunHereOnlyForARemoteHost_data() {
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QStringList>("buttons");
    const QStringList offer{"Close", "Run Locally"};
    const QStringList plain{"OK"};
    QTest::newRow("ssh") << "ssh://rig.example did not answer" << offer;
    // The ssh marker is matched in lower case only, while the host markers in the next two rows
    // match in any case.
    QTest::newRow("SSH in capitals") << "SSH://rig.example did not answer" << plain;
    QTest::newRow("compute host in capitals") << "The COMPUTE HOST is down" << offer;
    QTest::newRow("render host") << "render Host refused" << offer;
    QTest::newRow("remote version") << "the remote version cannot be checked" << offer;
    // Differs from the row above by one capital, which is enough to lose the offer.
    QTest::newRow("Remote version in capitals") << "Remote version cannot be checked" << plain;
    QTest::newRow("no marker") << "the rig has no bodies" << plain;
  }
  void RigRefusalsOfferARunHereOnlyForARemoteHost() {
    QFETCH(QString, skipped);
    QFETCH(QStringList, buttons);
    MainWindow w;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QString text;
    QStringList seen;
    // The first button is Close or OK, so pressing it never starts a second run.
    AnswerNextBox(buttons.first(), &text, &seen);
    w.TookRigRun(ReplyOf(1, QJsonObject{{"skipped", skipped}}), QFileInfo("/p/drop.json"), 0);
    QCOMPARE(text, skipped);
    // The order of buttons in a box can differ by platform; the expected lists are alphabetical,
    // so sorting makes the two comparable.
    seen.sort();
    QCOMPARE(seen, buttons);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(w.lastMessage, skipped);
  }

  void RunLocallyRunsTheSameSpecHere() {
    QTemporaryDir root;
    WriteFileForRun(root.filePath("drop.json"), R"({"bodies": []})");
    qputenv("KESK_STANDIN_SIMULATE_SKIP", "1");
    MainWindow w;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    AnswerNextBox("Run Locally", nullptr);
    w.runs().RunRig(root.filePath("drop.json"), false);
    // Two signals are due, one for the refusal and one for the local run's answer; reading the log
    // after the first would be too early.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, 60000);
    // Both runs name the same spec, and the second differs only by --host local.
    QCOMPARE(RunsOf("simulate"), (QList<QStringList>{{"simulate", "drop.json", "--json"},
                                                     {"simulate", "drop.json", "--host", "local", "--json"}}));
    // The figures that follow the engine's name are left out of the comparison.
    QVERIFY2(w.lastMessage.startsWith(QStringLiteral("drop ran on Kesk stand-in engine: ")), qPrintable(w.lastMessage));
  }

  // A rig's file naming parts no run can hold: the answer is said, and beside it each part
  // the run went without, never a run of the whole rig over them.
  void RigPartsNotHeldAreSaid_data() {
    QTest::addColumn<QString>("parts");
    QTest::addColumn<QString>("said");
    // A part may be named by a spec to build or by a STEP file, and both kinds are found here.
    QTest::newRow("every part found") << R"([{"name": "base", "spec": "base.cadspec.json"},
                                             {"name": "bolt", "step": "bolt.step"}])"
                                      << "rig ran on Kesk stand-in engine: 1000 steps, 1.000 s simulated; it stayed up.";
    // Three different reasons in one rig. Both arm entries point at a spec that reads well, so it
    // is the shared name that rules them out, and the name is reported once with its count of 2.
    // The message puts the missing and broken files before the doubled name, whatever the order in
    // the file.
    QTest::newRow("missing, broken, twice") << R"([{"name": "base", "spec": "base.cadspec.json"},
                                                   {"name": "arm", "spec": "base.cadspec.json"},
                                                   {"name": "arm", "spec": "base.cadspec.json"},
                                                   {"name": "missing", "spec": "missing.cadspec.json"},
                                                   {"name": "broken", "spec": "broken.cadspec.json"}])"
                                            << "rig ran, but not as its file names its parts, so its figures are not of "
                                               "these: missing: missing.cadspec.json is not in the rig's folder; broken: "
                                               "broken.cadspec.json does not read as a spec, so it cannot be built; arm: "
                                               "the name stands for 2 parts.";
  }
  void RigPartsNotHeldAreSaid() {
    QFETCH(QString, parts);
    QFETCH(QString, said);
    QTemporaryDir root;
    // Only missing.cadspec.json is left unwritten; broken.cadspec.json exists but holds plain
    // words, which tells "not in the folder" from "does not read".
    WriteFileForRun(root.filePath("base.cadspec.json"), R"({"name": "base"})");
    WriteFileForRun(root.filePath("broken.cadspec.json"), "This is not JSON");
    WriteFileForRun(root.filePath("bolt.step"), "ISO-10303-21;");
    WriteFileForRun(root.filePath("rig.json"), QStringLiteral(R"({"name": "rig", "parts": %1})").arg(parts).toUtf8());
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.runs().RunRig(root.filePath("rig.json"), false);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 60000);
    // The message is polled as well, since the loaded signal alone does not prove that the final
    // words are in place.
    QTRY_COMPARE_WITH_TIMEOUT(w.lastMessage, said, 60000);
  }

  // The reason carries the ssh marker, which would offer a local run to a person. Unattended, it
  // is only said, and the empty simulate log shows that nothing was rerun in its place.
  void UnattendedRigRefusalOpensNoBox() {
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.TookRigRun(ReplyOf(1, QJsonObject{{"skipped", "ssh://x failed"}}), QFileInfo("/p/drop.json"), 0);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(w.lastMessage, QStringLiteral("ssh://x failed"));
    QVERIFY(RunsOf("simulate").isEmpty());
  }

  void SectionAnswerRecordsTheSolidsFile() {
    QTemporaryDir root;
    WriteFileForRun(root.filePath("a.step"), "ISO-10303-21;\n");
    // Names an SVG that is not on disk and gives few measures, yet it still counts as a section.
    const QJsonObject record{{"name", "cut"}, {"perimeterMm", 10}, {"svg", QJsonObject{{"path", "cut.svg"}}},
                             {"engine", "kesk section 1"}};
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.TookSection(ReplyOf(3, record), QFileInfo(root.filePath("a.step")));
    QCOMPARE(loaded.size(), 1);
    // No record file on disk: the item points at the sectioned solid.
    QCOMPARE(w.project().workingSet.items.size(), 1);
    QCOMPARE(QFileInfo(w.project().workingSet.items.at(0).path).fileName(), QStringLiteral("a.step"));
    QCOMPARE(w.project().workingSet.items.at(0).record, QString());
    // The entry before the newest one in the history. It takes the SVG's name from the reply and
    // builds the record's name from "cut".
    QCOMPARE(w.history->acts.at(w.history->acts.size() - 2).detail,
             QStringLiteral("The engine wrote cut.svg and cut.cadsection.json"));
    // Without its marker the reply is a refusal titled after the solid.
    w.TookPattern(ReplyOf(0, QJsonObject{{"name", "row"}}, "no copies"), QFileInfo(root.filePath("a.step")));
    // Exit code 0 does not make it an answer: the reply holds a name but nothing of a pattern, so
    // the error text is said.
    QCOMPARE(w.lastMessage, QStringLiteral("no copies"));
    QCOMPARE(w.sectionView->Title(), QStringLiteral("Pattern of a.step"));
    // The refusal raises the signal a second time but adds no item.
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(w.project().workingSet.items.size(), 1);
  }

  void FormatsQuestionFailuresQuoteTheFirstLine_data() {
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("quoted");
    // The entry stp has no leading dot, so the sentence cannot be read as a list of formats. Only
    // its first line is quoted.
    QTest::newRow("a part without its full stop") << "It opens .step, stp.\nsecond line" << "It opens .step, stp.";
    // A line of 170 letters is cut to 159 and an ellipsis, 160 characters in all.
    const QString longLine = QString(170, QLatin1Char('x'));
    QTest::newRow("a long line") << longLine << QString(159, QLatin1Char('x')) + QChar(0x2026);
  }
  void FormatsQuestionFailuresQuoteTheFirstLine() {
    QFETCH(QString, sentence);
    QFETCH(QString, quoted);
    MainWindow w;
    w.nobodyHere = true;
    // The window asks about the formats on its own; waiting for that to settle keeps its late
    // answer from overwriting the one handed in next.
    QTRY_VERIFY(w.answers().importFormatsSettled);
    w.answers().TookImportFormats(ReplyOf(2, QJsonObject(), sentence));
    // An unreadable answer falls back to the usual list and does not leave it empty, so import
    // stays enabled.
    QCOMPARE(w.answers().importFormats, (QStringList{".step", ".stp", ".iges", ".igs", ".brep", ".brp", ".stl", ".obj", ".ply",
                                           ".3mf", ".off"}));
    QCOMPARE(w.answers().importFormatsSaid, QStringLiteral("Opens the usual formats; which ones this installation "
                                                 "opens could not be read: %1")
                                      .arg(quoted));
    QVERIFY(w.fileMenus().importAction->isEnabled());
  }
};

KESK_TEST(RunAnswersTest)
#include "RunAnswersTest.moc"

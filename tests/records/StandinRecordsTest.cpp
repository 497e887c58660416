/*
 * Runs the engine with real command lines and feeds its JSON answers to the record readers, so
 * that the two agree on member names, figures and refusal sentences. Small input files are written
 * into a temporary folder by Write, Ask runs one command there and waits for the reply, and
 * Imported adds the reading of an import record. The expected figures can be worked out by hand
 * from the inputs. Refusals are checked by exit code 2 and their exact sentence.
 */
#include "KeskTest.h"

#include "common/DocumentRecord.h"
#include "common/ImportRecord.h"
#include "common/MaterialsRecord.h"
#include "engine/Engine.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// Every row name the import sheet draws.
const QSet<QString> kSheetRows{"units", "tolerance", "mesh", "solids", "faulty", "topology", "declared"};

// Writes the low byte first by shifting, so the bytes come out the same whatever the byte order of
// the host. 10.0f has the bits 0x41200000 and is appended as 00 00 20 41.
void PutFloat(QByteArray& bytes, float f) {
  quint32 bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  for (int i = 0; i < 4; ++i) bytes.append(char((bits >> (8 * i)) & 0xff));
}

// A closed box from the origin to (x, y, z), as a binary STL with outward facets.
QByteArray BoxStl(float x, float y, float z) {
  // Corners 0 to 3 go round the bottom and 4 to 7 lie above them in the same order, so corner 6 is
  // (x, y, z).
  const float c[8][3] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                         {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
  // Two triangles a face, wound anticlockwise as seen from outside. The first, 0 2 1, faces down
  // from the bottom; swapping two of its corners would turn it inward.
  const int t[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                        {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  // A binary STL opens with 80 bytes of free text. The blanks after "box maker" do not show up in
  // the writtenBy that is read back.
  QByteArray bytes(80, ' ');
  bytes.replace(0, 9, "box maker");
  // The facet count follows as four bytes, low byte first: 0C 00 00 00 for 12.
  for (quint32 n = 12, i = 0; i < 4; ++i) bytes.append(char((n >> (8 * i)) & 0xff));
  for (const auto& tri : t) {
    // The normal is left at zero, so the facing is told by the corner order alone.
    for (int k = 0; k < 3; ++k) PutFloat(bytes, 0);
    for (const int v : tri)
      for (int k = 0; k < 3; ++k) PutFloat(bytes, c[v][k]);
    // Two attribute bytes end the facet: 12 floats of 4 bytes plus 2 make 50.
    bytes.append(2, '\0');
  }
  return bytes;
}

}  // namespace

class StandinRecordsTest : public QObject {
  Q_OBJECT

 private:
  // Shared by the tests of this class, which therefore use different file names. It is removed
  // with the test object.
  QTemporaryDir dir_;

  // The file is closed when this returns, so the bytes are on disk before the engine is asked. A
  // failed QVERIFY leaves only this function; the calling test runs on.
  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  // Turns the asynchronous run into a blocking call. The commands run inside dir_, which is why
  // the tests can pass bare file names.
  EngineReply Ask(const QList<QString>& args) {
    QList<EngineReply> replies;
    QObject owner;
    Engine::RunJsonAsyncIn(
        &owner, dir_.path(), args, [&replies](const EngineReply& reply) { replies << reply; }, 30000);
    // The macro returns without a value on failure, so it sits in a lambda. If no reply comes
    // within 30 seconds, value(0) below hands back a default reply instead of reading past the
    // list.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 30000); }();
    return replies.value(0);
  }

  ImportRecord Imported(const QString& name) {
    const EngineReply reply = Ask({"cad", "import", name});
    ImportRecord record;
    QString reason;
    // Wrapped for the same reason as in Ask. After a failure here the record is still returned,
    // perhaps unfilled, so later checks in the test may fail as well.
    [&] {
      QCOMPARE(reply.exitCode, 0);
      QVERIFY2(ReadImportRecord(reply.json.object(), record, reason), qPrintable(reason));
    }();
    return record;
  }

 private slots:
  // When this fails, Qt Test skips the test functions, so a missing engine gives one clear
  // message.
  void initTestCase() { QVERIFY2(!Engine::Locate().isEmpty(), "the stand-in is not beside the tests"); }

  void FormatsQuestionNamesWhatItOpens() {
    Write("ask.keskformats", "?");
    const EngineReply reply = Ask({"cad", "import", "ask.keskformats"});
    // The command ran even though it refused: ran and exitCode answer different questions.
    QVERIFY(reply.ran);
    QCOMPARE(reply.exitCode, 2);
    // The refusal sentence names the formats the engine opens. Adding a format on one side only
    // makes this fail.
    QCOMPARE(ParseImportFormats(reply.sentence()), ImportFormatsThisWindowKnows());
  }

  void ImportsABoxMeasured() {
    Write("box.stl", BoxStl(10, 20, 30));
    const ImportRecord r = Imported("box.stl");
    QCOMPARE(r.reader, QStringLiteral("mesh"));
    QCOMPARE(r.path, QFileInfo(dir_.filePath("box.stl")).absoluteFilePath());
    // 80 bytes of header and 4 of count make 84, and with 12 facets of 50 bytes the file holds
    // 684.
    QCOMPARE(r.bytes, 84 + 12 * 50);
    QCOMPARE(r.sha256.size(), 64);
    QCOMPARE(r.facets, 12);
    QVERIFY(r.declaredFacetsTold);
    QCOMPARE(r.declaredFacets, 12);
    // The file repeats corners, 36 in all, so reaching 8 points means that equal ones were merged.
    QCOMPARE(r.points, 8);
    QCOMPARE(r.components, 1);
    QVERIFY(r.meshClosed);
    QCOMPARE(r.meshNonManifold, 0);
    // Here -1 means the check was not made, which the sentence in notTold says in words. A 0 would
    // claim that no crossings were found.
    QCOMPARE(r.meshSelfIntersecting, -1);
    // What the engine leaves unchecked is said in a designer's words, under its own name.
    QCOMPARE(r.notTold, QStringList{"Kesk stand-in engine does not check whether a mesh crosses itself or has "
                                    "triangles facing the wrong way"});
    // 10 x 20 x 30 = 6000, and 2 x (200 + 300 + 600) = 2200.
    QCOMPARE(r.volumeMm3, 6000.0);
    QCOMPARE(r.areaMm2, 2200.0);
    QVERIFY(r.boxTold);
    // The extra brackets keep the comma in the template arguments from splitting the macro's
    // argument.
    QVERIFY((r.sizeMm == std::array<double, 3>{10, 20, 30}));
    QVERIFY((r.atMm == std::array<double, 3>{0, 0, 0}));
    QCOMPARE(r.writtenBy, QStringLiteral("box maker"));
    QVERIFY(r.unshown.isEmpty() && r.unshownInside.isEmpty());
    QStringList named;
    QString reason;
    // Each caution must belong to a row the sheet draws; named collects those rows. STL states no
    // unit, hence "units".
    QVERIFY2(ImportCautionsAreAllRows(r, kSheetRows, named, reason), qPrintable(reason));
    QCOMPARE(named, QStringList{"units"});
  }

  void ImportsAnOpenMeshInPieces() {
    Write("two.stl",
          "solid two\n"
          "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
          "facet normal 0 0 1\nouter loop\nvertex 5 0 0\nvertex 6 0 0\nvertex 5 1 0\nendloop\nendfacet\n"
          "endsolid two\n");
    Write("quad.obj", "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nf 1 2 3 4\n");
    const ImportRecord stl = Imported("two.stl");
    QCOMPARE(stl.facets, 2);
    // The triangles share no corner, so they are two pieces, each with an area of a half.
    QCOMPARE(stl.components, 2);
    QVERIFY(!stl.meshClosed);
    QCOMPARE(stl.areaMm2, 1.0);
    QStringList named;
    QString reason;
    QVERIFY2(ImportCautionsAreAllRows(stl, kSheetRows, named, reason), qPrintable(reason));
    QCOMPARE(named, QStringList({"units", "mesh"}));

    const ImportRecord obj = Imported("quad.obj");
    QCOMPARE(obj.format, QStringLiteral("OBJ"));
    // The four-cornered face is split into two triangles, which together keep the area of 2 x 2.
    QCOMPARE(obj.facets, 2);
    QCOMPARE(obj.areaMm2, 4.0);
    QVERIFY2(ImportCautionsAreAllRows(obj, kSheetRows, named, reason), qPrintable(reason));
  }

  void ImportsAStepFileWithoutAKernel() {
    Write(
        "plate.step",
        "ISO-10303-21;\nHEADER;\nFILE_NAME('plate','2024',('me'),('shop'),'pre','SolidShop 9','');\nENDSEC;\n"
        "DATA;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=CARTESIAN_POINT('',(40.,20.,-5.));\n"
        "#3=MANIFOLD_SOLID_BREP('',#9);\n#4=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\nENDSEC;"
        "\n");
    const ImportRecord r = Imported("plate.step");
    QCOMPARE(r.reader, QStringLiteral("brep"));
    QCOMPARE(r.format, QStringLiteral("STEP"));
    QCOMPARE(r.writtenBy, QStringLiteral("SolidShop 9"));
    QCOMPARE(r.unitsDeclared, QStringLiteral("mm"));
    // Nothing is built without a kernel, so solids is 0 while the one MANIFOLD_SOLID_BREP entity
    // is counted as declared. That gap is what raises the two cautions below.
    QCOMPARE(r.solids, 0);
    QVERIFY(r.declaredSolidsTold);
    QCOMPARE(r.declaredSolids, 1);
    QVERIFY(r.boxTold);
    // The file's two points span 0 to 40, 0 to 20 and -5 to 0, so the size is 40, 20, 5 and the
    // low corner has z = -5.
    QVERIFY((r.sizeMm == std::array<double, 3>{40, 20, 5}));
    QVERIFY((r.atMm == std::array<double, 3>{0, 0, -5}));
    QVERIFY(!r.notTold.isEmpty());
    QStringList named;
    QString reason;
    QVERIFY2(ImportCautionsAreAllRows(r, kSheetRows, named, reason), qPrintable(reason));
    QCOMPARE(named, QStringList({"solids", "declared"}));
  }

  void ImportRefusesWhatIsNotThere() {
    const EngineReply reply = Ask({"cad", "import", "missing.stl"});
    QCOMPARE(reply.exitCode, 2);
    QCOMPARE(reply.sentence(), QStringLiteral("cad import cannot open missing.stl: there is no such file"));

    // Three times this count passes the top of a 64-bit integer.
    Write("huge.off", "OFF\n4611686018427387904 1 0\n0 0 0\n3 0 0 0\n");
    // The declared count is 2^62. Three times that, wrapped to a signed 64-bit integer, is -2^62,
    // which a short file would seem to satisfy.
    const EngineReply huge = Ask({"cad", "import", "huge.off"});
    QCOMPARE(huge.exitCode, 2);
    QCOMPARE(
        huge.sentence(),
        QStringLiteral("cad import cannot read huge.off as OFF: it holds fewer vertices than it declares"));
  }

  void DocumentAnswerReadsAndNamesItsFiles() {
    // A folder of its own, because the command takes "." and the files other tests leave in dir_
    // could change the counts.
    QTemporaryDir folder;
    QFile record(folder.filePath("bracket.cadbuild.json"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write(R"({"volumeMm3": 1200, "areaMm2": 800, "massKg": null, "name": "bracket"})");
    record.close();
    QList<EngineReply> replies;
    QObject owner;
    Engine::RunJsonAsyncIn(
        &owner, folder.path(), {"document", ".", "--format", "both"},
        [&replies](const EngineReply& reply) { replies << reply; }, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 30000);
    QCOMPARE(replies[0].exitCode, 0);
    DocumentWritten written;
    QString reason;
    QVERIFY2(ReadDocumentWritten(replies[0].json.object(), written, reason), qPrintable(reason));
    QCOMPARE(written.records, 1);
    // The null mass counts as a figure but is unavailable, so 3 - 1 = 2 are carried. The name is
    // text and is not counted.
    QCOMPARE(written.figures, 3);
    QCOMPARE(written.unavailable, 1);
    QCOMPARE(written.runs, 1);
    QCOMPARE(DocumentCarriedText(written), QStringLiteral("2 from 1 run"));
    QVERIFY(!written.hasStyle);
    QVERIFY(written.unshown.isEmpty());
    QCOMPARE(written.wrote, QStringList({"document.md", "document.pdf"}));
    for (const QString& wrote : written.wrote)
      QVERIFY(QFileInfo(DocumentWrotePath(folder.path(), wrote)).size() > 0);
    QFile pdf(folder.filePath("document.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF-1.4"));

    // Without this the wait below would see the first reply and pass at once.
    replies.clear();
    Engine::RunJsonAsyncIn(
        &owner, folder.path(), {"document", ".", "--format", "markdown"},
        [&replies](const EngineReply& reply) { replies << reply; }, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 30000);
    QCOMPARE(replies[0].exitCode, 2);
    QCOMPARE(replies[0].sentence(),
             QStringLiteral("document writes md, pdf or both, and was asked for markdown"));
  }

  void MaterialsAnswersRead() {
    const EngineReply list = Ask({"materials", "list"});
    QCOMPARE(list.exitCode, 0);
    QList<MaterialEntry> entries;
    QString reason;
    QVERIFY2(ReadMaterialEntries(list.json, entries, reason), qPrintable(reason));
    // A floor rather than an exact number, so cards can be added. It also keeps entries[0] below
    // within the list.
    QVERIFY(entries.size() >= 5);
    for (const MaterialEntry& entry : entries) {
      QVERIFY(entry.unshown.isEmpty());
      QVERIFY(entry.models.contains("elastic"));
      QCOMPARE(entry.fields.value(0).key, QStringLiteral("Density"));
    }

    const EngineReply show = Ask({"materials", "show", entries[0].name});
    QCOMPARE(show.exitCode, 0);
    MaterialCard card;
    QVERIFY2(ReadMaterialCard(show.json.object(), card, reason), qPrintable(reason));
    QCOMPARE(card.name, entries[0].name);
    QCOMPARE(card.file, entries[0].file);
    QVERIFY(card.unshown.isEmpty());
    // The list entry and the card must hold their figures in the same order, as they are matched
    // by position.
    for (int i = 0; i < MaterialCard::kFigures; ++i) {
      const MaterialFieldValue field = entries[0].fields.value(i);
      QVERIFY(card.stated[size_t(i)]);
      QCOMPARE(card.values[size_t(i)], field.value);
    }

    const EngineReply none = Ask({"materials", "show", "Unobtainium"});
    QCOMPARE(none.exitCode, 2);
    QCOMPARE(
        none.sentence(),
        QStringLiteral(
            "there is no material card called Unobtainium; materials list names the cards on the shelf"));
  }
};

// The moc output has to come after the class it describes.
KESK_TEST(StandinRecordsTest)
#include "StandinRecordsTest.moc"

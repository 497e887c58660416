/*
 * Checks the path from an engine's mesh reply to what a study keeps of it. The reading tests write
 * a small surface file into a temporary folder, build the JSON answer that names it, and compare
 * the resulting sentence or refusal word for word. HowTheRunEnded is then given replies for each
 * of its four endings, and TakeMeshReply one whose surface file does not exist. The last tests
 * cover whether a run may start and how a study is named. Figures::Now() is shared state, so the
 * test that switches it to inches also puts it back.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "records/MeshAnswer.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Leaves out "edgeMm" and "quality", so an answer built here also shows that neither is required.
// The field is a parameter because several rows need a name that points somewhere other than the
// file beside it.
QString MeshAnswerText(const QJsonObject& mesh, const QString& field = QStringLiteral("part.surface.json")) {
  QJsonObject top{{"kind", "devarev"}, {"name", "bracket"}, {"field", field}, {"mesh", mesh}};
  return QString::fromUtf8(QJsonDocument(top).toJson(QJsonDocument::Compact));
}

// QVERIFY leaves by a bare return, which is why this helper returns void. That return ends the
// helper alone, not the test that called it. The file is flushed and closed when it goes out of
// scope, before the caller has the surface read.
void WriteMeshSurface(const QTemporaryDir& folder, const QJsonArray& vertices, const QJsonArray& triangles) {
  QFile file(folder.filePath("part.surface.json"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QJsonDocument(QJsonObject{{"vertices", vertices}, {"triangles", triangles}}).toJson());
}

// What stands in the surface file's place.
enum MeshSurfaceKind { MeshSurfaceFile = 0, MeshSurfaceLinkOut = 1, MeshSurfaceFifo = 2 };

// These counts describe the whole mesh, not the surface file. 3372 nodes stand beside surfaces of
// three or four vertices, and the answer still reads.
const QJsonObject kMeshCounts{{"nodes", 3372}, {"elements", 1729}, {"elementType", "C3D10 quadratic"}};
// Three corners of x, y, z each: (0,0,0), (10,0,0) and (0,10,0). Valid triangle indices are
// therefore 0, 1 and 2.
const QJsonArray kMeshNine{0, 0, 0, 10, 0, 0, 0, 10, 0};

}  // namespace

// The mesh verb's answer read strictly, the endings of a mesh run, and the names and
// stamps the study panels keep with a mesh.
class MeshAnswerTest : public QObject {
  Q_OBJECT

 private slots:
  // Twelve numbers make four vertices, and six indices make two triangles, so both lists must
  // arrive whole. The same answer is read three times: in millimetres, in inches and with larger
  // counts.
  void aWholeAnswerReads() {
    QTemporaryDir folder;
    WriteMeshSurface(folder, {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 10}, {0, 1, 2, 0, 1, 3});
    QJsonObject top{{"kind", "devarev"},
                    {"name", "bracket"},
                    {"field", "part.surface.json"},
                    {"mesh", kMeshCounts},
                    {"edgeMm", QJsonObject{{"min", 1.2}, {"max", 4}}},
                    {"quality", QJsonObject{{"worst", 0.3149}}}};
    MeshAnswer answer;
    QString why;
    QVERIFY(ReadMeshAnswer(QString::fromUtf8(QJsonDocument(top).toJson()), folder.path(), 2, answer, why));
    // Only the first word of "C3D10 quadratic" is shown, and 0.3149 is rounded to 0.31.
    QCOMPARE(answer.said, QString("3372 nodes, 1729 C3D10 elements, edges 1.2 to 4 mm, worst quality 0.31"));
    // The edges in the person's units.
    Figures::Now().system = Figures::System::Inches;
    MeshAnswer inInches;
    const bool readInInches =
        ReadMeshAnswer(QString::fromUtf8(QJsonDocument(top).toJson()), folder.path(), 2, inInches, why);
    // Put back before the checks that follow: a failing QVERIFY returns at once and would leave
    // inches set for every later test in the process.
    Figures::Now() = Figures::Setting();
    QVERIFY(readInInches);
    // 1.2 / 25.4 = 0.04724 is shown as 0.0472 and 4 / 25.4 = 0.15748 as 0.1575, four decimals
    // each. The quality has no unit and stays as it was.
    QCOMPARE(inInches.said, QString("3372 nodes, 1729 C3D10 elements, edges 0.0472 to 0.1575 in, worst quality 0.31"));
    // The short form drops the element type, the edges and the quality. A count of four digits
    // such as 3372 gets no comma.
    QCOMPARE(ShortMeshSaid(answer.said), QString("3372 nodes, 1729 elements"));
    // Counts past four digits are grouped, as every count the window writes.
    top["mesh"] = QJsonObject{{"nodes", 17281}, {"elements", 10218}, {"elementType", "C3D10 quadratic"}};
    MeshAnswer fine;
    QVERIFY(ReadMeshAnswer(QString::fromUtf8(QJsonDocument(top).toJson()), folder.path(), 2, fine, why));
    QCOMPARE(ShortMeshSaid(fine.said), QString("17,281 nodes, 10,218 elements"));
    QCOMPARE(answer.field.vertices.size(), 12);
    // The list is wrapped in parentheses because the macro would otherwise take its commas as
    // argument separators.
    QCOMPARE(answer.field.triangles, (QList<qint32>{0, 1, 2, 0, 1, 3}));
    // The record's file name is expected to carry both the answer's name, "bracket", and its kind,
    // "devarev".
    QCOMPARE(answer.field.sourceRecord, QString("bracket.devarev.json"));
    QCOMPARE(answer.field.meshNodes, 3372);
    QCOMPARE(answer.field.meshElements, 1729);
    QCOMPARE(answer.field.meshOrder, 2);
    QVERIFY(answer.field.read);
  }

  // Each row spoils one thing and leaves the rest whole, so the reason can only come from that one
  // thing. The rows expecting notRecord are written with a good surface file, so it is the answer
  // text that gets refused.
  void answersRefused_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QJsonArray>("vertices");
    QTest::addColumn<QJsonArray>("triangles");
    QTest::addColumn<QString>("why");  // %folder stands for the run folder
    QTest::addColumn<int>("surface");
    const QString notRecord =
        "the mesh verb answered with something that is not a mesh record, so nothing is drawn";
    const QJsonArray one{0, 1, 2};
    const int file = MeshSurfaceFile;
    QTest::newRow("field in a subfolder") << MeshAnswerText(kMeshCounts, "sub/part.surface.json") << kMeshNine
                                          << one << notRecord << file;
    // A count in quotes is refused outright, unlike a number with a fraction, which a later test
    // expects to be read as 0.
    QTest::newRow("nodes as a string") << MeshAnswerText(QJsonObject{{"nodes", "12"}, {"elements", 3}})
                                       << kMeshNine << one << notRecord << file;
    QTest::newRow("another kind") << QString("{\"kind\":\"cadstress\",\"field\":\"a\",\"mesh\":{\"nodes\":1,"
                                             "\"elements\":1}}")
                                  << kMeshNine << one << notRecord << file;
    QTest::newRow("not JSON") << QString("meshed") << kMeshNine << one << notRecord << file;
    // Nine numbers are three vertices, so index 3 is the first one past the end. The sentence
    // names the bad index and then the vertex count.
    QTest::newRow("a vertex past the end") << MeshAnswerText(kMeshCounts) << kMeshNine << QJsonArray{0, 1, 3}
                                           << "part.surface.json names a vertex 3 of 3, so nothing is drawn" << file;
    // 1.5 is no whole index and is reported as -1, so it fails the same range check as a negative
    // index would.
    QTest::newRow("a vertex not whole") << MeshAnswerText(kMeshCounts) << kMeshNine << QJsonArray{0, 1.5, 2}
                                        << "part.surface.json names a vertex -1 of 3, so nothing is drawn" << file;
    // Ten is not a multiple of three, so the last vertex would lack its y and z.
    QTest::newRow("ten vertex numbers") << MeshAnswerText(kMeshCounts)
                                        << QJsonArray{0, 0, 0, 10, 0, 0, 0, 10, 0, 1} << one
                                        << "part.surface.json holds no whole surface, so nothing is drawn" << file;
    QTest::newRow("no triangles") << MeshAnswerText(kMeshCounts) << kMeshNine << QJsonArray{}
                                  << "part.surface.json holds no whole surface, so nothing is drawn" << file;
    // The engine's name for the surface leads only where the run folder is.
    QTest::newRow("the folder above") << MeshAnswerText(kMeshCounts, "..") << kMeshNine << one
                                      << ".. lies outside %folder, where the record's files are meant to be, so it "
                                         "was not read"
                                      << file;
    // The name itself is harmless here and the file behind the link is a whole surface. The
    // refusal therefore has to come from where the link leads, not from the text of the field.
    QTest::newRow("a link leading out")
        << MeshAnswerText(kMeshCounts) << kMeshNine << one
        << "part.surface.json lies outside %folder, where the record's files are meant to be, so it was not read"
        << int(MeshSurfaceLinkOut);
    QTest::newRow("a FIFO") << MeshAnswerText(kMeshCounts) << kMeshNine << one
                            << "part.surface.json could not be opened: it is not a regular file" << int(MeshSurfaceFifo);
  }

  // Sets up whatever the row wants in the surface file's place, then checks both the reason and
  // that the caller's record is left alone.
  void answersRefused() {
    QFETCH(QString, answer);
    QFETCH(QJsonArray, vertices);
    QFETCH(QJsonArray, triangles);
    QFETCH(QString, why);
    QFETCH(int, surface);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    if (surface == MeshSurfaceFile) {
      WriteMeshSurface(folder, vertices, triangles);
    } else if (surface == MeshSurfaceLinkOut) {
      // A whole surface, but beside another folder.
      WriteMeshSurface(elsewhere, kMeshNine, {0, 1, 2});
      QVERIFY(QFile::link(elsewhere.filePath("part.surface.json"), folder.filePath("part.surface.json")));
    } else {
      // Nothing ever writes into it: a reader that opened it for reading would wait for good.
      QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath("part.surface.json")).constData(), 0600), 0);
    }
    // The temporary folder's path is known only at run time, so the data rows carry a placeholder
    // that is filled in here.
    why.replace("%folder", folder.path());
    MeshAnswer read;
    // A mark to show that a refused answer leaves the record as it was; the check at the end looks
    // for it.
    read.said = "kept";
    QString reason;
    QVERIFY(!ReadMeshAnswer(answer, folder.path(), 2, read, reason));
    QCOMPARE(reason, why);
    QCOMPARE(read.said, QString("kept"));
  }

  // The first read happens while the folder is still empty, the second after the surface has been
  // written, so the same folder serves both cases.
  void aMissingSurfaceFileAndOptionalFigures() {
    QTemporaryDir folder;
    MeshAnswer answer;
    QString why;
    QVERIFY(!ReadMeshAnswer(MeshAnswerText(kMeshCounts), folder.path(), 1, answer, why));
    // Only the start is compared, as the words after the colon are not fixed by this test.
    QVERIFY(why.startsWith("part.surface.json could not be opened: "));
    // Without edges or a quality the figures read 0 and the sentence ends with mm; a
    // count with a fraction counts 0.
    WriteMeshSurface(folder, kMeshNine, {0, 1, 2});
    QVERIFY(ReadMeshAnswer(MeshAnswerText(QJsonObject{{"nodes", 12.5}, {"elements", 4}}), folder.path(), 1, answer,
                           why));
    // The two blanks after 4 are expected: the element type is missing, and the blanks on either
    // side of it remain.
    QCOMPARE(answer.said, QString("0 nodes, 4  elements, edges 0 to 0 mm"));
  }

  // The endings expected are 0 for a run stopped from the window, 1 for one that hit the window's
  // time limit, 2 for one that gave no answer, and 3 for one that answered.
  void howARunEnded_data() {
    QTest::addColumn<bool>("ran");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("ranOut");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QString>("why");
    QTest::newRow("stopped, nothing said")
        << true << true << false << QString() << QStringList() << 0
        << "given up on after 2 s, by this window; no result, the engine had said nothing yet";
    // Both flags are set, and being stopped by the person wins over running out of time.
    QTest::newRow("stopped before ran out")
        << true << true << true << QString() << QStringList{"a", "b", "c"} << 0
        << "given up on after 2 s, by this window; no result, the 3 lines it had written are below";
    QTest::newRow("stopped after one line")
        << true << true << false << QString() << QStringList{"a"} << 0
        << "given up on after 2 s, by this window; no result, the 1 line it had written is below";
    QTest::newRow("ran out") << true << false << true << QString() << QStringList() << 1
                             << "stopped by this window's limit after 2 s. The engine was still working, under a "
                                "longer limit of its own";
    QTest::newRow("never ran") << false << false << false << QString() << QStringList() << 2 << "not found";
    // The exit code is 3 in every row, so this shows that output counts as an answer even after a
    // nonzero exit. The sentence is then emptied.
    QTest::newRow("answered whatever the code") << true << false << false << QString("{}") << QStringList() << 3
                                                << QString();
    // Output made only of white space counts as no answer, so the engine's lines are joined into
    // the reason.
    QTest::newRow("lines and no answer")
        << true << false << false << QString(" \n") << QStringList{"no solid", "in part.step"} << 2
        << "no solid in part.step";
    // The two lines become two sentences, and the engine's key meshSizeMm is put into words:
    // "Element size" where it opens the sentence, "an element size of" further on.
    QTest::newRow("what it did, then why it stopped")
        << true << false << false << QString() << QStringList{"Meshing part.step at 3 mm",
                                                              "meshSizeMm 3 mm would mesh part.step into about 2,600,000 "
                                                              "nodes; meshSizeMm 8.1 mm or more fits"}
        << 2
        << "Meshing part.step at 3 mm. Element size 3 mm would mesh part.step into about 2,600,000 nodes; an element "
           "size of 8.1 mm or more fits";
    QTest::newRow("nothing at all") << true << false << false << QString() << QStringList() << 2
                                    << "the engine refused after 2 s, wrote no record and said nothing at all";
  }

  // 2999 ms has to read as 2 s in these sentences: the time is cut to whole seconds, not rounded.
  // "not found" is the reply's own reason and is expected only where the run never started.
  void howARunEnded() {
    QFETCH(bool, ran);
    QFETCH(bool, stopped);
    QFETCH(bool, ranOut);
    QFETCH(QString, out);
    QFETCH(QStringList, lines);
    QFETCH(int, ending);
    QFETCH(QString, why);
    EngineReply reply;
    reply.ran = ran;
    reply.exitCode = 3;
    reply.stopped = stopped;
    reply.ranOut = ranOut;
    reply.out = out;
    reply.reason = "not found";
    QString said = "kept";
    QCOMPARE(HowTheRunEnded(reply, lines, 2999, said), ending);
    QCOMPARE(said, why);
  }

  // The opposite of ReadMeshAnswer's rule: a refused answer leaves that function's record alone,
  // while taking a reply clears the old field and sentence even when the new answer fails. An old
  // mesh can thus not be shown as the result of a new run.
  void aTakenReplyEmptiesWhatWasHeld() {
    QTemporaryDir folder;
    FieldRecord field;
    field.read = true;
    QString said = "old mesh";
    QString why;
    EngineReply reply;
    reply.ran = true;
    reply.out = MeshAnswerText(kMeshCounts);
    // The folder is empty, so the reply itself is good and reading fails at the surface file.
    QVERIFY(!TakeMeshReply(reply, {}, 0, folder.path(), 2, field, said, why));
    QVERIFY(!field.read);
    QVERIFY(said.isEmpty());
    QVERIFY(why.contains("part.surface.json could not be opened"));
  }

  // The subject is judged before the size. Without one, the note is given as the reason if there
  // is a note, and a general sentence if not. The size is 4 in those rows, so it cannot be what is
  // refused.
  void meshMayStart_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("note");
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("why");
    QTest::newRow("a note, no subject") << QString() << "Two parts are selected" << 4.0
                                        << "Two parts are selected; Mesh meshes the selection";
    QTest::newRow("nothing") << QString() << QString() << 4.0
                             << "nothing with a solid behind it is open; Mesh meshes the selection";
    QTest::newRow("no size") << "/p/part.step" << QString() << 0.0
                             << "no element size is typed under Mesh, and gmsh is not run on a guessed one";
    QTest::newRow("may start") << "/p/part.step" << QString() << 4.0 << QString();
  }

  void meshMayStart() {
    QFETCH(QString, subject);
    QFETCH(QString, note);
    QFETCH(double, size);
    QFETCH(QString, why);
    QDoubleSpinBox box;
    box.setRange(0, 100);
    box.setValue(size);
    QString reason;
    // The reason must be empty exactly when the run may start, so one column holds both
    // expectations.
    QCOMPARE(MeshMayStart({}, {}, subject, note, &box, reason), why.isEmpty());
    QCOMPARE(reason, why);
  }

  void studyNames_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("name");
    QTest::newRow("kept") << "bracket_v2-a" << "bracket_v2-a";
    // The two blanks become one dash, the blank and bracket before "copy" another, and the closing
    // bracket at the end leaves none.
    QTest::newRow("runs become one dash") << "my  part (copy)" << "my-part-copy";
    QTest::newRow("leading marks dropped") << "__-(1) tray" << "1-tray";
    QTest::newRow("non-ASCII letters kept") << "ĳzer-plaat" << "ĳzer-plaat";
    // A name in words is spelled as the part's own files are.
    QTest::newRow("words keep their blanks") << "Side bracket" << "Side bracket";
    QTest::newRow("non-ASCII words") << "ĳzer plaat" << "ĳzer plaat";
    // No letter or digit remains, so the fallback passed as the second argument is used.
    QTest::newRow("nothing left") << "(--)" << "study";
    QTest::newRow("cut to 32") << QString(40, 'a') << QString(32, 'a');
  }

  void studyNames() {
    QFETCH(QString, base);
    QFETCH(QString, name);
    QCOMPARE(StudyNameOf(base, "study"), name);
  }
};

// The .moc file included next holds the meta-object code for the class. It has to be included here
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
KESK_TEST(MeshAnswerTest)
#include "MeshAnswerTest.moc"

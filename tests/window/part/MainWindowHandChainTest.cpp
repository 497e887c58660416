/*
 * Drives a real MainWindow through opening, previewing, editing, exporting and restarting a part,
 * and checks what the user is told as well as the JSON requests the engine receives. A test
 * usually writes its input into a temporary folder, starts work through partSession() or
 * handChain(), then waits for ProjectLoaded or polls a condition before it reads partInHand,
 * lastMessage or the request log. The waiting matters because answers arrive through the event
 * loop after the starting call has returned. Environment switches have to be in place before a
 * session starts, and they are process-wide, so HandChainEnv removes them when its scope ends.
 */
#include "KeskTest.h"

#include "engine/EngineSession.h"
#include "project/SpecEditor.h"
#include "viewport/ViewportWidget.h"
#include "window/chrome/CommandRegistry.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/part/NodesFamily.h"
#include "window/MainWindow.h"
#include "window/documents/ExportFamily.h"
#include "window/docks/SpecPageFamily.h"
#include "window/part/PartSessionFamily.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Sets a stand-in switch for the sessions a test opens, and takes it back.
class HandChainEnv {
 public:
  // Only the pointer is kept, so the name has to outlive the object; the callers here pass string
  // literals.
  HandChainEnv(const char* name, const QByteArray& value) : name(name) { qputenv(name, value); }
  // The variable is removed, not put back to an earlier value, so two live objects must not share
  // a name.
  ~HandChainEnv() { qunsetenv(name); }
  // A copy would unset the variable when the first of the two is destroyed, while the other still
  // relies on it.
  HandChainEnv(const HandChainEnv&) = delete;
  HandChainEnv& operator=(const HandChainEnv&) = delete;

 private:
  const char* name;
};

// A failed open or a short write ends the whole run through qFatal, because a test macro in a
// helper would only leave the helper and not the test. The file is closed on return, so the window
// can read it at once.
void WriteHandChainFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// The requests the stand-in took, in order, as JSON objects without their ids.
QList<QJsonObject> HandChainRequests(const QString& log) {
  QList<QJsonObject> out;
  QFile file(log);
  // A log that cannot be opened gives an empty list, so callers check a count or isEmpty() before
  // they index into the result.
  if (!file.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Splitting text that ends in a newline leaves an empty last piece: "a\nb\n" gives three
    // pieces, the third of them empty.
    if (line.trimmed().isEmpty()) continue;
    // A line that is not a JSON object becomes an empty object and is still appended, so it shows
    // up as an empty op instead of vanishing.
    QJsonObject request = QJsonDocument::fromJson(line).object();
    // Without the ids a whole request can be compared with a literal object.
    request.remove("id");
    out.append(request);
  }
  return out;
}

// Gives one entry per request, in the same order, so a position here is also a position in the
// request list.
QStringList HandChainOps(const QList<QJsonObject>& requests) {
  QStringList ops;
  for (const QJsonObject& request : requests) ops << request.value("op").toString();
  return ops;
}

// A sketch file of lines from corner to corner and circles (centre u, v and radius).
QByteArray HandChainSketch(const QList<QList<double>>& corners, const QList<QList<double>>& circles) {
  QJsonArray entities;
  for (qsizetype i = 0; i < corners.size(); ++i) {
    const QList<double>& from = corners[i];
    // The remainder closes the outline: with four corners, i = 3 joins corner 3 back to corner 0.
    // An empty corner list never enters the loop, so there is no division by zero.
    const QList<double>& to = corners[(i + 1) % corners.size()];
    // The size is read before the append, so ids start at 1 and run on through the circles: four
    // lines take 1 to 4 and the first circle takes 5.
    entities.append(QJsonObject{{"id", int(entities.size()) + 1},
                                {"kind", "line"},
                                {"fromMm", QJsonArray{from[0], from[1]}},
                                {"toMm", QJsonArray{to[0], to[1]}}});
  }
  for (const QList<double>& circle : circles)
    entities.append(QJsonObject{{"id", int(entities.size()) + 1},
                                {"kind", "circle"},
                                {"centreMm", QJsonArray{circle[0], circle[1]}},
                                {"radiusMm", circle[2]}});
  return QJsonDocument(QJsonObject{{"name", "profile"}, {"plane", "XY"}, {"entities", entities},
                                   {"constraints", QJsonArray()}})
      .toJson();
}

// The counts expected below follow from this box: 6 faces, 12 edges and 8 corners make 26
// subshapes, and two triangles on each of 6 faces make 12.
const QJsonObject kChainSpec{{"name", "bracket"},
                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};

// The first token is a prefix of the second, "...:-:1" against "...:-:12", so a plain text
// replacement of the first would damage the second as well.
const QString kFaceOne = "face:Plane:200:10,5,5:0,0,1:-:1";
const QString kFaceTwelve = "face:Plane:200:10,5,5:0,0,1:-:12";

}  // namespace

// Qt Test runs each private slot as a test, and a slot of the same name ending in _data supplies
// its rows. The names given to QFETCH have to match those given to addColumn, or the fetch fails
// at run time.
class MainWindowHandChainTest : public QObject {
  Q_OBJECT

 private slots:
  // A part spec opened by hand runs load, spec, preview and subshapes, each after the
  // answer to the one before, and ends with the geometry row ready.
  void SpecRunsTheWholeChain_data() {
    QTest::addColumn<bool>("withViewport");
    QTest::newRow("viewport") << true;
    QTest::newRow("no viewport") << false;
  }
  void SpecRunsTheWholeChain() {
    QFETCH(bool, withViewport);
    QTemporaryDir folder;
    // Set before the session starts, so the engine process inherits the log path.
    HandChainEnv log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    const QString path = folder.filePath("bracket.cadspec.json");
    WriteHandChainFile(path, QJsonDocument(kChainSpec).toJson());
    MainWindow window;
    // The chain has to reach its end with no widget to draw in; the triangle count is therefore
    // checked only in the other row.
    if (!withViewport) delete window.viewport.data();
    for (const QString& id : {QString("part.section"), QString("part.pattern")}) {
      UserCommand command;
      command.id = id;
      command.label = id;
      command.tip = "Works on what is open.";
      command.run = [] {};
      // Register answers with an empty string when it accepts the command, and anything else would
      // be shown by the failing compare.
      QCOMPARE(CommandRegistry::For(&window)->Register(command), QString());
    }
    // A path left from earlier work, so that finding openPath empty at the end proves the chain
    // cleared it.
    window.openPath = "/parts/earlier.step";
    // The spy is made before the part is opened, so the signal cannot slip past it. The two
    // minutes given to wait() are a ceiling, not a delay.
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(path);
    // This message is set before HandmakePart returns, with no event loop run in between.
    QCOMPARE(window.lastMessage, QString("Opening bracket.cadspec.json"));
    QVERIFY(loaded.wait(120000));

    QCOMPARE(HandChainOps(HandChainRequests(folder.filePath("requests.log"))),
             (QStringList{"part.load", "part.spec", "part.preview", "part.subshapes"}));
    const PartOnSession& hand = window.partInHand;
    QCOMPARE(hand.name, QString("bracket"));
    QCOMPARE(hand.specFile, path);
    QCOMPARE(hand.spec, kChainSpec);
    // Both sides go through SpecBytes, so the compare does not depend on the indented layout in
    // which the file was written.
    QCOMPARE(hand.loadedBytes, HandChainFamily::SpecBytes(kChainSpec));
    QCOMPARE(hand.historyAt, 1);
    QCOMPARE(hand.nodeAddress, QString("solid"));
    QCOMPARE(hand.faceRuns.size(), 6);
    QCOMPARE(hand.subshapes.size(), 26);
    // Zero passes, since a quick answer may take no measurable time; a negative value fails.
    QVERIFY(hand.loadMs >= 0 && hand.previewMs >= 0 && hand.subshapesMs >= 0);
    // The "Opening" message has to be gone once the chain has finished.
    QVERIFY(window.lastMessage.isEmpty());
    QVERIFY(window.voice().kernelRow->text().startsWith(QString("Geometry  pid %1  ready ").arg(window.session->KernelPid())));
    if (withViewport) QCOMPARE(window.viewport->TriangleCount(), qint64(12));
    // The part in hand is not a file yet: nothing is open, and the commands say how to make it one.
    QVERIFY(window.openPath.isEmpty());
    // The reason takes the place of the command's own tip, "Works on what is open.", while there
    // is no file to work on.
    QCOMPARE(window.Command("part.section")->statusTip(),
             QString("export the part first: File > Export > Export STEP"));
  }

  // A STEP part enters the same chain as a spec, but the load request names the file instead of
  // carrying a spec.
  void StepFileLoadsByName() {
    QTemporaryDir folder;
    HandChainEnv log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    // A STEP file the stand-in describes as one box: its 6 faces, 12 edges and 8 corners.
    WriteHandChainFile(folder.filePath("plate.step"),
                       "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 1 x 1 x 1 mm'),'2;1');\n"
                       "ENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n");
    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(folder.filePath("plate.step"));
    QVERIFY(loaded.wait(120000));
    const QList<QJsonObject> requests = HandChainRequests(folder.filePath("requests.log"));
    QVERIFY(!requests.isEmpty());
    // Comparing the whole object shows that the bare file name is sent, without the folder, and
    // that no other key goes with it.
    QCOMPARE(requests.first(), (QJsonObject{{"op", "part.load"}, {"step", "plate.step"}}));
    QCOMPARE(window.partInHand.name, QString("plate"));
    QCOMPARE(window.partInHand.subshapes.size(), 26);
  }

  // Files that cannot be opened start no session and say why.
  void UnreadablePartFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    // The %1 is filled with the temporary folder once the test knows it. Empty bytes mean the file
    // is never written, which is how the two missing rows come about.
    QTest::newRow("missing spec") << "gone.cadspec.json" << QByteArray() << "%1/gone.cadspec.json could not be opened for reading";
    QTest::newRow("missing step") << "gone.step" << QByteArray() << "%1/gone.step could not be opened for reading";
    // The text is nine bytes long, so byte 9 is its end, where the object is still open.
    QTest::newRow("broken") << "broken.json" << QByteArray("{\"name\": ") << "broken.json could not be read (byte 9: unterminated object).";
    // Valid JSON is not enough: the top level has to be an object, and the fault is placed at byte
    // 0 because the array starts there.
    QTest::newRow("array") << "list.json" << QByteArray("[1, 2]") << "list.json could not be read (byte 0: not one JSON object).";
  }
  void UnreadablePartFiles() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    // Outside the home folder, so the path is shown whole.
    QTemporaryDir folder(QDir::tempPath() + "/handchain-XXXXXX");
    if (!bytes.isEmpty()) WriteHandChainFile(folder.filePath(file), bytes);
    MainWindow window;
    window.partSession().HandmakePart(folder.filePath(file));
    // No event loop has run since the call, so the refusal has to be complete when HandmakePart
    // returns.
    QVERIFY(!window.session);
    QCOMPARE(window.lastMessage, said.contains("%1") ? said.arg(folder.path()) : said);
  }

  // Only whole text values equal to the moved token are replaced.
  void FollowMovedReferenceRewrites_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QJsonObject>("spec");
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<QJsonObject>("expected");
    // The first token is the one to look for in the spec and the second is what takes its place.
    const QString moved = "the face (%1) has moved; the nearest face of that geometry and direction is %2";
    const QString three = "face:Plane:200:10,5,5:0,0,1:-:3";
    // Three cases in one spec: a value equal to the token, a longer token that starts with it, and
    // a sentence that contains it. Only the first may change, as bothAfter shows.
    const QJsonObject both{{"solid", QJsonObject{{"kind", "fillet"}, {"faces", QJsonArray{kFaceOne, kFaceTwelve}},
                                                 {"note", kFaceOne + " and more"}}}};
    const QJsonObject bothAfter{{"solid", QJsonObject{{"kind", "fillet"}, {"faces", QJsonArray{three, kFaceTwelve}},
                                                      {"note", kFaceOne + " and more"}}}};
    QTest::newRow("prefix of another token stays") << moved.arg(kFaceOne, three) << both << true << bothAfter;
    // With no token in the reason there is nothing to follow, so the answer is false and the spec
    // stays as it was.
    QTest::newRow("no sentence") << "the box is too thin" << both << false << both;
    QTest::newRow("token not in spec") << moved.arg("face:Plane:1:0,0,0:0,0,1:-:7", three) << both << false << both;
    QTest::newRow("empty spec") << moved.arg(kFaceOne, three) << QJsonObject() << false << QJsonObject();
    // The same rewriting has to work for an edge, for a sentence worded differently, and for a
    // value directly under a top-level key instead of inside an array.
    const QString edge = "edge:Line:20:10,0,0:1,0,0:-:4";
    const QString edgeTo = "edge:Line:20:10,0,0:1,0,0:-:5";
    QTest::newRow("edge")
        << QString("an edge (%1) is gone from the body; the nearest edge of that geometry and direction is %2").arg(edge, edgeTo)
        << QJsonObject{{"edge", edge}} << true << QJsonObject{{"edge", edgeTo}};
  }
  void FollowMovedReferenceRewrites() {
    QFETCH(QString, reason);
    QFETCH(QJsonObject, spec);
    QFETCH(bool, rewritten);
    QFETCH(QJsonObject, expected);
    // The spec is changed in place and the result tells whether anything was replaced. The second
    // compare also proves that a false answer leaves the spec untouched.
    QCOMPARE(FollowMovedReference(reason, spec), rewritten);
    QCOMPARE(spec, expected);
  }

  // A load refused for moved references is sent again, at most eight times, carrying
  // only the op and the rewritten spec.
  void MovedReferencesAreFollowed_data() {
    QTest::addColumn<int>("refusals");
    QTest::addColumn<int>("loads");
    QTest::addColumn<bool>("opened");
    QTest::newRow("one") << 1 << 2 << true;
    // Eight refusals are each followed by another load, so the ninth load is the one that opens
    // the part.
    QTest::newRow("eight") << 8 << 9 << true;
    // The ninth load is refused as well and no tenth follows, so the number of loads stays at 9
    // and the part does not open.
    QTest::newRow("nine") << 9 << 9 << false;
  }
  void MovedReferencesAreFollowed() {
    QFETCH(int, refusals);
    QFETCH(int, loads);
    QFETCH(bool, opened);
    QTemporaryDir folder;
    HandChainEnv log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    HandChainEnv moved("KESK_STANDIN_MOVED_LOADS", QByteArray::number(refusals));
    QJsonObject spec = kChainSpec;
    // Gives the spec a reference that can move. Each refusal raises its last number by one, so
    // load n carries the number n: 1 in the first load, 2 in the second.
    spec.insert("round", kFaceOne);
    const QString path = folder.filePath("bracket.cadspec.json");
    WriteHandChainFile(path, QJsonDocument(spec).toJson());
    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(path);
    // ProjectLoaded comes after a final refusal too, so this wait ends in all three rows.
    QVERIFY(loaded.wait(120000));

    const QList<QJsonObject> requests = HandChainRequests(folder.filePath("requests.log"));
    QCOMPARE(HandChainOps(requests).count("part.load"), loads);
    // QJsonObject returns its keys sorted, so the expected list is in alphabetical order. Index 1
    // exists because at least two loads were counted just above.
    QCOMPARE(requests.at(1).keys(), (QStringList{"op", "spec"}));
    QCOMPARE(requests.at(1).value("spec").toObject().value("round").toString(),
             QString("face:Plane:200:10,5,5:0,0,1:-:2"));
    if (opened) {
      // The note counts the references that were followed and has a singular form: one refusal
      // gives "1 feature reference", eight give "8 feature references".
      QCOMPARE(window.handChain().revisionNote,
               QString("%1 updated to follow the moved geometry")
                   .arg(refusals == 1 ? QString("1 feature reference")
                                      : QString("%1 feature references").arg(refusals)));
      // After one refusal the number is 2, after eight it is 9.
      QCOMPARE(window.partInHand.spec.value("round").toString(),
               QString("face:Plane:200:10,5,5:0,0,1:-:%1").arg(refusals + 1));
    } else {
      // The log holds nine loads and nothing else: no spec, preview or subshapes request follows a
      // load that was given up.
      QCOMPARE(HandChainOps(requests), QStringList(loads, "part.load"));
      // The message is the last refusal, the one for load 9, so it names token 9 as moved and
      // token 10 as the nearest.
      QCOMPARE(window.lastMessage,
               QString("the face (face:Plane:200:10,5,5:0,0,1:-:9) the spec refers "
                       "to has moved; the nearest face of that geometry and direction is "
                       "face:Plane:200:10,5,5:0,0,1:-:10"));
      QVERIFY(window.partInHand.spec.isEmpty());
      QVERIFY(window.handChain().revisionNote.isEmpty());
    }
  }

  // On an ended session every request is refused at once: a refused preview stops
  // before its continuation, a refused subshapes request still runs it.
  void RefusalsOfAnEndedSession() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    // The session object stays in the window after it has ended, which is what sets this case
    // apart from a window that never had a session.
    window.session->End("the kernel went away", false);
    // Made after the session ended, so it counts only signals caused by the requests below.
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);

    bool previewed = false;
    window.handChain().AskPartPreview([&] { previewed = true; });
    // A refused preview still announces ProjectLoaded, so anything waiting for the chain is
    // released even though the continuation is dropped.
    QTRY_COMPARE(loaded.count(), 1);
    QVERIFY(!previewed);
    QCOMPARE(window.lastMessage, QString("the kernel went away"));

    bool named = false;
    // Filled by hand so that the later check for an emptied spec has something to lose.
    window.partInHand.spec = kChainSpec;
    window.handChain().AskPartSubshapes([&] { named = true; });
    QTRY_VERIFY(named);
    // The refused subshapes request adds a signal of its own to the one from the preview.
    QCOMPARE(loaded.count(), 2);

    // A refused spec request empties the spec and keeps the reason.
    bool specified = false;
    window.handChain().AskPartSpec([&] { specified = true; });
    QTRY_VERIFY(specified);
    QVERIFY(window.partInHand.spec.isEmpty());
    QCOMPARE(window.handChain().handRefusal, QString("the kernel went away"));
  }

  // With no session the requests are dropped: no crash, and no continuation called.
  void NothingWithoutASession() {
    MainWindow window;
    bool ran = false;
    window.handChain().AskPartSpec([&] { ran = true; });
    window.handChain().AskPartPreview([&] { ran = true; });
    window.handChain().AskPartSubshapes([&] { ran = true; });
    window.handChain().PreviewAgain();
    // Gives queued callbacks a chance to run, so one that was merely postponed would still set the
    // flag.
    QCoreApplication::processEvents();
    QVERIFY(!ran);
  }

  // The sentence waiting for a preview is said once, after the subshapes are in.
  void SaidAfterThePreview() {
    QTemporaryDir folder;
    const QString path = folder.filePath("bracket.cadspec.json");
    WriteHandChainFile(path, QJsonDocument(kChainSpec).toJson());
    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(path);
    QVERIFY(loaded.wait(120000));
    // Set only after the first chain has ended, so the preview asked for below is the one that
    // uses it.
    window.handChain().sayAfterPreview = "the fillet is in";
    QStringList heard;
    bool done = false;
    window.handChain().AskPartPreview([&] {
      // Reading the message inside the continuation proves that the sentence was put there before
      // the continuation ran.
      heard << window.lastMessage;
      done = true;
    });
    // The call returns before the engine has answered, so the sentence must still be waiting here.
    QVERIFY(window.handChain().sayAfterPreview == "the fillet is in");
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QCOMPARE(heard, QStringList{"the fillet is in"});
    // Emptied once it has been said, so a later preview does not repeat it.
    QVERIFY(window.handChain().sayAfterPreview.isEmpty());
  }

  // A field set on the part draws it again: a face picked before stays picked when the
  // part has the same faces after (a material), and goes when its faces changed (a size).
  void APickSurvivesAPartWithTheSameFaces_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a material") << "material" << "Steel S235" << true;
    // The address walks into the spec by dots and the value is typed text: the box grows from 20
    // to 40 mm in its first size, so its faces are no longer the same.
    QTest::newRow("a longer box") << "solid.sizeMm" << "40, 10, 5" << false;
  }
  void APickSurvivesAPartWithTheSameFaces() {
    QFETCH(QString, address);
    QFETCH(QString, value);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString path = folder.filePath("bracket.cadspec.json");
    WriteHandChainFile(path, QJsonDocument(kChainSpec).toJson());
    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().HandmakePart(path);
    QVERIFY(loaded.wait(120000));
    QTRY_VERIFY_WITH_TIMEOUT(!window.partInHand.subshapes.isEmpty(), 60000);
    // Both numbers lie within the six faces of the box, counted from 0.
    window.viewport->SelectFaces({2, 5});
    QCOMPARE(window.viewport->PickedFaces(), (QList<int>{2, 5}));
    const QString specBefore = QJsonDocument(window.partInHand.spec).toJson();
    // Drops the signal from opening, so a count above zero means the part was drawn again after
    // the edit.
    loaded.clear();
    QString why;
    QVERIFY2(window.nodes().SetPartField(address, value, why), qPrintable(why));
    // The spec is checked along with the signal because a refused chain can also announce
    // ProjectLoaded, with the spec left empty.
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0 && !window.partInHand.spec.isEmpty(), 60000);
    // Without this the material row could pass although nothing had been edited, since an
    // untouched part keeps its picks as well.
    QVERIFY(QJsonDocument(window.partInHand.spec).toJson() != specBefore);
    QCOMPARE(window.viewport->PickedFaces(), kept ? (QList<int>{2, 5}) : QList<int>());
  }

  // Texts that settle while a live preview is in flight: only the newest is sent, once
  // the one in flight is answered; the baseline bytes are the file as saved.
  void LivePreviewSendsTheNewestText() {
    QTemporaryDir folder;
    HandChainEnv log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    const QString path = folder.filePath("bracket.cadspec.json");
    WriteHandChainFile(path, QJsonDocument(kChainSpec).toJson());
    MainWindow window;
    QVERIFY(window.specPage().specEditor);
    QString why;
    // Opening the file settles its text at once: that preview is answered first.
    QVERIFY2(window.specPage().specEditor->Open(path, "test", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(window.session && !window.handChain().editPreviewBusy, 60000);
    // The preview caused by opening the file has been answered, so the log can start afresh and
    // hold only the requests of the three texts below.
    QFile::remove(folder.filePath("requests.log"));
    QStringList texts;
    // Three cubes of 1, 2 and 3 mm, so each text can be told apart in the log.
    for (int size = 1; size <= 3; ++size) {
      QJsonObject spec = kChainSpec;
      spec.insert("solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{size, size, size}}});
      // Written compact, as the logged specs are below, so the two can be compared byte for byte.
      texts << QString::fromUtf8(QJsonDocument(spec).toJson(QJsonDocument::Compact));
    }
    window.handChain().PreviewEditedSpec(path, texts[0]);
    QVERIFY(window.handChain().editPreviewBusy);
    window.handChain().PreviewEditedSpec(path, texts[1]);
    // There is one waiting place and not a queue: the third text replaces the second.
    window.handChain().PreviewEditedSpec(path, texts[2]);
    QCOMPARE(window.handChain().waitingSpecEdit, texts[2]);
    // Both flags have to be clear, since a text may still be waiting when the one in flight is
    // answered. The 26 subshapes show that the last chain has reached its end.
    QTRY_VERIFY_WITH_TIMEOUT(!window.handChain().editPreviewBusy && !window.handChain().editPreviewWaiting &&
                                 window.partInHand.subshapes.size() == 26,
                             60000);
    QList<QJsonObject> loads;
    for (const QJsonObject& request : HandChainRequests(folder.filePath("requests.log")))
      if (request.value("op") == "part.load") loads << request;
    // Three texts give two loads: the first, sent at once, and the third, sent when the first was
    // answered.
    QCOMPARE(loads.size(), 2);
    QCOMPARE(QJsonDocument(loads[0].value("spec").toObject()).toJson(QJsonDocument::Compact), texts[0].toUtf8());
    QCOMPARE(QJsonDocument(loads[1].value("spec").toObject()).toJson(QJsonDocument::Compact), texts[2].toUtf8());
    // Previewing edits does not move the baseline: it is still the 20 x 10 x 5 box on disk and not
    // the 3 mm cube shown last.
    QCOMPARE(window.partInHand.loadedBytes, HandChainFamily::SpecBytes(kChainSpec));
    QCOMPARE(window.partInHand.specFile, path);
  }

  // A live preview of a file that is not the part in hand parks the front session with
  // its tab and starts one in the file's folder, named after the file.
  void LivePreviewOfAnotherFileParksTheFront() {
    QTemporaryDir folder;
    // A subfolder, so that the new session's folder can be told from the one alpha was started in.
    QVERIFY(QDir(folder.path()).mkpath("other"));
    const QString path = folder.filePath("other/lever.cadspec.json");
    WriteHandChainFile(path, QJsonDocument(kChainSpec).toJson());
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    // A QPointer turns null when its object is deleted, so the check below proves that parking
    // kept the session and did not destroy it.
    QPointer<EngineSession> alpha = window.session;
    QString why;
    // Opening the file in the editor settles its text, which previews it at once.
    QVERIFY2(window.specPage().specEditor->Open(path, "test", why), qPrintable(why));
    // Checked without running the event loop: the switch of sessions is complete when Open
    // returns.
    QVERIFY(window.handChain().editPreviewBusy);
    QVERIFY(alpha && alpha->alive);
    QCOMPARE(window.docs().documents.first().sessionChild.data(), alpha.data());
    QVERIFY(window.session != alpha);
    // Only the last suffix is taken off the file name, and the name inside the spec, bracket, is
    // not what shows here.
    QCOMPARE(window.partInHand.name, QString("lever.cadspec"));
    QCOMPARE(window.session->folder, folder.filePath("other"));
    QCOMPARE(window.partInHand.specFile, path);
  }

  void LivePreviewRefusesOtherTexts_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");
    // Sound JSON, but it describes parts and joints and has no solid, so it is turned away for its
    // kind and not for its syntax.
    QTest::newRow("assembly") << "rig.json" << "{\"parts\": [], \"joints\": []}"
                              << "this file is a spec for kesk cad assemble, and a live preview is built through the "
                                 "part session only";
    QTest::newRow("not json") << "part.json" << "{\"solid\": " << "this is not JSON yet";
  }
  void LivePreviewRefusesOtherTexts() {
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, said);
    QTemporaryDir folder;
    WriteHandChainFile(folder.filePath(file), text.toUtf8());
    MainWindow window;
    QString why;
    // Opening succeeds for both texts: the editor accepts a file that cannot be previewed.
    QVERIFY2(window.specPage().specEditor->Open(folder.filePath(file), "test", why), qPrintable(why));
    window.handChain().PreviewEditedSpec(folder.filePath(file), text);
    QVERIFY(!window.session);
    QVERIFY(!window.handChain().editPreviewBusy);
    // The refusal appears on the editor's own line, next to the text it concerns, and starts no
    // session.
    const QString engineLine = window.specPage().specEditor->EngineLine();
    QVERIFY2(engineLine.contains(said), qPrintable(engineLine));
  }

  // A padded sketch says its height in the fewest places, and a restart loads the spec
  // the session handed back, never the sketch file.
  void PaddedSketchOpensAndRestarts_data() {
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("said");
    QTest::newRow("whole") << 5.0 << "5";
    QTest::newRow("two places") << 2.25 << "2.25";
    // A tenth has no exact binary form, so printing with too many digits would show more than
    // "0.1".
    QTest::newRow("tenth") << 0.1 << "0.1";
  }
  void PaddedSketchOpensAndRestarts() {
    QFETCH(double, height);
    QFETCH(QString, said);
    QTemporaryDir folder;
    HandChainEnv log("KESK_STANDIN_LOG", folder.filePath("requests.log").toUtf8());
    WriteHandChainFile(folder.filePath("profile.sketch.json"), HandChainSketch({{0, 0}, {20, 0}, {20, 10}, {0, 10}}, {}));
    MainWindow window;
    // Two calls that must do nothing come first: this one while the window has no project root,
    // the next with a root but no such sketch.
    window.partSession().OpenPaddedSketchOnKernel("profile", height);
    QVERIFY(!window.session);
    window.projectRoot = folder.path();
    window.partSession().OpenPaddedSketchOnKernel("missing", height);
    QVERIFY(!window.session);

    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().OpenPaddedSketchOnKernel("profile", height);
    QCOMPARE(window.lastMessage, QString("Opening profile.sketch.json as a %1 mm pad").arg(said));
    // The part gets a name of its own, not the sketch's, and has it before the load is answered.
    QCOMPARE(window.partInHand.name, QString("Part1"));
    QVERIFY(loaded.wait(120000));
    // Kept as a copy, because the restart below loads the part in hand anew.
    const QJsonObject padded = window.partInHand.spec;
    QCOMPARE(padded.value("solid").toObject().value("heightMm").toDouble(), height);

    window.session->End("the kernel went away", false);
    // Clears the requests of the first opening, so the first entry read below belongs to the
    // restart.
    QFile::remove(folder.filePath("requests.log"));
    window.partSession().RestartKernel();
    QVERIFY(loaded.wait(120000));
    const QList<QJsonObject> requests = HandChainRequests(folder.filePath("requests.log"));
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.first(), (QJsonObject{{"op", "part.load"}, {"spec", padded}}));
    // The part still remembers the sketch file it came from, although the restart did not load it.
    QCOMPARE(window.partInHand.specFile, folder.filePath("profile.sketch.json"));
  }

  // A 70 x 28 mm plate with a 20 mm hole drawn inside it, padded 15 mm: the part in hand
  // measures as the drawing says, and the hole is a face of its own, a cylinder of radius 10.
  void PaddedPlateKeepsItsHole() {
    QTemporaryDir folder;
    WriteHandChainFile(folder.filePath("plate.sketch.json"),
                       HandChainSketch({{0, 0}, {70, 0}, {70, 28}, {0, 28}}, {{35, 14, 10}}));
    MainWindow window;
    window.projectRoot = folder.path();
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().OpenPaddedSketchOnKernel("plate", 15);
    QVERIFY(loaded.wait(120000));
    const QJsonObject measured = window.partInHand.lastAnswer.value("measured").toObject();
    // Area of the top face: 1960 less 314.16 for the hole, about 1645.84 square mm. Times the
    // height of 15 it gives a volume of about 24687.61.
    const double top = 70 * 28 - M_PI * 10 * 10;
    // An absolute tolerance, used alike for lengths, areas and the volume.
    const auto near = [](double got, double want) { return std::fabs(got - want) < 1e-6; };
    QVERIFY2(near(measured.value("volumeMm3").toDouble(), top * 15), qPrintable(QJsonDocument(measured).toJson()));
    // Top and bottom give about 3291.68, the outer walls 2 x 98 x 15 = 2940 and the wall of the
    // hole about 942.48, in all about 7174.16.
    QVERIFY2(near(measured.value("areaMm2").toDouble(), 2 * top + 2 * (70 + 28) * 15 + 2 * M_PI * 10 * 15),
             qPrintable(QJsonDocument(measured).toJson()));
    const QJsonArray centre = measured.value("centreOfMassMm").toArray();
    // The hole sits in the middle of the plate, so it leaves the centre of mass at half of each
    // size.
    QVERIFY(near(centre.at(0).toDouble(), 35) && near(centre.at(1).toDouble(), 14) && near(centre.at(2).toDouble(), 7.5));
    QCOMPARE(measured.value("sizeMm").toArray(), (QJsonArray{70, 28, 15}));
    QStringList faces;
    // Points into the part's own list, so it holds only while that list is unchanged; no events
    // are run between here and its last use.
    const PartSubshape* hole = nullptr;
    for (const PartSubshape& shape : window.partInHand.subshapes) {
      if (shape.kind != "face") continue;
      faces << shape.geometry;
      if (shape.geometry == "Cylinder") hole = &shape;
    }
    faces.sort();
    // Top, bottom, four walls and the hole. This compare also guarantees that the pointer was set
    // before it is used below.
    QCOMPARE(faces, (QStringList{"Cylinder", "Plane", "Plane", "Plane", "Plane", "Plane", "Plane"}));
    QVERIFY(hole->hasRadius);
    QVERIFY(near(hole->radiusMm, 10));
    // For a face the size is its area, here the unrolled wall of the hole: circumference times
    // height.
    QVERIFY(near(hole->sizeMm, 2 * M_PI * 10 * 15));
    QVERIFY(near(hole->centreMm[0], 35) && near(hole->centreMm[1], 14) && near(hole->centreMm[2], 7.5));
    // The axis may point up or down, so only its length along z is compared.
    QVERIFY(hole->hasAxis && near(std::fabs(hole->axis[2]), 1));
  }

  // A preview of the part as it was exported keeps that STEP file as what is open, so a
  // study given it keeps its part; an edit since the export leaves nothing open.
  void APreviewKeepsTheExportedPartOpen() {
    QTemporaryDir folder;
    WriteHandChainFile(folder.filePath("plate.sketch.json"), HandChainSketch({{0, 0}, {70, 0}, {70, 28}, {0, 28}}, {}));
    MainWindow window;
    window.projectRoot = folder.path();
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    window.partSession().OpenPaddedSketchOnKernel("plate", 15);
    QVERIFY(loaded.wait(120000));
    QCOMPARE(window.openPath, QString());
    QString exported;
    // The callback fills the variable later, from the event loop, so the test has to stay in this
    // scope until the path has arrived.
    window.exporter().ExportHandPart([&exported](const QString& step) { exported = step; });
    QTRY_VERIFY_WITH_TIMEOUT(!exported.isEmpty(), 60000);
    QCOMPARE(window.openPath, exported);
    loaded.clear();
    // Nothing has been edited since the export, so this preview has to leave the open file alone.
    window.handChain().PreviewAgain();
    QVERIFY(loaded.wait(120000));
    QCOMPARE(window.openPath, exported);
    QCOMPARE(window.openPathWhy, QString());
    // The spec moved on from the file: the next preview has nothing open.
    window.exporter().exportedSpec = "{}";
    loaded.clear();
    // The part itself is unchanged; what differs is the exporter's record of the exported spec,
    // now "{}", and that is enough for the preview to let go of the file.
    window.handChain().PreviewAgain();
    QVERIFY(loaded.wait(120000));
    QCOMPARE(window.openPath, QString());
    QCOMPARE(window.openPathWhy, QString("export the part first: File > Export > Export STEP"));
  }

  // The geometry row and the four actions in each state of the part session.
  void GeometryRowFollowsTheSession() {
    QTemporaryDir folder;
    MainWindow window;
    // The test supplies the four actions itself; the window is their parent and deletes them.
    window.handChain().previewAction = new QAction(&window);
    window.handChain().exportStepAction = new QAction(&window);
    window.handChain().restartAction = new QAction(&window);
    window.handChain().openForEditingAction = new QAction(&window);
    // Reads the row and three actions as four strings: an enabled action gives its label, a
    // disabled one the reason in its tooltip, so one compare covers both the state and the
    // wording.
    const auto row = [&] {
      return QStringList{
          window.voice().kernelRow->text(),
          window.handChain().previewAction->isEnabled() ? window.handChain().previewAction->text()
                                                        : window.handChain().previewAction->toolTip(),
          window.handChain().exportStepAction->isEnabled() ? window.handChain().exportStepAction->text()
                                                           : window.handChain().exportStepAction->toolTip(),
          window.handChain().restartAction->isEnabled() ? "restart"
                                                        : window.handChain().restartAction->toolTip()};
    };
    window.handChain().NoteKernelRow();
    QCOMPARE(row(), (QStringList{"", "No part open.", "no part is open for editing in this window",
                                 "the geometry service has not been started in this window"}));
    // Opening a part does not depend on a session, so this action is enabled even now.
    QVERIFY(window.handChain().openForEditingAction->isEnabled());
    QCOMPARE(window.handChain().openForEditingAction->text(), QString("Open..."));

    {
      // Holds the ready answer back for three seconds so that the starting state can be seen. The
      // switch is needed only while the process is launched, hence the short scope.
      HandChainEnv slow("KESK_STANDIN_READY_MS", "3000");
      QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    }
    window.handChain().NoteKernelRow();
    QCOMPARE(row(), (QStringList{"Geometry  starting", "No part open.", "the session has not handed back a spec yet",
                                 "this window's geometry service is still running"}));
    QTRY_VERIFY_WITH_TIMEOUT(!window.session->ready.isEmpty(), 60000);
    // Replaces the measured time with a fixed one, which the row rounds: 812.5 is shown as 813 ms.
    window.session->ready.insert("startedMs", 812.5);
    // No part has been loaded in this session, so the answer and the spec are put in by hand. The
    // spec is what lets the export action change from its reason to its label.
    window.partInHand.lastAnswer = QJsonObject{{"parameters", QJsonArray()}};
    window.partInHand.spec = kChainSpec;
    window.handChain().NoteKernelRow();
    QCOMPARE(row(), (QStringList{QString("Geometry  pid %1  ready 813 ms").arg(window.session->KernelPid()),
                                 "Preview alpha", "Export STEP of alpha", "this window's geometry service is still running"}));
    QCOMPARE(window.voice().kernelRow->toolTip(),
             QString("Kesk stand-in engine\nKept running: heartbeat every 100 s while idle, 0 sent"));
    QCOMPARE(window.handChain().exportStepAction->toolTip(), QString("Export alpha as STEP and STL."));
    // The flag alone does not refresh the action; NoteKernelRow has to be called for the change to
    // show.
    window.exporter().exportBusy = true;
    window.handChain().NoteKernelRow();
    QCOMPARE(window.handChain().exportStepAction->statusTip(), QString("an export of this part is running"));
    window.exporter().exportBusy = false;

    // Ended: the sentence whole on the label, on one line as Preview's reason.
    window.session->End("the kernel\n  went   away", false);
    QCOMPARE(window.voice().kernelRow->text(), QString("Geometry  stopped"));
    QCOMPARE(window.voice().kernelRow->toolTip(), QString("the kernel\n  went   away"));
    QCOMPARE(window.voice().kernelRow->styleSheet(), QString("color: #8a8f98;"));
    // Runs of spaces and the line break are folded into single spaces for the reason, while the
    // label's tooltip above keeps the text unchanged.
    QCOMPARE(row().mid(1), (QStringList{"the kernel went away", "no part is open for editing in this window",
                                        "the part in this window was never saved to a file, so there is no file to reopen"}));
    // With a file to reopen, the ended session can be restarted; until then the action only gave
    // its reason.
    window.partInHand.specFile = folder.filePath("alpha.cadspec.json");
    window.handChain().NoteKernelRow();
    QCOMPARE(row().at(3), QString("restart"));
    // The old reason has to be cleared when the action becomes available.
    QCOMPARE(window.handChain().restartAction->statusTip(), QString());
  }

  // A parked document comes back to the front with its session, part and last message.
  void RestoreDocumentSwapsTheParts() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "alpha"));
    QPointer<EngineSession> alpha = window.session;
    // Each session gets a message of its own, so the swap can be seen in the text as well as in
    // the session pointer.
    window.lastMessage = "alpha said";
    QVERIFY(window.partSession().StartPartSessionIn(folder.path(), "beta"));
    QPointer<EngineSession> beta = window.session;
    window.lastMessage = "beta said";

    QString why;
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    // Compared as pointers: the very same session object returns, not a new one started in its
    // folder.
    QCOMPARE(window.session.data(), alpha.data());
    QCOMPARE(window.partInHand.name, QString("alpha"));
    QCOMPARE(window.lastMessage, QString("alpha said"));
    QCOMPARE(window.docs().documents[1].sessionChild.data(), beta.data());
    // The front document's entry holds no session, because window.session has it; only parked
    // documents keep theirs in sessionChild.
    QVERIFY(window.docs().documents[0].sessionChild.isNull());
  }
};

// The include that follows brings in the meta-object code. It is needed because a class with
// Q_OBJECT is defined in this source file and not in a header; without it the program does not
// link.
KESK_TEST(MainWindowHandChainTest)
#include "MainWindowHandChainTest.moc"

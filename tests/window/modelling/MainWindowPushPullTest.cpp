#include "DirectTestKit.h"
#include "window/chrome/VoiceFamily.h"
#include "StandinBoxes.h"
#include "window/part/HandChainFamily.h"

#include "viewport/ViewportWidget.h"
#include "window/modelling/DirectFamily.h"

#include <QLineEdit>

#include <limits>

using DirectTestKit::Env;

namespace {

// What the revision of the pushed or pulled block says after the edit's own sentence.
const QString kPushPullRebuilt = QString(". block rebuilt. Volume: 1000 mm³");

}  // namespace

class MainWindowPushPullTest : public QObject {
  Q_OBJECT

 private slots:
  void OffsetSentences_data() {
    QTest::addColumn<int>("holes");
    QTest::addColumn<QString>("said");
    QTest::newRow("none") << 0 << "pull 2 mm on face 4: an offset";
    QTest::newRow("one") << 1 << "pull 2 mm on face 4: an offset, its hole kept";
    QTest::newRow("three") << 3 << "pull 2 mm on face 4: an offset, its 3 holes kept";
  }
  void OffsetSentences() {
    QFETCH(int, holes);
    QFETCH(QString, said);
    QCOMPARE(DirectFamily::PushPullOffsetSaid(2, 4, holes), said);
  }

  void CanPushPullRefusals() {
    MainWindow w;
    QString why;
    QVERIFY(!w.direct().CanPushPull(why));
    QCOMPARE(why, QString("no part is open for editing in this window"));
    QTemporaryDir folder;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    QVERIFY(!w.direct().CanPushPull(why));
    QCOMPARE(why, QString("No face selected. Select a flat face."));
    w.viewport->LightFace(2);
    QVERIFY(w.direct().CanPushPull(why));
    for (PartSubshape& shape : w.partInHand.subshapes)
      if (shape.kind == "face" && shape.index == 2) shape.geometry = "Cylinder";
    QVERIFY(!w.direct().CanPushPull(why));
    QCOMPARE(why, QString("Face 2 is a Cylinder. Push/Pull needs a flat face."));
    QVERIFY(!w.direct().PushPullBy(5, why));
    QCOMPARE(why, QString("No face selected for Push/Pull."));
  }

  // A pull opens a sketch on the face, pads it by the depth and closes it, one request
  // after the other, before the part is asked for again.
  void PullSendsOpenPadClose_data() {
    QTest::addColumn<double>("mm");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("pull") << 5.0 << "pad"
                          << "pull 5 mm on face 6: a pad";
    QTest::newRow("push") << -2.0 << "pocket"
                          << "push 2 mm on face 6: a pocket";
  }
  void PullSendsOpenPadClose() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QFETCH(double, mm);
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.viewport->LightFace(6);
    QString why;
    QVERIFY2(w.direct().PushPullPickedFace(why), qPrintable(why));
    QCOMPARE(w.viewport->PushPullFace(), 6);
    QVERIFY(w.viewport->ValueAsked());
    QCOMPARE(w.lastMessage,
             QString("Face 6: drag along its normal or type a distance and press Return. Escape cancels."));
    const qsizetype before = DirectTestKit::Requests(log).size();
    QVERIFY2(w.direct().PushPullBy(mm, why), qPrintable(why));
    QCOMPARE(w.lastMessage, said + "...");
    QVERIFY(!w.viewport->ValueAsked());
    QTRY_COMPARE(w.partInHand.spec.value("solid").toObject().value("kind").toString(),
                 QString(kind == "pad" ? "fuse" : "cut"));
    QVERIFY(DirectTestKit::Settled(w));
    const QList<QJsonObject> sent = DirectTestKit::Requests(log).mid(before);
    const QStringList ops = DirectTestKit::Ops(sent);
    QCOMPARE(ops.mid(0, 4),
             (QStringList{"part.sketch:open", "part.sketch:" + kind, "part.sketch:close", "part.spec"}));
    QCOMPARE(sent.at(0).value("sketch").toString(), QString("pushpull1"));
    QCOMPARE(sent.at(0).value("face").toString(), TokenOfFace(w.partInHand.subshapes, 6));
    QCOMPARE(sent.at(1).value("depthMm").toDouble(), std::abs(mm));
    // The face lies at z 5 and the sketch plane at z 10: the outline is drawn in it.
    QVERIFY(!sent.at(1).value("entities").toArray().isEmpty());
    QCOMPARE(w.viewport->PushPullFace(), -1);
    // The edit is written back as a revision whose summary begins with what it did.
    QTRY_COMPARE(w.lastMessage, said + kPushPullRebuilt);
  }

  void RefusedDistancesSendNothing_data() {
    QTest::addColumn<double>("mm");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("minus zero") << -0.0;
    QTest::newRow("tiny") << 1e-7;
    QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN();
  }
  void RefusedDistancesSendNothing() {
    QFETCH(double, mm);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.viewport->LightFace(6);
    QString why;
    QVERIFY(w.direct().PushPullPickedFace(why));
    QVERIFY(DirectTestKit::Settled(w));
    const qsizetype before = DirectTestKit::Requests(log).size();
    QVERIFY(!w.direct().PushPullBy(mm, why));
    QCOMPARE(why, QString("a push or a pull of 0 mm changes nothing, so nothing was sent"));
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(DirectTestKit::Requests(log).size(), before + 1);  // the settling request alone
    QVERIFY(w.direct().pushPullNamesTaken.isEmpty());
  }

  // Names already in the part's spec are skipped, so a reopened part keeps its sketches.
  void SketchNamesSkipThoseInTheSpec() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QJsonObject spec = DirectTestKit::BoxSpec();
    spec.insert("notes", QJsonArray{"pushpull1", QJsonObject{{"pushpull3", true}}});
    QVERIFY(DirectTestKit::OpenBox(w, folder, spec));
    QCOMPARE(w.direct().NextPushPullSketch(), QString("pushpull2"));
    QCOMPARE(w.direct().NextPushPullSketch(), QString("pushpull4"));
  }

  // A refused pad still closes the sketch; the refusal is said and the face disarmed.
  void RefusedPadClosesTheSketch() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    Env refuse("KESK_STANDIN_SKETCH_REFUSE", "pad");
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.viewport->LightFace(6);
    QString why;
    QVERIFY(w.direct().PushPullPickedFace(why));
    const qsizetype before = DirectTestKit::Requests(log).size();
    QVERIFY(w.direct().PushPullBy(3, why));
    QTRY_VERIFY(w.voice().lastWarning);
    QCOMPARE(w.handChain().handRefusal, QString("the stand-in was told to refuse pad"));
    QVERIFY(DirectTestKit::Settled(w));
    const QStringList ops = DirectTestKit::Ops(DirectTestKit::Requests(log).mid(before));
    QCOMPARE(ops.mid(0, 3), (QStringList{"part.sketch:open", "part.sketch:pad", "part.sketch:close"}));
    QCOMPARE(w.viewport->PushPullFace(), -1);
  }

  // The value box: a length with a unit goes through the engine, after "--"; a text that
  // is no length is refused under the push/pull's verb and the face is disarmed.
  void TypedDistances_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("said");
    QTest::newRow("inches") << "0.5 in" << true << "pull 12.7 mm on face 6: a pad";
    QTest::newRow("option-like")
        << "--help" << false << "\"--help\" is not a length; write a number and a unit such as 2 mm or 1 in";
  }
  void TypedDistances() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString units = folder.filePath("units.log");
    Env logged("KESK_STANDIN_UNITS_LOG", units.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.viewport->LightFace(6);
    QString why;
    QVERIFY(w.direct().PushPullPickedFace(why));
    // Found by its name: the scan panel over the viewport holds line edits too.
    auto* box = w.viewport->findChild<QLineEdit*>(QStringLiteral("ViewportValueBox"));
    QVERIFY(box);
    box->setText(typed);
    QVERIFY(w.viewport->AcceptValue());
    if (sent) {
      QTRY_COMPARE(w.lastMessage, said + kPushPullRebuilt);
    } else {
      QTRY_VERIFY(w.viewport->PushPullFace() < 0);
      QVERIFY(w.voice().lastWarning);
      QVERIFY2(w.lastMessage.contains(said), qPrintable(w.lastMessage));
    }
    QFile file(units);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(),
             QStringLiteral("cad\tunits\t--as\tlength\t--json\t--\t%1").arg(typed));
  }
};

KESK_TEST(MainWindowPushPullTest)
#include "MainWindowPushPullTest.moc"

#include "KeskTest.h"

#include "records/PosesRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// The pose track record: its strict reader, its file reader and the texts of a frame.
class PosesRecordTest : public QObject {
  Q_OBJECT

  // Two bodies over three frames, written every 10 steps of a 25-step run.
  static QJsonObject Track() {
    QJsonArray track;
    for (int frame = 0; frame < 3; ++frame) {
      for (int body = 0; body < 2; ++body) {
        for (double v : {double(frame), double(body), 0.0, 1.0, 0.0, 0.0, 0.0}) track.append(v);
      }
    }
    return QJsonObject{{"kind", "poses"},
                       {"protocol", 1},
                       {"unitsMm", true},
                       {"stepSeconds", 0.002},
                       {"frames", 3},
                       {"bodies", QJsonArray{QJsonObject{{"name", "base"}, {"source", "box 10 20 5"}, {"tint", 1}},
                                             QJsonObject{{"name", "arm"}, {"source", "parts/Arm.STL"}}}},
                       {"track", track},
                       {"source", QJsonObject{{"record", "r.cadphys.json"},
                                              {"engine", "kesk 1"},
                                              {"frameEvery", 10},
                                              {"steps", 25},
                                              {"seed", 4}}},
                       {"note", "x"}};
  }

 private slots:
  void readsATrack() {
    PosesRecord record;
    QString why;
    QVERIFY2(ReadPosesRecord(Track(), record, why), qPrintable(why));
    QVERIFY(record.read);
    QCOMPARE(record.frames, 3);
    QCOMPARE(record.bodies.size(), 2);
    QCOMPARE(record.bodies[0].box[1], 20.0);
    QVERIFY(!record.bodies[0].stl);
    QVERIFY(record.bodies[1].stl);
    QCOMPARE(record.bodies[1].stlPath, QString("parts/Arm.STL"));
    QCOMPARE(record.bodies[0].unread, QStringList{"tint"});
    QCOMPARE(record.unread, QStringList{"note"});
    QCOMPARE(record.unreadInside, (QStringList{"bodies[].tint", "source.seed"}));
    QCOMPARE(record.BodyNamed("arm"), 1);
    QCOMPARE(record.BodyNamed("Arm"), -1);
    double position[3];
    double rotation[4];
    QVERIFY(record.PoseAt(2, 1, position, rotation));
    QCOMPARE(position[0], 2.0);
    QCOMPARE(position[1], 1.0);
    // Out of range nothing is written.
    position[0] = -7;
    QVERIFY(!record.PoseAt(3, 0, position, rotation));
    QVERIFY(!record.PoseAt(0, -1, position, rotation));
    QCOMPARE(position[0], -7.0);
    // Frames fall on steps 5, 15 and 25: the last frame is the run's last step.
    QCOMPARE(PosesSecondsAt(record, 0), 0.01);
    QCOMPARE(PosesSecondsAt(record, 9), 0.05);
    QCOMPARE(PosesSecondsAt(record, -5), 0.01);
    QCOMPARE(PosesSecondsAt(record, 10000), 0.05);
    QCOMPARE(PosesFrameText(record, 0), QString("frame  1 of 3"));
    // The frame text names the frame as asked, not held to the track.
    QCOMPARE(PosesFrameText(record, 9), QString("frame  10 of 3"));
    // The frame as passed, even the last an int holds: counted on from it, never wrapped.
    QCOMPARE(PosesFrameText(record, 2147483647), QString("frame  2147483648 of 3"));
    QCOMPARE(PosesTimeText(record, 2), QString("t  0.050 s"));
    QCOMPARE(PosesTimeText(PosesRecord(), 0), QString());
  }

  void refusesWithTheMemberAtFault_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("why");
    QJsonArray wordInTrack = Track()["track"].toArray();
    wordInTrack[9] = "1";
    QJsonObject longRun = Track()["source"].toObject();
    longRun["steps"] = 1005;
    QTest::newRow("units") << "unitsMm" << QJsonValue(false) << "unitsMm  false  read as  true";
    QTest::newRow("units absent") << "unitsMm" << QJsonValue(QJsonValue::Undefined)
                                  << "unitsMm  absent  read as  true";
    QTest::newRow("units a word") << "unitsMm" << QJsonValue("true") << "unitsMm  false  read as  true";
    QTest::newRow("frames absent") << "frames" << QJsonValue(QJsonValue::Undefined) << "frames  absent  least  1";
    QTest::newRow("step") << "stepSeconds" << QJsonValue(0) << "stepSeconds  0  read as  above 0";
    QTest::newRow("frames fraction") << "frames" << QJsonValue(2.5) << "frames  2.5  least  1";
    QTest::newRow("no bodies") << "bodies" << QJsonValue(QJsonArray()) << "bodies  0  least  1";
    QTest::newRow("source") << "bodies"
                            << QJsonValue(QJsonArray{QJsonObject{{"name", "a"}, {"source", "box 1 2"}}})
                            << "bodies[0].source  box 1 2  read as  stl or box";
    QTest::newRow("capital box") << "bodies"
                                 << QJsonValue(QJsonArray{QJsonObject{{"name", "a"}, {"source", "Box 1 2 3"}}})
                                 << "bodies[0].source  Box 1 2 3  read as  stl or box";
    QTest::newRow("box of a zero size")
        << "bodies" << QJsonValue(QJsonArray{QJsonObject{{"name", "a"}, {"source", "box 1 0 3"}}})
        << "bodies[0].source  box 1 0 3  read as  stl or box";
    QTest::newRow("nameless body") << "bodies" << QJsonValue(QJsonArray{QJsonObject{{"name", 3}, {"source", "a.stl"}}})
                                   << "bodies[0].name  absent  read as  text";
    QTest::newRow("word in track") << "track" << QJsonValue(wordInTrack) << "track[9]  absent  read as  number";
    QTest::newRow("frames rounded up") << "source" << QJsonValue(longRun) << "frames  3  1005 every 10  101";
    QTest::newRow("track length") << "track" << QJsonValue(QJsonArray{1, 2}) << "track  2  3 x 2 x 7  42";
    QTest::newRow("track for fewer frames") << "frames" << QJsonValue(2) << "track  42  2 x 2 x 7  28";
  }

  void refusesWithTheMemberAtFault() {
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(QString, why);
    QJsonObject json = Track();
    if (value.isUndefined())
      json.remove(member);
    else
      json[member] = value;
    PosesRecord record;
    QString said;
    QVERIFY(!ReadPosesRecord(json, record, said));
    QVERIFY(!record.read);
    QCOMPARE(said, why);
  }

  void refusesABentQuaternionAndAShortRun() {
    QJsonObject json = Track();
    QJsonArray track = json["track"].toArray();
    track[3] = 1.000009;  // frame 0, body "base": within the tolerance
    json["track"] = track;
    PosesRecord record;
    QString why;
    QVERIFY2(ReadPosesRecord(json, record, why), qPrintable(why));
    track[7 + 3] = 0.9;  // frame 0, body "arm": w
    json["track"] = track;
    QVERIFY(!ReadPosesRecord(json, record, why));
    QCOMPARE(why, QString("frame 0 arm  0.900000  quaternion length  1 within 1e-5"));

    json = Track();
    QJsonObject source = json["source"].toObject();
    source["steps"] = 31;
    json["source"] = source;
    QVERIFY(!ReadPosesRecord(json, record, why));
    QCOMPARE(why, QString("frames  3  31 every 10  4"));
  }

  // A name no row draws is listed once however many bodies carry it, beside the
  // source's own, in one sorted list.
  void listsUnreadInsideOnce() {
    QJsonObject json = Track();
    QJsonArray bodies = json["bodies"].toArray();
    for (qsizetype i = 0; i < bodies.size(); ++i) {
      QJsonObject body = bodies[i].toObject();
      body["colour"] = "red";
      bodies[i] = body;
    }
    json["bodies"] = bodies;
    QJsonObject source = json["source"].toObject();
    source["note"] = "n";
    json["source"] = source;
    PosesRecord record;
    QString why;
    QVERIFY2(ReadPosesRecord(json, record, why), qPrintable(why));
    QCOMPARE(record.unreadInside,
             (QStringList{"bodies[].colour", "bodies[].tint", "source.note", "source.seed"}));
    QCOMPARE(record.bodies[1].unread, QStringList{"colour"});
  }

  void readsAFile() {
    QTemporaryDir folder;
    QFile file(folder.filePath("t.poses.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(Track()).toJson());
    file.close();
    PosesRecord record;
    QString why;
    QVERIFY2(ReadPosesRecordFile(file.fileName(), record, why), qPrintable(why));
    QVERIFY(!ReadPosesRecordFile(folder.filePath("missing.json"), record, why));
    QVERIFY(!record.read);
    QVERIFY(why.contains("unopened"));
  }

  // The physics page's row: the file name as given, "body" only for exactly one.
  void rowText_data() {
    QTest::addColumn<int>("bodies");
    QTest::addColumn<QString>("row");
    QTest::newRow("none") << 0 << "run/t.poses.json  3 frames  0 bodies";
    QTest::newRow("one") << 1 << "run/t.poses.json  3 frames  1 body";
    QTest::newRow("two") << 2 << "run/t.poses.json  3 frames  2 bodies";
  }

  void rowText() {
    QFETCH(int, bodies);
    QFETCH(QString, row);
    PosesRecord record;
    record.frames = 3;
    for (int i = 0; i < bodies; ++i) record.bodies.append(PoseBody());
    QCOMPARE(PosesRowText(record, "run/t.poses.json"), row);
  }
};

KESK_TEST(PosesRecordTest)
#include "PosesRecordTest.moc"

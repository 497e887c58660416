#include "KeskTest.h"

#include "commands/SubjectFacts.h"

#include <QtTest>

// The subject worked out from the window's facts: the first fact that holds wins.
class SubjectFactsTest : public QObject {
  Q_OBJECT

 private slots:
  void firstFactWins_data() {
    QTest::addColumn<QString>("facts");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("space");
    QTest::newRow("nothing") << "" << int(SubjectKind::Nothing) << "" << "Strength";
    QTest::newRow("a part in a study workspace") << "part" << int(SubjectKind::StudySetup) << "solid" << "Strength";
    QTest::newRow("a picked edge") << "part edge" << int(SubjectKind::Edge) << "edge:7" << "Strength";
    QTest::newRow("a picked face over an edge") << "part edge face" << int(SubjectKind::Face) << "face:3" << "Strength";
    QTest::newRow("a result") << "part face result" << int(SubjectKind::StudyResult) << "Thermal" << "Strength";
    QTest::newRow("a result picked on") << "part face result picked" << int(SubjectKind::Face) << "face:3"
                                        << "Strength";
    QTest::newRow("a solve running") << "part result running" << int(SubjectKind::StudyRunning) << "Strength"
                                     << "Strength";
    QTest::newRow("a sketch with picks") << "part running sketch" << int(SubjectKind::SketchEntities) << ""
                                         << "Strength";
    QTest::newRow("assist") << "assist part" << int(SubjectKind::Part) << "solid" << "Model";
  }
  void firstFactWins() {
    QFETCH(QString, facts);
    QFETCH(int, kind);
    QFETCH(QString, detail);
    QFETCH(QString, space);
    const QStringList on = facts.split(' ', Qt::SkipEmptyParts);
    SubjectFacts given;
    given.workspace = on.contains("assist") ? "Assist" : "Strength";
    if (on.contains("part")) {
      given.partsInView = 1;
      given.specNode = "solid";
    }
    if (on.contains("edge")) {
      given.pickedEdge = 7;
      given.edgeToken = "edge:7";
    }
    if (on.contains("face")) {
      given.pickedFace = 3;
      given.faceToken = "face:3";
    }
    if (on.contains("result")) {
      given.resultShown = true;
      given.resultKind = "Thermal";
    }
    given.pickedSinceResult = on.contains("picked");
    given.stressRunning = on.contains("running");
    if (on.contains("sketch")) {
      given.sketchOpen = true;
      given.sketchEntitiesPicked = 2;
    }
    const Subject subject = ResolveSubject(given);
    QCOMPARE(int(subject.kind), kind);
    QCOMPARE(subject.detail, detail);
    QCOMPARE(subject.space, space);
  }
};

KESK_TEST(SubjectFactsTest)
#include "SubjectFactsTest.moc"

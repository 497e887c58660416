#include "KeskTest.h"
#include "StandinBoxes.h"

#include "BodiesTestKit.h"
#include "projectfiles/Project.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportPart.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/PanelsFamily.h"
#include "window/part/ColoursContext.h"
#include "window/part/ColoursFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/PartOnSession.h"
#include "window/documents/ProjectFamily.h"
#include "window/part/StepsFamily.h"

#include <QJsonArray>
#include <QTest>

#include <vector>

namespace {

const QJsonObject kColourBox{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}};
const QJsonObject kColourOther{
    {"kind", "box"}, {"sizeMm", QJsonArray{4, 4, 4}}, {"atMm", QJsonArray{30, 0, 0}}};
const Vec3 kColourRed{float(0xc8 / 255.0), float(0x48 / 255.0), float(0x3e / 255.0)};

QJsonObject ColourSpec(const QJsonObject& solid) {
  return QJsonObject{{"name", "block"}, {"solid", solid}};
}

int ColourRuns(const QString& log) {
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return int(file.readAll().count('\n'));
}

void ColourParts(ViewportWidget& viewport, const QStringList& names) {
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    parts.push_back(std::move(part));
  }
  viewport.TakeParts(std::move(parts));
}

// What the colours see of a window: the part in hand, the project's colours, the
// unsaved marks and steps and sayings asked for; no viewport and no session.
class ColoursFakeWindow : public ColoursContext {
 public:
  void SayEngine(const QString& text, bool) override { said << text; }
  ViewportWidget* Viewport() const override { return nullptr; }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return partInHand; }
  Project& WorkingSet() override { return project; }
  void MarkChanged() override { ++marked; }
  void PushUserStep(const QString& title, bool, std::function<bool(QString&)>, std::function<bool(QString&)>) override {
    steps << title;
  }
  const FacesByNode* NodeFacesAnsweredFor(const QByteArray&) const override { return nullptr; }

  PartOnSession partInHand;
  Project project;
  int marked = 0;
  QStringList steps;
  QStringList said;
};

}  // namespace

class MainWindowColoursTest : public QObject {
  Q_OBJECT

 private slots:
  // One body takes its colour on every face of the preview without an engine run.
  void OneBodyNeedsNoRun() {
    QTemporaryDir folder;
    BodiesKit::Env faces("KESK_STANDIN_FACES_LOG", folder.filePath("faces.log").toUtf8());
    MainWindow window;
    QVERIFY(window.viewport);
    QVERIFY(BodiesKit::OpenPart(window, folder, ColourSpec(kColourBox)));
    QVERIFY(window.viewport->PreviewFacesShown());
    QString why;
    QVERIFY(window.colours().ColourSelection("red", why));
    QCOMPARE(window.lastMessage, QString("block coloured red"));
    QCOMPARE(window.project().workingSet.colours,
             (QJsonObject{{"block", QJsonObject{{HandModelling::BodyKey(kColourBox), "#c8483e"}}}}));
    const QHash<int, Vec3> painted = window.viewport->FaceColours();
    QCOMPARE(painted.size(), 6);
    for (const Vec3& colour : painted) QCOMPARE(colour, kColourRed);
    QCOMPARE(ColourRuns(folder.filePath("faces.log")), 0);

    QVERIFY(window.colours().ColourSelection("NONE", why));
    QCOMPARE(window.lastMessage, QString("block drawn in its own grey again"));
    QVERIFY(window.viewport->FaceColours().isEmpty());
    // The last colour gone, the owner goes too: the project writes no "colours".
    QCOMPARE(window.project().workingSet.colours, QJsonObject());

    QVERIFY(window.steps().UndoUserStep(why));
    QCOMPARE(window.viewport->FaceColours().size(), 6);
    QVERIFY(!window.colours().ColourSelection("Mauve", why));
    QCOMPARE(why, QString("Swatch Mauve not found."));
  }

  // A colour text that reads as no colour is drawn in the body's own grey, never black.
  void UnreadableColourIsNoColour() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(window, folder, ColourSpec(kColourBox)));
    window.project().workingSet.colours =
        QJsonObject{{"block", QJsonObject{{HandModelling::BodyKey(kColourBox), "not a colour"}}}};
    window.viewport->SetFaceColours({{1, Vec3{1, 1, 1}}});
    window.colours().PaintBodyColours();
    QVERIFY(window.viewport->FaceColours().isEmpty());
  }

  // Two bodies ask the engine once per spec text, and paint each body's faces.
  void TwoBodiesRunOnce() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QTemporaryDir folder;
    BodiesKit::Env faces("KESK_STANDIN_FACES_LOG", folder.filePath("faces.log").toUtf8());
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(
        window, folder, ColourSpec(QJsonObject{{"kind", "fuse"}, {"a", kColourBox}, {"b", kColourOther}})));
    window.partInHand.nodeAddress = "solid.b";
    QString why;
    QVERIFY(window.colours().ColourSelection("Red", why));
    QVERIFY(window.colours().colourRunBusy);
    QVERIFY(window.colours().ColourSelection("red", why));
    QTRY_VERIFY_WITH_TIMEOUT(!window.viewport->FaceColours().isEmpty(), 60000);
    // The stand-in deals the box's faces out in turn: the second body leaves 2, 4 and 6.
    QCOMPARE(
        QList<int>(window.viewport->FaceColours().keyBegin(), window.viewport->FaceColours().keyEnd()).size(),
        3);
    QVERIFY(window.viewport->FaceColours().contains(2));
    QVERIFY(window.viewport->FaceColours().contains(6));
    window.colours().PaintBodyColours();
    QVERIFY(!window.colours().colourRunBusy);
    QCOMPARE(ColourRuns(folder.filePath("faces.log")), 1);
    QFile written(QDir(window.colours().colourTemp->path()).filePath("colour-faces.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), HandChainFamily::SpecBytes(window.partInHand.spec));
  }

  // The faces the node lighting was told for the same spec paint the colours without a
  // run of their own; a lighting answer that failed does not serve.
  void TheNodeLightingAnswerServes() {
    // Pins the placeholder box's exact record, which this test is about.
    const StandinBoxes boxes;
    QTemporaryDir folder;
    BodiesKit::Env faces("KESK_STANDIN_FACES_LOG", folder.filePath("faces.log").toUtf8());
    MainWindow window;
    QVERIFY(BodiesKit::OpenPart(
        window, folder, ColourSpec(QJsonObject{{"kind", "fuse"}, {"a", kColourBox}, {"b", kColourOther}})));
    const QByteArray spec = HandChainFamily::SpecBytes(window.partInHand.spec);
    window.panels().LightFacesOfNode("solid.a");
    QTRY_COMPARE_WITH_TIMEOUT(window.panels().nodeFacesAnsweredFor, spec, 60000);
    QVERIFY(window.panels().nodeFacesWhy.isEmpty());
    QCOMPARE(ColourRuns(folder.filePath("faces.log")), 1);
    window.partInHand.nodeAddress = "solid.b";
    QString why;
    QVERIFY(window.colours().ColourSelection("Red", why));
    QVERIFY(!window.colours().colourRunBusy);
    QCOMPARE(QList<int>(window.viewport->FaceColours().keyBegin(), window.viewport->FaceColours().keyEnd()).size(),
             3);
    QVERIFY(window.viewport->FaceColours().contains(2));
    QCOMPARE(ColourRuns(folder.filePath("faces.log")), 1);

    window.panels().nodeFacesWhy = "the engine did not answer";
    window.panels().facesByNode = FacesByNode();
    window.viewport->SetFaceColours({});
    window.colours().PaintBodyColours();
    QVERIFY(window.colours().colourRunBusy);
    QVERIFY(window.viewport->FaceColours().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!window.colours().colourRunBusy, 60000);
    QCOMPARE(ColourRuns(folder.filePath("faces.log")), 2);
    QVERIFY(window.viewport->FaceColours().contains(2));
  }

  // Without a part session, the part selected in the viewport is coloured by its name.
  void PartsOwner() {
    MainWindow window;
    QString why;
    QVERIFY(!window.colours().ColourSelection("Red", why));
    QCOMPARE(why, QString("Select a body first."));
    ColourParts(*window.viewport, {"bolt", "nut"});
    window.viewport->SelectPart(1);
    QVERIFY(window.colours().ColourSelection("Teal", why));
    QCOMPARE(window.lastMessage, QString("nut colour teal"));
    QCOMPARE(window.project().workingSet.colours, (QJsonObject{{"parts", QJsonObject{{"nut", "#3a9c95"}}}}));
    Vec3 colour;
    QVERIFY(!window.viewport->PartPaint(0, colour));
    QVERIFY(window.viewport->PartPaint(1, colour));
    QCOMPARE(colour, (Vec3{float(0x3a / 255.0), float(0x9c / 255.0), float(0x95 / 255.0)}));
    QVERIFY(window.colours().ColourSelection("none", why));
    QCOMPARE(window.lastMessage, QString("nut colour reset"));
    QVERIFY(!window.viewport->PartPaint(1, colour));
    QCOMPARE(window.project().workingSet.colours, QJsonObject());
  }
};

// The colours on a window of their own: what follows an edit of the part, without the
// main window behind them.
class ColoursFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // An edit of one body carries its colour to the new key; the old key stays for the undo.
  void ColourFollowsAnEdit() {
    ColoursFakeWindow window;
    ColoursFamily colours(window);
    window.partInHand.name = "block";
    const QJsonObject before =
        ColourSpec(QJsonObject{{"kind", "fuse"}, {"a", kColourBox}, {"b", kColourOther}});
    QJsonObject grown = kColourBox;
    grown.insert("sizeMm", QJsonArray{40, 10, 5});
    const QJsonObject after = ColourSpec(QJsonObject{{"kind", "fuse"}, {"a", grown}, {"b", kColourOther}});
    colours.FollowBodyColours(before);
    QCOMPARE(window.marked, 0);
    colours.PutColour("block", HandModelling::BodyKey(kColourBox), "#c8483e");
    QCOMPARE(window.marked, 1);
    colours.FollowBodyColours(after);
    const QJsonObject carried{{HandModelling::BodyKey(kColourBox), "#c8483e"},
                              {HandModelling::BodyKey(grown), "#c8483e"}};
    QCOMPARE(window.project.colours.value("block").toObject(), carried);
    QCOMPARE(window.marked, 2);
    colours.FollowBodyColours(before);
    QCOMPARE(window.project.colours.value("block").toObject(), carried);
    QCOMPARE(colours.colourSpec, before);
    QCOMPARE(colours.ColoursSaid(), QStringList());
    window.partInHand.spec = before;
    QCOMPARE(colours.ColoursSaid(), QStringList{"solid.a  #c8483e"});
    // Nothing of it is an undoable step of its own, and nothing is said.
    QVERIFY(window.steps.isEmpty());
    QVERIFY(window.said.isEmpty());
  }
};

KESK_TEST(MainWindowColoursTest)
KESK_TEST(ColoursFamilyTest)
#include "MainWindowColoursTest.moc"

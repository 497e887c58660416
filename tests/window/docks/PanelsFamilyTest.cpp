#include "KeskTest.h"
#include "FamilyFakes.h"

#include "window/docks/PanelsContext.h"
#include "window/docks/PanelsFamily.h"
#include "window/PartOnSession.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The panels on their own: a bare Properties tree or none, no viewport, no session, and
// a part whose field edits the case answers itself.
class PanelsOnABareTree final : public PanelsContext {
 public:
  std::unique_ptr<QTreeWidget> properties;
  PartOnSession part;
  QJsonObject spec;
  QList<PartSubshape> subshapes;
  bool showFeature = false;
  bool filling = false;
  QStringList said;          // each sentence, "!" in front of a warning
  QStringList fieldsSet;     // "field=value" for each edit asked
  QString fieldRefusal;      // the edit's refusal; empty takes it
  int eyesRefreshed = 0;
  QHash<QString, ToolRowService> services;
  QStringList edited;  // each spec file the editor was asked to open
  QString nodeSaid;
  bool nodeSaidQuiet = false;
  int nodeSaidHeld = 0;

  void SayEngine(const QString& text, bool warning) override {
    said << (warning ? QStringLiteral("!") : QString()) + text;
  }
  ViewportWidget* Viewport() const override { return nullptr; }
  void RefreshEyesNow() override { ++eyesRefreshed; }
  QString& NodeSaid() override { return nodeSaid; }
  bool& NodeSaidQuiet() override { return nodeSaidQuiet; }
  void HoldNodeSaid() override { ++nodeSaidHeld; }
  EngineSession* Session() const override { return nullptr; }
  PartOnSession& PartInHand() override { return part; }
  const QJsonObject& PartSpec() const override { return spec; }
  QByteArray SpecBytes(const QJsonObject& of) const override { return QJsonDocument(of).toJson(QJsonDocument::Compact); }
  const QList<PartSubshape>& Subshapes() const override { return subshapes; }
  int PickedVertex() const override { return -1; }
  QString HandRefusal() const override { return QString(); }
  QString PartName() const override { return QString(); }
  bool SetPartField(const QString& field, const QString& value, QString& reason) override {
    fieldsSet << field + QLatin1Char('=') + value;
    reason = fieldRefusal;
    return fieldRefusal.isEmpty();
  }
  void AddToolRowService(const QString& name, ToolRowService service) override { services.insert(name, service); }
  QAction* Command(const QString&) const override { return nullptr; }
  bool EditSpecFile(const QString& path, const QString&, QString&) override {
    edited << path;
    return true;
  }
  QTreeWidget* ModelTree() const override { return nullptr; }
  QTreeWidget* PropertiesTree() const override { return properties.get(); }
  bool PropertiesShowFeature() const override { return showFeature; }
  bool& PropertiesSpokeOfFeature() override { return showFeature; }
  bool& FillingDetails() override { return filling; }
  ProjectFamily& project() override { Reached("the project"); }
  SketchFamily& sketch() override { Reached("the sketch"); }
  SelectionFamily& selection() override { Reached("the selection"); }
  MeasureFamily& measure() override { Reached("the measure tool"); }
  ColoursFamily& colours() override { Reached("the body colours"); }
  RunsFamily& runs() override { Reached("the runs"); }

 private:
  [[noreturn]] static void Reached(const char* what) {
    FamilyFakes::Reached("the panels", what);
  }
};

}  // namespace

// The side panels' rows and handlers built on a context of their own, without the window.
class PanelsFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Without a Properties tree no row is made and nothing is touched; with one, each
  // maker adds a top-level row whose tooltip repeats its value.
  void rowMakersNeedATree() {
    PanelsOnABareTree window;
    PanelsFamily panels(window);
    QCOMPARE(panels.HandDetailRow(QStringLiteral("volume"), QStringLiteral("1 mm3")), nullptr);
    QCOMPARE(panels.ProjectRow(QStringLiteral("engine"), QStringLiteral("kesk 2")), nullptr);
    panels.HandTimingRow(QStringLiteral("load"), 3, {});
    window.properties = std::make_unique<QTreeWidget>();
    window.properties->setColumnCount(2);
    QTreeWidgetItem* row = panels.ProjectRow(QStringLiteral("written by"), QStringLiteral("Kesk"));
    QVERIFY(row);
    QCOMPARE(row->text(0), QStringLiteral("Written by"));
    QCOMPARE(row->toolTip(1), QStringLiteral("Kesk"));
    QCOMPARE(window.properties->topLevelItemCount(), 1);
  }

  void timingRows_data() {
    QTest::addColumn<double>("roundTripMs");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("not asked") << -1.0 << QJsonObject{{"ms", 2}} << QStringLiteral("N/A");
    QTest::newRow("with the kernel's time") << 12.25 << QJsonObject{{"ms", 3.5}}
                                            << QStringLiteral("12.3 ms round trip (kernel 3.500 ms)");
    QTest::newRow("kernel's time not a number") << 8.0 << QJsonObject{{"ms", "3"}}
                                                << QStringLiteral("8.0 ms round trip");
    QTest::newRow("no kernel time") << 0.0 << QJsonObject() << QStringLiteral("0.0 ms round trip");
  }

  void timingRows() {
    QFETCH(double, roundTripMs);
    QFETCH(QJsonObject, answer);
    QFETCH(QString, shown);
    PanelsOnABareTree window;
    window.properties = std::make_unique<QTreeWidget>();
    PanelsFamily panels(window);
    panels.HandTimingRow(QStringLiteral("tessellate"), roundTripMs, answer);
    QCOMPARE(window.properties->topLevelItemCount(), 1);
    QCOMPARE(window.properties->topLevelItem(0)->text(1), shown);
  }

  // The material row asks the part for a new, named material only, and says a refusal
  // as a warning; the Visible row without a viewport still reads the eye column again.
  void bodyRowsAskThePart() {
    PanelsOnABareTree window;
    window.spec = QJsonObject{{"material", "Steel"}};
    PanelsFamily panels(window);
    panels.OnBodyMaterialChosen(QString());
    panels.OnBodyMaterialChosen(QStringLiteral("Steel"));
    QCOMPARE(window.fieldsSet, QStringList());
    panels.OnBodyMaterialChosen(QStringLiteral("Brass"));
    QCOMPARE(window.fieldsSet, QStringList({QStringLiteral("material=Brass")}));
    QCOMPARE(window.said, QStringList());
    window.fieldRefusal = QStringLiteral("The part session is not running.");
    panels.OnBodyMaterialChosen(QStringLiteral("Aluminium 6061"));
    QCOMPARE(window.said, QStringList({QStringLiteral("!The part session is not running.")}));
    panels.OnBodyVisibleToggled(false);
    QCOMPARE(window.eyesRefreshed, 1);
  }

  // Clicks by coordinates refuse without a viewport, each with its own sentence.
  void picksRefuseWithoutAViewport() {
    PanelsOnABareTree window;
    PanelsFamily panels(window);
    QString why;
    QVERIFY(!panels.PickFaceAt(1, 1, why));
    QCOMPARE(why, QStringLiteral("No part in preview. Open a part to pick a face."));
    QVERIFY(!panels.PickEdgeAt(1, 1, why));
    QCOMPARE(why, QStringLiteral("No part in preview. Open a part to pick an edge."));
    QVERIFY(!panels.PickForMeasureAt(1, 1, false, why));
    QCOMPARE(why, QStringLiteral("No part in preview."));
  }

  // An empty part writes no feature or body rows and leaves the filling flag as it was.
  void emptyPartWritesNoPartRows() {
    PanelsOnABareTree window;
    window.properties = std::make_unique<QTreeWidget>();
    PanelsFamily panels(window);
    for (const bool feature : {true, false}) {
      window.showFeature = feature;
      if (feature) panels.ShowPropertiesOfHand();
      else panels.ShowBodyProperties();
      QCOMPARE(window.properties->topLevelItemCount(), 0);
      QVERIFY(!window.filling);
    }
  }

  // Nothing held, nothing said; a held node gone from the spec after an edit is said to
  // be gone, stays held, and no faces run is asked for it.
  void heldNodeGoneAfterAnEdit() {
    PanelsOnABareTree window;
    PanelsFamily panels(window);
    panels.RefreshNodeSaid();
    QCOMPARE(window.nodeSaid, QString());
    panels.heldNode = QStringLiteral("solid.c");
    panels.RefreshNodeSaid();
    QCOMPARE(window.nodeSaid, QStringLiteral("solid.c  is no longer in the tree after the edit"));
    QCOMPARE(panels.nodeFacesRuns, 0);
    QCOMPARE(panels.heldNode, QStringLiteral("solid.c"));
  }

  // A refused faces run replaces the node's sentence; it is said as a warning only when
  // the sentence is not to be quiet, and the quiet wish is used up either way.
  void refusedFacesSaidUnlessQuiet() {
    PanelsOnABareTree window;
    PanelsFamily panels(window);
    panels.heldNode = QStringLiteral("solid.a");
    panels.nodeFacesWhy = QStringLiteral("the faces run timed out");
    window.nodeSaidQuiet = true;
    panels.SayFacesOfNode();
    QVERIFY2(window.nodeSaid.endsWith(QStringLiteral("  the faces run timed out")), qPrintable(window.nodeSaid));
    QCOMPARE(window.said, QStringList());
    QVERIFY(!window.nodeSaidQuiet);
    panels.SayFacesOfNode();
    QCOMPARE(window.said, QStringList({QLatin1Char('!') + window.nodeSaid}));
  }

  // With nothing selected the tool row's service refuses with the person's next step,
  // and the editor is not asked to open anything.
  void editSpecNeedsASelection() {
    PanelsOnABareTree window;
    PanelsFamily panels(window);
    panels.WirePanels();
    QVERIFY(window.services.contains(QStringLiteral("EditSpecOfSelection")));
    QString why;
    QVERIFY(!window.services.value(QStringLiteral("EditSpecOfSelection"))({}, why));
    QCOMPARE(why, QStringLiteral("No part selected. Select a part in the viewport or the Model Tree."));
    QCOMPARE(window.edited, QStringList());
  }
};

KESK_TEST(PanelsFamilyTest)
#include "PanelsFamilyTest.moc"

/*
 * Builds assembly records as JSON, shows them in a viewport and checks the summary text and the
 * parts that result. A record can hold a tree, a flat list of parts, or both; the tree is
 * preferred, and when it cannot be read the flat list is drawn and the summary says why. The
 * leaves name box.step while the shared directory holds box.stl, so the mesh is found under the
 * part's own base name. That file is written once, before the tests run.
 */
#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "engine/Engine.h"
#include "viewport/MeshReading.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ViewportFixtures;

namespace {

// Makes a part node whose position and turn sit under place.inRoot. The defaults give a complete
// placement, so a test passes only the axis or angle it wants to vary.
QJsonObject Leaf(const QString& name, const QJsonValue& axis = QJsonArray{0, 0, 1},
                 const QJsonValue& angle = 0.0) {
  QJsonObject inRoot{{"atMm", QJsonArray{0, 0, 0}}, {"axis", axis}};
  // Only an undefined value leaves the key out. A default-constructed QJsonValue is null, not
  // undefined, so it is stored as a JSON null.
  if (!angle.isUndefined()) inRoot.insert("angleDeg", angle);
  return {{"kind", "part"}, {"name", name}, {"path", "box.step"}, {"place", QJsonObject{{"inRoot", inRoot}}}};
}

// levels assemblies nested inside one another, the innermost holding the part.
QJsonObject Nested(int levels, const QJsonObject& leaf) {
  QJsonObject node{{"kind", "assembly"}, {"children", QJsonArray{leaf}}};
  // Wraps from the inside out. The innermost assembly already counts as one level, so the loop
  // starts at 1.
  for (int i = 1; i < levels; ++i) node = QJsonObject{{"kind", "assembly"}, {"children", QJsonArray{node}}};
  return node;
}

}  // namespace

// Assembly records drawn through their trees or their flat lists.
class ViewportAssemblyTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

 private slots:
  void initTestCase() {
    Engine::SetProjectRoot(QString());
    QVERIFY(WriteStl(dir.filePath("box.stl"), BoxTriangles({0, 0, 0}, {10, 10, 10})));
  }

  void trees_data() {
    QTest::addColumn<QJsonObject>("tree");
    QTest::addColumn<QString>("summary");
    const QJsonArray flat{QJsonObject{{"name", "flat"}, {"path", "box.step"}, {"atMm", QJsonArray{0, 0, 0}}}};
    const QString flatSummary = "deep: 1 part, 1 drawn from their meshes, 0 as a measured box, 0 not drawn";
    // The root wraps the nested levels and is not counted itself: 256 assemblies below it are
    // still read, and one more sends the record to its flat list.
    QTest::newRow("256 levels") << QJsonObject{{"kind", "assembly"},
                                               {"children", QJsonArray{Nested(256, Leaf("p"))}}}
                                << "deep: 1 part through its sub-assemblies, 1 drawn from 1 mesh file, 0 as "
                                   "a measured box, 0 not drawn";
    QTest::newRow("257 levels")
        << QJsonObject{{"kind", "assembly"}, {"children", QJsonArray{Nested(257, Leaf("p"))}}}
        << flatSummary +
               "; not read through its tree because the tree is deeper than the 256 levels kesk cad "
               "assemble allows";
    // One node of an unknown kind rejects the whole tree, even though the part beside it could be
    // placed. The root here has no kind and is accepted without one.
    QTest::newRow("a joint")
        << QJsonObject{{"children", QJsonArray{Leaf("p"), QJsonObject{{"kind", "joint"}, {"name", "hinge"}}}}}
        << flatSummary +
               "; not read through its tree because the tree holds hinge as a node "
               "of kind \"joint\", which is neither a part nor an assembly";
    QTest::newRow("no angle") << QJsonObject{{"children",
                                              QJsonArray{Leaf("p", QJsonArray{0, 0, 1}, QJsonValue())}}}
                              << flatSummary +
                                     "; not read through its tree because the tree does not say where p "
                                     "sits in the assembly; the record was written before kesk cad "
                                     "assemble recorded that, and assembling again writes it";
    QTest::newRow("two-number axis")
        << QJsonObject{{"children", QJsonArray{Leaf("p", QJsonArray{0, 1}, 10.0)}}}
        << flatSummary +
               "; not read through its tree because the tree does not say where p sits in the assembly; "
               "the record was written before kesk cad assemble recorded that, and assembling again "
               "writes it";
  }

  void trees() {
    QFETCH(QJsonObject, tree);
    QFETCH(QString, summary);
    const QJsonArray flat{QJsonObject{{"name", "flat"}, {"path", "box.step"}, {"atMm", QJsonArray{0, 0, 0}}}};
    ViewportWidget view;
    QString reason;
    // Falling back to the flat list still counts as shown, so the result is true for each row and
    // only the summary tells the two routes apart.
    QVERIFY(view.ShowAssembly({{"name", "deep"}, {"tree", tree}, {"parts", flat}}, dir.path(), reason));
    QCOMPARE(reason, summary);
  }

  void tenPartsOnOneFileShareTheFirstsMesh() {
    QJsonArray children;
    // The axis has length 0.4, so the 90 degrees given with it must not turn the part.
    for (int i = 0; i < 10; ++i) children.append(Leaf(QString("p%1").arg(i), QJsonArray{0, 0, 0.4}, 90.0));
    ViewportWidget view;
    QString reason;
    QVERIFY(view.ShowAssembly({{"name", "row"}, {"tree", QJsonObject{{"children", children}}}}, dir.path(),
                              reason));
    QCOMPARE(
        reason,
        QString("row: 10 parts through its sub-assemblies, 10 drawn from 1 mesh file, 0 as a measured box, 0 "
                "not drawn"));
    // The first part holds the mesh itself, marked by -1; the nine others give its index, 0, as
    // their holder.
    QCOMPARE(view.Parts()[0].holder, -1);
    for (int i = 1; i < 10; ++i) QCOMPARE(view.Parts()[size_t(i)].holder, 0);
    // An axis shorter than 0.5 leaves every part unturned.
    for (const ViewportPart& part : view.Parts()) QVERIFY(!part.turned);
  }

  // A view closed while the tree's meshes are read is not touched again: the flat list
  // is not tried on it.
  void aViewClosedDuringTheReadIsLeftAlone() {
    QTemporaryDir own;
    QVERIFY(WriteStl(own.filePath("plane.stl"), PlaneCorners(300)));
    QJsonObject leaf = Leaf("p");
    leaf.insert("path", "plane.step");
    const QJsonArray flat{QJsonObject{{"name", "flat"}, {"path", "plane.step"}, {"atMm", QJsonArray{0, 0, 0}}}};
    SetMeshReadingPatienceMs(0);
    // The view lives on the heap because the timer deletes it, and the QPointer turns null at that
    // moment, which is what the check below reads.
    QPointer<ViewportWidget> view = new ViewportWidget;
    // A zero timer fires only once events are processed, so the deletion lands inside ShowAssembly
    // while it waits for the meshes.
    QTimer::singleShot(0, this, [view] { delete view.data(); });
    QString reason;
    const bool shown = view->ShowAssembly(
        {{"name", "closing"}, {"tree", QJsonObject{{"children", QJsonArray{leaf}}}}, {"parts", flat}}, own.path(),
        reason);
    // Put back before the checks: a failing QVERIFY returns from the function at once and would
    // leave the patience at 0 for later tests.
    SetMeshReadingPatienceMs(400);
    QVERIFY(!shown);
    QVERIFY(!view);
    QCOMPARE(reason, QString("the view was closed while its mesh files were read"));
  }

  void flatTurnNotes_data() {
    QTest::addColumn<double>("turn");
    QTest::addColumn<QString>("why");
    QTest::newRow("none") << 0.0 << "";
    // A turn this small is treated as none and leaves no note on the part.
    QTest::newRow("below the note") << 0.00005 << "";
    QTest::newRow("noted") << 30.0
                           << "the record gives its turn as 30 degrees and no axis, so it is drawn unturned";
  }

  void flatTurnNotes() {
    QFETCH(double, turn);
    QFETCH(QString, why);
    const QJsonArray flat{
        QJsonObject{{"name", "p"}, {"path", "box.step"}, {"atMm", QJsonArray{0, 0, 0}}, {"turnedDeg", turn}}};
    ViewportWidget view;
    QString reason;
    QVERIFY(view.ShowAssembly({{"parts", flat}}, dir.path(), reason));
    QCOMPARE(view.Parts()[0].why, why);
    QVERIFY(!view.Parts()[0].turned);
  }
};

KESK_TEST(ViewportAssemblyTest)
#include "ViewportAssemblyTest.moc"

#include "DirectTestKit.h"
#include "window/part/StepsFamily.h"

#include "project/History.h"
#include "viewport/ViewportWidget.h"
#include "window/modelling/DirectFamily.h"
#include "window/part/NodesFamily.h"

#include <vector>

using DirectTestKit::Env;

namespace {

// The part.set requests the stand-in took, as "address=value".
QStringList FieldSets(const QString& log) {
  // Other operations in the log are skipped and the order of the sets is kept, so a comparison
  // with a one-item list also rules out a second part.set.
  QStringList sets;
  for (const QJsonObject& request : DirectTestKit::Requests(log))
    if (request.value("op").toString() == "part.set")
      sets << QStringLiteral("%1=%2").arg(request.value("address").toString(),
                                          request.value("value").toString());
  return sets;
}

}  // namespace

class MainWindowDirectFieldsTest : public QObject {
  Q_OBJECT

 private slots:
  void NoPartRefuses() {
    MainWindow w;
    QString why;
    QVERIFY(!w.nodes().SetPartField("solid.radiusMm", "2", why));
    QCOMPARE(why, QString("No part open."));
  }

  // Which road a typed value takes: a unit in letters through the engine first, the
  // session's own millimetres and expressions as text, the ending tested with case.
  void Routing_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("units");
    // The set carries the converted number without a unit: 0.5 in times 25.4 gives 12.7, and 2
    // inches in the next row give 50.8.
    QTest::newRow("inches") << "solid.radiusMm"
                            << "0.5 in"
                            << "solid.radiusMm=12.7" << true;
    QTest::newRow("inch mark") << "solid.radiusMm"
                               << "2\""
                               << "solid.radiusMm=50.8" << true;
    QTest::newRow("mm as text") << "solid.radiusMm"
                                << "20 mm"
                                << "solid.radiusMm=20 mm" << false;
    QTest::newRow("expression") << "solid.radiusMm"
                                << "2*3"
                                << "solid.radiusMm=2*3" << false;
    // The address ends in "mm" and not "Mm", so it does not count as a length field: "1 in" goes
    // through as typed and the units log is never made.
    QTest::newRow("lower case ending") << "solid.radiusmm"
                                       << "1 in"
                                       << "solid.radiusmm=1 in" << false;
    // A name may hold a blank followed by letters without being read as a number with a unit.
    QTest::newRow("name with a blank") << "name"
                                       << "Side bracket"
                                       << "name=Side bracket" << false;
    // The text is not trimmed on its way to the engine; both blanks are still in the logged value.
    QTest::newRow("spaces kept") << "solid.radiusMm"
                                 << " 5 "
                                 << "solid.radiusMm= 5 " << false;
  }
  void Routing() {
    QFETCH(QString, address);
    QFETCH(QString, value);
    QFETCH(QString, set);
    QFETCH(bool, units);
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    const QString unitsLog = folder.filePath("units.log");
    // Set before the window is built, so anything it starts can see the variables. Locals are
    // destroyed in reverse order, so the window goes before the variables and the folder do.
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    Env unitsLogged("KESK_STANDIN_UNITS_LOG", unitsLog.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    QString why;
    QVERIFY2(w.nodes().SetPartField(address, value, why), qPrintable(why));
    QTRY_COMPARE(FieldSets(log), QStringList{set});
    // The file exists only if the units road was taken. It is checked after the set has arrived,
    // by which time any conversion is over, since the converted number is part of that set.
    QCOMPARE(QFile::exists(unitsLog), units);
    QTRY_VERIFY(!w.partInHand.spec.isEmpty());
  }

  // The part's name also names its files: one that could not be a file name is refused
  // with the whole name quoted, and nothing reaches the engine.
  void NameThatCannotNameFilesIsRefused() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    QString why;
    // The blanks around the name are dropped before it is tested and quoted, as the expected
    // sentence shows; the slash and the leading dots are what it is refused for.
    QVERIFY(!w.nodes().SetPartField("name", " ../side bracket ", why));
    QCOMPARE(why, QString("\"../side bracket\" cannot be a file name: a name is one part of a path, not empty, not "
                          "\".\" or \"..\", holds no \"/\" or \"\\\" and begins with neither \"-\" nor \".\""));
    // An empty log proves nothing while work is still under way, so the window settles first.
    QVERIFY(DirectTestKit::Settled(w));
    QCOMPARE(FieldSets(log), QStringList());
  }

  // The step's title names the feature as the tree does, the field in words and the value
  // with its unit.
  void StepTitle() {
    QTemporaryDir folder;
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    QString why;
    // The blanks around the 4 are left out of the title, and the unit is added to it.
    QVERIFY(w.nodes().SetPartField("solid.radiusMm", " 4 ", why));
    // The title is known as soon as the field is set, while the undo title follows once the step
    // is done and so is waited for.
    QCOMPARE(w.steps().handStepTitle, QString("Box1 radius 4 mm"));
    QTRY_COMPARE(w.steps().UndoTitleNow(), QString("Box1 radius 4 mm"));
  }

  // A plain number for a placement or size goes with what is built on the body.
  void PlacementGoesAsACarriedSpec() {
    QTemporaryDir folder;
    const QString log = folder.filePath("requests.log");
    Env logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QJsonObject spec = DirectTestKit::BoxSpec();
    // The box becomes operand a of a cut, so moving it means moving a body that another feature is
    // built on.
    spec.insert("solid",
                QJsonObject{{"kind", "cut"},
                            {"a", DirectTestKit::BoxSpec().value("solid")},
                            {"b", QJsonObject{{"kind", "cylinder"}, {"radiusMm", 2}, {"heightMm", 5}}}});
    QVERIFY(DirectTestKit::OpenBox(w, folder, spec));
    QString why;
    // The test does not fix whether the change is accepted. It requires that no part.set was sent,
    // and that the result and the reason agree: true with an empty why, or false with a sentence.
    const bool sent = w.nodes().SetPartField("solid.a.atMm[0]", "7", why);
    QVERIFY(DirectTestKit::Settled(w));
    QVERIFY(FieldSets(log).isEmpty());
    QCOMPARE(sent, why.isEmpty());
  }

  void CarriedSentence() {
    // One feature takes the singular and two the plural, and the value is quoted as typed.
    QCOMPARE(DirectFamily::CarriedFieldSaid("solid.a.atMm[0]", "7", 1),
             QString("solid.a.atMm[0] = 7, with 1 feature built on it carried"));
    QCOMPARE(DirectFamily::CarriedFieldSaid("solid.a.sizeMm[2]", "12.5", 2),
             QString("solid.a.sizeMm[2] = 12.5, with 2 features built on it carried"));
  }

  void DragRefusals_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QString>("reason");
    // An empty part name in the other rows stands for the selected part, so those get past the
    // name check and meet the next refusal.
    QTest::newRow("no part") << "ghost"
                             << "x" << true << "there is no part called ghost in the viewport";
    // Nothing is selected here either, yet the axis is what gets named, so the axis is tested
    // before the selection.
    QTest::newRow("bad axis") << ""
                              << "W" << true << "W is not an axis of the handle; they are x, y and z";
    QTest::newRow("nothing selected") << ""
                                      << "z" << true << "Nothing selected.";
    // Differs from the row above in the handle not being armed, and that reason comes ahead of the
    // missing selection.
    QTest::newRow("move greyed") << ""
                                 << "y" << false
                                 << "nothing is open in the viewport, so there is nothing to move";
  }
  void DragRefusals() {
    QFETCH(QString, part);
    QFETCH(QString, axis);
    QFETCH(bool, armed);
    QFETCH(QString, reason);
    MainWindow w;
    w.viewport->SetMoveArmed(armed);
    QString why;
    QVERIFY(!w.direct().DragHandle(part, axis, 10, why));
    QCOMPARE(why, reason);
  }

  // A real drag along X moves the selected part that way, the handle armed by the
  // tool row's Move.
  void DragMovesThePart() {
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    // The drag needs a view that is really on screen with its final size, so the test waits for
    // the window to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    std::vector<ViewportPart> parts(1);
    parts[0].name = "plate";
    w.viewport->TakeParts(std::move(parts));
    w.viewport->SetMoveArmed(true);
    const Vec3 before = w.viewport->PlacementOf(0);
    QString why;
    // The axis is accepted in upper case too, although the refusal sentence lists x, y and z.
    QVERIFY2(w.direct().DragHandle("plate", "X", 60, why), qPrintable(why));
    const Vec3 after = w.viewport->PlacementOf(0);
    // Only the direction along x is fixed, not the distance, while y and z have to stay where they
    // were.
    QVERIFY2(after.x > before.x, qPrintable(QString::number(after.x)));
    QCOMPARE(after.y, before.y);
    QCOMPARE(after.z, before.z);
  }
};

KESK_GL_TEST(MainWindowDirectFieldsTest)
#include "MainWindowDirectFieldsTest.moc"

#include "KeskTest.h"
#include "UnitsBack.h"
#include "CamWorkspaceFixtures.h"

#include "cam/CamWorkspace.h"
#include "common/Figures.h"
#include "common/ModelHand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace CamWorkspaceFixtures;

Q_DECLARE_METATYPE(Cam::OpKind)

namespace {

const QString kOpsNoSeam = QStringLiteral(
    "this operation cannot be run yet; the milling runs Profile, Pocket Shape, Face and Drilling");
// What a profile with nothing picked goes round, by its side.
const QString kOpsWholeOutside =
    QStringLiteral("None: the whole part's outline; holes need Side Inside or Drilling");
const QString kOpsWholeInside = QStringLiteral("None: round every hole of the part");

// The rows of the form, in its order, as one letter each: shown (1) or hidden (0).
QString OpsRowsShown(const CamWorkspace& w) {
  QString shown;
  for (QWidget* row : {static_cast<QWidget*>(w.opName), static_cast<QWidget*>(w.opTool),
                       static_cast<QWidget*>(w.opSide), static_cast<QWidget*>(w.opDirection),
                       static_cast<QWidget*>(w.opHoles), static_cast<QWidget*>(w.opHoleSize), w.pickedBox,
                       static_cast<QWidget*>(w.opStepOver), static_cast<QWidget*>(w.opStepDown),
                       static_cast<QWidget*>(w.opPeck), static_cast<QWidget*>(w.opPeckDepth),
                       static_cast<QWidget*>(w.opStopShort), static_cast<QWidget*>(w.opFinalDepth)})
    shown += w.opForm->isRowVisible(row) ? u'1' : u'0';
  return shown;
}

// Every field of an ask, one "key=value" a line, in a fixed order.
QString OpsAskText(const Cam::MillAsk& a) {
  QStringList lines{"name=" + a.name,
                    "of=" + a.of,
                    QStringLiteral("tool=T%1 %2 mm kind %3").arg(a.tool.number).arg(a.tool.diameterMm).arg(int(a.tool.kind)),
                    QStringLiteral("op=%1").arg(int(a.op)),
                    QStringLiteral("stepDownMm=%1").arg(a.stepDownMm),
                    QStringLiteral("stopShort=%1 finalDepthMm=%2").arg(int(a.stopShort)).arg(a.finalDepthMm),
                    "side=" + a.side,
                    "direction=" + a.direction,
                    QStringLiteral("byDiameter=%1").arg(int(a.byDiameter)),
                    "faces=" + a.faces.join(','),
                    "edges=" + a.edges.join(','),
                    QStringLiteral("stepOverPercent=%1").arg(a.stepOverPercent),
                    QStringLiteral("holeDiameterMm=%1").arg(a.holeDiameterMm),
                    QStringLiteral("peck=%1 peckMm=%2").arg(int(a.peck)).arg(a.peckMm),
                    QStringLiteral("stockMarginMm=%1").arg(a.stockMarginMm),
                    "origin=" + a.origin,
                    "units=" + a.units,
                    "post=" + a.post,
                    QStringLiteral("rapidMmPerMin=%1").arg(a.rapidMmPerMin)};
  return lines.join('\n');
}

QString OpsAskWith(QStringList changes) {
  QStringList lines{"name=bracket profile",
                    "of=bracket.step",
                    "tool=T1 6 mm kind 0",
                    "op=0",
                    "stepDownMm=2.5",
                    "stopShort=0 finalDepthMm=0",
                    "side=outside",
                    "direction=climb",
                    "byDiameter=1",
                    "faces=",
                    "edges=",
                    "stepOverPercent=50",
                    "holeDiameterMm=5",
                    "peck=0 peckMm=2",
                    "stockMarginMm=1",
                    "origin=part",
                    "units=mm",
                    "post=linuxcnc",
                    "rapidMmPerMin=3000"};
  for (const QString& change : changes) {
    const QString key = change.section('=', 0, 0);
    for (QString& line : lines)
      if (line.startsWith(key + '=')) line = change;
  }
  return lines.join('\n');
}

// A workspace whose part is bracket.step in its own folder, with the table given there
// (the starter tools when empty).
struct OpsBench {
  QTemporaryDir dir;
  CamWorkspace w;
  explicit OpsBench(const QJsonArray& table = QJsonArray()) {
    if (!table.isEmpty())
      WriteFile(QDir(dir.path()).filePath("cam-tools.json"), QJsonDocument(QJsonObject{{"tools", table}}).toJson());
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
  }
};

QJsonObject OpsTool(int number, const char* kind, double diameter) {
  return QJsonObject{{"number", number},       {"kind", kind},          {"diameterMm", diameter}, {"flutes", 2},
                     {"feedMmPerMin", 500},    {"plungeMmPerMin", 100}, {"spindleRpm", 10000}};
}

}  // namespace

class CamWorkspaceOperationsTest : public QObject {
  Q_OBJECT

 private slots:
  // The post is shown by its controller's name; a hand or a macro naming the engine's
  // word picks the same post, so macros recorded before still play.
  // At the dock's least width and the height it has beside the part on a laptop's and on
  // a desktop's screen, each page's scrolled form ends its view under a whole row: a
  // label and its box are in sight together or wait below together, scrolled to the top
  // and to the end ("Final depth" stood cut in half over Run).
  void EachPageEndsOnAWholeRow_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("1366 x 768") << 560;
    QTest::newRow("1920 x 1080") << 740;
  }
  void EachPageEndsOnAWholeRow() {
    QFETCH(int, height);
    CamWorkspace w;
    w.resize(w.minimumSizeHint().width(), height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QString page : {"job", "tools", "operations"}) {
      w.ShowPage(page);
      QScrollArea* scroll = w.pages->currentWidget()->findChild<QScrollArea*>();
      if (!scroll) scroll = qobject_cast<QScrollArea*>(w.pages->currentWidget());
      QVERIFY(scroll);
      for (const bool toEnd : {false, true}) {
        QCoreApplication::processEvents();
        scroll->verticalScrollBar()->setValue(toEnd ? scroll->verticalScrollBar()->maximum() : 0);
        QCoreApplication::processEvents();
        const QWidget* body = scroll->widget();
        const QRect seen(QPoint(0, scroll->verticalScrollBar()->value()), scroll->viewport()->size());
        for (const QFormLayout* form : body->findChildren<QFormLayout*>()) {
          for (int row = 0; row < form->rowCount(); ++row) {
            for (const auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole}) {
              const QLayoutItem* item = form->itemAt(row, role);
              if (!item || !item->widget() || item->widget()->isHidden()) continue;
              const QRect at(item->widget()->mapTo(body, QPoint(0, 0)), item->widget()->size());
              const QLabel* label = qobject_cast<const QLabel*>(form->itemAt(row, QFormLayout::LabelRole)
                                                                    ? form->itemAt(row, QFormLayout::LabelRole)->widget()
                                                                    : nullptr);
              QVERIFY2(!seen.intersects(at) || seen.contains(at),
                       qPrintable(QString("on %1 the row %2 is cut at %3 in a view %4 to %5")
                                      .arg(page, label ? label->text() : QString::number(row))
                                      .arg(at.top())
                                      .arg(seen.top())
                                      .arg(seen.bottom())));
            }
          }
        }
      }
    }
  }

  void HandPicksThePostByEitherWord_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("word");
    QTest::newRow("the engine's word") << "linuxcnc" << "LinuxCNC" << "linuxcnc";
    QTest::newRow("the shown name") << "Grbl" << "Grbl" << "grbl";
    QTest::newRow("the other engine word") << "grbl" << "Grbl" << "grbl";
  }
  void HandPicksThePostByEitherWord() {
    QFETCH(QString, item);
    QFETCH(QString, shown);
    QFETCH(QString, word);
    CamWorkspace w;
    w.jobPost->setCurrentIndex(w.jobPost->count() - 1);
    w.show();
    ModelHand hand(&w);
    const QJsonObject reply = hand.Answer(QJsonObject{{"op", "choose"}, {"id", "cam.job.post"}, {"item", item}});
    QVERIFY2(reply.value("ok").toBool(), QJsonDocument(reply).toJson(QJsonDocument::Compact).constData());
    QCOMPARE(w.jobPost->currentText(), shown);
    QCOMPARE(w.jobPost->currentData().toString(), word);
  }

  // Four operations run; the others are greyed, cannot be chosen and say why.
  void OnlyTheFourOperationsCanBeChosen() {
    CamWorkspace w;
    QTreeWidget* tree = w.operationTree;
    QCOMPARE(tree->topLevelItemCount(), 15);
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QStringList running;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = tree->topLevelItem(i);
      const bool enabled = item->flags() & Qt::ItemIsEnabled;
      QCOMPARE(item->text(1), enabled ? QString("Runs") : QString());
      // What can be made opens the list; the greyed rest follows it.
      QCOMPARE(enabled, i < 4);
      if (enabled) {
        running << item->text(0);
        continue;
      }
      QCOMPARE(item->foreground(0).color(), QColor(0x6a, 0x6a, 0x6a));
      QCOMPARE(item->foreground(1).color(), QColor(0x6a, 0x6a, 0x6a));
      QCOMPARE(item->toolTip(0), kOpsNoSeam);
      QCOMPARE(item->toolTip(1), kOpsNoSeam);
    }
    QCOMPARE(running, QStringList({"Profile", "Pocket Shape", "Face", "Drilling"}));

    // Built with nothing to run: the notes are filled already.
    QCOMPARE(w.pickedNote->text(), kOpsWholeOutside);
    QVERIFY(!w.runButton->isEnabled());
    QCOMPARE(w.runReason->text(), QString("No part open"));
    QCOMPARE(w.runButton->text(), QString("Run Profile"));
    QCOMPARE(KeskTest::HandIdOf(w.runButton), QString("cam.run-profile"));

    QVERIFY(w.ChooseOperation(Cam::OpKind::PocketShape));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
    QCOMPARE(w.opHeading->text(), QString("Pocket Shape"));
    // Made current by hand all the same, a greyed row changes nothing.
    tree->setCurrentItem(tree->topLevelItem(4));
    QCOMPARE(w.opKind, Cam::OpKind::PocketShape);
    QCOMPARE(w.opHeading->text(), QString("Pocket Shape"));
    QCOMPARE(w.runButton->text(), QString("Run Pocket Shape"));
  }

  void RowsFollowTheOperation_data() {
    QTest::addColumn<Cam::OpKind>("op");
    QTest::addColumn<int>("holes");
    QTest::addColumn<QString>("rows");
    //                                                           NTSDHhPOdKkSF
    QTest::newRow("Profile") << Cam::OpKind::Profile << 0 << "1111001010011";
    QTest::newRow("Pocket Shape") << Cam::OpKind::PocketShape << 0 << "1101001110011";
    QTest::newRow("Face") << Cam::OpKind::Face << 0 << "1101000110011";
    QTest::newRow("Drilling by diameter") << Cam::OpKind::Drilling << 0 << "1100110001111";
    QTest::newRow("Drilling on picked holes") << Cam::OpKind::Drilling << 1 << "1100101001111";
  }
  void RowsFollowTheOperation() {
    QFETCH(Cam::OpKind, op);
    QFETCH(int, holes);
    QFETCH(QString, rows);
    CamWorkspace w;
    QVERIFY(w.ChooseOperation(op));
    w.opHoles->setCurrentIndex(holes);
    QCOMPARE(OpsRowsShown(w), rows);
    QCOMPARE(w.opHeading->text(), Cam::OpName(op));
  }

  // In a dock lower than the page's form, as on a 768-pixel screen, Run and its reason
  // are in sight without scrolling; the form above them scrolls.
  void RunIsInSightInALowDock() {
    CamWorkspace w;
    w.resize(380, 420);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowPage(QStringLiteral("operations"));
    w.runReason->setText(QStringLiteral("a reason"));
    w.runReason->show();
    QCoreApplication::processEvents();
    for (QWidget* shown : {static_cast<QWidget*>(w.runButton), static_cast<QWidget*>(w.runReason)}) {
      QVERIFY(shown->isVisible());
      QCOMPARE(shown->visibleRegion().boundingRect(), shown->rect());
      QVERIFY(w.rect().contains(QRect(shown->mapTo(&w, QPoint(0, 0)), shown->size())));
    }
    // Another page has no Run of its own.
    w.ShowPage(QStringLiteral("job"));
    QVERIFY(!w.runButton->isVisible());
  }

  // The list of operations shows every row, the greyed ones too, at the dock's sizes on
  // a laptop's and a desktop's screen: it has no scroll bar of its own inside the page's.
  void TheOperationsListShowsWhole_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("1366 x 768") << 560;
    QTest::newRow("1920 x 1080") << 740;
  }
  void TheOperationsListShowsWhole() {
    QFETCH(int, height);
    CamWorkspace w;
    w.resize(w.minimumSizeHint().width(), height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.ShowPage(QStringLiteral("operations"));
    QCoreApplication::processEvents();
    QTreeWidget* tree = w.operationTree;
    QVERIFY(!tree->verticalScrollBar()->isVisible());
    QVERIFY(!tree->horizontalScrollBar()->isVisible());
    const QRect port = tree->viewport()->rect();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QRect row = tree->visualItemRect(tree->topLevelItem(i));
      QVERIFY2(port.contains(row), qPrintable(QString("%1 at %2 to %3, the list ends at %4")
                                                  .arg(tree->topLevelItem(i)->text(0))
                                                  .arg(row.top())
                                                  .arg(row.bottom())
                                                  .arg(port.bottom())));
    }
    QVERIFY(tree->height() >= 170);
  }

  // The depth boxes act only when their check box asks for them, and say so.
  void PeckAndFinalDepthFollowTheirChecks() {
    CamWorkspace w;
    QVERIFY(!w.opPeckDepth->isEnabled());
    QCOMPARE(w.opPeckDepth->toolTip(), QString("a G81 drills to depth in one stroke"));
    QVERIFY(!w.opFinalDepth->isEnabled());
    QCOMPARE(w.opFinalDepth->toolTip(), QString("the profile runs through the stock's bottom, the stock margin under "
                                                "the part's, so the part comes free"));
    w.opPeck->setChecked(true);
    w.opStopShort->setChecked(true);
    QVERIFY(w.opPeckDepth->isEnabled());
    QCOMPARE(w.opPeckDepth->toolTip(), QString());
    QVERIFY(w.opFinalDepth->isEnabled());
    QCOMPARE(w.opFinalDepth->toolTip(), QString());
    w.opPeck->setChecked(false);
    QVERIFY(!w.opPeckDepth->isEnabled());
    QCOMPARE(w.opPeckDepth->toolTip(), QString("a G81 drills to depth in one stroke"));
    // Only a profile goes on under the part.
    w.opStopShort->setChecked(false);
    QVERIFY(w.ChooseOperation(Cam::OpKind::Drilling));
    QCOMPARE(w.opFinalDepth->toolTip(), QString("the operation runs to the depth the engine takes from the part"));
  }

  void AsksWhatTheControlsSay_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("ask");
    QTest::newRow("plain profile") << "" << OpsAskWith({});
    QTest::newRow("inside, conventional, a face and an edge")
        << "inside conventional picks"
        << OpsAskWith({"side=inside", "direction=conventional", "faces=Face3", "edges=Edge7,edge:12"});
    QTest::newRow("pocket on its floor")
        << "pocket picks"
        << OpsAskWith({"name=bracket pocket", "op=1", "faces=Face3", "edges=Edge7,edge:12", "stepOverPercent=35"});
    QTest::newRow("face takes no picks") << "face picks" << OpsAskWith({"name=bracket face", "op=2"});
    QTest::newRow("drilling on picked holes")
        << "drill picked"
        << OpsAskWith({"name=bracket drill", "tool=T3 5 mm kind 2", "op=3", "byDiameter=0", "faces=Face3,face:9",
                       "peck=1 peckMm=1.5"});
    QTest::newRow("drilling by diameter keeps the list out of the ask")
        << "drill picked by diameter"
        << OpsAskWith({"name=bracket drill", "tool=T3 5 mm kind 2", "op=3", "peck=1 peckMm=1.5"});
    QTest::newRow("job values and a stop above the bottom")
        << "job"
        << OpsAskWith({"name=roughing", "stopShort=1 finalDepthMm=-4.5", "stepDownMm=1.25", "stockMarginMm=2.5",
                       "origin=stock-centre", "units=inch", "post=grbl", "rapidMmPerMin=5000"});
  }
  void AsksWhatTheControlsSay() {
    QFETCH(QString, setup);
    QFETCH(QString, ask);
    OpsBench bench;
    CamWorkspace& w = bench.w;
    if (setup.contains("pocket")) QVERIFY(w.ChooseOperation(Cam::OpKind::PocketShape));
    if (setup.contains("face")) QVERIFY(w.ChooseOperation(Cam::OpKind::Face));
    if (setup.contains("picks")) {
      // Picked while a profile, which takes edges too; the picks stay for the next.
      QVERIFY(w.ChooseOperation(Cam::OpKind::Profile));
      for (const char* name : {"Face3", "Edge7", "edge:12"}) w.AddPicked(name);
      if (setup.contains("pocket")) QVERIFY(w.ChooseOperation(Cam::OpKind::PocketShape));
      if (setup.contains("face")) QVERIFY(w.ChooseOperation(Cam::OpKind::Face));
      if (setup.contains("pocket")) w.opStepOver->setValue(35);
    }
    if (setup.contains("inside")) w.opSide->setCurrentIndex(1);
    if (setup.contains("conventional")) w.opDirection->setCurrentIndex(1);
    if (setup.contains("drill")) {
      QVERIFY(w.ChooseOperation(Cam::OpKind::Drilling));
      w.opHoles->setCurrentIndex(1);
      w.AddPicked("Face3");
      w.AddPicked("face:9");
      w.opPeck->setChecked(true);
      w.opPeckDepth->setValue(1.5);
      if (setup.contains("by diameter")) w.opHoles->setCurrentIndex(0);
    }
    if (setup == "job") {
      w.opName->setText("  roughing ");
      w.opStopShort->setChecked(true);
      w.opFinalDepth->setValue(-4.5);
      w.opStepDown->setValue(1.25);
      w.jobMargin->setValue(2.5);
      w.jobOrigin->setCurrentIndex(2);
      w.jobUnits->setCurrentIndex(1);
      w.jobPost->setCurrentIndex(1);
      // Shown by the controller's name; the ask below keeps the engine's word.
      QCOMPARE(w.jobPost->currentText(), QString("Grbl"));
      w.jobRapid->setValue(5000);
    }
    QCOMPARE(OpsAskText(w.CurrentAsk()), ask);
    if (setup.contains("by diameter")) QCOMPARE(w.Picked(), QStringList({"Face3", "face:9"}));
  }

  // The program's units start as the figures the dock shows; a change of the system shown
  // changes only what is shown, never the units a program is written in, and a program
  // read is in the units it was posted in.
  void ProgramUnitsAreTheProgramsNotTheShownOnes_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("opened");    // under inches, once set up
    QTest::addColumn<QStringList>("after");  // once millimetres are shown, then inches again
    QTest::newRow("as first shown") << "" << "inch" << QStringList{"inch", "inch"};
    QTest::newRow("picked") << "picked" << "mm" << QStringList{"mm", "mm"};
    QTest::newRow("a program posted in millimetres") << "read" << "mm" << QStringList{"mm", "mm"};
  }
  void ProgramUnitsAreTheProgramsNotTheShownOnes() {
    QFETCH(QString, setup);
    QFETCH(QString, opened);
    QFETCH(QStringList, after);
    const KeskTest::UnitsBack back;
    Figures::Now().system = Figures::System::Inches;
    CamWorkspace w;
    QCOMPARE(w.jobUnits->currentText(), QString("inch"));
    if (setup == "picked") {
      w.jobUnits->setCurrentIndex(0);
      emit w.jobUnits->activated(0);
    }
    QTemporaryDir dir;
    if (setup == "read") QVERIFY(w.ShowProgram(WritePair(dir.path(), "p", ProfileText())));
    QCOMPARE(w.jobUnits->currentText(), opened);
    QStringList seen;
    for (const Figures::System system : {Figures::System::Millimetres, Figures::System::Inches}) {
      Figures::Now().system = system;
      w.FollowUnits();
      seen << w.jobUnits->currentText();
    }
    QCOMPARE(seen, after);
  }

  void RunSaysWhyNot_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("engine first") << "no engine" << "the Kesk command line is not beside this window"
                                  << "Run Profile on bracket";
    QTest::newRow("no part") << "no part" << "No part open" << "Run Profile";
    QTest::newRow("no part, with the window's note") << "no part noted" << "No solid part is open" << "Run Profile";
    QTest::newRow("no end mill for a profile")
        << "balls" << "no tool in the table is an end mill, and the engine's Profile cuts with one"
        << "Run Profile on bracket";
    QTest::newRow("no drill nor end mill for drilling")
        << "balls drilling" << "no tool in the table is a drill or an end mill" << "Run Drilling on bracket";
    QTest::newRow("a pocket without its floor")
        << "pocket" << "the pocket names no floor. Pick the pocket's floor face in the viewport and add it"
        << "Run Pocket Shape on bracket";
    QTest::newRow("picked holes without a pick")
        << "picked holes"
        << "the drilling names no hole. Pick a hole's face in the viewport and add it, or drill by diameter"
        << "Run Drilling on bracket";
    QTest::newRow("nothing in the way") << "" << "" << "Run Profile on bracket";
    // The window notes the engine and the part again whenever the job or a file is
    // opened: a run going keeps Run off through both, until it ends.
    QTest::newRow("a run going, noted again") << "running" << "an operation is running"
                                              << "Run Profile on bracket";
    QTest::newRow("a run that ended") << "running ended" << "" << "Run Profile on bracket";
  }
  void RunSaysWhyNot() {
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    QFETCH(QString, text);
    OpsBench bench(setup.startsWith("balls") ? QJsonArray{OpsTool(1, "ball", 3), OpsTool(2, "ball", 6)} : QJsonArray());
    CamWorkspace& w = bench.w;
    if (setup == "no engine") w.SetEngineAvailable(false, "the Kesk command line is not beside this window");
    if (setup.startsWith("no part")) w.SetPart(QString(), setup.endsWith("noted") ? "No solid part is open" : "");
    if (setup.contains("drilling") || setup == "picked holes") QVERIFY(w.ChooseOperation(Cam::OpKind::Drilling));
    if (setup == "picked holes") w.opHoles->setCurrentIndex(1);
    if (setup == "pocket") QVERIFY(w.ChooseOperation(Cam::OpKind::PocketShape));
    if (setup.startsWith("running")) {
      w.Running("running kesk cad mill bracket profile.mill.json");
      w.SetEngineAvailable(true, "the Kesk command line is not beside this window");
      w.SetPart(w.partPath, QString());
      w.jobMargin->setValue(2);
      if (setup.endsWith("ended")) w.RunEnded();
    }
    QCOMPARE(w.runReason->text(), reason);
    QCOMPARE(!w.runReason->isHidden(), !reason.isEmpty());
    QCOMPARE(w.runButton->toolTip(), reason);
    QCOMPARE(w.runButton->isEnabled(), reason.isEmpty());
    QCOMPARE(w.runButton->text(), text);
    if (setup.startsWith("no part")) QCOMPARE(w.jobPartLine->text(), reason);
  }

  void AddsFacesAndEdgesOnce_data() {
    QTest::addColumn<Cam::OpKind>("op");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("note");
    const QString sixty = QString("Vertex") + QString(54, 'v');
    QTest::newRow("a face") << Cam::OpKind::PocketShape << QStringList{"Face3"} << QStringList{"Face3"} << "";
    QTest::newRow("the same face twice") << Cam::OpKind::Profile << QStringList{"face:3", "Face1", "face:3"}
                                         << QStringList{"face:3", "Face1"} << "";
    QTest::newRow("an edge for a profile") << Cam::OpKind::Profile << QStringList{"Edge2", "edge:5"}
                                           << QStringList{"Edge2", "edge:5"} << "";
    QTest::newRow("an edge for a pocket, nothing listed")
        << Cam::OpKind::PocketShape << QStringList{"Edge2"} << QStringList{}
        << "Not added: Pocket Shape takes faces, and that is an edge";
    QTest::newRow("an edge for a pocket with its floor listed")
        << Cam::OpKind::PocketShape << QStringList{"Face4", "edge:2"} << QStringList{"Face4"}
        << "Not added: Pocket Shape takes faces, and that is an edge";
    QTest::newRow("not a face or an edge")
        << Cam::OpKind::Profile << QStringList{sixty} << QStringList{}
        << "Not added: " + sixty.left(40) + " is not a face or an edge name";
    QTest::newRow("the prefixes are case-sensitive")
        << Cam::OpKind::Profile << QStringList{"face3"} << QStringList{} << "Not added: face3 is not a face or an edge name";
    QTest::newRow("a good name after a refusal clears the note")
        << Cam::OpKind::Profile << QStringList{"Body1", "Face1"} << QStringList{"Face1"} << "";
  }
  void AddsFacesAndEdgesOnce() {
    QFETCH(Cam::OpKind, op);
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    QFETCH(QString, note);
    OpsBench bench;
    CamWorkspace& w = bench.w;
    QVERIFY(w.ChooseOperation(op));
    for (const QString& name : added) w.AddPicked(name);
    QCOMPARE(w.Picked(), listed);
    const QString placeholder = op == Cam::OpKind::Profile ? kOpsWholeOutside : "None: pick the pocket's floor";
    QCOMPARE(w.pickedNote->text(), !note.isEmpty() ? note : listed.isEmpty() ? placeholder : QString());
    QCOMPARE(!w.pickedNote->isHidden(), !w.pickedNote->text().isEmpty());
  }

  // Nothing picked is said as the window words it; Clear empties the list.
  void NothingPickedAndClear() {
    OpsBench bench;
    CamWorkspace& w = bench.w;
    QSignalSpy asked(&w, &CamWorkspace::PickAsked);
    for (QPushButton* button : w.pickedBox->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == "cam.add-picked") button->click();
    QCOMPARE(asked.count(), 1);
    w.NothingPicked("nothing is picked in the viewport");
    QCOMPARE(w.pickedNote->text(), QString("Not added: nothing is picked in the viewport"));
    w.AddPicked("Face1");
    for (QPushButton* button : w.pickedBox->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(button) == "cam.clear-picked") button->click();
    QCOMPARE(w.Picked(), QStringList());
    QCOMPARE(w.pickedNote->text(), kOpsWholeOutside);
  }

  // A profile with nothing picked says what it goes round by its side, and which
  // operation cuts what it leaves.
  void AWholePartProfileSaysWhatItLeaves() {
    OpsBench bench;
    CamWorkspace& w = bench.w;
    QCOMPARE(w.pickedNote->text(), kOpsWholeOutside);
    w.opSide->setCurrentIndex(1);
    QCOMPARE(w.pickedNote->text(), kOpsWholeInside);
    w.opSide->setCurrentIndex(0);
    QCOMPARE(w.pickedNote->text(), kOpsWholeOutside);
  }

  // A face picked in the viewport is listed in a person's words, and asked for by the
  // engine's name for it.
  void APickIsListedInWordsAndAskedByName() {
    OpsBench bench;
    CamWorkspace& w = bench.w;
    const QString token = "face:Cylinder:942.477796077:35,14,7.5:0,0,1:-:7";
    w.AddPicked(token, "Face 7: round wall, 20 mm across");
    w.AddPicked(token, "Face 7: round wall, 20 mm across");
    w.AddPicked("Face2");
    QCOMPARE(w.pickedList->count(), 2);
    QCOMPARE(w.pickedList->item(0)->text(), QString("Face 7: round wall, 20 mm across"));
    QCOMPARE(w.pickedList->item(1)->text(), QString("Face2"));
    QCOMPARE(w.Picked(), (QStringList{token, "Face2"}));
    QCOMPARE(w.CurrentAsk().faces, (QStringList{token, "Face2"}));
  }

  // Each operation's default name is one no program, record or spec beside the part
  // carries; a run that wrote its program moves the name on; a typed name stays.
  void EachOperationGetsANameOfItsOwn_data() {
    QTest::addColumn<QStringList>("there");  // files beside the part before the job opens it
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("drill");
    QTest::addColumn<QString>("next");  // the profile's name once its program is posted
    QTest::newRow("nothing milled yet") << QStringList() << "bracket profile" << "bracket drill" << "bracket profile 2";
    QTest::newRow("a profile posted") << QStringList{"bracket profile.nc", "bracket profile.cadcam.json"}
                                      << "bracket profile 2" << "bracket drill" << "bracket profile 3";
    QTest::newRow("a record alone, and a spec")
        << QStringList{"bracket profile.cadcam.json", "bracket profile 2.mill.json", "bracket drill.nc"}
        << "bracket profile 3" << "bracket drill 2" << "bracket profile 4";
  }
  void EachOperationGetsANameOfItsOwn() {
    QFETCH(QStringList, there);
    QFETCH(QString, profile);
    QFETCH(QString, drill);
    QFETCH(QString, next);
    QTemporaryDir dir;
    for (const QString& file : there) WriteFile(QDir(dir.path()).filePath(file), "there");
    CamWorkspace w;
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    QCOMPARE(w.opName->text(), profile);
    QVERIFY(w.ChooseOperation(Cam::OpKind::Drilling));
    QCOMPARE(w.opName->text(), drill);
    QVERIFY(w.ChooseOperation(Cam::OpKind::Profile));
    // The engine posts the program under the name; when the run ends the next is free.
    w.Running("running kesk cad mill " + profile + ".mill.json");
    WriteFile(QDir(dir.path()).filePath(profile + ".nc"), "G0 Z5\n");
    w.RunEnded();
    QCOMPARE(w.opName->text(), next);
    // A name the person typed is theirs.
    w.opName->setText("roughing");
    w.Running("running kesk cad mill roughing.mill.json");
    WriteFile(QDir(dir.path()).filePath("roughing.nc"), "G0 Z5\n");
    w.RunEnded();
    QCOMPARE(w.opName->text(), QString("roughing"));
  }

  // Run replaces a program beside the part only when the person says so; with nothing
  // there it asks nothing.
  void RunReplacesAProgramOnlyAfterAsking_data() {
    QTest::addColumn<QString>("there");  // a file beside the part under the operation's name
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("ran");
    QTest::newRow("no program there") << "" << false << false << true;
    QTest::newRow("only a spec there") << "roughing.mill.json" << false << false << true;
    QTest::newRow("a program, kept") << "roughing.nc" << false << true << false;
    QTest::newRow("a record, kept") << "roughing.cadcam.json" << false << true << false;
    QTest::newRow("a program, replaced") << "roughing.nc" << true << true << true;
  }
  void RunReplacesAProgramOnlyAfterAsking() {
    QFETCH(QString, there);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, ran);
    OpsBench bench;
    CamWorkspace& w = bench.w;
    if (!there.isEmpty()) WriteFile(QDir(bench.dir.path()).filePath(there), "kept");
    w.opName->setText("roughing");
    QStringList questions;
    w.askReplaceProgram = [&](const QString& program, const QString& operation) {
      questions << program + " by " + operation;
      return answer;
    };
    QSignalSpy runs(&w, &CamWorkspace::RunAsked);
    QVERIFY(w.runButton->isEnabled());
    w.runButton->click();
    QCOMPARE(questions, asked ? QStringList{"roughing.nc by Profile"} : QStringList());
    QCOMPARE(runs.count(), ran ? 1 : 0);
    if (ran) {
      QCOMPARE(runs.first().at(1).toJsonObject().value("name").toString(), QString("roughing"));
    } else {
      QCOMPARE(w.StatusSaid(),
               QString("Not run: roughing.nc is kept. Give this operation a name of its own to keep both programs."));
      QVERIFY(w.runButton->isEnabled());
    }
    if (!there.isEmpty()) QCOMPARE(ReadFile(QDir(bench.dir.path()).filePath(there)), QByteArray("kept"));
  }

  // The name follows the part and the operation until the user types one.
  void TheAutomaticNameFollowsUntilTyped() {
    QTemporaryDir dir;
    CamWorkspace w;
    QCOMPARE(w.opName->text(), QString());
    w.SetPart(QDir(dir.path()).filePath("bracket.step"), QString());
    QCOMPARE(w.opName->text(), QString("bracket profile"));
    QVERIFY(w.ChooseOperation(Cam::OpKind::PocketShape));
    QCOMPARE(w.opName->text(), QString("bracket pocket"));
    w.opName->setText("roughing");
    QVERIFY(w.ChooseOperation(Cam::OpKind::Face));
    QCOMPARE(w.opName->text(), QString("roughing"));
    w.AddPicked("Face2");
    w.SetPart(QDir(dir.path()).filePath("Lid 2.step"), QString());
    QCOMPARE(w.opName->text(), QString("Lid 2 face"));
    QCOMPARE(w.Picked(), QStringList());
    QVERIFY(w.ChooseOperation(Cam::OpKind::Drilling));
    QCOMPARE(w.opName->text(), QString("Lid 2 drill"));
    w.SetPart(QString(), QString());
    QCOMPARE(w.opName->text(), QString());
  }

  // A tool that cannot run the operation is greyed with its reason; drilling takes the
  // first drill and its size.
  void TheToolChoiceTakesUsableTools() {
    OpsBench bench;
    CamWorkspace& w = bench.w;
    auto* model = qobject_cast<QStandardItemModel*>(w.opTool->model());
    QVERIFY(model);
    QCOMPARE(w.opTool->count(), 3);
    QCOMPARE(w.opTool->itemText(0), QString("T1 6 mm end mill"));
    QCOMPARE(w.opTool->currentIndex(), 0);
    QVERIFY(model->item(0)->isEnabled());
    QVERIFY(!model->item(1)->isEnabled());
    QCOMPARE(w.opTool->itemData(1, Qt::ToolTipRole).toString(),
             Cam::WhyKindCannotRun(Cam::ToolKind::Ball, Cam::OpKind::Profile));
    QVERIFY(!model->item(2)->isEnabled());
    QCOMPARE(w.opTool->itemData(2, Qt::ToolTipRole).toString(),
             QString("a drill only plunges; the engine's Profile cuts sideways with an end mill"));

    QVERIFY(w.ChooseOperation(Cam::OpKind::Drilling));
    QCOMPARE(w.opTool->currentIndex(), 2);
    QCOMPARE(w.opHoleSize->value(), 5.0);
    QVERIFY(model->item(0)->isEnabled());
    QVERIFY(model->item(2)->isEnabled());
    w.opTool->setCurrentIndex(0);
    QCOMPARE(w.opHoleSize->value(), 6.0);
    // Back to a profile: the end mill chosen for the drilling stays chosen.
    QVERIFY(w.ChooseOperation(Cam::OpKind::Profile));
    QCOMPARE(w.opTool->currentIndex(), 0);
    QVERIFY(w.ChooseOperation(Cam::OpKind::Drilling));
    QCOMPARE(w.opTool->currentIndex(), 2);
    // The drill is not usable for a face: the first usable tool is taken instead.
    QVERIFY(w.ChooseOperation(Cam::OpKind::Face));
    QCOMPARE(w.opTool->currentIndex(), 0);
  }

  void ABallOnlyTableChoosesNothing() {
    OpsBench bench({OpsTool(1, "ball", 3)});
    CamWorkspace& w = bench.w;
    QCOMPARE(w.tools.size(), 1);
    QCOMPARE(w.opTool->count(), 1);
    QCOMPARE(w.opTool->currentIndex(), -1);
    QCOMPARE(w.CurrentAsk().tool.kind, Cam::ToolKind::EndMill);  // the default tool stays
    QVERIFY(!w.runButton->isEnabled());
    QCOMPARE(w.runReason->text(), QString("no tool in the table is an end mill, and the engine's Profile cuts with one"));
  }

  // Run keeps an unkept table beside the part first, then hands the spec over.
  void RunKeepsTheTableAndAsks() {
    OpsBench bench;
    CamWorkspace& w = bench.w;
    const QString table = QDir(bench.dir.path()).filePath("cam-tools.json");
    QVERIFY(!QFile::exists(table));
    QSignalSpy asked(&w, &CamWorkspace::RunAsked);
    w.runButton->click();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), QDir(bench.dir.path()).filePath("bracket.step"));
    QString reason;
    QCOMPARE(asked.at(0).at(1).toJsonObject(), Cam::MillSpec(w.CurrentAsk(), reason));
    QCOMPARE(asked.at(0).at(1).toJsonObject().value("name").toString(), QString("bracket profile"));
    QVERIFY(QFile::exists(table));
    QVERIFY(w.toolsKept);
    QCOMPARE(w.toolsKeptSaid->text(), QString("Kept in cam-tools.json beside the part"));

    // Running: Run is disabled, and a direct call asks nothing.
    w.Running("running");
    w.RunOperation();
    QCOMPARE(asked.count(), 1);
  }
};

KESK_TEST(CamWorkspaceOperationsTest)
#include "CamWorkspaceOperationsTest.moc"

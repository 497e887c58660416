#include "RunAnswersTestKit.h"

#include "engine/EngineSession.h"
#include "forms/SpecActions.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QComboBox>
#include <QDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace RunAnswersKit;

namespace {

// A box as the stand-in writes it, whose faces verb lists its twelve edges.
QByteArray DrawSheetBox() {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 10 x 20 x 30 mm'),'2;1');\n"
         "ENDSEC;\nEND-ISO-10303-21;\n";
}

// A box part opened on the part session, its subshapes in.
bool DrawSheetOpenBox(MainWindow& window, const QTemporaryDir& folder) {
  const QString path = folder.filePath("plate.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(QJsonObject{{"name", "plate"},
                                       {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}})
                 .toJson());
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.HandmakePart(path);
  return loaded.wait(20000) && window.session && window.session->alive && !window.subshapes.isEmpty();
}

// The session's edges as the engine would list them for the sheet, the last one unknown
// to the session.
QList<SheetEdge> DrawSheetEdgesOf(const MainWindow& window) {
  QList<SheetEdge> edges;
  for (const PartSubshape& shape : window.subshapes) {
    if (shape.kind != QLatin1String("edge") || edges.size() == 2) continue;
    SheetEdge edge;
    edge.token = shape.token.isEmpty() ? QStringLiteral("edge:%1").arg(shape.index) : shape.token;
    edge.ref = QStringLiteral("Edge%1").arg(shape.index);
    edge.geometry = shape.geometry;
    edge.sizeMm = shape.sizeMm;
    edge.centreMm = shape.centreMm;
    edges << edge;
  }
  SheetEdge stray = edges.value(0);
  stray.token = QStringLiteral("edge:stray");
  stray.centreMm = {500, 500, 500};
  edges << stray;
  return edges;
}

}  // namespace

class DrawSheetAskTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseStandIn(); }
  void cleanup() {
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_RUN_ONLY", "KESK_STANDIN_RUN_STDERR",
                             "KESK_STANDIN_RUN_EXIT"})
      qunsetenv(name);
    Engine::SetProjectRoot(QString());
  }

  // The faces question's answer opens the dialog, with the edges or with the refusal;
  // declined, nothing is drawn.
  void FacesAnswerOpensTheDialog_data() {
    QTest::addColumn<QByteArray>("refuse");  // the engine's refusal of the faces verb
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<int>("edges");
    QTest::newRow("edges listed") << QByteArray() << "edges  12" << false << 12;
    QTest::newRow("faces refused") << QByteArray("no faces in this file") << "no faces in this file" << true << 0;
  }
  void FacesAnswerOpensTheDialog() {
    QFETCH(QByteArray, refuse);
    QFETCH(QString, said);
    QFETCH(bool, warning);
    QFETCH(int, edges);
    if (!refuse.isEmpty()) {
      qputenv("KESK_STANDIN_RUN_ONLY", "cad faces");
      qputenv("KESK_STANDIN_RUN_STDERR", refuse);
      qputenv("KESK_STANDIN_RUN_EXIT", "1");
    }
    QTemporaryDir root;
    WriteFileForRun(root.filePath("a.step"), DrawSheetBox());
    MainWindow w;
    w.nobodyHere = true;
    // What the window handed to the dialog it asked for.
    int askedTimes = 0;
    QString askedPart;
    qsizetype askedEdges = -1;
    QString askedRefused;
    QString messageWhenAsked;
    bool askedAsWindow = false;
    w.askForDrawingSheet = [&](QWidget* parent, const QString& part, QJsonObject& spec, const QList<SheetEdge>& list,
                               const QString& refused) {
      ++askedTimes;
      askedPart = part;
      askedEdges = list.size();
      askedRefused = refused;
      messageWhenAsked = w.lastMessage;
      askedAsWindow = parent == &w && spec == QJsonObject{{"name", "asheet"}};
      return false;
    };
    w.openPath = root.filePath("a.step");
    w.DrawSheetDialog();
    QTRY_COMPARE(askedTimes, 1);
    QVERIFY(askedAsWindow);
    QCOMPARE(askedPart, root.filePath("a.step"));
    QCOMPARE(askedEdges, qsizetype(edges));
    QCOMPARE(askedRefused, refuse.isEmpty() ? QString() : said);
    QCOMPARE(messageWhenAsked, said);
    QCOMPARE(w.lastWarning, warning);
    QCOMPARE(RunsOf("cad").size(), 1);
    QVERIFY(!QFile::exists(root.filePath("asheet.sheet.json")));
  }

  // Accepted, the spec is drawn beside the part and its record opened.
  void AcceptedSpecIsDrawn() {
    QTemporaryDir root;
    WriteFileForRun(root.filePath("a.step"), DrawSheetBox());
    MainWindow w;
    w.nobodyHere = true;
    w.askForDrawingSheet = [](QWidget*, const QString&, QJsonObject& spec, const QList<SheetEdge>&, const QString&) {
      spec = QJsonObject{{"name", "b1"}, {"of", "a.step"}, {"sheet", "A4"}, {"template", true}};
      return true;
    };
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.openPath = root.filePath("a.step");
    w.DrawSheetDialog();
    QVERIFY(loaded.wait(30000));
    QFile written(root.filePath("b1.sheet.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(written.readAll()).object().value("sheet").toString(), QString("A4"));
    QTRY_VERIFY(w.DrawingSheetPageShowing());
    QVERIFY(QFile::exists(root.filePath("b1.caddrawsheet.json")));
    const QList<QStringList> runs = RunsOf("cad");
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(1).mid(0, 3), (QStringList{"cad", "sheet", "b1.sheet.json"}));
  }

  // The menu's Drawing Sheet on a part in hand exports it first and asks the dialog for
  // the exported file, with its edges.
  void MenuEntryDrawsThePartInHand() {
    QTemporaryDir folder;
    MainWindow w;
    w.nobodyHere = true;
    QVERIFY(DrawSheetOpenBox(w, folder));
    QString askedPart;
    qsizetype askedEdges = -1;
    w.askForDrawingSheet = [&](QWidget*, const QString& part, QJsonObject&, const QList<SheetEdge>& edges,
                               const QString&) {
      askedPart = part;
      askedEdges = edges.size();
      return false;
    };
    QAction* entry = w.Command(QStringLiteral("part.drawing-sheet"));
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QTRY_VERIFY(!askedPart.isEmpty());
    QVERIFY2(askedPart.endsWith(".step") && QFileInfo(askedPart).isFile(), qPrintable(askedPart));
    QCOMPARE(askedEdges, qsizetype(12));
  }

  // With the main window as parent the dialog lights the chosen edge in the viewport and
  // stands at the window's right; with another parent it lights nothing.
  void EdgeLightFollowsTheChosenEdge() {
    QTemporaryDir folder;
    MainWindow w;
    w.nobodyHere = true;
    QVERIFY(DrawSheetOpenBox(w, folder));
    const QList<SheetEdge> edges = DrawSheetEdgesOf(w);
    const int first = SheetEdgeInSession(edges.at(0), w.subshapes);
    const int second = SheetEdgeInSession(edges.at(1), w.subshapes);
    QVERIFY(first >= 1 && second >= 1 && first != second);
    w.viewport->LightEdge(-1, {});
    w.move(100, 50);
    w.resize(1400, 900);

    QList<int> lit;
    QPoint at;
    QTimer::singleShot(0, &w, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      at = dialog->pos();
      lit << w.viewport->LitEdge();
      auto* edge = dialog->findChild<QComboBox*>();
      for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        if (KeskTest::HandIdOf(combo) == QLatin1String("drawing-sheet.dimension-edge")) edge = combo;
      for (int index : {1, 2}) {
        edge->setCurrentIndex(index);
        lit << w.viewport->LitEdge() << int(w.viewport->LitEdgesAlso().size());
      }
      dialog->reject();
    });
    QJsonObject spec{{"kept", true}};
    QVERIFY(!AskForDrawingSheet(&w, folder.filePath("plate.step"), spec, edges, QString()));
    QCOMPARE(lit, (QList<int>{first, second, 0, -1, 0}));
    // Shown, the dialog stands where it was moved give or take its frame's margin.
    const QPoint moved(w.x() + w.width() - 600, w.y() + 40);
    QVERIFY2((at - moved).manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    QCOMPARE(spec, (QJsonObject{{"kept", true}}));

    QWidget other;
    w.viewport->LightEdge(-1, {});
    int litElsewhere = 0;
    QTimer::singleShot(0, &w, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      litElsewhere = w.viewport->LitEdge();
      dialog->accept();
    });
    QVERIFY(AskForDrawingSheet(&other, folder.filePath("plate.step"), spec, edges, QString()));
    QCOMPARE(litElsewhere, -1);
    QCOMPARE(spec.value("of").toString(), QString("plate.step"));
    QCOMPARE(spec.value("template").toBool(), true);
  }
};

KESK_TEST(DrawSheetAskTest)
#include "DrawSheetAskTest.moc"

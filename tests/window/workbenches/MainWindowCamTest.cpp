#include "RunAnswersTestKit.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/MenuBook.h"
#include "StandinBoxes.h"

#include "commands/Feedback.h"
#include "commands/ToolRow.h"
#include "common/FieldRecord.h"
#include "records/CamJob.h"
#include "cam/CamWorkspace.h"
#include "sheets/CadCamSheet.h"
#include "media/MediaPanel.h"
#include "render/MeshPanel.h"
#include "render/RenderPanel.h"
#include "common/FileNames.h"
#include "goals/PlanDock.h"
#include "project/History.h"
#include "project/SpecText.h"
#include "sheets/SectionView.h"
#include "viewport/ViewportWidget.h"
#include "viewport/ViewportPart.h"
#include "window/workbenches/CamFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/MainWindow.h"
#include "window/documents/ExportFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/DocksFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/part/NodesFamily.h"
#include "window/part/StepsFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/OpenNowFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/assistant/PlanFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "partfacts/PartSession.h"
#include "engine/EngineSession.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDockWidget>
#include <QFormLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QDoubleSpinBox>
#include <QWheelEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace RunAnswersKit;

namespace {

// The working folders of the logged runs whose arguments begin with the words.
QStringList CamRunFolders(const QStringList& words) {
  QStringList folders;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(RunLog())));
  if (!file.open(QIODevice::ReadOnly)) return folders;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonObject run = QJsonDocument::fromJson(line).object();
    QStringList args;
    for (const QJsonValue& v : run.value("args").toArray()) args << v.toString();
    if (args.mid(0, words.size()) == words) folders << run.value("cwd").toString();
  }
  return folders;
}

// A project folder with a box part in a folder of its own below it.
struct CamProject {
  QTemporaryDir root;
  QString project;
  QString folder;
  QString part;
  CamProject() {
    project = root.filePath("proj");
    folder = QDir(project).filePath("parts");
    part = QDir(folder).filePath("box.step");
    WriteFileForRun(part, "ISO-10303-21;\n/* a box of 80 x 40 x 12 mm */\n");
  }
  QStringList Files() const {
    QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    files.sort();
    return files;
  }
};

QJsonObject CamSpecFor(const QString& name, Cam::OpKind op, bool peck = false) {
  Cam::MillAsk ask;
  ask.name = name;
  ask.of = QStringLiteral("box.step");
  ask.op = op;
  if (op == Cam::OpKind::Drilling) ask.tool.kind = Cam::ToolKind::Drill;
  if (op == Cam::OpKind::PocketShape) ask.faces = {QStringLiteral("Face6")};
  ask.peck = peck;
  QString why;
  const QJsonObject spec = Cam::MillSpec(ask, why);
  if (spec.isEmpty()) qFatal("no spec: %s", qPrintable(why));
  return spec;
}

// The 70 x 28 x 15 mm plate with a 20 mm hole through it at (35, 14), padded from its
// sketch, beside the box.
QString WritePlate(const CamProject& p) {
  QJsonArray entities;
  const QList<std::array<double, 2>> corners{{0, 0}, {70, 0}, {70, 28}, {0, 28}};
  for (int i = 0; i < 4; ++i)
    entities.append(QJsonObject{{"id", i + 1},
                                {"kind", "line"},
                                {"fromMm", QJsonArray{corners[i][0], corners[i][1]}},
                                {"toMm", QJsonArray{corners[(i + 1) % 4][0], corners[(i + 1) % 4][1]}}});
  entities.append(QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{35, 14}}, {"radiusMm", 10}});
  WriteFileForRun(QDir(p.folder).filePath("plate.sketch.json"),
                  QJsonDocument(QJsonObject{{"name", "profile"}, {"plane", "XY"}, {"entities", entities},
                                            {"constraints", QJsonArray()}})
                      .toJson());
  const QString part = QDir(p.folder).filePath("plate.cadspec.json");
  WriteFileForRun(part, QJsonDocument(QJsonObject{{"name", "plate"},
                                                  {"solid", QJsonObject{{"kind", "pad"},
                                                                        {"sketch", "plate.sketch.json"},
                                                                        {"heightMm", 15}}}})
                            .toJson());
  return part;
}

// The plate with, besides its 20 mm hole, a 6 mm hole through it at (10, 14) and one
// 9 mm deep at (60, 14): as the stand-in lists its faces, Face7 is the 6 mm hole's
// wall, Face8 the 20 mm hole's and Face9 the blind one's.
QString WriteDrilledPlate(const CamProject& p) {
  WritePlate(p);
  QFile sketch(QDir(p.folder).filePath("plate.sketch.json"));
  if (!sketch.open(QIODevice::ReadOnly)) qFatal("no plate sketch");
  QJsonObject drawn = QJsonDocument::fromJson(sketch.readAll()).object();
  QJsonArray entities = drawn.value("entities").toArray();
  entities.append(QJsonObject{{"id", 6}, {"kind", "circle"}, {"centreMm", QJsonArray{10, 14}}, {"radiusMm", 3}});
  drawn.insert("entities", entities);
  WriteFileForRun(QDir(p.folder).filePath("drilled.sketch.json"), QJsonDocument(drawn).toJson());
  const QString part = QDir(p.folder).filePath("drilled.cadspec.json");
  WriteFileForRun(part, R"({"name": "drilled", "solid": {"kind": "cut",
      "a": {"kind": "pad", "sketch": "drilled.sketch.json", "heightMm": 15},
      "b": {"kind": "cylinder", "radiusMm": 3, "heightMm": 10, "atMm": [60, 14, 6]}}})");
  return part;
}

// The points a move passes, an arc's every half degree.
QList<std::array<double, 3>> MovePoints(const Gcode::Move& move) {
  QList<std::array<double, 3>> points{move.to};
  if (!move.arc) return points;
  const double from = std::atan2(move.from[1] - move.centreY, move.from[0] - move.centreX);
  const int steps = std::max(2, int(std::fabs(move.sweepRad) / (M_PI / 360)));
  for (int i = 1; i < steps; ++i) {
    const double a = from + move.sweepRad * i / steps;
    points.append({move.centreX + move.radiusMm * std::cos(a), move.centreY + move.radiusMm * std::sin(a), move.to[2]});
  }
  return points;
}

// The window shown unattended at a known size and, when a folder is given, working in it
// as its project's and the engine's root; false when it never showed.
bool ShowCamWindow(MainWindow& w, const QString& root = QString(), const QSize& size = QSize(1600, 1000)) {
  w.nobodyHere = true;
  w.resize(size);
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return false;
  if (!root.isEmpty()) {
    Engine::SetProjectRoot(root);
    w.projectRoot = root;
  }
  return true;
}

// A window with the box part open and the CAM job opened, shown at a known size.
void OpenCamWindow(MainWindow& w, const CamProject& p) {
  if (!ShowCamWindow(w, p.project)) qFatal("the window never showed");
  w.openNow().NoteWhatIsOpen(p.part, QString());
  w.cam().OpenCamJob();
  // The menus follow the job as they would when opened.
  w.menus().NoteCommands();
}

// A Ø40 x 20 mm puck padded from a sketched circle, its radius as a solved sketch hands
// it on, opened on its session in the folder and exported: the STEP that holds it.
QString OpenPuckExported(MainWindow& w, const QString& folder) {
  const QJsonObject circle{{"id", 1}, {"kind", "circle"}, {"centreMm", QJsonArray{0, 0}}, {"radiusMm", 20.00000000001688}};
  const QString spec = QDir(folder).filePath("Puck.cadspec.json");
  WriteFileForRun(spec, QJsonDocument(QJsonObject{{"name", "Puck"},
                                                  {"solid", QJsonObject{{"kind", "pad"},
                                                                        {"heightMm", 20},
                                                                        {"sketch", QJsonObject{{"plane", "XY"},
                                                                                               {"entities", QJsonArray{circle}}}}}}})
                            .toJson());
  Engine::SetProjectRoot(folder);
  w.projectRoot = folder;
  w.partSession().HandmakePart(spec);
  if (!QTest::qWaitFor([&w] { return w.session && w.session->waiting.isEmpty() && !w.partInHand.spec.isEmpty(); }, 20000))
    return QString();
  QString step;
  w.exporter().ExportHandPart([&step](const QString& path) { step = path; });
  if (!QTest::qWaitFor([&step] { return !step.isEmpty(); }, 20000)) return QString();
  return step;
}

// The 80 x 40 x 12 plate made in a project folder, its profile b1 posted, and the project
// saved naming the item shown (empty: as the window left it, the job).
void SavePlateWithItsProgram(const QString& project, const QString& file, const QString& shown) {
  QDir().mkpath(project);
  const QString spec = QDir(project).filePath("plate.cadspec.json");
  WriteFileForRun(spec, QJsonDocument(QJsonObject{{"name", "plate"},
                                                  {"solid", QJsonObject{{"kind", "box"},
                                                                        {"sizeMm", QJsonArray{80, 40, 12}}}}})
                            .toJson());
  QString why;
  MainWindow first;
  first.nobodyHere = true;
  Engine::SetProjectRoot(project);
  first.projectRoot = project;
  QSignalSpy loaded(&first, &MainWindow::ProjectLoaded);
  first.partSession().HandmakePart(spec);
  QVERIFY(loaded.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(first.session && first.session->waiting.isEmpty(), 60000);
  QString step;
  first.exporter().ExportHandPart([&step](const QString& path) { step = path; });
  QTRY_VERIFY_WITH_TIMEOUT(!step.isEmpty(), 60000);
  first.cam().OpenCamJob();
  Cam::MillAsk ask;
  ask.name = "b1";
  ask.of = "plate.step";
  loaded.clear();
  first.cam().RunCamSpec(step, Cam::MillSpec(ask, why));
  QVERIFY(loaded.wait(120000));
  QCOMPARE(first.project().shownItemKey, QStringLiteral("cadcam:b1"));
  if (!shown.isEmpty()) {
    QVERIFY(first.project().workingSet.Find(shown));
    first.project().shownItemKey = shown;
  }
  QVERIFY2(first.projectLife().SaveProjectAs(file, why), qPrintable(why));
}

// Why a page of the open CAM job does not stand whole at the dock's width: a form's box
// put under its label, or the tool table's Diameter column cut; empty when none is.
QString CamPagesCut(MainWindow& w) {
  CamWorkspace& job = *w.cam().camWorkspace;
  for (const QString page : {"job", "tools", "operations", "program"}) {
    job.ShowPage(page);
    KeskTest::SettleLayout(w);
    for (const QFormLayout* form : job.pages->currentWidget()->findChildren<QFormLayout*>()) {
      for (int row = 0; row < form->rowCount(); ++row) {
        const QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
        const QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
        if (!label || !field || !label->widget() || !field->widget() || !field->widget()->isVisible()) continue;
        if (field->geometry().top() >= label->geometry().bottom())
          return QStringLiteral("on %1 the box of %2 stands under its label in a dock %3 wide")
              .arg(page, qobject_cast<QLabel*>(label->widget())->text(), QString::number(w.cam().camJobDock->width()));
      }
    }
  }
  // Every wrapped line of help stands whole, to its last line.
  for (const QString page : {"job", "tools", "operations"}) {
    job.ShowPage(page);
    KeskTest::SettleLayout(w);
    for (const QLabel* label : job.pages->currentWidget()->findChildren<QLabel*>()) {
      if (!label->isVisible() || !label->wordWrap() || label->text().isEmpty()) continue;
      const int wanted = label->heightForWidth(label->width());
      if (label->height() < wanted)
        return QStringLiteral("on %1 \"%2\" is %3 px high of the %4 it needs in a dock %5 wide")
            .arg(page, label->text())
            .arg(label->height())
            .arg(wanted)
            .arg(w.cam().camJobDock->width());
    }
  }
  // A profile with nothing picked says what it goes round in at most three lines, shown whole.
  job.ShowPage(QStringLiteral("operations"));
  KeskTest::SettleLayout(w);
  const QLabel* note = job.pickedNote;
  if (!note->isVisible() || !note->text().startsWith(QLatin1String("None: the whole part")))
    return QStringLiteral("no whole-part note on the operations page: %1").arg(note->text());
  const QFontMetrics metrics(note->font());
  const QRect needed =
      metrics.boundingRect(QRect(0, 0, note->contentsRect().width(), 10000), Qt::TextWordWrap, note->text());
  if (needed.height() > 3 * metrics.lineSpacing() || note->contentsRect().height() < needed.height())
    return QStringLiteral("the note \"%1\" needs %2 px, %3 lines, and has %4 px in a dock %5 wide")
        .arg(note->text())
        .arg(needed.height())
        .arg(needed.height() / metrics.lineSpacing())
        .arg(note->contentsRect().height())
        .arg(w.cam().camJobDock->width());
  job.ShowPage(QStringLiteral("tools"));
  KeskTest::SettleLayout(w);
  const QHeaderView* header = job.toolTable->header();
  const int diameterEnds = header->sectionViewportPosition(2) + header->sectionSize(2);
  if (diameterEnds > job.toolTable->viewport()->width() || job.toolTable->horizontalScrollBar()->value() != 0)
    return QStringLiteral("the Diameter column ends at %1 in a table %2 wide")
        .arg(diameterEnds)
        .arg(job.toolTable->viewport()->width());
  return QString();
}

// Why the part's tool row beside the job does not show every face whole with its label,
// with the widths that decided it: empty when it does.
QString CamRowUnlabelled(MainWindow& w) {
  ToolRow* row = w.toolRows().toolRow;
  if (!row || !row->isVisible()) return QStringLiteral("no tool row in sight");
  QDockWidget* dock = w.cam().camJobDock;
  const QString widths = QStringLiteral(" in a row %1 wide, %2 with its labels, beside a dock %3 wide, its least %4")
                             .arg(row->width())
                             .arg(row->LabelledWidth())
                             .arg(dock->width())
                             .arg(std::max(dock->minimumSizeHint().width(), dock->minimumWidth()));
  if (row->Overflowing()) return QStringLiteral("faces behind the overflow") + widths;
  for (const ToolRowButton& entry : row->buttons) {
    if (!entry.button || !entry.button->isVisibleTo(row)) continue;
    if (entry.button->toolButtonStyle() == Qt::ToolButtonIconOnly || entry.button->text() != entry.label)
      return QStringLiteral("%1 without its label").arg(entry.label) + widths;
  }
  return QString();
}

// Why the posted program's page does not read whole at the dock's width, empty when it
// does: a figure on more than two lines beside its label, the figures' view ending
// through a row (ink on its last line in sight), or the listing scrolling sideways.
QString CamProgramCut(MainWindow& w) {
  CamWorkspace& job = *w.cam().camWorkspace;
  const QString width = QStringLiteral(" in a dock %1 wide").arg(w.cam().camJobDock->width());
  QTextDocument table;
  table.setDocumentMargin(0);
  table.setDefaultFont(job.programFigures->font());
  table.setHtml(job.programFigures->text());
  table.setTextWidth(job.programFigures->contentsRect().width());
  const QTextTable* rows = nullptr;
  for (QTextFrame* child : table.rootFrame()->childFrames())
    if ((rows = qobject_cast<QTextTable*>(child))) break;
  if (!rows) return QStringLiteral("no figures table");
  for (int row = 0; row < rows->rows(); ++row) {
    const QTextBlock value = rows->cellAt(row, 1).firstCursorPosition().block();
    if (value.layout()->lineCount() > 2)
      return QStringLiteral("%1 takes %2 lines")
                 .arg(rows->cellAt(row, 0).firstCursorPosition().block().text())
                 .arg(value.layout()->lineCount()) +
             width;
  }
  QScrollArea* area = job.programFiguresArea;
  const QImage drawn = area->widget()->grab().toImage();
  const QRgb ground = drawn.pixel(drawn.width() - 1, 0);
  // A line of text cut through has ink on both sides of the cut; a row's edge has none
  // on the next row's side, whatever a descender leaves on its own.
  const auto inked = [&drawn, ground](int y) {
    for (int x = 0; x < drawn.width(); ++x)
      if (std::abs(qGray(drawn.pixel(x, y)) - qGray(ground)) > 40) return true;
    return false;
  };
  const int last = area->verticalScrollBar()->value() + area->viewport()->height() - 1;
  if (last < drawn.height() - 1 && inked(last) && inked(last + 1))
    return QStringLiteral("the figures' view ends through a row at %1").arg(last) + width;
  if (job.gcodeView->horizontalScrollBar()->maximum() > 0)
    return QStringLiteral("the listing scrolls %1 sideways").arg(job.gcodeView->horizontalScrollBar()->maximum()) +
           width;
  return QString();
}

// The box part open, the CAM job opened from its menu entry in a window that fills the
// screen, as a person opens it.
void CamJobOpensWideEnoughForItsRows() {
  CamProject p;
  MainWindow w;
  w.nobodyHere = true;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.FitToScreen();
  w.pages().ShowViewportPage();
  Engine::SetProjectRoot(p.project);
  w.projectRoot = p.project;
  w.openNow().NoteWhatIsOpen(p.part, QString());
  w.menus().NoteCommands();
  w.Command(QStringLiteral("part.cam-job"))->trigger();
  QTRY_VERIFY(w.cam().camJobDock->isVisible());
  KeskTest::SettleLayout(w);
  QCOMPARE(CamPagesCut(w), QString());
  // Beside the job on a desktop screen the part's tool row keeps every label: the dock
  // and then the column on the left give it room first. A laptop's screen is narrower
  // than the row's labels and the job's least width together.
  if (w.screen()->availableGeometry().width() >= 1600) QTRY_COMPARE(CamRowUnlabelled(w), QString());
  // No narrower than the least a workspace's layout may leave the view.
  QVERIFY2(w.viewport->width() >= 480, qPrintable(QString::number(w.viewport->width())));
  // A profile posted: its page reads whole at the width the dock then has, the row's
  // labels kept as before.
  QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
  emit w.cam().camWorkspace->RunAsked(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
  QVERIFY(loaded.wait(120000));
  QTRY_COMPARE(w.cam().camWorkspace->PageShown(), QStringLiteral("program"));
  KeskTest::SettleLayout(w);
  QTRY_COMPARE(CamProgramCut(w), QString());
  if (w.screen()->availableGeometry().width() >= 1600) QTRY_COMPARE(CamRowUnlabelled(w), QString());
}

}  // namespace

class MainWindowCamTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseStandIn(); }
  void cleanup() {
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_SPEC_EXIT", "KESK_STANDIN_MILL_NO_GCODE",
                             "KESK_STANDIN_MILL_DIGEST_OFF", "KESK_STANDIN_RUN_SLEEP_MS", "KESK_STANDIN_RUN_ONLY",
                             "KESK_STANDIN_RUN_HOLD"})
      qunsetenv(name);
    Engine::SetProjectRoot(QString());
  }

  // Scrolling a panel past a number box or chooser never changes it: they take the
  // focus by a click or Tab only, and a wheel over an unfocused one leaves its value.
  void PanelsHoldTheWheelUntilFocused_data() {
    QTest::addColumn<QString>("panel");
    for (const char* name : {"CAM", "Render", "Mesh", "Media"}) QTest::newRow(name) << QString(name);
  }
  void PanelsHoldTheWheelUntilFocused() {
    QFETCH(QString, panel);
    MainWindow w;
    w.resize(1600, 1000);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget* shown = panel == "CAM"      ? static_cast<QWidget*>(w.cam().EnsureCamWorkspace())
                     : panel == "Render" ? static_cast<QWidget*>(w.render().MadeRenderPanel())
                     : panel == "Mesh"   ? static_cast<QWidget*>(w.render().MadeMeshPanel())
                                         : static_cast<QWidget*>(w.docks().mediaPanel);
    QVERIFY(shown);
    const QList<QAbstractSpinBox*> boxes = shown->findChildren<QAbstractSpinBox*>();
    QVERIFY(!boxes.isEmpty());
    for (QWidget* control : shown->findChildren<QWidget*>())
      if (qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QComboBox*>(control))
        QVERIFY2(control->focusPolicy() != Qt::WheelFocus, qPrintable(control->objectName()));
    if (panel != "CAM") return;
    w.cam().camJobDock->show();
    QDoubleSpinBox* box = nullptr;
    for (QDoubleSpinBox* each : shown->findChildren<QDoubleSpinBox*>())
      if (each->isVisible() && each->isEnabled() && each->value() < each->maximum()) box = each;
    QVERIFY(box);
    const double before = box->value();
    const QPointF at(box->width() / 2.0, box->height() / 2.0);
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(box->value(), before);
  }

  // Each operation posts a program that this window reads as its record says, and the
  // record joins the project; the run goes in the part's folder and leaves the root.
  void ARunPostsAProgramThatAgreesWithItsRecord_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<bool>("peck");
    QTest::addColumn<QString>("word");  // a word the program must hold
    QTest::newRow("profile") << int(Cam::OpKind::Profile) << false << "G1 X83.0000 Y0.0000";
    QTest::newRow("pocket") << int(Cam::OpKind::PocketShape) << false << "G2 ";
    QTest::newRow("face") << int(Cam::OpKind::Face) << false << "G1 X83.0000";
    QTest::newRow("drilling") << int(Cam::OpKind::Drilling) << false << "G81 ";
    QTest::newRow("pecking") << int(Cam::OpKind::Drilling) << true << "G83 ";
  }
  void ARunPostsAProgramThatAgreesWithItsRecord() {
    QFETCH(int, op);
    QFETCH(bool, peck);
    QFETCH(QString, word);
    // The box has no hole to pocket or drill: the window's reading of a pocket and a
    // drilling is pinned on the placeholder's full circles and four holes.
    std::optional<StandinBoxes> boxes;
    if (Cam::OpKind(op) == Cam::OpKind::PocketShape || Cam::OpKind(op) == Cam::OpKind::Drilling) boxes.emplace();
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    const QJsonObject spec = CamSpecFor("b1", Cam::OpKind(op), peck);
    emit w.cam().camWorkspace->RunAsked(p.part, spec);
    QCOMPARE(w.lastMessage, QStringLiteral("running kesk cad mill b1.mill.json"));
    QVERIFY(!w.voice().lastWarning);
    QCOMPARE(w.cam().camWorkspace->StatusSaid(), QStringLiteral("running kesk cad mill b1.mill.json"));
    QVERIFY(loaded.wait(120000));
    QCOMPARE(loaded.size(), 1);

    QFile written(QDir(p.folder).filePath("b1.mill.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QJsonDocument(spec).toJson(QJsonDocument::Indented));
    QCOMPARE(RunsOf("cad"), (QList<QStringList>{{"cad", "mill", "b1.mill.json", "--json"}}));
    QCOMPARE(CamRunFolders({"cad", "mill"}), QStringList{QFileInfo(p.folder).absoluteFilePath()});
    QCOMPARE(Engine::ProjectRoot(), p.project);

    const Cam::Program& program = w.cam().camWorkspace->program;
    QVERIFY2(program.read, qPrintable(w.cam().camWorkspace->StatusSaid()));
    QCOMPARE(Cam::ParseDisagreements(program), QStringList());
    QVERIFY2(program.gcodeText.contains(word), qPrintable(program.gcodeText));
    QCOMPARE(program.record.movesTotal, qint64(program.scan.moves.size()));
    QVERIFY(program.scan.moves.size() > 4);
    // The stock stands a margin over the part: the first pass is a step under the stock's
    // top, and a facing takes the stock down to the part's top and never into it.
    // (The box's 1 mm of stock over it is less than a step: one facing pass takes it.)
    if (Cam::OpKind(op) == Cam::OpKind::Face)
      QCOMPARE(program.record.levelsMm, QList<double>{program.record.partMm[5]});
    else if (Cam::OpKind(op) != Cam::OpKind::Drilling)
      QCOMPARE(program.record.levelsMm.first(), program.record.stockMm[5] - program.record.stepDownAskedMm);
    QCOMPARE(w.cam().camWorkspace->PageShown(), QStringLiteral("program"));
    // The path is drawn from where the program first puts the tool on all three axes:
    // it rises to its clearance on Z alone, then goes over its first place.
    const std::vector<GridVertex> drawn = w.viewport->ToolpathVertices();
    QVERIFY(!drawn.empty());
    QVERIFY2(program.gcodeText.contains(QRegularExpression(QStringLiteral("\nG0 Z[0-9.]+\n"))),
             qPrintable(program.gcodeText));
    const std::array<double, 3> first = program.scan.moves.at(1).to;
    QCOMPARE((QList<float>{drawn.front().x, drawn.front().y, drawn.front().z}),
             (QList<float>{float(first[0]), float(first[1]), float(first[2])}));

    QCOMPARE(w.project().workingSet.items.size(), 1);
    const ProjectItem& item = w.project().workingSet.items.at(0);
    QCOMPARE(item.name, QStringLiteral("b1"));
    QCOMPARE(item.kind, QStringLiteral("cadcam"));
    const QString record = QDir(p.folder).filePath("b1.cadcam.json");
    QCOMPARE(item.absolutePath(p.project), record);
    QCOMPARE(QDir(p.project).absoluteFilePath(item.spec), QDir(p.folder).filePath("b1.mill.json"));
    QCOMPARE(QDir(p.project).absoluteFilePath(item.record), record);
    QCOMPARE(item.solid, QString());
    QCOMPARE(item.producedBy, QStringLiteral("cad mill"));
    QCOMPARE(item.engine, QStringLiteral("Kesk stand-in engine"));
    const History::Act act = w.history->acts.at(w.history->acts.size() - 2);
    QCOMPARE(act.title, QStringLiteral("Mill b1.mill.json"));
    QCOMPARE(act.detail, QStringLiteral("The engine wrote b1.nc and b1.cadcam.json"));
    QVERIFY(!act.undoable);
    QCOMPARE(p.Files(), (QStringList{"b1.cadcam.json", "b1.mill.json", "b1.nc", "box.step"}));
  }

  // The plate with the hole milled with a 6 mm end mill: the profile runs 3 mm off the
  // plate's outline all the way round at every pass, an inside profile 3 mm inside the
  // hole, a pocket clears the hole from its middle out and keeps 3 mm inside its wall,
  // and a tool wider than the hole is refused.
  void ThePlateIsMilledRoundItsOutlineAndItsHole_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("side");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<QString>("refusal");  // empty: the run posts a program
    QTest::newRow("profile") << int(Cam::OpKind::Profile) << "outside" << 6.0 << "";
    QTest::newRow("inside profile") << int(Cam::OpKind::Profile) << "inside" << 6.0 << "";
    QTest::newRow("pocket") << int(Cam::OpKind::PocketShape) << "outside" << 6.0 << "";
    QTest::newRow("pocket, tool wider than the hole")
        << int(Cam::OpKind::PocketShape) << "outside" << 22.0
        << "the 22 mm tool does not fit the hole 20 mm across at Z13.5, so the pocket cannot cut it";
    QTest::newRow("inside profile, tool wider than the hole")
        << int(Cam::OpKind::Profile) << "inside" << 20.5
        << "the 20.5 mm tool does not fit the hole 20 mm across at Z13.5, so the profile cannot cut it";
  }
  void ThePlateIsMilledRoundItsOutlineAndItsHole() {
    QFETCH(int, op);
    QFETCH(QString, side);
    QFETCH(double, diameter);
    QFETCH(QString, refusal);
    CamProject p;
    const QString plate = WritePlate(p);
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    Cam::MillAsk ask;
    ask.name = QStringLiteral("plate1");
    ask.of = QStringLiteral("plate.cadspec.json");
    ask.op = Cam::OpKind(op);
    ask.side = side;
    ask.tool.diameterMm = diameter;
    if (ask.op == Cam::OpKind::PocketShape) ask.faces = {QStringLiteral("Face7")};  // the hole's wall
    QString why;
    w.cam().RunCamSpec(plate, Cam::MillSpec(ask, why));
    QVERIFY(loaded.wait(120000));
    const Cam::Program& program = w.cam().camWorkspace->program;
    if (!refusal.isEmpty()) {
      QCOMPARE(w.cam().camWorkspace->StatusSaid(), refusal);
      QVERIFY(w.voice().lastWarning);
      QVERIFY(!QFileInfo::exists(QDir(p.folder).filePath("plate1.nc")));
      QCOMPARE(w.project().workingSet.items.size(), 0);
      return;
    }
    QVERIFY2(program.read, qPrintable(w.cam().camWorkspace->StatusSaid()));
    QCOMPARE(Cam::ParseDisagreements(program), QStringList());
    QVERIFY(!w.viewport->ToolpathVertices().empty());

    // Each cutting move at a level, point by point, against the plate's outline and hole.
    const double r = diameter / 2;
    QMap<double, double> lengthAt;  // the travel at each level
    QMap<double, double> nearestAt, furthestAt;  // from the hole's centre
    for (const Gcode::Move& move : program.scan.moves) {
      if (move.rapid || move.from[2] != move.to[2]) continue;
      const double z = move.to[2];
      lengthAt[z] += move.lengthMm;
      for (const std::array<double, 3>& at : MovePoints(move)) {
        const double fromHole = std::hypot(at[0] - 35, at[1] - 14);
        nearestAt[z] = nearestAt.contains(z) ? std::min(nearestAt[z], fromHole) : fromHole;
        furthestAt[z] = std::max(furthestAt.value(z), fromHole);
        if (ask.op == Cam::OpKind::Profile && side == QLatin1String("outside")) {
          const double dx = std::max({0.0 - at[0], 0.0, at[0] - 70});
          const double dy = std::max({0.0 - at[1], 0.0, at[1] - 28});
          QVERIFY2(std::fabs(std::hypot(dx, dy) - r) < 1e-3,
                   qPrintable(QStringLiteral("%1, %2 at Z%3, line %4").arg(at[0]).arg(at[1]).arg(z).arg(move.line)));
        } else {
          QVERIFY2(fromHole < 10 - r + 1e-3, qPrintable(QStringLiteral("%1, %2 at Z%3").arg(at[0]).arg(at[1]).arg(z)));
        }
      }
    }
    // Passes of 2.5 mm from the top of the stock, which stands 1 mm over the plate, down
    // to the plate's bottom; a profile goes on through the 1 mm of stock under it, so
    // that what it cuts round comes free. No pass bites deeper than the step.
    QList<double> levels{13.5, 11, 8.5, 6, 3.5, 1};
    levels << (ask.op == Cam::OpKind::Profile ? -1 : 0);
    QCOMPARE(program.record.levelsMm, levels);
    QCOMPARE(program.record.stockMm[5], 16.0);
    QCOMPARE(program.record.startMm, 16.0);
    QCOMPARE(program.record.maxDescentMm, 2.5);
    std::reverse(levels.begin(), levels.end());
    QCOMPARE(lengthAt.keys(), levels);
    for (const double z : lengthAt.keys()) {
      if (ask.op == Cam::OpKind::Profile && side == QLatin1String("outside")) {
        // Once round: the sides and a quarter circle at each corner.
        QVERIFY2(std::fabs(lengthAt[z] - (2 * (70 + 28) + 2 * M_PI * r)) < 1e-3, qPrintable(QString::number(lengthAt[z])));
      } else {
        // The outer ring keeps the tool's radius inside the wall; a pocket reaches the
        // middle, an inside profile is that one ring.
        QVERIFY(std::fabs(furthestAt[z] - (10 - r)) < 1e-3);
        if (ask.op == Cam::OpKind::PocketShape)
          QVERIFY2(nearestAt[z] <= r, qPrintable(QString::number(nearestAt[z])));
        else
          QVERIFY(std::fabs(nearestAt[z] - (10 - r)) < 1e-3);
      }
    }
    QVERIFY(program.record.hasClearance);
    QCOMPARE(program.record.wantedMm, r);
    QVERIFY(program.record.worstErrorMm < 1e-3);
    QVERIFY(program.record.checkedPoints > 0);
    QCOMPARE((QList<double>(std::begin(program.record.partMm), std::end(program.record.partMm))),
             (QList<double>{0, 0, 0, 70, 28, 15}));
  }

  // A profile's program in the job's units, down through the stock's bottom unless told
  // to stop above it: the posted lines say the unit, the figures are in it, and the
  // window's reading in millimetres agrees with the engine's record.
  void AProfileIsPostedInTheJobsUnitsAndFreesThePart_data() {
    QTest::addColumn<QString>("units");
    QTest::addColumn<double>("margin");
    QTest::addColumn<bool>("stopShort");
    QTest::addColumn<QStringList>("head");  // the program's lines 2 to 5
    QTest::addColumn<QString>("deepest");   // the last plunge
    QTest::addColumn<double>("deepestMm");  // as this window reads it
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QStringList>("mismatches");
    const QString mm = "(Kesk profile of plate.cadspec.json for linuxcnc, in millimetres)";
    const QString inch = "(Kesk profile of plate.cadspec.json for linuxcnc, in inches)";
    QTest::newRow("mm, through the stock")
        << "mm" << 1.0 << false << QStringList{mm, "G21 G90 G94 G17", "M3 S12000", "G0 Z20.0000"}
        << "G1 Z-1.0000 F200.0000" << -1.0 << "1 mm margin, zero at part origin, program in mm" << "part"
        << QStringList();
    QTest::newRow("mm, a 2 mm margin")
        << "mm" << 2.0 << false << QStringList{mm, "G21 G90 G94 G17", "M3 S12000", "G0 Z20.0000"}
        << "G1 Z-2.0000 F200.0000" << -2.0 << "2 mm margin, zero at part origin, program in mm" << "part"
        << QStringList();
    QTest::newRow("mm, stopped above the bottom")
        << "mm" << 1.0 << true << QStringList{mm, "G21 G90 G94 G17", "M3 S12000", "G0 Z20.0000"}
        << "G1 Z4.0000 F200.0000" << 4.0 << "1 mm margin, zero at part origin, program in mm" << "part"
        << QStringList();
    QTest::newRow("inch, through the stock")
        << "inch" << 1.0 << false << QStringList{inch, "G20 G90 G94 G17", "M3 S12000", "G0 Z0.7874"}
        << "G1 Z-0.0394 F7.8740" << -0.0394 * 25.4 << "1 mm margin, zero at part origin, program in inches"
        << "stock-corner" << QStringList{"the program's zero is the part's origin, not the stock's top corner asked for"};
    QTest::newRow("inch, stopped above the bottom")
        << "inch" << 1.0 << true << QStringList{inch, "G20 G90 G94 G17", "M3 S12000", "G0 Z0.7874"}
        << "G1 Z0.1575 F7.8740" << 0.1575 * 25.4 << "1 mm margin, zero at part origin, program in inches"
        << "part" << QStringList();
  }
  void AProfileIsPostedInTheJobsUnitsAndFreesThePart() {
    QFETCH(QString, units);
    QFETCH(double, margin);
    QFETCH(bool, stopShort);
    QFETCH(QStringList, head);
    QFETCH(QString, deepest);
    QFETCH(double, deepestMm);
    QFETCH(QString, job);
    QFETCH(QString, origin);
    QFETCH(QStringList, mismatches);
    CamProject p;
    const QString plate = WritePlate(p);
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    Cam::MillAsk ask;
    ask.name = QStringLiteral("plate1");
    ask.of = QStringLiteral("plate.cadspec.json");
    ask.units = units;
    ask.stockMarginMm = margin;
    ask.stopShort = stopShort;
    ask.finalDepthMm = 4;
    ask.origin = origin;
    QString why;
    w.cam().RunCamSpec(plate, Cam::MillSpec(ask, why));
    QVERIFY(loaded.wait(120000));
    const Cam::Program& program = w.cam().camWorkspace->program;
    QVERIFY2(program.read, qPrintable(w.cam().camWorkspace->StatusSaid()));
    QCOMPARE(Cam::ParseDisagreements(program), QStringList());
    const QStringList lines = program.gcodeText.split('\n');
    QCOMPARE(lines.mid(1, 4), head);
    QStringList plunges = lines.filter(QRegularExpression("^G1 Z"));
    QCOMPARE(plunges.last(), deepest);
    double lowest = 1e9;
    for (const Gcode::Move& move : program.scan.moves) lowest = std::min(lowest, move.to[2]);
    QCOMPARE(lowest, deepestMm);
    QCOMPARE(program.record.units, units);
    QCOMPARE(program.record.mismatches, mismatches);
    QVERIFY2(w.cam().camWorkspace->programFigures->text().contains(job),
             qPrintable(w.cam().camWorkspace->programFigures->text()));
  }

  // Two operations on the plate as a person runs them from the Operations page: the
  // whole-part profile outside says it leaves the hole, the second operation's program
  // gets a name of its own beside the first, and running under a name whose program is
  // there replaces it only when the person says so.
  void TwoOperationsKeepTwoPrograms() {
    CamProject p;
    const QString plate = WritePlate(p);
    MainWindow w;
    OpenCamWindow(w, p);
    w.openNow().NoteWhatIsOpen(plate, QString());
    CamWorkspace& job = *w.cam().camWorkspace;
    QStringList asked;
    bool replace = false;
    job.askReplaceProgram = [&](const QString& program, const QString& operation) {
      asked << program + " by " + operation;
      return replace;
    };
    const auto run = [&] {
      QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
      job.runButton->click();
      return loaded.wait(120000);
    };
    const QString folder = p.folder;
    const auto bytes = [folder](const QString& name) {
      QFile file(QDir(folder).filePath(name + ".nc"));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY(job.ChooseOperation(Cam::OpKind::Profile));
    QCOMPARE(job.pickedNote->text(), QStringLiteral("None: the whole part's outline; holes need Side Inside or Drilling"));
    // The part's stem and the operation's word, as a first program is named.
    const QString first = job.opName->text();
    QCOMPARE(first, QString("platecadspec profile"));
    QVERIFY(run());
    QVERIFY2(job.program.read, qPrintable(job.StatusSaid()));
    const QByteArray outline = bytes(first);
    QVERIFY(outline.contains("G1 X-3.0000 Y28.0000"));

    // The next operation, the hole's inside profile, is named after the first.
    QCOMPARE(job.opName->text(), first + " 2");
    job.opSide->setCurrentIndex(1);
    QCOMPARE(job.pickedNote->text(), QString("None: round every hole of the part"));
    QVERIFY(run());
    QVERIFY2(job.program.read, qPrintable(job.StatusSaid()));
    QCOMPARE(bytes(first), outline);
    const QByteArray hole = bytes(first + " 2");
    QVERIFY(!hole.isEmpty() && hole != outline);
    QStringList items;
    for (const ProjectItem& item : w.project().workingSet.items) items << item.name;
    QCOMPARE(items, (QStringList{first, first + " 2"}));
    QCOMPARE(asked, QStringList());

    // Run again under the first name: asked, kept, and nothing run; then replaced.
    job.opName->setText(first);
    const qsizetype runs = RunsOf("cad").size();
    job.runButton->click();
    QCOMPARE(asked, QStringList{first + ".nc by Profile"});
    QCOMPARE(RunsOf("cad").size(), runs);
    QCOMPARE(job.StatusSaid(),
             "Not run: " + first + ".nc is kept. Give this operation a name of its own to keep both programs.");
    QCOMPARE(bytes(first), outline);
    replace = true;
    QVERIFY(run());
    QCOMPARE(asked.size(), 2);
    QCOMPARE(bytes(first), hole);
  }

  // The engine's refusal that names a face by its token reaches the person naming the
  // part's own face.
  void ARefusalNamesTheFaceAsThePartDoes() {
    CamProject p;
    const QString plate = WritePlate(p);
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy opened(&w, &MainWindow::ProjectLoaded);
    w.partSession().HandmakePart(plate);
    QVERIFY(opened.wait(120000));
    QTRY_VERIFY(!w.subshapes.isEmpty());
    const auto top = std::find_if(w.subshapes.begin(), w.subshapes.end(), [](const PartSubshape& s) {
      return s.kind == QLatin1String("face") && s.geometry == QLatin1String("Plane") && s.hasAxis && s.axis[2] > 0.5;
    });
    QVERIFY(top != w.subshapes.end() && top->token.startsWith("face:Plane:"));
    Cam::MillAsk ask;
    ask.name = QStringLiteral("plate1");
    ask.of = QStringLiteral("plate.cadspec.json");
    ask.op = Cam::OpKind::Drilling;
    ask.tool.kind = Cam::ToolKind::Drill;
    ask.byDiameter = false;
    ask.faces = {top->token};
    QString why;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(plate, Cam::MillSpec(ask, why));
    QVERIFY(loaded.wait(120000));
    QCOMPARE(w.cam().camWorkspace->StatusSaid(),
             QStringLiteral("the face Face %1 is not the wall of a round hole a drill can go down along Z").arg(top->index));
    QVERIFY(!w.lastMessage.contains("face:"));
  }

  // The drilling goes down the part's own holes, each at its centre to its own depth:
  // those of the diameter asked, the picked ones, or, naming none, each the drill fits,
  // the others said as mismatches; a hole asked for that the drill does not fit, or a
  // diameter the drill does not make, is refused and nothing is posted.
  void ThePlateIsDrilledAtItsOwnHoles_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<double>("drill");
    QTest::addColumn<QString>("picked");  // a hole's wall; empty: by diameter
    QTest::addColumn<double>("size");     // the diameter asked; 0: the spec names none
    QTest::addColumn<bool>("peck");
    QTest::addColumn<QString>("holes");   // "x y z" of each hole in the order drilled
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("mismatches");
    const QString both = QStringLiteral("10 14 0, 60 14 6");
    QTest::newRow("the two 6 mm holes") << "drilled" << 6.0 << "" << 6.0 << false << both << "" << QStringList();
    QTest::newRow("pecked") << "drilled" << 6.0 << "" << 6.0 << true << both << "" << QStringList();
    QTest::newRow("within the fit") << "drilled" << 6.04 << "" << 6.0 << false << both << "" << QStringList();
    QTest::newRow("the blind hole picked") << "drilled" << 6.0 << "Face9" << 0.0 << false << "60 14 6" << ""
                                           << QStringList();
    QTest::newRow("the 20 mm hole by a 20 mm drill")
        << "plate" << 20.0 << "" << 20.0 << false << "35 14 0" << "" << QStringList();
    QTest::newRow("every hole the drill fits")
        << "drilled" << 6.0 << "" << 0.0 << false << both << ""
        << QStringList{"the hole 20 mm across at X35 Y14 was not drilled: the 6 mm drill does not fit it"};
    QTest::newRow("a 6 mm drill by 6 mm on the 20 mm hole")
        << "plate" << 6.0 << "" << 6.0 << false << ""
        << "the part has no hole 6 mm across to drill; its holes are 20 mm across" << QStringList();
    QTest::newRow("the 20 mm hole picked for a 6 mm drill")
        << "drilled" << 6.0 << "Face8" << 0.0 << false << ""
        << "the 6 mm drill does not fit the hole 20 mm across at X35 Y14, so the drill cannot make it" << QStringList();
    QTest::newRow("20 mm holes asked of a 6 mm drill")
        << "drilled" << 6.0 << "" << 20.0 << false << "" << "the 6 mm drill cannot make holes 20 mm across"
        << QStringList();
    QTest::newRow("a face that is no hole") << "drilled" << 6.0 << "Face1" << 0.0 << false << ""
                                            << "the face Face1 is not the wall of a round hole a drill can go down along Z"
                                            << QStringList();
  }
  void ThePlateIsDrilledAtItsOwnHoles() {
    QFETCH(QString, part);
    QFETCH(double, drill);
    QFETCH(QString, picked);
    QFETCH(double, size);
    QFETCH(bool, peck);
    QFETCH(QString, holes);
    QFETCH(QString, refusal);
    QFETCH(QStringList, mismatches);
    CamProject p;
    const QString file = part == QLatin1String("plate") ? WritePlate(p) : WriteDrilledPlate(p);
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    Cam::MillAsk ask;
    ask.name = QStringLiteral("holes1");
    ask.of = QFileInfo(file).fileName();
    ask.op = Cam::OpKind::Drilling;
    ask.tool.kind = Cam::ToolKind::Drill;
    ask.tool.diameterMm = drill;
    ask.byDiameter = picked.isEmpty();
    ask.holeDiameterMm = size;
    if (!picked.isEmpty()) ask.faces = {picked};
    ask.peck = peck;
    ask.peckMm = 4;
    QString why;
    QJsonObject spec = Cam::MillSpec(ask, why);
    QVERIFY2(!spec.isEmpty(), qPrintable(why));
    if (size == 0 && picked.isEmpty()) {
      QJsonObject operation = spec.value("operation").toObject();
      operation.remove("holeDiameterMm");
      spec.insert("operation", operation);
    }
    w.cam().RunCamSpec(file, spec);
    QVERIFY(loaded.wait(120000));
    if (!refusal.isEmpty()) {
      QCOMPARE(w.cam().camWorkspace->StatusSaid(), refusal);
      QVERIFY(w.voice().lastWarning);
      QVERIFY(!QFileInfo::exists(QDir(p.folder).filePath("holes1.nc")));
      QCOMPARE(w.project().workingSet.items.size(), 0);
      return;
    }
    const Cam::Program& program = w.cam().camWorkspace->program;
    QVERIFY2(program.read, qPrintable(w.cam().camWorkspace->StatusSaid()));
    QCOMPARE(Cam::ParseDisagreements(program), QStringList());
    // Where each cutting move down ends: the holes' centres at their depths, every one
    // from the top of the part, no other place cut.
    QStringList reached;
    for (const Gcode::Move& move : program.scan.moves) {
      if (move.rapid) continue;
      QCOMPARE(move.from[0], move.to[0]);
      QCOMPARE(move.from[1], move.to[1]);
      QVERIFY(move.to[2] < move.from[2]);
      const QString at = QStringLiteral("%1 %2").arg(move.to[0]).arg(move.to[1]);
      if (!reached.isEmpty() && reached.last().startsWith(at + ' '))
        reached.last() = at + QStringLiteral(" %1").arg(move.to[2]);
      else
        reached << at + QStringLiteral(" %1").arg(move.to[2]);
    }
    QCOMPARE(reached.join(QStringLiteral(", ")), holes);
    const int count = int(reached.size());
    QCOMPARE(program.scan.cycles, count);
    QCOMPARE(program.record.drillPoints, count);
    QCOMPARE(program.record.drillHoles, count);
    QCOMPARE(program.record.cannedG81, peck ? 0 : count);
    QCOMPARE(program.record.cannedG83, peck ? count : 0);
    // A peck of 4 mm comes back up between its pecks: more cutting moves than holes.
    QCOMPARE(program.scan.cutMoves > count, peck);
    QCOMPARE(program.record.mismatches, mismatches);
    // Each hole's wall stands the drill's radius off its axis, within the fit.
    QVERIFY(program.record.hasClearance);
    QCOMPARE(program.record.checkedPoints, count);
    QVERIFY(std::fabs(program.record.minMm - drill / 2) <= 0.025 + 1e-9);
    QVERIFY(program.record.worstErrorMm <= program.record.toleranceMm);
  }

  // Each outline is offset on its own, so a path that would come nearer a neighbouring
  // outline than the tool's radius is refused: two blocks 4 mm apart profiled with a
  // 6 mm tool, a pocket whose rings would run over a pin standing in it. A tool that
  // passes between keeps its radius off both.
  void APathIntoANeighbouringOutlineIsRefused_data() {
    QTest::addColumn<QString>("solid");
    QTest::addColumn<int>("op");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<QString>("refusal");
    const QString blocks = QStringLiteral(R"({"kind": "fuse", "a": {"kind": "box", "sizeMm": [20, 20, 10]},
        "b": {"kind": "box", "sizeMm": [20, 20, 10], "atMm": [24, 0, 0]}})");
    QTest::newRow("blocks 4 mm apart, a 6 mm tool")
        << blocks << int(Cam::OpKind::Profile) << 6.0
        << "at Z8.5 the 6 mm tool's profile round one outline of the part comes within a tool's radius of another "
           "near X22.121 Y22.121, and would cut into it";
    QTest::newRow("blocks 4 mm apart, a 3 mm tool") << blocks << int(Cam::OpKind::Profile) << 3.0 << "";
    QTest::newRow("a pin in the pocket")
        << QStringLiteral(R"({"kind": "fuse", "a": {"kind": "cut", "a": {"kind": "box", "sizeMm": [40, 40, 10]},
               "b": {"kind": "cylinder", "radiusMm": 12, "heightMm": 10, "atMm": [20, 20, 4]}},
               "b": {"kind": "cylinder", "radiusMm": 3, "heightMm": 6, "atMm": [20, 20, 4]}})")
        << int(Cam::OpKind::PocketShape) << 6.0
        << "at Z8.5 the 6 mm tool's pocket round one outline of the part comes within a tool's radius of another "
           "near X23 Y20, and would cut into it";
  }
  void APathIntoANeighbouringOutlineIsRefused() {
    QFETCH(QString, solid);
    QFETCH(int, op);
    QFETCH(double, diameter);
    QFETCH(QString, refusal);
    CamProject p;
    const QString part = QDir(p.folder).filePath("near.cadspec.json");
    WriteFileForRun(part, QStringLiteral(R"({"name": "near", "solid": %1})").arg(solid).toUtf8());
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    Cam::MillAsk ask;
    ask.name = QStringLiteral("near1");
    ask.of = QStringLiteral("near.cadspec.json");
    ask.op = Cam::OpKind(op);
    ask.tool.diameterMm = diameter;
    if (ask.op == Cam::OpKind::PocketShape) ask.faces = {QStringLiteral("Face3")};  // the pocket's wall
    QString why;
    w.cam().RunCamSpec(part, Cam::MillSpec(ask, why));
    QVERIFY(loaded.wait(120000));
    if (!refusal.isEmpty()) {
      QCOMPARE(w.cam().camWorkspace->StatusSaid(), refusal);
      QVERIFY(!QFileInfo::exists(QDir(p.folder).filePath("near1.nc")));
      return;
    }
    const Cam::Program& program = w.cam().camWorkspace->program;
    QVERIFY2(program.read, qPrintable(w.cam().camWorkspace->StatusSaid()));
    QCOMPARE(Cam::ParseDisagreements(program), QStringList());
    // Every point cut keeps the tool's radius off both blocks.
    for (const Gcode::Move& move : program.scan.moves) {
      if (move.rapid || move.from[2] != move.to[2]) continue;
      for (const std::array<double, 3>& at : MovePoints(move)) {
        double nearest = 1e9;
        for (const double x0 : {0.0, 24.0}) {
          const double dx = std::max({x0 - at[0], 0.0, at[0] - x0 - 20});
          const double dy = std::max({0.0 - at[1], 0.0, at[1] - 20});
          nearest = std::min(nearest, std::hypot(dx, dy));
        }
        QVERIFY2(nearest > diameter / 2 - 1e-3, qPrintable(QStringLiteral("%1, %2").arg(at[0]).arg(at[1])));
      }
    }
    QVERIFY(program.record.minMm > diameter / 2 - 1e-3);
  }

  // A blind pocket 30 x 20 mm and 6 mm deep in a 60 x 40 x 10 mm block, named by its
  // floor, a wall or the top face round it, is cleared down to its floor at 4 mm, a
  // tool's radius inside its walls; the bottom face bounds no pocket.
  void ABlindPocketIsClearedDownToItsFloor_data() {
    QTest::addColumn<QString>("face");  // as the stand-in lists the block's faces
    QTest::addColumn<QString>("refusal");
    QTest::newRow("floor") << "Face11" << "";
    QTest::newRow("wall") << "Face8" << "";
    QTest::newRow("top face") << "Face3" << "";
    QTest::newRow("bottom face") << "Face5"
                                 << "the pocket's faces Face5 bound no hole of the part, so there is nothing to clear";
  }
  void ABlindPocketIsClearedDownToItsFloor() {
    QFETCH(QString, face);
    QFETCH(QString, refusal);
    CamProject p;
    const QString block = QDir(p.folder).filePath("block.cadspec.json");
    WriteFileForRun(block, R"({"name": "block", "solid": {"kind": "cut",
        "a": {"kind": "box", "sizeMm": [60, 40, 10]},
        "b": {"kind": "box", "sizeMm": [30, 20, 10], "atMm": [15, 10, 4]}}})");
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    Cam::MillAsk ask;
    ask.name = QStringLiteral("block1");
    ask.of = QStringLiteral("block.cadspec.json");
    ask.op = Cam::OpKind::PocketShape;
    ask.faces = {face};
    QString why;
    w.cam().RunCamSpec(block, Cam::MillSpec(ask, why));
    QVERIFY(loaded.wait(120000));
    const Cam::Program& program = w.cam().camWorkspace->program;
    if (!refusal.isEmpty()) {
      QCOMPARE(w.cam().camWorkspace->StatusSaid(), refusal);
      QVERIFY(!program.read);
      return;
    }
    QVERIFY2(program.read, qPrintable(w.cam().camWorkspace->StatusSaid()));
    QCOMPARE(Cam::ParseDisagreements(program), QStringList());
    QCOMPARE(program.record.levelsMm, (QList<double>{8.5, 6, 4}));
    QCOMPARE(program.record.deepestCutMm, 4.0);
    double innermost = 1e9;
    for (const Gcode::Move& move : program.scan.moves) {
      if (move.rapid || move.from[2] != move.to[2]) continue;
      const std::array<double, 3>& at = move.to;
      QVERIFY2(at[0] >= 18 - 1e-6 && at[0] <= 42 + 1e-6 && at[1] >= 13 - 1e-6 && at[1] <= 27 + 1e-6,
               qPrintable(QStringLiteral("%1, %2 at Z%3").arg(at[0]).arg(at[1]).arg(at[2])));
      innermost = std::min(innermost, std::fabs(at[1] - 20));
    }
    // The ring nearest the middle leaves nothing the tool's radius does not reach.
    QVERIFY2(innermost <= 3, qPrintable(QString::number(innermost)));
  }

  // Exit code 2 carries an answer as well as 0 does; every other code, and an answer
  // without a program, is a failure said on the status line and as a warning.
  void OnlyAnAnswerWithAProgramUnderZeroOrTwoIsTaken_data() {
    QTest::addColumn<QByteArray>("exit");  // empty: 0
    QTest::addColumn<bool>("noGcode");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("said");  // the status line of a refused answer
    QTest::newRow("exit 2") << QByteArray("2") << false << true << QString();
    QTest::newRow("exit 1") << QByteArray("1") << false << false
                            << "the engine ended with code 1 and gave no reason, so its tool path is not taken";
    QTest::newRow("exit 3") << QByteArray("3") << false << false
                            << "the engine ended with code 3 and gave no reason, so its tool path is not taken";
    QTest::newRow("no gcode") << QByteArray() << true << false
                              << "the engine's answer holds no program, so there is no tool path to show";
  }
  void OnlyAnAnswerWithAProgramUnderZeroOrTwoIsTaken() {
    QFETCH(QByteArray, exit);
    QFETCH(bool, noGcode);
    QFETCH(bool, taken);
    QFETCH(QString, said);
    if (!exit.isEmpty()) qputenv("KESK_STANDIN_SPEC_EXIT", exit);
    if (noGcode) qputenv("KESK_STANDIN_MILL_NO_GCODE", "1");
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(w.cam().camWorkspace->program.read, taken);
    QCOMPARE(w.project().workingSet.items.size(), taken ? 1 : 0);
    QCOMPARE(w.voice().lastWarning, !taken);
    if (!taken) {
      // The engine printed only its record's names: the line says so in words.
      QCOMPARE(w.lastMessage, said);
      QCOMPARE(w.cam().camWorkspace->StatusSaid(), w.lastMessage);
    }
  }

  void AProgramOffItsDigestIsShownAsADisagreement() {
    qputenv("KESK_STANDIN_MILL_DIGEST_OFF", "1");
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    QVERIFY(w.cam().camWorkspace->program.read);
    const QStringList said = Cam::ParseDisagreements(w.cam().camWorkspace->program);
    QCOMPARE(said.size(), 1);
    QVERIFY(said.first().startsWith("the G-code on disk is not the file the record hashed"));
    QVERIFY(w.cam().camWorkspace->programAgree->text().contains(said.first()));
    QVERIFY(w.cam().camWorkspace->programAgree->styleSheet().contains("#ef3535"));
  }

  // The run goes in the part's folder by itself: the root stays the project's, and a
  // verb started meanwhile runs in the project.
  void ASlowRunLeavesTheProjectRootAlone() {
    const KeskTest::RunGate gate("mill-gate");
    qputenv("KESK_STANDIN_RUN_HOLD", gate.Name());
    qputenv("KESK_STANDIN_RUN_ONLY", "cad mill");
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QCOMPARE(Engine::ProjectRoot(), p.project);
    QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
    bool doctorDone = false;
    Engine::RunJsonAsync(&w, {QStringLiteral("doctor")}, [&doctorDone](const EngineReply&) { doctorDone = true; },
                         30000);
    QTRY_VERIFY_WITH_TIMEOUT(doctorDone, 60000);
    QVERIFY(loaded.isEmpty());
    QCOMPARE(CamRunFolders({"doctor"}).last(), p.project);
    QVERIFY(gate.Release());
    QVERIFY(loaded.wait(120000));
    QVERIFY(w.cam().camWorkspace->program.read);
    QCOMPARE(Engine::ProjectRoot(), p.project);
  }

  // While a run goes, opening the job again, a CAM page from the menu or the part
  // itself leaves Run off, so that no second run of the same name writes the same
  // files; its reply gives Run back.
  void RunStaysOffWhileARunGoes() {
    const KeskTest::RunGate gate("mill-gate");
    qputenv("KESK_STANDIN_RUN_HOLD", gate.Name());
    qputenv("KESK_STANDIN_RUN_ONLY", "cad mill");
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QSignalSpy asked(w.cam().camWorkspace, &CamWorkspace::RunAsked);
    w.cam().camWorkspace->runButton->click();
    QCOMPARE(asked.count(), 1);
    QVERIFY(!w.cam().camWorkspace->runButton->isEnabled());
    w.cam().OpenCamJob();
    w.Command(QStringLiteral("cam.page.operations"))->trigger();
    w.openNow().NoteWhatIsOpen(p.part, QString());
    QVERIFY(!w.cam().camWorkspace->runButton->isEnabled());
    QCOMPARE(w.cam().camWorkspace->runButton->toolTip(), QString("an operation is running"));
    w.cam().camWorkspace->runButton->click();
    w.cam().camWorkspace->RunOperation();
    QCOMPARE(asked.count(), 1);
    QVERIFY(gate.Release());
    QVERIFY(loaded.wait(120000));
    QVERIFY(w.cam().camWorkspace->program.read);
    QCOMPARE(CamRunFolders({"cad", "mill"}).size(), 1);
    QVERIFY(w.cam().camWorkspace->runButton->isEnabled());
  }

  // A milling run still going when its project is left writes its program in its part's
  // folder, and is said of that project in Messages: the job, the view and the project's
  // items, which serve the next project now, take nothing of it. Opened again in its own
  // folder, the project is not left, and the program comes into the job as ever.
  void AMillingRunOfAProjectLeftIsSaidOfThatProjectAlone_data() {
    QTest::addColumn<bool>("otherFolder");
    QTest::newRow("another project") << true;
    QTest::newRow("the same folder again") << false;
  }
  void AMillingRunOfAProjectLeftIsSaidOfThatProjectAlone() {
    QFETCH(bool, otherFolder);
    const KeskTest::RunGate gate("mill-gate");
    qputenv("KESK_STANDIN_RUN_HOLD", gate.Name());
    qputenv("KESK_STANDIN_RUN_ONLY", "cad mill");
    CamProject p;
    const QString next = p.root.filePath("con-rod");
    QVERIFY(QDir().mkpath(next));
    MainWindow w;
    OpenCamWindow(w, p);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
    w.projectLife().LoadProject(otherFolder ? next : p.project);
    QVERIFY(gate.Release());
    QTRY_VERIFY_WITH_TIMEOUT(!w.cam().camWorkspace->runGoing, 120000);

    QVERIFY(QFileInfo(QDir(p.folder).filePath("b1.nc")).isFile());
    QStringList messages;
    for (const Feedback::Entry& entry : Feedback::For(&w)->entries) messages << entry.detail;
    const QString left = "Project proj, left before this ended: cad mill wrote b1.nc and b1.cadcam.json";
    QCOMPARE(messages.count(left), otherFolder ? 1 : 0);
    QCOMPARE(w.cam().camWorkspace->program.read, !otherFolder);
    if (otherFolder) {
      QVERIFY(w.viewport->ToolpathVertices().empty());
      QVERIFY2(!w.lastMessage.contains("b1"), qPrintable(w.lastMessage));
      QVERIFY2(!w.cam().camWorkspace->WhatItSays().contains("b1.nc"), qPrintable(w.cam().camWorkspace->WhatItSays()));
    }
  }

  // The toolpath of a run is drawn over the part it mills: the part's tab stays in front
  // until the program is in, and then it may be left.
  void AMillingRunKeepsItsPartsTabInFront() {
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "400");
    qputenv("KESK_STANDIN_RUN_ONLY", "cad mill");
    CamProject p;
    MainWindow w;
    QVERIFY(w.docs().BeginDocument("part", "box", p.part));
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QString why;
    QVERIFY(!w.docs().SwitchToDocument(0, why));
    QCOMPARE(why, QStringLiteral("box is busy (milling). Wait for it to finish."));
    QVERIFY(loaded.wait(120000));
    QVERIFY(!w.viewport->ToolpathVertices().empty());
    QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
    QVERIFY(w.viewport->ToolpathVertices().empty());
  }

  // A name that is not one file of the part's folder writes nothing and runs nothing.
  void ARefusedNameWritesAndRunsNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("climbs out") << "../x";
    QTest::newRow("reads as an option") << "-x";
    QTest::newRow("holds a folder") << "a/b";
  }
  void ARefusedNameWritesAndRunsNothing() {
    QFETCH(QString, name);
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QString rule;
    QVERIFY(!FileNameIsSafe(name, rule));
    QJsonObject spec = CamSpecFor("b1", Cam::OpKind::Profile);
    spec.insert("name", name);
    w.cam().RunCamSpec(p.part, spec);
    QCOMPARE(w.cam().camWorkspace->StatusSaid(), rule);
    QVERIFY(RunsOf("cad").isEmpty());
    QCOMPARE(QDir(p.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"proj"});
    QCOMPARE(p.Files(), QStringList{"box.step"});
    QVERIFY(loaded.isEmpty());
  }

  void ASpecThatCannotBeSavedKeepsWhatStoodThere() {
    CamProject p;
    WriteFileForRun(QDir(p.folder).filePath("b1.mill.json/keep"), "kept");
    MainWindow w;
    OpenCamWindow(w, p);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY2(w.cam().camWorkspace->StatusSaid().startsWith("Cannot save b1.mill.json: "),
             qPrintable(w.cam().camWorkspace->StatusSaid()));
    QFile kept(QDir(p.folder).filePath("b1.mill.json/keep"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QVERIFY(RunsOf("cad").isEmpty());
  }

  // The dock: sized once when it comes, shown for a program, its toolpath gone only
  // when it is closed, and kept with the arrangement it was opened in.
  // The workspace is made once the window has drawn, and takes up what the job was told
  // before it existed: the part open, or why none is, as one there from the start shows.
  void TheWorkspaceMadeLateShowsWhatTheJobWasTold_data() {
    QTest::addColumn<bool>("partOpen");
    QTest::newRow("a part open") << true;
    QTest::newRow("Home in front") << false;
  }
  void TheWorkspaceMadeLateShowsWhatTheJobWasTold() {
    QFETCH(bool, partOpen);
    CamProject p;
    const QString part = p.part;
    const auto tell = [part, partOpen](MainWindow& w) {
      w.openNow().NoteWhatIsOpen(part, QString());
      if (!partOpen)
        w.openNow().NoteWhatIsOpen(QString(),
                                   QStringLiteral("Home is in front: pick a document tab or open one"));
    };
    MainWindow early;
    QVERIFY(early.cam().EnsureCamWorkspace());
    tell(early);
    MainWindow late;
    QVERIFY(late.cam().camJobDock);
    QVERIFY(!late.cam().camWorkspace);
    tell(late);
    QTRY_VERIFY(late.cam().camWorkspace);
    QCOMPARE(late.cam().camJobDock->widget(), late.cam().camWorkspace);
    const CamWorkspace& made = *late.cam().camWorkspace;
    const CamWorkspace& there = *early.cam().camWorkspace;
    QCOMPARE(made.partPath, partOpen ? p.part : QString());
    QCOMPARE(made.WhatItSays(), there.WhatItSays());
    QCOMPARE(made.jobPartLine->text(), there.jobPartLine->text());
    QCOMPARE(made.runButton->isEnabled(), there.runButton->isEnabled());
    QCOMPARE(made.runButton->toolTip(), there.runButton->toolTip());
    QCOMPARE(made.opName->text(), there.opName->text());
  }

  // A new tab holds nothing open yet: what Home said of itself is not said of it.
  void ANewTabIsNotHome() {
    MainWindow w;
    QVERIFY(w.cam().EnsureCamWorkspace());
    w.ShowHomePage();
    const QLabel* part = w.cam().camWorkspace->jobPartLine;
    QCOMPARE(part->text(), QStringLiteral("Home is in front: pick a document tab or open one"));
    QVERIFY(w.docs().BeginDocument(QStringLiteral("part"), QStringLiteral("Part1"), QString()));
    QCOMPARE(part->text(), QStringLiteral("No solid part is open"));
    QCOMPARE(w.cam().WhyNoCamJob(), QStringLiteral("No solid part is open"));
  }

  // The job's sizes are the part's as measured, by its session as Properties gives them,
  // never the box of the facets the view draws: a 40 mm round part reads 40, not 39.97.
  void TheJobSaysTheMeasuredSizeOfARoundPart() {
    QTemporaryDir dir;
    MainWindow w;
    QVERIFY(ShowCamWindow(w));
    const QString step = OpenPuckExported(w, dir.path());
    QVERIFY(!step.isEmpty());
    w.cam().OpenCamJob();
    const CamWorkspace& job = *w.cam().camWorkspace;
    QCOMPARE(job.jobPartSize->text(), QStringLiteral("40 x 40 x 20 mm"));
    QCOMPARE(job.jobStockSize->text(), QStringLiteral("42 x 42 x 22 mm"));
    job.jobMargin->setValue(3);
    QCOMPARE(job.jobStockSize->text(), QStringLiteral("46 x 46 x 26 mm"));
  }

  // A part no tab holds is measured by the build that wrote its file, while the file is
  // the one that build wrote; nothing else measured says so.
  void TheJobSaysTheSizeItsBuildMeasured_data() {
    QTest::addColumn<QString>("digest");  // of the STEP, as its build record names it
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("stock");
    const QString step = QString::fromLatin1(
        QCryptographicHash::hash("ISO-10303-21;\n/* a box of 80 x 40 x 12 mm */\n", QCryptographicHash::Sha256).toHex());
    const QString unmeasured = QStringLiteral("Not measured: open or build the part to measure it");
    QTest::newRow("its own build") << step << "80 x 40 x 12 mm" << "82 x 42 x 14 mm";
    QTest::newRow("a build of another file") << QString(64, QLatin1Char('0')) << unmeasured << unmeasured;
    QTest::newRow("no build") << QString() << unmeasured << unmeasured;
  }
  void TheJobSaysTheSizeItsBuildMeasured() {
    QFETCH(QString, digest);
    QFETCH(QString, part);
    QFETCH(QString, stock);
    CamProject p;
    if (!digest.isEmpty())
      WriteFileForRun(QDir(p.folder).filePath("box.cadbuild.json"),
                      QJsonDocument(QJsonObject{{"name", "box"},
                                                {"step", QJsonObject{{"path", "box.step"}, {"sha256", digest}}},
                                                {"measured", QJsonObject{{"sizeMm", QJsonArray{80, 40, 12}}}}})
                          .toJson());
    MainWindow w;
    OpenCamWindow(w, p);
    const CamWorkspace& job = *w.cam().camWorkspace;
    QCOMPARE(job.jobPartSize->text(), part);
    QCOMPARE(job.jobStockSize->text(), stock);
  }

  // Asked for over a drawing of its part, the job opens over the part's own tab, which
  // comes forward, in the part's own workspace: it stays there, with its menu, and comes
  // back with that tab after a look at the drawing.
  // The info line says each move it made: the tab brought forward, and the workspace
  // that tab was left in when it was a study's.
  void TheJobAskedOverADrawingOpensOverItsPart_data() {
    QTest::addColumn<QString>("partLeftIn");
    QTest::addColumn<QString>("said");
    QTest::newRow("the part left under a study")
        << "Thermal"
        << "Switched from the box drawing tab to the box tab, and from Thermal to the Part workspace, to open the "
           "CAM job";
    QTest::newRow("the part left in its own workspace")
        << "Model" << "Switched from the box drawing tab to the box tab to open the CAM job";
  }
  void TheJobAskedOverADrawingOpensOverItsPart() {
    QFETCH(QString, partLeftIn);
    QFETCH(QString, said);
    CamProject p;
    MainWindow w;
    QVERIFY(ShowCamWindow(w));
    Workspaces& workspaces = *w.workspacesSide().workspaces;
    workspaces.SwitchTo(QStringLiteral("Model"));
    Engine::SetProjectRoot(p.project);
    w.projectRoot = p.project;
    QVERIFY(w.docs().BeginDocument(QStringLiteral("part"), QStringLiteral("box"), p.part));
    const int partTab = w.docs().CurrentDocument();
    w.openNow().NoteWhatIsOpen(p.part, QString());
    // Left under a study, as a part is while its result is looked at, or in its own.
    workspaces.SwitchTo(partLeftIn);
    const QString sheet = QDir(p.folder).filePath("box drawing.caddrawsheet.json");
    WriteFileForRun(sheet, "{}");
    QVERIFY(w.docs().BeginDocument(QStringLiteral("drawing"), QStringLiteral("box drawing"), sheet));
    const int drawingTab = w.docs().CurrentDocument();
    // The drawing's tab works on the part it was drawn of, in the design workspace.
    w.openNow().NoteWhatIsOpen(p.part, QString());
    workspaces.SwitchTo(QStringLiteral("Model"));
    w.cam().AskCamJob();
    QCoreApplication::processEvents();
    QCOMPARE(w.docs().CurrentDocument(), partTab);
    QCOMPARE(workspaces.current, QStringLiteral("Model"));
    QVERIFY(!w.cam().camJobDock->isHidden());
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.cam().camWorkspace->partPath, p.part);
    QVERIFY(w.menus().MenuBarShown().contains(QStringLiteral("CAM")));
    w.docs().documentTabs->tabs[drawingTab].button->click();
    QCoreApplication::processEvents();
    QVERIFY(w.cam().camJobDock->isHidden());
    w.docs().documentTabs->tabs[partTab].button->click();
    QCoreApplication::processEvents();
    QCOMPARE(workspaces.current, QStringLiteral("Model"));
    QVERIFY(!w.cam().camJobDock->isHidden());
    QVERIFY(w.menus().MenuBarShown().contains(QStringLiteral("CAM")));
  }

  // Asked for under a study, the job opens in the part's workspace, and the info line says
  // the window moved there; asked for in the part's own, it says which job is open and
  // where, also when the dock stood open already and nothing else would change.
  void TheJobSaysWhenItLeavesAStudy_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("openBefore");
    QTest::addColumn<QString>("said");
    const QString open = QStringLiteral("The CAM panel already shows the CAM job of box, at its Job page");
    QTest::newRow("simulation") << "Strength" << false
                                << "Switched from Simulation to the Part workspace to open the CAM job";
    QTest::newRow("thermal") << "Thermal" << false << "Switched from Thermal to the Part workspace to open the CAM job";
    QTest::newRow("part") << "Model" << false << open;
    QTest::newRow("part, the dock open already") << "Model" << true << open;
  }
  void TheJobSaysWhenItLeavesAStudy() {
    QFETCH(QString, from);
    QFETCH(bool, openBefore);
    QFETCH(QString, said);
    CamProject p;
    MainWindow w;
    QVERIFY(ShowCamWindow(w, p.project));
    Workspaces& workspaces = *w.workspacesSide().workspaces;
    QVERIFY(w.docs().BeginDocument(QStringLiteral("part"), QStringLiteral("box"), p.part));
    w.openNow().NoteWhatIsOpen(p.part, QString());
    workspaces.SwitchTo(from);
    QCOMPARE(workspaces.current, from);
    if (openBefore) {
      w.cam().OpenCamJob();
      QCoreApplication::processEvents();
      QVERIFY(!w.cam().camJobDock->isHidden());
      w.SayEngine(QStringLiteral("something else"), false);
    }
    w.Command(QStringLiteral("part.cam-job"))->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(workspaces.current, QStringLiteral("Model"));
    QVERIFY(!w.cam().camJobDock->isHidden());
    QCOMPARE(w.lastMessage, said);
  }

  // A program is out of date as soon as its part is edited in the window, before any
  // file holds the edit: a part opened from a STEP is never written back, and its file
  // stays the one the program was cut from.
  void AProgramIsOutOfDateOnceItsPartIsEdited() {
    QTemporaryDir dir;
    QString step;
    {
      MainWindow maker;
      maker.nobodyHere = true;
      step = OpenPuckExported(maker, dir.path());
    }
    QVERIFY(!step.isEmpty());
    MainWindow w;
    QVERIFY(ShowCamWindow(w, dir.path()));
    w.partSession().HandmakePart(step);
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->waiting.isEmpty() && !w.partInHand.spec.isEmpty() &&
                                 w.openPath == step,
                             60000);
    w.cam().OpenCamJob();
    Cam::MillAsk ask;
    ask.name = "p1";
    ask.of = QFileInfo(step).fileName();
    QString why;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(step, Cam::MillSpec(ask, why));
    QVERIFY(loaded.wait(120000));
    const CamWorkspace& job = *w.cam().camWorkspace;
    QCOMPARE(job.exportSaid->text(), QStringLiteral("p1.nc is ready to export"));
    QFile file(step);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray cutFrom = file.readAll();
    file.close();
    QVERIFY2(w.nodes().SetPartField(QStringLiteral("solid.atMm"), QStringLiteral("0, 0, 5"), why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(job.exportSaid->text(),
                              QStringLiteral("p1.nc is out of date: Puck has changed since it was posted; run the "
                                             "operation again"),
                              60000);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), cutFrom);
    // Run would cut the part as its file still holds it.
    QVERIFY(!job.runButton->isEnabled());
    QCOMPARE(job.runReason->text(), QStringLiteral("export the part first: File > Export > Export STEP"));
    // Taken back, the part is its file's again, and so is the program.
    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(job.exportSaid->text(), QStringLiteral("p1.nc is ready to export"), 60000);
    QVERIFY(job.runButton->isEnabled());
  }

  // The job is of the part as it is now: a program cut before an edit stays out of date,
  // its path off the part, but the job's part and stock sizes are the edited part's,
  // measured as Properties measures it, and all come back with the edit taken back.
  void TheJobSaysTheSizeOfThePartAsItIsNow() {
    QTemporaryDir dir;
    MainWindow w;
    QVERIFY(ShowCamWindow(w, dir.path()));
    const QString step = OpenPuckExported(w, dir.path());
    QVERIFY(!step.isEmpty());
    w.cam().OpenCamJob();
    Cam::MillAsk ask;
    ask.name = "p1";
    ask.of = QFileInfo(step).fileName();
    QString why;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(step, Cam::MillSpec(ask, why));
    QVERIFY(loaded.wait(120000));
    const CamWorkspace& job = *w.cam().camWorkspace;
    QCOMPARE(job.exportSaid->text(), QStringLiteral("p1.nc is ready to export"));
    QCOMPARE(job.jobPartSize->text(), QStringLiteral("40 x 40 x 20 mm"));
    QCOMPARE(job.jobStockSize->text(), QStringLiteral("42 x 42 x 22 mm"));

    // The path cut round the 20 mm part would run inside the 25 mm one: it is taken off,
    // and the posted line says the program is out of date with the line beside Export.
    QVERIFY(w.viewport->ToolpathDrawn());
    const int cutVertices = int(w.viewport->ToolpathVertices().size());
    const QString posted = job.StatusSaid();
    QVERIFY2(posted.startsWith(QStringLiteral("Posted p1.nc: ")), qPrintable(posted));

    QVERIFY2(w.nodes().SetPartField(QStringLiteral("solid.heightMm"), QStringLiteral("25"), why),
             qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(job.jobPartSize->text(), QStringLiteral("40 x 40 x 25 mm"), 60000);
    QCOMPARE(job.jobStockSize->text(), QStringLiteral("42 x 42 x 27 mm"));
    QTRY_COMPARE_WITH_TIMEOUT(
        job.exportSaid->text(),
        QStringLiteral("p1.nc is out of date: Puck has changed since it was posted; run "
                       "the operation again"),
        60000);
    QVERIFY(w.viewport->ToolpathVertices().empty());
    QCOMPARE(job.StatusSaid(),
             QString(posted).replace(QStringLiteral("Posted p1.nc: "), QStringLiteral("Posted p1.nc (out of date): ")));

    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(job.jobPartSize->text(), QStringLiteral("40 x 40 x 20 mm"), 60000);
    QCOMPARE(job.jobStockSize->text(), QStringLiteral("42 x 42 x 22 mm"));
    QTRY_COMPARE_WITH_TIMEOUT(job.exportSaid->text(), QStringLiteral("p1.nc is ready to export"), 60000);
    QVERIFY(w.viewport->ToolpathDrawn());
    QCOMPARE(int(w.viewport->ToolpathVertices().size()), cutVertices);
    QCOMPARE(job.StatusSaid(), posted);
  }

  // The stock follows the margin at once, and a program posted from other stock is
  // marked out of date until the margin it was cut with is back.
  void AnotherStockMarginMarksTheProgram() {
    QTemporaryDir dir;
    MainWindow w;
    QVERIFY(ShowCamWindow(w, dir.path()));
    const QString step = OpenPuckExported(w, dir.path());
    QVERIFY(!step.isEmpty());
    w.cam().OpenCamJob();
    Cam::MillAsk ask;
    ask.name = "p1";
    ask.of = QFileInfo(step).fileName();
    QString why;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(step, Cam::MillSpec(ask, why));
    QVERIFY(loaded.wait(120000));
    CamWorkspace& job = *w.cam().camWorkspace;
    QCOMPARE(job.exportSaid->text(), QStringLiteral("p1.nc is ready to export"));
    QCOMPARE(job.jobStockSize->text(), QStringLiteral("42 x 42 x 22 mm"));

    job.jobMargin->setValue(10);
    QCOMPARE(job.jobStockSize->text(), QStringLiteral("60 x 60 x 40 mm"));
    QCOMPARE(job.jobPartSize->text(), QStringLiteral("40 x 40 x 20 mm"));
    QCOMPARE(job.exportSaid->text(),
             QStringLiteral("p1.nc is out of date: the stock has changed since it was posted; run the "
                            "operation again"));

    job.jobMargin->setValue(1);
    QCOMPARE(job.jobStockSize->text(), QStringLiteral("42 x 42 x 22 mm"));
    QCOMPARE(job.exportSaid->text(), QStringLiteral("p1.nc is ready to export"));
  }

  // Closed by an arrangement, the dock comes back with that arrangement over its own
  // part only: over another tab it stays closed until its part is in front again.
  void TheDockComesBackOverItsOwnPartOnly() {
    CamProject p;
    MainWindow w;
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    OpenCamWindow(w, p);
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    QVERIFY(w.cam().camJobDock->isHidden());
    const QString other = QDir(p.folder).filePath("other.step");
    WriteFileForRun(other, "ISO-10303-21;\n");
    QVERIFY(w.docs().BeginDocument(QStringLiteral("part"), QStringLiteral("other"), other));
    w.openNow().NoteWhatIsOpen(other, QString());
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    QCoreApplication::processEvents();
    QVERIFY(w.cam().camJobDock->isHidden());
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    w.openNow().NoteWhatIsOpen(p.part, QString());
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    QVERIFY(!w.cam().camJobDock->isHidden());
  }

  // An arrangement kept while the dock was open (as one comes back after a restart)
  // brings no dock with it while no job has been asked for: the dock opens when asked.
  void AKeptArrangementBringsNoDockOfItsOwn() {
    MainWindow w;
    QVERIFY(ShowCamWindow(w));
    Workspaces& workspaces = *w.workspacesSide().workspaces;
    workspaces.SwitchTo(QStringLiteral("Thermal"));
    // Shown as a layout of an earlier run left it, and kept so.
    w.cam().camJobDock->show();
    workspaces.Capture();
    workspaces.SwitchTo(QStringLiteral("Model"));
    workspaces.SwitchTo(QStringLiteral("Thermal"));
    QVERIFY(w.cam().camJobDock->isHidden());
    // Asked for, it opens over Thermal as anywhere.
    w.cam().OpenCamJob();
    QVERIFY(!w.cam().camJobDock->isHidden());
    // The arrangements are kept for the next window as the other cases left them.
    w.cam().camJobDock->close();
    workspaces.SwitchTo(QStringLiteral("Model"));
  }

  void TheDockIsSizedWhenItComesAndNotAgain() {
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QVERIFY(w.cam().camJobDock->isVisible());
    QCOMPARE(w.cam().camJobDock->objectName(), QStringLiteral("CamDock"));
    QCOMPARE(w.cam().camJobDock->windowTitle(), QStringLiteral("CAM"));
    QCOMPARE(w.dockWidgetArea(w.cam().camJobDock), Qt::RightDockWidgetArea);
    QCOMPARE(w.cam().camWorkspace->PageShown(), QStringLiteral("job"));
    QCoreApplication::processEvents();
    const int wanted = std::min(w.cam().camWorkspace->WidthWanted(), w.width() / 2);
    QVERIFY2(std::abs(w.cam().camJobDock->width() - wanted) <= 8, qPrintable(QString::number(w.cam().camJobDock->width())));
    w.resizeDocks({w.cam().camJobDock.data()}, {wanted + 120}, Qt::Horizontal);
    QCoreApplication::processEvents();
    const int widened = w.cam().camJobDock->width();
    QVERIFY(std::abs(widened - wanted) > 60);
    w.cam().OpenCamJob();
    QCoreApplication::processEvents();
    QCOMPARE(w.cam().camJobDock->width(), widened);
  }

  // On a desktop's screen as on a laptop's (MainWindowCamLaptopTest).
  void TheJobOpensWideEnoughForItsRows() { CamJobOpensWideEnoughForItsRows(); }

  // The Scan panel opened from the Window menu beside the job shares the job's column:
  // on a desktop's screen the row still keeps every label.
  void TheRowKeepsItsLabelsBesideTheJobAndTheScan() {
    CamProject p;
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.FitToScreen();
    w.pages().ShowViewportPage();
    Engine::SetProjectRoot(p.project);
    w.projectRoot = p.project;
    w.openNow().NoteWhatIsOpen(p.part, QString());
    w.menus().NoteCommands();
    w.Command(QStringLiteral("part.cam-job"))->trigger();
    QTRY_VERIFY(w.cam().camJobDock->isVisible());
    KeskTest::SettleLayout(w);
    QTRY_COMPARE(CamRowUnlabelled(w), QString());
    QDockWidget* scan = w.scan().scanDock;
    QVERIFY(scan && scan->isHidden());
    // Made once the window has drawn, as the Window menu finds it.
    QTRY_VERIFY(w.scan().scanPanel.Made());
    scan->toggleViewAction()->trigger();
    QTRY_VERIFY(!scan->isHidden());
    KeskTest::SettleLayout(w);
    QTRY_COMPARE(CamRowUnlabelled(w), QString());
  }

  void AProgramShowsTheHiddenDockAndClosingTakesTheToolpath() {
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    w.cam().camJobDock->close();
    QCoreApplication::processEvents();
    QVERIFY(w.viewport->ToolpathVertices().empty());

    QVERIFY(w.cam().OpenCamProgram(QDir(p.folder).filePath("b1.cadcam.json")));
    QVERIFY(w.cam().camJobDock->isVisible());
    QVERIFY(!w.voice().lastWarning);
    QCOMPARE(w.lastMessage, w.cam().camWorkspace->StatusSaid());
    QVERIFY(!w.viewport->ToolpathVertices().empty());
    // Opened again with a program, the job keeps the page it shows.
    w.cam().camWorkspace->ShowPage(QStringLiteral("tools"));
    w.cam().OpenCamJob();
    QCOMPARE(w.cam().camWorkspace->PageShown(), QStringLiteral("tools"));

    // Covered by a tabbed dock, the toolpath stays.
    QVERIFY(w.plans().planDock);
    w.plans().planDock->show();
    w.tabifyDockWidget(w.cam().camJobDock, w.plans().planDock);
    w.plans().planDock->raise();
    QCoreApplication::processEvents();
    QVERIFY(!w.cam().camJobDock->isHidden());
    QVERIFY(!w.viewport->ToolpathVertices().empty());

    // A record that cannot be read is said as a warning.
    QVERIFY(!w.cam().OpenCamProgram(QDir(p.folder).filePath("none.cadcam.json")));
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(w.lastMessage, w.cam().camWorkspace->StatusSaid());
  }

  void TheDockFollowsTheArrangementItWasOpenedIn() {
    CamProject p;
    MainWindow w;
    QVERIFY(w.workspacesSide().workspaces);
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    OpenCamWindow(w, p);
    QCOMPARE(w.cam().camArrangement, QStringLiteral("Model"));
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    QVERIFY(w.cam().camJobDock->isHidden());
    QVERIFY(w.cam().camHiddenBySwitch);
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    QVERIFY(!w.cam().camJobDock->isHidden());
    QVERIFY(!w.cam().camHiddenBySwitch);
    // Closed by hand, it does not come back with its arrangement.
    w.cam().camJobDock->close();
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    QVERIFY(w.cam().camJobDock->isHidden());
  }

  // Opened from the Window menu over a workspace, the dock stays with that workspace:
  // put away by another one, whose kept layout had no job open, it comes back with its own.
  void TheDockOpenedFromTheWindowMenuComesBackWithItsWorkspace_data() {
    QTest::addColumn<QString>("opened");  // the workspace in front when the dock is opened
    QTest::addColumn<QString>("other");   // the one switched to and back from
    QTest::newRow("Simulation, then Part") << "Strength" << "Model";
    QTest::newRow("Part, then Simulation") << "Model" << "Strength";
  }
  void TheDockOpenedFromTheWindowMenuComesBackWithItsWorkspace() {
    QFETCH(QString, opened);
    QFETCH(QString, other);
    CamProject p;
    MainWindow w;
    QVERIFY(ShowCamWindow(w, p.project));
    w.openNow().NoteWhatIsOpen(p.part, QString());
    Workspaces& arrangements = *w.workspacesSide().workspaces;
    // Both layouts kept once with the dock closed, as a person's earlier visits leave them.
    arrangements.SwitchTo(other);
    arrangements.SwitchTo(opened);
    QDockWidget* dock = w.cam().camJobDock;
    QVERIFY(dock->isHidden());
    dock->toggleViewAction()->trigger();
    QTRY_VERIFY(dock->isVisible());
    QCOMPARE(w.cam().camArrangement, opened);
    for (int round = 0; round < 2; ++round) {
      arrangements.SwitchTo(other);
      QCoreApplication::processEvents();
      QVERIFY(dock->isHidden());
      arrangements.SwitchTo(opened);
      QTRY_VERIFY2(dock->isVisible(), qPrintable(QStringLiteral("round %1").arg(round)));
    }
    dock->close();
    arrangements.SwitchTo(other);
    arrangements.SwitchTo(opened);
    QCoreApplication::processEvents();
    QVERIFY(dock->isHidden());
    arrangements.SwitchTo(QStringLiteral("Model"));
  }

  // Asked for from the menus under a study's workspace, the job opens under the part's
  // own workspace and comes back there; under any other it opens where the person is.
  void TheJobAskedUnderAStudyOpensUnderThePart_data() {
    QTest::addColumn<QString>("asked");  // the workspace in front when the job is asked for
    QTest::addColumn<QString>("under");  // the workspace it opens under
    QTest::newRow("Simulation") << "Strength" << "Model";
    QTest::newRow("Thermal") << "Thermal" << "Model";
    QTest::newRow("Render") << "Media" << "Media";
    QTest::newRow("Part") << "Model" << "Model";
  }
  void TheJobAskedUnderAStudyOpensUnderThePart() {
    QFETCH(QString, asked);
    QFETCH(QString, under);
    CamProject p;
    MainWindow w;
    QVERIFY(ShowCamWindow(w, p.project));
    w.openNow().NoteWhatIsOpen(p.part, QString());
    Workspaces& arrangements = *w.workspacesSide().workspaces;
    arrangements.SwitchTo(asked);
    QVERIFY(w.cam().openCamJobAction->isEnabled());
    w.cam().openCamJobAction->trigger();
    QCOMPARE(arrangements.current, under);
    QVERIFY(!w.cam().camJobDock->isHidden());
    QCOMPARE(w.cam().camArrangement, under);
    // The study left behind shows no job over its set-up; the part's workspace brings it back.
    arrangements.SwitchTo(asked == QLatin1String("Thermal") ? QStringLiteral("Strength") : QStringLiteral("Thermal"));
    QVERIFY(w.cam().camJobDock->isHidden());
    arrangements.SwitchTo(under);
    QVERIFY(!w.cam().camJobDock->isHidden());
    w.cam().camJobDock->close();
    arrangements.SwitchTo(QStringLiteral("Model"));
  }

  // Put away by another arrangement, the job keeps its program and draws it again over the
  // part when its own arrangement comes back; closed by hand, the dock takes it along.
  void AProgramStaysDrawnUnderAnotherArrangement() {
    CamProject p;
    MainWindow w;
    Workspaces& arrangements = *w.workspacesSide().workspaces;
    arrangements.SwitchTo(QStringLiteral("Model"));
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    const size_t drawn = w.viewport->ToolpathVertices().size();
    QVERIFY(drawn > 0);
    QVERIFY(w.viewport->ToolpathDrawn());
    arrangements.SwitchTo(QStringLiteral("Strength"));
    QCoreApplication::processEvents();
    QVERIFY(w.cam().camJobDock->isHidden());
    QCOMPARE(w.viewport->ToolpathVertices().size(), drawn);
    // Kept, but the study's workspace draws its own marks only.
    QVERIFY(!w.viewport->ToolpathDrawn());
    arrangements.SwitchTo(QStringLiteral("Thermal"));
    QVERIFY(!w.viewport->ToolpathDrawn());
    arrangements.SwitchTo(QStringLiteral("Model"));
    QVERIFY(!w.cam().camJobDock->isHidden());
    QCOMPARE(w.viewport->ToolpathVertices().size(), drawn);
    QVERIFY(w.viewport->ToolpathDrawn());
    w.cam().camJobDock->close();
    QCoreApplication::processEvents();
    QVERIFY(w.viewport->ToolpathVertices().empty());
  }

  // The workspace in front put in place again, right after the job is opened or after
  // its run, keeps the dock open; the path stays with its job through a switch away and
  // back.
  void TheWorkspaceInFrontPutAgainKeepsTheJob_data() {
    QTest::addColumn<bool>("beforeTheRun");
    QTest::newRow("right after opening the job") << true;
    QTest::newRow("after the run") << false;
  }
  void TheWorkspaceInFrontPutAgainKeepsTheJob() {
    QFETCH(bool, beforeTheRun);
    CamProject p;
    MainWindow w;
    Workspaces& arrangements = *w.workspacesSide().workspaces;
    OpenCamWindow(w, p);
    const QString here = arrangements.current;
    QVERIFY(!here.isEmpty());
    if (beforeTheRun) arrangements.SwitchTo(here);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    if (!beforeTheRun) arrangements.SwitchTo(here);
    QCoreApplication::processEvents();
    QVERIFY(!w.cam().camJobDock->isHidden());
    const size_t drawn = w.viewport->ToolpathVertices().size();
    QVERIFY(drawn > 0);
    QVERIFY(w.viewport->ToolpathDrawn());
    arrangements.SwitchTo(here == QLatin1String("Strength") ? QStringLiteral("Model") : QStringLiteral("Strength"));
    QCoreApplication::processEvents();
    QVERIFY(w.cam().camJobDock->isHidden());
    QCOMPARE(w.viewport->ToolpathVertices().size(), drawn);
    arrangements.SwitchTo(here);
    QCoreApplication::processEvents();
    QVERIFY(!w.cam().camJobDock->isHidden());
    QCOMPARE(w.viewport->ToolpathVertices().size(), drawn);
    QVERIFY(w.viewport->ToolpathDrawn());
  }

  // A run asked from the dock shows its path where it was asked, though the job was
  // opened in another workspace, and the line says where the path is drawn.
  void ARunShowsItsPathWhereItWasAsked_data() {
    QTest::addColumn<QString>("asked");  // the workspace the run is asked in
    QTest::addColumn<QString>("where");  // as the line names it
    QTest::newRow("the job's own") << "Model" << "Part";
    QTest::newRow("another, the dock shown there again") << "Thermal" << "Thermal";
  }
  void ARunShowsItsPathWhereItWasAsked() {
    QFETCH(QString, asked);
    QFETCH(QString, where);
    CamProject p;
    MainWindow w;
    Workspaces& arrangements = *w.workspacesSide().workspaces;
    arrangements.SwitchTo(QStringLiteral("Model"));
    OpenCamWindow(w, p);
    if (asked != QLatin1String("Model")) {
      arrangements.SwitchTo(asked);
      // The Window menu's CAM entry shows the dock where the person is.
      w.cam().camJobDock->show();
    }
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    QVERIFY(!w.viewport->ToolpathVertices().empty());
    QVERIFY(w.viewport->ToolpathDrawn());
    QCOMPARE(w.lastMessage, QStringLiteral("Posted b1.nc; its tool path is drawn over the part in the %1 "
                                           "workspace")
                                .arg(where));
    // The path is the job's overlay in that workspace alone, and the line that says it
    // was posted is the job's too: it does not follow the person out.
    arrangements.SwitchTo(asked == QLatin1String("Model") ? QStringLiteral("Strength") : QStringLiteral("Model"));
    QCoreApplication::processEvents();
    QVERIFY(!w.viewport->ToolpathDrawn());
    QCOMPARE(w.lastMessage, QString());
    QVERIFY2(!w.voice().infoLineSaid.contains(QStringLiteral("Posted")), qPrintable(w.voice().infoLineSaid));
  }

  // A run that ends after the person has left the job's workspace for a study's draws
  // its path in the job's workspace only: the study's part stays bare of it, its result
  // colours are read alone there, and the job comes back with its own workspace.
  void ARunEndedUnderAStudyKeepsItsPathToTheJob() {
    const KeskTest::RunGate gate("mill-gate");
    qputenv("KESK_STANDIN_RUN_HOLD", gate.Name());
    qputenv("KESK_STANDIN_RUN_ONLY", "cad mill");
    CamProject p;
    MainWindow w;
    Workspaces& arrangements = *w.workspacesSide().workspaces;
    arrangements.SwitchTo(QStringLiteral("Model"));
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
    arrangements.SwitchTo(QStringLiteral("Strength"));
    QTRY_VERIFY(w.cam().camJobDock->isHidden());
    QVERIFY(gate.Release());
    QVERIFY(loaded.wait(120000));
    QCoreApplication::processEvents();
    QVERIFY(!w.viewport->ToolpathVertices().empty());
    QCOMPARE(w.cam().camArrangement, QStringLiteral("Model"));
    QVERIFY(w.cam().camJobDock->isHidden());
    QVERIFY(!w.viewport->ToolpathDrawn());
    arrangements.SwitchTo(QStringLiteral("Model"));
    QCoreApplication::processEvents();
    QVERIFY(!w.cam().camJobDock->isHidden());
    QVERIFY(w.viewport->ToolpathDrawn());
  }

  // A result's colours on show in the job's workspace keep the path off the part: the
  // line says it is kept there, not drawn, and the path comes back with the part.
  void ARunUnderAResultsColoursSaysItsPathIsNotDrawn() {
    CamProject p;
    MainWindow w;
    Workspaces& arrangements = *w.workspacesSide().workspaces;
    arrangements.SwitchTo(QStringLiteral("Thermal"));
    OpenCamWindow(w, p);
    FieldRecord heat;
    heat.vertices = {0, 0, 0, 80, 0, 0, 80, 40, 0};
    heat.triangles = {0, 1, 2};
    FieldColumn column;
    column.name = QStringLiteral("temperatureC");
    column.unit = QStringLiteral("C");
    column.values = {20, 22, 25};
    column.min = 20;
    column.max = 25;
    heat.columns << column;
    heat.read = true;
    QString why;
    QVERIFY2(w.viewport->ShowField(heat, 0, why), qPrintable(why));
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    QVERIFY(!w.viewport->ToolpathVertices().empty());
    QVERIFY(!w.viewport->ToolpathDrawn());
    // Whole on the line, however narrow the screen, and it says how to see the path.
    QCOMPARE(w.lastMessage, QStringLiteral("Posted b1.nc; the result's colours hide its tool path here: to see it, "
                                           "use Results > Clear Results"));
    QCOMPARE(w.voice().personText, w.lastMessage);
    // The entry it names is there, live, and does as the line says.
    QAction* clear = w.Command(QStringLiteral("analysis.results.put-down"));
    QVERIFY(clear);
    QCOMPARE(clear->text().remove(u'&'), QStringLiteral("Clear Results"));
    w.toolRows().NoteResultStrip();
    for (QAction* top : w.menuBar()->actions()) w.menus().NoteMenu(top->menu());
    QVERIFY(clear->isEnabled());
    clear->trigger();
    QTRY_VERIFY(w.viewport->ToolpathDrawn());
  }

  // The job's line goes with the job when the person closes its dock.
  void ThePostedLineGoesWhenTheDockIsClosed() {
    CamProject p;
    MainWindow w;
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    QVERIFY2(w.lastMessage.startsWith(QStringLiteral("Posted ")), qPrintable(w.lastMessage));
    w.cam().camJobDock->close();
    QCoreApplication::processEvents();
    QCOMPARE(w.lastMessage, QString());
    QVERIFY2(!w.voice().infoLineSaid.contains(QStringLiteral("Posted")), qPrintable(w.voice().infoLineSaid));
  }

  // A tab without a part to mill puts the job away with its path; the job's part's
  // tab brings both back.
  void TheDockGoesOverATabWithoutAPart_data() {
    QTest::addColumn<QString>("kind");  // of the tab brought in front; empty for Home
    QTest::newRow("a scan") << "scan";
    QTest::newRow("a drawing") << "drawing";
    QTest::newRow("Home") << QString();
  }
  void TheDockGoesOverATabWithoutAPart() {
    QFETCH(QString, kind);
    CamProject p;
    MainWindow w;
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    QVERIFY(w.docs().BeginDocument(QStringLiteral("part"), QStringLiteral("box"), p.part));
    const int partTab = w.docs().CurrentDocument();
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    QVERIFY(w.viewport->ToolpathDrawn());
    QVERIFY2(w.lastMessage.startsWith(QStringLiteral("Posted ")), qPrintable(w.lastMessage));
    if (kind.isEmpty()) {
      w.docs().documentTabs->tabs[0].button->click();
    } else {
      const QString other = QDir(p.folder).filePath(QStringLiteral("other.%1").arg(kind));
      WriteFileForRun(other, "solid other\nendsolid other\n");
      QVERIFY(w.docs().BeginDocument(kind, QStringLiteral("other"), other));
    }
    QCoreApplication::processEvents();
    QVERIFY(w.cam().camJobDock->isHidden());
    QVERIFY(!w.viewport->ToolpathDrawn());
    w.docs().documentTabs->tabs[partTab].button->click();
    QCOMPARE(w.docs().CurrentDocument(), partTab);
    QCoreApplication::processEvents();
    QVERIFY(!w.cam().camJobDock->isHidden());
    QVERIFY(w.viewport->ToolpathDrawn());
    // The job's line went with the job: the part's tab does not bring it back, nor does
    // it stand under a workspace that draws no path.
    QVERIFY2(!w.lastMessage.startsWith(QStringLiteral("Posted ")), qPrintable(w.lastMessage));
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Media"));
    QCoreApplication::processEvents();
    QVERIFY2(!w.lastMessage.startsWith(QStringLiteral("Posted ")), qPrintable(w.lastMessage));
    QVERIFY2(!w.voice().infoLineSaid.contains(QStringLiteral("Posted")), qPrintable(w.voice().infoLineSaid));
  }

  // A pick names the lit face before the picked edge, else says why nothing was added.
  void APickNamesTheFaceBeforeTheEdge_data() {
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("session");  // the part session lists subshapes
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QString>("shown");  // the list's line, in a person's words
    QTest::addColumn<QString>("note");
    QTest::newRow("face and edge") << 2 << 3 << true << QStringList{"face:2"} << "Face 2: round wall, 20 mm across"
                                   << "";
    QTest::newRow("a flat face") << 1 << 3 << true << QStringList{"face:1"} << "Face 1: flat, 1645.8 mm\u00b2" << "";
    QTest::newRow("edge alone") << -1 << 3 << true << QStringList{"edge:3"} << "Edge 3: straight, 70 mm" << "";
    QTest::newRow("a round edge") << -1 << 2 << true << QStringList{"edge:2"} << "Edge 2: circle, 20 mm across"
                                  << "";
    QTest::newRow("nothing picked") << -1 << -1 << true << QStringList() << "" << "nothing is picked in the viewport";
    QTest::newRow("no session") << 2 << 3 << false << QStringList() << ""
                                << "the part is not open in a live session, so no face has a name yet";
  }
  void APickNamesTheFaceBeforeTheEdge() {
    QFETCH(int, face);
    QFETCH(int, edge);
    QFETCH(bool, session);
    QFETCH(QStringList, picked);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    if (session) {
      // A flat face, the hole's wall and a third; a straight edge, the hole's rim and a
      // third, each named by the session's token.
      for (const char* kind : {"face", "edge"}) {
        for (int n = 1; n <= 3; ++n) {
          PartSubshape s;
          s.kind = QString::fromLatin1(kind);
          s.index = n;
          s.token = s.kind + ":" + QString::number(n);
          const bool face = s.kind == QLatin1String("face");
          s.geometry = n == 1 ? (face ? "Plane" : "Circle") : n == 2 ? (face ? "Cylinder" : "Circle") : (face ? "Cone" : "Line");
          s.sizeMm = face ? 1645.84 : 70;
          s.hasRadius = s.geometry != QLatin1String("Plane") && s.geometry != QLatin1String("Line");
          s.radiusMm = 10;
          w.subshapes << s;
        }
      }
    }
    QList<PartFaceRun> runs;
    for (int n = 1; n <= 3; ++n) runs.append({n, n - 1, 1});
    w.viewport->TakeFaceRuns(runs);
    w.viewport->LightFace(face);
    w.selection().pickedEdge = edge;
    emit w.cam().camWorkspace->PickAsked();
    QCOMPARE(w.cam().camWorkspace->Picked(), picked);
    QListWidget* list = w.cam().camWorkspace->pickedList;
    QCOMPARE(list->count() > 0 ? list->item(0)->text() : QString(), shown);
    if (!note.isEmpty()) QCOMPARE(w.cam().camWorkspace->pickedNote->text(), QStringLiteral("Not added: ") + note);
  }

  // The CAM menu's entries act on the job: pages ticked by the page shown, operations
  // chosen on the Operations page, the program exported where the person says.
  void TheCamMenuTicksThePageShown() {
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QAction* tools = w.Command(QStringLiteral("cam.page.tools"));
    QVERIFY(tools && tools->isEnabled());
    tools->trigger();
    QCOMPARE(w.cam().camWorkspace->PageShown(), QStringLiteral("tools"));
    QMenu* menu = w.readouts().MenuNamed(QStringLiteral("CAM"));
    emit menu->aboutToShow();
    QStringList ticked;
    for (const char* id : {"cam.page.job", "cam.page.tools", "cam.page.operations", "cam.page.program"})
      if (w.Command(QString::fromLatin1(id))->isChecked()) ticked << QString::fromLatin1(id);
    QCOMPARE(ticked, QStringList{"cam.page.tools"});
    w.cam().camJobDock->close();
    emit menu->aboutToShow();
    QVERIFY(!tools->isChecked());
  }

  void AnOperationIsChosenThroughTheMenu() {
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    w.Command(QStringLiteral("cam.operation.drilling"))->trigger();
    QCOMPARE(w.cam().camWorkspace->PageShown(), QStringLiteral("operations"));
    QCOMPARE(w.cam().camWorkspace->opKind, Cam::OpKind::Drilling);
    QVERIFY(!w.voice().lastWarning);
  }

  void AnOperationTheJobDoesNotTakeIsRefused() {
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    // Greyed on the job's operation tree, Face cannot be chosen.
    QTreeWidgetItem* face = nullptr;
    for (QTreeWidgetItemIterator it(w.cam().camWorkspace->operationTree); *it; ++it)
      if ((*it)->text(0) == QLatin1String("Face")) face = *it;
    QVERIFY(face);
    face->setDisabled(true);
    w.Command(QStringLiteral("cam.operation.face"))->trigger();
    QCOMPARE(w.lastMessage, QStringLiteral("the CAM job did not take Face"));
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(w.sectionView->Title(), QStringLiteral("Choosing Face"));
    QCOMPARE(w.cam().camWorkspace->opKind, Cam::OpKind::Profile);
  }

  // A program posted from the job has its milling record on its own page, reached from
  // the CAM menu and from the job's Program page, and left by its Back button; before a
  // run both say there is none yet.
  void TheJobsProgramOpensItsMillingRecord_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("the CAM menu") << true;
    QTest::newRow("the Program page") << false;
  }
  void TheJobsProgramOpensItsMillingRecord() {
    QFETCH(bool, fromMenu);
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    CamWorkspace& job = *w.cam().camWorkspace;
    QAction* entry = w.Command(QStringLiteral("cam.show-milling-record"));
    QVERIFY(entry);
    QVERIFY(!job.recordButton->isEnabled());
    QCOMPARE(job.recordButton->toolTip(), QStringLiteral("there is no milling record until an operation has run"));
    entry->trigger();
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(w.sectionView->Title(), QStringLiteral("Showing the milling record"));
    QCOMPARE(w.lastMessage, QStringLiteral("there is no milling record until an operation has run"));
    QVERIFY(!w.pages().CadCamSheetShowing());

    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    QVERIFY2(job.program.read, qPrintable(job.StatusSaid()));
    // Posted from the job, the record waits behind the view until it is asked for.
    QVERIFY(!w.pages().CadCamSheetShowing());
    QVERIFY(job.recordButton->isEnabled());
    if (fromMenu)
      entry->trigger();
    else
      job.recordButton->click();
    QVERIFY(w.pages().CadCamSheetShowing());
    QCOMPARE(w.lastMessage, QStringLiteral("Opened b1"));
    QVERIFY2(w.pages().cadCamSheet.Get()->WhatItSays().contains(QStringLiteral("b1.nc")),
             qPrintable(w.pages().cadCamSheet.Get()->WhatItSays()));
    auto* back = w.centreStack->currentWidget()->findChild<QPushButton*>(QStringLiteral("CadCamBackButton"));
    QVERIFY(back);
    QCOMPARE(back->property("handId").toString(), QStringLiteral("cad-cam.back-to-the-viewport"));
    back->click();
    QVERIFY(!w.pages().CadCamSheetShowing());
  }

  void ExportGcodeWritesWhereThePersonSays() {
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QStringList asked;
    QString chosen;
    w.bar().menuAsk.save = [&asked, &chosen](const QString& title, const QString& start, const QString& filter) {
      asked = QStringList{title, start, filter};
      return chosen;
    };
    QAction* exportEntry = w.Command(QStringLiteral("cam.export-g-code"));
    // Cancelled: nothing is said.
    w.lastMessage.clear();
    exportEntry->trigger();
    QCOMPARE(asked, (QStringList{"Export G-code", p.project, "G-code (*.nc *.ngc *.gcode)"}));
    QCOMPARE(w.lastMessage, QString());
    // Before a run: the workspace's refusal.
    chosen = QDir(p.root.path()).filePath("out.nc");
    exportEntry->trigger();
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(w.sectionView->Title(), QStringLiteral("Exporting the program"));
    QCOMPARE(w.lastMessage, w.cam().camWorkspace->exportSaid->text());
    QVERIFY(!QFileInfo::exists(chosen));

    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    exportEntry->trigger();
    // In the project folder under the program's name, which is not the posted file: that
    // stands in the part's folder.
    QCOMPARE(asked.value(1), QDir(p.project).filePath("b1.nc"));
    QFile out(chosen);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QFile posted(QDir(p.folder).filePath("b1.nc"));
    QVERIFY(posted.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), posted.readAll());
  }


  // A job reopened with its project, as after a restart, is the job: the part it mills
  // drawn with the toolpath over it, in that part's one tab, and the program in the
  // workspace. Its record is no part to edit, so no tab is named after the program and
  // nothing mills; the part itself comes back live in its session, as it was left.
  void AJobReopenedWithItsProjectIsTheJobOverItsLivePart() {
    QTemporaryDir dir;
    const QString project = dir.filePath("proj");
    const QString file = QDir(project).filePath("proj.keskproj.json");
    SavePlateWithItsProgram(project, file, QString());
    if (QTest::currentTestFailed()) return;
    QString why;
    // Started again and shown, as a person opens the project from Recent Projects.
    MainWindow w;
    QVERIFY(ShowCamWindow(w));
    QVERIFY2(w.projectLife().OpenProjectFile(file, why), qPrintable(why));
    // The turn of the event loop on which the part is opened on its session.
    QCoreApplication::processEvents();
    const OpenDocument* front = w.docs().DocumentInFront();
    QVERIFY(front);
    QCOMPARE(front->title, QStringLiteral("plate"));
    QCOMPARE(w.docs().documents.size(), 1);
    QVERIFY(!w.cam().camJobDock->isHidden());
    QVERIFY2(w.cam().camWorkspace->program.read, qPrintable(w.cam().camWorkspace->StatusSaid()));
    QCOMPARE(w.cam().camWorkspace->program.recordPath, QDir(project).filePath("b1.cadcam.json"));
    QCOMPARE(w.cam().camWorkspace->partPath, QDir(project).filePath("plate.step"));
    QVERIFY(!w.cam().camWorkspace->runGoing);
    QVERIFY(!w.viewport->ToolpathVertices().empty());
    QCOMPARE(w.viewport->PartNameAt(0), QDir(project).filePath("plate.stl"));
    for (const OpenDocument& document : w.docs().documents)
      QVERIFY2(!document.title.contains("b1 ("), qPrintable(document.title));

    // The part is live in its one tab: its faces are named, its material row is there and
    // the modelling commands can be pressed, with the job's path still over it.
    QTRY_VERIFY_WITH_TIMEOUT(w.toolbar().LivePartInHand() && w.session && w.session->waiting.isEmpty() &&
                                 !w.partInHand.lastAnswer.isEmpty(),
                             60000);
    QVERIFY(std::any_of(w.subshapes.cbegin(), w.subshapes.cend(),
                        [](const PartSubshape& s) { return s.kind == QLatin1String("face"); }));
    QVERIFY(!w.details->findItems("Material", Qt::MatchExactly | Qt::MatchRecursive, 0).isEmpty());
    for (const char* name : {"Hole", "Thickness", "Pattern", "Measure"}) {
      const ToolRowButton* entry = w.toolRows().toolRow->Find(name);
      QVERIFY2(entry && entry->ready, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), entry ? entry->why : QString())));
    }
    QCOMPARE(w.docs().documents.size(), 1);
    QCOMPARE(w.docs().DocumentInFront()->title, QStringLiteral("plate"));
    QVERIFY(w.cam().camWorkspace->program.read);
    QVERIFY(!w.viewport->ToolpathVertices().empty());
    QVERIFY(!w.cam().camWorkspace->runGoing);
    QVERIFY2(w.docs().CanLeaveDocument(why), qPrintable(why));

    // The dock is the job's, in the workspace it was open in: another leaves it closed.
    Workspaces& workspaces = *w.workspacesSide().workspaces;
    const QString jobs = workspaces.current;
    QVERIFY(!jobs.isEmpty());
    workspaces.SwitchTo(jobs == QLatin1String("Strength") ? QStringLiteral("Model") : QStringLiteral("Strength"));
    QCoreApplication::processEvents();
    QVERIFY(w.cam().camJobDock->isHidden());
    workspaces.SwitchTo(jobs);
    QCoreApplication::processEvents();
    QVERIFY(!w.cam().camJobDock->isHidden());
  }

  // A program the project keeps beside a part it names as shown, the part having been
  // left in front after the job, comes back all the same: the job opened on that part
  // once the project is open again shows the program posted. Its path is drawn with the
  // job, not before.
  void AProgramKeptBesideItsPartComesBackWithTheJob() {
    QTemporaryDir dir;
    const QString project = dir.filePath("proj");
    const QString file = QDir(project).filePath("proj.keskproj.json");
    SavePlateWithItsProgram(project, file, QStringLiteral("part:plate"));
    if (QTest::currentTestFailed()) return;
    MainWindow w;
    QVERIFY(ShowCamWindow(w));
    QString why;
    QVERIFY2(w.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(w.toolbar().LivePartInHand() && w.session && w.session->waiting.isEmpty(), 60000);
    QCOMPARE(w.docs().DocumentInFront()->title, QStringLiteral("plate"));
    // The workspace made, as it is after the first paint, and told of the part again.
    QVERIFY(w.cam().EnsureCamWorkspace());
    w.openNow().NoteWhatIsOpen(w.openPath, QString());
    QCoreApplication::processEvents();
    QVERIFY(w.cam().camJobDock->isHidden());
    QVERIFY(!w.viewport->ToolpathDrawn());
    w.cam().OpenCamJob();
    CamWorkspace* job = w.cam().camWorkspace;
    QVERIFY(job);
    QVERIFY2(job->program.read, qPrintable(job->StatusSaid()));
    QCOMPARE(job->program.recordPath, QDir(project).filePath("b1.cadcam.json"));
    QCOMPARE(job->PageShown(), QStringLiteral("program"));
    QVERIFY(!w.viewport->ToolpathVertices().empty());
    QVERIFY(w.viewport->ToolpathDrawn());
    QCOMPARE(w.viewport->ToolpathMarkShown(), QString());
  }

  // A path cut from other stock than the job's now says so in the view, also with the job
  // behind another panel of its column; closed, the job takes the path and its word along.
  void AStalePathSaysSoInTheView() {
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().RunCamSpec(p.part, CamSpecFor("b1", Cam::OpKind::Profile));
    QVERIFY(loaded.wait(120000));
    QVERIFY(w.viewport->ToolpathDrawn());
    QCOMPARE(w.viewport->ToolpathMarkShown(), QString());
    w.cam().camWorkspace->jobMargin->setValue(10);
    const QString mark =
        QStringLiteral("b1.nc is out of date: the stock has changed since it was posted; run the operation again");
    QCOMPARE(w.cam().camWorkspace->exportSaid->text(), mark);
    QCOMPARE(w.viewport->ToolpathMarkShown(), mark);
    QVERIFY(w.plans().planDock);
    w.plans().planDock->show();
    w.tabifyDockWidget(w.cam().camJobDock, w.plans().planDock);
    w.plans().planDock->raise();
    QCoreApplication::processEvents();
    QVERIFY(w.viewport->ToolpathDrawn());
    QCOMPARE(w.viewport->ToolpathMarkShown(), mark);
    w.cam().camJobDock->close();
    QTRY_VERIFY(!w.viewport->ToolpathDrawn());
    QCOMPARE(w.viewport->ToolpathMarkShown(), QString());
  }

  // The arrangement a window kept on a laptop's screen, brought back at the next start,
  // names the CAM dock in the right column with no place to draw it: the job asked for
  // opens whole all the same, its title and pages drawn in the window, not an empty column.
  void AJobOpensWholeUnderAKeptArrangement() {
    const QString settings = qEnvironmentVariable("KESK_SETTINGS_DIR") + QStringLiteral("/Kesk");
    QVERIFY(QDir().mkpath(settings));
    QFile::remove(settings + QStringLiteral("/KeskLayout.ini"));
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/layouts/cam-column-kept.ini"),
                        settings + QStringLiteral("/KeskLayout.ini")));
    CamProject p;
    {
      MainWindow w;
      QVERIFY(ShowCamWindow(w, p.project, QSize(1366, 768)));
      w.openNow().NoteWhatIsOpen(p.part, QString());
      w.Command(QStringLiteral("part.cam-job"))->trigger();
      QDockWidget* dock = w.cam().camJobDock;
      QVERIFY(dock->isVisible());
      QTRY_VERIFY2(w.rect().contains(dock->geometry()),
                   qPrintable(QStringLiteral("the dock stands at %1, %2").arg(dock->x()).arg(dock->y())));
      QVERIFY(dock->titleBarWidget() && dock->titleBarWidget()->isVisible());
      CamWorkspace* job = w.cam().camWorkspace;
      QVERIFY(job && job->isVisible());
      QCOMPARE(dock->widget(), static_cast<QWidget*>(job));
      QCOMPARE(job->PageShown(), QStringLiteral("job"));
    }
    // The next case starts from the arrangements every other case keeps.
    QFile::remove(settings + QStringLiteral("/KeskLayout.ini"));
  }

  // Under a kept arrangement that names the dock in a column it has no place in, the
  // dock stands open only where it draws its job: after a trip to another workspace, and
  // when the person shows it through its own Window menu entry.
  void TheDockStandsOpenOnlyWhereItDrawsItsJob_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("Window > CAM") << "menu";
    QTest::newRow("Window > CAM off and on") << "menu again";
    QTest::newRow("to Strength and back") << "workspaces";
  }
  void TheDockStandsOpenOnlyWhereItDrawsItsJob() {
    QFETCH(QString, route);
    const QString settings = qEnvironmentVariable("KESK_SETTINGS_DIR") + QStringLiteral("/Kesk");
    QVERIFY(QDir().mkpath(settings));
    QFile::remove(settings + QStringLiteral("/KeskLayout.ini"));
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/layouts/cam-column-kept.ini"),
                        settings + QStringLiteral("/KeskLayout.ini")));
    CamProject p;
    {
      MainWindow w;
      QVERIFY(ShowCamWindow(w, p.project, QSize(1366, 768)));
      w.openNow().NoteWhatIsOpen(p.part, QString());
      QDockWidget* dock = w.cam().camJobDock;
      QAction* entry = dock->toggleViewAction();
      if (route == QLatin1String("workspaces")) {
        w.Command(QStringLiteral("part.cam-job"))->trigger();
        Workspaces& workspaces = *w.workspacesSide().workspaces;
        workspaces.SwitchTo(QStringLiteral("Strength"));
        workspaces.SwitchTo(QStringLiteral("Model"));
      } else {
        if (dock->isVisible()) entry->trigger();
        QTRY_VERIFY(!dock->isVisible());
        entry->trigger();
        if (route == QLatin1String("menu again")) {
          entry->trigger();
          QTRY_VERIFY(!dock->isVisible());
          entry->trigger();
        }
      }
      QTRY_VERIFY(dock->isVisible());
      QVERIFY(entry->isChecked());
      QTRY_VERIFY2(w.rect().contains(dock->geometry()),
                   qPrintable(QStringLiteral("the dock stands at %1, %2").arg(dock->x()).arg(dock->y())));
      CamWorkspace* job = w.cam().camWorkspace;
      QVERIFY(job && job->isVisible());
      QCOMPARE(dock->widget(), static_cast<QWidget*>(job));
    }
    QFile::remove(settings + QStringLiteral("/KeskLayout.ini"));
  }

  // Profile Toolpath... asks for the spec and runs it beside the open part; the program
  // it posts is the job's, as one the job's own Run posts: the dock shows it and exports
  // it, and its path is drawn with the job, at once or when the job is opened again.
  void ProfileToolpathPostsThroughTheMillingVerb_data() {
    QTest::addColumn<bool>("dockOpen");
    QTest::newRow("the job open") << true;
    QTest::newRow("the job closed") << false;
  }
  void ProfileToolpathPostsThroughTheMillingVerb() {
    QFETCH(bool, dockOpen);
    CamProject p;
    MainWindow w;
    OpenCamWindow(w, p);
    if (!dockOpen) {
      w.cam().camJobDock->close();
      QTRY_VERIFY(!w.cam().camJobDock->isVisible());
    }
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QString askedFor;
    w.cam().askToolpath = [&askedFor](const QString& part, QJsonObject& spec) {
      askedFor = part;
      spec = QJsonObject{{"name", "boxprofile"}, {"of", "box.step"}, {"post", "grbl"}};
      return true;
    };
    w.Command(QStringLiteral("part.profile-toolpath"))->trigger();
    QCOMPARE(askedFor, p.part);
    QVERIFY(loaded.wait(120000));
    QCOMPARE(CamRunFolders({"cad", "mill"}).size(), 1);
    QList<QStringList> mills;
    for (const QStringList& run : RunsOf("cad"))
      if (run.value(1) == QLatin1String("mill")) mills << run;
    QCOMPARE(mills, (QList<QStringList>{{"cad", "mill", "boxprofile.mill.json", "--json"}}));
    QVERIFY(QFileInfo(QDir(p.folder).filePath("boxprofile.nc")).isFile());
    QVERIFY(w.pages().CadCamSheetShowing());

    CamWorkspace* job = w.cam().camWorkspace;
    QVERIFY2(job->program.read, qPrintable(job->StatusSaid()));
    QCOMPARE(job->program.recordPath, QDir(p.folder).filePath("boxprofile.cadcam.json"));
    QVERIFY(job->programFigures->text().contains("boxprofile.nc"));
    QCOMPARE(job->PageShown(), QStringLiteral("program"));
    QVERIFY(job->StatusSaid().startsWith("Posted boxprofile.nc: "));
    QVERIFY(job->exportButton->isEnabled());
    QCOMPARE(job->exportSaid->text(), QStringLiteral("boxprofile.nc is ready to export"));
    QCOMPARE(w.cam().camJobDock->isVisible(), dockOpen);
    QCOMPARE(w.viewport->ToolpathVertices().empty(), !dockOpen);
    if (!dockOpen) {
      w.Command(QStringLiteral("part.cam-job"))->trigger();
      QTRY_VERIFY(w.cam().camJobDock->isVisible());
      QVERIFY(!w.viewport->ToolpathVertices().empty());
      QVERIFY(job->exportButton->isEnabled());
    }
    const QString copy = p.root.filePath("copy.nc");
    QString why;
    QVERIFY2(job->ExportTo(copy, why), qPrintable(why));
    QFile posted(QDir(p.folder).filePath("boxprofile.nc"));
    QFile exported(copy);
    QVERIFY(posted.open(QIODevice::ReadOnly) && exported.open(QIODevice::ReadOnly));
    QCOMPARE(exported.readAll(), posted.readAll());

    // Cancelled, nothing runs.
    w.cam().askToolpath = [](const QString&, QJsonObject&) { return false; };
    w.Command(QStringLiteral("part.profile-toolpath"))->trigger();
    QCOMPARE(CamRunFolders({"cad", "mill"}).size(), 1);
  }

  // Posted while the job went over to another part, the dialog's program is not shown
  // as that part's: it waits for its own part, and comes back with it.
  void ProfileToolpathPostedForAPartLeftWaitsForIt() {
    CamProject p;
    const QString other = QDir(p.folder).filePath("other.step");
    WriteFileForRun(other, "ISO-10303-21;\n/* a box of 30 x 30 x 10 mm */\n");
    MainWindow w;
    OpenCamWindow(w, p);
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.cam().askToolpath = [](const QString&, QJsonObject& spec) {
      spec = QJsonObject{{"name", "boxprofile"}, {"of", "box.step"}, {"post", "grbl"}};
      return true;
    };
    w.Command(QStringLiteral("part.profile-toolpath"))->trigger();
    w.openNow().NoteWhatIsOpen(other, QString());
    QVERIFY(loaded.wait(60000));
    CamWorkspace* job = w.cam().camWorkspace;
    QCOMPARE(job->partPath, other);
    QVERIFY(!job->program.read);
    QCOMPARE(job->programFigures->text(), QStringLiteral("Run an operation to post a program"));
    QVERIFY(!job->exportButton->isEnabled());
    w.openNow().NoteWhatIsOpen(p.part, QString());
    QVERIFY2(job->program.read, qPrintable(job->StatusSaid()));
    QCOMPARE(job->program.recordPath, QDir(p.folder).filePath("boxprofile.cadcam.json"));
    QVERIFY(job->exportButton->isEnabled());
  }
};


// The CAM job opened beside the part on a screen of each size: its pages keep their labels
// beside their boxes, its tool table a tool's number, kind and diameter whole, and the view
// keeps the width the window's layouts leave it at the least.
class MainWindowCamLaptopTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseStandIn(); }
  void TheJobOpensWideEnoughForItsRows() { CamJobOpensWideEnoughForItsRows(); }
};

KESK_GL_TEST(MainWindowCamTest)
KESK_GL_LAPTOP_TEST(MainWindowCamLaptopTest)
#include "MainWindowCamTest.moc"

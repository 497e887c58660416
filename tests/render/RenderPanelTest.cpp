#include "KeskTest.h"
#include "RenderTestKit.h"
#include "commands/PlainText.h"

#include "engine/EngineInternal.h"
#include "render/BlenderDoor.h"
#include "render/BlenderState.h"
#include "render/MeshPanel.h"
#include "render/RenderPanel.h"
#include "render/RenderServerPage.h"
#include "render/RenderSheet.h"
#include "render/WholeRowsScroll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// QVERIFY returns from this helper only: a file that cannot be opened marks the test failed, but
// the caller carries on. An existing file is replaced, and the bytes are on disk on return because
// QFile closes as it goes out of scope.
void RenderPanelWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Blender found on this machine, no server named: what a doctor with Blender answers.
void RenderPanelBlenderHere(RenderPanel& panel) {
  panel.blender->blenderRow = true;
  panel.blender->found = true;
  panel.blender->path = "/usr/bin/blender";
  panel.blender->version = "4.2.1";
  // Landed comes after the fields, since the panel redraws on it from what they hold at that
  // moment.
  panel.blender->Landed();
}

void RenderPanelServerNamed(RenderPanel& panel, const QString& host) {
  panel.blender->host.set = !host.isEmpty();
  panel.blender->host.value = host;
  panel.blender->host.source = "config.yaml";
  panel.blender->Landed();
}

// The eye stands 200 mm from the target. The half height of 50 mm is what an orthographic view is
// turned into a lens distance from, so the 246.9 mm in NotesOnLensAndCards depends on it.
RenderViewNow RenderPanelView(const QString& front, bool ortho, double fov, qint64 triangles) {
  RenderViewNow view;
  view.hasCamera = true;
  view.eyeMm = {0, -200, 0};
  view.targetMm = {0, 0, 0};
  view.fovDeg = fov;
  view.orthographic = ortho;
  view.halfHeightMm = 50;
  view.frontPath = front;
  view.triangles = triangles;
  return view;
}

QString RenderPanelReason(RenderPanel& panel, const char* row) {
  return BlenderDoor::ReasonOf(&panel, row);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name. A test that needs a panel builds its own, so nothing chosen or run in one
// is left for the next.
class RenderPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // The line of a render that landed gives its time as a person reads it, and names
  // the server only where it ran on one.
  void TheRenderedLineReadsAsAPersonSaysIt_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("line");
    // 3.237 s is said as 3.2 and, further down, 61.26 s as 61.3: one decimal, rounded. A whole
    // second drops its decimal, so 12.0 reads 12.
    QTest::newRow("here") << 3.237 << "local" << "this machine" << 1280 << "Rendered 1280 x 720 in 3.2 s";
    QTest::newRow("a whole second") << 12.0 << "local" << "this machine" << 640 << "Rendered 640 x 720 in 12 s";
    // Under a second two decimals are kept, as one would turn 0.042 s into nothing.
    QTest::newRow("under a second") << 0.042 << "local" << "this machine" << 64 << "Rendered 64 x 720 in 0.04 s";
    QTest::newRow("on a server") << 61.26 << "ssh" << "ssh://box" << 1920 << "Rendered 1920 x 720 in 61.3 s on ssh://box";
    // The height is still 720 here, so a size of which only one side is known is left out
    // altogether and not said as 0 x 720.
    QTest::newRow("no size in the record") << 3.0 << "local" << "this machine" << 0 << "Rendered in 3 s";
  }
  void TheRenderedLineReadsAsAPersonSaysIt() {
    QFETCH(double, seconds);
    QFETCH(QString, where);
    QFETCH(QString, said);
    QFETCH(int, width);
    QFETCH(QString, line);
    RenderFacts facts;
    facts.width = width;
    facts.height = 720;
    facts.renderSeconds = seconds;
    facts.ranOnWhere = where;
    facts.ranOnSaid = said;
    QCOMPARE(RenderPanel::RenderedSaid(facts), line);
  }

  // Qt Test calls init before every test and every row of its table, so each starts with the
  // program folder set to the one the build gives.
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // A Refresh row is named for what it asks again, so that it does not read as a fact
  // whose value is missing.
  void RefreshRowsNameWhatTheyAskAgain_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("name");
    QTest::newRow("render panel") << "render panel" << "RenderCheckAgain" << "Blender, server";
    QTest::newRow("mesh panel") << "mesh panel" << "MeshCheckAgain" << "Blender";
    QTest::newRow("render server settings") << "server page" << "RenderServerCheckAgain" << "Blender, server";
  }
  void RefreshRowsNameWhatTheyAskAgain() {
    QFETCH(QString, where);
    QFETCH(QString, row);
    QFETCH(QString, name);
    // An unknown name in the table's first column builds no page, and the QVERIFY under these
    // lines stops the row before the empty pointer is used.
    std::unique_ptr<QWidget> page;
    if (where == "render panel") page = std::make_unique<RenderPanel>(nullptr);
    if (where == "mesh panel") page = std::make_unique<MeshPanel>(nullptr);
    if (where == "server page") page = std::make_unique<RenderServerPage>(nullptr);
    QVERIFY(page);
    const QWidget* line = page->findChild<QWidget*>(row);
    QVERIFY2(line, qPrintable(row));
    QStringList names;
    // Only the row's direct children count, and of those only labels marked as its name cell.
    // Collecting them in a list makes a second name cell fail as surely as a wrong text.
    for (const QLabel* cell : line->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (cell->property("sheetCell").toString() == QLatin1String("name")) names << cell->text();
    QCOMPARE(names, QStringList{name});
    const auto* button = line->findChild<QPushButton*>();
    QVERIFY(button);
    QCOMPARE(button->text(), QString("Refresh"));
  }

  // However short its dock, the panel keeps Render whole in view, over the lines that
  // say how the last run went, while its settings scroll, and clear of their scroll bar:
  // it ends where the rows end.
  void RenderStaysWholeInAShortDock_data() {
    QTest::addColumn<int>("height");
    // Height 0 is raised to the panel's own minimum by the std::max in the test, so this row tries
    // the shortest dock the panel can be given.
    QTest::newRow("least") << 0;
    QTest::newRow("short") << 260;
    QTest::newRow("tall") << 900;
  }
  void RenderStaysWholeInAShortDock() {
    QFETCH(int, height);
    RenderPanel panel(nullptr);
    panel.resize(300, std::max(height, panel.minimumSizeHint().height()));
    panel.show();
    // Positions mean something only once the window is up and its layout has run, so this wait
    // stands before the first measurement.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY2(KeskTest::ShownWhole(panel.renderButton, &panel),
             qPrintable(QStringLiteral("Render at %1, %2 in a panel %3 tall")
                            .arg(panel.renderButton->mapTo(&panel, QPoint(0, 0)).x())
                            .arg(panel.renderButton->mapTo(&panel, QPoint(0, 0)).y())
                            .arg(panel.height())));
    auto* rows = panel.findChild<WholeRowsScroll*>();
    QVERIFY(rows);
    // The viewport leaves out the scroll bar, so its right edge is where the rows end. Both ends
    // are taken in the panel's coordinates and one past the last pixel, which is why an equal
    // value still passes.
    const int rowsEnd = rows->viewport()->mapTo(&panel, QPoint(rows->viewport()->width(), 0)).x();
    // A lambda and not a number, because QTRY_VERIFY2 evaluates it again on each try and the
    // button may still move while the layout settles.
    const auto renderEnd = [&panel] { return panel.renderButton->mapTo(&panel, QPoint(panel.renderButton->width(), 0)).x(); };
    QTRY_VERIFY2(renderEnd() <= rowsEnd,
                 qPrintable(QString("Render ends at %1, the rows at %2").arg(renderEnd()).arg(rowsEnd)));
  }

  // In a dock short enough that the settings scroll, as the Render dock is under the
  // manual or the Media dock, the view and the look stand in sight under the subject:
  // where the render runs waits below them.
  void CameraAndLookStandUnderTheSubject_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("under the manual") << 440;
    QTest::newRow("desktop") << 560;
  }
  void CameraAndLookStandUnderTheSubject() {
    QFETCH(int, height);
    RenderPanel panel(nullptr);
    panel.resize(300, std::max(height, panel.minimumSizeHint().height()));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* rows = panel.findChild<WholeRowsScroll*>();
    QVERIFY(rows);
    // The settings scroll at this height: the test is of what shows before they do.
    QTRY_VERIFY_WITH_TIMEOUT(rows->verticalScrollBar()->maximum() > 0, 60000);
    // Nothing has scrolled the rows at this point, so being whole in the viewport means being in
    // sight as the panel opens.
    for (QWidget* box : {static_cast<QWidget*>(panel.viewBox), static_cast<QWidget*>(panel.lookBox)})
      QTRY_VERIFY2_WITH_TIMEOUT(KeskTest::ShownWhole(box, rows->viewport()),
                                qPrintable(KeskTest::HandIdOf(box) + " is out of sight"), 60000);
    // Measured inside the scrolled widget and not in the viewport, so the order holds wherever the
    // bar stands and also for the box that is out of sight.
    const auto top = [rows](const QWidget* box) { return box->mapTo(rows->widget(), QPoint(0, 0)).y(); };
    QVERIFY(top(panel.viewBox) < top(panel.lookBox));
    QVERIFY(top(panel.lookBox) < top(panel.whereBox));
  }

  // The whole report is compared as one string, so a changed default, a new line or a new order
  // shows up here. Blender reads Unknown and not missing, since no answer has landed in a new
  // panel.
  void ANewPanelSaysWhatIsMissing() {
    RenderPanel panel(nullptr);
    panel.show();
    QCOMPARE(panel.WhatItSays(),
             QString("subject: none\n"
                     "view: Current View, lens: -\n"
                     "      because: no subject yet\n"
                     "look: From Card, card: -\n"
                     "      because: no subject yet\n"
                     "lights: Studio, background: White\n"
                     "world: Lights, ground: Preset, sun 35 deg up at 135 deg\n"
                     "image: 1280 x 720 px, 64 samples, device cpu, denoise off\n"
                     "name: , overwrite off\n"
                     "run on: This Machine (My Server greyed)\n"
                     "server: none\n"
                     "      because: no render server is named, so every render runs on this machine; "
                     "Render > Render Server Settings names one\n"
                     "blender: Unknown\n"
                     "      because: The engine has not answered whether Blender is on this machine yet.\n"
                     "the Render button is: greyed\n"
                     "and the line under it says: Nothing to render.\n"
                     "and its reason box says: No part or assembly is open in front and none was chosen, so there "
                     "is nothing to render.\n"
                     "outcome: Nothing has been run\n"
                     "clock: \n"
                     "progress: "));
    // A hidden panel's note line says nothing.
    panel.hide();
    // The line breaks on both sides pin the whole line, so that "nothing" cannot match the start
    // of a longer sentence such as "Nothing to render."
    QVERIFY(panel.WhatItSays().contains("\nand the line under it says: nothing\n"));
  }

  void ChoosingAFileProposesARenderName_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    // The suffix goes and the blank becomes a dash, as a render name takes only letters, digits,
    // dashes and underscores.
    QTest::newRow("blank") << "Bracket A.step" << "Bracket-A" << "STEP";
    // A name that begins with a dot loses the dot but keeps its suffix, as -stl, unlike the rows
    // around it.
    QTest::newRow("leading dot") << ".hidden.stl" << "hidden-stl" << "STL";
    // A name must start with a letter or digit, so leading underscores are dropped although they
    // are allowed further in.
    QTest::newRow("underscores first") << "__x.stl" << "x" << "STL";
    // When no character is left to build a name from, the proposal falls back to "render" and is
    // never empty.
    QTest::newRow("nothing usable") << "~~~.stl" << "render" << "STL";
    // Forty letters are cut to 32, the longest name the engine takes.
    QTest::newRow("long") << QString(40, 'a') + ".stp" << QString(32, 'a') << "STEP";
    QTest::newRow("capital suffix") << "PART.STEP" << "PART" << "STEP";
    // Both parts of .cadasm.json go, so the name is rig and not rig-cadasm.
    QTest::newRow("assembly") << "rig.cadasm.json" << "rig" << "assembly";
  }
  void ChoosingAFileProposesARenderName() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // Every file holds the same five bytes, the assembly record too. The kind therefore has to
    // come from the file name, and a record that does not parse is still taken as a subject.
    RenderPanelWrite(dir.filePath(file), "solid");
    RenderPanel panel(nullptr);
    QSignalSpy changed(&panel, &RenderPanel::Changed);
    // QLineEdit emits textEdited for typing and not for setText, so a count of 0 shows that the
    // proposed name does not pass for one a person typed.
    QSignalSpy edited(panel.nameBox, &QLineEdit::textEdited);
    QString why;
    QVERIFY2(panel.Choose(dir.filePath(file), why), qPrintable(why));
    QCOMPARE(panel.nameBox->text(), name);
    QCOMPARE(panel.shown.subject, QFileInfo(dir.filePath(file)).absoluteFilePath());
    QCOMPARE(panel.shown.folder, QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(panel.subjectFact->text(), QString("%1 (%2)").arg(file, kind));
    // Choosing changes subject, folder, name and facts, and all of that is told to listeners in a
    // single signal.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edited.count(), 0);
  }

  // A subject rendered before, in an earlier session, comes with its last picture: the
  // record the render left beside it, when it is of this file and its picture is there.
  void ASubjectComesWithItsLastRender_data() {
    QTest::addColumn<QString>("of");         // the record's subject
    QTest::addColumn<bool>("sameBytes");     // its checksum is of the subject as it is
    QTest::addColumn<bool>("picture");       // its picture is on disk
    QTest::addColumn<bool>("readable");      // the record reads
    QTest::addColumn<QString>("line");       // the outcome line; empty: no render taken
    QTest::newRow("of the part as it is") << "bracket.step" << true << true << true
                                          << "Last render: bracket.render.png, 64 x 32";
    // A checksum that no longer fits does not throw the old render away. The picture is still
    // offered, and the line says that it shows the part before its last change.
    QTest::newRow("the part changed since")
        << "bracket.step" << false << true << true
        << "Last render: bracket.render.png, 64 x 32, of the part before its last change; Render draws it as it is "
           "now";
    QTest::newRow("its picture gone") << "bracket.step" << true << false << true << "";
    QTest::newRow("of another part") << "other.step" << true << true << true << "";
    QTest::newRow("a record that does not read") << "bracket.step" << true << true << false << "";
  }
  void ASubjectComesWithItsLastRender() {
    QFETCH(QString, of);
    QFETCH(bool, sameBytes);
    QFETCH(bool, picture);
    QFETCH(bool, readable);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QByteArray step = "ISO-10303-21; bracket";
    RenderPanelWrite(dir.filePath("bracket.step"), step);
    // This file exists, so the row with a record of another part is turned down because of whose
    // record it is and not because its subject is missing.
    RenderPanelWrite(dir.filePath("other.step"), "ISO-10303-21; other");
    RenderPanelWrite(dir.filePath("plain.stl"), "solid");
    QJsonObject record = RenderTestKit::GoodRecord();
    // The checksum is either of the bytes written to bracket.step above or of other bytes, which
    // stands for a part exported again since it was rendered.
    const QString sha = QCryptographicHash::hash(sameBytes ? step : QByteArray("before"), QCryptographicHash::Sha256)
                            .toHex();
    record.insert("of", QJsonObject{{"path", of}, {"sha256", sha}});
    // The record stays well-formed JSON here; what makes it unreadable is this one value, not
    // broken syntax.
    if (!readable) record.insert("onlineAccess", true);
    RenderPanelWrite(dir.filePath("bracket.render.json"), QJsonDocument(record).toJson());
    if (picture) {
      // 64 x 32 is also the size that the render sheet has to report for the picture it drew,
      // further down.
      QImage image(64, 32, QImage::Format_RGB32);
      image.fill(Qt::gray);
      QVERIFY(image.save(dir.filePath("bracket.render.png")));
    }
    RenderPanel panel(nullptr);
    QString why;
    QVERIFY2(panel.Choose(dir.filePath("bracket.step"), why), qPrintable(why));
    QCOMPARE(panel.outcomeLine->text(), line.isEmpty() ? QString("Nothing has been run") : line);
    // The facts count as read exactly when the outcome line speaks of a last render, so the line,
    // the facts and the record path cannot disagree.
    QCOMPARE(panel.shown.facts.read, !line.isEmpty());
    QCOMPARE(panel.shown.recordPath, line.isEmpty() ? QString() : dir.filePath("bracket.render.json"));
    // The render page draws the picture the panel took.
    RenderSheet sheet(nullptr);
    // The sheet is given nothing but the panel's shown, so that alone must carry what is needed to
    // find the picture.
    sheet.Show(panel.shown);
    QCOMPARE(sheet.said.contains("picture drawn: 64 x 32 px"), !line.isEmpty());
    // Nothing stays said of it once another subject, never rendered, is taken.
    QVERIFY2(panel.Choose(dir.filePath("plain.stl"), why), qPrintable(why));
    QCOMPARE(panel.outcomeLine->text(), QString("Nothing has been run"));
    QVERIFY(!panel.shown.facts.read);
  }

  void ChoosingRefusesWhatARenderCannotDraw() {
    QTemporaryDir dir;
    // Each file below fails for one reason only: gone.step has a good suffix but is not there, and
    // notes.txt is there but is of no kind a render draws. That keeps each refusal tied to its own
    // sentence.
    RenderPanelWrite(dir.filePath("keep.stl"), "solid");
    RenderPanelWrite(dir.filePath("notes.txt"), "x");
    RenderPanel panel(nullptr);
    QString why;
    QVERIFY(panel.Choose(dir.filePath("keep.stl"), why));
    QVERIFY(!panel.Choose(dir.filePath("gone.step"), why));
    QCOMPARE(why, QString("gone.step is not a file on this machine, so there is nothing to render"));
    QVERIFY(!panel.Choose(dir.filePath("notes.txt"), why));
    QCOMPARE(why, QString("notes.txt is not a STEP, an STL or a .cadasm.json assembly record, which are the three "
                          "things a render draws"));
    // Two refusals later the first subject still stands: Choose checks the file before it touches
    // what is shown.
    QCOMPARE(QFileInfo(panel.shown.subject).fileName(), QString("keep.stl"));
    // Following a front document that is no part leaves the subject as it is.
    panel.FollowFront(dir.filePath("notes.txt"));
    QCOMPARE(QFileInfo(panel.shown.subject).fileName(), QString("keep.stl"));
    // A part spec in front is followed to the STEP exported from it, and only to that.
    panel.FollowFront(dir.filePath("plate.json"));
    QCOMPARE(QFileInfo(panel.shown.subject).fileName(), QString("keep.stl"));
    RenderPanelWrite(dir.filePath("plate.step"), "step");
    panel.FollowFront(dir.filePath("plate.json"));
    QCOMPARE(panel.shown.subject, dir.filePath("plate.step"));
  }

  void WhetherARenderCanStart_data() {
    QTest::addColumn<QString>("front");
    QTest::addColumn<qint64>("triangles");
    // The index in the view box: 0 is Current View, which depends on the viewport, and 1 is a
    // named view, which does not.
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("why");
    const QString notOf = "The view is not of the subject.";
    QTest::newRow("viewport shows another file")
        << "other.step" << qint64(10) << 0 << "p" << false << notOf
        << "the viewport does not show the subject, so its camera does not show what would render; choose a named "
           "view or open the subject: the viewport shows other.step and the subject is p.step";
    QTest::newRow("nothing in front") << "" << qint64(10) << 0 << "p" << false << notOf
                                      << "the viewport does not show the subject, so its camera does not show what "
                                         "would render; choose a named view or open the subject: the viewport shows "
                                         "nothing and the subject is p.step";
    // The right file is in front but no triangles are drawn, so the camera has nothing to frame.
    // That refusal has its own sentence, apart from the one for a wrong file.
    QTest::newRow("viewport draws nothing")
        << "p.step" << qint64(0) << 0 << "p" << false << notOf
        << "the viewport draws nothing of the subject, so its camera frames nothing; a named view is fitted to the "
           "model's box by the render itself: the subject is p.step";
    // The same front file as in the first row and no triangles either, yet the render can start,
    // because a named view does not use the viewport's camera.
    QTest::newRow("named view of another file") << "other.step" << qint64(0) << 1 << "p" << false << "" << "";
    QTest::newRow("current view of the subject") << "p.step" << qint64(10) << 0 << "p" << false << "" << "";
    // A spec and the STEP exported from it are one part.
    QTest::newRow("current view of the subject's spec") << "p.json" << qint64(10) << 0 << "p" << false << "" << "";
    QTest::newRow("current view of its part spec") << "p.cadspec.json" << qint64(10) << 0 << "p" << false << "" << "";
    // Specs are matched by name: q.json belongs to q.step and so says nothing about p.step.
    QTest::newRow("viewport shows another part's spec")
        << "q.json" << qint64(10) << 0 << "p" << false << notOf
        << "the viewport does not show the subject, so its camera does not show what would render; choose a named "
           "view or open the subject: the viewport shows q.json and the subject is p.step";
    // The dash is an allowed character but not an allowed first one, so this fails on the start of
    // the name alone.
    QTest::newRow("bad name") << "p.step" << qint64(10) << 0 << "-p" << false
                              << "The name is not one the engine takes."
                              << "The render name is 1 to 32 letters, digits, dashes and underscores, starting with "
                                 "a letter or digit; that is blenderrender RECORD_NAME, and the engine refuses "
                                 "anything else.";
    // A named view is chosen here so that the missing server is the only thing in the way.
    QTest::newRow("server not named") << "p.step" << qint64(10) << 1 << "p" << true << "No server is named."
                                      << "No render server is named, so there is no server to send the render to; "
                                         "Render > Render Server Settings names one.";
  }
  void WhetherARenderCanStart() {
    QFETCH(QString, front);
    QFETCH(qint64, triangles);
    QFETCH(int, view);
    QFETCH(QString, name);
    QFETCH(bool, server);
    QFETCH(QString, title);
    QFETCH(QString, why);
    QTemporaryDir dir;
    RenderPanelWrite(dir.filePath("p.step"), "step");
    RenderPanel panel(nullptr);
    // Blender is reported as found first, so that its absence is never the reason a row gets.
    RenderPanelBlenderHere(panel);
    // filePath of an empty name would give the folder itself, and an empty viewport would then
    // look like one that shows a folder.
    const QString frontPath = front.isEmpty() ? QString() : dir.filePath(front);
    panel.viewNow = [=] { return RenderPanelView(frontPath, false, 45, triangles); };
    QString said;
    QVERIFY(panel.Choose(dir.filePath("p.step"), said));
    panel.viewBox->setCurrentIndex(view);
    // This has to come after Choose, which puts its own proposal in the name box and would
    // overwrite the row's name.
    panel.nameBox->setText(name);
    if (server) {
      // The second item is offered only once a server is named; chosen here as a stale choice.
      panel.whereBox->setCurrentIndex(1);
    }
    QString saidWhy;
    QString saidTitle;
    // An empty title in the table stands for a render that can start; the button has to agree with
    // it a few lines down.
    QCOMPARE(panel.CanRender(saidWhy, saidTitle), title.isEmpty());
    QCOMPARE(saidTitle, title);
    QCOMPARE(saidWhy, why);
    QCOMPARE(panel.renderButton->isEnabled(), title.isEmpty());
    // The info line cuts a sentence at its first file name: what is left must be the
    // whole of the sentence before it, never a clause cut off in its middle.
    const QString person = PlainText::ForPerson(why, true);
    // The sentences that name files do so after ": the ". "... or open the subject: the viewport
    // shows other.step ..." is to come out as "... or open the subject." with the full stop put
    // back. A reason without that mark has to come through unchanged.
    const qsizetype names = why.indexOf(QLatin1String(": the "));
    QCOMPARE(person, names < 0 ? why : why.left(names) + QLatin1Char('.'));
  }

  void BlenderMattersOnlyOnThisMachine() {
    QTemporaryDir dir;
    RenderPanelWrite(dir.filePath("p.stl"), "solid");
    RenderPanel panel(nullptr);
    QString why;
    QString title;
    QVERIFY(panel.Choose(dir.filePath("p.stl"), why));
    // With a named view the viewport plays no part, so only Blender and the server decide in this
    // test.
    panel.viewBox->setCurrentIndex(1);
    panel.blender->blenderRow = true;
    panel.blender->check = "Blender is not installed";
    panel.blender->fix = "install Blender";
    panel.blender->Landed();
    QVERIFY(!panel.CanRender(why, title));
    // The check and its fix are joined into one reason on two lines, the second marked with "fix:
    // ".
    QCOMPARE(why, QString("Blender is not installed\nfix: install Blender"));
    QCOMPARE(panel.blenderFact->text(), QString("not installed"));
    // A server named moves Run on there until the first settle, and the local Blender no
    // longer matters; a host that is no ssh address names no server.
    RenderPanelServerNamed(panel, "ssh://box");
    QCOMPARE(panel.whereBox->currentText(), QString("My Server"));
    QVERIFY(panel.CanRender(why, title));
    QVERIFY(panel.WhatItSays().contains("\nserver: ssh://box\n      because: render.host, from config.yaml; "
                                        "Blender there is the one on its PATH\n"));
    RenderPanelServerNamed(panel, "box");
    QCOMPARE(panel.whereBox->currentText(), QString("This Machine"));
    // Settle is called by hand, with no run behind it, and that is enough to end the automatic
    // moves: the same address that switched Run on to My Server above now leaves it alone, so a
    // later answer cannot undo where the person is working.
    panel.Settle(3, "refused");
    RenderPanelServerNamed(panel, "ssh://box");
    QCOMPARE(panel.whereBox->currentText(), QString("This Machine"));
  }

  void ThePanelReadsTheStateItFollows() {
    RenderPanel panel(nullptr);
    int asked = 0;
    // Counts how often the panel asks for Blender, so that asking can be told apart from merely
    // following a state.
    panel.askBlender = [&asked] { ++asked; };
    BlenderState state(nullptr);
    state.blenderRow = true;
    state.found = true;
    state.path = "/opt/blender/blender";
    state.version = "4.1.0";
    state.host = {true, "ssh://render.example", "config.yaml"};
    // Two answers are still awaited, which is why Refresh is greyed after Follow and comes back
    // only after the two calls of Landed below.
    state.pending = 2;
    panel.Follow(&state);
    // It redraws at once from the state it now reads.
    QCOMPARE(panel.blenderFact->text(), QString("4.1.0"));
    QCOMPARE(panel.whereBox->currentText(), QString("My Server"));
    QVERIFY(!panel.refreshButton->isEnabled());
    // And again on every answer that lands there.
    state.version = "4.2.1";
    state.host = {};
    state.Landed();
    state.Landed();
    QCOMPARE(panel.blenderFact->text(), QString("4.2.1"));
    QCOMPARE(panel.whereBox->currentText(), QString("This Machine"));
    QVERIFY(panel.refreshButton->isEnabled());
    // Nothing was asked by following; showing asks once, Refresh every time.
    QCOMPARE(asked, 0);
    // Two calls may ask only once, so that showing the panel repeatedly does not ask again each
    // time. The Refresh button does not share that limit.
    panel.AskBlenderOnce();
    panel.AskBlenderOnce();
    QCOMPARE(asked, 1);
    panel.refreshButton->click();
    QCOMPARE(asked, 2);
  }

  void SetControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("reason");
    // What the control holds afterwards is checked for refused values as well, because a refusal
    // does not always leave the old value in place.
    QTest::addColumn<QString>("holds");
    QTest::newRow("server not offered") << "RenderWhereBox" << "My Server" << false
                                        << "RenderWhereBox does not offer My Server now" << "This Machine";
    QTest::newRow("ground greyed") << "RenderGroundBox" << "Grass" << false << "RenderGroundBox is greyed on the render panel"
                                   << "Preset";
    // Refused, yet the box ends at 65536: the value was held to the upper end of its range, and
    // the caller is told that it was not taken as given.
    QTest::newRow("too wide") << "RenderWidthBox" << "70000" << false << "RenderWidthBox takes 16 to 65536" << "65536";
    // Text that is no number ends at 16, the lower end of the range, and is refused with the same
    // sentence.
    QTest::newRow("no number") << "RenderWidthBox" << "wide" << false << "RenderWidthBox takes 16 to 65536" << "16";
    // Items are matched with their case, so top does not find Top.
    QTest::newRow("item case") << "RenderViewBox" << "top" << false << "RenderViewBox does not offer top now"
                               << "Current View";
    // RenderWidth is the row around RenderWidthBox. It exists but holds no value, which gets
    // another sentence than a name that is not there at all.
    QTest::newRow("a row") << "RenderWidth" << "5" << false << "RenderWidth is not a control the render panel can set"
                           << "";
    QTest::newRow("nothing") << "Nope" << "5" << false << "there is no control called Nope on the render panel" << "";
    QTest::newRow("view") << "RenderViewBox" << "Top" << true << "" << "Top";
    // Only true in small letters ticks the box. True is taken without a reason and leaves it
    // unticked, as the next row shows by contrast.
    QTest::newRow("denoise True") << "RenderDenoiseBox" << "True" << true << "" << "false";
    QTest::newRow("denoise true") << "RenderDenoiseBox" << "true" << true << "" << "true";
    QTest::newRow("name") << "RenderNameBox" << "shot_1" << true << "" << "shot_1";
  }
  void SetControl() {
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(bool, set);
    QFETCH(QString, reason);
    QFETCH(QString, holds);
    RenderPanel panel(nullptr);
    QString said;
    QCOMPARE(panel.SetControl(control, value, said), set);
    QCOMPARE(said, reason);
    QWidget* widget = panel.findChild<QWidget*>(control);
    QString now;
    // At most one of these casts succeeds, and each gives null for a missing widget. A row or an
    // unknown name thus leaves the text empty, as the table expects.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) now = combo->currentText();
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) now = QString::number(spin->value());
    if (auto* check = qobject_cast<QCheckBox*>(widget)) now = check->isChecked() ? "true" : "false";
    if (auto* line = qobject_cast<QLineEdit*>(widget)) now = line->text();
    QCOMPARE(now, holds);
  }

  void SetControlFollowsTheWorldAndTheServer() {
    RenderPanel panel(nullptr);
    QString said;
    // The world comes first, since the ground is greyed until the world is Outdoor; the other way
    // round the next line would be refused.
    QVERIFY(panel.SetControl("RenderWorldBox", "Outdoor", said));
    QVERIFY(panel.SetControl("RenderGroundBox", "Grass", said));
    // The width box refuses such text but this one takes it: it counts as 0, which lies below the
    // 16 that a width needs but is a height the sun may have.
    QVERIFY(panel.SetControl("RenderSunHeightBox", "not a number", said));
    QCOMPARE(panel.sunHeightBox->value(), 0);
    // Outdoor greys the studio lights just as Studio greys the ground, so only one of the two sets
    // of controls is open at a time.
    QVERIFY(!panel.lightsBox->isEnabled());
    QVERIFY(panel.SetControl("RenderWorldBox", "Studio", said));
    QVERIFY(!panel.SetControl("RenderGroundBox", "None", said));
    // Without a named server the same choice is refused, as the table of SetControl shows.
    RenderPanelServerNamed(panel, "ssh://box");
    QVERIFY(panel.SetControl("RenderWhereBox", "My Server", said));
  }

  // The rows' reasons are a person's words: where Blender is, and what Render makes.
  void BlenderAndRenderRowsSayWhatIsSo() {
    QTemporaryDir dir;
    RenderPanelWrite(dir.filePath("p.step"), "step");
    RenderPanel panel(nullptr);
    RenderPanelBlenderHere(panel);
    panel.viewNow = [&dir] { return RenderPanelView(dir.filePath("p.step"), false, 45, 100); };
    QString why;
    QVERIFY(panel.Choose(dir.filePath("p.step"), why));
    QCOMPARE(RenderPanelReason(panel, "RenderBlender"), QString("Found at /usr/bin/blender"));
    // The sentence hangs on the widget that holds the button and not on the button itself.
    QCOMPARE(panel.renderButton->parentWidget()->toolTip(),
             QString("Renders the picture p.render.png on this machine"));
  }

  void NotesOnLensAndCards() {
    QTemporaryDir dir;
    RenderPanelWrite(dir.filePath("p.step"), "step");
    RenderPanelWrite(dir.filePath("p.json"), R"({"material": "Steel-S235"})");
    RenderPanel panel(nullptr);
    RenderPanelBlenderHere(panel);
    bool ortho = false;
    double fov = 1;
    // Captured by reference, so that changing ortho or fov below changes what the viewport answers
    // next time without setting viewNow again.
    panel.viewNow = [&] { return RenderPanelView(dir.filePath("p.step"), ortho, fov, 100); };
    QString why;
    QVERIFY(panel.Choose(dir.filePath("p.step"), why));
    // The 36 mm sensor is 20.25 mm high on a 1280 x 720 image. Half of that, 10.125 mm, over the
    // tangent of half a degree gives a lens of about 1160 mm, which is held to the 300 mm limit.
    QCOMPARE(panel.lensFact->text(), QString("300 mm"));
    QCOMPARE(RenderPanelReason(panel, "RenderLens"),
             QString("the viewport's 1 degree vertical field of view on a 1280 x 720 image, with the render script's "
                     "36 mm sensor; held to the 10 to 300 mm the engine takes"));
    ortho = true;
    panel.widthBox->setValue(1280);  // a change the panel notes again
    // Setting ortho tells the panel nothing. The width was 1280 already, and a spin box emits no
    // change for an equal value, so this call is what has viewNow read again.
    panel.Note();
    QCOMPARE(panel.lensFact->text(), QString("50 mm, in perspective; the viewport is orthographic"));
    // An orthographic view has no lens, so the distance is chosen to show the same height: 50 mm
    // half height times the 50 mm lens, over 10.125 mm of half sensor, is 246.9 mm.
    QVERIFY2(RenderPanelReason(panel, "RenderLens").contains("through a 50 mm lens from 246.9 mm away"),
             qPrintable(RenderPanelReason(panel, "RenderLens")));
    // A named view takes nothing from the viewport, so the remark about the orthographic view goes
    // although ortho is still true.
    panel.viewBox->setCurrentIndex(2);
    QCOMPARE(panel.lensFact->text(), QString("50 mm"));

    // Before the material list answers the card's family is unknown; the stand-in's
    // list names Steel-S235 in the family Steel, drawn metal.
    QCOMPARE(panel.cardOfPart, (QMap<QString, QString>{{"*", "Steel-S235"}}));
    QCOMPARE(RenderPanelReason(panel, "RenderCard"),
             QString("Steel S235: the engine has not said which family this card is in"));
    // The list of families comes from the engine in its own time, so the test has to wait for it
    // before it can compare the family and the look.
    QTRY_VERIFY(panel.familiesRead);
    QCOMPARE(panel.cardFact->text(), QString("Steel S235, metal"));
    QCOMPARE(RenderPanelReason(panel, "RenderCard"), QString("Steel S235 is in Steel, drawn metal"));
    panel.familyOfCard.insert("Steel-S235", "Oddments");
    panel.Note();
    QCOMPARE(panel.cardFact->text(), QString("Steel S235"));
    QCOMPARE(RenderPanelReason(panel, "RenderCard"),
             QString("Steel S235 is in Oddments, which has no look among metal, plastic and rubber, so the engine's "
                     "default, plastic, is drawn"));
    // The family may be a path, and one with a known family in it is enough to find the look, here
    // metal.
    panel.familyOfCard.insert("Steel-S235", "Standard/Metal/Steel");
    panel.Note();
    QCOMPARE(panel.cardFact->text(), QString("Steel S235, metal"));
    QCOMPARE(RenderPanelReason(panel, "RenderCard"), QString("Steel S235 is in Standard/Metal/Steel, drawn metal"));
    RenderAsk ask;
    QVERIFY(panel.ComposeAsk(ask, why));
    // The render is asked for looks and not for cards: Steel-S235 under "*" goes out as metal
    // under the same key.
    QCOMPARE(ask.materials, (QMap<QString, QString>{{"*", "metal"}}));
    // A look chosen by hand stands in place of the card's, so the line names only the look and no
    // longer the steel.
    panel.lookBox->setCurrentIndex(3);
    QCOMPARE(panel.cardFact->text(), QString("rubber"));
  }

  // A part with no material says so; one whose material is chosen after it was taken
  // names that card once it comes to the front again, and a render draws that card. The
  // card is read from the spec the window writes beside a part's STEP, or from the plain
  // spec an earlier project kept there.
  void TheCardFollowsTheMaterialChosenForThePart_data() {
    QTest::addColumn<QString>("specName");
    QTest::newRow("the part's spec") << "p.cadspec.json";
    QTest::newRow("an earlier project's spec") << "p.json";
  }
  void TheCardFollowsTheMaterialChosenForThePart() {
    QFETCH(QString, specName);
    QTemporaryDir dir;
    RenderPanelWrite(dir.filePath("p.step"), "step");
    RenderPanel panel(nullptr);
    QString why;
    // The part is taken before any spec exists beside it, which makes the later change one that
    // the panel has to notice by itself.
    QVERIFY(panel.Choose(dir.filePath("p.step"), why));
    QCOMPARE(panel.cardFact->text(), QString("no material chosen"));
    QCOMPARE(RenderPanelReason(panel, "RenderCard"),
             QString("p.step has no material chosen, so the engine draws it in its own default look, plastic"));
    RenderPanelWrite(dir.filePath(specName), R"({"material": "Aluminium-6061-T6"})");
    // The subject is the same file as before. Coming to the front again must still read its card
    // anew, or a render would draw the old look.
    panel.FollowFront(dir.filePath("p.step"));
    QCOMPARE(panel.cardOfPart, (QMap<QString, QString>{{"*", "Aluminium-6061-T6"}}));
    // Only the first dash of a card's name is shown as a blank, so the one in 6061-T6 stays. The
    // rest of the line depends on whether the families have been read yet, hence startsWith.
    QVERIFY(panel.cardFact->text().startsWith("Aluminium 6061-T6"));

    // q.stl is not written and has no spec, so the tree has a leaf but no card. An assembly then
    // gets a sentence of its own, which speaks of no part having a material.
    RenderPanelWrite(dir.filePath("rig.cadasm.json"),
                     R"({"tree": {"children": [{"name": "bare", "path": "q.stl"}]}})");
    QVERIFY(panel.Choose(dir.filePath("rig.cadasm.json"), why));
    QCOMPARE(panel.cardFact->text(), QString("no material chosen"));
    QCOMPARE(RenderPanelReason(panel, "RenderCard"),
             QString("no part of rig.cadasm.json has a material chosen, so the engine draws every part in its own "
                     "default look, plastic"));
  }

  void AnAssemblyReadsTheCardsOfItsLeaves() {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("parts");
    RenderPanelWrite(dir.filePath("parts/a.step"), "a");
    RenderPanelWrite(dir.filePath("parts/a.json"), R"({"material": "ABS"})");
    // A leaf whose path has no suffix still finds its spec, by the same name with .json added.
    RenderPanelWrite(dir.filePath("parts/plate"), "b");
    RenderPanelWrite(dir.filePath("parts/plate.json"), R"({"material": "Oak"})");
    RenderPanelWrite(dir.filePath("parts/bare.stl"), "c");
    RenderPanelWrite(dir.filePath("parts/bare.json"), R"({"name": "bare"})");
    // The cards are gathered from leaves at any depth, under the leaf's name. z-arm comes twice,
    // and its second file, bare.stl, names no material, so it must not wipe out the ABS read for
    // the first. The leaf called bare adds nothing for the same reason.
    RenderPanelWrite(dir.filePath("rig.cadasm.json"), R"({"tree": {"children": [
        {"name": "z-arm", "path": "parts/a.step"},
        {"name": "sub", "kind": "assembly", "children": [{"name": "base", "path": "parts/plate"}]},
        {"name": "bare", "path": "parts/bare.stl"},
        {"name": "z-arm", "path": "parts/bare.stl"}]}})");
    RenderPanel panel(nullptr);
    QString why;
    QVERIFY(panel.Choose(dir.filePath("rig.cadasm.json"), why));
    QCOMPARE(panel.cardOfPart, (QMap<QString, QString>{{"base", "Oak"}, {"z-arm", "ABS"}}));
    QTRY_VERIFY(panel.familiesRead);
    // The order is that of the map's keys, so base stands before z-arm although the tree has them
    // the other way round. Oak has no look to name, so only ABS is followed by one.
    QCOMPARE(panel.cardFact->text(), QString("base: Oak; z-arm: ABS, plastic"));
    // A second subject finds its cards among the families already read.
    RenderPanelWrite(dir.filePath("q.stl"), "solid");
    RenderPanelWrite(dir.filePath("q.json"), R"({"material": "Unobtainium"})");
    QVERIFY(panel.Choose(dir.filePath("q.stl"), why));
    // No waiting here: the families were read for the first subject, so a card missing from them
    // can be called unknown at once and not merely unanswered.
    QCOMPARE(RenderPanelReason(panel, "RenderCard"), QString("Unobtainium is not a card on this machine's shelf"));
  }

  void ARenderRunsAndSettles() {
    QTemporaryDir dir;
    QVERIFY(RenderTestKit::WriteCubeStl(dir.filePath("p.stl")));
    RenderPanel panel(nullptr);
    RenderPanelBlenderHere(panel);
    QString why;
    QVERIFY(panel.Choose(dir.filePath("p.stl"), why));
    panel.viewBox->setCurrentIndex(1);
    panel.widthBox->setValue(64);
    panel.heightBox->setValue(48);
    // This is what puts --force among the arguments checked below.
    panel.overwriteBox->setChecked(true);
    QSignalSpy settled(&panel, &RenderPanel::Settled);
    // Made after Choose, so the two signals counted at the end belong to the run: one as it starts
    // and one as it settles.
    QSignalSpy changed(&panel, &RenderPanel::Changed);
    QVERIFY2(panel.StartRender(why), qPrintable(why));
    // The outcomes these tests meet are 0 for nothing run, 1 for under way, 2 for rendered, 3 for
    // not rendered, 5 for stopped and 6 for the clock having run out.
    QCOMPARE(panel.lastOutcome, 1);
    QCOMPARE(panel.outcomeLine->text(), QString("Rendering p"));
    QCOMPARE(panel.progressLine->text(), QString("Starting the renderer..."));
    // The spec is named without its folder. A run on this machine always says --host local, since
    // without it the engine would go to whichever host its own settings name.
    QCOMPARE(panel.lastArgv,
             (QStringList{"render", "p.renderspec.json", "--json", "--force", "--host", "local"}));
    QVERIFY(!panel.renderButton->isEnabled());
    QVERIFY(panel.stopButton->isEnabled());
    // A second start while one runs is refused.
    QVERIFY(!panel.StartRender(why));
    QCOMPARE(why, QString("One render runs at a time from this panel; Stop in the footer gives up on the one running."));
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    QCOMPARE(panel.lastOutcome, 2);
    QVERIFY(panel.shown.facts.read);
    QCOMPARE(panel.shown.facts.width, 64);
    QCOMPARE(panel.shown.recordPath, QDir(panel.shown.folder).filePath("p.render.json"));
    QVERIFY(panel.shown.reason.isEmpty());
    QVERIFY2(panel.outcomeLine->text().startsWith("Rendered 64 x 48 in "), qPrintable(panel.outcomeLine->text()));
    // The outcome line says what the render made and in what time; no second clock and
    // no count of Blender's lines stand beside it.
    QVERIFY(panel.clockLine->text().isEmpty());
    QVERIFY(!panel.clockLine->isVisibleTo(&panel) && !panel.progressLine->isVisibleTo(&panel));
    QCOMPARE(panel.progressLines,
             QStringList{"Blender is rendering p at 64 x 48 px with 64 samples, in the background"});
    QCOMPARE(changed.count(), 2);
    QFile spec(dir.filePath("p.renderspec.json"));
    QVERIFY(spec.open(QIODevice::ReadOnly));
    // The file on disk and the panel's own copy have to be the same object, so that what the panel
    // reports is what the engine was given.
    QCOMPARE(QJsonDocument::fromJson(spec.readAll()).object(), panel.specWritten);
    // Index 1 of the view box reaches the spec as iso, the engine's word for it.
    QCOMPARE(panel.specWritten.value("camera").toObject().value("view").toString(), QString("iso"));
    QVERIFY(QFileInfo(dir.filePath("p.render.png")).isFile());
    QVERIFY(panel.WhatItSays().contains("\nargv: kesk render p.renderspec.json --json --force --host local\n"));
  }

  // A render that fails keeps the last thing Blender said, which tells how far it got.
  void AFailedRenderKeepsTheRenderersLastLine() {
    QTemporaryDir dir;
    RenderPanelWrite(dir.filePath("p.stl"), "solid p");
    RenderPanel panel(nullptr);
    RenderPanelBlenderHere(panel);
    QString why;
    QVERIFY(panel.Choose(dir.filePath("p.stl"), why));
    panel.viewBox->setCurrentIndex(1);
    KeskTest::Env said("KESK_STANDIN_RUN_STDERR", "loading the scene\\nBlender could not open the GPU\\n");
    KeskTest::Env failed("KESK_STANDIN_RUN_EXIT", "1");
    QSignalSpy settled(&panel, &RenderPanel::Settled);
    QVERIFY2(panel.StartRender(why), qPrintable(why));
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    QVERIFY(panel.lastOutcome != 2);
    QCOMPARE(panel.progressLine->text(), QString("The engine last said: Blender could not open the GPU"));
    QVERIFY(panel.progressLine->isVisibleTo(&panel));
    // A start refused after it ran nothing, and the earlier run's last word is not its.
    panel.Settle(3, "the render server is not answering");
    QVERIFY(!panel.progressLine->isVisibleTo(&panel));
  }

  void StoppingARender() {
    QTemporaryDir dir;
    RenderPanelWrite(dir.filePath("p.stl"), "solid p");
    RenderPanel panel(nullptr);
    RenderPanelBlenderHere(panel);
    QString why;
    QVERIFY(panel.Choose(dir.filePath("p.stl"), why));
    panel.viewBox->setCurrentIndex(1);
    // Far longer than the test waits, so the run cannot end by itself and hide a Stop that does
    // nothing.
    KeskTest::Env slow("KESK_STANDIN_RUN_SLEEP_MS", "60000");
    QSignalSpy settled(&panel, &RenderPanel::Settled);
    QVERIFY(panel.StartRender(why));
    // Under way, not waiting for its turn: a run stopped before its start says so.
    QTRY_VERIFY(panel.running.child && panel.running.child->state() == QProcess::Running);
    panel.stopButton->click();
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    QCOMPARE(panel.lastOutcome, 5);
    QCOMPARE(panel.shown.verdict, QString("Stopped"));
    QVERIFY2(panel.shown.reason.contains(
                 QRegularExpression("^The render was stopped from this window after \\d+ s; nothing was kept\\.$")),
             qPrintable(panel.shown.reason));
    QCOMPARE(panel.outcomeLine->text(), QString("Stopped"));
    // A run that ended without a picture keeps its time on the clock line; one that rendered
    // leaves the line empty, since the outcome line gives the time.
    QVERIFY(panel.clockLine->text().startsWith("ended after "));
  }

  // The window gives up at the limit the render started with, and names that one,
  // whatever "Give up after" holds by then.
  void TheWindowGivesUpAtTheLimitItStartedWith() {
    QTemporaryDir dir;
    RenderPanelWrite(dir.filePath("p.stl"), "solid p");
    RenderPanel panel(nullptr);
    RenderPanelBlenderHere(panel);
    panel.giveUpMsPerSecond = 50;  // the box's 10 s become 500 ms
    QString why;
    QVERIFY(panel.Choose(dir.filePath("p.stl"), why));
    panel.viewBox->setCurrentIndex(1);
    panel.giveUpBox->setValue(10);
    KeskTest::Env slow("KESK_STANDIN_RUN_SLEEP_MS", "60000");
    QSignalSpy settled(&panel, &RenderPanel::Settled);
    QVERIFY2(panel.StartRender(why), qPrintable(why));
    // At 50 ms for a second this would be 72 minutes. If the running render read the box again,
    // the wait below would run out instead of settling.
    panel.giveUpBox->setValue(86400);
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    QCOMPARE(panel.lastOutcome, 6);
    QCOMPARE(panel.shown.verdict, QString("Clock ran out"));
    // The sentence counts in the seconds of the box, 10, and not in the half second that really
    // passed.
    QCOMPARE(panel.shown.reason, QString("This window gave up after 10 s, its own limit; nothing was kept."));
    QCOMPARE(panel.outcomeLine->text(), QString("Clock ran out"));
    QVERIFY(panel.clockLine->text().startsWith("ended after "));
  }

  // A running render keeps its subject, and a refused second start neither stops its
  // clock nor leaves a failure heading over its picture.
  void ARunningRenderKeepsItsSubjectClockAndPicture() {
    QTemporaryDir dir;
    QVERIFY(RenderTestKit::WriteCubeStl(dir.filePath("p.stl")));
    RenderPanelWrite(dir.filePath("q.stl"), "solid q");
    RenderPanel panel(nullptr);
    RenderPanelBlenderHere(panel);
    RenderSheet sheet(nullptr);
    // The sheet is redrawn on each Changed, as a page beside the panel would be, so a failure
    // heading set at any moment of the run would reach it.
    connect(&panel, &RenderPanel::Changed, &sheet, [&] { sheet.Show(panel.shown); });
    QString why;
    QVERIFY(panel.Choose(dir.filePath("p.stl"), why));
    const QString subject = panel.shown.subject;
    panel.viewBox->setCurrentIndex(1);
    panel.widthBox->setValue(64);
    panel.heightBox->setValue(48);
    // Holds the run open until Release, so that the checks in between meet a render that is surely
    // under way, however slow the machine is.
    const KeskTest::RunGate gate("render-gate");
    QSignalSpy settled(&panel, &RenderPanel::Settled);
    {
      // The variable is needed only while the run starts, so it lives in a block of its own and
      // not to the end of the test.
      KeskTest::Env held("KESK_STANDIN_RUN_HOLD", gate.Name());
      QVERIFY2(panel.StartRender(why), qPrintable(why));
    }
    const QString oneAtATime(
        "One render runs at a time from this panel; Stop in the footer gives up on the one running.");

    QVERIFY(!panel.chooseButton->isEnabled());
    QCOMPARE(RenderPanelReason(panel, "RenderChooseFile"), oneAtATime);
    QVERIFY(!panel.Choose(dir.filePath("q.stl"), why));
    QCOMPARE(why, oneAtATime);
    QCOMPARE(panel.shown.subject, subject);
    QCOMPARE(panel.nameBox->text(), QString("p"));

    QVERIFY(!panel.StartRender(why));
    QCOMPARE(why, oneAtATime);
    // Settling the refused start while the first run is alive may say the refusal in the outcome
    // line, but the verdict and reason that the sheet draws must stay empty.
    panel.Settle(3, why);
    QCOMPARE(settled.count(), 1);
    QCOMPARE(panel.outcomeLine->text(), oneAtATime);
    QVERIFY(panel.shown.verdict.isEmpty());
    QVERIFY(panel.shown.reason.isEmpty());
    // Reaching 2 s after the refusal shows that the clock still ticks; had Settle stopped it, the
    // text would stand still.
    QTRY_COMPARE(panel.clockLine->text(), QString("Elapsed: 2 s"));
    QVERIFY(panel.running.Alive());

    QVERIFY(gate.Release());
    // Settled has come once already, for the refused start. wait looks for the next signal and not
    // at the count, so this is the end of the real run.
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    QCOMPARE(panel.lastOutcome, 2);
    QVERIFY(panel.shown.verdict.isEmpty());
    QVERIFY(panel.shown.reason.isEmpty());
    QVERIFY(panel.clockLine->text().isEmpty());
    QVERIFY2(!sheet.said.contains("Not rendered"), qPrintable(sheet.said.join('|')));
    QVERIFY(sheet.pictureShown);
    QCOMPARE(sheet.said.value(2), QString("picture drawn: 64 x 48 px"));
    QVERIFY(panel.chooseButton->isEnabled());
    QVERIFY(RenderPanelReason(panel, "RenderChooseFile").startsWith("opens a file chooser"));
  }

  void AServerFailureOffersToRunLocally() {
    QTemporaryDir dir;
    QVERIFY(RenderTestKit::WriteCubeStl(dir.filePath("p.stl")));
    RenderPanel panel(nullptr);
    RenderPanelBlenderHere(panel);
    RenderPanelServerNamed(panel, "ssh://box");
    // The engine sends a render without --host to the host its own settings name.
    QTemporaryDir data;
    // Points the engine at a settings folder of the test's own, so the host it reads is the one
    // written on the next line and not one set on this machine.
    const KeskTest::Env home("KESK_HOME", data.path().toUtf8());
    RenderPanelWrite(data.filePath("config.yaml"), "render.host: ssh://box\n");
    QString why;
    QVERIFY(panel.Choose(dir.filePath("p.stl"), why));
    panel.viewBox->setCurrentIndex(1);
    panel.widthBox->setValue(32);
    panel.heightBox->setValue(32);
    QSignalSpy settled(&panel, &RenderPanel::Settled);
    QVERIFY(panel.StartRender(why));
    // No --host goes out when the run is for the server, since the engine finds it in its
    // settings, and no --force as overwrite is off.
    QCOMPARE(panel.lastArgv, (QStringList{"render", "p.renderspec.json", "--json"}));
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    // The stand-in reaches no render host, and says so.
    QCOMPARE(panel.lastOutcome, 3);
    QCOMPARE(panel.shown.verdict, QString("Not rendered"));
    QVERIFY(panel.runHereButton->isVisibleTo(&panel));
    // One click does both: it moves Run on to This Machine and starts the render again, so no
    // second StartRender is called here.
    panel.runHereButton->click();
    QCOMPARE(panel.whereBox->currentText(), QString("This Machine"));
    QCOMPARE(panel.lastArgv, (QStringList{"render", "p.renderspec.json", "--json", "--host", "local"}));
    QVERIFY(settled.wait(KESK_TRY_TIMEOUT_MS));
    QCOMPARE(panel.lastOutcome, 2);
    // The offer goes once a render has landed, as it belongs to the failed run only.
    QVERIFY(!panel.runHereButton->isVisibleTo(&panel));
  }

  // However short the panel, each setting shows whole or not at all above the footer: no
  // row runs under the Picture row or lies over the next, a heading never ends the view,
  // and the view is cut no shorter than the row that does not fit.
  void EveryRowStandsWhole_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("scrolled");  // the share of the way down
    QTest::newRow("laptop") << 440 << 0.0;
    QTest::newRow("laptop, half way down") << 440 << 0.5;
    QTest::newRow("laptop, at the end") << 440 << 1.0;
    QTest::newRow("desktop") << 610 << 0.0;
    QTest::newRow("tall enough for all") << 1500 << 0.0;
  }
  void EveryRowStandsWhole() {
    QFETCH(int, height);
    QFETCH(double, scrolled);
    RenderPanel panel(nullptr);
    panel.resize(300, height);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* scroll = panel.findChild<QScrollArea*>();
    QVERIFY(scroll && scroll->widget() && scroll->widget()->layout());
    QScrollBar* bar = scroll->verticalScrollBar();
    // The bar goes to a share of its range: 0.5 may aim at the middle of a row, which is where a
    // row cut at the view's foot would show.
    bar->setValue(int(bar->maximum() * scrolled));
    QCoreApplication::processEvents();
    const QWidget* view = scroll->viewport();
    // Both rectangles are in the panel's coordinates; they could not be compared in those of their
    // own parents.
    const QRect seen(view->mapTo(&panel, QPoint(0, 0)), view->size());
    const auto* go = panel.findChild<QWidget*>(QStringLiteral("RenderGo"));
    QVERIFY(go);
    const QRect picture(go->mapTo(&panel, QPoint(0, 0)), go->size());
    QVERIFY2(!seen.intersects(picture), qPrintable(QString("the view ends at %1, the Picture row starts at %2")
                                                       .arg(seen.bottom())
                                                       .arg(picture.top())));
    QVERIFY(panel.rect().contains(picture));
    // A heading is a label and goes by its text, other rows by their object name, so that a
    // failure names the row as a reader would look for it.
    const auto nameOf = [](const QWidget* row) {
      const auto* label = qobject_cast<const QLabel*>(row);
      return label ? label->text() : row->objectName();
    };
    const QLayout* rows = scroll->widget()->layout();
    const QWidget* above = nullptr;
    const QWidget* lastWhole = nullptr;
    const QWidget* firstBelow = nullptr;
    // A heading stands with the row under it: the row that did not fit is that one.
    bool headingBelow = false;
    for (int i = 0; i < rows->count(); ++i) {
      const QWidget* row = rows->itemAt(i)->widget();
      // Spacers have no widget, and hidden rows take no room, so neither counts as a neighbour.
      if (!row || row->isHidden()) continue;
      if (above)
        QVERIFY2(above->geometry().bottom() < row->geometry().top(),
                 qPrintable(nameOf(above) + " runs over " + nameOf(row)));
      above = row;
      const QRect placed(row->mapTo(view, QPoint(0, 0)), row->size());
      // Finds the row that did not fit. If the first row below the view is a heading, headingBelow
      // is set and the next row replaces it as firstBelow; after that, later rows change nothing.
      if (placed.top() >= view->height() || headingBelow) {
        if (!firstBelow || headingBelow) {
          headingBelow = !firstBelow && row->property(WholeRowsScroll::kKeptWithNext).toBool();
          firstBelow = row;
        }
        continue;
      }
      // Scrolled out above the view, so there is nothing of it to be cut.
      if (placed.bottom() < 0) continue;
      QVERIFY2(placed.bottom() < view->height(), qPrintable(nameOf(row) + " is cut by the view's foot"));
      // Only the unscrolled view has to start at a row's top; further down the check is of the
      // foot alone.
      if (scrolled == 0) QVERIFY2(placed.top() >= 0, qPrintable(nameOf(row) + " is cut by the view's head"));
      lastWhole = row;
    }
    QVERIFY(lastWhole);
    QVERIFY2(!lastWhole->property(WholeRowsScroll::kKeptWithNext).toBool(),
             qPrintable(nameOf(lastWhole) + " ends the view without its rows"));
    // With nothing left below, the view has no cause to be shorter than the scroll area and must
    // fill it.
    if (!firstBelow) {
      QCOMPARE(view->height(), scroll->height());
    } else {
      // Cut short only because the next row would not have fitted in the whole room.
      QVERIFY2(firstBelow->mapTo(view, QPoint(0, firstBelow->height())).y() > scroll->height(),
               qPrintable(nameOf(firstBelow) + " would have fitted"));
    }
  }

  void ASpecThatCannotBeWrittenStartsNothing() {
    QTemporaryDir dir;
    RenderPanelWrite(dir.filePath("p.stl"), "solid p");
    RenderPanel panel(nullptr);
    RenderPanelBlenderHere(panel);
    QString why;
    QVERIFY(panel.Choose(dir.filePath("p.stl"), why));
    panel.viewBox->setCurrentIndex(1);
    // A folder where the spec would go cannot be written over as a file.
    QVERIFY(QDir(dir.path()).mkdir("p.renderspec.json"));
    QVERIFY(!panel.StartRender(why));
    QVERIFY2(why.startsWith("p.renderspec.json could not be written beside the subject: "), qPrintable(why));
    // Something has to follow the colon, so that the person learns why the file could not be
    // written. The words come from elsewhere and are not compared.
    QVERIFY(why.size() > QString("p.renderspec.json could not be written beside the subject: ").size());
    QVERIFY(!panel.running.Alive());
    // Still 0, as in a new panel: a start that fails before the engine is called does not count as
    // a run.
    QCOMPARE(panel.lastOutcome, 0);
  }
};

// The include under this line brings in the code that moc makes for the class; it is needed
// because a Q_OBJECT class is declared here in a source file and not in a header.
KESK_TEST(RenderPanelTest)
#include "RenderPanelTest.moc"

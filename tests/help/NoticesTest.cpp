#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "help/Kernel.h"
#include "help/Notices.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTreeWidget>

#include <memory>

namespace {

const QString kSeamsMuted = QStringLiteral("#8a8f98");
const QString kSeamsAlarm = QStringLiteral("#ef3535");
const QString kSeamsLight = QStringLiteral("#c0c0c0");

// Each row of the Engines window as "seam | value | decided by | colour".
QStringList SeamsRows(QWidget* window) {
  QStringList rows;
  auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("SeamsList"));
  if (!tree) return rows;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = tree->topLevelItem(i);
    rows << QStringList{item->text(0), item->text(1), item->text(2), item->foreground(2).color().name()}.join(" | ");
  }
  return rows;
}

// Each row of the Engines window's table of programs as "program | version | where it
// is | used for | colour of where it is"; a line across the table that is no program as
// "text | colour".
QStringList ToolRows(QWidget* window) {
  QStringList rows;
  auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("SeamsTools"));
  if (!tree) return rows;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = tree->topLevelItem(i);
    if (item->isFirstColumnSpanned())
      rows << item->text(0) + " | " + item->foreground(0).color().name();
    else
      rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3),
                          item->foreground(2).color().name()}
                  .join(" | ");
  }
  return rows;
}

QString SeamsHeading(QWidget* window) {
  auto* heading = window->findChild<QLabel*>(QStringLiteral("SeamsHeading"));
  return heading ? heading->text() : QStringLiteral("(no heading)");
}

QPlainTextEdit* NoticesBody(QWidget* window) { return window->findChild<QPlainTextEdit*>(QStringLiteral("NoticesBody")); }

// Five known places in a folder of the test's, none of them there until made.
struct SeamsPlaces {
  QTemporaryDir dir;
  QStringList places;
  SeamsPlaces() {
    for (int i = 1; i <= 5; ++i) places << dir.filePath(QStringLiteral("place%1/freecadcmd").arg(i));
    Kernel::Internal::SetPlaces(places);
  }
  ~SeamsPlaces() { Kernel::Internal::SetPlaces({}); }
  void Make(int index) {
    QDir().mkpath(QFileInfo(places[index]).absolutePath());
    QFile file(places[index]);
    file.open(QIODevice::WriteOnly);
  }
};

}  // namespace

class NoticesTest : public QObject {
  Q_OBJECT

  QTemporaryDir noEngine;
  std::unique_ptr<QWidget> parent;

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Engine::SetProjectRoot(QString());
    parent = std::make_unique<QWidget>();
  }
  void cleanup() {
    parent.reset();
    for (const char* name : {"KESK_FREECAD", "KESK_STANDIN_RUN_EXIT", "KESK_STANDIN_RUN_STDERR",
                             "KESK_STANDIN_RUN_SLEEP_MS", "KESK_STANDIN_DOCTOR"})
      qunsetenv(name);
    Notices::Internal::SetWaitMs(0);
    Engine::SetProjectRoot(QString());
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
  }

  // Nothing known yet: no command line, no project, no kernel, no place, no run, no paint.
  // Runs first: no other case of the class has noted a kernel's words yet.
  void EnginesWithNothingKnown() {
    SeamsPlaces at;
    Engine::Internal::SetProgramFolder(noEngine.path());
    Kernel::NoteDrawing(QString(), QString());
    QWidget* window = ShowSeamsWindow(parent.get(), false);
    QCOMPARE(window->parent(), parent.get());
    QVERIFY(window->isWindow() && window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window->objectName(), QStringLiteral("SeamsWindow"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Kesk  -  Engines"));
    QCOMPARE(window->size(), QSize(1040, 480));
    QCOMPARE(window->layout()->contentsMargins(), QMargins(12, 12, 12, 12));
    QCOMPARE(window->layout()->spacing(), 8);
    QCOMPARE(SeamsHeading(window), QStringLiteral("CAD kernel: none found on this machine"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("SeamsHeading"))->styleSheet(), QStringLiteral("color: #c8c8c8;"));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("SeamsList"));
    QCOMPARE(KeskTest::HandIdOf(tree), QStringLiteral("seams.rows"));
    QCOMPARE(tree->headerItem()->text(0) + "|" + tree->headerItem()->text(1) + "|" + tree->headerItem()->text(2),
             QStringLiteral("What|Value|Decided by"));
    QCOMPARE(tree->header()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(tree->header()->sectionResizeMode(1), QHeaderView::ResizeToContents);
    QCOMPARE(tree->header()->sectionResizeMode(2), QHeaderView::Stretch);
    QStringList expected{
        "Kesk command line | Not found | not with this program and not in the Kesk folder it was built in, so "
        "the engine can do nothing here | " + kSeamsAlarm,
        "Working folder | None | no project open; the engine would work in this window's own start "
        "folder | " +
            kSeamsMuted};
    // A kernel nothing points at and none where the engine looks is a program not used here.
    expected << "Kernel that ran | nothing has run yet | no CAD command has run here, so no kernel has said "
                "what it is | " + kSeamsMuted
             << "Graphics driver | not measured yet | the viewport has not painted yet, so nothing has been asked; "
                "empty is not an answer of nothing | " + kSeamsMuted;
    QCOMPARE(SeamsRows(window), expected);
    // Only the decided-by text is coloured.
    QCOMPARE(tree->topLevelItem(0)->foreground(1), QBrush());
  }

  // What is known colours its row: the engine beside the tests, a project, a kernel file,
  // two places here, the engine's words out of a record and a refused context.
  void EnginesWithAllKnown() {
    SeamsPlaces at;
    at.Make(1);
    at.Make(3);
    QTemporaryDir project;
    Engine::SetProjectRoot(project.path());
    qputenv("KESK_FREECAD", QFile::encodeName(at.places[3]));
    Kernel::NoteAnswer(QStringLiteral("FreeCAD 1.0.2"), project.filePath("parts/bracket.cadpart.json"),
                       QStringLiteral("cad build"));
    const QString refusal = QStringLiteral("The viewport cannot draw: OpenGL 2.1 was granted, and it needs 3.3 core. "
                                           "Update the graphics driver, or start the window on a machine that has it.");
    Kernel::NoteDrawing(QStringLiteral("OpenGL asked for 3.3 core, granted 2.1"), refusal);
    QWidget* window = ShowSeamsWindow(parent.get(), false);
    QCOMPARE(SeamsHeading(window), "CAD kernel: " + at.places[3] + ", from KESK_FREECAD");
    const QStringList rows = SeamsRows(window);
    QCOMPARE(rows.size(), 10);
    // The engine is named by the program every verb runs.
    QCOMPARE(rows[0], "Kesk command line | " + Engine::Locate() +
                          " | found with this program | " + kSeamsMuted);
    QVERIFY(!Engine::Locate().isEmpty());
    QCOMPARE(rows[1], "Working folder | " + project.path() + " | the open project's own directory | " +
                          kSeamsMuted);
    QCOMPARE(rows[2], "CAD kernel pointed at | " + at.places[3] +
                          " | KESK_FREECAD is set in this window's environment and this window passes it through | " +
                          kSeamsMuted);
    for (int i = 0; i < 5; ++i) {
      const bool here = i == 1 || i == 3;
      QCOMPARE(rows[3 + i], "A place the engine looks | " + at.places[i] + " | " +
                                (here ? "on this machine. The engine tries freecadcmd on PATH first, then this list in "
                                        "order | " + kSeamsLight
                                      : "not on this machine | " + kSeamsMuted));
    }
    // The kernel as the record names it, with where that record is.
    QCOMPARE(rows[8], "Kernel that ran | FreeCAD 1.0.2 | as named in " + project.filePath("parts/bracket.cadpart.json") +
                          ", which the engine wrote when it built the part | " + kSeamsLight);
    QCOMPARE(rows[9], "Graphics driver | OpenGL asked for 3.3 core, granted 2.1 | " + refusal + " | " + kSeamsAlarm);
    // A long reason is read in full from its tooltip, as is the value beside it.
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("SeamsList"));
    QCOMPARE(tree->topLevelItem(9)->toolTip(2), refusal);
    QCOMPARE(tree->topLevelItem(9)->toolTip(1), QStringLiteral("OpenGL asked for 3.3 core, granted 2.1"));
    QCOMPARE(tree->topLevelItem(9)->toolTip(0), QString());

    // Words the engine printed without a record, and a context that draws.
    Kernel::NoteAnswer(QStringLiteral("FreeCAD 1.0.2"), QString(), QStringLiteral("the part open on the kernel"));
    Kernel::NoteDrawing(QStringLiteral("OpenGL asked for 3.3 core, granted 4.5 core"), QString());
    qunsetenv("KESK_FREECAD");
    QWidget* again = ShowSeamsWindow(parent.get(), false);
    QVERIFY(again != window);
    QCOMPARE(SeamsHeading(again), "CAD kernel: " + at.places[1] + ", found by the engine's own lookup");
    const QStringList later = SeamsRows(again);
    // Nothing points at a kernel now: that row is gone.
    QCOMPARE(later.size(), 9);
    QCOMPARE(later[7], "Kernel that ran | FreeCAD 1.0.2 | as the engine named it when it opened the part on the "
                       "CAD kernel; no file keeps this | " + kSeamsLight);
    QCOMPARE(later[8], "Graphics driver | OpenGL asked for 3.3 core, granted 4.5 core | read from the graphics "
                       "driver when the viewport first drew | " + kSeamsLight);
    // The first window is a snapshot and stays as it was.
    QCOMPARE(SeamsRows(window), rows);
  }

  void EnginesPointedAtAFolder() {
    SeamsPlaces at;
    QTemporaryDir folder;
    qputenv("KESK_FREECAD", QFile::encodeName(folder.path()));
    QWidget* window = ShowSeamsWindow(parent.get(), false);
    QCOMPARE(SeamsHeading(window), "CAD kernel: " + folder.path() + ", from KESK_FREECAD, and there is no file there");
    QCOMPARE(SeamsRows(window)[2], "CAD kernel pointed at | " + folder.path() +
                                       " | KESK_FREECAD is set here and there is no file there; the engine refuses a "
                                       "kernel it cannot find | " + kSeamsAlarm);
  }

  // Every reason is read whole in the window: it wraps in its column, which ends inside
  // the list, and its row is tall enough for the wrapped lines.
  void EnginesReasonsWrapWhole() {
    SeamsPlaces at;
    Kernel::NoteDrawing(QStringLiteral("OpenGL asked for 3.3 core, granted 2.1"),
                        QStringLiteral("The viewport cannot draw: OpenGL 2.1 was granted, and it needs 3.3 core. Update "
                                       "the graphics driver, or start the window on a machine that has it, since "
                                       "nothing else here draws the part."));
    QWidget* window = ShowSeamsWindow(parent.get(), false);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("SeamsList"));
    QTRY_VERIFY(tree->header()->sectionViewportPosition(2) + tree->columnWidth(2) <= tree->viewport()->width());
    const QFontMetrics metrics(tree->font());
    // The room the style leaves a cell's text: its margin on either side.
    const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    const auto linesShort = [tree, &metrics, margins] {
      int cut = 0;
      for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        const QRect needed = metrics.boundingRect(QRect(0, 0, tree->columnWidth(2) - margins, 10000), Qt::TextWordWrap,
                                                  item->text(2));
        if (needed.height() > tree->visualItemRect(item).height()) ++cut;
      }
      return cut;
    };
    QTRY_COMPARE(linesShort(), 0);
    // At least one reason is long enough to need a second line at this width.
    int tallest = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      tallest = std::max(tallest, tree->visualItemRect(tree->topLevelItem(i)).height());
    QVERIFY(tallest >= 2 * metrics.height());
  }

  // For evidence, the command line inside the open project is shown relative to it, the
  // project and pointed kernel through the same rule; the places stay full paths.
  void EnginesForEvidence() {
    SeamsPlaces at;
    at.Make(0);
    QTemporaryDir project;
    QVERIFY(QDir().mkpath(project.filePath("Engine")));
    QVERIFY(QFile::copy(Engine::Locate(), project.filePath("Engine/kesk")));
    QFile(project.filePath("Engine/kesk")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Engine::Internal::SetProgramFolder(project.path());
    Engine::SetProjectRoot(project.path());
    const QString pointed = QDir::homePath() + QStringLiteral("/FreeCAD/bin/freecadcmd");
    qputenv("KESK_FREECAD", QFile::encodeName(pointed));
    QWidget* window = ShowSeamsWindow(parent.get(), true);
    const QString home = QStringLiteral("freecadcmd (somewhere under this machine's home directory)");
    QCOMPARE(SeamsHeading(window), "CAD kernel: " + home + ", from KESK_FREECAD, and there is no file there");
    const QStringList rows = SeamsRows(window);
    QVERIFY2(rows[0].startsWith(QStringLiteral("Kesk command line | Engine/kesk | ")), qPrintable(rows[0]));
    QVERIFY2(rows[1].startsWith("Working folder | " + project.path() + " | "), qPrintable(rows[1]));
    QVERIFY2(rows[2].startsWith("CAD kernel pointed at | " + home + " | "), qPrintable(rows[2]));
    QVERIFY2(rows[3].startsWith("A place the engine looks | " + at.places[0] + " | on this machine"), qPrintable(rows[3]));
  }

  // The command line is named by the program run and by where it was found: with this
  // program or in the Kesk folder the program was built in.
  void EnginesNameTheCommandLineByItsProgram_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("programAt");
    QTest::addColumn<QString>("decidedBy");
    QTest::newRow("with this program") << "bin/Engine/kesk" << "bin" << "found with this program";
    QTest::newRow("in the folder it was built in")
        << "packages/cli/dist/index.js" << "build/bin" << "found in the Kesk folder this program was built in";
  }
  void EnginesNameTheCommandLineByItsProgram() {
    QFETCH(QString, file);
    QFETCH(QString, programAt);
    QFETCH(QString, decidedBy);
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(QFileInfo(root.filePath(file)).absolutePath()));
    QVERIFY(QDir().mkpath(root.filePath(programAt)));
    QFile made(root.filePath(file));
    QVERIFY(made.open(QIODevice::WriteOnly));
    made.close();
    made.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Engine::Internal::SetProgramFolder(root.filePath(programAt));
    QWidget* window = ShowSeamsWindow(parent.get(), false);
    QCOMPARE(SeamsRows(window).value(0),
             "Kesk command line | " + root.filePath(file) + " | " + decidedBy + " | " + kSeamsMuted);
  }

  // Parts built by the engine's own kernel: the heading names what built them, not the
  // tool path made after, and FreeCAD, which nothing points at and which is not here,
  // has no row at all.
  void EnginesWithPartsBuiltWithoutFreeCad() {
    SeamsPlaces at;
    Kernel::NoteAnswer(QStringLiteral("Kesk engine"), QStringLiteral("/p/Side bracket.cadpart.json"),
                       QStringLiteral("cad build"));
    Kernel::NoteAnswer(QStringLiteral("Kesk engine"), QStringLiteral("/p/Side bracket profile.cadcam.json"),
                       QStringLiteral("cad mill"));
    QWidget* window = ShowSeamsWindow(parent.get(), false);
    // The engine signed the part with its own name: it is not called its own kernel.
    QCOMPARE(SeamsHeading(window), QStringLiteral("CAD kernel: the engine's own, as the build record Side "
                                                  "bracket.cadpart.json says"));
    const QStringList rows = SeamsRows(window);
    QCOMPARE(rows.size(), 4);
    for (const QString& row : rows) {
      QVERIFY2(!row.contains("FreeCAD"), qPrintable(row));
      QVERIFY2(!row.contains("own words"), qPrintable(row));
    }
    // The row gives the engine's words, says when it said them in a designer's words (no
    // record's file name), and leaves the kernel to the table of programs.
    const QString ran = "Kernel that ran | Kesk engine | as the engine named itself when it built the part; it "
                        "builds parts with the CAD kernel listed below | " +
                        kSeamsLight;
    QCOMPARE(rows[2], ran);
    // Shown for evidence, the row is the same.
    Engine::SetProjectRoot(QStringLiteral("/p"));
    QCOMPARE(SeamsRows(ShowSeamsWindow(parent.get(), true)).value(2), ran);
    // Once the engine's doctor names the kernel it builds with, the heading names it and
    // nothing else: where it is and what it does are the table's.
    QTRY_VERIFY_WITH_TIMEOUT(SeamsHeading(window).startsWith(QStringLiteral("CAD kernel: Open CASCADE")), 120000);
    QVERIFY2(QRegularExpression(QStringLiteral("^CAD kernel: Open CASCADE [0-9.]+$")).match(SeamsHeading(window)).hasMatch(),
             qPrintable(SeamsHeading(window)));
  }

  // The programs the engine uses are a plain table: program, version, where it is and
  // what it is used for, in a designer's words; without an engine nothing is asked.
  void EnginesListTheToolsTheEngineDrives_data() {
    QTest::addColumn<bool>("engine");
    QTest::addColumn<QByteArray>("doctor");  // KESK_STANDIN_DOCTOR
    QTest::addColumn<QStringList>("expected");  // "=tools" for the stand-in's own tools
    QTest::newRow("the stand-in") << true << QByteArray() << QStringList{"=tools"};
    QTest::newRow("a doctor naming no tool")
        << true << QByteArray("noprograms") << QStringList{"The engine named no program it uses. | " + kSeamsMuted};
    QTest::newRow("no engine") << false << QByteArray()
                               << QStringList{"Not asked: there is no Kesk command line to ask which programs it "
                                              "uses. | " + kSeamsAlarm};
  }
  void EnginesListTheToolsTheEngineDrives() {
    QFETCH(bool, engine);
    QFETCH(QByteArray, doctor);
    QFETCH(QStringList, expected);
    if (!engine) Engine::Internal::SetProgramFolder(noEngine.path());
    if (!doctor.isEmpty()) qputenv("KESK_STANDIN_DOCTOR", doctor);
    QWidget* window = ShowSeamsWindow(parent.get(), false);
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("SeamsTools"));
    QVERIFY(tree);
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Program"));
    QCOMPARE(tree->headerItem()->text(1), QStringLiteral("Version"));
    QCOMPARE(tree->headerItem()->text(2), QStringLiteral("Where it is"));
    QCOMPARE(tree->headerItem()->text(3), QStringLiteral("Used for"));
    if (engine) {
      QCOMPARE(ToolRows(window), QStringList{"Asking the engine which programs it uses... | " + kSeamsMuted});
      QTRY_VERIFY_WITH_TIMEOUT(!ToolRows(window).join('\n').contains("Asking the engine"), 120000);
    }
    const QStringList rows = ToolRows(window);
    if (expected != QStringList{"=tools"}) {
      QCOMPARE(rows, expected);
      return;
    }
    QStringList names;
    for (const QString& row : rows) names << row.section(" | ", 0, 0);
    QCOMPARE(names, (QStringList{"Blender", "Open CASCADE", "gmsh", "CalculiX", "ffmpeg"}));
    // The kernel, the mesher, the solver and the renderer are on this machine: each says
    // its version and the program's place, nothing more.
    for (int i = 0; i < 4; ++i) {
      const QStringList cells = rows[i].split(" | ");
      QCOMPARE(cells.size(), 5);
      QVERIFY2(cells[1] != "-" && cells[1].front().isDigit(), qPrintable(rows[i]));
      QVERIFY2(cells[2].startsWith('/') && QFileInfo::exists(cells[2]), qPrintable(rows[i]));
      QCOMPARE(cells[4], kSeamsLight);
    }
    // Each program is named once, its version beside the name, and what it is used for is
    // said in a designer's words, never as the engine's commands or its doctor.
    for (const QString& row : rows) {
      QVERIFY2(!row.section(" | ", 1, 1).startsWith(row.section(" | ", 0, 0) + ' ', Qt::CaseInsensitive),
               qPrintable(row));
      QVERIFY2(!row.contains("kesk ", Qt::CaseInsensitive) && !row.contains("verbs") && !row.contains("found by") &&
                   !row.contains("doctor"),
               qPrintable(row));
    }
    QCOMPARE(rows[0].section(" | ", 3, 3), QStringLiteral("Rendering and editing meshes"));
    QCOMPARE(rows[1].section(" | ", 3, 3), QStringLiteral("Building parts and the other part commands"));
    // The heading above does not call the kernel missing that the list names.
    auto* heading = window->findChild<QLabel*>("SeamsHeading");
    QVERIFY(heading);
    QVERIFY2(!heading->text().contains("none found") && !heading->text().contains("doctor"),
             qPrintable(heading->text()));
  }

  // Both windows are opened to be read, and close on Escape as a dialog does.
  void CloseOnEscape_data() {
    QTest::addColumn<bool>("engines");
    QTest::newRow("Engines") << true;
    QTest::newRow("Third-Party Notices") << false;
  }
  void CloseOnEscape() {
    QFETCH(bool, engines);
    QPointer<QWidget> window = engines ? ShowSeamsWindow(parent.get(), false) : ShowNoticesWindow(parent.get());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(window.isNull());
  }

  // The notices as the engine prints them, or the one sentence of why not.
  void NoticesShowTheEngineText_data() {
    QTest::addColumn<bool>("engine");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<QByteArray>("stderrText");
    QTest::addColumn<QString>("expected");  // "=stand-in" for the stand-in's own text
    QTest::newRow("the stand-in") << true << QByteArray() << QByteArray() << "=stand-in";
    QTest::newRow("exit 3 with an error only") << true << QByteArray("3") << QByteArray("  notices are locked \\n")
                                               << "notices are locked";
    QTest::newRow("nothing printed") << true << QByteArray("0") << QByteArray() << "";
  }

  void NoticesShowTheEngineText() {
    QFETCH(bool, engine);
    QFETCH(QByteArray, exitCode);
    QFETCH(QByteArray, stderrText);
    QFETCH(QString, expected);
    if (!engine) Engine::Internal::SetProgramFolder(noEngine.path());
    if (!exitCode.isEmpty()) qputenv("KESK_STANDIN_RUN_EXIT", exitCode);
    if (!stderrText.isEmpty()) qputenv("KESK_STANDIN_RUN_STDERR", stderrText);
    QWidget* window = ShowNoticesWindow(parent.get());
    QCOMPARE(window->objectName(), QStringLiteral("NoticesWindow"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Kesk  -  Third-Party Notices"));
    QCOMPARE(window->size(), QSize(860, 640));
    QPlainTextEdit* body = NoticesBody(window);
    QVERIFY(body && body->isReadOnly());
    QCOMPARE(KeskTest::HandIdOf(body), QStringLiteral("notices.text"));
    QCOMPARE(body->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(body->font().pointSize(), 11);
    QCOMPARE(body->toPlainText(), QStringLiteral("reading the notices..."));
    QTRY_VERIFY(body->toPlainText() != QLatin1String("reading the notices..."));
    if (expected == QLatin1String("=stand-in")) {
      const EngineReply direct = Engine::Run({QStringLiteral("notices")}, 30000);
      QCOMPARE(direct.exitCode, 0);
      expected = direct.out.trimmed();
      QVERIFY2(expected.contains(QStringLiteral("carries no other maker's software")), qPrintable(expected));
    }
    QCOMPARE(body->toPlainText(), expected);
  }

  // Without a command line, or past the wait, the box holds the engine link's reason.
  void NoticesSayWhyNothingRan() {
    QObject owner;
    QString direct;
    Engine::Internal::SetProgramFolder(noEngine.path());
    Engine::RunReadableAsync(&owner, {QStringLiteral("notices")}, [&direct](const EngineReply& r) { direct = r.reason; },
                             30000);
    QWidget* window = ShowNoticesWindow(parent.get());
    QTRY_VERIFY(!direct.isEmpty());
    QTRY_COMPARE(NoticesBody(window)->toPlainText(), direct);
    QVERIFY2(direct.startsWith(QStringLiteral("the Kesk command line is not")), qPrintable(direct));

    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "20000");
    Notices::Internal::SetWaitMs(300);
    direct.clear();
    Engine::RunReadableAsync(&owner, {QStringLiteral("notices")}, [&direct](const EngineReply& r) { direct = r.reason; },
                             300);
    QWidget* late = ShowNoticesWindow(parent.get());
    QTRY_VERIFY(!direct.isEmpty());
    QTRY_COMPARE(NoticesBody(late)->toPlainText(), direct);
  }

  void NoticesClosedWhileReadingLeaveNoChild() {
    // Counted against what the cases before left: an Engines window's doctor stopped as
    // it closed ends in its own time.
    const int held = Engine::ChildrenHeld();
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "20000");
    QPointer<QWidget> window = ShowNoticesWindow(parent.get());
    QTRY_COMPARE(Engine::VerbsRunning(), 1);
    window->close();
    QTRY_VERIFY(!window);
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(Engine::ChildrenHeld(), held);
  }
};

KESK_TEST(NoticesTest)

#include "NoticesTest.moc"

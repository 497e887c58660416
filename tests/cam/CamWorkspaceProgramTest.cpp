#include "KeskTest.h"
#include "UnitsBack.h"
#include "CamWorkspaceFixtures.h"

#include "records/CamJob.h"
#include "cam/CamWorkspace.h"
#include "common/Figures.h"
#include "common/Style.h"
#include "project/SpecText.h"
#include "viewport/ViewportWidget.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTextLayout>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace CamWorkspaceFixtures;

namespace {

// The figures table as "Label: value" lines, the cells' escapes undone.
QStringList ProgramFigureRows(const QString& html) {
  static const QRegularExpression row(
      QStringLiteral("<tr><td style='color:#8a8f98; padding-right:10px'>(.*?)</td><td>(.*?)</td></tr>"));
  const auto plain = [](QString cell) {
    return cell.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&");
  };
  QStringList rows;
  for (auto it = row.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    rows << plain(m.captured(1)) + ": " + plain(m.captured(2));
  }
  return rows;
}

// Two holes drilled with G81 from above.
QByteArray ProgramDrillText() {
  return "G21 G90\nG0 X0 Y0 Z5\nG81 X10 Y10 Z-3 R1 F100\nG81 X20 Y10 Z-3 R1 F100\nG80\nG0 Z5\n";
}

ino_t ProgramInode(const QString& path) {
  struct stat facts {};
  return ::stat(QFile::encodeName(path).constData(), &facts) == 0 ? facts.st_ino : 0;
}

QString ProgramNoFile() {
  return QString::fromLocal8Bit(std::strerror(ENOENT));
}

// The vertices drawn in the dimmed colour of later cutting moves.
int ProgramDimmedVertices(const ViewportWidget& view) {
  int dimmed = 0;
  for (const GridVertex& v : view.ToolpathVertices())
    if (v.b < 0.5f && v.b > 0.2f && v.r < 0.1f) ++dimmed;
  return dimmed;
}

}  // namespace

class CamWorkspaceProgramTest : public QObject {
  Q_OBJECT

 private slots:
  // A program cut round the part beside it is ready to export; one cut round another
  // shape of the part, built again since, says it is out of date, as soon as it is shown
  // and each time it is shown again.
  void AProgramOfAnotherShapeOfThePartIsOutOfDate_data() {
    QTest::addColumn<QByteArray>("part");   // the part beside the record; empty for none
    QTest::addColumn<QByteArray>("later");  // the part written over it after showing; empty to leave it
    QTest::addColumn<QStringList>("said");  // on showing, then judged again
    const QString ready = "p.nc is ready to export";
    const QString stale = "p.nc is out of date: plate has changed since it was posted; run the operation again";
    QTest::newRow("the part as posted") << QByteArray("posted") << QByteArray() << QStringList{ready, ready};
    QTest::newRow("built again since") << QByteArray("built again") << QByteArray() << QStringList{stale, stale};
    QTest::newRow("built again while shown")
        << QByteArray("posted") << QByteArray("built again") << QStringList{ready, stale};
    QTest::newRow("no part beside it") << QByteArray() << QByteArray() << QStringList{ready, ready};
  }
  void AProgramOfAnotherShapeOfThePartIsOutOfDate() {
    QFETCH(QByteArray, part);
    QFETCH(QByteArray, later);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    const QString posted =
        QString::fromLatin1(QCryptographicHash::hash("posted", QCryptographicHash::Sha256).toHex());
    const QString record = WritePair(dir.path(), "p", ProfileText(),
                                     QJsonObject{{"of.path", "parts/plate.step"}, {"of.sha256", posted}});
    if (!part.isEmpty()) QVERIFY(WriteFile(dir.filePath("plate.step"), part));
    CamWorkspace w;
    QVERIFY(w.ShowProgram(record));
    QStringList seen{w.exportSaid->text()};
    if (!later.isEmpty()) QVERIFY(WriteFile(dir.filePath("plate.step"), later));
    QVERIFY(w.ShowProgram(record));
    seen << w.exportSaid->text();
    QCOMPARE(seen, said);
    // Out of date, Export is greyed with the reason and the export is refused with it.
    const bool stale = said.last().contains(" is out of date: ");
    QCOMPARE(w.exportButton->isEnabled(), !stale);
    QCOMPARE(w.exportButton->toolTip(), stale ? said.last() : QString());
    QString why;
    const QString out = dir.filePath("out.nc");
    QCOMPARE(w.ExportTo(out, why), !stale);
    QCOMPARE(why, stale ? said.last() : QString());
    QCOMPARE(QFileInfo::exists(out), !stale);
  }

  // Once a program is exported its line says so, however often it is judged or shown
  // again, and never again that it is yet to be exported; a new posting of the job is
  // ready to export, and a part built again since makes any program out of date.
  void AnExportIsSaidUntilTheProgramChanges_data() {
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("said");
    const QString wrote = "Wrote out.nc, %1 bytes, the engine's file unchanged";
    QTest::newRow("judged again") << "judged" << wrote;
    QTest::newRow("shown again") << "shown" << wrote;
    QTest::newRow("posted again") << "posted" << "p.nc is ready to export";
    QTest::newRow("the part built again")
        << "built" << "p.nc is out of date: plate has changed since it was posted; run the operation again";
  }
  void AnExportIsSaidUntilTheProgramChanges() {
    QFETCH(QString, then);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString posted =
        QString::fromLatin1(QCryptographicHash::hash("posted", QCryptographicHash::Sha256).toHex());
    const QJsonObject of{{"of.path", "parts/plate.step"}, {"of.sha256", posted}};
    const QString record = WritePair(dir.path(), "p", ProfileText(), of);
    QVERIFY(WriteFile(dir.filePath("plate.step"), "posted"));
    CamWorkspace w;
    QVERIFY(w.ShowProgram(record));
    QString why;
    QVERIFY2(w.ExportTo(dir.filePath("out.nc"), why), qPrintable(why));
    const QString wrote = w.exportSaid->text();
    QCOMPARE(wrote, QString("Wrote out.nc, %1 bytes, the engine's file unchanged").arg(ProfileText().size()));
    if (then == "judged") w.SayWhetherReady();
    if (then == "shown") QVERIFY(w.ShowProgram(record));
    if (then == "posted") {
      QJsonObject again = of;
      again.insert("recordedAt", "2031-02-03T04:05:06Z");
      QCOMPARE(WritePair(dir.path(), "p", ProfileText(), again), record);
      QVERIFY(w.ShowProgram(record));
    }
    if (then == "built") {
      QVERIFY(WriteFile(dir.filePath("plate.step"), "built again"));
      w.SayWhetherReady();
    }
    QCOMPARE(w.exportSaid->text(), said.contains("%1") ? said.arg(ProfileText().size()) : said);
  }

  // A path cut round another shape of the part is not drawn over the part as it is now;
  // the view says why it holds none and the posted line says the program is out of date
  // (the view says nothing once the job no longer draws its path); with the part the shape it was
  // cut round again, the path comes back where it was scrubbed to, unless the job is no
  // longer drawing its path (closed meanwhile).
  void APathOfAnotherShapeIsTakenOffUntilThePartIsBack_data() {
    QTest::addColumn<bool>("wanted");  // the window still draws the job's path
    QTest::newRow("job open") << true;
    QTest::newRow("job closed meanwhile") << false;
  }
  void APathOfAnotherShapeIsTakenOffUntilThePartIsBack() {
    QFETCH(bool, wanted);
    QTemporaryDir dir;
    const QString posted =
        QString::fromLatin1(QCryptographicHash::hash("posted", QCryptographicHash::Sha256).toHex());
    const QString record = WritePair(dir.path(), "p", ProfileText(),
                                     QJsonObject{{"of.path", "parts/plate.step"}, {"of.sha256", posted}});
    QVERIFY(WriteFile(dir.filePath("plate.step"), "posted"));
    ViewportWidget view;
    CamWorkspace w;
    w.viewport = &view;
    w.pathWanted = [&wanted] { return wanted; };
    QVERIFY(w.ShowProgram(record));
    const std::vector<GridVertex> cut = view.ToolpathVertices();
    QVERIFY(!cut.empty());
    const QString said = w.StatusSaid();
    QVERIFY2(said.startsWith("Posted p.nc: "), qPrintable(said));
    w.ScrubTo(2);
    const int dimmed = ProgramDimmedVertices(view);
    QVERIFY(dimmed > 0);

    QVERIFY(WriteFile(dir.filePath("plate.step"), "built again"));
    w.SayWhetherReady();
    QVERIFY(view.ToolpathVertices().empty());
    const QString why =
        "No tool path is drawn because p.nc is out of date: plate has changed since it was posted; run the "
        "operation again";
    QCOMPARE(view.ToolpathMarkShown(), wanted ? why : QString());
    QCOMPARE(w.StatusSaid(), QString(said).replace("Posted p.nc: ", "Posted p.nc (out of date): "));
    // Shown again while the part is still another shape, the path stays off.
    QVERIFY(w.ShowProgram(record));
    QVERIFY(view.ToolpathVertices().empty());
    QCOMPARE(view.ToolpathMarkShown(), wanted ? why : QString());
    QVERIFY(w.StatusSaid().startsWith("Posted p.nc (out of date): "));
    w.ScrubTo(2);

    QVERIFY(WriteFile(dir.filePath("plate.step"), "posted"));
    w.SayWhetherReady();
    QCOMPARE(w.StatusSaid(), said);
    QCOMPARE(w.exportSaid->text(), QString("p.nc is ready to export"));
    QCOMPARE(view.ToolpathMarkShown(), QString());
    QCOMPARE(view.ToolpathVertices().empty(), !wanted);
    if (wanted) {
      QCOMPARE(view.ToolpathVertices().size(), cut.size());
      QCOMPARE(w.Scrubbed(), 2);
      QCOMPARE(ProgramDimmedVertices(view), dimmed);
    }
  }

  void FiguresOfTheRecord_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("profile")
        << ProfileText() << QJsonObject{{"gcode.post", "<b>grbl</b> & co"}}
        << QStringList{"Controller: <b>grbl</b> & co",
                       "Program: part.nc, 420 lines",
                       "Tool: 6 mm end mill, 12000 rpm",
                       "Job: 1 mm margin, zero at part origin, program in mm",
                       "Passes: 3 passes of at most 5 mm, from 10 mm down to 0 mm",
                       "Time: 1 min 37 s: 5 s cutting, 2 s rapid",
                       "Planned time: 1 min 42 s",
                       "Cut length: 41.71 mm, 15.71 mm of it arc",
                       "Rapid length: 11 mm",
                       "Moves: 5: 2 rapid, 3 cut, 1 of them arcs",
                       "Clearance: 2.999 to 3.001 mm from the part, 3 mm wanted"};
    QTest::newRow("drilling")
        << ProgramDrillText()
        << QJsonObject{{"operation", "drill"},
                       {"gcode.post", "linuxcnc"},
                       {"drill", QJsonObject{{"points", QJsonArray{QJsonArray{10, 10}, QJsonArray{20, 10}}},
                                             {"holes", QJsonArray{QJsonObject{{"diameterMm", 5}}}},
                                             {"canned", QJsonObject{{"G81", 2}, {"G83", 0}}}}},
                       {"depths.deepestCutMm", -3},
                       {"job", QJsonObject{{"stockMarginMm", 0.5}, {"origin", "stock-corner"}}},
                       {"time.kernelSeconds", QJsonValue()},
                       {"time.totalSeconds", 30},
                       {"clearance", QJsonValue()}}
        << QStringList{"Controller: LinuxCNC",
                       "Program: part.nc, 420 lines",
                       "Tool: 6 mm end mill, 12000 rpm",
                       "Job: 0.5 mm margin, zero at stock top corner, program in mm",
                       "Cycles: 2 at 1 holes, 2 G81, 0 G83, to -3 mm",
                       "Time: 30 s: 5 s cutting, 2 s rapid",
                       "Planned time: -",
                       "Cut length: 8 mm, no arcs",
                       "Rapid length: 53.14 mm",
                       "Moves: 10: 8 rapid, 2 cut, 0 of them arcs, 2 cycles",
                       "Clearance: not measured"};
    const QJsonObject sweep{{"clearedMm2", 4800},  {"levelMm", -2},    {"lengthMm", 1200.25},   {"boundMm2", 5000},
                            {"targetMm2", 4900.5}, {"rows", 17},       {"rowsExpected", 18},    {"areaOverStepOverMm", 1225}};
    QJsonObject noRows = sweep;
    noRows.remove("rows");
    const QStringList swept{"Controller: Grbl",
                            "Program: part.nc, 420 lines",
                            "Tool: 6 mm end mill, 12000 rpm",
                            "Job: 2 mm margin, zero at stock top centre, program in inches",
                            "Passes: 3 passes of at most 5 mm, from 10 mm down to 0 mm",
                            "Cleared: 4800 of 4900.5 mm² at -2 mm, within 5000",
                            "Floor passes: 1200.25 mm; area / step over 1225 mm",
                            "Rows: 17, 18 by the stock's width",
                            "Time: 1 min 37 s: 5 s cutting, 2 s rapid",
                            "Planned time: 1 min 42 s",
                            "Cut length: 41.71 mm, 15.71 mm of it arc",
                            "Rapid length: 11 mm",
                            "Moves: 5: 2 rapid, 3 cut, 1 of them arcs",
                            "Clearance: 2.999 to 3.001 mm from the part, 3 mm wanted"};
    const QJsonObject job{{"stockMarginMm", 2}, {"origin", "stock-centre"}, {"units", "inch"}};
    QTest::newRow("a sweep") << ProfileText() << QJsonObject{{"sweep", sweep}, {"job", job}} << swept;
    QStringList withoutRows = swept;
    withoutRows.removeAt(7);
    const QStringList oneClearance{"Controller: Grbl",
                                   "Program: part.nc, 420 lines",
                                   "Tool: 6 mm end mill, 12000 rpm",
                                   "Job: 1 mm margin, zero at part origin, program in mm",
                                   "Passes: 3 passes of at most 5 mm, from 10 mm down to 0 mm",
                                   "Time: 1 min 37 s: 5 s cutting, 2 s rapid",
                                   "Planned time: 1 min 42 s",
                                   "Cut length: 41.71 mm, 15.71 mm of it arc",
                                   "Rapid length: 11 mm",
                                   "Moves: 5: 2 rapid, 3 cut, 1 of them arcs",
                                   "Clearance: 3 mm from the part, 3 mm wanted"};
    QTest::newRow("a least and a most that read alike")
        << ProfileText() << QJsonObject{{"clearance.minMm", 2.9999}, {"clearance.maxMm", 3.0004}} << oneClearance;
    QStringList longCut = oneClearance;
    longCut[7] = "Cut length: 2154 mm, 94.25 mm of it arc";
    longCut[10] = "Clearance: 2.999 to 3.001 mm from the part, 3 mm wanted";
    QTest::newRow("a long program, read to four figures")
        << ProfileText() << QJsonObject{{"lengths.cutMm", 2154.208}, {"lengths.arcMm", 94.248}} << longCut;
    QTest::newRow("a sweep that gives no rows") << ProfileText() << QJsonObject{{"sweep", noRows}, {"job", job}}
                                                << withoutRows;
  }
  void FiguresOfTheRecord() {
    QFETCH(QByteArray, text);
    QFETCH(QJsonObject, changes);
    QFETCH(QStringList, rows);
    QTemporaryDir dir;
    CamWorkspace w;
    const QString record = WritePair(dir.path(), "part", text, changes);
    QVERIFY(!record.isEmpty());
    QVERIFY2(w.ShowProgram(record), qPrintable(w.StatusSaid()));
    const QString html = w.programFigures->text();
    QVERIFY(html.startsWith("<table cellspacing='0' cellpadding='1'>"));
    QVERIFY(html.endsWith("</table>"));
    QCOMPARE(ProgramFigureRows(html), rows);
    // The record's text is escaped: nothing of it is taken for markup.
    QVERIFY(!html.contains("<b>"));
    QCOMPARE(w.PageShown(), QString("program"));
    // One numbered line for each line of the program, none after its last newline.
    QCOMPARE(w.gcodeView->toPlainText(), QString::fromUtf8(text).chopped(1));
    QCOMPARE(w.gcodeView->document()->blockCount(), int(text.count('\n')));
    // Every line of the listing has the view's one line height.
    for (QTextBlock b = w.gcodeView->document()->begin(); b.isValid(); b = b.next())
      QCOMPARE(b.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    // With no part, the record's stock stands for the margin it was posted with only:
    // the drilling and the sweeps were posted at other margins than the page's 1 mm.
    const bool atPageMargin = w.program.record.stockMarginMm == 1.0;
    QCOMPARE(w.jobStockSize->text(), atPageMargin ? CamSizeText(w.program.record.stockMm) : QString("-"));
    QCOMPARE(w.jobPartSize->text(), CamSizeText(w.program.record.partMm));
  }

  // The passes say the depth each takes, between the levels cut from the stock's top where
  // they begin; and a time the plan gives that reads as the program's is not said twice.
  void PassesAndTimesSaidOnce_data() {
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QStringList>("rows");
    const QJsonObject sameTime{{"time.totalSeconds", 75.249}, {"time.kernelSeconds", 75.249},
                               {"time.cutSeconds", 74.225}, {"time.rapidSeconds", 1.024}};
    QJsonObject stock = sameTime;
    stock.insert("depths", QJsonObject{{"startMm", 11}, {"deepestCutMm", -1}, {"passes", 5},
                                       {"levelsMm", QJsonArray{8.5, 6, 3.5, 1, -1}}});
    QTest::newRow("a last step shorter, the plan's time the program's")
        << stock
        << QStringList{"Passes: 5 passes of at most 2.5 mm, from 11 mm down to -1 mm",
                       "Time: 1 min 15 s: 1 min 14 s cutting, 1 s rapid"};
    QJsonObject even = sameTime;
    even.insert("depths", QJsonObject{{"startMm", 12}, {"deepestCutMm", 0}, {"passes", 4},
                                      {"levelsMm", QJsonArray{9, 6, 3, 0}}});
    even.insert("time.kernelSeconds", 90);
    QTest::newRow("even steps, the plan's time another")
        << even
        << QStringList{"Passes: 4 passes of 3 mm, from 12 mm down to 0 mm",
                       "Time: 1 min 15 s: 1 min 14 s cutting, 1 s rapid", "Planned time: 1 min 30 s"};
    QTest::newRow("one pass, no plan's time")
        << QJsonObject{{"depths", QJsonObject{{"startMm", 11}, {"deepestCutMm", -1}, {"passes", 1},
                                              {"levelsMm", QJsonArray{-1}}}},
                       {"time.kernelSeconds", QJsonValue()}}
        << QStringList{"Passes: 1 pass of 12 mm, from 11 mm down to -1 mm",
                       "Time: 1 min 37 s: 5 s cutting, 2 s rapid", "Planned time: -"};
  }
  void PassesAndTimesSaidOnce() {
    QFETCH(QJsonObject, changes);
    QFETCH(QStringList, rows);
    QTemporaryDir dir;
    CamWorkspace w;
    QVERIFY2(w.ShowProgram(WritePair(dir.path(), "part", ProfileText(), changes)), qPrintable(w.StatusSaid()));
    QCOMPARE(ProgramFigureRows(w.programFigures->text()).filter(QRegularExpression("^(Passes|Time|Planned time): ")),
             rows);
  }

  // With inches and pounds every length the program page and the status line say is in
  // inches, the tool's among them, and the job's round millimetre margin says the figure it
  // stands for; the program itself, its G-code words and what the record holds stay as
  // written.
  void FiguresInInchesPounds() {
    const KeskTest::UnitsBack back;
    Figures::Now().system = Figures::System::Inches;
    QTemporaryDir dir;
    CamWorkspace w;
    const QJsonObject sweep{{"clearedMm2", 4800},  {"levelMm", -2},    {"lengthMm", 1200.25},   {"boundMm2", 5000},
                            {"targetMm2", 4900.5}, {"rows", 17},       {"rowsExpected", 18},    {"areaOverStepOverMm", 1225}};
    const QString record = WritePair(dir.path(), "part", ProfileText(), {{"sweep", sweep}});
    QVERIFY2(w.ShowProgram(record), qPrintable(w.StatusSaid()));
    QCOMPARE(ProgramFigureRows(w.programFigures->text()),
             (QStringList{"Controller: Grbl",
                          "Program: part.nc, 420 lines",
                          "Tool: 6 mm end mill, 12000 rpm",
                          "Job: 0.03937 in (1 mm) margin, zero at part origin, program in mm",
                          "Passes: 3 passes of at most 0.1969 in, from 0.3937 in down to 0 in",
                          "Cleared: 7.44 of 7.596 in\u00B2 at -0.0787 in, within 7.75",
                          "Floor passes: 47.25 in; area / step over 48.23 in",
                          "Rows: 17, 18 by the stock's width",
                          "Time: 1 min 37 s: 5 s cutting, 2 s rapid",
                          "Planned time: 1 min 42 s",
                          "Cut length: 1.642 in, 0.6184 in of it arc",
                          "Rapid length: 0.4331 in",
                          "Moves: 5: 2 rapid, 3 cut, 1 of them arcs",
                          "Clearance: 0.1181 in from the part, 0.1181 in wanted"}));
    QCOMPARE(w.StatusSaid(), QString("Posted part.nc: 6 mm end mill, 3 passes, 1.642 in cut, estimated 1 min 37 s"));
    QCOMPARE(w.gcodeView->toPlainText(), QString::fromUtf8(ProfileText()).chopped(1));
    Cam::Tool tool;
    tool.number = 2;
    tool.diameterMm = 6.35;
    // A tool made in inches reads as it was made.
    QCOMPARE(Cam::ToolLabel(tool), QString("T2 0.25 in end mill"));
  }

  // The page's lengths and areas read with the places the window gives them in each
  // system, and with the places the person fixed when they are fixed.
  void LengthsFollowThePlaces_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("millimetres") << int(Figures::System::Millimetres) << -1
                                 << QStringList{"Passes: 3 passes of at most 5 mm, from 10 mm down to 0 mm",
                                                "Cleared: 4800 of 4900.5 mm\u00B2 at -2.001 mm, within 5000",
                                                "Floor passes: 1200.25 mm; area / step over 1225 mm",
                                                "Clearance: 2.999 to 3.002 mm from the part, 3 mm wanted"};
    QTest::newRow("inches") << int(Figures::System::Inches) << -1
                            << QStringList{"Passes: 3 passes of at most 0.1969 in, from 0.3937 in down to 0 in",
                                           "Cleared: 7.44 of 7.596 in\u00B2 at -0.0788 in, within 7.75",
                                           "Floor passes: 47.25 in; area / step over 48.23 in",
                                           "Clearance: 0.1181 to 0.1182 in from the part, 0.1181 in wanted"};
    QTest::newRow("metres") << int(Figures::System::Metres) << -1
                            << QStringList{"Passes: 3 passes of at most 0.005 m, from 0.01 m down to 0 m",
                                           "Cleared: 0.0048 of 0.004901 m\u00B2 at -0.002 m, within 0.005",
                                           "Floor passes: 1.200 m; area / step over 1.225 m",
                                           "Clearance: 0.003 m from the part, 0.003 m wanted"};
    QTest::newRow("inches, two places fixed") << int(Figures::System::Inches) << 2
                                              << QStringList{"Passes: 3 passes of at most 0.2 in, from 0.39 in down to 0 in",
                                                             "Cleared: 7.44 of 7.6 in\u00B2 at -0.08 in, within 7.75",
                                                             "Floor passes: 47.25 in; area / step over 48.23 in",
                                                             "Clearance: 0.12 in from the part, 0.12 in wanted"};
  }
  void LengthsFollowThePlaces() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QStringList, rows);
    const KeskTest::UnitsBack back;
    Figures::Now().system = Figures::System(system);
    Figures::Now().decimals = decimals;
    QTemporaryDir dir;
    CamWorkspace w;
    const QJsonObject sweep{{"clearedMm2", 4800},  {"levelMm", -2.0012}, {"lengthMm", 1200.25}, {"boundMm2", 5000},
                            {"targetMm2", 4900.5}, {"rows", 17},         {"rowsExpected", 18},  {"areaOverStepOverMm", 1225}};
    QVERIFY(w.ShowProgram(
        WritePair(dir.path(), "part", ProfileText(), {{"sweep", sweep}, {"clearance.maxMm", 3.0016}})));
    QCOMPARE(ProgramFigureRows(w.programFigures->text())
                 .filter(QRegularExpression("^(Passes|Cleared|Floor passes|Clearance): ")),
             rows);
  }

  // The line never tells the machinist that the program sets up what it leaves to them:
  // the tool and the work offset are named as the program's own words have them.
  void TheAgreementLine_data() {
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("disagrees");
    const QString level = QStringLiteral(
        "The tool path shown is the G-code the machine will run: the same cuts, rapid moves, arcs, %1and cutting "
        "time as the engine's record.");
    const QString neither = QStringLiteral(
        " It calls no tool and selects no work offset: put the tool in the spindle and set X0 Y0 Z0 in the active "
        "work offset before it runs.");
    const QByteArray plain = ProfileText();
    QByteArray withTool = plain;
    withTool.replace("G21 G90\n", "G21 G90\nT1 M6\n");
    QByteArray withOffset = plain;
    withOffset.replace("G21 G90\n", "G21 G90 G54\n");
    QByteArray withBoth = plain;
    withBoth.replace("G21 G90\n", "G21 G90 G55\nT2 M6\n");
    QTest::newRow("level, with move counts") << plain << QJsonObject() << level.arg("move counts, ") + neither
                                             << false;
    QTest::newRow("level, without move counts")
        << plain << QJsonObject{{"moves", QJsonValue()}} << level.arg("") + neither << false;
    QTest::newRow("a tool called, no work offset")
        << withTool << QJsonObject()
        << level.arg("move counts, ") +
               " It selects no work offset: set X0 Y0 Z0 in the active work offset before it runs."
        << false;
    QTest::newRow("a work offset, no tool called")
        << withOffset << QJsonObject()
        << level.arg("move counts, ") + " It calls no tool: put the tool in the spindle before it runs." << false;
    QTest::newRow("both set up by the program") << withBoth << QJsonObject() << level.arg("move counts, ") << false;
    QTest::newRow("disagreeing")
        << plain << QJsonObject{{"lengths.cutMm", 1}, {"time.toolChanges", 2}}
        << "This window's reading disagrees with the engine's record: cut length: this window reads 41.71 mm, the "
           "engine 1.000 mm; tool changes: this window reads 0, the engine 2" +
               neither
        << true;
  }
  void TheAgreementLine() {
    QFETCH(QByteArray, program);
    QFETCH(QJsonObject, changes);
    QFETCH(QString, said);
    QFETCH(bool, disagrees);
    QTemporaryDir dir;
    CamWorkspace w;
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", program, changes)));
    QCOMPARE(w.programAgree->text(), said);
    QCOMPARE(w.programAgree->styleSheet(),
             disagrees ? Style::Barred(QColor(0xef, 0x35, 0x35)) : QString("color: #8a8f98;"));
    QVERIFY(w.programMismatches->isHidden());
  }

  void TheEnginesOwnMismatchesAreListed() {
    QTemporaryDir dir;
    CamWorkspace w;
    const QJsonArray said{"the kernel planned 0.1 mm more", "<i>arc</i> drift"};
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText(), {{"mismatches", said}})));
    QVERIFY(!w.programMismatches->isHidden());
    QCOMPARE(w.programMismatches->text(), QString("the kernel planned 0.1 mm more\n<i>arc</i> drift"));
    QCOMPARE(w.programMismatches->textFormat(), Qt::PlainText);
  }

  // The whole time is rounded once, so that it reads as the status line's estimate and the
  // planned time of the same path is not said again beside it; its parts are whole seconds
  // that add up to it.
  void TheTimeRowAddsUp_data() {
    QTest::addColumn<double>("cut");
    QTest::addColumn<double>("rapid");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("row");
    QTest::newRow("both rounded up") << 358.6 << 1.5 << "6 min" << "Time: 6 min: 5 min 59 s cutting, 1 s rapid";
    QTest::newRow("both rounded down") << 270.3 << 6.3 << "4 min 37 s"
                                       << "Time: 4 min 37 s: 4 min 31 s cutting, 6 s rapid";
    QTest::newRow("one up, one down") << 359.4 << 0.5 << "6 min" << "Time: 6 min: 5 min 59 s cutting, 1 s rapid";
    QTest::newRow("rapid under a second") << 10.2 << 0.3 << "11 s" << "Time: 11 s: 11 s cutting, under 1 s rapid";
  }
  void TheTimeRowAddsUp() {
    QFETCH(double, cut);
    QFETCH(double, rapid);
    QFETCH(QString, whole);
    QFETCH(QString, row);
    QTemporaryDir dir;
    CamWorkspace w;
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText(),
                                    {{"time.cutSeconds", cut},
                                     {"time.rapidSeconds", rapid},
                                     {"time.totalSeconds", cut + rapid},
                                     {"time.kernelSeconds", cut + rapid}})));
    QCOMPARE(ProgramFigureRows(w.programFigures->text()).filter(QRegularExpression("^(Time|Planned time): ")),
             QStringList{row});
    QVERIFY(row.startsWith("Time: " + whole + ": "));
    QVERIFY2(w.StatusSaid().endsWith(", estimated " + whole), qPrintable(w.StatusSaid()));
  }

  // The status line names the program and its estimate as every time in the window reads.
  void TheStatusLineAndItsClock_data() {
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("said");
    const QString posted = QStringLiteral("Posted part.nc: 6 mm end mill, 3 passes, 41.71 mm cut");
    QTest::newRow("an hour") << QJsonObject{{"time.totalSeconds", 3600}} << posted + ", estimated 1 h";
    QTest::newRow("59.6 s rounds up") << QJsonObject{{"time.totalSeconds", 59.6}} << posted + ", estimated 1 min";
    QTest::newRow("a half rounds away from zero") << QJsonObject{{"time.totalSeconds", 90.5}}
                                                  << posted + ", estimated 1 min 31 s";
    QTest::newRow("just under a half") << QJsonObject{{"time.totalSeconds", 59.49}} << posted + ", estimated 59 s";
    QTest::newRow("long") << QJsonObject{{"time.totalSeconds", 4000.4}} << posted + ", estimated 1 h 6 min 40 s";
    QTest::newRow("no estimate at 0") << QJsonObject{{"time.totalSeconds", 0}} << posted;
    QTest::newRow("a drilling says drill")
        << QJsonObject{{"operation", "drill"}, {"time.totalSeconds", 0}}
        << "Posted part.nc: 6 mm drill, 3 passes, 41.71 mm cut";
  }
  void TheStatusLineAndItsClock() {
    QFETCH(QJsonObject, changes);
    QFETCH(QString, said);
    QTemporaryDir dir;
    CamWorkspace w;
    w.Refused("earlier");
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText(), changes)));
    QCOMPARE(w.StatusSaid(), said);
    QCOMPARE(w.statusLine->styleSheet(), QString());
  }

  void ScrubbingWalksTheMoves_data() {
    QTest::addColumn<double>("rapidRate");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("line");
    QTest::newRow("before the first") << 3000.0 << -3 << "Move 1 of 5, line 3: rapid to X0 Y0 Z5 (program in mm), under\u00A01\u00A0s of 6\u00A0s" << 3;
    QTest::newRow("a cut") << 3000.0 << 2 << "Move 3 of 5, line 5: cut to X20 Y0 Z-1 at F600 (program in mm), 4\u00A0s of 6\u00A0s" << 5;
    QTest::newRow("an arc") << 3000.0 << 3 << "Move 4 of 5, line 6: arc to X20 Y10 Z-1 at F600 (program in mm), 5\u00A0s of 6\u00A0s" << 6;
    QTest::newRow("past the end") << 3000.0 << 99 << "Move 5 of 5, line 7: rapid to X20 Y10 Z5 (program in mm), 6\u00A0s of 6\u00A0s" << 7;
    QTest::newRow("no rapid rate in the record")
        << 0.0 << 99 << "Move 5 of 5, line 7: rapid to X20 Y10 Z5 (program in mm), 6\u00A0s of 6\u00A0s" << 7;
    QTest::newRow("the record's rapid rate")
        << 60.0 << 0 << "Move 1 of 5, line 3: rapid to X0 Y0 Z5 (program in mm), 5\u00A0s of 16\u00A0s" << 3;
    // A time of minutes and seconds is one piece a wrap does not part.
    QTest::newRow("minutes") << 1.0 << 0 << "Move 1 of 5, line 3: rapid to X0 Y0 Z5 (program in mm), 5\u00A0min of 11\u00A0min\u00A05\u00A0s" << 3;
  }
  void ScrubbingWalksTheMoves() {
    QFETCH(double, rapidRate);
    QFETCH(int, to);
    QFETCH(QString, said);
    QFETCH(int, line);
    QTemporaryDir dir;
    CamWorkspace w;
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText(), {{"time.rapidMmPerMin", rapidRate}})));
    QVERIFY(w.scrubber->isEnabled());
    QCOMPARE(w.scrubber->minimum(), 0);
    QCOMPARE(w.scrubber->maximum(), 4);
    QCOMPARE(w.Scrubbed(), 4);
    w.ScrubTo(to);
    QCOMPARE(w.scrubSaid->text(), said);
    QCOMPARE(w.Scrubbed(), std::clamp(to, 0, 4));
    QCOMPARE(w.gcodeView->bandLine, line);
    QCOMPARE(w.gcodeView->bandColour, QColor(0x40, 0x57, 0x6f));
    QCOMPARE(w.gcodeView->textCursor().blockNumber() + 1, line);
    QCOMPARE(w.gcodeView->textCursor().positionInBlock(), 0);
  }

  // The dock's own sentences on a program follow the window's units, whatever unit the
  // program is written in; the move under the scrubber stands beside its line of G-code
  // and reads in the program's own unit, as that line does, in every unit system.
  void TheProgramIsSaidInTheWindowsUnits_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("inchMove");
    QTest::addColumn<QString>("mmMove");
    QTest::addColumn<QString>("posted");
    const QString inchMove = QStringLiteral("Move 3 of 4, line 4: cut to X1.5 Y0.5 Z-0.04 at F8 (program in inches), ");
    const QString mmMove = QStringLiteral("Move 3 of 5, line 5: cut to X20 Y0 Z-1 at F600 (program in mm), ");
    QTest::newRow("millimetres") << int(Figures::System::Millimetres) << inchMove << mmMove
                                 << "Posted part.nc: 6 mm end mill, 3 passes, ";
    QTest::newRow("inches") << int(Figures::System::Inches) << inchMove << mmMove
                            << "Posted part.nc: 6 mm end mill, 3 passes, 1.821 in cut";
  }
  void TheProgramIsSaidInTheWindowsUnits() {
    QFETCH(int, system);
    QFETCH(QString, inchMove);
    QFETCH(QString, mmMove);
    QFETCH(QString, posted);
    const KeskTest::UnitsBack back;
    QTemporaryDir dir;
    CamWorkspace w;
    const QByteArray text = "G20 G90\nG0 X0 Y0 Z0.2\nG1 Z-0.04 F8\nG1 X1.5 Y0.5\nG0 Z0.2\n";
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", text, {{"job.units", "inch"}})));
    w.ScrubTo(2);
    Figures::Now().system = Figures::System(system);
    w.FollowUnits();
    QVERIFY2(w.scrubSaid->text().startsWith(inchMove), qPrintable(w.scrubSaid->text()));
    QVERIFY2(w.StatusSaid().startsWith(posted), qPrintable(w.StatusSaid()));
    QVERIFY(w.gcodeView->toPlainText().contains("G1 X1.5 Y0.5"));
    QDir(dir.path()).mkdir("mm");
    CamWorkspace inMm;
    QVERIFY(inMm.ShowProgram(WritePair(dir.filePath("mm"), "part", ProfileText())));
    inMm.ScrubTo(2);
    QVERIFY2(inMm.scrubSaid->text().startsWith(mmMove), qPrintable(inMm.scrubSaid->text()));

    // A sentence that has taken the status line's place since stays there.
    w.Refused("later");
    Figures::Now() = Figures::Setting();
    w.FollowUnits();
    QVERIFY2(!w.StatusSaid().startsWith("Posted"), qPrintable(w.StatusSaid()));
  }

  // A program of one pass says "1 pass" on the status line, as the Passes row does.
  void OnePassIsSaidInTheSingular() {
    QTemporaryDir dir;
    CamWorkspace w;
    const QJsonObject one{{"depths", QJsonObject{{"startMm", 11}, {"deepestCutMm", -1}, {"passes", 1},
                                                 {"levelsMm", QJsonArray{-1}}}}};
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText(), one)));
    QVERIFY2(w.StatusSaid().startsWith("Posted part.nc: 6 mm end mill, 1 pass, "), qPrintable(w.StatusSaid()));
    QVERIFY2(w.PostedSaid().contains(", 1 pass, "), qPrintable(w.PostedSaid()));
  }

  // The slider moved as a person moves it scrubs; a one-move program has nowhere to go.
  void TheSliderScrubs() {
    QTemporaryDir dir;
    CamWorkspace w;
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText())));
    w.scrubber->setValue(1);
    QCOMPARE(w.scrubSaid->text(), QString("Move 2 of 5, line 4: cut to X0 Y0 Z-1 at F200 (program in mm), 2\u00A0s of 6\u00A0s"));
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "one", "G0 X1\n")));
    QCOMPARE(w.scrubber->maximum(), 0);
    QCOMPARE(w.scrubSaid->text(), QString("Move 1 of 1, line 1: rapid to X1 Y0 Z0 (program in mm), under\u00A01\u00A0s of under\u00A01\u00A0s"));
    QCOMPARE(w.WhatItSays().contains("program one.nc, 1 moves, scrubbed to 1"), true);
  }

  // Each move becomes pieces of its own index, an arc several; scrubbing dims the later
  // moves and puts the tool on the scrubbed move's end.
  void TheToolpathGoesToTheViewport() {
    QTemporaryDir dir;
    ViewportWidget view;
    CamWorkspace w;
    w.viewport = &view;
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText())));
    const int arcPieces = Gcode::PiecesFor(w.program.scan.moves[3], 0.01);
    QVERIFY(arcPieces > 1);
    std::vector<GridVertex> v = view.ToolpathVertices();
    // The first rapid leaves from a place the program never names and is not drawn: the
    // path starts where it goes, X0 Y0 Z5.
    const size_t pathVertices = 2 * size_t(3 + arcPieces);
    QCOMPARE(v.size(), pathVertices + 98);
    QCOMPARE(v[0].z, 5.f);
    // The arc's pieces run from its start to its end.
    QCOMPARE(v[4].x, 20.f);
    QCOMPARE(v[4].y, 0.f);
    QVERIFY(std::abs(v[pathVertices - 3].x - 20.f) < 1e-4f);
    QVERIFY(std::abs(v[pathVertices - 3].y - 10.f) < 1e-4f);
    QCOMPARE(ProgramDimmedVertices(view), 0);

    w.ScrubTo(2);
    QCOMPARE(ProgramDimmedVertices(view), 2 * arcPieces);
    v = view.ToolpathVertices();
    // The tool's stem stands on the end of the cut, eight radii (3 mm) high.
    QCOMPARE(v[v.size() - 2].x, 20.f);
    QCOMPARE(v[v.size() - 2].z, -1.f);
    QCOMPARE(v.back().z, -1.f + 24.f);
    w.ScrubTo(3);
    QCOMPARE(ProgramDimmedVertices(view), 0);

    w.ForgetProgram();
    QVERIFY(view.ToolpathVertices().empty());
  }

  void ExportCopiesTheEnginesBytes_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("wrote");
    QTest::newRow("a new file") << "new" << true;
    QTest::newRow("onto the engine's own file") << "own" << true;
    QTest::newRow("onto the engine's own file by another spelling") << "own dotted" << true;
    QTest::newRow("over an earlier file") << "earlier" << true;
    QTest::newRow("into a folder that is not there") << "no folder" << false;
    QTest::newRow("onto a full disk") << "full" << false;
    QTest::newRow("the engine's file gone") << "gone" << false;
  }
  void ExportCopiesTheEnginesBytes() {
    QFETCH(QString, where);
    QFETCH(bool, wrote);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    CamWorkspace w;
    QString why = "earlier";
    QVERIFY(!w.ExportTo(elsewhere.filePath("out.nc"), why));
    QCOMPARE(why, QString("there is no program to export until an operation has run"));
    QCOMPARE(w.exportSaid->text(), why);

    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText())));
    const QString own = QDir(dir.path()).filePath("part.nc");
    const QByteArray bytes = ProfileText();
    const QByteArray earlier = "G0 X99\n";
    QString path = elsewhere.filePath("out.nc");
    if (where.startsWith("own")) path = where.endsWith("dotted") ? dir.path() + "/./part.nc" : own;
    if (where == "no folder") path = elsewhere.filePath("gone/out.nc");
    if (where == "earlier" || where == "full") QVERIFY(WriteFile(path, earlier));
    if (where == "gone") QVERIFY(QFile::remove(own));
    const ino_t ownInode = ProgramInode(own);

    why = "earlier";
    bool done = false;
    {
      std::unique_ptr<FileSizeCap> cap;
      if (where == "full") cap = std::make_unique<FileSizeCap>(16);
      done = w.ExportTo(path, why);
    }
    QCOMPARE(done, wrote);
    if (wrote) {
      QCOMPARE(why, QString("earlier"));
      QCOMPARE(w.exportSaid->text(), QStringLiteral("Wrote %1, %2 bytes, the engine's file unchanged")
                                         .arg(QFileInfo(path).fileName())
                                         .arg(bytes.size()));
      QCOMPARE(ReadFile(path), bytes);
    } else if (where == "gone") {
      QCOMPARE(why, "this window could not reopen part.nc: " + ProgramNoFile());
    } else {
      QVERIFY2(why.startsWith("this window could not write " + path + ": "), qPrintable(why));
      QVERIFY(why.size() > QString("this window could not write " + path + ": ").size());
    }
    if (!wrote) QCOMPARE(w.exportSaid->text(), why);
    // Onto its own file nothing is written: the engine's file is the one it was.
    if (where.startsWith("own")) QCOMPARE(ProgramInode(own), ownInode);
    if (where == "full") {
      QCOMPARE(ReadFile(path), earlier);
      QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"out.nc"}));
    }
    if (where != "gone") QCOMPARE(ReadFile(own), bytes);
  }

  // Export G-code offers the program's name where the last export went, else in the
  // folder it starts in, and never the posted file itself, whose folder holds the offer
  // beside it.
  void TheExportOffersAPlaceThatIsNotThePostedFile_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("lastFolder");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("offered");
    QTest::newRow("first export, in the program's folder")
        << "/p/Plate/Part1 profile.nc" << "" << "/p/Plate" << "/p/Plate/Part1 profile export.nc";
    QTest::newRow("first export, elsewhere") << "/p/Plate/Part1 profile.nc" << "" << "/home/ann" << "/home/ann/Part1 profile.nc";
    QTest::newRow("after an export") << "/p/Plate/Part1 profile.nc" << "/m/usb" << "/p/Plate" << "/m/usb/Part1 profile.nc";
    QTest::newRow("the last export into the project") << "/p/Plate/Part1 profile.nc" << "/p/Plate" << "/home/ann"
                                                      << "/p/Plate/Part1 profile export.nc";
    QTest::newRow("no program") << "" << "" << "/p/Plate" << "/p/Plate";
  }
  void TheExportOffersAPlaceThatIsNotThePostedFile() {
    QFETCH(QString, program);
    QFETCH(QString, lastFolder);
    QFETCH(QString, first);
    QFETCH(QString, offered);
    QCOMPARE(CamExportOffered(program, lastFolder, first), offered);
  }

  // Export G-code asks for the file, offered away from the engine's, and exports there.
  void TheExportButtonAsksForTheFile() {
    QTemporaryDir dir;
    CamWorkspace w;
    QStringList asked;
    QString answer;
    w.askExportPath = [&asked, &answer](const QString& title, const QString& start, const QString& filter) {
      asked << title << start << filter;
      return answer;
    };
    QVERIFY(!w.exportButton->isEnabled());
    QCOMPARE(w.exportButton->toolTip(), QString("there is no program to export until an operation has run"));
    QCOMPARE(w.exportSaid->text(), QString("Nothing to export before a run"));

    const QByteArray text = ProfileText();
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", text)));
    QVERIFY(w.exportButton->isEnabled());
    QCOMPARE(w.exportButton->toolTip(), QString());
    QCOMPARE(w.exportSaid->text(), QStringLiteral("part.nc is ready to export"));
    QCOMPARE(w.program.sha256.size(), 64);

    w.exportButton->click();  // cancelled: nothing is said
    QCOMPARE(asked, QStringList({"Export G-code", QDir(dir.path()).filePath("part export.nc"),
                                 "G-code (*.nc *.ngc *.gcode);;All Files (*)"}));
    QCOMPARE(w.exportSaid->text(), QStringLiteral("part.nc is ready to export"));
    answer = dir.filePath("copy.ngc");
    w.exportButton->click();
    QCOMPARE(ReadFile(answer), text);
    QCOMPARE(w.exportSaid->text(), QStringLiteral("Wrote copy.ngc, %1 bytes, the engine's file unchanged").arg(text.size()));
    // The next export is offered where this one went, beside the posted program there.
    asked.clear();
    answer.clear();
    w.exportButton->click();
    QCOMPARE(asked.value(1), dir.filePath("part export.nc"));
  }

  // A record that cannot be loaded empties the page and is said as a refusal; a new
  // subject forgets the program.
  void APageWithoutAProgram() {
    QTemporaryDir dir;
    ViewportWidget view;
    CamWorkspace w;
    w.viewport = &view;
    QCOMPARE(w.programFigures->text(), QString("Run an operation to post a program"));
    QVERIFY(!w.scrubber->isEnabled());
    QVERIFY(w.scrubber->isHidden());
    QCOMPARE(w.Scrubbed(), -1);
    QCOMPARE(w.jobPartSize->text(), QString("-"));
    QCOMPARE(w.jobStockSize->text(), QString("-"));

    w.SetPart(QDir(dir.path()).filePath("part.step"), QString());
    QCOMPARE(w.jobPartSize->text(), QString("Not measured: open or build the part to measure it"));
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText())));
    QCOMPARE(w.jobPartSize->text(), QString("100 x 50 x 10 mm"));
    QVERIFY(!w.scrubber->isHidden());
    QVERIFY(!view.ToolpathVertices().empty());
    w.searchBox->setText("G1");
    w.Find();
    QVERIFY(!w.findSaid->text().isEmpty());

    QVERIFY(!w.ShowProgram(dir.filePath("missing.cadcam.json")));
    QCOMPARE(w.StatusSaid(), "this window could not open missing.cadcam.json: " + ProgramNoFile());
    QCOMPARE(w.statusLine->styleSheet(), Style::Barred(QColor(0x8a, 0x8f, 0x98)));
    QVERIFY(!w.program.read);
    QCOMPARE(w.programFigures->text(), QString("Run an operation to post a program"));
    QVERIFY(w.scrubber->isHidden());
    QCOMPARE(w.gcodeView->toPlainText(), QString());
    QVERIFY(!w.exportButton->isEnabled());
    QCOMPARE(w.findSaid->text(), QString());
    QCOMPARE(w.searchBox->text(), QString("G1"));
    QVERIFY(view.ToolpathVertices().empty());
    // The sizes the program gave stay until another part is the subject.
    QCOMPARE(w.jobPartSize->text(), QString("100 x 50 x 10 mm"));

    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText())));
    const QString posted = w.StatusSaid();
    QVERIFY2(posted.startsWith("Posted part.nc: "), qPrintable(posted));
    w.SetPart(QDir(dir.path()).filePath("lid.step"), QString());
    QVERIFY(!w.program.read);
    QVERIFY(view.ToolpathVertices().empty());
    QCOMPARE(w.jobPartSize->text(), QString("Not measured: open or build the part to measure it"));
    // What was posted is said of its own part only, and comes back with it.
    QCOMPARE(w.StatusSaid(), QString());
    w.SetPart(QString(), QStringLiteral("No solid part is open"));
    QCOMPARE(w.StatusSaid(), QString());
    w.SetPart(QDir(dir.path()).filePath("part.step"), QString());
    QCOMPARE(w.StatusSaid(), posted);
  }

  // The stock follows the margin typed after a program was posted: grown from the part
  // once it is measured; while it is not, the program's own stock stands for the margin
  // it was posted with only, and another margin's stock is not known.
  void TheStockFollowsTheMargin_data() {
    QTest::addColumn<bool>("measured");
    QTest::addColumn<QString>("atPosted");
    QTest::addColumn<QString>("atTen");
    const QString unmeasured = QStringLiteral("Not measured: open or build the part to measure it");
    QTest::newRow("not measured") << false << "102 x 52 x 10 mm" << unmeasured;
    QTest::newRow("measured") << true << "82 x 42 x 22 mm" << "100 x 60 x 40 mm";
  }
  void TheStockFollowsTheMargin() {
    QFETCH(bool, measured);
    QFETCH(QString, atPosted);
    QFETCH(QString, atTen);
    QTemporaryDir dir;
    CamWorkspace w;
    w.SetPart(QDir(dir.path()).filePath("part.step"), QString());
    QVERIFY(w.ShowProgram(WritePair(dir.path(), "part", ProfileText())));
    const double posted = w.jobMargin->value();
    QCOMPARE(posted, 1.0);
    const double box[6] = {0, 0, 0, 80, 40, 20};
    if (measured) w.SetPartBox(true, box);
    QCOMPARE(w.jobStockSize->text(), atPosted);
    w.jobMargin->setValue(10);
    QCOMPARE(w.jobStockSize->text(), atTen);
    QCOMPARE(w.jobPartSize->text(), QString(measured ? "80 x 40 x 20 mm" : "100 x 50 x 10 mm"));
    w.jobMargin->setValue(posted);
    QCOMPARE(w.jobStockSize->text(), atPosted);
  }
};

// The program page at the dock's least width, drawn on a display as the window draws it,
// with the window's fonts.
class CamWorkspaceProgramShownTest : public QObject {
  Q_OBJECT

 private slots:
  // At the dock's least width an arc's line, the program's widest kind, is read whole
  // without a sideways scroll: it wraps onto a second line marked as its continuation.
  void AnArcLineWrapsMarkedAtTheLeastWidth_data() {
    QTest::addColumn<QByteArray>("arc");
    QTest::newRow("round a puck") << QByteArray("G2 X-23.0000 Y0.0000 I-23.0000 J0.0000 F200.0000");
    QTest::newRow("a helix down") << QByteArray("G2 X-23.0000 Y0.0000 Z-18.5000 I-23.0000 J-0.0000 F1200.0000");
  }
  void AnArcLineWrapsMarkedAtTheLeastWidth() {
    QFETCH(QByteArray, arc);
    QTemporaryDir dir;
    const QString record =
        WritePair(dir.path(), "p", "G21 G90\nG0 X23 Y0 Z5\nG1 Z-1 F200\n" + arc + "\nG0 Z5\nM30\n");
    QVERIFY(!record.isEmpty());
    CamWorkspace w;
    QVERIFY(w.ShowProgram(record));
    w.ShowPage("program");
    w.resize(w.minimumSizeHint().width(), 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.width(), w.minimumSizeHint().width());
    QCOMPARE(w.gcodeView->horizontalScrollBar()->maximum(), 0);
    const QTextBlock line = w.gcodeView->document()->findBlockByNumber(3);
    QCOMPARE(line.text(), QString::fromLatin1(arc));
    QTRY_VERIFY(line.layout() && line.layout()->lineCount() > 0);
    const int room = w.gcodeView->viewport()->width();
    QStringList gutter;
    for (int i = 0; i < line.layout()->lineCount(); ++i) {
      QVERIFY2(line.layout()->lineAt(i).naturalTextWidth() <= room,
               qPrintable(QString("line %1 is %2 wide in %3").arg(i).arg(line.layout()->lineAt(i).naturalTextWidth()).arg(room)));
      gutter << w.gcodeView->GutterText(line, i);
    }
    // However many lines the font takes, the first is numbered and every other is marked.
    QVERIFY2(gutter.size() >= 2, qPrintable(gutter.join(' ')));
    QStringList marked{"4"};
    while (marked.size() < gutter.size()) marked << QString(SpecText::kContinued);
    QCOMPARE(gutter, marked);
  }

  // At the dock's least width and the height it has beside the part on a laptop's and on
  // a desktop's screen, the figures' view ends under a whole row of their table or of the
  // lines under it, scrolled to the top and to the end: no line of text is cut in half
  // at the view's end ("Clearance" stood with its lower half missing over the scrubber).
  void TheFiguresEndOnAWholeRow_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("1366 x 768") << 560;
    QTest::newRow("1920 x 1080") << 740;
  }
  void TheFiguresEndOnAWholeRow() {
    QFETCH(int, height);
    QTemporaryDir dir;
    const QString record = WritePair(dir.path(), "p", ProfileText());
    CamWorkspace w;
    QVERIFY(w.ShowProgram(record));
    w.ShowPage("program");
    w.resize(w.minimumSizeHint().width(), height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QScrollArea* area = w.programFiguresArea;
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
    const QImage drawn = area->widget()->grab().toImage();
    const QRgb ground = drawn.pixel(drawn.width() - 1, 0);
    for (const bool toEnd : {false, true}) {
      area->verticalScrollBar()->setValue(toEnd ? area->verticalScrollBar()->maximum() : 0);
      QCoreApplication::processEvents();
      const int last = area->verticalScrollBar()->value() + area->viewport()->height() - 1;
      QVERIFY2(last < drawn.height() - 1 || toEnd, qPrintable(QString::number(last)));
      if (last >= drawn.height() - 1) continue;
      // A line of text cut through has ink on both sides of the cut; a row's edge has
      // none on the next row's side, whatever a descender leaves on its own.
      QList<int> inked;
      for (const int y : {last, last + 1}) {
        int ink = 0;
        for (int x = 0; x < drawn.width(); ++x)
          if (std::abs(qGray(drawn.pixel(x, y)) - qGray(ground)) > 40) ++ink;
        inked << ink;
      }
      QVERIFY2(inked[0] == 0 || inked[1] == 0,
               qPrintable(QString("ink on both sides of the view's end at %1: %2 and %3").arg(last).arg(inked[0]).arg(inked[1])));
    }
  }

  // The line beside Export G-code grows from "ready to export" to what was written: the
  // rows of figures and the listing stay where they stood ("Cut length" was pushed out of
  // view).
  void TheExportLineMovesNoRow_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("1366 x 768") << 560;
    QTest::newRow("1920 x 1080") << 740;
  }
  void TheExportLineMovesNoRow() {
    QFETCH(int, height);
    QTemporaryDir dir;
    const QString record = WritePair(dir.path(), "p", ProfileText());
    CamWorkspace w;
    QVERIFY(w.ShowProgram(record));
    w.ShowPage("program");
    w.resize(w.minimumSizeHint().width(), height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const QString ready = w.exportSaid->text();
    const QRect figures = w.programFiguresArea->geometry();
    const QRect listing = w.gcodeView->geometry();
    const auto tall = [&w] {
      return w.exportSaid->fontMetrics()
          .boundingRect(QRect(0, 0, w.exportSaid->width(), 10000), Qt::TextWordWrap, w.exportSaid->text())
          .height();
    };
    const int lines = tall();
    QString why;
    QVERIFY2(w.ExportTo(dir.filePath("plate-profile.nc"), why), qPrintable(why));
    QVERIFY(w.exportSaid->text() != ready);
    // The new sentence takes more lines than the one it replaced.
    QVERIFY2(tall() > lines, qPrintable(QString("%1: %2 px, was %3 px").arg(w.exportSaid->text()).arg(tall()).arg(lines)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(w.programFiguresArea->geometry(), figures);
    QCOMPARE(w.gcodeView->geometry(), listing);
  }

  // At the dock's least width no figure of the program takes more than two lines beside
  // its label ("1 mm margin, zero at / part origin, program in / mm" read as fragments).
  void EachFigureTakesAtMostTwoLines_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<QJsonObject>("changes");
    const QJsonObject inches{{"job", QJsonObject{{"stockMarginMm", 2}, {"origin", "stock-centre"}, {"units", "inch"}}}};
    QTest::newRow("1366 x 768, at the part's origin") << 560 << QJsonObject();
    QTest::newRow("1366 x 768, at the stock's top centre, in inches") << 560 << inches;
    QTest::newRow("1920 x 1080, at the part's origin") << 740 << QJsonObject();
    QTest::newRow("1920 x 1080, at the stock's top centre, in inches") << 740 << inches;
  }
  void EachFigureTakesAtMostTwoLines() {
    QFETCH(int, height);
    QFETCH(QJsonObject, changes);
    QTemporaryDir dir;
    const QString record = WritePair(dir.path(), "p", ProfileText(), changes);
    CamWorkspace w;
    QVERIFY(w.ShowProgram(record));
    w.ShowPage("program");
    w.resize(w.minimumSizeHint().width(), height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.width(), w.minimumSizeHint().width());
    // The figures scroll at these heights, their bar beside them.
    QTRY_VERIFY(w.programFiguresArea->verticalScrollBar()->isVisible());
    QTextDocument table;
    table.setDocumentMargin(0);
    table.setDefaultFont(w.programFigures->font());
    table.setHtml(w.programFigures->text());
    table.setTextWidth(w.programFigures->contentsRect().width());
    const QTextTable* rows = nullptr;
    for (QTextFrame* child : table.rootFrame()->childFrames())
      if ((rows = qobject_cast<QTextTable*>(child))) break;
    QVERIFY(rows);
    QCOMPARE(rows->rows(), 11);
    for (int row = 0; row < rows->rows(); ++row) {
      const QTextTableCell label = rows->cellAt(row, 0);
      const QTextTableCell value = rows->cellAt(row, 1);
      const QTextBlock block = value.firstCursorPosition().block();
      QVERIFY2(block.layout()->lineCount() <= 2,
               qPrintable(QString("%1 takes %2 lines in a table %3 wide")
                              .arg(label.firstCursorPosition().block().text())
                              .arg(block.layout()->lineCount())
                              .arg(w.programFigures->contentsRect().width())));
    }
  }
};

KESK_TEST(CamWorkspaceProgramTest)
KESK_GL_TEST(CamWorkspaceProgramShownTest)
#include "CamWorkspaceProgramTest.moc"

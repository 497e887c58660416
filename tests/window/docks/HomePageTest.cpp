#include "KeskTest.h"

#include "common/Preferences.h"
#include "engine/EngineInternal.h"
#include "common/Samples.h"
#include "window/MainWindow.h"
#include "window/docks/HomeFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/modelling/SketchFamily.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace {

using KeskTest::HandIdOf;

// The recent list as it stands after a refill: the widgets still in its layout.
QList<QWidget*> RecentRows(MainWindow& w) {
  QList<QWidget*> rows;
  QLayout* layout = w.home().startRecent->layout();
  for (int i = 0; i < layout->count(); ++i) rows << layout->itemAt(i)->widget();
  return rows;
}

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("{}");
}

// Ships a listed sample beside program: its main file and README, as the build lays it out.
void ShipSample(const QString& program, const QString& id) {
  const Sample* sample = Samples::Find(id);
  QVERIFY(sample);
  const QString folder = QDir(program).filePath("../Content/Samples/" + id);
  Touch(folder + "/" + sample->mainFile);
  Touch(folder + "/README.md");
}

}  // namespace

class HomePageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Preferences::The()->ClearRecent();
    Preferences::The()->SetRecentCount(4);
    QString reason;
    QVERIFY(Preferences::The()->SetUnitSystem("mm", reason));
  }

  void Subtitles_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("long run grouped") << "Stress study, 135266 nodes" << "Stress study, 135,266 nodes";
    QTest::newRow("four digits stay") << "Assembly, 1016 parts" << "Assembly, 1016 parts";
    QTest::newRow("five digits") << "12345 cells" << "12,345 cells";
    QTest::newRow("seven digits, twice") << "1234567 and 99999" << "1,234,567 and 99,999";
    QTest::newRow("part of a word is no run") << "x123456 nodes" << "X123456 nodes";
    QTest::newRow("lower-case start") << "plate with holes" << "Plate with holes";
    QTest::newRow("empty") << "" << "";
  }

  void Subtitles() {
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QCOMPARE(HomeFamily::HomeSubtitle(given), shown);
  }

  // Broken between words, never inside one, and a word longer than the width stands alone.
  void TileLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("lines");
    QTest::newRow("fits") << "aa bb" << 5 << "aa bb";
    QTest::newRow("broken") << "aa bb cc" << 5 << "aa bb\ncc";
    QTest::newRow("a long word alone") << "aaaaaaa bb" << 5 << "aaaaaaa\nbb";
    QTest::newRow("empty") << "" << 5 << "";
  }
  void TileLines() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, lines);
    QFont font("Monospace");
    font.setStyleHint(QFont::Monospace);
    const QFontMetrics metrics(font);
    QCOMPARE(HomeFamily::HomeTileLines(text, metrics, width * metrics.horizontalAdvance('a')), lines);
  }

  void Tiles() {
    MainWindow w;
    QWidget* home = w.centreStack->widget(0);
    const QStringList ids = {"start.new-part", "start.describe-a-part", "start.sketch-a-part", "start.new-assembly",
                             "start.open-project"};
    const QStringList texts = {"New Part", "Describe a Part", "Sketch", "Assembly", "Open..."};
    for (int i = 0; i < ids.size(); ++i) {
      QToolButton* tile = KeskTest::WithHandId<QToolButton>(home, ids[i]);
      QVERIFY2(tile, qPrintable(ids[i]));
      QCOMPARE(tile->text(), texts[i]);
      QCOMPARE(tile->size(), QSize(120, 84));
      QVERIFY(tile->isEnabled());
      // Every tile wears a picture, none a blank.
      const QImage drawn = tile->icon().pixmap(tile->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
      bool inked = false;
      for (int y = 0; y < drawn.height() && !inked; ++y)
        for (int x = 0; x < drawn.width() && !inked; ++x) inked = qAlpha(drawn.pixel(x, y)) > 0;
      QVERIFY2(inked, qPrintable(ids[i]));
    }
    QCOMPARE(KeskTest::WithHandId<QToolButton>(home, "start.new-part")->toolTip(),
             QStringLiteral("Empty part in Model. Next: Create Sketch"));
    QCOMPARE(w.home().homeTitle->text(), QStringLiteral("Home"));
  }

  // The page scrolls by as much as it runs past the window and no more: not at all when
  // it fits, as on a laptop's screen, also once the AI offer has gone or the samples
  // have wrapped onto more rows.
  void ThePageScrollsOnlyAsFarAsItRunsPast_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("samples");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("fits");
    const QStringList one{"v6"};
    const QStringList four{"v6", "cnc", "tokamak-coil", "con-rod"};
    QTest::newRow("laptop, AI offered") << QSize(1366, 768) << one << false << true;
    QTest::newRow("laptop, AI set up since") << QSize(1366, 768) << one << true << true;
    QTest::newRow("short window") << QSize(1366, 420) << one << true << false;
    QTest::newRow("narrow, samples wrap") << QSize(1000, 1000) << four << true << true;
    QTest::newRow("narrow and short") << QSize(1000, 560) << four << true << false;
  }

  void ThePageScrollsOnlyAsFarAsItRunsPast() {
    QFETCH(QSize, size);
    QFETCH(QStringList, samples);
    QFETCH(bool, answered);
    QFETCH(bool, fits);
    QTemporaryDir shipped;
    const QString program = shipped.filePath("bin");
    QVERIFY(QDir().mkpath(program));
    for (const QString& id : samples) ShipSample(program, id);
    Samples::Internal::SetProgramFolder(program);
    const bool wasDone = Preferences::The()->AiSetupDone();
    Preferences::The()->SetAiSetupDone(false);
    MainWindow w;
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowFirstRunPage(false);
    w.centreStack->setCurrentIndex(0);
    auto* home = qobject_cast<QScrollArea*>(w.centreStack->widget(0));
    QVERIFY(home);
    QTRY_VERIFY(home->widget() && home->widget()->findChild<QWidget*>(QStringLiteral("StartRecent")));
    QWidget* page = home->widget();
    if (answered) {
      // Answered while the page stands: the page is as short as what is left.
      Preferences::The()->SetAiSetupDone(true);
      w.home().NoteHomeChrome();
    }
    // How far the lowest thing on the page, with the page's bottom margin, runs past
    // what the window shows.
    const auto runsPast = [home, page] {
      int lowest = 0;
      for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(page)) lowest = std::max(lowest, child->geometry().bottom() + 1);
      return std::max(0, lowest + page->layout()->contentsMargins().bottom() - home->viewport()->height());
    };
    QTRY_COMPARE(home->verticalScrollBar()->maximum(), runsPast());
    QCOMPARE(home->verticalScrollBar()->maximum() == 0, fits);
    QCOMPARE(home->horizontalScrollBar()->maximum(), 0);
    Samples::Internal::SetProgramFolder(QString());
    Preferences::The()->SetAiSetupDone(wasDone);
  }

  // The Sketch tile makes an untitled project when none is open, then opens a sketch on XY.
  void SketchTileStartsASketchInAProject() {
    MainWindow w;
    QVERIFY(w.projectRoot.isEmpty());
    KeskTest::WithHandId<QToolButton>(w.centreStack->widget(0), "start.sketch-a-part")->click();
    QVERIFY(!w.projectRoot.isEmpty());
    QVERIFY(QFileInfo(w.projectRoot).isDir());
    QVERIFY(w.sketch().SketchOpen());
  }

  // Only the samples that ship beside the program get a tile: none shipped leaves the
  // section out, one shipped is the one tile, ready to open.
  void onlyTheShippedSamplesHaveTiles() {
    QTemporaryDir bare;
    const QString program = bare.filePath("bin");
    QVERIFY(QDir().mkpath(program));
    Samples::Internal::SetProgramFolder(program);
    auto tilesAndHeadings = [] {
      MainWindow w;
      QWidget* home = w.centreStack->widget(0);
      QStringList seen;
      for (QToolButton* tile : home->findChildren<QToolButton*>())
        if (HandIdOf(tile).startsWith(QLatin1String("start.sample-")))
          seen << HandIdOf(tile) + " | " + tile->text() + " | " + (tile->isEnabled() ? "enabled" : "greyed");
      for (QLabel* label : home->findChildren<QLabel*>())
        if (label->text() == QLatin1String("SAMPLES")) seen << "heading";
      return seen;
    };
    QCOMPARE(tilesAndHeadings(), QStringList());
    ShipSample(program, "cnc");
    QCOMPARE(tilesAndHeadings(),
             (QStringList{"start.sample-cnc | CNC Machining Centre\nAssembly, 1016 parts | enabled", "heading"}));
    Samples::Internal::SetProgramFolder(QString());
  }

  // The rod's tile says its pull in the person's units, and says it again when they change.
  void aSampleTileSaysItsFigureInThePersonsUnits() {
    QTemporaryDir bare;
    const QString program = bare.filePath("bin");
    QVERIFY(QDir().mkpath(program));
    Samples::Internal::SetProgramFolder(program);
    ShipSample(program, "con-rod");
    QString reason;
    QVERIFY2(Preferences::The()->SetUnitSystem("in", reason), qPrintable(reason));
    {
      MainWindow w;
      QToolButton* tile = KeskTest::WithHandId<QToolButton>(w.centreStack->widget(0), "start.sample-con-rod");
      QVERIFY(tile);
      // The tile does not wrap, so its lines are broken to fit its width, and it is as
      // tall as its picture and lines together need.
      const auto said = [tile] {
        QStringList lines = tile->text().split('\n');
        for (const QString& line : lines)
          if (tile->fontMetrics().horizontalAdvance(line) > 240) return QString("too wide: ") + line;
        if (tile->height() < tile->sizeHint().height())
          return QString("too short: %1 for %2").arg(tile->height()).arg(tile->sizeHint().height());
        const QString title = lines.takeFirst();
        return title + " | " + lines.join(' ');
      };
      QCOMPARE(said(), QString("V6 Connecting Rod | Stress study, 449.6 lbf pull on the small end"));
      QCOMPARE(tile->toolTip(), QString("Stress study, 449.6 lbf pull on the small end"));
      QVERIFY(Preferences::The()->SetUnitSystem("mm", reason));
      QCOMPARE(said(), QString("V6 Connecting Rod | Stress study, 2 kN pull on the small end"));
      QCOMPARE(tile->toolTip(), QString("Stress study, 2 kN pull on the small end"));
    }
    Samples::Internal::SetProgramFolder(QString());
  }

  // In a page narrower than a row of sample tiles the tiles wrap onto more rows: none
  // runs past the page's edge and the page never scrolls sideways.
  void SampleTilesWrapWithinThePage() {
    QTemporaryDir shipped;
    const QString program = shipped.filePath("bin");
    QVERIFY(QDir().mkpath(program));
    for (const char* id : {"v6", "cnc", "tokamak-coil", "con-rod"}) ShipSample(program, id);
    Samples::Internal::SetProgramFolder(program);
    MainWindow w;
    w.resize(1000, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.pages().ShowFirstRunPage(false);
    w.centreStack->setCurrentIndex(0);
    auto* home = qobject_cast<QScrollArea*>(w.centreStack->widget(0));
    QVERIFY(home);
    QList<QToolButton*> tiles;
    for (QToolButton* tile : home->findChildren<QToolButton*>())
      if (HandIdOf(tile).startsWith(QLatin1String("start.sample-"))) tiles << tile;
    QVERIFY(tiles.size() >= 4);
    QTRY_VERIFY(home->viewport()->width() < 4 * 256);
    QTRY_COMPARE(home->horizontalScrollBar()->maximum(), 0);
    QSet<int> rows;
    for (QToolButton* tile : tiles) {
      const QRect placed(tile->mapTo(home->viewport(), QPoint(0, 0)), tile->size());
      QVERIFY2(placed.right() < home->viewport()->width(), qPrintable(HandIdOf(tile)));
      rows << placed.top();
    }
    QVERIFY(rows.size() >= 2);
    Samples::Internal::SetProgramFolder(QString());
  }

  void RecentList() {
    QTemporaryDir projects(QDir::home().filePath(QStringLiteral("Parts-XXXXXX")));
    Preferences* preferences = Preferences::The();
    preferences->SetRecentCount(10);
    // Noted oldest first: the list shows the newest first.
    QStringList paths;
    for (int i = 10; i >= 3; --i) paths << projects.filePath(QStringLiteral("p%1.keskproj.json").arg(i));
    paths << projects.filePath(QStringLiteral("Bracket.KESKPROJ.json"));
    paths << projects.filePath(QStringLiteral("bracket.keskproj.json"));
    for (const QString& path : paths) {
      if (!path.contains(QStringLiteral("p6."))) Touch(path);
      preferences->NoteRecent(path);
    }
    MainWindow w;
    QList<QWidget*> rows = RecentRows(w);
    QCOMPARE(rows.size(), 6);
    for (int i = 0; i < 6; ++i) QCOMPARE(HandIdOf(rows[i]), QStringLiteral("start.recent.%1").arg(i + 1));
    auto* bracket = qobject_cast<QPushButton*>(rows[0]);
    QCOMPARE(bracket->text(), QStringLiteral("bracket"));
    const QString folder = QLatin1Char('~') + projects.path().mid(QDir::homePath().size());
    QCOMPARE(bracket->toolTip(), QStringLiteral("%1\n%2").arg(folder, paths.last()));
    QVERIFY(bracket->isEnabled());
    QCOMPARE(qobject_cast<QPushButton*>(rows[1])->text(), QStringLiteral("Bracket.KESKPROJ"));
    auto* gone = qobject_cast<QPushButton*>(rows[5]);
    QCOMPARE(gone->text(), QStringLiteral("p6     not on disk"));
    QVERIFY(!gone->isEnabled());
    QCOMPARE(gone->property("handWhy").toString(), QStringLiteral("%1 is not on disk now").arg(folder));

    // A refill replaces the rows; the old ones go at the next turn of the event loop.
    QPointer<QWidget> old = rows[0];
    w.home().FillStartRecent();
    QVERIFY(old);
    QCOMPARE(RecentRows(w).size(), 6);
    QTRY_VERIFY(!old);
  }

  void RecentOutsideHome() {
    QTemporaryDir elsewhere(QStringLiteral("/tmp/kesk-recent-XXXXXX"));
    const QString path = elsewhere.filePath(QStringLiteral("a.keskproj.json"));
    Touch(path);
    Preferences::The()->NoteRecent(path);
    MainWindow w;
    QCOMPARE(RecentRows(w).first()->toolTip(), QStringLiteral("%1\n%2").arg(elsewhere.path(), path));
  }

  void EmptyRecentList_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("said");
    QTest::newRow("off") << 0 << "Recent list is off.";
    QTest::newRow("none yet") << 4 << "No recent projects.";
  }

  void EmptyRecentList() {
    QFETCH(int, count);
    QFETCH(QString, said);
    Preferences::The()->SetRecentCount(count);
    MainWindow w;
    const QList<QWidget*> rows = RecentRows(w);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(qobject_cast<QLabel*>(rows.first())->text(), said);
  }
};

KESK_GL_TEST(HomePageTest)
#include "HomePageTest.moc"

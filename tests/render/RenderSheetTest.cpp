/*
 * Drives the render page with a folder and a JSON record and reads back what it put up: the list
 * of texts in said, the pictureShown flag, the reason FocusControl gives for a row, and the
 * geometry and pixels of the picture widget. Cases that need a record start from
 * RenderTestKit::GoodRecord, change the fields under test, turn the result into a RenderShown and
 * pass it to Show. Pictures are real PNG files in temporary folders, so loading goes through the
 * disk. The layout cases put the window on screen before Show and then poll, because sizes settle
 * in the event loop and not inside the call.
 */
#include "KeskTest.h"
#include "RenderTestKit.h"

#include "render/FittedPicture.h"
#include "render/RenderSheet.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Makes what Show takes out of a record. The subject is just a path, and no case writes that file.
// A record that cannot be read is a warning here, not a failure, so the case runs on and fails at
// its own comparisons, with the reason in the log.
RenderShown RenderSheetReadShown(const QString& folder, const QJsonObject& record) {
  RenderShown shown;
  shown.subject = QDir(folder).filePath("bracket.step");
  shown.folder = folder;
  QString why;
  if (!ReadRenderRecord(record, shown.facts, why)) qWarning("%s", qPrintable(why));
  return shown;
}

// Writes a plain gray PNG of the given size. QVERIFY leaves this helper alone, so after a failed
// save the calling test is marked as failed but still runs on.
void RenderSheetPng(const QString& path, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::gray);
  QVERIFY(image.save(path, "PNG"));
}

// Asks for the row by its object name and hands back the text FocusControl fills in. The bool
// result is dropped: for a row that is missing, the text is the refusal naming that row, so the
// caller's comparison fails with a readable message.
QString RenderSheetRowReason(RenderSheet& sheet, const QString& row) {
  // Rows added to a page on screen are shown by the event loop.
  QCoreApplication::processEvents();
  QString said;
  sheet.FocusControl(row, said);
  return said;
}

}  // namespace

// QtTest runs the private slots as tests. A slot with a partner ending in _data runs once for each
// row added there and picks up the row's values with QFETCH, whose names must match the column
// names.
class RenderSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Walks one page through nothing chosen, chosen without a record, failed, and failed with a
  // verdict. The same sheet and the same RenderShown are used throughout, so the full list
  // comparisons also show that Show replaces the earlier texts and does not add to them.
  void TheFourStatesOfThePage() {
    RenderSheet sheet(nullptr);
    // No Show has been called yet: the constructor alone has to leave the page in its empty state.
    QCOMPARE(sheet.said, (QStringList{"Render", "Subject  none", "Record  None"}));

    RenderShown chosen;
    chosen.subject = "/p/bracket.step";
    chosen.folder = "/p";
    sheet.Show(chosen);
    QCOMPARE(sheet.said, (QStringList{"Render", "Subject  bracket.step", "Record  None"}));

    // A reason with no verdict gets the heading Not rendered, and the two lines take the place of
    // the Record line.
    chosen.reason = "the engine said no";
    sheet.Show(chosen);
    QCOMPARE(sheet.said, (QStringList{"Render", "Subject  bracket.step", "Not rendered", "the engine said no"}));
    // A verdict takes over the heading's place at index 2.
    chosen.verdict = "Stopped";
    sheet.Show(chosen);
    QCOMPARE(sheet.said[2], QString("Stopped"));
  }

  // Compares the whole list, so a row that is added, lost or moved fails as well as one with a
  // wrong value. Section headings stand alone in the list, while a row is its label, two spaces
  // and its value.
  void AReadRecordDrawsEveryRow() {
    QTemporaryDir dir;
    RenderSheetPng(dir.filePath("bracket.render.png"), 64, 32);
    RenderSheet sheet(nullptr);
    sheet.resize(1000, 800);
    sheet.show();
    sheet.Show(RenderSheetReadShown(dir.path(), RenderTestKit::GoodRecord()));
    QCOMPARE(sheet.said,
             (QStringList{"Render", "Subject  bracket.step", "picture drawn: 64 x 32 px", "Image",
                          "File  bracket.render.png", "Size  64 x 32 px", "File size  2.05 KB", "Runs On",
                          "Ran on  this machine", "Device  CPU", "Used  AMD Ryzen", "Threads  8",
                          "Time", "Render  1.25 s", "Wall  3.5 s", "Method", "Engine  Blender 4.2.1",
                          "STEP meshed by  FreeCAD 1.0", "Recorded  2026-12-18T09:00:00Z", "Definition checksum  aa11",
                          "Network  off", "Scene", "Camera  placed at 100, -100, 80 mm", "Lighting  studio",
                          "Background  #ffffff", "Samples  64, seed 0, denoise off", "Triangles  1200",
                          "bracket  metal, #aabbcc, 1200 triangles", "Asked for", "64 samples", "Same image",
                          "same spec, Blender and CPU", "Not Shown  none"}));
    QVERIFY(sheet.pictureShown);
    // Details too long for the row itself, such as the point looked at, the lens and a part's
    // checksum, are found in the row's reason and not in said.
    QCOMPARE(RenderSheetRowReason(sheet, "RenderSheetCamera"), QString("Looking at 0, 0, 0 mm through a 35 mm lens"));
    QCOMPARE(RenderSheetRowReason(sheet, "RenderSheetPart0"),
             QString("bracket.step (bracket.stl) at 1, 2, 3 mm, sha256 cc33"));
    QCOMPARE(RenderSheetRowReason(sheet, "RenderSheetRanOn"), QString("This machine: no render.host sent it anywhere"));
  }

  // The image's size and the device read as a person reads them; what was asked is
  // named only where Cycles ran on something else.
  void SizeAndDeviceInPlainWords_data() {
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("cycles");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("device");
    // Sizes are written with three significant digits, and below 1000 they stay in whole bytes.
    // Asked cpu and used CPU differ just in case, which counts as the same device, so nothing is
    // added to the row.
    QTest::newRow("small, as asked") << 500 << "cpu" << "CPU" << "500 B" << "CPU";
    // 75408 / 1000 is 75.408, written as 75.4. The device used differs from the one asked for, so
    // the row names both.
    QTest::newRow("kilobytes, other device") << 75408 << "gpu" << "CPU" << "75.4 KB" << "CPU, where GPU was asked for";
    // Kilobytes of 1000 bytes: 116,938 bytes is 117 KB (it would be 114.2 KiB).
    QTest::newRow("over a hundred kilobytes") << 116938 << "cpu" << "CPU" << "117 KB" << "CPU";
    // These are 3,145,728 bytes, so 3.15 MB in units of a million, where units of 1024 would give
    // a round 3. Asking for auto names no device to compare with, hence the wording about
    // Blender's choice.
    QTest::newRow("megabytes, Blender chose") << 3 * 1024 * 1024 << "auto" << "OPTIX" << "3.15 MB"
                                              << "OPTIX, as Blender chose";
  }

  void SizeAndDeviceInPlainWords() {
    QFETCH(int, bytes);
    QFETCH(QString, asked);
    QFETCH(QString, cycles);
    QFETCH(QString, size);
    QFETCH(QString, device);
    // The folder stays empty, so the file size row has to come from the record's bytes and has to
    // be drawn even though no picture loads.
    QTemporaryDir dir;
    QJsonObject record = RenderTestKit::GoodRecord();
    // toObject gives a copy. The changed object must be inserted into the record again, or the
    // record keeps its old values; the device below is handled the same way.
    QJsonObject image = record.value("image").toObject();
    image.insert("bytes", bytes);
    record.insert("image", image);
    QJsonObject used = record.value("device").toObject();
    used.insert("asked", asked);
    used.insert("cycles", cycles);
    record.insert("device", used);
    RenderSheet sheet(nullptr);
    sheet.Show(RenderSheetReadShown(dir.path(), record));
    // contains on a QStringList matches whole entries, so a row reading CPU, where GPU was asked
    // for does not pass for a plain CPU row.
    QVERIFY2(sheet.said.contains("File size  " + size), qPrintable(sheet.said.join('|')));
    QVERIFY2(sheet.said.contains("Device  " + device), qPrintable(sheet.said.join('|')));
  }

  // However the page is sized, the picture is drawn whole inside the page's visible
  // area, its proportions kept, and never blown up past its own size.
  void APictureIsShownWholeInThePage_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("page");
    QTest::newRow("wide picture, narrow page") << QSize(1920, 1080) << QSize(700, 900);
    // Here the height is the limit: in a page 500 px high the picture can be at most 500 * 1000 /
    // 1400, about 357 px wide, although the page has room for its full 1000.
    QTest::newRow("tall picture, short page") << QSize(1000, 1400) << QSize(1200, 500);
    QTest::newRow("laptop page") << QSize(1280, 720) << QSize(900, 560);
    QTest::newRow("small picture") << QSize(64, 48) << QSize(900, 700);
  }
  void APictureIsShownWholeInThePage() {
    QFETCH(QSize, picture);
    QFETCH(QSize, page);
    QTemporaryDir dir;
    RenderSheetPng(dir.filePath("bracket.render.png"), picture.width(), picture.height());
    RenderSheet sheet(nullptr);
    sheet.resize(page);
    sheet.show();
    // The record is shown after the window is exposed, so the picture is fitted to a page that has
    // its real size.
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    sheet.Show(RenderSheetReadShown(dir.path(), RenderTestKit::GoodRecord()));
    // The record is the same in every row while the file's size changes, so this line must come
    // from the loaded picture and not from the record.
    QCOMPARE(sheet.said[2], QString("picture drawn: %1 x %2 px").arg(picture.width()).arg(picture.height()));
    auto* drawn = sheet.findChild<FittedPicture*>("RenderSheetPicture");
    QVERIFY(drawn);
    auto* scroll = sheet.findChild<QScrollArea*>();
    QVERIFY(scroll);
    // The widget is as tall as what it draws once the page is laid out, so nothing of it
    // is cut and no gap follows it.
    QTRY_VERIFY(drawn->isVisible() && drawn->height() > 0 &&
                drawn->height() == drawn->DrawnSize(drawn->width()).height());
    // Scrolls to the picture and gives the drawn rectangle in the viewport's coordinates. The size
    // comes from DrawnSize because the widget can be wider than the picture in it. It scrolls anew
    // on every call, since a late layout pass may move the widget between two tries.
    const auto onPageNow = [&] {
      scroll->ensureWidgetVisible(drawn, 0, 0);
      return QRect(drawn->mapTo(scroll->viewport(), QPoint(0, 0)), drawn->DrawnSize(drawn->width()));
    };
    // Scrolled to, the whole picture is in the visible page.
    QTRY_VERIFY(scroll->viewport()->rect().contains(onPageNow()));
    // Measured once more after the wait, so the checks below share one settled rectangle.
    const QRect onPage = onPageNow();
    // Proportions are compared by cross products to stay in whole numbers. A 1920 x 1080 picture
    // drawn at 641 x 360 is off by 641 * 1080 - 360 * 1920 = 1080, within the 1920 allowed; drawn
    // at 640 x 358 it is off by 3840 and fails.
    const QSize size = onPage.size();
    QVERIFY2(size.width() <= picture.width() && size.height() <= picture.height(), "the picture is blown up");
    // Its proportions kept, to a pixel of rounding.
    QVERIFY(qAbs(size.width() * picture.height() - size.height() * picture.width()) <=
            std::max(picture.width(), picture.height()));
    QVERIFY2(scroll->viewport()->rect().contains(onPage),
             qPrintable(QStringLiteral("picture at %1,%2 %3 x %4 in a visible page of %5 x %6")
                            .arg(onPage.x())
                            .arg(onPage.y())
                            .arg(onPage.width())
                            .arg(onPage.height())
                            .arg(scroll->viewport()->width())
                            .arg(scroll->viewport()->height())));
  }

  // As the page opens, at its top, the picture under the heading and the subject is seen
  // whole: its foot is not below the page's lower edge, where it read as a picture
  // shorter than its proportions.
  void APictureIsSeenWholeAsThePageOpens_data() {
    QTest::addColumn<QSize>("page");
    QTest::newRow("a desktop's page") << QSize(1340, 650);
    // At the full width of 1000 px the picture would be about 562 px tall, more than the page's
    // 470, so the height has to limit it.
    QTest::newRow("a laptop's page") << QSize(1000, 470);
    QTest::newRow("a narrow page") << QSize(700, 650);
  }
  // Unlike the case before, nothing here scrolls to the picture: it must fit below the heading and
  // the subject while the page stands at its top.
  void APictureIsSeenWholeAsThePageOpens() {
    QFETCH(QSize, page);
    QTemporaryDir dir;
    RenderSheetPng(dir.filePath("bracket.render.png"), 1280, 720);
    RenderSheet sheet(nullptr);
    sheet.resize(page);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    sheet.Show(RenderSheetReadShown(dir.path(), RenderTestKit::GoodRecord()));
    auto* drawn = sheet.findChild<FittedPicture*>("RenderSheetPicture");
    auto* scroll = sheet.findChild<QScrollArea*>();
    QVERIFY(drawn && scroll);
    // Kept outside the lambda so that the failure message can state the geometry a try measured.
    QString seen;
    // True once the widget is visible, exactly as tall as its picture, and wholly inside the
    // viewport. The proportion check lets one row (1280) or one column (720) of rounding pass, but
    // not two of either.
    const auto whole = [&] {
      const QRect onPage(drawn->mapTo(scroll->viewport(), QPoint(0, 0)), drawn->DrawnSize(drawn->width()));
      seen = QStringLiteral("picture at %1,%2 %3 x %4 in a visible page of %5 x %6")
                 .arg(onPage.x()).arg(onPage.y()).arg(onPage.width()).arg(onPage.height())
                 .arg(scroll->viewport()->width()).arg(scroll->viewport()->height());
      return drawn->isVisible() && !onPage.isEmpty() && drawn->height() == onPage.height() &&
             scroll->viewport()->rect().contains(onPage) &&
             qAbs(onPage.width() * 720 - onPage.height() * 1280) <= 1280;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(whole(), qPrintable(seen), 10000);
    // The page must still be at its top. Had it scrolled to bring the picture into view, the check
    // above would pass for the wrong reason.
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
  }

  // What is painted is the whole picture with its proportions, however the page was
  // sized before: its last rows show (it is not cut) and it is not stretched.
  void APictureIsPaintedWholeAfterThePageChanges_data() {
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::addColumn<bool>("away");  // another page in front while the size changes
    QTest::newRow("the page grows taller") << QSize(1300, 560) << QSize(1300, 760) << false;
    QTest::newRow("the page grows shorter") << QSize(1300, 760) << QSize(1300, 560) << false;
    QTest::newRow("a dock narrows the page") << QSize(1300, 700) << QSize(800, 700) << false;
    QTest::newRow("a dock leaves the page") << QSize(900, 640) << QSize(1400, 640) << false;
    // In the last two rows the sheet is hidden while the window changes, so it has to catch up
    // with the new size when it comes to the front again.
    QTest::newRow("taller while another page is in front") << QSize(1300, 560) << QSize(1300, 760) << true;
    QTest::newRow("wider while another page is in front") << QSize(900, 640) << QSize(1400, 640) << true;
  }
  void APictureIsPaintedWholeAfterThePageChanges() {
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QFETCH(bool, away);
    QTemporaryDir dir;
    // Red with a blue foot: a cut picture loses its foot, a stretched one its proportions.
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The foot is the last 20 of 720 rows, which leaves about 10 when the picture is drawn at half
    // size, enough to be found after scaling.
    for (int y = 700; y < 720; ++y)
      for (int x = 0; x < 1280; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    QVERIFY(image.save(dir.filePath("bracket.render.png"), "PNG"));
    QStackedWidget pages;
    // Both pages have the stacked widget as their parent, which deletes them when the test ends.
    auto* other = new QWidget(&pages);
    auto* sheet = new RenderSheet(&pages);
    pages.addWidget(other);
    pages.addWidget(sheet);
    pages.setCurrentWidget(sheet);
    pages.resize(before);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    sheet->Show(RenderSheetReadShown(dir.path(), RenderTestKit::GoodRecord()));
    auto* drawn = sheet->findChild<FittedPicture*>("RenderSheetPicture");
    QVERIFY(drawn);
    // The picture must be laid out at the old size first, otherwise the resize would not act on a
    // picture that was already fitted.
    QTRY_VERIFY(drawn->isVisible() && drawn->height() > 0);
    if (away) pages.setCurrentWidget(other);
    pages.resize(after);
    if (away) {
      // Waits for the new size before the sheet returns. Without this the sheet could come back
      // first and be resized in view, which is what the other rows cover.
      QTRY_COMPARE(pages.size(), after);
      pages.setCurrentWidget(sheet);
    }
    QTRY_VERIFY(drawn->isVisible());
    QString seen;
    // Grabs the widget, including what is scrolled out of view, and takes the box around the red
    // and blue pixels as the painted picture; the page's background counts for nothing.
    const auto whole = [&] {
      const QImage painted = drawn->grab().toImage();
      QRect box;
      bool foot = false;
      for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
          const QColor c = painted.pixelColor(x, y);
          // The limits are loose because scaling blends neighbouring colours. A mixed row where
          // red meets blue matches neither test, but it lies inside the box and does no harm.
          const bool red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
          const bool blue = c.blue() > 200 && c.red() < 60 && c.green() < 60;
          // The box starts out null, and uniting a null rectangle with a pixel gives just that
          // pixel.
          if (red || blue) box |= QRect(x, y, 1, 1);
          foot = foot || blue;
        }
      seen = QStringLiteral("%1 x %2 painted in %3 x %4, foot %5")
                 .arg(box.width()).arg(box.height()).arg(painted.width()).arg(painted.height()).arg(foot);
      // Two rows of rounding are allowed, 2560. Painted at 1000 x 562 the difference is 640 and
      // passes; cut to 1000 x 540 it is 28800 and fails. This also catches a cut that leaves part
      // of the blue foot.
      return foot && !box.isEmpty() && qAbs(box.width() * 720 - box.height() * 1280) <= 2 * 1280;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(whole(), qPrintable(seen), 10000);
  }

  void APictureThatDoesNotLoadIsSaidSoAndTheRestIsDrawn() {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    RenderSheetPng(elsewhere.filePath("outside.png"), 16, 16);
    // The first file does not exist. The second does, and is a valid PNG, but it is reached by
    // climbing out of the record's folder; both temporary folders share a parent, so the path does
    // lead there. The page must treat the two alike.
    const QList<QString> named{"missing.png", "../" + QDir(elsewhere.path()).dirName() + "/outside.png"};
    for (const QString& path : named) {
      QJsonObject record = RenderTestKit::GoodRecord();
      QJsonObject image = record.value("image").toObject();
      image.insert("path", path);
      record.insert("image", image);
      RenderSheet sheet(nullptr);
      sheet.resize(1000, 800);
      sheet.show();
      sheet.Show(RenderSheetReadShown(dir.path(), record));
      QCOMPARE(sheet.said[2], QString("Picture  not readable"));
      // The last row is still there, so a picture that fails to load does not end the drawing
      // early.
      QCOMPARE(sheet.said.last(), QString("Not Shown  none"));
      QCOMPARE(RenderSheetRowReason(sheet, "RenderSheetPictureMissing"),
               QString("The record names %1 and this window could not load it as a picture").arg(path));
      QVERIFY(!sheet.pictureShown);
    }
  }

  // An absolute path is not joined to the folder. The folder is empty and the file measures 20 x
  // 10, so the expected text can come from no other place.
  void AnAbsolutePicturePathIsUsedAsItIs() {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString absolute = elsewhere.filePath("far.png");
    RenderSheetPng(absolute, 20, 10);
    QJsonObject record = RenderTestKit::GoodRecord();
    QJsonObject image = record.value("image").toObject();
    image.insert("path", absolute);
    record.insert("image", image);
    RenderSheet sheet(nullptr);
    sheet.Show(RenderSheetReadShown(dir.path(), record));
    QCOMPARE(sheet.said[2], QString("picture drawn: 20 x 10 px"));
  }

  // Puts several independent changes into one record: a remote run, no thread count, a named view,
  // a mismatch and an unknown key. No picture is prepared, and nothing is checked about it.
  void ServerRunsGpuRendersAndNamedViews() {
    QJsonObject record = RenderTestKit::GoodRecord();
    record.insert("ranOn", QJsonObject{{"where", "ssh"}, {"said", "ssh://box"}, {"from", "config.yaml"}});
    QJsonObject device = record.value("device").toObject();
    // A missing count still gets its row, with a dash as the value and the explanation in the
    // reason.
    device.remove("threads");
    record.insert("device", device);
    QJsonObject camera = record.value("camera").toObject();
    camera.insert("view", "iso");
    record.insert("camera", camera);
    record.insert("mismatches", QJsonArray{"denoised"});
    // A key the page has no row for is listed under Not Shown and not dropped in silence.
    record.insert("extra", 1);
    RenderSheet sheet(nullptr);
    sheet.resize(1000, 800);
    sheet.show();
    sheet.Show(RenderSheetReadShown(QDir::tempPath(), record));
    QVERIFY(sheet.said.contains("Threads  -"));
    QVERIFY(sheet.said.contains("Camera  iso view at 100, -100, 80 mm"));
    QVERIFY(sheet.said.contains("Mismatches"));
    QCOMPARE(sheet.said.last(), QString("Not Shown  extra"));
    QCOMPARE(RenderSheetRowReason(sheet, "RenderSheetThreads"), QString("A GPU render states no thread count"));
    QCOMPARE(RenderSheetRowReason(sheet, "RenderSheetRanOn"), QString("Sent over ssh by render.host, from config.yaml"));
    QCOMPARE(RenderSheetRowReason(sheet, "RenderSheetWall"),
             QString("With the copy out, Blender's start, the scene and the copy back"));
  }

  // A page without a record has no camera row. FocusControl then returns false and says which name
  // it did not find.
  void FocusReachesOnlyRowsThatAreThere() {
    RenderSheet sheet(nullptr);
    sheet.show();
    QString said;
    QVERIFY(!sheet.FocusControl("RenderSheetCamera", said));
    QCOMPARE(said, QString("there is no row called RenderSheetCamera on the render page"));
  }
};

KESK_TEST(RenderSheetTest)
#include "RenderSheetTest.moc"

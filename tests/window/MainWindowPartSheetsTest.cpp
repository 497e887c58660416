/*
 * Checks that three pages of the main window are wired to their sheets, and that each sheet can
 * show a record read from a fixture file. A table pairs every sheet with its page, its switch and
 * its handId, and one loop runs the same checks on all of them. The records are loaded afterwards,
 * straight into the sheets.
 */
#include "KeskTest.h"

#include "../records/RecordTestKit.h"
#include "records/CadCamRecord.h"
#include "records/CadDraftRecord.h"
#include "records/SheetMetalRecord.h"
#include "sheets/CadCamSheet.h"
#include "sheets/CadDraftSheet.h"
#include "sheets/SheetMetalPage.h"
#include "window/MainWindow.h"

#include <QLayout>
#include <QStackedWidget>
#include <QtTest>

class MainWindowPartSheetsTest : public QObject {
  Q_OBJECT

 private slots:
  // The milling, draft layout and sheet metal places of the page table hold the real
  // sheets, each shown by its own switch and filled from a record.
  void PagesHoldTheirSheets() {
    MainWindow w;
    struct Place {
      QWidget* sheet;
      const MainWindow::CentrePage& page;
      std::function<void(bool)> show;
      std::function<bool()> showing;
      QString handId;
    };
    // The entries refer to pages inside w and their lambdas capture it, so the table must not
    // outlive the window.
    const Place places[] = {
        {w.cadCamSheet, w.cadCamPage, [&w](bool on) { w.ShowCadCamSheet(on); },
         [&w] { return w.CadCamSheetShowing(); }, "cad-cam-sheet"},
        {w.cadDraftSheet, w.cadDraftPage, [&w](bool on) { w.ShowCadDraftSheet(on); },
         [&w] { return w.CadDraftSheetShowing(); }, "cad-draft-sheet"},
        {w.sheetMetalSheet, w.sheetMetalPage, [&w](bool on) { w.ShowSheetMetalPage(on); },
         [&w] { return w.SheetMetalPageShowing(); }, "sheet-metal-sheet"},
    };
    for (const Place& place : places) {
      QVERIFY(place.sheet);
      // The stack holds a page widget, and the sheet is the first item in that page's layout.
      // Comparing pointers proves it is the very sheet the window keeps.
      QCOMPARE(w.centreStack->widget(place.page.index)->layout()->itemAt(0)->widget(), place.sheet);
      QCOMPARE(place.sheet->property("handId").toString(), place.handId);
      // The page before is not switched off first, so each switch must also work straight from
      // another page.
      place.show(true);
      QVERIFY(place.showing());
      QCOMPARE(w.centreStack->currentIndex(), place.page.index);
    }

    CadCamRecord cam;
    QString why;
    QVERIFY(ReadCadCamRecord(RecordTestKit::Fixture("plate.cadcam.json"), cam, why));
    // The loop left the sheet metal page in front, so this sheet is filled while it is not the
    // current one.
    w.cadCamSheet->Show(cam);
    // Only the first heading and its first row are compared, so later rows can change without
    // breaking this.
    QVERIFY(w.cadCamSheet->WhatItSays().startsWith("Job\nname  plate-profile\n"));
    CadDraftRecord draft;
    QVERIFY(ReadCadDraftRecord(RecordTestKit::Fixture("plate.caddraft.json"), draft, why));
    w.cadDraftSheet->Show(draft);
    QVERIFY(w.cadDraftSheet->WhatItSays().startsWith("Layout\nname  plate\n"));
    SheetMetalRecord metal;
    QVERIFY(ReadSheetMetalRecord(RecordTestKit::Fixture("bracket.cadsheetmetal.json"), metal, why));
    w.sheetMetalSheet->Show(metal, QString());
    QVERIFY(w.sheetMetalSheet->WhatItSays().startsWith("The strip\nname  angle\n"));
  }
};

KESK_TEST(MainWindowPartSheetsTest)
#include "MainWindowPartSheetsTest.moc"

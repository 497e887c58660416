/*
 * Builds one MainWindow and checks that three places in its stack of centre pages hold their
 * sheets and can be brought to the front. A table pairs each sheet with its page, its switch, its
 * test for showing and its hand id, and one loop runs the same checks on every row. Afterwards a
 * record read from a fixture goes into each sheet, and the start of the text it reports is
 * compared.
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
#include "window/docks/PagesFamily.h"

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
    // The page is a reference into the window's page table and the functions capture the window,
    // so a Place must not outlive w.
    struct Place {
      QWidget* sheet;
      const CentrePage& page;
      std::function<void(bool)> show;
      std::function<bool()> showing;
      QString handId;
    };
    const Place places[] = {
        {w.pages().cadCamSheet, w.pages().cadCamPage, [&w](bool on) { w.pages().ShowCadCamSheet(on); },
         [&w] { return w.pages().CadCamSheetShowing(); }, "cad-cam-sheet"},
        {w.pages().cadDraftSheet, w.pages().cadDraftPage, [&w](bool on) { w.pages().ShowCadDraftSheet(on); },
         [&w] { return w.pages().CadDraftSheetShowing(); }, "cad-draft-sheet"},
        {w.pages().sheetMetalSheet, w.pages().sheetMetalPage, [&w](bool on) { w.pages().ShowSheetMetalPage(on); },
         [&w] { return w.pages().SheetMetalPageShowing(); }, "sheet-metal-sheet"},
    };
    for (const Place& place : places) {
      QVERIFY(place.sheet);
      QCOMPARE(w.centreStack->widget(place.page.index)->layout()->itemAt(0)->widget(), place.sheet);
      QCOMPARE(place.sheet->property("handId").toString(), place.handId);
      // Nothing hides a sheet between rounds, so from the second row on the switch has to replace
      // the sheet left in front by the row before.
      place.show(true);
      QVERIFY(place.showing());
      QCOMPARE(w.centreStack->currentIndex(), place.page.index);
    }

    CadCamRecord cam;
    QString why;
    QVERIFY(ReadCadCamRecord(RecordTestKit::Fixture("plate.cadcam.json"), cam, why));
    w.pages().cadCamSheet->Show(cam);
    QVERIFY(w.pages().cadCamSheet->WhatItSays().startsWith("Job\nJob name  plate-profile\n"));
    CadDraftRecord draft;
    QVERIFY(ReadCadDraftRecord(RecordTestKit::Fixture("plate.caddraft.json"), draft, why));
    w.pages().cadDraftSheet->Show(draft);
    QVERIFY(w.pages().cadDraftSheet->WhatItSays().startsWith("Layout\nname  plate\n"));
    SheetMetalRecord metal;
    QVERIFY(ReadSheetMetalRecord(RecordTestKit::Fixture("bracket.cadsheetmetal.json"), metal, why));
    w.pages().sheetMetalSheet->Show(metal, QString());
    QVERIFY(w.pages().sheetMetalSheet->WhatItSays().startsWith("The strip\nPart name  angle\n"));
  }
};

KESK_TEST(MainWindowPartSheetsTest)
#include "MainWindowPartSheetsTest.moc"

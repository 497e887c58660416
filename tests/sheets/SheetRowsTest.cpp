/*
 * Checks the helpers that sheet pages use for writing rows: number text, rows of name and value,
 * headings, the cell menu, the info line, field rows and the lookup of a file beside its record.
 * The row helpers add widgets to a page's layout and append matching text to the caller's list, so
 * tests look at both. Some of this depends on the event loop, an active window or a modal menu;
 * those tests show the page first, and act from a timer or send deferred deletes by hand.
 */
#include "KeskTest.h"

#include "common/FileNames.h"
#include "common/FieldRecord.h"
#include "sheets/SheetRows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

class SheetRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // places is the most decimals a text may have, and zeros at the end are cut, so 2.5 at three
  // places stays 2.5. Nine significant digits are the other limit.
  void Trimmed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    QTest::newRow("2.5") << 2.5 << 3 << "2.5";
    QTest::newRow("100") << 100.0 << 2 << "100";
    // Rounding to three places leaves a negative zero, whose sign must not reach the sheet.
    QTest::newRow("tiny negative has no sign") << -0.0004 << 3 << "0";
    // Six places can hold 0.00005, yet it reads as 5e-5 with no padding zero in the exponent. At
    // two places the same value is rounded to 0 first and no exponent appears.
    QTest::newRow("exponent") << 0.00005 << 6 << "5e-5";
    QTest::newRow("rounds to zero") << 0.00005 << 2 << "0";
    QTest::newRow("eight places") << 0.000123456 << 8 << "0.00012346";
    QTest::newRow("nine digits") << 123456789.25 << 3 << "123456789";
    QTest::newRow("nine significant") << 1.23456789012 << 12 << "1.23456789";
    // A negative count of places gives whole numbers here, and a value that is not finite reads as
    // a dash.
    QTest::newRow("negative places") << 12.0 << -1 << "12";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 3 << "-";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 3 << "-";
  }
  void Trimmed() {
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, text);
    QCOMPARE(SheetRows::Trimmed(value, places), text);
  }

  // The state travels through the table as an int and is cast back at the call. All four states
  // are given the same sentence, so the table also shows which of them pass it on.
  void SayNothing_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("asking") << int(SheetRows::ReadState::Asking) << true << "state" << "asking"
                            << "the child process is still running; nothing under this heading is an answer yet"
                            << SheetRows::kMuted;
    QTest::newRow("refused keeps the sentence, muted")
        << int(SheetRows::ReadState::Refused) << true << "refused" << "no <b>folder</b> %1"
        << "the engine's own sentence, unchanged" << SheetRows::kMuted;
    QTest::newRow("unreadable is red")
        << int(SheetRows::ReadState::Unreadable) << true << "unreadable" << "no <b>folder</b> %1"
        << "the verb answered, and this window could not read what it wrote; nothing under this heading is a "
           "measurement"
        << SheetRows::kRed;
    // A state of Read has an answer to show elsewhere, so this row is not shown, its texts are
    // empty and its colour is an invalid QColor.
    QTest::newRow("read draws nothing") << int(SheetRows::ReadState::Read) << false << "" << "" << "" << QColor();
  }
  void SayNothing() {
    QFETCH(int, state);
    QFETCH(bool, shown);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    QFETCH(QColor, colour);
    const SheetRows::NothingRow row =
        SheetRows::SayNothing(static_cast<SheetRows::ReadState>(state), QStringLiteral("no <b>folder</b> %1"));
    QCOMPARE(row.shown, shown);
    QCOMPARE(row.name, name);
    QCOMPARE(row.value, value);
    QCOMPARE(row.reason, reason);
    QCOMPARE(row.colour, colour);
  }

  // The first line must hold three parts between tabs, topic, answer and fields, and a line feed
  // must end it. What follows is the explanation, which may have line feeds of its own. A text
  // that breaks this keeps no parts: it goes whole into answer, so its words still reach the
  // sheet.
  void ReadQualification_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("why");
    const QString own = "This window's own, not the engine's, and read off the record's own field";
    QTest::newRow("well formed") << "mass\tplausible\tvolumeMm3, density\nThe mass follows.\nTwo lines." << true
                                 << "mass" << "plausible" << "volumeMm3, density" << "The mass follows.\nTwo lines."
                                 << "The mass follows.\nTwo lines. " + own + " (volumeMm3, density).";
    QTest::newRow("no line feed") << "mass\tplausible\tvolume" << false << "" << "mass\tplausible\tvolume" << ""
                                  << "" << own + ".";
    QTest::newRow("empty explanation") << "mass\tplausible\tvolume\n" << true << "mass" << "plausible" << "volume"
                                       << "" << own + " (volume).";
    // An empty answer is allowed between its tabs. In the reason the explanation gets a capital
    // and a full stop: why becomes Why.
    QTest::newRow("empty middle part") << "mass\t\tvolume\nwhy" << true << "mass" << "" << "volume" << "why"
                                       << "Why. " + own + " (volume).";
    // The explanation is kept with its blanks, but in the reason the outer ones go and the inner
    // ones stay. A question mark already ends the sentence, so no full stop is added.
    QTest::newRow("explanation closed by a question mark")
        << "mass\tplausible\tvolume\n  is it  ?  " << true << "mass" << "plausible" << "volume" << "  is it  ?  "
        << "Is it  ? " + own + " (volume).";
    QTest::newRow("four parts") << "a\tb\tc\td\nwhy" << false << "" << "a\tb\tc\td\nwhy" << "" << "" << own + ".";
    QTest::newRow("empty") << "" << false << "" << "" << "" << "" << own + ".";
  }
  void ReadQualification() {
    QFETCH(QString, text);
    const SheetRows::Qualification q = SheetRows::ReadQualification(text);
    QTEST(q.wellFormed, "wellFormed");
    QTEST(q.topic, "topic");
    QTEST(q.answer, "answer");
    QTEST(q.fields, "fields");
    QTEST(q.explanation, "explanation");
    QTEST(SheetRows::QualificationWhy(q), "why");
  }

  void QualificationRowsSayTheirLines() {
    QWidget page;
    auto* rows = new QVBoxLayout(&page);
    QStringList said;
    const SheetRows::Qualification good = SheetRows::ReadQualification("mass\tplausible\tvolume\nwhy");
    const SheetRows::Qualification bad = SheetRows::ReadQualification("<b>plain</b> sentence");
    QLabel* cell = SheetRows::QualificationRow(&page, rows, said, good, 120);
    QCOMPARE(cell->text(), QString("plausible"));
    QCOMPARE(cell->width(), 120);
    QLabel* whole = SheetRows::QualificationRow(&page, rows, said, bad, 120);
    QCOMPARE(whole->text(), QString("<b>plain</b> sentence"));
    // A malformed text goes whole into one cell as plain text, so its angle brackets show as
    // typed.
    QCOMPARE(whole->textFormat(), Qt::PlainText);
    QCOMPARE(said, QStringList({"mass  plausible  volume", "<b>plain</b> sentence"}));
    const int nn = page.fontMetrics().horizontalAdvance("nn");
    // With no qualifications the width is the gap alone. Otherwise the widest answer decides:
    // "longer answer" beats "x".
    QCOMPARE(SheetRows::QualificationValueWidth(&page, {}), nn);
    QCOMPARE(SheetRows::QualificationValueWidth(&page, {"a\tlonger answer\tf\nwhy", "a\tx\tf\nwhy"}),
             page.fontMetrics().horizontalAdvance("longer answer") + nn);
  }

  void TheCueGoesOnTheFirstHeadingOnly() {
    QWidget page;
    const SheetRows::Page parts = SheetRows::BuildPage(&page, "TestSheetInfo");
    QStringList said;
    QLabel* first = SheetRows::Heading(parts.rows, parts.body, said, "First", false);
    QLabel* second = SheetRows::Heading(parts.rows, parts.body, said, "Second", true);
    QCOMPARE(first->objectName(), QString("SheetCue"));
    QCOMPARE(first->toolTip(), SheetRows::kRowCue);
    QVERIFY(second->objectName().isEmpty());
    QVERIFY(second->toolTip().isEmpty());
    // ClearRows takes the strip's resting text from its idle property, which therefore has to be
    // set before the call.
    parts.info->setProperty("idle", "idle text");
    parts.info->setText("something else");
    SheetRows::ClearRows(parts.rows, parts.info);
    QCOMPARE(parts.info->text(), QString("idle text"));
    QCOMPARE(parts.rows->count(), 0);
    // With the rows gone the next heading is the first again and has to carry the cue. said is the
    // caller's list and keeps its old lines through the clearing.
    QLabel* again = SheetRows::Heading(parts.rows, parts.body, said, "Again", false);
    QCOMPARE(again->objectName(), QString("SheetCue"));
    QCOMPARE(said, QStringList({"First", "Second", "Again"}));
  }

  // A wipe deletes rows of plain text at once. A row that may be running a handler of
  // its own when the wipe comes (a button, an armed field cell, the focus, an open
  // menu) leaves the page at once too but lives until the loop deletes it.
  void AWipeKeepsOnlyActedOnRowsUntilTheLoop_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("heldUntilTheLoop");
    QTest::newRow("plain row") << "plain" << false;
    QTest::newRow("heading") << "heading" << false;
    QTest::newRow("button clicked") << "button" << true;
    QTest::newRow("armed field cell released") << "field" << true;
    QTest::newRow("focused row") << "focus" << true;
    QTest::newRow("cell menu open") << "menu" << true;
  }

  void AWipeKeepsOnlyActedOnRowsUntilTheLoop() {
    QFETCH(QString, kind);
    QFETCH(bool, heldUntilTheLoop);
    QWidget page;
    page.resize(400, 300);
    const SheetRows::Page parts = SheetRows::BuildPage(&page, "TestSheetInfo");
    QStringList said;
    SheetRows::TwoCellRow(parts.body, parts.rows, said, "before", "1", SheetRows::kPlain, false);
    QPointer<QWidget> row;
    QPointer<QWidget> acted;
    QVBoxLayout* rows = parts.rows;
    auto wipe = [rows] { SheetRows::WipeLayout(rows); };
    SheetRows::FieldPick pick(nullptr);
    if (kind == "heading") {
      row = SheetRows::Heading(parts.rows, parts.body, said, "Heading", false);
    } else if (kind == "button") {
      auto [line, layout] = SheetRows::OpenLine(parts.body);
      auto* button = new QPushButton("Again", line);
      layout->addWidget(button);
      parts.rows->addWidget(line);
      // The handler wipes the row its own button stands in while clicked is still being emitted.
      // Deleting the button at that point would leave Qt returning into a dead object.
      QObject::connect(button, &QPushButton::clicked, wipe);
      row = line;
      acted = button;
    } else {
      QLabel* cell = SheetRows::TwoCellRow(parts.body, parts.rows, said, "stress", "12 MPa", SheetRows::kPlain, false);
      row = cell->parentWidget();
      acted = cell;
      if (kind == "field") {
        // The release that Picked comes from is still on its way to the cell when the wipe runs,
        // since FieldPick does not swallow mouse events.
        pick.Arm(cell, 0);
        QObject::connect(&pick, &SheetRows::FieldPick::Picked, wipe);
      } else if (kind == "focus") {
        row->setFocusPolicy(Qt::StrongFocus);
      }
    }
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    if (kind == "button" || kind == "field") {
      QTest::mouseClick(acted, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    } else if (kind == "focus") {
      // hasFocus holds just in the active window, so the page is made active before the row takes
      // the focus.
      QApplication::setActiveWindow(&page);
      row->setFocus(Qt::TabFocusReason);
      QVERIFY(row->hasFocus());
      wipe();
    } else if (kind == "menu") {
      bool wiped = false;
      // ShowCellMenu does not return while its menu is open, so the wipe is queued first and runs
      // inside the menu's loop. If no popup is up, wiped stays false and the check after the call
      // fails.
      QTimer::singleShot(0, [wipe, &wiped] {
        if (!QApplication::activePopupWidget()) return;
        wipe();
        wiped = true;
        // The popup is looked up again because the wipe may have closed it. One left open would
        // keep ShowCellMenu from returning.
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
      });
      SheetRows::ShowCellMenu(qobject_cast<QLabel*>(acted.data()), QPoint(2, 2));
      QVERIFY(wiped);
    } else {
      wipe();
    }
    QCOMPARE(parts.rows->count(), 0);
    QVERIFY(parts.body->findChildren<QLabel*>().isEmpty());
    if (!row.isNull()) QVERIFY(row->parentWidget() != parts.body);
    // An open menu runs a loop of its own, which may already have deleted its row.
    if (kind != "menu") QCOMPARE(!row.isNull(), heldUntilTheLoop);
    // Sends the waiting deferred deletes by hand, as this test does not go back to the event loop
    // first. After this no kind of row may survive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(row.isNull());
    QLabel* again = SheetRows::Heading(parts.rows, parts.body, said, "Again", false);
    QCOMPARE(again->objectName(), QString("SheetCue"));
  }

  void RowsSayNameAndValue() {
    QWidget page;
    const SheetRows::Page parts = SheetRows::BuildPage(&page, "TestSheetInfo");
    QStringList said;
    QLabel* named = SheetRows::TwoCellRow(parts.body, parts.rows, said, "volume", "12 mm3", SheetRows::kPlain, false);
    QLabel* bare = SheetRows::TwoCellRow(parts.body, parts.rows, said, "", "a note %1", SheetRows::kMuted, false);
    QCOMPARE(said, QStringList({"volume  12 mm3", "a note %1"}));
    QCOMPARE(SheetRows::RowNameOf(named), QString("volume"));
    QCOMPARE(SheetRows::RowNameOf(bare), QString());
    // An entry is said as its state, its text and, when greyed, the reason, with tabs between.
    // Copy Row needs a name cell, so it is greyed on the bare row.
    QCOMPARE(SheetRows::CellMenuSaid(named),
             QStringList({"able to act\tCopy Value\t", "able to act\tCopy Row\t"}));
    QCOMPARE(SheetRows::CellMenuSaid(bare),
             QStringList({"able to act\tCopy Value\t", "greyed\tCopy Row\tthis row has no name cell to copy with the "
                                                       "value"}));
    QVERIFY(SheetRows::CellMenuSaid(nullptr).isEmpty());
  }

  // A value cell is made selectable when the pointer first reaches it; a cell whose
  // sheet chose its interaction keeps that choice.
  void ValueCellsBecomeSelectableUnderThePointer() {
    QWidget page;
    const SheetRows::Page parts = SheetRows::BuildPage(&page, "TestSheetInfo");
    QStringList said;
    QLabel* value = SheetRows::TwoCellRow(parts.body, parts.rows, said, "volume", "12 mm3", SheetRows::kPlain, false);
    QLabel* chosen = SheetRows::TwoCellRow(parts.body, parts.rows, said, "mass", "3 g", SheetRows::kPlain, false);
    chosen->setTextInteractionFlags(Qt::NoTextInteraction);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(value, &enter);
    QApplication::sendEvent(chosen, &enter);
    QCOMPARE(value->textInteractionFlags(), Qt::TextInteractionFlags(Qt::TextSelectableByMouse));
    QCOMPARE(chosen->textInteractionFlags(), Qt::TextInteractionFlags(Qt::NoTextInteraction));
    QCOMPARE(value->styleSheet(), SheetRows::Ink(SheetRows::kPlain));
  }

  void TheCellMenuCopiesTheRow() {
    QWidget page;
    const SheetRows::Page parts = SheetRows::BuildPage(&page, "TestSheetInfo");
    QStringList said;
    QLabel* named = SheetRows::TwoCellRow(parts.body, parts.rows, said, "volume", "12 mm3", SheetRows::kPlain, false);
    QLabel* bare = SheetRows::TwoCellRow(parts.body, parts.rows, said, "", "alone", SheetRows::kPlain, false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The menu is modal: act on it from a timer while it runs.
    auto pressWhenShown = [](const QString& entry, bool& enabled, QString& tip) {
      // Queued before the menu opens and run by the menu's own loop. The references hold because
      // the timer fires inside ShowCellMenu, while the test's locals are still alive.
      QTimer::singleShot(0, [entry, &enabled, &tip] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) {
          if (action->text() != entry) continue;
          enabled = action->isEnabled();
          tip = action->toolTip();
          if (enabled) action->trigger();
        }
        menu->close();
      });
    };
    bool enabled = false;
    QString tip;
    pressWhenShown("Copy Row", enabled, tip);
    SheetRows::ShowCellMenu(named, QPoint(2, 2));
    QVERIFY(enabled);
    // The clipboard gets a tab between name and value, where the said line has two blanks.
    QCOMPARE(QApplication::clipboard()->text(), QString("volume\t12 mm3"));

    // enabled is still true from the run before, so finding it false afterwards also proves that
    // the timer met the menu.
    pressWhenShown("Copy Row", enabled, tip);
    SheetRows::ShowCellMenu(bare, QPoint(2, 2));
    QVERIFY(!enabled);
    QCOMPARE(tip, QString("Copies the value."));

    pressWhenShown("Copy Value", enabled, tip);
    SheetRows::ShowCellMenu(bare, QPoint(2, 2));
    QCOMPARE(QApplication::clipboard()->text(), QString("alone"));
  }

  void ReachFocusesARowOrSaysWhyNot() {
    QWidget page;
    page.resize(500, 300);
    const SheetRows::Page parts = SheetRows::BuildPage(&page, "TestSheetInfo");
    QStringList said;
    QLabel* cell = SheetRows::TwoCellRow(parts.body, parts.rows, said, "volume", "12", SheetRows::kPlain, false);
    // Gives the row an object name and a reason. Reach finds the row by that name, and the focus
    // arriving there puts the reason in the info strip.
    SheetRows::MarkReasoned(cell, parts.info, "TestVolume", "summed over the solids");
    QLabel* hiddenCell = SheetRows::TwoCellRow(parts.body, parts.rows, said, "box", "1", SheetRows::kPlain, false);
    SheetRows::MarkReasoned(hiddenCell, parts.info, "TestBox", "the box");
    hiddenCell->parentWidget()->hide();
    auto* plain = new QLabel("no focus", parts.body);
    plain->setObjectName("TestPlain");
    plain->setEnabled(false);  // a disabled widget does not take the focus
    parts.rows->addWidget(plain);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));

    QString text;
    // Three ways to fail, each with its own sentence: no such row, a row that is hidden, and a row
    // that is visible but does not take the focus. The kind of thing and the sheet's name passed
    // in are set into the first of them.
    QVERIFY(!SheetRows::Reach(&page, parts.info, "row", "assemble document sheet", "Nowhere", text));
    QCOMPARE(text, QString("there is no row called Nowhere on the assemble document sheet"));
    QVERIFY(!SheetRows::Reach(&page, parts.info, "row", "import sheet", "TestBox", text));
    QCOMPARE(text, QString("TestBox is not on screen, so the info line was not filled by it"));
    QVERIFY(!SheetRows::Reach(&page, parts.info, "row", "import sheet", "TestPlain", text));
    QCOMPARE(text, QString("TestPlain did not take the keyboard focus. The info line does not hold this row's reason"));
    QVERIFY(SheetRows::Reach(&page, parts.info, "row", "import sheet", "TestVolume", text));
    QCOMPARE(text, QString("Summed over the solids"));
    QCOMPARE(parts.info->text(), QString("Summed over the solids"));
    QCOMPARE(cell->parentWidget()->toolTip(), QString("summed over the solids"));
  }

  void InfoStripNeedsANameEndingInInfo() {
    QWidget page;
    auto* wrong = new QLabel(&page);
    // Info at the front of the name is not enough, and neither is a lower-case info at its end.
    // Both labels stay on the page, so the third has to be picked out from among them.
    wrong->setObjectName("InfoLabel");
    QCOMPARE(SheetRows::InfoStripOf(&page), nullptr);
    auto* lower = new QLabel(&page);
    lower->setObjectName("Documentinfo");
    QCOMPARE(SheetRows::InfoStripOf(&page), nullptr);
    auto* right = new QLabel(&page);
    right->setObjectName("DocumentInfo");
    QCOMPARE(SheetRows::InfoStripOf(&page), right);
    QCOMPARE(SheetRows::InfoStripOf(nullptr), nullptr);
  }

  void FieldPickPassesClicksAndTakesKeys() {
    QLabel label("stress");
    QLabel other("unarmed");
    SheetRows::FieldPick pick(nullptr);
    pick.Arm(&label, 2);
    QSignalSpy picked(&pick, &SheetRows::FieldPick::Picked);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // A left release counts as a pick, but the false result passes it on, so the label still gets
    // its own mouse handling. The right button is passed on too and picks nothing.
    QVERIFY(!pick.eventFilter(&label, &release));
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
    QVERIFY(!pick.eventFilter(&label, &right));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(pick.eventFilter(&label, &enter));
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QVERIFY(!pick.eventFilter(&label, &letter));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QVERIFY(!pick.eventFilter(&other, &space));
    // Two picks in all, from the left release and from Enter. The Space press went to a label that
    // was not armed.
    QCOMPARE(picked.size(), 2);
    QCOMPARE(picked[0][0].toInt(), 2);
    QCOMPARE(picked[1][0].toInt(), 2);
  }

  void FieldRowsNameEachColumn() {
    QWidget page;
    const SheetRows::Page parts = SheetRows::BuildPage(&page, "TestSheetInfo");
    SheetRows::FieldPick pick(&page);
    QStringList said;
    FieldRecord record;
    record.read = true;
    record.columns = {FieldColumn{"temperature", "C", false, {}, 20, 80, 50, {}, {}},
                      FieldColumn{"heatFlux", "W/mm2", false, {}, 0, 1, 0.5, {}, {}}};
    // Members the sheet does not show come from both lists and end in one row, parted by commas.
    record.unshown = {"zeta"};
    record.unshownInside = {"columns.extra", "source.mesh.order"};
    SheetRows::FieldRows(parts.body, parts.rows, said, parts.info, "Thermal", true, record, QString(), pick);
    QWidget* first = page.findChild<QWidget*>("ThermalField1");
    QWidget* second = page.findChild<QWidget*>("ThermalField2");
    QVERIFY(first && second);
    QVERIFY(page.findChild<QWidget*>("ThermalFieldUnshown"));
    QCOMPARE(SheetRows::RowNameOf(first->findChildren<QLabel*>().last()), QString("field"));
    QCOMPARE(said.size(), 3);
    QVERIFY(said[0].startsWith("field  "));
    QVERIFY(!said[1].startsWith("field"));
    QCOMPARE(said[2], QString("field not shown  columns.extra, source.mesh.order, zeta"));
    // Widget names count from 1 but the fieldColumn property counts from 0, so ThermalField2 holds
    // 1.
    QCOMPARE(second->findChildren<QLabel*>().last()->property("fieldColumn").toInt(), 1);

    QStringList none;
    // A record that was not read gives one row: the sentence saying why when there is one, else a
    // dash.
    FieldRecord unread;
    SheetRows::FieldRows(parts.body, parts.rows, none, parts.info, "Stress", true, unread, "12 values for 13 nodes",
                         pick);
    SheetRows::FieldRows(parts.body, parts.rows, none, parts.info, "Plain", false, unread, QString(), pick);
    QCOMPARE(none, QStringList({"field  12 values for 13 nodes", "field  -"}));
  }

  void BesideTheRecordLooksOnlyBesideIt() {
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("a/b/x/y")));
    const QString record = dir.filePath("a/b/part.cadbuild.json");
    // The file lies exactly where the record's path x/y/part.step leads, and it must still count
    // as missing: just the file name is used, and it is looked for in the record's own folder.
    QFile inner(dir.filePath("a/b/x/y/part.step"));
    QVERIFY(inner.open(QIODevice::WriteOnly));
    inner.write("12345");
    inner.close();
    BesideTheRecord missing = BesideTheRecord::At(record, "x/y/part.step", "solid");
    QCOMPARE(missing.value, QString("not beside the record"));
    QCOMPARE(missing.reason,
             QString("part.step is named by the record but is not in the record's directory, so there is no solid to "
                     "open"));
    QFile beside(dir.filePath("a/b/part.step"));
    QVERIFY(beside.open(QIODevice::WriteOnly));
    // Three bytes here against five in the inner file, so the size in the reason tells which of
    // the two was found.
    beside.write("123");
    beside.close();
    BesideTheRecord there = BesideTheRecord::At(record, "x/y/part.step", "solid");
    QCOMPARE(there.value, QString("part.step in %1").arg(FolderForPerson(dir.filePath("a/b"))));
    QCOMPARE(there.reason, QString("the solid is beside the record, 3 bytes on disk now. Nothing here opened it, so the "
                                   "digest the record states is still the run's own."));
    QCOMPARE(there.colour, SheetRows::kPlain);
    // No record path means there is no folder to look in. A stated path that ends in a slash has
    // no file name, which is treated as no path stated.
    QCOMPARE(BesideTheRecord::At(QString(), "part.step", "mesh").value, QString("-"));
    QCOMPARE(BesideTheRecord::At(record, "x/", "mesh").reason,
             QString("the record states no path for the mesh, so there is nothing to look for beside it. A dash is a "
                     "question nobody asked and not a file that is missing."));
  }
};

KESK_TEST(SheetRowsTest)
#include "SheetRowsTest.moc"

#include "KeskTest.h"

#include "window/documents/DocumentTabs.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

QStringList TabsSlugs(const DocumentTabs& strip) {
  QStringList slugs;
  for (int i = 1; i < strip.Count(); ++i) slugs << strip.Slug(i);
  return slugs;
}

QStringList TabsChecked(const DocumentTabs& strip) {
  QStringList checked;
  for (const DocumentTabs::Tab& tab : strip.tabs)
    if (tab.button->isChecked()) checked << tab.title;
  return checked;
}

}  // namespace

class DocumentTabsTest : public QObject {
  Q_OBJECT

 private slots:
  // Titles that give the same base get the base and then numbers from 2; a title with
  // nothing a slug can hold is a "document"; the hand ids follow the slugs.
  void slugsAreFreshAndNameTheButtons_data() {
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("slugs");
    QTest::newRow("repeats") << QStringList{"Gear", "gear", "GEAR!"} << QStringList{"gear", "gear-2", "gear-3"};
    QTest::newRow("punctuation") << QStringList{"...", "?!", "(x) y_z"} << QStringList{"document", "document-2", "x-y-z"};
    QTest::newRow("a slug that looks numbered") << QStringList{"gear 2", "gear", "gear"}
                                                << QStringList{"gear-2", "gear", "gear-3"};
  }
  void slugsAreFreshAndNameTheButtons() {
    QFETCH(QStringList, titles);
    QFETCH(QStringList, slugs);
    DocumentTabs strip(nullptr);
    for (const QString& title : titles) strip.Add(title, "part");
    QCOMPARE(TabsSlugs(strip), slugs);
    for (int i = 1; i < strip.Count(); ++i) {
      QCOMPARE(strip.tabs[i].button->property("handId").toString(), "documents." + slugs[i - 1]);
      QCOMPARE(strip.tabs[i].closeButton->property("handId").toString(), "documents." + slugs[i - 1] + ".close");
      QCOMPARE(strip.IndexOfSlug(slugs[i - 1]), i);
    }
  }

  // A tab added to a shown strip is shown at once, so that it is laid out with whatever
  // else the new document changes rather than once more after the window has drawn.
  void anAddedTabIsShownAtOnce() {
    DocumentTabs strip(nullptr);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    const int index = strip.Add("gear", "part");
    QVERIFY(strip.tabs[index].button->isVisible());
    QVERIFY(strip.tabs[index].closeButton->isVisible());
  }

  // Once the tab holding a base slug is gone, the next tab with that base gets it again.
  void aRemovedSlugIsFreeAgain() {
    DocumentTabs strip(nullptr);
    strip.Add("gear", "part");
    strip.Add("gear", "part");
    strip.Remove(1);
    QCOMPARE(strip.Add("gear", "part"), 2);
    QCOMPARE(TabsSlugs(strip), (QStringList{"gear-2", "gear"}));
  }

  void theShownTextOfATitle_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    // A result is not a second "bracket_arm" beside the part it was solved on.
    QTest::newRow("stress study") << "bracket_arm stress" << "study" << "bracket_arm stress";
    QTest::newRow("heat study") << "fin heat" << "study" << "fin heat";
    QTest::newRow("editable") << "gear (editable)" << "part on the kernel" << "gear (editable)";
    QTest::newRow("numbered editable") << "gear (editable) 2" << "part on the kernel" << "gear (editable) 2";
    QTest::newRow("study word inside") << "stress test" << "part" << "stress test";
    QTest::newRow("home") << "Home" << "part" << "Home";
    QTest::newRow("file name") << "tetra-ascii.stl" << "part" << "tetra-ascii";
    QTest::newRow("own capitals") << "Part1" << "part" << "Part1";
    // The part's own STL imported as a scan is not a second "Part1" beside the part.
    QTest::newRow("scan of the part's file") << "Part1.stl" << "scan" << "Part1 scan";
    QTest::newRow("second scan of that name") << "Part1.stl scan" << "scan" << "Part1 scan 2";
    QTest::newRow("third scan of that name") << "Part1.stl scan 2" << "scan" << "Part1 scan 3";
    // A file that is named a scan already is not called a scan twice.
    QTest::newRow("scan named scan") << "scan.stl" << "scan" << "scan";
    QTest::newRow("second scan named scan") << "scan.stl scan" << "scan" << "scan 2";
    QTest::newRow("scan word at the end") << "dome-Scan.stl" << "scan" << "dome-Scan";
    QTest::newRow("scan inside a word") << "postscan.stl" << "scan" << "postscan scan";
  }
  void theShownTextOfATitle() {
    QFETCH(QString, title);
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    DocumentTabs strip(nullptr);
    strip.Add(title, kind);
    QCOMPARE(strip.tabs[1].button->text(), shown);
    QCOMPARE(strip.Title(1), title);
  }

  // The mark shows as "*" and in the tooltip; a mark set again repaints nothing, and Home
  // is never marked.
  void theUnsavedMark() {
    DocumentTabs strip(nullptr);
    strip.Add("gear", "part on the kernel");
    QToolButton* button = strip.tabs[1].button;
    strip.SetUnsaved(1, true);
    QCOMPARE(button->text(), QStringLiteral("gear*"));
    QCOMPARE(button->toolTip(), QStringLiteral("part on the kernel, with edits in no file"));
    button->setText("left alone");
    strip.SetUnsaved(1, true);
    QCOMPARE(button->text(), QStringLiteral("left alone"));
    strip.SetUnsaved(1, false);
    QCOMPARE(button->text(), QStringLiteral("gear"));
    QCOMPARE(button->toolTip(), QStringLiteral("part on the kernel"));
    strip.SetUnsaved(0, true);
    QVERIFY(!strip.Unsaved(0));
    strip.SetTitle(1, "wheel");
    QCOMPARE(button->text(), QStringLiteral("wheel"));
    QCOMPARE(strip.tabs[1].closeButton->toolTip(), QStringLiteral("Close wheel"));
    QCOMPARE(strip.Slug(1), QStringLiteral("gear"));
  }

  void theLinesForTheHand() {
    DocumentTabs strip(nullptr);
    QCOMPARE(strip.Said(), QStringList{"Home\tthe page this window opened on\tcurrent\tsaved\tdocuments.home"});
    strip.Add("gear", "part on the kernel");
    strip.Add("plate", "part");
    strip.SetUnsaved(1, true);
    QCOMPARE(strip.Said(), (QStringList{"Home\tthe page this window opened on\topen\tsaved\tdocuments.home",
                                        "gear\tpart on the kernel\topen\tunsaved\tdocuments.gear",
                                        "plate\tpart\tcurrent\tsaved\tdocuments.plate"}));
    QCOMPARE(strip.Title(7), QString());
    QCOMPARE(strip.Kind(-1), QString());
    QCOMPARE(strip.Slug(3), QString());
    QCOMPARE(strip.IndexOfSlug("gea"), -1);
    strip.SetCurrent(9);
    QCOMPARE(strip.current, 2);
  }

  // A press asks the owner and changes nothing by itself: the checked look stays on the
  // tab in front, also for a refused press and a press on the tab already in front.
  void pressesAskTheOwnerWithTheTabsIndexNow() {
    DocumentTabs strip(nullptr);
    strip.Add("a", "part");
    strip.Add("b", "part");
    strip.Add("c", "part");
    QSignalSpy chosen(&strip, &DocumentTabs::Chosen);
    QSignalSpy closing(&strip, &DocumentTabs::CloseWanted);
    strip.tabs[2].button->click();
    QCOMPARE(chosen.takeFirst().value(0).toInt(), 2);
    QCOMPARE(TabsChecked(strip), QStringList{"c"});
    strip.tabs[3].button->click();
    QCOMPARE(TabsChecked(strip), QStringList{"c"});
    strip.tabs[0].button->click();
    QCOMPARE(chosen.last().value(0).toInt(), 0);
    QCOMPARE(TabsChecked(strip), QStringList{"c"});

    // A tab before the one in front goes: the same tab stays in front, at its new index.
    QPointer<QToolButton> gone = strip.tabs[1].button;
    strip.Remove(1);
    QVERIFY(gone);
    QCOMPARE(gone->property("handId").toString(), QString());
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(strip.current, 2);
    QCOMPARE(TabsChecked(strip), QStringList{"c"});
    chosen.clear();
    strip.tabs[2].button->click();
    QCOMPARE(chosen.takeFirst().value(0).toInt(), 2);
    strip.tabs[1].closeButton->click();
    QCOMPARE(closing.takeFirst().value(0).toInt(), 1);
    QCOMPARE(strip.Count(), 3);

    // The tab in front goes: Home comes to the front.
    strip.Remove(2);
    QCOMPARE(strip.current, 0);
    QCOMPARE(TabsChecked(strip), QStringList{"Home"});
    strip.Remove(0);
    QCOMPARE(strip.Count(), 2);
  }
};

KESK_TEST(DocumentTabsTest)
#include "DocumentTabsTest.moc"

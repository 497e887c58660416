/*
 * Drives a real PreferencesWindow through its search and checks which pages stay, which labels
 * change colour and what text the shown page gives. The helpers reach into the window's page stack
 * to find a page, a form or a label, and they recognise a search hit by its exact style sheet.
 * Every test builds its own window, and the preferences are reset first, so no test depends on the
 * order in which they run.
 */
#include "KeskTest.h"

#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/Style.h"
#include "settings/PreferencesWindow.h"
#include "settings/PreferencesWindowKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

// The search across the pages and what the window tells the model's hand.

namespace {

// The stack holds its pages in the order of PageIds, so the position of the id is the index of the
// page. The id must be in that list and the page must sit in a scroll area, because neither cast
// nor lookup is checked.
QWidget* FindPage(PreferencesWindow& window, const QString& id) {
  return qobject_cast<QScrollArea*>(window.pageStack->widget(PreferencesWindow::PageIds().indexOf(id)))->widget();
}

// Compares the whole text, case included, over the entire window, and returns the first match.
// Most callers use the result unchecked, so the text they pass must be exactly what a label shows.
QLabel* FindLabel(PreferencesWindow& window, const QString& text) {
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

// Keyed by label pointer, so two results are equal only if the very same labels exist with the
// same style sheets. A page rebuilt between two calls would make them differ.
QHash<QLabel*, QString> FindLooks(PreferencesWindow& window) {
  QHash<QLabel*, QString> looks;
  for (QLabel* label : window.pageStack->findChildren<QLabel*>()) looks.insert(label, label->styleSheet());
  return looks;
}

QFormLayout* FindForm(PreferencesWindow& window, const QString& id) {
  return FindPage(window, id)->findChild<QFormLayout*>();
}

// The names of the form rows the search coloured, as "page: name", page by page.
QStringList FindLitRows(PreferencesWindow& window) {
  // A row counts as lit only when its label's style sheet equals this string in full.
  const QString lit = Style::Ink(QColor(0x0e, 0x86, 0xff), false);
  QStringList names;
  for (const QString& id : PreferencesWindow::PageIds())
    for (const QFormLayout* form : FindPage(window, id)->findChildren<QFormLayout*>())
      for (int row = 0; row < form->rowCount(); ++row) {
        // A row that spans both columns has no item in the label role, and a label item may hold
        // some other widget; both are passed over.
        const QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        const auto* name = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
        if (name && name->styleSheet() == lit) names << QStringLiteral("%1: %2").arg(id, name->text());
      }
  return names;
}

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the test
// of the same name.
class PreferencesWindowFindTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test and each data row, so the autosave setting changed by one test does not
  // reach the next.
  void init() { Preferences::The()->ResetAll(); }

  void aWordKeepsThePagesThatSayIt() {
    PreferencesWindow window(nullptr);
    auto* search = qobject_cast<QLineEdit*>(window.Control("preferences.search"));
    // Goes through the search field rather than FindEverywhere, so the link between field and
    // search is covered too. The blanks around the word must not count.
    search->setText(" solver ");
    // PagesFound gives the titles from the list, while PageShown gives the id.
    QCOMPARE(window.PagesFound(), QStringList{"Simulation"});
    QCOMPARE(window.PageShown(), QStringLiteral("simulation"));
    QCOMPARE(FindLabel(window, "Solver time limit")->styleSheet(), Style::Ink(QColor(0x0e, 0x86, 0xff), false));
    // List rows follow the page order: 0 is General, 3 is Simulation.
    QVERIFY(window.pageList->item(0)->isHidden());
    QVERIFY(!window.pageList->item(3)->isHidden());
  }

  void aTitleAloneKeepsItsPageAndNothingFoundLeavesThePage() {
    PreferencesWindow window(nullptr);
    // Nothing on the Keyboard page but its heading says "keyb"; the list's title counts
    // even when the heading is gone.
    FindLabel(window, "Keyboard")->setText(QStringLiteral("Keys"));
    window.FindEverywhere("keyb");
    QCOMPARE(window.PagesFound(), QStringList{"Keyboard"});
    QCOMPARE(window.PageShown(), QStringLiteral("keyboard"));
    window.FindEverywhere("zzqx no such words");
    QVERIFY(window.PagesFound().isEmpty());
    QCOMPARE(window.PageShown(), QStringLiteral("keyboard"));
  }

  void clearingTheSearchGivesEveryLookBack() {
    // Set before the window is built, so that the interval label starts with a look other than the
    // c0c0c0 ink. A clear that painted every label in that one ink would then fail the comparison
    // with the earlier looks.
    Preferences::The()->SetAutosave(false);
    PreferencesWindow window(nullptr);
    const QHash<QLabel*, QString> before = FindLooks(window);
    QVERIFY(FindLabel(window, "Autosave interval")->styleSheet() != Style::Ink(QColor(0xc0, 0xc0, 0xc0), false));
    window.FindEverywhere("autosave");
    QCOMPARE(window.PagesFound(), QStringList{"General"});
    QCOMPARE(FindLabel(window, "Autosave interval")->styleSheet(), Style::Ink(QColor(0x0e, 0x86, 0xff), false));
    // Blanks alone count as no search, so all eight pages come back.
    window.FindEverywhere("  ");
    QCOMPARE(window.PagesFound(), (QStringList{"General", "Units", "Graphics", "Simulation", "Network", "AI Models",
                                               "Keyboard", "Language"}));
    QCOMPARE(FindLooks(window), before);
    QCOMPARE(window.PageShown(), QStringLiteral("general"));
  }

  // A page that changes after a search has read it is read again: a row added to it, a
  // row label given to a control already on it, and the page built anew.
  void whatAPageGainsAfterASearchIsFound_data() {
    // The change picks the branch below, the needle is searched before and after it, and the page
    // is the title expected at the end. An empty colours entry skips the check of a lit label.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("colours");
    QTest::newRow("row added") << "row" << "zebra" << "Language" << "Zebra crossing";
    QTest::newRow("row label given") << "mark" << "zebra" << "Language" << "";
    QTest::newRow("page built anew") << "rebuild" << "autosave" << "General" << "Autosave interval";
  }
  void whatAPageGainsAfterASearchIsFound() {
    QFETCH(QString, change);
    QFETCH(QString, needle);
    QFETCH(QString, page);
    QFETCH(QString, colours);
    PreferencesWindow window(nullptr);
    // This first search makes the window read its pages before they change. Without it the second
    // search would read them for the first time and prove nothing about reading again.
    window.FindEverywhere(needle);
    if (change == QLatin1String("row")) {
      QVERIFY(window.PagesFound().isEmpty());
      PreferencesWindowKit::Row(FindForm(window, "language"), QStringLiteral("Zebra crossing"), new QLineEdit, QString());
    } else if (change == QLatin1String("mark")) {
      // Only a dynamic property changes here: no widget is added and no label text is touched.
      FindPage(window, "language")->findChild<QComboBox*>()->setProperty("prefLabel", QStringLiteral("Zebra"));
    } else {
      QCOMPARE(window.PagesFound(), QStringList{page});
      // The search is cleared first, so the page is rebuilt with no search active and the next
      // search has to colour the new labels itself.
      window.FindEverywhere(QString());
      window.Rebuild("general");
    }
    window.FindEverywhere(needle);
    QCOMPARE(window.PagesFound(), QStringList{page});
    const QString lit = Style::Ink(QColor(0x0e, 0x86, 0xff), false);
    // The label is looked up only now, after the change, since a rebuilt page may hold different
    // label objects.
    if (!colours.isEmpty()) QCOMPARE(FindLabel(window, colours)->styleSheet(), lit);
    window.FindEverywhere(QString());
    for (QLabel* label : window.pageStack->findChildren<QLabel*>()) QVERIFY(label->styleSheet() != lit);
  }

  // A page the search keeps shows the row it kept it for: a word in the notes under a row
  // or in the labels of its field marks the row's name too, and a note hidden on its page
  // keeps nothing.
  void aKeptPageMarksTheRowsThatSayTheWord_data() {
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("rows");
    // None of these row names contains "engine"; they are lit for their notes. Solver time limit,
    // for example, has a note saying that the engine itself stops meshing at 300 s.
    QTest::newRow("a note under a row")
        << "engine" << QString() << QStringList{"General", "Graphics", "Simulation", "Network"}
        << QStringList{"general: Data folder", "graphics: Temperature scale", "simulation: Solver time limit",
                       "network: Simulation"};
    QTest::newRow("a label in a row's field")
        << "not tested" << QString() << QStringList{"Network"}
        << QStringList{"network: gmsh", "network: CalculiX", "network: MuJoCo", "network: Blender"};
    QTest::newRow("a row's own name") << "autosave" << QString() << QStringList{"General"}
                                      << QStringList{"general: Autosave", "general: Autosave interval"};
    // The second entry must be the note's full text, because FindLabel matches whole labels. With
    // that note hidden, neither a page nor a row is expected.
    QTest::newRow("a hidden note") << "greyscale"
                                   << "Engineering: blue to red. Warm: violet to yellow, readable in greyscale."
                                   << QStringList() << QStringList();
  }
  void aKeptPageMarksTheRowsThatSayTheWord() {
    QFETCH(QString, needle);
    QFETCH(QString, hidden);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, rows);
    // The Simulation page's programs are the doctor's to list; here it lists none.
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
    // Declared before the window, both settings are in place when it is built and outlive it. An
    // engine listed here would add a row with its own note to the Simulation page, and that could
    // change the rows found.
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", R"({"checks":[],"machine":{"engines":[]}})");
    PreferencesWindow window(nullptr);
    // hide() sets the label's own hidden flag, which holds even while the window is not on screen.
    if (!hidden.isEmpty()) FindLabel(window, hidden)->hide();
    window.FindEverywhere(needle);
    QCOMPARE(window.PagesFound(), pages);
    QCOMPARE(FindLitRows(window), rows);
    window.FindEverywhere(QString());
    QVERIFY(FindLitRows(window).isEmpty());
  }

  void theLanguagePageSaysThreeLines() {
    PreferencesWindow window(nullptr);
    window.ShowPage("language");
    // Two blanks separate the name, the value and the state of a field, and the note follows on an
    // indented line.
    QCOMPARE(window.PageSaid(), QStringLiteral("page  language\n"
                                               "Language  English  (greyed)\n"
                                               "  | English is the only available language."));
  }

  void aGroupedRowReadsItsPartsAndAHiddenTextReadsItsPlaceholder() {
    PreferencesWindow window(nullptr);
    QFormLayout* form = FindForm(window, "language");
    // A plain widget that groups a field and a button; its parts are read in layout order, the
    // button in brackets.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    auto* how = new QLineEdit(row);
    how->setPlaceholderText(QStringLiteral("Path to the program"));
    layout->addWidget(how);
    layout->addWidget(new QPushButton(QStringLiteral("Browse..."), row));
    PreferencesWindowKit::Row(form, QStringLiteral("gmsh"), row, QString());
    auto* key = new QLineEdit;
    key->setEchoMode(QLineEdit::Password);
    key->setPlaceholderText(QStringLiteral("API key"));
    key->setText(QStringLiteral("sk-never-told"));
    PreferencesWindowKit::Row(form, QStringLiteral("Key"), key, QString());
    window.ShowPage("language");
    const QString said = window.PageSaid();
    // The new rows come after those the page already has, so only the end is compared. The key
    // field holds text, yet its line must show the placeholder.
    QVERIFY2(said.endsWith(QStringLiteral("\ngmsh  Path to the program  [Browse...]\nKey  API key")),
             qPrintable(said));
    // Searches the whole text, since the check above covers only its tail.
    QVERIFY(!said.contains(QStringLiteral("sk-never-told")));
  }

  void theSimulationPageSaysItsStatusAndResetButton() {
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "doctor");
    // One engine that is not installed gives "0 of 1 program"; its name becomes the row name and
    // "meshing" ends up in the note.
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT",
                      R"({"checks":[],"machine":{"engines":[{"name":"gmsh","envVar":"KESK_GMSH","carries":"meshing"}]}})");
    PreferencesWindow window(nullptr);
    window.ShowPage("simulation");
    // The doctor's answer arrives through the event loop, so the test waits for it before reading
    // the page.
    QTRY_VERIFY(window.doctorDone);
    // Split into lines so that a failure points at the first line that differs. The note's figures
    // fit together: 300 s plus 300 s is 600 s, below the limit of 900 s.
    QCOMPARE(window.PageSaid().split('\n'),
             (QStringList{"page  simulation", "status  Installed: 0 of 1 program", "gmsh  Auto  Path to the program  [Browse...]",
                          "  note  Not installed. Needed for meshing.", "Solver time limit  900 s",
                          "  note  This window stops a study after 900 s. The engine itself stops meshing at 300 s and solving at 300 s: "
                          "one solve ends within 600 s, and only a convergence series of several meshes runs long "
                          "enough to meet this limit.",
                          "Programs  [Check Again]", "button  Reset to Defaults"}));
  }

  void controlsAreFoundByEitherName() {
    PreferencesWindow window(nullptr);
    QWidget* ok = window.Control("preferences.ok");
    QVERIFY(qobject_cast<QPushButton*>(ok));
    QCOMPARE(qobject_cast<QPushButton*>(ok)->text(), QStringLiteral("OK"));
    // Both names must lead to the same button object. The lookup minds case, and the bare prefix
    // finds nothing.
    QCOMPARE(window.Control("preferences.close"), ok);
    QCOMPARE(window.Control("PREFERENCES.OK"), nullptr);
    QCOMPARE(window.Control("preferences"), nullptr);
  }

  // Deleting a page also takes it out of the stack, so the count falls on each pass and the loop
  // ends. With no current page, both calls must answer with an empty string.
  void anEmptyStackSaysNothing() {
    PreferencesWindow window(nullptr);
    while (window.pageStack->count() > 0) delete window.pageStack->widget(0);
    QCOMPARE(window.PageShown(), QString());
    QCOMPARE(window.PageSaid(), QString());
  }
};

KESK_TEST(PreferencesWindowFindTest)
#include "PreferencesWindowFindTest.moc"

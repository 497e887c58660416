#include "KeskTest.h"
#include "common/Figures.h"
#include "SheetsTestKit.h"

#include "engine/Engine.h"
#include "sheets/MaterialsSheet.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

namespace {

// A materials list as the engine answers it, for the stand-in to print.
QByteArray Entry(const QString& name, const QString& library, const QString& family, const QStringList& models,
                 const QString& fields = QString(), const QString& extra = QString()) {
  // Texts are pasted into the JSON unescaped, so a quote or backslash in a name would break the
  // list. The source becomes "shelf" and the name, which the tooltip test relies on. extra lands
  // right after the fields array and has to bring its own leading comma.
  QStringList quoted;
  for (const QString& m : models) quoted << "\"" + m + "\"";
  return QString(R"({"name":"%1","library":"%2","family":"%3","models":[%4],"source":"shelf %1","description":"",)"
                 R"("file":"%1.FCMat","answers":"","fields":[%5]%6})")
      .arg(name, library, family, quoted.join(","), fields, extra)
      .toUtf8();
}

// 17 significant digits bring a double back unchanged: 0.3 is written as 0.29999999999999999 and
// reads as the same number again.
QString Field(const char* key, double value, const char* unit) {
  return QString(R"({"key":"%1","label":"x","flag":"--x","value":%2,"unit":"%3"})")
      .arg(QLatin1String(key), QString::number(value, 'g', 17), QLatin1String(unit));
}

// No yield strength is given, so the yield column of this card stays a dash.
QString SteelFields() {
  return QStringList{Field("Density", 7850, "kg/m^3"), Field("YoungsModulus", 210000, "MPa"),
                     Field("PoissonRatio", 0.3, ""), Field("ThermalConductivity", 45, "W/m/K")}
      .join(",");
}

}  // namespace

// env_ belongs to the class and lives through all its tests, so a variable left set would also
// answer the runs of the next test.
class MaterialsSheetTest : public QObject {
  Q_OBJECT

  SheetsTestKit::Env env_;

  // The list being answered is not enough: a card reading may still be on its way, so the count of
  // running verbs must reach zero too. The wait runs the event loop, which the answers need to
  // arrive. It gives false after 30 seconds, and it is also true for a list that failed.
  static bool Settled(MaterialsSheet& page) {
    return QTest::qWaitFor([&] { return page.LibraryAnswered() && Engine::VerbsRunning() == 0; }, 30000);
  }

  // Gives the lines strictly between the tree's marker and "selected: ". With the marker at index
  // 6 and three lines after it, to stops at 9 and mid(7, 3) is returned; with an empty tree to
  // stays at 6 and nothing is.
  static QStringList TreeLines(const MaterialsSheet& page) {
    const QStringList all = page.WhatItSays().split('\n');
    const qsizetype from = all.indexOf("---- tree ----");
    qsizetype to = from;
    while (to + 1 < all.size() && !all[to + 1].startsWith("selected: ")) ++to;
    return all.mid(from + 1, to - from);
  }

  // Sets what the next run prints, so it is called before the page is built or asked to read
  // again. CardRefusals and ImportAnswers use the same variable for a card and an import: it is
  // not tied to the list.
  void ListOf(const QList<QByteArray>& entries) {
    QByteArray list = "[";
    // A size above 1 means an entry already follows the opening bracket, so the first entry gets
    // no comma.
    for (const QByteArray& entry : entries) list += (list.size() > 1 ? "," : "") + entry;
    env_.Set("KESK_STANDIN_RUN_STDOUT", list + "]");
  }

  // Takes the object name of a form row, not of the box itself, and gives null when there is no
  // such row or it holds no number box.
  static QDoubleSpinBox* Box(MaterialsSheet& page, const char* row) {
    QWidget* widget = page.findChild<QWidget*>(row);
    return widget ? widget->findChild<QDoubleSpinBox*>() : nullptr;
  }

 private slots:
  void initTestCase() { QVERIFY2(!Engine::Locate().isEmpty(), "the stand-in is not beside the tests"); }

  // Runs after each test and each table row, failed ones included. KESK_STANDIN_RUN_HOLD is not
  // listed because the tests that set it take it back as soon as the held run has started.
  void cleanup() {
    env_.Unset("KESK_STANDIN_RUN_STDOUT");
    env_.Unset("KESK_STANDIN_RUN_STDERR");
    env_.Unset("KESK_STANDIN_RUN_EXIT");
    env_.Unset("KESK_STANDIN_RUN_SLEEP_MS");
    // Later tests count on the shipped cards alone, for instance "yours 0" and seven entries, so
    // cards written by an add, an edit or an import must go.
    QDir(qEnvironmentVariable("KESK_HOME") + "/materials").removeRecursively();
  }

  void AJustBuiltPageIsReading() {
    // No event loop runs between building the page and the comparisons, so the answer cannot have
    // arrived yet. The wait at the end lets the run finish before the page is destroyed.
    MaterialsSheet page(nullptr);
    QCOMPARE(page.WhatItSays().split('\n').mid(0, 9),
             QStringList({"shelf: Reading materials...", "library settled: no", "cards listed: 0", "families: 0",
                          "find: (empty)", "shown: 0 cards in 0 families", "---- tree ----", "selected: none",
                          "---- detail ----"}));
    QCOMPARE(page.DetailSaid(), QStringList({"Material", "Name  None selected", "library  reading..."}));
    QVERIFY(Settled(page));
  }

  void GroupsOrderAndNames() {
    // Nine entries give seven lines, as the cards named None and NONE are left out while None-1
    // stays. In a shown name the first hyphen becomes a blank and an underscore a slash, so A-B-C
    // reads "A B-C", but a name that begins with a hyphen is kept as it is. Own cards gather under
    // "Yours" whatever their family, and shipped ones without a family under the library root.
    ListOf({Entry("Steel-AISI_1020", "builtin", "steel", {"elastic"}, SteelFields()),
            Entry("None", "builtin", "steel", {"elastic"}), Entry("NONE", "builtin", "steel", {"elastic"}),
            Entry("None-1", "builtin", "steel", {"elastic"}), Entry("-dash-name", "builtin", "Zinc", {"elastic"}),
            Entry("A-B-C", "builtin", "", {"thermal"}), Entry("Paint", "builtin", "Aaa", {}),
            Entry("Mine", "own", "steel", {"elastic"}), Entry("Steel-AISI_1020", "own", "", {"elastic"})});
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    // Case-sensitive order: "(", "Y", "Z" before "s"; the group with no data goes last.
    QCOMPARE(TreeLines(page), QStringList({"(library root)  (1)", "    A B-C\t-", "Yours  (2)", "    Mine\t-",
                                           "    Steel AISI/1020\t-", "Zinc  (1)", "    -dash-name\t-", "steel  (2)",
                                           "    None 1\t-", "    Steel AISI/1020\t7850", "Aaa  (1)", "    Paint\t-"}));
    QTreeWidget* tree = page.findChild<QTreeWidget*>("MaterialsList");
    // Paint answers no models, so its group comes last although Aaa would sort first, says so in
    // its second column and starts collapsed.
    QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    QCOMPARE(last->text(1), QString("no engineering data"));
    QVERIFY(!last->isExpanded());
    // Index 3 is the steel group, after the root, Yours and Zinc, and child 1 follows "None 1".
    // Columns 2 to 4 are modulus, yield and conductivity.
    QTreeWidgetItem* steel = tree->topLevelItem(3)->child(1);
    QCOMPARE(steel->text(2), QString("210,000"));
    QCOMPARE(steel->text(3), QString("-"));
    QCOMPARE(steel->text(4), QString("45.00"));
    // The two own cards are Mine and the second Steel-AISI_1020, the one answering nothing is
    // Paint, and the thermal one without elastic data is A-B-C.
    QCOMPARE(page.CardsOwn(), 2);
    QCOMPARE(page.CardsAnswerNothing(), 1);
    QCOMPARE(page.CardsThermalNotElastic(), 1);

    // The own card of a name listed twice is the one chosen.
    QString said;
    QVERIFY(page.PickCard("Steel-AISI_1020", said));
    QCOMPARE(page.Chosen()->library, QString("own"));
    QCOMPARE(tree->currentItem()->parent()->text(0), QString("Yours"));
  }

  // A standard steel written at a person's choice (from a study's material list) is the
  // engine's card of that grade, listed with the shipped cards of its family; a card the
  // person made stays under "Yours".
  void AStandardSteelIsListedAsShipped() {
    // Both cards are written before the page is built, and no list is set, so the page reads what
    // the two runs have left behind.
    const EngineReply added = Engine::RunJson({"materials", "add", "--standard", "S275JR"}, 60000);
    QVERIFY2(added.ran && added.exitCode == 0, qPrintable(added.sentence()));
    const EngineReply own = Engine::RunJson({"materials", "add", "--name", "Mine", "--density", "1000 kg/m^3",
                                              "--youngs", "2000 MPa", "--poisson", "0.3"},
                                             60000);
    QVERIFY2(own.ran && own.exitCode == 0, qPrintable(own.sentence()));
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    const QStringList lines = TreeLines(page);
    // The pattern is anchored at both ends and asks for the two blanks and the count, so an
    // indented card line cannot pass for a heading.
    const qsizetype yours = lines.indexOf(QRegularExpression("^Yours  \\(\\d+\\)$"));
    const qsizetype steel = lines.indexOf(QRegularExpression("^Steel  \\(\\d+\\)$"));
    QVERIFY2(yours >= 0 && steel >= 0, qPrintable(lines.join('\n')));
    // Collects the indented lines after a heading until the next heading, and cuts each at its tab
    // to keep the name without the density.
    const auto under = [&lines](qsizetype group) {
      QStringList cards;
      for (qsizetype i = group + 1; i < lines.size() && lines[i].startsWith("    "); ++i)
        cards.append(lines[i].trimmed().section('\t', 0, 0));
      return cards;
    };
    QCOMPARE(under(yours), QStringList{"Mine"});
    QVERIFY2(under(steel).contains("Steel S275JR (EN 10025-2)"), qPrintable(under(steel).join(", ")));
    // Two cards were added and one counts as own: the standard grade is listed as shipped although
    // it was written the same way.
    QCOMPARE(page.CardsOwn(), 1);
  }

  // In inches the list's figures and their headings follow the system, and a card's
  // density in kg/m^3 is shown like any other density.
  void TheListInInches() {
    ListOf({Entry("Steel-AISI_1020", "builtin", "steel", {"elastic"}, SteelFields())});
    // The system is shared by the whole program and a failing QVERIFY leaves the function at once.
    // So all results are first gathered in locals and the setting is put back before anything is
    // checked; otherwise one failure here would leave the later tests in inches.
    Figures::Now().system = Figures::System::Inches;
    MaterialsSheet page(nullptr);
    const bool settled = Settled(page);
    QString said;
    const bool picked = settled && page.PickCard("Steel-AISI_1020", said);
    QTreeWidget* tree = page.findChild<QTreeWidget*>("MaterialsList");
    QStringList heads;
    for (int c = 0; c < tree->columnCount(); ++c) heads << tree->headerItem()->text(c);
    const QTreeWidgetItem* steel = tree->topLevelItem(0)->child(0);
    const QStringList cells{steel->text(1), steel->text(2), steel->text(4)};
    const QStringList detail = page.DetailSaid();
    Figures::Now() = Figures::Setting();
    QVERIFY(picked);
    QCOMPARE(heads, (QStringList{"Material", "Density, lb/in\u00B3", "E, psi", "Yield, psi", "k, BTU/(hr\u00B7ft\u00B7\u00B0F)"}));
    // 7850 kg/m³ is 0.2836 lb/in³, 210000 MPa x 145.0377 is 30,457,925 psi, and 45 W/m/K is 26.00
    // BTU/(hr·ft·°F). The yield column is left out, as the card states none.
    QCOMPARE(cells, (QStringList{"0.2836", "30,457,925", "26.00"}));
    QVERIFY2(detail.contains("Density  0.28359924 lb/in\u00B3"), qPrintable(detail.join('\n')));
  }

  void EngineTextInTooltipsIsPlain() {
    // Qt renders a tooltip that looks like markup, so the page has to escape the engine's text
    // before putting it in a paragraph of its own, whose pre-wrap style keeps the line breaks. The
    // info line gives the same text unescaped.
    ListOf({Entry("<b>Bold</b>", "builtin", "Odd", {"elastic"})});
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    QTreeWidgetItem* card = page.findChild<QTreeWidget*>("MaterialsList")->topLevelItem(0)->child(0);
    QCOMPARE(card->toolTip(0), QString("<p style='white-space:pre-wrap'>&lt;b&gt;Bold&lt;/b&gt;: elastic; usable in "
                                       "a stress study\n\nshelf &lt;b&gt;Bold&lt;/b&gt;</p>"));
    QString said;
    QVERIFY(page.PickCard("<b>Bold</b>", said));
    QCOMPARE(page.InfoLine(), QString("<b>Bold</b>: elastic; usable in a stress study\n\nshelf <b>Bold</b>"));
  }

  void SearchStudyFilterAndCounts() {
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    QTreeWidget* tree = page.findChild<QTreeWidget*>("MaterialsList");
    QCOMPARE(tree->toolTip(), QString("7 materials   elastic 7   strength 0   thermal 6   expansion 6   no data 0   "
                                      "yours 0"));
    // The blanks around the word and its case must not matter: two cards of one family match. The
    // tooltip then gains the number shown, which it lacks while all seven are listed.
    page.Find("  STEEL ");
    QCOMPARE(page.CardsShown(), 2);
    QCOMPARE(page.FamiliesShown(), 1);
    QVERIFY(tree->toolTip().endsWith("yours 0   showing 2"));
    page.Find("");
    // Passing a reason with a list of cards switches the filter on, and the three names leave 3 of
    // 7.
    page.SetStudy("Only materials with thermal data", {"PLA", "ABS", "Oak"});
    QVERIFY(page.StudyFilterOn());
    QCOMPARE(page.CardsShown(), 3);
    page.SetStudyFilter(false);
    QCOMPARE(page.CardsShown(), 7);
    page.SetStudyFilter(true);
    // An empty reason switches the filter off, even though it was on a line earlier and a card is
    // still passed with it.
    page.SetStudy(QString(), {"PLA"});
    QVERIFY(!page.StudyFilterOn());
    QCOMPARE(page.CardsShown(), 7);
  }

  void ChoosingBWhileAIsReadDropsA() {
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    // The first card's reading is held until the second one has answered.
    const KeskTest::RunGate gate("first-card-gate");
    // Only the first reading may be held, so the variable is taken back before the second card is
    // selected. This works because SelectCard() has started its run by the time it returns.
    env_.Set("KESK_STANDIN_RUN_HOLD", gate.Name());
    page.SelectCard("Steel-S235");
    env_.Unset("KESK_STANDIN_RUN_HOLD");
    page.SelectCard("PLA");
    // The group comes from the list and is there at once, while "usable" has to wait for the
    // card's own reading.
    QVERIFY(page.DetailSaid().contains("usable  reading..."));
    QVERIFY(page.DetailSaid().contains("group  Plastic"));
    QTRY_VERIFY(page.DetailSaid().contains("usable  yes"));
    QVERIFY(gate.Release());
    // The released answer for Steel-S235 arrives after PLA's. Waiting until no run is left makes
    // sure it has come in; without the wait the checks below would pass before the late answer
    // could do harm.
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 0, 30000);
    QCOMPARE(page.Card().name, QString("PLA"));
    QCOMPARE(page.ChosenCard(), QString("PLA"));
    QVERIFY(page.DetailSaid().contains("usable  yes"));
    QVERIFY(page.DetailSaid().contains("Density  1240 kg/m³"));
    QVERIFY(page.DetailSaid().contains("Shear modulus  -"));
  }

  void CardRefusals_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QString>("refusal");
    // With code 2 the engine's sentence stands alone, with another code it is wrapped in a longer
    // one. The %1 in it must reach the refusal as typed, which it would not if the sentence were
    // used as a format for arg().
    QTest::newRow("exit 2 is the engine's sentence") << QByteArray() << QByteArray("2") << "no card called %1 here";
    QTest::newRow("other codes")
        << QByteArray() << QByteArray("3")
        << "reading the card stopped with code 3 and an answer this window could not read: no card called %1 here";
    QTest::newRow("not a card") << QByteArray(R"({"name":"X","densityKgM3":1})") << QByteArray("0")
                                << "the card was read, and this window could not read the answer as a card: this "
                                   "object lacks density, Young's modulus or Poisson's ratio. No card the engine "
                                   "reads lacks them";
  }
  void CardRefusals() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, exit);
    QFETCH(QString, refusal);
    MaterialsSheet page(nullptr);
    // The list is read first, as the variables set below would otherwise answer the list and not
    // the card.
    QVERIFY(Settled(page));
    // An empty output column marks a row in which the engine complains on its error stream; the
    // other row sends readable JSON that lacks the figures a card needs.
    if (out.isEmpty()) {
      env_.Set("KESK_STANDIN_RUN_STDERR", "no card called %1 here");
    } else {
      env_.Set("KESK_STANDIN_RUN_STDOUT", out);
    }
    env_.Set("KESK_STANDIN_RUN_EXIT", exit);
    page.SelectCard("PLA");
    QTRY_VERIFY_WITH_TIMEOUT(!page.CardWaiting(), 30000);
    QCOMPARE(page.CardRefusal(), refusal);
    // A refused card keeps its place in the list, so what the list said about it stays in the
    // detail.
    QVERIFY(page.DetailSaid().contains("group  Plastic"));
  }

  void ACardNameIsNeverAnOption() {
    ListOf({Entry("-rf", "builtin", "Odd", {"elastic"}, SteelFields())});
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    page.SelectCard("-rf");
    // Checked with no wait in between: the name is turned down before any run starts, so nothing
    // is pending.
    QVERIFY(!page.CardWaiting());
    QCOMPARE(page.CardRefusal(), QString("-rf was not handed to the engine: it begins with \"-\", so the engine would "
                                         "read it as an option"));
    QString said;
    // The other three required fields are filled with valid figures, so the name is the one thing
    // left to stop the save.
    QVERIFY(page.SetControl("MaterialAddName", "-x", said));
    QVERIFY(page.SetControl("MaterialAddDensity", "1", said));
    QVERIFY(page.SetControl("MaterialAddYoungs", "1", said));
    QVERIFY(page.SetControl("MaterialAddPoisson", "0.3", said));
    QVERIFY(!page.PressWriteCard(said));
    QCOMPARE(said, QString("Cannot save: -x was not handed to the engine: it begins with \"-\", so the engine would "
                           "read it as an option"));
  }

  void SetControlRefusesAndClamps() {
    MaterialsSheet page(nullptr);
    QString said;
    QVERIFY(!page.SetControl("MaterialAddDensity", "abc", said));
    QCOMPARE(said, QString("MaterialAddDensity takes a number and abc is not one"));
    // A figure out of range gives false and still changes the box, which ends at the nearest
    // limit; a text that is no number is refused before that.
    QVERIFY(!page.SetControl("MaterialAddYoungs", "20000000", said));
    QCOMPARE(said, QString("MaterialAddYoungs takes 0 to 10000000 and 20000000 is outside it, so it was clamped to "
                           "10000000"));
    QCOMPARE(Box(page, "MaterialAddYoungs")->value(), 10000000.0);
    QVERIFY(!page.SetControl("Nothing", "1", said));
    QCOMPARE(said, QString("Nothing is not a control this page can set from outside"));
    QVERIFY(page.SetControl("MaterialAddExpansion", "0.000012", said));
    QVERIFY(page.WhatItSays().split('\n').contains("expansion: 1.2e-5"));
    // The checks above need no library. The wait is there so that the run begun by the page ends
    // within this test.
    QVERIFY(Settled(page));
  }

  // The form's figures stay in each field's own unit, as its reason names it; a figure
  // typed with another unit of the field's kind is converted, one of another kind refused
  // under the form and by the hand, the box keeping what it held.
  void AddFormReadsTypedUnits_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("read");
    QTest::addColumn<QString>("refusal");  // the reader's sentence, or empty
    QTest::newRow("density in grams") << "MaterialAddDensity" << "7.85 g/cm3" << 7850.0 << "";
    QTest::newRow("modulus in gigapascals") << "MaterialAddYoungs" << "200 GPa" << 200000.0 << "";
    // 30 x 6.894757 = 206.8427 MPa, which is why the comparison allows 0.01. The rows with a
    // refusal expect 0, the value the box had before anything was typed.
    QTest::newRow("yield in ksi") << "MaterialAddYield" << "30 ksi" << 206.84 << "";
    QTest::newRow("conductivity per millimetre") << "MaterialAddConductivity" << "0.05 W/mm/K" << 50.0 << "";
    QTest::newRow("density as a stress")
        << "MaterialAddDensity" << "7.85 MPa" << 0.0
        << "\"7.85 MPa\" is a stress or pressure, and this box takes a density (kg/m\u00B3, g/cm\u00B3, lb/in\u00B3)";
    QTest::newRow("ratio with a unit")
        << "MaterialAddPoisson" << "0.3 mm" << 0.0 << "\"0.3 mm\" is in mm, and this box takes a plain number";
  }
  void AddFormReadsTypedUnits() {
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(double, read);
    QFETCH(QString, refusal);
    MaterialsSheet page(nullptr);
    // The temporary from toLatin1() lives to the end of this statement, long enough for Box() to
    // use its pointer but not for a pointer kept in a variable.
    QDoubleSpinBox* box = Box(page, row.toLatin1().constData());
    QVERIFY(box);
    // Selecting first makes the typed text replace what is in the box, and Return makes the box
    // take it. The same input is then tried through SetControl(), so both ways in must agree.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY2(std::fabs(box->value() - read) < 0.01, qPrintable(QString::number(box->value())));
    const QString label = page.findChild<QWidget*>(row)->findChild<QLabel*>()->text();
    if (!refusal.isEmpty())
      QCOMPARE(KeskTest::WithHandId<QLabel>(&page, "materials.write-status")->text(), label + "  " + refusal);
    // Clears what the keyboard pass left behind, so the value checked at the end can only come
    // from SetControl().
    box->setValue(0);
    QString said;
    QCOMPARE(page.SetControl(row, typed, said), refusal.isEmpty());
    // The same refusal is introduced by the row's object name here and by the visible label in the
    // form's status line.
    QCOMPARE(said, refusal.isEmpty() ? QString() : row + ": " + refusal);
    QVERIFY(std::fabs(box->value() - read) < 0.01);
  }

  void AddArgumentsAndReadiness() {
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    QString said;
    QVERIFY(page.SetControl("MaterialAddDensity", "7850", said));
    // Density alone is filled in, and the refusal names the required fields that are still
    // missing.
    QVERIFY(!page.PressWriteCard(said));
    QCOMPARE(said, QString("Cannot save: required: name, youngs modulus (MPa), poisson ratio"));
    QVERIFY(page.SetControl("MaterialAddName", "  My Steel ", said));
    QVERIFY(page.SetControl("MaterialAddDescription", "   ", said));
    QVERIFY(page.SetControl("MaterialAddYoungs", "210000", said));
    QVERIFY(page.SetControl("MaterialAddPoisson", "0.3", said));
    QVERIFY(page.SetControl("MaterialAddExpansion", "0.000012", said));
    // The name is trimmed, and a description of blanks is left out altogether. Figures go with
    // their field's unit, the ratio without one. Expansion is sent as 1.2e-05, while the page
    // shows it as 1.2e-5.
    QCOMPARE(page.BuildAddArgs(),
             QList<QString>({"materials", "add", "--name", "My Steel", "--density", "7850 kg/m^3", "--youngs",
                             "210000 MPa", "--poisson", "0.3", "--expansion", "1.2e-05 1/K"}));
    QVERIFY(page.PressWriteCard(said));
    QVERIFY(page.Writing());
    // The second press comes before the event loop has run, so the first save is still under way
    // and has to block it.
    QVERIFY(!page.PressWriteCard(said));
    QCOMPARE(said, QString("Cannot save: saving"));
    QTRY_VERIFY_WITH_TIMEOUT(!page.Writing(), 30000);
    QCOMPARE(page.WriteStatus(), QString("Saved My Steel.json"));
    // After a save the page reads the list again, so the new card can be counted and found chosen
    // once that reading is done.
    QVERIFY(Settled(page));
    QCOMPARE(page.CardsOwn(), 1);
    QCOMPARE(page.ChosenCard(), QString("My Steel"));
    QCOMPARE(page.Chosen()->library, QString("own"));
    QVERIFY(page.DetailSaid().contains("Expansion  1.2e-5 1/K"));
  }

  void EditSendsOnlyWhatChanged() {
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    QString said;
    QVERIFY(page.PickCard("Steel-S235", said));
    QVERIFY(page.PressEditCard(said));
    QList<QString> changed;
    // Nothing after the card's name means the form was filled from the card and each field
    // compares equal to what it was loaded with.
    QCOMPARE(page.BuildEditArgs(changed), QList<QString>({"materials", "edit", "Steel-S235"}));
    QVERIFY(!page.PressWriteCard(said));
    QCOMPARE(said, QString("Cannot save: nothing changed"));
    // Back to "not set" sends nothing; a new value goes in the field's own unit.
    QVERIFY(page.SetControl("MaterialAddShear", "0", said));
    QVERIFY(page.SetControl("MaterialAddYield", "240", said));
    QVERIFY(page.SetControl("MaterialAddDescription", "", said));
    // A cleared description counts as a change and is sent as an empty argument, unlike in the add
    // form, where a blank one is dropped. The zeroed shear modulus is neither sent nor listed as
    // changed.
    QCOMPARE(page.BuildEditArgs(changed), QList<QString>({"materials", "edit", "Steel-S235", "--set",
                                                          "yield=240 MPa", "--description", ""}));
    QCOMPARE(changed, QList<QString>({"yield strength", "description"}));
    QVERIFY(page.PressWriteCard(said));
    QTRY_VERIFY_WITH_TIMEOUT(!page.Writing(), 30000);
    QCOMPARE(page.WriteStatus(), QString("Saved Steel-S235.json  changed yield strength, description  (your own "
                                         "copy; the shipped one is kept)"));
    QVERIFY(Settled(page));
    // Editing a shipped card leaves it alone and writes an own copy under the same name, which is
    // then the one chosen. Its shear modulus is still 81000 MPa, so setting the box to 0 did not
    // erase it.
    QCOMPARE(page.Chosen()->library, QString("own"));
    QVERIFY(page.DetailSaid().contains("Yield strength  240 MPa"));
    QVERIFY(page.DetailSaid().contains("Shear modulus  81000 MPa"));
  }

  void EditLoadsValuesInTheBoxUnit() {
    // The first two fields come in units other than the form's: 7.85 g/cm³ must load as 7850 kg/m³
    // and 210 GPa as 210000 MPa. The last two cannot be loaded, one for its size and one for a
    // unit that is no unit of specific heat.
    const QString fields = QStringList{Field("Density", 7.85, "g/cm^3"), Field("YoungsModulus", 210, "GPa"),
                                       Field("PoissonRatio", 0.3, ""), Field("ShearModulus", 2e7, "MPa"),
                                       Field("SpecificHeat", 3, "furlongs")}
                               .join(",");
    ListOf({Entry("Odd", "own", "", {"elastic"}, fields)});
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    QString said;
    QVERIFY(page.PickCard("Odd", said));
    QVERIFY(page.PressEditCard(said));
    QCOMPARE(Box(page, "MaterialAddDensity")->value(), 7850.0);
    QCOMPARE(Box(page, "MaterialAddYoungs")->value(), 210000.0);
    // Values the box cannot hold stay as the card has them, not clamped into it.
    QCOMPARE(Box(page, "MaterialAddShear")->value(), 0.0);
    QCOMPARE(Box(page, "MaterialAddSpecificHeat")->value(), 0.0);
    QList<QString> changed;
    // A box left at 0 because its value could not be loaded must not count as an edit, or saving
    // would touch a figure the person was never shown.
    QCOMPARE(page.BuildEditArgs(changed), QList<QString>({"materials", "edit", "Odd"}));
    QVERIFY(page.SetControl("MaterialAddShear", "80000", said));
    QCOMPARE(page.BuildEditArgs(changed),
             QList<QString>({"materials", "edit", "Odd", "--set", "shear=80000 MPa"}));
  }

  void ImportReportsEachCard() {
    QTemporaryDir dir;
    // The folder name has blanks in it, so the path must reach the engine as one argument.
    QVERIFY(QDir().mkpath(dir.filePath("in a folder")));
    const QString path = dir.filePath("in a folder/metals.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A property points by its id to a Metadata block that comes after the materials, so names and
    // units are known only once the whole file is read. Copper has the three required figures plus
    // two thermal ones; Brass has a density and nothing else.
    file.write(R"(<?xml version="1.0"?>
<MatML_Doc>
  <Material><BulkDetails><Name>Copper-C110</Name><Class><Name>Copper</Name></Class>
    <PropertyData property="d"><Data format="float">8.94</Data></PropertyData>
    <PropertyData property="e"><Data format="float">115</Data></PropertyData>
    <PropertyData property="p"><Data format="float">0.34</Data></PropertyData>
    <PropertyData property="k"><Data format="float">388</Data></PropertyData>
    <PropertyData property="c"><Data format="float">385</Data></PropertyData>
  </BulkDetails></Material>
  <Material><BulkDetails><Name>Brass</Name>
    <PropertyData property="d"><Data format="float">8.5</Data></PropertyData>
  </BulkDetails></Material>
  <Metadata>
    <PropertyDetails id="d"><Name>Density</Name><Units><Unit><Name>g/cm^3</Name></Unit></Units></PropertyDetails>
    <PropertyDetails id="e"><Name>Young's Modulus</Name><Units><Unit><Name>GPa</Name></Unit></Units></PropertyDetails>
    <PropertyDetails id="p"><Name>Poisson's Ratio</Name></PropertyDetails>
    <PropertyDetails id="k"><Name>Thermal Conductivity</Name><Units><Unit><Name>W/m/K</Name></Unit></Units></PropertyDetails>
    <PropertyDetails id="c"><Name>Specific Heat</Name><Units><Unit><Name>J/kg/K</Name></Unit></Units></PropertyDetails>
  </Metadata>
</MatML_Doc>
)");
    // Closing writes out the buffered bytes, which another process is about to read.
    file.close();
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    QString why;
    QVERIFY(page.ImportMatml(path, why));
    QVERIFY(page.Importing());
    // No event loop has run since the first call, so the import is still going and a second one
    // must be refused.
    QVERIFY(!page.ImportMatml(path, why));
    QCOMPARE(why, QString("Import already running."));
    QTRY_VERIFY_WITH_TIMEOUT(!page.Importing(), 30000);
    QCOMPARE(page.ImportStatus(), QString("Imported metals.xml: added Copper-C110  (elastic, thermal); refused: Brass "
                                          "lacks density, Young's modulus or Poisson's ratio, so it was not added"));
    QVERIFY(Settled(page));
    QCOMPARE(page.CardsOwn(), 1);
    QVERIFY(page.WhatItSays().split('\n').contains("last import: " + page.ImportStatus()));

    // A path that does not exist is refused at once through why, with no run to wait for.
    QVERIFY(!page.ImportMatml(dir.filePath("gone.xml"), why));
    QCOMPARE(why, QString("%1 not found.").arg(dir.filePath("gone.xml")));
  }

  void ImportAnswers_data() {
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<QString>("status");
    // An array is read card by card even with a failing exit code, as one refused material does
    // not undo the others. Of the written path just the file name is shown.
    QTest::newRow("array with a failing code")
        << QByteArray(R"([{"written":"/x/Own-1.json","placed":["a","b"]},{"refused":"no name"}])") << QByteArray()
        << QByteArray("1") << "Imported m.xml: added Own-1.json  (a, b); refused: no name";
    QTest::newRow("empty array") << QByteArray("[]") << QByteArray() << QByteArray("0")
                                 << "Imported m.xml: no material found in that file";
    QTest::newRow("not an array") << QByteArray(R"({"x":1})") << QByteArray() << QByteArray("0")
                                  << R"(Import of m.xml failed: {"x":1})";
    // Of a message with several lines, the status takes the first.
    QTest::newRow("refused") << QByteArray() << QByteArray("m.xml is not MatML\nsecond line") << QByteArray("2")
                             << "Import of m.xml failed: m.xml is not MatML";
  }
  void ImportAnswers() {
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, exit);
    QTemporaryDir dir;
    // The file stays empty because the answer comes from the variables; it has to exist, as a
    // missing path is refused before any run starts.
    QFile file(dir.filePath("m.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    // Set after the list was read, and just for columns with content, so that an empty column
    // leaves its variable unset.
    if (!out.isEmpty()) env_.Set("KESK_STANDIN_RUN_STDOUT", out);
    if (!err.isEmpty()) env_.Set("KESK_STANDIN_RUN_STDERR", err);
    env_.Set("KESK_STANDIN_RUN_EXIT", exit);
    QString why;
    QVERIFY(page.ImportMatml(dir.filePath("m.xml"), why));
    QTRY_VERIFY_WITH_TIMEOUT(!page.Importing(), 30000);
    QTEST(page.ImportStatus(), "status");
  }

  void AStaleListIsDropped() {
    MaterialsSheet page(nullptr);
    QVERIFY(Settled(page));
    ListOf({Entry("Old", "builtin", "Gone", {"elastic"})});
    // The stale list is held until the later one has answered.
    const KeskTest::RunGate gate("stale-list-gate");
    // The first request is held and would list the card Old. Both variables are then taken back,
    // so the second request runs freely and gets the seven shipped cards.
    env_.Set("KESK_STANDIN_RUN_HOLD", gate.Name());
    page.AskLibrary();
    env_.Unset("KESK_STANDIN_RUN_STDOUT");
    env_.Unset("KESK_STANDIN_RUN_HOLD");
    page.AskLibrary();
    QTRY_VERIFY(page.LibraryAnswered());
    QVERIFY(gate.Release());
    // As with the held card above, the late list must really have come in before its absence from
    // the page proves anything.
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 0, 30000);
    QVERIFY(page.LibraryAnswered());
    QCOMPARE(page.Entries().size(), 7);
    QVERIFY(!page.WhatItSays().contains("Old"));
  }

  void AFailedListSaysWhy() {
    env_.Set("KESK_STANDIN_RUN_STDERR", "the shelf is locked");
    env_.Set("KESK_STANDIN_RUN_EXIT", "1");
    MaterialsSheet page(nullptr);
    // A failed list counts as answered too, so this wait succeeds and the refusal is read from the
    // page's text.
    QVERIFY(Settled(page));
    const QStringList lines = page.WhatItSays().split('\n');
    QCOMPARE(lines.mid(0, 3), QStringList({"shelf: Materials not read: the shelf is locked", "library settled: yes",
                                           "library refused: the shelf is locked"}));
    QCOMPARE(page.DetailSaid(),
             QStringList({"Material", "Name  None selected", "Materials not read", "refused  the shelf is locked"}));
    QString said;
    QVERIFY(!page.PickCard("PLA", said));
    QCOMPARE(said, QString("Material PLA not found in the library."));
  }

  // The page as narrow as the window leaves it on a laptop screen: the list shows every
  // column whole with its header, also when the list came before the page was shown and
  // the window's style then gave it a larger font, and picking a card, whose tip fills
  // the info line, leaves Assign to Study where the pointer is about to click it.
  void aNarrowPageKeepsTheListWholeAndStill_data() {
    // In the second row the columns are first sized for a hidden page and a smaller font, so they
    // have to be sized anew once the page is shown.
    QTest::addColumn<bool>("readHidden");
    QTest::newRow("listed while shown") << false;
    QTest::newRow("listed before it was shown, then restyled") << true;
  }
  void aNarrowPageKeepsTheListWholeAndStill() {
    QFETCH(bool, readHidden);
    MaterialsSheet page(nullptr);
    page.resize(1010, 560);
    if (readHidden) {
      QVERIFY(Settled(page));
      page.setStyleSheet("QTreeView, QHeaderView { font-size: 17px; }");
    }
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(Settled(page));
    auto* tree = page.findChild<QTreeWidget*>("MaterialsList");
    auto* assign = KeskTest::WithHandId<QPushButton>(&page, "materials.assign");
    QVERIFY(tree && assign);
    QTRY_VERIFY(tree->topLevelItemCount() > 0);
    QCoreApplication::processEvents();
    const int last = tree->columnCount() - 1;
    // The last column ends inside the list's view, once the page has settled its columns.
    const auto whole = [tree, last] {
      // The width the last heading needs is added to where its column starts, not the width it has
      // now. A last column squeezed below its heading therefore fails too, even with no scroll bar
      // in sight.
      return !tree->horizontalScrollBar()->isVisible() &&
             tree->header()->sectionViewportPosition(last) + tree->header()->sectionSizeHint(last) <=
                 tree->viewport()->width();
    };
    QTRY_VERIFY2(whole(), qPrintable(QString("%1 of %2").arg(tree->header()->length()).arg(tree->viewport()->width())));
    const QPoint before = assign->mapTo(&page, QPoint(0, 0));
    QString said;
    QVERIFY(page.PickCard("Aluminium-6061-T6", said));
    // Three line breaks make a tip of four lines, tall enough to push the button down if the info
    // line were allowed to grow.
    QCOMPARE(page.InfoLine().count('\n'), 3);
    // The card's reading fills in more rows when it arrives, so the button's position is compared
    // after that and not just after the pick.
    QTRY_VERIFY_WITH_TIMEOUT(!page.CardWaiting(), 30000);
    QCoreApplication::processEvents();
    QCOMPARE(assign->mapTo(&page, QPoint(0, 0)), before);
  }

  void FocusControlAnswersWithTheReason() {
    MaterialsSheet page(nullptr);
    page.resize(1200, 800);
    page.show();
    // A widget gets the keyboard focus only in an active window, so being shown is not enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QVERIFY(Settled(page));
    QString said;
    QVERIFY(!page.FocusControl("Nowhere", said));
    QCOMPARE(said, QString("there is no control called Nowhere on the materials page"));
    // The form's row exists but is not on screen at this point, which must give another reason
    // than a name that does not exist.
    QVERIFY(!page.FocusControl("MaterialAddDensity", said));
    QCOMPARE(said, QString("MaterialAddDensity is not on screen, so the keyboard cannot reach it"));
    QVERIFY(page.FocusControl("MaterialsFind", said));
    QCOMPARE(said, QString("Filters by name, group, description or data"));
    QVERIFY(page.PickCard("PLA", said));
    QVERIFY(page.FocusControl("MaterialsList", said));
    // On success said holds the tip of the focused control. For the list that is the tip of the
    // chosen card, the same text as the info line.
    QVERIFY(said.startsWith("PLA: elastic, thermal, expansion; usable in a stress study\n\nShipped with the engine"));
    QCOMPARE(page.InfoLine(), said);
    QTRY_VERIFY_WITH_TIMEOUT(!page.CardWaiting(), 30000);
    // The card's rows are laid out by the event loop after the answer is read.
    QTRY_VERIFY2(page.FocusControl("MaterialsCardFull", said), qPrintable(said));
    QCOMPARE(said, QString("Density, Young's modulus and Poisson's ratio are all stated"));
    // A shipped card says where it comes from in a designer's words, and names its file
    // as it stands in that library.
    const QStringList detail = page.DetailSaid();
    QVERIFY2(detail.contains("source  Shipped with the engine"), qPrintable(detail.join(" | ")));
    QVERIFY2(detail.contains("file  PLA.FCMat"), qPrintable(detail.join(" | ")));
  }
};

KESK_TEST(MaterialsSheetTest)
#include "MaterialsSheetTest.moc"

/*
 * Checks the sentences, titles and measures that PartRevisionRules derives from spec JSON, names
 * and paths, and the hold it puts on a panel's scroll areas. Most tests are tables: Qt Test runs a
 * slot once for each row added by the slot of the same name ending in _data, and QFETCH reads the
 * columns by name, so names and types must match on both sides. The builders at the top make the
 * JSON trees, whose nesting gives the node addresses used in the expectations. The last test works
 * on real widgets and has no table.
 */
#include "KeskTest.h"

#include "common/Samples.h"
#include "project/SpecNames.h"
#include "window/part/PartRevisionRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

QJsonObject RulesPad(double heightMm) {
  return QJsonObject{{"kind", "pad"}, {"sketch", "base"}, {"heightMm", heightMm}};
}

// The tree hangs under "solid", so node addresses start there: the root is "solid" and the node
// under its "of" is "solid.of".
QJsonObject RulesSpec(const QString& name, const QJsonObject& solid) {
  return QJsonObject{{"name", name}, {"solid", solid}};
}

// A hole cut into a pad at an offset, depth deep.
QJsonObject RulesHole(double depth, double x, double y, double padHeight, const QString& face = "top") {
  // The pad is nested under "of", so a change of padHeight alters the material under the hole
  // while the hole's own members stay equal.
  return QJsonObject{{"kind", "hole"},
                     {"face", face},
                     {"depthMm", depth},
                     {"diameterMm", 4},
                     {"offsetMm", QJsonArray{x, y}},
                     {"of", RulesPad(padHeight)}};
}

}  // namespace

class PartRevisionRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void RolesMoved_data() {
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<QString>("said");
    QTest::newRow("none") << QJsonArray() << "";
    // The second row has no "to", so it is neither listed nor counted, and a count of 1 takes the
    // singular "name".
    QTest::newRow("one, a row without to left out")
        << QJsonArray{QJsonObject{{"from", "top"}, {"to", "solid.of:top"}}, QJsonObject{{"from", "side"}}}
        << "1 face name moved under the new node: top to solid.of:top";
    QTest::newRow("two") << QJsonArray{QJsonObject{{"from", "top"}, {"to", "a:top"}},
                                       QJsonObject{{"from", "end"}, {"to", "a:end"}}}
                         << "2 face names moved under the new node: top to a:top; end to a:end";
  }

  void RolesMoved() {
    QFETCH(QJsonArray, rows);
    QFETCH(QString, said);
    QCOMPARE(PartRevisionRules::RolesMovedSaid(rows), said);
  }

  // Two specs are told apart by name first, then by the members of their nodes; when the shape of
  // the tree differs, one sentence on node counts stands for everything.
  void DescribesWhatChanged_data() {
    QTest::addColumn<QJsonObject>("before");
    QTest::addColumn<QJsonObject>("after");
    QTest::addColumn<QString>("said");
    const QJsonObject pad10 = RulesPad(10);
    QTest::newRow("nothing") << RulesSpec("a", pad10) << RulesSpec("a", pad10) << QString();
    QTest::newRow("name only") << RulesSpec("a", pad10) << RulesSpec("b", pad10) << "name a -> b";
    // The expected node name comes from SolidRowName of the later node, so this row does not fix
    // how such a name is worded.
    QTest::newRow("a height") << RulesSpec("a", pad10) << RulesSpec("a", RulesPad(12.5))
                              << QString("%1 heightMm 10 -> 12.5").arg(SolidRowName(RulesPad(12.5)));
    // Three members differ from pad10: draftDeg, heightMm and sketch. QJsonObject keeps its keys
    // sorted, so draftDeg is the one spelled out, with "none" for the value it lacked before, and
    // the other two become "and 2 more".
    QJsonObject many = RulesPad(11);
    many["sketch"] = "other";
    many["draftDeg"] = 2;
    const QString manyName = SolidRowName(many);
    QTest::newRow("name and three members")
        << RulesSpec("a", pad10) << RulesSpec("b", many)
        << QString("name a -> b; %1 draftDeg none -> 2 and 2 more").arg(manyName);
    // The name changes from a to b here as well, yet the sentence on the tree is expected alone. A
    // changed kind is told this way even when the node count stays at 1.
    QTest::newRow("a kind changed") << RulesSpec("a", pad10)
                                    << RulesSpec("b", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{1, 2, 3}}})
                                    << "the tree went from 1 to 1 nodes";
    // "of" goes from the string "x" to a pad object, and an object with a kind counts as a node,
    // hence 1 to 2. The depth and other members the hole gains are not listed.
    QTest::newRow("a member became a node")
        << RulesSpec("a", QJsonObject{{"kind", "hole"}, {"of", "x"}}) << RulesSpec("a", RulesHole(5, 0, 0, 10))
        << "the tree went from 1 to 2 nodes";
    // Arrays are written with ", " between the values, and 0.1 must come out in its short form,
    // not with the digits of its binary value.
    QTest::newRow("an array and a small number")
        << RulesSpec("a", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{1, 2, 3}}})
        << RulesSpec("a", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{1, 2, 0.1}}})
        << QString("%1 sizeMm 1, 2, 3 -> 1, 2, 0.1")
               .arg(SolidRowName(QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{1, 2, 0.1}}}));
  }
  void DescribesWhatChanged() {
    QFETCH(QJsonObject, before);
    QFETCH(QJsonObject, after);
    QFETCH(QString, said);
    QCOMPARE(PartRevisionRules::DescribeSpecChange(before, after), said);
  }

  void SaysHolesThatNoLongerGoThrough_data() {
    QTest::addColumn<QJsonObject>("before");
    QTest::addColumn<QJsonObject>("after");
    QTest::addColumn<QString>("said");
    // The name is taken from a hole at 0, 0 on "top", while rows below use other offsets and a
    // node address as face. They match as long as the row name depends on neither.
    const QString hole = SolidRowName(RulesHole(10, 0, 0, 12));
    // A depth equal to the height counts as through: 10 in 10 goes through, 10 in 12 does not, so
    // this hole is reported.
    QTest::newRow("the pad grew") << RulesSpec("a", RulesHole(10, 3, 4.5, 10)) << RulesSpec("a", RulesHole(10, 3, 4.5, 12))
                                  << QString("%1 at 3, 4.5 is 10 mm deep in the 12 mm pad now, so it no longer goes "
                                             "through")
                                         .arg(hole);
    // With 8 mm in a 10 mm pad the hole was blind from the start, so nothing was lost when the pad
    // grew.
    QTest::newRow("it never went through")
        << RulesSpec("a", RulesHole(8, 0, 0, 10)) << RulesSpec("a", RulesHole(8, 0, 0, 12)) << QString();
    // The depth may exceed the height: 12 is still at least 11, so the hole stays through.
    QTest::newRow("still through") << RulesSpec("a", RulesHole(12, 0, 0, 10)) << RulesSpec("a", RulesHole(12, 0, 0, 11))
                                   << QString();
    // Same numbers as a growing pad that is reported on "top", but a hole in the side does not run
    // along the height, so nothing is said.
    QTest::newRow("a side face") << RulesSpec("a", RulesHole(10, 0, 0, 10, "side"))
                                 << RulesSpec("a", RulesHole(10, 0, 0, 12, "side")) << QString();
    // The earlier spec has a pad at "solid" and no hole there, so there is no earlier state in
    // which a hole went through.
    QTest::newRow("not a hole before") << RulesSpec("a", RulesPad(10)) << RulesSpec("a", RulesHole(10, 0, 0, 12))
                                       << QString();
    // Two holes in one pad, on its top by the node's address.
    const auto two = [](double height) {
      // Once nested, the outer hole is "solid", this one "solid.of" and the pad "solid.of.of",
      // which is the address both faces name.
      QJsonObject inner = RulesHole(10, 1, 1, height, "node:solid.of.of:top");
      // The pad height of 0 is never used, because the next line replaces the whole "of" with the
      // inner hole.
      QJsonObject outer = RulesHole(10, 2, 2, 0, "node:solid.of.of:top");
      outer["of"] = inner;
      return RulesSpec("a", outer);
    };
    // Holes with the same depth and pad share one sentence, listed from the outside in: the outer
    // at 2, 2 before the inner at 1, 1. The single arg fills both places marked %1.
    QTest::newRow("two alike") << two(10) << two(12)
                               << QString("2 holes no longer go through, each 10 mm deep in the 12 mm pad: %1 at 2, 2; "
                                          "%1 at 1, 1")
                                      .arg(hole);
  }
  void SaysHolesThatNoLongerGoThrough() {
    QFETCH(QJsonObject, before);
    QFETCH(QJsonObject, after);
    QFETCH(QString, said);
    QCOMPARE(PartRevisionRules::HolesNoLongerThroughSaid(before, after), said);
  }

  // A thickness of -1 means none could be told; the kind is expected even then.
  void TellsTheThicknessUnderANode_data() {
    QTest::addColumn<QJsonObject>("solid");
    QTest::addColumn<double>("mm");
    QTest::addColumn<QString>("kind");
    QTest::newRow("pad") << RulesPad(7) << 7.0 << "pad";
    // A box's thickness is the third entry of sizeMm, so the next row, with two entries, gives -1.
    QTest::newRow("box") << QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{1, 2, 3}}} << 3.0 << "box";
    QTest::newRow("short box") << QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{1, 2}}} << -1.0 << "box";
    QTest::newRow("sphere") << QJsonObject{{"kind", "sphere"}, {"radiusMm", 2}} << -1.0 << "sphere";
    // The hole is passed over to the pad it cuts: the answer is the pad's 9 and "pad", not the
    // hole's depth of 1 or its kind.
    QTest::newRow("through a hole") << RulesHole(1, 0, 0, 9) << 9.0 << "pad";
  }
  void TellsTheThicknessUnderANode() {
    QFETCH(QJsonObject, solid);
    QFETCH(double, mm);
    QFETCH(QString, kind);
    QString found;
    QCOMPARE(PartRevisionRules::ThicknessUnder(RulesSpec("a", solid), "solid", &found), mm);
    QCOMPARE(found, kind);
  }

  // A tab's title is its name, a study's its record's stem and word, kept apart from
  // the titles in use by the kind's suffix and then a number.
  void TitlesADocument_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("inUse");
    QTest::addColumn<QString>("title");
    // Titles are compared by case, so "Gear" in use does not clash with "gear".
    QTest::newRow("free") << "part" << "gear" << "/p/gear.json" << QStringList{"Gear"} << "gear";
    QTest::newRow("built part") << "part" << "gear" << "/p/gear.json" << QStringList{"gear"} << "gear built";
    // The plain name and the suffixed one are both taken, so a number follows, starting at 2; the
    // next row shows it counting on to 3.
    QTest::newRow("kernel part twice")
        << "part on the kernel" << "gear" << "/p" << QStringList{"gear", "gear (editable)"} << "gear (editable) 2";
    QTest::newRow("kernel part thrice") << "part on the kernel" << "gear" << "/p"
                                        << QStringList{"gear", "gear (editable)", "gear (editable) 2"}
                                        << "gear (editable) 3";
    QTest::newRow("other kind") << "section" << "cut" << "/p/cut.json" << QStringList{"cut"} << "cut section";
    // The stem ends at the first dot, so "bracket.old.cadstress.json" gives "bracket", while the
    // word comes from the ending.
    QTest::newRow("stress study") << "study" << "bracket.old.cadstress.json" << "x/bracket.old.cadstress.json"
                                  << QStringList{} << "bracket stress";
    QTest::newRow("thermal study in use") << "study" << "fin.cadthermal.json" << "/p/fin.cadthermal.json"
                                          << QStringList{"fin heat"} << "fin heat study";
    // Without a known study ending there is no word to add, so the file name is kept whole, ending
    // included.
    QTest::newRow("study of another record") << "study" << "notes.json" << "/p/notes.json" << QStringList{}
                                             << "notes.json";
    // A shipped sample's answer is named by the sample, in its copy and where it ships;
    // the same file name elsewhere, or another record beside it, keeps the file's name.
    const Sample* sample = Samples::Find(QStringLiteral("con-rod"));
    // A failed QVERIFY returns from this function at once, so the sample is not dereferenced below
    // when it was not found.
    QVERIFY(sample && sample->answer == QLatin1String("rod-compression-tension.cadstress.json"));
    const QString copy = Samples::CopyDir(*sample, Samples::CopyParent());
    QTest::newRow("a sample's answer in its copy") << "study" << sample->answer << copy + '/' + sample->answer
                                                   << QStringList{} << "V6 Connecting Rod: answer";
    QTest::newRow("a sample's answer where it ships")
        << "study" << sample->answer << Samples::ShippedDir(*sample) + '/' + sample->answer << QStringList{}
        << "V6 Connecting Rod: answer";
    // The extra "/./" spells the same place differently and must still be recognised as the
    // sample's answer; since that title is in use, the suffix follows.
    QTest::newRow("a sample's answer open already") << "study" << sample->answer << copy + "/./" + sample->answer
                                                    << QStringList{"V6 Connecting Rod: answer"}
                                                    << "V6 Connecting Rod: answer study";
    QTest::newRow("the answer's file name in a project") << "study" << sample->answer << "/p/" + sample->answer
                                                         << QStringList{} << "rod-compression-tension stress";
    QTest::newRow("another record in the sample's copy") << "study" << "other.cadstress.json"
                                                         << copy + "/other.cadstress.json" << QStringList{}
                                                         << "other stress";
  }
  void TitlesADocument() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QStringList, inUse);
    QFETCH(QString, title);
    QCOMPARE(PartRevisionRules::DocumentTitle(kind, name, path, inUse), title);
  }

  void NamesTheStudyOfARecord_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("word");
    QTest::newRow("stress") << "/p/a.cadstress.json" << "stress";
    QTest::newRow("thermal") << "a.b.cadthermal.json" << "heat";
    // The ending is matched by case, so capitals give no word.
    QTest::newRow("upper case") << "/p/A.CADSTRESS.JSON" << "";
    // The ending counts at the end of the file name, not in a folder's name.
    QTest::newRow("only its folder") << "/p.cadstress.json/a.json" << "";
  }
  void NamesTheStudyOfARecord() {
    QFETCH(QString, path);
    QFETCH(QString, word);
    QCOMPARE(PartRevisionRules::StudyWord(path), word);
  }

  // Of a panel's scroll areas, those that never show a horizontal bar are held at 0 and
  // their content asks for no width; the others are left as they are.
  void HoldsPanelsFromScrollingSideways() {
    // A null panel is allowed and counts no areas.
    QCOMPARE(PartRevisionRules::HoldFromScrollingSideways(nullptr), 0);
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    QList<QScrollArea*> areas;
    for (int i = 0; i < 3; ++i) {
      // The panel owns the areas and each area owns its content through setWidget, so the raw
      // pointers in the list stay valid until the panel goes at the end of the test.
      auto* area = new QScrollArea(&panel);
      auto* content = new QWidget;
      // Content 900 wide in a panel of 300 gives every area a reason to scroll sideways.
      content->setMinimumSize(900, 400);
      content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
      area->setWidget(content);
      area->setHorizontalScrollBarPolicy(i < 2 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
      layout->addWidget(area);
      areas << area;
    }
    panel.resize(300, 900);
    QCOMPARE(PartRevisionRules::HoldFromScrollingSideways(&panel), 2);
    for (int i = 0; i < 3; ++i) {
      const bool held = i < 2;
      const QSizePolicy policy = areas[i]->widget()->sizePolicy();
      // Ignored drops the content's wish for width; the vertical Fixed set above must survive the
      // change.
      QCOMPARE(policy.horizontalPolicy(), held ? QSizePolicy::Ignored : QSizePolicy::Preferred);
      QCOMPARE(policy.verticalPolicy(), QSizePolicy::Fixed);
      // The range is opened by hand so that 250 is a reachable value. A held bar then reads 0
      // because it is held, not because its range is empty.
      areas[i]->horizontalScrollBar()->setRange(0, 600);
      areas[i]->horizontalScrollBar()->setValue(250);
      QCOMPARE(areas[i]->horizontalScrollBar()->value(), held ? 0 : 250);
    }
  }
};

KESK_TEST(PartRevisionRulesTest)
#include "PartRevisionRulesTest.moc"

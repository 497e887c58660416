/*
 * Checks how widgets get their handId property and how the global controlsRevision counter moves
 * when an id is set, changed or lost with its widget. Two table-driven tests pin the text helpers
 * that turn a button label into a tip or an id word. The last three tests run HandIdButtons over
 * whole dialog button boxes, where an id is the given prefix, a dot and the button's word.
 */
#include "KeskTest.h"
#include "common/HandId.h"
#include "common/ModelHand.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Ids come in the order of box.buttons(), so a caller that compares the whole list sorts it first.
// A button without the property still adds an empty string, so a missed button shows up in the
// comparison.
QStringList HandIds(const QDialogButtonBox& box) {
  QStringList ids;
  for (QAbstractButton* button : box.buttons()) ids << button->property("handId").toString();
  return ids;
}

}  // namespace

class HandIdTest : public QObject {
  Q_OBJECT

 private slots:
  void counterFollowsSetChangeAndDeath() {
    auto* field = new QLineEdit;
    // The counter is shared by the whole process and other tests move it too, so only differences
    // from this reading mean anything.
    const std::uint64_t start = controlsRevision;
    HandId(field, QStringLiteral("new-part.name"));
    QCOMPARE(field->property("handId").toString(), QStringLiteral("new-part.name"));
    QCOMPARE(controlsRevision, start + 1);
    // Setting the id it already has must not count, so the counter stays at start + 1.
    HandId(field, QStringLiteral("new-part.name"));
    QCOMPARE(controlsRevision, start + 1);
    HandId(field, QStringLiteral("new-part.title"));
    QCOMPARE(field->property("handId").toString(), QStringLiteral("new-part.title"));
    QCOMPARE(controlsRevision, start + 2);
    // One destroyed connection however often the id changed.
    delete field;
    // Two ids were set, yet deletion adds one: start + 2 becomes start + 3. A connection made at
    // each change would give start + 4.
    QCOMPARE(controlsRevision, start + 3);
  }

  void noIdNoCount() {
    auto* plain = new QLineEdit;
    // Never handed to HandId, so its deletion shows that objects without an id leave the counter
    // alone.
    auto* object = new QObject;
    const std::uint64_t start = controlsRevision;
    HandId(plain, QString());
    // isValid() tells a property that was never set from one set to an empty string; comparing
    // toString() would pass for both.
    QVERIFY(!plain->property("handId").isValid());
    // A null widget is accepted and ignored, even with a real id.
    HandId(nullptr, QStringLiteral("x.y"));
    delete plain;
    delete object;
    QCOMPARE(controlsRevision, start);
  }

  // Emptying an id is a change like any other: setting gives start + 1, emptying start + 2. The
  // widget was tracked from its first id on, so its death still counts and gives start + 3, unlike
  // a widget that never had one.
  void emptiedIdStillCountsAtDeath() {
    auto* field = new QLineEdit;
    const std::uint64_t start = controlsRevision;
    HandId(field, QStringLiteral("a.b"));
    HandId(field, QString());
    QCOMPARE(field->property("handId").toString(), QString());
    QCOMPARE(controlsRevision, start + 2);
    delete field;
    QCOMPARE(controlsRevision, start + 3);
  }

  void defaultTip_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tip");
    QTest::newRow("mnemonic") << "&Open"
                              << "Open";
    // A doubled ampersand stands for one literal "&", while a single one is only a mnemonic mark
    // and vanishes. The closing dots go too.
    QTest::newRow("doubled ampersand") << "Save && Close..."
                                       << "Save & Close";
    QTest::newRow("ampersand in word") << "R&&D"
                                       << "R&D";
    QTest::newRow("trailing mark") << "Fit &"
                                   << "Fit";
    QTest::newRow("ellipsis character") << "&Open\u2026"
                                        << "Open";
    // Three dots are taken off once, not repeatedly: six dots leave three.
    QTest::newRow("only one three dots") << "Wait......"
                                         << "Wait...";
    // The three dots go first and then the ellipsis character they uncovered, so one of each can
    // be removed from the same label.
    QTest::newRow("dots then ellipsis") << "More\u2026..."
                                        << "More";
    // Blanks after the dots must not hide them, and the blank left before them has to go as well.
    QTest::newRow("trimmed around") << "  Export ...  "
                                    << "Export";
    QTest::newRow("dots inside stay") << "a...b"
                                      << "a...b";
    QTest::newRow("empty") << ""
                           << "";
  }
  void defaultTip() {
    QFETCH(QString, label);
    QFETCH(QString, tip);
    QCOMPARE(ModelHand::QtDefaultTip(label), tip);
  }

  void slug_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("word");
    QTest::newRow("ampersands and dots") << "Save && Close..."
                                         << "save-close";
    QTest::newRow("mnemonic and ellipsis") << "&Open\u2026"
                                           << "open";
    QTest::newRow("words") << "Back to the viewport"
                           << "back-to-the-viewport";
    QTest::newRow("digits") << "3D View"
                            << "3d-view";
    QTest::newRow("brackets") << "(none)"
                              << "none";
    // Letters outside ASCII are not transliterated: the two between "gr" and "e" form one run and
    // become a single hyphen.
    QTest::newRow("non-ascii") << "Gr\u00F6\u00DFe"
                               << "gr-e";
    // A label without letters or digits gives an empty word, which callers must expect.
    QTest::newRow("dots only") << "..."
                               << "";
    QTest::newRow("empty") << ""
                           << "";
    // A run of other characters gives one hyphen, and none is left at either end: " -- " becomes
    // "-", while the leading blanks and the "!" disappear.
    QTest::newRow("runs collapse") << "  Stress -- Von  Mises!"
                                   << "stress-von-mises";
    // The mnemonic mark is dropped before words are split, otherwise this would give "sa-ve-as".
    QTest::newRow("mid-word mnemonic") << "Sa&ve As"
                                       << "save-as";
  }
  void slug() {
    QFETCH(QString, label);
    QFETCH(QString, word);
    QCOMPARE(ModelHand::Slug(label), word);
  }

  void buttonsGetTheirWords() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box.addButton(QStringLiteral("Build Part"), QDialogButtonBox::ActionRole);
    HandIdButtons(&box, QStringLiteral("new-part"));
    QStringList ids = HandIds(box);
    // Button order in the box follows the platform's layout, so the ids are sorted to compare
    // alike everywhere.
    ids.sort();
    QCOMPARE(ids, QStringList({"new-part.build-part", "new-part.cancel", "new-part.ok"}));
    QCOMPARE(box.button(QDialogButtonBox::Ok)->property("handId").toString(), QStringLiteral("new-part.ok"));

    // A second pass gives every button the id it already has, so nothing is counted and the call
    // can be repeated.
    const std::uint64_t before = controlsRevision;
    HandIdButtons(&box, QStringLiteral("new-part"));
    QCOMPARE(controlsRevision, before);
    HandIdButtons(nullptr, QStringLiteral("new-part"));
  }

  // Standard buttons need a fixed word each, because their visible text varies with platform and
  // language. Ids built from that text would vary as well.
  void everyStandardButtonHasItsWord() {
    const QList<QPair<QDialogButtonBox::StandardButton, QString>> words = {
        {QDialogButtonBox::Ok, "ok"},
        {QDialogButtonBox::Save, "save"},
        {QDialogButtonBox::SaveAll, "save-all"},
        {QDialogButtonBox::Open, "open"},
        {QDialogButtonBox::Yes, "yes"},
        {QDialogButtonBox::YesToAll, "yes-to-all"},
        {QDialogButtonBox::No, "no"},
        {QDialogButtonBox::NoToAll, "no-to-all"},
        {QDialogButtonBox::Abort, "abort"},
        {QDialogButtonBox::Retry, "retry"},
        {QDialogButtonBox::Ignore, "ignore"},
        {QDialogButtonBox::Close, "close"},
        {QDialogButtonBox::Cancel, "cancel"},
        {QDialogButtonBox::Discard, "discard"},
        {QDialogButtonBox::Help, "help"},
        {QDialogButtonBox::Apply, "apply"},
        {QDialogButtonBox::Reset, "reset"},
        {QDialogButtonBox::RestoreDefaults, "restore-defaults"},
    };
    QDialogButtonBox box;
    // Each button has to be in the box before the ids are given out; box.button() returns null for
    // one that was never added, and the loop below dereferences it.
    for (const auto& [standard, word] : words) box.addButton(standard);
    HandIdButtons(&box, QStringLiteral("d"));
    for (const auto& [standard, word] : words) {
      QCOMPARE(box.button(standard)->property("handId").toString(), QStringLiteral("d.") + word);
    }
  }

  // Ids are not unique within a box: "&Export..." and "Export" both reduce to "export", and
  // neither gets a suffix. A label of dots alone has an empty word, so its id is the bare prefix
  // "sheet." with its dot.
  void ownButtonsAreNotMadeUnique() {
    QDialogButtonBox box;
    QPushButton* first = box.addButton(QStringLiteral("&Export..."), QDialogButtonBox::ActionRole);
    QPushButton* second = box.addButton(QStringLiteral("Export"), QDialogButtonBox::ActionRole);
    QPushButton* dots = box.addButton(QStringLiteral("..."), QDialogButtonBox::ActionRole);
    HandIdButtons(&box, QStringLiteral("sheet"));
    QCOMPARE(first->property("handId").toString(), QStringLiteral("sheet.export"));
    QCOMPARE(second->property("handId").toString(), QStringLiteral("sheet.export"));
    QCOMPARE(dots->property("handId").toString(), QStringLiteral("sheet."));
  }
};

KESK_TEST(HandIdTest)
#include "HandIdTest.moc"

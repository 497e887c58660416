/*
 * Checks how a part's mass figures are turned into text, first as rows built straight from an
 * answer's JSON, then in the Mass Properties dialog and the details tree of a MainWindow. The row
 * tests need no window and cover units, decimals and missing or malformed figures. The window
 * tests open a box, or none, and read back the labels that are shown. Two helpers flatten rows and
 * dialog labels into string lists, so a failed comparison shows the text that differs.
 */
#include "DirectTestKit.h"
#include "UnitsBack.h"
#include "window/docks/PanelsFamily.h"
#include "window/part/PartCommandsFamily.h"

#include "common/Figures.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Joins each row's label and value with a bar, as in "Solids|1", so an expected row is one string.
QStringList MassRowTexts(const QList<QPair<QString, QString>>& rows) {
  QStringList out;
  for (const auto& row : rows) out << row.first + "|" + row.second;
  return out;
}

// The form's texts row by row: each row's label and its value.
QStringList MassLabelTexts(QDialog* dialog) {
  QStringList out;
  auto* form = dialog->findChild<QFormLayout*>();
  // A row that spans the form gives one text and an ordinary row gives two, label then value. With
  // ordinary rows only, index 1 is therefore the value of the first row. If the dialog has no
  // form, the list is empty.
  for (int r = 0; form && r < form->rowCount(); ++r) {
    if (QLayoutItem* spanning = form->itemAt(r, QFormLayout::SpanningRole)) {
      out << qobject_cast<QLabel*>(spanning->widget())->text();
      continue;
    }
    for (auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole})
      out << qobject_cast<QLabel*>(form->itemAt(r, role)->widget())->text();
  }
  return out;
}

// Left open on purpose: the measured object is closed but the outer one is not. Each row adds "}"
// to end it, or a comma with mass and inertia and then the brace. Used alone it is not valid JSON.
const char* const kMassBlock =
    R"({"measured":{"volumeMm3":25600,"areaMm2":5120,"sizeMm":[80,40,8],"centreOfMassMm":[40,20,4],"solids":1})";

}  // namespace

// Tests that change the units do so through a local object, and each window test builds its own
// MainWindow, so the tests can run in any order.
class MainWindowMassPropertiesTest : public QObject {
  Q_OBJECT

 private slots:
  void Rows_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("rows");
    const QByteArray block = kMassBlock;
    // Without measured figures there are no rows at all, even when the answer has a mass.
    QTest::newRow("no measured") << 0 << -1 << QByteArray(R"({"mass":{"kg":1}})") << QStringList{};
    QTest::newRow("empty measured") << 0 << -1 << QByteArray(R"({"measured":{}})") << QStringList{};
    // With -1 decimals the figures show four significant digits, so 40 becomes 40.00 and 4 becomes
    // 4.000. The bounding box drops trailing zeros.
    QTest::newRow("no material") << 0 << -1 << block + "}"
                                 << QStringList{"Volume|25,600 mm³",
                                                "Surface area|5120 mm²",
                                                "Bounding box|80 x 40 x 8 mm",
                                                "Centre of mass|40.00, 20.00, 4.000 mm",
                                                "Solids|1",
                                                "Mass|No material on the part, so no mass. Set one in Material."};
    // An entry that is not a number, here "x", becomes "-" in its own place and leaves the rest of
    // its row readable.
    QTest::newRow("material and inertia")
        << 0 << -1
        << block + R"(,"mass":{"kg":0.2,"densityKgM3":7850},"inertia":{"kgMm2":[[1.234,0,0],[0,2.5,0],[0,0,"x"]]}})"
        << QStringList{"Volume|25,600 mm³",
                       "Surface area|5120 mm²",
                       "Bounding box|80 x 40 x 8 mm",
                       "Centre of mass|40.00, 20.00, 4.000 mm",
                       "Solids|1",
                       "Mass|0.2000 kg",
                       "Density|7850 kg/m³",
                       "Inertia Ixx Ixy Ixz|1.234, 0, 0 kg mm²",
                       "Inertia Iyx Iyy Iyz|0, 2.500, 0 kg mm²",
                       "Inertia Izx Izy Izz|0, 0, - kg mm²"};
    QTest::newRow("two fixed decimals keep the centre's zeros, trim the box's")
        << 0 << 2 << block + "}"
        << QStringList{"Volume|25600.00 mm³",
                       "Surface area|5120.00 mm²",
                       "Bounding box|80 x 40 x 8 mm",
                       "Centre of mass|40.00, 20.00, 4.00 mm",
                       "Solids|1",
                       "Mass|No material on the part, so no mass. Set one in Material."};
    // The inertia figure is 0.45359237 kg per pound times 645.16 mm² per square inch, or
    // 292.6396534292, so it must come out as 1.000 lb in². Likewise 80 mm / 25.4 is 3.1496, shown
    // as 3.150 and trimmed to 3.15 in the box.
    QTest::newRow("inches") << 2 << -1
                            << block + R"(,"mass":{"kg":1,"densityKgM3":1000},"inertia":{"kgMm2":[[292.6396534292,0,0],[0,0,0],[0,0,0]]}})"
                            << QStringList{"Volume|1.562 in³",
                                           "Surface area|7.936 in²",
                                           "Bounding box|3.15 x 1.575 x 0.315 in",
                                           "Centre of mass|1.575, 0.7874, 0.1575 in",
                                           "Solids|1",
                                           "Mass|2.205 lb",
                                           "Density|0.03613 lb/in³",
                                           "Inertia Ixx Ixy Ixz|1.000, 0, 0 lb in²",
                                           "Inertia Iyx Iyy Iyz|0, 0, 0 lb in²",
                                           "Inertia Izx Izy Izz|0, 0, 0 lb in²"};
    // A missing single figure shows "-", and so does a solid count of 2.5, which is not whole. A
    // list of the wrong length or type leaves its value blank, and a bad tensor row does not
    // affect the other two.
    QTest::newRow("missing figures, malformed box, centre and tensor")
        << 0 << -1
        << QByteArray(R"({"measured":{"sizeMm":[1,2],"centreOfMassMm":"x","solids":2.5},)"
                      R"("mass":{"kg":2},"inertia":{"kgMm2":[[1,2,3],[4],[5,6,7]]}})")
        << QStringList{"Volume|-",
                       "Surface area|-",
                       "Bounding box|",
                       "Centre of mass|",
                       "Solids|-",
                       "Mass|2.000 kg",
                       "Density|-",
                       "Inertia Ixx Ixy Ixz|1.000, 2.000, 3.000 kg mm²",
                       "Inertia Iyx Iyy Iyz|",
                       "Inertia Izx Izy Izz|5.000, 6.000, 7.000 kg mm²"};
    // If the tensor itself does not have three rows, all the inertia rows are left out rather than
    // shown blank.
    QTest::newRow("tensor not three rows")
        << 0 << -1 << block + R"(,"mass":{"kg":2,"densityKgM3":1},"inertia":{"kgMm2":[[1,2,3]]}})"
        << QStringList{"Volume|25,600 mm³", "Surface area|5120 mm²", "Bounding box|80 x 40 x 8 mm",
                       "Centre of mass|40.00, 20.00, 4.000 mm", "Solids|1", "Mass|2.000 kg",
                       "Density|1.000 kg/m³"};
  }
  void Rows() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, rows);
    // Kept in a named local so that it lives until the rows have been compared; a temporary would
    // be gone before they are built.
    const KeskTest::UnitsBack units(static_cast<Figures::System>(system), decimals);
    const QJsonObject object = QJsonDocument::fromJson(answer).object();
    // A typing mistake in a row's JSON parses to an empty object, which also gives no rows.
    // Without this check, the rows that expect none could pass for the wrong reason.
    QVERIFY(!object.isEmpty());
    QCOMPARE(MassRowTexts(PartCommandsFamily::MassPropertiesRows(object)), rows);
  }

  void WithoutAPartTheDialogSaysSo() {
    MainWindow w;
    w.partCommands().ShowMassProperties();
    // A QPointer turns null when the dialog is deleted, which lets the last check see that it is
    // gone.
    QPointer<QDialog> dialog = w.partCommands().massPropertiesDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Mass Properties"));
    QCOMPARE(dialog->property("handId").toString(), QString("mass-properties"));
    QCOMPARE(MassLabelTexts(dialog),
             QStringList{"No part is open for editing. Use Part > Editing > Open."});
    auto* close = dialog->findChild<QPushButton*>();
    QVERIFY(close);
    QCOMPARE(close->property("handId").toString(), QString("mass-properties.close"));
    close->click();
    // The dialog is deleted through the event loop, not inside click, so the check has to run the
    // loop until the pointer is null.
    QTRY_VERIFY(!dialog);
  }

  // A part with a material weighs what its density gives, whether the material is a
  // shelf card or a standard grade picked in a study; a material no card knows is a
  // "-" with the reason, never "No material".
  void APartWithAMaterialShowsItsMassInTheProperties_data() {
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("mass");
    QTest::addColumn<QString>("tip");
    // The box is 20 x 10 x 5 mm, or 1000 mm³. That is 0.000001 m³, and at 7850 kg/m³ it weighs
    // 0.007850 kg. Both steels have this density, so the tooltip is what shows which source was
    // used.
    QTest::newRow("a shelf card") << "Steel-S235" << "0.007850 kg" << "the material card Steel-S235, 7850 kg/m3";
    QTest::newRow("a standard grade from a study")
        << "std:S235JR" << "0.007850 kg" << "the structural steel S235JR, 7850 kg/m3";
    QTest::newRow("no card of that name")
        << "Unobtainium" << "-"
        << "No mass: there is no material card called Unobtainium, so its density is not known.";
  }
  void APartWithAMaterialShowsItsMassInTheProperties() {
    QFETCH(QString, material);
    QFETCH(QString, mass);
    QFETCH(QString, tip);
    // Declared before the window so that it is destroyed after it, and the folder outlasts the
    // window that has the part open.
    QTemporaryDir folder;
    MainWindow w;
    QJsonObject spec = DirectTestKit::BoxSpec();
    spec.insert("material", material);
    QVERIFY(DirectTestKit::OpenBox(w, folder, spec));
    w.panels().ShowHandDetails();
    // The search is recursive because the Mass row may sit below a heading. Column 0 holds the
    // label; the value and its tooltip are in column 1.
    const QList<QTreeWidgetItem*> rows =
        w.details->findItems(QStringLiteral("Mass"), Qt::MatchExactly | Qt::MatchRecursive, 0);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.first()->text(1), mass);
    QCOMPARE(rows.first()->toolTip(1), tip);
  }

  // Each dialog keeps the figures it opened with: a later answer reaches only a new one.
  void OpenBoxShowsItsFiguresAndEachDialogKeepsItsOwn() {
    QTemporaryDir folder;
    MainWindow w;
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    w.partCommands().ShowMassProperties();
    QPointer<QDialog> first = w.partCommands().massPropertiesDialog;
    QVERIFY(first);
    QCOMPARE(MassLabelTexts(first),
             (QStringList{"Volume", "1000 mm³", "Surface area", "700.0 mm²", "Bounding box", "20 x 10 x 5 mm",
                          "Centre of mass", "10.00, 5.000, 2.500 mm", "Solids", "1", "Mass",
                          "No material on the part, so no mass. Set one in Material."}));
    // Row 0 is the volume. Its value must be selectable with the mouse so that the figure can be
    // copied.
    auto* firstValue = qobject_cast<QLabel*>(first->findChild<QFormLayout*>()->itemAt(0, QFormLayout::FieldRole)->widget());
    QVERIFY(firstValue->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Puts an answer with empty measured figures in hand without running anything. The part is
    // still open, so the new dialog must say that figures are missing, not that no part is open.
    w.partInHand.lastAnswer = QJsonObject{{"measured", QJsonObject{}}};
    w.partCommands().ShowMassProperties();
    QPointer<QDialog> second = w.partCommands().massPropertiesDialog;
    // The second call must open another dialog rather than refill the first, and the member now
    // points to the newer one. The first stays open with its 1000 mm³.
    QVERIFY(second && second != first);
    QCOMPARE(MassLabelTexts(second), QStringList{"The part has no measured figures yet."});
    QCOMPARE(MassLabelTexts(first).at(1), QString("1000 mm³"));
  }
};

KESK_TEST(MainWindowMassPropertiesTest)
#include "MainWindowMassPropertiesTest.moc"

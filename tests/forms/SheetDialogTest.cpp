#include "FormsTestKit.h"
#include "HeadingsWhole.h"
#include "KeskTest.h"

#include "common/Figures.h"
#include "common/Style.h"
#include "common/ModelHand.h"
#include "forms/SpecActionsKit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QGroupBox>
#include <QLabel>
#include <QWheelEvent>
#include <QScrollBar>
#include <QScrollArea>
#include <QScopeGuard>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using FormsTestKit::Hand;

namespace {

SheetEdge SheetDialogEdge(const QString& ref, const QString& geometry, double sizeMm, std::array<double, 3> centre,
                          double radius = -1) {
  SheetEdge edge;
  edge.token = "edge:" + ref.toLower();
  edge.ref = ref;
  edge.geometry = geometry;
  edge.sizeMm = sizeMm;
  edge.hasRadius = radius >= 0;
  edge.radiusMm = radius < 0 ? 0 : radius;
  edge.centreMm = centre;
  return edge;
}

// Two straight edges around a round one.
QList<SheetEdge> SheetDialogEdges() {
  return {SheetDialogEdge("Edge1", "Line", 40, {0, 0, 0}), SheetDialogEdge("Edge2", "Circle", 18.85, {10, 20, 5}, 3),
          SheetDialogEdge("Edge3", "Line", 30, {20, 40, 10})};
}

// The dialog of one test, deleted with it.
struct SheetDialogHeld {
  SheetDialog record;
  std::unique_ptr<QDialog> owner;
  SheetDialogHeld(const QString& part, const QList<SheetEdge>& edges, const QString& refused = QString())
      : record(BuildSheetDialog(nullptr, part, edges, refused)), owner(record.dialog) {}
  QPushButton* Button(const QString& word) const {
    return Hand<QPushButton>(record.dialog, "drawing-sheet." + word);
  }
  // The dialog shown as the window opens it on a screen of this size: at most nine tenths
  // of it; returns its scrolled page's area.
  QScrollArea* ShownOn(const QSize& screen) const {
    QDialog* dialog = record.dialog;
    dialog->resize(std::min(dialog->sizeHint().width(), screen.width() * 9 / 10), screen.height() * 9 / 10);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog)) return nullptr;
    QCoreApplication::processEvents();
    return dialog->findChild<QScrollArea*>();
  }
};

// What a control shows: a line's text, a list's current text, a box's state, a number.
QString SheetDialogShown(QWidget* control) {
  if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box->isChecked() ? "checked" : "unchecked";
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) return QString::number(spin->value());
  return "?";
}

// What a control cut at the page's foot says, to name it.
QString SheetDialogCutText(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  return SheetDialogShown(control);
}

// The words a person reads beside a control: its row label, or a check box's own text.
QString SheetDialogLabel(QWidget* control) {
  if (auto* box = qobject_cast<QCheckBox*>(control)) return box->text();
  for (QLabel* label : control->window()->findChildren<QLabel*>())
    if (label->buddy() == control) return label->text();
  return QString();
}

QStringList SheetDialogItems(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

bool SheetDialogItemEnabled(const QComboBox* combo, int row) {
  return qobject_cast<QStandardItemModel*>(combo->model())->item(row)->isEnabled();
}

}  // namespace

class SheetDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void ControlsStartAsDrawn_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const struct {
      const char* word;
      const char* label;
      QString shown;
    } rows[] = {
        {"name", "Name", "bracketpart drawing"},
        {"sheet", "Sheet", "A3"},
        {"scale", "Scale", "Custom"},
        {"drawn-at", "Custom scale", "1"},
        {"view-front", "Front", "checked"},
        {"view-back", "Back", "unchecked"},
        {"view-top", "Top", "checked"},
        {"view-bottom", "Bottom", "unchecked"},
        {"view-left", "Left", "unchecked"},
        {"view-right", "Right", "checked"},
        {"view-iso", "Isometric", "unchecked"},
        {"hidden-lines", "Hidden Lines", "unchecked"},
        {"center-marks", "Centre Marks", "unchecked"},
        {"section", "Section View A-A", "unchecked"},
        {"detail", "Detail View B", "unchecked"},
        {"section-point", "Section plane point, mm", "10, 20, 5"},
        {"section-normal", "Section plane normal", "0, 1, 0"},
        {"section-page", "Section view on sheet X, Y, mm", "70, 220"},
        {"detail-view", "Detail of view", "Top"},
        {"detail-centre", "Detail centre X,Y, mm", "0, 0"},
        {"detail-page", "Detail view on sheet X, Y, mm", "200, 220"},
        {"detail-radius", "Detail radius", "10"},
        {"detail-scale", "Detail magnification", "2"},
        {"title-part", "Title", "bracket.part"},
        {"document-type", "Document type", "Drawing"},
        {"number", "Identification no.", ""},
        {"issued", "Date of issue", today},
        {"sheet-of", "Sheet", "1/1"},
        {"projection", "Projection", "First angle (ISO E)"},
        {"drawn-by", "Created by", ""},
        {"dimension-view", "View", "front"},
        {"dimension-edge", "Edge", "Edge1  Line 40 mm"},
        {"dimension-as", "Dimension", "Linear Dimension"},
        {"second-edge", "Second edge (angle, position)", "Edge1  Line 40 mm"},
        {"thread", "Hole and Thread Note", "M8 x 1.25"},
        {"tolerance", "Tolerance", "None"},
        {"tolerance-plus-minus", "Plus or minus", "0.1"},
        {"tolerance-upper", "Upper", "0.05"},
        {"tolerance-lower", "Lower", "-0.05"},
        {"tolerance-fit", "Fit", ""},
        {"tolerance-as", "Fit shown as", "Designation"},
        {"manual-placement", "Place at page coordinates", "unchecked"},
        {"dimension-x", "Page X", "120"},
        {"dimension-y", "Page Y", "100"},
    };
    for (const auto& row : rows) QTest::newRow(row.word) << row.word << row.label << row.shown;
  }
  void ControlsStartAsDrawn() {
    QFETCH(QString, word);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    QFile record(folder.filePath("bracket.part.cadbuild.json"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write(R"({"holes": [{"callout": "M8 x 1.25"}, {"callout": "M6 <b>deep</b>"}]})");
    record.close();
    SheetDialogHeld held(folder.filePath("bracket.part.json"), SheetDialogEdges());
    QWidget* control = Hand<QWidget>(held.record.dialog, "drawing-sheet." + word);
    QVERIFY2(control, qPrintable(word));
    QCOMPARE(SheetDialogShown(control), shown);
    QCOMPARE(SheetDialogLabel(control), label);
  }

  // The record names the controls the dialog shows, and the dialog its frame and buttons.
  // The detail's views are shown by their names on the sheet; a hand or a macro that
  // names the engine's word picks the same view, so macros recorded before still play.
  void HandPicksTheDetailViewByEitherWord_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("word");
    QTest::newRow("the engine's word") << "top" << "Top" << "top";
    QTest::newRow("the shown name") << "Front" << "Front" << "front";
    QTest::newRow("another engine word") << "bottom" << "Bottom" << "bottom";
  }
  void HandPicksTheDetailViewByEitherWord() {
    QFETCH(QString, item);
    QFETCH(QString, shown);
    QFETCH(QString, word);
    QTemporaryDir folder;
    SheetDialogHeld held(folder.filePath("bracket.part.json"), SheetDialogEdges());
    held.record.dialog->show();
    ModelHand hand(held.record.dialog);
    const QJsonObject reply =
        hand.Answer(QJsonObject{{"op", "choose"}, {"id", "drawing-sheet.detail-view"}, {"item", item}});
    QVERIFY2(reply.value("ok").toBool(), QJsonDocument(reply).toJson(QJsonDocument::Compact).constData());
    QCOMPARE(held.record.detailView->currentText(), shown);
    QCOMPARE(held.record.detailView->currentData().toString(), word);
  }

  void RecordHoldsTheDialog() {
    QTemporaryDir folder;
    QFile record(folder.filePath("bracket.part.cadbuild.json"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write(R"({"holes": [{"callout": "M8 x 1.25"}, {"callout": "M6 <b>deep</b>"}]})");
    record.close();
    SheetDialogHeld held(folder.filePath("bracket.part.json"), SheetDialogEdges());
    const SheetDialog& r = held.record;
    QCOMPARE(r.dialog->windowTitle(), QString("Drawing Sheet"));
    QCOMPARE(r.dialog->size(), QSize(600, 720));
    QVERIFY(r.dialog->isHidden());
    QCOMPARE(r.viewNames, (QStringList{"front", "back", "top", "bottom", "left", "right", "iso"}));
    QCOMPARE(r.views.size(), 7);
    QCOMPARE(r.views.at(6), Hand<QCheckBox>(r.dialog, "drawing-sheet.view-iso"));
    QCOMPARE(r.name, Hand<QLineEdit>(r.dialog, "drawing-sheet.name"));
    QCOMPARE(r.dimensionList, Hand<QListWidget>(r.dialog, "drawing-sheet.dimensions"));
    QCOMPARE(r.revisions, Hand<QTableWidget>(r.dialog, "drawing-sheet.revisions"));
    QCOMPARE(r.templateSaid, Hand<QLabel>(r.dialog, "drawing-sheet.template-said"));
    QVERIFY(r.templateSaid->text().isEmpty());
    QVERIFY(r.dimensions && r.dimensions->isEmpty() && r.partsList && r.balloons);
    QCOMPARE(r.partsTable, Hand<QTableWidget>(r.dialog, "drawing-sheet.parts-list"));
    QCOMPARE(r.balloonList, Hand<QListWidget>(r.dialog, "drawing-sheet.balloons"));
    QCOMPARE(SheetDialogItems(r.sheet), (QStringList{"A4", "A3", "A2", "A1", "A0"}));
    QCOMPARE(SheetDialogItems(r.detailView), (QStringList{"Front", "Top", "Right", "Back", "Left", "Bottom"}));
    QCOMPARE(r.detailView->itemData(5).toString(), QString("bottom"));
    QCOMPARE(r.projection->itemData(1).toString(), QString("third-angle"));
    QCOMPARE(r.dimensionEdge->itemData(1).toString(), QString("edge:edge2"));
    QCOMPARE(r.secondEdge->itemText(1), QString("Edge2  Circle r3 mm"));
    QCOMPARE(r.dimensionAs->itemData(4).toString(), QString("position"));
    // A sheet drawn at scale 0 shows nothing: the least factor stays above 0.
    QCOMPARE(r.drawnAt->minimum(), 0.0001);
    QCOMPARE(r.drawnAt->decimals(), 4);
    QCOMPARE(r.detailRadius->minimum(), 0.01);
    QCOMPARE(r.upper->decimals(), 3);
    QCOMPARE(r.upper->suffix(), QString(" mm"));
    QCOMPARE(r.dimensionX->maximum(), 1200.0);
    // The notes come from a file and show as they stand.
    QCOMPARE(r.thread->toolTip(), QString("<p style='white-space:pre-wrap'>The hole notes from the build record: M8 x "
                                          "1.25; M6 &lt;b&gt;deep&lt;/b&gt;</p>"));
    auto* offered = qobject_cast<QStringListModel*>(r.thread->completer()->model());
    QCOMPARE(offered->stringList(), (QStringList{"M8 x 1.25", "M6 <b>deep</b>"}));
    QCOMPARE(held.Button("ok")->text(), QString("Draw"));
    held.Button("ok")->click();
    QCOMPARE(r.dialog->result(), int(QDialog::Accepted));
    held.Button("cancel")->click();
    QCOMPARE(r.dialog->result(), int(QDialog::Rejected));
  }

  // Without a build record the note is empty and offers nothing.
  void NoHoleNotesWithoutARecord() {
    QTemporaryDir folder;
    SheetDialogHeld held(folder.filePath("bracket.step"), SheetDialogEdges());
    QCOMPARE(held.record.thread->text(), QString());
    QCOMPARE(held.record.thread->completer(), nullptr);
    QCOMPARE(held.record.thread->toolTip(), QString());
    QCOMPARE(held.record.thread->placeholderText(), QString("e.g. M8 x 1.25; leave blank for diameter"));
  }

  void TitleFieldsHoldTheirKeys() {
    const struct {
      const char* key;
      const char* word;
      const char* placeholder;
    } fields[] = {{"title", "title-part", ""},
                  {"documentType", "document-type", "Drawing"},
                  {"number", "number", "e.g. 10000123"},
                  {"partVersion", "part-version", "e.g. 000-00"},
                  {"revision", "revision", "latest in the revision table"},
                  {"issued", "issued", "YYYY-MM-DD"},
                  {"sheetOf", "sheet-of", "n/m"},
                  {"material", "material", "e.g. S355JR EN 10025-2"},
                  {"finish", "finish", "e.g. zinc plated"},
                  {"generalTolerances", "general-tolerances", "e.g. ISO 2768-m"},
                  {"legalOwner", "legal-owner", "company name"},
                  {"createdBy", "drawn-by", ""},
                  {"checkedBy", "checked-by", ""},
                  {"approvedBy", "approved-by", ""}};
    SheetDialogHeld held("/p/bracket.step", {});
    QCOMPARE(held.record.titleFields.size(), 14);
    for (const auto& field : fields) {
      QLineEdit* edit = held.record.titleFields.value(field.key);
      QVERIFY2(edit, field.key);
      QCOMPARE(KeskTest::HandIdOf(edit), QString("drawing-sheet.") + field.word);
      QCOMPARE(edit->maxLength(), 64);
      QCOMPARE(edit->placeholderText(), QString(field.placeholder));
    }
    QLineEdit* title = held.record.titleFields.value("title");
    title->setText(QString(80, 'x'));
    QCOMPARE(title->text().size(), 64);
  }

  // The plane goes through the middle of the box the edges' centres span, so that a hole's
  // many edges do not draw it off the part's middle.
  void SectionPointIsTheMiddleOfTheEdges_data() {
    QTest::addColumn<QList<SheetEdge>>("edges");
    QTest::addColumn<QString>("point");
    QTest::newRow("no edges") << QList<SheetEdge>{} << "0, 0, 0";
    QTest::newRow("two edges") << QList<SheetEdge>{SheetDialogEdge("A", "Line", 1, {0, 0, 0}),
                                                   SheetDialogEdge("B", "Line", 1, {10, 20, 5})}
                               << "5, 10, 2.5";
    QTest::newRow("rounded for people") << QList<SheetEdge>{SheetDialogEdge("A", "Line", 1, {1, 2, 1234567}),
                                                                SheetDialogEdge("B", "Line", 1, {0, 0, 0}),
                                                                SheetDialogEdge("C", "Line", 1, {0, -0.00001, 0})}
                                            << "0.5, 1, 617283.5";
    QTest::newRow("large and small") << QList<SheetEdge>{SheetDialogEdge("A", "Line", 1, {2e7, 3e-5, -1})} << "20000000, 0, -1";
    // A 40 x 20 x 10 block with a hole of 10 through its middle, the hole's edge split
    // in halves and a seam on the side away from the origin.
    QList<SheetEdge> block;
    for (const double y : {0.0, 20.0})
      for (const double z : {0.0, 10.0}) block << SheetDialogEdge("X", "Line", 40, {20, y, z});
    for (const double x : {0.0, 40.0})
      for (const double z : {0.0, 10.0}) block << SheetDialogEdge("Y", "Line", 20, {x, 10, z});
    for (const double x : {0.0, 40.0})
      for (const double y : {0.0, 20.0}) block << SheetDialogEdge("Z", "Line", 10, {x, y, 5});
    for (const double z : {0.0, 10.0})
      for (int half = 0; half < 2; ++half) block << SheetDialogEdge("H", "Circle", 15.71, {20, 10, z}, 5);
    block << SheetDialogEdge("S", "Line", 10, {25, 10, 5});
    QTest::newRow("block with a hole") << block << "20, 10, 5";
  }
  void SectionPointIsTheMiddleOfTheEdges() {
    QFETCH(QList<SheetEdge>, edges);
    QFETCH(QString, point);
    SheetDialogHeld held("/p/a.step", edges);
    QCOMPARE(held.record.sectionPoint->text(), point);
  }

  // The section and detail figures are shown in the person's units, rounded for people,
  // while the spec keeps the exact middle of the edges and reads what is typed with its unit;
  // places on the sheet read in the same unit, and reach the spec as they were.
  void SectionFiguresFollowTheUnits_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("pointLabel");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("centreLabel");
    QTest::addColumn<QString>("radius");
    QTest::addColumn<QString>("typedPoint");
    QTest::addColumn<QString>("typedAtMm");
    QTest::addColumn<QString>("pageLabel");
    QTest::addColumn<QString>("page");
    QTest::newRow("mm") << 0 << "Section plane point, mm" << "4.23, 0, 5" << "Detail centre X,Y, mm" << "10.00 mm"
                        << "1, 2 in, 5" << "[1,50.8,5]" << "Section view on sheet X, Y, mm" << "70, 220";
    QTest::newRow("in") << 2 << "Section plane point, in" << "0.1667, 0, 0.1969" << "Detail centre X,Y, in"
                        << "0.3937 in" << "1, 2 mm, 0.1969" << "[25.4,2,5]" << "Section view on sheet X, Y, in"
                        << "2.756, 8.661";
  }
  void SectionFiguresFollowTheUnits() {
    QFETCH(int, system);
    QFETCH(QString, pointLabel);
    QFETCH(QString, point);
    QFETCH(QString, centreLabel);
    QFETCH(QString, radius);
    QFETCH(QString, typedPoint);
    QFETCH(QString, typedAtMm);
    QFETCH(QString, pageLabel);
    QFETCH(QString, page);
    const Figures::System was = Figures::Now().system;
    Figures::Now().system = static_cast<Figures::System>(system);
    const auto putBack = qScopeGuard([was] { Figures::Now().system = was; });
    // Two edges whose mean is off the axis by a rounding error of the kernel.
    SheetDialogHeld held("/p/a.step", {SheetDialogEdge("A", "Line", 1, {0, 0, 0}),
                                       SheetDialogEdge("B", "Line", 1, {8.46824, -1.907322e-06, 10})});
    const SheetDialog& r = held.record;
    QCOMPARE(r.sectionPoint->text(), point);
    QCOMPARE(SheetDialogLabel(r.sectionPoint), pointLabel);
    QCOMPARE(r.sectionNormal->text(), QString("0, 1, 0"));
    QCOMPARE(SheetDialogLabel(r.detailCentre), centreLabel);
    QCOMPARE(r.detailRadius->text(), radius);
    QCOMPARE(SheetDialogLabel(r.sectionPage), pageLabel);
    QCOMPARE(r.sectionPage->text(), page);
    r.section->setChecked(true);
    r.detail->setChecked(true);
    const auto compact = [](const QJsonValue& value) {
      return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    };
    QJsonObject spec = SheetSpecFrom(r, "/p/a.step");
    QJsonObject section = spec.value("section").toObject();
    QCOMPARE(compact(section.value("atMm")), QString("[4.23412,-9.53661e-07,5]"));
    QCOMPARE(compact(section.value("normal")), QString("[0,1,0]"));
    QCOMPARE(compact(section.value("pageAtMm")), QString("[70,220]"));
    QCOMPARE(spec.value("detail").toObject().value("radiusMm").toDouble(), 10.0);
    // The view is shown by its name on the sheet and written by the engine's word.
    QCOMPARE(spec.value("detail").toObject().value("view").toString(), QString("top"));
    r.sectionPoint->setText(typedPoint);
    r.sectionPage->setText("10, 20");
    r.detailCentre->setText("1, 0");
    spec = SheetSpecFrom(r, "/p/a.step");
    section = spec.value("section").toObject();
    QCOMPARE(compact(section.value("atMm")), typedAtMm);
    QCOMPARE(compact(section.value("pageAtMm")), QString(system == 0 ? "[10,20]" : "[254,508]"));
    QCOMPARE(spec.value("detail").toObject().value("centreMm").toArray().at(0).toDouble(),
             system == 0 ? 1.0 : 25.4);
  }

  // The lengths of the page read to one count of figures once converted, whatever places
  // each box keeps in millimetres: a dimension and a balloon's leader at one place of the
  // page read alike. In millimetres each keeps its own places.
  void LengthBoxesReadAlikeOnceConverted_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("shown");  // Page X, Leader to X, Balloon X, a tolerance, the detail radius
    QTest::newRow("mm") << 0 << QStringList{"120.00 mm", "120.0 mm", "30.0 mm", "0.100 mm", "10.00 mm"};
    QTest::newRow("in") << 2 << QStringList{"4.724 in", "4.724 in", "1.181 in", "0.003937 in", "0.3937 in"};
    QTest::newRow("m") << 1 << QStringList{"0.12 m", "0.12 m", "0.03 m", "0.0001 m", "0.01 m"};
  }
  void LengthBoxesReadAlikeOnceConverted() {
    QFETCH(int, system);
    QFETCH(QStringList, shown);
    const Figures::System was = Figures::Now().system;
    Figures::Now().system = static_cast<Figures::System>(system);
    const auto putBack = qScopeGuard([was] { Figures::Now().system = was; });
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    QStringList texts;
    for (const char* word : {"dimension-x", "balloon-2", "balloon-0", "tolerance-plus-minus", "detail-radius"})
      texts << Hand<QDoubleSpinBox>(held.record.dialog, QStringLiteral("drawing-sheet.") + word)->text();
    QCOMPARE(texts, shown);
  }

  // A row of figures reads a unit of its kind; a unit of another kind would reach the
  // sheet as 0, so it is refused under the rows, caption first, and Draw greyed. A row of
  // a view not asked for is not judged.
  void SheetFiguresRefuseAUnitOfAnotherKind_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("read");     // the row's figures in the spec, when taken
    QTest::addColumn<QString>("refusal");  // the sentence under the rows, when refused
    const QString length = "and this box takes a length (mm, cm, m, in, ft)";
    QTest::newRow("point in inches") << "section-point" << "1 in, 0, 2 cm" << true << "[25.4,0,20]" << "";
    QTest::newRow("point in kilograms")
        << "section-point" << "1 kg, 0, 0" << true << ""
        << "Section plane point, mm  \"1 kg\" is a mass, " + length;
    QTest::newRow("normal with a unit")
        << "section-normal" << "0, 1 mm, 0" << true << ""
        << "Section plane normal  \"1 mm\" is in mm, and this box takes a plain number";
    QTest::newRow("sheet place in seconds")
        << "section-page" << "70 s, 220" << true << "" << "Section view on sheet X, Y, mm  \"70 s\" is a time, " + length;
    QTest::newRow("sheet place in centimetres") << "detail-page" << "20 cm, 220" << true << "[200,220]" << "";
    QTest::newRow("centre in pounds force")
        << "detail-centre" << "3, 4 lbf" << true << "" << "Detail centre X,Y, mm  \"4 lbf\" is a force, " + length;
    QTest::newRow("centre of a detail not asked") << "detail-centre" << "3, 4 lbf" << false << "" << "";
    QTest::newRow("unknown unit")
        << "detail-page" << "2 zz, 3" << true << ""
        << "Detail view on sheet X, Y, mm  \"2 zz\": zz is not a unit this box reads, and it takes a length (mm, cm, m, "
           "in, ft)";
  }
  void SheetFiguresRefuseAUnitOfAnotherKind() {
    QFETCH(QString, word);
    QFETCH(QString, typed);
    QFETCH(bool, asked);
    QFETCH(QString, read);
    QFETCH(QString, refusal);
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    const SheetDialog& r = held.record;
    const bool section = word.startsWith("section");
    (section ? r.section : r.detail)->setChecked(asked);
    Hand<QLineEdit>(r.dialog, "drawing-sheet." + word)->setText(typed);
    auto* said = Hand<QLabel>(r.dialog, "drawing-sheet.figures-refused");
    QCOMPARE(said->text(), refusal);
    QCOMPARE(said->isHidden(), refusal.isEmpty());
    QPushButton* draw = held.Button("ok");
    QCOMPARE(draw->isEnabled(), refusal.isEmpty());
    QCOMPARE(draw->toolTip(), refusal);
    if (!refusal.isEmpty()) {
      // Put right, the row is taken again.
      Hand<QLineEdit>(r.dialog, "drawing-sheet." + word)->setText("1, 2, 3");
      QVERIFY(said->isHidden());
      QVERIFY(draw->isEnabled());
    }
    if (read.isEmpty()) return;
    const QMap<QString, QString> member{{"section-point", "atMm"}, {"detail-page", "pageAtMm"}};
    const QJsonObject view = SheetSpecFrom(r, "/p/a.step").value(section ? "section" : "detail").toObject();
    QCOMPARE(QString::fromUtf8(QJsonDocument(view.value(member.value(word)).toArray()).toJson(QJsonDocument::Compact)),
             read);
  }

  void AddRowStopsAtEight() {
    SheetDialogHeld held("/p/a.step", {});
    QTableWidget* table = held.record.revisions;
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("Description"));
    QVERIFY(table->verticalHeader()->isHidden());
    QList<int> counts;
    for (int press = 0; press < 6; ++press) {
      held.Button("add-revision")->click();
      counts << table->rowCount();
    }
    QCOMPARE(counts, (QList<int>{4, 5, 6, 7, 8, 8}));
  }

  void ScaleFactorOnlyForACustomScale() {
    SheetDialogHeld held("/p/a.step", {});
    QVERIFY(held.record.drawnAt->isEnabled());
    QCOMPARE(held.record.drawnAt->toolTip(), QString());
    held.record.scale->setCurrentIndex(0);
    QVERIFY(!held.record.drawnAt->isEnabled());
    QCOMPARE(held.record.drawnAt->toolTip(), QString("used when the scale is one I name"));
    held.record.scale->setCurrentIndex(1);
    QVERIFY(held.record.drawnAt->isEnabled());
    QCOMPARE(held.record.drawnAt->toolTip(), QString());
  }

  // The scale reads as a drawing says it, one way only: the custom scale shows the ratio
  // and takes it typed as a ratio or as a bare factor.
  void TheScaleReadsAsARatio_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("shown");
    QTest::newRow("twice") << "2:1" << 2.0 << "2:1";
    QTest::newRow("half") << "1:2" << 0.5 << "1:2";
    QTest::newRow("a fifth as a factor") << "0.2" << 0.2 << "1:5";
    QTest::newRow("two and a half") << "5:2" << 2.5 << "2.5:1";
    QTest::newRow("full size") << "1" << 1.0 << "1:1";
  }
  void TheScaleReadsAsARatio() {
    QFETCH(QString, typed);
    QFETCH(double, factor);
    QFETCH(QString, shown);
    SheetDialogHeld held("/p/a.step", {});
    held.record.drawnAt->setValue(3);
    held.record.drawnAt->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(held.record.drawnAt, typed);
    held.record.drawnAt->interpretText();
    QCOMPARE(held.record.drawnAt->value(), factor);
    QCOMPARE(held.record.drawnAt->text(), shown);
    QCOMPARE(held.record.scale->itemText(0), QString("Fit to sheet"));
    QCOMPARE(held.record.scale->currentText(), QString("Custom"));
  }

  // The company template's buttons are there to press.
  void TemplateButtonsArePressable() {
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    for (const char* word : {"template-load", "template-save"}) {
      QPushButton* button = held.Button(word);
      QVERIFY2(button, word);
      QVERIFY(button->isEnabled());
      QCOMPARE(button->toolTip(), QString());
    }
  }

  void NoEdgesRefuseDimensions_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("tip");
    QTest::newRow("listed none") << "" << "No edges to dimension." << "No edges to dimension.";
    QTest::newRow("the engine's reason as it stands")
        << "a.step holds <b>no</b> solid" << "No edges: a.step holds <b>no</b> solid"
        << "<p style='white-space:pre-wrap'>No edges: a.step holds &lt;b&gt;no&lt;/b&gt; solid</p>";
  }
  void NoEdgesRefuseDimensions() {
    QFETCH(QString, reason);
    QFETCH(QString, sentence);
    QFETCH(QString, tip);
    SheetDialogHeld held("/p/a.step", {}, reason);
    QLabel* refused = nullptr;
    for (QLabel* label : held.record.dialog->findChildren<QLabel*>())
      if (label->text() == sentence) refused = label;
    QVERIFY(refused);
    QCOMPARE(refused->textFormat(), Qt::PlainText);
    QVERIFY(refused->styleSheet().contains("border-left: 3px solid #8a8f98"));
    const QList<QWidget*> off{held.record.dimensionView, held.record.dimensionEdge, held.record.dimensionAs,
                              held.Button("add-dimension")};
    for (QWidget* control : off) {
      QVERIFY2(!control->isEnabled(), qPrintable(KeskTest::HandIdOf(control)));
      QCOMPARE(control->toolTip(), tip);
    }
    QCOMPARE(held.record.dimensionEdge->count(), 0);
    held.Button("add-dimension")->click();
    QVERIFY(held.record.dimensions->isEmpty());
    // Without edges the page still draws views.
    QVERIFY(held.record.views.first()->isEnabled());
    QVERIFY(held.record.tolerance->isEnabled());
  }

  void ViewListFollowsTheViews() {
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    const SheetDialog& r = held.record;
    const auto view = [&r](const char* name) { return r.views.at(r.viewNames.indexOf(name)); };
    QCOMPARE(SheetDialogItems(r.dimensionView), (QStringList{"front", "top", "right"}));
    QCOMPARE(r.dimensionView->currentText(), QString("front"));
    view("iso")->setChecked(true);
    QCOMPARE(SheetDialogItems(r.dimensionView), (QStringList{"front", "top", "right"}));
    view("bottom")->setChecked(true);
    QCOMPARE(SheetDialogItems(r.dimensionView), (QStringList{"front", "top", "bottom", "right"}));
    QCOMPARE(r.dimensionView->currentText(), QString("front"));
    r.dimensionView->setCurrentIndex(3);
    view("top")->setChecked(false);
    QCOMPARE(r.dimensionView->currentText(), QString("right"));
    r.dimensionView->setCurrentIndex(0);
    view("front")->setChecked(false);
    QCOMPARE(SheetDialogItems(r.dimensionView), (QStringList{"bottom", "right"}));
    QCOMPARE(r.dimensionView->currentText(), QString("bottom"));
    for (QCheckBox* box : r.views) box->setChecked(false);
    QCOMPARE(r.dimensionView->count(), 0);
    r.dimensionList->setCurrentRow(-1);
    held.Button("add-dimension")->click();
    QVERIFY(r.dimensions->isEmpty());
  }

  void KindsFollowTheEdge() {
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    const SheetDialog& r = held.record;
    const QString straight("a straight edge has a length and no radius");
    const auto offered = [&r] {
      QList<bool> on;
      for (int i = 0; i < r.dimensionAs->count(); ++i) on << SheetDialogItemEnabled(r.dimensionAs, i);
      return on;
    };
    QCOMPARE(offered(), (QList<bool>{true, false, false, true, false}));
    QCOMPARE(r.dimensionAs->toolTip(), straight);
    QCOMPARE(r.dimensionAs->itemData(2, Qt::ToolTipRole).toString(), straight);
    QCOMPARE(r.dimensionAs->itemData(3, Qt::ToolTipRole).toString(), QString());

    r.dimensionEdge->setCurrentIndex(1);
    QCOMPARE(offered(), (QList<bool>{true, true, true, true, true}));
    QCOMPARE(r.dimensionAs->toolTip(), QString());
    QCOMPARE(r.dimensionAs->itemData(4, Qt::ToolTipRole).toString(), QString());
    r.dimensionAs->setCurrentIndex(4);
    r.dimensionEdge->setCurrentIndex(2);
    QCOMPARE(r.dimensionAs->currentIndex(), 0);
    QCOMPARE(offered(), (QList<bool>{true, false, false, true, false}));
    // An angle stays an angle on a straight edge; a round edge keeps the kind chosen.
    r.dimensionAs->setCurrentIndex(3);
    r.dimensionEdge->setCurrentIndex(0);
    QCOMPARE(r.dimensionAs->currentIndex(), 3);
    r.dimensionEdge->setCurrentIndex(1);
    r.dimensionAs->setCurrentIndex(1);
    r.dimensionEdge->setCurrentIndex(-1);
    QCOMPARE(r.dimensionAs->currentIndex(), 0);
  }

  // Tab walks the dimension rows in the order they stand, not the order they were filled.
  void TabWalksTheDimensionRows() {
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    QStringList walked;
    for (QWidget* at = held.record.dimensionView; at && walked.size() < 6; at = at->nextInFocusChain())
      if ((at->focusPolicy() & Qt::TabFocus) && !KeskTest::HandIdOf(at).isEmpty()) walked << KeskTest::HandIdOf(at);
    QCOMPARE(walked, (QStringList{"drawing-sheet.dimension-view", "drawing-sheet.dimension-edge",
                                  "drawing-sheet.dimension-as", "drawing-sheet.second-edge", "drawing-sheet.thread",
                                  "drawing-sheet.tolerance"}));
  }

  void ToleranceControlsFollowTheKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<bool>>("enabled");  // plus or minus, upper, lower, fit, fit shown as
    QTest::newRow("None") << 0 << QList<bool>{false, false, false, false, false};
    QTest::newRow("Plus or minus") << 1 << QList<bool>{true, false, false, false, false};
    QTest::newRow("Deviations") << 2 << QList<bool>{false, true, true, false, false};
    QTest::newRow("Limits") << 3 << QList<bool>{false, true, true, false, false};
    QTest::newRow("Fit") << 4 << QList<bool>{false, false, false, true, true};
  }
  void ToleranceControlsFollowTheKind() {
    QFETCH(int, kind);
    QFETCH(QList<bool>, enabled);
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    const SheetDialog& r = held.record;
    // Through another kind first, so that the rule is seen to undo what it did.
    r.tolerance->setCurrentIndex(kind == 4 ? 1 : 4);
    r.tolerance->setCurrentIndex(kind);
    const QList<QWidget*> controls{r.plusMinus, r.upper, r.lower, r.fit, r.fitAs};
    for (qsizetype i = 0; i < controls.size(); ++i) {
      QCOMPARE(controls[i]->isEnabled(), enabled[i]);
      QCOMPARE(controls[i]->toolTip(), enabled[i] ? QString() : QString("used when Tolerance is set to this kind"));
    }
  }

  // The wheel over the long form scrolls it: Page X, the sheet size and the scale
  // factor stay as they are while the person scrolls past them.
  void WheelScrollsTheFormPastItsBoxes() {
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    const SheetDialog& r = held.record;
    r.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(r.dialog));
    auto* scroll = r.dialog->findChild<QScrollArea*>();
    QVERIFY(scroll && scroll->verticalScrollBar()->maximum() > 0);
    for (QWidget* control : std::initializer_list<QWidget*>{r.dimensionX, r.sheet, r.drawnAt}) {
      const QString before = SheetDialogShown(control);
      const int top = scroll->verticalScrollBar()->value();
      const QPointF at(4, 4);
      QWheelEvent turn(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
      QApplication::sendEvent(control, &turn);
      QCOMPARE(SheetDialogShown(control), before);
      QVERIFY2(scroll->verticalScrollBar()->value() > top, qPrintable(KeskTest::HandIdOf(control)));
      QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
    }
  }

  // On a 1366 x 768 screen, whose dialogs keep to nine tenths of it, the page goes across
  // without a sideways bar and is less than two of such dialogs tall; Draw and Cancel
  // stand under the scrolled page, in sight however far it is scrolled.
  void ThePageFitsALaptopScreen() {
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    const SheetDialog& r = held.record;
    auto* scroll = r.dialog->findChild<QScrollArea*>();
    QVERIFY(scroll && scroll->widget());
    const QSize laptop(1366 * 9 / 10, 768 * 9 / 10);
    const QSize wanted = scroll->widget()->sizeHint();
    QVERIFY2(wanted.width() + scroll->verticalScrollBar()->sizeHint().width() < laptop.width(),
             qPrintable(QString::number(wanted.width())));
    QVERIFY2(wanted.height() < 2 * laptop.height(), qPrintable(QString::number(wanted.height())));
    auto* buttons = r.dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QVERIFY(!scroll->isAncestorOf(buttons));
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Draw"));
  }

  // At a laptop's nine tenths, the first screen of the page ends above a row, never
  // through one ("Insert Parts List" stood cut in half at its foot); a list may be cut.
  void TheFirstScreenCutsNoRow() {
    qApp->setStyleSheet(Style::Sheet());
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    QDialog* dialog = held.record.dialog;
    dialog->resize(std::min(dialog->sizeHint().width(), 1366 * 9 / 10), 768 * 9 / 10);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCoreApplication::processEvents();
    auto* scroll = dialog->findChild<QScrollArea*>();
    QVERIFY(scroll && scroll->widget());
    QWidget* page = scroll->widget();
    const int foot = scroll->viewport()->height();
    QVERIFY2(page->height() > foot, qPrintable(QString::number(page->height())));
    QVERIFY2(dialog->height() > 768 * 9 / 10 * 3 / 4, qPrintable(QString::number(dialog->height())));
    QStringList cut;
    for (QWidget* control : page->findChildren<QWidget*>()) {
      bool inBox = false;
      for (QWidget* up = control->parentWidget(); up && up != page; up = up->parentWidget())
        inBox = inBox || qobject_cast<QAbstractScrollArea*>(up) || qobject_cast<QAbstractSpinBox*>(up) ||
                qobject_cast<QComboBox*>(up);
      const bool row = qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control) ||
                       qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                       qobject_cast<QAbstractSpinBox*>(control);
      if (inBox || !row || !control->isVisibleTo(page)) continue;
      const QRect at(control->mapTo(page, QPoint(0, 0)), control->size());
      if (at.top() < foot && at.bottom() >= foot) cut << KeskTest::HandIdOf(control) + " " + SheetDialogCutText(control);
    }
    QCOMPARE(cut.join("; "), QString());
  }

  // At a laptop's nine tenths the first screen of the page ends above a section whose
  // first row it would cut, never under its heading alone ("Revisions" and "Parts list
  // and balloons" stood at the foot with nothing of theirs under them), and every
  // section's heading is there to scroll to.
  void TheFirstScreenLeavesNoHeadingAlone_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1366 x 768") << QSize(1366, 768);
    QTest::newRow("1280 x 720") << QSize(1280, 720);
  }
  void TheFirstScreenLeavesNoHeadingAlone() {
    QFETCH(QSize, screen);
    qApp->setStyleSheet(Style::Sheet());
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    auto* scroll = held.ShownOn(screen);
    QVERIFY(scroll && scroll->widget());
    QWidget* page = scroll->widget();
    const int foot = scroll->viewport()->height();
    QVERIFY2(page->height() > foot, qPrintable(QString::number(page->height())));
    const QList<QWidget*> controls = page->findChildren<QWidget*>();
    const auto at = [page](const QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
    QStringList headings, alone;
    for (QWidget* control : controls) {
      QRect heading;
      QString title;
      if (auto* group = qobject_cast<QGroupBox*>(control)) {
        heading = QRect(at(group).topLeft(), QSize(group->width(), group->fontMetrics().height()));
        title = group->title();
      } else if (auto* label = qobject_cast<QLabel*>(control);
                 label && (label->text() == "Views" || label->text() == "Dimensions" ||
                           label->text() == "Parts list and balloons")) {
        heading = at(label);
        title = label->text();
      }
      if (heading.isNull() || !control->isVisibleTo(page)) continue;
      headings << title;
      // The nearest row under the heading, in its column.
      QRect first;
      for (QWidget* row : controls) {
        const bool isRow = qobject_cast<QLineEdit*>(row) || qobject_cast<QComboBox*>(row) ||
                           qobject_cast<QAbstractButton*>(row) || qobject_cast<QAbstractSpinBox*>(row) ||
                           qobject_cast<QAbstractScrollArea*>(row) ||
                           (qobject_cast<QLabel*>(row) && !qobject_cast<QAbstractSpinBox*>(row->parentWidget()));
        // A group's first row is one of its own.
        const bool outside = qobject_cast<QGroupBox*>(control) && !control->isAncestorOf(row);
        if (!isRow || !row->isVisibleTo(page) || row == control || outside) continue;
        const QRect r = at(row);
        if (r.top() <= heading.bottom() || r.right() < heading.left() || r.left() > heading.right()) continue;
        if (first.isNull() || r.top() < first.top()) first = r;
      }
      if (heading.top() < foot && !first.isNull() && first.bottom() >= foot)
        alone << QStringLiteral("%1 at %2, its first row to %3 under a foot at %4")
                     .arg(title)
                     .arg(heading.top())
                     .arg(first.bottom())
                     .arg(foot);
    }
    QCOMPARE(alone.join("; "), QString());
    for (const char* section : {"Views", "Title Block", "Manufacturing", "Approval", "Revisions",
                                "Parts list and balloons", "Dimensions"})
      QVERIFY2(headings.contains(QLatin1String(section)), section);
  }

  // The parts list's five headings read whole in the dialog as wide as a laptop's and a
  // desktop's screen let it be ("Description" stood squeezed to "crip" at 1366 x 768).
  void ThePartsListHeadingsReadWhole_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1366 x 768") << QSize(1366, 768);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
  }
  void ThePartsListHeadingsReadWhole() {
    QFETCH(QSize, screen);
    // Seen as in the workbench, under its one style sheet.
    qApp->setStyleSheet(Style::Sheet());
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    QDialog* dialog = held.record.dialog;
    dialog->resize(std::min(dialog->sizeHint().width(), screen.width() * 9 / 10), screen.height() * 9 / 10);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCoreApplication::processEvents();
    QCOMPARE(KeskTest::HeadingsCut(*held.record.partsTable->horizontalHeader()).join("; "), QString());
  }

  // Every hint a box holds reads whole in it, at a laptop's and a desktop's nine tenths
  // and in the dialog as narrow as it is built, its page then as narrow as it goes
  // ("e.g. M8 x 1.25; leave blank for diameter" stood cut to "leave blank for ...").
  void EveryHintReadsWhole_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("600 wide, as built") << QSize(667, 768);
    QTest::newRow("1366 x 768") << QSize(1366, 768);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
  }
  void EveryHintReadsWhole() {
    QFETCH(QSize, screen);
    qApp->setStyleSheet(Style::Sheet());
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    QDialog* dialog = held.record.dialog;
    dialog->resize(std::min(dialog->sizeHint().width(), screen.width() * 9 / 10), screen.height() * 9 / 10);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCoreApplication::processEvents();
    QStringList cut;
    for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
      if (line->placeholderText().isEmpty() || !line->isVisibleTo(dialog)) continue;
      QStyleOptionFrame frame;
      frame.initFrom(line);
      frame.rect = line->rect();
      frame.lineWidth = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, line);
      const QMargins margins = line->textMargins();
      // Two pixels either side are the box's own, between its frame and its words.
      const int room = line->style()->subElementRect(QStyle::SE_LineEditContents, &frame, line).width() -
                       margins.left() - margins.right() - 4;
      if (line->fontMetrics().horizontalAdvance(line->placeholderText()) > room)
        cut << KeskTest::HandIdOf(line) + " " + line->placeholderText();
    }
    QCOMPARE(cut.join("; "), QString());
  }

  // On a 1920 x 1080 screen the dialog shows its whole page with Draw and Cancel under it
  // and stands well under the window there (a fifth of the screen to spare), so that it
  // opens at the height its page asks, not at the height a dialog may take at most.
  void ThePageFitsADesktopScreen() {
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    QDialog* dialog = held.record.dialog;
    auto* scroll = dialog->findChild<QScrollArea*>();
    QVERIFY(scroll && scroll->widget());
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QLayout* outer = dialog->layout();
    const QMargins margins = outer->contentsMargins();
    const QSize page = scroll->widget()->sizeHint();
    const int tall = margins.top() + 2 * scroll->frameWidth() + page.height() + outer->spacing() +
                     buttons->sizeHint().height() + margins.bottom();
    const int wide = margins.left() + 2 * scroll->frameWidth() + page.width() +
                     scroll->verticalScrollBar()->sizeHint().width() + margins.right();
    QVERIFY2(tall <= 1080 * 4 / 5, qPrintable(QStringLiteral("%1 px tall").arg(tall)));
    QVERIFY2(wide <= 1920 * 9 / 10, qPrintable(QStringLiteral("%1 px wide").arg(wide)));
  }

  // The dialog opened for a part at a laptop's and a desktop's nine tenths says in its
  // first screen, at the head of the dimensions and above the edge they start filled
  // with, that nothing of theirs is added until asked; and a part, having no parts list,
  // shows no balloon rows to read as balloons Draw would add.
  void TheFirstScreenSaysWhatDrawAdds_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1366 x 768") << QSize(1366, 768);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
  }
  void TheFirstScreenSaysWhatDrawAdds() {
    QFETCH(QSize, screen);
    qApp->setStyleSheet(Style::Sheet());
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    QDialog* dialog = held.record.dialog;
    auto* scroll = held.ShownOn(screen);
    QVERIFY(scroll && scroll->widget());
    QWidget* page = scroll->widget();
    auto* said = Hand<QLabel>(dialog, "drawing-sheet.dimensions-said");
    QVERIFY(said && said->isVisibleTo(page));
    const QRect saidAt(said->mapTo(page, QPoint(0, 0)), said->size());
    QVERIFY2(saidAt.bottom() < scroll->viewport()->height(),
             qPrintable(QStringLiteral("%1 below %2").arg(saidAt.bottom()).arg(scroll->viewport()->height())));
    QVERIFY(saidAt.bottom() < held.record.dimensionEdge->mapTo(page, QPoint(0, 0)).y());
    for (const char* word : {"balloon-item", "balloon-0", "add-balloon", "balloons"})
      QVERIFY2(!Hand<QWidget>(dialog, QStringLiteral("drawing-sheet.") + word)->isVisibleTo(page), word);
  }

  void AddsAndRemovesDimensions() {
    SheetDialogHeld held("/p/a.step", SheetDialogEdges());
    const SheetDialog& r = held.record;
    QPushButton* add = held.Button("add-dimension");
    // An edge chosen is not yet a dimension: the empty list says what puts one on the sheet.
    auto* said = Hand<QLabel>(r.dimensionList->window(), "drawing-sheet.dimensions-said");
    QVERIFY(said && !said->isHidden());
    QCOMPARE(said->text(), QString("No dimension added yet: Draw puts the part's overall sizes and its holes on "
                                   "the sheet by itself; the edge chosen below is added to it only when you press "
                                   "Add Dimension."));
    r.thread->setText("  M8 x 1.25 ");
    r.dimensionX->setValue(300);
    add->click();  // linear on Edge1 in front: no thread, no atMm
    r.dimensionEdge->setCurrentIndex(1);
    r.dimensionAs->setCurrentIndex(2);
    r.tolerance->setCurrentIndex(4);
    r.fit->setText(" H7 ");
    add->click();  // diameter with its thread and fit
    r.thread->setText("   ");
    r.tolerance->setCurrentIndex(2);
    add->click();  // diameter, blank note
    r.dimensionView->setCurrentIndex(1);
    r.dimensionAs->setCurrentIndex(3);
    r.secondEdge->setCurrentIndex(2);
    r.tolerance->setCurrentIndex(0);
    r.manualPlacement->setChecked(true);
    add->click();  // angle to Edge3 placed by hand
    r.dimensionAs->setCurrentIndex(4);
    r.manualPlacement->setChecked(false);
    add->click();  // position from Edge3
    QCOMPARE(FormsTestKit::Rows(r.dimensionList),
             (QStringList{"Linear Dimension of Edge1 in front", "Diameter Dimension of Edge2 in front",
                          "Diameter Dimension of Edge2 in front", "Angular Dimension of Edge2 in top",
                          "Position Dimension of Edge2 from Edge3 in top"}));
    QVERIFY(said->isHidden());
    QStringList made;
    for (const QJsonObject& dimension : *r.dimensions) made << FormsTestKit::Compact(dimension);
    QCOMPARE(made,
             (QStringList{
                 R"({"as":"length","of":"edge:edge1","view":"front"})",
                 R"({"as":"diameter","of":"edge:edge2","thread":"M8 x 1.25","tolerance":{"as":"designation","fit":"H7"},"view":"front"})",
                 R"({"as":"diameter","of":"edge:edge2","tolerance":{"as":"deviation","lowerMm":-0.05,"upperMm":0.05},"view":"front"})",
                 R"({"as":"angle","atMm":[300,100],"b":"edge:edge3","of":"edge:edge2","view":"top"})",
                 R"({"as":"position","b":"edge:edge3","of":"edge:edge2","view":"top"})"}));

    QPushButton* remove = held.Button("remove-dimension");
    r.dimensionList->setCurrentRow(1);
    remove->click();
    QCOMPARE(r.dimensions->size(), 4);
    QCOMPARE(r.dimensions->at(1).value("tolerance").toObject().value("as").toString(), QString("deviation"));
    r.dimensionList->setCurrentRow(-1);
    remove->click();
    QCOMPARE(FormsTestKit::Rows(r.dimensionList),
             (QStringList{"Linear Dimension of Edge1 in front", "Diameter Dimension of Edge2 in front",
                          "Angular Dimension of Edge2 in top"}));
    QCOMPARE(r.dimensions->last().value("as").toString(), QString("angle"));
    // A copy of the record sees the same list.
    const SheetDialog copy = r;
    remove->click();
    remove->click();
    remove->click();
    QVERIFY(copy.dimensions->isEmpty());
    QCOMPARE(r.dimensionList->count(), 0);
    QVERIFY(!said->isHidden());
    remove->click();
    QCOMPARE(r.dimensionList->count(), 0);
  }
};

KESK_TEST(SheetDialogTest)
#include "SheetDialogTest.moc"

// The Drawing Sheet dialog: its name, sheet and scale, the views, the section and detail
// rows, the title block with its revision table, the company template row and the
// dimensions on the part's listed edges with their tolerances.
#include "forms/SpecActions.h"
#include "forms/SpecActionsKit.h"

#include "cam/CamWorkspace.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "forms/FormParts.h"
#include "window/MainWindow.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableWidget>

#include <utility>

namespace {

const QString kSheetHand = QStringLiteral("drawing-sheet.%1");
const QString kScaleTip = QStringLiteral("used when the scale is one I name");
const QString kToleranceTip = QStringLiteral("used when Tolerance is set to this kind");
const QString kStraightTip = QStringLiteral("a straight edge has a length and no radius");
constexpr int kMostRevisionRows = 8;

QString SheetHand(const QString& word) {
  return kSheetHand.arg(word);
}

QComboBox* SheetCombo(QWidget* page, const QString& word) {
  auto* combo = new QComboBox(page);
  HandId(combo, SheetHand(word));
  return combo;
}

QLineEdit* SheetLine(QWidget* page, const QString& word, const QString& text) {
  auto* edit = new QLineEdit(text, page);
  HandId(edit, SheetHand(word));
  return edit;
}

QCheckBox* SheetCheck(QWidget* page, const QString& word, const QString& text) {
  auto* box = new QCheckBox(text, page);
  HandId(box, SheetHand(word));
  return box;
}

QDoubleSpinBox* SheetSpin(QWidget* page, const QString& word, double low, double high, int decimals, double value,
                          const QString& suffix = QString()) {
  auto* spin = new QDoubleSpinBox(page);
  spin->setRange(low, high);
  spin->setDecimals(decimals);
  spin->setSuffix(suffix);
  spin->setValue(value);
  HandId(spin, SheetHand(word));
  return spin;
}

QPushButton* SheetButton(QWidget* page, const QString& text, const QString& word) {
  QPushButton* button = FormParts::Button(text, SheetHand(word));
  button->setParent(page);
  return button;
}

// Enabled exactly when on; a disabled control says when it is used.
void SheetAppliesWhen(QWidget* control, bool on, const QString& tip) {
  control->setEnabled(on);
  control->setToolTip(on ? QString() : tip);
}

// "The front view" is said Front; the isometric one is named in full.
QString SheetViewLabel(const QString& view) {
  if (view == QLatin1String("iso")) return QStringLiteral("Isometric");
  return view.left(1).toUpper() + view.mid(1);
}

// The mean of the edges' centres in the general form of six significant digits, as
// the engine reads a point: "0,0,0" with no edges.
QString SheetSectionPoint(const QList<SheetEdge>& edges) {
  double sum[3] = {0, 0, 0};
  for (const SheetEdge& edge : edges)
    for (int c = 0; c < 3; ++c) sum[c] += edge.centreMm[size_t(c)];
  const double count = edges.isEmpty() ? 1 : double(edges.size());
  return QStringLiteral("%1,%2,%3")
      .arg(QString::number(sum[0] / count, 'g', 6), QString::number(sum[1] / count, 'g', 6),
           QString::number(sum[2] / count, 'g', 6));
}

// The edge's ref as its entry shows it: the text before the first double blank.
QString SheetEdgeRefShown(const QString& entry) {
  const qsizetype at = entry.indexOf(QLatin1String("  "));
  return at < 0 ? entry : entry.left(at);
}

// Makes one title block field on the page, in its group's form and in titleFields.
void AddTitleField(SheetDialog& record, QWidget* page, QFormLayout* form, const QString& label, const QString& key,
                   const QString& handWord, const QString& text, const QString& placeholder) {
  auto* edit = new QLineEdit(page);
  edit->setMaxLength(64);
  edit->setText(text);
  if (!placeholder.isEmpty()) edit->setPlaceholderText(placeholder);
  HandId(edit, SheetHand(handWord));
  form->addRow(label, edit);
  record.titleFields.insert(key, edit);
}

QFormLayout* SheetGroup(QWidget* page, QVBoxLayout* pageLayout, const QString& title) {
  auto* group = new QGroupBox(title, page);
  auto* form = new QFormLayout(group);
  pageLayout->addWidget(group);
  return form;
}

void BuildSheetTitleBlock(SheetDialog& record, QWidget* page, QVBoxLayout* pageLayout, const QString& partPath) {
  QFormLayout* title = SheetGroup(page, pageLayout, QStringLiteral("Title Block"));
  AddTitleField(record, page, title, QStringLiteral("Title"), QStringLiteral("title"), QStringLiteral("title-part"),
                QFileInfo(partPath).completeBaseName(), QString());
  AddTitleField(record, page, title, QStringLiteral("Document type"), QStringLiteral("documentType"),
                QStringLiteral("document-type"), QStringLiteral("DRW"), QStringLiteral("DRW"));
  AddTitleField(record, page, title, QStringLiteral("Identification no."), QStringLiteral("number"),
                QStringLiteral("number"), QString(), QStringLiteral("e.g. 10000123"));
  AddTitleField(record, page, title, QStringLiteral("Part/Version"), QStringLiteral("partVersion"),
                QStringLiteral("part-version"), QString(), QStringLiteral("e.g. 000-00"));
  AddTitleField(record, page, title, QStringLiteral("Revision"), QStringLiteral("revision"),
                QStringLiteral("revision"), QString(), QStringLiteral("latest in the revision table"));
  AddTitleField(record, page, title, QStringLiteral("Date of issue"), QStringLiteral("issued"),
                QStringLiteral("issued"), QDate::currentDate().toString(Qt::ISODate), QStringLiteral("YYYY-MM-DD"));
  AddTitleField(record, page, title, QStringLiteral("Sheet"), QStringLiteral("sheetOf"), QStringLiteral("sheet-of"),
                QStringLiteral("1/1"), QStringLiteral("n/m"));
  record.projection = SheetCombo(page, QStringLiteral("projection"));
  record.projection->addItem(QStringLiteral("First angle (ISO E)"), QStringLiteral("first-angle"));
  record.projection->addItem(QStringLiteral("Third angle (ISO A)"), QStringLiteral("third-angle"));
  title->addRow(QStringLiteral("Projection"), record.projection);

  QFormLayout* making = SheetGroup(page, pageLayout, QStringLiteral("Manufacturing"));
  AddTitleField(record, page, making, QStringLiteral("Material"), QStringLiteral("material"),
                QStringLiteral("material"), QString(), QStringLiteral("e.g. S355JR EN 10025-2"));
  AddTitleField(record, page, making, QStringLiteral("Finish"), QStringLiteral("finish"), QStringLiteral("finish"),
                QString(), QStringLiteral("e.g. zinc plated"));
  AddTitleField(record, page, making, QStringLiteral("General tolerances"), QStringLiteral("generalTolerances"),
                QStringLiteral("general-tolerances"), QString(), QStringLiteral("e.g. ISO 2768-m"));

  QFormLayout* approval = SheetGroup(page, pageLayout, QStringLiteral("Approval"));
  AddTitleField(record, page, approval, QStringLiteral("Legal owner"), QStringLiteral("legalOwner"),
                QStringLiteral("legal-owner"), QString(), QStringLiteral("company name"));
  AddTitleField(record, page, approval, QStringLiteral("Created by"), QStringLiteral("createdBy"),
                QStringLiteral("drawn-by"), QString(), QString());
  AddTitleField(record, page, approval, QStringLiteral("Checked by"), QStringLiteral("checkedBy"),
                QStringLiteral("checked-by"), QString(), QString());
  AddTitleField(record, page, approval, QStringLiteral("Approved by"), QStringLiteral("approvedBy"),
                QStringLiteral("approved-by"), QString(), QString());
}

void BuildSheetRevisions(SheetDialog& record, QWidget* page, QVBoxLayout* pageLayout) {
  auto* group = new QGroupBox(QStringLiteral("Revisions"), page);
  auto* column = new QVBoxLayout(group);
  record.revisions = new QTableWidget(3, 4, page);
  record.revisions->setHorizontalHeaderLabels(
      {QStringLiteral("Rev"), QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("By")});
  record.revisions->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  record.revisions->verticalHeader()->hide();
  record.revisions->setMaximumHeight(110);
  HandId(record.revisions, SheetHand(QStringLiteral("revisions")));
  column->addWidget(record.revisions);
  QPushButton* addRow = SheetButton(page, QStringLiteral("Add Row"), QStringLiteral("add-revision"));
  column->addWidget(addRow, 0, Qt::AlignLeft);
  pageLayout->addWidget(group);
  QTableWidget* table = record.revisions;
  QObject::connect(addRow, &QPushButton::clicked, table, [table] {
    if (table->rowCount() < kMostRevisionRows) table->insertRow(table->rowCount());
  });
}

void BuildSheetTemplateRow(SheetDialog& record, QWidget* page, QVBoxLayout* pageLayout) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  // Made here and pressed once the company template is read and written by this window;
  // until then they say so rather than do nothing.
  const QString notYet = MainWindow::NotBuiltSentence(QStringLiteral("The company template"));
  for (const auto& [text, word] : {std::pair{QStringLiteral("Load Company Template"), QStringLiteral("template-load")},
                                   std::pair{QStringLiteral("Save as Company Template"),
                                             QStringLiteral("template-save")}}) {
    QPushButton* button = SheetButton(page, text, word);
    button->setEnabled(false);
    button->setToolTip(notYet);
    row->addWidget(button);
  }
  row->addStretch(1);
  pageLayout->addLayout(row);
  record.templateSaid = new QLabel(page);
  record.templateSaid->setWordWrap(true);
  record.templateSaid->setTextFormat(Qt::PlainText);
  HandId(record.templateSaid, SheetHand(QStringLiteral("template-said")));
  pageLayout->addWidget(record.templateSaid);
}

// ---- the dimensions on listed edges ----

void SheetToleranceRule(const SheetDialog& record) {
  const int kind = record.tolerance->currentIndex();
  SheetAppliesWhen(record.plusMinus, kind == 1, kToleranceTip);
  SheetAppliesWhen(record.upper, kind == 2 || kind == 3, kToleranceTip);
  SheetAppliesWhen(record.lower, kind == 2 || kind == 3, kToleranceTip);
  SheetAppliesWhen(record.fit, kind == 4, kToleranceTip);
  SheetAppliesWhen(record.fitAs, kind == 4, kToleranceTip);
}

// The checked views but the isometric one, keeping the view that was current.
void SheetViewRule(const SheetDialog& record) {
  QComboBox* list = record.dimensionView;
  const QString was = list->currentText();
  const QSignalBlocker quiet(list);
  list->clear();
  for (qsizetype i = 0; i < record.viewNames.size() && i < record.views.size(); ++i)
    if (record.views.at(i)->isChecked() && record.viewNames.at(i) != QLatin1String("iso"))
      list->addItem(record.viewNames.at(i));
  const int again = was.isEmpty() ? -1 : list->findText(was, Qt::MatchExactly | Qt::MatchCaseSensitive);
  list->setCurrentIndex(again >= 0 ? again : (list->count() > 0 ? 0 : -1));
}

// A straight edge has a length and no radius: the kinds that need a radius are greyed.
void SheetEdgeRule(const SheetDialog& record, const QList<SheetEdge>& edges) {
  const int index = record.dimensionEdge->currentIndex();
  const bool round = index >= 0 && index < edges.size() && edges.at(index).hasRadius;
  auto* kinds = qobject_cast<QStandardItemModel*>(record.dimensionAs->model());
  for (int kind : {1, 2, 4}) {
    if (QStandardItem* item = kinds ? kinds->item(kind) : nullptr) item->setEnabled(round);
    record.dimensionAs->setItemData(kind, round ? QVariant() : QVariant(kStraightTip), Qt::ToolTipRole);
  }
  const int as = record.dimensionAs->currentIndex();
  if (!round && (as == 1 || as == 2 || as == 4)) record.dimensionAs->setCurrentIndex(0);
  record.dimensionAs->setToolTip(round ? QString() : kStraightTip);
}

void AddSheetDimension(const SheetDialog& record) {
  const QString view = record.dimensionView->currentText();
  if (view.isEmpty() || record.dimensionEdge->currentIndex() < 0) return;
  const QString as = record.dimensionAs->currentData().toString();
  QJsonObject dimension{{QStringLiteral("view"), view},
                        {QStringLiteral("of"), record.dimensionEdge->currentData().toString()},
                        {QStringLiteral("as"), as}};
  if (record.manualPlacement->isChecked())
    dimension.insert(QStringLiteral("atMm"), QJsonArray{record.dimensionX->value(), record.dimensionY->value()});
  const QString thread = record.thread->text().trimmed();
  if (as == QLatin1String("diameter") && !thread.isEmpty()) dimension.insert(QStringLiteral("thread"), thread);
  const bool twoEdges = as == QLatin1String("angle") || as == QLatin1String("position");
  if (twoEdges) dimension.insert(QStringLiteral("b"), record.secondEdge->currentData().toString());
  const QJsonObject tolerance =
      ToleranceFrom(record.tolerance->currentIndex(), record.plusMinus->value(), record.upper->value(),
                    record.lower->value(), record.fit->text(), record.fitAs->currentIndex());
  if (!tolerance.isEmpty()) dimension.insert(QStringLiteral("tolerance"), tolerance);
  record.dimensions->append(dimension);
  const QString from = as == QLatin1String("position")
                           ? QStringLiteral(" from %1").arg(SheetEdgeRefShown(record.secondEdge->currentText()))
                           : QString();
  record.dimensionList->addItem(QStringLiteral("%1 of %2%3 in %4")
                                    .arg(record.dimensionAs->currentText(),
                                         SheetEdgeRefShown(record.dimensionEdge->currentText()), from, view));
}

void RemoveSheetDimension(const SheetDialog& record) {
  if (record.dimensions->isEmpty()) return;
  int row = record.dimensionList->currentRow();
  if (row < 0 || row >= record.dimensions->size()) row = int(record.dimensions->size()) - 1;
  record.dimensions->removeAt(row);
  delete record.dimensionList->takeItem(row);
}

// The form, the Add and Remove row and the list; returns the Add Dimension button.
QPushButton* BuildSheetDimensions(SheetDialog& record, QWidget* page, QVBoxLayout* pageLayout,
                                  const QString& partPath, const QList<SheetEdge>& edges,
                                  QPushButton*& removeButton) {
  pageLayout->addWidget(DialogNote(page, QStringLiteral("Dimensions")));
  auto* form = new QFormLayout;
  record.dimensionView = SheetCombo(page, QStringLiteral("dimension-view"));
  form->addRow(QStringLiteral("View"), record.dimensionView);

  record.dimensionEdge = SheetCombo(page, QStringLiteral("dimension-edge"));
  form->addRow(QStringLiteral("Edge"), record.dimensionEdge);

  record.dimensionAs = SheetCombo(page, QStringLiteral("dimension-as"));
  record.dimensionAs->addItem(QStringLiteral("Linear Dimension"), QStringLiteral("length"));
  record.dimensionAs->addItem(QStringLiteral("Radius Dimension"), QStringLiteral("radius"));
  record.dimensionAs->addItem(QStringLiteral("Diameter Dimension"), QStringLiteral("diameter"));
  record.dimensionAs->addItem(QStringLiteral("Angular Dimension"), QStringLiteral("angle"));
  record.dimensionAs->addItem(QStringLiteral("Position Dimension"), QStringLiteral("position"));
  form->addRow(QStringLiteral("Dimension"), record.dimensionAs);
  // Made after "Dimension", so that Tab walks the rows as they stand.
  record.secondEdge = SheetCombo(page, QStringLiteral("second-edge"));
  {
    // Both lists offer the same edges: one model behind them, filled in one insertion,
    // so that a part of many thousand edges opens its dialog at once.
    QList<QStandardItem*> items;
    items.reserve(edges.size());
    for (const SheetEdge& edge : edges) {
      auto* item = new QStandardItem(SheetEdgeSaid(edge));
      item->setData(edge.token, Qt::UserRole);
      items.append(item);
    }
    auto* model = new QStandardItemModel(page);
    if (!items.isEmpty()) model->appendColumn(items);
    for (QComboBox* list : {record.dimensionEdge, record.secondEdge}) {
      const QSignalBlocker quiet(list);
      list->setModel(model);
      list->setCurrentIndex(edges.isEmpty() ? -1 : 0);
    }
  }
  form->addRow(QStringLiteral("Second edge (angle, position)"), record.secondEdge);

  record.thread = SheetLine(page, QStringLiteral("thread"), QString());
  record.thread->setPlaceholderText(QStringLiteral("e.g. M8 x 1.25; leave blank for diameter"));
  const QStringList holes = HoleCalloutsBeside(partPath);
  if (!holes.isEmpty()) {
    record.thread->setText(holes.first());
    auto* completer = new QCompleter(holes, record.thread);
    record.thread->setCompleter(completer);
    // The notes come from a file: shown as they stand, never as markup.
    record.thread->setToolTip(
        PlainTip(QStringLiteral("The hole notes from the build record: ") + holes.join(QStringLiteral("; "))));
  }
  form->addRow(QStringLiteral("Hole and Thread Note"), record.thread);

  record.tolerance = SheetCombo(page, QStringLiteral("tolerance"));
  record.tolerance->addItems({QStringLiteral("None"), QStringLiteral("Plus or minus"), QStringLiteral("Deviations"),
                              QStringLiteral("Limits"), QStringLiteral("Fit")});
  form->addRow(QStringLiteral("Tolerance"), record.tolerance);
  const auto toleranceSpin = [page](const QString& word, double low, double value) {
    QDoubleSpinBox* spin = SheetSpin(page, word, low, 100, 3, value, QStringLiteral(" mm"));
    spin->setSingleStep(0.01);
    return spin;
  };
  record.plusMinus = toleranceSpin(QStringLiteral("tolerance-plus-minus"), 0, 0.1);
  form->addRow(QStringLiteral("Plus or minus"), record.plusMinus);
  record.upper = toleranceSpin(QStringLiteral("tolerance-upper"), -100, 0.05);
  form->addRow(QStringLiteral("Upper"), record.upper);
  record.lower = toleranceSpin(QStringLiteral("tolerance-lower"), -100, -0.05);
  form->addRow(QStringLiteral("Lower"), record.lower);
  record.fit = SheetLine(page, QStringLiteral("tolerance-fit"), QString());
  record.fit->setPlaceholderText(QStringLiteral("H7 or H7/g6"));
  form->addRow(QStringLiteral("Fit"), record.fit);
  record.fitAs = SheetCombo(page, QStringLiteral("tolerance-as"));
  record.fitAs->addItems({QStringLiteral("Designation"), QStringLiteral("Limits"), QStringLiteral("Both")});
  form->addRow(QStringLiteral("Fit shown as"), record.fitAs);

  record.manualPlacement = SheetCheck(page, QStringLiteral("manual-placement"), QStringLiteral("Place at page coordinates"));
  form->addRow(record.manualPlacement);
  record.dimensionX = SheetSpin(page, QStringLiteral("dimension-x"), 0, 1200, 2, 120, QStringLiteral(" mm"));
  form->addRow(QStringLiteral("Page X"), record.dimensionX);
  record.dimensionY = SheetSpin(page, QStringLiteral("dimension-y"), 0, 1200, 2, 100, QStringLiteral(" mm"));
  form->addRow(QStringLiteral("Page Y"), record.dimensionY);
  pageLayout->addLayout(form);

  const SheetDialog rule = record;
  SheetToleranceRule(rule);
  QObject::connect(record.tolerance, &QComboBox::currentIndexChanged, record.tolerance,
                   [rule] { SheetToleranceRule(rule); });

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  QPushButton* add = SheetButton(page, QStringLiteral("Add Dimension"), QStringLiteral("add-dimension"));
  removeButton = SheetButton(page, QStringLiteral("Remove Dimension"), QStringLiteral("remove-dimension"));
  row->addWidget(add);
  row->addWidget(removeButton);
  row->addStretch(1);
  pageLayout->addLayout(row);
  record.dimensionList = new QListWidget(page);
  record.dimensionList->setMaximumHeight(96);
  HandId(record.dimensionList, SheetHand(QStringLiteral("dimensions")));
  pageLayout->addWidget(record.dimensionList);
  return add;
}

}  // namespace

SheetDialog BuildSheetDialog(QWidget* parent, const QString& partPath, const QList<SheetEdge>& edges,
                             const QString& edgesRefused) {
  SheetDialog record;
  record.dimensions = std::make_shared<QList<QJsonObject>>();
  record.partsList = std::make_shared<QJsonArray>();
  record.balloons = std::make_shared<QJsonArray>();
  record.dialog = new QDialog(parent);
  record.dialog->setWindowTitle(QStringLiteral("Drawing Sheet"));
  record.dialog->resize(600, 720);
  auto* outer = new QVBoxLayout(record.dialog);
  auto* scroll = new QScrollArea(record.dialog);
  scroll->setWidgetResizable(true);
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  scroll->setWidget(page);
  outer->addWidget(scroll);

  pageLayout->addWidget(DialogNote(page, QStringLiteral("Views, dimensions and title block on one sheet.")));

  auto* head = new QFormLayout;
  record.name = SheetLine(page, QStringLiteral("name"), DialogStem(partPath, QStringLiteral("sheet")));
  head->addRow(QStringLiteral("Name"), record.name);
  record.sheet = SheetCombo(page, QStringLiteral("sheet"));
  record.sheet->addItems({QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A2"), QStringLiteral("A1"),
                          QStringLiteral("A0")});
  record.sheet->setCurrentIndex(1);
  head->addRow(QStringLiteral("Sheet"), record.sheet);
  record.scale = SheetCombo(page, QStringLiteral("scale"));
  record.scale->addItems({QStringLiteral("Fit to sheet"), QStringLiteral("Custom")});
  record.scale->setCurrentIndex(1);
  head->addRow(QStringLiteral("Scale"), record.scale);
  record.drawnAt = SheetSpin(page, QStringLiteral("drawn-at"), 0.0001, 1000, 4, 1);
  head->addRow(QStringLiteral("Scale factor (1 = 1:1)"), record.drawnAt);
  pageLayout->addLayout(head);

  pageLayout->addWidget(DialogNote(page, QStringLiteral("Views")));
  record.viewNames = {QStringLiteral("front"), QStringLiteral("back"), QStringLiteral("top"), QStringLiteral("bottom"),
                      QStringLiteral("left"),  QStringLiteral("right"), QStringLiteral("iso")};
  auto* viewBlock = new QWidget(page);
  auto* viewForm = new QFormLayout(viewBlock);
  viewForm->setContentsMargins(0, 0, 0, 0);
  for (const QString& view : record.viewNames) {
    QCheckBox* box = SheetCheck(viewBlock, QStringLiteral("view-%1").arg(view), SheetViewLabel(view));
    box->setChecked(view == QLatin1String("front") || view == QLatin1String("top") || view == QLatin1String("right"));
    viewForm->addRow(box);
    record.views.append(box);
  }
  pageLayout->addWidget(viewBlock);

  record.hiddenLines = SheetCheck(page, QStringLiteral("hidden-lines"), QStringLiteral("Hidden Lines"));
  record.centreMarks = SheetCheck(page, QStringLiteral("center-marks"), QStringLiteral("Center Marks"));
  record.section = SheetCheck(page, QStringLiteral("section"), QStringLiteral("Section View A-A"));
  record.detail = SheetCheck(page, QStringLiteral("detail"), QStringLiteral("Detail View B"));
  for (QCheckBox* box : {record.hiddenLines, record.centreMarks, record.section, record.detail})
    pageLayout->addWidget(box);

  auto* cut = new QFormLayout;
  record.sectionPoint = SheetLine(page, QStringLiteral("section-point"), SheetSectionPoint(edges));
  cut->addRow(QStringLiteral("Section plane point, mm"), record.sectionPoint);
  record.sectionNormal = SheetLine(page, QStringLiteral("section-normal"), QStringLiteral("0,1,0"));
  cut->addRow(QStringLiteral("Section plane normal"), record.sectionNormal);
  record.sectionPage = SheetLine(page, QStringLiteral("section-page"), QStringLiteral("70,220"));
  cut->addRow(QStringLiteral("Section position X,Y, mm"), record.sectionPage);
  record.detailView = SheetCombo(page, QStringLiteral("detail-view"));
  record.detailView->addItems({QStringLiteral("front"), QStringLiteral("top"), QStringLiteral("right"),
                               QStringLiteral("back"), QStringLiteral("left"), QStringLiteral("bottom")});
  record.detailView->setCurrentIndex(1);
  cut->addRow(QStringLiteral("Detail parent view"), record.detailView);
  record.detailCentre = SheetLine(page, QStringLiteral("detail-centre"), QStringLiteral("0,0"));
  cut->addRow(QStringLiteral("Detail center X,Y, mm"), record.detailCentre);
  record.detailPage = SheetLine(page, QStringLiteral("detail-page"), QStringLiteral("200,220"));
  cut->addRow(QStringLiteral("Detail position X,Y, mm"), record.detailPage);
  record.detailRadius = SheetSpin(page, QStringLiteral("detail-radius"), 0.01, 10000, 2, 10, QStringLiteral(" mm"));
  cut->addRow(QStringLiteral("Detail radius"), record.detailRadius);
  record.detailScale = SheetSpin(page, QStringLiteral("detail-scale"), 0.01, 100, 2, 2);
  cut->addRow(QStringLiteral("Detail magnification"), record.detailScale);
  pageLayout->addLayout(cut);

  BuildSheetTitleBlock(record, page, pageLayout, partPath);
  BuildSheetRevisions(record, page, pageLayout);
  BuildSheetTemplateRow(record, page, pageLayout);
  QPushButton* remove = nullptr;
  QPushButton* add = BuildSheetDimensions(record, page, pageLayout, partPath, edges, remove);

  QString noEdges;
  if (edges.isEmpty()) {
    noEdges = edgesRefused.isEmpty() ? QStringLiteral("No edges to dimension.")
                                     : QStringLiteral("No edges: %1").arg(edgesRefused);
    QLabel* refused = DialogRefused(page, noEdges);
    // The reason may be the engine's own sentence: shown as it stands.
    refused->setTextFormat(Qt::PlainText);
    pageLayout->addWidget(refused);
  }
  pageLayout->addStretch(1);

  outer->addWidget(Buttons(record.dialog, QStringLiteral("Draw"), QStringLiteral("drawing-sheet")));

  QDoubleSpinBox* drawnAt = record.drawnAt;
  QComboBox* scale = record.scale;
  const auto scaleRule = [drawnAt, scale] { SheetAppliesWhen(drawnAt, scale->currentIndex() == 1, kScaleTip); };
  QObject::connect(scale, &QComboBox::currentIndexChanged, drawnAt, scaleRule);
  scaleRule();

  const SheetDialog rules = record;
  for (QCheckBox* box : record.views)
    QObject::connect(box, &QCheckBox::toggled, record.dimensionView, [rules] { SheetViewRule(rules); });
  SheetViewRule(rules);
  QObject::connect(record.dimensionEdge, &QComboBox::currentIndexChanged, record.dimensionAs,
                   [rules, edges] { SheetEdgeRule(rules, edges); });
  SheetEdgeRule(rules, edges);

  // After the edge rule, whose straight-edge tip would otherwise stand on a list that is
  // disabled for want of any edge.
  if (!noEdges.isEmpty())
    for (QWidget* control : std::initializer_list<QWidget*>{record.dimensionView, record.dimensionEdge,
                                                           record.dimensionAs, add}) {
      control->setEnabled(false);
      control->setToolTip(PlainTip(noEdges));
    }

  const SheetDialog whole = record;
  QObject::connect(add, &QPushButton::clicked, record.dimensionList, [whole] { AddSheetDimension(whole); });
  QObject::connect(remove, &QPushButton::clicked, record.dimensionList, [whole] { RemoveSheetDimension(whole); });
  return record;
}

// The Drawing Sheet dialog: its name, sheet and scale, the views, the section and detail
// rows, the title block with its revision table, the company template row, the
// dimensions on the part's listed edges with their tolerances and the parts list with
// its balloons; the spec it writes and the asking that runs it.
#include "forms/SpecActions.h"
#include "common/WheelHold.h"
#include "common/WrappedHeader.h"
#include "forms/SpecActionsKit.h"

#include "cam/CamWorkspace.h"
#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/FiguresTyped.h"
#include "common/ScreenFit.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "forms/FormParts.h"
#include "drawings/PartsList.h"
#include "drawings/SheetScale.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCompleter>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

namespace {

const QString kSheetHand = QStringLiteral("drawing-sheet.%1");
const QString kScaleTip = QStringLiteral("used when the scale is one I name");

// A note that heads the rows under it, which the first screen's foot keeps with them.
QLabel* SheetHeading(QLabel* note) {
  note->setProperty("sheetHeading", true);
  return note;
}

// A scale as a drawing says it: "2:1" above full size, "1:2" below it.
QString SheetRatioText(double factor) {
  if (factor >= 1) return QStringLiteral("%1:1").arg(QString::number(factor, 'g', 6));
  return QStringLiteral("1:%1").arg(QString::number(1 / factor, 'g', 4));
}

// The scale as the sheet says it, "2:1" or "1:2", and typed either way or as a bare
// factor ("0.5"), so that the dialog names a scale one way only.
class SheetFactorSpin final : public QDoubleSpinBox {
 public:
  using QDoubleSpinBox::QDoubleSpinBox;
  QString textFromValue(double value) const override { return SheetRatioText(value); }
  double valueFromText(const QString& text) const override {
    double factor = 0;
    return Read(text, factor) ? factor : value();
  }
  QValidator::State validate(QString& text, int&) const override {
    double factor = 0;
    if (Read(text, factor)) return factor >= minimum() && factor <= maximum() ? QValidator::Acceptable
                                                                              : QValidator::Intermediate;
    for (const QChar c : text)
      if (!c.isDigit() && c != u'.' && c != u':' && c != u' ') return QValidator::Invalid;
    return QValidator::Intermediate;
  }

 private:
  static bool Read(const QString& text, double& factor) {
    const QStringList sides = text.split(u':');
    bool ok = sides.size() <= 2;
    const double a = ok ? sides.first().trimmed().toDouble(&ok) : 0;
    const double b = ok && sides.size() == 2 ? sides.last().trimmed().toDouble(&ok) : 1;
    if (!ok || !(a > 0) || !(b > 0)) return false;
    factor = a / b;
    return true;
  }
};
const QString kToleranceTip = QStringLiteral("used when Tolerance is set to this kind");
const QString kStraightTip = QStringLiteral("a straight edge has a length and no radius");
const QString kNoDimensionYet =
    QStringLiteral("No dimension added yet: Draw puts the part's overall sizes and its holes on the sheet by "
                   "itself; the edge chosen below is added to it only when you press Add Dimension.");
// The kinds of dimension the engine's sheet does not draw, kind to reason, kept on the
// kind list so that the edge rule leaves them greyed.
const char* const kKindsNotDrawn = "sheetKindsNotDrawn";
// The item role of the edge lists that says the edge has a radius.
constexpr int kEdgeRoundRole = Qt::UserRole + 1;
constexpr int kMostRevisionRows = 8;
constexpr int kTemplateTimeoutMs = 30000;
constexpr int kBomTimeoutMs = 120000;
// The number of the latest ask, kept on the object that owns the runs: an answer to an
// earlier ask that comes late is dropped, so that what is shown is what was asked last.
const char* const kLatestAsk = "sheetLatestAsk";

int NextAsk(QObject* owner) {
  const int ask = owner->property(kLatestAsk).toInt() + 1;
  owner->setProperty(kLatestAsk, ask);
  return ask;
}

bool IsLatestAsk(const QObject* owner, int ask) {
  return owner->property(kLatestAsk).toInt() == ask;
}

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

// What a row of figures keeps beside its text: the exact values it started with, the text
// it showed for them, the unit its figures keep ("mm", or none for a direction) and the
// unit system a bare number is read in.
const char* const kSheetExactStart = "keskSheetExactStart";
const char* const kSheetShownStart = "keskSheetShownStart";
const char* const kSheetFigureUnit = "keskSheetFigureUnit";
const char* const kSheetFigureSystem = "keskSheetFigureSystem";

// Figures as a person reads them, ", " between: lengths in the system's unit rounded as
// Properties rounds a length (two places in millimetres, four significant figures once
// converted), a direction to four places; display rounding only.
QString SheetFiguresShown(const QList<double>& values, const QString& unit, Figures::System system) {
  QStringList pieces;
  if (unit.isEmpty()) {
    for (double value : values) pieces << Figures::Places(value, 4, Figures::Zeros::Trim);
    return pieces.join(QStringLiteral(", "));
  }
  // Read as the Properties read a point, its figures sharing one scale, in the system
  // the row is shown in.
  const Figures::Setting was = Figures::Now();
  Figures::Now().system = system;
  for (qsizetype at = 0; at < values.size(); at += 3) {
    const double x = values.at(at);
    const double y = at + 1 < values.size() ? values.at(at + 1) : 0;
    const double z = at + 2 < values.size() ? values.at(at + 2) : 0;
    const QString three = FigureLengths3(x, y, z, QStringLiteral(", "));
    // The row is split at its commas when read back: no grouping commas inside a figure.
    QStringList numbers = three.left(three.lastIndexOf(u' ')).split(QStringLiteral(", "));
    numbers.replaceInStrings(QStringLiteral(","), QString());
    pieces << numbers.mid(0, std::min<qsizetype>(3, values.size() - at));
  }
  Figures::Now() = was;
  return pieces.join(QStringLiteral(", "));
}

// A row of figures started at values, in the unit and system it keeps: shown rounded,
// and read back exact while left as shown.
void SheetFiguresStartAt(QLineEdit* edit, const QList<double>& values) {
  const QString unit = edit->property(kSheetFigureUnit).toString();
  const auto system = static_cast<Figures::System>(edit->property(kSheetFigureSystem).toInt());
  const QString shown = SheetFiguresShown(values, unit, system);
  QVariantList exact;
  for (double value : values) exact << value;
  edit->setProperty(kSheetExactStart, exact);
  edit->setProperty(kSheetShownStart, shown);
  edit->setText(shown);
}

// A row of figures that starts with values, shown in system.
QLineEdit* SheetFigures(QWidget* page, const QString& word, const QList<double>& values, const QString& unit,
                        Figures::System system) {
  QLineEdit* edit = SheetLine(page, word, QString());
  edit->setProperty(kSheetFigureUnit, unit);
  edit->setProperty(kSheetFigureSystem, int(system));
  SheetFiguresStartAt(edit, values);
  return edit;
}

QCheckBox* SheetCheck(QWidget* page, const QString& word, const QString& text) {
  auto* box = new QCheckBox(text, page);
  HandId(box, SheetHand(word));
  return box;
}

QDoubleSpinBox* SheetSpin(QWidget* page, const QString& word, double low, double high, int decimals, double value,
                          const QString& suffix = QString()) {
  // A box of millimetres reads a length typed with its unit, and shows the unit preferred.
  QDoubleSpinBox* spin = nullptr;
  if (suffix == QLatin1String(" mm")) {
    // Converted, every length of the sheet reads to the four figures its rows of points
    // do, whatever places the box keeps in millimetres: a balloon's leader and a
    // dimension at one place of the page read alike.
    FigureBox* box = FigureBox::WithUnit(QStringLiteral("mm"), low, high, decimals, page);
    box->SetLengthAsPanels(true);
    spin = box;
  } else {
    spin = new QDoubleSpinBox(page);
    spin->setRange(low, high);
    spin->setDecimals(decimals);
    spin->setSuffix(suffix);
  }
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

// The middle of the box that holds the edges' centres, in millimetres: the origin with
// no edges. A plain mean would be pulled towards wherever edges crowd (the many edges of
// a hole or a fillet), away from the part's middle; the box's centre stays there.
QList<double> SheetSectionPoint(const QList<SheetEdge>& edges) {
  if (edges.isEmpty()) return {0, 0, 0};
  std::array<double, 3> low = edges.first().centreMm, high = low;
  for (const SheetEdge& edge : edges)
    for (size_t c = 0; c < 3; ++c) {
      low[c] = std::min(low[c], edge.centreMm[c]);
      high[c] = std::max(high[c], edge.centreMm[c]);
    }
  return {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
}

// The edge's ref as its entry shows it: the text before the first double blank.
QString SheetEdgeRefShown(const QString& entry) {
  const qsizetype at = entry.indexOf(QLatin1String("  "));
  return at < 0 ? entry : entry.left(at);
}

// A table whose columns stand beside each other without a row scrolling sideways: each
// as wide as its head but the one that takes the rest. Held, the table is at least as
// wide as they are together, so that no head is cut; a table not held gives the one
// column that stretches what room its column of the page leaves.
void ColumnsWhole(QTableWidget* table, int stretching, bool held) {
  QHeaderView* head = table->horizontalHeader();
  int wanted = 0;
  for (int column = 0; column < table->columnCount(); ++column) {
    head->setSectionResizeMode(column, column == stretching ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    wanted += head->sectionSizeHint(column);
  }
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (held) table->setMinimumWidth(wanted + 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width());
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
  // The hint reads whole: it says what the field takes. The field's own hint is 17 x's
  // wide with its frame and padding, the window's style's among them.
  if (!placeholder.isEmpty()) {
    edit->ensurePolished();
    const QFontMetrics metrics = edit->fontMetrics();
    const int chrome = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    edit->setMinimumWidth(metrics.horizontalAdvance(placeholder) + std::max(chrome, 0) + 4);
  }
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
                QStringLiteral("document-type"), QStringLiteral("Drawing"), QStringLiteral("Drawing"));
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
  ColumnsWhole(record.revisions, 2, true);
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
  QPushButton* load = SheetButton(page, QStringLiteral("Load Company Template"), QStringLiteral("template-load"));
  QPushButton* save = SheetButton(page, QStringLiteral("Save as Company Template"), QStringLiteral("template-save"));
  row->addWidget(load);
  row->addWidget(save);
  row->addStretch(1);
  pageLayout->addLayout(row);
  record.templateSaid = new QLabel(page);
  record.templateSaid->setWordWrap(true);
  record.templateSaid->setTextFormat(Qt::PlainText);
  HandId(record.templateSaid, SheetHand(QStringLiteral("template-said")));
  pageLayout->addWidget(record.templateSaid);
  // The template reads and writes only the title block, the projection and the label,
  // which all stand by now.
  const SheetDialog held = record;
  QObject::connect(load, &QPushButton::clicked, record.templateSaid, [held] { LoadSheetTemplate(held, true); });
  QObject::connect(save, &QPushButton::clicked, record.templateSaid, [held] { SaveSheetTemplate(held); });
}

// What a failed template run says after its opening words: the engine's own words, else
// why the window did not run it or stopped it.
QString SheetTemplateWhy(const EngineReply& reply) {
  const QString err = reply.err.trimmed();
  return err.isEmpty() ? reply.reason.trimmed() : err;
}

// Two figures that go together (a place's X and Y) on one row of form, each beside its
// own label, so that a column of such pairs is half as tall.
void SheetPairRow(QFormLayout* form, QWidget* page, const QString& firstLabel, QWidget* first,
                  const QString& secondLabel, QWidget* second) {
  auto* firstSaid = new QLabel(firstLabel, page);
  firstSaid->setBuddy(first);
  auto* secondSaid = new QLabel(secondLabel, page);
  secondSaid->setBuddy(second);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(first, 1);
  row->addWidget(secondSaid);
  row->addWidget(second, 1);
  form->addRow(firstSaid, row);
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

// A straight edge has a length and no radius: the kinds that need a radius are greyed,
// and so is every kind the engine's sheet does not draw, with the engine's reason.
void SheetEdgeRule(const SheetDialog& record) {
  const int index = record.dimensionEdge->currentIndex();
  const bool round = index >= 0 && record.dimensionEdge->itemData(index, kEdgeRoundRole).toBool();
  const QVariantMap notDrawn = record.dimensionAs->property(kKindsNotDrawn).toMap();
  auto* kinds = qobject_cast<QStandardItemModel*>(record.dimensionAs->model());
  for (int kind = 0; kind < record.dimensionAs->count(); ++kind) {
    const bool needsRadius = kind == 1 || kind == 2 || kind == 4;
    const QString refused = notDrawn.value(record.dimensionAs->itemData(kind).toString()).toString();
    const QString tip = !refused.isEmpty() ? PlainTip(refused) : needsRadius && !round ? kStraightTip : QString();
    if (QStandardItem* item = kinds ? kinds->item(kind) : nullptr) item->setEnabled(tip.isEmpty());
    record.dimensionAs->setItemData(kind, tip.isEmpty() ? QVariant() : QVariant(tip), Qt::ToolTipRole);
  }
  const QStandardItem* current = kinds ? kinds->item(record.dimensionAs->currentIndex()) : nullptr;
  if (current && !current->isEnabled()) record.dimensionAs->setCurrentIndex(0);
  record.dimensionAs->setToolTip(round ? QString() : kStraightTip);
}

// The control of the dialog with the hand id "drawing-sheet.<word>"; null when the
// dialog holds none.
QWidget* SheetControl(const SheetDialog& record, const QString& word) {
  const QString id = SheetHand(word);
  for (QWidget* control : record.dialog->findChildren<QWidget*>())
    if (control->property("handId").toString() == id) return control;
  return nullptr;
}

// A control greyed already with a reason of its own (a part has no parts list) keeps it.
// A field greys with the label of its row, so that neither reads as one to fill in.
void SheetGreyed(QWidget* control, const QString& why) {
  if (!control || (!control->isEnabled() && !control->toolTip().isEmpty())) return;
  if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(false);
  control->setEnabled(false);
  control->setToolTip(PlainTip(why));
  if (QWidget* page = control->parentWidget())
    for (QFormLayout* form : page->findChildren<QFormLayout*>())
      if (QWidget* label = form->labelForField(control)) label->setEnabled(false);
}

// What the engine says its sheet does not draw is not offered: each control that would
// ask for it is greyed with the engine's reason, a box ticked already unticked.
void SheetNotDrawnRule(const SheetDialog& record, const QJsonObject& notDrawn) {
  const QMap<QString, QStringList> controls{
      {QStringLiteral("section"),
       {QStringLiteral("section"), QStringLiteral("section-point"), QStringLiteral("section-normal"),
        QStringLiteral("section-page")}},
      {QStringLiteral("detail"),
       {QStringLiteral("detail"), QStringLiteral("detail-view"), QStringLiteral("detail-centre"),
        QStringLiteral("detail-page"), QStringLiteral("detail-radius"), QStringLiteral("detail-scale")}},
      {QStringLiteral("revisions"), {QStringLiteral("revisions"), QStringLiteral("add-revision")}},
      {QStringLiteral("partsList"), {QStringLiteral("insert-parts-list"), QStringLiteral("parts-list")}},
      {QStringLiteral("balloons"),
       {QStringLiteral("balloon-item"), QStringLiteral("balloon-0"), QStringLiteral("balloon-1"),
        QStringLiteral("balloon-2"), QStringLiteral("balloon-3"), QStringLiteral("add-balloon"),
        QStringLiteral("balloons")}},
  };
  for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
    const QString why = notDrawn.value(it.key()).toString().trimmed();
    if (why.isEmpty()) continue;
    for (const QString& word : it.value()) SheetGreyed(SheetControl(record, word), why);
  }
  // A greyed box's tip shows only under the pointer; the section and detail boxes say
  // why they are greyed where they stand.
  if (auto* said = qobject_cast<QLabel*>(SheetControl(record, QStringLiteral("views-not-drawn")))) {
    QStringList lines;
    for (const auto& [box, key] : {std::pair{record.section, QLatin1String("section")},
                                   std::pair{record.detail, QLatin1String("detail")}}) {
      const QString why = notDrawn.value(key).toString().trimmed();
      if (box && !box->isEnabled() && !why.isEmpty()) lines << QStringLiteral("%1 is greyed: %2").arg(box->text(), why);
    }
    said->setText(lines.join(QLatin1Char('\n')));
    said->setVisible(!lines.isEmpty());
  }
  if (!record.dimensionAs) return;
  QVariantMap kinds;
  const QJsonObject dimensions = notDrawn.value(QLatin1String("dimensions")).toObject();
  for (auto it = dimensions.constBegin(); it != dimensions.constEnd(); ++it)
    if (!it.value().toString().trimmed().isEmpty()) kinds.insert(it.key(), it.value().toString().trimmed());
  record.dimensionAs->setProperty(kKindsNotDrawn, kinds);
  SheetEdgeRule(record);
  // A fit shown in a way the sheet does not draw is not offered either.
  const QJsonObject fitShown = notDrawn.value(QLatin1String("fitShownAs")).toObject();
  auto* ways = record.fitAs ? qobject_cast<QStandardItemModel*>(record.fitAs->model()) : nullptr;
  const QStringList words{QStringLiteral("designation"), QStringLiteral("limits"), QStringLiteral("both")};
  for (int way = 0; ways && way < int(words.size()) && way < ways->rowCount(); ++way) {
    const QString why = fitShown.value(words.at(way)).toString().trimmed();
    if (why.isEmpty()) continue;
    ways->item(way)->setEnabled(false);
    record.fitAs->setItemData(way, PlainTip(why), Qt::ToolTipRole);
    if (record.fitAs->currentIndex() == way) record.fitAs->setCurrentIndex(0);
  }
  // The second edge serves the angle and the position only.
  if (record.secondEdge && kinds.contains(QStringLiteral("angle")) && kinds.contains(QStringLiteral("position")))
    SheetGreyed(record.secondEdge, kinds.value(QStringLiteral("angle")).toString());
}

// An edge as its entry names it; an edge the part no longer lists keeps the ref the
// dimension holds, so that the person sees what the engine will say it cannot find.
QString SheetEdgeShown(const QComboBox* edges, const QString& ref) {
  const int at = edges->findData(ref);
  return at < 0 ? ref : SheetEdgeRefShown(edges->itemText(at));
}

// The dimension kept in the dialog's list, and its line in the list shown.
void ListSheetDimension(const SheetDialog& record, const QJsonObject& dimension) {
  record.dimensions->append(dimension);
  const QString as = dimension.value(QLatin1String("as")).toString();
  const int kind = record.dimensionAs->findData(as);
  const QString from =
      as == QLatin1String("position")
          ? QStringLiteral(" from %1").arg(SheetEdgeShown(record.secondEdge, dimension.value(QLatin1String("b")).toString()))
          : QString();
  record.dimensionList->addItem(
      QStringLiteral("%1 of %2%3 in %4")
          .arg(kind < 0 ? as : record.dimensionAs->itemText(kind),
               SheetEdgeShown(record.dimensionEdge, dimension.value(QLatin1String("of")).toString()), from,
               dimension.value(QLatin1String("view")).toString()));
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
  ListSheetDimension(record, dimension);
}

void RemoveSheetDimension(const SheetDialog& record) {
  if (record.dimensions->isEmpty()) return;
  int row = record.dimensionList->currentRow();
  if (row < 0 || row >= record.dimensions->size()) row = int(record.dimensions->size()) - 1;
  record.dimensions->removeAt(row);
  delete record.dimensionList->takeItem(row);
}

// A box whose hint is longer than a box is wide never narrows below it: the column it
// shares gives it the room, or the page scrolls, and the hint reads whole. Measured as
// the style sizes a box around its words, so a style sheet's padding counts.
void SheetLineHoldsItsHint(QLineEdit* line) {
  line->ensurePolished();
  QStyleOptionFrame frame;
  frame.initFrom(line);
  frame.lineWidth = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, line);
  const QMargins margins = line->textMargins();
  // Two pixels either side are the box's own, between its frame and its words.
  const QSize words(line->fontMetrics().horizontalAdvance(line->placeholderText()) + 4 + margins.left() +
                        margins.right(),
                    line->fontMetrics().height());
  line->setMinimumWidth(line->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, words, line).width());
}

// The form, the Add and Remove row and the list; returns the Add Dimension button.
QPushButton* BuildSheetDimensions(SheetDialog& record, QWidget* page, QVBoxLayout* pageLayout,
                                  const QString& partPath, const QList<SheetEdge>& edges,
                                  QPushButton*& removeButton) {
  pageLayout->addWidget(SheetHeading(DialogNote(page, QStringLiteral("Dimensions"))));
  // The rows below start filled with an edge and a kind, which dimension nothing by
  // themselves: while none is added, the section says so at its head, where it is read
  // before the rows (at the list's foot it lay below a laptop's first screen).
  auto* listSaid = new QLabel(kNoDimensionYet, page);
  listSaid->setWordWrap(true);
  HandId(listSaid, SheetHand(QStringLiteral("dimensions-said")));
  pageLayout->addWidget(listSaid);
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
      item->setData(edge.hasRadius, kEdgeRoundRole);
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
  SheetLineHoldsItsHint(record.thread);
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
  record.dimensionY = SheetSpin(page, QStringLiteral("dimension-y"), 0, 1200, 2, 100, QStringLiteral(" mm"));
  SheetPairRow(form, page, QStringLiteral("Page X"), record.dimensionX, QStringLiteral("Page Y"), record.dimensionY);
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
  QListWidget* list = record.dimensionList;
  const auto listRule = [list, listSaid] { listSaid->setVisible(list->count() == 0); };
  QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, listSaid, listRule);
  QObject::connect(list->model(), &QAbstractItemModel::rowsRemoved, listSaid, listRule);
  return add;
}

// ---- the parts list and balloons ----

QString SheetFigure(double value) {
  return QString::number(value, 'g', 6);
}

// "Add Balloon" names an item of the parts list: it waits for one.
void SheetBalloonRule(QComboBox* items, QPushButton* add) {
  SheetAppliesWhen(add, items->count() > 0, QStringLiteral("Insert the parts list first; a balloon names one of its items"));
}

// The parts list kept in the dialog, its table and the items a balloon may name.
void ShowSheetPartsList(const SheetDialog& record, QComboBox* items, const QJsonArray& rows) {
  *record.partsList = rows;
  QTableWidget* table = record.partsTable;
  table->setRowCount(int(record.partsList->size()));
  items->clear();
  for (qsizetype i = 0; i < record.partsList->size(); ++i) {
    const QJsonObject row = record.partsList->at(i).toObject();
    const int item = row.value(QLatin1String("item")).toInt();
    const QStringList cells{QString::number(item), row.value(QLatin1String("number")).toString(),
                            row.value(QLatin1String("description")).toString(),
                            row.value(QLatin1String("material")).toString(),
                            QString::number(row.value(QLatin1String("qty")).toInt())};
    for (int column = 0; column < int(cells.size()); ++column) {
      auto* cell = new QTableWidgetItem(cells.at(column));
      cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
      table->setItem(int(i), column, cell);
    }
    items->addItem(QStringLiteral("%1  %2").arg(QString::number(item), cells.at(2)), item);
  }
}

void TookSheetBom(const SheetDialog& record, QLabel* said, QComboBox* items, const EngineReply& reply) {
  if (!reply.ran || reply.exitCode != 0) {
    said->setText(reply.sentence());
    return;
  }
  ShowSheetPartsList(record, items, PartsListFromBom(reply.json.object()));
  said->setText(record.partsList->isEmpty()
                    ? QStringLiteral("The bill of materials has no level-one rows.")
                    : QStringLiteral("%1 rows from the bill of materials.").arg(record.partsList->size()));
}

void InsertSheetPartsList(const SheetDialog& record, QWidget* page, QLabel* said, QComboBox* items,
                          const QFileInfo& assembly) {
  QString operand;
  QString why;
  if (!Engine::Operand(assembly.fileName(), operand, why)) {
    said->setText(why);
    return;
  }
  said->setText(QStringLiteral("Asking the engine for the bill of materials..."));
  const int ask = NextAsk(page);
  QPointer<QLabel> shown(said);
  QPointer<QComboBox> offered(items);
  Engine::RunJsonAsyncIn(
      page, assembly.absolutePath(), {QStringLiteral("cad"), QStringLiteral("bom"), operand},
      [record, page, shown, offered, ask](const EngineReply& reply) {
        if (!shown || !offered || !IsLatestAsk(page, ask)) return;
        TookSheetBom(record, shown, offered, reply);
      },
      kBomTimeoutMs);
}

// The balloon kept in the dialog's list, and its line in the list shown.
void ListSheetBalloon(const SheetDialog& record, const QJsonObject& balloon) {
  record.balloons->append(balloon);
  const QJsonArray at = balloon.value(QLatin1String("atMm")).toArray();
  const QJsonArray to = balloon.value(QLatin1String("toMm")).toArray();
  record.balloonList->addItem(QStringLiteral("Item %1 at %2, %3 to %4, %5 mm")
                                  .arg(QString::number(balloon.value(QLatin1String("item")).toInt()),
                                       SheetFigure(at.at(0).toDouble()), SheetFigure(at.at(1).toDouble()),
                                       SheetFigure(to.at(0).toDouble()), SheetFigure(to.at(1).toDouble())));
}

void AddSheetBalloon(const SheetDialog& record, QComboBox* items, const QList<QDoubleSpinBox*>& at) {
  if (items->currentIndex() < 0) return;
  const int item = items->currentData().toInt();
  ListSheetBalloon(record, QJsonObject{{QStringLiteral("item"), item},
                                       {QStringLiteral("atMm"), QJsonArray{at[0]->value(), at[1]->value()}},
                                       {QStringLiteral("toMm"), QJsonArray{at[2]->value(), at[3]->value()}}});
}

// The first count numbers of a row of figures. A piece left as the row showed it gives
// the exact value it started with, so that a rounded figure reaches the spec at full
// precision; any other is read as typed, with its unit or in the row's system; a missing
// or unreadable piece gives 0. A piece with a unit the row cannot read is the person's
// slip: refused names the first one, with the reader's sentence.
QJsonArray SheetFiguresRead(const QLineEdit* edit, int count, QString* refused = nullptr) {
  const QStringList pieces = edit->text().split(u',', Qt::KeepEmptyParts);
  const QStringList shown = edit->property(kSheetShownStart).toString().split(u',', Qt::KeepEmptyParts);
  const QVariantList exact = edit->property(kSheetExactStart).toList();
  const QString unit = edit->property(kSheetFigureUnit).toString();
  const auto system = static_cast<Figures::System>(edit->property(kSheetFigureSystem).toInt());
  QJsonArray numbers;
  for (qsizetype at = 0; at < count; ++at) {
    double value = 0;
    if (at < pieces.size()) {
      const QString piece = pieces.at(at).trimmed();
      double read = 0;
      QString why;
      Figures::TypedFigure typed;
      if (at < shown.size() && at < exact.size() && piece == shown.at(at).trimmed())
        value = exact.at(at).toDouble();
      else if (Figures::ReadTyped(piece, unit, system, read, why) && std::isfinite(read))
        value = read;
      else if (refused && refused->isEmpty() && Figures::SplitTyped(piece, typed) && !typed.unit.isEmpty())
        *refused = why;
    }
    numbers.append(value);
  }
  return numbers;
}

// The first two numbers of a row of figures: a third one typed is dropped.
QJsonArray SheetPair(const QLineEdit* edit) {
  return SheetFiguresRead(edit, 2);
}

// The sentence under the view rows of the first row of a view asked for that holds a
// unit it cannot read, caption first, with Draw greyed while one does: such a figure
// would reach the sheet as 0. A row of a view not asked for is not drawn, and not judged.
void SheetFiguresRule(const SheetDialog& record, QFormLayout* rows, QLabel* said, QPushButton* draw) {
  const struct {
    QLineEdit* row;
    int count;
    QCheckBox* asked;
  } judged[] = {{record.sectionPoint, 3, record.section}, {record.sectionNormal, 3, record.section},
                {record.sectionPage, 2, record.section},  {record.detailCentre, 2, record.detail},
                {record.detailPage, 2, record.detail}};
  QString refusal;
  for (const auto& one : judged) {
    if (!one.asked->isChecked()) continue;
    QString why;
    SheetFiguresRead(one.row, one.count, &why);
    if (why.isEmpty()) continue;
    const auto* caption = qobject_cast<QLabel*>(rows->labelForField(one.row));
    refusal = caption ? QStringLiteral("%1  %2").arg(caption->text().remove(QChar(0x2060)), why) : why;
    break;
  }
  said->setText(refusal);
  said->setVisible(!refusal.isEmpty());
  draw->setEnabled(refusal.isEmpty());
  draw->setToolTip(refusal);
}

// The dialog set to what its caller offers: a name, title block fields (the part's
// material), and the choices a Drawing entry ticks ("hiddenLines" or "centreMarks" true,
// "section" or "detail" an object); everything else starts as the dialog's own, but for
// a drawing drawn again, whose whole spec sets it (OfferTheDrawingsChoices).
// With the part's size known, the scale factor starts at the largest standard scale at
// which the views fit the sheet, so that a large part is not refused at 1:1, and follows
// the sheet, the views, the projection and the dimensions asked until the person sets a
// scale of their own. That scale is the one the sheet fits, so the chooser starts on
// "Fit to sheet", as the note beside it says, and not on a custom scale nobody named;
// chosen again, it takes the scale the views fit once more. A scale of the person's own
// (the one a drawing drawn again was drawn at) stands as the custom scale.
void ProposeSheetScale(const SheetDialog& record, const QJsonArray& size, bool ownScale) {
  if (size.size() != 3) return;
  const std::array<double, 3> sizeMm{size.at(0).toDouble(), size.at(1).toDouble(), size.at(2).toDouble()};
  const auto proposing = std::make_shared<bool>(false);
  const auto own = std::make_shared<bool>(ownScale);
  const auto offered = std::make_shared<bool>(false);
  const auto propose = [record, sizeMm, proposing, own, offered] {
    if (*own) return;
    QStringList views;
    for (qsizetype i = 0; i < record.viewNames.size() && i < record.views.size(); ++i)
      if (record.views.at(i)->isChecked()) views << record.viewNames.at(i);
    // The rows the dimensions take beside a view, as the engine sets them: one for each
    // length, none for a view's first radius or diameter, which is led out from its
    // circle, and one for each further one; a dimension placed by hand takes none.
    QMap<QString, int> lengths, rounds;
    int most = 0;
    if (record.dimensions)
      for (const QJsonObject& dimension : *record.dimensions) {
        if (dimension.value(QLatin1String("atMm")).toArray().size() == 2) continue;
        const QString as = dimension.value(QLatin1String("as")).toString();
        const QString view = dimension.value(QLatin1String("view")).toString();
        if (as == QLatin1String("length")) ++lengths[view];
        if (as == QLatin1String("radius") || as == QLatin1String("diameter")) ++rounds[view];
        most = std::max(most, lengths.value(view) + std::max(0, rounds.value(view) - 1));
      }
    const double scale = LargestSheetScale(sizeMm, record.sheet->currentText(), views,
                                           record.projection->currentData().toString() == QLatin1String("third-angle"),
                                           most);
    auto* said = qobject_cast<QLabel*>(SheetControl(record, QStringLiteral("scale-said")));
    if (scale <= 0) {
      // No scale to name: an earlier one beside the chooser would no longer be so.
      if (said) said->hide();
      return;
    }
    *offered = true;
    *proposing = true;
    record.drawnAt->setValue(scale);
    *proposing = false;
    // A view ticked or a smaller sheet chosen may take the scale down; the person reads
    // why beside it rather than finding the sheet drawn at a scale they did not choose.
    if (said) {
      QStringList named;
      for (const QString& view : views) named << SheetViewLabel(view).toLower();
      const QString listed = named.size() < 2 ? named.join(QString())
                                              : QStringLiteral("%1 and %2").arg(named.mid(0, named.size() - 1).join(
                                                                                    QStringLiteral(", ")),
                                                                                named.last());
      // The section and the detail stand where they are placed and the engine keeps them
      // on the sheet there, which a larger scale can make them run off: the line says so
      // rather than promise a scale the sheet may then not be drawn at.
      const bool section = record.section && record.section->isChecked();
      const bool detail = record.detail && record.detail->isChecked();
      const QString cuts = section && detail ? QStringLiteral("; the section and the detail, kept where they are "
                                                              "placed, may take the sheet smaller")
                           : section         ? QStringLiteral("; the section, kept where it is placed, may take the "
                                                              "sheet smaller")
                           : detail          ? QStringLiteral("; the detail, kept where it is placed, may take the "
                                                              "sheet smaller")
                                             : QString();
      said->setText(QStringLiteral("%1, the largest standard scale at which the %2 %3 the %4 sheet%5")
                        .arg(SheetRatioText(scale), listed,
                             named.size() == 1 ? QStringLiteral("view fits") : QStringLiteral("views fit"),
                             record.sheet->currentText(), cuts));
      said->show();
    }
  };
  QObject::connect(record.drawnAt, &QDoubleSpinBox::valueChanged, record.drawnAt, [record, proposing, own] {
    if (*proposing) return;
    *own = true;
    // A scale of the person's own is theirs to judge; the engine refuses one the views
    // do not fit at.
    if (auto* said = qobject_cast<QLabel*>(SheetControl(record, QStringLiteral("scale-said")))) {
      said->clear();
      said->hide();
    }
  });
  QObject::connect(record.sheet, &QComboBox::currentIndexChanged, record.drawnAt, propose);
  QObject::connect(record.projection, &QComboBox::currentIndexChanged, record.drawnAt, propose);
  for (QCheckBox* view : record.views) QObject::connect(view, &QCheckBox::toggled, record.drawnAt, propose);
  for (QCheckBox* cut : {record.section, record.detail})
    if (cut) QObject::connect(cut, &QCheckBox::toggled, record.drawnAt, propose);
  // Each row of dimensions on a view widens the room the views leave between them.
  QAbstractItemModel* dimensions = record.dimensionList->model();
  QObject::connect(dimensions, &QAbstractItemModel::rowsInserted, record.drawnAt, propose);
  QObject::connect(dimensions, &QAbstractItemModel::rowsRemoved, record.drawnAt, propose);
  propose();
  if (!*offered && !ownScale) return;
  if (!ownScale) record.scale->setCurrentIndex(0);
  QObject::connect(record.scale, &QComboBox::currentIndexChanged, record.drawnAt, [own, propose](int index) {
    if (index != 0) return;
    *own = false;
    propose();
  });
}

// Numbers of a spec's member, when it holds count finite ones; empty otherwise.
QList<double> SheetSpecNumbers(const QJsonValue& value, qsizetype count) {
  const QJsonArray array = value.toArray();
  if (array.size() != count) return {};
  QList<double> numbers;
  for (const QJsonValue& number : array) {
    if (!number.isDouble() || !std::isfinite(number.toDouble())) return {};
    numbers << number.toDouble();
  }
  return numbers;
}

// A spec a sheet was drawn from (it names its part) sets the dialog to all it holds:
// the sheet, the scale, the views, the projection, the whole title block, the revisions,
// the section's and the detail's figures, the parts list and its balloons. What it does
// not hold, as a drawing of an older file may not, stays as the dialog starts it.
void OfferTheDrawingsChoices(const SheetDialog& record, const QJsonObject& spec) {
  const int sheet = record.sheet->findText(spec.value(QLatin1String("sheet")).toString(),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (sheet >= 0) record.sheet->setCurrentIndex(sheet);
  QStringList views;
  for (const QJsonValue& view : spec.value(QLatin1String("views")).toArray())
    if (record.viewNames.contains(view.toString())) views << view.toString();
  // A drawing always has a view: a list of none the dialog knows leaves its own ticked.
  if (!views.isEmpty())
    for (qsizetype i = 0; i < record.viewNames.size() && i < record.views.size(); ++i)
      record.views.at(i)->setChecked(views.contains(record.viewNames.at(i)));
  const int projection = record.projection->findData(spec.value(QLatin1String("projection")).toString(), Qt::UserRole,
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (projection >= 0) record.projection->setCurrentIndex(projection);
  // The title block drawn is the drawing's whole: a field it left blank stays blank.
  if (spec.value(QLatin1String("title")).isObject()) {
    const QJsonObject title = spec.value(QLatin1String("title")).toObject();
    for (auto field = record.titleFields.cbegin(); field != record.titleFields.cend(); ++field)
      field.value()->setText(title.value(field.key()).toString().trimmed());
  }
  const QJsonArray revisions = spec.value(QLatin1String("revisions")).toArray();
  if (!revisions.isEmpty()) {
    const int rows = int(std::min<qsizetype>(revisions.size(), kMostRevisionRows));
    record.revisions->setRowCount(std::max(rows, record.revisions->rowCount()));
    const QStringList columns{QStringLiteral("rev"), QStringLiteral("date"), QStringLiteral("description"),
                              QStringLiteral("by")};
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < int(columns.size()); ++column)
        record.revisions->setItem(
            row, column, new QTableWidgetItem(revisions.at(row).toObject().value(columns.at(column)).toString()));
  }
  const QJsonObject section = spec.value(QLatin1String("section")).toObject();
  for (const auto& [row, key, count] : {std::tuple{record.sectionPoint, "atMm", 3},
                                        std::tuple{record.sectionNormal, "normal", 3},
                                        std::tuple{record.sectionPage, "pageAtMm", 2}})
    if (const QList<double> figures = SheetSpecNumbers(section.value(QLatin1String(key)), count); !figures.isEmpty())
      SheetFiguresStartAt(row, figures);
  const QJsonObject detail = spec.value(QLatin1String("detail")).toObject();
  const int detailView = record.detailView->findData(detail.value(QLatin1String("view")).toString(), Qt::UserRole,
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (detailView >= 0) record.detailView->setCurrentIndex(detailView);
  for (const auto& [row, key] : {std::pair{record.detailCentre, "centreMm"}, std::pair{record.detailPage, "pageAtMm"}})
    if (const QList<double> figures = SheetSpecNumbers(detail.value(QLatin1String(key)), 2); !figures.isEmpty())
      SheetFiguresStartAt(row, figures);
  for (const auto& [box, key] : {std::pair{record.detailRadius, "radiusMm"}, std::pair{record.detailScale, "magnification"}})
    if (const QJsonValue value = detail.value(QLatin1String(key)); value.isDouble() && std::isfinite(value.toDouble()))
      box->setValue(value.toDouble());
  // The parts list and its balloons, as the bill gave them when the drawing was drawn.
  const QJsonArray parts = spec.value(QLatin1String("partsList")).toArray();
  auto* items = qobject_cast<QComboBox*>(SheetControl(record, QStringLiteral("balloon-item")));
  if (!parts.isEmpty() && items) ShowSheetPartsList(record, items, parts);
  for (const QJsonValue& balloon : spec.value(QLatin1String("balloons")).toArray())
    if (SheetSpecNumbers(balloon.toObject().value(QLatin1String("atMm")), 2).size() == 2 &&
        SheetSpecNumbers(balloon.toObject().value(QLatin1String("toMm")), 2).size() == 2)
      ListSheetBalloon(record, balloon.toObject());
}

void OfferSheetDialogStart(const SheetDialog& record, const QJsonObject& spec) {
  const QString offered = spec.value(QStringLiteral("name")).toString();
  if (!offered.isEmpty()) record.name->setText(offered);
  if (spec.contains(QLatin1String("of"))) OfferTheDrawingsChoices(record, spec);
  const QJsonObject known = spec.value(QStringLiteral("title")).toObject();
  for (auto it = known.constBegin(); it != known.constEnd(); ++it)
    if (QLineEdit* field = record.titleFields.value(it.key()); field && !it.value().toString().trimmed().isEmpty())
      field->setText(it.value().toString().trimmed());
  const auto ticked = [&spec](const char* key) {
    const QJsonValue value = spec.value(QLatin1String(key));
    return value.toBool() || value.isObject();
  };
  if (ticked("hiddenLines")) record.hiddenLines->setChecked(true);
  if (ticked("centreMarks")) record.centreMarks->setChecked(true);
  if (ticked("section")) record.section->setChecked(true);
  if (ticked("detail")) record.detail->setChecked(true);
  // The dimensions the person added to the drawing drawn before stay theirs: the sheet
  // drawn again lists them, to keep or remove.
  for (const QJsonValue& dimension : spec.value(QStringLiteral("dimensions")).toArray())
    if (dimension.isObject() && !dimension.toObject().value(QLatin1String("of")).toString().isEmpty())
      ListSheetDimension(record, dimension.toObject());
  // The scale a drawing was drawn at: fitted to its sheet, or one named.
  const QJsonValue scale = spec.value(QStringLiteral("scale"));
  const bool named = scale.isDouble() && std::isfinite(scale.toDouble()) && scale.toDouble() >= record.drawnAt->minimum() &&
                     scale.toDouble() <= record.drawnAt->maximum();
  if (named) {
    record.drawnAt->setValue(scale.toDouble());
    record.scale->setCurrentIndex(1);
  } else if (scale.toString() == QLatin1String("fit")) {
    record.scale->setCurrentIndex(0);
  }
  ProposeSheetScale(record, spec.value(QStringLiteral("partSizeMm")).toArray(), named);
}

}  // namespace

const QStringList kTemplateFields{QStringLiteral("legalOwner"),   QStringLiteral("createdBy"),
                                  QStringLiteral("checkedBy"),    QStringLiteral("approvedBy"),
                                  QStringLiteral("documentType"), QStringLiteral("generalTolerances"),
                                  QStringLiteral("material"),     QStringLiteral("finish")};

void AddPartsListRows(SheetDialog& record, QVBoxLayout* layout, QVBoxLayout* balloonLayout, QWidget* page,
                      const QString& partPath) {
  const QFileInfo part(partPath);
  const QFileInfo assembly(part.dir().filePath(part.completeBaseName() + QStringLiteral(".cadasm.json")));
  const bool isAssembly = assembly.exists();

  QPushButton* insert = SheetButton(page, QStringLiteral("Insert Parts List"), QStringLiteral("insert-parts-list"));
  layout->addWidget(insert, 0, Qt::AlignLeft);
  auto* said = new QLabel(page);
  said->setWordWrap(true);
  // It shows the engine's own sentences and file names: as they stand.
  said->setTextFormat(Qt::PlainText);
  HandId(said, SheetHand(QStringLiteral("parts-list-said")));
  layout->addWidget(said);
  record.partsTable = new QTableWidget(0, 5, page);
  record.partsTable->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Part number"),
                                                QStringLiteral("Description"), QStringLiteral("Material"),
                                                QStringLiteral("Qty")});
  // Five headings on one line are wider than the column at 1366 x 768: two lines hold them.
  record.partsTable->setHorizontalHeader(new WrappedHeader(record.partsTable));
  record.partsTable->horizontalHeader()->setSectionsClickable(true);
  record.partsTable->horizontalHeader()->setHighlightSections(true);
  record.partsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The title block's column is narrower than its five heads at 1366 x 768: held,
  // they would push the dimensions' column off the dialog.
  ColumnsWhole(record.partsTable, 2, false);
  record.partsTable->verticalHeader()->hide();
  record.partsTable->setMaximumHeight(140);
  HandId(record.partsTable, SheetHand(QStringLiteral("parts-list")));
  layout->addWidget(record.partsTable);

  // The balloons stand in a block of their own, which a part that is no assembly leaves
  // out: a balloon names an item of the parts list, which such a part never has, and its
  // rows, filled with places at the head of the dimensions' column, read as balloons Draw
  // would add.
  auto* balloonBlock = new QWidget(page);
  HandId(balloonBlock, SheetHand(QStringLiteral("balloon-rows")));
  auto* balloonRows = new QVBoxLayout(balloonBlock);
  balloonRows->setContentsMargins(0, 0, 0, 0);
  auto* form = new QFormLayout;
  QComboBox* items = SheetCombo(page, QStringLiteral("balloon-item"));
  form->addRow(QStringLiteral("Balloon item"), items);
  QList<QDoubleSpinBox*> at;
  const QStringList labels{QStringLiteral("Balloon X"), QStringLiteral("Balloon Y"), QStringLiteral("Leader to X"),
                           QStringLiteral("Leader to Y")};
  const double defaults[4] = {30, 60, 120, 100};
  for (int i = 0; i < 4; ++i)
    at.append(SheetSpin(page, QStringLiteral("balloon-%1").arg(i), 0, 1200, 1, defaults[i], QStringLiteral(" mm")));
  for (int i = 0; i < 4; i += 2) SheetPairRow(form, page, labels.at(i), at.at(i), labels.at(i + 1), at.at(i + 1));
  balloonRows->addLayout(form);
  QPushButton* add = SheetButton(page, QStringLiteral("Add Balloon"), QStringLiteral("add-balloon"));
  balloonRows->addWidget(add, 0, Qt::AlignLeft);
  record.balloonList = new QListWidget(page);
  record.balloonList->setMaximumHeight(72);
  HandId(record.balloonList, SheetHand(QStringLiteral("balloons")));
  balloonRows->addWidget(record.balloonList);
  balloonLayout->addWidget(balloonBlock);

  if (!isAssembly) {
    const QString notAssembly =
        QStringLiteral("%1 is a part; a parts list lists the parts of an assembly").arg(part.fileName());
    insert->setEnabled(false);
    insert->setToolTip(PlainTip(notAssembly));
    said->setText(notAssembly);
    balloonBlock->hide();
  }
  const SheetDialog held = record;
  QObject::connect(insert, &QPushButton::clicked, page,
                   [held, page, said, items, assembly] { InsertSheetPartsList(held, page, said, items, assembly); });
  QObject::connect(items, &QComboBox::currentIndexChanged, add, [items, add] { SheetBalloonRule(items, add); });
  QObject::connect(add, &QPushButton::clicked, record.balloonList,
                   [held, items, at] { AddSheetBalloon(held, items, at); });
  SheetBalloonRule(items, add);
}

QJsonObject SheetSpecFrom(const SheetDialog& record, const QString& partPath) {
  QJsonObject spec;
  spec.insert(QStringLiteral("name"), record.name->text().trimmed());
  spec.insert(QStringLiteral("of"), QFileInfo(partPath).fileName());
  spec.insert(QStringLiteral("sheet"), record.sheet->currentText());
  spec.insert(QStringLiteral("scale"), record.scale->currentIndex() == 0 ? QJsonValue(QStringLiteral("fit"))
                                                                          : QJsonValue(record.drawnAt->value()));
  QJsonArray views;
  for (qsizetype i = 0; i < record.viewNames.size() && i < record.views.size(); ++i)
    if (record.views.at(i)->isChecked()) views.append(record.viewNames.at(i));
  spec.insert(QStringLiteral("views"), views);
  QJsonObject title;
  for (auto field = record.titleFields.cbegin(); field != record.titleFields.cend(); ++field) {
    const QString text = field.value()->text().trimmed();
    if (!text.isEmpty()) title.insert(field.key(), text);
  }
  spec.insert(QStringLiteral("title"), title);
  spec.insert(QStringLiteral("projection"), record.projection->currentData().toString());
  spec.insert(QStringLiteral("template"), true);
  QJsonArray revisions;
  const QStringList columns{QStringLiteral("rev"), QStringLiteral("date"), QStringLiteral("description"),
                            QStringLiteral("by")};
  for (int row = 0; row < record.revisions->rowCount(); ++row) {
    QJsonObject revision;
    bool any = false;
    for (int column = 0; column < 4; ++column) {
      const QTableWidgetItem* cell = record.revisions->item(row, column);
      const QString text = cell ? cell->text().trimmed() : QString();
      any = any || !text.isEmpty();
      revision.insert(columns.at(column), text);
    }
    if (any) revisions.append(revision);
  }
  if (!revisions.isEmpty()) spec.insert(QStringLiteral("revisions"), revisions);
  spec.insert(QStringLiteral("hiddenLines"), record.hiddenLines->isChecked());
  spec.insert(QStringLiteral("centreMarks"), record.centreMarks->isChecked());
  if (record.section->isChecked())
    spec.insert(QStringLiteral("section"), QJsonObject{{QStringLiteral("atMm"), SheetFiguresRead(record.sectionPoint, 3)},
                                                       {QStringLiteral("normal"), SheetFiguresRead(record.sectionNormal, 3)},
                                                       {QStringLiteral("pageAtMm"), SheetPair(record.sectionPage)}});
  if (record.detail->isChecked())
    spec.insert(QStringLiteral("detail"), QJsonObject{{QStringLiteral("view"), record.detailView->currentData().toString()},
                                                      {QStringLiteral("centreMm"), SheetPair(record.detailCentre)},
                                                      {QStringLiteral("radiusMm"), record.detailRadius->value()},
                                                      {QStringLiteral("magnification"), record.detailScale->value()},
                                                      {QStringLiteral("pageAtMm"), SheetPair(record.detailPage)}});
  if (record.dimensions && !record.dimensions->isEmpty()) {
    QJsonArray dimensions;
    for (const QJsonObject& dimension : *record.dimensions) dimensions.append(dimension);
    spec.insert(QStringLiteral("dimensions"), dimensions);
  }
  if (record.partsList && !record.partsList->isEmpty()) spec.insert(QStringLiteral("partsList"), *record.partsList);
  if (record.balloons && !record.balloons->isEmpty()) spec.insert(QStringLiteral("balloons"), *record.balloons);
  return spec;
}

void LoadSheetTemplate(const SheetDialog& record, bool asked, const QJsonObject& drawn) {
  QLabel* said = record.templateSaid;
  said->setText(QStringLiteral("Loading the company template..."));
  const int ask = NextAsk(said);
  // A drawing drawn again keeps its own title block and projection: the silent load puts
  // the company's over neither, so that the sheet drawn again is the sheet it was.
  const bool ownTitle = !asked && drawn.value(QLatin1String("title")).isObject();
  const bool ownProjection = !asked && drawn.value(QLatin1String("projection")).isString();
  Engine::RunJsonAsync(
      said, {QStringLiteral("cad"), QStringLiteral("sheet"), QStringLiteral("--template")},
      [record, asked, ask, ownTitle, ownProjection](const EngineReply& reply) {
        if (!IsLatestAsk(record.templateSaid, ask)) return;
        if (!reply.ran || reply.exitCode != 0 || !reply.json.isObject()) {
          record.templateSaid->setText(QStringLiteral("Template not loaded: %1").arg(SheetTemplateWhy(reply)));
          return;
        }
        const QJsonObject kept = reply.json.object().value(QLatin1String("template")).toObject();
        int count = 0;
        for (const QString& key : ownTitle ? QStringList() : kTemplateFields) {
          QLineEdit* field = record.titleFields.value(key);
          const QString value = kept.value(key).toString();
          if (!field || value.isEmpty()) continue;
          // The silent load fills what the person has not typed yet; the document type
          // starts typed ("Drawing") and takes the company's.
          if (!asked && !field->text().trimmed().isEmpty() && key != QLatin1String("documentType")) continue;
          field->setText(value);
          ++count;
        }
        const int projection = record.projection->findData(kept.value(QLatin1String("projection")).toString(),
                                                           Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (projection >= 0 && !ownProjection) record.projection->setCurrentIndex(projection);
        record.templateSaid->setText(
            kept.isEmpty() ? QStringLiteral("No company template saved yet.")
            : ownTitle     ? QStringLiteral("The title block is the drawing's own; Load Company Template puts the "
                                            "company's in.")
                           : QStringLiteral("Company template loaded: %1.")
                                 .arg(Count(count, QStringLiteral("field"), QString())));
        SheetNotDrawnRule(record, reply.json.object().value(QLatin1String("notDrawn")).toObject());
      },
      kTemplateTimeoutMs);
}

void SaveSheetTemplate(const SheetDialog& record) {
  QStringList args{QStringLiteral("cad"), QStringLiteral("sheet"), QStringLiteral("--template")};
  for (const QString& key : kTemplateFields) {
    const QLineEdit* field = record.titleFields.value(key);
    args << QStringLiteral("--set") << QStringLiteral("%1=%2").arg(key, field ? field->text().trimmed() : QString());
  }
  args << QStringLiteral("--set")
       << QStringLiteral("projection=%1").arg(record.projection->currentData().toString());
  QLabel* said = record.templateSaid;
  said->setText(QStringLiteral("Saving the company template..."));
  const int ask = NextAsk(said);
  Engine::RunJsonAsync(
      said, args,
      [said, ask](const EngineReply& reply) {
        if (!IsLatestAsk(said, ask)) return;
        if (!reply.ran || reply.exitCode != 0)
          said->setText(QStringLiteral("Template not saved: %1").arg(SheetTemplateWhy(reply)));
        else
          said->setText(QStringLiteral("Company template saved."));
      },
      kTemplateTimeoutMs);
}

namespace {

// A control a foot of the scrolled page can cut in two so that it reads as half a row:
// the lists and tables, which scroll of their own and still read as lists when cut, are
// not, nor anything inside them or inside a box of its own (a spin box's line).
bool SheetRowControl(const QWidget* control, const QWidget* page) {
  for (const QWidget* up = control->parentWidget(); up && up != page; up = up->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
        qobject_cast<const QComboBox*>(up))
      return false;
  if (qobject_cast<const QAbstractScrollArea*>(control)) return false;
  return qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control) ||
         qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control) ||
         qobject_cast<const QAbstractSpinBox*>(control);
}

// The heading a section of the page opens with: a group's title, or a note that heads
// the rows under it; an empty rectangle for anything else.
QRect SheetHeadingAt(const QWidget* control, const QWidget* page) {
  const QPoint at = control->mapTo(page, QPoint(0, 0));
  if (qobject_cast<const QGroupBox*>(control))
    return QRect(at, QSize(control->width(), control->fontMetrics().height()));
  if (control->property("sheetHeading").toBool()) return QRect(at, control->size());
  return QRect();
}

// The first row under a section's heading: the nearest control below it in its column,
// a list or table counting as one.
QRect SheetFirstRowUnder(const QRect& heading, const QList<QWidget*>& controls, const QWidget* page) {
  QRect first;
  for (const QWidget* control : controls) {
    if (!control->isVisibleTo(page)) continue;
    if (!SheetRowControl(control, page) && !qobject_cast<const QAbstractScrollArea*>(control)) continue;
    const QRect at(control->mapTo(page, QPoint(0, 0)), control->size());
    if (at.top() <= heading.bottom() || at.right() < heading.left() || at.left() > heading.right()) continue;
    if (first.isNull() || at.top() < first.top()) first = at;
  }
  return first;
}

// The foot of the page's first screen moved up above every row it would cut, and above
// every heading whose first row it would cut, so that no section stands at the foot as
// a heading alone ("Revisions" and "Parts list and balloons" did on a laptop): each move
// may cut a row of another column, so it moves until it cuts none.
int SheetFootOfWholeRows(QWidget* page, int foot) {
  const QList<QWidget*> controls = page->findChildren<QWidget*>();
  for (bool moved = true; moved;) {
    moved = false;
    for (const QWidget* control : controls) {
      if (!control->isVisibleTo(page)) continue;
      const QRect heading = SheetHeadingAt(control, page);
      if (!heading.isNull() && heading.top() < foot) {
        const QRect first = SheetFirstRowUnder(heading, controls, page);
        if (!first.isNull() && first.bottom() >= foot) {
          foot = heading.top();
          moved = true;
          continue;
        }
      }
      if (!SheetRowControl(control, page)) continue;
      const QRect at(control->mapTo(page, QPoint(0, 0)), control->size());
      if (at.top() < foot && at.bottom() >= foot) {
        foot = at.top();
        moved = true;
      }
    }
  }
  return foot;
}

// A page taller than the screen holds opens with its foot above the first row it would
// cut ("Insert Parts List" stood cut in half at a laptop's foot): the dialog gives up
// those few pixels once, as it is first shown, when its rows are laid out.
class SheetFirstScreenWhole : public QObject {
 public:
  SheetFirstScreenWhole(QDialog* dialog, QScrollArea* scroll) : QObject(dialog), dialog(dialog), scroll(scroll) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != dialog || event->type() != QEvent::Show) return false;
    dialog->removeEventFilter(this);
    QWidget* page = scroll->widget();
    // Shown, the dialog has not yet laid out its scrolled view at the size it opens at:
    // the view and its page are laid out here as they will stand.
    if (dialog->layout()) dialog->layout()->activate();
    const int frame = 2 * scroll->frameWidth();
    const int wide = scroll->width() - frame - scroll->verticalScrollBar()->sizeHint().width();
    // A page wider than the view takes a sideways bar off its height.
    const bool across = page && page->minimumSizeHint().width() > wide;
    const int shown = scroll->height() - frame - (across ? scroll->horizontalScrollBar()->sizeHint().height() : 0);
    if (page && page->layout() && page->sizeHint().height() > shown) {
      page->resize(std::max(wide, page->minimumSizeHint().width()), page->sizeHint().height());
      page->layout()->activate();
      const int given = shown - SheetFootOfWholeRows(page, shown);
      // A foot that would climb a quarter of the screen is a page of rows too tall for it.
      if (given > 0 && given < shown / 4) {
        dialog->resize(dialog->width(), dialog->height() - given);
        ScreenFit::CentreOverParent(dialog);
      }
    }
    deleteLater();
    return false;
  }

 private:
  QDialog* dialog;
  QScrollArea* scroll;
};

// Over the middle of the window it belongs to and held to the screen, as every dialog
// over the main window opens; as wide and as tall as its page asks, so that a screen with
// the room shows the page whole, and a smaller one as much of it as it holds.
void SheetDialogPlaced(QDialog* dialog) {
  dialog->ensurePolished();
  QLayout* outer = dialog->layout();
  if (outer) outer->activate();
  auto* scroll = dialog->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  if (outer && scroll && scroll->widget()) {
    const QSize wanted = scroll->widget()->sizeHint();
    // Room for the bar a page taller than the screen scrolls by, so that it never hides
    // the right column's edge.
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    const QMargins margins = outer->contentsMargins();
    const int wide = wanted.width() + bar + 2 * scroll->frameWidth() + margins.left() + margins.right();
    // The page's height and what stands under it (Draw and Cancel), counted from their
    // hints: a dialog not shown yet has not laid out its scrolled view, which reads a
    // few pixels high.
    int tall = wanted.height() + 2 * scroll->frameWidth() + margins.top() + margins.bottom();
    for (int i = 0; i < outer->count(); ++i) {
      QLayoutItem* item = outer->itemAt(i);
      if (item->widget() != scroll && !item->spacerItem()) tall += outer->spacing() + item->sizeHint().height();
    }
    dialog->resize(std::max(dialog->width(), wide), tall);
  }
  ScreenFit::OpenOverParent(dialog);
}

}  // namespace

bool AskForDrawingSheet(QWidget* parent, const QString& partPath, QJsonObject& spec, const QList<SheetEdge>& edges,
                        const QString& edgesRefused, const std::function<void(const SheetEdge&)>& light) {
  const SheetDialog record = BuildSheetDialog(parent, partPath, edges, edgesRefused);
  // Deleted on both outcomes; a template or bill run still going ends with it unread.
  const std::unique_ptr<QDialog> owner(record.dialog);
  // The dialog starts afresh with what the caller offers (a free name, the part's material,
  // an entry's choice, or the whole spec of a drawing drawn again), which the silent
  // template load then keeps.
  OfferSheetDialogStart(record, spec);
  LoadSheetTemplate(record, false, spec.contains(QLatin1String("of")) ? spec : QJsonObject());
  if (light && parent) {
    QComboBox* edge = record.dimensionEdge;
    const auto lightChosen = [light, edge, edges] {
      const int index = edge->currentIndex();
      if (index >= 0 && index < edges.size()) light(edges.at(index));
    };
    QObject::connect(edge, &QComboBox::currentIndexChanged, record.dialog, lightChosen);
    lightChosen();
  }
  if (parent) SheetDialogPlaced(record.dialog);
  const bool drawn = record.dialog->exec() == QDialog::Accepted;
  // The lit edge showed what the dialog would dimension; closed, it shows nothing of it.
  if (light && parent) light(SheetEdge{});
  if (!drawn) return false;
  spec = SheetSpecFrom(record, partPath);
  return true;
}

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
  WheelOnlyWhenFocused(scroll);
  scroll->setWidgetResizable(true);
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  scroll->setWidget(page);
  outer->addWidget(scroll);
  new SheetFirstScreenWhole(record.dialog, scroll);

  pageLayout->addWidget(DialogNote(page, QStringLiteral("Views, dimensions and title block on one sheet.")));
  // Three columns side by side: the sheet, its views and revisions; its title block and
  // parts list; its dimensions. One column of it all is over three laptop screens tall.
  auto* columns = new QHBoxLayout;
  auto* sheetColumn = new QVBoxLayout;
  auto* titleColumn = new QVBoxLayout;
  auto* writtenColumn = new QVBoxLayout;
  for (QVBoxLayout* column : {sheetColumn, titleColumn, writtenColumn}) columns->addLayout(column, 1);
  pageLayout->addLayout(columns);

  auto* head = new QFormLayout;
  record.name = SheetLine(page, QStringLiteral("name"), SpecDialogName(QStringLiteral("sheet"), partPath));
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
  record.drawnAt = new SheetFactorSpin(page);
  record.drawnAt->setRange(0.0001, 1000);
  record.drawnAt->setDecimals(4);
  record.drawnAt->setValue(1);
  HandId(record.drawnAt, SheetHand(QStringLiteral("drawn-at")));
  head->addRow(QStringLiteral("Custom scale"), record.drawnAt);
  sheetColumn->addLayout(head);
  QLabel* scaleSaid = DialogNote(page, QString());
  HandId(scaleSaid, SheetHand(QStringLiteral("scale-said")));
  scaleSaid->hide();
  sheetColumn->addWidget(scaleSaid);

  sheetColumn->addWidget(SheetHeading(DialogNote(page, QStringLiteral("Views"))));
  record.viewNames = {QStringLiteral("front"), QStringLiteral("back"), QStringLiteral("top"), QStringLiteral("bottom"),
                      QStringLiteral("left"),  QStringLiteral("right"), QStringLiteral("iso")};
  auto* viewBlock = new QWidget(page);
  // Two boxes to a row, down each column in turn, so that the views take half the height.
  auto* viewGrid = new QGridLayout(viewBlock);
  viewGrid->setContentsMargins(0, 0, 0, 0);
  const int viewRows = int((record.viewNames.size() + 1) / 2);
  for (const QString& view : record.viewNames) {
    QCheckBox* box = SheetCheck(viewBlock, QStringLiteral("view-%1").arg(view), SheetViewLabel(view));
    box->setChecked(view == QLatin1String("front") || view == QLatin1String("top") || view == QLatin1String("right"));
    const int at = int(record.views.size());
    viewGrid->addWidget(box, at % viewRows, at / viewRows);
    record.views.append(box);
  }
  sheetColumn->addWidget(viewBlock);

  record.hiddenLines = SheetCheck(page, QStringLiteral("hidden-lines"), QStringLiteral("Hidden Lines"));
  record.centreMarks = SheetCheck(page, QStringLiteral("center-marks"), QStringLiteral("Centre Marks"));
  record.section = SheetCheck(page, QStringLiteral("section"), QStringLiteral("Section View A-A"));
  record.detail = SheetCheck(page, QStringLiteral("detail"), QStringLiteral("Detail View B"));
  auto* choices = new QGridLayout;
  choices->setContentsMargins(0, 0, 0, 0);
  choices->addWidget(record.hiddenLines, 0, 0);
  choices->addWidget(record.centreMarks, 1, 0);
  choices->addWidget(record.section, 0, 1);
  choices->addWidget(record.detail, 1, 1);
  sheetColumn->addLayout(choices);
  QLabel* cutSaid = DialogNote(page, QString());
  // It shows the engine's own sentences: as they stand.
  cutSaid->setTextFormat(Qt::PlainText);
  HandId(cutSaid, SheetHand(QStringLiteral("views-not-drawn")));
  cutSaid->hide();
  sheetColumn->addWidget(cutSaid);

  auto* cut = new QFormLayout;
  // Points and sizes on the part and places on the sheet are in the person's units, as
  // the sheet's own size reads beside it.
  const Figures::System system = Figures::Now().system;
  const QString mm = QStringLiteral("mm");
  record.sectionPoint = SheetFigures(page, QStringLiteral("section-point"), SheetSectionPoint(edges), mm, system);
  cut->addRow(FigureBox::Caption(QStringLiteral("Section plane point, mm")), record.sectionPoint);
  record.sectionNormal = SheetFigures(page, QStringLiteral("section-normal"), {0, 1, 0}, QString(), system);
  cut->addRow(QStringLiteral("Section plane normal"), record.sectionNormal);
  record.sectionPage = SheetFigures(page, QStringLiteral("section-page"), {70, 220}, mm, system);
  cut->addRow(FigureBox::Caption(QStringLiteral("Section view on sheet X, Y, mm")), record.sectionPage);
  record.detailView = SheetCombo(page, QStringLiteral("detail-view"));
  // Each view is shown by its name on the sheet and kept by the engine's word for it.
  for (const char* view : {"front", "top", "right", "back", "left", "bottom"})
    record.detailView->addItem(SheetViewLabel(QLatin1String(view)), QLatin1String(view));
  record.detailView->setCurrentIndex(1);
  cut->addRow(QStringLiteral("Detail of view"), record.detailView);
  record.detailCentre = SheetFigures(page, QStringLiteral("detail-centre"), {0, 0}, mm, system);
  cut->addRow(FigureBox::Caption(QStringLiteral("Detail centre X,Y, mm")), record.detailCentre);
  record.detailPage = SheetFigures(page, QStringLiteral("detail-page"), {200, 220}, mm, system);
  cut->addRow(FigureBox::Caption(QStringLiteral("Detail view on sheet X, Y, mm")), record.detailPage);
  // The radius is kept in millimetres and shown, and typed, in the person's unit.
  FigureBox* detailRadius = FigureBox::WithUnit(mm, 0.01, 10000, 2, page);
  detailRadius->SetLengthAsPanels(true);
  record.detailRadius = detailRadius;
  record.detailRadius->setValue(10);
  HandId(record.detailRadius, SheetHand(QStringLiteral("detail-radius")));
  cut->addRow(QStringLiteral("Detail radius"), record.detailRadius);
  record.detailScale = SheetSpin(page, QStringLiteral("detail-scale"), 0.01, 100, 2, 2);
  cut->addRow(QStringLiteral("Detail magnification"), record.detailScale);
  sheetColumn->addLayout(cut);
  // What the person typed: shown as it is, never as markup.
  QLabel* figuresRefused = DialogRefused(page, QString());
  figuresRefused->setTextFormat(Qt::PlainText);
  HandId(figuresRefused, SheetHand(QStringLiteral("figures-refused")));
  figuresRefused->hide();
  sheetColumn->addWidget(figuresRefused);

  // The title block is made before the template row, whose buttons hold the record as it
  // stands when they are wired, wherever the row is laid.
  BuildSheetTitleBlock(record, page, titleColumn, partPath);
  BuildSheetRevisions(record, page, sheetColumn);
  BuildSheetTemplateRow(record, page, sheetColumn);
  titleColumn->addWidget(SheetHeading(DialogNote(page, QStringLiteral("Parts list and balloons"))));
  // The balloons head the column of what is written on the sheet, over the dimensions:
  // beside the parts list's table they made its column half as tall again as the others.
  // They are made here, so Tab goes on from the table to them and then to the dimensions.
  auto* balloonRows = new QVBoxLayout;
  writtenColumn->addLayout(balloonRows);
  AddPartsListRows(record, titleColumn, balloonRows, page, partPath);
  QPushButton* remove = nullptr;
  QPushButton* add = BuildSheetDimensions(record, page, writtenColumn, partPath, edges, remove);

  QString noEdges;
  if (edges.isEmpty()) {
    noEdges = edgesRefused.isEmpty() ? QStringLiteral("No edges to dimension.")
                                     : QStringLiteral("No edges: %1").arg(edgesRefused);
    QLabel* refused = DialogRefused(page, noEdges);
    // The reason may be the engine's own sentence: shown as it stands.
    refused->setTextFormat(Qt::PlainText);
    writtenColumn->addWidget(refused);
  }
  for (QVBoxLayout* column : {sheetColumn, titleColumn, writtenColumn}) column->addStretch(1);
  pageLayout->addStretch(1);

  QWidget* buttons = Buttons(record.dialog, QStringLiteral("Draw"), QStringLiteral("drawing-sheet"));
  outer->addWidget(buttons);
  QPushButton* draw = static_cast<QDialogButtonBox*>(buttons)->button(QDialogButtonBox::Ok);
  const SheetDialog judged = record;
  const auto figuresRule = [judged, cut, figuresRefused, draw] {
    SheetFiguresRule(judged, cut, figuresRefused, draw);
  };
  for (QLineEdit* row :
       {record.sectionPoint, record.sectionNormal, record.sectionPage, record.detailCentre, record.detailPage})
    QObject::connect(row, &QLineEdit::textChanged, figuresRefused, figuresRule);
  for (QCheckBox* box : {record.section, record.detail})
    QObject::connect(box, &QCheckBox::toggled, figuresRefused, figuresRule);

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
                   [rules] { SheetEdgeRule(rules); });
  SheetEdgeRule(rules);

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

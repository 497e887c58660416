/*
 * Shows the engine's list of materials as a grouped tree beside the details of one chosen card,
 * both filled by asynchronous engine calls. AskLibrary requests the list, TakeLibrary stores the
 * reply and PopulateList rebuilds the tree; a picked row goes through OnCurrentRow and SelectCard
 * to AskCard, whose reply fills card_. DrawDetail rebuilds the detail rows from chosen_, card_ and
 * the matching list entry. Replies are checked against listAsk_ or heldCard_, so one for a
 * replaced list or another card is dropped. Card rows carry the unaltered card name in
 * Qt::UserRole, and filtering and selection work from that name.
 */
#include "sheets/MaterialsSheet.h"

#include "common/WheelHold.h"
#include "common/EngineWords.h"
#include "common/Explain.h"
#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/FiguresTyped.h"
#include "common/HandId.h"
#include "common/MaterialsRecord.h"
#include "common/Style.h"
#include "engine/Engine.h"
#include "sheets/SheetRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QLocale>

#include <algorithm>
#include <functional>
#include <cmath>

namespace {

const QString kNoData = QStringLiteral("no engineering data");
const QString kDash = QStringLiteral("-");
const QColor kSummaryBand(0x24, 0x24, 0x24);
const QColor kInfoBand(0x2f, 0x2f, 0x2f);
const QColor kDetailBack(0x1a, 0x1a, 0x1a);
const QColor kGroupInk(0xc8, 0xc8, 0xc8);
const QColor kCardInk(0xc0, 0xc0, 0xc0);
const QColor kNoDataInk(0x8a, 0x8f, 0x98);

// Sets the Window colour in a copy of the widget's palette, so its other roles keep their colours.
// Auto-fill has to be switched on as well, because a plain child widget does not paint its own
// background from the palette by default.
void FillBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::All, QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// Named as the study panels and the reports name the card.
QString DisplayName(const QString& name) { return MaterialCardShown(name); }

// Raises the first letter and leaves the rest untouched, so "thermal conductivity" becomes
// "Thermal conductivity" and capitals further on survive.
QString Title(const QString& text) {
  if (text.isEmpty()) return text;
  return text.left(1).toUpper() + text.mid(1);
}

// The plain text of a row's tooltip, kept beside it for the info line and the hand.
constexpr int kPlainTip = Qt::UserRole + 2;

// A tooltip made of engine or file text is shown as plain text: text that looks
// like markup is escaped rather than rendered.
void SetPlainTip(QTreeWidgetItem* item, int column, const QString& text) {
  // The tooltip may differ from the given text, so the text itself is stored too. It goes on
  // column 0 alone, which is where OnCurrentRow and FocusControl read it back.
  item->setToolTip(column, PlainTip(text));
  if (column == 0) item->setData(0, kPlainTip, text);
}

// The order must match tree columns 1 to 4 as the constructor labels them: PopulateList appends
// one cell for each key in turn, so swapping two keys would put figures under the wrong header.
const char* const kFigureKeys[4] = {"Density", "YoungsModulus", "YieldStrength", "ThermalConductivity"};

// A card's unit as the figures know it, so that a card's density in kg/m^3 is shown in
// the person's unit system like every other density.
QString MaterialsFigureUnit(const QString& cardUnit) {
  // Just the one spelling is translated; other units pass through as the card gives them.
  return cardUnit == QLatin1String("kg/m^3") ? QStringLiteral("kg/m3") : cardUnit;
}

// Scans the entry's fields and returns the first with this key. Null means the card does not state
// the figure, which callers show as a dash. The pointer leads into the entry's own list, so it
// must not outlive the entry or a change to that list.
const MaterialFieldValue* FieldOf(const MaterialEntry& entry, const QString& key) {
  for (const MaterialFieldValue& field : entry.fields)
    if (field.key == key) return &field;
  return nullptr;
}

// Runs its step whenever the watched widget is shown or takes another font or style: a
// list measured before it was shown was measured in the font it had before the style
// sheet reached it.
class OnShownAndRestyled final : public QObject {
 public:
  // The watched widget is also the parent, so the filter is deleted with it and the creator need
  // not keep a pointer.
  OnShownAndRestyled(QWidget* watched, std::function<void()> step) : QObject(watched), step(std::move(step)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    // The step runs before the widget handles the event itself. It must not change the watched
    // widget's own font or style, since that would send another such event and come back here.
    if (type == QEvent::Show || type == QEvent::FontChange || type == QEvent::StyleChange) step();
    // False lets the event travel on to the widget; true would swallow its show, font and style
    // events.
    return false;
  }

 private:
  std::function<void()> step;
};

}  // namespace

// Builds the widgets first, connects their signals next, and fills the page last, because filling
// it touches the tree, the summary, the info line and the detail rows. The splitter enters the
// outer layout before the info band, so the band lies at the bottom although it is built ahead of
// both columns.
MaterialsSheet::MaterialsSheet(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* band = new QWidget(this);
  FillBackground(band, kSummaryBand);
  auto* bandLayout = new QHBoxLayout(band);
  bandLayout->setContentsMargins(12, 6, 12, 6);
  summary_ = new QLabel(QStringLiteral("Reading materials..."), band);
  summary_->setObjectName(QStringLiteral("MaterialsSummary"));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  summary_->setStyleSheet(Style::Ink(kGroupInk, false));
  bandLayout->addWidget(summary_, 1);
  outer->addWidget(band);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  // A collapsible column could be dragged shut past its minimum width, which would defeat the
  // width that FitListColumn asks for.
  splitter->setChildrenCollapsible(false);
  outer->addWidget(splitter, 1);

  // Info band first, so that every reason below has its line.
  auto* infoBand = new QWidget(this);
  FillBackground(infoBand, kInfoBand);
  auto* infoLayout = new QVBoxLayout(infoBand);
  infoLayout->setContentsMargins(18, 5, 18, 5);
  info_ = new QLabel(infoBand);
  info_->setObjectName(QStringLiteral("MaterialsInfo"));
  info_->setTextFormat(Qt::PlainText);
  info_->setWordWrap(true);
  info_->setStyleSheet(Style::Ink(kNoDataInk, false));
  // Room for a card row's whole tip (its data, a blank line, its source and its
  // description) from the start: a line that grew as a row was picked would push the list
  // and its Assign button up under the pointer.
  info_->setMinimumHeight(4 * info_->fontMetrics().lineSpacing());
  infoLayout->addWidget(info_);
  outer->addWidget(infoBand);

  // Left column: find row, study filter, card tree, Assign.
  auto* left = new QWidget(splitter);
  // FitListColumn sets its minimum width on this whole column and not on the tree, so the search
  // row and the Assign button keep the same width as the list.
  listColumn_ = left;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  auto* findRow = new QWidget(left);
  findRow->setObjectName(QStringLiteral("MaterialsFind"));
  auto* findLayout = new QHBoxLayout(findRow);
  findLayout->setContentsMargins(6, 4, 6, 4);
  search_ = new QLineEdit(findRow);
  search_->setPlaceholderText(QStringLiteral("Search materials"));
  search_->setClearButtonEnabled(true);
  HandId(search_, QStringLiteral("materials.find"));
  findLayout->addWidget(search_);
  TakesTabFocusForItsReason(findRow);
  Explain::For(findRow, info_, QStringLiteral("Filters by name, group, description or data"));
  leftLayout->addWidget(findRow);
  auto* studyLayout = new QHBoxLayout();
  studyLayout->setContentsMargins(8, 2, 6, 4);
  studyOnly_ = new QCheckBox(left);
  // Ticked but hidden: StudyFilterOn ignores a hidden box, so nothing is filtered by study until
  // SetStudy supplies a label. From then on the filter is in force without a click.
  studyOnly_->setChecked(true);
  studyOnly_->hide();
  HandId(studyOnly_, QStringLiteral("materials.study-only"));
  studyLayout->addWidget(studyOnly_);
  leftLayout->addLayout(studyLayout);
  tree_ = new QTreeWidget(left);
  tree_->setObjectName(QStringLiteral("MaterialsList"));
  // These labels also fix the column count at five, the name plus the four figures of kFigureKeys.
  // A column added here needs a key there and a higher bound in PopulateList's colour and tip
  // loop.
  tree_->setHeaderLabels({QStringLiteral("Material"), FigureBox::Caption(QStringLiteral("Density, kg/m3")),
                          FigureBox::Caption(QStringLiteral("E, MPa")), FigureBox::Caption(QStringLiteral("Yield, MPa")),
                          FigureBox::Caption(QStringLiteral("k, W/m/K"))});
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree_->header()->setStretchLastSection(true);
  tree_->setRootIsDecorated(true);
  tree_->setUniformRowHeights(true);
  HandId(tree_, QStringLiteral("materials.cards"));
  TakesTabFocusForItsReason(tree_);
  // Set after the helper call so that this policy is the one that stands: the list takes focus
  // from a click as well as from Tab.
  tree_->setFocusPolicy(Qt::StrongFocus);
  tree_->setToolTip(QStringLiteral("Every material on this machine, by group; Data is what a study can use"));
  leftLayout->addWidget(tree_, 1);
  new OnShownAndRestyled(tree_, [this] { FitListColumn(); });
  assign_ = new QPushButton(QStringLiteral("Assign to Study"), left);
  HandId(assign_, QStringLiteral("materials.assign"));
  assign_->setToolTip(QStringLiteral("Sets the chosen material on the stress or thermal study in front"));
  leftLayout->addWidget(assign_);

  // Right column: buttons, imported line, card detail, card form.
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  detailScroll_ = new QScrollArea(right);
  WheelOnlyWhenFocused(detailScroll_);
  detailScroll_->setFrameShape(QFrame::NoFrame);
  detailScroll_->setWidgetResizable(true);
  detailContent_ = new QWidget(detailScroll_);
  FillBackground(detailContent_, kDetailBack);
  auto* contentLayout = new QVBoxLayout(detailContent_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->setSpacing(0);
  auto* buttonRow = new QWidget(detailContent_);
  FillBackground(buttonRow, kDetailBack);
  buttonRow->setContentsMargins(0, 10, 0, 0);
  auto* buttonLayout = new QHBoxLayout(buttonRow);
  buttonLayout->setContentsMargins(18, 0, 18, 10);
  buttonLayout->setSpacing(6);
  newCard_ = new QPushButton(QStringLiteral("New Material"), buttonRow);
  HandId(newCard_, QStringLiteral("materials.new-material"));
  newCard_->setToolTip(QStringLiteral("Adds a material of your own"));
  buttonLayout->addWidget(newCard_);
  // The button sits in a holder, and the holder is what takes the Tab focus. A disabled button
  // cannot hold the keyboard focus, so without the holder a greyed button could not be reached by
  // keyboard. The import button below is wrapped in the same way.
  editHolder_ = new QWidget(buttonRow);
  editHolder_->setObjectName(QStringLiteral("MaterialEditButton"));
  auto* editLayout = new QHBoxLayout(editHolder_);
  editLayout->setContentsMargins(0, 0, 0, 0);
  edit_ = new QPushButton(QStringLiteral("Edit Material"), editHolder_);
  HandId(edit_, QStringLiteral("materials.edit-card"));
  editLayout->addWidget(edit_);
  TakesTabFocusForItsReason(editHolder_);
  buttonLayout->addWidget(editHolder_);
  importHolder_ = new QWidget(buttonRow);
  importHolder_->setObjectName(QStringLiteral("MaterialImportButton"));
  auto* importLayout = new QHBoxLayout(importHolder_);
  importLayout->setContentsMargins(0, 0, 0, 0);
  import_ = new QPushButton(QStringLiteral("Import MatML..."), importHolder_);
  HandId(import_, QStringLiteral("materials.import-matml"));
  importLayout->addWidget(import_);
  TakesTabFocusForItsReason(importHolder_);
  buttonLayout->addWidget(importHolder_);
  buttonLayout->addStretch(1);
  contentLayout->addWidget(buttonRow);
  imported_ = new QLabel(detailContent_);
  imported_->setTextFormat(Qt::PlainText);
  imported_->setWordWrap(true);
  imported_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  imported_->setStyleSheet(Style::Ink(kNoDataInk, false));
  imported_->setContentsMargins(18, 0, 18, 8);
  HandId(imported_, QStringLiteral("materials.imported"));
  contentLayout->addWidget(imported_);
  // DrawDetail wipes and refills the layout of this widget alone. The buttons, the imported line
  // and the form are its siblings in contentLayout, so they and whatever is typed in them outlast
  // a redraw.
  detail_ = new QWidget(detailContent_);
  FillBackground(detail_, kDetailBack);
  detailRows_ = new QVBoxLayout(detail_);
  detailRows_->setContentsMargins(18, 14, 18, 14);
  detailRows_->setSpacing(3);
  contentLayout->addWidget(detail_);
  BuildForm(contentLayout);
  contentLayout->addStretch(1);
  detailScroll_->setWidget(detailContent_);
  rightLayout->addWidget(detailScroll_, 1);

  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  // The starting sizes have the same 2 to 3 ratio as the stretch factors, 480 to 720. The list
  // column's minimum width can still push its share above that.
  splitter->setSizes({480, 720});

  connect(studyOnly_, &QCheckBox::toggled, this, &MaterialsSheet::ApplyFilter);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Trimmed, so a search of nothing but spaces counts as empty and hides no card.
    searchText_ = text.trimmed();
    ApplyFilter();
  });
  connect(assign_, &QPushButton::clicked, this, [this] {
    if (!chosen_.isEmpty()) emit AssignWanted(chosen_);
  });
  // Listening for the current item, not for clicks, sends arrow keys and PickCard's setCurrentItem
  // down the same path as the mouse.
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentRow(current); });
  connect(newCard_, &QPushButton::clicked, this, &MaterialsSheet::OpenNewForm);
  // PressEditCard reports failure by returning false with its reason in why, and the info line
  // then shows that reason.
  connect(edit_, &QPushButton::clicked, this, [this] {
    QString why;
    if (!PressEditCard(why)) SetInfo(why, kNoDataInk);
  });
  connect(import_, &QPushButton::clicked, this, &MaterialsSheet::PressImport);

  NoteWriteReadiness();
  NoteButtons();
  DrawDetail();
  // Comes last because it does work at once: it runs PopulateList, and with it the filter and a
  // redraw, before the engine has replied.
  AskLibrary();
}

MaterialsSheet::~MaterialsSheet() = default;

// Text and colour are set together, so a line does not inherit the colour of the message before
// it.
void MaterialsSheet::SetInfo(const QString& text, const QColor& colour) {
  info_->setText(text);
  info_->setStyleSheet(Style::Ink(colour, false));
}

// ---- library ----

void MaterialsSheet::AskLibrary() {
  // Only the state flags are reset. entries_ keeps its old contents, so on a reload the previous
  // cards stay in the tree while the summary says that materials are being read.
  libraryAnswered_ = false;
  libraryReason_.clear();
  PopulateList();
  // Each request takes its own number. If request 1 is still running when a save starts request 2,
  // reply 1 compares 1 with 2 and leaves, whichever order the two arrive in.
  const int ask = ++listAsk_;
  // Turns null when the page is destroyed, so a reply that comes later can tell that there is
  // nothing left to update.
  QPointer<MaterialsSheet> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("list")},
      [self, ask](const EngineReply& reply) {
        // An older list must not erase what a later one (after a save) shows.
        if (!self || ask != self->listAsk_) return;
        self->TakeLibrary(reply);
      },
      120000);
}

// Settles one list request. An engine that did not run, a nonzero exit code and an unreadable
// answer each leave entries_ empty with a reason set. ApplyFilter takes an empty libraryReason_ as
// success, so a failure must bring some text.
void MaterialsSheet::TakeLibrary(const EngineReply& reply) {
  // True after a failure as well: the flag means that the wait is over, not that the list was
  // read.
  libraryAnswered_ = true;
  entries_.clear();
  if (!reply.ran) {
    libraryReason_ = reply.reason;
  } else if (reply.exitCode != 0) {
    libraryReason_ = reply.sentence();
  } else {
    QString why;
    if (!ReadMaterialEntries(reply.json, entries_, why)) {
      libraryReason_ = why;
      // The reader works directly on entries_, so anything it stored before failing is dropped and
      // a partial list is not shown as the library.
      entries_.clear();
    }
  }
  // Holds positions in entries_, so it has to be rebuilt whenever that list is replaced, and
  // before PopulateList, whose filter looks names up here. For a repeated name the first position
  // is kept.
  firstByName_.clear();
  for (int i = 0; i < entries_.size(); ++i)
    if (!firstByName_.contains(entries_[i].name)) firstByName_.insert(entries_[i].name, i);
  PopulateList();
  NoteButtons();
}

// Hash lookup for the filter, which asks once for each row. The pointer leads into entries_ and is
// dead once TakeLibrary next replaces the list; null means that no entry has the name.
const MaterialEntry* MaterialsSheet::FirstEntryNamed(const QString& name) const {
  const auto it = firstByName_.constFind(name);
  return it == firstByName_.constEnd() ? nullptr : &entries_[*it];
}

// Rebuilds the tree from entries_ in three stages: make the card rows and sort them into groups,
// order groups and cards, then attach everything at once. It ends by fitting the column, filtering
// and redrawing, because new rows start out unhidden and unmeasured.
void MaterialsSheet::PopulateList() {
  if (!tree_) return;
  // Reselecting the chosen row must not read the card again.
  tree_->blockSignals(true);
  // Deletes the old rows, so item pointers taken earlier are dead from here and the current row is
  // lost. That is why the row to select again is sought afresh as remembered.
  tree_->clear();

  // A group while it is being built. Its items stay outside the tree until they are sorted, and
  // belong to the tree only after addChildren and addTopLevelItems.
  struct Group {
    QTreeWidgetItem* item = nullptr;
    QList<QTreeWidgetItem*> cards;
    bool data = false;
  };
  QList<Group> groups;
  QHash<QString, int> groupAt;
  QTreeWidgetItem* remembered = nullptr;
  // Kept by name because a row carries just its name: a row counts as having data when any entry
  // of that name has a model.
  QSet<QString> namesWithData;
  for (const MaterialEntry& entry : std::as_const(entries_))
    if (!entry.models.isEmpty()) namesWithData.insert(entry.name);

  for (const MaterialEntry& entry : std::as_const(entries_)) {
    // Left out of the tree in whatever letter case it is written. The entry stays in entries_.
    if (entry.name.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) continue;
    const bool own = entry.library == QLatin1String("own");
    // Ownership is tested before the family, so a person's own card with the family "Steel" is
    // listed under "Yours" and not under "Steel". A shipped card without a family goes under
    // "(library root)".
    const QString groupText = own                       ? QStringLiteral("Yours")
                              : !entry.family.isEmpty() ? entry.family
                                                        : QStringLiteral("(library root)");
    auto found = groupAt.constFind(groupText);
    int at = 0;
    if (found == groupAt.constEnd()) {
      auto* item = new QTreeWidgetItem(QStringList{groupText});
      // Stored one role above the card name. Qt::UserRole stays empty on a group row, and that is
      // how OnCurrentRow tells a group from a card.
      item->setData(0, Qt::UserRole + 1, groupText);
      item->setForeground(0, kGroupInk);
      SetPlainTip(item, 0,
                  groupText == QLatin1String("Yours") ? QStringLiteral("Materials you added, edited or imported")
                                                      : QStringLiteral("Shipped group %1").arg(groupText));
      // An index and not a pointer, because appending to groups may move its elements.
      at = static_cast<int>(groups.size());
      groups.append({item, {}, false});
      groupAt.insert(groupText, at);
    } else {
      at = *found;
    }
    const QString modelsText = entry.models.isEmpty() ? kNoData : entry.models.join(QStringLiteral(", "));
    QStringList columns{DisplayName(entry.name)};
    for (const char* key : kFigureKeys) {
      // Null when the card does not state this figure. The cell then shows a dash, so an unstated
      // strength cannot be mistaken for zero.
      const MaterialFieldValue* field = FieldOf(entry, QLatin1String(key));
      columns << (field ? Figures::Number(Figures::InSystem(field->value, MaterialsFigureUnit(field->unit),
                                                            Figures::Now().system)
                                              .value,
                                          4)
                        : kDash);
    }
    auto* card = new QTreeWidgetItem(columns);
    // The visible text is the display form of the name, which may differ, so lookups, the engine
    // request and the Assign signal depend on this stored one.
    card->setData(0, Qt::UserRole, entry.name);
    // The first line of the tip says what a study can do with the card. Models "elastic" and
    // "thermal" give "elastic, thermal; usable in a stress study", while "thermal" alone gives
    // "thermal" followed by what a stress study still needs.
    QString dataLine;
    if (entry.models.isEmpty())
      dataLine = QStringLiteral("%1 holds no engineering data (appearance, machining or pattern)").arg(entry.name);
    else if (entry.models.contains(QStringLiteral("elastic")))
      dataLine = QStringLiteral("%1: %2; usable in a stress study").arg(entry.name, modelsText);
    else
      dataLine = QStringLiteral("%1: %2; a stress study needs density, Young's modulus and Poisson's ratio")
                     .arg(entry.name, modelsText);
    const QColor colour = entry.models.isEmpty() ? kNoDataInk : kCardInk;
    // The three texts go into one arg call, which fills the places in a single pass. With chained
    // calls, a "%2" inside a card's own text would be taken for a placeholder. An empty
    // description adds no line.
    const QString tip = QStringLiteral("%1\n\n%2%3").arg(
        dataLine, entry.source,
        entry.description.isEmpty() ? QString() : QStringLiteral("\n%1").arg(entry.description));
    for (int c = 0; c < 5; ++c) {
      card->setForeground(c, colour);
      SetPlainTip(card, c, tip);
    }
    groups[at].cards.append(card);
    // The first row with the chosen name is remembered, and an own card of that name takes its
    // place. Chosen() makes the same choice, so the selected row and the detail agree.
    if (entry.name == chosen_ && (!remembered || own)) remembered = card;
  }

  // Column 0 in ascending order, case-sensitively; then the groups with no data last.
  auto byText = [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return a->text(0) < b->text(0); };
  // Sorting moves the groups, so the positions in groupAt no longer hold and must not be used
  // below this point.
  std::stable_sort(groups.begin(), groups.end(),
                   [&byText](const Group& a, const Group& b) { return byText(a.item, b.item); });
  // Both lists point into groups, which must therefore not grow or be sorted again until the end
  // of the method.
  QList<Group*> ordered;
  QList<Group*> noData;
  for (Group& group : groups) {
    std::stable_sort(group.cards.begin(), group.cards.end(), byText);
    // A group exists only once a card has been put in it, so there is at least one card to test
    // here.
    group.data = std::any_of(group.cards.begin(), group.cards.end(), [&](const QTreeWidgetItem* card) {
      return namesWithData.contains(card->data(0, Qt::UserRole).toString());
    });
    (group.data ? ordered : noData).append(&group);
  }
  // Sorted groups A, B and C where only B lacks data end up as A, C, B. Each part keeps its
  // alphabetical order.
  ordered += noData;
  QList<QTreeWidgetItem*> tops;
  for (Group* group : ordered) {
    group->item->addChildren(group->cards);
    if (!group->data) {
      // On a group row the first figure column is free, so it carries this note. WhatItSays reads
      // the group's title from column 0, which stays as it was.
      group->item->setText(1, kNoData);
      SetPlainTip(group->item, 0, QStringLiteral("No material in %1 holds engineering data").arg(group->item->text(0)));
    }
    tops << group->item;
  }
  tree_->addTopLevelItems(tops);
  // Has to follow addTopLevelItems: expansion is kept by the view, so an item outside the tree
  // cannot be expanded. Groups without data start closed.
  for (Group* group : ordered) group->item->setExpanded(group->data);
  // With signals still blocked, OnCurrentRow does not run and the info line keeps its text. If the
  // chosen name is gone from the list, chosen_ stays set and the detail falls back on card_.
  if (remembered) tree_->setCurrentItem(remembered);
  tree_->blockSignals(false);
  FitListColumn();
  ApplyFilter();
  DrawDetail();
}

// Gives the left column a minimum width at which the whole list fits. The column hints are read
// through QAbstractItemView because QTreeView declares sizeHintForColumn protected. It runs after
// each rebuild and when the tree is shown or restyled, as both contents and font change the
// result.
void MaterialsSheet::FitListColumn() {
  if (!tree_ || !listColumn_) return;
  // Given its share of a narrow page the list would cut its last headers ("Yield, M")
  // and hide the figures under them behind a scroll bar; the detail beside it takes
  // what is left, and scrolls.
  const QAbstractItemView* view = tree_;
  const QHeaderView* header = tree_->header();
  const int last = tree_->columnCount() - 1;
  // Starts with the frame on both sides and the vertical scroll bar. The bar is counted even while
  // it is not needed, so its appearance does not cover the last column.
  int wanted = 2 * tree_->frameWidth() + tree_->verticalScrollBar()->sizeHint().width();
  for (int column = 0; column <= last; ++column)
    wanted += std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
  // The stretched last column never gets narrower than the header's default width.
  if (last >= 0)
    wanted += std::max(0, header->defaultSectionSize() -
                              std::max(view->sizeHintForColumn(last), header->sectionSizeHint(last)));
  // As an example, a last column that needs 70 under a default section size of 100 adds 30 more
  // and so counts as 100; one that needs 120 adds nothing.
  listColumn_->setMinimumWidth(wanted);
}

// Hides and shows existing rows without rebuilding them, so the selection and the open groups
// survive typing in the search box. It also brings the summary line and the list's tooltip up to
// date.
void MaterialsSheet::ApplyFilter() {
  if (!tree_) return;
  const bool study = StudyFilterOn();
  for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = tree_->topLevelItem(g);
    bool any = false;
    for (int c = 0; c < group->childCount(); ++c) {
      QTreeWidgetItem* card = group->child(c);
      const QString name = card->data(0, Qt::UserRole).toString();
      bool shown = true;
      if (!searchText_.isEmpty()) {
        // The whole entry is searched, so a word from the description finds a card whose visible
        // row does not contain it. A row whose name has no entry is hidden while a search is
        // active.
        const MaterialEntry* entry = FirstEntryNamed(name);
        shown = entry && (entry->name.contains(searchText_, Qt::CaseInsensitive) ||
                          entry->family.contains(searchText_, Qt::CaseInsensitive) ||
                          entry->description.contains(searchText_, Qt::CaseInsensitive) ||
                          entry->answers.contains(searchText_, Qt::CaseInsensitive) ||
                          entry->source.contains(searchText_, Qt::CaseInsensitive));
      }
      // Narrows the search result further: with both filters on, a card must pass both. The names
      // are compared exactly, letter case included.
      if (shown && study) shown = studyNames_.contains(name);
      card->setHidden(!shown);
      any = any || shown;
    }
    // A group with no card left to show disappears with its cards, so no empty headings remain.
    group->setHidden(!any);
  }
  // Waiting, failed and read are told apart in this order, because the reason is also empty while
  // the answer is still pending. Once the list is read the summary line goes away and the totals
  // move to the list's tooltip.
  if (!libraryAnswered_) {
    summary_->setText(QStringLiteral("Reading materials..."));
    summary_->show();
  } else if (!libraryReason_.isEmpty()) {
    summary_->setText(QStringLiteral("Materials not read: %1").arg(WindowWords(libraryReason_)));
    summary_->show();
  } else {
    summary_->clear();
    summary_->hide();
    // A card is counted under each model it has, so these totals overlap: one with "elastic" and
    // "thermal" raises both and counts once in the number of materials.
    int elastic = 0, strength = 0, thermal = 0, expansion = 0;
    for (const MaterialEntry& entry : std::as_const(entries_)) {
      if (entry.models.contains(QStringLiteral("elastic"))) ++elastic;
      if (entry.models.contains(QStringLiteral("strength"))) ++strength;
      if (entry.models.contains(QStringLiteral("thermal"))) ++thermal;
      if (entry.models.contains(QStringLiteral("expansion"))) ++expansion;
    }
    // Built after the loop above because CardsShown counts the rows by the hidden flags which that
    // loop has just set.
    tree_->setToolTip(
        QStringLiteral("%1 materials   elastic %2   strength %3   thermal %4   expansion %5   no data %6   yours %7%8")
            .arg(QString::number(entries_.size()), QString::number(elastic), QString::number(strength),
                 QString::number(thermal), QString::number(expansion), QString::number(CardsAnswerNothing()),
                 QString::number(CardsOwn()),
                 searchText_.isEmpty() ? QString() : QStringLiteral("   showing %1").arg(CardsShown())));
  }
}

// Takes the study's label and the names of the cards it can use. An empty label hides the box and
// so switches the filter off whatever the names are; the tick itself is left as it was.
void MaterialsSheet::SetStudy(const QString& label, const QStringList& names) {
  studyNames_ = names;
  if (studyOnly_) {
    studyOnly_->setText(label);
    studyOnly_->setVisible(!label.isEmpty());
    studyOnly_->setToolTip(QStringLiteral("%1 of %2 materials")
                               .arg(QString::number(names.size()), QString::number(entries_.size())));
  }
  ApplyFilter();
}

// Asks isHidden and not isVisible, since a box on a page that is not on screen is not visible
// either, and the filter would drop out whenever the page was covered by another.
bool MaterialsSheet::StudyFilterOn() const {
  return studyOnly_ && !studyOnly_->isHidden() && studyOnly_->isChecked();
}

void MaterialsSheet::SetStudyFilter(bool on) {
  // A real change of the tick emits toggled, which runs ApplyFilter, so there is no separate call
  // here. Find relies on textChanged in the same way.
  if (studyOnly_) studyOnly_->setChecked(on);
}

void MaterialsSheet::Find(const QString& text) {
  if (search_) search_->setText(text);
}

// Finds the entry behind chosen_. Where a name occurs more than once, an own card wins over a
// shipped one in either order; without an own card the first match stays. The pointer is valid
// until entries_ is next replaced.
const MaterialEntry* MaterialsSheet::Chosen() const {
  if (chosen_.isEmpty()) return nullptr;
  const MaterialEntry* found = nullptr;
  for (const MaterialEntry& entry : entries_) {
    if (entry.name != chosen_) continue;
    if (!found || entry.library == QLatin1String("own")) found = &entry;
  }
  return found;
}

// Counts over entries_, as do the next two methods, so the search and the study filter do not
// change the result.
int MaterialsSheet::CardsAnswerNothing() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const MaterialEntry& e) { return e.models.isEmpty(); }));
}

int MaterialsSheet::CardsThermalNotElastic() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const MaterialEntry& e) {
    return e.models.contains(QStringLiteral("thermal")) && !e.models.contains(QStringLiteral("elastic"));
  }));
}

int MaterialsSheet::CardsOwn() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const MaterialEntry& e) { return e.library == QLatin1String("own"); }));
}

// Goes by each row's own hidden flag, so a card inside a closed group still counts as shown. The
// result is current only after ApplyFilter has run.
int MaterialsSheet::CardsShown() const {
  if (!tree_) return 0;
  int shown = 0;
  for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
    const QTreeWidgetItem* group = tree_->topLevelItem(g);
    for (int c = 0; c < group->childCount(); ++c)
      if (!group->child(c)->isHidden()) ++shown;
  }
  return shown;
}

int MaterialsSheet::FamiliesShown() const {
  if (!tree_) return 0;
  int shown = 0;
  for (int g = 0; g < tree_->topLevelItemCount(); ++g)
    if (!tree_->topLevelItem(g)->isHidden()) ++shown;
  return shown;
}

void MaterialsSheet::OnCurrentRow(QTreeWidgetItem* item) {
  // The current row can become none, and then the info line and the chosen card are left alone.
  if (!item) return;
  SetInfo(item->data(0, kPlainTip).toString(), kGroupInk);
  const QString name = item->data(0, Qt::UserRole).toString();
  // A group row has an empty name: it puts its tip on the info line but keeps the card that was
  // chosen before.
  if (!name.isEmpty()) SelectCard(name);
  NoteButtons();
}

// ---- the chosen card ----

void MaterialsSheet::SelectCard(const QString& name) {
  if (name.isEmpty()) return;
  // heldCard_ names the card that was last asked for. When it matches as well, the answer is
  // already held or on its way, so a redraw is enough and the engine is not asked twice.
  if (name == chosen_ && name == heldCard_) {
    DrawDetail();
    return;
  }
  chosen_ = name;
  AskCard(name);
}

// Starts the read of one card. heldCard_ is set first because the reply is matched against it, and
// the old card and refusal are cleared so that they are not drawn under the new name.
void MaterialsSheet::AskCard(const QString& name) {
  heldCard_ = name;
  cardRefusal_.clear();
  card_ = MaterialCard();
  // A card name is not a path: one that would read as an option is refused here.
  if (name.startsWith(u'-')) {
    // A request for an earlier card may still be running. Its reply will be dropped for its name
    // and will not clear this flag, so without this line the page would go on saying "reading...".
    cardWaiting_ = false;
    cardRefusal_ = QStringLiteral(
                       "%1 was not handed to the engine: it begins with \"-\", so the engine would read it as an "
                       "option")
                       .arg(name);
    DrawDetail();
    return;
  }
  // Set before the redraw, so that DrawDetail shows the waiting row while the engine works.
  cardWaiting_ = true;
  DrawDetail();
  QPointer<MaterialsSheet> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("show"), name},
      [self, name](const EngineReply& reply) {
        // Picking A and then B leaves two replies on the way. A's finds B in heldCard_ and stops
        // before it touches the waiting flag, which B's reply then clears.
        if (!self || name != self->heldCard_) return;
        self->cardWaiting_ = false;
        // Exit code 2 is shown in the engine's own words. Other nonzero codes, and a code 0
        // without a JSON object, reach the last branch, which quotes the code along with the
        // sentence.
        if (!reply.ran) {
          self->cardRefusal_ = reply.reason;
        } else if (reply.exitCode == 0 && reply.json.isObject()) {
          QString why;
          if (!ReadMaterialCard(reply.json.object(), self->card_, why)) {
            // Drops whatever a failed read may have put into the card, since DrawDetail shows its
            // name, source and file once card_.read is set.
            self->card_ = MaterialCard();
            self->cardRefusal_ =
                QStringLiteral("the card was read, and this window could not read the answer as a card: %1").arg(why);
          }
        } else if (reply.exitCode == 2) {
          self->cardRefusal_ = reply.sentence();
        } else {
          self->cardRefusal_ =
              QStringLiteral("reading the card stopped with code %1 and an answer this window could not read: %2")
                  .arg(QString::number(reply.exitCode), reply.sentence());
        }
        self->DrawDetail();
      },
      120000);
}

void MaterialsSheet::Heading(QVBoxLayout* layout, const QString& text) {
  // detailSaid_ goes along with each heading and row. DrawDetail clears it and WhatItSays prints
  // it, so a row added past these helpers would be on screen but absent from that report.
  SheetRows::Heading(layout, layout->parentWidget(), detailSaid_, text, true);
}

QLabel* MaterialsSheet::Row(QVBoxLayout* layout, const QString& name, const QString& value, const QColor& colour) {
  return SheetRows::TwoCellRow(layout->parentWidget(), layout, detailSaid_, name, value, colour, false);
}

// Adds a plain row and then ties its value cell to a name and to a reason for the info line. Use a
// name that is not yet taken on the page, as FocusControl finds a control by its object name.
QLabel* MaterialsSheet::ReasonedRow(QVBoxLayout* layout, const QString& objectName, const QString& name,
                                    const QString& value, const QString& reason, const QColor& colour) {
  QLabel* cell = Row(layout, name, value, colour);
  SheetRows::MarkReasoned(cell, info_, objectName, reason);
  return cell;
}

void MaterialsSheet::Refusal(QVBoxLayout* layout, const QString& objectName, const QString& heading,
                             const QString& sentence) {
  Heading(layout, heading);
  ReasonedRow(layout, objectName, QStringLiteral("refused"), sentence, QStringLiteral("Solver message."),
              SheetRows::kMuted);
}

// Builds the detail anew from the current state on each call and does not update rows in place.
// Nothing may therefore keep a label returned by Row or ReasonedRow beyond the next call.
void MaterialsSheet::DrawDetail() {
  using SheetRows::kMuted;
  using SheetRows::kPale;
  using SheetRows::kPlain;
  // Emptied together with the rows, so that the spoken copy does not list rows from the last
  // drawing.
  detailSaid_.clear();
  SheetRows::WipeLayout(detailRows_);
  QVBoxLayout* l = detailRows_;
  Heading(l, QStringLiteral("Material"));
  // Without a chosen card the space tells how the library itself stands. This branch returns
  // early, so it has to refresh the buttons on its own.
  if (chosen_.isEmpty()) {
    ReasonedRow(l, QStringLiteral("MaterialsNoneChosen"), QStringLiteral("Name"), QStringLiteral("None selected"),
                QStringLiteral("Select a material."), kMuted);
    if (!libraryAnswered_)
      ReasonedRow(l, QStringLiteral("MaterialsShelfWaiting"), QStringLiteral("library"), QStringLiteral("reading..."),
                  QStringLiteral("Not loaded yet"), kMuted);
    else if (!libraryReason_.isEmpty())
      Refusal(l, QStringLiteral("MaterialsShelfRefused"), QStringLiteral("Materials not read"),
              WindowWords(libraryReason_));
    l->addStretch(1);
    NoteButtons();
    return;
  }
  // Null while the list is not in, or when it does not hold the chosen name. The rows below then
  // take what the card reply offers, and a dash where it offers nothing.
  const MaterialEntry* entry = Chosen();
  Row(l, QStringLiteral("name"), card_.read ? card_.name : chosen_, kPlain);
  ReasonedRow(l, QStringLiteral("MaterialsFamily"), QStringLiteral("group"),
              entry && !entry->family.isEmpty()                  ? entry->family
              : entry && entry->library == QLatin1String("own") ? QStringLiteral("yours")
                                                                 : kDash,
              QStringLiteral("The group it is listed under"), kMuted);
  const bool described = entry && !entry->description.isEmpty();
  ReasonedRow(l, QStringLiteral("MaterialsDescription"), QStringLiteral("description"),
              described ? entry->description : kDash,
              described ? QStringLiteral("As written in its file") : QStringLiteral("Its file carries no description"),
              described ? kPlain : kMuted);
  ReasonedRow(l, QStringLiteral("MaterialsSource"), QStringLiteral("source"),
              entry ? entry->source : card_.read ? card_.library : kDash, QStringLiteral("Source"), kMuted);
  // Just the folder part, so "/a/b/steel.xml" gives "/a/b". It stays empty until the card has been
  // read, and the row's reason then falls back on a general sentence.
  const QString sourceFolder = card_.read && !card_.source.isEmpty() ? QFileInfo(card_.source).path() : QString();
  ReasonedRow(l, QStringLiteral("MaterialsFile"), QStringLiteral("file"),
              entry ? entry->file : card_.read ? card_.file : kDash,
              !sourceFolder.isEmpty() ? QStringLiteral("in %1").arg(sourceFolder)
                                      : QStringLiteral("Its file, within its library"),
              kPlain);
  ReasonedRow(l, QStringLiteral("MaterialsAnswers"), QStringLiteral("data"),
              !entry                   ? kDash
              : entry->models.isEmpty() ? kNoData
                                        : entry->models.join(QStringLiteral(", ")),
              QStringLiteral("Study Use"), entry && !entry->models.isEmpty() ? kPlain : kMuted);

  if (entry) {
    for (int group = 0; group < static_cast<int>(kMaterialGroups.size()); ++group) {
      Heading(l, QLatin1String(kMaterialGroups[group]));
      // The whole field table is walked for each group, so i is a field's place in the table and
      // not within its group. That keeps names such as "MaterialsField3" unique across the groups.
      for (int i = 0; i < static_cast<int>(kMaterialFields.size()); ++i) {
        const MaterialField& f = kMaterialFields[i];
        if (f.group != group) continue;
        // A field without a value still gets its row, with a dash, so the page shows what the card
        // leaves unstated.
        const MaterialFieldValue* field = FieldOf(*entry, QLatin1String(f.key));
        if (field)
          ReasonedRow(l, QStringLiteral("MaterialsField%1").arg(i), Title(QLatin1String(f.label)),
                      FigureAt(field->value, MaterialsFigureUnit(field->unit), 8, Figures::Zeros::Trim),
                      QStringLiteral("From %1; Edit Material changes it").arg(entry->file), kPlain);
        else
          ReasonedRow(l, QStringLiteral("MaterialsField%1").arg(i), Title(QLatin1String(f.label)), kDash,
                      QStringLiteral("Not stated, so a dash and never zero; Edit Material adds it"), kMuted);
      }
    }
  }

  // One row gives the state of the card request, tested in this order: pending, refused, read, and
  // otherwise not read yet. The list entry plays no part in it.
  Heading(l, QStringLiteral("Stress Study"));
  if (cardWaiting_)
    ReasonedRow(l, QStringLiteral("MaterialsCardWaiting"), QStringLiteral("usable"), QStringLiteral("reading..."),
                QStringLiteral("Not answered yet"), kMuted);
  else if (!cardRefusal_.isEmpty())
    ReasonedRow(l, QStringLiteral("MaterialsCardRefused"), QStringLiteral("refused"), WindowWords(cardRefusal_),
                QStringLiteral("Solver message."), kMuted);
  else if (card_.read)
    ReasonedRow(l, QStringLiteral("MaterialsCardFull"), QStringLiteral("usable"), QStringLiteral("yes"),
                QStringLiteral("Density, Young's modulus and Poisson's ratio are all stated"), kPlain);
  else
    ReasonedRow(l, QStringLiteral("MaterialsCardUnread"), QStringLiteral("Usable"), QStringLiteral("Not read yet"),
                QStringLiteral("Choose it again to read it"), kMuted);

  QStringList unshown;
  if (card_.read) unshown << card_.unshown;
  // Keys from the list get a prefix, so that "Hardness" from the list reads "shelf.Hardness" and
  // stands apart from the same key in the card reply.
  if (entry)
    for (const QString& key : entry->unshown) unshown << QStringLiteral("shelf.%1").arg(key);
  std::sort(unshown.begin(), unshown.end());
  if (!unshown.isEmpty())
    ReasonedRow(l, QStringLiteral("MaterialsUnshown"), QStringLiteral("Not Shown"),
                unshown.join(QStringLiteral(", ")), QStringLiteral("Values without a row on this page"), kPale);
  l->addStretch(1);
  NoteButtons();
  // The new rows exist in this same turn, for the hand and for a repaint.
  l->activate();
  // Works from the inside out: the row layout, the content's layout, then the waiting layout
  // requests of the content and of the scroll area. Otherwise the new sizes would not apply until
  // the event loop next ran.
  if (detailContent_ && detailContent_->layout()) detailContent_->layout()->activate();
  QApplication::sendPostedEvents(detailContent_, QEvent::LayoutRequest);
  QApplication::sendPostedEvents(detailScroll_, QEvent::LayoutRequest);
  update();
}

// ---- for the model's hand ----

QString MaterialsSheet::InfoLine() const {
  return info_ ? info_->text() : QString();
}

// Describes the page as plain text, taken from the widgets where it can be, so that it reports
// what is on screen. The form and button pointers are tested first, and a control that does not
// exist reads as empty, greyed or left out.
QString MaterialsSheet::WhatItSays() const {
  QStringList lines;
  lines << QStringLiteral("shelf: %1").arg(summary_ ? summary_->text() : QString());
  lines << QStringLiteral("library settled: %1").arg(libraryAnswered_ ? QStringLiteral("yes") : QStringLiteral("no"));
  if (!libraryReason_.isEmpty()) lines << QStringLiteral("library refused: %1").arg(libraryReason_);
  lines << QStringLiteral("cards listed: %1").arg(entries_.size());
  lines << QStringLiteral("families: %1").arg(tree_ ? tree_->topLevelItemCount() : 0);
  lines << QStringLiteral("find: %1").arg(searchText_.isEmpty() ? QStringLiteral("(empty)") : searchText_);
  lines << QStringLiteral("shown: %1 cards in %2 families")
               .arg(QString::number(CardsShown()), QString::number(FamiliesShown()));
  if (tree_) {
    lines << QStringLiteral("---- tree ----");
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
      const QTreeWidgetItem* group = tree_->topLevelItem(g);
      if (group->isHidden()) continue;
      QStringList cards;
      for (int c = 0; c < group->childCount(); ++c) {
        const QTreeWidgetItem* card = group->child(c);
        // Two cells are given, the name and the first figure column, with a tab between them.
        // Filtered cards are skipped, so the number beside the group's title counts the shown
        // cards.
        if (!card->isHidden()) cards << QStringLiteral("    %1\t%2").arg(card->text(0), card->text(1));
      }
      lines << QStringLiteral("%1  (%2)").arg(group->text(0), QString::number(cards.size()));
      lines << cards;
    }
  }
  lines << QStringLiteral("selected: %1").arg(chosen_.isEmpty() ? QStringLiteral("none") : chosen_);
  lines << QStringLiteral("---- detail ----");
  lines << detailSaid_;
  const auto able = [](const QPushButton* button) {
    return button && button->isEnabled() ? QStringLiteral("able to act") : QStringLiteral("greyed");
  };
  lines << QStringLiteral("the edit button is: %1").arg(able(edit_));
  lines << QStringLiteral("the import button is: %1").arg(able(import_));
  if (!importStatus_.isEmpty()) lines << QStringLiteral("last import: %1").arg(importStatus_);
  lines << QStringLiteral("---- %1 ----").arg(formHeading_ ? formHeading_->text() : QStringLiteral("form"));
  lines << QStringLiteral("name: %1").arg(name_ ? name_->text() : QString());
  lines << QStringLiteral("description: %1").arg(description_ ? description_->text() : QString());
  for (int i = 0; i < static_cast<int>(kMaterialFields.size()); ++i) {
    const QDoubleSpinBox* box = boxes_[i];
    if (!box) continue;
    // A box resting at its minimum stands for a figure that was not given. With a minimum of 0, a
    // value of 0 reads "not set" and 0.3 is printed.
    lines << QStringLiteral("%1: %2").arg(QLatin1String(kMaterialFields[i].label),
                                          box->value() > box->minimum() ? SheetRows::Trimmed(box->value(), 8)
                                                                        : QStringLiteral("not set"));
  }
  lines << QStringLiteral("the write button is: %1").arg(able(save_));
  if (writeStatusLine_) lines << QStringLiteral("and the line under it says: %1").arg(writeStatusLine_->text());
  if (writtenLine_) lines << QStringLiteral("last result: %1").arg(writtenLine_->text());
  return lines.join(u'\n');
}

// Moves the keyboard focus to a named control and returns in said the text the info line then
// holds. On false, said explains why the focus did not arrive.
bool MaterialsSheet::FocusControl(const QString& name, QString& said) {
  QWidget* control = findChild<QWidget*>(name);
  if (!control) {
    said = QStringLiteral("there is no control called %1 on the materials page").arg(name);
    return false;
  }
  // False as well when a parent is hidden, so a control on a page that is not showing is turned
  // away here.
  if (!control->isVisible()) {
    said = QStringLiteral("%1 is not on screen, so the keyboard cannot reach it").arg(name);
    return false;
  }
  QWidget* window = control->window();
  // The window has to be active first: a widget in an inactive window does not report hasFocus,
  // and the test below would fail.
  window->raise();
  window->activateWindow();
  if (QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
  // Given as a Tab move, so the control sees the same focus reason as when a person tabs to it.
  // setFocus reports no failure, hence the test that follows.
  control->setFocus(Qt::TabFocusReason);
  if (!control->hasFocus()) {
    said = QStringLiteral("%1 did not take the keyboard focus%2. The info line does not hold this row's reason")
               .arg(control->objectName(), QApplication::activeWindow() != window
                                               ? QStringLiteral(" and this window is not the active one")
                                               : QString());
    return false;
  }
  // In the list the reason belongs to the current row and not to the tree, so it is taken from the
  // row's stored text and put on the info line here.
  if (control == tree_ && tree_->currentItem()) {
    said = tree_->currentItem()->data(0, kPlainTip).toString();
    SetInfo(said, kGroupInk);
    return true;
  }
  said = InfoLine();
  return true;
}

// Sets one control by name. On false, said holds the reason; on success it is left as it was, so a
// caller should not read it then.
bool MaterialsSheet::SetControl(const QString& name, const QString& value, QString& said) {
  if (name == QLatin1String("MaterialAddName") && name_) {
    name_->setText(value);
    return true;
  }
  if (name == QLatin1String("MaterialAddDescription") && description_) {
    description_->setText(value);
    return true;
  }
  if (name == QLatin1String("MaterialsFind")) {
    Find(value);
    return true;
  }
  for (int i = 0; i < static_cast<int>(kMaterialFields.size()); ++i) {
    // A field whose box does not exist is passed over as well, and the name then ends in the
    // refusal at the bottom.
    if (name != QLatin1String(kMaterialFields[i].rowName) || !boxes_[i]) continue;
    bool number = false;
    double asked = value.toDouble(&number);
    Figures::TypedFigure typed;
    // A plain number such as "7850" has already been read and skips this branch. "7850 kg/m3" is
    // no number by itself, so it is split, and the box converts it or refuses it. Text without a
    // unit goes on to the message below.
    if (auto* figure = qobject_cast<FigureBox*>(boxes_[i]);
        !number && figure && Figures::SplitTyped(value, typed) && !typed.unit.isEmpty()) {
      // A figure typed with its unit, as the box reads one.
      QString refused;
      if (!figure->ReadTypedText(value, asked, refused)) {
        said = QStringLiteral("%1: %2").arg(name, refused);
        return false;
      }
      // The box read it within its range: what it holds is the figure, to its places.
      boxes_[i]->setValue(asked);
      return true;
    }
    if (!number) {
      said = QStringLiteral("%1 takes a number and %2 is not one").arg(name, value);
      return false;
    }
    QDoubleSpinBox* box = boxes_[i];
    // The box limits the value to its range without saying so, which is why it is read back and
    // compared. Asking 250 of a box that ends at 100 leaves 100 in it; the call returns false, and
    // the box keeps the 100.
    box->setValue(asked);
    const double taken = box->value();
    if (std::fabs(taken - asked) > 1e-9) {
      // Shortest round-trip digits in fixed point: the 'g' form would print the
      // maximum 10000000 as 1e+07.
      const auto shortest = [](double v) { return QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest); };
      said = QStringLiteral("%1 takes %2 to %3 and %4 is outside it, so it was clamped to %5")
                 .arg(name, shortest(box->minimum()), shortest(box->maximum()), shortest(asked), shortest(taken));
      return false;
    }
    return true;
  }
  said = QStringLiteral("%1 is not a control this page can set from outside").arg(name);
  return false;
}

// Selects the first row that carries this exact card name, not its display form. Filtered rows are
// searched too, so a hidden card can still be picked.
bool MaterialsSheet::PickCard(const QString& card, QString& said) {
  if (!tree_) {
    said = QStringLiteral("there is no tree on this page");
    return false;
  }
  for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = tree_->topLevelItem(g);
    for (int c = 0; c < group->childCount(); ++c) {
      QTreeWidgetItem* row = group->child(c);
      if (row->data(0, Qt::UserRole).toString() != card) continue;
      // Making the row current emits the signal that leads to OnCurrentRow, which chooses the card
      // and asks the engine for it, so there is no direct call to SelectCard.
      tree_->setCurrentItem(row);
      tree_->scrollToItem(row);
      return true;
    }
  }
  // A name can be missing just because the list has not arrived, so the two cases get different
  // answers and a caller knows when to try again.
  said = libraryAnswered_ ? QStringLiteral("Material %1 not found in the library.").arg(card)
                          : QStringLiteral("Material library is still loading.");
  return false;
}

/*
 * Turns model rows into the items of a tree widget and keeps the link between the two. The row
 * makers' output is renamed and joined with sketch rows, and Draw then rebuilds the tree through
 * Fill, which records each item's ModelRow in rowOf. Later questions, clicks and searches go back
 * to rowOf, and Grow reads a row's children when it is first opened. The quiet flag marks changes
 * made by code, so that they are not saved or announced as a person's choice. Whatever deletes
 * items must also drop their rowOf entries, because the map is keyed by item pointer.
 */
#include "project/OutlinerPanel.h"

#include "commands/ToolGlyphs.h"
#include "common/FootRowWhole.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "project/OutlinerRowDelegate.h"
#include "project/RowLook.h"
#include "project/SpecNames.h"

#include <QColor>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <utility>

namespace {

// Walks the spec one member per dot: "solid.base" reads spec["solid"] and then its "base". A
// missing member or one that is not an object gives an empty object, and so does everything below
// it, so a stale address ends in an empty kind rather than an error. An empty address returns the
// spec itself.
QJsonObject NodeOfAddress(const QJsonObject& spec, const QString& address) {
  QJsonObject node = spec;
  for (const QString& part : address.split(u'.', Qt::SkipEmptyParts)) node = node.value(part).toObject();
  return node;
}

// One counter table for the whole walk: nouns are counted across every level.
QList<ModelRow> Name(const QList<ModelRow>& rows, const QJsonObject& spec, QHash<QString, int>& counts) {
  QList<ModelRow> named;
  for (const ModelRow& original : rows) {
    ModelRow row = original;
    // Operands are named before the row that uses them, so they take the lower numbers. Changing
    // this order would renumber the features of existing parts.
    row.children = Name(original.children, spec, counts);
    if (row.kind == QLatin1String("solid")) {
      const QJsonObject node = NodeOfAddress(spec, row.address);
      const QString kind = RecordFields::Text(node, "kind");
      if (kind == QLatin1String("pad") && node.value(QLatin1String("sketch")).isObject()) {
        ModelRow sketch;
        sketch.kind = QStringLiteral("sketchref");
        sketch.name = QStringLiteral("Sketch%1").arg(++counts[QStringLiteral("Sketch")]);
        sketch.address = row.address + QStringLiteral(".sketch");
        // The extrusion is numbered a few lines further down, so its coming number is foretold
        // here as the present count plus one. With two Extrudes counted so far the note says
        // Extrude3. Nothing that counts an Extrude may come between this and the naming of the
        // row.
        sketch.note =
            QStringLiteral("The profile %1 extrudes.")
                .arg(QStringLiteral("Extrude%1").arg(counts.value(QStringLiteral("Extrude"), 0) + 1));
        // The sketch goes in just before its extrusion, as a sibling and not as a child, so it
        // reads as the earlier step of the history.
        named.append(sketch);
      }
      const QString noun = SolidNoun(kind);
      if (!noun.isEmpty()) {
        const int count = ++counts[noun];
        const QString old = row.name;
        row.name = noun + QString::number(count);
        // The name the row came with becomes the first line of its note. WhyNoRecordFor quotes
        // that first line, so it has to stay in front.
        row.note = row.note.isEmpty() ? old : old + u'\n' + row.note;
      }
    }
    named.append(row);
  }
  return named;
}

}  // namespace

// Numbering starts at one with each call. The numbers are not stored in the spec: they follow from
// the order of the rows, so removing an early step shifts the ones after it.
QList<ModelRow> OutlinerPanel::TimelineNamed(const QList<ModelRow>& rows, const QJsonObject& spec) {
  QHash<QString, int> counts;
  return Name(rows, spec, counts);
}

namespace {

// Looks at a row before its children and returns the first match. An empty answer means not found,
// which is why a child's result is tested before it is passed up.
QString OutlinerNameAtIn(const QList<ModelRow>& rows, const QString& address) {
  for (const ModelRow& row : rows) {
    if (row.kind == QLatin1String("solid") && row.address == address) return row.name;
    const QString inside = OutlinerNameAtIn(row.children, address);
    if (!inside.isEmpty()) return inside;
  }
  return QString();
}

}  // namespace

// Builds and names the whole history again to learn one name, because a number depends on the
// steps counted before it. An empty address, or one no solid row carries, gives an empty string.
QString OutlinerPanel::TimelineNameAt(const QJsonObject& spec, const QString& address) {
  if (address.isEmpty()) return QString();
  const QList<ModelRow> rows =
      ModelRowsOfHistory(spec.value(QLatin1String("solid")).toObject(), QStringLiteral("solid"), QStringLiteral("solid"));
  return OutlinerNameAtIn(TimelineNamed(rows, spec), address);
}

QIcon OutlinerPanel::KindGlyph(const QString& kind, int size) {
  const QPainterPath path = RowDrawing(kind.toLower());
  if (!path.isEmpty()) return ToolGlyphs::IconOf(path, QPainterPath(), size);
  return ToolGlyphs::Icon(QStringLiteral("Body"), size);
}

// The two curves form the outline and the ellipse the pupil; the hidden state adds a slanting
// stroke across the same drawing, so both states keep one size and place.
QIcon OutlinerPanel::EyeIcon(bool shown) {
  QPainterPath path;
  path.moveTo(2, 10);
  path.quadTo(10, 1, 18, 10);
  path.quadTo(10, 19, 2, 10);
  path.addEllipse(QRectF(7.5, 7.5, 5, 5));
  if (!shown) {
    path.moveTo(3, 17);
    path.lineTo(17, 3);
  }
  return ToolGlyphs::IconOf(path, QPainterPath(), 16);
}

// ---------------------------------------------------------------------------
// Construction

namespace {

const QColor kGreyInk(0x8a, 0x8f, 0x98);

QString FirstWord(const QString& text) {
  const int blank = text.indexOf(u' ');
  return blank < 0 ? text : text.left(blank);
}

// Joins the figures and the note with a blank line between them, and says the text once when the
// two are equal or one of them is empty.
QString RowTip(const ModelRow& row) {
  if (row.note.isEmpty() || row.note == row.figures) return PlainTip(row.figures);
  if (row.figures.isEmpty()) return PlainTip(row.note);
  return PlainTip(QStringLiteral("%1\n\n%2").arg(row.figures, row.note));
}

// Asks for the INI format by name so that the list of open rows goes to a file of the user on each
// platform, rather than to the platform's native store.
QSettings OpenRowsSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("DazoVived"));
}

QString OpenRowsKey(const QString& name) { return QStringLiteral("outliner/opened/") + name; }

// Takes a copy of the child list, so a caller can grow or remove rows while it walks the result.
QList<QTreeWidgetItem*> ChildrenOf(const QTreeWidgetItem* item) {
  QList<QTreeWidgetItem*> children;
  for (int i = 0; i < item->childCount(); ++i) children.append(item->child(i));
  return children;
}

}  // namespace

// Parked items belong to no tree, so this object owns them and deletes those never given back.
// Restore empties the list once the tree has taken them over.
OutlinerHeld::~OutlinerHeld() { qDeleteAll(items); }

OutlinerPanel::OutlinerPanel(QWidget* parent) : QTreeWidget(parent) {
  // A short dock cuts no row at its foot: the tree's last row seen is whole.
  KeepFootRowWhole(this);
  setColumnCount(4);
  QTreeWidgetItem* head = headerItem();
  head->setText(0, QStringLiteral("Name"));
  head->setText(1, QString());
  head->setText(2, QString());
  head->setText(3, QString());
  head->setIcon(2, EyeIcon(true));
  head->setToolTip(0, QStringLiteral("Name of the part, feature or joint."));
  head->setToolTip(1, QStringLiteral("Status from the last build or solve."));
  head->setToolTip(2, QStringLiteral("Show or hide in the viewport."));
  head->setToolTip(3, QStringLiteral("What kind of item the row is."));
  QHeaderView* top = header();
  top->setSectionsMovable(false);
  top->setStretchLastSection(false);
  top->setMinimumSectionSize(22);
  top->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column : {1, 2, 3}) top->setSectionResizeMode(column, QHeaderView::Fixed);
  top->resizeSection(1, kStatusWidth);
  top->resizeSection(2, 26);
  top->resizeSection(3, 26);
  // Eye first, then Name, Type and status.
  top->moveSection(top->visualIndex(2), 0);
  // Only the visual order changes: 0 1 2 3 becomes 2 0 1 3 and then 2 0 3 1. The logical numbers
  // stay as they were, so elsewhere in the code 0 is still the name, 1 the status, 2 the eye and 3
  // the type.
  top->moveSection(top->visualIndex(3), 2);

  setIconSize(QSize(16, 16));
  setUniformRowHeights(true);
  setItemDelegate(new OutlinerRowDelegate(this));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setAlternatingRowColors(true);
  setIndentation(14);
  setMinimumHeight(120);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setStyleSheet(QStringLiteral("QTreeView::item:hover { background: %1; color: %2; }")
                    .arg(QColor(0x38, 0x38, 0x38).name(), QColor(0xff, 0xff, 0xff).name()));
  HandId(this, QStringLiteral("outliner.rows"));

  // Every clearing of the tree resets its model; the rows behind the items go with it.
  resetWatch = connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { rowOf.clear(); });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { emit ContextMenuWanted(at); });
  connect(this, &QTreeWidget::itemExpanded, this, &OutlinerPanel::OpenedByPerson);
  connect(this, &QTreeWidget::itemCollapsed, this, &OutlinerPanel::ShutByPerson);
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { CurrentChanged(current); });
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!quiet) emit ChosenRowsChanged();
  });
  // A press has already made the row current by the time the click is reported, so a first click
  // on a view row announces it from CurrentChanged and again from here. Receivers must accept the
  // same address twice.
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
    if (column == 2) EyeClicked(item);
    // A click on the drawing's row already chosen shows it again, where Properties was
    // put to something else since.
    if (!item || quiet || item != currentItem()) return;
    const ModelRow row = RowOf(item);
    if (row.kind == QLatin1String("view")) emit DrawingViewChosen(row.address);
    if (row.kind == QLatin1String("drawing")) emit DrawingViewChosen(QString());
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this, &OutlinerPanel::DoubleClicked);
  // Rows put in or changed from outside the part's record (an import's) may name more
  // than the columns leave room for; the Type texts ApplyWidth sets are column 3's.
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
    // Measuring has to wait: Fill puts an item into the tree before it sets the text, so at this
    // moment the new row still has an empty name.
    ApplyWidthSoon();
    ShowHeaderOverRows();
  });
  connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { ShowHeaderOverRows(); });
  connect(model(), &QAbstractItemModel::modelReset, this, [this] { ShowHeaderOverRows(); });
  ShowHeaderOverRows();
  connect(model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex&) {
            // Changes in the eye and type columns are left out. ApplyWidth writes the type texts
            // itself, and answering those would queue another pass after each one.
            if (from.column() <= 1) ApplyWidthSoon();
          });
}

void OutlinerPanel::ShowHeaderOverRows() {
  // With no row under it the header's eye and "Name" read as a row of their own.
  const bool none = topLevelItemCount() == 0;
  if (isHeaderHidden() != none) setHeaderHidden(none);
}

// The members of this class are destroyed before the base class takes the tree down, so a handler
// still connected at that point would touch a rowOf that no longer exists.
OutlinerPanel::~OutlinerPanel() {
  // The model clears itself while the tree is taken down; nothing of this panel may
  // answer then.
  disconnect(resetWatch);
  disconnect(model(), nullptr, this, nullptr);
  disconnect(this, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------
// Icons

QString OutlinerPanel::StripGlyph(const QString& key) {
  static const QHash<QString, QString> kStrip = {
      {QStringLiteral("pad"), QStringLiteral("Extrude")},       {QStringLiteral("extrude"), QStringLiteral("Extrude")},
      {QStringLiteral("pocket"), QStringLiteral("Extruded Cut")}, {QStringLiteral("revolve"), QStringLiteral("Revolve")},
      {QStringLiteral("groove"), QStringLiteral("Revolve")},    {QStringLiteral("sweep"), QStringLiteral("Sweep")},
      {QStringLiteral("loft"), QStringLiteral("Sweep")},        {QStringLiteral("box"), QStringLiteral("Body")},
      {QStringLiteral("fillet"), QStringLiteral("Fillet")},     {QStringLiteral("chamfer"), QStringLiteral("Chamfer")},
      {QStringLiteral("fuse"), QStringLiteral("Fuse")},         {QStringLiteral("cut"), QStringLiteral("Cut")},
      {QStringLiteral("common"), QStringLiteral("Common")},     {QStringLiteral("xor"), QStringLiteral("Common")},
      {QStringLiteral("pattern"), QStringLiteral("Pattern")},   {QStringLiteral("part"), QStringLiteral("Body")},
      {QStringLiteral("array"), QStringLiteral("Pattern")},     {QStringLiteral("slice"), QStringLiteral("Section")},
      {QStringLiteral("section"), QStringLiteral("Section")},   {QStringLiteral("sketch"), QStringLiteral("Sketch")},
      {QStringLiteral("import"), QStringLiteral("Import")},     {QStringLiteral("step"), QStringLiteral("Import")},
      {QStringLiteral("joint"), QStringLiteral("Constrain")},
  };
  // An unlisted key gives an empty string, which RowIcon replaces with the Body glyph.
  return kStrip.value(key);
}

QIcon OutlinerPanel::RowIcon(const ModelRow& row) {
  // The cache is shared by all panels and lasts for the run, so a key is drawn once. Whatever
  // changes a row's picture must therefore be part of its key.
  static QHash<QString, QIcon> made;
  static const QRegularExpression kTrailingDigits(QStringLiteral("[0-9]+$"));
  QString key;
  if (row.kind == QLatin1String("nothing")) return QIcon();
  if (row.kind == QLatin1String("solid")) {
    // A solid's icon follows from its shown name: "Extrude12" becomes "extrude12" and, without its
    // digits, "extrude". Renaming the nouns therefore changes which drawing is found.
    key = FirstWord(row.name).toLower();
    key.remove(kTrailingDigits);
  } else if (row.kind == QLatin1String("sketchref")) {
    key = QStringLiteral("sketch");
  } else if (row.kind == QLatin1String("assembly") || row.kind == QLatin1String("joint") ||
             row.kind == QLatin1String("plane") || row.kind == QLatin1String("axis") ||
             row.kind == QLatin1String("origin") || row.kind == QLatin1String("drawing") ||
             row.kind == QLatin1String("view")) {
    key = row.kind;
  } else {
    key = QStringLiteral("part");
  }
  const auto found = made.constFind(key);
  if (found != made.constEnd()) return *found;
  const QPainterPath drawing = RowDrawing(key);
  QIcon icon;
  if (drawing.isEmpty()) {
    const QString glyph = StripGlyph(key);
    icon = ToolGlyphs::Icon(glyph.isEmpty() ? QStringLiteral("Body") : glyph, 16);
  } else {
    icon = ToolGlyphs::IconOf(drawing, QPainterPath(), 16);
  }
  made.insert(key, icon);
  return icon;
}

// ---------------------------------------------------------------------------
// Showing

void OutlinerPanel::Show(const QJsonObject& record, const QString& folder, const QJsonObject& spec) {
  // An empty object is what a failed parse leaves, so it is told apart from a record that merely
  // lacks members. The folder and the open-row key of the last record stay in force here.
  if (record.isEmpty()) {
    SayNothing(QStringLiteral("unreadable"), QStringLiteral("record"),
               QStringLiteral("the engine answered and this window could not read the answer as a record"));
    return;
  }
  recordFolder = folder;
  // Both members are needed to count as an assembly; a record with just one of them is shown as a
  // part.
  if (record.contains(QLatin1String("parts")) && record.contains(QLatin1String("joints")))
    ShowAssembly(record, folder);
  else
    ShowPart(record, spec);
}

// Has to run before Draw, whose last steps restore the open rows under this key. The same name
// leaves openRead as it is, so a rebuild of the part at hand does not read the settings again.
void OutlinerPanel::TakeOpenKey(const QString& name) {
  if (name != openKey) openRead = false;
  openKey = name;
}

void OutlinerPanel::ShowPart(const QJsonObject& record, const QJsonObject& spec) {
  TakeOpenKey(RecordFields::Text(record, "name"));
  QList<ModelRow> rows = ModelRowsOfPart(record, spec);
  for (ModelRow& row : rows) {
    if (row.kind != QLatin1String("part")) continue;
    // The steps get their numbers before WithKeptSketch runs, because that compares saved sketches
    // by name with the Sketch1, Sketch2 given here. The origin row goes in front afterwards and
    // takes no number.
    row.children = TimelineNamed(row.children, spec);
    row.children.prepend(OriginRow(row.name));
  }
  Draw(WithKeptSketch(rows));
}

namespace {

QString KeptSketchAddress(const ModelRow& part) { return part.address + QStringLiteral("/sketch"); }

}  // namespace

namespace {

// The closing slash keeps the two kinds of address apart. For a part at "Plate" the finished
// sketch sits at "Plate/sketch", which does not begin with "Plate/sketches/", so removing saved
// rows by prefix leaves it alone.
QString SavedSketchesAddress(const ModelRow& part) { return part.address + QStringLiteral("/sketches/"); }

bool OutlinerHoldsSketchNamed(const QList<ModelRow>& rows, const QString& name) {
  return std::any_of(rows.begin(), rows.end(), [&name](const ModelRow& row) {
    return (row.kind == QLatin1String("sketchref") && row.name == name) ||
           OutlinerHoldsSketchNamed(row.children, name);
  });
}

}  // namespace

// Can be run again on its own result: rows added by an earlier pass are recognised by address and
// taken out before the present ones are added. ShowSavedSketches and ShowKeptSketch depend on
// this, since they pass drawnRows back in.
QList<ModelRow> OutlinerPanel::WithKeptSketch(QList<ModelRow> rows) const {
  for (ModelRow& part : rows) {
    if (part.kind != QLatin1String("part")) continue;
    const QString address = KeptSketchAddress(part);
    const QString saved = SavedSketchesAddress(part);
    part.children.erase(std::remove_if(part.children.begin(), part.children.end(),
                                       [&address, &saved](const ModelRow& row) {
                                         return row.address == address || row.address.startsWith(saved);
                                       }),
                        part.children.end());
    if (part.name == savedSketchesPart) {
      for (const QString& file : savedSketches) {
        ModelRow sketch;
        sketch.kind = QStringLiteral("sketchref");
        // The ending ".sketch.json" has 12 characters, so "Sketch2.sketch.json" is shown as
        // "Sketch2". A file with another ending keeps its full name.
        sketch.name = file.endsWith(QLatin1String(".sketch.json")) ? file.chopped(12) : file;
        // A sketch an extrusion of the part holds stands once, as that extrusion's.
        if (OutlinerHoldsSketchNamed(part.children, sketch.name)) continue;
        sketch.address = saved + sketch.name;
        sketch.note = QStringLiteral("%1, saved with %2; no feature uses it yet.").arg(file, part.name);
        part.children.append(sketch);
      }
    }
    if (keptSketch.isEmpty()) continue;
    // A finished sketch that is also saved stands once, as the saved one.
    const QString kept = keptSketch;
    // Saved rows were appended just above, so this one look at the part's direct children covers
    // both the saved sketches and those standing beside an extrusion.
    if (std::any_of(part.children.begin(), part.children.end(), [&kept](const ModelRow& row) {
          return row.kind == QLatin1String("sketchref") && row.name == kept;
        }))
      continue;
    // The newest step of the part's history, so it stands after the rows the spec gives.
    ModelRow sketch;
    sketch.kind = QStringLiteral("sketchref");
    sketch.name = keptSketch;
    sketch.address = address;
    sketch.note = QStringLiteral("Finished; Extrude takes its profile");
    part.children.append(sketch);
  }
  return rows;
}

void OutlinerPanel::ShowSavedSketches(const QString& part, const QStringList& sketchFiles) {
  // An unchanged list returns early, because a redraw throws away all items and with them the
  // current row and the selection.
  if (part == savedSketchesPart && sketchFiles == savedSketches) return;
  savedSketchesPart = part;
  savedSketches = sketchFiles;
  Draw(WithKeptSketch(drawnRows));
}

// An empty name takes the row away: WithKeptSketch removes the old one and adds none. When a name
// is given the part is opened with quiet off, so that opening is remembered like one made by hand.
void OutlinerPanel::ShowKeptSketch(const QString& name) {
  if (name == keptSketch) return;
  keptSketch = name;
  Draw(WithKeptSketch(drawnRows));
  if (name.isEmpty()) return;
  // The row just added is shown, not folded away under its part.
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (RowOf(topLevelItem(i)).kind == QLatin1String("part")) topLevelItem(i)->setExpanded(true);
}

void OutlinerPanel::ShowAssembly(const QJsonObject& record, const QString& folder) {
  recordFolder = folder;
  TakeOpenKey(RecordFields::Text(record, "name"));
  const QString spec = record.value(QLatin1String("tree")).toObject().value(QLatin1String("spec")).toString();
  Draw(ModelRowsOfAssembly(record, QString(), spec));
}

void OutlinerPanel::ShowEmptyPart(const QString& name, const QStringList& sketchFiles) {
  ModelRow row;
  row.name = name;
  row.address = name;
  row.kind = QStringLiteral("part");
  row.figures = QStringLiteral("No features");
  // A part whose sketch is saved is no longer waiting for one: it waits for a solid.
  row.note = sketchFiles.isEmpty() ? QStringLiteral("An empty part. Create a sketch to start it.")
                                : QStringLiteral("No solid yet. Extrude a sketch to start one.");
  row.children.append(OriginRow(name));
  // Set before WithKeptSketch is called, which adds saved sketches only to the part whose name
  // equals savedSketchesPart.
  savedSketchesPart = name;
  savedSketches = sketchFiles;
  Draw(WithKeptSketch({row}));
  if (topLevelItemCount() > 0) topLevelItem(0)->setExpanded(true);
}

void OutlinerPanel::SayNothing(const QString& state, const QString& what, const QString& why) {
  Draw({Nothing(state, what, why, QStringLiteral("#nothing"))});
}

// Replaces the whole tree. The previous values of quiet and of painting are put back rather than
// switched to a fixed value, so a caller that had already set them keeps its state. The order
// matters: the rows and the bodies must exist before open rows are restored, and the widths are
// measured last, over the rows that restoring has read in.
void OutlinerPanel::Draw(const QList<ModelRow>& rows) {
  const QList<ModelRow> given = rows;  // rows may be drawnRows itself
  const bool wasQuiet = quiet;
  quiet = true;
  const bool painting = updatesEnabled();
  setUpdatesEnabled(false);
  clear();
  rowOf.clear();
  files = ModelFiles();
  sawMismatch = false;
  mismatches.clear();
  mismatchNote.clear();
  filesRead = 0;
  // Holds the rows as given, without the bodies and without anything read by Grow. A redraw from
  // this list therefore adds the bodies anew and reads opened sub-assemblies again.
  drawnRows = given;
  Fill(nullptr, given, -1);
  AddBodies();
  OpenWhatWasOpen(nullptr);
  // New rows may name more than the Type column leaves room for.
  ApplyWidth();
  setUpdatesEnabled(painting);
  quiet = wasQuiet;
}

// A negative position appends; otherwise the rows go in from that place on, in their own order:
// starting at 0, three rows land at 0, 1 and 2, ahead of any children already there. A null parent
// means the top level, where the position is not used.
void OutlinerPanel::Fill(QTreeWidgetItem* parent, const QList<ModelRow>& rows, int position) {
  for (const ModelRow& row : rows) {
    // Mismatch rows never become items. Their texts are gathered for the panel as a whole,
    // including those met later when a sub-assembly is grown, and the last note of a row without a
    // fault wins.
    if (row.kind == QLatin1String("mismatch")) {
      sawMismatch = true;
      if (row.ink == ModelInk::Fault)
        mismatches.append(row.figures);
      else
        mismatchNote = row.note;
      continue;
    }
    auto* item = new QTreeWidgetItem;
    if (!parent) {
      addTopLevelItem(item);
    } else if (position < 0) {
      parent->addChild(item);
    } else {
      parent->insertChild(position++, item);
    }
    QString text = row.name;
    if (row.kind == QLatin1String("nothing")) {
      // The state word stands at the front of the figures, so the beginning alone decides.
      // "unreadable" has no test of its own and falls to the last branch, as would any state added
      // later.
      if (row.figures.startsWith(QLatin1String("none")))
        text = QStringLiteral("Nothing to show");
      else if (row.figures.startsWith(QLatin1String("absent")))
        text = QStringLiteral("File not found");
      else if (row.figures.startsWith(QLatin1String("meshonly")))
        text = QStringLiteral("Mesh only");
      else
        text = QStringLiteral("File could not be read");
    }
    item->setText(0, text);
    item->setIcon(0, RowIcon(row));
    const QString type = RowType(row, parent == nullptr);
    // The type is kept in the item's data even when the column is too narrow to say it, so
    // ApplyWidth can bring the text back without consulting the row.
    item->setData(3, TypeRole, type);
    item->setText(3, wide ? type : QString());
    item->setToolTip(3, PlainTip(type));
    item->setForeground(3, kGreyInk);
    const QString tip = RowTip(row);
    item->setData(1, FiguresRole, row.figures);
    item->setToolTip(0, tip);
    item->setToolTip(1, tip);
    // A feature of the part is drawn as the part is: that no figure is measured for it
    // alone shows as "-" beside it, never as a greyed name that reads as suppressed.
    if (row.ink == ModelInk::Muted && row.kind != QLatin1String("solid")) item->setForeground(0, kGreyInk);
    item->setIcon(1, StatusGlyph(row.ink));
    rowOf.insert(item, row);
    if (!row.children.isEmpty())
      Fill(item, row.children, -1);
    else if (row.grows)
      item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
}

// Reads the children of a row that was drawn with an arrow but nothing below it. Calling it for a
// null item, an unknown one or one already grown does nothing, so callers need not check first.
void OutlinerPanel::Grow(QTreeWidgetItem* item) {
  if (!item) return;
  const auto found = rowOf.find(item);
  if (found == rowOf.end() || !found->grows) return;
  // Worked on as a copy, because the insert and the Fill below add to rowOf, and a growing hash
  // invalidates the iterator found above.
  ModelRow row = *found;
  row.grows = false;
  rowOf.insert(item, row);  // before filling: an item grows once, whatever its children do
  const QList<ModelRow> children = ModelChildrenOf(row, recordFolder, &filesRead, &files);
  Fill(item, children, 0);
  // The arrow was forced while the content was unknown. From here it depends on real children, so
  // a row that turned out to have none loses it.
  item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Swaps the Bodies heading without redrawing the part, so the other rows stay as they are. The
// loop runs from the end because taking an item out shifts the ones after it.
void OutlinerPanel::ShowBodies(const QStringList& list) {
  if (list == bodies) return;
  bodies = list;
  for (int i = topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* item = topLevelItem(i);
    if (RowOf(item).address != QLatin1String("bodies")) continue;
    // Taking an item out does not reset the model, so the handler that empties rowOf is not
    // called; the entries are removed by hand before the items they point to are deleted.
    for (QTreeWidgetItem* child : ChildrenOf(item)) rowOf.remove(child);
    rowOf.remove(item);
    delete takeTopLevelItem(i);
  }
  const bool wasQuiet = quiet;
  quiet = true;
  AddBodies();
  quiet = wasQuiet;
}

void OutlinerPanel::AddBodies() {
  // With fewer than two solids there is nothing to tell apart, so no heading is drawn.
  if (bodies.size() < 2) return;
  ModelRow head;
  head.name = QStringLiteral("Bodies");
  head.kind = QStringLiteral("part");
  head.address = QStringLiteral("bodies");
  head.figures = QString::number(bodies.size());
  head.note = QStringLiteral("the solids of the part; pick one to give it its own material in the study panel");
  for (const QString& entry : bodies) {
    // An entry is "name, figures, point" parted by tabs. A missing field reads as an empty string.
    const QStringList fields = entry.split(u'\t');
    ModelRow body;
    body.name = fields.value(0);
    body.address = fields.value(0);
    body.kind = QStringLiteral("body");
    body.figures = fields.value(1);
    body.note = QStringLiteral("a point inside it names it in the study file: %1").arg(fields.value(2));
    head.children.append(body);
  }
  Fill(nullptr, {head}, -1);
  topLevelItem(topLevelItemCount() - 1)->setExpanded(true);
}

// ---------------------------------------------------------------------------
// The chosen rows

ModelRow OutlinerPanel::RowOf(const QTreeWidgetItem* item) const {
  // An item without an entry gives a blank ModelRow, so callers test the kind or the address
  // instead of a pointer. The cast is needed only because the map's keys are not const; the item
  // is not changed.
  return rowOf.value(const_cast<QTreeWidgetItem*>(item));
}

ModelRow OutlinerPanel::ChosenRow() const { return currentItem() ? RowOf(currentItem()) : ModelRow(); }

QString OutlinerPanel::ChosenAddress() const { return ChosenRow().address; }

QStringList OutlinerPanel::ChosenAddresses() const {
  QStringList addresses;
  for (const QTreeWidgetItem* item : selectedItems()) {
    const ModelRow row = RowOf(item);
    // Only solid rows count, so a selection that also holds sketches, planes or parts yields just
    // its features, each address once.
    if (row.kind == QLatin1String("solid") && !row.address.isEmpty() && !addresses.contains(row.address))
      addresses.append(row.address);
  }
  return addresses;
}

QString OutlinerPanel::ChosenRecord() const {
  const ModelRow row = ChosenRow();
  if (!currentItem() || row.record.isEmpty() || recordFolder.isEmpty()) return QString();
  return QDir(recordFolder).filePath(row.record);
}

// An empty answer means that the row does have a record that can be located; DoubleClicked uses it
// as that test as well as for the message.
QString OutlinerPanel::WhyNoRecordFor(const QTreeWidgetItem* item) const {
  if (!item) return QStringLiteral("no row is chosen in the tree");
  const ModelRow row = RowOf(item);
  if (row.record.isEmpty()) {
    const QString name = row.name.isEmpty() ? QStringLiteral("this row") : row.name;
    return QStringLiteral("%1 names no record this window has a page for: %2").arg(name, row.note.section(u'\n', 0, 0));
  }
  if (recordFolder.isEmpty())
    return QStringLiteral("%1 names the record %2, but the record above it came as bytes, so there is no directory to look in")
        .arg(row.name, row.record);
  return QString();
}

QString OutlinerPanel::WhyNoRecord() const { return WhyNoRecordFor(currentItem()); }

void OutlinerPanel::OpenChosen() {
  if (!currentItem()) {
    emit OpenRefused(QStringLiteral("no row is chosen in the tree"));
    return;
  }
  // Sent as a double click so that the key or button takes the same path as the mouse. Column 0 is
  // named because DoubleClicked ignores the eye's column.
  emit itemDoubleClicked(currentItem(), 0);
}

void OutlinerPanel::CurrentChanged(QTreeWidgetItem* current) {
  const ModelRow row = current ? RowOf(current) : ModelRow();
  // The viewport follows the tree even while the panel rebuilds itself.
  emit ChoseInViewport(row.visibilityKey);
  if (!current || quiet) return;
  if (row.kind == QLatin1String("solid")) emit NodeChosen(row.address);
  if (row.kind == QLatin1String("view")) emit DrawingViewChosen(row.address);
  if (row.kind == QLatin1String("drawing")) emit DrawingViewChosen(QString());
  if (row.kind == QLatin1String("body")) {
    const int at = row.address.indexOf(QLatin1String("Solid"));
    bool ok = false;
    // The number is what follows "Solid": "Solid12" gives 12. Without that word, or with anything
    // but a number after it, the conversion fails and 0 is sent.
    const int solid = at < 0 ? 0 : row.address.mid(at + 5).toInt(&ok, 10);
    emit BodyChosen(ok ? solid : 0);
  }
}

// Kinds that open something other than a record are handled first. Origin and axis rows end
// silently, while any row that gets past these tests either opens its record or says why it
// cannot.
void OutlinerPanel::DoubleClicked(QTreeWidgetItem* item, int column) {
  if (!item || column == 2) return;
  const ModelRow row = RowOf(item);
  if (row.kind == QLatin1String("plane")) {
    emit SketchOnPlaneWanted(FirstWord(row.name));
    return;
  }
  if (row.kind == QLatin1String("origin") || row.kind == QLatin1String("axis")) return;
  // A sketch, saved, finished or an extrusion's own, opens in the sketcher.
  if (row.kind == QLatin1String("sketchref")) {
    emit OpenSketchWanted(row.address, row.name);
    return;
  }
  if (row.kind == QLatin1String("solid")) {
    emit EditNodeWanted(row.address, FirstWord(row.name));
    return;
  }
  const QString why = WhyNoRecordFor(item);
  if (why.isEmpty())
    emit OpenRecord(QDir(recordFolder).filePath(row.record));
  else
    emit OpenRefused(why);
}

// Counts from zero in tree order, passing over rows the search has hidden. Rows inside a folded
// parent are counted too, so the result is a place in the tree and not a line on the screen. Empty
// space gives -1.
int OutlinerPanel::RowUnderPointer(const QPoint& point) const {
  const QTreeWidgetItem* wanted = itemAt(point);
  if (!wanted) return -1;
  int count = 0;
  for (QTreeWidgetItemIterator it(const_cast<OutlinerPanel*>(this)); *it; ++it) {
    if ((*it)->isHidden()) continue;
    if (*it == wanted) return count;
    ++count;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Visibility

QString OutlinerPanel::VisibilityKey(const QTreeWidgetItem* item) const {
  if (!item) return QString();
  const ModelRow row = RowOf(item);
  // A top row without a key of its own stands for everything and is given "*". The same row deeper
  // in the tree returns its empty key.
  if (!item->parent() && row.visibilityKey.isEmpty() &&
      (row.kind.isEmpty() || row.kind == QLatin1String("assembly") || row.kind == QLatin1String("part")))
    return QStringLiteral("*");
  return row.visibilityKey;
}

// Fill sets no eye, so freshly drawn or grown rows have none until this runs. A negative state
// means the row has nothing to show or hide, 0 is hidden, 1 is shown, and any other value is
// partly shown.
void OutlinerPanel::RefreshVisibility() {
  if (!visibilityOf) return;
  for (QTreeWidgetItemIterator it(this); *it; ++it) {
    QTreeWidgetItem* item = *it;
    const int state = visibilityOf(VisibilityKey(item));
    if (state < 0) {
      item->setIcon(2, QIcon());
      continue;
    }
    item->setIcon(2, EyeIcon(state != 0));
    item->setData(2, EyeStateRole, state == 0 ? 0 : (state == 1 ? 1 : 2));
    if (state == 0)
      item->setToolTip(2, QStringLiteral("Show this item and everything inside it."));
    else if (state == 1)
      item->setToolTip(2, QStringLiteral("Hide this item and everything inside it."));
    else
      item->setToolTip(2, QStringLiteral("Some parts inside are hidden; click to hide all of them."));
  }
}

void OutlinerPanel::EyeClicked(QTreeWidgetItem* item) {
  if (!item || !visibilityOf || !setHidden) return;
  const QString key = VisibilityKey(item);
  if (visibilityOf(key) < 0) return;
  // A partly hidden row counts as shown here: states 1 and 2 both hide everything, and only state
  // 0 shows it again. All eyes are then refreshed, since one click can change the state of the
  // rows above and below.
  setHidden(key, visibilityOf(key) != 0);
  RefreshVisibility();
}

// ---------------------------------------------------------------------------
// The search

bool OutlinerPanel::FilterVisit(QTreeWidgetItem* item, int depth, const QString& text) {
  // Sub-assemblies not opened so far are read in so that their names can be found; the depth limit
  // bounds how many files one search can pull in.
  if (!text.isEmpty() && depth <= kSearchDepth) Grow(item);
  bool shown = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive);
  // Each child is visited even after a match, because each needs its own hidden flag. A match deep
  // down keeps all its ancestors in sight, while children of a matching row that do not match
  // themselves are hidden.
  for (QTreeWidgetItem* child : ChildrenOf(item)) {
    if (FilterVisit(child, depth + 1, text)) shown = true;
  }
  item->setHidden(!shown);
  if (text.isEmpty())
    item->setExpanded(opened.contains(RowOf(item).address));
  else if (shown && item->childCount() > 0)
    item->setExpanded(true);
  return shown;
}

void OutlinerPanel::Filter(const QString& text) {
  const QString t = text.trimmed();
  const bool wasQuiet = quiet;
  quiet = true;
  for (int i = 0; i < topLevelItemCount(); ++i) FilterVisit(topLevelItem(i), 0, t);
  if (t.isEmpty() && currentItem()) {
    for (QTreeWidgetItem* up = currentItem()->parent(); up; up = up->parent()) up->setExpanded(true);
    scrollToItem(currentItem());
  }
  quiet = wasQuiet;
  RefreshVisibility();
}

// ---------------------------------------------------------------------------
// Resizing

void OutlinerPanel::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  ApplyWidth();
}

int OutlinerPanel::NameRoomWanted() const {
  // Indent, expand arrow, icon and text of the widest row, whether or not it is open; a
  // row drawn without an icon keeps no room for one.
  int wanted = 0;
  for (QTreeWidgetItemIterator it(const_cast<OutlinerPanel*>(this)); *it; ++it) {
    int depth = 1;
    for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
    const int icon = (*it)->icon(0).isNull() ? 0 : iconSize().width();
    // At an indentation of 14 and icons of 16, a row on the second level needs 28 + 16 + 12 = 56
    // pixels besides its text.
    wanted = std::max(wanted, depth * indentation() + icon + 12 + fontMetrics().horizontalAdvance((*it)->text(0)));
  }
  return wanted;
}

int OutlinerPanel::StatusRoomWanted() const {
  // A status is most often a glyph or a count; a row filled from outside the part's
  // record may say more ("import, STL (binary)"), and its column grows to say it whole.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
  // Starting from the least width means the result is never below kStatusWidth, which the clamp in
  // ApplyWidth relies on. Fill leaves the text of column 1 empty, so its rows do not widen the
  // column.
  int wanted = kStatusWidth;
  for (QTreeWidgetItemIterator it(const_cast<OutlinerPanel*>(this)); *it; ++it)
    if (const QString said = (*it)->text(1); !said.isEmpty())
      wanted = std::max(wanted, fontMetrics().horizontalAdvance(said) + margins);
  return wanted;
}

void OutlinerPanel::ApplyWidth() {
  widthPending = false;
  // The names come first, then the statuses: the Type column shows only where every name
  // keeps its room beside it and the statuses, never cutting "Part1" to "P..." to say it
  // is a part, and the status column takes what its widest text needs of the room the
  // names leave. A narrow tree whose statuses are more than glyphs gives them the Type
  // column's empty place too.
  const int names = NameRoomWanted();
  const int statuses = StatusRoomWanted();
  const int eye = header()->sectionSize(2);
  // In a viewport of 400 with statuses of 40 and an eye of 26, the Type column's 110 leaves 400 -
  // 176 = 224 for names. Names needing 200 let the type be shown; names needing 230 do not.
  wide = viewport()->width() >= kWideFrom && viewport()->width() - (statuses + eye + 110) >= names;
  const bool typeAside = !wide && statuses > kStatusWidth;
  const int type = wide ? 110 : typeAside ? 0 : 26;
  header()->setSectionHidden(3, typeAside);
  if (!typeAside) header()->resizeSection(3, type);
  // The status takes what is left, between its least width and what it wants. With a viewport of
  // 300, an eye of 26, no Type column and names of 180, 94 remain, so a status wanting 120 gets
  // 94.
  const int status = std::clamp(viewport()->width() - eye - type - names, kStatusWidth, statuses);
  if (header()->sectionSize(1) != status) header()->resizeSection(1, status);
  headerItem()->setText(3, wide ? QStringLiteral("Type") : QString());
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    (*it)->setText(3, wide ? (*it)->data(3, TypeRole).toString() : QString());
}

// Many changes in a row share one pass: the first sets the flag and queues the call, the others
// find it set. A direct ApplyWidth in between clears the flag, and the queued call then does
// nothing.
void OutlinerPanel::ApplyWidthSoon() {
  if (std::exchange(widthPending, true)) return;
  QMetaObject::invokeMethod(this, [this] { if (widthPending) ApplyWidth(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------
// Open rows

void OutlinerPanel::OpenedByPerson(QTreeWidgetItem* item) {
  // Comes before the quiet test on purpose: a row opened by code needs its children just as much,
  // only the remembering is left out.
  Grow(item);
  if (quiet) return;
  opened.insert(RowOf(item).address);
  RememberOpen();
}

void OutlinerPanel::ShutByPerson(QTreeWidgetItem* item) {
  if (quiet) return;
  opened.remove(RowOf(item).address);
  RememberOpen();
}

void OutlinerPanel::RememberOpen() {
  if (openKey.isEmpty()) return;
  QStringList list(opened.cbegin(), opened.cend());
  // The set has no fixed order, so the list is sorted to write the same text for the same open
  // rows.
  std::sort(list.begin(), list.end());
  QSettings settings = OpenRowsSettings();
  settings.setValue(OpenRowsKey(openKey), list);
}

// Called with null it reads the settings if needed and starts at the top rows; called with an item
// it works down from there. A row that stays shut ends the walk, so remembered rows beneath it are
// not read in.
void OutlinerPanel::OpenWhatWasOpen(QTreeWidgetItem* item) {
  if (!item) {
    if (!openRead && opened.isEmpty() && !openKey.isEmpty()) {
      openRead = true;
      const QSettings settings = OpenRowsSettings();
      const QString key = OpenRowsKey(openKey);
      for (const QString& address : settings.value(key).toStringList()) {
        if (!address.endsWith(QLatin1String("/origin"))) opened.insert(address);
      }
      // A missing key and an empty list mean different things: a part never seen before is opened
      // in full except for its origin, while one whose rows were all folded stays folded.
      openAll = !settings.contains(key);
    }
    for (int i = 0; i < topLevelItemCount(); ++i) OpenWhatWasOpen(topLevelItem(i));
    return;
  }
  const ModelRow row = RowOf(item);
  if (!openAll) {
    if (!opened.contains(row.address)) return;
  } else {
    if (row.kind == QLatin1String("origin")) return;
    opened.insert(row.address);
  }
  Grow(item);
  item->setExpanded(true);
  for (QTreeWidgetItem* child : ChildrenOf(item)) OpenWhatWasOpen(child);
}

// Searches level by level, reading rows in on the way, and makes the first match current. It runs
// with quiet unchanged, so in ordinary use the rows it opens are remembered and the choice is
// announced as if a person had made it.
bool OutlinerPanel::OpenRowAt(const QString& address) {
  QList<QTreeWidgetItem*> queue;
  for (int i = 0; i < topLevelItemCount(); ++i) queue.append(topLevelItem(i));
  for (int next = 0; next < queue.size(); ++next) {
    QTreeWidgetItem* item = queue.at(next);
    const QString at = rowOf.contains(item) ? rowOf.value(item).address : QString();
    if (at == address) {
      Grow(item);
      item->setExpanded(true);
      for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
      setCurrentItem(item);
      return true;
    }
    // Goes down only where the address begins with the row's own, so "solid.base" is sought below
    // "solid". The comparison is plain text, and a row with an empty address always passes, so
    // some branches may be opened that do not hold the target.
    if (!item->parent() || address.startsWith(at)) {
      Grow(item);
      item->setExpanded(true);
      queue.append(ChildrenOf(item));
    }
  }
  return false;
}

void OutlinerPanel::OpenToDepth(int depth) {
  opened.clear();
  Draw(drawnRows);
  quiet = true;
  const bool painting = updatesEnabled();
  setUpdatesEnabled(false);
  if (depth <= 0) {
    for (QTreeWidgetItemIterator it(this); *it; ++it) (*it)->setExpanded(false);
  } else if (depth >= 2) {
    QList<QTreeWidgetItem*> level;
    for (int i = 0; i < topLevelItemCount(); ++i) level.append(topLevelItem(i));
    // One level is opened per round. Depth 3 makes two rounds, the top rows and then their
    // children, which brings the third level into sight. Origins are passed over, and nothing
    // below them is gathered.
    for (int at = 1; at < depth && !level.isEmpty(); ++at) {
      QList<QTreeWidgetItem*> below;
      for (QTreeWidgetItem* item : level) {
        if (RowOf(item).kind == QLatin1String("origin")) continue;
        Grow(item);
        item->setExpanded(true);
        below.append(ChildrenOf(item));
      }
      level = below;
    }
  }
  setUpdatesEnabled(painting);
  scrollToTop();
  quiet = false;
  // Quiet kept the openings above from being noted, so the set is rebuilt from the items as they
  // now stand and saved once, instead of once per row.
  opened.clear();
  for (QTreeWidgetItemIterator it(this); *it; ++it) {
    if ((*it)->isExpanded()) opened.insert(RowOf(*it).address);
  }
  RememberOpen();
}

// Quiet is not set here, so folding an origin also takes it out of the opened set and saves the
// list. Nothing below an origin is visited.
void OutlinerPanel::FoldOrigins() {
  QList<QTreeWidgetItem*> stack;
  for (int i = topLevelItemCount() - 1; i >= 0; --i) stack.append(topLevelItem(i));
  while (!stack.isEmpty()) {
    QTreeWidgetItem* item = stack.takeLast();
    if (RowOf(item).kind == QLatin1String("origin")) {
      if (item->isExpanded()) item->setExpanded(false);
      continue;
    }
    for (int i = item->childCount() - 1; i >= 0; --i) stack.append(item->child(i));
  }
}

// Moves the items out without deleting them, together with the state that belongs to them, so that
// the same tree can be put back without reading any file again. The caller's pointer then owns
// them.
QSharedPointer<OutlinerHeld> OutlinerPanel::Park() {
  auto held = QSharedPointer<OutlinerHeld>::create();
  quiet = true;
  while (topLevelItemCount() > 0) held->items.append(takeTopLevelItem(0));
  quiet = false;
  // The map is still whole here, because taking items out one by one does not reset the model. Its
  // keys stay valid as the items themselves are kept and not copied.
  held->rowOf = rowOf;
  held->drawnRows = drawnRows;
  held->recordFolder = recordFolder;
  held->openKey = openKey;
  held->openRead = openRead;
  held->sawMismatch = sawMismatch;
  held->mismatches = mismatches;
  held->mismatchNote = mismatchNote;
  rowOf.clear();
  drawnRows.clear();
  mismatches.clear();
  sawMismatch = false;
  mismatchNote.clear();
  return held;
}

void OutlinerPanel::Restore(const QSharedPointer<OutlinerHeld>& held) {
  if (!held) return;
  quiet = true;
  clear();  // resets the model, which empties rowOf: the held rows come back after it
  rowOf = held->rowOf;
  drawnRows = held->drawnRows;
  recordFolder = held->recordFolder;
  openKey = held->openKey;
  openRead = held->openRead;
  sawMismatch = held->sawMismatch;
  mismatches = held->mismatches;
  mismatchNote = held->mismatchNote;
  addTopLevelItems(held->items);
  // The tree owns the items again, so the list must be emptied or the holder's destructor would
  // delete them a second time. One parked state can therefore be restored once.
  held->items.clear();
  quiet = false;
}

// ---------------------------------------------------------------------------
// Readouts

QString OutlinerPanel::WhatItSays() const {
  QString said;
  QList<QPair<const QTreeWidgetItem*, int>> stack;
  // Pushed in reverse, because the stack gives back the last one first; the text then runs from
  // top to bottom as the tree does.
  for (int i = topLevelItemCount() - 1; i >= 0; --i) stack.append({topLevelItem(i), 0});
  while (!stack.isEmpty()) {
    const auto [item, depth] = stack.takeLast();
    // A row one level down named Extrude1 is written with two leading blanks, its name, three
    // blanks and its figures. The figures come from the item's data, since the status column shows
    // a glyph in their place.
    said += QStringLiteral("%1%2   %3\n")
                .arg(QString(2 * depth, u' '), item->text(0), item->data(1, FiguresRole).toString());
    if (!item->isExpanded()) continue;
    for (int i = item->childCount() - 1; i >= 0; --i) stack.append({item->child(i), depth + 1});
  }
  return said;
}

// Counts every item in the tree, folded and hidden ones included. A sub-assembly that was never
// opened adds only its own row.
int OutlinerPanel::RowsDrawn() const {
  int count = 0;
  for (QTreeWidgetItemIterator it(const_cast<OutlinerPanel*>(this)); *it; ++it) ++count;
  return count;
}

// Top rows have depth 1 and an empty tree gives 0. Like the count above, it goes by the items that
// exist, so growing a row can raise it even after that row is folded again.
int OutlinerPanel::DepthDrawn() const {
  int deepest = 0;
  for (QTreeWidgetItemIterator it(const_cast<OutlinerPanel*>(this)); *it; ++it) {
    int depth = 1;
    for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
    deepest = std::max(deepest, depth);
  }
  return deepest;
}

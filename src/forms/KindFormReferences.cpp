// The rows of a kind form that point at things of the part or the project rather
// than hold a typed value: a plane, a face, faces or edges by name, the solid of
// another part spec, and a sketch.

#include "forms/KindForm.h"

#include "common/FigureBox.h"
#include "common/HandId.h"
#include "forms/KindTable.h"
#include "forms/TypedValues.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used for two limits: the files PartSpecsIn looks at, and the sketches SketchFilesIn offers.
constexpr int kSpecsVisitedAtMost = 400;
// 4 MiB. The size is checked before the file is opened, so a large file is never read into memory.
constexpr qint64 kSpecBytesAtMost = 4194304;
constexpr int kSketchWalkFilesAtMost = 20000;

// The part specs of a folder, full paths sorted: its own "*.json" files with one
// suffix whose "solid" is a spec node.
QStringList PartSpecsIn(const QString& folder) {
  QStringList found;
  if (folder.isEmpty()) return found;
  QDirIterator walk(folder, {QStringLiteral("*.json")}, QDir::Files);
  // Skipped files count towards the limit too, so it bounds the work and not the length of the
  // list. In a folder with more files than that, the order of the walk decides which are seen.
  for (int visited = 0; visited < kSpecsVisitedAtMost && walk.hasNext(); ++visited) {
    const QString path = walk.next();
    const QFileInfo info = walk.fileInfo();
    // "bracket.json" has one dot and goes on; "bracket.sketch.json" has two and is left out.
    if (info.fileName().count(QLatin1Char('.')) > 1) continue;
    if (info.size() > kSpecBytesAtMost) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    // A file that is not JSON, or whose "solid" is not an object, comes out of this chain as an
    // empty object, and the test for a kind then drops it.
    const QJsonObject solid =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("solid")).toObject();
    if (solid.value(QStringLiteral("kind")).toString().isEmpty()) continue;
    found.append(path);
  }
  // The walk promises no order of its own, and the first entry is the one the box starts on.
  std::sort(found.begin(), found.end());
  return found;
}

// Every "*.sketch.json" below a folder, relative to it and sorted. A folder as large
// as a home folder would hold the window for as long as its walk takes, so the walk
// offers at most as many sketches as the shape row visits specs, and looks at a
// bounded number of files.
QStringList SketchFilesIn(const QString& folder) {
  QStringList found;
  if (folder.isEmpty()) return found;
  const QDir top(folder);
  // The walk has no name filter, so that every file passes through the loop and is counted. A
  // filter would skip the others inside the iterator, where the limit could not see them.
  QDirIterator walk(folder, QDir::Files, QDirIterator::Subdirectories);
  for (int visited = 0;
       visited < kSketchWalkFilesAtMost && found.size() < kSpecsVisitedAtMost && walk.hasNext(); ++visited) {
    const QString path = walk.next();
    if (walk.fileName().endsWith(QLatin1String(".sketch.json"), Qt::CaseInsensitive))
      found.append(top.relativeFilePath(path));
  }
  std::sort(found.begin(), found.end());
  return found;
}

QString EdgeRowText(const PartSubshape& edge) {
  return QStringLiteral("Edge%1, %2 %3 mm")
      .arg(QString::number(edge.index), edge.geometry, QString::number(edge.sizeMm, 'g', 8));
}

// What a face row's box writes: the chosen entry's value, or the text as typed.
QString FaceBoxValue(const QComboBox* box, int* entry = nullptr) {
  // The box holds readable labels with the real value behind them, so the text is matched to a
  // label first. Only a text that matches none is taken as the value itself, and the entry is then
  // -1.
  const QString typed = box->currentText().trimmed();
  const int found = box->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (entry) *entry = found;
  return found >= 0 ? box->itemData(found).toString() : typed;
}

}  // namespace

// Fills in the row but does not add the holder to the form, unlike AddFaceRow. The reader produces
// a plane's name, an offset from a named plane, or an origin with a normal.
void KindForm::AddPlaneRow(Row& row, const QString& id) {
  auto* holder = new QWidget(this);
  auto* line = new QHBoxLayout(holder);
  line->setContentsMargins(0, 0, 0, 0);
  auto* box = new QComboBox(holder);
  // Only an optional field can be left out; a required one starts on XY.
  if (!row.field.required) box->addItem(QStringLiteral("None"), QString());
  for (const char* named : {"XY", "XZ", "YZ"})
    box->addItem(QString::fromLatin1(named), QString::fromLatin1(named));
  // The value "face" is the mark the reader tests for, and the entry exists only when the pick
  // supplied a plane.
  if (place.hasPlane) box->addItem(QStringLiteral("Picked face"), QStringLiteral("face"));
  HandId(box, id);
  QDoubleSpinBox* offset = FigureBox::WithUnit(QStringLiteral("mm"), -100000, 100000, 3, holder);
  offset->setValue(0);
  offset->setToolTip(QStringLiteral("along the plane's normal"));
  HandId(offset, id + QStringLiteral(".offset"));
  line->addWidget(box, 1);
  line->addWidget(new QLabel(QStringLiteral("offset"), holder), 0);
  line->addWidget(offset, 0);
  connect(box, &QComboBox::currentIndexChanged, this, &KindForm::Edited);
  connect(offset, &QDoubleSpinBox::valueChanged, this, &KindForm::Edited);
  row.widget = holder;
  row.box = box;
  const KindFormPlace built = place;  // a later pick does not move this plane
  row.read = [box, offset, built](QJsonValue& value, QString&) {
    const QString chosen = box->currentData().toString();
    const double d = offset->value();
    // Success with the value untouched means the field was left empty. The other readers here do
    // the same.
    if (chosen.isEmpty()) return true;
    if (chosen == QLatin1String("face")) {
      QJsonArray origin;
      QJsonArray normal;
      for (int k = 0; k < 3; ++k) {
        // The offset is worked into the origin: a face centred at z = 10 with the axis 0, 0, 1 and
        // an offset of 2.5 gives an origin at z = 12.5 and the same normal.
        origin.append(built.planeCentreMm[k] + d * built.planeAxis[k]);
        normal.append(built.planeAxis[k]);
      }
      value = QJsonObject{{QStringLiteral("originMm"), origin}, {QStringLiteral("normal"), normal}};
      return true;
    }
    // XY with an offset of 5 becomes an object with "offsetOf" XY and "distanceMm" 5; with no
    // offset it stays the plain text "XY".
    if (d != 0)
      value = QJsonObject{{QStringLiteral("offsetOf"), chosen}, {QStringLiteral("distanceMm"), d}};
    else
      value = chosen;
    return true;
  };
}

// An editable box, so that a face can be named that the list does not offer. This method adds the
// row to both the rows and the form itself, so its caller must do neither.
void KindForm::AddFaceRow(Row& row, const QString& label, const QString& id) {
  auto* holder = new QWidget(this);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  auto* box = new QComboBox(holder);
  box->setEditable(true);
  // Without this, pressing Enter would add the typed text as an entry with no value behind it, and
  // FaceBoxValue would then find that entry and return an empty value.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumContentsLength(28);
  HandId(box, id);
  auto* writes = new QLabel(holder);
  writes->setTextFormat(Qt::PlainText);
  writes->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  writes->setTextInteractionFlags(Qt::TextSelectableByMouse);
  HandId(writes, id + QStringLiteral(".writes"));
  column->addWidget(box);
  column->addWidget(writes);
  row.widget = holder;
  row.box = box;
  row.writesNote = writes;
  row.read = [box](QJsonValue& value, QString&) {
    const QString chosen = FaceBoxValue(box);
    if (!chosen.isEmpty()) value = chosen;
    return true;
  };
  // Keeps the tooltips in step with the text: a listed entry shows its own, and anything else is
  // described as typed.
  auto update = [box, writes] {
    int entry = -1;
    const QString chosen = FaceBoxValue(box, &entry);
    writes->setText(QString());
    writes->hide();
    box->setToolTip(chosen.isEmpty() ? QString() : QStringLiteral("Face %1").arg(chosen));
    writes->setToolTip(entry >= 0 ? box->itemData(entry, Qt::ToolTipRole).toString()
                                  : QStringLiteral("typed; a token Measure shows, or a role"));
  };
  connect(box, &QComboBox::currentTextChanged, this, update);
  connect(box, &QComboBox::currentTextChanged, this, &KindForm::Edited);
  // The row joins the rows first, so that a change of the shape row refills it too.
  rows.append(row);
  FillFaces(rows.last());
  // Filling the box may leave its text unchanged and so send no signal, so the tooltips are set
  // once by hand.
  update();
  form->addRow(label, holder);
}

// Offers the part's edges or faces as a list to tick, with a line below for names that are not in
// it. A pick made before the form opened is already ticked.
void KindForm::AddNamesRow(Row& row, const QString& id) {
  // The field's name decides: one that contains "edge" in any case lists edges, and every other
  // one lists faces.
  const bool edges = row.field.name.contains(QLatin1String("edge"), Qt::CaseInsensitive);
  const QString wanted = edges ? QStringLiteral("edge") : QStringLiteral("face");
  const QString picked = edges ? place.pickedEdge : place.pickedFace;
  auto* holder = new QWidget(this);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  auto* list = new QListWidget(holder);
  HandId(list, id);
  for (const PartSubshape& shape : place.subshapes) {
    if (shape.kind != wanted) continue;
    // With nothing picked, the first test keeps a shape with an empty token from being taken for
    // the pick.
    const bool isPicked = !picked.isEmpty() && shape.token == picked;
    QString text = edges ? EdgeRowText(shape) : FaceRowText(shape);
    if (isPicked) text += QStringLiteral(", picked");
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, shape.token);
    item->setToolTip(shape.token);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(isPicked ? Qt::Checked : Qt::Unchecked);
    // The picked item goes to the top, where it is seen without scrolling. The list takes
    // ownership of the item either way.
    if (isPicked)
      list->insertItem(0, item);
    else
      list->addItem(item);
  }
  list->setMaximumHeight(130);
  list->setVisible(list->count() > 0);
  auto* more = new QLineEdit(holder);
  more->setPlaceholderText(
      list->count() > 0
          ? QStringLiteral("more names, separated by semicolons")
          : QStringLiteral("%1 names as Measure shows them, separated by semicolons").arg(wanted));
  HandId(more, id + QStringLiteral(".more"));
  column->addWidget(list);
  column->addWidget(more);
  connect(list, &QListWidget::itemChanged, this, &KindForm::Edited);
  connect(more, &QLineEdit::textChanged, this, &KindForm::Edited);
  // Lets a double click anywhere on the line do the work of the small tick box. The change of
  // state sends itemChanged, and through it Edited.
  connect(list, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  row.widget = holder;
  row.list = list;
  row.edit = more;
  // Ticked tokens come first in list order, then the typed names: "a; ; b" adds a and b and drops
  // the blank piece. A name both ticked and typed is written twice.
  row.read = [list, more](QJsonValue& value, QString&) {
    QJsonArray names;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() == Qt::Checked)
        names.append(list->item(i)->data(Qt::UserRole).toString());
    for (const QString& piece : more->text().split(QLatin1Char(';'))) {
      const QString name = piece.trimmed();
      if (!name.isEmpty()) names.append(name);
    }
    if (!names.isEmpty()) value = names;
    return true;
  };
}

// Offers the part specs of the folder new things go to. The box shows a path relative to that
// folder and keeps the full one as its data for the reader to open.
void KindForm::AddShapeRow(Row& row, const QString& label, const QString& id) {
  const QString folder = place.whereNewThingsGo;
  auto* box = new QComboBox(this);
  HandId(box, id);
  const QDir top(folder);
  for (const QString& path : PartSpecsIn(folder)) box->addItem(top.relativeFilePath(path), path);
  if (box->count() == 0) {
    box->setEnabled(false);
    box->setToolTip(QStringLiteral("%1 holds no part spec to build on; build one first").arg(folder));
  }
  // Connected after the entries are in, so filling the box sets nothing off. The loop goes over
  // the rows as they are when the signal comes, which takes in face rows added after this one.
  connect(box, &QComboBox::currentIndexChanged, this, [this] {
    for (const Row& each : rows)
      if (each.field.holds == FieldHolds::Text && IsFaceField(each.field.name)) FillFaces(each);
    // Sent after the face rows are refilled, so a listener reads faces that belong to the new
    // shape.
    emit Edited();
  });
  row.widget = box;
  row.box = box;
  row.read = [box, label, folder](QJsonValue& value, QString& why) {
    // A disabled box still has its reader called, so the empty case is refused here with the same
    // words as the tooltip.
    if (box->count() == 0) {
      why = QStringLiteral("%1  %2 holds no part spec to build on; build one first").arg(label, folder);
      return false;
    }
    // Read at every call: a spec changed on disk since the form opened gives its new solid.
    QFile file(box->currentData().toString());
    if (!file.open(QIODevice::ReadOnly)) {
      why = QStringLiteral("%1  %2 could not be read: %3").arg(label, box->currentText(), file.errorString());
      return false;
    }
    const QJsonObject solid =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("solid")).toObject();
    // Covers a file that has since stopped being JSON or lost its solid. Only an empty solid is
    // refused here; the kind inside it is not looked at again.
    if (solid.isEmpty()) {
      why = QStringLiteral("%1  %2 holds no solid").arg(label, box->currentText());
      return false;
    }
    value = solid;
    return true;
  };
}

// An outline comes from a sketch file or from corners typed in place. The first box chooses
// between them, and only the chosen source is read.
void KindForm::AddSketchRow(Row& row, const QString& label, const QString& id, const QString& start) {
  auto* holder = new QWidget(this);
  auto* line = new QHBoxLayout(holder);
  line->setContentsMargins(0, 0, 0, 0);
  auto* from = new QComboBox(holder);
  // The empty data marks the typed case, both for the rule that enables the fields and for the
  // reader.
  from->addItem(QStringLiteral("Corners typed"), QString());
  for (const QString& sketch : SketchFilesIn(place.whereNewThingsGo)) from->addItem(sketch, sketch);
  HandId(from, id + QStringLiteral(".from"));
  auto* plane = new QComboBox(holder);
  plane->addItems(KindTable::Shared().sketchPlanes);
  plane->setToolTip(
      QStringLiteral("the plane the corners are drawn on, of the ones the engine draws a sketch on"));
  HandId(plane, id + QStringLiteral(".plane"));
  auto* corners = new QLineEdit(start, holder);
  corners->setPlaceholderText(QStringLiteral("x, y; x, y; x, y  the corners of one closed outline"));
  HandId(corners, id);
  line->addWidget(from, 0);
  line->addWidget(plane, 0);
  line->addWidget(corners, 1);
  // Choosing a file disables the plane and corners without clearing them, so going back to typed
  // corners finds them as they were.
  connect(from, &QComboBox::currentIndexChanged, this, [from, plane, corners] {
    const bool typed = from->currentData().toString().isEmpty();
    plane->setEnabled(typed);
    corners->setEnabled(typed);
    const QString tip = typed ? QString() : QStringLiteral("the outline is %1's").arg(from->currentText());
    plane->setToolTip(tip);
    corners->setToolTip(tip);
  });
  connect(from, &QComboBox::currentIndexChanged, this, &KindForm::Edited);
  connect(plane, &QComboBox::currentIndexChanged, this, &KindForm::Edited);
  connect(corners, &QLineEdit::textChanged, this, &KindForm::Edited);
  row.widget = holder;
  row.edit = corners;
  row.fromBox = from;
  row.planeBox = plane;
  // Copied into a plain value because the row is a reference from the caller, which the reader may
  // outlive.
  const bool optional = !row.field.required;
  row.read = [from, plane, corners, label, optional](QJsonValue& value, QString& why) {
    const QString file = from->currentData().toString();
    // A chosen file is written as its path relative to the folder, and its contents are not opened
    // here.
    if (!file.isEmpty()) {
      value = file;
      return true;
    }
    // An optional sketch left blank is simply left out. A required one goes on, so the person gets
    // the reason OutlineFromCorners gives for the text.
    if (optional && corners->text().trimmed().isEmpty()) return true;
    QJsonArray entities;
    QString reason;
    if (!OutlineFromCorners(corners->text(), entities, reason)) {
      why = QStringLiteral("%1  %2").arg(label, reason);
      return false;
    }
    value =
        QJsonObject{{QStringLiteral("plane"), plane->currentText()}, {QStringLiteral("entities"), entities}};
    return true;
  };
}

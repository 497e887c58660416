// The part in hand in the two side panels: the Model Tree, and the Properties with the
// picked vertex, the picked edge, the measurement, the feature or the body, and the
// kernel's facts and timings. Every fill starts from an empty tree; the head pass
// gathers the rows under their headings afterwards.

#include "window/docks/PanelsFamily.h"

#include "window/docks/PanelsContext.h"
#include "window/docks/PropertyValueRoom.h"
#include "window/part/ColoursFamily.h"
#include "window/PartOnSession.h"
#include "window/part/HandChainFamily.h"
#include "window/modelling/MeasureFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/part/SelectionFamily.h"
#include "window/modelling/SketchFamily.h"

#include "common/ElidedCombo.h"
#include "common/Explain.h"
#include "common/Figures.h"
#include "common/MaterialsRecord.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "engine/EngineSession.h"
#include "project/OutlinerPanel.h"
#include "project/SpecNames.h"
#include "records/MaterialShelf.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/DetailRows.h"
#include "window/modelling/MeasureWords.h"
#include "partfacts/PartSession.h"
#include "window/part/FeatureWords.h"
#include "partfacts/PropertyLabels.h"
#include "window/docks/SidebarTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Column 0 of a body row that carries a control: which control.
constexpr int kHandPanelsControlRole = Qt::UserRole + 61;

// Raises the window's filling flag for as long as it lives and puts back what it was.
class HandPanelsFilling {
 public:
  // Guards nest: ShowHandDetails holds one while ShowBodyProperties and PlaceBodyControls each
  // take their own. An inner guard finds the flag already true and puts true back, so the flag
  // drops only when the outermost guard ends. Setting it to false outright would open the tree to
  // edit handling halfway through a fill.
  explicit HandPanelsFilling(bool& flag) : flag(flag), was(flag) { flag = true; }
  ~HandPanelsFilling() { flag = was; }
  // A copy would put the old value back a second time, perhaps in the middle of another fill, so
  // copying is ruled out.
  HandPanelsFilling(const HandPanelsFilling&) = delete;
  HandPanelsFilling& operator=(const HandPanelsFilling&) = delete;

 private:
  // Held by reference, so the window's flag must outlive the guard; the guards here are locals of
  // a single fill.
  bool& flag;
  bool was;
};

// The value is repeated as the tooltip of its own column, so that a text wider than the column can
// still be read whole.
QTreeWidgetItem* HandPanelsPlainRow(QTreeWidget* tree, const QString& label, const QString& value) {
  QTreeWidgetItem* row = DetailRow(tree, label, value);
  row->setToolTip(1, value);
  return row;
}

// The largest element of the measured overall size; 0 when none is above it.
double HandPanelsLargestSize(const QJsonObject& answer) {
  // Starting at 0 covers an answer with no measured size: the missing object and array read as
  // empty and the loop does not run. A size of 40, 25, 10 gives 40.
  double largest = 0;
  const QJsonArray size =
      answer.value(QLatin1String("measured")).toObject().value(QLatin1String("sizeMm")).toArray();
  for (const QJsonValue& each : size) largest = std::max(largest, each.toDouble());
  return largest;
}

// A count the answer gave; one it did not give is not known, and is never shown as 0.
QString HandPanelsWhole(const QJsonValue& value) {
  // The cast to a whole number keeps large counts in plain digits; a double printed by default
  // turns 1234567 into 1.23457e+06. Null, a string or a missing member is not a double and gives
  // the dash.
  return value.isDouble() ? QString::number(qint64(value.toDouble())) : RecordFields::kNone;
}

// A text the answer gave, or the dash when it gave none.
QString HandPanelsText(const QString& text) {
  return text.isEmpty() ? RecordFields::kNone : text;
}

// Column 1 text behind a control: there for search and readback, never drawn.
void HandPanelsTextBehind(QTreeWidgetItem* row, const QString& text) {
  // The control is laid over the cell, so visible text would show around or through it. The text
  // is set when the control is built and does not follow it by itself.
  row->setText(1, text);
  row->setForeground(1, QColor(Qt::transparent));
}

// Building the item with its parent appends it as the last child, so the order of calls is the
// order of rows. With only the enabled flag the row can be neither selected nor edited in place;
// changes go through the control laid on it.
QTreeWidgetItem* HandPanelsGeneralChild(QTreeWidgetItem* general, const QString& label, const QString& value) {
  auto* row = new QTreeWidgetItem(general, {label, value});
  row->setToolTip(0, label);
  row->setFlags(Qt::ItemIsEnabled);
  return row;
}

// "Face", "Edge", "Vertex" or "Body" for a subshape kind as the session names it.
QString HandPanelsKindWord(const QString& kind) {
  // Face is the answer for every kind not tested here, so a new kind of subshape needs its own
  // line or it will read as a face.
  if (kind == QLatin1String("solid")) return QStringLiteral("Body");
  if (kind == QLatin1String("edge")) return QStringLiteral("Edge");
  if (kind == QLatin1String("vertex")) return QStringLiteral("Vertex");
  return QStringLiteral("Face");
}

// Built on the first call and shared afterwards. The keys are those at the head of each measured
// line; the caller passes the key as its own fallback, so a key missing here shows as it stands.
const QHash<QString, QString>& HandPanelsMeasureWords() {
  static const QHash<QString, QString> words{{QStringLiteral("what"), QStringLiteral("Measuring")},
                                             {QStringLiteral("a"), QStringLiteral("First pick")},
                                             {QStringLiteral("b"), QStringLiteral("Second pick")},
                                             {QStringLiteral("value"), QStringLiteral("Value")},
                                             {QStringLiteral("basis"), QStringLiteral("Measured on")}};
  return words;
}

}  // namespace

PanelsFamily::PanelsFamily(PanelsContext& window) : window(window) {}

PanelsFamily::~PanelsFamily() = default;

// The cast gives null both for no tree and for a tree of another type. In either case only the
// Model Tree step is skipped, and the Properties are still filled.
void PanelsFamily::ShowHandInPanels() {
  if (auto* panel = qobject_cast<OutlinerPanel*>(window.ModelTree())) {
    panel->ShowSavedSketches(window.PartInHand().name, window.PartInHand().sketches);
    panel->Show(window.PartInHand().lastAnswer, QString(), window.PartInHand().spec);
    panel->ShowKeptSketch(window.sketch().KeptSketchListed());
  }
  ShowHandDetails();
}

// Refills the whole Properties tree from the part in hand. The helpers append to the same tree and
// return without a row when they have nothing to show, so the order of the calls is the order on
// screen. Clearing deletes the old items: no row pointer from an earlier fill may be used after
// it.
void PanelsFamily::ShowHandDetails() {
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree) {
    // Even with no tree to fill, the flag is brought up to date, so that the window's idea of what
    // the Properties speak of does not go stale.
    window.PropertiesSpokeOfFeature() = window.PropertiesShowFeature();
    return;
  }
  HandPanelsFilling filling(window.FillingDetails());
  tree->clear();
  const QJsonObject& answer = window.PartInHand().lastAnswer;
  const QString mm = QStringLiteral("mm");

  // Picks count from 1, so anything lower means that no vertex is picked. The kind is compared
  // along with the index below, because the same list also holds faces and edges.
  if (window.PickedVertex() >= 1) {
    for (const PartSubshape& each : window.Subshapes()) {
      if (each.kind != QLatin1String("vertex") || each.index != window.PickedVertex()) continue;
      auto* vertex = new QTreeWidgetItem(tree, {QStringLiteral("Vertex")});
      vertex->setFirstColumnSpanned(true);
      const char* axes[] = {"X", "Y", "Z"};
      for (int i = 0; i < 3; ++i)
        new QTreeWidgetItem(vertex, {QString::fromLatin1(axes[i]),
                                     FigureAt(each.centreMm[size_t(i)], mm, 3, Figures::Zeros::Keep)});
      vertex->setExpanded(true);
    }
  }

  ShowPickedEdgeInPanels();
  ShowMeasuredInPanels();

  // The flag is written before the branch and the branch reads it back, so what the window
  // remembers and the rows written here cannot differ.
  window.PropertiesSpokeOfFeature() = window.PropertiesShowFeature();
  if (window.PropertiesSpokeOfFeature())
    ShowPropertiesOfHand();
  else
    ShowBodyProperties();

  QTreeWidgetItem* massHeading = DetailRow(tree, QStringLiteral("Mass Properties"), QString());
  massHeading->setForeground(0, DetailInk::Heading());
  massHeading->setFirstColumnSpanned(true);
  massHeading->setFlags(Qt::ItemIsEnabled);
  // A missing member reads as an empty object, so nothing below needs a null test: the counts and
  // the engine's name simply come out as the dash.
  const QJsonObject measured = answer.value(QLatin1String("measured")).toObject();
  const QJsonObject mass = answer.value(QLatin1String("mass")).toObject();
  // A part with a material has the mass its density gives, or says why the engine gave
  // none; only a part with no material says so.
  const QString partMaterial = RecordFields::Text(window.PartInHand().spec, "material");
  if (!mass.isEmpty()) {
    HandDetailRow(QStringLiteral("mass"), Figure(mass.value(QLatin1String("kg")).toDouble(), QStringLiteral("kg"), 4))
        ->setToolTip(1, PlainTip(RecordFields::Text(mass, "source")));
  } else if (partMaterial.isEmpty()) {
    HandDetailRow(QStringLiteral("mass"), QStringLiteral("No material"));
  } else {
    // The cell stays a dash here, and the reason goes into the tooltip: the engine's own words
    // when it gave any, otherwise a sentence naming the material.
    const QString massWhy = RecordFields::Text(answer, "massWhy");
    HandDetailRow(QStringLiteral("mass"), RecordFields::kNone)
        ->setToolTip(1, PlainTip(massWhy.isEmpty() ? QStringLiteral("The engine gave no mass for %1.").arg(partMaterial)
                                                   : QStringLiteral("No mass: %1.").arg(massWhy)));
  }
  HandDetailRow(QStringLiteral("basis"), QStringLiteral("preview"));
  HandDetailRow(QStringLiteral("engine"), HandPanelsText(measured.value(QLatin1String("engine")).toString()));
  HandDetailRow(QStringLiteral("solids"), HandPanelsWhole(measured.value(QLatin1String("solids"))));
  HandDetailRow(QStringLiteral("size"), ThreeMmTrimmed(measured.value(QLatin1String("sizeMm")).toArray()));
  const double volume = measured.value(QLatin1String("volumeMm3")).toDouble();
  HandDetailRow(QStringLiteral("volume"), Figure(volume, QStringLiteral("mm3"), 4))
      ->setToolTip(1, FigureOfRecord(volume, QStringLiteral("mm3"), 6, Figures::Zeros::Keep));
  const double area = measured.value(QLatin1String("areaMm2")).toDouble();
  HandDetailRow(QStringLiteral("area"), Figure(area, QStringLiteral("mm2"), 4))
      ->setToolTip(1, FigureOfRecord(area, QStringLiteral("mm2"), 6, Figures::Zeros::Keep));
  HandDetailRow(QStringLiteral("centre of mass"),
                ThreeMmTrimmed(measured.value(QLatin1String("centreOfMassMm")).toArray()));
  HandDetailRow(QStringLiteral("nodes"), HandPanelsWhole(answer.value(QLatin1String("nodes"))));
  HandDetailRow(QStringLiteral("spec sha256"), ShortDigest(RecordFields::Text(answer, "specSha256")));

  const QJsonObject& preview = handPreviewAnswer;
  const QJsonObject& named = window.PartInHand().subshapesAnswer;
  // With no preview there is one N/A row for the triangles, and the rows for faces, edges,
  // deviation and mesh are left out altogether instead of being filled with dashes.
  if (preview.isEmpty()) {
    HandDetailRow(QStringLiteral("triangles"), QStringLiteral("N/A"));
  } else {
    HandDetailRow(QStringLiteral("triangles"), HandPanelsWhole(preview.value(QLatin1String("triangles"))));
    for (const char* key : {"faces", "edges"}) {
      const QLatin1String member(key);
      // The subshapes answer is preferred and the load answer is the fallback, decided for each
      // key. If the first holds only faces, the edges come from the second. The test is for
      // presence: a member that is there but null gives the dash and does not fall back.
      HandDetailRow(QString::fromLatin1(key),
                    HandPanelsWhole(named.contains(member) ? named.value(member) : answer.value(member)));
    }
    const QJsonValue deflection = preview.value(QLatin1String("deflectionMm"));
    const QJsonValue angular = preview.value(QLatin1String("angularDeflectionRad"));
    // The two deviations are one statement, so both must be numbers; if either is missing the
    // whole row is the dash, not half a pair.
    HandDetailRow(QStringLiteral("deviation"),
                  !deflection.isDouble() || !angular.isDouble()
                      ? RecordFields::kNone
                      : QStringLiteral("%1 mm, %2 rad")
                            .arg(Figures::Places(deflection.toDouble(), 3, Figures::Zeros::Keep),
                                 Figures::Places(angular.toDouble(), 2, Figures::Zeros::Keep)));
    // Only the file's name is shown, without its folder. An empty path has an empty name, which
    // becomes the dash.
    HandDetailRow(QStringLiteral("mesh"),
                  HandPanelsText(QFileInfo(RecordFields::Text(preview, "file")).fileName()));
    HandDetailRow(QStringLiteral("mesh bytes"), HandPanelsWhole(preview.value(QLatin1String("bytes"))));
    HandDetailRow(QStringLiteral("mesh sha256"), ShortDigest(RecordFields::Text(preview, "sha256")));
  }
  // The session names the vertices too; the row counts only what it says it counts.
  const auto facesAndEdges = std::count_if(window.Subshapes().cbegin(), window.Subshapes().cend(),
                                           [](const PartSubshape& each) {
                                             return each.kind == QLatin1String("face") ||
                                                    each.kind == QLatin1String("edge");
                                           });
  // N/A means that nothing has been named at all. A body with 6 faces, 12 edges and 8 vertices
  // reads 18 faces and edges.
  HandDetailRow(QStringLiteral("named"), window.Subshapes().isEmpty()
                                             ? QStringLiteral("N/A")
                                             : QStringLiteral("%1 faces and edges").arg(facesAndEdges));
  // Each time is passed with the answer of the step it belongs to: load with the part's answer,
  // tessellate with the preview, naming with the subshapes.
  HandTimingRow(QStringLiteral("load"), window.PartInHand().loadMs, answer);
  HandTimingRow(QStringLiteral("tessellate"), window.PartInHand().previewMs, preview);
  HandTimingRow(QStringLiteral("name subshapes"), window.PartInHand().subshapesMs, named);
  if (window.Session() && !window.Session()->ready.isEmpty())
    HandDetailRow(QStringLiteral("session ready"),
                  SpanSaid(window.Session()->StartedMs()));
}

// Writes the rows of the node at the address in hand. With no spec it writes nothing; with a spec
// but no node there it still writes a Feature row reading N/A, and a refusal if one is held.
// Called from ShowHandDetails, it adds to rows already in the tree and must not clear it.
void PanelsFamily::ShowPropertiesOfHand() {
  QTreeWidget* tree = window.PropertiesTree();
  const QJsonObject& spec = window.PartInHand().spec;
  if (!tree || spec.isEmpty()) return;
  HandPanelsFilling filling(window.FillingDetails());
  const QString address = window.PartInHand().nodeAddress;
  const QJsonObject node = NodeAt(spec, address);
  const QString tip = QStringLiteral("Edit the selected feature parameters.");
  QTreeWidgetItem* feature =
      DetailRow(tree, QStringLiteral("Feature"), node.isEmpty() ? QStringLiteral("N/A") : FeatureNameAt(spec, address));
  feature->setToolTip(0, tip);
  feature->setToolTip(1, tip);
  feature->setForeground(1, node.isEmpty() ? DetailInk::Muted() : DetailInk::Light());
  if (!node.isEmpty()) {
    const QString kind = RecordFields::Text(node, "kind");
    // Set only for a hole, and read again in the field loop, which then leaves out the depth row.
    bool throughAll = false;
    if (kind == QLatin1String("hole")) {
      const QString holeTip = QStringLiteral("Change it in the Hole task: double-click Hole1 in the timeline.");
      auto holeRow = [&](const QString& label, const QString& value) {
        QTreeWidgetItem* row = DetailRow(tree, label, value);
        row->setToolTip(0, label);
        row->setToolTip(1, holeTip);
      };
      const QString thread = RecordFields::Text(node, "thread");
      if (!thread.isEmpty()) holeRow(QStringLiteral("Size"), thread);
      const double largest = HandPanelsLargestSize(window.PartInHand().lastAnswer);
      // A hole deeper than the body's largest side must go through it. On a body of 40 by 25 by
      // 10, a depth of 50 reads Through All, while 40 or 12 reads Distance, since the test is
      // strict and looks at the largest side only. Without the test for above 0, a body with no
      // measured size would make every positive depth read as Through All.
      throughAll = largest > 0 && node.value(QLatin1String("depthMm")).toDouble() > largest;
      holeRow(QStringLiteral("Extent"), throughAll ? QStringLiteral("Through All") : QStringLiteral("Distance"));
    }
    for (const PartField& field : FieldsOfNode(node, address)) {
      // The depth of such a hole is only a number larger than the body, so the Extent row stands
      // in for it.
      if (throughAll && field.label == QLatin1String("depthMm")) continue;
      const bool length = PropertyIsLength(field.label);
      const QString label = length ? PropertyLengthLabel(PropertyRowLabel(kind, field.label))
                                   : PropertyRowLabel(kind, field.label);
      QTreeWidgetItem* row =
          DetailRow(tree, label, length ? PropertyShownLength(field.value.toDouble()) : field.value);
      row->setToolTip(0, label);
      row->setFlags(row->flags() | Qt::ItemIsEditable);
      // The row carries the address of its field in the spec, because the label is wording for the
      // reader and cannot lead back to the field.
      row->setData(1, PropertyFieldRole, field.address);
      // Records the unit system the figure was written in, so that the number can be matched to
      // its unit later even if the choice of units has changed. Rows that are not lengths carry no
      // such mark.
      if (length) row->setData(1, PropertyLengthRole, int(Figures::Now().system));
      row->setToolTip(1, QStringLiteral("Double-click the value or press F2 to edit it."));
    }
  }
  // Outside the test for a node on purpose of order: the refusal comes last, and it is shown even
  // when the address leads to no node.
  if (!window.HandRefusal().isEmpty()) {
    QTreeWidgetItem* row = HandPanelsPlainRow(tree, QStringLiteral("Solver Output"), window.HandRefusal());
    row->setForeground(1, DetailInk::Muted());
  }
}

void PanelsFamily::ShowBodyProperties() {
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree || window.PartInHand().lastAnswer.isEmpty()) return;
  // Asked for before the controls are placed, because the material combo copies the list of names
  // while it is being built. Names that arrive later are not added to a combo that already stands.
  window.runs().AskMaterialNames();
  HandPanelsFilling filling(window.FillingDetails());

  QTreeWidgetItem* general = DetailRow(tree, QStringLiteral("General"), QString());
  general->setForeground(0, DetailInk::Heading());
  general->setFirstColumnSpanned(true);
  general->setFlags(Qt::ItemIsEnabled);
  general->setData(0, kHeadingRowRole, true);
  general->setExpanded(true);

  // The window's name for the part comes first; the name in the engine's answer is used only when
  // that one is empty.
  const QString name = window.PartName();
  HandPanelsGeneralChild(general, QStringLiteral("Name"),
                         name.isEmpty() ? RecordFields::Text(window.PartInHand().lastAnswer, "name") : name);

  QTreeWidgetItem* material = HandPanelsGeneralChild(general, QStringLiteral("Material"), QString());
  // The tag, not the label, tells PlaceBodyControls which control belongs on the row, so a label
  // can be reworded freely. The Name row has no tag and stays plain text.
  material->setData(0, kHandPanelsControlRole, QStringLiteral("material"));
  QTreeWidgetItem* appearance = HandPanelsGeneralChild(general, QStringLiteral("Appearance"), QString());
  appearance->setData(0, kHandPanelsControlRole, QStringLiteral("appearance"));
  QTreeWidgetItem* visible = HandPanelsGeneralChild(general, QStringLiteral("Visible"), QString());
  visible->setData(0, kHandPanelsControlRole, QStringLiteral("visible"));
  PlaceBodyControls();
  general->setExpanded(true);
}

// Looks exactly one level below the top rows, so a tagged row must be a direct child of a heading
// to get its control. It can be called again on a filled tree, since rows that still have their
// control are passed over.
void PanelsFamily::PlaceBodyControls() {
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree) return;
  HandPanelsFilling filling(window.FillingDetails());
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree->topLevelItem(i);
    for (int j = 0; j < top->childCount(); ++j) {
      QTreeWidgetItem* row = top->child(j);
      const QString control = row->data(0, kHandPanelsControlRole).toString();
      // A row without the tag reads as an empty string. Testing for a widget keeps a second call
      // from replacing a combo that may be in use.
      if (control.isEmpty() || tree->itemWidget(row, 1)) continue;
      if (control == QLatin1String("material")) PlaceMaterialCombo(tree, row);
      else if (control == QLatin1String("appearance")) PlaceAppearanceCombo(tree, row);
      else if (control == QLatin1String("visible")) PlaceVisibleBox(tree, row);
    }
  }
}

// The engine's names, and the spec's own when it is not among them.
void PanelsFamily::PlaceMaterialCombo(QTreeWidget* tree, QTreeWidgetItem* row) {
  // A card's name such as Steel S235JR (EN 10025-2) is longer than the column is wide.
  auto* material = new ElidedCombo(tree);
  // Its row grows to a second line where the side column cannot widen for the name.
  material->SetTwoLines(true);
  material->setObjectName(QStringLiteral("PropertiesMaterial"));
  HandId(material, QStringLiteral("properties.material"));
  // Each entry has two sides: the text is for reading and the data is the name for the spec. Not
  // set carries an empty name, which is what the handler receives when it is chosen.
  material->addItem(QStringLiteral("Not set"), QString());
  // Each card reads as the study panels' materials lists name it.
  for (const QString& name : std::as_const(window.runs().materialNames)) material->addItem(MaterialCardShown(name), name);
  const QString specMaterial = RecordFields::Text(window.PartInHand().spec, "material");
  // Case must count: MaterialNamesOf can return two names that differ only in case, and a looser
  // match could select the wrong one.
  const auto exact = Qt::MatchExactly | Qt::MatchCaseSensitive;
  if (!specMaterial.isEmpty() && material->findData(specMaterial, Qt::UserRole, exact) < 0)
    material->addItem(MaterialCardShown(specMaterial), specMaterial);
  // By now a name from the spec is in the list, added at the end if need be. With Not set and two
  // engine names, a third name from the spec lands at index 3. The floor of 0 keeps a failed
  // search, which gives -1, from leaving the combo blank.
  material->setCurrentIndex(specMaterial.isEmpty() ? 0 : std::max(0, material->findData(specMaterial, Qt::UserRole, exact)));
  material->setToolTip(QStringLiteral("Material of the body; sets its mass"));
  HandPanelsTextBehind(row, material->currentText());
  tree->setItemWidget(row, 1, material);
  PropertyValueRoom::Give(material);
  PropertyValueRoom::Hold(material);
  // The combo is also the context of this connection, so the connection ends with it and the
  // captured pointer is never used after the combo is gone.
  connect(material, &QComboBox::currentTextChanged, material, [material] { PropertyValueRoom::Give(material); });
  // The activated signal comes from the user's choice only, not from setCurrentIndex, so building
  // or refilling the row does not set a material on the part.
  connect(material, &QComboBox::activated, this,
          [this, material](int index) { OnBodyMaterialChosen(material->itemData(index).toString()); });
}

// The swatches; the body's stored colour is current, the last match winning.
void PanelsFamily::PlaceAppearanceCombo(QTreeWidget* tree, QTreeWidgetItem* row) {
  auto* appearance = new QComboBox(tree);
  appearance->setObjectName(QStringLiteral("PropertiesAppearance"));
  HandId(appearance, QStringLiteral("properties.appearance"));
  // The first entry added becomes current by itself, so Default stands when no colour is stored or
  // when the stored one matches no swatch. Its data is None, and the loop skips the swatch of that
  // name so that it is not listed twice.
  appearance->addItem(QStringLiteral("Default"), QStringLiteral("None"));
  const QString stored = BodyColourStored();
  for (const HandModelling::Swatch& swatch : HandModelling::Swatches()) {
    if (swatch.name.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) continue;
    QPixmap chip(12, 12);
    chip.fill(swatch.colour);
    appearance->addItem(QIcon(chip), swatch.name, swatch.name);
    // A colour's name is its hex form in small letters, so the comparison ignores case and a
    // stored #FF8800 still finds #ff8800.
    if (!stored.isEmpty() && swatch.colour.name().compare(stored, Qt::CaseInsensitive) == 0)
      appearance->setCurrentIndex(appearance->count() - 1);
  }
  appearance->setToolTip(QStringLiteral("Display colour of the body"));
  HandPanelsTextBehind(row, appearance->currentText());
  tree->setItemWidget(row, 1, appearance);
  connect(appearance, &QComboBox::activated, this,
          [this, appearance](int index) { OnBodyAppearanceChosen(appearance->itemData(index).toString()); });
}

void PanelsFamily::PlaceVisibleBox(QTreeWidget* tree, QTreeWidgetItem* row) {
  auto* visible = new QCheckBox(tree);
  HandId(visible, QStringLiteral("properties.visible"));
  bool shown = false;
  // One part showing is enough to tick the box, and the loop stops at the first. With no viewport,
  // or a viewport with no parts, the box stays unticked.
  if (ViewportWidget* viewport = window.Viewport())
    for (int i = 0; i < int(viewport->Parts().size()) && !shown; ++i) shown = !viewport->PartHidden(i);
  // Set before the signal is connected: toggled also fires for a change made by the program, so
  // the other order would run the visibility handler each time the row is built.
  visible->setChecked(shown);
  HandPanelsTextBehind(row, shown ? QStringLiteral("Yes") : QStringLiteral("No"));
  tree->setItemWidget(row, 1, visible);
  connect(visible, &QCheckBox::toggled, this, &PanelsFamily::OnBodyVisibleToggled);
}

// An empty result stands for every way of having no colour: no spec, no lookup function set, no
// body for the node, or nothing stored. The lookup goes by the key of the body that the node
// belongs to, not by the node itself.
QString PanelsFamily::BodyColourStored() const {
  const QJsonObject& spec = window.PartInHand().spec;
  if (spec.isEmpty() || !bodyColourOf) return QString();
  const QJsonObject body = NodeAt(spec, HandModelling::BodyAddressFor(spec, window.PartInHand().nodeAddress));
  return body.isEmpty() ? QString() : bodyColourOf(HandModelling::BodyKey(body));
}

void PanelsFamily::ShowPickedEdgeInPanels() {
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree || window.selection().pickedEdge < 1) return;
  // The index may name an edge that the current list no longer has, and then no rows are written.
  // The pointer is to be used only during this call, while the list stays as it is.
  const PartSubshape* edge = EdgeByIndex(window.Subshapes(), window.selection().pickedEdge);
  if (!edge) return;
  HandPanelsFilling filling(window.FillingDetails());
  DetailRow(tree, QStringLiteral("Edge"), QString());
  // The second part of the token between colons is the short name: a:b:c shows b. A token without
  // a colon has no second part and is shown whole; the tooltip carries the full token either way.
  const QString field = edge->token.section(QLatin1Char(':'), 1, 1);
  DetailRow(tree, QStringLiteral("Picked edge"), field.isEmpty() ? edge->token : field)->setToolTip(1, edge->token);
  const QString mm = QStringLiteral("mm");
  HandPanelsPlainRow(tree, QStringLiteral("Length"), MeasuredFigure(edge->sizeMm, mm, 4));
  // An edge picked while measuring is a measure pick: the rounding's radius and the
  // edges it takes belong to Fillet and Chamfer, not to the tool in use.
  if (!window.measure().measureOn) {
    // The radius is kept in millimetres and shown, as every length row, in the unit chosen.
    const QString kept = window.measure().roundingRadiusText;
    bool reads = false;
    // Text that reads as a number is converted to the chosen unit; anything else, an empty text
    // included, is shown just as it was kept.
    const double keptMm = kept.toDouble(&reads);
    QTreeWidgetItem* radius = DetailRow(tree, PropertyLengthLabel(QStringLiteral("Fillet radius, mm")),
                                        reads ? PropertyShownLength(keptMm) : kept);
    // This value belongs to the tool and not to the spec, so the row has its own mark in place of
    // a field address.
    radius->setData(1, PropertyRadiusRole, true);
    radius->setData(1, PropertyLengthRole, int(Figures::Now().system));
    radius->setFlags(radius->flags() | Qt::ItemIsEditable);
    radius->setToolTip(1, QStringLiteral("Type the radius Fillet or Chamfer will use."));
    HandPanelsPlainRow(tree, QStringLiteral("Edges taken"), EdgeCount(int(window.selection().pickedEdges.size())));
  }
  if (edge->token.isEmpty()) {
    // An edge without a token is described by its length, 0.1 mm either way. The lower figure is
    // cut at its first space to drop the unit, which the upper one carries: in millimetres, a
    // length of 25 reads 24.90 to 25.10 mm.
    const QString low =
        FigureAt(edge->sizeMm - 0.1, mm, 2, Figures::Zeros::Keep).section(QLatin1Char(' '), 0, 0);
    HandPanelsPlainRow(tree, QStringLiteral("Range"),
                       QStringLiteral("%1 to %2").arg(low, FigureAt(edge->sizeMm + 0.1, mm, 2, Figures::Zeros::Keep)));
  }
}

void PanelsFamily::ShowMeasuredInPanels() {
  QTreeWidget* tree = window.PropertiesTree();
  const MeasureFamily& measuring = window.measure();
  // A finished result or a note from the engine keeps these rows in place after the tool is
  // switched off; they go only when all three are absent.
  if (!tree || (!measuring.measureOn && !measuring.measuredOk && measuring.measureNote.isEmpty())) return;
  HandPanelsFilling filling(window.FillingDetails());
  DetailRow(tree, QStringLiteral("Measure"), QString());
  if (measuring.measuredOk) {
    for (const QString& line : MeasuredRows(measuring.measured)) {
      const QString key = line.section(QLatin1Char('\t'), 0, 0);
      // The key ends at the first tab, and everything after it is the value, further tabs
      // included.
      const QString value = line.section(QLatin1Char('\t'), 1);
      QString shown = value;
      // Only the two pick lines point into the list of subshapes. The range test that follows
      // covers a result with fewer picks than lines, and the line's own value is then shown.
      const int at = key == QLatin1String("a") ? 0 : key == QLatin1String("b") ? 1 : -1;
      if (at >= 0 && at < measuring.measured.subshapes.size()) {
        const PartSubshape& pick = measuring.measured.subshapes.at(at);
        shown = QStringLiteral("%1 %2 (%3)").arg(HandPanelsKindWord(pick.kind), QString::number(pick.index),
                                                 pick.geometry);
      }
      QTreeWidgetItem* row = DetailRow(tree, HandPanelsMeasureWords().value(key, key), shown);
      // The wording in the cells is for reading; the tooltips keep the raw key and value of the
      // line.
      row->setToolTip(0, key);
      row->setToolTip(1, value);
    }
    if (!measuring.measured.method.isEmpty())
      HandPanelsPlainRow(tree, QStringLiteral("Method"), measuring.measured.method);
  } else {
    // The held flag decides, not the pick's contents, so a pick left over from before is not shown
    // as a current one.
    const auto pickSaid = [](bool held, const PartSubshape& pick) {
      return held ? QStringLiteral("%1 %2 (%3)").arg(pick.kind, QString::number(pick.index), pick.geometry)
                  : QStringLiteral("-");
    };
    const QString none = QStringLiteral("-");
    HandPanelsPlainRow(tree, QStringLiteral("Measuring"), none);
    HandPanelsPlainRow(tree, QStringLiteral("First pick"),
                       pickSaid(measuring.measureFirstHeld, measuring.measureFirst));
    HandPanelsPlainRow(tree, QStringLiteral("Second pick"),
                       pickSaid(measuring.measureSecondHeld, measuring.measureSecond));
    HandPanelsPlainRow(tree, QStringLiteral("Value"), none);
    HandPanelsPlainRow(tree, QStringLiteral("Measured on"), none);
  }
  if (!measuring.measureNote.isEmpty())
    HandPanelsPlainRow(tree, QStringLiteral("Engine said"), measuring.measureNote);
}

// Keeps the materials that list an elastic or a strength model, and those that list no models at
// all. One with only a thermal model is dropped; one with thermal and elastic stays.
QStringList PanelsFamily::MaterialNamesOf(const QList<MaterialEntry>& entries) {
  QStringList names;
  for (const MaterialEntry& entry : entries) {
    const QStringList& models = entry.models;
    if (models.isEmpty() || models.contains(QLatin1String("elastic")) || models.contains(QLatin1String("strength")))
      names << entry.name;
  }
  // Only exact repeats go, the first one staying; Steel and steel both remain and end up side by
  // side after the sort.
  names.removeDuplicates();
  // Stable, so that names equal but for case keep the engine's order.
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

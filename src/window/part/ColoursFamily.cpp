// Body colours: the project's map of colours by owner and key, painting the bodies of
// the part in hand (from the faces each body leaves, which only the engine knows when
// there are several) and the parts shown by name, carrying a colour over an edit of its
// body, and colouring what is chosen as an undoable step.

#include "window/documents/ProjectFamily.h"
#include "window/part/ColoursFamily.h"

#include "commands/ContextEntry.h"
#include "common/Explain.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "common/ModelHand.h"
#include "projectfiles/Project.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/part/ColoursContext.h"

#include <QColor>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace {

// The owner of colours given to parts shown by name: its keys are part names, while a part in hand
// keeps its colours by body key under its own name.
const QString kPartsOwner = QStringLiteral("parts");
const QString kColourFacesFile = QStringLiteral("colour-faces.json");
// Three minutes in milliseconds, handed to the engine run that reads the faces by node.
constexpr int kColourRunMs = 180000;

// A colour text as a fraction triple; false for text that is no colour, which is
// drawn in its own grey rather than black.
bool ColourFractions(const QString& text, Vec3& out) {
  // Empty is the ordinary case of a body or part with no entry in the map. On every false return
  // out is left as it was.
  if (text.isEmpty()) return false;
  const QColor colour = QColor::fromString(text);
  if (!colour.isValid()) return false;
  // "#ff8000" gives 1, about 0.502 and 0.
  out = Vec3{float(colour.redF()), float(colour.greenF()), float(colour.blueF())};
  return true;
}

// The spec as compact JSON: equal specs give equal bytes.
QByteArray ColourSpecBytes(const QJsonObject& spec) {
  // QJsonObject keeps its keys sorted, so the order in which a spec was filled does not change the
  // bytes, and they can serve as a cache key.
  return QJsonDocument(spec).toJson(QJsonDocument::Compact);
}

}  // namespace

ColoursFamily::ColoursFamily(ColoursContext& window) : window(window) {}

ColoursFamily::~ColoursFamily() = default;

QString ColoursFamily::ColourOwner() const {
  return window.PartInHand().name;
}

void ColoursFamily::PutColour(const QString& owner, const QString& key, const QString& colour) {
  // This is a copy of the owner's keys, empty for an owner not yet in the map; the change takes
  // effect only when it is inserted again below.
  QJsonObject keys = window.WorkingSet().colours.value(owner).toObject();
  // An empty colour means no colour: the key goes, and no empty text is stored here.
  if (colour.isEmpty())
    keys.remove(key);
  else
    keys.insert(key, colour);
  // An owner whose last key went is dropped too, so no empty object is left behind in the project.
  if (keys.isEmpty())
    window.WorkingSet().colours.remove(owner);
  else
    window.WorkingSet().colours.insert(owner, keys);
  window.MarkChanged();
}

// With a live session and a spec in hand, only the body at the chosen node counts, and a part
// selected in the view does not help. Otherwise the view's selected part decides. The reason is
// written only when the answer is false.
bool ColoursFamily::CanColour(QString& why) const {
  const EngineSession* session = window.Session();
  const PartOnSession& partInHand = window.PartInHand();
  ViewportWidget* viewport = window.Viewport();
  if (session && session->alive && !partInHand.spec.isEmpty()) {
    if (!HandModelling::BodyAddressFor(partInHand.spec, partInHand.nodeAddress).isEmpty()) return true;
    why = QStringLiteral("No body selected. Select one in the Model Tree.");
    return false;
  }
  if (viewport && viewport->SelectedPart() >= 0) return true;
  why = QStringLiteral("Select a body first.");
  return false;
}

// Records a change the caller has already put; it does not apply it. Both directions run the same
// function with another colour: for a body that had none and was made red, undo puts the empty
// text, which removes the key, and redo puts the red back.
void ColoursFamily::NoteColourStep(const QString& owner, const QString& key, const QString& before,
                                   const QString& after, const QString& title) {
  // The step may be run after this family is gone; it then returns false and touches nothing.
  // Owner and key are held by value, so the step reaches the same entry even when another part is
  // in hand by then.
  QPointer<ColoursFamily> self(this);
  const auto put = [self, owner, key](const QString& colour) {
    if (!self) return false;
    self->PutColour(owner, key, colour);
    self->PaintBodyColours();
    return true;
  };
  window.PushUserStep(
      title, false, [put, before](QString&) { return put(before); },
      [put, after](QString&) { return put(after); });
}

bool ColoursFamily::ColourSelection(const QString& swatch, QString& why) {
  // Passing this test is what the rest relies on: it gives either a body address in the spec in
  // hand, or a view with a selected part.
  if (!CanColour(why)) return false;
  const EngineSession* session = window.Session();
  const PartOnSession& partInHand = window.PartInHand();
  ViewportWidget* viewport = window.Viewport();
  QString colour;
  bool found = false;
  for (const HandModelling::Swatch& each : HandModelling::Swatches()) {
    if (each.name.compare(swatch, Qt::CaseInsensitive) == 0) {
      colour = each.colour.name();
      found = true;
      break;
    }
  }
  // "None" in any case passes with the colour still empty, which PutColour takes as removal.
  // Another unknown name stops here, before anything is changed.
  if (!found && swatch.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0) {
    why = QStringLiteral("Swatch %1 not found.").arg(swatch.left(32));
    return false;
  }
  const QString word = swatch.toLower();
  // This condition must stay the same as the one in CanColour: the branch after it uses the
  // viewport without a null test, which holds only because CanColour went the same way.
  if (session && session->alive && !partInHand.spec.isEmpty()) {
    const QString address = HandModelling::BodyAddressFor(partInHand.spec, partInHand.nodeAddress);
    const QString key = HandModelling::BodyKey(NodeAt(partInHand.spec, address));
    const QString owner = ColourOwner();
    // Read before PutColour overwrites it, as undo needs it; empty when the body had no colour.
    const QString before = window.WorkingSet().colours.value(owner).toObject().value(key).toString();
    PutColour(owner, key, colour);
    NoteColourStep(owner, key, before, colour, QStringLiteral("Colour %1 %2").arg(partInHand.name, word));
    PaintBodyColours();
    window.SayEngine(colour.isEmpty() ? QStringLiteral("%1 drawn in its own grey again").arg(partInHand.name)
                                      : QStringLiteral("%1 coloured %2").arg(partInHand.name, word),
                     false);
    return true;
  }
  const QString name = viewport->PartNameAt(viewport->SelectedPart());
  const QString before = window.WorkingSet().colours.value(kPartsOwner).toObject().value(name).toString();
  PutColour(kPartsOwner, name, colour);
  NoteColourStep(kPartsOwner, name, before, colour, QStringLiteral("Colour %1 %2").arg(name, word));
  PaintBodyColours();
  window.SayEngine(colour.isEmpty() ? QStringLiteral("%1 colour reset").arg(name)
                                    : QStringLiteral("%1 colour %2").arg(name, word),
                   false);
  return true;
}

// Paints parts shown by name first, then the faces of the part in hand. For the faces it tries
// what costs no engine run: no coloured body, a single body, its own last answer, the node
// lighting's answer. Only then does it start a run, whose reply comes back through this method.
void ColoursFamily::PaintBodyColours() {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  const PartOnSession& partInHand = window.PartInHand();
  const QJsonObject parts = window.WorkingSet().colours.value(kPartsOwner).toObject();
  const bool previewShown = viewport->PreviewFacesShown();
  const int count = int(viewport->Parts().size());
  // While the preview is shown, index 0 is left out; its colours are set face by face further
  // down.
  for (int i = previewShown ? 1 : 0; i < count; ++i) {
    Vec3 colour;
    const bool on = ColourFractions(parts.value(viewport->PartNameAt(i)).toString(), colour);
    // Called for parts without a colour as well, so that a paint removed from the map also leaves
    // the view.
    viewport->SetPartPaint(i, on, colour);
  }
  const QJsonObject& spec = partInHand.spec;
  if (!previewShown || spec.isEmpty()) {
    viewport->SetFaceColours({});
    return;
  }
  const QJsonObject owned = window.WorkingSet().colours.value(ColourOwner()).toObject();
  const QList<HandModelling::BodyAt> bodies = HandModelling::BodiesOf(spec);
  const bool anyColoured =
      std::any_of(bodies.begin(), bodies.end(), [&owned](const HandModelling::BodyAt& body) {
        return owned.contains(HandModelling::BodyKey(body.node));
      });
  // Asking the engine would be wasted when no body has an entry; the empty set clears faces
  // coloured earlier.
  if (!anyColoured) {
    viewport->SetFaceColours({});
    return;
  }
  // A lone body owns every face of the preview, so the face runs already read are enough.
  if (bodies.size() == 1) {
    QHash<int, Vec3> faces;
    Vec3 colour;
    if (ColourFractions(owned.value(HandModelling::BodyKey(bodies.first().node)).toString(), colour))
      for (const PartFaceRun& run : partInHand.faceRuns) faces.insert(run.face, colour);
    viewport->SetFaceColours(faces);
    return;
  }
  // An answer holds for one exact spec only, so the text decides whether a kept one may be used.
  const QByteArray text = ColourSpecBytes(spec);
  if (text == colourFacesSpec) {
    PaintBodyColoursFrom(colourFaces);
    return;
  }
  // The node lighting's good answer for the same spec serves as well as our own.
  if (const FacesByNode* lit = window.NodeFacesAnsweredFor(text)) {
    PaintBodyColoursFrom(*lit);
    return;
  }
  // The run under way for this very text paints when it returns, so no second one is started.
  // After a failed run the busy mark is down, and the next call asks again.
  if (colourRunBusy && colourRunSpec == text) return;
  if (!colourTemp) colourTemp = std::make_unique<QTemporaryDir>();
  const QString path = colourTemp->filePath(kColourFacesFile);
  QFile file(path);
  // The order matters: the folder is tested before the file is opened, and the write counts only
  // if every byte was taken.
  if (!colourTemp->isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text) != text.size()) {
    window.SayEngine(QStringLiteral("Body colours not shown: temporary folder not writable."), true);
    return;
  }
  // Closing flushes the buffered text, so the engine finds the whole spec at the path.
  file.close();
  colourRunBusy = true;
  colourRunSpec = text;
  QPointer<ColoursFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, NodeFacesRoot(partInHand.folder, colourTemp->path()),
      {QStringLiteral("cad"), QStringLiteral("faces"), path, QStringLiteral("--by-node")},
      [self, text](const EngineReply& reply) {
        if (!self) return;
        ColoursFamily* w = self;
        w->colourRunBusy = false;
        QString reason;
        FacesByNode read;
        if (!reply.ran || reply.exitCode != 0) {
          reason = reply.sentence();
        } else if (!ReadFacesByNode(reply.json.object(), read, reason)) {
          read = FacesByNode();
        }
        // A failed run leaves the kept answer and the faces in view as they were.
        if (!reason.isEmpty()) {
          w->window.SayEngine(QStringLiteral("Body colours not shown: %1").arg(reason), true);
          return;
        }
        // The answer and its spec text are set together, or a later comparison would match the
        // wrong faces. The repaint compares again, since the part may have changed meanwhile: an
        // answer for spec A is not painted on spec B.
        w->colourFaces = read;
        w->colourFacesSpec = text;
        w->PaintBodyColours();
      },
      kColourRunMs);
}

// Turns node addresses into face numbers through the subshapes of the part in hand, so those must
// be read first; the hand chain paints after they are. Where two coloured bodies claim one face,
// the later body wins.
void ColoursFamily::PaintBodyColoursFrom(const FacesByNode& faces) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  const PartOnSession& partInHand = window.PartInHand();
  const QJsonObject owned = window.WorkingSet().colours.value(ColourOwner()).toObject();
  QHash<int, Vec3> painted;
  for (const HandModelling::BodyAt& body : HandModelling::BodiesOf(partInHand.spec)) {
    Vec3 colour;
    if (!ColourFractions(owned.value(HandModelling::BodyKey(body.node)).toString(), colour)) continue;
    int notFound = 0;
    for (int face : FacesOfNodeOn(faces, body.address, partInHand.subshapes, notFound))
      painted.insert(face, colour);
  }
  viewport->SetFaceColours(painted);
}

// Given each spec the session hands back, carries the colours from the spec before it, so that an
// edit does not strip a body of its colour. It makes no undo step of its own.
void ColoursFamily::FollowBodyColours(const QJsonObject& spec) {
  // An empty spec, as after a refused read, does not replace the remembered one, so the next good
  // spec is still compared with the last good one.
  if (spec.isEmpty()) return;
  const QString owner = ColourOwner();
  const QJsonObject owned = window.WorkingSet().colours.value(owner).toObject();
  if (!colourSpec.isEmpty() && !owned.isEmpty()) {
    QHash<QString, QString> map;
    for (auto it = owned.begin(); it != owned.end(); ++it) map.insert(it.key(), it.value().toString());
    // When this returns false, the project's map and its changed mark are left alone.
    if (HandModelling::FollowColours(colourSpec, spec, map)) {
      QJsonObject carried;
      for (auto it = map.begin(); it != map.end(); ++it) carried.insert(it.key(), it.value());
      window.WorkingSet().colours.insert(owner, carried);
      window.MarkChanged();
    }
  }
  // Remembered even when there was nothing to carry, as the next edit is compared with this spec.
  colourSpec = spec;
}

// Bodies come first, by address, and only those present in the spec with a colour; then the named
// parts in sorted order.
QStringList ColoursFamily::ColoursSaid() const {
  QStringList lines;
  const QJsonObject owned = window.WorkingSet().colours.value(ColourOwner()).toObject();
  for (const HandModelling::BodyAt& body : HandModelling::BodiesOf(window.PartInHand().spec)) {
    const QString colour = owned.value(HandModelling::BodyKey(body.node)).toString();
    if (!colour.isEmpty()) lines.append(QStringLiteral("%1  %2").arg(body.address, colour));
  }
  const QJsonObject parts = window.WorkingSet().colours.value(kPartsOwner).toObject();
  QStringList names = parts.keys();
  std::sort(names.begin(), names.end());
  for (const QString& name : names)
    lines.append(QStringLiteral("%1  %2").arg(name, parts.value(name).toString()));
  return lines;
}

void ColoursFamily::AddSwatchRow(QMenu* menu, const QList<ContextEntry>& entries, bool topLevel) {
  if (!menu || entries.isEmpty()) return;
  auto* row = new QWidget(menu);
  auto* layout = new QHBoxLayout(row);
  if (topLevel)
    layout->setContentsMargins(28, 4, 12, 4);
  else
    layout->setContentsMargins(12, 4, 12, 4);
  layout->setSpacing(5);
  if (topLevel) {
    auto* label = new QLabel(QStringLiteral("Colour"), row);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
    layout->addWidget(label);
  }
  QPointer<QMenu> held(menu);
  for (const ContextEntry& entry : entries) {
    auto* button = new QToolButton(row);
    button->setFixedSize(18, 18);
    // The prefix keeps the ids apart when the same swatch stands both in the menu and in a
    // submenu.
    HandId(button, (topLevel ? QStringLiteral("context.") : QStringLiteral("context-sub.")) +
                       ModelHand::Slug(entry.label));
    button->setEnabled(entry.enabled);
    button->setToolTip(
        PlainTip(entry.enabled ? entry.label : QStringLiteral("%1: %2").arg(entry.label, entry.whyNot)));
    // An entry with no valid colour, such as one that takes a colour away, shows an "x" instead of
    // a fill.
    if (entry.colour.isValid()) {
      button->setStyleSheet(
          QStringLiteral("QToolButton { background: %1; border: 1px solid %2; }QToolButton:hover { border: "
                         "1px solid %3; }")
              .arg(entry.colour.name(), QStringLiteral("#151515"), QStringLiteral("#c0c0c0")));
    } else {
      button->setStyleSheet(
          QStringLiteral("QToolButton { background: %1; border: 1px solid %2; color: %3; }")
              .arg(QStringLiteral("#2f2f2f"), QStringLiteral("#8a8f98"), QStringLiteral("#c0c0c0")));
      button->setText(QStringLiteral("x"));
    }
    // Copied, because the list belongs to the caller and may be gone by the time of the click.
    const std::function<void()> action = entry.run;
    // A click on a widget inside a menu does not close the menu as an ordinary action does, so it
    // is closed here, before the action runs. With the row as context, the connection ends with
    // it.
    connect(button, &QToolButton::clicked, row, [held, action] {
      if (held) held->close();
      if (action) action();
    });
    layout->addWidget(button);
  }
  layout->addStretch(1);
  auto* widgetAction = new QWidgetAction(menu);
  // The action takes ownership of the row, and the menu owns the action.
  widgetAction->setDefaultWidget(row);
  menu->addAction(widgetAction);
}

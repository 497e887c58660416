// New bodies on the part in hand: the one request that adds a body, and the routes
// that end in it (placing by a click, at a pixel, by numbers, from the open sketch),
// with the sentence said once a placed body is shown; and dropping one body onto another.

#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/modelling/SketchFamily.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "forms/FeatureForm.h"
#include "forms/KindTable.h"
#include "forms/BodyNumbers.h"
#include "projectfiles/Sketch.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "partfacts/PropertyLabels.h"
#include "window/part/SelectionModel.h"
#include "window/part/StepsFamily.h"
#include "window/part/TasksFamily.h"

#include <QJsonArray>
#include <QMainWindow>
#include <QPointer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

BodiesFamily::BodiesFamily(BodiesContext& window) : window(window) {}

namespace {

// The tab's empty part back, as it was before its first body: the part session started
// again in its folder and nothing of the body drawn or listed. A part opened from its
// file stays that file's, with its sketches: forgotten, the tab would no longer be the
// part's, its sketch would open on a second tab and its next save would miss its file.
void BodiesBackToEmptyPart(BodiesContext& w, const QString& folder, const QString& name) {
  const QString specFile = w.PartInHand().specFile;
  const QStringList sketches = w.PartInHand().sketches;
  w.docs().restartingPart = true;
  w.OpenEmptySessionOf(folder, name, specFile, sketches);
  w.docs().restartingPart = false;
  if (w.Viewport()) w.Viewport()->ClearParts();
  // Properties spoke of the body; an empty part has nothing of its own to show.
  if (QTreeWidget* properties = w.PropertiesTree()) properties->clear();
  w.NoteDetailsHead();
  // Its file may hold the body taken back: the tab says so.
  w.docs().NoteDocumentState();
  w.sketch().NoteKeptProfile();
  w.sketch().NoteSketch();
}

// The first body of an empty part is the first state of its session, which no travel of
// the session takes back: its step gives the tab its empty part back, and its redo loads
// the part as the body made it.
void BodiesPushFirstBodyStep(BodiesContext& w, const QString& title, const QJsonObject& made) {
  BodiesContext* at = &w;
  const QString folder = w.PartInHand().folder;
  const QString name = w.PartInHand().name;
  // The session the step belongs to: each undo gives the tab a new one, and so does a
  // part started again after its session stopped.
  const auto owner = w.steps().SessionOfStep(w.Session());
  const auto ours = [at, owner, name](bool back, QString& why) {
    if (owner->session && at->Session() == owner->session) return true;
    why = owner->session
              ? QStringLiteral("%1 is not the part in front; bring its tab to the front first.").arg(name)
              : QStringLiteral("%1 is closed, so its edit cannot be %2.")
                    .arg(name, back ? QStringLiteral("taken back") : QStringLiteral("done again"));
    return false;
  };
  w.PushUserStep(
      title, true,
      [at, owner, ours, folder, name](QString& why) {
        if (!ours(true, why)) return false;
        at->steps().HandStepsReloadOn([at, folder, name] { BodiesBackToEmptyPart(*at, folder, name); });
        owner->session = at->Session();
        return true;
      },
      [at, ours, made, title](QString& why) {
        if (!ours(false, why)) return false;
        at->KeepViewOnPreview();
        // Drawing the part loaded again puts its name on the info line: what was redone
        // is said once it is drawn.
        at->SayAfterPreview(QStringLiteral("Redo %1").arg(title));
        at->LoadPartSpec(made, true, {});
        return true;
      });
}

}  // namespace

void BodiesFamily::AskPartAdd(const QJsonObject& node, const QString& title) {
  if (!window.Session()) return;
  PartOnSession& hand = window.PartInHand();
  // An empty part on its session has answered nothing yet: the body is its first state.
  const bool firstBody = hand.historyOf == 0 && hand.lastAnswer.isEmpty();
  // The window holds no spec until the answer brings one.
  window.ClearHandRefusal();
  hand.spec = QJsonObject();
  // A caller that names its act itself (a moved copy, say) has set the title already.
  if (!title.isEmpty()) window.HandStepTitle() = title;
  const QString stepTitle =
      !window.HandStepTitle().isEmpty() ? window.HandStepTitle() : QStringLiteral("Edit %1").arg(hand.name);
  QPointer<BodiesFamily> self(this);
  window.AskHandEdit(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                                  {QStringLiteral("how"), QStringLiteral("add")},
                                  {QStringLiteral("node"), node}},
                     [self, node, firstBody, stepTitle](const QJsonObject&) {
                       if (!self) return;
                       self->window.AskPartSpec([self, node, firstBody, stepTitle] {
                         if (!self) return;
                         BodiesContext& again = self->window;
                         PartOnSession& hand = again.PartInHand();
                         if (firstBody && !hand.spec.isEmpty()) BodiesPushFirstBodyStep(again, stepTitle, hand.spec);
                         // The new body is found again by its value: an engine that kept it in another
                         // form leaves the first body in hand and the selection as it was.
                         const QString address = AddressOfNode(hand.spec, node);
                         hand.nodeAddress = address.isEmpty() ? FirstBodyAddress(hand.spec) : address;
                         if (!address.isEmpty())
                           SelectionModel::For(&again.Host())
                               ->Apply(SelectionRef::TreeItem(address), SelectionModel::Pick::Replace);
                         again.AskPartPreview();
                       });
                     });
}

namespace {

constexpr const char* kBodiesNoProject = "No project open. Use File > Open Project.";
constexpr const char* kBodiesNoGraphics = "Graphics unavailable.";
constexpr const char* kBodiesNoPart = "No part open.";
constexpr const char* kBodiesNoKernel = "no part is open for editing in this window";

// The viewport a body is placed in, when there is one that can draw; else null, with why.
ViewportWidget* DrawingViewport(ViewportWidget* viewport, QString& reason) {
  if (!viewport) {
    reason = QString::fromLatin1(kBodiesNoGraphics);
    return nullptr;
  }
  if (!viewport->verdict.canDraw) {
    reason = viewport->verdict.Say();
    return nullptr;
  }
  return viewport;
}

// Converted out of millimetres, a length carries the four significant figures of the
// setting, as Properties shows it (1.575 in, never 1.5748 in); in millimetres, or with
// fixed places chosen, the places of every other figure.
bool BodiesConverted() {
  const Figures::Setting& now = Figures::Now();
  return now.decimals < 0 && Figures::InSystem(0, QStringLiteral("mm"), now.system).unit != QLatin1String("mm");
}

QString BodiesNumber(double mm) {
  return Figures::TrimZeros(Figures::Number(Figures::InSystem(mm, QStringLiteral("mm"), Figures::Now().system).value, 4));
}

QString BodiesLength(double mm, Figures::Zeros zeros) {
  if (BodiesConverted()) return FigureSignificant(mm, QStringLiteral("mm"));
  return FigureAt(mm, QStringLiteral("mm"), 2, zeros);
}

QString BodiesThree(const QJsonArray& three, const QString& separator, Figures::Zeros zeros) {
  if (BodiesConverted())
    return Figures::Internal::Joined(QStringList{BodiesNumber(three.at(0).toDouble()),
                                                 BodiesNumber(three.at(1).toDouble()),
                                                 BodiesNumber(three.at(2).toDouble())}
                                         .join(separator),
                                     Figures::UnitWord(QStringLiteral("mm")));
  return FigureJoined3(three.at(0).toDouble(), three.at(1).toDouble(), three.at(2).toDouble(), separator,
                       QStringLiteral("mm"), 2, zeros);
}

}  // namespace

void BodiesFamily::WireBodyServices() {
  window.AddToolRowService(QStringLiteral("ArmBodyPlacement"), [this](const QStringList& args, QString& why) {
    return ArmBodyPlacement(args.value(0), why);
  });
  window.AddToolRowService(
      QStringLiteral("PlaceBodyFromSketch"),
      [this](const QStringList& args, QString& why) { return PlaceBodyFromSketch(args.value(0), why); });
  window.AddToolRowService(QStringLiteral("PlaceBodyDialog"), [this](const QStringList& args, QString&) {
    PlaceBodyDialog(args.value(0));
    return true;
  });
  window.AddToolRowService(QStringLiteral("AddAnyBody"),
                         [this](const QStringList&, QString& why) { return AddAnyBody(why); });
  window.AddToolRowService(QStringLiteral("AskRoundingRadius"), [this](const QStringList& args, QString& why) {
    return AskRoundingRadius(args.value(0), why);
  });
  window.AddToolRowService(QStringLiteral("OpenPrecisionTool"), [this](const QStringList& args, QString& why) {
    return OpenPrecisionTool(args.value(0), why);
  });
  window.AddToolRowService(QStringLiteral("DropBodyOn"), [this](const QStringList& args, QString& why) {
    return DropBodyOn(args.value(0), why);
  });
}

bool BodiesFamily::PlaceBody(const QJsonObject& node, QString& reason) {
  if (!window.SessionForNewBody(reason)) return false;
  const QString kind = node.value(QLatin1String("kind")).toString();
  // Kinds are matched as written here: the routes that make nodes write them in lower case.
  if (NumbersKinds().contains(kind) || SketchKinds().contains(kind)) {
    const QString refused = WhyMembersRefused(node);
    if (!refused.isEmpty()) {
      reason = refused;
      return false;
    }
    AskPartAdd(node, QStringLiteral("New %1").arg(KindWord(kind)));
    return true;
  }
  for (const QString& why : {WhyNumbersCannot(kind), WhyKindNeedsMore(kind), WhyNoSuchKind(kind)}) {
    if (!why.isEmpty()) {
      reason = why;
      break;
    }
  }
  return false;
}

bool BodiesFamily::ArmBodyPlacement(const QString& kind, QString& reason) {
  ViewportWidget* viewport = DrawingViewport(window.Viewport(), reason);
  if (!viewport) return false;
  const QString lower = kind.toLower();
  if (!PlaceableKinds().contains(lower)) {
    reason = WhyKindNeedsMore(kind);
    if (reason.isEmpty()) reason = WhyNoSuchKind(kind);
    return false;
  }
  if (!window.SessionForNewBody(reason)) return false;
  viewport->ArmPlacement(kind, viewport->GridStepMm());
  window.SayEngine(
      QStringLiteral("placing a %1: click for %2 where the pointer is, on the ground or on a face, or drag "
                     "its footprint")
          .arg(lower, HandModelling::DefaultSizeSaid(kind, viewport->GridStepMm())),
      false);
  return true;
}

bool BodiesFamily::CanPlaceBodyHere(QString& reason) {
  if (!DrawingViewport(window.Viewport(), reason)) return false;
  EngineSession* session = window.Session();
  if (session && session->alive) return true;
  if (session && !session->reason.isEmpty()) {
    reason = session->reason;
    return false;
  }
  if (!window.ProjectRoot().isEmpty()) return true;
  reason = QString::fromLatin1(kBodiesNoProject);
  return false;
}

bool BodiesFamily::PlaceBodyAt(const QString& kind, const QPointF& pixel, QString& reason) {
  if (!CanPlaceBodyHere(reason)) return false;
  ViewportWidget* viewport = window.Viewport();
  bool found = false;
  const Placement placement = viewport->ClickPlacementAt(kind, float(pixel.x()), float(pixel.y()), found);
  if (!found) {
    reason = QStringLiteral("Nothing under the pointer. Place the body on the ground or a face.");
    return false;
  }
  bool moved = false;
  const QJsonObject node = viewport->ClearOfParts(placement, moved).Node();
  if (!PlaceBody(node, reason)) return false;
  SayWherePlaced(node);
  return true;
}

bool BodiesFamily::PlaceBodyByNumbers(const QString& kind, const Vec3& position, const QJsonObject& members,
                                    QString& reason) {
  QJsonObject node = members;
  node.insert(QStringLiteral("kind"), kind.toLower());
  node.insert(QStringLiteral("atMm"), QJsonArray{double(position.x), double(position.y), double(position.z)});
  return PlaceBody(node, reason);
}

bool BodiesFamily::PlaceBodyFromSketch(const QString& kind, QString& reason) {
  const QJsonObject node = NodeFromSketch(kind, reason);
  if (node.isEmpty()) return false;
  return PlaceBody(node, reason);
}

QJsonObject BodiesFamily::BodyDialogOpensOn(const QString& kind, QString& reason) {
  ViewportWidget* viewport = DrawingViewport(window.Viewport(), reason);
  if (!viewport) return QJsonObject();
  // The session comes before the kind: a project without a part starts an empty one.
  if (!window.SessionForNewBody(reason)) return QJsonObject();
  const QString lower = kind.toLower();
  if (NumbersKinds().contains(lower)) return NodeForNumbers(lower, viewport->GridStepMm());
  reason = WhyNumbersCannot(kind);
  if (reason.isEmpty()) reason = WhyNoSuchKind(kind);
  return QJsonObject();
}

void BodiesFamily::PlaceBodyDialog(const QString& kind) {
  QString reason;
  const QJsonObject node = BodyDialogOpensOn(kind, reason);
  if (node.isEmpty()) {
    window.SayRefused(QStringLiteral("Placing a %1 by numbers").arg(kind.toLower()), reason);
    return;
  }
  BodyNumbers form(kind, node, &window.Host());
  for (;;) {
    const bool placed = runBodyNumbers ? runBodyNumbers(&form) : form.exec() == QDialog::Accepted;
    if (!placed) return;
    QString why;
    if (PlaceBody(form.Node(), why)) return;
    // The numbers stay as typed for the next try.
    form.SayWhy(why);
  }
}

QStringList BodiesFamily::BodyDialogSaid(const QString& kind) {
  QString reason;
  const QJsonObject node = BodyDialogOpensOn(kind, reason);
  if (node.isEmpty()) return {QStringLiteral("refused\t%1").arg(reason)};
  BodyNumbers form(kind, node, &window.Host());
  return form.Said();
}

void BodiesFamily::SayWherePlaced(const QJsonObject& node) {
  const QString kind = node.value(QLatin1String("kind")).toString();
  QStringList parts;
  QStringList keys = node.keys();
  std::sort(keys.begin(), keys.end());
  for (const QString& key : keys) {
    if (key == QLatin1String("kind") || key == QLatin1String("atMm") || key == QLatin1String("rotateDeg"))
      continue;
    const QJsonValue value = node.value(key);
    if (!value.isDouble()) continue;
    const QString label = PropertyRowLabel(kind, key).section(QLatin1Char(','), 0, 0).toLower();
    parts.append(QStringLiteral("%1 %2").arg(label, BodiesLength(value.toDouble(), Figures::Zeros::Trim)));
  }
  if (node.value(QLatin1String("sizeMm")).isArray())
    parts.append(BodiesThree(node.value(QLatin1String("sizeMm")).toArray(), QStringLiteral(" x "),
                             Figures::Zeros::Trim));
  const QString place =
      BodiesThree(node.value(QLatin1String("atMm")).toArray(), QStringLiteral(", "), Figures::Zeros::Keep);
  window.SayAfterPreview(QStringLiteral("%1 %2 placed at %3; its sizes are in Properties")
                             .arg(kind, parts.join(QStringLiteral(", ")), place));
}

QString BodiesFamily::WhySketchCannotMake(const QString& kind) const {
  const QString lower = kind.toLower();
  if (!SketchKinds().contains(lower)) return WhyNoSuchKind(kind);
  const EngineSession* session = window.Session();
  const ViewportWidget* viewport = window.Viewport();
  if (!session) return QString::fromLatin1(kBodiesNoKernel);
  if (!session->alive)
    return session->reason.isEmpty() ? QString::fromLatin1(kBodiesNoKernel) : session->reason;
  if (!viewport || !viewport->Sketching()) return QStringLiteral("needs  a sketch open");
  const SketchDoc& sketch = viewport->SketchNow();
  const bool revolve = lower == QLatin1String("revolve");
  if (revolve) {
    if (sketch.onFace) return QStringLiteral("needs  a sketch on XZ, and this one is on a face");
    if (sketch.plane != SketchPlane::XZ)
      return QStringLiteral("needs  a sketch on XZ, and this one is on %1")
          .arg(QString::fromStdString(SketchDoc::PlaneName(sketch.plane)));
  }
  const SketchChain chain = SketchChainOf(sketch);
  if (chain.lines == 0) return QStringLiteral("needs  lines in the drawing, and this one holds none");
  if (chain.forks > 0)
    return QStringLiteral("needs  one chain of lines, and this drawing forks at %1")
        .arg(Count(chain.forks, QStringLiteral("corner"), QStringLiteral("corners")));
  if (chain.reached < chain.lines)
    return QStringLiteral(
               "needs  one chain of lines, and this drawing holds %1 the chain from its first corner "
               "does not reach")
        .arg(Count(chain.lines - chain.reached, QStringLiteral("line"), QStringLiteral("lines")));
  const int corners = int(chain.outline.size());
  if (revolve) {
    if (!chain.closed)
      return QStringLiteral("needs  a closed chain, and this drawing leaves %1 loose")
          .arg(Count(chain.looseEnds, QStringLiteral("end"), QStringLiteral("ends")));
    if (corners < 3) return QStringLiteral("needs  3 corners at least, and this chain has %1").arg(corners);
    for (int i = 0; i < corners; ++i)
      if (chain.outline[size_t(i)].u < 0)
        return QStringLiteral("needs  every corner at u nought or over, and corner %1 is left of the axis")
            .arg(i + 1);
    return QString();
  }
  const int points = corners + (chain.closed ? 1 : 0);
  if (points <= 1) return QStringLiteral("needs  2 points at least, and this chain has %1").arg(points);
  return QString();
}

QJsonObject BodiesFamily::NodeFromSketch(const QString& kind, QString& reason) {
  reason = WhySketchCannotMake(kind);
  if (!reason.isEmpty()) return QJsonObject();
  const QString lower = kind.toLower();
  ViewportWidget* viewport = window.Viewport();
  const SketchDoc& sketch = viewport->SketchNow();
  const SketchChain chain = SketchChainOf(sketch);
  QJsonObject node{{QStringLiteral("kind"), lower}};
  if (lower == QLatin1String("revolve")) {
    QJsonArray profile;
    for (const SketchPointMm& corner : chain.outline) profile.append(QJsonArray{corner.u, corner.v});
    node.insert(QStringLiteral("profileMm"), profile);
    node.insert(QStringLiteral("angleDeg"), 360);
    node.insert(QStringLiteral("atMm"), QJsonArray{0, 0, 0});
    return node;
  }
  const SketchFrame& frame = sketch.frame;
  const auto inSpace = [&frame](const SketchPointMm& corner) {
    const float u = float(corner.u);
    const float v = float(corner.v);
    const Vec3 p = frame.originMm + frame.xDir * u + frame.yDir * v;
    return QJsonArray{double(p.x), double(p.y), double(p.z)};
  };
  QJsonArray path;
  for (const SketchPointMm& corner : chain.outline) path.append(inSpace(corner));
  if (chain.closed && !chain.outline.empty()) path.append(inSpace(chain.outline.front()));
  node.insert(QStringLiteral("pathMm"), path);
  node.insert(QStringLiteral("radiusMm"), double(viewport->GridStepMm()));
  return node;
}

bool BodiesFamily::DropBodyOn(const QString& name, QString& reason) {
  const EngineSession* session = window.Session();
  if (!session) {
    reason = QString::fromLatin1(kBodiesNoPart);
    return false;
  }
  if (!session->alive) {
    reason = session->reason.isEmpty() ? QString::fromLatin1(kBodiesNoPart) : session->reason;
    return false;
  }
  PartOnSession& partInHand = window.PartInHand();
  const QString a = FirstBodyAddress(partInHand.spec);
  const QString b = partInHand.nodeAddress;
  if (a.isEmpty() || b.isEmpty() || a == b) {
    reason = ToolRow::WhyNoDrop();
    return false;
  }
  window.ClearHandRefusal();
  partInHand.spec = QJsonObject();
  QPointer<BodiesFamily> self(this);
  window.AskHandEdit(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                                  {QStringLiteral("how"), QStringLiteral("drop")},
                                  {QStringLiteral("a"), a},
                                  {QStringLiteral("b"), b},
                                  {QStringLiteral("kind"), name.toLower()}},
                     [self](const QJsonObject&) {
                       if (!self) return;
                       self->window.PartInHand().nodeAddress.clear();
                       self->window.AskPartSpec([self] {
                         if (self) self->window.AskPartPreview();
                       });
                     });
  return true;
}

bool BodiesFamily::AddAnyBody(QString& reason) {
  if (!window.SessionForNewBody(reason)) return false;
  QPointer<BodiesFamily> self(this);
  if (!window.tasks().KindsReadFor(reason, [self] {
        if (!self) return;
        QString again;
        if (!self->AddAnyBody(again) && !again.isEmpty())
          self->window.SayRefused(QStringLiteral("Adding a body"), again);
      }))
    return reason.isEmpty();
  auto* form = new FeatureForm(&window.Host(), QStringLiteral("All Kinds"), KindsFor(KindFormPlace::NewBody),
                               window.tasks().SessionPlace(KindFormPlace::NewBody), QString());
  window.tasks().OpenTaskForm(
      form,
      [self](FeatureForm* accepted) {
        if (!self) return;
        QString why;
        const QJsonObject node = accepted->Node(why);
        if (node.isEmpty()) {
          self->window.SayRefused(QStringLiteral("Adding a body"), why);
          return;
        }
        self->AskPartAdd(node);
      },
      QStringLiteral("add"));
  return true;
}

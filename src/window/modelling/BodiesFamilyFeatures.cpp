// Features on the part in hand: the tool row's feature buttons open a feature form in
// the Tasks panel with the kinds that feature may be; Apply wraps the part's solid in
// the form's node on the part session. A hole's form also follows face picks in the
// viewport, so that a click on a flat face places the hole there.

#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"
#include "window/modelling/MoveFamily.h"
#include "window/PartOnSession.h"
#include "window/part/TasksFamily.h"

#include "forms/FeatureForm.h"
#include "forms/KindForm.h"
#include "forms/KindTable.h"
#include "engine/EngineSession.h"
#include "viewport/ViewportWidget.h"

#include <QMainWindow>
#include <QPointer>

#include <cmath>

namespace {

// A pick this close to a face's plane (in millimetres) counts as on that face.
constexpr double kHoleFacePlaneMm = 0.01;

const QString& AllFeaturesName() {
  static const QString name = QStringLiteral("All Features");
  return name;
}

}  // namespace

void BodiesFamily::WireFeatureServices() {
  window.AddToolRowService(QStringLiteral("IsFeatureName"), [this](const QStringList& args, QString& why) {
    if (window.IsFeatureName(args.value(0))) return true;
    why.clear();
    return false;
  });
  window.AddToolRowService(QStringLiteral("AddFeature"), [this](const QStringList& args, QString& why) {
    return AddFeature(args.value(0), why);
  });
}

int BodiesFamily::HoleFaceNear(const QList<PartSubshape>& faces, const std::array<double, 3>& pointMm) {
  int chosen = -1;
  double nearest = 0;
  for (int i = 0; i < faces.size(); ++i) {
    const PartSubshape& face = faces[i];
    if (face.kind != QLatin1String("face") || face.geometry != QLatin1String("Plane") || !face.hasAxis) continue;
    const std::array<double, 3> off{pointMm[0] - face.centreMm[0], pointMm[1] - face.centreMm[1],
                                    pointMm[2] - face.centreMm[2]};
    const double fromPlane = std::abs(face.axis[0] * off[0] + face.axis[1] * off[1] + face.axis[2] * off[2]);
    if (fromPlane > kHoleFacePlaneMm) continue;
    const double squared = off[0] * off[0] + off[1] * off[1] + off[2] * off[2];
    // On a tie the face listed first stays chosen.
    if (chosen < 0 || squared < nearest) {
      chosen = i;
      nearest = squared;
    }
  }
  return chosen;
}

void BodiesFamily::TookHoleFacePick(FeatureForm* form) {
  ViewportWidget* viewport = window.Viewport();
  if (!form || !viewport) return;
  Vec3 point;
  if (!viewport->SurfacePointOfPick(point) || viewport->LitFace() < 1) return;
  TakeHolePick(form, {double(point.x), double(point.y), double(point.z)});
}

bool BodiesFamily::TakeHolePick(FeatureForm* form, const std::array<double, 3>& pointMm) {
  KindForm* kindForm = form ? form->Form() : nullptr;
  if (!kindForm || kindForm->Kind() != QLatin1String("hole")) return false;
  const QList<PartSubshape>& subshapes = window.PartInHand().subshapes;
  const int chosen = HoleFaceNear(subshapes, pointMm);
  if (chosen < 0) return false;
  kindForm->TakePick(subshapes[chosen].token, pointMm);
  return true;
}

bool BodiesFamily::AddFeature(const QString& name, QString& why) {
  const EngineSession* session = window.Session();
  ViewportWidget* viewport = window.Viewport();
  if (!session || !session->alive || window.PartInHand().lastAnswer.isEmpty()) {
    why = session && !session->alive && !session->reason.isEmpty()
              ? session->reason
              : QStringLiteral("Part is not editable. Use Part > Editing > Open.");
    return false;
  }
  QPointer<BodiesFamily> self(this);
  if (!window.tasks().KindsReadFor(why, [self, name] {
        if (!self) return;
        QString again;
        if (!self->AddFeature(name, again) && !again.isEmpty()) self->window.SayRefused(name, again);
      }))
    // Without a reason the form opens once the kinds have been read.
    return why.isEmpty();
  const QStringList kinds =
      name == AllFeaturesName() ? KindsFor(KindFormPlace::Feature) : QStringList{FeatureSeamKind(name)};
  auto* form = new FeatureForm(&window.Host(), name, kinds, window.tasks().SessionPlace(KindFormPlace::Feature), name);
  if (viewport && kinds == QStringList{QStringLiteral("hole")}) {
    QPointer<FeatureForm> held(form);
    connect(viewport, &ViewportWidget::FacePicked, form, [self, held] {
      if (self && held) self->TookHoleFacePick(held);
    });
  }
  window.tasks().OpenTaskForm(
      form,
      [self, name](FeatureForm* accepted) {
        if (!self) return;
        QString refused;
        const QJsonObject node = accepted->Node(refused);
        if (!node.isEmpty() && self->window.placing().WrapFeature(node, accepted->Said(), refused)) return;
        if (!refused.isEmpty()) self->window.SayRefused(name, refused);
      },
      QStringLiteral("wrap"));
  return true;
}

// The modelling wiring of the viewport to the part in hand: a Settings row that waits
// for a picked face or edge, typed lengths read through the engine once per text, the
// end of a push/pull drag, the wheel glide, body colours painted again after a project
// load, and the study panels' meshes drawn once the docks are built.

#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"
#include "window/part/ColoursFamily.h"
#include "window/modelling/DirectFamily.h"
#include "window/PartOnSession.h"
#include "window/WindowEvents.h"

#include "common/PlatformReducesMotion.h"
#include "engine/EngineSession.h"
#include "settings/SettingsTree.h"
#include "viewport/ViewportWidget.h"

#include <QLineEdit>
#include <QPointer>

#include <cmath>
#include <limits>

void BodiesFamily::WireModelling() {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  QPointer<BodiesFamily> self(this);
  SettingsTree::SetPicker([self](QLineEdit* field, QString& reason) {
    if (!self) {
      reason = QStringLiteral("No part with named faces is open. Open the part first.");
      return false;
    }
    return self->TakePickTarget(field, reason);
  });
  connect(viewport, &ViewportWidget::FacePicked, this,
          [this](int face, int) { TookPickedSubshape(FaceByIndex(window.PartInHand().subshapes, face)); });
  connect(viewport, &ViewportWidget::EdgePicked, this, [this](int edge, bool, const QString&) {
    TookPickedSubshape(EdgeByIndex(window.PartInHand().subshapes, edge));
  });
  viewport->SetTypedLengthReader(
      [self](const QString& text, double& mm) { return self && self->ReadTypedLength(text, mm); });
  connect(viewport, &ViewportWidget::PushPullFinished, this, [this](int, double mm) {
    QString reason;
    if (window.direct().PushPullBy(mm, reason)) return;
    if (ViewportWidget* view = window.Viewport()) view->DisarmPushPull();
    window.SayRefused(QStringLiteral("Pushing or pulling the picked face"), reason);
  });
  // The wheel glides unless the platform asks for reduced motion.
  viewport->SetGlideOn(!PlatformReducesMotion());
  connect(&window.Events(), &WindowEvents::ProjectLoaded, &window.colours(), &ColoursFamily::PaintBodyColours);
}

bool BodiesFamily::TakePickTarget(QLineEdit* field, QString& reason) {
  const EngineSession* session = window.Session();
  if (session && session->alive && !window.PartInHand().subshapes.isEmpty()) {
    pickTarget = field;
    window.SayEngine(QStringLiteral("Select a face or edge in the view."), false);
    return true;
  }
  reason = QStringLiteral("No part with named faces is open. Open the part first.");
  return false;
}

void BodiesFamily::TookPickedSubshape(const PartSubshape* picked) {
  if (!pickTarget) return;
  if (picked && !picked->token.isEmpty()) {
    pickTarget->setText(picked->token);
    pickTarget = nullptr;
    window.SayEngine(QStringLiteral("Selected: %1").arg(picked->token), false);
    return;
  }
  window.SayEngine(QStringLiteral("That face or edge has no name. Select another."), true);
}

bool BodiesFamily::ReadTypedLength(const QString& text, double& mm) {
  const auto held = typedLengths.constFind(text);
  if (held != typedLengths.constEnd()) {
    if (std::isnan(*held)) return false;
    mm = *held;
    return true;
  }
  if (lengthsInFlight.contains(text)) return false;
  lengthsInFlight.insert(text);
  QPointer<BodiesFamily> self(this);
  window.LengthFromText(text, [self, text](bool ok, double read, const QString&) {
    if (!self) return;
    self->lengthsInFlight.remove(text);
    self->typedLengths.insert(text, ok ? read : std::numeric_limits<double>::quiet_NaN());
    if (ViewportWidget* viewport = self->window.Viewport()) viewport->NoteTypedFields();
  });
  // A plain number is answered inside the call above.
  const auto answered = typedLengths.constFind(text);
  if (answered == typedLengths.constEnd() || std::isnan(*answered)) return false;
  mm = *answered;
  return true;
}

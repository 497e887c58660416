// The modelling wiring of the viewport to the part in hand: a Settings row that waits
// for a picked face or edge, typed lengths read through the engine once per text, the
// end of a push/pull drag, the wheel glide, body colours painted again after a project
// load, and the study panels' meshes drawn once the docks are built.

#include "window/MainWindow.h"
#include "window/DirectFamily.h"
#include "window/ColoursFamily.h"

#include "common/PlatformReducesMotion.h"
#include "settings/SettingsTree.h"
#include "viewport/ViewportWidget.h"

#include <QLineEdit>
#include <QPointer>

#include <cmath>
#include <limits>

void MainWindow::WireModelling() {
  if (!viewport) return;
  QPointer<MainWindow> window(this);
  SettingsTree::SetPicker([window](QLineEdit* field, QString& reason) {
    if (!window) {
      reason = QStringLiteral("No part with named faces is open. Open the part first.");
      return false;
    }
    return window->TakePickTarget(field, reason);
  });
  connect(viewport, &ViewportWidget::FacePicked, this,
          [this](int face, int) { TookPickedSubshape(FaceByIndex(partInHand.subshapes, face)); });
  connect(viewport, &ViewportWidget::EdgePicked, this, [this](int edge, bool, const QString&) {
    TookPickedSubshape(EdgeByIndex(partInHand.subshapes, edge));
  });
  viewport->SetTypedLengthReader(
      [window](const QString& text, double& mm) { return window && window->ReadTypedLength(text, mm); });
  connect(viewport, &ViewportWidget::PushPullFinished, this, [this](int, double mm) {
    QString reason;
    if (direct().PushPullBy(mm, reason)) return;
    if (viewport) viewport->DisarmPushPull();
    SayRefused(QStringLiteral("Pushing or pulling the picked face"), reason);
  });
  // The wheel glides unless the platform asks for reduced motion.
  viewport->SetGlideOn(!PlatformReducesMotion());
  connect(this, &MainWindow::ProjectLoaded, &colours(), &ColoursFamily::PaintBodyColours);
}

bool MainWindow::TakePickTarget(QLineEdit* field, QString& reason) {
  if (session && session->alive && !partInHand.subshapes.isEmpty()) {
    pickTarget = field;
    SayEngine(QStringLiteral("Select a face or edge in the view."), false);
    return true;
  }
  reason = QStringLiteral("No part with named faces is open. Open the part first.");
  return false;
}

void MainWindow::TookPickedSubshape(const PartSubshape* picked) {
  if (!pickTarget) return;
  if (picked && !picked->token.isEmpty()) {
    pickTarget->setText(picked->token);
    pickTarget = nullptr;
    SayEngine(QStringLiteral("Selected: %1").arg(picked->token), false);
    return;
  }
  SayEngine(QStringLiteral("That face or edge has no name. Select another."), true);
}

bool MainWindow::ReadTypedLength(const QString& text, double& mm) {
  const auto held = typedLengths.constFind(text);
  if (held != typedLengths.constEnd()) {
    if (std::isnan(*held)) return false;
    mm = *held;
    return true;
  }
  if (lengthsInFlight.contains(text)) return false;
  lengthsInFlight.insert(text);
  QPointer<MainWindow> window(this);
  direct().LengthFromText(text, [window, text](bool ok, double read, const QString&) {
    if (!window) return;
    window->lengthsInFlight.remove(text);
    window->typedLengths.insert(text, ok ? read : std::numeric_limits<double>::quiet_NaN());
    if (window->viewport) window->viewport->NoteTypedFields();
  });
  // A plain number is answered inside the call above.
  const auto answered = typedLengths.constFind(text);
  if (answered == typedLengths.constEnd() || std::isnan(*answered)) return false;
  mm = *answered;
  return true;
}

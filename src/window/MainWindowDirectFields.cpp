// Setting one field of the part in hand by its spec address, a length with a unit read
// by the engine first and a placement or size carried with what is built on it; and
// dragging the viewport's move handle along an axis as a pointer would.

#include "window/MainWindow.h"

#include "commands/ToolRow.h"
#include "common/FileNames.h"
#include "engine/EngineSession.h"
#include "viewport/HandModelling.h"
#include "viewport/ViewportWidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QRegularExpression>

namespace {

QString FieldSessionGone(const EngineSession* session) {
  if (session && !session->reason.isEmpty()) return session->reason;
  return QStringLiteral("No part open.");
}

// A value the engine must read as a length first: a unit written in letters or the
// inch mark, and not the millimetres the session takes as they are.
bool FieldNeedsUnits(const QString& address, const QString& value) {
  static const QRegularExpression letter(QStringLiteral("[A-Za-z\"]"));
  return address.endsWith(QLatin1String("Mm")) && value.contains(letter) &&
         !value.trimmed().endsWith(QLatin1String(" mm"));
}

}  // namespace

QString MainWindow::CarriedFieldSaid(const QString& address, const QString& value, int carried) {
  return QStringLiteral("%1 = %2, with %3 feature%4 built on it carried")
      .arg(address, value, QString::number(carried), carried == 1 ? QString() : QStringLiteral("s"));
}

bool MainWindow::SetPartField(const QString& address, const QString& value, QString& reason) {
  if (!session || !session->alive) {
    reason = FieldSessionGone(session);
    return false;
  }
  if (FieldNeedsUnits(address, value)) {
    QPointer<MainWindow> window(this);
    LengthFromText(value, [window, address](bool ok, double mm, const QString& sentence) {
      if (!window) return;
      QString why = sentence;
      if (ok && window->SetPartField(address, QString::number(mm, 'g', 12), why)) return;
      window->SayRefused(QStringLiteral("Setting %1").arg(address), why);
    });
    return true;
  }
  const QString trimmed = value.trimmed();
  // The part's name also names its files when it is exported.
  if (address == QLatin1String("name") && !PartNameFits(trimmed, reason)) return false;
  bool plain = false;
  const double number = trimmed.toDouble(&plain);
  if (plain) {
    const HandModelling::CarriedEdit carried = HandModelling::CarriedField(partInHand.spec, address, number);
    if (!carried.spec.isEmpty()) {
      return LoadCarriedSpec(carried.spec, CarriedFieldSaid(address, trimmed, carried.carried), reason);
    }
  }
  handStepTitle = QStringLiteral("%1 %2").arg(address.section(QLatin1Char('.'), -1), trimmed);
  handRefusal.clear();
  partInHand.spec = QJsonObject();
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> on(session);
  session->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.set")},
                           {QStringLiteral("address"), address},
                           {QStringLiteral("value"), value}},
               [window, on](const EngineSession::Answer& answer) {
                 if (!window || window->session != on) return;
                 if (!answer.done) {
                   window->TookHandRefusal(answer.reason);
                   return;
                 }
                 window->TookHandAnswer(answer.answer);
                 window->AskPartSpec([window] {
                   if (window) window->AskPartPreview();
                 });
               });
  return true;
}

bool MainWindow::DragHandle(const QString& part, const QString& axis, double mm, QString& reason) {
  if (!viewport) {
    reason = QStringLiteral("Graphics unavailable.");
    return false;
  }
  if (!part.isEmpty() && !viewport->SelectPartNamed(part)) {
    reason = QStringLiteral("there is no part called %1 in the viewport").arg(part);
    return false;
  }
  const QString letter = axis.toLower();
  const GizmoAxis along = letter == QLatin1String("x")   ? GizmoAxis::X
                          : letter == QLatin1String("y") ? GizmoAxis::Y
                          : letter == QLatin1String("z") ? GizmoAxis::Z
                                                         : GizmoAxis::None;
  if (along == GizmoAxis::None) {
    reason = QStringLiteral("%1 is not an axis of the handle; they are x, y and z").arg(axis);
    return false;
  }
  NoteToolRow();
  if (!viewport->MoveArmed() && toolRow && !toolRow->Press(QStringLiteral("Move"), reason)) {
    // A button greyed for the subject in hand carries no reason of its own.
    if (reason.isEmpty())
      reason = QStringLiteral("the Move button cannot be pressed for what is selected now");
    return false;
  }
  QPointF from, to;
  if (!viewport->HandleDragPixels(along, float(mm), from, to, reason)) return false;
  const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
  QMouseEvent press(QEvent::MouseButtonPress, from, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                    mouse);
  QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, mouse);
  QMouseEvent release(QEvent::MouseButtonRelease, to, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                      mouse);
  QCoreApplication::sendEvent(viewport, &press);
  QCoreApplication::sendEvent(viewport, &move);
  QCoreApplication::sendEvent(viewport, &release);
  return true;
}

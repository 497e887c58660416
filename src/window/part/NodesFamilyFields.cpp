// Setting one field of the part in hand by its spec address, a length with a unit read
// by the engine first and a placement or size carried with what is built on it.

#include "window/part/NodesFamily.h"

#include "window/modelling/DirectFamily.h"
#include "window/part/NodesContext.h"
#include "window/PartOnSession.h"
#include "window/part/FeatureWords.h"

#include "common/FileNames.h"
#include "engine/EngineSession.h"
#include "viewport/HandModelling.h"

#include <QJsonObject>
#include <QPointer>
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

bool NodesFamily::SetPartField(const QString& address, const QString& value, QString& reason) {
  EngineSession* session = window.Session();
  if (!session || !session->alive) {
    reason = FieldSessionGone(session);
    return false;
  }
  if (FieldNeedsUnits(address, value)) {
    QPointer<NodesFamily> self(this);
    window.LengthFromText(value, [self, address](bool ok, double mm, const QString& sentence) {
      if (!self) return;
      QString why = sentence;
      if (ok && self->SetPartField(address, QString::number(mm, 'g', 12), why)) return;
      self->window.SayRefused(QStringLiteral("Setting %1").arg(address), why);
    });
    return true;
  }
  const QString trimmed = value.trimmed();
  // The part's name also names its files when it is exported.
  if (address == QLatin1String("name") && !PartNameFits(trimmed, reason)) return false;
  bool plain = false;
  const double number = trimmed.toDouble(&plain);
  if (plain) {
    const HandModelling::CarriedEdit carried =
        HandModelling::CarriedField(window.PartInHand().spec, address, number);
    if (!carried.spec.isEmpty()) {
      return window.LoadCarriedSpec(
          carried.spec, DirectFamily::CarriedFieldSaid(address, trimmed, carried.carried), reason);
    }
  }
  const QString title = FieldEditTitle(window.PartInHand().spec, address, trimmed, window.PartInHand().name);
  window.HandStepTitle() = title;
  window.ClearHandRefusal();
  window.PartInHand().spec = QJsonObject();
  QPointer<NodesFamily> self(this);
  QPointer<EngineSession> on(session);
  session->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.set")},
                           {QStringLiteral("address"), address},
                           {QStringLiteral("value"), value}},
               [self, on, title](const EngineSession::Answer& answer) {
                 if (!self || self->window.Session() != on) return;
                 if (!answer.done) {
                   self->window.TookHandRefusal(answer.reason);
                   return;
                 }
                 // What the edit did is the last word on the line, as the History names it.
                 self->window.SayAfterPreview(title);
                 self->window.TookHandAnswer(answer.answer);
                 self->window.AskPartSpec([self] {
                   if (self) self->window.AskPartPreview();
                 });
               });
  return true;
}

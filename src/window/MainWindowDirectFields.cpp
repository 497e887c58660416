// Setting one field of the part in hand by its spec address, a length with a unit read
// by the engine first and a placement or size carried with what is built on it.

#include "window/DirectFamily.h"
#include "window/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/MoveFamily.h"
#include "window/StepsFamily.h"

#include "common/FileNames.h"
#include "engine/EngineSession.h"
#include "viewport/HandModelling.h"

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

bool MainWindow::SetPartField(const QString& address, const QString& value, QString& reason) {
  if (!session || !session->alive) {
    reason = FieldSessionGone(session);
    return false;
  }
  if (FieldNeedsUnits(address, value)) {
    QPointer<MainWindow> window(this);
    direct().LengthFromText(value, [window, address](bool ok, double mm, const QString& sentence) {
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
      return placing().LoadCarriedSpec(carried.spec, DirectFamily::CarriedFieldSaid(address, trimmed, carried.carried), reason);
    }
  }
  steps().handStepTitle = QStringLiteral("%1 %2").arg(address.section(QLatin1Char('.'), -1), trimmed);
  handChain().handRefusal.clear();
  partInHand.spec = QJsonObject();
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> on(session);
  session->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.set")},
                           {QStringLiteral("address"), address},
                           {QStringLiteral("value"), value}},
               [window, on](const EngineSession::Answer& answer) {
                 if (!window || window->session != on) return;
                 if (!answer.done) {
                   window->handChain().TookHandRefusal(answer.reason);
                   return;
                 }
                 window->handChain().TookHandAnswer(answer.answer);
                 window->handChain().AskPartSpec([window] {
                   if (window) window->handChain().AskPartPreview();
                 });
               });
  return true;
}

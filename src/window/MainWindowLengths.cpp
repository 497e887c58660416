// Typed lengths: a plain number is millimetres at once; a length with a unit is the
// engine's to convert.

#include "window/MainWindow.h"

#include <QRegularExpression>

void MainWindow::LengthFromText(const QString& text, std::function<void(bool, double, const QString&)> done) {
  static const QRegularExpression plain(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
  const QString trimmed = text.trimmed();
  if (plain.match(trimmed).hasMatch()) {
    done(true, trimmed.toDouble(), QString());
    return;
  }
  // "--" ends the options, so a typed text that begins with "-" stays a text.
  Engine::RunJsonAsync(
      this, {QStringLiteral("cad"), QStringLiteral("units"), QStringLiteral("--as"), QStringLiteral("length"),
             QStringLiteral("--"), trimmed},
      [done](const EngineReply& reply) {
        const QJsonValue si = reply.json.object().value(QLatin1String("si"));
        if (reply.ran && reply.exitCode == 0 && si.isDouble()) {
          done(true, si.toDouble() * 1000, QString());
          return;
        }
        done(false, 0, reply.sentence());
      },
      120000);
}

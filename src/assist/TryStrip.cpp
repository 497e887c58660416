/*
 * Turns flags and short texts into the strip's wording and visibility, keeping no state between
 * calls; the noLocalModel flag set by StripFor is the condition Shows takes to narrow where the
 * strip appears.
 */
#include "assist/TryStrip.h"

#include "assist/AssistCells.h"

#include <QRegularExpression>

namespace TryIt {

QString AskText() { return QStringLiteral("Thicken the rod's beam by 2 mm and solve again."); }

TryStrip StripFor(bool known, bool found) {
  TryStrip strip;
  // While known is false, found is not trusted: the strip falls through to the checking line.
  if (known && !found) {
    // The path is escaped because the line is rich text; a ">" in it becomes "&gt;", which
    // LineSaid turns back.
    strip.line =
        QStringLiteral("No local model: <a href=\"models\">%1</a>").arg(AssistCells::ModelsPath().toHtmlEscaped());
    strip.noLocalModel = true;
    strip.askReady = false;
    strip.askWhy = QStringLiteral("No local model is attached.");
    return strip;
  }
  strip.line = QStringLiteral("Next: ask Assist to thicken the beam, then solve again.");
  strip.askReady = known && found;
  if (!strip.askReady) strip.askWhy = QStringLiteral("Checking for a local model.");
  return strip;
}

}  // namespace TryIt

namespace TryStripRules {

bool Shows(bool armed, bool dismissed, bool viewportInFront, const QString& workspace, bool noLocalModel) {
  const bool inAssist = workspace == QLatin1String("Assist");
  return armed && !dismissed && (viewportInFront || inAssist) && (!noLocalModel || inAssist);
}

QString LineSaid(const QString& richLine) {
  static const QRegularExpression kTryStripTag(QStringLiteral("<[^>]*>"));
  QString said = richLine;
  said.remove(kTryStripTag);
  said.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  return said;
}

QString SetUpSaid(const QString& note, bool solveStarted) {
  // A note wins even when the solve was started.
  if (!note.isEmpty()) return note;
  return solveStarted ? QStringLiteral("solve pressed") : QStringLiteral("waiting");
}

}  // namespace TryStripRules

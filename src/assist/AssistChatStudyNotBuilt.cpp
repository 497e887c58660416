// The study that ends a chat build cannot be set up in this window yet: a build ends
// here with the features it built and a sentence saying so.

#include "assist/AssistChatDock.h"

namespace {

const QString kChatStudyNotBuilt = QStringLiteral("The chat's study run is not built in this window yet.");

}  // namespace

void AssistChatDock::BuildStudy() { BuildEnd(false, kChatStudyNotBuilt); }

void AssistChatDock::ApplySolve(const std::shared_ptr<BuildRun>& forRun, const QList<AskAction>&) {
  if (Current(forRun)) BuildEnd(false, kChatStudyNotBuilt);
}

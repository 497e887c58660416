/*
 * Holds work meant for the Assist page until the page exists, then runs it in the order given.
 * Wiring and reads act at once on a held page, and are otherwise queued only while
 * page.Available() holds. Made empties the queue, running it on a real page and dropping it on
 * null.
 */
#include "window/assistant/AssistPageLater.h"

#include "assist/AssistPage.h"

#include <utility>

void AssistPageLater::Wire(std::function<void(AssistPage*)> wire) {
  if (AssistPage* made = page.Made()) {
    wire(made);
    return;
  }
  if (page.Available()) waiting.push_back(std::move(wire));
}

void AssistPageLater::Made(AssistPage* made) {
  // Without this, the end of an earlier page would clear the pointer to the new one.
  QObject::disconnect(gone);
  page = made;
  if (made) gone = QObject::connect(made, &QObject::destroyed, [this] { page = nullptr; });
  // Wiring given from here on runs at once, as the page is held now.
  std::vector<std::function<void(AssistPage*)>> now;
  now.swap(waiting);
  owedFolder.clear();
  if (!made) return;
  for (const std::function<void(AssistPage*)>& wire : now)
    if (wire) wire(made);
}

void AssistPageLater::Read(const QString& folder, const QJsonObject& saved) {
  if (AssistPage* made = page.Made()) {
    made->Read(folder);
    made->RestoreState(saved);
    return;
  }
  if (!page.Available()) return;
  owedFolder = folder;
  waiting.push_back([folder, saved](AssistPage* made) {
    made->Read(folder);
    made->RestoreState(saved);
  });
}

QString AssistPageLater::Folder() const {
  if (const AssistPage* made = page.Made()) return made->Folder();
  return owedFolder;
}

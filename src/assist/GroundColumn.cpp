#include "assist/GroundColumn.h"

#include <QRegularExpression>
#include <QVBoxLayout>

GroundColumn::GroundColumn(QLabel* infoLine, QWidget* parent) : QWidget(parent), infoLine(infoLine) {
  layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The rows' focus border and the menu buttons' look, said once for all of them: a
  // style sheet of each row's own is parsed again for every row at every redraw.
  setStyleSheet(QStringLiteral("QWidget[groundRow=\"true\"]:focus { border: 1px solid %1; }"
                               " QToolButton[groundMenu=\"true\"] { padding: 0 2px; }"
                               " QToolButton[groundMenu=\"true\"]::menu-indicator { image: none; }")
                    .arg(QColor(0x00, 0x70, 0xe0).name()));
  Rebuild();
}

bool GroundColumn::IsOn(const Item& item) const { return !item.refused && !item.unread && on.value(item.slug, true); }

int GroundColumn::OnCount() const {
  int count = 0;
  for (const Item& item : items)
    if (IsOn(item)) ++count;
  return count;
}

QStringList GroundColumn::OnNames() const {
  QStringList names;
  for (const Item& item : items)
    if (IsOn(item)) names << item.name;
  return names;
}

QStringList GroundColumn::Sources() const {
  QStringList paths;
  for (const Item& item : items)
    if (IsOn(item)) paths << item.sources;
  return paths;
}

QStringList GroundColumn::Attach() const {
  QStringList paths;
  for (const Item& item : items)
    if (IsOn(item) && !item.attach.isEmpty()) paths << item.attach;
  return paths;
}

void GroundColumn::SetOn(const QString& slug, bool chosen) {
  on.insert(slug, chosen);
  given.insert(slug);
  emit ChoicesEdited();
  Redraw();
  emit Changed();
}

void GroundColumn::OnlyThis(const QString& slug) {
  for (const Item& item : items) {
    on.insert(item.slug, item.slug == slug);
    given.insert(item.slug);
  }
  Redraw();
  emit Changed();
  emit ChoicesEdited();
  emit AskAbout(slug);
}

void GroundColumn::SetAskRunning(bool running) {
  if (running == askRunning) return;
  askRunning = running;
  Redraw();
}

void GroundColumn::NoteQuoted(const QMap<QString, int>& counts) {
  quoted = counts;
  Rebuild();
}

void GroundColumn::Sent() {
  for (const Pending& attachment : pending) {
    const Item* last = nullptr;
    for (const Item& item : items)
      if (item.kind == Item::Pending && item.attach == attachment.path) last = &item;
    if (!last || IsOn(*last)) sent << attachment.path;
  }
  // What the project stored and nobody read went nowhere: it stays for a later question.
  pending.removeIf([](const Pending& attachment) { return attachment.state != SheetRows::ReadState::NotAsked; });
  if (!dir.isEmpty()) {
    // Reading the same folder again keeps the choices and the sent paths; the regions
    // the window added since it was listed are put back.
    const QList<Region> kept = regions;
    Read(dir);
    regions = kept;
  }
  Rebuild();
}

QString GroundColumn::SlugFor(const QString& text, QMap<QString, int>& counts) {
  static const QRegularExpression notWord(QStringLiteral("[^a-z0-9]+"));
  QString base = text.toLower().replace(notWord, QStringLiteral("-")).left(40);
  while (base.startsWith(u'-')) base.remove(0, 1);
  while (base.endsWith(u'-')) base.chop(1);
  if (base.isEmpty()) base = QStringLiteral("row");
  const int count = counts.value(base, 0) + 1;
  counts.insert(base, count);
  return count == 1 ? base : QStringLiteral("%1-%2").arg(base, QString::number(count));
}

QJsonObject GroundColumn::SavedChoices() const {
  QJsonObject object;
  for (auto it = on.cbegin(); it != on.cend(); ++it) object.insert(it.key(), it.value());
  return object;
}

QJsonArray GroundColumn::SavedAttachments() const {
  QJsonArray array;
  for (const Pending& attachment : pending) array.append(attachment.path);
  return array;
}

void GroundColumn::RestoreChoices(const QJsonObject& object) {
  on.clear();
  given.clear();
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!it.value().isBool()) continue;
    on.insert(it.key(), it.value().toBool());
    given.insert(it.key());
  }
  Rebuild();
}

void GroundColumn::RestoreAttachments(const QJsonArray& array) {
  // The project's attachments replace those of the project open before it. They are
  // listed, not read: a project made elsewhere may name any web address or file, and
  // only the person's ask reads one.
  pending.clear();
  for (const QJsonValue& value : array) {
    const QString path = value.toString().trimmed();
    if (!value.isString() || path.isEmpty()) continue;
    bool listed = false;
    for (const Pending& attachment : pending) listed = listed || attachment.path == path;
    if (listed) continue;
    Pending attachment;
    attachment.path = path;
    attachment.state = SheetRows::ReadState::NotAsked;
    pending << attachment;
  }
  Rebuild();
}

// The tool row's pick-filter buttons read back as one name.

#include "commands/ToolRow.h"

#include <QToolButton>

QString ToolRow::FilterSaid() const {
  for (const char* name : {"Vertex", "Edge", "Face", "Body"}) {
    const ToolRowButton* entry = Find(QString::fromLatin1(name));
    if (entry && entry->button && entry->button->isChecked()) return QString::fromLatin1(name);
  }
  return QStringLiteral("Any");
}

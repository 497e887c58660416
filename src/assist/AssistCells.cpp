#include "assist/AssistCells.h"

#include "assist/AsksColumnCells.h"
#include "common/HandId.h"
#include "common/Style.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The rows, headings, pairs and money text are the asks column's cells, which every
// assistant column draws with, so that one look and one readout hold in all of them.
namespace AssistCells {

namespace {

const QColor kCellsCaption(0xc8, 0xc8, 0xc8);

QString ExpanderCaption(const QString& title, bool open) {
  return QStringLiteral("%1  %2").arg(title, open ? QStringLiteral("\u2039") : QStringLiteral("\u203A"));
}

}  // namespace

QString ModelsPath() { return QStringLiteral("Tools > AI Models"); }

QWidget* Row(QWidget* parent, QHBoxLayout*& layout) { return AsksColumnCells::Row(parent, layout); }

void Wipe(QVBoxLayout* layout) { AsksColumnCells::Wipe(layout); }

QLabel* Heading(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& title, const QString& note,
                const QColor& noteColour) {
  return AsksColumnCells::Heading(parent, column, said, title, note, noteColour);
}

QLabel* Pairs(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& topic, const QString& key,
              const QStringList& values, const QList<QColor>& colours, bool small) {
  return AsksColumnCells::Pairs(parent, column, said, topic, key, values, colours, small);
}

QToolButton* Expander(QWidget* parent, const QString& title, QWidget* body, bool open, const QString& handId) {
  auto* button = new QToolButton(parent);
  HandId(button, handId);
  button->setCheckable(true);
  button->setChecked(open);
  button->setAutoRaise(true);
  button->setStyleSheet(
      QStringLiteral("QToolButton { %1 border: 0; padding: 0; }").arg(Style::Ink(kCellsCaption, true)));
  button->setText(ExpanderCaption(title, open));
  if (body) body->setVisible(open);
  const QPointer<QWidget> shown(body);
  QObject::connect(button, &QToolButton::toggled, button, [button, title, shown](bool now) {
    button->setText(ExpanderCaption(title, now));
    if (shown) shown->setVisible(now);
  });
  return button;
}

QString HostOf(const QString& address) {
  const QUrl url(address, QUrl::TolerantMode);
  if (!url.isValid()) return {};
  const QString host = url.host(QUrl::FullyDecoded);
  if (host.isEmpty()) return {};
  return url.port() > 0 ? QStringLiteral("%1:%2").arg(host, QString::number(url.port())) : host;
}

QString Usd(double amount, bool atLeast) { return AsksColumnCells::Usd(amount, atLeast); }

}  // namespace AssistCells

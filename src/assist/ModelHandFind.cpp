// The hand's catalogue of controls and the resolving of a name to one control.

#include "assist/ModelHand.h"

#include <QApplication>
#include <QWidget>

QWidget* ModelHand::OpenDialog() { return QApplication::activeModalWidget(); }

bool ModelHand::IsField(const QObject*) { return false; }

QList<ModelHand::Found> ModelHand::Controls() { return catalogue; }

void ModelHand::OpenMenus() {}

QList<QPair<QObject*, QString>> ModelHand::Named() { return {}; }

void ModelHand::NameMenu(QMenu*, const QString&, const QString&, QList<Found>&) {}

bool ModelHand::Pick(const QString& name, Found& picked, QJsonObject& reply) {
  picked = Found();
  reply = Refuse(name, QStringLiteral("no control in this window is named %1 now; {\"op\":\"list\"} says which are").arg(name));
  return false;
}

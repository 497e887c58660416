#pragma once

// Small readers shared by the dialog tests.

#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace FormsTestKit {

// The control of the given hand id below root, or null.
template <class T>
T* Hand(QWidget* root, const QString& id) {
  for (T* widget : root->findChildren<T*>())
    if (widget->property("handId").toString() == id) return widget;
  return nullptr;
}

inline QStringList Rows(QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

inline QJsonObject Json(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

inline QString Compact(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Acts on the next modal dialog once it runs (a modal dialog's exec holds the test
// until the act closes it); polls with zero-delay timers until it is up.
inline void WhenModal(std::function<void(QDialog*)> act) {
  QTimer::singleShot(0, qApp, [act] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      act(dialog);
    else
      WhenModal(act);
  });
}

}  // namespace FormsTestKit

#pragma once

// Small readers shared by the dialog tests.

#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>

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

}  // namespace FormsTestKit

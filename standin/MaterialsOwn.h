#pragma once

// The user's own material cards: written by `materials add`, `materials edit` and
// `materials import` under the data folder, listed and shown beside the shelf.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace MaterialsOwn {

// The own cards as `materials list` entries (library "own").
QJsonArray ListEntries();

// The own card called name, as `materials show` answers it; false when there is none.
bool Show(const QString& name, QJsonObject& card);

}  // namespace MaterialsOwn

namespace MaterialsShelf {

// The shipped card called name, as `materials show` answers it (in RecordVerbs.cpp).
bool Show(const QString& name, QJsonObject& card);

}  // namespace MaterialsShelf

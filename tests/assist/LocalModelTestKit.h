#pragma once

// What the local model tests share: the record types as test-table columns.

#include "assistrecords/LocalModelRecord.h"

#include <QMetaType>

Q_DECLARE_METATYPE(LocalModelRecord::Inputs)
Q_DECLARE_METATYPE(LocalModelRecord::View)

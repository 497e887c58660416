#pragma once

// Small pieces the assistant's views share.

#include <QString>

namespace AssistCells {

// Where a person sets up and prices models by hand: the menu path of the models settings.
QString ModelsPath();

}  // namespace AssistCells

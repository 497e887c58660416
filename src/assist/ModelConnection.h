#pragma once

// The small dialog through which the assistant is connected to a model that does not
// run on this computer: a language-model service reached with an API key, or Ollama on
// another computer reached over SSH. The connection is saved by the engine; a key is
// never put on a command line, on the screen or into a file.

class QWidget;
class SlmState;

namespace ModelConnection {

// Builds the dialog as a child of parent and opens it window-modal; returns at once.
// The dialog is deleted when it closes.
void Open(QWidget* parent, SlmState* state, bool anotherComputer);

}  // namespace ModelConnection

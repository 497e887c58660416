#pragma once

// The model's hand: an outside model driving the window over a local socket. For
// now only the label-to-word rule that hand ids are built from lives here.

#include <QString>

// A control's visible label in plain form: mnemonic marks and one trailing
// ellipsis removed, white space trimmed. The model's hand's default description.
QString QtDefaultTip(const QString& label);

class ModelHand {
 public:
  // The hand-id word for a visible label, such as back-to-the-viewport; may be empty.
  static QString Slug(const QString& label);
};

#pragma once

// Hand ids: the dotted, lower-case names (such as new-part.name) by which the
// model's hand and recorded macros find a control again. A hand id is the
// control's dynamic property "handId".

#include <QDialogButtonBox>
#include <QObject>
#include <QString>

#include <cstdint>

// Grows whenever a hand id is set, changed or destroyed (and when the model's hand
// sees actions come or go); a reader that finds a value other than the one it saw
// last knows that some hand id may have changed. GUI thread only.
extern std::uint64_t controlsRevision;

void HandId(QObject* control, const QString& id);

// Takes the hand ids from the control and everything inside it, for controls that are
// leaving the window but are deleted only later: the hand must not find them meanwhile.
void DropHandIds(QObject* root);

// Gives every button of the box the hand id prefix + "." + the button's word.
void HandIdButtons(QDialogButtonBox* box, const QString& prefix);

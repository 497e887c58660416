#pragma once

// A wheel turned over a scrolled form scrolls the form: a number box, a chooser or a
// slider under it takes the wheel only once it has the focus (by a click or Tab), so a
// person scrolling past a control never changes its value. While the wheel scrolls the
// form under a resting pointer, a focused control it brings there is scrolled past too.

class QWidget;

// Every number box, chooser and slider under form, those made later included, takes the
// focus by a click or Tab only, and hands a wheel turned over it while unfocused to the
// nearest scroll area around it. form may be the scroll area itself; holding the same
// form twice changes nothing.
void WheelOnlyWhenFocused(QWidget* form);

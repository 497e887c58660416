#pragma once

#include <QtGlobal>

class QWidget;

// The style keeps the pictures it draws buttons, arrows and frames with in Qt's pixmap
// cache, under keys that carry the palette of the widget drawn: a dialog or a row made
// anew each time gets pictures the cache can never hand out again, and they stay until
// the cache is full. Qt's own 10 MB fills over a day of work with such pictures, while
// the window's shown widgets use under 2 MB of it at a scale of 1 (more on a scaled
// screen, as their pixels). The cap leaves them room twice over, never more than Qt's.
int PictureCacheKb(qreal scale);

// Caps the cache for the largest scale of the screens; called once the application is made.
void BoundPictureCache();

// A widget made anew under a style sheet (a document's tab) gets a palette of its own,
// and the style keeps the pictures it draws for it under that palette: once it is gone no
// widget is ever handed them again, and a document opened and closed again and again left
// some 100 KB of them each time. The cache is emptied then, once on the next turn of the
// loop however many went; the widgets on screen draw theirs again as they next paint.
void DropPicturesWhenGone(QWidget* widget);

#pragma once

#include <QtGlobal>

// The style keeps the pictures it draws buttons, arrows and frames with in Qt's pixmap
// cache, under keys that carry the palette of the widget drawn: a dialog or a row made
// anew each time gets pictures the cache can never hand out again, and they stay until
// the cache is full. Qt's own 10 MB fills over a day of work with such pictures, while
// the window's shown widgets use under 2 MB of it at a scale of 1 (more on a scaled
// screen, as their pixels). The cap leaves them room twice over, never more than Qt's.
int PictureCacheKb(qreal scale);

// Caps the cache for the largest scale of the screens; called once the application is made.
void BoundPictureCache();

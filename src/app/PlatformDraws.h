#pragma once

#include <QString>

// Whether the windowing platform the program runs on can make an OpenGL context at all.
// The viewport is an OpenGL widget: on a platform that makes none (Qt's offscreen,
// minimal or linuxfb platforms, or an X server without GLX) the widget cannot be
// composed into its window, whose first paint would then fail. What version and
// profile a context gets is the viewport's own judgement, once it is made; this asks
// only whether there is OpenGL. False fills why with the sentence the program ends with;
// once made, the context asked for lives as long as the application.
bool PlatformMakesOpenGL(QString& why);

#pragma once
// What the engine last said about Blender and the render server, as the render panel
// reads it: the doctor's Blender row and the render settings. The panel only reads
// this value; AskRenderBlender asks the engine for it and calls back after every
// answer that lands, so the panel redraws as each one comes.

#include <QString>

#include <functional>

class QObject;

struct RenderBlender {
  struct Setting {
    bool set = false;
    QString value;
    QString source;
  };
  bool blenderRow = false;
  QString doctorProblem;
  bool found = false;
  QString path;
  QString version;
  QString check;
  QString fix;
  Setting host;
  Setting blender;
  QString configProblem;
  int pending = 0;

  // A render server is named: render.host begins with "ssh://".
  bool ServerNamed() const;
  // Empty when Blender is here as far as the engine said; else why not.
  QString MissingHere() const;
};

// Asks the doctor and the settings render.host and render.blender; each answer is
// applied to the value held by `held` and `landed` is called. Without a command line
// the problem is set and `landed` is called at once.
void AskRenderBlender(QObject* owner, RenderBlender& held, const std::function<void()>& landed);

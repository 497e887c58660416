#include "window/MainWindow.h"
#include "window/VoiceFamily.h"

#include <QTreeWidget>

namespace {

QTreeWidget* TreeWithHandId(const QObject* window, const char* id) {
  for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
    if (tree->property("handId").toString() == QLatin1String(id)) return tree;
  }
  return nullptr;
}

}  // namespace

QTreeWidget* MainWindow::PropertiesTree() const {
  return details ? details : TreeWithHandId(this, "properties.rows");
}

QTreeWidget* MainWindow::ModelTree() const {
  return outliner ? outliner : TreeWithHandId(this, "outliner.rows");
}

// Nearly every part of the window speaks: these four are said on the window itself
// and go to its voice. What speaks while the window goes, after the voice, is not heard.
void MainWindow::SayEngine(const QString& text, bool warning) {
  if (voiceFamily) voiceFamily->SayEngine(text, warning);
}

void MainWindow::SayRefused(const QString& what, const QString& reason) {
  if (voiceFamily) voiceFamily->SayRefused(what, reason);
}

void MainWindow::ShowOnInfoLine(const QString& text) {
  if (voiceFamily) voiceFamily->ShowOnInfoLine(text);
}

void MainWindow::RefreshStatus() {
  if (voiceFamily) voiceFamily->RefreshStatus();
}

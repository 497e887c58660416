#pragma once

// The Media menu: the Media workspace, the engine settings of the media verbs,
// loudness, a directory of frames into a film, and stopping what the media panel runs.

#include <QObject>
#include <QString>

#include <functional>

class MediaMenuContext;

class MediaMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit MediaMenuFamily(MediaMenuContext& window);
  ~MediaMenuFamily() override;

  void BuildMediaMenu();

  // Asks for a directory of frames (caption, start); empty when cancelled. A test puts
  // its own answer here.
  std::function<QString(const QString& caption, const QString& start)> askFramesFolder;

 private:
  MediaMenuContext& window;
};

#pragma once

// What the Drawing menu sees of the window: a menu family holds this and nothing of
// MainWindow. TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

class MenuBook;
class QMainWindow;

class DrawingMenuContext {
 public:
  virtual ~DrawingMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  // The settings window opened at a section, with find typed in its search.
  virtual void OpenSettingsWindow(const QString& section, const QString& find) = 0;
  // Why the drawing sheet of the part in hand cannot open; empty when it can.
  virtual QString WhyNoDrawingSheet() const = 0;
  // The part's drawing sheet, with the spec's choice tick ("centreMarks", "hiddenLines",
  // "section" or "detail") ticked; none when empty.
  virtual void OpenDrawingSheet(const QString& tick) = 0;
  virtual void NewDraftLayoutDialog() = 0;
  // The settings window at the projected views of the solid in front (a STEP file or a
  // part spec); with none in front, on no solid at all.
  virtual void OpenProjectedViews() = 0;
};

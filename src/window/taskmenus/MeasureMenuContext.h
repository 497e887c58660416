#pragma once

// What the Measure menu sees of the window: its host and voice, the viewport whose
// picks it filters, the part's subshapes, the Measure tool and the tool row's services.
// TaskMenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>
#include <QStringList>

#include <functional>

class MeasureFamily;
class MenuBook;
class QMainWindow;
class ViewportWidget;
struct PartSubshape;
template <typename T>
class QList;

class MeasureMenuContext {
 public:
  virtual ~MeasureMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual MenuBook& menus() = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  virtual MeasureFamily& measure() = 0;
  virtual void AddToolRowService(const QString& name,
                                 std::function<bool(const QStringList& args, QString& why)> service) = 0;
};

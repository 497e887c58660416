#pragma once

// The first-run page of the centre stack: made with the stack, its doctor asked the
// first time the page comes to the front, its AI Setup row handed to the offers. Its
// other rows ask the window, which wires them where it places the page.

#include <QObject>
#include <QPointer>

class FirstRunPage;
class QWidget;
class FirstRunContext;

class FirstRunFamily : public QObject {
  Q_OBJECT

 public:
  explicit FirstRunFamily(FirstRunContext& window);
  ~FirstRunFamily() override;

  QWidget* BuildFirstRunPage(QWidget* parent);

  QPointer<FirstRunPage> firstRun;

 private:
  FirstRunContext& window;
};

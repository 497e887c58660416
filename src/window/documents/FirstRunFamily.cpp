#include "window/documents/FirstRunFamily.h"

#include <QStackedWidget>

#include "common/AfterFirstPaint.h"
#include "help/FirstRunPage.h"
#include "window/CentreStack.h"
#include "window/assistant/OffersFamily.h"
#include "window/documents/FirstRunContext.h"

FirstRunFamily::FirstRunFamily(FirstRunContext& window) : window(window) {}

FirstRunFamily::~FirstRunFamily() = default;

QWidget* FirstRunFamily::BuildFirstRunPage(QWidget* parent) {
  auto* page = new FirstRunPage(parent);
  firstRun = page;
  connect(page, &FirstRunPage::AiSetupWanted, this, [this] { window.offers().OpenAiSetup(); });
  // The doctor runs once, the first time the page comes to the front, so a window that
  // never shows the page never starts the child; at the start, once the window is on
  // screen, so that the child does not share the processor with its first frame.
  connect(window.Centre(), &QStackedWidget::currentChanged, this, [this, page = QPointer<FirstRunPage>(page)] {
    const CentreStack* centreStack = window.Centre();
    if (page && centreStack && centreStack->currentWidget() == page.data())
      AfterFirstPaint(page, [page] {
        if (page) page->Ask();
      });
  });
  return page;
}

#include <QStackedWidget>

#include "common/AfterFirstPaint.h"
#include "help/FirstRunPage.h"
#include "window/MainWindow.h"
#include "window/OffersFamily.h"

QWidget* MainWindow::BuildFirstRunPage(QWidget* parent) {
  auto* page = new FirstRunPage(parent);
  firstRun = page;
  connect(page, &FirstRunPage::NewPartWanted, this, &MainWindow::NewEmptyPart);
  connect(page, &FirstRunPage::NewSketchWanted, this, [this] {
    if (!HomeProjectOpen(QStringLiteral("Starting a sketch"))) return;
    QString why;
    if (!NewSketch(QStringLiteral("XY"), why)) SayRefused(QStringLiteral("Starting a sketch"), why);
  });
  connect(page, &FirstRunPage::DescribeWanted, this, &MainWindow::DescribeAPart);
  connect(page, &FirstRunPage::FirstPartWanted, this, &MainWindow::FirstPartGuided);
  connect(page, &FirstRunPage::OpenProjectWanted, this, &MainWindow::OpenProjectDialog);
  connect(page, &FirstRunPage::OpenPartWanted, this, &MainWindow::OpenPartDialog);
  connect(page, &FirstRunPage::SampleWanted, this, &MainWindow::TakeSampleDialog);
  connect(page, &FirstRunPage::AiSetupWanted, this, [this] { offers().OpenAiSetup(); });
  // The doctor runs once, the first time the page comes to the front, so a window that
  // never shows the page never starts the child; at the start, once the window is on
  // screen, so that the child does not share the processor with its first frame.
  connect(centreStack, &QStackedWidget::currentChanged, page, [this, page] {
    if (centreStack && centreStack->currentWidget() == page) AfterFirstPaint(page, [page] { page->Ask(); });
  });
  return page;
}

// Printing what the window shows: the drawing sheet when it is in front with a drawing,
// otherwise the viewport as drawn on screen.
#include "window/part/PartCommandsFamily.h"

#include "window/PartOnSession.h"
#include "window/part/PartCommandsContext.h"

#include "sheets/DrawingSheetPage.h"
#include "viewport/ViewportWidget.h"

#include <QMainWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedWidget>

// Fits the picture into the area in its own proportions, centred sideways and set against the top
// edge. In a 1000 x 1000 area at 0, 0, a 400 x 800 picture becomes 500 x 1000 with its left edge
// at (1000 - 500) / 2 = 250.
QRect PartCommandsFamily::PrintPlace(const QSize& picture, const QRect& area) {
  const QSize scaled = picture.scaled(area.size(), Qt::KeepAspectRatio);
  return QRect(area.left() + (area.width() - scaled.width()) / 2, area.top(), scaled.width(), scaled.height());
}

bool PartCommandsFamily::PrintTo(QPrinter& printer, QString& reason) {
  SheetPlanView* plan = window.DrawingInFront();
  if (plan && plan->DrawingLoaded()) return plan->PrintDrawing(printer, reason);
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || !viewport->isVisible()) {
    reason = QStringLiteral("Nothing to print: open a part or a drawing sheet.");
    return false;
  }
  // The crop is in the host window's coordinates, so the viewport's corner is mapped to the host
  // first.
  const QImage picture =
      window.AsDrawn().copy(QRect(viewport->mapTo(&window.Host(), QPoint(0, 0)), QSize(viewport->width(), viewport->height())));
  // The orientation has to be set before the painter begins, or it would not apply to this page.
  // It follows the picture, a square one going landscape, and replaces what the dialog chose.
  printer.setPageOrientation(picture.width() >= picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter painter(&printer);
  if (!painter.isActive()) {
    reason = QStringLiteral("The printer could not be opened.");
    return false;
  }
  painter.drawImage(PrintPlace(picture.size(), painter.viewport()), picture);
  return true;
}

void PartCommandsFamily::PrintDialog() {
  QPrinter printer(QPrinter::HighResolution);
  bool accepted = false;
  // A callback set in askPrinter takes the dialog's place and its result counts as the person's
  // choice.
  if (askPrinter) {
    accepted = askPrinter(printer);
  } else {
    QPrintDialog dialog(&printer, &window.Host());
    dialog.setWindowTitle(QStringLiteral("Print"));
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (!accepted) return;
  QString reason;
  if (PrintTo(printer, reason)) {
    window.SayEngine(QStringLiteral("Sent to the printer"), false);
  } else {
    window.SayRefused(QStringLiteral("Printing"), reason);
  }
}

// The materials page filtered for the study in front.

#include "window/MainWindow.h"
#include "window/MeasureFamily.h"
#include "window/SlmHubFamily.h"
#include "window/StudyFamily.h"

#include "sheets/MaterialsSheet.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"

#include <QStackedWidget>

void MainWindow::ShowMaterialsSheet(bool show) {
  if (!centreStack || materialsPage.index < 0) return;
  if (!show) {
    if (centreStack->currentIndex() == materialsPage.index) centreStack->setCurrentIndex(materialsPage.back);
    return;
  }
  measure().StandDownMeasure();
  slmHub().LeaveSlmHub();
  // The study of the current workspace narrows the library to the materials it can use.
  if (MaterialsSheet* sheet = MadeMaterialsSheet()) {
    const QString workspace = CurrentWorkspace();
    if (workspace == QLatin1String("Thermal") && study().thermalPanel) {
      sheet->SetStudy(QStringLiteral("Only materials with thermal data"), study().thermalPanel->UsableMaterials());
    } else if (workspace == QLatin1String("Strength") && study().studyPanel) {
      sheet->SetStudy(QStringLiteral("Only materials with strength data"), study().studyPanel->UsableMaterials());
    } else {
      sheet->SetStudy(QString(), QStringList());
    }
  }
  if (centreStack->currentIndex() != materialsPage.index) {
    materialsPage.back = centreStack->currentIndex();
    centreStack->setCurrentIndex(materialsPage.index);
  }
}

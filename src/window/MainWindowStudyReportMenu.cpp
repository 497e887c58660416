// The study report's two commands, in Analysis > Results and File > Export: they write
// the report of the record the study family holds, asking before one beside it goes.

#include "window/MainWindow.h"
#include "common/SaveFileDialog.h"
#include "window/menus/MenuBarFamily.h"
#include "window/menus/FileMenuFamily.h"

#include "common/HandId.h"
#include "records/StudyReportPdf.h"
#include "window/menus/MenuBook.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A report already beside the record is the person's to keep: it is replaced only when
// they say so. With nobody at the window to ask, it is kept and why says so; a person
// who keeps it leaves why empty.
bool StudyReportMayReplace(MainWindow* window, const QString& pdf, QString& why) {
  why.clear();
  const QString title = QStringLiteral("Replace Report");
  const QString label =
      QStringLiteral("%1 is there already, from an earlier report of this study. Replace it with a new report?")
          .arg(QFileInfo(pdf).fileName());
  const QString replace = QStringLiteral("Replace");
  if (window->bar().menuAsk.item) {
    QString chosen;
    return window->bar().menuAsk.item(title, label, {replace, QStringLiteral("Keep It")}, chosen) && chosen == replace;
  }
  if (window->nobodyHere) {
    why = QStringLiteral("%1 is there already and nobody is at the window to say it may be replaced, so it was kept")
              .arg(QFileInfo(pdf).fileName());
    return false;
  }
  QMessageBox box(QMessageBox::Question, title, label, QMessageBox::NoButton, window);
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(replace, QMessageBox::AcceptRole);
  QPushButton* keep = box.addButton(QStringLiteral("Keep It"), QMessageBox::RejectRole);
  HandId(yes, QStringLiteral("report-replace.replace"));
  HandId(keep, QStringLiteral("report-replace.keep"));
  box.setDefaultButton(keep);
  box.setEscapeButton(keep);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace

void MainWindow::BuildStudyReportActions(QMenu* menu) {
  auto whyNot = [this] {
    QString reason;
    study().StudyReportRecord(reason);
    return reason;
  };
  study().studyReportAction = menus().MenuTry(
      menu, QStringLiteral("Study Report"), QStringLiteral("analysis.results.study-report"),
      QStringLiteral("Writing the study report"),
      [this](QString& why) {
        const QString record = study().StudyReportRecord(why);
        if (record.isEmpty()) return false;
        const QString pdf = StudyReportPathFor(record);
        if (QFileInfo::exists(pdf) && !StudyReportMayReplace(this, pdf, why)) return why.isEmpty();
        study().WriteStudyReport(pdf);
        return true;
      },
      whyNot);
  if (fileMenus().exportMenu) {
    study().studyReportPdfAction = menus().MenuTry(
        fileMenus().exportMenu, QStringLiteral("Study Report (PDF)..."), QStringLiteral("file.export.study-report"),
        QStringLiteral("Exporting the study report"),
        [this](QString& why) {
          const QString record = study().StudyReportRecord(why);
          if (record.isEmpty()) return false;
          const QString title = QStringLiteral("Export Study Report");
          const QString filter = QStringLiteral("PDF (*.pdf)");
          const QString start = StudyReportPathFor(record);
          const QString chosen = bar().menuAsk.save ? bar().menuAsk.save(title, start, filter)
                                              : AskSaveFileName(this, title, start, filter);
          if (!chosen.isEmpty()) study().WriteStudyReport(chosen);
          return true;
        },
        whyNot);
  }
  study().NoteStudyReport();
}

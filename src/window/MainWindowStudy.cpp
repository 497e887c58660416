#include "window/MainWindow.h"

// The tool row's ways into the results family: drawing a result column and giving
// picked faces a study role.

void MainWindow::WireResults() {
  toolRowServices.insert(QStringLiteral("PickFieldColumn"), [this](const QStringList& args, QString& why) {
    bool number = false;
    const int column = args.value(0).toInt(&number);
    if (!number) {
      why = QStringLiteral("field  -");
      return false;
    }
    return PickFieldColumn(column, why);
  });
  toolRowServices.insert(QStringLiteral("OpenStudyFaceTask"), [this](const QStringList& args, QString& why) {
    return OpenStudyFaceTask(args.value(0), why);
  });
  toolRowServices.insert(QStringLiteral("TakeFaceIntoStudy"), [this](const QStringList& args, QString& why) {
    return TakeFaceIntoStudy(args.value(0), why, args.value(1));
  });
}

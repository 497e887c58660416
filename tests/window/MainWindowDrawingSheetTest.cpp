#include "DirectTestKit.h"

#include "cam/CamWorkspace.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace {

template <typename T>
T* DrawingSheetControl(QDialog* dialog, const QString& word) {
  for (T* control : dialog->findChildren<T*>())
    if (KeskTest::HandIdOf(control) == "drawing-sheet." + word) return control;
  return nullptr;
}

// What the person does once the Drawing Sheet dialog is up: act is handed the dialog,
// then Draw or Cancel is pressed. Watches until the dialog has come and gone.
struct DrawingSheetHand {
  std::function<void(QDialog*)> act;
  bool draw = true;
  int shown = 0;
  QTimer watch;

  void Arm() {
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->windowTitle() != QLatin1String("Drawing Sheet") || !dialog->isVisible()) return;
      watch.stop();
      ++shown;
      if (act) act(dialog);
      DrawingSheetControl<QPushButton>(dialog, draw ? "ok" : "cancel")->click();
    });
    watch.start();
  }
};

QJsonObject DrawingSheetRead(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

class MainWindowDrawingSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // The part in hand is exported, its listed edges are offered, the chosen edge is lit
  // on the part, and Draw runs the sheet on the spec the dialog wrote.
  void DrawsTheSheetOfThePartInHand() {
    QTemporaryDir folder;
    MainWindow w;
    w.NobodyIsHere();
    QVERIFY(DirectTestKit::OpenBox(w, folder));
    QVERIFY(w.viewport);
    w.viewport->LightEdge(2, {});
    DrawingSheetHand hand;
    QStringList edges;
    int litWhileChosen = 0;
    bool standsAtTheRight = false;
    QString name;
    hand.act = [&](QDialog* dialog) {
      // Its right side on the window's (a frame the platform adds may move the window a pixel or two).
      standsAtTheRight = std::abs(dialog->x() + dialog->width() - (w.x() + w.width())) <= 4 &&
                         std::abs(dialog->y() - (w.y() + 40)) <= 4;
      auto* edge = DrawingSheetControl<QComboBox>(dialog, "dimension-edge");
      for (int i = 0; i < edge->count(); ++i) edges << edge->itemText(i);
      edge->setCurrentIndex(5);
      litWhileChosen = w.viewport->LitEdge();
      DrawingSheetControl<QComboBox>(dialog, "tolerance")->setCurrentIndex(1);
      DrawingSheetControl<QPushButton>(dialog, "add-dimension")->click();
      name = DrawingSheetControl<QLineEdit>(dialog, "name")->text();
    };
    hand.Arm();
    QAction* command = w.Command(QStringLiteral("part.drawing-sheet"));
    QVERIFY(command && command->isEnabled());
    command->trigger();
    QTRY_COMPARE(hand.shown, 1);
    QCOMPARE(edges.size(), 12);
    QCOMPARE(edges.first(), QString("Edge1  Line 20 mm"));
    QCOMPARE(edges.at(5), QString("Edge6  Line 10 mm"));
    // The box's sixth listed edge is the session's sixth; the earlier light stands again.
    QCOMPARE(litWhileChosen, 6);
    QCOMPARE(w.viewport->LitEdge(), 2);
    QVERIFY(standsAtTheRight);

    const QString step = w.openPath;
    QVERIFY2(step.endsWith(".step"), qPrintable(step));
    QCOMPARE(name, DialogStem(step, "sheet"));
    const QString specPath = QDir(QFileInfo(step).path()).filePath(name + ".sheet.json");
    QTRY_VERIFY(QFileInfo::exists(specPath));
    const QJsonObject spec = DrawingSheetRead(specPath);
    QCOMPARE(spec.value("of").toString(), QFileInfo(step).fileName());
    QCOMPARE(spec.value("dimensions").toArray(),
             (QJsonArray{QJsonObject{{"view", "front"},
                                     {"of", "edge:b6"},
                                     {"as", "length"},
                                     {"tolerance", QJsonObject{{"plusMinusMm", 0.1}}}}}));
  }

  // A listing the engine refused opens the dialog with its sentence in place of edges;
  // Cancel draws nothing.
  void RefusedEdgesAreSaidInTheDialog() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plain.step");
    QFile file(part);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ISO-10303-21;\nEND-ISO-10303-21;\n");
    file.close();
    MainWindow w;
    w.NobodyIsHere();
    w.openPath = part;
    DrawingSheetHand hand;
    hand.draw = false;
    QString refused;
    bool addOff = false;
    hand.act = [&](QDialog* dialog) {
      for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text().startsWith("No edges")) refused = label->text();
      addOff = !DrawingSheetControl<QPushButton>(dialog, "add-dimension")->isEnabled();
    };
    hand.Arm();
    w.DrawSheetDialog();
    QTRY_COMPARE(hand.shown, 1);
    QVERIFY2(refused.startsWith("No edges: ") && refused.endsWith("plain.step holds no solid the stand-in can read"),
             qPrintable(refused));
    QVERIFY(addOff);
    QVERIFY(w.lastWarning);
    QCOMPARE(QDir(folder.path()).entryList({"*.sheet.json"}, QDir::Files), QStringList());
  }
};

KESK_TEST(MainWindowDrawingSheetTest)
#include "MainWindowDrawingSheetTest.moc"

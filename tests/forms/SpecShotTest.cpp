#include "KeskTest.h"

#include "forms/SpecActions.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <memory>

class SpecShotTest : public QObject {
  Q_OBJECT

 private slots:
  // The drawing sheet dialog pictured without edges draws its refusal line, with its
  // bar, and an empty template line, since no template was loaded.
  void SheetShotShowsItsRefusal() {
    std::unique_ptr<QDialog> dialog(SpecDialogForShot(nullptr, "sheet", "/p/bracket.step", SpecPartBounds()));
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QLabel* refusal = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->text() == QLatin1String("No edges to dimension.")) refusal = label;
    QVERIFY(refusal);
    QLabel* templateLine = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (KeskTest::HandIdOf(label) == QLatin1String("drawing-sheet.template-said")) templateLine = label;
    QVERIFY(templateLine);
    QCOMPARE(templateLine->text(), QString());

    // The dialog's page scrolls; the picture of the whole page holds every line of it.
    dialog->resize(600, 720);
    const QImage whole = dialog->grab().toImage();
    QVERIFY(!whole.isNull());
    auto* scroll = dialog->findChild<QScrollArea*>();
    QVERIFY(scroll && scroll->widget());
    QWidget* page = scroll->widget();
    const QImage shot = page->grab().toImage();
    const QRect at(refusal->mapTo(page, QPoint(0, 0)), refusal->size());
    QVERIFY2(refusal->isVisibleTo(dialog.get()), "the refusal is hidden");
    QVERIFY(QRect(QPoint(0, 0), page->size()).contains(at));
    // The refusal's bar is drawn down its left edge.
    const qreal scale = shot.devicePixelRatio();
    int bar = 0;
    for (int y = at.top(); y <= at.bottom(); ++y)
      for (int x = at.left(); x < at.left() + 6; ++x)
        if (shot.pixelColor(QPoint(int(x * scale), int(y * scale))) == QColor(0x8a, 0x8f, 0x98)) ++bar;
    QVERIFY2(bar >= at.height(), qPrintable(QString("%1 bar pixels over %2 rows").arg(bar).arg(at.height())));
  }
};

KESK_GL_TEST(SpecShotTest)
#include "SpecShotTest.moc"

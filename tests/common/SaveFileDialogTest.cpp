#include "KeskTest.h"

#include "common/SaveFileDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class SaveFileDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // A name typed without an ending takes the chosen filter's first one; a name with its
  // own ending, or a filter that names none, leaves the name as typed.
  void ChosenFilterGivesTheEnding_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("saved");
    QTest::newRow("pdf typed bare") << "/w/Part1sheet 3" << "PDF (*.pdf)" << "/w/Part1sheet 3.pdf";
    QTest::newRow("first of several endings") << "/w/prog" << "G-code (*.nc *.ngc *.gcode)" << "/w/prog.nc";
    QTest::newRow("own ending kept") << "/w/sheet.svg" << "PDF (*.pdf)" << "/w/sheet.svg";
    QTest::newRow("another ending kept for its refusal") << "/w/out.png" << "PDF (*.pdf)" << "/w/out.png";
    QTest::newRow("dotted folder, bare name") << "/w/v1.2/sheet" << "DXF (*.dxf)" << "/w/v1.2/sheet.dxf";
    QTest::newRow("all files") << "/w/notes" << "All Files (*)" << "/w/notes";
    QTest::newRow("a two-part ending") << "/w/Plate/Plate" << "Kesk projects (*.keskproj.json)"
                                       << "/w/Plate/Plate.keskproj.json";
    QTest::newRow("untitled filter") << "/w/a" << "*.json" << "/w/a.json";
    QTest::newRow("cancelled") << "" << "PDF (*.pdf)" << "";
  }
  void ChosenFilterGivesTheEnding() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, saved);
    QCOMPARE(WithFilterSuffix(typed, filter), saved);
  }

  // The save dialog's list types a file by the titled filter that takes it, not by the
  // desktop's guess from its ending (".nc" is a science data format's).
  void TheListTypesFilesByTheFilters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("type");
    const QString gcode = "G-code (*.nc *.ngc *.gcode);;All Files (*)";
    QTest::newRow("a program") << "Part1 profile.nc" << gcode << "G-code";
    QTest::newRow("another ending of it, in capitals") << "PLATE.NGC" << gcode << "G-code";
    QTest::newRow("taken by all files alone") << "notes.txt" << gcode << "";
    QTest::newRow("the second filter") << "a.dxf" << "PDF (*.pdf);;DXF drawing (*.dxf)" << "DXF drawing";
    QTest::newRow("a two-part ending") << "Plate.keskproj.json" << "Kesk projects (*.keskproj.json)"
                                       << "Kesk projects";
    QTest::newRow("an untitled filter") << "a.json" << "*.json" << "";
  }
  void TheListTypesFilesByTheFilters() {
    QFETCH(QString, name);
    QFETCH(QString, filters);
    QFETCH(QString, type);
    QCOMPARE(TypeNamedByFilter(name, filters), type);
  }

  // In the dialog itself: a program beside the name offered reads as G-code in its list.
  void TheDialogsListNamesAProgramGcode() {
    QTemporaryDir folder;
    QFile program(QDir(folder.path()).filePath("Part1 profile.nc"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("G0 Z15\n");
    program.close();
    QWidget parent;
    QString typed = "not read";
    QTimer::singleShot(0, &parent, [&] {
      auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("SaveFileDialog"));
      if (!dialog) return;
      auto* model = dialog->findChild<QFileSystemModel*>();
      const auto read = [&] {
        if (!model) return false;
        const QModelIndex at = model->index(program.fileName());
        if (!at.isValid()) return false;
        typed = model->data(at.siblingAtColumn(2)).toString();
        return !typed.isEmpty();
      };
      QTRY_VERIFY_WITH_TIMEOUT(read(), 60000);
      dialog->reject();
    });
    AskSaveFileName(&parent, "Export G-code", QDir(folder.path()).filePath("other.nc"), "G-code (*.nc *.ngc *.gcode)",
                    QFileDialog::DontUseNativeDialog);
    QCOMPARE(typed, QString("G-code"));
  }

  // A name longer than a file name can be, its ending counted, is said under the name box
  // of the save dialog, which greys Save for it; a name that fits says nothing and is
  // saved with its ending.
  void ANameTooLongIsSaid_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("said");
    const QString why = "A file name holds at most 255 bytes, and this one holds %1 with its ending: shorten it to save.";
    QTest::newRow("294 characters") << 294 << why.arg(308);
    QTest::newRow("one byte over with its ending") << 242 << why.arg(256);
    QTest::newRow("255 bytes with its ending") << 241 << "";
  }
  void ANameTooLongIsSaid() {
    QFETCH(int, length);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QWidget parent;
    const QString typed(length, QLatin1Char('p'));
    QString noted = "not read";
    bool saveShown = false;
    bool saveEnabled = false;
    QTimer::singleShot(0, &parent, [&] {
      auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("SaveFileDialog"));
      auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      auto* note = dialog ? dialog->findChild<QLabel*>(QStringLiteral("SaveNameNote")) : nullptr;
      auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
      if (!name || !note || !buttons) {
        if (dialog) dialog->reject();
        return;
      }
      name->setText(typed);
      noted = note->isVisibleTo(dialog) ? note->text() : QString();
      QAbstractButton* save = buttons->button(QDialogButtonBox::Save);
      saveShown = save;
      saveEnabled = save && save->isEnabled();
      if (saveEnabled && noted.isEmpty())
        save->click();
      else
        dialog->reject();
    });
    const QString saved = AskSaveFileName(&parent, "Save Project As", QDir(folder.path()).filePath("Untitled.keskproj.json"),
                                          "Kesk projects (*.keskproj.json)", QFileDialog::DontUseNativeDialog);
    QCOMPARE(noted, said);
    QVERIFY(saveShown);
    // The dialog greys Save by the name as typed, which has no ending yet.
    QCOMPARE(saveEnabled, length <= 255);
    QCOMPARE(saved, said.isEmpty() ? QDir(folder.path()).filePath(typed + ".keskproj.json") : QString());
  }
};

KESK_TEST(SaveFileDialogTest)
#include "SaveFileDialogTest.moc"

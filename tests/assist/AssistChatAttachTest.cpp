/*
 * Checks how files, pasted paths, drops and the open part become attachments of the chat panel.
 * Each test builds its own AssistChat without the engine, attaches through one of the panel's
 * entry points, and compares the attachment list, the chips and the sentence given as the reason.
 * Chips are looked up by hand ids that count from 1, while the attachment list and RemoveChip
 * count from 0.
 */
#include "AssistChatTestKit.h"

#include "assist/AssistChatInput.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

using namespace AssistChatTestKit;

namespace {

// Looks the label up by its hand id, so the number a chip carries is checked and not its place
// among the children. A missing chip gives a readable text such as "(no chip 2)", which a failing
// comparison then prints.
QString ChipText(AssistChat& chat, int n) {
  for (QLabel* label : chat.chipRow->findChildren<QLabel*>())
    if (KeskTest::HandIdOf(label) == QStringLiteral("assist-chat.chip-%1").arg(n)) return label->text();
  return QStringLiteral("(no chip %1)").arg(n);
}

// Null means that chip n does not exist or has no remove button. Callers check for it before a
// click, and the renumbering test uses it as proof that the last chip is gone.
QToolButton* RemoveOf(AssistChat& chat, int n) {
  for (QToolButton* button : chat.chipRow->findChildren<QToolButton*>())
    if (KeskTest::HandIdOf(button) == QStringLiteral("assist-chat.chip-%1.remove").arg(n)) return button;
  return nullptr;
}

}  // namespace

// Each private slot is a test, and a slot ending in _data fills the table for the slot it is named
// after. Q_OBJECT stands in a .cpp file here, so the .moc include at the end is needed.
class AssistChatAttachTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { NoEngine(); }

  // In each row either the chip or the refusal is empty. Chip texts put two spaces between name,
  // kind and size, and "4 B" is the length of the "abcd" written to the file.
  void filesAreClassifiedOrRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("upper-case pdf") << "Report.PDF" << "Report  PDF  4 B" << "";
    QTest::newRow("step") << "plate.step" << "plate  STEP  4 B" << "";
    QTest::newRow("stp") << "plate.stp" << "plate  STEP  4 B" << "";
    QTest::newRow("json") << "notes.json" << "notes  Text  4 B" << "";
    QTest::newRow("dxf") << "sketch.dxf" << ""
                         << "This file type cannot be attached. Attach an image, STEP, PDF, CSV or text file.";
    // An empty file name writes nothing and leaves the path at gone.png. An image is a type the
    // panel takes, so the refusal here comes from the missing file.
    QTest::newRow("missing") << "" << "" << "The file was not found. Choose it again.";
  }
  void filesAreClassifiedOrRefused() {
    QFETCH(QString, file);
    QFETCH(QString, chip);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("gone.png"));
    if (!file.isEmpty()) {
      path = folder.filePath(file);
      Write(path, "abcd");
    }
    AssistChat chat(nullptr, false);
    QString reason;
    // An empty refusal stands for success, so the return value, the reason, the attachment count
    // and the row's visibility are all derived from it.
    QCOMPARE(chat.Attach(path, reason), refusal.isEmpty());
    QCOMPARE(reason, refusal);
    QCOMPARE(chat.attachments.size(), refusal.isEmpty() ? 1 : 0);
    if (!chip.isEmpty()) QCOMPARE(ChipText(chat, 1), chip);
    // The panel is never shown in this test, so isVisible would be false either way. isVisibleTo
    // asks whether the row would appear if the panel did.
    QCOMPARE(chat.chipRow->isVisibleTo(&chat), refusal.isEmpty());
  }

  void theSameFileTwiceIsRefusedAndAPastedImageHidesItsTime() {
    QTemporaryDir folder;
    const QString pasted = folder.filePath(QStringLiteral("Pasted image 2026-01-02 101112.png"));
    Write(pasted, "12345");
    AssistChat chat(nullptr, false);
    QString reason;
    QVERIFY(chat.Attach(pasted, reason));
    // The refusal must leave the first attachment in place, so the count below stays 1.
    QVERIFY(!chat.Attach(pasted, reason));
    QCOMPARE(reason, QStringLiteral("This file is already attached."));
    QCOMPARE(chat.attachments.size(), 1);
    QCOMPARE(ChipText(chat, 1), QStringLiteral("Pasted image  Image  5 B"));
  }

  void pastedPathsAreAttachedAndTheLastRefusalIsSaid() {
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("a.csv"));
    Write(good, "x");
    AssistChat chat(nullptr, false);
    // The three paths are handled in order: a.csv is attached, b.dxf is refused for its type and
    // c.png because it does not exist. The later sentence replaces the earlier one.
    emit chat.input->FilesGiven({good, folder.filePath(QStringLiteral("b.dxf")), folder.filePath(QStringLiteral("c.png"))});
    QCOMPARE(chat.attachments.size(), 1);
    QCOMPARE(chat.Said(), QStringLiteral("The file was not found. Choose it again."));
  }

  void addPartTakesThePartOrTheFrontDocument() {
    QTemporaryDir folder;
    const QString study = folder.filePath(QStringLiteral("plate.cadstress.json"));
    Write(study, "{}");
    {
      AssistChat chat(nullptr, false);
      // With no first source the front document itself is attached. It is taken as a study, kind
      // 1, and its whole ".cadstress.json" ending is dropped from the chip.
      chat.SetPartSource(nullptr, [study] { return study; });
      QString reason;
      QVERIFY(chat.AttachPart(reason));
      QCOMPARE(chat.attachments.at(0).kind, 1);
      QCOMPARE(ChipText(chat, 1), QStringLiteral("plate  Study  2 B"));
      QVERIFY(!chat.AttachPart(reason));
      QCOMPARE(reason, QStringLiteral("The part is already attached."));
    }
    {
      AssistChat chat(nullptr, false);
      // When both sources answer, the attachment keeps the path from the first and the chip takes
      // its name from the second, without a size.
      chat.SetPartSource([] { return QStringLiteral("/parts/in-hand"); },
                         [] { return QStringLiteral("/docs/bracket.part.json"); });
      QString reason;
      QVERIFY(chat.AttachPart(reason));
      QCOMPARE(chat.attachments.at(0).kind, 2);
      QCOMPARE(chat.attachments.at(0).path, QStringLiteral("/parts/in-hand"));
      QCOMPARE(ChipText(chat, 1), QStringLiteral("bracket  Part"));
    }
    {
      AssistChat chat(nullptr, false);
      QVERIFY(!chat.addPartButton->isEnabled());
      QCOMPARE(chat.addPartButton->toolTip(), QStringLiteral("No part is open. Open a part or a study first."));
      // A disabled button ignores click(), so it is enabled by hand to reach the refusal behind
      // it.
      chat.addPartButton->setEnabled(true);
      chat.addPartButton->click();
      QCOMPARE(chat.Said(), QStringLiteral("No part is open. Open a part or a study first."));
    }
  }

  void removingAChipRenumbersTheRest() {
    QTemporaryDir folder;
    AssistChat chat(nullptr, false);
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
      Write(folder.filePath(QLatin1String(name)), "x");
      QString reason;
      QVERIFY(chat.Attach(folder.filePath(QLatin1String(name)), reason));
    }
    QToolButton* remove = RemoveOf(chat, 2);
    QVERIFY(remove);
    // Chip 2 is attachment 1. The lookups follow without waiting for events, so the old chips must
    // already be out of the row when the click returns.
    remove->click();
    QCOMPARE(chat.attachments.size(), 2);
    QCOMPARE(ChipText(chat, 2), QStringLiteral("three  Text  1 B"));
    QVERIFY(!RemoveOf(chat, 3));
    // Two attachments remain, at 0 and 1, so 5 and -1 lie outside the list and must change
    // nothing.
    chat.RemoveChip(5);
    chat.RemoveChip(-1);
    QCOMPARE(chat.attachments.size(), 2);
  }

  void anImageForAModelThatCannotReadImagesIsNoted() {
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("shot.png"));
    Write(image, "x");
    // The panel holds a pointer to this state, so the state is declared first and destroyed last.
    SlmState state;
    state.ShowProviders({LocalProvider(), KeyProvider()});
    AssistChat chat(&state, false);
    ChatRules::Privacy any;
    any.mode = QStringLiteral("any");
    chat.SetPrivacy(any);
    QVERIFY(chat.Choose(kLocalLabel));
    QString reason;
    QVERIFY(chat.Attach(image, reason));
    QVERIFY(chat.imageNote->isVisibleTo(&chat));
    QCOMPARE(chat.imageNote->text(),
             QStringLiteral("This model cannot read images. It receives the image format and size only."));
    QVERIFY(chat.Choose(kKeyLabel));
    QVERIFY(!chat.imageNote->isVisibleTo(&chat));
    // Going back to the local model makes the removed image the only reason left for the note to
    // be hidden.
    QVERIFY(chat.Choose(kLocalLabel));
    chat.RemoveChip(0);
    QVERIFY(!chat.imageNote->isVisibleTo(&chat));
    QCOMPARE(chat.imageNote->text(), QString());
  }

  // A drag of files or an image is taken; a dropped local file is attached, other
  // addresses are passed over and a refusal is said.
  void droppedFilesAreAttached() {
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("drawing.pdf"));
    Write(good, "abc");
    const QString bad = folder.filePath(QStringLiteral("drawing.dxf"));
    Write(bad, "abc");
    AssistChat chat(nullptr, false);

    QMimeData text;
    text.setText(QStringLiteral("just words"));
    QDragEnterEvent words(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Cleared by hand, so that an accepted event can only be the panel's answer.
    words.setAccepted(false);
    QApplication::sendEvent(&chat, &words);
    QVERIFY(!words.isAccepted());

    QMimeData files;
    files.setUrls({QUrl(QStringLiteral("https://example.com/a.pdf")), QUrl::fromLocalFile(good),
                   QUrl::fromLocalFile(bad)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(&chat, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(&chat, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(chat.attachments.size(), 1);
    QCOMPARE(ChipText(chat, 1), QStringLiteral("drawing  PDF  3 B"));
    QCOMPARE(chat.Said(), QStringLiteral("This file type cannot be attached. Attach an image, STEP, PDF, CSV or text file."));
  }

  // Chips that do not fit side by side go onto another row, each whole.
  void chipsWrapWhole() {
    QTemporaryDir folder;
    AssistChat chat(nullptr, false);
    // Too narrow for three chips side by side. The panel is really shown, because the layout has
    // to place the chips before their geometry means anything.
    chat.resize(320, 600);
    chat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    for (const char* name : {"hand-sketch.png", "bracket-drawing.pdf", "loads.csv"}) {
      Write(folder.filePath(QLatin1String(name)), "abcdefgh");
      QString reason;
      QVERIFY(chat.Attach(folder.filePath(QLatin1String(name)), reason));
    }
    QList<QFrame*> chips;
    // The macro evaluates its expression again on each try, so the list is filled afresh until it
    // holds three chips.
    QTRY_COMPARE((chips = chat.chipRow->findChildren<QFrame*>(QStringLiteral("AssistChatChip"))).size(), 3);
    QTRY_VERIFY(chips.at(2)->geometry().top() > chips.at(0)->geometry().top());
    for (QFrame* chip : chips) {
      // A widget's geometry is relative to its parent, so this comparison needs the chips to be
      // direct children of the row.
      QVERIFY(chat.chipRow->rect().contains(chip->geometry()));
      QLabel* label = chip->findChild<QLabel*>();
      // A label narrower than its size hint would cut its text, even with the chip inside the row.
      QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    }
  }
};

KESK_TEST(AssistChatAttachTest)
#include "AssistChatAttachTest.moc"

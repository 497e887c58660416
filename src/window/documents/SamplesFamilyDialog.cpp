// The Open Sample dialog: the listed samples, the README of the one picked, and the
// button that opens it once the dialog has closed.
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "common/HandId.h"
#include "engine/Engine.h"
#include "help/FirstRunRows.h"
#include "help/Manual.h"
#include "common/Samples.h"
#include "window/documents/SamplesFamily.h"
#include "window/documents/SamplesContext.h"

// Builds a window-modal dialog and returns while it is still on screen, so everything after that
// runs from signal handlers. Picking a row redraws the README, the line under it and the state of
// the open button. Accepting the dialog passes the picked sample's id to OpenSample on a later
// turn of the event loop.
void SamplesFamily::OpenSampleDialog() {
  // Only the samples that ship beside the program are listed: one that is not there
  // could not be opened, so it is not offered.
  const QList<Sample> shown = Samples::Offered();
  QList<FirstRunRow> rows;
  const QList<FirstRunRow> cards = SampleCardRows(!Engine::Locate().isEmpty(), Samples::CopyParent());
  // One row is appended per sample, so rows and shown share their indexes: row 2 of the list reads
  // shown.at(2) and rows.value(2). Sorting or filtering one without the other would pair a sample
  // with another's reason.
  for (const Sample& sample : shown) rows.append(FirstRunRowNamed(cards, QStringLiteral("Sample_") + sample.id));

  auto* dialog = new QDialog(&window.Host());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setWindowTitle(QStringLiteral("Open Sample"));

  auto* list = new QListWidget(dialog);
  list->setFixedWidth(200);
  HandId(list, QStringLiteral("samples.list"));
  for (qsizetype i = 0; i < shown.size(); ++i) {
    auto* item = new QListWidgetItem(shown.at(i).title, list);
    item->setData(Qt::UserRole, shown.at(i).id);
    item->setToolTip(rows.value(i).reason);
  }

  auto* readme = new QTextBrowser(dialog);
  readme->setMinimumSize(460, 360);
  readme->setOpenLinks(false);
  readme->setOpenExternalLinks(false);
  auto* card = new QLabel(dialog);
  card->setWordWrap(true);
  card->setTextFormat(Qt::PlainText);
  card->setStyleSheet(QStringLiteral("color: %1;").arg(QStringLiteral("#8a8f98")));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
  QPushButton* open = buttons->addButton(QStringLiteral("Open Sample"), QDialogButtonBox::AcceptRole);
  HandIdButtons(buttons, QStringLiteral("samples"));
  HandId(open, QStringLiteral("samples.open"));

  auto* layout = new QHBoxLayout(dialog);
  layout->addWidget(list);
  auto* side = new QVBoxLayout;
  side->addWidget(readme, 1);
  side->addWidget(card);
  side->addWidget(buttons);
  layout->addLayout(side, 1);

  // The two lists are captured by value because this method's locals are gone by the time the
  // person picks a row.
  connect(list, &QListWidget::currentRowChanged, dialog, [shown, rows, readme, card, open](int row) {
    // Qt sends -1 when no row is current, and shown.at(-1) would be out of range.
    if (row < 0 || row >= shown.size()) return;
    const FirstRunRow cardRow = rows.value(row);
    const QString text = Samples::ReadmeText(shown.at(row), QString());
    if (!text.isEmpty())
      Manual::Draw(readme->document(), text);
    else
      readme->setPlainText(cardRow.reason);
    card->setText(cardRow.reason);
    open->setEnabled(cardRow.enabled);
  });
  connect(list, &QListWidget::itemDoubleClicked, dialog, [dialog, open](QListWidgetItem*) {
    // A double click does not pass through the button, so a disabled sample has to be turned away
    // here too.
    if (open->isEnabled()) dialog->accept();
  });
  connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  connect(dialog, &QDialog::finished, this, [this, dialog, list](int result) {
    // The model's hand must stop finding the dialog's controls as soon as it is done.
    for (QObject* inside : dialog->findChildren<QObject*>()) inside->setProperty("handId", QVariant());
    if (result != QDialog::Accepted || !list->currentItem()) return;
    const QString id = list->currentItem()->data(Qt::UserRole).toString();
    // The id is copied out because the dialog deletes itself once closed. The zero timer lets the
    // closing finish before OpenSample runs, and drops the call if this object is destroyed first.
    QTimer::singleShot(0, this, [this, id] { OpenSample(id); });
  });

  if (shown.isEmpty()) {
    const QString none =
        QStringLiteral("No samples are installed beside this copy of Kesk, so there is none to open.");
    readme->setPlainText(none);
    card->setText(none);
    open->setEnabled(false);
    open->setProperty("handWhy", none);
  }
  // Selected after the handlers are connected, so the first sample fills the panes through the
  // same path as a click. With an empty list no row becomes current, and the text set above stays.
  list->setCurrentRow(0);
  dialog->open();
}

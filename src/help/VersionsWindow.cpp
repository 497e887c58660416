#include "help/VersionsWindow.h"

#include "common/Explain.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "common/ScreenFit.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

VersionsWindow::Waits& VersionsWaits() {
  static VersionsWindow::Waits waits;
  return waits;
}

constexpr int kVersionsChangeColumn = 2;
constexpr int kVersionsButtonColumn = 5;

QTableWidgetItem* VersionsCell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

}  // namespace

const QString VersionsWindow::kReleaseHost = QStringLiteral("releases.kesk.app");

QString VersionsWindow::CheckSends() {
  return QStringLiteral("Asks the release service at %1 for the signed list of the versions that exist.")
      .arg(kReleaseHost);
}

void VersionsWindow::SetWaits(const Waits& waits) { VersionsWaits() = waits; }

VersionsWindow::VersionsWindow(QWidget* parent, const QString& running) : QWidget(parent, Qt::Window), running(running) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("VersionsWindow"));
  setWindowTitle(QStringLiteral("Kesk  -  Versions"));
  resize(900, 560);
  HandId(this, QStringLiteral("versions"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);

  status = new QLabel(QStringLiteral("reading the list of versions kept on this machine..."), this);
  status->setTextFormat(Qt::PlainText);
  status->setWordWrap(true);
  status->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(0xc8, 0xc8, 0xc8).name()));
  HandId(status, QStringLiteral("versions.standing"));
  layout->addWidget(status);

  table = new QTableWidget(0, 6, this);
  table->setHorizontalHeaderLabels({QStringLiteral("Version"), QStringLiteral("Date"), QStringLiteral("Change"),
                                    QStringLiteral("File for this machine"), QStringLiteral("Size"), QString()});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->horizontalHeader()->setSectionResizeMode(kVersionsChangeColumn, QHeaderView::Stretch);
  HandId(table, QStringLiteral("versions.list"));
  layout->addWidget(table, 1);

  said = new QPlainTextEdit(this);
  said->setReadOnly(true);
  said->setMaximumHeight(120);
  said->setPlaceholderText(QStringLiteral("messages about downloading a new version appear here"));
  HandId(said, QStringLiteral("versions.said"));
  layout->addWidget(said);

  auto* row = new QHBoxLayout;
  check = new QPushButton(QStringLiteral("Check for Versions"), this);
  HandId(check, QStringLiteral("versions.check"));
  check->setToolTip(CheckSends());
  connect(check, &QPushButton::clicked, this, [this] { Check(); });
  row->addWidget(check);
  row->addStretch(1);
  // A window opened to be read closes as a dialog does: by its own button or by Escape.
  closeButton = new QPushButton(QStringLiteral("Close"), this);
  HandId(closeButton, QStringLiteral("versions.close"));
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
  row->addWidget(closeButton);
  layout->addLayout(row);
  auto* escape = new QShortcut(QKeySequence::Cancel, this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  // The version running here is known without asking anyone: it is listed from the start.
  Fill(VersionsList());
  Read();
}

void VersionsWindow::Read() {
  // The window owns the run: a reply after it closed never comes.
  Engine::RunJsonAsync(
      this, {QStringLiteral("updates")}, [this](const EngineReply& reply) { TakeList(reply); },
      VersionsWaits().listMs);
}

void VersionsWindow::Check() {
  check->setEnabled(false);
  status->setText(QStringList{QStringLiteral("asking"), kReleaseHost, QStringLiteral("which versions exist...")}.join(u' '));
  Engine::RunJsonAsync(
      this, {QStringLiteral("updates"), QStringLiteral("--check")},
      [this](const EngineReply& reply) { TakeList(reply); }, VersionsWaits().checkMs);
}

void VersionsWindow::TakeList(const EngineReply& reply) {
  check->setEnabled(true);
  const VersionsList list = VersionsReply::FromReply(reply);
  status->setText(list.rows.isEmpty() && !running.isEmpty() && list.read
                      ? QStringLiteral("Kesk %1 is running here; Check for Versions lists the released versions")
                            .arg(running)
                      : list.status);
  if (!list.read) return;
  status->setToolTip(list.statusTip);
  Fill(list);
}

void VersionsWindow::Fill(const VersionsList& list) {
  // Emptying the table deletes the rows' Download buttons with it.
  table->setRowCount(0);
  QList<VersionRow> rows = list.rows;
  const bool listed = std::any_of(rows.cbegin(), rows.cend(), [](const VersionRow& row) { return row.current; });
  if (!listed && !running.isEmpty()) {
    VersionRow here;
    here.name = running;
    here.current = true;
    here.versionText = running + QStringLiteral("  (current)");
    here.fileText = QStringLiteral("running on this machine");
    rows.prepend(here);
  }
  for (const VersionRow& version : rows) {
    const int at = table->rowCount();
    table->insertRow(at);
    table->setItem(at, 0, VersionsCell(version.versionText));
    table->setItem(at, 1, VersionsCell(version.date));
    table->setItem(at, 2, VersionsCell(version.change));
    QTableWidgetItem* file = VersionsCell(version.fileText);
    if (version.hasFile) file->setToolTip(PlainTip(version.fileTip));
    table->setItem(at, 3, file);
    // The Size column holds a size or the dash: a version without a file has none.
    table->setItem(at, 4, VersionsCell(version.sizeText.isEmpty() ? RecordFields::kNone : version.sizeText));
    // The version running here is the one a person already has, which its Version cell
    // says; its cell of the unheaded button column stays empty, where a word would read
    // as the size beside it.
    if (version.current) {
      table->setItem(at, kVersionsButtonColumn, VersionsCell(QString()));
      continue;
    }
    auto* download = new QPushButton(QStringLiteral("Download"));
    HandId(download, QStringLiteral("versions.download.%1").arg(version.name));
    download->setEnabled(version.hasFile);
    download->setToolTip(version.hasFile ? QStringLiteral("saves this version's file and checks its sha256; nothing installs")
                                         : QStringLiteral("this version has no file for this machine"));
    const QString name = version.name;
    QPointer<QPushButton> pressed(download);
    connect(download, &QPushButton::clicked, this, [this, name, pressed] { Download(name, pressed); });
    table->setCellWidget(at, kVersionsButtonColumn, download);
  }
  table->resizeColumnsToContents();
  table->horizontalHeader()->setSectionResizeMode(kVersionsChangeColumn, QHeaderView::Stretch);
}

void VersionsWindow::Download(const QString& version, QPointer<QPushButton> button) {
  // The version came from the release list: it never reaches the command line where it
  // could be read as an option.
  QString operand;
  QString why;
  if (!Engine::Operand(version, operand, why)) {
    said->setPlainText(why);
    return;
  }
  if (button) button->setEnabled(false);
  said->setPlainText(QStringLiteral("fetching Kesk %1...").arg(version));
  Engine::RunJsonAsync(
      this, {QStringLiteral("updates"), QStringLiteral("--get"), operand},
      [this, button](const EngineReply& reply) {
        // A refill since the press has deleted the button; its new one is enabled already.
        if (button) button->setEnabled(true);
        said->setPlainText(GetSaid(reply));
      },
      VersionsWaits().getMs);
}

VersionsWindow* ShowVersionsWindow(QWidget* parent, const QString& running) {
  auto* window = new VersionsWindow(parent, running);
  // Over the window it belongs to, as a dialog opens, not where the window system puts it.
  ScreenFit::CentreOverParent(window);
  window->show();
  return window;
}

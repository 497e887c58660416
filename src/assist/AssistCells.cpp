#include "assist/AssistCells.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Sidecar.h"
#include "common/Style.h"
#include "sheets/SheetRows.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace AssistCells {

namespace {

QString ExpanderCaption(const QString& title, bool open) {
  return QStringLiteral("%1  %2").arg(title, open ? QStringLiteral("\u2039") : QStringLiteral("\u203A"));
}

QString SmallFont() { return QStringLiteral(" font-size: %1px;").arg(11); }

}  // namespace

QString ModelsPath() { return QStringLiteral("Tools > AI Models"); }

QWidget* Row(QWidget* parent, QHBoxLayout*& layout) {
  auto* row = new QWidget(parent);
  layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  row->setMinimumHeight(22);
  return row;
}

void Wipe(QVBoxLayout* layout) {
  if (!layout) return;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

QString HostOf(const QString& address) {
  const QUrl url(address, QUrl::TolerantMode);
  if (!url.isValid()) return {};
  const QString host = url.host(QUrl::FullyDecoded);
  if (host.isEmpty()) return {};
  return url.port() > 0 ? QStringLiteral("%1:%2").arg(host, QString::number(url.port())) : host;
}

QWidget* Strip(QWidget* parent, const QColor& edge, QVBoxLayout*& layout) {
  auto* strip = new QWidget(parent);
  strip->setObjectName(QStringLiteral("AssistStrip"));
  strip->setAttribute(Qt::WA_StyledBackground, true);
  if (edge.isValid())
    strip->setStyleSheet(QStringLiteral("#AssistStrip { border: 0; border-left: 3px solid %1; }").arg(edge.name()));
  layout = new QVBoxLayout(strip);
  layout->setContentsMargins(8, 2, 0, 2);
  layout->setSpacing(0);
  return strip;
}

QPushButton* Chip(QWidget* parent, const QString& caption, const QColor& colour, const QString& handId) {
  auto* chip = new QPushButton(caption, parent);
  HandId(chip, handId);
  chip->setFlat(true);
  chip->setCursor(Qt::PointingHandCursor);
  chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  chip->setMinimumWidth(QFontMetrics(chip->font()).horizontalAdvance(caption) + 18);
  const QString look = QStringLiteral("background: %1; color: %2; border: 1px solid %2; border-radius: 2px; padding: 0 4px;")
                           .arg(kPanel.name(), colour.name());
  chip->setStyleSheet(QStringLiteral("QPushButton { %1 font-size: %2px; min-height: 16px; }").arg(look).arg(11));
  return chip;
}

QString Usd(double amount, bool atLeast) {
  return QStringLiteral("%1%2 USD")
      .arg(atLeast ? QStringLiteral("\u2265 ") : QString(), Figures::Places(amount, 4, Figures::Zeros::Keep));
}

QFrame* Block(QWidget* parent, const QString& objectName, QVBoxLayout*& layout) {
  auto* block = new QFrame(parent);
  block->setObjectName(objectName);
  block->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 2px; }")
                           .arg(objectName, kPanel.name(), kBorder.name()));
  layout = new QVBoxLayout(block);
  layout->setContentsMargins(8, 4, 8, 6);
  layout->setSpacing(0);
  return block;
}

QToolButton* Expander(QWidget* parent, const QString& title, QWidget* body, bool open, const QString& handId) {
  auto* button = new QToolButton(parent);
  HandId(button, handId);
  button->setCheckable(true);
  button->setChecked(open);
  button->setAutoRaise(true);
  button->setStyleSheet(QStringLiteral("QToolButton { %1 border: 0; padding: 0; }").arg(Style::Ink(kLight, true)));
  button->setText(ExpanderCaption(title, open));
  if (body) body->setVisible(open);
  // Guarded, so that a body wiped before its button is never touched again.
  const QPointer<QWidget> folded(body);
  QObject::connect(button, &QToolButton::toggled, button, [button, title, folded](bool now) {
    button->setText(ExpanderCaption(title, now));
    if (folded) folded->setVisible(now);
  });
  return button;
}

QLabel* Heading(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& title, const QString& note,
                const QColor& noteColour) {
  QHBoxLayout* rowLayout = nullptr;
  QWidget* row = Row(parent, rowLayout);
  auto* label = new QLabel(title, row);
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(Style::Ink(kWhite, true));
  rowLayout->addWidget(label);
  QLabel* result = label;
  if (!note.isEmpty()) {
    result = SheetRows::TextCell(row, note, noteColour, 0);
    rowLayout->addWidget(result);
  }
  rowLayout->addStretch(1);
  column->addWidget(row);
  said << (note.isEmpty() ? QStringLiteral("heading\t%1").arg(title)
                          : QStringLiteral("heading\t%1\t%2").arg(title, note));
  return result;
}

QLabel* Pairs(QWidget* parent, QVBoxLayout* column, QStringList& said, const QString& topic, const QString& key,
              const QStringList& values, const QList<QColor>& colours, bool small) {
  QHBoxLayout* rowLayout = nullptr;
  QWidget* row = Row(parent, rowLayout);
  const QString shownKey = key == QLatin1String("ground")  ? QStringLiteral("Sources")
                           : key == QLatin1String("route") ? QStringLiteral("Model choice")
                                                           : key;
  QLabel* keyCell = SheetRows::TextCell(row, shownKey, kGrey, 72);
  keyCell->setStyleSheet(Style::Ink(kGrey, false) + (small ? SmallFont() : QString()));
  rowLayout->addWidget(keyCell);
  QLabel* last = keyCell;
  for (int i = 0; i < values.size(); ++i) {
    QColor colour = i < colours.size() ? colours.at(i) : kSilver;
    if (values.at(i) == QLatin1String("-")) colour = kGrey;
    const bool isLast = i == values.size() - 1;
    QLabel* cell = isLast ? SheetRows::ValueCell(row, values.at(i), colour)
                          : SheetRows::TextCell(row, values.at(i), colour, 0);
    if (!isLast) cell->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    if (small) cell->setStyleSheet(cell->styleSheet() + SmallFont());
    rowLayout->addWidget(cell, isLast ? 1 : 0);
    last = cell;
  }
  column->addWidget(row);
  said << QStringLiteral("%1\t%2\t%3").arg(topic, key, values.join(u'\t'));
  return last;
}

namespace {

// Asks the person before an address outside the project opens; only the person can say
// yes, never the model's hand.
bool CellsPersonAgrees(QWidget* parent, const QString& title, const QString& text, const QString& informative) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Open | QMessageBox::Cancel, parent);
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(informative);
  // The address is the model's or a project file's text: it is shown as it stands, never
  // as markup with links.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
  }
  box.button(QMessageBox::Open)->setProperty("handRefuse", OpenOutsideIsThePersons());
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Open;
}

}  // namespace

QString OpenOutsideIsThePersons() {
  return QStringLiteral("only the person opens an address outside the open project");
}

void OpenSource(QWidget* parent, const QString& address, const QString& project) {
  if (!address.startsWith(QLatin1String("http://")) && !address.startsWith(QLatin1String("https://"))) {
    // A file of the project opens at once; any other the person sees before it opens.
    const QString full =
        QDir::cleanPath(QDir(project.isEmpty() ? QDir::currentPath() : project).absoluteFilePath(address));
    QString inside;
    QString why;
    if ((!project.isEmpty() && Sidecar::Inside(project, full, inside, why)) ||
        CellsPersonAgrees(parent, QStringLiteral("Open File"),
                          QStringLiteral("Open %1 outside the project?").arg(QFileInfo(full).fileName()),
                          QStringLiteral("The file lies outside the open project:\n%1").arg(full)))
      QDesktopServices::openUrl(QUrl::fromLocalFile(full));
    return;
  }
  // A model's answer can name any address: a person sees where it leads before it opens.
  const QUrl url(address, QUrl::TolerantMode);
  if (!url.isValid()) return;
  const QString host = url.host(QUrl::FullyDecoded);
  if (CellsPersonAgrees(parent, QStringLiteral("Open Link"),
                        QStringLiteral("Open %1 in your browser?").arg(host.isEmpty() ? QStringLiteral("this link") : host),
                        QStringLiteral("The address came from a model's answer:\n%1").arg(address)))
    QDesktopServices::openUrl(url);
}

}  // namespace AssistCells

/*
 * Makes the common parts of a preferences page: heading and form, named rows, reason lines, and
 * the reset button at the bottom. A page starts with StartPage, adds rows to the returned form and
 * usually ends with ResetButton. A row's state lives in dynamic properties on its control, which
 * is how Grey can find the row's name later and how search and readout recognise rows and reasons.
 */
#include "settings/PreferencesWindowKit.h"

#include "common/HandId.h"
#include "common/Style.h"
#include "settings/PreferencesWindow.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kKitTitle(0xc8, 0xc8, 0xc8);
const QColor kKitMuted(0x8a, 0x8f, 0x98);
const QColor kKitLabel(0xc0, 0xc0, 0xc0);
const QColor kKitLabelGreyed(0x6a, 0x6a, 0x6a);

// The hand reads why on whichever part of a composite control it lands.
void KitSetWhy(QWidget* control, const QString& reason) {
  // findChildren leaves out the control itself, so it is added by hand.
  QList<QWidget*> all = control->findChildren<QWidget*>();
  all.prepend(control);
  // An invalid QVariant removes the property altogether, so a freed control carries no empty
  // reason.
  for (QWidget* widget : all) widget->setProperty("handWhy", reason.isEmpty() ? QVariant() : QVariant(reason));
}

}  // namespace

namespace PreferencesWindowKit {

PageMade StartPage(const QString& title, const QString& blurb) {
  PageMade made;
  made.page = new QWidget;
  made.layout = new QVBoxLayout(made.page);
  made.layout->setContentsMargins(16, 12, 16, 12);
  made.layout->setSpacing(8);
  auto* heading = new QLabel(title, made.page);
  QFont font = heading->font();
  font.setWeight(QFont::Bold);
  font.setPixelSize(14);
  heading->setFont(font);
  heading->setStyleSheet(Style::Ink(kKitTitle, false));
  made.layout->addWidget(heading);
  // Without a blurb no label is made, so no blank line or extra spacing appears under the heading.
  if (!blurb.isEmpty()) {
    auto* line = new QLabel(blurb, made.page);
    line->setWordWrap(true);
    line->setStyleSheet(Style::Ink(kKitMuted, false));
    made.layout->addWidget(line);
  }
  made.form = new QFormLayout;
  made.form->setHorizontalSpacing(8);
  made.form->setVerticalSpacing(4);
  made.form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  made.form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // Adding the form here fixes its place: whatever a page adds to the layout afterwards comes
  // below the form, even if the rows are filled in later.
  made.layout->addLayout(made.form);
  return made;
}

// The form takes over both the name and the control. An empty reason makes a live row; any other
// makes it greyed, with the reason beneath.
QLabel* Row(QFormLayout* form, const QString& label, QWidget* control, const QString& reason) {
  auto* name = new QLabel(label);
  name->setMinimumWidth(150);
  name->setStyleSheet(Style::Ink(kKitLabel, false));
  control->setProperty("prefLabel", label);
  // The row's name greys and comes back with its control, so that a row that is live
  // never looks off.
  control->setProperty("prefRowName", QVariant::fromValue<QObject*>(name));
  form->addRow(name, control);
  if (reason.isEmpty()) return nullptr;
  control->setEnabled(false);
  name->setStyleSheet(Style::Ink(kKitLabelGreyed, false));
  KitSetWhy(control, reason);
  return PreferencesWindow::UnderRow(form, reason, true);
}

// An empty reason means available. The control must not be null, but the reason line may be.
void Grey(QWidget* control, QLabel* reasonLine, const QString& reason) {
  control->setEnabled(reason.isEmpty());
  KitSetWhy(control, reason);
  // A control that was not placed by Row has no such property; the cast then gives null and only
  // the control changes.
  if (auto* name = qobject_cast<QLabel*>(control->property("prefRowName").value<QObject*>()))
    name->setStyleSheet(Style::Ink(reason.isEmpty() ? kKitLabel : kKitLabelGreyed, false));
  if (!reasonLine) return;
  reasonLine->setText(reason);
  reasonLine->setVisible(!reason.isEmpty());
}

QString Tilde(const QString& path) {
  const QString home = QDir::homePath();
  // The slash is part of the test. With the home folder /home/ana, "/home/ana/Parts" becomes
  // "~/Parts", while "/home/anabel" and "/home/ana" itself stay as they are.
  if (!path.startsWith(home + QLatin1Char('/'))) return path;
  return QLatin1Char('~') + path.mid(home.size());
}

QPushButton* ResetButton(PageMade& made, const QString& key, const QString& reason) {
  // This stretch takes the free height and pushes the button down, so call it after the page's
  // other content is in.
  made.layout->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* button = new QPushButton(QStringLiteral("Reset to Defaults"), made.page);
  HandId(button, QStringLiteral("preferences.%1.reset").arg(key));
  row->addWidget(button);
  made.layout->addLayout(row);
  if (!reason.isEmpty()) {
    button->setEnabled(false);
    button->setProperty("handWhy", reason);
    button->setToolTip(reason);
  }
  return button;
}

}  // namespace PreferencesWindowKit

QLabel* PreferencesWindow::UnderRow(QFormLayout* form, const QString& text, bool isReason) {
  auto* line = new QLabel(text);
  // Reasons may quote what a person typed.
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  line->setStyleSheet(Style::Ink(kKitMuted, false));
  if (isReason) line->setProperty("prefReason", true);
  line->setContentsMargins(0, 0, 0, 4);
  // Added without a label, the line spans both columns; search and readout recognise notes and
  // reasons by that.
  form->addRow(line);
  return line;
}

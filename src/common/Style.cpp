/*
 * Builds style sheet text for Qt widgets and applies none of it. Ink and Barred each word the
 * style of one widget from the colours given, while Sheet joins rules for the widget classes and
 * then fills their numbered markers from a palette. A marker's number is the colour's place in
 * that palette, so the rules and the palette have to be changed together.
 */
#include "common/Style.h"

namespace Style {

// Both markers are filled in one call, so neither value is searched for markers; without bold the
// second becomes nothing. Pure red in bold gives color: #ff0000; font-weight: bold; after the
// transparent background.
QString Ink(const QColor& colour, bool bold) {
  return QStringLiteral("background: transparent; color: %1;%2")
      .arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString());
}

// border: 0 has to stand before border-left, as the shorthand would otherwise wipe out the bar.
// The text colour is fixed at #c0c0c0, the same as the second colour of Sheet's palette.
QString Barred(const QColor& bar) {
  return QStringLiteral(
             "background: transparent; color: %1; border: 0; border-left: 3px solid %2; padding-left: 6px;")
      .arg(QColor(192, 192, 192).name(), bar.name());
}

QString Sheet() {
  // Each rule stands as written, doubled blanks included, so that the sheet reads
  // the same in every build; markers %10 to %19 are markers of their own.
  QString sheet = QStringLiteral("QWidget { background: %1; color: %2; font-size: ") + QString::number(12) +
                  QStringLiteral("px; }");
  // Where two rules with equally specific selectors match, the later one wins, so order counts: a
  // pressed button is usually hovered too, and gets the pressed background because that rule
  // follows the hover one. A percent sign followed by a digit is read as a marker anywhere in
  // these texts.
  static const char* const kRules[] = {
      "QMainWindow::separator { background: %3; width: 4px; height: 4px; }",
      "QDockWidget { titlebar-close-icon: none; titlebar-normal-icon: none; }",
      "QDockWidget::title { background: %4; padding: 5px 8px; border: 0; }",
      "QTabBar::tab { background: %3; color: %5; padding: 4px 14px; border: 0; min-height: 16px; }",
      "QTabBar::tab:selected { background: transparent; color: %6; border-bottom: 2px solid %8; }",
      "QTabBar::tab:hover { color: %6; }",
      "QTreeView, QListView, QTableView { background: %7; alternate-background-color: %1;  "
      "selection-background-color: %8; selection-color: %6; border: 0; }",
      "QTreeView::item, QListView::item { padding: 3px 2px; }",
      "QHeaderView::section { background: %4; color: %9; padding: 4px 8px; border: 0; }",
      "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: %10; color: %2;  border: 1px solid %11; "
      "border-radius: 2px; padding: 3px 6px; }",
      "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus {  border: 1px solid %8; }",
      // A greyed control reads greyed, as the buttons do: the rule above inks every one alike.
      "QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QComboBox:disabled, QLabel:disabled, "
      "QCheckBox:disabled, QRadioButton:disabled { color: %16; }",
      "QComboBox QAbstractItemView { background: %12; border: 1px solid %13; }",
      "QPushButton, QToolButton { background: %12; color: %2; border: 1px solid %13;  border-radius: 2px; "
      "padding: 4px 10px; }",
      "QPushButton:hover, QToolButton:hover { background: %14; color: %6; }",
      "QPushButton:pressed, QToolButton:pressed { background: %15; }",
      "QPushButton:disabled, QToolButton:disabled { color: %16; border-color: %3; }",
      "QPushButton[primary=\"true\"] { background: %8; color: %6; border-color: %8; }",
      "QPushButton[primary=\"true\"]:hover { background: %18; }",
      "QPushButton[primary=\"true\"]:pressed { background: %15; }",
      "QPushButton[primary=\"true\"]:disabled { background: %12; color: %16; border-color: %3; }",
      "QToolButton:checked { background: %19; color: %6; border-bottom: 2px solid %8; }",
      "QToolBar { background: %4; border: 0; spacing: 3px; padding: 3px 6px; }",
      "QMenuBar { background: %1; color: %2; }",
      "QMenuBar::item:selected { background: %8; color: %6; }",
      "QMenu { background: %12; color: %2; border: 1px solid %13; }",
      "QMenu::item { padding: 4px 26px; }",
      "QMenu::item:selected { background: %8; color: %6; }",
      "QMenu::item:disabled { color: %16; }",
      "QMenu::separator { height: 1px; background: %13; margin: 4px 10px; }",
      "QStatusBar { background: %3; color: %17; }",
      "QScrollBar:vertical, QScrollBar:horizontal { background: %7; border: 0; }",
      "QScrollBar::handle { background: %11; border-radius: 3px; min-height: 24px; }",
      "QScrollBar::handle:hover { background: %14; }",
      "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }",
      "QSplitter::handle { background: %3; }",
  };
  for (const char* rule : kRules) sheet += QString::fromLatin1(rule);
  // The first colour fills %1 and the nineteenth %19. Every number from 1 to 19 has to stay in use
  // in the sheet: %17 appears only in the status bar rule, and without it the seventeenth colour
  // would go to %18 and the eighteenth to %19.
  static const QColor kPalette[] = {
      QColor(0x15, 0x15, 0x15), QColor(0xc0, 0xc0, 0xc0), QColor(0x1a, 0x1a, 0x1a), QColor(0x2f, 0x2f, 0x2f),
      QColor(0xc8, 0xc8, 0xc8), QColor(0xff, 0xff, 0xff), QColor(0x24, 0x24, 0x24), QColor(0x00, 0x70, 0xe0),
      QColor(0xc8, 0xc8, 0xc8), QColor(0x0f, 0x0f, 0x0f), QColor(0x38, 0x38, 0x38), QColor(0x38, 0x38, 0x38),
      QColor(0x4c, 0x4c, 0x4c), QColor(0x57, 0x57, 0x57), QColor(0x00, 0x50, 0xa0), QColor(0x6a, 0x6a, 0x6a),
      QColor(0x8a, 0x8f, 0x98), QColor(0x0e, 0x86, 0xff), QColor(0x2a, 0x3a, 0x4f),
  };
  // One argument at a time: each fills every place of the lowest marker left.
  for (const QColor& colour : kPalette) sheet = sheet.arg(colour.name());
  return sheet;
}

}  // namespace Style

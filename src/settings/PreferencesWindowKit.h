#pragma once

// The helpers every preferences page is built from, so that all pages look alike and
// the window's search, its readout and the model's hand read any page the same way.
// They mark what they build with the dynamic properties "prefLabel" (a row's label on
// its control), "prefReason" (a line that says why a row is greyed) and "handWhy" (why
// a control is unavailable).

#include <QString>

#include <functional>

struct NavPreset;
class QColor;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace PreferencesWindowKit {

struct PageMade {
  QWidget* page = nullptr;  // no parent: the window owns it once placed
  QVBoxLayout* layout = nullptr;
  QFormLayout* form = nullptr;  // inside layout
};

PageMade StartPage(const QString& title, const QString& blurb);
// Returns the reason line when the row is greyed at build, else null.
QLabel* Row(QFormLayout* form, const QString& label, QWidget* control, const QString& reason);
// Greys or frees a row after the page is built; the row's label keeps its colour.
void Grey(QWidget* control, QLabel* reasonLine, const QString& reason);
// The path with the home folder shown as "~".
QString Tilde(const QString& path);
// Puts the page's "Reset to Defaults" at its bottom right; the page connects it.
QPushButton* ResetButton(PageMade& made, const QString& key, const QString& reason);
// The Buttons row of the Navigation section: the preset's description without the
// gestures it treats as everyone does.
QString MouseLines(const NavPreset& preset);
// One colour of the Graphics page: a swatch that opens the colour dialog and the
// colour's text; onPick gets every colour chosen or typed that the toolkit can read.
QWidget* ColourRow(const QString& handId, const QColor& colour, const std::function<void(const QColor&)>& onPick);

}  // namespace PreferencesWindowKit

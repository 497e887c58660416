#pragma once
// The row builders of the render panel: headings, facts that explain themselves on
// the panel's info line, labelled control rows, hidden note lines and the footer
// strip with its outcome, clock and progress lines.

#include <QColor>
#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace RenderRows {

struct Footer {
  QHBoxLayout* layout = nullptr;
  QLabel* outcome = nullptr;
  QLabel* clock = nullptr;
  QLabel* progress = nullptr;
};

void Heading(QVBoxLayout* rows, const QString& text);
// A named row whose value label reads "-" in slate grey until it is said.
QLabel* Fact(QVBoxLayout* rows, QLabel* info, const QString& rowName, const QString& label, const QString& reason);
QWidget* Control(QVBoxLayout* rows, QLabel* info, const QString& rowName, const QString& label, QWidget* control,
                 const QString& reason);
QLabel* Note(QVBoxLayout* rows, const QColor& colour);
// Writes the text into the value label in the colour and gives its row the reason.
void Say(QLabel* value, QLabel* info, const QString& text, const QColor& colour, const QString& reason);
// The reason held by the named row of the page, or why there is none.
QString ReasonOf(const QWidget* page, const QString& rowName);
Footer BuildFooter(QWidget* panel, QLabel* info, const QString& title, const QString& reason);

}  // namespace RenderRows

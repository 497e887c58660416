#pragma once

// The scan workbench's control surface, in a dock of the window (or over a view's corner):
// the thirteen scan commands in captioned rows, the fitting tolerance, the scan's
// opacity, the section plane, the lists of curves and surfaces, a result line and an
// info line for the reasons of greyed commands. It runs nothing itself: presses,
// toggles, ticks and choices leave it as signals.

#include <array>
#include <functional>

#include <QFrame>
#include <QHash>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;
struct ScanDoc;

class ScanPanel : public QFrame {
  Q_OBJECT

 public:
  struct Command {
    const char* name;   // how the command is pressed, noted and reported; the tool tip
    const char* group;  // the caption of its row
    const char* label;  // what its button shows
    bool checkable;     // a mode that stays pressed
  };
  static const Command kCommands[13];

  // Made as a child of the parent: a dock that holds it, or a view whose resizes it follows.
  explicit ScanPanel(QWidget* parent);
  ~ScanPanel() override;

  // A small bold caption in the panel's grey.
  static QLabel* Caption(const QString& text, QWidget* parent);

  // Enables or greys one command and gives its cell the reason; an unknown name does nothing.
  void Note(const QString& name, bool canAct, const QString& reason);
  // Rebuilds both lists from the document (none leaves them empty) without a signal.
  void Fill(const ScanDoc* doc, int current);
  bool CanAct(const QString& name) const;
  // Unchecks a mode without announcing it; an unknown name does nothing.
  void UncheckQuietly(const QString& name);
  // The reason last noted on the command's cell; empty for an unknown name.
  QString ReasonOf(const QString& name) const;
  // Clicks the command's button as a person would; an unknown name does nothing.
  void Click(const QString& name);
  // The command's button and the cell that holds its reason; null for an unknown name.
  QPushButton* ButtonOf(const QString& name) const { return buttons.value(name); }
  QWidget* CellOf(const QString& name) const { return cells.value(name); }
  static QStringList Commands();

  double ToleranceMm() const;
  // A tolerance written as its box writes it ("0.100 mm"): the figure typed reads the
  // same in the lines that report it.
  QString ToleranceSaid(double mm) const;
  QString SectionAxis() const;
  double SectionOffsetMm() const;
  int OpacityPercent() const;

  void Say(const QString& text);
  // A line with figures in it, written again in the units chosen whenever they change,
  // until another line is said.
  void SayFigures(std::function<QString()> line);
  // How the line now said is written again; empty for a line without figures.
  const std::function<QString()>& SaidAgain() const { return sayAgain; }
  QString Said() const;
  // "ticked" or "open", a blank and the row's text, one line per row.
  QStringList CurveRows() const;
  QStringList SurfaceRows() const;

  // Over a view the panel keeps to the view's top-left corner; held by a dock it is laid
  // out by the dock.
  void Place();
  bool Docked() const;
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void Pressed(const QString& name);
  void Toggled(const QString& name, bool on);
  void CurveTicked(int index, bool on);
  void SurfaceTicked(int index, bool on);
  void SurfaceChosen(int index);
  void OpacityChanged(int percent);

 protected:
  bool event(QEvent* event) override;

 private:
  void NoteHome();
  // The tolerance, opacity and section boxes: two rows on the card, three in a dock.
  void PlaceBoxes(bool docked);

  QLabel* title = nullptr;
  QList<QBoxLayout*> groups;  // a caption and its row of buttons each
  QHash<QString, QPushButton*> buttons;
  QHash<QString, QWidget*> cells;
  QHash<QString, QString> reasons;  // as last noted, before any markup of the tool tip
  QDoubleSpinBox* tolerance = nullptr;
  QComboBox* axis = nullptr;
  QDoubleSpinBox* offset = nullptr;
  QSpinBox* opacity = nullptr;
  QGridLayout* boxes = nullptr;
  std::array<QLabel*, 4> boxLabels{};  // Tolerance, Opacity, Section, at
  QListWidget* curves = nullptr;
  QListWidget* surfaces = nullptr;
  QLabel* info = nullptr;
  QLabel* result = nullptr;
  std::function<QString()> sayAgain;
  bool filling = false;
};

#pragma once

// The assistant hub: a whole page of the centre stack over the one assistant state,
// at full size: whether the assistant is on and how it works, what is selected, the
// limits of a job, what one cycle costs, how each task is done by hand, whether the
// window keeps its own notes, and everything that was run. Every control writes
// straight into the state, and the page redraws from the state's signals.

#include <QString>
#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTreeWidget;
class SlmState;

class SlmHub : public QWidget {
  Q_OBJECT

 public:
  SlmHub(SlmState* state, QWidget* parent);
  ~SlmHub() override;

  // Scrolls the page so that the estimate is in view.
  void ShowEstimate();

  void NoteWays();
  void NoteSubject();
  void Redraw();
  void NoteEstimate();
  void TakeLimits();
  void NoteLimits();

  // A section heading whose meaning shows on the info line while it has the pointer
  // or the focus.
  QWidget* Titled(QWidget* parent, const QString& title, const QString& meaning);

 private:
  QWidget* BuildWays(QWidget* parent);
  QWidget* BuildJob(QWidget* parent);
  QWidget* BuildEstimate(QWidget* parent);
  QWidget* BuildByHand(QWidget* parent);
  QWidget* BuildWatching(QWidget* parent);
  void FinishLimits();

 public:
  SlmState* state = nullptr;
  QLabel* info = nullptr;
  QScrollArea* scroll = nullptr;
  QRadioButton* alone = nullptr;
  QRadioButton* together = nullptr;
  QRadioButton* delegated = nullptr;
  QLabel* powerLine = nullptr;
  QLabel* providerLine = nullptr;
  QLabel* subject = nullptr;
  QLineEdit* purpose = nullptr;
  QCheckBox* money = nullptr;
  QCheckBox* time = nullptr;
  QCheckBox* distance = nullptr;
  QDoubleSpinBox* usd = nullptr;
  QSpinBox* minutes = nullptr;
  QSpinBox* steps = nullptr;
  QLabel* limitsSaid = nullptr;
  QLabel* enforced = nullptr;
  QLabel* estimateTitle = nullptr;
  QLabel* estimateBody = nullptr;
  QCheckBox* changeNotes = nullptr;
  QTreeWidget* acts = nullptr;
  QLabel* actsCount = nullptr;

 private:
  bool noting = false;  // the mode buttons are being set from the state
  bool taking = false;  // the limit fields are being set from, or read into, the state
};

// Parameters of the part in hand: named values that feature fields take as $name. The
// engine keeps and resolves them; the window lists, sets and removes them with one
// part session request and shows them in the Change Parameters dialog.
#include "window/part/PartCommandsFamily.h"

#include "window/PartOnSession.h"
#include "window/part/PartCommandsContext.h"
#include "window/WindowEvents.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "engine/EngineSession.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

const QString kParamsNoPart = QStringLiteral("No editable part. Open a part or create a body.");

// A parameter's member as cell text: a string as it is, a number in its shortest form,
// a flag as true or false, anything else empty.
QString ParamText(const QJsonValue& value) {
  if (value.isString()) return value.toString();
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

// Only a number goes through Figures. A string, a flag or a missing member falls back to
// ParamText, so an absent value gives an empty cell.
QString ParamValueText(const QJsonValue& value) {
  if (!value.isDouble()) return ParamText(value);
  return Figures::TrimZeros(Figures::Number(value.toDouble(), 6));
}

// The column numbers follow the order of the header labels and of the texts list in
// ShowParameters; a new column has to be added in all three places and in the table's column
// count.
enum ParamColumn { kParamName = 0, kParamExpression = 1, kParamValue = 2, kParamUnit = 3, kParamComment = 4 };

}  // namespace

// True means only that the request was sent. The engine's verdict comes later in the callback,
// through the window's refusal text and ParametersChanged, so why is filled just when nothing
// could be sent.
bool PartCommandsFamily::AskParam(const QString& how, const QString& name, const QString& value, QString& why) {
  EngineSession* session = window.Session();
  if (!session || !session->alive || window.PartInHand().lastAnswer.isEmpty()) {
    why = kParamsNoPart;
    return false;
  }
  QJsonObject request{{QStringLiteral("op"), QStringLiteral("part.param")}, {QStringLiteral("how"), how}};
  const bool list = how == QLatin1String("list");
  if (!list) request.insert(QStringLiteral("name"), name.trimmed());
  // A plain figure such as "2.5" goes as the JSON number 2.5, while "2 mm" or "2 * wall + 6 mm"
  // does not read as a number and goes as text. The C locale keeps the point as decimal sign
  // whatever the system's language.
  if (how == QLatin1String("set")) {
    const QString text = value.trimmed();
    // "1,000" is a text for the engine to judge, not a thousand.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool number = false;
    const double read = c.toDouble(text, &number);
    // A number that JSON cannot carry goes as the text, for the engine to judge.
    request.insert(QStringLiteral("value"), number && std::isfinite(read) ? QJsonValue(read) : QJsonValue(text));
  }
  // The dialog shows a kept refusal before anything else, so one from an earlier request must be
  // gone before this answer refills it.
  window.ClearHandRefusal();
  // A set or a remove can change what the part resolves to, so the spec in hand is emptied before
  // the request leaves and AskPartSpec is called after a success. A plain list changes nothing and
  // leaves the spec alone.
  if (!list) window.PartInHand().spec = QJsonObject{};
  // The answer comes after this method has returned, and the family may be gone by then; the
  // callback checks this pointer before it touches the window.
  const QPointer<PartCommandsFamily> self(this);
  session->Ask(request, [self, list](const EngineSession::Answer& answer) {
    if (!self) return;
    // A refusal is announced like a change: the dialog refills from the list still in hand, which
    // puts an edited cell back to its kept expression and shows the reason.
    if (!answer.done) {
      self->window.TookHandRefusal(answer.reason);
      self->window.NoteParametersChanged();
      return;
    }
    if (list) {
      // The kept list is replaced as a whole; an answer without a "parameters" array leaves it
      // empty.
      self->window.PartInHand().parameters = answer.answer.value(QStringLiteral("parameters")).toArray();
      self->window.NoteParametersChanged();
      return;
    }
    self->window.TookHandAnswer(answer.answer);
    self->window.NoteParametersChanged();
    // The preview is asked for from the spec's own callback, so it follows the spec. That is a
    // second wait, hence the second check of self.
    self->window.AskPartSpec([self] {
      if (self) self->window.AskPartPreview();
    });
  });
  return true;
}

// Edits made in the dialog do not write the outcome into the table themselves. They go out through
// AskParam, and the table is rebuilt by fill when ParametersChanged comes back.
void PartCommandsFamily::ShowParameters() {
  auto* dialog = new QDialog(&window.Host());
  // Closing deletes the dialog with its child widgets. The connections below name the dialog as
  // their context, so they end with it and their raw table, said and field pointers are not used
  // afterwards.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QStringLiteral("Change Parameters"));
  HandId(dialog, QStringLiteral("parameters"));
  dialog->resize(640, 420);
  auto* layout = new QVBoxLayout(dialog);
  auto* table = new QTableWidget(0, 5, dialog);
  table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Expression"), QStringLiteral("Value"),
                                    QStringLiteral("Unit"), QStringLiteral("Comment")});
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->verticalHeader()->setVisible(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  HandId(table, QStringLiteral("parameters.table"));
  layout->addWidget(table);
  auto* said = new QLabel(dialog);
  // Reasons from the engine land here; as plain text, a "<" in one is shown and not read as
  // markup.
  said->setTextFormat(Qt::PlainText);
  said->setWordWrap(true);
  HandId(said, QStringLiteral("parameters.said"));
  layout->addWidget(said);
  auto* row = new QHBoxLayout;
  auto* name = new QLineEdit(dialog);
  name->setPlaceholderText(QStringLiteral("name, e.g. wall"));
  HandId(name, QStringLiteral("parameters.name"));
  auto* expression = new QLineEdit(dialog);
  expression->setPlaceholderText(QStringLiteral("expression, e.g. 2 mm or 2 * wall + 6 mm"));
  HandId(expression, QStringLiteral("parameters.expression"));
  auto* add = new QPushButton(QStringLiteral("Add"), dialog);
  HandId(add, QStringLiteral("parameters.add"));
  auto* remove = new QPushButton(QStringLiteral("Remove"), dialog);
  HandId(remove, QStringLiteral("parameters.remove"));
  row->addWidget(name, 1);
  row->addWidget(expression, 2);
  row->addWidget(add, 0);
  row->addWidget(remove, 0);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  HandIdButtons(buttons, QStringLiteral("parameters"));
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(buttons);

  // True while the table is being filled, so that its own writes send nothing.
  auto filling = std::make_shared<bool>(false);
  // Both this lambda and the itemChanged handler outlive the method, so they share the flag
  // through a shared_ptr and not through a local variable.
  const auto fill = [this, table, said, filling] {
    *filling = true;
    const QJsonArray& listed = window.PartInHand().parameters;
    // Setting the count first drops rows left over from a longer list; setItem then replaces the
    // items of the rows that stay.
    table->setRowCount(int(listed.size()));
    for (int r = 0; r < listed.size(); ++r) {
      const QJsonObject entry = listed[r].toObject();
      const QStringList texts{entry.value(QStringLiteral("name")).toString(),
                              ParamText(entry.value(QStringLiteral("expression"))),
                              ParamValueText(entry.value(QStringLiteral("value"))),
                              entry.value(QStringLiteral("unit")).toString(), QString()};
      for (int c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        // Expression is the one column a person may edit, which matches the column test in the
        // itemChanged handler.
        if (c != kParamExpression) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (c == kParamComment) item->setToolTip(QStringLiteral("The engine keeps no comment on a parameter yet."));
        table->setItem(r, c, item);
      }
    }
    // A refusal comes first, then the hint for an empty list; with neither, the label is cleared
    // so that an old message does not linger.
    if (!window.HandRefusal().isEmpty()) {
      said->setText(window.HandRefusal());
    } else if (listed.isEmpty()) {
      said->setText(QStringLiteral("No parameters yet. Add one below; a feature field takes it as $name."));
    } else {
      said->clear();
    }
    *filling = false;
  };
  // This shows the list already in hand at once; the answer to the list request at the end refills
  // it.
  fill();
  connect(&window.Events(), &WindowEvents::ParametersChanged, dialog, fill);
  connect(table, &QTableWidget::itemChanged, dialog, [this, table, said, filling](QTableWidgetItem* item) {
    if (*filling || item->column() != kParamExpression) return;
    const QTableWidgetItem* named = table->item(item->row(), kParamName);
    QString why;
    if (!AskParam(QStringLiteral("set"), named ? named->text() : QString(), item->text(), why)) said->setText(why);
  });
  connect(add, &QPushButton::clicked, dialog, [this, name, expression, said] {
    if (name->text().trimmed().isEmpty() || expression->text().trimmed().isEmpty()) {
      said->setText(QStringLiteral("A parameter needs a name and an expression."));
      return;
    }
    QString why;
    if (!AskParam(QStringLiteral("set"), name->text(), expression->text(), why)) {
      said->setText(why);
      return;
    }
    // The fields are emptied once the request is sent; a later refusal appears in the label.
    name->clear();
    expression->clear();
  });
  connect(remove, &QPushButton::clicked, dialog, [this, table, said] {
    // currentRow is -1 while no cell is current, and that must not reach item().
    const int current = table->currentRow();
    const QTableWidgetItem* named = current < 0 ? nullptr : table->item(current, kParamName);
    if (!named) {
      said->setText(QStringLiteral("Select the parameter to remove first."));
      return;
    }
    QString why;
    if (!AskParam(QStringLiteral("remove"), named->text(), QString(), why)) said->setText(why);
  });
  QString ignored;
  // Asked after fill is connected, so that the answer finds the table listening.
  AskParam(QStringLiteral("list"), QString(), QString(), ignored);
  parametersDialog = dialog;
  dialog->show();
}

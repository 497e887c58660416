#include "common/SaveFileDialog.h"
#include "common/Sentences.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

QString WithFilterSuffix(const QString& path, const QString& filter) {
  if (path.isEmpty()) return path;
  const QFileInfo typed(path);
  // A name that ends in a dot, or is nothing but a dot-name, has an ending of its own or
  // means one: left as typed.
  if (typed.fileName().contains(QLatin1Char('.'))) return path;
  // The patterns stand in the brackets when the filter has a title, else they are it.
  static const QRegularExpression kBracketed(QStringLiteral("\\(([^)]*)\\)"));
  const QRegularExpressionMatch bracketed = kBracketed.match(filter);
  const QString patterns = bracketed.hasMatch() ? bracketed.captured(1) : filter;
  // An ending may have parts of its own, as a project's ".keskproj.json" has.
  static const QRegularExpression kEnding(QStringLiteral("^\\*\\.([A-Za-z0-9_+-]+(?:\\.[A-Za-z0-9_+-]+)*)$"));
  for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch ending = kEnding.match(pattern);
    if (ending.hasMatch()) return path + QLatin1Char('.') + ending.captured(1);
  }
  return path;
}

QString TypeNamedByFilter(const QString& fileName, const QString& filters) {
  static const QRegularExpression kTitled(QStringLiteral("^(.*\\S)\\s*\\(([^)]*)\\)$"));
  for (const QString& filter : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch titled = kTitled.match(filter.trimmed());
    if (!titled.hasMatch()) continue;
    for (const QString& pattern : titled.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (pattern == QLatin1String("*")) continue;
      const QRegularExpression glob(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
      if (glob.match(fileName).hasMatch()) return titled.captured(1);
    }
  }
  return QString();
}

namespace {

// The save dialog's list types a file by the filters it was given before the desktop's
// guess by ending, which names a machine's program after a science data format.
class FilterTypes : public QFileIconProvider {
 public:
  explicit FilterTypes(const QString& filters) : filters(filters) {}
  QString type(const QFileInfo& info) const override {
    const QString named = info.isFile() ? TypeNamedByFilter(info.fileName(), filters) : QString();
    return named.isEmpty() ? QFileIconProvider::type(info) : named;
  }

 private:
  QString filters;
};

}  // namespace

QString SaveNameTooLong(const QString& typed, const QString& filter) {
  const QString name = QFileInfo(WithFilterSuffix(typed.trimmed(), filter)).fileName();
  const qsizetype bytes = name.toUtf8().size();
  if (bytes <= kMostFileNameBytes) return QString();
  return QStringLiteral("A file name holds at most %1 bytes, and this one holds %2 with its ending: shorten it to save.")
      .arg(QString::number(kMostFileNameBytes), QString::number(bytes));
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        QFileDialog::Options options) {
  // The dialog's own: as QFileDialog::getSaveFileName makes it, with a line under it that
  // says why Save is greyed when the name typed is longer than a file name can be. The
  // dialog greys Save for such a name and says nothing; a desktop's own dialog, where one
  // is used, has no such line to add and says so in its own way.
  // Made before the dialog, which only borrows it.
  FilterTypes types(filter);
  QFileDialog dialog(parent, caption, start, filter);
  dialog.setObjectName(QStringLiteral("SaveFileDialog"));
  dialog.setIconProvider(&types);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOptions(options);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (grid && typed) {
    auto* note = new QLabel(&dialog);
    note->setObjectName(QStringLiteral("SaveNameNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->hide();
    grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    auto noteName = [&dialog, typed, note] {
      const QString why = SaveNameTooLong(typed->text(), dialog.selectedNameFilter());
      note->setText(Sentences::StandingAlone(why));
      note->setVisible(!why.isEmpty());
    };
    QObject::connect(typed, &QLineEdit::textChanged, note, noteName);
    QObject::connect(&dialog, &QFileDialog::filterSelected, note, noteName);
    noteName();
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  const QString path = dialog.selectedFiles().constFirst();
  const QString chosen = dialog.selectedNameFilter();
  // A filter list of one: the dialog may leave chosen empty when nothing was changed.
  return WithFilterSuffix(path, chosen.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : chosen);
}

/*
 * Gives controls their names and keeps controlsRevision moving whenever one of those names
 * changes, so that a reader holding an older count knows to look again. HandIdButtons works out a
 * name for each button of a box and passes it to HandId, while DropHandIds takes names back from a
 * whole tree.
 */
#include "common/HandId.h"

#include "common/ModelHand.h"

#include <QAbstractButton>
#include <QHash>
#include <QVariant>

std::uint64_t controlsRevision = 0;

void HandId(QObject* control, const QString& id) {
  if (!control) return;
  const QVariant current = control->property("handId");
  // An unset property reads as an empty string, so an empty id on a control without one stops here
  // too, and the revision stays put.
  if (current.toString() == id) return;
  if (!current.isValid()) QObject::connect(control, &QObject::destroyed, [] { ++controlsRevision; });
  control->setProperty("handId", id);
  ++controlsRevision;
}

void DropHandIds(QObject* root) {
  if (!root) return;
  if (root->property("handId").isValid()) {
    root->setProperty("handId", QVariant());
    ++controlsRevision;
  }
  for (QObject* child : root->children()) DropHandIds(child);
}

void HandIdButtons(QDialogButtonBox* box, const QString& prefix) {
  if (!box) return;
  static const QHash<int, QString> kRoles = {
      {QDialogButtonBox::Ok, QStringLiteral("ok")},
      {QDialogButtonBox::Save, QStringLiteral("save")},
      {QDialogButtonBox::SaveAll, QStringLiteral("save-all")},
      {QDialogButtonBox::Open, QStringLiteral("open")},
      {QDialogButtonBox::Yes, QStringLiteral("yes")},
      {QDialogButtonBox::YesToAll, QStringLiteral("yes-to-all")},
      {QDialogButtonBox::No, QStringLiteral("no")},
      {QDialogButtonBox::NoToAll, QStringLiteral("no-to-all")},
      {QDialogButtonBox::Abort, QStringLiteral("abort")},
      {QDialogButtonBox::Retry, QStringLiteral("retry")},
      {QDialogButtonBox::Ignore, QStringLiteral("ignore")},
      {QDialogButtonBox::Close, QStringLiteral("close")},
      {QDialogButtonBox::Cancel, QStringLiteral("cancel")},
      {QDialogButtonBox::Discard, QStringLiteral("discard")},
      {QDialogButtonBox::Help, QStringLiteral("help")},
      {QDialogButtonBox::Apply, QStringLiteral("apply")},
      {QDialogButtonBox::Reset, QStringLiteral("reset")},
      {QDialogButtonBox::RestoreDefaults, QStringLiteral("restore-defaults")},
  };
  for (QAbstractButton* button : box->buttons()) {
    const auto found = kRoles.constFind(int(box->standardButton(button)));
    // A button without a standard role is named from its text; with the prefix "new-part", Ok
    // becomes "new-part.ok".
    const QString word = found != kRoles.cend() ? *found : ModelHand::Slug(button->text());
    HandId(button, prefix + u'.' + word);
  }
}

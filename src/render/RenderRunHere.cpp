/*
 * Makes a button for repeating a server job locally, and judges from a failure text whether the
 * server was at fault.
 */
#include "render/RenderRunHere.h"

#include "common/HandId.h"

#include <QPushButton>

namespace RunHere {

QPushButton* Button(QWidget* parent, const QString& verb, const QString& handId, bool& busy,
                    std::function<bool(QString&)> start, std::function<void(const QString&)> report) {
  auto* button = new QPushButton(QStringLiteral("Run Locally"), parent);
  HandId(button, handId);
  button->setToolTip(
      QStringLiteral("runs the same %1 on this machine instead of the server, and the record says so").arg(verb));
  button->hide();
  // The click handler keeps this address, so busy must outlive the button.
  bool* flag = &busy;
  QObject::connect(button, &QPushButton::clicked, button, [flag, start, report] {
    QString why;
    *flag = true;
    // start runs to its end inside the click, so busy covers just that call.
    const bool started = start(why);
    *flag = false;
    if (!started) report(why);
  });
  return button;
}

bool FromTheServer(const QString& text) {
  return text.contains(QLatin1String("ssh://")) || text.contains(QLatin1String("compute host"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("render host"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("remote version cannot be checked"));
}

}  // namespace RunHere

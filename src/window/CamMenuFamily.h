#pragma once

// The CAM menu: the CAM job, its pages and operations, the profile toolpath and the
// G-code, and what milling does not offer; the Profile Toolpath dialog.

#include <QObject>
#include <QString>

class MenusContext;

class CamMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit CamMenuFamily(MenusContext& window);
  ~CamMenuFamily() override;

  void BuildCamMenu();
  void ProfileToolpathDialog();

 private:
  MenusContext& window;
};

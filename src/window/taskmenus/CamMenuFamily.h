#pragma once

// The CAM menu: the CAM job, its pages and operations, the profile toolpath and the
// G-code, and what milling does not offer; the Profile Toolpath dialog.

#include <QObject>
#include <QString>

class CamMenuContext;

class CamMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit CamMenuFamily(CamMenuContext& window);
  ~CamMenuFamily() override;

  void BuildCamMenu();
  void ProfileToolpathDialog();

 private:
  CamMenuContext& window;
};

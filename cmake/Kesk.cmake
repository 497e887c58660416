# Shared build helpers.

# Qt headers every Qt target leans on; compiled once per target.
set(KESK_QT_PCH
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
  <QtCore/QMap> <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QJsonArray>
  <QtCore/QJsonValue> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QProcess>
  <QtCore/QTimer> <QtCore/QPointer> <QtCore/QSettings> <QtCore/QRegularExpression>
  <functional> <memory> <vector> <string>)

function(kesk_qt_pch target)
  target_precompile_headers(${target} PRIVATE ${KESK_QT_PCH})
endfunction()

function(kesk_widgets_pch target)
  target_precompile_headers(${target} PRIVATE ${KESK_QT_PCH} <QtWidgets/QWidget>
    <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QApplication>)
endfunction()

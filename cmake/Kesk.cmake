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

# With globbed sources, Ninja's record of what the moc step read does not know a
# file that appeared since the last build, so the step would be skipped and the new
# file's "X.moc" missing. Naming every source as a dependency reruns it.
function(kesk_moc_sees_new_files target)
  get_target_property(sources ${target} SOURCES)
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${sources})
endfunction()

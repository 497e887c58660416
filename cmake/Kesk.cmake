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

# One precompiled header per configuration, made once and reused by every library and
# program with the same flags, instead of once per target: kesk_pch for the product,
# kesk_test_pch for the test programs. GCC takes a precompiled header only where every
# macro is defined exactly as when it was made, so every reuser links the same Qt
# modules (KESK_QT_MODULES: Qt's "QT_<MODULE>_LIB" macros follow the links) and the
# test programs share one set of definitions. A fuzz build of its own (clang) keeps one
# header per target.
set(KESK_WIDGETS_PCH ${KESK_QT_PCH} <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton>
    <QtWidgets/QApplication>)
set(KESK_QT_MODULES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::OpenGL Qt6::OpenGLWidgets
    Qt6::PrintSupport Qt6::Svg Qt6::Xml Qt6::Concurrent)

# kesk_make_shared_pch(<name> [TEST]) makes the target that makes the header.
function(kesk_make_shared_pch name)
  if(KESK_FUZZ AND NOT KESK_FUZZ_BESIDE)
    return()
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Makes a precompiled header that other targets reuse.\n")
  endif()
  add_library(${name} STATIC ${source})
  target_link_libraries(${name} PRIVATE ${KESK_QT_MODULES})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(ARGV1 STREQUAL "TEST")
    target_link_libraries(${name} PRIVATE Qt6::Test)
    kesk_test_definitions(${name})
    target_precompile_headers(${name} PRIVATE ${KESK_WIDGETS_PCH} <QtTest/QtTest>)
  else()
    target_precompile_headers(${name} PRIVATE ${KESK_WIDGETS_PCH})
  endif()
endfunction()

# kesk_widgets_pch(<target> [TEST]): reuse the shared header, or make one per target
# where there is none to share.
function(kesk_widgets_pch target)
  set(shared kesk_pch)
  set(extra)
  if(ARGV1 STREQUAL "TEST")
    set(shared kesk_test_pch)
    set(extra <QtTest/QtTest>)
  endif()
  if(TARGET ${shared})
    target_precompile_headers(${target} REUSE_FROM ${shared})
  else()
    target_precompile_headers(${target} PRIVATE ${KESK_WIDGETS_PCH} ${extra})
  endif()
endfunction()

# With globbed sources, Ninja's record of what the moc step read does not know a
# file that appeared since the last build, and the step's other dependencies are
# order-only, so the step would be skipped and the new file's "X.moc" missing. When
# the list of a target's sources changes, its moc stamp is removed at configure time,
# which makes the step run again.
function(kesk_moc_sees_new_files target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} BINARY_DIR)
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${sources})
  string(SHA1 digest "${sources}")
  set(seen ${dir}/CMakeFiles/${target}.sources-seen)
  set(before "")
  if(EXISTS ${seen})
    file(READ ${seen} before)
  endif()
  if(NOT before STREQUAL digest)
    file(REMOVE ${dir}/${target}_autogen/timestamp)
    file(WRITE ${seen} ${digest})
  endif()
endfunction()

# The folders of each library, from the layer table: its "build kesk_base:" and
# "build kesk_window:" lines name layers, groups or folders, a layer or group standing
# for its folders.
# The folders that the words of a row name, a layer or a group standing for the folders
# named before it; run in the reader's scope, where the names read so far are known.
macro(kesk_layer_folders words_var folders_var)
  set(${folders_var})
  foreach(word ${${words_var}})
    if(word IN_LIST names)
      list(APPEND ${folders_var} ${kesk_layer_group_${word}})
    else()
      list(APPEND ${folders_var} ${word})
    endif()
  endforeach()
endmacro()

function(kesk_read_layer_table table)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines)
  set(names)
  set(base)
  set(window)
  foreach(line ${lines})
    if(line MATCHES "^(group|layer) +([^ :]+) *:(.*)$")
      set(name ${CMAKE_MATCH_2})
      separate_arguments(words UNIX_COMMAND "${CMAKE_MATCH_3}")
      kesk_layer_folders(words folders)
      set(kesk_layer_group_${name} ${folders})
      list(APPEND names ${name})
    elseif(line MATCHES "^build +(kesk_base|kesk_window) *:(.*)$")
      set(target ${CMAKE_MATCH_1})
      separate_arguments(words UNIX_COMMAND "${CMAKE_MATCH_2}")
      kesk_layer_folders(words folders)
      if(target STREQUAL "kesk_base")
        set(base ${folders})
      else()
        set(window ${folders})
      endif()
    endif()
  endforeach()
  if(NOT base OR NOT window)
    message(FATAL_ERROR "${table} builds no kesk_base or no kesk_window")
  endif()
  set(KESK_BASE_FOLDERS ${base} PARENT_SCOPE)
  set(KESK_WINDOW_FOLDERS ${window} PARENT_SCOPE)
endfunction()

# kesk_unity(<target>): the product libraries are compiled a batch of sources at a time,
# which spends the precompiled header and the shared headers once per batch instead
# of once per file. The price is that the helpers in a file's unnamed namespace share a
# scope with the rest of its batch, so they need names of their own (a clash stops every
# build at once, never only CI's). Most of a product file's compile is reading the
# window's own headers, optimised with -Og or not: batches of 32 take about a third
# less processor time than batches of 8. An optional second argument sets the batch
# size: the test programs take batches of 64, since each of their files is mostly the
# same test framework's templates and the window's headers (a fifth less processor time
# than batches of 16, and a sixth less again than 32; 128 gain nothing on two cores).
set(KESK_UNITY_BATCH 32 CACHE STRING "Sources per batch in the product libraries")
function(kesk_unity target)
  if(KESK_UNITY)
    set(batch ${KESK_UNITY_BATCH})
    if(ARGC GREATER 1)
      set(batch ${ARGV1})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# A family of the main window sees the window only through its own context: none of
# its files, nor any context, may include the window itself or the window's answer to
# the contexts. Every room of the window is read, at any
# depth. Run with -DWINDOW=<src/window>.
file(GLOB_RECURSE files "${WINDOW}/*Family*.cpp" "${WINDOW}/*Family*.h" "${WINDOW}/*Context.h" "${WINDOW}/*Context*.cpp")
set(broken 0)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  if(name MATCHES "^MainWindowContext\\.")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "^#include \"window/(MainWindow|MainWindowContext)\\.h\"")
  foreach(line IN LISTS lines)
    message("${name}: ${line}: a family sees the window only through its context")
    math(EXPR broken "${broken} + 1")
  endforeach()
endforeach()
list(LENGTH files count)
if(count LESS 100)
  message(FATAL_ERROR "only ${count} family and context files under ${WINDOW}: is that the window's folder?")
endif()
if(broken GREATER 0)
  message(FATAL_ERROR "${broken} family or context files reach past their context")
endif()

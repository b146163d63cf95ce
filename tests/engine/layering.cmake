# What the build's include roots let through (src/CMakeLists.txt, numbrook_layer): each target
# finds only the headers of the targets it links, so an include across the layers already fails
# the build. Two ways around that remain, and fail here:
# - the rules (src/engine), the plans and the services' interfaces link QtCore alone, yet Qt's
#   include root also holds its GUI and widget modules: <QtGui/QColor> compiles there;
# - a relative include ("../shell/WelcomeScreen.h") is found beside the including file, past
#   every include root.
#   cmake -DSOURCE_DIR=<repository> -P layering.cmake

set(faults "")

file(GLOB_RECURSE source_files ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
if(NOT source_files)
    message(FATAL_ERROR "no sources found under ${SOURCE_DIR}/src")
endif()
foreach(file ${source_files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    foreach(line ${lines})
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        set(faults "${faults}\n  ${shown}: ${line} (a relative include)")
    endforeach()
endforeach()

set(interfaces Clock.h InputBoxService.h MessageBoxService.h RandomSource.h SettingsStorage.h
               SoundDriver.h)
file(GLOB core_only_files ${SOURCE_DIR}/src/engine/*.h ${SOURCE_DIR}/src/engine/*.cpp
     ${SOURCE_DIR}/src/plans/*.h ${SOURCE_DIR}/src/plans/*.cpp)
foreach(header ${interfaces})
    list(APPEND core_only_files ${SOURCE_DIR}/src/platform/${header})
endforeach()
# Qt's GUI and widget modules, by module path or by the class headers the rules could be
# tempted to use.
set(gui_header_pattern
    "^(QtGui|QtWidgets|QtPrintSupport|QtSvg)/|^Q(Widget|Painter|Color|Font|Pixmap|Image|Palette|Screen|Region|Label|Application|GuiApplication|Icon|KeyEvent|MouseEvent)$")
foreach(file ${core_only_files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" included "${line}")
        if(included MATCHES "${gui_header_pattern}")
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
            set(faults
                "${faults}\n  ${shown}: #include <${included}> (a GUI header below the windows)")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "includes past the layers:${faults}")
endif()
message(STATUS "every layer includes only what it may")

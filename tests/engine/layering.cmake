# Fails when a layer includes what it must not. Downwards only:
#   app -> screens (shell, setup, drill, results, progress) -> controls -> plans; platform;
#   engine -> plans
# - the rules (src/engine) include themselves, the plans and the plain platform interfaces, and
#   no GUI or widget header of Qt;
# - the plans only themselves; the plain interfaces only each other;
# - the controls only themselves and the plans;
# - a screen never includes the flow (src/app) nor another screen: of another screen folder only
#   the shared window kit of src/shell (the window base, key preview, click guard ...).
# - the history (src/history) includes the rules, the platform and itself only; the history
#   module (src/historymodule) those and the progress window;
# - the flow (src/app) reaches the history and the progress window only through the module's
#   interface (platform/HistoryModule.h) and its loader, never by including them.
#   cmake -DSOURCE_DIR=<repository> -P layering.cmake

set(interfaces Clock.h InputBoxService.h MessageBoxService.h RandomSource.h SettingsStorage.h
               SoundDriver.h)
set(allowed_engine engine/ plans/)
foreach(header ${interfaces})
    list(APPEND allowed_engine platform/${header})
endforeach()
set(allowed_plans plans/)
set(allowed_interfaces)
foreach(header ${interfaces})
    list(APPEND allowed_interfaces platform/${header})
endforeach()

set(allowed_controls controls/ plans/)
# What every screen may use of src/shell besides its own files.
set(window_kit screenbase/
)
set(faults "")

# Every project include of `file` must start with one of `allowed` (an entry ending in "/" is a
# folder, any other a whole path).
function(check_includes file allowed)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
        set(ok FALSE)
        foreach(entry ${allowed})
            if(entry MATCHES "/$")
                string(FIND "${included}" "${entry}" at)
                if(at EQUAL 0)
                    set(ok TRUE)
                endif()
            elseif(included STREQUAL entry)
                set(ok TRUE)
            endif()
        endforeach()
        if(NOT ok)
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
            set(faults "${faults}\n  ${shown}: #include \"${included}\"")
        endif()
    endforeach()
    set(faults "${faults}" PARENT_SCOPE)
endfunction()

file(GLOB engine_files ${SOURCE_DIR}/src/engine/*.h ${SOURCE_DIR}/src/engine/*.cpp)
file(GLOB plan_files ${SOURCE_DIR}/src/plans/*.h ${SOURCE_DIR}/src/plans/*.cpp)
if(NOT engine_files OR NOT plan_files)
    message(FATAL_ERROR "no sources found under ${SOURCE_DIR}/src/engine and src/plans")
endif()
foreach(file ${engine_files})
    check_includes(${file} "${allowed_engine}")
endforeach()
foreach(file ${plan_files})
    check_includes(${file} "${allowed_plans}")
endforeach()
foreach(header ${interfaces})
    check_includes(${SOURCE_DIR}/src/platform/${header} "${allowed_interfaces}")
endforeach()

# Qt's GUI and widget modules, by module path or by the class headers the rules could be
# tempted to use.
set(gui_header_pattern
    "^(QtGui|QtWidgets|QtPrintSupport|QtSvg)/|^Q(Widget|Painter|Color|Font|Pixmap|Image|Palette|Screen|Region|Label|Application|GuiApplication|Icon|KeyEvent|MouseEvent)$")
foreach(file ${engine_files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" included "${line}")
        if(included MATCHES "${gui_header_pattern}")
            file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
            set(faults "${faults}\n  ${shown}: #include <${included}> (a GUI header in the rules)")
        endif()
    endforeach()
endforeach()

file(GLOB control_files ${SOURCE_DIR}/src/controls/*.h ${SOURCE_DIR}/src/controls/*.cpp)
foreach(file ${control_files})
    check_includes(${file} "${allowed_controls}")
endforeach()

# A screen folder's files: the rules, plans, controls and platform, their own folder except its
# other screens, and the window kit.
foreach(folder shell setup drill results progress)
    file(GLOB screen_files ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp)
    if(NOT screen_files)
        message(FATAL_ERROR "no sources found under ${SOURCE_DIR}/src/${folder}")
    endif()
    file(GLOB own_screens RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/${folder}/*Screen.h
         ${SOURCE_DIR}/src/${folder}/AboutBox.h)
    foreach(file ${screen_files})
        get_filename_component(stem ${file} NAME_WE)
        set(allowed engine/ plans/ controls/ platform/ ${window_kit} ${folder}/${stem}.h)
        file(GLOB own RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/${folder}/*.h)
        foreach(header ${own})
            list(FIND own_screens ${header} is_screen)
            if(is_screen EQUAL -1)
                list(APPEND allowed ${header})
            endif()
        endforeach()
        check_includes(${file} "${allowed}")
    endforeach()
endforeach()

file(GLOB history_files ${SOURCE_DIR}/src/history/*.h ${SOURCE_DIR}/src/history/*.cpp)
if(NOT history_files)
    message(FATAL_ERROR "no sources found under ${SOURCE_DIR}/src/history")
endif()
foreach(file ${history_files})
    check_includes(${file} "engine/;platform/;history/")
endforeach()
file(GLOB module_files ${SOURCE_DIR}/src/historymodule/*.h ${SOURCE_DIR}/src/historymodule/*.cpp)
foreach(file ${module_files})
    check_includes(${file} "engine/;platform/;history/;progress/")
endforeach()
file(GLOB app_files ${SOURCE_DIR}/src/app/*.h ${SOURCE_DIR}/src/app/*.cpp ${SOURCE_DIR}/src/main.cpp)
foreach(file ${app_files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(history|historymodule|progress)/")
    foreach(line ${lines})
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        set(faults "${faults}\n  ${shown}: ${line} (the history only through its module)")
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "includes across the layers:${faults}")
endif()
message(STATUS "every layer includes only what it may")

# Fails when the rules or the window plans include what they must not: the rules (src/engine)
# may include themselves, the plans and the plain platform interfaces only; the plans only
# themselves; the plain interfaces only each other. Widget and GUI headers are kept out by the
# libraries' links (QtCore alone), which this does not repeat.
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

if(faults)
    message(FATAL_ERROR "includes across the layers:${faults}")
endif()
message(STATUS "rules, plans and platform interfaces include only what they may")

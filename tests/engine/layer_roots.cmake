# Which headers each library's include path reaches, as the compiler looks for "folder/Name.h":
# a header of a layer above, of another screen, or of the history from the flow must be out of
# reach, so that including it fails the build; the layers below stay in reach.
#   cmake -DROOTS_<target>=<dir>|<dir>... -P layer_roots.cmake   (tests/engine/CMakeLists.txt)

# Each case: a target, then "+header" for one it must reach and "-header" for one it must not.
set(cases
    "numbrook_plans +plans/WindowPlan.h -engine/Score.h -platform/RandomSource.h"
    "numbrook_interfaces +platform/RandomSource.h -plans/Palette.h -engine/SessionRecord.h
     -platform/SettingsFile.h"
    "numbrook_engine +plans/Palette.h +platform/RandomSource.h +platform/SettingsStorage.h
     -platform/SettingsFile.h -platform/HistoryRecorder.h -platform/QtDialogs.h -controls/Colours.h
     -screenbase/Screen.h"
    "numbrook_platform +engine/SessionRecord.h +platform/Clock.h -platform/QtDialogs.h
     -platform/SdlSoundDriver.h -controls/Colours.h"
    "numbrook_sdl +platform/SoundDriver.h -engine/SoundModule.h -platform/QtDialogs.h"
    "numbrook_platform_qt +engine/Placement.h +platform/HistoryModule.h -controls/Colours.h
     -screenbase/Screen.h"
    "numbrook_controls +plans/WindowPlan.h -engine/Score.h -platform/QtDialogs.h
     -screenbase/Screen.h"
    "numbrook_screenbase +controls/ClientArea.h +engine/Placement.h -shell/WelcomeScreen.h
     -drill/DrillScreen.h -app/ScreenFlow.h"
    "numbrook_shell +screenbase/Screen.h -setup/OperationChoiceScreen.h -drill/DrillScreen.h
     -results/ResultsScreen.h -app/ScreenFlow.h"
    "numbrook_setup +screenbase/Screen.h +engine/QuestionPool.h -shell/WelcomeScreen.h
     -drill/DrillScreen.h -results/ResultsScreen.h -app/ScreenFlow.h"
    "numbrook_drill +screenbase/KeyPreview.h +controls/SSCommand.h -shell/WelcomeScreen.h
     -setup/OperationChoiceScreen.h -results/ResultsScreen.h -app/ScreenFlow.h"
    "numbrook_results +screenbase/DoubleClickGuard.h -shell/WelcomeScreen.h
     -setup/OperationChoiceScreen.h -drill/DrillScreen.h -app/ScreenFlow.h"
    "numbrook_history +engine/SessionRecord.h +platform/HistoryRecorder.h
     -progress/ProgressWindow.h -controls/Colours.h -screenbase/Screen.h -app/ScreenFlow.h"
    "numbrook_progress +history/HistoryReading.h -app/ScreenFlow.h -screenbase/Screen.h"
    "numbrook_app +shell/WelcomeScreen.h +drill/DrillScreen.h +platform/QtDialogs.h
     -history/LocalHistory.h -progress/ProgressWindow.h")

set(faults "")
foreach(case ${cases})
    separate_arguments(items UNIX_COMMAND "${case}")
    list(POP_FRONT items target)
    if(NOT DEFINED ROOTS_${target})
        message(FATAL_ERROR "no include path given for ${target}")
    endif()
    string(REPLACE "|" ";" roots "${ROOTS_${target}}")
    foreach(item ${items})
        string(SUBSTRING "${item}" 0 1 sign)
        string(SUBSTRING "${item}" 1 -1 header)
        set(found "")
        foreach(root ${roots})
            if(NOT found AND EXISTS "${root}/${header}")
                set(found "${root}")
            endif()
        endforeach()
        if(sign STREQUAL "+" AND NOT found)
            set(faults "${faults}\n  ${target} does not reach ${header}")
        elseif(sign STREQUAL "-" AND found)
            set(faults "${faults}\n  ${target} reaches ${header} (through ${found})")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "include paths across the layers:${faults}")
endif()
message(STATUS "each library reaches the layers below it only")

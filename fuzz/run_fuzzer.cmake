# Runs one fuzz target for a fixed number of inputs, from its seed corpus. New inputs the fuzzer
# finds go to a fresh folder in the build tree so the seed corpus in the source tree stays as
# kept; a failing input is saved there as crash-*, leak-* or timeout-* for replaying:
#   build-fuzz/<target> build-fuzz/work/<target>/crash-...
foreach(var FUZZER SEEDS DICTIONARY WORK RUNS MAX_SECONDS MAX_LEN)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_fuzzer.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/found)

execute_process(
    COMMAND ${FUZZER}
            -runs=${RUNS}
            -max_total_time=${MAX_SECONDS}
            # An input is a settings file or a few typed answers; none may take a second.
            -timeout=10
            -max_len=${MAX_LEN}
            -dict=${DICTIONARY}
            -artifact_prefix=${WORK}/
            -print_final_stats=1
            ${WORK}/found ${SEEDS}
    RESULT_VARIABLE result
    ERROR_VARIABLE log
    ECHO_ERROR_VARIABLE)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); the input is saved in ${WORK}")
endif()

# The time cap only guards against a hung machine; a run that stopped short of its inputs has
# not tested what it claims to.
string(REGEX MATCH "stat::number_of_executed_units: ([0-9]+)" executed "${log}")
if(NOT executed OR CMAKE_MATCH_1 LESS RUNS)
    message(FATAL_ERROR "${FUZZER} ran ${CMAKE_MATCH_1} of ${RUNS} inputs within "
                        "${MAX_SECONDS} s")
endif()

# One test run of a fuzz target (cmake -P), given
#   FUZZER   the target's executable,
#   CORPUS   its kept corpus in the source tree, which is only read,
#   WORK     a folder of this run in the build tree, for the corpus it grows and what it finds,
#   SECONDS  0 to replay the kept corpus once, otherwise how long to fuzz a copy of it.
# A finding fails the run and prints the input that caused it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/findings)
if(SECONDS EQUAL 0)
    set(inputs -runs=0 ${CORPUS})
else()
    file(COPY ${CORPUS}/ DESTINATION ${WORK}/corpus)
    set(inputs -max_total_time=${SECONDS} ${WORK}/corpus)
endif()
execute_process(COMMAND ${FUZZER} -timeout=60 -artifact_prefix=${WORK}/findings/ ${inputs}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(GLOB findings ${WORK}/findings/*)
    foreach(finding IN LISTS findings)
        file(SIZE ${finding} size)
        file(READ ${finding} bytes LIMIT 4096 HEX)
        message("${finding}: ${size} bytes, in hex (at most the first 4096):\n${bytes}")
    endforeach()
    message(FATAL_ERROR "${FUZZER} failed (${result}). Once fixed, keep the input in ${CORPUS}.")
endif()

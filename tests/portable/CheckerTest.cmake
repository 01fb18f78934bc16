# Runs the portable check on the fixtures: the bad ones must fail it with the file, the call and the
# SDL function to use named; the good one must pass.
function(run_check kind result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DOBJECT_LIST=${OBJECTS}/objects-${kind}.txt
                    -DSOURCES=${FIXTURES}/${kind} -DSOURCE_ROOT=${FIXTURES} -DNM=${NM}
                    -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_text output text)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check's report lacks \"${text}\":\n${output}")
  endif()
endfunction()

run_check(bad code output)
if(code EQUAL 0)
  message(FATAL_ERROR "the check passed fixtures that call getenv and std::filesystem:\n${output}")
endif()
expect_text("${output}" "ReadsTheEnvironment.cpp: uses getenv, which the game cannot call on Android: SDL_getenv")
expect_text("${output}" "ListsAFolder.cpp: uses std::filesystem::")
expect_text("${output}" "bad/SleepsOnTheMainThread.h: uses #include <unistd.h>")
expect_text("${output}" "bad/ListsAFolder.cpp: uses #include <filesystem>")

run_check(good code output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the check refused a fixture that only asks SDL:\n${output}")
endif()
message(STATUS "the portable check refuses getenv, std::filesystem and <unistd.h>, and accepts SDL's own")

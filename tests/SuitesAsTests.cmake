# Run after a test executable is built: lists its tests and writes one ctest test per test suite, which
# runs the suite's tests in one process. Starting a process per test (the program's libraries, the
# sanitizers' runtime, the toolkit) cost CI more than most tests themselves. The random user's rounds
# (suites "Walked/..." and "Found/...") are the exception: each round is a ctest test of its own, since
# a round at the pace of a MIDI cable mostly waits for the cable, and rounds side by side share that
# wait instead of adding it up.
#   -D EXECUTABLE=<test executable> -D OUTPUT=<file ctest includes> -D SECONDS_PER_TEST=<timeout share>
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
    set(tests_${suite} "")
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
    list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()
# A round of the random user: its own time limit, and a cost that starts the rounds before the suites,
# so that the waits of the rounds overlap with the suites' work.
set(seconds_per_round 900)
set(cost_per_round 1000)
set(content "")
foreach(suite IN LISTS suites)
  if(suite MATCHES "^(Walked|Found)/")
    foreach(test IN LISTS tests_${suite})
      string(APPEND content
             "add_test([==[${suite}.${test}]==] \"${EXECUTABLE}\" [==[--gtest_filter=${suite}.${test}]==])\n"
             "set_tests_properties([==[${suite}.${test}]==] PROPERTIES TIMEOUT ${seconds_per_round} "
             "COST ${cost_per_round})\n")
    endforeach()
    continue()
  endif()
  math(EXPR timeout "${count_${suite}} * ${SECONDS_PER_TEST}")
  # The largest suites start first, so the last ones running side by side end together.
  string(APPEND content
         "add_test([==[${suite}]==] \"${EXECUTABLE}\" [==[--gtest_filter=${suite}.*]==])\n"
         "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${timeout} COST ${count_${suite}})\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")

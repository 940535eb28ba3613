# Plays a scenario that must fail, and checks that it fails the way it says.
# The file's own comment lines say how:
#   # exits N          the exit status (1: a check failed, 2: the file is wrong)
#   # prints TEXT      the output (stdout or stderr) holds TEXT (no semicolon: a list)
# Run by ctest as: cmake -DFAREWAY=... -DFILE=... -P failing.cmake
# With -DEXIT=N -DPRINTS=TEXT the expectations are given here instead (for a
# FILE that is no readable scenario, such as a folder).
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED EXIT)
  file(STRINGS "${FILE}" exits REGEX "^# exits [0-9]+$")
  file(STRINGS "${FILE}" prints REGEX "^# prints ")
  list(LENGTH exits count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${FILE}: needs exactly one line '# exits N', has ${count}")
  endif()
  string(REGEX REPLACE "^# exits " "" EXIT "${exits}")
  list(TRANSFORM prints REPLACE "^# prints " "")
else()
  set(prints "${PRINTS}")
endif()
if(prints STREQUAL "")
  message(FATAL_ERROR "${FILE}: says nothing it prints ('# prints TEXT')")
endif()

execute_process(COMMAND "${FAREWAY}" --headless --scenario "${FILE}" RESULT_VARIABLE rc OUTPUT_VARIABLE stdout
                ERROR_VARIABLE stderr)
set(output "${stdout}${stderr}")
set(wrong "")
if(NOT rc STREQUAL EXIT)
  string(APPEND wrong "exit status ${rc}, not ${EXIT}\n")
endif()
foreach(text IN LISTS prints)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    string(APPEND wrong "nothing printed holds: ${text}\n")
  endif()
endforeach()
if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "${FILE}:\n${wrong}--- it printed:\n${output}")
endif()

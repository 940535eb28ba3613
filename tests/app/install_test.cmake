# The game installed as a desktop game is played from a folder of its own,
# and a program copied out of the build folder still finds the source tree's
# data. Run by ctest as: cmake -DBUILD_DIR=... -DWORK=... -DSCENARIO=... -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

set(prefix "${WORK}/prefix")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere" "${WORK}/away")

function(install_build)
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
  endif()
endfunction()

# Plays the scenario with program from the folder "elsewhere", on fresh saved
# progress each time; out gets its exit status and output.
set(plays 0)
function(play program out)
  math(EXPR plays "${plays} + 1")
  set(plays ${plays} PARENT_SCOPE)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=FAREWAY_DATA_DIR
                          "${program}" --headless --scenario "${SCENARIO}" --data-dir "${WORK}/save-${plays}"
                  WORKING_DIRECTORY "${WORK}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE stdout
                  ERROR_VARIABLE stderr)
  set(${out} "exit ${rc}\n${stdout}${stderr}" PARENT_SCOPE)
endfunction()

install_build()
foreach(part bin/fareway share/fareway/levels/outdoor.json share/fareway/ads.json
             share/applications/fareway.desktop share/icons/hicolor/scalable/apps/fareway.svg)
  if(NOT EXISTS "${prefix}/${part}")
    message(FATAL_ERROR "the installation has no ${part}")
  endif()
endforeach()
file(GLOB module "${prefix}/lib*/fareway/libfareway_window.so")
if(NOT module)
  message(FATAL_ERROR "the installation has no window module under ${prefix}/lib*/fareway")
endif()

# The installed game reads its own copy of the data: a broken one stops it, named.
file(WRITE "${prefix}/share/fareway/links.json" "{")
play("${prefix}/bin/fareway" result)
if(NOT result MATCHES "${prefix}/share/fareway/links.json:1:2:")
  message(FATAL_ERROR "the installed game did not read its own share/fareway/links.json:\n${result}")
endif()

install_build()
play("${prefix}/bin/fareway" result)
if(NOT result MATCHES "^exit 0\n" OR NOT result MATCHES "[1-9][0-9]* passed, 0 failed")
  message(FATAL_ERROR "the installed game did not play the scenario:\n${result}")
endif()

# A build folder outside the source tree: the source tree's data is the last place looked in.
file(COPY "${BUILD_DIR}/fareway" DESTINATION "${WORK}/away")
play("${WORK}/away/fareway" result)
if(NOT result MATCHES "^exit 0\n" OR NOT result MATCHES "[1-9][0-9]* passed, 0 failed")
  message(FATAL_ERROR "a program away from the source tree did not find its data:\n${result}")
endif()
file(REMOVE_RECURSE "${WORK}")

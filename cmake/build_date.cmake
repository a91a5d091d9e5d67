# Writes the header with the build date that the banner shows, in the form of the
# compiler's __DATE__ " " __TIME__ ("Dec  4 2026 09:15:02", UTC), so that the same
# sources always build the same binary: the date is SOURCE_DATE_EPOCH when it is set,
# else the date of the last commit, else the date of the top CMakeLists.txt; never the
# clock. The header is rewritten only when the date changes, so a build without a new
# commit recompiles nothing.
#   cmake -DSOURCE_DIR=DIR -DOUTPUT=FILE -P build_date.cmake
cmake_minimum_required(VERSION 3.20)

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  find_program(GIT_EXECUTABLE git)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C "${SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE git_status)
    if(NOT git_status EQUAL 0)
      set(epoch "")
    endif()
  endif()
endif()
if(epoch MATCHES "^[0-9]+$")
  # string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set, instead of the clock.
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP date "%b %d %Y %H:%M:%S" UTC)
else()
  file(TIMESTAMP "${SOURCE_DIR}/CMakeLists.txt" date "%b %d %Y %H:%M:%S" UTC)
endif()
# __DATE__ pads the day with a blank, not a zero.
string(REGEX REPLACE "^([A-Z][a-z][a-z]) 0" "\\1  " date "${date}")

string(CONCAT text "// The build date shown in the banner (written by cmake/build_date.cmake).\n"
                   "#pragma once\n"
                   "#define ZORVANE_BUILD_DATE \"${date}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()

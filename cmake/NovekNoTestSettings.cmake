# cmake -DRELEASE="<file>|..." -DHOOKED=<file> -P NovekNoTestSettings.cmake
# RELEASE lists the objects and archives that go into the program users
# run as they are built without the test settings; none of them may hold
# the name of one (NOVEK_TEST_...). HOOKED is the same platform layer built
# with them, which must: the look finds what it looks for.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "|" ";" RELEASE "${RELEASE}")
set(found)
foreach(f IN LISTS RELEASE)
  file(STRINGS "${f}" hits REGEX "NOVEK_TEST_")
  if(hits)
    list(APPEND found "${f}: ${hits}")
  endif()
endforeach()
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "test settings in the program users run:\n${found}")
endif()
file(STRINGS "${HOOKED}" hits REGEX "NOVEK_TEST_(STOP|FAIL|REPLACE|NOMEM)")
list(LENGTH hits n)
if(n LESS 4)
  message(FATAL_ERROR "the test build's ${HOOKED} should name the four test settings, found: ${hits}")
endif()

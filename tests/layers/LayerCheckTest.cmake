# cmake -DCHECKER=<CheckLayers.cmake> -DWORK=<scratch folder> -P LayerCheckTest.cmake
# Each case: a file, the line it holds, and what the checker must say ("" = the tree passes).
cmake_minimum_required(VERSION 3.25)
set(cases
  "platform/engine/A.cpp|#include \"platform/system/B.h\"|"
  "platform/engine/A.cpp|#include \"game/data/B.h\"|platform/ never includes game/"
  "platform/render/web/A.cpp|#  include  \"sdk/core/B.h\"|platform/ never includes sdk/"
  "platform/net/A.h|// #include \"game/data/B.h\"|"
  "platform/net/A.h|#include \"nlohmann/json.hpp\"|"
  "sdk/core/A.cpp|#include \"game/ui/B.h\"|sdk/ never includes game/"
  "sdk/core/A.cpp|#include \"sdk/analytics/B.h\"|sdk/core sits below sdk/analytics"
  "sdk/ads/A.cpp|#include \"sdk/core/B.h\"|"
  "game/data/A.cpp|#include \"game/services/B.h\"|game/data sits below game/services"
  "game/play/A.h|#include \"game/ui/B.h\"|game/play sits below game/ui"
  "game/services/A.cpp|#include \"game/data/B.h\"|"
  "game/ui/A.cpp|#include \"sdk/analytics/B.h\"|"
  "game/ui/A.cpp|#include \"game/extras/B.h\"|folder game/extras has no place in the layer order"
  "game/extras/A.cpp|#include \"game/data/B.h\"|folder game/extras has no place in the layer order")

set(n 0)
set(failures)
foreach(c ${cases})
  string(REPLACE "|" ";" fields "${c}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(LENGTH fields count)
  set(expect "")
  if(count GREATER 2)
    list(GET fields 2 expect)
  endif()
  math(EXPR n "${n} + 1")
  set(tree ${WORK}/${n})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "#pragma once\n${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECKER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${file} with '${line}' should pass, the checker said:\n${out}")
    endif()
  else()
    string(FIND "${out}" "${expect}" at)
    if(rc EQUAL 0 OR at LESS 0)
      list(APPEND failures "${file} with '${line}' should fail with '${expect}', the checker said (rc ${rc}):\n${out}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${n} trees checked")

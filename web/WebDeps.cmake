# The libraries of the browser build, from the sysroot that scripts/build-web-deps made
# (SPIRE_WEB_SYSROOT), under the names the desktop build's find_package gives them.
if(NOT SPIRE_WEB_SYSROOT)
  message(FATAL_ERROR "SPIRE_WEB_SYSROOT is not set: configure through scripts/build-web")
endif()
set(sys ${SPIRE_WEB_SYSROOT})

# Threads keep the engine's and the SDK's model: every object gets atomics. The threaded
# program links them into shared memory (the page must be cross-origin isolated, which
# orq-server --web does), the other into plain memory (web/CMakeLists.txt).
add_compile_options(-pthread)
# The game catches exceptions (bad JSON, failed writes); emscripten ignores them by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# This emscripten's libc++ has coroutines only as <experimental/coroutine>.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

function(spire_web_lib name)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;DEFS;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${A_LIBS})
    list(APPEND libs ${sys}/lib/${l})
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs} ${A_DEPS})
  target_include_directories(${name} SYSTEM INTERFACE ${sys}/include)
  if(A_INCLUDES)
    # Not as system folders: emcc's own older SDL headers are system folders and must lose.
    target_include_directories(${name} INTERFACE ${A_INCLUDES})
    set_target_properties(${name} PROPERTIES IMPORTED_NO_SYSTEM ON)
  endif()
  target_compile_definitions(${name} INTERFACE ${A_DEFS})
endfunction()

spire_web_lib(nlohmann_json::nlohmann_json)
spire_web_lib(spdlog::spdlog DEFS SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
spire_web_lib(ZLIB::ZLIB LIBS libz.a)
spire_web_lib(Freetype::Freetype LIBS libfreetype.a INCLUDES ${sys}/include/freetype2 DEPS ZLIB::ZLIB)
spire_web_lib(SDL2::SDL2 LIBS libSDL2.a INCLUDES ${sys}/include/SDL2)
spire_web_lib(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a DEPS SDL2::SDL2 Freetype::Freetype)
spire_web_lib(SDL2_image::SDL2_image LIBS libSDL2_image.a DEPS SDL2::SDL2)
spire_web_lib(OpenSSL::Crypto LIBS libcrypto.a)
# The browser's fetch replaces libcurl and our own mixer replaces SDL2_mixer (web/ backends).
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED GLOBAL)

# emcc reads the desktop build's -gz (compressed debug sections) as -g: the page would keep
# its debug information and unminified script (four times the download).
get_property(link_opts DIRECTORY PROPERTY LINK_OPTIONS)
list(REMOVE_ITEM link_opts -gz)
set_property(DIRECTORY PROPERTY LINK_OPTIONS ${link_opts})

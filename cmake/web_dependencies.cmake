# The browser build's libraries: SDL2, Bullet, SQLite, Dear ImGui and GoogleTest built to
# WebAssembly by scripts/web-deps.sh into ROOFTOP_WEB_DEPS, OpenAL and WebGL 2 from emscripten
# itself, and the header-only libraries the desktop build uses. Each gets the name of the
# desktop build's target, so the layers link the same names on both.
set(ROOFTOP_WEB_DEPS "" CACHE PATH "The libraries built by scripts/web-deps.sh")
if(NOT EXISTS "${ROOFTOP_WEB_DEPS}/done")
  message(FATAL_ERROR "ROOFTOP_WEB_DEPS (\"${ROOFTOP_WEB_DEPS}\") holds no libraries built by "
                      "scripts/web-deps.sh: run bash scripts/web.sh")
endif()
set(web_include ${ROOFTOP_WEB_DEPS}/include)
set(web_lib ${ROOFTOP_WEB_DEPS}/lib)

function(web_library name)
  cmake_parse_arguments(W "" "" "INCLUDE;LIBS;OPTIONS;DEFINITIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${W_LIBS}" INTERFACE_LINK_OPTIONS "${W_OPTIONS}"
    INTERFACE_COMPILE_DEFINITIONS "${W_DEFINITIONS}")
endfunction()

web_library(PkgConfig::BULLET INCLUDE ${web_include}/bullet LIBS ${web_lib}/libbullet.a)
web_library(SQLite::SQLite3 INCLUDE ${web_include} LIBS ${web_lib}/libsqlite3.a)
web_library(nlohmann_json::nlohmann_json INCLUDE ${web_include})
web_library(CLI11::CLI11 INCLUDE ${web_include})
web_library(PkgConfig::STB INCLUDE ${web_include}/stb LIBS ${web_lib}/libstb.a)
web_library(PkgConfig::SDL2 INCLUDE ${web_include} ${web_include}/SDL2 LIBS ${web_lib}/libSDL2.a)
# WebGL 2 stands for OpenGL: emscripten's GLES 3.0 headers and library.
web_library(PkgConfig::EPOXY OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
web_library(PkgConfig::OPENAL OPTIONS -lopenal)
web_library(PkgConfig::IMGUI INCLUDE ${web_include}/imgui LIBS ${web_lib}/libimgui.a
  DEFINITIONS IMGUI_IMPL_OPENGL_ES3)
web_library(GTest::gtest INCLUDE ${web_include} LIBS ${web_lib}/libgtest.a)
web_library(GTest::gmock INCLUDE ${web_include} LIBS ${web_lib}/libgmock.a)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Exceptions are caught as on the desktop; memory grows as the scenes need.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# libc++ 13 has coroutines only as its draft (platform/core/coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fcoroutines-ts>
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# A program run by node, reading and writing the machine's own files (tests, the headless game).
function(rooftop_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
endfunction()

# A test program under node: its code is compiled as optimised as the game's, but its link
# leaves out binaryen's whole-program passes (about 45 s of CPU a test program, for tests a
# little faster).
function(rooftop_node_test_program target)
  rooftop_node_program(${target})
  target_link_options(${target} PRIVATE -O1)
endfunction()

# The game's page: a static folder `site/` with index.html (web/), index.js, index.wasm and
# index.data (the assets and the interface's fonts), which any web server can serve.
function(rooftop_web_page target main)
  set(site ${CMAKE_BINARY_DIR}/site)
  add_executable(${target} ${main})
  set(fonts /usr/share/fonts/truetype/dejavu)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${fonts}/${font})
      message(FATAL_ERROR "${fonts}/${font} is missing: install fonts-dejavu-core")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -lidbfs.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    -sEXPORTED_RUNTIME_METHODS=[FS,ENV,addRunDependency,removeRunDependency]
    -sFORCE_FILESYSTEM=1)
  file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${site}/
    COMMENT "The page's own files into ${site}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page_files})
endfunction()

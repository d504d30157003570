# The browser build (emscripten): where the web libraries are, how programs
# run under node, and the link settings every wasm program shares.
# scripts/install-web-deps.sh builds the libraries into the prefix.

if(DEFINED ENV{DARTS_WEB_PREFIX})
  set(DARTS_WEB_PREFIX "$ENV{DARTS_WEB_PREFIX}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(DARTS_WEB_PREFIX "$ENV{XDG_CACHE_HOME}/darts-web/prefix")
else()
  set(DARTS_WEB_PREFIX "$ENV{HOME}/.cache/darts-web/prefix")
endif()
if(NOT EXISTS "${DARTS_WEB_PREFIX}/.built-sdl2")
  message(FATAL_ERROR "The web libraries are not in ${DARTS_WEB_PREFIX}: run scripts/install-web-deps.sh "
                      "(or set DARTS_WEB_PREFIX to where it put them).")
endif()
# Ahead of the toolchain's own sysroot, whose SDL2 package is a stub that
# fetches a port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${DARTS_WEB_PREFIX}")
set(SDL2_DIR "${DARTS_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built for the web" FORCE)
list(APPEND CMAKE_PREFIX_PATH "${DARTS_WEB_PREFIX}")
# pkg-config must see the wasm libraries only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${DARTS_WEB_PREFIX}/lib/pkgconfig:${DARTS_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# emcc's JavaScript tools need Debian's acorn, which a node not from Debian
# does not look for.
set(DARTS_NODE_PATH "/usr/share/nodejs")
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${DARTS_NODE_PATH}")
  set(CMAKE_${lang}_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${DARTS_NODE_PATH}")
endforeach()

# Programs (tests, the headless game) run under node. Node 20 refuses the
# toolchain's default threads flag, and this emscripten's glue would use
# node's fetch: turn it off.
find_program(DARTS_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${DARTS_NODE};--no-experimental-fetch")

# SDL 2 is ours (from the prefix): not this emscripten's built-in SDL 1,
# whose headers it would otherwise put first.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)
# Exceptions (the scene loader's JSON errors) as wasm exceptions.
add_compile_options(-fwasm-exceptions)
# This toolchain has only <experimental/coroutine> (see engine/Coroutine.h);
# its compiler warns that it will drop it in a later version.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=4MB)

# darts_node_program(TARGET): a program that runs under node with the
# machine's files as its own (tests read scenes/ by absolute path).
function(darts_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()

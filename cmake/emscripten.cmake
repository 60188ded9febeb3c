# Building for the browser (and for node, which runs the tests) with Debian's
# emscripten:
#
#     npm ci
#     cmake -S . -B build-web --toolchain cmake/emscripten.cmake
#     cmake --build build-web -j && ctest --test-dir build-web --output-on-failure
#
# Needs emscripten (apt-get install --no-install-recommends emscripten, which
# works offline: its system libraries come prebuilt) and node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc runs node scripts of its own that look for Debian's node modules
# where Debian's node looks, and a newer node doesn't: configuring and each
# link are told where they are. (Compiling runs no node.)
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# CTest runs the tests, and the tests run complessi.js, under node. (emcmake
# would add a flag that node 20 refuses.)
set(CMAKE_CROSSCOMPILING_EMULATOR node)

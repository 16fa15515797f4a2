# The browser build (Emscripten): the core, the shared sprite art and the web backend.
# Included from the top-level CMakeLists when the toolchain is Emscripten.

# clang 14 ships coroutines only as <experimental/coroutine>, which it calls deprecated.
target_compile_options(dashfall_warnings INTERFACE -Wno-deprecated-experimental-coroutine)

# Header-only JSON from the host system, without the rest of the host's headers.
set(DASHFALL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${DASHFALL_WEB_INCLUDE})
if(NOT EXISTS ${DASHFALL_WEB_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${DASHFALL_WEB_INCLUDE}/nlohmann SYMBOLIC)
endif()

# The renderer's art and raster code is plain C++: it is shared with the desktop as it is.
set(DASHFALL_SHARED_ART
  platform/sdl/ArtCanvas.cpp platform/sdl/Backdrop.cpp platform/sdl/Letterbox.cpp
  platform/sdl/PixelBuffer.cpp platform/sdl/PremulImage.cpp platform/sdl/Raster.cpp
  platform/sdl/ScanConverter.cpp platform/sdl/SceneDrawList.cpp platform/sdl/SpriteArt.cpp
  platform/sdl/SpriteCache.cpp)
# The program's plain parts (the bot, scripted input, snapshots); not its desktop services.
file(GLOB DASHFALL_SHARED_APP CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/lib/*.cpp)
list(REMOVE_ITEM DASHFALL_SHARED_APP ${CMAKE_SOURCE_DIR}/app/lib/Application.cpp)
file(GLOB DASHFALL_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp
  ${CMAKE_SOURCE_DIR}/app/web/*.cpp)

add_executable(dashfall_web ${DASHFALL_WEB_SOURCES} ${DASHFALL_SHARED_ART} ${DASHFALL_SHARED_APP})
target_include_directories(dashfall_web SYSTEM PRIVATE ${DASHFALL_WEB_INCLUDE})
target_link_libraries(dashfall_web PRIVATE dashfall_game)
set_target_properties(dashfall_web PROPERTIES OUTPUT_NAME dashfall SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
target_compile_definitions(dashfall_web PRIVATE DASHFALL_DATA_DIR="/data")
target_link_options(dashfall_web PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=64MB"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s FILESYSTEM=1"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data")

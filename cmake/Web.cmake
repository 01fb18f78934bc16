# The browser edition (docs/web.md): the game alone, compiled by emscripten against the libraries of
# tools/web/build-deps.sh, with the assets a native build made (its dc_assets target) packed beside it.
#   emcmake cmake -S . -B build-web -DDC_WEB_DEPS=<prefix> -DDC_WEB_ASSETS=<native build>/assets
set(DC_WEB_DEPS "" CACHE PATH "The web libraries' prefix printed by tools/web/build-deps.sh")
set(DC_WEB_ASSETS "" CACHE PATH "The assets folder of a native build (its dc_assets target)")
if(NOT EXISTS "${DC_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "DC_WEB_DEPS must name the prefix of tools/web/build-deps.sh, not \"${DC_WEB_DEPS}\"")
endif()
if(NOT EXISTS "${DC_WEB_ASSETS}/asset-manifest.txt")
  message(FATAL_ERROR "DC_WEB_ASSETS must name a native build's assets folder, not \"${DC_WEB_ASSETS}\"")
endif()
include(cmake/Helpers.cmake)

# nlohmann/json is header-only: Debian's copy, seen through a folder of its own so that the rest of
# /usr/include stays out of the browser build.
set(dc_web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${dc_web_include})
file(CREATE_LINK /usr/include/nlohmann ${dc_web_include}/nlohmann SYMBOLIC)

add_library(dc_web_libraries INTERFACE)
target_include_directories(dc_web_libraries SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/web/compat ${dc_web_include}
  ${DC_WEB_DEPS}/include ${DC_WEB_DEPS}/include/SDL2)
set(dc_web_libs SDL2_ttf SDL2_image SDL2_mixer SDL2 box2d vorbisfile vorbis ogg harfbuzz freetype png16 z sqlite3)
foreach(lib ${dc_web_libs})
  target_link_libraries(dc_web_libraries INTERFACE ${DC_WEB_DEPS}/lib/lib${lib}.a)
endforeach()
# The engine's routines hand control straight to the next one: WebAssembly does that with tail calls.
# Clang 14 warns that it will drop the experimental names web/compat/coroutine maps.
target_compile_options(dc_web_libraries INTERFACE -mtail-call -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(dc_web_libraries INTERFACE -mtail-call -fexceptions)

# Every platform file, with its browser variant (Name.web.cpp) in place of the desktop one.
dc_glob_sources(dc_web_platform ${CMAKE_SOURCE_DIR}/src/platform)
foreach(file ${dc_web_platform})
  if(file MATCHES "\\.web\\.cpp$")
    string(REGEX REPLACE "\\.web\\.cpp$" ".cpp" desktop ${file})
    list(REMOVE_ITEM dc_web_platform ${desktop})
  endif()
endforeach()
add_library(dc_platform STATIC ${dc_web_platform})
target_include_directories(dc_platform PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(dc_platform PUBLIC dc_web_libraries)
target_compile_definitions(dc_platform PUBLIC DC_ASSET_DIR="/assets" DC_INSTALLED_ASSET_DIR="assets/")
# The desktop's transfer and bus handles stay unused in the browser variants.
target_compile_options(dc_platform PRIVATE -Wno-unused-private-field)

set(dc_web_game_dirs)
foreach(d board match battle data economy ui online shell scenes)
  list(APPEND dc_web_game_dirs ${CMAKE_SOURCE_DIR}/src/${d})
endforeach()
dc_glob_sources(dc_web_game ${dc_web_game_dirs})
set(DC_EDITION_VALUE_GooglePlay 0)
set(DC_EDITION_VALUE_Direct 1)
add_library(dc_game STATIC ${dc_web_game} ${CMAKE_SOURCE_DIR}/src/app/BuildEdition.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/BuildEdition.cpp PROPERTIES
  COMPILE_DEFINITIONS DC_GAME_DOWNLOAD_TYPE=${DC_EDITION_VALUE_${DC_GAME_DOWNLOAD_TYPE}})
target_link_libraries(dc_game PUBLIC dc_platform)

set(dc_app ${CMAKE_SOURCE_DIR}/src/app)
add_executable(dots-and-castles ${dc_app}/main.cpp ${dc_app}/CommandLine.cpp ${dc_app}/StartupFiles.cpp
  ${dc_app}/StartupErrorWindow.cpp ${dc_app}/WindowSettingsKeeper.cpp ${dc_app}/MainLoop.web.cpp)
target_link_libraries(dots-and-castles PRIVATE dc_game)
target_compile_definitions(dots-and-castles PRIVATE DC_VERSION="${DC_VERSION}")  # its --version, unused
# The page loads dots-and-castles.js, .wasm and .data (the assets, mounted at /assets); storage.js
# mounts the data folder on IndexedDB before the game starts.
set(dc_web_link
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  # What page.js calls (the hidden text field, the back gesture, the frame timing); named here, or the
  # linker would leave their objects out of the platform library.
  -sEXPORTED_FUNCTIONS=_main,_dc_web_text_wanted,_dc_web_type_text,_dc_web_backspace,_dc_web_back,_dc_web_longest_frame_ms
  -sEXPORTED_RUNTIME_METHODS=[ccall,FS,IDBFS,addRunDependency,removeRunDependency]
  # SDL2_mixer's audio calls into these; the file keeps their $ names away from the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  --pre-js ${CMAKE_SOURCE_DIR}/web/storage.js
  --preload-file ${DC_WEB_ASSETS}@/assets)
target_link_options(dots-and-castles PRIVATE ${dc_web_link})
# The page's pieces are copied beside the program after every link.
set_target_properties(dots-and-castles PROPERTIES SUFFIX ".js" LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/storage.js;${CMAKE_SOURCE_DIR}/web/index.html;${CMAKE_SOURCE_DIR}/web/page.js;${CMAKE_SOURCE_DIR}/web/page.css;${DC_WEB_ASSETS}/asset-manifest.txt")

# The page beside the program: build-web/site/ is what a web server hosts, with gzip copies of the
# three large files for a server that sends precompressed files (tools/web/serve.py, nginx's gzip_static).
set(dc_site ${CMAKE_BINARY_DIR}/site)
add_custom_command(TARGET dots-and-castles POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dc_site}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js
    ${CMAKE_SOURCE_DIR}/web/page.css $<TARGET_FILE_DIR:dots-and-castles>/dots-and-castles.js
    $<TARGET_FILE_DIR:dots-and-castles>/dots-and-castles.wasm
    $<TARGET_FILE_DIR:dots-and-castles>/dots-and-castles.data ${dc_site}
  COMMAND gzip -9 -n -k -f ${dc_site}/dots-and-castles.wasm ${dc_site}/dots-and-castles.data
    ${dc_site}/dots-and-castles.js
  VERBATIM)

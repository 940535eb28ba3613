# The windowed backends under the runtime: the OpenGL renderer (src/render)
# and the SDL2 window, input, gamepad and sound (src/platform). Headless runs
# link them too but never initialise SDL.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

set(fareway_lib_SDL2 PkgConfig::SDL2)
set(fareway_lib_SDL2_ttf PkgConfig::SDL2_TTF)
set(fareway_lib_SDL2_mixer PkgConfig::SDL2_MIXER)
set(fareway_lib_OpenGL PkgConfig::EPOXY)
set(fareway_lib_stb PkgConfig::STB)

fareway_layer(fareway_platform src/platform USES fareway_core fareway_media LIBS SDL2 SDL2_mixer)
fareway_layer(fareway_render src/render USES fareway_core fareway_media fareway_ui LIBS OpenGL SDL2 SDL2_ttf stb)

# The font the UI text is drawn with (Debian's fonts-dejavu-core).
set(FAREWAY_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
  "TrueType font of the UI text")
target_compile_definitions(fareway_render PUBLIC FAREWAY_UI_FONT="${FAREWAY_UI_FONT}")

# The window part of the program: the windowed runner and what draws the ads.
file(GLOB window_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/window/*.cpp)
list(FILTER window_srcs EXCLUDE REGEX ".*/window_module\\.cpp$")
add_library(fareway_window STATIC ${window_srcs})
target_link_libraries(fareway_window PUBLIC fareway_app fareway_render fareway_platform)
target_precompile_headers(fareway_window PRIVATE ${fareway_precompiled_headers})
set_target_properties(fareway_window fareway_render fareway_platform PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The module the program loads to open a window (libfareway_window.so beside
# it): the window part's objects and the libraries under them. The runtime
# and the game it finds in the program.
add_library(fareway_window_module MODULE ${CMAKE_CURRENT_SOURCE_DIR}/src/app/window/window_module.cpp
  $<TARGET_OBJECTS:fareway_window> $<TARGET_OBJECTS:fareway_render> $<TARGET_OBJECTS:fareway_platform>)
set_target_properties(fareway_window_module PROPERTIES OUTPUT_NAME fareway_window PREFIX lib
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(fareway_window_module PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(fareway_window_module PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER
  PkgConfig::EPOXY PkgConfig::STB)
add_dependencies(fareway fareway_window_module)

# The windowed backends under the runtime: the OpenGL renderer (src/render)
# and the SDL2 window, input, gamepad and sound (src/platform). Headless runs
# link them too but never initialise SDL.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

fareway_layer(fareway_platform src/platform fareway_core fareway_media
  PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
fareway_layer(fareway_render src/render fareway_core fareway_media fareway_ui
  PkgConfig::EPOXY PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::STB)

# The font the UI text is drawn with (Debian's fonts-dejavu-core).
set(FAREWAY_UI_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
  "TrueType font of the UI text")
target_compile_definitions(fareway_render PUBLIC FAREWAY_UI_FONT="${FAREWAY_UI_FONT}")

set(FAREWAY_BACKEND_LIBS fareway_render fareway_platform)

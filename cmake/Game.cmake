# A game program of the Windows build in one call (docs/GETTING_STARTED.md):
#
#   corvel_add_game(<target> <source>...
#                   [NAME <application name>]
#                   [FONTS <name>...] [TEXTURES <name>...] [SOUNDS <name>...]
#                   [DATA_ROOT <folder>] [DATA_FILES <file>...])
#
# makes <target>.exe, a Windows GUI program on the framework, compiled with warnings as errors.
# Its entry point, WinMain, comes from the framework library: -u makes the linker take it, since
# only the runtime's start-up code asks for it. The program loads its data from its own folder,
# so what it needs is placed beside it there: the files that the framework loads itself (the
# shaders, the framework's images, "audio/click.wav", "interface/currencies.json") and the ones
# the game names:
# - FONTS: fonts baked by corvel_bake_font, by name ("interface/font_normal" gives
#   "interface/font_normal.mvfont"); ${corvel_sample_fonts} are the sample's four;
# - TEXTURES: images packed by corvel_pack_texture, by name ("<name>.mvtex");
# - SOUNDS: sounds made by corvel_make_wav, corvel_make_ogg and the like, by name
#   ("audio/<name>");
# - DATA_FILES: files that ship as they are, each copied to its path under DATA_ROOT (by
#   default the calling folder), which they are given relative to.
# Fonts, images and sounds of the game's own are made in the same CMakeLists.txt, before this
# call. NAME (by default <target>) is the application's name, the window's title and the name of
# its save folder: the game's GetAppName returns CORVEL_APP_NAME, which holds it. scripts/run
# finds the program and its name in build/windows/games/<target>.
function(corvel_add_game target)
  if(NOT WIN32)
    message(FATAL_ERROR "corvel_add_game(${target}): game programs belong to the Windows build.")
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 game "" "NAME;DATA_ROOT" "FONTS;TEXTURES;SOUNDS;DATA_FILES")
  if(NOT game_NAME)
    set(game_NAME ${target})
  endif()
  if(NOT game_DATA_ROOT)
    set(game_DATA_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
  endif()

  add_executable(${target} WIN32 ${game_UNPARSED_ARGUMENTS})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE corvel)
  target_link_options(${target} PRIVATE -Wl,-u,WinMain)
  target_compile_definitions(${target} PRIVATE "CORVEL_APP_NAME=\"${game_NAME}\"")
  corvel_strict_warnings(${target})

  corvel_add_shaders_beside(${target})
  corvel_add_textures_beside(${target} ${game_TEXTURES})
  corvel_add_fonts_beside(${target} ${game_FONTS})
  corvel_add_sounds_beside(${target} click.wav ${game_SOUNDS})
  corvel_add_data_files_beside(${target})
  if(game_DATA_FILES)
    list(TRANSFORM game_DATA_FILES PREPEND ${game_DATA_ROOT}/)
    corvel_copy_beside(${target} game_data_files ${game_DATA_ROOT} ${game_DATA_FILES})
  endif()

  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/games/${target}
       CONTENT "program=$<TARGET_FILE:${target}>\nname=${game_NAME}\n")
endfunction()

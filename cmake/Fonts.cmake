# The fonts. The host-built font baker (tools/) turns DejaVu TrueType fonts (Debian's
# fonts-dejavu-core) into data/<name>.mvfont in the build folder; programs load them from their
# own folder, so corvel_add_fonts_beside copies the named ones next to a program.

set(CORVEL_DEJAVU_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of the DejaVu TrueType fonts")
corvel_host_tool(corvel_font_bake corvel_font_bake)

set(corvel_baked_fonts)
# Bakes the DejaVu face (file name without ".ttf") into data/<name>.mvfont, passing the baker
# the further arguments.
function(corvel_bake_font name face)
  set(source ${CORVEL_DEJAVU_DIR}/${face}.ttf)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "The font ${source} is not there: install fonts-dejavu-core (scripts/setup does).")
  endif()
  set(output ${CMAKE_BINARY_DIR}/data/${name}.mvfont)
  add_custom_command(OUTPUT ${output}
    COMMAND ${corvel_font_bake} ${ARGN} ${source} ${output}
    DEPENDS ${corvel_font_bake} ${source}
    COMMENT "Baking font ${name}")
  set(corvel_baked_fonts ${corvel_baked_fonts} ${output} PARENT_SCOPE)
endfunction()

# The colour codes of the markup: "`1" turns the text red and so on; "`0" is white, the colour a
# white draw starts with.
set(corvel_font_colors --color 0=FFFFFF --color 1=FF5050 --color 2=60E060 --color 3=5AA0FF --color 4=FFD040
                       --color 5=C080FF --color 6=40E0E0 --color 7=A0A0A0 --color 8=FF9A3C --color 9=202020)

# The sample program's four fonts, one per application font slot: 0 the text of the interface
# (and the frame-rate line), 1 the large one taken instead of enlarging font 0, 2 titles, 3
# fixed-width text such as the console's.
corvel_bake_font(interface/font_normal DejaVuSans --size 16 ${corvel_font_colors})
corvel_bake_font(interface/font_large DejaVuSans-Bold --size 36 ${corvel_font_colors})
corvel_bake_font(interface/font_title DejaVuSerif-Bold --size 28 ${corvel_font_colors})
corvel_bake_font(interface/font_fixed DejaVuSansMono --size 14 ${corvel_font_colors})
set(corvel_sample_fonts interface/font_normal interface/font_large interface/font_title interface/font_fixed)

# The tests' fixture: printable ASCII only, three colour codes.
corvel_bake_font(test/fixture DejaVuSans --size 12 --codes 33-126 --color 0=FFFFFF --color 1=FF0000
                 --color 2=00FF00)
add_custom_target(corvel_fonts DEPENDS ${corvel_baked_fonts})

# Copies the named fonts beside a program (defined in the calling directory).
function(corvel_add_fonts_beside target)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files ${CMAKE_BINARY_DIR}/data/${name}.mvfont)
  endforeach()
  corvel_copy_beside(${target} fonts ${CMAKE_BINARY_DIR}/data ${files})
endfunction()

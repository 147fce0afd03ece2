# The images. The host-built texture packer (tools/) turns PNG sources kept in the repository
# into data/<name>.mvtex in the build folder; programs load them from their own folder, so
# corvel_add_textures_beside copies them next to a program.

corvel_host_tool(corvel_texture_pack corvel_texture_pack)

set(corvel_packed_textures)
# Packs the PNG source into data/<name>.mvtex, passing the packer the further arguments.
function(corvel_pack_texture name source)
  set(output ${CMAKE_BINARY_DIR}/data/${name}.mvtex)
  add_custom_command(OUTPUT ${output}
    COMMAND ${corvel_texture_pack} ${ARGN} ${source} ${output}
    DEPENDS ${corvel_texture_pack} ${source}
    COMMENT "Packing texture ${name}")
  set(corvel_packed_textures ${corvel_packed_textures} ${output} PARENT_SCOPE)
endfunction()

# The images the framework loads itself, and a nine-slice box (sources in assets/).
set(corvel_framework_textures interface/checkbox interface/scroll_bar_caps interface/large/generic_menu
                              interface/nine_slice_box)
foreach(name ${corvel_framework_textures})
  set(options)
  if(name STREQUAL "interface/large/generic_menu")
    set(options --mips --mvpack)  # drawn scaled to the screen; a large picture is worth packing
  endif()
  corvel_pack_texture(${name} ${PROJECT_SOURCE_DIR}/assets/${name}.png ${options})
endforeach()
# The sample program's own images.
set(corvel_sample_textures interface/slider_knob)
foreach(name ${corvel_sample_textures})
  corvel_pack_texture(${name} ${PROJECT_SOURCE_DIR}/assets/${name}.png)
endforeach()
# The picture that the window tests draw and read back.
corvel_pack_texture(test/quadrants ${PROJECT_SOURCE_DIR}/tests/windows/window/quadrants.png)
add_custom_target(corvel_textures DEPENDS ${corvel_packed_textures})

# Copies the framework's images, and the further named ones, beside a program (defined in the
# calling directory).
function(corvel_add_textures_beside target)
  set(files)
  foreach(name ${corvel_framework_textures} ${ARGN})
    list(APPEND files ${CMAKE_BINARY_DIR}/data/${name}.mvtex)
  endforeach()
  corvel_copy_beside(${target} textures ${CMAKE_BINARY_DIR}/data ${files})
endfunction()

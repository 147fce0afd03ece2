# The shader files. The host-built packer (tools/) turns the GLSL sources of
# framework/graphics/shaders into shaders/windows/glsl/<name>.vs.bin and .fs.bin; programs load
# them from their own folder, so corvel_add_shaders_beside copies them next to a program.

set(corvel_shader_names ColorFill ColoredTexture VertexColoredTexture NormalTexture)
set(corvel_shader_source_dir ${PROJECT_SOURCE_DIR}/framework/graphics/shaders)
set(corvel_shader_folder shaders/windows/glsl)

if(WIN32)
  set(corvel_shader_pack ${CORVEL_HOST_TOOLS_DIR}/corvel_shader_pack)
  if(NOT EXISTS ${corvel_shader_pack})
    message(FATAL_ERROR "The Windows build runs the host build's shader packer, ${corvel_shader_pack}, "
                        "which is not there: build the host preset first (scripts/test does).")
  endif()
else()
  set(corvel_shader_pack corvel_shader_pack)
endif()

file(GLOB corvel_shader_includes CONFIGURE_DEPENDS ${corvel_shader_source_dir}/*.glsl)
set(corvel_packed_shaders)
foreach(name ${corvel_shader_names})
  foreach(stage vs fs)
    set(output ${CMAKE_BINARY_DIR}/${corvel_shader_folder}/${name}.${stage}.bin)
    add_custom_command(OUTPUT ${output}
      COMMAND ${corvel_shader_pack} ${corvel_shader_source_dir}/${name}.${stage} ${output}
      DEPENDS ${corvel_shader_pack} ${corvel_shader_source_dir}/${name}.${stage} ${corvel_shader_includes}
      COMMENT "Packing shader ${name}.${stage}")
    list(APPEND corvel_packed_shaders ${output})
  endforeach()
endforeach()
add_custom_target(corvel_shaders DEPENDS ${corvel_packed_shaders})

# Puts the shader files into the folder of a program (defined in the calling directory).
function(corvel_add_shaders_beside target)
  set(copies)
  foreach(packed ${corvel_packed_shaders})
    get_filename_component(file_name ${packed} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${corvel_shader_folder}/${file_name})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${packed} ${copy}
      DEPENDS ${packed})
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_shaders DEPENDS ${copies})
  add_dependencies(${target}_shaders corvel_shaders)
  add_dependencies(${target} ${target}_shaders)
endfunction()

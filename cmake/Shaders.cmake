# The shader files. The host-built packer (tools/) turns the GLSL sources of
# framework/graphics/shaders into shaders/windows/glsl/<name>.vs.bin and .fs.bin; programs load
# them from their own folder, so corvel_add_shaders_beside copies them next to a program.

set(corvel_shader_names ColorFill ColoredTexture VertexColoredTexture NormalTexture)
set(corvel_shader_source_dir ${PROJECT_SOURCE_DIR}/framework/graphics/shaders)
set(corvel_shader_folder shaders/windows/glsl)

corvel_host_tool(corvel_shader_pack corvel_shader_pack)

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
  corvel_copy_beside(${target} shaders ${CMAKE_BINARY_DIR} ${corvel_packed_shaders})
endfunction()

# Data files kept in the repository as they ship (assets/): corvel_add_data_files_beside copies
# them next to a program, which loads them from its own folder.

set(corvel_data_files interface/currencies.json)

function(corvel_add_data_files_beside target)
  set(copies)
  foreach(name ${corvel_data_files})
    set(source ${PROJECT_SOURCE_DIR}/assets/${name})
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
      DEPENDS ${source})
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_data_files DEPENDS ${copies})
  add_dependencies(${target} ${target}_data_files)
endfunction()

# Data files kept in the repository as they ship (assets/): corvel_add_data_files_beside copies
# them next to a program, which loads them from its own folder.

set(corvel_data_files ${PROJECT_SOURCE_DIR}/assets/interface/currencies.json)
add_custom_target(corvel_data_files)

function(corvel_add_data_files_beside target)
  corvel_copy_beside(${target} data_files ${PROJECT_SOURCE_DIR}/assets ${corvel_data_files})
endfunction()

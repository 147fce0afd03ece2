# Helpers for data files that the asset tools make at build time and that programs load from
# their own folder.

# The Windows build runs the asset tools that a native build made: those in
# CORVEL_HOST_TOOLS_DIR when it is set, else the host build's when there is one, else those of
# the tools build (the "tools" preset: the tools alone, optimised, without sanitizers).
if(WIN32)
  if(CORVEL_HOST_TOOLS_DIR)
    set(corvel_tools_dir ${CORVEL_HOST_TOOLS_DIR})
  elseif(EXISTS ${PROJECT_SOURCE_DIR}/build/host/CMakeCache.txt)
    set(corvel_tools_dir ${PROJECT_SOURCE_DIR}/build/host/tools)
  else()
    set(corvel_tools_dir ${PROJECT_SOURCE_DIR}/build/tools/tools)
  endif()
  message(STATUS "Asset tools: ${corvel_tools_dir}")
endif()

# corvel_host_tool(<variable> <tool>): the command that runs the tool; in the Windows build the
# natively built one above, which must be there already.
function(corvel_host_tool variable tool)
  if(WIN32)
    set(command ${corvel_tools_dir}/${tool})
    if(NOT EXISTS ${command})
      message(FATAL_ERROR "The Windows build runs the natively built ${tool}, ${command}, which is not there: "
                          "build the tools first (cmake --preset tools && cmake --build --preset tools; "
                          "scripts/run does it).")
    endif()
  else()
    set(command ${tool})
  endif()
  set(${variable} ${command} PARENT_SCOPE)
endfunction()

# corvel_copy_beside(<target> <step> <root> <files>...): copies each file, found under root, to
# the same path under the calling directory's build folder, where the program target runs from;
# the copies are remade when the files change; a file named twice is copied once. <step> names
# the step; when the project has a target corvel_<step>, it makes the files and runs first.
function(corvel_copy_beside target step root)
  set(files ${ARGN})
  list(REMOVE_DUPLICATES files)
  set(copies)
  foreach(file ${files})
    file(RELATIVE_PATH relative ${root} ${file})
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${relative})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${copy}
      DEPENDS ${file})
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_${step} DEPENDS ${copies})
  if(TARGET corvel_${step})
    add_dependencies(${target}_${step} corvel_${step})
  endif()
  add_dependencies(${target} ${target}_${step})
endfunction()

# Helpers for data files that the host build's tools make at build time and that programs load
# from their own folder.

# corvel_host_tool(<variable> <tool>): the command that runs the host-built tool. The Windows
# build runs it from CORVEL_HOST_TOOLS_DIR, so the host build must have made it first.
function(corvel_host_tool variable tool)
  if(WIN32)
    set(command ${CORVEL_HOST_TOOLS_DIR}/${tool})
    if(NOT EXISTS ${command})
      message(FATAL_ERROR "The Windows build runs the host build's ${tool}, ${command}, which is not there: "
                          "build the host preset first (scripts/test does).")
    endif()
  else()
    set(command ${tool})
  endif()
  set(${variable} ${command} PARENT_SCOPE)
endfunction()

# corvel_copy_beside(<target> <name> <root> <files>...): copies each file, found under root, to
# the same path under the calling directory's build folder, where the program target runs from;
# the copies are remade when the files change. <name> names the step, and a target of that name
# must make the files.
function(corvel_copy_beside target name root)
  set(copies)
  foreach(file ${ARGN})
    file(RELATIVE_PATH relative ${root} ${file})
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${relative})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${copy}
      DEPENDS ${file})
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_${name} DEPENDS ${copies})
  add_dependencies(${target}_${name} corvel_${name})
  add_dependencies(${target} ${target}_${name})
endfunction()

# Compiler settings shared by every target of the project.

if(CORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Undefined behaviour ends a fuzz run as a crash does, so that the fuzzer counts and keeps it.
if(CORVEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # One number-formatting path on both builds: the C99 printf family, not msvcrt's. NODRAWTEXT
  # keeps <windows.h> from making DrawText a macro, which would rename MVFont::DrawText.
  add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 WIN32_LEAN_AND_MEAN NOMINMAX NODRAWTEXT _WIN32_WINNT=0x0601)
  add_link_options(-static -static-libgcc -static-libstdc++)
  # The debug-help library that crash reports symbolise with (wine's) reads DWARF up to 4.
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gdwarf-4>)
endif()

# Warnings are errors on the project's own code, not on third-party code.
function(corvel_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

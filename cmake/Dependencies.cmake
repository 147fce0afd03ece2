# Third-party libraries, all from Debian's packages. The mingw compiler must not see the
# native include folder, so header-only libraries reach it through a folder of links.

find_package(Threads REQUIRED)
if(WIN32)
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)

if(WIN32)
  set(corvel_thirdparty_include ${CMAKE_BINARY_DIR}/thirdparty-include)
  file(MAKE_DIRECTORY ${corvel_thirdparty_include})
  foreach(library boost nlohmann stb)
    file(CREATE_LINK /usr/include/${library} ${corvel_thirdparty_include}/${library} SYMBOLIC)
  endforeach()
  add_library(corvel_thirdparty INTERFACE)
  target_include_directories(corvel_thirdparty SYSTEM INTERFACE ${corvel_thirdparty_include})
else()
  find_package(Boost 1.74 REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  add_library(corvel_thirdparty INTERFACE)
  target_link_libraries(corvel_thirdparty INTERFACE Boost::headers nlohmann_json::nlohmann_json)
endif()
# stb headers are included as "stb/stb_image.h" on both builds.
target_compile_definitions(corvel_thirdparty INTERFACE BOOST_ALL_NO_LIB)

if(NOT CORVEL_FUZZ AND NOT CORVEL_TOOLS_ONLY)
  if(WIN32)
    # GoogleTest for mingw is built from the googletest package's sources.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  else()
    find_package(GTest REQUIRED)
  endif()
endif()

if(CORVEL_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

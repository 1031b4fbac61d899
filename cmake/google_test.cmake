# GoogleTest as GTest::gtest and GTest::gtest_main in every build. Natively
# Debian's libgtest-dev; the MinGW builds compile the sources Debian's
# googletest package ships with the cross compiler.
include(GoogleTest)
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()
find_path(GOOGLETEST_SOURCE_DIR googletest/include/gtest/gtest.h PATHS /usr/src/googletest NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED DOC "GoogleTest sources for the cross builds")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# Its targets are named GTest::gtest and GTest::gtest_main as the package's are.
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

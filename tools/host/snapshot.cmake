# ostrabel-host snapshot and the editor host window it shares with the
# window tests: included from this folder's CMakeLists.txt.
find_package(PNG REQUIRED)
if(WIN32)
  add_library(ostrabel_editor_host STATIC snapshot_window_win32.cpp)
  target_link_libraries(ostrabel_editor_host PUBLIC user32 gdi32)
else()
  add_library(ostrabel_editor_host STATIC snapshot_window_posix.cpp)
endif()
target_include_directories(ostrabel_editor_host PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src/framework)
target_sources(ostrabel-host PRIVATE snapshot.cpp snapshot_png.cpp)
target_link_libraries(ostrabel-host PRIVATE ostrabel_editor_host PNG::PNG)

# ostrabel-host snapshot and the editor host window it shares with the
# window tests: included from this folder's CMakeLists.txt.
find_package(PNG REQUIRED)
if(WIN32)
  set(snapshot_display snapshot_display_win32.cpp)
  add_library(ostrabel_editor_host STATIC snapshot_window_win32.cpp)
  target_link_libraries(ostrabel_editor_host PUBLIC user32 gdi32)
else()
  set(snapshot_display snapshot_display_posix.cpp)
  # A real X11 window where the X libraries are found (setup installs them);
  # otherwise a stand-in that says there is no window.
  find_package(X11)
  if(X11_FOUND AND TARGET X11::Xtst)
    add_library(ostrabel_editor_host STATIC snapshot_window_x11.cpp)
    target_link_libraries(ostrabel_editor_host PUBLIC X11::X11 X11::Xtst)
  else()
    add_library(ostrabel_editor_host STATIC snapshot_window_posix.cpp)
  endif()
endif()
target_include_directories(ostrabel_editor_host PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src/framework)
target_sources(ostrabel-host PRIVATE snapshot.cpp snapshot_png.cpp lock_wait.cpp ${snapshot_display})
target_link_libraries(ostrabel-host PRIVATE ostrabel_editor_host PNG::PNG)

# The Windows backend: the framework's Win32 files, the WGL context, the
# resources and the screen saver itself, drelm.scr (a GUI executable named
# .scr, statically linked, with its shape library beside it).
target_sources(drelm_forms PRIVATE
  forms/win32_app.cpp forms/win32_window.cpp forms/win32_controls.cpp forms/win32_box.cpp)
target_link_libraries(drelm_forms PUBLIC user32 gdi32)

# GL and GLU come after every library that draws (the scene and the saver
# form link this one).
add_library(drelm_glwindow STATIC glwindow/wgl.cpp)
target_link_libraries(drelm_glwindow PUBLIC drelm_pixel_format drelm_forms opengl32 glu32 gdi32)

# The Windows machinery speaks only through the argument table.
target_sources(drelm_app PRIVATE app/embedded_win32.cpp)

foreach(picture about.bmp mainicon.ico)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/resources/${picture})
    message(FATAL_ERROR "resources/${picture} is missing: the resource script needs it")
  endif()
endforeach()
set_source_files_properties(resources/drelm_win32.rc PROPERTIES OBJECT_DEPENDS
  "${PROJECT_SOURCE_DIR}/resources/about.bmp;${PROJECT_SOURCE_DIR}/resources/mainicon.ico;${PROJECT_SOURCE_DIR}/resources/author.h")

add_executable(drelm_scr WIN32 app/main.cpp resources/drelm_win32.rc)
# windres looks for the pictures the script names in its include folders.
target_include_directories(drelm_scr PRIVATE ${PROJECT_SOURCE_DIR}/resources)
target_link_libraries(drelm_scr PRIVATE drelm_app)
set_target_properties(drelm_scr PROPERTIES OUTPUT_NAME drelm SUFFIX .scr)

# The benchmark's yardstick: the demo's frame with nothing around it
# (scripts/bench.d/win32.sh runs it beside the demo).
add_executable(drelm_bare_loop tests/bench/bare_loop_win32.cpp)
target_link_libraries(drelm_bare_loop PRIVATE drelm_scene drelm_glwindow)

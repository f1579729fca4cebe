# The X11 backend: the framework's Xlib files, TCGForm on GLX, the pictures
# compiled in, and the executable build/linux/drelm.
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)

include(${CMAKE_CURRENT_LIST_DIR}/embed_resources.cmake)
set(DRELM_EMBEDDED ${CMAKE_BINARY_DIR}/generated/embedded_resources.cpp)
drelm_embed_resources(OUTPUT ${DRELM_EMBEDDED}
  NAMES MAINICON ABOUTBMP
  FILES ${PROJECT_SOURCE_DIR}/resources/mainicon.ico ${PROJECT_SOURCE_DIR}/resources/about.bmp)

target_sources(drelm_forms PRIVATE
  forms/x11_display.cpp forms/x11_queue.cpp forms/x11_keys.cpp forms/x11_props.cpp forms/x11_text.cpp
  forms/x11_form_window.cpp forms/x11_find.cpp forms/x11_box.cpp forms/x11_image.cpp forms/x11_memo.cpp
  ${DRELM_EMBEDDED})
target_link_libraries(drelm_forms PUBLIC drelm_form_parts X11::X11)

add_library(drelm_glwindow STATIC glwindow/glx.cpp)
target_link_libraries(drelm_glwindow PUBLIC drelm_pixel_format drelm_forms OpenGL::GL OpenGL::GLX OpenGL::GLU)

add_executable(drelm app/main.cpp app/embedded_x11.cpp)
target_link_libraries(drelm PRIVATE drelm_app)

# The benchmark's yardstick (scripts/bench.d/x11.sh): the same frame in a
# bare Xlib + GLX loop.
add_executable(drelm_bare_loop tests/bench/x11_bare_loop.cpp)
target_link_libraries(drelm_bare_loop PRIVATE drelm_scene drelm_forms OpenGL::GL OpenGL::GLX OpenGL::GLU X11::X11)
# Counts the saver's frames for the benchmark, preloaded.
add_library(drelm_swap_counter MODULE tests/bench/x11_swap_counter.c)
target_link_libraries(drelm_swap_counter PRIVATE ${CMAKE_DL_LIBS})

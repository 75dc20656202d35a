# SPDX-License-Identifier: GPL-3.0-or-later
# The frame benchmark times the game's GL calls: the linker routes each call named in
# bench_frame_gl_calls.h through its timing wrapper. It also finds the built Data/ tree.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/bench_frame_gl_calls.h ZUMBREL_TIMED_GL_LINES
  REGEX "^TIMED_GL\\(")
foreach(line ${ZUMBREL_TIMED_GL_LINES})
  string(REGEX REPLACE "^TIMED_GL\\([^,]+, ([A-Za-z0-9_]+),.*" "\\1" call "${line}")
  target_link_options(bench_frame PRIVATE "LINKER:--wrap=${call}")
endforeach()
target_compile_definitions(bench_frame PRIVATE ZUMBREL_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(bench_frame zumbrel)

# SPDX-License-Identifier: GPL-3.0-or-later
# The collision benchmark sets our triangle-collision layer against Bullet and ODE on the same
# meshes; only this benchmark links them. It also times the game's collision step on the shipped
# levels and the frame benchmark's reference level, for which it finds the built Data/ tree.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(ODE REQUIRED IMPORTED_TARGET ode)
target_link_libraries(bench_collision PRIVATE PkgConfig::BULLET PkgConfig::ODE)
target_compile_definitions(bench_collision PRIVATE ZUMBREL_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(bench_collision zumbrel)

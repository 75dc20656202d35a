# SPDX-License-Identifier: GPL-3.0-or-later
target_link_libraries(bench_md2 PRIVATE zumbrel_md2_writer)
# Assimp's MD2 importer is the yardstick for our MD2 load; only this benchmark links it.
find_package(assimp CONFIG QUIET)
if(TARGET assimp::assimp)
  target_link_libraries(bench_md2 PRIVATE assimp::assimp)
else()
  pkg_check_modules(ASSIMP REQUIRED IMPORTED_TARGET assimp)
  target_link_libraries(bench_md2 PRIVATE PkgConfig::ASSIMP)
endif()

# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it has installed the package's files: adds the files only the Debian
# package has. CPACK_ZUMBREL_DEBIAN_FILES holds "<file>=<its path in the package>" items.
foreach(item ${CPACK_ZUMBREL_DEBIAN_FILES})
  string(REGEX MATCH "^(.*)=(.*)$" pair "${item}")
  set(target "${CPACK_TEMPORARY_DIRECTORY}/${CMAKE_MATCH_2}")
  configure_file("${CMAKE_MATCH_1}" "${target}" COPYONLY)
  file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

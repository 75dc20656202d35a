# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install`: the program, its content, its manual, its licence and the desktop
# integration, laid out as Debian's games are; `cpack -G DEB`: the same files as a Debian package.

set(ZUMBREL_INSTALL_GAMESDIR games CACHE STRING "Folder of the program, relative to the prefix")
set(ZUMBREL_INSTALL_CONTENTDIR ${CMAKE_INSTALL_DATADIR}/games/zumbrel CACHE STRING
  "Folder of the game's content, relative to the prefix")
set(ZUMBREL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zumbrel)

# The installed content relative to the installed program, so an install can be moved whole.
file(RELATIVE_PATH ZUMBREL_INSTALLED_DATA /prefix/${ZUMBREL_INSTALL_GAMESDIR}
  /prefix/${ZUMBREL_INSTALL_CONTENTDIR}/Data)
target_compile_definitions(zumbrel PRIVATE ZUMBREL_INSTALLED_DATA="${ZUMBREL_INSTALLED_DATA}")

# This version's date comes from its entry in the changelog, which must have one.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ZUMBREL_RELEASE_HEADING
  REGEX "^## ${PROJECT_VERSION} \\([0-9-]+\\)$")
if(NOT ZUMBREL_RELEASE_HEADING MATCHES "\\(([0-9-]+)\\)")
  message(FATAL_ERROR "CHANGELOG.md has no entry \"## ${PROJECT_VERSION} (YYYY-MM-DD)\"")
endif()
set(ZUMBREL_RELEASE_DATE ${CMAKE_MATCH_1})

install(TARGETS zumbrel RUNTIME DESTINATION ${ZUMBREL_INSTALL_GAMESDIR})
# Model logs the game writes beside its models when run from the build tree are not content.
install(DIRECTORY ${CMAKE_BINARY_DIR}/Data DESTINATION ${ZUMBREL_INSTALL_CONTENTDIR}
  PATTERN "*.md2.txt" EXCLUDE)

# The desktop entry and the manual name the program and its content where this install puts
# them, so they are written when installing (into a folder of their own per destination).
install(CODE "
  set(ZUMBREL_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(ZUMBREL_STAGING_ROOT \"${CMAKE_BINARY_DIR}/dist\")
  set(ZUMBREL_INSTALL_GAMESDIR \"${ZUMBREL_INSTALL_GAMESDIR}\")
  set(ZUMBREL_INSTALL_CONTENTDIR \"${ZUMBREL_INSTALL_CONTENTDIR}\")
  set(ZUMBREL_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(ZUMBREL_INSTALL_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(ZUMBREL_RELEASE_DATE \"${ZUMBREL_RELEASE_DATE}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallPrefixFiles.cmake\")
")

set(ZUMBREL_METAINFO io.github.zumbrel.zumbrel.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/dist/${ZUMBREL_METAINFO}.in ${CMAKE_BINARY_DIR}/dist/${ZUMBREL_METAINFO} @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${ZUMBREL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons are drawn by the content generator from the game's mosquito.
foreach(size 48 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/Icons/${size}x${size}/zumbrel.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Documents, gzipped as Debian wants them (-n: no name or time stamp, the same bytes each build).
find_program(ZUMBREL_GZIP gzip REQUIRED)
function(zumbrel_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND ${ZUMBREL_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
zumbrel_gzip(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_BINARY_DIR}/dist/changelog.gz)
zumbrel_gzip(${CMAKE_SOURCE_DIR}/dist/changelog.Debian ${CMAKE_BINARY_DIR}/dist/changelog.Debian.gz)
add_custom_target(zumbrel_documents ALL
  DEPENDS ${CMAKE_BINARY_DIR}/dist/changelog.gz ${CMAKE_BINARY_DIR}/dist/changelog.Debian.gz)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz
  DESTINATION ${ZUMBREL_DOCDIR})
# Only the package has a Debian changelog and lintian overrides; CPack adds them to what it
# has installed.
set(CPACK_ZUMBREL_DEBIAN_FILES
  "${CMAKE_BINARY_DIR}/dist/changelog.Debian.gz=usr/${ZUMBREL_DOCDIR}/changelog.Debian.gz"
  "${CMAKE_SOURCE_DIR}/dist/lintian-overrides=usr/share/lintian/overrides/zumbrel")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianFiles.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zumbrel)
set(CPACK_PACKAGE_VENDOR "Zumbrel developers")
set(CPACK_PACKAGE_CONTACT "Zumbrel developers <maintainers@zumbrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: steer a mosquito through a house")
set(CPACK_PACKAGE_DESCRIPTION "You are a mosquito: fly through living rooms, kitchens and bedrooms,
reach key places, find objects, bite your targets and suck enough blood while
anti-mosquito plugs and collisions drain you. Missions follow one another in a
campaign; a level editor is built in.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The first packaging of this version: 1.0.0-1, with its own Debian changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The runtime libraries come from what the program is linked against, as dpkg-shlibdeps finds
# them (freeglut, GLEW, FreeImage, GL). Sound is named as well: the linker drops OpenAL and
# ALUT from a build that does not call them yet, and the game must still find them installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libopenal1, libalut0")
include(CPack)

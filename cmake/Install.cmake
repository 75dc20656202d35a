# `cmake --install`: the program, its content and the desktop integration; `cpack -G DEB`: the
# same files as a Debian package.

install(TARGETS zumbrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Model logs the game writes beside its models when run from the build tree are not content.
install(DIRECTORY ${CMAKE_BINARY_DIR}/Data DESTINATION ${CMAKE_INSTALL_DATADIR}/zumbrel
  PATTERN "*.md2.txt" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/dist/zumbrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(ZUMBREL_METAINFO io.github.zumbrel.zumbrel.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/dist/${ZUMBREL_METAINFO}.in ${CMAKE_BINARY_DIR}/dist/${ZUMBREL_METAINFO} @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${ZUMBREL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons are drawn by the content generator from the game's mosquito.
foreach(size 48 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/Icons/${size}x${size}/zumbrel.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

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
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The runtime libraries come from what the program is linked against, as dpkg-shlibdeps finds
# them (freeglut, GLEW, FreeImage, GL). Sound is named as well: the linker drops OpenAL and
# ALUT from a build that does not call them yet, and the game must still find them installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libopenal1, libalut0")
include(CPack)

# SPDX-License-Identifier: GPL-3.0-or-later
# Run at install time (cmake/Install.cmake passes the ZUMBREL_* folders): writes the desktop
# entry and the manual page for the prefix of this install, then installs them. Exec names the
# program by its full path, so the menu finds it whether or not its folder is on the PATH.

set(program "${CMAKE_INSTALL_PREFIX}/${ZUMBREL_INSTALL_GAMESDIR}/zumbrel")
# A path with characters the Exec key reserves goes in double quotes, with ", `, $ and \
# escaped inside them; the string escape then doubles every backslash. % is always doubled.
set(ZUMBREL_EXEC "${program}")
if(ZUMBREL_EXEC MATCHES "[ \t\n\"'\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" ZUMBREL_EXEC "${ZUMBREL_EXEC}")
  string(REPLACE "\\" "\\\\" ZUMBREL_EXEC "${ZUMBREL_EXEC}")
  set(ZUMBREL_EXEC "\"${ZUMBREL_EXEC}\"")
endif()
string(REPLACE "%" "%%" ZUMBREL_EXEC "${ZUMBREL_EXEC}")

# In roff a backslash starts an escape.
string(REPLACE "\\" "\\e" ZUMBREL_MANUAL_CONTENT "${CMAKE_INSTALL_PREFIX}/${ZUMBREL_INSTALL_CONTENTDIR}/Data/")
set(ZUMBREL_MANUAL_DATE "${ZUMBREL_RELEASE_DATE}")

# Installs into different prefixes may run at once (a package and a test install), so each
# writes in a folder of its own, removed afterwards: one made by `sudo cmake --install` would
# belong to root.
string(MD5 destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(folder "${ZUMBREL_STAGING_ROOT}/install-${destination}")
configure_file("${ZUMBREL_SOURCE_DIR}/dist/zumbrel.desktop.in" "${folder}/zumbrel.desktop" @ONLY)
configure_file("${ZUMBREL_SOURCE_DIR}/dist/zumbrel.6.in" "${folder}/zumbrel.6" @ONLY)
execute_process(COMMAND gzip -9nf "${folder}/zumbrel.6" RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${folder}/zumbrel.6")
endif()

file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZUMBREL_INSTALL_DATADIR}/applications"
  TYPE FILE FILES "${folder}/zumbrel.desktop")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZUMBREL_INSTALL_MANDIR}/man6"
  TYPE FILE FILES "${folder}/zumbrel.6.gz")
file(REMOVE_RECURSE "${folder}")

# What `cmake --install` puts where, and the .deb that CPack makes of it:
# both programs, the demo world built from worlds/demo, the man pages, and
# the package's copyright and changelog (and lintian's overrides).

# The demo world, built into the build tree where `vartomel --demo` finds it
# from bin/ as the installed program finds the installed one.
cmake_path(ABSOLUTE_PATH VARTOMEL_DEMO_FROM_PROGRAM BASE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
           NORMALIZE OUTPUT_VARIABLE VARTOMEL_DEMO_BUILT)
file(GLOB VARTOMEL_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/worlds/demo/*)
set(VARTOMEL_DEMO_STAMP ${CMAKE_BINARY_DIR}/demo-world.stamp)
add_custom_command(OUTPUT ${VARTOMEL_DEMO_STAMP}
  COMMAND vartomel-world build ${CMAKE_SOURCE_DIR}/worlds/demo -o ${VARTOMEL_DEMO_BUILT} > /dev/null
  COMMAND ${CMAKE_COMMAND} -E touch ${VARTOMEL_DEMO_STAMP}
  DEPENDS vartomel-world ${VARTOMEL_DEMO_SOURCES}
  COMMENT "Building the demo world into ${VARTOMEL_DEMO_BUILT}")
add_custom_target(vartomel_demo_world ALL DEPENDS ${VARTOMEL_DEMO_STAMP})

# Man pages and the changelog are installed compressed, as Debian wants them.
find_program(VARTOMEL_GZIP gzip REQUIRED)
set(VARTOMEL_PACKAGED ${CMAKE_BINARY_DIR}/packaged)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${VARTOMEL_PACKAGED}/changelog @ONLY)
set(VARTOMEL_COMPRESSED)
foreach(source docs/vartomel.6 docs/vartomel-world.1 ${VARTOMEL_PACKAGED}/changelog)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
  cmake_path(GET source FILENAME name)
  add_custom_command(OUTPUT ${VARTOMEL_PACKAGED}/${name}.gz
    COMMAND ${VARTOMEL_GZIP} -9 -n -c ${source} > ${VARTOMEL_PACKAGED}/${name}.gz
    DEPENDS ${source})
  list(APPEND VARTOMEL_COMPRESSED ${VARTOMEL_PACKAGED}/${name}.gz)
endforeach()
add_custom_target(vartomel_compressed_docs ALL DEPENDS ${VARTOMEL_COMPRESSED})

install(TARGETS vartomel vartomel-world RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VARTOMEL_DEMO_BUILT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vartomel/demo)
install(FILES ${VARTOMEL_PACKAGED}/vartomel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VARTOMEL_PACKAGED}/vartomel-world.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The template of a published page, when scripts/web (which needs
# emscripten) has put it into the build tree; `vartomel-world publish` finds
# it there from bin/.
install(FILES ${CMAKE_BINARY_DIR}/share/vartomel/publish-template.html
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vartomel OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${VARTOMEL_PACKAGED}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian says of a game linked whole (VARTOMEL_STATIC_GAME), and why.
if(VARTOMEL_STATIC_GAME)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vartomel)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vartomel)
set(CPACK_PACKAGE_VENDOR "the vartomel authors")
set(CPACK_PACKAGE_CONTACT "vartomel maintainers <vartomel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-adventure engine for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "A text-adventure engine: the game, vartomel, plays a world on an 80x50
terminal screen of framed panels, or in lines of text for a screen reader,
with short Czech commands. vartomel-world compiles, checks and plays
worlds written as YAML sources. A demo world comes with it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's games section is for packages with their game in /usr/games; the
# game is installed beside its tool in the usual bin folder.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

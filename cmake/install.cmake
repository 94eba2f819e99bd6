# What a desktop installation holds: the program and the files that make it
# one (menu entry, icon, software-centre metadata, manual page, licence).
# Only these: the tests and benchmarks install nothing.
include(GNUInstallDirs)

install(TARGETS varnholt-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/varnholt-demo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/org.varnholt.demo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN "varnholt-demo.png" PATTERN "varnholt-demo.svg")
install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Compressed at build time because man reads pages so anywhere and Debian's
# rules want the page and the changelog so (-n: the same bytes every build).
function(varnholt_gzip name)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
    COMMAND gzip -9nkf ${name}
    DEPENDS ${PROJECT_BINARY_DIR}/${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    VERBATIM)
endfunction()

configure_file(data/varnholt-demo.1.in varnholt-demo.1 @ONLY)  # it carries the version
configure_file(data/changelog changelog COPYONLY)
varnholt_gzip(varnholt-demo.1)
varnholt_gzip(changelog)
add_custom_target(varnholt-demo-docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/varnholt-demo.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/varnholt-demo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Installing the game and the account server into the standard places (cmake --install) and making
# their two Debian packages from the same rules (cpack): dots-and-castles and dots-and-castles-server.

# A Debian machine's programs live under /usr; a tree configured without a prefix installs there, as
# its packages do. Pass -DCMAKE_INSTALL_PREFIX for another place (the game finds its assets relative to
# itself wherever it lands).
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Where cmake --install and the packages put the files" FORCE)
endif()
include(GNUInstallDirs)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(STATUS "Packages of this tree install under ${CMAKE_INSTALL_PREFIX}; Debian's place is /usr")
endif()

set(DC_RELEASE_DATE 2026-12-24)
target_compile_definitions(dots-and-castles PRIVATE DC_VERSION="${DC_VERSION}")  # its --version
# The desktop's name of the game (desktop entry, icons, AppStream) is a reverse domain name under the
# project's home, which the AppStream file also names, with the screenshots below it. Both are settings
# for whoever publishes the packages; the defaults stand in for the real home.
set(DC_APP_ID "org.example.DotsAndCastles" CACHE STRING "Reverse-domain name of the game on the desktop")
set(DC_HOMEPAGE_URL "https://example.org/dots-and-castles" CACHE STRING "Home page named in the AppStream file")

set(DC_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/dots-and-castles)
file(RELATIVE_PATH dc_assets_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/dots-and-castles)
target_compile_definitions(dc_platform PRIVATE DC_INSTALLED_ASSET_DIR="${dc_assets_from_program}/")
target_compile_definitions(dots-and-castles-server PRIVATE DC_SERVER_VERSION="${DC_VERSION}")

# The game: the program, everything the build laid out under assets/, its desktop entry, icons and
# AppStream file.
install(TARGETS dots-and-castles RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${DC_ASSET_DIR}/ DESTINATION ${DC_SHARE_DIR} COMPONENT game)
# The fonts are Debian's own (fonts-noto-core, a dependency of the package): installed as links to
# them rather than second copies, so the system's font updates reach the game.
set(DC_SYSTEM_NOTO_DIR /usr/share/fonts/truetype/noto)
install(CODE "
  set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DC_SHARE_DIR}/fonts\")
  file(GLOB copies \"\${fonts}/*.ttf\")
  foreach(copy \${copies})
    get_filename_component(name \${copy} NAME)
    if(EXISTS ${DC_SYSTEM_NOTO_DIR}/\${name})
      file(REMOVE \${copy})
      file(CREATE_LINK ${DC_SYSTEM_NOTO_DIR}/\${name} \${copy} SYMBOLIC)
    endif()
  endforeach()" COMPONENT game)

set(DC_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/art/UI/gameLogo.svg)
set(DC_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(DC_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)
set(dc_icon_pngs)
foreach(size ${DC_ICON_SIZES})
  list(APPEND dc_icon_pngs ${DC_ICON_DIR}/${size}x${size}.png)
  install(FILES ${DC_ICON_DIR}/${size}x${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${DC_APP_ID}.png COMPONENT game)
endforeach()
add_custom_command(OUTPUT ${dc_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DC_ICON_DIR}
  COMMAND iconpng ${DC_ICON_SVG} ${DC_ICON_DIR} ${DC_ICON_SIZES}
  DEPENDS iconpng ${DC_ICON_SVG}
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(dc_icons ALL DEPENDS ${dc_icon_pngs})
install(FILES ${DC_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${DC_APP_ID}.svg COMPONENT game)

configure_file(${CMAKE_SOURCE_DIR}/packaging/dots-and-castles.desktop.in
  ${CMAKE_BINARY_DIR}/packaging/${DC_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/dots-and-castles.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${DC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${DC_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${DC_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT game)

# The account server: the program, a systemd unit that runs it as its own user on 127.0.0.1 with its
# SQLite file in the unit's state folder, and its settings under /etc (readable by root alone: it may
# hold a PostgreSQL password; systemd reads it before it drops to the server's user).
set(DC_SERVER_USER dots-and-castles-server)
set(DC_SERVER_CONF ${CMAKE_INSTALL_FULL_SYSCONFDIR}/dots-and-castles-server/server.conf)
install(TARGETS dots-and-castles-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
configure_file(${CMAKE_SOURCE_DIR}/packaging/server/dots-and-castles-server.service.in
  ${CMAKE_BINARY_DIR}/packaging/server/dots-and-castles-server.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/server/dots-and-castles-server.service
  DESTINATION lib/systemd/system COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/server/server.conf
  DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/dots-and-castles-server
  PERMISSIONS OWNER_READ OWNER_WRITE COMPONENT server)
foreach(script postinst prerm postrm conffiles)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/server/${script}.in ${CMAKE_BINARY_DIR}/packaging/server/${script} @ONLY)
endforeach()

# The Debian packages, one per component; their library dependencies come from dpkg-shlibdeps on the
# programs as linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dots-and-castles)
set(CPACK_PACKAGE_VERSION ${DC_VERSION})
set(CPACK_PACKAGE_VENDOR "Dots & Castles")
set(CPACK_PACKAGE_CONTACT "Dots & Castles maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${DC_HOMEPAGE_URL})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME dots-and-castles)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-noto-core")
set(CPACK_COMPONENT_GAME_DESCRIPTION "Dots and Boxes with a battle: draw lines, close boxes, storm the castle
A single-player game of Dots and Boxes against a computer opponent. Every closed box becomes a
soldier; when the board is full both armies storm across the battlefield to topple the enemy castle.
Levels, arenas, five armies, twenty castles, a store and a weekly leaderboard; English and Persian.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME dots-and-castles-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "account server for Dots & Castles
The reference account server of Dots & Castles: player profiles, nicknames, scores and the weekly
leaderboard over HTTP on 127.0.0.1, stored in SQLite or PostgreSQL. Runs as a systemd service under
its own user; settings in /etc/dots-and-castles-server/server.conf.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${CMAKE_BINARY_DIR}/packaging/server/postinst ${CMAKE_BINARY_DIR}/packaging/server/prerm
  ${CMAKE_BINARY_DIR}/packaging/server/postrm ${CMAKE_BINARY_DIR}/packaging/server/conffiles)
include(CPack)

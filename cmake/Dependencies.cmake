# Every library of the project, found once here (the Debian packages are listed in tools/debian-packages.txt).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
find_package(GTest REQUIRED CONFIG)
find_package(benchmark REQUIRED CONFIG)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Ogg Vorbis: the synthesiser encodes the game's sounds; the silent audio backend reads their lengths.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbisfile vorbis ogg)
# Desktop notifications through the freedesktop notification service (Linux only).
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
# Full screen on an X server without a window manager: the window covers the display itself.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

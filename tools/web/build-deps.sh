#!/usr/bin/env bash
# Builds the web edition's libraries for WebAssembly from Debian's own source packages, into a cache
# folder named after their Debian versions: a later run with the same versions reuses it at once.
#   tools/web/build-deps.sh            prints the cache's prefix (building it when missing)
# Needs emscripten and a deb-src entry for bookworm (./dev web sets both up).
set -euo pipefail

PACKAGES=(libsdl2 zlib freetype harfbuzz libsdl2-ttf libpng1.6 libsdl2-image libogg libvorbis libsdl2-mixer
    box2d sqlite3)
CACHE_ROOT=${DC_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dots-and-castles/web-deps}
JOBS=${DC_WEB_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export NODE_OPTIONS=--no-experimental-fetch

source_version() {
    apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }'
}

# The cache key: every package's source version, the compiler's version and this script itself.
cache_key() {
    {
        for p in "${PACKAGES[@]}"; do echo "$p $(source_version "$p")"; done
        emcc --version | head -1
        cat "$0"
    } | sha256sum | cut -c1-16
}

KEY=$(cache_key)
PREFIX=$CACHE_ROOT/$KEY
if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
fi

WORK=$CACHE_ROOT/work-$KEY
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK/src" "$PREFIX/lib" "$PREFIX/include"
log() { echo "web libraries: $*" >&2; }

fetch_sources() {
    cd "$WORK/src"
    for p in "${PACKAGES[@]}"; do
        apt-get source --download-only -qq "$p" >/dev/null
    done
    for f in *.orig.tar.*; do
        case $f in *ft2demos* | *ft2docs* | *-www* | *.asc) continue ;; esac
        tar xf "$f"
    done
}

dir_of() { find "$WORK/src" -maxdepth 1 -type d -name "$1" | head -1; }

cmake_build() {
    local name=$1 src=$2; shift 2
    log "$name"
    emcmake cmake -S "$src" -B "$WORK/build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" \
        >"$WORK/$name.log" 2>&1 || { tail -30 "$WORK/$name.log" >&2; exit 1; }
    cmake --build "$WORK/build-$name" -j "$JOBS" >>"$WORK/$name.log" 2>&1 || { tail -30 "$WORK/$name.log" >&2; exit 1; }
    cmake --install "$WORK/build-$name" >>"$WORK/$name.log" 2>&1
}

# zlib's Debian tree lacks a file its CMake wants: its few sources are compiled directly.
build_zlib() {
    log zlib
    local src; src=$(dir_of 'zlib-*')
    mkdir -p "$WORK/build-zlib"
    (
        cd "$WORK/build-zlib"
        for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
            trees uncompr zutil; do
            emcc -O2 -DHAVE_UNISTD_H -DZ_HAVE_UNISTD_H -c "$src/$f.c" -o "$f.o"
        done
        emar rcs "$PREFIX/lib/libz.a" ./*.o
    )
    cp "$src/zlib.h" "$src/zconf.h" "$PREFIX/include/"
}

# SQLite's amalgamation is made with the native tools, then compiled for the web.
build_sqlite() {
    log sqlite
    local src; src=$(dir_of 'sqlite3-*')
    mkdir -p "$WORK/build-sqlite-native"
    (cd "$WORK/build-sqlite-native" && "$src/configure" >/dev/null 2>&1 && make -j "$JOBS" sqlite3.c >/dev/null 2>&1)
    emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_ENABLE_FTS5=0 \
        -c "$WORK/build-sqlite-native/sqlite3.c" -o "$WORK/build-sqlite-native/sqlite3.o"
    emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/build-sqlite-native/sqlite3.o"
    cp "$WORK/build-sqlite-native/sqlite3.h" "$PREFIX/include/"
}

ZLIB_ARGS=(-DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include")

fetch_sources
build_zlib
build_sqlite
cmake_build sdl2 "$(dir_of 'SDL2-2.*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_build png "$(dir_of 'libpng-*')" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${ZLIB_ARGS[@]}"
cmake_build freetype "$(dir_of 'freetype-*')" "${ZLIB_ARGS[@]}" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
cmake_build harfbuzz "$(dir_of 'harfbuzz-*')" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF
# libogg's type-size checks fail under emscripten: the sizes are given.
OGG_SIZES=()
for v in INT16_SIZE:2 UINT16_SIZE:2 U_INT16_SIZE:2 INT32_SIZE:4 UINT32_SIZE:4 U_INT32_SIZE:4 INT64_SIZE:8 \
    UINT64_SIZE:8 U_INT64_SIZE:8 SHORT_SIZE:2 INT_SIZE:4 LONG_SIZE:4 LONG_LONG_SIZE:8; do
    OGG_SIZES+=("-D${v%%:*}=${v##*:}" "-DHAVE_${v%%:*}=TRUE")
done
cmake_build ogg "$(dir_of 'libogg-*')" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${OGG_SIZES[@]}"
cmake_build vorbis "$(dir_of 'libvorbis-*')"
cmake_build box2d "$(dir_of 'box2d-*')" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
SDL_ARGS=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2")
cmake_build ttf "$(dir_of 'SDL2_ttf-*')" "${SDL_ARGS[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF
IMAGE_OFF=()
for f in JPG TIF WEBP AVIF JXL GIF LBM PCX PNM QOI TGA XCF XPM XV; do IMAGE_OFF+=("-DSDL2IMAGE_$f=OFF"); done
cmake_build image "$(dir_of 'SDL2_image-*')" "${SDL_ARGS[@]}" "${ZLIB_ARGS[@]}" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=ON \
    "${IMAGE_OFF[@]}"
cmake_build mixer "$(dir_of 'SDL2_mixer-*')" "${SDL_ARGS[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
touch "$PREFIX/.complete"
rm -rf "$WORK"
echo "$PREFIX"

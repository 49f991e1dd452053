#!/usr/bin/env bash
# Builds the Windows x64 libraries the console links (zlib, libpng, Crypto++, wxWidgets) from
# Debian's own source packages with mingw-w64, each once into a cache folder named after its
# source version and its build options, so later runs reuse it.
# Usage: build-deps.sh CACHE_DIR   (prints the install prefix of each library, one per line)
set -euo pipefail

cache=$1
host=x86_64-w64-mingw32
compiler_version=$("$host-g++-posix" -dumpversion)
cache="$cache/$host-gcc$compiler_version"
jobs=${VELMORA_WIN_JOBS:-2}
mkdir -p "$cache"


log() { echo "windows deps: $*" >&2; }

# Source versions apt knows, newest first: the newest may be missing from a mirror (security
# updates often are), and then the next one is taken.
source_versions() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' |
    sort -u | sort -r -V
}

# Fetches and unpacks the source of package=version into a fresh folder; prints that folder.
fetch_source() {
  local package=$1 version=$2 work
  work=$(mktemp -d "$cache/src.XXXXXX")
  if (cd "$work" && apt-get source -qq "$package=$version" >/dev/null 2>&1); then
    find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1
  else
    rm -rf "$work"
    return 1
  fi
}

build_zlib() {  # source prefix
  local src=$1 prefix=$2
  # Debian's source leaves out zlib's Windows makefiles: compile the library files directly.
  local objects=()
  mkdir -p "$src/obj"
  for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
              inflate inftrees trees uncompr zutil; do
    "$host-gcc-posix" -O2 -c "$src/$file.c" -o "$src/obj/$file.o"
    objects+=("$src/obj/$file.o")
  done
  mkdir -p "$prefix/lib" "$prefix/include"
  "$host-ar" rcs "$prefix/lib/libz.a" "${objects[@]}"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_libpng() {
  local src=$1 prefix=$2 zlib=$3
  (cd "$src" && ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
     CC="$host-gcc-posix" CPPFLAGS="-I$zlib/include" LDFLAGS="-L$zlib/lib" CFLAGS="-O2" \
     >/dev/null && make -j"$jobs" >/dev/null && make install >/dev/null)
}

build_cryptopp() {
  local src=$1 prefix=$2
  # Windows 7 and later; assembly as Crypto++ ships it for x64.
  (cd "$src" && make -j"$jobs" -f GNUmakefile static CXX="$host-g++-posix" AR="$host-ar" \
     RANLIB="$host-ranlib" CXXFLAGS="-DNDEBUG -O2 -g0 -D_WIN32_WINNT=0x0601" >/dev/null &&
   make -f GNUmakefile install-lib PREFIX="$prefix" >/dev/null)
  # Debian installs the headers as crypto++/ with cryptopp/ beside it; so do we.
  ln -sfn crypto++ "$prefix/include/cryptopp"
  mkdir -p "$prefix/lib/pkgconfig"
  cat > "$prefix/lib/pkgconfig/libcrypto++.pc" <<EOF
prefix=$prefix
Name: libcrypto++
Description: Crypto++ for Windows x64 (mingw-w64, static)
Version: ${version%%+*}
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lcrypto++ -ladvapi32
EOF
}

build_wxwidgets() {
  local src=$1 prefix=$2 zlib=$3 png=$4
  # Only what the console uses: base, core (with adv) and html, over the system's PNG and zlib.
  mkdir -p "$src/build-msw"
  (cd "$src/build-msw" && ../configure --host=$host --build=x86_64-linux-gnu --prefix="$prefix" \
     --with-msw --disable-shared --enable-unicode --disable-debug_info \
     --with-zlib=sys --with-libpng=sys --without-libjpeg --without-libtiff --without-liblzma \
     --without-expat --disable-xrc --disable-aui --disable-propgrid \
     --disable-ribbon --disable-richtext --disable-stc --disable-mediactrl --disable-webview \
     --without-opengl --disable-sockets --disable-ipv6 --disable-url --disable-protocols \
     --disable-fs_inet --disable-debugreport --disable-svg --disable-sound \
     CC="$host-gcc-posix" CXX="$host-g++-posix" CFLAGS="-O2" CXXFLAGS="-O2" \
     CPPFLAGS="-I$zlib/include -I$png/include" LDFLAGS="-L$zlib/lib -L$png/lib" >/dev/null &&
   make -j"$jobs" >/dev/null && make install >/dev/null)
}

# Builds package (recipe function, extra arguments) unless its cache folder is complete; prints
# the prefix.
provide() {
  local package=$1 recipe=$2
  shift 2
  local version prefix src options
  # The build options: the recipe as written and the libraries it builds on (their folders
  # name their own options). A changed recipe is built again, into a folder of its own.
  options=$( { declare -f "$recipe"; printf '%s\n' "$@"; } | sha256sum | cut -c1-12)
  for version in $(source_versions "$package"); do
    prefix="$cache/$package-${version#*:}-$options"
    if [ -f "$prefix/.complete" ]; then
      echo "$prefix"
      return 0
    fi
    log "fetching $package $version"
    src=$(fetch_source "$package" "$version") || { log "$package $version not available"; continue; }
    log "building $package $version"
    rm -rf "$prefix"
    local start=$SECONDS
    if ! "$recipe" "$src" "$prefix" "$@"; then
      log "building $package $version failed; its sources are kept in $(dirname "$src")"
      return 1
    fi
    rm -rf "$(dirname "$src")"
    touch "$prefix/.complete"
    log "$package $version built in $((SECONDS - start)) s"
    echo "$prefix"
    return 0
  done
  log "no source of $package could be fetched (is deb-src enabled?)"
  return 1
}

main() {
  local zlib png cryptopp wx
  zlib=$(provide zlib build_zlib)
  png=$(provide libpng1.6 build_libpng "$zlib")
  cryptopp=$(provide libcrypto++ build_cryptopp)
  wx=$(provide wxwidgets3.2 build_wxwidgets "$zlib" "$png")
  printf '%s\n' "$zlib" "$png" "$cryptopp" "$wx"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  main
fi

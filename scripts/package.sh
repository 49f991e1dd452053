#!/usr/bin/env bash
# Builds the Debian package velmora-console from this tree (uncommitted changes included) into
# build-package/ (or $PACKAGE_DIR), after installing what building it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${PACKAGE_DIR:-$root/build-package}

"$root/scripts/setup.sh" build-essential debhelper

# The package's version is the program's: a release needs its changelog entry and its
# AppStream release entry before it can be packaged.
version=$(sed -n 's/^project(velmora_console VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
changelog_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
metainfo_version=$(grep -m1 -o '<release version="[^"]*"' "$root/res/com.velmora.console.metainfo.xml" |
                       cut -d'"' -f2)
if [ "$changelog_version" != "$version" ] || [ "$metainfo_version" != "$version" ]; then
  echo "The program is version $version, but debian/changelog says $changelog_version and" \
       "res/com.velmora.console.metainfo.xml says $metainfo_version: add the release to both." >&2
  exit 1
fi

# dpkg-buildpackage builds in the source folder and writes the package beside it, so it works
# on a copy: the tree stays clean and everything it makes stays under $out.
source_copy=$out/velmora-console-$version
rm -rf "$out"
mkdir -p "$source_copy"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./.cache \
    --exclude="./${out#"$root"/}" -cf - . | tar -C "$source_copy" -xf -
log=$out/build.log
echo "Building the package (log: $log)"
if ! (
  cd "$source_copy"
  export DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}"
  dpkg-buildpackage --build=binary --no-sign
) >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "The package build failed; its whole log is $log" >&2
  exit 1
fi
rm -rf "$source_copy"
echo "Built: $(ls "$out"/velmora-console_*.deb)"

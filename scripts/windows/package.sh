#!/usr/bin/env bash
# Puts the Windows programs and the user guide F1 opens into one folder, and zips it beside.
# Usage: package.sh SOURCE_DIR BUILD_DIR   (prints the folder)
set -euo pipefail
root=$1
build=$2
version=$(sed -n 's/^project(velmora_console VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=velmora-console-$version-win64
package=$build/$name
rm -rf "$package" "$package.zip"
mkdir -p "$package/docs"
for program in app/velmora-console.exe tools/velmora-cfg.exe; do
  x86_64-w64-mingw32-strip -o "$package/$(basename "$program")" "$build/$program"
done
cp "$root/docs/adminguide.htm" "$root/docs/index.htm" "$root/docs/screenshot-find.png" "$package/docs/"
(cd "$build" && zip -qr "$name.zip" "$name")
echo "$package"

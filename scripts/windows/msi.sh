#!/usr/bin/env bash
# Builds the MSI package of the Windows console from the folder package.sh made, with wixl
# (Debian's msitools), and checks its tables with msiinfo.
# Usage: msi.sh SOURCE_DIR PACKAGE_DIR OUTPUT_MSI [VERSION]   (VERSION: the project's by default)
set -euo pipefail
root=$1
package=$2
msi=$3
version=${4:-$(sed -n 's/^project(velmora_console VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")}

# wixl takes its sources by relative path: a staging folder holds them with the icon.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$package/." "$stage/"
cp "$root/res/windows/velmora-console.ico" "$stage/"
(cd "$stage" && wixl -a x64 -D Version="$version" -D Package=. -o package.msi \
   "$root/scripts/windows/velmora-console.wxs" 2> >(grep -v 'unimplemented' >&2))

# What wixl cannot write: the folder of velmora-cfg.exe at the end of the system PATH, taken
# off again at uninstall (=: set, -: removed at uninstall, *: the system's variable; [~]: the
# value before), and the standard actions that write and remove it.
printf 'Environment\tName\tValue\tComponent_\ns72\tl255\tL255\ts72\nEnvironment\tEnvironment\n%s\n' \
  $'SystemPath\t=-*PATH\t[~];[INSTALLDIR]\tCommandLineTool' >"$stage/Environment.idt"
msiinfo export "$stage/package.msi" InstallExecuteSequence | tr -d '\r' \
  >"$stage/InstallExecuteSequence.idt"
printf 'RemoveEnvironmentStrings\t\t3300\nWriteEnvironmentStrings\t\t5200\n' \
  >>"$stage/InstallExecuteSequence.idt"
(cd "$stage" && msibuild package.msi -i Environment.idt -i InstallExecuteSequence.idt)

# The tables say what the package does; a row missing is a package that does not.
table() { msiinfo export "$stage/package.msi" "$1" | tr -d '\r' | tail -n +4; }
expect() {  # TABLE PATTERN WHAT
  table "$1" | grep -qE "$2" || { echo "msi: $3 missing from the $1 table" >&2; exit 1; }
}
tab=$'\t'
expect Property "^ALLUSERS${tab}1\$" "a per-machine install"
expect Property "^UpgradeCode${tab}\\{3f0c6a52-8d1e-4b7a-9c35-6e2f1a7b4d90\\}\$" "the upgrade code"
expect Property "^ProductVersion${tab}${version//./\\.}\$" "the version"
expect Directory "^INSTALLDIR${tab}ProgramFiles64Folder${tab}Velmora\$" "%ProgramFiles%\\Velmora"
expect Directory "^DOCS${tab}INSTALLDIR${tab}docs\$" "the guide's folder"
for file in velmora-console.exe velmora-cfg.exe adminguide.htm index.htm screenshot-find.png; do
  expect File "${tab}${file//./\\.}${tab}" "$file"
done
expect Shortcut "^StartMenuShortcut${tab}ProgramMenuFolder${tab}Velmora Professional${tab}Console${tab}\\[#velmora_console\\.exe\\]${tab}.*${tab}velmora\\.ico${tab}" \
  "the Start-menu shortcut"
expect Environment "^SystemPath${tab}=-\\*PATH${tab}\\[~\\];\\[INSTALLDIR\\]${tab}CommandLineTool\$" \
  "velmora-cfg on the PATH"
expect InstallExecuteSequence "^WriteEnvironmentStrings${tab}" "the action that writes the PATH"
expect InstallExecuteSequence "^RemoveEnvironmentStrings${tab}" "the action that removes it"
expect InstallExecuteSequence "^RemoveExistingProducts${tab}" "the replacement of an older version"
expect Upgrade "^\\{3F0C6A52-8D1E-4B7A-9C35-6E2F1A7B4D90\\}${tab}${tab}${version//./\\.}${tab}" \
  "the older versions it replaces"
mv "$stage/package.msi" "$msi"

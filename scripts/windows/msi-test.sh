#!/usr/bin/env bash
# Installs the MSI package under Wine as an administrator's deployment would (silently), runs the
# programs from where it put them, replaces an older version with it, and removes it again.
# Usage: msi-test.sh MSI OLDER_MSI   (in a Wine session: wine-session.sh; OLDER_MSI: the same
# package built with a lower version)
set -euo pipefail
msi=$(realpath "$1")
older=$(realpath "$2")
work=$(mktemp -d)
console=""
key_dir=""
new_code=""
old_code=""
# The prefix serves later runs: a failure half-way leaves no package installed and no key made
# here behind, which the tests of the next run would find.
cleanup() {
  [ -n "$console" ] && kill "$console" 2>/dev/null || true
  local code
  for code in "$new_code" "$old_code"; do
    [ -n "$code" ] && (cd "$work" && wine msiexec /x "$code" /qn) >/dev/null 2>&1 || true
  done
  [ -n "$key_dir" ] && rm -rf "$key_dir"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "msi-test: $*" >&2; exit 1; }
windows_path() { winepath -w "$1" 2>/dev/null; }
unix_path() { winepath -u "$1" 2>/dev/null; }
# What a Windows command prints, without its line ends.
run() { (cd "$work" && wine "$@" 2>>"$work/wine.log" | tr -d '\r'); }
product_code() { msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'; }
registered() {
  run reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" >/dev/null 2>&1
}
msiexec() {  # ACTION MSI
  local log="$work/msiexec-$(basename "$2").log"
  (cd "$work" && wine msiexec "$1" "$(windows_path "$2")" /qn /l*v "$(windows_path "$log")") ||
    { tail -n 40 "$log" >&2 || true
      fail "msiexec $1 $(basename "$2") failed"; }
}

install_dir=$(unix_path "$(run cmd /c 'echo %ProgramFiles%')\\Velmora")
# The Start menu of all users; Wine's installer puts a per-machine package's shortcuts in the
# installing user's.
start_menus=("$(unix_path "$(run cmd /c 'echo %ProgramData%')\\Microsoft\\Windows\\Start Menu\\Programs")"
             "$(unix_path "$(run cmd /c 'echo %AppData%')\\Microsoft\\Windows\\Start Menu\\Programs")")
shortcut() { local menu; for menu in "${start_menus[@]}"; do [ -f "$menu/Velmora Professional.lnk" ] && return 0; done; return 1; }
key_dir=$(unix_path "$(run cmd /c 'echo %ProgramData%')\\Velmora")
new_code=$(product_code "$msi")
old_code=$(product_code "$older")
[ -n "$install_dir" ] && [ -n "$new_code" ] && [ "$new_code" != "$old_code" ] ||
  fail "the packages or the prefix's folders cannot be read"

# A product of ours that an earlier run, stopped half-way, left installed in the prefix: removed
# first, so that the older package installs as on a clean machine.
left_installed() {
  awk '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\\{/ {
         match($0, /\{[^}]*\}/); code = substr($0, RSTART, RLENGTH); next }
       /^\[/ { code = "" }
       code != "" && $0 == "\"DisplayName\"=\"Velmora Professional\"" { print code }' \
    "${WINEPREFIX:-$HOME/.wine}/system.reg"
}
for code in $(left_installed); do
  (cd "$work" && wine msiexec /x "$code" /qn) >/dev/null 2>&1 ||
    fail "an earlier run's package $code cannot be removed from the prefix"
done

# The administrator's own public key, which no install or removal touches.
mkdir -p "$key_dir"
echo "administrator's key" >"$key_dir/vm-public.key"

msiexec /i "$older"
registered "$old_code" || fail "the older version is not registered after its install"
msiexec /i "$msi"
registered "$new_code" || fail "the package is not registered after its install"
! registered "$old_code" || fail "the older version was not replaced"

for file in velmora-console.exe velmora-cfg.exe docs/adminguide.htm docs/index.htm \
            docs/screenshot-find.png; do
  [ -f "$install_dir/$file" ] || fail "$file is not in $install_dir"
done
shortcut || fail "no Start-menu shortcut \"Velmora Professional\" in ${start_menus[*]}"

# The first line names the version; the second the code page of configuration files.
version=$(sed -n 's/^ProductVersion\t//p' < <(msiinfo export "$msi" Property | tr -d '\r'))
[ "$(run "$(windows_path "$install_dir/velmora-cfg.exe")" --version | head -n 1)" = "velmora-cfg $version" ] ||
  fail "velmora-cfg.exe --version from $install_dir"
# A new process's PATH, as the package extended it, leads to it. (Wine's command prompt stops
# its search at an empty PATH entry, which Wine's installer leaves before the one it appends:
# the entries are searched here.)
on_path() {
  local entry entries
  IFS=';' read -ra entries <<<"$(run cmd /c 'echo %PATH%')"
  for entry in "${entries[@]}"; do
    [ -n "$entry" ] && [ -f "$(unix_path "$entry")/velmora-cfg.exe" ] &&
      { unix_path "$entry"; return 0; }
  done
  return 1
}
found=$(on_path) || fail "velmora-cfg is not on the PATH"
[ "$(run "$(windows_path "$found/velmora-cfg.exe")" --version | head -n 1)" = "velmora-cfg $version" ] ||
  fail "velmora-cfg.exe --version by the PATH"

# The console opens its main window and closes when asked to (taskkill: WM_CLOSE).
(cd "$work" && exec wine "$(windows_path "$install_dir/velmora-console.exe")" 2>>"$work/wine.log") &
console=$!
main_window() { xdotool search --onlyvisible --name '^Velmora Professional' >/dev/null 2>&1; }
for _ in $(seq 600); do main_window && break; sleep 0.1; done
main_window || fail "the installed console showed no main window within 60 s"
run taskkill /im velmora-console.exe >/dev/null
for _ in $(seq 600); do kill -0 "$console" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$console" 2>/dev/null || fail "the console did not close when asked"
status=0; wait "$console" || status=$?
# Under Wine the console closed by WM_CLOSE ends with exit code 1; said, not held against it.
[ "$status" = 0 ] || echo "msi-test: the console, closed by WM_CLOSE, ended with exit code $status"
console=""

msiexec /x "$msi"
! registered "$new_code" || fail "the package is still registered after its removal"
[ ! -e "$install_dir" ] || fail "$install_dir is left after the removal: $(ls -R "$install_dir")"
! shortcut || fail "the Start-menu shortcut is left"
! on_path >/dev/null || fail "velmora-cfg is still on the PATH"
[ -f "$key_dir/vm-public.key" ] || fail "the administrator's public key was removed"
rm -rf "$key_dir"
echo "msi-test: installed, run, upgraded and removed $(basename "$msi")"

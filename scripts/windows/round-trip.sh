#!/usr/bin/env bash
# A configuration signed by the Windows velmora-cfg verifies with the Linux one and the other
# way round, and both sign the same document with the same key to the same bytes.
# Usage: round-trip.sh WINDOWS_VELMORA_CFG_EXE LINUX_VELMORA_CFG KEYS_DIR   (runs under Wine)
set -euo pipefail
windows_cfg=$1
linux_cfg=$2
keys=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$keys/rsa2048-private.der" admin-private.der
cp "$keys/rsa2048-public.der" admin-public.der
signing=(--private-key admin-private.der --public-key admin-public.der)
on_windows() { wine "$windows_cfg" "$@"; }
on_linux() { "$linux_cfg" "$@"; }
fail() { echo "round trip: $*" >&2; exit 1; }

# One document, written once: its header records who made it and when.
on_linux new base.cfg "${signing[@]}" >/dev/null
cp base.cfg linux.cfg
cp base.cfg windows.cfg
for side in linux windows; do
  "on_$side" add-path "$side.cfg" '%ProgramFiles%\Vendor\tool.exe' --ownership-check \
    --command-line 'tool.exe /quiet' --command-line 'Tool.exe "C:\Data Files\x.dat"' \
    "${signing[@]}" >/dev/null
  "on_$side" add-hash "$side.cfg" admin-public.der "${signing[@]}" >/dev/null
  "on_$side" delete "$side.cfg" 1 "${signing[@]}" >/dev/null
  "on_$side" add-path "$side.cfg" '%SystemRoot%\System32\notepad.exe' --recursive --yes \
    "${signing[@]}" >/dev/null
done
# The hash rule names its file by full path, which differs between the systems: compare the
# rest, and the signatures over what each system wrote.
on_linux verify windows.cfg --public-key admin-public.der >/dev/null ||
  fail "the Linux velmora-cfg does not verify the file the Windows one signed"
on_windows verify linux.cfg --public-key admin-public.der >/dev/null ||
  fail "the Windows velmora-cfg does not verify the file the Linux one signed"

# The same pairs signed on each system give the same bytes.
on_linux sign linux.cfg "${signing[@]}" >/dev/null
cp linux.cfg same-on-windows.cfg
on_windows sign same-on-windows.cfg "${signing[@]}" >/dev/null
cmp linux.cfg same-on-windows.cfg || fail "signing the same document differs between the systems"
cp windows.cfg same-on-linux.cfg
on_linux sign same-on-linux.cfg "${signing[@]}" >/dev/null
on_windows sign windows.cfg "${signing[@]}" >/dev/null
cmp windows.cfg same-on-linux.cfg || fail "signing the same document differs between the systems"
echo "round trip: files signed on Windows and on Linux verify on both and are byte-identical"

#!/usr/bin/env bash
# Tries the package built by scripts/package.sh as an administrator would: installs it into
# this machine with apt-get, runs the installed programs, removes it again (purge) and checks
# that nothing is left behind, then runs lintian. A velmora-console installed before is
# replaced, and removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${PACKAGE_DIR:-$root/build-package}

"$root/scripts/setup.sh" lintian man-db appstream
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() {
  $sudo env DEBIAN_FRONTEND=noninteractive \
    apt-get -y -qq -o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=600 "$@"
}
fail() {
  echo "package test: $*" >&2
  exit 1
}

cd "$out"
debs=(velmora-console_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one velmora-console_*.deb in $out"
version=$(dpkg-deb --field "${debs[0]}" Version)
work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  if dpkg-query -W -f='${Status}' velmora-console 2>/dev/null | grep -q installed; then
    apt_get purge velmora-console >/dev/null
  fi
}
trap cleanup EXIT

echo "== AppStream metadata and desktop entry of the package"
dpkg-deb --extract "${debs[0]}" "$work/tree"
appstreamcli validate-tree --no-net "$work/tree"

echo "== apt-get install ./${debs[0]}"
apt_get install "./${debs[0]}"
dpkg-query -L velmora-console >"$work/files"

echo "== the installed programs"
[ "$(command -v velmora-cfg)" = /usr/bin/velmora-cfg ] || fail "velmora-cfg is not /usr/bin/velmora-cfg"
# The first line names the version, the second the code page of configuration files.
[ "$(velmora-cfg --version | head -n 1)" = "velmora-cfg $version" ] ||
  fail "velmora-cfg --version says $(velmora-cfg --version)"
velmora-cfg --version | sed -n 2p | grep -q '^configuration files in Windows-1252 ' ||
  fail "velmora-cfg --version names no code page: $(velmora-cfg --version)"
man -w velmora-cfg
man -w velmora-console
# /etc/velmora/ ships no key: only the list of PKCS #11 modules, naming p11-kit's.
[ "$(ls -A /etc/velmora 2>/dev/null)" = "pkcs11.conf" ] && grep -qx 'p11-kit' /etc/velmora/pkcs11.conf ||
  fail "/etc/velmora/ should hold only pkcs11.conf, naming p11-kit"
help_site=$(sed -n 's|.*-DVELMORA_HELP_SITE=file://\([^ ]*\).*|\1|p' "$root/debian/rules")
[ -f "$help_site/docs/adminguide.htm" ] ||
  fail "the help site is file://$help_site, but $help_site/docs/adminguide.htm is not installed"
bash -c 'source /usr/share/bash-completion/bash_completion
         __load_completion velmora-cfg && complete -p velmora-cfg' ||
  fail "bash-completion does not find the completion of velmora-cfg"

echo "== keygen, new, verify with the installed velmora-cfg"
(
  cd "$work"
  mkdir keys
  velmora-cfg keygen keys
  keys=(--private-key keys/vm-private.key --public-key keys/vm-public.key)
  velmora-cfg new site.cfg "${keys[@]}"
  velmora-cfg add-path site.cfg '%ProgramFiles%\Vendor\tool.exe' "${keys[@]}"
  velmora-cfg verify site.cfg --public-key keys/vm-public.key |
    grep -F "$(velmora-cfg fingerprint keys/vm-public.key)"
  # Without the administrator's public key installed, only the default key is known.
  if velmora-cfg verify site.cfg 2>/dev/null; then fail "verified without the right public key"; fi
)

echo "== apt-get purge velmora-console"
apt_get purge velmora-console
if dpkg-query -W velmora-console >/dev/null 2>&1; then fail "dpkg still knows velmora-console"; fi
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -e "$path" ] && [ ! -d "$path" ]; then fail "left behind: $path"; fi
  if [ -d "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    fail "left behind: the folder $path, which no other package has"
  fi
done <"$work/files"

echo "== lintian"
lintian --fail-on error --info ./velmora-console_*.changes
echo "The package passed: installed, tried, purged, lintian without errors."

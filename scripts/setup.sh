#!/usr/bin/env bash
# Installs what building, running and testing the console need (Debian 12 packages), and the
# packages named as arguments (what another script needs besides).
# Safe to run again: installs only what is missing, never prompts.
set -euo pipefail

# openssl: the yardstick scripts/bench.sh measures opening a file against.
# libp11-kit-dev: loading PKCS #11 modules for keys on tokens; softhsm2 and opensc: the software
# token and pkcs11-tool the token tests work with. ansible-core: the user guide's Ansible recipe
# is run by a test.
packages=(g++ cmake make pkg-config libcrypto++-dev libwxgtk3.2-dev libgtest-dev scdoc
          xvfb xauth fonts-dejavu-core xdg-utils bash-completion openssl
          libp11-kit-dev softhsm2 opensc ansible-core "$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
# Waits for another apt-get (a machine shared by several builds) instead of failing at once.
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo env DEBIAN_FRONTEND=noninteractive \
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"

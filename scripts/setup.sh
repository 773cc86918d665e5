#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run the
# demo, when any of them is missing. Safe to run again: it does nothing when
# everything is there.
set -euo pipefail

# Every package the project needs, in one list.
PACKAGES=(
  cmake
  g++
  make
  googletest
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libmysqlcppconn-dev
  mariadb-server
  mariadb-client
  binutils-mingw-w64-i686
  cpp
  libedit-dev
  clang-14
  libclang-rt-14-dev
  g++-mingw-w64-i686
  wine
  wine32:i386
  graphviz
  gnuplot-nox
  chromium
)

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if ((EUID != 0)); then
  sudo_cmd=(sudo)
fi

# The database server is started privately by scripts/db.sh; keep the package
# scripts from starting a system-wide one while installing.
policy=/usr/sbin/policy-rc.d
added_policy=false
if [[ ! -e "$policy" ]]; then
  printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee "$policy" >/dev/null
  "${sudo_cmd[@]}" chmod 755 "$policy"
  added_policy=true
fi
remove_policy() {
  if $added_policy; then
    "${sudo_cmd[@]}" rm -f "$policy"
  fi
}
trap remove_policy EXIT

# Wine for the 32-bit Windows tests comes from the i386 architecture.
for package in "${missing[@]}"; do
  if [[ "$package" == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
    break
  fi
done

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

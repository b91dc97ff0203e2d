#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing; "deps.sh fuzz" adds
# the libFuzzer runtime for scripts/fuzz.sh. clang is always installed: the tests compile
# the fuzz harnesses' sources with it (ClangSyntax), so a change only clang refuses fails them.
# openbox is the window manager a display test starts on its own X server.
set -euo pipefail

packages=(g++ clang cmake ninja-build lld pkg-config libgtest-dev libgmock-dev libsqlite3-dev libbenchmark-dev python3
          strace libpq-dev postgresql
          qt6-base-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
          xvfb libxcb1-dev openbox)
[ "${1:-}" = fuzz ] && packages+=(libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"

#!/usr/bin/env bash
# Installs, quietly and only when missing, the Debian packages the builds and
# tests need. Usage: tools/install-deps.sh [native|all|screenshot]
set -euo pipefail

native=(cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev libcli11-dev)
all=("${native[@]}" g++-mingw-w64-x86-64 wine wine64 xvfb xauth clang-14 libclang-rt-14-dev time)
screenshot=("${all[@]}" imagemagick)

case "${1:-all}" in
  native) want=("${native[@]}") ;;
  screenshot) want=("${screenshot[@]}") ;;
  *) want=("${all[@]}") ;;
esac

missing=()
for package in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null

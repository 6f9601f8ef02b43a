#!/usr/bin/env bash
# Installs with apt-get what this machine lacks to build TAVIRKON: a C++
# compiler, CMake, make and CLI11; with --tests also GoogleTest, GoogleMock
# and Google Benchmark, and emscripten, node, npm and chromium for the
# browser test. Installs nothing when everything is there. Used by the
# README's two commands and by .ci/run.
set -euo pipefail

want_tests=0
want_package=0
for arg in "$@"; do
  case "$arg" in
    --tests) want_tests=1 ;;
    --package) want_package=1 ;;
    *) echo "usage: $0 [--tests] [--package]" >&2; exit 2 ;;
  esac
done

missing=()
have_command() { command -v "$1" >/dev/null 2>&1; }
have_package() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

have_command cmake || missing+=(cmake)
have_command g++ || missing+=(g++)
have_command make || missing+=(make)
# The command line of the program (the dialogue builds without it).
have_package libcli11-dev || missing+=(libcli11-dev)
if ((want_tests)); then
  for package in libgtest-dev libgmock-dev libbenchmark-dev; do
    have_package "$package" || missing+=("$package")
  done
  # The Python package (pybind11-dev, python3-dev build it) and its tests.
  for package in pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib python3-pandas; do have_package "$package" || missing+=("$package"); done
  # The browser test of the WebAssembly build (web/); emscripten brings nodejs.
  for package in emscripten node-acorn chromium; do have_package "$package" || missing+=("$package"); done; have_command npm || missing+=(npm)
fi
# --package: what making and checking the Debian package needs
# (tests/install/check_install.sh): dpkg-shlibdeps and file for its
# dependencies, strace to see which database the installed program opens.
if ((want_package)); then
  have_command dpkg-shlibdeps || missing+=(dpkg-dev)
  have_command file || missing+=(file)
  have_command strace || missing+=(strace)
fi
# The npm packages of the browser test (web/package-lock.json: uPlot, bundled
# into the site, and puppeteer-core, which drives the system's chromium).
install_web_packages() {
  local web
  web="$(dirname "${BASH_SOURCE[0]}")/../web"
  ((want_tests)) && [[ -f $web/package-lock.json ]] || return 0
  [[ -d $web/node_modules && $web/node_modules -nt $web/package-lock.json ]] && return 0
  echo "installing the npm packages of web/"
  (cd "$web" && npm ci --no-audit --no-fund)
}

if ((${#missing[@]} == 0)); then
  install_web_packages
  exit 0
fi

if ! have_command apt-get; then
  echo "install-deps: this machine lacks ${missing[*]} and has no apt-get; install them by hand" >&2
  exit 1
fi
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! have_command sudo; then
    echo "install-deps: installing ${missing[*]} needs root (or sudo)" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
install_web_packages

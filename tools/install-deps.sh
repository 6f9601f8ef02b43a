#!/usr/bin/env bash
# Installs with apt-get what this machine lacks to build TAVIRKON: a C++
# compiler, CMake, make and CLI11; with --web also what the browser page
# needs (web/build.sh): emscripten, node-acorn, npm and, with npm, the
# packages the site bundles; with --tests all of that, GoogleTest,
# GoogleMock, Google Benchmark, the Python package's build and test
# packages, and chromium and the npm packages of the browser test. Installs
# nothing when everything is there. Used by the README's commands and by
# .ci/run.
#
# Where npm cannot reach its registry the browser parts are skipped with the
# reason and everything else is installed, unless TAVIRKON_BROWSER_TEST is
# "required" (as .ci/run sets it): then it fails.
set -euo pipefail

want_tests=0
want_web=0
want_package=0
for arg in "$@"; do
  case "$arg" in
    --tests) want_tests=1; want_web=1 ;;
    --web) want_web=1 ;;
    --package) want_package=1 ;;
    *) echo "usage: $0 [--tests] [--web] [--package]" >&2; exit 2 ;;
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
  # The browser that the browser test drives.
  have_package chromium || missing+=(chromium)
fi
# The WebAssembly build of the page (web/build.sh); emscripten brings nodejs.
if ((want_web)); then
  for package in emscripten node-acorn; do have_package "$package" || missing+=("$package"); done
  have_command npm || missing+=(npm)
fi
# --package: what making and checking the Debian package needs
# (tests/install/check_install.sh): dpkg-shlibdeps and file for its
# dependencies, strace to see which database the installed program opens.
if ((want_package)); then
  have_command dpkg-shlibdeps || missing+=(dpkg-dev)
  have_command file || missing+=(file)
  have_command strace || missing+=(strace)
fi
# The npm packages of web/package-lock.json: uPlot, which the site bundles
# (--web), and puppeteer-core, which drives the system's chromium in the
# browser test (--tests, a development dependency).
install_web_packages() {
  ((want_web)) || return 0
  local web packages=(uplot) omit=(--omit=dev)
  web="$(cd "$(dirname "${BASH_SOURCE[0]}")/../web" && pwd)"
  ((want_tests)) && packages+=(puppeteer-core) && omit=()
  local up_to_date=1 package
  for package in "${packages[@]}"; do [[ -f $web/node_modules/$package/package.json ]] || up_to_date=0; done
  # npm writes node_modules/.package-lock.json with the tree it installed.
  [[ $web/node_modules/.package-lock.json -nt $web/package-lock.json ]] || up_to_date=0
  ((up_to_date)) && return 0
  # A registry that cannot be reached (refused, unknown or unreachable host,
  # timed out) skips the browser parts; any other failure of npm is an error.
  # A short ping first, so that an unreachable registry is known within
  # seconds and web/node_modules is left as it is (npm ci empties it first).
  local log registry reason status
  log="$(mktemp)"
  npm_unreachable() { grep -Eq 'E(CONNREFUSED|CONNRESET|NOTFOUND|AI_AGAIN|TIMEDOUT|NETUNREACH|HOSTUNREACH)|ERR_SOCKET_TIMEOUT|network request' "$log"; }
  status=0
  (cd "$web" && npm ping --fetch-retries=1 --fetch-timeout=15000 --fetch-retry-mintimeout=1000 \
     --fetch-retry-maxtimeout=5000) >"$log" 2>&1 || status=$?
  if ((status == 0)) || ! npm_unreachable; then
    echo "installing the npm packages of web/: ${packages[*]}"
    set +e
    (cd "$web" && npm ci --no-audit --no-fund "${omit[@]}") 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    set -e
    if ((status == 0)); then
      rm -f "$log"
      return 0
    fi
    if ! npm_unreachable; then
      rm -f "$log"
      echo "install-deps: npm ci in web/ failed (see above)" >&2
      exit 1
    fi
  fi
  rm -f "$log"
  registry="$(cd "$web" && npm config get registry 2>/dev/null || echo "its registry")"
  reason="npm cannot reach $registry to install ${packages[*]} (web/package-lock.json)"
  if [[ ${TAVIRKON_BROWSER_TEST:-} == required ]]; then
    echo "install-deps: $reason, and the browser parts are required (TAVIRKON_BROWSER_TEST=required)" >&2
    exit 1
  fi
  echo "install-deps: $reason: the browser parts are skipped (web/build.sh cannot build the site, the test" \
       "web.browser is skipped); everything else is installed. Run this again where the registry can be reached." >&2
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

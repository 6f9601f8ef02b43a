#!/usr/bin/env bash
# The browser test as CTest runs it: builds the site into BINDIR/site (objects
# kept in BINDIR/objects) and drives it in chromium. Exits 77 (skipped) with
# the reason when a tool it needs is missing, or fails then when
# TAVIRKON_BROWSER_TEST=required (as CI sets it).
#   web/test/run.sh BINDIR TAVIRKON_EXE TIMING_EXE
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
web="$(dirname "$here")"
(($# == 3)) || { echo "usage: $0 BINDIR TAVIRKON_EXE TIMING_EXE" >&2; exit 2; }
bindir="$1" tavirkon="$2" timing="$3"

skip() {
  if [[ "${TAVIRKON_BROWSER_TEST:-}" == required ]]; then
    echo "web.browser cannot run: $*"
    exit 1
  fi
  echo "web.browser skipped: $*"
  exit 77
}
if ! missing="$("$web/build.sh" --check 2>&1)"; then skip "$missing"; fi
chromium="${TAVIRKON_CHROMIUM:-$(command -v chromium || command -v chromium-browser || command -v google-chrome || true)}"
[[ -n "$chromium" ]] || skip "no chromium on PATH (Debian package chromium) and TAVIRKON_CHROMIUM not set"
[[ -f "$web/node_modules/puppeteer-core/package.json" ]] || skip "puppeteer-core, the npm package that drives chromium, is not installed (tools/install-deps.sh --tests; it needs the npm registry)"
"$tavirkon" reaction --help >/dev/null 2>&1 || skip "$tavirkon has no command line (CLI11 missing)"

"$web/build.sh" "$bindir/site" --objects "$bindir/objects" || exit 1
exec node "$here/browser_test.mjs" --site "$bindir/site" --tavirkon "$tavirkon" --timing "$timing" \
  --chromium "$chromium" --artifacts "$bindir/browser-test"

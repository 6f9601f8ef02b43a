#!/usr/bin/env bash
# Builds the log K calculator for the browser into OUTDIR: the program's C++
# compiled to WebAssembly by Debian's emscripten, the page, the charting
# library from web/node_modules and the bundled database. The site is static:
# serve OUTDIR with any web server (python3 -m http.server in OUTDIR).
#
#   web/build.sh OUTDIR [--objects DIR] [-j N]
#   web/build.sh --check          (says what is missing, builds nothing)
#
# Objects are kept in DIR (default OUTDIR.objects) so that a second build
# compiles only what changed. Installs nothing: it says what is missing
# (tools/install-deps.sh --web installs it).
set -euo pipefail

usage() { echo "usage: $0 OUTDIR [--objects DIR] [-j N] | --check" >&2; exit 2; }

web="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$web")"
out=""
objects=""
jobs=""
check_only=0
while (($#)); do
  case "$1" in
    --check) check_only=1; shift ;;
    --objects) (($# >= 2)) || usage; objects="$2"; shift 2 ;;
    -j) (($# >= 2)) || usage; jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    -h|--help) usage ;;
    -*) usage ;;
    *) [[ -z "$out" ]] || usage; out="$1"; shift ;;
  esac
done
[[ -n "$out" || $check_only == 1 ]] || usage
out="${out%/}"
objects="${objects:-$out.objects}"
if [[ -z "$jobs" ]]; then
  jobs="$(nproc 2>/dev/null || echo 2)"
  ((jobs <= 8)) || jobs=8
fi

# emscripten runs its JavaScript optimiser with node, which finds Debian's
# acorn only through NODE_PATH.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
missing=()
command -v em++ >/dev/null 2>&1 || missing+=("em++ (Debian package emscripten)")
command -v make >/dev/null 2>&1 || missing+=("make (Debian package make)")
if ! command -v node >/dev/null 2>&1; then
  missing+=("node (Debian package nodejs)")
elif ! node -e 'require.resolve("acorn")' >/dev/null 2>&1; then
  missing+=("acorn for node (Debian package node-acorn, found through NODE_PATH=/usr/share/nodejs)")
fi
uplot="$web/node_modules/uplot"
[[ -f "$uplot/dist/uPlot.esm.js" ]] ||
  missing+=("uPlot, the npm package of web/package.json that the site bundles (tools/install-deps.sh --web; it needs the npm registry)")
if ((${#missing[@]})); then
  echo "web/build.sh: missing:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
((check_only == 0)) || exit 0

make --no-print-directory -f "$web/Makefile" OBJDIR="$objects" -j"$jobs"

mkdir -p "$out/vendor"
cp "$web/site/index.html" "$web/site/app.js" "$web/site/diagram.js" "$web/site/tavirkon.js" "$web/site/style.css" "$out/"
cp "$objects/tavirkon_module.js" "$objects/tavirkon_module.wasm" "$out/"
cp "$root/data/kovadata.dat" "$root/data/dew.dat" "$root/data/basis.dat" "$out/"
cp "$uplot/dist/uPlot.esm.js" "$uplot/dist/uPlot.min.css" "$out/vendor/"
cp "$uplot/LICENSE" "$out/vendor/uPlot.LICENSE"

# What a first visit fetches.
bytes=0
for f in index.html app.js diagram.js tavirkon.js style.css tavirkon_module.js tavirkon_module.wasm kovadata.dat basis.dat \
         vendor/uPlot.esm.js vendor/uPlot.min.css; do
  bytes=$((bytes + $(stat -c %s "$out/$f")))
done
echo "web/build.sh: site in $out, first load $((bytes / 1024)) KiB (module $(($(stat -c %s "$out/tavirkon_module.wasm") / 1024)) KiB, database $(($(stat -c %s "$out/kovadata.dat") / 1024)) KiB)"

#!/usr/bin/env bash
# The installed headers of a prefix are the typed interface's alone (with the
# root of the program's exceptions, common/error.h, that its errors derive
# from), and each
# compiles by itself against the installed tree (so none includes a header
# that was not installed, and none leans on another being included first).
#
# usage: tests/install/check_headers.sh PREFIX [CXX]
# Prints one line per fault; exit status 1 when there is any.
set -uo pipefail
include=${1:?usage: check_headers.sh PREFIX [CXX]}/include/tavirkon
cxx=${2:-${CXX:-c++}}
[[ -d $include/api ]] || { echo "no headers of the typed interface under $include/api"; exit 1; }

faults=0 headers=0
while IFS= read -r header; do
  headers=$((headers + 1))
  if [[ $header != api/* && $header != common/error.h ]]; then
    echo "installed, not of the typed interface: $header"
    faults=$((faults + 1))
    continue
  fi
  if ! log=$(printf '#include "%s"\n#include "%s"\n' "$header" "$header" |
             "$cxx" -std=c++20 -fsyntax-only -Wall -Werror -I"$include" -x c++ - 2>&1); then
    echo "does not compile alone against the installed headers: $header"
    sed 's/^/    /' <<<"$log" | head -n 20
    faults=$((faults + 1))
  fi
done < <(cd "$include" && find . -type f | sed 's|^\./||' | sort)
((headers > 0)) || { echo "no installed headers under $include"; exit 1; }
((faults == 0)) && echo "$headers installed headers, each compiling alone"
((faults == 0))

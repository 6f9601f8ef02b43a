#!/usr/bin/env bash
# Makes the Debian package of a built TAVIRKON tree and checks it as a user
# meets it: its fields and dependencies; its files, unpacked into a scratch
# root (dpkg -x, no root needed), the same as those of cmake --install; from
# that installed copy the version, one reaction, one run of the dialogue and
# the helper tools, each reading the installed bundled database and not the
# source tree's; the installed headers, the typed interface's alone and each
# compiling by itself (check_headers.sh); and programs built against the
# installed CMake package (tests/install/CMakeLists.txt).
#
# With TAVIRKON_DPKG_INSTALL=1, as root, the package is also installed into
# the system with dpkg -i, used there, and removed again with dpkg -r (never
# when a tavirkon package is already installed).
#
# usage: tests/install/check_install.sh [BUILD_DIR]   (default: build)
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd) || exit 2

"$source_dir/tools/install-deps.sh" --package || exit 1

# Canonical, since the installed program names its data directory from the
# resolved path of its executable.
scratch=$(cd "$(mktemp -d "${TMPDIR:-/tmp}/tavirkon-install.XXXXXX")" && pwd -P)
dpkg_installed=0
cleanup() {
  if ((dpkg_installed)); then dpkg -r tavirkon >/dev/null; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

passed=0 failed=0 skipped=0
pass() { passed=$((passed + 1)); echo "ok:   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL: $1"; [[ -n ${2:-} && -s $2 ]] && sed 's/^/      /' "$2"; }
skip() { skipped=$((skipped + 1)); echo "skip: $1"; }
die() { echo "check_install: $*" >&2; exit 1; }

# The package.
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")
[[ -n $version ]] || die "$build_dir has no CPack configuration: configure and build it first"
(cd "$build_dir" && cpack -G DEB -B "$scratch/package") >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; die "cpack -G DEB failed"; }
deb=$(ls "$scratch"/package/tavirkon_*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || die "cpack wrote no tavirkon_*.deb"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tavirkon && $(field Version) == "$version" && $(field Section) == science ]] &&
  pass "package tavirkon $version in section science" ||
  fail "package fields: $(field Package) $(field Version) $(field Section)"
depends=$(field Depends)
[[ $depends == *libc6* && $depends == *libstdc++6* ]] &&
  pass "dependencies from dpkg-shlibdeps: $depends" || fail "dependencies: '$depends'"
if command -v apt-get >/dev/null; then
  apt-get -s -q install "$deb" >"$scratch/apt.log" 2>&1 &&
    pass "dependencies installable here" || fail "apt-get cannot install the package" "$scratch/apt.log"
else
  skip "dependencies installable here (no apt-get)"
fi

dpkg -x "$deb" "$scratch/root" || die "dpkg -x failed"
prefix=$scratch/root/usr

# cmake --install lays out the same files as the package.
# (the Python package is installed by cmake --install for its interpreter, not
# carried by the Debian package)
files() { (cd "$1" && find . -type f -not -path "./lib/python*" | sort); }
cmake --install "$build_dir" --prefix "$scratch/local" >"$scratch/install.log" 2>&1 &&
  diff <(files "$scratch/local") <(files "$prefix") >"$scratch/files.diff" &&
  pass "cmake --install and the package hold the same $(files "$prefix" | wc -l) files" ||
  fail "cmake --install and the package differ" "$scratch/files.diff"

# Runs an installed program with its output in $scratch/out and errors in
# $scratch/err, and notes in $scratch/opened every database it opened.
can_trace=0
strace -f -qq -o /dev/null true 2>/dev/null && can_trace=1
run() {
  if ((can_trace)); then
    strace -f -qq -e trace=open,openat -o "$scratch/trace" "$@" >"$scratch/out" 2>"$scratch/err"
  else
    "$@" >"$scratch/out" 2>"$scratch/err"
  fi
  local status=$?
  if ((can_trace)); then
    grep -v ENOENT "$scratch/trace" | grep -o '"[^"]*kovadata\.dat"' | tr -d '"' | sort -u >"$scratch/opened"
  fi
  return $status
}
# The database that the last run opened must be the bundled one beside it.
check_database() {
  local expected=$1/share/tavirkon/kovadata.dat
  if ((!can_trace)); then skip "$2 reads $expected (cannot trace)"; return; fi
  [[ $(cat "$scratch/opened") == "$expected" ]] && pass "$2 reads $expected" ||
    fail "$2 reads $(tr '\n' ' ' <"$scratch/opened"), not $expected"
}
# The command line: the version and one reaction.
check_command_line() {
  run "$1/bin/tavirkon" --version && [[ $(cat "$scratch/out") == "tavirkon $version" ]] &&
    pass "tavirkon --version: $(cat "$scratch/out")" || fail "tavirkon --version" "$scratch/err"
  run "$1/bin/tavirkon" reaction "QUARTZ = SiO2,aq" --T 25 --P 1 --format csv &&
    [[ $(head -n 1 "$scratch/out") == reaction,T_degC,P_bar,* && $(wc -l <"$scratch/out") -eq 2 ]] &&
    pass "tavirkon reaction QUARTZ = SiO2,aq at 25 degC, 1 bar" || fail "tavirkon reaction" "$scratch/err"
  check_database "$1" "tavirkon reaction"
}
# The helper tools: the steam table's version, and the database builder
# remaking the bundled databases from the installed species tables; the DEW
# database answering from the installed share directory.
check_tools() {
  local data=$1/share/tavirkon
  run "$1/bin/tavirkon-water" --version && [[ $(cat "$scratch/out") == "tavirkon-water $version" ]] &&
    pass "tavirkon-water --version: $(cat "$scratch/out")" || fail "tavirkon-water --version" "$scratch/err"
  run "$1/bin/tavirkon-mkdb" --force "$data/species.csv" "$scratch/remade.dat" &&
    cmp -s "$scratch/remade.dat" "$data/kovadata.dat" &&
    pass "tavirkon-mkdb remakes the bundled database from the installed species table" ||
    fail "tavirkon-mkdb species.csv differs from kovadata.dat" "$scratch/err"
  run "$1/bin/tavirkon-mkdb" --force --overlay "$data/dew_species.csv" "$data/species.csv" "$scratch/remade-dew.dat" &&
    cmp -s "$scratch/remade-dew.dat" "$data/dew.dat" &&
    pass "tavirkon-mkdb remakes the DEW database from the installed tables" ||
    fail "tavirkon-mkdb --overlay dew_species.csv differs from dew.dat" "$scratch/err"
  run "$1/bin/tavirkon" reaction "CO2,aq + H2O = HCO3- + H+" --T 600 --P 50000 --water dew --db dew --format csv &&
    [[ $(wc -l <"$scratch/out") -eq 2 && $(tail -n 1 "$scratch/out") == *,dew,sverjensky2014 ]] &&
    pass "tavirkon reaction under DEW with the installed DEW database" || fail "tavirkon reaction --db dew" "$scratch/err"
}
# The dialogue: the default database, the default one-phase grid and quartz.rxn.
check_dialogue() {
  rm -rf "$scratch/run" && mkdir "$scratch/run" && cp "$source_dir/examples/quartz.rxn" "$scratch/run/"
  (cd "$scratch/run" && printf 'y\n1\n1\n1\nquartz.rxn\nrun.tab\nn\n' | run "$1/bin/tavirkon") &&
    grep -q '^ \.\.\. execution completed\.$' "$scratch/out" && [[ -s $scratch/run/run.tab ]] &&
    pass "tavirkon dialogue run of quartz.rxn" || fail "tavirkon dialogue run" "$scratch/out"
  check_database "$1" "tavirkon dialogue"
}
# A program built against the installed CMake package: log K at 300 degC,
# 1000 bar, equal to the command line's, from the bundled database. "beside":
# the package found through CMAKE_PREFIX_PATH and the program installed into
# the same prefix (it finds the database as the programs do); "system": the
# package found in the system's paths and the program run from its build
# tree (it finds the database where the library was built to look).
check_library() {
  local prefix=$1 where=$2 build=$scratch/consumer-$2 options=()
  [[ $where == beside ]] && options=(-DCMAKE_PREFIX_PATH="$prefix")
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release "${options[@]}" >"$scratch/consumer.log" 2>&1 &&
    cmake --build "$build" >>"$scratch/consumer.log" 2>&1 ||
    { fail "a program using the CMake package does not build" "$scratch/consumer.log"; return; }
  local config program=$build/quartz_log_k
  config=$(sed -n 's/^tavirkon_DIR:PATH=//p' "$build/CMakeCache.txt")
  [[ $config == "$prefix"/lib*/cmake/tavirkon ]] && pass "find_package(tavirkon) finds $config" ||
    fail "find_package(tavirkon) found '$config'"
  if [[ $where == beside ]]; then
    cmake --install "$build" --prefix "$prefix" >>"$scratch/consumer.log" 2>&1
    program=$prefix/bin/quartz_log_k
  fi
  run "$program" || { fail "the program using tavirkon::core" "$scratch/err"; return; }
  check_database "$prefix" "the program using tavirkon::core"
  local library_log_k command_log_k
  library_log_k=$(cat "$scratch/out")
  run "$prefix/bin/tavirkon" reaction "QUARTZ = SiO2,aq" --T 300 --P 1000 --format csv
  # The reaction's own field is quoted (it holds a comma); log K is the
  # fourth field after it.
  command_log_k=$(sed -n '2s/^"[^"]*",//p' "$scratch/out" | cut -d, -f4)
  awk -v a="$library_log_k" -v b="$command_log_k" 'BEGIN { d = a - b; exit !(b != "" && d * d < 1e-16) }' &&
    pass "tavirkon::core gives log K = $library_log_k at 300 degC, 1000 bar, as the command line" ||
    fail "log K from tavirkon::core '$library_log_k', from the command line '$command_log_k'"
  local example=$build/readme_example
  [[ $where == beside ]] && example=$prefix/bin/readme_example
  run "$example" && [[ $(cat "$scratch/out") == "log K = -1.87552, dG = "*" cal/mol" ]] &&
    pass "the README's C++ example: $(cat "$scratch/out")" || fail "the README's C++ example" "$scratch/err"
}
# The installed headers: the typed interface's, each compiling alone.
check_headers() {
  "$here/check_headers.sh" "$1" >"$scratch/headers.log" 2>&1 &&
    pass "$(tail -n 1 "$scratch/headers.log") under $1/include/tavirkon" ||
    fail "the installed headers under $1/include/tavirkon" "$scratch/headers.log"
}

check_command_line "$prefix"
check_headers "$prefix"
check_tools "$prefix"
check_dialogue "$prefix"
check_library "$prefix" beside

if [[ ${TAVIRKON_DPKG_INSTALL:-0} == 1 ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    skip "dpkg -i (needs root)"
  elif dpkg-query -W -f='${Status}' tavirkon 2>/dev/null | grep -q "install ok installed"; then
    skip "dpkg -i (a tavirkon package is installed already)"
  elif dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1; then
    dpkg_installed=1
    pass "dpkg -i"
    check_command_line /usr
    check_headers /usr
    check_tools /usr
    check_dialogue /usr
    check_library /usr system
    dpkg -r tavirkon >"$scratch/dpkg.log" 2>&1 && dpkg_installed=0 && [[ ! -e /usr/share/tavirkon ]] &&
      pass "dpkg -r leaves nothing behind" || fail "dpkg -r" "$scratch/dpkg.log"
  else
    fail "dpkg -i" "$scratch/dpkg.log"
  fi
fi

echo "install: $passed passed, $failed failed$( ((skipped)) && echo ", $skipped skipped")"
((failed == 0))

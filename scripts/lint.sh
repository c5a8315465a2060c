#!/usr/bin/env bash
# Keeps the code as it is meant to be: clang-format over every C++ file, then clang-tidy's short
# list of checks (.clang-tidy) over the product code. Needs a configured default build (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

echo "== clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

echo "== clang-tidy"
[ -f build/compile_commands.json ] || { echo "build/compile_commands.json is missing: run scripts/build.sh first" >&2; exit 1; }
# clang-tidy cannot read GCC's precompiled headers: it sees each file without them, which also
# shows that every file includes what it uses.
mkdir -p build/clang-tidy
jq 'map(.command |= gsub(" -Winvalid-pch -include [^ ]*/cmake_pch\\.hxx"; ""))' \
    build/compile_commands.json >build/clang-tidy/compile_commands.json
# Product code only: tests, benchmarks, tools and generated files are not held to the list.
run-clang-tidy -p build/clang-tidy -quiet -j "$(nproc)" \
    "^$root/(core|util|toolkit|picture|scores|Unit1|Unit2|app)/.*\.cpp\$" >build/clang-tidy.log 2>&1 ||
    { grep -E 'warning:|error:' build/clang-tidy.log | sort -u >&2; exit 1; }
echo "clean"

#!/usr/bin/env bash
# Takes the demo weeks' files as they are now into the golden net's manifests
# (tests/golden/friday.txt and monday.txt): builds, runs the golden tests, which write the manifest
# of their run into the build folder, and copies those into the tree. For a change that is meant
# to alter an output: commit the manifests with it and say in its message why the files changed.
# Usage: scripts/update-golden.sh (from anywhere; the build folder is build/ or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
bash scripts/build.sh
rm -f "$build_dir"/tests/golden/{friday,monday}.txt
# The tests fail while the manifests in the tree are the old ones; a run whose steps failed
# writes no manifest.
ctest --test-dir "$build_dir" -L '^golden$' -j 2 --output-on-failure >"$build_dir/tests/golden-update.log" 2>&1 || true
for state in friday monday; do
  if [ ! -f "$build_dir/tests/golden/$state.txt" ]; then
    echo "update-golden: the $state week did not run through (see $build_dir/tests/golden-update.log)" >&2
    exit 1
  fi
  cp "$build_dir/tests/golden/$state.txt" "tests/golden/$state.txt"
done
git diff --stat -- tests/golden
echo "update-golden: tests/golden/friday.txt and monday.txt are this build's (git diff shows what changed)"

#!/usr/bin/env bash
# Fails on a function or method that nothing calls. Every function the tree declares or defines
# (universal-ctags) is looked up by its name among the words of the code (comments left out): a
# name that occurs no more often than it is declared and defined is never called, taken by address
# or overridden. A function of src/ counts only the words of src/: one that only tests (or the
# benchmarks, or the fuzz targets) call is a second copy of what the program runs, and its tests
# test nothing the program does. A test hook that the comment above it names as such ("test hook")
# may stay. The functions of the test support, bench/ and fuzz/ count the words of the whole tree.
# Overrides, constructors, destructors, operators and the programs' entry points are left out
# (something else calls them). A name shared by two functions hides an unused one: the check is
# cheap, not complete. Usage: scripts/check-unused.sh (from anywhere); prints each unused function.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v ctags >/dev/null || { echo "check-unused: universal-ctags is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, file:line, and the declaring line, for every function definition and prototype.
tags() {
  find "$@" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
    xargs -0 ctags -x --c++-kinds=fp --extras=-F --language-force=C++ --_xformat='%N	%F:%n	%C'
}
# How often each word occurs in the code, comments left out: "count word" a line.
words() {
  find "$@" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 cat |
    sed -e 's://.*$::' | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort | uniq -c | awk '{ print $1 " " $2 }'
}

# The functions of `tags` that the words of `words` never use.
unused() {
  awk -F'\t' '
    # The comment lines right above line `n` of `file` (and that line) name it a test hook.
    function hook(file, n,    lines, k, i, text) {
      k = 0
      while ((getline text < file) > 0 && k < n) lines[++k] = text
      close(file)
      if (lines[n] ~ /\/\/.*[Tt]est hook/) return 1
      for (i = n - 1; i > 0 && lines[i] ~ /^[ \t]*\/\//; --i)
        if (lines[i] ~ /[Tt]est hook/) return 1
      return 0
    }
    FNR == NR { split($0, w, " "); uses[w[2]] = w[1]; next }
    {
      name = $1; where = $2; line = $3
      if (name ~ /^~/ || name ~ /^operator/ || name == "main" || name ~ /^LLVMFuzzer/) next
      if (line ~ /^ *static_assert *\(/) next  # a use that ctags takes for a declaration
      if (line ~ /(^|[^A-Za-z0-9_])override([^A-Za-z0-9_]|$)/) { skip[name] = 1; next }
      # A constructor: the name is the class of its own qualified definition, or of the class body.
      if (line ~ ("(^|[^A-Za-z0-9_])" name "::" name "[ (]") || line ~ ("^ *(explicit +)?" name " *\\(")) next
      split(where, place, ":")
      if (hook(place[1], place[2])) { skip[name] = 1; next }
      tags[name]++
      at[name] = at[name] (at[name] == "" ? "" : " ") where
    }
    END {
      for (name in tags) {
        if (name in skip) continue
        if (uses[name] + 0 <= tags[name]) print name "  (" at[name] ")"
      }
    }' "$1" "$2" | sort
}

tags src >"$work/src.tags"
tags tests/support bench fuzz >"$work/other.tags"
words src >"$work/src.words"
words src tests bench fuzz >"$work/all.words"
{
  unused "$work/src.words" "$work/src.tags"
  unused "$work/all.words" "$work/other.tags"
} >"$work/unused"
if [ -s "$work/unused" ]; then
  cat "$work/unused"
  echo "check-unused: the functions above are declared or defined but never used (those of src/ by src/); remove them" >&2
  exit 1
fi

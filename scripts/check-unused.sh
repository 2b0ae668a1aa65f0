#!/usr/bin/env bash
# Fails on a function or method that nothing calls. Every function the tree declares or defines
# (universal-ctags, over src/, the test support, bench/ and fuzz/) is looked up by its name among
# the words of the whole tree's code (comments left out): a name that occurs no more often than
# it is declared and defined is never called, taken by address or overridden. Overrides,
# constructors, destructors, operators and the programs' entry points are left out (something
# else calls them). A name shared by two functions hides an unused one: the check is cheap, not
# complete. Usage: scripts/check-unused.sh (from anywhere); prints each unused function.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v ctags >/dev/null || { echo "check-unused: universal-ctags is not installed" >&2; exit 2; }

declared=(src tests/support bench fuzz)
everywhere=(src tests bench fuzz)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, file:line, and the declaring line, for every function definition and prototype.
find "${declared[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 ctags -x --c++-kinds=fp --extras=-F --language-force=C++ --_xformat='%N	%F:%n	%C' >"$work/tags"

# How often each word occurs in the code, comments left out.
find "${everywhere[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 cat |
  sed -e 's://.*$::' | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | sort | uniq -c >"$work/words"

awk -F'\t' '
  FNR == NR { split($0, w, " "); uses[w[2]] = w[1]; next }
  {
    name = $1; where = $2; line = $3
    if (name ~ /^~/ || name ~ /^operator/ || name == "main" || name ~ /^LLVMFuzzer/) next
    if (line ~ /^ *static_assert *\(/) next  # a use that ctags takes for a declaration
    if (line ~ /(^|[^A-Za-z0-9_])override([^A-Za-z0-9_]|$)/) { skip[name] = 1; next }
    # A constructor: the name is the class of its own qualified definition, or of the class body.
    if (line ~ ("(^|[^A-Za-z0-9_])" name "::" name "[ (]") || line ~ ("^ *(explicit +)?" name " *\\(")) next
    tags[name]++
    at[name] = at[name] (at[name] == "" ? "" : " ") where
  }
  END {
    for (name in tags) {
      if (name in skip) continue
      if (uses[name] + 0 <= tags[name]) { print name "  (" at[name] ")"; found = 1 }
    }
    exit found
  }' <(awk '{ print $1 " " $2 }' "$work/words") "$work/tags" | sort || {
  echo "check-unused: the functions above are declared or defined but never used; remove them" >&2
  exit 1
}

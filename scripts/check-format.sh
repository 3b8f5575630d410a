#!/bin/sh
# Checks that every C++ source of the project is laid out as .clang-format says.
# With --fix it formats them in place instead. Exits non-zero on any difference.
set -eu
cd "$(dirname "$0")/.."
FORMAT=${CLANG_FORMAT:-clang-format-14}
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  echo "$files" | xargs "$FORMAT" -i
  exit 0
fi
if echo "$files" | xargs "$FORMAT" --dry-run --Werror 2>/tmp/check-format.$$; then
  rm -f /tmp/check-format.$$
  echo "format: $(echo "$files" | wc -l) files as .clang-format lays them out"
else
  head -n 40 /tmp/check-format.$$
  rm -f /tmp/check-format.$$
  echo "format: files differ from .clang-format; run scripts/check-format.sh --fix" >&2
  exit 1
fi

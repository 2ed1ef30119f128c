#!/usr/bin/env bash
# Regenerates base/text/ChineseDataTables.cpp, the stroke counts and readings
# of the ideographs U+4E00..U+9FA5, from Unihan (package unicode-data), the
# syllable table scripts/pinyin-bopomofo.txt and the readings of
# scripts/chinese-data-overrides.txt. Run by hand; the normal build uses the
# committed output.
#   scripts/gen-chinese-data.sh [folder of the Unihan files [output file]]
# scripts/gen-chinese-data.cpp gives the rule for each record.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
unihan=${1:-/usr/share/unicode}
output=${2:-$root/base/text/ChineseDataTables.cpp}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

read_unihan() {
  local name
  for name in Unihan_Readings Unihan_IRGSources; do
    if [[ -f "$unihan/$name.txt" ]]; then
      cat "$unihan/$name.txt"
    else
      bzcat "$unihan/$name.txt.bz2"
    fi
  done
}

# shellcheck disable=SC2046
g++ -std=c++20 -O1 -Wall -Wextra "$root/scripts/gen-chinese-data.cpp" \
  $(pkg-config --cflags --libs icu-uc) -o "$work/gen-chinese-data"

read_unihan | "$work/gen-chinese-data" "$root/scripts/pinyin-bopomofo.txt" \
  "$root/scripts/chinese-data-overrides.txt" > "$work/ChineseDataTables.cpp"
mv "$work/ChineseDataTables.cpp" "$output"
echo "wrote $output"

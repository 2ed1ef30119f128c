#!/usr/bin/env bash
# Regenerates base/text/Gb2Big5Table.cpp, the GBK-to-Big5 table, from ICU's code
# pages 936 and 950 and Unihan's kTraditionalVariant (package unicode-data).
# Run by hand; the normal build uses the committed output.
#   scripts/gen-gb2big5-table.sh [path to Unihan_Variants.txt, .txt.bz2 or Unihan.zip]
# scripts/gen-gb2big5-table.cpp gives the rule for each entry.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
variants=${1:-/usr/share/unicode/Unihan_Variants.txt.bz2}
output="$root/base/text/Gb2Big5Table.cpp"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

read_variants() {
  case "$variants" in
    *.bz2) bzcat "$variants" ;;
    *.zip) unzip -p "$variants" Unihan_Variants.txt ;;
    *) cat "$variants" ;;
  esac
}

# shellcheck disable=SC2046
g++ -std=c++20 -O1 -Wall -Wextra -I"$root" \
  "$root/scripts/gen-gb2big5-table.cpp" "$root/platform/text/CodePageConverter.cpp" \
  "$root/platform/text/SingleCharacter.cpp" \
  $(pkg-config --cflags --libs icu-uc) -o "$work/gen-gb2big5-table"

read_variants | "$work/gen-gb2big5-table" > "$work/Gb2Big5Table.cpp"
mv "$work/Gb2Big5Table.cpp" "$output"
echo "wrote $output"

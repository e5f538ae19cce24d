#!/usr/bin/env bash
# Usage: make-icon.sh full|badge SOURCE.svg RESULT.ico SIZE...
# Renders one 32-bit image per size; those from 128 pixels on are stored as PNG. A badge takes the lower left corner,
# where the shell expects an overlay to leave the item's own icon in view.
set -euo pipefail

layout=$1 source=$2 result=$3
shift 3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

images=()
for size; do
    drawn=$size
    if [[ $layout == badge ]]; then drawn=$((size * 3 / 8 + 5)); fi
    rsvg-convert --page-width "$size" --page-height "$size" --width "$drawn" --height "$drawn" \
        --top "$((size - drawn))" --output "$work/$size.png" "$source"
    if ((size >= 128)); then images+=("--raw=$work/$size.png"); else images+=("$work/$size.png"); fi
done
icotool --create --bit-depth=32 --output="$result" "${images[@]}"

#!/usr/bin/env bash
# install_game_dir.sh BUILT_DATA GAME_DIR
# Seeds GAME_DIR/Data from the built content and refreshes it after a rebuild. A file is
# replaced only while it still holds what was shipped last time: a file the game wrote (a
# saved level, an unlocked mission) is never overwritten. The checksums of the shipped
# files are kept in GAME_DIR/.shipped.
set -euo pipefail
mkdir -p "$2/Data"
built="$(cd "$1" && pwd)"
game="$(cd "$2" && pwd)"
manifest="$game/.shipped"
touch "$manifest"
declare -A shipped=()
while read -r sum path; do
  [ -n "${path:-}" ] && shipped["$path"]="$sum"
done < "$manifest"

new_manifest="$manifest.new"
: > "$new_manifest"
cd "$built"
while IFS= read -r -d '' file; do
  path="${file#./}"
  target="$game/Data/$path"
  sum="$(sha256sum < "$file" | cut -d' ' -f1)"
  if [ ! -e "$target" ]; then
    mkdir -p "$(dirname "$target")"
    cp "$file" "$target"
  elif [ "$(sha256sum < "$target" | cut -d' ' -f1)" = "${shipped[$path]:-none}" ]; then
    cp "$file" "$target"
  elif [ "$(sha256sum < "$target" | cut -d' ' -f1)" != "$sum" ]; then
    # Changed by the game since it was shipped: keep the player's file.
    sum="${shipped[$path]:-none}"
  fi
  printf '%s %s\n' "$sum" "$path" >> "$new_manifest"
done < <(find . -type f -print0)
mv "$new_manifest" "$manifest"

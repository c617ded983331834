#!/usr/bin/env bash
# Renders the pictures of the user documentation into docs/images/:
#   - every example of docs/*.md, written as
#         ```markup id=NAME width=W [nowrap] [focus=N] [hover=N] [images=FILE] [classic]
#         ...markup...
#         ```
#         ![caption](images/NAME.png)
#     with tools/htmlrender (DejaVu Sans 10, 96 dpi), FILE relative to docs/;
#   - the gallery's pages (gallery-label.png, gallery-listbox.png, gallery-checklist.png,
#     gallery-tree.png) for the control guides;
# and copies each guide program (a ```cpp file=PATH block) from its file under examples/.
# Pictures no page refers to any more are removed. The docs test (Docs.* in paramtests)
# fails until this has been run after a change of an example or of the engine.
#
#   tools/docs.sh [BUILD_DIR]      default: build, the folder of ./demo.sh and ./test.sh
#                                  (configured and built as needed)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/build.sh"
build=$(realpath -m "${1:-$root/$PARAM_BUILD_DIR}")
export QT_QPA_PLATFORM=offscreen LC_ALL=C

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  (cd "$root" && param_configure "$build")
fi
cmake --build "$build" --target htmlrender gallery -j2
render="$build/tools/htmlrender"
gallery="$build/examples/gallery"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs/images"

# The guide programs, from their files.
for md in "$root"/docs/*.md; do
  awk -v root="$root" '
    /^```cpp file=/ {
      print
      path = substr($0, 13)
      found = 0
      while ((getline line < (root "/" path)) > 0) { print line; found = 1 }
      close(root "/" path)
      if (!found) { print FILENAME ": cannot read " path > "/dev/stderr"; exit 1 }
      skip = 1
      next
    }
    skip && /^```$/ { skip = 0 }
    !skip { print }
  ' "$md" > "$work/page.md"
  cmp -s "$work/page.md" "$md" || cp "$work/page.md" "$md"
done

# The examples: one markup file and one argument line each.
n=0
for md in "$root"/docs/*.md; do
  awk -v out="$work" -v page="$(basename "$md")" '
    function flush() { printf "%s", text > (out "/" id ".markup"); close(out "/" id ".markup") }
    inblock && /^```$/ { inblock = 0; flush(); next }
    inblock { text = (started ? text "\n" : "") $0; started = 1; next }
    /^```markup / {
      inblock = 1; started = 0; text = ""; id = ""; args = ""
      for (i = 2; i <= NF; i++) {
        split($i, kv, "=")
        if (kv[1] == "id") id = kv[2]
        else if (kv[1] == "width") args = args " --width " kv[2]
        else if (kv[1] == "focus") args = args " --focus " kv[2]
        else if (kv[1] == "hover") args = args " --hover " kv[2]
        else if (kv[1] == "images") args = args " --images docs/" kv[2]
        else if (kv[1] == "nowrap") args = args " --nowrap"
        else if (kv[1] == "classic") args = args " --classic"
        else { print page ": unknown option " $i > "/dev/stderr"; exit 1 }
      }
      if (id == "") { print page ": an example without id" > "/dev/stderr"; exit 1 }
      print id args >> (out "/examples")
    }
  ' "$md"
done
cd "$root"
while read -r id args; do
  # shellcheck disable=SC2086
  "$render" $args --file "$work/$id.markup" --out "docs/images/$id.png" > /dev/null
  echo "$id.png" >> "$work/made"
  n=$((n + 1))
done < "$work/examples"

"$gallery" --screenshot docs/images/gallery-label.png --page 0 > /dev/null
"$gallery" --screenshot docs/images/gallery-listbox.png --page 1 > /dev/null
"$gallery" --screenshot docs/images/gallery-checklist.png --page 2 > /dev/null
"$gallery" --screenshot docs/images/gallery-tree.png --page 3 > /dev/null
printf '%s\n' gallery-label.png gallery-listbox.png gallery-checklist.png gallery-tree.png >> "$work/made"
{ cmake --build "$build" --target design_minimal -j2 > /dev/null; "$build/examples/design_minimal" --screenshot docs/images/design-editor.png; echo design-editor.png >> "$work/made"; }

for png in docs/images/*.png; do
  grep -qx "$(basename "$png")" "$work/made" || { echo "removed $png"; rm -f "$png"; }
done
echo "rendered $n examples and 4 gallery pages into docs/images/"

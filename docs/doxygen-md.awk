# Input filter of the API reference (docs/Doxyfile.in) for the guides.
# The guides link to sections the way a Markdown viewer names headings
# ("label.md#keyboard", "#text-and-tags": lower case, punctuation dropped,
# blanks as hyphens). Doxygen's section names are global, so every heading
# below the title gets the name PAGE-SLUG ({#label-keyboard}), and the links
# are rewritten to match. A hexadecimal colour ("#FF0000") is escaped so that
# it is not taken for a link, and "&" and '"' in code spans so that they
# show as written. Code blocks pass unchanged; the line count stays the same, so
# warnings point at the guide's own lines.

function slug(text,    s) {
  s = tolower(text)
  gsub(/[^a-z0-9 _-]/, "", s)
  gsub(/ /, "-", s)
  return s
}

function page_of(file,    p) {
  p = file
  sub(/^.*\//, "", p)
  sub(/\.md$/, "", p)
  return tolower(p)
}

# Rewrites "](#x)" and "](name.md#x)" in line into "](#page-x)".
function links(line,    out, rest, target, name) {
  out = ""
  rest = line
  while (match(rest, /\]\([A-Za-z0-9_.\/-]*#[A-Za-z0-9_-]+\)/)) {
    target = substr(rest, RSTART + 2, RLENGTH - 3)
    name = target
    sub(/#.*$/, "", name)
    target = substr(target, index(target, "#") + 1)
    out = out substr(rest, 1, RSTART - 1) "](#" (name == "" ? page : page_of(name)) "-" target ")"
    rest = substr(rest, RSTART + RLENGTH)
  }
  return out rest
}

# Escapes "#RRGGBB" outside code spans, and "&" and '"' inside them (Doxygen
# reads entities in code spans, `&amp;` would show as "&", and a lone '"'
# would open a quotation that runs to the end of the page).
# A code span may go on over the next line of its paragraph: incode says so.
function escapes(line,    out, n, parts, i) {
  n = split(line, parts, "`")
  out = ""
  for (i = 1; i <= n; i++) {
    if (i > 1) incode = !incode
    if (!incode) gsub(/#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]/, "\\\\&", parts[i])
    else { gsub(/&/, "\\&amp;", parts[i]); gsub(/"/, "\\&quot;", parts[i]) }
    out = out (i > 1 ? "`" : "") parts[i]
  }
  return out
}

FNR == 1 { page = page_of(FILENAME); fence = 0; incode = 0; delete seen }

/^[ \t]*```/ { fence = !fence; incode = 0; print; next }
fence { print; next }
/^[ \t]*$/ { incode = 0 }

/^##+[ \t]/ && !/\{#[A-Za-z0-9_-]+\}[ \t]*$/ {
  title = $0
  sub(/^#+[ \t]+/, "", title)
  sub(/[ \t#]+$/, "", title)
  s = slug(title)
  # A repeated heading gets -1, -2, ... as a Markdown viewer numbers it.
  if (s in seen) { seen[s]++; s = s "-" seen[s] } else seen[s] = 0
  print links($0) " {#" page "-" s "}"
  incode = 0
  next
}

# A table row is a paragraph of its own.
/^[ \t]*\|/ { incode = 0; print escapes(links($0)); incode = 0; next }

{ print escapes(links($0)) }

#!/usr/bin/env bash
# Unpacks Debian's source package of libxmp, the very version the native build links, into
# DIR (default build-web/libxmp) for the browser build. apt fetches it through a deb-src entry
# that lives only while this script runs, and checks the .dsc against the signed index; here the
# upstream tarball is checked against the .dsc's SHA256 too. Does nothing when DIR holds it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web/libxmp}
version=$(dpkg-query -W -f='${Version}' libxmp-dev)
[ -f "$out/.version" ] && [ "$(cat "$out/.version")" = "$version" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
entry=/etc/apt/sources.list.d/vantre-libxmp-src.sources
work=$(mktemp -d)
chmod 755 "$work"  # apt's own user downloads into it
cleanup() {
  $sudo rm -f "$entry"
  rm -rf "$work"
}
trap cleanup EXIT
# The machine's own archives, as source: the same URIs, suites and keys, deb-src instead of deb.
sed -n 's/^Types: deb$/Types: deb-src/; p' /etc/apt/sources.list.d/debian.sources \
  | $sudo tee "$entry" >/dev/null
$sudo apt-get update -qq
(cd "$work" && apt-get source -qq --download-only "libxmp=$version")
$sudo rm -f "$entry"
$sudo apt-get update -qq  # the machine's lists as they were, without the source indexes

dsc=$(ls "$work"/libxmp_*.dsc)
for tarball in "$work"/libxmp_*.tar.*; do
  name=$(basename "$tarball")
  want=$(awk -v name="$name" '/^Checksums-Sha256:/ {on = 1; next} /^[^ ]/ {on = 0}
                              on && $3 == name {print $1}' "$dsc")
  have=$(sha256sum "$tarball" | cut -d' ' -f1)
  if [ -z "$want" ] || [ "$want" != "$have" ]; then
    echo "fetch-libxmp: $name does not match its checksum in $(basename "$dsc")" >&2
    exit 1
  fi
done
rm -rf "$out"
mkdir -p "$(dirname "$out")"
dpkg-source --no-check -x "$dsc" "$work/tree" >/dev/null
mv "$work/tree" "$out"
echo "$version" >"$out/.version"

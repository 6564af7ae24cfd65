#!/usr/bin/env bash
# Installs the Debian 12 packages of the lists named (scripts/packages/NAME.txt, one package a
# line, # for comments); does nothing when all are there. Usage: install-deps.sh demo [tests ...]
set -euo pipefail
here=$(dirname "$0")
[ $# -gt 0 ] || { echo "usage: $0 LIST..." >&2; exit 2; }
packages=()
for list in "$@"; do
  while read -r p _; do
    case "$p" in ""|"#"*) continue ;; esac
    packages+=("$p")
  done <"$here/packages/$list.txt"
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

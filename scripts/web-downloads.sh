#!/usr/bin/env bash
# Puts the packages `make package` built beside the page and lists them in
# the page's downloads.js, which the page turns into links with their sizes;
# with none built, the list is empty and the page says how to build them.
# The version beside the list names the packages in the page's note.
# A package no longer built is taken away from the site.
#   web-downloads.sh SITE_DIR PACKAGES_DIR VERSION
set -euo pipefail
if (($# != 3)); then
  echo "usage: $0 SITE_DIR PACKAGES_DIR VERSION" >&2
  exit 2
fi
site=$1 packages=$2 version=$3

# file, then its name on the page
offered=(
  "drelm-$version-setup.exe" "Windows installer"
  "drelm_${version}_amd64.deb" "Debian and Ubuntu package"
  "drelm-$version-win64.zip" "zip"
)
entries=()
for ((i = 0; i < ${#offered[@]}; i += 2)); do
  file=${offered[i]} label=${offered[i + 1]}
  if [[ -f $packages/$file ]]; then
    cp "$packages/$file" "$site/$file"
    entries+=("  {label: '$label', href: '$file', bytes: $(stat -c %s "$site/$file")}")
  else
    rm -f "$site/$file"
  fi
done
{
  echo "// Written by make web: the packages beside the page."
  echo "window.drelmVersion = '$version';"
  echo "window.drelmDownloads = ["
  ((${#entries[@]})) && (IFS=$'\n'; printf '%s,\n' "${entries[@]}" | sed '$ s/,$//')
  echo "];"
} >"$site/downloads.js"

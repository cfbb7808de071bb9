#!/bin/sh
# Compiler launcher of the tests' precompiled headers in a ccache build:
#   PchChecksum.sh <source folder> <build folder> <command...>
# runs the command, and when it wrote a precompiled header (-o X.pch), writes X.pch.sum beside
# it: the checksum ccache hashes in the header's place (pch_external_checksum). The header
# holds the absolute paths of its sources, so its bytes differ from one clone of the project to
# the next, and every object compiled with it would miss the cache in a fresh clone. The
# checksum is taken over what the header is made of instead: the compile line and every file it
# read (its depfile), by name and content, with the two folders of the project named alike in
# every clone. Any change of a flag or of a header's content changes it; only the folders do not.
set -eu
src=$1
bin=$2
shift 2

out=
dep=
prev=
for arg in "$@"; do
  case $prev in
    -o) out=$arg ;;
    -MF) dep=$arg ;;
  esac
  prev=$arg
done
case $out in
  *.pch) rm -f "$out.sum" ;;
esac

"$@"

case $out in
  *.pch) ;;
  *) exit 0 ;;
esac
# Without the list of what it read (or with a name that has a space in it), nothing stands in
# for the header: ccache then hashes it whole.
if [ -z "$dep" ] || [ ! -f "$dep" ] || grep -q '\\ ' "$dep"; then
  exit 0
fi
# The depfile: "target: file file \" lines.
files=$(sed -e '1s/^[^:]*://' -e 's/\\$//' "$dep")
for file in $files; do
  [ -r "$file" ] || exit 0
done

# The build folder lies inside the source folder: it is named first. The project's own files
# (a name relative to the build folder, or in the source folder; the header CMake writes names
# the source folder) are read with the folders named alike too.
normalise() {
  sed -e "s|$bin|@BUILD@|g" -e "s|$src|@SOURCE@|g"
}
others=
{
  printf '%s\n' "$@"
  for file in $files; do
    case $file in
      "$src"/*|[!/]*) printf '%s %s\n' "$file" "$(normalise <"$file" | sha256sum | cut -d' ' -f1)" ;;
      *) others="$others $file" ;;
    esac
  done
  # shellcheck disable=SC2086 # one name a word
  sha256sum -- $others
} | normalise | sha256sum | cut -d' ' -f1 >"$out.sum.tmp"
mv -f "$out.sum.tmp" "$out.sum"

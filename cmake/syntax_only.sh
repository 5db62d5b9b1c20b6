#!/bin/sh
# Runs a compile command with -fsyntax-only, then leaves an empty file where
# the object would be, so that the build counts the step done until a source
# or header changes.
out=
prev=
for a in "$@"; do
  [ "$prev" = -o ] && out=$a
  prev=$a
done
"$@" -fsyntax-only && : > "$out"

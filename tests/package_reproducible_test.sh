#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of the same sources give the same package, byte for byte, though
# they are made in different folders from copies with different file dates:
# one a checkout, whose last commit dates the package, the other a plain copy
# told that date through SOURCE_DATE_EPOCH.
#   package_reproducible_test.sh SOURCE_DIR CMAKE CPACK
set -euo pipefail
source=$1 cmake=$2 cpack=$3
git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: $source is no git checkout"; exit 77; }
unset SOURCE_DATE_EPOCH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source files as they are now, committed or not.
copy_sources() {
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        xargs -0 cp --parents -t "$1")
}

package() {  # FOLDER [VARIABLE=VALUE...] for cpack
    local top=$1
    shift
    "$cmake" -S "$top/src" -B "$top/build" -G Ninja -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
    "$cmake" --build "$top/build" --parallel 4 >/dev/null
    (cd "$top/build" && env "$@" "$cpack" -G DEB -B "$top/out" >/dev/null)
    ls "$top"/out/*.deb
}

git clone -q --shared --no-checkout "$source" "$work/a/src"
git -C "$work/a/src" reset -q --soft "$(git -C "$source" rev-parse HEAD)"
copy_sources "$work/a/src"
first=$(package "$work/a")

mkdir -p "$work/another/folder/b/src"
copy_sources "$work/another/folder/b/src"
find "$work/another/folder/b/src" -exec touch -h -d '2001-02-03 04:05:06' {} +
second=$(package "$work/another/folder/b" SOURCE_DATE_EPOCH="$(git -C "$source" log -1 --format=%ct)")

if ! cmp "$first" "$second"; then
    for deb in "$first" "$second"; do
        mkdir "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
        ar tv "$deb"
    done
    diff -r "$first.x" "$second.x" || true
    exit 1
fi
echo "both builds made $(basename "$first"), $(stat -c %s "$first") identical bytes"

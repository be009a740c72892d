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
# A build still running when the test ends, however it ends, goes with it.
builds=()
trap 'for group in "${builds[@]}"; do kill -- "-$group" 2>/dev/null || true; done; wait; rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM

# The source files as they are now, committed or not.
copy_sources() {
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        xargs -0 cp --parents -t "$1")
}

# Builds the package in FOLDER and writes its path to FOLDER/deb, what the
# build said to FOLDER/log. Three jobs each: the two builds run side by side.
package() {  # FOLDER [VARIABLE=VALUE...] for cpack
    local top=$1
    shift
    {
        "$cmake" -S "$top/src" -B "$top/build" -G Ninja -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF &&
            "$cmake" --build "$top/build" --parallel 3 &&
            (cd "$top/build" && env "$@" "$cpack" -G DEB -B "$top/out")
    } >"$top/log" 2>&1 && ls "$top"/out/*.deb >"$top/deb"
}

git clone -q --shared --no-checkout "$source" "$work/a/src"
git -C "$work/a/src" reset -q --soft "$(git -C "$source" rev-parse HEAD)"
copy_sources "$work/a/src"

mkdir -p "$work/another/folder/b/src"
copy_sources "$work/another/folder/b/src"
find "$work/another/folder/b/src" -exec touch -h -d '2001-02-03 04:05:06' {} +

# Each build in a process group of its own, for the trap to stop it whole.
set -m
package "$work/a" &
builds+=($!)
package "$work/another/folder/b" SOURCE_DATE_EPOCH="$(git -C "$source" log -1 --format=%ct)" &
builds+=($!)
set +m
failed=0
for build in "${builds[0]} $work/a" "${builds[1]} $work/another/folder/b"; do
    if ! wait "${build%% *}"; then
        echo "the build in ${build#* } failed:"
        cat "${build#* }/log"
        failed=1
    fi
done
[ $failed -eq 0 ] || exit 1
first=$(cat "$work/a/deb") second=$(cat "$work/another/folder/b/deb")

if ! cmp "$first" "$second"; then
    for deb in "$first" "$second"; do
        mkdir "$deb.x" && dpkg-deb -R "$deb" "$deb.x"
        ar tv "$deb"
    done
    diff -r "$first.x" "$second.x" || true
    exit 1
fi
echo "both builds made $(basename "$first"), $(stat -c %s "$first") identical bytes"

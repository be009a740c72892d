#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads a built executable and fails unless one hardening property holds:
#   hardening_test.sh CHECK EXECUTABLE [REASON-TO-SKIP]
# CHECK is one of pie, relro, noexecstack, stack-protector, fortify. Given a
# reason, the check means nothing for this build: it says so and exits 77,
# which CTest counts as skipped.
set -euo pipefail
check=$1
exe=$2
if [ -n "${3:-}" ]; then
    echo "$check not checked: $3"
    exit 77
fi

fail() { echo "$exe: $*"; exit 1; }
imports() { readelf --dyn-syms -W "$exe" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u; }

case $check in
pie)
    readelf -hW "$exe" | grep -Eq 'Type:[[:space:]]+DYN' || fail "not position-independent (ELF type is not DYN)"
    readelf -dW "$exe" | grep -Eq 'FLAGS_1.*[[:space:]]PIE' || fail "a shared object, not a PIE (no PIE in FLAGS_1)"
    echo "position-independent executable"
    ;;
relro)
    readelf -lW "$exe" | grep -q GNU_RELRO || fail "no GNU_RELRO segment: no RELRO at all"
    readelf -dW "$exe" | grep -Eq '\(FLAGS\).*BIND_NOW|FLAGS_1.*[[:space:]]NOW' ||
        fail "partial RELRO only: symbols are bound lazily (no BIND_NOW)"
    echo "full RELRO"
    ;;
noexecstack)
    stack=$(readelf -lW "$exe" | awk '$1 == "GNU_STACK" { print $(NF - 1) }')
    [ -n "$stack" ] || fail "no GNU_STACK header: the loader makes the stack executable"
    [[ $stack != *E* ]] || fail "the stack is executable (GNU_STACK flags $stack)"
    echo "non-executable stack (GNU_STACK flags $stack)"
    ;;
stack-protector)
    imports | grep -qx __stack_chk_fail || fail "no stack protector: __stack_chk_fail is never called"
    echo "stack protector"
    ;;
fortify)
    fortified=$(imports | grep -E '^__[a-z0-9_]+_chk$' | grep -vx __stack_chk_fail || true)
    [ -n "$fortified" ] || fail "no fortified calls (__*_chk)"
    echo "fortified calls:" $fortified
    ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac

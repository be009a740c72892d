# SPDX-License-Identifier: MIT
# Every test has one level, as its CTest label, so that `ctest -L LEVEL` runs
# that level alone (the full run still runs them all):
#   unit     no window: the predictor, the number texts, the form description
#            against the designer's layout, the fuzz corpus
#   widget   Qt widgets, and the window, on the offscreen platform
#   system   the real program on an X server or a Wayland compositor of its own
#   package  the install tree, the per-user install, the Debian package and
#            its reproducibility, the hardening of the shipped executable,
#            and ./dev
set(TEST_LEVELS unit widget system package)

# Stops the configuration at a test of this folder that has no level, or more
# than one. Tests that GoogleTest discovers at test time are not seen here:
# they take their LABELS in gtest_discover_tests' PROPERTIES.
function(require_test_levels)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} LABELS labels)
        if(NOT labels)
            set(labels "")
        endif()
        set(levels ${labels})
        list(JOIN TEST_LEVELS "|" any_level)
        list(FILTER levels INCLUDE REGEX "^(${any_level})$")
        list(LENGTH levels count)
        if(NOT count EQUAL 1)
            list(JOIN TEST_LEVELS ", " names)
            message(FATAL_ERROR "test ${test} has the labels \"${labels}\": it needs one level of ${names}")
        endif()
    endforeach()
endfunction()

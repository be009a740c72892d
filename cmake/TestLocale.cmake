# SPDX-License-Identifier: MIT
# Every test runs in a locale it sets itself, whatever the machine's: C.UTF-8,
# unless the test sets LC_ALL itself (the tests about the locale do). A
# folder's CMakeLists.txt calls give_tests_their_locale() once it has added its
# tests; tests that GoogleTest discovers at test time take TEST_LOCALE in their
# PROPERTIES instead.
set(TEST_LOCALE LC_ALL=C.UTF-8)

function(give_tests_their_locale)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} ENVIRONMENT environment)
        if(NOT environment MATCHES "(^|;)LC_ALL=")
            set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${TEST_LOCALE})
        endif()
    endforeach()
endfunction()

# Precompiled headers. Qt, QCoro and nlohmann/json headers dominate the
# compile time of every source, so they are compiled once for the library and
# once for the test support library, whose header every test, tool and
# benchmark reuses.
set(TESOKA_PCH_DIR ${CMAKE_SOURCE_DIR}/cmake/precompiled)

# Qt6::Test defines the target's own folders (QT_TESTCASE_BUILDDIR and
# _SOURCEDIR) on every target linking it; GCC refuses a precompiled header
# built under other values, so no test would reuse it. Nothing here reads them
# (the tests have their own main and no QFINDTESTDATA).
get_target_property(tesoka_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER tesoka_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${tesoka_test_definitions}")

function(tesoka_precompile target)
  target_precompile_headers(${target} PRIVATE ${TESOKA_PCH_DIR}/TesokaPrecompiled.h)
endfunction()

# The library's own <name>_EXPORTS define would also make the header unusable
# in its users; nothing reads it.
function(tesoka_precompile_tests target)
  target_precompile_headers(${target} PRIVATE ${TESOKA_PCH_DIR}/TesokaTestPrecompiled.h)
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
endfunction()

# For a target linking tesoka_test_support.
function(tesoka_reuse_test_pch target)
  target_precompile_headers(${target} REUSE_FROM tesoka_test_support)
endfunction()

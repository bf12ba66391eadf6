# Precompiled headers. Qt, QCoro and nlohmann/json headers dominate the
# compile time of every source, so they are compiled once for the library and
# once for the test support library, whose header every test, tool and
# benchmark reuses. QtTest stays out of it: it reads a macro that differs per
# target folder, which would make the header unusable elsewhere.
set(TESOKA_PCH_HEADER ${CMAKE_SOURCE_DIR}/cmake/precompiled/TesokaPrecompiled.h)

function(tesoka_precompile target)
  target_precompile_headers(${target} PRIVATE ${TESOKA_PCH_HEADER})
endfunction()

# For a target linking tesoka_test_support.
function(tesoka_reuse_test_pch target)
  target_precompile_headers(${target} REUSE_FROM tesoka_test_support)
endfunction()

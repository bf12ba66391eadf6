# Writes the header of the version and the commit the build is made from.
# Run as a script at every build (cmake -P); the header is rewritten only
# when a value changed, so an unchanged commit rebuilds nothing.
#   -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=...
execute_process(
  COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE TESOKA_BUILD_COMMIT
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE git_result
  ERROR_QUIET)
if(NOT git_result EQUAL 0)
  set(TESOKA_BUILD_COMMIT "")
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT [=[
#pragma once
// Generated at build time by cmake/TesokaBuildInfo.cmake.
#define TESOKA_VERSION "@VERSION@"
#define TESOKA_BUILD_COMMIT "@TESOKA_BUILD_COMMIT@"
]=] @ONLY)

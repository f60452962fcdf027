#pragma once

// Folders of the source tree that tests read fixtures from. Their absolute
// paths are compiled into one object only (TestPaths.cpp): every other test
// object is then the same wherever the tree lies, and the compiler cache
// serves it to a clone in another folder. Every test source sees this header
// (the test support passes it with -include).
namespace orvex_test
{
const char* sourceDir();   // the source tree, without a trailing slash
const char* testDataDir(); // tests/data of the source tree
} // namespace orvex_test

#define ORVEX_SOURCE_DIR (::orvex_test::sourceDir())
#define ORVEX_TEST_DATA_DIR (::orvex_test::testDataDir())

/*
 * Answers fixture folders as string literals that callers never free.
 */
#include "TestPaths.h"

namespace orvex_test
{
const char* sourceDir() { return ORVEX_SOURCE_DIR_PATH; }
const char* testDataDir() { return ORVEX_SOURCE_DIR_PATH "/tests/data"; }
} // namespace orvex_test

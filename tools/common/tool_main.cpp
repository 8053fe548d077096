// The entry point of each tool's program (zelt_tool_program): the command
// line as UTF-8 words, handed to the tool's runTool.
#include "common/arguments.h"
#include "common/tool.h"

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return zelt::tools::runTool(zelt::tools::argumentsOf(argc, argv)); }
#else
int main(int argc, char** argv) { return zelt::tools::runTool(zelt::tools::argumentsOf(argc, argv)); }
#endif

// The `vantor` executable: the runtime parses the command line, picks the backends and runs the loop.

#include "platform/runtime/runner.h"

int main(int argc, char** argv) {
    return vtr::RunApplication(argc, argv);
}

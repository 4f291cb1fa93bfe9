#include "ui/application.h"

int main(int argc, char** argv) {
    trelomat::runProgram(argc, argv);
}
